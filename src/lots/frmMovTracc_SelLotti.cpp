// The lot selection ("Selezione quantità lotti") and the duplication of a
// supplier's lot ("Duplicazione lotto fornitore") opened from the
// traceability window, with their callbacks.
#include <string>

#include "common/Globali.h"
#include "common/frmMsgCom.h"
#include "lots/FrmEleLottiForn.h"
#include "lots/UtilLotto.h"
#include "lots/frmMovTracc.h"
#include "lots/frmMovTracc_Messaggi.h"
#include "lots/frmTraccSel.h"
#include "platform/funzioni/Confronti.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Testo.h"
#include "platform/ui/Backend.h"

namespace {

using vb::FC;
using vb::Uguale;

}  // namespace

// The callbacks of the windows opened from here, forwarded to the window.
class frmMovTracc::Ritorni : public ProtSelLotti, public ProtEleLottiForn {
 public:
  // Made at the first opening of either window and then reused, since it holds nothing but the
  // reference to its owner.
  explicit Ritorni(frmMovTracc& f) : f_(f) {}
  std::string DatoTestata(const std::string& psNome) override { return f_.DatoTestata(psNome); }
  void DopoGestSelLotti(bool& pbOk) override { f_.DopoGestSelLotti(pbOk); }
  void DopoGestEleLottiForn(bool pbOk, const std::string& psLotto, int16_t piNrProgLotto) override {
    f_.DopoGestEleLottiForn(pbOk, psLotto, piNrProgLotto);
  }

 private:
  // Not owned: the window itself keeps this object through mpRitorni.
  frmMovTracc& f_;
};

// Gives the opened window a header value by its member's name. An unknown name returns an empty
// string, just like a member that is empty, so the caller cannot tell the two apart.
std::string frmMovTracc::DatoTestata(const std::string& psNome) const {
  // Holds pointers, so no value is copied until a name matches. A new header member can be asked
  // for only once it is listed here.
  const std::pair<const char*, const std::string*> membri[] = {
      {"osAnno", &osAnno},         {"osNumReg", &osNumReg},           {"osDataReg", &osDataReg},
      {"osFattDocum", &osFattDocum}, {"osLabFattDocum", &osLabFattDocum}, {"osPreDoc", &osPreDoc},
      {"osNumDoc", &osNumDoc},     {"osDataDoc", &osDataDoc},         {"osMagCausale", &osMagCausale},
      {"osLabMagCausale", &osLabMagCausale}, {"osListino", &osListino}, {"osMoneta", &osMoneta},
      {"osCambio", &osCambio},     {"osUnitaDa", &osUnitaDa},         {"osLabUnitaDa", &osLabUnitaDa},
      {"osUnitaA", &osUnitaA},     {"osLabUnitaA", &osLabUnitaA},
  };
  for (const auto& m : membri)
    if (vb::UgualeTesto(psNome, m.first)) return *m.second;
  return {};
}

// Returns true only when the selection window is open; its outcome arrives later, in
// DopoGestSelLotti. On false the user has stayed in this window. With pbPrep false the list of
// lots is not built again.
bool frmMovTracc::GestSelLotti(bool pbPrep) {
  auto& pag = ogLinPag();
  // An internal movement can use the selection only while it has no lot rows.
  if (Uguale(osLottoTipOpe, "I")) {
    const std::string& k = pag.ChiaveDati();
    if (!k.empty() && pag.OggDati().Esiste(k) && pag.OggDati().NumRecord(k) > 0) {
      frmMsgCom::msgCom(messaggi::Testo(MsgMovTracc::InterniConRigheLotto));
      return false;
    }
  }
  // Data in an existing row has to be saved first; a new row, state 2, does not block the
  // selection.
  if (!FC().Vuoto(pag.VarDati()) && pag.Stato() != 2) {
    frmMsgCom::msgCom(messaggi::Testo(MsgMovTracc::SalvarePrimaDiSelezionare));
    return false;
  }
  const int16_t anno = FC().ValInt(vb::Variant(txt(240).Text()));
  const int32_t num = FC().ValLong(vb::Variant(txt(120).Text())), riga = FC().ValLong(vb::Variant(txt(10).Text()));
  if (pbPrep) {
    const int16_t n = UtilLotto::CreaListaLottiSel(osTipoFileTracApp, osMagaScar, osArticolo, obVisLottiScad,
                                                   vb::Variant(txt(130).Text()), osTipoFileTracApp, anno, num, riga);
    if (n < 0) return false;  // the build has told its error
    if (n == 0) {
      frmMsgCom::msgCom(messaggi::Testo(MsgMovTracc::NessunLottoDisponibile));
      return false;
    }
  }
  // Comes after the list is built, and takes in the rows already stored for this document line.
  UtilLotto::CaricaLottiRiga(osTipoFileTracApp, osFileTraccApp, anno, num, riga);
  if (!mpRitorni) mpRitorni = std::make_shared<Ritorni>(*this);
  // The window closed last time is released only now, when its unload is long over.
  mfrmSelChiusa.reset();
  mfrmSel = std::make_shared<frmTraccSel>();
  frmTraccSel& f = *mfrmSel;
  f.oiAnno = anno;
  f.olNumReg = num;
  f.osDataReg = txt(130).Text();
  f.ofrmTest = mpRitorni.get();
  f.osParam = osParam;
  // The line number given by the caller comes first; field 10 serves only when there is none.
  f.osRigLiv = osRigLiv.empty() ? txt(10).Text() : osRigLiv;
  f.osArticolo = osArticolo;
  f.osDescArt = osDescArt;
  f.osUm = osUm;
  f.osDescUm = osDescUm;
  f.osFileTraccApp = osFileTraccApp;
  f.odQtaTot = odQtaTot;
  f.osNumDecQta = osNumDecQta;
  f.osTipoFileTracApp = osTipoFileTracApp;
  f.osVisLottiOrd = osVisLottiOrd;
  f.osKeySec = osKeySec;
  f.oiAbilRW = oiAbilRW;
  return MostraDialogo(f);
}

// Called by the selection as it closes. Errors are shown here and not passed on, so they do not
// reach the window that is still unloading.
void frmMovTracc::DopoGestSelLotti(bool& pbOk) {
  RiprendiDaDialogo();
  // The selection is still inside its own unload: it goes at the next opening.
  mfrmSelChiusa = mfrmSel;
  // Cleared first, so that a cancelled selection, or a write that throws, does not leave the true
  // of an earlier one. If only the refresh below fails, the result of the write stands.
  mbSelScritta = false;
  if (!pbOk) return;
  try {
    const int16_t anno = FC().ValInt(vb::Variant(txt(240).Text()));
    const int32_t num = FC().ValLong(vb::Variant(txt(120).Text())),
                  riga = FC().ValLong(vb::Variant(txt(10).Text()));
    mbSelScritta = UtilLotto::ScriviLottiSel(osTipoFileTracApp, osFileTraccApp, anno, num, riga, true,
                                             osLottoTipOpe, osMagaScar, osMagaCar);
    // The rows are read again; a row being typed is not stored by it.
    auto& pag = ogLinPag();
    const vb::Variant prima = pag.LeggiVarPagina("AggNoSalva");
    pag.ScriviVarPagina("AggNoSalva", 12, "S");
    try {
      ButtonComando("Aggiorna");
    } catch (...) {
      pag.ScriviVarPagina("AggNoSalva", 12, prima);
      throw;
    }
    pag.ScriviVarPagina("AggNoSalva", 12, prima);
  } catch (...) {
    frmMsgCom::MsgErrfrm();
  }
}

// Needs a valid supplier in field 46, neither empty nor in the error colour, because the list is
// opened for that supplier and the article in field 20.
void frmMovTracc::GestEleLottiForn() {
  if (FC().Vuoto(vb::Variant(txt(46).Text())) || txt(46).BackColor() == G().glColoreErrore) {
    frmMsgCom::msgCom(messaggi::Testo(MsgMovTracc::FornitoreNonValido));
    return;
  }
  if (!mpRitorni) mpRitorni = std::make_shared<Ritorni>(*this);
  mfrmEleFornChiusa.reset();
  mfrmEleForn = std::make_shared<FrmEleLottiForn>();
  FrmEleLottiForn& f = *mfrmEleForn;
  f.osFornitore = txt(46).Text();
  f.osFornDesc = lab(46).Caption();
  f.osArticolo = txt(20).Text();
  f.osArtDesc = lab(20).Caption();
  f.osParam = osParam;
  f.osKeySec = osKeySec;
  f.ofrmTest = mpRitorni.get();
  f.oiAbilRW = oiAbilRW;
  MostraDialogo(f);
}

// Stands in for a modal dialog: this window is disabled, Show returns at once and the callback
// enables it again through RiprendiDaDialogo.
bool frmMovTracc::MostraDialogo(ui::Form& f) {
  // Taken before SetEnabled, because a disabled window can lose its focus.
  mpFuocoDialogo = ActiveControl();
  SetEnabled(false);
  try {
    f.Show();
  } catch (...) {
    SetEnabled(true);
    frmMsgCom::MsgErrfrm();
    return false;
  }
  // A form that did not stay loaded will send no callback, so the window has to be enabled here or
  // it would remain locked.
  if (!f.Caricata()) {
    SetEnabled(true);
    return false;
  }
  return true;
}

// Enabling comes first, since a disabled window cannot take the keyboard focus.
void frmMovTracc::RiprendiDaDialogo() {
  SetEnabled(true);
  Show();
  // The keyboard back where it was. While this window was disabled the
  // window system took it away, and gives it, once the window is active
  // again, to whichever box it finds first (the document's too) unless
  // told which: the screen is told even when the window never lost it.
  if (mpFuocoDialogo && mpFuocoDialogo->PuoFuoco() && SpostaFuoco(mpFuocoDialogo))
    ui::BackendAttivo().Fuoco(*mpFuocoDialogo);
  // Dropped after use, so that the pointer does not outlive this one return.
  mpFuocoDialogo = nullptr;
}

// On confirmation the chosen lot goes into fields 30 and 40, and DecodLotto runs only when both
// are filled, since lot and progressive number together identify it. A cancelled list leaves the
// fields untouched.
void frmMovTracc::DopoGestEleLottiForn(bool pbOk, const std::string& psLotto, int16_t piNrProgLotto) {
  RiprendiDaDialogo();
  // Kept alive until the next opening, as with the selection, because this call comes from the
  // list window itself.
  mfrmEleFornChiusa = mfrmEleForn;
  if (!pbOk) return;
  try {
    txt(30).SetText(psLotto);
    txt(40).SetText(std::to_string(piNrProgLotto));
    DecodLotto(true, true, true, false);
  } catch (...) {
    frmMsgCom::MsgErrfrm();
  }
}
