// A level row typed on the screen into the list editor of a new line, key
// by key as the window system gives the keys: the lines of DDT 3, Alt+N,
// the shirt, Tab, Alt+L; in the list the size, Tab, the colour, Tab, the
// quantity, Tab, the price on the keypad (its decimal key a comma, as the
// user's "TastierinoVirgola" asks), Alt+S, Alt+H. The row and the line
// store the price typed, with no question on the way, and the codes as the
// level table spells them, whatever their case typed. The pictures of the
// list with the row and of the line after it are kept.
#include <QApplication>
#include <QWidget>

#include <string>

#include "ddt/lines/qt/RisposteQt.h"
#include "ddt/lines/qt/UtenteQt.h"
#include "levels/LivelliProva.h"
#include "platform/qt/ControlliInteri.h"

namespace prova {
namespace {
using namespace dati::demo;

class PrezzoDigitatoQt : public SuQtConMsgCom<LivelliProva, BackendRisposte> {
 protected:
  void TearDown() override {
    G().gsTastierinoVirgola.clear();
    SuQtConMsgCom<LivelliProva, BackendRisposte>::TearDown();
  }
  static bool HaFuoco(const ui::Controllo& c) {
    QWidget* w = ui::BackendQt::Widget(c);
    return w && QApplication::focusWidget() == w;
  }
  // A key of the keypad: the digit or the decimal key, as X gives them.
  static void Tastierino(QWidget* fin, char c) {
    const int key = c == '.' ? int(Qt::Key_Period) : int(Qt::Key_0) + (c - '0');
    Tasto(fin, key, {.tasti = Qt::KeypadModifier, .testo = QString(QChar::fromLatin1(c)), .poi = false});
  }
  std::string Dett(const std::string& rigLiv, const std::string& colonna) {
    return Valore("Select " + colonna + " as v from DdtDettApp Where Anno = 2026 And NumRif = 3 And RigLiv = " + rigLiv,
                  "v");
  }
  std::string Liv(const std::string& rigLiv, const std::string& colonna) {
    return Valore("Select " + colonna + " as v from DdtLivApp Where Anno = 2026 And NumRif = 3 And RigLiv = " + rigLiv,
                  "v");
  }
};

TEST_F(PrezzoDigitatoQt, ThePriceTypedOnTheKeypadInTheLevelListIsStored) {
  G().gsTastierinoVirgola = "S";
  struct Caso {
    const char* liv1;
    const char* liv2;
    const char* foto;
  };
  const Caso casi[] = {{"M", "ROS", "livelli-prezzo-digitato"}, {"m", "ros", "livelli-prezzo-minuscole"}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::string(c.liv1) + "/" + c.liv2);
    frmDDTDett& d = Righe(kDdtModificabile);
    d.obLivGestTab = false;
    ASSERT_TRUE(AttendiAttiva(d));
    QWidget* fin = ui::BackendQt::Finestra(d);
    Tasto(fin, Qt::Key_N, Qt::AltModifier);
    ASSERT_TRUE(AttendiFinche([&] { return d.ogLinPag().Stato() == 2 && HaFuoco(d.txt(20)); }, "la riga nuova"));
    Digita(fin, kArticoloTaglie);
    Tasto(fin, Qt::Key_Tab);
    // The keyboard on the line's first level code when the list opens.
    ASSERT_TRUE(AttendiFinche([&] { return HaFuoco(d.txt(21)); }, "il fuoco sul primo livello della riga"));
    Tasto(fin, Qt::Key_L, Qt::AltModifier);
    ASSERT_TRUE(AttendiFinche([&] { return d.mfrmDeLiv && d.mfrmDeLiv->Caricata(); }, "la lista dei livelli"))
        << vb::Join(qt_.messaggi, " / ");
    frmDDtDeLiv& f = *d.mfrmDeLiv;
    const std::string rigLiv = f.osRigLiv;
    ASSERT_TRUE(AttendiAttiva(f));
    ASSERT_TRUE(AttendiFinche([&] { return !f.timLinPag().Enabled() && HaFuoco(f.txt(30)); }, "il fuoco sulla taglia"));
    QWidget* lista = ui::BackendQt::Finestra(f);
    Digita(lista, c.liv1);
    Tasto(lista, Qt::Key_Tab);
    Digita(lista, c.liv2);
    Tasto(lista, Qt::Key_Tab);
    ASSERT_TRUE(AttendiFinche([&] { return HaFuoco(f.txt(50)); }, "il fuoco sulla quantità"));
    EXPECT_EQ(f.txt(30).Text(), kTagliaM);
    EXPECT_EQ(f.txt(40).Text(), kColoreRosso);
    const std::string listino = f.txt(60).Text();
    Digita(lista, "2");
    Tasto(lista, Qt::Key_Tab);
    ASSERT_TRUE(AttendiFinche([&] { return HaFuoco(f.txt(60)); }, "il fuoco sul prezzo"));
    for (char k : std::string("12.5")) Tastierino(lista, k);
    LasciaLavorare();
    ASSERT_EQ(f.txt(60).Text(), "12,5") << "the list's price was " << listino;
    Tasto(lista, Qt::Key_S, Qt::AltModifier);
    ASSERT_TRUE(AttendiFinche([&] { return !f.timLinPag().Enabled() && f.ogLinPag().Stato() == 2; }, "la riga salvata"));
    EXPECT_EQ(Liv(rigLiv, "Livello1") + "/" + Liv(rigLiv, "Livello2"), std::string(kTagliaM) + "/" + kColoreRosso);
    EXPECT_EQ(Num(Liv(rigLiv, "ValUnitario")), 12.5);
    const double importo = Num(Liv(rigLiv, "ValTotale"));
    EXPECT_NEAR(importo, 2 * 12.5 * (1 - Num(kScontoCliente3) / 100), 0.005);
    FotoControllata(f, std::string(c.foto) + "-lista.png");
    // Closed with its Alt+H: no question (an unscripted one is noted).
    qt_.messaggi.clear();
    Tasto(lista, Qt::Key_H, Qt::AltModifier);
    ASSERT_TRUE(AttendiFinche([&] { return !d.mfrmDeLiv && d.Enabled(); }, "la lista chiusa"))
        << vb::Join(qt_.messaggi, " / ");
    ASSERT_TRUE(AttendiAttiva(d));
    LasciaLavorare();
    EXPECT_TRUE(qt_.nonPreviste.empty()) << vb::Join(qt_.nonPreviste, " / ");
    EXPECT_EQ(Num(Dett(rigLiv, "Qta")), 2);
    EXPECT_EQ(Num(Dett(rigLiv, "ValUnitario")), 12.5);
    EXPECT_EQ(Num(Dett(rigLiv, "ValTotale")), importo);
    EXPECT_EQ(Num(Liv(rigLiv, "ValUnitario")), 12.5);
    EXPECT_EQ(Liv(rigLiv, "Count(*)"), "1");
    EXPECT_EQ(Liv(rigLiv, "Livello1") + "/" + Liv(rigLiv, "Livello2"), std::string(kTagliaM) + "/" + kColoreRosso);
    // The line stored, the window on the next new line: back on it, it
    // shows the row's codes and price.
    Tasto(fin, Qt::Key_Escape);
    LasciaLavorare();
    d.ogLinPag().EseguiTasto("Fine");
    LasciaLavorare();
    EXPECT_EQ(d.lab(15).Caption(), rigLiv);
    EXPECT_EQ(d.txt(21).Text(), kTagliaM);
    EXPECT_EQ(d.txt(22).Text(), kColoreRosso);
    EXPECT_EQ(Num(d.txt(60).Text()), 12.5);
    EXPECT_EQ(Num(d.txt(70).Text()), importo);
    // (the line window's own layout is held by its layout tests)
    EXPECT_TRUE(ui::SalvaSchermata(d, FileSchermata(std::string(c.foto) + "-riga.png")));
    EXPECT_TRUE(qt_.nonPreviste.empty()) << vb::Join(qt_.nonPreviste, " / ");
    frmDDTDett::Rilascia();
    LasciaLavorare();
  }
}

}  // namespace
}  // namespace prova
