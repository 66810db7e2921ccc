// The expense rows the header keeps in step with itself, on the demo
// company: those a new DDT gets at its first save, those a save of a stored
// DDT rechecks inside its transaction (rolled back with the header when a
// step fails, on SQLite and on the test server), and the hand-off to the
// expense window and back.
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ddt/header/GanciProva.h"
#include "expenses/AggSpeBan.h"
#include "platform/dati/MotoreOdbc.h"
#include "platform/dati/Transazioni.h"
#include "services/ComLock.h"
#include "support/Processi.h"
#include "support/Blocco.h"

namespace {

using namespace dati::demo;

// Account in the dash-joined form given to the window's customer field, txt(80); the ContoCli
// column is set further down with the bare kCliente3 code instead.
const std::string kCassaPrev = std::string(kGruppoClienti) + "-" + kMastroClienti + "-" + kClienteCassaPrev;
const std::string kCliente3Txt = std::string(kGruppoClienti) + "-" + kMastroClienti + "-" + kCliente3;

class SpeseProva : public prova::GanciProva {
 protected:
  // AggSpeBan keeps state that outlives a single test, so it is cleared on both sides: after the
  // base fixture is up and before the base fixture goes down. Without this, one test's expense
  // state could show up in the next.
  void SetUp() override {
    GanciProva::SetUp();
    AggSpeBan::AzzeraStato();
  }
  void TearDown() override {
    AggSpeBan::AzzeraStato();
    GanciProva::TearDown();
  }

  // The expense rows of a DDT as "Riga:Spesa:Iva:Importo;" in row order.
  std::string Righe(long numRif) {
    // Reads the rows straight from the database rather than from the window, so the tests compare
    // what was really stored. Row numbers are part of the text, so a gap or a changed order fails
    // the comparison; a DDT with no rows gives an empty string.
    dati::GestRecordset rs;
    const std::string k = rs.ApriRecordset(*db_, conn_, "",
                                           "Select * from DdtSpese Where Anno = 2026 And NumRif = " +
                                               std::to_string(numRif) + " Order By Riga");
    std::string out;
    for (; !rs.FineRec(k); rs.ProssimoRec(k)) {
      // snprintf cuts a row that is too long instead of writing past the buffer. The two decimals
      // are fixed, so an amount of 10 reads "10.00" in the expected texts.
      char buf[160];
      std::snprintf(buf, sizeof buf, "%ld:%s:%s:%.2f;", static_cast<long>(rs.LeggiCampo(k, "Riga").ToLong()),
                    rs.LeggiCampo(k, "Spesa").ToString().c_str(), rs.LeggiCampo(k, "Iva").ToString().c_str(),
                    rs.LeggiCampo(k, "Importo").ToDouble());
      out += buf;
    }
    rs.ChiudiRecordset(k);
    return out;
  }

  // What the customer's decode leaves on the window, set as it would.
  static void Cliente(frmDdtTest& f, const std::string& conto, const std::string& spesa, bool cassa, bool bolli) {
    // Writes the window's fields directly, so a test can combine an account with any expense code,
    // fund flag and stamp choice, whatever the customer's record holds. The fund flag is only the
    // customer's half: a fund row also needs the company parameter.
    f.txt(80).SetText(conto);
    f.msSpesaCli = spesa;
    f.mbCassaPrev = cassa;
    f.C("che", 430).SetValue(bolli ? 1 : 0);
  }
};

// ---------------------------------------------------------------- new DDT

TEST_F(SpeseProva, ANewDdtGetsItsExpensesAndNeverOneCodeTwice) {
  // One new DDT per case: the two settings, the customer's data and the document's own fields go
  // in, and the text expected from Righe comes out. An empty text means that no row may be
  // written.
  struct Caso {
    const char* nome;
    const char* cassaPrev;  // company parameter
    const char* clieAutom;  // personal setting
    const char* segno;
    const char* conto;
    const char* spesaCli;
    bool cassa, bolli;
    const char* pagamento;
    const char* moneta;
    const char* righe;
  };
  // The rows come in a fixed order: the payment's charges, the standard expense, then the
  // customer's or the fund's. Collection charges grow with the instalments: kPagRibaSpese3 gives
  // 6.00 and kPagRibaSpese2 gives 4.00, so 2.00 each. A code reached from two sources keeps its
  // first place and gets one row, as STD does when it is also the customer's. With clieAutom "N"
  // the customer's code is ignored, which is why TRA is absent from the second case.
  const Caso casi[] = {
      {"solo la spesa standard", "", "N", "+", kCliente3Txt.c_str(), "", false, false, kPagRimessaDiretta, kEuro,
       "1:STD:22:1.50;"},
      {"spese d'incasso per tre rate e cassa", "CPV", "N", "+", kCassaPrev.c_str(), kSpesaTrasporto, true, false,
       kPagRibaSpese3, kEuro, "1:RIB:22:6.00;2:STD:22:1.50;3:CPV:22:0.00;"},
      {"bollo sulla tratta, con la spesa del cliente", "", "S", "+", kCassaPrev.c_str(), kSpesaTrasporto, false,
       true, kPagTrattaBolli, kEuro, "1:BTR:E15:0.00;2:STD:22:1.50;3:TRA:22:15.00;"},
      {"spesa del cliente che è anche standard", "", "S", "+", kCliente3Txt.c_str(), kSpesaStandard, false, false,
       kPagRimessaDiretta, kEuro, "1:STD:22:1.50;"},
      {"spesa della cassa che è anche del cliente", "CPV", "S", "+", kCassaPrev.c_str(), kSpesaCassaPrev, true,
       false, kPagRimessaDiretta, kEuro, "1:STD:22:1.50;2:CPV:22:0.00;"},
      {"spesa d'incasso che è anche del cliente", "", "S", "+", kCassaPrev.c_str(), kSpesaRiba, false, false,
       kPagRibaSpese2, kEuro, "1:RIB:22:4.00;2:STD:22:1.50;"},
      {"cassa senza cliente soggetto", "CPV", "N", "+", kCliente3Txt.c_str(), "", false, false, kPagRimessaDiretta,
       kEuro, "1:STD:22:1.50;"},
      {"in dollari: nessuna spesa in euro", "CPV", "S", "+", kCassaPrev.c_str(), kSpesaTrasporto, true, false,
       kPagRibaSpese3, kDollaro, ""},
      {"tipo documento senza spese", "CPV", "S", "-", kCassaPrev.c_str(), kSpesaTrasporto, true, true,
       kPagRibaSpese3, kEuro, ""},
  };
  frmDdtTest& f = Finestra();
  // The first number a new DDT gets on the demo data. Each case saves one more DDT, so the
  // expected number goes up by one per turn and no case reads the rows of another.
  long numRif = 5;
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    Param("CauCon.SpesaCassaPrev", c.cassaPrev);
    f.mbSpesaClieAutom = std::string(c.clieAutom) == "S";
    Lascia(f);
    Nuovo(f);
    Cliente(f, c.conto, c.spesaCli, c.cassa, c.bolli);
    f.txt(220).SetText(c.pagamento);
    f.txt(400).SetText(c.moneta);
    f.msSegnoDoc = c.segno;
    // Emptied just before the save, so that the messages checked below come from the save alone;
    // any message at all fails the case.
    messaggi_.clear();
    f.ogComPag().EseguiTasto("Salva");
    // These two stop the test at once: the rows are looked up by number, so after a failed save or
    // an unexpected number the comparison would be about the wrong DDT.
    ASSERT_EQ(f.ogComPag().oiFlagOpe(), 1);
    ASSERT_EQ(f.txt(10).Text(), std::to_string(numRif));
    for (auto& m : messaggi_) ADD_FAILURE() << m;
    const std::string attese = c.righe;
    EXPECT_EQ(Righe(numRif), attese);
    // The rechecks ran: the footer is due even when no row was added.
    EXPECT_TRUE(f.mbAggPiedeDopo);
    // The save must use up the pending rechecks. A flag left on would make the next save do the
    // same work again.
    EXPECT_FALSE(f.mbVerSpesePag || f.mbVerSpesePerc || f.mbAggSpesaCli);
    ++numRif;
  }
}

// The same on the test server: the codes already there are left out by the
// database, whatever its dialect.
TEST_F(SpeseProva, OnTheServerTooANewDdtGetsEachCodeOnce) {
  std::unique_ptr<prova::DatabaseServer> srv;
  // Without a configured server the test is skipped, not failed.
  if (!ApriSuServer(srv)) GTEST_SKIP() << "DDT_PG_CONNECT non impostata: nessun server di prova";
  Param("CauCon.SpesaCassaPrev", kSpesaCassaPrev);
  frmDdtTest& f = Finestra();
  f.mbSpesaClieAutom = true;
  Nuovo(f);
  // The customer's expense is the standard one on purpose, so STD is reached twice. The expected
  // rows are 3 x 2.00 of collection charges, STD once and the fund's row.
  Cliente(f, kCassaPrev, kSpesaStandard, true, false);
  f.txt(220).SetText(kPagRibaSpese3);
  f.txt(400).SetText(kEuro);
  f.msSegnoDoc = "+";
  messaggi_.clear();
  f.ogComPag().EseguiTasto("Salva");
  ASSERT_EQ(f.ogComPag().oiFlagOpe(), 1);
  for (auto& m : messaggi_) ADD_FAILURE() << m;
  // The number is read back from the window, since the test does not fix which number the server's
  // database will give.
  EXPECT_EQ(Righe(std::stol(f.txt(10).Text())), "1:RIB:22:6.00;2:STD:22:1.50;3:CPV:22:0.00;");
  // The window is closed while srv still holds the server database; srv is a local and goes at the
  // end of the test body, before the fixture's TearDown.
  f.Unload();
}

// ---------------------------------------------------------------- stored DDT

TEST_F(SpeseProva, ASaveOfAStoredDdtRechecksItsExpensesInItsTransaction) {
  // The change is a function run on the window once the DDT is loaded, as a user's edit would be.
  // spesaCliPrec is the customer's code the window must remember after the save, which can move
  // even when no row does.
  struct Caso {
    const char* nome;
    const char* cassaPrev;
    bool clieAutom;
    std::function<void(frmDdtTest&)> cambia;
    const char* righe;  // DDT 3 holds "1:TRA:22:10.00;" before each case
    std::string spesaCliPrec;
  };
  // New rows are added after TRA, which stays at row 1. Only the automatic change of the
  // customer's expense removes it: TRA goes, the table is empty, and INC takes row 1. With manual
  // handling the rows stay as they are, yet the remembered code still becomes INC. Collection
  // charges depend on the customer too: the same payment adds RIB for kCassaPrev and nothing for
  // kCliente3, the customer stored on the DDT.
  const Caso casi[] = {
      {"nessun cambio", "", false, [](frmDdtTest&) {}, "1:TRA:22:10.00;", ""},
      {"pagamento con spese d'incasso, cliente che le paga", "", false,
       [](frmDdtTest& f) {
         Cliente(f, kCassaPrev, "", false, false);
         f.txt(220).SetText(kPagRibaSpese3);
       },
       "1:TRA:22:10.00;2:RIB:22:6.00;", ""},
      {"pagamento con spese d'incasso, cliente che non le paga", "", false,
       [](frmDdtTest& f) { f.txt(220).SetText(kPagRibaSpese3); }, "1:TRA:22:10.00;", ""},
      {"bollo spuntato con la tratta", "", false,
       [](frmDdtTest& f) {
         f.C("che", 430).SetValue(1);
         f.txt(220).SetText(kPagTrattaBolli);
       },
       "1:TRA:22:10.00;2:BTR:E15:0.00;", ""},
      {"spesa del cliente cambiata, gestione automatica", "", true,
       [](frmDdtTest& f) {
         f.msSpesaCliPrec = kSpesaTrasporto;
         f.msSpesaCli = kSpesaIncasso;
       },
       "1:INC:22:2.50;", kSpesaIncasso},
      {"spesa del cliente cambiata, gestione manuale", "", false,
       [](frmDdtTest& f) {
         f.msSpesaCliPrec = kSpesaTrasporto;
         f.msSpesaCli = kSpesaIncasso;
       },
       "1:TRA:22:10.00;", kSpesaIncasso},
      {"cliente soggetto alla cassa", "CPV", false, [](frmDdtTest& f) { f.mbCassaPrev = true; },
       "1:TRA:22:10.00;2:CPV:22:0.00;", ""},
  };
  frmDdtTest& f = Finestra();
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    // All cases save the same DDT 3, so its rows and the header fields they touch are put back
    // first. This has to come before Mostra, which loads the window from them.
    Sql("Delete From DdtSpese Where Anno = 2026 And NumRif = 3");
    Sql("Insert Into DdtSpese (Anno, NumRif, Riga, Spesa, Iva, Importo, ImportoMin, ImportoMax, Percentuale, "
        "SoggRitAcc) Values (2026, 3, 1, 'TRA', '22', 10, 0, 0, 0, 'N')");
    Sql("Update DdtTest Set ContoCli = '" + std::string(kCliente3) + "', Pagamento = '" + kPagRimessaDiretta +
        "', Bolli = 'N' Where Anno = 2026 And NumRif = 3");
    Param("CauCon.SpesaCassaPrev", c.cassaPrev);
    f.mbSpesaClieAutom = c.clieAutom;
    Lascia(f);
    Mostra(f, kDdtModificabile);
    // Cleared after loading and before the case's own change, so that only the case that sets the
    // flag is subject to the fund.
    f.mbCassaPrev = false;
    c.cambia(f);
    messaggi_.clear();
    // An empty answer from the bar means that the save went through.
    EXPECT_EQ(f.ogComPag().EseguiTasto("Salva").ToString(), "");
    for (auto& m : messaggi_) ADD_FAILURE() << m;
    EXPECT_EQ(Righe(kDdtModificabile), c.righe);
    EXPECT_EQ(f.msSpesaCliPrec, c.spesaCliPrec);
    // No transaction may stay open after the save, or the next case's statements would run inside
    // it.
    EXPECT_EQ(dati::LivelloTransWorkspace(), 0);
    EXPECT_FALSE(f.mbTransSalva);
  }
}

// The after-save steps one by one, as the chain calls them: the flags they
// set and the message of a failure.
TEST_F(SpeseProva, EachStepReportsThroughItsFlagsAndShowsItsFailure) {
  frmDdtTest& f = Finestra();
  Mostra(f, kDdtModificabile);
  // Both flags are passed to the steps and collected along the chain: righe asks for the lines to
  // be redone, piede for the footer. A step may raise them but does not lower them.
  bool righe = false, piede = false;
  // Not due: nothing, not even the flags.
  f.mbVerSpesePag = f.mbVerSpesePerc = false;
  EXPECT_TRUE(f.VerAggCambioSpesePag(righe, piede));
  EXPECT_TRUE(f.VerAggCambioSpesePerc(righe, piede));
  EXPECT_FALSE(righe || piede);
  // Due and without a change of rows: the lines and the footer all the same.
  f.mbVerSpesePag = true;
  EXPECT_TRUE(f.VerAggCambioSpesePag(righe, piede));
  EXPECT_TRUE(righe && piede);
  righe = piede = false;
  f.mbVerSpesePerc = true;
  EXPECT_TRUE(f.VerAggCambioSpesePerc(righe, piede));
  EXPECT_TRUE(righe && piede);
  // Nothing changed by the customer's expense: no flag.
  righe = piede = false;
  // The customer's expense and the remembered one agree here, so the step succeeds with nothing to
  // replace.
  EXPECT_TRUE(f.AggSpesaClie(righe, piede));
  EXPECT_FALSE(righe || piede);
  // A flag once true stays true.
  righe = piede = true;
  EXPECT_TRUE(f.AggSpesaClie(righe, piede));
  EXPECT_TRUE(righe && piede);

  // The rows' table gone: each step shows the error and answers false.
  G().gsTabSpese = "DdtSpeseSparita";
  // Each step needs something to do, or it would answer true without touching the table: automatic
  // handling with a customer code that differs from the remembered one, and a payment with charges
  // for a customer who pays them.
  f.mbSpesaClieAutom = true;
  f.msSpesaCli = kSpesaIncasso;
  f.txt(80).SetText(kCassaPrev);
  f.txt(220).SetText(kPagRibaSpese3);
  // The steps take different arguments, so each is wrapped in a call without any. The lambdas hold
  // righe and piede by reference, which lets the reset inside the loop reach them.
  struct Passo {
    const char* nome;
    std::function<bool()> esegui;
  };
  const Passo passi[] = {
      {"spese d'incasso", [&] { return f.VerAggCambioSpesePag(righe, piede); }},
      {"spesa del cliente", [&] { return f.AggSpesaClie(righe, piede); }},
      {"spese standard", [&] { return f.AggSpeseStandard(piede); }},
  };
  for (const Passo& p : passi) {
    SCOPED_TRACE(p.nome);
    righe = piede = false;
    messaggi_.clear();
    EXPECT_FALSE(p.esegui());
    ASSERT_FALSE(messaggi_.empty());
    // rfind with position 0 tests whether the text begins with the prefix; the rest of the message
    // is left free.
    EXPECT_EQ(messaggi_[0].rfind("Errore(", 0), 0u) << messaggi_[0];
    EXPECT_FALSE(righe || piede);
  }
  // A failed replacement leaves the remembered code as it was.
  EXPECT_EQ(f.msSpesaCliPrec, "");
}

// A save whose expense step fails: the header row, the lines it changed and
// the expense rows go back as they were, and the window saves afterwards.
class SpeseFallite : public SpeseProva {
 protected:
  // Same scenario for both databases: record the stored state, make the expense step fail, save,
  // compare with the record, remove the obstacle and save again. Only the obstacle differs: a row
  // held by a second process on the server, a trigger on SQLite.
  void Prova(bool server) {
    std::unique_ptr<prova::DatabaseServer> srv;
    const int attesa = dati::AttesaBloccoServerMs();
    if (server) {
      // A short wait makes the blocked save give up after half a second. The former value is put
      // back at the end and also before the skip, because GTEST_SKIP leaves the function there.
      dati::ImpostaAttesaBloccoServerMs(500);
      if (!ApriSuServer(srv)) {
        dati::ImpostaAttesaBloccoServerMs(attesa);
        GTEST_SKIP() << "DDT_PG_CONNECT non impostata: nessun server di prova";
      }
    }
    frmDdtTest& f = Finestra();
    f.mbSpesaClieAutom = true;
    Mostra(f, kDdtModificabile);
    // The four header columns the failing save tries to change, joined into one text so that a
    // single comparison covers them.
    const std::string testataPrima = Valore(
        "Select Iva & '|' & RifCli & '|' & Pagamento & '|' & ContoCli As V from DdtTest Where Anno = 2026 And "
        "NumRif = 3");
    // Counts the lines that already have the new VAT code. If the save's change to the lines
    // survived the rollback, this count would differ afterwards.
    const std::string righePrima =
        Valore("Select Count(*) As V from DdtDett Where Anno = 2026 And NumRif = 3 And Iva = '" +
               std::string(kIva10) + "'");
    const std::string spesePrima = Righe(kDdtModificabile);
    ASSERT_EQ(spesePrima, "1:TRA:22:10.00;");

    // Another program holds the DDT's expense row (on SQLite, where the
    // save's own write lock keeps every other writer out, the table
    // refuses the change instead).
    pid_t altro = -1;
    // Two pipes keep the processes in step: on pronto the child says that it holds the row, on
    // fine the parent says that it may let go.
    int pronto[2] = {-1, -1}, fine[2] = {-1, -1};
    if (server) {
      ASSERT_EQ(pipe(pronto), 0);
      ASSERT_EQ(pipe(fine), 0);
      const std::string connessione = srv->Connessione();
      // The child opens a connection of its own from the copied connection text, so its
      // transaction is separate from the parent's. Its return value tells which pipe failed: 1 for
      // the signal, 2 for the wait.
      altro = prova::Figlio([&] {
        close(pronto[0]);
        // With its own copy of the write end closed, the child's read ends by itself if the parent
        // dies, instead of waiting forever.
        close(fine[1]);
        dati::GestDatabase db;
        const std::string k = db.ApriDatabase("", {.connessione = connessione});
        db.Motore(k).IniziaTransazione();
        // Writes the amount the row already has: the point is the row lock, held until the
        // transaction ends. The signal is sent only after this statement, so the parent cannot
        // start its save too early.
        db.EseguiSql(k, "Update DdtSpese Set Importo = 10 Where Anno = 2026 And NumRif = 3");
        char x = 'p';
        if (write(pronto[1], &x, 1) != 1) return 1;
        if (read(fine[0], &x, 1) != 1) return 2;
        db.Motore(k).AnnullaTransazione();
        return 0;
      });
      // Closing the child's ends here means that, if the child dies before signalling, the read
      // below returns 0 and the test fails instead of hanging.
      close(pronto[1]);
      close(fine[0]);
      char x = 0;
      ASSERT_EQ(read(pronto[0], &x, 1), 1);
      close(pronto[0]);
    } else {
      // Only deletions are refused, so the RIB row can still be inserted before the removal of TRA
      // fails. RAISE(ABORT) undoes just the failing statement and leaves the transaction open, so
      // the rest goes back only if the save itself rolls back.
      db_->Motore(conn_).Esegui(
          "CREATE TRIGGER ddtspese_ferma BEFORE DELETE ON DdtSpese BEGIN SELECT RAISE(ABORT, 'righe bloccate'); "
          "END");
    }

    // VAT carried to the lines (yes), a reference, the payment with its
    // charge and the customer's expense replaced.
    f.txt(270).SetText(kIva10);
    f.txt(90).SetText("non salvato");
    Cliente(f, kCassaPrev, kSpesaIncasso, false, false);
    // The remembered code differs from the customer's new one, which makes the save replace TRA
    // with INC; removing TRA is the step that meets the obstacle.
    f.msSpesaCliPrec = kSpesaTrasporto;
    f.txt(220).SetText(kPagRibaSpese3);
    // The "yes" to carrying the new VAT to the lines, so that the failing save has changed lines
    // to undo as well.
    risposte_ = {1};
    messaggi_.clear();
    f.ogComPag().EseguiTasto("Salva");
    bool errore = false;
    // The error may follow other messages, so the whole list is searched rather than its first
    // entry.
    for (const auto& m : messaggi_) errore = errore || m.rfind("Errore(", 0) == 0;
    EXPECT_TRUE(errore);
    EXPECT_EQ(dati::LivelloTransWorkspace(), 0);
    EXPECT_FALSE(f.mbTransSalva);
    EXPECT_EQ(f.ogComPag().TransPropria(), -1);
    // This code lives in the window, where a database rollback does not reach. Had it moved to
    // INC, the second save would see no change and leave TRA in place.
    EXPECT_EQ(f.msSpesaCliPrec, kSpesaTrasporto);

    // The obstacle goes before the stored state is compared and the save repeated. The checks
    // above are EXPECTs, so a failed one still lets the child be released and waited for.
    if (server) {
      const char x = 'f';
      EXPECT_EQ(write(fine[1], &x, 1), 1);
      close(fine[1]);
      EXPECT_EQ(prova::Attendi(altro), 0);
    } else {
      db_->Motore(conn_).Esegui("DROP TRIGGER ddtspese_ferma");
    }
    EXPECT_EQ(Valore("Select Iva & '|' & RifCli & '|' & Pagamento & '|' & ContoCli As V from DdtTest Where "
                     "Anno = 2026 And NumRif = 3"),
              testataPrima);
    EXPECT_EQ(Valore("Select Count(*) As V from DdtDett Where Anno = 2026 And NumRif = 3 And Iva = '" +
                     std::string(kIva10) + "'"),
              righePrima);
    EXPECT_EQ(Righe(kDdtModificabile), spesePrima);

    // Free again: the same save goes through, all of it.
    f.txt(90).SetText("salvato");
    // The answer is given again, because the header's VAT change was rolled back and the second
    // save has to carry it to the lines once more.
    risposte_ = {1};
    messaggi_.clear();
    EXPECT_EQ(f.ogComPag().EseguiTasto("Salva").ToString(), "");
    for (auto& m : messaggi_)
      if (m.rfind("Errore(", 0) == 0) ADD_FAILURE() << m;
    EXPECT_EQ(Valore("Select RifCli As V from DdtTest Where Anno = 2026 And NumRif = 3"), "salvato");
    // RIB is added first and takes row 2 while TRA still holds row 1; then TRA is removed and INC
    // takes row 3, so row 1 stays empty. Both new rows have VAT 10, the header's new code, and no
    // STD row appears because the DDT was already stored.
    EXPECT_EQ(Righe(kDdtModificabile), "2:RIB:10:6.00;3:INC:10:2.50;");
    EXPECT_EQ(dati::LivelloTransWorkspace(), 0);
    f.Unload();
    dati::ImpostaAttesaBloccoServerMs(attesa);
  }
};

TEST_F(SpeseFallite, OnSQLiteAFailingExpenseStepRollsBackTheWholeSave) { Prova(false); }

TEST_F(SpeseFallite, OnTheServerExpenseRowsHeldByAnotherProgramRollBackTheWholeSave) { Prova(true); }

// ---------------------------------------------------------------- hand-off

TEST_F(SpeseProva, TheExpenseCommandRefusesAnUnsavedBusyOrAlreadyOpenDdtAndLeavesNoLock) {
  struct Caso {
    const char* nome;
    std::function<void(frmDdtTest&)> prepara;
    const char* messaggio;  // "" none
  };
  // Four reasons to refuse. Open lines are refused silently; for a DDT in use the message only has
  // to contain the name of the user who holds it.
  const Caso casi[] = {
      {"DDT nuovo mai salvato",
       [this](frmDdtTest& f) {
         Nuovo(f);
       },
       "Salvare la testata prima di passare alla gestione Spese"},
      {"DDT con un campo cambiato",
       [this](frmDdtTest& f) {
         Mostra(f, kDdtModificabile);
         f.txt(90).SetText("cambiato");
       },
       "Salvare la testata prima di passare alla gestione Spese"},
      {"righe aperte",
       [this](frmDdtTest& f) {
         Mostra(f, kDdtModificabile);
         f.oiInDett = 1;
       },
       ""},
      {"DDT in uso da un altro utente",
       [this](frmDdtTest& f) {
         Mostra(f, kDdtModificabile);
         Sql("Insert into LockGest (Tipo, Anno, NumReg, Utente, Stato, Gestione) values ('D', 2026, 3, 'luigi', "
             "'S', 'D')");
       },
       "luigi"},
  };
  frmDdtTest& f = Finestra();
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    Lascia(f);
    // The open-lines case leaves this at 1 and the last one leaves a row in LockGest; both are
    // cleared so that each case begins from the same state.
    f.oiInDett = -1;
    Sql("Delete From LockGest");
    c.prepara(f);
    // Counted after the preparation, so another user's lock is part of the figure: the refused
    // command must neither add a lock of its own nor remove that one.
    const long lockPrima = std::stol(Valore("Select Count(*) As V From LockGest"));
    messaggi_.clear();
    f.ButtonComando("Spese");
    if (*c.messaggio) {
      ASSERT_EQ(messaggi_.size(), 1u);
      EXPECT_NE(messaggi_[0].find(c.messaggio), std::string::npos) << messaggi_[0];
    } else {
      EXPECT_TRUE(messaggi_.empty());
    }
    EXPECT_EQ(std::stol(Valore("Select Count(*) As V From LockGest")), lockPrima);
    // A refusal leaves the line state as it found it: 1 where the case had opened the lines, -1
    // otherwise.
    EXPECT_EQ(f.oiInDett, std::string(c.nome) == "righe aperte" ? 1 : -1);
    EXPECT_TRUE(f.Enabled());
    EXPECT_EQ(Righe(kDdtModificabile), "1:TRA:22:10.00;");
  }
}

// Counts the saves the bar runs.
class FinestraSalvataggi : public frmDdtTest {
 public:
  int salvataggi = 0;
  // The bar reaches the window's procedures by name, so the count is taken here, and the call then
  // goes on to the real window so that the save truly happens. The check for an empty list has to
  // come before a[0] is read.
  vb::Variant ChiamaPerNome(const std::string& nome, std::vector<vb::Variant>& a) override {
    if (vb::UgualeTesto(nome, "PersPagPri") && !a.empty() && static_cast<barre::OperazioneBarra>(a[0].ToInt()) == barre::OperazioneBarra::Salva)
      ++salvataggi;
    return frmDdtTest::ChiamaPerNome(nome, a);
  }
};

TEST_F(SpeseProva, BackFromTheExpensesTheFooterIsStoredUnlessEvadedAndTheLockGoes) {
  struct Caso {
    const char* nome;
    long numRif;
    int salvataggi;
  };
  const Caso casi[] = {
      {"DDT modificabile: piede ricalcolato e salvato", kDdtModificabile, 1},
      {"DDT evaso: né ricalcolo né salvataggio", kDdtEvaso, 0},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    // A fresh window for each case, loaded by hand because the shared one is not of the counting
    // type; the counter therefore starts at 0 each time.
    FinestraSalvataggi f;
    f.SetosKeySec("w1");
    f.Load();
    ASSERT_EQ(f.oiLoadOk(), 1);
    f.Show();
    Mostra(f, c.numRif);
    // As the expense window leaves it: an expense added, the DDT locked
    // under the lock module's key, the header disabled.
    Sql("Insert Into DdtSpese (Anno, NumRif, Riga, Spesa, Iva, Importo, ImportoMin, ImportoMax, Percentuale, "
        "SoggRitAcc) Values (2026, " +
        std::to_string(c.numRif) + ", 9, 'STD', '22', 1.5, 0, 0, 0, 'N')");
    std::string chiave = "Standard", utente, varie, gestione = G().gsTipoDoc;
    int16_t nuovo = -1;
    // The lock must really be taken here, otherwise the empty LockGest found at the end would
    // prove nothing.
    ASSERT_EQ(prova::Blocca("S", static_cast<int32_t>(c.numRif), nuovo, -1, chiave, utente, gestione, varie,
                            {.tipo = G().gsTipoDoc, .nomeDoc = "il DDT"}),
              ComLock::kBloccoPreso);
    // Values other than -1, so that the -1 found afterwards can only come from the return.
    f.oiInDett = 2;
    f.olPosDett = 4;
    f.SetEnabled(false);
    // Read after the expense row was inserted directly, so the stored total does not include it
    // yet. The return must change the total of the modifiable DDT and leave that of the evaded one
    // alone.
    const std::string totPrima =
        Valore("Select TotSpese As V From DdtTest Where Anno = 2026 And NumRif = " + std::to_string(c.numRif));
    std::vector<vb::Variant> nessuno;
    f.ChiamaPerNome("DopoGestSpese", nessuno);
    EXPECT_EQ(f.salvataggi, c.salvataggi);
    EXPECT_EQ(f.oiInDett, -1);
    EXPECT_EQ(f.olPosDett, -1);
    EXPECT_TRUE(f.Enabled());
    // The lock goes in both cases, including the one where nothing is saved.
    EXPECT_EQ(Valore("Select Count(*) As V From LockGest"), "0");
    const std::string totDopo =
        Valore("Select TotSpese As V From DdtTest Where Anno = 2026 And NumRif = " + std::to_string(c.numRif));
    if (c.salvataggi) EXPECT_NE(totDopo, totPrima);
    else EXPECT_EQ(totDopo, totPrima);
    f.Unload();
  }
}

}  // namespace
