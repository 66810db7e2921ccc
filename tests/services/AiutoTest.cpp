// The look-up windows of the coded fields: which keys open them, the
// columns from the personal settings, the account class, article pictures.
#include <gtest/gtest.h>

#include "common/AziendaUtil.h"
#include "common/Globali.h"
#include "platform/linguaggio/Errore.h"
#include "services/DittaAiuti.h"

using namespace AziendaUtil;

namespace {

// What a look-up is opened with besides its kind and key, by name.
struct OpzApri {
  aiuti::ChiaveAgg agg = {};
  std::string colonne = "";
  int16_t* scelto = nullptr;
};

// Fixture for the look-up tests. Apri runs every look-up against the same text box and label,
// index 10, so a test presets or checks Txt(10) around the call.
class Aiuto : public prova::DittaAiuti {
 protected:
  vb::Variant Apri(const std::string& tipo, int16_t tasto, const OpzApri& o = {}) {
    const auto& [agg, colonne, scelto] = o;
    // A fresh zero for each call, handed to ApriAiuto as piScelto. It reaches the test only if the
    // test gave a pointer, so a value left by an earlier look-up cannot leak in.
    int16_t s = 0;
    vb::Variant r = ApriAiuto({.psTipo = tipo, .pgCodice = Txt(10), .pgDescr = &Lab(10), .piTasto = tasto,
                               .pvParAgg = agg, .piScelto = s, .psColonneAgg = colonne});
    if (scelto) *scelto = s;
    return r;
  }
};

// A form that hides itself while a look-up is open.
class FormNoHelp : public ui::Form {
 public:
  FormNoHelp() : ui::Form("frmDDTDett") {}
  int16_t oiNoHelp = 1;
  // The field is reached by its name through the ui::Form interface, since code outside this test
  // cannot know the type. Other names must go on to the base class, or the form's ordinary
  // properties would stop answering.
  vb::Variant LeggiPerNome(const std::string& nome) override {
    if (nome == "oiNoHelp") return oiNoHelp;
    return ui::Form::LeggiPerNome(nome);
  }
  void ScriviPerNome(const std::string& nome, const vb::Variant& v) override {
    if (nome == "oiNoHelp") oiNoHelp = v.ToInt();
    else ui::Form::ScriviPerNome(nome, v);
  }
};

}  // namespace

TEST(CalcTipoContoTest, TheAccountClassFromStatedClassTypedTextAndKey) {
  struct Caso {
    const char* s;
    const char* t;
    int16_t k;
    const char* x;
  };
  // Each row holds the stated class, the typed text, the key and the expected class. A stated "3"
  // wins whatever is typed. With "-2" the key and text matter: 113 gives "2", 114 with "c123"
  // gives "3" from the letter, and 114 with bare digits gives "0". With no class, "f45" gives "2"
  // on 115 but stays empty on 113.
  const Caso casi[] = {
      {"3", "qualsiasi", 115, "3"}, {"3", "c1", 113, "3"}, {"0", "c1", 114, "0"},   {"-2", "x", 113, "2"},
      {"-4", "x", 113, "0"},        {"-2", "c123", 114, "3"}, {"-2", "123", 114, "0"}, {"", "f45", 115, "2"},
      {"", "f45", 113, ""},         {"c", "45", 114, "3"},   {"c3", "g45", 114, "3"},  {"x", "c45", 113, "0"},
      {"xc", "45", 114, "3"},       {"-1", "G9", 116, "1"},  {"", "45", 114, "0"},
  };
  for (const auto& c : casi) {
    EXPECT_EQ(CalcTipoConto(c.s, c.t, c.k).ToString(), c.x) << "\"" << c.s << "\" \"" << c.t << "\" " << c.k;
  }
  // The table compares everything as text, which would hide the type, so this checks that a class
  // taken from a negative value comes back as a number.
  EXPECT_TRUE(CalcTipoConto("-2", "", 113).IsNumber());
}

TEST_F(Aiuto, OnlyTheFunctionKeysAndNegativeKeysOpenTheWindow) {
  const int modali = backend_.ModaliMostrate();
  // 112 and 124 sit just outside the two ends of the accepted range, 113 to 123. An unopened
  // look-up returns Empty, not 0.
  for (int16_t k : {112, 124, 0, 13}) {
    EXPECT_TRUE(Apri("Iva", k).IsEmpty()) << k;
  }
  EXPECT_EQ(backend_.ModaliMostrate(), modali);
  for (int16_t k : {-1, -5, 113, 123}) {
    // The window's answer has to be set before Apri, because the look-up is modal and Apri returns
    // only once it is closed.
    Finestra(Esc);
    EXPECT_EQ(Apri("Iva", k).ToInt(), 0) << k;
  }
  // One window for each of the four keys. The count is compared with the one taken at the start,
  // so windows shown earlier do not matter.
  EXPECT_EQ(backend_.ModaliMostrate(), modali + 4);
  int16_t scelto = 0;
  Finestra(Invio);
  Apri("Iva", 113, {.scelto = &scelto});
  EXPECT_EQ(scelto, -1);
  EXPECT_EQ(Txt(10).Text(), "10");
}

TEST_F(Aiuto, ColumnsComeFromThePersonalSettingsAfterTheCallersOwn) {
  // With "No" after the first comma the setting adds nothing, and the request carries the caller's
  // column alone.
  ParPers("Help", "IvaCampi", ",No,Descrizione");
  Finestra(Esc);
  Apri("Iva", 113, {.colonne = "Aliquota"});
  EXPECT_EQ(lib_->UltimaRichiesta().colonne, "Aliquota");
  ParPers("Help", "IvaCampi", ",DescrizioneBreve");
  Finestra([](aiuti::FinestraAiuto& w) {
    EXPECT_EQ(w.NumColonne(), 4);
    EXPECT_EQ(w.TitoloColonna(2), "Aliquota");
    EXPECT_EQ(w.TitoloColonna(3), "DescrizioneBreve");
    Esc(w);
  });
  Apri("Iva", 113, {.colonne = "Aliquota"});
  EXPECT_EQ(lib_->UltimaRichiesta().colonne, "Aliquota,DescrizioneBreve");

  // Accounts: the class's own list, else the general one.
  ParPers("Help", "ContoCampi", ",Localita");
  Finestra(Esc);
  Apri("Conto", 113, {.agg = aiuti::ChiaveAgg("3")});
  // The caller gave no columns here, so the setting is passed on with its leading comma.
  EXPECT_EQ(lib_->UltimaRichiesta().colonne, ",Localita");
  ParPers("Help", "ContoCampi3", ",Email");
  Finestra(Esc);
  Apri("Conto", 113, {.agg = aiuti::ChiaveAgg("3")});
  EXPECT_EQ(lib_->UltimaRichiesta().colonne, ",Email");
  // Class "0" is no class.
  Finestra(Esc);
  Apri("Conto", 113, {.agg = aiuti::ChiaveAgg("0")});
  EXPECT_EQ(lib_->UltimaRichiesta().colonne, ",Localita");
}

TEST_F(Aiuto, AccountLookUpsHandOnTheSearchSettingsAndPassThrough) {
  ParPers("Tutti", "CFHelpRic11", "S");
  ParPers("Tutti", "CFHelpRic12", "N");
  ParPers("Help", "SQLPassConto", "s");
  // Keeps the starting colour in colore as well, to prove below that the look-up puts it back
  // after lending the field the focus colour.
  const long colore = lib_->Parametri().olColBackOk = 0x123456;
  G().glColBackGotFocus = 0xABCDEF;
  Finestra([&](aiuti::FinestraAiuto& w) {
    // While the window is open, the accepted field gets the focus colour.
    EXPECT_EQ(lib_->Parametri().olColBackOk, 0xABCDEF);
    Invio(w);
  });
  Txt(10).SetText("c04");  // the class letter in front of the code
  int16_t scelto = 0;
  Apri("Conto", 113, {.agg = aiuti::ChiaveAgg("-3"), .scelto = &scelto});
  EXPECT_EQ(scelto, -1);
  // The accepted code replaces all of the typed "c04", class letter included.
  EXPECT_EQ(Txt(10).Text(), "04-01-0012");
  EXPECT_EQ(Txt(10).BackColor(), 0xABCDEF);
  EXPECT_EQ(lib_->Parametri().olColBackOk, colore);
  EXPECT_EQ(lib_->Parametri().ovLeggiPar("CFHelpRic11").ToString(), "S");
  EXPECT_EQ(lib_->Parametri().ovLeggiPar("CFHelpRic12").ToString(), "N");
  EXPECT_TRUE(lib_->Risultato().ogComlin.ovLeggiPar("ForzaPassThrough").ToBool());
  // The setting is still "s", yet a look-up of another kind must not inherit the flag left by the
  // account one.
  Finestra(Esc);
  Apri("Iva", 113);
  EXPECT_FALSE(lib_->Risultato().ogComlin.ovLeggiPar("ForzaPassThrough").ToBool());
}

TEST_F(Aiuto, ASettingTheMenuCannotGiveLeavesTheOthersInPlace) {
  ParPers("Help", "ContoCampi3", ",Email");
  ParPers("Tutti", "CFHelpRic12", "N");
  auto leggi = G().gfLeggiParPers;
  int letture = 0;
  int errore = vb::ErrTipoNonCorrisp;
  // Stands in for the menu's reader, counting the questions and failing on one name only. It
  // captures errore by reference, so changing that variable later changes the failure. It also
  // refers to locals of this test, so the saved reader must be put back before the test ends.
  G().gfLeggiParPers = [&](const std::string& sezione, const std::string& nome, const vb::Variant& d) {
    ++letture;
    if (nome == "CFHelpRic11") vb::Solleva(errore, "lettura non riuscita");
    return leggi(sezione, nome, d);
  };
  Finestra(Esc);
  Apri("Conto", 113, {.agg = aiuti::ChiaveAgg("3")});
  EXPECT_EQ(lib_->UltimaRichiesta().colonne, ",Email");
  EXPECT_EQ(lib_->Parametri().ovLeggiPar("CFHelpRic12").ToString(), "N");
  // A menu that does not answer (5) is not asked again in the same look-up:
  // each question would wait out the channel's limit.
  errore = 5;
  letture = 0;
  // The look-up above left "N" here. Emptying it shows whether the next one writes the setting
  // again.
  lib_->Parametri().ovLeggiPar("CFHelpRic12", "");
  Finestra(Esc);
  Apri("Conto", 113, {.agg = aiuti::ChiaveAgg("3")});
  // The single question is the one for CFHelpRic11, which fails with 5. The columns and
  // CFHelpRic12 are then not asked for, so both stay empty.
  EXPECT_EQ(letture, 1);
  EXPECT_EQ(lib_->UltimaRichiesta().colonne, "");
  EXPECT_EQ(lib_->Parametri().ovLeggiPar("CFHelpRic12").ToString(), "");
  // The next look-up asks again.
  errore = vb::ErrTipoNonCorrisp;
  Finestra(Esc);
  Apri("Conto", 113, {.agg = aiuti::ChiaveAgg("3")});
  EXPECT_EQ(lib_->UltimaRichiesta().colonne, ",Email");
  G().gfLeggiParPers = leggi;
}

TEST_F(Aiuto, ArticlePicturesFolderAndRoom) {
  dir_.Scrivi("velnor.ini", "[Base]\r\nDirImgArt=Img\r\nDriveDB=D:\\Dati\r\n");
  G().gsFileIni = dir_.Percorso("velnor.ini");
  ParPers("Articoli", "Immagini", "S");
  ParPers("Articoli", "ImgDove", "A");
  // More than half of the 7200 screen height set below, so the limit applies: 7200 / 2 = 3600.
  ParPers("Articoli", "ImgSpazio", "9000");
  ui::Screen().Height = 7200;
  Finestra([&](aiuti::FinestraAiuto& w) {
    EXPECT_TRUE(w.C("imgArticolo").Visible());
    EXPECT_EQ(lib_->LeggiParam("DoveMostraImg").ToString(), "A");
    EXPECT_TRUE(lib_->Risultato().ovLeggiPar("MostraImg").ToBool());
    EXPECT_EQ(w.C("imgArticolo").Picture(), G().gsDirImgArt + "\\viti.jpg");
    Esc(w);
  });
  Txt(10).SetText("VITE");
  Apri("Articolo", 113);
  // The screen object is shared, so the height of 7200 must not stay behind for other tests.
  ui::Screen().Height = 9000;
  // A relative folder hangs from the database's drive.
  EXPECT_NE(G().gsDirImgArt, "Img");
  EXPECT_EQ(G().gsDirImgArt.rfind("D:", 0), 0u) << G().gsDirImgArt;
  EXPECT_NE(G().gsDirImgArt.find("Img"), std::string::npos);
  // Half the screen's height at most: 3600 on top.
  EXPECT_EQ(G().glImgSpazio, 3600);
  EXPECT_EQ(lib_->Risultato().ogComlin.ovLeggiPar("MargSopra").ToLong(), 3600);
  // After the look-up the pictures are off again; other kinds never show them.
  EXPECT_FALSE(lib_->Risultato().ovLeggiPar("MostraImg").ToBool());
  Finestra([](aiuti::FinestraAiuto& w) {
    EXPECT_FALSE(w.C("imgArticolo").Visible());
    Esc(w);
  });
  Apri("Iva", 113);
  EXPECT_EQ(lib_->Risultato().ogComlin.ovLeggiPar("MargSopra").ToLong(), 0);
}

TEST_F(Aiuto, AbsolutePictureFoldersStayAsTheyAre) {
  // Two forms of absolute path, one with a drive letter and one with a network share. Neither may
  // get the D: of DriveDB in front.
  for (const char* cartella : {"C:\\Img", "\\\\server\\img"}) {
    G().gsImmaginiArt.clear();
    // The folder is given under DirImmagini here, where the test above uses DirImgArt; both end up
    // in gsDirImgArt.
    dir_.Scrivi("velnor.ini", std::string("[Base]\r\nDirImmagini=") + cartella + "\r\nDriveDB=D:\\Dati\r\n");
    G().gsFileIni = dir_.Percorso("velnor.ini");
    ParPers("Articoli", "Immagini", "S");
    Finestra(Esc);
    Apri("Articolo", 113);
    EXPECT_EQ(G().gsDirImgArt, cartella);
  }
}

TEST_F(Aiuto, FormsThatAskToBeHiddenGoWhileTheLookUpIsOpen) {
  FormNoHelp righe;
  righe.Show();
  FormNoHelp altra;
  // With 0 the form does not ask to be hidden, so it serves as the control that must stay visible.
  altra.oiNoHelp = 0;
  altra.Show();
  Finestra([&](aiuti::FinestraAiuto& w) {
    EXPECT_FALSE(righe.Visible());
    // The look-up changes the value from 1 to 2 while it keeps the form hidden, writing it through
    // ScriviPerNome.
    EXPECT_EQ(righe.oiNoHelp, 2);
    EXPECT_TRUE(altra.Visible());
    Esc(w);
  });
  Apri("Iva", 113);
  // Both forms are locals and have been shown, so they are unloaded before they go out of scope.
  righe.Unload();
  altra.Unload();
}
