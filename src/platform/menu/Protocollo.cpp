// The channel of Protocollo.h: values written into and read from the
// escaped, TAB-separated fields of a frame (a frame that does not read is
// answered, never dropped in silence), the private runtime folder and the
// socket of a menu, and the buffered, non-blocking reading and writing of
// frames. ClientMenu.cpp and ServerMenu.cpp are its two ends.
#include "platform/menu/Protocollo.h"

#include <chrono>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <limits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <fcntl.h>

#include "platform/linguaggio/Errore.h"
#include "platform/menu/Menu_Messaggi.h"
#include "platform/linguaggio/TestiMessaggi.h"

namespace menu {

// An array answers through its first element. An empty one falls back to v_, which the array
// constructor leaves Empty, so the result is "" and not a read past the end.
std::string ValoreMenu::Testo() const {
  const vb::Variant& v = matrice_ ? (elementi_.empty() ? v_ : elementi_[0]) : v_;
  if (v.IsEmpty() || v.IsNull() || v.IsMissing()) return {};
  return v.ToString();
}

namespace {

// The inverse of the unescaping in Campi. The backslash has to be doubled as well: otherwise a
// text holding a backslash followed by the letter t would come back as a TAB.
void Escapa(std::string& out, std::string_view s) {
  for (char ch : s) {
    switch (ch) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += ch;
    }
  }
}

// Seventeen significant digits bring any double back bit for bit: 0.1 goes out as
// 0.10000000000000001.
std::string Numero(double d) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.17g", d);
  return buf;
}

// One letter for the type, then the value; LeggiScalare is the reverse and the two must change
// together. A type without a letter of its own goes out as text, so it comes back as a String.
std::string Scalare(const vb::Variant& v) {
  switch (v.VarType()) {
    case vb::vbEmpty: return v.IsMissing() ? "M" : "E";
    case vb::vbNull: return "N";
    case vb::vbBoolean: return v.ToBool() ? "B1" : "B0";
    case vb::vbByte: return "U" + std::to_string(v.ToByte());
    case vb::vbInteger: return "I" + std::to_string(v.ToInt());
    case vb::vbLong: return "L" + std::to_string(v.ToLong());
    case vb::vbSingle: return "F" + Numero(v.ToSingle());
    case vb::vbDouble: return "D" + Numero(v.ToDouble());
    case vb::vbCurrency: return "Y" + std::to_string(v.ToCurrency().Raw());
    case vb::vbDate: return "T" + Numero(v.ToDate().Serial());
    case vb::vbString: return "S" + *v.StringPtr();
    default: break;
  }
  if (v.IsMissing()) return "M";
  return "S" + v.ToString();
}

// The TAB goes before the field, never after it: Codifica starts a line with the bare type
// character, and no empty field is left at the end.
void Aggiungi(std::string& out, const std::string& campo) {
  out += '\t';
  Escapa(out, campo);
}

// An array of three elements takes four fields, "A3" and then three scalars. The count is what
// tells LeggiValori where the array ends and the next value begins.
void AggiungiValore(std::string& out, const ValoreMenu& v) {
  if (!v.IsArray()) {
    Aggiungi(out, Scalare(v.Valore()));
    return;
  }
  Aggiungi(out, "A" + std::to_string(v.Elementi().size()));
  for (const auto& e : v.Elementi()) Aggiungi(out, Scalare(e));
}

// The fields of a line; false when there are more than a frame may hold.
bool Campi(std::string_view riga, std::vector<std::string>& campi) {
  // Counted before anything is allocated. Fields are one more than TABs, so 65535 TABs still pass
  // and the next one refuses the line.
  size_t tab = 0;
  for (char ch : riga)
    if (ch == '\t' && ++tab >= kCampiMassimi) return false;
  // Even an empty line has one field, so campi.back() below always exists.
  campi.assign(1, std::string());
  campi.reserve(tab + 1);
  for (size_t i = 0; i < riga.size(); ++i) {
    char ch = riga[i];
    if (ch == '\t') {
      campi.emplace_back();
    } else if (ch == '\\' && i + 1 < riga.size()) {
      // A character after a backslash that is not t, n or r stands for itself, which also covers
      // the doubled backslash. A lone backslash at the end of the line has nothing to escape and
      // is kept as it is.
      char e = riga[++i];
      campi.back() += e == 't' ? '\t' : e == 'n' ? '\n' : e == 'r' ? '\r' : e;
    } else {
      campi.back() += ch;
    }
  }
  return true;
}

// The whole text must be the number and fit T: "12x", " 12", "+12" and "" fail, and so does
// "40000" read into an int16_t.
template <class T>
bool Intero(std::string_view s, T& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// strtod on an empty text stops at once on the terminator and would pass for a 0, hence the first
// test. It also accepts "inf" and "nan", so the callers check that the result is finite.
bool Decimale(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* fine = nullptr;
  out = std::strtod(s.c_str(), &fine);
  return fine && *fine == '\0';
}

bool LeggiScalare(const std::string& c, vb::Variant& v) {
  if (c.empty()) return false;
  const std::string r = c.substr(1);
  switch (c[0]) {
    case 'E': v = vb::Variant(); return true;
    case 'N': v = vb::Null; return true;
    case 'M': v = vb::Missing; return true;
    case 'B': v = r == "1"; return true;
    case 'U': { int n; if (!Intero(r, n) || n < 0 || n > 255) return false; v = static_cast<uint8_t>(n); return true; }
    case 'I': { int16_t n; if (!Intero(r, n)) return false; v = n; return true; }
    case 'L': { int32_t n; if (!Intero(r, n)) return false; v = static_cast<long>(n); return true; }
    // Numbers a Variant holds: finite, within the range of their type.
    case 'F': {
      // Compared while still a double: converting one beyond the range of float is undefined.
      double d;
      if (!Decimale(r, d) || !std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
      v = static_cast<float>(d);
      return true;
    }
    case 'D': { double d; if (!Decimale(r, d) || !std::isfinite(d)) return false; v = d; return true; }
    case 'Y': { int64_t n; if (!Intero(r, n)) return false; v = vb::Currency::FromRaw(n); return true; }
    case 'T': {
      // 1 January 100 to 31 December 9999, as dates go.
      double d;
      // The upper bound is the day after the last one, excluded, so that the hours of the last day
      // still read: 2958465.75 is its 18:00.
      if (!Decimale(r, d) || !std::isfinite(d) || d < -657434.0 || d >= 2958466.0) return false;
      v = vb::Date::FromSerial(d);
      return true;
    }
    case 'S': v = r; return true;
    default: return false;
  }
}

// Values from field `i` on.
bool LeggiValori(const std::vector<std::string>& campi, size_t i, std::vector<ValoreMenu>& out) {
  // On failure `out` keeps the values read so far; Decodifica then has Testa reset the frame, so
  // they do not reach the caller.
  while (i < campi.size()) {
    const std::string& c = campi[i++];
    if (!c.empty() && c[0] == 'A') {
      // The count comes from the other side: it may not reach past the
      // fields the line holds (nor wrap around when added to i).
      size_t n;
      // Here i is already past the count field: with 6 fields and the count at index 3, i is 4 and
      // n may be at most 2. The test must precede the vector, which would otherwise be allocated
      // at whatever size the line claims.
      if (!Intero(std::string_view(c).substr(1), n) || n > campi.size() - i) return false;
      std::vector<vb::Variant> el(n);
      for (size_t k = 0; k < n; ++k)
        if (!LeggiScalare(campi[i++], el[k])) return false;
      out.emplace_back(std::move(el));
    } else {
      vb::Variant v;
      if (!LeggiScalare(c, v)) return false;
      out.emplace_back(std::move(v));
    }
  }
  return true;
}

}  // namespace

// The layouts differ by type: K ends after its number, C has no operation field, and an R whose
// operation is anything but "ERR" goes out as "OK". Error 5 in answer to request 7 gives the
// fields R, 7, ERR, 5 and the description.
std::string Codifica(const Frame& f) {
  std::string out(1, f.tipo);
  Aggiungi(out, std::to_string(f.numero));
  if (f.tipo == 'R' && f.operazione == "ERR") {
    Aggiungi(out, "ERR");
    Aggiungi(out, std::to_string(f.errore));
    Aggiungi(out, f.descrizione);
  } else if (f.tipo != 'K') {
    if (f.tipo != 'C') Aggiungi(out, f.tipo == 'R' ? std::string("OK") : f.operazione);
    for (const auto& v : f.valori) AggiungiValore(out, v);
  }
  out += '\n';
  return out;
}

namespace {

// What can be told of a frame that broke the rules: the type it claimed
// and, when readable, its number.
void Testa(std::string_view riga, Frame& f, std::string motivo) {
  // Leggibile may have filled part of the frame before it failed; starting afresh keeps half-read
  // values out of it.
  f = Frame{};
  f.tipo = '?';
  f.descrizione = std::move(motivo);
  const size_t tab = riga.find('\t');
  const std::string_view tipo = riga.substr(0, tab);
  if (tipo.size() == 1) f.operazione = std::string(tipo);
  if (tab == std::string_view::npos) return;
  std::string_view numero = riga.substr(tab + 1);
  // 24 characters hold any 64-bit number with its sign; the field of a broken line may be far
  // longer. A number that does not read, or is not positive, leaves 0.
  numero = numero.substr(0, std::min(numero.find('\t'), size_t{24}));
  long n = 0;
  if (Intero(numero, n) && n > 0) f.numero = n;
}

// Returns null when the line reads, else the reason. The length is checked before the line is
// split, and `f` may be left half filled on failure.
const char* Leggibile(std::string_view riga, Frame& f) {
  if (riga.size() > kRigaMassima) return messaggi::Fisso(MsgMenu::RigaTroppoLunga);
  std::vector<std::string> campi;
  if (!Campi(riga, campi)) return messaggi::Fisso(MsgMenu::TroppiCampi);
  if (campi.size() < 2 || campi[0].size() != 1) return messaggi::Fisso(MsgMenu::IntestazioneNonValida);
  f.tipo = campi[0][0];
  if (!Intero(campi[1], f.numero) || f.numero < 0) return messaggi::Fisso(MsgMenu::NumeroNonValido);
  switch (f.tipo) {
    case 'Q':
      if (campi.size() < 3) return messaggi::Fisso(MsgMenu::RichiestaSenzaOperazione);
      f.operazione = campi[2];
      return LeggiValori(campi, 3, f.valori) ? nullptr : messaggi::Fisso(MsgMenu::ValoriNonValidi);
    case 'C':
      if (!LeggiValori(campi, 2, f.valori)) return messaggi::Fisso(MsgMenu::ValoriNonValidi);
      // An array counts as one value here, so the command's parameter may be one.
      return f.valori.size() >= 4 ? nullptr : messaggi::Fisso(MsgMenu::ComandoIncompleto);
    case 'R':
      if (campi.size() < 3) return messaggi::Fisso(MsgMenu::RispostaIncompleta);
      f.operazione = campi[2];
      if (f.operazione == "ERR") {
        if (campi.size() < 5 || !Intero(campi[3], f.errore)) return messaggi::Fisso(MsgMenu::ErroreIncompleto);
        f.descrizione = campi[4];
        return nullptr;
      }
      if (f.operazione != "OK") return messaggi::Fisso(MsgMenu::RispostaSconosciuta);
      return LeggiValori(campi, 3, f.valori) ? nullptr : messaggi::Fisso(MsgMenu::ValoriNonValidi);
    case 'K':
      return campi.size() == 2 ? nullptr : messaggi::Fisso(MsgMenu::AnnullamentoNonValido);
    default:
      return messaggi::Fisso(MsgMenu::TipoSconosciuto);
  }
}

}  // namespace

// The line end is optional: Prossimo passes lines without it. Encoding the frame again is a trial
// whose text is thrown away; a value that raises while being read or written turns into a refusal
// here instead of an exception in the caller.
bool Decodifica(std::string_view riga, Frame& f) {
  if (!riga.empty() && riga.back() == '\n') riga.remove_suffix(1);
  f = Frame{};
  const char* motivo = nullptr;
  try {
    motivo = Leggibile(riga, f);
    // What is taken must go out again the same way (an answer echoes it).
    if (!motivo) (void)Codifica(f);
  } catch (const std::exception&) {
    motivo = messaggi::Fisso(MsgMenu::ValoriNonRappresentabili);
  }
  if (!motivo) return true;
  Testa(riga, f, motivo);
  return false;
}

Frame RispostaErrore(long numero, long errore, std::string descrizione) {
  Frame r;
  r.tipo = 'R';
  r.numero = numero;
  r.operazione = "ERR";
  r.errore = errore;
  r.descrizione = std::move(descrizione);
  return r;
}

Frame RispostaNonValida(const Frame& nonValido) {
  return RispostaErrore(nonValido.numero, 5, messaggi::Testo(MsgMenu::MessaggioNonValido, {nonValido.descrizione}));
}

// Creating comes first and "exists already" is accepted, so the checks apply to whatever now bears
// the name. lstat does not follow a symbolic link, which therefore fails as not being a folder.
// Only write permission for group and others is refused: 0755 passes, 0775 raises.
void VerificaCartellaPrivata(const std::string& percorso) {
  if (::mkdir(percorso.c_str(), 0700) != 0 && errno != EEXIST)
    vb::Solleva(70, messaggi::Testo(MsgMenu::CartellaNonCreata, {percorso, std::strerror(errno)}));
  struct stat st{};
  if (::lstat(percorso.c_str(), &st) != 0)
    vb::Solleva(70, messaggi::Testo(MsgMenu::CartellaNonLetta, {percorso, std::strerror(errno)}));
  if (!S_ISDIR(st.st_mode)) vb::Solleva(70, messaggi::Testo(MsgMenu::NonCartella, {percorso}));
  if (st.st_uid != ::getuid()) vb::Solleva(70, messaggi::Testo(MsgMenu::AltroUtente, {percorso, std::to_string(st.st_uid)}));
  if (st.st_mode & 022) {
    char permessi[8];
    std::snprintf(permessi, sizeof permessi, "%04o", static_cast<unsigned>(st.st_mode & 07777));
    vb::Solleva(70, messaggi::Testo(MsgMenu::PermessiAperti, {percorso, permessi}));
  }
}

std::string CartellaRuntime() {
  // A variable that is unset, empty or does not name a folder leads to the /tmp folder below.
  const char* xdg = std::getenv("XDG_RUNTIME_DIR");
  if (xdg && *xdg) {
    struct stat st{};
    if (::stat(xdg, &st) == 0 && S_ISDIR(st.st_mode)) return xdg;
  }
  // The shared /tmp: the folder is this user's only if it proves to be.
  std::string dir = "/tmp/ddt-" + std::to_string(::getuid());
  VerificaCartellaPrivata(dir);
  return dir;
}

std::string PercorsoSocket(const std::string& idMenu) {
  return CartellaRuntime() + "/velnor-menu-" + idMenu + ".sock";
}

// The caller owns the descriptor returned. Most failures give -1, but PercorsoSocket may raise 70
// on the private folder.
int ConnettiSocket(const std::string& idMenu) {
  if (idMenu.empty()) return -1;
  const std::string percorso = PercorsoSocket(idMenu);
  sockaddr_un ind{};
  ind.sun_family = AF_UNIX;
  // sun_path has a fixed size; the >= keeps room for the terminating zero copied with the path.
  if (percorso.size() >= sizeof ind.sun_path) return -1;
  std::memcpy(ind.sun_path, percorso.c_str(), percorso.size() + 1);
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  // Connected while still blocking, so the outcome is known here; only then does the descriptor
  // become non-blocking. A socket file left without a listener fails here, which is how
  // ServerMenu::Avvia tells it from a running menu.
  if (::connect(fd, reinterpret_cast<sockaddr*>(&ind), sizeof ind) != 0) {
    ::close(fd);
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  return fd;
}

Canale::~Canale() { Chiudi(); }

// May be called again without harm. The buffers go too, so that after Apri a new connection does
// not begin with half a line of the old one; frames not yet sent are lost.
void Canale::Chiudi() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  entrata_.clear();
  letto_ = 0;
  uscita_.clear();
  scarta_ = false;
  testaScartata_.clear();
}

void Canale::Accogli(const char* dati, size_t n) {
  std::string_view resto(dati, n);
  while (!resto.empty()) {
    if (scarta_) {
      // Inside a line past the limit: its end closes it as one bad frame.
      const size_t fine = resto.find('\n');
      if (testaScartata_.size() < kTestaScartata)
        testaScartata_.append(resto.substr(0, std::min(fine, kTestaScartata - testaScartata_.size())));
      if (fine == std::string_view::npos) return;
      // The skipped line is replaced by a short one, the mark and its first bytes, so Prossimo
      // reports it in its place among the others.
      entrata_ += kSegnoTroppoLunga;
      entrata_ += testaScartata_;
      entrata_ += '\n';
      testaScartata_.clear();
      scarta_ = false;
      resto.remove_prefix(fine + 1);
      continue;
    }
    entrata_.append(resto);
    resto = {};
    // The line still open at the end may not outgrow the limit.
    const size_t ultima = entrata_.rfind('\n');
    // Where the unfinished line starts: after the last line end, or at letto_ when that line end
    // was already handed out. With letto_ at 10, a last line end at 9 gives 10, one at 25 gives
    // 26.
    const size_t apertura = ultima == std::string::npos || ultima < letto_ ? letto_ : ultima + 1;
    // Only the open line is measured; one whose end came in the same piece is measured by
    // Leggibile.
    if (entrata_.size() - apertura > kRigaMassima) {
      testaScartata_ = entrata_.substr(apertura, kTestaScartata);
      entrata_.erase(apertura);
      scarta_ = true;
    }
  }
}

// False does not empty the input: frames received before the close are still there, so callers
// such as Servi go through Prossimo first and act on the close afterwards.
bool Canale::Leggi() {
  if (fd_ < 0) return false;
  char buf[65536];
  // A few lines' worth at a time: a peer that never stops writing cannot
  // keep this side reading (and growing) for ever.
  size_t letti = 0;
  while (letti < kRigaMassima) {
    ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
    if (n > 0) {
      Accogli(buf, static_cast<size_t>(n));
      letti += static_cast<size_t>(n);
      continue;
    }
    if (n == 0) return false;
    if (errno == EINTR) continue;
    // Nothing more to read for now means the connection is alive; any other error counts as
    // closed.
    return errno == EAGAIN || errno == EWOULDBLOCK;
  }
  return true;
}

std::optional<Frame> Canale::Prossimo() {
  const size_t fine = entrata_.find('\n', letto_);
  if (fine == std::string::npos) {
    if (letto_ > 0) {
      entrata_.erase(0, letto_);
      letto_ = 0;
    }
    return std::nullopt;
  }
  // A view into entrata_: the line must be decoded before the input is erased below.
  const std::string_view riga(entrata_.data() + letto_, fine - letto_);
  Frame f;
  if (!riga.empty() && riga.front() == kSegnoTroppoLunga)
    Testa(riga.substr(1), f, messaggi::Testo(MsgMenu::RigaOltreMassimo, {std::to_string(kRigaMassima)}));
  else
    Decodifica(riga, f);
  letto_ = fine + 1;
  // What has been read goes now and then, not line by line.
  if (letto_ == entrata_.size()) {
    entrata_.clear();
    letto_ = 0;
  } else if (letto_ > (size_t{1} << 16) && letto_ > entrata_.size() / 2) {
    // Erasing moves what remains to the front. Waiting until more than half is spent keeps the
    // bytes moved fewer than those dropped: 70000 read of 100000 are erased, 70000 of 200000 wait.
    entrata_.erase(0, letto_);
    letto_ = 0;
  }
  return f;
}

void Canale::Accoda(const Frame& f) {
  std::string riga = Codifica(f);
  // The one extra byte is the line end, which the receiver does not count. Raising before the
  // append leaves the queue as it was.
  if (riga.size() > kRigaMassima + 1)
    vb::Solleva(vb::ErrOverflow, messaggi::Testo(MsgMenu::MessaggioTroppoLungo, {std::to_string(riga.size())}));
  uscita_ += riga;
}

// True means the channel is still usable, not that everything went: with a full socket the rest
// stays queued and DaScrivere tells. MSG_NOSIGNAL makes a vanished peer an error here rather than
// a signal that ends the process.
bool Canale::Svuota() {
  while (!uscita_.empty() && fd_ >= 0) {
    ssize_t n = ::send(fd_, uscita_.data(), uscita_.size(), MSG_NOSIGNAL);
    if (n > 0) {
      uscita_.erase(0, static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    return false;
  }
  return fd_ >= 0;
}

// The frame goes behind those Accoda has queued, and the call returns only when all of them are
// written.
void Canale::Invia(const Frame& f) {
  Accoda(f);
  // A peer that is alive but reads nothing must not freeze the program: the
  // frame goes within the wait, or the channel is given up.
  const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (DaScrivere()) {
    if (!Svuota()) {
      // Part of a line may already have gone out, and nothing sent after it would read properly,
      // so the channel is closed before raising.
      Chiudi();
      vb::Solleva(vb::ErrChiamataNonValida, messaggi::Testo(MsgMenu::MenuAssente));
    }
    if (DaScrivere()) {
      if (std::chrono::steady_clock::now() >= limite) {
        Chiudi();
        vb::Solleva(vb::ErrChiamataNonValida, messaggi::Testo(MsgMenu::MenuNonRisponde));
      }
      // Sleeps until there is room, at most a second at a time, so the limit above is looked at
      // again even if the peer never reads.
      pollfd p{fd_, POLLOUT, 0};
      ::poll(&p, 1, 1000);
    }
  }
}

}  // namespace menu
