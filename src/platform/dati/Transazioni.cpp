// The process-wide workspace of Transazioni.h: the connections of the
// process, the nesting depth of the open transaction, and the commit or
// rollback of every connection that joined it. Kept outside any one
// GestDatabase because the legacy transaction spanned all of them.
#include "platform/dati/Transazioni.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "platform/dati/Motore.h"
#include "platform/linguaggio/Errore.h"
#include "platform/dati/ErroriDati_Messaggi.h"
#include "platform/linguaggio/TestiMessaggi.h"

namespace dati {

namespace {

struct Workspace {
  std::vector<Connessione*> connessioni;
  int livello = 0;
};

// Never destroyed: databases held by other static objects (the program's
// globals) forget their connections here when the process ends, after a
// static workspace would already be gone.
Workspace& Ws() {
  static Workspace* w = new Workspace;
  return *w;
}

}  // namespace

void RegistraConnessione(Connessione* c) { Ws().connessioni.push_back(c); }

void DimenticaConnessione(Connessione* c) {
  auto& v = Ws().connessioni;
  v.erase(std::remove(v.begin(), v.end(), c), v.end());
}

void PartecipaTransazione(Connessione& c) {
  const int livello = Ws().livello;
  while (c.LivelloTransazione() < livello) c.IniziaTransazione();
}

void IniziaTransWorkspace() { ++Ws().livello; }

void ConfermaTransWorkspace() {
  Workspace& w = Ws();
  if (w.livello == 0) vb::Solleva(ErrSenzaTransazione, messaggi::Testo(MsgErroriDati::ConfermaSenzaTransazione));
  // A commit that fails leaves that connection rolled back (the engine sees
  // to it): the transaction is over either way. The connections after it
  // are rolled back too, so none stays inside a transaction that nobody
  // will end, holding its lock and waiting to commit old writes with the
  // next one. Those committed before it stay committed: the engines know
  // no commit across connections.
  --w.livello;
  std::exception_ptr errore;
  for (Connessione* c : w.connessioni) {
    if (c->LivelloTransazione() <= w.livello) continue;
    // Levels above this one that an earlier failure left open (an inner
    // commit that failed, its error passed over): that inner work was not
    // saved, and is not saved now with the rest.
    if (c->LivelloTransazione() > w.livello + 1) AnnullaDopoErrore(*c, w.livello + 1);
    if (errore) {
      try {
        c->AnnullaTransazione();
      } catch (...) {
        // On an error's way out: that error is the one reported; a transaction that cannot be
        // rolled back either is dropped with its connection.
      }
      continue;
    }
    try {
      c->ConfermaTransazione();
    } catch (...) {
      errore = std::current_exception();
    }
  }
  if (errore) std::rethrow_exception(errore);
}

void AnnullaTransWorkspace() {
  Workspace& w = Ws();
  // An error handler may roll back after a failed commit already closed the
  // transaction: nothing is left to undo then.
  if (w.livello == 0) return;
  --w.livello;
  // Every connection is rolled back even if one refuses: a rollback is
  // mostly an error's way out, whose error is the one reported, and a
  // transaction the engine will not roll back goes with its connection.
  // Down to this level, levels an inner commit that failed left open
  // included: a connection never stays inside a transaction nobody ends.
  for (Connessione* c : w.connessioni) AnnullaDopoErrore(*c, w.livello);
}

int LivelloTransWorkspace() { return Ws().livello; }

}  // namespace dati
