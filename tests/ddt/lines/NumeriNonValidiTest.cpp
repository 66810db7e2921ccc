// A number box of a line left in the error colour (a quantity, a price, an
// amount, a commission or a discount chain the box cannot take) stops the
// save: the line is refused with the box's own message, the focus goes to
// the box, and the working copy keeps the line as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ddt/lines/RigheProva.h"

namespace prova {
namespace {
using namespace dati::demo;

class NumeriNonValidi : public RigheProva {
 protected:
  static void Scrivi(frmDDTDett& d, int n, const std::string& testo) {
    d.txt_GotFocus(n);
    d.txt(n).SetText(testo);
    d.txt_LostFocus(n);
  }
  static bool Rosso(frmDDTDett& d, int n) { return d.txt(n).BackColor() == G().glColoreErrore; }
  std::string Colonna(const char* colonna, int rigDet) {
    return Valore(std::string("Select ") + colonna + " from DdtDettApp Where Anno = 2026 And NumRif = 3 And RigDet = " +
                      std::to_string(rigDet),
                  colonna);
  }
};

TEST_F(NumeriNonValidi, EveryNumberBoxInErrorStopsTheSaveWithItsMessage) {
  frmDDTDett& d = Righe(kDdtModificabile);
  auto& p = d.ogLinPag();
  struct Caso {
    int campo;
    const char* scritto;
    const char* messaggio;
    const char* colonna;
  };
  const std::vector<Caso> casi = {
      {60, "12a", "Campo numerico: valore non valido", "ValUnitario"},
      {60, "1.2.3", "Campo numerico: valore non valido", "ValUnitario"},
      {30, "123456789012345678", "Campo numerico: valore non valido", "Qta"},
      {70, "abc", "Campo numerico: valore non valido", "ValTotale"},
      {180, "1x", "Campo numerico: valore non valido", "PercProvv1"},
      {190, "1x", "Campo numerico: valore non valido", "PercProvv2"},
      {80, "10+-5", "Sconto non valido", "ScontoTot"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::to_string(c.campo) + " " + c.scritto);
    p.EseguiTasto("Inizio");
    p.EseguiTasto("Successiva");
    ASSERT_EQ(d.txt(10).Text(), "2");
    const std::string righe = Lavoro(kDdtModificabile);
    const std::string prima = d.txt(c.campo).Text();
    const std::string salvato = Colonna(c.colonna, 2), prezzo = Colonna("ValUnitario", 2);
    Scrivi(d, c.campo, c.scritto);
    ASSERT_TRUE(Rosso(d, c.campo)) << d.txt(c.campo).Text();
    messaggi_.clear();
    vb::Variant rit = "";
    std::vector<vb::Variant> arr;
    EXPECT_EQ(d.PersLPaPri(10, rit, arr).ToInt(), 1);
    EXPECT_EQ(rit.ToString(), c.colonna);
    ASSERT_EQ(messaggi_.size(), 1u);
    EXPECT_EQ(messaggi_.front(), c.messaggio);
    EXPECT_EQ(d.ActiveControl(), &d.txt(c.campo));
    EXPECT_EQ(d.TestoPannello(), c.messaggio);
    messaggi_.clear();
    EXPECT_NE(d.ButtonComando("Salva").ToString(), "");
    EXPECT_TRUE(MessaggioCon(c.messaggio));
    EXPECT_EQ(Lavoro(kDdtModificabile), righe);
    EXPECT_EQ(Colonna(c.colonna, 2), salvato);
    EXPECT_EQ(Colonna("ValUnitario", 2), prezzo);
    EXPECT_EQ(p.Stato(), 1);
    EXPECT_EQ(d.txt(c.campo).Text(), c.scritto);
    // Put right, the line saves.
    Scrivi(d, c.campo, prima);
    EXPECT_FALSE(Rosso(d, c.campo)) << d.txt(c.campo).Text();
    messaggi_.clear();
    EXPECT_EQ(d.ButtonComando("Salva").ToString(), "") << (messaggi_.empty() ? "" : messaggi_.back());
  }
}

// A new line with a price the box cannot take takes no number and no row.
TEST_F(NumeriNonValidi, ANewLineWithABadPriceTakesNoRow) {
  frmDDTDett& d = Righe(kDdtModificabile);
  auto& p = d.ogLinPag();
  const std::string righe = Lavoro(kDdtModificabile);
  ASSERT_EQ(p.EseguiTasto("Nuovo"), "");
  Scrivi(d, 20, kArticoloViti);
  Scrivi(d, 30, "2");
  Scrivi(d, 60, "3,5,1");
  ASSERT_TRUE(Rosso(d, 60));
  messaggi_.clear();
  EXPECT_NE(d.ButtonComando("Salva").ToString(), "");
  EXPECT_TRUE(MessaggioCon("Campo numerico: valore non valido"));
  EXPECT_EQ(d.ActiveControl(), &d.txt(60));
  EXPECT_EQ(p.Stato(), 2);
  EXPECT_EQ(d.txt(10).Text(), "");
  EXPECT_EQ(Lavoro(kDdtModificabile), righe);
}

}  // namespace
}  // namespace prova
