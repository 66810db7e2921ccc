#pragma once
// The backend without windows, for tests: the user's actions are calls, the
// clock is stepped by hand, text metrics are fixed, and a modal form is
// answered by the next step of a script the test gave; a modal form nobody
// scripted fails with its caption and texts.
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ui/Backend.h"
#include "platform/ui/Form.h"

namespace ui {

class ModaleInattesa : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

class Headless : public Backend {
 public:
  // A step answers one modal form: it acts on it (clicks a button, types)
  // so that the form hides or unloads.
  using Passo = std::function<void(Form&)>;

  void AttendiModale(Form& f) override;
  Misura MisuraTesto(const Carattere& f, const std::string& testo, long larghezzaMax) override;
  int64_t Adesso() override { return ora_; }
  void DoEvents() override { EseguiTimerScaduti(); }
  // The next step of the script acts on the waiting window (a test without
  // one fails, as for a modal form).
  void AttendiInput(Form& f) override;
  void Fuoco(Controllo& c) override { ultimoFuoco_ = &c; }
  // A file dialog is answered by the next file step of the script; a dialog
  // nobody scripted fails with its title.
  bool ScegliFile(RichiestaFile& r) override;

  // ---- the test's side
  void Rispondi(Passo p) { script_.push_back(std::move(p)); }
  bool ScriptFinito() const { return script_.empty() && scriptFile_.empty(); }
  void AzzeraScript() {
    script_.clear();
    scriptFile_.clear();
    fileChiesti_.clear();
  }
  // Moves the fake clock on, firing the timers that come due in order.
  void AvanzaTempo(int64_t ms);
  // Runs the deferred steps (timers due within `ms`, default one tick).
  void Esegui(int64_t ms = 1) { AvanzaTempo(ms); }
  int ModaliMostrate() const { return modali_; }
  // A file step: it may set FileName and FilterIndex, and answers true for
  // a choice, false for a cancel.
  using PassoFile = std::function<bool(RichiestaFile&)>;
  void RispondiFile(PassoFile p) { scriptFile_.push_back(std::move(p)); }
  // The file dialogs asked for so far, as they were asked.
  const std::vector<RichiestaFile>& FileChiesti() const { return fileChiesti_; }

 private:
  std::deque<Passo> script_;
  std::deque<PassoFile> scriptFile_;
  std::vector<RichiestaFile> fileChiesti_;
  int64_t ora_ = 0;
  int modali_ = 0;
  Controllo* ultimoFuoco_ = nullptr;
};

// The headless backend in use (installs one when another is active).
Headless& HeadlessAttivo();

// ---- the user's actions on the headless backend
namespace utente {
// Focus on a control, as a click or Tab would put it there.
bool Fuoco(Controllo& c);
// Types text into the focused control (or `c`, focusing it first), key by key.
void Digita(Controllo& c, const std::string& testo);
// Pastes text into `c` (focusing it first) over its selection, as the
// clipboard's paste does in a window system's editor.
void Incolla(Controllo& c, const std::string& testo);
// A key with shift state on the active form.
void Premi(Form& f, int codice, int shift = 0);
// A click: command buttons, check boxes (0 <-> 1), option buttons, labels.
void Clicca(Controllo& c);
void DoppioClic(Controllo& c);
// A mouse button pressed on a control (1 left, 2 right, 4 middle), with
// nothing else: no click, no focus.
void PremiMouse(Controllo& c, int pulsante, int shift = 0);
// The button released over the control at x, y (twips from its corner).
void RilasciaMouse(Controllo& c, int pulsante, int shift = 0, float x = 0, float y = 0);
// The shift state and the place by name, in that order: a release without
// shift at x, y is RilasciaMouse(c, 1, {.x = x, .y = y}).
struct OpzMouse {
  int shift = 0;
  float x = 0;
  float y = 0;
};
inline void RilasciaMouse(Controllo& c, int pulsante, const OpzMouse& o) {
  RilasciaMouse(c, pulsante, o.shift, o.x, o.y);
}
// The pointer moved over a control to x, y (twips from its corner), with
// the buttons `pulsanti` held.
void MuoviMouse(Controllo& c, float x, float y, int pulsanti = 0, int shift = 0);
// A click on the heading of column `col` of a grid: its HeadClick, then
// its Click.
void ClicTitolo(Griglia& g, int col);
// The edge of column `col` dragged to `larghezza` twips: ColResize, whose
// Cancel puts the old width back, then the grid's Click of the release.
void RidimensionaColonna(Griglia& g, int col, long larghezza);
// A click on the row selector of the grid's record `riga` (0-based), with
// Shift or Ctrl held as `shift` says: the record becomes current, then the
// selection, as the window system's click does.
void ClicSelettore(Griglia& g, long riga, int shift = 0);
// A click on the cell of record `riga`, column `col`: the focus to the
// grid, the move (the selected rows left, or with Shift run to it), then
// the grid's Click.
void ClicCella(Griglia& g, long riga, int col, int shift = 0);
// A key typed on the grid: the window's handlers first; when they left the
// grid where it was, the arrows and Page keys move its current cell as the
// window system's grid does (`pagina` rows a Page key), with Shift
// selecting.
void TastoGriglia(Griglia& g, int codice, int shift = 0, long pagina = 10);
// A toolbar button by key.
void BottoneBarra(Controllo& barra, const std::string& key);
// A combo or list item picked with the mouse.
void Scegli(Controllo& lista, int indice);
// The window's close box: nothing on a disabled window (false).
bool Chiudi(Form& f);
// The window maximised, restored or minimised by its title bar, or resized
// by its edge (a size below 0 stays), as the window system tells it.
void Finestra(Form& f, int stato, long larghezza = -1, long altezza = -1);
}  // namespace utente

}  // namespace ui
