// A dialog of the program: the code behind FinestraDialogo.h, where its purpose
// is told.
#include "common/FinestraDialogo.h"

#include "common/AziendaUtil.h"

void FinestraDialogo::Form_KeyDown(int& KeyCode, int Shift) {
  if (AziendaUtil::GestKeyDown({.piKeyCode = KeyCode, .piShift = Shift, .pgForm = *this}) > 0) return;
  std::string tasto, tastoAlt;
  AziendaUtil::GestTastiBarra({.piKeyCode = KeyCode, .piShift = Shift, .pgForm = *this, .psTasto = tasto,
                               .psTastoAlt = tastoAlt, .pbRicercaDopoSalva = false});
}

void FinestraDialogo::Form_KeyPress(int& KeyAscii) {
  KeyAscii = AziendaUtil::GestKeyPress({.piKeyAscii = KeyAscii, .pgForm = *this});
}
