// Prices and discounts of a level row, the carry-over of a changed price
// or discount to the other rows of the line, the stock display and the
// small editing modes of the level-row list.
#include <exception>
#include <string>
#include <vector>

#include "common/AziendaUtil.h"
#include "common/FunVarie.h"
#include "common/Globali.h"
#include "common/frmMsgCom.h"
#include "common/utilprg.h"
#include "levels/frmDDtDeLiv.h"
#include "levels/frmDDtDeLiv_Messaggi.h"
#include "platform/dati/GestRecordset.h"
#include "platform/funzioni/Confronti.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Chiusura.h"
#include "platform/linguaggio/Testo.h"
#include "platform/ui/Form.h"
#include "services/Impostazioni.h"
#include "platform/linguaggio/Numeri.h"

namespace {

using vb::FC;
using vb::Vuoto;
// Turns an empty text into a missing argument, so that the service called sees no exchange rate or
// operator at all instead of an empty one.
vb::Variant Facoltativo(const std::string& s) { return Vuoto(s) ? vb::Missing : vb::Variant(s); }

// The caller chooses the decimals: unit prices use oiNumDecMonGes, row totals oiNumDecMon.
std::string TestoValuta(double v, int16_t decimali) {
  return FC().MascheraNum(vb::Variant(v), decimali, {.schemaIntero = "#,##0", .segnoDecimale = "0"});
}

}  // namespace

// ------------------------------------------------------------ price search

std::string frmDDtDeLiv::CercaListino() {
  // Shows the price found by CercaPrezzo in box 60 and remembers in miPrezzoDaRiga whether it came
  // from another row (1) or not (0). An empty result empties the box. An error is shown here and
  // gives an empty text, so the caller gets no vb::Errore.
  try {
    miPrezzoDaRiga = CercaPrezzo(false);
    const ParDettaglio& par = Par();
    txt(60).SetText(msPrezzoTrovato.empty() ? std::string()
                                            : TestoValuta(FC().ValDouble(vb::Variant(msPrezzoTrovato), true),
                                                          par.oiNumDecMonGes));
    // Under flag 0 one price serves the whole line, so a price found here becomes the common one
    // and LeggiPrezzo then answers without a query. Zero is not remembered, otherwise it would
    // pass for a known price.
    if (FunVarie::ArrotConfronta(vb::Variant(Num(60)), vb::Variant(0.0), -8) != 0 && FlagLiv() == 0) mvPrezzoComune = Num(60);
    return msPrezzoTrovato;
  } catch (const vb::Errore& e) {
    frmMsgCom::MsgErrfrm(e);
    return {};
  }
}

// With pbSoloSconti only the list's discount rule is refreshed and msPrezzoTrovato stays as it
// was. Otherwise the price is left as text in msPrezzoTrovato, and the result is 1 when it came
// from the line's rows, 0 when it came from the price lists or was not found.
int16_t frmDDtDeLiv::CercaPrezzo(bool pbSoloSconti) {
  const ParDettaglio& par = Par();
  if (pbSoloSconti) {
    if (!vb::UgualeTesto(osPromozione, "S")) {
      osArtLisModSconto = par.osListModSconto;
      osArtLisSconto = par.osListSconto;
    } else {
      osArtLisModSconto = "P";
    }
    return 0;
  }
  double prezzo = 0;
  // Under flags 0 and 1 the price is shared, by the whole line or by the rows of one Livello1, so
  // a price already on the line wins over the price lists. Under flag 2 each row has its own and
  // the lists are searched directly.
  if (FlagLiv() < 2 && LeggiPrezzo(prezzo)) {
    msPrezzoTrovato = TestoValuta(prezzo, par.oiNumDecMonGes);
    return 1;
  }
  // The lists are searched by both levels: while either is missing there is no price, and a text
  // left from an earlier search must not survive.
  if (Vuoto(txt(30).Text()) || Vuoto(txt(40).Text())) {
    msPrezzoTrovato.clear();
    return 0;
  }
  // Filled by RicPrezzo through the lambda's references; after the search only the mode is looked
  // at, to tell a promotional price.
  std::string sconto, modo;
  auto cerca = [&](const std::string& listino, const std::string& ivato) {
    return vb::TestoOVuoto(UtilDocFattGest::RicPrezzo({.psQualeImporto = par.osQualeImporto, .psIntTipo = par.osIntTipo,
                                                       .psConto = txt(670).Text(), .piAnnoMag = oiAnnoMag,
                                                       .psArticolo = txt(20).Text(), .psListino = listino,
                                                       .psListIvato = ivato, .psPrzIvato = par.osPrzIvato,
                                                       .psDataRif = par.osDataRif, .psMoneta = par.osMoneta,
                                                       .piNumDecGes = par.oiNumDecMonGes, .pdFatCon = Num(320),
                                                       .psUM = txt(310).Text(), .pdPercIva = odPercIva,
                                                       .psSconto = sconto, .psModSconto = modo,
                                                       .pvNumLiv = vb::Variant(ofrmRiga->FlagLivLis()),
                                                       .pvLiv1 = vb::Variant(txt(30).Text()),
                                                       .pvLiv2 = vb::Variant(txt(40).Text()),
                                                       .pvCambio = Facoltativo(par.osCambio),
                                                       .pvOperCambio = Facoltativo(par.osMonOper)}));
  };
  msPrezzoTrovato = cerca(par.osListino, par.osListIvato);
  // The base list is a second choice, tried only when the line allows it and the first list gave
  // zero or nothing.
  if (par.obCercaListBase && FC().ValDouble(vb::Variant(msPrezzoTrovato), true) == 0)
    msPrezzoTrovato = cerca(par.osListBase, par.osListBaseIvato);
  // The mode of the price found is compared with the mode held for the line, and the user is told
  // only when the two disagree. For example, mode "Q" found while osArtLisModSconto is "N" gives
  // the promotion message; "P" on both sides gives none.
  const bool promo = vb::UgualeTesto(modo, "P") || vb::UgualeTesto(modo, "Q");
  if (promo && !vb::UgualeTesto(osArtLisModSconto, "P"))
    frmMsgCom::msgCom(messaggi::Testo(MsgDDtDeLiv::PrezzoInPromozione));
  else if (!promo && vb::UgualeTesto(osArtLisModSconto, "P"))
    frmMsgCom::msgCom(messaggi::Testo(MsgDDtDeLiv::PrezzoNonInPromozione));
  return 0;
}

// Looks for a price already given on the line. It returns false, leaving pdPrezzo untouched, when
// there is no row, the price read is zero or the query fails; CercaPrezzo then goes on to the
// price lists.
bool frmDDtDeLiv::LeggiPrezzo(double& pdPrezzo) {
  const Globali& g = G();
  const auto& fc = FC();
  const int16_t flag = FlagLiv();
  // The common price, once known, spares the query; AggPrezziAltri replaces it when the user
  // changes the price.
  if (flag == 0 && !mvPrezzoComune.IsEmpty()) {
    pdPrezzo = fc.ValDouble(mvPrezzoComune, true);
    return true;
  }
  dati::GestRecordset rs;
  std::string k;
  bool trovato = false;
  try {
    std::string sql = "Select TOP 1 ValUnitario FROM DDtLivApp WHERE Anno = " +
                      fc.ValoreSql(vb::Variant(txt(600).Text()), vb::vbInteger) +
                      " AND NumRif = " + fc.ValoreSql(vb::Variant(txt(610).Text()), vb::vbLong) +
                      " AND RigLiv = " + fc.ValoreSql(vb::Variant(txt(10).Text()), vb::vbLong);
    if (flag == 1) sql += " AND Livello1 = " + fc.ValoreSql(vb::Variant(txt(30).Text()), vb::vbString);
    if (mpLinPag && mpLinPag->Stato() == 1)
      sql += " AND Livello2 <> " + fc.ValoreSql(vb::Variant(txt(40).Text()), vb::vbString);
    // TOP 1 needs a fixed order, or the row that gives the price could differ from one call to the
    // next.
    sql += " ORDER BY Livello1, Livello2";
    k = rs.ApriRecordset(*g.goDbAzienda, g.gsConnAzienda, "", sql);
    if (!rs.NessunRecord(k)) {
      const double v = fc.ValDouble(rs.LeggiCampo(k, "ValUnitario"), true);
      if (v != 0) {
        pdPrezzo = v;
        // Only flag 0 may remember the price: under flag 1 it holds for one Livello1 and would be
        // wrong for the next.
        if (flag == 0) mvPrezzoComune = v;
        trovato = true;
      }
    }
    rs.ChiudiRecordset(k);
  } catch (const vb::Errore& e) {
    // The key is still empty when the opening itself failed, and then there is nothing to close.
    vb::ChiudiComunque([&] { if (!k.empty()) rs.ChiudiRecordset(k); });
    frmMsgCom::MsgErrfrm(e);
    return false;
  }
  return trovato;
}

// ------------------------------------------------------------ discounts

void frmDDtDeLiv::AzzMemSconti() {
  // Puts the discount rules back to their starting point: the list's rule from the line, or mode
  // "P" with no list discount under promotion, and no quantity or table rule (mode "N").
  const ParDettaglio& par = Par();
  if (!vb::UgualeTesto(osPromozione, "S")) {
    osArtLisModSconto = par.osListModSconto;
    osArtLisSconto = par.osListSconto;
  } else {
    osArtLisModSconto = "P";
    osArtLisSconto.clear();
  }
  osScontoQta.clear();
  osModScontoQta = "N";
  osScontoTab.clear();
  osModScontoTab = "N";
  // The discounts are worked out at once only when the page has no data or no record; the price is
  // not recomputed. The page must already exist, since ogLinPag dereferences it.
  auto& p = ogLinPag();
  if (p.ChiaveDati().empty() || p.OggDati().NessunRecord(p.ChiaveDati())) ElaboraSconti(false, true);
}

// Applies the discount rules to the boxes. pbRicalcSconti first reloads the boxes from the stored
// details and then forces the rules; pbAggPrezzi also recomputes the row's amounts at the end.
void frmDDtDeLiv::ElaboraSconti(bool pbAggPrezzi, bool pbRicalcSconti) {
  const ParDettaglio& par = Par();
  if (pbRicalcSconti) SbiancaSconti();
  // ApplicaSconti works on strings, not on controls: the boxes are copied out here and written
  // back after the call, the price included, because a rule may change it.
  std::string cli = txt(120).Text(), art = txt(90).Text(), qta = txt(100).Text(), tab = txt(110).Text(),
              prezzo = txt(60).Text();
  // Copies, because the line's parameters are read-only here.
  std::string modLisDoc = par.osListModSconto, scoLisDoc = par.osListSconto;
  UtilDocFattGest::ApplicaSconti({.pfrmForm = *this, .ptxtScoCli = cli, .ptxtScoArt = art, .ptxtScoQta = qta,
                                  .ptxtScoTab = tab, .ptxtPrezzo = prezzo, .psArticolo = txt(20).Text(),
                                  .pvQta = QtaTot(), .psMoneta = par.osMoneta, .pdPrzQta = odQtaPrezzo,
                                  .psModQta = osModScontoQta, .psScoQta = osDetScontoQta, .pdPrzTab = odTabPrezzo,
                                  .psModTab = osModScontoTab, .psScoTab = osDetScontoTab, .psScoArt = osDetScontoArt,
                                  .psModLis = osArtLisModSconto, .psScoLis = osArtLisSconto, .psModLisDoc = modLisDoc,
                                  .psScoLisDoc = scoLisDoc, .psScoCliTes = osDetScontoClie,
                                  .piNumDecGes = par.oiNumDecMonGes, .psIntest = par.osIntest,
                                  .psIntTipo = par.osIntTipo, .psCategoria = par.osCategoria,
                                  .psArtGruppo = ofrmRiga->ArtGruppo(), .psArtSottoGru = ofrmRiga->ArtSottoGru(),
                                  .psTabSconti = par.osTabSconti, .pbForza = pbRicalcSconti, .pbScontoArt = false,
                                  .pdRidTab = odPercRidProvv, .pdRidQta = odPercRidProvvQta});
  txt(120).SetText(cli);
  txt(90).SetText(art);
  txt(100).SetText(qta);
  txt(110).SetText(tab);
  txt(60).SetText(prezzo);
  CalcScontoTot(pbAggPrezzi);
}

void frmDDtDeLiv::CercaScontoQta(bool pbRicalcSconti) {
  const ParDettaglio& par = Par();
  // The reduction is handed over as a copy, so the stored one changes only when the search reports
  // a new discount.
  double rid = odPercRidProvvQta;
  if (!UtilDocFattGest::RicScontoQta({.psArticolo = txt(20).Text(), .pvQta = QtaTot(), .psMoneta = txt(710).Text(),
                                      .pdPrezzo = odQtaPrezzo, .psModo = osModScontoQta, .psSconto = osDetScontoQta,
                                      .psScontoPrec = txt(100).Text(), .psIntTipo = par.osIntTipo,
                                      .psIntest = par.osIntest, .psCategoria = par.osCategoria,
                                      .psArtGruppo = ofrmRiga->ArtGruppo(), .psArtSottoGru = ofrmRiga->ArtSottoGru(),
                                      .psTabSconti = par.osTabSconti, .pdPercRidProvv = rid}))
    return;
  odPercRidProvvQta = rid;
  // Passing false keeps the price calculation out of it: the discounts and their total are
  // refreshed, the row's amounts are not.
  ElaboraSconti(false, pbRicalcSconti);
}

void frmDDtDeLiv::SbiancaSconti() {
  // Under promotion the boxes are emptied; otherwise they go back to the stored details, dropping
  // what was typed. The total in box 80 is only provisional when ElaboraSconti calls this, since
  // CalcScontoTot rebuilds it.
  const bool promo = vb::UgualeTesto(osPromozione, "S");
  txt(90).SetText(promo ? std::string() : osDetScontoArt);
  txt(120).SetText(promo ? std::string() : osDetScontoClie);
  txt(100).SetText(promo ? std::string() : osDetScontoQta);
  txt(110).SetText(promo ? std::string() : osDetScontoTab);
  txt(80).SetText(promo ? std::string() : osDetScontoTot);
}

void frmDDtDeLiv::CalcScontoTot(bool pbAggPrezzo) {
  // The single discounts are joined in a fixed order: article (90), customer (120), quantity
  // (100), table (110).
  txt(80).SetText(AziendaUtil::UnisciSconti({vb::Variant(txt(90).Text()), vb::Variant(txt(120).Text()),
                                             vb::Variant(txt(100).Text()), vb::Variant(txt(110).Text())}));
  MostraScontoTot(pbAggPrezzo);
}

void frmDDtDeLiv::MostraScontoTot(bool pbAggPrezzo) {
  bool errore = false;
  // Turns the joined discount text into one percentage in label 80. UnitScont and TotScont read
  // that label, not the text, so this must run before any amount is computed from a new discount.
  const double perc = AziendaUtil::CalcPercSconto({.psSconto = txt(80).Text(), .pbErrore = errore, .piNumDec = 6});
  lab(80).SetCaption(FC().MascheraNum(vb::Variant(perc), 6, {.schemaIntero = "#,##0"}));
  if (errore) {
    MsgPannello(messaggi::Testo(MsgDDtDeLiv::ScontoNonValido));
    txt(80).SetBackColor(G().glColoreErrore);
  } else {
    txt(80).SetBackColor(G().glColoreSfondo);
  }
  // This comes after the colouring because CalcPrezzo reads the back colour of box 80 and computes
  // nothing while it shows an error.
  if (pbAggPrezzo) CalcPrezzo(0);
}

void frmDDtDeLiv::MostraScontiDet() {
  // Shows the discounts as stored, without applying any rule; the final false keeps the row's
  // amounts as they are.
  txt(120).SetText(osDetScontoClie);
  txt(110).SetText(osDetScontoTab);
  txt(90).SetText(osDetScontoArt);
  txt(100).SetText(osDetScontoQta);
  txt(80).SetText(osDetScontoTot);
  MostraScontoTot(false);
}

// The line's total quantity as it will be with the row on the panel, used to look up quantity
// discounts. It is 0 while miQtaTotAttiva is off.
double frmDDtDeLiv::QtaTot() {
  if (miQtaTotAttiva == 0) return 0;
  double memorizzata = 0;
  if (mpLinPag && mpLinPag->Stato() == 1)
    memorizzata = FC().ValDouble(mpLinPag->OggDati().LeggiCampo(mpLinPag->ChiaveDati(), "DDtLivApp.Qta"), true);
  // The total in label 270 still counts the row's stored quantity, which is taken out before the
  // typed one is added. With a total of 30, a stored quantity of 10 and 12 typed, the result is 12
  // + 30 - 10 = 32.
  return Num(50) + NumLab(270) - memorizzata;
}

// ------------------------------------------------------------ amounts

void frmDDtDeLiv::CalcPrezzo(int piBaseCalc) {
  // A box in error holds what the row refuses: nothing is computed from it.
  const auto inErrore = [this](int n) { return txt(n).BackColor() == G().glColoreErrore; };
  // Discount and quantity enter both ways of computing, so an error in either stops everything.
  if (inErrore(80) || inErrore(50)) return;
  // Base 1 starts from the unit price and base 2 from the total. Any other value, such as the 0
  // passed by MostraScontoTot, starts from the unit price if there is one and from the total if
  // not.
  const bool daUnitario = piBaseCalc != 2 && (piBaseCalc == 1 || Num(60) != 0);
  // The box computed from must be free of errors. With quantity 0 the other box is read too, to
  // derive the quantity, so its error also counts; with a quantity it is about to be overwritten
  // and does not.
  if (inErrore(daUnitario ? 60 : 70) || (Num(50) == 0 && inErrore(daUnitario ? 70 : 60))) return;
  if (daUnitario)
    CalcDaUnitario();
  else
    CalcDaTotale();
  // The lire and euro amounts come from box 70, so they follow the new total and are left alone
  // while it is in error.
  if (!inErrore(70)) CalcLiraEuro();
}

void frmDDtDeLiv::CalcDaUnitario() {
  const double q = Num(50), a = Num(70), n = UnitScont();
  // With a quantity the total is written: 4 at a net price of 90 gives 360. Without one the
  // quantity is derived from the total: 360 / 90 = 4. If the total or net price is zero too,
  // nothing changes, which also avoids dividing by zero.
  if (q != 0) {
    txt(70).SetText(TestoValuta(FC().Arrotonda(q * n, {.esponente = -Par().oiNumDecMon}), Par().oiNumDecMon));
  } else if (a != 0 && n != 0) {
    txt(50).SetText(FC().MascheraNum(vb::Variant(a / n), G().giNumDecQta, {.schemaIntero = "#,##0"}));
  }
}

void frmDDtDeLiv::CalcDaTotale() {
  const double q = Num(50), a = Num(70);
  // The total is net, so the discount is undone to get the unit price: 360 / 4 = 90 net, which at
  // 10 percent discount is 100 in box 60. Without a quantity, the quantity is derived from the
  // total and the existing price, as in CalcDaUnitario.
  if (q != 0) {
    txt(60).SetText(TestoValuta(TotScont(a / q), Par().oiNumDecMonGes));
  } else if (Num(60) != 0) {
    const double n = UnitScont();
    if (n != 0) txt(50).SetText(FC().MascheraNum(vb::Variant(a / n), G().giNumDecQta, {.schemaIntero = "#,##0"}));
  }
}

double frmDDtDeLiv::UnitScont() {
  return AziendaUtil::CalcNetto(vb::Variant(Num(60)), vb::Variant(NumLab(80)), Par().oiNumDecMonGes,
                                G().gbArrUnitIntermedio);
}

double frmDDtDeLiv::TotScont(double pdValue) {
  return AziendaUtil::CalcLordo(vb::Variant(pdValue), vb::Variant(NumLab(80)), 8, false);
}

void frmDDtDeLiv::CalcLiraEuro() {
  const ParDettaglio& par = Par();
  // The service returns three amounts; only lire and euro are shown, in labels 290 and 300.
  double lire = 0, euro = 0, doc = 0;
  AziendaUtil::ConvLireEuro({.pvImporto = vb::Variant(Num(70)), .pvCambio = Facoltativo(par.osCambio),
                             .pvOper = Facoltativo(par.osMonOper), .pvMoneta = vb::Variant(par.osMoneta),
                             .pdLire = lire, .pdEuro = euro, .pdImpDoc = doc, .pbArrLire = true, .pbArrEuro = true,
                             .pbArrDoc = true, .pbTabLire = false, .pbTabEuro = false, .psTipo = "E", .psLato = "E",
                             .pvDaArrotondato = vb::Missing});
  lab(290).SetCaption(FC().MascheraNum(vb::Variant(lire), G().giNumDecLire,
      {.schemaIntero = "#,##0", .segnoDecimale = "0"}));
  lab(300).SetCaption(FC().MascheraNum(vb::Variant(euro), G().giNumDecEuro,
      {.schemaIntero = "#,##0", .segnoDecimale = "0"}));
}

// ------------------------------------------------------------ carry-over

void frmDDtDeLiv::AggPrezziAltri() {
  // Nothing is carried over before the editor is loaded. Under flag 2 each row keeps its own
  // price, so only a changed discount concerns the other rows.
  if (!mbCaricato || (FlagLiv() == 2 && !mbScontoCambiato)) return;
  const ParDettaglio& par = Par();
  const auto& fc = FC();
  FunVarie::Clessidra(true);
  try {
    utilprg::Transazione trans;
    if (FlagLiv() == 0) mvPrezzoComune = mdPrezzoAgg;
    // Stays false only while the rows are being rewritten; both ways out set it back to true, or
    // the update would seem to be still running.
    mbAggPrezziFinito = false;
    UtilDocFattGest::AggPrezziLivelli({.psTabella = "DDtLivApp", .piAnno = fc.ValInt(vb::Variant(txt(600).Text())),
                                       .plNumRif = fc.ValLong(vb::Variant(txt(610).Text())),
                                       .plRigLiv = fc.ValLong(vb::Variant(txt(10).Text())),
                                       .psFlagLivLis = ofrmRiga->FlagLivLis(), .pbTutteLiv = mbScontoCambiato,
                                       .psLivello1 = msLivello1Agg, .pdValUnitario = mdPrezzoAgg,
                                       .psScontoTot = txt(80).Text(), .pvPercSconto = vb::Variant(NumLab(80)),
                                       .piNumDec = par.oiNumDecMon, .psCambio = par.osCambio,
                                       .psMonOper = par.osMonOper, .psMoneta = par.osMoneta, .pbStatoNullo = false});
    trans.Conferma();
    // The stored total discount follows only after the commit, so a rolled back update leaves it
    // at its old value.
    osDetScontoTot = txt(80).Text();
    ogLinPag().Riposiziona(true);
    mbAggPrezziFinito = true;
    FunVarie::Clessidra(false);
  } catch (...) {
    // The transaction was rolled back leaving the block.
    const std::exception_ptr e = std::current_exception();
    FunVarie::Clessidra(false);
    mbAggPrezziFinito = true;
    DopoAnnullamento(e);
  }
}

// ------------------------------------------------------------ stock and modes

void frmDDtDeLiv::MostraDispGiac() {
  // Stock is kept per level pair and year: with any of them missing the figures and the warning
  // are cleared, so that those of the previous row do not stay on screen.
  if (Vuoto(txt(30).Text()) || Vuoto(txt(40).Text()) || oiAnnoMag == 0) {
    lab(130).SetCaption("");
    lab(140).SetCaption("");
    label1(140).SetVisible(false);
    return;
  }
  vb::Variant disp, giac;
  AziendaUtil::CalcGiacenza({.psArticolo = txt(20).Text(), .piAnno = oiAnnoMag,
                             .pvMagazzino = vb::Variant(Par().osMagazzino), .pvLiv1 = vb::Variant(txt(30).Text()),
                             .pvLiv2 = vb::Variant(txt(40).Text()), .pvDisp = &disp, .pvGiac = &giac});
  const double d = FC().ValDouble(disp, true), gi = FC().ValDouble(giac, true);
  lab(130).SetCaption(vb::TestoDecimale(d));
  lab(140).SetCaption(vb::TestoDecimale(gi));
  const std::string segn = ofrmRiga->SegnalGiac();
  // The warning needs both a stock below zero and a line that asks for it with "S" or "B"; a stock
  // of exactly 0 does not show it.
  label1(140).SetVisible(gi < 0 && (vb::UgualeTesto(segn, "S") || vb::UgualeTesto(segn, "B")));
}

void frmDDtDeLiv::DisabCampiTerminale() {
  for (const auto& c : Controlli()) {
    const ui::Controllo* cont = nullptr;
    try {
      cont = c->Container();
    } catch (...) {
      // A control on no container is no box of the panel: it is skipped.
    }
    // Only controls placed directly on picdett are disabled. Labels are passed over, and boxes 50
    // (quantity) and 20 (article) keep their state.
    if (!cont || !vb::UgualeTesto(cont->Name(), "picdett")) continue;
    if (c->tipo() == ui::Tipo::Label) continue;
    if (vb::UgualeTesto(c->Name(), "txt") && (c->Index() == 50 || c->Index() == 20)) continue;
    c->SetEnabled(false);
  }
}

void frmDDtDeLiv::AnnullaIns() {
  const std::string l2 = txt(40).Text();
  // Only an insertion with no levels entered is cancelled: box 30 must be empty, and box 40 empty
  // or holding the marker "~ç~". Otherwise the row is left alone.
  if (!Vuoto(txt(30).Text()) || !(Vuoto(l2) || l2 == "~ç~")) return;
  auto& p = ogLinPag();
  // The page's MsgAnn variable is "N" only for this one command; its earlier value is put back
  // afterwards, so that later cancellations behave as before.
  const vb::Variant prima = p.LeggiVarPagina("MsgAnn");
  p.ScriviVarPagina("MsgAnn", 12, vb::Variant("N"));
  ButtonComando("Annulla");
  p.ScriviVarPagina("MsgAnn", 12, prima);
}

vb::Variant frmDDtDeLiv::ButtonNuovo() {
  // The active box's focus handling is run again before the command, and only when the active
  // control is one of the txt boxes.
  if (ui::Controllo* a = ActiveControl(); a && vb::UgualeTesto(a->Name(), "txt")) txt_GotFocus(a->Index());
  ButtonComando("Nuovo");
  return {};
}
