// The header's field editing on the demo company: the exit of the reference
// box, the copies of page 4, the check and combo boxes, the enabling by
// state, the header changes carried to the stored lines, the footer, and
// the document commands that are not available yet.
#include <filesystem>

#include "common/Globali.h"
#include "common/utilprg.h"
#include "ddt/header/TestataProva.h"
#include "ddt/lines/frmDDTDett.h"
#include "expenses/frmSpeseDoc.h"
#include "platform/aiuti/AiutiDecodifica.h"
#include "platform/dati/GestRecordset.h"
#include "platform/dati/Schema.h"
#include "platform/dati/ServerDiProva.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/menu/ContestoProgramma.h"
#include "services/ComLock.h"
#include "support/Blocco.h"

namespace {

namespace demo = dati::demo;

// Fixture for the header tests. Its helpers read DdtDett and LockGest with plain SQL, so an
// expectation on a stored row or on a lock checks the database and not what the window shows. A
// test that opens the line window leaves its closing to TearDown, which takes that window down
// before the header's own.
class Campi : public prova::TestataProva {
 protected:
  // Reads one column of one stored line. The year is fixed at 2026, so the helper serves the demo
  // company's DDTs of that year and no others. The tests compare a Null column with the empty
  // string.
  std::string Riga(long numRif, long rigLiv, const std::string& campo) {
    return Valore("Select " + campo + " from DdtDett Where Anno = 2026 AND NumRif = " + std::to_string(numRif) +
                      " AND RigLiv = " + std::to_string(rigLiv),
                  campo);
  }

  // Captions and database texts both pass through the program's own conversion, so an expectation
  // compares the amount and not the way it is written.
  double Numero(const std::string& s) { return vb::FunzioniComuni::Istanza().ValDouble(vb::Variant(s), true); }

  // Counts the rows of LockGest whoever holds them. A result of 1 can be this session's lock or
  // one a test inserted for another user, so the tests that plant a foreign lock also look for the
  // user's name in the message.
  long RigheLock() { return std::stol(Valore("Select count(*) as N from LockGest", "N")); }

  // A fresh demo company for the next case of a table.
  void Riparti() {
    // TearDown and SetUp are virtual, so a derived fixture's versions run here too. The windows
    // must be closed first, while the database they work on is still there.
    TearDown();
    // The database is released before its file is deleted; a file still open could not be removed
    // on Windows.
    db_.reset();
    // Removing a file that does not exist is no error for this call. With the old file gone, rows
    // changed by one case of a table cannot reach the next.
    std::filesystem::remove(dir_.Percorso("ditta.db"));
    // Messages shown and answers left over from the previous case would otherwise be counted or
    // consumed by the next one.
    messaggi_.clear();
    risposte_.clear();
    SetUp();
  }


  // The line window, when open, closed as the user closes it.
  static bool RigheAperte() { return frmDDTDett::Creata() && frmDDTDett::Istanza().Caricata(); }
  // Works whether or not the line window was opened. RigheAperte asks Creata before Istanza, so
  // the short circuit keeps it from touching an instance that was not made. Unload comes before
  // Rilascia because it is the unload that gives back the document lock.
  void ChiudiRighe() {
    if (RigheAperte()) frmDDTDett::Istanza().Unload();
    frmDDTDett::Rilascia();
  }
  // The line window goes before the header that opened it.
  void TearDown() override {
    ChiudiRighe();
    TestataProva::TearDown();
  }
};

// ---------------------------------------------------------------- exits

TEST_F(Campi, TheZeroInTheReferenceBoxMarksTheFieldWithOrWithoutACommand) {
  // tasto is the command pretended to be running, empty for none; digitato is what the box holds
  // when the focus leaves it.
  struct Caso {
    const char* tasto;
    const char* digitato;
  };
  // The first zero has blanks around it and must come out as a bare "0", so the exit has to trim
  // the text before it compares it.
  for (const Caso& c : {Caso{"", " 0 "}, Caso{"Ricerca", "0"}}) {
    SCOPED_TRACE(c.tasto);
    frmDdtTest& f = Testata();
    // "S" is the starting point of the check: the exit has to turn it to "N", so a flag already at
    // "N" would prove nothing.
    ASSERT_EQ(f.ogComPag().LeggiVarBarra("InMuovi").ToString(), "S");
    f.txt(20).SetText("2026");
    // The timer has to be off beforehand, or its state after the exit would not show whether the
    // search ran.
    ASSERT_FALSE(f.C("timComPag").Enabled());
    // The command is simulated by writing its name into the field, so the exit sees "Ricerca"
    // under way without the command really running.
    f.msTastoInCorso = c.tasto;
    f.txt(10).SetText(c.digitato);
    f.txt_LostFocus(10);
    EXPECT_EQ(f.txt(10).Text(), "0");
    // The field was marked as changed: the bar's move flag went on and off.
    EXPECT_EQ(f.ogComPag().LeggiVarBarra("InMuovi").ToString(), "N");
    // Outside a command the exit ran the search, whose end arms the
    // deferred step; inside "Ricerca" the search is already under way.
    EXPECT_EQ(f.C("timComPag").Enabled(), std::string(c.tasto).empty());
  }
}

// The opposite of the test above: the field must stay unmarked, which reads as InMuovi still "S".
// It holds for a zero while "Salva" runs and for a 7 with no command running.
TEST_F(Campi, TheZeroIsLeftAloneWhileANewDdtIsBeingTypedOrAnotherCommandRuns) {
  frmDdtTest& f = Testata();
  f.msTastoInCorso = "Salva";
  f.txt(10).SetText("0");
  f.txt_LostFocus(10);
  EXPECT_EQ(f.ogComPag().LeggiVarBarra("InMuovi").ToString(), "S");
  // Another number is no request for a new DDT either.
  f.msTastoInCorso.clear();
  f.txt(10).SetText("7");
  f.txt_LostFocus(10);
  EXPECT_EQ(f.ogComPag().LeggiVarBarra("InMuovi").ToString(), "S");
}

TEST_F(Campi, ExitsAreIgnoredWhileACommandHoldsTheFields) {
  frmDdtTest& f = Mostra(demo::kDdtModificabile);
  // At rest this field is -1. Set to a box's number it tells the exit handler that the fields are
  // being handled by code, and the handler then has to return without copying anything.
  f.miTxtRientro = 960;
  f.txt(960).SetText("Trasporti Veloci");
  f.txt_LostFocus(960);
  // Box 970 is the bound partner of 960, and a normal exit would have copied the text there, as
  // the next test shows.
  EXPECT_NE(f.txt(970).Text(), "Trasporti Veloci");
}

// Page 4 has pairs of boxes: one the user sees and types in, one bound to the column. The exit
// copies the first into the second, but not from a disabled box, whose text may come from a code's
// master record and must not be stored as the DDT's own.
TEST_F(Campi, TheVisibleBoxesOfPageFourReachTheirBoundBoxesOnlyWhenEnabled) {
  frmDdtTest& f = Mostra(demo::kDdtModificabile);
  struct Caso {
    int visibile, legato;
  };
  const Caso casi[] = {{810, 830}, {850, 900}, {890, 940},   {960, 970},   {1015, 1055},
                       {1070, 1080}, {1100, 1110}, {1130, 1140}, {1160, 1170}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.visibile);
    // A known text goes into the bound box before each pair, so that "not copied" and "copied"
    // give different results.
    f.txt(c.legato).SetText("prima");
    f.txt(c.visibile).SetEnabled(false);
    // Text can be set by code into a disabled box, as a decoder does; leaving it must keep "prima"
    // in the bound box.
    f.txt(c.visibile).SetText("disabilitato");
    f.txt_LostFocus(c.visibile);
    EXPECT_EQ(f.txt(c.legato).Text(), "prima");
    f.txt(c.visibile).SetEnabled(true);
    f.txt(c.visibile).SetText("digitato");
    f.txt_LostFocus(c.visibile);
    EXPECT_EQ(f.txt(c.legato).Text(), "digitato");
  }
  // The bound box is the bar's: it is what a save stores.
  EXPECT_TRUE(f.ogComPag().ValoreCampo("RagSocVett").ToString() == "digitato");
}

// Checks that the boxes carry the length limits of their columns, first by counting them over the
// bar's fields and then by overfilling two of them.
TEST_F(Campi, BoxesBoundToATextColumnTakeNoMoreThanItHolds) {
  frmDdtTest& f = Mostra(demo::kDdtModificabile);
  int limitati = 0;
  for (const barre::CampoBarra& c : f.ogComPag().Campi())
    if (c.ctl && c.ctl->tipo() == ui::Tipo::TextBox && c.ctl->MaxLength() > 0) ++limitati;
  // The threshold is a lower bound and not the exact count, so adding or dropping a few fields
  // does not break the test; it fails when the limits are not applied at large.
  EXPECT_GT(limitati, 20);
  // The one-letter prefix, and a carrier's name (60) typed on page four's
  // visible box that stands for the stored one.
  f.txt(50).SetText("AB");
  // No exit is run here: the box itself cuts the text when it is set.
  EXPECT_EQ(f.txt(50).Text(), "A");
  f.txt(960).SetEnabled(true);
  // Box 960 is not the bound one, so it needs a limit equal to that of 970. Otherwise the user
  // would see 300 characters while fewer are kept. Both must end with the same 60.
  f.txt(960).SetText(std::string(300, 'V'));
  f.txt_LostFocus(960);
  EXPECT_EQ(f.txt(960).Text(), std::string(60, 'V'));
  EXPECT_EQ(f.txt(970).Text(), std::string(60, 'V'));
}

TEST_F(Campi, DiscountChainsAndPrefixesAreCheckedOnExit) {
  frmDdtTest& f = Mostra(demo::kDdtModificabile);
  // The list of allowed prefixes is set after the header is shown, so the check on exit has to
  // work with the current list. With "A,B", "A" passes, "C" is marked, and an empty prefix is
  // accepted.
  Param("Fat.ElePrefDdt", "A,B");
  struct Caso {
    int campo;
    const char* testo;
    bool errore;
  };
  // In a discount chain each sign must be followed by a number: "10+5-3" is good, while "10+-5"
  // has two signs in a row and is marked.
  const Caso casi[] = {{240, "10+5-3", false}, {240, "10+-5", true}, {230, "2", false},
                       {50, "A", false},       {50, "C", true},      {50, "", false}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::to_string(c.campo) + " " + c.testo);
    // The colour is put back before each case, so a mark left by the previous one cannot be taken
    // for this one's result.
    f.txt(c.campo).SetBackColor(G().glColoreSfondo);
    f.txt(c.campo).SetText(c.testo);
    f.txt_LostFocus(c.campo);
    EXPECT_EQ(f.txt(c.campo).BackColor() == G().glColoreErrore, c.errore);
  }
  // The last case, no prefix, took the mark off.
  EXPECT_EQ(f.C("staMessaggi").Elem("Messaggio").Caption, "");
}

TEST_F(Campi, TimesAreShownAndCheckedAsHoursAndMinutes) {
  frmDdtTest& f = Mostra(demo::kDdtModificabile);
  // The stored time of the transport, not the month of its date.
  EXPECT_EQ(f.txt(1230).Text(), "08:30");
  // Digits typed without a colon are read with the last two as minutes, so "915" becomes "09:15"
  // with the hour padded to two digits.
  f.txt(1230).SetText("915");
  f.txt_LostFocus(1230);
  EXPECT_EQ(f.txt(1230).Text(), "09:15");
  EXPECT_NE(f.txt(1230).BackColor(), G().glColoreErrore);
  // The text has the right shape but its hour is over 23, so it is the range check that must
  // refuse it.
  f.txt(1200).SetText("25:00");
  f.txt_LostFocus(1200);
  EXPECT_EQ(f.txt(1200).BackColor(), G().glColoreErrore);
  EXPECT_EQ(f.C("staMessaggi").Elem("Messaggio").Caption, "Ora non valida");
}

TEST_F(Campi, TheDateOfAStoredDdtCannotMoveItToAnotherYear) {
  frmDdtTest& f = Mostra(demo::kDdtModificabile);
  // Entering the box records its value in msValEntrata. The exit is called after it, in the order
  // a user's visit to the field gives.
  f.txt_GotFocus(30);
  f.txt(30).SetText("05/12/2025");
  f.txt_LostFocus(30);
  // On a refusal the box is marked and keeps the text typed, for the user to correct, while the
  // year in box 20, part of the DDT's key, stays 2026.
  EXPECT_EQ(f.txt(30).BackColor(), G().glColoreErrore);
  EXPECT_EQ(f.txt(20).Text(), "2026");
  EXPECT_EQ(f.txt(30).Text(), "05/12/2025");
  // A new DDT follows its date into the year.
  f.txt(30).SetBackColor(G().glColoreSfondo);
  // The header still holds a date that was changed and not saved, so closing it may ask the user
  // what to do. The answers are queued before Unload because nobody is there to give them.
  risposteBox_ = {vb::vbNo};
  risposte_ = {2};
  f.Unload();
  frmDdtTest& n = Testata();
  n.ogComPag().EseguiTasto("Nuovo");
  ASSERT_EQ(n.ogComPag().oiFlagOpe(), 2);
  n.txt_GotFocus(30);
  n.txt(30).SetText("03/01/2027");
  n.txt_LostFocus(30);
  EXPECT_NE(n.txt(30).BackColor(), G().glColoreErrore);
  // A DDT not stored yet has no key to protect, so the same kind of change is accepted here and
  // box 20 moves from 2026 to 2027.
  EXPECT_EQ(n.txt(20).Text(), "2027");
}

// A box already marked in error records the sentinel on entry in place of its text. The same wrong
// text found again on exit then differs from the recorded value and cannot pass as unchanged. A
// box without the mark records its text, here "5".
TEST_F(Campi, ABoxInErrorRemembersTheSentinelOnEntry) {
  frmDdtTest& f = Mostra(demo::kDdtModificabile);
  f.txt(240).SetBackColor(G().glColoreErrore);
  f.txt_GotFocus(240);
  EXPECT_EQ(f.msValEntrata[240], frmDdtTest::kSentinellaErrore);
  f.txt(240).SetBackColor(G().glColoreSfondo);
  f.txt(240).SetText("5");
  f.txt_GotFocus(240);
  EXPECT_EQ(f.msValEntrata[240], "5");
}

// ---------------------------------------------------------- check and combo

TEST_F(Campi, CheckBoxesWriteTheirCodesIntoTheHiddenBoxes) {
  frmDdtTest& f = Mostra(demo::kDdtModificabile);
  // Each of these boxes is a pair: the check box the user sees and a hidden text box with the same
  // number, which holds the code.
  for (int n : {210, 235, 260, 280, 300, 600}) {
    // A check box has three values: 1 gives "S", 0 gives "N", and the greyed 2 gives an empty
    // code, meaning undecided.
    for (auto [valore, codice] : {std::pair{1, "S"}, std::pair{0, "N"}, std::pair{2, ""}}) {
      SCOPED_TRACE(std::to_string(n) + " " + std::to_string(valore));
      // A text that is no valid code goes in first, so the empty code of the third case is seen to
      // be written and not merely left there.
      f.txt(n).SetText("?");
      f.C("che", n).SetValue(valore);
      f.che_Click(n);
      EXPECT_EQ(f.txt(n).Text(), codice);
    }
  }
}

TEST_F(Campi, ADocumentTypeWithAReturnMovementCannotBeInvoiced) {
  frmDdtTest& f = Mostra(demo::kDdtModificabile);
  // The field is set by hand, as the decoding of a document type with a return movement would
  // leave it.
  f.msMagCausaleRientro = "RES";
  f.C("che", 300).SetValue(0);
  messaggi_.clear();
  // The rule answers the user's tick.
  ui::utente::Clicca(f.C("che", 300));
  EXPECT_TRUE(MessaggioCon("Non si puo' impostare da fatturare"));
  // The refusal has to undo the tick as well as show the message. Box and code must agree
  // afterwards, at 0 and "N", or a save would store what the user was just refused.
  EXPECT_EQ(f.C("che", 300).Value(), 0);
  EXPECT_EQ(f.txt(300).Text(), "N");
}

TEST_F(Campi, TheGroupingComboWritesItsCodeByItemData) {
  frmDdtTest& f = Mostra(demo::kDdtModificabile);
  // The combo is refilled here, so the test depends on its own entries and not on those loaded
  // with the window.
  ui::Controllo& c = f.C("cob", 450);
  c.Clear();
  const char* voci[] = {"Si", "No", "Si Una riga sola per Articolo", "Si Una fatt. per ogni dest.",
                        "Si Una riga per Art. e una fatt. per dest.", "Si A parità di Ordine",
                        "Si A parità di Contratto"};
  for (int i = 0; i < 7; ++i) {
    c.AddItem(voci[i]);
    // The code is found through ItemData, so the wording of an entry can change without touching
    // what is stored. Here entry 5 has ItemData 5 and gives "O".
    c.SetItemData(i, i);
  }
  const char* codici[] = {"S", "N", "A", "D", "E", "O", "C"};
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    c.SetListIndex(i);
    f.Cob_Click(450);
    EXPECT_EQ(f.txt(450).Text(), codici[i]);
    // The source order shows only for grouping by order.
    EXPECT_EQ(f.lab(452).Visible(), i == 5);
    EXPECT_EQ(f.label1(454).Visible(), i == 5);
  }
  // No selection leaves the code as it was; a copy into the controls does
  // not write back.
  c.SetListIndex(-1);
  f.Cob_Click(450);
  EXPECT_EQ(f.txt(450).Text(), "C");
  // With the field away from -1 the click handler must not write: entry 0 would otherwise turn the
  // code from "C" to "S".
  f.miTxtRientro = 1;
  c.SetListIndex(0);
  f.Cob_Click(450);
  EXPECT_EQ(f.txt(450).Text(), "C");
}

TEST_F(Campi, TheOtherCombosWriteTheirCodes) {
  frmDdtTest& f = Mostra(demo::kDdtModificabile);
  ui::Controllo& provv = f.C("cob", 470);
  provv.Clear();
  for (const char* v : {"N No", "A Articolo", "C Cliente", "G Agente"}) provv.AddItem(v);
  // These entries have no ItemData. The third, "C Cliente", must give the code "C".
  provv.SetListIndex(2);
  f.Cob_Click(470);
  EXPECT_EQ(f.txt(470).Text(), "C");
  ui::Controllo& nota = f.C("cob", 620);
  nota.Clear();
  for (const char* v : {"Non evade", "Evasione con Stampa Note nella destinazione",
                        "Evasione senza Stampa Note nella destinazione"})
    nota.AddItem(v);
  // The stored code is not the entry's position: the third entry gives "E".
  nota.SetListIndex(2);
  f.Cob_Click(620);
  EXPECT_EQ(f.txt(620).Text(), "E");
  ui::Controllo& prezzi = f.C("cob", 440);
  prezzi.Clear();
  for (int i = 0; i < 7; ++i) {
    prezzi.AddItem(std::to_string(i));
    prezzi.SetItemData(i, i);
  }
  // For this combo the code is the number itself, written as text: the entry with ItemData 3 gives
  // "3".
  prezzi.SetListIndex(3);
  f.Cob_Click(440);
  EXPECT_EQ(f.txt(440).Text(), "3");
}

// AggNonText is the way back from the click handlers: it carries the codes of the hidden boxes
// into the labels, check boxes and combos. Setting those controls must not trigger a write back
// into the hidden boxes, so it raises miTxtRientro while it works and has to leave it at -1.
TEST_F(Campi, TheHiddenBoxesReachTheirControlsWithoutWritingBack) {
  frmDdtTest& f = Mostra(demo::kDdtModificabile);
  ui::Controllo& c = f.C("cob", 450);
  c.Clear();
  for (int i = 0; i < 7; ++i) {
    c.AddItem("voce " + std::to_string(i));
    c.SetItemData(i, i);
  }
  f.txt(110).SetText("E");
  // An unknown code shows as the greyed state 2, and a lower-case "s" counts as "S".
  f.txt(280).SetText("x");
  f.txt(210).SetText("s");
  f.txt(450).SetText("O");
  f.AggNonText();
  EXPECT_EQ(f.lab(110).Caption(), "Evaso");
  EXPECT_EQ(f.C("che", 280).Value(), 2);
  EXPECT_EQ(f.C("che", 210).Value(), 1);
  EXPECT_EQ(c.ListIndex(), 5);
  // The code is still the one set above, so selecting the combo's entry did not run the writing
  // half of the click handler.
  EXPECT_EQ(f.txt(450).Text(), "O");
  EXPECT_EQ(f.miTxtRientro, -1);
  f.txt(110).SetText("S");
  f.AggNonText();
  EXPECT_EQ(f.lab(110).Caption(), "Stampato");
}

// ---------------------------------------------------------------- enabling

TEST_F(Campi, TheHeaderFollowsTheStateOfTheDdt) {
  // One row for each state in box 110. The first four flags tell which parts stay open: the main
  // frame, page 2, page 1, and the price fields on page 1. primoDato is the box where data entry
  // starts, the date (30) for a DDT neither printed nor evaded, else 220.
  struct Caso {
    const char* stato;
    bool main, pagina2, pagina1, sconto;
    int primoDato;
  };
  const Caso casi[] = {{"", true, true, true, true, 30},
                       {"S", false, false, true, false, 220},
                       {"E", false, false, false, true, 220}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.stato);
    frmDdtTest& f = Mostra(demo::kDdtModificabile);
    // The price list box also depends on the price source. "L" keeps it open on that account, so
    // its state here depends on the DDT's state alone.
    f.msQualeImporto = "L";
    // The boxes are opened by hand first, so a box found closed was closed by AbilDisabVariaz and
    // one found open was left as it was.
    f.txt(240).SetEnabled(true);
    f.txt(200).SetEnabled(true);
    f.txt(110).SetText(c.stato);
    // The two flags separate the three states: an empty state gives true and true, "S" gives false
    // and false, "E" gives false and true.
    bool vuoto = std::string(c.stato).empty(), nonStampato = std::string(c.stato) != "S";
    // The second tab: page 2 is the selected one.
    f.C("TasPagine").SetSelectedTab(2);
    f.AbilDisabVariaz(vuoto, nonStampato);
    EXPECT_EQ(f.C("PicMain").Enabled(), c.main);
    // Tabs count from 1 and page frames from 0, so tab 2 is frame 1. Just the frame of the
    // selected tab may open, and the frames of the others stay closed whatever the state.
    EXPECT_EQ(f.C("PicPagine", 1).Enabled(), c.pagina2);
    for (int p : {2, 3, 4}) EXPECT_FALSE(f.C("PicPagine", p).Enabled());
    EXPECT_EQ(f.ogComPag().CtrlPrimoDato(), &f.txt(c.primoDato));
    f.C("TasPagine").SetSelectedTab(1);
    f.AbilDisabVariaz(vuoto, nonStampato);
    EXPECT_EQ(f.C("PicPagine", 0).Enabled(), c.pagina1);
    EXPECT_FALSE(f.C("PicPagine", 1).Enabled());
    // An evaded DDT keeps the fields of page 1 as they were, unreachable.
    EXPECT_EQ(f.txt(240).Enabled(), c.sconto);
    EXPECT_EQ(f.txt(270).Enabled(), c.sconto);
    EXPECT_EQ(f.C("ComHlp", 270).Enabled(), c.sconto);
    EXPECT_EQ(f.txt(200).Enabled(), c.sconto);
  }
}

// The price list can be used when the price source is the list, "L" in either case. With another
// source the box is locked and the list's currency forgotten; the first argument decides whether
// the box's text is emptied too.
TEST_F(Campi, APriceSourceOtherThanTheListLocksAndEmptiesThePriceList) {
  frmDdtTest& f = Mostra(demo::kDdtModificabile);
  f.msQualeImporto = "c";
  f.msMonetaListino = "Euro";
  f.AbilListino(false, true);
  EXPECT_FALSE(f.txt(200).Enabled());
  EXPECT_TRUE(f.msMonetaListino.empty());
  // With the first argument false the code stays readable in the locked box; the next call, with
  // true, clears it.
  EXPECT_FALSE(f.txt(200).Text().empty());
  f.AbilListino(true, true);
  EXPECT_TRUE(f.txt(200).Text().empty());
  f.msQualeImporto = "l";
  f.AbilListino(true, true);
  EXPECT_TRUE(f.txt(200).Enabled());
}

// ------------------------------------------------- changes carried to lines

class Propaga : public Campi {
 protected:
  // The rows are inserted before the header is shown, so the window finds them when it loads. DDT
  // 1 then has expense row 1, the transport, and row 2, the stamps charged to the company, both
  // with VAT code 22.
  frmDdtTest& Evaso() {
    // An expense of the company's own ("T") beside the DDT's transport.
    Sql("Insert into Spese (Spesa, Descrizione, TipoAddebito, Iva) values ('BOL', 'Bolli', 'T', '22')");
    Sql("Insert into DdtSpese (Anno, NumRif, Riga, Spesa, Iva, Importo) values (2026, 1, 2, 'BOL', '22', 2)");
    return Mostra(demo::kDdtEvaso);
  }
  std::string Spesa(int riga) {
    return Valore("Select Iva from DdtSpese Where Anno = 2026 AND NumRif = 1 AND Riga = " + std::to_string(riga),
                  "Iva");
  }
};

// VerAggCambioIva carries a new VAT code from the header to the stored rows. Which rows it takes
// depends on the old code in msIvaPrec, and whether it runs at all on mbAggIvaRighe. The columns
// viti to bolli give the code expected afterwards on each row.
TEST_F(Propaga, TheVatCodeReachesTheLinesAndTheExpenses) {
  struct Caso {
    const char* prima;
    const char* nuova;
    bool attivo;
    const char* viti;
    const char* descrittiva;
    const char* trasporto;
    const char* bolli;
  };
  const Caso casi[] = {
      // Without an old code every line but the descriptive one, and every
      // expense not charged to the company.
      {"", "10", true, "10", "", "10", "22"},
      // With one only the rows that carried it.
      {"22", "4", true, "4", "", "4", "4"},
      {"10", "4", true, "22", "", "22", "22"},
      {"", "10", false, "22", "", "22", "22"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::string(c.prima) + "->" + c.nuova + (c.attivo ? "" : " off"));
    // The updates stay in the database, so each case needs a new demo company where the rows have
    // 22 again.
    Riparti();
    frmDdtTest& f = Evaso();
    f.txt(270).SetText(c.nuova);
    // The old code and the switch are set by hand after the box, in the state that leaving the VAT
    // field would otherwise prepare.
    f.msIvaPrec = c.prima;
    f.mbAggIvaRighe = c.attivo;
    bool righe = false, piede = false;
    EXPECT_TRUE(f.VerAggCambioIva(righe, piede));
    // The two flags follow the switch and not the number of rows changed. In the case from 10 to 4
    // no row carried 10 and all keep their code, yet both flags are raised.
    EXPECT_EQ(righe, c.attivo);
    EXPECT_EQ(piede, c.attivo);
    EXPECT_EQ(Riga(1, demo::kRigLivViti, "Iva"), c.viti);
    EXPECT_EQ(Riga(1, demo::kRigLivTrapano, "Iva"), c.viti);
    EXPECT_EQ(Riga(1, 3, "Iva"), c.descrittiva);
    EXPECT_EQ(Spesa(1), c.trasporto);
    EXPECT_EQ(Spesa(2), c.bolli);
  }
}

// The rule differs from the VAT one: without an old contract, only article lines with no contract
// take the new one, so a line with its own "K1" keeps it. With an old contract only the lines that
// carried it change, and an empty new contract clears them.
TEST_F(Propaga, TheContractReachesTheLinesThatFollowedTheHeader) {
  struct Caso {
    const char* prima;
    const char* nuovo;
    bool attivo;
    const char* viti;   // Contratto of the line before: Null
    const char* trapano;  // "K1" before
  };
  const Caso casi[] = {{"", "K2", true, "K2", "K1"},
                       {"K1", "K2", true, "", "K2"},
                       {"K1", "", true, "", ""},
                       {"", "K2", false, "", "K1"}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::string(c.prima) + "->" + c.nuovo);
    Riparti();
    Sql("Update DdtDett Set Contratto = 'K1' Where Anno = 2026 AND NumRif = 1 AND RigLiv = 2");
    frmDdtTest& f = Mostra(demo::kDdtEvaso);
    f.txt(1400).SetText(c.nuovo);
    f.msContrattoPrec = c.prima;
    f.mbAggContrattoRighe = c.attivo;
    bool righe = false, piede = false;
    EXPECT_TRUE(f.VerAggCambioContratto(righe, piede));
    // Unlike the VAT change, neither flag is raised, even in the cases where lines were rewritten.
    EXPECT_FALSE(righe);
    EXPECT_FALSE(piede);
    EXPECT_EQ(Riga(1, demo::kRigLivViti, "Contratto"), c.viti);
    EXPECT_EQ(Riga(1, demo::kRigLivTrapano, "Contratto"), c.trapano);
  }
}

TEST_F(Propaga, TheCommissionsReachAllLinesOrThoseWithTheOldPercentage) {
  struct Caso {
    // The mode of each commission: 0 leaves the lines alone, 1 takes all of them, the descriptive
    // one included, and 2 takes just those whose percentage equals the old one.
    int16_t modo1, modo2;
    const char* nuova;
    double viti, descrittiva, secondo;
  };
  // The lines of the evaded DDT carry 5 (articles) and 0 (the descriptive one).
  const Caso casi[] = {{1, 0, "7", 7, 7, 0}, {2, 0, "7", 7, 0, 0}, {0, 1, "7", 5, 0, 7}, {0, 0, "7", 5, 0, 0}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::to_string(c.modo1) + "/" + std::to_string(c.modo2));
    Riparti();
    frmDdtTest& f = Mostra(demo::kDdtEvaso);
    // In mode 2 the old percentage 5 picks the article lines and leaves the descriptive one, which
    // carries 0. In mode 1 this value does not matter.
    f.msPercProvv1Prec = "5";
    f.msPercProvv2Prec = "";
    f.txt(490).SetText(c.nuova);
    f.txt(510).SetText(c.nuova);
    f.miAggProvv1Righe = c.modo1;
    f.miAggProvv2Righe = c.modo2;
    bool righe = false;
    EXPECT_TRUE(f.VerAggCambioProvv(righe));
    // One flag serves both commissions: either mode above zero is enough to raise it.
    EXPECT_EQ(righe, c.modo1 > 0 || c.modo2 > 0);
    EXPECT_DOUBLE_EQ(Numero(Riga(1, demo::kRigLivViti, "PercProvv1")), c.viti);
    EXPECT_DOUBLE_EQ(Numero(Riga(1, 3, "PercProvv1")), c.descrittiva);
    EXPECT_DOUBLE_EQ(Numero(Riga(1, demo::kRigLivViti, "PercProvv2")), c.secondo);
  }
}

// With a new customer discount the update rebuilds the chain of discounts of each selected line
// and recomputes its amounts. A line is selected when its stored customer discount equals the old
// one in msScontoCliPrec, here none.
TEST_F(Propaga, TheCustomerDiscountReachesTheLinesWithTheOldOneAndTheirAmounts) {
  frmDdtTest& f = Mostra(demo::kDdtModificabile);
  // An old discount on one line: that line is not selected.
  Sql("Update DdtDett Set ScontoCli = '2' Where Anno = 2026 AND NumRif = 3 AND RigLiv = " +
      std::to_string(demo::kRigLivBiscotti));
  // The amount is read before the update, so the check at the end proves that the line with its
  // own discount was not even recomputed to another value.
  const std::string biscottiPrima = Riga(3, demo::kRigLivBiscotti, "ValTotale");
  f.txt(240).SetText("5");
  f.txt(400).SetText("Euro");
  f.txt(410).SetText("1");
  f.msScontoCliPrec = "";
  // Two decimals round the line's total: 232.218 becomes 232.22. With the rate at 1 the amount in
  // euro is the same.
  f.miNumDecMon = 2;
  f.miNumDecMonGes = 3;
  f.mbAggScoCliRighe = true;
  bool righe = false, piede = false;
  EXPECT_TRUE(f.VerAggCambioScoCli(righe, piede));
  EXPECT_TRUE(righe);
  EXPECT_TRUE(piede);
  // The oil: table discount 3, now customer 5 before it in the chain;
  // 6 x 42 less 7.85 % is 232.218.
  EXPECT_EQ(Riga(3, demo::kRigLivOlio, "ScontoCli"), "5");
  EXPECT_EQ(Riga(3, demo::kRigLivOlio, "ScontoTot"), "5+3");
  EXPECT_DOUBLE_EQ(Numero(Riga(3, demo::kRigLivOlio, "ValTotale")), 232.22);
  EXPECT_DOUBLE_EQ(Numero(Riga(3, demo::kRigLivOlio, "ValEuro")), 232.22);
  EXPECT_EQ(Riga(3, demo::kRigLivBiscotti, "ScontoCli"), "2");
  EXPECT_EQ(Riga(3, demo::kRigLivBiscotti, "ValTotale"), biscottiPrima);
}

TEST_F(Propaga, ThePaymentDiscountFollowsItsSwitchOnTheLinesThatTakeIt) {
  struct Caso {
    int casella;
    const char* scontoTot;
    double totale;
  };
  // The biscuits: 24 at 2.80, no discount of their own.
  const Caso casi[] = {{1, "2", 65.86}, {0, "", 67.20}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.casella);
    Riparti();
    // This flag on the line is what lets the payment discount in. The oil has no such flag, so its
    // chain must stay "3".
    Sql("Update DdtDett Set FlScontoPag = 'S' Where Anno = 2026 AND NumRif = 3 AND RigLiv = " +
        std::to_string(demo::kRigLivBiscotti));
    frmDdtTest& f = Mostra(demo::kDdtModificabile);
    f.C("che", 235).SetValue(c.casella);
    // The percentage is 2 in both cases, so the difference in the results comes from the check box
    // alone.
    f.txt(230).SetText("2");
    f.txt(400).SetText("Euro");
    f.txt(410).SetText("1");
    f.miNumDecMon = 2;
    f.miNumDecMonGes = 3;
    f.mbAggScoPagRighe = true;
    bool righe = false, piede = false;
    EXPECT_TRUE(f.VerAggCambioScoCli(righe, piede));
    EXPECT_EQ(Riga(3, demo::kRigLivBiscotti, "ScontoTot"), c.scontoTot);
    EXPECT_DOUBLE_EQ(Numero(Riga(3, demo::kRigLivBiscotti, "ValTotale")), c.totale);
    // A line that does not take the payment discount is not selected.
    EXPECT_EQ(Riga(3, demo::kRigLivOlio, "ScontoTot"), "3");
  }
}

TEST_F(Propaga, ALineWithLevelsTakesItsAmountFromItsLevelRows) {
  // The management of sizes has to be on before the header is shown and the discounts are
  // recomputed, so that the amounts are built from the rows of DdtLiv.
  G().gsGesTaglie = "S";
  frmDdtTest& f = Mostra(demo::kDdtStampato);
  f.txt(240).SetText("15");
  f.txt(400).SetText("Euro");
  f.txt(410).SetText("1");
  // The lines carry the old discount 10, so they are selected and their chain becomes "15" instead
  // of having 15 added to it.
  f.msScontoCliPrec = "10";
  f.miNumDecMon = 2;
  f.miNumDecMonGes = 3;
  f.mbAggScoCliRighe = true;
  bool righe = false, piede = false;
  ASSERT_TRUE(f.VerAggCambioScoCli(righe, piede));
  // Six sweaters at 35 less 15 %, three rows of levels.
  EXPECT_EQ(Riga(2, demo::kRigLivMaglia, "ScontoTot"), "15");
  // 6 x 35 is 210, and 15 % less gives 178.50. The level M row alone holds 89.25, which is 3 x 35
  // less 15 %, so the level rows are rewritten together with their line.
  EXPECT_DOUBLE_EQ(Numero(Riga(2, demo::kRigLivMaglia, "ValTotale")), 178.50);
  EXPECT_DOUBLE_EQ(Numero(Valore("Select ValTotale from DdtLiv Where Anno = 2026 AND NumRif = 2 AND RigLiv = " +
                                     std::to_string(demo::kRigLivMaglia) + " AND Livello1 = 'M'",
                                 "ValTotale")),
                   89.25);
  // Trousers: 2 at 29 and 1 at 32.
  EXPECT_DOUBLE_EQ(Numero(Riga(2, demo::kRigLivPantaloni, "ValTotale")), 76.50);
}

TEST_F(Propaga, NoDiscountFlagWritesNothing) {
  frmDdtTest& f = Mostra(demo::kDdtModificabile);
  const std::string prima = Riga(3, demo::kRigLivOlio, "ScontoTot");
  f.txt(240).SetText("5");
  // A new discount is in the box, but both switches are off. The switches decide, so the answer is
  // true with nothing written and no flag raised.
  f.mbAggScoCliRighe = f.mbAggScoPagRighe = false;
  bool righe = false, piede = false;
  EXPECT_TRUE(f.VerAggCambioScoCli(righe, piede));
  EXPECT_FALSE(righe);
  EXPECT_EQ(Riga(3, demo::kRigLivOlio, "ScontoTot"), prima);
  EXPECT_TRUE(Riga(3, demo::kRigLivOlio, "ScontoCli").empty());
}

TEST_F(Propaga, TheUpdatesBelongToTheCallersTransaction) {
  frmDdtTest& f = Evaso();
  f.txt(270).SetText("10");
  f.msIvaPrec = "";
  f.mbAggIvaRighe = true;
  // The transaction is opened by the caller, as a save does. The update must neither commit nor
  // open one of its own, or the rollback below could not bring the old codes back in both tables.
  utilprg::TransInizio();
  bool righe = false, piede = false;
  ASSERT_TRUE(f.VerAggCambioIva(righe, piede));
  utilprg::TransAnnulla();
  EXPECT_EQ(Riga(1, demo::kRigLivViti, "Iva"), "22");
  EXPECT_EQ(Spesa(1), "22");
}

TEST_F(Propaga, AFailingStepShowsItsErrorAndAnswersFalse) {
  frmDdtTest& f = Evaso();
  f.txt(270).SetText("10");
  f.mbAggIvaRighe = true;
  // A table name that does not exist makes the SQL on the expenses fail, which stands for a
  // database error in the middle of the update.
  G().gsTabSpese = "TabellaCheNonEsiste";
  bool righe = false, piede = false;
  messaggi_.clear();
  // The error does not escape as an exception: it is shown as a message and the function answers
  // false, which is how the caller learns that the save cannot go on. The flag for the lines stays
  // down.
  EXPECT_FALSE(f.VerAggCambioIva(righe, piede));
  EXPECT_TRUE(MessaggioCon("Errore("));
  EXPECT_FALSE(righe);
}

TEST_F(Propaga, ACurrencyRateChangeRevaluesTheArticleLines) {
  frmDdtTest& f = Mostra(demo::kDdtModificabile);
  f.txt(400).SetText("USD");
  // The operator tells how the rate is applied: with "/" the amount in euro is the total divided
  // by the rate, so at rate 2 it is half the total.
  f.msMonOper = "/";
  f.msCambioPrec = "1,5";
  f.txt(410).SetText("2");
  bool righe = false;
  EXPECT_TRUE(f.AggModCambio(righe));
  EXPECT_TRUE(righe);
  const double totale = Numero(Riga(3, demo::kRigLivCorso, "ValTotale"));
  EXPECT_DOUBLE_EQ(Numero(Riga(3, demo::kRigLivCorso, "ValEuro")), totale / 2);
  // The same rate: nothing to do.
  f.msCambioPrec = "2";
  righe = false;
  EXPECT_TRUE(f.AggModCambio(righe));
  EXPECT_FALSE(righe);
}

TEST_F(Propaga, TheExpenseRechecksMarkLinesAndFooterEvenWhenNoRowChanges) {
  frmDdtTest& f = Mostra(demo::kDdtModificabile);
  const std::string prima = Valore("Select Count(*) As N from DdtSpese Where Anno = 2026 AND NumRif = 3", "N");
  // The three switches are set together, but each function below looks after its own part.
  f.mbVerSpesePag = f.mbVerSpesePerc = f.mbAggSpesaCli = true;
  bool righe = false, piede = false;
  EXPECT_TRUE(f.VerAggCambioSpesePag(righe, piede));
  EXPECT_TRUE(righe && piede);
  righe = piede = false;
  EXPECT_TRUE(f.VerAggCambioSpesePerc(righe, piede));
  EXPECT_TRUE(righe && piede);
  // The customer's expense unchanged: nothing to mark.
  righe = piede = false;
  EXPECT_TRUE(f.AggSpesaClie(righe, piede));
  EXPECT_FALSE(righe || piede);
  EXPECT_EQ(Valore("Select Count(*) As N from DdtSpese Where Anno = 2026 AND NumRif = 3", "N"), prima);
}

// ------------------------------------------------------------------ footer

TEST_F(Campi, TheFooterIsRecomputedFromTheStoredRows) {
  frmDdtTest& f = Mostra(demo::kDdtModificabile);
  // The captions are blanked first, so the amounts checked below can only come from AggPiede.
  for (int n : {130, 140, 150, 160, 170}) f.lab(n).SetCaption("");
  f.miNumDecMon = 2;
  ASSERT_TRUE(f.AggPiede(false)) << (messaggi_.empty() ? "" : messaggi_.back());
  EXPECT_DOUBLE_EQ(Numero(f.lab(170).Caption()), demo::kTotaliDdtModificabile.documento);
  EXPECT_DOUBLE_EQ(Numero(f.lab(140).Caption()), demo::kTotaliDdtModificabile.merce);
  EXPECT_DOUBLE_EQ(Numero(f.lab(130).Caption()), demo::kTotaliDdtModificabile.spese);
  EXPECT_DOUBLE_EQ(Numero(f.lab(160).Caption()), demo::kTotaliDdtModificabile.iva);
  // A line changed in the database: the footer follows it.
  Sql("Update DdtSpese Set Importo = 20 Where Anno = 2026 AND NumRif = 3");
  ASSERT_TRUE(f.AggPiede(false));
  EXPECT_DOUBLE_EQ(Numero(f.lab(130).Caption()), 20);
  // The expense rises from 10 to 20, and with VAT at 22 % the document's total rises by 10 x 1.22
  // = 12.20.
  EXPECT_DOUBLE_EQ(Numero(f.lab(170).Caption()), demo::kTotaliDdtModificabile.documento + 10 * 1.22);
  // The withholding-only mode leaves the amounts alone.
  f.lab(170).SetCaption("x");
  // With the argument true the totals are not rewritten, which the "x" left in the caption shows.
  ASSERT_TRUE(f.AggPiede(true));
  EXPECT_EQ(f.lab(170).Caption(), "x");
}

TEST_F(Campi, TotalsShownWithTheCurrencysDecimalsAreNoChange) {
  frmDdtTest& f = Mostra(demo::kDdtModificabile);
  f.miNumDecMon = 2;
  f.lab(130).SetCaption("10");
  // The bar remembers the text it last showed for each field and compares it to find changes.
  // Caption and memory start equal at "10"; when AggTotali rewrites the caption as "10,00" the
  // memory has to follow, or a DDT just opened would count as modified.
  f.ogComPag().Campi("TotSpese").mostrato = "10";
  f.AggTotali(false);
  EXPECT_EQ(f.lab(130).Caption(), "10,00");
  EXPECT_FALSE(f.InVar());
  EXPECT_TRUE(f.ogComPag().VarDati(-1).ToString().empty());
  // A footer recomputed to another amount is a change the save stores.
  Sql("Update DdtSpese Set Importo = 20 Where Anno = 2026 AND NumRif = 3");
  ASSERT_TRUE(f.AggPiede(false));
  EXPECT_FALSE(f.ogComPag().VarDati(-1).ToString().empty());
}

TEST_F(Campi, TheTotalInTheCompanyCurrencyShowsOnlyForAnotherCurrency) {
  frmDdtTest& f = Mostra(demo::kDdtModificabile);
  // The company's currency is recognised whatever the case of its letters, so "euro" hides the
  // total in the reference currency.
  f.txt(400).SetText("euro");
  f.MostraTotMon();
  EXPECT_FALSE(f.lab(180).Visible());
  f.txt(400).SetText("USD");
  f.txt(410).SetText("2");
  f.msMonOper = "/";
  // With the operator "/" and rate 2, 100 must show as 50.
  f.lab(170).SetCaption("100");
  f.MostraTotMon();
  EXPECT_TRUE(f.lab(180).Visible());
  EXPECT_DOUBLE_EQ(Numero(f.lab(180).Caption()), 50);
  // A rate not typed yet: leaving the rate field shows no total and fails
  // nothing.
  f.txt(410).SetText("");
  EXPECT_NO_THROW(f.txt_LostFocus(410));
  EXPECT_TRUE(f.lab(180).Caption().empty());
}

TEST_F(Campi, ARateMissingOrZeroLeavesTheTotalEmptyAndTheStatusBarSaysWhy) {
  frmDdtTest& f = Mostra(demo::kDdtModificabile);
  auto pannello = [&f] { return f.C("staMessaggi").Elem("Messaggio").Caption; };
  f.txt(400).SetText("USD");
  f.msMonOper = "/";
  f.lab(170).SetCaption("100");
  messaggi_.clear();
  for (const char* cambio : {"", "0", "0,00"}) {
    SCOPED_TRACE(std::string("cambio '") + cambio + "'");
    // Each round first shows a good total, 100 / 2 = 50, so the empty caption afterwards proves
    // that the old amount was cleared and not just never written.
    f.txt(410).SetText("2");
    f.MostraTotMon();
    ASSERT_DOUBLE_EQ(Numero(f.lab(180).Caption()), 50);
    // The rate field left without a usable rate: no total, no failure, and
    // the reason in the status bar, where it stays while the user goes on.
    f.txt(410).SetText(cambio);
    EXPECT_NO_THROW(f.txt_LostFocus(410));
    EXPECT_TRUE(f.lab(180).Visible());
    EXPECT_EQ(f.lab(180).Caption(), "");
    EXPECT_EQ(pannello(), "Totale Mon. Rif. non calcolato: manca il cambio");
    // The reason goes to the status bar alone: a message box at each exit from the field would
    // stop the user while typing.
    EXPECT_TRUE(messaggi_.empty()) << messaggi_.front();
    // A rate typed: the total is back and the reason goes.
    f.txt(410).SetText("4");
    f.txt_LostFocus(410);
    EXPECT_DOUBLE_EQ(Numero(f.lab(180).Caption()), 25);
    EXPECT_EQ(pannello(), "");
  }
  // Shown again without a rate, then the company's currency chosen: that
  // total needs no rate, and the reason goes with it.
  f.txt(410).SetText("");
  f.MostraTotMon();
  EXPECT_EQ(pannello(), "Totale Mon. Rif. non calcolato: manca il cambio");
  f.txt(400).SetText(G().gsMonetaDitta);
  f.MostraTotMon();
  EXPECT_FALSE(f.lab(180).Visible());
  EXPECT_EQ(pannello(), "");
  // A message written since by something else stays.
  f.txt(400).SetText("USD");
  f.MostraTotMon();
  // MostraTotMon may clear the panel only while it still holds the reason it wrote itself. Here
  // another text has replaced it, so a good rate must leave that text in place.
  f.MessaggioStato("Altro");
  f.txt(410).SetText("2");
  f.MostraTotMon();
  EXPECT_EQ(pannello(), "Altro");
}

TEST_F(Campi, TheWithholdingFollowsItsPercentageAndBase) {
  frmDdtTest& f = Mostra(demo::kDdtModificabile);
  f.miNumDecMon = 2;
  // Box 278 is the base and 275 the percentage: 20 % of 1000 is 200.
  f.txt(278).SetText("1000");
  f.txt(275).SetText("20");
  f.MostraRitAcc();
  EXPECT_DOUBLE_EQ(Numero(f.lab(278).Caption()), 200);
  // The withholding would be 0.00000001, which is zero at two decimals. A zero amount is shown as
  // an empty caption.
  f.txt(275).SetText("0,000000001");
  f.MostraRitAcc();
  EXPECT_TRUE(f.lab(278).Caption().empty());
}

// -------------------------------------------------------- contract mark

TEST_F(Campi, TheContractMarkTellsLinesThatDoNotFollowTheHeader) {
  struct Caso {
    const char* testata;
    const char* righe;  // contract of the article lines; "" Null
    const char* descrittiva;
    bool segno;
  };
  // The mark compares the header with the article lines: it appears when they differ, also when
  // one of the two sides is empty. The third case has another contract on the descriptive line
  // alone, which does not count.
  const Caso casi[] = {{"", "", "", false}, {"", "K1", "", true}, {"K1", "K1", "K2", false}, {"K1", "", "", true}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::string(c.testata) + "/" + c.righe);
    Riparti();
    // An empty text becomes SQL Null and not an empty string, so the lines are stored as having no
    // contract at all.
    auto valore = [](const char* v) { return std::string(v).empty() ? std::string("Null") : "'" + std::string(v) + "'"; };
    Sql("Update DdtDett Set Contratto = " + valore(c.righe) + " Where Anno = 2026 AND NumRif = 1 AND TipoRiga = 'A'");
    Sql("Update DdtDett Set Contratto = " + valore(c.descrittiva) +
        " Where Anno = 2026 AND NumRif = 1 AND TipoRiga = 'D'");
    frmDdtTest& f = Mostra(demo::kDdtEvaso);
    // The label starts in the opposite state, so a VerContrDoppio that did nothing would fail in
    // both directions.
    f.label1(1402).SetVisible(!c.segno);
    f.txt(1400).SetText(c.testata);
    f.VerContrDoppio();
    EXPECT_EQ(f.label1(1402).Visible(), c.segno);
  }
}

// ---------------------------------------------------- document commands

TEST_F(Campi, TheLinesOpenUnderTheDdtsLockAndTheirClosingGivesItBack) {
  frmDdtTest& f = Mostra(demo::kDdtModificabile);
  // The state is read before the lines open and again after they close: opening and closing them
  // without a change must not alter the DDT.
  const std::string statoPrima = Valore("Select Stato from DdtTest Where Anno = 2026 AND NumRif = 3", "Stato");
  messaggi_.clear();
  int16_t d = 0;
  f.GestDettaglio(false, d);
  EXPECT_FALSE(MessaggioCon("non è ancora disponibile"));
  ASSERT_TRUE(RigheAperte());
  EXPECT_EQ(RigheLock(), 1);
  // oiInDett tells which window the header has open: 1 the lines, 2 the expenses, -1 none. The
  // closing of that window has to bring it back to -1, or further commands would be ignored.
  EXPECT_EQ(f.oiInDett, 1);
  ChiudiRighe();
  EXPECT_EQ(RigheLock(), 0);
  EXPECT_EQ(f.oiInDett, -1);
  EXPECT_EQ(Valore("Select Stato from DdtTest Where Anno = 2026 AND NumRif = 3", "Stato"), statoPrima);
}

TEST_F(Campi, ADdtInUseByAnotherUserIsRefusedByItsLock) {
  Sql("Insert into LockGest (Tipo, Anno, NumReg, Utente, Stato, Gestione) values ('D', 2026, 3, 'luigi', 'S', 'D')");
  frmDdtTest& f = Mostra(demo::kDdtModificabile);
  messaggi_.clear();
  f.GestSpese();
  EXPECT_TRUE(MessaggioCon("luigi"));
  EXPECT_FALSE(MessaggioCon("non è ancora disponibile"));
  // The one row left is the other user's: the refused command neither added a lock nor removed
  // his.
  EXPECT_EQ(RigheLock(), 1);
}

TEST_F(Campi, RefusalsComeBeforeTheCommands) {
  frmDdtTest& f = Mostra(demo::kDdtModificabile);
  // A restore answered "Annulla", a deposit recalculation without deposits,
  // an evasion restore of a DDT that is not evaded.
  risposte_ = {2};
  messaggi_.clear();
  f.Ripristino();
  EXPECT_FALSE(MessaggioCon("non è ancora disponibile"));
  f.mbGestVuotiCauz = false;
  f.CalcVuoti();
  // The messages were not cleared after the restore, so this single message is the total of both
  // commands: the cancelled restore adds none.
  EXPECT_TRUE(messaggi_.size() == 1u);
  f.RipEvasione();
  EXPECT_TRUE(MessaggioCon("Non è possibile annullare l'evasione"));
  // A window already open.
  messaggi_.clear();
  // The field is set by hand, with no window really open. Both commands must return at once and in
  // silence.
  f.oiInDett = 1;
  f.GestSpese();
  int16_t d = 0;
  f.GestDettaglio(false, d);
  EXPECT_TRUE(messaggi_.empty());
}

// ---------------------------------------------------------------- decoders

// The decoders, through the look-up library the bench sets up.
class Decodifiche : public Campi {
 protected:
  // Opens a new DDT for the decoder tests. The check is an EXPECT because an ASSERT returns
  // without a value and cannot be used in a function that returns one.
  frmDdtTest& Nuovo() {
    frmDdtTest& f = Testata();
    f.ogComPag().EseguiTasto("Nuovo");
    EXPECT_EQ(f.ogComPag().oiFlagOpe(), 2);
    return f;
  }
};

TEST_F(Decodifiche, TheDefaultsOfANewDdtAreDecodedDocumentTypeFirst) {
  frmDdtTest& f = Nuovo();
  f.txt(40).SetText(demo::kDocDdt);
  f.txt(400).SetText(demo::kEuro);
  f.txt(1060).SetText(demo::kCauVendita);
  f.txt(1090).SetText(demo::kAspettoScatole);
  f.txt(1150).SetText(demo::kTrasportoVettore);
  // This is free text in the bound box of a field that also has a code. Decoding the code must
  // empty it, so that the row does not keep both.
  f.txt(1080).SetText("testo proprio");
  f.DecodDefault();
  EXPECT_EQ(f.lab(40).Caption(), "Documento di trasporto");
  // These fields are not typed by the user: decoding the document type fills them, and later steps
  // such as the price list's enabling read them.
  EXPECT_EQ(f.msMagCausale, demo::kCausaleVendita);
  EXPECT_EQ(f.msQualeImporto, "L");
  // A sale: the lines unload their lots and serial numbers.
  EXPECT_EQ(f.msLottoTipOpe, "S");
  EXPECT_EQ(f.msMatrTipOpe, "S");
  EXPECT_EQ(f.txt(86).Text(), "3");
  EXPECT_EQ(f.txt(290).Text(), demo::kMagCentrale);
  // The type names an evasion type and no return cause: to be invoiced.
  EXPECT_EQ(f.txt(300).Text(), "S");
  EXPECT_FALSE(f.txt(88).Visible());
  EXPECT_EQ(f.lab(400).Caption(), "Euro");
  EXPECT_EQ(f.miNumDecMon, demo::kDecimaliEuro);
  EXPECT_EQ(f.miNumDecMonGes, demo::kDecimaliGestEuro);
  // A currency of the union has no rate to type.
  EXPECT_FALSE(f.txt(410).Enabled());
  // A code shows its master's text, locked, and stores the code alone.
  EXPECT_EQ(f.txt(1070).Text(), "Vendita");
  EXPECT_FALSE(f.txt(1070).Enabled());
  EXPECT_TRUE(f.txt(1080).Text().empty());
  EXPECT_EQ(f.txt(1100).Text(), "Scatole");
  EXPECT_EQ(f.txt(1160).Text(), "Vettore");
}

TEST_F(Decodifiche, AnInternalTypeShowsTheDestinationStoreAndIsNotInvoiced) {
  frmDdtTest& f = Nuovo();
  f.txt(40).SetText(demo::kDocDdtInterno);
  f.MostraFattDoc(true, false);
  EXPECT_TRUE(f.txt(88).Visible());
  EXPECT_FALSE(f.C("che", 300).Enabled());
  EXPECT_EQ(f.msDdtInterno, "S");
  // The type is changed back on the same DDT, so the decoder has to undo what the internal type
  // did and not only apply its own settings.
  f.txt(40).SetText(demo::kDocDdt);
  f.MostraFattDoc(true, false);
  EXPECT_FALSE(f.txt(88).Visible());
  EXPECT_TRUE(f.C("che", 300).Enabled());
}

TEST_F(Decodifiche, TheCurrencyIsCheckedAgainstThePriceList) {
  struct Caso {
    const char* listino;
    const char* moneta;
    bool errore, cambioAperto;
  };
  // No list currency means nothing to compare. Euro and lira, both currencies of the union, may be
  // mixed; a euro list with a dollar DDT is an error. The last column tells whether the rate can
  // be typed, which is so for the dollar and not for the union's currencies.
  const Caso casi[] = {{"", demo::kDollaro, false, true},
                       {demo::kEuro, demo::kEuro, false, false},
                       {demo::kLira, demo::kEuro, false, false},
                       {demo::kEuro, demo::kLira, false, false},
                       {demo::kEuro, demo::kDollaro, true, true}};
  frmDdtTest& f = Nuovo();
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::string(c.listino) + "/" + c.moneta);
    f.msMonetaListino = c.listino;
    // The same DDT serves all the cases, so the mark is removed before each; the rate box is left
    // as it was, and the call has to open or close it anew.
    f.txt(400).SetBackColor(G().glColoreSfondo);
    f.txt(400).SetText(c.moneta);
    f.MostraMoneta(true, false, false, false);
    EXPECT_EQ(f.txt(400).BackColor() == G().glColoreErrore, c.errore);
    EXPECT_EQ(f.txt(410).Enabled(), c.cambioAperto);
  }
}

TEST_F(Decodifiche, ACarrierCodeReplacesTheDdtsOwnCarrierData) {
  frmDdtTest& f = Nuovo();
  // Free carrier data of the DDT's own.
  f.txt(950).SetText("");
  f.txt(970).SetText("Padroncino Bianchi");
  f.txt(1055).SetText("AB123CD");
  bool modif = true, focus = false, aiuto = false;
  f.MostraVettore(modif, focus, aiuto);
  EXPECT_EQ(f.txt(960).Text(), "Padroncino Bianchi");
  EXPECT_TRUE(f.txt(960).Enabled());
  // A code: the master's data, locked; the row keeps the code only, the
  // plate too when it is kept on the DDT.
  for (bool targa : {false, true}) {
    SCOPED_TRACE(targa);
    f.mbMemTargaVet = targa;
    // The free data are written again in each pass, because decoding the code clears them and the
    // second pass must see them cleared too.
    f.txt(970).SetText("Padroncino Bianchi");
    f.txt(1055).SetText("AB123CD");
    f.txt(950).SetText(demo::kVettore1);
    f.MostraVettore(modif, focus, aiuto);
    EXPECT_EQ(f.txt(960).Text(), "Trasporti Veloci Srl");
    EXPECT_EQ(f.txt(1000).Text(), "Verona");
    EXPECT_TRUE(f.txt(970).Text().empty());
    EXPECT_FALSE(f.txt(960).Enabled());
    // With the plate kept on the DDT, the carrier's own replaces the one typed and can still be
    // edited; otherwise the bound box is emptied and the visible one locked.
    EXPECT_EQ(f.txt(1055).Text(), targa ? "FR123XY" : "");
    EXPECT_EQ(f.txt(1015).Enabled(), targa);
  }
}

TEST_F(Decodifiche, LeavingACodedFieldRunsItsDecoder) {
  struct Caso {
    int campo;
    const char* codice;
    const char* controllo;
    int descrizione;
    const char* atteso;
  };
  const Caso casi[] = {{270, demo::kIva22, "lab", 270, nullptr},
                       {270, "ZZ", "lab", 270, aiuti::kInesistente},
                       {1120, demo::kResaFrancoDestino, "txt", 1130, nullptr},
                       {950, demo::kVettore2, "txt", 960, "Corriere Espresso Nord Spa"},
                       {400, demo::kDollaro, "lab", 400, "Dollaro USA"}};
  frmDdtTest& f = Mostra(demo::kDdtModificabile);
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::to_string(c.campo) + " " + c.codice);
    ui::Controllo& d = f.C(c.controllo, c.descrizione);
    // The description is blanked first so that a text left by the previous case cannot pass.
    // Labels and text boxes are both read through Caption, which lets the table mix them.
    d.SetCaption("");
    f.txt(c.campo).SetText(c.codice);
    f.txt_LostFocus(c.campo);
    if (c.atteso) EXPECT_EQ(d.Caption(), c.atteso);
    else EXPECT_FALSE(d.Caption().empty());
    // With an expected text this line repeats that the description is not empty. Without one it
    // requires that the code was really found, and not answered with the text for an unknown code.
    EXPECT_NE(d.Caption(), c.atteso ? "" : aiuti::kInesistente);
  }
}

TEST_F(Decodifiche, EnteringAFieldDuringACommandIsLeftAlone) {
  frmDdtTest& f = Mostra(demo::kDdtModificabile);
  // While a command runs the focus moves by code, and recording those entries would overwrite the
  // value kept from the user's own visit.
  f.mbComandoInCorso = true;
  f.msValEntrata[240].clear();
  f.txt(240).SetText("7");
  f.txt_GotFocus(240);
  EXPECT_TRUE(f.msValEntrata[240].empty());
  // The first data field of a DDT not printed is the date.
  f.txt_GotFocus(30);
  // The date is the exception: its entry value is recorded even during a command, since that is
  // where the focus lands when the command ends.
  EXPECT_EQ(f.msValEntrata[30], f.txt(30).Text());
  f.mbComandoInCorso = false;
  f.txt_GotFocus(240);
  EXPECT_EQ(f.msValEntrata[240], "7");
  EXPECT_EQ(f.C("staMessaggi").Elem("DescrCampo").Caption, f.txt(240).ToolTipText());
  // The number of a new DDT is typed over a blank box.
  f.txt(10).SetText("0");
  f.txt_GotFocus(10);
  EXPECT_TRUE(f.txt(10).Text().empty());
}

TEST_F(Decodifiche, WithoutACustomerTheDeclarationFrameIsEmpty) {
  frmDdtTest& f = Mostra(demo::kDdtModificabile);
  f.mbDicIntentiTest = true;
  // The labels of the declaration frame. Those the window does not have yet are created, so the
  // loop below can give each an old text that must then disappear.
  const std::vector<int> riquadro = {310, 312, 314, 316, 318, 319, 520};
  for (int n : riquadro)
    if (!f.Esiste("lab", n)) f.Crea(ui::Tipo::Label, "lab", n);
  for (int n : riquadro) f.lab(n).SetCaption("vecchio");
  f.txt(80).SetText("");
  // A declaration number is still in its box: without a customer it must not be looked up or
  // shown.
  f.txt(310).SetText("1");
  f.MostraPdcDicIntenti(true, false);
  for (int n : riquadro) EXPECT_TRUE(f.lab(n).Caption().empty()) << n;
  EXPECT_EQ(f.label1(310).BackColor(), f.mlColSfondoLabel1);
}

TEST_F(Campi, TheReturnFromTheExpensesRefreshesTheFooterAndReleasesTheLock) {
  frmDdtTest& f = Mostra(demo::kDdtModificabile);
  std::string chiave = "Standard", utente, gestione = "D", varie;
  int16_t nuovo = -1;
  // The test takes the document lock itself, as the expenses command would, and 0 means that it
  // was granted. DopoGestSpese can then be called alone, without opening the expenses window.
  ASSERT_EQ(prova::Blocca("S", 3, nuovo, -1, chiave, utente, gestione, varie, {.nomeDoc = "il DDT"}), 0);
  ASSERT_EQ(RigheLock(), 1);
  // These lines rebuild the state of a header waiting behind the expenses: window 2 open, a
  // position kept, the form disabled and the footer out of date. The return has to put each of
  // them right.
  f.oiInDett = 2;
  f.olPosDett = 4;
  f.SetEnabled(false);
  f.lab(170).SetCaption("");
  f.DopoGestSpese();
  EXPECT_EQ(RigheLock(), 0);
  EXPECT_EQ(f.oiInDett, -1);
  EXPECT_EQ(f.olPosDett, -1);
  EXPECT_TRUE(f.Enabled());
  EXPECT_TRUE(f.C("timComPag").Enabled());
  EXPECT_DOUBLE_EQ(Numero(f.lab(170).Caption()), demo::kTotaliDdtModificabile.documento);
}

TEST_F(Campi, TheReturnFromTheLinesKeepsTheLockWhenTheyWereNotStored) {
  frmDdtTest& f = Mostra(demo::kDdtModificabile);
  std::string chiave = "Standard", utente, gestione = "D", varie;
  int16_t nuovo = -1;
  ASSERT_EQ(prova::Blocca("S", 3, nuovo, -1, chiave, utente, gestione, varie, {.nomeDoc = "il DDT"}), 0);
  f.oiInDett = 1;
  // The second argument tells whether the lines were stored. With false the lock must survive,
  // while oiInDett goes back to -1 in both cases; the second call, with true, then releases that
  // same lock.
  f.DopoGestDettaglio(true, false);
  EXPECT_EQ(RigheLock(), 1);
  EXPECT_EQ(f.oiInDett, -1);
  f.oiInDett = 1;
  f.DopoGestDettaglio(true, true);
  EXPECT_EQ(RigheLock(), 0);
  EXPECT_EQ(f.oiInDett, -1);
}

// ------------------------------------------------- on the database server

// The same demo company on the PostgreSQL test server: the updates inside
// the save's transaction and the document lock as the server sees them.
class CampiServer : public Propaga {
 protected:
  // The base fixture is prepared first, then the connection moves to the test server. Without a
  // server the pointer stays empty, and the macro at the top of each test skips it.
  void SetUp() override {
    Propaga::SetUp();
    ApriSuServer(server_);
  }
  void TearDown() override {
    // The order matters: the windows go first because they use the connection, then the
    // connection, and last the server that it is opened on.
    Propaga::TearDown();
    db_.reset();
    server_.reset();
  }
  std::unique_ptr<prova::DatabaseServer> server_;
};

TEST_F(CampiServer, TheVatAndDiscountUpdatesAreUndoneWithTheSavesTransaction) {
  SALTA_SENZA_SERVER();
  frmDdtTest& f = Mostra(demo::kDdtModificabile);
  f.txt(270).SetText("10");
  f.msIvaPrec = "";
  f.mbAggIvaRighe = true;
  f.txt(240).SetText("5");
  f.txt(400).SetText("Euro");
  f.txt(410).SetText("1");
  f.msScontoCliPrec = "";
  f.mbAggScoCliRighe = true;
  // Both updates run in one transaction, as in a save, so a single rollback has to undo them
  // together.
  utilprg::TransInizio();
  bool righe = false, piede = false;
  ASSERT_TRUE(f.VerAggCambioIva(righe, piede));
  ASSERT_TRUE(f.VerAggCambioScoCli(righe, piede));
  // Read inside the open transaction, the line already has the new code; after the rollback it
  // must have its original 4 again.
  EXPECT_EQ(Riga(3, demo::kRigLivOlio, "Iva"), "10");
  utilprg::TransAnnulla();
  EXPECT_EQ(Riga(3, demo::kRigLivOlio, "Iva"), "4");
  EXPECT_TRUE(Riga(3, demo::kRigLivOlio, "ScontoCli").empty());
  // Committed, they stand.
  utilprg::TransInizio();
  // The updates leave their switches and old values on the form as they were, so the same calls
  // can run again after a rollback, as when a user repeats a save that failed.
  ASSERT_TRUE(f.VerAggCambioIva(righe, piede));
  ASSERT_TRUE(f.VerAggCambioScoCli(righe, piede));
  utilprg::TransConferma();
  EXPECT_EQ(Riga(3, demo::kRigLivOlio, "Iva"), "10");
  EXPECT_EQ(Riga(3, demo::kRigLivOlio, "ScontoTot"), "5+3");
  EXPECT_DOUBLE_EQ(Numero(Riga(3, demo::kRigLivOlio, "ValTotale")), 232.22);
}

TEST_F(CampiServer, DocumentCommandsLeaveNoLockAndRespectAnotherUsersLock) {
  SALTA_SENZA_SERVER();
  frmDdtTest& f = Mostra(demo::kDdtModificabile);
  messaggi_.clear();
  // The expenses hold the lock while open and give it back when closed.
  f.GestSpese();
  ASSERT_TRUE(FrmSpeseDoc().Caricata()) << (messaggi_.empty() ? "" : messaggi_.back());
  EXPECT_EQ(RigheLock(), 1);
  // The window is closed through its own command, the way the user does it, because it is that
  // path which has to release the lock.
  FrmSpeseDoc().ButtonComando("Chiudi");
  EXPECT_FALSE(FrmSpeseDoc().Caricata());
  EXPECT_EQ(RigheLock(), 0);
  // The lines hold the lock while open and give it back when closed.
  int16_t d = 0;
  f.GestDettaglio(false, d);
  ASSERT_TRUE(RigheAperte());
  EXPECT_EQ(RigheLock(), 1);
  ChiudiRighe();
  EXPECT_EQ(RigheLock(), 0);
  // The other user's lock is inserted when none is left, so the count of 1 checked after each
  // refused command can only be his row.
  Sql("Insert into LockGest (Tipo, Anno, NumReg, Utente, Stato, Gestione) values ('D', 2026, 3, 'luigi', 'S', 'D')");
  messaggi_.clear();
  f.GestSpese();
  EXPECT_TRUE(MessaggioCon("luigi"));
  EXPECT_FALSE(MessaggioCon("non è ancora disponibile"));
  EXPECT_EQ(RigheLock(), 1);
  // Nor do the lines open under another user's lock.
  messaggi_.clear();
  f.GestDettaglio(false, d);
  EXPECT_TRUE(MessaggioCon("luigi"));
  EXPECT_FALSE(RigheAperte());
  // A refusal must leave the header free: had oiInDett stayed at 1, the next commands would be
  // ignored as if the lines were open.
  EXPECT_EQ(f.oiInDett, -1);
  EXPECT_EQ(RigheLock(), 1);
}

}  // namespace
