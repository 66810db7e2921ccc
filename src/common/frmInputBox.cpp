// The run time's input box in a window of the program: the code behind
// frmInputBox.h, where its purpose is told.
#include "common/frmInputBox.h"

#include <algorithm>
#include <memory>

#include "common/Comuni_Messaggi.h"
#include "common/Globali.h"
#include "common/RisVid.h"
#include "common/Windll.h"
#include "common/frmMsgCom.h"
#include "platform/linguaggio/MsgBox.h"
#include "platform/linguaggio/Testo.h"

using ui::Tipo;

namespace {

// Design sizes, in twips: the legacy box's proportions.
constexpr long kLargForm = 6240, kAltForm = 2160;
constexpr long kMargine = 120, kLargBottone = 1215, kAltBottone = 375;

}  // namespace

frmInputBox::frmInputBox() : Form("frmInputBox") {
  Move(0, 0, kLargForm, kAltForm);
  SetBorderStyle(3);
  SetMinButton(false);
  SetMaxButton(false);
  // Three margins: left of the prompt, between it and the buttons, and right of the buttons. 6240
  // - 360 - 1215 leaves 4665 for the text.
  const long largTesto = kLargForm - 3 * kMargine - kLargBottone;
  auto& lab = Crea(Tipo::Label, "LabPrompt");
  lab.Move(kMargine, kMargine, largTesto, 1035);
  lab.SetWordWrap(true);
  auto& ok = Crea(Tipo::CommandButton, "ComOk");
  ok.SetCaption(messaggi::Testo(MsgComuni::ComInputOk));
  ok.Move(kLargForm - kMargine - kLargBottone, kMargine, kLargBottone, kAltBottone);
  ok.SetDefault(true);
  auto& no = Crea(Tipo::CommandButton, "ComAnnulla");
  no.SetCaption(messaggi::Testo(MsgComuni::ComInputAnnulla));
  no.Move(ok.Left(), ok.Top() + kAltBottone + kMargine, kLargBottone, kAltBottone);
  no.SetCancel(true);
  auto& txt = Crea(Tipo::TextBox, "txtValore");
  txt.Move(kMargine, 1260, kLargForm - 2 * kMargine, 315);
  // Created last but first in the tab order, so the user can type at once; Tab then goes to Ok and
  // Annulla.
  txt.SetTabIndex(0);
  ok.SetTabIndex(1);
  no.SetTabIndex(2);
}

void frmInputBox::Form_Load() { RisVid::ScalaForm(*this, 0, G().gdRisVidMsgCom); }

void frmInputBox::Click(ui::Controllo& c) {
  if (vb::UgualeTesto(c.Name(), "ComOk")) mbConfermato = true;
  else if (!vb::UgualeTesto(c.Name(), "ComAnnulla")) return;
  // Hidden, not unloaded: InputBoxFinestra still has to read mbConfermato and the text once its
  // modal Show returns.
  Hide();
}

std::string frmInputBox::InputBoxFinestra(const std::string& prompt, const std::string& titolo,
                                          const std::string& predefinito) {
  // After the menu's "fine" nobody would answer it: the empty answer, as
  // "Annulla" gives.
  if (frmMsgCom::NessunoRisponde(prompt)) return std::string();
  // A new window for each call, so mbConfermato starts false and no earlier answer is left in it.
  auto f = std::make_unique<frmInputBox>();
  // Declared after f, so destroyed before it: Unload runs on a living form, also when a later step
  // throws.
  struct Rilascio {
    frmInputBox& f;
    ~Rilascio() { f.Unload(); }
  } rilascio{*f};
  f->Load();
  f->SetCaption(titolo.empty() ? vb::TitoloApplicazione() : titolo);
  f->C("LabPrompt").SetCaption(prompt);
  auto& txt = f->C("txtValore");
  txt.SetText(predefinito);
  txt.SetSelStart(0);
  // The whole proposed value is selected, so typing replaces it.
  txt.SetSelLength(static_cast<int>(predefinito.size()));
  auto& schermo = ui::Screen();
  // Placed only after Load, because the scaling in Form_Load may change the size the centring is
  // worked out from.
  f->Move(std::max(0L, (schermo.Width - f->Width()) / 2),
          std::max(0L, (Windll::AltezzaUtileSchermo() - f->Height()) / 2));
  f->Show(1);
  // The result is copied out before rilascio unloads the form. Ok on an emptied box also gives "",
  // which the caller cannot tell from Annulla.
  return f->mbConfermato ? f->C("txtValore").Text() : std::string();
}
