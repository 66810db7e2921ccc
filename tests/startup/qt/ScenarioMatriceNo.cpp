// "No" to the line's question after the level matrix, in the program the
// menu starts ("matrice-no"): on the customer DDT a new MAGLIA01 line of
// M / BLU, quantity 2, saved and the lines closed; opened again, Alt+K on
// that line, 1 typed in the matrix's first cell, "Salva ed Esci", then the
// lines closed with Alt+H and the question answered "No". The test reads
// the company afterwards: the line and its level rows as before the matrix.
#include <string>
#include <vector>

#include "ddt/header/frmDdtTest.h"
#include "ddt/lines/frmDDTDett.h"
#include "levels/frmGestLivelli.h"
#include "platform/dati/DittaDemo.h"
#include "startup/qt/Scenari.h"

namespace scenario {

namespace {

namespace demo = dati::demo;

frmGestLivelli* Matrice() { return dynamic_cast<frmGestLivelli*>(Aperta("frmGestLivelli")); }

bool RigheDavanti() { return Righe() && R().Enabled() && Attiva(R()); }

}  // namespace

std::vector<Passo> MatriceNo() {
  return {
      {"avvio", {}, [] { return Testata() && Testata()->oiLoadOk() == 1; }},
      Cerca(demo::kDdtModificabile),
      {"righe", [] { Tasto(Qt::Key_F10); }, RigheDavanti},
      {"nuova riga della maglia M / BLU",
       [] {
         Barra(R().C("tolLinPag"), "Nuovo");
         Digita(R().txt(20), demo::kArticoloTaglie);
         Tasto(Qt::Key_Tab);
         Digita(R().txt(21), demo::kTagliaM);
         Tasto(Qt::Key_Tab);
         Digita(R().txt(22), demo::kColoreBlu);
         Tasto(Qt::Key_Tab);
         Digita(R().txt(30), "2");
         Tasto(Qt::Key_Tab);
         Tasto(Qt::Key_S, Qt::AltModifier);
       },
       [] { return R().ogLinPag().Stato() == 2; }},
      {"lascia la riga nuova", [] { Tasto(Qt::Key_Escape); }, [] { return R().ogLinPag().Stato() == 1; }},
      {"chiude le righe", [] { Barra(R().C("tolLinPag"), "Chiudi"); },
       [] { return !Righe() && Testata() && T().Enabled(); }},
      {"righe di nuovo", [] { Tasto(Qt::Key_F10); }, RigheDavanti},
      VaiAllArticolo(demo::kArticoloTaglie),
      {"Alt+K sulla riga", [] { Tasto(Qt::Key_K, Qt::AltModifier); },
       [] { return Matrice() && Attiva(*Matrice()); }},
      {"1 nella prima cella",
       [] {
         frmGestLivelli& m = *Matrice();
         Digita(m.txtLiv(m.IndDaEle(1, 1)), "1");
         Tasto(Qt::Key_Tab);
       },
       [] { return Matrice() && Matrice()->lab(270).Caption() == "3"; }},
      {"Salva ed Esci", [] { Clic(Matrice()->C("comOk")); }, [] { return !Matrice() && RigheDavanti(); }},
      {"Alt+H, la riga non salvata", [] { Tasto(Qt::Key_H, Qt::AltModifier); },
       [] { return !Righe() && Testata() && T().Enabled(); }, {{"La riga è stata modificata", "No"}}},
      {"chiude la testata", [] { Barra(T().C("tolComPag"), "Chiudi"); }, [] { return !Testata(); },
       {Risposta("Salvare le modifiche?", "No").Facoltativa()}},
  };
}

}  // namespace scenario
