// How many descriptors of this process are open on a file: each SQLite
// connection on a database holds one on its file, so the count tells how
// many connections (reading handles included) an action has opened.
#pragma once

#include <dirent.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace prova {

inline int DescrittoriSu(const std::string& file) {
  std::error_code ec;
  const std::filesystem::path cercato = std::filesystem::canonical(file, ec);
  if (ec) return 0;
  int n = 0;
  if (DIR* d = ::opendir("/proc/self/fd")) {
    while (dirent* e = ::readdir(d)) {
      const std::filesystem::path dove = std::filesystem::read_symlink(std::string("/proc/self/fd/") + e->d_name, ec);
      if (!ec && dove == cercato) ++n;
    }
    ::closedir(d);
  }
  return n;
}

}  // namespace prova
