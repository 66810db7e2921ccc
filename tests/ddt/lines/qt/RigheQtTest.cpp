// The line window on the screen (Qt, offscreen): the lines of demo DDT 3
// with the first page, the second page, and the panel of a descriptive
// line. Every shown caption is whole in its width and no two shown
// controls of one container overlap; the pictures are kept in the tests'
// folder to be looked at.
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QImage>
#include <QAbstractButton>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableView>
#include <QToolBar>
#include <QWidget>
#include <QWindow>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "common/frmMsgCom.h"
#include "ddt/header/qt/QtTestata.h"
#include "ddt/lines/RigheProva.h"
#include "ddt/lines/qt/UtenteQt.h"
#include "platform/linguaggio/MsgBox.h"
#include "platform/linguaggio/Testo.h"
#include "platform/qt/BackendQt.h"
#include "platform/qt/ProvaQt.h"
#include "platform/ui/Griglia.h"

namespace prova {
namespace {
using namespace dati::demo;

class RigheQt : public SuQt<RigheProva> {
 protected:
  // Shown on the screen, up through its containers.
  static bool Mostrato(const ui::Controllo& c) {
    QWidget* w = ui::BackendQt::Widget(c);
    return w && w->isVisible();
  }

  // Every shown label holds its caption whole, every shown button and
  // check box its text.
  static void DidascalieIntere(ui::Form& f) {
    for (const auto& c : f.Controlli()) {
      if ((c->tipo() == ui::Tipo::CommandButton || c->tipo() == ui::Tipo::CheckBox) && Mostrato(*c)) {
        auto* b = qobject_cast<QAbstractButton*>(ui::BackendQt::Widget(*c));
        if (!b) continue;
        QString t = b->text();
        t.remove('&');
        const int margine = c->tipo() == ui::Tipo::CheckBox ? 24 : 8;
        EXPECT_LE(QFontMetrics(b->font()).horizontalAdvance(t) + margine, b->width())
            << c->Name() << "(" << c->Index() << "): " << t.toStdString();
      }
      if (c->tipo() != ui::Tipo::Label || !Mostrato(*c)) continue;
      auto* l = qobject_cast<QLabel*>(ui::BackendQt::Widget(*c));
      if (!l || l->text().isEmpty()) continue;
      EXPECT_LE(QFontMetrics(l->font()).horizontalAdvance(l->text()), l->contentsRect().width())
          << c->Name() << "(" << c->Index() << "): " << l->text().toStdString();
    }
  }

  // No two shown controls of one container cover each other, and each
  // lies inside its container.
  static void NessunaSovrapposizione(ui::Form& f) {
    std::vector<ui::Controllo*> mostrati;
    for (const auto& c : f.Controlli()) {
      if (!Mostrato(*c)) continue;
      if (c->tipo() == ui::Tipo::Toolbar || c->tipo() == ui::Tipo::StatusBar || c->tipo() == ui::Tipo::Timer) continue;
      if (c->Width() <= 0 || c->Height() <= 0) continue;
      // the focus traps sit below the main page on purpose, out of sight
      if (c->Name() == "TextSpost") continue;
      mostrati.push_back(c.get());
    }
    for (size_t i = 0; i < mostrati.size(); ++i) {
      const ui::Controllo& a = *mostrati[i];
      if (const ui::Controllo* k = a.Container()) {
        EXPECT_LE(a.Left() + a.Width(), k->Width()) << a.Name() << "(" << a.Index() << ") in " << k->Name();
        EXPECT_LE(a.Top() + a.Height(), k->Height()) << a.Name() << "(" << a.Index() << ") in " << k->Name();
      }
      for (size_t j = i + 1; j < mostrati.size(); ++j) {
        const ui::Controllo& b = *mostrati[j];
        if (a.Container() != b.Container()) continue;
        const bool copre = a.Left() < b.Left() + b.Width() && b.Left() < a.Left() + a.Width() &&
                           a.Top() < b.Top() + b.Height() && b.Top() < a.Top() + a.Height();
        // The tab strip holds its pages.
        const bool schede = a.tipo() == ui::Tipo::TabStrip || b.tipo() == ui::Tipo::TabStrip;
        EXPECT_FALSE(copre && !schede) << a.Name() << "(" << a.Index() << ") / " << b.Name() << "(" << b.Index() << ")";
      }
    }
  }

  // Where a control's widget is, in its window.
  static QRect Posto(const ui::Controllo& c, QWidget* finestra) {
    QWidget* w = ui::BackendQt::Widget(c);
    return w ? QRect(w->mapTo(finestra, QPoint(0, 0)), w->size()) : QRect();
  }

  // The line panel shows whole inside the window, the grid above it and
  // the status bar right below it.
  static void PannelloInVista(frmDDTDett& d) {
    QWidget* fin = ui::BackendQt::Finestra(d);
    ASSERT_NE(fin, nullptr);
    const QRect pannello = Posto(d.C("PicDett", 0), fin), griglia = Posto(d.dbgRiga(), fin),
                stato = Posto(d.C("staMessaggi"), fin);
    EXPECT_TRUE(Mostrato(d.C("PicDett", 0)));
    EXPECT_TRUE(Mostrato(d.txt(20)));
    EXPECT_TRUE(Mostrato(d.txt(30)));
    // (a narrower window cuts the panel at its right, as it always did)
    EXPECT_TRUE(pannello.top() >= 0 && pannello.bottom() < fin->height() && pannello.left() < fin->width())
        << "window " << fin->width() << "x" << fin->height() << ", panel bottom " << pannello.bottom();
    EXPECT_LE(griglia.bottom(), pannello.top());
    EXPECT_GT(griglia.height(), 0);
    // 2 pixels of rounding between twips and pixels
    EXPECT_LE(std::abs(stato.top() - (pannello.bottom() + 1)), 4) << stato.top() << " " << pannello.bottom();
    EXPECT_LE(std::abs(stato.bottom() - (fin->height() - 1)), 4) << stato.bottom() << " " << fin->height();
  }

  void Foto(frmDDTDett& d, const std::string& nome) {
    LasciaLavorare();
    DidascalieIntere(d);
    NessunaSovrapposizione(d);
    const std::string png = FileSchermata(nome);
    ASSERT_TRUE(ui::SalvaSchermata(d, png));
    EXPECT_FALSE(QImage(QString::fromStdString(png)).isNull());
  }
};

TEST_F(RigheQt, TheLinesOfDemoDdt3OnTheirFirstAndSecondPage) {
  frmDDTDett& d = Righe(kDdtModificabile);
  ASSERT_TRUE(AttendiIncorniciata(d));
  EXPECT_TRUE(Mostrato(d.dbgRiga()));
  EXPECT_TRUE(Mostrato(d.txt(20)));
  EXPECT_TRUE(Mostrato(d.txt(30)));
  EXPECT_GT(d.dbgRiga().NumRighe(), 0);
  Foto(d, "righe-pagina1.png");

  // The second page in front.
  d.C("TasPagine").SetSelectedTab(2);
  d.C("PicDati", 1).SetVisible(false);
  d.C("PicDati", 2).SetVisible(true);
  EXPECT_TRUE(Mostrato(d.txt(420)));
  EXPECT_TRUE(Mostrato(d.cob(410)));
  Foto(d, "righe-pagina2.png");
  EXPECT_TRUE(qt_.messaggi.empty()) << qt_.messaggi.front();
}

// The first opening in the program's life, as the header opens it: the
// line panel stands under the grid inside the window, and F10 there starts
// a line instead of closing the window. Fitted to a smaller screen,
// maximised and restored by the window system, the panel keeps to the
// window's bottom edge and the grid takes the room.
TEST_F(RigheQt, TheFirstOpeningShowsTheLinePanelWhereverTheWindowGoes) {
  ASSERT_FALSE(frmDDTDett::Creata());
  frmDDTDett& d = Righe(kDdtModificabile);
  ASSERT_TRUE(AttendiIncorniciata(d));
  QWidget* fin = ui::BackendQt::Finestra(d);
  ASSERT_NE(fin, nullptr);
  {
    SCOPED_TRACE("opened");
    PannelloInVista(d);
  }
  auto& p = d.ogLinPag();
  ASSERT_EQ(p.Stato(), 1);
  Tasto(fin, Qt::Key_F10);
  EXPECT_TRUE(d.Caricata() && d.Visible());
  EXPECT_EQ(p.Stato(), 2);
  {
    SCOPED_TRACE("F10");
    PannelloInVista(d);
  }
  ASSERT_EQ(p.EseguiTasto("Annulla"), "");

  // (through the platform's window, as a window manager does it)
  const QSize progetto = fin->size();
  fin->windowHandle()->resize(progetto.width() - 60, progetto.height() - 40);
  EXPECT_TRUE(AttendiFinche([&] { return fin->height() == progetto.height() - 40; }, "la finestra ridotta"));
  {
    SCOPED_TRACE("fitted to the screen");
    EXPECT_EQ(fin->height(), progetto.height() - 40);
    PannelloInVista(d);
  }
  const int grigliaBassa = Posto(d.dbgRiga(), fin).height();
  fin->showMaximized();
  EXPECT_TRUE(AttendiFinche([&] { return fin->isMaximized() && fin->height() > progetto.height() - 40; },
                            "la finestra ingrandita"));
  {
    SCOPED_TRACE("maximised");
    ASSERT_TRUE(fin->isMaximized());
    EXPECT_EQ(d.WindowState(), ui::vbMaximized);
    EXPECT_GT(fin->height(), progetto.height() - 40);
    PannelloInVista(d);
    EXPECT_GT(Posto(d.dbgRiga(), fin).height(), grigliaBassa);
  }
  fin->showNormal();
  EXPECT_TRUE(AttendiFinche([&] { return !fin->isMaximized() && fin->height() == progetto.height() - 40; },
                            "la finestra ripristinata"));
  {
    SCOPED_TRACE("restored");
    EXPECT_EQ(d.WindowState(), ui::vbNormal);
    EXPECT_EQ(fin->height(), progetto.height() - 40);
    PannelloInVista(d);
  }
  EXPECT_TRUE(qt_.messaggi.empty()) << qt_.messaggi.front();
}

// A line typed and saved shows on the screen's grid with the description
// and the revenue account its article brought, without opening the window
// again.
TEST_F(RigheQt, ANewLineShowsItsDescriptionAndAccountOnTheGridAtOnce) {
  frmDDTDett& d = Righe(kDdtModificabile);
  ASSERT_TRUE(AttendiAttiva(d));
  prova::NuovaRiga(d, kArticoloViti, "3");
  const std::string descrizione = vb::Trim(d.txt(26).Text()), conto = vb::Trim(d.txt(160).Text());
  ASSERT_FALSE(descrizione.empty());
  ASSERT_FALSE(conto.empty());
  Barra(d.C("tolLinPag"), "Salva");
  EXPECT_TRUE(qt_.messaggi.empty()) << qt_.messaggi.front();
  const int riga = RigaDi(d.dbgRiga(), kArticoloViti);
  ASSERT_GE(riga, 0);
  EXPECT_EQ(vb::Trim(Cella(d.dbgRiga(), riga, "_Descrizione")), descrizione);
  EXPECT_EQ(vb::Trim(Cella(d.dbgRiga(), riga, "ContoRicavo")), conto);
}

// The description box takes no more than its column's 100 characters,
// typed or pasted; what the table still refuses is told in a message
// window.
TEST_F(RigheQt, ABoxTakesWhatItsColumnHoldsAndARefusalIsAWindow) {
  const vb::GestoreMsgBox prima = vb::ImpostaGestoreMsgBox(frmMsgCom::MsgBoxFinestra);
  struct Ripristino {
    vb::GestoreMsgBox g;
    ~Ripristino() { vb::ImpostaGestoreMsgBox(g); }
  } ripristino{prima};
  frmDDTDett& d = Righe(kDdtModificabile);
  ASSERT_TRUE(AttendiAttiva(d));
  prova::NuovaRiga(d, kArticoloViti, "1");
  auto* box = qobject_cast<QLineEdit*>(ui::BackendQt::Widget(d.txt(26)));
  ASSERT_NE(box, nullptr);
  auto tasto = [&](int key, Qt::KeyboardModifiers m) {
    QKeyEvent giu(QEvent::KeyPress, key, m);
    QApplication::sendEvent(box, &giu);
    QKeyEvent su(QEvent::KeyRelease, key, m);
    QApplication::sendEvent(box, &su);
    LasciaLavorare();
  };
  auto digita = [&](char c, int volte) {
    for (int i = 0; i < volte; ++i) {
      QKeyEvent giu(QEvent::KeyPress, QChar(c).toUpper().unicode(), Qt::NoModifier, QString(QChar(c)));
      QApplication::sendEvent(box, &giu);
      QKeyEvent su(QEvent::KeyRelease, QChar(c).toUpper().unicode(), Qt::NoModifier, QString(QChar(c)));
      QApplication::sendEvent(box, &su);
    }
    LasciaLavorare();
  };
  Clic(d.txt(26));
  tasto(Qt::Key_A, Qt::ControlModifier);
  digita('d', 300);
  EXPECT_EQ(d.txt(26).Text(), std::string(100, 'd'));
  EXPECT_EQ(box->text().toStdString(), std::string(100, 'd'));
  // The keys past the end were refused with a word on the status bar.
  EXPECT_EQ(d.C("staMessaggi").Elem("Messaggio").Caption, "Casella piena: al massimo 100 caratteri");
  QGuiApplication::clipboard()->setText(QString(10000, QChar('e')));
  tasto(Qt::Key_A, Qt::ControlModifier);
  tasto(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(d.txt(26).Text(), std::string(100, 'e'));
  EXPECT_EQ(box->text().toStdString(), std::string(100, 'e'));
  EXPECT_EQ(d.C("staMessaggi").Elem("Messaggio").Caption,
            "Testo incollato troppo lungo: tenuti i primi 100 caratteri");

  // Refused by the table all the same: the user reads why.
  db_->Motore(conn_).Esegui("CREATE TRIGGER RigaRifiutata BEFORE INSERT ON DdtDettApp WHEN NEW.Descrizione Like 'eee%' "
      "BEGIN SELECT RAISE(ABORT, 'Descrizione non accettata dalla tabella'); END");
  qt_.messaggi.clear();
  Barra(d.C("tolLinPag"), "Salva");
  bool detto = false;
  for (const auto& m : qt_.messaggi) detto = detto || m.find("Descrizione non accettata dalla tabella") != std::string::npos;
  EXPECT_TRUE(detto) << (qt_.messaggi.empty() ? "no message window" : qt_.messaggi.front());
  EXPECT_EQ(d.ogLinPag().Stato(), 2);
  // The line stays as typed, to be mended.
  EXPECT_EQ(d.txt(30).Text(), "1");
  EXPECT_EQ(d.txt(26).Text(), std::string(100, 'e'));
  db_->Motore(conn_).Esegui("DROP TRIGGER RigaRifiutata");
}

TEST_F(RigheQt, TheFirstPageWithEveryOptionalFieldShown) {
  ParPers("Vendite", "QtaDaDimen", "S");
  G().gsDescPersDet1 = "Colore";
  G().gsDescPersDet2 = "Finitura";
  G().gsDescPersDet3 = "Taglia";
  G().gsDescPersDet4 = "Lotto cliente";
  frmDDTDett& d = Righe(kDdtModificabile);
  // What a margin-scheme document, a batch search and a stock warning add.
  d.C("PicBeneUsato").SetVisible(true);
  d.C("ComHlp", 220).SetVisible(true);
  d.label1(210).SetVisible(true);
  d.C("com", 117).SetVisible(true);
  d.C("ComPartLotti").SetVisible(true);
  for (int n : {23, 24, 20}) d.label1(n).SetVisible(true);
  d.label1(28).SetVisible(true);
  LasciaLavorare();
  for (int n : {220, 230, 265, 267, 250, 260, 270, 195}) EXPECT_TRUE(Mostrato(d.txt(n))) << n;
  Foto(d, "righe-pagina1-tutto.png");
}

TEST_F(RigheQt, ADescriptiveLineShowsItsOwnPanel) {
  frmDDTDett& d = Righe(kDdtModificabile);
  ASSERT_EQ(d.ogLinPag().EseguiTasto("Nuovo"), "");
  d.ComTipoRiga_Click(0);
  ASSERT_EQ(d.txt(18).Text(), "D");
  d.txt(425).SetText("Merce consegnata al piano terra, scarico a cura del destinatario");
  LasciaLavorare();
  EXPECT_TRUE(Mostrato(d.txt(425)));
  EXPECT_TRUE(Mostrato(d.cob(435)));
  EXPECT_FALSE(Mostrato(d.txt(20)));
  EXPECT_EQ(d.cob(435).Text(), "Anche sul doc. di Evasione");
  Foto(d, "righe-descrittiva.png");

  // And the panel of a command line.
  d.ComTipoRiga_Click(2);
  ASSERT_EQ(d.txt(18).Text(), "C");
  LasciaLavorare();
  EXPECT_TRUE(Mostrato(d.cob(900)));
  Foto(d, "righe-comando.png");
}

// A grid the user took to its right-hand columns opens again on its first
// ones, "Articolo" and "_Descrizione" in view.
TEST_F(RigheQt, AGridLeftOnItsLastColumnsOpensAgainOnItsFirst) {
  frmDDTDett& d = Righe(kDdtModificabile);
  ASSERT_TRUE(AttendiAttiva(d));
  QTableView* v = VistaRighe(d);
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(ColonnaInVista(d, "Articolo"));
  // A click on the last shown column of the first row.
  int ultima = v->model()->columnCount() - 1;
  while (ultima > 0 && v->isColumnHidden(ultima)) --ultima;
  const QModelIndex i = v->model()->index(0, ultima);
  v->scrollTo(i);
  LasciaLavorare();
  const QRect r = v->visualRect(i);
  const QPointF p(r.center()), globale(v->viewport()->mapToGlobal(r.center()));
  QMouseEvent premi(QEvent::MouseButtonPress, p, globale, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(v->viewport(), &premi);
  QMouseEvent lascia(QEvent::MouseButtonRelease, p, globale, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(v->viewport(), &lascia);
  LasciaLavorare();
  ASSERT_EQ(d.dbgRiga().Col(), ultima);
  ASSERT_GT(v->horizontalScrollBar()->value(), 0);
  ASSERT_FALSE(ColonnaInVista(d, "Articolo"));

  Barra(d.tolLinPag(), "Chiudi");
  ASSERT_FALSE(d.Caricata()) << (qt_.messaggi.empty() ? "" : qt_.messaggi.back());
  f_->ButtonComando("Dettaglio");
  ASSERT_TRUE(d.Caricata());
  Tick(d);
  LasciaLavorare();
  v = VistaRighe(d);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->horizontalScrollBar()->value(), 0);
  EXPECT_TRUE(ColonnaInVista(d, "Articolo"));
  EXPECT_TRUE(ColonnaInVista(d, "_Descrizione"));
  const std::string png = FileSchermata("righe-riaperte.png");
  ASSERT_TRUE(ui::SalvaSchermata(d, png));
  EXPECT_TRUE(qt_.messaggi.empty()) << qt_.messaggi.front();
}

// A price refused turns the box red; a valid one typed over it takes the
// colour away, however the user leaves the box.
TEST_F(RigheQt, AValidPriceTypedOverARefusedOneClearsTheMarkHoweverTheBoxIsLeft) {
  // A click of the window system: the box takes the keyboard before the
  // press reaches it (an event sent by hand does not give it).
  const auto ClicConFuoco = [](ui::Controllo& c) {
    QWidget* w = ui::BackendQt::Widget(c);
    ASSERT_NE(w, nullptr);
    if (w->focusPolicy() & Qt::ClickFocus) w->setFocus(Qt::MouseFocusReason);
    Clic(w);
  };
  const auto HaFuoco = [](const ui::Controllo& c) {
    QWidget* w = ui::BackendQt::Widget(c);
    return w && QApplication::focusWidget() == w;
  };
  // What the box holds cleared with the keys, then `testo` typed.
  const auto Riscrivi = [](QWidget* fin, const ui::Controllo& c, const std::string& testo) {
    Tasto(fin, Qt::Key_End);
    for (size_t i = 0, n = QString::fromStdString(c.Text()).size(); i < n; ++i)
      Tasto(fin, Qt::Key_Backspace, Premuto{.poi = false});
    Digita(fin, testo);
  };
  const long rosso = G().glColoreErrore;
  const QColor errore(rosso & 0xFF, (rosso >> 8) & 0xFF, (rosso >> 16) & 0xFF);
  struct Modo {
    const char* nome;
    std::function<void(frmDDTDett&, QWidget*)> esci;
  };
  const std::vector<Modo> modi = {
      {"Tab", [](frmDDTDett&, QWidget* fin) { Tasto(fin, Qt::Key_Tab); }},
      {"click", [&](frmDDTDett& d, QWidget*) { ClicConFuoco(d.txt(30)); }},
      {"Enter", [](frmDDTDett&, QWidget* fin) { Tasto(fin, Qt::Key_Return, {.testo = "\r"}); }},
      {"Alt+S", [](frmDDTDett&, QWidget* fin) { Tasto(fin, Qt::Key_S, Qt::AltModifier, "s"); }},
  };
  for (const Modo& m : modi) {
    SCOPED_TRACE(m.nome);
    frmDDTDett& d = Righe(kDdtModificabile);
    ASSERT_TRUE(AttendiAttiva(d));
    QWidget* fin = ui::BackendQt::Finestra(d);
    ASSERT_NE(fin, nullptr);
    ClicRiga(d.dbgRiga(), 0);
    const long normale = d.txt(60).BackColor();
    ClicConFuoco(d.txt(60));
    ASSERT_TRUE(HaFuoco(d.txt(60)));
    Riscrivi(fin, d.txt(60), "1,2,3");
    Tasto(fin, Qt::Key_Tab);
    ASSERT_EQ(d.txt(60).BackColor(), rosso) << d.txt(60).Text();
    ClicConFuoco(d.txt(60));
    ASSERT_TRUE(HaFuoco(d.txt(60)));
    Riscrivi(fin, d.txt(60), "12");
    m.esci(d, fin);
    LasciaLavorare();
    EXPECT_NE(d.txt(60).BackColor(), rosso) << d.txt(60).Text();
    if (!HaFuoco(d.txt(60))) {
      EXPECT_EQ(d.txt(60).BackColor(), normale) << d.txt(60).Text();
    }
    const QImage vista = ui::BackendQt::Widget(d.txt(60))->grab().toImage();
    EXPECT_NE(vista.pixelColor(4, vista.height() / 2), errore);
    d.ogLinPag().EseguiTasto("Annulla");
    d.Unload();
    LasciaLavorare();
  }
  EXPECT_TRUE(qt_.messaggi.empty()) << qt_.messaggi.front();
}

}  // namespace
}  // namespace prova
