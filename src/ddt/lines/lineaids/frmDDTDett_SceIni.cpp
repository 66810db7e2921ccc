// The import layout chooser of the line window: a right click on
// "LetturaDaFile" or "LettMatr" offers the layouts of that family; the one
// chosen is read at once and used by the next import of this window. The
// same right click with Ctrl and Alt stores the window's size and place.
#include <string>

#include "common/Globali.h"
#include "common/frmMsgCom.h"
#include "common/mainDdt.h"
#include "common/utilprg.h"
#include "ddt/lines/frmDDTDett.h"
#include "ddt/lines/frmDDTDett_Messaggi.h"
#include "lineaids/frmSelIniCarFile.h"
#include "platform/linguaggio/Testo.h"
#include "platform/ui/Backend.h"

namespace {

// Bounds included, where the window system drew the button.
bool DentroBottone(ui::Controllo& barra, const std::string& key, float X, float Y) {
  ui::Rettangolo r;
  return ui::BackendAttivo().RettangoloBottone(barra, key, r) && r.Contiene(X, Y);
}

}  // namespace

void frmDDTDett::MouseUp(ui::Controllo& c, int Button, int Shift, float X, float Y) {
  if (vb::UgualeTesto(c.Name(), "tolLinPag")) tolLinPag_MouseUp(Button, Shift, X, Y);
  else if (vb::UgualeTesto(c.Name(), "dbgRiga") && Button == 1) dbgRiga_MouseUp(Y);
}

void frmDDTDett::tolLinPag_MouseUp(int Button, int Shift, float X, float Y) {
  ui::Controllo& barra = tolLinPag();
  if (Button == 2 && DentroBottone(barra, "LetturaDaFile", X, Y)) MostraSceIniLetFile("Bar");
  if (Button == 2 && DentroBottone(barra, "LettMatr", X, Y)) MostraSceIniLetFile("Matr");
  if (Button == 2 && Shift == 6) {
    long larg = 0, alt = 0, sinistra = 0, alto = 0;
    utilprg::LeggiDimForm(*this, larg, alt, sinistra, alto);
    std::string valLarg = std::to_string(larg), valAlt = std::to_string(alt);
    if (sinistra != 0) valLarg += ";" + std::to_string(sinistra);
    if (alto != 0) valAlt += ";" + std::to_string(alto);
    bool scritte = false;
    try {
      // Only where the site keeps the size already: a key standing in
      // neither ini is not created.
      const bool primo =
          mainDdt::ScriviIni({.psSezione = "Configurazioni", .psChiave = "DdtDettLarg", .psValore = valLarg,
                              .pvMsg = vb::Variant(false), .pvCreaSeManca = vb::Variant(false)}).ToBool();
      const bool secondo =
          mainDdt::ScriviIni({.psSezione = "Configurazioni", .psChiave = "DdtDettAlt", .psValore = valAlt,
                              .pvMsg = vb::Variant(false), .pvCreaSeManca = vb::Variant(false)}).ToBool();
      scritte = primo && secondo;
    } catch (...) {
      scritte = false;
    }
    frmMsgCom::msgCom(messaggi::Testo(scritte ? MsgDDTDett::DimensioniSalvate : MsgDDTDett::DimensioniNonSalvate));
  }
}

void frmDDTDett::MostraSceIniLetFile(const std::string& psDaChi) {
  if (mfrmSelIniCarFile && mfrmSelIniCarFile->Caricata()) return;
  mfrmSelIniCarFile = std::make_shared<frmSelIniCarFile>();
  frmSelIniCarFile& f = *mfrmSelIniCarFile;
  f.Load();
  f.obOk = false;
  f.osLettArtDafile = vb::UgualeTesto(psDaChi, "Bar") ? msLettArtParag : msLettMatrParag;
  f.SetosDaChi(psDaChi);
  f.ofrmDett = this;
  f.osKeySec = osKeySec;
  if (!f.mostra()) frmMsgCom::msgCom(messaggi::Testo(MsgDDTDett::SenzaParametri));
  SetEnabled(false);
  f.Show();
}

void frmDDTDett::DopoSceIniLetFile(const std::string& psDaChi) {
  if (mfrmSelIniCarFile && mfrmSelIniCarFile->obOk) {
    const std::string sezione = mfrmSelIniCarFile->osLettArtDafile;
    if (vb::UgualeTesto(psDaChi, "Matr"))
      ImpLetDaFileMatr(sezione, false);
    else
      ImpLetDaFile(sezione, false);
  }
  SetEnabled(true);
  Show();
}
