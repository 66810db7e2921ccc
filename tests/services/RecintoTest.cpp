// Every write the program makes while it holds document locks is checked,
// inside its own transaction, against them: a lock that is no longer its
// own (cleared meanwhile, maybe another program's now) refuses the write
// and every one after it, with nothing of it stored, until the program
// lets the lock go; the check holds the lock's row to the write's end, so
// that a clearing waits for a write that found the lock its own.
#include <gtest/gtest.h>
#include <sched.h>
#include <unistd.h>

#include <filesystem>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/Globali.h"
#include "common/utilprg.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/GestRecordset.h"
#include "platform/dati/Motore.h"
#include "platform/dati/Presenza.h"
#include "platform/dati/Schema.h"
#include "platform/dati/ServerDiProva.h"
#include "platform/dati/Transazioni.h"
#include "services/ComLock.h"
#include "services/LatoMenu.h"
#include "support/Blocco.h"
#include "support/CartellaTemp.h"
#include "support/DittaSuMotore.h"
#include "support/ProxyTaglio.h"

namespace recinto {

using prova::Motore;

class Recinto : public ::testing::TestWithParam<Motore> {
 protected:
  Recinto() : dir_("recinto") {}
  void SetUp() override {
    std::vector<dati::TabellaCat> tabelle;
    for (const auto& t : dati::SchemaDitta())
      if (t.nome == "LockGest" || t.nome == "DdtDettApp") tabelle.push_back(t);
    if (GetParam() == Motore::Server) {
      SALTA_SENZA_SERVER();
      server_ = std::make_unique<prova::DatabaseServer>();
      altro_ = server_->Apri(false);
      proxy_ = std::make_unique<prova::ProxyTaglio>(
          std::stoi(prova::AttributoConnessione(prova::ConnessioneServer(), "PORT")));
    } else {
      altro_ = dati::ApriSQLite(dir_.Percorso("ditta.db"), true);
    }
    dati::CreaSchema(*altro_, tabelle);
    AzzeraGlobali();
    db_ = std::make_shared<dati::GestDatabase>();
    conn_ = GetParam() == Motore::Server
                ? db_->ApriDatabase("", {.connessione = proxy_->Connessione(server_->Connessione())})
                : db_->ApriDatabase(dir_.Percorso("ditta.db"));
    G().gsConnAzienda = conn_;
    G().goDbAzienda = db_;
    servizi::ImpostaLatoMenu({[] { return std::string("mario"); }, {}, {}});
  }
  void TearDown() override {
    AzzeraGlobali();
    db_.reset();
    altro_.reset();
    proxy_.reset();
    server_.reset();
  }

  static int16_t Blocca(int32_t numero) {
    std::string chiave = "Standard", u, g = "D", v;
    int16_t nuovo = -1;
    return prova::Blocca("0", numero, nuovo, 0, chiave, u, g, v);
  }
  // A working row of DDT 2026/`numero` written by the program, as the line
  // window writes one: "" when written, else the refusal.
  std::string Riga(int32_t numero, int32_t rig, bool recordset = false) {
    try {
      if (!recordset) {
        db_->EseguiSql(conn_, "Insert Into DdtDettApp (Anno, NumRif, RigDet, RigLiv, Articolo) Values (2026, " +
                                  std::to_string(numero) + ", " + std::to_string(rig) + ", " + std::to_string(rig) +
                                  ", 'OLIO5L')");
      } else {
        dati::GestRecordset rs;
        const std::string k = rs.ApriRecordset(
            *db_, conn_, "", "Select * from DdtDettApp Where Anno = 2026 And NumRif = " + std::to_string(numero),
            dati::kAggiornabile);
        try {
          rs.NuovoRecord(k);
          rs.ScriviCampo(k, "Anno", vb::Variant(int16_t{2026}));
          rs.ScriviCampo(k, "NumRif", vb::Variant(numero));
          rs.ScriviCampo(k, "RigDet", vb::Variant(rig));
          rs.ScriviCampo(k, "RigLiv", vb::Variant(rig));
          rs.ScriviCampo(k, "Articolo", vb::Variant("OLIO5L"));
          rs.SalvaRecord(k);
        } catch (...) {
          rs.ChiudiRecordset(k);
          throw;
        }
        rs.ChiudiRecordset(k);
      }
      return {};
    } catch (const vb::Errore& e) {
      return std::to_string(e.Number()) + " " + e.Description();
    }
  }
  long Righe(int32_t numero) {
    return altro_->Interroga("SELECT count(*) FROM DdtDettApp WHERE Anno = 2026 AND NumRif = " + std::to_string(numero))
        .righe.at(0)
        .at(0)
        .ToLong();
  }
  // The lock cleared by the administrator and taken by luigi at T02.
  void PresoAltrove(int32_t numero) {
    altro_->Esegui("DELETE FROM LockGest WHERE Tipo = 'D' AND Anno = 2026 AND NumReg = " + std::to_string(numero));
    altro_->Esegui(
        "INSERT INTO LockGest (Tipo, Anno, NumReg, Utente, Stato, Gestione, Varie, Macchina, Processo, "
        "AvvioProcesso, Presenza) VALUES ('D', 2026, " +
        std::to_string(numero) + ", 'luigi', '0', 'D', '', 'T02', 4242, 'b', 'P1|S|0123456789abcdef|')");
  }
  std::string Utente(int32_t numero) {
    const dati::Risultato r =
        altro_->Interroga("SELECT Utente FROM LockGest WHERE Tipo = 'D' AND NumReg = " + std::to_string(numero));
    return r.righe.empty() ? "(nessuno)" : r.righe[0][0].ToString();
  }

  prova::CartellaTemp dir_;
  std::unique_ptr<prova::DatabaseServer> server_;
  std::unique_ptr<prova::ProxyTaglio> proxy_;
  std::unique_ptr<dati::Connessione> altro_;
  std::shared_ptr<dati::GestDatabase> db_;
  std::string conn_;
};

// Each way the program writes (a statement alone, a recordset's row, a
// statement inside a transaction) refused once the lock is another's,
// nothing of it stored, the other's row left alone; every write of the
// program refused until it lets the lock go; then they pass again. A
// document it holds no lock of was never guarded.
TEST_P(Recinto, AWriteOfADocumentWhoseLockWasLostIsRefusedWithNothingStored) {
  ASSERT_EQ(Blocca(7), ComLock::kBloccoPreso);
  EXPECT_EQ(Riga(7, 1), "");
  EXPECT_EQ(Riga(7, 2, true), "");
  EXPECT_EQ(Righe(7), 2);
  PresoAltrove(7);
  struct Caso {
    const char* nome;
    std::function<std::string()> scrivi;
  };
  const Caso casi[] = {
      {"istruzione", [&] { return Riga(7, 3); }},
      {"recordset", [&] { return Riga(7, 4, true); }},
      {"transazione",
       [&] {
         utilprg::TransInizio();
         const std::string r = Riga(7, 5);
         utilprg::TransAnnulla();
         return r;
       }},
      // Any other document's rows too, while that lock is held lost.
      {"altro documento", [&] { return Riga(8, 1); }},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    const std::string r = c.scrivi();
    EXPECT_EQ(r.rfind(std::to_string(dati::ErrBloccoPerso) + " ", 0), 0u) << r;
    EXPECT_NE(r.find("non è più bloccato da questo programma"), std::string::npos) << r;
    EXPECT_NE(r.find("luigi sul computer T02"), std::string::npos) << r;
    EXPECT_EQ(dati::LivelloTransWorkspace(), 0);
  }
  EXPECT_EQ(Righe(7), 2);
  EXPECT_EQ(Righe(8), 0);
  std::string testo;
  EXPECT_TRUE(ComLock::BloccoPerso("D", 2026, 7, "il DDT", testo));
  // Let go, as its window does once it has told the user: the other's row stays.
  ComLock::SbloccaDoc();
  ComLock::DimenticaPerso("D", 2026, 7);
  EXPECT_EQ(Utente(7), "luigi");
  EXPECT_EQ(Riga(8, 1), "");
  EXPECT_EQ(Righe(8), 1);
}

// The state of a held lock written where its row stands, however long ago
// it was read and whatever the presence stamped on it since; a lock taken
// over (this program's own row, left behind by a release the database
// refused) likewise, even when the stamp lands between its read and its
// write: no "changed by another user" of the program's own row.
TEST_P(Recinto, AHeldLockIsRewrittenWhateverThePresenceStampedMeanwhile) {
  ASSERT_EQ(Blocca(7), ComLock::kBloccoPreso);
  altro_->Esegui("UPDATE LockGest SET Rinnovo = 12345 WHERE NumReg = 7");
  std::string chiave = "Standard", u, g, v;
  int16_t nuovo = 0;
  EXPECT_EQ(prova::Blocca("9", 7, nuovo, 0, chiave, u, g, v), ComLock::kBloccoPreso);
  EXPECT_EQ(altro_->Interroga("SELECT Stato FROM LockGest WHERE NumReg = 7").righe.at(0).at(0).ToString(), "9");
  if (GetParam() != Motore::Server) return;
  // The program loses track of its row (its release left unanswered), and
  // takes it over at its next lock of the document: the stamp lands right
  // after the row was read.
  G().gvLockNonRilasciati.push_back({.tipo = "D", .anno = 2026, .numReg = 7, .utente = "mario"});
  G().gmLockTenuti.clear();
  G().gsKeyRecLock.clear();
  G().goRecLock.reset();
  proxy_->ArmaDopoMessaggioCon("lockgest", [&] {
    auto timbro = server_->Apri(false);
    timbro->Esegui("UPDATE LockGest SET Rinnovo = Rinnovo + 1 WHERE NumReg = 7");
  });
  nuovo = -1;
  chiave = "Standard";
  EXPECT_EQ(prova::Blocca("0", 7, nuovo, 0, chiave, u, g, v), ComLock::kBloccoPreso);
  EXPECT_TRUE(proxy_->Tagliato());
  EXPECT_TRUE(G().gvLockNonRilasciati.empty());
}

// On the server the check holds the lock's row: a clearing that comes
// while a write that found it its own is under way waits for that write's
// end; once it is through, the program's next write is refused.
TEST_P(Recinto, AClearingWaitsForTheWriteThatFoundTheLockItsOwn) {
  if (GetParam() != Motore::Server) GTEST_SKIP() << "un file ha uno scrittore alla volta";
  ASSERT_EQ(Blocca(7), ComLock::kBloccoPreso);
  utilprg::TransInizio();
  EXPECT_EQ(Riga(7, 1), "");
  altro_->Esegui("SET lock_timeout = '300ms'");
  try {
    altro_->Esegui("DELETE FROM LockGest WHERE Tipo = 'D' AND Anno = 2026 AND NumReg = 7");
    ADD_FAILURE() << "il blocco tolto mentre una scrittura lo teneva";
  } catch (const vb::Errore&) {
    // Held by the write under way: the clearing waited, and gave up.
  }
  utilprg::TransConferma();
  EXPECT_EQ(Righe(7), 1);
  PresoAltrove(7);
  const std::string r = Riga(7, 2);
  EXPECT_NE(r.find("luigi sul computer T02"), std::string::npos) << r;
  EXPECT_EQ(Righe(7), 1);
}

// A lock taken inside a transaction that is undone (a copy that failed
// after locking its new number) is never believed held: another user may
// store and lock that number meanwhile, and the program's next writes, on
// any document, go through as before, its other locks untouched. A commit
// whose answer is lost leaves the row as the program's own, to be taken
// over by its next lock, never refused as in use.
TEST_P(Recinto, ALockOfAnUndoneTransactionIsNeverBelievedHeld) {
  ASSERT_EQ(Blocca(7), ComLock::kBloccoPreso);
  utilprg::TransInizio();
  std::string chiave = "", u, g = "D", v;
  int16_t nuovo = -1;
  ASSERT_EQ(prova::Blocca("U", 9, nuovo, 0, chiave, u, g, v), ComLock::kBloccoPreso);
  utilprg::TransAnnulla();
  EXPECT_EQ(Utente(9), "(nessuno)");
  PresoAltrove(9);
  EXPECT_EQ(Riga(7, 1), "");
  EXPECT_EQ(Riga(9, 1), "");
  std::string testo;
  EXPECT_FALSE(ComLock::BloccoPerso("D", 2026, 9, "il DDT", testo)) << testo;
  EXPECT_TRUE(G().gvLockNonRilasciati.empty());
  // Its key released: the other's row stays, the program's lock of 7 too.
  ComLock::SbloccaDoc(&chiave);
  EXPECT_EQ(Utente(9), "luigi");
  EXPECT_EQ(Utente(7), "mario");
  EXPECT_EQ(Riga(7, 2), "");
}

// Whether a lock row is the program's own never changes with the moment:
// not when the machine is renamed while the program runs, nor when it
// holds no presence (on a file, the file beside the company's that cannot
// be made): its writes go through, its release deletes its row.
TEST_P(Recinto, AMachineRenamedWhileTheProgramRunsLeavesItsLocksItsOwn) {
  if (::geteuid() != 0 || ::unshare(CLONE_NEWUTS) != 0) GTEST_SKIP() << "rinominare la macchina richiede root";
  char prima[256] = {};
  ASSERT_EQ(::gethostname(prima, sizeof prima - 1), 0);
  if (GetParam() == Motore::SQLite) {
    // No presence to be had: a folder where its file would go.
    dati::presenza::Azzera();
    std::filesystem::create_directory(dir_.Percorso("ditta.db") + "-presenze");
    // Told once at the first lock: not what this test looks at.
    G().gbSenzaPresenzaDetto = true;
  }
  ASSERT_EQ(Blocca(7), ComLock::kBloccoPreso);
  if (GetParam() == Motore::SQLite) {
    EXPECT_EQ(altro_->Interroga("SELECT count(*) FROM LockGest WHERE Presenza IS NULL").righe.at(0).at(0).ToLong(), 1);
  }
  ASSERT_EQ(::sethostname("rinominata", 10), 0);
  EXPECT_EQ(Riga(7, 1), "");
  EXPECT_EQ(Righe(7), 1);
  ComLock::SbloccaDoc();
  EXPECT_EQ(Utente(7), "(nessuno)");
  ASSERT_EQ(::sethostname(prima, std::strlen(prima)), 0);
}

INSTANTIATE_TEST_SUITE_P(Motori, Recinto, ::testing::Values(Motore::SQLite, Motore::Server), prova::NomeMotore);

}  // namespace recinto
