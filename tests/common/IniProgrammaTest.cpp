/*
 * Drives the functions that write and read the program's settings against two ini files in a
 * temporary folder, whose paths are kept in the global state. The fixture resets that state,
 * points it at the two files and swaps the message box handler for one that records the text and
 * answers OK, so no case waits for a user. A case seeds the files it needs, makes the call and
 * compares the whole text of a file, which also pins the order of its lines. The last test does
 * without the fixture and checks a comparison of rounded values.
 */
#include <gtest/gtest.h>

#include "common/FunVarie.h"
#include "common/Globali.h"
#include "common/mainDdt.h"
#include "platform/linguaggio/MsgBox.h"
#include "support/CartellaTemp.h"

using vb::Variant;

namespace {

class IniProgramma : public ::testing::Test {
 protected:
  // The paths are set after the reset, so that they stand whatever it clears.
  void SetUp() override {
    AzzeraGlobali();
    G().gsFileIni = dir_.Percorso("velnor.ini");
    G().gsFileIniDb = dir_.Percorso("ditta1.ini");
    precedente_ = vb::ImpostaGestoreMsgBox([this](const std::string& t, int, const std::string&) {
      messaggi_.push_back(t);
      return vb::vbOK;
    });
  }
  void TearDown() override {
    // The recording handler holds a pointer to this fixture, so the earlier one goes back before
    // the fixture is destroyed.
    vb::ImpostaGestoreMsgBox(precedente_);
    AzzeraGlobali();
  }

  std::string Suite() const { return dir_.Leggi("velnor.ini"); }
  std::string DiDitta() const { return dir_.Leggi("ditta1.ini"); }

  // Starts without either ini file: a case that writes none of them checks creation from nothing.
  prova::CartellaTemp dir_{"ini"};
  std::vector<std::string> messaggi_;
  vb::GestoreMsgBox precedente_;
};

}  // namespace

TEST_F(IniProgramma, EmptyValueInSuiteCountsAsAbsent) {
  dir_.Scrivi("velnor.ini", "[Base]\nChiave=\n");
  EXPECT_TRUE(mainDdt::ScriviIni({.psSezione = "Base", .psChiave = "Chiave", .psValore = "7"}).ToBool());
  // The value goes into the line already there; a second Chiave line would fail the comparison.
  EXPECT_EQ(Suite(), "[Base]\nChiave=7\n");
  EXPECT_FALSE(dir_.Esiste("ditta1.ini"));
}

TEST_F(IniProgramma, KeyOnlyInSecondIniIsUpdatedThere) {
  dir_.Scrivi("velnor.ini", "[Base]\nAltro=1\n");
  dir_.Scrivi("ditta1.ini", "[Base]\nChiave=vecchio\n");
  // Creation is allowed here, so a search that stopped at the first file would add the key there.
  // The check on velnor.ini rules that out.
  EXPECT_TRUE(mainDdt::ScriviIni({.psSezione = "Base", .psChiave = "Chiave", .psValore = "nuovo", .pvMsg = false,
                                  .pvCreaSeManca = true}).ToBool());
  EXPECT_EQ(DiDitta(), "[Base]\nChiave=nuovo\n");
  EXPECT_EQ(Suite(), "[Base]\nAltro=1\n");
}

TEST_F(IniProgramma, SecondIniSameAsSuiteIsNotSearched) {
  // Differs from the first path only in case and must count as the same file: piQualeIni asks for
  // 2, yet the key lands in velnor.ini.
  G().gsFileIniDb = dir_.Percorso("VELNOR.INI");
  dir_.Scrivi("velnor.ini", "[Base]\n");
  EXPECT_TRUE(mainDdt::ScriviIni({.psSezione = "Base", .psChiave = "K", .psValore = "v", .pvMsg = false,
                                  .pvCreaSeManca = true, .piQualeIni = 2}).ToBool());
  EXPECT_EQ(Suite(), "[Base]\nK=v\n");
}

TEST_F(IniProgramma, NothingWrittenWhenCreationRefused) {
  dir_.Scrivi("velnor.ini", "[Base]\n");
  EXPECT_FALSE(mainDdt::ScriviIni({.psSezione = "Base", .psChiave = "K", .psValore = "v", .pvMsg = false,
                                   .pvCreaSeManca = false}).ToBool());
  // Checked before the second call, so the one message counted below can only come from pvMsg =
  // true.
  EXPECT_TRUE(messaggi_.empty());
  EXPECT_FALSE(mainDdt::ScriviIni({.psSezione = "Base", .psChiave = "K", .psValore = "v", .pvMsg = true,
                                   .pvCreaSeManca = false}).ToBool());
  ASSERT_EQ(messaggi_.size(), 1u);
  EXPECT_EQ(messaggi_[0],
            "Aggiornamento del valore : v\r\nnella sezione : Base\r\nparametro : K\r\n"
            "NON RIUSCITO.\r\ndurante la ricerca");
  EXPECT_EQ(Suite(), "[Base]\n");
}

TEST_F(IniProgramma, WhichFileReceivesANewKey) {
  EXPECT_TRUE(mainDdt::ScriviIni({.psSezione = "S", .psChiave = "K", .psValore = "db", .pvMsg = false,
                                  .pvCreaSeManca = true, .piQualeIni = 2}).ToBool());
  EXPECT_EQ(DiDitta(), "[S]\nK=db\n");
  // With no second path the same request for file 2 falls back to the first.
  G().gsFileIniDb.clear();
  EXPECT_TRUE(mainDdt::ScriviIni({.psSezione = "S", .psChiave = "K2", .psValore = "suite", .pvMsg = false,
                                  .pvCreaSeManca = true, .piQualeIni = 2}).ToBool());
  EXPECT_EQ(Suite(), "[S]\nK2=suite\n");
}

TEST_F(IniProgramma, ExplicitFileIsWrittenWithoutSearching) {
  dir_.Scrivi("velnor.ini", "[S]\nK=suite\n");
  const std::string altro = dir_.Percorso("opzioni.ini");
  // With pvFile given, neither the missing file nor pvCreaSeManca = false stops the write, and the
  // K in velnor.ini keeps its value.
  EXPECT_TRUE(mainDdt::ScriviIni({.psSezione = "S", .psChiave = "K", .psValore = "x", .pvMsg = false,
                                  .pvCreaSeManca = false, .pvFile = altro}).ToBool());
  EXPECT_EQ(dir_.Leggi("opzioni.ini"), "[S]\nK=x\n");
  EXPECT_EQ(Suite(), "[S]\nK=suite\n");
}

TEST_F(IniProgramma, SectionDeletionWinsOverKeyDeletion) {
  dir_.Scrivi("velnor.ini", "[A]\nK=1\nJ=2\n[B]\nK=3\n");
  // With both flags set J goes too, so the whole section was removed and not K alone.
  EXPECT_TRUE(mainDdt::ScriviIni({.psSezione = "A", .psChiave = "K", .psValore = "", .pvMsg = false,
                                  .pvCreaSeManca = true, .pbCancSez = true, .pbCancChiave = true}).ToBool());
  EXPECT_EQ(Suite(), "[B]\nK=3\n");
  EXPECT_TRUE(mainDdt::ScriviIni({.psSezione = "B", .psChiave = "K", .psValore = "", .pvMsg = false,
                                  .pvCreaSeManca = true, .pbCancChiave = true}).ToBool());
  // Deleting the last key leaves the section's header in place.
  EXPECT_EQ(Suite(), "[B]\n");
}

TEST_F(IniProgramma, FailedWriteIsReportedNotHidden) {
  G().gsFileIni = dir_.Percorso("cartella");  // a folder: cannot be written as a file
  std::filesystem::create_directories(G().gsFileIni);
  EXPECT_FALSE(mainDdt::ScriviIni({.psSezione = "S", .psChiave = "K", .psValore = "v", .pvMsg = true}).ToBool());
  // Stops the test when no message came, since messaggi_[0] would then be out of range.
  ASSERT_EQ(messaggi_.size(), 1u);
  EXPECT_NE(messaggi_[0].find("durante l' aggiornamento(1)"), std::string::npos) << messaggi_[0];
}

TEST_F(IniProgramma, LeggiParIniReadsBothFilesAndDefaults) {
  dir_.Scrivi("velnor.ini", "[Base]\nA=suite\nVuota=\n");
  dir_.Scrivi("ditta1.ini", "[base]\nb=ditta\nVuota=daDb\nA=perde\n");
  std::string v;
  // The result is a code and the value comes back through v. A is in both files and the first one
  // wins.
  EXPECT_EQ(FunVarie::LeggiParIni("Base", "A", "def", v), "5");
  EXPECT_EQ(v, "suite");
  FunVarie::LeggiParIni("BASE", "B", "def", v);
  EXPECT_EQ(v, "ditta");
  // An empty value in the first file does not end the search: the second file supplies daDb.
  FunVarie::LeggiParIni("Base", "Vuota", "def", v);
  EXPECT_EQ(v, "daDb");
  EXPECT_EQ(FunVarie::LeggiParIni("Base", "Manca", "def", v), "3");
  EXPECT_EQ(v, "def");
  EXPECT_EQ(FunVarie::LeggiParIni("Base", "Manca", "", v), "0");
  EXPECT_EQ(v, "");
}

TEST(ArrotConfronta, RoundsBothSidesThenCompares) {
  // esp is the power of ten to round to, -2 for hundredths; atteso is 0 for equal, 1 or -1 for the
  // greater side.
  struct Caso { Variant a, b; std::optional<int> esp; int atteso; };
  // As a double 9.995 lies just under the half, so rounding its raw binary value would give 9.99
  // and not 10.00. With units, 0.5 becomes 1, which rounding to even would make 0. Empty text and
  // an empty Variant equal Null, but 0 against Null gives 1, and so does Null against Null: a
  // result of 0 cannot be used to find two Nulls.
  const Caso casi[] = {
      {10.004, 10.0, -2, 0},
      {10.004, 10.0, -3, 1},
      {9.995, 10.0, -2, 0},          // 9,995 rounds up to 10,00
      {-10.006, -10.0, -2, -1},
      {Variant("12,50"), 12.5, -2, 0},
      {0.4, 0.0, std::nullopt, 0},   // omitted exponent: units
      {0.5, 0.0, std::nullopt, 1},
      {Variant(""), Variant(vb::Null), -2, 0},
      {Variant(), Variant(vb::Null), -2, 0},
      {Variant(0), Variant(vb::Null), -2, 1},
      {Variant(vb::Null), Variant(vb::Null), -2, 1},
      {Variant(vb::Currency::FromText("0,30")), Variant(0.1 + 0.2), -8, 0},
  };
  for (const auto& c : casi)
    EXPECT_EQ(FunVarie::ArrotConfronta(c.a, c.b, c.esp), c.atteso)
        << c.a.VarType() << " " << c.b.VarType();
}
