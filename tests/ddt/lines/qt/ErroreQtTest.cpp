// A number the real line window (Qt, offscreen) refuses feeds nothing: a
// price typed with a point turns its box red, and a discount typed after
// it leaves the amount as it was until the price is mended; the mended
// price computes the amount at once.
#include <QApplication>
#include <QClipboard>
#include <QWidget>

#include <string>

#include "common/frmMsgCom.h"
#include "ddt/header/qt/QtTestata.h"
#include "ddt/lines/RigheProva.h"
#include "ddt/lines/qt/RisposteQt.h"
#include "ddt/lines/qt/UtenteQt.h"
#include "platform/linguaggio/Digitato.h"
#include "platform/linguaggio/MsgBox.h"

namespace prova {
namespace {
using namespace dati::demo;

class ErroreQt : public SuQtConMsgCom<RigheProva, BackendRisposte> {
 protected:
  // The lines of the demo DDT in front, a new line of the exempt article
  // with that quantity typed, and the price typed and left.
  frmDDTDett& NuovaRiga(const char* qta, const char* prezzo) {
    frmDDTDett& d = Righe(kDdtModificabile);
    EXPECT_TRUE(AttendiAttiva(d));
    fin_ = ui::BackendQt::Finestra(d);
    Barra(d.tolLinPag(), "Nuovo");
    Digita(d.txt(20), kArticoloEsente);
    Tasto(fin_, Qt::Key_Tab);
    Riscrivi(d.txt(30), qta);
    Tasto(fin_, Qt::Key_Tab);
    Riscrivi(d.txt(60), prezzo);
    Tasto(fin_, Qt::Key_Tab);
    return d;
  }
  QWidget* fin_ = nullptr;
};

TEST_F(ErroreQt, ARefusedPriceFeedsNoAmountUntilItIsMended) {
  struct Caso {
    const char* qta;
    const char* sbagliato;
    const char* sconto;
    const char* giusto;
    const char* importo;
  };
  const Caso casi[] = {{"3", "10.5", "10+5", "10,5", "26,93"}, {"24", "3.5", "5", "3,5", "79,80"}};
  const long rosso = G().glColoreErrore;
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::string(c.qta) + " x " + c.giusto);
    frmDDTDett& d = NuovaRiga(c.qta, c.sbagliato);
    QWidget* fin = fin_;
    ASSERT_EQ(d.txt(60).BackColor(), rosso) << d.txt(60).Text();
    EXPECT_EQ(d.TestoPannello(), "Campo numerico: valore non valido");
    const std::string importo = d.txt(70).Text();
    Riscrivi(d.txt(80), c.sconto);
    Tasto(fin, Qt::Key_Tab);
    ASSERT_EQ(d.txt(80).Text(), c.sconto);
    EXPECT_EQ(d.txt(70).Text(), importo) << "computed from the refused price";
    // The quantity changed meanwhile: still nothing from the price.
    Riscrivi(d.txt(30), "2");
    Tasto(fin, Qt::Key_Tab);
    EXPECT_EQ(d.txt(70).Text(), importo) << "computed from the refused price";
    Riscrivi(d.txt(30), c.qta);
    Tasto(fin, Qt::Key_Tab);
    // Mended: the amount follows at once.
    Riscrivi(d.txt(60), c.giusto);
    Tasto(fin, Qt::Key_Tab);
    EXPECT_NE(d.txt(60).BackColor(), rosso);
    EXPECT_EQ(d.txt(70).Text(), c.importo);
    d.ogLinPag().EseguiTasto("Annulla");
    d.Unload();
    LasciaLavorare();
  }
}

// A price the line refuses stays as typed, red, with its reason in the
// panel as it turns: an amount typed after it works no price back into
// it, and "Salva" says the price is what stops it. The price pasted from a
// spreadsheet's cell with its tab ("2,5\t") is the price it shows, and
// computes the amount.
TEST_F(ErroreQt, ARefusedPriceIsLeftAsTypedAndAPastedOneIsTaken) {
  const long rosso = G().glColoreErrore;
  frmDDTDett& d = NuovaRiga("3", "12,5%");
  QWidget* fin = fin_;
  ASSERT_EQ(d.txt(60).BackColor(), rosso) << d.txt(60).Text();
  EXPECT_EQ(d.TestoPannello(), "Campo numerico: valore non valido");
  Riscrivi(d.txt(70), "5,00");
  Tasto(fin, Qt::Key_Tab);
  EXPECT_EQ(d.txt(60).Text(), "12,5%") << "a price worked back from the amount";
  EXPECT_EQ(d.txt(60).BackColor(), rosso);
  qt_.messaggi.clear();
  Tasto(fin, Qt::Key_S, Qt::AltModifier);
  ASSERT_FALSE(qt_.messaggi.empty());
  EXPECT_EQ(qt_.messaggi.front(), "Campo numerico: valore non valido\r\nCampo: Prezzo");
  EXPECT_EQ(d.txt(60).Text(), "12,5%");
  // Pasted over it: the price it shows is the price read.
  ASSERT_TRUE(ui::utente::Fuoco(d.txt(60)));
  LasciaLavorare();
  QGuiApplication::clipboard()->setText(QStringLiteral("2,5\t"));
  Tasto(fin, Qt::Key_A, Qt::ControlModifier);
  Tasto(fin, Qt::Key_V, Qt::ControlModifier);
  Tasto(fin, Qt::Key_Tab);
  EXPECT_NE(d.txt(60).BackColor(), rosso) << d.txt(60).Text();
  EXPECT_EQ(vb::PulisciDigitato(d.txt(60).Text()), "2,5");
  // 3 x 2,5 less the line's discount of 2
  ASSERT_EQ(d.txt(80).Text(), "2");
  EXPECT_EQ(d.txt(70).Text(), "7,35");
  d.ogLinPag().EseguiTasto("Annulla");
  d.Unload();
  LasciaLavorare();
}

}  // namespace
}  // namespace prova
