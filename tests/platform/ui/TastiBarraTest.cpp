// Every toolbar button answers the Alt keys it was given (the ones its
// tooltip names), as its click does, whatever the form's own key handling; a button that is off or
// hidden leaves its key doing nothing; other keys reach the form as before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/barre/Comandi.h"
#include "platform/ui/Form.h"
#include "platform/ui/Headless.h"

namespace {

using namespace ui;

class ConBarra : public Form {
 public:
  ConBarra() : Form("frmConBarra") {
    SetKeyPreview(true);
    Crea(Tipo::TextBox, "txt", 10);
    Controllo& barra = Crea(Tipo::Toolbar, "tolLinPag");
    using namespace barre::comandi;
    const barre::Comando bottoni[] = {
        kSalva,
        {.key = "Dettaglio", .tasti = {"E", "F10"}, .testo = "Gestione dettaglio"},
        kListaInd,
        kPunta.Nascosto(),
        kStampa.ConTasti("P"),
        kCancella,
        kChiudi,
        // A tooltip that names a key the button was not given: the text
        // alone binds nothing.
        {.key = "Nota", .testo = "(Y) Solo testo"},
    };
    barre::MettiBottoni(barra, bottoni);
    barra.Elem("Cancella").Enabled = false;
  }
  std::vector<std::string> eventi;
  void Form_KeyDown(int& k, int s) override {
    eventi.push_back("Form_KeyDown " + std::to_string(k) + "/" + std::to_string(s));
    // A form that gives one of the bar's letters to another command of its
    // own: the button named by the tooltip still wins.
    if (s == vbAltMask && k == 'H') eventi.push_back("Altro");
  }
  void ButtonClick(Controllo&, const std::string& key) override { eventi.push_back("ButtonClick " + key); }
};

class TastiDellaBarra : public ::testing::Test {
 protected:
  void SetUp() override {
    HeadlessAttivo().AzzeraScript();
    f.Show();
  }
  void TearDown() override {
    ImpostaFiltroComandi({});
    f.Unload();
  }
  std::vector<std::string> Premi(int codice, int shift = vbAltMask) {
    f.eventi.clear();
    utente::Premi(f, codice, shift);
    return f.eventi;
  }
  ConBarra f;
};

TEST_F(TastiDellaBarra, TheAltKeyOfATooltipRunsItsButtonAndNothingElse) {
  using V = std::vector<std::string>;
  EXPECT_EQ(Premi('S'), V{"ButtonClick Salva"});
  EXPECT_EQ(Premi('H'), V{"ButtonClick Chiudi"});
  EXPECT_EQ(Premi('E'), V{"ButtonClick Dettaglio"});
  EXPECT_EQ(Premi(0xBD), V{"ButtonClick ListaInd"});
  EXPECT_EQ(Premi(109), V{"ButtonClick ListaInd"});
  // The hidden "(P) Puntatore" gives way to the shown "(P) Stampa".
  EXPECT_EQ(Premi('P'), V{"ButtonClick Stampa"});
}

TEST_F(TastiDellaBarra, AKeyOfAButtonThatIsOffDoesNothingOtherKeysReachTheForm) {
  using V = std::vector<std::string>;
  EXPECT_EQ(Premi('C'), V{});
  // "Nota" only says "(Y)" in its text.
  EXPECT_EQ(Premi('Y'), V{"Form_KeyDown 89/4"});
  EXPECT_EQ(Premi('S', 0), V{"Form_KeyDown 83/0"});
  EXPECT_EQ(Premi('S', vbAltMask | vbShiftMask), V{"Form_KeyDown 83/5"});
  // The whole bar hidden: its keys are the form's again.
  f.C("tolLinPag").SetVisible(false);
  EXPECT_EQ(Premi('S'), V{"Form_KeyDown 83/4"});
}

TEST_F(TastiDellaBarra, TheCommandFilterSeesKeysAndClicksAndMayHoldThemBack) {
  std::vector<std::string> visti;
  ImpostaFiltroComandi([&](Form& g, Controllo& b, const std::string& k) {
    visti.push_back(g.Name() + "." + b.Name() + "." + k);
    return k == "Chiudi";
  });
  EXPECT_EQ(Premi('H'), std::vector<std::string>{});
  EXPECT_EQ(Premi('S'), std::vector<std::string>{"ButtonClick Salva"});
  utente::BottoneBarra(f.C("tolLinPag"), "Chiudi");
  EXPECT_EQ(visti, (std::vector<std::string>{"frmConBarra.tolLinPag.Chiudi", "frmConBarra.tolLinPag.Salva",
                                             "frmConBarra.tolLinPag.Chiudi"}));
  EXPECT_EQ(f.eventi, std::vector<std::string>{"ButtonClick Salva"});
}

}  // namespace
