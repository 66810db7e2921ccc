// A print sent by e-mail whose password the server refuses: the progress
// window asks through the print setup window's PDF/e-mail panel (the hook
// the program installs at start-up), the user types the right password,
// and the mail reaches the local SMTP server of scripts/smtp.sh. Cancelling
// the panel sends nothing and keeps the PDF.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "common/Globali.h"
#include "platform/linguaggio/MsgBox.h"
#include "platform/menu/ClientMenu.h"
#include "platform/menu/ServerMenu.h"
#include "platform/stampa/OggettoStampa.h"
#include "platform/stampa/StampaLista.h"
#include "platform/ui/Headless.h"
#include "print/AziendaUtilStampe.h"
#include "print/FrmSceltaStam.h"
#include "print/frmStampaInCorso.h"
#include "support/BackendMessaggi.h"
#include "support/CartellaTemp.h"
#include "support/MenuProva.h"
#include "support/PostaProva.h"

namespace {

using ui::utente::Clicca;

// Fixture that prepares a whole e-mail print: a menu server with a wrong password, the panel hook,
// a PDF destination and a small paginated document joined to its progress window. A test adds the
// answers to the windows and calls StampaDocumento.
class RichiestaEmail : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* h = std::getenv("DDT_SMTP_HOST");
    const char* d = std::getenv("DDT_SMTP_DIR");
    // Skipping here leaves presente_ false. GoogleTest calls TearDown even after a skipped SetUp,
    // and the flag tells it there is nothing to undo.
    if (!h || !d) GTEST_SKIP() << "server SMTP di prova assente (scripts/smtp.sh start)";
    posta_.Apri(d);
    presente_ = true;
    ui::ImpostaBackend(&backend_);
    // Message boxes are answered with OK at once, so none can hold up the test; the previous
    // handler is kept for TearDown.
    vecchio_ = vb::ImpostaGestoreMsgBox([](const std::string&, int, const std::string&) {
      return static_cast<int>(vb::vbOK);
    });
    // With giStaAtt at 1 the setup window refuses to open, so a value left by another test would
    // keep the panel from appearing.
    G().giStaAtt = 0;
    G().gdRisVidStaVid = 0;
    // The menu server with a password the SMTP server refuses.
    menu::ClientMenu::ImpostaAttesaMassima(10);
    const std::string id = "r" + std::to_string(::getpid());
    // The server, port and sender come from the script's environment. Type C together with
    // EmailCentro is what makes the sender appear with a display name in the mail that arrives.
    dir_.Scrivi("menu.ini",
                "[Menu]\nId=" + id + "\nUtente=mario\nTerminale=CASSA1\nDitta=DEMO\nNomeDB=" +
                    dir_.Percorso("menu.db") + "\n[Ditta DEMO]\nNomeDB=" + dir_.Percorso("ditta.db") +
                    "\n[Programma]\nChiave=DDT\nForm=frmddttest\n[Parametri DEMO]\n"
                    "UsaPdfCreator=S\nStampeEmail=S\nEmailTipoInvio=C\nEmailCentro=Centro Velnor\n"
                    "EmailInd=" + posta_.Mittente() + "\nEmailServerSMTP=" +
                    std::string(h) + "\nEmailNumPorta=" + std::getenv("DDT_SMTP_PORT") +
                    "\nEmailLogin=ddt\nEmailPwd=sbagliata-789\nEmailTo1=cliente@prova.test\nEmailToNum=1\n"
                    "EmailTo=cliente@prova.test\nEmailFlagNotifica=N\nEmailNumTesto=1\n"
                    "EmailFileLog=" +
                    dir_.Percorso("email.log") + "\n");
    menu_.Avvia(dir_.Percorso("menu.ini"), id, "DDT");
    G().goMenuClient = menu_.client;
    // The hook must be in place before the print starts: without it a refused password ends in a
    // message and a false answer.
    AziendaUtilStampe::gChiediDatiEmail = ChiediDatiEmailPannello;

    opz_ = std::make_shared<stampa::OpzioniStampa>();
    opz_->oiStaVid = stampa::StaStampante;
    opz_->osNomeStampante = "PDFCreator";
    opz_->CodStampa = "StaDDT";
    opz_->ScriviOpzione("PdfNomeFile", 12, vb::Variant(dir_.Percorso("ddt.pdf")));
    opz_->ScriviOpzione("EmailInvia", 12, vb::Variant(true));
    o_.SetogOpzSta(opz_);
    // The link goes both ways: the print object knows its progress window, and the window knows
    // the print.
    o_.SetofrmStampaInCorso(&avanzamento_);
    avanzamento_.ImpostaStampa(&o_);
    // Two rows are enough to give the document something to print into the PDF.
    stampa::TabellaStampa t;
    t.titolo = "Documento di trasporto";
    t.colonne = {{"Articolo", 1200, 0}, {"Quantità", 800, 1}};
    t.righe = {{"LAMPLED8", "2"}, {"VITE0410", "10"}};
    stampa::ImpaginaLista(t, {}, *opz_, o_.Doc());
  }
  void TearDown() override {
    if (!presente_) return;
    // The queued answers refer to local variables of the test that has ended, so they are dropped
    // before the window is unloaded.
    backend_.AzzeraScript();
    // The setup window is one global object used by other tests too, so it is unloaded and its
    // options released.
    FrmSceltaStam& f = FrmSceltaStamGlob();
    if (f.Caricata()) f.Unload();
    f.ogOpzSta.reset();
    AziendaUtilStampe::gChiediDatiEmail = nullptr;
    AziendaUtilStampe::goStampaEmail = nullptr;
    G().goMenuClient.reset();
    menu_.Ferma();
    vb::ImpostaGestoreMsgBox(vecchio_);
    ui::ImpostaBackend(nullptr);
  }

  prova::BackendMessaggi backend_;
  vb::GestoreMsgBox vecchio_;
  prova::CartellaTemp dir_{"richemail"};
  prova::PostaProva posta_;
  // True once the SMTP script was found and SetUp went on to change the globals.
  bool presente_ = false;
  prova::MenuSuThread menu_;
  std::shared_ptr<stampa::OpzioniStampa> opz_;
  stampa::OggettoStampa o_;
  frmStampaInCorso avanzamento_;
};

// StampaDocumento does not return until the refusal, the panel and the second attempt are over, so
// the whole dialogue has to be queued before the call.
TEST_F(RichiestaEmail, TheRefusedPasswordIsTypedInThePanelThenTheMailIsSent) {
  bool pannello = false;
  backend_.Rispondi([&](ui::Form& f) {
    // The setup window in request mode, showing the panel with the
    // refused password.
    ASSERT_EQ(f.Name(), FrmSceltaStamGlob().Name());
    // The name check just before justifies this cast, since the backend hands over a plain form.
    auto& s = static_cast<FrmSceltaStam&>(f);
    pannello = s.oiRichDatiEmail == 1000 && s.C("PicPdfEmail").Visible();
    // The panel opens with the password that was refused, so the user corrects it in place.
    EXPECT_EQ(s.txt(1015).Text(), "sbagliata-789");
    s.txt(1015).SetText("ddt-posta");
    Clicca(s.C("ComPEOk"));
  });
  std::string errore;
  ASSERT_TRUE(o_.StampaDocumento(errore)) << errore;
  EXPECT_TRUE(pannello);
  EXPECT_TRUE(backend_.ScriptFinito());
  EXPECT_NE(std::find(backend_.messaggi.begin(), backend_.messaggi.end(),
                      "Login o password non valida per spedizione email"),
            backend_.messaggi.end());
  // One message in all: the refused attempt left nothing on the server.
  const auto arrivati = posta_.Arrivati();
  ASSERT_EQ(arrivati.size(), 1u);
  EXPECT_NE(arrivati[0].find("From: \"Centro Velnor\" <" + posta_.Mittente() + ">"), std::string::npos);
  EXPECT_NE(arrivati[0].find("Content-Type: application/pdf"), std::string::npos);
  // The window is unloaded again, and the new password holds for the session.
  EXPECT_FALSE(FrmSceltaStamGlob().Caricata());
  EXPECT_EQ(menu_.client->LeggiParam("EmailPwd").ToString(), "ddt-posta");
  // The log file is written during the sending, and the refused password must not appear in it.
  EXPECT_EQ(prova::LeggiFile(dir_.Percorso("email.log")).find("sbagliata-789"), std::string::npos);
}

// Giving up on the panel makes the print fail with an error text, again without the password in
// it.
TEST_F(RichiestaEmail, CancellingThePanelSendsNothingAndKeepsThePdf) {
  backend_.Rispondi([&](ui::Form& f) {
    // "&Annulla" asks for confirmation, answered "&Sì" by the backend.
    Clicca(f.C("ComPEAnnulla"));
  });
  std::string errore;
  EXPECT_FALSE(o_.StampaDocumento(errore));
  EXPECT_FALSE(errore.empty());
  EXPECT_EQ(errore.find("sbagliata-789"), std::string::npos) << errore;
  EXPECT_TRUE(backend_.ScriptFinito());
  EXPECT_TRUE(posta_.Arrivati().empty());
  // The PDF is produced before the sending starts, so it survives the cancel.
  EXPECT_TRUE(std::filesystem::exists(dir_.Percorso("ddt.pdf")));
  EXPECT_FALSE(FrmSceltaStamGlob().Caricata());
  // Back to 0, otherwise the next ordinary opening of this shared window would still be in request
  // mode.
  EXPECT_EQ(FrmSceltaStamGlob().oiRichDatiEmail, 0);
}

}  // namespace
