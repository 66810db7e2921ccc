// The server session of a connection (SessioneServer.h): its id as the
// server's backend process and the start of the session, and whether a
// recorded id still names a live session. A SQLite file has no sessions.
// The recovery utility tests the ids of lock rows of earlier builds.
#include "platform/dati/SessioneServer.h"

#include <cstdint>
#include <cstdlib>

#include "platform/linguaggio/Errore.h"

namespace dati {

namespace {

// The start in seconds since the epoch with its microseconds, as text:
// written and compared the same way on both sides.
constexpr const char* kAvvio = "extract(epoch from backend_start)::numeric(20,6)::text";

}  // namespace

std::string IdSessione(Connessione& c) {
  if (c.Tipo() != TipoMotore::Server) return {};
  try {
    const Risultato r = c.Interroga(std::string("SELECT pg_backend_pid()::text || '@' || ") + kAvvio +
                                    " FROM pg_stat_activity WHERE pid = pg_backend_pid()");
    if (r.righe.empty() || r.righe[0].empty()) return {};
    return vb::TestoNullVuoto(r.righe[0][0]);
  } catch (const vb::Errore&) {
    return {};
  }
}

std::optional<bool> SessioneConnessa(Connessione& c, const std::string& id) {
  if (c.Tipo() != TipoMotore::Server) return std::nullopt;
  const size_t at = id.find('@');
  if (at == 0 || at == std::string::npos || at + 1 >= id.size()) return std::nullopt;
  char* fine = nullptr;
  const long pid = std::strtol(id.c_str(), &fine, 10);
  if (fine != id.c_str() + at || pid <= 0) return std::nullopt;
  const Risultato r = c.Interroga(std::string("SELECT ") + kAvvio + " FROM pg_stat_activity WHERE pid = ?",
                                  {vb::Variant(static_cast<int32_t>(pid))});
  if (r.righe.empty()) return false;
  for (const auto& riga : r.righe) {
    const std::string avvio = riga.empty() ? std::string() : vb::TestoNullVuoto(riga[0]);
    // Another user's session may come without its start: it cannot be told
    // from the one recorded.
    if (avvio.empty()) return std::nullopt;
    if (avvio == id.substr(at + 1)) return true;
  }
  // The server gave the process to a later session.
  return false;
}

}  // namespace dati
