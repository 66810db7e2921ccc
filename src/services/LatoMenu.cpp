// What the shared services ask the menu server beside the parameters: the code
// behind LatoMenu.h, where its purpose is told.
#include "services/LatoMenu.h"

#include "common/Globali.h"
#include "platform/linguaggio/Errore.h"
#include "platform/menu/ClientMenu.h"
#include "services/Servizi_Messaggi.h"

namespace servizi {

namespace {

// Built at the first call, so answers can be installed even while other static objects are still
// being set up.
LatoMenu& Lato() {
  static LatoMenu l;
  return l;
}

menu::ClientMenu& Client() {
  if (!G().goMenuClient) vb::Solleva(vb::ErrChiamataNonValida, messaggi::Testo(MsgServizi::MenuNonInEsecuzione));
  return *G().goMenuClient;
}

}  // namespace

// Replaces the whole set, not single members: those left unset go to the client again. Passing the
// returned value back in restores the former state.
LatoMenu ImpostaLatoMenu(LatoMenu pgLato) {
  LatoMenu prima = std::move(Lato());
  Lato() = std::move(pgLato);
  return prima;
}

std::string UtenteMenu() {
  if (Lato().Utente) return Lato().Utente();
  return G().goMenuClient ? G().goMenuClient->Utente() : std::string();
}

namespace {
// Kept apart from LatoMenu, so ImpostaLatoMenu neither replaces nor restores the terminal's
// answer.
std::function<std::string()>& Terminale() {
  static std::function<std::string()> t;
  return t;
}
}  // namespace

std::string TerminaleMenu() {
  if (Terminale()) return Terminale()();
  return G().goMenuClient ? G().goMenuClient->Terminale() : std::string();
}

std::function<std::string()> ImpostaTerminaleMenu(std::function<std::string()> pfTerminale) {
  std::function<std::string()> prima = std::move(Terminale());
  Terminale() = std::move(pfTerminale);
  return prima;
}

// The installed answer comes first, and Client() is reached only without one; that is why a
// program with its own answers needs no menu client and gets no error here.
void ScriviValoreLancio(const std::string& psNome, int piTipo, bool pbFlag, const vb::Variant& pvValore) {
  if (Lato().ScriviValoreLancio) return Lato().ScriviValoreLancio(psNome, piTipo, pbFlag, pvValore);
  Client().ScriviValoreLancio(psNome, piTipo, pbFlag, pvValore);
}

void LanciaProgramma(const std::string& psSezione, const std::string& psModo) {
  if (Lato().LanciaProgramma) return Lato().LanciaProgramma(psSezione, psModo);
  Client().LanciaProgramma(psSezione, psModo);
}

}  // namespace servizi
