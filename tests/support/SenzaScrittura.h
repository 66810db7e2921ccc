#pragma once
// A company file that its user cannot write: the work runs in a child
// process as a user the file modes bind. The administrator writes anywhere,
// so then the child becomes nobody (the file and its folder, made by the
// administrator, are not nobody's); any other user sees the file and its
// folder made read-only for the child's time.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "support/Processi.h"

namespace prova {

// f's answer (0: as expected), 100 when the child could not change user.
inline int DaUtenteSenzaScrittura(const std::string& file, const std::function<int()>& f) {
  namespace fs = std::filesystem;
  if (::geteuid() == 0) {
    return Attendi(Figlio([&] {
      if (::setgid(65534) != 0 || ::setuid(65534) != 0) return 100;
      return f();
    }));
  }
  const std::string cartella = fs::path(file).parent_path().string();
  struct stat sf {}, sc {};
  ::stat(file.c_str(), &sf);
  ::stat(cartella.c_str(), &sc);
  ::chmod(file.c_str(), 0444);
  ::chmod(cartella.c_str(), 0555);
  const int r = Attendi(Figlio(f));
  ::chmod(cartella.c_str(), sc.st_mode & 07777);
  ::chmod(file.c_str(), sf.st_mode & 07777);
  return r;
}

// Whether a user bound by the modes can reach the file at all (every folder
// above it open to others), so that the child is refused only the writes.
inline bool RaggiungibileDaAltri(const std::string& file) {
  namespace fs = std::filesystem;
  for (fs::path p = fs::path(file).parent_path(); !p.empty() && p != p.root_path(); p = p.parent_path()) {
    struct stat s {};
    if (::stat(p.c_str(), &s) != 0 || (s.st_mode & S_IXOTH) == 0) return false;
  }
  struct stat s {};
  return ::stat(file.c_str(), &s) == 0 && (s.st_mode & S_IROTH) != 0;
}

}  // namespace prova
