// The scenarios of a working day on the demo company, as a user goes
// through the header, its lines and the windows they open.
#include "startup/qt/Scenari.h"

#include <stdexcept>

#include "ddt/header/frmDdtTest.h"
#include "ddt/lines/frmDDTDett.h"
#include "platform/dati/DittaDemo.h"
#include "platform/qt/BackendQt.h"

namespace scenario {

namespace {

namespace demo = dati::demo;

frmDdtTest* Testata() { return dynamic_cast<frmDdtTest*>(Aperta("frmDdtTest")); }
frmDdtTest& T() {
  frmDdtTest* f = Testata();
  if (!f) throw std::runtime_error("la testata non è aperta");
  return *f;
}
frmDDTDett* Righe() { return dynamic_cast<frmDDTDett*>(Aperta("frmDDTDett")); }
frmDDTDett& R() {
  frmDDTDett* f = Righe();
  if (!f) throw std::runtime_error("la finestra delle righe non è aperta");
  return *f;
}

// The header shows a stored DDT of that number.
bool Mostra(long numero) {
  frmDdtTest* f = Testata();
  return f && f->Enabled() && f->ogComPag().oiFlagOpe() == 1 && f->txt(10).Text() == std::to_string(numero);
}

// A DDT found as the user finds it: year and number typed, "Ricerca".
Passo Cerca(long numero) {
  return {"cerca il DDT " + std::to_string(numero),
          [numero] {
            Digita(T().txt(20), std::to_string(demo::kAnno));
            Digita(T().txt(10), std::to_string(numero));
            Barra(T().C("tolComPag"), "Ricerca");
          },
          [numero] { return Mostra(numero); }};
}

// Down the lines until the current one is of that article.
Passo VaiAllArticolo(const std::string& articolo) {
  return {"la riga di " + articolo, [] {},
          [articolo] {
            if (R().txt(20).Text() == articolo) return true;
            Tasto(Qt::Key_Down);
            return false;
          },
          {},
          5000};
}

std::vector<Passo> Giornata() {
  return {
      {"avvio", {}, [] { return Testata() && Testata()->oiLoadOk() == 1; }},
      {"foto della testata", [] { Foto(T(), "testata"); }, {}},
      Cerca(demo::kDdtModificabile),
      {"successivo", [] { Barra(T().C("tolComPag"), "Successivo"); },
       [] { return Mostra(demo::kDdtModificabile + 1); }},
      {"precedente", [] { Barra(T().C("tolComPag"), "Precedente"); },
       [] { return Mostra(demo::kDdtModificabile); }},

      // The level rows of a line of the printed DDT, opened and closed.
      {"precedente ancora", [] { Barra(T().C("tolComPag"), "Precedente"); },
       [] { return Mostra(demo::kDdtStampato); }},
      {"righe del DDT stampato", [] { Tasto(Qt::Key_F10); }, [] { return Righe() != nullptr; }},
      {"foto delle righe", [] { Foto(R(), "righe"); }, {}},
      VaiAllArticolo(demo::kArticoloTaglie),
      {"elenco livelli", [] { Tasto(Qt::Key_L, Qt::AltModifier); },
       [] { return Aperta("frmDDtDeLiv") != nullptr; }},
      {"foto dei livelli", [] { Foto(*Aperta("frmDDtDeLiv"), "livelli"); }, {}},
      {"chiude i livelli", [] { Barra(Aperta("frmDDtDeLiv")->C("tolLinPag"), "Chiudi"); },
       [] { return !Aperta("frmDDtDeLiv") && Righe() && R().Enabled(); }},
      {"chiude le righe", [] { Barra(R().C("tolLinPag"), "Chiudi"); },
       [] { return !Righe() && Mostra(demo::kDdtStampato); }},

      // A new DDT for a customer, saved: its lines open.
      {"lascia il DDT mostrato", [] { Barra(T().C("tolComPag"), "VarKey"); },
       [] { return T().ogComPag().oiFlagOpe() == 0; }},
      {"nuovo DDT",
       [] {
         Digita(T().txt(10), "0");
         Barra(T().C("tolComPag"), "Ricerca");
       },
       [] { return T().ogComPag().oiFlagOpe() == 2; }},
      {"tipo e cliente",
       [] {
         Digita(T().txt(40), demo::kDocDdt);
         Tasto(Qt::Key_Tab);
         Digita(T().txt(80), demo::kContoCliente1);
         Tasto(Qt::Key_Tab);
       },
       [] { return !T().lab(80).Caption().empty(); },
       {{"Dichiarazioni d'intento", "Esc"}}},
      {"salva il nuovo DDT", [] { Barra(T().C("tolComPag"), "Salva"); }, [] { return Righe() != nullptr; }},
      {"prima riga",
       [] {
         Digita(R().txt(20), demo::kArticoloViti);
         Tasto(Qt::Key_Tab);
         Digita(R().txt(30), "10");
         Tasto(Qt::Key_Tab);
         Barra(R().C("tolLinPag"), "Salva");
       },
       [] { return R().ogLinPag().Stato() == 2; }},
      {"seconda riga",
       [] {
         Digita(R().txt(20), demo::kArticoloPromo);
         Tasto(Qt::Key_Tab);
         Digita(R().txt(30), "2");
         Tasto(Qt::Key_Tab);
         Barra(R().C("tolLinPag"), "Salva");
       },
       [] { return R().ogLinPag().Stato() == 2; },
       {{"Articolo con prezzo in promozione", "Ok"}}},
      {"lascia la riga nuova", [] { Tasto(Qt::Key_Escape); }, [] { return R().ogLinPag().Stato() == 1; }},
      {"cancella una riga", [] { Barra(R().C("tolLinPag"), "Cancella"); },
       [] { return R().ogLinPag().Stato() == 1; }, {{"Cancellare la riga?", "Sì"}}},
      {"chiude le righe del nuovo DDT", [] { Barra(R().C("tolLinPag"), "Chiudi"); },
       [] { return !Righe() && Testata() && T().Enabled(); }},

      // The header closed with a change: asked, refused, asked again.
      {"cambia la data", [] { Digita(T().txt(30), "11/12/2026"); }, {}},
      {"chiude e annulla", [] { Barra(T().C("tolComPag"), "Chiudi"); }, [] { return Testata() != nullptr; },
       {{"Salvare le modifiche?", "Annulla"}}},
      {"chiude senza salvare", [] { Barra(T().C("tolComPag"), "Chiudi"); }, [] { return !Testata(); },
       {{"Salvare le modifiche?", "No"}}},
  };
}

}  // namespace

std::vector<Passo> Scenario(const std::string& nome) {
  if (nome == "giornata") return Giornata();
  return {};
}

}  // namespace scenario
