// The list print on the screen (Qt, offscreen): the dialog "Stampa dati
// della lista" and the preview showing the first page of a list of 200
// rows; captions whole, nothing covering anything else.
#include <QApplication>
#include <QFileDialog>
#include <QFontDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

#include "common/Globali.h"
#include "platform/barre/ListaFormProva.h"
#include "platform/linguaggio/MsgBox.h"
#include "platform/qt/ControlliInteri.h"
#include "platform/ui/Headless.h"
#include "print/FrmComlinStampa.h"
#include "print/FrmVStampa.h"
#include "print/frmStampaInCorso.h"
#include "support/CartellaTemp.h"

namespace prova {
namespace {

// A left click in the middle of a control's widget, as the mouse gives it.
void Clic(ui::Controllo& c) {
  QWidget* w = ui::BackendQt::Widget(c);
  ASSERT_TRUE(w && w->isVisible() && w->isEnabled()) << c.Name();
  const QPointF p(w->rect().center()), globale(w->mapToGlobal(w->rect().center()));
  QMouseEvent premi(QEvent::MouseButtonPress, p, globale, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QPointer<QWidget> vivo = w;
  QApplication::sendEvent(w, &premi);
  QMouseEvent lascia(QEvent::MouseButtonRelease, p, globale, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  if (vivo) QApplication::sendEvent(w, &lascia);
  LasciaLavorare();
}

// Esc where the keyboard of the window holding `c` is (its focused widget).
void Esc(ui::Controllo& c) {
  QWidget* finestra = ui::BackendQt::Widget(c)->window();
  // the key goes where the window manager put the keyboard
  EXPECT_TRUE(AttendiAttiva(finestra));
  QPointer<QWidget> w = QApplication::focusWidget();
  if (!w || w->window() != finestra) w = finestra;
  QKeyEvent giu(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(w, &giu);
  // the window may be gone with the key
  QKeyEvent su(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
  if (w) QApplication::sendEvent(w, &su);
  LasciaLavorare();
}

// The user's next input while the preview waits is the test's step.
class BackendStampaQt : public ui::BackendQt {
 public:
  std::function<void(ui::Form&)> passo;
  void AttendiInput(ui::Form& f) override {
    if (passo) {
      auto p = std::move(passo);
      passo = nullptr;
      p(f);
      return;
    }
    ui::BackendQt::AttendiInput(f);
  }
};

class StampaQt : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { AvviaQtProva(); }
  void SetUp() override {
    ui::ImpostaBackend(&qt_);
    conn_ = db_.CreaDatabase(dir_.Percorso("ditta.db"));
    CreaListaProva(db_, conn_, 200);
    vecchio_ = vb::ImpostaGestoreMsgBox([this](const std::string& t, int, const std::string&) {
      messaggi_.push_back(t);
      return static_cast<int>(vb::vbOK);
    });
    f_ = std::make_unique<FormListaProva>(db_, conn_);
    f_->Load();
    f_->ogLisPag.BarraBase(&barra_);
    f_->ogLisPag.OggStampa().ofrmComlinSTampa = &FrmComlinStampaGlob();
    f_->ogLisPag.OggStampa().ofrmStampaInCorso = &FrmStampaInCorsoGlob();
    f_->ogLisPag.Prepara();
    f_->ButtonComando("Ricerca");
  }
  void TearDown() override {
    G().giStaAtt = 0;
    if (FrmVStampaGlob().Caricata()) FrmVStampaGlob().Unload();
    if (FrmComlinStampaGlob().Caricata()) FrmComlinStampaGlob().Unload();
    if (FrmStampaInCorsoGlob().Caricata()) FrmStampaInCorsoGlob().Unload();
    f_.reset();
    vb::ImpostaGestoreMsgBox(vecchio_);
    ui::ImpostaBackend(nullptr);
  }
  BackendStampaQt qt_;
  CartellaTemp dir_{"stampaqt"};
  dati::GestDatabase db_;
  std::string conn_;
  std::unique_ptr<FormListaProva> f_;
  BarraFinta barra_;
  std::vector<std::string> messaggi_;
  vb::GestoreMsgBox vecchio_;
};

TEST_F(StampaQt, TheDialogAndThePreviewOfTheFirstPage) {
  f_->ButtonComando("Stampa");
  FrmComlinStampa& d = FrmComlinStampaGlob();
  ASSERT_TRUE(d.Visible());
  ASSERT_TRUE(AttendiIncorniciata(d));
  EXPECT_TRUE(MostratoQt(d.C("CmdStampa")));
  FotoControllata(d, "stampa-dialogo.png");
  d.OpzSta()->oiStaVid = stampa::StaVideo;
  FrmVStampa& v = FrmVStampaGlob();
  bool visto = false;
  qt_.passo = [&](ui::Form& f) {
    ASSERT_EQ(&f, &v);
    LasciaLavorare();
    EXPECT_TRUE(MostratoQt(v.C("PicSec")));
    EXPECT_EQ(v.C("labPage").Caption(), "Pag.001");
    EXPECT_TRUE(v.C("imaMuovi", 3).Enabled());
    // The page is larger than its viewport (the scroll bars move it): only
    // the captions are checked.
    DidascalieIntere(v);
    EXPECT_TRUE(ui::SalvaSchermata(v, FileSchermata("stampa-anteprima.png")));
    visto = true;
    ui::utente::Clicca(v.C("ComEsci"));
  };
  ui::utente::Clicca(d.C("CmdStampa"));
  EXPECT_TRUE(visto);
  EXPECT_TRUE(messaggi_.empty());
}

// The dialog prints to a PDF, the destination goes to the screen, STAMPA is
// clicked again on the same showing: the preview comes up with the list;
// Esc leaves the preview, then closes the dialog.
TEST_F(StampaQt, AfterAPdfTheSameDialogPreviewsTheListAndEscClosesBoth) {
  f_->ButtonComando("Stampa");
  FrmComlinStampa& d = FrmComlinStampaGlob();
  ASSERT_TRUE(d.Visible());
  ASSERT_TRUE(AttendiIncorniciata(d));
  auto opz = d.OpzSta();
  opz->oiStaVid = stampa::StaStampante;
  opz->osNomeStampante = "PDFCreator";
  opz->ScriviOpzione("PdfNomeFile", 12, vb::Variant(dir_.Percorso("lista.pdf")));
  Clic(d.C("CmdStampa"));
  ASSERT_TRUE(dir_.Esiste("lista.pdf"));
  EXPECT_EQ(messaggi_, std::vector<std::string>{"La stampa è stata salvata nel file PDF\r\n" + dir_.Percorso("lista.pdf")});
  messaggi_.clear();
  ASSERT_TRUE(d.Visible());
  opz->oiStaVid = stampa::StaVideo;
  FrmVStampa& v = FrmVStampaGlob();
  bool visto = false, uscita = false;
  qt_.passo = [&](ui::Form& f) {
    ASSERT_EQ(&f, &v);
    LasciaLavorare();
    visto = MostratoQt(v.C("PicSec")) && v.C("labPage").Caption() == "Pag.001";
    DidascalieIntere(v);
    EXPECT_TRUE(ui::SalvaSchermata(v, FileSchermata("stampa-anteprima-dopo-pdf.png")));
    Esc(v.C("ComEsci"));
    uscita = !v.Caricata();
  };
  Clic(d.C("CmdStampa"));
  EXPECT_TRUE(visto);
  EXPECT_TRUE(uscita);
  EXPECT_TRUE(messaggi_.empty());
  ASSERT_TRUE(d.Visible());
  FotoControllata(d, "stampa-dialogo-dopo-anteprima.png");
  Esc(d.C("CmdEsci"));
  EXPECT_FALSE(d.Caricata());
}

// "Scegli Font" opens the toolkit's font dialog under the dialog's own title.
TEST_F(StampaQt, TheFontDialogIsTitledForThePrint) {
  f_->ButtonComando("Stampa");
  FrmComlinStampa& d = FrmComlinStampaGlob();
  LasciaLavorare();
  QString titolo;
  // its title read, then cancelled
  RispondiAlDialogo<QFontDialog>([&](QFontDialog* f) {
    titolo = f->windowTitle();
    f->reject();
  });
  Clic(d.C("CmdSceFont"));
  EXPECT_EQ(titolo.toStdString(), "Scegliere il font per la stampa");
  EXPECT_EQ(d.Font().Name, "Arial");
  EXPECT_TRUE(messaggi_.empty());
}

// The font dialog speaks Italian: none of the toolkit's English captions
// (labels, frames, boxes, buttons) is left, its buttons read "OK" and
// "Annulla".
TEST_F(StampaQt, TheFontDialogSpeaksItalian) {
  f_->ButtonComando("Stampa");
  FrmComlinStampa& d = FrmComlinStampaGlob();
  QApplication::processEvents();
  QStringList testi, bottoni;
  RispondiAlDialogo<QFontDialog>([&](QFontDialog* f) {
    auto senzaAccesso = [](QString t) { return t.remove('&').trimmed(); };
    for (QLabel* w : f->findChildren<QLabel*>()) testi << senzaAccesso(w->text());
    for (QGroupBox* w : f->findChildren<QGroupBox*>()) testi << senzaAccesso(w->title());
    for (QAbstractButton* w : f->findChildren<QAbstractButton*>()) {
      testi << senzaAccesso(w->text());
      if (qobject_cast<QPushButton*>(w)) bottoni << senzaAccesso(w->text());
    }
    f->reject();
  });
  Clic(d.C("CmdSceFont"));
  ASSERT_FALSE(testi.isEmpty());
  for (const char* inglese :
       {"Font", "Font style", "Size", "Effects", "Strikeout", "Underline", "Sample", "Writing System", "Cancel"})
    EXPECT_FALSE(testi.contains(inglese)) << inglese << " in: " << testi.join(" | ").toStdString();
  EXPECT_TRUE(bottoni.contains("Annulla")) << bottoni.join(" | ").toStdString();
  EXPECT_EQ(d.Font().Name, "Arial");
  EXPECT_TRUE(messaggi_.empty());
}

// The PDF printer with no file named for it: the toolkit's save dialog
// asks for the file; the list goes there and the user is told so.
TEST_F(StampaQt, ThePdfPrinterAsksWhereToSaveTheList) {
  f_->ButtonComando("Stampa");
  FrmComlinStampa& d = FrmComlinStampaGlob();
  LasciaLavorare();
  auto opz = d.OpzSta();
  opz->oiStaVid = stampa::StaStampante;
  opz->osNomeStampante = "PDFCreator";
  opz->ScriviOpzione("PdfNomeFile", 12, vb::Variant(""));
  opz->FileName.clear();
  opz->PathDefault = dir_.Percorso("");
  const std::string pdf = dir_.Percorso("elenco.pdf");
  QString titolo;
  RispondiAlDialogo<QFileDialog>([&](QFileDialog* f) {
    titolo = f->windowTitle();
    f->selectFile(QString::fromStdString(pdf));
    static_cast<QDialog*>(f)->accept();
  });
  Clic(d.C("CmdStampa"));
  EXPECT_EQ(titolo.toStdString(), "Nome del file pdf della stampa");
  EXPECT_TRUE(dir_.Esiste("elenco.pdf"));
  EXPECT_EQ(messaggi_, std::vector<std::string>{"La stampa è stata salvata nel file PDF\r\n" + pdf});
}

}  // namespace
}  // namespace prova
