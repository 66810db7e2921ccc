#pragma once
// Lays out the controls of a window as its constructor creates them, in
// the order the user tabs through them: each one created, put in its
// container, moved and given the next tab index.
#include <string>
#include <type_traits>

#include "platform/ui/Controllo.h"
#include "platform/ui/Form.h"

namespace ui {

class Disposizione {
 public:
  // Tab indexes from `primoTab` on.
  explicit Disposizione(Form& f, int primoTab = 0) : tab(primoTab), form_(f) {}

  // Control `nome` (element `indice` of its array; -1 none) of kind `t`, a
  // T for the kinds with a class of their own (a FlexGrid is made as one
  // all the same), in container `cont` (nullptr: the form) at x, y, w, h,
  // with caption `testo` unless empty.
  template <class T = Controllo>
  T& Metti(Tipo t, const std::string& nome, int indice, Controllo* cont, long x, long y, long w, long h,
           const std::string& testo = {}) {
    T* c;
    if constexpr (std::is_same_v<T, Controllo>) c = &Crea(t, nome, indice);
    else c = &form_.Crea<T>(t, nome, indice);
    Colloca(*c, cont, x, y, w, h, testo);
    return *c;
  }
  // The same, straight on the form.
  Controllo& operator()(Tipo t, const std::string& nome, int indice, long x, long y, long w, long h) {
    return Metti(t, nome, indice, nullptr, x, y, w, h);
  }
  Controllo& operator()(Tipo t, const std::string& nome, int indice, Controllo* cont, long x, long y, long w,
                        long h, const std::string& testo = {}) {
    return Metti(t, nome, indice, cont, x, y, w, h, testo);
  }

  // The next tab index.
  int tab;

 private:
  Controllo& Crea(Tipo t, const std::string& nome, int indice);
  void Colloca(Controllo& c, Controllo* cont, long x, long y, long w, long h, const std::string& testo);
  Form& form_;
};

}  // namespace ui
