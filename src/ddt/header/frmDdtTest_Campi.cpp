// The record bar of the header window over DdtTest: its set-up values, the
// declaration of every bound field in a fixed order, the visible boxes of
// page 4 and the hidden boxes that store them, the captions of the personal
// and free fields, and the binding to the list window.
//
// Runs once, inside the load, after the settings and before the toolbar.
// The defaults are fixed here: a new DDT takes the working date, the
// company parameters and the settings as they were at load.
#include <optional>
#include <string>
#include <utility>

#include "common/Comuni_Messaggi.h"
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
  // One column, or several joined in one text as the customer account's
  // |-|GruppoCli|MastroCli|ContoCli, where three columns share a single box.
  const char* colonna;
  // The index of the box, and also what ImpostaBarra tests to single out the free fields and
  // kPdcDicIntenti; a row is known by this number and not by its place in the table.
  int numero;
  bool etichetta;   // bound to lab(n) rather than txt(n)
  std::optional<MsgDdtTest> descrizione;  // none: not passed
  // 1 on Anno and NumRif, the two columns that together tell one DDT from another.
  int parteChiave;          // 0: not passed
  int pos5;                 // 0: not passed
  // Worked out once, when the table is built: a change of the working date or of a parameter after
  // that does not reach it.
  Variant predefinito;      // Missing: not passed
  // A number whose digit after the point goes with the decimal places of the mask beside it: 14.3
  // with three ^, 14.6 with six, 8.2 with two. A change to one needs the same change to the other.
  Variant dimensione;       // Missing: not passed
  // A Variant rather than a bool because the rows use three forms: Missing, True, and the integer
  // 1 that NumRif passes.
  Variant obbligatorio;     // Missing: not passed
  Variant maschera;         // Missing: not passed
};

using enum CampiTest::Campo;

}  // namespace

// Works from the general to the particular: table, notices and hooks, then the fields, then the
// key boxes and colours, and only then Collega, which ties the bar to the database and the list
// window. It reads msCodIvaDef, mbColliDec, mbDicIntentiTest, msListaOrdin and msKeySec, so these
// must hold their final values before the call; one set later changes nothing here.
void frmDdtTest::ImpostaBarra() {
  auto& g = G();
  barre::BarraRecord& b = ogComPag();
  // The bar is given a bare pointer: the context still belongs to the globals.
  b.Contesto(g.goContesto.get());
  // The same global name from which the list window's PrepSql builds its FROM, so the bar and the
  // list work on one table.
  b.NomeTabella(g.gsTabTest);
  b.OpzioneAvvioA(0);
  b.OpzioneAvvioE(18);
  b.MsgChiave(messaggi::Testo(MsgDdtTest::ChiaveDaAzzerare));
  // The DDT named as the lock notices name it: the one the bar looked for,
  // whatever the key boxes show meanwhile; the boxes' when it looked for
  // none.
  auto chiave = [this] {
    // Asked for when a notice is written, long after this method has returned; the lambda
    // therefore keeps only the window and none of the locals here.
    barre::BarraRecord& barra = ogComPag();
    std::string anno = barra.ValoreLetto("Anno"), numero = barra.ValoreLetto("NumRif");
    // One missing part discards both: a year the bar looked for is not paired with a number from
    // the boxes, which could name a DDT that nobody asked for.
    if (anno.empty() || numero.empty()) {
      anno = vb::Trim(txt(kAnno).Text());
      numero = vb::Trim(txt(kNumRif).Text());
    }
    return std::pair{anno, numero};
  };
  // Holds its own copy of chiave, since the bar keeps the callbacks built on it after the locals
  // are gone. The arguments go in the order the texts expect them: the document's name, the year,
  // the number.
  auto nominato = [chiave](MsgDdtTest testo) {
    const auto [anno, numero] = chiave();
    return messaggi::Testo(testo, {messaggi::Testo(MsgComuni::NomeDdt), anno, numero});
  };
  // A deletion names who made it, where it was recorded, against the
  // state the window read the DDT in.
  b.TestoCancellato([this, chiave](bool salvataggio) {
    // Year and number are worked out at the moment of the notice, as is StatoLetto(), so they
    // speak of the DDT then in the window and not of the one at set-up.
    const auto [anno, numero] = chiave();
    return TestoCancellato(anno, numero, StatoLetto(), salvataggio);
  });
  // The flag only picks between two texts; both take the same three arguments, so a new text for
  // either case must keep the same places.
  b.TestoMaiMemorizzato([nominato](bool salvataggio) {
    return nominato(salvataggio ? MsgDdtTest::DdtMaiMemorizzatoNonSalvato : MsgDdtTest::DdtMaiMemorizzato);
  });
  b.TestoNonRiletto([nominato](bool salvataggio) {
    return nominato(salvataggio ? MsgDdtTest::DdtNonRilettoNonSalvato : MsgDdtTest::DdtNonRiletto);
  });
  using Op = barre::OperazioneBarra;
  for (Op op : {Op::Cancella, Op::RecordMostrato, Op::VerificaScrittura, Op::Lista, Op::VerificaRecord, Op::Scrittura})
    b.AbilHook(op, true);
  // The codes go as one text with a comma after each, the last included: codes A and B give
  // "A,B,". A code added here needs its own trailing comma.
  b.ErroriRiprova(std::to_string(dati::ErrChiaveDuplicata) + "," + std::to_string(dati::ErrOdbc) + ",");
  for (Op op : {Op::Salva, Op::RecordSvuotato, Op::ModoCambiato, Op::Aggiornamento, Op::Duplica, Op::Ricerca})
    b.AbilHook(op, true);

  // Narrowed to 16 bits so that the Variant holds a VB Integer and not a Long; any four-digit year
  // fits.
  const Variant anno(static_cast<int16_t>(g.gtDataLavoro.Year()));
  const Variant data(g.gtDataLavoro.ToDateText());
  // A parameter with no text still gives a Variant holding "", which is passed on as a default;
  // Missing, used in the other rows, passes no default at all.
  auto par = [](const char* nome) { return Variant(vb::TestoOVuoto(servizi::ParamDitta(nome))); };
  // Follows the hour separator in the settings: with ":" the mask is "hh:mm".
  const std::string mascOra = "hh" + g.gsSepOra + "mm";
  // Shared by the amounts and the commission percentages, so a change here touches them all. Peso
  // takes the mask but has a size of its own, and PercRitAcc takes the mask with no size.
  const Variant impSize(-14.3), impMask("#,###.^^^");
  const Variant T(true);
  // The fields' descriptions, by their name in the window's table of texts.
  using M = MsgDdtTest;

  // Rows are filled by position, so a value left out shifts those after it. NumRif reads: bound to
  // txt, described, key part 1, no fifth option, no default, size 6, required 1, mask "0". Tipo
  // starts at "3", the same account type that AzzAltro puts in the list's criteria. Colli depends
  // on mbColliDec: size 8.2 with two decimals when set, otherwise 6 with none.
  const std::vector<Campo> campi = {
      {"Anno", kAnno, false, M::DescrAnno, 1, 0, anno, Variant(4), Missing, Missing},
      {"NumRif", kNumRif, false, M::DescrNumRif, 1, 0, Missing, Variant(6), Variant(static_cast<int16_t>(1)),
       Variant("0")},
      {"DataRif", kDataRif, false, M::DescrDataRif, 0, 0, data, Missing, T, Missing},
      {"NumMovim", kNumMovim, true, std::nullopt, 0, 2, Missing, Variant(-6), Missing, Variant("#,###")},
      {"AnnoMovim", kAnnoMovim, true, std::nullopt, 0, 2, Missing, Variant(-4), Missing, Variant("####")},
      {"NumMovimRientro", kNumMovimRientro, true, std::nullopt, 0, 2, Missing, Variant(-6), Missing, Variant("#,###")},
      {"AnnoMovimRientro", kAnnoMovimRientro, true, std::nullopt, 0, 2, Missing, Variant(-4), Missing, Variant("####")},
      {"FattDocumento", kFattDocumento, false, M::DescrFattDocumento, 0, 0, par("Fat.DocDdt"), Missing, T, Missing},
      {"PreDoc", kPreDoc, false, M::DescrPreDoc, 0, 0, par("Fat.PrefDdt"), Missing, Missing, Missing},
      {"NumDoc", kNumDoc, false, M::DescrNumDoc, 0, 0, Missing, Variant(6), Missing, Variant("#,###")},
      {"DataDoc", kDataDoc, false, M::DescrDataDoc, 0, 0, Missing, Missing, Missing, Missing},
      {"Stato", kStato, false, std::nullopt, 0, 0, Missing, Missing, Missing, Missing},
      {"|-|GruppoCli|MastroCli|ContoCli", kIntestatario, false, M::DescrIntestatario, 0, 0, Missing, Missing, T,
       Missing},
      {"Tipo", kTipo, false, M::DescrTipo, 0, 0, Variant("3"), Missing, Missing, Missing},
      {"RifCli", kRifCli, false, M::DescrRifCli, 0, 0, Missing, Missing, Missing, Missing},
      {"Iva", kIva, false, std::nullopt, 0, 0, Variant(msCodIvaDef), Missing, Missing, Missing},
      {"IvaSosp", kIvaSosp, false, std::nullopt, 0, 0, Missing, Missing, Missing, Missing},
      {"DaFatturare", kDaFatturare, false, M::DescrDaFatturare, 0, 0, Missing, Missing, Missing, Missing},
      {"Listino", kListino, false, std::nullopt, 0, 0, Missing, Missing, Missing, Missing},
      {"PrezziIvati", kPrezziIvati, false, std::nullopt, 0, 0, Variant("N"), Missing, Missing, Missing},
      {"Moneta", kMoneta, false, std::nullopt, 0, 0, Variant(g.gsMonetaDitta), Missing, T, Missing},
      {"Cambio", kCambio, false, std::nullopt, 0, 0, Missing, Variant(-14.6), T, Variant("#,###.^^^^^^")},
      {"Pagamento", kPagamento, false, M::DescrPagamento, 0, 0, Missing, Missing, Missing, Missing},
      {"RagRB", kRagRB, false, M::DescrRagRB, 0, 0, Missing, Missing, Missing, Missing},
      {"RagOrd", kRagOrd, false, M::DescrRagOrd, 0, 0, Missing, Missing, Missing, Missing},
      {"Banca", kBanca, false, M::DescrBanca, 0, 0, Missing, Missing, Missing, Missing},
      {"Acconto", kAcconto, false, M::DescrAcconto, 0, 0, Missing, impSize, Missing, impMask},
      {"ScontoCli", kScontoCli, false, M::DescrScontoCli, 0, 0, Missing, Missing, Missing, Missing},
      {"ScontoPag", kScontoPag, false, M::DescrScontoPag, 0, 0, Missing, Missing, Missing, Missing},
      {"ScoPagSuDett", kScoPagSuDett, false, M::DescrScoPagSuDett, 0, 0, Missing, Missing, Missing, Missing},
      {"RagDDT", kRagDDT, false, M::DescrRagDDT, 0, 0, Missing, Missing, Missing, Missing},
      {"PrezzoDDT", kPrezzoDDT, false, M::DescrPrezzoDDT, 0, 0, Missing, Missing, Missing, Missing},
      {"MagazzProv", kMagazzProv, false, M::DescrMagazzProv, 0, 0, Missing, Missing, T, Missing},
      {"MagazzDest", kMagazzDest, false, M::DescrMagazzDest, 0, 0, Missing, Missing,
       Missing, Missing},
      {"TipoProvv", kTipoProvv, false, M::DescrTipoProvv, 0, 0, Missing, Missing, Missing, Missing},
      {"TipoProvv2", kTipoProvv2, false, M::DescrTipoProvv2, 0, 0, Missing, Missing, Missing,
       Missing},
      {"Agente1", kAgente1, false, M::DescrAgente1, 0, 0, Missing, Missing, Missing, Missing},
      {"PercProvv1", kPercProvv1, false, M::DescrPercProvv1, 0, 0, Missing, impSize, Missing, impMask},
      {"Agente2", kAgente2, false, M::DescrAgente2, 0, 0, Missing, Missing, Missing, Missing},
      {"PercProvv2", kPercProvv2, false, M::DescrPercProvv2, 0, 0, Missing, impSize, Missing, impMask},
      {"Lingua", kLingua, false, std::nullopt, 0, 0, Missing, Missing, Missing, Missing},
      {"NumNota1", kNumNota1, false, M::DescrNumNota1, 0, 0, Missing, Missing, Missing, Missing},
      {"NumNota2", kNumNota2, false, M::DescrNumNota2, 0, 0, Missing, Missing, Missing, Missing},
      {"NumNota3", kNumNota3, false, M::DescrNumNota3, 0, 0, Missing, Missing, Missing, Missing},
      {"IndSped", kIndSped, false, M::DescrIndSped, 0, 0, Missing, Missing, Missing, Missing},
      {"RagSoc", kRagSoc, false, M::DescrRagSoc, 0, 0, Missing, Missing, Missing, Missing},
      {"RagSoc2", kRagSoc2, false, M::DescrRagSoc2, 0, 0, Missing, Missing, Missing, Missing},
      {"IndirizzoSped", kIndirizzoSped, false, M::DescrIndirizzoSped, 0, 0, Missing, Missing, Missing, Missing},
      {"CAPSped", kCAPSped, false, M::DescrCAPSped, 0, 0, Missing, Missing, Missing, Missing},
      {"LocalitaSped", kLocalitaSped, false, M::DescrLocalitaSped, 0, 0, Missing, Missing, Missing, Missing},
      {"PrSped", kPrSped, false, M::DescrPrSped, 0, 0, Missing, Missing, Missing, Missing},
      {"StatoSped", kStatoSped, false, M::DescrStatoSped, 0, 0, Missing, Missing, Missing, Missing},
      {"AspettoBene", kAspettoBene, false, std::nullopt, 0, 0, par("Fat.AspettoBene"), Missing, Missing, Missing},
      {"DescAspetto", kDescAspetto, false, M::DescrDescAspetto, 0, 0, Missing, Missing, Missing, Missing},
      {"CauTrasporto", kCauTrasporto, false, M::DescrCauTrasporto, 0, 0, par("Fat.CauTrasporto"), Missing, Missing,
       Missing},
      {"DescCauTrasporto", kDescCauTrasporto, false, M::DescrDescCauTrasporto, 0, 0, Missing, Missing, Missing,
       Missing},
      {"Resa", kResa, false, std::nullopt, 0, 0, Missing, Missing, Missing, Missing},
      {"DescResa", kDescResa, false, M::DescrDescResa, 0, 0, Missing, Missing, Missing, Missing},
      {"Trasporto", kTrasporto, false, std::nullopt, 0, 0, par("Fat.Trasporto"), Missing, Missing, Missing},
      {"DescTrasporto", kDescTrasporto, false, M::DescrDescTrasporto, 0, 0, Missing, Missing, Missing, Missing},
      {"Vettore", kVettore, false, std::nullopt, 0, 0, Missing, Missing, Missing, Missing},
      {"RagSocVett", kRagSocVett, false, M::DescrRagSocVett, 0, 0, Missing, Missing, Missing, Missing},
      {"IndirizzoVett", kIndirizzoVett, false, M::DescrIndirizzoVett, 0, 0, Missing, Missing, Missing, Missing},
      {"CAPVett", kCAPVett, false, M::DescrCAPVett, 0, 0, Missing, Missing, Missing, Missing},
      {"LocalitaVett", kLocalitaVett, false, M::DescrLocalitaVett, 0, 0, Missing, Missing, Missing, Missing},
      {"PrVett", kPrVett, false, M::DescrPrVett, 0, 0, Missing, Missing, Missing, Missing},
      {"TargaVett", kTargaVett, false, M::DescrTargaVett, 0, 0, Missing, Missing, Missing, Missing},
      {"Nota", kNota, false, M::DescrNota, 0, 0, Missing, Missing, Missing, Missing},
      {"StampoNota", kStampoNota, false, std::nullopt, 0, 0, Variant("N"), Missing, Missing, Missing},
      {"EvasioneNota", kEvasioneNota, false, std::nullopt, 0, 0, Variant("N"), Missing, Missing, Missing},
      {"DataRitiroMerce", kDataRitiroMerce, false, std::nullopt, 0, 0, Missing, Missing, Missing, Missing},
      {"OraRitiroMerce", kOraRitiroMerce, false, std::nullopt, 0, 0, Missing, Missing, Missing, Variant(mascOra)},
      {"DataInizioTrasp", kDataInizioTrasp, false, M::DescrDataInizioTrasp, 0, 0, Missing, Missing, Missing, Missing},
      {"OraInizioTrasp", kOraInizioTrasp, false, M::DescrOraInizioTrasp, 0, 0, Missing, Missing, Missing,
       Variant(mascOra)},
      {"Colli", kColli, false, std::nullopt, 0, 0, Missing, mbColliDec ? Variant(8.2) : Variant(6), Missing,
       Variant(mbColliDec ? "#,###.^^" : "#,###")},
      {"Peso", kPeso, false, std::nullopt, 0, 0, Missing, Variant(14.3), Missing, impMask},
      {"Interno", kInterno, false, std::nullopt, 0, 0, Variant("N"), Missing, Missing, Missing},
      {"Provenienza", kProvenienza, false, std::nullopt, 0, 0, Missing, Missing, Missing, Missing},
      {"Trasferito", kTrasferito, false, std::nullopt, 0, 0, Missing, Missing, Missing, Missing},
      {"LiberoTest1", kLiberoTest1, false, std::nullopt, 0, 0, Missing, Missing, Missing, Missing},
      {"LiberoTest2", kLiberoTest2, false, std::nullopt, 0, 0, Missing, Missing, Missing, Missing},
      {"LiberoTest3", kLiberoTest3, false, std::nullopt, 0, 0, Missing, Missing, Missing, Missing},
      {"LiberoTest4", kLiberoTest4, false, std::nullopt, 0, 0, Missing, Missing, Missing, Missing},
      {"PercRitAcc", kPercRitAcc, false, M::DescrPercRitAcc, 0, 0, Missing, Missing, Missing, impMask},
      {"ImponRitAcc", kImponRitAcc, false, M::DescrImponRitAcc, 0, 0, Missing, impSize, Missing, impMask},
      {"TotMerce", kTotMerce, true, M::DescrTotMerce, 0, 0, Missing, impSize, Missing, impMask},
      {"TotSpese", kTotSpese, true, M::DescrTotSpese, 0, 0, Missing, impSize, Missing, impMask},
      {"TotIva", kTotIva, true, M::DescrTotIva, 0, 0, Missing, impSize, Missing, impMask},
      {"TotDocum", kTotDocum, true, M::DescrTotDocum, 0, 0, Missing, impSize, Missing, impMask},
      {"TotImpon", kTotImpon, true, M::DescrTotImpon, 0, 0, Missing, impSize, Missing, impMask},
      {"DescPers1", kDescPers1, false, std::nullopt, 0, 0, Missing, Missing, Missing, Missing},
      {"DescPers2", kDescPers2, false, std::nullopt, 0, 0, Missing, Missing, Missing, Missing},
      {"DescPers3", kDescPers3, false, std::nullopt, 0, 0, Missing, Missing, Missing, Missing},
      {"Contratto", kContratto, false, std::nullopt, 0, 0, Missing, Missing, Missing, Missing},
      {"CIG", kCIG, false, std::nullopt, 0, 0, Missing, Missing, Missing, Missing},
      {"CUP", kCUP, false, std::nullopt, 0, 0, Missing, Missing, Missing, Missing},
      {"OrdAnno", kOrdAnno, true, std::nullopt, 0, 0, Missing, Missing, Missing, Missing},
      {"OrdNumRif", kOrdNumRif, true, std::nullopt, 0, 0, Missing, Missing, Missing, Missing},
      {"AnnoMovProd", kAnnoMovProd, true, std::nullopt, 0, 2, Missing, Missing, Missing, Variant("####")},
      {"NumMovProd", kNumMovProd, true, std::nullopt, 0, 2, Missing, Missing, Missing, Variant("#,###")},
      {"AnnoMovDiBa", kAnnoMovDiBa, true, std::nullopt, 0, 2, Missing, Missing, Missing, Variant("####")},
      {"NumMovDiBa", kNumMovDiBa, true, std::nullopt, 0, 2, Missing, Missing, Missing, Variant("#,###")},
      {"PdcDicIntenti", kPdcDicIntenti, false, M::DescrPdcDicIntenti, 0, 0, Missing, Missing, Missing, Missing},
  };

  // The fields reach the bar in the order of the table, so moving a row changes the order of
  // declaration.
  for (const Campo& c : campi) {
    const int n = c.numero;
    if (n == kPdcDicIntenti && !mbDicIntentiTest) continue;  // the company's DdtTest has no such column
    // A range test: it holds as long as no other field has a number between kLiberoTest1 and
    // kLiberoTest4.
    if (n >= kLiberoTest1 && n <= kLiberoTest4) {
      // The free fields are captioned by the company; an empty caption
      // hides the field, which stays bound all the same.
      const int k = (n - kLiberoTest1) / 10 + 1;
      // The numbers go up by ten, so the third free field gives 20 / 10 + 1 = 3 and reads
      // Fat.DescLibTest3. The colon is added before the test below, which is why an empty caption
      // is compared with ":" and not with "".
      const std::string cap = vb::TestoOVuoto(servizi::ParamDitta("Fat.DescLibTest" + std::to_string(k))) + ":";
      label1(n).SetCaption(cap);
      if (cap == ":") {
        // Label and box are hidden together. Nothing here makes them visible in the opposite case:
        // they then keep the state they already had.
        label1(n).SetVisible(false);
        txt(n).SetVisible(false);
      }
    }
    // A reference to the control itself, not a copy. Label and box are chosen by the same number,
    // so a wrong etichetta in the table would bind the other control.
    ui::Controllo& ctl = c.etichetta ? lab(n) : txt(n);
    // Stays as built, with no description, for rows such as Stato that carry none.
    barre::DescrCampo descr;
    // The free fields have no text in the table: they are described by the label captioned just
    // above, so the company's wording is the one used.
    if (n >= kLiberoTest1 && n <= kLiberoTest4) descr = barre::DescrCampo(label1(n));
    else if (c.descrizione) descr = barre::DescrCampo(messaggi::Testo(*c.descrizione));
    // The zeros of parteChiave and pos5 become Missing here, so a real 0 cannot be passed through
    // the table. Anno sends 1 and Missing, NumMovim Missing and 2, Stato Missing for both. The
    // other four are already Variants and go through as they are.
    b.DefinisciCampo({.psColonna = c.colonna, .pCtl = ctl, .pDescrizione = descr,
                      .pvParteChiave = c.parteChiave ? Variant(c.parteChiave) : Missing,
                      .pvOpzione5 = c.pos5 ? Variant(c.pos5) : Missing, .pvPredefinito = c.predefinito,
                      .pvDimensione = c.dimensione, .pvObbligatorio = c.obbligatorio, .pvMaschera = c.maschera});
  }

  // Pointers to the globals, in the order of the fields: entry 0 belongs to DescPers1.
  const std::string* pers[] = {&g.gsDescPersTest1, &g.gsDescPersTest2, &g.gsDescPersTest3};
  for (int k = 1; k <= 3; ++k) {
    // Relies on the three numbers being ten apart: k = 3 gives kDescPers1 + 20.
    const int n = kDescPers1 + 10 * (k - 1);
    const bool c = !vb::Vuoto(*pers[k - 1]);
    // Unlike the free fields, the text is used as it stands, with no colon added; an empty one
    // leaves the old caption on a label that is hidden next.
    if (c) label1(n).SetCaption(*pers[k - 1]);
    // Set in both directions, so visibility depends on the text alone. The boxes were bound in the
    // loop above, and a hidden one is still a field of the record.
    label1(n).SetVisible(c);
    txt(n).SetVisible(c);
  }

  // Cleared first so that 0 means a box with no hidden partner; only the pairs of kCampiLegati are
  // then filled in.
  miCampoLegato.fill(0);
  // Indexed by the visible box and giving the hidden one that stores its value. Each visible
  // number must lie within the array, as the index is not checked.
  for (const auto& [vis, nasc] : CampiTest::kCampiLegati) miCampoLegato[vis] = static_cast<int16_t>(nasc);

  b.CtrlChiave(txt(10));
  // Only the starting choice: AbilDisabVariaz sets it again by the DDT's state, to kDataRif or to
  // kPagamento.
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
  // The order and the key are given to the list before Collega passes that window to the bar, so
  // the list already has them when it is tied.
  lista.osListaOrdin = msListaOrdin;
  lista.osKeySec = msKeySec;
  // Comes after every DefinisciCampo and needs goDbAzienda to be set, as the pointer is
  // dereferenced here.
  b.Collega(*this, *g.goDbAzienda, g.gsConnAzienda, &lista);
  // A plain pointer to a window this one does not own.
  mgLista = &lista;
  // The key starts on the working year, its default: a number typed and
  // left then finds its DDT without the year typed first.
  if (vb::Trim(txt(20).Text()).empty()) txt(20).SetText(std::to_string(g.gtDataLavoro.Year()));
  // Called whether the year was written just now or already stood in the box, and after the write,
  // so that it finds the box filled.
  AnnoMesso();
}
