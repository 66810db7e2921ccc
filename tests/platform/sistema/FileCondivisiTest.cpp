// The rights of the files made where other accounts work too: under a umask
// that keeps every file to its maker (077), a file made in a shared folder
// is open to the folder's group as the folder is, one beside the company
// file as the company file is, and one in a folder of one's own keeps the
// umask. The makers of the program's files (a database and the side files
// SQLite makes, an ini, a print) all go by that rule.
#include "platform/sistema/FileCondivisi.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/dati/GestDatabase.h"
#include "platform/dati/Motore.h"
#include "platform/sistema/IniFile.h"
#include "platform/stampa/Pagine.h"
#include "support/CartellaBreve.h"
#include "support/CartellaTemp.h"
#include "support/Processi.h"

namespace {

namespace fs = std::filesystem;

mode_t Modo(const std::string& percorso) {
  struct stat s{};
  if (::lstat(percorso.c_str(), &s) != 0) return 0;
  return s.st_mode & 07777;
}

// The umask, for the length of a test.
class Maschera {
 public:
  explicit Maschera(mode_t m) : prima_(::umask(m)) {}
  ~Maschera() { ::umask(prima_); }

 private:
  mode_t prima_;
};

std::string Ottale(mode_t m) {
  char b[8];
  std::snprintf(b, sizeof b, "%04o", static_cast<unsigned>(m));
  return b;
}

TEST(FileCondivisi, ANewFileTakesTheRightsOfItsPlaceWhateverTheUmask) {
  struct Caso {
    const char* nome;
    mode_t cartella;
    mode_t maschera;
    mode_t modello;  // 0: none
    mode_t atteso;
  };
  const Caso casi[] = {
      {"a folder of its group (setgid)", 02770, 077, 0, 0660},
      {"a folder its group writes, the others read", 0775, 077, 0, 0660},
      {"a folder of its group, sticky", 03770, 077, 0, 0660},
      {"a folder everyone writes", 0777, 077, 0, 0666},
      {"a public temporary folder, as /tmp", 01777, 077, 0, 0600},
      {"a folder of its own", 0700, 077, 0, 0600},
      {"a folder of its own, the others reading", 0755, 022, 0, 0644},
      {"beside the company file, in a folder of its own", 0700, 077, 0640, 0640},
      {"beside a company file of its owner alone", 02770, 077, 0600, 0600},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    prova::CartellaTemp dir("condivisi");
    const std::string cartella = dir.Percorso("ufficio");
    fs::create_directory(cartella);
    ASSERT_EQ(::chmod(cartella.c_str(), c.cartella), 0);
    std::string modello;
    if (c.modello) {
      modello = cartella + "/ditta.db";
      dir.Scrivi("ufficio/ditta.db", "x");
      ASSERT_EQ(::chmod(modello.c_str(), c.modello), 0);
    }
    const std::string file = cartella + "/ditta.db-presenze";
    {
      Maschera m(c.maschera);
      ASSERT_TRUE(vb::condivisi::Prepara(file, modello) || !vb::condivisi::Diritti(file, modello));
      const int fd = vb::condivisi::Apri(file, O_RDWR | O_CREAT, modello);
      ASSERT_GE(fd, 0);
      ::close(fd);
    }
    EXPECT_EQ(Ottale(Modo(file)), Ottale(c.atteso));
    // Nothing else left in the folder (no temporary of the making).
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(cartella)) ++n;
    EXPECT_EQ(n, c.modello ? 2u : 1u);
  }
}

// A file already there is another's to set: never changed.
TEST(FileCondivisi, AFileAlreadyThereKeepsItsRights) {
  prova::CartellaTemp dir("condivisi");
  const std::string cartella = dir.Percorso("ufficio");
  fs::create_directory(cartella);
  ::chmod(cartella.c_str(), 02770);
  dir.Scrivi("ufficio/menu.db", "");
  const std::string file = cartella + "/menu.db";
  ::chmod(file.c_str(), 0600);
  Maschera m(077);
  EXPECT_TRUE(vb::condivisi::Prepara(file));
  const int fd = vb::condivisi::Apri(file, O_RDWR | O_CREAT);
  ASSERT_GE(fd, 0);
  ::close(fd);
  EXPECT_EQ(Ottale(Modo(file)), "0600");
}

// The folders made on the way to a file: in a shared folder each takes its
// rights (setgid too, so that the files below take the folder's group), in
// a folder of one's own the umask's.
TEST(FileCondivisi, FoldersMadeInASharedFolderTakeItsRights) {
  struct Caso {
    const char* nome;
    mode_t cartella;
    mode_t atteso;
  };
  for (const Caso& c : {Caso{"shared by its group", 02770, 02770}, Caso{"everyone's", 0777, 0777},
                        Caso{"of its own", 0700, 0700}}) {
    SCOPED_TRACE(c.nome);
    prova::CartellaTemp dir("condivisi");
    const std::string cartella = dir.Percorso("ufficio");
    fs::create_directory(cartella);
    ASSERT_EQ(::chmod(cartella.c_str(), c.cartella), 0);
    {
      Maschera m(077);
      ASSERT_TRUE(vb::condivisi::CreaCartelle(cartella + "/menu/2026"));
      EXPECT_TRUE(vb::condivisi::CreaCartelle(cartella + "/menu/2026"));
    }
    EXPECT_EQ(Ottale(Modo(cartella + "/menu")), Ottale(c.atteso));
    EXPECT_EQ(Ottale(Modo(cartella + "/menu/2026")), Ottale(c.atteso));
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(cartella)) ++n;
    EXPECT_EQ(n, 1u);
  }
}

// Each maker of the program's files in a shared folder and in one of its
// own: a new database with the side files SQLite makes beside it (read
// while its connection holds them), a new ini, a print put in place.
TEST(FileCondivisi, EveryMakerOfTheProgramsFilesKeepsTheRule) {
  using Visti = std::vector<std::pair<std::string, mode_t>>;
  struct Produttore {
    const char* nome;
    std::function<Visti(const std::string& cartella)> fa;
  };
  const std::vector<Produttore> produttori = {
      {"a new database",
       [](const std::string& cartella) {
         dati::GestDatabase db;
         const std::string k = db.CreaDatabase(cartella + "/menu.db");
         db.Motore(k).Esegui("CREATE TABLE Prova (Codice INTEGER)");
         db.Motore(k).Esegui("INSERT INTO Prova (Codice) VALUES (1)");
         Visti v;
         for (const char* f : {"menu.db", "menu.db-wal", "menu.db-shm"}) v.emplace_back(f, Modo(cartella + "/" + f));
         return v;
       }},
      {"a new ini",
       [](const std::string& cartella) {
         EXPECT_TRUE(vb::ScriviProfilo(cartella + "/T1.ini", "PdfEmail", "A", "1"));
         return Visti{{"T1.ini", Modo(cartella + "/T1.ini")}};
       }},
      {"a print put in place",
       [](const std::string& cartella) {
         const std::string file = cartella + "/DDT_2026_1.pdf";
         const std::string tmp = stampa::NomeProvvisorio(file);
         std::ofstream(tmp) << "%PDF";
         std::string errore;
         EXPECT_TRUE(stampa::Completa(tmp, file, errore)) << errore;
         return Visti{{"DDT_2026_1.pdf", Modo(file)}};
       }},
  };
  for (const Produttore& p : produttori) {
    for (const auto& [cartellaModo, atteso] : {std::pair<mode_t, mode_t>{02770, 0660}, {0700, 0600}}) {
      SCOPED_TRACE(std::string(p.nome) + " in a folder " + Ottale(cartellaModo));
      prova::CartellaTemp dir("condivisi");
      const std::string cartella = dir.Percorso("ufficio");
      fs::create_directory(cartella);
      ASSERT_EQ(::chmod(cartella.c_str(), cartellaModo), 0);
      Visti visti;
      {
        Maschera m(077);
        visti = p.fa(cartella);
      }
      for (const auto& [f, modo] : visti) EXPECT_EQ(Ottale(modo), Ottale(atteso)) << f;
    }
  }
}

// A folder its group shares without setgid, and an account of that group
// whose own group is another: what it makes there (a file, a file beside
// the company's, a folder) takes the folder's group, so that the others
// of the group open it; a file it cannot open is told with its owner, its
// group, its rights and the command that opens it to them.
TEST(FileCondivisi, AFileMadeInAFolderWithoutSetgidTakesItsGroup) {
  if (::geteuid() != 0) GTEST_SKIP() << "servono due account: solo da root";
  constexpr gid_t kUfficio = 4242, kProprio = 4243;
  constexpr uid_t kUtente = 4244;
  // Under /tmp: the other account must reach it, wherever the tests' own
  // folders lie (a private checkout's are closed to it).
  prova::CartellaBreve dir;
  ASSERT_EQ(::chmod(dir.Dir().c_str(), 0755), 0);
  const std::string cartella = dir.Dir() + "/ufficio";
  fs::create_directory(cartella);
  ASSERT_EQ(::chown(cartella.c_str(), 0, kUfficio), 0);
  ASSERT_EQ(::chmod(cartella.c_str(), 0770), 0);
  const std::string ditta = cartella + "/ditta.db", chiuso = cartella + "/menu.db";
  std::ofstream(ditta) << "x";
  ASSERT_EQ(::chown(ditta.c_str(), 0, kUfficio), 0);
  ASSERT_EQ(::chmod(ditta.c_str(), 0660), 0);
  std::ofstream{chiuso};
  ASSERT_EQ(::chmod(chiuso.c_str(), 0600), 0);
  const pid_t figlio = prova::Figlio([&] {
    const gid_t gruppi[] = {kUfficio};
    if (::setgroups(1, gruppi) != 0 || ::setgid(kProprio) != 0 || ::setuid(kUtente) != 0) return 2;
    ::umask(077);
    if (!vb::condivisi::Prepara(cartella + "/Altri.doc")) return 3;
    if (!vb::condivisi::Prepara(ditta + "-presenze", ditta)) return 4;
    if (!vb::condivisi::CreaCartelle(cartella + "/DaOrdi")) return 5;
    const auto d = vb::condivisi::NonApribile(chiuso);
    if (!d || d->proprietario != "root" || d->diritti != "rw-------" ||
        d->comando != "chgrp 4242 '" + chiuso + "' && chmod g+rw '" + chiuso + "'")
      return 6;
    if (vb::condivisi::NonApribile(ditta)) return 7;
    return 0;
  });
  ASSERT_EQ(prova::Attendi(figlio), 0);
  for (const std::string& f : {cartella + "/Altri.doc", ditta + "-presenze", cartella + "/DaOrdi"}) {
    struct stat st{};
    ASSERT_EQ(::stat(f.c_str(), &st), 0) << f;
    EXPECT_EQ(st.st_gid, kUfficio) << f;
    EXPECT_EQ(st.st_uid, kUtente) << f;
  }
  EXPECT_EQ(Ottale(Modo(cartella + "/Altri.doc")), "0660");
  EXPECT_EQ(Ottale(Modo(ditta + "-presenze")), "0660");
}

}  // namespace
