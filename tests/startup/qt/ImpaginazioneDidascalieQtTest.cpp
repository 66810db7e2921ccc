// The check that every caption a window shows is a row of a table of texts:
// a row's variable parts stand for any text, and a window showing a word of
// its own fails, named by the window, the control and the text, while its
// data, its signs and its rows pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/barre/Comandi.h"
#include "platform/barre/Comandi_Messaggi.h"
#include "platform/qt/BackendQt.h"
#include "platform/qt/ProvaQt.h"
#include "startup/qt/Impaginazione.h"
#include "startup/qt/TabelleTesti.h"

namespace prova {
namespace {

TEST(RigheDeiTesti, ARowsVariablePartsStandForAnyText) {
  struct Caso {
    const char* riga;
    const char* testo;
    bool combacia;
  };
  const Caso casi[] = {
      {"Gestione livelli%1", "Gestione livelli", true},
      {"Gestione livelli%1", "Gestione livelli - Taglie", true},
      {"Gestione livelli%1", "Gestione livell", false},
      {"Riga %1 di %2", "Riga 3 di 12", true},
      {"Riga %1 di %2", "Riga 3 su 12", false},
      {"Riga %1 di %2", "Riga 3 di 12 e 13", true},
      {"ab%1ba", "aba", false},
      {"ab%1ba", "abba", true},
      {"%1 - %2", " - ", true},
      {"%1 - %2", "a-b", false},
      // the access key's mark as the control holds it
      {"&Chiudi", "&Chiudi", true},
      {"&Chiudi", "Chiudi", false},
      {"Chiudi", "Chiudi ", false},
  };
  for (const Caso& c : casi) {
    TabellaTesti t;
    t.righe = {c.riga};
    EXPECT_EQ(RigheDeiTesti({t}).Contiene(c.testo), c.combacia) << "\"" << c.riga << "\", \"" << c.testo << "\"";
  }
}

using ImpaginazioneDidascalie = ProvaImpaginazione;

TEST_F(ImpaginazioneDidascalie, AWordWrittenInTheCodeIsNamedWithItsWindowAndControl) {
  ui::Form f("frmDidascalieProva");
  f.SetCaption("Finestra di prova");
  f.Move(0, 0, 6000, 3000);
  auto& tb = f.Crea(ui::Tipo::Toolbar, "tolComPag");
  tb.Move(0, 0, 6000, 420);
  const barre::Comando righe[] = {
      barre::comandi::kSalva,
      {.key = "Propria", .tasti = {"X"}, .testo = "Comando della finestra"},
  };
  barre::MettiBottoni(tb, righe);
  const auto metti = [&](ui::Tipo tipo, const std::string& nome, long top, const std::string& testo) {
    ui::Controllo& c = f.Crea(tipo, nome);
    c.Move(120, top, 3000, 315);
    c.SetCaption(testo);
    return &c;
  };
  metti(ui::Tipo::CommandButton, "ComScritto", 600, "Scritto qui");
  metti(ui::Tipo::CommandButton, "ComTabella", 960, messaggi::Testo(MsgComandi::ComSalva));
  // a sign, a single letter, a value of the company's in a data label
  metti(ui::Tipo::CommandButton, "ComHlp", 1320, "..");
  metti(ui::Tipo::CheckBox, "CheLettera", 1680, "X");
  metti(ui::Tipo::Label, "lab", 2040, "Rossi Mario Srl");
  metti(ui::Tipo::Label, "LabSuggerita", 2400, "")->SetToolTipText("Suggerimento scritto");
  f.Load();
  f.Show();
  AttendiFinestra(f);
  Impaginazione i;
  i.Didascalie(f);
  EXPECT_EQ(i.errori, (std::vector<std::string>{
                          "frmDidascalieProva: the title \"Finestra di prova\" is no row of a table of texts",
                          "frmDidascalieProva.tolComPag Propria: the tooltip \"Comando della finestra\" is no row "
                          "of a table of texts",
                          "frmDidascalieProva.ComScritto: the caption \"Scritto qui\" is no row of a table of texts",
                          "frmDidascalieProva.LabSuggerita: the tooltip \"Suggerimento scritto\" is no row of a "
                          "table of texts",
                      }));
  f.Unload();
}

}  // namespace
}  // namespace prova
