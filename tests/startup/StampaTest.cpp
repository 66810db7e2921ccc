// The hand-over of a document to the separate print program: the queue
// row, the launch through the menu and the wait for its start.
#include "startup/Banco.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dati/GestRecordset.h"
#include "support/CaricoCpu.h"
#include "support/StampaFinoAlVia.h"

using prova::Banco;

namespace {

class Stampa : public Banco {
 protected:
  void TearDown() override {
    fino_.Via();
    Banco::TearDown();
  }
  // The print program, running until the test lets it end.
  std::string FinoAlVia() { return "Comando=" + fino_.Comando() + "\n"; }
  prova::StampaFinoAlVia fino_{dir_};

  int16_t Lancia(int16_t attendi = 0) {
    return AziendaUtil::LanciaStampaDoc("StaDDT", "sDdt", G().gsKeyPrg, G().gsParamPrg, {"Anno", "NumRif"},
                                        {vb::Variant(2026), vb::Variant(3L)}, -1, 2026, 3, "TuttiSec", attendi);
  }
  long Righe() {
    dati::GestRecordset rs;
    auto k = rs.ApriRecordset(*G().goDbAzienda, G().gsConnAzienda, "",
                              "Select Count(*) as N from DocDaElab Where Utente = 'mario' And Programma = 'DDT" +
                                  finestra_ + "' And Anno = 2026 And NumReg = 3 And Comando = 'S'");
    return rs.LeggiCampo(k, "N").ToLong();
  }
  long Conta(const std::string& prefisso) {
    auto e = server_->Eventi();
    return std::count_if(e.begin(), e.end(), [&](const std::string& x) { return x.rfind(prefisso, 0) == 0; });
  }
};

}  // namespace

TEST_F(Stampa, TheDocumentIsQueuedAndThePrintProgramStarted) {
  stampa_ = FinoAlVia() + "AttesaAvvio=300\n";
  Avvia();
  EXPECT_EQ(Lancia(), 0);
  EXPECT_EQ(Righe(), 1);
  EXPECT_EQ(G().gsLanciaKeyPrim, "StaDDT");
  EXPECT_TRUE(Evento("LanciaProgramma Tutti SelezioneDaFile")) << Eventi();
  // The menu asked the program itself for the keys while it waited.
  EXPECT_TRUE(Evento("Stampa StaDDT sDdt Anno=2026|NumRif=3")) << Eventi();
  const auto inizio = std::chrono::steady_clock::now();
  EXPECT_EQ(AziendaUtil::AttendiAvvioStampa("Stafat"), 0);
  const double secondi = std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
  EXPECT_TRUE(messaggi_.empty()) << messaggi_.front();
  EXPECT_GE(secondi, 0.2);
  // It asked "Partito" now and then, not in a tight loop.
  EXPECT_LE(Conta("Partito 1"), 6);
  EXPECT_TRUE(Evento("Partito 0")) << Eventi();
}

TEST_F(Stampa, APrintProgramStillRunningStopsTheLaunch) {
  stampa_ = FinoAlVia();
  Avvia();
  EXPECT_EQ(Lancia(), 0);
  EXPECT_EQ(Lancia(), -1);
  ASSERT_EQ(messaggi_.size(), 1u);
  EXPECT_EQ(messaggi_[0], "Programma di stampa già in esecuzione\r\nChiuderlo e poi rilanciare la stampa");
  EXPECT_EQ(Conta("LanciaProgramma"), 1);
}

TEST_F(Stampa, EarlierUnfinishedPrintsAreKeptOrReplaced) {
  stampa_ = "Comando=true\n";
  Avvia();
  EXPECT_EQ(Lancia(), 0);
  ASSERT_TRUE(Attendi([&] { return !G().goMenuClient->InEsecuzione("menuprginesec|StaDDT~TuttiSec"); }));
  risposteMsg_ = {2};
  EXPECT_EQ(Lancia(), -1);
  // "No": the question, then what became of the print and what to do.
  ASSERT_EQ(messaggi_.size(), 2u);
  EXPECT_EQ(messaggi_[0],
            "(DocDaElab) Risultano delle stampe non ancora concluse. Confermi la cancellazione di queste stampe?");
  EXPECT_EQ(messaggi_[1],
            "Nessuna stampa eseguita: le stampe richieste prima non sono ancora concluse e restano in attesa. Per "
            "stampare il documento scelto ripetere la stampa e rispondere «Si»: le stampe non concluse saranno "
            "cancellate.");
  EXPECT_EQ(Conta("LanciaProgramma"), 1);
  EXPECT_EQ(Righe(), 1);
  risposteMsg_ = {1};
  EXPECT_EQ(Lancia(), 0) << vb::Join(messaggi_, " / ");
  EXPECT_EQ(Conta("LanciaProgramma"), 2);
  EXPECT_EQ(Righe(), 1);
}

TEST_F(Stampa, APrintProgramThatFailsToStartIsTold) {
  stampa_ = "Comando=exit 3\nAttesaAvvio=5000\n";
  Avvia();
  EXPECT_EQ(Lancia(), 0);
  EXPECT_EQ(AziendaUtil::AttendiAvvioStampa("Stafat"), -1);
  ASSERT_EQ(messaggi_.size(), 1u);
  EXPECT_EQ(messaggi_[0], "Il programma di stampa non è partito correttamente");
}

TEST_F(Stampa, APrintProgramTheMenuCannotLaunchIsTold) {
  Avvia();
  EXPECT_EQ(Lancia(), 0);
  EXPECT_EQ(AziendaUtil::AttendiAvvioStampa("Stafat"), -1);
  ASSERT_EQ(messaggi_.size(), 1u);
  EXPECT_EQ(messaggi_[0], "Non è stato possibile lanciare in esecuzione il programma di stampa");
}

TEST_F(Stampa, AWaitThatTimesOutIsNoSuccess) {
  stampa_ = FinoAlVia() + "AttesaAvvio=60000\n";
  AvviaServer();
  dir_.Scrivi("velnor.ini", "[Parametri Generali]\nOrdIniDBase=" + dir_.Percorso("ditta.ini") +
                                "\n[Base]\nTempoMaxCarStampa=0\n");
  Avvia();
  EXPECT_EQ(Lancia(), 0);
  const auto inizio = std::chrono::steady_clock::now();
  const prova::CaricoCpu carico;
  // A menu command that arrives meanwhile is served.
  G().gsLanciaKeySec = "sDdt";
  const long t = server_->InviaComando("DDT", "keyprgsec", menu::ValoreMenu());
  EXPECT_EQ(AziendaUtil::AttendiAvvioStampa("Stafat"), -1);
  const double secondi = std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
  EXPECT_GE(secondi, 1.0);  // a limit below one second waits one second
  EXPECT_LT(secondi, 1.0 + 2.0 * carico.Dilatazione());
  ASSERT_EQ(messaggi_.size(), 1u);
  EXPECT_EQ(messaggi_[0], "Il programma di stampa è in debug o ha dei problemi a partire");
  EXPECT_LE(Conta("Partito 1"), 15);
  auto r = server_->Risposta(t);
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->valore.ToString(), "sDdt");
}

namespace {

// The launch values files in the menu's runtime folder.
std::vector<std::string> FileValori(const std::string& cartella) {
  std::vector<std::string> trovati;
  for (const auto& e : std::filesystem::directory_iterator(cartella))
    if (e.path().filename().string().rfind("velnor-lancio-", 0) == 0) trovati.push_back(e.path().string());
  return trovati;
}

}  // namespace

// The menu ends while its print program has still to read its values (a
// print program slow to start): the menu leaves the file to it, and the
// print program removes it once read, with nobody left to do it after.
TEST_F(Stampa, TheValuesFileOfAPrintProgramThatOutlivesItsMenuIsRemovedOnceRead) {
  stampa_ = "Comando=while [ ! -e '" + dir_.Percorso("via") + "' ]; do sleep 0.05; done; exec env -u DISPLAY -u " +
            "WAYLAND_DISPLAY '" + DDT_BIN_STAMPA + "' 2> '" + dir_.Percorso("stampa.log") + "'\n";
  Avvia();
  ASSERT_EQ(Lancia(), 0);
  const std::vector<std::string> valori = FileValori(runtime_.Dir());
  ASSERT_EQ(valori.size(), 1u);
  EXPECT_NE(dir_.Leggi(valori[0]).find("NumRif=3"), std::string::npos);
  FermaServer();
  // The print program has not read it yet: the menu gone, it stays for it.
  EXPECT_TRUE(std::filesystem::exists(valori[0]));
  dir_.Scrivi("via", "");
  // Read, then the menu looked for and not found: the file goes all the same.
  EXPECT_TRUE(Attendi([&] { return !std::filesystem::exists(valori[0]); }, 30000))
      << dir_.Leggi("stampa.log");
  EXPECT_TRUE(FileValori(runtime_.Dir()).empty());
}

// A values file the user names on the print program's command line is the
// user's: read and kept.
TEST_F(Stampa, AValuesFileNamedByHandIsKept) {
  const std::string valori = dir_.Percorso("miei-valori.txt");
  dir_.Scrivi("miei-valori.txt", "StaDdtProgramma=DDTW1\nStaDdtTipoStampa=1\n");
  const std::string log = dir_.Percorso("stampa.log");
  const std::string comando = "env -u DISPLAY -u WAYLAND_DISPLAY -u VELNOR_VALORI VELNOR_MENU=nessuno '" +
                              std::string(DDT_BIN_STAMPA) + "' '" + valori + "' 2> '" + log + "'";
  const int rc = std::system(comando.c_str());
  EXPECT_NE(rc, -1);
  // It read the file and went on to look for the menu.
  const std::string uscita = dir_.Leggi("stampa.log");
  EXPECT_FALSE(uscita.empty());
  EXPECT_EQ(uscita.find("va avviato dal menu"), std::string::npos) << uscita;
  EXPECT_EQ(uscita.find("valori di lancio non leggibile"), std::string::npos) << uscita;
  EXPECT_TRUE(std::filesystem::exists(valori));
}
