// The scenarios of the line aids and the expense window on demo DDT 3: a
// figure typed into the expenses and the window shut from its close box,
// and a reader file of good and bad records imported into the lines.
#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <fstream>
#include <stdexcept>

#include "ddt/header/frmDdtTest.h"
#include "ddt/lines/frmDDTDett.h"
#include "platform/dati/DittaDemo.h"
#include "platform/qt/BackendQt.h"
#include "platform/sistema/Percorsi.h"
#include "platform/ui/Griglia.h"
#include "startup/qt/Scenari.h"

namespace scenario {

namespace {

namespace demo = dati::demo;

ui::Form& Spese() {
  ui::Form* f = Aperta("frmSpeseDoc");
  if (!f) throw std::runtime_error("la finestra delle spese non è aperta");
  return *f;
}

bool MostraDdt3() {
  frmDdtTest* f = Testata();
  return f && f->Enabled() && f->ogComPag().oiFlagOpe() == 1 &&
         f->txt(10).Text() == std::to_string(demo::kDdtModificabile);
}

// The start and DDT 3 found on the header, as the user finds it.
std::vector<Passo> ApreDdt3() {
  return {{"avvio", {}, [] { return Testata() && Testata()->oiLoadOk() == 1; }},
          {"cerca il DDT 3",
           [] {
             Digita(T().txt(20), std::to_string(demo::kAnno));
             Digita(T().txt(10), std::to_string(demo::kDdtModificabile));
             Barra(T().C("tolComPag"), "Ricerca");
           },
           MostraDdt3}};
}

// The window shut from its close box, as the window system asks it.
void ChiudiDallaCasella(ui::Form& f) {
  QWidget* w = ui::BackendQt::Finestra(f);
  if (!w) throw std::runtime_error(f.Name() + " non ha una finestra");
  w->close();
}

// The header closed: the program ends.
Passo ChiudeTestata() {
  return {"chiude la testata", [] { Barra(T().C("tolComPag"), "Chiudi"); }, [] { return !Testata(); }};
}

// ---- the expense typed over and the window shut from its close box

// The open cell editor of the expense grid, when one is open.
QLineEdit* EditorAperto() {
  auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  if (!e) return nullptr;
  for (QWidget* p = e->parentWidget(); p; p = p->parentWidget())
    if (qobject_cast<QAbstractItemView*>(p)) return e;
  return nullptr;
}

QTableView* GrigliaSpese() {
  auto* v = qobject_cast<QTableView*>(W(Spese().C("dbgRiga")));
  if (!v) throw std::runtime_error("la griglia delle spese non è una tabella");
  return v;
}
int ColonnaImporto() {
  auto& g = static_cast<ui::Griglia&>(Spese().C("dbgRiga"));
  for (int c = 0; c < g.NumColonne(); ++c)
    if (g.Colonna(c).DataField == "Importo") return c;
  throw std::runtime_error("la griglia delle spese non ha la colonna Importo");
}

std::vector<Passo> SpeseChiuse() {
  std::vector<Passo> p = ApreDdt3();
  std::vector<Passo> resto = {
      {"spese", [] { Barra(T().C("tolComPag"), "Spese"); }, [] { return Aperta("frmSpeseDoc") != nullptr; }},
      {"clic sull'importo del trasporto",
       [] {
         QTableView* v = GrigliaSpese();
         QWidget* finestra = v->window();
         finestra->activateWindow();
         const QRect cella = v->visualRect(v->model()->index(0, ColonnaImporto()));
         QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::NoModifier, cella.center());
       },
       [] {
         QTableView* v = GrigliaSpese();
         return QApplication::focusWidget() == v && v->currentIndex().column() == ColonnaImporto();
       }},
      // The first key opens the cell's editor, which takes the next.
      {"20 sopra il trasporto", [] { QTest::keyClick(QApplication::focusWidget(), '2'); },
       [] { return EditorAperto() != nullptr; }},
      {"lo zero", [] { QTest::keyClick(EditorAperto(), '0'); },
       [] { return EditorAperto() && EditorAperto()->text() == "20"; }},
      {"foto della cella scritta", [] { Foto(Spese(), "spese-cella"); }, {}},
      // Asked; "Annulla" keeps the window and what was typed.
      {"casella di chiusura e annulla", [] { ChiudiDallaCasella(Spese()); },
       [] {
         return Aperta("frmSpeseDoc") &&
                static_cast<ui::Griglia&>(Spese().C("dbgRiga")).TestoCella(0).find("20") != std::string::npos;
       },
       {{"La riga corrente è stata modificata", "Annulla"}}},
      // Asked again; "Sì" stores it and the header takes the DDT back.
      {"casella di chiusura e salva", [] { ChiudiDallaCasella(Spese()); },
       [] { return !Aperta("frmSpeseDoc") && MostraDdt3(); },
       {{"La riga corrente è stata modificata", "Sì"}}},
      {"foto della testata", [] { Foto(T(), "testata-spese"); }, {}},
      ChiudeTestata(),
  };
  p.insert(p.end(), resto.begin(), resto.end());
  return p;
}

// ---- a reader file of good and bad records

// The demo's fixed layout reads the code from 1 for 10 and the quantity
// from 11 for 6.
void ScriviFileFisso() {
  std::ofstream f(vb::PercorsoLocale("C:\\Velnor\\Letture\\fisso.txt"), std::ios::binary | std::ios::trunc);
  f << demo::kArticoloViti << "  000002\r\n"
    << "NONESISTE 000001\r\n"
    << "NOPE2     000001\r\n"
    << "NOPE3     000001\r\n"
    << "BISCOTTI  000001\r\n"
    << demo::kArticoloRaee << "  000004\r\n";
}

std::vector<Passo> LetturaScarti() {
  std::vector<Passo> p = ApreDdt3();
  std::vector<Passo> resto = {
      {"righe del DDT 3", [] { Tasto(Qt::Key_F10); }, [] { return Righe() != nullptr && R().Enabled() && Attiva(R()); }},
      {"lettura da file",
       [] {
         ScriviFileFisso();
         Barra(R().C("tolLinPag"), "LetturaDaFile");
       },
       [] { return Righe() && !R().mbLetturaFile && R().Enabled(); },
       {{"Riga 2 del file", "Salta"},
        {"Riga 3 del file", "Salta tutti"},
        {"Riga 5 del file", "Ok"},
        {"terminato: 3 record non caricati", "Ok"}},
       30000},
      {"foto delle righe lette", [] { Foto(R(), "righe-lette"); }, {}},
      {"lascia la riga nuova", [] { Tasto(Qt::Key_Escape); }, [] { return R().ogLinPag().Stato() == 1; }},
      {"chiude le righe", [] { Barra(R().C("tolLinPag"), "Chiudi"); }, [] { return !Righe() && MostraDdt3(); }},
      ChiudeTestata(),
  };
  p.insert(p.end(), resto.begin(), resto.end());
  return p;
}

}  // namespace

std::vector<Passo> ScenarioFinestre(const std::string& nome) {
  if (nome == "spese-chiuse") return SpeseChiuse();
  if (nome == "lettura-scarti") return LetturaScarti();
  return {};
}

}  // namespace scenario
