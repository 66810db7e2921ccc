// The lines wait for the windows they open: while the level list (or the
// matrix, or any other child) is up, neither a key, nor a toolbar button,
// nor the close box, nor the page's "Chiudi" closes the lines or runs a
// command on them; the child then finishes its work on the lines still
// open and locked.
#include <gtest/gtest.h>

#include <string>

#include "ddt/lines/Modale.h"
#include "ddt/lines/RigheProva.h"
#include "levels/LivelliProva.h"
#include "levels/frmGestLivelli.h"
#include "platform/ui/Headless.h"

namespace prova {
namespace {
using namespace dati::demo;

class Figli : public LivelliProva {
 protected:
  // Every way the user has to close the lines or command them, tried in
  // turn: each refused, the lines open with their working rows and the
  // header still waiting for them.
  void NienteChiude(frmDDTDett& d, ui::Form& figlio) {
    const std::string righe = Lavoro(kDdtInterno);
    ASSERT_FALSE(righe.empty());
    const std::string riga = d.txt(10).Text();
    frmDdtTest& t = *f_;
    auto aperte = [&](const char* come) {
      EXPECT_TRUE(d.Caricata()) << come;
      EXPECT_TRUE(d.HaPagina()) << come;
      EXPECT_TRUE(figlio.Caricata()) << come;
      EXPECT_EQ(t.oiInDett, 1) << come;
      EXPECT_EQ(Lavoro(kDdtInterno), righe) << come;
      EXPECT_EQ(d.txt(10).Text(), riga) << come;
    };
    // As a window system that does not stop them would deliver them.
    d.ButtonClick(d.tolLinPag(), "Chiudi");
    aperte("toolbar Chiudi");
    d.ButtonClick(d.tolLinPag(), "EsciNoSalva");
    aperte("toolbar EsciNoSalva");
    d.ButtonClick(d.tolLinPag(), "Successivo");
    aperte("toolbar Successivo");
    d.PremiTasto('H', ui::vbAltMask);
    aperte("Alt+H");
    d.PremiTasto('E', ui::vbAltMask);
    aperte("Alt+E");
    d.PremiTasto(ui::vbKeyF10);
    aperte("F10");
    d.PremiTasto(ui::vbKeyEscape);
    aperte("Esc");
    EXPECT_FALSE(ui::utente::Chiudi(d));
    aperte("close box");
    // The page's own close, as its "Chiudi" runs it.
    d.ChiudiFrm();
    aperte("page Chiudi");
    EXPECT_FALSE(d.Unload());
    aperte("Unload");
  }
};

TEST_F(Figli, TheLinesStayWhileTheirLevelListIsUpAndTheListSavesIntoThem) {
  Param("Mag.AnnoCorr", "2026");
  frmDDTDett& d = Linea();
  d.ButtonComando("Livelli");
  ASSERT_TRUE(d.mfrmDeLiv) << (messaggi_.empty() ? "" : messaggi_.back());
  frmDDtDeLiv& f = *d.mfrmDeLiv;
  Tick(f);
  ASSERT_EQ(d.FiglioAperto(), &f);
  NienteChiude(d, f);

  // The list goes on: a row changed and saved, the list closed; the line
  // takes the rows' totals and nobody else touched it.
  ASSERT_EQ(f.txt(30).Text(), kTagliaM);
  Scrivi(f, 50, "4");
  messaggi_.clear();
  ASSERT_EQ(f.ButtonComando("Salva"), "");
  Tick(f);
  f.Unload();
  RigheProva::Tick(d);
  EXPECT_FALSE(MessaggioCon("modificata da un altro utente"));
  EXPECT_EQ(d.FiglioAperto(), nullptr);
  EXPECT_TRUE(d.Enabled());
  EXPECT_EQ(Num(d.txt(30).Text()), 6);
  EXPECT_EQ(Righe1(), "M/ROS:4 S/BLU:2");

  // Now the lines close, and commit what the list did.
  d.ButtonComando("Chiudi");
  EXPECT_FALSE(d.Caricata());
  EXPECT_EQ(Num(Valore("Select Qta from DdtDett Where Anno = 2026 And NumRif = 4 And RigLiv = 1", "Qta")), 6);
  EXPECT_EQ(Valore("Select Qta from DdtLiv Where Anno = 2026 And NumRif = 4 And RigLiv = 1 And Livello1 = 'M'",
                   "Qta").substr(0, 1),
            "4");
}

TEST_F(Figli, TheLinesStayWhileTheirLevelMatrixIsUp) {
  frmDDTDett& d = Linea();
  d.ButtonComando("LivelliCrea");
  ASSERT_TRUE(d.mfrmMatrice) << (messaggi_.empty() ? "" : messaggi_.back());
  frmGestLivelli& f = *d.mfrmMatrice;
  ASSERT_EQ(d.FiglioAperto(), &f);
  NienteChiude(d, f);
  f.comOk_Click();
  RigheProva::Tick(d);
  EXPECT_EQ(d.FiglioAperto(), nullptr);
  EXPECT_TRUE(d.Enabled());
  d.ButtonComando("Chiudi");
  EXPECT_FALSE(d.Caricata());
}

// A modal window over the lines (a look-up, a question) is waited for too.
TEST_F(Figli, AModalWindowOverTheLinesIsWaitedFor) {
  frmDDTDett& d = Righe(kDdtInterno);
  ASSERT_EQ(d.FiglioAperto(), nullptr);
  ui::Form modale("frmProvaModale");
  modale.Load();
  bool chiusa = false;
  // Shown modal: the wait runs what the test does meanwhile.
  DuranteModale(modale, backend_, [&] {
    EXPECT_EQ(d.FiglioAperto(), &modale);
    EXPECT_FALSE(ui::utente::Chiudi(d));
    d.ButtonClick(d.tolLinPag(), "Chiudi");
    chiusa = !d.Caricata();
  });
  EXPECT_FALSE(chiusa);
  EXPECT_TRUE(d.Caricata());
  modale.Unload();
  EXPECT_EQ(d.FiglioAperto(), nullptr);
  d.ButtonComando("Chiudi");
  EXPECT_FALSE(d.Caricata());
}

}  // namespace
}  // namespace prova
