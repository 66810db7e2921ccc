// The windows the header and the lines open over themselves, on the demo
// company: while a child window is up, the window that opened it is
// disabled and takes nothing from the user (its Alt keys, F10, Esc, its
// close box), and the menu's close request is answered at once while a
// message waits; a grid cell typed into and saved with its Alt key is
// stored at the first try.
#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeySequence>
#include <QLabel>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <cctype>
#include <stdexcept>
#include <string>

#include "ddt/header/frmDdtTest.h"
#include "ddt/lines/frmDDTDett.h"
#include "platform/dati/DittaDemo.h"
#include "platform/linguaggio/Testo.h"
#include "platform/qt/BackendQt.h"
#include "platform/ui/Griglia.h"
#include "startup/qt/Scenari.h"

namespace scenario {

namespace {

namespace demo = dati::demo;

ui::Form& A(const std::string& nome) {
  ui::Form* f = Aperta(nome);
  if (!f) throw std::runtime_error("la finestra " + nome + " non è aperta");
  return *f;
}

// What a user does to a window the program disabled under its child: the
// keys of its commands (sent to the widget that had its keyboard and to
// the window), Esc, and its close box. Any message they brought up would
// be one nobody expected; `figlia` must still be the window in front.
Passo Bloccata(const std::string& nome, std::function<ui::Form&()> madre, std::string figlia,
               std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> tasti) {
  return {"ignorata: " + nome,
          [madre, tasti, figlia] {
            ui::Form& m = madre();
            if (m.Enabled()) throw std::runtime_error(m.Name() + " è abilitata sotto la sua finestra figlia");
            QWidget* fin = ui::BackendQt::Finestra(m);
            if (!fin) throw std::runtime_error(m.Name() + " non ha una finestra");
            // Nor may they reach the child by its buttons' access keys: a
            // button pressed by one clicks a moment later (and would do it
            // under the steps that follow).
            ui::Form* f = Aperta(figlia);
            QWidget* finFiglia = f ? ui::BackendQt::Finestra(*f) : nullptr;
            for (QWidget* w : {fin->focusWidget(), fin}) {
              if (!w) continue;
              for (const auto& [k, mod] : tasti) {
                QTest::keyClick(w, k, mod);
                if (!finFiglia) continue;
                for (QAbstractButton* b : finFiglia->findChildren<QAbstractButton*>())
                  if (b->isDown())
                    throw std::runtime_error(QKeySequence(k | mod).toString().toStdString() + " a " + m.Name() +
                                             " ha premuto \"" + b->text().toStdString() + "\" di " + figlia);
              }
            }
            fin->close();
          },
          [madre, figlia] {
            ui::Form& m = madre();
            ui::Form* f = Aperta(figlia);
            return m.Caricata() && m.Visible() && !m.Enabled() && f && f->Enabled() &&
                   ui::Screen().ActiveForm != &m;
          }};
}

// Every toolbar button of window `nome` answers each of its keys (the ones
// its tooltip names: "(H) Chiudi") with Alt, pressed where the window has
// its keyboard: the key runs that very command and nothing else. The
// commands are only watched, not run, so the window stays as it is.
Passo TastiDellaBarra(const std::string& nome) {
  return {"tasti della barra: " + nome,
          [nome] {
            ui::Form& f = A(nome);
            QWidget* fin = ui::BackendQt::Finestra(f);
            if (!fin) throw std::runtime_error(nome + " non ha una finestra");
            std::vector<std::string> eseguiti;
            ui::FiltroComandi prima =
                ui::ImpostaFiltroComandi([&](ui::Form& g, ui::Controllo& b, const std::string& k) {
                  eseguiti.push_back(g.Name() + "." + b.Name() + "." + k);
                  return true;
                });
            std::string errori;
            int provati = 0;
            for (const auto& c : f.Controlli()) {
              if (c->tipo() != ui::Tipo::Toolbar || !c->Attivo()) continue;
              for (int i = 1; i <= c->NumElementi(); ++i) {
                const ui::Elemento& e = c->Elem(i);
                const std::string& t = e.ToolTipText;
                if (e.Style == ui::tbrSeparator || !e.Visible || !e.Enabled) continue;
                // The button's keys, the ones its tooltip names; a function
                // key alone is the form's, without Alt.
                for (const std::string& p : e.Tasti) {
                if (p.size() != 1) continue;
                const char l = static_cast<char>(std::toupper(static_cast<unsigned char>(p[0])));
                Qt::Key k;
                if (l >= 'A' && l <= 'Z') k = static_cast<Qt::Key>(Qt::Key_A + (l - 'A'));
                else if (l >= '0' && l <= '9') k = static_cast<Qt::Key>(Qt::Key_0 + (l - '0'));
                else if (l == '-') k = Qt::Key_Minus;
                else if (l == '+') k = Qt::Key_Plus;
                else continue;
                eseguiti.clear();
                QWidget* w = fin->focusWidget() ? fin->focusWidget() : fin;
                QTest::keyClick(w, k, Qt::AltModifier);
                ++provati;
                const std::string atteso = f.Name() + "." + c->Name() + "." + e.Key;
                if (eseguiti.size() != 1 || eseguiti.front() != atteso)
                  errori += "\n  Alt+" + std::string(1, l) + " (\"" + t + "\") ha eseguito: " +
                            (eseguiti.empty() ? std::string("niente") : eseguiti.front());
                }
              }
            }
            ui::ImpostaFiltroComandi(prima);
            Scrivi("TASTI", {nome, std::to_string(provati)});
            if (provati == 0) errori += "\n  nessun bottone con il suo tasto";
            if (!errori.empty()) throw std::runtime_error(nome + ":" + errori);
          }};
}

// The menu's request `comando` to this program, as `ddt-menu comando`
// sends it, waited for here while the program keeps serving its windows;
// its answer, and how long it took, go to the result file.
struct RispostaMenu {
  std::string testo;
  long ms = -1;
};
RispostaMenu& UltimaRisposta() {
  static RispostaMenu r;
  return r;
}

void ChiediAlMenu(const std::string& comando) {
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(QCoreApplication::applicationDirPath() + "/ddt-menu",
          {"comando", QString::number(QCoreApplication::applicationPid()), QString::fromStdString(comando)});
  QElapsedTimer t;
  t.start();
  // Bounded well below the menu's own wait: a request left unanswered
  // shows as a failure here, not as a test that hangs.
  // Asleep in the event loop between events (the menu's request to this
  // program is one, the menu's end another), with a wake-up of its own.
  while (p.state() != QProcess::NotRunning && t.elapsed() < 30000) {
    QTimer sveglia;
    sveglia.setSingleShot(true);
    sveglia.start(20);
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  }
  if (p.state() != QProcess::NotRunning) {
    p.kill();
    p.waitForFinished(2000);
  }
  UltimaRisposta() = {QString::fromUtf8(p.readAll()).trimmed().toStdString(), static_cast<long>(t.elapsed())};
  Scrivi("MENU", {comando, UltimaRisposta().testo, std::to_string(UltimaRisposta().ms)});
}

// The grid `dbgRiga` of window `nome` holds `valore` in its column of
// field `campo`, no row being edited.
bool CellaSalvata(const std::string& nome, const std::string& campo, const std::string& valore) {
  ui::Form* f = Aperta(nome);
  if (!f) return false;
  auto& g = dynamic_cast<ui::Griglia&>(f->C("dbgRiga"));
  if (g.InModifica()) return false;
  for (int c = 0; c < g.NumColonne(); ++c) {
    if (g.Colonna(c).DataField != campo) continue;
    for (long r = 0; r < g.NumRighe(); ++r)
      if (g.TestoCella(r, c) == valore) return true;
  }
  return false;
}

// The expense row of that code, with its description read from the table.
bool SpesaSalvata(const std::string& codice) {
  ui::Form* s = Aperta("frmSpeseDoc");
  if (!s) return false;
  auto& g = dynamic_cast<ui::Griglia&>(s->C("dbgRiga"));
  int colSpesa = -1, colDescr = -1;
  for (int c = 0; c < g.NumColonne(); ++c) {
    const std::string campo = g.Colonna(c).DataField;
    if (campo.size() >= 5 && campo.compare(campo.size() - 5, 5, "Spesa") == 0) colSpesa = c;
    if (campo.size() >= 11 && campo.compare(campo.size() - 11, 11, "Descrizione") == 0) colDescr = c;
  }
  if (colSpesa < 0 || colDescr < 0 || g.InModifica()) return false;
  for (long r = 0; r < g.NumRighe(); ++r)
    if (g.TestoCella(r, colSpesa) == codice) return !g.TestoCella(r, colDescr).empty();
  return false;
}

const std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> kTastiTestata = {
    {Qt::Key_C, Qt::AltModifier}, {Qt::Key_X, Qt::AltModifier}, {Qt::Key_E, Qt::AltModifier},
    {Qt::Key_H, Qt::AltModifier}, {Qt::Key_F10, Qt::NoModifier}, {Qt::Key_Escape, Qt::NoModifier}};
const std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> kTastiRighe = {
    {Qt::Key_C, Qt::AltModifier}, {Qt::Key_N, Qt::AltModifier}, {Qt::Key_H, Qt::AltModifier},
    {Qt::Key_Z, Qt::AltModifier}, {Qt::Key_L, Qt::AltModifier}, {Qt::Key_Escape, Qt::NoModifier}};

// The notice "Chiusura in corso" the close shows while it unloads the
// windows: on the screen, its text whole inside a window that holds it.
void AvvisoDiChiusuraIntero() {
  ui::Form* p = Aperta("frmPrincipale");
  if (!p) throw std::runtime_error("l'avviso \"Chiusura in corso\" non si vede durante la chiusura");
  QWidget* fin = ui::BackendQt::Finestra(*p);
  auto* l = qobject_cast<QLabel*>(W(p->C("lblChiusura")));
  if (!fin || !l) throw std::runtime_error("l'avviso di chiusura non ha la sua finestra");
  const QFontMetrics fm(l->font());
  const QRect testo = l->contentsRect(), posto(l->mapTo(fin, QPoint()), l->size());
  // The indent Qt gives a framed label when none is set.
  const int rientro =
      l->indent() >= 0 ? l->indent() : l->frameWidth() > 0 ? fm.horizontalAdvance(QLatin1Char('x')) / 2 : 0;
  if (l->text() != "Chiusura in corso" || fm.horizontalAdvance(l->text()) + rientro > testo.width() ||
      fm.height() + rientro > testo.height() || !fin->rect().contains(posto) || !l->isVisible())
    throw std::runtime_error("avviso di chiusura tagliato: \"" + l->text().toStdString() + "\" chiede " +
                             std::to_string(fm.horizontalAdvance(l->text())) + "x" + std::to_string(fm.height()) +
                             " px, ha " + std::to_string(testo.width()) + "x" + std::to_string(testo.height()) +
                             " in una finestra di " + std::to_string(fin->width()) + "x" +
                             std::to_string(fin->height()));
  Foto(*p, "chiusura");
}

}  // namespace

std::vector<Passo> FineConRigaNonSalvata() {
  return {
      {"avvio", {}, [] { return Testata() && Testata()->oiLoadOk() == 1; }},
      Cerca(demo::kDdtModificabile),
      {"righe", [] { Tasto(Qt::Key_F10); }, [] { return Righe() != nullptr && R().Enabled() && Attiva(R()); }},
      {"quantità cambiata", [] { Digita(R().txt(30), "7"); }, [] { return Righe() && R().txt(30).Text() == "7"; }},
      // Confirmed, the close unloads the windows under its notice: the
      // lines ask about the line, and the program ends.
      {"fine dal menu", [] { ChiediAlMenu("fine"); }, [] { return !Testata() && !Righe(); },
       {{"Richiesta di chiusura del programma", "Conferma"},
        {"La riga è stata modificata", "No", [](ui::Form&) { AvvisoDiChiusuraIntero(); }}}},
  };
}

std::vector<Passo> FinestreFiglie() {
  return {
      {"avvio", {}, [] { return Testata() && Testata()->oiLoadOk() == 1; }},
      Cerca(demo::kDdtModificabile),
      TastiDellaBarra("frmDdtTest"),

      // Header -> lines; lines -> lots.
      {"righe", [] { Tasto(Qt::Key_F10); }, [] { return Righe() != nullptr && R().Enabled() && Attiva(R()); }},
      Bloccata("testata sotto le righe", []() -> ui::Form& { return T(); }, "frmDDTDett", kTastiTestata),
      TastiDellaBarra("frmDDTDett"),
      VaiAllArticolo(demo::kArticoloLotti),
      {"lotti della riga", [] { Tasto(Qt::Key_Z, Qt::AltModifier); },
       [] { return Aperta("frmMovTracc") != nullptr; }},
      Bloccata("righe sotto i lotti", []() -> ui::Form& { return R(); }, "frmMovTracc", kTastiRighe),
      Bloccata("testata sotto i lotti", []() -> ui::Form& { return T(); }, "frmMovTracc", kTastiTestata),
      TastiDellaBarra("frmMovTracc"),
      {"chiude i lotti", [] { Barra(A("frmMovTracc").C("tolLinPag"), "Chiudi"); },
       [] { return !Aperta("frmMovTracc") && Righe() && R().Enabled(); }},

      // A message of the lines waits: the menu's close request is answered
      // at once, without a question stacked over it. The lot line came from
      // an order: its deletion is refused before any question.
      {"fine mentre un messaggio aspetta", [] { Barra(R().C("tolLinPag"), "Cancella"); },
       [] { return R().ogLinPag().Stato() != 0 && UltimaRisposta().ms >= 0; },
       {{"Riga Proveniente da altro documento", "Ok", [](ui::Form&) { ChiediAlMenu("fine"); }}}},
      {"il menu ha la risposta subito",
       [] {
         const RispostaMenu& r = UltimaRisposta();
         if (r.testo != "Maschera Modal" || r.ms > 10000)
           throw std::runtime_error("risposta del menu: \"" + r.testo + "\" dopo " + std::to_string(r.ms) + " ms");
       },
       [] { return Righe() && R().Enabled() && Testata(); }},

      // Lines -> the serial numbers of a new drill line; one typed and
      // saved by its keys.
      {"riga del trapano",
       [] {
         Barra(R().C("tolLinPag"), "Nuovo");
         ScriviRiga(demo::kArticoloMatricole, "1");
       },
       [] { return R().ogLinPag().Stato() == 2; }},
      {"lascia la riga nuova", [] { Tasto(Qt::Key_Escape); }, [] { return R().ogLinPag().Stato() == 1; }},
      VaiAllArticolo(demo::kArticoloMatricole),
      {"matricole della riga", [] { Tasto(Qt::Key_J, Qt::AltModifier); },
       [] { return Aperta("frmDdtMatr") != nullptr && Attiva(*Aperta("frmDdtMatr")); }},
      Bloccata("righe sotto le matricole", []() -> ui::Form& { return R(); }, "frmDdtMatr", kTastiRighe),
      Bloccata("testata sotto le matricole", []() -> ui::Form& { return T(); }, "frmDdtMatr", kTastiTestata),
      TastiDellaBarra("frmDdtMatr"),
      {"nuova matricola con i tasti",
       [] {
         Tasto(Qt::Key_N, Qt::AltModifier);
         for (const char ch : std::string(demo::kMatricola4)) QTest::keyClick(QApplication::focusWidget(), ch);
         Tasto(Qt::Key_S, Qt::AltModifier);
       },
       [] { return CellaSalvata("frmDdtMatr", "Matricola", demo::kMatricola4); }},
      {"chiude le matricole", [] { Barra(A("frmDdtMatr").C("tolComlin"), "Chiudi"); },
       [] { return !Aperta("frmDdtMatr") && Righe() && R().Enabled(); }},

      // Lines -> the level matrix of a new line of an article in sizes.
      {"riga della maglia",
       [] {
         Barra(R().C("tolLinPag"), "Nuovo");
         Digita(R().txt(20), demo::kArticoloTaglie);
         Tasto(Qt::Key_Tab);
       },
       [] { return BarraAbilitato(R().C("tolLinPag"), "LivelliCrea"); }},
      {"matrice dei livelli", [] { Tasto(Qt::Key_K, Qt::AltModifier); },
       [] { return Aperta("frmGestLivelli") != nullptr; }},
      Bloccata("righe sotto la matrice", []() -> ui::Form& { return R(); }, "frmGestLivelli", kTastiRighe),
      Bloccata("testata sotto la matrice", []() -> ui::Form& { return T(); }, "frmGestLivelli", kTastiTestata),
      {"esce dalla matrice senza salvare", [] { Clic(A("frmGestLivelli").C("ComAnnulla")); },
       [] { return !Aperta("frmGestLivelli") && Righe() && R().Enabled(); },
       // Its one question: leaving runs nothing of the save's.
       {{"Confermi uscita senza salvataggio dei dati", "Ok"}}},
      {"lascia la riga della maglia", [] { Tasto(Qt::Key_Escape); }, [] { return R().ogLinPag().Stato() == 1; }},

      {"chiude le righe", [] { Barra(R().C("tolLinPag"), "Chiudi"); },
       [] { return !Righe() && Mostra(demo::kDdtModificabile); }},

      // Header -> expenses; a new expense typed and saved by its keys.
      // (typed into next: up once the window manager has given it the keyboard)
      {"spese", [] { Barra(T().C("tolComPag"), "Spese"); },
       [] { return Aperta("frmSpeseDoc") != nullptr && Attiva(*Aperta("frmSpeseDoc")); }},
      Bloccata("testata sotto le spese", []() -> ui::Form& { return T(); }, "frmSpeseDoc", kTastiTestata),
      TastiDellaBarra("frmSpeseDoc"),
      {"nuova spesa con i tasti",
       [] {
         Tasto(Qt::Key_N, Qt::AltModifier);
         // Key by key to the widget that has the keyboard: the first key
         // opens the cell's editor, which takes the others.
         for (const char ch : std::string(demo::kSpesaImballo))
           QTest::keyClick(QApplication::focusWidget(), ch);
         Tasto(Qt::Key_Tab);
         Tasto(Qt::Key_S, Qt::AltModifier);
       },
       [] { return SpesaSalvata(demo::kSpesaImballo); }},
      {"chiude le spese", [] { Barra(A("frmSpeseDoc").C("tolComlin"), "Chiudi"); },
       [] { return !Aperta("frmSpeseDoc") && Testata() && T().Enabled(); }},

      // Back from the expenses the header has stored the totals its new
      // expense changed: nothing of it is left to save.
      {"i nuovi totali già salvati",
       [] {
         const std::string cambi = T().ogComPag().VarDati(-1).ToString();
         if (!cambi.empty()) throw std::runtime_error("testata non salvata dopo le spese: " + cambi);
       },
       [] { return Mostra(demo::kDdtModificabile); }},
      // Lines -> the level rows of a printed DDT's line.
      {"precedente", [] { Barra(T().C("tolComPag"), "Precedente"); },
       [] { return Mostra(demo::kDdtStampato); }},
      {"righe del DDT stampato", [] { Tasto(Qt::Key_F10); }, [] { return Righe() != nullptr && R().Enabled() && Attiva(R()); }},
      VaiAllArticolo(demo::kArticoloTaglie),
      {"elenco livelli", [] { Tasto(Qt::Key_L, Qt::AltModifier); },
       [] { return Aperta("frmDDtDeLiv") != nullptr; }},
      Bloccata("righe sotto i livelli", []() -> ui::Form& { return R(); }, "frmDDtDeLiv", kTastiRighe),
      Bloccata("testata sotto i livelli", []() -> ui::Form& { return T(); }, "frmDDtDeLiv", kTastiTestata),
      TastiDellaBarra("frmDDtDeLiv"),
      {"chiude i livelli", [] { Barra(A("frmDDtDeLiv").C("tolLinPag"), "Chiudi"); },
       [] { return !Aperta("frmDDtDeLiv") && Righe() && R().Enabled(); }},
      {"chiude le righe del DDT stampato", [] { Barra(R().C("tolLinPag"), "Chiudi"); },
       [] { return !Righe() && Mostra(demo::kDdtStampato); }},

      {"chiude la testata", [] { Barra(T().C("tolComPag"), "Chiudi"); }, [] { return !Testata(); }},
  };
}

}  // namespace scenario
