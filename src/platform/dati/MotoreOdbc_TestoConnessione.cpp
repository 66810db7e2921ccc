// The connect text handed to the driver manager, read and written anew:
// every value in ODBC braces where it could carry a delimiter, so that a
// password cannot add attributes, and the driver's settings this engine
// relies on (flags as bits, a failing statement undone alone, parameters
// written into the statement) added where the text does not name them.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/dati/MotoreOdbc.h"
#include "platform/dati/MotoreOdbc_Interno.h"
#include "platform/dati/ErroriDati_Messaggi.h"
#include "platform/linguaggio/TestiMessaggi.h"

namespace dati::odbc {

std::string Maiuscolo(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return s;
}

namespace {

std::string SenzaSpazi(std::string_view s) {
  size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t')) --b;
  return std::string(s.substr(a, b - a));
}

[[noreturn]] void TestoNonValido(const std::string& motivo) {
  vb::Solleva(ErrOdbc, messaggi::Testo(MsgErroriDati::TestoConnessione, {motivo}), kOrigine);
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
      if (!chiusa) TestoNonValido(messaggi::Testo(MsgErroriDati::GraffaNonChiusa));
      while (i < t.size() && t[i] != ';') {
        if (t[i] != ' ' && t[i] != '\t') TestoNonValido(messaggi::Testo(MsgErroriDati::DopoGraffa));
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

// Whether libpq's options "key=value key='a value' ..." name `chiave`.
bool NominaOpzione(std::string_view opzioni, std::string_view chiave) {
  for (size_t i = opzioni.find(chiave); i != std::string_view::npos; i = opzioni.find(chiave, i + 1)) {
    if (i > 0 && opzioni[i - 1] != ' ' && opzioni[i - 1] != '\t') continue;
    size_t j = i + chiave.size();
    while (j < opzioni.size() && (opzioni[j] == ' ' || opzioni[j] == '\t')) ++j;
    if (j < opzioni.size() && opzioni[j] == '=') return true;
  }
  return false;
}

// A value as libpq's options read it: quoted when it holds a space or a quote.
std::string ValoreOpzione(const std::string& v) {
  if (!v.empty() && v.find_first_of(" \t'\\") == std::string::npos) return v;
  std::string q = "'";
  for (char c : v) {
    if (c == '\'' || c == '\\') q.push_back('\\');
    q.push_back(c);
  }
  return q + "'";
}

}  // namespace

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
    if (t.empty()) TestoNonValido(messaggi::Testo(MsgErroriDati::NessunaOrigine));
    a.push_back({"DSN", t});
  } else {
    a = LeggiAttributi(t);
  }
  if (!utente.empty() && !Trova(a, "UID")) a.push_back({"UID", utente});
  if (!password.empty() && !Trova(a, "PWD")) a.push_back({"PWD", password});
  if (!Trova(a, "DSN") && !Trova(a, "DRIVER") && !Trova(a, "FILEDSN"))
    TestoNonValido(messaggi::Testo(MsgErroriDati::MancaDsn));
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
  // The server's context after its message: a wait for a row that ran
  // out names the row it waited for, and so who holds it (the texts shown
  // keep the message alone, LeggiDiagnosi).
  if (!Trova(a, "OPTIONALERRORS")) a.push_back({"OPTIONALERRORS", "1"});
  return a;
}

void AttributiSessione(std::vector<Attributo>& a, const std::string& nome) {
  // The driver's own keepalive settings (its keywords for libpq's idle
  // time and interval: given again in its libpq options, they would be
  // refused as a conflict); the count and the user timeout, which it has no
  // keyword for, among its libpq options. What the text names stays.
  if (!Trova(a, "KEEPALIVETIME")) a.push_back({"KEEPALIVETIME", std::to_string(kVegliaTcp.inattivitaS)});
  if (!Trova(a, "KEEPALIVEINTERVAL")) a.push_back({"KEEPALIVEINTERVAL", std::to_string(kVegliaTcp.intervalloS)});
  std::vector<std::pair<std::string, std::string>> opzioni{
      {"keepalives_count", std::to_string(kVegliaTcp.sonde)},
      {"tcp_user_timeout", std::to_string(kVegliaTcp.limiteMs)}};
  // A session apart names itself in its first packet.
  if (!nome.empty()) opzioni.insert(opzioni.begin(), {"application_name", nome});
  if (!Trova(a, "PQOPT")) a.push_back({"PQOPT", ""});
  for (Attributo& x : a) {
    if (x.chiave != "PQOPT") continue;
    for (const auto& [chiave, valore] : opzioni) {
      if (NominaOpzione(x.valore, chiave)) continue;
      x.valore += (x.valore.empty() ? "" : " ") + chiave + "=" + ValoreOpzione(valore);
    }
  }
}

std::string ComponiTesto(const std::vector<Attributo>& a) {
  std::string out;
  auto scrivi = [&](const Attributo& x) {
    std::string chiave = x.chiave == "BOOLSASCHAR"            ? "BoolsAsChar"
                         : x.chiave == "PROTOCOL"             ? "Protocol"
                         : x.chiave == "USESERVERSIDEPREPARE" ? "UseServerSidePrepare"
                         : x.chiave == "OPTIONALERRORS"       ? "OptionalErrors"
                         : x.chiave == "KEEPALIVETIME"        ? "KeepaliveTime"
                         : x.chiave == "KEEPALIVEINTERVAL"    ? "KeepaliveInterval"
                         : x.chiave == "PQOPT"                ? "pqopt"
                                                              : x.chiave;
    // libpq's options in braces, as the driver asks, whatever they hold.
    bool graffe = x.chiave == "DRIVER" || x.chiave == "PWD" || x.chiave == "PQOPT" ||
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

}  // namespace dati::odbc
