#pragma once
// A form of the control model. A program form derives from it, creates its
// controls in its constructor (control arrays share a name and differ by
// index, the field number) and overrides the event handlers it needs: one
// handler per event kind, receiving the control (its Name and Index tell
// which), as the legacy event procedures received their Index.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/linguaggio/Variant.h"
#include "platform/ui/Controllo.h"
#include "platform/ui/Membri.h"

namespace ui {

// Shift masks and a few key codes of the legacy platform.
enum : int { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };
enum CodiceTasto : int {
  vbKeyBack = 8, vbKeyTab = 9, vbKeyReturn = 13, vbKeyShift = 16, vbKeyControl = 17, vbKeyMenu = 18,
  vbKeyEscape = 27, vbKeySpace = 32, vbKeyPageUp = 33, vbKeyPageDown = 34, vbKeyEnd = 35,
  vbKeyHome = 36, vbKeyLeft = 37, vbKeyUp = 38, vbKeyRight = 39, vbKeyDown = 40, vbKeyInsert = 45,
  vbKeyDelete = 46, vbKey0 = 48, vbKeyA = 65, vbKeyF1 = 112, vbKeyF2, vbKeyF3, vbKeyF4, vbKeyF5,
  vbKeyF6, vbKeyF7, vbKeyF8, vbKeyF9, vbKeyF10, vbKeyF11, vbKeyF12,
};
// Why a form is unloading (QueryUnload).
enum : int { vbFormControlMenu = 0, vbFormCode = 1, vbAppWindows = 2, vbAppTaskManager = 3, vbFormMDIForm = 4 };
enum : int { vbNormal = 0, vbMinimized = 1, vbMaximized = 2 };

// An object a form exposes by name (its record bar, line page, list
// commands): the framework reaches it through Form::OggettoPerNome and casts
// it to the component it expects.
class Oggetto {
 public:
  virtual ~Oggetto() = default;
};

class Form {
 public:
  explicit Form(std::string nome);
  virtual ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  const std::string& Name() const { return nome_; }
  // A number no other form of the run has: what outlives a form (a record
  // kept by its address) tells it from a later form at the same address.
  uint64_t Serie() const { return serie_; }

  // ---- life: Load runs Form_Load once; Unload asks QueryUnload and Unload
  // (either may cancel) and answers whether the form went.
  void Load();
  bool Unload(int modo = vbFormCode);
  bool Caricata() const { return caricata_; }
  // Show modeless (0) or modal (1): a modal show returns when the form has
  // been hidden or unloaded; meanwhile timers and menu commands still run.
  void Show(int modale = 0);
  void Hide();
  // A visible, enabled form becomes the active one, its window in front
  // with the keyboard (the legacy form's SetFocus).
  void SetFocus();
  bool Visible() const { return visibile_; }
  bool Modale() const { return modale_; }

  // ---- properties
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& v);
  long Left() const { return left_; }
  long Top() const { return top_; }
  long Width() const { return width_; }
  long Height() const { return height_; }
  long ScaleWidth() const { return width_ - 120; }
  long ScaleHeight() const { return height_ - 405; }
  void Move(long left, long top = -1, long width = -1, long height = -1);
  // The size by name (-1 keeps it), in Move's order: a window that only
  // changes its height names it alone, Move(l, t, {.height = h}).
  struct Misure {
    long width = -1;
    long height = -1;
  };
  void Move(long left, long top, const Misure& m) { Move(left, top, m.width, m.height); }
  long BackColor() const { return back_; }
  void SetBackColor(long v);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v);
  bool KeyPreview() const { return keyPreview_; }
  void SetKeyPreview(bool v) { keyPreview_ = v; }
  int WindowState() const { return stato_; }
  void SetWindowState(int v);
  // The window system changed the window (the user maximised, restored,
  // minimised or dragged it, a window manager fitted it to the screen): the
  // form takes its state and, unless minimised, its size as they are, with
  // nothing sent back to the window, and runs Form_Resize when either moved.
  void FinestraCambiata(int stato, long width, long height);
  // The window's frame, fixed before the form is shown: BorderStyle 0 none,
  // 1 fixed single, 2 sizable, 3 fixed dialog, 4 fixed tool window, 5
  // sizable tool window; ControlBox the close box (and with it the other
  // title buttons); MinButton and MaxButton.
  int BorderStyle() const { return bordoForm_; }
  void SetBorderStyle(int v) { bordoForm_ = v; }
  bool Ridimensionabile() const { return bordoForm_ == 2 || bordoForm_ == 5; }
  bool ControlBox() const { return controlBox_; }
  void SetControlBox(bool v) { controlBox_ = v; }
  bool MinButton() const { return minButton_; }
  void SetMinButton(bool v) { minButton_ = v; }
  bool MaxButton() const { return maxButton_; }
  void SetMaxButton(bool v) { maxButton_ = v; }
  long HelpContextID() const { return helpId_; }
  void SetHelpContextID(long v) { helpId_ = v; }
  const vb::Variant& Tag() const { return tag_; }
  void SetTag(const vb::Variant& v) { tag_ = v; }
  const Carattere& Font() const { return font_; }
  void SetFont(const Carattere& f);
  Controllo* ActiveControl() const { return attivo_; }
  int MousePointer() const { return mouse_; }
  void SetMousePointer(int v) { mouse_ = v; }

  // ---- controls
  template <class T = Controllo>
  T& Crea(Tipo tipo, const std::string& nome, int indice = -1) {
    auto c = std::make_unique<T>(*this, tipo, nome, indice);
    T& rif = *c;
    Registra(std::move(c));
    return rif;
  }
  Controllo& Crea(Tipo tipo, const std::string& nome, int indice = -1) { return Crea<Controllo>(tipo, nome, indice); }
  // The control `nome` (index -1) or the element `indice` of the array
  // `nome`; raises 340 ("element of control array does not exist") or 730.
  Controllo& C(const std::string& nome, int indice = -1) const;
  Controllo* Trova(const std::string& nome, int indice = -1) const;
  bool Esiste(const std::string& nome, int indice = -1) const { return Trova(nome, indice) != nullptr; }
  // Indexes of a control array, ascending.
  std::vector<int> Indici(const std::string& nome) const;
  // Load: a new element of an existing array, a copy of its lowest element
  // (invisible, as the legacy made it); Unload removes it again.
  Controllo& CaricaElemento(const std::string& nome, int indice);
  void ScaricaElemento(const std::string& nome, int indice);
  const std::vector<std::unique_ptr<Controllo>>& Controlli() const { return controlli_; }

  // ---- focus and keys, as the backend or the headless driver report them
  // Moves the focus as the platform did: Validate of the control that has
  // it (when the new one causes validation; Cancel keeps the focus),
  // LostFocus, then GotFocus of the new one.
  bool SpostaFuoco(Controllo* nuovo);
  // The next control in tab order that can take the focus (backwards with
  // `indietro`).
  Controllo* Successivo(Controllo* da, bool indietro = false) const;
  // A key pressed while the form is active: KeyDown (the form first with
  // KeyPreview), the character through KeyPress (which may change or cancel
  // it, and which then edits the focused text box), then KeyUp. False when
  // KeyDown cancelled the key (or Tab moved the focus): a window system then
  // skips the control's own handling of it (caret moves, clipboard keys).
  // A disabled form (one whose child window is up) takes no key: false,
  // and nothing runs.
  bool PremiTasto(int codice, int shift = 0, int carattere = 0);
  // The shift state and the character by name, in that order: a key typed
  // without shift names its character alone, PremiTasto(c, {.carattere = ch}).
  struct OpzTasto {
    int shift = 0;
    int carattere = 0;
  };
  bool PremiTasto(int codice, const OpzTasto& o) { return PremiTasto(codice, o.shift, o.carattere); }
  // The character the last key left after KeyPress (the form's preview may
  // have changed it: the keypad's decimal key typing a comma); 0 when it
  // had none or KeyPress cancelled it. A control that takes the character
  // on its own (a grid's open cell) takes this one.
  int CarattereDelTasto() const { return carattereDelTasto_; }
  // A toolbar command as the user gives it, by a click on the button or by
  // the Alt key its tooltip names ("(S) Salva": Alt+S): ButtonClick, unless
  // the program-wide command filter takes it (see ImpostaFiltroComandi).
  void EseguiBottone(Controllo& barra, const std::string& key);
  // The toolbar button one of whose keys (Elemento::Tasti, the ones its
  // tooltip names) is the letter, digit, "-" or "+" of key code `codice`: true when
  // a visible toolbar has one, with `barra` and `key` the first that is
  // visible and enabled (nullptr when every one named is off or hidden).
  bool BottoneDelTasto(int codice, Controllo*& barra, std::string& key) const;

  // ---- event handlers (defaults do nothing)
  virtual void Form_Initialize() {}
  virtual void Form_Load() {}
  virtual void Form_Activate() {}
  // The window system gave the window the keyboard back, from another
  // window of the program or from another program (the print program's
  // above all): a window that shows what others may change meanwhile
  // looks at it again here. Not a legacy event: no window must rely on it.
  virtual void Form_Riattivata() {}
  virtual void Form_Deactivate() {}
  virtual void Form_QueryUnload(int& Cancel, int UnloadMode) { (void)Cancel; (void)UnloadMode; }
  virtual void Form_Unload(int& Cancel) { (void)Cancel; }
  virtual void Form_Terminate() {}
  virtual void Form_Resize() {}
  virtual void Form_KeyDown(int& KeyCode, int Shift) { (void)KeyCode; (void)Shift; }
  // Before every key the window takes, its toolbar's keys included (they
  // run their button before Form_KeyDown sees them): a window with a step
  // still due, or a state to check against the database, does it here.
  virtual void Form_PrimaDelTasto(int& KeyCode, int Shift) { (void)KeyCode; (void)Shift; }
  virtual void Form_KeyPress(int& KeyAscii) { (void)KeyAscii; }
  virtual void Form_KeyUp(int& KeyCode, int Shift) { (void)KeyCode; (void)Shift; }
  virtual void Form_Click() {}

  // A text box cut what the user put in to its MaxLength: `tenuti`
  // characters of a paste kept (`incollato`), or a key typed into a full
  // box refused. The notice goes to the panel "Messaggio" of the window's
  // status bar; a window without one tells a paste in a message box, and
  // refuses a key past the end without a word, as any full box does.
  virtual void TestoTagliato(Controllo& c, int tenuti, bool incollato);
  // The user's own editing wrote into a text box or a combo's edit part
  // (a key typed, Backspace, Delete, a paste, a cut, an undo), after its
  // Change, even when the text came out as it was (the same value typed
  // over it). A text set by code never comes here, nor a key or a paste
  // the box refused whole.
  virtual void TestoDellUtente(Controllo& c) { (void)c; }

  virtual void Change(Controllo& c) { (void)c; }
  virtual void Click(Controllo& c) { (void)c; }
  virtual void DblClick(Controllo& c) { (void)c; }
  virtual void GotFocus(Controllo& c) { (void)c; }
  virtual void LostFocus(Controllo& c) { (void)c; }
  virtual void Validate(Controllo& c, bool& Cancel) { (void)c; (void)Cancel; }
  virtual void KeyDown(Controllo& c, int& KeyCode, int Shift) { (void)c; (void)KeyCode; (void)Shift; }
  virtual void KeyPress(Controllo& c, int& KeyAscii) { (void)c; (void)KeyAscii; }
  virtual void KeyUp(Controllo& c, int& KeyCode, int Shift) { (void)c; (void)KeyCode; (void)Shift; }
  // A mouse button pressed on a control: Button 1 left, 2 right, 4 middle;
  // X and Y in twips from the control's corner.
  virtual void MouseDown(Controllo& c, int Button, int Shift, float X, float Y) {
    (void)c; (void)Button; (void)Shift; (void)X; (void)Y;
  }
  // The button released over the control it was pressed on; the same
  // arguments as MouseDown (a toolbar's own, not its buttons').
  virtual void MouseUp(Controllo& c, int Button, int Shift, float X, float Y) {
    (void)c; (void)Button; (void)Shift; (void)X; (void)Y;
  }
  // The pointer moved over a control: Button the buttons held (1 left, 2
  // right, 4 middle, summed; 0 none), X and Y as in MouseDown.
  virtual void MouseMove(Controllo& c, int Button, int Shift, float X, float Y) {
    (void)c; (void)Button; (void)Shift; (void)X; (void)Y;
  }
  virtual void Timer(Controllo& c) { (void)c; }
  virtual void Scroll(Controllo& c) { (void)c; }
  // Toolbar button by key; status bar panel by key; tab strip: Click.
  virtual void ButtonClick(Controllo& barra, const std::string& key) { (void)barra; (void)key; }
  virtual void PanelClick(Controllo& barra, const std::string& key) { (void)barra; (void)key; }
  // Grids: cell edits and moves.
  virtual void BeforeColUpdate(Controllo& g, int ColIndex, vb::Variant& OldValue, int& Cancel) {
    (void)g; (void)ColIndex; (void)OldValue; (void)Cancel;
  }
  virtual void AfterColUpdate(Controllo& g, int ColIndex) { (void)g; (void)ColIndex; }
  virtual void BeforeUpdate(Controllo& g, int& Cancel) { (void)g; (void)Cancel; }
  virtual void AfterUpdate(Controllo& g) { (void)g; }
  virtual void RowColChange(Controllo& g, const vb::Variant& LastRow, int LastCol) {
    (void)g; (void)LastRow; (void)LastCol;
  }
  virtual void SelChange(Controllo& g, int& Cancel) { (void)g; (void)Cancel; }
  // A click on the heading of column ColIndex (0-based); the grid's Click
  // follows, as for a click anywhere on it.
  virtual void HeadClick(Controllo& g, int ColIndex) { (void)g; (void)ColIndex; }
  // The user dragged the edge of column ColIndex to a new width, already in
  // the column; Cancel gives the column back the width it had.
  virtual void ColResize(Controllo& g, int ColIndex, int& Cancel) { (void)g; (void)ColIndex; (void)Cancel; }
  virtual void Reposition(Controllo& d) { (void)d; }

  // A public member called by name (the legacy CallByName), public
  // properties read and written by name (CallByName with VbGet and VbLet:
  // `oiAbilRW`, `osParam`, `odRisVidVal`) and public object members
  // (`ogComPag`; nullptr for one set to Nothing). They look the name up in
  // the form's table (MembriPerNome); a name it lacks raises 438.
  virtual vb::Variant ChiamaPerNome(const std::string& nome, std::vector<vb::Variant>& argomenti);
  virtual vb::Variant LeggiPerNome(const std::string& nome);
  virtual void ScriviPerNome(const std::string& nome, const vb::Variant& valore);
  virtual Oggetto* OggettoPerNome(const std::string& nome);

  // ---- for the backend
  std::shared_ptr<void> datiBackend;

 protected:
  // The members this form lets others reach by name (see Membri.h); the
  // base has none.
  virtual const Membri& MembriPerNome() const;
  // Raises 438, the error of a member the form does not have.
  [[noreturn]] void MembroMancante(const std::string& nome) const;

 private:
  friend class Controllo;
  void Registra(std::unique_ptr<Controllo> c);
  void Rimuovi(Controllo* c);
  void ControlloCambiato(Controllo& c, Prop p);

  std::string nome_;
  uint64_t serie_;
  std::string caption_;
  long left_ = 0, top_ = 0, width_ = 4800, height_ = 3600;
  long back_ = vbButtonFace;
  bool enabled_ = true, keyPreview_ = false, caricata_ = false, visibile_ = false, modale_ = false;
  int carattereDelTasto_ = 0;
  bool inScarico_ = false;
  int stato_ = vbNormal;
  int bordoForm_ = 2;
  bool controlBox_ = true, minButton_ = true, maxButton_ = true;
  long helpId_ = 0;
  int mouse_ = 0;
  vb::Variant tag_;
  Carattere font_;
  Controllo* attivo_ = nullptr;
  std::vector<std::unique_ptr<Controllo>> controlli_;
};

// ---- the program-wide picture of the screen and the loaded forms

// The loaded forms, in load order (the legacy Forms collection).
const std::vector<Form*>& Forms();
// A filter every toolbar command passes before it runs (for tools and
// tests that watch them): true keeps the command from running. Empty (the
// default) lets all run. Answers the filter it replaced.
using FiltroComandi = std::function<bool(Form& f, Controllo& barra, const std::string& key)>;
FiltroComandi ImpostaFiltroComandi(FiltroComandi filtro);

// A modal window is up: a form shown modal, or a dialog of the window
// system's own. Nothing else may then be shown modeless (error 401).
bool ModaleAperta();

// The screen's mouse pointer: 0 the default (each control's own), 11 the
// hourglass, the other numbers the legacy's. Set, it shows at once over
// every window of the program (see PuntatoreMostrato).
class PuntatoreSchermo {
 public:
  PuntatoreSchermo() = default;
  PuntatoreSchermo(const PuntatoreSchermo& altro) : v_(altro.v_) {}
  PuntatoreSchermo& operator=(const PuntatoreSchermo& altro) { return *this = static_cast<int>(altro); }
  PuntatoreSchermo& operator=(int v);
  operator int() const { return v_; }

 private:
  int v_ = 0;
};

struct Schermo {
  long Width = 12000, Height = 9000;  // twips
  long TwipsPerPixelX = 15, TwipsPerPixelY = 15;
  PuntatoreSchermo MousePointer;
  Form* ActiveForm = nullptr;
  Controllo* ActiveControl() const { return ActiveForm ? ActiveForm->ActiveControl() : nullptr; }
  // The desktop's panel (task bar) as the window system reports it, for the
  // usable screen height: edge 0 left, 1 top, 2 right, 3 bottom, -1 unknown
  // (no panel); rectangle in pixels. A backend fills it in AggiornaSchermo.
  struct Barra {
    int Lato = -1;
    bool NascondiAuto = false, SempreSopra = false;
    long Alto = 0, Sinistra = 0, Destra = 0, Basso = 0;
  } BarraApp;
};
Schermo& Screen();

// The hourglass over every window of the program for as long as a guard
// lives, whatever the screen's pointer says meanwhile: around work that
// keeps the program from answering (a save, a print, a search), so that an
// early return or an error gives the pointer back too. Guards nest. A
// window that waits for the user inside the work (a message, a modal form,
// a file chooser) shows the screen's own pointer while it waits.
class Occupato {
 public:
  Occupato();
  ~Occupato();
  Occupato(const Occupato&) = delete;
  Occupato& operator=(const Occupato&) = delete;
};

// The user is asked something (a modal window waits): the guards opened
// before do not show over it. For the backends and the model's own waits.
// Its time is the user's, not a wait on the database server: the action
// under way may wait on a server it gave up again once it is answered
// (dati::RispostaUtente).
class AttesaUtente {
 public:
  AttesaUtente();
  ~AttesaUtente();
  AttesaUtente(const AttesaUtente&) = delete;
  AttesaUtente& operator=(const AttesaUtente&) = delete;
};

// The pointer the windows show now: the screen's, or the hourglass (11)
// while a guard works and nobody waits for the user since it began.
int PuntatoreMostrato();

// ---- events in progress
// A window closed from inside one of its own handlers (a toolbar's "Chiudi",
// a key, a timer) still has that handler, and the page or bar that called
// it, on the stack: what its unload releases must outlive them. Every event
// the window system, the timers or the tests' user deliver runs inside an
// Evento; objects handed to RilasciaDopoEvento meanwhile are destroyed when
// the outermost event has returned (at once when no event is running).
// Nested loops (a modal window) do not count as returning.
class Evento {
 public:
  Evento();
  ~Evento();
  Evento(const Evento&) = delete;
  Evento& operator=(const Evento&) = delete;
};
void RilasciaDopoEvento(std::shared_ptr<void> oggetto);
// The outermost event is one action of the user's: whether one runs now,
// and work to do once it is over (after what it released), in the order
// given; at once when no action runs.
bool InAzione();
void AllaFineAzione(std::function<void()> lavoro);
template <class T>
void RilasciaDopoEvento(std::unique_ptr<T>& p) {
  if (p) RilasciaDopoEvento(std::shared_ptr<void>(std::move(p)));
}
template <class T>
void RilasciaDopoEvento(std::shared_ptr<T>& p) {
  if (p) RilasciaDopoEvento(std::shared_ptr<void>(std::move(p)));
}

// Lets pending window messages and due timers through (the legacy DoEvents).
void DoEvents();
// Waits for the next input on `f` and handles it (see Backend::AttendiInput).
void AttendiInput(Form& f);

}  // namespace ui
