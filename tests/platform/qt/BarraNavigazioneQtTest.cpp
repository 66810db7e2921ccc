// The record bar's test form and the progress object as real windows: the
// form shown, a toolbar click saving to SQLite, the busy window at step 3 of
// 5; screenshots go to the build's test folder.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QProgressBar>
#include <QToolBar>
#include <filesystem>

#include "ProvaQt.h"
#include "common/frmInElab.h"
#include "platform/barre/Avanzamento.h"
#include "platform/barre/BarraFormProva.h"
#include "platform/barre/Comandi.h"
#include "platform/dati/GestRecordset.h"
#include "platform/linguaggio/MsgBox.h"
#include "platform/qt/BackendQt.h"
#include "platform/ui/Headless.h"
#include "support/CartellaTemp.h"

namespace {

using prova::FileSchermata;

// Runs the record form, the progress object and a hand-made toolbar on the real Qt backend,
// comparing the program's own controls with the native widgets that BackendQt::Widget gives for
// them. Qt starts once for the suite, while each test gets the backend and a message box handler
// that notes the text and answers OK. The tests change a form, let pending events run with
// LasciaLavorare or wait for exposure, then read the widgets. Forms are gone before TearDown,
// which takes the backend away.
class BarraQt : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    prova::AvviaQtProva();
  }
  void SetUp() override {
    ui::ImpostaBackend(ui::BackendQtAttivo());
    // The handler captures this fixture, so TearDown has to put the former one back before the
    // fixture is destroyed.
    prima_ = vb::ImpostaGestoreMsgBox([this](const std::string& t, int, const std::string&) {
      messaggi.push_back(t);
      return static_cast<int>(vb::vbOK);
    });
  }
  void TearDown() override {
    vb::ImpostaGestoreMsgBox(prima_);
    ui::ImpostaBackend(nullptr);
  }
  std::vector<std::string> messaggi;
  vb::GestoreMsgBox prima_;
};

TEST_F(BarraQt, RecordFormSavesFromAToolbarClick) {
  prova::CartellaTemp dir("barraqt");
  dati::GestDatabase db;
  const std::string conn = db.CreaDatabase(dir.Percorso("ditta.db"));
  db.EseguiSql(conn, prova::kDdlSQLite, 64);
  db.Motore(conn).AzzeraCatalogo();
  // The doubled quote stores the note as "Fattura d'acconto"; 2026 and 4 are the key searched for
  // below.
  db.EseguiSql(conn, "Insert into Registrazioni (Anno, Numero, Data, Importo, Nota, Gruppo, Mastro, Conto) "
                     "Values (2026, 4, #2026-12-01#, 1234.5, 'Fattura d''acconto', 1, 2, 300)");
  auto f = std::make_unique<prova::FormRecordProva>();
  f->Load();
  f->Prepara(db, conn);
  f->Show();
  f->C("txt", 1).SetText("2026");
  f->C("txt", 2).SetText("4");
  // The search fills the form from the stored row: box 4, never set here, shows its amount later.
  // The note is edited only after it, so that the save updates a record already loaded.
  ASSERT_EQ(f->ButtonComando("Ricerca").ToString(), "");
  f->C("txt", 5).SetText("Fattura d'acconto, rivista");
  prova::LasciaLavorare();

  auto* tb = qobject_cast<QToolBar*>(ui::BackendQt::Widget(f->C("tolComPag")));
  ASSERT_NE(tb, nullptr);
  QAction* salva = nullptr;
  for (QAction* a : tb->actions())
    if (a->text() == "Salva") salva = a;
  ASSERT_NE(salva, nullptr);
  EXPECT_TRUE(salva->isEnabled());
  auto* nota = qobject_cast<QLineEdit*>(ui::BackendQt::Widget(f->C("txt", 5)));
  ASSERT_NE(nota, nullptr);
  EXPECT_EQ(nota->text().toStdString(), "Fattura d'acconto, rivista");
  // The stored 1234.5 appears with a point for thousands and a comma for decimals.
  EXPECT_EQ(qobject_cast<QLineEdit*>(ui::BackendQt::Widget(f->C("txt", 4)))->text().toStdString(), "1.234,5");
  salva->trigger();
  prova::LasciaLavorare();
  // The streamed front() is evaluated only when the check fails, hence never on an empty vector.
  EXPECT_TRUE(messaggi.empty()) << messaggi.front();
  dati::GestRecordset rs;
  // Reading through a new recordset proves that the note reached the database and not just the
  // text box.
  const std::string k = rs.ApriRecordset(db, conn, "", "Select Nota from Registrazioni Where Anno = 2026 And Numero = 4");
  EXPECT_EQ(rs.LeggiCampo(k, "Nota").ToString(), "Fattura d'acconto, rivista");
  EXPECT_EQ(f->ogComPag->VarDati(-1).ToString(), "");
  EXPECT_FALSE(f->C("tolComPag").Elem("Inizio").Enabled == false);

  const std::string png = FileSchermata("barra-record-qt.png");
  ASSERT_TRUE(ui::SalvaSchermata(*f, png));
  QImage img(QString::fromStdString(png));
  EXPECT_FALSE(img.isNull());
  f->ogComPag.reset();
  f->Unload();
}

TEST_F(BarraQt, ProgressShowsStep3Of5OnTheBusyWindow) {
  frmInElab finestra;
  barre::Avanzamento av;
  av.Form(finestra);
  av.Apri(5, "Calcolo cambio dettagli", {.messaggio = "Calcolo cambio dettagli"});
  finestra.Show();
  // After steps 1, 2 and 3 of 5 the labels read "3" and "5", and the bar stands at 3 with maximum
  // 5.
  for (long i = 1; i <= 3; ++i) av.Avanza(i);
  prova::LasciaLavorare();
  EXPECT_EQ(finestra.C("LabFatti").Caption(), "3");
  EXPECT_EQ(finestra.C("labDaFare").Caption(), "5");
  auto* bar = qobject_cast<QProgressBar*>(ui::BackendQt::Widget(finestra.C("proDaFare")));
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->value(), 3);
  EXPECT_EQ(bar->maximum(), 5);
  EXPECT_TRUE(ui::BackendQt::Widget(finestra.C("LabMsgElab"))->isVisible());
  const std::string png = FileSchermata("avanzamento-qt.png");
  ASSERT_TRUE(ui::SalvaSchermata(finestra, png));
  // Chiudi itself unloads the window, so the widgets and the picture are taken before it.
  av.Chiudi();
  EXPECT_FALSE(finestra.Caricata());
}

TEST_F(BarraQt, CaptionlessButtonShowsAThemeIconOrItsLetter) {
  ui::Form f("frmBottoniQt");
  auto& tb = f.Crea(ui::Tipo::Toolbar, "tolComPag");
  // The second command has no theme icon, so its button falls back on the "X" from tasti, not on
  // its key or description.
  const barre::Comando righe[] = {
      barre::comandi::kSalva,
      {.key = "Propria", .tasti = {"X"}, .testo = "Comando della finestra"},
  };
  barre::MettiBottoni(tb, righe, barre::Didascalie::kNo);
  barre::BarraRecord b;
  b.ImpImmagini("", tb);
  f.Load();
  f.Show();
  ASSERT_TRUE(prova::AttendiEsposta(f));
  auto* w = qobject_cast<QToolBar*>(ui::BackendQt::Widget(tb));
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->actions().size(), 2);
  QAction* salva = w->actions()[0];
  // Whether the icon exists depends on the desktop's theme, so either outcome is accepted.
  EXPECT_TRUE(!salva->icon().isNull() || salva->text() == "S");
  QAction* propria = w->actions()[1];
  EXPECT_TRUE(propria->icon().isNull());
  EXPECT_EQ(propria->text().toStdString(), "X");
  f.Unload();
}

}  // namespace
