// The splash window "Connessione al database": the code behind frmConn.h, where
// its purpose is told.
#include "common/frmConn.h"

#include <algorithm>

#include "common/Comuni_Messaggi.h"

// Builds a splash window whose controls are created once, here, and given their look by Progetta,
// which can run again on the same controls. Loading centres the window and sets usata_. The next
// FrmConn call after an unload finds that flag, clears it and runs Progetta again, so the
// captions, places and visibility it sets return to their design values. The object itself lives
// until the program ends.
frmConn::frmConn() : ui::Form("frmConn") {
  Crea(ui::Tipo::Label, "labTitolo");
  Crea(ui::Tipo::Label, "labVersione");
  Crea(ui::Tipo::Label, "LabDataVer");
  Crea(ui::Tipo::Image, "imgLogo");
  Crea(ui::Tipo::Image, "imgAccess");
  Crea(ui::Tipo::Image, "imgOracle");
  Crea(ui::Tipo::TextBox, "txtNomeDb");
  Progetta();
}

void frmConn::Progetta() {
  SetCaption(messaggi::Testo(MsgComuni::TitoloConn));
  SetBackColor(0x00C0C0C0);
  Move(0, 0, 6300, 3390);
  auto testo = [&](const char* nome, const std::string& caption, double size, bool bold, long top, long h) {
    ui::Controllo& c = C(nome);
    c.Move(1800, top, 4200, h);
    c.SetCaption(caption);
    ui::Carattere f;
    f.Name = "Arial";
    f.Size = size;
    f.Bold = bold;
    c.SetFont(f);
    c.SetAlignment(2);
    c.SetBackColor(0x00C0C0C0);
    c.SetVisible(false);
  };
  testo("labTitolo", messaggi::Testo(MsgComuni::EtichTitoloConn), 20.25, true, 240, 555);
  testo("labVersione", messaggi::Testo(MsgComuni::EtichVersione, {"9.99"}), 14.25, true, 960, 420);
  testo("LabDataVer", messaggi::Testo(MsgComuni::EtichDataVersione, {"06/11/1998"}), 14.25, false, 1440, 420);
  C("imgLogo").Move(240, 480, 1335, 1335);
  C("imgLogo").SetVisible(false);
  C("imgAccess").Move(60, 60, 480, 480);
  C("imgAccess").SetVisible(true);
  C("imgOracle").Move(60, 600, 480, 480);
  C("imgOracle").SetVisible(false);
  ui::Controllo& t = C("txtNomeDb");
  t.Move(120, 2400, 6000, 450);
  t.SetText("");
  ui::Carattere f;
  f.Name = "MS Sans Serif";
  f.Size = 12;
  f.Bold = true;
  t.SetFont(f);
  t.SetBackColor(0x00C0C0C0);
  t.SetTabStop(false);
}

void frmConn::Form_Load() {
  usata_ = true;
  const ui::Schermo& s = ui::Screen();
  // Centred on the whole screen, not on the part above a panel: 15360 twips wide gives (15360 -
  // 6300) / 2 = 4530. A screen smaller than the window gives 0, never a negative place.
  Move(std::max(0L, (s.Width - Width()) / 2), std::max(0L, (s.Height - Height()) / 2));
}

void frmConn::Form_Unload(int&) {}

frmConn& FrmConn() {
  static frmConn f;
  // Before the first load usata_ is false, so what a caller has set ahead of Load is kept.
  if (!f.Caricata() && f.usata_) {
    f.usata_ = false;
    f.Progetta();
  }
  return f;
}
