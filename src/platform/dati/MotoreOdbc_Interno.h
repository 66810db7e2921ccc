#pragma once
// What the files of the database-server engine share: the connection and
// cursor classes, the statement handle, and the helpers one file defines
// and another calls. Private to MotoreOdbc*.cpp: the rest of the program
// sees the engine only through Motore.h and MotoreOdbc.h.
#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/dati/ErroriDati_Messaggi.h"
#include "platform/dati/Motore.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Variant.h"

namespace dati::odbc {

constexpr const char* kOrigine = "ODBC";

inline SQLCHAR* C(std::string& s) { return reinterpret_cast<SQLCHAR*>(s.data()); }

// ---- errors (MotoreOdbc_Errori.cpp)

struct Diagnosi {
  std::string stato;      // SQLSTATE of the first record
  std::string messaggio;  // all records, as the server and the driver wrote them
  // Where the server was when it failed, as its CONTEXT says ("while
  // updating tuple (0,3) in relation \"ddttest\""), of the first record that has one.
  std::string contesto;
};

Diagnosi LeggiDiagnosi(SQLSMALLINT tipo, SQLHANDLE h);
std::string Pulisci(std::string m);
bool LoginRifiutato(const Diagnosi& d);
bool ConnessionePersa(const Diagnosi& d);
bool ConnessioneRifiutata(const Diagnosi& d);
// The test's replacement of a statement (SostituisciIstruzioneProva).
void SostituzioneProva(std::string& testo);
// The text whose error a commit just stored is to report (GuastoDopoConfermaProva), or "".
std::string GuastoDopoConferma();
// A fault of the server itself, by its number and its text.
struct Guasto {
  long numero;
  MsgErroriDati testo;
};
std::optional<Guasto> GuastoDelServer(const Diagnosi& d);
[[noreturn]] void SollevaDiagnosi(const Diagnosi& d);
// The SQLSTATE of the last diagnostics raised on this thread, and their context.
const std::string& UltimoStato();
const std::string& UltimoContesto();
// How the server ended the session of the lost connection last raised on
// this thread, taken once: by an administrator's command (or a fast
// shutdown), whose FATAL comes only where no statement is being committed,
// so the call that reads it had nothing stored; by the server otherwise
// (a crash of another of its processes, its recovery); or not said.
enum class FineSessione { Nessuna, Amministratore, Server };
// The cause the server gave for ending the session, as the log tells it
// (an idle session's or an idle transaction's time limit, an
// administrator, a crash of another of its processes, a server not taking
// connections); none when it gave none.
std::optional<MsgErroriDati> CausaFineSessione(const Diagnosi& d);
FineSessione PrendiFineSessione();
// The cause of that end the server gave, taken once with it.
std::optional<MsgErroriDati> PrendiCausaFine();
// What the user reads of a session the server ended: its cause, where the
// server gave one other than an administrator's.
std::string TestoSessioneChiusa(const std::optional<MsgErroriDati>& causa);
// ` (messaggio del server: "...")`, "" for no words.
std::string TestoDelServer(const std::string& m);


// ---- a server that stops answering (MotoreOdbc_Silenzio.cpp)

int LimiteSilenzioMs();

// Held by a connect from before its socket shows to when it is found: the
// socket a connect opened is the one new socket to the server's port, so
// two connects of the process (the program's thread and its presence's)
// go one at a time. A fork waits for it, as for the watcher's own.
std::mutex& MutexCollegamenti();

// A server found silent within the user's action (InizioAzioneUtente):
// once one call of the action gave it up (its silence past the limit, or a
// login that ran out), the rest of the action waits on it no longer than
// this from then, and fails at once after. A quarter of the limit, never
// less than a second (a login on a machine under load), nor than half a
// limit shorter than two.
int CodaSilenzioMs();
// The server of connect text `chiave` given up by a call of the action, at
// `quando` (the moment the watching thread shut the call's socket; now
// when none is given): the rest of the action may wait on it until
// ScadenzaDopoSilenzio of the action's start and that moment.
void SilenzioTrovato(const std::string& chiave,
                     std::optional<std::chrono::steady_clock::time_point> quando = std::nullopt);
// It answered: its calls wait as usual again.
void ServerRisponde(const std::string& chiave);
// Within the action that gave the server up: until when a call may wait on it.
std::optional<std::chrono::steady_clock::time_point> ScadenzaSilenzio(const std::string& chiave);
// A lock another session holds, waited for in vain within the user's
// action: the rest of the action waits, on locks and on a silent server
// alike, no longer than the quarter from then (ScadenzaSilenzio of this key,
// which no connect text is).
inline const std::string kChiaveBlocchi = "\x01blocchi";
void AttesaBloccoTrovata();
// A session's own wait for a lock (its lock_timeout, set when it
// connects): `attesa` (AttesaBloccoServerMs), never more than half the
// silence limit.
int AttesaBloccoMs(int attesa);
// How long the next statement to the server of `chiave` may wait for a
// lock: the session's own `attesa`, never past what is left of the
// action's wait.
int AttesaBloccoOraMs(const std::string& chiave, int attesa);

// The process's sockets at one moment, each by its number and by the
// kernel's object behind it: another thread of the process may close a
// socket while a connect runs, and the connect's own socket then takes that
// number, and must not pass for one that was there before.
using SocketAperti = std::set<std::pair<int, unsigned long long>>;

// The socket of one connection, watched by the process's watching thread
// from the connect to the disconnect: shut down when the server leaves an
// answer the program waits for unsent past the limit.
class Vigilanza {
 public:
  Vigilanza() = default;
  ~Vigilanza();
  Vigilanza(const Vigilanza&) = delete;
  Vigilanza& operator=(const Vigilanza&) = delete;
  // The sockets open before a connect, and then the one it opened to the
  // server's `porta`, watched from now on.
  static SocketAperti Prima();
  void Segui(const SocketAperti& prima, int porta);
  // While a connect runs: the socket it opens to `porta` is watched as
  // soon as it shows. The driver's own statements after the login wait
  // on the server with no timeout of their own.
  void InConnessione(const SocketAperti& prima, int porta);
  // Before the socket is closed: watched no more.
  void Lascia();
  // The socket was shut down for the server's silence.
  bool Scaduta() const;
  // Something waits unread on the socket, or it has been closed, while no
  // call waits on the server: a session the server ended.
  bool Caduta() const;
  // When it was (none when it was not).
  std::optional<std::chrono::steady_clock::time_point> Tagliata() const;
  // Shut down now (a connection to a server found silent on another).
  void Taglia();
  // The server it reaches (the connect text): a call waiting on it within
  // an action that gave that server up waits only until the action's
  // deadline (ScadenzaSilenzio), and one begun after it fails at once.
  void Server(const std::string& chiave) { chiave_ = chiave; }
  // A call waits on the server from Entra to Esci (nested calls count once).
  void Entra();
  void Esci();
  // While the call under way waits on another connection (its reading
  // session, the one that learns who holds a lock): no silence of this one.
  // Sospendi gives back the calls it took off, Riprendi puts them back,
  // their wait counting from then.
  int Sospendi();
  void Riprendi(int chiamate);

  // Written by the connection's thread, read by the watching one under its
  // mutex (which also sets fd_ of a connect under way, under it).
  int fd_ = -1;
  bool scaduta_ = false;
  std::chrono::steady_clock::time_point tagliata_;  // when scaduta_ was set
  int inAttesa_ = 0;
  std::chrono::steady_clock::time_point da_;
  // A connect under way: its socket looked for among those not in `prima_`.
  bool cerca_ = false;
  SocketAperti prima_;
  int porta_ = -1;
  std::string chiave_;
};

// A call on the server, watched for silence while it lasts.
class InAttesa {
 public:
  explicit InAttesa(Vigilanza& v) : v_(v) { v_.Entra(); }
  ~InAttesa() { v_.Esci(); }
  InAttesa(const InAttesa&) = delete;
  InAttesa& operator=(const InAttesa&) = delete;

 private:
  Vigilanza& v_;
};

// A call that waits on another connection meanwhile (Vigilanza::Sospendi).
class AltroveAttesa {
 public:
  explicit AltroveAttesa(Vigilanza& v) : v_(v), chiamate_(v.Sospendi()) {}
  ~AltroveAttesa() { v_.Riprendi(chiamate_); }
  AltroveAttesa(const AltroveAttesa&) = delete;
  AltroveAttesa& operator=(const AltroveAttesa&) = delete;

 private:
  Vigilanza& v_;
  int chiamate_;
};

// ---- connect text (MotoreOdbc_TestoConnessione.cpp)

struct Attributo {
  std::string chiave;  // upper case
  std::string valore;
};

std::string Maiuscolo(std::string s);
int LivelloRollbackDriver(const std::vector<Attributo>& a);
std::vector<Attributo> AttributiConnessione(const std::string& connessione, const std::string& utente,
                                            const std::string& password);
// What each session's connect adds to them: the keepalive the program
// asks of the driver's socket (kVegliaTcp), and `nome`, a session apart's
// name, from its first packet on.
void AttributiSessione(std::vector<Attributo>& a, const std::string& nome);
std::string ComponiTesto(const std::vector<Attributo>& a);

// ---- statements and their parameters (MotoreOdbc_Parametri.cpp)

class Istruzione {
 public:
  explicit Istruzione(SQLHDBC dbc) {
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &h_)))
      SollevaDiagnosi(LeggiDiagnosi(SQL_HANDLE_DBC, dbc));
  }
  ~Istruzione() {
    if (h_) SQLFreeHandle(SQL_HANDLE_STMT, h_);
  }
  Istruzione(const Istruzione&) = delete;
  Istruzione& operator=(const Istruzione&) = delete;
  SQLHSTMT h() const { return h_; }
  void Verifica(SQLRETURN r) const {
    if (r == SQL_ERROR || r == SQL_INVALID_HANDLE) SollevaDiagnosi(LeggiDiagnosi(SQL_HANDLE_STMT, h_));
  }

 private:
  SQLHSTMT h_ = nullptr;
};

std::vector<size_t> Segnaposti(std::string_view s);

// One bound parameter: its buffer lives until the statement has run.
struct Parametro {
  std::string testo;
  std::string ascii;
  SQLINTEGER intero = 0;
  double doppio = 0;
  SQLLEN ind = 0;
};

[[noreturn]] void SollevaNul();
std::string Lega(const Istruzione& st, const std::string& sql, const std::vector<vb::Variant>& par,
                 std::vector<Parametro>& buf);

// ---- cursors (MotoreOdbc_Cursori.cpp) and reading sessions (MotoreOdbc_Sessioni.cpp)

class ConnessioneOdbc;
bool BloccaLettori(std::string_view sql);
bool UnaIstruzione(std::string_view sql);
// Before the next try of a statement the server undid for a conflict (the
// try's number, from 1).
void PausaConflitto(int prova);

// A server cursor read in blocks, in one of two ways.
//
// On a reading session of its own (a second connection with the same
// connect text, taken from a small pool): a plain cursor inside a
// read-only REPEATABLE READ transaction of that session. The server
// computes rows only as they are fetched, so the first ones come at once
// whatever the size of the result; the transaction's snapshot keeps the
// rows of the moment the cursor opened, lets them be read again from the
// first (a SCROLL cursor) and counted in the same snapshot. The program's
// own connection stays free for its writes, commits and rollbacks.
//
// On the connection itself, declared WITH HOLD, when no reading session
// can be had: the server computes the whole result at once and keeps it
// until the cursor is closed, whatever the connection does meanwhile.
//
// Either way no statement stays open between two reads, so any number of
// cursors can be open at once.
class CursoreOdbc final : public Cursore {
 public:
  CursoreOdbc(ConnessioneOdbc* conn, std::unique_ptr<ConnessioneOdbc> lettore, std::string nome, std::string sql,
              const std::vector<TipoCampo>* tipi, std::string dichiara = {});
  ~CursoreOdbc() override;
  void Leggi(size_t almeno, std::vector<std::vector<vb::Variant>>& righe) override;
  bool Finito() const override {
    return inMemoria_ ? consegnate_ >= memoria_.size() : finito_ && pronte_.empty();
  }
  std::optional<long> Conta() override;
  std::optional<long> Salta(long n) override;
  std::optional<std::vector<std::vector<vb::Variant>>> InterrogaNelloStessoMomento(const std::string& sql) override;
  // The whole result came in the first block.
  bool InteroNelPrimoBlocco() const { return finito_; }
  bool Riavvolgibile() const override { return lettore_ != nullptr || inMemoria_; }
  bool Riavvolgi() override;
  // The connection closes: the reading session goes with it.
  void Stacca();
  // The connection was lost: the cursor's rows are gone with its session
  // (or with the snapshot that session shared), every later read raises why.
  void Perso(const vb::Errore& perdita);
  // The server went silent: the reading session's socket shut down, so that
  // closing it waits for nothing.
  void TagliaLettore();
  // The connection is about to take a lock the reading session's own would
  // block (a table dropped or altered): every row is read into memory and
  // the session given back.
  void Scarica();
  bool SuLettore() const { return lettore_ != nullptr; }

 private:
  void Prendi(size_t quante);
  void Chiudi();
  void RestituisciLettore();

  ConnessioneOdbc* conn_;
  std::unique_ptr<ConnessioneOdbc> lettore_;  // the reading session, when the cursor has one
  std::string nome_;
  std::string sql_;
  // The cursor's declaration, when it travels with the first fetch.
  std::string dichiara_;
  // After Scarica: the whole result, and how many rows were handed out.
  bool inMemoria_ = false;
  std::vector<std::vector<vb::Variant>> memoria_;
  size_t consegnate_ = 0;
  std::optional<long> conta_;
  std::vector<TipoCampo> tipi_;
  bool conTipi_ = false;
  std::vector<std::vector<vb::Variant>> pronte_;  // fetched, not handed out yet
  size_t blocco_ = 64;
  bool finito_ = false;
  bool staccato_ = false;
  std::exception_ptr errore_;
};

// ---- the connection (MotoreOdbc.cpp and the files named beside each member)

class ConnessioneOdbc final : public Connessione {
 public:
  // `consulta`: a session opened only to look something up for another (who
  // holds the data it waited for), whose own failures are no news of the
  // server for the user's action (SilenzioQui).
  // `nome`: the session's name from its startup on, instead of the
  // program's (SessioneApparte).
  ConnessioneOdbc(const std::string& connessione, const std::string& utente, const std::string& password,
                  bool consulta = false, const std::string& nome = {});
  ~ConnessioneOdbc() override;

  TipoMotore Tipo() const override { return TipoMotore::Server; }
  std::string Luogo() const override { return connessione_; }
  std::unique_ptr<Connessione> SessioneApparte(const std::string& nome) const override {
    return std::make_unique<ConnessioneOdbc>(connessione_, utente_, password_, false, nome);
  }
  std::function<std::unique_ptr<Connessione>()> ApriSessioniApparte(const std::string& nome) const override {
    return [connessione = connessione_, utente = utente_, password = password_,
            nome]() -> std::unique_ptr<Connessione> {
      return std::make_unique<ConnessioneOdbc>(connessione, utente, password, false, nome);
    };
  }
  long Esegui(const std::string& sql, const std::vector<vb::Variant>& parametri) override;
  void EseguiScrittura(const std::string& sql, const std::vector<vb::Variant>& parametri,
                       bool almenoUnaRiga) override;
  bool RaccogliScritture(bool si) override {
    std::swap(si, raccogli_);
    return si;
  }
  void InviaScritture() override {
    Guardata(Momento::Scrittura, [&] { Svuota(); });
  }
  long IstruzioniInviate() const override { return inviate_; }
  void AllaRipresa(const std::string& chiave, std::function<void(Connessione&)> lavoro) override {
    for (auto& [k, l] : allaRipresa_)
      if (k == chiave) {
        l = std::move(lavoro);
        return;
      }
    allaRipresa_.emplace_back(chiave, std::move(lavoro));
  }
  Risultato Interroga(const std::string& sql, const std::vector<vb::Variant>& parametri,
                      const std::vector<TipoCampo>* tipi) override;
  std::unique_ptr<Cursore> ApriCursore(const std::string& sql, const std::vector<TipoCampo>* tipi) override;
  void IniziaTransazione() override;
  void ConfermaTransazione() override;
  void AnnullaTransazione() override;
  int LivelloTransazione() const override { return livello_; }
  void RiprendiSeCaduta() override;
  const Catalogo& LeggiCatalogo() override;
  void AzzeraCatalogo() override {
    catalogo_.Svuota();
    catalogoLetto_ = false;
  }

 private:
  // Opens the session on the server and sets it up: when the connection
  // is made, and again when it is taken up after being lost.
  void Collega();
  void Scollega() noexcept;
  // The public calls' work, under Guardata.
  long EseguiDentro(const std::string& sql, const std::vector<vb::Variant>& parametri);
  void EseguiScritturaDentro(const std::string& sql, const std::vector<vb::Variant>& parametri, bool almenoUnaRiga);
  Risultato InterrogaDentro(const std::string& sql, const std::vector<vb::Variant>& parametri,
                            const std::vector<TipoCampo>* tipi);
  std::unique_ptr<Cursore> ApriCursoreDentro(const std::string& sql, const std::vector<TipoCampo>* tipi);
  void IniziaDentro();
  void ConfermaDentro();
  void AnnullaDentro();
  const Catalogo& LeggiCatalogoDentro();

  // A connection the server dropped (stopped or restarted, the session
  // ended by an administrator, the network down). The loss is told once,
  // by the call that meets it, saying what it cost; what was under way is
  // undone. The next call outside a transaction connects again; inside
  // the transaction that was lost every call fails the same way until the
  // caller ends it (its rollback, or a commit that fails), because the
  // server undid that work and the rest of it must not be committed alone.
  enum class Momento { Lettura, Scrittura, Transazione, Conferma };
  template <class F>
  auto Guardata(Momento m, F&& f) -> decltype(f());
  void Riprendi();
  // The connection is whole again: the work registered for that moment (AllaRipresa).
  void Ripresa();
  // The login of a connection taken up again: a quarter of the limit, or
  // what is left of the action's wait on a server it found silent.
  static int AttesaRipresaMs();
  bool inRipresa_ = false;
  bool loginScaduto_ = false;  // the last connect failed on the login's timeout
  // The last connect was refused by the server: its words.
  std::optional<std::string> rifiuto_;
  void Perdita(Momento m);
  // How the server ended the session last lost (FineSessione::Nessuna: a
  // cut, a silence, or it did not say).
  FineSessione fineSessione_ = FineSessione::Nessuna;
  // A write refused because the session may only read (25006): the
  // session was opened so (a login whose transactions default to read
  // only, a standby), and keeps it to its end, whatever the server's
  // setting becomes. The next call outside a transaction opens a new one,
  // which reads the setting again, once the server would give one that may
  // write (SolaLetturaAncora).
  bool solaLettura_ = false;
  // Whether a new session would still be read-only (the server a standby,
  // the login's or the database's setting unchanged): no new one then.
  bool SolaLetturaAncora();
  // The call that met the loss is made again on a new session (Guardata).
  // `senzaRaccolte`: it carried no writes gathered before it, which the
  // loss took away.
  bool DaRifare(Momento m, bool senzaRaccolte) const;
  // A loss that is no silence: the connection taken up again at once, a
  // server that takes a new session being no server to wait for. The
  // caller's transaction, if any, stays lost until the caller ends it; the
  // next call outside it finds the new session ready (ripresaPronta_).
  bool RiprendiSubito();
  bool ripresaPronta_ = false;
  // The loss took cursors held on the connection itself: a call made again
  // could be one of their reads.
  bool cursoriPersi_ = false;
  bool PerditaDi(const vb::Errore& e) const;
  // A failure passed over on another error's way out (a rollback, a
  // cursor's close): the first error is the one raised, this one goes to
  // the log, unless it is the lost connection, which tells itself there.
  void Tralasciato(MsgErroriDati causa, const vb::Errore& e) const;
  // A wait for a lock that ran out: the error told again naming the
  // sessions that hold it (MotoreOdbc_Blocchi.cpp).
  vb::Errore ChiBlocca(const vb::Errore& e);
  // The text of the statements last sent, with the shapes of those it ran by name.
  std::string TestoConForme() const;
  // The server left this session's call unanswered: the rest of the
  // action waits on it no more (SilenzioTrovato). A session that only
  // looks something up is an aside of the action: its failure tells the
  // user nothing, and it neither gives the server up nor names holders.
  void SilenzioQui() const {
    if (!consulta_) SilenzioTrovato(connessione_, vigilanza_.Tagliata());
  }
  const bool consulta_ = false;
  // The look-up session of the user's action under way, kept for the
  // action's next waits (the program's own retries meet the same hold at
  // once, each of which would otherwise open a session); gone with the
  // action (AttesaBlocchi) or at its first failure.
  std::unique_ptr<ConnessioneOdbc> consultazione_;
  unsigned long azioneConsultazione_ = 0;
  // The session's lock_timeout brought to what the statement about to go
  // may wait (AttesaBloccoOraMs), when it is not that already. The value in
  // force, and the one the session keeps should its transaction be undone
  // (a SET is undone with it); -1 when not known.
  void AttesaBlocchi();
  void FineTransazioneAttesa(bool confermata) {
    if (!confermata || perConto_) attesaImpostata_ = attesaStabile_;
    else attesaStabile_ = attesaImpostata_;
  }
  static constexpr int kAttesaInCollegamento = -2;  // the session's own setting on its way
  int attesaImpostata_ = -1;
  int attesaStabile_ = -1;
  int attesaSessione_ = -1;  // the session's own (AttesaBloccoMs when it connected)
  std::optional<vb::Errore> perdita_;
  int profondita_ = 0;
  std::vector<std::pair<std::string, std::function<void(Connessione&)>>> allaRipresa_;  // calls from outside under way (a public call may make another)

  // Runs `sql` as it stands; the rows its first statement touched or
  // passed over (a MOVE's), -1 when the driver does not tell.
  long Diretta(const std::string& sql);
  void Verifica(SQLRETURN r) const {
    if (r == SQL_ERROR || r == SQL_INVALID_HANDLE) SollevaDiagnosi(LeggiDiagnosi(SQL_HANDLE_DBC, dbc_));
  }
  void Autocommit(bool si);
  // `giaInviata`: the end travelled in a message of ours, the driver has none to send.
  void FineTransazione(SQLSMALLINT come, bool giaInviata = false);
  template <class F>
  auto Protetta(F&& f) -> decltype(f());
  // Protetta, and a statement alone outside a transaction that the server
  // undid for a conflict with another session (ErrConflittoServer) run
  // again a few times: nothing of it stood.
  template <class F>
  auto Ritentata(const std::string& sql, F&& f) -> decltype(f());
  Risultato Leggi(const Istruzione& st, const std::vector<TipoCampo>* tipi);

  friend class CursoreOdbc;
  void ChiudiCursore(CursoreOdbc* c, const std::string& nome);
  std::unique_ptr<Cursore> ApriSuLettore(const std::string& sql, const std::vector<TipoCampo>* tipi);
  std::unique_ptr<Cursore> ApriBreve(const std::string& sql, const std::string& forma,
                                     const std::vector<TipoCampo>* tipi);
  // The shapes of the reads that came whole in their first block.
  std::unordered_set<std::string> brevi_;
  void Restituisci(std::unique_ptr<ConnessioneOdbc> l);
  bool FineLettura();
  bool Persa() const {
    if (!dbc_ || !connessa_) return true;
    SQLUINTEGER morta = SQL_CD_FALSE;
    return SQL_SUCCEEDED(SQLGetConnectAttr(dbc_, SQL_ATTR_CONNECTION_DEAD, &morta, 0, nullptr)) &&
           morta == SQL_CD_TRUE;
  }
  std::vector<CursoreOdbc*> cursori_;
  long prossimoCursore_ = 0;
  // What opens the reading sessions: the same text this connection opened
  // with. Idle sessions wait in the pool; a connection never holds more
  // than a few at once (the server's connection count is shared by every
  // workstation), beyond them cursors are held on the connection itself.
  std::string connessione_, utente_, password_;
  std::string nome_;  // given at the startup: a session apart (SessioneApparte)
  std::vector<std::unique_ptr<ConnessioneOdbc>> lettori_;
  bool senzaLettori_ = false;  // a session could not be opened: not tried again
  std::string Savepoint(int livello) const { return "ddt_sp" + std::to_string(livello); }

  SQLHENV env_ = nullptr;
  SQLHDBC dbc_ = nullptr;
  Vigilanza vigilanza_;
  long processo_ = 0;  // the session's process on the server
  bool connessa_ = false;
  int livello_ = 0;
  // The driver undoes a failing statement alone (psqlODBC's own statement
  // savepoint); otherwise this layer wraps each statement in one.
  bool rollbackDelDriver_ = false;
  bool savepointAperto_ = false;
  long inviate_ = 0;
  // A reading session counts its statements on the connection it reads
  // for: a read costs its round trips there too.
  ConnessioneOdbc* perConto_ = nullptr;
  void Conta() {
    ++(perConto_ ? perConto_->inviate_ : inviate_);
    transazioneVuota_ = false;
  }
  // A text sent: kept to tell the tables it waited for, should it wait in vain.
  void Conta(std::string& testo) {
    // A session apart (the presence's) talks on its own clock: the tests'
    // count of the program's statements, and their faults, leave it out.
    if (nome_.empty()) SostituzioneProva(testo);
    ultimoTesto_ = testo;
    Conta();
  }
  std::string ultimoTesto_;
  // A transaction begun that has sent nothing yet; the isolation level the
  // session's transactions run at unless told otherwise, and the one of
  // the transaction in progress, as the server holds them ("READ
  // UNCOMMITTED", "READ COMMITTED", "REPEATABLE READ", "SERIALIZABLE"; ""
  // when not known).
  bool transazioneVuota_ = false;
  std::string isolamentoSessione_;
  std::string isolamentoTransazione_;
  Catalogo catalogo_;
  bool catalogoLetto_ = false;

  // Writes gathered for the transaction's next message: their texts one
  // after the other, their parameters in order, and for each whether it
  // must touch a row.
  struct Raccolte {
    std::string testo;
    std::vector<vb::Variant> parametri;
    std::vector<bool> almenoUna;
    std::vector<std::string> nomi;  // of the statements executed by name
  };
  Raccolte raccolte_;
  bool raccogli_ = false;
  // A gathered write's shape (its text with markers, and its values'
  // kinds) met again in the session is prepared on the server and then
  // executed by name: the server plans it once instead of at every row (a
  // posting updates the same shape of progressive and cost row hundreds of
  // times). `nome` empty: met once, or refused by the server (`rifiutata`:
  // not asked again). Emptied with the session, which takes the prepared
  // statements with it.
  struct FormaScrittura {
    std::string nome;
    bool rifiutata = false;
  };
  std::unordered_map<std::string, FormaScrittura> formeScritture_;
  int nomiPreparati_ = 0;  // in the session
  // The text that goes into the message for a gathered write: the shape
  // itself, or its execution by name (prepared first, the second time the
  // shape is met).
  std::string TestoScrittura(const std::string& forma, const std::vector<vb::Variant>& parametri, Raccolte& r);
  // The first failure of a gathered write, and the transaction level it
  // happened at: until a rollback to below that level, the transaction
  // can only be undone (the driver's savepoint took the message's other
  // statements away with it).
  std::optional<vb::Errore> guasto_;
  int livelloGuasto_ = 0;
  // Sends what is gathered, followed by `sql` when given, as one message;
  // gives back the rows `sql`'s first statement touched.
  long InviaRaccolte(const std::string* sql, const std::vector<vb::Variant>& parametri);
  void Svuota() {
    if (!raccolte_.almenoUna.empty()) InviaRaccolte(nullptr, {});
  }
  void ControllaGuasto() const {
    if (guasto_) throw *guasto_;
  }
};

template <class F>
auto ConnessioneOdbc::Guardata(Momento m, F&& f) -> decltype(f()) {
  InAttesa attesa(vigilanza_);
  // A reading session is never taken up again: the cursor that held it
  // fails. One the server left silent tells the action so: the rest of it
  // waits on that server no longer than its quarter.
  if (perConto_) {
    AltroveAttesa altrove(perConto_->vigilanza_);
    try {
      AttesaBlocchi();
      return f();
    } catch (const vb::Errore& e) {
      if (vigilanza_.Scaduta()) SilenzioQui();
      if (e.Number() == ErrBloccato && !vigilanza_.Scaduta() && !consulta_) {
        AttesaBloccoTrovata();
        if (UltimoStato() == "55P03") throw ChiBlocca(e);
      }
      throw;
    } catch (...) {
      if (vigilanza_.Scaduta()) SilenzioQui();
      throw;
    }
  }
  const bool esterna = profondita_ == 0;
  if (esterna) Riprendi();
  else if (perdita_) throw *perdita_;
  const bool senzaRaccolte = raccolte_.almenoUna.empty();
  // Once more, at the most, on the session taken up again when the server
  // ended the one the call met (DaRifare).
  for (bool rifacibile = esterna;; rifacibile = false) {
    {
      ++profondita_;
      struct Uscita {
        int& p;
        ~Uscita() { --p; }
      } uscita{profondita_};
      try {
        if (profondita_ == 1) AttesaBlocchi();
        if constexpr (std::is_void_v<decltype(f())>) {
          f();
          // A loss met and passed over inside (a cursor closed quietly): the
          // call did not do what it was for all the same.
          if (perdita_) throw *perdita_;
          return;
        } else {
          decltype(auto) r = f();
          if (perdita_) throw *perdita_;
          return r;
        }
      } catch (const vb::Errore& e) {
        if (!perdita_) {
          if (e.Number() == ErrBloccato && profondita_ == 1 && !consulta_) {
            AttesaBloccoTrovata();
            if (UltimoStato() == "55P03") throw ChiBlocca(e);
          }
          if (e.Number() == ErrNonAggiornabile && UltimoStato() == "25006") solaLettura_ = true;
          if (!PerditaDi(e)) throw;
          Perdita(m);
        }
        if (!rifacibile || !DaRifare(m, senzaRaccolte)) throw *perdita_;
      }
    }
    Riprendi();
  }
}

template <class F>
auto ConnessioneOdbc::Protetta(F&& f) -> decltype(f()) {
  if (livello_ == 0 || rollbackDelDriver_) return f();
  // One savepoint per statement: the server aborts the whole transaction
  // on a failed statement, the legacy engine undid that statement alone.
  Diretta(savepointAperto_ ? "RELEASE SAVEPOINT ddt_istr; SAVEPOINT ddt_istr" : "SAVEPOINT ddt_istr");
  savepointAperto_ = true;
  try {
    return f();
  } catch (...) {
    try {
      Diretta("ROLLBACK TO SAVEPOINT ddt_istr");
    } catch (const vb::Errore& e) {
      // On an error's way out: that error is the one reported; a transaction that cannot be rolled
      // back either is dropped with its connection.
      Tralasciato(MsgErroriDati::AnnullamentoIstruzioneNonRiuscito, e);
    } catch (...) {
      // No engine error (no memory left): the first error is still the one reported.
    }
    throw;
  }
}

// A serialization failure or a deadlock undoes the whole statement the
// server ran alone: the same text again may pass once the other session's
// transaction has gone. A few tries, each after a pause longer than the
// last and not the same for two programs, so that they do not meet again
// at the same moment. A text of several statements is not tried again: a
// driver may have run its first ones alone. Inside a transaction the
// conflict undid more than the statement: the caller's to redo.
template <class F>
auto ConnessioneOdbc::Ritentata(const std::string& sql, F&& f) -> decltype(f()) {
  constexpr int kTentativi = 5;
  for (int prova = 1;; ++prova) {
    try {
      return Protetta(f);
    } catch (const vb::Errore& e) {
      if (e.Number() != ErrConflittoServer || livello_ > 0 || prova >= kTentativi || !UnaIstruzione(sql)) throw;
    }
    PausaConflitto(prova);
  }
}

}  // namespace dati::odbc
