// Company, program and personal settings as the menu server gives them.
#include "startup/Banco.h"

#include "common/ParametriMenu.h"
#include "platform/menu/ContestoProgramma.h"

using prova::Banco;

namespace {

// Checks how settings held by the menu server become the program's globals. Values set in
// altriParametri_ and altroIni_ before Avvia() are read during the start; later changes go through
// Personale() or a rewritten ditta.ini and take effect once LeggiParamDitta() or PrepParamDdt() is
// run again. The remaining tests cover the search key toggle, direct parameter reads and the check
// of a terminal against two lists.
class Impostazioni : public Banco {
 protected:
  // Composes the server's key for a personal value: section "Ddt" and name "DaOrdi" give
  // "Personal.Ddt.§DaOrdi".
  void Personale(const std::string& sezione, const std::string& nome, const std::string& valore) {
    ComLock::ScriviParMenu("Personal." + sezione + ".§" + nome, vb::Variant(valore));
  }
  // Stores the list, reads the settings again and returns the resulting window state: "2" when
  // this terminal, CASSA1, is covered, empty when it is not. Since an unmatched list gives an
  // empty state, a "2" from an earlier call does not linger.
  std::string Massimizzato(const std::string& elenco) {
    Personale("Tutti", "Massimizzato", elenco);
    AziendaUtil::LeggiParamDitta();
    return G().gsStatoFinestra;
  }
};

}  // namespace

TEST_F(Impostazioni, MaximisedTerminalsAreComparedItemByItem) {
  altroIni_ = "[Personali]\nTutti.Massimizzato=CASSA1,\n";
  Avvia();
  EXPECT_EQ(G().gsStatoFinestra, "2");  // the seed of the menu's ini
  EXPECT_EQ(Massimizzato("CASSA2,CASSA1,"), "2");
  EXPECT_EQ(Massimizzato("CASSA2,cassa1"), "2");
  EXPECT_EQ(Massimizzato("tutti"), "2");
  EXPECT_EQ(Massimizzato("TUTTI,"), "2");
  // A name that merely ends with this terminal's is another terminal.
  EXPECT_EQ(Massimizzato("XCASSA1,"), "");
  // The comparison is on whole items: CASSA1 is the beginning of CASSA10 but not equal to it. The
  // lone comma below yields empty items, which match no terminal.
  EXPECT_EQ(Massimizzato("CASSA10,"), "");
  EXPECT_EQ(Massimizzato(""), "");
  EXPECT_EQ(Massimizzato(","), "");
}

TEST_F(Impostazioni, CurrenciesFallBackToTheirDefaultsAndTheLiraIsFoundInAnyCase) {
  // The currency is the lira in lower case and the exchange rate is present but empty, so an empty
  // value must fall back to the default just as a missing one would.
  altriParametri_ = "Ditta.Moneta=l.\nDitta.CambioLiraEuro=\n";
  Avvia();
  const Globali& g = G();
  EXPECT_EQ(g.gsMonetaDitta, "l.");
  EXPECT_EQ(g.gsCodLira, "L.");
  EXPECT_EQ(g.gsCodEuro, "Euro");
  EXPECT_EQ(g.gsOperCambio, "/");
  EXPECT_EQ(g.gsCambioLiraEuro, "1936,27");
  EXPECT_EQ(g.giNumDecMoneta, g.giNumDecLire);
  EXPECT_EQ(g.gsMascMoneta, g.gsMascLire);
  EXPECT_EQ(g.gsMascMonetaGestZero, g.gsMascLireGestZero);
  // Without this difference the equalities above would not prove that the lira's mask was chosen
  // over the euro's.
  EXPECT_NE(g.gsMascEuro, g.gsMascLire);
}

TEST_F(Impostazioni, ColoursAndPersonalOptions) {
  altriParametri_ = "ColBacklostFocus=&HFF00\n";
  altroIni_ = "[Personali]\nTutti.DecodHelpPersKey=s\nTutti.ColBackForm=12632256,4\n";
  Avvia();
  const Globali& g = G();
  EXPECT_EQ(g.glColBackGotFocus, 0xFFFF80L);
  // "&HFF00" must come out as 65280; read as a 16-bit number it would be -256.
  EXPECT_EQ(g.glColBacklostFocus, 0xFF00L);
  // The setting is "12632256,4": the colour is the part before the comma.
  EXPECT_EQ(g.glColBackForm, 12632256L);
  EXPECT_EQ(g.glColoreErrore, 255);
  EXPECT_TRUE(g.gbDecodHelpPersKey);
  EXPECT_EQ(g.gsDecodHelpAbil, "N");
  EXPECT_EQ(g.gsArrotIvaEuro, "A");
  ASSERT_TRUE(g.goContesto);
  EXPECT_TRUE(g.goContesto->Attivo());
  EXPECT_EQ(g.goContesto->Client(), g.goMenuClient);
  EXPECT_EQ(g.gsVetCodIniLiv[1], Globali::kCodIniLivNonLetto);
}

TEST_F(Impostazioni, ReorderFilesNeedAFolder) {
  altroIni_ = "[Personali]\nDdt.DaOrdi=S\n";
  AvviaServer();
  dir_.Scrivi("ditta.ini", "[Base]\nDriveDB=/srv/velnor\nDirCarica=/carico\n");
  Avvia();
  EXPECT_EQ(G().gsDaOrdi, "S");
  // With DirCarica given, the folder is DriveDB and DirCarica joined: "/srv/velnor" and "/carico".
  EXPECT_EQ(G().gsDirDaOrdi, "/srv/velnor/carico");
  dir_.Scrivi("ditta.ini", "[Base]\nDriveDB=/srv/velnor\nDirDaOrdi=D:\\Ordini\n");
  // The ini changed after the start, so the parameters must be prepared again. DirDaOrdi is then
  // taken as written, without DriveDB in front.
  mainDdt::PrepParamDdt();
  EXPECT_EQ(G().gsDirDaOrdi, "D:\\Ordini");
  dir_.Scrivi("ditta.ini", "[Base]\nDriveDB=/srv/velnor\n");
  mainDdt::PrepParamDdt();
  // The personal setting still says "S", but with neither folder key in the ini the option is
  // switched off.
  EXPECT_EQ(G().gsDaOrdi, "n");
  EXPECT_EQ(G().gsDirDaOrdi, "");
}

TEST_F(Impostazioni, TheSearchKeyToggles) {
  Avvia();
  EXPECT_EQ(G().giKeyRicDdt, 1);
  EXPECT_EQ(mainDdt::DescrRicCodice().ToString(), "Ricerca per Codice a Barre (F9)");
  EXPECT_EQ(mainDdt::CambiaRicCodice().ToString(), "Ricerca per Codice (F9)");
  EXPECT_EQ(mainDdt::CambiaRicCodice().ToString(), "Ricerca per Codice a Barre (F9)");
  // Starting from -1 the toggle must land on 0, as it does from 1; computing 1 minus the value
  // would give 2.
  G().giKeyRicDdt = -1;
  EXPECT_EQ(mainDdt::CambiaRicCodice().ToString(), "Ricerca per Codice (F9)");
  EXPECT_EQ(G().giKeyRicDdt, 0);
}

TEST_F(Impostazioni, PersonalParametersAndNamedValues) {
  Avvia();
  EXPECT_EQ(AziendaUtil::LeggiParPers("Ddt", "Assente", vb::Variant("N")).ToString(), "N");
  // With no default passed, an absent parameter returns this marker rather than an empty text, so
  // a caller can tell it from one stored empty.
  EXPECT_EQ(AziendaUtil::LeggiParPers("Ddt", "Assente").ToString(), "§ç~$!^");
  Personale("Ddt", "Vuoto", "");
  // A stored empty value counts as present and wins over the default "N".
  EXPECT_EQ(AziendaUtil::LeggiParPers("Ddt", "Vuoto", vb::Variant("N")).ToString(), "");
  Personale("Ddt", "DaOrdi", "S");
  EXPECT_EQ(AziendaUtil::LeggiParPers("Ddt", "DaOrdi", vb::Variant("N")).ToString(), "S");
  EXPECT_EQ(server_->ParPers("Personal.Ddt.§DaOrdi"), "S");
  ComLock::ScriviParMenu("PdfOpzioni", vb::Variant("A4;2"));
  EXPECT_EQ(ComLock::LeggiParMenu("PdfOpzioni").ToString(), "A4;2");
  EXPECT_EQ(server_->ValoreNominato("PdfOpzioni"), "A4;2");
  // Company parameters by dotted name; one that nobody set reads empty.
  EXPECT_EQ(G().goMenuClient->LeggiParam("Mag.NumDecQta").ToString(), "3");
  EXPECT_EQ(G().goMenuClient->LeggiParam("Fat.NonCe").ToString(), "");
  EXPECT_EQ(G().goMenuClient->Utente(), "mario");
  EXPECT_EQ(G().goMenuClient->Terminale(), "CASSA1");
  EXPECT_EQ(AziendaUtil::LeggiOSPlatform().ToString(), "Linux");
}

TEST_F(Impostazioni, TerminalLists) {
  // The two flags are outputs telling in which list the terminal was found. They are reset before
  // each call so that no result carries over.
  bool abil = false, disab = false;
  EXPECT_TRUE(LoginTerminali::VerifTerminale("CASSA1", "", "", abil, disab).ToBool());
  EXPECT_FALSE(abil);
  EXPECT_FALSE(disab);
  abil = disab = false;
  // Found in both lists, the terminal is refused: the second list prevails.
  EXPECT_FALSE(LoginTerminali::VerifTerminale("CASSA1", "CASSA1;CASSA2", "CASSA1", abil, disab).ToBool());
  EXPECT_TRUE(abil);
  EXPECT_TRUE(disab);
  abil = disab = false;
  // A non-empty first list shuts out terminals it does not name, whereas two empty lists, as in
  // the first case, admit the terminal.
  EXPECT_FALSE(LoginTerminali::VerifTerminale("CASSA1", "CASSA2", "", abil, disab).ToBool());
  EXPECT_FALSE(abil);
  abil = disab = false;
  // Items are separated by semicolons and matched regardless of case and of the space before
  // "cassa1".
  EXPECT_TRUE(LoginTerminali::VerifTerminale("CASSA1", "cassa2; cassa1", "CASSA3", abil, disab).ToBool());
  EXPECT_TRUE(abil);
  EXPECT_FALSE(disab);
}
