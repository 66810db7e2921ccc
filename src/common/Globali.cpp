// Program-wide variables: the code behind Globali.h, where its purpose is told.
#include "common/Globali.h"

#include "common/Comuni_Messaggi.h"
#include "platform/linguaggio/Errore.h"

Globali& G() {
  static Globali g;
  return g;
}

void AzzeraGlobali() { G() = Globali{}; }

menu::ClientMenu& ClientDelMenu() {
  auto& c = G().goMenuClient;
  if (!c) vb::Solleva(vb::ErrOggettoNonImpostato, messaggi::Testo(MsgComuni::OggettoNonImpostato, {"goMenuClient"}));
  return *c;
}
