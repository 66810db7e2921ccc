// The level matrix as the line window opens it: it shows the article's
// description as the line shows it, and an error while it opens reaches
// the command that asked for it, the lines given back as they were.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ddt/lines/Modale.h"
#include "levels/LivelliProva.h"
#include "levels/frmGestLivelli.h"

namespace prova {
namespace {
using namespace dati::demo;

class Matrice : public LivelliProva {};

// A new MAGLIA01 line, its article just chosen: the line stores no
// description of its own, the box shows the article's.
TEST_F(Matrice, TheMatrixOfANewLineShowsTheArticlesDescription) {
  frmDDTDett& d = Linea();
  auto& p = d.ogLinPag();
  ASSERT_EQ(p.EseguiTasto("Nuovo"), "");
  d.txt_GotFocus(20);
  d.txt(20).SetText(kArticoloTaglie);
  d.txt_LostFocus(20);
  const std::string descrizione = d.txt(26).Text();
  ASSERT_FALSE(descrizione.empty());
  d.ButtonComando("LivelliCrea");
  RigheProva::Tick(d);
  ASSERT_TRUE(d.mfrmMatrice) << (messaggi_.empty() ? "" : messaggi_.back());
  EXPECT_EQ(d.txt(23).Text(), "");
  EXPECT_EQ(d.mfrmMatrice->osDescArt, descrizione);
}

// The matrix cannot be shown while a modal window is up (a timer or a menu
// command runs meanwhile): the error is the command's.
TEST_F(Matrice, AnErrorWhileTheMatrixOpensReachesTheCommand) {
  frmDDTDett& d = Linea();
  const std::string righe = Lavoro(kDdtInterno);
  ui::Form modale("frmProvaModale");
  modale.Load();
  std::string r;
  DuranteModale(modale, backend_, [&] {
    messaggi_.clear();
    r = d.ButtonComando("LivelliCrea").ToString();
  });
  modale.Unload();
  EXPECT_NE(r, "");
  ASSERT_FALSE(messaggi_.empty());
  EXPECT_EQ(messaggi_.size(), 1u) << messaggi_.back();
  EXPECT_FALSE(d.mfrmMatrice);
  EXPECT_EQ(d.oiInDeLiv, 0);
  EXPECT_TRUE(d.Enabled());
  EXPECT_EQ(d.FiglioAperto(), nullptr);
  EXPECT_EQ(Lavoro(kDdtInterno), righe);
  // The lines go on: the matrix opens now.
  d.ButtonComando("LivelliCrea");
  EXPECT_TRUE(d.mfrmMatrice);
}

}  // namespace
}  // namespace prova
