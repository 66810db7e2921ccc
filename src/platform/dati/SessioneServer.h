#pragma once
// The session a connection holds on the database server, as the lock rows
// of earlier builds recorded it (LockGest.Sessione): the server's process
// for the session and the moment the session began, so that a process id
// the server gives again to a later session is never taken for the old
// one. Rows written now name the program's presence instead (Presenza.h).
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

}  // namespace dati
