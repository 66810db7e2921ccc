#pragma once
// A test picking a row of a grid by what it shows, as the user reads it.
#include <string>

#include "platform/ui/Griglia.h"

namespace prova {

// The first row of `g` whose first two cells read `primo` and `secondo`
// made the current one; false when no row does.
inline bool VaiARiga(ui::Griglia& g, const std::string& primo, const std::string& secondo) {
  for (long p = 0; p < g.NumRigheEsatto(); ++p)
    if (g.TestoCella(p, 0) == primo && g.TestoCella(p, 1) == secondo) {
      g.VaiARiga(p);
      return true;
    }
  return false;
}

}  // namespace prova
