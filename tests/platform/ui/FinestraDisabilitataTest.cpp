// A window disabled while a child window it opened is up: no key, no
// toolbar command and no close reach it until it is enabled again.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/barre/Comandi.h"
#include "platform/ui/Form.h"
#include "platform/ui/Headless.h"

namespace {

using namespace ui;

// Each handler appends a line to eventi, so a test can compare both which events arrived and their
// order.
class Madre : public Form {
 public:
  Madre() : Form("frmMadre") {
    SetKeyPreview(true);
    Crea(Tipo::TextBox, "txt", 10).SetTabIndex(0);
    // Return and Escape become clicks on these two buttons, so a key that slips through to a
    // disabled window shows up as a "Click" entry.
    Crea(Tipo::CommandButton, "cmdOk").SetDefault(true);
    Crea(Tipo::CommandButton, "cmdEsci").SetCancel(true);
    Controllo& barra = Crea(Tipo::Toolbar, "tolComPag");
    barre::MettiBottoni(barra, std::array{barre::comandi::kCancella}, barre::Didascalie::kNo);
  }
  std::vector<std::string> eventi;
  void Form_KeyDown(int& k, int s) override { eventi.push_back("Form_KeyDown " + std::to_string(k) + "/" + std::to_string(s)); }
  void KeyDown(Controllo& c, int& k, int) override { eventi.push_back("KeyDown " + c.Name() + " " + std::to_string(k)); }
  void Click(Controllo& c) override { eventi.push_back("Click " + c.Name()); }
  void ButtonClick(Controllo&, const std::string& key) override { eventi.push_back("ButtonClick " + key); }
  void Form_QueryUnload(int&, int modo) override { eventi.push_back("QueryUnload " + std::to_string(modo)); }
};

class FinestraDisabilitata : public ::testing::Test {
 protected:
  void SetUp() override {
    HeadlessAttivo().AzzeraScript();
    madre.Show();
    figlia.Show();
    // As the header does before showing its lines.
    madre.SetEnabled(false);
  }
  // A test may already have enabled the mother and unloaded a window, so these calls can repeat
  // what it did.
  void TearDown() override {
    madre.SetEnabled(true);
    figlia.Unload();
    madre.Unload();
  }
  Madre madre;
  Form figlia{"frmFiglia"};
};

TEST_F(FinestraDisabilitata, TakesNoKeyNotEvenThroughItsKeyPreview) {
  // Some control must have the focus, or the keys below would have no target and the empty list
  // would prove nothing.
  ASSERT_NE(madre.ActiveControl(), nullptr);
  // Each key tries another way in: the toolbar's access key, the key preview, the default button,
  // the cancel button and plain typing.
  utente::Premi(madre, 'C', vbAltMask);
  utente::Premi(madre, vbKeyF10);
  utente::Premi(madre, vbKeyReturn);
  utente::Premi(madre, vbKeyEscape);
  utente::Digita(madre.C("txt", 10), "abc");
  // The streamed front() is evaluated only when the check fails, that is when the list has an
  // entry.
  EXPECT_TRUE(madre.eventi.empty()) << madre.eventi.front();
  // No handler here records a change of text, so the box itself is checked too.
  EXPECT_EQ(madre.C("txt", 10).Text(), "");

  // Enabled again once the child has closed: the keys reach it as before.
  figlia.Unload();
  madre.SetEnabled(true);
  utente::Premi(madre, 'C', vbAltMask);
  utente::Premi(madre, vbKeyF10);
  // Alt+C is used up by the toolbar and leaves no KeyDown. F10, code 121 with no shift key,
  // reaches the form first and then the focused box.
  EXPECT_EQ(madre.eventi, (std::vector<std::string>{"ButtonClick Cancella", "Form_KeyDown 121/0", "KeyDown txt 121"}));
}

TEST_F(FinestraDisabilitata, ItsCloseBoxAndToolbarDoNothing) {
  // The close is refused without even a QueryUnload, as the empty list below shows.
  EXPECT_FALSE(utente::Chiudi(madre));
  EXPECT_TRUE(madre.Caricata());
  utente::BottoneBarra(madre.C("tolComPag"), "Cancella");
  utente::Clicca(madre.C("cmdOk"));
  EXPECT_TRUE(madre.eventi.empty()) << madre.eventi.front();

  figlia.Unload();
  madre.SetEnabled(true);
  utente::BottoneBarra(madre.C("tolComPag"), "Cancella");
  EXPECT_TRUE(utente::Chiudi(madre));
  // Exactly two entries: the attempts made while disabled were dropped, not kept for later. Mode 0
  // is a close from the window's own close box.
  EXPECT_EQ(madre.eventi, (std::vector<std::string>{"ButtonClick Cancella", "QueryUnload 0"}));
}

}  // namespace
