// The database-server engine: PostgreSQL reached through unixODBC and the
// psqlODBC driver. Statements arrive already in the server's dialect; this
// layer binds parameters, reads whole results into memory, nests
// transactions with savepoints and turns the server's SQLSTATEs into the
// legacy error numbers the program compares.
//
// Everything crosses the driver manager as the program's own UTF-8 bytes
// (the narrow calls and SQL_C_CHAR values, the session's client encoding
// UTF8). A connection opened by the narrow call is an ANSI application's
// for either psqlODBC driver, which then hands texts through as they
// stand, whatever the process locale: no conversion to UTF-16 and back
// for every value read.
//
// This file opens the connection and sets its session up, and holds the
// public calls, each run under the guard that tells a lost server
// (MotoreOdbc_Ripresa.cpp); MotoreOdbc.h maps the engine's other files.
#include "platform/dati/MotoreOdbc.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/dati/MotoreOdbc_Interno.h"
#include "platform/dati/Registro.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Testo.h"
#include "platform/dati/ErroriDati_Messaggi.h"
#include "platform/linguaggio/TestiMessaggi.h"

namespace dati {

namespace odbc {

namespace {

std::atomic<int> gAttesaMs{10000};

std::mutex gNomeMutex;
std::string gNomeSessione;

// What the server shows of the session to the others (application_name):
// the name given, else the program's, its login and machine. Only the
// printable ASCII the server keeps, without quotes, within its 63 bytes.
std::string NomeSessione() {
  std::string nome;
  {
    std::lock_guard<std::mutex> l(gNomeMutex);
    nome = gNomeSessione;
  }
  if (nome.empty()) {
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    const char* chi = std::getenv("USER");
    if (!chi || !*chi) {
      const passwd* pw = getpwuid(getuid());
      chi = pw ? pw->pw_name : "?";
    }
    nome = std::string(program_invocation_short_name) + " " + chi + "@" + host;
  }
  std::string out;
  for (char c : nome)
    if (c >= 32 && c < 127 && c != '\'' && c != '\\') out += c;
  return out.substr(0, 63);
}

int PortaServer(const std::vector<Attributo>& attr) {
  for (const Attributo& a : attr)
    if (a.chiave == "PORT") {
      const int p = std::atoi(a.valore.c_str());
      if (p > 0) return p;
    }
  return 5432;
}

// The zone of the workstation's clock ("Europe/Rome"), so that vb_now() on
// the server reads what Now() reads on the client. Empty when unknown.
std::string FusoLocale() {
  std::string z;
  if (const char* tz = std::getenv("TZ"); tz && *tz) {
    z = tz;
    if (!z.empty() && z[0] == ':') z.erase(0, 1);
  } else {
    char buf[512];
    const ssize_t n = ::readlink("/etc/localtime", buf, sizeof buf - 1);
    if (n > 0) {
      std::string p(buf, static_cast<size_t>(n));
      const size_t k = p.find("zoneinfo/");
      if (k != std::string::npos) z = p.substr(k + 9);
    }
  }
  if (z.empty() || z.size() > 64 || z[0] == '/') return {};
  for (char c : z)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '/' || c == '_' || c == '-' || c == '+'))
      return {};
  return z;
}

// "SET TRANSACTION ..." outside a transaction: the server only warns
// that it takes effect in a transaction block, and the program runs one
// after each commit and rollback of its row-by-row work (a round trip a
// row for nothing).
static bool SoloPerLaTransazione(const std::string& sql) {
  size_t i = 0;
  while (i < sql.size() && std::isspace(static_cast<unsigned char>(sql[i]))) ++i;
  const std::string inizio = Maiuscolo(sql.substr(i, 16));
  if (inizio.rfind("SET TRANSACTION", 0) != 0) return false;
  return sql.find(';') == std::string::npos;
}

// The level a "SET TRANSACTION ISOLATION LEVEL ..." statement asks for
// ("READ UNCOMMITTED", "READ COMMITTED", "REPEATABLE READ",
// "SERIALIZABLE"); "" for any other text.
static std::string LivelloChiesto(const std::string& sql) {
  if (!SoloPerLaTransazione(sql)) return {};
  std::string parole;
  for (const std::string& p : vb::Split(vb::Trim(Maiuscolo(sql))))
    if (!p.empty()) parole += (parole.empty() ? "" : " ") + p;
  const std::string prefisso = "SET TRANSACTION ISOLATION LEVEL ";
  if (parole.rfind(prefisso, 0) != 0) return {};
  const std::string livello = parole.substr(prefisso.size());
  for (const char* l : {"READ UNCOMMITTED", "READ COMMITTED", "REPEATABLE READ", "SERIALIZABLE"})
    if (livello == l) return livello;
  return {};
}

// The level as the server runs it: it has no dirty reads, and reads
// committed rows at READ UNCOMMITTED too. It still holds the two for
// different levels: once a transaction has run a statement it refuses to
// be switched from one to the other.
static std::string Effettivo(const std::string& livello) {
  return livello == "READ UNCOMMITTED" ? std::string("READ COMMITTED") : livello;
}

}  // namespace

ConnessioneOdbc::ConnessioneOdbc(const std::string& connessione, const std::string& utente,
                                 const std::string& password, bool consulta, const std::string& nome)
    : consulta_(consulta), connessione_(connessione), utente_(utente), password_(password), nome_(nome) {
  // A text that is no connect text is refused before anything is allocated.
  (void)AttributiConnessione(connessione, utente, password);
  vigilanza_.Server(connessione_);
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_)))
    vb::Solleva(ErrOdbc, messaggi::Testo(MsgErroriDati::GestoreOdbc), kOrigine);
  SQLSetEnvAttr(env_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  try {
    Collega();
  } catch (...) {
    SQLFreeHandle(SQL_HANDLE_ENV, env_);
    env_ = nullptr;
    throw;
  }
}

void ConnessioneOdbc::Collega() {
  // The action gave this server up, and its time to wait on it is over.
  const auto scadenza = ScadenzaSilenzio(connessione_);
  const auto adesso = std::chrono::steady_clock::now();
  if (scadenza && adesso >= *scadenza)
    vb::Solleva(ErrConnessioneServer, messaggi::Testo(MsgErroriDati::NonRisponde), kOrigine);
  std::vector<Attributo> attr = AttributiConnessione(connessione_, utente_, password_);
  // The keepalive of the program's socket, and a session apart's name.
  AttributiSessione(attr, nome_);
  std::string testo = ComponiTesto(attr);
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env_, &dbc_))) {
    dbc_ = nullptr;
    vb::Solleva(ErrOdbc, messaggi::Testo(MsgErroriDati::GestoreOdbc), kOrigine);
  }
  // A server that takes the connection and then says nothing is waited
  // for no longer than one that stops answering a statement; a connection
  // taken up again, a quarter of that; within an action that gave the
  // server up, what is left of its wait (the watching thread ends it to the
  // millisecond, the driver's own timeout counts whole seconds).
  // A look-up for another session (consulta_), as an aside of the action,
  // waits no longer than a login taken up again.
  int attesaMs = inRipresa_ || consulta_ ? AttesaRipresaMs() : std::max(LimiteSilenzioMs(), 2000);
  if (scadenza)
    attesaMs = std::min<long>(
        attesaMs, std::chrono::duration_cast<std::chrono::milliseconds>(*scadenza - adesso).count());
  const int attesaLogin = std::clamp((attesaMs + 999) / 1000, 1, 20);
  SQLSetConnectAttr(dbc_, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(attesaLogin)), 0);
  std::unique_lock<std::mutex> unoAllaVolta(MutexCollegamenti());
  const SocketAperti socketPrima = Vigilanza::Prima();
  vigilanza_.InConnessione(socketPrima, PortaServer(attr));
  SQLRETURN r;
  {
    InAttesa attesa(vigilanza_);
    r = SQLDriverConnect(dbc_, nullptr, C(testo), static_cast<SQLSMALLINT>(testo.size()), nullptr, 0, nullptr,
                         SQL_DRIVER_NOPROMPT);
  }
  // The socket of a connect that failed closes with its handle.
  if (!SQL_SUCCEEDED(r)) {
    vigilanza_.Lascia();
    unoAllaVolta.unlock();
  }
  // The password must not linger in memory longer than needed.
  std::fill(testo.begin(), testo.end(), '\0');
  loginScaduto_ = false;
  rifiuto_.reset();
  if (!SQL_SUCCEEDED(r)) {
    const Diagnosi d = LeggiDiagnosi(SQL_HANDLE_DBC, dbc_);
    loginScaduto_ = vb::LCase(d.messaggio).find("timeout expired") != std::string::npos;
    // A login the server left unanswered: the rest of the action waits on it no more.
    if (loginScaduto_ || vigilanza_.Scaduta()) SilenzioQui();
    SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
    dbc_ = nullptr;
    const std::string m = Pulisci(d.messaggio);
    if (ConnessioneRifiutata(d)) {
      // The server is there and said no: its words for the technician.
      const std::string causa = messaggi::Testo(MsgErroriDati::ConnessioneRifiutata);
      RegistraGuasto(kOrigine, causa, "SQLSTATE " + d.stato + ": " + d.messaggio);
      rifiuto_ = m;
      vb::Solleva(ErrConnessioneServer, causa + TestoDelServer(m), kOrigine);
    }
    if (LoginRifiutato(d))
      vb::Solleva(ErrLoginServer,
                  messaggi::Testo(MsgErroriDati::CausaConParole, {messaggi::Testo(MsgErroriDati::AccessoRifiutato), m}),
                  kOrigine);
    if (ConnessionePersa(d)) {
      // The server is not there: that is what the user needs to know; how
      // the driver said it is for the log.
      const std::string causa = messaggi::Testo(MsgErroriDati::ServerNonRaggiungibile);
      RegistraGuasto(kOrigine, causa, "SQLSTATE " + d.stato + ": " + d.messaggio);
      vb::Solleva(ErrConnessioneServer, causa, kOrigine);
    }
    vb::Solleva(ErrOdbc,
                messaggi::Testo(MsgErroriDati::CausaConParole,
                                {messaggi::Testo(MsgErroriDati::ConnessioneNonRiuscita), m}),
                kOrigine);
  }
  connessa_ = true;
  vigilanza_.Segui(socketPrima, PortaServer(attr));
  unoAllaVolta.unlock();
  livello_ = 0;
  // A new session: the statements prepared in the last one went with it.
  formeScritture_.clear();
  nomiPreparati_ = 0;
  savepointAperto_ = false;
  transazioneVuota_ = false;
  try {
    char nome[128] = {};
    SQLSMALLINT lung = 0;
    SQLGetInfo(dbc_, SQL_DRIVER_NAME, nome, sizeof nome - 1, &lung);
    const std::string driver = vb::LCase(std::string(nome));
    rollbackDelDriver_ = driver.find("psqlodbc") != std::string::npos && LivelloRollbackDriver(attr) == 2;
    // The session's own isolation level comes back in the same message.
    // Its transactions, and the statements it runs alone, read committed
    // rows whatever the database or the login sets by default: the program
    // takes its own locks where it needs them, and a stricter default would
    // end one of two users' saves of unrelated rows for a conflict. Whether
    // it may write stays the server's to say.
    // The session tells the others who it is (who holds the rows they wait for).
    // The server's side of the connection finds this program gone without
    // a word as the program's side finds the server (kVegliaTcp): with the
    // server's defaults a desk cut off would keep its sessions, its
    // presence and its DDTs for hours.
    // The session's own wait; within an action that waited already, its
    // next statement shortens it (AttesaBlocchi).
    const int attesa = AttesaBloccoMs(gAttesaMs.load());
    attesaImpostata_ = attesaStabile_ = kAttesaInCollegamento;
    const Risultato ris = Interroga(
        "SET client_encoding TO 'UTF8'; SET SESSION CHARACTERISTICS AS TRANSACTION ISOLATION LEVEL READ COMMITTED"
        "; SET lock_timeout = " + std::to_string(attesa) +
            "; SET application_name = '" + (nome_.empty() ? NomeSessione() : (nome_ + " " + NomeSessione()).substr(0, 63)) +
            "'; SET tcp_keepalives_idle = " + std::to_string(kVegliaTcp.inattivitaS) +
            "; SET tcp_keepalives_interval = " + std::to_string(kVegliaTcp.intervalloS) +
            "; SET tcp_keepalives_count = " + std::to_string(kVegliaTcp.sonde) +
            "; SET tcp_user_timeout = " + std::to_string(kVegliaTcp.limiteMs) +
            "; SELECT current_setting('default_transaction_isolation'), pg_backend_pid()",
        {}, nullptr);
    attesaImpostata_ = attesaStabile_ = attesaSessione_ = attesa;
    processo_ = ris.righe.size() == 1 && ris.righe[0].size() > 1 ? ris.righe[0][1].ToLong() : 0;
    isolamentoSessione_ = ris.righe.size() == 1 && !ris.righe[0].empty()
                              ? LivelloChiesto("SET TRANSACTION ISOLATION LEVEL " + ris.righe[0][0].ToString())
                              : std::string();
    if (const std::string fuso = FusoLocale(); !fuso.empty()) {
      try {
        Interroga("SET TimeZone TO '" + fuso + "'", {}, nullptr);
      } catch (const vb::Errore& e) {
        // A zone the server does not know: its own stays. A server lost or
        // silent here is no connection.
        if (e.Number() == ErrConnessioneServer) throw;
      }
    }
  } catch (...) {
    Scollega();
    throw;
  }
  ServerRisponde(connessione_);
}

void ConnessioneOdbc::Scollega() noexcept {
  if (!dbc_) return;
  if (connessa_) {
    // A reading session ends its transaction here too: the driver
    // refuses to disconnect with one open. Not on a socket shut down for
    // the server's silence: nothing would come back.
    if (!vigilanza_.Scaduta()) {
      InAttesa attesa(vigilanza_);
      SQLEndTran(SQL_HANDLE_DBC, dbc_, SQL_ROLLBACK);
    }
    // The socket closes with the disconnect: no longer the watching thread's.
    vigilanza_.Lascia();
    SQLDisconnect(dbc_);
  }
  vigilanza_.Lascia();
  SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
  dbc_ = nullptr;
  connessa_ = false;
}

ConnessioneOdbc::~ConnessioneOdbc() {
  for (CursoreOdbc* c : cursori_) c->Stacca();
  lettori_.clear();
  std::fill(password_.begin(), password_.end(), '\0');
  Scollega();
  if (env_) SQLFreeHandle(SQL_HANDLE_ENV, env_);
}

long ConnessioneOdbc::Diretta(const std::string& sql) {
  InAttesa attesa(vigilanza_);
  Istruzione st(dbc_);
  std::string w = sql;
  Conta(w);
  st.Verifica(SQLExecDirect(st.h(), C(w), static_cast<SQLINTEGER>(w.size())));
  SQLLEN righe = -1;
  if (!SQL_SUCCEEDED(SQLRowCount(st.h(), &righe))) righe = -1;
  // Several statements in one text: run through every result so that an
  // error in a later one is not lost.
  while (true) {
    const SQLRETURN r = SQLMoreResults(st.h());
    if (r == SQL_NO_DATA) break;
    st.Verifica(r);
    if (!SQL_SUCCEEDED(r)) break;
  }
  return static_cast<long>(righe);
}

long ConnessioneOdbc::Esegui(const std::string& sql, const std::vector<vb::Variant>& parametri) {
  return Guardata(Momento::Scrittura, [&] { return EseguiDentro(sql, parametri); });
}

void ConnessioneOdbc::EseguiScrittura(const std::string& sql, const std::vector<vb::Variant>& parametri,
                                      bool almenoUnaRiga) {
  Guardata(Momento::Scrittura, [&] { EseguiScritturaDentro(sql, parametri, almenoUnaRiga); });
}

Risultato ConnessioneOdbc::Interroga(const std::string& sql, const std::vector<vb::Variant>& parametri,
                                     const std::vector<TipoCampo>* tipi) {
  return Guardata(Momento::Lettura, [&] { return InterrogaDentro(sql, parametri, tipi); });
}

std::unique_ptr<Cursore> ConnessioneOdbc::ApriCursore(const std::string& sql, const std::vector<TipoCampo>* tipi) {
  return Guardata(Momento::Lettura, [&] { return ApriCursoreDentro(sql, tipi); });
}

const Catalogo& ConnessioneOdbc::LeggiCatalogo() {
  return Guardata(Momento::Lettura, [&]() -> const Catalogo& { return LeggiCatalogoDentro(); });
}

void ConnessioneOdbc::IniziaTransazione() {
  Guardata(Momento::Transazione, [&] { IniziaDentro(); });
}

void ConnessioneOdbc::ConfermaTransazione() {
  if (perdita_ && livello_ > 0) {
    // The work the loss undid cannot be committed: the commit fails, and
    // the outermost one ends the transaction as a failed commit does.
    if (livello_ == 1) livello_ = 0;
    throw *perdita_;
  }
  Guardata(livello_ == 1 ? Momento::Conferma : Momento::Transazione, [&] { ConfermaDentro(); });
}

void ConnessioneOdbc::AnnullaTransazione() {
  if (perdita_ && livello_ > 0) {
    // The server has undone it already; the level goes, nothing is sent.
    --livello_;
    return;
  }
  Guardata(Momento::Transazione, [&] { AnnullaDentro(); });
}

long ConnessioneOdbc::EseguiDentro(const std::string& sql, const std::vector<vb::Variant>& parametri) {
  if (livello_ == 0 && parametri.empty() && SoloPerLaTransazione(sql)) return 0;
  // The isolation level of a transaction is chosen before its first
  // statement and holds to its end. The program asks for it at each begin
  // and end, also of levels nested in a transaction already at work (a
  // duplicate's copy of rows inside the transaction of its header). At the
  // start, a level the session already runs at is not sent (the driver
  // would give it a round trip of its own to change nothing). Later, the
  // level the transaction was given goes as it stands (the server takes
  // it); one the server runs the same but holds for another (READ
  // UNCOMMITTED in a transaction begun READ COMMITTED, or the other way)
  // is already in force and is not sent, since the server would refuse
  // it; a level of another effect is refused here, as the server would
  // refuse it, without a word to the server.
  if (const std::string chiesto = livello_ > 0 && parametri.empty() ? LivelloChiesto(sql) : std::string();
      !chiesto.empty()) {
    const bool stessoEffetto = Effettivo(chiesto) == Effettivo(isolamentoTransazione_);
    if (livello_ == 1 && transazioneVuota_) {
      if (stessoEffetto) return 0;
    } else if (!isolamentoTransazione_.empty() && chiesto != isolamentoTransazione_) {
      if (stessoEffetto) return 0;
      vb::Solleva(ErrOdbc,
                  messaggi::Testo(MsgErroriDati::IsolamentoNonApplicato,
                                  {chiesto, isolamentoTransazione_.empty() ? messaggi::Testo(MsgErroriDati::IsolamentoAltro)
                                                                           : isolamentoTransazione_}),
                  kOrigine);
    }
  }
  if (!cursori_.empty() && BloccaLettori(sql)) {
    const std::vector<CursoreOdbc*> aperti = cursori_;
    for (CursoreOdbc* c : aperti) c->Scarica();
  }
  if (!raccolte_.almenoUna.empty()) return InviaRaccolte(&sql, parametri);
  const std::string livelloNuovo = livello_ == 1 && transazioneVuota_ && parametri.empty() ? LivelloChiesto(sql) : "";
  const long n = Ritentata(sql, [&]() -> long {
    Istruzione st(dbc_);
    std::vector<Parametro> buf;
    std::string w = Lega(st, sql, parametri, buf);
    Conta(w);
    const SQLRETURN r = SQLExecDirect(st.h(), C(w), static_cast<SQLINTEGER>(w.size()));
    if (r == SQL_NO_DATA) return 0;
    st.Verifica(r);
    SQLSMALLINT colonne = 0;
    SQLNumResultCols(st.h(), &colonne);
    if (colonne > 0) return 0;
    SQLLEN righe = 0;
    if (!SQL_SUCCEEDED(SQLRowCount(st.h(), &righe)) || righe < 0) return 0;
    return static_cast<long>(righe);
  });
  if (!livelloNuovo.empty()) isolamentoTransazione_ = livelloNuovo;
  return n;
}

Risultato ConnessioneOdbc::InterrogaDentro(const std::string& sql, const std::vector<vb::Variant>& parametri,
                                           const std::vector<TipoCampo>* tipi) {
  Svuota();
  return Ritentata(sql, [&]() -> Risultato {
    Istruzione st(dbc_);
    std::vector<Parametro> buf;
    std::string w = Lega(st, sql, parametri, buf);
    Conta(w);
    const SQLRETURN r = SQLExecDirect(st.h(), C(w), static_cast<SQLINTEGER>(w.size()));
    if (r == SQL_NO_DATA) return Risultato{};
    st.Verifica(r);
    // A text of several statements (a cursor declared, then its first
    // rows fetched): the rows are those of the first result that has
    // columns; a later statement's failure is raised.
    SQLSMALLINT nc = 0;
    st.Verifica(SQLNumResultCols(st.h(), &nc));
    while (nc == 0) {
      const SQLRETURN m = SQLMoreResults(st.h());
      if (m == SQL_NO_DATA) break;
      st.Verifica(m);
      st.Verifica(SQLNumResultCols(st.h(), &nc));
    }
    return Leggi(st, tipi);
  });
}

}  // namespace odbc

void ImpostaNomeSessioneServer(const std::string& nome) {
  std::lock_guard<std::mutex> l(odbc::gNomeMutex);
  odbc::gNomeSessione = nome;
}

void ImpostaAttesaBloccoServerMs(int ms) { odbc::gAttesaMs.store(std::max(ms, 0)); }
int AttesaBloccoServerMs() { return odbc::gAttesaMs.load(); }

std::string TestoConnessioneOdbc(const std::string& connessione, const std::string& utente,
                                 const std::string& password) {
  return odbc::ComponiTesto(odbc::AttributiConnessione(connessione, utente, password));
}

std::unique_ptr<Connessione> ApriOdbc(const std::string& connessione, const std::string& utente,
                                      const std::string& password) {
  return std::make_unique<odbc::ConnessioneOdbc>(connessione, utente, password);
}

}  // namespace dati
