// "sola-lettura": the database refusing the program's writes (on the
// server, its login given read-only sessions; on the file, triggers) while
// the lines of demo DDT 3 are open with a new line saved in the window;
// "Chiudi" is refused, the user leaves the lines without saving and closes
// the program. The lock the program could not remove stays behind it; the
// test then gives the writes back.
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

#include "common/Globali.h"
#include "ddt/header/frmDdtTest.h"
#include "ddt/lines/frmDDTDett.h"
#include "platform/dati/DittaDemo.h"
#include "platform/dati/Motore.h"
#include "services/DbDitta.h"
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

// DDT 3's lines opened from the header, a new line saved in the window.
std::vector<Passo> RigaNuovaNellaFinestra() {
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
  };
}

}  // namespace

std::vector<Passo> UscitaImprovvisa() {
  std::vector<Passo> passi = RigaNuovaNellaFinestra();
  passi.push_back(
      // The program ends here: nothing more is done, the step never ends.
      {"fine improvvisa", Termina, [] { return false; }, {}, 120000});
  return passi;
}

std::vector<Passo> SolaLettura() {
  std::vector<Passo> passi = RigaNuovaNellaFinestra();
  for (Passo& p : std::vector<Passo>{
      {"lascia la riga nuova", [] { Tasto(Qt::Key_Escape); }, [] { return R().ogLinPag().Stato() == 1; }},
      // The database now refuses this program's writes: on the server, the
      // login takes only read-only sessions (the one it holds, and any it
      // takes up again); on the file, every write of the lines and of the
      // locks is refused.
      {"scritture rifiutate",
       [] {
         dati::Connessione& c = servizi::DbDitta().Motore(G().gsConnAzienda);
         if (c.Tipo() == dati::TipoMotore::Server) {
           c.Esegui("DO $$ BEGIN EXECUTE format('ALTER ROLE CURRENT_USER IN DATABASE %I SET "
                    "default_transaction_read_only = on', current_database()); END $$");
           c.Esegui("SET SESSION default_transaction_read_only = on");
           return;
         }
         for (const char* tabella : {"LockGest", "DdtDett", "DdtDettApp", "DdtTest"})
           for (const char* azione : {"INSERT", "UPDATE", "DELETE"})
             c.Esegui(std::string("CREATE TRIGGER rifiuto_") + azione + "_" + tabella + " BEFORE " + azione +
                      " ON " + tabella + " BEGIN SELECT RAISE(ABORT, 'scrittura rifiutata'); END");
       },
       [] { return true; }},
      {"chiude le righe", [] { Barra(R().C("tolLinPag"), "Chiudi"); }, [] { return Righe() && R().Enabled(); },
       {Risposta("Righe del DDT non salvate", "Ok")}},
      {"esce senza salvare", [] { Tasto(Qt::Key_E, Qt::AltModifier); }, [] { return !Righe() && Testata(); },
       {Risposta("SENZA SALVATAGGIO", "Ok"), Risposta("risulta ancora in uso", "Ok").Facoltativa()}},
      {"chiude la testata", [] { Barra(T().C("tolComPag"), "Chiudi"); }, [] { return !Testata(); },
       {Risposta("risulta ancora in uso", "Ok").Facoltativa()}},
  })
    passi.push_back(std::move(p));
  return passi;
}

}  // namespace scenario
