// The windows the header and the lines open, on a real-sized screen (1600 x
// 1000 at 96 dpi), loaded on the demo company as the user reaches them:
// each walked widget by widget for text that does not fit and widgets that
// cover one another, and pictured into the tests' folder to be looked at.
// A window that waits for its user is walked while it waits, then answered.
#include <QApplication>
#include <QLabel>

#include <fstream>
#include <set>
#include <string>

#include "common/frmConn.h"
#include "common/frmPrincipale.h"
#include "common/frmInElab.h"
#include "common/frmInputBox.h"
#include "common/frmMsgCom.h"
#include "ddt/header/frmDdtTestLis.h"
#include "ddt/header/qt/QtTestata.h"
#include "ddt/lines/NumeriProva.h"
#include "ddt/lines/frmNotaLingua.h"
#include "levels/frmDDtDeLiv.h"
#include "levels/frmGestLivelli.h"
#include "lineaids/FrmCompetenza.h"
#include "lineaids/frmSelIniCarFile.h"
#include "lots/FrmEleLottiForn.h"
#include "lots/frmCercaMatr.h"
#include "lots/frmDdtMatr.h"
#include "lots/frmLisPartLot.h"
#include "lots/frmMatrArt.h"
#include "lots/frmMovTracc.h"
#include "lots/frmPartLottoDiv.h"
#include "lots/frmTraccSel.h"
#include "platform/aiuti/FinestraAiuto.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/MsgBox.h"
#include "platform/stampa/Stampanti.h"
#include "print/FrmComlinStampa.h"
#include "print/FrmSceltaStam.h"
#include "print/FrmVStampa.h"
#include "print/frmStampaInCorso.h"
#include "startup/qt/Impaginazione.h"
#include "stock/UtilMovim.h"

namespace prova {
namespace {

using namespace dati::demo;

// Gives each test the demo data of NumeriProva and draws its windows through qt_. A test opens a
// window by the calls of the form that owns it and hands it to Impagina. A window that returns at
// once is measured right after the call; one that holds its caller needs a step stored beforehand
// in qt_.passi under its name, and that step must both measure and answer it. Several windows are
// globals that outlive a test, so TearDown unloads those still open and puts their borrowed state
// back.
class ImpaginazioneFinestre : public NumeriProva {
 protected:
  // Runs once, before the first test of the suite: the screen is settled first and Qt is started
  // after it.
  static void SetUpTestSuite() {
    SchermoVero();
    AvviaQtProva();
  }
  // The base set-up comes first and the Qt backend is installed after it, so that qt_ is the one
  // in force when a test opens its windows.
  void SetUp() override {
    NumeriProva::SetUp();
    ui::ImpostaBackend(&qt_);
    Param("Fat.DocDdt", kDocDdt);
    AnnoMagazzino();
    // The accounting year is the whole of 2026: the document date 01/11/2026 used below falls
    // inside it, while the accrual that ends on 31/03/2027 runs past its end.
    Param("CoGe.AnnoCorr", "2026");
    Param("CoGe.DataInizCont", "01/01/2026");
    Param("CoGe.DataFineCont", "31/12/2026");
  }
  // A failed ASSERT leaves the test before its closing clicks, so any of these windows may still
  // be loaded here. They go first, then the list, and the base is torn down last, when they no
  // longer need what it holds.
  void TearDown() override {
    G().giStaAtt = 0;
    for (ui::Form* f : {static_cast<ui::Form*>(&FrmVStampaGlob()), static_cast<ui::Form*>(&FrmComlinStampaGlob()),
                        static_cast<ui::Form*>(&FrmStampaInCorsoGlob())})
      if (f->Caricata()) f->Unload();
    // The print test puts its own functions in the services of this shared window; restoring the
    // defaults keeps them from a later test. The options are released only after the window is
    // unloaded.
    FrmSceltaStam& s = FrmSceltaStamGlob();
    if (s.Caricata()) s.Unload();
    s.ogOpzSta.reset();
    FrmSceltaStam::ServiziPredefiniti();
    frmInElab::Chiudi();
    frmCercaMatr& c = FrmCercaMatr();
    if (c.Caricata()) {
      // The link to the form that opened the window is cleared before Unload, so that code run by
      // the unload finds null there. The serials window below follows the same order.
      c.ofrmTest = nullptr;
      c.Unload();
    }
    frmDdtMatr& m = FrmDdtMatr();
    if (m.Caricata()) {
      m.ofrmTest = nullptr;
      m.Unload();
    }
    // Only the list print test fills l_, so it is null after the others. The form is unloaded
    // before it is destroyed.
    if (l_ && l_->Caricata()) l_->Unload();
    l_.reset();
    NumeriProva::TearDown();
  }

  // The step of a window that waits for its user: walked and pictured,
  // then answered by `rispondi`.
  void Aspetta(const std::string& nome, const std::string& foto, std::function<void(ui::Form&)> rispondi,
               std::set<std::string> liberi = {}, std::set<std::string> stretti = {}) {
    // The step runs after Aspetta has returned, hence the capture by copy. There is one step for
    // each window name: a second call with the same name replaces the first.
    qt_.passi[nome] = [=](ui::Form& f) {
      // Measured before it is answered, because the answer closes the window. A `rispondi` that
      // leaves it open would leave the caller waiting.
      Impagina(f, foto, liberi, stretti);
      rispondi(f);
    };
  }
  // A chooser opens in the middle of the screen, not against an edge.
  static void Centrata(const ui::Form& f) {
    // Compares the middle of the window with the middle of the screen, across only, within 30
    // units. On a screen 24000 wide, a window 6000 wide passes with Left from 8970 to 9030.
    const ui::Schermo& s = ui::Screen();
    EXPECT_GT(f.Left(), 0) << f.Name();
    EXPECT_NEAR(static_cast<double>(f.Left() + f.Width() / 2), static_cast<double>(s.Width / 2), 30.0) << f.Name();
  }
  // A step that never runs fails nothing by itself, so a test that stores one asks here afterwards
  // whether its window really came up.
  bool Visto(const std::string& nome) const {
    return std::find(qt_.visti.begin(), qt_.visti.end(), nome) != qt_.visti.end();
  }

  // The line of MAGLIA01 of the transfer DDT, kept in sizes and colours.
  frmDDTDett& LineaTaglie() {
    // The sizes setting is written both in the global and in the parameter, before Righe opens the
    // lines.
    G().gsGesTaglie = "S";
    Param("Mag.GesTaglie", "S");
    G().gsQtaDef.clear();
    frmDDTDett& d = Righe(kDdtInterno);
    d.ogLinPag().EseguiTasto("Inizio");
    // Confirms that the current line is the one kept in sizes. It is an EXPECT because a fatal
    // assertion can only stand in a function that returns void.
    EXPECT_EQ(d.txt(20).Text(), kArticoloTaglie);
    return d;
  }

  // "Dati tracciabilità" of the oil line of the editable DDT.
  frmMovTracc& Tracciabilita() {
    frmDDTDett& d = Righe(kDdtModificabile);
    d.ButtonComando("Tracc");
    frmMovTracc* t = d.FormTracc();
    EXPECT_TRUE(t && t->Caricata());
    // Runs the pending timer by hand, so that its work is done before the window is measured,
    // without waiting for the event loop. A timer already off is not run again.
    if (t->C("timLinPag").Enabled()) t->Timer(t->C("timLinPag"));
    return *t;
  }

  BackendImpaginazione qt_;
  // Held by the fixture and not by the test, so that the list is still alive while TearDown
  // unloads the print windows opened from it.
  std::unique_ptr<frmDdtTestLis> l_;
};

TEST_F(ImpaginazioneFinestre, TheLevelRowsOfALine) {
  // The amount masks of a two-decimal currency, as start-up makes them.
  const auto& fc = vb::FunzioniComuni::Istanza();
  G().gsMascMonetaVar = fc.MascheraNum(0, 2, {.segnaposto = "#", .soloMaschera = true});
  G().gsMascMonetaZero = fc.MascheraNum(0, 2, {.soloMaschera = true, .schemaIntero = "#,##0", .segnoDecimale = "0"});
  frmDDTDett& d = LineaTaglie();
  ASSERT_TRUE(d.GestLivelli(true)) << (messaggi_.empty() ? std::string() : messaggi_.back());
  frmDDtDeLiv& f = *d.mfrmDeLiv;
  if (f.timLinPag().Enabled()) f.Timer(f.timLinPag());
  ASSERT_TRUE(f.Visible());
  Impagina(f, "layout-livelli-righe.png", {"Descrizione"});
  // The stock value is an amount: as many decimals as the row's total.
  ui::Griglia& g = static_cast<ui::Griglia&>(f.C("dbgRiga"));
  // The columns are found by field and not by position; -1 means not found, and the assertions
  // below stop the test before it is used as an index.
  int valore = -1, totale = -1;
  for (int c = 0; c < g.NumColonne(); ++c) {
    if (g.Colonna(c).DataField == "ValAggMag") valore = c;
    if (g.Colonna(c).DataField == "ValTotale") totale = c;
  }
  ASSERT_GE(valore, 0);
  ASSERT_GE(totale, 0);
  // With no rows the loop below would compare nothing and pass.
  ASSERT_GT(g.NumRighe(), 0);
  // Counts the characters after the decimal comma: "12,50" has 5, the comma is at 2, so 5 - 2 - 1
  // gives 2; "12" has no comma and gives 0.
  const auto decimali = [](const std::string& t) {
    const auto v = t.find(',');
    return v == std::string::npos ? 0 : static_cast<int>(t.size() - v - 1);
  };
  for (long r = 0; r < g.NumRighe(); ++r) {
    const std::string t = g.TestoCella(r, totale), v = g.TestoCella(r, valore);
    EXPECT_EQ(decimali(v), decimali(t)) << "ValAggMag \"" << v << "\" beside ValTotale \"" << t << "\"";
  }
  f.Unload();
  // The message is read only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(qt_.messaggi.empty()) << qt_.messaggi.front();
}

TEST_F(ImpaginazioneFinestre, TheLevelMatrix) {
  frmDDTDett& d = LineaTaglie();
  ASSERT_TRUE(ApriMatriceLivelli(d));
  frmGestLivelli& f = *d.mfrmMatrice;
  Impagina(f, "layout-livelli-matrice.png");
  EXPECT_TRUE(qt_.messaggi.empty()) << qt_.messaggi.front();
}

TEST_F(ImpaginazioneFinestre, TheTraceabilityWithTheLotSelectionAndTheSupplierLots) {
  ParPers("Rintraccia", "hlpLottoForn", "S");
  frmMovTracc& t = Tracciabilita();
  Impagina(t, "layout-tracciabilita.png");
  // its look-up buttons say what they are, as everywhere else
  for (int n : {46, 30, 80, 90, 100, 110}) EXPECT_EQ(t.C("comHlp", n).Caption(), "..") << n;
  t.odQtaTot = 10;
  t.ButtonComando("SelLotti");
  ASSERT_TRUE(t.FormSel() && t.FormSel()->Caricata());
  frmTraccSel& s = *t.FormSel();
  Impagina(s, "layout-lotti-selezione.png", {"Rag. soc. fornitore", "Desc. Lotto"});
  // The selection is closed before the supplier lots are asked for, so each window is measured
  // without the other.
  ui::utente::Clicca(s.C("comOk"));
  t.ComHlp_Click(45);
  ASSERT_TRUE(t.FormEleForn() && t.FormEleForn()->Caricata());
  FrmEleLottiForn& e = *t.FormEleForn();
  Impagina(e, "layout-lotti-fornitore.png", {"Descrizione"});
  ui::utente::Clicca(e.C("ComAnnulla"));
  // Unload tells whether the window let itself be closed, so this also checks that nothing done
  // above makes it refuse.
  EXPECT_TRUE(t.Unload());
}

TEST_F(ImpaginazioneFinestre, TheBatchLotSplitAndThePairsLoaded) {
  frmDDTDett& d = Righe(kDdtModificabile);
  d.ComPartLotti_Click();
  ASSERT_TRUE(d.mfrmPartLottoDiv && d.mfrmPartLottoDiv->Visible());
  frmPartLottoDiv& f = *d.mfrmPartLottoDiv;
  // The indexes go in pairs: 110 with 210 for the first lot, 120 with 220 for the second.
  f.txt(110).SetText(kLotto1);
  f.txt(210).SetText("2");
  f.txt(120).SetText(kLotto2);
  f.txt(220).SetText("4");
  Impagina(f, "layout-partite-suddivisione.png");
  Centrata(f);
  // CercaPartita is called directly, without a click on a row, so the article and the index are
  // given by hand.
  f.osArticolo = kArticoloLotti;
  f.miIndCerca = 30;
  f.CercaPartita();
  // The window is looked up among the open forms. The name is tested before the cast, since
  // static_cast checks nothing itself, and a hidden form of the same name is passed over.
  frmLisPartLot* l = nullptr;
  for (ui::Form* x : ui::Forms())
    if (x->Name() == "frmLisPartLot" && x->Visible()) l = static_cast<frmLisPartLot*>(x);
  ASSERT_NE(l, nullptr);
  Impagina(*l, "layout-partite-coppie.png");
  ui::utente::Clicca(l->C("ComAnnulla"));
  ui::utente::Clicca(f.C("ComAnnulla"));
}

TEST_F(ImpaginazioneFinestre, TheSerialsOfALineAndTheirSearch) {
  frmDDTDett& d = RigheTrapano("Trapano avvitatore a batteria 18V", true);
  d.osMatrSegnTipOpe = "S";
  VaiA(d, 2);
  ASSERT_TRUE(d.GestMatricole(true));
  frmDdtMatr& m = FrmDdtMatr();
  // The window is a global that exists whether or not it loaded well, so its own flag is asked
  // before it is measured.
  ASSERT_EQ(m.oiLoadOk(), 1);
  Impagina(m, "layout-matricole.png");
  m.ButtonComando("CercaMatr");
  frmCercaMatr& c = FrmCercaMatr();
  ASSERT_TRUE(c.Caricata());
  Impagina(c, "layout-matricole-ricerca.png");
  c.ComAnnulla_Click();
  m.ButtonComando("Chiudi");
}

// "Matricole per articolo" opened a second time from the same line looks
// as it did the first.
TEST_F(ImpaginazioneFinestre, TheSerialsOfALineLookTheSameAtEveryOpening) {
  frmDDTDett& d = RigheTrapano("Trapano avvitatore a batteria 18V", false);
  d.osMatrSegnTipOpe = "S";
  VaiA(d, 2);
  ASSERT_TRUE(d.GestMatricole(true));
  ASSERT_EQ(FrmDdtMatr().oiLoadOk(), 1);
  // The print is kept by value, since the same global window is closed and loaded again. The check
  // that it is no longer loaded makes the second opening a real load and not the first window
  // still standing.
  const Impronta prima = ImprontaDi(FrmDdtMatr());
  FrmDdtMatr().ButtonComando("Chiudi");
  ASSERT_FALSE(FrmDdtMatr().Caricata());
  ASSERT_TRUE(d.GestMatricole(true));
  ASSERT_EQ(FrmDdtMatr().oiLoadOk(), 1);
  StessaImpronta(prima, ImprontaDi(FrmDdtMatr()), "frmDdtMatr");
  Impagina(FrmDdtMatr(), "layout-matricole-di-nuovo.png");
  FrmDdtMatr().ButtonComando("Chiudi");
}

TEST_F(ImpaginazioneFinestre, TheArticleOfASerialAsked) {
  frmDDTDett& d = Righe(kDdtModificabile);
  d.osTipOpe = "S";
  d.osMatrSegnTipOpe = "S";
  d.osMatrUnica = "S";
  d.osDataDoc = "01/11/2026";
  // Stored before MatrTipoCod, which does not return until the window is answered. What it writes
  // in art, l1, l2 and rigLiv is not examined here.
  Aspetta("frmMatrArt", "layout-matricola-articolo.png", [](ui::Form& f) { ui::utente::Clicca(f.C("comOk")); });
  std::string art, l1, l2;
  int32_t rigLiv = 0;
  d.MatrTipoCod(kMatricola1, art, l1, l2, rigLiv);
  EXPECT_TRUE(Visto("frmMatrArt"));
}

TEST_F(ImpaginazioneFinestre, TheLanguageNoteAndTheAccrualOfALine) {
  ParPers("Vendite", "NotaLinguaDove", "AS");
  frmDDTDett& d = Righe(kDdtModificabile);
  ASSERT_EQ(d.ButtonComando("Nuovo").ToString(), "");
  d.txt(20).SetText(kArticoloViti);
  d.txt(26).SetText("Viti in acciaio inox M4x10, scatola da 100");
  // The note is asked for through the form's key handler, so the F11 branch is tried along with
  // the window.
  int f11 = ui::vbKeyF11;
  d.Form_KeyDown(f11, 0);
  ASSERT_TRUE(d.mfrmNotaLingua && d.mfrmNotaLingua->Visible());
  Impagina(*d.mfrmNotaLingua, "layout-nota-lingua.png", {"Descrizione"});
  Centrata(*d.mfrmNotaLingua);
  {
    // No heading may show the bare field name in place of a caption.
    ui::Griglia& g = d.mfrmNotaLingua->GriNote();
    for (int c = 0; c < g.NumColonne(); ++c)
      EXPECT_NE(g.Colonna(c).Caption, "DesLunga");
  }
  ui::utente::Clicca(d.mfrmNotaLingua->C("comOk"));
  // The period spans six months across the year end: October to December 2026 and January to March
  // 2027.
  d.msCompGiornMens = "M";
  d.txt(117).SetText("01/10/2026");
  d.txt(118).SetText("31/03/2027");
  d.MostraCompetenza();
  ASSERT_TRUE(d.mfrmCompetenza);
  Impagina(*d.mfrmCompetenza, "layout-competenza.png");
  ui::utente::Clicca(d.mfrmCompetenza->C("comOk"));
}

TEST_F(ImpaginazioneFinestre, TheReaderLayouts) {
  G().gsFileIni = dir_.Percorso("velnor.ini");
  // The stream is a temporary, destroyed at the end of this statement, so the file is written and
  // closed before the form is loaded.
  std::ofstream(G().gsFileIni) << "[LettArtDafile]\nDescr=Lettore di magazzino (campi fissi)\n"
                                  "[LettArtDafileTab]\nDescr=File separato da tabulazioni\n"
                                  "[LettArtDafileCsv]\nDescr=Esportazione gestionale (campi tra virgolette)\n";
  frmSelIniCarFile f;
  f.Load();
  // Names the second of the three sections written above.
  f.osLettArtDafile = "LettArtDafileTab";
  f.SetosDaChi("Bar");
  ASSERT_TRUE(f.mostra());
  f.Show();
  Impagina(f, "layout-lettura-tracciati.png");
  f.ComAnnulla_Click();
}

TEST_F(ImpaginazioneFinestre, ALookUpOfTheHeader) {
  frmDdtTest& f = Mostra(kDdtModificabile);
  // The factor start-up hands the look-up window: the screen's, with no
  // setting of its own.
  int larghezza = 0, altezza = 0;
  ASSERT_TRUE(G().goZelAiuto);
  G().goZelAiuto->FinestraAttiva().odRisVid = FunVarie::CalcFattVideo(larghezza, altezza).ToDouble();
  // Stored before the click below, which returns only once the look-up has been closed by its
  // cancel button.
  Aspetta("frmAiuto", "layout-aiuto.png", [](ui::Form& a) { ui::utente::Clicca(a.C("cmdAnnulla")); },
          {"Descrizione"});
  f.ComHlp_Click(220);
  EXPECT_TRUE(Visto("frmAiuto"));
}

TEST_F(ImpaginazioneFinestre, TheMessageTheQuestionAndTheBusyWindow) {
  Testata();
  qt_.passi["frmMsgCom"] = [](ui::Form& f) {
    Impagina(f, "layout-messaggio.png");
    ui::utente::Clicca(f.C("ComEsegui", 1));
  };
  // The buttons are indexed from 0 and the answer counts from 1: the step clicks ComEsegui 1,
  // which is "&No", and the call returns 2.
  EXPECT_EQ(frmMsgCom::msgCom("Il documento è stato modificato.\r\nSalvare le modifiche prima di uscire?", "&Sì",
                              vb::Variant("&No"), vb::Variant("&Annulla")),
            2);
  EXPECT_TRUE(Visto("frmMsgCom"));
  Aspetta("frmInputBox", "layout-domanda.png", [](ui::Form& f) { ui::utente::Clicca(f.C("ComOk")); });
  // OK is pressed with the text untouched, so the proposed "1" comes back.
  EXPECT_EQ(frmInputBox::InputBoxFinestra("Numero di copie da stampare:", "Stampa", "1"), "1");
  EXPECT_TRUE(Visto("frmInputBox"));
  // This window does not hold its caller, so it needs no step: it is measured between Mostra and
  // Chiudi.
  frmInElab::Mostra("Ricalcolo delle righe in corso", 120);
  frmInElab::Avanza(45);
  ASSERT_NE(frmInElab::Istanza(), nullptr);
  Impagina(*frmInElab::Istanza(), "layout-in-elaborazione.png");
  frmInElab::Chiudi();
}

TEST_F(ImpaginazioneFinestre, TheListPrintItsPrinterChoiceAndItsPreview) {
  G().gsFileIni = dir_.Percorso("velnor.ini");
  FrmSceltaStam::Servizi& s = FrmSceltaStam::Serv();
  // Three invented printers, so that the window lists the same names on any machine. The port
  // follows from the name: "PDFCreator" gets "PDF:", "Laser1" gets "cups:Laser1".
  s.Stampanti = [] {
    std::vector<stampa::Stampante> v;
    for (const char* n : {"PDFCreator", "Laser1", "Ufficio"}) {
      stampa::Stampante p;
      p.DeviceName = n;
      p.Port = std::string(n) == "PDFCreator" ? "PDF:" : std::string("cups:") + n;
      v.push_back(p);
    }
    return v;
  };
  s.Capacita = [](const std::string&, const std::string&) {
    return FrmSceltaStam::Cassetti{{{1, "Superiore"}, {7, "Automatico"}}, {{9, "A4"}, {1, "Letter"}}};
  };
  // Stored settings read as empty and the writing does nothing, so the choices clicked here depend
  // on no earlier run and are not saved.
  s.LeggiParEmail = [](const std::string&) { return vb::Variant(""); };
  s.ParPers = [](const std::string&, const std::string&) { return std::string(); };
  s.LeggiParMenu = [](const std::string&) { return vb::Variant(""); };
  s.ScriviParMenu = [](const std::string&, const vb::Variant&) {};

  frmDdtTestLis& l = prova::ListaDeiQuattroDdt(l_);
  l.ButtonComando("Stampa");
  FrmComlinStampa& d = FrmComlinStampaGlob();
  ASSERT_TRUE(d.Visible());
  Impagina(d, "layout-stampa-lista.png");

  // The printer choice, on each destination's pane, and the preview's size.
  qt_.passi["FrmSceltaStam"] = [this](ui::Form& f) {
    const char* foto[3] = {"layout-scelta-stampante.png", "layout-scelta-video.png", "layout-scelta-file.png"};
    for (int i = 0; i < 3; ++i) {
      ui::utente::Clicca(f.C("OptStampaSu", i));
      Impagina(f, foto[i]);
    }
    // The loop ends on destination 2, so 1 is chosen again before its options button is clicked.
    // That button opens a second waiting window, whose step has to be stored before the click.
    ui::utente::Clicca(f.C("OptStampaSu", 1));
    Aspetta("frmVStaPar", "layout-anteprima-grandezza.png", [](ui::Form& p) { ui::utente::Clicca(p.C("CmdOk")); });
    ui::utente::Clicca(f.C("ComOpz", 1));
    ui::utente::Clicca(f.C("ComChiudi"));
  };
  ui::utente::Clicca(d.C("comSceStam"));
  EXPECT_TRUE(Visto("FrmSceltaStam"));
  EXPECT_TRUE(Visto("frmVStaPar"));

  // The list fits one page: the preview shows it and stays for the user.
  d.OpzSta()->oiStaVid = stampa::StaVideo;
  ui::utente::Clicca(d.C("CmdStampa"));
  FrmVStampa& v = FrmVStampaGlob();
  ASSERT_TRUE(v.Visible()) << (messaggi_.empty() ? std::string() : messaggi_.back());
  Impagina(v, "layout-anteprima.png");
  ui::utente::Clicca(v.C("ComEsci"));

  // Shown on its own, with a progress figure given by hand and no print running behind it.
  frmStampaInCorso& c = FrmStampaInCorsoGlob();
  c.Load();
  c.Show();
  c.MostraAvanzamento(3);
  Impagina(c, "layout-stampa-in-corso.png");
}

TEST_F(ImpaginazioneFinestre, TheNoticeOfAMovementRowNotRestored) {
  // Takes the lowest registration of 2026 from the data, so that the test does not depend on a
  // fixed number.
  const std::string numReg = Valore("Select Min(NumReg) As n From MovMagTes Where Anno = 2026", "n");
  ASSERT_NE(numReg, "<nessuna riga>");
  dati::GestRecordset rs;
  std::string kt;
  ASSERT_EQ(UtilMovim::ApriTestMovim(2026, std::stoi(numReg), rs, kt), 0);
  // Both recordsets live in rs and are told apart by their keys, kt for the header and kr for the
  // rows. Both must stay open until the notice has been answered.
  const std::string kr = rs.ApriRecordset(
      *db_, conn_, "", UtilMovim::SqlRigheMovim(2026, std::stoi(numReg), "D", "MovMagDett", "MovMagLiv"),
          dati::kAggiornabile);
  Aspetta("frmErrAggMov", "layout-errore-ripristino.png", [](ui::Form& f) { ui::utente::Clicca(f.C("comPresegui")); });
  // The error text is supplied by hand; no row is really locked.
  UtilMovim::MostraErrAggMov("Errore (3260) Dati bloccati da un altro utente", "Errore durante il Disaggiornamento",
                             rs, kt, kr, "MovMagDett");
  EXPECT_TRUE(Visto("frmErrAggMov"));
  rs.ChiudiRecordset(kr);
  rs.ChiudiRecordset(kt);
}

TEST_F(ImpaginazioneFinestre, TheConnectionSplash) {
  frmConn& c = FrmConn();
  c.Load();
  c.Show();
  Impagina(c, "layout-connessione.png");
  c.Unload();
}

// The notice the close shows while it unloads the windows: the whole
// window, its text whole in the screen's font.
TEST_F(ImpaginazioneFinestre, TheNoticeOfTheClose) {
  frmPrincipale& p = FrmPrincipale();
  // The main window is shared and may be loaded already. The test remembers this, so that it
  // unloads at the end only what it loaded itself.
  const bool caricata = p.Caricata();
  if (!caricata) p.Load();
  p.MostraChiusura();
  Impagina(p, "layout-chiusura.png");
  QWidget* fin = ui::BackendQt::Finestra(p);
  auto* lbl = qobject_cast<QLabel*>(ui::BackendQt::Widget(p.C("lblChiusura")));
  ASSERT_TRUE(fin && lbl);
  // The label's corner is mapped to the window's coordinates, so the check also holds when the
  // label sits inside another container.
  EXPECT_TRUE(fin->rect().contains(QRect(lbl->mapTo(fin, QPoint()), lbl->size())))
      << lbl->width() << "x" << lbl->height() << " in " << fin->width() << "x" << fin->height();
  // Its text with the indent Qt gives a framed label when none is set.
  const QFontMetrics fm(lbl->font());
  // An indent set on the label is used as it is. A negative one means none was set: with a frame
  // it becomes half the width of an "x", so 7 pixels give 3, and without a frame 0.
  const int rientro =
      lbl->indent() >= 0 ? lbl->indent() : lbl->frameWidth() > 0 ? fm.horizontalAdvance(QLatin1Char('x')) / 2 : 0;
  EXPECT_LE(fm.horizontalAdvance(lbl->text()) + rientro, lbl->contentsRect().width());
  EXPECT_LE(fm.height() + rientro, lbl->contentsRect().height());
  // Equal sizes mean that the system adds no title bar or border around the window.
  EXPECT_EQ(fin->frameGeometry().size(), fin->size());
  p.Hide();
  if (!caricata) p.Unload();
}

}  // namespace
}  // namespace prova
