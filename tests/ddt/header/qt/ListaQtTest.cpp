// The DDT list window on the screen (Qt, offscreen): loaded on the demo
// company, its four DDTs of the working year listed, one picture kept in
// the tests' folder to be looked at.
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QTableView>

#include <string>
#include <utility>
#include <vector>

#include "ddt/header/qt/QtTestata.h"
#include "ddt/header/frmDdtTestLis.h"
#include "ddt/lines/qt/UtenteQt.h"
#include "platform/qt/BackendQt.h"
#include "platform/qt/ProvaQt.h"
#include "platform/ui/Griglia.h"

namespace {

class ListaQt : public prova::TestataQt {
 protected:
  void TearDown() override {
    if (l_ && l_->Caricata()) l_->Unload();
    l_.reset();
    prova::TestataQt::TearDown();
  }
  std::unique_ptr<frmDdtTestLis> l_;
};

TEST_F(ListaQt, DemoDdtsListedWithTheirCriteria) {
  l_ = std::make_unique<frmDdtTestLis>();
  frmDdtTestLis& l = *l_;
  l.Load();
  l.Show();
  l.txt(160).SetText("");
  // The criteria as "Azzera" leaves them show their items: account type
  // "Cliente", state "Normale"; then every state, to list the four DDTs.
  l.ButtonComando("AzzSel");
  prova::LasciaLavorare();
  auto* tipo = qobject_cast<QComboBox*>(ui::BackendQt::Widget(l.cob(80)));
  auto* stato = qobject_cast<QComboBox*>(ui::BackendQt::Widget(l.cob(150)));
  ASSERT_NE(tipo, nullptr);
  ASSERT_NE(stato, nullptr);
  EXPECT_EQ(tipo->currentText().toStdString(), "Cliente");
  EXPECT_EQ(stato->currentText().toStdString(), "Normale");
  ui::utente::Scegli(l.cob(150), 3);
  prova::LasciaLavorare();
  EXPECT_EQ(stato->currentText().toStdString(), "Tutti");
  EXPECT_EQ(l.txt(150).Text(), "4");
  l.ButtonComando("Ricerca");
  prova::LasciaLavorare();
  ASSERT_EQ(l.dbgRiga().NumRighe(), 4);
  EXPECT_EQ(l.C("txtRiga").Text(), "1 / 4");
  // Every shown column holds its heading and its values whole, in the
  // fonts the grid uses on the screen; free-text columns may be cut.
  ui::Griglia& g = l.dbgRiga();
  const int mostrate = prova::ColonneIntere(g, {"Descrizione", "Rif.Cliente", "Note", "Documento"});
  EXPECT_EQ(mostrate, 10);
  EXPECT_EQ(g.TestoCella(1L, 8), "Stampato");
  auto* finestra = ui::BackendQt::Finestra(l);
  ASSERT_NE(finestra, nullptr);
  const std::string png = prova::FileSchermata("lista-ddt.png");
  ASSERT_TRUE(ui::SalvaSchermata(l, png));
  const QImage img(QString::fromStdString(png));
  EXPECT_FALSE(img.isNull());
  EXPECT_GT(img.width(), 600);
  EXPECT_TRUE(qt_.messaggi.empty()) << qt_.messaggi.front();
}

// One Down or Up in the list's grid moves one DDT: the four DDTs listed,
// the grid clicked on the first, then Down, Down, Up.
TEST_F(ListaQt, AnArrowKeyInTheGridMovesOneDdt) {
  frmDdtTestLis& l = prova::ListaDeiQuattroDdt(l_);
  prova::LasciaLavorare();
  ASSERT_EQ(l.dbgRiga().NumRighe(), 4);
  ASSERT_TRUE(prova::AttendiAttiva(l));
  auto* v = qobject_cast<QTableView*>(ui::BackendQt::Widget(l.dbgRiga()));
  ASSERT_NE(v, nullptr);
  v->setFocus(Qt::MouseFocusReason);
  prova::ClicRiga(l.dbgRiga(), 0);
  ASSERT_TRUE(prova::AttendiFinche([&] { return QApplication::focusWidget() == v; }, "il fuoco sulla griglia"));
  ASSERT_EQ(l.C("txtRiga").Text(), "1 / 4");
  QWidget* fin = ui::BackendQt::Finestra(l);
  for (const auto& passo : std::vector<std::pair<int, int>>{{Qt::Key_Down, 1}, {Qt::Key_Down, 2}, {Qt::Key_Up, 1}}) {
    const int riga = passo.second;
    SCOPED_TRACE(riga);
    prova::Tasto(fin, passo.first);
    const std::string voluto = std::to_string(riga + 1) + " / 4";
    EXPECT_TRUE(prova::AttendiFinche([&] { return l.C("txtRiga").Text() == voluto; }, "la riga " + voluto))
        << l.C("txtRiga").Text();
    EXPECT_EQ(v->currentIndex().row(), riga);
  }
  EXPECT_TRUE(qt_.messaggi.empty()) << qt_.messaggi.front();
}

}  // namespace
