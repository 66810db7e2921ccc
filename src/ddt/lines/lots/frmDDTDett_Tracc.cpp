// Lot traceability of a line: the line form opens "Dati tracciabilità" for
// the current line of a traceable article and resumes, when it closes,
// what it was doing (the insert sequence of a new line).
#include <memory>
#include <string>

#include "common/Globali.h"
#include "common/frmMsgCom.h"
#include "ddt/lines/frmDDTDett.h"
#include "ddt/lines/frmDDTDett_Messaggi.h"
#include "lots/UtilLotto.h"
#include "lots/frmMovTracc.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Testo.h"

namespace {
// The line form as the traceability window's opener.
class ApreTraccDett : public ProtApreTracc {
 public:
  explicit ApreTraccDett(frmDDTDett& d) : d_(d) {}
  void DopoGestTracc() override { d_.DopoGestTracc(); }

 private:
  frmDDTDett& d_;
};
}  // namespace

frmMovTracc* frmDDTDett::FormTracc() const { return mfrmTracc ? mfrmTracc.get() : mfrmTraccChiusa.get(); }

bool frmDDTDett::GestTracc(bool pbMessaggi, bool pbDaInsNonCtrl) {
  Globali& g = G();
  const auto& fc = vb::FunzioniComuni::Istanza();
  auto msg = [&](const std::string& t) {
    if (pbMessaggi) frmMsgCom::Avviso(t);
  };
  if (!vb::UgualeTesto(vb::Trim(msGestRintraccia), "S") && !vb::UgualeTesto(vb::Trim(msGestRintraccia), "O")) {
    msg(messaggi::Testo(MsgDDTDett::ArticoloSenzaRintracciabilita));
    return false;
  }
  auto& pag = ogLinPag();
  const bool nuovo = pag.Stato() == 2;
  const bool pendenti = !pag.VarDati().ToString().empty() || nuovo;
  const bool conLivelli = vb::UgualeTesto(g.gsGesTaglie, "S") && (!osLivGruppo1.empty() || !osLivGruppo2.empty());
  if (pendenti && !pbDaInsNonCtrl && (!nuovo || conLivelli)) {
    msg(messaggi::Testo(MsgDDTDett::SalvarePrimaDellaRintracciabilita));
    return false;
  }
  mfrmTraccChiusa.reset();
  if (mfrmTracc && mfrmTracc->Caricata()) return false;
  mfrmTracc = std::make_shared<frmMovTracc>();
  frmMovTracc& f = *mfrmTracc;
  f.osNumReg = osNumRif;
  f.osDataReg = osDataRif;
  f.osFattDocum = osFattDocum;
  f.osLabFattDocum = osLabFattDocum;
  f.osPreDoc = osPreDoc;
  f.osNumDoc = osNumDoc;
  f.osDataDoc = osDataDoc;
  f.osMagCausale = osTipoMov;
  f.osTipoMovim = osTipoMovMag;
  f.osLabMagCausale = osLabMagCausale;
  f.osListino = osListino;
  f.osListIvato = osListIvato;
  f.osMoneta = osMoneta;
  f.osCambio = osCambio;
  f.osUnitaDa = osMagazzino;
  f.osLabUnitaDa = osDescMagaz;
  f.osUnitaA = osMagazzDest;
  f.osLabUnitaA = osIntRagSoc;
  f.osAnno = osAnno;
  f.osParam = osParam;
  f.osRigLiv = vb::Trim(lab(kRigLiv).Caption());
  f.osArticolo = txt(kArticolo).Text();
  f.osDescArt = txt(kDescrMostrata).Text();
  f.osUm = txt(kUM).Text();
  f.osDescUm = lab(kUM).Caption();
  f.osFileTracc = g.gsTabRintraccia;
  f.osFileTraccApp = g.gsTabRintracciaApp;
  f.osVersoMovim = osVersoMovim;
  f.osSegnoMovim = osSegnoMovim;
  f.odQtaTot = fc.ValDouble(vb::Variant(txt(kQta).Text()));
  f.osNumDecQta = osNumDecQta;
  f.obTracQtaDivBloc = obTracQtaDivBloc;
  f.oiTracQtaVer = oiTracQtaVer;
  f.osTipoFileTracApp = "da";
  f.SetosDefParDaClassi(osDefParDaClassi);
  f.SetosArtClassi({msClasseAttr[1], msClasseAttr[2], msClasseAttr[3], msClasseAttr[4], msClasseAttr[5]});
  f.osModVisLotti = osModVisLotti;
  f.osVisLottiOrd = osVisLottiOrd;
  f.obVisLottiScad = obVisLottiScad;
  f.osFlagGestRintraccia = msGestRintraccia;
  f.osLottoTipOpe = osLottoTipOpe;
  std::string scar, car, gr, ma, co;
  UtilLotto::CalcMagaScarCar(osLottoTipOpe, "M", "C", osMagazzino, osMagazzDest, scar, car, gr, ma, co);
  f.osMagaScar = scar;
  f.osMagaCar = car;
  f.osGruppoCliForn = gr;
  f.osMastroCliForn = ma;
  f.osContoCliForn = co;
  f.osKeySec = osKeySec;
  if (!mpApreTracc) mpApreTracc = std::make_shared<ApreTraccDett>(*this);
  f.ofrmTest = mpApreTracc.get();
  if (oiAbilRW != 0) FotografaRiga();
  SetEnabled(false);
  f.oiAbilRW = oiAbilRW;
  // The window writes the lot rows straight into the working table (its
  // proposal already at its opening): taken before it shows.
  mbTraccAperteRW = oiAbilRW != 0;
  msTraccPrima.clear();
  if (mbTraccAperteRW) {
    try {
      msTraccPrima = FirmaLavoro(g.gsTabRintracciaApp, "NumReg");
    } catch (...) {
      // Unreadable now: whatever the window does counts as a change.
      msTraccPrima = "\x02";
    }
  }
  f.Show();
  if (!f.Caricata()) {
    SegnaSeLavoroCambiato(mbTraccAperteRW, msTraccPrima, g.gsTabRintracciaApp, "NumReg");
    SetEnabled(true);
    RigaDopoFiglia();
    return false;
  }
  return true;
}

void frmDDTDett::DopoGestTracc() {
  SegnaSeLavoroCambiato(mbTraccAperteRW, msTraccPrima, G().gsTabRintracciaApp, "NumReg");
  SetEnabled(true);
  Show();
  RigaDopoFiglia();
  // The window is still inside its own unload: it goes at the next opening.
  mfrmTraccChiusa = std::move(mfrmTracc);
  switch (miRipresaTracc) {
    case 1:
      if (!mbInChiusura) timLinPag().SetEnabled(true);
      break;
    case 2: {
      // The line just stored lost the insertion's place when the page left
      // it: the next one goes where the plain save would have put it, in
      // front of it when it was itself inserted in the middle, else after it.
      miRipresaTracc = 0;
      const bool inMezzo = mbUltimaInMezzo;
      const int16_t numero = vb::FC().ValInt(vb::Variant(txt(kRigDet).Text()), true, true);
      miRigaIns = numero > 0 ? static_cast<int16_t>(inMezzo ? numero : numero + 1) : int16_t(0);
      mbInsInMezzoRich = inMezzo;
      std::string key = "Nuovo";
      CompletaInserisci(key);
      ButtonComando("Nuovo");
      // The mode goes on with the new line, as after a plain save.
      if (HaPagina() && ogLinPag().Stato() == 2) mbInsInMezzo = inMezzo;
      break;
    }
    default:
      miStatoTimer = 0;
  }
  miRipresaTracc = 0;
}
