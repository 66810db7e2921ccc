#pragma once
// The header windows' Qt bench: the check that a grid's shown columns hold
// their headings and values whole in the fonts used on the screen, the
// fixture that puts the header's test bench on Qt, and a new DDT begun with
// keys.
#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ddt/header/TestataProva.h"
#include "ddt/header/frmDdtTestLis.h"
#include "platform/qt/BackendQt.h"
#include "platform/qt/ProvaQt.h"
#include "platform/ui/Griglia.h"

namespace prova {

// Every shown column of grid `g` holds its heading and its shown values
// whole, in the fonts the grid uses on the screen; the columns in `liberi`
// (free text) need only hold their heading. Returns how many are shown.
inline int ColonneIntere(ui::Griglia& g, const std::set<std::string>& liberi) {
  auto* vista = qobject_cast<QTableView*>(ui::BackendQt::Widget(g));
  if (!vista) {
    ADD_FAILURE() << g.Name() << " is no table";
    return 0;
  }
  const QFontMetrics fmTitolo(vista->horizontalHeader()->font());
  const QFontMetrics fmCella(vista->font());
  int mostrate = 0;
  for (int c = 0; c < g.NumColonne(); ++c) {
    if (vista->isColumnHidden(c)) continue;
    ++mostrate;
    const std::string titolo = g.Colonna(c).Caption;
    int serve = fmTitolo.horizontalAdvance(QString::fromStdString(titolo)) + 8;
    if (!liberi.count(titolo))
      for (long r = 0; r < g.NumRighe(); ++r)
        serve = std::max(serve, fmCella.horizontalAdvance(QString::fromStdString(g.TestoCella(r, c))) + 8);
    EXPECT_GE(vista->columnWidth(c), serve) << g.Name() << ": " << titolo;
  }
  return mostrate;
}

class TestataQt : public SuQt<TestataProva> {};

// The DDT list shown with the demo company's four DDTs of the year: the
// criteria cleared, every state, "Ricerca".
inline frmDdtTestLis& ListaDeiQuattroDdt(std::unique_ptr<frmDdtTestLis>& lista) {
  lista = std::make_unique<frmDdtTestLis>();
  frmDdtTestLis& l = *lista;
  l.Load();
  l.Show();
  l.txt(160).SetText("");
  l.ButtonComando("AzzSel");
  ui::utente::Scegli(l.cob(150), 3);
  l.ButtonComando("Ricerca");
  return l;
}

// A new DDT begun on the screen as a user does it: 0 typed as the number,
// then "Ricerca"; the document type and the customer typed, each left with
// Tab.
inline void NuovoDaTastiera(frmDdtTest& f, const std::string& documento, const std::string& conto) {
  ui::utente::Digita(f.txt(10), "0");
  ui::utente::BottoneBarra(f.C("tolComPag"), "Ricerca");
  ASSERT_EQ(f.ogComPag().oiFlagOpe(), 2);
  LasciaLavorare();
  ui::utente::Digita(f.txt(40), documento);
  ui::utente::Premi(f, ui::vbKeyTab);
  ui::utente::Digita(f.txt(80), conto);
  ui::utente::Premi(f, ui::vbKeyTab);
  LasciaLavorare();
}

}  // namespace prova
