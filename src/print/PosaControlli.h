#pragma once
// The print windows draw their controls in code, one call a control: made
// on the window, set on its container (none: the window), placed, given
// the next tab index and its caption. A grid is made as a FlexGrid.
#include <string>

#include "platform/ui/Form.h"
#include "platform/ui/Griglia.h"

class PosaControlli {
 public:
  // The tab indexes run from `piTab`: each pane of a window has its own
  // range.
  PosaControlli(ui::Form& f, int piTab) : f_(f), tab_(piTab) {}

  ui::Controllo& operator()(ui::Tipo t, const std::string& nome, int indice, ui::Controllo* cont, long x, long y,
                            long w, long h, const std::string& testo = {}) {
    ui::Controllo& c = t == ui::Tipo::FlexGrid ? f_.Crea<ui::FlexGrid>(t, nome, indice) : f_.Crea(t, nome, indice);
    if (cont) c.SetContainer(cont);
    c.Move(x, y, w, h);
    c.SetTabIndex(tab_++);
    if (!testo.empty()) c.SetCaption(testo);
    return c;
  }
  // The tab index the next control gets.
  int Tab() const { return tab_; }

 private:
  ui::Form& f_;
  int tab_;
};
