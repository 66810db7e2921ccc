/*
 * Exercises the helpers that forms share for their fields: focus colours and moves, checks of
 * dates and times, searches among loaded forms, combos tied to arrays of codes, and error boxes.
 * The tests work on headless forms and read the result from the controls themselves. Globals,
 * screen and message handler are process-wide, so the fixture resets them around each test.
 * Message boxes are answered with OK and kept in messaggi_, with their button styles in stili_.
 */
#include <gtest/gtest.h>

#include "FormLavoro.h"
#include "common/AziendaUtil.h"
#include "common/FunVarie.h"
#include "common/Globali.h"
#include "platform/dati/Motore.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/MsgBox.h"
#include "platform/ui/Headless.h"

using namespace ui;
using prova::Flag;
using prova::FormLavoro;
using vb::Variant;

namespace {

// Must equal the focus colour that the globals hold after AzzeraGlobali, since the tests compare
// with it without setting it.
constexpr long kFuoco = 0xFFFF80;

class CampiFuoco : public ::testing::Test {
 protected:
  void SetUp() override {
    AzzeraGlobali();
    HeadlessAttivo().AzzeraScript();
    Screen() = Schermo{};
    prima_ = vb::ImpostaGestoreMsgBox([this](const std::string& t, int pulsanti, const std::string&) {
      messaggi_.push_back(t);
      stili_.push_back(pulsanti);
      return vb::vbOK;
    });
  }
  void TearDown() override {
    vb::ImpostaGestoreMsgBox(prima_);
    // Ends an hourglass that a test left on, before the screen is put back to its initial state.
    FunVarie::Clessidra(0);
    Screen() = Schermo{};
    AzzeraGlobali();
  }
  std::vector<std::string> messaggi_;
  std::vector<int> stili_;
  vb::GestoreMsgBox prima_;
};

}  // namespace

// ------------------------------------------------------------ focus colours

TEST_F(CampiFuoco, TheFieldWithTheFocusShowsItsColour) {
  FormLavoro f;
  f.colora = true;
  f.Show();
  utente::Fuoco(f.C("txt", 10));
  EXPECT_EQ(f.C("txt", 10).BackColor(), kFuoco);
  utente::Fuoco(f.C("txt", 20));
  EXPECT_EQ(f.C("txt", 10).BackColor(), vbWindowBackground);
  EXPECT_EQ(f.C("txt", 20).BackColor(), kFuoco);
}

// Here 255, red, marks a field in error. With 0 both calls respect that mark; with -1 they paint
// over it, so the sign of an error is lost on purpose.
TEST_F(CampiFuoco, TheErrorColourIsKeptUnlessForced) {
  FormLavoro f;
  f.Show();
  auto& t = f.C("txt", 10);
  t.SetBackColor(255);
  AziendaUtil::ColoraGotFocus(t, 0);
  EXPECT_EQ(t.BackColor(), 255);
  AziendaUtil::ColoraLostFocus(t, 0);
  EXPECT_EQ(t.BackColor(), 255);
  AziendaUtil::ColoraGotFocus(t, -1);
  EXPECT_EQ(t.BackColor(), kFuoco);
  t.SetBackColor(255);
  AziendaUtil::ColoraLostFocus(t, -1);
  EXPECT_EQ(t.BackColor(), vbWindowBackground);
}

// Taking the focus also sweeps the form for other "txt" fields still in the focus colour. Controls
// with another name are left alone, even in that same colour.
TEST_F(CampiFuoco, AFocusColourLeftBehindIsClearedOnTxtBoxesOnly) {
  FormLavoro f;
  auto& altro = f.Crea(Tipo::TextBox, "txtNota");
  f.Show();
  f.C("txt", 30).SetBackColor(kFuoco);  // lost the focus without its LostFocus
  altro.SetBackColor(kFuoco);
  AziendaUtil::ColoraGotFocus(f.C("txt", 10), 0);
  EXPECT_EQ(f.C("txt", 30).BackColor(), vbWindowBackground);
  EXPECT_EQ(altro.BackColor(), kFuoco);
  EXPECT_EQ(f.C("txt", 10).BackColor(), kFuoco);
  // With equal colours there is nothing to clean up.
  G().glColBacklostFocus = kFuoco;
  f.C("txt", 30).SetBackColor(kFuoco);
  AziendaUtil::ColoraGotFocus(f.C("txt", 20), 0);
  EXPECT_EQ(f.C("txt", 30).BackColor(), kFuoco);
}

// ------------------------------------------------------------ focus moves

TEST_F(CampiFuoco, TheFocusMovesByTabOrderAndGivesUpWhenNothingCanTakeIt) {
  FormLavoro f;
  f.Show();
  utente::Fuoco(f.C("txt", 20));
  // Two steps in tab order: from field 20 over field 30 to the button.
  EXPECT_TRUE(FunVarie::SpostaFocus(2).ToBool());
  EXPECT_EQ(f.ActiveControl(), &f.C("cmdOk"));
  EXPECT_TRUE(FunVarie::SpostaFocus(1, 1).ToBool());  // Shift: backwards
  EXPECT_EQ(f.ActiveControl(), &f.C("txt", 30));
  // With the button and field 20 disabled and field 10 hidden, field 30 is the only stop left. The
  // move answers false and the focus stays there, with no endless search.
  for (const char* n : {"cmdOk"}) f.C(n).SetEnabled(false);
  f.C("txt", 10).SetVisible(false);
  f.C("txt", 20).SetEnabled(false);
  EXPECT_FALSE(FunVarie::SpostaFocus(1).ToBool());
  EXPECT_EQ(f.ActiveControl(), &f.C("txt", 30));
  // An active form without an active control is the caller's error.
  Form vuota("frmVuota");
  // A label cannot take the focus, so this form is active but has no active control.
  vuota.Crea(Tipo::Label, "lab");
  vuota.Show();
  EXPECT_THROW(FunVarie::SpostaFocus(1), vb::Errore);
}

TEST_F(CampiFuoco, SelectTextAndReplayAKeyOnAField) {
  FormLavoro f;
  f.Show();
  utente::Fuoco(f.C("txt", 20));
  f.C("txt", 20).SetText("Rossi");
  FunVarie::SelezTesto();
  EXPECT_EQ(f.C("txt", 20).SelLength(), 5);
  // The helper first moves the focus to field 30 and then raises the key event there.
  EXPECT_TRUE(FunVarie::SimulaTastoCampo(f, 30, vbKeyF2, false).IsEmpty());
  EXPECT_EQ(f.ActiveControl(), &f.C("txt", 30));
  // Reads as field index, key code and shift state: F2 is 113.
  EXPECT_EQ(f.keyUp, (std::vector<std::string>{"30/113/0"}));
  EXPECT_THROW(FunVarie::SimulaTastoCampo(f, 30, vbKeyF2, true), vb::Errore);  // no txtAppo
}

// ------------------------------------------------------------ date and time fields

TEST_F(CampiFuoco, ATimeFieldIsCheckedAndRewritten) {
  FormLavoro f;
  f.Show();
  auto& t = f.C("txt", 10);
  std::string msg;
  t.SetText("830");
  // Three digits are read as one for the hour and two for the minutes, so "830" is rewritten as
  // "08:30". The same text is also the return value.
  EXPECT_EQ(FunVarie::VerifOra({.pgCtl = t, .psFormato = "hh:mm", .pvOpz1 = 0, .piAzione = 1, .pvOpz2 = 2,
                                .pvOpz3 = 0, .pvMsgErr = &msg, .pvOpz4 = 0}).ToString(), "08:30");
  EXPECT_EQ(t.Text(), "08:30");
  EXPECT_EQ(t.BackColor(), vbWindowBackground);
  t.SetText("99");
  // A refused time keeps the typed text so the user can correct it. The reason goes to msg, and no
  // box opens because pbMsg is not set.
  EXPECT_EQ(FunVarie::VerifOra({.pgCtl = t, .psFormato = "hh:mm", .pvOpz1 = 0, .piAzione = 1, .pvOpz2 = 2,
                                .pvOpz3 = 0, .pvMsgErr = &msg, .pvOpz4 = 0}).ToInt(), -2);
  EXPECT_EQ(msg, "Ora non valida");
  EXPECT_EQ(t.BackColor(), 255);
  EXPECT_EQ(t.Text(), "99");
  EXPECT_TRUE(messaggi_.empty());
  // Empty and allowed: the field keeps its text and turns valid.
  t.SetText("");
  EXPECT_EQ(FunVarie::VerifOra({.pgCtl = t, .psFormato = "hh:mm", .pvOpz1 = 0, .piAzione = 1, .pvOpz2 = 2,
                                .pvOpz3 = 0, .pvMsgErr = &msg, .pvOpz4 = 0}).ToInt(), -1);
  EXPECT_EQ(t.BackColor(), vbWindowBackground);
  utente::Fuoco(f.C("txt", 20));
  // With pvOpz1 true an empty field is an error, answered with -3 and not -1. The focus was moved
  // to field 20 beforehand, so finding it on t again shows that the check brought it back.
  EXPECT_EQ(FunVarie::VerifOra({.pgCtl = t, .psFormato = "hh:mm", .pvOpz1 = true, .piAzione = 3, .pvOpz2 = 2,
                                .pvOpz3 = 0, .pvMsgErr = &msg, .pbMsg = true, .pvOpz4 = 0}).ToInt(), -3);
  EXPECT_EQ(messaggi_, (std::vector<std::string>{"Ora Obbligatoria"}));
  EXPECT_EQ(f.ActiveControl(), &t);
}

TEST_F(CampiFuoco, ADateBeforeTheMinimumIsRefused) {
  FormLavoro f;
  f.Show();
  utente::Fuoco(f.C("txt", 20));
  auto& t = f.C("txt", 10);
  std::string msg;
  t.SetText("31/12/1899");
  // The failure value is -657434, the lowest date number of Visual Basic. It cannot be 0, because
  // 0 is the answer for an empty field.
  EXPECT_EQ(FunVarie::VerifData({.pgCtl = t, .pvModo = -2, .piAzione = 1, .pvMsgErr = &msg}), -657434);
  EXPECT_EQ(t.BackColor(), 255);
  EXPECT_EQ(msg, "Data troppo piccola");
  EXPECT_EQ(f.ActiveControl(), &f.C("txt", 20));  // the focus stays where it is
  t.SetText("1/1/1900");
  // The first day accepted is 1/1/1900, one after the date refused above. The text is filled out
  // with zeros, and pvColoreOk replaces the normal background for a valid field.
  EXPECT_GT(FunVarie::VerifData({.pgCtl = t, .pvModo = -2, .piAzione = 1, .pvColoreOk = kFuoco, .pvMsgErr = &msg}), 0);
  EXPECT_EQ(t.Text(), "01/01/1900");
  EXPECT_EQ(t.BackColor(), kFuoco);
  t.SetText("32/01/2026");
  // Here the error opens a box and takes the focus to the field, unlike the first call with
  // piAzione 1.
  EXPECT_EQ(FunVarie::VerifData({.pgCtl = t, .pvModo = -2, .piAzione = 3, .pvMsgErr = &msg, .pbMsg = true}), -657434);
  EXPECT_EQ(messaggi_, (std::vector<std::string>{"Data non valida"}));
  EXPECT_EQ(f.ActiveControl(), &t);
  t.SetText("");
  EXPECT_EQ(FunVarie::VerifData({.pgCtl = t, .pvModo = -2, .piAzione = 1}), 0);
  EXPECT_EQ(t.BackColor(), vbWindowBackground);
}

// ------------------------------------------------------------ forms

TEST_F(CampiFuoco, LoadedFormsAreFoundByNameAndCaption) {
  FormLavoro a(Flag{}, "frmDDTDett"), b(Flag{}, "frmDDTDett"), c(Flag{}, "frmAltro");
  EXPECT_FALSE(FunVarie::FormAperta("frmddtdett").ToBool());
  a.SetCaption("Righe DDT 12");
  b.SetCaption("Righe DDT 15");
  // The load order c, a, b fixes the positions expected below: base, base + 1 and base + 2.
  c.Load();
  a.Load();
  b.Load();
  EXPECT_TRUE(FunVarie::FormAperta("FRMDDTDETT").ToBool());
  const long base = FunVarie::IndiceForm("frmAltro").ToLong();
  // Two loaded forms share this name; without a caption the first one loaded is returned.
  EXPECT_EQ(FunVarie::IndiceForm("frmddtdett").ToLong(), base + 1);
  EXPECT_EQ(FunVarie::IndiceForm("frmDDTDett", "ddt 15").ToLong(), base + 2);
  EXPECT_EQ(FunVarie::IndiceForm("frmDDTDett", "DDT 99").ToLong(), -1);
  EXPECT_EQ(FunVarie::IndiceForm("frmManca").ToLong(), -1);
}

// The second call must not save the hourglass as the pointer to go back to. One call with 0
// therefore restores pointer 3, however many calls turned it on.
TEST_F(CampiFuoco, TheHourglassIsNotNested) {
  Screen().MousePointer = 3;
  FunVarie::Clessidra(-1);
  EXPECT_EQ(Screen().MousePointer, 11);
  FunVarie::Clessidra(-1);
  FunVarie::Clessidra(0);
  EXPECT_EQ(Screen().MousePointer, 3);
}

// A form whose oiNoHelp is 1 is hidden and marked with 2, which tells it apart from a form hidden
// for another reason. A value of 0 leaves the form visible.
TEST_F(CampiFuoco, FormsThatAskForItHideBehindALookUpWindow) {
  FormLavoro righe(Flag{}, "frmDDTDett"), livelli(Flag{}, "frmDDtDeLiv"), testa(Flag{}, "frmDdtTest");
  righe.conNoHelp = livelli.conNoHelp = true;
  righe.oiNoHelp = 1;
  livelli.oiNoHelp = 0;
  testa.Show();
  righe.Show();
  livelli.Show();
  FunVarie::NascondiFormNoHelp();
  EXPECT_FALSE(righe.Visible());
  EXPECT_EQ(righe.oiNoHelp, 2);
  EXPECT_TRUE(livelli.Visible());
  EXPECT_TRUE(testa.Visible());  // no oiNoHelp: skipped
}

// ------------------------------------------------------------ combos over arrays of codes

TEST_F(CampiFuoco, ComboPositionsCountFromTheArraysLowerBound) {
  FormLavoro f;
  auto& cob = f.Crea(Tipo::ComboBox, "cob", 410);
  for (const char* v : {"Non stampare", "Anche sul doc. di Evasione", "Solo sul doc."}) cob.AddItem(v);
  // msStampNote(1 To 3) = "N", "S", "D"
  const std::vector<Variant> note{Variant("N"), Variant("S"), Variant("D")};
  // The position returned is the list index plus the lower bound: "S" is item 1 of the list and
  // element 2 of an array from 1. The lower-case "s" matches too.
  EXPECT_EQ(FunVarie::PosizCombo(cob, "s", note, true, true, 1).ToLong(), 2);
  EXPECT_EQ(cob.ListIndex(), 1);  // the second item, not the third
  // The way back: list index 1 plus lower bound 1 leads to the second code.
  EXPECT_EQ(FunVarie::ElemCombo(cob, note, 1).ToString(), "S");
  EXPECT_EQ(FunVarie::PosizCombo(cob, "D", note, true, false, 1).ToLong(), 3);
  EXPECT_EQ(cob.Text(), "Solo sul doc.");
  // Not found: the choice is cleared only when asked.
  EXPECT_EQ(FunVarie::PosizCombo(cob, "X", note, true, false, 1).ToLong(), -1);
  EXPECT_EQ(cob.ListIndex(), 2);
  EXPECT_EQ(FunVarie::PosizCombo(cob, "X", note, true, true, 1).ToLong(), -1);
  EXPECT_EQ(cob.ListIndex(), -1);
  EXPECT_EQ(FunVarie::ElemCombo(cob, note, 1).ToString(), "");
  // Zero-based arrays as well; no setting without pbImposta.
  EXPECT_EQ(FunVarie::PosizCombo(cob, "N", note, false, true).ToLong(), 0);
  EXPECT_EQ(cob.ListIndex(), -1);
  // An item beyond the array is a subscript error.
  cob.AddItem("Altro");
  // List index 3 stands for element 4 of an array that ends at 3.
  cob.SetListIndex(3);
  try {
    FunVarie::ElemCombo(cob, note, 1);
    FAIL();
  } catch (const vb::Errore& e) {
    EXPECT_EQ(e.Number(), 9);
  }
}

// ------------------------------------------------------------ small helpers

TEST_F(CampiFuoco, ItemsOfASeparatedText) {
  using FunVarie::EstraiCampo;
  // Items count from 0. A position past the end gives an empty text, the same as an empty item, so
  // a caller cannot tell the two apart.
  EXPECT_EQ(EstraiCampo("A;B;C", ";", 0), "A");
  EXPECT_EQ(EstraiCampo("A;B;C", ";", 1), "B");
  EXPECT_EQ(EstraiCampo("A;B;C", ";", 2), "C");
  EXPECT_EQ(EstraiCampo("A;B;C", ";", 3), "");
  EXPECT_EQ(EstraiCampo("A;B;", ";", 2), "");
  EXPECT_EQ(EstraiCampo("A;B;", ";", 3), "");
  EXPECT_EQ(EstraiCampo("A||B", "||", 0), "A");
  EXPECT_EQ(EstraiCampo("A||B", "||", 1), "B");
  EXPECT_EQ(EstraiCampo("ABC", ";", 0), "ABC");
  EXPECT_EQ(EstraiCampo(";A", ";", 0), "");
  EXPECT_EQ(EstraiCampo("aXbxc", "x", 2), "c");  // letter case ignored
  // Only -1, the True of Visual Basic, stays true; 1 becomes 0.
  EXPECT_EQ(FunVarie::NormVero(-1).ToInt(), -1);
  EXPECT_EQ(FunVarie::NormVero(1).ToInt(), 0);
}

TEST_F(CampiFuoco, ThePlainErrorBoxTellsTheErrorBeingHandled) {
  try {
    vb::Solleva(dati::ErrBloccato, "Record bloccato", "DdtTest");
  } catch (const vb::Errore&) {
    // Without arguments the helper takes the error from the handler in progress, so the call has
    // to stand inside the catch block. The source follows the text after a dash.
    FunVarie::MsgErr();
  }
  EXPECT_EQ(messaggi_.back(), "Errore(3260): Record bloccato - DdtTest");
  EXPECT_EQ(stili_.back(), vb::vbOKOnly | vb::vbExclamation);
  // The last two texts wrap the whole message, one before "Errore" and one after the description.
  FunVarie::MsgErr("Manca il file", 53, "Stampa: ", ".");
  EXPECT_EQ(messaggi_.back(), "Stampa: Errore(53): Manca il file.");
  // A given error object needs no handler in progress, and with no source the dash is left out.
  FunVarie::MsgErr(vb::Errore(94, "Uso non valido di Null"));
  EXPECT_EQ(messaggi_.back(), "Errore(94): Uso non valido di Null");
}
