#pragma once
// The mouse on a lot window's grid on the desktop: a row picked by a click
// on its row selector or on one of its cells, a double click on a cell,
// each sent as the window system sends its events, and the row of the
// screen's grid that shows a value.
#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTableView>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/linguaggio/Testo.h"
#include "platform/qt/BackendQt.h"
#include "platform/ui/Griglia.h"
#include "support/AttesaQt.h"

namespace prova::mouse {

// One event of the left button at a point of a widget.
inline void Evento(QWidget* w, QPoint p, QEvent::Type tipo) {
  const Qt::MouseButtons tenuti = tipo == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent e(tipo, QPointF(p), QPointF(w->mapToGlobal(p)), Qt::LeftButton, tenuti, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

// A click, or a double click, at a point; then what the program does once
// the events are over.
inline void Clic(QWidget* w, QPoint p, bool doppio = false) {
  std::vector<QEvent::Type> eventi = {QEvent::MouseButtonPress, QEvent::MouseButtonRelease};
  if (doppio) eventi.insert(eventi.end(), {QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease});
  for (QEvent::Type t : eventi) Evento(w, p, t);
  LasciaLavorare();
}

inline QTableView* Vista(ui::Griglia& g) { return qobject_cast<QTableView*>(ui::BackendQt::Widget(g)); }

// A click on the row selector of a row of the screen's grid.
inline void Selettore(ui::Griglia& g, int riga) {
  QTableView* v = Vista(g);
  ASSERT_NE(v, nullptr);
  QHeaderView* h = v->verticalHeader();
  ASSERT_GE(h->sectionViewportPosition(riga), 0) << "row " << riga;
  Clic(h->viewport(), QPoint(h->width() / 2, h->sectionViewportPosition(riga) + h->sectionSize(riga) / 2));
}

// A click, or a double click, in the middle of a cell of the screen's grid.
inline void Cella(ui::Griglia& g, int riga, int col, bool doppio = false) {
  QTableView* v = Vista(g);
  ASSERT_NE(v, nullptr);
  const QRect r = v->visualRect(v->model()->index(riga, col));
  ASSERT_TRUE(r.isValid()) << "row " << riga << ", column " << col;
  Clic(v->viewport(), r.center(), doppio);
}

// The grid's row whose cell of column `col` reads `testo`; -1 when none.
inline int Riga(ui::Griglia& g, int col, const std::string& testo) {
  for (long r = 0; r < g.NumRigheEsatto(); ++r)
    if (vb::Trim(g.TestoCella(r, col)) == testo) return static_cast<int>(r);
  return -1;
}

}  // namespace prova::mouse
