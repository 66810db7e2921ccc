// The record bar of the header window over DdtTest: its set-up values, the
// declaration of every bound field in a fixed order, the visible boxes of
// page 4 and the hidden boxes that store them, the captions of the personal
// and free fields, and the binding to the list window.
//
// Runs once, inside the load, after the settings and before the toolbar.
// The defaults are fixed here: a new DDT takes the working date, the
// company parameters and the settings as they were at load.
#include "common/Globali.h"
#include "ddt/header/frmDdtTest.h"
#include "ddt/header/frmDdtTestLis.h"
#include "ddt/header/frmDdtTest_Messaggi.h"
#include "platform/dati/Motore.h"
#include "platform/funzioni/Confronti.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Testo.h"
#include "services/Impostazioni.h"

namespace {

using vb::Missing;
using vb::Variant;

// One row of the field table: the column, the field number and the box
// (txt, or lab for a label filled from the record), then the positional
// arguments the window passes.
struct Campo {
  const char* colonna;
  int numero;
  bool etichetta;   // bound to lab(n) rather than txt(n)
  const char* descrizione;  // nullptr: not passed
  int parteChiave;          // 0: not passed
  int pos5;                 // 0: not passed
  Variant predefinito;      // Missing: not passed
  Variant dimensione;       // Missing: not passed
  Variant obbligatorio;     // Missing: not passed
  Variant maschera;         // Missing: not passed
};

using enum CampiTest::Campo;

}  // namespace

void frmDdtTest::ImpostaBarra() {
  auto& g = G();
  barre::BarraRecord& b = ogComPag();
  b.Contesto(g.goContesto.get());
  b.NomeTabella(g.gsTabTest);
  b.OpzioneAvvioA(0);
  b.OpzioneAvvioE(18);
  b.MsgChiave(messaggi::Testo(MsgDdtTest::ChiaveDaAzzerare));
  using Op = barre::OperazioneBarra;
  for (Op op : {Op::Cancella, Op::RecordMostrato, Op::VerificaScrittura, Op::Lista, Op::VerificaRecord, Op::Scrittura})
    b.AbilHook(op, true);
  b.ErroriRiprova(std::to_string(dati::ErrChiaveDuplicata) + "," + std::to_string(dati::ErrOdbc) + ",");
  for (Op op : {Op::Salva, Op::RecordSvuotato, Op::ModoCambiato, Op::Aggiornamento, Op::Duplica, Op::Ricerca})
    b.AbilHook(op, true);

  const Variant anno(static_cast<int16_t>(g.gtDataLavoro.Year()));
  const Variant data(g.gtDataLavoro.ToDateText());
  auto par = [](const char* nome) { return Variant(vb::TestoOVuoto(servizi::ParamDitta(nome))); };
  const std::string mascOra = "hh" + g.gsSepOra + "mm";
  const Variant impSize(-14.3), impMask("#,###.^^^");
  const Variant T(true);

  const std::vector<Campo> campi = {
      {"Anno", kAnno, false, "Anno Riferimento", 1, 0, anno, Variant(4), Missing, Missing},
      {"NumRif", kNumRif, false, "Numero Riferimento", 1, 0, Missing, Variant(6), Variant(static_cast<int16_t>(1)),
       Variant("0")},
      {"DataRif", kDataRif, false, "Data Riferimento", 0, 0, data, Missing, T, Missing},
      {"NumMovim", kNumMovim, true, nullptr, 0, 2, Missing, Variant(-6), Missing, Variant("#,###")},
      {"AnnoMovim", kAnnoMovim, true, nullptr, 0, 2, Missing, Variant(-4), Missing, Variant("####")},
      {"NumMovimRientro", kNumMovimRientro, true, nullptr, 0, 2, Missing, Variant(-6), Missing, Variant("#,###")},
      {"AnnoMovimRientro", kAnnoMovimRientro, true, nullptr, 0, 2, Missing, Variant(-4), Missing, Variant("####")},
      {"FattDocumento", kFattDocumento, false, "Tipo Documento DDT", 0, 0, par("Fat.DocDdt"), Missing, T, Missing},
      {"PreDoc", kPreDoc, false, "Prefisso Documento", 0, 0, par("Fat.PrefDdt"), Missing, Missing, Missing},
      {"NumDoc", kNumDoc, false, "Numero Documento", 0, 0, Missing, Variant(6), Missing, Variant("#,###")},
      {"DataDoc", kDataDoc, false, "Data Documento", 0, 0, Missing, Missing, Missing, Missing},
      {"Stato", kStato, false, nullptr, 0, 0, Missing, Missing, Missing, Missing},
      {"|-|GruppoCli|MastroCli|ContoCli", kIntestatario, false, "Intestatario", 0, 0, Missing, Missing, T, Missing},
      {"Tipo", kTipo, false, "Cliente/Fornitore", 0, 0, Variant("3"), Missing, Missing, Missing},
      {"RifCli", kRifCli, false, "Rif.all'ord.del cliente", 0, 0, Missing, Missing, Missing, Missing},
      {"Iva", kIva, false, nullptr, 0, 0, Variant(msCodIvaDef), Missing, Missing, Missing},
      {"IvaSosp", kIvaSosp, false, nullptr, 0, 0, Missing, Missing, Missing, Missing},
      {"DaFatturare", kDaFatturare, false, "S/N", 0, 0, Missing, Missing, Missing, Missing},
      {"Listino", kListino, false, nullptr, 0, 0, Missing, Missing, Missing, Missing},
      {"PrezziIvati", kPrezziIvati, false, nullptr, 0, 0, Variant("N"), Missing, Missing, Missing},
      {"Moneta", kMoneta, false, nullptr, 0, 0, Variant(g.gsMonetaDitta), Missing, T, Missing},
      {"Cambio", kCambio, false, nullptr, 0, 0, Missing, Variant(-14.6), T, Variant("#,###.^^^^^^")},
      {"Pagamento", kPagamento, false, "Condizione di Pagamento", 0, 0, Missing, Missing, Missing, Missing},
      {"RagRB", kRagRB, false, "Raggruppo Ric.Bancarie", 0, 0, Missing, Missing, Missing, Missing},
      {"RagOrd", kRagOrd, false, "Raggruppo Ordini", 0, 0, Missing, Missing, Missing, Missing},
      {"Banca", kBanca, false, "Banca", 0, 0, Missing, Missing, Missing, Missing},
      {"Acconto", kAcconto, false, "Acconto", 0, 0, Missing, impSize, Missing, impMask},
      {"ScontoCli", kScontoCli, false, "Sconto cliente", 0, 0, Missing, Missing, Missing, Missing},
      {"ScontoPag", kScontoPag, false, "Sconto pagamento", 0, 0, Missing, Missing, Missing, Missing},
      {"ScoPagSuDett", kScoPagSuDett, false, "Sconto Pagamento Su Dettagli", 0, 0, Missing, Missing, Missing, Missing},
      {"RagDDT", kRagDDT, false, "Raggr. DDT", 0, 0, Missing, Missing, Missing, Missing},
      {"PrezzoDDT", kPrezzoDDT, false, "Tipo Prezzo in DDT", 0, 0, Missing, Missing, Missing, Missing},
      {"MagazzProv", kMagazzProv, false, "Magazzino di carico", 0, 0, Missing, Missing, T, Missing},
      {"MagazzDest", kMagazzDest, false, "Magazzino di destinazione (solo per doc. interni)", 0, 0, Missing, Missing,
       Missing, Missing},
      {"TipoProvv", kTipoProvv, false, "Tipo Prelievo % Provv.", 0, 0, Missing, Missing, Missing, Missing},
      {"TipoProvv2", kTipoProvv2, false, "Tipo Prelievo % Provv. secondo agente", 0, 0, Missing, Missing, Missing,
       Missing},
      {"Agente1", kAgente1, false, "Agente principale", 0, 0, Missing, Missing, Missing, Missing},
      {"PercProvv1", kPercProvv1, false, "% prov. agente princ.", 0, 0, Missing, impSize, Missing, impMask},
      {"Agente2", kAgente2, false, "Secondo Agente", 0, 0, Missing, Missing, Missing, Missing},
      {"PercProvv2", kPercProvv2, false, "% prov. secondo agente", 0, 0, Missing, impSize, Missing, impMask},
      {"Lingua", kLingua, false, nullptr, 0, 0, Missing, Missing, Missing, Missing},
      {"NumNota1", kNumNota1, false, "Nota fissa 1", 0, 0, Missing, Missing, Missing, Missing},
      {"NumNota2", kNumNota2, false, "Nota fissa 2", 0, 0, Missing, Missing, Missing, Missing},
      {"NumNota3", kNumNota3, false, "Nota fissa 3", 0, 0, Missing, Missing, Missing, Missing},
      {"IndSped", kIndSped, false, "Codice Indirizzo Spedizione", 0, 0, Missing, Missing, Missing, Missing},
      {"RagSoc", kRagSoc, false, "Rag.Soc. Spedizione", 0, 0, Missing, Missing, Missing, Missing},
      {"RagSoc2", kRagSoc2, false, "Rag.Soc2.  Spedizione", 0, 0, Missing, Missing, Missing, Missing},
      {"IndirizzoSped", kIndirizzoSped, false, "Indirizzo Spedizione", 0, 0, Missing, Missing, Missing, Missing},
      {"CAPSped", kCAPSped, false, "CAP Spedizione", 0, 0, Missing, Missing, Missing, Missing},
      {"LocalitaSped", kLocalitaSped, false, "Località Spedizione", 0, 0, Missing, Missing, Missing, Missing},
      {"PrSped", kPrSped, false, "Prov. Spedizione", 0, 0, Missing, Missing, Missing, Missing},
      {"StatoSped", kStatoSped, false, "Stato Spedizione", 0, 0, Missing, Missing, Missing, Missing},
      {"AspettoBene", kAspettoBene, false, nullptr, 0, 0, par("Fat.AspettoBene"), Missing, Missing, Missing},
      {"DescAspetto", kDescAspetto, false, "Descr. Aspetto Bene", 0, 0, Missing, Missing, Missing, Missing},
      {"CauTrasporto", kCauTrasporto, false, "Causale Trasporto", 0, 0, par("Fat.CauTrasporto"), Missing, Missing,
       Missing},
      {"DescCauTrasporto", kDescCauTrasporto, false, "Descr. Causale Trasporto", 0, 0, Missing, Missing, Missing,
       Missing},
      {"Resa", kResa, false, nullptr, 0, 0, Missing, Missing, Missing, Missing},
      {"DescResa", kDescResa, false, "Descr. Resa", 0, 0, Missing, Missing, Missing, Missing},
      {"Trasporto", kTrasporto, false, nullptr, 0, 0, par("Fat.Trasporto"), Missing, Missing, Missing},
      {"DescTrasporto", kDescTrasporto, false, "Descr. Trasporto", 0, 0, Missing, Missing, Missing, Missing},
      {"Vettore", kVettore, false, nullptr, 0, 0, Missing, Missing, Missing, Missing},
      {"RagSocVett", kRagSocVett, false, "Rag.Soc. Vettore", 0, 0, Missing, Missing, Missing, Missing},
      {"IndirizzoVett", kIndirizzoVett, false, "Indirizzo Vettore", 0, 0, Missing, Missing, Missing, Missing},
      {"CAPVett", kCAPVett, false, "CAP Vettore", 0, 0, Missing, Missing, Missing, Missing},
      {"LocalitaVett", kLocalitaVett, false, "Localita Vettore", 0, 0, Missing, Missing, Missing, Missing},
      {"PrVett", kPrVett, false, "Prov. Vettore", 0, 0, Missing, Missing, Missing, Missing},
      {"TargaVett", kTargaVett, false, "Targa Vettore", 0, 0, Missing, Missing, Missing, Missing},
      {"Nota", kNota, false, "Nota di Testata", 0, 0, Missing, Missing, Missing, Missing},
      {"StampoNota", kStampoNota, false, nullptr, 0, 0, Variant("N"), Missing, Missing, Missing},
      {"EvasioneNota", kEvasioneNota, false, nullptr, 0, 0, Variant("N"), Missing, Missing, Missing},
      {"DataRitiroMerce", kDataRitiroMerce, false, nullptr, 0, 0, Missing, Missing, Missing, Missing},
      {"OraRitiroMerce", kOraRitiroMerce, false, nullptr, 0, 0, Missing, Missing, Missing, Variant(mascOra)},
      {"DataInizioTrasp", kDataInizioTrasp, false, "Data inizio trasporto", 0, 0, Missing, Missing, Missing, Missing},
      {"OraInizioTrasp", kOraInizioTrasp, false, "Ora inizio trasporto", 0, 0, Missing, Missing, Missing,
       Variant(mascOra)},
      {"Colli", kColli, false, nullptr, 0, 0, Missing, mbColliDec ? Variant(8.2) : Variant(6), Missing,
       Variant(mbColliDec ? "#,###.^^" : "#,###")},
      {"Peso", kPeso, false, nullptr, 0, 0, Missing, Variant(14.3), Missing, impMask},
      {"Interno", kInterno, false, nullptr, 0, 0, Variant("N"), Missing, Missing, Missing},
      {"Provenienza", kProvenienza, false, nullptr, 0, 0, Missing, Missing, Missing, Missing},
      {"Trasferito", kTrasferito, false, nullptr, 0, 0, Missing, Missing, Missing, Missing},
      {"LiberoTest1", kLiberoTest1, false, nullptr, 0, 0, Missing, Missing, Missing, Missing},
      {"LiberoTest2", kLiberoTest2, false, nullptr, 0, 0, Missing, Missing, Missing, Missing},
      {"LiberoTest3", kLiberoTest3, false, nullptr, 0, 0, Missing, Missing, Missing, Missing},
      {"LiberoTest4", kLiberoTest4, false, nullptr, 0, 0, Missing, Missing, Missing, Missing},
      {"PercRitAcc", kPercRitAcc, false, "Percentuale ritenuta d'acconto", 0, 0, Missing, Missing, Missing, impMask},
      {"ImponRitAcc", kImponRitAcc, false, "Imponibile Ritenuta d'Acconto", 0, 0, Missing, impSize, Missing, impMask},
      {"TotMerce", kTotMerce, true, "Totale Merce", 0, 0, Missing, impSize, Missing, impMask},
      {"TotSpese", kTotSpese, true, "Totale Spese", 0, 0, Missing, impSize, Missing, impMask},
      {"TotIva", kTotIva, true, "Totale Iva", 0, 0, Missing, impSize, Missing, impMask},
      {"TotDocum", kTotDocum, true, "Totale Documento", 0, 0, Missing, impSize, Missing, impMask},
      {"TotImpon", kTotImpon, true, "Totale Imponibile", 0, 0, Missing, impSize, Missing, impMask},
      {"DescPers1", kDescPers1, false, nullptr, 0, 0, Missing, Missing, Missing, Missing},
      {"DescPers2", kDescPers2, false, nullptr, 0, 0, Missing, Missing, Missing, Missing},
      {"DescPers3", kDescPers3, false, nullptr, 0, 0, Missing, Missing, Missing, Missing},
      {"Contratto", kContratto, false, nullptr, 0, 0, Missing, Missing, Missing, Missing},
      {"CIG", kCIG, false, nullptr, 0, 0, Missing, Missing, Missing, Missing},
      {"CUP", kCUP, false, nullptr, 0, 0, Missing, Missing, Missing, Missing},
      {"OrdAnno", kOrdAnno, true, nullptr, 0, 0, Missing, Missing, Missing, Missing},
      {"OrdNumRif", kOrdNumRif, true, nullptr, 0, 0, Missing, Missing, Missing, Missing},
      {"AnnoMovProd", kAnnoMovProd, true, nullptr, 0, 2, Missing, Missing, Missing, Variant("####")},
      {"NumMovProd", kNumMovProd, true, nullptr, 0, 2, Missing, Missing, Missing, Variant("#,###")},
      {"AnnoMovDiBa", kAnnoMovDiBa, true, nullptr, 0, 2, Missing, Missing, Missing, Variant("####")},
      {"NumMovDiBa", kNumMovDiBa, true, nullptr, 0, 2, Missing, Missing, Missing, Variant("#,###")},
      {"PdcDicIntenti", kPdcDicIntenti, false, "Dic. Intenti", 0, 0, Missing, Missing, Missing, Missing},
  };

  for (const Campo& c : campi) {
    const int n = c.numero;
    if (n == kPdcDicIntenti && !mbDicIntentiTest) continue;  // the company's DdtTest has no such column
    if (n >= kLiberoTest1 && n <= kLiberoTest4) {
      // The free fields are captioned by the company; an empty caption
      // hides the field, which stays bound all the same.
      const int k = (n - kLiberoTest1) / 10 + 1;
      const std::string cap = vb::TestoOVuoto(servizi::ParamDitta("Fat.DescLibTest" + std::to_string(k))) + ":";
      label1(n).SetCaption(cap);
      if (cap == ":") {
        label1(n).SetVisible(false);
        txt(n).SetVisible(false);
      }
    }
    ui::Controllo& ctl = c.etichetta ? lab(n) : txt(n);
    barre::DescrCampo descr;
    if (n >= kLiberoTest1 && n <= kLiberoTest4) descr = barre::DescrCampo(label1(n));
    else if (c.descrizione) descr = barre::DescrCampo(c.descrizione);
    b.DefinisciCampo({.psColonna = c.colonna, .pCtl = ctl, .pDescrizione = descr,
                      .pvParteChiave = c.parteChiave ? Variant(c.parteChiave) : Missing,
                      .pvOpzione5 = c.pos5 ? Variant(c.pos5) : Missing, .pvPredefinito = c.predefinito,
                      .pvDimensione = c.dimensione, .pvObbligatorio = c.obbligatorio, .pvMaschera = c.maschera});
  }

  const std::string* pers[] = {&g.gsDescPersTest1, &g.gsDescPersTest2, &g.gsDescPersTest3};
  for (int k = 1; k <= 3; ++k) {
    const int n = kDescPers1 + 10 * (k - 1);
    const bool c = !vb::Vuoto(*pers[k - 1]);
    if (c) label1(n).SetCaption(*pers[k - 1]);
    label1(n).SetVisible(c);
    txt(n).SetVisible(c);
  }

  miCampoLegato.fill(0);
  for (const auto& [vis, nasc] : CampiTest::kCampiLegati) miCampoLegato[vis] = static_cast<int16_t>(nasc);

  b.CtrlChiave(txt(10));
  b.CtrlPrimoDato(txt(30));
  b.PicTestata(C("picTest"));
  b.PicDettaglio(C("PicDett"));
  b.ColoreTesto(g.glColoreTesto);
  b.ColoreTestoDisab(g.glColoreTestoDisab);
  b.ColoreErrore(g.glColoreErrore);
  b.ColoreSfondo(g.glColoreSfondo);
  b.OpzioneAvvioB(1);
  b.ScriviVarBarra("InMuovi", 12, Variant("S"));

  frmDdtTestLis& lista = FrmDdtTestLis();
  lista.osListaOrdin = msListaOrdin;
  lista.osKeySec = msKeySec;
  b.Collega(*this, *g.goDbAzienda, g.gsConnAzienda, &lista);
  mgLista = &lista;
  // The key starts on the working year, its default: a number typed and
  // left then finds its DDT without the year typed first.
  if (vb::Trim(txt(20).Text()).empty()) txt(20).SetText(std::to_string(g.gtDataLavoro.Year()));
}
