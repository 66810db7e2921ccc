/*
 * Checks how a form is opened, scaled to the screen and put back at its saved geometry, all
 * without a real display. The load tests set fields on a FormLavoro and call Load, which runs
 * CaricaFormPri, then the duranteCaricamento hook, then CaricaFormDop, so a value caught in the
 * hook tells which half did the work. The scaling tests mostly call RisVid directly with a form
 * and a factor, and the geometry tests pair LeggiDimForm with ImpostaDimForm. Form and control
 * sizes are in twips, 15 to the pixel.
 */
#include <gtest/gtest.h>

#include <new>

#include "FormLavoro.h"
#include "common/AziendaUtil.h"
#include "common/FunVarie.h"
#include "common/Globali.h"
#include "common/RisVid.h"
#include "common/mainDdt.h"
#include "common/utilprg.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/MsgBox.h"
#include "platform/ui/Griglia.h"
#include "platform/ui/Headless.h"
#include "support/CartellaTemp.h"

using namespace ui;
using prova::Flag;
using prova::FormLavoro;
using vb::Variant;

namespace {

// Has to differ from vbButtonFace, vbWindowBackground and vbYellow, or the checks could not tell a
// recoloured control from one left alone.
constexpr long kColoreDitta = 0xC0FFC0;

class CaricaForm : public ::testing::Test {
 protected:
  // AzzeraGlobali comes first because the ini path and the company name set below are globals too.
  // The message handler answers vbOK at once, so a message box is recorded in messaggi_ and the
  // test goes on.
  void SetUp() override {
    AzzeraGlobali();
    HeadlessAttivo().AzzeraScript();
    G().gsFileIni = dir_.Percorso("velnor.ini");
    G().gsDescAzie = "Alfa";
    Schermo800x600();
    prima_ = vb::ImpostaGestoreMsgBox([this](const std::string& t, int, const std::string&) {
      messaggi_.push_back(t);
      return vb::vbOK;
    });
  }
  // The earlier handler goes back before the fixture is destroyed; left in place, the lambda would
  // keep a dangling this. Screen and globals outlive the test as well, so they are reset for
  // whatever runs next.
  void TearDown() override {
    vb::ImpostaGestoreMsgBox(prima_);
    Screen() = Schermo{};
    AzzeraGlobali();
  }
  static void Schermo800x600() { Pixel(800, 600); }
  // Starts from a fresh Schermo, so a task bar set earlier is lost: call this first and change
  // BarraApp afterwards. 1024 x 768 pixels become 15360 x 11520 twips.
  static void Pixel(long larghezza, long altezza) {
    Screen() = Schermo{};
    Screen().Width = larghezza * 15;
    Screen().Height = altezza * 15;
  }
  // alto is the top edge of the bar in pixels, not twips: 738 on a screen 768 pixels high leaves
  // 738 x 15 = 11070 twips above the bar.
  static void BarraInBasso(long alto) {
    Screen().BarraApp.Lato = 3;
    Screen().BarraApp.Alto = alto;
    Screen().BarraApp.NascondiAuto = false;
  }

  prova::CartellaTemp dir_{"caricaform"};
  std::vector<std::string> messaggi_;
  vb::GestoreMsgBox prima_;
};

}  // namespace

// ------------------------------------------------------------ load steps

TEST_F(CaricaForm, WithoutACompanyColourNothingIsRecoloured) {
  FormLavoro f;
  f.Load();
  EXPECT_EQ(f.BackColor(), vbButtonFace);
  EXPECT_EQ(f.C("lab", 10).BackColor(), vbButtonFace);
  EXPECT_EQ(f.C("cmdOk").BackColor(), vbButtonFace);
}

TEST_F(CaricaForm, TheCompanyColourTakesTheFormAndTheControlsStillOnButtonFace) {
  G().glColBackForm = kColoreDitta;
  FormLavoro f;
  f.C("cmdOk").SetBackColor(vbYellow);  // a colour of its own stays
  f.Load();
  EXPECT_EQ(f.BackColor(), kColoreDitta);
  EXPECT_EQ(f.C("lab", 10).BackColor(), kColoreDitta);
  EXPECT_EQ(f.C("cmdOk").BackColor(), vbYellow);
  // Text boxes start on the window background rather than on button face, so the recolouring
  // passes them by.
  EXPECT_EQ(f.C("txt", 10).BackColor(), vbWindowBackground);

  // Controls named in the exclusion list keep the design colour.
  Form g("frmAltro");
  g.Crea(Tipo::Label, "lab", 1);
  g.Crea(Tipo::Label, "labTitolo");
  // The first half of the load is called directly because FormLavoro passes an empty exclusion
  // list. The name in the list is closed by a comma.
  AziendaUtil::CaricaFormPri(g, 0, 0, 0, 0, 0, 0, 0, -1, 0, "labTitolo,");
  EXPECT_EQ(g.C("lab", 1).BackColor(), kColoreDitta);
  EXPECT_EQ(g.C("labTitolo").BackColor(), vbButtonFace);
}

TEST_F(CaricaForm, CaptionKeyPreviewAndLabelsWithoutAccessKeys) {
  FormLavoro f;
  EXPECT_TRUE(f.C("lab", 10).UseMnemonic());
  f.Load();
  EXPECT_EQ(f.Caption(), "Prova - Alfa");
  EXPECT_TRUE(f.KeyPreview());
  EXPECT_FALSE(f.C("lab", 10).UseMnemonic());
  EXPECT_EQ(f.WindowState(), vbNormal);  // gsStatoFinestra empty: the design state
}

TEST_F(CaricaForm, TheReadOnlySwitchReachesTheBarsAtTheEndOfTheLoad) {
  // The switch counts only as a whole word, in either case and also after other parameters: "/pDDT
  // 12 /RO" gives 0, "/ROX" gives 1.
  for (auto [param, atteso] : std::vector<std::pair<std::string, int>>{
           {"/RO", 0}, {"/pDDT 12 /RO", 0}, {"/ro", 0}, {"/ROX", 1}, {"", 1}, {"/M3", 1}}) {
    FormLavoro f(Flag{-1, 0, -1, 0});
    f.abilRO = -1;
    f.osParam = param;
    // -5 would mean that the hook never ran, while -99 is the fake bar's starting value, so the
    // two failures can be told apart.
    int durante = -5;
    f.duranteCaricamento = [&] { durante = f.ogComPag->abilRW; };
    f.Load();
    EXPECT_EQ(f.oiAbilRW, atteso) << param;
    EXPECT_EQ(durante, -99) << "the bar hears of it only at the end";
    EXPECT_EQ(f.ogComPag->abilRW, atteso) << param;
    EXPECT_EQ(f.ogLinPag->abilRW, atteso) << param;
  }
}

TEST_F(CaricaForm, AFlagWithoutItsMemberFailsTheLoad) {
  // With abilRO at -1 the load asks the form for members by name. conParam = false makes
  // FormLavoro stop answering for osParam and oiAbilRW, so the request falls through to ui::Form
  // and ends in 438, VB's number for an unsupported property or method. The error leaves Load and
  // the form does not count as loaded.
  FormLavoro f;
  f.abilRO = -1;
  f.conParam = false;
  try {
    f.Load();
    FAIL();
  } catch (const vb::Errore& e) {
    EXPECT_EQ(e.Number(), 438);
  }
  EXPECT_FALSE(f.Caricata());
}

TEST_F(CaricaForm, TheLinePageRowPositionFillsTxtRiga) {
  // The third field of Flag switches on the line page, which also creates txtRiga. The text is
  // built from the two strings RecCorrSuTot hands over, and an empty current row still leaves the
  // separator.
  FormLavoro f(Flag{0, 0, -1, 0});
  f.Load();
  EXPECT_EQ(f.C("txtRiga").Text(), "3 / 12");
  FormLavoro vuota(Flag{0, 0, -1, 0}, "frmVuota");
  vuota.ogLinPag->corrente = "";
  vuota.ogLinPag->totale = "0";
  vuota.Load();
  EXPECT_EQ(vuota.C("txtRiga").Text(), " / 0");
}

TEST_F(CaricaForm, TheTerminalsWindowStateMaximises) {
  G().gsStatoFinestra = "2";
  FormLavoro f;
  f.Load();
  EXPECT_EQ(f.WindowState(), vbMaximized);
}

TEST_F(CaricaForm, TheSplashSaysWhichFormIsLoadingAndGoesAtTheEnd) {
  Form splash("frmConn");
  splash.Crea(Tipo::TextBox, "txtNomeDb");
  // splash is a local caught by reference, so it must outlive f.Load(). The global is cleared
  // further down, before splash goes out of scope.
  G().gfPrepFrmConn = [&] {
    splash.Load();
    return &splash;
  };
  FormLavoro f;
  f.noSplash = 0;
  std::string testo, caption;
  bool visibile = false;
  f.duranteCaricamento = [&] {
    visibile = splash.Visible();
    caption = splash.Caption();
    testo = splash.C("txtNomeDb").Text();
  };
  f.Load();
  EXPECT_TRUE(visibile);
  EXPECT_EQ(caption, "Caricamento maschera");
  // The name shown is the bare caption, without the company name that the load adds to it.
  EXPECT_EQ(testo, "Caricamento maschera Prova");
  EXPECT_FALSE(splash.Caricata());
  // A program without a splash loads its forms all the same.
  G().gfPrepFrmConn = nullptr;
  FormLavoro g(Flag{}, "frmSenza");
  g.noSplash = 0;
  g.Load();
  EXPECT_TRUE(g.Caricata());
}

TEST_F(CaricaForm, ScalingOffStillTellsTheBarsFactorOne) {
  G().gdRisVidGenerale = -1;
  // lisPag at -1 makes the form create ogComlin too, so all four pointers in the loop below are
  // set; a flag left at 0 would put a null pointer in the list.
  FormLavoro f(Flag{-1, 0, -1, -1});
  f.risVid = -1;
  f.Move(0, 0, 6000, 4000);
  f.Load();
  for (barre::Componente* b : std::vector<barre::Componente*>{f.ogComPag.get(), f.ogLinPag.get(), f.ogLisPag.get(), f.ogComlin.get()}) {
    EXPECT_EQ(b->ovLeggiPar("RisVid").ToDouble(), 1);
    EXPECT_TRUE(b->ovLeggiPar("RisVidFatta").ToBool());
  }
  EXPECT_EQ(f.Width(), 6000);
}

TEST_F(CaricaForm, AnAutomaticFactorScalesTheFormAtTheEndOfTheLoad) {
  Pixel(1024, 768);
  FormLavoro f(Flag{-1, 0, 0, 0});
  f.risVid = -1;
  f.Move(0, 0, 6000, 4000);
  f.C("txt", 10).Move(100, 200, 1000, 300);
  long larghezzaDurante = 0;
  f.duranteCaricamento = [&] { larghezzaDurante = f.Width(); };
  f.Load();
  // The hook still sees the design width, so the scaling belongs to CaricaFormDop. The factor is
  // 1024 / 800 = 1.28, which takes the width from 6000 to 7680 and the text box's left from 100 to
  // 128.
  EXPECT_EQ(larghezzaDurante, 6000);
  EXPECT_DOUBLE_EQ(f.ogComPag->ovLeggiPar("RisVid").ToDouble(), 1.28);
  EXPECT_TRUE(f.ogComPag->ovLeggiPar("RisVidFatta").ToBool());
  EXPECT_DOUBLE_EQ(f.odRisVidVal, 1.28);
  EXPECT_EQ(f.Width(), 7680);
  EXPECT_EQ(f.C("txt", 10).Left(), 128);
  EXPECT_EQ(f.C("txt", 10).Width(), 1280);
  AziendaUtil::ScaricaForm(f);
}

// ------------------------------------------------------------ screen scaling

TEST_F(CaricaForm, TheAutomaticFactorIsTheScreenAgainst800x600) {
  // The smaller of the two ratios wins, so that the form fits both ways: 1920 x 1080 gives 2.4
  // across and 1.8 down, hence 1.8, while 1280 x 1024 gives 1.6 and about 1.71, hence 1.6.
  for (auto [w, h, atteso] : std::vector<std::tuple<long, long, double>>{
           {800, 600, 1}, {1024, 768, 1.28}, {1280, 1024, 1.6}, {1920, 1080, 1.8}, {640, 480, 0.8}}) {
    Pixel(w, h);
    int larghezza = 0, altezza = 0;
    EXPECT_DOUBLE_EQ(FunVarie::CalcFattVideo(larghezza, altezza).ToDouble(), atteso) << w << "x" << h;
    EXPECT_EQ(larghezza, w);
    EXPECT_EQ(altezza, h);
  }
}

TEST_F(CaricaForm, GeneralFactorOffLeavesTheFormUnlessTheCallerGivesOne) {
  G().gdRisVidGenerale = -1;
  FormLavoro f;
  f.Move(0, 0, 6000, 4000);
  // -2 leaves the choice to the general factor, while 1.5 further down overrides it. When nothing
  // is scaled the answer is an Integer 1, and odRisVidVal is still set to 1.
  double fattore = -2;
  Variant r = RisVid::ScalaForm(f, 0, fattore);
  EXPECT_EQ(r.VarType(), vb::vbInteger);
  EXPECT_EQ(r.ToInt(), 1);
  EXPECT_EQ(f.odRisVidVal, 1);
  EXPECT_EQ(f.Width(), 6000);
  fattore = 1.5;
  EXPECT_DOUBLE_EQ(RisVid::ScalaForm(f, 0, fattore).ToDouble(), 1.5);
  EXPECT_EQ(f.Width(), 9000);
  EXPECT_EQ(f.odRisVidVal, 1.5);
}

TEST_F(CaricaForm, EachFormItsOwnKeyWhenTheGeneralFactorIsMinusTwo) {
  G().gdRisVidGenerale = -2;
  G().gdRisVidBase = 1.25;
  G().gsKeyPrg = "DDT";
  dir_.Scrivi("velnor.ini", "[Risoluzione Video]\nDDT-4711=1,5\nStaVid=2\nVecchia=-2\n");
  FormLavoro f;
  // The ini key is gsKeyPrg, a dash and osKeySec, here DDT-4711. Its value 1,5 is read with the
  // comma as the decimal sign.
  f.osKeySec = "4711";
  double fattore = -2;
  EXPECT_DOUBLE_EQ(RisVid::ScalaForm(f, -1, fattore).ToDouble(), 1.5);
  // The form's own key wins over the program's.
  f.osRisVidKey = "StaVid";
  // ScalaForm can write the factor it settled on back into its argument, as the task bar test
  // shows. Without the reset to -2 the next call could take that number as an explicit factor and
  // skip the ini.
  fattore = -2;
  EXPECT_DOUBLE_EQ(RisVid::ScalaForm(f, -1, fattore).ToDouble(), 2);
  // A key missing from the ini, or set to -2, falls back on "PersBase".
  f.osRisVidKey = "Manca";
  fattore = -2;
  EXPECT_DOUBLE_EQ(RisVid::ScalaForm(f, -1, fattore).ToDouble(), 1.25);
  f.osRisVidKey = "Vecchia";
  fattore = -2;
  EXPECT_DOUBLE_EQ(RisVid::ScalaForm(f, -1, fattore).ToDouble(), 1.25);
  // A form without the members: no key at all, the base.
  f.conChiavi = false;
  fattore = -2;
  EXPECT_DOUBLE_EQ(RisVid::ScalaForm(f, -1, fattore).ToDouble(), 1.25);
  // A base that is no factor: not scaled.
  G().gdRisVidBase = -3;
  f.Move(0, 0, 6000, 4000);
  fattore = -2;
  EXPECT_DOUBLE_EQ(RisVid::ScalaForm(f, 0, fattore).ToDouble(), 1);
  EXPECT_EQ(f.odRisVidVal, 1);
  EXPECT_EQ(f.Width(), 6000);
}

TEST_F(CaricaForm, TheFormIsKeptAboveATaskBarDockedAtTheBottom) {
  Pixel(1024, 768);
  BarraInBasso(738);
  FormLavoro f;
  f.Move(0, 600, 9000, 9000);
  double fattore = -2;
  // At 1.28 the bottom edge would fall at (600 + 9000) x 1.28 = 12288 twips, below the bar's top
  // at 11070. The factor is therefore cut to 11070 / 9600 = 1.153125 and handed back through
  // fattore.
  EXPECT_DOUBLE_EQ(RisVid::ScalaForm(f, 0, fattore).ToDouble(), 11070.0 / 9600.0);
  EXPECT_DOUBLE_EQ(fattore, 1.153125);
  EXPECT_EQ(f.Width(), 10378);  // 9000 x 1.153125: the width test changes nothing
  // Compute only: the unreduced factor and nothing moves.
  FormLavoro g(Flag{}, "frmCalcolo");
  g.Move(0, 600, 9000, 9000);
  fattore = -2;
  EXPECT_DOUBLE_EQ(RisVid::ScalaForm(g, -1, fattore).ToDouble(), 1.28);
  EXPECT_EQ(g.odRisVidVal, 1.28);
  EXPECT_EQ(g.Width(), 9000);
}

TEST_F(CaricaForm, AnExplicitFactorIsNotFittedToATaskBarAtTheLeft) {
  Pixel(1024, 768);
  Screen().BarraApp.Lato = 0;
  FormLavoro f;
  f.Move(0, 600, 9000, 9000);
  double fattore = 1.5;
  // At 1.5 the bottom edge would fall at 9600 x 1.5 = 14400 twips, past the 11520 of the screen,
  // yet the factor is kept whole.
  EXPECT_DOUBLE_EQ(RisVid::ScalaForm(f, 0, fattore).ToDouble(), 1.5);
  EXPECT_EQ(f.Height(), 13500);
}

// The design a scaled form leaves behind belongs to that form only: a form
// made later at the same address (as the allocator often gives it) starts
// from its own size, not from the design of the one that went.
TEST_F(CaricaForm, ALaterFormAtTheAddressOfOneGoneIsScaledFromItsOwnSize) {
  Pixel(1024, 768);
  // A fixed buffer makes the shared address certain instead of leaving it to the allocator.
  // Objects made by placement new are not destroyed on their own, hence the explicit destructor
  // calls. A design remembered by address alone would give the second form a height of 4000 x 1.5
  // = 6000 instead of 13500.
  alignas(FormLavoro) unsigned char posto[sizeof(FormLavoro)];
  auto* prima = new (posto) FormLavoro;
  prima->Move(0, 0, 6000, 4000);
  double fattore = 1.5;
  RisVid::ScalaForm(*prima, 0, fattore);
  EXPECT_EQ(prima->Height(), 6000);
  prima->~FormLavoro();
  auto* dopo = new (posto) FormLavoro;
  ASSERT_EQ(static_cast<void*>(dopo), static_cast<void*>(prima));
  dopo->Move(0, 600, 9000, 9000);
  fattore = 1.5;
  EXPECT_DOUBLE_EQ(RisVid::ScalaForm(*dopo, 0, fattore).ToDouble(), 1.5);
  EXPECT_EQ(dopo->Width(), 13500);
  EXPECT_EQ(dopo->Height(), 13500);
  dopo->~FormLavoro();
}

TEST_F(CaricaForm, ControlsScaleByKindAndTheExclusionsHold) {
  FormLavoro f;
  f.Move(0, 0, 5000, 4000);
  auto& pic = f.Crea(Tipo::PictureBox, "picLogo");
  pic.Move(100, 100, 1000, 800);
  auto& img = f.Crea(Tipo::Image, "imgFisso");
  img.Move(100, 100, 500, 500);
  auto& linea = f.Crea(Tipo::Line, "linSep");
  linea.Move(0, 1000, 4000, 0);
  auto& stato = f.Crea(Tipo::StatusBar, "staBarra");
  stato.AggiungiElemento("Messaggio").Width = 3000;
  auto& lista = f.Crea(Tipo::ListBox, "lstVoci");
  lista.Move(0, 0, 1000, 40);
  auto& grd = f.Crea<Griglia>(Tipo::DataGrid, "dbgRiga");
  auto& txt = f.C("txt", 10);
  txt.Move(100, 200, 1000, 300);
  // The list runs in threes: control name, index (-1 for a control without one) and flag. PICLOGO
  // has to match picLogo, so case does not count. txt 20 is not listed, so its font doubles from
  // 8.25 to 16.5.
  RisVid::RiscalaControlli(f, 2, {Variant("PICLOGO"), Variant(-1), Variant(2), Variant("txt"), Variant(10), Variant(4)});
  EXPECT_EQ(f.Width(), 10000);
  EXPECT_DOUBLE_EQ(f.Font().Size, 16.5);
  // Picture box: moved, its size kept.
  EXPECT_EQ(pic.Left(), 200);
  EXPECT_EQ(pic.Width(), 1000);
  // An image that does not stretch is left alone.
  EXPECT_EQ(img.Left(), 100);
  EXPECT_EQ(linea.Top(), 2000);
  EXPECT_EQ(linea.Width(), 8000);
  EXPECT_EQ(stato.Elem("Messaggio").Width, 6000);
  EXPECT_DOUBLE_EQ(stato.Font().Size, 16.5);
  EXPECT_EQ(lista.Height(), 80);
  EXPECT_DOUBLE_EQ(grd.HeadFont().Size, 16.5);
  // Flag 4: placed and sized, its font untouched.
  EXPECT_EQ(txt.Width(), 2000);
  EXPECT_DOUBLE_EQ(txt.Font().Size, 8.25);
  EXPECT_DOUBLE_EQ(f.C("txt", 20).Font().Size, 16.5);
  // A factor of 1, or none, does nothing.
  RisVid::RiscalaControlli(f, 1);
  RisVid::RiscalaControlli(f, 0);
  EXPECT_EQ(f.Width(), 10000);

  // The column is added after the form was scaled, so ScalaColonne alone changes its width: 1000 x
  // 1.5 = 1500.
  grd.AggiungiColonna("Codice").Width = 1000;
  double fattore = 1.5;
  RisVid::ScalaColonne(grd, fattore);
  EXPECT_EQ(grd.Colonna(0).Width, 1500);
}

TEST_F(CaricaForm, AListBoxTooLowIsRaisedAndTheLoopEndsWhenTheHeightIsRefused) {
  FormLavoro f;
  auto& lista = f.Crea(Tipo::ListBox, "lstVoci");
  lista.Move(0, 0, 1000, 30);
  RisVid::RiscalaControlli(f, 1.5);
  // Scaling alone gives 30 x 1.5 = 45, which is too low for a list box, so the height is raised
  // further, to 61.
  EXPECT_EQ(lista.Height(), 61);
  // A list box that snaps its height to whole rows of 195 twips.
  long altezza = 0, tentativi = 0;
  // Integer division turns a request below 195 into a height of 0. The requests therefore have to
  // keep growing by themselves; adding a small step to the height read back would never leave 0.
  EXPECT_TRUE(RisVid::AlzaLista([&] { return altezza; }, [&](long h) { ++tentativi; altezza = h / 195 * 195; }));
  EXPECT_EQ(altezza, 195);
  // One that takes no height at all: given up instead of spinning for ever.
  tentativi = 0;
  EXPECT_FALSE(RisVid::AlzaLista([] { return 45L; }, [&](long) { ++tentativi; }));
  EXPECT_EQ(tentativi, 1440);
}

// ------------------------------------------------------------ saved geometry

TEST_F(CaricaForm, TheGeometryIsReadAndAppliedInItsCodes) {
  FormLavoro f;
  f.Load();
  f.Move(300, 400, 6000, 5000);
  long l, a, x, y;
  // A width equal to the screen's comes back as -1 and a maximised window as -2 for both sizes
  // with position 0, so what is saved does not tie these cases to one screen size.
  utilprg::LeggiDimForm(f, l, a, x, y);
  EXPECT_EQ(std::vector<long>({l, a, x, y}), std::vector<long>({6000, 5000, 300, 400}));
  f.Move(0, 500, Screen().Width, 5000);
  utilprg::LeggiDimForm(f, l, a, x, y);
  EXPECT_EQ(std::vector<long>({l, a, x, y}), std::vector<long>({-1, 5000, 0, 500}));
  f.SetWindowState(vbMaximized);
  utilprg::LeggiDimForm(f, l, a, x, y);
  EXPECT_EQ(std::vector<long>({l, a, x, y}), std::vector<long>({-2, -2, 0, 0}));

  FormLavoro g(Flag{}, "frmDett");
  g.Load();
  g.Move(100, 200, 4000, 3000);
  // The arguments are width, height, left, top, while the vectors compare left, top, width,
  // height. Zero for both sizes leaves the form as it is, and -1 fills the screen along that side.
  utilprg::ImpostaDimForm(g, 0, 0, 0, 0);
  EXPECT_EQ(std::vector<long>({g.Left(), g.Top(), g.Width(), g.Height()}), std::vector<long>({100, 200, 4000, 3000}));
  utilprg::ImpostaDimForm(g, -1, 2500, 0, 700);
  EXPECT_EQ(std::vector<long>({g.Left(), g.Top(), g.Width(), g.Height()}),
            std::vector<long>({0, 700, Screen().Width, 2500}));
  utilprg::ImpostaDimForm(g, 5000, -1, 900, 0);
  EXPECT_EQ(std::vector<long>({g.Left(), g.Top(), g.Width(), g.Height()}),
            std::vector<long>({900, 0, 5000, Screen().Height}));
  EXPECT_EQ(g.WindowState(), vbNormal);
  utilprg::ImpostaDimForm(g, 0, -2, 0, 0);
  EXPECT_EQ(g.WindowState(), vbMaximized);
}

TEST_F(CaricaForm, TheGeometrySavedInTheIniComesBackAtTheNextLoad) {
  // What the header form does with its line window: the geometry read when
  // it closes is written as "size;position" and applied when it opens.
  FormLavoro chiusa(Flag{}, "frmDDTDett");
  chiusa.Load();
  chiusa.Move(450, 300, 7000, 5200);
  long l, a, x, y;
  utilprg::LeggiDimForm(chiusa, l, a, x, y);
  // Each ini value pairs a size with the position on the same axis: width and left give
  // "7000;450", height and top give "5200;300".
  EXPECT_TRUE(mainDdt::ScriviIni({.psSezione = "Configurazioni", .psChiave = "DdtDettLarg",
                                  .psValore = std::to_string(l) + ";" + std::to_string(x)}).ToBool());
  EXPECT_TRUE(mainDdt::ScriviIni({.psSezione = "Configurazioni", .psChiave = "DdtDettAlt",
                                  .psValore = std::to_string(a) + ";" + std::to_string(y)}).ToBool());
  chiusa.Unload();

  std::string larg, alt;
  FunVarie::LeggiParIni("Configurazioni", "DdtDettLarg", "0", larg);
  FunVarie::LeggiParIni("Configurazioni", "DdtDettAlt", "0", alt);
  EXPECT_EQ(larg, "7000;450");
  FormLavoro aperta(Flag{}, "frmDDTDett");
  aperta.Load();
  // Field 0 is the size and field 1 the position, so the two strings are read crosswise to get
  // width, height, left and top in the order ImpostaDimForm takes them.
  utilprg::ImpostaDimForm(aperta, std::stol(FunVarie::EstraiCampo(larg, ";", 0)),
                          std::stol(FunVarie::EstraiCampo(alt, ";", 0)), std::stol(FunVarie::EstraiCampo(larg, ";", 1)),
                          std::stol(FunVarie::EstraiCampo(alt, ";", 1)));
  EXPECT_EQ(std::vector<long>({aperta.Left(), aperta.Top(), aperta.Width(), aperta.Height()}),
            std::vector<long>({450, 300, 7000, 5200}));
}
