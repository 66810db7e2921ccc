#pragma once
// The drawing of a document sub-window's controls: the line window and the
// level rows of a line lay their fields out alike, rows of text boxes on a
// pitch, captions and blue descriptions lined up with them, each control
// created in tab order on the container in force. Geometry in twips.
#include <string>

#include "platform/ui/Form.h"

class DisegnoForm {
 public:
  static constexpr long kPasso = 345;
  static constexpr long kAltTesto = 300;
  static constexpr long kScostaLab = 30;
  static constexpr long kAltLab = 255;

  explicit DisegnoForm(ui::Form& f) : f_(f) {}

  // The container the next controls go on (none: the window).
  ui::Controllo* cont = nullptr;

  template <class T = ui::Controllo>
  T& Metti(ui::Tipo t, const std::string& nome, int indice, long x, long y, long w, long h) {
    T& c = f_.Crea<T>(t, nome, indice);
    // Inside a container the contents keep clear of its sunken frame.
    if (cont) {
      c.SetContainer(cont);
      x += 45;
      y += 15;
    }
    c.Move(x, y, w, h);
    c.SetTabIndex(tab_++);
    return c;
  }
  long Riga(int r) const { return 30 + r * kPasso; }
  // A caption `label1`(n).
  ui::Controllo& Cap(int n, const std::string& testo, long x, int r, long w);
  // A text box `txt`(n).
  ui::Controllo& Txt(int n, long x, int r, long w);
  // A description `lab`(n), blue.
  ui::Controllo& Lab(int n, long x, int r, long w);
  // The look-up button `ComHlp`(n).
  ui::Controllo& Hlp(int n, long x, int r);
  // A bound box the user never sees: a check or combo box shows it.
  ui::Controllo& Nascosto(int n, const char* nome = "txt");
  ui::Controllo& Bottone(const std::string& nome, int indice, const std::string& testo, long x, int r, long w);
  // A check box `che`(n).
  ui::Controllo& Casella(int n, const std::string& testo, long x, int r, long w);
  // A drop-down list `cob`(n).
  ui::Controllo& Combo(int n, long x, int r, long w);
  // A picture box without border, out of the tab order.
  ui::Controllo& Contenitore(const std::string& nome, int indice, long x, long y, long w, long h);

 private:
  ui::Form& f_;
  int tab_ = 0;
};
