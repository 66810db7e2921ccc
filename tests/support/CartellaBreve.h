#pragma once
// A folder of the test's own with a short path, for the runtime folder
// (XDG_RUNTIME_DIR) where the menu's socket lives: a socket's path must fit
// in the 108 bytes of its address, and the tests' own folders lie as deep
// as the checkout does, which the user chooses.
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace prova {

class CartellaBreve {
 public:
  CartellaBreve() {
    char modello[] = "/tmp/ddtr-XXXXXX";
    if (!::mkdtemp(modello)) throw std::runtime_error("mkdtemp /tmp/ddtr-XXXXXX");
    dir_ = modello;
  }
  ~CartellaBreve() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  CartellaBreve(const CartellaBreve&) = delete;
  CartellaBreve& operator=(const CartellaBreve&) = delete;

  const std::string& Dir() const { return dir_; }

 private:
  std::string dir_;
};

}  // namespace prova
