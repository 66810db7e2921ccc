#pragma once
// The run time's input box in a window of the program: a prompt, a text box
// with the proposed value, "&Ok" and "&Annulla". The program installs it
// for vb::InputBox; Esc, "&Annulla" and the close box answer "" as the
// legacy box did, Enter answers the text. Once the menu's "fine" has
// closed the program it shows nothing and answers "" (frmMsgCom's
// NessunoRisponde).
#include <string>

#include "platform/ui/Form.h"

class frmInputBox : public ui::Form {
 public:
  frmInputBox();

  static std::string InputBoxFinestra(const std::string& prompt, const std::string& titolo,
                                      const std::string& predefinito);

  void Form_Load() override;
  void Click(ui::Controllo& c) override;

 private:
  bool mbConfermato = false;
};
