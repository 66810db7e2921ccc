// Two desks on one company: two programs, each started by a menu of its own
// (its own user, terminal and menu id), on one desktop. Desk A deletes
// through its header's "Cancella", confirmed, the DDT desk B shows; B then
// saves its edit ("due-scrivanie-b" with Alt+S) or types a key into it, is
// told who deleted the DDT (A's user at A's computer), and its header
// leaves it. In
// "stato-altrove-a" and "-b" A prints and restores the DDT B shows, and B's
// actions on it as it saw it are refused and told, naming A.
//
// The desks meet through files in a folder both see (DDT_SCENARIO_INCONTRO):
// each writes one when it has done its part, and the other waits for it
// before going on, with a limit; neither sleeps. The user of the desk that
// acts next brings its window in front, as one clicks on it.
#include <QGuiApplication>
#include <QPixmap>
#include <QPoint>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ddt/header/frmDdtTest.h"
#include "platform/dati/DittaDemo.h"
#include "platform/linguaggio/Testo.h"
#include "platform/qt/BackendQt.h"
#include "platform/sistema/PresenzaLocale.h"
#include "platform/sistema/ProcessoLocale.h"
#include "platform/ui/Griglia.h"
#include "services/CambiDdt.h"
#include "startup/qt/Scenari.h"
#include "support/AttesaQt.h"

namespace scenario {

namespace {

namespace demo = dati::demo;

constexpr long kTre = demo::kDdtModificabile, kQuattro = demo::kDdtInterno;

// What one desk waits for the other for, at most: the other's steps up to
// its signal, stretched by a loaded machine.
constexpr int kAttesaAltraS = 180;

// Who the other desk is, as the refusals name the one who changed a DDT:
// its user, on the computer the test gave it (DDT_SCENARIO_ALTRO_COMPUTER,
// T01 or T02 where each desk runs on a host name of its own), in this
// desk's container, if any: both run on one machine.
std::string AltraScrivania(const std::string& utente) {
  const char* c = std::getenv("DDT_SCENARIO_ALTRO_COMPUTER");
  const std::string computer = c && *c ? c : vb::processi::NomeMacchina();
  return CambiDdt::Nome({utente, computer, vb::presenza::Contenitore()});
}

std::filesystem::path Incontro(const std::string& nome) {
  const char* d = std::getenv("DDT_SCENARIO_INCONTRO");
  if (!d || !*d) throw std::runtime_error("DDT_SCENARIO_INCONTRO non impostata: le scrivanie non hanno dove incontrarsi");
  return std::filesystem::path(d) / nome;
}

// A signal for the other desk: written whole under another name, then put
// in place, so that the other never sees it half-written.
Passo Segnala(const std::string& nome, const std::string& cosa) {
  return {"segnala all'altra scrivania: " + cosa, [nome] {
            const std::filesystem::path f = Incontro(nome), t = Incontro("." + nome + ".nuovo");
            std::ofstream(t) << "pronto\n";
            std::filesystem::rename(t, f);
          }};
}

// The other desk's signal, waited for with a limit; at the limit a line
// that says what did not come, before the driver gives the step up.
Passo AttendiAltra(const std::string& nome, const std::string& cosa) {
  auto da = std::make_shared<std::optional<std::chrono::steady_clock::time_point>>();
  Passo p{"attende l'altra scrivania: " + cosa, {},
          [nome, cosa, da] {
            if (std::filesystem::exists(Incontro(nome))) return true;
            // The other desk's program gave up or ended without the signal:
            // said at once, with its last line, rather than at the limit.
            if (const char* altro = std::getenv("DDT_SCENARIO_ALTRO_ESITO"); altro && *altro) {
              std::ifstream f(altro);
              std::string riga, ultima;
              bool finita = false;
              while (std::getline(f, riga)) {
                if (riga.rfind("ABBANDONO\t", 0) == 0 || riga.rfind("FINE\t", 0) == 0) finita = true;
                if (riga.rfind("ERRORE\t", 0) == 0 || riga.rfind("ABBANDONO\t", 0) == 0) ultima = riga;
              }
              if (finita && !std::filesystem::exists(Incontro(nome)))
                throw std::runtime_error("l'altra scrivania è finita senza segnalare \"" + cosa +
                                         "\" (the other desk ended without signalling \"" + nome + "\"): " + ultima);
            }
            const auto ora = std::chrono::steady_clock::now();
            if (!*da) *da = ora;
            if (ora - **da > std::chrono::seconds(kAttesaAltraS))
              throw std::runtime_error("l'altra scrivania non ha segnalato \"" + cosa + "\" entro " +
                                       std::to_string(kAttesaAltraS) + " s (the other desk did not signal \"" +
                                       nome + "\" in time): manca " + Incontro(nome).string());
            return false;
          }};
  p.attesaMs = (kAttesaAltraS + 60) * 1000;
  return p;
}

// The whole screen as the user sees it, both desks' windows on it: a
// picture of the desk's window, and of the screen beside it ("-schermo").
void FotoConSchermo(ui::Form& f, const std::string& nome) {
  Foto(f, nome);
  const char* dir = std::getenv("DDT_SCENARIO_FOTO");
  QScreen* s = QGuiApplication::primaryScreen();
  if (!dir || !*dir || !s) return;
  const std::string file = (std::filesystem::path(dir) / (nome + "-schermo.png")).string();
  if (!s->grabWindow(0).save(QString::fromStdString(file))) Scrivi("ERRORE", {"foto non salvata: " + file});
}

// The user clicks on the desk's window: on a desktop the window manager is
// asked, as a task bar asks it, to bring the header in front and give it
// the keyboard; the step is done when it has.
void ChiediDavanti(QWidget* w) {
  w->raise();
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* c = x11 && QGuiApplication::platformName() == QLatin1String("xcb") ? x11->connection() : nullptr;
  if (!c || !w->windowHandle()) {
    w->activateWindow();
    return;
  }
  const char nome[] = "_NET_ACTIVE_WINDOW";
  std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> a(
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof nome - 1, nome), nullptr), &std::free);
  if (!a) {
    w->activateWindow();
    return;
  }
  const xcb_window_t radice = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  xcb_client_message_event_t e{};
  e.response_type = XCB_CLIENT_MESSAGE;
  e.format = 32;
  e.window = static_cast<xcb_window_t>(w->windowHandle()->winId());
  e.type = a->atom;
  e.data.data32[0] = 2;  // asked by the user, through a pager or task bar
  e.data.data32[1] = XCB_CURRENT_TIME;
  xcb_send_event(c, 0, radice, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&e));
  xcb_flush(c);
}

// (no action of its own: the driver would first wait for the window to come
// in front by itself; asked again each second while it has not)
Passo Davanti(const std::string& scrivania) {
  auto chiesto = std::make_shared<std::optional<std::chrono::steady_clock::time_point>>();
  return {"la scrivania " + scrivania + " viene davanti", {}, [chiesto] {
            frmDdtTest* f = Testata();
            if (!f || !f->Enabled()) return false;
            if (Attiva(*f)) return true;
            QWidget* w = ui::BackendQt::Finestra(*f);
            const auto ora = std::chrono::steady_clock::now();
            if (w && (!*chiesto || ora - **chiesto > std::chrono::seconds(1))) {
              *chiesto = ora;
              ChiediDavanti(w);
            }
            return false;
          }};
}

std::string N(long numero) { return std::to_string(numero); }

void Aggiungi(std::vector<Passo>& a, std::vector<Passo> b) {
  for (Passo& p : b) a.push_back(std::move(p));
}

// Desk A: finds the DDT B shows, deletes it with its own command and
// confirms; the header asks for a key again.
std::vector<Passo> CancellaDaA(long numero) {
  return {
      Davanti("A"),
      Cerca(numero),
      {"foto del DDT " + N(numero) + " prima della cancellazione", [numero] { Foto(T(), "a-ddt-" + N(numero)); }},
      {"cancella il DDT " + N(numero), [] { Barra(T().C("tolComPag"), "Cancella"); },
       [] { return T().Enabled() && T().ogComPag().oiFlagOpe() == 0; },
       {{"Confermi cancellazione di questo Ddt", "Ok",
         [numero](ui::Form& f) { Foto(f, "a-conferma-" + N(numero)); }}}},
      {"foto della testata dopo la cancellazione", [numero] { FotoConSchermo(T(), "a-cancellato-" + N(numero)); }},
  };
}

}  // namespace

std::vector<Passo> DueScrivanieA() {
  std::vector<Passo> p = {{"avvio", {}, [] { return Testata() && Testata()->oiLoadOk() == 1; }}};
  p.push_back(AttendiAltra("b-mostra-3", "B mostra il DDT 3 con una modifica"));
  Aggiungi(p, CancellaDaA(kTre));
  p.push_back(Segnala("a-cancellato-3", "il DDT 3 è cancellato"));
  p.push_back(AttendiAltra("b-mostra-4", "B mostra il DDT 4"));
  Aggiungi(p, CancellaDaA(kQuattro));
  p.push_back(Segnala("a-cancellato-4", "il DDT 4 è cancellato"));
  // A closes only once B has met both deletions: its window stays on the
  // desktop meanwhile, as another user's does.
  p.push_back(AttendiAltra("b-fine", "B ha finito"));
  p.push_back({"chiude la testata", [] { Barra(T().C("tolComPag"), "Chiudi"); }, [] { return !Testata(); }});
  return p;
}

std::vector<Passo> DueScrivanieB() {
  auto dove = std::make_shared<QPoint>();
  std::vector<Passo> p = {
      {"avvio", {}, [] { return Testata() && Testata()->oiLoadOk() == 1; }},
      // Both programs open their header at one place: B's user moves B's
      // aside, so that the screen's pictures show both.
      {"la finestra di B incorniciata", {},
       [] {
         QWidget* w = ui::BackendQt::Finestra(T());
         return w && prova::Incorniciata(w);
       }},
      // (through the form, as the program takes a drag the window manager
      // reports: a move of the window alone it would not know of, and it
      // would put the window back at its next placing)
      {"sposta la finestra di B",
       [dove] {
         QWidget* w = ui::BackendQt::Finestra(T());
         if (!w) throw std::runtime_error("la testata non ha una finestra");
         *dove = w->pos();
         T().Move(T().Left() + T().Width() / 5, T().Top() + T().Height() / 25);
       },
       [dove] {
         QWidget* w = ui::BackendQt::Finestra(T());
         return w && w->pos().x() - dove->x() >= 100;
       }},
      Davanti("B"),
      Cerca(kTre),
      {"scrive il Rif. Ord. Cliente", [] { Digita(T().txt(90), "rif. scrivania B"); },
       [] { return T().txt(90).Text() == "rif. scrivania B" && T().InVar(); }},
      {"foto del DDT 3 modificato", [] { FotoConSchermo(T(), "b-ddt-3-modificato"); }},
      Segnala("b-mostra-3", "B mostra il DDT 3 con una modifica"),
      AttendiAltra("a-cancellato-3", "il DDT 3 è cancellato"),
      // A's window came in front meanwhile: B's user clicks on B's.
      Davanti("B"),
      {"il DDT 3 è ancora mostrato con la modifica", {},
       [] { return Mostra(kTre) && T().txt(90).Text() == "rif. scrivania B"; }},
      {"salva", [] { Tasto(Qt::Key_S, Qt::AltModifier); }, [] { return LasciataDopoCancellazione(kTre); },
       {{CancellatoDa(kTre, AltraScrivania("rossi")) + ": le modifiche non sono state salvate", "Ok",
         [](ui::Form& f) { Foto(f, "b-messaggio-salva"); }}}},
      {"foto della testata lasciata dopo il salvataggio", [] { FotoConSchermo(T(), "b-lasciata-3"); }},
      Cerca(kQuattro),
      Segnala("b-mostra-4", "B mostra il DDT 4"),
      AttendiAltra("a-cancellato-4", "il DDT 4 è cancellato"),
      Davanti("B"),
      {"il DDT 4 è ancora mostrato", {}, [] { return Mostra(kQuattro); }},
      {"un tasto in Rif. Ord. Cliente",
       [] {
         Clic(T().txt(90));
         Tasto(Qt::Key_O);
       },
       [] { return LasciataDopoCancellazione(kQuattro); },
       {{CancellatoDa(kQuattro, AltraScrivania("rossi")), "Ok", [](ui::Form& f) { Foto(f, "b-messaggio-tasto"); }}}},
      {"foto della testata lasciata dopo il tasto", [] { FotoConSchermo(T(), "b-lasciata-4"); }},
      // The window goes on with another DDT.
      Cerca(demo::kDdtStampato),
      Segnala("b-fine", "B ha finito"),
      {"chiude la testata", [] { Barra(T().C("tolComPag"), "Chiudi"); }, [] { return !Testata(); }},
  };
  return p;
}

// ---- "stato-altrove-a" and "stato-altrove-b": the state moved at the other
// desk. A prints DDT 3 (through the menu's print program), restores it and
// prints it again; each time B's header still shows it as it was, with an
// edit the first time. B's user brings B's window in front (which takes
// nothing in by itself: the DDT stays as B saw it) and acts on it: Alt+S,
// "Ripristino", "Stampa" are each refused, told as what the other desk did
// and what of the action did not happen; B's header then shows the DDT as
// stored.

namespace {

// What B reads of its DDT 3, changed by the other desk (`fatto`, "stampato"
// or "ripristinato"), who did it (rossi at A's computer: the print by A's
// print program, for rossi), and what of its action did not happen.
std::string CambiatoDaAltri(long numero, const std::string& fatto, const std::string& coda) {
  return "Il DDT (anno: " + std::to_string(demo::kAnno) + " - Num.: " + N(numero) + ") è stato " + fatto + " da " +
         AltraScrivania("rossi") + " nel frattempo: " + coda;
}

// The header shows that DDT unprinted, as stored after a restore.
bool MostraNonStampato(long numero) {
  return Mostra(numero) && vb::Trim(T().txt(110).Text()).empty() && T().lab(110).Caption().empty() &&
         !BarraAbilitato(T().C("tolComPag"), "Ripristino");
}

// The print asked on A's header, until A's header shows the DDT printed
// (the print program's end heard): its own print, taken in without a word.
Passo StampaDaA(long numero, const std::string& nome) {
  Passo p{nome, [] { Barra(T().C("tolComPag"), "Stampa"); }, [numero] { return MostraStampato(numero); }};
  p.attesaMs = 180000;
  return p;
}

}  // namespace

std::vector<Passo> StatoAltroveA() {
  std::vector<Passo> p = {{"avvio", {}, [] { return Testata() && Testata()->oiLoadOk() == 1; }}};
  p.push_back(AttendiAltra("b-mostra-3", "B mostra il DDT 3 con una modifica"));
  p.push_back(Davanti("A"));
  p.push_back(Cerca(kTre));
  p.push_back(StampaDaA(kTre, "stampa il DDT 3"));
  p.push_back({"foto del DDT 3 stampato da A", [] { FotoConSchermo(T(), "a-stampato-3"); }});
  p.push_back(Segnala("a-stampato-3", "il DDT 3 è stampato"));
  p.push_back(AttendiAltra("b-salva-rifiutata", "B ha salvato sul DDT 3 non più com'era"));
  p.push_back(Davanti("A"));
  p.push_back({"ripristina il DDT 3", [] { Barra(T().C("tolComPag"), "Ripristino"); },
               [] { return MostraNonStampato(kTre); },
               {{"Confermi ripristino del DDT da stato stampato", "Ok"}}});
  p.push_back(Segnala("a-ripristinato-3", "il DDT 3 è ripristinato"));
  p.push_back(AttendiAltra("b-ripristino-rifiutato", "B ha chiesto il ripristino del DDT 3"));
  p.push_back(Davanti("A"));
  p.push_back(StampaDaA(kTre, "stampa di nuovo il DDT 3"));
  p.push_back(Segnala("a-ristampato-3", "il DDT 3 è stampato di nuovo"));
  p.push_back(AttendiAltra("b-fine", "B ha finito"));
  p.push_back({"chiude la testata", [] { Barra(T().C("tolComPag"), "Chiudi"); }, [] { return !Testata(); }});
  return p;
}

std::vector<Passo> StatoAltroveB() {
  auto dove = std::make_shared<QPoint>();
  const std::string modifica = "rif. scrivania B";
  std::vector<Passo> p = {
      {"avvio", {}, [] { return Testata() && Testata()->oiLoadOk() == 1; }},
      {"la finestra di B incorniciata", {},
       [] {
         QWidget* w = ui::BackendQt::Finestra(T());
         return w && prova::Incorniciata(w);
       }},
      // Aside, so that the screen's pictures show both desks' windows.
      {"sposta la finestra di B",
       [dove] {
         QWidget* w = ui::BackendQt::Finestra(T());
         if (!w) throw std::runtime_error("la testata non ha una finestra");
         *dove = w->pos();
         T().Move(T().Left() + T().Width() / 5, T().Top() + T().Height() / 25);
       },
       [dove] {
         QWidget* w = ui::BackendQt::Finestra(T());
         return w && w->pos().x() - dove->x() >= 100;
       }},
      Davanti("B"),
      Cerca(kTre),
      {"scrive il Rif. Ord. Cliente", [modifica] { Digita(T().txt(90), modifica); },
       [modifica] { return T().txt(90).Text() == modifica && T().InVar(); }},
      Segnala("b-mostra-3", "B mostra il DDT 3 con una modifica"),
      AttendiAltra("a-stampato-3", "il DDT 3 è stampato"),
      // B's user clicks on B's window: brought in front, it takes in
      // nothing of the other desk's print by itself.
      Davanti("B"),
      {"il DDT 3 è ancora mostrato non stampato, con la modifica", {},
       [modifica] { return MostraNonStampato(kTre) && T().txt(90).Text() == modifica; }},
      {"salva", [] { Tasto(Qt::Key_S, Qt::AltModifier); },
       [modifica] { return MostraStampato(kTre) && T().txt(90).Text() != modifica && !T().InVar(); },
       {{CambiatoDaAltri(kTre, "stampato", "le modifiche non sono state salvate"), "Ok",
         [](ui::Form& f) { Foto(f, "b-messaggio-salva"); }}}},
      {"foto della testata dopo il salvataggio rifiutato", [] { FotoConSchermo(T(), "b-salva-rifiutata"); }},
      Segnala("b-salva-rifiutata", "B ha salvato sul DDT 3 non più com'era"),
      AttendiAltra("a-ripristinato-3", "il DDT 3 è ripristinato"),
      Davanti("B"),
      {"il DDT 3 è ancora mostrato stampato", {}, [] { return MostraStampato(kTre); }},
      {"ripristino", [] { Barra(T().C("tolComPag"), "Ripristino"); }, [] { return MostraNonStampato(kTre); },
       {{CambiatoDaAltri(kTre, "ripristinato", "non è stato ripristinato"), "Ok",
         [](ui::Form& f) { Foto(f, "b-messaggio-ripristino"); }}}},
      {"foto della testata dopo il ripristino rifiutato", [] { FotoConSchermo(T(), "b-ripristino-rifiutato"); }},
      Segnala("b-ripristino-rifiutato", "B ha chiesto il ripristino del DDT 3"),
      AttendiAltra("a-ristampato-3", "il DDT 3 è stampato di nuovo"),
      Davanti("B"),
      {"il DDT 3 è ancora mostrato non stampato", {}, [] { return MostraNonStampato(kTre); }},
      {"stampa", [] { Barra(T().C("tolComPag"), "Stampa"); }, [] { return MostraStampato(kTre); },
       {{CambiatoDaAltri(kTre, "stampato", "la stampa non è partita"), "Ok",
         [](ui::Form& f) { Foto(f, "b-messaggio-stampa"); }}}},
      {"foto della testata dopo la stampa rifiutata", [] { FotoConSchermo(T(), "b-stampa-rifiutata"); }},
      Segnala("b-fine", "B ha finito"),
      {"chiude la testata", [] { Barra(T().C("tolComPag"), "Chiudi"); }, [] { return !Testata(); }},
  };
  return p;
}

}  // namespace scenario
