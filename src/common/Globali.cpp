// Program-wide variables: the code behind Globali.h, where its purpose is told.
#include "common/Globali.h"

#include "common/Comuni_Messaggi.h"
#include "platform/dati/Presenza.h"
#include "platform/linguaggio/Errore.h"

Globali& G() {
  static Globali g;
  return g;
}

void AzzeraGlobali() {
  G() = Globali{};
  // The program the globals were is over: its presence with it.
  dati::presenza::Azzera();
}

menu::ClientMenu& ClientDelMenu() {
  auto& c = G().goMenuClient;
  if (!c) vb::Solleva(vb::ErrOggettoNonImpostato, messaggi::Testo(MsgComuni::OggettoNonImpostato, {"goMenuClient"}));
  return *c;
}
