// The list editor's writes on the database server when they fail: a row
// refused by the table, a row held by another session, a carry-over of the
// price stopped half-way, a deletion held by another session and the
// connection ended under the editor. Every case leaves the stored rows as
// before, says so in Italian, and the editor open with true totals; once the
// cause is gone the same command goes through (the ended connection taken up
// again by the program itself).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "levels/LivelliProva.h"
#include "platform/dati/MotoreOdbc.h"
#include "platform/dati/ServerDiProva.h"

namespace prova {
namespace {
using namespace dati::demo;

class LivelliServer : public LivelliProva {
 protected:
  void SetUp() override {
    LivelliProva::SetUp();
    attesa_ = dati::AttesaBloccoServerMs();
    // Another session's lock is given up on quickly.
    dati::ImpostaAttesaBloccoServerMs(300);
    if (!ApriSuServer(server_)) GTEST_SKIP() << "DDT_PG_CONNECT non impostata: nessun server di prova";
  }
  void TearDown() override {
    altro_.reset();
    dati::ImpostaAttesaBloccoServerMs(attesa_);
    LivelliProva::TearDown();
  }

  // A second session on the same database, as another program.
  dati::Connessione& Altro() {
    if (!altro_) altro_ = server_->Apri(false);
    return *altro_;
  }
  // The level rows of the line with quantity and unit price, as a fresh
  // session reads them (what is really stored).
  std::string Memorizzate() {
    auto c = server_->Apri(false);
    const auto r = c->Interroga(
        "SELECT livello1, livello2, qta, valunitario FROM ddtlivapp WHERE anno = 2026 AND numrif = " +
        std::to_string(kDdtInterno) + " AND rigliv = 1 ORDER BY livello1, livello2");
    std::string s;
    for (const auto& riga : r.righe) {
      if (!s.empty()) s += " ";
      s += riga[0].ToString() + "/" + riga[1].ToString() + ":" + vb::Variant(riga[2].ToDouble()).ToString() + "@" +
           vb::Variant(riga[3].ToDouble()).ToString();
    }
    return s;
  }
  void Nativo(const std::string& sql) { db_->Motore(conn_).Esegui(sql); }
  bool MessaggioInizia(const std::string& inizio) const {
    for (const auto& m : messaggi_)
      if (m.rfind(inizio, 0) == 0) return true;
    return false;
  }
  void Totali(frmDDtDeLiv& f, double qta, double tot) {
    EXPECT_EQ(Num(f.lab(270).Caption()), qta);
    EXPECT_EQ(Num(f.lab(280).Caption()), tot);
  }

  std::unique_ptr<DatabaseServer> server_;
  std::unique_ptr<dati::Connessione> altro_;
  int attesa_ = 0;
};

// Stored at the start: S/BLU 2 and M/ROSSO 1, both at 18.50.
const char* const kPrima = "M/ROS:1@18,5 S/BLU:2@18,5";

TEST_F(LivelliServer, ARowRefusedByTheTableIsNotWrittenAndCanBeSavedLater) {
  frmDDTDett& d = Linea();
  frmDDtDeLiv& f = Editor(d);
  ASSERT_EQ(Memorizzate(), kPrima);
  Totali(f, 3, 55.5);
  Nativo("ALTER TABLE DdtLivApp ADD CONSTRAINT QtaMassima CHECK (Qta < 100)");
  // M/ROSSO to 150: refused.
  Scrivi(f, 50, "150");
  messaggi_.clear();
  EXPECT_NE(f.ButtonComando("Salva"), "");
  Tick(f);
  // The server's refusal is reported (as the engine names it).
  EXPECT_FALSE(messaggi_.empty());
  EXPECT_EQ(Memorizzate(), kPrima);
  Totali(f, 3, 55.5);
  EXPECT_TRUE(f.Caricata());
  // The typed quantity is still there; a lower one goes through.
  EXPECT_EQ(f.txt(50).Text(), "150");
  Scrivi(f, 50, "4");
  EXPECT_EQ(f.ButtonComando("Salva"), "");
  Tick(f);
  EXPECT_EQ(Memorizzate(), "M/ROS:4@18,5 S/BLU:2@18,5");
  Totali(f, 6, 111);
  f.Unload();
  EXPECT_EQ(Num(d.txt(30).Text()), 6);
  EXPECT_EQ(Num(d.txt(70).Text()), 111);
}

TEST_F(LivelliServer, ANewRowRefusedByTheTableLeavesNothingBehind) {
  frmDDTDett& d = Linea();
  frmDDtDeLiv& f = Editor(d);
  Nativo("ALTER TABLE DdtLivApp ADD CONSTRAINT NoL CHECK (Livello1 <> 'L')");
  ASSERT_NO_FATAL_FAILURE(NuovaLNero(f, "4"));
  messaggi_.clear();
  EXPECT_NE(f.ButtonComando("Salva"), "");
  Tick(f);
  EXPECT_FALSE(messaggi_.empty());
  EXPECT_EQ(Memorizzate(), kPrima);
  Totali(f, 3, 55.5);
  // Still the new row, typed as it was.
  EXPECT_EQ(f.ogLinPag().Stato(), 2);
  EXPECT_EQ(f.txt(30).Text(), kTagliaL);
  Nativo("ALTER TABLE DdtLivApp DROP CONSTRAINT NoL");
  EXPECT_EQ(f.ButtonComando("Salva"), "");
  Tick(f);
  EXPECT_EQ(Memorizzate(), "L/NER:4@18,5 " + std::string(kPrima));
  Totali(f, 7, 129.5);
  f.Unload();
  EXPECT_EQ(Num(d.txt(30).Text()), 7);
}

TEST_F(LivelliServer, ARowHeldByAnotherSessionIsRefusedAsLocked) {
  frmDDTDett& d = Linea();
  frmDDtDeLiv& f = Editor(d);
  Altro().IniziaTransazione();
  Altro().Esegui("UPDATE ddtlivapp SET qta = qta WHERE anno = 2026 AND numrif = 4 AND rigliv = 1 AND livello1 = 'M'");
  Scrivi(f, 50, "5");
  messaggi_.clear();
  EXPECT_NE(f.ButtonComando("Salva"), "");
  Tick(f);
  EXPECT_TRUE(MessaggioInizia("La riga è bloccata da un altro utente")) << (messaggi_.empty() ? "" : messaggi_.back());
  Altro().AnnullaTransazione();
  EXPECT_EQ(Memorizzate(), kPrima);
  Totali(f, 3, 55.5);
  // Released: the same save goes through.
  EXPECT_EQ(f.ButtonComando("Salva"), "");
  Tick(f);
  EXPECT_EQ(Memorizzate(), "M/ROS:5@18,5 S/BLU:2@18,5");
  Totali(f, 7, 129.5);
}

TEST_F(LivelliServer, ACarryOverStoppedHalfWayLeavesTheOtherRowsAsBefore) {
  frmDDTDett& d = Linea();
  frmDDtDeLiv& f = Editor(d);
  // The carry-over of price 20 to S/BLU is refused by the table.
  Nativo("ALTER TABLE DdtLivApp ADD CONSTRAINT NoPrezzo CHECK (ValUnitario <> 20 OR Livello1 <> 'S')");
  Scrivi(f, 60, "20");
  messaggi_.clear();
  ASSERT_EQ(f.ButtonComando("Salva"), "");
  Tick(f);
  EXPECT_TRUE(f.mbAggPrezziFinito);
  EXPECT_FALSE(messaggi_.empty());
  // The row saved keeps its price; the other row is as it was.
  EXPECT_EQ(Memorizzate(), "M/ROS:1@20 S/BLU:2@18,5");
  Totali(f, 3, 57);
  EXPECT_TRUE(f.Caricata());
  Nativo("ALTER TABLE DdtLivApp DROP CONSTRAINT NoPrezzo");
  f.mbScontoCambiato = false;
  f.mdPrezzoAgg = 20;
  f.AggPrezziAltri();
  EXPECT_EQ(Memorizzate(), "M/ROS:1@20 S/BLU:2@20");
  Totali(f, 3, 60);
  f.Unload();
  EXPECT_EQ(Num(d.txt(70).Text()), 60);
}

TEST_F(LivelliServer, ADeletionHeldByAnotherSessionKeepsTheRowAndTheTotals) {
  frmDDTDett& d = Linea();
  frmDDtDeLiv& f = Editor(d);
  ASSERT_EQ(f.txt(30).Text(), kTagliaM);
  Altro().IniziaTransazione();
  Altro().Esegui("UPDATE ddtlivapp SET qta = qta WHERE anno = 2026 AND numrif = 4 AND rigliv = 1 AND livello1 = 'M'");
  risposteBox_.push_back(vb::vbYes);
  messaggi_.clear();
  EXPECT_NE(f.ButtonComando("Cancella"), "");
  Tick(f);
  EXPECT_TRUE(MessaggioInizia("Errore(")) << (messaggi_.empty() ? "" : messaggi_.back());
  Altro().AnnullaTransazione();
  Tick(f);
  EXPECT_EQ(Memorizzate(), kPrima);
  Totali(f, 3, 55.5);
  EXPECT_TRUE(f.Caricata());
  // Released: the deletion goes through and the totals follow.
  f.ogLinPag().EseguiTasto("Inizio");
  ASSERT_EQ(f.txt(30).Text(), kTagliaM);
  risposteBox_.push_back(vb::vbYes);
  EXPECT_EQ(f.ButtonComando("Cancella"), "");
  Tick(f);
  EXPECT_EQ(Memorizzate(), "S/BLU:2@18,5");
  Totali(f, 2, 37);
  f.Unload();
  EXPECT_EQ(Num(d.txt(30).Text()), 2);
}

// The program connects again by itself: while the server does not take it
// back the save is refused and writes nothing; once it does, the same
// command goes through whole.
TEST_F(LivelliServer, AConnectionEndedUnderTheEditorIsReportedAndWritesNothingUntilTheServerIsBack) {
  frmDDTDett& d = Linea();
  frmDDtDeLiv& f = Editor(d);
  Scrivi(f, 50, "6");
  dati::Connessione& altro = Altro();
  auto fuori = dati::ApriOdbc(ConnessioneServer());
  fuori->Esegui("ALTER DATABASE " + server_->Nome() + " ALLOW_CONNECTIONS false");
  altro.Esegui(
      "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = current_database() AND pid <> "
      "pg_backend_pid()");
  messaggi_.clear();
  EXPECT_NE(f.ButtonComando("Salva"), "");
  Tick(f);
  // The refusal in the data layer's own words, whole: no number before it.
  ASSERT_FALSE(messaggi_.empty());
  EXPECT_TRUE(dati::DettoRifiuto(messaggi_.back())) << messaggi_.back();
  EXPECT_FALSE(MessaggioInizia("Errore(")) << messaggi_.back();
  EXPECT_TRUE(f.Caricata());
  fuori->Esegui("ALTER DATABASE " + server_->Nome() + " ALLOW_CONNECTIONS true");
  EXPECT_EQ(Memorizzate(), kPrima);
  Totali(f, 3, 55.5);
  messaggi_.clear();
  EXPECT_EQ(f.ButtonComando("Salva"), "");
  Tick(f);
  EXPECT_EQ(Memorizzate(), "M/ROS:6@18,5 S/BLU:2@18,5");
  Totali(f, 8, 148);
  EXPECT_TRUE(f.Caricata());
}

TEST_F(LivelliServer, ACreationStoppedHalfWayLeavesTheRowsAsBefore) {
  Sql("Insert Into LivGruppi (LivGruppo, Descrizione) Values ('G3', 'Tre')");
  Sql("Insert Into LivGruppi (LivGruppo, Descrizione) Values ('G4', 'Quattro')");
  for (const char* l : {"A", "B", "C"}) Sql(std::string("Insert Into LivComp (LivGruppo, Livello) Values ('G3', '") + l + "')");
  for (const char* l : {"W", "X", "Y", "Z"})
    Sql(std::string("Insert Into LivComp (LivGruppo, Livello) Values ('G4', '") + l + "')");
  frmDDTDett& d = Linea();
  Sql("Delete From DdtLivApp Where Anno = 2026 And NumRif = 4 And RigLiv = 1");
  Sql("Insert Into DdtLivApp (Anno, NumRif, RigLiv, Livello1, Livello2, Qta, ValUnitario, ValTotale) Values (2026, 4, 1, "
      "'A', 'W', 2, 18.5, 37)");
  // The rows of element C are refused: the ninth of the eleven to create.
  Nativo("ALTER TABLE DdtLivApp ADD CONSTRAINT NoC CHECK (Livello1 <> 'C')");
  d.osLivGruppo1 = "G3";
  d.osLivGruppo2 = "G4";
  d.oiLivelliCrea = 1;
  d.obLivGestTab = false;
  messaggi_.clear();
  frmDDtDeLiv& f = Editor(d);
  EXPECT_FALSE(messaggi_.empty());
  EXPECT_FALSE(f.mbInCreazione);
  EXPECT_EQ(Memorizzate(), "A/W:2@18,5");
  EXPECT_EQ(f.ogLinPag().OggDati().NumRecord(f.ogLinPag().ChiaveDati()), 1);
  Totali(f, 2, 37);
  EXPECT_TRUE(f.Caricata());
}

}  // namespace
}  // namespace prova

namespace prova {
namespace {
using namespace dati::demo;

TEST_F(LivelliServer, AClosingWhoseCleanUpIsHeldKeepsTheEditorOpenAndTheLineAsItWas) {
  frmDDTDett& d = Linea();
  // An empty row the closing would drop.
  Sql("Insert Into DdtLivApp (Anno, NumRif, RigLiv, Livello1, Livello2, Qta, ValUnitario, ValTotale) Values (2026, 4, 1, "
      "'L', 'NER', 0, 18.5, 0)");
  frmDDtDeLiv& f = Editor(d);
  ASSERT_EQ(f.txt(30).Text(), kTagliaL);
  f.ogLinPag().EseguiTasto("Successiva");
  ASSERT_EQ(f.txt(30).Text(), kTagliaM);
  Scrivi(f, 50, "4");
  ASSERT_EQ(f.ButtonComando("Salva"), "");
  Tick(f);
  Altro().IniziaTransazione();
  Altro().Esegui("UPDATE ddtlivapp SET qta = qta WHERE anno = 2026 AND numrif = 4 AND rigliv = 1 AND livello1 = 'L'");
  messaggi_.clear();
  EXPECT_FALSE(f.Unload());
  EXPECT_TRUE(MessaggioInizia("Errore(")) << (messaggi_.empty() ? "" : messaggi_.back());
  Altro().AnnullaTransazione();
  EXPECT_TRUE(f.Caricata());
  EXPECT_EQ(d.oiInDeLiv, 1);
  EXPECT_EQ(Num(d.txt(30).Text()), 3);
  EXPECT_EQ(Memorizzate(), "L/NER:0@18,5 M/ROS:4@18,5 S/BLU:2@18,5");
  Totali(f, 6, 111);
  // Released: the closing drops the empty row and hands the line its sum.
  EXPECT_TRUE(f.Unload());
  EXPECT_EQ(d.oiInDeLiv, 0);
  EXPECT_EQ(Memorizzate(), "M/ROS:4@18,5 S/BLU:2@18,5");
  EXPECT_EQ(Num(d.txt(30).Text()), 6);
  EXPECT_EQ(Num(d.txt(70).Text()), 111);
}

}  // namespace
}  // namespace prova
