// The joined read of a stored DDT: one query of the header with every coded
// table it names, from whose one row the window takes its descriptions, the
// attributes of the document type, its warehouse cause, the price list and
// the customer that later operations use, and the transport texts.
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "common/AziendaUtil.h"
#include "common/Globali.h"
#include "common/frmMsgCom.h"
#include "ddt/header/frmDdtTest.h"
#include "ddt/header/frmDdtTest_Messaggi.h"
#include "lots/UtilLotto.h"
#include "platform/dati/GestRecordset.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Testo.h"

namespace {

// Colour values are in the Windows order, blue in the high byte and red in the low one, so
// 0x0000FF is red and 0xFF0000 is blue, the reverse of the HTML notation.
constexpr long kRosso = 0x0000FF;  // &H000000FF&
constexpr long kBlu = 0xFF0000;    // &H00FF0000&

// Flags are stored as text: a field that is empty, or Null and read as "", counts as no, just like
// an "N".
bool Si(std::string_view v) { return vb::UgualeTesto(v, "S"); }

}  // namespace

// The check runs once per window. Its outcome is not kept apart: a name that fails is cleared, so
// on later calls a non-empty msClasseRegConf is itself the proof that it passed, and the message
// is not shown again.
bool frmDdtTest::VerifClasseRegConf() {
  if (mbClasseRegConfVerif) return !msClasseRegConf.empty();
  mbClasseRegConfVerif = true;
  // Cleared here as well, because the later calls test with empty() alone and must give the same
  // answer as this first one.
  if (vb::FunzioniComuni::Istanza().Vuoto(msClasseRegConf)) {
    msClasseRegConf.clear();
    return false;
  }
  // The suffix goes into the select list as part of a column name: only a
  // column the customer table really has may get there.
  const std::string colonna = "PdcClasseAttr" + msClasseRegConf;
  bool buona = !msClasseRegConf.empty();
  // Only letters, digits and underscore pass, so "A1" gives PdcClasseAttrA1 while "A 1" or "A,B"
  // is refused. The cast is needed because isalnum is undefined for a negative char, which an
  // accented letter can be.
  for (char c : msClasseRegConf)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') buona = false;
  // The database is asked about the column only when the characters have passed, so a malformed
  // name never reaches EsisteCampo.
  if (buona) buona = AziendaUtil::EsisteCampo("PianoConti", colonna);
  if (!buona) {
    frmMsgCom::msgCom(messaggi::Testo(MsgDdtTest::ClasseRegConfNonValida, {colonna}));
    msClasseRegConf.clear();
  }
  return buona;
}

// Expects the year and number boxes to hold the key, and the code boxes and the DDT's own
// transport texts to be filled already, since the transport groups below read them. Everything
// taken from the row is stored inside the recordset's block; the steps that work on the stored
// values follow once it is closed.
void frmDdtTest::MostraTutto() {
  const auto& fc = vb::FunzioniComuni::Istanza();
  const std::string T = G().gsTabTest;
  // Must come before colClasse is built, as the check may clear the suffix. The result decides
  // both whether the column is selected and whether it is read back, and the two must agree:
  // reading a column that was not selected would fail.
  const bool classe = VerifClasseRegConf();
  const std::string colClasse = "PianoConti.PdcClasseAttr" + msClasseRegConf;

  // ---- the query
  std::string sql =
      "Select FattDocumenti.Descrizione, FattDocumenti.MagCausale, FattDocumenti.DoveStampoDesLung, "
      "FattDocumenti.PrezzoDDT, FattDocumenti.Listino, FattDocumenti.TabSconti, FattDocumenti.MagCausaleRientro, "
      "FattDocumenti.Segno, PianoConti.Pagamento, PianoConti.Pagamento2, FattDocumenti.RegimeMargine, "
      "FattDocumenti.Interno, PianoConti.RagSoc, MagCausali.QualeImporto, MagCausali.TipoMov, MagCausali.CarScar, "
      "MagCausali.Segno, MagCausali.Prov, MagCausali.Dest, MagCausali.Descrizione, PianoConti.RagSoc2, "
      "PianoConti.Descrizione, PianoConti.Indirizzo, PianoConti.CAP, PianoConti.Localita, PianoConti.Pr, "
      "FattDocumenti.Pagamento";
  if (classe) sql += ", " + colClasse;
  sql +=
      ", PianoConti.Stato, PianoConti.Telefono, PianoConti.PartIva, PianoConti.CodFisc, PianoConti.Bolli, "
      "PianoConti.SpeseBan, PianoConti.Provv1, PianoConti.Provv2, PianoConti.DataChiu, PianoConti.Fido, "
      "PianoConti.Spesa, PianoConti.DicIntenti, PianoConti.RagRb, PianoConti.Rischio, PianoConti.NoteCF, "
      "PianoConti.PrezzoDDT, PianoConti.RagDDT, PianoConti.Listino, PianoConti.Categoria, PianoConti.Zona, "
      "PianoConti.GruppoContr, PianoConti.MastroContr, PianoConti.ContoContr, PianoConti.CassaPrev, Stati.Iso, "
      "Listini.Moneta, Listini.Descrizione, Listini.Ivato, Listini.Sconto, Listini.ScoSomSost, "
      "Pagamenti.Descrizione, Pagamenti.NotaFissa, Banche.Descrizione, TabIva.Descrizione, Magazzini.Descrizione, "
      "MagazziniCar.Descrizione, Monete.Descrizione, Agenti.RagSoc, Agenti.Provv, AgentiBis.RagSoc, "
      "AgentiBis.Provv, IndSped.RagSoc, IndSped.RagSoc2, IndSped.Indirizzo, IndSped.CAP, IndSped.Localita, "
      "IndSped.Pr, IndSped.Stato, Vettori.RagSoc, Vettori.Indirizzo, Vettori.CAP, Vettori.Localita, Vettori.Pr, "
      "Vettori.Targa, CauTrasporti.Descrizione, AspettoBeni.Descrizione, Rese.Descrizione, Trasporti.Descrizione, "
      "Lingue.Descrizione, Contratti.Descrizione";
  // One opening parenthesis for each of the 21 joins below, each of which closes its own. A join
  // added or removed changes this count too, or the statement no longer parses.
  sql += " FROM " + std::string(21, '(') + T;
  // Left joins keep the DDT's row even when a code is empty or its table no longer has it: the
  // columns of that table are then Null and the descriptions come out empty.
  auto join = [&](const std::string& tab, const std::string& cond) { sql += " LEFT JOIN " + tab + " ON " + cond + ")"; };
  join("FattDocumenti", T + ".FattDocumento = FattDocumenti.FattDocumento");
  join("Pagamenti", T + ".Pagamento = Pagamenti.Pagamento");
  join("Listini", T + ".Listino = Listini.Listino");
  join("Banche", T + ".Banca = Banche.Banca");
  join("TabIva", T + ".Iva = TabIva.Iva");
  join("Monete", T + ".Moneta = Monete.Moneta");
  join("Vettori", T + ".Vettore = Vettori.Vettore");
  join("CauTrasporti", T + ".CauTrasporto = CauTrasporti.CauTrasporto");
  join("AspettoBeni", T + ".AspettoBene = AspettoBeni.AspettoBene");
  join("Trasporti", T + ".Trasporto = Trasporti.Trasporto");
  join("Rese", T + ".Resa = Rese.Resa");
  // The cause hangs on the document type, not on the DDT, so this join must stay after the one of
  // FattDocumenti.
  join("MagCausali", "FattDocumenti.MagCausale = MagCausali.MagCausale");
  // An account is identified by group, master and account together; with one of the three left
  // out, several customers could match and the row would be multiplied.
  join("PianoConti", "(" + T + ".ContoCli = PianoConti.Conto) AND (" + T + ".MastroCli = PianoConti.Mastro) AND (" +
                         T + ".GruppoCli = PianoConti.Gruppo)");
  // The shipping address code is matched together with the customer's three-part account, so the
  // same code under another customer is not picked up.
  join("IndSped", "(" + T + ".IndSped = IndSped.IndSped) AND (" + T + ".ContoCli = IndSped.Conto) AND (" + T +
                      ".MastroCli = IndSped.Mastro) AND (" + T + ".GruppoCli = IndSped.Gruppo)");
  // The country is the customer's, read through PianoConti, which therefore has to be joined
  // first.
  join("Stati", "PianoConti.Stato = Stati.Stato");
  join("Agenti", T + ".Agente1 = Agenti.Agente");
  // The agents' table is joined twice, once for each agent of the DDT; the alias keeps the second
  // one's name and commission apart. The warehouses below do the same for source and destination.
  join("Agenti AS AgentiBis", T + ".Agente2 = AgentiBis.Agente");
  join("Magazzini", T + ".MagazzProv = Magazzini.Magazzino");
  join("Magazzini AS MagazziniCar", T + ".MagazzDest = MagazziniCar.Magazzino");
  join("Contratti", T + ".Contratto = Contratti.Contratto");
  join("Lingue", "DdtTest.lingua = lingue.lingua");
  sql += " Where " + T + ".Anno = " + fc.ValoreSql(txt(kAnno).Text(), vb::vbInteger) + " And " + T +
         ".NumRif = " + fc.ValoreSql(txt(kNumRif).Text(), vb::vbLong);

  msSqlLettura = sql;
  {
    dati::GestRecordset rs;
    const std::string k = rs.ApriRecordset(*G().goDbAzienda, G().gsConnAzienda, "", sql);
    // Columns are asked for with their table name because Descrizione, RagSoc, Segno, Listino and
    // others are selected from more than one table. Null becomes an empty string, so a missing
    // joined row needs no special case.
    auto L = [&](std::string_view col) { return vb::TestoNullVuoto(rs.LeggiCampoNull(k, col)); };

    // ---- document type
    lab(kFattDocumento).SetCaption(L("FattDocumenti.Descrizione"));
    msMagCausale = L("FattDocumenti.MagCausale");
    msDdtInterno = L("FattDocumenti.Interno");
    AbilDdtInterno(Si(msDdtInterno));
    msPrezzoDdtDoc = L("FattDocumenti.PrezzoDDT");
    msTabSconti = L("FattDocumenti.TabSconti");
    msSegnoDoc = L("FattDocumenti.Segno");
    msListinoDoc = L("FattDocumenti.Listino");
    msDoveStampoDesLung = L("FattDocumenti.DoveStampoDesLung");
    msRegimeMargine = L("FattDocumenti.RegimeMargine");
    msMagCausaleRientro = L("FattDocumenti.MagCausaleRientro");

    // ---- price list
    lab(kListino).SetCaption(L("Listini.Descrizione"));
    msListIvato = L("Listini.Ivato");
    // Needed before MostraMoneta runs at the end: MonetaDiversaDalListino compares the DDT's
    // currency with this one, and a value left from the DDT shown before would turn the box red
    // wrongly.
    msMonetaListino = L("Listini.Moneta");
    msScontoListino = L("Listini.Sconto");
    msScoSomSost = L("Listini.ScoSomSost");

    // ---- warehouse cause of the document type
    msQualeImporto = L("MagCausali.QualeImporto");
    // Covers both a cause with the field empty and a document type without a cause, where the join
    // brings nothing.
    if (fc.Vuoto(msQualeImporto)) msQualeImporto = "L";
    msTipoMov = L("MagCausali.TipoMov");
    msCarScar = L("MagCausali.CarScar");
    msSegnoCausale = L("MagCausali.Segno");
    msProvCausale = L("MagCausali.Prov");
    msDestCausale = L("MagCausali.Dest");
    msDescCausale = L("MagCausali.Descrizione");
    // Both operation types are worked out from the cause's fields, so they come after those are
    // read and after msMagCausale, taken with the document type above.
    msMatrTipOpe = AziendaUtil::CalcMatrTipOpe(msTipoMov, msCarScar, msProvCausale, msSegnoCausale,
                                               msMatrCausaliRientro, msMagCausale, msMatrCausaliNoMovCar);
    msLottoTipOpe =
        UtilLotto::CalcLottoTipOpe(msTipoMov, msCarScar, msSegnoCausale, msMagCausale, msLottiCausaliNoMovCar);
    AbilListino(false, true);

    // ---- customer
    const std::string ragSoc = L("PianoConti.RagSoc");
    // An account without a company name is shown by its account description.
    lab(kIntestatario).SetCaption(fc.Vuoto(ragSoc) ? L("PianoConti.Descrizione") : ragSoc);
    lab(kRagSoc2Cli).SetCaption(L("PianoConti.RagSoc2"));
    lab(kIndirizzoCli).SetCaption(L("PianoConti.Indirizzo"));
    lab(kLocalitaCli).SetCaption(L("PianoConti.CAP") + " " + L("PianoConti.Localita") + " " + L("PianoConti.Pr") + " " +
                       L("PianoConti.Stato"));
    const std::string partIva = L("PianoConti.PartIva");
    // The VAT number wins; the tax code is shown only when there is none.
    std::string fiscale = fc.Vuoto(partIva) ? L("PianoConti.CodFisc") : partIva;
    const std::string rischio = L("PianoConti.Rischio");
    lab(kRischioNote).SetCaption(rischio);
    lab(kRischio).SetCaption(rischio);
    const std::string fido = L("PianoConti.Fido");
    lab(kFidoNote).SetCaption(fido);
    lab(kFido).SetCaption(fido);
    // The credit limit is written to its labels in any case, but shown beside the customer only
    // when the risk flag is "S".
    lab(kFido).SetVisible(Si(rischio));
    label1(kFido).SetVisible(Si(rischio));
    const std::string note = L("PianoConti.NoteCF");
    txt(kNoteCliente).SetText(note);
    bool avviso = false;
    // With no setting there is no notice; "Tutti" shows it for any note that is not empty; any
    // other text shows it only for notes that begin with it. With "ATT", the note "ATT:
    // telefonare" gives the notice and "Vedi ATT" does not. The search starts and ends at position
    // 0, and both sides are folded alike before the comparison.
    if (!msInizioAvvisoCliente.empty()) {
      if (vb::UgualeTesto(msInizioAvvisoCliente, "Tutti"))
        avviso = !note.empty();
      else
        avviso = vb::Piega(note).rfind(vb::Piega(msInizioAvvisoCliente), 0) == 0;
    }
    C("labNoteCliente").SetVisible(avviso);
    msPrezzoDdtCli = L("PianoConti.PrezzoDDT");
    msListinoCli = L("PianoConti.Listino");
    msProvv1Cli = L("PianoConti.Provv1");
    msProvv2Cli = L("PianoConti.Provv2");
    // The trim drops the space left in front when the customer has no country code: "IT" and "123"
    // give "IT 123", no code gives "123".
    lab(kPIvaCodFisc).SetCaption(vb::Trim(L("Stati.Iso") + " " + fiscale));
    lab(kTelefono).SetCaption(L("PianoConti.Telefono"));
    msSpesaCli = L("PianoConti.Spesa");
    msCategoriaCli = L("PianoConti.Categoria");
    msZonaCli = L("PianoConti.Zona");
    msGruppoContr = L("PianoConti.GruppoContr");
    msMastroContr = L("PianoConti.MastroContr");
    msContoContr = L("PianoConti.ContoContr");
    // Any closing date marks the customer as closed; it is not compared with today, so a date
    // still to come counts too.
    const bool chiuso = !fc.Vuoto(rs.LeggiCampoNull(k, "PianoConti.DataChiu"));
    lab(kChiuso).SetVisible(chiuso);
    lab(kIntestatario).SetForeColor(chiuso ? kRosso : kBlu);
    lab(kRagSoc2Cli).SetForeColor(chiuso ? kRosso : kBlu);
    msClasseAttrCli = classe ? L(colClasse) : std::string();
    msPagamentoCli = L("PianoConti.Pagamento");
    msPagamento2Cli = L("PianoConti.Pagamento2");

    // ---- descriptions of the other codes
    lab(kPagamento).SetCaption(L("Pagamenti.Descrizione"));
    // Remembered so that a later change of payment can recognise this note in the DDT:
    // MostraPagamento takes the note out only if it still equals this text.
    msNotaFissaPag = L("Pagamenti.NotaFissa");
    lab(kBanca).SetCaption(L("Banche.Descrizione"));
    lab(kIva).SetCaption(L("TabIva.Descrizione"));
    lab(kMagazzProv).SetCaption(L("Magazzini.Descrizione"));
    lab(kMagazzDest).SetCaption(L("MagazziniCar.Descrizione"));
    lab(kMoneta).SetCaption(L("Monete.Descrizione"));
    lab(kAgente1).SetCaption(L("Agenti.RagSoc"));
    lab(kProvvAgente1).SetCaption(L("Agenti.Provv"));
    lab(kAgente2).SetCaption(L("AgentiBis.RagSoc"));
    lab(kProvvAgente2).SetCaption(L("AgentiBis.Provv"));
    msDicIntentiCli = L("PianoConti.DicIntenti");
    msPagamentoDoc = L("FattDocumenti.Pagamento");
    // Both boxes show the customer's settings, not values stored in the DDT.
    C("che", 430).SetValue(Si(L("PianoConti.Bolli")) ? 1 : 0);
    C("che", 460).SetValue(Si(L("PianoConti.SpeseBan")) ? 1 : 0);

    // ---- transport groups: the master's data and locked with a code, the
    // DDT's own typed texts and typeable without one
    struct Gruppo {
      // The three lists below run in parallel: position i of mostra is filled from position i of
      // master or of propri. They must keep the same length and order, as the loop is bounded by
      // mostra alone.
      int codice;
      std::vector<int> mostra;
      std::vector<const char*> master;
      std::vector<int> propri;
    };
    const Gruppo gruppi[] = {
        {kIndSped,
         {kRagSocVis, kRagSoc2Vis, kIndirizzoSpedVis, kCAPSpedVis, kLocalitaSpedVis, kPrSpedVis, kStatoSpedVis},
         {"IndSped.RagSoc", "IndSped.RagSoc2", "IndSped.Indirizzo", "IndSped.CAP", "IndSped.Localita", "IndSped.Pr",
          "IndSped.Stato"},
         {kRagSoc, kRagSoc2, kIndirizzoSped, kCAPSped, kLocalitaSped, kPrSped, kStatoSped}},
        {kVettore,
         {kRagSocVettVis, kIndirizzoVettVis, kCAPVettVis, kLocalitaVettVis, kPrVettVis, kTargaVettVis},
         {"Vettori.RagSoc", "Vettori.Indirizzo", "Vettori.CAP", "Vettori.Localita", "Vettori.Pr", "Vettori.Targa"},
         {kRagSocVett, kIndirizzoVett, kCAPVett, kLocalitaVett, kPrVett, kTargaVett}},
        {kCauTrasporto, {kDescCauTrasportoVis}, {"CauTrasporti.Descrizione"}, {kDescCauTrasporto}},
        {kAspettoBene, {kDescAspettoVis}, {"AspettoBeni.Descrizione"}, {kDescAspetto}},
        {kResa, {kDescResaVis}, {"Rese.Descrizione"}, {kDescResa}},
        {kTrasporto, {kDescTrasportoVis}, {"Trasporti.Descrizione"}, {kDescTrasporto}},
    };
    for (const Gruppo& g : gruppi) {
      const bool senzaCodice = fc.Vuoto(txt(g.codice).Text());
      for (size_t i = 0; i < g.mostra.size(); ++i) {
        std::string v;
        // The plate is the exception to the rule of the code: with mbMemTargaVet set, the DDT's
        // own plate is shown even when a carrier code is present, while the rest of the carrier's
        // data still comes from its table.
        if (senzaCodice || (g.mostra[i] == kTargaVettVis && mbMemTargaVet))
          v = txt(g.propri[i]).Text();
        else
          v = L(g.master[i]);
        txt(g.mostra[i]).SetText(v);
      }
      bool abil = senzaCodice;
      switch (g.codice) {
        case kIndSped: AbilDestin(abil); break;
        case kVettore: AbilVettore(abil); break;
        case kCauTrasporto: AbilCauTras(abil); break;
        case kAspettoBene: AbilAspetto(abil); break;
        case kResa: AbilResi(abil); break;
        // The default stands for kTrasporto, the last group; a group added to the table needs a
        // case of its own, or it would switch the transport fields.
        default: AbilTrasporto(abil); break;
      }
    }

    lab(kLingua).SetCaption(L("Lingue.Descrizione"));
    lab(kContratto).SetCaption(L("Contratti.Descrizione"));
    VerContrDoppio();
    mbCassaPrev = Si(L("PianoConti.CassaPrev"));
  }  // the recordset goes with its manager

  // The second argument is false so that the exchange rate stored with the DDT is not replaced by
  // one read from the rate table; the call still sets the currency's decimals and masks and checks
  // it against the price list.
  MostraMoneta(true, false, false, false);
  MostraTotMon();
  MostraPdcDicIntenti(true, true);
}

// Gives the labels of the movement numbers, their years and the totals one common background; a
// new label of this kind has to be added to the list.
void frmDdtTest::SetLabBackColor() {
  for (int n : {kNumMovim, kAnnoMovim, kTotSpese, kTotMerce, kTotImpon, kTotIva, kTotDocum, kNumMovProd, kAnnoMovProd,
                kNumMovDiBa, kAnnoMovDiBa})
    lab(n).SetBackColor(mlColSfondoLab);
}
