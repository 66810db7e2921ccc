// The level-row list on the screen (Qt, offscreen), opened from the
// MAGLIA01 line of demo DDT 4: the document, the rows of sizes by colours
// with their descriptions and totals, the row's fields. Every caption
// whole, nothing covering anything else; the picture is kept in the
// tests' folder.
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QTableView>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ddt/header/qt/QtTestata.h"
#include "ddt/lines/qt/UtenteQt.h"
#include "levels/LivelliProva.h"
#include "levels/frmGestLivelli.h"
#include "platform/qt/BackendQt.h"
#include "platform/qt/ControlliInteri.h"

namespace prova {
namespace {
using namespace dati::demo;

class LivelliQt : public SuQt<LivelliProva> {
 protected:
  // A click of the window system gives the box the keyboard before the
  // press reaches it (an event sent by hand does not).
  static void ClicDelSistema(QWidget* w) {
    if (w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus)) w->setFocus(Qt::MouseFocusReason);
    prova::Clic(w);
  }
  // Keys typed where the keyboard is.
  static void Digita(const std::string& testo) {
    for (char c : testo) {
      QWidget* w = QApplication::focusWidget();
      ASSERT_NE(w, nullptr);
      const QChar q = QChar::fromLatin1(c);
      const int key = q.isLetter() ? q.toUpper().unicode() : int(q.unicode());
      QKeyEvent giu(QEvent::KeyPress, key, Qt::NoModifier, QString(q));
      QApplication::sendEvent(w, &giu);
      QKeyEvent su(QEvent::KeyRelease, key, Qt::NoModifier, QString(q));
      QApplication::sendEvent(w, &su);
    }
    LasciaLavorare();
  }
  static void Tasto(int key) {
    QWidget* w = QApplication::focusWidget();
    ASSERT_NE(w, nullptr);
    QKeyEvent giu(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &giu);
    QKeyEvent su(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(w, &su);
    LasciaLavorare();
  }
  // What the box holds cleared with the keys, as a user clears it.
  static void Svuota(const ui::Controllo& c) {
    Tasto(Qt::Key_End);
    for (size_t i = 0, n = QString::fromStdString(c.Text()).size(); i < n; ++i) Tasto(Qt::Key_Backspace);
  }
  // The editor's window made the active one, as the user's click does.
  static ::testing::AssertionResult InPrimoPiano(frmDDtDeLiv& f) {
    ui::BackendQt::Finestra(f)->activateWindow();
    return AttendiAttiva(f);
  }
  static bool HaFuoco(const ui::Controllo& c) {
    QWidget* w = ui::BackendQt::Widget(c);
    return w && QApplication::focusWidget() == w;
  }
  // The editor in front, its steps done, the keyboard taken from the
  // quantity (where the stored row's entry is) to the price.
  static void AlPrezzo(frmDDtDeLiv& f) {
    ASSERT_TRUE(InPrimoPiano(f));
    ASSERT_TRUE(AttendiFinche([&] { return !f.timLinPag().Enabled(); }, "il timer della pagina fermo"));
    ASSERT_TRUE(AttendiFinche([&] { return HaFuoco(f.txt(50)); }, "il fuoco su txt(50)")) << Fuoco(f);
    Tasto(Qt::Key_Tab);
    ASSERT_TRUE(AttendiFinche([&] { return HaFuoco(f.txt(60)); }, "il fuoco su txt(60)")) << Fuoco(f);
  }
  // A new row of size L in black typed with the keys, up to its quantity.
  static void NuovaRigaLNero(frmDDtDeLiv& f, const std::string& qta) {
    ASSERT_TRUE(InPrimoPiano(f));
    Barra(f.C("tolLinPag"), "Nuovo");
    ASSERT_TRUE(AttendiFinche([&] { return !f.timLinPag().Enabled() && HaFuoco(f.txt(30)); }, "il timer della pagina fermo e il fuoco su txt(30)")) << Fuoco(f);
    Digita(kTagliaL);
    Tasto(Qt::Key_Tab);
    Digita(kColoreNero);
    Tasto(Qt::Key_Tab);
    Digita(qta);
  }
  static std::string Fuoco(frmDDtDeLiv& f) {
    for (const auto& c : f.Controlli())
      if (HaFuoco(*c)) return c->Name() + "(" + std::to_string(c->Index()) + ")";
    return "<none>";
  }
};

TEST_F(LivelliQt, TheRowsOfAShirtBySizeAndColour) {
  frmDDTDett& d = Linea();
  frmDDtDeLiv& f = Editor(d);
  ASSERT_TRUE(AttendiIncorniciata(f));
  ASSERT_TRUE(f.Visible());
  EXPECT_TRUE(MostratoQt(f.txt(30)));
  EXPECT_TRUE(MostratoQt(f.txt(50)));
  EXPECT_TRUE(MostratoQt(f.lab(270)));
  EXPECT_EQ(Num(f.lab(270).Caption()), 3);
  FotoControllata(f, "livelli-lista.png");
  f.Unload();
  EXPECT_TRUE(d.Enabled());
  EXPECT_TRUE(qt_.messaggi.empty()) << qt_.messaggi.front();
}

// "Nuovo" and "Salva" of a new row leave the cursor in the first level
// code, where a row's entry begins: the size typed goes into it, never into
// the quantity.
TEST_F(LivelliQt, EntryOfANewRowBeginsAtTheFirstLevelCode) {
  frmDDTDett& d = Linea();
  frmDDtDeLiv& f = Editor(d);
  ASSERT_TRUE(InPrimoPiano(f));
  Barra(f.C("tolLinPag"), "Nuovo");
  ASSERT_EQ(f.ogLinPag().Stato(), 2);
  ASSERT_TRUE(AttendiFinche([&] { return !f.timLinPag().Enabled() && HaFuoco(f.txt(30)); }, "il timer della pagina fermo e il fuoco su txt(30)")) << Fuoco(f);
  Digita(kTagliaL);
  EXPECT_EQ(f.txt(30).Text(), kTagliaL);
  EXPECT_EQ(f.txt(50).Text(), "");
  Tasto(Qt::Key_Tab);
  ASSERT_TRUE(AttendiFinche([&] { return HaFuoco(f.txt(40)); }, "il fuoco su txt(40)")) << Fuoco(f);
  Digita(kColoreNero);
  Tasto(Qt::Key_Tab);
  ASSERT_TRUE(AttendiFinche([&] { return HaFuoco(f.txt(50)); }, "il fuoco su txt(50)")) << Fuoco(f);
  Digita("4");
  Barra(f.C("tolLinPag"), "Salva");
  EXPECT_EQ(Righe1(), "L/NER:4 M/ROS:1 S/BLU:2");
  // The next row starts on the timer's tick, its entry at the first level.
  ASSERT_TRUE(AttendiFinche([&] { return f.ogLinPag().Stato() == 2 && !f.timLinPag().Enabled() && HaFuoco(f.txt(30)); }, "la pagina nello stato 2 e il timer della pagina fermo e il fuoco su txt(30)"))
      << Fuoco(f);
  Digita(kTagliaS);
  EXPECT_EQ(f.txt(30).Text(), kTagliaS);
  EXPECT_EQ(f.txt(50).Text(), "");
  FotoControllata(f, "livelli-nuova-riga.png");
  EXPECT_TRUE(qt_.messaggi.empty()) << qt_.messaggi.front();
}

// One Down or Up in the rows' grid moves one row: a third row stored, the
// grid clicked on the first, then Down, Down, Up.
TEST_F(LivelliQt, AnArrowKeyInTheGridMovesOneRow) {
  frmDDTDett& d = Linea();
  frmDDtDeLiv& f = Editor(d);
  NuovaRigaLNero(f, "4");
  if (HasFatalFailure()) return;
  Barra(f.C("tolLinPag"), "Salva");
  ASSERT_EQ(Righe1(), "L/NER:4 M/ROS:1 S/BLU:2");
  ASSERT_TRUE(AttendiFinche([&] { return f.ogLinPag().Stato() == 2 && !f.timLinPag().Enabled(); }, "la riga dopo"));
  ASSERT_EQ(f.ogLinPag().EseguiTasto("Annulla"), "");
  auto& griglia = static_cast<ui::Griglia&>(f.C("dbgRiga"));
  auto* v = qobject_cast<QTableView*>(ui::BackendQt::Widget(griglia));
  ASSERT_NE(v, nullptr);
  ASSERT_EQ(v->model()->rowCount(), 3);
  v->setFocus(Qt::MouseFocusReason);
  ClicRiga(griglia, 0);
  ASSERT_TRUE(AttendiFinche([&] { return QApplication::focusWidget() == v; }, "il fuoco sulla griglia"));
  ASSERT_EQ(f.ogLinPag().Recordset()->AbsolutePosition(), 0);
  for (const auto& passo : std::vector<std::pair<int, int>>{{Qt::Key_Down, 1}, {Qt::Key_Down, 2}, {Qt::Key_Up, 1}}) {
    const int riga = passo.second;
    SCOPED_TRACE(riga);
    Tasto(passo.first);
    ASSERT_TRUE(AttendiFinche([&] { return f.ogLinPag().Recordset()->AbsolutePosition() == riga; }, "la riga " + std::to_string(riga)))
        << f.ogLinPag().Recordset()->AbsolutePosition();
    EXPECT_EQ(v->currentIndex().row(), riga);
  }
  EXPECT_TRUE(qt_.messaggi.empty()) << qt_.messaggi.front();
}

// A new row whose save is refused keeps the user on it: the cursor goes
// where the page puts a row's entry, not to a next row's first level.
TEST_F(LivelliQt, ARefusedSaveOfANewRowLeavesTheFirstLevelAlone) {
  frmDDTDett& d = Linea();
  frmDDtDeLiv& f = Editor(d);
  NuovaRigaLNero(f, "2");
  if (HasFatalFailure()) return;
  Tasto(Qt::Key_Tab);
  ASSERT_TRUE(AttendiFinche([&] { return HaFuoco(f.txt(60)); }, "il fuoco su txt(60)")) << Fuoco(f);
  Svuota(f.txt(60));
  Digita("abc");
  Barra(f.C("tolLinPag"), "Salva");
  ASSERT_TRUE(AttendiFinche([&] { return !f.timLinPag().Enabled(); }, "il timer della pagina fermo"));
  EXPECT_EQ(f.ogLinPag().Stato(), 2);
  EXPECT_EQ(f.txt(30).Text(), kTagliaL);
  EXPECT_FALSE(HaFuoco(f.txt(30))) << Fuoco(f);
  EXPECT_EQ(Righe1(), "M/ROS:1 S/BLU:2");
}

// A price refused (the box turns red) and then typed right: the box is no
// longer marked.
TEST_F(LivelliQt, AValidPriceTypedOverARefusedOneClearsTheMark) {
  frmDDTDett& d = Linea();
  frmDDtDeLiv& f = Editor(d);
  const long normale = f.txt(60).BackColor();
  ASSERT_NO_FATAL_FAILURE(AlPrezzo(f));
  Svuota(f.txt(60));
  Digita("1,2,3");
  Tasto(Qt::Key_Tab);
  ASSERT_TRUE(AttendiFinche([&] { return !HaFuoco(f.txt(60)); }, "il fuoco fuori da txt(60)")) << Fuoco(f);
  ASSERT_EQ(f.txt(60).BackColor(), G().glColoreErrore) << f.txt(60).Text();
  {
    const long rosso = G().glColoreErrore;
    const QImage vista = ui::BackendQt::Widget(f.txt(60))->grab().toImage();
    ASSERT_EQ(vista.pixelColor(4, vista.height() / 2), QColor(rosso & 0xFF, (rosso >> 8) & 0xFF, (rosso >> 16) & 0xFF));
  }
  // Back to the price with Shift+Tab.
  QWidget* ora = QApplication::focusWidget();
  ASSERT_NE(ora, nullptr);
  QKeyEvent indietro(QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier);
  QApplication::sendEvent(ora, &indietro);
  LasciaLavorare();
  ASSERT_TRUE(AttendiFinche([&] { return HaFuoco(f.txt(60)); }, "il fuoco su txt(60)")) << Fuoco(f);
  Svuota(f.txt(60));
  Digita("12");
  Tasto(Qt::Key_Tab);
  ASSERT_TRUE(AttendiFinche([&] { return !HaFuoco(f.txt(60)); }, "il fuoco fuori da txt(60)")) << Fuoco(f);
  EXPECT_NE(f.txt(60).BackColor(), G().glColoreErrore) << f.txt(60).Text();
  EXPECT_EQ(f.txt(60).BackColor(), normale);
  // And so the screen shows it.
  const long rosso = G().glColoreErrore;
  const QColor errore(rosso & 0xFF, (rosso >> 8) & 0xFF, (rosso >> 16) & 0xFF);
  const QImage vista = ui::BackendQt::Widget(f.txt(60))->grab().toImage();
  EXPECT_NE(vista.pixelColor(4, vista.height() / 2), errore);
  EXPECT_EQ(Num(f.txt(60).Text()), 12);
  EXPECT_TRUE(qt_.messaggi.empty()) << qt_.messaggi.front();
}

// A price refused feeds no amount: a discount typed after it leaves the
// row's amount as it was; the price mended, the amount follows at once.
TEST_F(LivelliQt, ARefusedPriceFeedsNoAmountUntilItIsMended) {
  frmDDTDett& d = Linea();
  frmDDtDeLiv& f = Editor(d);
  ASSERT_NO_FATAL_FAILURE(AlPrezzo(f));
  const double qta = Num(f.txt(50).Text());
  ASSERT_GT(qta, 0);
  Svuota(f.txt(60));
  Digita("10.5");
  Tasto(Qt::Key_Tab);
  ASSERT_TRUE(AttendiFinche([&] { return !HaFuoco(f.txt(60)); }, "il fuoco fuori da txt(60)")) << Fuoco(f);
  ASSERT_EQ(f.txt(60).BackColor(), G().glColoreErrore) << f.txt(60).Text();
  const std::string importo = f.txt(70).Text();
  QWidget* sconto = ui::BackendQt::Widget(f.txt(80));
  ASSERT_TRUE(sconto && sconto->isVisible() && sconto->isEnabled());
  sconto->setFocus(Qt::MouseFocusReason);
  Clic(sconto);
  ASSERT_TRUE(AttendiFinche([&] { return HaFuoco(f.txt(80)); }, "il fuoco su txt(80)")) << Fuoco(f);
  Svuota(f.txt(80));
  Digita("10");
  Tasto(Qt::Key_Tab);
  ASSERT_TRUE(AttendiFinche([&] { return !HaFuoco(f.txt(80)); }, "il fuoco fuori da txt(80)")) << Fuoco(f);
  ASSERT_EQ(f.txt(80).Text(), "10");
  EXPECT_EQ(f.txt(70).Text(), importo) << "computed from the refused price";
  // Mended.
  QWidget* prezzo = ui::BackendQt::Widget(f.txt(60));
  prezzo->setFocus(Qt::MouseFocusReason);
  Clic(prezzo);
  ASSERT_TRUE(AttendiFinche([&] { return HaFuoco(f.txt(60)); }, "il fuoco su txt(60)")) << Fuoco(f);
  Svuota(f.txt(60));
  Digita("10,5");
  Tasto(Qt::Key_Tab);
  ASSERT_TRUE(AttendiFinche([&] { return !HaFuoco(f.txt(60)); }, "il fuoco fuori da txt(60)")) << Fuoco(f);
  EXPECT_NE(f.txt(60).BackColor(), G().glColoreErrore);
  EXPECT_NEAR(Num(f.txt(70).Text()), qta * 10.5 * 0.9, 0.01) << f.txt(70).Text();
}

// The same, the valid price leaving its box each way a user leaves it: a
// click on another box, Enter, the save's Alt+S; and the refused one left by
// a click too.
TEST_F(LivelliQt, AValidPriceClearsTheMarkHoweverTheBoxIsLeft) {
  // A click of the window system gives the box the keyboard before the
  // press reaches it (an event sent by hand does not).
  const auto Clic = [](QWidget* w) {
    if (w->focusPolicy() & Qt::ClickFocus) w->setFocus(Qt::MouseFocusReason);
    prova::Clic(w);
  };
  const long rosso = G().glColoreErrore;
  const QColor errore(rosso & 0xFF, (rosso >> 8) & 0xFF, (rosso >> 16) & 0xFF);
  struct Modo {
    const char* nome;
    bool rifiutoConClic;
    std::function<void(frmDDtDeLiv&)> esci;
  };
  const auto tasti = [](int key, Qt::KeyboardModifiers m, const QString& t) {
    QWidget* w = QApplication::focusWidget();
    ASSERT_NE(w, nullptr);
    QKeyEvent giu(QEvent::KeyPress, key, m, t);
    QApplication::sendEvent(w, &giu);
    QKeyEvent su(QEvent::KeyRelease, key, m, t);
    QApplication::sendEvent(w, &su);
    LasciaLavorare();
  };
  const std::vector<Modo> modi = {
      {"click", false, [&](frmDDtDeLiv& f) { Clic(ui::BackendQt::Widget(f.txt(50))); }},
      {"Enter", false, [&](frmDDtDeLiv&) { tasti(Qt::Key_Return, Qt::NoModifier, "\r"); }},
      {"Alt+S", false, [&](frmDDtDeLiv&) { tasti(Qt::Key_S, Qt::AltModifier, "s"); }},
      {"click after a click", true, [&](frmDDtDeLiv& f) { Clic(ui::BackendQt::Widget(f.txt(50))); }},
  };
  for (const Modo& m : modi) {
    SCOPED_TRACE(m.nome);
    frmDDTDett& d = Linea();
    frmDDtDeLiv& f = Editor(d);
    const long normale = f.txt(60).BackColor();
    ASSERT_NO_FATAL_FAILURE(AlPrezzo(f));
    Svuota(f.txt(60));
    Digita("1,2,3");
    if (m.rifiutoConClic) Clic(ui::BackendQt::Widget(f.txt(50)));
    else Tasto(Qt::Key_Tab);
    ASSERT_EQ(f.txt(60).BackColor(), rosso) << f.txt(60).Text();
    // back into the price with a click, the refused text typed over
    Clic(ui::BackendQt::Widget(f.txt(60)));
    ASSERT_TRUE(AttendiFinche([&] { return HaFuoco(f.txt(60)); }, "il fuoco su txt(60)")) << Fuoco(f);
    Svuota(f.txt(60));
    Digita("12");
    m.esci(f);
    // (the save may leave the keyboard where it was: its steps are done)
    ASSERT_TRUE(AttendiFinche([&] { return !HaFuoco(f.txt(60)) || !f.Visible() || !f.timLinPag().Enabled(); }, "il fuoco fuori da txt(60), o la finestra chiusa, o il timer della pagina fermo"))
        << Fuoco(f);
    LasciaLavorare();
    EXPECT_NE(f.txt(60).BackColor(), rosso) << f.txt(60).Text() << " in " << Fuoco(f) << ", state "
                                            << f.ogLinPag().Stato();
    // (a box that keeps the keyboard shows the colour of the one being typed in)
    if (!HaFuoco(f.txt(60))) {
      EXPECT_EQ(f.txt(60).BackColor(), normale) << f.txt(60).Text();
    }
    if (f.Visible()) {
      const QImage vista = ui::BackendQt::Widget(f.txt(60))->grab().toImage();
      EXPECT_NE(vista.pixelColor(4, vista.height() / 2), errore);
    }
    if (f.Caricata()) f.Unload();
    if (d.Caricata()) d.Unload();
    LasciaLavorare();
  }
  EXPECT_TRUE(qt_.messaggi.empty()) << qt_.messaggi.front();
}

// The rows of a printed DDT's line say "Non Modificabile", and are: no box
// of the row takes the keyboard, by a click or by Tab, so nothing typed is
// taken and silently dropped; the rows stay readable, the grid walks them.
TEST_F(LivelliQt, APrintedDdtsRowsTakeNeitherTheKeyboardNorWhatIsTyped) {
  const auto Clic = ClicDelSistema;
  frmDDTDett& d = Righe(kDdtStampato);
  d.ogLinPag().EseguiTasto("Inizio");
  ASSERT_EQ(d.txt(20).Text(), kArticoloTaglie);
  frmDDtDeLiv& f = Editor(d);
  ASSERT_TRUE(InPrimoPiano(f));
  ASSERT_TRUE(AttendiFinche([&] { return !f.timLinPag().Enabled(); }, "il timer della pagina fermo"));
  EXPECT_TRUE(MostratoQt(f.label1(28)));
  const std::string righe = Valore("Select Count(*) as n from DdtLivApp Where Anno = 2026 And NumRif = " +
                                       std::to_string(kDdtStampato) + " And Qta > 0",
                                   "n");
  const int campi[] = {30, 40, 50, 60, 70, 80, 90, 100, 110, 120};
  std::map<int, std::string> prima;
  for (int n : campi) prima[n] = f.txt(n).Text();
  ASSERT_NE(prima[50], "");
  for (int n : campi) {
    SCOPED_TRACE("txt(" + std::to_string(n) + ")");
    Clic(ui::BackendQt::Widget(f.txt(n)));
    EXPECT_FALSE(HaFuoco(f.txt(n))) << Fuoco(f);
    if (QApplication::focusWidget()) Digita("7");
    for (int m : campi) EXPECT_EQ(f.txt(m).Text(), prima[m]) << m;
  }
  // Tab round the whole window never stops in a row's box.
  for (int i = 0; i < 30 && QApplication::focusWidget(); ++i) {
    Tasto(Qt::Key_Tab);
    for (int n : campi) EXPECT_FALSE(HaFuoco(f.txt(n))) << n;
  }
  EXPECT_EQ(Valore("Select Count(*) as n from DdtLivApp Where Anno = 2026 And NumRif = " +
                       std::to_string(kDdtStampato) + " And Qta > 0",
                   "n"),
            righe);
  f.Unload();
  EXPECT_TRUE(qt_.messaggi.empty()) << qt_.messaggi.front();
}

// The level matrix of the printed DDT's sweater, opened with Alt+K, says
// "Non Modificabile" and means it: no cell nor detail field takes the
// keyboard, what is typed changes nothing, and "Esci" leaves the rows as
// they were.
TEST_F(LivelliQt, APrintedDdtsMatrixCellsTakeNeitherTheKeyboardNorWhatIsTyped) {
  frmDDTDett& d = Righe(kDdtStampato);
  d.ogLinPag().EseguiTasto("Inizio");
  ASSERT_EQ(d.txt(20).Text(), kArticoloTaglie);
  ui::BackendQt::Finestra(d)->activateWindow();
  ASSERT_TRUE(AttendiAttiva(d));
  {
    QWidget* w = QApplication::focusWidget() ? QApplication::focusWidget() : ui::BackendQt::Finestra(d);
    QKeyEvent giu(QEvent::KeyPress, Qt::Key_K, Qt::AltModifier);
    QApplication::sendEvent(w, &giu);
    QKeyEvent su(QEvent::KeyRelease, Qt::Key_K, Qt::AltModifier);
    QApplication::sendEvent(w, &su);
    LasciaLavorare();
  }
  ASSERT_TRUE(AttendiFinche([&] { return d.mfrmMatrice != nullptr; }, "la matrice con Alt+K"))
      << (qt_.messaggi.empty() ? "" : qt_.messaggi.back());
  frmGestLivelli& m = *d.mfrmMatrice;
  ui::BackendQt::Finestra(m)->activateWindow();
  ASSERT_TRUE(AttendiAttiva(m));
  EXPECT_TRUE(MostratoQt(m.label1(28)));
  const std::string sql = "Select Count(*) as n, Sum(Qta) as q from DdtLivApp Where Anno = 2026 And NumRif = " +
                          std::to_string(kDdtStampato);
  const std::string righe = Valore(sql, "n"), quantita = Valore(sql, "q");
  std::vector<ui::Controllo*> caselle;
  for (int k = 1; k <= m.K1() * m.K2(); ++k) caselle.push_back(&m.txtLiv(k));
  for (int n : {60, 70, 80, 90, 100, 110, 120}) caselle.push_back(&m.txt(n));
  std::map<ui::Controllo*, std::string> prima;
  for (ui::Controllo* c : caselle) prima[c] = c->Text();
  for (ui::Controllo* c : caselle) {
    SCOPED_TRACE(c->Name() + "(" + std::to_string(c->Index()) + ")");
    ClicDelSistema(ui::BackendQt::Widget(*c));
    EXPECT_FALSE(HaFuoco(*c));
    if (QApplication::focusWidget()) Digita("7");
    for (ui::Controllo* a : caselle) EXPECT_EQ(a->Text(), prima[a]) << a->Name() << a->Index();
  }
  // Tab round the whole window never stops in a cell or a detail field.
  for (int i = 0; i < 30 && QApplication::focusWidget(); ++i) {
    Tasto(Qt::Key_Tab);
    for (ui::Controllo* c : caselle) EXPECT_FALSE(HaFuoco(*c)) << c->Name() << c->Index();
  }
  Clic(ui::BackendQt::Widget(m.C("ComAnnulla")));
  ASSERT_TRUE(AttendiFinche([&] { return d.mfrmMatrice == nullptr; }, "la matrice chiusa"));
  EXPECT_EQ(Valore(sql, "n"), righe);
  EXPECT_EQ(Valore(sql, "q"), quantita);
  EXPECT_TRUE(qt_.messaggi.empty()) << qt_.messaggi.front();
}

// A row of the grid clicked while the quantity typed on the panel is not
// saved: "Annulla" to the question leaves the panel's row current and the
// only one highlighted, with the quantity typed; "Sì" saves it and shows
// the row clicked.
TEST_F(LivelliQt, ARowClickedWithAQuantityTypedIsAskedAbout) {
  frmDDTDett& d = Linea();
  frmDDtDeLiv& f = Editor(d);
  ASSERT_TRUE(InPrimoPiano(f));
  ASSERT_TRUE(AttendiFinche([&] { return !f.timLinPag().Enabled() && HaFuoco(f.txt(50)); }, "il fuoco su txt(50)"))
      << Fuoco(f);
  ASSERT_EQ(f.txt(30).Text(), kTagliaM);
  Svuota(f.txt(50));
  Digita("9");
  auto& g = static_cast<ui::Griglia&>(f.C("dbgRiga"));
  auto* v = qobject_cast<QTableView*>(ui::BackendQt::Widget(g));
  ASSERT_NE(v, nullptr);
  auto evidenziate = [&] {
    std::set<int> r;
    for (const QModelIndex& i : v->selectionModel()->selectedIndexes()) r.insert(i.row());
    return r;
  };
  risposteBox_ = {vb::vbCancel};
  ClicRiga(g, 1);
  EXPECT_TRUE(risposteBox_.empty());
  EXPECT_EQ(f.txt(30).Text(), kTagliaM);
  EXPECT_EQ(Num(f.txt(50).Text()), 9);
  EXPECT_EQ(v->currentIndex().row(), 0);
  EXPECT_EQ(evidenziate(), std::set<int>{0});
  EXPECT_EQ(Righe1(), "M/ROS:1 S/BLU:2");
  risposteBox_ = {vb::vbYes};
  ClicRiga(g, 1);
  EXPECT_TRUE(risposteBox_.empty());
  EXPECT_EQ(Righe1(), "M/ROS:9 S/BLU:2");
  EXPECT_EQ(f.txt(30).Text(), kTagliaS);
  EXPECT_EQ(v->currentIndex().row(), 1);
  EXPECT_EQ(evidenziate(), std::set<int>{1});
  EXPECT_TRUE(qt_.messaggi.empty()) << qt_.messaggi.front();
  f.Unload();
}

}  // namespace
}  // namespace prova
