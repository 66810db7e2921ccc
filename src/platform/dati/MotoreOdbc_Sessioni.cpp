// The pool of reading sessions: second connections with the same connect
// text, each reading one snapshot in a read-only transaction, so that a
// cursor's rows come as they are fetched while the program's own
// connection stays free for its writes. A connection holds only a few at
// once (the server's connection count is shared by every workstation),
// and keeps fewer idle for the next cursor.
#include <cctype>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dati/MotoreOdbc_Interno.h"

namespace dati::odbc {

namespace {

constexpr size_t kLettoriAperti = 4;    // reading sessions held by cursors of one connection
constexpr size_t kLettoriInAttesa = 2;  // idle ones kept for the next cursor

}  // namespace

// Statements that take a lock a reading session's own share lock would
// hold up (the program's connection would wait for itself until its lock
// timeout).
bool BloccaLettori(std::string_view sql) {
  size_t i = 0;
  while (i < sql.size() && std::isspace(static_cast<unsigned char>(sql[i]))) ++i;
  size_t j = i;
  while (j < sql.size() && std::isalpha(static_cast<unsigned char>(sql[j]))) ++j;
  const std::string w = Maiuscolo(std::string(sql.substr(i, j - i)));
  if (w == "CREATE") {
    // CREATE OR REPLACE VIEW locks the view it replaces.
    const std::string resto = Maiuscolo(std::string(sql.substr(j, 40)));
    return resto.find("OR REPLACE") != std::string::npos && resto.find("VIEW") != std::string::npos;
  }
  for (const char* k : {"DROP", "ALTER", "TRUNCATE", "LOCK", "CLUSTER", "REINDEX", "VACUUM", "REFRESH"})
    if (w == k) return true;
  return false;
}

std::unique_ptr<Cursore> ConnessioneOdbc::ApriSuLettore(const std::string& sql, const std::vector<TipoCampo>* tipi) {
  if (senzaLettori_) return nullptr;
  size_t inUso = 0;
  for (const CursoreOdbc* c : cursori_) inUso += c->SuLettore() ? 1 : 0;
  if (inUso >= kLettoriAperti) return nullptr;
  std::unique_ptr<ConnessioneOdbc> l;
  if (!lettori_.empty()) {
    l = std::move(lettori_.back());
    lettori_.pop_back();
  } else {
    try {
      l = std::make_unique<ConnessioneOdbc>(connessione_, utente_, password_);
      l->perConto_ = this;
      // Every transaction of the session reads one snapshot and writes
      // nothing; the driver opens one with the cursor's first statement.
      l->Diretta("SET SESSION CHARACTERISTICS AS TRANSACTION ISOLATION LEVEL REPEATABLE READ, READ ONLY");
      l->isolamentoSessione_ = "REPEATABLE READ";
      l->Autocommit(false);
    } catch (const vb::Errore&) {
      // The server takes no more connections, say: cursors are held here.
      senzaLettori_ = true;
      return nullptr;
    }
  }
  const std::string nome = "ddt_cur" + std::to_string(++prossimoCursore_);
  // A read of a few rows is most of what a window does: the declaration
  // travels in the same message as the first fetch, one round trip less.
  // A text of several statements is declared alone, so that only its
  // declaration fails.
  const bool insieme = UnaIstruzione(sql);
  if (!insieme) {
    try {
      l->Diretta("DECLARE " + nome + " SCROLL CURSOR FOR " + sql);
    } catch (const vb::Errore& e) {
      Restituisci(std::move(l));
      // Held by another session: the connection would wait for them again.
      if (e.Number() == ErrBloccato) throw;
      // A text the session will not read (one that writes or takes locks):
      // the connection itself tries it.
      return nullptr;
    }
  }
  try {
    return std::make_unique<CursoreOdbc>(this, std::move(l), nome, sql, tipi,
                                         insieme ? "DECLARE " + nome + " SCROLL CURSOR FOR " + sql + "\n; "
                                                 : std::string());
  } catch (const vb::Errore& e) {
    // Held by another session: the connection would wait for them again.
    if (e.Number() == ErrBloccato) throw;
    // A failure at the first rows (a query that writes, which the session
    // refuses): the session went back with the cursor, and the connection
    // itself runs the query, raising its error if it has one.
    return nullptr;
  }
}

bool ConnessioneOdbc::FineLettura() {
  // Ends the session's transaction, its cursor and its snapshot with it.
  Conta();
  InAttesa attesa(vigilanza_);
  FineTransazioneAttesa(false);
  if (SQL_SUCCEEDED(SQLEndTran(SQL_HANDLE_DBC, dbc_, SQL_ROLLBACK))) return true;
  // Left unanswered: the rest of the action waits on that server no more.
  if (vigilanza_.Scaduta()) SilenzioQui();
  return false;
}

void ConnessioneOdbc::Restituisci(std::unique_ptr<ConnessioneOdbc> l) {
  // A session that cannot end its transaction (one the server closed) is
  // not reused.
  if (!l->FineLettura()) return;
  if (lettori_.size() < kLettoriInAttesa) lettori_.push_back(std::move(l));
}

}  // namespace dati::odbc
