// The after-hooks of the line page. They never stop an operation: they
// keep the window in step with what the page has just done (defaults of a
// new line, the line shown, the buttons of the page state, the totals,
// the numbers after a delete, the deferred level or lot rows).
#include <algorithm>
#include <string>

#include "common/AziendaUtil.h"
#include "common/Globali.h"
#include "ddt/lines/frmDDTDett.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Testo.h"
#include "platform/ui/Form.h"
#include "platform/ui/Griglia.h"
#include "services/Impostazioni.h"

namespace {

using vb::FC;

bool Tipo(const std::string& psTipo, const char* psCodice) { return vb::UgualeTesto(vb::Trim(psTipo), psCodice); }

// Runs a step whose failure must not stop the ones after it.
template <class F>
void Ignora(F&& f) {
  try {
    f();
  } catch (...) {
    // See above: the steps after it still run.
  }
}

}  // namespace

barre::Risposta frmDDTDett::PersLPaDop(barre::OperazioneRighe piOper, vb::Variant& pvRit, std::vector<vb::Variant>& pvArray) {
  using Op = barre::OperazioneRighe;
  switch (piOper) {
    case Op::Annulla:
      DopoAnnulla(pvRit);
      return barre::Risposta::Prosegui();
    case Op::StatoCambiato:
      DopoCambioStato(pvRit, pvArray);
      return barre::Risposta::Prosegui();
    case Op::Nuovo:
      DopoNuovo(pvRit);
      return barre::Risposta::Prosegui();
    case Op::Salva:
      DopoSalva(pvRit);
      return barre::Risposta::Prosegui();
    case Op::ScritturaRiga:
      DopoScrivi(pvRit);
      return barre::Risposta::Prosegui();
    case Op::RigaMostrata:
      DopoMostra(pvRit);
      return barre::Risposta::Prosegui();
    case Op::Cancella:
      DopoCancSel(pvRit);
      return barre::Risposta::Prosegui();
    default:
      return barre::Risposta::Prosegui();
  }
}

// ------------------------------------------------------------ Annulla

void frmDDTDett::DopoAnnulla(vb::Variant& pvRit) {
  (void)pvRit;
  txt(kRigDet).SetBackColor(G().glColoreSfondo);
}

// ------------------------------------------------------------ StatoCambiato

void frmDDTDett::DopoCambioStato(vb::Variant& pvRit, std::vector<vb::Variant>& pvArray) {
  (void)pvRit;
  if (pvArray.empty()) vb::Solleva(vb::ErrIndice);
  const int stato = static_cast<int>(pvArray[0].ToInt());
  auto& p = ogLinPag();

  if (stato != 2) {
    // A new line left without being stored: the lines after it take their
    // numbers back.
    ChiudiRigaAperta();
    miRigaIns = 0;
    mbInsInMezzo = false;
    p.ImpInsPosizione(0);
    p.ImpPosInserimento(-1);
    p.ImpRigaInserimento(-1);
    // The form's own tab order again.
    OrdInsRipristina();
  } else {
    // The personal entry order at the head of the tab order, the focus on
    // its first field (the page's start field without one).
    OrdInsNuovaRiga();
  }

  // The buttons of the state; errors past the focus are ignored.
  Ignora([&] {
    ui::Controllo& tol = tolLinPag();
    auto abil = [&](const char* k, bool v) {
      if (tol.HaElem(k)) tol.Elem(k).Enabled = v;
    };
    if (stato == 1) {
      abil("Copia", true);
      abil("Taglia", true);
      abil("Inserisci", true);
      abil("Incolla", miCopiaTaglia != 0);
    } else {
      abil("Inserisci", stato == 2);
      for (const char* k : {"Copia", "Taglia", "Incolla", "Tracc"}) abil(k, false);
    }
    const int ora = p.Stato();
    if (ora == 2 || (ora == 1 && (!osLivGruppo1.empty() || !osLivGruppo2.empty()))) {
      AbilLivelliCrea();
      abil("Livelli", true);
    } else {
      abil("LivelliCrea", false);
      abil("Livelli", false);
    }
    tol.ElementoCambiato();
  });
  // The kind is the line's that was on the panel: the line the page goes to
  // shows after this, and sets it again.
  if (stato == 1) Ignora([&] { AbilTracc(); });
}

void frmDDTDett::AbilTracc() {
  ui::Controllo& tol = tolLinPag();
  if (!tol.HaElem("Tracc")) return;
  ui::Elemento& e = tol.Elem("Tracc");
  const bool abil = HaPagina() && ogLinPag().Stato() == 1 && Tipo(txt(kTipoRiga).Text(), "A") && e.Visible;
  if (e.Enabled == abil) return;
  e.Enabled = abil;
  tol.ElementoCambiato();
}

// ------------------------------------------------------------ Nuovo

void frmDDTDett::DopoNuovo(vb::Variant& pvRit) {
  (void)pvRit;
  auto& p = ogLinPag();
  if (FC().Vuoto(vb::Variant(osStato))) {
    txt(kTipoRiga).SetText("A");
  } else {
    // On a printed or evaded DDT only descriptive lines may be added.
    txt(kTipoRiga).SetText("D");
    txt(kScontoCli).SetText("");
    txt(kContoRicavo).SetText("");
    txt(kNotaSopraStamp).SetText("S");
    if (p.HaCampo("CentroDiCosto")) p.Campi("CentroDiCosto").oiObblig = 0;
  }
  if (Esiste("lab", kBeneUsato)) lab(kBeneUsato).SetCaption("");
  mvDesLunga = std::string();
  if (osDoveStampoDesLung == "3" || osDoveStampoDesLung == "4") txt(kDoveStampoDesLung).SetText("0");
  msCdcObblig.clear();
  AggNonText();
  VisualDettDescr(true);
  AbilDescArt(true);
  miArtMostrato = -1;
  for (int n : {kArticolo, kDescrMostrata, kDescrizione})
    if (Esiste("label1", n)) label1(n).SetVisible(false);
  AbilDisabArtRiepil(true);
  // A new line is typed from the start of its page, also after a line taken
  // from another document (whose entry began at the quantity): the focus
  // the page gives it next stays on the article, which a hop to the
  // quantity would leave, making the untouched line a manual one.
  p.CtrlSecondoCampo(Tipo(txt(kTipoRiga).Text(), "D") ? txt(kRigaDescrittiva) : txt(kArticolo));
  msPercProvvArt1.clear();
  msPercProvvArt2.clear();
  msCauzioneArt.clear();
  mbCodBarSalvato = false;
}

// ------------------------------------------------------------ Salva

void frmDDTDett::DopoSalva(vb::Variant& pvRit) {
  if (!pvRit.IsString() || !pvRit.ToString().empty()) return;
  // Stored: the room it made is the line's.
  miRigaAperta = 0;
  // What the line's editors wrote is the line's now; not by the save of
  // their own totals, which the user has still to answer for.
  if (moRigaPrima && !mbAggLivelli && moRigaPrima->rigLiv == lab(kRigLiv).Caption()) moRigaPrima.reset();
  const auto& fc = FC();
  if (!txt(kGruppoLiv1).Text().empty() && !txt(kGruppoLiv2).Text().empty() && !mbAggLivelli) SalDatiLiv();
  if (miStatoRaee >= 2) mlRigLivRaee = fc.ValLong(vb::Variant(lab(kRigLiv).Caption()), true, true);
  if (mbRinumera) {
    mbRinumera = false;
    int32_t riga = -1;
    Ignora([&] { AggVisRighe(riga); });
    Ignora([&] { RenumRighe(ogLinPag().OggDati(), ogLinPag().ChiaveDati(), masNomeCampo[kRigDet], 1); });
    miNoEventiGriglia = 0;
    riga = -1;
    Ignora([&] { AggVisRighe(riga); });
  }
}

// ------------------------------------------------------------ ScritturaRiga

void frmDDTDett::DopoScrivi(vb::Variant& pvRit) {
  (void)pvRit;
  const Globali& g = G();
  const auto& fc = FC();
  auto& p = ogLinPag();
  // The row as written: the old amount goes in every case (a line that
  // stops counting takes it off), the new one only when the row counts.
  double val = 0, qta = 0;
  if (RigaContata(CampoRigaPag("TipoRiga"), CampoRigaPag("Omaggio"))) {
    val = fc.ValDouble(CampoRigaPag("ValTotale"), true);
    qta = fc.ValDouble(CampoRigaPag("Qta"), true);
  }
  const double prec = mdValTotalePrec, qtaPrec = mdQtaPrec;
  mdValTotalePrec = 0;
  mdQtaPrec = 0;
  AggTotaliDiff(val - prec, qta - qtaPrec);

  const bool nuova = p.Stato() == 2;
  if (nuova) mbUltimaInMezzo = mbInsInMezzo;
  if (!((!mbAggLivelli && txt(kGruppoLiv1).Text().empty() && C("picLivelli").Visible()) || nuova)) return;
  const std::string liv2 = txt(kGruppoLiv2).Text();
  const bool livelli = vb::UgualeTesto(g.gsGesTaglie, "S") && (!osLivGruppo1.empty() || !osLivGruppo2.empty()) &&
                       (oiLivelliCrea != 0 || (txt(kGruppoLiv1).Text().empty() && (liv2.empty() || liv2 == "~ç~")));
  if (livelli) {
    if (p.PosInserimento() > 0) {
      mlInsPosizSalv = static_cast<int32_t>(p.PosInserimento());
      miInsRigaSalv = static_cast<int16_t>(p.RigaInserimento());
      p.ImpPosInserimento(-1);
      p.ImpInsPosizione(0);
      p.ImpRigaInserimento(-1);
    }
    if (!nuova) oiLivelliCrea = -2;
    ArmaTimer(1);
  } else if (vb::UgualeTesto(msGestRintraccia, "O")) {
    ArmaTimer(8);
  }
}

// ------------------------------------------------------------ RigaMostrata

void frmDDTDett::DopoMostra(vb::Variant& pvRit) {
  (void)pvRit;
  auto& p = ogLinPag();
  // A line just put on screen has its article not yet shown, and a save
  // after a barcode may run again for it. The display of a stored article
  // line below shows its article: leaving that code unchanged then keeps
  // the stored price, unit, VAT and discounts instead of taking the
  // article's defaults again.
  miArtMostrato = -1;
  mbCodBarSalvato = false;
  osLivGruppo1.clear();
  osLivGruppo2.clear();
  NascondiPicLiv();
  AggNonText();
  msArtRaeeRiga.clear();
  const std::string tipo = txt(kTipoRiga).Text();
  auto obbligCdc = [&](int v) {
    if (p.HaCampo("CentroDiCosto")) p.Campi("CentroDiCosto").oiObblig = v;
  };
  if (Tipo(tipo, "A") || Tipo(tipo, "M")) {
    if (p.Stato() != 2) {
      MostraIva(false);
      MostraArticolo(false, false, false, true);
      MostraUM(false);
      MostraCRicavi(false, false, "");
      MostraCentroDiCosto(false);
      MostraBeneUsato();
      MostraScontoTot(false, false);
      MostraTipoDocProv(false);
      msArtRaeeRiga = msArtRaee;
      AziendaUtil::DecodCodice("Contratti", txt(kContratto), Esiste("lab", kContratto) ? &lab(kContratto) : nullptr,
                               {.griglia = &dbgRiga()});
    }
    if (!lab(kFattDocumentoProv).Caption().empty()) {
      AbilDisabArtRiepil(false);
      p.CtrlSecondoCampo(txt(kQta));
    } else {
      AbilDisabArtRiepil(true);
      p.CtrlSecondoCampo(txt(kArticolo));
    }
  } else if (!Tipo(tipo, "D")) {
    p.CtrlSecondoCampo(cob(kComando));
    obbligCdc(0);
  } else {
    p.CtrlSecondoCampo(txt(kRigaDescrittiva));
    ui::Controllo& tol = tolLinPag();
    for (const char* k : {"LivelliCrea", "Livelli"})
      if (tol.HaElem(k)) tol.Elem(k).Enabled = false;
    tol.ElementoCambiato();
    obbligCdc(0);
  }
  DisabSeLivelli(false, true);
  // A stored line shown after a new one: the state changed before its kind
  // was on the panel.
  Ignora([&] { AbilTracc(); });
  auto pagina = [](const std::string& t) { return Tipo(t, "D") || Tipo(t, "C"); };
  VisualDettDescr(!vb::UgualeTesto(tipo, msTipoRigaPrec) && (pagina(tipo) || pagina(msTipoRigaPrec)));
  msTipoRigaPrec = tipo;
}

// ------------------------------------------------------------ Cancella

void frmDDTDett::DopoCancSel(vb::Variant& pvRit) {
  const int16_t andate = miRigheInCanc;
  miRigheInCanc = 0;
  if (!pvRit.IsString() || !pvRit.ToString().empty()) {
    // Stopped part-way through several lines: those gone leave gaps the
    // next insertion before a line would fall into.
    if (andate > 0) {
      miRigaCanc = 0;
      RenumRighe(ogLinPag().OggDati(), ogLinPag().ChiaveDati(), masNomeCampo[kRigDet], 1);
    }
    return;
  }
  if (miRigaCanc > 0) {
    int32_t banda = 10000;
    SpostaRighe(masNomeCampo[kRigDet], G().gsTabDettApp, miRigaCanc, -1, banda);
    miRigaCanc = 0;
  } else {
    RenumRighe(ogLinPag().OggDati(), ogLinPag().ChiaveDati(), masNomeCampo[kRigDet], 1);
  }
}
