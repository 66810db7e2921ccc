// The rows of the level-row list: the grid's query and columns, the
// totals, the page's hooks with the running totals, the automatic creation
// of the missing pairs and the clean-up of rows without quantity.
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "common/AziendaUtil.h"
#include "common/FunVarie.h"
#include "common/Globali.h"
#include "common/frmMsgCom.h"
#include "common/utilprg.h"
#include "levels/frmDDtDeLiv.h"
#include "levels/frmDDtDeLiv_Messaggi.h"
#include "platform/barre/Avanzamento.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/GestRecordset.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Chiusura.h"
#include "platform/linguaggio/Testo.h"
#include "services/Impostazioni.h"

namespace {

using vb::FC;
// The name serves twice: as the table in the SQL and as the prefix of the field names that
// PersLPaPri asks the page's data for.
const char* const kTab = "DDtLivApp";

}  // namespace

// ------------------------------------------------------------ query

std::string frmDDtDeLiv::PrepSql() {
  const Globali& g = G();
  const auto& fc = FC();
  const std::string t = kTab;
  // Livelli is joined twice under two aliases because each row carries two level codes, each with
  // its own description. The joins are LEFT so that a row whose second level is empty, or whose
  // code has no entry in Livelli, still appears. ValAggMag is ValLire when the company's currency
  // equals the lira code, and ValEuro otherwise. Anno, NumRif and RigLiv together pick the rows of
  // one line; CalcTotDocum, MancaLivello and CancRecVuoti filter on the same three.
  const std::string sql =
      "Select " + t + ".Anno, " + t + ".NumRif, " + t + ".RigLiv, " + t + ".Livello1 as Livello1" +
      ", Livelli1.Descrizione as Descr_1, " + t + ".Livello2 as Livello2, Livelli2.Descrizione as Descr_2, " + t +
      ".Qta, " + t + ".ValUnitario, " + t + ".ValTotale, " + t + ".ScontoTot, iif(" +
      fc.ValoreSql(vb::Variant(g.gsMonetaDitta), vb::vbString) + " = " +
      fc.ValoreSql(vb::Variant(g.gsCodLira), vb::vbString) + ", " + t + ".ValLire, " + t +
      ".ValEuro) as ValAggMag, " + t + ".ValLire, " + t + ".ValEuro, " + t + ".UM, " + t + ".FatCon FROM (" + t +
      " LEFT JOIN Livelli as Livelli1 ON Livelli1.Livello = " + t + ".Livello1) LEFT JOIN Livelli as Livelli2" +
      " ON Livelli2.Livello = " + t + ".Livello2 where " + t + ".Anno = " +
      fc.ValoreSql(vb::Variant(txt(600).Text()), vb::vbInteger) + " AND " + t + ".NumRif = " +
      fc.ValoreSql(vb::Variant(txt(610).Text()), vb::vbLong) + " AND " + t + ".RigLiv = " +
      fc.ValoreSql(vb::Variant(txt(10).Text()), vb::vbLong) + " Order BY " + t + ".Livello1, " + t + ".Livello2";
  // Building the query also recounts the totals, so the two total labels start from the same set
  // of rows the grid is about to show.
  CalcTotDocum();
  return sql;
}

// Lays out the grid in a fixed order: headings first, then widths and hiding, then the amount's
// format. Each step runs through ignora on its own, so one failing column does not stop the next.
void frmDDtDeLiv::PersColonne() {
  if (!mpLinPag) return;
  auto& p = *mpLinPag;
  auto ignora = [](auto&& f) {
    try {
      f();
    } catch (...) {
      // A column the grid lacks is skipped; the others still get their layout.
    }
  };
  const std::string c1 = label1(30).Caption(), c2 = label1(40).Caption();
  // A column retitled is named by its new heading: the widths and the
  // hiding below ask for it by that.
  const std::string d1 = messaggi::Testo(MsgDDtDeLiv::ColDescrLivello, {c1});
  const std::string d2 = messaggi::Testo(MsgDDtDeLiv::ColDescrLivello, {c2});
  ignora([&] { p.TitoloColonna("Livello1", c1); });
  ignora([&] { p.TitoloColonna("Descr_1", d1); });
  ignora([&] { p.TitoloColonna("Livello2", c2); });
  ignora([&] { p.TitoloColonna("Descr_2", d2); });
  ignora([&] { p.LargColonna(c1, 900); });
  ignora([&] { p.LargColonna(d1, 1900); });
  // Without a second level group both of its columns are hidden, under the headings they were
  // given just above.
  if (FC().Vuoto(vb::Variant(ofrmRiga->LivGruppo2()))) {
    ignora([&] { p.NascondiColonna(c2); });
    ignora([&] { p.NascondiColonna(d2); });
  } else {
    ignora([&] { p.LargColonna(c2, 900); });
    ignora([&] { p.LargColonna(d2, 1900); });
  }
  ignora([&] { p.LargColonna("Qta", 800); });
  for (const char* c : {"ValUnitario", "ValTotale", "ScontoTot", "ValAggMag"})
    ignora([&] { p.LargColonna(c, 1000); });
  // An amount: as many decimals as the currency has, as the row total shows
  // (the variable mask dropped them: "42,7").
  ignora([&] { p.FormatColonna("ValAggMag", G().gsMascMonetaZero); });
  // The price columns go last, and only where the terminal may not see prices. The level and
  // quantity columns stay.
  if (!G().gbDisabTermVisPrz) return;
  for (const char* c : {"ValUnitario", "ValTotale", "ScontoTot", "ValAggMag"})
    ignora([&] { p.NascondiColonna(c); });
}

// ------------------------------------------------------------ totals

void frmDDtDeLiv::MostraTotali(double pdQta, double pdTot, const char* psMascQta) {
  // These two captions are more than display. The hooks read them back with NumLab(270) and
  // NumLab(280) and add or subtract from them, so the running totals live in the labels
  // themselves.
  const auto& fc = FC();
  lab(280).SetCaption(fc.MascheraNum(pdTot, Par().oiNumDecMon, {.schemaIntero = "#,##^", .segnoDecimale = "0"}));
  lab(270).SetCaption(fc.MascheraNum(pdQta, miNumDecQta, {.schemaIntero = psMascQta}));
}

// Recounts both totals from the stored rows, replacing whatever the running totals had reached. It
// is used when the query is built, after a failed delete and after a rolled back creation.
void frmDDtDeLiv::CalcTotDocum() {
  const Globali& g = G();
  const auto& fc = FC();
  dati::GestRecordset rs;
  const std::string k = rs.ApriRecordset(
      *g.goDbAzienda, g.gsConnAzienda, "",
      std::string("SELECT Sum(ValTotale) as TotDocum , Sum(Qta) as TotQta FROM ") + kTab +
          " WHERE Anno = " + fc.ValoreSql(vb::Variant(txt(600).Text()), vb::vbInteger) +
          " AND NumRif = " + fc.ValoreSql(vb::Variant(txt(610).Text()), vb::vbLong) +
          " AND RigLiv = " + fc.ValoreSql(vb::Variant(txt(10).Text()), vb::vbLong));
  // Sum over no rows gives Null in SQL, so both fields go through ValDouble before they are used
  // as numbers.
  const double tot = fc.ValDouble(rs.LeggiCampo(k, "TotDocum"), true);
  const double qta = fc.ValDouble(rs.LeggiCampo(k, "TotQta"), true);
  rs.ChiudiRecordset(k);
  MostraTotali(qta, tot, "#,##0");
}

// ------------------------------------------------------------ hooks

barre::Risposta frmDDtDeLiv::PersLPaPri(barre::OperazioneRighe piOper, vb::Variant&, std::vector<vb::Variant>&) {
  using Op = barre::OperazioneRighe;
  const auto& fc = FC();
  auto& p = ogLinPag();
  // Reads the stored value of the current row, while the txt boxes hold what has been typed.
  // Comparing the two shows what a write is about to change.
  auto memorizzato = [&](const char* col) {
    return p.OggDati().LeggiCampo(p.ChiaveDati(), std::string(kTab) + "." + col);
  };
  switch (piOper) {
    case Op::Modifiche:
      // While a price is carried over the row does not count as changed.
      if (!mbAggPrezziFinito) return barre::Risposta::Ferma();
      break;
    // The descriptions and stock figures belong to the row shown before, so they are emptied for
    // the new one, together with the negative stock warning.
    case Op::Nuovo:
      lab(30).SetCaption("");
      lab(40).SetCaption("");
      lab(130).SetCaption("");
      lab(140).SetCaption("");
      label1(140).SetVisible(false);
      break;
    // Before the write, this notes what PersLPaDop needs afterwards: whether price or discount
    // changed, and the old quantity and amount, which can no longer be read once the row is
    // overwritten.
    case Op::ScritturaRiga:
      if (p.Stato() == 1) {
        mbPrezzoCambiato = fc.ValDouble(vb::Variant(txt(60).Text()), true) != fc.ValDouble(memorizzato("ValUnitario"), true);
        // The discount is compared as text and not as a number, unlike the price.
        mbScontoCambiato = !vb::UgualeTesto(vb::TestoOVuoto(memorizzato("ScontoTot")), txt(80).Text());
        mdQtaPrec = fc.ValDouble(memorizzato("Qta"), true);
        mdTotPrec = fc.ValDouble(memorizzato("ValTotale"), true);
      } else {
        // A row that is not yet stored has no old price, so it counts as changed and its save
        // prepares the carry-over. Its discount is compared with the one kept from the last save,
        // and its old quantity and amount are 0, so the running totals gain the full new values.
        mbPrezzoCambiato = true;
        mbScontoCambiato = !vb::UgualeTesto(osDetScontoTot, txt(80).Text());
        mdQtaPrec = 0;
        mdTotPrec = 0;
      }
      break;
    // The subtraction is done before the delete, while the row's stored values can still be read.
    // With a total quantity of 30 and a row of 5, the label goes to 25.
    case Op::CancellaRiga: {
      const double qta = NumLab(270) - fc.ValDouble(memorizzato("Qta"), true);
      const double tot = NumLab(280) - fc.ValDouble(memorizzato("ValTotale"), true);
      MostraTotali(qta, tot, "#,##");
      break;
    }
    default:
      break;
  }
  return barre::Risposta::Prosegui();
}

barre::Risposta frmDDtDeLiv::PersLPaDop(barre::OperazioneRighe piOper, vb::Variant& pvRit, std::vector<vb::Variant>& pvArray) {
  using Op = barre::OperazioneRighe;
  (void)pvArray;
  const Globali& g = G();
  auto& p = ogLinPag();
  switch (piOper) {
    case Op::Annulla:
      txt(30).SetBackColor(g.glColoreSfondo);
      txt(40).SetBackColor(g.glColoreSfondo);
      MostraScontiDet();
      osModScontoQta = "N";
      break;
    case Op::Nuovo:
      // A default quantity is treated as if the user had typed it and left the box. The previous
      // value is emptied first, so that the default differs from it, and miCampoCom is set to -1
      // just for the call. Afterwards the box's text becomes the previous value.
      if (FC().ValDouble(vb::Variant(g.gsQtaDef), true) > 0) {
        msValPrec[50].clear();
        const int16_t prima = miCampoCom;
        miCampoCom = -1;
        txt_LostFocus(50);
        miCampoCom = prima;
        msValPrec[50] = txt(50).Text();
      }
      break;
    case Op::Salva:
      // An empty pvRit means the save succeeded. The carry-over of the price to the other rows is
      // not run here: its price and first level are noted and the timer is left to start it.
      if (pvRit.ToString().empty() && (mbScontoCambiato || mbPrezzoCambiato)) {
        mdPrezzoAgg = Num(60);
        msLivello1Agg = txt(30).Text();
        miPassoTimer = 2;
        // While CreaRigheLivelli is adding rows the timer stays off, so its series of saves does
        // not start a carry-over between one row and the next.
        if (Caricata() && !mbInCreazione) timLinPag().SetEnabled(true);
      }
      // The discounts of this row become the ones kept on the form. PersLPaPri compares the next
      // new row's total discount with osDetScontoTot, and the page's ScontoTot field receives the
      // same text.
      osDetScontoClie = txt(120).Text();
      osDetScontoTab = txt(110).Text();
      osDetScontoArt = txt(90).Text();
      osDetScontoQta = txt(100).Text();
      osDetScontoTot = txt(80).Text();
      p.Campi("ScontoTot").osAzzCampo = txt(80).Text();
      break;
    case Op::ScritturaRiga: {
      // The old value comes out and the new one goes in, so no query is needed. With a total of
      // 500, an old amount of 100 and a new one of 120, the label becomes 520.
      const double tot = NumLab(280) - mdTotPrec + Num(70);
      const double qta = NumLab(270) - mdQtaPrec + Num(50);
      MostraTotali(qta, tot, "#,##0");
      break;
    }
    case Op::RigaMostrata: {
      // The last argument tells the decoding which level is meant: 1 for the first, 2 for the
      // second.
      AziendaUtil::DecodCodiceOpz({.psTipo = "Livello", .pgCodice = txt(30), .pgDescr = &lab(30),
                                   .pvParAgg = {aiuti::ChiaveAgg(osArticolo), aiuti::ChiaveAgg(1)}});
      AziendaUtil::DecodCodiceOpz({.psTipo = "Livello", .pgCodice = txt(40), .pgDescr = &lab(40),
                                   .pvParAgg = {aiuti::ChiaveAgg(osArticolo), aiuti::ChiaveAgg(2)}});
      MostraDispGiac();
      // Second half of a delete: Cancella sets the flag on success, and the work waits until the
      // page shows the row that takes the deleted one's place.
      if (miRigaCancellata == 1) {
        // The flag is cleared before the calls below, so a row shown while they run does not start
        // the same work again.
        miRigaCancellata = 0;
        // A promotion line keeps its discount; on other lines the quantity discount is looked up
        // again, since the delete changed the total quantity.
        if (!vb::UgualeTesto(osPromozione, "S")) {
          CercaScontoQta(true);
        }
        // The carry-over takes the price of the row now shown: the price
        // noted by an earlier save may be stale, or none at all (0), and
        // would overwrite the prices of every other row.
        mdPrezzoAgg = Num(60);
        msLivello1Agg = txt(30).Text();
        AggPrezziAltri();
      }
      miRigaCancellata = 0;
      break;
    }
    case Op::Cancella:
      if (pvRit.ToString().empty()) {
        miRigaCancellata = 1;
      } else {
        // The delete failed: the before-hook CancellaRiga already took the row
        // out of the running totals, so they are counted again from the table.
        miRigaCancellata = 0;
        CalcTotDocum();
      }
      break;
    default:
      break;
  }
  return barre::Risposta::Prosegui();
}

// ------------------------------------------------------------ creation

bool frmDDtDeLiv::MancaLivello(const std::string& psLiv1, const std::string& psLiv2) {
  // Walks the rows of the line until one matches. With an empty psLiv2 the first level alone
  // decides, as happens when the article has one level group.
  const Globali& g = G();
  const auto& fc = FC();
  bool manca = true;
  dati::GestRecordset rs;
  std::string k;
  try {
    k = rs.ApriRecordset(*g.goDbAzienda, g.gsConnAzienda, "",
                         std::string("Select Livello1, Livello2 FROM ") + kTab + " WHERE Anno = " +
                             fc.ValoreSql(vb::Variant(txt(600).Text()), vb::vbInteger) + " AND NumRif = " +
                             fc.ValoreSql(vb::Variant(txt(610).Text()), vb::vbLong) + " AND RigLiv = " +
                             fc.ValoreSql(vb::Variant(txt(10).Text()), vb::vbLong));
    if (!rs.NessunRecord(k)) rs.PrimoRec(k);
    for (; !rs.NessunRecord(k) && !rs.FineRec(k); rs.ProssimoRec(k)) {
      if (!vb::UgualeTesto(vb::TestoOVuoto(rs.LeggiCampo(k, "Livello1")), psLiv1)) continue;
      if (psLiv2.empty() || vb::UgualeTesto(vb::TestoOVuoto(rs.LeggiCampo(k, "Livello2")), psLiv2)) {
        manca = false;
        break;
      }
    }
  } catch (const vb::Errore& e) {
    // Running out of records is an ordinary end of the search and is not shown; other errors are
    // reported.
    if (e.Number() != dati::ErrNessunRecordCorrente) frmMsgCom::MsgErrfrm(e);
  }
  vb::ChiudiComunque([&] { if (!k.empty()) rs.ChiudiRecordset(k); });
  return manca;
}

void frmDDtDeLiv::CreaRigheLivelli() {
  const Globali& g = G();
  const auto& fc = FC();
  // Read by PersLPaDop, which keeps the carry-over timer off while the flag is set.
  mbInCreazione = true;
  barre::Avanzamento av;
  dati::GestRecordset rs;
  std::string k;
  bool aperta = false;
  // Rolled back in the handler, after the bar and the rows are closed.
  std::optional<utilprg::Transazione> trans;
  try {
    // The transaction starts inside the try, so a failure to open it is also handled below. The
    // whole creation is one transaction: either all the missing rows are stored or none.
    trans.emplace();
    FunVarie::Clessidra(true);
    const bool secondo = !fc.Vuoto(vb::Variant(ofrmRiga->LivGruppo2()));
    const std::string g1 = fc.ValoreSql(vb::Variant(ofrmRiga->LivGruppo1()), vb::vbString);
    // The two copies of LivComp have no join condition, so each level of the first group is paired
    // with each level of the second: 3 levels and 4 levels give 12 records. With one group the
    // query returns its levels alone.
    const std::string sql =
        secondo ? "Select LivComp.*, LivComp2.* FROM LivComp, LivComp as LivComp2 WHERE LivComp.livgruppo = " + g1 +
                      " AND LivComp2.livgruppo = " + fc.ValoreSql(vb::Variant(ofrmRiga->LivGruppo2()), vb::vbString)
                : "Select LivComp.* FROM LivComp WHERE LivComp.livgruppo = " + g1;
    k = rs.ApriRecordset(*g.goDbAzienda, g.gsConnAzienda, "", sql);
    const long n = rs.NumRecord(k);
    av.ApriConForm(ofrmRiga->FormRiga(), n, messaggi::Testo(MsgDDtDeLiv::CreazioneAutomatica),
                   {.dimFont = 24, .opz2 = 0, .opz3 = false});
    aperta = true;
    if (!rs.NessunRecord(k)) rs.PrimoRec(k);
    for (; !rs.NessunRecord(k) && !rs.FineRec(k); rs.ProssimoRec(k)) {
      av.Avanza(rs.PosRecord(k));
      // The field names carry the table or alias because both copies have a Livello column.
      const std::string l1 = vb::TestoOVuoto(rs.LeggiCampo(k, "LivComp.Livello"));
      const std::string l2 = secondo ? vb::TestoOVuoto(rs.LeggiCampo(k, "LivComp2.Livello")) : std::string();
      // Pairs already present are skipped, so running the creation again adds just what is lacking
      // and leaves existing rows as they are.
      if (!MancaLivello(l1, l2)) continue;
      // The page's own buttons are driven as if by the user, so the hooks above run for each row.
      // ButtonComando returns an error text, or an empty string on success; a text is raised as an
      // error to leave the loop.
      std::string r = ButtonComando("Nuovo");
      if (!r.empty()) vb::Solleva(vb::ErrChiamataNonValida, r);
      // The levels are set before the price search so that it runs with this pair in the boxes.
      // Discounts are worked out only when miPrezzoDaRiga is 0 after it.
      txt(30).SetText(l1);
      if (secondo) txt(40).SetText(l2);
      CercaListino();
      if (miPrezzoDaRiga == 0) ElaboraSconti(true, true);
      r = ButtonComando("Salva");
      // A row the page could not write ends the creation as any error.
      if (!r.empty()) vb::Solleva(vb::ErrChiamataNonValida, r);
    }
    // aperta and k are reset as each thing is closed, so if the commit below fails the handler
    // does not close them a second time.
    av.Chiudi(false);
    aperta = false;
    rs.ChiudiRecordset(k);
    k.clear();
    trans->Conferma();
    FunVarie::Clessidra(false);
  } catch (...) {
    // The error is kept first, because the clean-up that follows runs further calls before it is
    // reported.
    const std::exception_ptr e = std::current_exception();
    vb::ChiudiComunque([&] {
      if (aperta) av.Chiudi(false);
      if (!k.empty()) rs.ChiudiRecordset(k);
    });
    FunVarie::Clessidra(false);
    // Destroying the unconfirmed transaction rolls it back. This comes before DopoAnnullamento,
    // whose totals must be read from the table without the half-made rows.
    trans.reset();
    DopoAnnullamento(e);
  }
  mbInCreazione = false;
}

// Returns true when the line may close. Rows with quantities 5, 0 and Null give n = 1: the last
// two are deleted and the answer is true.
bool frmDDtDeLiv::CancRecVuoti() {
  const Globali& g = G();
  const auto& fc = FC();
  const std::string chiave = " WHERE Anno = " + fc.ValoreSql(vb::Variant(txt(600).Text()), vb::vbInteger) +
                             " AND NumRif = " + fc.ValoreSql(vb::Variant(txt(610).Text()), vb::vbLong) +
                             " AND RigLiv = " + fc.ValoreSql(vb::Variant(txt(10).Text()), vb::vbLong);
  dati::GestRecordset rs;
  const std::string k = rs.ApriRecordset(*g.goDbAzienda, g.gsConnAzienda, "",
                                         std::string("Select count(*) as RecVal from ") + kTab + chiave +
                                             " AND (Qta > 0 OR ValTotale > 0)");
  const long n = fc.ValLong(rs.LeggiCampo(k, "RecVal"), true);
  rs.ChiudiRecordset(k);
  if (n == 0) {
    // A line left with no rows at all may close: it takes quantity and
    // amount 0. Rows that are all empty are the user's to fill first.
    const std::string kt = rs.ApriRecordset(*g.goDbAzienda, g.gsConnAzienda, "",
                                            std::string("Select count(*) as Quante from ") + kTab + chiave);
    const long tutte = fc.ValLong(rs.LeggiCampo(kt, "Quante"), true);
    rs.ChiudiRecordset(kt);
    if (tutte == 0) return true;
    frmMsgCom::msgCom(messaggi::Testo(MsgDDtDeLiv::NessunaRigaConQuantita));
    return false;
  }
  // ISNULL is tested apart because Qta = 0 is not true for a Null quantity, and such rows would
  // otherwise remain.
  g.goDbAzienda->EseguiSql(g.gsConnAzienda, std::string("Delete from ") + kTab + chiave + " AND (Qta = 0 OR ISNULL(Qta))");
  return true;
}

// Brings the page and totals back in line with the table, then rethrows the kept error so that its
// type chooses how the message is shown.
void frmDDtDeLiv::DopoAnnullamento(const std::exception_ptr& e) {
  try {
    ogLinPag().Riposiziona();
    CalcTotDocum();
  } catch (...) {
    // Display only, after the rollback: the error reported above is the one that counts.
  }
  try {
    std::rethrow_exception(e);
  } catch (const vb::Errore& err) {
    frmMsgCom::MsgErrfrm(err);
  } catch (const std::exception& err) {
    frmMsgCom::MsgErrfrm(vb::Variant(std::string(err.what())), 5);
  }
}
