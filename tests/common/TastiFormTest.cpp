/*
 * Drives a headless form key by key and checks what becomes of each key: a move of the focus, a
 * changed character, a question to the menu server, find and replace, help, or a button pressed on
 * a command bar. The fixture replaces the message box, the input box and the Ctrl-key answer with
 * recorders that share its vectors. Some tests press keys through the form, the whole path; others
 * call prova::TastoGiu or prova::TastoBarra directly to see the return value and the key code,
 * which turns 0 once the key is used up.
 */
#include <gtest/gtest.h>

#include "FormLavoro.h"
#include "common/AziendaUtil.h"
#include "common/Globali.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/InputBox.h"
#include "platform/linguaggio/MsgBox.h"
#include "platform/sistema/Aiuto.h"
#include "platform/ui/Griglia.h"
#include "platform/ui/Headless.h"
#include "support/CartellaTemp.h"

using namespace ui;
using prova::Flag;
using prova::FormLavoro;

namespace {

constexpr int kAlt = vbAltMask, kCtrl = vbCtrlMask, kShift = vbShiftMask;
constexpr int kCtrlAlt = vbCtrlMask | vbAltMask;

class TastiForm : public ::testing::Test {
 protected:
  void SetUp() override {
    AzzeraGlobali();
    // The key handling remembers things from one key to the next outside any form, as the keypad
    // test shows, so a test must not inherit them from the one before.
    AziendaUtil::AzzeraStatoTasti();
    HeadlessAttivo().AzzeraScript();
    // The three handlers capture this and write into the fixture, so each earlier handler is kept
    // and put back in TearDown.
    primaMsg_ = vb::ImpostaGestoreMsgBox([this](const std::string& t, int, const std::string&) {
      messaggi_.push_back(t);
      return vb::vbOK;
    });
    primaInput_ = vb::ImpostaGestoreInputBox([this](const std::string& p, const std::string&, const std::string& d) {
      // Prompt and preset text are joined with a bar, so "Stringa da cercare|uno" shows that the
      // last search was offered again.
      domande_.push_back(p + "|" + d);
      // With no answer queued the box returns an empty text. Queued answers are used up from the
      // front, one per question.
      if (risposte_.empty()) return std::string();
      std::string r = risposte_.front();
      risposte_.erase(risposte_.begin());
      return r;
    });
    primaCtrl_ = AziendaUtil::ImpostaRispostaTastiCtrl([this](int codice) {
      codiciCtrl_.push_back(codice);
      return rispostaCtrl_;
    });
  }
  void TearDown() override {
    vb::ImpostaGestoreMsgBox(primaMsg_);
    vb::ImpostaGestoreInputBox(primaInput_);
    AziendaUtil::ImpostaRispostaTastiCtrl(primaCtrl_);
    AziendaUtil::AzzeraStatoTasti();
    AzzeraGlobali();
  }

  // A loaded and shown working form with the focus on txt(10).
  static void Apri(FormLavoro& f) {
    f.Show();
    utente::Fuoco(f.C("txt", 10));
  }

  // The tests fill risposte_ before pressing the key that asks; the other two are filled by the
  // handlers and only read or compared by the tests.
  std::vector<std::string> messaggi_, domande_, risposte_;
  std::vector<int> codiciCtrl_;
  // Empty unless a test sets it, which means that the menu server does not take the key.
  std::string rispostaCtrl_;
  vb::GestoreMsgBox primaMsg_;
  vb::GestoreInputBox primaInput_;
  AziendaUtil::RispostaTastiCtrl primaCtrl_;
};

}  // namespace

// ------------------------------------------------------------ Enter

TEST_F(TastiForm, EnterMovesToTheNextFieldAndShiftEnterBack) {
  FormLavoro f;
  Apri(f);
  utente::Premi(f, vbKeyReturn);
  EXPECT_EQ(f.ActiveControl(), &f.C("txt", 20));
  EXPECT_EQ(f.C("txt", 20).Text(), "");  // the Enter typed nothing
  utente::Premi(f, vbKeyReturn, kShift);
  EXPECT_EQ(f.ActiveControl(), &f.C("txt", 10));
  // From tab index 0 backwards: the highest tab stop.
  utente::Premi(f, vbKeyReturn, kShift);
  EXPECT_EQ(f.ActiveControl(), &f.C("cmdOk"));
  // From the last tab stop forwards: tab index 0.
  utente::Premi(f, vbKeyReturn);
  EXPECT_EQ(f.ActiveControl(), &f.C("txt", 10));
}

TEST_F(TastiForm, EnterPassesOverWhatCannotTakeTheFocus) {
  FormLavoro f;
  Apri(f);
  // A disabled field is stepped over, so Enter goes from txt(10) straight to txt(30).
  f.C("txt", 20).SetEnabled(false);
  utente::Premi(f, vbKeyReturn);
  EXPECT_EQ(f.ActiveControl(), &f.C("txt", 30));
  auto& pic = f.Crea(Tipo::PictureBox, "picLogo");
  // Index 4 puts the picture box behind cmdOk, so the way from cmdOk back to the start has to pass
  // over it.
  pic.SetTabIndex(4);
  utente::Premi(f, vbKeyReturn);
  EXPECT_EQ(f.ActiveControl(), &f.C("cmdOk"));
  utente::Premi(f, vbKeyReturn);  // over the picture box, round to the start
  EXPECT_EQ(f.ActiveControl(), &f.C("txt", 10));
}

TEST_F(TastiForm, EnterInAMultiLineBoxStaysANewLineUnlessAllIsSelected) {
  FormLavoro f;
  auto& nota = f.C("txt", 10);
  nota.SetMultiLine(true);
  Apri(f);
  // Empty: counts as wholly selected, the Enter moves.
  utente::Premi(f, vbKeyReturn);
  EXPECT_EQ(f.ActiveControl(), &f.C("txt", 20));
  utente::Digita(nota, "riga");
  // The caret stands behind the four letters with nothing selected, so the Enter belongs to the
  // box and adds CR and LF.
  nota.SetSelStart(4);
  utente::Premi(f, vbKeyReturn);
  EXPECT_EQ(f.ActiveControl(), &nota);
  EXPECT_EQ(nota.Text(), "riga\r\n");
  nota.SetSelStart(0);
  // The whole text is now six characters, the line end included. With all of it selected the Enter
  // moves on and the text is not replaced.
  nota.SetSelLength(static_cast<int>(vb::Len(nota.Text())));
  utente::Premi(f, vbKeyReturn);
  EXPECT_EQ(f.ActiveControl(), &f.C("txt", 20));
  // Without the multi-line check every Enter moves.
  FormLavoro g(Flag{}, "frmSenzaVerifica");
  g.verifMultiLine = false;
  g.C("txt", 10).SetMultiLine(true);
  Apri(g);
  utente::Digita(g.C("txt", 10), "x");
  utente::Premi(g, vbKeyReturn);
  EXPECT_EQ(g.ActiveControl(), &g.C("txt", 20));
  EXPECT_EQ(g.C("txt", 10).Text(), "x");
}

TEST_F(TastiForm, EnterStaysInADataGridUnlessAskedOtherwise) {
  FormLavoro f;
  auto& grd = f.Crea<Griglia>(Tipo::DataGrid, "dbgRiga");
  grd.SetTabIndex(4);
  f.Show();
  utente::Fuoco(grd);
  int tasto = vbKeyReturn;
  // The fifth argument decides: false leaves the Enter to the grid, with result 0 and the key code
  // untouched; true moves the focus, returns 1 and clears the code. The grid comes last in the tab
  // order, so the move goes round to txt(10).
  EXPECT_EQ(prova::TastoGiu(tasto, 0, f, {}, false, true), 0);
  EXPECT_EQ(tasto, vbKeyReturn);
  EXPECT_EQ(f.ActiveControl(), &grd);
  EXPECT_EQ(prova::TastoGiu(tasto, 0, f, {}, true, true), 1);
  EXPECT_EQ(tasto, 0);
  EXPECT_EQ(f.ActiveControl(), &f.C("txt", 10));
}

// ------------------------------------------------------------ characters

TEST_F(TastiForm, TheKeypadDecimalKeyTypesACommaWhenAsked) {
  G().gsTastierinoVirgola = "s";
  FormLavoro f;
  Apri(f);
  auto& t = f.C("txt", 10);
  f.PremiTasto('1', {.carattere = '1'});
  // Codes 110 and 190 bring the same character, so only the key-down seen before it can tell the
  // keypad from the main keyboard. That is why the text becomes "1,5.2" and not "1,5,2".
  f.PremiTasto(110, {.carattere = '.'});  // keypad decimal key
  f.PremiTasto('5', {.carattere = '5'});
  f.PremiTasto(190, {.carattere = '.'});  // the point of the main keyboard
  f.PremiTasto('2', {.carattere = '2'});
  EXPECT_EQ(t.Text(), "1,5.2");
  // The setting is looked at on each key press: the same open form types a point again straight
  // away.
  G().gsTastierinoVirgola = "";
  f.PremiTasto(110, {.carattere = '.'});
  EXPECT_EQ(t.Text(), "1,5.2.");
}

TEST_F(TastiForm, EscNeverReachesAControlAndEnterIsSwallowed) {
  FormLavoro f;
  int codici[] = {27, 13, 65};
  int attesi[] = {0, 0, 65};
  // The result is the character that goes on to the control; 0 means that it is swallowed.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(AziendaUtil::GestKeyPress({.piKeyAscii = codici[i], .pgForm = f}), attesi[i]);
  std::vector<int> arrivati;
  struct Spia : FormLavoro {
    std::vector<int>* arrivati = nullptr;
    void KeyPress(Controllo&, int& k) override { arrivati->push_back(k); }
  } g;
  // Set before the form gets a key, because KeyPress writes through this pointer.
  g.arrivati = &arrivati;
  Apri(g);
  g.PremiTasto(vbKeyEscape, {.carattere = 27});
  EXPECT_TRUE(arrivati.empty());
}

// ------------------------------------------------------------ Ctrl: the menu server

TEST_F(TastiForm, CtrlKeysAreAskedToTheMenuServer) {
  FormLavoro f;
  Apri(f);
  int tasto = 'C';
  EXPECT_EQ(prova::TastoGiu(tasto, kCtrl, f, {}), 0);
  tasto = 'C';
  prova::TastoGiu(tasto, kCtrl | kShift, f, {});
  // Shift is told by the sign: 'C' is asked as 67 and Shift+'C' as -67.
  EXPECT_EQ(codiciCtrl_, (std::vector<int>{67, -67}));
  EXPECT_EQ(tasto, 'C');  // nothing answered: the key goes on
  rispostaCtrl_ = "1";
  // With an answer the key is used up: result 1 and key code 0, so it goes no further.
  EXPECT_EQ(prova::TastoGiu(tasto, kCtrl, f, {}), 1);
  EXPECT_EQ(tasto, 0);
}

TEST_F(TastiForm, AMenuAnswerOfTextGoesIntoTheTxtBox) {
  FormLavoro f;
  Apri(f);
  auto& t = f.C("txt", 10);
  t.SetText("vecchio testo");
  // The first character does not reach the box and the blanks around the rest are cut, which
  // leaves "parola". It replaces the old text as a whole.
  rispostaCtrl_ = "D  parola ";
  ui::Screen().ActiveForm = nullptr;  // the menu showed a window of its own
  utente::Premi(f, 'K', kCtrl);
  EXPECT_EQ(t.Text(), "parola");
  EXPECT_EQ(ui::Screen().ActiveForm, &f);  // and the form has the keyboard back
  EXPECT_EQ(f.ActiveControl(), &t);
  // In a multi-line box the word goes in at the caret.
  auto& nota = f.C("txt", 20);
  nota.SetMultiLine(true);
  utente::Fuoco(nota);
  nota.SetText("ab");
  nota.SetSelStart(1);
  // Here too the first character is dropped; "XY" goes in at position 1, between a and b, and the
  // text around it stays.
  rispostaCtrl_ = "nXY";
  utente::Premi(f, 'K', kCtrl);
  EXPECT_EQ(nota.Text(), "aXYb");
  // A control of another name takes nothing, but the key is used up.
  utente::Fuoco(f.C("cmdOk"));
  int tasto = 'K';
  EXPECT_EQ(prova::TastoGiu(tasto, kCtrl, f, {}), 1);
  EXPECT_EQ(tasto, 0);
}

// ------------------------------------------------------------ Ctrl+Alt: find and replace

TEST_F(TastiForm, FindThenFindNextUntilTheLastOccurrence) {
  FormLavoro f;
  Apri(f);
  auto& t = f.C("txt", 10);
  t.SetText("uno due uno tre uno");
  risposte_ = {"uno"};
  utente::Premi(f, 'F', kCtrlAlt);
  EXPECT_EQ(domande_, (std::vector<std::string>{"Stringa da cercare|"}));
  EXPECT_EQ(t.SelStart(), 0);
  // Positions count from 0, so the three occurrences of "uno" stand at 0, 8 and 16. PgDn goes on
  // from the current selection.
  EXPECT_EQ(t.SelLength(), 3);
  utente::Premi(f, vbKeyPageDown, kCtrlAlt);
  EXPECT_EQ(t.SelStart(), 8);
  utente::Premi(f, vbKeyPageDown, kCtrlAlt);
  EXPECT_EQ(t.SelStart(), 16);
  utente::Premi(f, vbKeyPageDown, kCtrlAlt);
  EXPECT_EQ(messaggi_, (std::vector<std::string>{"Testo non trovato"}));
  // A failed search shows the message but leaves the last hit selected, so PgUp can go back from
  // 16 to 8.
  EXPECT_EQ(t.SelStart(), 16);
  EXPECT_EQ(t.SelLength(), 3);
  utente::Premi(f, vbKeyPageUp, kCtrlAlt);
  EXPECT_EQ(t.SelStart(), 8);
  // Backwards from the end.
  risposte_ = {"uno"};
  // With Shift the search starts from the end of the text and not from the selection at 8, so it
  // finds 16.
  utente::Premi(f, 'F', kCtrlAlt | kShift);
  EXPECT_EQ(domande_.back(), "Stringa da cercare|uno");
  EXPECT_EQ(t.SelStart(), 16);
  EXPECT_EQ(t.Text(), "uno due uno tre uno");
}

TEST_F(TastiForm, AnEmptyAnswerKeepsTheOldSearch) {
  FormLavoro f;
  Apri(f);
  auto& t = f.C("txt", 10);
  t.SetText("abc abc");
  risposte_ = {"abc"};
  utente::Premi(f, 'F', kCtrlAlt);
  // An empty answer neither moves the caret nor forgets "abc". The next PgDn starts from 2 and
  // finds the second one at 4.
  risposte_ = {""};
  t.SetSelStart(2);
  utente::Premi(f, 'F', kCtrlAlt);
  EXPECT_EQ(t.SelStart(), 2);
  EXPECT_EQ(t.SelLength(), 0);
  utente::Premi(f, vbKeyPageDown, kCtrlAlt);
  EXPECT_EQ(t.SelStart(), 4);  // still "abc"
}

TEST_F(TastiForm, ReplaceTheSelectionOrTheFirstOccurrence) {
  FormLavoro f;
  Apri(f);
  auto& t = f.C("txt", 10);
  // The selection is not the search text: the first occurrence is replaced
  // and the replacement selected.
  t.SetText("aa bb aa bb");
  t.SetSelStart(3);
  t.SetSelLength(2);
  // The two answers are taken in the order of the questions: first the search text, then the
  // replacement.
  risposte_ = {"aa", "XYZ"};
  utente::Premi(f, 'S', kCtrlAlt);
  EXPECT_EQ(domande_, (std::vector<std::string>{"Stringa da cercare|", "Sostituire con|"}));
  EXPECT_EQ(t.Text(), "XYZ bb aa bb");
  EXPECT_EQ(t.SelStart(), 0);
  EXPECT_EQ(t.SelLength(), 3);
  // The selection is the search text: replaced, the next one selected.
  t.SetText("aa bb aa bb");
  t.SetSelStart(0);
  t.SetSelLength(2);
  // "AA" matches the selected "aa" because case is ignored by default. After the replacement the
  // text is "c bb aa bb", so the next hit starts at 5.
  risposte_ = {"AA", "c"};
  utente::Premi(f, 'S', kCtrlAlt);
  EXPECT_EQ(t.Text(), "c bb aa bb");
  EXPECT_EQ(t.SelStart(), 5);
  EXPECT_EQ(t.SelLength(), 2);
  // Ctrl+Alt+Shift+PgDn replaces the selection and finds the next.
  utente::Premi(f, vbKeyPageDown, kCtrlAlt | kShift);
  // The selected "aa" became "c" with the texts of the last replace, without a new question. No
  // further "aa" is left, hence the message.
  EXPECT_EQ(t.Text(), "c bb c bb");
  EXPECT_EQ(messaggi_, (std::vector<std::string>{"Testo non trovato"}));
}

TEST_F(TastiForm, TheCompareModeDecidesWhetherCaseCounts) {
  FormLavoro f;
  Apri(f);
  auto& t = f.C("txt", 10);
  t.SetText("Milano");
  risposte_ = {"milano"};
  utente::Premi(f, 'F', kCtrlAlt);
  EXPECT_EQ(t.SelLength(), 6);
  utente::Premi(f, 92, kCtrlAlt | kShift);  // exact case
  // Moving the caret also drops the selection of the first search. Without this the length would
  // still be 6 and the check below would say nothing about the new search.
  t.SetSelStart(0);
  risposte_ = {"milano"};
  utente::Premi(f, 'F', kCtrlAlt);
  EXPECT_EQ(t.SelLength(), 0);
  EXPECT_EQ(messaggi_.size(), 1u);
  utente::Premi(f, 92, kCtrlAlt);  // ignore case again
  risposte_ = {"milano"};
  utente::Premi(f, 'F', kCtrlAlt);
  EXPECT_EQ(t.SelLength(), 6);
}

TEST_F(TastiForm, FindAndReplaceWorkOnlyInTextBoxes) {
  FormLavoro f;
  Apri(f);
  utente::Fuoco(f.C("cmdOk"));
  int tasto = 'F';
  // On a button the key is not taken: the result is 0 and no question is asked.
  EXPECT_EQ(prova::TastoGiu(tasto, kCtrlAlt, f, {}), 0);
  EXPECT_TRUE(domande_.empty());
}

// ------------------------------------------------------------ F-keys

TEST_F(TastiForm, F1OpensTheHelpTopicAndGoesNoFurther) {
  prova::CartellaTemp dir("tastif1");
  dir.Scrivi("ddt.chm", "guida");
  G().gsFileHelp = dir.Percorso("ddt.chm");
  std::vector<long> argomenti;
  auto prima = vb::aiuto::ImpostaVisualizzatore([&](const vb::aiuto::Richiesta& r) {
    if (r.comando == vb::aiuto::HH_HELP_CONTEXT) argomenti.push_back(r.dati);
    return true;
  });
  FormLavoro f(Flag{-1, 0, 0, 0});
  Apri(f);
  f.C("txt", 10).SetHelpContextID(31000);
  G().gsTastierinoVirgola = "S";
  // Leaves the keypad decimal key as the last one remembered. If F1 took its place, the point
  // passed to GestKeyPress below would stay a point instead of turning into a comma.
  f.PremiTasto(110);  // the keypad key, then F1: F1 is not remembered
  int tasto = vbKeyF1;
  EXPECT_EQ(prova::TastoGiu(tasto, 0, f, Flag{-1}), 1);
  EXPECT_EQ(tasto, 0);
  EXPECT_EQ(argomenti, (std::vector<long>{31000}));
  EXPECT_EQ(AziendaUtil::GestKeyPress({.piKeyAscii = '.', .pgForm = f}), ',');
  utente::Premi(f, vbKeyF1);
  EXPECT_EQ(argomenti.size(), 2u);
  EXPECT_TRUE(f.comandi.empty());
  vb::aiuto::ImpostaVisualizzatore(prima);
}

// ------------------------------------------------------------ the command bars

TEST_F(TastiForm, TheRecordBarTakesAltPageKeysAndAccelerators) {
  // The flags choose the bar that takes the keys, with -1 for on: the first is the record bar, the
  // third the line page and the fourth the list page.
  FormLavoro f(Flag{-1, 0, 0, 0});
  // Maps the letter pressed with Alt to the name of the button that it presses.
  f.ogComPag->acceleratori['N'] = "Nuovo";
  Apri(f);
  utente::Premi(f, vbKeyPageDown, kAlt);
  utente::Premi(f, vbKeyHome, kAlt);
  utente::Premi(f, 'N', kAlt);
  EXPECT_EQ(f.comandi, (std::vector<std::string>{"Successivo", "Inizio", "Nuovo"}));
  f.C("tolComPag").Elem("Nuovo").Enabled = false;
  f.C("tolComPag").Elem("Inizio").Visible = false;  // a page key needs it enabled only
  f.comandi.clear();
  utente::Premi(f, 'N', kAlt);
  utente::Premi(f, vbKeyHome, kAlt);
  utente::Premi(f, 'Q', kAlt);  // no accelerator
  // Alt+N finds its button disabled and Alt+Q has no entry, so of the three keys only Home gets
  // through, although its button is hidden.
  EXPECT_EQ(f.comandi, (std::vector<std::string>{"Inizio"}));
  // Without Alt the page keys stay with the field.
  utente::Premi(f, vbKeyPageDown);
  EXPECT_EQ(f.comandi.size(), 1u);
}

TEST_F(TastiForm, F10SearchesWhenIdleAndSavesWhileInserting) {
  FormLavoro f(Flag{-1, 0, 0, 0});
  Apri(f);
  int tasto = vbKeyF10;
  std::string t, ta;
  // The bar is idle, not inserting, so F10 goes straight to the search and the key is cleared.
  prova::TastoBarra(tasto, 0, f, Flag{-1}, t, ta, true);
  EXPECT_EQ(tasto, 0);
  EXPECT_EQ(f.comandi, (std::vector<std::string>{"Ricerca"}));
  // Inserting: a good save leaves the bar ready for the next insert.
  f.comandi.clear();
  f.ogComPag->flagOpe = 2;
  // Stands for the form's own save. Leaving the inserting state, from 2 to 1, is the sign that the
  // save went well, and only then does the search follow.
  f.dopoComando = [&](const std::string& c) {
    if (c == "Salva") f.ogComPag->flagOpe = 1;
  };
  utente::Premi(f, vbKeyF10);
  EXPECT_EQ(f.comandi, (std::vector<std::string>{"Salva", "Ricerca"}));
  // A refused save (still inserting) does not search.
  f.comandi.clear();
  f.dopoComando = nullptr;
  f.ogComPag->flagOpe = 2;
  utente::Premi(f, vbKeyF10);
  EXPECT_EQ(f.comandi, (std::vector<std::string>{"Salva"}));
  // Without "search after save", or with changes still pending, only the save.
  f.comandi.clear();
  f.ogComPag->flagOpe = 1;
  f.ricercaDopoSalva = false;
  utente::Premi(f, vbKeyF10);
  f.ricercaDopoSalva = true;
  f.ogComPag->inSospeso = "Descrizione";
  utente::Premi(f, vbKeyF10);
  // One "Salva" for each press: the first stops there because ricercaDopoSalva is off, the second
  // because inSospeso is not empty.
  EXPECT_EQ(f.comandi, (std::vector<std::string>{"Salva", "Salva"}));
  // A hidden "Salva" is not pressed.
  f.comandi.clear();
  f.ogComPag->inSospeso.clear();
  // flagOpe is still 1, so F10 would save first; with the button hidden that step is left out and
  // the search still runs.
  f.C("tolComPag").Elem("Salva").Visible = false;
  utente::Premi(f, vbKeyF10);
  EXPECT_EQ(f.comandi, (std::vector<std::string>{"Ricerca"}));
}

TEST_F(TastiForm, TheLinePageTakesPagesAndArrowsUnlessAMultiLineBoxNeedsThem) {
  FormLavoro f(Flag{0, 0, -1, 0});
  f.ogLinPag->acceleratori['E'] = "Elimina";
  Apri(f);
  utente::Premi(f, vbKeyPageUp);
  utente::Premi(f, vbKeyPageDown);
  utente::Premi(f, vbKeyUp);
  utente::Premi(f, vbKeyDown);
  utente::Premi(f, 'E', kAlt);
  utente::Premi(f, vbKeyDown, kShift);  // with a shift: nothing
  EXPECT_EQ(f.comandi, (std::vector<std::string>{"PageUp", "PageDown", "Precedente", "Successiva", "Elimina"}));
  f.comandi.clear();
  auto& nota = f.C("txt", 20);
  nota.SetMultiLine(true);
  utente::Fuoco(nota);
  // The box is multi-line and holds text, so the Down key is left to its caret and presses no
  // button.
  utente::Digita(nota, "due righe");
  utente::Premi(f, vbKeyDown);
  EXPECT_TRUE(f.comandi.empty());
}

TEST_F(TastiForm, TheListPageTakesTheArrows) {
  FormLavoro f(Flag{0, 0, 0, -1});
  f.ogLisPag->acceleratori['S'] = "Stampa";
  Apri(f);
  utente::Premi(f, vbKeyUp);
  utente::Premi(f, vbKeyDown);
  utente::Premi(f, 'S', kAlt);
  EXPECT_EQ(f.comandi, (std::vector<std::string>{"Precedente", "Successiva", "Stampa"}));
}

TEST_F(TastiForm, AToolbarWithoutTheButtonRaisesToTheForm) {
  FormLavoro f(Flag{-1, 0, 0, 0});
  Apri(f);
  int tasto = vbKeyPageUp;
  // A button name handed in this way is looked up on the toolbar, which has none called "Manca".
  std::string t = "Manca", ta;
  try {
    prova::TastoBarra(tasto, 0, f, Flag{-1}, t, ta, true);
    // Reached only if nothing was thrown. FAIL returns from the test and does not throw, so the
    // catch below cannot hide it.
    FAIL();
  } catch (const vb::Errore& e) {
    EXPECT_EQ(e.Number(), 35601);
  }
}
