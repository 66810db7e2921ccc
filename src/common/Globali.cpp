// Program-wide variables: the code behind Globali.h, where its purpose is told.
#include "common/Globali.h"

#include "platform/linguaggio/Errore.h"

Globali& G() {
  static Globali g;
  return g;
}

void AzzeraGlobali() { G() = Globali{}; }

menu::ClientMenu& ClientDelMenu() {
  auto& c = G().goMenuClient;
  if (!c) vb::Solleva(vb::ErrOggettoNonImpostato, "Variabile oggetto non impostata: goMenuClient");
  return *c;
}
