#pragma once
// The mailbox of the local SMTP server the test command starts
// (scripts/smtp.sh): one .eml file a message, headed by the envelope's
// sender and recipients. Tests run at once against the one server, so each
// sends from an address of its own process and reads only that mail.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace prova {

inline std::string LeggiFile(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

class PostaProva {
 public:
  // `cartella`: DDT_SMTP_DIR. What is there already is not this test's.
  void Apri(const std::string& cartella) {
    cartella_ = cartella;
    Segna();
  }
  // From here on only mail arriving later counts.
  void Segna() {
    prima_.clear();
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(cartella_, ec)) prima_.push_back(e.path().string());
  }
  // The messages from `Mittente()` that arrived since the last Segna.
  std::vector<std::string> Arrivati() const {
    std::vector<std::string> v;
    for (const auto& e : std::filesystem::directory_iterator(cartella_)) {
      if (e.path().extension() != ".eml") continue;
      if (std::find(prima_.begin(), prima_.end(), e.path().string()) != prima_.end()) continue;
      std::string m = LeggiFile(e.path());
      if (m.find("X-Mittente: " + mittente_ + "\r\n") == std::string::npos) continue;
      v.push_back(std::move(m));
    }
    return v;
  }
  const std::string& Mittente() const { return mittente_; }

 private:
  std::string cartella_;
  std::vector<std::string> prima_;
  const std::string mittente_ = "ddt-" + std::to_string(::getpid()) + "@velnor.test";
};

}  // namespace prova
