// The pointer the windows show: the screen's pointer as the code sets it,
// and the hourglass for the whole of a long command (a toolbar's, a close
// box's), also past the code's own resets in the middle, gone when the
// command ends by an error, and put aside while the user is asked something.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/barre/Comandi.h"
#include "platform/ui/Form.h"
#include "platform/ui/Headless.h"

namespace {

using namespace ui;

constexpr int kClessidra = 11;

// The headless screen, with every pointer it was told to show.
class Registra : public Headless {
 public:
  std::vector<int> mostrati;
  void Puntatore(int tipo) override { mostrati.push_back(tipo); }
};

class ConBarra : public Form {
 public:
  ConBarra() : Form("frmConBarra") {
    Crea(Tipo::TextBox, "txt");
    Controllo& barra = Crea(Tipo::Toolbar, "tolLinPag");
    using namespace barre::comandi;
    const barre::Comando bottoni[] = {kSalva, kChiudi};
    barre::MettiBottoni(barra, bottoni);
  }
  std::vector<int> durante;
  std::function<void()> lavoro;
  void ButtonClick(Controllo&, const std::string&) override {
    durante.push_back(PuntatoreMostrato());
    // The code puts the default pointer back on its own, as the header's
    // commands do at their end, before the last of the work.
    Screen().MousePointer = 0;
    if (lavoro) lavoro();
    durante.push_back(PuntatoreMostrato());
  }
  void Form_QueryUnload(int&, int) override { durante.push_back(PuntatoreMostrato()); }
};

class Domanda : public Form {
 public:
  Domanda() : Form("frmDomanda") { Crea(Tipo::CommandButton, "cmdOk"); }
};

class Puntatore : public ::testing::Test {
 protected:
  void SetUp() override { ImpostaBackend(&schermo); }
  void TearDown() override {
    Screen().MousePointer = 0;
    ImpostaBackend(nullptr);
  }
  Registra schermo;
};

TEST_F(Puntatore, TheScreensPointerShowsAsTheCodeSetsIt) {
  Screen().MousePointer = kClessidra;
  EXPECT_EQ(PuntatoreMostrato(), kClessidra);
  Screen().MousePointer = kClessidra;  // the same again: nothing new to show
  Screen().MousePointer = 3;
  Screen().MousePointer = 0;
  EXPECT_EQ(schermo.mostrati, (std::vector<int>{kClessidra, 3, 0}));
}

TEST_F(Puntatore, AGuardShowsTheHourglassUntilItEndsWhateverTheCodeResetsOrThrows) {
  try {
    Occupato fuori;
    EXPECT_EQ(PuntatoreMostrato(), kClessidra);
    {
      Occupato dentro;
      Screen().MousePointer = kClessidra;
      Screen().MousePointer = 0;
    }
    EXPECT_EQ(PuntatoreMostrato(), kClessidra);
    throw std::runtime_error("errore a metà del lavoro");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(PuntatoreMostrato(), 0);
  EXPECT_EQ(schermo.mostrati, (std::vector<int>{kClessidra, 0}));
}

TEST_F(Puntatore, TheUserAskedInsideTheWorkSeesTheScreensPointer) {
  std::vector<int> mentreAttende;
  schermo.Rispondi([&](Form& f) {
    mentreAttende.push_back(PuntatoreMostrato());
    f.Hide();
  });
  {
    Occupato lavoro;
    Domanda d;
    d.Show(1);
    EXPECT_EQ(PuntatoreMostrato(), kClessidra);
    // Work asked for from the window that waits is long work of its own.
    schermo.Rispondi([&](Form& f) {
      Occupato risposta;
      mentreAttende.push_back(PuntatoreMostrato());
      f.Hide();
    });
    d.Show(1);
    d.Unload();
  }
  EXPECT_EQ(mentreAttende, (std::vector<int>{0, kClessidra}));
  // The work, the first question, the work, the second question and the
  // work it asked for, the work, the end.
  EXPECT_EQ(schermo.mostrati, (std::vector<int>{kClessidra, 0, kClessidra, 0, kClessidra, 0, kClessidra, 0}));
}

TEST_F(Puntatore, ToolbarCommandsAndTheCloseBoxRunUnderTheHourglass) {
  ConBarra f;
  f.Show();
  Controllo& barra = f.C("tolLinPag");
  struct Caso {
    const char* come;
    std::function<void()> fai;
    std::vector<int> durante;  // the pointer at the command's start and end
  } casi[] = {
      {"click", [&] { utente::BottoneBarra(barra, "Salva"); }, {kClessidra, kClessidra}},
      {"Alt key", [&] { utente::Premi(f, 'S', vbAltMask); }, {kClessidra, kClessidra}},
      {"command that fails",
       [&] {
         f.lavoro = [] { throw std::runtime_error("salvataggio fallito"); };
         EXPECT_THROW(f.EseguiBottone(barra, "Salva"), std::runtime_error);
         f.lavoro = nullptr;
       },
       {kClessidra}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.come);
    f.durante.clear();
    schermo.mostrati.clear();
    c.fai();
    EXPECT_EQ(f.durante, c.durante);
    EXPECT_EQ(schermo.mostrati, (std::vector<int>{kClessidra, 0}));
    EXPECT_EQ(PuntatoreMostrato(), 0);
  }
  f.durante.clear();
  schermo.mostrati.clear();
  ASSERT_TRUE(utente::Chiudi(f));
  EXPECT_EQ(f.durante, std::vector<int>{kClessidra});
  EXPECT_EQ(schermo.mostrati, (std::vector<int>{kClessidra, 0}));
}

}  // namespace
