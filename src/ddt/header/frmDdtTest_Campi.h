#pragma once
// The field numbers of the header window, as the line window has its own
// (frmDDTDett_Campi.h): every box of a field is an element of a control
// array indexed by the number, `txt`(n), `lab`(n), `label1`(n) its caption,
// `ComHlp`(n), `che`(n) / `cob`(n). The numbers stay as stored; the code
// reads them by these names, each after the column the field table binds it
// to (frmDdtTest_Campi.cpp), or after its caption when it is bound to none.
// The list window (frmDdtTestLis) numbers its own boxes and is not here.
//
// The window takes the names into its own scope (frmDdtTest::kNumRif); a
// helper outside it says `using enum CampiTest::Campo;`.
#include <array>
#include <utility>

namespace CampiTest {

enum Campo : int {
  // ---- bound: the columns of DdtTest, in the order of the field table
  kAnno = 20,               // Anno: "Anno Riferimento"
  kNumRif = 10,             // NumRif: "Numero Riferimento"
  kDataRif = 30,            // DataRif: "Data Riferimento"
  kNumMovim = 190,          // NumMovim, a label
  kAnnoMovim = 195,         // AnnoMovim, a label
  kNumMovimRientro = 197,   // NumMovimRientro, a label
  kAnnoMovimRientro = 198,  // AnnoMovimRientro, a label
  kFattDocumento = 40,      // FattDocumento: "Tipo Documento DDT"
  kPreDoc = 50,             // PreDoc: "Prefisso Documento"
  kNumDoc = 60,             // NumDoc: "Numero Documento"
  kDataDoc = 70,            // DataDoc: "Data Documento"
  kStato = 110,             // Stato
  kIntestatario = 80,       // GruppoCli, MastroCli, ContoCli in one box: "Intestatario"
  kTipo = 86,               // Tipo: "Cliente/Fornitore"
  kRifCli = 90,             // RifCli: "Rif.all'ord.del cliente"
  kIva = 270,               // Iva
  kIvaSosp = 280,           // IvaSosp
  kDaFatturare = 300,       // DaFatturare: "S/N"
  kListino = 200,           // Listino
  kPrezziIvati = 210,       // PrezziIvati
  kMoneta = 400,            // Moneta
  kCambio = 410,            // Cambio
  kPagamento = 220,         // Pagamento: "Condizione di Pagamento"
  kRagRB = 260,             // RagRB: "Raggruppo Ric.Bancarie"
  kRagOrd = 265,            // RagOrd: "Raggruppo Ordini"
  kBanca = 250,             // Banca: "Banca"
  kAcconto = 420,           // Acconto: "Acconto"
  kScontoCli = 240,         // ScontoCli: "Sconto cliente"
  kScontoPag = 230,         // ScontoPag: "Sconto pagamento"
  kScoPagSuDett = 235,      // ScoPagSuDett: "Sconto Pagamento Su Dettagli"
  kRagDDT = 450,            // RagDDT: "Raggr. DDT"
  kPrezzoDDT = 440,         // PrezzoDDT: "Tipo Prezzo in DDT"
  kMagazzProv = 290,        // MagazzProv: "Magazzino di carico"
  kMagazzDest = 88,         // MagazzDest: "Magazzino di destinazione (solo per doc. interni)"
  kTipoProvv = 470,         // TipoProvv: "Tipo Prelievo % Provv."
  kTipoProvv2 = 515,        // TipoProvv2: "Tipo Prelievo % Provv. secondo agente"
  kAgente1 = 480,           // Agente1: "Agente principale"
  kPercProvv1 = 490,        // PercProvv1: "% prov. agente princ."
  kAgente2 = 500,           // Agente2: "Secondo Agente"
  kPercProvv2 = 510,        // PercProvv2: "% prov. secondo agente"
  kLingua = 560,            // Lingua
  kNumNota1 = 530,          // NumNota1: "Nota fissa 1"
  kNumNota2 = 540,          // NumNota2: "Nota fissa 2"
  kNumNota3 = 550,          // NumNota3: "Nota fissa 3"
  kIndSped = 800,           // IndSped: "Codice Indirizzo Spedizione"
  kRagSoc = 830,            // RagSoc: "Rag.Soc. Spedizione"
  kRagSoc2 = 840,           // RagSoc2: "Rag.Soc2.  Spedizione"
  kIndirizzoSped = 900,     // IndirizzoSped: "Indirizzo Spedizione"
  kCAPSped = 910,           // CAPSped: "CAP Spedizione"
  kLocalitaSped = 920,      // LocalitaSped: "Località Spedizione"
  kPrSped = 930,            // PrSped: "Prov. Spedizione"
  kStatoSped = 940,         // StatoSped: "Stato Spedizione"
  kAspettoBene = 1090,      // AspettoBene
  kDescAspetto = 1110,      // DescAspetto: "Descr. Aspetto Bene"
  kCauTrasporto = 1060,     // CauTrasporto: "Causale Trasporto"
  kDescCauTrasporto = 1080, // DescCauTrasporto: "Descr. Causale Trasporto"
  kResa = 1120,             // Resa
  kDescResa = 1140,         // DescResa: "Descr. Resa"
  kTrasporto = 1150,        // Trasporto
  kDescTrasporto = 1170,    // DescTrasporto: "Descr. Trasporto"
  kVettore = 950,           // Vettore
  kRagSocVett = 970,        // RagSocVett: "Rag.Soc. Vettore"
  kIndirizzoVett = 1020,    // IndirizzoVett: "Indirizzo Vettore"
  kCAPVett = 1030,          // CAPVett: "CAP Vettore"
  kLocalitaVett = 1040,     // LocalitaVett: "Localita Vettore"
  kPrVett = 1050,           // PrVett: "Prov. Vettore"
  kTargaVett = 1055,        // TargaVett: "Targa Vettore"
  kNota = 610,              // Nota: "Nota di Testata"
  kStampoNota = 600,        // StampoNota
  kEvasioneNota = 620,      // EvasioneNota
  kDataRitiroMerce = 1190,  // DataRitiroMerce
  kOraRitiroMerce = 1200,   // OraRitiroMerce
  kDataInizioTrasp = 1220,  // DataInizioTrasp: "Data inizio trasporto"
  kOraInizioTrasp = 1230,   // OraInizioTrasp: "Ora inizio trasporto"
  kColli = 1180,            // Colli
  kPeso = 1210,             // Peso
  kInterno = 120,           // Interno
  kProvenienza = 126,       // Provenienza
  kTrasferito = 105,        // Trasferito
  kLiberoTest1 = 1660,      // LiberoTest1
  kLiberoTest2 = 1670,      // LiberoTest2
  kLiberoTest3 = 1680,      // LiberoTest3
  kLiberoTest4 = 1690,      // LiberoTest4
  kPercRitAcc = 275,        // PercRitAcc: "Percentuale ritenuta d'acconto"
  kImponRitAcc = 278,       // ImponRitAcc: "Imponibile Ritenuta d'Acconto"
  kTotMerce = 140,          // TotMerce: "Totale Merce", a label
  kTotSpese = 130,          // TotSpese: "Totale Spese", a label
  kTotIva = 160,            // TotIva: "Totale Iva", a label
  kTotDocum = 170,          // TotDocum: "Totale Documento", a label
  kTotImpon = 150,          // TotImpon: "Totale Imponibile", a label
  kDescPers1 = 570,         // DescPers1
  kDescPers2 = 580,         // DescPers2
  kDescPers3 = 590,         // DescPers3
  kContratto = 1400,        // Contratto
  kCIG = 1410,              // CIG
  kCUP = 1420,              // CUP
  kOrdAnno = 452,           // OrdAnno, a label
  kOrdNumRif = 454,         // OrdNumRif, a label
  kAnnoMovProd = 1430,      // AnnoMovProd, a label
  kNumMovProd = 1435,       // NumMovProd, a label
  kAnnoMovDiBa = 1440,      // AnnoMovDiBa, a label
  kNumMovDiBa = 1445,       // NumMovDiBa, a label
  kPdcDicIntenti = 310,     // PdcDicIntenti: "Dic. Intenti"

  // ---- the visible boxes of page 4: each copies its text into the hidden
  // ---- bound box of the column it is named after
  kRagSocVis = 810,         // into RagSoc
  kRagSoc2Vis = 820,        // into RagSoc2
  kIndirizzoSpedVis = 850,  // into IndirizzoSped
  kCAPSpedVis = 860,        // into CAPSped
  kLocalitaSpedVis = 870,   // into LocalitaSped
  kPrSpedVis = 880,         // into PrSped
  kStatoSpedVis = 890,      // into StatoSped
  kRagSocVettVis = 960,     // into RagSocVett
  kIndirizzoVettVis = 980,  // into IndirizzoVett
  kCAPVettVis = 990,        // into CAPVett
  kLocalitaVettVis = 1000,  // into LocalitaVett
  kPrVettVis = 1010,        // into PrVett
  kTargaVettVis = 1015,     // into TargaVett
  kDescCauTrasportoVis = 1070,// into DescCauTrasporto
  kDescAspettoVis = 1100,   // into DescAspetto
  kDescResaVis = 1130,      // into DescResa
  kDescTrasportoVis = 1160, // into DescTrasporto

  // ---- bound to no column
  kRagSoc2Cli = 81,         // the addressee's second name line
  kIndirizzoCli = 82,       // "Indirizzo:"
  kLocalitaCli = 83,        // the addressee's town
  kPIvaCodFisc = 84,        // "P.Iva / Cod. Fisc.:"
  kTelefono = 85,           // "Telefono:"
  kScaduti = 87,            // "Pagamenti Scaduti da ... giorni", the warning
  kChiuso = 89,             // the closed-account warning
  kFido = 91,               // "Fido:"
  kRischio = 92,            // "Cliente a Rischio:"
  kTotaleMonRif = 180,      // "Totale Mon. Rif." (totals strip)
  kProvvAgente1 = 481,      // the main agent's own commission
  kProvvAgente2 = 501,      // the second agent's own commission
  kDicFatture = 312,        // declaration of intent: "Fatture:" so far
  kDicDdt = 314,            // declaration of intent: "Ddt:" so far
  kDicOrdini = 316,         // declaration of intent: "Ordini:" so far
  kDicImporto = 318,        // declaration of intent: "Importo:"
  kDicResiduo = 319,        // declaration of intent: "Residuo:"
  kLetteraIntenti = 520,    // "Lettera d'intenti:"
  kNoteCliente = 1600,      // "Note Cliente:"
  kGgScaduti = 1610,        // "Pagamenti Scaduti: da ... giorni"
  kNumScadenze = 1620,      // "Numero scadenze:"
  kScadutoLire = 1630,      // "Importo in Lire:"
  kScadutoEuro = 1640,      // "Importo in Euro:"
  kRischioNote = 1650,      // "Cliente a Rischio:" (page of the notes)
  kFidoNote = 1655,         // "Fido:" (page of the notes)
  kAnnoEvas = 2000,         // the evading document's year
  kNumRifEvas = 2010,       // the evading document's number
  kPreDocEvas = 2020,       // the evading document's prefix
  kNumDocEvas = 2030,       // the evading document's document number
  kDataDocEvas = 2040,      // the evading document's date
};

// The captions `label1`(n) that are not the caption of field n.
enum Didascalia : int {
  kMarcaContratto = 1402,   // "*": a line's contract differs from the header's
};

// The pairs of page 4: the box the user types in, the hidden box bound to
// its column. The load binds them and the events copy one into the other.
inline constexpr std::array<std::pair<int, int>, 17> kCampiLegati{{
    {kRagSocVis, kRagSoc},
    {kRagSoc2Vis, kRagSoc2},
    {kIndirizzoSpedVis, kIndirizzoSped},
    {kCAPSpedVis, kCAPSped},
    {kLocalitaSpedVis, kLocalitaSped},
    {kPrSpedVis, kPrSped},
    {kStatoSpedVis, kStatoSped},
    {kRagSocVettVis, kRagSocVett},
    {kIndirizzoVettVis, kIndirizzoVett},
    {kCAPVettVis, kCAPVett},
    {kLocalitaVettVis, kLocalitaVett},
    {kPrVettVis, kPrVett},
    {kTargaVettVis, kTargaVett},
    {kDescCauTrasportoVis, kDescCauTrasporto},
    {kDescAspettoVis, kDescAspetto},
    {kDescResaVis, kDescResa},
    {kDescTrasportoVis, kDescTrasporto},
}};

}  // namespace CampiTest
