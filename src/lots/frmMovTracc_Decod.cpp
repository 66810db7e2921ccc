// The lot key of the current row brought in line with the lot master: the
// lot and its origin load, the produced lot, the class proposals of a new
// lot and the check of a load's progressive.
#include <string>
#include <vector>

#include "common/AziendaUtil.h"
#include "common/FunVarie.h"
#include "common/Globali.h"
#include "common/frmMsgCom.h"
#include "lots/frmMovTracc.h"
#include "lots/frmMovTracc_Messaggi.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/GestRecordset.h"
#include "platform/funzioni/Confronti.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Date.h"
#include "platform/linguaggio/Testo.h"

// Turns whatever parts of a lot's key are filled in into a filter, looks the lot up in the Lotti
// table and writes the record found back into the boxes. The current row and the produced lot each
// have their own decoder, and both read the typed progressive before the look-up, because an empty
// one is filled from the result. A new lot of a load takes its codes from the article's classes,
// so both class setters must have run before DecodLotto. The static copy fields belong to the
// class, not to one window, so a produced lot copied in one instance can be pasted in another.
std::string frmMovTracc::gsCopiaArtProd;
std::string frmMovTracc::gsCopiaFornProd;
std::string frmMovTracc::gsCopiaLottoProd;
int16_t frmMovTracc::giCopiaNrProd = 0;

namespace {
using vb::FC;
using vb::UgualeSenzaSpazi;
using vb::Vuoto;
std::string Tx(const std::string& s) { return FC().ValoreSql(vb::Variant(s), vb::vbString); }
std::string In(int16_t n) { return FC().ValoreSql(vb::Variant(n), vb::vbInteger); }
std::string Lg(int32_t n) { return FC().ValoreSql(vb::Variant(n), vb::vbLong); }
std::string T(const vb::Variant& v) { return v.IsNull() || v.IsEmpty() ? std::string() : vb::Trim(v.ToString()); }
// The date of a field read back, "" when it holds none.
std::string Data(const vb::Variant& v) {
  if (v.IsNull() || v.IsEmpty() || Vuoto(v.ToString())) return {};
  return FC().FormatTipo(v, "dd/mm/yyyy");
}
// A found record: the decoders answer -1 (or True).
bool Trovato(const vb::Variant& v) { return !v.IsNull() && !v.IsEmpty() && v.ToInt() == -1; }
}  // namespace

void frmMovTracc::SetosDefParDaClassi(const std::string& psDefParDaClassi) {
  // Cleared first, so a shorter or empty list leaves no proposal of the previous setting. With
  // "2,0,7" slot 1 holds 2 and the other three hold 0, as 7 is out of range.
  miDefParDaClassi.fill(0);
  if (FC().Vuoto(vb::Variant(psDefParDaClassi))) return;
  std::vector<std::string> parti;
  const long n = FC().Dividi(psDefParDaClassi, ",", parti);
  for (long i = 1; i <= 4 && i <= n; ++i) {
    const int16_t c = Vuoto(parti[static_cast<size_t>(i)]) ? 0 : FC().ValInt(vb::Variant(parti[static_cast<size_t>(i)]));
    // a class outside 1 to 5 proposes nothing
    miDefParDaClassi[static_cast<size_t>(i)] = c >= 1 && c <= 5 ? c : 0;
  }
}

void frmMovTracc::SetosArtClassi(const std::vector<std::string>& pvArtClassi) {
  // Moves the caller's list from base 0 to base 1, the numbering miDefParDaClassi refers to.
  // Classes the list lacks become empty, so none of the previous article's remain.
  for (size_t i = 1; i <= 5; ++i) msArtClassi[i] = i <= pvArtClassi.size() ? pvArtClassi[i - 1] : std::string();
}

bool frmMovTracc::VerCambioLotto(int) const { return false; }

void frmMovTracc::DecodLotto(bool pbVariato, bool pbDecodDaTxtLotto, bool pbChiuso, bool pbFaiHelp) {
  Globali& g = G();
  const int16_t p = FC().ValInt(vb::Variant(txt(40).Text()));
  // Kept because the look-up is given box 60 for its description; a lot not yet in the master gets
  // the typed text back further down.
  const std::string descr = txt(60).Text();
  const bool carico = UgualeSenzaSpazi(osLottoTipOpe, "C");
  std::string gr, ma, co;
  const bool conConto = !Vuoto(txt(46).Text());
  if (conConto) AziendaUtil::DividiConto(txt(46).Text(), gr, ma, co);
  std::string w = "Articolo = " + Tx(osArticolo);
  // A changed code that is not a load may only match lots in state "A". A load, or a mere
  // re-reading of an unchanged row, also finds the others.
  if (pbVariato && pbChiuso && !carico) w += " And Chiuso = " + Tx("A");
  if (conConto) w += " And GruppoCliFor = " + Tx(gr) + " And MastroCliFor = " + Tx(ma) + " And ContoCliFor = " + Tx(co);
  if (p > 0) w += " And NrProgLotto = " + In(p);
  // These positions must follow the order of the column names below: campi goes in holding the
  // names and comes back holding the values at the same places.
  enum { cCat, cTrat, cConf, cSpec, cScad, cGr, cMa, cCo, cMulti, cChiuso, cNr, cLotto };
  std::vector<vb::Variant> campi;
  for (const char* c : {"Categoria", "Trattamento", "Confezione", "Specie", "DataScadenza", "GruppoCliFor",
                        "MastroCliFor", "ContoCliFor", "§recmulti§", "Chiuso", "NrProgLotto", "Lotto"})
    campi.emplace_back(std::string(c));
  const bool trovato =
      Trovato(AziendaUtil::DecodCodice("Lotti", txt(30), &txt(60), {.campi = &campi, .filtro = w, .aiuto = pbFaiHelp}));
  // Gives "" when no lot was found, since campi may then still hold the column names it went in
  // with.
  auto v = [&](int i) { return trovato ? T(campi[static_cast<size_t>(i)]) : std::string(); };
  // Lot codes that differ only in letters are one lot: a code typed so
  // takes the lot's own spelling, and the rows of one lot one code.
  if (pbVariato && !v(cLotto).empty() && txt(30).Text() != v(cLotto) &&
      vb::UgualeTesto(vb::Trim(txt(30).Text()), vb::Trim(v(cLotto))))
    txt(30).SetText(v(cLotto));
  // Set even when nothing changed, because VerifCancRighe reads this state before rows are
  // deleted.
  msStatoLotto = v(cChiuso);
  if (!carico) {
    OrigineLotto();
  } else if (!trovato) {
    // a new lot of a load: no error, and the description typed stays
    txt(30).SetBackColor(g.glColoreSfondo);
    txt(60).SetText(descr);
  }
  // An unchanged field stops here: state and origin are refreshed, while the row's own codes,
  // expiry date and progressive stay as they are.
  if (!pbVariato) return;
  const int16_t n = trovato ? FC().ValInt(campi[cMulti]) : 0;
  if (n > 1 && pbDecodDaTxtLotto) {
    // several lots share the code: the user picks one in the look-up
    ui::DoEvents();
    SpostaFuoco(&txt(30));
    ui::DoEvents();
    FunVarie::SimulaTastoCampo(*this, 30, 113, false);
    return;
  }
  // Several matches, but the user did not come from the lot box: nothing is filled in, as the
  // record read would be just one of many.
  if (n > 1) return;
  if (!conConto && trovato) {
    txt(46).SetText(v(cGr) + v(cMa) + v(cCo));
    AziendaUtil::MostraDescConto(txt(46), &lab(46), 2, 0, 0);
  }
  // Only a missing progressive is proposed: the found lot's own number, or 1 when there is no lot
  // or its number is 0.
  if (p == 0) {
    const int16_t nr = trovato ? FC().ValInt(campi[cNr]) : 0;
    txt(40).SetText(std::to_string(nr == 0 ? 1 : nr));
  }
  // Outside a load a lot that is not found empties the four code boxes, because v() answers "" for
  // each.
  if (!carico || trovato) {
    txt(80).SetText(v(cCat));
    txt(90).SetText(v(cTrat));
    txt(100).SetText(v(cConf));
    txt(110).SetText(v(cSpec));
  } else {
    // a new lot: the codes the article's classes propose, none typed over
    for (size_t k = 1; k <= 4; ++k) {
      // Slot k serves box 70 + 10 * k. If slot 2 holds 3, box 90 takes the article's third class.
      const int16_t c = miDefParDaClassi[k];
      ui::Controllo& t = txt(70 + 10 * static_cast<int>(k));
      if (c > 0 && Vuoto(t.Text()) && !Vuoto(msArtClassi[static_cast<size_t>(c)]))
        t.SetText(msArtClassi[static_cast<size_t>(c)]);
    }
  }
  DecodTabDec(80, "C", false);
  DecodTabDec(90, "T", false);
  DecodTabDec(100, "Z", false);
  DecodTabDec(110, "S", false);
  // Reset before the date is judged: SalvaLotto refuses to save while this box has the error
  // colour, so one left by the previous lot must not survive.
  txt(70).SetBackColor(g.glColoreSfondo);
  const vb::Variant scad = trovato ? campi[cScad] : vb::Variant();
  const std::string testoScad = Data(scad);
  txt(70).SetText(testoScad);
  // The text is tested first, so a lot without an expiry date is never converted. A lot that
  // expires on the working date itself is not marked.
  if (!testoScad.empty() && scad.ToDate() < g.gtDataLavoro) txt(70).SetBackColor(g.glColoreErrore);
}

// The load through which the lot came in. The loads of a lot are the
// warehouse movements' lot rows: a DDT row is never joined to a movement
// head of the same number.
void frmMovTracc::OrigineLotto() {
  Globali& g = G();
  std::string gr, ma, co;
  if (!Vuoto(txt(46).Text())) AziendaUtil::DividiConto(txt(46).Text(), gr, ma, co);
  const std::string R = "MovMagRintraccia";
  const std::string sql =
      "SELECT MovMagTes.Anno, MovMagTes.NumReg, MovMagTes.DataReg, MovMagTes.PreDoc, MovMagTes.NumDoc, "
      "MovMagTes.DataDoc FROM MovMagTes INNER JOIN " + R + " ON MovMagTes.NumReg = " + R + ".NumReg AND (MovMagTes.Anno = " +
      R + ".Anno) Where " + R + ".Articolo = " + Tx(txt(20).Text()) + " And " + R + ".GruppoCliFor = " + Tx(gr) +
      " And " + R + ".MastroCliFor = " + Tx(ma) + " And " + R + ".ContoCliFor = " + Tx(co) + " And " + R +
      ".Lotto = " + Tx(txt(30).Text()) + " And " + R + ".NrProgLotto = " +
      In(FC().ValInt(vb::Variant(txt(40).Text()))) + " And " + R + ".TipOpe = " + Tx("C");
  dati::GestRecordset ro;
  const std::string k = ro.ApriRecordset(*g.goDbAzienda, g.gsConnAzienda, "", sql);
  // With no load found the five boxes are emptied, so the origin of the lot shown before does not
  // linger. With several, the first one read is shown and LabMultiplo appears.
  const bool c = !ro.NessunRecord(k);
  C("LabMultiplo").SetVisible(c && ro.NumRecord(k) > 1);
  txt(300).SetText(c ? T(ro.LeggiCampo(k, "NumReg")) : "");
  txt(310).SetText(c ? Data(ro.LeggiCampo(k, "DataReg")) : "");
  txt(320).SetText(c ? T(ro.LeggiCampo(k, "PreDoc")) : "");
  txt(330).SetText(c ? T(ro.LeggiCampo(k, "NumDoc")) : "");
  txt(340).SetText(c ? Data(ro.LeggiCampo(k, "DataDoc")) : "");
  ro.ChiudiRecordset(k);
}

// The unnamed third argument has no effect: produced lots are found whatever their state.
void frmMovTracc::DecodLottoProd(bool pbVariato, bool pbDecodDaTxtLotto, bool, bool pbFaiHelp) {
  const int16_t p = FC().ValInt(vb::Variant(txt(430).Text()));
  std::string w;
  if (!Vuoto(txt(400).Text())) w += " And Articolo = " + Tx(txt(400).Text());
  if (!Vuoto(txt(410).Text())) {
    std::string gr, ma, co;
    AziendaUtil::DividiConto(txt(410).Text(), gr, ma, co);
    w += " And GruppoCliFor = " + Tx(gr) + " And MastroCliFor = " + Tx(ma) + " And ContoCliFor = " + Tx(co);
  }
  if (p > 0) w += " And NrProgLotto = " + In(p);
  // Drops the leading " And " (five characters), as each condition adds its own: " And Articolo =
  // ..." becomes "Articolo = ...". With no part filled in the filter stays empty.
  if (!w.empty()) w = w.substr(5);
  enum { cMulti, cGr, cMa, cCo, cArt, cNr };
  std::vector<vb::Variant> campi;
  for (const char* c : {"§recmulti§", "GruppoCliFor", "MastroCliFor", "ContoCliFor", "Articolo", "NrProgLotto"})
    campi.emplace_back(std::string(c));
  const bool trovato = Trovato(
      AziendaUtil::DecodCodice("Lotti", txt(420), &lab(420), {.campi = &campi, .filtro = w, .aiuto = pbFaiHelp}));
  if (!pbVariato) return;
  // Sends the user back to the lot box with key code 113, one of those txt_KeyUp answers with the
  // look-up; the choice made there fills the progressive and the empty parts.
  if (trovato && FC().ValInt(campi[cMulti]) > 1 && pbDecodDaTxtLotto) {
    ui::DoEvents();
    SpostaFuoco(&txt(420));
    ui::DoEvents();
    FunVarie::SimulaTastoCampo(*this, 420, 113, false);
    return;
  }
  if (!trovato) return;
  // From here only empty parts are filled in; the typed ones already narrowed the search.
  if (Vuoto(txt(410).Text())) {
    txt(410).SetText(T(campi[cGr]) + T(campi[cMa]) + T(campi[cCo]));
    AziendaUtil::MostraDescConto(txt(410), &lab(410), 2, 0, 0);
  }
  if (Vuoto(txt(400).Text())) {
    txt(400).SetText(T(campi[cArt]));
    AziendaUtil::DecodCodice("Articolo", txt(400), &lab(400));
  }
  if (p == 0) {
    const int16_t nr = FC().ValInt(campi[cNr]);
    txt(430).SetText(std::to_string(nr == 0 ? 1 : nr));
  }
}

// Answers true when no other load uses the lot code with this progressive. The search goes by lot
// code alone, whatever the article or supplier.
bool frmMovTracc::VerifCarLotto(bool pbAggNum) {
  Globali& g = G();
  const int16_t p = FC().ValInt(vb::Variant(txt(40).Text()));
  const int16_t anno = FC().ValInt(vb::Variant(txt(240).Text()));
  const int32_t num = FC().ValLong(vb::Variant(txt(120).Text())), riga = FC().ValLong(vb::Variant(txt(10).Text()));
  std::string sql = "Select NrProgLotto from " + osFileTracc + " Where Lotto = " + Tx(txt(30).Text()) +
                    " and TipOpe = " + Tx("C");
  // The plain check needs just its own progressive from this table. To propose a new one, all the
  // numbers in use must be read.
  if (!pbAggNum) sql += " and NrProgLotto = " + In(p);
  sql += " and (anno <> " + In(anno) + " or NumReg <> " + Lg(num) + ")";
  sql += " Union Select NrProgLotto from " + osFileTraccApp + " Where Lotto = " + Tx(txt(30).Text()) +
         " and TipOpe = " + Tx("C");
  // A stored row must not collide with itself, so it is left out by its key. For a row not yet
  // stored, all rows of this table count.
  if (HaPagina() && ogLinPag().Stato() == 1)
    sql += " and (anno <> " + In(anno) + " or NumReg <> " + Lg(num) + " or RigLiv <> " + Lg(riga) + ")";
  // The order matters: the last number read must be the highest. With 1, 2 and 4 in use,
  // progressive 2 is taken and 5 is proposed, while 3 is free and accepted.
  sql += " order by NrProgLotto";
  dati::GestRecordset rs;
  const std::string k = rs.ApriRecordset(*g.goDbAzienda, g.gsConnAzienda, "", sql);
  bool preso = false;
  int16_t ultimo = 0;
  while (!rs.NessunRecord(k) && !rs.FineRec(k)) {
    ultimo = FC().ValInt(rs.LeggiCampo(k, "NrProgLotto"));
    if (ultimo == p) preso = true;
    rs.ProssimoRec(k);
  }
  rs.ChiudiRecordset(k);
  if (!preso) return true;
  if (pbAggNum) {
    txt(40).SetText(std::to_string(ultimo + 1));
    frmMsgCom::msgCom(messaggi::Testo(MsgMovTracc::LottoGiaUtilizzato));
  }
  // False also after the box has received the new number.
  return false;
}

void frmMovTracc::ComCopiaProd_Click() {
  // An incomplete block copies nothing and leaves the earlier copy in place. The progressive may
  // be missing and then counts as 1.
  if (Vuoto(txt(400).Text()) || Vuoto(txt(410).Text()) || Vuoto(txt(420).Text())) return;
  gsCopiaArtProd = txt(400).Text();
  gsCopiaFornProd = txt(410).Text();
  gsCopiaLottoProd = txt(420).Text();
  giCopiaNrProd = Vuoto(txt(430).Text()) ? 1 : FC().ValInt(vb::Variant(txt(430).Text()));
}

void frmMovTracc::ComIncollaProd_Click() {
  if (Vuoto(gsCopiaArtProd) || Vuoto(gsCopiaFornProd) || Vuoto(gsCopiaLottoProd)) return;
  try {
    txt(400).SetText(gsCopiaArtProd);
    AziendaUtil::DecodCodiceOpz({.psTipo = "Articolo", .pgCodice = txt(400), .pgDescr = &lab(400)});
    // The account goes in without its separators, the form a user types, before its name is looked
    // up.
    txt(410).SetText(FC().FormatTipo(vb::Variant(gsCopiaFornProd), "conto"));
    AziendaUtil::MostraDescConto(txt(410), &lab(410), 2, 0, 0);
    txt(420).SetText(gsCopiaLottoProd);
    txt(430).SetText(std::to_string(giCopiaNrProd));
    // Runs last, when all four parts are in their boxes, so the search uses the complete key. If a
    // step fails, the message appears and the boxes already written keep the pasted values.
    DecodLottoProd(true, true, true, false);
  } catch (...) {
    frmMsgCom::MsgErrfrm();
  }
}
