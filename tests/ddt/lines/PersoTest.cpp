// A program whose DDT's lock was cleared while it could not tell (its
// network gone and its sessions ended, then cleared by the administrator;
// its machine asleep past the lock's expiry; its presence file put back by
// a copy, then cleared), and the DDT taken at another desk: whatever it
// then does with the DDT (a line saved, the lines closed, the header saved,
// "Chiudi" answered Sì, a print) stores nothing of it and reaches nothing
// of the other desk's working rows, and the user reads who has the DDT now.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ddt/lines/RigheProva.h"
#include "expenses/frmSpeseDoc.h"
#include "support/ChiudiGriglie.h"
#include "platform/dati/BlocchiInterrotti.h"
#include "platform/dati/DittaDemo.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/GestRecordset.h"
#include "platform/dati/Motore.h"
#include "platform/dati/MotoreOdbc.h"
#include "platform/dati/Presenza.h"
#include "platform/dati/Transazioni.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Testo.h"
#include "platform/sistema/PresenzaLocale.h"
#include "platform/sistema/ProcessoLocale.h"
#include "support/CaricoCpu.h"
#include "support/DittaAlProxy.h"
#include "support/ProxyTaglio.h"

namespace prova {
namespace {

using dati::demo::kDdtModificabile;
using dati::demo::kRigLivOlio;

// How the lock was lost.
enum class Via {
  Forza,           // the network gone, the sessions ended, "--sblocca --forza"
  Scadenza,        // the machine asleep: the server ends its idle sessions, "--sblocca" once the lock expired
  FileSostituito,  // the presence file put back by a copy, "--forza" (nothing can be told)
};
// What the program then does with the DDT (a print refused likewise: the
// header's print tests).
enum class Atto { SalvaRiga, ChiudiRighe, SalvaTestata, ChiudiSi };

std::string NomeVia(Via v) {
  switch (v) {
    case Via::Forza:
      return "forza";
    case Via::Scadenza:
      return "scadenza";
    case Via::FileSostituito:
      return "file sostituito";
  }
  return {};
}
std::string NomeAtto(Atto a) {
  switch (a) {
    case Atto::SalvaRiga:
      return "riga salvata";
    case Atto::ChiudiRighe:
      return "righe chiuse";
    case Atto::SalvaTestata:
      return "testata salvata";
    case Atto::ChiudiSi:
      return "Chiudi, Sì";
  }
  return {};
}

// The other desk's program: luigi at T02, its presence held by the test.
constexpr uint64_t kGettoneB = 0x0123456789abcdefULL;
constexpr const char* kB = "luigi sul computer T02";
// What the administrator's command says of a program it finds running.
constexpr const char* kInEsecuzione = " e il programma è ancora in esecuzione";

std::string Q(const std::string& s) { return vb::FunzioniComuni::Istanza().ValoreSql(vb::Variant(s), vb::vbString); }

class Perso : public RigheProva, public ::testing::WithParamInterface<Motore> {
 protected:
  Perso() {
    // Stamps every second, a lock expired 3 s after its last; the program
    // under test does not look at its presence file meanwhile (what the
    // administrator's command reads in between is the case).
    ::setenv("DDT_PRESENZA_RINNOVO_MS", "1000", 1);
    ::setenv("DDT_PRESENZA_SCADENZA_MS", "3000", 1);
    ::setenv("DDT_PRESENZA_FILE_MS", "600000", 1);
  }
  ~Perso() override {
    ::unsetenv("DDT_PRESENZA_RINNOVO_MS");
    ::unsetenv("DDT_PRESENZA_SCADENZA_MS");
    ::unsetenv("DDT_PRESENZA_FILE_MS");
  }
  void SetUp() override {
    RigheProva::SetUp();
    if (IsSkipped() || !Server()) return;
    if (!PreparaTaglio([this](const auto&... a) { Param(a...); }, [this](const auto&... a) { ParPers(a...); }, proxy_,
                       modello_))
      GTEST_SKIP() << "DDT_PG_CONNECT is not set: no PostgreSQL test server";
  }
  void TearDown() override {
    if (proxy_) proxy_->Giu(false);
    ChiudiSpese();
    RigheProva::TearDown();
    dbB_.reset();
    luchettoB_.reset();
    if (Server()) {
      db_.reset();
      diretta_.reset();
      server_.reset();
    }
  }
  bool Server() const { return GetParam() == Motore::Server; }
  std::string File() { return dir_.Percorso("ditta.db"); }

  // A fresh demo company, reached on the server through the cable the test
  // can pull; the other desk's connection of its own.
  void Fresca() {
    dbB_.reset();
    luchettoB_.reset();
    if (Server()) {
      proxy_->Giu(false);
      ChiudiTestata();
      frmDDTDett::Rilascia();
      ApriDittaAlProxy(*proxy_, *modello_, server_, diretta_, db_, conn_);
      ApriAiuti();
    } else {
      dati::presenza::Azzera();
      DittaNuova(false, server_);
    }
    messaggi_.clear();
    dbB_ = std::make_shared<dati::GestDatabase>();
    connB_ = Server() ? dbB_->ApriDatabase("", {.connessione = server_->Connessione()}) : dbB_->ApriDatabase(File());
  }

  // One value of the first row, read at the other desk.
  std::string ValoreB(const std::string& sql) {
    dati::GestRecordset rs;
    const std::string k = rs.ApriRecordset(*dbB_, connB_, "", sql);
    std::string s;
    for (; !rs.NessunRecord(k) && !rs.FineRec(k); rs.ProssimoRec(k)) {
      for (int i = 0; i < rs.RecordsetDao(k).NumCampi(); ++i) {
        const vb::Variant& v = rs.RecordsetDao(k).Valore(i);
        s += (v.IsNull() || v.IsEmpty() ? std::string() : v.ToString()) + "|";
      }
      s += "\n";
    }
    rs.ChiudiRecordset(k);
    return s;
  }
  // The DDT as stored, and as the other desk's working rows hold it.
  std::string Memorizzato() {
    return ValoreB(
               "Select RigDet, RigLiv, Articolo, Descrizione, Qta, ValTotale from DdtDett"
               " Where Anno = 2026 And NumRif = 3 Order By RigLiv") +
           ValoreB("Select TotDocum, RifCli, Stato from DdtTest Where Anno = 2026 And NumRif = 3");
  }
  std::string LavoroB() {
    return ValoreB(
        "Select RigDet, RigLiv, Articolo, Descrizione, Qta, ValTotale from DdtDettApp"
        " Where Anno = 2026 And NumRif = 3 Order By RigLiv");
  }
  std::string Blocco() {
    return ValoreB("Select Utente, Macchina from LockGest Where Tipo = 'D' And Anno = 2026 And NumReg = 3");
  }

  // What the user has read so far.
  std::string Letti() const {
    std::string s;
    for (const auto& m : messaggi_) s += m + " / ";
    return s;
  }
  bool Letto(const std::string& parte) const { return Letti().find(parte) != std::string::npos; }

  // The administrator's command, as the administrator runs it, on the
  // company itself (not through the cable).
  std::string DdtDb(const std::string& argomenti) {
    const std::string out = dir_.Percorso("ddtdb.txt");
    // Run on the administrator's machine: its presence folder knows
    // nothing of the program's.
    const std::string altrove = dir_.Percorso("altrove");
    std::filesystem::create_directories(altrove);
    ::setenv("DDT_DB", Server() ? server_->Connessione().c_str() : File().c_str(), 1);
    const std::string riga =
        "DDT_PRESENZE_DIR='" + altrove + "' '" + DDT_BIN_DB + "' " + argomenti + " >'" + out + "' 2>&1 </dev/null";
    const int s = std::system(riga.c_str());
    ::unsetenv("DDT_DB");
    EXPECT_TRUE(WIFEXITED(s));
    return dir_.Leggi("ddtdb.txt");
  }

  // The lock of DDT 3 cleared the way `via` says, while the program holds
  // it with a line changed in its lines.
  void Perdi(Via via) {
    switch (via) {
      case Via::Forza: {
        proxy_->Giu(true);
        TerminaAltreSessioni(*diretta_);
        // --forza does not cut short the seconds the program has to take its
        // sessions up again: repeated until they are over.
        std::string detto;
        const auto fine = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < fine) {
          detto = DdtDb("interrotti --sblocca 2026/3 --forza");
          if (detto.find("sbloccato") != std::string::npos) break;
          EXPECT_NE(detto.find("può ancora riprendere"), std::string::npos) << detto;
          std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
        ASSERT_NE(detto.find("sbloccato"), std::string::npos) << detto;
        break;
      }
      case Via::Scadenza: {
        // The server ends sessions idle for a second; the machine asleep
        // sends nothing, and takes nothing up again.
        diretta_->Esegui("ALTER DATABASE " + server_->Nome() + " SET idle_session_timeout = '1s'");
        proxy_->Giu(true);
        TerminaAltreSessioni(*diretta_);
        std::string detto;
        const auto fine = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < fine) {
          detto = DdtDb("interrotti --sblocca 2026/3");
          if (detto.find("sbloccato") != std::string::npos) break;
          std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
        ASSERT_NE(detto.find("sbloccato"), std::string::npos) << detto;
        break;
      }
      case Via::FileSostituito: {
        const std::string presenze = File() + "-presenze";
        std::filesystem::copy_file(presenze, presenze + ".copia");
        std::filesystem::rename(presenze + ".copia", presenze);
        // Nothing can be told of it now: refused without the administrator's word.
        const std::string detto = DdtDb("interrotti --sblocca 2026/3");
        ASSERT_EQ(detto.find("sbloccato"), std::string::npos) << detto;
        EXPECT_NE(detto.find("sostituito"), std::string::npos) << detto;
        ASSERT_NE(DdtDb("interrotti --sblocca 2026/3 --forza").find("sbloccato"), std::string::npos);
        break;
      }
    }
  }

  // DDT 3 taken at the other desk: its lock, and its working rows with a
  // line of its own typed.
  void PrendeB() {
    const auto& fc = vb::FunzioniComuni::Istanza();
    std::string presenza = "P1|S|" + vb::presenza::Esadecimale(kGettoneB) + "|";
    std::string rinnovo = "Null";
    if (Server()) {
      diretta_->Interroga("SELECT pg_advisory_lock(?, ?)",
                          {vb::Variant(static_cast<int32_t>((kGettoneB >> 31) & 0x7fffffff)),
                           vb::Variant(static_cast<int32_t>(kGettoneB & 0x7fffffff))});
      rinnovo = "extract(epoch FROM now())";
    } else {
      luchettoB_ = vb::presenza::Luchetto::Prendi(File() + "-presenze", kGettoneB, File());
      ASSERT_TRUE(luchettoB_);
      presenza = "P1|F|" + vb::presenza::Esadecimale(kGettoneB) + "||" + luchettoB_->Identita();
    }
    dbB_->EseguiSql(connB_,
                    "Insert Into LockGest (Tipo, Anno, NumReg, Utente, Stato, Ora, Gestione, Varie, Macchina, "
                    "Processo, AvvioProcesso, Presenza) Values ('D', 2026, 3, 'luigi', '0', " +
                        fc.ValoreSql(vb::Variant(vb::Date::Now()), vb::vbDate) + ", 'D', '', 'T02', 4242, 'b', " +
                        Q(presenza) + ")");
    if (Server())
      diretta_->Esegui("UPDATE LockGest SET Rinnovo = " + rinnovo + " WHERE Tipo = 'D' AND Anno = 2026 AND NumReg = 3");
    dbB_->EseguiSql(connB_, "Delete from DdtDettApp Where Anno = 2026 And NumRif = 3");
    dbB_->EseguiSql(connB_, "Insert Into DdtDettApp Select * From DdtDett Where Anno = 2026 And NumRif = 3");
    dbB_->EseguiSql(connB_,
                    "Update DdtDettApp Set Descrizione = 'BISCOTTI di luigi' Where Anno = 2026 And "
                    "NumRif = 3 And RigLiv = " +
                        std::to_string(kRigLivOlio));
  }

  // The oil line's total changed by 100 and saved in the lines' page: ""
  // when the page took it, else why not.
  std::string CambiaRiga(frmDDTDett& d) {
    Vai(d, 1);
    const double prima = vb::FunzioniComuni::Istanza().ValDouble(vb::Variant(d.txt(70).Text()), true);
    d.txt(70).SetText(
        vb::FunzioniComuni::Istanza().MascheraNum(prima + 100, 2, {.segnaposto = "0", .schemaIntero = "0.00"}));
    return d.ButtonComando("Salva").ToString();
  }

  std::unique_ptr<ProxyTaglio> proxy_;
  std::unique_ptr<ModelloDemo> modello_;
  std::unique_ptr<dati::Connessione> diretta_;
  std::shared_ptr<dati::GestDatabase> dbB_;
  std::string connB_;
  std::unique_ptr<vb::presenza::Luchetto> luchettoB_;
};

TEST_P(Perso, AProgramThatLostItsLockWritesNothingOfTheDdtAndNamesItsNewHolder) {
  const std::vector<Via> vie =
      Server() ? std::vector<Via>{Via::Forza, Via::Scadenza} : std::vector<Via>{Via::FileSostituito};
  for (const Via via : vie)
    for (const Atto atto : {Atto::SalvaRiga, Atto::ChiudiRighe, Atto::SalvaTestata, Atto::ChiudiSi}) {
      SCOPED_TRACE(NomeVia(via) + ", " + NomeAtto(atto));
      Fresca();
      if (HasFatalFailure()) return;
      // The program has the lines open, a line changed and saved in them.
      frmDDTDett& d = Righe(kDdtModificabile);
      ASSERT_EQ(CambiaRiga(d), "") << Letti();
      const std::string memorizzato = Memorizzato();
      Perdi(via);
      if (HasFatalFailure()) return;
      PrendeB();
      if (proxy_) proxy_->Giu(false);
      const std::string lavoroB = LavoroB();
      ASSERT_NE(lavoroB.find("BISCOTTI"), std::string::npos);
      messaggi_.clear();
      switch (atto) {
        case Atto::SalvaRiga: {
          // Refused as it is saved; the window then closes by itself. The
          // desk back on the network reads it within the server's silent
          // limit of its key, never after a wait on the connection the
          // server ended meanwhile.
          const prova::CaricoCpu carico;
          const auto tasto = std::chrono::steady_clock::now();
          EXPECT_NE(CambiaRiga(d), "");
          const auto ms =
              std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - tasto).count();
          EXPECT_LT(ms, dati::SilenzioServerMs() + dati::CodaSilenzioServerMs() * carico.Dilatazione()) << Letti();
          Tick(d);
          break;
        }
        case Atto::ChiudiRighe:
          d.Unload();
          break;
        case Atto::SalvaTestata:
        case Atto::ChiudiSi: {
          d.Unload();
          ASSERT_FALSE(d.Caricata());
          EXPECT_TRUE(Letto(kB)) << Letti();
          messaggi_.clear();
          f_->txt(90).SetText("rif. dopo la perdita");
          if (atto == Atto::SalvaTestata)
            f_->ButtonComando("Salva");
          else {
            risposteBox_.push_back(vb::vbYes);  // "Salvare le modifiche?"
            f_->ButtonComando("Chiudi");
          }
          EXPECT_TRUE(Letto("le modifiche non sono state salvate")) << Letti();
          break;
        }
      }
      EXPECT_FALSE(d.Caricata());
      EXPECT_TRUE(Letto(kB)) << Letti();
      EXPECT_FALSE(Letto("Errore")) << Letti();
      EXPECT_EQ(Memorizzato(), memorizzato);
      EXPECT_EQ(LavoroB(), lavoroB);
      EXPECT_EQ(Blocco(), "luigi|T02|\n");
      EXPECT_EQ(dati::LivelloTransWorkspace(), 0);
    }
}

// The desk's network back after its lock was cleared and taken by another
// desk, its lines window left open and nobody typing: the window learns it
// by itself within seconds (its presence held again tells it to look),
// tells who has the DDT now and closes, storing and emptying nothing.
TEST_P(Perso, AnIdleLinesWindowWhoseLockLapsedClosesByItselfOnceTheNetworkIsBack) {
  if (!Server()) GTEST_SKIP() << "sul file la presenza non si perde con la rete";
  Fresca();
  frmDDTDett& d = Righe(kDdtModificabile);
  ASSERT_EQ(CambiaRiga(d), "") << Letti();
  const std::string memorizzato = Memorizzato();
  Perdi(Via::Scadenza);
  if (HasFatalFailure()) return;
  // The desk wakes: its new sessions are kept as any other's.
  diretta_->Esegui("ALTER DATABASE " + server_->Nome() + " RESET idle_session_timeout");
  PrendeB();
  const std::string lavoroB = LavoroB();
  messaggi_.clear();
  proxy_->Giu(false);
  const auto tornata = std::chrono::steady_clock::now();
  while (d.Caricata() && std::chrono::steady_clock::now() - tornata < std::chrono::seconds(30)) {
    d.Timer(d.C("timBlocco"));
    Tick(d);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  EXPECT_FALSE(d.Caricata());
  EXPECT_LE(std::chrono::steady_clock::now() - tornata, std::chrono::seconds(15));
  EXPECT_TRUE(Letto(kB)) << Letti();
  EXPECT_FALSE(Letto("Errore")) << Letti();
  EXPECT_EQ(Memorizzato(), memorizzato);
  EXPECT_EQ(LavoroB(), lavoroB);
  EXPECT_EQ(Blocco(), "luigi|T02|\n");
}

// The lines or the expenses closed with a change not saved, right as the
// desk is back and before the program has seen its lock go (no watch has
// come round): nothing is asked whose "Sì" would be refused. The window
// reads its lock as it closes, says who has the DDT and that the change is
// lost, and goes; nothing of the DDT is stored. (The header holds no lock
// while it is edited: its save finds the DDT in use, as at any time.)
TEST_P(Perso, AWindowClosedBeforeItHasSeenItsLockGoAsksNothingAndSaysTheChangeIsLost) {
  const Via via = Server() ? Via::Forza : Via::FileSostituito;
  for (const char* quale : {"righe", "spese"}) {
    SCOPED_TRACE(quale);
    Fresca();
    if (HasFatalFailure()) return;
    ui::Form* finestra = nullptr;
    if (quale == std::string("spese")) {
      Mostra(kDdtModificabile);
      f_->ButtonComando("Spese");
      frmSpeseDoc& s = FrmSpeseDoc();
      ASSERT_EQ(s.oiLoadOk(), 1) << Letti();
      s.dbgRiga().SetCol(s.Colonna("Importo"));
      s.ModificaCella("20", "");
      finestra = &s;
    } else {
      frmDDTDett& d = Righe(kDdtModificabile);
      Vai(d, 1);
      d.txt(70).SetText("123,45");
      ASSERT_FALSE(vb::TestoOVuoto(d.ogLinPag().VarDati(-1)).empty());
      finestra = &d;
    }
    ASSERT_NE(Blocco(), "") << Letti();
    const std::string memorizzato = Memorizzato() + ValoreB("Select Riga, Importo from DdtSpese Where NumRif = 3");
    Perdi(via);
    if (HasFatalFailure()) return;
    PrendeB();
    if (proxy_) proxy_->Giu(false);
    messaggi_.clear();
    risposteBox_.assign(1, vb::vbYes);
    finestra->Unload(ui::vbFormControlMenu);
    const std::string letti = Letti();
    EXPECT_EQ(letti.find("Salvare"), std::string::npos) << letti;
    EXPECT_FALSE(finestra->Caricata()) << letti;
    // Told once, whoever tells it.
    EXPECT_EQ(vb::Split(letti, kB).size(), 2u) << letti;
    EXPECT_TRUE(Letto("non ") && Letto("salvat")) << letti;
    EXPECT_FALSE(Letto("Errore")) << letti;
    EXPECT_EQ(Memorizzato() + ValoreB("Select Riga, Importo from DdtSpese Where NumRif = 3"), memorizzato);
    EXPECT_EQ(Blocco(), "luigi|T02|\n");
    EXPECT_EQ(dati::LivelloTransWorkspace(), 0);
  }
}

// The program's presence session refused as it is taken up again (the
// server past its connections), then every session of the program ended
// while it works on: the program still reaches the server, and holds its
// presence on its own session. Its lock is never judged gone, whatever
// asks (the administrator's command, with --forza too, another start), and
// it goes on writing its DDT.
TEST_P(Perso, AProgramStillConnectedKeepsItsLockWhenItsPresenceSessionIsRefused) {
  if (!Server()) GTEST_SKIP() << "la presenza su una sessione a parte è del server";
  Fresca();
  frmDDTDett& d = Righe(kDdtModificabile);
  proxy_->RifiutaPresenza(true);
  auto stampaVecchia = [&] {
    const dati::Risultato r = diretta_->Interroga(
        "SELECT (extract(epoch FROM now()) - Rinnovo)::float8 FROM LockGest WHERE Tipo = 'D' AND Anno = 2026 AND "
        "NumReg = 3");
    return !r.righe.empty() && r.righe[0][0].ToDouble() > 4.0;
  };
  auto ancoraSuo = [&](const std::string& quando, bool vecchia) {
    SCOPED_TRACE(quando);
    EXPECT_EQ(stampaVecchia(), vecchia);
    for (const char* comando : {"interrotti --sblocca 2026/3", "interrotti --sblocca 2026/3 --forza"}) {
      const std::string detto = DdtDb(comando);
      EXPECT_EQ(detto.find("sbloccato"), std::string::npos) << detto;
      EXPECT_NE(detto.find("in esecuzione"), std::string::npos) << detto;
    }
    // What another start of the same user asks of it.
    const std::vector<dati::interrotti::Blocco> blocchi =
        dati::interrotti::Leggi(*dbB_, connB_, " AND Anno = 2026 AND NumReg = 3");
    ASSERT_EQ(blocchi.size(), 1u);
    EXPECT_EQ(dati::interrotti::Esamina(blocchi[0], dbB_->Motore(connB_)).verdetto, dati::interrotti::Verdetto::InUso);
    EXPECT_EQ(Blocco(), "mario|" + vb::processi::NomeMacchina().substr(0, 64) + "|\n");
  };
  // The presence's own session ended, and refused each time it is tried
  // again: its stamps stop.
  diretta_->Interroga(
      "SELECT count(pg_terminate_backend(pid))::int FROM pg_stat_activity"
      " WHERE datname = current_database() AND application_name LIKE 'ddt-presenza%'");
  const auto fine = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!stampaVecchia() && std::chrono::steady_clock::now() < fine)
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  ancoraSuo("sessione della presenza rifiutata", true);
  // Every session of the program ended; it goes on with the next line,
  // and stamps its rows itself as it writes.
  TerminaAltreSessioni(*diretta_);
  EXPECT_EQ(CambiaRiga(d), "") << Letti();
  ancoraSuo("sessione del programma ripresa", false);
  messaggi_.clear();
  d.Unload();
  EXPECT_FALSE(d.Caricata());
  EXPECT_EQ(Letti(), "");
  EXPECT_EQ(ValoreB("Select Count(*) As N From LockGest"), "0|\n");
}

// The presence file removed, or put back by a copy, while the program
// works: what the administrator reads meanwhile is that nothing can be
// told (never that the program ended), and within seconds the program has
// taken its presence again on the file that has the name, and is running
// for whoever asks.
TEST_P(Perso, APresenceFileRemovedOrReplacedIsTakenAgainByTheLiveProgram) {
  if (Server()) GTEST_SKIP() << "il file delle presenze è della ditta su file";
  ::setenv("DDT_PRESENZA_FILE_MS", "200", 1);
  for (const bool togli : {false, true}) {
    SCOPED_TRACE(togli ? "tolto" : "sostituito da una copia");
    Fresca();
    frmDDTDett& d = Righe(kDdtModificabile);
    const std::string presenze = File() + "-presenze";
    if (togli) {
      std::filesystem::remove(presenze);
    } else {
      std::filesystem::copy_file(presenze, presenze + ".copia");
      std::filesystem::rename(presenze + ".copia", presenze);
    }
    std::string detto;
    const auto fine = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    do {
      detto = DdtDb("interrotti --sblocca 2026/3");
      EXPECT_EQ(detto.find("sbloccato"), std::string::npos) << detto;
      if (detto.find(kInEsecuzione) != std::string::npos) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } while (std::chrono::steady_clock::now() < fine);
    EXPECT_NE(detto.find(kInEsecuzione), std::string::npos) << detto;
    EXPECT_TRUE(std::filesystem::exists(presenze));
    // It writes on, and closes its lines as ever.
    EXPECT_EQ(CambiaRiga(d), "") << Letti();
    messaggi_.clear();
    d.Unload();
    EXPECT_FALSE(d.Caricata());
    EXPECT_EQ(Letti(), "");
  }
}

INSTANTIATE_TEST_SUITE_P(Motori, Perso, ::testing::Values(Motore::SQLite, Motore::Server), NomeMotore);

}  // namespace
}  // namespace prova
