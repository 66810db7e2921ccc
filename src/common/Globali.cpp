// Program-wide variables: the code behind Globali.h, where its purpose is told.
#include "common/Globali.h"

Globali& G() {
  static Globali g;
  return g;
}

void AzzeraGlobali() { G() = Globali{}; }
