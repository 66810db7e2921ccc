// The hidden main form of the program: the code behind frmPrincipale.h, where
// its purpose is told.
#include "common/frmPrincipale.h"

#include <algorithm>

#include "common/Comuni_Messaggi.h"
#include "common/FunVarie.h"
#include "common/Globali.h"
#include "common/UtilClient.h"
#include "common/mainDdt.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Errore.h"

frmPrincipale::frmPrincipale() : ui::Form("frmPrincipale") {
  SetCaption(messaggi::Testo(MsgComuni::TitoloPrincipale));
  // No frame: the notice is the whole window (a title bar would leave it
  // a strip of 14 pixels).
  SetBorderStyle(0);
  Move(4575, 3885, 4095, 615);
  auto& lbl = Crea(ui::Tipo::Label, "lblChiusura");
  lbl.Move(0, 0, 4095, 615);
  lbl.SetCaption(messaggi::Testo(MsgComuni::EtichChiusura));
  lbl.SetBorderStyle(1);
  ui::Carattere f;
  f.Name = "MS Sans Serif";
  f.Size = 24;
  f.Bold = true;
  lbl.SetFont(f);
  lbl.SetAutoSize(true);
  for (const char* nome : {"timChiudi", "timVarie"}) {
    auto& t = Crea(ui::Tipo::Timer, nome);
    t.SetEnabled(false);
    t.SetInterval(1);
  }
}

void frmPrincipale::Form_Load() {
  // A new run of the form starts from its design values.
  oiChiudi = 1;
  oiTmpAttesa = 100;
  oiFlagVarie = 0;
  osNomeForm.clear();
  for (const char* nome : {"timChiudi", "timVarie"}) {
    C(nome).SetEnabled(false);
    C(nome).SetInterval(1);
  }
}

void frmPrincipale::MostraChiusura() {
  // The notice measured in the font the screen has now, and the window
  // made large enough for it: never a text cut short.
  ui::Controllo& lbl = C("lblChiusura");
  lbl.Move(0, 0);
  lbl.SetAutoSize(true);
  Move(Left(), Top(), std::max(Width(), lbl.Width()), std::max(Height(), lbl.Height()));
  Show();
}

void frmPrincipale::Timer(ui::Controllo& c) {
  if (c.Name() == "timChiudi")
    timChiudi_Timer();
  else if (c.Name() == "timVarie")
    timVarie_Timer();
}

void frmPrincipale::timChiudi_Timer() {
  timChiudi().SetEnabled(false);
  const int16_t copia = oiChiudi;
  const vb::Variant r = mainDdt::TentaChiusura(oiChiudi);
  if (!r.ToBool()) {
    oiChiudi = copia;
    timChiudi().SetInterval(oiTmpAttesa);
    timChiudi().SetEnabled(true);
  }
}

void frmPrincipale::timVarie_Timer() {
  timVarie().SetEnabled(false);
  if (oiFlagVarie == 1 && vb::FunzioniComuni::Istanza().ValLong(FunVarie::IndiceForm(osNomeForm)) > 0) {
    const long i = vb::FunzioniComuni::Istanza().ValLong(FunVarie::IndiceForm(osNomeForm));
    try {
      UtilClient::FuocoForm(*ui::Forms().at(static_cast<size_t>(i)));
    } catch (const vb::Errore&) {
      // The form cannot take the focus yet: the flag stays for a later try.
    }
    return;
  }
  oiFlagVarie = 0;
}

const ui::Membri& frmPrincipale::MembriPerNome() const {
  static const ui::Membri m = ui::MembriDi<frmPrincipale>()
                                  .Campo("oiChiudi", &frmPrincipale::oiChiudi)
                                  .Campo("oiTmpAttesa", &frmPrincipale::oiTmpAttesa)
                                  .Campo("oiFlagVarie", &frmPrincipale::oiFlagVarie)
                                  .Campo("osNomeForm", &frmPrincipale::osNomeForm);
  return m;
}

frmPrincipale& FrmPrincipale() {
  static frmPrincipale f;
  return f;
}
