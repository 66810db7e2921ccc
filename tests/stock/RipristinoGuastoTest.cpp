// A restore of the demo's printed DDT 2 meeting an error of the data layer
// between two rows of its movement, on a SQLite file and on the PostgreSQL
// test server: no row is lost from sight, the movement stays with the rows
// not reversed and the DDT stays printed, and a second restore completes.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <string>

#include "common/Globali.h"
#include "platform/dati/DittaDemo.h"
#include "platform/dati/GestRecordset.h"
#include "platform/dati/MotoreSQLite.h"
#include "platform/dati/Schema.h"
#include "platform/dati/ServerDiProva.h"
#include "platform/linguaggio/Errore.h"
#include "platform/ui/Headless.h"
#include "services/DittaProva.h"
#include "stock/DittaMagazzino.h"
#include "stock/RipriDdt.h"
#include "support/SenzaScrittura.h"

namespace {

namespace demo = dati::demo;
using prova::Motore;

class RipristinoGuasto : public prova::DittaProva, public ::testing::WithParamInterface<Motore> {
 protected:
  RipristinoGuasto() {
    motore_ = GetParam();
    demo_ = true;
  }
  void SetUp() override {
    DittaProva::SetUp();
    if (IsSkipped()) return;
    Param("Mag.GesTaglie", "S");
  }
  void TearDown() override {
    RipriDdt::ImpostaTraRighe({});
    DittaProva::TearDown();
  }

  double Stampato() {
    return Num("Select Count(*) as V from DdtTest Where Anno = 2026 And NumRif = " +
               std::to_string(demo::kDdtStampato) + " And Stato = 'S'");
  }
  double Righe(const char* tabella, const char* colonna = "Count(*)") {
    return Num(std::string("Select ") + colonna + " as V from " + tabella +
               " Where Anno = 2026 And NumReg = " + std::to_string(demo::kMovDdtStampato));
  }
  double Scaricato() { return Num("Select Sum(QtaScarico) as V from ArticoliProg"); }
  void Ripristina() {
    RipriDdt::ParRipristinoDdt p;
    p.piAnno = 2026;
    p.plNumRifDa = p.plNumRifA = demo::kDdtStampato;
    RipriDdt::RipristinoDdt(p);
  }
  // The error of the data layer met on the given passages between rows
  // (counted from 1 over the whole restore): a lost connection.
  void Guasto(int da, int a) {
    passaggi_ = 0;
    RipriDdt::ImpostaTraRighe([this, da, a] {
      ++passaggi_;
      if (passaggi_ >= da && passaggi_ <= a) vb::Solleva(dati::ErrOdbc, "Connessione al database interrotta");
    });
  }
  long Avvisi() const {
    long n = 0;
    for (const auto& m : messaggi_)
      if (m.find("Connessione al database interrotta") != std::string::npos) ++n;
    return n;
  }

  int passaggi_ = 0;
};

// The third level row cannot be reached: it is shown, left with its
// movement (its pieces stay unloaded), the walk goes on with the rest; the
// detail rows and the header stay for a later restore, the DDT printed.
TEST_P(RipristinoGuasto, AnErrorBetweenTwoRowsLeavesThatRowAndKeepsTheDdtPrinted) {
  const double prima = Scaricato();
  const double livelli = Righe("MovMagLiv");
  const double dettagli = Righe("MovMagDett");
  ASSERT_GE(livelli, 4);
  const long nonStornate = RipriDdt::RigheNonStornate();
  Guasto(3, 3);
  Ripristina();
  EXPECT_EQ(Avvisi(), 1);
  EXPECT_GT(RipriDdt::NumErrori(), 0);
  EXPECT_EQ(RipriDdt::RigheNonStornate(), nonStornate + 1);
  EXPECT_DOUBLE_EQ(Stampato(), 1);
  EXPECT_DOUBLE_EQ(Righe("MovMagTes"), 1);
  EXPECT_DOUBLE_EQ(Righe("MovMagLiv"), 1);
  EXPECT_DOUBLE_EQ(Righe("MovMagDett"), dettagli);
  // Every other level row taken off, the one left still counted.
  const double lasciata = Righe("MovMagLiv", "Sum(QtaAggMag)");
  EXPECT_GT(lasciata, 0);
  EXPECT_DOUBLE_EQ(Scaricato(), prima - 9 + lasciata);
  EXPECT_DOUBLE_EQ(Num("Select Count(*) as V from LockGest"), 0);
  // The user's account: what part was done, what is left (the level row,
  // and the detail rows whose walk never began), and why.
  const std::string avviso = RipriDdt::AvvisoEsito();
  EXPECT_EQ(avviso.rfind("Ripristino non completato: il DDT resta stampato.", 0), 0u) << avviso;
  EXPECT_NE(avviso.find("Righe di magazzino stornate: " + std::to_string(long(livelli) - 1) +
                        "; righe rimaste da stornare: " + std::to_string(1 + long(dettagli)) + "."),
            std::string::npos)
      << avviso;
  EXPECT_NE(avviso.find("Causa: Connessione al database interrotta"), std::string::npos) << avviso;

  RipriDdt::ImpostaTraRighe({});
  Ripristina();
  EXPECT_DOUBLE_EQ(Stampato(), 0);
  for (const char* t : {"MovMagTes", "MovMagDett", "MovMagLiv"}) EXPECT_DOUBLE_EQ(Righe(t), 0) << t;
  EXPECT_DOUBLE_EQ(Scaricato(), prima - 9);
  EXPECT_EQ(RipriDdt::AvvisoEsito(), "");
}

// The data layer keeps failing after the first row: two errors shown, not
// one a row; every row not reached stays with the movement.
TEST_P(RipristinoGuasto, ALastingErrorLeavesEveryRowNotReachedWithOneNoticeMore) {
  const double prima = Scaricato();
  const double livelli = Righe("MovMagLiv");
  ASSERT_GE(livelli, 3);
  Guasto(2, 1000);
  Ripristina();
  EXPECT_EQ(Avvisi(), 2);
  EXPECT_DOUBLE_EQ(Stampato(), 1);
  EXPECT_DOUBLE_EQ(Righe("MovMagTes"), 1);
  EXPECT_DOUBLE_EQ(Righe("MovMagLiv"), livelli - 1);
  EXPECT_DOUBLE_EQ(Scaricato(), prima - 9 + Righe("MovMagLiv", "Sum(QtaAggMag)"));

  RipriDdt::ImpostaTraRighe({});
  Ripristina();
  EXPECT_DOUBLE_EQ(Stampato(), 0);
  EXPECT_DOUBLE_EQ(Righe("MovMagTes"), 0);
  EXPECT_DOUBLE_EQ(Scaricato(), prima - 9);
}

// The server lost between two rows (gone, silent, refusing to connect
// again), as it stays: the restore tries no other row, shows no notice of
// its own for any (the account tells it once), and counts as left every row
// of both walks; a restore again, the server back, completes it.
TEST_P(RipristinoGuasto, AServerLostStopsTheRestoreAtOnceWithoutANoticeARow) {
  const double prima = Scaricato();
  const double livelli = Righe("MovMagLiv"), dettagli = Righe("MovMagDett");
  ASSERT_GE(livelli, 3);
  passaggi_ = 0;
  RipriDdt::ImpostaTraRighe([this] {
    if (++passaggi_ >= 2)
      vb::Solleva(dati::ErrConnessioneServer, "Il server del database non ha risposto: prova");
  });
  Ripristina();
  EXPECT_EQ(passaggi_, 2) << "a row tried after the server was lost";
  long avvisi = 0;
  for (const auto& m : messaggi_)
    if (m.find("non ha risposto: prova") != std::string::npos) ++avvisi;
  EXPECT_EQ(avvisi, 0);
  const RipriDdt::EsitoRipristino& e = RipriDdt::UltimoEsito();
  EXPECT_TRUE(e.serverPerso);
  EXPECT_EQ(e.righeStornate, 1);
  EXPECT_EQ(e.righeLasciate, long(livelli + dettagli) - 1);
  const std::string avviso = RipriDdt::AvvisoEsito();
  EXPECT_NE(avviso.find("premere di nuovo \"Ripristino\""), std::string::npos) << avviso;
  EXPECT_NE(avviso.find("Causa: Il server del database non ha risposto: prova"), std::string::npos) << avviso;
  EXPECT_DOUBLE_EQ(Stampato(), 1);
  EXPECT_DOUBLE_EQ(Righe("MovMagLiv"), livelli - 1);
  EXPECT_DOUBLE_EQ(Righe("MovMagDett"), dettagli);

  RipriDdt::ImpostaTraRighe({});
  Ripristina();
  EXPECT_DOUBLE_EQ(Stampato(), 0);
  EXPECT_DOUBLE_EQ(Righe("MovMagTes"), 0);
  EXPECT_DOUBLE_EQ(Scaricato(), prima - 9);
  EXPECT_EQ(RipriDdt::AvvisoEsito(), "");
}

// The database refuses to delete one level row, at its delete or, on the
// server, where the row's writes travel with its commit: that row is left
// with its stock and its movement, never passed over as done; the others
// are reversed and the DDT stays printed.
TEST_P(RipristinoGuasto, ARowTheDatabaseRefusesToDeleteIsLeftNotPassedOver) {
  const double prima = Scaricato();
  const double livelli = Righe("MovMagLiv");
  ASSERT_GE(livelli, 3);
  const std::string dove = "Anno = 2026 And NumReg = " + std::to_string(demo::kMovDdtStampato);
  long rigLiv = 0;
  std::string livello;
  {
    dati::GestRecordset rs;
    const std::string k = rs.ApriRecordset(*db_, conn_, "",
                                           "Select RigLiv, Livello1 from MovMagLiv Where " + dove +
                                               " Order By RigLiv, Livello1, Livello2");
    rs.ProssimoRec(k);
    rigLiv = rs.LeggiCampo(k, "RigLiv").ToLong();
    livello = rs.LeggiCampo(k, "Livello1").ToString();
    rs.ChiudiRecordset(k);
  }
  const std::string riga = "RigLiv = " + std::to_string(rigLiv) + " AND Livello1 = '" + livello + "'";
  const std::string vecchia = "old.rigliv = " + std::to_string(rigLiv) + " AND old.livello1 = '" + livello + "'";
  dati::Connessione& c = db_->Motore(conn_);
  if (GetParam() == Motore::Server) {
    c.Esegui("CREATE FUNCTION ddt_prova_protetta() RETURNS trigger LANGUAGE plpgsql AS "
             "$$ BEGIN RAISE EXCEPTION 'riga protetta'; END $$");
    c.Esegui("CREATE TRIGGER ddt_prova_protetta BEFORE DELETE ON movmagliv FOR EACH ROW WHEN (" + vecchia +
             ") EXECUTE FUNCTION ddt_prova_protetta()");
  } else {
    c.Esegui("CREATE TRIGGER ddt_prova_protetta BEFORE DELETE ON MovMagLiv WHEN " + vecchia +
             " BEGIN SELECT RAISE(ABORT, 'riga protetta'); END");
  }
  int avvisi = 0;
  backend_.Rispondi([&avvisi](ui::Form& f) {
    ++avvisi;
    EXPECT_EQ(f.Name(), "frmErrAggMov");
    EXPECT_NE(f.C("LabMsgErr").Caption().find("riga protetta"), std::string::npos);
    ui::utente::Clicca(f.C("comPresegui"));
  });
  const long nonStornate = RipriDdt::RigheNonStornate();
  Ripristina();
  EXPECT_EQ(avvisi, 1);
  EXPECT_GT(RipriDdt::NumErrori(), 0);
  EXPECT_EQ(RipriDdt::RigheNonStornate(), nonStornate + 1);
  EXPECT_DOUBLE_EQ(Stampato(), 1);
  EXPECT_DOUBLE_EQ(Righe("MovMagTes"), 1);
  EXPECT_DOUBLE_EQ(Num("Select Count(*) as V from MovMagLiv Where " + dove + " AND " + riga), 1);
  EXPECT_DOUBLE_EQ(Righe("MovMagLiv"), 1);
  const double lasciata = Righe("MovMagLiv", "Sum(QtaAggMag)");
  EXPECT_GT(lasciata, 0);
  EXPECT_DOUBLE_EQ(Scaricato(), prima - 9 + lasciata);
  EXPECT_DOUBLE_EQ(Num("Select Count(*) as V from LockGest"), 0);
}

// Another program holds a write transaction on the SQLite file for longer
// than the restore waits: nothing is changed, the DDT stays printed and
// the user is told so, with the cause; once the file is free, the restore
// completes.
TEST_P(RipristinoGuasto, AFileHeldByAnotherProgramIsToldAndNothingIsChanged) {
  if (GetParam() == Motore::Server) GTEST_SKIP() << "a file of the SQLite engine";
  const double prima = Scaricato();
  sqlite3* altro = nullptr;
  ASSERT_EQ(sqlite3_open(dir_.Percorso("ditta.db").c_str(), &altro), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(altro, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  // A short wait for the lock: the user's 10 s add nothing to what is tested.
  ASSERT_TRUE(dati::ImpostaAttesaBloccoMs(db_->Motore(conn_), 300));
  Ripristina();
  sqlite3_exec(altro, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(altro);
  EXPECT_GT(RipriDdt::NumErrori(), 0);
  EXPECT_DOUBLE_EQ(Stampato(), 1);
  EXPECT_DOUBLE_EQ(Righe("MovMagTes"), 1);
  EXPECT_DOUBLE_EQ(Scaricato(), prima);
  EXPECT_DOUBLE_EQ(Num("Select Count(*) as V from LockGest"), 0);
  const std::string avviso = RipriDdt::AvvisoEsito();
  EXPECT_EQ(avviso.rfind("Ripristino non eseguito: il DDT resta stampato con i suoi movimenti di magazzino.", 0), 0u)
      << avviso;
  EXPECT_NE(avviso.find("\r\nCausa: "), std::string::npos) << avviso;
  EXPECT_EQ(RipriDdt::UltimoEsito().righeStornate, 0);

  Ripristina();
  EXPECT_EQ(RipriDdt::AvvisoEsito(), "");
  EXPECT_DOUBLE_EQ(Stampato(), 0);
  EXPECT_DOUBLE_EQ(Scaricato(), prima - 9);
}

// The company file read by a user who may not write it: the restore takes
// nothing, the DDT stays printed, and the user reads why.
TEST_P(RipristinoGuasto, ACompanyThatCannotBeWrittenIsToldAndNothingIsChanged) {
  if (GetParam() == Motore::Server) GTEST_SKIP() << "file modes bind the SQLite engine";
  const std::string file = dir_.Percorso("ditta.db");
  if (!prova::RaggiungibileDaAltri(file)) GTEST_SKIP() << "the test folder is closed to other users";
  const double prima = Scaricato();
  const int r = prova::DaUtenteSenzaScrittura(file, [&] {
    auto db = std::make_shared<dati::GestDatabase>();
    G().goDbAzienda = db;
    G().gsConnAzienda = db->ApriDatabase(file);
    Ripristina();
    const std::string avviso = RipriDdt::AvvisoEsito();
    if (avviso.find("sola lettura") == std::string::npos) std::fprintf(stderr, "avviso: %s\n", avviso.c_str());
    if (RipriDdt::NumErrori() == 0) return 1;
    if (avviso.rfind("Ripristino non eseguito: il DDT resta stampato", 0) != 0) return 2;
    if (avviso.find("sola lettura") == std::string::npos) return 3;
    return 0;
  });
  EXPECT_EQ(r, 0);
  EXPECT_DOUBLE_EQ(Stampato(), 1);
  EXPECT_DOUBLE_EQ(Righe("MovMagTes"), 1);
  EXPECT_DOUBLE_EQ(Scaricato(), prima);
  EXPECT_DOUBLE_EQ(Num("Select Count(*) as V from LockGest"), 0);
}

// The server ends the restore's session inside a row's write: the DDT
// stays printed with its movement, and the user reads that and why.
TEST_P(RipristinoGuasto, TheSessionEndedByTheServerIsToldAndTheDdtStaysPrinted) {
  if (GetParam() != Motore::Server) GTEST_SKIP() << "a session of the server";
  dati::Connessione& c = db_->Motore(conn_);
  c.Esegui("CREATE FUNCTION ddt_prova_fine() RETURNS trigger LANGUAGE plpgsql AS "
           "$$ BEGIN PERFORM pg_terminate_backend(pg_backend_pid()); RETURN OLD; END $$");
  c.Esegui("CREATE TRIGGER ddt_prova_fine BEFORE DELETE ON movmagliv FOR EACH ROW EXECUTE FUNCTION ddt_prova_fine()");
  // Each row that fails may have its notice.
  for (int i = 0; i < 20; ++i)
    backend_.Rispondi([](ui::Form& f) {
      if (f.Esiste("comPresegui")) ui::utente::Clicca(f.C("comPresegui"));
      if (f.Visible()) f.Hide();
    });
  Ripristina();
  backend_.AzzeraScript();
  EXPECT_GT(RipriDdt::NumErrori(), 0);
  const std::string avviso = RipriDdt::AvvisoEsito();
  EXPECT_NE(avviso.find("il DDT resta stampato"), std::string::npos) << avviso;
  EXPECT_NE(avviso.find("\r\nCausa: "), std::string::npos) << avviso;
  EXPECT_EQ(RipriDdt::UltimoEsito().righeStornate, 0) << avviso;
  // Read on a session of its own: the restore's is gone.
  db_ = std::make_shared<dati::GestDatabase>();
  conn_ = db_->ApriDatabase("", {.connessione = server_->Connessione()});
  EXPECT_DOUBLE_EQ(Stampato(), 1);
  EXPECT_DOUBLE_EQ(Righe("MovMagTes"), 1);
}

// The DDT's lock cannot be deleted when its restore ends: the DDT made
// editable and its lock go in one transaction, so neither happens. The
// movement stays reversed and the DDT printed, the user reads that the
// restore did not complete and why, the lock stays this program's; the
// cause gone, the restore again completes, reversing nothing twice, and
// leaves no lock for another program to find the DDT held by.
TEST_P(RipristinoGuasto, ALockThatCannotGoKeepsTheDdtPrintedAndTheNextRestoreEndsBoth) {
  const double prima = Scaricato();
  dati::Connessione& c = db_->Motore(conn_);
  if (GetParam() == Motore::Server) {
    c.Esegui("CREATE FUNCTION ddt_prova_blocco() RETURNS trigger LANGUAGE plpgsql AS "
             "$$ BEGIN RAISE EXCEPTION 'blocco protetto'; END $$");
    c.Esegui("CREATE TRIGGER ddt_prova_blocco BEFORE DELETE ON lockgest FOR EACH ROW WHEN (old.tipo = 'D') "
             "EXECUTE FUNCTION ddt_prova_blocco()");
  } else {
    c.Esegui("CREATE TRIGGER ddt_prova_blocco BEFORE DELETE ON LockGest WHEN old.Tipo = 'D' "
             "BEGIN SELECT RAISE(ABORT, 'blocco protetto'); END");
  }
  Ripristina();
  EXPECT_GT(RipriDdt::NumErrori(), 0);
  EXPECT_DOUBLE_EQ(Stampato(), 1);
  EXPECT_DOUBLE_EQ(Scaricato(), prima - 9);
  const std::string avviso = RipriDdt::AvvisoEsito();
  EXPECT_EQ(avviso.rfind("Ripristino non completato: il DDT resta stampato.", 0), 0u) << avviso;
  EXPECT_NE(avviso.find("Causa:"), std::string::npos) << avviso;
  EXPECT_DOUBLE_EQ(Num("Select Count(*) as V from LockGest Where Tipo = 'D'"), 1);
  EXPECT_EQ(G().gvLockNonRilasciati.size(), 1u);

  c.Esegui(GetParam() == Motore::Server ? "DROP TRIGGER ddt_prova_blocco ON lockgest"
                                         : "DROP TRIGGER ddt_prova_blocco");
  Ripristina();
  EXPECT_EQ(RipriDdt::NumErrori(), 0) << RipriDdt::AvvisoEsito();
  EXPECT_DOUBLE_EQ(Stampato(), 0);
  for (const char* t : {"MovMagTes", "MovMagDett", "MovMagLiv"}) EXPECT_DOUBLE_EQ(Righe(t), 0) << t;
  EXPECT_DOUBLE_EQ(Scaricato(), prima - 9);
  EXPECT_DOUBLE_EQ(Num("Select Count(*) as V from LockGest"), 0);
  EXPECT_TRUE(G().gvLockNonRilasciati.empty());
}

INSTANTIATE_TEST_SUITE_P(Motori, RipristinoGuasto, ::testing::Values(Motore::SQLite, Motore::Server),
                         prova::NomeMotore);

}  // namespace
