// A dialog of the program: the code behind FinestraDialogo.h, where its purpose
// is told.
#include "common/FinestraDialogo.h"

#include "common/AziendaUtil.h"

void FinestraDialogo::Form_KeyDown(int& KeyCode, int Shift) {
  if (AziendaUtil::GestKeyDown({.piKeyCode = KeyCode,
                                .piShift = Shift,
                                .pgForm = *this,
                                .piComPag = 0,
                                .piComlin = 0,
                                .piLinPag = 0,
                                .piRis1 = 0,
                                .piLisPag = 0,
                                .piRis2 = 0}) > 0)
    return;
  std::string tasto, tastoAlt;
  AziendaUtil::GestTastiBarra({.piKeyCode = KeyCode,
                               .piShift = Shift,
                               .pgForm = *this,
                               .piComPag = 0,
                               .piComlin = 0,
                               .piLinPag = 0,
                               .piRis1 = 0,
                               .piLisPag = 0,
                               .piRis2 = 0,
                               .piRis3 = 0,
                               .psTasto = tasto,
                               .psTastoAlt = tastoAlt,
                               .pbRicercaDopoSalva = false});
}

void FinestraDialogo::Form_KeyPress(int& KeyAscii) { KeyAscii = AziendaUtil::GestKeyPress(KeyAscii, *this); }
