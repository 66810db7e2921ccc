// The exit hub of the line fields: what leaving each field checks, the
// message it leaves in the status bar and the recalculation it starts. The
// same handler runs when the user leaves a field and when a procedure that
// filled a field by program asks for its consequences.
#include <cmath>
#include <exception>
#include <string>

#include "common/AziendaUtil.h"
#include "common/FunVarie.h"
#include "common/Globali.h"
#include "common/frmMsgCom.h"
#include "common/mainDdt.h"
#include "ddt/lines/frmDDTDett.h"
#include "ddt/lines/frmDDTDett_Messaggi.h"
#include "ddt/lines/frmDDTDett_Util.h"
#include "lots/UtilLotto.h"
#include "platform/funzioni/FunzioniComuniUi.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Testo.h"
#include "platform/ui/Griglia.h"
#include "services/Impostazioni.h"
#include "services/UtilDocFattGest.h"

using namespace DettUtil;

namespace {

// The line's field numbers by name, for the helpers outside the window.
using enum CampiDett::Campo;

bool Numerico(int n) {
  return n == kQta || n == kValUnitario || n == kValTotale || n == kPercProvv1 || n == kPercProvv2;
}
bool Dimensione(int n) {
  return n == kLunghezza || n == kLarghezza || n == kAltezza || n == kLunghezzaAltro || n == kLarghezzaAltro ||
         n == kAltezzaAltro;
}
int Gemello(int n) {
  constexpr int kPasso = kLunghezzaAltro - kLunghezza;
  return n < kLunghezzaAltro ? n + kPasso : n - kPasso;
}

}  // namespace

// ---- small helpers of the hub

void frmDDTDett::TracciaCampi(const std::string& psVoce) {
  if (mpTracciaCampi) mpTracciaCampi->push_back(psVoce);
}

bool frmDDTDett::ArticoloValido() const { return txt(kArticolo).BackColor() != G().glColoreErrore; }

std::string frmDDTDett::TestoPannello() const {
  if (!Esiste("staMessaggi")) return {};
  ui::Controllo& s = C("staMessaggi");
  return s.HaElem("Messaggio") ? s.Elem("Messaggio").Caption : std::string();
}

std::string frmDDTDett::TestoCampoNum(int piIndice, double pdValore) const {
  if (!std::isfinite(pdValore)) vb::Solleva(vb::ErrOverflow);
  std::string maschera;
  const std::string& col = NomeCampo(piIndice);
  if (mpLinPag && !col.empty() && mpLinPag->HaCampo(col)) maschera = mpLinPag->Campi(col).osMaschera;
  if (maschera.empty()) return FC().MascheraNum(vb::Variant(pdValore), 0, {.schemaIntero = "#,##0"});
  return FC().Formatta(vb::Variant(pdValore), maschera);
}

// ---- the hub

void frmDDTDett::txt_LostFocus(int Index) {
  if (mbInChiusura) return;
  if (!ValidoIndice(Index) || !Esiste("txt", Index)) return;
  try {
    UscitaCampo(Index);
  } catch (...) {
    // A decoder, a search or an overflow that fails is told to the user and
    // leaves the field to be looked at again: the event itself never fails.
    MostraErrore(std::current_exception());
    SenzaErrori([&] {
      if (!mbInChiusura && Esiste("txt", Index)) txt(Index).SetBackColor(G().glColoreErrore);
    });
  }
}

void frmDDTDett::IngressoDaMostrato() {
  ui::Controllo* a = ActiveControl();
  if (a && Uguale(a->Name(), "txt") && ValidoIndice(a->Index()))
    masValIngresso[static_cast<size_t>(a->Index())] = a->Text();
}

void frmDDTDett::CampoDaCodice(int piIndice, const std::string& psTesto) {
  if (!ValidoIndice(piIndice) || !Esiste("txt", piIndice)) return;
  ui::Controllo& t = txt(piIndice);
  masValIngresso[static_cast<size_t>(piIndice)] =
      t.BackColor() == G().glColoreErrore ? std::string(kInErrore) : t.Text();
  t.SetText(psTesto);
  txt_LostFocus(piIndice);
}

void frmDDTDett::UscitaCampo(int Index) {
  const Globali& g = G();
  ui::Controllo& t = txt(Index);
  AziendaUtil::ColoraLostFocus(t, 0);
  MsgPannello("");
  const std::string ingresso = masValIngresso[static_cast<size_t>(Index)];
  const std::string& col = NomeCampo(Index);
  const bool legato = HaPagina() && !col.empty() && ogLinPag().HaCampo(col);
  auto inErrore = [&](const ui::Controllo& c) { return c.BackColor() == g.glColoreErrore; };
  // The check and format of the page, or of the utility object for a
  // dimension shown on the other page while quantities come from them.
  auto controllaNumero = [&] {
    if (Dimensione(Index) && (Index >= kLunghezzaAltro ? mbQtaDaDimen : !legato)) {
      const std::string& colGemello = NomeCampo(Gemello(Index));
      std::string maschera = "#,###.####";
      if (HaPagina() && !colGemello.empty() && ogLinPag().HaCampo(colGemello))
        maschera = ogLinPag().Campi(colGemello).osMaschera;
      vb::FunzioniComuniUi::EsceCampo(t, 5, maschera);
    } else if (legato) {
      ogLinPag().CampoLostFocus(col, col);
    }
  };

  // Unchanged, with the article not in error: only the format. The article
  // and the packages always run their step.
  if (t.Text() == ingresso && ArticoloValido() && Index != kArticolo && Index != kColli) {
    if (Numerico(Index) || Dimensione(Index)) controllaNumero();
    else if (Index == kContoRicavo) t.SetText(FC().Formatta(vb::Variant(t.Text()), "Conto"));
    return;
  }
  const bool cambiato = !Uguale(t.Text(), ingresso);

  switch (Index) {
    case kArticolo:
      UscitaArticolo(cambiato);
      break;
    case kGruppoLiv1:
    case kGruppoLiv2: {
      if (cambiato) {
        TracciaCampi("MostraDispGiac");
        MostraDispGiac();
        TracciaCampi("CercaListino");
        CercaListino();
        TracciaCampi("ElaboraSconti(1,1,1,0)");
        ElaboraSconti(true, true, true, false);
        TracciaCampi("LivQtaDef");
        LivQtaDef();
        TracciaCampi("CalcPrezzo(1)");
        CalcPrezzo(1);
      }
      TracciaCampi("DecodCodice(Livello)");
      AziendaUtil::DecodLivello(
          t, &lab(Index),
          {.chiave = {aiuti::ChiaveAgg(txt(kArticolo)), aiuti::ChiaveAgg(Index == kGruppoLiv1 ? 1 : 2)},
           .aiuto = true});
      if (Index == kGruppoLiv2 && inErrore(t)) MsgPannello(messaggi::Testo(MsgDDTDett::LivelloNonValidoPannello));
      break;
    }
    case kDescrMostrata: {
      const bool articolo = !Vuoto(txt(kArticolo).Text());
      // The box of a code that is no article shows the decoder's notice:
      // nothing the line would keep as its own description.
      if (articolo && !ArticoloValido()) {
        label1(kMarcaDescrModificata).SetVisible(false);
        break;
      }
      if (articolo) {
        TracciaCampi("AbilDescArt(0)");
        AbilDescArt(false);
      }
      label1(kMarcaDescrModificata).SetVisible(false);
      TracciaCampi("ArtDescrToApp");
      if (ArtDescrToApp()) {
        txt(kDescrizione).SetText(t.Text());
        if (articolo) label1(kMarcaDescrModificata).SetVisible(true);
      } else {
        txt(kDescrizione).SetText("");
      }
      break;
    }
    case kQta:
    case kValUnitario:
    case kValTotale:
      UscitaNumero(Index, cambiato);
      break;
    case kColli:
      UscitaColli();
      break;
    case kScontoTot:
      TracciaCampi("MostraScontoTot(1,1)");
      MostraScontoTot(true, true);
      break;
    case kScontoTab:
    case kScontoCli:
    case kScontoArt:
    case kScontoQuant:
      TracciaCampi("CalcScontoTot(1)");
      CalcScontoTot(true);
      break;
    case kIva:
      if (cambiato || inErrore(t)) {
        TracciaCampi("MostraIva(1)");
        MostraIva(true);
      }
      break;
    case kUM: {
      TracciaCampi("MostraUM(1)");
      MostraUM(true);
      if (inErrore(t)) {
        MsgPannello(messaggi::Testo(MsgDDTDett::UnitaMisuraNonValida));
        break;
      }
      if (cambiato) {
        ui::Controllo& fattore = txt(kFatCon);
        masValIngresso[kFatCon] = fattore.Text();
        const std::string um = t.Text();
        if (Uguale(um, msArtUMVen)) fattore.SetText(msFatConVen);
        else if (Uguale(um, msArtUMAcq)) fattore.SetText(msFatConAcq);
        else if (Uguale(um, msArtUM)) fattore.SetText("1");
        else fattore.SetText("");
      }
      if (mbQtaDaDimen) {
        TracciaCampi("CalcQtaDaDimens");
        CalcQtaDaDimens();
      }
      break;
    }
    case kContoRicavo: {
      const bool trattino = t.Text().find('-') != std::string::npos;
      t.SetBackColor(trattino ? g.glColoreErrore : g.glColoreSfondo);
      if (trattino) MsgPannello(messaggi::Testo(MsgDDTDett::TrattinoNelConto));
      const std::string scritto = t.Text();
      t.SetText(FC().Formatta(vb::Variant(scritto), "Conto"));
      TracciaCampi("MostraCRicavi(1,1," + scritto + ")");
      MostraCRicavi(true, true, scritto);
      // The decoder paints an account it finds in the normal colour: the
      // hyphens typed keep the field marked all the same.
      if (trattino) t.SetBackColor(g.glColoreErrore);
      break;
    }
    case kCentroDiCosto:
      TracciaCampi("MostraCentroDiCosto(1)");
      MostraCentroDiCosto(true);
      break;
    case kPercProvv1:
    case kPercProvv2:
      controllaNumero();
      if (inErrore(t)) MsgPannello(messaggi::Testo(MsgDDTDett::NumeroNonValido));
      break;
    case kBeneUsato:
      TracciaCampi("MostraBeneUsato");
      MostraBeneUsato();
      break;
    case kLunghezza:
    case kLarghezza:
    case kAltezza:
    case kLunghezzaAltro:
    case kLarghezzaAltro:
    case kAltezzaAltro: {
      controllaNumero();
      if (inErrore(t)) MsgPannello(messaggi::Testo(MsgDDTDett::NumeroNonValido));
      txt(Gemello(Index)).SetText(t.Text());
      if (mbQtaDaDimen) {
        TracciaCampi("CalcQtaDaDimens");
        CalcQtaDaDimens();
      }
      break;
    }
    case kNotaSopra:
    case kNotaSotto: {
      const int nModo = Index == kNotaSopra ? kNotaSopraStamp : kNotaSottoStamp;
      ui::Controllo& modo = txt(nModo);
      const std::string& def = Index == kNotaSopra ? msDoveStampoSopra : msDoveStampoSotto;
      if (!Vuoto(t.Text()) && Uguale(vb::Trim(modo.Text()), "N") && !Vuoto(def)) {
        // The list first: its choice writes the code it shows into the
        // field, and a default it does not list must stay there all the same.
        FunVarie::PosizCombo(cob(nModo), vb::Variant(def), Vettore(mavStampaNota), true, true);
        modo.SetText(def);
      }
      break;
    }
    case kRigaDescrittiva:
    case kParametro:
      // Both kinds of line keep their text in the note above.
      txt(kNotaSopra).SetText(t.Text());
      break;
    case kContratto:
      TracciaCampi("DecodCodice(Contratti)");
      AziendaUtil::DecodCodice("Contratti", t, Esiste("lab", kContratto) ? &lab(kContratto) : nullptr,
                               {.aiuto = true, .ripristinaRiga = true, .griglia = &dbgRiga()});
      break;
    default:
      break;
  }
}

void frmDDTDett::UscitaArticolo(bool pbCambiato) {
  const Globali& g = G();
  ui::Controllo& t = txt(kArticolo);
  std::string ingresso = masValIngresso[kArticolo];
  // Without its page (before the load has made it) the line is no stored one.
  const int stato = HaPagina() ? ogLinPag().Stato() : 0;
  if (stato == 1) {
    // A field entered in error has no code to compare with: the stored one
    // of the line stands for it.
    if (ingresso == kInErrore) {
      const vb::Variant salvato = CampoRigaPag("Articolo");
      ingresso = vb::TestoOVuoto(salvato);
    }
    std::string gruppo, mastro, conto, lotto;
    int16_t nrProg = 0;
    if (UtilLotto::CercaLottoRiga(ingresso, t.Text(), g.gsTabRintracciaApp, FC().ValInt(vb::Variant(txt(kAnno).Text())),
                                  FC().ValLong(vb::Variant(txt(kNumRif).Text())), gruppo, mastro, conto, lotto, nrProg,
                                  FC().ValLong(vb::Variant(lab(kRigLiv).Caption())))) {
      const std::string testo =
          nrProg > 1 ? messaggi::Testo(MsgDDTDett::LottoDelFornitoreNumerato,
                                       {gruppo, mastro, conto, lotto, std::to_string(nrProg)})
                     : messaggi::Testo(MsgDDTDett::LottoDelFornitore, {gruppo, mastro, conto, lotto});
      frmMsgCom::msgCom(testo);
      MsgPannello(messaggi::Testo(MsgDDTDett::ArticoloConLotto));
      t.SetText(ingresso);
      return;
    }
  }

  const bool inErrore = !ArticoloValido();
  // A new line nobody has typed in, its blank article only passed through:
  // what the display gives it as a manual line (kind, factor, VAT, account,
  // commissions) is where it starts, no change of the user's.
  const bool intatta = stato == 2 && !pbCambiato && vb::Trim(t.Text()).empty() && !inErrore &&
                       vb::TestoOVuoto(ogLinPag().VarDati()).empty();
  if (miArtMostrato != 1 || inErrore || (vb::Trim(t.Text()).empty() && !txt(kDescrMostrata).Enabled() && Enabled()) ||
      pbCambiato) {
    TracciaCampi(std::string("MostraArticolo(1,") + (mbArtDaAiuto ? "1" : "0") + ",1," + (pbCambiato ? "1" : "0") +
                 ")");
    MostraArticolo(true, mbArtDaAiuto, true, pbCambiato);
  } else {
    TracciaCampi("DisabSeLivelli(1,1)");
    DisabSeLivelli(true, true);
  }
  if (intatta && HaPagina() && ogLinPag().Stato() == 2)
    for (const auto& c : ogLinPag().Elenco()) c->testoMostrato = c->ctrl->Text();

  // Typing a new code and leaving for the description goes on to the
  // levels, or to the quantity.
  if (pbCambiato && !Vuoto(t.Text()) && ActiveControl() == &txt(kDescrMostrata))
    mainDdt::DaiFocus(C("picLivelli").Visible() ? txt(kGruppoLiv1) : txt(kQta));

  if (!ArticoloValido() && !Uguale(vb::Left(TestoPannello(), 8), "Articolo"))
    MsgPannello(messaggi::Testo(MsgDDTDett::ArticoloNonValido));

  // A barcode read on a new line with its price stores the line at once.
  if (HaPagina() && ogLinPag().Stato() == 2 && g.giKeyRicDdt == 1 && obCodBarLostFocusSalva && !mbCodBarSalvato &&
      !FC().Vuoto(vb::Variant(txt(kValUnitario).Text()), vb::vbDate) && ArticoloValido()) {
    mbCodBarSalvato = true;
    TracciaCampi("ButtonComando(Salva)");
    ButtonComando("Salva");
  }
}

void frmDDTDett::UscitaNumero(int Index, bool pbCambiato) {
  ui::Controllo& t = txt(Index);
  const std::string articolo = vb::Trim(txt(kArticolo).Text());
  // The page's check first: a quantity it refuses feeds no discount, no
  // packages and no stock warning.
  const std::string& col = NomeCampo(Index);
  if (HaPagina() && !col.empty() && ogLinPag().HaCampo(col)) ogLinPag().CampoLostFocus(col, col);
  if (t.BackColor() == G().glColoreErrore) {
    MsgPannello(messaggi::Testo(MsgDDTDett::NumeroNonValido));
    return;
  }
  if (Index == kQta && pbCambiato) {
    if (!articolo.empty() && !Uguale(vb::Trim(txt(kPromozione).Text()), "S")) {
      TracciaCampi("RicScontoQta");
      if (UtilDocFattGest::RicScontoQta({.psArticolo = articolo, .pvQta = vb::Variant(t.Text()), .psMoneta = osMoneta,
                                         .pdPrezzo = odQtaPrezzo, .psModo = osModScontoQta, .psSconto = osScontoQta,
                                         .psScontoPrec = txt(kScontoQuant).Text(), .psIntTipo = osIntTipo,
                                         .psIntest = osIntest, .psCategoria = osCategoria, .psArtGruppo = osArtGruppo,
                                         .psArtSottoGru = osArtSottoGru, .psTabSconti = osTabSconti,
                                         .pdPercRidProvv = mdPercRidProvvQta})) {
        TracciaCampi("ElaboraSconti(1,0,0,0)");
        ElaboraSconti(true, false, false, false);
      }
    }
    // The packages follow the quantity while nobody filled them. A return
    // (a quantity below 0) offers none: packages are never negative, and a
    // count the line cannot store would only stop its save.
    const double pezzi = FC().ValDouble(vb::Variant(lab(kPezziPerConf).Caption()));
    const double qta = FC().ValDouble(vb::Variant(t.Text()));
    if (pezzi > 0 && qta >= 0 && !mbQtaDaDimen && Vuoto(txt(kColli).Text())) {
      const double colli = FC().Arrotonda(vb::Variant(qta / pezzi),
          {.modo = "S", .esponente = obColliDec ? std::optional<int>(-2) : std::nullopt});
      txt(kColli).SetText(TestoCampoNum(kColli, colli));
    }
    if (Uguale(msSegnSottoScorta, "S") && !articolo.empty() && ArticoloValido()) {
      TracciaCampi("MostraDispGiac");
      MostraDispGiac();
    }
  }
  if (!pbCambiato) return;
  if (Index == kQta) {
    if (FC().ValDouble(vb::Variant(t.Text())) != 0) {
      TracciaCampi("CalcPrezzo(0)");
      CalcPrezzo(0);
    }
  } else {
    TracciaCampi(Index == kValUnitario ? "CalcPrezzo(1)" : "CalcPrezzo(2)");
    CalcPrezzo(Index == kValUnitario ? 1 : 2);
  }
}

void frmDDTDett::UscitaColli() {
  ui::Controllo& t = txt(kColli);
  const std::string& col = NomeCampo(kColli);
  if (HaPagina() && !col.empty() && ogLinPag().HaCampo(col)) ogLinPag().CampoLostFocus(col, col);
  if (t.BackColor() == G().glColoreErrore) {
    MsgPannello(messaggi::Testo(MsgDDTDett::NumeroNonValido));
    return;
  }
  const std::string ingresso = masValIngresso[kColli];
  const double pezzi = FC().ValDouble(vb::Variant(lab(kPezziPerConf).Caption()));
  if (pezzi > 0 && !mbQtaDaDimen) {
    // The quantity follows the packages only while it is still the one the
    // old packages gave (or none): a quantity typed otherwise stays.
    const double vecchia =
        FC().ValDouble(vb::Variant(TestoCampoNum(kQta, FC().ValDouble(vb::Variant(ingresso)) * pezzi)));
    const double qta = FC().ValDouble(vb::Variant(txt(kQta).Text()));
    if (FunVarie::ArrotConfronta(vb::Variant(qta), vb::Variant(vecchia), -8) == 0 || qta == 0) {
      const std::string nuova = TestoCampoNum(kQta, FC().ValDouble(vb::Variant(t.Text())) * pezzi);
      masValIngresso[kQta] = txt(kQta).Text();
      txt(kQta).SetText(nuova);
      txt_LostFocus(kQta);
    }
  }
  if (t.Text() != ingresso && mbQtaDaDimen) {
    TracciaCampi("CalcQtaDaDimens");
    CalcQtaDaDimens();
  }
}

// ---- the field holding the focus, for the grid and the timer

void frmDDTDett::LostTxtActive() {
  SenzaErrori([&] {
    ui::Controllo* a = ActiveControl();
    msCtrlAttivo = a ? a->Name() : std::string();
    if (a && Uguale(a->Name(), "txt")) txt_LostFocus(a->Index());
  });
}
