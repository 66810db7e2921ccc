// The lot rows of a stored DDT changed in the real "Dati tracciabilità" on
// the desktop, with the keys a user presses: the oil line's row set to 4
// and saved with F10, a second row of another lot typed and saved with F10,
// the window left with F10 on the empty row. Then the lines closed: by
// "Chiudi" (Alt+H) the lot rows are stored as typed; left without saving
// (Alt+E) the exit question comes up on the screen, and once it is answered
// the stored row is the old one.
#include <QWidget>

#include <string>

#include "ddt/header/qt/MessaggioSulloSchermo.h"
#include "ddt/lines/RigheProva.h"
#include "ddt/lines/qt/RisposteQt.h"
#include "ddt/lines/qt/UtenteQt.h"
#include "lots/frmMovTracc.h"
#include "platform/qt/BackendQt.h"
#include "platform/qt/ControlliInteri.h"
#include "platform/qt/ProvaQt.h"
#include "support/Letture.h"

namespace prova {
namespace {
using namespace dati::demo;

class LottiChiusuraQt : public SuQtConMsgCom<RigheProva, BackendSchermo> {
 protected:
  void SetUp() override {
    SuQtConMsgCom::SetUp();
    AnnoMagazzino();
  }
  std::string Lotti(const std::string& tab) {
    return Elenco(*db_, conn_,
                  "Select ContoCliFor, Lotto, Qta from " + tab + " Where Anno = 2026 And NumReg = 3 Order By Lotto",
                  {"ContoCliFor", "Lotto", "Qta"});
  }

  // The lot rows of the oil line changed on the screen, the lot window
  // left: the lines window is back with the keyboard.
  void CambiaLotti(frmDDTDett& d, const std::string& foto) {
    QWidget* fd = ui::BackendQt::Finestra(d);
    ASSERT_TRUE(AttendiAttiva(d));
    Vai(d, 1);
    ASSERT_EQ(d.txt(20).Text(), kArticoloLotti);
    Tasto(fd, Qt::Key_Z, {.tasti = Qt::AltModifier, .testo = "z"});
    frmMovTracc* f = d.FormTracc();
    ASSERT_TRUE(f && f->Caricata());
    ASSERT_TRUE(AttendiAttiva(*f));
    QWidget* ft = ui::BackendQt::Finestra(*f);
    ASSERT_EQ(f->txt(30).Text(), kLotto1);
    Riscrivi(f->txt(50), "4");
    Tasto(ft, Qt::Key_F10);
    ASSERT_EQ(Lotti("DdtRintracciaApp"), std::string("0004:") + kLotto1 + ":4");
    if (f->ogLinPag().Stato() != 2) Barra(f->C("tolLinPag"), "Nuovo");
    ASSERT_EQ(f->ogLinPag().Stato(), 2);
    Riscrivi(f->txt(46), std::string(kGruppoFornitori) + "-" + kMastroFornitori + "-" + kFornitore2);
    Riscrivi(f->txt(30), kLotto2);
    Riscrivi(f->txt(40), "1");
    Riscrivi(f->txt(50), "2");
    Tasto(ft, Qt::Key_F10);
    ASSERT_EQ(Lotti("DdtRintracciaApp"),
              std::string("0004:") + kLotto1 + ":4 0004:" + kLotto2 + ":2");
    FotoControllata(*f, foto);
    // F10 on the empty row that follows ends the entry: the window goes.
    ASSERT_EQ(f->ogLinPag().Stato(), 2);
    Tasto(ft, Qt::Key_F10);
    ASSERT_TRUE(AttendiFinche([&] { return !f->Caricata(); }, "la finestra dei lotti chiusa"));
    ASSERT_TRUE(AttendiAttiva(d));
    EXPECT_TRUE(qt_.messaggi.empty()) << qt_.messaggi.front();
  }
};

TEST_F(LottiChiusuraQt, LotsChangedAndTheLinesClosedAreStoredAsTyped) {
  frmDDTDett& d = Righe(kDdtModificabile);
  CambiaLotti(d, "lotti-chiusura-righe.png");
  Tasto(ui::BackendQt::Finestra(d), Qt::Key_H, {.tasti = Qt::AltModifier, .testo = "h"});
  ASSERT_TRUE(AttendiFinche([&] { return !d.Caricata(); }, "la finestra delle righe chiusa"));
  EXPECT_TRUE(qt_.messaggi.empty()) << qt_.messaggi.front();
  EXPECT_EQ(Lotti("DdtRintraccia"), std::string("0004:") + kLotto1 + ":4 0004:" + kLotto2 + ":2");
  EXPECT_EQ(Lotti("DdtRintracciaApp"), "");
  EXPECT_EQ(Valore("Select count(*) as N from LockGest", "N"), "0");
  EXPECT_TRUE(AttendiAttiva(*f_));
}

TEST_F(LottiChiusuraQt, LotsChangedAndTheLinesLeftWithoutSavingAskAndKeepTheStoredRow) {
  frmDDTDett& d = Righe(kDdtModificabile);
  CambiaLotti(d, "lotti-uscita-righe.png");
  qt_.foto = "lotti-uscita-domanda.png";
  qt_.fotoSe = "Confermi Uscita SENZA SALVATAGGIO dei Dettagli";
  Tasto(ui::BackendQt::Finestra(d), Qt::Key_E, {.tasti = Qt::AltModifier, .testo = "e"});
  ASSERT_TRUE(AttendiFinche([&] { return !d.Caricata(); }, "la finestra delle righe chiusa"));
  ASSERT_EQ(qt_.messaggi.size(), 1u);
  EXPECT_EQ(qt_.messaggi.front(), "Confermi Uscita SENZA SALVATAGGIO dei Dettagli");
  EXPECT_TRUE(qt_.fotoFatta);
  EXPECT_EQ(Lotti("DdtRintraccia"), std::string("0004:") + kLotto1 + ":6");
  EXPECT_EQ(Lotti("DdtRintracciaApp"), "");
  EXPECT_EQ(Valore("Select count(*) as N from LockGest", "N"), "0");
  EXPECT_TRUE(AttendiAttiva(*f_));
}

}  // namespace
}  // namespace prova
