// Where the level matrix opens in the program the menu starts: opened by
// Alt+K on a stored MAGLIA01 line of the transfer DDT, and by saving a new
// MAGLIA01 line, it stands at the same place each time, its frame whole on
// the screen at the screen's top left corner (its status bar never cut by
// the screen's edge).
#include <QScreen>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "ddt/header/frmDdtTest.h"
#include "ddt/lines/frmDDTDett.h"
#include "platform/dati/DittaDemo.h"
#include "platform/qt/BackendQt.h"
#include "startup/qt/Scenari.h"
#include "support/AttesaQt.h"

namespace scenario {

namespace {

namespace demo = dati::demo;

// The matrix up, framed by the window manager and in front.
bool MatriceDavanti() {
  ui::Form* m = Aperta("frmGestLivelli");
  QWidget* w = m ? ui::BackendQt::Finestra(*m) : nullptr;
  return w && prova::Incorniciata(w) && w->isActiveWindow();
}

// The matrix's frame checked against the screen and against the first
// opening's, then the matrix left without saving.
std::vector<Passo> PostoDellaMatrice(const std::string& come, std::shared_ptr<QRect> prima) {
  return {
      {come + ": posto della matrice",
       [come, prima] {
         QWidget* w = ui::BackendQt::Finestra(*Aperta("frmGestLivelli"));
         const QRect c = w->frameGeometry(), schermo = w->screen()->availableGeometry();
         auto testo = [](const QRect& r) {
           return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
                  std::to_string(r.height());
         };
         if (!schermo.contains(c)) Scrivi("ERRORE", {come, "la matrice esce dallo schermo: " + testo(c)});
         if (c.topLeft() != schermo.topLeft()) Scrivi("ERRORE", {come, "la matrice non è in alto a sinistra: " + testo(c)});
         if (prima->isNull()) *prima = c;
         else if (c != *prima) Scrivi("ERRORE", {come, "la matrice in " + testo(c) + ", prima in " + testo(*prima)});
       }},
      {come + ": esce dalla matrice", [] { Clic(Aperta("frmGestLivelli")->C("ComAnnulla")); },
       [] { return !Aperta("frmGestLivelli") && Righe() && R().Enabled(); },
       {Risposta("Confermi uscita senza salvataggio dei dati", "Ok").Facoltativa()}},
  };
}

}  // namespace

std::vector<Passo> PostoMatrice() {
  auto prima = std::make_shared<QRect>();
  std::vector<Passo> p = {
      {"avvio", {}, [] { return Testata() && Testata()->oiLoadOk() == 1; }},
      Cerca(demo::kDdtInterno),
      {"righe del DDT interno", [] { Tasto(Qt::Key_F10); },
       [] { return Righe() != nullptr && R().Enabled() && Attiva(R()); }},
      VaiAllArticolo(demo::kArticoloTaglie),
      {"Alt+K sulla riga memorizzata", [] { Tasto(Qt::Key_K, Qt::AltModifier); }, MatriceDavanti},
  };
  for (Passo& x : PostoDellaMatrice("Alt+K", prima)) p.push_back(std::move(x));
  p.push_back({"di nuovo Alt+K", [] { Tasto(Qt::Key_K, Qt::AltModifier); }, MatriceDavanti});
  for (Passo& x : PostoDellaMatrice("Alt+K di nuovo", prima)) p.push_back(std::move(x));
  p.push_back({"nuova riga della maglia",
               [] {
                 Barra(R().C("tolLinPag"), "Nuovo");
                 Digita(R().txt(20), demo::kArticoloTaglie);
                 Tasto(Qt::Key_Tab);
               },
               [] { return BarraAbilitato(R().C("tolLinPag"), "LivelliCrea"); }});
  p.push_back({"salva la riga nuova", [] { Tasto(Qt::Key_S, Qt::AltModifier); }, MatriceDavanti});
  for (Passo& x : PostoDellaMatrice("salvataggio", prima)) p.push_back(std::move(x));
  p.push_back({"lascia la riga", [] { Tasto(Qt::Key_Escape); }, [] { return R().ogLinPag().Stato() == 1; }});
  p.push_back({"chiude le righe", [] { Barra(R().C("tolLinPag"), "Chiudi"); },
               [] { return !Righe() && Testata() && T().Enabled(); }});
  p.push_back({"chiude la testata", [] { Barra(T().C("tolComPag"), "Chiudi"); }, [] { return !Testata(); },
               {Risposta("Salvare le modifiche?", "No").Facoltativa()}});
  return p;
}

}  // namespace scenario
