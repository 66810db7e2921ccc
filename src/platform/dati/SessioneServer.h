#pragma once
// The session a connection holds on the database server, recorded where
// others must later tell whether that connection is still there (the
// document locks): the server's process for the session and the moment the
// session began, so that a process id the server gives again to a later
// session is never taken for the old one.
#include <optional>
#include <string>

#include "platform/dati/Motore.h"

namespace dati {

// "<server process>@<start of the session>" of the connection; "" on a file
// database, or when the server does not tell.
std::string IdSessione(Connessione& c);

// Whether the session `id` (as IdSessione gave it) is still connected to the
// server of `c`: nullopt when it cannot be told (a file database, an id not
// of this form, a session the server does not show to this user).
std::optional<bool> SessioneConnessa(Connessione& c, const std::string& id);

// The document locks (table LockGest) this program took on `c` name its
// session. When the server drops the connection and the program takes it
// up again, the session is a new one: from then on those rows, told apart
// by the machine, the process and the moment the process started, name the
// new session, so that the recovery utility never takes a lock of a program
// still at work for one whose program has gone. Nothing on a file database.
void SegueSessioneBlocchi(Connessione& c, const std::string& macchina, long processo, const std::string& avvio);

}  // namespace dati
