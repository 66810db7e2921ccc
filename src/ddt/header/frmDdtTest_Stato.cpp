// The window kept in step with the bar: after a change of mode (which
// commands and fields are available), after a record is shown (the joined
// read, the lines, the enabling by state, the focus, the snapshot) and
// after the record area is cleared (every decoded value of the previous
// DDT removed, an empty line grid).
#include <optional>
#include <string>

#include "common/Globali.h"
#include "common/frmMsgCom.h"
#include "ddt/header/frmDdtTest.h"
#include "platform/dati/GestDatabase.h"
#include "platform/funzioni/Confronti.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/funzioni/FunzioniComuniUi.h"
#include "platform/linguaggio/Chiusura.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Testo.h"
#include "platform/ui/Griglia.h"

namespace {

using vb::FC;

using vb::Uguale;

}  // namespace

void frmDdtTest::DopoCambioModo(int16_t piModo) {
  const int m = piModo;
  // The year typed belongs to the new DDT it began, and goes with it.
  if (m != 2) mbAnnoDigitato = false;
  const std::string stato = txt(kStato).Text();
  const bool statoVuoto = vb::Vuoto(stato);
  ui::Controllo& tb = C("tolComPag");
  auto abil = [&](const char* key, bool v) {
    if (tb.HaElem(key)) tb.Elem(key).Enabled = v;
  };
  if (m == 1 || m == 2 || m == 7) {
    abil("Dettaglio", true);
    if (m == 2) {
      for (const char* k : {"Spese", "Ripristino", "Stampa", "CalcVuoti"}) abil(k, false);
    } else {
      abil("Spese", true);
      abil("Ripristino", Uguale(stato, "S"));
      abil("Stampa", true);
      abil("CalcVuoti", statoVuoto);
    }
  } else {
    for (const char* k : {"Ripristino", "Stampa", "Dettaglio", "Spese", "CalcVuoti"}) abil(k, false);
  }
  // Currency and VAT-inclusive prices are chosen before a stored DDT exists.
  const bool prima = m == 0 || m == 2;
  txt(kMoneta).SetEnabled(prima);
  if (ui::Controllo* c = Trova("ComHlp", kMoneta)) c->SetEnabled(prima);
  if (ui::Controllo* c = Trova("che", kPrezziIvati)) c->SetEnabled(prima);
  if (Uguale(stato, "E")) {
    abil("Salva", false);
    abil("Cancella", false);
  }
  tb.ElementoCambiato();
  if (ui::Controllo* g = Trova("dbgDett")) g->SetEnabled(ogComPag().oiFlagOpe() == 1);

  const size_t n = miOrdInsCampi.size();
  if (m != 2) {
    if (mbOrdIns && n >= 2) {
      for (int16_t pos : miOrdInsPrec) {
        if (pos < 0 || static_cast<size_t>(pos) >= n || static_cast<size_t>(pos) >= miOrdInsTab.size()) continue;
        txt(miOrdInsCampi[static_cast<size_t>(pos)]).SetTabIndex(miOrdInsTab[static_cast<size_t>(pos)]);
      }
    }
    return;
  }
  if (miPagIns >= 0) {
    ui::Controllo& tab = C("TasPagine");
    if (miPagIns >= 1 && miPagIns <= tab.NumElementi()) tab.SetSelectedTab(miPagIns);
  }
  if (!mbOrdIns || n == 0) {
    if (ui::Controllo* primo = ogComPag().CtrlPrimoDato()) vb::FunzioniComuniUi::ImpostaFuoco(*primo);
    return;
  }
  if (n >= 2) {
    for (size_t i = 0; i < n; ++i) txt(miOrdInsCampi[i]).SetTabIndex(static_cast<int>(i));
    mbComandoInCorso = false;
  }
  ui::DoEvents();
  vb::FunzioniComuniUi::ImpostaFuoco(txt(miOrdInsCampi[0]));
}

void frmDdtTest::DopoMostra() {
  auto& barra = ogComPag();
  const int modo = barra.oiFlagOpe();
  // A step that fails is shown, and the others still run: above all the
  // snapshot, without which the next save would compare with the values of
  // the DDT shown before.
  std::optional<vb::Errore> errore;
  auto passo = [&](auto&& f) {
    try {
      f();
    } catch (const vb::Errore& e) {
      if (!errore) errore = e;
    }
  };

  int campoAttivo = 0;
  if (ui::Controllo* a = ui::Screen().ActiveControl(); a && Uguale(a->Name(), "txt")) campoAttivo = a->Index();

  if (modo == 1) {
    passo([&] { MostraTutto(); });
  } else if (modo == 2) {
    passo([&] { MostraScad(true); });
    passo([&] {
      bool modif = true, aiuto = false;
      MostraIva(modif, aiuto);
    });
  }
  passo([&] { AggNonText(); });
  passo([&] { SetLabBackColor(); });
  if (modo == 1) {
    passo([&] { MostraDett(); });
  } else if (ui::Controllo* c = Trova("lab", kTotaleMonRif)) {
    c->SetVisible(false);
  }
  if (ui::Controllo* c = Trova("lab", kCambio)) c->SetVisible(modo == 2);

  const std::string stato = txt(kStato).Text();
  passo([&] {
    bool vuoto = vb::Vuoto(stato), nonStampato = !Uguale(stato, "S");
    AbilDisabVariaz(vuoto, nonStampato);
  });

  passo([&] {
    ui::Controllo* a = ui::Screen().ActiveControl();
    const std::string attivo = a ? a->Name() : std::string();
    if (Uguale(stato, "E")) {
      vb::FunzioniComuniUi::ImpostaFuoco(C("TasPagine"));
      return;
    }
    const bool sposta = Uguale(attivo, "picdett") || Uguale(attivo, "taspagine") ||
                        (!Uguale(attivo, "txt") && Uguale(stato, "S") && campoAttivo > 0);
    if (!sposta) return;
    ui::Controllo* dove = nullptr;
    if (Uguale(attivo, "picdett") && vb::Vuoto(stato)) {
      dove = &txt(kDataRif);
    } else {
      switch (C("TasPagine").SelectedTab()) {
        case 1: dove = txt(kListino).Enabled() ? &txt(kListino) : &txt(kPagamento); break;
        case 2: dove = &txt(kMoneta); break;
        case 3: dove = &txt(kStampoNota); break;
        case 4: dove = &txt(kIndSped); break;
        case 5: dove = &txt(kLiberoTest1); break;
        default: break;
      }
    }
    if (dove) vb::FunzioniComuniUi::ImpostaFuoco(*dove);
  });

  SalDatiBase();
  if (modo == 1) AnnoMesso();
  // This window's own print, shown printed now: a later change is
  // somebody else's.
  if (modo == 1 && msStampaPropria == DdtMostrato() && Uguale(stato, "S")) msStampaPropria.clear();
  passo([&] {
    ui::Controllo& tb = C("tolComPag");
    if (tb.HaElem("RipEvasione")) {
      tb.Elem("RipEvasione").Visible = false;
      tb.ElementoCambiato();
    }
  });
  if (modo == 1) passo([&] {
      if (C("TasPagine").SelectedTab() == 6) MostraProvenienza();
    });
  if (errore) frmMsgCom::MsgErrfrm(*errore);
}

void frmDdtTest::DopoSvuota(bool pbPredefiniti) {
  auto& barra = ogComPag();
  const int modo = barra.oiFlagOpe();
  if (!Uguale(barra.LeggiVarBarra("InMuovi").ToString(), "S")) {
    if (modo == 0) txt(kNumRif).SetText("");
    txt(kAnno).SetText(std::to_string(G().gtDataLavoro.Year()));
  }
  {
    bool vuoto = true, nonStampato = true;
    AbilDisabVariaz(vuoto, nonStampato);
  }
  auto svuota = [&](std::initializer_list<int> etichette) {
    for (int n : etichette)
      if (ui::Controllo* c = Trova("lab", n)) c->SetCaption("");
  };
  if (modo != 3) {
    bool si = true;
    AbilAspetto(si);
    AbilCauTras(true);
    AbilDestin(true);
    AbilResi(true);
    AbilTrasporto(true);
    AbilVettore(si);

    svuota({kFattDocumento, kIntestatario, kRagSoc2Cli, kIndirizzoCli, kLocalitaCli, kPIvaCodFisc, kTelefono});
    if (ui::Controllo* c = Trova("lab", kScaduti)) c->SetVisible(false);
    svuota({kStato});
    if (ui::Controllo* c = Trova("labNoteCliente")) c->SetVisible(false);
    SetLabBackColor();

    svuota({kTotaleMonRif, kListino, kPagamento, kBanca, kIva, kMagazzProv, kMagazzDest, kMoneta, kCambio, kAgente1,
            kProvvAgente1, kAgente2, kProvvAgente2, kLetteraIntenti});
    for (int n : {kRagSocVis, kRagSoc2Vis, kIndirizzoSpedVis, kCAPSpedVis, kLocalitaSpedVis, kPrSpedVis, kStatoSpedVis,
                  kRagSocVettVis, kIndirizzoVettVis, kCAPVettVis, kLocalitaVettVis, kPrVettVis, kTargaVettVis,
                  kDescCauTrasportoVis, kDescAspettoVis, kDescResaVis, kDescTrasportoVis})
      if (ui::Controllo* c = Trova("txt", n)) c->SetText("");

    svuota({kGgScaduti, kNumScadenze, kScadutoLire, kScadutoEuro, kRischioNote, kRischio, kContratto});
    if (ui::Controllo* c = Trova("label1", kMarcaContratto)) c->SetVisible(false);
    svuota({kPdcDicIntenti});
    if (ui::Controllo* c = Trova("label1", kPdcDicIntenti)) c->SetBackColor(mlColSfondoLabel1);
    svuota({kDicFatture, kDicDdt, kDicOrdini, kDicImporto, kDicResiduo});
    // What else the read fills: the customer's credit limit (and its mark,
    // shown for a customer at risk) and the language.
    svuota({kFido, kFidoNote, kLingua});
    if (ui::Controllo* c = Trova("lab", kFido)) c->SetVisible(false);
    if (ui::Controllo* c = Trova("label1", kFido)) c->SetVisible(false);

    if (ui::Controllo* c = Trova("che", 430)) c->SetValue(0);
    if (ui::Controllo* c = Trova("che", 460)) c->SetValue(0);
    if (ui::Controllo* c = Trova("che", kRagRB)) c->SetValue(2);

    msRegimeMargine.clear();
    AggNonText();

    msMagCausale.clear();
    msDdtInterno.clear();
    msTipoMov.clear();
    msQualeImporto.assign(1, 'L');
    msTabSconti.clear();
    msSegnoDoc.clear();
    msSpesaCli.clear();
    msMonetaListino.clear();
    msListinoDoc.clear();
    msListinoCli.clear();
    msPrezzoDdtDoc.clear();
    msPrezzoDdtCli.clear();
    msProvv1Cli.clear();
    msProvv2Cli.clear();
    msClasseAttrCli.clear();
    mlGgScadCli = 0;

    if (ui::Controllo* c = Trova("lab", kChiuso)) c->SetVisible(false);
    for (int n : {kIntestatario, kRagSoc2Cli})
      if (ui::Controllo* c = Trova("lab", n)) c->SetForeColor(0x00FF0000);

    miProvCaricata = 0;
    if (ui::Controllo* c = Trova("dbgProvenienza")) c->SetVisible(false);
    if (ui::Controllo* c = Trova("labProv")) c->SetVisible(true);

    msPagamentoDoc.clear();
    msPagamentoCli.clear();
    msPagamento2Cli.clear();
  }
  SalDatiBase();
  if (pbPredefiniti) DecodDefault();
  // A new DDT begun over one of another year (its key kept for the search)
  // is dated the working date by default: its year is that date's. A year
  // the user typed stays, and a date of another one is refused at the save.
  if (pbPredefiniti && !mbAnnoDigitato) AnnoDallaData();
  AnnoMesso();

  // An empty grid of lines: a query no row can answer.
  if (!msKeyRsDett.empty()) vb::ChiudiComunque([&] { mgRsDett.ChiudiRecordset(msKeyRsDett); });
  const std::string righe = G().gsTabDett;
  std::string sql = "Select ";
  sql.append(righe).append(".Articolo from ").append(righe).append(" where ").append(righe).append(".Anno = -1234");
  msKeyRsDett = mgRsDett.ApriRecordset(*G().goDbAzienda, G().gsConnAzienda, "", sql);
  if (auto* d = dynamic_cast<ui::DatiControllo*>(Trova("DatDett"))) d->SetRecordset(&mgRsDett.RecordsetDao(msKeyRsDett));
}
