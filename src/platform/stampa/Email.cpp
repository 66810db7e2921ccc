// Sends a finished print by e-mail: the code behind Email.h, where its purpose
// is told.
#include "platform/stampa/Email.h"
#include "platform/stampa/OggettoStampa_Messaggi.h"

#include <curl/curl.h>

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <string_view>
#include <vector>

#include "platform/linguaggio/Testo.h"
#include "platform/sistema/FileCondivisi.h"
#include "platform/sistema/LibreriaCondivisa.h"

namespace stampa {

namespace {

std::string Opz(const OpzioniStampa& o, const char* k) {
  const vb::Variant v = o.LeggiOpzione(k);
  return v.IsEmpty() || v.IsNull() ? std::string() : v.ToString();
}

std::string Base64(const std::string& s) {
  static const char* t = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string r;
  size_t i = 0;
  for (; i + 2 < s.size(); i += 3) {
    const unsigned v = (unsigned char)s[i] << 16 | (unsigned char)s[i + 1] << 8 | (unsigned char)s[i + 2];
    r += t[v >> 18];
    r += t[(v >> 12) & 63];
    r += t[(v >> 6) & 63];
    r += t[v & 63];
  }
  if (i < s.size()) {
    unsigned v = (unsigned char)s[i] << 16;
    if (i + 1 < s.size()) v |= (unsigned char)s[i + 1] << 8;
    r += t[v >> 18];
    r += t[(v >> 12) & 63];
    r += i + 1 < s.size() ? t[(v >> 6) & 63] : '=';
    r += '=';
  }
  return r;
}

// A header text outside printable ASCII goes as encoded words of at most
// 75 characters each, the header folded between them; a character of UTF-8
// is never cut in two. Nothing of the text reaches the header raw, so a
// line end in it cannot start a header of its own.
std::string Parole(const std::string& s, bool aiBianchi = false) {
  std::string out;
  size_t i = 0;
  while (i < s.size()) {
    // 39 bytes make 52 of base64: with "=?UTF-8?B?" and "?=" 64 in all,
    // which leaves room for the header's name on the first line.
    size_t n = std::min<size_t>(39, s.size() - i);
    while (n > 1 && i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80) --n;
    if (aiBianchi && i + n < s.size()) {
      // A word kept whole where a blank falls in the piece: the blank ends it.
      const size_t b = s.rfind(' ', i + n - 1);
      if (b != std::string::npos && b > i) n = b + 1 - i;
    }
    out += (out.empty() ? "" : "\r\n ") + std::string("=?UTF-8?B?") + Base64(s.substr(i, n)) + "?=";
    i += n;
  }
  return out;
}

bool Stampabile(const std::string& s) {
  for (unsigned char c : s)
    if (c >= 0x7F || c < 0x20) return false;
  return true;
}

std::string Intestazione(const std::string& s) {
  // Plain words stay readable when the header stays short.
  if (Stampabile(s) && s.size() <= 60 && s.find("=?") == std::string::npos) return s;
  return Parole(s);
}

// A word of a display name that may stand as it is: characters of an atom
// only, and nothing a reader could take for an encoded word.
bool Atomo(const std::string& w) {
  if (w.empty() || w.find("=?") != std::string::npos || w.find("?=") != std::string::npos) return false;
  for (unsigned char c : w)
    if (!std::isalnum(c) && std::string_view("!#$%&'*+-/=?^_`{|}~").find(static_cast<char>(c)) == std::string_view::npos)
      return false;
  return true;
}

// The display name as a phrase of plain words and encoded words, folded so
// that no line passes 78 characters where a word allows it (`inizio`: the
// characters of the line before it). The words that need encoding go
// together in encoded words of their own and the plain words between them
// stay plain: a reader keeps the blank between a plain and an encoded word
// and drops the one between two encoded words, and some readers keep that
// one too, so encoded words meet only when a run of them is too long for
// one (then cut after a blank where one falls).
std::string Frase(const std::string& nome, size_t inizio) {
  std::vector<std::string> parole;
  for (const std::string& w : vb::Split(nome, " "))
    if (!w.empty()) parole.push_back(w);
  std::vector<std::string> pezzi;
  std::string codificare;
  auto chiudi = [&]() {
    if (codificare.empty()) return;
    const std::string p = Parole(codificare, true);
    for (const std::string& x : vb::Split(p, "\r\n ")) pezzi.push_back(x);
    codificare.clear();
  };
  for (const std::string& w : parole) {
    if (Atomo(w)) {
      chiudi();
      pezzi.push_back(w);
    } else {
      codificare += (codificare.empty() ? "" : " ") + w;
    }
  }
  chiudi();
  std::string out;
  size_t riga = inizio;
  for (const std::string& p : pezzi) {
    if (out.empty()) {
      out = p;
      riga += p.size();
    } else if (riga + 1 + p.size() > 78) {
      out += "\r\n " + p;
      riga = 1 + p.size();
    } else {
      out += " " + p;
      riga += 1 + p.size();
    }
  }
  return out;
}

// "Centro" <address> after a header name of `inizio` characters: the
// display name a quoted string when it is short plain ASCII, a phrase of
// plain and encoded words otherwise; the address after it in angle
// brackets, on a line of its own when the last one is full.
std::string Mittente(const std::string& s, size_t inizio) {
  const std::string indirizzo = IndirizzoNudo(s);
  const size_t a = s.find('<');
  if (a == std::string::npos) return indirizzo;
  std::string nome = vb::Trim(s.substr(0, a));
  if (nome.size() >= 2 && nome.front() == '"' && nome.back() == '"') nome = nome.substr(1, nome.size() - 2);
  if (nome.empty()) return "<" + indirizzo + ">";
  if (Stampabile(nome) && nome.size() <= 60 && nome.find("=?") == std::string::npos) {
    std::string q = "\"";
    for (char c : nome) {
      if (c == '"' || c == '\\') q += '\\';
      q += c;
    }
    return q + "\" <" + indirizzo + ">";
  }
  std::string out = Frase(nome, inizio);
  const size_t ultima = out.rfind("\r\n");
  const size_t riga = ultima == std::string::npos ? inizio + out.size() : out.size() - ultima - 2;
  const std::string a2 = "<" + indirizzo + ">";
  return out + (riga + 1 + a2.size() > 78 ? "\r\n " : " ") + a2;
}

// What of an address may be shown in a message: its control characters
// as blanks.
std::string Mostrabile(const std::string& s) {
  std::string out;
  for (unsigned char c : s) out += c < 0x20 || c == 0x7F ? ' ' : static_cast<char>(c);
  return vb::Trim(out);
}

void Registra(const std::string& file, const std::string& riga) {
  if (file.empty()) return;
  // The log the options name is often the office's, written by every
  // terminal: made in a shared folder, open to the others as it is.
  vb::condivisi::Prepara(file);
  std::ofstream f(file, std::ios::app | std::ios::binary);
  std::time_t t = std::time(nullptr);
  char quando[32];
  std::strftime(quando, sizeof quando, "%d/%m/%Y %H:%M:%S", std::localtime(&t));
  f << quando << " - " << riga << "\r\n";
}

// libcurl is opened at the first mail sent, not by the loader at the
// start (LibreriaCondivisa.h says why): its functions through this table.
#define DDT_FUNZIONI_CURL(X)                                                                               \
  X(curl_, global_init) X(curl_, easy_init) X(curl_, easy_setopt) X(curl_, easy_perform)                 \
  X(curl_, easy_cleanup) X(curl_, easy_strerror) X(curl_, slist_append) X(curl_, slist_free_all)         \
  X(curl_, mime_init) X(curl_, mime_addpart) X(curl_, mime_data) X(curl_, mime_type) X(curl_, mime_encoder) \
  X(curl_, mime_filedata) X(curl_, mime_free)
DDT_TABELLA_LIB(Curl, DDT_FUNZIONI_CURL)

// The table filled and libcurl made ready, once; nullptr and `errore` when
// the library cannot be had.
const Curl* ApriCurl(std::string& errore) {
  static vb::LibreriaCondivisa libreria("libcurl.so.4");
  static Curl api;
  const bool pronta = libreria.Apri(errore, [](std::string& e) {
    bool ok = api.Carica(libreria, e);
    if (ok && api.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
      e = messaggi::Testo(MsgOggettoStampa::CurlNonInizializzata);
      ok = false;
    }
    return ok;
  });
  return pronta ? &api : nullptr;
}

// A domain as a message identifier may carry it: labels of letters, digits
// and hyphens joined by dots.
bool DominioValido(const std::string& d) {
  if (d.empty() || d.size() > 253 || d.front() == '.' || d.back() == '.' || d.find("..") != std::string::npos)
    return false;
  for (unsigned char c : d)
    if (!std::isalnum(c) && c != '-' && c != '.') return false;
  return true;
}

}  // namespace

std::string DataMessaggio(std::time_t quando) {
  // Names of days and months in English whatever the program's locale: a
  // date header in another language is no date to a mail reader.
  static const char* const giorni[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const mesi[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::tm t{};
  localtime_r(&quando, &t);
  const long scarto = t.tm_gmtoff / 60;
  const long assoluto = scarto < 0 ? -scarto : scarto;
  char b[64];
  std::snprintf(b, sizeof b, "%s, %02d %s %04d %02d:%02d:%02d %c%02ld%02ld", giorni[t.tm_wday % 7], t.tm_mday,
                mesi[t.tm_mon % 12], t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec, scarto < 0 ? '-' : '+',
                assoluto / 60, assoluto % 60);
  return b;
}

std::string IdMessaggio(const std::string& mittente) {
  // Unique without a register: the time, the process, a counter of the
  // process and 64 random bits.
  static std::atomic<unsigned long> contatore{0};
  static std::mutex m;
  static std::mt19937_64 caso{std::random_device{}() ^ (static_cast<unsigned long long>(::getpid()) << 32) ^
                              static_cast<unsigned long long>(std::time(nullptr))};
  unsigned long long r;
  {
    std::lock_guard<std::mutex> l(m);
    r = caso();
  }
  const std::string indirizzo = IndirizzoNudo(mittente);
  const size_t at = indirizzo.rfind('@');
  std::string dominio = at == std::string::npos ? std::string() : vb::LCase(indirizzo.substr(at + 1));
  if (!DominioValido(dominio)) {
    char host[256] = "";
    dominio = ::gethostname(host, sizeof host - 1) == 0 ? vb::LCase(host) : std::string();
    if (!DominioValido(dominio)) dominio = "localhost";
  }
  std::time_t t = std::time(nullptr);
  std::tm u{};
  gmtime_r(&t, &u);
  char b[128];
  std::snprintf(b, sizeof b, "<%04d%02d%02d%02d%02d%02d.%ld.%lu.%016llx@", u.tm_year + 1900, u.tm_mon + 1, u.tm_mday,
                u.tm_hour, u.tm_min, u.tm_sec, static_cast<long>(::getpid()), ++contatore, r);
  return b + dominio + ">";
}

bool UnIndirizzo(const std::string& s) {
  if (s.empty()) return false;
  size_t chiocciole = 0;
  for (unsigned char c : s) {
    if (c < 0x20 || c == 0x7F || c == ' ' || c == '<' || c == '>' || c == ',' || c == ';' || c == '"') return false;
    if (c == '@') ++chiocciole;
  }
  const size_t at = s.find('@');
  return chiocciole == 1 && at > 0 && at + 1 < s.size();
}

bool VoceIndirizzo(const std::string& voce) {
  for (unsigned char c : voce)
    if (c < 0x20 || c == 0x7F) return false;
  const size_t a = voce.find('<');
  if (a == std::string::npos) return UnIndirizzo(vb::Trim(voce));
  const size_t b = voce.find('>', a);
  // One pair of brackets, closing the item; the name before it holds none.
  if (b == std::string::npos || voce.find('<', a + 1) != std::string::npos || voce.find('>', b + 1) != std::string::npos ||
      !vb::Trim(voce.substr(b + 1)).empty() || voce.substr(0, a).find('>') != std::string::npos)
    return false;
  return UnIndirizzo(vb::Trim(voce.substr(a + 1, b - a - 1)));
}

std::string IndirizzoNudo(const std::string& s) {
  const size_t a = s.find('<');
  const size_t b = s.find('>', a == std::string::npos ? 0 : a);
  if (a != std::string::npos && b != std::string::npos) return vb::Trim(s.substr(a + 1, b - a - 1));
  return vb::Trim(s);
}

std::vector<std::string> Destinatari(const std::string& s) {
  std::vector<std::string> v;
  std::string cur;
  for (char c : s + ";") {
    if (c == ';' || c == ',') {
      const std::string a = IndirizzoNudo(cur);
      if (!a.empty()) v.push_back(a);
      cur.clear();
    } else {
      cur += c;
    }
  }
  return v;
}

namespace {

// What the server answered during the exchange, read through libcurl's
// trace: only the server's own lines and the recipient each RCPT named are
// kept. The commands the program sends are otherwise left alone: the
// login travels among them. Of the message, only its boundary and its
// last bytes: whether it went whole.
struct Dialogo {
  std::string destinatario;  // the address of the last RCPT sent
  bool rcpt = false;         // the reply awaited answers that RCPT
  std::string risposta;      // the reply being read, its lines joined
  bool nuova = true;         // the next line the server sends starts a reply
  std::string rifiuto;       // the first reply of 4xx or 5xx (the QUIT after it is answered too)
  std::string rifiutato;     // the recipient it refused, when it answered a RCPT
  bool corpo = false;        // the server answered DATA (354): the message is going
  bool dopoCorpo = false;    // a reply came after that: the one to the message's end
  std::string testa;         // the message's first bytes, till its boundary is read
  std::string confine;       // the boundary of its parts
  std::string coda;          // its last bytes sent
  curl_socket_t presa = CURL_SOCKET_BAD;  // the connection to the server
};

// A refusal is a reply of 4xx or 5xx.
bool Rifiuto(const std::string& risposta) { return risposta.size() >= 3 && (risposta[0] == '4' || risposta[0] == '5'); }

// The message's bytes as they leave: the boundary read from its header,
// the last bytes kept, so that its end can be recognised.
void Corpo(Dialogo& d, const char* dati, size_t n) {
  if (d.confine.empty() && d.testa.size() < 65536) {
    d.testa.append(dati, n);
    const size_t b = d.testa.find("boundary=");
    const size_t fine = b == std::string::npos ? b : d.testa.find_first_of("\r\n;", b);
    if (fine != std::string::npos) {
      std::string c = d.testa.substr(b + 9, fine - b - 9);
      if (c.size() >= 2 && c.front() == '"' && c.back() == '"') c = c.substr(1, c.size() - 2);
      d.confine = c;
      d.testa.clear();
    }
  }
  d.coda.append(dati, n);
  if (d.coda.size() > 512) d.coda.erase(0, d.coda.size() - 512);
}

// Whether the whole message left: its last bytes are its closing boundary
// (and the end-of-data "." where the library traces that too). A message
// cut short, the server no longer reading, ends otherwise.
bool CorpoIntero(const Dialogo& d) {
  if (d.confine.empty()) return false;
  std::string_view c = d.coda;
  if (c.size() >= 3 && c.substr(c.size() - 3) == ".\r\n") c.remove_suffix(3);
  const std::string chiusura = "\r\n--" + d.confine + "--\r\n";
  return c.size() >= chiusura.size() && c.substr(c.size() - chiusura.size()) == chiusura;
}

int Presa(void* utente, curl_socket_t presa, curlsocktype) {
  static_cast<Dialogo*>(utente)->presa = presa;
  return CURL_SOCKOPT_OK;
}

int Traccia(CURL*, curl_infotype tipo, char* dati, size_t n, void* utente) {
  Dialogo& d = *static_cast<Dialogo*>(utente);
  if (tipo == CURLINFO_DATA_OUT) {
    if (d.corpo) Corpo(d, dati, n);
    return 0;
  }
  std::string riga(dati, n);
  while (!riga.empty() && (riga.back() == '\n' || riga.back() == '\r')) riga.pop_back();
  if (tipo == CURLINFO_HEADER_OUT) {
    // The QUIT that closes a message whose end the server never answered
    // would wait as long again for a reply that does not come either: the
    // connection is closed under it.
    if (d.corpo && !d.dopoCorpo && vb::UCase(riga.substr(0, 4)) == "QUIT" && d.presa != CURL_SOCKET_BAD)
      ::shutdown(d.presa, SHUT_RDWR);
    d.nuova = true;
    d.rcpt = vb::UCase(riga.substr(0, 8)) == "RCPT TO:";
    if (d.rcpt) d.destinatario = IndirizzoNudo(riga.substr(8));
  } else if (tipo == CURLINFO_HEADER_IN) {
    // A reply of several lines ("550-...", then "550 ...") is one answer.
    if (d.nuova) d.risposta.clear();
    const std::string testo = riga.size() > 4 ? vb::Trim(riga.substr(4)) : std::string();
    if (!testo.empty()) d.risposta += (d.risposta.empty() ? riga.substr(0, 3) + " " : std::string(" ")) + testo;
    else if (d.risposta.empty()) d.risposta = riga;
    d.nuova = !(riga.size() > 3 && riga[3] == '-');
    if (d.nuova && d.rifiuto.empty() && Rifiuto(d.risposta)) {
      d.rifiuto = d.risposta;
      if (d.rcpt) d.rifiutato = d.destinatario;
    }
    if (d.nuova) {
      if (d.corpo) d.dopoCorpo = true;
      else if (d.risposta.rfind("354", 0) == 0) d.corpo = true;
    }
  }
  return 0;
}

// libcurl's failure told in Italian, and what kind of cause it is; its own
// words (`loro`) follow in quotes.
std::string CausaCurl(CURLcode rc, const std::string& porta, const std::string& loro, CausaEmail& tipo) {
  std::string c;
  tipo = CausaEmail::Server;
  switch (rc) {
    case CURLE_COULDNT_RESOLVE_HOST: c = messaggi::Testo(MsgOggettoStampa::ServerNonTrovato); break;
    case CURLE_COULDNT_CONNECT:
      c = porta.empty() || porta == "0" ? messaggi::Testo(MsgOggettoStampa::ServerNonRisponde)
                                        : messaggi::Testo(MsgOggettoStampa::ServerNonRispondePorta, {porta});
      break;
    case CURLE_OPERATION_TIMEDOUT: c = messaggi::Testo(MsgOggettoStampa::ServerInRitardo); break;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING: c = messaggi::Testo(MsgOggettoStampa::ConnessioneInterrotta); break;
    case CURLE_USE_SSL_FAILED:
      tipo = CausaEmail::Cifratura;
      c = messaggi::Testo(MsgOggettoStampa::StarttlsAssente);
      break;
    case CURLE_PEER_FAILED_VERIFICATION:
      tipo = CausaEmail::Cifratura;
      c = messaggi::Testo(MsgOggettoStampa::CertificatoNonRiconosciuto);
      break;
    case CURLE_SSL_CONNECT_ERROR:
      tipo = CausaEmail::Cifratura;
      c = messaggi::Testo(MsgOggettoStampa::ConnessioneSicuraFallita);
      break;
    case CURLE_AUTH_ERROR:
      tipo = CausaEmail::Login;
      c = messaggi::Testo(MsgOggettoStampa::AccessoNonAccettato);
      break;
    default:
      tipo = CausaEmail::Altro;
      c = messaggi::Testo(MsgOggettoStampa::ErroreDialogo, {std::to_string(static_cast<int>(rc))});
      break;
  }
  return loro.empty() ? c : messaggi::Testo(MsgOggettoStampa::CausaConParole, {c, loro});
}

}  // namespace

std::string InvioNonRiuscito() { return messaggi::Testo(MsgOggettoStampa::InvioNonRiuscito); }
std::string InvioIncerto() { return messaggi::Testo(MsgOggettoStampa::InvioIncerto); }

namespace {

// How long the server may keep silent, in milliseconds: two minutes, as
// mail servers are given to answer; DDT_ATTESA_EMAIL_MS for the tests.
long AttesaEmailMs() {
  if (const char* v = std::getenv("DDT_ATTESA_EMAIL_MS"); v && *v) return std::max(1, std::atoi(v));
  return 120000;
}

// A failure after the whole message left, while its end's reply was
// awaited: the server may have taken it. The reply lost to a wait run out
// or to a connection cut; a failure in sending (the end itself not sent)
// is a mail not sent.
bool FineSenzaRisposta(CURLcode rc, const Dialogo& d) {
  const bool silenzio = rc == CURLE_OPERATION_TIMEDOUT || rc == CURLE_RECV_ERROR || rc == CURLE_GOT_NOTHING;
  return silenzio && d.corpo && !d.dopoCorpo && CorpoIntero(d);
}

}  // namespace

bool InviaEmail(OpzioniStampa& o, const std::string& pdf, std::string& errore, const std::function<bool()>& chiedi,
                CausaEmail* causaEmail) {
  CausaEmail scarto;
  CausaEmail& tipo = causaEmail ? *causaEmail : scarto;
  tipo = CausaEmail::Altro;
  const std::string log = Opz(o, "EmailFileLog");
  if (!std::filesystem::exists(pdf)) {
    errore = messaggi::Testo(MsgOggettoStampa::EmailFileMancante, {pdf});
    return false;
  }
  while (true) {
    const std::string server = vb::Trim(Opz(o, "EmailServerSMTP"));
    const std::string porta = vb::Trim(Opz(o, "EmailNumPorta"));
    const bool ssl = vb::UgualeTesto(vb::Trim(Opz(o, "EmailUsaSSL")), "S");
    const std::string da = Opz(o, "EmailInd");
    const std::vector<std::string> a = Destinatari(Opz(o, "EmailTo"));
    const std::string oggetto = Opz(o, "EmailOggetto");
    const std::string risposta = Opz(o, "EmailReplay");
    // Every address must be one address: what is not would be written into
    // the dialogue with the server, or into the message's headers, as it
    // stands.
    {
      std::string sbagliato;
      if (!vb::Trim(da).empty() && !VoceIndirizzo(da))
        sbagliato = messaggi::Testo(MsgOggettoStampa::IndirizzoMittente, {Mostrabile(da)});
      for (const std::string& x : vb::Split(vb::Replace(Opz(o, "EmailTo"), ",", ";"), ";"))
        if (sbagliato.empty() && !vb::Trim(x).empty() && !VoceIndirizzo(x))
          sbagliato = messaggi::Testo(MsgOggettoStampa::IndirizzoDestinatario, {Mostrabile(x)});
      if (sbagliato.empty() && !vb::Trim(risposta).empty() && !VoceIndirizzo(risposta))
        sbagliato = messaggi::Testo(MsgOggettoStampa::IndirizzoRisposta, {Mostrabile(risposta)});
      if (!sbagliato.empty()) {
        tipo = CausaEmail::Indirizzo;
        errore = sbagliato;
        Registra(log, "email non inviata: " + errore);
        return false;
      }
    }
    if (server.empty() || a.empty()) {
      errore = messaggi::Testo(MsgOggettoStampa::MancaServerODestinatario);
      Registra(log, "email non inviata: " + errore);
      return false;
    }
    std::string perche;
    const Curl* api = ApriCurl(perche);
    if (!api) {
      errore = messaggi::Testo(MsgOggettoStampa::InvioNonPreparatoPerche, {perche});
      Registra(log, "email non inviata: " + errore);
      return false;
    }
    CURL* c = api->easy_init();
    if (!c) {
      errore = messaggi::Testo(MsgOggettoStampa::InvioNonPreparato);
      return false;
    }
    char errbuf[CURL_ERROR_SIZE] = "";
    const std::string url = "smtp://" + server + (porta.empty() || porta == "0" ? "" : ":" + porta);
    api->easy_setopt(c, CURLOPT_URL, url.c_str());
    api->easy_setopt(c, CURLOPT_ERRORBUFFER, errbuf);
    // The whole exchange and each reply awaited within the same wait.
    const long attesa = AttesaEmailMs();
    api->easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, std::min(10000L, attesa));
    api->easy_setopt(c, CURLOPT_TIMEOUT_MS, attesa);
    api->easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, (attesa + 999) / 1000);
    api->easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // The exchange is traced only into Traccia, which keeps the server's
    // replies: nothing of it is printed, and the login is not kept.
    Dialogo dialogo;
    api->easy_setopt(c, CURLOPT_DEBUGFUNCTION, Traccia);
    api->easy_setopt(c, CURLOPT_DEBUGDATA, &dialogo);
    api->easy_setopt(c, CURLOPT_VERBOSE, 1L);
    // The connection closed with this handle, its QUIT in the trace, not
    // later by libcurl's own.
    api->easy_setopt(c, CURLOPT_FORBID_REUSE, 1L);
    api->easy_setopt(c, CURLOPT_SOCKOPTFUNCTION, Presa);
    api->easy_setopt(c, CURLOPT_SOCKOPTDATA, &dialogo);
    const std::string login = Opz(o, "EmailLogin");
    const std::string pwd = Opz(o, "EmailPwd");
    if (!login.empty()) {
      api->easy_setopt(c, CURLOPT_USERNAME, login.c_str());
      api->easy_setopt(c, CURLOPT_PASSWORD, pwd.c_str());
    }
    if (ssl) {
      api->easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
      // An in-house authority (a self-signed server) named by the machine.
      if (const char* ca = std::getenv("DDT_EMAIL_CA"); ca && *ca) api->easy_setopt(c, CURLOPT_CAINFO, ca);
    }
    const std::string mailFrom = "<" + IndirizzoNudo(da) + ">";
    api->easy_setopt(c, CURLOPT_MAIL_FROM, mailFrom.c_str());
    curl_slist* rcpt = nullptr;
    std::string intestazioneA;
    for (const std::string& x : a) {
      rcpt = api->slist_append(rcpt, ("<" + x + ">").c_str());
      intestazioneA += (intestazioneA.empty() ? "" : ", ") + x;
    }
    api->easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt);
    curl_slist* h = nullptr;
    h = api->slist_append(h, ("From: " + Mittente(da, 6)).c_str());
    h = api->slist_append(h, ("To: " + intestazioneA).c_str());
    h = api->slist_append(h, ("Subject: " + Intestazione(oggetto)).c_str());
    if (!vb::Trim(risposta).empty()) h = api->slist_append(h, ("Reply-To: " + Mittente(risposta, 10)).c_str());
    const vb::Variant notifica = o.LeggiOpzione("EmailFlagNotifica");
    if (!notifica.IsEmpty() && !notifica.IsNull() && notifica.ToBool())
      h = api->slist_append(h, ("Disposition-Notification-To: " + IndirizzoNudo(da)).c_str());
    h = api->slist_append(h, ("Date: " + DataMessaggio(std::time(nullptr))).c_str());
    h = api->slist_append(h, ("Message-ID: " + IdMessaggio(da)).c_str());
    api->easy_setopt(c, CURLOPT_HTTPHEADER, h);
    curl_mime* mime = api->mime_init(c);
    curl_mimepart* p = api->mime_addpart(mime);
    const std::string testo = Opz(o, "EmailTesto");
    api->mime_data(p, testo.c_str(), testo.size());
    api->mime_type(p, "text/plain; charset=UTF-8");
    api->mime_encoder(p, "quoted-printable");
    p = api->mime_addpart(mime);
    api->mime_filedata(p, pdf.c_str());
    api->mime_type(p, "application/pdf");
    api->mime_encoder(p, "base64");
    api->easy_setopt(c, CURLOPT_MIMEPOST, mime);
    const CURLcode rc = api->easy_perform(c);
    api->mime_free(mime);
    api->slist_free_all(h);
    api->slist_free_all(rcpt);
    api->easy_cleanup(c);
    if (rc == CURLE_OK) {
      tipo = CausaEmail::Nessuna;
      Registra(log, "email inviata a " + intestazioneA + " (" + oggetto + "), allegato " +
                        std::filesystem::path(pdf).filename().string());
      return true;
    }
    if (rc == CURLE_LOGIN_DENIED) {
      Registra(log, "email non inviata a " + intestazioneA + ": login o password non accettati da " + server);
      if (chiedi && chiedi()) continue;
      tipo = CausaEmail::Login;
      // The server's reply (535 and its reason) for the technician.
      errore = dialogo.rifiuto.empty()
                   ? messaggi::Testo(MsgOggettoStampa::LoginNonValido, {server})
                   : messaggi::Testo(MsgOggettoStampa::LoginNonValidoRisposta, {server, dialogo.rifiuto});
      if (!pwd.empty()) errore = vb::Replace(errore, pwd, "***");
      return false;
    }
    // The server's own words where it refused (and the address, where it
    // refused a recipient): libcurl's text ("RCPT failed: 550") says only
    // that it did. Otherwise libcurl's failure in Italian, its own words
    // after, which name the cause, never the login.
    std::string causa;
    if (FineSenzaRisposta(rc, dialogo)) {
      tipo = CausaEmail::Incerta;
      const std::string loro = errbuf[0] ? errbuf : api->easy_strerror(rc);
      causa = messaggi::Testo(rc == CURLE_OPERATION_TIMEDOUT ? MsgOggettoStampa::FineNonConfermata
                                                             : MsgOggettoStampa::FineInterrotta);
      if (!loro.empty()) causa = messaggi::Testo(MsgOggettoStampa::CausaConParole, {causa, loro});
      if (!pwd.empty()) causa = vb::Replace(causa, pwd, "***");
      errore = messaggi::Testo(MsgOggettoStampa::InvioNonRiuscitoServer, {InvioIncerto(), server, causa, pdf});
      Registra(log, "email non confermata dal server per " + intestazioneA + ": " + causa);
      return false;
    }
    if (!dialogo.rifiutato.empty()) {
      tipo = CausaEmail::Indirizzo;
      causa = messaggi::Testo(MsgOggettoStampa::DestinatarioRifiutato, {dialogo.rifiutato, dialogo.rifiuto});
    } else if (!dialogo.rifiuto.empty()) {
      tipo = CausaEmail::Rifiuto;
      causa = messaggi::Testo(MsgOggettoStampa::ServerHaRisposto, {dialogo.rifiuto});
    } else {
      causa = CausaCurl(rc, porta, errbuf[0] ? errbuf : api->easy_strerror(rc), tipo);
    }
    if (!pwd.empty()) causa = vb::Replace(causa, pwd, "***");
    errore = messaggi::Testo(MsgOggettoStampa::InvioNonRiuscitoServer, {InvioNonRiuscito(), server, causa, pdf});
    Registra(log, "email non inviata a " + intestazioneA + ": " + causa);
    return false;
  }
}

}  // namespace stampa
