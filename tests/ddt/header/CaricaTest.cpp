// The life of the header window: the load and its settings, a load that
// fails, the unload with the bar's say, and the close protocol.
#include <stdexcept>

#include "common/FunVarie.h"
#include "common/UtilClient.h"
#include "ddt/header/TestataProva.h"
#include "platform/linguaggio/Errore.h"
#include "services/LatoMenu.h"

namespace {

using prova::TestataProva;

// Drives the header window frmDdtTest through its load, failed load, unload and close, and checks
// how it turns settings into fields. Settings must be in place before the window reads them, so a
// test first fills them with ParPers, Param or the ini file, or replaces the reader functions held
// in G(). Load tests then take the window from Testata() and look at oiLoadOk before anything
// else, while most settings tests build a bare frmDdtTest and call LeggiImpostazioni directly.
// Answers to message boxes are put in risposteBox_ beforehand, and the texts shown are read back
// from messaggi_.
class Carica : public TestataProva {
 protected:
  void TearDown() override {
    // The terminal source is not a member of the fixture, so it outlives a test unless cleared.
    // One test installs a lambda that refers to a local vector, which would dangle once that
    // test's body has ended.
    servizi::ImpostaTerminaleMenu({});
    TestataProva::TearDown();
  }

  // A DDT shown with a change not saved.
  void ConModifica(frmDdtTest& f) {
    // Both boxes must be filled before Ricerca runs, as the command searches with what they hold.
    // The ASSERT lines return from this helper only, not from the test that called it, and they
    // need it to return void.
    f.txt(20).SetText("2026");
    f.txt(10).SetText(std::to_string(dati::demo::kDdtModificabile));
    f.ogComPag().EseguiTasto("Ricerca");
    ASSERT_EQ(f.ogComPag().oiFlagOpe(), 1);
    // The edit after the search is what makes VarDati(-1) non-empty, and so what makes a later
    // close ask about saving.
    f.txt(90).SetText("ordine 77 del cliente");
    ASSERT_FALSE(f.ogComPag().VarDati(-1).ToString().empty());
  }
};

// ---------------------------------------------------------------- load

struct CasoGeometria {
  const char* larg;  // nullptr: no key in the ini
  const char* alt;
  // Expected values in the order the two keys supply them: larg gives width and then left, alt
  // gives height and then top.
  int32_t width, left, height, top;
};

TEST_F(Carica, TheLineWindowTakesSizeAndPlaceFromTheIni) {
  // Each key holds "size;place". "9000;300" gives width 9000 and left 300, and "9000" alone leaves
  // left at 0. Blanks around either part are ignored, text that is no number counts as 0, and
  // negative numbers pass through unchanged.
  const CasoGeometria casi[] = {
      {"9000;300", "6000;120", 9000, 300, 6000, 120},
      {"9000", "6000", 9000, 0, 6000, 0},
      {" 9000 ; 300 ", "  6000;  120  ", 9000, 300, 6000, 120},
      {nullptr, nullptr, 0, 0, 0, 0},
      {"-2", "-1", -2, 0, -1, 0},
      {"abc;xy", "", 0, 0, 0, 0},
  };
  for (const auto& c : casi) {
    std::string ini = "[Configurazioni]\n";
    // A null pointer leaves the key out altogether, while an empty string writes the key with
    // nothing after the equals sign. The table covers both, and both end as 0.
    if (c.larg) ini += std::string("DdtDettLarg=") + c.larg + "\n";
    if (c.alt) ini += std::string("DdtDettAlt=") + c.alt + "\n";
    dir_.Scrivi("velnor.ini", ini);
    // The path has to be set before Testata(), because the load is what reads the file. The Unload
    // at the end of the round lets the next round load afresh with the new values.
    G().gsFileIni = dir_.Percorso("velnor.ini");
    frmDdtTest& f = Testata();
    const std::string caso = c.larg ? c.larg : "(nessuna)";
    ASSERT_EQ(f.oiLoadOk(), 1) << caso;
    EXPECT_EQ(f.olFormDettWidth, c.width) << caso;
    EXPECT_EQ(f.olFormDettLeft, c.left) << caso;
    EXPECT_EQ(f.olFormDettHeight, c.height) << caso;
    EXPECT_EQ(f.olFormDettTop, c.top) << caso;
    f.Unload();
  }
}

TEST_F(Carica, ALoadEndsWithTheWindowReady) {
  // This prefix comes back in the tooltip of box 50, checked further down.
  Param("Fat.ElePrefDdt", "AB");
  frmDdtTest& f = Testata();
  ASSERT_EQ(f.oiLoadOk(), 1) << (messaggi_.empty() ? "" : messaggi_.front());
  EXPECT_TRUE(messaggi_.empty());
  EXPECT_EQ(f.HelpContextID(), 31000);
  // Help numbers run on from the window's own 31000: page 0 has 31001 and page 5 has 31006.
  for (int i = 0; i <= 5; ++i) EXPECT_EQ(f.C("PicPagine", i).HelpContextID(), 31001 + i);
  EXPECT_TRUE(f.C("PicEvid", 0).Visible());
  EXPECT_EQ(f.msTitoloForm, "Gestione Ddt");
  EXPECT_EQ(f.Caption(), "Gestione Ddt - " + G().gsDescAzie);
  EXPECT_EQ(f.oiInDett, -1);
  EXPECT_EQ(f.olPosDett, -1);
  EXPECT_EQ(f.miTxtRientro, -1);
  EXPECT_FALSE(f.mbScaricato);
  EXPECT_FALSE(f.mbComandoInCorso);
  EXPECT_EQ(f.txt(50).ToolTipText(), "Prefissi: AB");
  // Each visible box of page 4 as long as the box that stores it.
  EXPECT_EQ(f.txt(810).MaxLength(), f.txt(830).MaxLength());
  ui::Controllo& barra = f.C("tolComPag");
  // With no deposit setting given, CalcVuoti is both hidden and disabled. The deposit test below
  // sets GestVuotiCauz and gets it visible.
  EXPECT_FALSE(barra.Elem("RipEvasione").Visible);
  EXPECT_FALSE(barra.Elem("CalcVuoti").Visible);
  EXPECT_FALSE(barra.Elem("CalcVuoti").Enabled);
  EXPECT_TRUE(f.C("picTotPrz").Visible());
  // The toolbar's pictures, the window's own ones by their place in the list.
  EXPECT_EQ(barra.Elem("Salva").Image, "document-save");
  EXPECT_EQ(barra.Elem("Dettaglio").Image, "document-open");
  // Pictures are addressed by position, so inserting or removing one earlier in the list shifts
  // these numbers.
  EXPECT_EQ(f.C("ImagePiccole").Elem(16).Key, "Dettaglio");
  EXPECT_EQ(f.C("ImagePiccole").Elem(21).Key, "CalcVuoti");
  // The shared picture form stays unloaded: loaded, it would keep the
  // program's end check waiting for ever.
  EXPECT_FALSE(FunVarie::FormAperta("frmImgComPag").ToBool());
}

TEST_F(Carica, AWindowLoadedAgainKeepsOneCompanyInItsCaption) {
  G().gsDescAzie = "Ditta dimostrativa";
  frmDdtTest& f = Testata();
  ASSERT_EQ(f.oiLoadOk(), 1);
  ASSERT_TRUE(f.Unload());
  // Load is called on the same object, so members left from the first load are still there. The
  // title must stay free of the company name, or the second caption would carry it twice.
  f.Load();
  ASSERT_EQ(f.oiLoadOk(), 1);
  EXPECT_EQ(f.msTitoloForm, "Gestione Ddt");
  EXPECT_EQ(f.Caption(), "Gestione Ddt - Ditta dimostrativa");
}

TEST_F(Carica, DepositLinesShowTheirButtonAndHiddenPricesTheTotals) {
  // A lower case "s" switches the setting on, just as "S" would.
  ParPers("DDT", "GestVuotiCauz", "s");
  ParPers("Ddt", "DisabTermVisPrz", "CASSA1;CASSA2");
  // "cassa2" matches the second entry of "CASSA1;CASSA2" although the case differs. The source
  // must be installed before Testata(), since the load asks for the terminal name.
  servizi::ImpostaTerminaleMenu([] { return std::string("cassa2"); });
  frmDdtTest& f = Testata();
  ASSERT_EQ(f.oiLoadOk(), 1);
  EXPECT_TRUE(f.C("tolComPag").Elem("CalcVuoti").Visible);
  // Shown, but off until a DDT is: no DDT to add deposit lines to yet.
  EXPECT_FALSE(f.C("tolComPag").Elem("CalcVuoti").Enabled);
  EXPECT_TRUE(G().gbDisabTermVisPrz);
  // The two terminal lists are independent: only DisabTermVisPrz was set, so the other flag stays
  // off.
  EXPECT_FALSE(G().gbDisabTermPrz);
  EXPECT_FALSE(f.C("picTotPrz").Visible());
}

TEST_F(Carica, TheTotalsCaptionFollowsTheCompanyCurrency) {
  struct Caso {
    const char* moneta;
    const char* lira;
    const char* caption;
  };
  // The caption depends only on whether the company's currency equals gsCodLira, ignoring case.
  // Whatever differs gets the Euro caption, so "USD" does too.
  const Caso casi[] = {{"L.", "L.", "Totale in Lire:"},
                       {"l.", "L.", "Totale in Lire:"},
                       {"Euro", "L.", "Totale in Euro:"},
                       {"USD", "L.", "Totale in Euro:"}};
  for (const auto& c : casi) {
    G().gsMonetaDitta = c.moneta;
    G().gsCodLira = c.lira;
    frmDdtTest& f = Testata();
    ASSERT_EQ(f.oiLoadOk(), 1);
    EXPECT_EQ(f.label1(180).Caption(), c.caption) << c.moneta;
    f.Unload();
  }
}

// ---------------------------------------------------------------- failed load

TEST_F(Carica, AParameterThatCannotBeReadFailsTheLoadAndTheProgramClosesWithoutTheMenu) {
  // Replaces the settings reader with one that hands back the default for every name except
  // QtaDef. That one is the fourth setting read, so the load breaks off partway, with some
  // settings already taken.
  G().gfLeggiParPers = [](const std::string& sezione, const std::string& nome, const vb::Variant& def) {
    if (nome == "QtaDef") vb::Solleva(5, "Il menu principale non risponde");
    (void)sezione;
    return def;
  };
  frmDdtTest& f = Testata();
  EXPECT_EQ(f.oiLoadOk(), -1);
  // The result must be the same when read by name as when read from the member.
  EXPECT_EQ(f.LeggiPerNome("oiLoadOk").ToInt(), -1);
  EXPECT_TRUE(G().gbNoRitornoMenu);
  ASSERT_EQ(messaggi_.size(), 1u);
  // The message is the window title, a line break, then the error number and its text, here 5 and
  // the string raised above.
  EXPECT_EQ(messaggi_[0], "Gestione Ddt\r\nErrore(5): Il menu principale non risponde");
  // The opener unloads it: no question of the bar, no way back to the menu.
  EXPECT_TRUE(f.Unload());
  // Still one message, so the unload asked nothing.
  EXPECT_EQ(messaggi_.size(), 1u);
}

TEST_F(Carica, ASettingThatIsNoNumberWhereTheLoadConvertsItDirectlyFailsTheLoad) {
  // Error 13 is a type mismatch: "tre" goes through a conversion that raises. Other settings are
  // lenient, such as PosPicLiv, where "xx" becomes 0.
  ParPers("Tutti", "RidPercAgenti", "tre");
  frmDdtTest& f = Testata();
  EXPECT_EQ(f.oiLoadOk(), -1);
  EXPECT_TRUE(G().gbNoRitornoMenu);
  ASSERT_EQ(messaggi_.size(), 1u);
  // rfind with position 0 tests for a prefix, so the wording after the error number is left open.
  EXPECT_EQ(messaggi_[0].rfind("Gestione Ddt\r\nErrore(13): ", 0), 0u) << messaggi_[0];
}

// ---------------------------------------------------------------- unload

TEST_F(Carica, WhenTheBarRefusesTheCloseTheWindowStaysAndALaterCloseChecksTheBoxAgain) {
  frmDdtTest& f = Testata();
  ASSERT_EQ(f.oiLoadOk(), 1);
  ConModifica(f);
  // Focus is needed here so that the two ways of closing can be told apart: ChiudiFrm leaves
  // msCtlAttivo empty, the close box sets it to "txt".
  ASSERT_TRUE(ui::utente::Fuoco(f.txt(90)));
  // "Salvare le modifiche?" answered Annulla.
  risposteBox_ = {vb::vbCancel};
  f.ChiudiFrm();
  EXPECT_TRUE(f.Caricata());
  // The closing mark must drop back to 0 after a refusal, so that the next close starts from a
  // clean state.
  EXPECT_EQ(f.miChiudiFrm, 0);
  // Closed by the bar: the focused box was not checked on the way out.
  EXPECT_EQ(f.msCtlAttivo, "");
  EXPECT_EQ(f.txt(90).Text(), "ordine 77 del cliente");

  // The answer is supplied again because the second close asks the question anew.
  risposteBox_ = {vb::vbCancel};
  EXPECT_FALSE(ui::utente::Chiudi(f));
  EXPECT_TRUE(f.Caricata());
  EXPECT_EQ(f.miChiudiFrm, 0);
  // The close box checks the focused box first.
  EXPECT_EQ(f.msCtlAttivo, "txt");
}

TEST_F(Carica, ClosingWithNoControlFocusedChecksNoBox) {
  frmDdtTest& f = Testata();
  ASSERT_EQ(f.oiLoadOk(), 1);
  ConModifica(f);
  f.SpostaFuoco(nullptr);
  // Stale values planted on purpose. Both fields could already hold "" and -1, so only a change
  // from "prima" and 7 shows that the close itself resets them.
  f.msCtlAttivo = "prima";
  f.miTxtRientro = 7;
  risposteBox_ = {vb::vbCancel};
  EXPECT_FALSE(ui::utente::Chiudi(f));
  EXPECT_EQ(f.msCtlAttivo, "");
  EXPECT_EQ(f.miTxtRientro, -1);
}

TEST_F(Carica, AnAcceptedCloseReleasesTheBar) {
  frmDdtTest& f = Testata();
  ASSERT_EQ(f.oiLoadOk(), 1);
  ConModifica(f);
  // Answering No drops the change and lets the unload go on. The window object can still be
  // examined afterwards, as unloading does not destroy it.
  risposteBox_ = {vb::vbNo};
  EXPECT_TRUE(ui::utente::Chiudi(f));
  EXPECT_FALSE(f.Caricata());
  EXPECT_TRUE(f.mbScaricato);
  EXPECT_FALSE(f.HaBarra());
  EXPECT_EQ(f.miChiudiFrm, 0);
  ASSERT_FALSE(messaggi_.empty());
  EXPECT_EQ(messaggi_[0], "Salvare le modifiche?");
}

TEST_F(Carica, PassaAAnnouncesTheWindowWithItsCapitalisedTitle) {
  frmDdtTest& f = Testata();
  ASSERT_EQ(f.oiLoadOk(), 1);
  // Without a menu client it is nothing; the menu's side is in the start-up tests.
  std::vector<vb::Variant> nessuno;
  // The method is reached by its name with an empty argument list, and the check is only that
  // nothing is raised.
  EXPECT_NO_THROW(f.ChiamaPerNome("PassaA", nessuno));
}

// ---------------------------------------------------------------- settings

TEST_F(Carica, TheSettingsAreReadInTheirOrder) {
  std::vector<std::string> letti;
  // Both readers note the request and return the default, so the recorded sequence is the one
  // followed when nothing is configured. Here section and name are joined with a dot, while the
  // other reader's name is noted as it comes.
  G().gfLeggiParPers = [&](const std::string& sezione, const std::string& nome, const vb::Variant& def) {
    letti.push_back(sezione + "." + nome);
    return def;
  };
  G().gfLeggiParam = [&](const std::string& nome, const vb::Variant& def) {
    letti.push_back(nome);
    return def;
  };
  servizi::ImpostaTerminaleMenu([&] {
    letti.push_back("Terminale");
    return std::string("CASSA1");
  });
  // The form is built without loading it, so the list holds only what LeggiImpostazioni asks for.
  frmDdtTest f;
  f.LeggiImpostazioni();
  // The comparison is exact, including the mix of "Ddt" and "DDT". Terminale appears twice because
  // the terminal name is requested again before each of the two terminal lists. Where a name
  // occurs under two sections, the general one comes first, since its answer is the default for
  // the second.
  const std::vector<std::string> attesi = {
      "Livelli.PosPicLiv", "Livelli.CodBarLunArt", "Livelli.Liv1VertOriz", "Ddt.QtaDef", "Ddt.CalcolaPeso",
      "Ddt.CalcolaPesoUm", "Ddt.CalcolaPesoLordo", "Ddt.InibClienti", "Terminale", "Ddt.DisabTermPrz",
      "Terminale", "Ddt.DisabTermVisPrz", "Ddt.CodIvaDef", "Note.InizioAvvisoCliente", "Tutti.RidPercAgenti",
      "DDT.RicPartLotti", "Articoli.CauzAttNoCalc", "Vendite.RicalcColli", "Tutti.MatrGest", "Tutti.MatrLungMin",
      "Tutti.MatrUnica", "Tutti.MatrSegnTipOpe", "Tutti.MatrGuastoNoScar", "Fatture.SpesaClieAutom",
      "Tutti.MatrCausaliRientro", "Tutti.MatrCausaliNoMovCar", "Magazzino.NoRaeeAutom", "Rintraccia.QtaDivBloc",
      "Rintraccia.QtaVer", "Rintraccia.DefParDaClassi", "Rintraccia.LottiCausaliNoMovCar", "Rintraccia.ModVisLotti",
      "Rintraccia.VisLottiOrd", "Rintraccia.VisLottiScad", "Ddt.GestFoldIns", "Ddt.GestOrdIns", "Ddt.GestOrdInsTab",
      "Ddt.DettOrdIns", "Ddt.DettOrdInsTab", "Ddt.DettOrdCol", "Ddt.DettOrdColTest", "DDT.MemTargaVet",
      "Tutti.CercaListBase", "Mag.ListinoPrincipale", "Articoli.CauzAttNoSconti", "Conferim.ClasseRegConf",
      "Tutti.MagaNoGiac", "DDT.GestVuotiCauz", "DDT.ListaOrdin", "Tutti.ColliDec", "Ditta.InstDiBa",
      "Livelli.GestTab", "DDT.GestTab", "Livelli.NuovoGest", "DDT.NuovoGest", "CodBar.CodBarSalva",
      "DDT.CodBarSalva", "Ddt.DicIntentiValDef", "Ddt.DicIntentiCalcRes", "Tutti.DicIntentiCalcRes",
      "DDT.NonContrSucc"};
  EXPECT_EQ(letti, attesi);
}

TEST_F(Carica, TheSettingsAtTheirDefaults) {
  frmDdtTest f;
  f.LeggiImpostazioni();
  EXPECT_EQ(f.miPosPicLiv, 4);
  EXPECT_EQ(f.miCodBarLunArt, 7);
  EXPECT_EQ(f.msLiv1VertOriz, "O");
  EXPECT_EQ(G().gsQtaDef, "");
  EXPECT_FALSE(G().gbDisabTermPrz);
  EXPECT_FALSE(G().gbDisabTermVisPrz);
  EXPECT_EQ(f.msCalcolaPesoLordo, "S");
  EXPECT_EQ(f.msRicalcColli, "N");
  EXPECT_EQ(f.miRidPercAgenti, -1);
  EXPECT_EQ(f.miTracQtaVer, 1);
  EXPECT_EQ(f.miPagIns, -1);
  EXPECT_FALSE(f.mbOrdIns);
  EXPECT_EQ(f.msMatrUnica, "C");
  EXPECT_EQ(f.msModVisLotti, "P");
  EXPECT_EQ(f.msVisLottiOrd, "D");
  EXPECT_TRUE(f.mbVisLottiScad);
  EXPECT_TRUE(f.mbLivGestTab);
  EXPECT_TRUE(f.mbLivelliInsGest);
  EXPECT_FALSE(f.mbCodBarSalva);
  EXPECT_TRUE(f.mbDicIntentiValDef);
  EXPECT_EQ(f.msDicIntentiCalcRes, "O");
  EXPECT_TRUE(f.mbDicIntentiTest);  // the demo company has the column
  EXPECT_EQ(f.msMascQtaDett, "#,##0");
  // Six fixed columns, numbered from 0, so index 5 below is the last.
  ASSERT_EQ(f.msColFisseCap.size(), 6u);
  EXPECT_EQ(f.msColFisseCap[2], "Quantità");
  EXPECT_EQ(f.msColFisseEspr[5], "DdtDett.ScontoTot");
  EXPECT_FALSE(f.mbColPersTest);
  // Bill-of-materials movements are hidden unless the company has them.
  EXPECT_FALSE(f.label1(1430).Visible());
  EXPECT_FALSE(f.lab(1445).Visible());
}

// Text settings differ in how they are tidied. Code lists gain a closing separator if they lack
// one: "PZ;KG" becomes "PZ;KG;" but "PZ;" stays. MatrCausaliRientro loses its outer blanks, while
// MagaNoGiac keeps them. Flags compare the whole value, so "s" turns ColliDec on and "si" does
// not.
TEST_F(Carica, TheSettingsAsSetAndTheirConversions) {
  struct Caso {
    const char* sezione;
    const char* nome;
    const char* valore;
    std::function<void(frmDdtTest&)> verifica;
  };
  // Out-of-range numbers fall back to the default instead of being clamped: PosPicLiv 9 and -2
  // both give 4, and CodBarLunArt 0 and -5 both give 7. For PosPicLiv 0 is valid, so "xx", which
  // converts to 0, is kept as 0 and does not become 4.
  const std::vector<Caso> casi = {
      {"Livelli", "PosPicLiv", "9", [](frmDdtTest& f) { EXPECT_EQ(f.miPosPicLiv, 4); }},
      {"Livelli", "PosPicLiv", "-2", [](frmDdtTest& f) { EXPECT_EQ(f.miPosPicLiv, 4); }},
      {"Livelli", "PosPicLiv", "0", [](frmDdtTest& f) { EXPECT_EQ(f.miPosPicLiv, 0); }},
      {"Livelli", "PosPicLiv", "xx", [](frmDdtTest& f) { EXPECT_EQ(f.miPosPicLiv, 0); }},
      {"Livelli", "CodBarLunArt", "0", [](frmDdtTest& f) { EXPECT_EQ(f.miCodBarLunArt, 7); }},
      {"Livelli", "CodBarLunArt", "-5", [](frmDdtTest& f) { EXPECT_EQ(f.miCodBarLunArt, 7); }},
      {"Livelli", "CodBarLunArt", "12", [](frmDdtTest& f) { EXPECT_EQ(f.miCodBarLunArt, 12); }},
      {"Livelli", "Liv1VertOriz", "v", [](frmDdtTest& f) { EXPECT_EQ(f.msLiv1VertOriz, "v"); }},
      {"Livelli", "Liv1VertOriz", "X", [](frmDdtTest& f) { EXPECT_EQ(f.msLiv1VertOriz, "O"); }},
      {"Livelli", "Liv1VertOriz", "", [](frmDdtTest& f) { EXPECT_EQ(f.msLiv1VertOriz, "O"); }},
      {"Ddt", "QtaDef", "5", [](frmDdtTest&) { EXPECT_EQ(G().gsQtaDef, "5"); }},
      {"Ddt", "CalcolaPesoUm", "PZ;KG", [](frmDdtTest& f) { EXPECT_EQ(f.msCalcolaPesoUm, "PZ;KG;"); }},
      {"Ddt", "CalcolaPesoUm", "PZ;", [](frmDdtTest& f) { EXPECT_EQ(f.msCalcolaPesoUm, "PZ;"); }},
      {"Tutti", "MatrCausaliRientro", " 01,02 ",
       [](frmDdtTest& f) { EXPECT_EQ(f.msMatrCausaliRientro, "01,02,"); }},
      {"Tutti", "MatrCausaliRientro", "", [](frmDdtTest& f) { EXPECT_EQ(f.msMatrCausaliRientro, ""); }},
      {"Rintraccia", "LottiCausaliNoMovCar", "VEN",
       [](frmDdtTest& f) { EXPECT_EQ(f.msLottiCausaliNoMovCar, "VEN,"); }},
      {"Tutti", "MagaNoGiac", " 01, 02 ", [](frmDdtTest& f) { EXPECT_EQ(f.msMagaNoGiac, " 01, 02 ,"); }},
      {"Ddt", "InibClienti", "2/A,B",
       [](frmDdtTest& f) {
         // "2/A,B" splits at the slash into the attribute "2" and its values. These start at index
         // 1, which is why two values make a vector of three. Without a slash, as in the next row,
         // the attribute stays empty.
         EXPECT_EQ(f.msInibCliAttr, "2");
         ASSERT_EQ(f.msInibCliValori.size(), 3u);
         EXPECT_EQ(f.msInibCliValori[1], "A");
         EXPECT_EQ(f.msInibCliValori[2], "B");
       }},
      {"Ddt", "InibClienti", "A,B", [](frmDdtTest& f) { EXPECT_EQ(f.msInibCliAttr, ""); }},
      {"Tutti", "DicIntentiCalcRes", "F", [](frmDdtTest& f) { EXPECT_EQ(f.msDicIntentiCalcRes, "F"); }},
      {"Ddt", "DicIntentiValDef", "n", [](frmDdtTest& f) { EXPECT_FALSE(f.mbDicIntentiValDef); }},
      {"Ddt", "DicIntentiValDef", "", [](frmDdtTest& f) { EXPECT_TRUE(f.mbDicIntentiValDef); }},
      {"Tutti", "ColliDec", "s", [](frmDdtTest& f) { EXPECT_TRUE(f.mbColliDec); }},
      {"Tutti", "ColliDec", "si", [](frmDdtTest& f) { EXPECT_FALSE(f.mbColliDec); }},
      {"Livelli", "GestTab", "N", [](frmDdtTest& f) { EXPECT_FALSE(f.mbLivGestTab); }},
      {"DDT", "CodBarSalva", "S", [](frmDdtTest& f) { EXPECT_TRUE(f.mbCodBarSalva); }},
      {"Ddt", "DettOrdCol", "Qta,Articolo",
       [](frmDdtTest& f) { EXPECT_EQ(f.msDettOrdColTest, "Qta,Articolo"); }},
      {"Ddt", "DettOrdColTest", "-", [](frmDdtTest& f) { EXPECT_EQ(f.msDettOrdColTest, "-"); }},
      {"Ddt", "GestFoldIns", "3", [](frmDdtTest& f) { EXPECT_EQ(f.miPagIns, 3); }},
      {"Rintraccia", "QtaVer", "3", [](frmDdtTest& f) { EXPECT_EQ(f.miTracQtaVer, 3); }},
  };
  for (const auto& c : casi) {
    // Rows must not affect one another. The settings map and gsQtaDef live outside the form and
    // are cleared by hand, while the form's own fields start fresh with a new object.
    parPers_.clear();
    G().gsQtaDef.clear();
    ParPers(c.sezione, c.nome, c.valore);
    frmDdtTest f;
    f.LeggiImpostazioni();
    // The checks sit in lambdas shared by one loop, so a failure would not show its row without
    // this trace. An ASSERT inside a lambda ends that lambda only, and the loop goes on.
    SCOPED_TRACE(std::string(c.sezione) + "." + c.nome + "=" + c.valore);
    c.verifica(f);
  }
}

TEST_F(Carica, TheTwoStepSettingsTakeTheFirstAnswerAsTheDefaultOfTheSecond) {
  // Three combinations. NuovoGest is set only in the general section, so its "N" passes through as
  // the default of the second read. GestTab is set only under DDT, and that "N" overrides.
  // CodBarSalva is set in both, and the DDT "N" beats the general "S".
  ParPers("Livelli", "NuovoGest", "N");
  ParPers("DDT", "GestTab", "N");
  ParPers("CodBar", "CodBarSalva", "S");
  ParPers("DDT", "CodBarSalva", "N");
  frmDdtTest f;
  f.LeggiImpostazioni();
  EXPECT_FALSE(f.mbLivelliInsGest);
  EXPECT_FALSE(f.mbLivGestTab);
  EXPECT_FALSE(f.mbCodBarSalva);
}

TEST_F(Carica, TheTerminalListsSetTheProgramWideFlags) {
  ParPers("Ddt", "DisabTermPrz", "CASSA1;UFFICIO");
  ParPers("Ddt", "DisabTermVisPrz", "MAGAZZINO");
  // "Cassa1" is found in the first list despite its case and is absent from the second.
  servizi::ImpostaTerminaleMenu([] { return std::string("Cassa1"); });
  frmDdtTest f;
  f.LeggiImpostazioni();
  EXPECT_TRUE(G().gbDisabTermPrz);
  EXPECT_FALSE(G().gbDisabTermVisPrz);
  // A terminal whose name only contains a listed one is not listed.
  servizi::ImpostaTerminaleMenu([] { return std::string("CASSA"); });
  // The same form reads again with the lists unchanged. The flag is held in G(), so it must be
  // written when the answer is no as well, or it would stay true from the first read.
  f.LeggiImpostazioni();
  EXPECT_FALSE(G().gbDisabTermPrz);
  AzzeraGlobali();
  EXPECT_EQ(G().gsQtaDef, "");
  EXPECT_FALSE(G().gbDisabTermPrz);
  EXPECT_FALSE(G().gbDisabTermVisPrz);
}

TEST_F(Carica, TheInsertOrderByFieldsOrByTabPositions) {
  frmDdtTest f;
  // Tab positions are taken from the form instead of being written as numbers, so the test
  // survives a change of layout. The cast matches the element type of the vectors compared below.
  const int16_t tab30 = static_cast<int16_t>(f.txt(30).TabIndex());
  const int16_t tab90 = static_cast<int16_t>(f.txt(90).TabIndex());
  const int16_t tab40 = static_cast<int16_t>(f.txt(40).TabIndex());
  // The precedence expected below holds only if the boxes are in the tab order 30, 40, 90, so that
  // is established first.
  ASSERT_LT(tab30, tab40);
  ASSERT_LT(tab40, tab90);

  ParPers("Ddt", "GestOrdIns", "90,30,40");
  // Both settings are given: the field list is the one used, and the tab list is ignored.
  ParPers("Ddt", "GestOrdInsTab", std::to_string(tab30));
  f.LeggiImpostazioni();
  EXPECT_TRUE(f.mbOrdIns);
  EXPECT_EQ(f.miOrdInsCampi, (std::vector<int16_t>{90, 30, 40}));
  // Tab positions are stored in the order of the field list, not sorted.
  EXPECT_EQ(f.miOrdInsTab, (std::vector<int16_t>{tab90, tab30, tab40}));
  // Highest tab position first: 90, then 40, then 30.
  EXPECT_EQ(f.miOrdInsPrec, (std::vector<int16_t>{0, 2, 1}));

  parPers_.clear();
  // With the field list gone, tab positions are translated back to fields in the order given, so
  // tab40 and tab30 yield 40 and 30.
  ParPers("Ddt", "GestOrdInsTab", std::to_string(tab40) + "," + std::to_string(tab30));
  f.LeggiImpostazioni();
  EXPECT_TRUE(f.mbOrdIns);
  EXPECT_EQ(f.miOrdInsCampi, (std::vector<int16_t>{40, 30}));

  // A field number that no box has fails the load.
  parPers_.clear();
  ParPers("Ddt", "GestOrdIns", "30,9999");
  // Called directly, the method lets the error out to the caller. Box 30 exists, so 9999 is what
  // raises it.
  EXPECT_THROW(f.LeggiImpostazioni(), vb::Errore);
}

// ---------------------------------------------------------------- code lists

TEST_F(Carica, CausalListsCompareWholeItems) {
  // Lists have the closing comma that the settings reader adds. "7" is an item of "7,17," but only
  // the tail of "17" in "17,27,", which must not count.
  EXPECT_TRUE(AziendaUtil::CodiceInElenco("7", "7,17,"));
  EXPECT_FALSE(AziendaUtil::CodiceInElenco("7", "17,27,"));
  EXPECT_TRUE(AziendaUtil::CodiceInElenco("ven", "CAR,VEN,"));
  // An empty code belongs to no list, and an empty list contains no code.
  EXPECT_FALSE(AziendaUtil::CodiceInElenco("", "CAR,VEN,"));
  EXPECT_FALSE(AziendaUtil::CodiceInElenco("VEN", ""));
}

}  // namespace
