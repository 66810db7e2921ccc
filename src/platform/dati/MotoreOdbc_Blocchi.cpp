// Data another session holds past the wait: the user is told who holds
// them. By the time the server gives up the wait, the waiting statement is
// gone and with it what the server knew of its blockers; what stays is
// what the blockers themselves hold.
//
// A wait for a row: the server's context names the row ("while updating
// tuple (0,3) in relation "ddttest""), and the row names the transaction
// that locked or changed it (its xmax, or the members of the multixact
// there). The sessions of those transactions are the ones the user waited
// for, whatever their login; a session that only wrote other rows of the
// table is none of them.
//
// A wait for a table (LOCK TABLE, a change of its shape): the sessions that
// hold a lock on a table of the statement in a mode that keeps out the one
// the statement takes.
//
// The program's sessions are named "ddt mario@T01" on the server; others
// by their program, login and, where the server shows it, address. When
// the server will not say, "un'altra sessione del server": never a
// session that holds something else.
#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "platform/dati/MotoreOdbc.h"
#include "platform/dati/MotoreOdbc_Interno.h"
#include "platform/dati/Registro.h"
#include "platform/linguaggio/Testo.h"
#include "platform/dati/ErroriDati_Messaggi.h"
#include "platform/linguaggio/TestiMessaggi.h"

namespace dati::odbc {

namespace {

// The row in the server's context: its tuple "(0,3)" and, between the
// last quotes, its relation. Either empty when the context names no row.
// Only its first line: the lines after it tell the function and the
// statement the row was met in (a function of the run time on the server).
struct Tupla {
  std::string ctid;
  std::string relazione;
};

Tupla TuplaDelContesto(const std::string& tutto) {
  const std::string contesto = tutto.substr(0, tutto.find('\n'));
  Tupla t;
  const size_t q2 = contesto.rfind('"');
  const size_t q1 = q2 == std::string::npos || q2 == 0 ? std::string::npos : contesto.rfind('"', q2 - 1);
  if (q1 == std::string::npos) return t;
  for (size_t i = contesto.find('('); i != std::string::npos && i < q1; i = contesto.find('(', i + 1)) {
    const size_t j = contesto.find(')', i);
    if (j == std::string::npos || j > q1) break;
    const std::string dentro = contesto.substr(i + 1, j - i - 1);
    const size_t virgola = dentro.find(',');
    if (virgola == std::string::npos || virgola == 0 || virgola + 1 == dentro.size()) continue;
    if (dentro.find_first_not_of("0123456789,") != std::string::npos) continue;
    t.ctid = "(" + dentro + ")";
    t.relazione = contesto.substr(q1 + 1, q2 - q1 - 1);
    return t;
  }
  return t;
}

std::string Identificatore(const std::string& nome) {
  std::string s = "\"";
  for (char c : nome) {
    s.push_back(c);
    if (c == '"') s.push_back('"');
  }
  return s + "\"";
}

// The tables a text names where rows are written or locked: those after
// UPDATE, FROM, INTO and JOIN, as the server folds them.
std::vector<std::string> Tabelle(const std::string& sql) {
  std::vector<std::string> out;
  std::string prima;
  size_t i = 0;
  while (i < sql.size()) {
    const unsigned char c = static_cast<unsigned char>(sql[i]);
    std::string parola;
    bool citata = false;
    if (c == '"') {
      const size_t j = sql.find('"', i + 1);
      if (j == std::string::npos) break;
      parola = sql.substr(i + 1, j - i - 1);
      citata = true;
      i = j + 1;
    } else if (c == '\'') {
      const size_t j = sql.find('\'', i + 1);
      if (j == std::string::npos) break;
      i = j + 1;
      prima.clear();
      continue;
    } else if (std::isalpha(c) || c == '_') {
      size_t j = i;
      while (j < sql.size() && (std::isalnum(static_cast<unsigned char>(sql[j])) || sql[j] == '_')) ++j;
      parola = sql.substr(i, j - i);
      i = j;
    } else {
      if (c != '.' && !std::isspace(c)) prima.clear();
      ++i;
      continue;
    }
    const std::string maiuscola = Maiuscolo(parola);
    if (!prima.empty() && (citata || (maiuscola != "SELECT" && maiuscola != "OF" && maiuscola != "NOWAIT" &&
                                      maiuscola != "SKIP" && maiuscola != "ONLY"))) {
      const std::string nome = citata ? parola : vb::LCase(parola);
      if (std::find(out.begin(), out.end(), nome) == out.end()) out.push_back(nome);
    }
    prima = !citata && (maiuscola == "UPDATE" || maiuscola == "FROM" || maiuscola == "INTO" || maiuscola == "JOIN")
                ? maiuscola
                : std::string();
  }
  return out;
}

// The table locks that keep out what the statements of `sql` take: a read
// (ACCESS SHARE) waits only for ACCESS EXCLUSIVE; a row lock (ROW SHARE)
// for EXCLUSIVE too; a write (ROW EXCLUSIVE) for SHARE and the stronger
// ones; a change of a table's shape, a LOCK, for any lock.
std::vector<std::string> ModiCheEscludono(const std::string& sql) {
  int forza = 0;  // 0 read, 1 row lock, 2 write, 3 any
  bool inizio = true;
  std::string prima;
  size_t i = 0;
  while (i < sql.size()) {
    const unsigned char c = static_cast<unsigned char>(sql[i]);
    if (c == '\'' || c == '"') {
      const size_t j = sql.find(static_cast<char>(c), i + 1);
      if (j == std::string::npos) break;
      i = j + 1;
      inizio = false;
      continue;
    }
    if (c == ';') {
      inizio = true;
      ++i;
      continue;
    }
    if (!std::isalpha(c) && c != '_') {
      ++i;
      continue;
    }
    size_t j = i;
    while (j < sql.size() && (std::isalnum(static_cast<unsigned char>(sql[j])) || sql[j] == '_')) ++j;
    const std::string w = Maiuscolo(sql.substr(i, j - i));
    i = j;
    if (w == "INSERT" || w == "UPDATE" || w == "DELETE" || w == "MERGE" || (inizio && w == "EXECUTE"))
      forza = std::max(forza, prima == "FOR" || prima == "NO" ? 1 : 2);
    else if (prima == "FOR" && (w == "SHARE" || w == "NO" || w == "KEY"))
      forza = std::max(forza, 1);
    else if (inizio && w != "SELECT" && w != "WITH" && w != "VALUES" && w != "TABLE" && w != "SAVEPOINT" &&
             w != "RELEASE" && w != "ROLLBACK" && w != "DECLARE" && w != "FETCH" && w != "MOVE" && w != "CLOSE" &&
             w != "SET" && w != "SHOW" && w != "BEGIN" && w != "START" && w != "COMMIT" && w != "PREPARE")
      forza = 3;
    prima = w;
    inizio = false;
  }
  static const char* const kModi[] = {"AccessExclusiveLock", "ExclusiveLock",         "ShareRowExclusiveLock",
                                      "ShareLock",           "ShareUpdateExclusiveLock", "RowExclusiveLock",
                                      "RowShareLock",        "AccessShareLock"};
  const size_t quanti = forza == 0 ? 1 : forza == 1 ? 2 : forza == 2 ? 4 : 8;
  return {std::begin(kModi), std::begin(kModi) + quanti};
}

// A session holding what was waited for, as the user reads it.
std::string Sessione(const std::vector<vb::Variant>& riga) {
  const std::string nome = riga[1].ToString(), login = riga[2].ToString(), da = riga[3].ToString();
  const std::string programma = nome.empty() ? messaggi::Testo(MsgErroriDati::ProgrammaSenzaNome) : nome;
  return da.empty() ? messaggi::Testo(MsgErroriDati::ChiBlocca, {programma, login, riga[0].ToString()})
                    : messaggi::Testo(MsgErroriDati::ChiBloccaDa, {programma, login, da, riga[0].ToString()});
}

// The sessions whose transactions hold row `t`: the one whose transaction
// id is the row's xmax, or those of the multixact's members when xmax is
// one (read only within the range of multixacts the database may still
// hold, so a transaction id is never read as one). When xmax could be
// either and both name sessions, nobody is named.
std::vector<std::string> TitolariRiga(ConnessioneOdbc& altra, const Tupla& t, long processo) {
  const Risultato r = altra.Interroga(
      "SELECT l.pid, coalesce(a.application_name, ''), coalesce(a.usename::text, ''),"
      " coalesce(host(a.client_addr), ''), p.membro"
      " FROM (SELECT xmax AS x FROM " + Identificatore(t.relazione) + " WHERE ctid = ?::tid) r"
      " CROSS JOIN LATERAL (SELECT r.x AS xid, false AS membro UNION ALL"
      " SELECT m.xid, true FROM pg_get_multixact_members(CASE WHEN mxid_age(r.x) BETWEEN 1 AND"
      " (SELECT mxid_age(datminmxid) FROM pg_database WHERE datname = current_database()) THEN r.x END) m) p"
      " JOIN pg_locks l ON l.locktype = 'transactionid' AND l.granted AND l.mode = 'ExclusiveLock'"
      " AND l.transactionid = p.xid"
      " LEFT JOIN pg_stat_activity a ON a.pid = l.pid"
      " WHERE l.pid <> ? ORDER BY l.pid",
      {vb::Variant(t.ctid), vb::Variant(processo)}, nullptr);
  std::vector<std::string> chi;
  std::vector<long> visti;
  bool diretti = false, membri = false;
  for (const auto& riga : r.righe) {
    if (riga.size() < 5) continue;
    (riga[4].ToBool() ? membri : diretti) = true;
    const long pid = riga[0].ToLong();
    if (std::find(visti.begin(), visti.end(), pid) != visti.end()) continue;
    visti.push_back(pid);
    chi.push_back(Sessione(riga));
  }
  if (diretti && membri) return {};
  return chi;
}

// The sessions holding a lock on `tabelle` in one of `modi`.
std::vector<std::string> TitolariTabelle(ConnessioneOdbc& altra, const std::vector<std::string>& tabelle,
                                         const std::vector<std::string>& modi, long processo) {
  std::vector<vb::Variant> par{vb::Variant(processo)};
  auto elenco = [&par](const std::vector<std::string>& valori) {
    std::string s;
    for (const std::string& v : valori) {
      s += s.empty() ? "?" : ", ?";
      par.emplace_back(v);
    }
    return s;
  };
  const std::string inTabelle = elenco(tabelle);
  const std::string inModi = elenco(modi);
  const Risultato r = altra.Interroga(
      "SELECT DISTINCT l.pid, coalesce(a.application_name, ''), coalesce(a.usename::text, ''),"
      " coalesce(host(a.client_addr), '')"
      " FROM pg_locks l JOIN pg_class c ON c.oid = l.relation LEFT JOIN pg_stat_activity a ON a.pid = l.pid"
      " WHERE l.locktype = 'relation' AND l.granted"
      " AND l.database = (SELECT oid FROM pg_database WHERE datname = current_database())"
      " AND c.relkind IN ('r', 'p') AND l.pid <> ? AND c.relname IN (" + inTabelle + ") AND l.mode IN (" + inModi +
          ") ORDER BY 1 LIMIT 3",
      par, nullptr);
  std::vector<std::string> chi;
  for (const auto& riga : r.righe)
    if (riga.size() >= 4) chi.push_back(Sessione(riga));
  return chi;
}

}  // namespace

void ConnessioneOdbc::AttesaBlocchi() {
  if (consultazione_ && azioneConsultazione_ != AzioneInCorso()) consultazione_.reset();
  const int propria = attesaSessione_ > 0 ? attesaSessione_ : AttesaBloccoMs(AttesaBloccoServerMs());
  const int ms = AttesaBloccoOraMs(connessione_, propria);
  if (ms == attesaImpostata_ || attesaImpostata_ == kAttesaInCollegamento || !dbc_ || !connessa_ || guasto_) return;
  // Sent as it stands: not one of the caller's statements (its count, the
  // text whose tables a wait names, the transaction still empty of them).
  try {
    Istruzione st(dbc_);
    std::string w = "SET lock_timeout = " + std::to_string(ms);
    st.Verifica(SQLExecDirect(st.h(), C(w), static_cast<SQLINTEGER>(w.size())));
    attesaImpostata_ = ms;
    if (livello_ == 0 && !perConto_) attesaStabile_ = ms;
  } catch (const vb::Errore& e) {
    // A transaction already failing refuses it as it will the statement,
    // which tells why; the loss of the connection is the statement's too.
    if (PerditaDi(e)) throw;
    attesaImpostata_ = -1;
  }
}

std::string ConnessioneOdbc::TestoConForme() const {
  std::string testo = ultimoTesto_;
  for (const auto& [chiave, forma] : formeScritture_)
    if (!forma.nome.empty() && ultimoTesto_.find(forma.nome) != std::string::npos)
      testo += ";\n" + chiave.substr(0, chiave.find('\0'));
  return testo;
}

vb::Errore ConnessioneOdbc::ChiBlocca(const vb::Errore& e) {
  const std::string& descrizione = e.Description();
  // Told already, by the reading session that waited.
  const std::string gia = messaggi::Testo(MsgErroriDati::BloccatiDa, {"\x01", ""});
  if (descrizione.find(gia.substr(0, gia.find('\x01'))) != std::string::npos) return e;
  // The server's words, as MessaggioDelServer put them after the text.
  const std::string forma = messaggi::Testo(MsgErroriDati::MessaggioDelServer, {"\x01"});
  const size_t p = descrizione.find(forma.substr(0, forma.find('\x01')));
  const std::string server = p == std::string::npos ? std::string() : descrizione.substr(p);
  const Tupla tupla = TuplaDelContesto(UltimoContesto());
  const std::string testo = TestoConForme();
  const std::vector<std::string> tabelle = Tabelle(testo);
  std::vector<std::string> chi;
  if (!tupla.ctid.empty() || !tabelle.empty()) {
    // Meanwhile this connection waits on the server for nothing.
    AltroveAttesa altrove(vigilanza_);
    const unsigned long azione = AzioneInCorso();
    if (azione == 0 || azione != azioneConsultazione_) consultazione_.reset();
    try {
      // A session of its own: this one may be inside a transaction the
      // wait has left only to be undone. An aside of the action: its own
      // slowness or failure is no news of the server's.
      if (!consultazione_) consultazione_ = std::make_unique<ConnessioneOdbc>(connessione_, utente_, password_, true);
      azioneConsultazione_ = azione;
      ConnessioneOdbc& altra = *consultazione_;
      chi = tupla.ctid.empty() ? TitolariTabelle(altra, tabelle, ModiCheEscludono(testo), processo_)
                               : TitolariRiga(altra, tupla, processo_);
    } catch (const vb::Errore& altro) {
      // Who holds them cannot be learnt: the wait is told as it stands.
      chi.clear();
      consultazione_.reset();
      RegistraGuasto(kOrigine, messaggi::Testo(MsgErroriDati::BloccantiIgnoti), altro.Description());
    }
    // Not kept outside an action, nor by a reading session, which waits
    // idle in its pool.
    if (azione == 0 || perConto_) consultazione_.reset();
  }
  // Nobody the server shows holds them now (let go meanwhile, or held in a
  // way it does not show): still held, never a server that stopped.
  if (chi.empty())
    return vb::Errore(
        ErrBloccato,
        messaggi::Testo(MsgErroriDati::BloccatiDa, {messaggi::Testo(MsgErroriDati::AltraSessione), server}),
        e.Source());
  if (chi.size() > 3) chi.resize(3);
  std::string elenco = chi[0];
  for (size_t i = 1; i < chi.size(); ++i)
    elenco = messaggi::Testo(i + 1 == chi.size() ? MsgErroriDati::ElencoUltimo : MsgErroriDati::ElencoAltro,
                             {elenco, chi[i]});
  return vb::Errore(ErrBloccato, messaggi::Testo(MsgErroriDati::BloccatiDa, {elenco, server}), e.Source());
}

}  // namespace dati::odbc
