#pragma once
// The boxes of the lot windows that show a value without taking typing
// (locked): a key that would change their text is answered, never lost in
// silence, and the box does not take the focus colour that promises an
// edit.
#include "common/Comuni_Messaggi.h"
#include "common/frmMsgCom.h"
#include "platform/ui/Form.h"

namespace lotti {

// The locked text box with the focus when the key would change its text (a
// character, Backspace, Delete); nullptr for any other key or box.
inline ui::Controllo* BoxNonScrivibile(const ui::Form& f, int KeyCode, int KeyAscii) {
  ui::Controllo* a = f.ActiveControl();
  if (!a || a->tipo() != ui::Tipo::TextBox || !a->Locked()) return nullptr;
  return KeyAscii >= 32 || KeyAscii == 8 || KeyCode == ui::vbKeyDelete ? a : nullptr;
}

// The same key told in the message window, by a window without a status
// bar: the key is taken away and true answered when it was such a key.
inline bool AvvisaNonScrivibile(const ui::Form& f, int& KeyCode, int& KeyAscii) {
  if (!BoxNonScrivibile(f, KeyCode, KeyAscii)) return false;
  KeyCode = KeyAscii = 0;
  frmMsgCom::msgCom(messaggi::Testo(MsgComuni::SolaConsultazione));
  return true;
}

}  // namespace lotti
