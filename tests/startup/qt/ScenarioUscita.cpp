// "uscita-improvvisa": the program ended under the user with the lines of
// demo DDT 3 open and a new line saved in the window: by SIGTERM (a
// logout), SIGHUP (the terminal closed) or the display killed, as
// DDT_SCENARIO_USCITA says ("TERM", "HUP", "X"). The program writes the
// line "USCITA" and then ends; the test reads what it left in the company.
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "ddt/lines/frmDDTDett.h"
#include "platform/dati/DittaDemo.h"
#include "startup/qt/Scenari.h"

namespace scenario {

namespace {

namespace demo = dati::demo;

// The X server of the program's display, as the test's desktop names it.
pid_t ServerX() {
  const char* p = std::getenv("DDT_DESKTOP_XVFB");
  const long pid = p ? std::atol(p) : 0;
  if (pid <= 0) throw std::runtime_error("server X del desktop non indicato (DDT_DESKTOP_XVFB)");
  return static_cast<pid_t>(pid);
}

void Termina() {
  const char* come = std::getenv("DDT_SCENARIO_USCITA");
  const std::string c = come ? come : "";
  Scrivi("USCITA", {c});
  if (c == "TERM") ::kill(::getpid(), SIGTERM);
  else if (c == "HUP") ::kill(::getpid(), SIGHUP);
  else if (c == "X") ::kill(ServerX(), SIGKILL);
  else throw std::runtime_error("DDT_SCENARIO_USCITA non valido: " + c);
}

}  // namespace

std::vector<Passo> UscitaImprovvisa() {
  return {
      {"avvio", {}, [] { return Testata() && Testata()->oiLoadOk() == 1; }},
      Cerca(demo::kDdtModificabile),
      {"righe", [] { Tasto(Qt::Key_F10); }, [] { return Righe() != nullptr && R().Enabled() && Attiva(R()); }},
      {"riga nuova salvata nella finestra",
       [] {
         Barra(R().C("tolLinPag"), "Nuovo");
         ScriviRiga(demo::kArticoloViti, "10");
       },
       [] { return R().ogLinPag().Stato() == 2 && R().ogLinPag().Cambiato() == 1; }},
      // The program ends here: nothing more is done, the step never ends.
      {"fine improvvisa", Termina, [] { return false; }, {}, 120000},
  };
}

}  // namespace scenario
