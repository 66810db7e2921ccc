// Several processes on one company database, as several users work on it:
// duplicate keys, writers held off by another's transaction, and a process
// killed in the middle of a transaction.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <set>

#include "platform/dati/GestDatabase.h"
#include "platform/dati/GestRecordset.h"
#include "platform/dati/MotoreOdbc.h"
#include "platform/dati/MotoreSQLite.h"
#include "platform/dati/Transazioni.h"
#include "platform/linguaggio/Errore.h"
#include "support/DittaSuMotore.h"
#include "support/Processi.h"

using namespace dati;

namespace {

using prova::Motore;

// Each test's database is its own, so the table needs no name of its own.
class Concorrenza : public prova::DittaSuMotore {
 protected:
  Concorrenza() : DittaSuMotore("conc", false, prova::kSenzaTabelle) {}

  void SetUp() override {
    DittaSuMotore::SetUp();
    // A skip raised in the base SetUp returns only from that function, so it is tested again here
    // before the database is touched.
    if (IsSkipped()) return;
    GestDatabase db;
    std::string k = Apri(db);
    db.EseguiSql(k, "CREATE TABLE " + tabella_ + " (Chiave INTEGER NOT NULL PRIMARY KEY, Chi INTEGER)", 64);
  }

  // Runs `f` in a child process; the child's exit code is f's answer.
  static pid_t Figlio(const std::function<int()>& f) { return prova::Figlio(f); }
  static int Attendi(pid_t p) { return prova::Attendi(p); }

  // Counts through a GestDatabase of its own, so it sees what is stored rather than what a test's
  // own handle holds. `dove` is joined straight to the table name and must begin with a space, as
  // " where Chi = 0" does.
  long Conta(const std::string& dove = "") const {
    GestDatabase db;
    std::string k = Apri(db);
    GestRecordset rs;
    std::string r = rs.ApriRecordset(db, k, "", "Select Count(*) as N from " + tabella_ + dove);
    return rs.LeggiCampo(r, "N").ToLong();
  }

  const std::string tabella_ = "Conc";
};

}  // namespace

// Each child adds one letter per key, in key order, so position i of both strings speaks of key i
// and the two can be paired afterwards.
TEST_P(Concorrenza, SameKeyFromTwoProcessesIsStoredOnce) {
  constexpr int kChiavi = 60;
  int fd[2][2];
  std::vector<pid_t> figli;
  for (int chi = 0; chi < 2; ++chi) {
    ASSERT_EQ(pipe(fd[chi]), 0);
    figli.push_back(Figlio([&, chi] {
      close(fd[chi][0]);
      GestDatabase db;
      std::string k = Apri(db);
      std::string esiti;
      for (int i = 0; i < kChiavi; ++i) {
        try {
          db.EseguiSql(k, "Insert into " + tabella_ + " (Chiave, Chi) Values (" + std::to_string(i) + ", " +
                              std::to_string(chi) + ")");
          esiti.push_back('S');
        } catch (const vb::Errore& e) {
          // Either number counts as a duplicate; any other gives X, which no accepted pair
          // contains. A key refused to both would read DD and fail as well.
          esiti.push_back(e.Number() == ErrChiaveDuplicata || e.Number() == ErrOdbc ? 'D' : 'X');
        }
      }
      return write(fd[chi][1], esiti.data(), esiti.size()) == static_cast<ssize_t>(esiti.size()) ? 0 : 1;
    }));
    // Closed before the next fork, so the second child does not inherit it. The read loop below
    // ends only when no process holds a write end of the pipe.
    close(fd[chi][1]);
  }
  std::string esiti[2];
  for (int chi = 0; chi < 2; ++chi) {
    char buf[256];
    ssize_t n;
    while ((n = read(fd[chi][0], buf, sizeof buf)) > 0) esiti[chi].append(buf, static_cast<size_t>(n));
    close(fd[chi][0]);
    EXPECT_EQ(Attendi(figli[static_cast<size_t>(chi)]), 0);
  }
  // The pairing below indexes up to 59, so a child that stopped early must end the test here.
  ASSERT_EQ(esiti[0].size(), static_cast<size_t>(kChiavi));
  ASSERT_EQ(esiti[1].size(), static_cast<size_t>(kChiavi));
  for (int i = 0; i < kChiavi; ++i) {
    // Exactly one of the two stored each key; the other was told it is a duplicate.
    std::string coppia{esiti[0][static_cast<size_t>(i)], esiti[1][static_cast<size_t>(i)]};
    EXPECT_TRUE(coppia == "SD" || coppia == "DS") << "chiave " << i << ": " << coppia;
  }
  EXPECT_EQ(Conta(), kChiavi);
}

TEST_P(Concorrenza, WriterHeldOffByAnotherTransactionGetsLocked) {
  GestDatabase db;
  std::string k = Apri(db);
  db.EseguiSql(k, "Insert into " + tabella_ + " (Chiave, Chi) Values (1, 0)");
  int pronto[2];
  ASSERT_EQ(pipe(pronto), 0);
  IniziaTransWorkspace();
  // Run before the fork, so the row is already held by the open transaction when the child tries
  // to change it.
  db.EseguiSql(k, "Update " + tabella_ + " Set Chi = 5 Where Chiave = 1");
  pid_t p = Figlio([&] {
    close(pronto[0]);
    // Set in the child only, one wait for each kind of engine, so that the refusal comes quickly.
    ImpostaAttesaBloccoMs(300);
    ImpostaAttesaBloccoServerMs(300);
    GestDatabase altro;
    std::string k2 = Apri(altro);
    try {
      altro.EseguiSql(k2, "Update " + tabella_ + " Set Chi = 9 Where Chiave = 1");
    } catch (const vb::Errore& e) {
      // Exit codes: 0 for the lock error, 2 for another error, 1 when the update went through.
      return e.Number() == ErrBloccato ? 0 : 2;
    }
    return 1;
  });
  close(pronto[1]);
  // The child must end before the rollback: released earlier, the row could be updated and the
  // child would answer 1.
  int esito = Attendi(p);
  AnnullaTransWorkspace();
  close(pronto[0]);
  EXPECT_EQ(esito, 0) << "il secondo scrittore doveva ricevere 3260";
  // Chi is back to 0: neither the 5 rolled back here nor the child's 9 remained.
  EXPECT_EQ(Conta(" where Chi = 0"), 1);
}

TEST_P(Concorrenza, KilledProcessLeavesNoPartialRows) {
  int pronto[2];
  ASSERT_EQ(pipe(pronto), 0);
  pid_t p = Figlio([&] {
    close(pronto[0]);
    GestDatabase db;
    std::string k = Apri(db);
    IniziaTransWorkspace();
    for (int i = 0; i < 50; ++i)
      db.EseguiSql(k, "Insert into " + tabella_ + " (Chiave, Chi) Values (" + std::to_string(i) + ", 1)");
    char c = 'x';
    // Sent after the fiftieth insert, so the parent learns that all the rows are written but not
    // committed.
    if (write(pronto[1], &c, 1) != 1) return 3;
    pause();  // killed here, inside the transaction
    return 0;
  });
  // With the parent's copy closed, a child that dies before writing gives end of file instead of a
  // read that never returns.
  close(pronto[1]);
  ASSERT_TRUE(prova::UccisoAlSegnale(p, pronto[0]));
  close(pronto[0]);
  EXPECT_EQ(Conta(), 0);
}

INSTANTIATE_TEST_SUITE_P(Motori, Concorrenza, ::testing::Values(Motore::SQLite, Motore::Server), prova::NomeMotore);
