// The first print of a DDT with its posting, every write of it failing in
// turn on the company's SQLite file: the print program takes the queued
// request of the demo's editable DDT, numbers it, posts its warehouse
// movement, writes its PDF and empties the queue. The print runs once
// clean to count its writes, syncs and truncates, then from a fresh demo
// company with the Nth of them failing, once as an I/O error (EIO) and
// once as a disk that is full from there on (ENOSPC). At each point the
// file stays whole; every stored table (the queue and LockGest with them)
// is exactly as before or as after the print; the PDF is there only when
// the print is stored; the user reads the failure, in Italian, exactly
// when nothing was stored; and the same print again, the fault gone,
// leaves exactly the clean run's tables. To a printer of the test CUPS
// server, the paper goes out only for a print stored, and once.
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dati/DittaDemo.h"
#include "platform/dati/Motore.h"
#include "platform/linguaggio/Date.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Testo.h"
#include "platform/stampa/OpzioniStampa.h"
#include "services/DittaProva.h"
#include "support/LavoriCups.h"
#include "support/SpazzaGuasti.h"
#include "support/VfsGuasto.h"
#include "tools/stampaddt/MovimentoDdt.h"
#include "tools/stampaddt/StampaDdt.h"

namespace prova {
namespace {

using guasti::Differenza;
using guasti::Punti;
using guasti::Stato;

class GuastiStampa : public DittaProva {
 protected:
  GuastiStampa() : DittaProva("guastistampa") { demo_ = true; }

  // Before any connection: every one then opens through the faulty disk.
  static void SetUpTestSuite() { VfsGuasto::Istanza(); }

  void SetUp() override {
    DittaProva::SetUp();
    stampaddt::LeggiImpostazioniMagazzino();
    std::filesystem::create_directories(Stampe());
    // "Stampa" on the editable DDT: its request queued for the print
    // program.
    Sql("Insert into DocDaElab (Utente, Programma, Anno, NumReg, DataOraEvas, Comando) Values ('mario', 'DDTW1', "
        "2026, " +
        std::to_string(dati::demo::kDdtModificabile) + ", '2026-12-10 09:30:00', 'S')");
    VfsGuasto::Istanza().Sorveglia(dir_.Percorso("ditta.db"));
  }
  void TearDown() override {
    VfsGuasto::Istanza().Disarma();
    DittaProva::TearDown();
  }

  // A fresh demo company, its request queued, no PDF written yet.
  void Riparti() {
    TearDown();
    db_.reset();
    guasti::CancellaDitta(dir_.Percorso("ditta.db"));
    std::filesystem::remove_all(Stampe());
    letti_.clear();
    SetUp();
  }

  std::string Stampe() const { return dir_.Percorso("stampe"); }
  long Pdf() const {
    long n = 0;
    for (const auto& f : std::filesystem::directory_iterator(Stampe())) n += f.path().extension() == ".pdf";
    return n;
  }
  // The jobs the test's printer queue has had.
  long Lavori() const {
    cups_job_t* lavori = nullptr;
    const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &lavori, stampante_.c_str(), 0, CUPS_WHICHJOBS_ALL);
    cupsFreeJobs(n, lavori);
    return n;
  }
  dati::Connessione& Motore() { return db_->Motore(conn_); }
  // Every stored table, the queue and the locks with them.
  std::string Tabelle() {
    return guasti::Tabelle(Motore(), [](const std::string&) { return false; });
  }
  long Blocchi() { return Motore().Interroga("SELECT count(*) FROM LockGest").righe.at(0).at(0).ToLong(); }
  std::string Letti() const { return vb::Join(letti_, " / "); }

  // The print program on its queue, as ddt-stampa runs it, what it tells
  // the user kept.
  void Stampa() {
    try {
      for (const auto& r : stampaddt::LeggiCoda(*db_, conn_, "mario", "DDTW1")) {
        stampa::OpzioniStampa o;
        o.CodStampa = "StaDDT";
        if (!stampante_.empty()) {
          o.oiStaVid = stampa::StaStampante;
          o.osNomeStampante = stampante_;
        }
        const stampaddt::Esito e = stampaddt::StampaRichiesta(*db_, conn_, "mario", "DDTW1", 1,
                                                              vb::Date::FromYmd(2026, 12, 10), o, Stampe(), r, false);
        if (!e.errore.empty()) letti_.push_back(stampaddt::MessaggioStampaFallita(r, e));
        if (!e.avviso.empty()) letti_.push_back(e.avviso);
      }
    } catch (const vb::Errore& e) {
      letti_.push_back("Stampa dei DDT non riuscita:\r\n" + e.Description() + "\r\n\r\n" +
                       stampaddt::RestaInCoda(0));
    }
  }

  // What the user read is the truth: a print stored is not told failed, a
  // print not stored is told failed (and not numbered), in Italian, and
  // "cannot know" never on a file whose outcome the program can read.
  void Veritiero(Stato stato) {
    const std::string tutti = Letti();
    EXPECT_EQ(vb::LCase(tutti).find("non è possibile sapere"), std::string::npos) << tutti;
    for (const char* inglese : {"disk", "I/O", "locked", "error", "SQLITE", "database is"})
      EXPECT_EQ(tutti.find(inglese), std::string::npos) << tutti;
    if (stato == Stato::Dopo) {
      EXPECT_EQ(tutti, "");
    }
    if (stato == Stato::Prima) {
      EXPECT_NE(tutti.find("non riuscita"), std::string::npos) << tutti;
      EXPECT_EQ(tutti.find("è stampato con il numero"), std::string::npos) << tutti;
    }
  }

  void Spazza(ModoGuasto modo) {
    VfsGuasto& vfs = VfsGuasto::Istanza();
    // Clean.
    Riparti();
    const std::string prima = Tabelle();
    vfs.Disarma();
    Stampa();
    const long n = vfs.Contate();
    vfs.Disarma();
    const std::string dopo = Tabelle();
    ASSERT_EQ(Letti(), "");
    ASSERT_GT(n, 0);
    ASSERT_NE(prima, dopo);
    ASSERT_NE(dopo.find("== MovMagTes\n2026|"), std::string::npos) << "nessun movimento registrato";
    ASSERT_EQ(Pdf(), 1);
    ASSERT_EQ(Blocchi(), 0);
    const long carta = stampante_.empty() ? 0 : Lavori();
    ASSERT_EQ(carta, stampante_.empty() ? 0 : 1);
    for (const long punto : Punti(n, 8, 4)) {
      SCOPED_TRACE(std::string("print") + guasti::NomeModo(modo) + " at " + std::to_string(punto) + " of " +
                   std::to_string(n));
      Riparti();
      const long cartaPrima = stampante_.empty() ? 0 : Lavori();
      vfs.Arma(modo, punto);
      Stampa();
      const long guasti = vfs.Guasti();
      vfs.Disarma();
      if (guasti == 0) continue;  // a full disk met no write from there on
      EXPECT_EQ(guasti::Integrita(Motore()), "ok");
      const std::string ora = Tabelle();
      const Stato stato = ora == prima ? Stato::Prima : ora == dopo ? Stato::Dopo : Stato::Altro;
      EXPECT_NE(stato, Stato::Altro) << Differenza(prima, ora) << Letti();
      Veritiero(stato);
      // The paper only for a print that is stored.
      EXPECT_EQ(Pdf(), stato == Stato::Dopo ? 1 : 0) << Letti();
      if (carta > 0) {
        EXPECT_EQ(Lavori() - cartaPrima, stato == Stato::Dopo ? 1 : 0) << Letti();
      }
      EXPECT_EQ(Blocchi(), 0) << Letti();
      if (std::getenv("DDT_GUASTI_TRACCIA"))
        std::fprintf(stderr, "PUNTO print %ld/%ld stato=%d pdf=%ld blocchi=%ld msg=%s\n", punto, n,
                     static_cast<int>(stato), Pdf(), Blocchi(), Letti().c_str());
      // The same again, the fault gone: the clean run's tables exactly.
      letti_.clear();
      Stampa();
      EXPECT_EQ(guasti::Integrita(Motore()), "ok");
      const std::string finale = Tabelle();
      EXPECT_EQ(finale, dopo) << Differenza(dopo, finale) << Letti();
      EXPECT_EQ(Letti(), "");
      EXPECT_EQ(Pdf(), 1);
      // One paper in all, whatever the fault.
      if (carta > 0) {
        EXPECT_EQ(Lavori() - cartaPrima, 1);
      }
    }
  }

  // The same to a printer queue of the test's own.
  void SpazzaInStampante(ModoGuasto modo) {
    if (const std::string assente = CupsAssente(); !assente.empty()) GTEST_SKIP() << assente;
    CodaDiProva coda("GuastiDdt");
    ASSERT_TRUE(coda.Creata());
    stampante_ = coda.Nome();
    Spazza(modo);
  }

  std::string stampante_;  // "" for the PDF alone

  std::vector<std::string> letti_;
};

TEST_F(GuastiStampa, PrintWithPostingEio) { Spazza(ModoGuasto::UnaVolta); }
TEST_F(GuastiStampa, PrintWithPostingDiskFull) { Spazza(ModoGuasto::DiscoPieno); }
TEST_F(GuastiStampa, PrintToAPrinterWithPostingEio) { SpazzaInStampante(ModoGuasto::UnaVolta); }
TEST_F(GuastiStampa, PrintToAPrinterWithPostingDiskFull) { SpazzaInStampante(ModoGuasto::DiscoPieno); }

// A printer that refuses the job of a print stored: the request is queued
// again as it was, to print again with the same number; when even that is
// refused, the user is told it is no longer queued.
TEST_F(GuastiStampa, APaperThatFailsAfterThePrintIsStoredQueuesTheRequestAgainOrSaysItCouldNot) {
  if (const std::string assente = CupsAssente(); !assente.empty()) GTEST_SKIP() << assente;
  struct Caso {
    bool rifiuta;
    const char* coda;    // the queue rows after
    const char* detto;   // what the user reads of the request
    const char* taciuto; // and must not
  };
  for (const Caso& c : {Caso{false, "mario|DDTW1|2026|3|2026-12-10 09:30:00|S|", "La richiesta resta in coda",
                             "non è più in coda"},
                        Caso{true, "", "La richiesta non è più in coda", "resta in coda"}}) {
    SCOPED_TRACE(c.rifiuta ? "riaccodamento rifiutato" : "riaccodata");
    Riparti();
    stampante_ = "NessunaStampanteGuasti";
    if (c.rifiuta)
      Motore().Esegui("Create Trigger CodaFerma Before Insert On DocDaElab Begin Select Raise(Abort, "
                      "'coda ferma'); End");
    Stampa();
    stampante_.clear();
    EXPECT_NE(Letti().find("il DDT è stampato con il numero 3 ma non è andato alla stampante"), std::string::npos)
        << Letti();
    EXPECT_NE(Letti().find(c.detto), std::string::npos) << Letti();
    EXPECT_EQ(Letti().find(c.taciuto), std::string::npos) << Letti();
    const std::string tabelle = Tabelle();
    const size_t da = tabelle.find("== DocDaElab\n") + 13, a = tabelle.find("== ", da);
    EXPECT_EQ(tabelle.substr(da, a - da), c.coda ? std::string(c.coda) + (*c.coda ? "\n" : "") : "");
    EXPECT_EQ(Blocchi(), 0);
  }
}

// A statement refused after the PDF is written (the DDT's lock not given
// back) undoes the whole print, the PDF with it; the same print again,
// once the statement passes, prints.
TEST_F(GuastiStampa, AStatementRefusedAfterThePdfLeavesNeitherThePrintNorItsPdf) {
  Riparti();
  Motore().Esegui("Create Trigger LockFermo Before Delete On LockGest When Old.Tipo = 'D' Begin Select Raise(Abort, "
      "'blocco trattenuto'); End");
  const std::string prima = Tabelle();
  Stampa();
  EXPECT_EQ(Tabelle(), prima) << Differenza(prima, Tabelle());
  EXPECT_EQ(Pdf(), 0) << Letti();
  EXPECT_NE(Letti().find("Stampa del DDT 2026/3 non riuscita"), std::string::npos) << Letti();
  EXPECT_EQ(Letti().find("è stampato con il numero"), std::string::npos) << Letti();
  Motore().Esegui("Drop Trigger LockFermo");
  letti_.clear();
  Stampa();
  EXPECT_EQ(Letti(), "");
  EXPECT_EQ(Pdf(), 1);
  EXPECT_EQ(Num("Select Count(*) as V from DocDaElab"), 0);
  EXPECT_EQ(Blocchi(), 0);
}

}  // namespace
}  // namespace prova
