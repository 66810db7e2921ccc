// The common dialog as file chooser and the pictures of picture boxes.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/linguaggio/Errore.h"
#include "platform/ui/DialogoComune.h"
#include "platform/ui/Headless.h"
#include "platform/ui/Immagini.h"
#include "support/CartellaTemp.h"

namespace {

// The scripted answers sit in the one object that HeadlessAttivo() returns, so they are cleared on
// both sides of each test. An answer left over from one test would otherwise be taken by a dialog
// of the next.
class DialogoComune : public ::testing::Test {
 protected:
  void SetUp() override { ui::HeadlessAttivo().AzzeraScript(); }
  void TearDown() override { ui::HeadlessAttivo().AzzeraScript(); }
};

TEST_F(DialogoComune, FilterEntriesAreSplitIntoDescriptionsAndPatterns) {
  // Descriptions and patterns alternate between the bars, so six parts give three entries; a
  // semicolon then splits one entry's patterns.
  const auto v = ui::DialogoComune::Voci("Formato Excel|*.xlsx|Compatibile Excel|*.csv;*.txt|Testo|*.txt");
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(v[0].descrizione, "Formato Excel");
  EXPECT_EQ(v[1].modelli, (std::vector<std::string>{"*.csv", "*.txt"}));
  EXPECT_EQ(v[2].modelli, (std::vector<std::string>{"*.txt"}));
  EXPECT_TRUE(ui::DialogoComune::Voci("").empty());
}

TEST_F(DialogoComune, AChoiceSetsNameAndEntryACancelLeavesThemOrRaisesWithCancelError) {
  ui::Headless& h = ui::HeadlessAttivo();
  ui::DialogoComune d;
  d.Filter = "Compatibile Excel|*.csv;*.txt|Testo|*.txt";
  d.FileName = "prima.txt";
  d.InitDir = "/tmp";
  d.DialogTitle = "Nome del file di stampa";
  d.Flags = 0x8806;
  // The answer must be queued before the dialog opens. The callback sees what the dialog handed
  // over, and returning true makes its changes to the request count.
  h.RispondiFile([](ui::RichiestaFile& r) {
    EXPECT_TRUE(r.salva);
    EXPECT_EQ(r.InitDir, "/tmp");
    EXPECT_EQ(r.Flags, 0x8806);
    r.FileName = "/tmp/dopo.txt";
    r.FilterIndex = 2;
    return true;
  });
  EXPECT_TRUE(d.ShowSave());
  EXPECT_EQ(d.FileName, "/tmp/dopo.txt");
  EXPECT_EQ(d.FilterIndex, 2);
  // The request is changed before the refusal on purpose: name and index must still be those of
  // the save above, not "/tmp/annullato.txt" and 1.
  h.RispondiFile([](ui::RichiestaFile& r) {
    r.FileName = "/tmp/annullato.txt";
    r.FilterIndex = 1;
    return false;
  });
  EXPECT_FALSE(d.ShowOpen());
  EXPECT_EQ(d.FileName, "/tmp/dopo.txt");
  EXPECT_EQ(d.FilterIndex, 2);
  EXPECT_FALSE(h.FileChiesti().back().salva);
  d.CancelError = true;
  h.RispondiFile([](ui::RichiestaFile&) { return false; });
  try {
    d.ShowOpen();
    FAIL() << "nessun errore";
  } catch (const vb::Errore& e) {
    EXPECT_EQ(e.Number(), ui::cdlCancel);
  }
  // A dialog nobody scripted fails with its title.
  EXPECT_THROW(d.ShowSave(), ui::ModaleInattesa);
}

TEST_F(DialogoComune, PicturesAreLoadedFromAndSavedToFiles) {
  prova::CartellaTemp dir("immagini");
  dir.Scrivi("a.png", "PNG-finto");
  // What comes back is a path, not picture data. Comparing with equivalent() accepts another
  // spelling of the same file.
  const std::string p = ui::LoadPicture(dir.Percorso("a.png"));
  EXPECT_TRUE(std::filesystem::equivalent(p, dir.Percorso("a.png")));
  EXPECT_EQ(ui::LoadPicture(), "");
  ui::SavePicture(p, dir.Percorso("b.png"));
  EXPECT_EQ(dir.Leggi("b.png"), "PNG-finto");
  try {
    // A missing file raises error 53 at the load itself.
    ui::LoadPicture(dir.Percorso("manca.png"));
    FAIL() << "nessun errore";
  } catch (const vb::Errore& e) {
    EXPECT_EQ(e.Number(), 53);
  }
}

}  // namespace
