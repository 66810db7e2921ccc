// The rights of the files made where other accounts work too
// (FileCondivisi.h).
#include "platform/sistema/FileCondivisi.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace vb::condivisi {

namespace {

namespace fs = std::filesystem;

std::string CartellaDi(const std::string& file) {
  const fs::path p = fs::path(file).parent_path();
  return p.empty() ? std::string(".") : p.string();
}

// A temporary name beside `file`, for mkstemp and mkdtemp: hidden, and
// never one a reader of the folder looks for.
std::string Provvisorio(const std::string& file) {
  return CartellaDi(file) + "/." + fs::path(file).filename().string() + ".XXXXXX";
}

// What a folder gives the files made in it; nothing when it is its
// owner's alone, or a public temporary folder.
std::optional<mode_t> DaCartella(const struct stat& c) {
  if (!S_ISDIR(c.st_mode) || !(c.st_mode & S_IWGRP)) return std::nullopt;
  if ((c.st_mode & S_ISVTX) && (c.st_mode & S_IWOTH)) return std::nullopt;
  mode_t m = 0600 | (c.st_mode & 0060);
  if (c.st_mode & S_IWOTH) m |= c.st_mode & 0006;
  return m;
}

// Whether this account belongs to the group `g` (its own, or one of its others).
bool Membro(gid_t g) {
  if (::getegid() == g) return true;
  const int n = ::getgroups(0, nullptr);
  if (n <= 0) return false;
  std::vector<gid_t> gruppi(static_cast<size_t>(n));
  const int letti = ::getgroups(n, gruppi.data());
  for (int i = 0; i < letti; ++i)
    if (gruppi[static_cast<size_t>(i)] == g) return true;
  return false;
}

}  // namespace

std::optional<gid_t> Gruppo(const std::string& file, const std::string& modello) {
  struct stat s{};
  std::optional<gid_t> g;
  if (!modello.empty() && ::stat(modello.c_str(), &s) == 0 && S_ISREG(s.st_mode)) {
    if (s.st_mode & 0060) g = s.st_gid;
  } else if (::stat(CartellaDi(file).c_str(), &s) == 0 && DaCartella(s)) {
    g = s.st_gid;
  }
  // A group the account is not in cannot be given (and the folder's
  // setgid, where set, gives it anyway).
  if (g && !Membro(*g)) g.reset();
  return g;
}

std::optional<DirittiFile> NonApribile(const std::string& file) {
  struct stat f{};
  if (::stat(file.c_str(), &f) != 0) return std::nullopt;
  if (::access(file.c_str(), R_OK | W_OK) == 0) return std::nullopt;
  auto nomeUtente = [](uid_t u) {
    const struct passwd* p = ::getpwuid(u);
    return p ? std::string(p->pw_name) : std::to_string(u);
  };
  auto nomeGruppo = [](gid_t g) {
    const struct group* gr = ::getgrgid(g);
    return gr ? std::string(gr->gr_name) : std::to_string(g);
  };
  DirittiFile d;
  d.proprietario = nomeUtente(f.st_uid);
  d.gruppo = nomeGruppo(f.st_gid);
  const char* lettere = "rwxrwxrwx";
  for (int i = 0; i < 9; ++i) d.diritti += (f.st_mode & (0400 >> i)) ? lettere[i] : '-';
  // The group of its folder, which the accounts that work there share.
  struct stat c{};
  const gid_t gruppo = ::stat(CartellaDi(file).c_str(), &c) == 0 ? c.st_gid : f.st_gid;
  const std::string nome = "'" + file + "'";
  d.comando = (gruppo != f.st_gid ? "chgrp " + nomeGruppo(gruppo) + " " + nome + " && " : std::string()) +
              "chmod g+rw " + nome;
  return d;
}

std::optional<mode_t> Diritti(const std::string& file, const std::string& modello) {
  struct stat s{};
  if (!modello.empty() && ::stat(modello.c_str(), &s) == 0 && S_ISREG(s.st_mode)) return s.st_mode & 0666;
  if (::stat(CartellaDi(file).c_str(), &s) != 0) return std::nullopt;
  return DaCartella(s);
}

bool Prepara(const std::string& file, const std::string& modello) {
  struct stat s{};
  if (::lstat(file.c_str(), &s) == 0) return true;
  if (errno != ENOENT) return false;
  const auto diritti = Diritti(file, modello);
  if (!diritti) return false;
  // Made under a name of its own, given its rights, and only then linked
  // under the one the others open: made under that name and changed after,
  // it would refuse for a moment whoever the umask keeps out.
  std::string temp = Provvisorio(file);
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return false;
  // The folder's group first (a folder without setgid gives the maker's
  // own), then the rights: a change of group may clear some of them.
  if (const auto g = Gruppo(file, modello)) (void)::fchown(fd, static_cast<uid_t>(-1), *g);
  const bool dato = ::fchmod(fd, *diritti) == 0;
  ::close(fd);
  bool fatto = false;
  if (dato) {
    if (::link(temp.c_str(), file.c_str()) == 0 || errno == EEXIST) {
      fatto = true;
    } else {
      // A file system without hard links (a FAT medium, some shares): made
      // under its name, its rights given at once.
      const int f = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, *diritti);
      if (f >= 0) {
        if (const auto g = Gruppo(file, modello)) (void)::fchown(f, static_cast<uid_t>(-1), *g);
        ::fchmod(f, *diritti);
        ::close(f);
      }
      fatto = f >= 0 || errno == EEXIST;
    }
  }
  ::unlink(temp.c_str());
  return fatto;
}

int Apri(const std::string& file, int flag, const std::string& modello) {
  Prepara(file, modello);
  return ::open(file.c_str(), flag | O_CLOEXEC, 0666);
}

void Adatta(const std::string& fatto, const std::string& destinazione, const std::string& modello) {
  const auto diritti = Diritti(destinazione, modello);
  struct stat s{};
  if (!diritti || ::lstat(fatto.c_str(), &s) != 0 || !S_ISREG(s.st_mode) || s.st_uid != ::geteuid()) return;
  if (const auto g = Gruppo(destinazione, modello); g && *g != s.st_gid)
    (void)::lchown(fatto.c_str(), static_cast<uid_t>(-1), *g);
  ::chmod(fatto.c_str(), *diritti);
}

void Adatta(int fd, const std::string& destinazione, const std::string& modello) {
  const auto diritti = Diritti(destinazione, modello);
  struct stat s{};
  if (!diritti || ::fstat(fd, &s) != 0 || s.st_uid != ::geteuid()) return;
  if (const auto g = Gruppo(destinazione, modello); g && *g != s.st_gid)
    (void)::fchown(fd, static_cast<uid_t>(-1), *g);
  ::fchmod(fd, *diritti);
}

bool CreaCartelle(const std::string& cartella) {
  std::error_code ec;
  if (cartella.empty() || fs::is_directory(cartella, ec)) return true;
  const fs::path p = fs::path(cartella).lexically_normal();
  if (p.filename().empty()) return CreaCartelle(p.parent_path().string());
  const fs::path su = p.parent_path();
  if (!su.empty() && !CreaCartelle(su.string())) return false;
  struct stat s{};
  if (::stat(su.empty() ? "." : su.c_str(), &s) != 0) return false;
  if (!DaCartella(s)) return ::mkdir(p.c_str(), 0777) == 0 || (errno == EEXIST && fs::is_directory(p, ec));
  // As a file: given its rights under a name of its own, then put in place
  // (never over a folder another made meanwhile).
  const mode_t diritti = (s.st_mode & 07777) | 0700;
  std::string temp = Provvisorio(p.string());
  if (!::mkdtemp(temp.data())) return false;
  bool fatto = false;
  // The folder's group, as setgid would give it, then its rights.
  if (s.st_gid != ::getegid() && Membro(s.st_gid)) (void)::chown(temp.c_str(), static_cast<uid_t>(-1), s.st_gid);
  if (::chmod(temp.c_str(), diritti) == 0) {
    if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, p.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EEXIST) {
      // A file system that cannot rename so: made in place, its rights
      // given at once.
      fatto = ::mkdir(p.c_str(), 0700) == 0 && ::chmod(p.c_str(), diritti) == 0;
    }
  }
  ::rmdir(temp.c_str());
  return fatto || fs::is_directory(p, ec);
}

}  // namespace vb::condivisi
