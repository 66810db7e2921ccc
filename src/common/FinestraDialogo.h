#pragma once
// A dialog of the program: a window with no command bars of its own, its
// fields in the control arrays txt, lab and label1. It takes the keys as
// every dialog does: the program's keys (AziendaUtil::GestKeyDown), then,
// for a key they leave, the bars' (GestTastiBarra); the characters through
// the filter of GestKeyPress.
#include <string>
#include <utility>

#include "platform/ui/Form.h"

class FinestraDialogo : public ui::Form {
 public:
  explicit FinestraDialogo(std::string nome) : ui::Form(std::move(nome)) {}

  void Form_KeyDown(int& KeyCode, int Shift) override;
  void Form_KeyPress(int& KeyAscii) override;

  ui::Controllo& txt(int n) const { return C("txt", n); }
  ui::Controllo& lab(int n) const { return C("lab", n); }
  ui::Controllo& label1(int n) const { return C("label1", n); }
};
