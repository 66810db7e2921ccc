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
#include "platform/dati/MotoreOdbc.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <type_traits>
#include <unordered_set>

#include "platform/dati/Registro.h"
#include "platform/dati/Schema.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Numeri.h"
#include "platform/linguaggio/Testo.h"

namespace dati {

namespace {

std::atomic<int> gAttesaMs{10000};

constexpr long kErrSenzaTransazione = 3034;
constexpr long kErrCampoObbligatorio = 3314;
constexpr const char* kOrigine = "ODBC";

SQLCHAR* C(std::string& s) { return reinterpret_cast<SQLCHAR*>(s.data()); }

// ---------------------------------------------------------------- errors

struct Diagnosi {
  std::string stato;      // SQLSTATE of the first record
  std::string messaggio;  // all records, as the server and the driver wrote them
};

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
  if (s.rfind("08", 0) == 0 || s == "57P01" || s == "57P02" || s == "57P03") return true;
  const std::string m = vb::LCase(d.messaggio);
  for (const char* t : {"server closed the connection", "connection lost", "no connection to the server",
                        "could not receive data from server", "could not send data to server",
                        "terminating connection due to", "the connection has been closed",
                        "connection is dead", "connection already closed", "broken pipe",
                        "connection reset by peer"})
    if (m.find(t) != std::string::npos) return true;
  return false;
}

constexpr const char* kTestoPersa =
    "Connessione al server del database persa: il server è stato fermato o riavviato, oppure la rete si è "
    "interrotta";

[[noreturn]] void SollevaPersa(const Diagnosi& d) {
  RegistraGuasto(kOrigine, kTestoPersa, "SQLSTATE " + d.stato + ": " + d.messaggio);
  vb::Solleva(ErrConnessioneServer, kTestoPersa, kOrigine);
}

[[noreturn]] void SollevaDiagnosi(const Diagnosi& d) {
  if (ConnessionePersa(d)) SollevaPersa(d);
  const std::string& s = d.stato;
  long numero = ErrOdbc;
  std::string testo = "Chiamata ODBC non riuscita";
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
    testo = "Chiave duplicata: il valore è già presente";
  } else if (s == "40001") {
    numero = ErrRigaCambiata;
    testo = "Dati modificati da un altro utente";
  } else if (s == "55P03" || s == "40P01" || s == "57014") {
    numero = ErrBloccato;
    testo = "Dati bloccati da un altro utente";
  } else if (s.rfind("28", 0) == 0) {
    numero = ErrLoginServer;
    testo = "Accesso al server rifiutato";
  } else if (s == "42P01") {
    numero = ErrTabellaInesistente;
    testo = "Tabella o query inesistente";
  } else if (s == "42703") {
    numero = ErrParametri;
    testo = "Campo sconosciuto o parametri insufficienti";
  } else if (s == "07002") {
    numero = ErrParametri;
    testo = "Parametri non corrispondenti";
  } else if (s == "42601") {
    numero = ErrSintassi;
    testo = "Errore di sintassi nell'istruzione SQL";
  } else if (s == "22001") {
    numero = ErrCampoPiccolo;
    testo = "Il campo è troppo piccolo per accettare la quantità di dati che si è tentato di aggiungere";
  } else if (s == "22003") {
    numero = vb::ErrOverflow;
    testo = "Overflow: il valore è fuori dall'intervallo del campo";
  } else if (s == "22P02") {
    numero = ErrTipoDati;
    testo = "Tipo di dati non corrispondente";
  } else if (s == "23502") {
    numero = kErrCampoObbligatorio;
    testo = "Campo obbligatorio senza valore";
  }
  std::string m = Pulisci(d.messaggio);
  vb::Solleva(numero, m.empty() ? testo : testo + " (" + m + ")", kOrigine);
}

// ---------------------------------------------------------------- connect text

struct Attributo {
  std::string chiave;  // upper case
  std::string valore;
};

std::string Maiuscolo(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return s;
}

std::string SenzaSpazi(std::string_view s) {
  size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t')) --b;
  return std::string(s.substr(a, b - a));
}

[[noreturn]] void TestoNonValido(const std::string& motivo) {
  vb::Solleva(ErrOdbc, "Testo di connessione ODBC non valido: " + motivo, kOrigine);
}

// Attributes "KEY=value;KEY={value with ; and }} inside};..." in order.
std::vector<Attributo> LeggiAttributi(std::string_view t) {
  std::vector<Attributo> out;
  size_t i = 0;
  while (i < t.size()) {
    while (i < t.size() && (t[i] == ';' || t[i] == ' ' || t[i] == '\t')) ++i;
    if (i >= t.size()) break;
    const size_t uguale = t.find('=', i);
    const size_t pv = t.find(';', i);
    if (uguale == std::string_view::npos || (pv != std::string_view::npos && pv < uguale)) {
      // A word without "=": nothing a driver could use.
      i = pv == std::string_view::npos ? t.size() : pv + 1;
      continue;
    }
    Attributo a;
    a.chiave = Maiuscolo(SenzaSpazi(t.substr(i, uguale - i)));
    i = uguale + 1;
    while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
    if (i < t.size() && t[i] == '{') {
      ++i;
      bool chiusa = false;
      while (i < t.size()) {
        if (t[i] == '}') {
          if (i + 1 < t.size() && t[i + 1] == '}') {
            a.valore.push_back('}');
            i += 2;
            continue;
          }
          ++i;
          chiusa = true;
          break;
        }
        a.valore.push_back(t[i++]);
      }
      if (!chiusa) TestoNonValido("parentesi graffa non chiusa");
      while (i < t.size() && t[i] != ';') {
        if (t[i] != ' ' && t[i] != '\t') TestoNonValido("testo dopo una parentesi graffa");
        ++i;
      }
    } else {
      const size_t fine = t.find(';', i);
      a.valore = SenzaSpazi(t.substr(i, fine == std::string_view::npos ? std::string_view::npos : fine - i));
      i = fine == std::string_view::npos ? t.size() : fine;
    }
    if (a.chiave.empty()) continue;
    if (a.chiave == "USER" || a.chiave == "USERNAME" || a.chiave == "USER ID") a.chiave = "UID";
    if (a.chiave == "PASSWORD") a.chiave = "PWD";
    // ODBC: the first occurrence of a keyword counts.
    bool gia = false;
    for (const auto& x : out) gia = gia || x.chiave == a.chiave;
    if (!gia) out.push_back(std::move(a));
  }
  return out;
}

std::string TraGraffe(const std::string& v) {
  std::string s = "{";
  for (char c : v) {
    s.push_back(c);
    if (c == '}') s.push_back('}');
  }
  s.push_back('}');
  return s;
}

const Attributo* Trova(const std::vector<Attributo>& a, const char* chiave) {
  for (const auto& x : a)
    if (x.chiave == chiave) return &x;
  return nullptr;
}

// What psqlODBC should do on a failed statement inside a transaction, as
// the "Protocol" attribute tells it: 2 = undo that statement only.
int LivelloRollbackDriver(const std::vector<Attributo>& a) {
  const Attributo* p = Trova(a, "PROTOCOL");
  if (!p) return 2;
  const size_t t = p->valore.rfind('-');
  if (t == std::string::npos || t + 1 >= p->valore.size()) return 2;
  return p->valore[t + 1] - '0';
}

std::vector<Attributo> AttributiConnessione(const std::string& connessione, const std::string& utente,
                                            const std::string& password) {
  std::string t = SenzaSpazi(connessione);
  if (t.size() >= 5 && Maiuscolo(t.substr(0, 5)) == "ODBC;") t.erase(0, 5);
  std::vector<Attributo> a;
  if (t.find('=') == std::string::npos) {
    // A bare data-source name.
    t = SenzaSpazi(t);
    while (!t.empty() && t.back() == ';') t.pop_back();
    if (t.empty()) TestoNonValido("nessuna origine dati");
    a.push_back({"DSN", t});
  } else {
    a = LeggiAttributi(t);
  }
  if (!utente.empty() && !Trova(a, "UID")) a.push_back({"UID", utente});
  if (!password.empty() && !Trova(a, "PWD")) a.push_back({"PWD", password});
  if (!Trova(a, "DSN") && !Trova(a, "DRIVER") && !Trova(a, "FILEDSN"))
    TestoNonValido("manca DSN, FILEDSN o DRIVER");
  // psqlODBC: flags as SQL_BIT rather than "1"/"0" texts, and a failing
  // statement inside a transaction undone alone (the driver sends its
  // savepoint in the same round trip as the statement). The parameters
  // are written into the statement by the driver rather than prepared on
  // the server: a prepared statement with parameters cannot carry the
  // driver's savepoint, which then costs a round trip of its own before
  // every such statement inside a transaction (two where one would do,
  // for every row a recordset saves).
  if (!Trova(a, "BOOLSASCHAR")) a.push_back({"BOOLSASCHAR", "0"});
  if (!Trova(a, "PROTOCOL")) a.push_back({"PROTOCOL", "7.4-2"});
  if (!Trova(a, "USESERVERSIDEPREPARE")) a.push_back({"USESERVERSIDEPREPARE", "0"});
  return a;
}

std::string ComponiTesto(const std::vector<Attributo>& a) {
  std::string out;
  auto scrivi = [&](const Attributo& x) {
    std::string chiave = x.chiave == "BOOLSASCHAR"            ? "BoolsAsChar"
                         : x.chiave == "PROTOCOL"             ? "Protocol"
                         : x.chiave == "USESERVERSIDEPREPARE" ? "UseServerSidePrepare"
                                                              : x.chiave;
    bool graffe = x.chiave == "DRIVER" || x.chiave == "PWD" ||
                  x.valore.find_first_of(";{}") != std::string::npos ||
                  (!x.valore.empty() && (x.valore.front() == ' ' || x.valore.back() == ' '));
    if (!out.empty()) out += ';';
    out += chiave + "=" + (graffe ? TraGraffe(x.valore) : x.valore);
  };
  // The data source or driver first, as the driver manager expects.
  for (const char* k : {"DSN", "FILEDSN", "DRIVER"})
    if (const Attributo* x = Trova(a, k)) scrivi(*x);
  for (const auto& x : a)
    if (x.chiave != "DSN" && x.chiave != "FILEDSN" && x.chiave != "DRIVER") scrivi(x);
  return out;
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

// ---------------------------------------------------------------- statements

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

// Positions of the "?" markers, skipping literals, quoted names, dollar
// quoted bodies and comments.
std::vector<size_t> Segnaposti(std::string_view s) {
  std::vector<size_t> out;
  auto ident = [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' ||
           static_cast<unsigned char>(c) >= 0x80;
  };
  const size_t n = s.size();
  size_t i = 0;
  while (i < n) {
    const char c = s[i];
    if (c == '\'') {
      const bool conEscape = i > 0 && (s[i - 1] == 'E' || s[i - 1] == 'e') && (i < 2 || !ident(s[i - 2]));
      ++i;
      while (i < n) {
        if (conEscape && s[i] == '\\') {
          i += 2;
          continue;
        }
        if (s[i] == '\'') {
          if (i + 1 < n && s[i + 1] == '\'') {
            i += 2;
            continue;
          }
          break;
        }
        ++i;
      }
      ++i;
    } else if (c == '"') {
      const size_t f = s.find('"', i + 1);
      i = f == std::string_view::npos ? n : f + 1;
    } else if (c == '-' && i + 1 < n && s[i + 1] == '-') {
      const size_t f = s.find('\n', i);
      i = f == std::string_view::npos ? n : f + 1;
    } else if (c == '/' && i + 1 < n && s[i + 1] == '*') {
      int livello = 0;
      while (i < n) {
        if (s[i] == '/' && i + 1 < n && s[i + 1] == '*') {
          ++livello;
          i += 2;
        } else if (s[i] == '*' && i + 1 < n && s[i + 1] == '/') {
          i += 2;
          if (--livello == 0) break;
        } else {
          ++i;
        }
      }
    } else if (c == '$' && (i == 0 || !ident(s[i - 1]))) {
      size_t k = i + 1;
      if (k < n && (std::isalpha(static_cast<unsigned char>(s[k])) || s[k] == '_')) {
        while (k < n && (std::isalnum(static_cast<unsigned char>(s[k])) || s[k] == '_')) ++k;
      }
      if (k < n && s[k] == '$') {
        const std::string_view tag = s.substr(i, k - i + 1);
        const size_t f = s.find(tag, k + 1);
        i = f == std::string_view::npos ? n : f + tag.size();
      } else {
        i = k;
      }
    } else {
      if (c == '?') out.push_back(i);
      ++i;
    }
  }
  return out;
}

// One bound parameter: its buffer lives until the statement has run.
struct Parametro {
  std::string testo;
  std::string ascii;
  SQLINTEGER intero = 0;
  double doppio = 0;
  SQLLEN ind = 0;
};

double DaSingle(float f) {
  char buf[32];
  auto fine = std::to_chars(buf, buf + sizeof buf, f).ptr;
  double d = f;
  std::from_chars(buf, fine, d);
  return d;
}

std::string TestoTimestamp(vb::Date d) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", d.Year(), d.Month(), d.Day(),
                d.Hour(), d.Minute(), d.Second());
  return buf;
}

// The server's texts cannot hold the character of code 0, and the driver
// would drop it and what follows: the text is refused, never changed.
[[noreturn]] void SollevaNul() {
  vb::Solleva(ErrTipoDati,
              "Il testo contiene il carattere nullo (Chr(0)), che il database server non può memorizzare",
              kOrigine);
}

// Binds `par` to the markers of `sql` and gives back the text to run: a
// Double goes with an explicit float8 cast, since psqlODBC sends doubles
// untyped and the server would otherwise pick a text overload for them.
std::string Lega(const Istruzione& st, const std::string& sql, const std::vector<vb::Variant>& par,
                 std::vector<Parametro>& buf) {
  if (sql.find('\0') != std::string::npos) SollevaNul();
  const std::vector<size_t> pos = Segnaposti(sql);
  if (pos.size() != par.size())
    vb::Solleva(ErrParametri,
                "Parametri non corrispondenti: previsti " + std::to_string(pos.size()) +
                    ", forniti " + std::to_string(par.size()),
                kOrigine);
  buf.assign(par.size(), Parametro{});
  std::string testo;
  size_t copiato = 0;
  for (size_t i = 0; i < par.size(); ++i) {
    const vb::Variant& v = par[i];
    Parametro& p = buf[i];
    const SQLUSMALLINT k = static_cast<SQLUSMALLINT>(i + 1);
    SQLRETURN r = SQL_SUCCESS;
    switch (v.VarType()) {
      case vb::vbBoolean:
        p.intero = v.ToBool() ? -1 : 0;
        r = SQLBindParameter(st.h(), k, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_SMALLINT, 5, 0, &p.intero, 0, nullptr);
        break;
      case vb::vbByte:
      case vb::vbInteger:
        p.intero = v.ToLong();
        r = SQLBindParameter(st.h(), k, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_SMALLINT, 5, 0, &p.intero, 0, nullptr);
        break;
      case vb::vbLong:
        p.intero = v.ToLong();
        r = SQLBindParameter(st.h(), k, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 10, 0, &p.intero, 0, nullptr);
        break;
      case vb::vbSingle:
      case vb::vbDouble:
        p.doppio = v.VarType() == vb::vbSingle ? DaSingle(v.ToSingle()) : v.ToDouble();
        r = SQLBindParameter(st.h(), k, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 15, 0, &p.doppio, 0, nullptr);
        testo.append(sql, copiato, pos[i] + 1 - copiato);
        testo += "::float8";
        copiato = pos[i] + 1;
        break;
      case vb::vbCurrency:
        p.ascii = v.ToCurrency().ToSqlText();
        p.ind = static_cast<SQLLEN>(p.ascii.size());
        r = SQLBindParameter(st.h(), k, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_NUMERIC, 19, 4, p.ascii.data(),
                             p.ind, &p.ind);
        // Typed in the text too: a value the driver writes into the
        // statement would otherwise meet the text overloads.
        testo.append(sql, copiato, pos[i] + 1 - copiato);
        testo += "::numeric";
        copiato = pos[i] + 1;
        break;
      case vb::vbDate:
        p.ascii = TestoTimestamp(v.ToDate());
        p.ind = static_cast<SQLLEN>(p.ascii.size());
        r = SQLBindParameter(st.h(), k, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_TYPE_TIMESTAMP, 19, 0,
                             p.ascii.data(), p.ind, &p.ind);
        break;
      case vb::vbString: {
        // Untyped for the server, which reads it as the column or the
        // function argument it meets.
        if (v.StringPtr()->find('\0') != std::string::npos) SollevaNul();
        p.testo = *v.StringPtr();
        p.ind = static_cast<SQLLEN>(p.testo.size());
        const SQLULEN dim = std::max<SQLULEN>(1, p.testo.size());
        r = SQLBindParameter(st.h(), k, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, dim, 0, C(p.testo), p.ind,
                             &p.ind);
        break;
      }
      default:  // Null, Empty, Missing
        p.ind = SQL_NULL_DATA;
        r = SQLBindParameter(st.h(), k, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 1, 0, &p.intero, 0, &p.ind);
        break;
    }
    st.Verifica(r);
  }
  if (copiato == 0) return sql;
  testo.append(sql, copiato, std::string::npos);
  return testo;
}

// ---------------------------------------------------------------- reading

enum class Lettura : uint8_t { Bit, Corto, Lungo, Grande, Reale, Doppio, Numerico, Data, Ora, Testo, Binario };

struct ColonnaLetta {
  Lettura modo = Lettura::Testo;
  SQLSMALLINT tipoC = SQL_C_CHAR;
  SQLSMALLINT decimali = 0;
  SQLLEN larghezza = 0;  // bytes per row in the buffer
  // The column's place in the areas the read binds (Leggi): its values,
  // row after row, and their indicators. The driver writes each fetched
  // cell whole (its length in the indicator), so the values' area is not
  // cleared first: for a block of a wide table that was a megabyte to zero
  // at every fetch.
  char* dati = nullptr;
  SQLLEN* ind = nullptr;
};

constexpr SQLLEN kTestoInRiga = 256;  // characters bound per row for long texts
// Bytes bound per character of a text: a letter of the Latin alphabets
// takes one or two; a value of wider characters that does not fit is read
// whole from its row.
constexpr SQLLEN kByteACarattere = 2;

void Prepara(ColonnaLetta& c, SQLSMALLINT tipoSql, SQLULEN dimensione, SQLSMALLINT decimali) {
  c.decimali = decimali;
  switch (tipoSql) {
    case SQL_BIT: c.modo = Lettura::Bit; c.tipoC = SQL_C_BIT; c.larghezza = 1; break;
    case SQL_TINYINT:
    case SQL_SMALLINT: c.modo = Lettura::Corto; c.tipoC = SQL_C_SSHORT; c.larghezza = sizeof(SQLSMALLINT); break;
    case SQL_INTEGER: c.modo = Lettura::Lungo; c.tipoC = SQL_C_SLONG; c.larghezza = sizeof(SQLINTEGER); break;
    case SQL_BIGINT: c.modo = Lettura::Grande; c.tipoC = SQL_C_SBIGINT; c.larghezza = sizeof(SQLBIGINT); break;
    case SQL_REAL: c.modo = Lettura::Reale; c.tipoC = SQL_C_FLOAT; c.larghezza = sizeof(SQLREAL); break;
    case SQL_FLOAT:
    case SQL_DOUBLE: c.modo = Lettura::Doppio; c.tipoC = SQL_C_DOUBLE; c.larghezza = sizeof(SQLDOUBLE); break;
    case SQL_NUMERIC:
    case SQL_DECIMAL: c.modo = Lettura::Numerico; c.tipoC = SQL_C_CHAR; c.larghezza = 80; break;
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIMESTAMP:
    case SQL_DATE:
    case SQL_TIMESTAMP:
      c.modo = Lettura::Data;
      c.tipoC = SQL_C_TYPE_TIMESTAMP;
      c.larghezza = sizeof(SQL_TIMESTAMP_STRUCT);
      break;
    case SQL_TYPE_TIME:
    case SQL_TIME: c.modo = Lettura::Ora; c.tipoC = SQL_C_TYPE_TIME; c.larghezza = sizeof(SQL_TIME_STRUCT); break;
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY:
      c.modo = Lettura::Binario;
      c.tipoC = SQL_C_BINARY;
      c.larghezza = dimensione > 0 && dimensione <= 1024 ? static_cast<SQLLEN>(dimensione) : 1024;
      break;
    default: {
      // Every text kind, and whatever else the server has (uuid, interval):
      // its text. Bounded columns get room for their whole declared length.
      c.modo = Lettura::Testo;
      c.tipoC = SQL_C_CHAR;
      const SQLLEN car = dimensione > 0 && dimensione <= 2000 ? static_cast<SQLLEN>(dimensione) : kTestoInRiga;
      c.larghezza = car * kByteACarattere + 1;
      break;
    }
  }
}

// What the caller binds a result column by: its name, SQL type, size in
// characters (texts) or bytes (binary) and decimals.
struct Descrizione {
  std::string nome;
  SQLSMALLINT tipo = SQL_UNKNOWN_TYPE;
  SQLULEN dimensione = 0;
  SQLSMALLINT decimali = 0;
};

// psqlODBC works out a result's concise types and nullability afresh at
// each SQLDescribeCol (some 2 microseconds a column, the most of a one-row
// read of a wide table on the client), while the descriptor's plain fields
// come straight from the result: those are read. A date and time kind is
// told by its code or, where the driver leaves that out, by its length in
// characters (8 a time, 10 a date, 19 and more a timestamp); a column the
// plain fields leave in doubt is described in full.
Descrizione Descrivi(const Istruzione& st, SQLUSMALLINT col) {
  Descrizione d;
  SQLLEN tipo = 0, lunghezza = 0, scala = 0;
  st.Verifica(SQLColAttribute(st.h(), col, SQL_DESC_TYPE, nullptr, 0, nullptr, &tipo));
  st.Verifica(SQLColAttribute(st.h(), col, SQL_DESC_LENGTH, nullptr, 0, nullptr, &lunghezza));
  if (tipo == SQL_DATETIME) {
    // psqlODBC refuses this field: its length tells then.
    SQLLEN codice = 0;
    if (!SQL_SUCCEEDED(SQLColAttribute(st.h(), col, SQL_DESC_DATETIME_INTERVAL_CODE, nullptr, 0, nullptr, &codice)))
      codice = 0;
    if (codice == SQL_CODE_DATE || (codice == 0 && lunghezza == 10)) tipo = SQL_TYPE_DATE;
    else if (codice == SQL_CODE_TIME || (codice == 0 && lunghezza == 8)) tipo = SQL_TYPE_TIME;
    else if (codice == SQL_CODE_TIMESTAMP || (codice == 0 && lunghezza >= 19)) tipo = SQL_TYPE_TIMESTAMP;
    else tipo = SQL_UNKNOWN_TYPE;
  }
  if (tipo == SQL_UNKNOWN_TYPE || tipo == SQL_INTERVAL) {
    SQLCHAR nome[256] = {};
    SQLSMALLINT lnome = 0, t = 0, decimali = 0, nullabile = 0;
    SQLULEN dimensione = 0;
    st.Verifica(SQLDescribeCol(st.h(), col, nome, 256, &lnome, &t, &dimensione, &decimali, &nullabile));
    d.nome.assign(reinterpret_cast<const char*>(nome), static_cast<size_t>(std::clamp<SQLSMALLINT>(lnome, 0, 255)));
    d.tipo = t;
    d.dimensione = dimensione;
    d.decimali = decimali;
    return d;
  }
  char nome[256] = {};
  SQLSMALLINT lnome = 0;
  st.Verifica(SQLColAttribute(st.h(), col, SQL_DESC_NAME, nome, 256, &lnome, nullptr));
  st.Verifica(SQLColAttribute(st.h(), col, SQL_DESC_SCALE, nullptr, 0, nullptr, &scala));
  d.nome.assign(nome, static_cast<size_t>(std::clamp<SQLSMALLINT>(lnome, 0, 255)));
  d.tipo = static_cast<SQLSMALLINT>(tipo);
  d.dimensione = lunghezza > 0 ? static_cast<SQLULEN>(lunghezza) : 0;
  d.decimali = static_cast<SQLSMALLINT>(scala);
  return d;
}

bool Troncato(const ColonnaLetta& c, SQLLEN ind) {
  if (ind == SQL_NULL_DATA) return false;
  if (ind == SQL_NO_TOTAL) return true;
  if (c.modo == Lettura::Testo || c.modo == Lettura::Numerico) return ind > c.larghezza - 1;
  if (c.modo == Lettura::Binario) return ind > c.larghezza;
  return false;
}

// The whole value of a column whose bound buffer was too small.
std::string LeggiIntero(const Istruzione& st, SQLUSMALLINT col, SQLSMALLINT tipoC, bool& nullo) {
  std::string out;
  nullo = false;
  std::vector<char> pezzo(16384);
  for (;;) {
    SQLLEN ind = 0;
    const SQLRETURN r = SQLGetData(st.h(), col, tipoC, pezzo.data(), static_cast<SQLLEN>(pezzo.size()), &ind);
    if (r == SQL_NO_DATA) break;
    st.Verifica(r);
    if (ind == SQL_NULL_DATA) {
      nullo = true;
      return {};
    }
    size_t n;
    const size_t term = tipoC == SQL_C_CHAR ? 1 : 0;
    if (ind == SQL_NO_TOTAL || ind > static_cast<SQLLEN>(pezzo.size() - term)) n = pezzo.size() - term;
    else n = static_cast<size_t>(ind);
    out.append(pezzo.data(), n);
    if (r == SQL_SUCCESS) break;
  }
  return out;
}

double DoppioDaTesto(std::string_view t) {
  vb::Decimale d;
  if (vb::LeggiDecimale(t, vb::StileNumero::Punto, d)) return vb::DoubleDaDecimale(d);
  if (t == "NaN") return std::nan("");
  return 0;
}

vb::Variant DataDa(const SQL_TIMESTAMP_STRUCT& ts) {
  try {
    return vb::Date::FromYmdHms(ts.year, ts.month, ts.day, ts.hour, ts.minute, ts.second);
  } catch (const vb::Errore&) {
    // Out of the legacy range (year < 100): the text rather than nothing.
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u %02u:%02u:%02u", ts.year, ts.month, ts.day, ts.hour,
                  ts.minute, ts.second);
    return std::string(buf);
  }
}

// The engine's natural value of one cell.
vb::Variant Naturale(const ColonnaLetta& c, size_t riga, const std::string* intero) {
  const char* p = c.dati + riga * static_cast<size_t>(c.larghezza);
  const SQLLEN ind = c.ind[riga];
  switch (c.modo) {
    case Lettura::Bit: return *reinterpret_cast<const unsigned char*>(p) != 0;
    case Lettura::Corto: {
      SQLSMALLINT v;
      std::memcpy(&v, p, sizeof v);
      return static_cast<int16_t>(v);
    }
    case Lettura::Lungo: {
      SQLINTEGER v;
      std::memcpy(&v, p, sizeof v);
      return static_cast<int>(v);
    }
    case Lettura::Grande: {
      SQLBIGINT v;
      std::memcpy(&v, p, sizeof v);
      if (v >= INT32_MIN && v <= INT32_MAX) return static_cast<int>(v);
      return static_cast<double>(v);
    }
    case Lettura::Reale: {
      SQLREAL v;
      std::memcpy(&v, p, sizeof v);
      return DaSingle(v);
    }
    case Lettura::Doppio: {
      SQLDOUBLE v;
      std::memcpy(&v, p, sizeof v);
      return v;
    }
    case Lettura::Numerico: {
      const std::string_view t = intero ? std::string_view(*intero) : std::string_view(p, static_cast<size_t>(ind));
      if (c.decimali == 4) {
        vb::Currency cur;
        if (vb::Currency::TryFromText(t, cur, true)) return cur;
      }
      return DoppioDaTesto(t);
    }
    case Lettura::Data: {
      SQL_TIMESTAMP_STRUCT ts;
      std::memcpy(&ts, p, sizeof ts);
      return DataDa(ts);
    }
    case Lettura::Ora: {
      SQL_TIME_STRUCT t;
      std::memcpy(&t, p, sizeof t);
      return vb::Date::FromSerial((t.hour * 3600.0 + t.minute * 60.0 + t.second) / 86400.0);
    }
    case Lettura::Binario:
      if (intero) return *intero;
      return std::string(p, static_cast<size_t>(ind));
    case Lettura::Testo:
      if (intero) return *intero;
      return std::string(p, static_cast<size_t>(ind));
  }
  return vb::Null;
}

// A numeric cell as an amount: exactly the decimal the server holds,
// rounded to four places (raising 6 beyond the amounts' range); nothing
// when its text is no decimal.
std::optional<vb::Currency> ImportoEsatto(const ColonnaLetta& c, size_t riga, const std::string* intero) {
  const char* p = c.dati + riga * static_cast<size_t>(c.larghezza);
  const std::string_view t =
      intero ? std::string_view(*intero) : std::string_view(p, static_cast<size_t>(c.ind[riga]));
  vb::Decimale d;
  if (!vb::LeggiDecimale(t, vb::StileNumero::Punto, d)) return std::nullopt;
  auto raw = vb::InteroScalato(d, 4);
  if (!raw) vb::Solleva(vb::ErrOverflow);
  return vb::Currency::FromRaw(*raw);
}

// Conversion to the kind the caller asked for, as the SQLite engine does:
// the legacy conversions, raising 6 or 13 where they would.
vb::Variant Converti(vb::Variant v, TipoCampo tipo, const ColonnaLetta& c, size_t riga,
                     const std::string* intero) {
  if (v.IsNull()) return v;
  switch (tipo) {
    case TipoCampo::Ignoto: return v;
    case TipoCampo::Testo:
    case TipoCampo::Memo:
      // A text stays the value it is, moved: most of a wide result's cells.
      if (v.IsString()) return v;
      return vb::Variant(v.ToString());
    case TipoCampo::Byte: return v.ToByte();
    case TipoCampo::Intero: return v.ToInt();
    case TipoCampo::Lungo: return v.ToLong();
    case TipoCampo::Doppio: return v.ToDouble();
    case TipoCampo::Importo:
      if (c.modo == Lettura::Numerico) {
        if (auto esatto = ImportoEsatto(c, riga, intero)) return *esatto;
      }
      return v.ToCurrency();
    case TipoCampo::Data:
      if (v.IsString()) {
        if (auto d = vb::Date::Parse(*v.StringPtr())) return *d;
        return v;  // no date: the text stays what it is
      }
      return v.ToDate();
    case TipoCampo::SiNo: return v.ToBool();
  }
  return v;
}

// A cell read straight into the kind the caller asked for: what
// Converti(Naturale(...)) gives, without making the natural value first
// where it would only be thrown away (an amount's decimal parsed once, a
// text not copied again).
vb::Variant Letto(const ColonnaLetta& c, TipoCampo tipo, size_t riga, const std::string* intero) {
  if (c.modo == Lettura::Testo &&
      (tipo == TipoCampo::Ignoto || tipo == TipoCampo::Testo || tipo == TipoCampo::Memo))
    return Naturale(c, riga, intero);
  if (c.modo == Lettura::Numerico && tipo == TipoCampo::Importo) {
    if (auto esatto = ImportoEsatto(c, riga, intero)) return *esatto;
  }
  return Converti(Naturale(c, riga, intero), tipo, c, riga, intero);
}

// ---------------------------------------------------------------- connection

class ConnessioneOdbc;
bool BloccaLettori(std::string_view sql);

// One statement: no ';' outside quotes.
bool UnaIstruzione(std::string_view sql) {
  char virgolette = 0;
  for (const char ch : sql) {
    if (virgolette) {
      if (ch == virgolette) virgolette = 0;
    } else if (ch == '\'' || ch == '"') {
      virgolette = ch;
    } else if (ch == ';') {
      return false;
    }
  }
  return true;
}

// The shape of a query: its text with every quoted literal and every
// number made one mark, so that the look-up of one code and of the next
// are one shape.
std::string Forma(std::string_view sql) {
  std::string f;
  f.reserve(sql.size());
  size_t i = 0;
  const size_t n = sql.size();
  auto parola = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$'; };
  while (i < n) {
    const char c = sql[i];
    if (c == '\'') {
      ++i;
      while (i < n) {
        if (sql[i] == '\'' && i + 1 < n && sql[i + 1] == '\'') {
          i += 2;
        } else if (sql[i] == '\'') {
          ++i;
          break;
        } else {
          ++i;
        }
      }
      f += '?';
    } else if (std::isdigit(static_cast<unsigned char>(c)) && (f.empty() || !parola(f.back()))) {
      while (i < n && (std::isdigit(static_cast<unsigned char>(sql[i])) || sql[i] == '.')) ++i;
      f += '?';
    } else {
      f += c;
      ++i;
    }
  }
  return f;
}

// A short result read whole by one plain statement: handed out from
// memory, counted and read again from its first row as a session's
// cursor would be.
class CursoreBreve final : public Cursore {
 public:
  explicit CursoreBreve(Risultato r) : righe_(std::move(r.righe)) { colonne_ = std::move(r.colonne); }
  void Leggi(size_t, std::vector<std::vector<vb::Variant>>& righe) override {
    for (; consegnate_ < righe_.size(); ++consegnate_) righe.push_back(righe_[consegnate_]);
  }
  bool Finito() const override { return consegnate_ >= righe_.size(); }
  std::optional<long> Conta() override { return static_cast<long>(righe_.size()); }
  bool Riavvolgibile() const override { return true; }
  bool Riavvolgi() override {
    consegnate_ = 0;
    return true;
  }

 private:
  std::vector<std::vector<vb::Variant>> righe_;
  size_t consegnate_ = 0;
};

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
  // The whole result came in the first block.
  bool InteroNelPrimoBlocco() const { return finito_; }
  bool Riavvolgibile() const override { return lettore_ != nullptr || inMemoria_; }
  bool Riavvolgi() override;
  // The connection closes: the reading session goes with it.
  void Stacca();
  // The connection was lost: the cursor's rows are gone with its session
  // (or with the snapshot that session shared), every later read raises why.
  void Perso(const vb::Errore& perdita);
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

// A reading session the server closed: the recordset must be opened
// again. The driver's words go to the log.
[[noreturn]] void SollevaLetturaInterrotta(const vb::Errore& e) {
  const char* causa =
      "Lettura interrotta: il server ha chiuso la sessione che leggeva il recordset; riaprire il recordset";
  RegistraGuasto(kOrigine, causa, e.Description());
  vb::Solleva(ErrOdbc, causa, kOrigine);
}

// What the server's check of a gathered update raises when its row has
// changed since it was read (as an integer that does not read).
constexpr const char* kRigaCambiata = "ddt_riga_cambiata";

// "UPDATE ... SET ... WHERE ..." with nothing after it that a RETURNING
// clause could not follow.
bool AggiornamentoSemplice(std::string_view t) {
  if (t.size() < 7 || Maiuscolo(std::string(t.substr(0, 7))) != "UPDATE ") return false;
  const std::string m = Maiuscolo(std::string(t));
  return m.find("RETURNING") == std::string::npos && m.find(';') == std::string::npos;
}

constexpr size_t kScrittureRaccolte = 256;      // gathered writes sent in one message at most
constexpr size_t kTestoRaccolto = 256 * 1024;   // and the length of their texts

class ConnessioneOdbc final : public Connessione {
 public:
  ConnessioneOdbc(const std::string& connessione, const std::string& utente, const std::string& password);
  ~ConnessioneOdbc() override;

  TipoMotore Tipo() const override { return TipoMotore::Server; }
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
  void Perdita(Momento m);
  bool PerditaDi(const vb::Errore& e) const;
  std::optional<vb::Errore> perdita_;
  int profondita_ = 0;
  std::vector<std::pair<std::string, std::function<void(Connessione&)>>> allaRipresa_;  // calls from outside under way (a public call may make another)

  void Diretta(const std::string& sql);
  void Verifica(SQLRETURN r) const {
    if (r == SQL_ERROR || r == SQL_INVALID_HANDLE) SollevaDiagnosi(LeggiDiagnosi(SQL_HANDLE_DBC, dbc_));
  }
  void Autocommit(bool si);
  // `giaInviata`: the end travelled in a message of ours, the driver has none to send.
  void FineTransazione(SQLSMALLINT come, bool giaInviata = false);
  template <class F>
  auto Protetta(F&& f) -> decltype(f());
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
  std::vector<std::unique_ptr<ConnessioneOdbc>> lettori_;
  bool senzaLettori_ = false;  // a session could not be opened: not tried again
  std::string Savepoint(int livello) const { return "ddt_sp" + std::to_string(livello); }

  SQLHENV env_ = nullptr;
  SQLHDBC dbc_ = nullptr;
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
  // A transaction begun that has sent nothing yet, and a session whose
  // transactions read committed rows unless told otherwise.
  bool transazioneVuota_ = false;
  bool leggeConfermato_ = false;
  Catalogo catalogo_;
  bool catalogoLetto_ = false;

  // Writes gathered for the transaction's next message: their texts one
  // after the other, their parameters in order, and for each whether it
  // must touch a row.
  struct Raccolte {
    std::string testo;
    std::vector<vb::Variant> parametri;
    std::vector<bool> almenoUna;
  };
  Raccolte raccolte_;
  bool raccogli_ = false;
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

ConnessioneOdbc::ConnessioneOdbc(const std::string& connessione, const std::string& utente,
                                 const std::string& password)
    : connessione_(connessione), utente_(utente), password_(password) {
  // A text that is no connect text is refused before anything is allocated.
  (void)AttributiConnessione(connessione, utente, password);
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_)))
    vb::Solleva(ErrOdbc, "Impossibile inizializzare il gestore ODBC", kOrigine);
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
  const std::vector<Attributo> attr = AttributiConnessione(connessione_, utente_, password_);
  std::string testo = ComponiTesto(attr);
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env_, &dbc_))) {
    dbc_ = nullptr;
    vb::Solleva(ErrOdbc, "Impossibile inizializzare il gestore ODBC", kOrigine);
  }
  SQLSetConnectAttr(dbc_, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(20), 0);
  const SQLRETURN r = SQLDriverConnect(dbc_, nullptr, C(testo), static_cast<SQLSMALLINT>(testo.size()), nullptr,
                                       0, nullptr, SQL_DRIVER_NOPROMPT);
  // The password must not linger in memory longer than needed.
  std::fill(testo.begin(), testo.end(), '\0');
  if (!SQL_SUCCEEDED(r)) {
    const Diagnosi d = LeggiDiagnosi(SQL_HANDLE_DBC, dbc_);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
    dbc_ = nullptr;
    const std::string m = Pulisci(d.messaggio);
    if (LoginRifiutato(d))
      vb::Solleva(ErrLoginServer, "Accesso al server rifiutato (" + m + ")", kOrigine);
    if (ConnessionePersa(d)) {
      // The server is not there: that is what the user needs to know; how
      // the driver said it is for the log.
      const std::string causa =
          "Impossibile connettersi al server del database: il server non risponde (è fermo, si sta riavviando "
          "o la rete non lo raggiunge). Riprovare più tardi";
      RegistraGuasto(kOrigine, causa, "SQLSTATE " + d.stato + ": " + d.messaggio);
      vb::Solleva(ErrConnessioneServer, causa, kOrigine);
    }
    vb::Solleva(ErrOdbc, "Connessione al server non riuscita (" + m + ")", kOrigine);
  }
  connessa_ = true;
  livello_ = 0;
  savepointAperto_ = false;
  transazioneVuota_ = false;
  try {
    char nome[128] = {};
    SQLSMALLINT lung = 0;
    SQLGetInfo(dbc_, SQL_DRIVER_NAME, nome, sizeof nome - 1, &lung);
    const std::string driver = vb::LCase(std::string(nome));
    rollbackDelDriver_ = driver.find("psqlodbc") != std::string::npos && LivelloRollbackDriver(attr) == 2;
    // The session's own isolation level comes back in the same message.
    const Risultato ris = Interroga(
        "SET client_encoding TO 'UTF8'; SET lock_timeout = " + std::to_string(gAttesaMs.load()) +
            "; SHOW default_transaction_isolation",
        {}, nullptr);
    leggeConfermato_ = ris.righe.size() == 1 && !ris.righe[0].empty() &&
                       vb::UgualeTesto(ris.righe[0][0].ToString(), "read committed");
    if (const std::string fuso = FusoLocale(); !fuso.empty()) {
      try {
        Diretta("SET TimeZone TO '" + fuso + "'");
      } catch (const vb::Errore&) {
        // A zone the server does not know: its own stays.
      }
    }
  } catch (...) {
    Scollega();
    throw;
  }
}

void ConnessioneOdbc::Scollega() noexcept {
  if (!dbc_) return;
  if (connessa_) {
    // A reading session ends its transaction here too: the driver
    // refuses to disconnect with one open.
    SQLEndTran(SQL_HANDLE_DBC, dbc_, SQL_ROLLBACK);
    SQLDisconnect(dbc_);
  }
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

bool ConnessioneOdbc::PerditaDi(const vb::Errore& e) const {
  return e.Number() == ErrConnessioneServer || (e.Number() == ErrOdbc && Persa());
}

void ConnessioneOdbc::Perdita(Momento m) {
  std::string testo = std::string(kTestoPersa) + ". ";
  if (m == Momento::Conferma)
    testo += "Non è possibile sapere se le ultime modifiche sono state salvate: controllarle prima di ripeterle.";
  else if (livello_ > 0)
    testo += "Le modifiche in corso non sono state salvate: il server le ha annullate.";
  else if (m == Momento::Scrittura)
    testo += "L'ultima modifica potrebbe non essere stata salvata: controllarla prima di ripeterla.";
  else
    testo += "Nessuna modifica è andata persa.";
  testo += " La connessione sarà ripresa alla prossima operazione.";
  perdita_ = vb::Errore(ErrConnessioneServer, testo, kOrigine);
  // What was under way went with the session: writes waiting to be sent,
  // the statement savepoint, the cursors and their reading sessions (the
  // idle ones too: a restart ended them all).
  raccolte_ = Raccolte{};
  guasto_.reset();
  savepointAperto_ = false;
  transazioneVuota_ = false;
  const std::vector<CursoreOdbc*> aperti = std::move(cursori_);
  cursori_.clear();
  for (CursoreOdbc* c : aperti) c->Perso(*perdita_);
  lettori_.clear();
}

void ConnessioneOdbc::Riprendi() {
  if (!perdita_) return;
  // The transaction the loss undid is still the caller's: nothing may run
  // as if it went on.
  if (livello_ > 0) throw *perdita_;
  // Not lost while it connects: its own statements run as any other.
  std::optional<vb::Errore> prima = std::move(perdita_);
  perdita_.reset();
  Scollega();
  try {
    Collega();
  } catch (const vb::Errore& e) {
    Scollega();
    perdita_ = std::move(prima);
    if (e.Number() == ErrLoginServer)
      vb::Solleva(ErrConnessioneServer,
                  "La connessione al server del database è stata persa e il server ora rifiuta l'accesso: "
                  "chiudere e riavviare il programma",
                  kOrigine);
    vb::Solleva(ErrConnessioneServer,
                "Il server del database non risponde: la connessione persa non può ancora essere ripresa (il "
                "server è fermo o la rete non lo raggiunge). L'operazione non è stata eseguita: riprovare più "
                "tardi",
                kOrigine);
  }
  // Reading sessions may be opened again: the server that refused them is back.
  senzaLettori_ = false;
  RegistraGuasto(kOrigine, "Connessione al server del database ripresa", "");
  for (auto& [chiave, lavoro] : allaRipresa_) {
    try {
      if (lavoro) lavoro(*this);
    } catch (const vb::Errore& e) {
      RegistraGuasto(kOrigine, "Dopo la ripresa della connessione non riuscito: " + chiave, e.Description());
    }
  }
}

template <class F>
auto ConnessioneOdbc::Guardata(Momento m, F&& f) -> decltype(f()) {
  // A reading session is never taken up again: the cursor that held it fails.
  if (perConto_) return f();
  if (profondita_ == 0) Riprendi();
  else if (perdita_) throw *perdita_;
  ++profondita_;
  struct Uscita {
    int& p;
    ~Uscita() { --p; }
  } uscita{profondita_};
  try {
    if constexpr (std::is_void_v<decltype(f())>) {
      f();
      // A loss met and passed over inside (a cursor closed quietly): the
      // call did not do what it was for all the same.
      if (perdita_) throw *perdita_;
    } else {
      decltype(auto) r = f();
      if (perdita_) throw *perdita_;
      return r;
    }
  } catch (const vb::Errore& e) {
    if (perdita_) throw *perdita_;
    if (!PerditaDi(e)) throw;
    Perdita(m);
    throw *perdita_;
  }
}

void ConnessioneOdbc::Diretta(const std::string& sql) {
  Istruzione st(dbc_);
  std::string w = sql;
  Conta();
  st.Verifica(SQLExecDirect(st.h(), C(w), static_cast<SQLINTEGER>(w.size())));
  // Several statements in one text: run through every result so that an
  // error in a later one is not lost.
  while (true) {
    const SQLRETURN r = SQLMoreResults(st.h());
    if (r == SQL_NO_DATA) break;
    st.Verifica(r);
    if (!SQL_SUCCEEDED(r)) break;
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
    } catch (...) {
      // On an error's way out: that error is the one reported; a transaction that cannot be rolled
      // back either is dropped with its connection.
    }
    throw;
  }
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

// "SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED" or "... READ
// COMMITTED": on the server both are READ COMMITTED (it has no dirty
// reads).
static bool LetturaConfermata(const std::string& sql) {
  if (!SoloPerLaTransazione(sql)) return false;
  std::string parole;
  for (const std::string& p : vb::Split(vb::Trim(Maiuscolo(sql)), " "))
    if (!p.empty()) parole += (parole.empty() ? "" : " ") + p;
  return parole == "SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED" ||
         parole == "SET TRANSACTION ISOLATION LEVEL READ COMMITTED";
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
  // The program opens each row's transaction of its row-by-row work with
  // the level the session already has: the statement would cost a round
  // trip of its own (the driver sends it alone, with the BEGIN) and change
  // nothing. Sent after another statement it is the server's error, as
  // it stands.
  if (livello_ == 1 && transazioneVuota_ && leggeConfermato_ && parametri.empty() && LetturaConfermata(sql))
    return 0;
  if (!cursori_.empty() && BloccaLettori(sql)) {
    const std::vector<CursoreOdbc*> aperti = cursori_;
    for (CursoreOdbc* c : aperti) c->Scarica();
  }
  if (!raccolte_.almenoUna.empty()) return InviaRaccolte(&sql, parametri);
  return Protetta([&]() -> long {
    Istruzione st(dbc_);
    std::vector<Parametro> buf;
    std::string w = Lega(st, sql, parametri, buf);
    Conta();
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
}

void ConnessioneOdbc::EseguiScritturaDentro(const std::string& sql, const std::vector<vb::Variant>& parametri,
                                            bool almenoUnaRiga) {
  // Only where the driver undoes a failing message alone: its savepoint
  // then covers the gathered statements together.
  if (!raccogli_ || livello_ == 0 || !rollbackDelDriver_) {
    Connessione::EseguiScrittura(sql, parametri, almenoUnaRiga);
    return;
  }
  if (sql.find('\0') != std::string::npos) SollevaNul();
  const size_t segni = Segnaposti(sql).size();
  if (segni != parametri.size())
    vb::Solleva(ErrParametri,
                "Parametri non corrispondenti: previsti " + std::to_string(segni) + ", forniti " +
                    std::to_string(parametri.size()),
                kOrigine);
  std::string_view t = sql;
  while (!t.empty() && (t.back() == ';' || std::isspace(static_cast<unsigned char>(t.back())))) t.remove_suffix(1);
  Raccolte& r = raccolte_;
  // On lines of their own: a comment closing one text cannot swallow the next.
  if (!r.testo.empty()) r.testo += ";\n";
  // An update that must touch a row is checked by the server itself, so
  // that a row found changed stops the message before the statements after
  // it and the commit that may travel with them: a count read afterwards
  // would come too late, with the rest already committed.
  const bool controllata = almenoUnaRiga && AggiornamentoSemplice(t);
  if (controllata)
    r.testo += std::string("WITH ddt_scritta AS (") + std::string(t) +
               " RETURNING 1) SELECT CAST(CASE WHEN count(*) = 0 THEN '" + kRigaCambiata +
               "' END AS integer) FROM ddt_scritta";
  else
    r.testo += t;
  r.parametri.insert(r.parametri.end(), parametri.begin(), parametri.end());
  r.almenoUna.push_back(almenoUnaRiga && !controllata);
  transazioneVuota_ = false;
  // A message of a bounded size: the rest waits for the next one.
  if (r.almenoUna.size() >= kScrittureRaccolte || r.testo.size() >= kTestoRaccolto) Svuota();
}

long ConnessioneOdbc::InviaRaccolte(const std::string* sql, const std::vector<vb::Variant>& parametri) {
  Raccolte r = std::move(raccolte_);
  raccolte_ = Raccolte{};
  const size_t raccolte = r.almenoUna.size();
  if (sql) {
    r.testo += ";\n";
    r.testo += *sql;
    r.parametri.insert(r.parametri.end(), parametri.begin(), parametri.end());
  }
  const int livello = livello_;
  try {
    Istruzione st(dbc_);
    std::vector<Parametro> buf;
    std::string w = Lega(st, r.testo, r.parametri, buf);
    Conta();
    SQLRETURN esito = SQLExecDirect(st.h(), C(w), static_cast<SQLINTEGER>(w.size()));
    long righe = 0;
    // Each gathered statement's result in turn, then the first of `sql`.
    // The first result's SQL_NO_DATA is a write that touched no row; the
    // later ones come as results of 0 rows, and SQL_NO_DATA ends them.
    for (size_t i = 0;; ++i) {
      SQLLEN n = 0;
      if (esito != SQL_NO_DATA) {
        st.Verifica(esito);
        SQLSMALLINT colonne = 0;
        SQLNumResultCols(st.h(), &colonne);
        if (colonne > 0 || !SQL_SUCCEEDED(SQLRowCount(st.h(), &n)) || n < 0) n = 0;
      }
      if (i < raccolte && r.almenoUna[i] && n == 0) SollevaRigaCambiata();
      if (i == raccolte) righe = static_cast<long>(n);
      esito = SQLMoreResults(st.h());
      if (esito == SQL_NO_DATA) break;
    }
    return righe;
  } catch (const vb::Errore& e) {
    // The server's own check of an update that found its row changed.
    const bool cambiata = e.Description().find(kRigaCambiata) != std::string::npos;
    const vb::Errore errore = cambiata ? RigaCambiata(kOrigine) : e;
    if (!guasto_ || livello < livelloGuasto_) {
      guasto_ = errore;
      livelloGuasto_ = livello;
    }
    throw errore;
  }
}

Risultato ConnessioneOdbc::InterrogaDentro(const std::string& sql, const std::vector<vb::Variant>& parametri,
                                           const std::vector<TipoCampo>* tipi) {
  Svuota();
  return Protetta([&]() -> Risultato {
    Istruzione st(dbc_);
    std::vector<Parametro> buf;
    std::string w = Lega(st, sql, parametri, buf);
    Conta();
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

Risultato ConnessioneOdbc::Leggi(const Istruzione& st, const std::vector<TipoCampo>* tipi) {
  Risultato ris;
  SQLSMALLINT nc = 0;
  st.Verifica(SQLNumResultCols(st.h(), &nc));
  if (nc <= 0) return ris;
  const size_t n = static_cast<size_t>(nc);
  ris.colonne.resize(n);
  std::vector<ColonnaLetta> col(n);
  SQLLEN larghezzaRiga = 0;
  bool tuttiNaturali = true;
  for (size_t i = 0; i < n; ++i) {
    const Descrizione d = Descrivi(st, static_cast<SQLUSMALLINT>(i + 1));
    ris.colonne[i].nome = d.nome;
    const SQLSMALLINT tipoSql = d.tipo;
    const SQLULEN dimensione = d.dimensione;
    const SQLSMALLINT decimali = d.decimali;
    if (tipi && i < tipi->size()) ris.colonne[i].tipo = (*tipi)[i];
    if (ris.colonne[i].tipo != TipoCampo::Ignoto) tuttiNaturali = false;
    Prepara(col[i], tipoSql, dimensione, decimali);
    larghezzaRiga += col[i].larghezza + static_cast<SQLLEN>(sizeof(SQLLEN));
  }
  // Rows fetched in blocks into column-wise buffers: one driver call per
  // block rather than one per cell. The driver holds the whole result and
  // tells its rows: a read of one row gets buffers of one row, not of a
  // full block (most reads are of a row or a few, and the buffers of a
  // block of a wide table run to a megabyte to clear).
  SQLULEN blocco = static_cast<SQLULEN>(std::clamp<SQLLEN>((SQLLEN{1} << 20) / std::max<SQLLEN>(larghezzaRiga, 1), 1, 256));
  if (SQLLEN quante = -1; SQL_SUCCEEDED(SQLRowCount(st.h(), &quante)) && quante >= 0)
    blocco = std::min<SQLULEN>(blocco, static_cast<SQLULEN>(std::max<SQLLEN>(quante, 1)));
  SQLULEN lette = 0;
  std::vector<SQLUSMALLINT> stato(blocco);
  st.Verifica(SQLSetStmtAttr(st.h(), SQL_ATTR_ROW_BIND_TYPE, reinterpret_cast<SQLPOINTER>(SQL_BIND_BY_COLUMN), 0));
  st.Verifica(SQLSetStmtAttr(st.h(), SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(blocco), 0));
  st.Verifica(SQLSetStmtAttr(st.h(), SQL_ATTR_ROWS_FETCHED_PTR, &lette, 0));
  st.Verifica(SQLSetStmtAttr(st.h(), SQL_ATTR_ROW_STATUS_PTR, stato.data(), 0));
  // One area for all the columns' values and one for their indicators:
  // two allocations a read rather than two a column (a one-row read of a
  // wide table made a hundred and more). Each column's part starts on a
  // 16-byte boundary, as its own buffer did.
  std::vector<size_t> inizio(n);
  size_t totale = 0;
  for (size_t i = 0; i < n; ++i) {
    inizio[i] = totale;
    totale += (static_cast<size_t>(col[i].larghezza) * blocco + 15) / 16 * 16;
  }
  // Not cleared: the driver writes every cell it fetches whole.
  const auto area = std::make_unique_for_overwrite<char[]>(std::max<size_t>(totale, 1));
  std::vector<SQLLEN> indicatori(n * blocco, 0);
  for (size_t i = 0; i < n; ++i) {
    ColonnaLetta& c = col[i];
    c.dati = area.get() + inizio[i];
    c.ind = indicatori.data() + i * blocco;
    st.Verifica(SQLBindCol(st.h(), static_cast<SQLUSMALLINT>(i + 1), c.tipoC, c.dati, c.larghezza, c.ind));
  }
  std::string intero;
  for (;;) {
    const SQLRETURN r = SQLFetch(st.h());
    if (r == SQL_NO_DATA) break;
    st.Verifica(r);
    for (SQLULEN k = 0; k < lette; ++k) {
      if (stato[k] == SQL_ROW_NOROW || stato[k] == SQL_ROW_DELETED) continue;
      std::vector<vb::Variant>& riga = ris.righe.emplace_back();
      riga.reserve(n);
      bool posizionata = false;
      for (size_t i = 0; i < n; ++i) {
        const ColonnaLetta& c = col[i];
        const SQLLEN ind = c.ind[k];
        if (ind == SQL_NULL_DATA) {
          riga.emplace_back(vb::Null);
          continue;
        }
        const std::string* lungo = nullptr;
        if (Troncato(c, ind)) {
          // A value longer than its slot: read it whole from the row.
          if (!posizionata) {
            st.Verifica(SQLSetPos(st.h(), static_cast<SQLSETPOSIROW>(k + 1), SQL_POSITION, SQL_LOCK_NO_CHANGE));
            posizionata = true;
          }
          bool nullo = false;
          intero = LeggiIntero(st, static_cast<SQLUSMALLINT>(i + 1), c.tipoC, nullo);
          if (nullo) {
            riga.emplace_back(vb::Null);
            continue;
          }
          lungo = &intero;
        }
        if (tuttiNaturali) riga.push_back(Naturale(c, k, lungo));
        else riga.push_back(Letto(c, ris.colonne[i].tipo, k, lungo));
      }
    }
  }
  return ris;
}

constexpr size_t kLettoriAperti = 4;    // reading sessions held by cursors of one connection
constexpr size_t kRigheBreve = 64;      // rows of a read taken whole by one plain statement
constexpr size_t kFormeBrevi = 1024;    // shapes of such reads remembered
constexpr size_t kLettoriInAttesa = 2;  // idle ones kept for the next cursor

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

std::unique_ptr<Cursore> ConnessioneOdbc::ApriCursoreDentro(const std::string& sql, const std::vector<TipoCampo>* tipi) {
  // Inside a transaction the rows must include its own uncommitted writes,
  // which only this connection sees; a held cursor would also be computed
  // at its commit, and dropped by its rollback: the rows are read whole.
  if (livello_ > 0) return Connessione::ApriCursore(sql, tipi);
  const bool una = UnaIstruzione(sql);
  const std::string forma = una ? Forma(sql) : std::string();
  if (una && brevi_.count(forma))
    if (auto c = ApriBreve(sql, forma, tipi)) return c;
  if (auto c = ApriSuLettore(sql, tipi)) {
    // A read that came whole in its first block: the next of its shape is
    // read in one plain statement.
    if (una && static_cast<CursoreOdbc*>(c.get())->InteroNelPrimoBlocco()) {
      if (brevi_.size() >= kFormeBrevi) brevi_.clear();
      brevi_.insert(forma);
    }
    return c;
  }
  const std::string nome = "ddt_cur" + std::to_string(++prossimoCursore_);
  try {
    Diretta("DECLARE " + nome + " NO SCROLL CURSOR WITH HOLD FOR " + sql);
  } catch (const vb::Errore&) {
    // No cursor for this text (a query that takes locks, say): the plain
    // reading runs it, and raises its error if it has one.
    return Connessione::ApriCursore(sql, tipi);
  }
  return std::make_unique<CursoreOdbc>(this, nullptr, nome, std::string(), tipi);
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
      l->leggeConfermato_ = false;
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
    } catch (const vb::Errore&) {
      // A text the session will not read (one that writes or takes locks):
      // the connection itself tries it.
      Restituisci(std::move(l));
      return nullptr;
    }
  }
  try {
    return std::make_unique<CursoreOdbc>(this, std::move(l), nome, sql, tipi,
                                         insieme ? "DECLARE " + nome + " SCROLL CURSOR FOR " + sql + "\n; "
                                                 : std::string());
  } catch (const vb::Errore&) {
    // A failure at the first rows (a query that writes, which the session
    // refuses): the session went back with the cursor, and the connection
    // itself runs the query, raising its error if it has one.
    return nullptr;
  }
}

// A read whose shape came whole in its first block before, run as one
// plain statement in the connection's own autocommit: one round trip, and
// no session's transaction to end after it (a single statement reads one
// snapshot all the same). The limit tells a result that has grown: one of
// more rows goes back to a session's cursor, and its shape is forgotten; a
// text the wrapping does not take goes the same way, where it raises its
// own error if it has one.
std::unique_ptr<Cursore> ConnessioneOdbc::ApriBreve(const std::string& sql, const std::string& forma,
                                                    const std::vector<TipoCampo>* tipi) {
  try {
    Risultato r = Interroga("SELECT * FROM (" + sql + "\n) ddt_breve LIMIT " + std::to_string(kRigheBreve + 1), {},
                            tipi);
    if (r.righe.size() <= kRigheBreve) return std::make_unique<CursoreBreve>(std::move(r));
  } catch (const vb::Errore&) {
    // Read again below, through a cursor.
  }
  brevi_.erase(forma);
  return nullptr;
}

bool ConnessioneOdbc::FineLettura() {
  // Ends the session's transaction, its cursor and its snapshot with it.
  Conta();
  return SQL_SUCCEEDED(SQLEndTran(SQL_HANDLE_DBC, dbc_, SQL_ROLLBACK));
}

void ConnessioneOdbc::Restituisci(std::unique_ptr<ConnessioneOdbc> l) {
  // A session that cannot end its transaction (one the server closed) is
  // not reused.
  if (!l->FineLettura()) return;
  if (lettori_.size() < kLettoriInAttesa) lettori_.push_back(std::move(l));
}

void ConnessioneOdbc::ChiudiCursore(CursoreOdbc* c, const std::string& nome) {
  cursori_.erase(std::remove(cursori_.begin(), cursori_.end(), c), cursori_.end());
  if (nome.empty()) return;
  try {
    Protetta([&] { Diretta("CLOSE " + nome); });
  } catch (const vb::Errore&) {
    // A connection that broke meanwhile holds no cursor any more.
  }
}

CursoreOdbc::CursoreOdbc(ConnessioneOdbc* conn, std::unique_ptr<ConnessioneOdbc> lettore, std::string nome,
                         std::string sql, const std::vector<TipoCampo>* tipi, std::string dichiara)
    : conn_(conn), lettore_(std::move(lettore)), nome_(std::move(nome)), sql_(std::move(sql)),
      dichiara_(std::move(dichiara)) {
  if (tipi) {
    tipi_ = *tipi;
    conTipi_ = true;
  }
  conn_->cursori_.push_back(this);
  try {
    // The first block tells the columns.
    Prendi(blocco_);
  } catch (...) {
    Chiudi();
    throw;
  }
}

CursoreOdbc::~CursoreOdbc() {
  if (!staccato_) Chiudi();
}

void CursoreOdbc::RestituisciLettore() {
  if (!lettore_) return;
  if (conn_) conn_->Restituisci(std::move(lettore_));
  lettore_.reset();
}

void CursoreOdbc::Chiudi() {
  if (!conn_) return;
  ConnessioneOdbc* c = conn_;
  if (lettore_) {
    RestituisciLettore();
    conn_ = nullptr;
    c->ChiudiCursore(this, std::string());
  } else {
    conn_ = nullptr;
    c->ChiudiCursore(this, finito_ ? std::string() : nome_);
  }
  finito_ = true;
}

void CursoreOdbc::Perso(const vb::Errore& perdita) {
  lettore_.reset();
  conn_ = nullptr;
  pronte_.clear();
  memoria_.clear();
  inMemoria_ = false;
  // Not at its end: the next read is asked for, and raises the loss.
  finito_ = false;
  staccato_ = true;
  errore_ = std::make_exception_ptr(perdita);
}

void CursoreOdbc::Stacca() {
  lettore_.reset();
  conn_ = nullptr;
  staccato_ = true;
}

void CursoreOdbc::Prendi(size_t quante) {
  Risultato r;
  if (lettore_) {
    try {
      const std::string prima = std::move(dichiara_);
      dichiara_.clear();
      r = lettore_->Interroga(prima + "FETCH FORWARD " + std::to_string(quante) + " FROM " + nome_, {},
                              conTipi_ ? &tipi_ : nullptr);
    } catch (const vb::Errore& e) {
      if (e.Number() != ErrConnessioneServer && (e.Number() != ErrOdbc || !lettore_->Persa())) throw;
      // The session lost (closed by the server after waiting too long
      // idle, say): its snapshot is gone with it.
      SollevaLetturaInterrotta(e);
    }
  } else {
    r = conn_->Interroga("FETCH FORWARD " + std::to_string(quante) + " FROM " + nome_, {},
                         conTipi_ ? &tipi_ : nullptr);
  }
  if (colonne_.empty()) colonne_ = std::move(r.colonne);
  if (r.righe.size() < quante) {
    finito_ = true;
    if (!lettore_) {
      // A held cursor keeps the whole result on the server: closed now.
      ConnessioneOdbc* c = conn_;
      conn_ = nullptr;
      c->ChiudiCursore(this, nome_);
    }
    // On a reading session the cursor stays until it goes, so that the
    // rows can be read again from the same snapshot.
  }
  if (pronte_.empty()) pronte_ = std::move(r.righe);
  else std::move(r.righe.begin(), r.righe.end(), std::back_inserter(pronte_));
}

void CursoreOdbc::Leggi(size_t almeno, std::vector<std::vector<vb::Variant>>& righe) {
  if (errore_) std::rethrow_exception(errore_);
  if (staccato_) vb::Solleva(3420, "Oggetto non valido: il database del recordset è stato chiuso", kOrigine);
  if (inMemoria_) {
    const size_t fino = std::min(memoria_.size(), consegnate_ + std::max(almeno, blocco_));
    for (; consegnate_ < fino; ++consegnate_) righe.push_back(memoria_[consegnate_]);
    return;
  }
  try {
    while (pronte_.size() < almeno && !finito_) {
      // Blocks grow while the caller keeps walking: a list shows its first
      // rows at once, a walk of the whole result pays few round trips.
      blocco_ = std::min<size_t>(blocco_ * 4, 4096);
      Prendi(std::max(blocco_, almeno - pronte_.size()));
    }
  } catch (...) {
    errore_ = std::current_exception();
    Chiudi();
    throw;
  }
  consegnate_ += pronte_.size();
  if (righe.empty()) righe = std::move(pronte_);
  else std::move(pronte_.begin(), pronte_.end(), std::back_inserter(righe));
  pronte_.clear();
}

bool CursoreOdbc::Riavvolgi() {
  if (errore_ || staccato_) return false;
  if (inMemoria_) {
    consegnate_ = 0;
    return true;
  }
  if (!lettore_) return false;
  try {
    lettore_->Diretta("MOVE ABSOLUTE 0 IN " + nome_);
  } catch (const vb::Errore& e) {
    // The next read raises why.
    if (e.Number() != ErrConnessioneServer && !lettore_->Persa()) {
      errore_ = std::current_exception();
      Chiudi();
      return false;
    }
    try {
      SollevaLetturaInterrotta(e);
    } catch (...) {
      errore_ = std::current_exception();
    }
    Chiudi();
    return false;
  }
  pronte_.clear();
  finito_ = false;
  blocco_ = 64;
  consegnate_ = 0;
  return true;
}

std::optional<long> CursoreOdbc::Conta() {
  if (conta_ || inMemoria_) return inMemoria_ ? std::optional<long>(static_cast<long>(memoria_.size())) : conta_;
  if (!lettore_ || errore_) return std::nullopt;
  // The session's snapshot is the cursor's: the count is that of the rows
  // the cursor gives.
  try {
    const Risultato r = lettore_->Interroga("SELECT count(*) FROM (" + sql_ + "\n) ddt_conta", {}, nullptr);
    if (r.righe.size() == 1 && r.righe[0].size() == 1 && !r.righe[0][0].IsNull())
      conta_ = static_cast<long>(r.righe[0][0].ToDouble());
  } catch (const vb::Errore&) {
    // No count: the caller reads to the end instead.
  }
  return conta_;
}

void CursoreOdbc::Scarica() {
  if (!lettore_ || errore_ || staccato_) return;
  try {
    lettore_->Diretta("MOVE ABSOLUTE 0 IN " + nome_);
    pronte_.clear();
    finito_ = false;
    while (!finito_) Prendi(4096);
  } catch (...) {
    errore_ = std::current_exception();
    Chiudi();
    return;
  }
  memoria_ = std::move(pronte_);
  pronte_.clear();
  inMemoria_ = true;
  consegnate_ = std::min(consegnate_, memoria_.size());
  RestituisciLettore();
}

// ---------------------------------------------------------------- transactions

void ConnessioneOdbc::Autocommit(bool si) {
  Verifica(SQLSetConnectAttr(dbc_, SQL_ATTR_AUTOCOMMIT,
                             reinterpret_cast<SQLPOINTER>(si ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF),
                             SQL_IS_UINTEGER));
}

void ConnessioneOdbc::IniziaDentro() {
  // Writes gathered belong below the new level: a rollback of it must not
  // take them.
  Svuota();
  if (livello_ == 0) {
    // The driver opens the server's transaction with the next statement.
    Autocommit(false);
    savepointAperto_ = false;
    transazioneVuota_ = true;
  } else {
    // The statement savepoint goes first: released later, it would take
    // this one with it.
    Diretta(std::string(savepointAperto_ ? "RELEASE SAVEPOINT ddt_istr; " : "") + "SAVEPOINT " +
            Savepoint(livello_));
    savepointAperto_ = false;
  }
  ++livello_;
}

void ConnessioneOdbc::FineTransazione(SQLSMALLINT come, bool giaInviata) {
  if (!giaInviata) Conta();
  raccolte_ = Raccolte{};
  guasto_.reset();
  const SQLRETURN r = SQLEndTran(SQL_HANDLE_DBC, dbc_, come);
  const Diagnosi d = SQL_SUCCEEDED(r) ? Diagnosi{} : LeggiDiagnosi(SQL_HANDLE_DBC, dbc_);
  livello_ = 0;
  savepointAperto_ = false;
  if (!SQL_SUCCEEDED(r)) {
    // Whatever failed, nothing may stay open for the next statement to
    // commit by accident.
    SQLEndTran(SQL_HANDLE_DBC, dbc_, SQL_ROLLBACK);
    SQLSetConnectAttr(dbc_, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), SQL_IS_UINTEGER);
    SollevaDiagnosi(d);
  }
  Autocommit(true);
}

void ConnessioneOdbc::ConfermaDentro() {
  if (livello_ == 0) vb::Solleva(kErrSenzaTransazione, "Commit o rollback senza BeginTrans", kOrigine);
  try {
    if (livello_ == 1 && !raccolte_.almenoUna.empty() && !guasto_ &&
        std::none_of(raccolte_.almenoUna.begin(), raccolte_.almenoUna.end(), [](bool b) { return b; })) {
      // The commit travels with the writes gathered: the driver follows the
      // transaction's end in its result and has nothing left to send.
      static const std::string commit = "COMMIT";
      InviaRaccolte(&commit, {});
      FineTransazione(SQL_COMMIT, true);
      return;
    }
    Svuota();
    ControllaGuasto();
  } catch (...) {
    // A transaction a gathered write failed in is never committed: it ends
    // undone, and the failure is the commit's.
    if (livello_ == 1) {
      raccolte_ = Raccolte{};
      guasto_.reset();
      try {
        FineTransazione(SQL_ROLLBACK);
      } catch (...) {
        // On an error's way out: that error is the one reported.
      }
    }
    throw;
  }
  if (livello_ > 1) {
    Diretta("RELEASE SAVEPOINT " + Savepoint(livello_ - 1));
    savepointAperto_ = false;
    --livello_;
    return;
  }
  FineTransazione(SQL_COMMIT);
}

void ConnessioneOdbc::AnnullaDentro() {
  if (livello_ == 0) vb::Solleva(kErrSenzaTransazione, "Commit o rollback senza BeginTrans", kOrigine);
  // Writes gathered since the level opened are undone by not being sent;
  // a failure at this level or above goes with it.
  raccolte_ = Raccolte{};
  if (guasto_ && livelloGuasto_ >= livello_) guasto_.reset();
  if (livello_ > 1) {
    const std::string sp = Savepoint(livello_ - 1);
    Diretta("ROLLBACK TO SAVEPOINT " + sp + "; RELEASE SAVEPOINT " + sp);
    savepointAperto_ = false;
    --livello_;
    return;
  }
  FineTransazione(SQL_ROLLBACK);
}

// ---------------------------------------------------------------- catalog

TipoCampo TipoServer(const std::string& tipo, int scala, const std::string& nota) {
  const std::string n = vb::LCase(vb::Trim(nota));
  if (tipo == "varchar" || tipo == "bpchar" || tipo == "char" || tipo == "name" || tipo == "citext" ||
      tipo == "uuid")
    return TipoCampo::Testo;
  if (tipo == "text" || tipo == "json" || tipo == "jsonb" || tipo == "xml") return TipoCampo::Memo;
  if (tipo == "int2") {
    if (n == "sino") return TipoCampo::SiNo;
    if (n == "byte") return TipoCampo::Byte;
    return TipoCampo::Intero;
  }
  if (tipo == "int4" || tipo == "int8" || tipo == "oid") return TipoCampo::Lungo;
  if (tipo == "numeric") return scala == 4 ? TipoCampo::Importo : TipoCampo::Doppio;
  if (tipo == "money") return TipoCampo::Importo;
  if (tipo == "float4" || tipo == "float8") return TipoCampo::Doppio;
  if (tipo == "timestamp" || tipo == "timestamptz" || tipo == "date" || tipo == "time" || tipo == "timetz")
    return TipoCampo::Data;
  if (tipo == "bool" || tipo == "bit") return TipoCampo::SiNo;
  return TipoCampo::Ignoto;
}

const Catalogo& ConnessioneOdbc::LeggiCatalogoDentro() {
  if (catalogoLetto_) return catalogo_;
  catalogo_.Svuota();
  // Domains read as their base type; lengths and scales come out of the
  // type modifier.
  const Risultato col = Interroga(
      "SELECT c.relname::text, a.attname::text, "
      " (CASE WHEN t.typtype = 'd' THEN b.typname ELSE t.typname END)::text, "
      " (CASE WHEN t.typtype = 'd' THEN t.typtypmod ELSE a.atttypmod END)::int, "
      " a.attnotnull::int, "
      " (a.attidentity <> '' OR coalesce(pg_get_expr(d.adbin, d.adrelid), '') LIKE 'nextval(%')::int, "
      " coalesce(col_description(c.oid, a.attnum), '')::text "
      "FROM pg_class c "
      "JOIN pg_namespace s ON s.oid = c.relnamespace "
      "JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
      "JOIN pg_type t ON t.oid = a.atttypid "
      "LEFT JOIN pg_type b ON b.oid = t.typbasetype "
      "LEFT JOIN pg_attrdef d ON d.adrelid = c.oid AND d.adnum = a.attnum "
      "WHERE s.nspname = current_schema() AND c.relkind IN ('r', 'p', 'v', 'm', 'f') "
      "ORDER BY c.relname, a.attnum",
      {}, nullptr);
  std::vector<TabellaCat> tabelle;
  for (const auto& r : col.righe) {
    const std::string tabella = vb::LCase(r[0].ToString());
    if (tabelle.empty() || tabelle.back().nome != tabella) {
      tabelle.emplace_back();
      tabelle.back().nome = tabella;
    }
    ColonnaCat c;
    c.nome = vb::LCase(r[1].ToString());
    const std::string tipo = r[2].IsNull() ? std::string() : r[2].ToString();
    const int mod = r[3].IsNull() ? -1 : r[3].ToLong();
    int scala = -1;
    if (tipo == "numeric" && mod >= 4) scala = (mod - 4) & 0xFFFF;
    c.tipo = TipoServer(tipo, scala, r[6].ToString());
    if (c.tipo == TipoCampo::Testo && (tipo == "varchar" || tipo == "bpchar") && mod >= 4) c.lunghezza = mod - 4;
    c.obbligatoria = r[4].ToLong() != 0;
    c.autoincremento = r[5].ToLong() != 0;
    tabelle.back().colonne.push_back(std::move(c));
  }
  // Primary key and unique indexes, columns in key order; an index over an
  // expression or a partial one is no key.
  const Risultato chiavi = Interroga(
      "SELECT c.relname::text, i.indexrelid::int8, i.indisprimary::int, a.attname::text "
      "FROM pg_index i "
      "JOIN pg_class c ON c.oid = i.indrelid "
      "JOIN pg_namespace s ON s.oid = c.relnamespace "
      "CROSS JOIN LATERAL unnest(i.indkey::int2[]) WITH ORDINALITY k(num, pos) "
      "JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum = k.num "
      "WHERE s.nspname = current_schema() AND (i.indisprimary OR i.indisunique) "
      " AND i.indpred IS NULL AND NOT (0 = ANY (i.indkey::int2[])) AND k.pos <= i.indnkeyatts "
      "ORDER BY c.relname, i.indisprimary DESC, i.indexrelid, k.pos",
      {}, nullptr);
  for (auto& t : tabelle) {
    double indice = -1;
    for (const auto& r : chiavi.righe) {
      if (vb::LCase(r[0].ToString()) != t.nome) continue;
      const std::string campo = vb::LCase(r[3].ToString());
      if (r[2].ToLong() != 0) {
        t.chiave.push_back(campo);
        continue;
      }
      const double id = r[1].ToDouble();
      if (id != indice) {
        t.uniche.emplace_back();
        indice = id;
      }
      t.uniche.back().push_back(campo);
    }
    // The server keeps the names folded to lower case; captions and field
    // names show them as the program's schema spells them.
    GrafiaDelloSchema(t);
    catalogo_.Aggiungi(std::move(t));
  }
  catalogoLetto_ = true;
  return catalogo_;
}

}  // namespace

void ImpostaAttesaBloccoServerMs(int ms) { gAttesaMs.store(std::max(ms, 0)); }
int AttesaBloccoServerMs() { return gAttesaMs.load(); }

std::string TestoConnessioneOdbc(const std::string& connessione, const std::string& utente,
                                 const std::string& password) {
  return ComponiTesto(AttributiConnessione(connessione, utente, password));
}

std::unique_ptr<Connessione> ApriOdbc(const std::string& connessione, const std::string& utente,
                                      const std::string& password) {
  return std::make_unique<ConnessioneOdbc>(connessione, utente, password);
}

}  // namespace dati
