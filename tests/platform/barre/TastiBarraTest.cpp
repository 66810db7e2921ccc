// Which toolbar button an Alt key presses: the tooltips name the keys.
#include <gtest/gtest.h>

#include "platform/barre/ComandiLista.h"
#include "platform/ui/Form.h"

namespace {

TEST(TastiBarra, TheTooltipNamesTheKeysOfItsButton) {
  struct Caso {
    const char* suggerimento;
    int tasto;
    bool preme;
  };
  const Caso casi[] = {
      {"(N) Nuovo", 'N', true},
      {"(N) Nuovo", 'M', false},
      {"(-) Precedente nella lista", 109, true},   // keypad minus
      {"(-) Precedente nella lista", 0xBD, true},  // the minus of the main keys
      {"(-) Precedente nella lista", ui::vbKeyInsert, false},
      {"(+) Successivo nella lista", 107, true},   // keypad plus ('k' as a character)
      {"(+) Successivo nella lista", 0xBB, true},
      {"(+) Successivo nella lista", '+', false},
      {"(E - F10) Gestione dettaglio", 'E', true},
      {"(E - F10) Gestione dettaglio", ui::vbKeyF10, true},
      {"(E - F10) Gestione dettaglio", ui::vbKeyF1, false},
      {"(E - F10) Gestione dettaglio", '-', false},
      {"(F10) Inserisci riga", ui::vbKeyF10, true},
      {"(F10) Inserisci riga", 'F', false},
      {"(1) Primo", '1', true},
      {"(1) Primo", 97, true},  // keypad 1
      {"Nessun tasto", 'N', false},
      {"", 'N', false},
      {"(", '(', false},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::string(c.suggerimento) + " / " + std::to_string(c.tasto));
    EXPECT_EQ(barre::SuggerimentoPerTasto(c.suggerimento, c.tasto), c.preme);
  }
}

}  // namespace
