// The menu server's commands to a running program, through the socket.
#include "startup/Banco.h"

#include "platform/funzioni/FunzioniComuni.h"
#include "startup/scMenuComandiClie.h"

using prova::Banco;

namespace {

// A window of the program other than the header (the expenses of a DDT),
// and the receiver of the e-invoice information.
class FormAltra : public ui::Form {
 public:
  explicit FormAltra(const std::string& nome) : ui::Form(nome) { SetCaption(nome); }
  int passaA = 0;
  int oiFeInfo = 0;
  std::vector<std::string> feInfo;
  // The program reads the receiver's state by name, so oiFeInfo has to be answered here; other
  // names go on to the base form.
  vb::Variant LeggiPerNome(const std::string& n) override {
    if (n == "oiFeInfo") return oiFeInfo;
    return ui::Form::LeggiPerNome(n);
  }
  // FeInfoLetto keeps the text of its first argument; at() throws if the call comes without one,
  // so a wrong call cannot pass unnoticed.
  vb::Variant ChiamaPerNome(const std::string& n, std::vector<vb::Variant>& a) override {
    if (n == "PassaA") return ++passaA;
    if (n == "FeInfoLetto") {
      feInfo.push_back(a.at(0).ToString());
      return vb::Variant();
    }
    return ui::Form::ChiamaPerNome(n, a);
  }
};

// Each test sends its commands to a program already started, with the header loaded, visible and,
// by its default oiInDett of -1, with no sub-form open.
class Comandi : public Banco {
 protected:
  void SetUp() override {
    Banco::SetUp();
    Avvia();
    ASSERT_TRUE(testata_.Visible());
  }
  // Builds the seven-element array of an e-invoice result: the error code is at index 2, the text
  // at 3 and the number of invoices at 6. Fe(0, "", 1234) is a success with 1234 invoices, Fe(7,
  // "x") a failure with error 7.
  menu::ValoreMenu Fe(long codice, const std::string& testo, long quante = 0) {
    return menu::ValoreMenu(std::vector<vb::Variant>{vb::Variant("FE"), vb::Variant(""), vb::Variant(codice),
                                                     vb::Variant(testo), vb::Variant(""), vb::Variant(""),
                                                     vb::Variant(quante)});
  }
};

}  // namespace

TEST_F(Comandi, EveryCommandAnswers) {
  G().gsLanciaKeyPrim = "StaDDT";
  G().gsLanciaKeySec = "sDdt";
  EXPECT_EQ(Testo(Comanda("esiste")), "True");
  // The command's case does not matter: both spellings have to give the same answer.
  EXPECT_EQ(Testo(Comanda("ESISTE")), "True");
  EXPECT_EQ(Testo(Comanda("keyprgprim")), "StaDDT");
  EXPECT_EQ(Testo(Comanda("KeyPrgSec")), "sDdt");
  EXPECT_EQ(Testo(Comanda("paramprgclie")), "$Default$");
  EXPECT_EQ(Testo(Comanda("comandoprgclie")), "");
  // An unknown command is answered with an empty value and not with an error, which Testo would
  // turn into a text beginning with "ERR".
  EXPECT_EQ(Testo(Comanda("nessuno")), "");
  EXPECT_EQ(Testo(Comanda("preppassaa")), "");
  EXPECT_EQ(testata_.passaA, 1);
  // Naming a form that is not loaded is no error either: the header stays visible and neither
  // message list gets an entry.
  EXPECT_EQ(Testo(Comanda("ritornoa", menu::ValoreMenu("frmNonCaricata"))), "");
  EXPECT_TRUE(testata_.Visible());
  EXPECT_TRUE(messaggi_.empty());
  EXPECT_TRUE(box_.empty());
  // The holder keeps the last command.
  ASSERT_TRUE(G().goMenuComandiClie);
  EXPECT_EQ(G().goMenuComandiClie->UltCom(), "ritornoa");
  EXPECT_EQ(G().goMenuComandiClie->UltParam(), "frmNonCaricata");
}

// The menu's notice that the print program has ended reaches the header,
// which shows the DDT again as the print left it.
TEST_F(Comandi, ThePrintsEndReachesTheHeader) {
  const menu::ValoreMenu fine(std::vector<vb::Variant>{vb::Variant("StaDDT"), vb::Variant("sDdt"), vb::Variant(0L)});
  EXPECT_EQ(Testo(Comanda("FineStampa", fine)), "");
  EXPECT_EQ(testata_.fineStampa, 1);
  EXPECT_TRUE(messaggi_.empty());
  EXPECT_TRUE(box_.empty());
}

TEST_F(Comandi, TheProgramAnswersACommandWhileAModalWindowWaits) {
  ui::Form modale("frmModale");
  std::string risposta;
  // The callback runs while Show(1) is waiting. Comanda turns the event loop from inside it until
  // the answer comes, and Hide then ends the wait, so the answer must be taken before hiding.
  backend_.Rispondi([&](ui::Form& f) {
    risposta = Testo(Comanda("keyprgsec"));
    f.Hide();
  });
  G().gsLanciaKeySec = "sDdt";
  modale.Show(1);
  EXPECT_EQ(risposta, "sDdt");
}

TEST_F(Comandi, AttivaBringsBackTheFormOfTheLaunch) {
  FormAltra altra("frmAltra");
  // Takes the active place away from the header, so that the command has something to bring back.
  altra.Show();
  ASSERT_EQ(ui::Screen().ActiveForm, &altra);
  EXPECT_EQ(Testo(Comanda("attiva")), "");
  EXPECT_EQ(ui::Screen().ActiveForm, &testata_);
  // Only one header, and no keys pushed without a launcher.
  int testate = 0;
  for (ui::Form* f : ui::Forms())
    if (f->Name() == "frmDdtTest") ++testate;
  EXPECT_EQ(testate, 1);
  EXPECT_EQ(testata_.attivatoDaAltri, 0);
  altra.Unload();
}

TEST_F(Comandi, PassaaOpensTheNamedFormAndAnUnknownOneEndsTheProgram) {
  // The capital F differs from the name given to RegistraForm, so this also shows that forms are
  // found whatever the case.
  EXPECT_EQ(Testo(Comanda("passaa", menu::ValoreMenu("FrmDdtTest"))), "");
  EXPECT_TRUE(testata_.Visible());
  EXPECT_TRUE(box_.empty());
  // No form is registered under this name. The refusal comes in the plain message box, hence box_
  // and not messaggi_.
  EXPECT_EQ(Testo(Comanda("passaa", menu::ValoreMenu("frmDdtTestLis"))), "");
  ASSERT_EQ(box_.size(), 1u);
  EXPECT_EQ(box_[0], "La form richiesta e' inesistente");
  Orologio();
  Orologio(100);
  // The header is still open: the end check waits for it.
  EXPECT_FALSE(Chiuso());
  testata_.Unload();
  Orologio(100);
  EXPECT_TRUE(Chiuso());
}

TEST_F(Comandi, RitornoaWithALoadedFormReopensIt) {
  EXPECT_EQ(Testo(Comanda("ritornoa", menu::ValoreMenu("frmDdtTest"))), "");
  EXPECT_EQ(ui::Screen().ActiveForm, &testata_);
  EXPECT_TRUE(box_.empty());
}

TEST_F(Comandi, EInvoiceResultsAreTold) {
  // A code of 0 reports the count, written with the thousands separator: 1234 becomes "1.234".
  EXPECT_EQ(Testo(Comanda("FEInvio", Fe(0, "", 1234))), "");
  ASSERT_EQ(messaggi_.size(), 1u);
  EXPECT_EQ(messaggi_[0], "Inviate 1.234 fatture");
  // With code 0 and a text as well, the count is still told and the text follows it as the reason
  // for the invoices not sent.
  EXPECT_EQ(Testo(Comanda("feinvio", Fe(0, "3 scartate", 2))), "");
  EXPECT_EQ(messaggi_.back(), "Inviate 2 fatture\r\nFatture non inviate per errori3 scartate");
  EXPECT_EQ(Testo(Comanda("FEInvio", Fe(7, "servizio non raggiungibile"))), "");
  EXPECT_EQ(messaggi_.back(), "Errore nell'invio delle fatture\r\nErr: 7 - servizio non raggiungibile");
  // For FEAttesa the number of waiting invoices travels in the text element, not in the count at
  // index 6.
  EXPECT_EQ(Testo(Comanda("FEAttesa", Fe(0, "3"))), "");
  EXPECT_EQ(messaggi_.back(), "Ci sono 3 fatture in attesa");
  const size_t prima = messaggi_.size();
  // No waiting invoices means no message at all, so the list must keep its length.
  EXPECT_EQ(Testo(Comanda("FEAttesa", Fe(0, "0"))), "");
  EXPECT_EQ(messaggi_.size(), prima);
  EXPECT_EQ(Testo(Comanda("FEAttesa", Fe(2, "timeout"))), "");
  EXPECT_EQ(messaggi_.back(), "Errore nella richiesta di fatture in attesa\r\nErr: 2 - timeout");
  EXPECT_EQ(Testo(Comanda("FEInfo", Fe(4, "no"))), "");
  EXPECT_EQ(messaggi_.back(), "Errore nella richiesta informazioni\r\nErr: 4 - no");
}

TEST_F(Comandi, EInvoiceInformationGoesToItsReceiver) {
  FormAltra ricevente("frmRicevente");
  ricevente.Load();
  // The global holds a plain pointer to this local form; it is set back to nullptr below, before
  // the form is unloaded and goes out of scope.
  G().goFeInfo = &ricevente;
  const size_t prima = messaggi_.size();
  EXPECT_EQ(Testo(Comanda("FEInfo", Fe(0, "stato: inviata"))), "");
  EXPECT_TRUE(ricevente.feInfo.empty());  // not listening (oiFeInfo 0)
  ricevente.oiFeInfo = 1;
  EXPECT_EQ(Testo(Comanda("FEInfo", Fe(0, "stato: inviata"))), "");
  ASSERT_EQ(ricevente.feInfo.size(), 1u);
  EXPECT_EQ(ricevente.feInfo[0], "stato: inviata");
  // Covers both sends: neither the information dropped while oiFeInfo was 0 nor the one delivered
  // opened a message.
  EXPECT_EQ(messaggi_.size(), prima);
  G().goFeInfo = nullptr;
  ricevente.Unload();
}

TEST_F(Comandi, FineWithTheExpensesOpenAsksAndMayBeRefused) {
  FormAltra spese("frmSpeseDoc");
  spese.Load();
  // Tells the program that a sub-form is open in the header, which is what makes the close request
  // ask first.
  testata_.oiInDett = 2;
  // Answer 2 refuses the close and answer 1, queued further down, confirms it.
  risposteMsg_ = {2};
  EXPECT_EQ(Testo(Comanda("fine")), "No Chiudi");
  ASSERT_EQ(messaggi_.size(), 1u);
  EXPECT_EQ(messaggi_[0], "Richiesta di chiusura del programma");
  EXPECT_TRUE(spese.Visible());  // the open sub-window is shown
  EXPECT_TRUE(testata_.Caricata());
  // Asked again, and confirmed: everything closes.
  risposteMsg_ = {1};
  EXPECT_EQ(Testo(Comanda("Fine")), "");
  EXPECT_EQ(messaggi_.size(), 2u);
  EXPECT_TRUE(Chiuso());
}

TEST_F(Comandi, AModalWindowBlocksTheCloseOnlyWhileItIsOpen) {
  ui::Form modale("frmModale");
  std::string durante;
  // The close request arrives while the modal window is still waiting, and is refused with its own
  // reason, different from the "No Chiudi" of a user's refusal.
  backend_.Rispondi([&](ui::Form& f) {
    durante = Testo(Comanda("fine"));
    f.Hide();
  });
  modale.Show(1);
  EXPECT_EQ(durante, "Maschera Modal");
  EXPECT_EQ(G().gsMotivoNoChiudi, "Maschera Modal");
  EXPECT_TRUE(testata_.Caricata());
  // A refusal later is no modal window any more.
  FormAltra spese("frmSpeseDoc");
  spese.Load();
  testata_.oiInDett = 0;
  risposteMsg_ = {2};
  EXPECT_EQ(Testo(Comanda("fine")), "No Chiudi");
  testata_.oiInDett = -1;
  modale.Unload();
  EXPECT_EQ(Testo(Comanda("fine")), "");
  EXPECT_TRUE(Chiuso());
}

TEST_F(Comandi, FineWithTheLinesAndAModalWindowOpenIsRefusedAtOnceWithoutAsking) {
  FormAltra righe("frmDDTDett");
  righe.Show();
  // With the lines open a close request would normally ask the user; the modal window has to be
  // noticed before that question is put.
  testata_.oiInDett = 1;
  ui::Form modale("frmModale");
  std::string durante;
  backend_.Rispondi([&](ui::Form& f) {
    durante = Testo(Comanda("fine"));
    f.Hide();
  });
  modale.Show(1);
  EXPECT_EQ(durante, "Maschera Modal");
  EXPECT_EQ(G().gsMotivoNoChiudi, "Maschera Modal");
  // No question stacked over the modal window.
  EXPECT_TRUE(messaggi_.empty()) << messaggi_.front();
  EXPECT_TRUE(testata_.Caricata());
  EXPECT_TRUE(righe.Caricata());
  // Once it has closed, the close request asks as before.
  risposteMsg_ = {2};
  EXPECT_EQ(Testo(Comanda("fine")), "No Chiudi");
  ASSERT_EQ(messaggi_.size(), 1u);
  EXPECT_EQ(messaggi_[0], "Richiesta di chiusura del programma");
  testata_.oiInDett = -1;
  modale.Unload();
  righe.Unload();
}

TEST_F(Comandi, AFormThatRefusesToUnloadKeepsTheProgramOpen) {
  struct Ostinata : FormAltra {
    Ostinata() : FormAltra("frmOstinata") {}
    bool rifiuta = true;
    // Any value but 0 in Cancel stops the unload; the flag lets the same form refuse the first
    // request and accept the second.
    void Form_QueryUnload(int& Cancel, int) override { Cancel = rifiuta ? 1 : 0; }
  } ostinata;
  ostinata.Load();
  EXPECT_EQ(Testo(Comanda("fine")), "No Chiudi");
  EXPECT_TRUE(ostinata.Visible());  // shown, so the user sees why
  EXPECT_TRUE(testata_.Caricata());
  // A refused close must leave the menu connection up, or the second request below could not reach
  // the program.
  EXPECT_TRUE(G().goMenuClient->Connesso());
  ostinata.rifiuta = false;
  EXPECT_EQ(Testo(Comanda("fine")), "");
  EXPECT_TRUE(Chiuso());
}

TEST_F(Comandi, TheShellToolReachesTheProgramThroughTheSameSocket) {
  // What `ddt-menu comando` and `ddt-menu elenco` send, from another thread
  // so that this one keeps serving the program.
  std::optional<menu::ValoreMenu> elenco, esiste;
  std::thread shell([&] {
    elenco = menu::RichiestaAlServer(idMenu_, "Elenco", {}, 10);
    // The command is addressed by the window id of the launch, then come its name and an empty
    // parameter.
    esiste = menu::RichiestaAlServer(idMenu_, "Comando", {finestra_, "esiste", menu::ValoreMenu()}, 10);
  });
  EXPECT_TRUE(Attendi([&] { return esiste.has_value(); }));
  shell.join();
  ASSERT_TRUE(elenco && elenco->IsArray());
  ASSERT_EQ(elenco->Elementi().size(), 1u);
  // An entry of the list begins with the window id and the program key, each followed by a tab.
  // Only that prefix is compared, so the rest of the entry is free to vary.
  EXPECT_EQ(vb::Left(elenco->Elemento(0).ToString(), vb::Len(finestra_ + "\tDDT\t")), finestra_ + "\tDDT\t");
  ASSERT_TRUE(esiste);
  EXPECT_TRUE(esiste->Valore().ToBool());
}

TEST_F(Comandi, ErrorsOutsideTheFormsGoToTheMenusMessageBox) {
  try {
    vb::Solleva(13, "Tipo non corrispondente", "frmDdtTest");
  } catch (const vb::Errore&) {
    // Called without arguments inside the handler, it takes number, description and source from
    // the error being handled: 13, the text and frmDdtTest all appear in the event.
    UtilClient::MsgErrMenu();
  }
  EXPECT_TRUE(Evento("MsgBox Errore(13): Tipo non corrispondente - frmDdtTest")) << Eventi();
  // Here description and number are given outright, with a text to put before and one to put
  // after; no source is added.
  UtilClient::MsgErrMenu(vb::Variant("Impossibile aprire il programma richiesto"), vb::Variant(7L), "Prima ", " dopo");
  EXPECT_TRUE(Evento("MsgBox Prima Errore(7): Impossibile aprire il programma richiesto dopo")) << Eventi();
  // With the menu connected the errors are shown there, and the program's own message box stays
  // unused.
  EXPECT_TRUE(box_.empty());
}

TEST_F(Comandi, BackToTheMenuWhenTheMenuIsGone) {
  // Stops the server and joins its thread. Comanda cannot be used from here on, as it needs
  // server_; the second call in TearDown finds it empty and returns.
  FermaServer();
  mainDdt::MostraMenu();
  ASSERT_EQ(box_.size(), 1u);
  EXPECT_EQ(box_[0], "Il menu non è più disponibile");
  // Without a menu, errors are still shown.
  UtilClient::MsgErrMenu(vb::Variant("perso"), vb::Variant(5L));
  ASSERT_EQ(box_.size(), 2u);
  EXPECT_EQ(box_[1], "Errore(5): perso");
}

TEST_F(Comandi, WhileTheMessageOfACommandWaitsTheMenuIsStillAnswered) {
  std::string esiste, fine;
  // Replaces the bench's own answering of the common message window, so the text has to be noted
  // by hand. The answer parameter is left as it comes.
  backend_.rispondi = [&](const std::string& t, int&) {
    messaggi_.push_back(t);
    // Only this message sends further commands, so another one raised meanwhile could not start
    // them again.
    if (t == "Inviate 12 fatture") {
      // The user has not answered yet: the menu asks whether the program
      // is alive, then asks it to close.
      esiste = Testo(Comanda("esiste"));
      // These commands are answered while the outer FEInvio still waits for its own reply; each
      // Comanda looks for the answer to its own number, so the replies do not mix.
      fine = Testo(Comanda("fine"));
    }
  };
  EXPECT_EQ(Testo(Comanda("FEInvio", Fe(0, "", 12))), "");
  EXPECT_EQ(esiste, "True");
  // The waiting message counts as a modal window for the close request.
  EXPECT_EQ(fine, "Maschera Modal");
  // The close refused while the message was up does not come back later.
  Orologio(1000);
  EXPECT_FALSE(Chiuso());
  EXPECT_TRUE(testata_.Visible());
  EXPECT_EQ(Testo(Comanda("esiste")), "True");
}
