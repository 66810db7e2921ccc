// A DDT deleted by another program while the program the menu starts shows
// it: the other program is a process of its own, on its own connection to
// the company, deleting the DDT's header and lines, and recording nothing
// of it. Saved after an edit, or typed into, the header tells that the DDT
// was deleted meanwhile, naming nobody, and leaves it as after its own
// delete; the window goes on with another DDT.
#include <cstdlib>
#include <string>
#include <vector>

#include "ddt/header/frmDdtTest.h"
#include "platform/dati/DittaDemo.h"
#include "platform/dati/GestDatabase.h"
#include "platform/ui/Griglia.h"
#include "startup/qt/Scenari.h"
#include "support/Processi.h"

namespace scenario {

namespace {

namespace demo = dati::demo;

constexpr long kTre = demo::kDdtModificabile, kQuattro = demo::kDdtInterno;

// The other program deletes DDT `numero` and ends.
void CancellaAltrove(long numero) {
  const char* radice = std::getenv("VELNOR_ROOT");
  const char* connessione = std::getenv("DDT_DEMO_CONNECT");
  const std::string file = std::string(radice ? radice : "") + "/c/Velnor/Ditte/demo.db";
  const std::string testo = connessione ? connessione : "";
  const pid_t p = prova::Figlio([&] {
    dati::GestDatabase db;
    const std::string k = db.ApriDatabase(file, {.connessione = testo});
    const std::string dove =
        " Where Anno = " + std::to_string(demo::kAnno) + " And NumRif = " + std::to_string(numero);
    db.EseguiSql(k, "Delete from DdtDett" + dove);
    return db.EseguiSql(k, "Delete from DdtTest" + dove) == 1 ? 0 : 1;
  });
  if (const int r = prova::Attendi(p); r != 0)
    Scrivi("ERRORE", {"cancellazione altrove", "il DDT " + std::to_string(numero) + " non cancellato: " + std::to_string(r)});
}

}  // namespace

bool LasciataDopoCancellazione(long numero) {
  frmDdtTest* f = Testata();
  return f && f->Enabled() && f->ogComPag().oiFlagOpe() == 0 && f->txt(10).Text() == std::to_string(numero) &&
         f->txt(80).Text().empty() && f->GrigliaDett().NumRighe() == 0;
}

std::string CancellatoDaAltri(long numero) {
  return "Il DDT (anno: " + std::to_string(demo::kAnno) + " - Num.: " + std::to_string(numero) +
         ") è stato cancellato nel frattempo";
}

std::string CancellatoDa(long numero, const std::string& chi) {
  return "Il DDT (anno: " + std::to_string(demo::kAnno) + " - Num.: " + std::to_string(numero) +
         ") è stato cancellato da " + chi;
}

std::vector<Passo> CancellatoAltrove() {
  return {
      {"avvio", {}, [] { return Testata() && Testata()->oiLoadOk() == 1; }},
      Cerca(kTre),
      {"scrive il Rif. Ord. Cliente", [] { Digita(T().txt(90), "rif. scrivania B"); },
       [] { return T().txt(90).Text() == "rif. scrivania B"; }},
      {"un altro programma cancella il DDT 3", [] { CancellaAltrove(kTre); }},
      {"salva", [] { Tasto(Qt::Key_S, Qt::AltModifier); }, [] { return LasciataDopoCancellazione(kTre); },
       {{CancellatoDaAltri(kTre) + ": le modifiche non sono state salvate", "Ok"}}},
      {"foto della testata lasciata", [] { Foto(T(), "testata-lasciata"); }},
      Cerca(kQuattro),
      {"un altro programma cancella il DDT 4", [] { CancellaAltrove(kQuattro); }},
      {"un tasto in Rif. Ord. Cliente",
       [] {
         Clic(T().txt(90));
         Tasto(Qt::Key_O);
       },
       [] { return LasciataDopoCancellazione(kQuattro); }, {{CancellatoDaAltri(kQuattro), "Ok"}}},
      Cerca(demo::kDdtStampato),
      {"chiude la testata", [] { Barra(T().C("tolComPag"), "Chiudi"); }, [] { return !Testata(); }},
  };
}

}  // namespace scenario
