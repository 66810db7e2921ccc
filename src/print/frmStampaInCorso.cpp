// "Stampa ordini in corso": the code behind frmStampaInCorso.h, where its
// purpose is told.
#include "print/frmStampaInCorso.h"

#include <cstdio>

#include "common/MembriForm.h"
#include "common/RisVid.h"
#include "common/mainDdt.h"
#include "platform/linguaggio/Testo.h"
#include "print/AziendaUtilStampe.h"
#include "print/Stampa_Messaggi.h"

// Builds the progress window control by control and ties it to the running print. The constructor
// names the controls and the other methods find them again by those names, so a name changed here
// must change there too. The tie to the print is ogStampa, null when no print is under way: the
// button and the e-mail login test it before use. Unloading the window drops that tie and then
// closes the program.
frmStampaInCorso::frmStampaInCorso() : ui::Form("frmStampaInCorso") {
  SetCaption(messaggi::Testo(MsgStampa::TitoloInCorso));
  Move(0, 0, 4335, 2520);
  SetBorderStyle(3);
  SetMinButton(false);
  SetMaxButton(false);
  SetBackColor(0xC0C0C0);
  ui::Carattere grassetto;
  grassetto.Bold = true;
  ui::Controllo& logo = Crea(ui::Tipo::PictureBox, "picLogo");
  logo.Move(120, 120, 600, 600);
  logo.SetBorderStyle(0);
  logo.SetTabStop(false);
  logo.SetPicture(stampa::FileFreccia(3));
  ui::Controllo& lbl = Crea(ui::Tipo::Label, "lblStamp");
  lbl.Move(840, 180, 3240, 285);
  lbl.SetAlignment(2);
  lbl.SetFont(grassetto);
  lbl.SetCaption(messaggi::Testo(MsgStampa::EtichInCorso));
  ui::Controllo& pre = Crea(ui::Tipo::Label, "LblPrePag");
  pre.Move(840, 600, 2100, 285);
  pre.SetFont(grassetto);
  pre.SetCaption(messaggi::Testo(MsgStampa::EtichPaginaInCorso));
  pre.SetVisible(false);
  ui::Controllo& pag = Crea(ui::Tipo::Label, "LblPag");
  pag.Move(3000, 600, 840, 285);
  pag.SetAlignment(2);
  pag.SetFont(grassetto);
  pag.SetCaption("000");
  pag.SetVisible(false);
  ui::Controllo& b = Crea(ui::Tipo::CommandButton, "ComSTampa");
  b.Move(840, 1080, 2640, 735);
  b.SetFont(grassetto);
  b.SetCaption(messaggi::Testo(MsgStampa::ComInterrompi));
  b.SetToolTipText(messaggi::Testo(MsgStampa::SuggInterrompi));
}

void frmStampaInCorso::MostraAvanzamento(int pagina) {
  const bool si = pagina > 0;
  // Page 0 or below hides both labels, which is also how the constructor leaves them.
  C("LblPrePag").SetVisible(si);
  C("LblPag").SetVisible(si);
  char buf[16];
  // Page 7 shows as 007 and page 1234 in full; 16 characters hold any int, sign included.
  std::snprintf(buf, sizeof buf, "%03d", pagina);
  C("LblPag").SetCaption(buf);
}

bool frmStampaInCorso::ChiediEmailLogPwd() {
  // The panel asks the user again and reloads the options of this print;
  // with no print under way there is nothing being sent.
  if (!ogStampa) return false;
  // Set before the call, because the panel works on the print held there.
  AziendaUtilStampe::goStampaEmail = ogStampa;
  return AziendaUtilStampe::ChiediDatiEmail(true, true);
}

// The window stays open after a click: the print is just given state 1.
void frmStampaInCorso::ComSTampa_Click() {
  if (ogStampa) ogStampa->SetStatoStampa(1);
}

void frmStampaInCorso::Form_Load() {
  osRisVidKey = "StaVid";
  double fattore = -2;
  try {
    RisVid::ScalaForm(*this, 0, fattore, {vb::Variant("picLogo"), vb::Variant(-1), vb::Variant(2)});
  } catch (...) {
    // Scaling is cosmetic: without it the window keeps its designed sizes.
  }
}

void frmStampaInCorso::Form_Unload(int&) {
  // The print is not owned here, so the pointer is dropped and not deleted.
  ogStampa = nullptr;
  mainDdt::ChiudiProgramma(0);
}

void frmStampaInCorso::Click(ui::Controllo& c) {
  if (vb::UgualeTesto(c.Name(), "ComSTampa")) ComSTampa_Click();
}

const ui::Membri& frmStampaInCorso::MembriPerNome() const {
  static const ui::Membri m = ui::MembriDi<frmStampaInCorso>().Con(membri::ScalaEChiave<frmStampaInCorso>);
  return m;
}

frmStampaInCorso& FrmStampaInCorsoGlob() {
  // Created at the first call; later calls get the same window.
  static frmStampaInCorso* f = new frmStampaInCorso();
  return *f;
}
