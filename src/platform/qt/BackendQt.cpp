// The Qt backend of BackendQt.h: the window of each form and what the backend
// keeps on forms and controls, the backend's answers to the control model
// (forms loaded, shown, hidden, modal waits, focus, text metrics, the file
// and font choosers), and the start-up of the application object. Each kind
// of control's widget is in Controlli.cpp, the grids in Griglie.cpp, units
// and keys in Conversioni.cpp, the desktop's look in Aspetto.cpp.
#include "platform/qt/BackendQt.h"

#include <clocale>
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QEventLoop>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontDialog>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIdentityProxyModel>
#include <QImageWriter>
#include <QLibraryInfo>
#include <QLocale>
#include <QMoveEvent>
#include <QPixmap>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QTranslator>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/MsgBox.h"
#include "platform/linguaggio/Testo.h"
#include "platform/qt/FinestraFile_Messaggi.h"
#include "platform/qt/Interno.h"
#include "platform/ui/DialogoComune.h"
#include "platform/ui/ErroriUi_Messaggi.h"
#include "platform/ui/Griglia.h"

namespace ui {

namespace qt {
int Specchio::n = 0;
}

using namespace qt;

namespace {

// The inside of a form's window: its size less the legacy desktop's frame
// (Form::ScaleWidth, ScaleHeight), or the whole of it for a window without
// a frame.
long InternoX(const Form& f) { return f.BorderStyle() == 0 ? f.Width() : f.ScaleWidth(); }
long InternoY(const Form& f) { return f.BorderStyle() == 0 ? f.Height() : f.ScaleHeight(); }

void AttivaAbilitata();
class FinestraQt;
void ImparaCornice(FinestraQt* fin);
void RaccogliCornice();
void ApplicaForm(const Form& f, FinestraQt* fin);

// The window of a form. Closing it from its close box asks the form
// (QueryUnload with vbFormControlMenu); the window goes only when the form
// unloads.
class FinestraQt : public QWidget {
 public:
  explicit FinestraQt(Form* f) : QWidget(nullptr, Qt::Window), form_(f) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_DeleteOnClose, false);
  }
  Form* form() const { return form_; }
  void Stacca() { form_ = nullptr; }
  // The form's size before the window was maximised, in twips.
  long normaleW = -1, normaleH = -1;
  // Set when the window is being closed by the program itself.
  bool chiusa = false;

 protected:
  void closeEvent(QCloseEvent* e) override {
    if (!form_ || chiusa) {
      e->accept();
      return;
    }
    e->ignore();
    Form* f = form_;
    // A window disabled while a child it opened is up is not closed from
    // its close box: the child comes to the front instead.
    if (!f->Enabled()) {
      AttivaAbilitata();
      return;
    }
    // A grid cell still being typed into is the user's edit: the form,
    // asked whether it may close, must see it.
    ChiudiCellaInModifica(this);
    Protetto([&] { f->Unload(vbFormControlMenu); });
  }
  void resizeEvent(QResizeEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  void changeEvent(QEvent* e) override {
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && form_ && form_->Caricata()) {
      // A disabled window never becomes the program's active form (menu
      // commands and keys go to the active one): its child takes over.
      if (form_->Enabled()) {
        Screen().ActiveForm = form_;
        Form* f = form_;
        Protetto([f] { f->Form_Riattivata(); });
      } else {
        AttivaAbilitata();
      }
    }
    QWidget::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange) DallaFinestra();
  }
  // What the window system made of the window (a maximise, a restore, a
  // drag of its edge, a fit to the screen) reaches the form.
  void DallaFinestra();

 private:
  Form* form_;
};

// The window that takes the keyboard in place of a disabled one the user
// reached (a click on it, its close box): the newest visible, enabled form,
// brought to the front once the current event is over.
void AttivaAbilitata() {
  QTimer::singleShot(0, qApp, [] {
    const auto& forms = Forms();
    for (auto it = forms.rbegin(); it != forms.rend(); ++it) {
      Form* f = *it;
      if (!f->Caricata() || !f->Visible() || !f->Enabled()) continue;
      QWidget* fin = BackendQt::Finestra(*f);
      if (!fin || !fin->isVisible()) continue;
      Screen().ActiveForm = f;
      fin->raise();
      fin->activateWindow();
      return;
    }
  });
}

// What the backend keeps on a form (Form::datiBackend).
struct DatiForm {
  QPointer<FinestraQt> finestra;
  // Modal waits on this form, innermost last.
  std::vector<QEventLoop*> attese;
  ~DatiForm();
};

// What the backend keeps on a control (Controllo::datiBackend). The widget
// belongs to its window: Qt deletes it with its parent.
struct Aggancio {
  QPointer<QWidget> w;
};

// A mouse press that moved the focus to a control whose predecessor refused
// to let it go: the click that follows is lost, as it was.
Controllo* rifiutato = nullptr;
long rifiutoAllaPressione = -1;
long pressioni = 0;

BackendQt* istanza = nullptr;
// The frame of the desktop's windows, once a window has shown it (or as
// remembered from an earlier start on this desktop, under chiaveDesktop).
bool corniceImparata = false;
QMargins corniceDesktop;
QString chiaveDesktop;

DatiForm* Dati(const Form& f) { return static_cast<DatiForm*>(f.datiBackend.get()); }

FinestraQt* FinestraDi(const Form& f) {
  DatiForm* d = Dati(f);
  return d ? d->finestra.data() : nullptr;
}

// The frame a window of the program turned out to have (a window manager's
// title bar and borders, larger or smaller than the style's allowance):
// the screen the forms see is measured against it from then on, and the
// windows already up come back inside the room where they run past it.
// Only windows with the full frame teach it (a tool window's title is
// thinner).
void ImparaCornice(FinestraQt* fin) {
  if (!fin || !fin->isVisible() || !fin->form() || !fin->form()->Caricata()) return;
  const Form& f = *fin->form();
  if (f.BorderStyle() == 0 || f.BorderStyle() >= 4 || fin->isMaximized() || fin->isFullScreen()) return;
  const QRect esterno = fin->frameGeometry(), interno = fin->geometry();
  if (esterno == interno) return;
  const QMargins m(interno.left() - esterno.left(), interno.top() - esterno.top(), esterno.right() - interno.right(),
                   esterno.bottom() - interno.bottom());
  if (corniceImparata && m == corniceDesktop) return;
  corniceDesktop = m;
  corniceImparata = true;
  RicordaCornice(chiaveDesktop, m);
  if (istanza) istanza->AggiornaSchermo();
  for (Form* altra : Forms()) {
    FinestraQt* w = FinestraDi(*altra);
    if (w && altra->Caricata() && altra->WindowState() == vbNormal) ApplicaForm(*altra, w);
  }
}

// Detaches every widget of a window from the model, so that nothing the
// toolkit still does with them (focus moves while they go) reaches forms.
void StaccaTutto(FinestraQt* fin) {
  fin->Stacca();
  Slega(fin);
  for (QWidget* w : fin->findChildren<QWidget*>()) Slega(w);
}

DatiForm::~DatiForm() {
  if (finestra) {
    StaccaTutto(finestra);
    finestra->chiusa = true;
    finestra->hide();
    finestra->deleteLater();
  }
}

QWidget* GenitoreDi(const Controllo& c) {
  if (Controllo* k = c.Container()) {
    if (GenereDi(k->tipo()).contenitore) {
      if (QWidget* w = WidgetDi(*k)) return w;
    }
  }
  return FinestraDi(c.Parent());
}

void ApplicaGeometria(const Controllo& c, QWidget* w) {
  const Genere& g = GenereDi(c.tipo());
  QWidget* p = w->parentWidget();
  if (g.allineamento && p) {
    // Toolbars and status bars keep to their edge of the form, full width.
    // A bar chooses its pictures for the height the form gives it first:
    // measured with the pictures of a taller bar (the form before it was
    // scaled down), it would keep their height and cover what is below.
    auto* barra = qobject_cast<QToolBar*>(w);
    if (barra) AdattaBarra(barra, PxY(c.Height()));
    const int h = std::max(PxY(c.Height()), w->sizeHint().height());
    w->setGeometry(0, g.allineamento == 1 ? 0 : p->height() - h, p->width(), h);
    // A toolbar is as high as its buttons, as the legacy one was: even its
    // smallest pictures taller than the form gave it, the form reads the
    // height it has, and lays what stands under it below.
    if (barra && h > PxY(c.Height())) const_cast<Controllo&>(c).SetHeight(TwY(h));
    return;
  }
  int larghezza = std::max(PxX(c.Width()), 0), altezza = std::max(PxY(c.Height()), 0);
  if (c.tipo() == Tipo::Line) {
    larghezza = std::max(larghezza, 1);
    altezza = std::max(altezza, 1);
  }
  w->setGeometry(PxX(c.Left()), PxY(c.Top()), larghezza, altezza);
  AdattaSchedeVicine(w);
}

void ApplicaColori(const Controllo& c, QWidget* w) {
  const Genere& g = GenereDi(c.tipo());
  QPalette pal = w->palette();
  // Only the enabled look: a disabled control keeps the toolkit's grey.
  for (QPalette::ColorGroup gr : {QPalette::Active, QPalette::Inactive}) {
    pal.setColor(gr, g.sfondo, Colore(c.BackColor()));
    pal.setColor(gr, g.primoPiano, Colore(c.ForeColor()));
  }
  w->setPalette(pal);
  w->setAutoFillBackground(g.riempie);
}

void ApplicaOrdine(const Controllo& c, QWidget* w) {
  if (c.ZOrdine() > 0) w->raise();
  else if (c.ZOrdine() < 0) w->lower();
}

// Geometry, container, colours, font, tooltip, enabled, visible.
void ApplicaComuni(Controllo& c, QWidget* w) {
  QWidget* genitore = GenitoreDi(c);
  if (genitore && w->parentWidget() != genitore) {
    w->setParent(genitore);
    ApplicaOrdine(c, w);
  }
  ApplicaGeometria(c, w);
  ApplicaColori(c, w);
  w->setFont(FontQt(c.Font()));
  w->setToolTip(Q(c.ToolTipText()));
  w->setEnabled(c.Enabled());
  w->setVisible(c.Visible());
}

void ApplicaTutto(Controllo& c) {
  QWidget* w = WidgetDi(c);
  if (!w) return;
  Specchio s;
  ApplicaComuni(c, w);
  const Genere& g = GenereDi(c.tipo());
  if (g.aggiorna)
    for (Prop p : kTutte) g.aggiorna(c, w, p);
}

QWidget* CreaWidget(Controllo& c, QWidget* genitore) {
  const Genere& g = GenereDi(c.tipo());
  if (!g.crea || !genitore) return nullptr;
  Specchio s;
  QWidget* w = g.crea(c, genitore);
  if (!w) return nullptr;
  Lega(w, &c);
  c.datiBackend = std::make_shared<Aggancio>(Aggancio{w});
  return w;
}

void AllineaBarre(QWidget* finestra) {
  for (QObject* o : finestra->children()) {
    auto* w = qobject_cast<QWidget*>(o);
    if (!w) continue;
    if (Controllo* c = ControlloDi(w))
      if (GenereDi(c->tipo()).allineamento) ApplicaGeometria(*c, w);
  }
}

void FinestraQt::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  {
    Specchio s;
    AllineaBarre(this);
  }
  // The user resized the window: the form learns its new size (Resize).
  if (e->spontaneous()) DallaFinestra();
}

void FinestraQt::DallaFinestra() {
  if (!form_ || !form_->Caricata() || Specchio::Attivo() || !isVisible()) return;
  Form* f = form_;
  const int stato = isMinimized() ? vbMinimized : isMaximized() ? vbMaximized : vbNormal;
  if (stato == vbMaximized && f->WindowState() == vbNormal) {
    normaleW = f->Width();
    normaleH = f->Height();
  }
  // A window manager tells the restore before it gives the window back its
  // size: taken then, the maximised size would become the form's normal
  // one, and the form's next layout would ask the window for it, past the
  // restore. The form goes back to its size of before; the window's own
  // resize, when it comes, says the rest.
  if (stato == vbNormal && f->WindowState() == vbMaximized && normaleW >= 0) {
    const long w = normaleW, h = normaleH;
    normaleW = normaleH = -1;
    Protetto([&] { f->FinestraCambiata(stato, w, h); });
    return;
  }
  // A maximised window too: the form lays itself out on the room it has,
  // as the legacy form did in its Resize.
  const bool dimensioni =
      stato != vbMinimized && (PxX(InternoX(*f)) != width() || PxY(InternoY(*f)) != height());
  if (stato == f->WindowState() && !dimensioni) return;
  const long w = dimensioni ? TwX(width()) + (f->Width() - InternoX(*f)) : f->Width();
  const long h = dimensioni ? TwY(height()) + (f->Height() - InternoY(*f)) : f->Height();
  Protetto([&] { f->FinestraCambiata(stato, w, h); });
}

void FinestraQt::moveEvent(QMoveEvent* e) {
  QWidget::moveEvent(e);
  // A window manager that has just framed the window moves it: the frame
  // is known from here on.
  if (e->spontaneous()) ImparaCornice(this);
  if (form_ && e->spontaneous() && !Specchio::Attivo() && !isMaximized() && !isMinimized()) {
    if (PxX(form_->Left()) != x() || PxY(form_->Top()) != y()) {
      Form* f = form_;
      const long l = TwX(x()), t = TwY(y());
      Protetto([&] { f->Move(l, t); });
    }
  }
}

// The frame the form asks for: a fixed border takes no resizing and no
// maximising; without a control box the title bar has no buttons at all.
Qt::WindowFlags Cornice(const Form& f) {
  Qt::WindowFlags fl = Qt::Window;
  if (f.BorderStyle() == 0) return fl | Qt::FramelessWindowHint;
  if (f.ControlBox() && f.MinButton() && f.MaxButton() && f.Ridimensionabile()) return fl;
  fl |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (f.ControlBox()) {
    fl |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (f.MinButton()) fl |= Qt::WindowMinimizeButtonHint;
    if (f.MaxButton() && f.Ridimensionabile()) fl |= Qt::WindowMaximizeButtonHint;
  }
  return fl;
}

// Where a window of inside `dim` placed at `pos` (its frame's corner) goes
// so that its frame keeps within the room of the screen it opens on: a
// window the form placed partly past an edge comes back in, by no more than
// it runs past (one larger than the room keeps to its top left corner).
QPoint DentroLoSchermo(const QWidget* fin, QPoint pos, const QSize& dim) {
  QScreen* s = QGuiApplication::screenAt(pos);
  if (!s) s = fin->screen();
  if (!s) return pos;
  const QRect spazio = s->availableGeometry();
  const QMargins m = CorniceFinestra(fin);
  const int larga = dim.width() + m.left() + m.right(), alta = dim.height() + m.top() + m.bottom();
  pos.setX(std::max(spazio.left(), std::min(pos.x(), spazio.left() + spazio.width() - larga)));
  pos.setY(std::max(spazio.top(), std::min(pos.y(), spazio.top() + spazio.height() - alta)));
  return pos;
}

// The window's title, place, size, colour and enabled state from the form.
void ApplicaForm(const Form& f, FinestraQt* fin) {
  Specchio s;
  fin->setWindowTitle(Q(f.Caption()));
  if (f.WindowState() == vbNormal) {
    const QSize dim(std::max(PxX(InternoX(f)), 1), std::max(PxY(InternoY(f)), 1));
    if (!f.Ridimensionabile()) fin->setFixedSize(dim);
    if (fin->size() != dim) fin->resize(dim);
    const QPoint pos = DentroLoSchermo(fin, QPoint(PxX(f.Left()), PxY(f.Top())), dim);
    // Asked even where the window already stands (a new window stands at
    // 0,0 before it is shown): a window never placed by the program is
    // placed by the window manager wherever it finds room, so that the same
    // window opened twice, or by another command, would open elsewhere.
    if (fin->pos() != pos || !fin->testAttribute(Qt::WA_Moved)) fin->move(pos);
  }
  QPalette pal = fin->palette();
  for (QPalette::ColorGroup gr : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    pal.setColor(gr, QPalette::Window, Colore(f.BackColor()));
  fin->setPalette(pal);
  fin->setAutoFillBackground(true);
  fin->setFont(FontQt(f.Font()));
  fin->setEnabled(f.Enabled());
}

void ApplicaStato(const Form& f, FinestraQt* fin) {
  if (!fin->isVisible()) return;
  Specchio s;
  switch (f.WindowState()) {
    case vbMaximized:
      if (!fin->isMaximized()) fin->showMaximized();
      break;
    case vbMinimized:
      if (!fin->isMinimized()) fin->showMinimized();
      break;
    default:
      if (fin->isMaximized() || fin->isMinimized()) fin->showNormal();
      break;
  }
}

void RimettiFuoco(Form& f) {
  Controllo* a = f.ActiveControl();
  QWidget* w = a ? WidgetDi(*a) : nullptr;
  if (!w) return;
  Specchio s;
  w->setFocus(Qt::OtherFocusReason);
}

void QuitAttese(DatiForm* d) {
  for (QEventLoop* l : d->attese) l->quit();
}

}  // namespace

// ------------------------------------------------------------ shared helpers

namespace qt {

Controllo* ControlloVicino(QObject* o, QWidget** widget) {
  for (auto* w = qobject_cast<QWidget*>(o); w; w = w->parentWidget()) {
    if (Controllo* c = ControlloDi(w)) {
      if (widget) *widget = w;
      return c;
    }
    if (w->isWindow()) break;
  }
  return nullptr;
}

QMargins CorniceStile() {
  QStyle* st = QApplication::style();
  const int bordo = st ? st->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth) : 0;
  const int titolo = st ? st->pixelMetric(QStyle::PM_TitleBarHeight) : 0;
  // the legacy desktop's: 120 twips across, 405 down
  const int largo = std::max(2 * bordo, PxX(120)), alto = std::max(titolo + 2 * bordo, PxY(405));
  return QMargins(largo / 2, alto - largo / 2, largo - largo / 2, largo / 2);
}

QMargins CorniceFinestra(const QWidget* finestra) {
  if (finestra && (finestra->windowFlags() & Qt::FramelessWindowHint)) return QMargins();
  if (finestra && finestra->isVisible()) {
    const QRect esterno = finestra->frameGeometry(), interno = finestra->geometry();
    if (esterno != interno)
      return QMargins(interno.left() - esterno.left(), interno.top() - esterno.top(),
                      esterno.right() - interno.right(), esterno.bottom() - interno.bottom());
  }
  return corniceImparata ? corniceDesktop : CorniceStile();
}

QWidget* WidgetDi(const Controllo& c) {
  auto* a = static_cast<Aggancio*>(c.datiBackend.get());
  return a ? a->w.data() : nullptr;
}

bool PrendiFuoco(Controllo& c) {
  Form& f = c.Parent();
  if (!c.PuoFuoco()) return c.Attivo();
  if (f.Visible()) Screen().ActiveForm = &f;
  if (f.ActiveControl() == &c) return true;
  if (rifiutato == &c && rifiutoAllaPressione + 1 == pressioni) return false;
  const bool ok = f.SpostaFuoco(&c) && f.ActiveControl() == &c;
  if (!ok) RimettiFuoco(f);
  return ok;
}

void ErroreNonGestito(const std::exception* e) {
  std::string testo;
  if (auto* v = dynamic_cast<const vb::Errore*>(e))
    testo = messaggi::Testo(MsgErroriUi::ErroreNonGestito, {std::to_string(v->Number()), v->Description()});
  else
    testo = messaggi::Testo(MsgErroriUi::ErroreNonGestitoSenzaNumero,
                            {e ? std::string(e->what()) : messaggi::Testo(MsgErroriUi::ErroreSconosciuto)});
  std::fprintf(stderr, "%s\n", testo.c_str());
  static bool inCorso = false;
  if (inCorso) return;
  inCorso = true;
  try {
    vb::MsgBox(testo, vb::vbCritical);
  } catch (...) {
    // The message box itself failed: the text is already on standard error above.
  }
  inCorso = false;
}

void TimerDelCiclo() {
  try {
    EseguiTimerScaduti();
  } catch (const std::exception& e) {
    Protetto([&] { ErroreNonGestito(&e); });
  } catch (...) {
    Protetto([] { ErroreNonGestito(nullptr); });
  }
}

// Qt's accessibility bridge asks for the session bus as the first window is
// made. Where the desktop has none, libdbus tries to start one with
// dbus-launch: a fork of the whole program and the executable looked for
// along the PATH, the first window waiting for the answer; without
// dbus-launch that attempt can only fail.
bool BusDiSessioneIrraggiungibile() {
  const char* indirizzo = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (indirizzo && *indirizzo) return false;
  if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run) {
    struct stat st{};
    if (::stat((std::string(run) + "/bus").c_str(), &st) == 0) return false;
  }
  const char* path = std::getenv("PATH");
  for (const std::string& cartella : vb::Split(path ? path : "", ":"))
    if (::access(((cartella.empty() ? std::string(".") : cartella) + "/dbus-launch").c_str(), X_OK) == 0) return false;
  return true;
}

}  // namespace qt

// ------------------------------------------------------------ the backend

struct BackendQt::Impl : public QObject {
  std::chrono::steady_clock::time_point inizio = std::chrono::steady_clock::now();
  QTimer orologio;
  QEventLoop* ciclo = nullptr;
  // The release after a double click does not click again.
  bool dopoDoppio = false;
  // The program's pointer is on Qt's stack of override cursors (once).
  bool puntatore = false;

  Impl() {
    orologio.setInterval(10);
    QObject::connect(&orologio, &QTimer::timeout, this, [] { TimerDelCiclo(); });
    orologio.start();
    qApp->installEventFilter(this);
    SorvegliaTastiera();
    QObject::connect(qApp, &QApplication::focusChanged, this,
                     [this](QWidget* prima, QWidget* ora) { FuocoCambiato(prima, ora); });
  }
  ~Impl() override {
    if (qApp) qApp->removeEventFilter(this);
  }

  // The user (or the window system) moved the focus: the model moves it
  // too, Validate first; when that refuses, the focus goes back.
  void FuocoCambiato(QWidget*, QWidget* ora) {
    if (Specchio::Attivo() || !ora) return;
    Controllo* c = ControlloVicino(ora);
    if (!c) return;
    Form& f = c->Parent();
    if (f.ActiveControl() == c) return;
    Protetto([&] {
      if (!c->PuoFuoco()) {
        RimettiFuoco(f);
        return;
      }
      Screen().ActiveForm = &f;
      Controllo* prima = f.ActiveControl();
      const bool ok = f.SpostaFuoco(c) && f.ActiveControl() == c;
      if (!ok) {
        if (f.ActiveControl() == prima) {
          rifiutato = c;
          rifiutoAllaPressione = pressioni;
        }
        RimettiFuoco(f);
      }
    });
  }

  // The key last handed on to a widget: if the widget does not want it, Qt
  // offers the same event to its parents, which must not give it to the
  // model a second time.
  struct Consegna {
    const QEvent* evento = nullptr;
    QPointer<QWidget> destinatario;
    int key = 0;
    Qt::KeyboardModifiers modificatori;
  } consegna;
  struct Pressione {
    const QEvent* evento = nullptr;
    QPointer<QWidget> destinatario;
    quint64 quando = 0;
  } pressione, rilascio, movimento;

  bool GiaConsegnato(QWidget* w, const QKeyEvent* e) const {
    return consegna.evento == e && consegna.destinatario && consegna.key == e->key() &&
           consegna.modificatori == e->modifiers() && w != consegna.destinatario && w->isAncestorOf(consegna.destinatario);
  }

  // A key for a form: the model has it first (KeyDown, KeyPress, KeyUp, and
  // the text edit of a text box); the widget then gets what the model leaves
  // to it (answer false: Qt delivers it on).
  // A key sent again with the character the model left (below): Qt
  // delivers it, the model having had it already.
  bool reinvio = false;

  bool Tasto(QWidget* ricevente, QKeyEvent* e) {
    if (reinvio || GiaConsegnato(ricevente, e)) return false;
    consegna = {};
    QWidget* wc = nullptr;
    Controllo* c = ControlloVicino(ricevente, &wc);
    Form* f = nullptr;
    if (c) {
      f = &c->Parent();
    } else if (auto* fin = dynamic_cast<FinestraQt*>(ricevente)) {
      f = fin->form();
    }
    if (!f || !f->Caricata()) return false;
    int codice = 0, shift = 0, carattere = 0;
    if (!TastoLegacy(e, codice, shift, carattere)) return false;
    // A window disabled while its child is up swallows every key: none
    // reaches the form, its controls or the widget.
    if (!f->Enabled()) {
      e->accept();
      return true;
    }
    // A command key (Alt with a key, a function key) typed in a grid's open
    // cell runs a command of the window ("Salva" on Alt+S): the cell's text
    // reaches the grid first, as it does before a toolbar click.
    const bool comando = ((e->modifiers() & Qt::AltModifier) && e->key() != Qt::Key_Alt) ||
                         (e->key() >= Qt::Key_F1 && e->key() <= Qt::Key_F12);
    if (comando && wc && ricevente != wc && qobject_cast<QAbstractItemView*>(wc)) {
      Protetto([&] { ChiudiCellaInModifica(ricevente); });
      if (!f->Caricata() || !f->Enabled()) return true;
    }
    QPointer<QWidget> vivo = wc;
    bool nativo = false;
    Protetto([&] {
      if (c && c->PuoFuoco() && f->ActiveControl() != c) {
        if (!(f->SpostaFuoco(c) && f->ActiveControl() == c)) {
          RimettiFuoco(*f);
          return;
        }
      }
      const Genere* g = c ? &GenereDi(c->tipo()) : nullptr;
      // The caret may have moved with the mouse since the last key.
      if (c && g->sincronizza) g->sincronizza(*c, wc);
      if (f->Visible()) Screen().ActiveForm = f;
      const bool passa = f->PremiTasto(codice, shift, carattere);
      if (!c || !passa || !vivo || ControlloDi(vivo) != c || f->ActiveControl() != c) return;
      nativo = g->tasto && g->tasto(*c, wc, e);
    });
    if (!nativo) return true;
    // A grid's cell takes the character itself, from the key: when the
    // form's KeyPress changed it (the keypad's decimal key typing a comma
    // under "TastierinoVirgola"), the cell gets the character the model
    // left, as a text box does.
    const int scelto = f->CarattereDelTasto();
    if (c && c->tipo() == Tipo::DataGrid && carattere >= 32 && scelto >= 32 && scelto != carattere) {
      const char32_t ch = static_cast<char32_t>(scelto);
      const QString testo = QString::fromUcs4(&ch, 1);
      QKeyEvent altro(QEvent::KeyPress, testo == QStringLiteral(",") ? Qt::Key_Comma : Qt::Key_unknown,
                      e->modifiers() & ~Qt::KeypadModifier, testo, e->isAutoRepeat());
      reinvio = true;
      QCoreApplication::sendEvent(ricevente, &altro);
      reinvio = false;
      e->accept();
      return true;
    }
    consegna = {e, ricevente, e->key(), e->modifiers()};
    return false;
  }

  // One MouseUp per release, for the control under the pointer (the one
  // the press went to, which keeps the mouse until then); a release the
  // widget did not take goes on to its parents and is not raised again.
  void Rilascio(QObject* o, QEvent* e) {
    auto* w = qobject_cast<QWidget*>(o);
    auto* me = static_cast<QMouseEvent*>(e);
    if (!w) return;
    // The parents get a copy of the event: the same time and an ancestor of
    // the widget that had it tell the copy.
    if (rilascio.destinatario && rilascio.quando == me->timestamp() && w != rilascio.destinatario &&
        w->isAncestorOf(rilascio.destinatario))
      return;
    rilascio = {e, w, me->timestamp()};
    QWidget* wc = nullptr;
    Controllo* c = ControlloVicino(o, &wc);
    if (!c || !wc || !c->Attivo()) return;
    const int pulsante = me->button() == Qt::LeftButton    ? 1
                         : me->button() == Qt::RightButton ? 2
                         : me->button() == Qt::MiddleButton ? 4
                                                            : 0;
    if (pulsante == 0) return;
    const Qt::KeyboardModifiers m = me->modifiers();
    const int shift = ((m & Qt::ShiftModifier) ? vbShiftMask : 0) | ((m & Qt::ControlModifier) ? vbCtrlMask : 0) |
                      ((m & Qt::AltModifier) ? vbAltMask : 0);
    const QPoint p = w == wc ? me->position().toPoint() : w->mapTo(wc, me->position().toPoint());
    const float x = static_cast<float>(p.x() * Screen().TwipsPerPixelX);
    const float y = static_cast<float>(p.y() * Screen().TwipsPerPixelY);
    Protetto([&] { c->Parent().MouseUp(*c, pulsante, shift, x, y); });
  }

  // One MouseMove per move, for the control under the pointer (widgets
  // that track the mouse, or any while a button is held); a move the widget
  // did not take goes on to its parents and is not raised again.
  void Movimento(QObject* o, QEvent* e) {
    auto* w = qobject_cast<QWidget*>(o);
    auto* me = static_cast<QMouseEvent*>(e);
    if (!w) return;
    if (movimento.destinatario && movimento.quando == me->timestamp() && w != movimento.destinatario &&
        w->isAncestorOf(movimento.destinatario))
      return;
    movimento = {e, w, me->timestamp()};
    QWidget* wc = nullptr;
    Controllo* c = ControlloVicino(o, &wc);
    if (!c || !wc || !c->Attivo()) return;
    const Qt::MouseButtons b = me->buttons();
    const int pulsanti = ((b & Qt::LeftButton) ? 1 : 0) | ((b & Qt::RightButton) ? 2 : 0) |
                         ((b & Qt::MiddleButton) ? 4 : 0);
    const Qt::KeyboardModifiers m = me->modifiers();
    const int shift = ((m & Qt::ShiftModifier) ? vbShiftMask : 0) | ((m & Qt::ControlModifier) ? vbCtrlMask : 0) |
                      ((m & Qt::AltModifier) ? vbAltMask : 0);
    const QPoint p = w == wc ? me->position().toPoint() : w->mapTo(wc, me->position().toPoint());
    const float x = static_cast<float>(p.x() * Screen().TwipsPerPixelX);
    const float y = static_cast<float>(p.y() * Screen().TwipsPerPixelY);
    Protetto([&] { c->Parent().MouseMove(*c, pulsanti, shift, x, y); });
  }

  bool eventFilter(QObject* o, QEvent* e) override {
    switch (e->type()) {
      case QEvent::ShortcutOverride: {
        // Before a key press Qt tries the shortcuts of the active window,
        // whatever window the key came to: a key for a window disabled
        // under its child would press a button of the child by its access
        // key ("Salva ed &Esci" on Alt+E). Taken here, the key goes on as a
        // plain press, which that window swallows.
        QWidget* wc = nullptr;
        Controllo* c = ControlloVicino(o, &wc);
        Form* f = c ? &c->Parent() : nullptr;
        if (!f)
          if (auto* fin = dynamic_cast<FinestraQt*>(o)) f = fin->form();
        if (f && f->Caricata() && !f->Enabled()) {
          e->accept();
          return true;
        }
        return false;
      }
      case QEvent::KeyPress: {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w) return false;
        return Tasto(w, static_cast<QKeyEvent*>(e));
      }
      case QEvent::KeyRelease:
        consegna = {};
        return false;
      case QEvent::MouseButtonPress: {
        ++pressioni;
        dopoDoppio = false;
        // A press the widget did not take goes on to its parents: one
        // MouseDown, for the control under the pointer.
        auto* w = qobject_cast<QWidget*>(o);
        auto* me = static_cast<QMouseEvent*>(e);
        if (!w) return false;
        if (pressione.evento == e && pressione.destinatario && pressione.quando == me->timestamp() &&
            w != pressione.destinatario && w->isAncestorOf(pressione.destinatario))
          return false;
        pressione = {e, w, me->timestamp()};
        QWidget* wc = nullptr;
        Controllo* c = ControlloVicino(o, &wc);
        if (!c || !wc || !c->Attivo()) return false;
        const int pulsante = me->button() == Qt::LeftButton    ? 1
                             : me->button() == Qt::RightButton ? 2
                             : me->button() == Qt::MiddleButton ? 4
                                                                : 0;
        if (pulsante == 0) return false;
        const Qt::KeyboardModifiers m = me->modifiers();
        const int shift = ((m & Qt::ShiftModifier) ? vbShiftMask : 0) | ((m & Qt::ControlModifier) ? vbCtrlMask : 0) |
                          ((m & Qt::AltModifier) ? vbAltMask : 0);
        // w is wc or a widget inside it (a grid's viewport, its row selectors)
        const QPoint p = w == wc ? me->position().toPoint() : w->mapTo(wc, me->position().toPoint());
        const float x = static_cast<float>(p.x() * Screen().TwipsPerPixelX);
        const float y = static_cast<float>(p.y() * Screen().TwipsPerPixelY);
        Protetto([&] { c->Parent().MouseDown(*c, pulsante, shift, x, y); });
        return false;
      }
      case QEvent::MouseMove:
        Movimento(o, e);
        return false;
      case QEvent::MouseButtonDblClick: {
        ++pressioni;
        QWidget* wc = nullptr;
        Controllo* c = ControlloVicino(o, &wc);
        if (!c || !c->Attivo()) return false;
        // A double click on a grid's headings is two heading clicks.
        if (auto* w = qobject_cast<QWidget*>(o); w && w->property(kSoloClic).toBool()) return false;
        switch (c->tipo()) {
          case Tipo::CommandButton:
          case Tipo::CheckBox:
          case Tipo::Toolbar:
          case Tipo::StatusBar:
          case Tipo::TabStrip:
          case Tipo::HScrollBar:
          case Tipo::VScrollBar:
            return false;
          default:
            break;
        }
        dopoDoppio = true;
        Protetto([&] { c->Parent().DblClick(*c); });
        return false;
      }
      case QEvent::MouseButtonRelease: {
        Rilascio(o, e);
        if (dopoDoppio) {
          dopoDoppio = false;
          return false;
        }
        auto* w = qobject_cast<QWidget*>(o);
        QWidget* wc = nullptr;
        Controllo* c = ControlloVicino(o, &wc);
        if (!w || !c || !GenereDi(c->tipo()).clic || !c->Attivo()) return false;
        auto* me = static_cast<QMouseEvent*>(e);
        if (me->button() != Qt::LeftButton) return false;
        const QPoint dove = w == wc ? me->position().toPoint() : w->mapTo(wc, me->position().toPoint());
        if (!wc->rect().contains(dove)) return false;
        Protetto([&] {
          if (c->tipo() == Tipo::StatusBar) {
            const QVariant k = w->property(kChiavePannello);
            if (k.isValid()) c->Parent().PanelClick(*c, S(k.toString()));
            return;
          }
          if (PrendiFuoco(*c)) c->Parent().Click(*c);
        });
        return false;
      }
      default:
        return false;
    }
  }
};

BackendQt::BackendQt() : d_(std::make_unique<Impl>()) {}

BackendQt::~BackendQt() {
  if (istanza == this) istanza = nullptr;
  if (d_->puntatore && qApp) QGuiApplication::restoreOverrideCursor();
}

namespace {

// The legacy's pointer numbers as Qt's shapes.
Qt::CursorShape FormaPuntatore(int tipo) {
  switch (tipo) {
    case 2: return Qt::CrossCursor;
    case 3: return Qt::IBeamCursor;
    case 5:
    case 15: return Qt::SizeAllCursor;
    case 6: return Qt::SizeBDiagCursor;
    case 7: return Qt::SizeVerCursor;
    case 8: return Qt::SizeFDiagCursor;
    case 9: return Qt::SizeHorCursor;
    case 10: return Qt::UpArrowCursor;
    case 11: return Qt::WaitCursor;
    case 12: return Qt::ForbiddenCursor;
    case 13: return Qt::BusyCursor;
    case 14: return Qt::WhatsThisCursor;
    default: return Qt::ArrowCursor;
  }
}

}  // namespace

void BackendQt::Puntatore(int tipo) {
  if (tipo == 0) {
    if (!d_->puntatore) return;
    QGuiApplication::restoreOverrideCursor();
    d_->puntatore = false;
  } else if (d_->puntatore) {
    QGuiApplication::changeOverrideCursor(QCursor(FormaPuntatore(tipo)));
  } else {
    QGuiApplication::setOverrideCursor(QCursor(FormaPuntatore(tipo)));
    d_->puntatore = true;
  }
  // The work that follows keeps the event loop from turning, and no window
  // repaints meanwhile; the X server draws the pointer by itself, once it
  // has the windows' new cursor: a round trip makes sure it has.
  if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
    if (xcb_connection_t* c = x11->connection()) std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

QWidget* BackendQt::Finestra(const Form& f) { return FinestraDi(f); }

QWidget* BackendQt::Widget(const Controllo& c) { return WidgetDi(c); }

void BackendQt::FormCaricata(Form& f) {
  RaccogliCornice();
  auto d = std::make_shared<DatiForm>();
  auto* fin = new FinestraQt(&f);
  fin->setWindowFlags(Cornice(f));
  d->finestra = fin;
  f.datiBackend = d;
  ApplicaForm(f, fin);
  Specchio s;
  for (const auto& c : f.Controlli()) CreaWidget(*c, fin);
  for (const auto& c : f.Controlli()) ApplicaTutto(*c);
  // The saved stacking order, the oldest moves first.
  std::vector<Controllo*> ordinati;
  for (const auto& c : f.Controlli())
    if (c->ZOrdine() != 0) ordinati.push_back(c.get());
  std::stable_sort(ordinati.begin(), ordinati.end(),
                   [](Controllo* a, Controllo* b) { return std::labs(a->ZOrdine()) < std::labs(b->ZOrdine()); });
  for (Controllo* c : ordinati)
    if (QWidget* w = WidgetDi(*c)) ApplicaOrdine(*c, w);
}

void BackendQt::FormScaricata(Form& f) {
  auto d = std::static_pointer_cast<DatiForm>(f.datiBackend);
  if (!d) return;
  QuitAttese(d.get());
  for (const auto& c : f.Controlli()) c->datiBackend.reset();
  if (FinestraQt* fin = d->finestra) {
    StaccaTutto(fin);
    fin->chiusa = true;
    {
      Specchio s;
      fin->hide();
    }
    fin->deleteLater();
  }
  d->finestra = nullptr;
  f.datiBackend.reset();
  if (d_->ciclo) {
    // Checked once the unloading is over: a handler often unloads one form
    // and loads the next.
    QTimer::singleShot(0, d_.get(), [this] {
      if (d_->ciclo && Forms().empty()) d_->ciclo->quit();
    });
  }
}

// The modal windows up (a message, a modal child form, opened after `f`
// when `f` is one of them) go back above a window of the program just
// brought to the front, in the order they were opened, and the topmost
// keeps the keyboard: raised alone (the menu's "attiva" under a message)
// the window would hide the question it waits for and take nothing.
static bool ModaliSopra(const Form& f) {
  bool dopo = !f.Modale();
  FinestraQt* cima = nullptr;
  for (Form* m : Forms()) {
    if (m == &f) {
      dopo = true;
      continue;
    }
    if (!dopo || !m->Modale() || !m->Visible()) continue;
    FinestraQt* fin = FinestraDi(*m);
    if (!fin || !fin->isVisible()) continue;
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) fin->raise();
    cima = fin;
  }
  if (cima) cima->activateWindow();
  return cima != nullptr;
}

void BackendQt::FormAttivata(Form& f) {
  FinestraQt* fin = FinestraDi(f);
  if (!fin || !fin->isVisible()) return;
  fin->raise();
  fin->activateWindow();
  if (ModaliSopra(f)) return;
  RimettiFuoco(f);
}

void BackendQt::FormMostrata(Form& f) {
  FinestraQt* fin = FinestraDi(f);
  if (!fin) return;
  ApplicaForm(f, fin);
  Specchio s;
  const Qt::WindowModality modalita = f.Modale() ? Qt::ApplicationModal : Qt::NonModal;
  if (fin->windowModality() != modalita) {
    // Modality is fixed while a window is up.
    if (fin->isVisible()) fin->hide();
    fin->setWindowModality(modalita);
  }
  switch (f.WindowState()) {
    case vbMaximized: fin->showMaximized(); break;
    case vbMinimized: fin->showMinimized(); break;
    default: fin->show(); break;
  }
  // (the offscreen platform of the tests has no stacking to change)
  if (QGuiApplication::platformName() != QLatin1String("offscreen")) fin->raise();
  fin->activateWindow();
  ModaliSopra(f);
  AllineaBarre(fin);
  ImparaCornice(fin);
}

void BackendQt::FormNascosta(Form& f) {
  DatiForm* d = Dati(f);
  if (!d) return;
  if (FinestraQt* fin = d->finestra) {
    Specchio s;
    fin->hide();
    fin->setWindowModality(Qt::NonModal);
  }
  QuitAttese(d);
}

void BackendQt::FormCambiata(Form& f) {
  FinestraQt* fin = FinestraDi(f);
  if (!fin) return;
  ApplicaForm(f, fin);
  ApplicaStato(f, fin);
}

void BackendQt::AttendiModale(Form& f) {
  auto d = std::static_pointer_cast<DatiForm>(f.datiBackend);
  if (!d || !f.Visible() || !f.Caricata()) return;
  QEventLoop ciclo;
  d->attese.push_back(&ciclo);
  // A clock of this wait's own: Qt does not fire a timer again while its
  // handler runs, and a modal window opened from the clock's handler (a
  // menu command's message) would otherwise wait with no menu commands and
  // no timers served.
  QTimer orologio;
  orologio.setInterval(10);
  QObject::connect(&orologio, &QTimer::timeout, &ciclo, [] { TimerDelCiclo(); });
  orologio.start();
  ciclo.exec(QEventLoop::DialogExec);
  d->attese.erase(std::remove(d->attese.begin(), d->attese.end(), &ciclo), d->attese.end());
}

void BackendQt::ControlloCreato(Controllo& c) {
  QWidget* genitore = GenitoreDi(c);
  if (!genitore) return;
  if (CreaWidget(c, genitore)) ApplicaTutto(c);
}

void BackendQt::ControlloRimosso(Controllo& c) {
  QWidget* w = WidgetDi(c);
  c.datiBackend.reset();
  if (!w) return;
  Specchio s;
  // Controls it held stay on the form.
  if (QWidget* fin = FinestraDi(c.Parent())) {
    for (QObject* o : w->children()) {
      auto* figlio = qobject_cast<QWidget*>(o);
      if (figlio && ControlloDi(figlio)) {
        const bool visibile = !figlio->isHidden();
        figlio->setParent(fin);
        figlio->setVisible(visibile);
      }
    }
  }
  Slega(w);
  for (QWidget* x : w->findChildren<QWidget*>()) Slega(x);
  w->hide();
  w->deleteLater();
}

void BackendQt::Cambiato(Controllo& c, Prop p) {
  QWidget* w = WidgetDi(c);
  if (!w) return;
  Specchio s;
  switch (p) {
    case Prop::Geometria:
    case Prop::Contenitore:
      // Also the way a loaded array element gets the state of its model.
      ApplicaComuni(c, w);
      break;
    case Prop::Enabled: w->setEnabled(c.Enabled()); break;
    case Prop::Visible: w->setVisible(c.Visible()); break;
    case Prop::Colori: ApplicaColori(c, w); break;
    case Prop::Font: w->setFont(FontQt(c.Font())); break;
    case Prop::Suggerimento: w->setToolTip(Q(c.ToolTipText())); break;
    case Prop::Ordine: ApplicaOrdine(c, w); break;
    default: break;
  }
  const Genere& g = GenereDi(c.tipo());
  if (g.aggiorna) g.aggiorna(c, w, p);
}

void BackendQt::Fuoco(Controllo& c) {
  QWidget* w = WidgetDi(c);
  if (!w) return;
  Specchio s;
  QWidget* fin = w->window();
  if (fin && fin->isVisible() && !fin->isActiveWindow() && !QApplication::activeModalWidget()) fin->activateWindow();
  if (!w->hasFocus()) w->setFocus(Qt::OtherFocusReason);
  const Genere& g = GenereDi(c.tipo());
  if (g.aggiorna) g.aggiorna(c, w, Prop::Selezione);
}

Misura BackendQt::MisuraTesto(const Carattere& f, const std::string& testo, long larghezzaMax) {
  const QFontMetrics fm(FontQt(f));
  QString t = TestoPerWidget(testo, true);
  const int riga = fm.lineSpacing();
  if (t.isEmpty()) return {0, TwY(riga)};
  QRect r;
  if (larghezzaMax > 0)
    r = fm.boundingRect(QRect(0, 0, std::max(PxX(larghezzaMax), 1), 1 << 20), Qt::TextWordWrap | Qt::TextExpandTabs, t);
  else
    r = fm.boundingRect(QRect(0, 0, 1 << 20, 1 << 20), Qt::TextExpandTabs, t);
  // Whole line spacings, as a one-line text has: a label drawn with less
  // room than two of them takes its text for one line and cuts it.
  const int righe = std::max(1, (r.height() + riga - 1) / riga);
  return {TwX(r.width()), TwY(righe * riga)};
}

bool BackendQt::ScegliCarattere(Carattere& f, const std::string& titolo) {
  AttesaUtente attesa;
  bool scelto = false;
  const QFont q = titolo.empty() ? QFontDialog::getFont(&scelto, FontQt(f), QApplication::activeWindow())
                                 : QFontDialog::getFont(&scelto, FontQt(f), QApplication::activeWindow(), Q(titolo));
  if (!scelto) return false;
  f.Name = S(QFontInfo(q).family());
  f.Size = q.pointSizeF();
  f.Bold = q.bold();
  f.Italic = q.italic();
  f.Underline = q.underline();
  return true;
}

namespace {

QLocale Italiano() { return QLocale(QLocale::Italian, QLocale::Italy); }

// The file dialog's dates and sizes in Italian: the toolkit's model writes
// them in the system's language (a desktop without an Italian one shows
// "14 Dec"), where the dialog's words come from its Italian translation.
class ColonneItaliane : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;
  // What an entry is, in the words of the window: a folder, or a file by
  // its extension (Qt would name it by the desktop's types, in English).
  static QString Tipo(const QFileInfo& f) {
    if (f.isDir()) return Q(messaggi::Testo(MsgFinestraFile::Cartella));
    const QString est = f.suffix().toLower();
    if (est.isEmpty()) return Q(messaggi::Testo(MsgFinestraFile::File));
    return Q(messaggi::Testo(MsgFinestraFile::FileDiTipo, {S(est)}));
  }
  QVariant data(const QModelIndex& indice, int ruolo) const override {
    const auto* m = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (!m || ruolo != Qt::DisplayRole || indice.column() < 1 || indice.column() > 3)
      return QIdentityProxyModel::data(indice, ruolo);
    const QModelIndex s = mapToSource(indice);
    if (indice.column() == 3) return Italiano().toString(m->lastModified(s), QLocale::ShortFormat);
    if (indice.column() == 2) return Tipo(m->fileInfo(s));
    return m->isDir(s) ? QString() : Italiano().formattedDataSize(m->size(s));
  }
};

// The language of what Qt writes by the program's default locale (a file's
// kind, in the file dialog), for as long as it lives.
class LinguaPredefinita {
 public:
  explicit LinguaPredefinita(const QLocale& l) { QLocale::setDefault(l); }
  ~LinguaPredefinita() { QLocale::setDefault(prima_); }
  LinguaPredefinita(const LinguaPredefinita&) = delete;
  LinguaPredefinita& operator=(const LinguaPredefinita&) = delete;

 private:
  QLocale prima_;
};

}  // namespace

bool BackendQt::ScegliFile(RichiestaFile& r) {
  // The legacy filter "Descrizione|*.csv;*.txt|..." as Qt's
  // "Descrizione (*.csv *.txt);;...".
  QStringList filtri;
  for (const DialogoComune::Voce& v : DialogoComune::Voci(r.Filter)) {
    QStringList modelli;
    for (const std::string& m : v.modelli) modelli << Q(m);
    filtri << Q(v.descrizione) + " (" + modelli.join(' ') + ")";
  }
  QString scelto;
  if (r.FilterIndex >= 1 && r.FilterIndex <= filtri.size()) scelto = filtri[r.FilterIndex - 1];
  QString iniziale = Q(r.InitDir);
  if (!r.FileName.empty()) {
    const QFileInfo fi(Q(r.FileName));
    iniziale = fi.isAbsolute() ? fi.filePath() : QDir(Q(r.InitDir)).filePath(fi.fileName());
  }
  // The toolkit's own dialog, never the desktop's: it speaks Italian
  // whatever language the desktop has.
  QFileDialog::Options opzioni = QFileDialog::DontUseNativeDialog;
  if (r.salva && !(r.Flags & cdlOFNOverwritePrompt)) opzioni |= QFileDialog::DontConfirmOverwrite;
  QString nome;
  {
    const LinguaPredefinita italiano(Italiano());
    AttesaUtente attesa;
    // Gone (and its model's reading thread with it) before the language
    // goes back.
    QFileDialog d(QApplication::activeWindow(), Q(r.DialogTitle), iniziale, filtri.join(";;"));
    d.setOptions(opzioni);
    d.setAcceptMode(r.salva ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    d.setFileMode(r.salva ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    d.setProxyModel(new ColonneItaliane(&d));
    if (!scelto.isEmpty()) d.selectNameFilter(scelto);
    if (d.exec() != QDialog::Accepted) return false;
    scelto = d.selectedNameFilter();
    nome = d.selectedFiles().value(0);
  }
  if (nome.isEmpty()) return false;
  r.FileName = S(QDir::toNativeSeparators(nome));
  const auto pos = filtri.indexOf(scelto);
  if (pos >= 0) r.FilterIndex = static_cast<int>(pos) + 1;
  return true;
}

bool BackendQt::DialogoModale() {
  // A modal widget that is no form's window: a file or font chooser.
  QWidget* m = QApplication::activeModalWidget();
  return m && !dynamic_cast<FinestraQt*>(m);
}

int64_t BackendQt::Adesso() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - d_->inizio).count();
}

void BackendQt::AttendiInput(Form&) {
  // Blocks until an event came (input, a timer, a watched descriptor), then
  // handles what is pending. A wake-up of its own bounds the wait when the
  // caller runs inside the clock's handler.
  QTimer sveglia;
  sveglia.setSingleShot(true);
  sveglia.start(50);
  QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  EseguiTimerScaduti();
}

void BackendQt::DoEvents() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  EseguiTimerScaduti();
}

bool BackendQt::RettangoloBottone(Controllo& barra, const std::string& key, Rettangolo& r) {
  auto* b = qobject_cast<QToolBar*>(WidgetDi(barra));
  if (!b) return Backend::RettangoloBottone(barra, key, r);
  for (QAction* a : b->actions()) {
    if (!a->isVisible() || !vb::UgualeTesto(S(a->data().toString()), key)) continue;
    QWidget* t = b->widgetForAction(a);
    if (!t || !t->isVisible()) return false;
    const QRect g(t->mapTo(b, QPoint(0, 0)), t->size());
    const Schermo& sc = Screen();
    r = {g.x() * sc.TwipsPerPixelX, g.y() * sc.TwipsPerPixelY, (g.width() - 1) * sc.TwipsPerPixelX,
         (g.height() - 1) * sc.TwipsPerPixelY};
    return true;
  }
  return false;
}

long BackendQt::RigaGriglia(Griglia& g, float y) {
  auto* v = qobject_cast<QTableView*>(WidgetDi(g));
  if (!v) return Backend::RigaGriglia(g, y);
  // The rows start under the headings, where the view's own area begins.
  const int py = static_cast<int>(std::floor(y / static_cast<float>(Screen().TwipsPerPixelY)));
  const QPoint p = v->viewport()->mapFrom(v, QPoint(0, py));
  if (p.y() < 0 || p.y() >= v->viewport()->height()) return -1;
  return v->rowAt(p.y());
}

void BackendQt::AggiornaSchermo() {
  QScreen* s = QGuiApplication::primaryScreen();
  if (!s) return;
  Schermo& sc = Screen();
  // 1440 twips to the inch.
  sc.TwipsPerPixelX = std::max(1L, std::lround(1440.0 / std::max(s->logicalDotsPerInchX(), 1.0)));
  sc.TwipsPerPixelY = std::max(1L, std::lround(1440.0 / std::max(s->logicalDotsPerInchY(), 1.0)));
  // The forms size and place their windows with the legacy desktop's frame
  // (120 twips across, 405 down: Form::ScaleWidth, ScaleHeight). What this
  // desktop's frame takes beyond that is kept off the screen they see, at
  // its right and bottom, so that a window they fit to the screen fits it
  // with its real frame.
  const QMargins cornice = CorniceFinestra(nullptr);
  const int oltreX = std::max(0, cornice.left() + cornice.right() - PxX(120));
  const int oltreY = std::max(0, cornice.top() + cornice.bottom() - PxY(405));
  const QRect tutto = s->geometry(), utile = s->availableGeometry();
  sc.Width = (tutto.width() - oltreX) * sc.TwipsPerPixelX;
  sc.Height = (tutto.height() - oltreY) * sc.TwipsPerPixelY;
  // The desktop's panel is what the usable area leaves of the screen, on
  // the side where it is missing.
  Schermo::Barra b;
  const long sx = tutto.x(), su = tutto.y(), dx = tutto.x() + tutto.width() - oltreX,
             giu = tutto.y() + tutto.height() - oltreY;
  const long usx = utile.x(), usu = utile.y(), udx = utile.x() + utile.width() - oltreX,
             ugiu = utile.y() + utile.height() - oltreY;
  if (ugiu < giu) b = {3, false, true, ugiu, sx, dx, giu};
  else if (usu > su) b = {1, false, true, su, sx, dx, usu};
  else if (usx > sx) b = {0, false, true, su, sx, usx, giu};
  else if (udx < dx) b = {2, false, true, su, udx, dx, giu};
  sc.BarraApp = b;
}

void BackendQt::Ciclo() {
  if (Forms().empty()) return;
  QEventLoop ciclo;
  QEventLoop* prima = d_->ciclo;
  d_->ciclo = &ciclo;
  ciclo.exec();
  d_->ciclo = prima;
}

// ------------------------------------------------------------ start-up

namespace {

// While the application object is made, a desktop that does not answer is a
// fatal error of the toolkit, which would abort the program with its own
// English texts: the user gets ours and a plain failure code instead. The
// toolkit's other messages of that moment are held back and passed on once
// it has started.
QtMessageHandler gestorePrima = nullptr;
struct Messaggio {
  QtMsgType tipo;
  QString testo;
};
std::vector<Messaggio>* trattenuti = nullptr;

void FataleAllAvvio(QtMsgType tipo, const QMessageLogContext&, const QString& testo) {
  if (tipo == QtFatalMsg) {
    const char* display = std::getenv("DISPLAY");
    const std::string nominato =
        display && *display ? messaggi::Testo(MsgErroriUi::DesktopNominato, {std::string(display)}) : std::string();
    std::fprintf(stderr, "%s\n", messaggi::Testo(MsgErroriUi::DesktopNonRisponde, {nominato}).c_str());
    std::fflush(stderr);
    std::_Exit(1);
  }
  if (trattenuti) trattenuti->push_back({tipo, testo});
}

// The desktop's frame, known before the first form is laid out where it can
// be: the forms scale and place themselves against the screen measured with
// it, and a frame learnt from the first real window changes that screen
// under the windows already open (they are then laid out again: see
// ImparaCornice). A desktop seen before gives it at once, from what was
// remembered (CorniceRicordata.cpp). On a desktop never seen, a window of
// its own, shown in a corner without taking the focus, asks the window
// manager for it; nothing waits for the answer: the start goes on (the
// company opens meanwhile), and the first form, as it is made, takes the
// frame if the manager has framed that window by then, or else shows with
// the style's allowance and is laid out again once its own frame is known.
// A desktop without a manager (the offscreen screen, an X server alone)
// frames nothing and has nothing to learn.
QPointer<QWidget> sonda;

void ChiediCornice() {
  const QString piattaforma = QGuiApplication::platformName();
  if (corniceImparata || piattaforma == QLatin1String("offscreen") || piattaforma == QLatin1String("minimal"))
    return;
  chiaveDesktop = ChiaveDesktop();
  if (chiaveDesktop.isEmpty()) return;
  if (const std::optional<QMargins> ricordata = CorniceRicordata(chiaveDesktop)) {
    corniceDesktop = *ricordata;
    corniceImparata = true;
    return;
  }
  if (sonda) return;
  sonda = new QWidget(nullptr, Qt::Window | Qt::WindowDoesNotAcceptFocus);
  sonda->setAttribute(Qt::WA_ShowWithoutActivating);
  sonda->setWindowOpacity(0.0);
  sonda->setGeometry(0, 0, 1, 1);
  sonda->show();
  // on its way to the manager now, not at the next turn of the event loop
  if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
    if (x11->connection()) xcb_flush(x11->connection());
}

// The answer to ChiediCornice's window, if the manager has given it: taken
// once, without waiting, as the first form is made; the window goes either
// way (a frame not known by then is learnt from the first window framed).
void RaccogliCornice() {
  if (!sonda) return;
  if (!corniceImparata) {
    if (const std::optional<QMargins> m = EstensioniCornice(sonda)) {
      corniceDesktop = *m;
      corniceImparata = true;
      RicordaCornice(chiaveDesktop, corniceDesktop);
      if (istanza) istanza->AggiornaSchermo();
    }
  }
  sonda->hide();
  sonda->deleteLater();
  sonda = nullptr;
}

}  // namespace

int AvviaQt(int argc, char** argv) {
  static int argcQt = 0;
  static char nome[] = "ddt";
  static char* argvVuoto[] = {nome, nullptr};
  if (!QApplication::instance()) {
    argcQt = argc > 0 && argv ? argc : 1;
    // Lives as long as the program: the windows of forms that outlive the
    // start-up function need it.
    std::vector<Messaggio> messaggi;
    trattenuti = &messaggi;
    gestorePrima = qInstallMessageHandler(FataleAllAvvio);
    // A session bus that cannot be had is not tried for: the toolkit gets an
    // address no transport answers to until its accessibility bridge has
    // asked (Qt keeps the answer), and the environment is then handed back
    // as it was to the programs started later.
    const bool senzaBus = BusDiSessioneIrraggiungibile();
    const char* indirizzoPrima = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const std::optional<std::string> indirizzo =
        indirizzoPrima ? std::optional<std::string>(indirizzoPrima) : std::nullopt;
    if (senzaBus) ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    auto* app = new QApplication(argcQt, argc > 0 && argv ? argv : argvVuoto);
    if (senzaBus) {
      QAccessible::isActive();
      if (indirizzo) ::setenv("DBUS_SESSION_BUS_ADDRESS", indirizzo->c_str(), 1);
      else ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    qInstallMessageHandler(gestorePrima);
    trattenuti = nullptr;
    for (const Messaggio& m : messaggi)
      if (gestorePrima) gestorePrima(m.tipo, QMessageLogContext(), m.testo);
    app->setQuitOnLastWindowClosed(false);
    // The dialogs Qt draws itself (the font and the file choice, their
    // buttons) speak the program's language: Qt's own Italian texts.
    static QTranslator testiQt;
    if (testiQt.load(QLocale(QLocale::Italian, QLocale::Italy), "qtbase", "_",
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
      app->installTranslator(&testiQt);
    // Qt takes the system's locale for the C library too; under an Italian
    // one strtod and the like would stop at the "." of the numbers the
    // program reads and writes in the C form (fields, the menu channel).
    std::setlocale(LC_NUMERIC, "C");
  }
  ImpostaTemaIcone();
  if (!istanza) istanza = new BackendQt;
  ImpostaBackend(istanza);
  ChiediCornice();
  istanza->AggiornaSchermo();
  return 0;
}

BackendQt* BackendQtAttivo() { return istanza; }

void CicloQt() {
  if (istanza) istanza->Ciclo();
  FineCicloNormale();
}

bool SalvaSchermata(Form& f, const std::string& pngPath) {
  QWidget* w = BackendQt::Finestra(f);
  if (!w) return false;
  QCoreApplication::processEvents();
  const QPixmap p = w->grab();
  // A fast zlib level (quality 85, where the default is zlib's 6): the
  // tests write a picture of every window they check, and a window's flat
  // colours compress almost as well (files 2 % larger) for a quarter less
  // of zlib's time.
  QImageWriter scrivi(Q(pngPath), "PNG");
  scrivi.setQuality(85);
  return !p.isNull() && scrivi.write(p.toImage());
}

}  // namespace ui
