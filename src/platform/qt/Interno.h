#pragma once
// What the files of the Qt backend share: conversions between the model's
// units and Qt's, the link from a widget back to its control, and the table
// of control kinds (one entry per kind: how its widget is made, how the
// model's changes reach it, which keys it handles itself).
#include <QColor>
#include <QFont>
#include <QKeyEvent>
#include <QMargins>
#include <QPalette>
#include <QString>
#include <QWidget>
#include <exception>
#include <optional>
#include <string>
#include <vector>

class QAbstractItemView;
class QFontMetrics;
class QIcon;
class QToolBar;

#include "platform/ui/Controllo.h"
#include "platform/ui/Form.h"

namespace ui::qt {

QString Q(const std::string& s);
std::string S(const QString& s);

// The desktop's frame remembered between starts (CorniceRicordata.cpp):
// the key of this desktop (its window manager and resolution; empty when
// no manager frames windows), the frame remembered under it, and the frame
// learnt, written for the next start.
QString ChiaveDesktop();
std::optional<QMargins> CorniceRicordata(const QString& chiave);
void RicordaCornice(const QString& chiave, const QMargins& m);
// The frame the window manager says it has put around a window of ours
// (_NET_FRAME_EXTENTS), asked of the X server at once: nothing while the
// manager has not framed it yet, or on a desktop that does not say.
std::optional<QMargins> EstensioniCornice(const QWidget* finestra);

// Keeps Qt's active window in step with the window the X server gives the
// keyboard to, after a window of ours goes (TastieraRitrovata.cpp):
// installed once, on the application.
void SorvegliaTastiera();

// Twips to pixels and back, by the screen's twips per pixel.
int PxX(long twips);
int PxY(long twips);
long TwX(int px);
long TwY(int px);

// A legacy colour (0x00BBGGRR, or a system colour with the high bit set).
QColor Colore(long legacy);
QFont FontQt(const Carattere& f);
// A caption's "&" marks the access key; labels show the text without it.
QString SenzaAccesso(const std::string& caption);

// The control a widget shows; nullptr for any other widget and once the
// widget has been detached (its form unloaded, the control removed).
Controllo* ControlloDi(const QObject* o);
void Lega(QWidget* w, Controllo* c);
void Slega(QWidget* w);
// The control of a widget or of the nearest of its parents inside the same
// window (the inner parts of a combo, of a grid, its cell editor).
Controllo* ControlloVicino(QObject* o, QWidget** widget = nullptr);
// The widget of a control (nullptr when it has none).
QWidget* WidgetDi(const Controllo& c);

// While a Specchio lives, widgets are being set from the model: their
// signals are our own doing, not the user's.
struct Specchio {
  Specchio() { ++n; }
  ~Specchio() { --n; }
  Specchio(const Specchio&) = delete;
  Specchio& operator=(const Specchio&) = delete;
  static bool Attivo() { return n > 0; }
  static int n;
};

// Before a click or a pick acts on a control: the control takes the focus as
// the click would have given it; false when the control that has it refused
// to let it go (Validate), and the click is then lost.
bool PrendiFuoco(Controllo& c);

// An error escaping an event handler reaches the user as the legacy run-time
// error did, instead of tearing through the toolkit.
void ErroreNonGestito(const std::exception* e);
template <class F>
void Protetto(F&& f) {
  Evento evento;
  try {
    f();
  } catch (const std::exception& e) {
    ErroreNonGestito(&e);
  } catch (...) {
    ErroreNonGestito(nullptr);
  }
}
// The clock's run of the due timers, which opens its event itself: a run
// that finds no event under way is a step of its own (a timer's action,
// or the step an action left to it), one inside an event that event's.
void TimerDelCiclo();

// Texts: the model keeps lines as "\r\n", a multi-line editor as "\n";
// positions are characters in the model and UTF-16 units in Qt.
QString TestoPerWidget(const std::string& testo, bool multi);
std::string TestoPerModello(const QString& testo, bool multi);
int PosPerWidget(const std::string& testo, int pos, bool multi);
int PosPerModello(const QString& testo, int pos, bool multi);

// Which legacy key a Qt key event is; false for keys the legacy had none for.
bool TastoLegacy(const QKeyEvent* e, int& codice, int& shift, int& carattere);

// Every property of a control, for a widget that has just been made.
inline constexpr Prop kTutte[] = {Prop::Testo, Prop::Lista, Prop::Valore, Prop::Selezione, Prop::Locked,
                                  Prop::Stile, Prop::Immagine, Prop::Elementi, Prop::Griglia, Prop::Font};

struct Genere {
  // Makes the widget (nullptr: the kind has none, as timers).
  QWidget* (*crea)(Controllo& c, QWidget* genitore) = nullptr;
  // A property of the model changed (the common ones, geometry, colours,
  // font, tooltip, enabled, visible, are already applied).
  void (*aggiorna)(Controllo& c, QWidget* w, Prop p) = nullptr;
  // After the model has had a key (KeyDown did not cancel it): whether the
  // widget handles it as well (caret moves, list moves, clipboard); may act
  // itself and answer false.
  bool (*tasto)(Controllo& c, QWidget* w, QKeyEvent* e) = nullptr;
  // Before the model has a key: the model catches up with what the widget
  // did by itself (a caret moved with the mouse), or the widget notes what
  // the model's answer will be measured against (the record a grid is on).
  void (*sincronizza)(Controllo& c, QWidget* w) = nullptr;
  // Palette roles of BackColor and ForeColor; whether the background is
  // painted by the widget itself.
  QPalette::ColorRole sfondo = QPalette::Window;
  QPalette::ColorRole primoPiano = QPalette::WindowText;
  bool riempie = false;
  // A mouse click fires Click (for kinds without a click of their own).
  bool clic = false;
  // 1: along the top of the form, 2: along the bottom (toolbar, status bar).
  int allineamento = 0;
  // Can hold the container's children.
  bool contenitore = false;
};

const Genere& GenereDi(Tipo t);
const Genere& GenereGriglia();
const Genere& GenereFlexGrid();

// Command buttons: whether one is drawn as the button Enter presses (the
// one holding the focus, else the Default one), and its caption as drawn
// (cut with "..." when the button is too narrow, the "&" kept).
bool BottoneSegnato(const QWidget* bottone);
QString CaptionDisegnata(const QWidget* bottone);

// The frame the window system draws round a top-level window (title bar
// and borders): the one it reports once the window is up, else the
// allowance the style gives (a platform that draws none, a window not yet
// shown), never less than the legacy desktop's.
QMargins CorniceStile();
QMargins CorniceFinestra(const QWidget* finestra);

// The screen's stand-in for a Windows font family the forms name (the
// family itself when the desktop has it).
QString FamigliaSchermo(const std::string& nome);
// The size the stand-in family is drawn at, against the one the form asks.
double ScalaCarattere(const std::string& nome, const QString& famiglia);
// A text cut at its end with "..." to `larghezza` pixels (unchanged when it
// fits); with `accesso` the "&" of the access key is kept and not counted.
QString ElidiFine(const QFontMetrics& fm, const QString& testo, int larghezza, bool accesso);
// A grid heading in `righe` lines at most, broken between words only, the
// last line cut at its end when the words do not fit; and how many lines
// it wants in that width.
QString TitoloColonna(const QFontMetrics& fm, const QString& testo, int larghezza, int righe);
int RigheTitolo(const QFontMetrics& fm, const QString& testo, int larghezza);
// After a control moved: the tab rows beside it keep clear of it.
void AdattaSchedeVicine(QWidget* w);
// The narrowest width that shows a heading whole on at most two lines,
// broken between its words (or the parts of a field name).
int LarghezzaMinimaTitolo(const QFontMetrics& fm, const QString& testo);
bool SembraNumero(const QString& testo);
// "#" marks filling `larghezza` pixels: a number that cannot show whole.
QString Cancelletti(const QFontMetrics& fm, int larghezza);
// Cells of a grid view: texts cut at their end, numbers whole or "#".
void AdattaCelle(QAbstractItemView* v);
// What is typed in the open grid cell of the window of `w` reaches the grid.
void ChiudiCellaInModifica(QWidget* w);
// The desktop's icon theme, named when the session names none.
void ImpostaTemaIcone();
// No session bus to reach (no address, no socket in the runtime folder)
// and none that libdbus could start (no dbus-launch along the PATH).
bool BusDiSessioneIrraggiungibile();
// The picture of a toolbar command: the theme's `tema`, else one chosen by
// the command's key; none already in `usate` (the bar's others); a null
// icon when the theme has none of them.
QIcon IconaComando(const std::string& key, const std::string& tema, std::vector<QString>& usate);

// The grid cell being typed into in the window of `nellaFinestra`, if any,
// hands its text to the grid and closes, as leaving the cell would: before
// a command that did not come through the cell (a toolbar button, a key).
void ChiudiCellaInModifica(QWidget* nellaFinestra);

// A toolbar's pictures (and captions) sized to keep to `altezza` pixels.
void AdattaBarra(QToolBar* b, int altezza);

// Status bar panels tell their key through this property.
inline constexpr const char* kChiavePannello = "ddtChiave";
// Marks a widget whose double clicks are no control's DblClick (a grid's
// headings).
inline constexpr const char* kSoloClic = "ddtSoloClic";

}  // namespace ui::qt

namespace ui {
// The program's event loop has returned by itself: an exit from now on is
// the program's own, not the display lost (FineImprovvisa.cpp).
void FineCicloNormale();
}  // namespace ui
