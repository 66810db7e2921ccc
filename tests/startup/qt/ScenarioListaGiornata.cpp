// A long working day on one start of the program, with "Lista Testate DDT"
// opened from the header's key and closed with its own "Chiudi" between
// every other thing the user does: a search, the record keys, the lines,
// the expenses, the print of the DDT (while the print program runs and
// after it), a restore, a DDT chosen in the list, the lines opened while
// the list stays up, a new DDT begun, the list's print dialog, a "Chiudi"
// clicked while the list is still searching, a double click on "Chiudi",
// Esc and Alt+H, and another program's window focused in between. Each time the header must be the window in front again
// and its Alt+L must bring the list up, in front, with its search working.
#include <QGuiApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWidget>
#include <QWindow>
#include <xcb/xcb.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ddt/header/frmDdtTest.h"
#include "ddt/header/frmDdtTestLis.h"
#include "ddt/lines/frmDDTDett.h"
#include "platform/dati/DittaDemo.h"
#include "platform/dati/Recordset.h"
#include "platform/qt/BackendQt.h"
#include "startup/qt/Scenari.h"

namespace scenario {

namespace {

namespace demo = dati::demo;

frmDdtTestLis& ListaDelGiorno() {
  ui::Form* f = Aperta("frmDdtTestLis");
  if (!f) throw std::runtime_error("la lista non è aperta");
  return dynamic_cast<frmDdtTestLis&>(*f);
}

ui::Form& FinestraDelGiorno(const char* nome) {
  ui::Form* f = Aperta(nome);
  if (!f) throw std::runtime_error(std::string("la finestra ") + nome + " non è aperta");
  return *f;
}

// The program's window the window system gives the keyboard to: on a
// desktop the X server's input focus, which is where the keys a user types
// go whatever the toolkit believes; on the offscreen screen Qt's own.
QWindow* ConLaTastiera() {
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* c = x11 && QGuiApplication::platformName() == QLatin1String("xcb") ? x11->connection() : nullptr;
  if (!c) return QGuiApplication::focusWindow();
  std::unique_ptr<xcb_get_input_focus_reply_t, decltype(&std::free)> r(
      xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr), &std::free);
  if (!r) return nullptr;
  for (QWindow* w : QGuiApplication::topLevelWindows())
    if (w->isVisible() && w->winId() == r->focus) return w;
  return nullptr;
}

bool HaLaTastiera(const ui::Form& f) {
  QWidget* w = ui::BackendQt::Finestra(f);
  QWindow* t = ConLaTastiera();
  return w && t && w->windowHandle() == t;
}

// A key typed by the user: the window system hands it to the window with
// the keyboard, as it does the keys of a real keyboard.
void Battuto(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
  QWindow* w = ConLaTastiera();
  if (!w) throw std::runtime_error("nessuna finestra del programma ha la tastiera");
  QTest::keyClick(w, k, m);
}

bool ListaDavanti() {
  ui::Form* l = Aperta("frmDdtTestLis");
  return l && HaLaTastiera(*l);
}

bool ListaChiusa() { return !Aperta("frmDdtTestLis"); }

bool RigheNellaLista() {
  ui::Form* l = Aperta("frmDdtTestLis");
  if (!l) return false;
  dati::Recordset* rs = dynamic_cast<frmDdtTestLis&>(*l).ogComlin().Recordset();
  return rs && rs->RigheNote() > 0;
}

// The header in front, its last command over: where the user types next.
bool TestataPronta() {
  frmDdtTest* t = Testata();
  return t && t->Enabled() && !t->C("timComPag").Enabled() && HaLaTastiera(*t);
}

// The user brings a window of the program to the front (a click on its
// title bar).
void AlDavanti(ui::Form& f) {
  QWidget* w = ui::BackendQt::Finestra(f);
  if (!w) throw std::runtime_error("la finestra " + f.Name() + " non si vede");
  w->raise();
  w->activateWindow();
}

// The toolbar button of that key, as a widget.
QWidget* Bottone(ui::Controllo& barra, const std::string& key) {
  auto* b = qobject_cast<QToolBar*>(W(barra));
  if (!b) throw std::runtime_error(barra.Name() + " non è una barra");
  for (QAction* a : b->actions())
    if (a->data().toString().toStdString() == key) return b->widgetForAction(a);
  throw std::runtime_error("la barra " + barra.Name() + " non ha il comando " + key);
}

enum class Come { Clic, AltH, Esc, DoppioClic, MentreCerca };

void Aggiungi(std::vector<Passo>& a, std::vector<Passo> altri) {
  for (Passo& p : altri) a.push_back(std::move(p));
}

// Alt+L on the header in front, the list's search, then the list left as
// `come` says: the header must be in front again afterwards.
std::vector<Passo> Giro(const std::string& nome, Come come = Come::Clic) {
  std::vector<Passo> p = {
      {nome + ": la testata davanti", {}, TestataPronta},
      {nome + ": Alt+L", [] { Battuto(Qt::Key_L, Qt::AltModifier); }, ListaDavanti},
  };
  if (come == Come::MentreCerca) {
    // The search and "Chiudi" clicked at once, before the search has had
    // its turn: the click waits in the queue and is handled in the first
    // turn of events after the search key (Alt and R pressed together, so
    // that no turn comes between them).
    p.push_back({nome + ": Chiudi mentre cerca",
                 [] {
                   QWidget* b = Bottone(ListaDelGiorno().C("tolComlin"), "Chiudi");
                   QPointer<QWindow> lista = b->window()->windowHandle();
                   const QPoint dove = b->mapTo(b->window(), b->rect().center());
                   QTimer::singleShot(0, qApp, [lista, dove] {
                     if (lista && lista->isVisible()) QTest::mouseClick(lista, Qt::LeftButton, Qt::NoModifier, dove);
                   });
                   QPointer<QWindow> w = ConLaTastiera();
                   if (!w) throw std::runtime_error("nessuna finestra del programma ha la tastiera");
                   QTest::simulateEvent(w, true, Qt::Key_R, Qt::AltModifier, QString(), false);
                   if (w) QTest::simulateEvent(w, false, Qt::Key_R, Qt::AltModifier, QString(), false);
                 },
                 ListaChiusa});
  } else {
    p.push_back({nome + ": ricerca nella lista", [] { Battuto(Qt::Key_R, Qt::AltModifier); }, RigheNellaLista});
    std::function<void()> chiudi;
    switch (come) {
      case Come::AltH: chiudi = [] { Battuto(Qt::Key_H, Qt::AltModifier); }; break;
      case Come::Esc: chiudi = [] { Battuto(Qt::Key_Escape); }; break;
      case Come::DoppioClic:
        // Two clicks as the window system sends them, the second close
        // enough to make a double click: it reaches a window already going.
        chiudi = [] {
          QWidget* b = Bottone(ListaDelGiorno().C("tolComlin"), "Chiudi");
          QPointer<QWindow> w = b->window()->windowHandle();
          const QPoint p = b->mapTo(b->window(), b->rect().center());
          QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, p);
          if (w) QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, p);
        };
        break;
      default: chiudi = [] { Barra(ListaDelGiorno().C("tolComlin"), "Chiudi"); }; break;
    }
    p.push_back({nome + ": Chiudi della lista", chiudi, ListaChiusa});
  }
  p.push_back({nome + ": di nuovo la testata davanti", {}, TestataPronta});
  return p;
}

}  // namespace

std::vector<Passo> ListaNellaGiornata() {
  std::vector<Passo> p = {{"avvio", {}, [] { return Testata() && Testata()->oiLoadOk() == 1; }}};
  Aggiungi(p, Giro("all'avvio"));
  p.push_back(Cerca(demo::kDdtModificabile));
  Aggiungi(p, Giro("dopo la ricerca"));
  p.push_back({"successivo", [] { Battuto(Qt::Key_PageDown, Qt::AltModifier); },
               [] { return Mostra(demo::kDdtModificabile + 1); }});
  Aggiungi(p, Giro("dopo Successivo", Come::AltH));
  p.push_back({"precedente", [] { Battuto(Qt::Key_PageUp, Qt::AltModifier); },
               [] { return Mostra(demo::kDdtModificabile); }});

  // The lines opened and closed.
  p.push_back({"righe del DDT 3", [] { Battuto(Qt::Key_F10); },
               [] { return Righe() != nullptr && R().Enabled() && HaLaTastiera(R()); }});
  p.push_back({"chiude le righe", [] { Barra(R().C("tolLinPag"), "Chiudi"); },
               [] { return !Righe() && Mostra(demo::kDdtModificabile); }});
  Aggiungi(p, Giro("dopo le righe"));

  // The expenses opened and closed.
  p.push_back({"spese", [] { Battuto(Qt::Key_X, Qt::AltModifier); }, [] { return Aperta("frmSpeseDoc") != nullptr; }});
  p.push_back({"chiude le spese", [] { Barra(FinestraDelGiorno("frmSpeseDoc").C("tolComlin"), "Chiudi"); },
               [] { return !Aperta("frmSpeseDoc") && Mostra(demo::kDdtModificabile); }});
  Aggiungi(p, Giro("dopo le spese", Come::Esc));

  // The DDT printed by the print program: the list while it runs, and after.
  p.push_back({"stampa", [] { Battuto(Qt::Key_T, Qt::AltModifier); }, [] { return Mostra(demo::kDdtModificabile); }});
  Aggiungi(p, Giro("durante la stampa"));
  Aggiungi(p, DopoLaStampa(demo::kDdtModificabile));
  Aggiungi(p, Giro("dopo la stampa"));
  p.push_back({"ripristino", [] { Barra(T().C("tolComPag"), "Ripristino"); },
               [] { return Mostra(demo::kDdtModificabile) && !BarraAbilitato(T().C("tolComPag"), "Ripristino"); },
               {{"Confermi ripristino del DDT da stato stampato", "Ok"}}});
  Aggiungi(p, Giro("dopo il ripristino"));

  // A DDT chosen in the list: the header shows it in front, the list stays
  // behind; the user brings the list back and closes it.
  p.push_back({"scelta: la testata davanti", {}, TestataPronta});
  p.push_back({"scelta: Alt+L", [] { Battuto(Qt::Key_L, Qt::AltModifier); }, ListaDavanti});
  p.push_back({"scelta: ricerca", [] { Battuto(Qt::Key_R, Qt::AltModifier); }, RigheNellaLista});
  p.push_back({"scelta: Seleziona", [] { Barra(ListaDelGiorno().C("tolComlin"), "Seleziona"); },
               [] { return TestataPronta() && T().ogComPag().oiFlagOpe() == 1 && Aperta("frmDdtTestLis"); }});
  p.push_back({"scelta: la lista davanti", [] { AlDavanti(ListaDelGiorno()); }, ListaDavanti});
  p.push_back({"scelta: Chiudi", [] { Barra(ListaDelGiorno().C("tolComlin"), "Chiudi"); }, ListaChiusa});
  Aggiungi(p, Giro("dopo un DDT scelto"));

  // The lines opened from the header while the list stays up; the list
  // closed under the lines, then the lines.
  p.push_back({"sotto le righe: Alt+L", [] { Battuto(Qt::Key_L, Qt::AltModifier); }, ListaDavanti});
  p.push_back({"sotto le righe: la testata davanti", [] { AlDavanti(T()); }, TestataPronta});
  p.push_back({"sotto le righe: righe", [] { Battuto(Qt::Key_F10); },
               [] { return Righe() != nullptr && R().Enabled() && HaLaTastiera(R()); }});
  p.push_back({"sotto le righe: la lista davanti", [] { AlDavanti(ListaDelGiorno()); }, ListaDavanti});
  p.push_back({"sotto le righe: Chiudi della lista", [] { Barra(ListaDelGiorno().C("tolComlin"), "Chiudi"); },
               ListaChiusa});
  p.push_back({"sotto le righe: le righe davanti", [] { AlDavanti(R()); }, [] { return Righe() && HaLaTastiera(R()); }});
  p.push_back({"sotto le righe: chiude le righe", [] { Barra(R().C("tolLinPag"), "Chiudi"); },
               [] { return !Righe() && Testata() && T().Enabled(); }});
  Aggiungi(p, Giro("dopo la lista chiusa sotto le righe"));

  // The list's own print dialog, left with Esc.
  p.push_back({"dialogo: la testata davanti", {}, TestataPronta});
  p.push_back({"dialogo: Alt+L", [] { Battuto(Qt::Key_L, Qt::AltModifier); }, ListaDavanti});
  p.push_back({"dialogo: ricerca", [] { Battuto(Qt::Key_R, Qt::AltModifier); }, RigheNellaLista});
  p.push_back({"dialogo: stampa della lista", [] { Battuto(Qt::Key_S, Qt::AltModifier); },
               [] { return Aperta("FrmComlinStampa") != nullptr && HaLaTastiera(FinestraDelGiorno("FrmComlinStampa")); }});
  p.push_back({"dialogo: Esc", [] { Battuto(Qt::Key_Escape); }, [] { return !Aperta("FrmComlinStampa") && ListaDavanti(); }});
  p.push_back({"dialogo: Chiudi", [] { Barra(ListaDelGiorno().C("tolComlin"), "Chiudi"); }, ListaChiusa});
  Aggiungi(p, Giro("dopo il dialogo di stampa della lista"));

  // Another program's window takes the keyboard (the list printed to a
  // spreadsheet, read in its own program), then the user comes back to the
  // list and closes it: the keyboard goes back to the header, not to that
  // window.
  auto altro = std::make_shared<std::unique_ptr<QWidget>>();
  p.push_back({"altro programma: la testata davanti", {}, TestataPronta});
  p.push_back({"altro programma: Alt+L", [] { Battuto(Qt::Key_L, Qt::AltModifier); }, ListaDavanti});
  p.push_back({"altro programma: la sua finestra davanti",
               [altro] {
                 *altro = std::make_unique<QWidget>(nullptr, Qt::Window);
                 QWidget& w = **altro;
                 w.setWindowTitle("Foglio di calcolo");
                 w.resize(400, 300);
                 w.show();
                 w.activateWindow();
               },
               [altro] { return *altro && ConLaTastiera() == (*altro)->windowHandle(); }});
  p.push_back({"altro programma: di nuovo la lista", [] { AlDavanti(ListaDelGiorno()); }, ListaDavanti});
  p.push_back({"altro programma: Chiudi della lista", [] { Barra(ListaDelGiorno().C("tolComlin"), "Chiudi"); },
               ListaChiusa});
  p.push_back({"altro programma: la testata davanti dopo la lista", {}, TestataPronta});
  p.push_back({"altro programma: la sua finestra chiusa", [altro] { altro->reset(); }, TestataPronta});
  Aggiungi(p, Giro("dopo l'altro programma"));

  Aggiungi(p, Giro("Chiudi mentre cerca", Come::MentreCerca));
  Aggiungi(p, Giro("dopo Chiudi durante la ricerca", Come::DoppioClic));
  Aggiungi(p, Giro("dopo il doppio clic"));

  // A new DDT begun: the list in the new DDT's mode, then the DDT left.
  p.push_back({"lascia il DDT mostrato", [] { Barra(T().C("tolComPag"), "VarKey"); },
               [] { return TestataPronta() && T().ogComPag().oiFlagOpe() == 0; }});
  p.push_back({"nuovo DDT",
               [] {
                 Digita(T().txt(10), "0");
                 Barra(T().C("tolComPag"), "Ricerca");
               },
               [] { return TestataPronta() && T().ogComPag().oiFlagOpe() == 2; }});
  Aggiungi(p, Giro("nel DDT nuovo"));
  p.push_back({"lascia il DDT nuovo", [] { Battuto(Qt::Key_A, Qt::AltModifier); },
               [] { return TestataPronta() && T().ogComPag().oiFlagOpe() == 0; },
               {Risposta("Salvare le modifiche?", "No").Facoltativa()}});
  Aggiungi(p, Giro("dopo Alt+A"));
  p.push_back(Cerca(demo::kDdtStampato));
  Aggiungi(p, Giro("su un DDT stampato"));
  p.push_back({"chiude la testata", [] { Barra(T().C("tolComPag"), "Chiudi"); }, [] { return !Testata(); }});
  return p;
}

}  // namespace scenario
