// The list window and the line window of the page components, shown by the
// Qt backend offscreen: their toolbars run the commands, and pictures of
// both are written to be looked at.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTableView>
#include <QToolBar>
#include <cstdlib>
#include <filesystem>

#include "DittaQtProva.h"
#include "ProvaQt.h"
#include "platform/barre/ListaFormProva.h"
#include "platform/barre/RigheFormProva.h"
#include "platform/dati/GestRecordset.h"
#include "platform/linguaggio/MsgBox.h"
#include "platform/qt/BackendQt.h"
#include "support/CartellaTemp.h"

namespace {

using prova::FileSchermata;

// Finds a toolbar button by its exact text, the first match winning. The result is null both when
// the control's widget is not a QToolBar and when no action bears that text.
QAction* Azione(ui::Controllo& barra, const QString& testo) {
  auto* tb = qobject_cast<QToolBar*>(ui::BackendQt::Widget(barra));
  if (!tb) return nullptr;
  for (QAction* a : tb->actions())
    if (a->text() == testo) return a;
  return nullptr;
}

class PagineQt : public prova::DittaQtProva {
 protected:
  PagineQt() : DittaQtProva("pagineqt") {}
};

}  // namespace

// The two search boxes are filled through the form's controls and the command through the
// toolbar's own QAction, so the path from button to grid is the one a user takes.
TEST_F(PagineQt, TheListWindowSearchesFromItsToolbarAndShowsTheRows) {
  prova::CreaListaProva(db_, conn_, 60);
  prova::FormListaProva f(db_, conn_);
  f.Load();
  f.Show();
  ASSERT_TRUE(prova::AttendiEsposta(f));
  f.C("txt", 10).SetText("2024");
  f.C("txt", 80).SetText("Rif 1");
  QAction* ricerca = Azione(f.C("tolComlin"), "Ricerca");
  ASSERT_NE(ricerca, nullptr);
  // trigger() runs the connected slots before it returns; the wait after it lets events still
  // queued be handled before the grid is read.
  ricerca->trigger();
  prova::LasciaLavorare();
  auto* v = qobject_cast<QTableView*>(ui::BackendQt::Widget(f.C("dbgRiga")));
  ASSERT_NE(v, nullptr);
  // Rif 1, 11, 13, 15, 17, 19 of the year 2024 (odd numbers)
  EXPECT_EQ(v->model()->rowCount(), 6);
  EXPECT_EQ(v->model()->headerData(2, Qt::Horizontal).toString(), "Data");
  EXPECT_EQ(v->model()->data(v->model()->index(0, 2)).toString(), "01/01/2024");
  // The search leaves the first row current: position 1 of the 6 found.
  EXPECT_EQ(f.C("txtRiga").Text(), "1 / 6");
  EXPECT_TRUE(ui::SalvaSchermata(f, FileSchermata("lista-barre-qt.png")));
}

// Over many rows the view holds those read so far and asks for more as the
// user scrolls; going to the end brings them all, the place kept.
TEST_F(PagineQt, TheListWindowOverManyRowsGrowsAsItScrolls) {
  prova::CreaListaProva(db_, conn_, 60);
  // One recursive statement makes the rows numbered 1 to 20000, the recursion ending when x
  // reaches 20000. They join the 60 rows already there, 20060 in all.
  db_.Motore(conn_).Esegui(
      "WITH RECURSIVE g(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM g WHERE x < 20000) "
      "INSERT INTO ListaProva (Anno, NumRif) SELECT 2030, x FROM g");
  prova::FormListaProva f(db_, conn_);
  f.Load();
  f.Show();
  ASSERT_TRUE(prova::AttendiEsposta(f));
  // No search box is filled here, so the search takes in the rows of every year.
  Azione(f.C("tolComlin"), "Ricerca")->trigger();
  prova::LasciaLavorare();
  auto* v = qobject_cast<QTableView*>(ui::BackendQt::Widget(f.C("dbgRiga")));
  ASSERT_NE(v, nullptr);
  QAbstractItemModel* m = v->model();
  const int prima = m->rowCount();
  EXPECT_GT(prima, 0);
  EXPECT_LT(prima, 5000);
  // The recordset is checked as well as the model: a model showing few rows over a recordset
  // already read to its end would fail here.
  EXPECT_LT(f.ogComlin.Recordset()->RigheLette(), 5000);
  ASSERT_TRUE(m->canFetchMore({}));
  m->fetchMore({});
  EXPECT_GT(m->rowCount(), prima);
  const int ultima = m->rowCount() - 1;
  // The 60 earlier rows fill indexes 0 to 59, so index 60 holds number 1 (60 - 59) and index 20059
  // holds 20000. A block skipped or read twice would break this match.
  EXPECT_EQ(m->data(m->index(ultima, 1)).toString().toStdString(), std::to_string(ultima - 59));
  v->scrollToBottom();
  prova::LasciaLavorare();
  // Only a loss of rows fails here; how many more the scroll brings is left open.
  EXPECT_GE(m->rowCount(), prima);
  Azione(f.C("tolComlin"), "Fine")->trigger();
  prova::LasciaLavorare();
  EXPECT_EQ(m->rowCount(), 20060);
  EXPECT_FALSE(m->canFetchMore({}));
  // The view counts rows from 0 and the text box from 1, so the last row is 20059 here and 20060
  // there.
  EXPECT_EQ(v->currentIndex().row(), 20059);
  EXPECT_EQ(f.C("txtRiga").Text(), "20060 / 20060");
}

TEST_F(PagineQt, TheLineWindowSavesATypedRowFromItsToolbar) {
  prova::CreaRigheProva(db_, conn_);
  for (int r = 1; r <= 3; ++r)
    db_.EseguiSql(conn_, "Insert into RigheProva (Anno, NumRif, RigDet, Articolo, Qta, Prezzo, Nota) Values (2026, 7, " +
                             std::to_string(r) + ", 'ART" + std::to_string(r) + "', " + std::to_string(r) +
                             ", 12.5, 'Nota " + std::to_string(r) + "')");
  prova::FormRigheProva f(db_, conn_, 2026, 7);
  f.Load();
  f.Show();
  ASSERT_TRUE(prova::AttendiEsposta(f));
  auto* articolo = qobject_cast<QLineEdit*>(ui::BackendQt::Widget(f.C("txt", 20)));
  ASSERT_NE(articolo, nullptr);
  // The window opens on the first line, which is therefore the one edited and saved below.
  EXPECT_EQ(articolo->text(), "ART1");
  f.C("txt", 20).SetText("VITE M6");
  // Typed with a decimal comma; the saved quantity must read back as the number 150.5.
  f.C("txt", 30).SetText("150,5");
  QAction* salva = Azione(f.C("tolLinPag"), "Salva");
  ASSERT_NE(salva, nullptr);
  salva->trigger();
  prova::LasciaLavorare();
  // Read back through a recordset of its own, so that the values come from the table and not from
  // the window's controls.
  dati::GestRecordset g;
  const std::string k = g.ApriRecordset(db_, conn_, "", "Select Articolo, Qta From RigheProva Where RigDet = 1");
  EXPECT_EQ(g.LeggiCampo(k, "Articolo").ToString(), "VITE M6");
  EXPECT_DOUBLE_EQ(g.LeggiCampo(k, "Qta").ToDouble(), 150.5);
  g.ChiudiRecordset(k);
  auto* v = qobject_cast<QTableView*>(ui::BackendQt::Widget(f.C("dbgRiga")));
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->model()->rowCount(), 3);
  EXPECT_EQ(f.log.back(), "A10");
  EXPECT_TRUE(ui::SalvaSchermata(f, FileSchermata("righe-barre-qt.png")));
}
