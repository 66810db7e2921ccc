#pragma once
// A modal window of the test's own over the line window: while it waits,
// the test does what a timer or a menu command would do meanwhile.
#include <functional>

#include "ddt/header/TestataProva.h"
#include "platform/ui/Form.h"

namespace prova {

// Shows `modale` (loaded) modal on the bench's backend `base`; its wait runs
// `durante`, then the window is hidden.
inline void DuranteModale(ui::Form& modale, BackendMessaggi& base, const std::function<void()>& durante) {
  struct Attesa : BackendMessaggi {
    const std::string* nome = nullptr;
    const std::function<void()>* durante = nullptr;
    void AttendiModale(ui::Form& f) override {
      if (f.Name() == *nome) {
        (*durante)();
        f.Hide();
        return;
      }
      BackendMessaggi::AttendiModale(f);
    }
  } attesa;
  attesa.rispondi = base.rispondi;
  attesa.nome = &modale.Name();
  attesa.durante = &durante;
  ui::ImpostaBackend(&attesa);
  struct Ripristino {
    BackendMessaggi& b;
    ~Ripristino() { ui::ImpostaBackend(&b); }
  } ripristino{base};
  modale.Show(1);
}

}  // namespace prova
