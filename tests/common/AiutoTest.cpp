/*
 * Checks which help requests the F1 key produces, without opening a real viewer. The fixture
 * installs a viewer callback that records each request, gives the focus to a field of a small form
 * and calls GestTastoF1. The tests then look at the recorded commands, the key code and the text
 * of a message. The last test goes through the desktop launcher instead, with a script found
 * through PATH.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "common/Globali.h"
#include "common/modHTMLHelp.h"
#include "platform/sistema/Aiuto.h"
#include "platform/ui/Headless.h"
#include "support/CartellaTemp.h"

using ui::Form;
using ui::HeadlessAttivo;
using vb::aiuto::Richiesta;
namespace utente = ui::utente;

namespace {

// Three text boxes cover the ways a topic is found. Number 2 has its own, 42. Number 1 has none,
// nor has its picture box, so the frame's 31000 applies two containers up. Number 3 stands
// directly on the form and falls back to 500.
class Scheda : public Form {
 public:
  Scheda() : Form("frmScheda") {
    SetHelpContextID(500);
    auto& fra = Crea(ui::Tipo::Frame, "fraDati");
    fra.SetHelpContextID(31000);
    auto& pic = Crea(ui::Tipo::PictureBox, "picDentro");
    pic.SetContainer(&fra);
    auto& t1 = Crea(ui::Tipo::TextBox, "txt", 1);
    t1.SetContainer(&pic);
    t1.SetTabIndex(1);
    auto& t2 = Crea(ui::Tipo::TextBox, "txt", 2);
    t2.SetHelpContextID(42);
    t2.SetTabIndex(2);
    auto& t3 = Crea(ui::Tipo::TextBox, "txt", 3);
    t3.SetTabIndex(3);
  }
};

class Aiuto : public ::testing::Test {
 protected:
  void SetUp() override {
    HeadlessAttivo().AzzeraScript();
    AzzeraGlobali();
    G().gdRisVidMsgCom = -1;
    richieste_.clear();
    // The answer is viewer_, so a test can play a desktop without a viewer by setting it to false.
    prima_ = vb::aiuto::ImpostaVisualizzatore([this](const Richiesta& r) {
      richieste_.push_back(r);
      return viewer_;
    });
    // The file has to exist, because a missing help file leads to a message and no request.
    dir_.Scrivi("Ddt.chm", "ITSF");
    f_.Show();
  }
  void TearDown() override {
    f_.Unload();
    // The recording callback captures this fixture, so it must be gone before the fixture is
    // destroyed.
    vb::aiuto::ImpostaVisualizzatore(prima_);
    HeadlessAttivo().AzzeraScript();
    AzzeraGlobali();
  }

  // F1 with a shift state on the form; the text of a message it showed.
  bool F1(int shift = 0, long contesto = -1, int* codice = nullptr) {
    // The handler takes the key code by reference and sets it to 0 when it has used the key, so a
    // local copy is passed and handed back on request.
    int k = ui::vbKeyF1;
    bool r = modHTMLHelp::GestTastoF1(k, shift, f_, contesto);
    if (codice) *codice = k;
    return r;
  }
  // Queues the answer to a message that appears later, so it must be called before F1. The text is
  // read before the button is clicked.
  void RispondiMessaggio() {
    HeadlessAttivo().Rispondi([this](Form& m) {
      messaggio_ = m.C("LabMessaggio").Caption();
      utente::Clicca(m.C("ComEsegui", 0));
    });
  }

  prova::CartellaTemp dir_{"aiuto"};
  Scheda f_;
  std::vector<Richiesta> richieste_;
  bool viewer_ = true;
  std::string messaggio_;
  vb::aiuto::Visualizzatore prima_;
};

}  // namespace

// Plain F1 makes two requests in a fixed order: first the contents, then the topic of the field.
TEST_F(Aiuto, F1OpensTheContentsAndTheTopicOfTheFocusedField) {
  G().gsFileHelp = dir_.Percorso("Ddt.chm");
  utente::Fuoco(f_.C("txt", 2));
  int codice = -1;
  EXPECT_TRUE(F1(0, -1, &codice));
  EXPECT_EQ(codice, 0);
  ASSERT_EQ(richieste_.size(), 2u);
  EXPECT_EQ(richieste_[0].comando, vb::aiuto::HH_DISPLAY_TOC);
  EXPECT_EQ(richieste_[0].file, dir_.Percorso("Ddt.chm"));
  EXPECT_EQ(richieste_[1].comando, vb::aiuto::HH_HELP_CONTEXT);
  EXPECT_EQ(richieste_[1].dati, 42);
}

TEST_F(Aiuto, FieldWithoutTopicTakesItsContainers) {
  G().gsFileHelp = dir_.Percorso("Ddt.chm");
  utente::Fuoco(f_.C("txt", 1));
  EXPECT_TRUE(F1());
  ASSERT_EQ(richieste_.size(), 2u);
  EXPECT_EQ(richieste_[1].dati, 31000);
}

TEST_F(Aiuto, FieldWithoutTopicAnywhereTakesTheForms) {
  G().gsFileHelp = dir_.Percorso("Ddt.chm");
  utente::Fuoco(f_.C("txt", 3));
  EXPECT_TRUE(F1());
  EXPECT_EQ(richieste_.at(1).dati, 500);
}

TEST_F(Aiuto, NoFocusedControlTakesTheForms) {
  G().gsFileHelp = dir_.Percorso("Ddt.chm");
  f_.SpostaFuoco(nullptr);
  EXPECT_TRUE(F1());
  EXPECT_EQ(richieste_.at(1).dati, 500);
}

// Zero is a topic like any other; only -1 asks for a search from the focused field, so 42 must not
// appear here.
TEST_F(Aiuto, ExplicitContextZeroIsPassedOn) {
  G().gsFileHelp = dir_.Percorso("Ddt.chm");
  utente::Fuoco(f_.C("txt", 2));
  EXPECT_TRUE(F1(0, 0));
  EXPECT_EQ(richieste_.at(1).dati, 0);
}

// Either modifier alone gives a single request without a topic. Both together count as neither and
// give the usual contents and topic.
TEST_F(Aiuto, CtrlF1ContentsAltF1IndexBothLikePlainF1) {
  G().gsFileHelp = dir_.Percorso("Ddt.chm");
  utente::Fuoco(f_.C("txt", 2));
  EXPECT_TRUE(F1(ui::vbCtrlMask));
  ASSERT_EQ(richieste_.size(), 1u);
  EXPECT_EQ(richieste_[0].comando, vb::aiuto::HH_DISPLAY_TOC);
  richieste_.clear();
  EXPECT_TRUE(F1(ui::vbAltMask));
  ASSERT_EQ(richieste_.size(), 1u);
  EXPECT_EQ(richieste_[0].comando, vb::aiuto::HH_DISPLAY_INDEX);
  EXPECT_EQ(richieste_[0].parola, "");
  richieste_.clear();
  EXPECT_TRUE(F1(ui::vbCtrlMask | ui::vbAltMask));
  ASSERT_EQ(richieste_.size(), 2u);
  EXPECT_EQ(richieste_[1].comando, vb::aiuto::HH_HELP_CONTEXT);
  EXPECT_EQ(richieste_[1].dati, 42);
}

// Only Ddt.chm is on disk, so the request must name it although the setting ends in .hlp.
TEST_F(Aiuto, AnotherEndingStandsForItsChmTwin) {
  G().gsFileHelp = dir_.Percorso("Ddt.hlp");
  EXPECT_TRUE(F1());
  EXPECT_EQ(richieste_.at(0).file, dir_.Percorso("Ddt.chm"));
}

// An unused key keeps its code and the call answers false. The message quotes the name as it was
// configured, not its .chm twin.
TEST_F(Aiuto, MissingFileTellsTheUserAndLetsTheKeyGoOn) {
  G().gsFileHelp = dir_.Percorso("Altro.hlp");
  RispondiMessaggio();
  int codice = -1;
  EXPECT_FALSE(F1(0, -1, &codice));
  EXPECT_EQ(codice, ui::vbKeyF1);
  EXPECT_TRUE(richieste_.empty());
  EXPECT_EQ(messaggio_, "Guida non disponibile: il file della guida \"" + dir_.Percorso("Altro.hlp") + "\" non esiste.");
}

TEST_F(Aiuto, NoHelpFileGivenTellsTheUser) {
  RispondiMessaggio();
  EXPECT_FALSE(F1());
  EXPECT_TRUE(richieste_.empty());
  EXPECT_EQ(messaggio_, "Guida non disponibile: il programma è stato avviato senza il file della guida.");
}

// The key still counts as used here: the file was there and the request was made, only the viewer
// refused it.
TEST_F(Aiuto, NoViewerTellsTheUser) {
  G().gsFileHelp = dir_.Percorso("Ddt.chm");
  viewer_ = false;
  RispondiMessaggio();
  EXPECT_TRUE(F1());
  EXPECT_NE(messaggio_.find("non è installato alcun programma per visualizzarla"), std::string::npos) << messaggio_;
}

TEST_F(Aiuto, OtherKeysAreNotHelp) {
  G().gsFileHelp = dir_.Percorso("Ddt.chm");
  int k = ui::vbKeyF2;
  EXPECT_FALSE(modHTMLHelp::GestTastoF1(k, 0, f_, -1));
  EXPECT_EQ(k, ui::vbKeyF2);
  EXPECT_TRUE(richieste_.empty());
}

// A window is joined with ">" and a topic with "::/". A topic given without a window is left out
// of the file text, and a keyword is cut to 254 characters.
TEST_F(Aiuto, CommandTexts) {
  modHTMLHelp::MostraContenuto("a.chm", "main", "x.htm");
  modHTMLHelp::MostraContenuto("a.chm", modHTMLHelp::OpzContenuto{.argomento = "x.htm"});
  modHTMLHelp::MostraContesto("a.chm", 7, "main");
  modHTMLHelp::MostraIndice("a.chm", std::string(300, 'k'));
  ASSERT_EQ(richieste_.size(), 4u);
  EXPECT_EQ(richieste_[0].file, "a.chm>main::/x.htm");
  EXPECT_EQ(richieste_[1].file, "a.chm");
  EXPECT_EQ(richieste_[2].file, "a.chm>main");
  EXPECT_EQ(richieste_[3].parola.size(), 254u);
  EXPECT_EQ(vb::aiuto::FileDelComando("a.chm>main::/x.htm"), "a.chm");
}

// The desktop's viewer, with a stand-in for xdg-open that writes down how it
// was called.
TEST(AiutoDesktop, OneViewerWindowForContentsAndTopic) {
  prova::CartellaTemp dir("viewer");
  const std::string log = dir.Percorso("chiamate.txt");
  // Each launch appends one line with its arguments, so the number of lines is the number of
  // launches.
  dir.Scrivi("xdg-open", "#!/bin/sh\necho \"$@\" >> '" + log + "'\n");
  ::chmod(dir.Percorso("xdg-open").c_str(), 0755);
  dir.Scrivi("Ddt.chm", "ITSF");
  const char* vecchio = std::getenv("PATH");
  // Copied at once, because the pointer from getenv may no longer hold after setenv.
  const std::string path = vecchio ? vecchio : "";
  ::setenv("PATH", dir.Dir().c_str(), 1);
  // An empty callback hands requests to the desktop launcher.
  auto prima = vb::aiuto::ImpostaVisualizzatore({});

  EXPECT_EQ(vb::aiuto::ProgrammaVisualizzatore(), dir.Percorso("xdg-open"));
  EXPECT_TRUE(vb::aiuto::HtmlHelp(dir.Percorso("Ddt.chm"), vb::aiuto::HH_DISPLAY_TOC));
  EXPECT_TRUE(vb::aiuto::HtmlHelp(dir.Percorso("Ddt.chm"), vb::aiuto::HH_HELP_CONTEXT, 31000));
  // The viewer starts in the background, so the log is awaited for up to 100 x 50 ms, five
  // seconds.
  for (int i = 0; i < 100 && !dir.Esiste("chiamate.txt"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::this_thread::sleep_for(std::chrono::milliseconds(600));  // a late contents launch would show here
  // Two requests but one line: contents and topic share a single launch, which gets the file
  // alone.
  EXPECT_EQ(dir.Leggi("chiamate.txt"), dir.Percorso("Ddt.chm") + "\n");

  ::setenv("PATH", dir.Percorso("vuota").c_str(), 1);
  // No such directory was created, so the search finds no program and the request fails.
  EXPECT_EQ(vb::aiuto::ProgrammaVisualizzatore(), "");
  EXPECT_FALSE(vb::aiuto::HtmlHelp(dir.Percorso("Ddt.chm"), vb::aiuto::HH_DISPLAY_TOC));

  ::setenv("PATH", path.c_str(), 1);
  vb::aiuto::ImpostaVisualizzatore(prima);
}
