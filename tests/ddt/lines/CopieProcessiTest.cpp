// The working copies of the lines with several programs at once, each a
// process of its own with its own connection, on a SQLite file and on the
// test server: two DDTs edited and committed in turns share the working
// tables without touching each other's rows; a third program is refused
// before it changes anything; a program killed in the middle of its commit
// leaves the committed lines whole, and its lock keeps the DDT closed until
// the lock row is removed.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/Globali.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/GestRecordset.h"
#include "platform/linguaggio/MsgBox.h"
#include "services/ComLock.h"
#include "services/DittaProva.h"
#include "services/LatoMenu.h"
#include "services/UtilDocFattGest.h"
#include "support/DittaSuMotore.h"
#include "support/ProgrammiSuDitta.h"
#include "support/Letture.h"
#include "support/Processi.h"

namespace {

using prova::Motore;

bool Scrivi(int fd, char x) { return write(fd, &x, 1) == 1; }
bool Leggi(int fd) {
  char x;
  return read(fd, &x, 1) == 1;
}

class CopieProcessi : public prova::ProgrammiSuDitta {
 protected:
  CopieProcessi() : ProgrammiSuDitta("copieproc") {}
  void TearDown() override {
    ComLock::SbloccaDoc();
    ProgrammiSuDitta::TearDown();
  }

  // A program of the suite for `utente`: its own connection, the messages
  // collected in `messaggi`.
  void Programma(const std::string& utente, std::vector<std::string>& messaggi) {
    AvviaProgramma(utente);
    RaccogliMessaggi(messaggi, int(vb::vbOK));
  }
  void Sql(const std::string& sql) { G().goDbAzienda->EseguiSql(G().gsConnAzienda, sql); }
  bool ApriRighe(long doc) {
    std::string chiave = "Standard";
    return UtilDocFattGest::PrepDocApp("D", "Il DDT", 2026, doc, vb::Variant("D"), 0, chiave).ToBool();
  }
  // The line window closing with saving: commit, clear, unlock.
  bool Chiudi(long doc) {
    std::string chiave = "Standard";
    if (!UtilDocFattGest::SalvaDocApp(2026, doc, chiave).ToBool()) return false;
    const Globali& g = G();
    UtilDocFattGest::SvuotaApp({.piAnno = 2026, .plNumRif = static_cast<int32_t>(doc),
                                .pvTabRighe = g.gsTabDettApp, .pvTabLiv = g.gsTabLivApp,
                                .pvTabMatr = g.gsTabMatrApp, .pvTabRintraccia = g.gsTabRintracciaApp});
    ComLock::SbloccaDoc();
    return true;
  }
  // The user's changes: quantities of lines and level rows.
  void Modifica(long doc, int piu) {
    const std::string d = " Where Anno = 2026 And NumRif = " + std::to_string(doc);
    Sql("Update DdtDettApp Set Qta = Qta + " + std::to_string(piu) + d);
    Sql("Update DdtLivApp Set Qta = Qta + " + std::to_string(piu) + d);
  }

  // Reads through a connection of the test's own.
  std::string Testo(const std::string& sql) { return prova::ColonnaT(Controllo(), ChiaveControllo(), sql); }
  void Esegui(const std::string& sql, int opzioni = 0) {
    Controllo().EseguiSql(ChiaveControllo(), sql, opzioni);
  }
  // A DDT's rows in the four committed (or working) tables.
  std::string Documento(bool app, long doc) {
    const std::string a = app ? "App" : "", d = std::to_string(doc);
    return "L[" +
           Testo("Select RigDet & ':' & RigLiv & ':' & Articolo & ':' & Qta As T from DdtDett" + a +
                 " Where Anno = 2026 And NumRif = " + d + " Order By RigDet") +
           "]V[" +
           Testo("Select RigLiv & ':' & Livello1 & ':' & Livello2 & ':' & Qta As T from DdtLiv" + a +
                 " Where Anno = 2026 And NumRif = " + d + " Order By RigLiv, Livello1, Livello2") +
           "]M[" +
           Testo("Select RigLiv & ':' & Matricola As T from DdtMatr" + a + " Where Anno = 2026 And NumRif = " + d +
                 " Order By RigLiv, Matricola") +
           "]R[" +
           Testo("Select RigLiv & ':' & Lotto & ':' & Qta As T from DdtRintraccia" + a +
                 " Where Anno = 2026 And NumReg = " + d + " Order By RigLiv, Lotto") +
           "]";
  }
  std::string Blocchi() { return Testo("Select Utente & ':' & NumReg & ':' & Stato As T from LockGest"); }
  static bool Contiene(const std::vector<std::string>& messaggi, const std::string& parte) {
    for (const auto& m : messaggi)
      if (m.find(parte) != std::string::npos) return true;
    return false;
  }

};

const char* const kVuoto = "L[]V[]M[]R[]";

TEST_P(CopieProcessi, TwoProgramsCommitTwoDdtsInTurnsAndAThirdIsRefused) {
  const std::string prima2 = Documento(false, 2), prima3 = Documento(false, 3);
  ASSERT_NE(prima2.find("V[1"), std::string::npos) << prima2;
  controllo_.reset();
  int aperto[2], salva[2];
  ASSERT_EQ(pipe(aperto), 0);
  ASSERT_EQ(pipe(salva), 0);
  // Luigi's program: DDT 2's lines open and changed, committed when told.
  const pid_t p = prova::Figlio([&] {
    close(aperto[0]);
    close(salva[1]);
    std::vector<std::string> messaggi;
    Programma("luigi", messaggi);
    if (!ApriRighe(2)) return 101;
    Modifica(2, 10);
    if (!Scrivi(aperto[1], 'a')) return 102;
    if (!Leggi(salva[0])) return 103;
    if (!Chiudi(2)) return 104;
    return messaggi.empty() ? 0 : 105;
  });
  close(aperto[1]);
  close(salva[0]);
  ASSERT_TRUE(Leggi(aperto[0]));
  close(aperto[0]);
  const std::string lavoro2 = Documento(true, 2);
  ASSERT_NE(lavoro2, prima2);

  std::vector<std::string> messaggi;
  Programma("mario", messaggi);
  // A third opening of DDT 2 (Mario's): refused, Luigi's rows untouched.
  EXPECT_FALSE(ApriRighe(2));
  EXPECT_TRUE(Contiene(messaggi, "in uso da")) << (messaggi.empty() ? "" : messaggi[0]);
  EXPECT_TRUE(Contiene(messaggi, "luigi"));
  EXPECT_EQ(Documento(true, 2), lavoro2);
  EXPECT_EQ(Blocchi(), "luigi:2:7;");
  ComLock::SbloccaDoc();
  messaggi.clear();

  // Mario's DDT 3, beside Luigi's in the same working tables.
  ASSERT_TRUE(ApriRighe(3));
  EXPECT_EQ(Documento(true, 3), prima3);
  EXPECT_EQ(Documento(true, 2), lavoro2);
  Modifica(3, 100);
  const std::string lavoro3 = Documento(true, 3);
  ASSERT_TRUE(Chiudi(3));
  EXPECT_EQ(Documento(false, 3), lavoro3);
  EXPECT_EQ(Documento(true, 3), kVuoto);
  EXPECT_EQ(Documento(true, 2), lavoro2);
  EXPECT_EQ(Documento(false, 2), prima2);
  EXPECT_EQ(Blocchi(), "luigi:2:7;");

  // Luigi commits in his turn.
  ASSERT_TRUE(Scrivi(salva[1], 's'));
  close(salva[1]);
  ASSERT_EQ(prova::Attendi(p), 0);
  EXPECT_EQ(Documento(false, 2), lavoro2);
  EXPECT_EQ(Documento(true, 2), kVuoto);
  EXPECT_EQ(Documento(false, 3), lavoro3);
  EXPECT_EQ(Blocchi(), "");
  EXPECT_TRUE(messaggi.empty()) << messaggi[0];
}

TEST_P(CopieProcessi, AProgramKilledInsideItsCommitLeavesTheCommittedLinesWhole) {
  const bool server = GetParam() == Motore::Server;
  const std::string prima = Documento(false, 3);
  const std::string numeri = Testo("Select RigDet As T from DdtDett Where Anno = 2026 And NumRif = 3 Order By RigDet");
  ASSERT_EQ(numeri.substr(0, 4), "1;2;");
  // The committed lines take one line with a given DescPers4 only: the copy
  // back of the second line changed so stops with an error, whose message
  // the program is killed in.
  Esegui(server ? "CREATE UNIQUE INDEX ux_guasto ON ddtdett (descpers4)"
                : "CREATE UNIQUE INDEX ux_guasto ON DdtDett (DescPers4)",
         64);
  controllo_.reset();
  int segnale[2];
  ASSERT_EQ(pipe(segnale), 0);
  const pid_t p = prova::Figlio([&] {
    close(segnale[0]);
    std::vector<std::string> messaggi;
    Programma("mario", messaggi);
    const int fd = segnale[1];
    backend_.rispondi = [&messaggi, fd](const std::string& testo, int&) {
      messaggi.push_back(testo);
      if (testo.find("Errore") != std::string::npos) {
        if (!Scrivi(fd, 'k')) _exit(7);
        for (;;) pause();
      }
    };
    if (!ApriRighe(3)) return 101;
    Modifica(3, 5);
    Sql("Update DdtDettApp Set DescPers4 = 'x' Where Anno = 2026 And NumRif = 3");
    std::string chiave = "Standard";
    UtilDocFattGest::SalvaDocApp(2026, 3, chiave);
    return 102;  // never here: killed inside the commit
  });
  close(segnale[1]);
  ASSERT_TRUE(prova::UccisoAlSegnale(p, segnale[0]));
  close(segnale[0]);

  EXPECT_EQ(Documento(false, 3), prima);
  const std::string lavoro = Documento(true, 3);
  EXPECT_NE(lavoro, prima);
  EXPECT_NE(lavoro.find("L[1:"), std::string::npos) << lavoro;
  EXPECT_EQ(Blocchi(), "mario:3:B;");
  Esegui(server ? "DROP INDEX ux_guasto" : "DROP INDEX ux_guasto", 64);

  // The next opening, by the same user too, is refused, told as a DDT left
  // by a program no longer running, with the way to free it: nothing
  // changes.
  std::vector<std::string> messaggi;
  Programma("mario", messaggi);
  EXPECT_FALSE(ApriRighe(3));
  EXPECT_TRUE(Contiene(messaggi, "è rimasto bloccato da mario")) << (messaggi.empty() ? "" : messaggi[0]);
  EXPECT_TRUE(Contiene(messaggi, "--sblocca 2026/3")) << (messaggi.empty() ? "" : messaggi[0]);
  EXPECT_EQ(Documento(true, 3), lavoro);
  EXPECT_EQ(Documento(false, 3), prima);
  ComLock::SbloccaDoc();
  EXPECT_EQ(Blocchi(), "mario:3:B;");

  // The lock row removed (the recovery utility): the lines open again, as
  // they were committed, numbered 1..n.
  Esegui("Delete from LockGest");
  messaggi.clear();
  ASSERT_TRUE(ApriRighe(3));
  EXPECT_EQ(Documento(true, 3), prima);
  EXPECT_EQ(Testo("Select RigDet As T from DdtDettApp Where Anno = 2026 And NumRif = 3 Order By RigDet"), numeri);
  EXPECT_EQ(Blocchi(), "mario:3:7;");
  EXPECT_TRUE(messaggi.empty()) << messaggi[0];
}

// Two users saving the lines of two DDTs over and over at once, on a
// server whose transactions default to a stricter isolation than the
// program's (set on the database, then on the login), and which reads
// whole tables (as it plans the small tables of a new company): each
// session's statements read what the other's write, where that default
// would end one of them. Neither user is ever told of a change nobody
// made, nor of any failure, and every save is stored.
TEST_P(CopieProcessi, TwoProgramsSavingTwoDdtsOverAndOverStoreEverySaveWhateverTheServersDefault) {
  constexpr int kCicli = 100;
  const bool server = GetParam() == Motore::Server;
  struct Caso {
    const char* nome;
    const char* imposta;  // an ALTER of the server's default, "%1" standing for it
  };
  std::vector<Caso> casi = {{"predefinito", ""}};
  if (server)
    casi = {{"database", "ALTER DATABASE %I %1"}, {"utente", "ALTER ROLE CURRENT_USER IN DATABASE %I %1"}};
  auto imposta = [&](const Caso& k, const std::string& cosa) {
    if (*k.imposta == 0) return;
    std::string alter = k.imposta;
    alter.replace(alter.find("%1"), 2, cosa);
    Esegui("DO $$ BEGIN EXECUTE format('" + alter + "', current_database()); END $$", 64);
  };
  const std::string somma = "Select Sum(Qta) As T from DdtDett Where Anno = 2026 And NumRif = ";
  const std::string conta = "Select Count(*) As T from DdtDett Where Anno = 2026 And NumRif = ";
  auto numero = [&](const std::string& sql) {
    std::string t = Testo(sql);
    for (char& c : t)
      if (c == ',') c = '.';
    return std::stod(t);
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.nome);
    const char* const impostazioni[] = {"default_transaction_isolation = serializable", "enable_indexscan = off",
                                        "enable_indexonlyscan = off", "enable_bitmapscan = off"};
    for (const char* i : impostazioni) imposta(k, std::string("SET ") + i);
    const double prima2 = numero(somma + "2"), prima3 = numero(somma + "3");
    const double righe2 = numero(conta + "2"), righe3 = numero(conta + "3");
    ASSERT_GT(righe2, 0);
    ASSERT_GT(righe3, 0);
    controllo_.reset();
    auto utente = [&](const std::string& nome, long doc) {
      return prova::Figlio([&, nome, doc] {
        std::vector<std::string> messaggi;
        Programma(nome, messaggi);
        for (int i = 0; i < kCicli; ++i) {
          if (!ApriRighe(doc)) return 101;
          Modifica(doc, 1);
          if (!Chiudi(doc)) return 102;
          if (!messaggi.empty()) {
            std::fprintf(stderr, "%s, ciclo %d: %s\n", nome.c_str(), i, messaggi[0].c_str());
            return 103;
          }
        }
        return 0;
      });
    };
    const pid_t luigi = utente("luigi", 2);
    const pid_t mario = utente("mario", 3);
    EXPECT_EQ(prova::Attendi(luigi), 0);
    EXPECT_EQ(prova::Attendi(mario), 0);
    EXPECT_DOUBLE_EQ(numero(somma + "2"), prima2 + kCicli * righe2);
    EXPECT_DOUBLE_EQ(numero(somma + "3"), prima3 + kCicli * righe3);
    EXPECT_EQ(Documento(true, 2), kVuoto);
    EXPECT_EQ(Documento(true, 3), kVuoto);
    EXPECT_EQ(Blocchi(), "");
    for (const std::string i : impostazioni) imposta(k, "RESET " + i.substr(0, i.find(' ')));
  }
}

INSTANTIATE_TEST_SUITE_P(Motori, CopieProcessi, ::testing::Values(Motore::SQLite, Motore::Server), prova::NomeMotore);

}  // namespace
