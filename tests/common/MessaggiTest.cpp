#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <type_traits>
#include <vector>

#include "common/FunVarie.h"
#include "common/Globali.h"
#include "common/frmInElab.h"
#include "common/frmMsgCom.h"
#include "platform/dati/Motore.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/MsgBox.h"
#include "platform/linguaggio/Testo.h"
#include "platform/sistema/Suono.h"
#include "platform/ui/Headless.h"
#include "platform/ui/Immagini.h"

using ui::Controllo;
using ui::Form;
using ui::HeadlessAttivo;
namespace utente = ui::utente;

namespace {

// What the window looked like while it waited for the answer.
struct Foto {
  long larghezza = 0, altezza = 0, larghezzaInterna = 0, altezzaInterna = 0;
  std::string titolo;
  bool labVisibile = false, txtVisibile = false;
  long labLeft = 0, labTop = 0, labWidth = 0, labHeight = 0;
  long txtLeft = 0, txtTop = 0, txtWidth = 0, txtHeight = 0;
  std::string labTesto, txtTesto;
  // The six lists from here to annulla share an index, which counts the visible buttons only.
  std::vector<std::string> caption;
  std::vector<long> left, top, width;
  std::vector<bool> predefinito, annulla;
  // Written as name and control index, such as ComEsegui(1); empty when no control has the focus.
  std::string fuoco;
  long parolaMax = 0;  // the widest word of the label's text, in its font
};

// Copies values and keeps no reference to the form, because the window is released before msgCom
// returns and the assertions run after that.
Foto Fotografa(Form& f) {
  Foto p;
  p.larghezza = f.Width();
  p.altezza = f.Height();
  p.larghezzaInterna = f.ScaleWidth();
  p.altezzaInterna = f.ScaleHeight();
  p.titolo = f.Caption();
  Controllo& lab = f.C("LabMessaggio");
  Controllo& txt = f.C("txtMessaggio");
  p.labVisibile = lab.Visible();
  p.txtVisibile = txt.Visible();
  p.labLeft = lab.Left();
  p.labTop = lab.Top();
  p.labWidth = lab.Width();
  p.labHeight = lab.Height();
  p.labTesto = lab.Caption();
  // Line breaks become blanks first, otherwise the last word of a line and the first of the next
  // would be measured as one.
  for (const std::string& riga : vb::Split(vb::Replace(lab.Caption(), "\r\n", " ")))
    if (!riga.empty())
      p.parolaMax = std::max(p.parolaMax, ui::BackendAttivo().MisuraTesto(lab.Font(), riga, 0).larghezza);
  p.txtLeft = txt.Left();
  p.txtTop = txt.Top();
  p.txtWidth = txt.Width();
  p.txtHeight = txt.Height();
  p.txtTesto = txt.Text();
  for (int i : f.Indici("ComEsegui")) {
    Controllo& b = f.C("ComEsegui", i);
    // Hidden buttons are skipped, so the lists show what the user could press.
    if (!b.Visible()) continue;
    p.caption.push_back(b.Caption());
    p.left.push_back(b.Left());
    p.top.push_back(b.Top());
    p.width.push_back(b.Width());
    p.predefinito.push_back(b.Default());
    p.annulla.push_back(b.Cancel());
  }
  if (Controllo* a = f.ActiveControl()) p.fuoco = a->Name() + "(" + std::to_string(a->Index()) + ")";
  return p;
}

class Messaggi : public ::testing::Test {
 protected:
  void SetUp() override {
    HeadlessAttivo().AzzeraScript();
    AzzeraGlobali();
    G().gdRisVidGenerale = -1;
    G().gdRisVidMsgCom = -1;
    // A copy taken before the sizes change; TearDown writes it back, since the screen is shared by
    // the whole process.
    schermo_ = ui::Screen();
    ui::Screen().Width = 12000;
    ui::Screen().Height = 9000;
    // No docked panel: the full 9000 twips of height are usable unless a case sets one.
    ui::Screen().BarraApp = {};
    vb::ImpostaTitoloApplicazione("Ddt");
    suoni_.clear();
    suono_ = vb::suono::ImpostaRiproduttore([this](const vb::suono::Richiesta& r) { suoni_.push_back(r); });
  }
  void TearDown() override {
    HeadlessAttivo().AzzeraScript();
    // Closes a busy window that a case left open by stopping at a failed ASSERT.
    frmInElab::Chiudi();
    // The player set up above writes to suoni_, so it must be gone before the fixture is.
    vb::suono::ImpostaRiproduttore(suono_);
    ui::Screen() = schermo_;
    AzzeraGlobali();
  }

  // The next window is photographed, then answered by clicking button n
  // (1-based).
  void FotoEClic(int n) {
    // n is captured by value because the function runs later, when FotoEClic has already returned.
    // Controls are indexed from 0 and msgCom answers from 1, hence n - 1.
    HeadlessAttivo().Rispondi([this, n](Form& f) {
      foto_ = Fotografa(f);
      utente::Clicca(f.C("ComEsegui", n - 1));
    });
  }
  // The key goes to the form and not to a button, so the form's own rules decide which button it
  // presses.
  void FotoETasto(int tasto) {
    HeadlessAttivo().Rispondi([this, tasto](Form& f) {
      foto_ = Fotografa(f);
      utente::Premi(f, tasto);
    });
  }

  Foto foto_;
  ui::Schermo schermo_;
  std::vector<vb::suono::Richiesta> suoni_;
  vb::suono::Riproduttore suono_;
};

}  // namespace

TEST_F(Messaggi, ShortTextTakesTheWidthOfTheButtonRow) {
  FotoEClic(2);
  EXPECT_EQ(frmMsgCom::msgCom("Ciao", "&Sì", "&No"), 2);
  // Two buttons of 1515 with 400 beside each: 3830, plus the border.
  EXPECT_EQ(foto_.larghezzaInterna, 2 * (1515 + 400));
  // The outer width exceeds the inner one by 120.
  EXPECT_EQ(foto_.larghezza, 3830 + 120);
  // Half of the 400 stands at the left edge and a whole one between the buttons: 200 and 2115.
  EXPECT_EQ(foto_.left, (std::vector<long>{200, 200 + 1515 + 400}));
  EXPECT_EQ(foto_.caption, (std::vector<std::string>{"&Sì", "&No"}));
  // The label (4 characters) centred, the buttons 290 below it.
  EXPECT_EQ(foto_.labWidth, 4 * 99);
  EXPECT_EQ(foto_.labLeft, (3830 - 396) / 2);
  // Top margin 180, one line of 198, gap 290: the row starts at 668.
  EXPECT_EQ(foto_.top, (std::vector<long>{180 + 198 + 290, 180 + 198 + 290}));
  // 405 is what the frame and title take in height; below come the button of 435 and a margin of
  // 150, in all 1658.
  EXPECT_EQ(foto_.altezza, 405 + 180 + 198 + 290 + 435 + 150);
  EXPECT_EQ(foto_.titolo, "Ddt");
  // The window is released after the call.
  EXPECT_EQ(frmMsgCom::Istanza(), nullptr);
}

TEST_F(Messaggi, TextWiderThanTheButtonsShrinksTheWindowAroundIt) {
  FotoEClic(1);
  const std::string testo(50, 'x');  // 4950 twips
  EXPECT_EQ(frmMsgCom::msgCom(testo, "&Sì", "&No", OpzioniMsg{.titolo = "Domanda"}), 1);
  // The text needs 5550 inside, less than the 9600 that a long text gets, so the window comes down
  // to 5670.
  EXPECT_EQ(foto_.larghezza, 4950 + 600 + 120);
  EXPECT_EQ(foto_.titolo, "Domanda");
  // Spread evenly: (5550 - 2 x 1515) / 2 = 1260 between, half of it at the edges.
  EXPECT_EQ(foto_.left, (std::vector<long>{630, 630 + 1515 + 1260}));
  // The right margin must equal the left one: 5550 - (3405 + 1515) = 630.
  EXPECT_EQ(foto_.larghezzaInterna - (foto_.left[1] + 1515), 630);
  EXPECT_TRUE(foto_.labVisibile);
  EXPECT_FALSE(foto_.txtVisibile);
}

TEST_F(Messaggi, TextWiderThanTheWindowWrapsAtTheFullInnerWidth) {
  FotoEClic(1);
  const std::string testo(200, 'x');
  EXPECT_EQ(frmMsgCom::msgCom(testo), 1);
  // 80 percent of 12000 is 9600, or 9480 inside, while the text would need 19800 on one line.
  EXPECT_EQ(foto_.larghezza, 12000 * 80 / 100);
  EXPECT_EQ(foto_.labWidth, foto_.larghezzaInterna);
  EXPECT_EQ(foto_.labLeft, 0);
  EXPECT_EQ(foto_.labHeight, 3 * 198);  // 95 characters a line
  EXPECT_EQ(foto_.labTesto, testo);
  EXPECT_EQ(foto_.top[0], 180 + 594 + 290);
  EXPECT_EQ(foto_.caption, (std::vector<std::string>{"&Ok"}));
  // The same spreading rule as with two buttons, divided by the number of buttons: 9480 - 1515 =
  // 7965, and half of it, 3982 in whole twips, goes to the left.
  const long g = (foto_.larghezzaInterna - 1515) / 1;
  EXPECT_EQ(foto_.left[0], g / 2);
}

TEST_F(Messaggi, WidthInPercentOfTheScreen) {
  FotoEClic(1);
  // The text is far wider than 6000, so the window takes the full width asked for and is not
  // shrunk around it.
  EXPECT_EQ(frmMsgCom::msgCom(std::string(200, 'x'), {.largForm = 50}), 1);
  EXPECT_EQ(foto_.larghezza, 6000);
}

// Whatever width the caller asks (none, a sliver, more than the screen), the
// window holds its text: unwrapped when it fits, else every word whole on
// a line of its own, within the screen.
TEST_F(Messaggi, NeverNarrowerThanItsText) {
  const std::string domanda =
      "Articolo con gestione rintracciabilità obbligatoria\r\n"
      "Uscire senza inserire dati relativi alla rintracciabilità?";
  // 40 characters make 3960 twips against a quarter of 3000, so the lower limit alone would cut
  // the word.
  const std::string parolona(40, 'x');  // wider than a quarter of the screen
  struct Caso {
    std::string testo;
    int larghezza;
  };
  for (const Caso& c : {Caso{domanda, 0}, Caso{domanda, 1}, Caso{domanda, -80}, Caso{domanda, 250},
                        Caso{"Breve", 0}, Caso{parolona + " " + parolona, 5}}) {
    SCOPED_TRACE(std::to_string(c.larghezza) + " " + c.testo.substr(0, 20));
    // Queued anew in each round, since one answer serves one window.
    FotoEClic(2);
    EXPECT_EQ(frmMsgCom::msgCom(c.testo, "&Annulla", "&Conferma", {.largForm = c.larghezza}),
              2);
    EXPECT_LE(foto_.larghezza, ui::Screen().Width);
    // A quarter of the screen is the lower limit, whatever share was asked for.
    EXPECT_GE(foto_.larghezza, ui::Screen().Width / 4);
    EXPECT_GE(foto_.labLeft, 0);
    EXPECT_LE(foto_.labLeft + foto_.labWidth, foto_.larghezzaInterna);
    EXPECT_EQ(foto_.labTesto, c.testo);
    // The longest word fits on a line of the label.
    EXPECT_GE(foto_.labWidth, foto_.parolaMax);
    // Without this a measure that found no words would leave parolaMax at 0 and the comparison
    // above would prove nothing.
    EXPECT_GT(foto_.parolaMax, 0);
  }
}

// The captions take texts: a number that slid into one because an argument
// was left out earlier (the width where the title goes) does not build.
template <class... A>
concept Chiamabile = requires(A... a) { frmMsgCom::msgCom(a...); };

// The concept asks the compiler whether a call would build, without making it. A signature that
// grows too lenient therefore shows up as a failed check here, and no window opens.
TEST_F(Messaggi, ANumberInACaptionDoesNotBuild) {
  using S = const char*;
  using M = vb::MissingT;
  // The slipped call, and one button caption given as a number.
  EXPECT_FALSE((Chiamabile<S, S, S, M, int, bool, int>));
  // The inner brackets are needed: without them the macro would take the commas between the types
  // as its own.
  EXPECT_FALSE((Chiamabile<S, S, M, int>));
  EXPECT_FALSE((Chiamabile<S, S, int>));
  EXPECT_FALSE((Chiamabile<S, S, S, M, bool>));
  // The options go by name only: a title or a width by position does not
  // build either.
  EXPECT_FALSE((Chiamabile<S, S, S, M, S>));
  EXPECT_FALSE((Chiamabile<S, S, S, M, int>));
  // What the callers pass stays accepted: texts, Variants, Missing, the
  // options named.
  EXPECT_TRUE((Chiamabile<S, S, S, M, OpzioniMsg>));
  EXPECT_TRUE((Chiamabile<std::string, std::string, std::string, vb::Variant, OpzioniMsg>));
  EXPECT_TRUE((Chiamabile<S, S, vb::Variant, S, OpzioniMsg>));
  EXPECT_FALSE((std::is_constructible_v<DidascaliaMsg, int>));
  EXPECT_FALSE((std::is_constructible_v<DidascaliaMsg, double>));
  // What a Variant holds is known only at run time, so its type is accepted even though it may
  // carry a number.
  EXPECT_TRUE((std::is_constructible_v<DidascaliaMsg, vb::Variant>));
}

TEST_F(Messaggi, TextTallerThanTheScreenScrollsAboveThePanel) {
  // A panel docked at the bottom, its top at pixel 560: usable 8400 twips.
  ui::Screen().BarraApp.Lato = 3;
  // At 15 twips a pixel, 560 pixels are the 8400 expected below.
  ui::Screen().BarraApp.Alto = 560;
  std::string testo;
  // Sixty lines of 198 make 11880 twips, more than the usable height, so the label gives way to
  // the scrolling box.
  for (int i = 0; i < 60; ++i) testo += "riga " + std::to_string(i) + "\r\n";
  FotoEClic(1);
  EXPECT_EQ(frmMsgCom::msgCom(testo), 1);
  EXPECT_EQ(foto_.altezza, 8400);
  EXPECT_FALSE(foto_.labVisibile);
  EXPECT_TRUE(foto_.txtVisibile);
  EXPECT_EQ(foto_.txtTesto, testo);
  // Here 290 stays free under the buttons, where the label layout leaves 150. With 8400 - 405 =
  // 7995 inside, the row starts at 7270.
  EXPECT_EQ(foto_.top[0], foto_.altezzaInterna - 435 - 290);
  EXPECT_EQ(foto_.txtTop, 120);
  EXPECT_EQ(foto_.txtWidth, foto_.larghezzaInterna);
  EXPECT_EQ(foto_.txtLeft, 0);
  // The box fills what is left between its top at 120 and the gap above the buttons: 7270 - 120 -
  // 290 = 6860.
  EXPECT_EQ(foto_.txtHeight, foto_.top[0] - 120 - 290);
}

TEST_F(Messaggi, AlwaysScrollingTakesTheWholeUsableHeight) {
  FotoEClic(1);
  // One short word would fit the label, so only sempreTxt can bring up the box and the full
  // height.
  EXPECT_EQ(frmMsgCom::msgCom("Breve", {.sempreTxt = true}),
            1);
  EXPECT_EQ(foto_.altezza, 9000);
  EXPECT_TRUE(foto_.txtVisibile);
  EXPECT_FALSE(foto_.labVisibile);
  // Gives 7870: the row hangs from the bottom edge and not from the text.
  EXPECT_EQ(foto_.top[0], 9000 - 405 - 435 - 290);
}

TEST_F(Messaggi, FontSizeAndButtonWidth) {
  FotoEClic(1);
  EXPECT_EQ(frmMsgCom::msgCom("Ciao", "&Ok", "&No", {.fontSize = 12.0, .widthCom = 1000}), 1);
  // 12 points: 144 twips a character, lines of 288.
  EXPECT_EQ(foto_.labWidth, 4 * 144);
  EXPECT_EQ(foto_.width, (std::vector<long>{1000, 1000}));
  // The spacing of 400 stays although the buttons are narrower: 1000 + 400 for each of the two.
  EXPECT_EQ(foto_.larghezzaInterna, 2 * 1400);
  EXPECT_EQ(foto_.left, (std::vector<long>{200, 1600}));
}

// A caption longer than the designed button widens every button alike, and
// the window with them: the answer that lets a deletion go on is never cut.
// An access key's "&" takes no room; a short caption keeps the design.
TEST_F(Messaggi, ALongCaptionWidensEveryButton) {
  FotoEClic(2);
  EXPECT_EQ(frmMsgCom::msgCom("Lotto scoperto", "&Ok", "Proseguire con la &cancellazione"), 2);
  // 31 characters without the "&", plus 24 pixels of room around them: 3069 + 360 = 3429 at 15
  // twips a pixel.
  const long serve = 31 * 99 + 24 * ui::Screen().TwipsPerPixelX;
  EXPECT_EQ(foto_.width, (std::vector<long>{serve, serve}));
  EXPECT_EQ(foto_.left, (std::vector<long>{200, 200 + serve + 400}));
  EXPECT_EQ(foto_.larghezzaInterna, 2 * (serve + 400));
  FotoEClic(1);
  // A second call after the wide one shows that the widening does not carry over.
  EXPECT_EQ(frmMsgCom::msgCom("Ciao", "&Sì", "&No"), 1);
  EXPECT_EQ(foto_.width, (std::vector<long>{1515, 1515}));
}

TEST_F(Messaggi, EnterPressesButtonOneAndEscButtonTwo) {
  FotoETasto(ui::vbKeyReturn);
  EXPECT_EQ(frmMsgCom::msgCom("Salvare?", "&Sì", "&No"), 1);
  EXPECT_EQ(foto_.predefinito, (std::vector<bool>{true, false}));
  // With two buttons, Esc belongs to the second, so the refusing caption goes there.
  EXPECT_EQ(foto_.annulla, (std::vector<bool>{false, true}));
  EXPECT_EQ(foto_.fuoco, "ComEsegui(0)");
  FotoETasto(ui::vbKeyEscape);
  EXPECT_EQ(frmMsgCom::msgCom("Salvare?", "&Sì", "&No"), 2);
}

TEST_F(Messaggi, EnterPressesTheButtonHoldingTheFocus) {
  FotoETasto(ui::vbKeyReturn);
  // comDefault counts from 1 like the answer, so 2 puts the focus on the control with index 1, and
  // Enter then goes to the focused button and not to the first.
  EXPECT_EQ(frmMsgCom::msgCom("Cancellare?", "&Sì", "&No", {.comDefault = 2}),
            2);
  EXPECT_EQ(foto_.fuoco, "ComEsegui(1)");
}

TEST_F(Messaggi, ThreeButtonsHaveNeitherDefaultNorCancel) {
  // Checked inside the function because the form exists only while the window waits. Esc must
  // leave it open, and the click that follows is what ends the call.
  HeadlessAttivo().Rispondi([this](Form& f) {
    foto_ = Fotografa(f);
    utente::Premi(f, ui::vbKeyEscape);
    EXPECT_TRUE(f.Visible());  // Esc has no button to press
    utente::Clicca(f.C("ComEsegui", 2));
  });
  EXPECT_EQ(frmMsgCom::msgCom("Quali?", "&Tutte", "&Uguali", "&Annulla"), 3);
  EXPECT_EQ(foto_.predefinito, (std::vector<bool>{false, false, false}));
  EXPECT_EQ(foto_.annulla, (std::vector<bool>{false, false, false}));
  EXPECT_EQ(foto_.larghezzaInterna, 3 * (1515 + 400));
  // Each button starts 1515 + 400 = 1915 after the one before.
  EXPECT_EQ(foto_.left, (std::vector<long>{200, 2115, 4030}));
}

TEST_F(Messaggi, DefaultButtonOutOfRangeLeavesTheFocusOnButtonOne) {
  // Below, under and just past the two buttons that exist: none of these values may fail or leave
  // the window without focus.
  for (int d : {0, -1, 3}) {
    FotoEClic(1);
    frmMsgCom::msgCom("Ciao", "&Sì", "&No", {.comDefault = d});
    EXPECT_EQ(foto_.fuoco, "ComEsegui(0)") << d;
  }
}

TEST_F(Messaggi, ThirdCaptionWithoutSecondShowsOneButtonThatIsNotDefault) {
  FotoETasto(ui::vbKeyReturn);  // the focused button takes Enter all the same
  EXPECT_EQ(frmMsgCom::msgCom("Ciao", "&Ok", vb::Missing, "&Annulla"), 1);
  // A gap in the captions ends the row: the third is not moved into the second place.
  EXPECT_EQ(foto_.caption, (std::vector<std::string>{"&Ok"}));
  EXPECT_EQ(foto_.predefinito, (std::vector<bool>{false}));
}

TEST_F(Messaggi, ButtonsDoNotSurviveFromOneCallToTheNext) {
  FotoEClic(3);
  EXPECT_EQ(frmMsgCom::msgCom("A", "&1", "&2", "&3"), 3);
  FotoEClic(1);
  // The first call left three captions behind; none of them may show up beside the one button of
  // this window.
  EXPECT_EQ(frmMsgCom::msgCom("B"), 1);
  EXPECT_EQ(foto_.caption.size(), 1u);
}

TEST_F(Messaggi, ASecondCallWhileTheWindowIsUpAnswersZero) {
  // Both start at the value that would fail the checks, so a nested call that never ran cannot
  // pass for a refusal.
  int interno = -1;
  bool conferma = true;
  HeadlessAttivo().Rispondi([&](Form& f) {
    // A timer or a menu command asking while the window waits.
    interno = frmMsgCom::msgCom("Altro messaggio", "&Sì", "&No");
    conferma = frmMsgCom::Conferma("Cancellare il documento?");
    // The first window is still up and working after the two nested calls, and this click is the
    // answer it returns.
    utente::Clicca(f.C("ComEsegui", 0));
  });
  EXPECT_EQ(frmMsgCom::msgCom("Primo"), 1);
  EXPECT_EQ(interno, frmMsgCom::kNessunaRisposta);
  EXPECT_FALSE(conferma);  // no answer is no consent
  EXPECT_EQ(HeadlessAttivo().ModaliMostrate() >= 1, true);
}

TEST_F(Messaggi, ConfermaIsYesOnlyOnTheFirstButton) {
  FotoEClic(1);
  EXPECT_TRUE(frmMsgCom::Conferma("Cancellare?"));
  EXPECT_EQ(foto_.caption, (std::vector<std::string>{"&Sì", "&No"}));
  FotoEClic(2);
  EXPECT_FALSE(frmMsgCom::Conferma("Cancellare?"));
  // Closing the window gives 0 and not 2, and Conferma must treat that as a no as well.
  HeadlessAttivo().Rispondi([](Form& f) { utente::Chiudi(f); });
  EXPECT_FALSE(frmMsgCom::Conferma("Cancellare?"));
}

TEST_F(Messaggi, ClosedWithoutAButtonAnswersZero) {
  HeadlessAttivo().Rispondi([](Form& f) { utente::Chiudi(f); });
  EXPECT_EQ(frmMsgCom::msgCom("Ciao", "&Sì", "&No"), 0);
  // Released on this path too, not only after a click.
  EXPECT_EQ(frmMsgCom::Istanza(), nullptr);
}

TEST_F(Messaggi, MousePointerIsTheDefaultWhileTheWindowWaits) {
  ui::Screen().MousePointer = 11;
  // Starts at -1, so the check for 0 proves that the function ran while the window was up.
  int durante = -1;
  HeadlessAttivo().Rispondi([&](Form& f) {
    durante = ui::Screen().MousePointer;
    utente::Clicca(f.C("ComEsegui", 0));
  });
  frmMsgCom::msgCom("Attendere");
  EXPECT_EQ(durante, 0);
  // The caller's pointer comes back once the window is gone, so a caller need not save it.
  EXPECT_EQ(ui::Screen().MousePointer, 11);
}

TEST_F(Messaggi, SignalOnlyWhenAsked) {
  FotoEClic(1);
  frmMsgCom::msgCom("Ciao");
  EXPECT_TRUE(suoni_.empty());
  // Frequency and duration in one text, divided by a semicolon; the recorded request must carry
  // them as two numbers.
  G().gsBeepCome = "800;150";
  FotoEClic(1);
  frmMsgCom::msgCom("Ciao", {.suona = true});
  ASSERT_EQ(suoni_.size(), 1u);
  EXPECT_EQ(suoni_[0].tipo, vb::suono::Richiesta::Tipo::Beep);
  EXPECT_EQ(suoni_[0].frequenza, 800);
  EXPECT_EQ(suoni_[0].durata, 150);
}

TEST_F(Messaggi, ErrorOfTheHandlerWithItsNumberDescriptionAndSource) {
  FotoEClic(1);
  int r = -1;
  try {
    vb::Solleva(53, vb::OpzSolleva{.origine = "Magazzino"});
  } catch (const vb::Errore&) {
    // Called without arguments it takes the error being handled, so it has to run inside the catch
    // block.
    r = frmMsgCom::MsgErrfrm();
  }
  EXPECT_EQ(r, 1);
  // Only the number and the source were given to Solleva, so the description comes from the run
  // time's own texts.
  EXPECT_EQ(foto_.labTesto, "Errore(53): Impossibile trovare il file - Magazzino");
  EXPECT_EQ(foto_.caption, (std::vector<std::string>{"&Ok"}));
}

TEST_F(Messaggi, ErrorWithoutSourceAndWithTextsAround) {
  FotoEClic(1);
  try {
    vb::Solleva(11);
  } catch (...) {
    // The texts around are joined as they are: the line breaks come from the caller, and nothing
    // is put between.
    frmMsgCom::MsgErrfrm({.aggPri = "Calcolo totali" "\r\n", .aggDop = "\r\nRiprovare.", .titolo = "Errore"});
  }
  // Without a source the " - " is left out as well.
  EXPECT_EQ(foto_.labTesto, "Calcolo totali\r\nErrore(11): Divisione per zero\r\nRiprovare.");
  EXPECT_EQ(foto_.titolo, "Errore");
}

TEST_F(Messaggi, ErrorGivenByTheCaller) {
  FotoEClic(1);
  // No error is being handled here: text and number come from the arguments, and a source is not
  // shown.
  frmMsgCom::MsgErrfrm("Archivio bloccato", dati::ErrBloccato);
  EXPECT_EQ(foto_.labTesto, "Errore(3260): Archivio bloccato");
  FotoEClic(1);
  // An error object can be shown the same way outside a catch block, source included.
  frmMsgCom::MsgErrfrm(vb::Errore(dati::ErrRigaCambiata, "Dati modificati", "DdtTest"));
  EXPECT_EQ(foto_.labTesto, "Errore(3197): Dati modificati - DdtTest");
}

TEST_F(Messaggi, AnErrorWhileLayingOutReachesTheCallerAndFreesTheWindow) {
  // The size is no number, so the call fails before the window waits. No answer is queued, as it
  // would stay behind for the next window.
  EXPECT_THROW(frmMsgCom::msgCom("Ciao", OpzioniMsg{.fontSize = "grande"}),
               vb::Errore);
  EXPECT_EQ(frmMsgCom::Istanza(), nullptr);
  FotoEClic(1);
  // A window left over from the failed call could be taken for one still waiting, which makes
  // msgCom answer 0.
  EXPECT_EQ(frmMsgCom::msgCom("Di nuovo"), 1);
}

TEST_F(Messaggi, BusyWindowShowsMovesOnAndCloses) {
  frmInElab::Mostra("Stampa documenti", 10);
  // Mostra returns at once because this window is not modal, so the test can look at it directly
  // and needs no queued function.
  frmInElab* f = frmInElab::Istanza();
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->Visible());
  EXPECT_FALSE(f->Modale());
  EXPECT_EQ(f->Caption(), "In Elaborazione");
  EXPECT_TRUE(f->C("PicMsgElab").Visible());
  EXPECT_EQ(f->C("LabMsgElab").Caption(), "Stampa documenti");
  EXPECT_EQ(f->C("labDaFare").Caption(), "10");
  EXPECT_EQ(f->C("LabDi").Caption(), "di");
  frmInElab::Avanza(3);
  EXPECT_EQ(f->C("LabFatti").Caption(), "3");
  EXPECT_EQ(f->C("proDaFare").Value(), 3);
  // Centred on the screen with its width of 8715: 3285 / 2 = 1642 in whole twips.
  EXPECT_EQ(f->Left(), (12000 - 8715) / 2);
  // From here on f points to a released window and must not be used.
  frmInElab::Chiudi();
  EXPECT_EQ(frmInElab::Istanza(), nullptr);
  for (Form* x : ui::Forms()) EXPECT_NE(x->Name(), "frmInElab");
  frmInElab::Avanza(4);  // nothing open: nothing happens
}

TEST_F(Messaggi, BusyWindowIsLeftOutWhileAModalWindowIsUp) {
  HeadlessAttivo().Rispondi([](Form& f) {
    // Runs while the message window waits, so Mostra has to do nothing: no instance, and no error
    // either.
    frmInElab::Mostra("Calcolo", 5);
    EXPECT_EQ(frmInElab::Istanza(), nullptr);
    utente::Clicca(f.C("ComEsegui", 0));
  });
  frmMsgCom::msgCom("Ciao");
}

// The run time's message box, shown in the program's own message window:
// the buttons, the default one, the icon and the title the call asks for,
// and the answer of the button pressed; a window closed or left with Esc
// answers the cancelling button, never a yes.
TEST_F(Messaggi, TheRunTimesBoxIsTheProgramsMessageWindow) {
  // Second button, Enter, Esc and the window's own close: the ways an answer can arrive.
  enum class Gesto { Clic2, Invio, Esc, Chiudi };
  struct Caso {
    int pulsanti;
    const char* titolo;
    Gesto gesto;
    int risposta;
    std::vector<std::string> bottoni;
    const char* fuoco;
    const char* icona;  // nullptr: none
  };
  // The style flags are combined in one number, and answers are the run time's constants, not
  // button positions. In row two vbDefaultButton2 moves the focus to index 1, so Enter gives vbNo.
  // In row three Esc gives vbCancel although there are three buttons, where a plain msgCom with
  // three leaves Esc without effect. Closing the window in row four counts as the cancelling
  // button too.
  const Caso casi[] = {
      {vb::vbYesNo | vb::vbQuestion, "Conferma", Gesto::Clic2, vb::vbNo, {"&Sì", "&No"}, "ComEsegui(0)",
       ui::kIconaDomanda},
      {vb::vbYesNoCancel | vb::vbDefaultButton2, "", Gesto::Invio, vb::vbNo, {"&Sì", "&No", "&Annulla"},
       "ComEsegui(1)", nullptr},
      {vb::vbYesNoCancel, "", Gesto::Esc, vb::vbCancel, {"&Sì", "&No", "&Annulla"}, "ComEsegui(0)", nullptr},
      {vb::vbOKCancel | vb::vbExclamation, "", Gesto::Chiudi, vb::vbCancel, {"&Ok", "&Annulla"}, "ComEsegui(0)",
       ui::kIconaAvviso},
      {vb::vbOKOnly | vb::vbCritical, "", Gesto::Invio, vb::vbOK, {"&Ok"}, "ComEsegui(0)", ui::kIconaErrore},
      {vb::vbAbortRetryIgnore | vb::vbDefaultButton3, "", Gesto::Invio, vb::vbIgnore,
       {"&Interrompi", "&Riprova", "&Ignora"}, "ComEsegui(2)", nullptr},
      {vb::vbRetryCancel | vb::vbInformation, "", Gesto::Esc, vb::vbCancel, {"&Riprova", "&Annulla"},
       "ComEsegui(0)", ui::kIconaInformazione},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.pulsanti);
    // "-" means no icon, both when the form has no image and when the image is hidden.
    std::string icona = "-";
    HeadlessAttivo().Rispondi([&](Form& f) {
      foto_ = Fotografa(f);
      icona = f.Esiste("imgIcona") && f.C("imgIcona").Visible() ? f.C("imgIcona").Picture() : "-";
      switch (c.gesto) {
        case Gesto::Clic2: utente::Clicca(f.C("ComEsegui", 1)); break;
        case Gesto::Invio: utente::Premi(f, ui::vbKeyReturn); break;
        case Gesto::Esc: utente::Premi(f, ui::vbKeyEscape); break;
        case Gesto::Chiudi: utente::Chiudi(f); break;
      }
    });
    EXPECT_EQ(frmMsgCom::MsgBoxFinestra("Salvare le modifiche?", c.pulsanti, c.titolo), c.risposta);
    EXPECT_EQ(foto_.caption, c.bottoni);
    EXPECT_EQ(foto_.fuoco, c.fuoco);
    // An empty title falls back to the application's, set to Ddt by the fixture.
    EXPECT_EQ(foto_.titolo, *c.titolo ? c.titolo : "Ddt");
    EXPECT_EQ(foto_.labTesto, "Salvare le modifiche?");
    EXPECT_EQ(icona, c.icona ? c.icona : "-");
    EXPECT_EQ(frmMsgCom::Istanza(), nullptr);
  }
  // Nobody to see it: the refusing button.
  const std::pair<int, int> rifiuti[] = {{vb::vbYesNo, vb::vbNo},           {vb::vbYesNoCancel, vb::vbCancel},
                                         {vb::vbOKCancel, vb::vbCancel},    {vb::vbAbortRetryIgnore, vb::vbAbort},
                                         {vb::vbRetryCancel, vb::vbCancel}, {vb::vbOKOnly, vb::vbOK}};
  // No window is involved: the answer follows from the flags alone. Where nothing can be refused,
  // as with vbOKOnly, the single button is the answer.
  for (const auto& [pulsanti, risposta] : rifiuti) EXPECT_EQ(vb::RispostaDiRifiuto(pulsanti), risposta) << pulsanti;
}
