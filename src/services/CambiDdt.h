#pragma once
// Who last changed a DDT's state or deleted it: the program's own record
// (table DdtUltimoCambio, one row a DDT), written by this program and its
// print program in the transaction of the change itself. A window that
// showed the DDT as it was, and finds it changed, names who changed it
// from the record, read once, only when the refusal is told. The suite's
// other programs (the invoicing that evades a DDT) record nothing: a
// change the record does not tell (another state, another state before,
// no row) is told without naming anyone.
#include <cstdint>
#include <string>

namespace dati {
class GestDatabase;
}

namespace CambiDdt {

// Who made a change, as a lock row records its holder: the user, the
// computer their program runs on and, where it runs in one, the container
// ("?" one without a name).
struct Autore {
  std::string utente;
  std::string macchina;
  std::string contenitore;
};
// `utente` at work on this computer, in this program's container.
Autore Qui(const std::string& utente);
// Who made a change as the refusals name them, as a lock's holder is named
// (ComLock::Detentore): "mario sul computer T02", the container after it.
std::string Nome(const Autore& chi);

// A change of a DDT: its key, its state before and after ("" unprinted;
// blanks, case and Null alike), or its deletion (`dopo` then unused).
struct Cambio {
  int16_t anno = 0;
  int32_t numRif = 0;
  std::string prima;
  std::string dopo;
  bool cancellato = false;
};
// A change of state, and a deletion, as the calls name them.
inline Cambio DiStato(int16_t anno, int32_t numRif, const std::string& prima, const std::string& dopo) {
  return Cambio{anno, numRif, prima, dopo, false};
}
inline Cambio Cancellazione(int16_t anno, int32_t numRif, const std::string& prima) {
  return Cambio{anno, numRif, prima, std::string(), true};
}

// The change recorded as the last one of its DDT, by `chi`, in the
// transaction the caller has open for the change: it stands or goes with
// it. Nothing where the company lacks the table (its schema not completed,
// Completa). A failure is raised, and the change with it goes back.
void Registra(dati::GestDatabase& db, const std::string& conn, const Cambio& cambio, const Autore& chi);
// The same on the program's company, by the menu's user on this computer.
void Registra(const Cambio& cambio);

// A new DDT stored under the number (in its insert's transaction): what
// the record says of an earlier DDT of that number, deleted, is no
// longer said of this one.
void Dimentica(dati::GestDatabase& db, const std::string& conn, int16_t anno, int32_t numRif);
void Dimentica(int16_t anno, int32_t numRif);

// Who made the change `visto` (what the window showed, `prima`, and what
// is stored now, `dopo`, or the DDT gone), as a lock's holder is named
// ("mario sul computer T02"): "" when the record does not tell that very
// change, or cannot be read (a read that fails names nobody, never the
// wrong one). One read.
std::string Chi(dati::GestDatabase& db, const std::string& conn, const Cambio& visto);
std::string Chi(const Cambio& visto);

// The table added to a company that lacks it (made by an earlier build):
// at the program's start, outside any action of the user. A company that
// cannot take it (read-only, a role without the right) goes on without
// the record: written to the log, tried again at the next start.
void Completa(dati::GestDatabase& db, const std::string& conn);

}  // namespace CambiDdt
