// The layout helper of Disposizione.h: a control created on the form (a
// flexible grid as its own class, see Griglia.h), then put in its container,
// moved and given the next tab index, so that the order the constructor
// writes is the order the user tabs through.
#include "platform/ui/Disposizione.h"

#include "platform/ui/Griglia.h"

namespace ui {

Controllo& Disposizione::Crea(Tipo t, const std::string& nome, int indice) {
  if (t == Tipo::FlexGrid) return form_.Crea<FlexGrid>(t, nome, indice);
  return form_.Crea(t, nome, indice);
}

void Disposizione::Colloca(Controllo& c, Controllo* cont, long x, long y, long w, long h, const std::string& testo) {
  if (cont) c.SetContainer(cont);
  c.Move(x, y, w, h);
  c.SetTabIndex(tab++);
  if (!testo.empty()) c.SetCaption(testo);
}

}  // namespace ui
