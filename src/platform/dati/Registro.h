#pragma once
// The program's log of the engines' own words. When the surroundings fail
// (the server gone, the disk full, the file held or read-only) the user
// reads an Italian message naming the cause; what the driver or SQLite
// said, in its own language and detail, is written here for whoever
// looks into the fault afterwards. The log is the program's standard
// error, one line per fault with the moment and the process.
#include <functional>
#include <string>
#include <utility>

#include "platform/linguaggio/Errore.h"

namespace dati {

// Writes one line: `causa` (the Italian text the user was shown) and
// `motore` (the engine's own text), from `origine` ("SQLite", "ODBC").
void RegistraGuasto(const std::string& origine, const std::string& causa, const std::string& motore);

// Where the lines go instead of the standard error (the tests read them);
// an empty function gives the standard error back. Returns the previous one.
using Registratore = std::function<void(const std::string& riga)>;
Registratore ImpostaRegistro(Registratore r);

// Writes the line of a rollback that did not go, from `origine`, with the
// engine's own words.
void RegistraAnnullamentoNonRiuscito(const std::string& origine, const std::string& motore);

// Rolls back on an error's way out. The error being handled is the one the
// user reads, so a rollback that fails as well is not raised over it (the
// transaction goes with its connection); but it is a fault of its own, and
// whoever looks into it afterwards finds it here, from `origine`.
template <class Annulla>
void AnnullaRegistrando(const std::string& origine, Annulla&& annulla) {
  try {
    std::forward<Annulla>(annulla)();
  } catch (const vb::Errore& e) {
    RegistraAnnullamentoNonRiuscito(origine, e.Description());
  }
}

}  // namespace dati
