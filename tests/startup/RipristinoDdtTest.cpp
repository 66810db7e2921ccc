// The restores of the program as the menu starts it, on the demo company:
// "Ripristino" on the toolbar of the printed DDT 2 takes its movement off
// the stock and leaves it editable; "RipEvasione" on an evaded DDT without
// invoice takes its return movement off and leaves it printed.
#include "startup/Banco.h"

#include <sqlite3.h>

#include "ddt/header/frmDdtTest.h"
#include "platform/dati/GestRecordset.h"
#include "platform/dati/MotoreSQLite.h"
#include "platform/dati/ServerDiProva.h"

using prova::Banco;

namespace {

namespace demo = dati::demo;
namespace utente = ui::utente;

class RipristinoDdt : public Banco {
 protected:
  void SetUp() override {
    Banco::SetUp();
    altriParametri_ =
        std::string(kParametriDdt) + "Mag.GesTaglie=S\n";
    avvio::RegistraFormProgramma();
    Avvia(false);
  }

  double Num(const std::string& sql) {
    const std::string v = Valore(sql);
    return v.empty() ? 0 : vb::Variant(v).ToDouble();
  }
  void Sql(const std::string& sql) { G().goDbAzienda->EseguiSql(G().gsConnAzienda, sql); }

  frmDdtTest& Mostra(long numRif) {
    frmDdtTest& f = FrmDdtTest();
    EXPECT_TRUE(f.Caricata());
    f.txt(20).SetText("2026");
    f.txt(10).SetText(std::to_string(numRif));
    utente::BottoneBarra(f.C("tolComPag"), "Ricerca");
    EXPECT_EQ(f.ogComPag().oiFlagOpe(), 1) << vb::Join(messaggi_, " / ");
    messaggi_.clear();
    return f;
  }
  // A restore that does nothing, its DDT's re-read after it failing: the
  // DDT in use by another user and "Esci", found no longer printed once
  // locked ("Già evasa"), or not found. Once the restore has read what it
  // reads, the table of the headers is hidden behind a view: of the few
  // columns the restore still reads, which the window's re-read of the
  // whole header cannot do with, or of the other DDTs alone. The user is
  // never told the DDT restored, and nothing of it changed.
  void NullaFattoPoiRiletturaFallita() {
    const std::string num = std::to_string(demo::kDdtStampato);
    const std::string poche =
        "Anno, NumRif, Stato, NumMovim, AnnoMovim, NumMovDiBa, AnnoMovDiBa, NumMovProd, AnnoMovProd";
    const struct {
      const char* nome;
      const char* quando;  // the question at which the table goes behind the view
      int risposta;
      const char* vista;
      const char* detto;
      const char* stato;
    } casi[] = {
        {"Esci", "Ddt in uso da", 2, "", "Ddt in uso da", "S"},
        // Told as what happened to the DDT the window shows, by nobody's
        // name: the evasion was recorded by no one.
        {"Già evasa", "Ddt in uso da", 1, "",
         "Il DDT (anno: 2026 - Num.: 2) è stato evaso nel frattempo: non è stato ripristinato", "E"},
        // Gone from what the program reads: told as gone.
        {"nessuno", "Confermi", 1, " Where NumRif <> 2", "Il DDT (anno: 2026 - Num.: 2) è stato cancellato", "S"},
    };
    for (const auto& c : casi) {
      SCOPED_TRACE(c.nome);
      frmDdtTest& f = Mostra(demo::kDdtStampato);
      const std::string movimenti = Movimenti(demo::kMovDdtStampato);
      const bool inUso = std::string(c.quando) != "Confermi";
      if (inUso)
        Sql("Insert Into LockGest (Tipo, Anno, NumReg, Utente, Stato, Gestione) Values ('D', 2026, " + num +
            ", 'luigi', '0', '1')");
      dati::Connessione& db = G().goDbAzienda->Motore(G().gsConnAzienda);
      bool nascosta = false;
      backend_.rispondi = [&, c, inUso](const std::string& testo, int& risposta) {
        messaggi_.push_back(testo);
        if (testo.rfind(c.quando, 0) != 0 || nascosta) return;
        risposta = c.risposta;
        if (inUso && c.risposta == 1) {
          // Another user evaded it meanwhile, and let it go.
          Sql("Delete From LockGest Where Utente = 'luigi'");
          Sql("Update DdtTest Set Stato = 'E' Where Anno = 2026 And NumRif = " + num);
        }
        db.Esegui("ALTER TABLE DdtTest RENAME TO DdtTestVero");
        db.Esegui("CREATE VIEW DdtTest AS SELECT " + (inUso ? poche : std::string("*")) + " FROM DdtTestVero" +
                  c.vista);
        nascosta = true;
      };
      utente::BottoneBarra(f.C("tolComPag"), "Ripristino");
      Orologio(100);
      backend_.RispondiCon(messaggi_, risposteMsg_);
      ASSERT_TRUE(nascosta) << vb::Join(messaggi_, " / ");
      db.Esegui("DROP VIEW DdtTest");
      db.Esegui("ALTER TABLE DdtTestVero RENAME TO DdtTest");
      const std::string detti = vb::Join(messaggi_, " / ") + " // " + vb::Join(box_, " / ");
      ASSERT_FALSE(messaggi_.empty());
      EXPECT_EQ(messaggi_.front(), "Confermi ripristino del DDT da stato stampato");
      for (const char* no : {"Il DDT è stato ripristinato", "ripristino non va ripetuto", "Ripristino non"})
        EXPECT_EQ(detti.find(no), std::string::npos) << detti;
      EXPECT_NE(detti.find(c.detto), std::string::npos) << detti;
      // The window's re-read failed, and the user read it.
      EXPECT_GE(messaggi_.size() + box_.size(), inUso ? 3u : 2u) << detti;
      EXPECT_EQ(Valore("Select Stato As V From DdtTest Where Anno = 2026 And NumRif = " + num), c.stato);
      EXPECT_EQ(Movimenti(demo::kMovDdtStampato), movimenti);
      EXPECT_EQ(Valore("Select Count(*) As V From LockGest Where Utente <> 'luigi'"), "0");
      Sql("Delete From LockGest");
      Sql("Update DdtTest Set Stato = 'S' Where Anno = 2026 And NumRif = " + num);
      messaggi_.clear();
      box_.clear();
    }
  }

  std::string Movimenti(long num) {
    const std::string n = std::to_string(num);
    return Valore("Select Count(*) As V From MovMagTes Where NumReg = " + n) + "/" +
           Valore("Select Count(*) As V From MovMagDett Where NumReg = " + n) + "/" +
           Valore("Select Count(*) As V From MovMagLiv Where NumReg = " + n);
  }
};

TEST_F(RipristinoDdt, RipristinoLeavesThePrintedDdtEditableAndItsMovementGone) {
  const double scarico = Num("Select Sum(QtaScarico) As V From ArticoliProg");
  ASSERT_NE(Movimenti(demo::kMovDdtStampato), "0/0/0");
  frmDdtTest& f = Mostra(demo::kDdtStampato);
  EXPECT_EQ(f.txt(110).Text(), "S");
  ASSERT_TRUE(f.C("tolComPag").Elem("Ripristino").Enabled);
  utente::BottoneBarra(f.C("tolComPag"), "Ripristino");
  Orologio(100);
  ASSERT_FALSE(messaggi_.empty());
  EXPECT_EQ(messaggi_.front(), "Confermi ripristino del DDT da stato stampato");
  EXPECT_EQ(Valore("Select Stato As V From DdtTest Where Anno = 2026 And NumRif = 2"), "");
  EXPECT_EQ(Valore("Select NumMovim As V From DdtTest Where Anno = 2026 And NumRif = 2"), "0");
  EXPECT_EQ(Movimenti(demo::kMovDdtStampato), "0/0/0");
  EXPECT_DOUBLE_EQ(Num("Select Sum(QtaScarico) As V From ArticoliProg"), scarico - 9);
  EXPECT_EQ(Valore("Select Count(*) As V From LockGest"), "0");
  // The window shows the DDT again as the restore left it.
  EXPECT_EQ(f.txt(110).Text(), "");
  EXPECT_EQ(f.ogComPag().oiFlagOpe(), 1);
  EXPECT_FALSE(f.C("tolComPag").Elem("Ripristino").Enabled);
}

TEST_F(RipristinoDdt, RipEvasioneTakesTheReturnMovementOffAndLeavesTheDdtPrinted) {
  // The evaded DDT without its invoice, its return movement a copy of the
  // printed DDT's movement (level rows of 9 pieces unloaded).
  Sql("Delete from FatDett Where TipoProv = 'D' AND AnnoRifProv = 2026 AND NumRifProv = 1");
  Sql("Delete from FatAccum Where DDTAnno = 2026 AND DDTNumRif = 1");
  const std::string mov = std::to_string(demo::kMovDdtStampato);
  Sql("Insert Into MovMagTes (Anno, NumReg, DataReg, MagCausale, MagazzinoProv, MagazzinoDest, Moneta, Cambio,"
      " GruppoCliFor, MastroCliFor, ContoCliFor, ImportoSpese) Select Anno, 90, DataReg, MagCausale, MagazzinoProv,"
      " MagazzinoDest, Moneta, Cambio, GruppoCliFor, MastroCliFor, ContoCliFor, ImportoSpese From MovMagTes"
      " Where Anno = 2026 And NumReg = " + mov);
  Sql("Insert Into MovMagDett (Anno, NumReg, RigReg, RigLiv, Articolo, Qta, QtaAggMag, UM, FatCon, ValUnitario,"
      " ValTotale, ValLire, ValEuro, ValScarico, ValScaricoLire) Select Anno, 90, RigReg, RigLiv, Articolo, Qta,"
      " QtaAggMag, UM, FatCon, ValUnitario, ValTotale, ValLire, ValEuro, ValScarico, ValScaricoLire From MovMagDett"
      " Where Anno = 2026 And NumReg = " + mov);
  Sql("Insert Into MovMagLiv (Anno, NumReg, RigLiv, Livello1, Livello2, UM, FatCon, Qta, QtaAggMag, ValUnitario,"
      " ValTotale, ValLire, ValEuro, ValScarico, ValScaricoLire) Select Anno, 90, RigLiv, Livello1, Livello2, UM,"
      " FatCon, Qta, QtaAggMag, ValUnitario, ValTotale, ValLire, ValEuro, ValScarico, ValScaricoLire From MovMagLiv"
      " Where Anno = 2026 And NumReg = " + mov);
  Sql("Update DdtTest Set NumMovimRientro = 90, AnnoMovimRientro = 2026 Where Anno = 2026 AND NumRif = 1");
  const double scarico = Num("Select Sum(QtaScarico) As V From ArticoliProg");
  ASSERT_NE(Movimenti(90), "0/0/0");

  frmDdtTest& f = Mostra(demo::kDdtEvaso);
  EXPECT_EQ(f.txt(110).Text(), "E");
  // Offered on the documents page of an evaded DDT whose invoice is gone.
  f.MostraProvenienza();
  ASSERT_TRUE(f.C("tolComPag").Elem("RipEvasione").Visible);
  messaggi_.clear();
  utente::BottoneBarra(f.C("tolComPag"), "RipEvasione");
  Orologio(100);
  ASSERT_FALSE(messaggi_.empty());
  EXPECT_EQ(messaggi_.front(), "Confermi ripristino del DDT da stato evaso a stato stampato");
  EXPECT_EQ(Valore("Select Stato As V From DdtTest Where Anno = 2026 And NumRif = 1"), "S")
      << vb::Join(messaggi_, " / ");
  EXPECT_DOUBLE_EQ(Num("Select NumMovimRientro As V From DdtTest Where Anno = 2026 And NumRif = 1"), 0);
  EXPECT_EQ(Movimenti(90), "0/0/0");
  EXPECT_DOUBLE_EQ(Num("Select Sum(QtaScarico) As V From ArticoliProg"), scarico - 9);
  EXPECT_EQ(Valore("Select Count(*) As V From LockGest"), "0");
  EXPECT_EQ(f.txt(110).Text(), "S");
  EXPECT_FALSE(f.C("tolComPag").Elem("RipEvasione").Visible);
}

// Another program holds a write transaction on the company file for longer
// than the restore waits: the user is told that the restore did not happen
// and why, and the DDT is shown still printed.
TEST_F(RipristinoDdt, RipristinoOnAFileHeldByAnotherProgramSaysItDidNotHappenAndWhy) {
  frmDdtTest& f = Mostra(demo::kDdtStampato);
  sqlite3* altro = nullptr;
  ASSERT_EQ(sqlite3_open(dir_.Percorso("ditta.db").c_str(), &altro), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(altro, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  // A short wait for the lock: the user's 10 s add nothing to what is tested.
  ASSERT_TRUE(dati::ImpostaAttesaBloccoMs(G().goDbAzienda->Motore(G().gsConnAzienda), 300));
  utente::BottoneBarra(f.C("tolComPag"), "Ripristino");
  sqlite3_exec(altro, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(altro);
  Orologio(100);
  ASSERT_GE(messaggi_.size(), 2u) << vb::Join(messaggi_, " / ");
  EXPECT_EQ(messaggi_[0], "Confermi ripristino del DDT da stato stampato");
  EXPECT_EQ(messaggi_[1].rfind("Ripristino non eseguito: il DDT resta stampato", 0), 0u) << messaggi_[1];
  EXPECT_NE(messaggi_[1].find("\r\nCausa: "), std::string::npos) << messaggi_[1];
  EXPECT_EQ(Valore("Select Stato As V From DdtTest Where Anno = 2026 And NumRif = 2"), "S");
  EXPECT_NE(Movimenti(demo::kMovDdtStampato), "0/0/0");
  EXPECT_EQ(Valore("Select Count(*) As V From LockGest"), "0");
  EXPECT_EQ(f.txt(110).Text(), "S");
}

TEST_F(RipristinoDdt, ARestoreThatDidNothingIsNeverToldDoneWhenTheReReadFails) { NullaFattoPoiRiletturaFallita(); }

// The same program on a company database on the PostgreSQL server, whose
// session the server ends inside the restore.
class RipristinoDdtServer : public RipristinoDdt {
 protected:
  void SetUp() override {
    if (!DittaSuServer()) GTEST_SKIP() << "DDT_PG_CONNECT is not set: no PostgreSQL test server";
    RipristinoDdt::SetUp();
  }
  // A value read on a session of its own.
  std::string ValoreServer(const std::string& sql) {
    dati::GestDatabase db;
    const std::string k = db.ApriDatabase("", {.connessione = dittaServer_->Connessione()});
    dati::GestRecordset rs;
    const std::string r = rs.ApriRecordset(db, k, "", sql);
    const std::string v = rs.NessunRecord(r) ? std::string() : rs.LeggiCampo(r, "V").ToString();
    rs.ChiudiRecordset(r);
    return v;
  }
};

TEST_F(RipristinoDdtServer, RipristinoWhoseSessionTheServerEndsSaysTheDdtStaysPrintedAndWhy) {
  dati::Connessione& c = G().goDbAzienda->Motore(G().gsConnAzienda);
  c.Esegui("CREATE FUNCTION ddt_prova_fine() RETURNS trigger LANGUAGE plpgsql AS "
           "$$ BEGIN PERFORM pg_terminate_backend(pg_backend_pid()); RETURN OLD; END $$");
  c.Esegui("CREATE TRIGGER ddt_prova_fine BEFORE DELETE ON movmagliv FOR EACH ROW EXECUTE FUNCTION ddt_prova_fine()");
  frmDdtTest& f = Mostra(demo::kDdtStampato);
  // Each row that fails may have its notice.
  for (int i = 0; i < 20; ++i)
    backend_.Rispondi([](ui::Form& w) {
      if (w.Esiste("comPresegui")) utente::Clicca(w.C("comPresegui"));
      if (w.Visible()) w.Hide();
    });
  utente::BottoneBarra(f.C("tolComPag"), "Ripristino");
  backend_.AzzeraScript();
  Orologio(100);
  std::string avviso;
  for (const std::string& m : messaggi_)
    if (m.find("Ripristino non") == 0) avviso = m;
  ASSERT_NE(avviso, "") << vb::Join(messaggi_, " / ");
  EXPECT_NE(avviso.find("il DDT resta stampato"), std::string::npos) << avviso;
  EXPECT_NE(avviso.find("\r\nCausa: "), std::string::npos) << avviso;
  EXPECT_EQ(ValoreServer("Select Stato As V From DdtTest Where Anno = 2026 And NumRif = 2"), "S");
  EXPECT_EQ(ValoreServer("Select Count(*) As V From MovMagTes Where NumReg = " +
                         std::to_string(demo::kMovDdtStampato)),
            "1");
}

TEST_F(RipristinoDdtServer, ARestoreThatDidNothingIsNeverToldDoneWhenTheReReadFails) {
  NullaFattoPoiRiletturaFallita();
}

}  // namespace
