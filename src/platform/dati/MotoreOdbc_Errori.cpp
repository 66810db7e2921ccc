// The server's and the driver's diagnostics turned into the legacy error
// numbers the program compares: a SQLSTATE read first, the driver's text
// where psqlODBC leaves the state generic (a refused login, a lost link).
// A lost connection is a fault of the surroundings: the user reads its
// cause in Italian, the driver's words go to the log.
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <utility>

#include <unistd.h>

#include "platform/dati/MotoreOdbc_Interno.h"
#include "platform/dati/Registro.h"
#include "platform/linguaggio/Testo.h"
#include "platform/dati/ErroriDati_Messaggi.h"
#include "platform/linguaggio/TestiMessaggi.h"

namespace dati::odbc {

namespace {

thread_local std::string tUltimoStato;
thread_local std::string tUltimoContesto;
thread_local FineSessione tFineSessione = FineSessione::Nessuna;
thread_local std::optional<MsgErroriDati> tCausaFine;

// How the server ended the session, when it said so before closing it.
// psqlODBC passes the server's FATAL on under a state of its own (08S01),
// so its words decide where the state does not.
FineSessione FineDi(const Diagnosi& d) {
  const std::string m = vb::LCase(d.messaggio);
  if (d.stato == "57P01" || m.find("terminating connection due to administrator command") != std::string::npos)
    return FineSessione::Amministratore;
  if (d.stato == "57P02" || d.stato == "57P03" || d.stato == "57P05" || d.stato == "25P03" ||
      m.find("terminating connection due to") != std::string::npos ||
      m.find("terminating connection because") != std::string::npos)
    return FineSessione::Server;
  return FineSessione::Nessuna;
}

[[noreturn]] void SollevaPersa(const Diagnosi& d) {
  tFineSessione = FineDi(d);
  tCausaFine = CausaFineSessione(d);
  const std::string persa = tFineSessione == FineSessione::Nessuna ? messaggi::Testo(MsgErroriDati::ConnessionePersa)
                                                                    : TestoSessioneChiusa(tCausaFine);
  // The log names the cause the server gave, where it gave one.
  RegistraGuasto(kOrigine, tCausaFine ? messaggi::Testo(*tCausaFine) : persa, "SQLSTATE " + d.stato + ": " + d.messaggio);
  vb::Solleva(ErrConnessioneServer, persa, kOrigine);
}

// The labels of the parts psqlODBC writes after the server's message
// (OptionalErrors), each on a line of its own.
constexpr const char* kEtichette[] = {"DETAIL",         "HINT",        "STATEMENT_POSITION", "INTERNAL_POSITION",
                                      "INTERNAL_QUERY", "CONTEXT",     "SCHEMA_NAME",        "TABLE_NAME",
                                      "COLUMN_NAME",    "DATATYPE_NAME", "CONSTRAINT_NAME"};

size_t InizioEtichetta(const std::string& m, size_t da) {
  size_t primo = std::string::npos;
  for (const char* e : kEtichette) {
    const size_t p = m.find("\n" + std::string(e) + ": ", da);
    if (p < primo) primo = p;
  }
  return primo;
}

// The parts after the server's message, taken out of `m`, which is left as
// the driver writes it without them: the texts shown and compared stay the
// server's message alone.
std::string Aggiunte(std::string& m) {
  const size_t p = InizioEtichetta(m, 0);
  if (p == std::string::npos) return {};
  size_t fine = m.find("\nError while executing the query", p);
  if (fine == std::string::npos) fine = m.size();
  else if (fine > p && m[fine - 1] == ';') --fine;
  std::string aggiunte = m.substr(p, fine - p);
  m.erase(p, fine - p);
  return aggiunte;
}

// One part of them by its label ("" when absent).
std::string Campo(const std::string& aggiunte, const char* etichetta) {
  const std::string segno = "\n" + std::string(etichetta) + ": ";
  const size_t p = aggiunte.find(segno);
  if (p == std::string::npos) return {};
  const size_t inizio = p + segno.size();
  const size_t fine = std::min(InizioEtichetta(aggiunte, inizio), aggiunte.size());
  return aggiunte.substr(inizio, fine - inizio);
}

}  // namespace

std::optional<MsgErroriDati> CausaFineSessione(const Diagnosi& d) {
  // The server's words first: psqlODBC passes its FATAL on under 08S01.
  const std::string m = vb::LCase(d.messaggio);
  struct Causa {
    const char* stato;
    const char* parole;
    MsgErroriDati testo;
  };
  static constexpr Causa kCause[] = {
      {"57P05", "due to idle-session timeout", MsgErroriDati::FineInattiva},
      {"25P03", "due to idle-in-transaction timeout", MsgErroriDati::FineTransazioneInattiva},
      {"57P01", "due to administrator command", MsgErroriDati::FineAmministratore},
      {"57P02", "because of crash of another server process", MsgErroriDati::FineGuastoServer},
      {"57P03", "the database system is", MsgErroriDati::FineNonAccetta},
  };
  for (const Causa& c : kCause)
    if (m.find(c.parole) != std::string::npos) return c.testo;
  for (const Causa& c : kCause)
    if (d.stato == c.stato) return c.testo;
  return std::nullopt;
}

Diagnosi LeggiDiagnosi(SQLSMALLINT tipo, SQLHANDLE h) {
  Diagnosi d;
  if (!h) return d;
  for (SQLSMALLINT rec = 1; rec < 20; ++rec) {
    SQLCHAR stato[6] = {};
    SQLINTEGER nativo = 0;
    std::string msg(1024, '\0');
    SQLSMALLINT lung = 0;
    SQLRETURN r = SQLGetDiagRec(tipo, h, rec, stato, &nativo, C(msg), static_cast<SQLSMALLINT>(msg.size()), &lung);
    if (r == SQL_SUCCESS_WITH_INFO && lung >= static_cast<SQLSMALLINT>(msg.size())) {
      msg.assign(static_cast<size_t>(lung) + 1, '\0');
      r = SQLGetDiagRec(tipo, h, rec, stato, &nativo, C(msg), static_cast<SQLSMALLINT>(msg.size()), &lung);
    }
    if (!SQL_SUCCEEDED(r)) break;
    if (d.stato.empty()) d.stato = std::string(reinterpret_cast<const char*>(stato), 5);
    msg.resize(std::min<size_t>(static_cast<size_t>(std::max<SQLSMALLINT>(lung, 0)), msg.size() - 1));
    std::string m = std::move(msg);
    std::string aggiunte = Aggiunte(m);
    if (d.contesto.empty()) d.contesto = Campo(aggiunte, "CONTEXT");
    if (!d.messaggio.empty()) d.messaggio += " / ";
    d.messaggio += m;
  }
  return d;
}

// The server's own words, without the driver's wrapping.
std::string Pulisci(std::string m) {
  for (const char* coda : {";\nError while executing the query", "\nError while executing the query"}) {
    size_t p;
    while ((p = m.find(coda)) != std::string::npos) m.erase(p, std::strlen(coda));
  }
  for (const char* testa : {"ERROR: ", "ERRORE: "}) {
    if (m.rfind(testa, 0) == 0) m.erase(0, std::strlen(testa));
  }
  while (!m.empty() && (m.back() == '\n' || m.back() == ' ' || m.back() == ';')) m.pop_back();
  for (char& c : m)
    if (c == '\n') c = ' ';
  return m;
}

std::string TestoDelServer(const std::string& m) {
  return m.empty() ? std::string() : messaggi::Testo(MsgErroriDati::MessaggioDelServer, {m});
}

// Refused logins come back from psqlODBC as a generic 08001 carrying the
// server's message (the server's own 28P01 does not survive libpq), so the
// message decides; a driver that passes the SQLSTATE through is read first.
bool LoginRifiutato(const Diagnosi& d) {
  if (d.stato.rfind("28", 0) == 0) return true;
  const std::string m = vb::LCase(d.messaggio);
  for (const char* s : {"authentication failed", "autenticazione", "no password supplied",
                        "password", "pg_hba.conf", "role \"", "ruolo \""})
    if (m.find(s) != std::string::npos) return true;
  return false;
}

// The connection itself is gone or cannot be made: the server stopped or
// restarted, the session ended by an administrator, the network down.
// psqlODBC reports a broken link under several states, the driver's own
// texts tell it where the state does not.
bool ConnessionePersa(const Diagnosi& d) {
  const std::string& s = d.stato;
  if (s.rfind("08", 0) == 0 || s == "57P01" || s == "57P02" || s == "57P03" || s == "57P05" || s == "25P03")
    return true;
  const std::string m = vb::LCase(d.messaggio);
  for (const char* t : {"server closed the connection", "connection lost", "no connection to the server",
                        "could not receive data from server", "could not send data to server",
                        "terminating connection due to", "the connection has been closed",
                        "connection is dead", "connection already closed", "broken pipe",
                        "connection reset by peer"})
    if (m.find(t) != std::string::npos) return true;
  return false;
}

// The server's own faults, neither the user's data nor another user's: a
// statement it cancelled (its time limit, an administrator; the program
// sets none of its own, a lock waited for too long being 55P03), its disk
// full, its resources short, its user's rights missing. None is a lock
// held: they have texts and numbers of their own, which the callers that
// take 3260 as "held by another" never meet.
std::optional<Guasto> GuastoDelServer(const Diagnosi& d) {
  const std::string& s = d.stato;
  if (s == "57014") return Guasto{ErrAnnullataServer, MsgErroriDati::AnnullataServer};
  if (s == "53100") return Guasto{ErrDiscoPieno, MsgErroriDati::DiscoPienoServer};
  if (s.rfind("53", 0) == 0) return Guasto{ErrRisorse, MsgErroriDati::RisorseServer};
  if (s == "42501") return Guasto{ErrPermessi, MsgErroriDati::PermessiServer};
  // A session that may only read: a standby, or a login whose transactions
  // default to read only.
  if (s == "25006") return Guasto{ErrNonAggiornabile, MsgErroriDati::SolaLetturaServer};
  // psqlODBC leaves a few in a generic state: the server's words tell them
  // (a lock waited for too long, "due to lock timeout", is no cancel).
  const std::string m = vb::LCase(d.messaggio);
  for (const char* t : {"canceling statement due to statement timeout", "canceling statement due to user request"})
    if (m.find(t) != std::string::npos) return Guasto{ErrAnnullataServer, MsgErroriDati::AnnullataServer};
  if (m.find("no space left on device") != std::string::npos)
    return Guasto{ErrDiscoPieno, MsgErroriDati::DiscoPienoServer};
  if (m.find("permission denied for") != std::string::npos) return Guasto{ErrPermessi, MsgErroriDati::PermessiServer};
  for (const char* t : {"in a read-only transaction", "during recovery"})
    if (m.find(t) != std::string::npos) return Guasto{ErrNonAggiornabile, MsgErroriDati::SolaLetturaServer};
  return std::nullopt;
}

// A server that answers and will not take the connection: too many of
// them, starting up or shutting down, the database missing, closed to new
// connections or to this login. psqlODBC reports all of them as a connect
// failure (08001) with the server's words, which tell them from a server
// that does not answer at all.
bool ConnessioneRifiutata(const Diagnosi& d) {
  const std::string& s = d.stato;
  if (s == "53300" || s == "57P03" || s == "3D000" || s == "42501") return true;
  const std::string m = vb::LCase(d.messaggio);
  for (const char* t : {"too many clients", "too many connections", "remaining connection slots are reserved",
                        "is not currently accepting connections", "the database system is starting up",
                        "the database system is shutting down", "the database system is in recovery mode",
                        "the database system is not yet accepting connections",
                        "permission denied for database"})
    if (m.find(t) != std::string::npos) return true;
  // A database named that is not there: "database "x" does not exist".
  for (const char* t : {"database \"", "does not exist"})
    if (m.find(t) == std::string::npos) return false;
  return true;
}

namespace {
struct Sostituzione {
  std::mutex m;
  long inviate = 0;
  long al = 0;
  std::string testo;
  std::string parte;
  bool ePoi = false;  // every statement from the nth on, not the nth alone
  bool sostituita = false;
  long conferme = 0;
  long allaConferma = 0;
  long primaConferma = 0;  // the statements sent when the first commit stood (0: none yet)
  std::string dopoConferma;
};
Sostituzione& LaSostituzione() {
  static Sostituzione s;
  return s;
}
}  // namespace

void SostituzioneProva(std::string& testo) {
  Sostituzione& s = LaSostituzione();
  const std::lock_guard<std::mutex> l(s.m);
  if (++s.inviate == s.al || (!s.parte.empty() && testo.find(s.parte) != std::string::npos)) {
    testo = s.testo;
    s.al = s.ePoi ? s.al + 1 : 0;
    s.parte.clear();
    s.sostituita = true;
  }
}

std::string GuastoDopoConferma() {
  Sostituzione& s = LaSostituzione();
  const std::lock_guard<std::mutex> l(s.m);
  if (s.primaConferma == 0) s.primaConferma = std::max(s.inviate, 1L);
  if (++s.conferme != s.allaConferma) return {};
  s.allaConferma = 0;
  return s.dopoConferma;
}

void PausaConflitto(int prova) {
  thread_local std::minstd_rand caso(static_cast<unsigned>(::getpid()) ^
                                     static_cast<unsigned>(std::hash<std::thread::id>{}(std::this_thread::get_id())));
  const int ms = 5 * prova + static_cast<int>(caso() % static_cast<unsigned>(15 * prova));
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

const std::string& UltimoStato() { return tUltimoStato; }
const std::string& UltimoContesto() { return tUltimoContesto; }

FineSessione PrendiFineSessione() { return std::exchange(tFineSessione, FineSessione::Nessuna); }

std::optional<MsgErroriDati> PrendiCausaFine() { return std::exchange(tCausaFine, std::nullopt); }

std::string TestoSessioneChiusa(const std::optional<MsgErroriDati>& causa) {
  // An administrator's end keeps the text that names the stopping server
  // too: a fast shutdown ends the sessions with the same words.
  if (!causa || *causa == MsgErroriDati::FineAmministratore) return messaggi::Testo(MsgErroriDati::SessioneChiusa);
  return messaggi::Testo(*causa);
}

[[noreturn]] void SollevaDiagnosi(const Diagnosi& d) {
  tUltimoStato = d.stato;
  tUltimoContesto = d.contesto;
  tFineSessione = FineSessione::Nessuna;
  tCausaFine.reset();
  if (ConnessionePersa(d)) SollevaPersa(d);
  const std::string& s = d.stato;
  long numero = ErrOdbc;
  MsgErroriDati testo = MsgErroriDati::ChiamataOdbc;
  if (s.size() == 5 && s[0] == 'V' && s[1] == 'B') {
    // A run-time function of ours raised a legacy error (13, 5, 6...).
    long n = 0;
    std::from_chars(s.data() + 2, s.data() + 5, n);
    if (n > 0) vb::Solleva(n, Pulisci(d.messaggio), kOrigine);
  }
  // A character the server's texts cannot hold (Chr(0) of a statement).
  if (s == "22021") vb::Solleva(ErrTipoDati, Pulisci(d.messaggio), kOrigine);
  if (s == "23505") {
    numero = ErrChiaveDuplicata;
    testo = MsgErroriDati::ChiaveDuplicata;
  } else if (s == "40001" || s == "40P01") {
    // Two sessions' transactions the server would not let both stand (one
    // ran at a stricter level, or each waited for the other's rows): no
    // user changed anything, a new try may pass. The server's words only
    // for the technician.
    vb::Solleva(ErrConflittoServer, messaggi::Testo(MsgErroriDati::ConflittoServer) + TestoDelServer(Pulisci(d.messaggio)),
                kOrigine);
  } else if (s == "55P03") {
    // The server's words, in its language, only for the technician.
    vb::Solleva(ErrBloccato, messaggi::Testo(MsgErroriDati::DatiBloccati) + TestoDelServer(Pulisci(d.messaggio)),
                kOrigine);
  } else if (const std::optional<Guasto> g = GuastoDelServer(d)) {
    vb::Solleva(g->numero, messaggi::Testo(g->testo) + TestoDelServer(Pulisci(d.messaggio)), kOrigine);
  } else if (s.rfind("28", 0) == 0) {
    numero = ErrLoginServer;
    testo = MsgErroriDati::AccessoRifiutato;
  } else if (s == "42P01") {
    numero = ErrTabellaInesistente;
    testo = MsgErroriDati::TabellaInesistente;
  } else if (s == "42703") {
    numero = ErrParametri;
    testo = MsgErroriDati::CampoSconosciuto;
  } else if (s == "07002") {
    numero = ErrParametri;
    testo = MsgErroriDati::ParametriNonCorrisp;
  } else if (s == "42601") {
    numero = ErrSintassi;
    testo = MsgErroriDati::Sintassi;
  } else if (s == "22001") {
    numero = ErrCampoPiccolo;
    testo = MsgErroriDati::CampoTroppoPiccolo;
  } else if (s == "22003") {
    numero = vb::ErrOverflow;
    testo = MsgErroriDati::OverflowCampo;
  } else if (s == "22P02") {
    numero = ErrTipoDati;
    testo = MsgErroriDati::TipoDati;
  } else if (s == "23502") {
    numero = ErrCampoObbligatorio;
    testo = MsgErroriDati::CampoObbligatorio;
  }
  std::string m = Pulisci(d.messaggio);
  vb::Solleva(numero,
              m.empty() ? messaggi::Testo(testo)
                        : messaggi::Testo(MsgErroriDati::CausaConParole, {messaggi::Testo(testo), m}),
              kOrigine);
}

}  // namespace dati::odbc

namespace dati {

void SostituisciIstruzioneProva(long n, const std::string& testo, bool ePoi) {
  odbc::Sostituzione& s = odbc::LaSostituzione();
  const std::lock_guard<std::mutex> l(s.m);
  s.inviate = 0;
  s.ePoi = ePoi && n > 0;
  s.primaConferma = 0;
  s.al = n;
  s.testo = testo;
  s.parte.clear();
  s.sostituita = false;
}

void SostituisciIstruzioneDoveProva(const std::string& parte, const std::string& testo) {
  odbc::Sostituzione& s = odbc::LaSostituzione();
  const std::lock_guard<std::mutex> l(s.m);
  s.inviate = 0;
  s.al = 0;
  s.ePoi = false;
  s.testo = testo;
  s.parte = parte;
  s.sostituita = false;
}

bool IstruzioneSostituitaProva() {
  odbc::Sostituzione& s = odbc::LaSostituzione();
  const std::lock_guard<std::mutex> l(s.m);
  return s.sostituita;
}

void GuastoDopoConfermaProva(long n, const std::string& testo) {
  odbc::Sostituzione& s = odbc::LaSostituzione();
  const std::lock_guard<std::mutex> l(s.m);
  s.conferme = 0;
  s.allaConferma = n;
  s.dopoConferma = testo;
}

long ConfermeProva() {
  odbc::Sostituzione& s = odbc::LaSostituzione();
  const std::lock_guard<std::mutex> l(s.m);
  return s.conferme;
}

long IstruzioniAllaPrimaConfermaProva() {
  odbc::Sostituzione& s = odbc::LaSostituzione();
  const std::lock_guard<std::mutex> l(s.m);
  return s.primaConferma;
}

long IstruzioniInviateProva() {
  odbc::Sostituzione& s = odbc::LaSostituzione();
  const std::lock_guard<std::mutex> l(s.m);
  return s.inviate;
}

}  // namespace dati
