// A restore of the demo's printed DDT 2 meeting an error of the data layer
// between two rows of its movement, on a SQLite file and on the PostgreSQL
// test server: no row is lost from sight, the movement stays with the rows
// not reversed and the DDT stays printed, and a second restore completes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/Globali.h"
#include "platform/dati/DittaDemo.h"
#include "platform/dati/GestRecordset.h"
#include "platform/dati/Schema.h"
#include "platform/dati/ServerDiProva.h"
#include "platform/linguaggio/Errore.h"
#include "platform/ui/Headless.h"
#include "services/DittaProva.h"
#include "stock/DittaMagazzino.h"
#include "stock/RipriDdt.h"

namespace {

namespace demo = dati::demo;
using prova::Motore;

class RipristinoGuasto : public prova::DittaProva, public ::testing::WithParamInterface<Motore> {
 protected:
  void SetUp() override {
    DittaProva::SetUp();
    if (GetParam() == Motore::Server) {
      if (prova::ConnessioneServer().empty()) GTEST_SKIP() << "DDT_PG_CONNECT non impostata: nessun server di prova";
      server_ = std::make_unique<prova::DatabaseServer>();
      dati::CreaSchema(*server_->Apri(), dati::SchemaDitta());
      conn_ = db_->ApriDatabase("", 0, false, false, server_->Connessione());
      G().gsConnAzienda = conn_;
    }
    dati::CreaDittaDemo(*db_, conn_);
    Param("Mag.GesTaglie", "S");
  }
  void TearDown() override {
    RipriDdt::ImpostaTraRighe({});
    DittaProva::TearDown();
    db_.reset();
    server_.reset();
  }

  double Num(const std::string& sql) {
    dati::GestRecordset rs;
    const std::string k = rs.ApriRecordset(*db_, conn_, "", sql, false, 4);
    const vb::Variant v = rs.NessunRecord(k) ? vb::Variant(vb::Null) : rs.LeggiCampo(k, "V");
    rs.ChiudiRecordset(k);
    return v.IsNull() ? 0 : v.ToDouble();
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
      if (passaggi_ >= da && passaggi_ <= a) vb::Solleva(3146, "Connessione al database interrotta");
    });
  }
  long Avvisi() const {
    long n = 0;
    for (const auto& m : messaggi_)
      if (m.find("Connessione al database interrotta") != std::string::npos) ++n;
    return n;
  }

  std::unique_ptr<prova::DatabaseServer> server_;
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

  RipriDdt::ImpostaTraRighe({});
  Ripristina();
  EXPECT_DOUBLE_EQ(Stampato(), 0);
  for (const char* t : {"MovMagTes", "MovMagDett", "MovMagLiv"}) EXPECT_DOUBLE_EQ(Righe(t), 0) << t;
  EXPECT_DOUBLE_EQ(Scaricato(), prima - 9);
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
                                               " Order By RigLiv, Livello1, Livello2",
                                           false, 4);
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

INSTANTIATE_TEST_SUITE_P(Motori, RipristinoGuasto, ::testing::Values(Motore::SQLite, Motore::Server),
                         prova::NomeMotore);

}  // namespace
