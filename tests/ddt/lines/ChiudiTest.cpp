// Closing the line window: commit or discard of the working copies, the
// questions on the way, and what the header is told and does afterwards.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/Globali.h"
#include "ddt/lines/RigheProva.h"
#include "platform/dati/AttesaAzione.h"
#include "platform/dati/MotoreSQLite.h"
#include "platform/dati/ServerDiProva.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/MsgBox.h"
#include "platform/ui/Form.h"
#include "services/UtilDocFattGest.h"
#include "support/CaricoCpu.h"
#include "support/FileTenuto.h"

namespace prova {
namespace {
using namespace dati::demo;

class Chiudi : public RigheProva {
 protected:
  // A fresh demo company for the next case of a table.
  void Riparti() {
    TearDown();
    db_.reset();
    std::filesystem::remove(dir_.Percorso("ditta.db"));
    messaggi_.clear();
    risposte_.clear();
    risposteBox_.clear();
    SetUp();
  }
  std::string Lock() {
    return Valore("Select Stato from LockGest Where Tipo = 'D' And Anno = 2026 And NumReg = 3", "Stato");
  }
  std::string Totale() { return Valore("Select TotDocum from DdtTest Where Anno = 2026 And NumRif = 3", "TotDocum"); }
  std::string Committed(const std::string& campo = "ValTotale") {
    return Valore("Select " + campo + " from DdtDett Where Anno = 2026 And NumRif = 3 And RigLiv = " +
                      std::to_string(kRigLivOlio),
                  campo);
  }
  double Numero(const std::string& s) { return vb::FunzioniComuni::Istanza().ValDouble(vb::Variant(s), true); }
  // The oil line's total changed by 100 and stored in the working copy.
  void CambiaRiga(frmDDTDett& d) {
    auto& p = d.ogLinPag();
    ASSERT_EQ(p.Stato(), 1);
    ASSERT_EQ(d.txt(10).Text(), "1");
    const double prima = Numero(d.txt(70).Text());
    d.txt(70).SetText(vb::FunzioniComuni::Istanza().MascheraNum(prima + 100, 2,
        {.segnaposto = "0", .schemaIntero = "0.00"}));
    ASSERT_EQ(d.ButtonComando("Salva").ToString(), "");
    ASSERT_EQ(p.Cambiato(), 1);
  }
  // The lines committed while the working lines cannot be emptied (`nega`
  // in force until `riammette`): the commit went through, so the user reads
  // no failure, the header follows the stored lines and the lock goes; the
  // rows left over are replaced by the next opening, which works.
  void SalvateAncheSenzaSvuotare(const std::vector<std::string>& nega, const std::vector<std::string>& riammette) {
    const std::string rigaPrima = Committed(), totalePrima = Totale();
    frmDDTDett& d = Righe(kDdtModificabile);
    CambiaRiga(d);
    for (const auto& sql : nega) db_->Motore(conn_).Esegui(sql);
    messaggi_.clear();
    d.Unload();
    for (const auto& sql : riammette) db_->Motore(conn_).Esegui(sql);
    EXPECT_FALSE(d.Caricata());
    EXPECT_TRUE(messaggi_.empty()) << vb::Join(messaggi_, " / ");
    EXPECT_DOUBLE_EQ(Numero(Committed()), Numero(rigaPrima) + 100);
    EXPECT_DOUBLE_EQ(Numero(Totale()), Numero(totalePrima) + 104);
    EXPECT_EQ(Lock(), "<nessuna riga>");
    EXPECT_TRUE(f_->Enabled());
    const std::string avanzate = Lavoro(kDdtModificabile);
    EXPECT_NE(avanzate, "");
    frmDDTDett& di_nuovo = Righe(kDdtModificabile);
    EXPECT_TRUE(di_nuovo.Caricata());
    EXPECT_EQ(Lavoro(kDdtModificabile), avanzate);
    EXPECT_DOUBLE_EQ(Numero(Committed()), Numero(rigaPrima) + 100);
    di_nuovo.Unload();
    EXPECT_EQ(Lavoro(kDdtModificabile), "");
    EXPECT_EQ(Lock(), "<nessuna riga>");
  }
};

struct Caso {
  const char* nome;
  int cambia;           // 0 nothing, 1 a line changed on the page, 2 changed by SQL in the working copy
  bool esciNoSalva;     // left by "EsciNoSalva" (answered OK)
  int16_t aggTest, gestDupl;
  bool committed;       // the committed rows follow the working ones
};

TEST_F(Chiudi, TheCommitDecisionTable) {
  const Caso casi[] = {
      {"changed, close box", 1, false, 0, 0, true},
      {"changed, EsciNoSalva", 1, true, 0, 0, false},
      {"changed, header change code 2", 1, true, 2, 0, true},
      {"changed, duplicated DDT", 1, true, 0, 1, true},
      {"nothing changed", 0, false, 0, 0, false},
      {"nothing changed, EsciNoSalva", 0, true, 0, 0, false},
      // The working rows are the only copy of a duplicated DDT's lines, or
      // of lines the header changed: the page need not have touched them.
      {"working copy only, duplicated DDT", 2, false, 0, 1, true},
      {"working copy only, header change code 2", 2, false, 2, 0, true},
      {"working copy only, nothing else", 2, false, 0, 0, false},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    Riparti();
    const std::string totalePrima = Totale(), rigaPrima = Committed();
    frmDDTDett& d = Righe(kDdtModificabile);
    frmDdtTest& t = *f_;
    EXPECT_FALSE(t.Enabled());
    EXPECT_EQ(t.oiInDett, 1);
    if (c.cambia == 1) CambiaRiga(d);
    if (c.cambia == 2)
      Sql("Update DdtDettApp Set ValTotale = ValTotale + 100 Where Anno = 2026 And NumRif = 3 And RigLiv = " +
          std::to_string(kRigLivOlio));
    d.oiAggTest = c.aggTest;
    d.oiGestDupl = c.gestDupl;
    messaggi_.clear();
    if (c.esciNoSalva)
      d.ButtonComando("EsciNoSalva");
    else
      d.Unload();
    EXPECT_FALSE(d.Caricata());
    // Only a discard of lines changed on the page asks.
    EXPECT_EQ(MessaggioCon("Confermi Uscita SENZA SALVATAGGIO dei Dettagli"),
              c.cambia == 1 && !c.committed && c.esciNoSalva);
    EXPECT_FALSE(MessaggioCon("Errore")) << vb::Join(messaggi_, " / ");
    EXPECT_EQ(Lavoro(kDdtModificabile), "");
    EXPECT_EQ(Lock(), "<nessuna riga>");
    EXPECT_TRUE(t.Enabled());
    EXPECT_EQ(t.oiInDett, -1);
    if (c.committed) {
      EXPECT_DOUBLE_EQ(Numero(Committed()), Numero(rigaPrima) + 100);
      // The header's footer follows the committed lines (the oil's VAT is 4%).
      EXPECT_DOUBLE_EQ(Numero(Totale()), Numero(totalePrima) + 104);
    } else {
      EXPECT_EQ(Committed(), rigaPrima);
      EXPECT_EQ(Totale(), totalePrima);
    }
  }
}

TEST_F(Chiudi, CancelOnTheExitQuestionKeepsEverythingAndTheNextCloseCommits) {
  const std::string rigaPrima = Committed();
  frmDDTDett& d = Righe(kDdtModificabile);
  CambiaRiga(d);
  const std::string lavoro = Lavoro(kDdtModificabile);
  risposteBox_ = {vb::vbCancel};
  d.ButtonComando("EsciNoSalva");
  EXPECT_TRUE(d.Caricata());
  EXPECT_TRUE(d.mbSalvaInUscita);
  EXPECT_EQ(Lavoro(kDdtModificabile), lavoro);
  EXPECT_EQ(Lock(), "7");
  EXPECT_EQ(Committed(), rigaPrima);
  EXPECT_EQ(f_->oiInDett, 1);
  d.Unload();
  EXPECT_FALSE(d.Caricata());
  EXPECT_DOUBLE_EQ(Numero(Committed()), Numero(rigaPrima) + 100);
  EXPECT_EQ(Lock(), "<nessuna riga>");
}

TEST_F(Chiudi, AFailedCommitKeepsTheWindowOnTheChangesAndTheNextCloseCommits) {
  const std::string rigaPrima = Committed(), totalePrima = Totale();
  frmDDTDett& d = Righe(kDdtModificabile);
  CambiaRiga(d);
  const std::string lavoro = Lavoro(kDdtModificabile);
  // The lot table cannot be emptied: the commit stops there.
  G().gsTabRintraccia = "TabellaCheNonEsiste";
  messaggi_.clear();
  d.Unload();
  G().gsTabRintraccia = "DdtRintraccia";
  // Nothing stored, and the user told so; the window stays on the changes
  // with the document's lock, the header waits for it.
  EXPECT_TRUE(d.Caricata());
  EXPECT_TRUE(MessaggioCon("Righe del DDT non salvate")) << vb::Join(messaggi_, " / ");
  EXPECT_TRUE(MessaggioCon("Nulla è stato salvato"));
  EXPECT_EQ(Committed(), rigaPrima);
  EXPECT_EQ(Totale(), totalePrima);
  EXPECT_EQ(Lavoro(kDdtModificabile), lavoro);
  EXPECT_NE(Lock(), "<nessuna riga>");
  EXPECT_FALSE(f_->Enabled());
  EXPECT_EQ(f_->oiInDett, 1);
  // The cause gone, the next close commits lines and totals, and the lock
  // goes with the window.
  messaggi_.clear();
  d.Unload();
  EXPECT_FALSE(d.Caricata());
  EXPECT_FALSE(MessaggioCon("Errore")) << vb::Join(messaggi_, " / ");
  EXPECT_DOUBLE_EQ(Numero(Committed()), Numero(rigaPrima) + 100);
  EXPECT_DOUBLE_EQ(Numero(Totale()), Numero(totalePrima) + 104);
  EXPECT_EQ(Lavoro(kDdtModificabile), "");
  EXPECT_EQ(Lock(), "<nessuna riga>");
  EXPECT_TRUE(f_->Enabled());
  // And the lines open again.
  frmDDTDett& di_nuovo = Righe(kDdtModificabile);
  EXPECT_TRUE(di_nuovo.Caricata());
}

TEST_F(Chiudi, AFailedCommitThenAnExitWithoutSavingLetsTheLockGo) {
  const std::string rigaPrima = Committed();
  frmDDTDett& d = Righe(kDdtModificabile);
  CambiaRiga(d);
  G().gsTabRintraccia = "TabellaCheNonEsiste";
  d.Unload();
  G().gsTabRintraccia = "DdtRintraccia";
  ASSERT_TRUE(d.Caricata());
  risposteBox_ = {vb::vbOK};  // "Confermi Uscita SENZA SALVATAGGIO dei Dettagli"
  d.ButtonComando("EsciNoSalva");
  EXPECT_FALSE(d.Caricata());
  EXPECT_EQ(Committed(), rigaPrima);
  EXPECT_EQ(Lavoro(kDdtModificabile), "");
  EXPECT_EQ(Lock(), "<nessuna riga>");
  EXPECT_TRUE(Righe(kDdtModificabile).Caricata());
}

TEST_F(Chiudi, ThePageRefusingToCloseKeepsTheWindow) {
  frmDDTDett& d = Righe(kDdtModificabile);
  d.txt(70).SetText("1234");
  risposteBox_ = {vb::vbCancel};  // "La riga è stata modificata..."
  EXPECT_FALSE(d.Unload());
  EXPECT_TRUE(d.Caricata());
  EXPECT_EQ(Lock(), "7");
  EXPECT_EQ(f_->oiInDett, 1);
}

// An opener of the test's own, to see what the window tells it.
class Opener : public ProtSottoForm {
 public:
  DatiTestataForm DatiTestata() const override { return {}; }
  std::string Zona() const override { return {}; }
  double ZonaSconto() const override { return 0; }
  double ZonaScontoLire() const override { return 0; }
  int32_t PosDett() const override { return -1; }
  void DopoSottoForm(bool pbAgg, bool pbOk) override {
    ++chiamate;
    agg = pbAgg;
    ok = pbOk;
  }
  void PostoSottoForm(int32_t, int32_t, int32_t, int32_t) override {
    if (guasto) throw vb::Errore(5, "posto non salvato");
  }
  bool guasto = false, agg = false, ok = false;
  int chiamate = 0;
};

TEST_F(Chiudi, AnErrorAfterACommitThatWentThroughStillReportsTheCommit) {
  for (bool dopoCommit : {true, false}) {
    SCOPED_TRACE(dopoCommit);
    Riparti();
    const std::string rigaPrima = Committed();
    std::string chiave = "Standard";
    ASSERT_TRUE(UtilDocFattGest::PrepDocApp("D", "Il DDT", 2026, kDdtModificabile, vb::Variant("D"), 0, chiave)
                    .ToBool());
    Opener o;
    const ParDettaglio par = Mostra(kDdtModificabile).PreparaParDettaglio(0);
    frmDDTDett& d = frmDDTDett::Istanza();
    d.Apri(o, par);
    Tick(d);
    CambiaRiga(d);
    o.guasto = true;
    if (!dopoCommit) G().gsTabRintraccia = "TabellaCheNonEsiste";
    messaggi_.clear();
    d.Unload();
    G().gsTabRintraccia = "DdtRintraccia";
    if (dopoCommit) {
      EXPECT_FALSE(d.Caricata());
      EXPECT_EQ(o.chiamate, 1);
      EXPECT_TRUE(o.agg);
      EXPECT_TRUE(o.ok);
      EXPECT_TRUE(MessaggioCon("posto non salvato"));
      EXPECT_DOUBLE_EQ(Numero(Committed()), Numero(rigaPrima) + 100);
      EXPECT_EQ(Lavoro(kDdtModificabile), "");
    } else {
      // The commit that failed keeps the window: the opener is not called
      // until it closes.
      EXPECT_TRUE(d.Caricata());
      EXPECT_EQ(o.chiamate, 0);
      EXPECT_NE(Lavoro(kDdtModificabile), "");
      EXPECT_EQ(Committed(), rigaPrima);
      o.guasto = false;
      d.Unload();
      EXPECT_FALSE(d.Caricata());
      EXPECT_EQ(o.chiamate, 1);
      EXPECT_TRUE(o.agg);
      EXPECT_TRUE(o.ok);
      EXPECT_DOUBLE_EQ(Numero(Committed()), Numero(rigaPrima) + 100);
    }
  }
}

// The same closings on the database server: the commit, the discard and
// the failed commit, each judged by the rows and the lock left.
class ChiudiServer : public Chiudi {
 protected:
  void SetUp() override {
    Chiudi::SetUp();
    ApriSuServer(server_);
  }
  void TearDown() override {
    Chiudi::TearDown();
    db_.reset();
    server_.reset();
  }
  // The program's sessions ended by the server, and gone, while it stood
  // idle; the lock of DDT 3 cleared (its presence lapsed) and taken by
  // another program.
  static void PresoAltrove(dati::Connessione& altro) {
    TerminaAltreSessioni(altro);
    // The other program's presence held by this session, its stamp fresh.
    const uint64_t gettone = 0x0123456789abcdefULL;
    altro.Interroga("SELECT pg_advisory_lock(?, ?)",
                    {vb::Variant(static_cast<int32_t>((gettone >> 31) & 0x7fffffff)),
                     vb::Variant(static_cast<int32_t>(gettone & 0x7fffffff))});
    altro.Esegui("UPDATE LockGest SET Utente = 'luigi', Macchina = 'T02', Presenza = 'P1|S|0123456789abcdef|', "
                 "Rinnovo = extract(epoch FROM now()) WHERE Tipo = 'D' AND Anno = 2026 AND NumReg = 3");
  }
  std::unique_ptr<DatabaseServer> server_;
};

TEST_F(ChiudiServer, CommitDiscardAndFailedCommit) {
  SALTA_SENZA_SERVER();
  const std::string rigaPrima = Committed();
  // Discarded.
  {
    frmDDTDett& d = Righe(kDdtModificabile);
    CambiaRiga(d);
    d.ButtonComando("EsciNoSalva");
    EXPECT_FALSE(d.Caricata());
    EXPECT_EQ(Committed(), rigaPrima);
    EXPECT_EQ(Lavoro(kDdtModificabile), "");
    EXPECT_EQ(Lock(), "<nessuna riga>");
  }
  // Committed, with the header's totals.
  {
    const std::string totalePrima = Totale();
    frmDDTDett& d = Righe(kDdtModificabile);
    CambiaRiga(d);
    d.Unload();
    EXPECT_DOUBLE_EQ(Numero(Committed()), Numero(rigaPrima) + 100);
    EXPECT_DOUBLE_EQ(Numero(Totale()), Numero(totalePrima) + 104);
    EXPECT_EQ(Lavoro(kDdtModificabile), "");
    EXPECT_EQ(Lock(), "<nessuna riga>");
  }
  // Failed: nothing stored, the window, its working rows and the lock stay;
  // the next close commits.
  {
    const std::string rigaOra = Committed();
    frmDDTDett& d = Righe(kDdtModificabile);
    CambiaRiga(d);
    const std::string lavoro = Lavoro(kDdtModificabile);
    G().gsTabRintraccia = "TabellaCheNonEsiste";
    d.Unload();
    G().gsTabRintraccia = "DdtRintraccia";
    EXPECT_TRUE(d.Caricata());
    EXPECT_EQ(Committed(), rigaOra);
    EXPECT_EQ(Lavoro(kDdtModificabile), lavoro);
    EXPECT_NE(Lock(), "<nessuna riga>");
    d.Unload();
    EXPECT_FALSE(d.Caricata());
    EXPECT_DOUBLE_EQ(Numero(Committed()), Numero(rigaOra) + 100);
    EXPECT_EQ(Lock(), "<nessuna riga>");
  }
}

// ---- the surroundings failing at the moment of the commit

// What each fault leaves and says: nothing of the commit is stored, the
// window stays on the changes with the program's own lock, the message
// gives the cause; once the cause is gone the next close stores lines and
// totals together and the lock goes.
enum class Guasto {
  DiscoPieno,  // the header's totals need room the file has not got
  FileTenuto,  // another program holds the file through the whole commit
  SenzaAliquota,  // the footer cannot run: the oil's VAT code lost its rate
};

TEST_F(Chiudi, AFaultAtTheCommitStoresNothingAndTheNextTryStoresLinesAndTotalsTogether) {
  struct CasoGuasto {
    const char* nome;
    Guasto guasto;
    const char* causa;  // part of the message
  };
  const CasoGuasto casi[] = {
      {"disk full", Guasto::DiscoPieno, "Spazio su disco insufficiente"},
      {"file held by another program", Guasto::FileTenuto, "occupato da un altro programma"},
      {"VAT rate missing", Guasto::SenzaAliquota, "Manca l'aliquota del codice IVA"},
  };
  for (const CasoGuasto& c : casi) {
    SCOPED_TRACE(c.nome);
    Riparti();
    const std::string rigaPrima = Committed(), totalePrima = Totale();
    const std::string merce = Valore("Select TotMerce from DdtTest Where Anno = 2026 And NumRif = 3", "TotMerce");
    frmDDTDett& d = Righe(kDdtModificabile);
    CambiaRiga(d);
    const std::string lavoro = Lavoro(kDdtModificabile);
    dati::Connessione& motore = db_->Motore(conn_);
    std::unique_ptr<prova::FileTenuto> tenuto;
    std::string iva, aliquota;
    if (c.guasto == Guasto::DiscoPieno) {
      // The file may not grow: any write needing a new page fails as a full
      // disk does. The header's row, rewritten, takes room with it.
      motore.Esegui("CREATE TABLE Zavorra (b BLOB)");
      motore.Esegui("CREATE TRIGGER Ingombro AFTER UPDATE ON DdtTest BEGIN "
                    "INSERT INTO Zavorra VALUES (zeroblob(400000)); END");
      motore.Esegui("PRAGMA max_page_count = 1");
    } else if (c.guasto == Guasto::FileTenuto) {
      dati::ImpostaAttesaBloccoMs(motore, 200);
      tenuto = std::make_unique<prova::FileTenuto>(dir_.Percorso("ditta.db"));
    } else {
      iva = Valore("Select Iva from DdtDett Where Anno = 2026 And NumRif = 3 And RigLiv = " +
                       std::to_string(kRigLivOlio),
                   "Iva");
      aliquota = Valore("Select Aliquota from TabIva Where Iva = '" + iva + "'", "Aliquota");
      Sql("Update TabIva Set Aliquota = Null Where Iva = '" + iva + "'");
    }
    messaggi_.clear();
    d.Unload();
    if (tenuto) tenuto->Rilascia();
    EXPECT_TRUE(d.Caricata());
    EXPECT_TRUE(MessaggioCon("Righe del DDT non salvate")) << vb::Join(messaggi_, " / ");
    EXPECT_TRUE(MessaggioCon(c.causa)) << vb::Join(messaggi_, " / ");
    EXPECT_TRUE(MessaggioCon("Nulla è stato salvato"));
    EXPECT_FALSE(MessaggioCon("in uso"));
    // Neither the line nor the header's totals.
    EXPECT_EQ(Committed(), rigaPrima);
    EXPECT_EQ(Totale(), totalePrima);
    EXPECT_EQ(Valore("Select TotMerce from DdtTest Where Anno = 2026 And NumRif = 3", "TotMerce"), merce);
    EXPECT_EQ(Lavoro(kDdtModificabile), lavoro);
    // The cause gone, the next close stores both.
    if (c.guasto == Guasto::DiscoPieno) {
      motore.Esegui("DROP TRIGGER Ingombro");
      motore.Esegui("PRAGMA max_page_count = 1073741823");
    }
    if (c.guasto == Guasto::SenzaAliquota)
      Sql("Update TabIva Set Aliquota = " + aliquota + " Where Iva = '" + iva + "'");
    messaggi_.clear();
    d.Unload();
    EXPECT_FALSE(d.Caricata());
    EXPECT_FALSE(MessaggioCon("Errore")) << vb::Join(messaggi_, " / ");
    EXPECT_DOUBLE_EQ(Numero(Committed()), Numero(rigaPrima) + 100);
    EXPECT_DOUBLE_EQ(Numero(Totale()), Numero(totalePrima) + 104);
    EXPECT_DOUBLE_EQ(Numero(Valore("Select TotMerce from DdtTest Where Anno = 2026 And NumRif = 3", "TotMerce")),
                     Numero(merce) + 100);
    EXPECT_EQ(Lock(), "<nessuna riga>");
    EXPECT_TRUE(f_->Enabled());
    // No lock of the program's own is left: the lines open again.
    messaggi_.clear();
    EXPECT_TRUE(Righe(kDdtModificabile).Caricata());
    EXPECT_FALSE(MessaggioCon("in uso")) << vb::Join(messaggi_, " / ");
  }
}

TEST_F(Chiudi, LinesStoredWhileTheirWorkingRowsCannotBeEmptiedAreToldStored) {
  SalvateAncheSenzaSvuotare(
      {"CREATE TRIGGER guasto BEFORE DELETE ON DdtDettApp BEGIN SELECT RAISE(ABORT, 'guasto'); END"},
      {"DROP TRIGGER guasto"});
}

TEST_F(ChiudiServer, LinesStoredWhileTheirWorkingRowsCannotBeEmptiedAreToldStored) {
  SALTA_SENZA_SERVER();
  SalvateAncheSenzaSvuotare(
      {"CREATE FUNCTION guasto() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'guasto'; END $$",
       "CREATE TRIGGER guasto BEFORE DELETE ON ddtdettapp FOR EACH ROW EXECUTE FUNCTION guasto()"},
      {"DROP TRIGGER guasto ON ddtdettapp"});
}

// Lines whose totals the footer declines (expenses to spread over a taxable
// amount of nothing): the lines are stored, the header's totals stay, and
// the message says both.
TEST_F(Chiudi, LinesWhoseTotalsTheFooterDeclinesAreStoredAndToldSo) {
  Sql("Update Spese Set AddebitoIva = 'R' Where Spesa = 'TRA'");
  const std::string totalePrima = Totale();
  frmDDTDett& d = Righe(kDdtModificabile);
  Sql("Update DdtDettApp Set ValTotale = 0 Where Anno = 2026 And NumRif = 3");
  d.oiAggTest = 2;
  messaggi_.clear();
  d.Unload();
  EXPECT_FALSE(d.Caricata());
  EXPECT_TRUE(MessaggioCon("Righe del DDT salvate")) << vb::Join(messaggi_, " / ");
  EXPECT_TRUE(MessaggioCon("Totali non aggiornati"));
  EXPECT_DOUBLE_EQ(Numero(Committed()), 0);
  EXPECT_EQ(Totale(), totalePrima);
  EXPECT_EQ(Lock(), "<nessuna riga>");
}

// The file held while the user, after a failed commit, leaves without
// saving: the working rows and the lock cannot be removed then, yet the
// lock is the program's own and the next opening takes it over.
TEST_F(Chiudi, AnExitWithoutSavingWhileTheFileIsHeldLeavesNoLockThatRefusesTheProgram) {
  const std::string rigaPrima = Committed();
  frmDDTDett& d = Righe(kDdtModificabile);
  CambiaRiga(d);
  dati::ImpostaAttesaBloccoMs(db_->Motore(conn_), 200);
  {
    prova::FileTenuto tenuto(dir_.Percorso("ditta.db"));
    d.Unload();
    ASSERT_TRUE(d.Caricata());
    risposteBox_ = {vb::vbOK};
    d.ButtonComando("EsciNoSalva");
  }
  EXPECT_FALSE(d.Caricata());
  EXPECT_EQ(Committed(), rigaPrima);
  EXPECT_TRUE(f_->Enabled());
  messaggi_.clear();
  frmDDTDett& di_nuovo = Righe(kDdtModificabile);
  EXPECT_TRUE(di_nuovo.Caricata());
  EXPECT_FALSE(MessaggioCon("in uso")) << vb::Join(messaggi_, " / ");
  di_nuovo.Unload();
  EXPECT_EQ(Lock(), "<nessuna riga>");
  EXPECT_EQ(Lavoro(kDdtModificabile), "");
}

// The close of the lines is one action of the user, of many statements:
// with the file held by another program past the limit it waits the limit
// once in all, not once per statement, and then tells the file busy once.
// Nothing is stored; the window stays on the changes with their working
// rows and the DDT's lock, and the next close, the file let go, stores
// lines and totals together and leaves no working row.
TEST_F(Chiudi, AFileHeldPastTheLimitIsWaitedForOnceByTheWholeClose) {
  constexpr int kLimiteMs = 1000;
  const std::string rigaPrima = Committed(), totalePrima = Totale();
  frmDDTDett& d = Righe(kDdtModificabile);
  CambiaRiga(d);
  const std::string lavoro = Lavoro(kDdtModificabile);
  ASSERT_NE(lavoro, "");
  dati::ImpostaAttesaBloccoMs(db_->Motore(conn_), kLimiteMs);
  const prova::CaricoCpu carico;
  double ms = 0;
  dati::AttesaFileNellAzione attesa;
  {
    prova::FileTenuto tenuto(dir_.Percorso("ditta.db"));
    messaggi_.clear();
    const auto inizio = std::chrono::steady_clock::now();
    {
      ui::Evento azione;
      d.Unload();
      attesa = dati::AttesaFileFinora();
    }
    ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inizio).count();
  }
  // One statement waited, the limit; the others met the file at once.
  EXPECT_EQ(attesa.volte, 1);
  EXPECT_GE(attesa.totale.count(), kLimiteMs);
  EXPECT_LT(attesa.totale.count(), kLimiteMs + 1000 * carico.Dilatazione());
  EXPECT_TRUE(d.Caricata());
  ASSERT_EQ(messaggi_.size(), 1u) << vb::Join(messaggi_, " / ");
  EXPECT_NE(messaggi_[0].find("occupato da un altro programma"), std::string::npos) << messaggi_[0];
  EXPECT_TRUE(MessaggioCon("Righe del DDT non salvate"));
  EXPECT_FALSE(MessaggioCon("in uso"));
  EXPECT_FALSE(MessaggioCon("il database ha segnalato un problema"));
  EXPECT_GE(ms, kLimiteMs);
  EXPECT_LT(ms, kLimiteMs + 2000 * carico.Dilatazione());
  EXPECT_EQ(Committed(), rigaPrima);
  EXPECT_EQ(Totale(), totalePrima);
  // The working rows kept, with their lock.
  EXPECT_EQ(Lavoro(kDdtModificabile), lavoro);
  EXPECT_NE(Lock(), "<nessuna riga>");
  messaggi_.clear();
  {
    ui::Evento azione;
    d.Unload();
  }
  EXPECT_FALSE(d.Caricata());
  for (const auto& m : messaggi_) ADD_FAILURE() << m;
  EXPECT_DOUBLE_EQ(Numero(Committed()), Numero(rigaPrima) + 100);
  EXPECT_DOUBLE_EQ(Numero(Totale()), Numero(totalePrima) + 104);
  EXPECT_EQ(Lavoro(kDdtModificabile), "");
  EXPECT_EQ(Lock(), "<nessuna riga>");
}

// The file let go while the close waits for it: the close goes through
// whole, lines, totals and working rows, and nothing is told.
TEST_F(Chiudi, AFileLetGoWithinTheLimitLetsTheWholeCloseThrough) {
  const std::string rigaPrima = Committed(), totalePrima = Totale();
  frmDDTDett& d = Righe(kDdtModificabile);
  CambiaRiga(d);
  // A limit no loaded machine reaches before the file is let go.
  dati::ImpostaAttesaBloccoMs(db_->Motore(conn_), 60000);
  prova::FileTenuto tenuto(dir_.Percorso("ditta.db"));
  std::thread rilascio([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    tenuto.Rilascia();
  });
  messaggi_.clear();
  {
    ui::Evento azione;
    d.Unload();
  }
  rilascio.join();
  EXPECT_FALSE(d.Caricata());
  for (const auto& m : messaggi_) ADD_FAILURE() << m;
  EXPECT_DOUBLE_EQ(Numero(Committed()), Numero(rigaPrima) + 100);
  EXPECT_DOUBLE_EQ(Numero(Totale()), Numero(totalePrima) + 104);
  EXPECT_EQ(Lavoro(kDdtModificabile), "");
  EXPECT_EQ(Lock(), "<nessuna riga>");
}

// On the server: the session ended at the moment the header's totals are
// written, inside the commit. Nothing of the commit is stored, seen from
// another connection; the user reads the lost connection, not a lock.
TEST_F(ChiudiServer, TheSessionEndedAtTheCommitStoresNothing) {
  SALTA_SENZA_SERVER();
  auto altro = server_->Apri(false);
  auto valore = [&](const std::string& sql) {
    const dati::Risultato r = altro->Interroga(sql);
    return r.righe.empty() ? std::string("<nessuna riga>") : r.righe[0][0].ToString();
  };
  const std::string riga = "Select ValTotale from DdtDett Where Anno = 2026 And NumRif = 3 And RigLiv = " +
                           std::to_string(kRigLivOlio);
  const std::string totale = "Select TotDocum from DdtTest Where Anno = 2026 And NumRif = 3";
  const std::string rigaPrima = valore(riga), totalePrima = valore(totale);
  frmDDTDett& d = Righe(kDdtModificabile);
  CambiaRiga(d);
  altro->Esegui(
      "CREATE FUNCTION fine_sessione() RETURNS trigger AS $$ BEGIN PERFORM pg_terminate_backend(pg_backend_pid()); "
      "RETURN NEW; END $$ LANGUAGE plpgsql");
  altro->Esegui("CREATE TRIGGER fine_sessione BEFORE UPDATE ON ddttest FOR EACH ROW EXECUTE FUNCTION fine_sessione()");
  messaggi_.clear();
  d.Unload();
  EXPECT_TRUE(d.Caricata());
  EXPECT_TRUE(MessaggioCon("Righe del DDT non salvate")) << vb::Join(messaggi_, " / ");
  EXPECT_TRUE(MessaggioCon("Nulla è stato salvato"));
  EXPECT_FALSE(MessaggioCon("in uso"));
  EXPECT_FALSE(MessaggioCon("Totali non aggiornati"));
  EXPECT_EQ(valore(riga), rigaPrima);
  EXPECT_EQ(valore(totale), totalePrima);
}
// Away from the server while the lines were open, long enough for the lock
// to be cleared and the DDT taken at another desk: closing the lines stores
// nothing and empties nothing (the working rows may be the other desk's
// now); the user reads who has the DDT, and the header shows it as stored.
TEST_F(ChiudiServer, LinesWhoseLockWasClearedMeanwhileStoreNothingAndNameItsNewHolder) {
  SALTA_SENZA_SERVER();
  auto altro = server_->Apri(false);
  auto valore = [&](const std::string& sql) {
    const dati::Risultato r = altro->Interroga(sql);
    return r.righe.empty() ? std::string("<nessuna riga>") : r.righe[0][0].ToString();
  };
  const std::string riga = "Select ValTotale from DdtDett Where Anno = 2026 And NumRif = 3 And RigLiv = " +
                           std::to_string(kRigLivOlio);
  const std::string totale = "Select TotDocum from DdtTest Where Anno = 2026 And NumRif = 3";
  const std::string rigaPrima = valore(riga), totalePrima = valore(totale);
  frmDDTDett& d = Righe(kDdtModificabile);
  CambiaRiga(d);
  const std::string lavoro = Lavoro(kDdtModificabile);
  ASSERT_NE(lavoro, "");
  // The program's sessions ended while it stood idle; the lock cleared and
  // taken by another program.
  PresoAltrove(*altro);
  messaggi_.clear();
  d.Unload();
  EXPECT_FALSE(d.Caricata());
  EXPECT_TRUE(MessaggioCon("non è più bloccato da questo programma")) << vb::Join(messaggi_, " / ");
  EXPECT_TRUE(MessaggioCon("luigi sul computer T02"));
  EXPECT_FALSE(MessaggioCon("Righe del DDT non salvate"));
  EXPECT_EQ(valore(riga), rigaPrima);
  EXPECT_EQ(valore(totale), totalePrima);
  EXPECT_EQ(Lavoro(kDdtModificabile), lavoro);
  EXPECT_EQ(valore("Select Utente from LockGest Where Tipo = 'D' And Anno = 2026 And NumReg = 3"), "luigi");
  EXPECT_TRUE(f_->Enabled());
  // The header's next save writes nothing either: the DDT is shown as
  // stored, and in use by its new holder.
  messaggi_.clear();
  f_->ButtonComando("Salva");
  EXPECT_EQ(valore(totale), totalePrima);
  EXPECT_EQ(valore("Select Utente from LockGest Where Tipo = 'D' And Anno = 2026 And NumReg = 3"), "luigi");
}
}  // namespace
}  // namespace prova
