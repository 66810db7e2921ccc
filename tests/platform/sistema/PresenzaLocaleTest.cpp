// A program's presence as the operating system keeps it: held while the
// program lives, whatever else it opens and closes, free the moment it is
// killed, never kept by a child forked from it, and seen alike by another
// process and by the program itself.
#include "platform/sistema/PresenzaLocale.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <set>
#include <string>

#include "support/CartellaTemp.h"
#include "support/Processi.h"

namespace {

namespace pz = vb::presenza;

TEST(PresenzaLocale, TokensAreSixtyTwoBitsAndReadBackFromTheirText) {
  std::set<uint64_t> visti;
  for (int i = 0; i < 200; ++i) {
    const uint64_t g = pz::NuovoGettone();
    EXPECT_NE(g, 0u);
    EXPECT_LT(g, uint64_t{1} << 62);
    EXPECT_EQ(pz::DaEsadecimale(pz::Esadecimale(g)), g);
    visti.insert(g);
  }
  EXPECT_EQ(visti.size(), 200u);
  for (const char* cattivo : {"", "123", "0000000000000000", "zz00000000000001", "4000000000000000", "00000000000000012"})
    EXPECT_FALSE(pz::DaEsadecimale(cattivo)) << cattivo;
}

// Another descriptor of the same file, in the same program, neither drops
// the byte nor is refused by it when asking; another program's byte is
// another byte; the lock goes with the object, and with a kill.
TEST(PresenzaLocale, AByteIsHeldWhileItsOwnerLivesAndFreeAfter) {
  prova::CartellaTemp dir("presenza");
  const std::string file = dir.Percorso("ditta.db-presenze");
  EXPECT_EQ(pz::StatoLuchetto(file, 42), pz::Stato::Libero);  // no file: nothing held
  {
    auto mio = pz::Luchetto::Prendi(file, 42, {});
    ASSERT_TRUE(mio);
    EXPECT_EQ(pz::StatoLuchetto(file, 42), pz::Stato::Tenuto);
    EXPECT_EQ(pz::StatoLuchetto(file, 43), pz::Stato::Libero);
    // Opened and closed again by this program: still held.
    const int altro = ::open(file.c_str(), O_RDWR);
    ::close(altro);
    EXPECT_EQ(pz::StatoLuchetto(file, 42), pz::Stato::Tenuto);
    int errore = 0;
    EXPECT_FALSE(pz::Luchetto::Prendi(file, 42, {}, &errore));
    EXPECT_EQ(errore, EAGAIN);
  }
  EXPECT_EQ(pz::StatoLuchetto(file, 42), pz::Stato::Libero);

  int p[2];
  ASSERT_EQ(pipe(p), 0);
  const pid_t figlio = prova::Figlio([&] {
    close(p[0]);
    auto suo = pz::Luchetto::Prendi(file, 7, {});
    if (!suo) return 2;
    prova::Manda(p[1]);
    for (;;) pause();
  });
  close(p[1]);
  ASSERT_TRUE(prova::Ricevi(p[0], 30));
  close(p[0]);
  EXPECT_EQ(pz::StatoLuchetto(file, 7), pz::Stato::Tenuto);
  // Stopped, it still holds it.
  kill(figlio, SIGSTOP);
  EXPECT_EQ(pz::StatoLuchetto(file, 7), pz::Stato::Tenuto);
  kill(figlio, SIGKILL);
  prova::Attendi(figlio);
  EXPECT_EQ(pz::StatoLuchetto(file, 7), pz::Stato::Libero);
}

// A child forked as a program of its own does not keep its parent's
// presence: the parent gone, its byte is free though the child lives.
TEST(PresenzaLocale, AForkedChildDoesNotKeepItsParentsPresence) {
  prova::CartellaTemp dir("presenza");
  const std::string file = dir.Percorso("ditta.db-presenze");
  int p[2], q[2];
  ASSERT_EQ(pipe(p), 0);
  ASSERT_EQ(pipe(q), 0);
  // The parent: a program that takes its presence, then forks a child that
  // lives on, then is killed.
  const pid_t genitore = prova::Figlio([&] {
    close(p[0]);
    auto mio = pz::Luchetto::Prendi(file, 11, {});
    if (!mio) return 2;
    // The child tells it runs only from its own code, after what a fork
    // does in it: until then it may still share its parent's descriptor.
    const pid_t nipote = prova::Figlio([&]() -> int {
      prova::Manda(p[1]);
      for (;;) pause();
    });
    if (write(q[1], &nipote, sizeof nipote) != sizeof nipote) return 3;
    for (;;) pause();
  });
  close(p[1]);
  close(q[1]);
  ASSERT_TRUE(prova::Ricevi(p[0], 30));
  pid_t nipote = 0;
  ASSERT_EQ(read(q[0], &nipote, sizeof nipote), static_cast<ssize_t>(sizeof nipote));
  close(p[0]);
  close(q[0]);
  EXPECT_EQ(pz::StatoLuchetto(file, 11), pz::Stato::Tenuto);
  kill(genitore, SIGKILL);
  prova::Attendi(genitore);
  EXPECT_EQ(pz::StatoLuchetto(file, 11), pz::Stato::Libero);
  kill(nipote, SIGKILL);
}

// This machine's presence file: shown only once held, held while its
// program lives, free after; a token with no file here is nothing known.
TEST(PresenzaLocale, ThisMachinesFileTellsAProgramOfThisMachineGone) {
  prova::CartellaTemp dir("presenze-qui");
  setenv("DDT_PRESENZE_DIR", dir.Percorso("cartella").c_str(), 1);
  const uint64_t g = pz::NuovoGettone();
  EXPECT_FALSE(pz::StatoQui(g));
  {
    auto qui = pz::PresenzaQui::Prendi(g);
    ASSERT_TRUE(qui);
    EXPECT_EQ(pz::StatoQui(g), pz::Stato::Tenuto);
  }
  EXPECT_EQ(pz::StatoQui(g), pz::Stato::Libero);
  // The folder is open to every account, each removing only its own.
  struct stat s{};
  ASSERT_EQ(::stat(dir.Percorso("cartella").c_str(), &s), 0);
  EXPECT_EQ(s.st_mode & 07777, 01777u);
  unsetenv("DDT_PRESENZE_DIR");
}

}  // namespace

namespace {

// A presence file's identity is what the first program that opened it
// wrote in it, with its inode: two programs opening a new file at the same
// moment agree on it; a chmod, a chown, a touch of the file (a permission
// job, a backup) leave it; the file removed and made again, or a copy put
// in its place, get another.
TEST(PresenzaLocale, APresenceFilesIdentityIsKeptByItsModeOwnerAndTimesAndLostByACopy) {
  prova::CartellaTemp dir("identita");
  const std::string file = dir.Percorso("ditta.db-presenze");
  EXPECT_FALSE(pz::IdentitaFile(file));
  auto uno = pz::Luchetto::Prendi(file, 11, {});
  auto due = pz::Luchetto::Prendi(file, 12, {});
  ASSERT_TRUE(uno && due);
  const std::string id = uno->Marca();
  ASSERT_FALSE(id.empty());
  EXPECT_EQ(due->Marca(), id);
  EXPECT_EQ(pz::IdentitaFile(file), id);
  ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
  ASSERT_EQ(::chown(file.c_str(), ::geteuid(), 0), 0);
  struct timespec t[2] = {{1000000, 0}, {1000000, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), t, 0), 0);
  EXPECT_EQ(pz::IdentitaFile(file), id);
  EXPECT_EQ(uno->Identita(), id);
  const pz::StatoConIdentita s = pz::StatoLuchettoDi(file, 11);
  EXPECT_EQ(s.stato, pz::Stato::Tenuto);
  EXPECT_EQ(s.identita, id);
  // A copy put in its place: the same text, another file.
  ASSERT_EQ(std::system(("cp -p '" + file + "' '" + file + ".copia' && mv '" + file + ".copia' '" + file + "'").c_str()),
            0);
  const auto copia = pz::IdentitaFile(file);
  ASSERT_TRUE(copia);
  EXPECT_NE(*copia, id);
  EXPECT_EQ(pz::StatoLuchetto(file, 11), pz::Stato::Libero);
  // Removed, and made again by the next program.
  ASSERT_EQ(::unlink(file.c_str()), 0);
  auto tre = pz::Luchetto::Prendi(file, 13, {});
  ASSERT_TRUE(tre);
  const std::string nuova = tre->Marca();
  EXPECT_FALSE(nuova.empty());
  EXPECT_NE(nuova, id);
  EXPECT_NE(nuova, *copia);
}

}  // namespace
