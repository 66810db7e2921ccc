#pragma once
// The progress object of long jobs: it shows, on the busy window handed to
// it (`Form`), a message, the step reached "di" the total and a progress
// bar, and takes the window away on `Chiudi`. The window is reached by the
// names of its controls: the picture box "PicMsgElab" that holds them, the
// message label "LabMsgElab", the counters "LabFatti" and "labDaFare", the
// bar "proDaFare"; a control the window lacks is passed over. Nothing the
// object does is read back by the jobs, and a failure to show never stops
// the job.
#include <optional>
#include <string>

#include "platform/linguaggio/Variant.h"
#include "platform/ui/Form.h"

namespace barre {

// What an opening of the progress display may ask besides its total and
// text, by name, in the legacy's order. The counters, the message line and
// the caption change what is shown; the others are kept for the callers.
struct OpzAvanzamento {
  int opz = 0;
  bool barra = true;
  bool contatori = true;
  // The text's size: the legacy's 24 on the program's busy window, 16 on
  // a window of the caller's.
  std::optional<int> dimFont = std::nullopt;
  // Apri: the message line (the text when empty).
  std::string messaggio = {};
  // ApriConForm: the window's caption (its own when empty).
  std::string titolo = {};
  int opz2 = 2;
  bool opz3 = true;
};

class Avanzamento {
 public:
  Avanzamento() = default;
  ~Avanzamento();
  Avanzamento(const Avanzamento&) = delete;
  Avanzamento& operator=(const Avanzamento&) = delete;

  // The busy window to show the progress on.
  void Form(ui::Form& f) { form_ = &f; }
  ui::Form* Form() const { return form_; }
  // Opens the display: the total of steps, the text of the window, then
  // the options (OpzAvanzamento).
  void Apri(long plTotale, const std::string& psTesto, const OpzAvanzamento& opzioni = {});
  // The same on the given window, which it gives back.
  ui::Form& ApriConForm(ui::Form& f, long plTotale, const std::string& psTesto,
                        const OpzAvanzamento& opzioni = {});
  // A new total of the bar (the step goes back to 0).
  void Messaggio(long plTotale, int piOpz = 0);
  // The text line above the counters.
  void Titolo(const std::string& psTesto);
  // The step reached, with an optional new text.
  void Avanza(long plPasso, const vb::Variant& pvTesto = vb::Missing, bool pbEventi = true);
  // How errors are shown: kept for the callers.
  void Errore(int, bool = true, int = 16) {}
  // Takes the window away.
  void Chiudi(bool pbScarica = true);

  long Totale() const { return totale_; }
  long Passo() const { return passo_; }
  bool Aperto() const { return aperto_; }

 private:
  ui::Controllo* Ctl(const char* nome) const;
  void Contatori();

  ui::Form* form_ = nullptr;
  long totale_ = 0;
  long passo_ = 0;
  bool aperto_ = false;
  bool contatori_ = true;
};

}  // namespace barre
