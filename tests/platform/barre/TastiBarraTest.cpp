// The toolbar commands of Comandi.h: the key names and the key codes they
// stand for, the tooltip made from a row's keys, and the common bars on a
// window: each row's key, pressed with Alt, runs the row's command as its
// click does.
#include <gtest/gtest.h>

#include <string>

#include "platform/barre/Comandi.h"
#include "platform/barre/TastiBarra.h"
#include "platform/ui/Form.h"
#include "platform/ui/Headless.h"

namespace {

TEST(TastiBarra, AKeyNameStandsForItsKeyCodes) {
  struct Caso {
    const char* nome;
    int tasto;
    bool preme;
  };
  const Caso casi[] = {
      {"N", 'N', true},
      {"N", 'M', false},
      {"n", 'N', true},
      {"-", 109, true},   // keypad minus
      {"-", 0xBD, true},  // the minus of the main keys
      {"-", ui::vbKeyInsert, false},
      {"+", 107, true},  // keypad plus ('k' as a character)
      {"+", 0xBB, true},
      {"+", '+', false},
      {"E", 'E', true},
      {"F10", ui::vbKeyF10, true},
      {"F10", ui::vbKeyF1, false},
      {"F10", 'F', false},
      {"F1", ui::vbKeyF1, true},
      {"1", '1', true},
      {"1", 97, true},  // keypad 1
      {"", 'N', false},
      {"(", '(', false},
      {"Fx", 'F', false},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::string(c.nome) + " / " + std::to_string(c.tasto));
    EXPECT_EQ(barre::TastoNominato(c.nome, c.tasto), c.preme);
  }
}

TEST(TastiBarra, TheTooltipNamesTheKeysOfItsRow) {
  using namespace barre::comandi;
  struct Caso {
    barre::Comando riga;
    const char* suggerimento;
  };
  const Caso casi[] = {
      {kNuovo, "(N) Nuovo"},
      {kListaInd, "(-) Precedente nella lista"},
      {{.key = "Dettaglio", .tasti = {"E", "F10"}, .testo = "Gestione dettaglio"}, "(E - F10) Gestione dettaglio"},
      {{.key = "Inserisci", .tasti = {"F10"}, .testo = "Inserisci riga"}, "(F10) Inserisci riga"},
      {kPunta.ConTasti("B"), "(B) Puntatore"},
      {kStampa.ConTasti("T").ConTesto("sTampa"), "(T) sTampa"},
      {kPosiz, ""},
      {{.key = "Nota", .testo = "Solo testo"}, "Solo testo"},
  };
  for (const Caso& c : casi) EXPECT_EQ(c.riga.Suggerimento(), c.suggerimento) << c.riga.key;
}

TEST(TastiBarra, TheButtonsKeyNotItsTooltipTellsWhichKeyRunsIt) {
  ui::HeadlessAttivo();
  ui::Form f("frmBottoni");
  auto& tb = f.Crea(ui::Tipo::Toolbar, "tolComlin");
  const barre::Comando righe[] = {
      barre::comandi::kSalva,
      {.key = "Dettaglio", .tasti = {"E", "F10"}, .testo = "Gestione dettaglio"},
  };
  barre::MettiBottoni(tb, righe);
  tb.AggiungiElemento("Nota").ToolTipText = "(Z) Solo testo";
  EXPECT_EQ(barre::ComandoDelTasto(&tb, 'S'), "Salva");
  EXPECT_EQ(barre::ComandoDelTasto(&tb, 'E'), "Dettaglio");
  EXPECT_EQ(barre::ComandoDelTasto(&tb, ui::vbKeyF10), "Dettaglio");
  EXPECT_EQ(barre::ComandoDelTasto(&tb, 'Z'), "");
  EXPECT_EQ(barre::ComandoDelTasto(nullptr, 'S'), "");
  // Added again, the bar keeps the buttons it has.
  barre::MettiBottoni(tb, righe);
  EXPECT_EQ(tb.NumElementi(), 3);
}

// A window with one bar, built from one of the common tables.
class BarraComune : public ui::Form {
 public:
  explicit BarraComune(std::span<const barre::Comando> righe) : ui::Form("frmConBarra") {
    Crea(ui::Tipo::TextBox, "txt", 1);
    barre::MettiBottoni(Crea(ui::Tipo::Toolbar, "tolComlin"), righe);
  }
};

TEST(TastiBarra, EachRowOfTheCommonBarsRunsItsCommandByItsKeyAsByItsClick) {
  ui::HeadlessAttivo().AzzeraScript();
  for (const auto* righe :
       {&barre::BarraGriglia(), &barre::BarraGrigliaDocumento(), &barre::BarraRighe(), &barre::BarraLista()}) {
    BarraComune f(*righe);
    f.Show();
    prova::TastiComeClic(f, "tolComlin", *righe);
    f.Unload();
  }
}

}  // namespace
