// What the real line window (Qt, offscreen) must not let a user damage,
// driven by keys and clicks, every question a message window the test
// answers by its button: an unknown article, a price or a discount chain
// the line cannot take typed over a stored line are never saved, and the
// lines do not close under the level list they opened. On the SQLite
// company and on the test PostgreSQL server.
#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QToolBar>
#include <QWidget>

#include <algorithm>
#include <deque>
#include <memory>
#include <string>

#include "common/frmMsgCom.h"
#include "ddt/header/qt/QtTestata.h"
#include "ddt/lines/qt/RisposteQt.h"
#include "ddt/lines/qt/UtenteQt.h"
#include "levels/LivelliProva.h"
#include "platform/linguaggio/MsgBox.h"

namespace prova {
namespace {
using namespace dati::demo;

class ProtezioniQt : public LivelliProva {
 protected:
  static void SetUpTestSuite() { AvviaQtProva(); }
  void SetUp() override {
    LivelliProva::SetUp();
    if (server_ && !ApriSuServer(db_server_)) GTEST_SKIP() << "DDT_PG_CONNECT non impostata: nessun server di prova";
    ui::ImpostaBackend(&qt_);
    msgPrima_ = vb::ImpostaGestoreMsgBox(frmMsgCom::MsgBoxFinestra);
  }
  void TearDown() override {
    vb::ImpostaGestoreMsgBox(msgPrima_);
    LivelliProva::TearDown();
    ui::ImpostaBackend(nullptr);
    db_.reset();
    db_server_.reset();
  }

  bool Detto(const std::string& parte) const {
    for (const auto& m : qt_.messaggi)
      if (m.find(parte) != std::string::npos) return true;
    return false;
  }
  std::string Colonna(const char* tabella, const char* colonna, long numRif, int rigDet) {
    return Valore(std::string("Select ") + colonna + " from " + tabella + " Where Anno = 2026 And NumRif = " +
                      std::to_string(numRif) + " And RigDet = " + std::to_string(rigDet),
                  colonna);
  }
  void ProvaArticoloSconosciuto();
  void ProvaNumeroNonValido();
  // The lines of the editable DDT shown, stored line 2 clicked in the grid.
  void SullaRiga2(frmDDTDett& d, QWidget*& fin) {
    ASSERT_TRUE(AttendiAttiva(d));
    fin = ui::BackendQt::Finestra(d);
    ASSERT_NE(fin, nullptr);
    ClicRiga(d.dbgRiga(), 1);
    ASSERT_EQ(d.txt(10).Text(), "2");
  }
  // The box typed over and left with Tab, then Alt+S answered with Ok: the
  // box's message, the focus back on it, the line as stored.
  void SalvaRifiutato(frmDDTDett& d, QWidget* fin, int campo, const std::string& testo, const std::string& messaggio);
  void ProvaListaLivelli();
  void ProvaRigaCliccata();

  bool server_ = false;
  std::unique_ptr<DatabaseServer> db_server_;
  vb::GestoreMsgBox msgPrima_;
  BackendRisposte qt_;
};

// NER typed over the article of stored line 2: the box turns red, "Salva"
// (Alt+S) and "Chiudi" keeping the changes are refused with the article's
// message; "Chiudi" without them leaves the DDT as it was.
void ProtezioniQt::ProvaArticoloSconosciuto() {
  frmDDTDett& d = Righe(kDdtModificabile);
  QWidget* fin = nullptr;
  ASSERT_NO_FATAL_FAILURE(SullaRiga2(d, fin));
  const std::string articolo = d.txt(20).Text();
  const std::string righe = Lavoro(kDdtModificabile);
  const std::string iva = Colonna("DdtDettApp", "Iva", kDdtModificabile, 2);

  Riscrivi(d.txt(20), "NER");
  Tasto(fin, Qt::Key_Tab);
  ASSERT_EQ(d.txt(20).Text(), "NER");
  ASSERT_EQ(d.txt(20).BackColor(), G().glColoreErrore) << d.TestoPannello();

  qt_.messaggi.clear();
  qt_.bottoni = {"Ok"};
  Tasto(fin, Qt::Key_S, Qt::AltModifier);
  EXPECT_TRUE(Detto("Codice Articolo non valido"));
  EXPECT_EQ(d.ActiveControl(), &d.txt(20));
  EXPECT_EQ(Lavoro(kDdtModificabile), righe);
  EXPECT_EQ(Colonna("DdtDettApp", "Articolo", kDdtModificabile, 2), articolo);
  EXPECT_EQ(Colonna("DdtDettApp", "Iva", kDdtModificabile, 2), iva);

  // "Chiudi", saving: the same refusal, and the window stays.
  qt_.messaggi.clear();
  qt_.bottoni = {"Sì", "Ok"};
  Barra(d.tolLinPag(), "Chiudi");
  EXPECT_TRUE(Detto("La riga è stata modificata"));
  EXPECT_TRUE(Detto("Codice Articolo non valido"));
  ASSERT_TRUE(d.Caricata());
  EXPECT_EQ(Colonna("DdtDettApp", "Articolo", kDdtModificabile, 2), articolo);

  // "Chiudi" without saving the line.
  qt_.bottoni = {"No"};
  Barra(d.tolLinPag(), "Chiudi");
  EXPECT_FALSE(d.Caricata());
  EXPECT_EQ(Colonna("DdtDett", "Articolo", kDdtModificabile, 2), articolo);
  EXPECT_EQ(Valore("Select Count(*) as N from DdtDett Where Articolo = 'NER'", "N"), "0");
  EXPECT_TRUE(qt_.nonPreviste.empty()) << qt_.nonPreviste.front();
}

void ProtezioniQt::SalvaRifiutato(frmDDTDett& d, QWidget* fin, int campo, const std::string& testo,
                                  const std::string& messaggio) {
  SCOPED_TRACE(campo);
  const std::string righe = Lavoro(kDdtModificabile);
  const std::string prezzo = Colonna("DdtDettApp", "ValUnitario", kDdtModificabile, 2);
  const std::string sconto = Colonna("DdtDettApp", "ScontoTot", kDdtModificabile, 2);
  Riscrivi(d.txt(campo), testo);
  Tasto(fin, Qt::Key_Tab);
  ASSERT_EQ(d.txt(campo).Text(), testo);
  ASSERT_EQ(d.txt(campo).BackColor(), G().glColoreErrore) << d.TestoPannello();
  qt_.messaggi.clear();
  qt_.bottoni = {"Ok"};
  Tasto(fin, Qt::Key_S, Qt::AltModifier);
  ASSERT_EQ(qt_.messaggi.size(), 1u);
  EXPECT_EQ(qt_.messaggi.front(), messaggio);
  EXPECT_EQ(d.ActiveControl(), &d.txt(campo));
  // The message gone, the desktop gives the window back its keyboard in its
  // own time.
  EXPECT_TRUE(AttendiFuoco(ui::BackendQt::Widget(d.txt(campo))));
  EXPECT_EQ(d.ogLinPag().Stato(), 1);
  EXPECT_EQ(Lavoro(kDdtModificabile), righe);
  EXPECT_EQ(Colonna("DdtDettApp", "ValUnitario", kDdtModificabile, 2), prezzo);
  EXPECT_EQ(Colonna("DdtDettApp", "ScontoTot", kDdtModificabile, 2), sconto);
  EXPECT_EQ(d.txt(campo).Text(), testo);
}

// A price the line cannot take, typed over stored line 2: "Salva" (Alt+S)
// says why in the message window and puts the focus back on the price;
// put right, the line saves without a word. A discount chain that does
// not read stays red with its message in the panel, and is kept as typed.
void ProtezioniQt::ProvaNumeroNonValido() {
  frmDDTDett& d = Righe(kDdtModificabile);
  QWidget* fin = nullptr;
  ASSERT_NO_FATAL_FAILURE(SullaRiga2(d, fin));
  SalvaRifiutato(d, fin, 60, "12a", "Campo numerico: valore non valido\r\nCampo: Prezzo");
  Riscrivi(d.txt(60), "7");
  Tasto(fin, Qt::Key_Tab);
  qt_.messaggi.clear();
  Tasto(fin, Qt::Key_S, Qt::AltModifier);
  EXPECT_TRUE(qt_.messaggi.empty()) << qt_.messaggi.front();
  EXPECT_EQ(Num(Colonna("DdtDettApp", "ValUnitario", kDdtModificabile, 2)), 7);

  ClicRiga(d.dbgRiga(), 1);
  Riscrivi(d.txt(80), "10+-5");
  Tasto(fin, Qt::Key_Tab);
  EXPECT_EQ(d.txt(80).BackColor(), G().glColoreErrore);
  EXPECT_EQ(d.TestoPannello(), "Sconto non valido");
  qt_.messaggi.clear();
  Tasto(fin, Qt::Key_S, Qt::AltModifier);
  EXPECT_TRUE(qt_.messaggi.empty()) << qt_.messaggi.front();
  EXPECT_EQ(Colonna("DdtDettApp", "ScontoTot", kDdtModificabile, 2), "10+-5");
  qt_.bottoni = {"No"};
  Barra(d.tolLinPag(), "Chiudi");
  EXPECT_FALSE(d.Caricata());
  EXPECT_TRUE(qt_.nonPreviste.empty()) << qt_.nonPreviste.front();
}

// Alt+L on the MAGLIA01 line opens the level list; the lines' close box,
// Alt+H and the "Chiudi" button do nothing while it is up. The list saves
// a row and closes into the lines, which then close and commit it.
void ProtezioniQt::ProvaListaLivelli() {
  Param("Mag.AnnoCorr", "2026");
  frmDDTDett& d = Linea();
  ASSERT_TRUE(AttendiAttiva(d));
  QWidget* fin = ui::BackendQt::Finestra(d);
  ASSERT_NE(fin, nullptr);
  Clic(d.dbgRiga());
  qt_.messaggi.clear();
  Tasto(fin, Qt::Key_L, Qt::AltModifier);
  ASSERT_TRUE(d.mfrmDeLiv) << (qt_.messaggi.empty() ? "" : qt_.messaggi.back());
  frmDDtDeLiv& f = *d.mfrmDeLiv;
  ASSERT_TRUE(AttendiIncorniciata(f));
  QWidget* finLiv = ui::BackendQt::Finestra(f);
  ASSERT_NE(finLiv, nullptr);
  ASSERT_TRUE(finLiv->isVisible());
  const std::string righe = Lavoro(kDdtInterno);

  fin->close();
  LasciaLavorare();
  EXPECT_TRUE(d.Caricata() && fin->isVisible()) << "close box";
  Tasto(fin, Qt::Key_H, Qt::AltModifier);
  EXPECT_TRUE(d.Caricata()) << "Alt+H";
  QWidget* chiudi = nullptr;
  for (QAction* a : qobject_cast<QToolBar*>(ui::BackendQt::Widget(d.tolLinPag()))->actions())
    if (a->data().toString() == "Chiudi") chiudi = qobject_cast<QToolBar*>(ui::BackendQt::Widget(d.tolLinPag()))->widgetForAction(a);
  ASSERT_NE(chiudi, nullptr);
  Clic(chiudi);
  EXPECT_TRUE(d.Caricata()) << "toolbar Chiudi";
  EXPECT_TRUE(f.Caricata());
  EXPECT_EQ(f_->oiInDett, 1);
  EXPECT_EQ(Lavoro(kDdtInterno), righe);

  // The list: M/ROSSO to 4, saved, closed.
  ASSERT_EQ(f.txt(30).Text(), kTagliaM);
  Riscrivi(f.txt(50), "4");
  qt_.messaggi.clear();
  Barra(f.C("tolLinPag"), "Salva");
  EXPECT_FALSE(Detto("modificata da un altro utente"));
  Barra(f.C("tolLinPag"), "Chiudi");
  LasciaLavorare();
  EXPECT_FALSE(f.Caricata());
  EXPECT_FALSE(Detto("modificata da un altro utente"));
  ASSERT_TRUE(d.Caricata());
  EXPECT_TRUE(d.Enabled());
  EXPECT_EQ(Num(d.txt(30).Text()), 6);
  EXPECT_EQ(Righe1(), "M/ROS:4 S/BLU:2");

  Barra(d.tolLinPag(), "Chiudi");
  EXPECT_FALSE(d.Caricata());
  EXPECT_EQ(Num(Valore("Select Qta from DdtDett Where Anno = 2026 And NumRif = 4 And RigLiv = 1", "Qta")), 6);
  EXPECT_TRUE(qt_.nonPreviste.empty()) << qt_.nonPreviste.front();
}

// An article line saved goes on with an empty new line; a click into its
// article box, then on another row: the panel follows the grid, nothing is
// asked about the line nobody typed in, and the window closes at once with
// the saved line. A new line typed, then another row clicked: the question
// comes as a window, and "Sì" stores it.
void ProtezioniQt::ProvaRigaCliccata() {
  frmDDTDett& d = Righe(kDdtModificabile);
  ASSERT_TRUE(AttendiAttiva(d));
  // (the page's own NuovaRiga of the fixture hides the typed one)
  prova::NuovaRiga(d, kArticoloViti, "3");
  Barra(d.tolLinPag(), "Salva");
  ASSERT_EQ(d.ogLinPag().Stato(), 2) << (qt_.messaggi.empty() ? "" : qt_.messaggi.back());
  Clic(d.txt(20));
  qt_.messaggi.clear();
  ClicRiga(d.dbgRiga(), 0);
  EXPECT_TRUE(qt_.messaggi.empty()) << qt_.messaggi.front();
  EXPECT_EQ(d.ogLinPag().Stato(), 1);
  EXPECT_EQ(d.txt(10).Text(), "1");
  EXPECT_EQ(vb::Trim(d.txt(20).Text()), vb::Trim(Cella(d.dbgRiga(), 0, "Articolo")));
  EXPECT_FALSE(d.label1(26).Visible());
  EXPECT_EQ(d.ogLinPag().VarDati().ToString(), "");

  // After a save the grid marks the row saved: a click on it, the same
  // cell as marked, from the new line.
  Barra(d.tolLinPag(), "Nuovo");
  ASSERT_EQ(d.ogLinPag().Stato(), 2);
  ClicRiga(d.dbgRiga(), 0);
  EXPECT_EQ(d.ogLinPag().Stato(), 1);
  EXPECT_EQ(d.txt(10).Text(), "1");
  Barra(d.tolLinPag(), "Fine");
  Barra(d.tolLinPag(), "Nuovo");
  Clic(d.txt(20));
  qt_.messaggi.clear();
  ClicRiga(d.dbgRiga(), 3);
  EXPECT_TRUE(qt_.messaggi.empty()) << qt_.messaggi.front();
  EXPECT_EQ(d.ogLinPag().Stato(), 1);
  EXPECT_EQ(d.txt(10).Text(), "4");
  EXPECT_EQ(vb::Trim(d.txt(20).Text()), kArticoloViti);

  // A line typed on a new line, then a row clicked.
  Barra(d.tolLinPag(), "Nuovo");
  Riscrivi(d.txt(20), kArticoloViti);
  Riscrivi(d.txt(30), "4");
  qt_.messaggi.clear();
  qt_.bottoni = {"Sì"};
  ClicRiga(d.dbgRiga(), 1);
  EXPECT_TRUE(Detto("La riga è stata modificata. Salvare le modifiche?"));
  EXPECT_FALSE(Detto("chiave è duplicata"));
  EXPECT_EQ(d.ogLinPag().Stato(), 1);
  EXPECT_EQ(d.txt(10).Text(), "2");
  EXPECT_EQ(vb::Trim(d.txt(20).Text()), vb::Trim(Cella(d.dbgRiga(), 1, "Articolo")));
  EXPECT_EQ(Lavoro(kDdtModificabile), "1:1:OLIO5L 2:3:BISCOTTI 3:4:CORSO01 4:5:VITE0410 5:6:VITE0410");

  qt_.messaggi.clear();
  Barra(d.tolLinPag(), "Chiudi");
  EXPECT_FALSE(d.Caricata());
  EXPECT_TRUE(qt_.messaggi.empty()) << qt_.messaggi.front();
  EXPECT_EQ(Lavoro(kDdtModificabile, "DdtDett"), "1:1:OLIO5L 2:3:BISCOTTI 3:4:CORSO01 4:5:VITE0410 5:6:VITE0410");
  EXPECT_TRUE(qt_.nonPreviste.empty()) << qt_.nonPreviste.front();
}

TEST_F(ProtezioniQt, AnUnknownArticleTypedOverAStoredLineIsNeverSaved) { ProvaArticoloSconosciuto(); }
TEST_F(ProtezioniQt, ABadPriceIsRefusedWithItsMessageAndABadDiscountKeptRed) { ProvaNumeroNonValido(); }
TEST_F(ProtezioniQt, ARowClickedDuringANewLineIsShownOnThePanel) { ProvaRigaCliccata(); }
TEST_F(ProtezioniQt, TheLinesDoNotCloseUnderTheirLevelList) { ProvaListaLivelli(); }

class ProtezioniQtServer : public ProtezioniQt {
 protected:
  ProtezioniQtServer() { server_ = true; }
};

TEST_F(ProtezioniQtServer, AnUnknownArticleTypedOverAStoredLineIsNeverSaved) { ProvaArticoloSconosciuto(); }
TEST_F(ProtezioniQtServer, TheLinesDoNotCloseUnderTheirLevelList) { ProvaListaLivelli(); }
TEST_F(ProtezioniQtServer, ARowClickedDuringANewLineIsShownOnThePanel) { ProvaRigaCliccata(); }

}  // namespace
}  // namespace prova
