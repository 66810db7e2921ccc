// The tests' company copied from a model made once: the copy is the company
// made afresh, a file of its own, and two programs asking at once find one
// model made once.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/dati/DittaDemo.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/Motore.h"
#include "platform/dati/Schema.h"
#include "platform/dati/ServerDiProva.h"
#include "support/CartellaTemp.h"
#include "support/DittaSuMotore.h"
#include "support/FotoServer.h"
#include "support/ModelloDitta.h"
#include "support/Processi.h"

namespace {

namespace fs = std::filesystem;

// The models go to a folder of the test's own, so that this test makes them
// and no other test's are touched.
class CartellaModelli {
 public:
  CartellaModelli() : prima_(Valore("DDT_TEST_TMP")), spenti_(Valore("DDT_TEST_SENZA_MODELLI")) {
    setenv("DDT_TEST_TMP", dir_.Dir().c_str(), 1);
    unsetenv("DDT_TEST_SENZA_MODELLI");
  }
  ~CartellaModelli() {
    Rimetti("DDT_TEST_TMP", prima_);
    Rimetti("DDT_TEST_SENZA_MODELLI", spenti_);
  }
  CartellaModelli(const CartellaModelli&) = delete;
  CartellaModelli& operator=(const CartellaModelli&) = delete;
  fs::path Modelli() const { return dir_.Dir() / "modelli-ditta"; }

 private:
  static std::string Valore(const char* nome) {
    const char* v = std::getenv(nome);
    return v ? v : "";
  }
  static void Rimetti(const char* nome, const std::string& valore) {
    if (valore.empty()) unsetenv(nome);
    else setenv(nome, valore.c_str(), 1);
  }
  prova::CartellaTemp dir_{"modelli"};
  std::string prima_, spenti_;
};

// What a company file holds, as text: the file's settings, every schema
// object's SQL and every table's rows, sorted.
std::string Foto(const std::string& file) {
  auto c = dati::ApriSQLite(file);
  std::string out;
  for (const char* pragma : {"user_version", "page_size", "journal_mode", "encoding", "auto_vacuum",
                             "application_id"})
    out += std::string(pragma) + "=" + c->Interroga(std::string("PRAGMA ") + pragma).righe.at(0).at(0).ToString() + "\n";
  const dati::Risultato oggetti =
      c->Interroga("SELECT type || ' ' || name || ' ' || coalesce(sql, '') FROM sqlite_master ORDER BY type, name");
  for (const auto& r : oggetti.righe) out += r.at(0).ToString() + "\n";
  const dati::Risultato tabelle =
      c->Interroga("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' ORDER BY name");
  for (const auto& t : tabelle.righe) {
    std::vector<std::string> righe;
    for (const auto& r : c->Interroga("SELECT * FROM \"" + t.at(0).ToString() + "\"").righe) {
      std::string riga;
      for (const auto& v : r) riga += (v.IsNull() ? std::string("<null>") : v.ToString()) + "|";
      righe.push_back(riga);
    }
    std::sort(righe.begin(), righe.end());
    out += "== " + t.at(0).ToString() + " " + std::to_string(righe.size()) + "\n";
    for (const auto& r : righe) out += r + "\n";
  }
  return out;
}

std::string Afresco(const prova::CartellaTemp& dir, bool demo) {
  const std::string file = dir.Percorso(demo ? "afresco-demo.db" : "afresco.db");
  dati::GestDatabase db;
  const std::string k = db.CreaDatabase(file);
  dati::CreaSchema(db.Motore(k), dati::SchemaDitta());
  if (demo) dati::CreaDittaDemo(db, k);
  return file;
}

TEST(ModelloDitta, ACopyHoldsWhatACompanyMadeAfreshHoldsAndIsAFileOfItsOwn) {
  const CartellaModelli modelli;
  prova::CartellaTemp dir("modello");
  for (const bool demo : {false, true}) {
    SCOPED_TRACE(demo ? "con i dati dimostrativi" : "senza dati");
    const std::string copia = dir.Percorso(demo ? "copia-demo.db" : "copia.db");
    ASSERT_TRUE(prova::CopiaModelloDitta(copia, demo));
    const std::string foto = Foto(copia);
    EXPECT_EQ(foto, Foto(Afresco(dir, demo)));
    EXPECT_NE(foto.find("== DdtTest " + std::string(demo ? "4" : "0") + "\n"), std::string::npos);

    // A write to the copy stays there: the next copy starts as the first.
    {
      dati::GestDatabase db;
      const std::string k = db.ApriDatabase(copia);
      db.EseguiSql(k, "INSERT INTO LockGest (Tipo, Anno, NumReg, Utente) VALUES ('D', 2026, 99, 'mario')");
    }
    EXPECT_NE(Foto(copia), foto);
    const std::string seconda = dir.Percorso(demo ? "seconda-demo.db" : "seconda.db");
    ASSERT_TRUE(prova::CopiaModelloDitta(seconda, demo));
    EXPECT_EQ(Foto(seconda), foto);
    // A file already there is never overwritten.
    EXPECT_FALSE(prova::CopiaModelloDitta(copia, demo));
  }
  std::vector<std::string> rimasti;
  for (const auto& f : fs::directory_iterator(modelli.Modelli())) rimasti.push_back(f.path().filename().string());
  std::sort(rimasti.begin(), rimasti.end());
  ASSERT_EQ(rimasti.size(), 3u) << ::testing::PrintToString(rimasti);  // the two models and the lock
  EXPECT_EQ(rimasti[2], "modelli.lock");
}

TEST(ModelloDitta, TwoProgramsAskingAtOnceFindOneModelMadeOnce) {
  const CartellaModelli modelli;
  // Each program writes down the file it was given and its inode: a model
  // made twice would have been renamed over the first.
  auto programma = [&](int n) {
    return prova::Figlio([&modelli, n] {
      const std::string file = prova::FileModelloDitta(true);
      struct stat st {};
      if (file.empty() || ::stat(file.c_str(), &st) != 0) return 1;
      std::ofstream(modelli.Modelli() / ("visto-" + std::to_string(n))) << file << " " << st.st_ino;
      return 0;
    });
  };
  const pid_t a = programma(1), b = programma(2);
  ASSERT_EQ(prova::Attendi(a), 0);
  ASSERT_EQ(prova::Attendi(b), 0);
  auto visto = [&](int n) {
    std::ifstream in(modelli.Modelli() / ("visto-" + std::to_string(n)));
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  EXPECT_EQ(visto(1), visto(2));
  int modelliFatti = 0;
  for (const auto& f : fs::directory_iterator(modelli.Modelli())) {
    const std::string nome = f.path().filename().string();
    EXPECT_EQ(nome.find(".nuovo"), std::string::npos) << nome;
    EXPECT_EQ(nome.find("-wal"), std::string::npos) << nome;
    if (nome.size() > 3 && nome.substr(nome.size() - 3) == ".db") ++modelliFatti;
  }
  EXPECT_EQ(modelliFatti, 1);
}

TEST(ModelloDitta, OnTheServerTheCopyHoldsTheRowsOfACompanyMadeAfresh) {
  SALTA_SENZA_SERVER();
  std::unique_ptr<prova::DatabaseServer> copia;
  ASSERT_TRUE(prova::PreparaDitta(prova::Motore::Server, copia, true));
  ASSERT_FALSE(copia->Modello().empty());
  {
    dati::GestDatabase db;
    prova::CreaDitta(db, copia.get(), "", true);
  }
  prova::DatabaseServer afresco;
  {
    dati::GestDatabase db;
    const std::string k = prova::ApriDitta(db, &afresco, "");
    dati::CreaSchema(db.Motore(k), dati::SchemaDitta());
    dati::CreaDittaDemo(db, k);
  }
  const std::string foto = prova::FotoServer(*copia->Apri());
  EXPECT_EQ(prova::DifferenzaFoto(foto, prova::FotoServer(*afresco.Apri())), "");
  EXPECT_NE(foto.find("== ddttest\n"), std::string::npos);  // the server folds the names
}

}  // namespace
