/*
 * Checks how Windows paths are turned into local ones: the root that stands for the drives, the
 * mapping of drive letters, shares and separators, and the search for existing files without
 * regard to case. The fixture points VELNOR_ROOT at an empty folder of its own, and each test adds
 * the files it needs there. Environment changes are held by objects that undo them when they go
 * out of scope, so they nest and unwind in reverse order.
 */
#include "platform/sistema/Percorsi.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>

namespace fs = std::filesystem;

namespace {

// Sets an environment variable for one test and puts the old value back.
class VariabileTemporanea {
 public:
  // A null value removes the variable, while an empty string sets it to empty. The name is kept as
  // a pointer and must outlive the object, as a literal does.
  VariabileTemporanea(const char* nome, const char* valore) : nome_(nome) {
    if (const char* v = std::getenv(nome)) vecchio_ = v;
    if (valore) setenv(nome, valore, 1);
    else unsetenv(nome);
  }
  ~VariabileTemporanea() {
    if (vecchio_) setenv(nome_, vecchio_->c_str(), 1);
    else unsetenv(nome_);
  }

 private:
  const char* nome_;
  // Empty when the variable was not set before, so that it is removed again rather than set to
  // nothing.
  std::optional<std::string> vecchio_;
};

fs::path CartellaTemporanea() {
  const char* base = std::getenv("DDT_TEST_TMP");
  fs::path d = (base && *base) ? fs::path(base) : fs::temp_directory_path();
  d /= "percorsi-" + std::to_string(std::random_device{}());
  fs::create_directories(d);
  return d;
}

class PercorsiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(radice_);
    radiceEnv_.emplace("VELNOR_ROOT", radice_.c_str());
  }
  void TearDown() override {
    // The old root comes back before its replacement is deleted.
    radiceEnv_.reset();
    fs::remove_all(tmp_);
  }
  static void Crea(const fs::path& p) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << "[A]\n";
  }

  fs::path tmp_ = CartellaTemporanea();
  // Built from tmp_, so it must stay declared after it: members are initialised in order of
  // declaration.
  fs::path radice_ = tmp_ / "radice";
  std::optional<VariabileTemporanea> radiceEnv_;
};

TEST_F(PercorsiTest, RadiceDaAmbienteOCasa) {
  EXPECT_EQ(vb::RadiceUnita(), radice_.string());
  VariabileTemporanea casa("HOME", "/home/ufficio");
  {
    // An empty root counts as none and falls back to the home folder, just as a missing one does
    // below.
    VariabileTemporanea vuota("VELNOR_ROOT", "");
    EXPECT_EQ(vb::RadiceUnita(), "/home/ufficio/velnor");
  }
  VariabileTemporanea nessuna("VELNOR_ROOT", nullptr);
  EXPECT_EQ(vb::RadiceUnita(), "/home/ufficio/velnor");
  VariabileTemporanea senzaCasa("HOME", nullptr);
  EXPECT_EQ(vb::RadiceUnita(), "/var/lib/velnor");
}

TEST_F(PercorsiTest, MappaturaPercorsiWindows) {
  // @R = drive root, @T = test folder (for a Linux path that surely is absent).
  struct Caso {
    std::string dato, atteso;
  };
  const Caso casi[] = {
      {R"(C:\VelnorInst.ini)", "@R/c/VelnorInst.ini"},
      {R"(d:\Dati\Ditta1\velnor.ini)", "@R/d/Dati/Ditta1/velnor.ini"},
      {R"(D:/Dati\Ditta1/velnor.ini)", "@R/d/Dati/Ditta1/velnor.ini"},
      {R"(C:\Dati\\Archivio\)", "@R/c/Dati/Archivio"},
      {R"(C:)", "@R/c"},
      {R"(\\server\share\x.ini)", "@R/unc/server/share/x.ini"},
      {"@T/assente/Dati/x.ini", "@T/assente/Dati/x.ini"},
      {R"(@T/assente\Dati\x.ini)", "@T/assente/Dati/x.ini"},
      {R"(archivio_assente\x.ini)", "archivio_assente/x.ini"},
  };
  // Applied to the input and to the expected path alike: with root /t/radice, "@R/c" becomes
  // /t/radice/c. Text without a marker passes unchanged.
  auto espandi = [&](std::string s) {
    for (auto [segno, con] : {std::pair{"@R", radice_.string()}, std::pair{"@T", tmp_.string()}})
      if (s.starts_with(segno)) s = con + s.substr(2);
    return s;
  };
  for (const auto& c : casi)
    EXPECT_EQ(vb::PercorsoLocale(espandi(c.dato)), espandi(c.atteso)) << c.dato;
}

TEST_F(PercorsiTest, MaiuscoleRisolteComeSuWindows) {
  Crea(radice_ / "d/Dati/Velnor.INI");
  // Asked for in other cases, the path must come back in the spelling on disk.
  const std::string vero = (radice_ / "d/Dati/Velnor.INI").string();
  EXPECT_EQ(vb::PercorsoLocale(R"(D:\DATI\velnor.ini)"), vero);
  EXPECT_EQ(vb::PercorsoLocale(R"(d:\dati\VELNOR.ini)"), vero);
  EXPECT_TRUE(vb::EsisteFileLocale(R"(D:\dati\velnor.ini)"));
  // The part found in no spelling is kept as asked, ready to be created.
  EXPECT_EQ(vb::PercorsoLocale(R"(D:\DATI\Nuova\x.ini)"), (radice_ / "d/Dati/Nuova/x.ini").string());
  EXPECT_FALSE(vb::EsisteFileLocale(R"(D:\dati\altro.ini)"));
  EXPECT_FALSE(vb::EsisteFileLocale(R"(D:\dati)"));  // a folder is not a file
}

TEST_F(PercorsiTest, SpellingEsattoPreferito) {
  // Two names that differ only in case, which needs a file system that tells them apart. An exact
  // match wins; for Velnor.ini, which matches neither, the answer is VELNOR.INI, the first in byte
  // order.
  Crea(radice_ / "c/velnor.ini");
  Crea(radice_ / "c/VELNOR.INI");
  EXPECT_EQ(vb::PercorsoLocale(R"(C:\velnor.ini)"), (radice_ / "c/velnor.ini").string());
  EXPECT_EQ(vb::PercorsoLocale(R"(C:\VELNOR.INI)"), (radice_ / "c/VELNOR.INI").string());
  // Two candidates: the choice does not depend on the directory order.
  EXPECT_EQ(vb::PercorsoLocale(R"(C:\Velnor.ini)"), (radice_ / "c/VELNOR.INI").string());
}

}  // namespace
