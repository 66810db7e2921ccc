// The real program, started by the menu on the demo company, with a user at
// the keyboard: the same start-up, windows and message routing as `ddt`
// (ProgrammaDdt), and beside them a driver that presses keys and clicks as
// a user does, through Qt's own input events. Every modal window that
// appears is written down (window, title, text, buttons) and answered as
// the scenario expects; a window nobody expected is answered with its
// refusal and counts as a fault. The result goes, line by line and flushed
// at once, to the file named by DDT_SCENARIO_ESITO, so that a program that
// dies half-way leaves the steps it did and no "FINE" line.
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "Programma.h"
#include "platform/linguaggio/Testo.h"
#include "platform/qt/BackendQt.h"
#include "platform/ui/Form.h"
#include "startup/qt/Scenari.h"

namespace scenario {

namespace {

std::ofstream& Esito() {
  static std::ofstream f;
  return f;
}

}  // namespace

void Scrivi(const std::string& tipo, const std::vector<std::string>& campi) {
  std::string riga = tipo;
  for (std::string c : campi) {
    for (char& ch : c)
      if (ch == '\t' || ch == '\n' || ch == '\r') ch = ' ';
    riga += '\t' + c;
  }
  Esito() << riga << '\n';
  Esito().flush();
}

ui::Form* Aperta(const std::string& nome) {
  for (ui::Form* f : ui::Forms())
    if (vb::UgualeTesto(f->Name(), nome) && f->Caricata() && f->Visible()) return f;
  return nullptr;
}

QWidget* W(ui::Controllo& c) {
  QWidget* w = ui::BackendQt::Widget(c);
  if (!w) throw std::runtime_error("il controllo " + c.Name() + " non ha una finestra");
  return w;
}

void Clic(ui::Controllo& c) {
  QWidget* w = W(c);
  QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
}

bool Attiva(const ui::Form& f) {
  QWidget* w = ui::BackendQt::Finestra(f);
  return w && w->isActiveWindow();
}

void Tasto(Qt::Key k, Qt::KeyboardModifiers m) {
  QWidget* w = QApplication::focusWidget();
  if (!w) w = QApplication::activeWindow();
  // Right after a modal window closes, the platform may not have given the
  // keyboard back yet: the program's active window takes it.
  if (!w && ui::Screen().ActiveForm) w = ui::BackendQt::Finestra(*ui::Screen().ActiveForm);
  if (!w) {
    const auto& forms = ui::Forms();
    for (auto it = forms.rbegin(); it != forms.rend() && !w; ++it)
      if ((*it)->Caricata() && (*it)->Visible() && (*it)->Enabled()) w = ui::BackendQt::Finestra(**it);
    if (w) w->activateWindow();
  }
  if (!w) throw std::runtime_error("nessuna finestra ha la tastiera");
  QTest::keyClick(w, k, m);
}

void Digita(ui::Controllo& c, const std::string& testo) {
  Clic(c);
  QWidget* w = W(c);
  // What the box holds goes first, as a user clears it.
  QTest::keyClick(w, Qt::Key_End);
  for (size_t i = 0, n = QString::fromStdString(c.Text()).size(); i < n; ++i) QTest::keyClick(w, Qt::Key_Backspace);
  QTest::keyClicks(w, QString::fromStdString(testo));
}

void Barra(ui::Controllo& barra, const std::string& key) {
  auto* b = qobject_cast<QToolBar*>(W(barra));
  if (!b) throw std::runtime_error(barra.Name() + " non è una barra");
  for (QAction* a : b->actions()) {
    if (!vb::UgualeTesto(a->data().toString().toStdString(), key)) continue;
    QWidget* t = b->widgetForAction(a);
    if (!t || !t->isVisible() || !a->isVisible()) throw std::runtime_error("il comando " + key + " non si vede");
    if (!a->isEnabled()) throw std::runtime_error("il comando " + key + " è disabilitato");
    QTest::mouseClick(t, Qt::LeftButton, Qt::NoModifier, t->rect().center());
    return;
  }
  throw std::runtime_error("la barra " + barra.Name() + " non ha il comando " + key);
}

bool BarraAbilitato(ui::Controllo& barra, const std::string& key) {
  auto* b = qobject_cast<QToolBar*>(W(barra));
  if (!b) return false;
  for (QAction* a : b->actions())
    if (vb::UgualeTesto(a->data().toString().toStdString(), key)) return a->isVisible() && a->isEnabled();
  return false;
}

void Foto(ui::Form& f, const std::string& nome) {
  const char* dir = std::getenv("DDT_SCENARIO_FOTO");
  if (!dir || !*dir) return;
  std::filesystem::create_directories(dir);
  const std::string file = (std::filesystem::path(dir) / (nome + ".png")).string();
  if (!ui::SalvaSchermata(f, file)) Scrivi("ERRORE", {"foto non salvata: " + file});
}

namespace {

using Orologio = std::chrono::steady_clock;

struct Stato {
  std::vector<Passo> passi;
  size_t passo = 0;
  bool iniziato = false, inAzione = false, finito = false;
  // From the start of the step's action, and from the end of it: the check
  // waits from the moment the action has returned.
  Orologio::time_point inizio, attesa;
  // The turns the program gave the driver since: the action's, while it
  // waits inside a window, and the check's. On a loaded machine the turns
  // come late; a step gives up only after its time and as many turns as
  // an idle program gives in that time, so that waiting on the machine is
  // never taken for a program that does not do its part.
  long giriAzione = 0, giriVerifica = 0;
  // Waiting, before a step's action, for the program's window to come in
  // front: since when, and the turns.
  bool attendeDavanti = false;
  Orologio::time_point inizioDavanti;
  long giriDavanti = 0;
  std::deque<Risposta> attese;
  int errori = 0;
};

Stato& S() {
  static Stato s;
  return s;
}

std::string SenzaAccesso(std::string s) {
  std::string r;
  for (size_t i = 0; i < s.size(); ++i)
    if (s[i] != '&' || (i + 1 < s.size() && s[i + 1] == '&')) r += s[i];
  return r;
}

void Errore(const std::string& testo) {
  ++S().errori;
  Scrivi("ERRORE", {S().passo < S().passi.size() ? S().passi[S().passo].nome : "-", testo});
}

// The program's message and input windows as the user sees them: answered
// by the first expectation whose text they hold, else refused.
void Modali() {
  for (ui::Form* f : ui::Forms()) {
    if (!f->Caricata() || !f->Visible()) continue;
    const bool msg = vb::UgualeTesto(f->Name(), "frmMsgCom"), inp = vb::UgualeTesto(f->Name(), "frmInputBox");
    if (!msg && !inp) continue;
    std::string testo;
    std::vector<ui::Controllo*> bottoni;
    if (msg) {
      testo = f->C("LabMessaggio").Text();
      if (f->C("txtMessaggio").Visible()) testo = f->C("txtMessaggio").Text();
      for (int i = 0; i < 3; ++i)
        if (f->Esiste("ComEsegui", i) && f->C("ComEsegui", i).Visible()) bottoni.push_back(&f->C("ComEsegui", i));
    } else {
      testo = f->C("LabPrompt").Caption();
      bottoni = {&f->C("ComOk"), &f->C("ComAnnulla")};
    }
    std::string elenco;
    for (auto* b : bottoni) elenco += (elenco.empty() ? "" : "|") + SenzaAccesso(b->Caption());
    auto& attese = S().attese;
    auto it = attese.begin();
    while (it != attese.end() && testo.find(it->testo) == std::string::npos) ++it;
    ui::Controllo* scelto = nullptr;
    if (it != attese.end()) {
      for (auto* b : bottoni)
        if (vb::UgualeTesto(SenzaAccesso(b->Caption()), it->bottone)) scelto = b;
      if (!scelto) Errore("il messaggio \"" + testo + "\" non ha il bottone " + it->bottone + " (" + elenco + ")");
      if (inp && scelto && !it->valore.empty()) Digita(f->C("txtValore"), it->valore);
      // What the step does while the message waits, before its answer.
      if (auto fai = it->fai) {
        attese.erase(it);
        fai(*f);
        if (!f->Caricata() || !f->Visible()) return;
      } else {
        attese.erase(it);
      }
    } else {
      Errore("messaggio inatteso: \"" + testo + "\" [" + elenco + "]");
    }
    // Refused: the last button is the cancelling one of every box.
    if (!scelto && !bottoni.empty()) scelto = bottoni.back();
    Scrivi("MODALE", {f->Name(), f->Caption(), testo, elenco, scelto ? SenzaAccesso(scelto->Caption()) : "-"});
    if (scelto) Clic(*scelto);
    return;
  }
  // Any other modal window (a look-up, a choice): answered as the step
  // expects, else left with Esc.
  for (ui::Form* f : ui::Forms()) {
    if (!f->Caricata() || !f->Visible() || !f->Modale()) continue;
    if (vb::UgualeTesto(f->Name(), "frmMsgCom") || vb::UgualeTesto(f->Name(), "frmInputBox")) continue;
    auto& attese = S().attese;
    auto it = attese.begin();
    while (it != attese.end() && f->Caption().find(it->testo) == std::string::npos) ++it;
    std::string come = "Esc";
    std::function<void(ui::Form&)> fai;
    if (it != attese.end()) {
      fai = it->fai;
      if (!it->bottone.empty()) come = it->bottone;
      attese.erase(it);
    } else {
      Errore("finestra modale inattesa: " + f->Name() + " \"" + f->Caption() + "\"");
    }
    Scrivi("MODALE", {f->Name(), f->Caption(), "", "", fai ? "azione" : come});
    if (fai) {
      fai(*f);
    } else {
      QWidget* finestra = ui::BackendQt::Finestra(*f);
      QWidget* w = QApplication::focusWidget();
      if (!w || (finestra && w->window() != finestra->window())) w = finestra;
      if (!w) return;
      QTest::keyClick(w, come == "Invio" ? Qt::Key_Return : Qt::Key_Escape);
    }
    return;
  }
}

// A step's time is up: its time gone by and its turns taken (one a timer's
// period, 30 ms).
bool Scaduto(Orologio::time_point da, long giri, int ms) {
  return Orologio::now() - da > std::chrono::milliseconds(ms) && giri > ms / 30;
}

// Before a step's action: no other window of the program holds the keyboard
// while the one it brought up last waits to come in front, as a user types
// only once the window is in front. The window manager activates a window
// some moments after it is asked, a second or more on a loaded machine
// (and a window behind a newer one, activated late, hands the keyboard on
// to it only then): keys sent meanwhile go to the window behind. A window
// that does not come in front within a step's time is let be (the action
// runs all the same, and is noted): what the step checks says whether that
// mattered.
bool Davanti() {
  Stato& s = S();
  ui::Form* f = ui::Screen().ActiveForm;
  if (!f || !f->Caricata() || !f->Visible() || !f->Enabled() || Attiva(*f)) return true;
  const QWidget* w = ui::BackendQt::Finestra(*f);
  const QWidget* attiva = QApplication::activeWindow();
  if (!w || !w->isVisible() || (attiva && (attiva == w || !attiva->isVisible()))) return true;
  // (a window of another program, as a step may show one, is the user's
  // own doing)
  ui::Form* davanti = nullptr;
  for (ui::Form* altra : ui::Forms())
    if (attiva && altra->Caricata() && ui::BackendQt::Finestra(*altra) == attiva) davanti = altra;
  // No window of the program has the keyboard: on a loaded machine the
  // window manager's focus, moved on by a window closed a step before,
  // comes back to the program's window some moments late, and a key sent
  // meanwhile reaches no field. That wait is short; a window of another
  // program in front (as a step may show one) is let be after it.
  if (!attiva) {
    if (!s.attendeDavanti) {
      s.attendeDavanti = true;
      s.inizioDavanti = Orologio::now();
      s.giriDavanti = 0;
    }
    return Scaduto(s.inizioDavanti, ++s.giriDavanti, 3000);
  }
  if (!davanti) return true;
  if (!s.attendeDavanti) {
    s.attendeDavanti = true;
    s.inizioDavanti = Orologio::now();
    s.giriDavanti = 0;
  }
  if (!Scaduto(s.inizioDavanti, ++s.giriDavanti, 15000)) return false;
  Scrivi("NOTA", {s.passi[s.passo].nome, "la finestra " + f->Name() + " non è venuta davanti a " + davanti->Name()});
  return true;
}

void Abbandona(const std::string& perche) {
  Errore(perche);
  if (ui::Form* f = ui::Screen().ActiveForm) Foto(*f, "abbandono");
  Scrivi("ABBANDONO", {perche});
  std::fflush(nullptr);
  std::_Exit(3);
}

// Qt never lets a timer's slot run again while it runs: the steps, whose
// actions wait inside the windows they open, and the answers to those
// windows therefore go on two timers. The answers never wait: a click on a
// message's button hides it, and its loop ends once the click is handled.
void Risposte() {
  Stato& s = S();
  try {
    Modali();
  } catch (const std::exception& e) {
    Errore(std::string("risposta a un messaggio: ") + e.what());
  }
  // The program still running well after the last step: what keeps it.
  if (s.finito && Scaduto(s.inizio, ++s.giriAzione, 20000)) {
    std::string caricate;
    for (ui::Form* f : ui::Forms())
      if (f->Caricata()) caricate += " " + f->Name() + (f->Visible() ? "" : "(nascosta)");
    Abbandona("il programma non finisce dopo l'ultimo passo; finestre caricate:" + caricate);
  }
  // A step stuck inside its own action (a window nobody answers) is told
  // with the windows then open.
  if (s.inAzione && Scaduto(s.inizio, ++s.giriAzione, s.passi[s.passo].attesaMs)) {
    std::string aperte;
    for (ui::Form* f : ui::Forms())
      if (f->Visible()) aperte += " " + f->Name() + (f->Modale() ? "(modale)" : "") + " \"" + f->Caption() + "\"";
    Abbandona("tempo scaduto dentro l'azione di \"" + s.passi[s.passo].nome + "\"; finestre:" + aperte);
  }
}

void Tick() {
  Stato& s = S();
  if (s.finito || s.passi.empty() || s.inAzione) return;
  // A message still waiting for its answer comes first.
  for (ui::Form* f : ui::Forms())
    if (f->Visible() && f->Modale()) return;
  Passo& p = s.passi[s.passo];
  if (!s.iniziato && p.azione && !Davanti()) return;
  if (!s.iniziato) {
    s.iniziato = true;
    s.attendeDavanti = false;
    s.inizio = Orologio::now();
    s.giriAzione = 0;
    for (const auto& r : p.attese) s.attese.push_back(r);
    s.inAzione = true;
    try {
      if (p.azione) p.azione();
    } catch (const std::exception& e) {
      s.inAzione = false;
      Abbandona(std::string("azione non riuscita: ") + e.what());
    }
    s.inAzione = false;
    s.attesa = Orologio::now();
    s.giriVerifica = 0;
  }
  bool fatto = true;
  try {
    fatto = !p.fatto || p.fatto();
  } catch (const std::exception& e) {
    Abbandona(std::string("verifica non riuscita: ") + e.what());
  }
  if (fatto) {
    for (const auto& r : s.attese)
      if (!r.facoltativa) Errore("messaggio atteso e mai comparso: \"" + r.testo + "\"");
    s.attese.clear();
    // with the time it took, from its action: what a slow machine stretched
    Scrivi("PASSO", {p.nome, std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                 Orologio::now() - s.inizio)
                                                 .count()) +
                                 " ms"});
    ++s.passo;
    s.iniziato = false;
    // The last step may end the program before another tick comes.
    if (s.passo == s.passi.size()) {
      s.finito = true;
      s.inizio = Orologio::now();
      s.giriAzione = 0;
      Scrivi("PASSI", {std::to_string(s.passi.size()), std::to_string(s.errori)});
    }
  } else if (Scaduto(s.attesa, ++s.giriVerifica, p.attesaMs)) {
    std::string caricate;
    for (ui::Form* f : ui::Forms())
      if (f->Caricata()) caricate += " " + f->Name() + (f->Visible() ? "" : "(nascosta)");
    Abbandona("tempo scaduto: " + p.nome + "; finestre caricate:" + caricate);
  }
}

}  // namespace

}  // namespace scenario

int main(int argc, char** argv) {
  const char* esito = std::getenv("DDT_SCENARIO_ESITO");
  const char* nome = std::getenv("DDT_SCENARIO");
  if (!esito || !*esito || !nome) {
    std::fputs("scenario_ddt: DDT_SCENARIO e DDT_SCENARIO_ESITO non impostati\n", stderr);
    return 2;
  }
  scenario::Esito().open(esito, std::ios::app);
  scenario::S().passi = scenario::Scenario(nome);
  if (scenario::S().passi.empty()) {
    scenario::Scrivi("ERRORE", {"-", std::string("scenario sconosciuto: ") + nome});
    return 2;
  }
  ui::AvviaQt(argc, argv);
  QTimer passi, risposte;
  QObject::connect(&passi, &QTimer::timeout, [] { scenario::Tick(); });
  QObject::connect(&risposte, &QTimer::timeout, [] { scenario::Risposte(); });
  passi.start(30);
  risposte.start(30);
  const int codice = ProgrammaDdt(argc, argv);
  passi.stop();
  risposte.stop();
  if (!scenario::S().finito) scenario::Errore("il programma è finito prima dei passi");
  scenario::Scrivi("FINE", {std::to_string(codice)});
  return codice;
}
