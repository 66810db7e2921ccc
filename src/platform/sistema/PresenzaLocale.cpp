// A program's presence as the operating system keeps it (PresenzaLocale.h).
#include "platform/sistema/PresenzaLocale.h"
#include "platform/sistema/FileCondivisi.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fstream>
#include <mutex>
#include <random>
#include <set>

namespace vb::presenza {

namespace {

// The descriptors of the presences this process holds, and how many times
// it was forked as a program of its own (the tests' second programs): a
// child gets its parent's descriptors, which would keep the parent's
// presence held after the parent's end. The child closes them at once (the
// lock stays the parent's: it goes only with the last descriptor of the
// open file) and never closes the numbers again, which it may have given
// to files of its own since.
struct Aperti {
  std::mutex m;
  std::set<int> fd;
  uint64_t generazione = 0;
};
Aperti& Registro() {
  // Never freed: a presence held by a global may close after the statics.
  static Aperti* a = [] {
    auto* nuovi = new Aperti();
    pthread_atfork([] { Registro().m.lock(); }, [] { Registro().m.unlock(); },
                   [] {
                     Aperti& r = Registro();
                     for (int fd : r.fd) ::close(fd);
                     r.fd.clear();
                     ++r.generazione;
                     r.m.unlock();
                   });
    return nuovi;
  }();
  return *a;
}

uint64_t Registra(int fd) {
  Aperti& r = Registro();
  std::lock_guard<std::mutex> l(r.m);
  r.fd.insert(fd);
  return r.generazione;
}

void Chiudi(int fd, uint64_t generazione) {
  Aperti& r = Registro();
  std::lock_guard<std::mutex> l(r.m);
  if (generazione != r.generazione) return;
  r.fd.erase(fd);
  ::close(fd);
}

struct flock Byte(short tipo, uint64_t posizione) {
  struct flock f{};
  f.l_type = tipo;
  f.l_whence = SEEK_SET;
  f.l_start = static_cast<off_t>(posizione);
  f.l_len = 1;
  f.l_pid = 0;
  return f;
}

// The identity an earlier build gave a presence file: its inode and its
// birth (or, where the file system keeps none, its last change of state),
// mixed into ten hexadecimal digits. A chmod, a chown or a touch changes
// the second where there is no birth, and machines that see the file
// through a share may disagree on both: only the rows that build wrote are
// still matched against it.
std::string IdentitaVecchiaDi(int fd) {
  struct statx x{};
  if (::statx(fd, "", AT_EMPTY_PATH, STATX_INO | STATX_BTIME | STATX_CTIME, &x) != 0) return {};
  const bool nascita = (x.stx_mask & STATX_BTIME) != 0;
  const statx_timestamp t = nascita ? x.stx_btime : x.stx_ctime;
  uint64_t h = 0xcbf29ce484222325ULL;
  auto mescola = [&](uint64_t v) {
    for (int i = 0; i < 8; ++i, v >>= 8) {
      h ^= v & 0xff;
      h *= 0x100000001b3ULL;
    }
  };
  mescola(x.stx_ino);
  mescola(static_cast<uint64_t>(t.tv_sec));
  mescola(t.tv_nsec);
  mescola(nascita ? 1 : 2);
  return Esadecimale(h & ((uint64_t{1} << 40) - 1)).substr(6);
}

// The identity of a presence file: what the first program that opened it
// wrote in it, and its inode. A chmod, a chown, a touch, or another
// machine's view of the file (a share gives every machine the server's
// inode) leave both as they are; a file removed and made again gets a new
// text, and a copy put in its place a new inode.
constexpr char kMarca[] = "DDT-PRESENZE ";
constexpr size_t kLunghezzaMarca = sizeof kMarca - 1;
constexpr size_t kLunghezzaId = kLunghezzaMarca + 16 + 1;
// The byte no token ever names (tokens stay below 2^62): held by the one
// program that writes the identity, so that two programs making the file
// at the same moment agree on it.
constexpr uint64_t kByteMarca = uint64_t{1} << 62;

std::string IdentitaDi(int fd) {
  char testo[kLunghezzaId] = {};
  if (::pread(fd, testo, sizeof testo, 0) != static_cast<ssize_t>(sizeof testo)) return {};
  if (std::string(testo, kLunghezzaMarca) != kMarca || testo[kLunghezzaId - 1] != '\n') return {};
  const std::string id(testo + kLunghezzaMarca, 16);
  if (!DaEsadecimale(id)) return {};
  struct stat st{};
  if (::fstat(fd, &st) != 0) return {};
  return id + "." + std::to_string(static_cast<unsigned long long>(st.st_ino));
}

// The identity of the presence file open for writing on `fd`, written when
// it has none yet (a file just made).
std::string MarcaFile(int fd) {
  struct flock f{};
  f.l_type = F_WRLCK;
  f.l_whence = SEEK_SET;
  f.l_start = static_cast<off_t>(kByteMarca);
  f.l_len = 1;
  // Held for the time of a read and a write: a program stopped right there
  // is waited for a second at most, its file then read as it is.
  bool tenuto = false;
  for (int prova = 0; prova < 100 && !tenuto; ++prova) {
    tenuto = ::fcntl(fd, F_OFD_SETLK, &f) == 0;
    if (!tenuto) ::usleep(10000);
  }
  std::string id = IdentitaDi(fd);
  if (id.empty() && tenuto) {
    const std::string testo = std::string(kMarca) + Esadecimale(NuovoGettone()) + "\n";
    if (::pwrite(fd, testo.data(), testo.size(), 0) == static_cast<ssize_t>(testo.size()) && ::fdatasync(fd) == 0)
      id = IdentitaDi(fd);
  }
  if (tenuto) {
    f.l_type = F_UNLCK;
    ::fcntl(fd, F_OFD_SETLK, &f);
  }
  return id;
}

bool Cartella(const std::string& percorso) {
  struct stat s{};
  return ::stat(percorso.c_str(), &s) == 0 && S_ISDIR(s.st_mode);
}

// The folder made open to every account, sticky as /tmp: each removes
// only its own files.
bool PreparaCartella(const std::string& percorso) {
  if (::mkdir(percorso.c_str(), 01777) == 0) {
    ::chmod(percorso.c_str(), 01777);
    return true;
  }
  return errno == EEXIST && Cartella(percorso);
}

// A presence file of this folder left by a program long gone (its
// machine not started again since, as on a /tmp kept across starts): a
// week old and free, removed by the next program of its account.
void TogliVecchi(const std::string& cartella) {
  DIR* d = ::opendir(cartella.c_str());
  if (!d) return;
  const uid_t io = ::geteuid();
  const std::time_t limite = std::time(nullptr) - 7 * 24 * 3600;
  int visti = 0;
  while (const dirent* e = ::readdir(d)) {
    if (++visti > 4096) break;
    const std::string nome = e->d_name;
    if (!DaEsadecimale(nome)) continue;
    const std::string file = cartella + "/" + nome;
    struct stat s{};
    if (::lstat(file.c_str(), &s) != 0 || !S_ISREG(s.st_mode) || s.st_uid != io || s.st_mtime > limite) continue;
    if (StatoLuchetto(file, 0) == Stato::Libero) ::unlink(file.c_str());
  }
  ::closedir(d);
}

}  // namespace

uint64_t NuovoGettone() {
  uint64_t g = 0;
  for (int prova = 0; prova < 4 && g == 0; ++prova) {
    if (::getrandom(&g, sizeof g, 0) != static_cast<ssize_t>(sizeof g)) {
      // No kernel source (never on the systems we run on): a clock and
      // the process mixed, still unique enough for a few programs.
      std::seed_seq s{static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()),
                      static_cast<uint64_t>(::getpid()), static_cast<uint64_t>(std::time(nullptr))};
      std::mt19937_64 m(s);
      g = m();
    }
    g &= (uint64_t{1} << 62) - 1;
  }
  return g == 0 ? 1 : g;
}

std::string Esadecimale(uint64_t gettone) {
  static constexpr char kCifre[] = "0123456789abcdef";
  std::string s(16, '0');
  for (int i = 15; i >= 0; --i, gettone >>= 4) s[static_cast<size_t>(i)] = kCifre[gettone & 0xf];
  return s;
}

std::optional<uint64_t> DaEsadecimale(const std::string& testo) {
  if (testo.size() != 16) return std::nullopt;
  uint64_t v = 0;
  for (char c : testo) {
    const char m = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    int cifra = -1;
    if (m >= '0' && m <= '9') cifra = m - '0';
    if (m >= 'a' && m <= 'f') cifra = m - 'a' + 10;
    if (cifra < 0) return std::nullopt;
    v = (v << 4) | static_cast<uint64_t>(cifra);
  }
  if (v == 0 || v >= (uint64_t{1} << 62)) return std::nullopt;
  return v;
}

Luchetto::~Luchetto() { Chiudi(fd_, generazione_); }

std::unique_ptr<Luchetto> Luchetto::Prendi(const std::string& file, uint64_t posizione, const std::string& modello,
                                           int* errore) {
  auto fallito = [&](int e) -> std::unique_ptr<Luchetto> {
    if (errore) *errore = e;
    return nullptr;
  };
  // Who may work on the company file may leave a presence beside it: the
  // file made with its rights (FileCondivisi.h).
  const mode_t diritti = modello.empty() ? 0 : condivisi::Diritti(file, modello).value_or(0);
  if (diritti) condivisi::Prepara(file, modello);
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, diritti ? diritti : 0666);
  if (fd < 0) return fallito(errno);
  // The umask leaves a new file to its own account: given the company
  // file's rights, as the first program made it.
  struct stat s{};
  if (diritti && ::fstat(fd, &s) == 0 && s.st_uid == ::geteuid() && (s.st_mode & 0666) != diritti)
    ::fchmod(fd, diritti);
  struct flock f = Byte(F_WRLCK, posizione);
  if (::fcntl(fd, F_OFD_SETLK, &f) != 0) {
    // A byte held is told EAGAIN or EACCES, as the system likes: EAGAIN.
    const int e = errno == EACCES ? EAGAIN : errno;
    ::close(fd);
    return fallito(e);
  }
  return std::unique_ptr<Luchetto>(new Luchetto(fd, Registra(fd)));
}

std::string Luchetto::Marca() { return MarcaFile(fd_); }

Stato StatoLuchetto(const std::string& file, uint64_t posizione) { return StatoLuchettoDi(file, posizione).stato; }

StatoConIdentita StatoLuchettoDi(const std::string& file, uint64_t posizione) {
  StatoConIdentita r;
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) {
    r.stato = errno == ENOENT ? Stato::Libero : Stato::Ignoto;
    return r;
  }
  r.identita = IdentitaDi(fd);
  r.identitaVecchia = IdentitaVecchiaDi(fd);
  struct flock f = Byte(F_WRLCK, posizione);
  const int esito = ::fcntl(fd, F_OFD_GETLK, &f);
  ::close(fd);
  if (esito != 0) {
    r.stato = Stato::Ignoto;
    return r;
  }
  r.stato = f.l_type == F_UNLCK ? Stato::Libero : Stato::Tenuto;
  return r;
}

std::optional<std::string> IdentitaFile(const std::string& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return std::nullopt;
  std::string id = IdentitaDi(fd);
  ::close(fd);
  if (id.empty()) return std::nullopt;
  return id;
}

std::string Luchetto::Identita() const { return IdentitaDi(fd_); }

std::string CartellaQui() {
  if (const char* v = std::getenv("DDT_PRESENZE_DIR"); v && *v) return v;
  return Cartella("/dev/shm") ? "/dev/shm/ddt-presenze" : "/tmp/ddt-presenze";
}

PresenzaQui::~PresenzaQui() = default;

std::unique_ptr<PresenzaQui> PresenzaQui::Prendi(uint64_t gettone) {
  const std::string cartella = CartellaQui();
  if (!PreparaCartella(cartella)) return nullptr;
  TogliVecchi(cartella);
  // Made and locked under a name no check looks for, then given its own:
  // a file that shows is one already held.
  const std::string nome = cartella + "/" + Esadecimale(gettone);
  const std::string nuovo = nome + ".nuovo";
  const int fd = ::open(nuovo.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return nullptr;
  ::close(fd);
  auto l = Luchetto::Prendi(nuovo, 0, {});
  if (!l || ::rename(nuovo.c_str(), nome.c_str()) != 0) {
    ::unlink(nuovo.c_str());
    return nullptr;
  }
  return std::unique_ptr<PresenzaQui>(new PresenzaQui(std::move(l)));
}

std::optional<Stato> StatoQui(uint64_t gettone) {
  const std::string file = CartellaQui() + "/" + Esadecimale(gettone);
  struct stat s{};
  if (::lstat(file.c_str(), &s) != 0 || !S_ISREG(s.st_mode)) return std::nullopt;
  const Stato stato = StatoLuchetto(file, 0);
  if (stato == Stato::Ignoto) return std::nullopt;
  return stato;
}

std::string Contenitore() {
  // The process namespace the kernel starts with has this number on every
  // Linux machine; any other is a container's (or a sandbox's).
  constexpr const char* kSpazioIniziale = "pid:[4026531836]";
  char testo[64] = {};
  const ssize_t n = ::readlink("/proc/self/ns/pid", testo, sizeof testo - 1);
  // The marks an engine leaves in a container's files (/.dockerenv) stay
  // in a machine made from its image too: not asked.
  if (n <= 0 || std::string(testo, static_cast<size_t>(n)) == kSpazioIniziale) return {};
  // The engines name their containers in the control group's path: a
  // 64-digit id (docker, podman: its first 12 digits, as they show it),
  // "/lxc/<name>", "machine-<name>.scope".
  std::ifstream in("/proc/self/cgroup");
  for (std::string riga; std::getline(in, riga);) {
    size_t cifre = 0;
    for (size_t i = 0; i < riga.size(); ++i) {
      cifre = std::isxdigit(static_cast<unsigned char>(riga[i])) ? cifre + 1 : 0;
      if (cifre == 64) return riga.substr(i + 1 - 64, 12);
    }
    for (const std::string segno : {"/lxc/", "/lxc.payload.", "machine-"}) {
      const size_t da = riga.find(segno);
      if (da == std::string::npos) continue;
      std::string nome = riga.substr(da + segno.size());
      nome = nome.substr(0, nome.find_first_of("/."));
      if (!nome.empty()) return nome.substr(0, 40);
    }
  }
  // podman writes the container's name in its own file.
  std::ifstream podman("/run/.containerenv");
  for (std::string riga; std::getline(podman, riga);)
    if (riga.rfind("name=\"", 0) == 0 && riga.size() > 7) return riga.substr(6, std::min<size_t>(riga.size() - 7, 40));
  return "?";
}

}  // namespace vb::presenza
