#include "platform/ui/Disposizione.h"

namespace ui {

void Disposizione::Colloca(Controllo& c, Controllo* cont, long x, long y, long w, long h, const std::string& testo) {
  if (cont) c.SetContainer(cont);
  c.Move(x, y, w, h);
  c.SetTabIndex(tab++);
  if (!testo.empty()) c.SetCaption(testo);
}

}  // namespace ui
