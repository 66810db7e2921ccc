#pragma once
// What the user does to the line window on the screen: keys and clicks sent
// as the window system sends them, the toolbar's buttons clicked, boxes
// typed into, and what the screen's grid shows. After each, what the
// program does on its own once the event is over is let run
// (support/AttesaQt.h); what the window manager answers is waited for by
// name where a test needs it.
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTableView>
#include <QToolBar>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>

#include "ddt/lines/frmDDTDett.h"
#include "platform/linguaggio/Testo.h"
#include "platform/qt/BackendQt.h"
#include "platform/ui/Griglia.h"
#include "support/AttesaQt.h"

namespace prova {

// A left click in the middle of a control, as the mouse gives it.
inline void Clic(QWidget* w) {
  const QPointF p(w->rect().center()), globale(w->mapToGlobal(w->rect().center()));
  QMouseEvent premi(QEvent::MouseButtonPress, p, globale, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &premi);
  QMouseEvent lascia(QEvent::MouseButtonRelease, p, globale, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &lascia);
  LasciaLavorare();
}
inline void Clic(ui::Controllo& c) {
  QWidget* w = ui::BackendQt::Widget(c);
  ASSERT_NE(w, nullptr) << c.Name();
  Clic(w);
}

// A key pressed and released where the window's keyboard is; `poi` false
// when more keys follow at once, as a user types them.
inline void Tasto(QWidget* finestra, int key, Qt::KeyboardModifiers tasti = Qt::NoModifier,
                  const QString& testo = {}, bool poi = true) {
  QWidget* w = QApplication::focusWidget();
  if (!w || w->window() != finestra) w = finestra;
  QKeyEvent giu(QEvent::KeyPress, key, tasti, testo);
  QApplication::sendEvent(w, &giu);
  QKeyEvent su(QEvent::KeyRelease, key, tasti, testo);
  QApplication::sendEvent(w, &su);
  if (poi) LasciaLavorare();
}
// The rest by name, in that order: Tasto(fin, key, {.testo = "\r"}).
struct Premuto {
  Qt::KeyboardModifiers tasti = Qt::NoModifier;
  QString testo = {};
  bool poi = true;
};
inline void Tasto(QWidget* finestra, int key, const Premuto& p) { Tasto(finestra, key, p.tasti, p.testo, p.poi); }
inline void Digita(QWidget* finestra, const std::string& testo) {
  for (char c : testo) {
    const QChar q = QChar::fromLatin1(c);
    const int key = q.isLetter() ? q.toUpper().unicode() : (c == '-' ? int(Qt::Key_Minus) : int(q.unicode()));
    Tasto(finestra, key, {.testo = QString(q), .poi = false});
  }
  LasciaLavorare();
}
// Typed into a box clicked first.
inline void Digita(ui::Controllo& c, const std::string& testo) {
  Clic(c);
  QWidget* w = ui::BackendQt::Widget(c);
  ASSERT_NE(w, nullptr);
  for (char k : testo) {
    const QChar q = QChar::fromLatin1(k);
    const int key = q.isLetter() ? q.toUpper().unicode() : (k == '-' ? int(Qt::Key_Minus) : int(q.unicode()));
    QKeyEvent giu(QEvent::KeyPress, key, Qt::NoModifier, QString(q));
    QApplication::sendEvent(w, &giu);
    QKeyEvent su(QEvent::KeyRelease, key, Qt::NoModifier, QString(q));
    QApplication::sendEvent(w, &su);
  }
  LasciaLavorare();
}

// The toolbar's button of a command, clicked.
inline void Barra(ui::Controllo& barra, const std::string& key) {
  auto* b = qobject_cast<QToolBar*>(ui::BackendQt::Widget(barra));
  ASSERT_NE(b, nullptr);
  for (QAction* a : b->actions()) {
    if (a->data().toString().toStdString() != key) continue;
    QWidget* t = b->widgetForAction(a);
    ASSERT_TRUE(t && t->isVisible() && a->isEnabled()) << key;
    Clic(t);
    return;
  }
  FAIL() << "no button " << key;
}

// A new line of an article typed as the user types it: the code, the
// quantity, each box clicked.
inline void NuovaRiga(frmDDTDett& d, const std::string& articolo, const std::string& qta) {
  Barra(d.C("tolLinPag"), "Nuovo");
  ASSERT_EQ(d.ogLinPag().Stato(), 2);
  Digita(d.txt(20), articolo);
  ASSERT_EQ(d.txt(20).Text(), articolo);
  Digita(d.txt(30), qta);
  ASSERT_EQ(d.txt(30).Text(), qta);
}

// The text the screen's grid shows in a row and a column named by field.
inline std::string Cella(ui::Griglia& g, int riga, const std::string& campo) {
  auto* v = qobject_cast<QTableView*>(ui::BackendQt::Widget(g));
  if (!v) return "<no table>";
  for (int c = 0; c < g.NumColonne(); ++c)
    if (vb::UgualeTesto(g.Colonna(c).DataField, campo))
      return v->model()->data(v->model()->index(riga, c)).toString().toStdString();
  return "<no column " + campo + ">";
}
inline int RigaDi(ui::Griglia& g, const std::string& articolo) {
  auto* v = qobject_cast<QTableView*>(ui::BackendQt::Widget(g));
  if (!v) return -1;
  for (int r = 0; r < v->model()->rowCount(); ++r)
    if (vb::Trim(Cella(g, r, "Articolo")) == articolo) return r;
  return -1;
}

// A left click in the middle of a cell of the screen's grid.
inline void ClicCella(ui::Griglia& g, int riga, int col) {
  auto* v = qobject_cast<QTableView*>(ui::BackendQt::Widget(g));
  ASSERT_NE(v, nullptr);
  const QModelIndex i = v->model()->index(riga, col);
  v->scrollTo(i);
  const QRect r = v->visualRect(i);
  ASSERT_TRUE(r.isValid()) << "row " << riga << ", column " << col;
  QWidget* w = v->viewport();
  const QPointF p(r.center()), globale(w->mapToGlobal(r.center()));
  QMouseEvent premi(QEvent::MouseButtonPress, p, globale, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &premi);
  QMouseEvent lascia(QEvent::MouseButtonRelease, p, globale, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &lascia);
  LasciaLavorare();
}

// A left click on a row of the screen's grid (on its first shown column).
inline void ClicRiga(ui::Griglia& g, int riga) {
  auto* v = qobject_cast<QTableView*>(ui::BackendQt::Widget(g));
  ASSERT_NE(v, nullptr);
  int col = 0;
  while (col < v->model()->columnCount() && v->isColumnHidden(col)) ++col;
  ClicCella(g, riga, col);
}

// The lines' grid as the screen shows it.
inline QTableView* VistaRighe(frmDDTDett& d) {
  return qobject_cast<QTableView*>(ui::BackendQt::Widget(d.dbgRiga()));
}
// The column of that field shows, whole, inside the grid's view.
inline bool ColonnaInVista(frmDDTDett& d, const std::string& campo) {
  QTableView* v = VistaRighe(d);
  ui::Griglia& g = d.dbgRiga();
  for (int c = 0; c < g.NumColonne(); ++c)
    if (vb::UgualeTesto(g.Colonna(c).DataField, campo)) {
      if (v->isColumnHidden(c)) return false;
      const int x = v->columnViewportPosition(c);
      return x >= 0 && x + v->columnWidth(c) <= v->viewport()->width();
    }
  return false;
}

}  // namespace prova
