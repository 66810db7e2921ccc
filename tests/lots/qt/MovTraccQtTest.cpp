// "Dati tracciabilità" on the screen (Qt, offscreen), opened from the oil
// line of demo DDT 3: the unload with its origin panel, and a load with the
// lot master panel open for entry. Every caption whole, nothing covering
// anything else.
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <string>
#include <vector>

#include "common/Globali.h"
#include "ddt/header/qt/QtTestata.h"
#include "ddt/lines/RigheProva.h"
#include "ddt/lines/qt/UtenteQt.h"
#include "lots/frmMovTracc.h"
#include "lots/frmTraccSel.h"
#include "platform/aiuti/AiutiDecodifica.h"
#include "platform/aiuti/FinestraAiuto.h"
#include "platform/linguaggio/MsgBox.h"
#include "platform/qt/ControlliInteri.h"

namespace prova {
namespace {
using namespace dati::demo;

class MovTraccQt : public SuQt<RigheProva> {
 protected:
  void SetUp() override {
    SuQt::SetUp();
    AnnoMagazzino();
  }
};

TEST_F(MovTraccQt, TheUnloadWithItsOrigin) {
  ParPers("Rintraccia", "hlpLottoForn", "S");
  frmDDTDett& d = Righe(kDdtModificabile);
  d.osModVisLotti = "P";
  d.ButtonComando("Tracc");
  frmMovTracc* f = d.FormTracc();
  ASSERT_TRUE(f && f->Caricata());
  if (f->C("timLinPag").Enabled()) f->Timer(f->C("timLinPag"));
  LasciaLavorare();
  EXPECT_EQ(f->txt(30).Text(), kLotto1);
  EXPECT_TRUE(MostratoQt(f->txt(300)));
  FotoControllata(*f, "tracc-scarico.png");
  EXPECT_TRUE(f->Unload());
  EXPECT_TRUE(d.Enabled());
}

// The question on closing the panel of a lot-mandatory article with no lot
// typed: shown whole, under the program's title, and "Conferma" closes.
class DomandaQt : public BackendQtProva {
 public:
  std::string titolo, testo;
  int larghezza = 0, serve = 0;
  void AttendiModale(ui::Form& f) override {
    if (f.Name() != "frmMsgCom") return BackendQtProva::AttendiModale(f);
    LasciaLavorare();
    titolo = f.Caption();
    auto* l = qobject_cast<QLabel*>(ui::BackendQt::Widget(f.C("LabMessaggio")));
    if (l) {
      testo = l->text().toStdString();
      larghezza = ui::BackendQt::Finestra(f)->width();
      const QFontMetrics fm(l->font());
      for (const QString& r : l->text().split('\n')) serve = std::max(serve, fm.horizontalAdvance(r.trimmed()));
    }
    ui::utente::Clicca(f.C("ComEsegui", 1));
    if (f.Visible()) f.Hide();
  }
};

// Events let through until the window manager made `w` the active window
// (asleep in the event loop between its answers).
::testing::AssertionResult AttivaSulDesktop(QWidget* w) {
  return prova::AttendiFinche([&] { return w && w->isActiveWindow(); },
                              "la finestra " + prova::NomeFinestra(w) + " attiva");
}

// A key pressed and released on `w`, then the events it caused let through.
void TastoSu(QWidget* w, int key, const QString& testo = {}, Qt::KeyboardModifiers tasti = Qt::NoModifier) {
  QKeyEvent giu(QEvent::KeyPress, key, tasti, testo);
  QApplication::sendEvent(w, &giu);
  QKeyEvent su(QEvent::KeyRelease, key, tasti, testo);
  QApplication::sendEvent(w, &su);
  QApplication::processEvents();
}

// Alt and a letter, pressed where the window's keyboard is.
void AltTasto(QWidget* finestra, int key, const QString& testo) {
  QWidget* w = QApplication::focusWidget();
  if (!w || w->window() != finestra) w = finestra;
  TastoSu(w, key, testo, Qt::AltModifier);
}

// The units the lots move between are warehouses or accounts: an account
// (the customer 04010012) shows whole in "Unità a:", as in the lot
// selection the window opens with Alt+E.
TEST_F(MovTraccQt, TheUnitsShowAWholeAccount) {
  frmDDTDett& d = Righe(kDdtModificabile);
  d.osMagazzDest = kContoCliente1;
  QWidget* fd = ui::BackendQt::Finestra(d);
  ASSERT_NE(fd, nullptr);
  ASSERT_TRUE(AttivaSulDesktop(fd));
  Vai(d, 1);
  ASSERT_EQ(d.txt(20).Text(), kArticoloLotti);
  AltTasto(fd, Qt::Key_Z, "z");
  frmMovTracc* f = d.FormTracc();
  ASSERT_TRUE(f && f->Caricata());
  if (f->C("timLinPag").Enabled()) f->Timer(f->C("timLinPag"));
  QWidget* ft = ui::BackendQt::Finestra(*f);
  ASSERT_TRUE(AttivaSulDesktop(ft));
  EXPECT_EQ(f->txt(230).Text(), kContoCliente1);
  CasellaIntera(f->txt(220));
  CasellaIntera(f->txt(230));
  FotoControllata(*f, "tracc-unita.png");
  f->odQtaTot = 10;
  AltTasto(ft, Qt::Key_E, "e");
  ASSERT_TRUE(f->FormSel() && f->FormSel()->Caricata());
  frmTraccSel& s = *f->FormSel();
  QWidget* fs = ui::BackendQt::Finestra(s);
  ASSERT_TRUE(AttivaSulDesktop(fs));
  EXPECT_EQ(s.txt(230).Text(), kContoCliente1);
  CasellaIntera(s.txt(220));
  CasellaIntera(s.txt(230));
  FotoControllata(s, "sel-lotti-unita.png");
  ui::utente::Clicca(s.C("comOk"));
  EXPECT_TRUE(f->Unload());
  EXPECT_TRUE(d.Enabled());
}

// F2 on the supplier of a new lot row, the supplier chosen in the look-up
// on the screen with Enter, the field left with Tab: the supplier's name
// shows beside it and the field is not in the error colour, as after the
// code typed by hand.
TEST_F(MovTraccQt, TheSupplierChosenWithF2ShowsItsName) {
  frmDDTDett& d = Righe(kDdtModificabile);
  d.osModVisLotti = "P";
  d.ButtonComando("Tracc");
  frmMovTracc* f = d.FormTracc();
  ASSERT_TRUE(f && f->Caricata());
  if (f->C("timLinPag").Enabled()) f->Timer(f->C("timLinPag"));
  QWidget* ft = ui::BackendQt::Finestra(*f);
  ASSERT_TRUE(AttivaSulDesktop(ft));
  f->ButtonComando("Nuovo");
  ASSERT_EQ(f->ogLinPag().Stato(), 2);
  f->txt(46).SetText("");
  auto* campo = qobject_cast<QLineEdit*>(ui::BackendQt::Widget(f->txt(46)));
  ASSERT_NE(campo, nullptr);
  ASSERT_TRUE(ui::utente::Fuoco(f->txt(46)));
  ASSERT_TRUE(prova::AttendiFuoco(campo));

  const std::string mostrato = std::string(kGruppoFornitori) + "-" + kMastroFornitori + "-" + kFornitore2;
  ASSERT_TRUE(G().goZelAiuto);
  aiuti::AiutiDecodifica& lib = *G().goZelAiuto;
  std::string scelto;
  // The user picks the supplier once the look-up is up and holds the keyboard.
  const auto aiutoSu = [] {
    QWidget* a = QApplication::activeWindow();
    return a && a->windowTitle().startsWith("Aiuto") && prova::Incorniciata(a);
  };
  prova::Quando usa(aiutoSu, [&] {
    aiuti::FinestraAiuto& a = lib.FinestraAttiva();
    for (int r = 0; r < a.RigheMostrate(); ++r)
      if (a.CodiceMostrato(r) == mostrato) {
        a.VaiARiga(r);
        scelto = a.CodiceMostrato(r);
      }
    TastoSu(QApplication::focusWidget(), Qt::Key_Return, "\r");
  });
  // Should the look-up not be answered, it still goes.
  QObject rete;
  QTimer::singleShot(prova::kAttesaRispostaMs, &rete, [&] { lib.FinestraAttiva().Esci(); });
  TastoSu(campo, Qt::Key_F2);
  LasciaLavorare();
  ASSERT_EQ(scelto, mostrato);
  ASSERT_TRUE(AttivaSulDesktop(ft));
  ASSERT_TRUE(prova::AttendiFuoco(campo));
  TastoSu(campo, Qt::Key_Tab, "\t");
  LasciaLavorare();
  EXPECT_NE(QApplication::focusWidget(), campo);
  EXPECT_EQ(f->lab(46).Caption(), "Oleificio del Garda Srl");
  auto* nome = qobject_cast<QLabel*>(ui::BackendQt::Widget(f->lab(46)));
  ASSERT_NE(nome, nullptr);
  EXPECT_EQ(nome->text().toStdString(), "Oleificio del Garda Srl");
  EXPECT_NE(f->txt(46).BackColor(), G().glColoreErrore);
  std::string gr, ma, co;
  AziendaUtil::DividiConto(f->txt(46).Text(), gr, ma, co);
  EXPECT_EQ(gr + ma + co, std::string(kGruppoFornitori) + kMastroFornitori + kFornitore2);
  FotoControllata(*f, "tracc-fornitore-f2.png");
  // the new row given up ("Sì" to its question), and the window closed
  std::vector<std::string> domande;
  const vb::GestoreMsgBox prima = vb::ImpostaGestoreMsgBox([&](const std::string& testo, int, const std::string&) {
    domande.push_back(testo);
    return static_cast<int>(vb::vbYes);
  });
  f->ButtonComando("Annulla");
  LasciaLavorare();
  vb::ImpostaGestoreMsgBox(prima);
  EXPECT_EQ(domande.size(), 1u) << vb::Join(domande, " / ");
  EXPECT_NE(f->ogLinPag().Stato(), 2);
  EXPECT_TRUE(f->Unload()) << vb::Join(qt_.messaggi, " / ");
  EXPECT_TRUE(d.Enabled());
}

TEST_F(MovTraccQt, ClosingWithoutTheMandatoryLotAsksAReadableQuestion) {
  DomandaQt domanda;
  ui::ImpostaBackend(&domanda);
  frmDDTDett& d = Righe(kDdtModificabile);
  Sql("Delete From DdtRintracciaApp Where Anno = 2026 And NumReg = 3");
  d.osModVisLotti = "P";  // no proposal: the grid stays empty
  d.ButtonComando("Tracc");
  frmMovTracc* f = d.FormTracc();
  ASSERT_TRUE(f && f->Caricata());
  if (f->C("timLinPag").Enabled()) f->Timer(f->C("timLinPag"));
  LasciaLavorare();
  f->osFlagGestRintraccia = "O";
  EXPECT_TRUE(ui::utente::Chiudi(*f));
  EXPECT_NE(domanda.testo.find("Uscire senza inserire dati relativi alla rintracciabilità?"), std::string::npos)
      << domanda.testo;
  EXPECT_EQ(domanda.titolo, vb::TitoloApplicazione());
  EXPECT_GT(domanda.serve, 100);
  EXPECT_GE(domanda.larghezza, domanda.serve);
  EXPECT_TRUE(d.Enabled());
  ui::ImpostaBackend(&qt_);
}

// The lot box of a stored row clicked and typed into on the screen: it
// does not take the focus colour, keeps its lot, and the status bar says
// why.
TEST_F(MovTraccQt, TheLotBoxOfAStoredRowSaysWhyItTakesNoTyping) {
  frmDDTDett& d = Righe(kDdtModificabile);
  d.ButtonComando("Tracc");
  frmMovTracc* f = d.FormTracc();
  ASSERT_TRUE(f && f->Caricata());
  if (f->C("timLinPag").Enabled()) f->Timer(f->C("timLinPag"));
  ASSERT_TRUE(AttendiAttiva(*f));
  ASSERT_EQ(f->ogLinPag().Stato(), 1);
  // A click a user makes gives the box the keyboard first (an event sent
  // by the test is not one the window system made, which alone moves it).
  auto* box = qobject_cast<QLineEdit*>(ui::BackendQt::Widget(f->txt(30)));
  ASSERT_NE(box, nullptr);
  box->setFocus(Qt::MouseFocusReason);
  prova::Clic(f->txt(30));
  ASSERT_TRUE(AttendiFinche([&] { return f->ActiveControl() == &f->txt(30); }, "il lotto col fuoco"))
      << (f->ActiveControl() ? f->ActiveControl()->Name() + std::to_string(f->ActiveControl()->Index()) : "");
  EXPECT_NE(f->txt(30).BackColor(), G().glColBackGotFocus);
  prova::Digita(ui::BackendQt::Finestra(*f), "X");
  EXPECT_EQ(f->txt(30).Text(), kLotto1);
  EXPECT_EQ(box->text().toStdString(), kLotto1);
  EXPECT_EQ(f->C("staMessaggi").Elem("Messaggio").Caption.rfind("Lotto, progressivo e fornitore", 0), 0u)
      << f->C("staMessaggi").Elem("Messaggio").Caption;
  FotoControllata(*f, "tracc-lotto-registrato.png");
  EXPECT_TRUE(f->Unload());
}

}  // namespace
}  // namespace prova
