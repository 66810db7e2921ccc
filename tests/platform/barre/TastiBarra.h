#pragma once
// Holds a window's toolbar to the table of commands it was built from: each
// row is a button with the row's caption, keys, tooltip (made from the keys)
// and visibility; and each key of a row, pressed with Alt, runs the row's
// command by the very way its click does (the program-wide command filter
// sees both, and holds them back so that nothing really runs). A hidden or
// disabled button's key runs nothing, unless a shown button shares it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "platform/barre/Comandi.h"
#include "platform/ui/Form.h"
#include "platform/ui/Headless.h"

namespace prova {

// The key code a row's key name stands for; 0 for a key the Alt letters do
// not cover (a function key, which the window's own key handling takes).
inline int CodiceDelTasto(const std::string& nome) {
  if (nome.size() != 1) return 0;
  const char c = nome[0];
  if (c >= 'A' && c <= 'Z') return c;
  if (c >= '0' && c <= '9') return c;
  if (c == '-') return 0xBD;
  if (c == '+') return 0xBB;
  return 0;
}

// `didascalie`: whether the bar shows the rows' captions.
inline void TastiComeClic(ui::Form& f, const std::string& nomeBarra, std::span<const barre::Comando> righe,
                          bool didascalie = true) {
  ui::Controllo& barra = f.C(nomeBarra);
  // The bar as built from the table, before the window changed it.
  for (const barre::Comando& r : righe) {
    SCOPED_TRACE(r.key);
    // A separator without a key is found by no key.
    if (r.separatore && !*r.key) continue;
    ASSERT_TRUE(barra.HaElem(r.key));
    const ui::Elemento& e = barra.Elem(r.key);
    if (r.separatore) {
      EXPECT_EQ(e.Style, ui::tbrSeparator);
      continue;
    }
    EXPECT_EQ(e.Tasti, r.Tasti());
    EXPECT_EQ(e.ToolTipText, r.Suggerimento());
    if (didascalie) {
      EXPECT_EQ(e.Caption, r.caption);
    }
  }

  std::vector<std::string> visti;
  ui::FiltroComandi prima = ui::ImpostaFiltroComandi([&](ui::Form& g, ui::Controllo& b, const std::string& k) {
    visti.push_back(g.Name() + "." + b.Name() + "." + k);
    return true;
  });
  const std::string prefisso = f.Name() + "." + nomeBarra + ".";
  int provati = 0;
  for (const barre::Comando& r : righe) {
    if (r.separatore) continue;
    for (const std::string& t : r.Tasti()) {
      SCOPED_TRACE(std::string(r.key) + " Alt+" + t);
      const int codice = CodiceDelTasto(t);
      // The bar's components find the same button from the key (the
      // window's own key handling asks them, for a function key too).
      const int qualsiasi = codice ? codice : ui::vbKeyF1 + std::atoi(t.c_str() + 1) - 1;
      std::string primo;
      for (int i = 1; i <= barra.NumElementi() && primo.empty(); ++i)
        for (const std::string& altro : barra.Elem(i).Tasti)
          if (altro == t) primo = barra.Elem(i).Key;
      EXPECT_EQ(barre::ComandoDelTasto(&barra, qualsiasi), primo);
      if (!codice) continue;
      // The button this key runs: the first shown and enabled one with it.
      std::string atteso;
      for (int i = 1; i <= barra.NumElementi() && atteso.empty(); ++i) {
        const ui::Elemento& e = barra.Elem(i);
        if (e.Style == ui::tbrSeparator || !e.Visible || !e.Enabled) continue;
        for (const std::string& altro : e.Tasti)
          if (altro == t) atteso = e.Key;
      }
      visti.clear();
      ui::utente::Premi(f, codice, ui::vbAltMask);
      if (atteso.empty()) {
        EXPECT_EQ(visti, std::vector<std::string>{});
        continue;
      }
      EXPECT_EQ(visti, std::vector<std::string>{prefisso + atteso});
      // A shown button's key is its own: no other shown button before it
      // takes it.
      const ui::Elemento& e = barra.Elem(r.key);
      if (!e.Visible || !e.Enabled) continue;
      EXPECT_EQ(atteso, r.key) << "another button takes the key";
      if (atteso != r.key) continue;
      ++provati;
      visti.clear();
      ui::utente::BottoneBarra(barra, r.key);
      EXPECT_EQ(visti, std::vector<std::string>{prefisso + r.key}) << "the click";
    }
  }
  ui::ImpostaFiltroComandi(prima);
  EXPECT_GT(provati, 0);
}

}  // namespace prova
