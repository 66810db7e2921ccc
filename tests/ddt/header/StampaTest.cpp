// Printing a DDT from the header through a real menu server: the print job
// queued in DocDaElab, the values handed to the print program, and the
// program started by the menu (the server ddt-menu runs, here on a thread
// of the test).
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "common/Globali.h"
#include "ddt/header/TestataProva.h"
#include "platform/dati/GestRecordset.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/menu/ClientMenu.h"
#include "platform/menu/ServerMenu.h"
#include "platform/ui/Headless.h"
#include "support/CartellaBreve.h"
#include "support/MenuProva.h"
#include "support/StampaFinoAlVia.h"

namespace {

namespace demo = dati::demo;

class Stampa : public prova::TestataProva {
 protected:
  void SetUp() override {
    ::setenv("XDG_RUNTIME_DIR", runtime_.Dir().c_str(), 1);
    prova::TestataProva::SetUp();
    menu::ClientMenu::ImpostaAttesaMassima(10);
    dir_.Scrivi("velnor.ini", "[Base]\nTempoMaxCarStampa=3\n");
    G().gsFileIni = dir_.Percorso("velnor.ini");
  }

  void TearDown() override {
    if (f_ && f_->Caricata()) f_->Unload();
    f_.reset();
    G().goMenuClient.reset();
    menu_.Ferma();
    prova::TestataProva::TearDown();
  }

  // The menu server with the print program `comando`, and this program
  // connected to it as the menu launched it.
  void Avvia(const std::string& comando, const std::string& attesa = "300") {
    const std::string id = "d" + std::to_string(::getpid()) + "-" + std::to_string(++contatore_);
    dir_.Scrivi("menu.ini", "[Menu]\nId=" + id + "\nUtente=mario\nTerminale=CASSA1\nDitta=DEMO\nNomeDB=" +
                                dir_.Percorso("menu.db") + "\n[Ditta DEMO]\nNomeDB=" + dir_.Percorso("ditta.db") +
                                "\n[Programma]\nChiave=DDT\nForm=frmddttest\n[Stampa]\nComando=" + comando +
                                "\nAttesaAvvio=" + attesa + "\n");
    // The menu asks the program for the print program's keys while it
    // starts it, as the program's menu channel answers them.
    menu_.Avvia(dir_.Percorso("menu.ini"), id, "DDT", [](menu::ClientMenu& client) {
      client.EseguiComando = [](const std::string&, const std::string&, const std::string& com,
                                const menu::ValoreMenu&, vb::Variant& rit) {
        if (vb::UgualeTesto(com, "keyprgprim")) rit = vb::Variant(G().gsLanciaKeyPrim);
        if (vb::UgualeTesto(com, "keyprgsec")) rit = vb::Variant(G().gsLanciaKeySec);
        // The print's end goes to the header, as the program's menu channel
        // hands it on.
        if (vb::UgualeTesto(com, "FineStampa"))
          for (ui::Form* f : ui::Forms())
            if (vb::UgualeTesto(f->Name(), "frmDdtTest") && f->Caricata()) {
              std::vector<vb::Variant> nessuno;
              f->ChiamaPerNome("FineStampa", nessuno);
            }
      };
    });
    G().goMenuClient = menu_.client;
    G().gsKeyPrg = "DDT";
    G().gsParamPrg = menu_.finestra;
    finestra_ = menu_.finestra;
  }

  // A window of its own for each DDT asked for.
  frmDdtTest& Mostra(long numRif) {
    if (f_ && f_->Caricata()) f_->Unload();
    frmDdtTest& f = Testata();
    f.txt(20).SetText("2026");
    f.txt(10).SetText(std::to_string(numRif));
    f.ogComPag().EseguiTasto("Ricerca");
    EXPECT_EQ(f.ogComPag().oiFlagOpe(), 1);
    messaggi_.clear();
    return f;
  }

  long Lavori(long numRif) {
    dati::GestRecordset rs;
    const std::string k = rs.ApriRecordset(
        *db_, conn_, "",
        "Select Count(*) as N from DocDaElab Where Utente = 'mario' And Programma = 'DDT" + finestra_ +
            "' And Anno = 2026 And NumReg = " + std::to_string(numRif) + " And Comando = 'S'");
    const long n = rs.LeggiCampo(k, "N").ToLong();
    rs.ChiudiRecordset(k);
    return n;
  }

  // The menu's commands served, as the program's loop serves them, until
  // `fatto` or the seconds have passed.
  bool Attendi(const std::function<bool()>& fatto, int secondi = 10) {
    const auto fine = std::chrono::steady_clock::now() + std::chrono::seconds(secondi);
    while (std::chrono::steady_clock::now() < fine) {
      menu_.client->Servi();
      if (fatto()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return fatto();
  }

  // The print program launched ends before the next launch: on a busy
  // machine even `true` may still be running, and the next print would be
  // refused as "già in esecuzione" (what a user printing twice meets).
  // Not running is not enough: a launch that does not wait for its start
  // ("AttesaAvvio=0") may not have started yet, so every print the menu
  // was asked for must also have been announced ended.
  void AttendiFineStampa() {
    auto conta = [&](const std::string& inizio) {
      long n = 0;
      for (const auto& e : menu_.server->Eventi())
        if (e.rfind(inizio, 0) == 0) ++n;
      return n;
    };
    EXPECT_TRUE(Attendi(
        [&] {
          return conta("FineStampa ") >= conta("Stampa ") &&
                 !menu_.client->InEsecuzione("menuprginesec|StaDDT~TuttiSec");
        },
        60))
        << "il programma di stampa non è terminato: " << Eventi();
  }

  // What the print program does to a DDT it prints for the first time.
  void SegnaStampato(long numRif) {
    Sql("Update DdtTest Set Stato = 'S', NumDoc = 77, DataDoc = " +
        vb::FunzioniComuni::Istanza().ValoreSql(vb::Variant(vb::Date::FromYmd(2026, 12, 10)), vb::vbDate) +
        " Where Anno = 2026 And NumRif = " + std::to_string(numRif));
  }

  bool Evento(const std::string& e) const {
    for (const auto& x : menu_.server->Eventi())
      if (x == e) return true;
    return false;
  }
  std::string Eventi() const { return vb::Join(menu_.server->Eventi(), " / "); }

  prova::CartellaBreve runtime_;
  prova::MenuSuThread menu_;
  std::string finestra_;
  static inline int contatore_ = 0;
};

TEST_F(Stampa, ADemoDdtIsQueuedAndThePrintProgramStartedByTheMenu) {
  const std::string valori = dir_.Percorso("valori.txt");
  Avvia("cp %V '" + valori + "'; sleep 1");
  frmDdtTest& f = Mostra(demo::kDdtModificabile);
  f.ButtonComando("Stampa");
  EXPECT_TRUE(messaggi_.empty()) << vb::Join(messaggi_, " / ");
  EXPECT_EQ(Lavori(demo::kDdtModificabile), 1);
  EXPECT_TRUE(Evento("LanciaProgramma Tutti SelezioneDaFile")) << Eventi();
  const std::string attese = "StaDdtProgramma=DDT" + finestra_ + "|StaDdtTipoStampa=1";
  EXPECT_TRUE(Evento("Stampa StaDDT sDdt " + attese)) << Eventi();
  EXPECT_TRUE(Evento("Partito 0")) << Eventi();
  // The print program itself was run, with the values in its file: read
  // once it has ended, since on a busy machine its shell may not have
  // copied them yet.
  AttendiFineStampa();
  EXPECT_EQ(dir_.Leggi("valori.txt"), "StaDdtProgramma=DDT" + finestra_ + "\nStaDdtTipoStampa=1\n");
  // The header read the DDT again through the bar's search.
  EXPECT_EQ(f.ogComPag().oiFlagOpe(), 1);
}

// A DDT another program holds (its lines open at another desk), or whose
// lock this program held and lost meanwhile: nothing is queued, the print
// program is not started, and the user reads who has the DDT.
TEST_F(Stampa, ADdtAnotherProgramHoldsIsNotQueued) {
  Avvia("true");
  Sql("Insert Into LockGest (Tipo, Anno, NumReg, Utente, Stato, Ora, Gestione, Varie, Macchina) Values ('D', 2026, 3, "
      "'luigi', '0', " +
      vb::FunzioniComuni::Istanza().ValoreSql(vb::Variant(vb::Date::Now()), vb::vbDate) + ", 'D', '', 'T02')");
  frmDdtTest& f = Mostra(demo::kDdtModificabile);
  f.ButtonComando("Stampa");
  EXPECT_EQ(vb::Join(messaggi_, " / "),
            "Il DDT (anno: 2026 - Num.: 3) è in uso da luigi sul computer T02: la stampa non è partita. Stamparlo "
            "quando il documento sarà libero.");
  EXPECT_EQ(Lavori(demo::kDdtModificabile), 0);
  EXPECT_FALSE(Evento("LanciaProgramma Tutti SelezioneDaFile")) << Eventi();
  // Lost meanwhile by this program: told as such, and shown as stored.
  G().gvLockPersi.push_back({"D", 2026, 3, "luigi sul computer T02"});
  messaggi_.clear();
  f.ButtonComando("Stampa");
  ASSERT_EQ(messaggi_.size(), 1u) << vb::Join(messaggi_, " / ");
  EXPECT_NE(messaggi_[0].find("non è più bloccato da questo programma"), std::string::npos) << messaggi_[0];
  EXPECT_NE(messaggi_[0].find("luigi sul computer T02"), std::string::npos) << messaggi_[0];
  EXPECT_TRUE(G().gvLockPersi.empty());
  EXPECT_EQ(Lavori(demo::kDdtModificabile), 0);
}

// The print program has no window: the header is never left and found
// again, and learns of the print's end from the menu alone. It shows the DDT
// printed without a key pressed.
TEST_F(Stampa, TheHeaderShowsTheDdtPrintedWhenThePrintProgramEnds) {
  // The print program ends once it has printed the DDT, however late a
  // busy machine gets there.
  prova::StampaFinoAlVia stampa(dir_);
  Avvia(stampa.Comando());
  frmDdtTest& f = Mostra(demo::kDdtModificabile);
  f.ButtonComando("Stampa");
  f.timComPag_Timer();
  ASSERT_EQ(f.txt(110).Text(), "");
  SegnaStampato(demo::kDdtModificabile);
  stampa.Via();
  EXPECT_TRUE(Attendi([&] { return f.txt(110).Text() == "S"; })) << Eventi();
  EXPECT_TRUE(Evento("FineStampa " + finestra_ + " 0")) << Eventi();
  EXPECT_EQ(f.lab(110).Caption(), "Stampato");
  EXPECT_EQ(vb::Trim(f.txt(60).Text()), "77");
  EXPECT_FALSE(f.C("PicMain").Enabled());
  EXPECT_TRUE(f.C("tolComPag").Elem("Ripristino").Enabled);
  EXPECT_TRUE(messaggi_.empty()) << vb::Join(messaggi_, " / ");
}

// The end heard while the print's own command still runs (a print program
// quicker than the wait for its start) is shown once the command is over.
TEST_F(Stampa, AnEndHeardDuringTheCommandIsShownAfterIt) {
  Avvia("true", "0");
  frmDdtTest& f = Mostra(demo::kDdtModificabile);
  SegnaStampato(demo::kDdtModificabile);
  // The DDT this window's own "Stampa" sent, as that command leaves it.
  f.msDdtInStampa = f.DdtMostrato();
  f.mbComandoInCorso = true;
  f.FineStampa();
  EXPECT_EQ(f.txt(110).Text(), "");
  f.FineComando();
  f.timComPag_Timer();
  EXPECT_EQ(f.txt(110).Text(), "S");
  EXPECT_TRUE(messaggi_.empty()) << vb::Join(messaggi_, " / ");
}

// While the print program works on the DDT the header takes no edit of it:
// the user is told, and the box keeps what the DDT stores. Once the print
// has ended the first key finds the DDT printed and its box locked.
TEST_F(Stampa, NoEditReachesTheHeaderWhileItsPrintRuns) {
  Avvia("sleep 2");
  frmDdtTest& f = Mostra(demo::kDdtModificabile);
  const std::string rif = f.txt(90).Text();
  f.ButtonComando("Stampa");
  f.timComPag_Timer();
  ASSERT_TRUE(ui::utente::Fuoco(f.txt(90)));
  ui::utente::Digita(f.txt(90), "O");
  EXPECT_EQ(f.txt(90).Text(), rif);
  EXPECT_EQ(messaggi_,
            std::vector<std::string>{"Stampa del DDT in corso: la testata si potrà modificare al termine della stampa"});
  // The print program marks the DDT and ends; its notice is sent and not
  // served yet when the user types again.
  SegnaStampato(demo::kDdtModificabile);
  const auto fine = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!Evento("FineStampa " + finestra_ + " 0") && std::chrono::steady_clock::now() < fine)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  messaggi_.clear();
  ui::utente::Digita(f.txt(90), "O");
  EXPECT_EQ(f.txt(110).Text(), "S");
  EXPECT_EQ(f.txt(90).Text(), rif);
  EXPECT_FALSE(f.txt(90).Attivo());
  EXPECT_FALSE(f.InVar()) << f.ogComPag().VarDati(-1).ToString();
  EXPECT_EQ(messaggi_, std::vector<std::string>{"Lo stato del DDT è cambiato nel frattempo ed è stato riletto: "
                                                "ripetere la modifica dove è ancora possibile"});
}

// Printed by another program (no notice here): the first key typed into
// the header finds it so, is not taken, and the user is told.
TEST_F(Stampa, TheFirstKeyFindsADdtPrintedElsewhere) {
  Avvia("true", "0");
  frmDdtTest& f = Mostra(demo::kDdtModificabile);
  const std::string rif = f.txt(90).Text();
  ASSERT_TRUE(ui::utente::Fuoco(f.txt(90)));
  SegnaStampato(demo::kDdtModificabile);
  ui::utente::Digita(f.txt(90), "O");
  EXPECT_EQ(f.txt(110).Text(), "S");
  EXPECT_EQ(f.txt(90).Text(), rif);
  EXPECT_FALSE(f.InVar()) << f.ogComPag().VarDati(-1).ToString();
  EXPECT_EQ(messaggi_, std::vector<std::string>{"Il DDT (anno: 2026 - Num.: 3) è stato stampato "
                                                "nel frattempo: la modifica non è stata fatta. Ora è mostrato com'è "
                                                "memorizzato: ripetere la modifica dove è ancora possibile."});
  // The next key finds the DDT as stored: no question, no reading.
  messaggi_.clear();
  ASSERT_TRUE(ui::utente::Fuoco(f.txt(220)));
  ui::utente::Digita(f.txt(220), "X");
  EXPECT_TRUE(messaggi_.empty()) << vb::Join(messaggi_, " / ");
}

// "Stampa" on a header that still shows a DDT printed meanwhile as not
// printed (its notice never came): no reprint, no second mail the user did
// not choose. The DDT is shown as stored and the user told.
TEST_F(Stampa, AStaleHeaderSendsNoSecondPrint) {
  Avvia("true", "0");
  frmDdtTest& f = Mostra(demo::kDdtModificabile);
  SegnaStampato(demo::kDdtModificabile);
  f.ButtonComando("Stampa");
  EXPECT_EQ(messaggi_, std::vector<std::string>{"Il DDT (anno: 2026 - Num.: 3) è stato stampato "
                                                "nel frattempo: la stampa non è partita. Ora è mostrato com'è "
                                                "memorizzato: per stamparlo com'è ora premere di nuovo \"Stampa\"."});
  EXPECT_EQ(Lavori(demo::kDdtModificabile), 0);
  EXPECT_FALSE(Evento("LanciaProgramma Tutti SelezioneDaFile")) << Eventi();
  EXPECT_EQ(f.txt(110).Text(), "S");
  // Asked again on the DDT as shown now: a reprint the user chose.
  messaggi_.clear();
  f.timComPag_Timer();
  f.ButtonComando("Stampa");
  EXPECT_TRUE(messaggi_.empty()) << vb::Join(messaggi_, " / ");
  EXPECT_TRUE(Evento("Stampa StaDDT sDdt StaDdtProgramma=DDT" + finestra_ + "|StaDdtTipoStampa=2")) << Eventi();
}

TEST_F(Stampa, APrintedOrEvadedDdtIsAReprint) {
  const struct {
    long ddt;
    const char* tipo;
  } casi[] = {{demo::kDdtStampato, "2"}, {demo::kDdtEvaso, "2"}, {demo::kDdtInterno, "1"}};
  Avvia("true", "0");
  for (const auto& c : casi) {
    SCOPED_TRACE(c.ddt);
    frmDdtTest& f = Mostra(c.ddt);
    f.StampaDoc();
    EXPECT_TRUE(Evento("Stampa StaDDT sDdt StaDdtProgramma=DDT" + finestra_ + "|StaDdtTipoStampa=" + c.tipo))
        << Eventi() << " | " << vb::Join(messaggi_, " / ");
    EXPECT_EQ(Lavori(c.ddt), 1);
    AttendiFineStampa();
  }
}

TEST_F(Stampa, APrintProgramStillRunningQueuesNothing) {
  Avvia("sleep 3");
  frmDdtTest& f = Mostra(demo::kDdtModificabile);
  f.StampaDoc();
  ASSERT_EQ(Lavori(demo::kDdtModificabile), 1);
  Sql("Delete from DocDaElab");
  frmDdtTest& g = Mostra(demo::kDdtStampato);
  g.StampaDoc();
  EXPECT_EQ(messaggi_, std::vector<std::string>{
                           "Programma di stampa già in esecuzione\r\nChiuderlo e poi rilanciare la stampa"});
  EXPECT_EQ(Lavori(demo::kDdtStampato), 0);
  EXPECT_EQ(g.ogComPag().oiFlagOpe(), 1);
}

TEST_F(Stampa, AHeaderThatCannotBeSavedIsNotPrinted) {
  Avvia("true", "0");
  frmDdtTest& f = Mostra(demo::kDdtModificabile);
  f.txt(110).SetText("E");
  f.StampaDoc();
  EXPECT_TRUE(messaggi_.size() == 1u && messaggi_[0].rfind("Impossibile Salvare Ddt con stato", 0) == 0)
      << vb::Join(messaggi_, " / ");
  EXPECT_EQ(Lavori(demo::kDdtModificabile), 0);
  EXPECT_FALSE(Evento("LanciaProgramma Tutti SelezioneDaFile"));
  EXPECT_EQ(f.ogComPag().oiFlagOpe(), 1);
}

TEST_F(Stampa, ANewDdtIsNotPrinted) {
  Avvia("true", "0");
  frmDdtTest& g = Testata();
  g.ogComPag().EseguiTasto("Nuovo");
  ASSERT_EQ(g.ogComPag().oiFlagOpe(), 2);
  g.StampaDoc();
  EXPECT_FALSE(Evento("LanciaProgramma Tutti SelezioneDaFile")) << Eventi();
  EXPECT_EQ(Lavori(0), 0);
}

}  // namespace

namespace {

// A DDT without lines would go out as a paper of expenses alone, numbered
// and posted: the user is asked first and may still print it; a DDT with
// lines is printed without a question.
TEST_F(Stampa, ADdtWithoutLinesIsPrintedOnlyWhenTheUserConfirms) {
  const struct {
    bool righe;
    int risposta;  // 1 "Sì", 2 "No"; 0 no question expected
    long lavori;
  } casi[] = {{false, 2, 0}, {false, 1, 1}, {true, 0, 1}};
  Avvia("true", "0");
  for (const auto& c : casi) {
    SCOPED_TRACE(std::string(c.righe ? "con righe" : "senza righe") + ", risposta " + std::to_string(c.risposta));
    Sql("Delete from DocDaElab");
    if (!c.righe) Sql("Delete from DdtDett Where Anno = 2026 And NumRif = " + std::to_string(demo::kDdtInterno));
    frmDdtTest& f = Mostra(c.righe ? demo::kDdtModificabile : demo::kDdtInterno);
    if (c.risposta) risposte_.push_back(c.risposta);
    f.StampaDoc();
    if (c.risposta) {
      EXPECT_EQ(messaggi_, std::vector<std::string>{"Il DDT non ha righe: stamparlo comunque?"});
    } else {
      EXPECT_TRUE(messaggi_.empty()) << vb::Join(messaggi_, " / ");
    }
    EXPECT_TRUE(risposte_.empty());
    risposte_.clear();
    EXPECT_EQ(Lavori(c.righe ? demo::kDdtModificabile : demo::kDdtInterno), c.lavori);
    EXPECT_EQ(f.ogComPag().oiFlagOpe(), 1);
    AttendiFineStampa();
  }
}

}  // namespace
