#pragma once
// What a window system does for the control model: show forms and their
// controls, wait while a modal form is up, measure text, keep time. The
// headless backend (tests) and the Qt backend (real windows) implement it;
// the program never talks to either directly.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Controllo.h"

namespace ui {

class Form;
class Griglia;

// A file chooser the program asks for (see DialogoComune): on a choice the
// backend leaves the path in FileName and the 1-based entry of Filter in
// FilterIndex.
struct RichiestaFile {
  bool salva = true;
  std::string Filter;
  int FilterIndex = 1;
  std::string FileName;
  std::string InitDir;
  std::string DialogTitle;
  long Flags = 0;
};

struct Rettangolo {
  long left = 0, top = 0, width = 0, height = 0;  // twips
  // Bounds included, as a mouse event's coordinates are compared.
  bool Contiene(float x, float y) const { return x >= left && x <= left + width && y >= top && y <= top + height; }
};

struct Misura {
  long larghezza = 0;  // twips
  long altezza = 0;
};

class Backend {
 public:
  virtual ~Backend() = default;

  virtual void FormCaricata(Form&) {}
  virtual void FormScaricata(Form&) {}
  virtual void FormMostrata(Form&) {}
  virtual void FormNascosta(Form&) {}
  virtual void FormCambiata(Form&) {}
  // The form's window comes to the front and takes the keyboard.
  virtual void FormAttivata(Form&) {}
  // Returns when the form is no longer visible (hidden or unloaded);
  // meanwhile timers fire and other input is handled.
  virtual void AttendiModale(Form&) = 0;

  virtual void ControlloCreato(Controllo&) {}
  virtual void ControlloRimosso(Controllo&) {}
  virtual void Cambiato(Controllo&, Prop) {}
  virtual void Fuoco(Controllo&) {}

  // Size of a text in a font, on one line (larghezzaMax 0) or wrapped to a
  // width.
  virtual Misura MisuraTesto(const Carattere& f, const std::string& testo, long larghezzaMax) = 0;

  // The window system's font dialog, opened on `f` under `titolo` (the
  // window system's own title when empty): true when the user chose a font
  // (then in `f`); without one, as if cancelled.
  virtual bool ScegliCarattere(Carattere& f, const std::string& titolo) {
    (void)f;
    (void)titolo;
    return false;
  }
  // The window system's save or open dialog: true when the user chose a
  // file (then in `r`); without one, as if cancelled.
  virtual bool ScegliFile(RichiestaFile& r) { (void)r; return false; }

  // Milliseconds of the backend's clock (a fake one when headless).
  virtual int64_t Adesso() = 0;
  // Lets pending input and due timers through.
  virtual void DoEvents() = 0;
  // Waits for the user's next input on `f` (a window that waits in a loop
  // for a flag its handlers set), without spinning.
  virtual void AttendiInput(Form& f);

  // A modal dialog of the window system's own (a file or font chooser) is
  // up: no form may be shown modeless meanwhile.
  virtual bool DialogoModale() { return false; }

  // The pointer every window of the program shows (PuntatoreMostrato):
  // 0 each control's own, else the legacy's number (11 the hourglass).
  // Shown before the call returns: the work that follows may keep the
  // event loop from running for a long time.
  virtual void Puntatore(int tipo) { (void)tipo; }

  // Screen size in pixels (and the twips per pixel) as the window system
  // tells it.
  virtual void AggiornaSchermo() {}

  // Where the visible toolbar button `key` stands, in twips from the bar's
  // corner; false when the bar has no such visible button. By default the
  // visible buttons side by side from the left edge, each as wide as its
  // own Width or a standard button (a separator a narrow gap), as high as
  // the bar; a window system tells where it really drew them.
  virtual bool RettangoloBottone(Controllo& barra, const std::string& key, Rettangolo& r);

  // The record of grid `g` shown at height `y` (twips from its top edge);
  // -1 when none is there (see Griglia::RigaA). By default the headings and
  // the rows as high as the grid says, from its first row in view; a window
  // system tells where it really drew them.
  virtual long RigaGriglia(Griglia& g, float y);
};

Backend& BackendAttivo();
// Installs a backend (nullptr: back to the headless default); the caller
// keeps ownership.
void ImpostaBackend(Backend* b);

// Due timers fire: called by the backends from their event loops. The
// input sources below are served first, and the SQLite companies left idle
// have their -wal files cut (dati::SvuotaWalInattivi).
void EseguiTimerScaduti();

// Input that does not come from the window system (the menu server's
// channel): every source is served with the timers, so each backend's loop
// serves it, also while a modal form waits. `fd` (or -1) is the descriptor
// a backend may watch to serve the sources as soon as it is readable.
// Serving must not block.
int AggiungiSorgente(int fd, std::function<void()> servi);
void RimuoviSorgente(int id);
void ServiSorgenti();
// The descriptors of the sources, for a backend that watches them.
std::vector<int> DescrittoriSorgenti();

}  // namespace ui
