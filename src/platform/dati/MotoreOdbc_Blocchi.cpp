// Rows another session holds past the wait: the user is told who holds
// them. By the time the server gives up the wait, the waiting statement is
// gone and with it what the server knew of its blocker; what stays is the
// blocker's own lock on the table, which a session keeps from its first
// change or row lock to the end of its transaction. The sessions that hold
// such a lock on the table named by the server (or, when it names none, on
// those the statement sent names), and whose transaction is older than the wait, are the ones
// the user waited for. The program's sessions are named "ddt mario@T01" on
// the server; others by their program, login and address.
#include <algorithm>
#include <cctype>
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

// The table in the server's words: `... in relation "ddttest"`.
std::string Relazione(const std::string& testo) {
  const std::string segno = "in relation \"";
  const size_t i = testo.find(segno);
  if (i == std::string::npos) return {};
  const size_t j = testo.find('"', i + segno.size());
  return j == std::string::npos ? std::string() : testo.substr(i + segno.size(), j - i - segno.size());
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

}  // namespace

void ConnessioneOdbc::AttesaBlocchi() {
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

vb::Errore ConnessioneOdbc::ChiBlocca(const vb::Errore& e) {
  const std::string& descrizione = e.Description();
  // Told already, by the reading session that waited.
  const std::string gia = messaggi::Testo(MsgErroriDati::BloccatiDa, {"\x01", ""});
  if (descrizione.find(gia.substr(0, gia.find('\x01'))) != std::string::npos) return e;
  // The server's words, as MessaggioDelServer put them after the text.
  const std::string forma = messaggi::Testo(MsgErroriDati::MessaggioDelServer, {"\x01"});
  const size_t p = descrizione.find(forma.substr(0, forma.find('\x01')));
  const std::string server = p == std::string::npos ? std::string() : descrizione.substr(p);
  const std::string tabella = Relazione(descrizione);
  std::vector<std::string> chi;
  // Meanwhile this connection waits on the server for nothing.
  AltroveAttesa altrove(vigilanza_);
  try {
    // A session of its own: this one may be inside a transaction the wait
    // has left only to be undone.
    ConnessioneOdbc altra(connessione_, utente_, password_);
    // Those whose transaction began before the wait did: the wait is the
    // one this statement was given, shorter than the setting within an
    // action that waited already.
    const int attesa = attesaImpostata_ > 0 ? attesaImpostata_ : AttesaBloccoServerMs();
    std::vector<vb::Variant> par{vb::Variant(static_cast<long>(processo_)),
                                 vb::Variant(static_cast<long>(attesa / 2))};
    const std::vector<std::string> tabelle = tabella.empty() ? Tabelle(ultimoTesto_) : std::vector<std::string>{tabella};
    std::string filtro;
    for (const std::string& t : tabelle) {
      filtro += filtro.empty() ? " AND c.relname IN (?" : ", ?";
      par.emplace_back(t);
    }
    if (!filtro.empty()) filtro += ")";
    const Risultato r = altra.Interroga(
        "SELECT a.pid, coalesce(a.application_name, ''), coalesce(a.usename::text, ''),"
        " coalesce(host(a.client_addr), '')"
        " FROM pg_locks l JOIN pg_stat_activity a ON a.pid = l.pid JOIN pg_class c ON c.oid = l.relation"
        " WHERE l.locktype = 'relation' AND l.granted AND l.mode <> 'AccessShareLock'"
        " AND l.database = (SELECT oid FROM pg_database WHERE datname = current_database())"
        " AND c.relkind = 'r' AND l.pid <> ? AND a.xact_start <= now() - make_interval(secs => ? / 1000.0)" +
            filtro + " GROUP BY 1, 2, 3, 4 ORDER BY min(a.xact_start) LIMIT 3",
        par, nullptr);
    for (const auto& riga : r.righe) {
      if (riga.size() < 4) continue;
      const std::string nome = riga[1].ToString(), login = riga[2].ToString(), da = riga[3].ToString();
      const std::string programma = nome.empty() ? messaggi::Testo(MsgErroriDati::ProgrammaSenzaNome) : nome;
      std::string s = da.empty() ? messaggi::Testo(MsgErroriDati::ChiBlocca, {programma, login, riga[0].ToString()})
                                 : messaggi::Testo(MsgErroriDati::ChiBloccaDa, {programma, login, da, riga[0].ToString()});
      chi.push_back(s);
    }
  } catch (const vb::Errore& altro) {
    // Who holds them cannot be learnt: the wait is told as it stands.
    RegistraGuasto(kOrigine, messaggi::Testo(MsgErroriDati::BloccantiIgnoti), altro.Description());
  }
  // Nobody the server shows holds them now (let go meanwhile, or held by
  // a lock of another kind): still held, never a server that stopped.
  if (chi.empty())
    return vb::Errore(
        ErrBloccato,
        messaggi::Testo(MsgErroriDati::BloccatiDa, {messaggi::Testo(MsgErroriDati::AltraSessione), server}),
        e.Source());
  std::string elenco = chi[0];
  for (size_t i = 1; i < chi.size(); ++i)
    elenco = messaggi::Testo(i + 1 == chi.size() ? MsgErroriDati::ElencoUltimo : MsgErroriDati::ElencoAltro,
                             {elenco, chi[i]});
  return vb::Errore(ErrBloccato, messaggi::Testo(MsgErroriDati::BloccatiDa, {elenco, server}), e.Source());
}

}  // namespace dati::odbc
