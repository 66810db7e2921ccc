// "Ripristino" of the demo's DDT 3, printed by the print program with its
// posting, killed after each message it sends to the test server in turn,
// then run again to its end: every table as after a clean restore, which
// is every table as before the print (the printed number stays with the
// DDT, for its reprint), the costs and the progressives of its articles
// included.
//
// A clean restore counts the messages; then, for each point, on a fresh
// copy of the demo company with DDT 3 printed, a program of its own
// restores it through the proxy (tests/support/ProxyTaglio.h), armed to go
// silent right after that message: the server gets the message and does
// it, and the program is killed as the silence begins, before it hears the
// answer, as a program the user ends (or a machine that stops) at that
// moment. The server's ends of its connections are then closed, as the
// system closes a killed program's sockets, and the user asks the recovery
// of interrupted work ("ddt-db interrotti --sblocca") to clear the DDT: it
// clears a restore killed before its first step, and keeps a restore's
// marks (its locks past their first state), which the restore run again
// takes over. Another program restores the DDT again to its end.
//
// CTest runs a spread of points; DDT_TAGLIO_TUTTI=1 (or
// DDT_ARRESTO_TUTTI=1) every message, DDT_TAGLIO_PUNTI=3,17 only those.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/Globali.h"
#include "platform/dati/DittaDemo.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/ServerDiProva.h"
#include "platform/linguaggio/MsgBox.h"
#include "platform/ui/Headless.h"
#include "services/LatoMenu.h"
#include "stock/RipriDdt.h"
#include "support/BackendMessaggi.h"
#include "support/CartellaTemp.h"
#include "support/FotoServer.h"
#include "support/Processi.h"
#include "support/ProxyTaglio.h"
#include "tools/stampaddt/MovimentoDdt.h"
#include "tools/stampaddt/StampaDdt.h"

namespace prova {
namespace {

using namespace dati::demo;

const char* const kUtente = "mario";
const char* const kProgramma = "DDTW1";

// The tables of a picture (FotoServer), each with its rows.
std::map<std::string, std::string> PerTabella(const std::string& foto) {
  std::map<std::string, std::string> out;
  std::string nome;
  for (const std::string& riga : vb::Split(foto, "\n")) {
    if (riga.rfind("== ", 0) == 0) {
      nome = riga.substr(3);
      out[nome];
    } else if (!nome.empty()) {
      out[nome] += riga + "\n";
    }
  }
  return out;
}

class RipristinoArresto : public ::testing::Test {
 protected:
  void SetUp() override {
    AzzeraGlobali();
    if (ConnessioneServer().empty()) GTEST_SKIP() << "DDT_PG_CONNECT non impostata: nessun server di prova";
    G().gfLeggiParam = [](const std::string& nome, const vb::Variant& def) { return Parametro(nome, def); };
    proxy_ = std::make_unique<ProxyTaglio>(std::stoi(AttributoConnessione(ConnessioneServer(), "PORT")));
    modello_ = std::make_unique<ModelloDemo>();
  }
  void TearDown() override {
    diretta_.reset();
    server_.reset();
    modello_.reset();
    proxy_.reset();
    AzzeraGlobali();
  }

  static vb::Variant Parametro(const std::string& nome, const vb::Variant& def) {
    static const std::map<std::string, std::string> p = {{"Ditta.RagSoc", "Velnor Demo Srl"},
                                                         {"Ditta.PartIva", "04567890231"},
                                                         {"Mag.NumDecQta", "2"},
                                                         {"Mag.GesTaglie", "S"}};
    for (const auto& [k, v] : p)
      if (vb::UgualeTesto(k, nome)) return vb::Variant(v);
    return def;
  }

  // A fresh copy of the demo company; the picture of its tables before the
  // print; DDT 3 printed with its posting by the print program, on a
  // connection of its own that does not go through the proxy.
  std::string FrescaStampata() {
    diretta_.reset();
    server_ = std::make_unique<DatabaseServer>(modello_->Nome());
    diretta_ = server_->Apri(false);
    const std::string prima = FotoServer(*diretta_);
    progPrima_ = ProgSenzaData();
    diretta_->Esegui(std::string("Insert Into DocDaElab (Utente, Programma, Anno, NumReg, DataOraEvas, Comando) "
                                 "Values ('") +
                     kUtente + "', '" + kProgramma + "', " + std::to_string(kAnno) + ", " +
                     std::to_string(kDdtModificabile) + ", '2026-12-10 10:10:00', 'S')");
    const std::string cartella = dir_.Percorso("stampe" + std::to_string(++giro_));
    std::filesystem::create_directories(cartella);
    const pid_t stampa = Figlio([&] {
      AzzeraGlobali();
      G().gfLeggiParam = [](const std::string& nome, const vb::Variant& def) { return Parametro(nome, def); };
      G().goDbAzienda = std::make_shared<dati::GestDatabase>();
      dati::GestDatabase& db = *G().goDbAzienda;
      const std::string conn = db.ApriDatabase("", {.connessione = server_->Connessione()});
      G().gsConnAzienda = conn;
      stampaddt::LeggiImpostazioniMagazzino();
      stampa::OpzioniStampa o;
      o.CodStampa = "StaDDT";
      const auto coda = stampaddt::LeggiCoda(db, conn, kUtente, kProgramma);
      if (coda.size() != 1) return 31;
      const stampaddt::Esito e = stampaddt::StampaRichiesta(db, conn, kUtente, kProgramma, 1,
                                                            vb::Date::FromYmd(2026, 12, 10), o, cartella, coda[0],
                                                            false);
      if (!e.errore.empty()) {
        std::fprintf(stderr, "stampa: %s\n", e.errore.c_str());
        return 32;
      }
      db.ChiudiDatabase(conn);
      return 0;
    });
    EXPECT_EQ(Attendi(stampa), 0) << "the print of DDT 3";
    return prima;
  }

  // A program of its own restoring DDT 3 through the proxy, as the header's
  // "Ripristino" asks it, every question answered to go on. 0 when it ran
  // through with nothing to tell; 40 when it told a failure.
  // `diretto`: on a connection of its own that does not go through the
  // proxy (while the proxy holds the killed program's connections silent).
  pid_t Ripristino(bool diretto = false) {
    return Figlio([this, diretto] {
      AzzeraGlobali();
      G().gfLeggiParam = [](const std::string& nome, const vb::Variant& def) { return Parametro(nome, def); };
      auto db = std::make_shared<dati::GestDatabase>();
      G().gsConnAzienda = db->ApriDatabase(
          "", {.connessione = diretto ? server_->Connessione() : proxy_->Connessione(server_->Connessione())});
      G().goDbAzienda = db;
      servizi::ImpostaLatoMenu({[] { return std::string(kUtente); }, {}, {}});
      BackendMessaggi backend;
      // A DDT or a movement in use is answered "Esci": nothing else asks here.
      backend.rispondi = [](const std::string& testo, int& r) {
        std::fprintf(stderr, "ripristino: %s\n", testo.c_str());
        r = 2;
      };
      ui::ImpostaBackend(&backend);
      vb::ImpostaGestoreMsgBox([](const std::string& testo, int, const std::string&) {
        std::fprintf(stderr, "ripristino (domanda): %s\n", testo.c_str());
        return int(vb::vbYes);
      });
      RipriDdt::ParRipristinoDdt p;
      p.piAnno = static_cast<int16_t>(kAnno);
      p.psFattDocumento = kDocDdt;
      p.plNumRifDa = p.plNumRifA = kDdtModificabile;
      p.psInterfLotti = "N";
      RipriDdt::RipristinoDdt(p);
      const std::string avviso = RipriDdt::AvvisoEsito();
      ui::ImpostaBackend(nullptr);
      if (!avviso.empty()) {
        std::fprintf(stderr, "ripristino: %s\n", avviso.c_str());
        return 40;
      }
      return 0;
    });
  }

  // The progressive rows but the date of the last unload.
  std::string ProgSenzaData() {
    return diretta_
        ->Interroga("SELECT coalesce(string_agg(x, E'\\n' ORDER BY x), '') FROM "
                    "(SELECT (to_jsonb(r) - 'dataultscarico')::text AS x FROM articoliprog r) s")
        .righe.at(0)
        .at(0)
        .ToString();
  }

  long Conta(const std::string& sql) { return diretta_->Interroga(sql).righe.at(0).at(0).ToLong(); }
  long Stampato() {
    return Conta("SELECT count(*)::int FROM ddttest WHERE anno = " + std::to_string(kAnno) +
                 " AND numrif = " + std::to_string(kDdtModificabile) + " AND stato = 'S'");
  }

  void Percorri(bool inVolo);

  CartellaTemp dir_{"ripristino_arresto"};
  int giro_ = 0;
  std::string progPrima_;  // ProgSenzaData before the print
  std::unique_ptr<ProxyTaglio> proxy_;
  std::unique_ptr<ModelloDemo> modello_;
  std::unique_ptr<DatabaseServer> server_;
  std::unique_ptr<dati::Connessione> diretta_;
};

// `inVolo`: the second restore starts while the server still works on the
// killed program's last message: another session holds the cost rows, so
// that a write of that message waits on them, and lets them go once the
// second restore has started.
void RipristinoArresto::Percorri(bool inVolo) {
  // The clean restore.
  const std::string prima = FrescaStampata();
  const std::string stampato = FotoServer(*diretta_);
  ASSERT_EQ(Stampato(), 1);
  ASSERT_NE(stampato, prima) << "the print changed nothing";
  proxy_->Arma(0);
  ASSERT_EQ(Attendi(Ripristino()), 0) << "the clean restore";
  ASSERT_TRUE(proxy_->AttendiChiuse());
  const long n = proxy_->Contati();
  const std::vector<long> commit = proxy_->Commit();
  const std::string dopo = FotoServer(*diretta_);
  ASSERT_EQ(Stampato(), 0);
  ASSERT_EQ(Conta("SELECT count(*)::int FROM lockgest"), 0);
  // The clean restore leaves every table as before the print but the DDT's
  // own row and the numbering, which keep its printed number, the date of
  // the last unload, which a restore moves back for no article, and the
  // record of who last changed the DDT (the restore, now).
  {
    const auto a = PerTabella(prima), b = PerTabella(dopo);
    for (const auto& [tabella, righe] : a) {
      if (vb::UgualeTesto(tabella, "DdtTest") || vb::UgualeTesto(tabella, "NumerDdt") ||
          vb::UgualeTesto(tabella, "ArticoliProg") || vb::UgualeTesto(tabella, "DdtUltimoCambio"))
        continue;
      EXPECT_TRUE(b.count(tabella) && b.at(tabella) == righe)
          << tabella << " is not as before the print after a clean restore:\n"
          << DifferenzaFoto(righe, b.count(tabella) ? b.at(tabella) : "");
    }
  }
  EXPECT_EQ(ProgSenzaData(), progPrima_) << "the progressives are not as before the print after a clean restore";
  ASSERT_GT(n, 0);

  std::vector<long> punti;
  const char* tutti = std::getenv("DDT_ARRESTO_TUTTI");
  if (tutti && std::string(tutti) == "1" && !std::getenv("DDT_TAGLIO_PUNTI")) {
    for (long i = 1; i <= n; ++i) punti.push_back(i);
  } else {
    punti = PuntiTaglio(n, commit, 1, {.tratti = 12, .primi = 4});
  }
  for (long punto : punti) {
    SCOPED_TRACE("Ripristino ucciso al messaggio " + std::to_string(punto) + " di " + std::to_string(n));
    FrescaStampata();
    ASSERT_EQ(Stampato(), 1);
    std::unique_ptr<dati::Connessione> tiene;
    if (inVolo) {
      tiene = server_->Apri(false);
      tiene->IniziaTransazione();
      // The cost row of the movement's last row of an article: the rows
      // before it go through, that one waits.
      tiene->Esegui(
          "SELECT * FROM articolicosti WHERE anno = " + std::to_string(kAnno) +
          " AND articolo = (SELECT d.articolo FROM movmagdett d JOIN ddttest t ON d.anno = t.annomovim AND "
          "d.numreg = t.nummovim WHERE t.anno = " + std::to_string(kAnno) + " AND t.numrif = " +
          std::to_string(kDdtModificabile) + " AND d.articolo IS NOT NULL AND d.articolo <> '' ORDER BY d.rigliv DESC "
          "LIMIT 1) FOR UPDATE");
    }
    std::atomic<pid_t> figlio{0};
    proxy_->AlSilenzio([&figlio] {
      if (const pid_t p = figlio.load(); p > 0) kill(p, SIGKILL);
    });
    proxy_->ArmaSilenzio(punto, false, 60000);
    const pid_t p = Ripristino();
    figlio = p;
    // Silent before the pid was known: killed now.
    if (proxy_->Silenzioso()) kill(p, SIGKILL);
    // A point after the held row: the program let go on to it.
    bool lasciato = false;
    if (inVolo) {
      for (int i = 0; i < 100 && !proxy_->Silenzioso(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      if (!proxy_->Silenzioso()) {
        tiene->ConfermaTransazione();
        lasciato = true;
      }
    }
    const int esito = Attendi(p);
    const std::string ultimo = proxy_->UltimoMessaggio();
    int ancora = -2;
    std::string allArresto;
    if (inVolo) {
      // Once the server has done the killed program's last message, or waits
      // in it on the held row. A killed program's connections the server
      // is not working for end at once, as its sockets close: only the
      // message in flight outlives it.
      for (int i = 0; i < 500 && Conta("SELECT count(*)::int FROM pg_stat_activity WHERE datname = "
                                       "current_database() AND pid <> pg_backend_pid() AND state = 'active' AND "
                                       "coalesce(wait_event_type, '') <> 'Lock'") > 0;
           ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      const bool inAttesa = Conta("SELECT count(*)::int FROM pg_stat_activity WHERE datname = current_database() "
                                  "AND state = 'active' AND wait_event_type = 'Lock'") > 0;
      if (!inAttesa) {
        proxy_->Riprendi();
        EXPECT_TRUE(proxy_->AttendiChiuse());
      }
      allArresto = FotoServer(*diretta_);
      // Its locks removed by hand (its session still at work, "ddt-db
      // interrotti" would keep them), and the restore run again meanwhile.
      diretta_->Esegui("DELETE FROM lockgest");
      const pid_t di_nuovo = Ripristino(true);
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      if (!lasciato) tiene->ConfermaTransazione();
      ancora = Attendi(di_nuovo);
    }
    proxy_->Riprendi();
    const auto taglio = proxy_->Disarma();
    proxy_->AlSilenzio({});
    EXPECT_TRUE(taglio.avvenuto) << "fewer messages than the clean restore";
    EXPECT_EQ(esito, -1) << "not killed";
    ASSERT_TRUE(proxy_->AttendiChiuse()) << "the killed program's connections still open";
    if (!inVolo) {
      allArresto = FotoServer(*diretta_);
      // The user clears the DDT left locked by the program gone: a
      // restore's marks stay for the restore run again.
      if (Conta("SELECT count(*)::int FROM lockgest WHERE tipo = 'D'") > 0) {
        const bool segnato = Conta("SELECT count(*)::int FROM lockgest WHERE gestione = '1' AND stato <> '0'") > 0;
        const std::string err = dir_.Percorso("interrotti.txt");
        setenv("DDT_DB", server_->Connessione().c_str(), 1);
        const int rc = std::system((std::string("'") + DDT_BIN_DB + "' interrotti --sblocca " +
                                    std::to_string(kAnno) + "/" + std::to_string(kDdtModificabile) + " >'" + err +
                                    "' 2>&1 </dev/null")
                                       .c_str());
        unsetenv("DDT_DB");
        if (!segnato) {
          EXPECT_EQ(rc, 0) << "ddt-db interrotti --sblocca";
        } else {
          EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 1) << "ddt-db interrotti --sblocca cleared a restore's marks";
          EXPECT_NE(dir_.Leggi("interrotti.txt").find("si è interrotto a metà"), std::string::npos)
              << dir_.Leggi("interrotti.txt");
        }
      }
      // Run again to its end.
      proxy_->Arma(0);
      ancora = Attendi(Ripristino());
    }
    EXPECT_EQ(ancora, 0) << "the restore run again did not end well; last message at the kill: " << ultimo;
    const std::string finale = FotoServer(*diretta_);
    EXPECT_TRUE(finale == dopo) << "the restore run again is not the clean one; last message at the kill: " << ultimo
                                << "\n"
                                << DifferenzaFoto(dopo, finale) << "at the kill:\n"
                                << DifferenzaFoto(dopo, allArresto);
    EXPECT_EQ(Stampato(), 0);
    EXPECT_EQ(Conta("SELECT count(*)::int FROM lockgest"), 0);
    std::fprintf(stderr, "ARRESTO Ripristino %ld/%ld [%s] %s | di nuovo: %d %s\n", punto, n,
                 ultimo.substr(0, 60).c_str(), allArresto == stampato ? "stampato" : "a metà", ancora,
                 finale == dopo ? "ok" : "DIVERSO");
    if (std::getenv("DDT_ARRESTO_DETTAGLI"))
      std::fprintf(stderr, "  ultimo: %s\n%s", ultimo.c_str(), DifferenzaFoto(stampato, allArresto).c_str());
  }
}


TEST_F(RipristinoArresto, KilledAfterAnyMessageAndRunAgainLeavesTheTablesAsBeforeThePrint) { Percorri(false); }

// The same, the restore run again while the server is still doing the
// killed program's last message.
TEST_F(RipristinoArresto, RunAgainWhileTheKilledProgramsLastMessageIsStillRunning) { Percorri(true); }

}  // namespace
}  // namespace prova
