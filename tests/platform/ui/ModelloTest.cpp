#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/MsgBox.h"
#include "platform/ui/Form.h"
#include "platform/ui/Headless.h"
#include "support/DittaConWal.h"

using namespace ui;

namespace {

// A form that writes down every event it receives.
class Registro : public Form {
 public:
  Registro() : Form("frmProva") {
    SetCaption("Prova");
    for (int i : {10, 20, 30}) {
      auto& t = Crea(Tipo::TextBox, "txt", i);
      t.SetTabIndex(i);
    }
    Crea(Tipo::CheckBox, "che").SetTabIndex(40);
    Crea(Tipo::ComboBox, "cob").SetTabIndex(50);
    Crea(Tipo::CommandButton, "cmdOk").SetTabIndex(60);
    Crea(Tipo::Timer, "timVarie");
  }
  std::vector<std::string> eventi;
  bool bloccaValidate = false;
  bool cancellaUnload = false;
  std::function<void(int&)> tastoForm;
  std::function<void(Controllo&, int&)> tasto;

  std::string N(Controllo& c) { return c.Name() + (c.Index() >= 0 ? "(" + std::to_string(c.Index()) + ")" : ""); }
  void Form_Load() override { eventi.push_back("Load"); }
  void Form_Activate() override { eventi.push_back("Activate"); }
  void Form_QueryUnload(int& Cancel, int modo) override {
    eventi.push_back("QueryUnload" + std::to_string(modo));
    if (cancellaUnload) Cancel = 1;
  }
  void Form_Unload(int&) override { eventi.push_back("Unload"); }
  void Form_KeyDown(int& k, int s) override { eventi.push_back("FormKeyDown" + std::to_string(k) + "/" + std::to_string(s)); }
  void Form_KeyPress(int& k) override {
    eventi.push_back("FormKeyPress" + std::to_string(k));
    if (tastoForm) tastoForm(k);
  }
  void Change(Controllo& c) override { eventi.push_back("Change " + N(c) + "=" + c.Text()); }
  void Click(Controllo& c) override { eventi.push_back("Click " + N(c)); }
  void GotFocus(Controllo& c) override { eventi.push_back("GotFocus " + N(c)); }
  void LostFocus(Controllo& c) override { eventi.push_back("LostFocus " + N(c)); }
  void Validate(Controllo& c, bool& Cancel) override {
    eventi.push_back("Validate " + N(c));
    Cancel = bloccaValidate;
  }
  void KeyDown(Controllo& c, int& k, int) override { eventi.push_back("KeyDown " + N(c) + " " + std::to_string(k)); }
  void KeyPress(Controllo& c, int& k) override {
    eventi.push_back("KeyPress " + N(c) + " " + std::to_string(k));
    if (tasto) tasto(c, k);
  }
  void Timer(Controllo& c) override { eventi.push_back("Timer " + N(c)); }
};

class Modello : public ::testing::Test {
 protected:
  void SetUp() override {
    HeadlessAttivo().AzzeraScript();
  }
};

}  // namespace

TEST_F(Modello, LoadShowAndFocusFollowTheLegacyOrder) {
  Registro f;
  f.SetKeyPreview(false);
  f.Show();
  EXPECT_EQ(f.eventi, (std::vector<std::string>{"Load", "Activate", "GotFocus txt(10)"}));
  f.eventi.clear();
  utente::Premi(f, vbKeyTab);
  EXPECT_EQ(f.eventi, (std::vector<std::string>{"KeyDown txt(10) 9", "Validate txt(10)", "LostFocus txt(10)", "GotFocus txt(20)"}));
  f.eventi.clear();
  f.bloccaValidate = true;
  utente::Fuoco(f.C("txt", 30));
  EXPECT_EQ(f.ActiveControl(), &f.C("txt", 20));  // Validate refused
  f.bloccaValidate = false;
  f.C("txt", 30).SetEnabled(false);
  utente::Premi(f, vbKeyTab);
  EXPECT_EQ(f.ActiveControl(), &f.C("che"));  // disabled controls are skipped
  utente::Premi(f, vbKeyTab, vbShiftMask);
  EXPECT_EQ(f.ActiveControl(), &f.C("txt", 20));
}

TEST_F(Modello, CodeAndTypingRaiseChangeAndClick) {
  Registro f;
  f.Show();
  f.eventi.clear();
  f.C("txt", 10).SetText("abc");
  f.C("txt", 10).SetText("abc");  // same text: no event
  f.C("che").SetValue(1);
  f.C("cob").AddItem("Normale");
  f.C("cob").AddItem("Stampata");
  f.C("cob").SetItemData(1, 2);
  f.C("cob").SetListIndex(1);
  // Picking an item by index fires Click only, as it did.
  EXPECT_EQ(f.eventi, (std::vector<std::string>{"Change txt(10)=abc", "Click che", "Click cob"}));
  EXPECT_EQ(f.C("cob").Text(), "Stampata");
  EXPECT_EQ(f.C("cob").ItemData(f.C("cob").ListIndex()), 2);

  f.eventi.clear();
  f.C("txt", 20).SetMaxLength(4);
  utente::Digita(f.C("txt", 20), "12345");
  EXPECT_EQ(f.C("txt", 20).Text(), "1234");
  utente::Premi(f, vbKeyBack);
  EXPECT_EQ(f.C("txt", 20).Text(), "123");
}

// A box with a maximum length keeps of a paste what fits, the text around
// the caret whole, and says so on the window's status bar; a key typed into
// a full box too. A window without a status bar tells a paste in a message
// box and refuses a key without one.
TEST_F(Modello, WhatABoxCutsOfAPasteOrATypedKeyIsToldOnTheStatusBar) {
  struct Caso {
    const char* nome;
    const char* prima;
    int selStart, selLength;
    const char* incollato;  // nullptr: the key "x" typed
    const char* dopo;
    int caret;
    const char* avviso;
  };
  const Caso casi[] = {
      {"paste into an empty box", "", 0, 0, "1234567890", "123456", 6,
       "Testo incollato troppo lungo: tenuti i primi 6 caratteri"},
      {"paste in the middle", "abcd", 2, 0, "XYZW", "abXYcd", 4,
       "Testo incollato troppo lungo: tenuti i primi 2 caratteri"},
      {"paste over a selection", "abcdef", 1, 2, "XYZWV", "aXYdef", 3,
       "Testo incollato troppo lungo: tenuti i primi 2 caratteri"},
      {"paste into a full box", "abcdef", 6, 0, "XY", "abcdef", 6,
       "Testo incollato non inserito: la casella è piena (al massimo 6 caratteri)"},
      {"paste that fits", "ab", 2, 0, "XY", "abXY", 4, ""},
      {"key into a full box", "abcdef", 3, 0, nullptr, "abcdef", 3, "Casella piena: al massimo 6 caratteri"},
      {"key over a selection of a full box", "abcdef", 3, 1, nullptr, "abcxef", 4, ""},
  };
  std::vector<std::string> scatole;
  vb::GestoreMsgBox prec = vb::ImpostaGestoreMsgBox([&](const std::string& t, int, const std::string&) {
    scatole.push_back(t);
    return vb::vbOK;
  });
  for (bool conBarra : {true, false}) {
    Registro f;
    if (conBarra) {
      auto& sta = f.Crea(Tipo::StatusBar, "staMessaggi");
      for (const char* k : {"DescrCampo", "Messaggio"}) sta.AggiungiElemento(k);
    }
    f.Show();
    Controllo& t = f.C("txt", 20);
    t.SetMaxLength(6);
    for (const Caso& c : casi) {
      SCOPED_TRACE(std::string(c.nome) + (conBarra ? ", status bar" : ", no status bar"));
      scatole.clear();
      if (conBarra) f.C("staMessaggi").Elem("Messaggio").Caption = "";
      t.SetText(c.prima);
      ASSERT_TRUE(utente::Fuoco(t));
      t.SetSelStart(c.selStart);
      t.SetSelLength(c.selLength);
      if (c.incollato) utente::Incolla(t, c.incollato);
      else utente::Digita(t, "x");
      EXPECT_EQ(t.Text(), c.dopo);
      EXPECT_EQ(t.SelStart(), c.caret);
      if (conBarra) {
        EXPECT_EQ(f.C("staMessaggi").Elem("Messaggio").Caption, c.avviso);
        EXPECT_TRUE(scatole.empty());
      } else if (c.incollato && *c.avviso) {
        EXPECT_EQ(scatole, std::vector<std::string>{c.avviso});
      } else {
        EXPECT_TRUE(scatole.empty());
      }
    }
    f.Unload();
  }
  vb::ImpostaGestoreMsgBox(prec);
}

TEST_F(Modello, KeyPreviewAndKeyPressMayChangeOrCancelTheCharacter) {
  Registro f;
  f.SetKeyPreview(true);
  f.Show();
  f.tastoForm = [](int& k) { if (k == '.') k = ','; };   // the form turns the point into a comma
  f.tasto = [](Controllo&, int& k) { if (k == 'x') k = 0; };  // the field refuses x
  f.eventi.clear();
  utente::Digita(f.C("txt", 10), "1.x5");
  EXPECT_EQ(f.C("txt", 10).Text(), "1,5");
  EXPECT_EQ(f.eventi[0], "FormKeyDown49/0");
  EXPECT_EQ(f.eventi[1], "KeyDown txt(10) 49");
  EXPECT_EQ(f.eventi[2], "FormKeyPress49");
  EXPECT_EQ(f.eventi[3], "KeyPress txt(10) 49");
  EXPECT_EQ(f.eventi[4], "Change txt(10)=1");
}

// What the user's own editing writes into a box is told to the window as
// the user's, each key and each paste, even when the text comes out as the
// box held it; a text set by code is not, nor a key or a paste the box
// refused whole, nor Backspace and Delete with nothing to take away.
TEST_F(Modello, TheUsersOwnEditingIsToldEvenWhenItLeavesTheTextAsItWas) {
  class Scritti : public Registro {
   public:
    std::vector<std::string> scritti;
    void TestoDellUtente(Controllo& c) override { scritti.push_back(N(c) + "=" + c.Text()); }
  };
  Scritti f;
  f.Crea(Tipo::StatusBar, "staMessaggi").AggiungiElemento("Messaggio");
  f.Show();
  Controllo& t = f.C("txt", 20);
  t.SetMaxLength(4);
  t.SetText("2026");
  EXPECT_TRUE(f.scritti.empty());
  ASSERT_TRUE(utente::Fuoco(t));
  t.SetSelStart(0);
  t.SetSelLength(4);
  utente::Digita(t, "2026");
  EXPECT_EQ(t.Text(), "2026");
  EXPECT_EQ(f.scritti, (std::vector<std::string>{"txt(20)=2", "txt(20)=20", "txt(20)=202", "txt(20)=2026"}));
  f.scritti.clear();
  utente::Digita(t, "7");       // a full box
  utente::Premi(f, vbKeyDelete);  // the caret at the end
  t.SetSelStart(0);
  utente::Premi(f, vbKeyBack);  // the caret at the start
  utente::Incolla(t, "1");      // a full box
  EXPECT_TRUE(f.scritti.empty()) << f.scritti.front();
  t.SetSelLength(4);
  utente::Incolla(t, "2026");
  t.SetSelStart(4);
  utente::Premi(f, vbKeyBack);
  t.SetSelStart(0);
  utente::Premi(f, vbKeyDelete);
  EXPECT_EQ(f.scritti, (std::vector<std::string>{"txt(20)=2026", "txt(20)=202", "txt(20)=02"}));
  f.Unload();
}

TEST_F(Modello, TimersRunOnTheFakeClock) {
  Registro f;
  f.Show();
  auto& t = f.C("timVarie");
  t.SetInterval(1);
  t.SetEnabled(false);
  f.eventi.clear();
  HeadlessAttivo().Esegui();
  EXPECT_TRUE(f.eventi.empty());
  t.SetEnabled(true);
  HeadlessAttivo().Esegui();
  EXPECT_EQ(f.eventi, (std::vector<std::string>{"Timer timVarie"}));
  t.SetInterval(100);
  f.eventi.clear();
  HeadlessAttivo().AvanzaTempo(350);
  EXPECT_EQ(f.eventi.size(), 3u);
}

// The loop every backend runs, here the headless one's: an SQLite company
// left alone has its -wal file cut, with no window and no timer of its own.
TEST_F(Modello, TheLoopCutsTheLogOfACompanyLeftAlone) {
  prova::DittaConWal ditta;
  ASSERT_GT(ditta.Wal(), 20000u);
  auto lascia = [&](std::chrono::seconds durata) {
    for (auto s = std::chrono::seconds(0); s < durata; s += std::chrono::seconds(1)) {
      ditta.ora += std::chrono::seconds(1);
      HeadlessAttivo().AvanzaTempo(1000);
    }
  };
  lascia(dati::kWalInattivo);
  EXPECT_GT(ditta.Wal(), 20000u) << "cut before the company had been left for the whole time";
  lascia(2 * dati::kWalRiprova);
  EXPECT_EQ(ditta.Wal(), 0u);
}

TEST_F(Modello, ModalFormsAreAnsweredByTheScript) {
  Registro principale;
  principale.Show();
  Registro dialogo;
  dialogo.SetCaption("Domanda");
  dialogo.C("txt", 10).SetText("Salvare?");
  HeadlessAttivo().Rispondi([](Form& f) {
    EXPECT_EQ(f.Caption(), "Domanda");
    utente::Clicca(f.C("cmdOk"));
    f.Hide();
  });
  dialogo.Show(1);
  EXPECT_EQ(dialogo.eventi.back(), "Click cmdOk");
  EXPECT_FALSE(dialogo.Visible());
  // Nothing scripted: the dialog fails the test with its texts.
  try {
    dialogo.Show(1);
    FAIL();
  } catch (const ModaleInattesa& e) {
    EXPECT_NE(std::string(e.what()).find("Salvare?"), std::string::npos);
  }
  dialogo.Hide();
}

TEST_F(Modello, UnloadMayBeRefusedAndControlArraysGrow) {
  Registro f;
  f.Show();
  f.cancellaUnload = true;
  EXPECT_FALSE(utente::Chiudi(f));
  EXPECT_TRUE(f.Caricata());
  f.cancellaUnload = false;
  auto& nuovo = f.CaricaElemento("txt", 40);
  EXPECT_FALSE(nuovo.Visible());
  EXPECT_EQ(f.Indici("txt"), (std::vector<int>{10, 20, 30, 40}));
  EXPECT_THROW(f.ScaricaElemento("txt", 10), vb::Errore);
  f.ScaricaElemento("txt", 40);
  EXPECT_THROW(f.C("txt", 40), vb::Errore);
  f.eventi.clear();
  EXPECT_TRUE(f.Unload());
  EXPECT_EQ(f.eventi, (std::vector<std::string>{"QueryUnload1", "Unload"}));
  EXPECT_TRUE(std::find(Forms().begin(), Forms().end(), &f) == Forms().end());
}

namespace {

// A window that, like a list window's "Chiudi", unloads itself from inside
// its own command and lets go of the object still running that command.
struct Pagina {
  explicit Pagina(std::vector<std::string>& l) : log(l) {}
  ~Pagina() { log.push_back("pagina rilasciata"); }
  std::vector<std::string>& log;
};

class ChiusaDaSe : public Form {
 public:
  ChiusaDaSe() : Form("frmChiusaDaSe") { Crea(Tipo::CommandButton, "cmdChiudi"); }
  std::vector<std::string> log;
  std::unique_ptr<Pagina> pagina;
  void Form_Load() override { pagina = std::make_unique<Pagina>(log); }
  void Form_Unload(int&) override { RilasciaDopoEvento(pagina); }
  void Click(Controllo&) override {
    Pagina* corrente = pagina.get();
    Unload();
    // The command goes on after the unload, on the page it started from.
    log.push_back(corrente && corrente->log.size() < 100 ? "comando finito" : "?");
  }
};

}  // namespace

TEST_F(Modello, AnObjectLetGoFromInsideAnEventLivesUntilTheEventHasReturned) {
  ChiusaDaSe f;
  f.Load();
  f.Show();
  utente::Clicca(f.C("cmdChiudi"));
  EXPECT_EQ(f.log, (std::vector<std::string>{"comando finito", "pagina rilasciata"}));
  EXPECT_FALSE(f.Caricata());
  // Outside any event the object goes at once.
  f.Load();
  f.log.clear();
  f.Unload();
  EXPECT_EQ(f.log, (std::vector<std::string>{"pagina rilasciata"}));
}

namespace {

// Written down when it goes.
struct Traccia {
  explicit Traccia(std::vector<std::string>& r) : registro(r) {}
  ~Traccia() { registro.push_back("rilasciato"); }
  std::vector<std::string>& registro;
};

// A window that closes from its own key (or click, or tick) lets its page
// go only once that event has returned: the handler and the page that
// called it are still on the way out. Nested events count as one; outside
// any event the page goes at once.
TEST_F(Modello, WhatAWindowLetsGoInsideItsOwnEventGoesWhenTheEventReturns) {
  std::vector<std::string> registro;
  Registro f;
  f.SetKeyPreview(true);
  f.Load();
  f.Show();
  auto pagina = std::make_unique<Traccia>(registro);
  f.tastoForm = [&](int&) {
    if (!pagina) return;
    RilasciaDopoEvento(pagina);
    registro.push_back(pagina ? "tenuto" : "consegnato");
    {
      Evento annidato;
    }
    registro.push_back("fine evento");
  };
  {
    // the key as the window system delivers it
    Evento tasto;
    f.PremiTasto('H', {.carattere = 'h'});
    EXPECT_EQ(registro, (std::vector<std::string>{"consegnato", "fine evento"}));
  }
  EXPECT_EQ(registro, (std::vector<std::string>{"consegnato", "fine evento", "rilasciato"}));
  f.Unload();

  registro.clear();
  auto subito = std::make_unique<Traccia>(registro);
  RilasciaDopoEvento(subito);
  EXPECT_EQ(registro, std::vector<std::string>{"rilasciato"});
}

// Work left to the end of the user's action runs once the outermost event
// is over, after what it released, never at the end of a nested one; what
// it leaves to the end in turn runs too. Outside any action it runs at once.
TEST_F(Modello, WorkLeftToTheActionsEndRunsWhenTheOutermostEventIsOver) {
  std::vector<std::string> registro;
  EXPECT_FALSE(InAzione());
  {
    Evento azione;
    EXPECT_TRUE(InAzione());
    auto pagina = std::make_unique<Traccia>(registro);
    RilasciaDopoEvento(pagina);
    AllaFineAzione([&] {
      registro.push_back("fine azione");
      EXPECT_TRUE(InAzione());
      AllaFineAzione([&] { registro.push_back("poi"); });
    });
    {
      Evento annidato;
    }
    EXPECT_TRUE(registro.empty());
  }
  EXPECT_FALSE(InAzione());
  EXPECT_EQ(registro, (std::vector<std::string>{"rilasciato", "fine azione", "poi"}));
  registro.clear();
  AllaFineAzione([&] { registro.push_back("subito"); });
  EXPECT_EQ(registro, std::vector<std::string>{"subito"});
}

}  // namespace
