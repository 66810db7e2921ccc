// "Lista Testate DDT" from the header's keys, on the tests' desktop, as a
// user meets it over a working day: the list printed to a PDF read back
// with pdftotext (the customers' codes whole however many DDTs it holds),
// the list written to a spreadsheet read back by openpyxl (its numbers,
// states and documents as the grid shows them), and the header's key that
// opens the list again however the list was used and closed before (its
// "Chiudi", Esc, the close box, after a print or a spreadsheet, after
// "Seleziona", after Alt+A in the header, after another program's window
// had the keyboard).
#include <QApplication>
#include <QFileDialog>
#include <QFontDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QTableView>
#include <QTimer>
#include <QToolBar>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/Globali.h"
#include "ddt/header/frmDdtTestLis.h"
#include "ddt/header/qt/QtTestata.h"
#include "platform/dati/Motore.h"
#include "platform/qt/BackendQt.h"
#include "platform/stampa/OpzioniStampa.h"
#include "print/FrmComlinStampa.h"
#include "print/FrmVStampa.h"
#include "print/frmStampaInCorso.h"
#include "support/Pdf.h"

namespace {

using prova::RispondiAlDialogo;

class ListaDaTastiQt : public prova::TestataQt {
 protected:
  void TearDown() override {
    G().giStaAtt = 0;
    if (FrmVStampaGlob().Caricata()) FrmVStampaGlob().Unload();
    if (FrmComlinStampaGlob().Caricata()) FrmComlinStampaGlob().Unload();
    if (FrmStampaInCorsoGlob().Caricata()) FrmStampaInCorsoGlob().Unload();
    prova::TestataQt::TearDown();
  }

  bool Motore(bool server) { return !server || ApriSuServer(server_); }

  // A key pressed and let go where the window system puts the keyboard of
  // the window of `f` (its focused widget, else the window).
  static void Tasto(ui::Form& f, int key, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QWidget* fin = ui::BackendQt::Finestra(f);
    ASSERT_NE(fin, nullptr);
    QPointer<QWidget> w = QApplication::focusWidget();
    if (!w || w->window() != fin->window()) w = fin;
    QKeyEvent giu(QEvent::KeyPress, key, m);
    QCoreApplication::sendEvent(w, &giu);
    QKeyEvent su(QEvent::KeyRelease, key, m);
    if (w) QCoreApplication::sendEvent(w, &su);
  }
  static void Clic(QWidget* w) {
    QPointer<QWidget> vivo = w;
    const QPointF p(w->rect().center()), globale(w->mapToGlobal(w->rect().center()));
    QMouseEvent premi(QEvent::MouseButtonPress, p, globale, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &premi);
    QMouseEvent lascia(QEvent::MouseButtonRelease, p, globale, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    if (vivo) QCoreApplication::sendEvent(w, &lascia);
  }
  // A click on the toolbar's button of that key, as the user clicks it.
  static bool Clicca(ui::Controllo& barra, const std::string& key) {
    auto* b = qobject_cast<QToolBar*>(ui::BackendQt::Widget(barra));
    if (!b) return false;
    for (QAction* a : b->actions()) {
      if (a->data().toString().toStdString() != key) continue;
      QWidget* t = b->widgetForAction(a);
      if (!t || !t->isVisible() || !a->isEnabled()) return false;
      Clic(t);
      return true;
    }
    return false;
  }

  // The header up and in front, its key fields ready.
  frmDdtTest& Pronta() {
    frmDdtTest& f = Testata();
    EXPECT_EQ(f.oiLoadOk(), 1);
    EXPECT_TRUE(prova::AttendiAttiva(f));
    EXPECT_TRUE(prova::AttendiFinche([&] { return !f.C("timComPag").Enabled(); }, "la testata pronta"));
    return f;
  }

  // The number box cleared and typed with keys, then Alt+R.
  void Cerca(frmDdtTest& f, const std::string& cifre) {
    auto* box = qobject_cast<QLineEdit*>(ui::BackendQt::Widget(f.txt(10)));
    ASSERT_NE(box, nullptr);
    if (QApplication::focusWidget() != box) {
      ASSERT_TRUE(ui::utente::Fuoco(f.txt(10)));
      ASSERT_TRUE(prova::AttendiFuoco(box));
    }
    box->selectAll();
    Tasto(f, Qt::Key_Backspace);
    for (char c : cifre) {
      QKeyEvent giu(QEvent::KeyPress, Qt::Key_0 + (c - '0'), Qt::NoModifier, QString(QChar(c)));
      QCoreApplication::sendEvent(box, &giu);
      QKeyEvent su(QEvent::KeyRelease, Qt::Key_0 + (c - '0'), Qt::NoModifier, QString(QChar(c)));
      QCoreApplication::sendEvent(box, &su);
    }
    Tasto(f, Qt::Key_R, Qt::AltModifier);
    prova::LasciaLavorare();
  }

  static bool ListaDavanti() {
    frmDdtTestLis& l = FrmDdtTestLis();
    QWidget* w = l.Caricata() && l.Visible() ? ui::BackendQt::Finestra(l) : nullptr;
    return w && w->isVisible() && w->isActiveWindow();
  }

  // Alt+L on the header: the list comes up in front, and its search (Alt+R)
  // lists the DDTs.
  void ApriECerca(frmDdtTest& f, long righe) {
    Tasto(f, Qt::Key_L, Qt::AltModifier);
    ASSERT_TRUE(prova::AttendiFinche(ListaDavanti, "la lista davanti dopo Alt+L")) << Detti();
    frmDdtTestLis& l = FrmDdtTestLis();
    ASSERT_EQ(l.Caption().rfind("Lista Testate DDT", 0), 0u) << l.Caption();
    Tasto(l, Qt::Key_R, Qt::AltModifier);
    ASSERT_TRUE(prova::AttendiFinche([&] { return l.dbgRiga().NumRighe() >= righe; }, "le righe della lista"))
        << Detti();
    prova::LasciaLavorare();
  }

  // `n` more DDTs of the working year, copies of the demo's editable one
  // for the customers 0012, 0013 and 0014 in turn.
  void AltriDdt(int n) {
    const dati::TabellaCat* t = db_->Motore(conn_).LeggiCatalogo().Tabella("DdtTest");
    ASSERT_NE(t, nullptr);
    for (int i = 0; i < n; ++i) {
      std::string colonne, valori;
      for (const dati::ColonnaCat& c : t->colonne) {
        colonne += (colonne.empty() ? "" : ", ") + c.nome;
        std::string v = c.nome;
        if (vb::UgualeTesto(c.nome, "NumRif")) v = std::to_string(100 + i);
        else if (vb::UgualeTesto(c.nome, "ContoCli")) v = "'00" + std::to_string(12 + i % 3) + "'";
        valori += (valori.empty() ? "" : ", ") + v;
      }
      Sql("Insert Into DdtTest (" + colonne + ") Select " + valori + " From DdtTest Where Anno = 2026 And NumRif = 3");
    }
  }

  // The list printed from its dialog (Alt+S): 0 to the PDF printer, 1 to a
  // spreadsheet (lista.xlsx), 2 to the screen's preview (left with Esc).
  void StampaLista(frmDdtTestLis& l, int dove) {
    const bool foglio = dove == 1;
    Tasto(l, Qt::Key_S, Qt::AltModifier);
    FrmComlinStampa& d = FrmComlinStampaGlob();
    ASSERT_TRUE(prova::AttendiFinche([&] { return d.Caricata() && d.Visible(); }, "il dialogo di stampa"));
    ASSERT_TRUE(prova::AttendiAttiva(d));
    auto opz = d.OpzSta();
    const std::string nome = foglio ? "lista.xlsx" : "lista.pdf";
    if (dove == 2) {
      opz->oiStaVid = stampa::StaVideo;
      Clic(ui::BackendQt::Widget(d.C("CmdStampa")));
      FrmVStampa& v = FrmVStampaGlob();
      ASSERT_TRUE(prova::AttendiFinche(
          [&] { return v.Caricata() && v.Visible() && v.C("LabMsg").Caption() == "Stampa Terminata"; },
          "l'anteprima della lista"));
      ASSERT_TRUE(prova::AttendiAttiva(v));
      Tasto(v, Qt::Key_Escape);
      ASSERT_TRUE(prova::AttendiFinche([&] { return !v.Caricata() || !v.Visible(); }, "l'anteprima chiusa"));
    } else if (foglio) {
      opz->oiStaVid = stampa::StaFile;
      opz->FileForm = stampa::FormExcel;
      opz->FileName = dir_.Percorso(nome);
    } else {
      opz->oiStaVid = stampa::StaStampante;
      opz->osNomeStampante = "PDFCreator";
      opz->ScriviOpzione("PdfNomeFile", 12, vb::Variant(""));
      opz->FileName.clear();
      opz->PathDefault = dir_.Percorso("");
      const std::string pdf = dir_.Percorso(nome);
      RispondiAlDialogo<QFileDialog>([pdf](QFileDialog* fd) {
        fd->selectFile(QString::fromStdString(pdf));
        static_cast<QDialog*>(fd)->accept();
      });
  }
  if (dove != 2) {
    std::remove(dir_.Percorso(nome).c_str());
    Clic(ui::BackendQt::Widget(d.C("CmdStampa")));
    ASSERT_TRUE(prova::AttendiFinche([&] { return dir_.Esiste(nome); }, "il file della lista"));
  }
  prova::LasciaLavorare();
  if (d.Caricata() && d.Visible()) {
    Tasto(d, Qt::Key_Escape);
    ASSERT_TRUE(prova::AttendiFinche([&] { return !d.Caricata() || !d.Visible(); }, "il dialogo chiuso"));
  }
  ASSERT_TRUE(prova::AttendiFinche(ListaDavanti, "la lista davanti dopo la stampa"));
  }

  std::string Detti() const {
    std::string s;
    for (const auto& m : qt_.messaggi) s += "[" + m + "] ";
    for (const auto& m : messaggi_) s += "{" + m + "} ";
    return s;
  }

  std::unique_ptr<prova::DatabaseServer> server_;
};

// Ten DDTs in the list, printed to the PDF printer in the dialog's font
// (Arial 10) and in one chosen larger with "Scegli Font" (too large for a
// portrait sheet to hold every column whole): every customer's code reads
// whole in the file.
TEST_F(ListaDaTastiQt, ThePrintedListOfTenDdtsKeepsTheCustomersCodesWhole) {
  AltriDdt(6);
  frmDdtTest& f = Pronta();
  ApriECerca(f, 10);
  frmDdtTestLis& l = FrmDdtTestLis();
  for (int punti : {0, 16}) {
    SCOPED_TRACE(punti);
    Tasto(l, Qt::Key_S, Qt::AltModifier);
    FrmComlinStampa& d = FrmComlinStampaGlob();
    ASSERT_TRUE(prova::AttendiFinche([&] { return d.Caricata() && d.Visible(); }, "il dialogo di stampa")) << Detti();
    ASSERT_TRUE(prova::AttendiAttiva(d));
    if (punti) {
      RispondiAlDialogo<QFontDialog>([&](QFontDialog* fd) {
        fd->setCurrentFont(QFont("Arial", punti));
        fd->accept();
      });
      Clic(ui::BackendQt::Widget(d.C("CmdSceFont")));
      prova::LasciaLavorare();
    }
    auto opz = d.OpzSta();
    opz->oiStaVid = stampa::StaStampante;
    opz->osNomeStampante = "PDFCreator";
    opz->ScriviOpzione("PdfNomeFile", 12, vb::Variant(""));
    opz->FileName.clear();
    opz->PathDefault = dir_.Percorso("");
    const std::string nome = "lista" + std::to_string(punti) + ".pdf", pdf = dir_.Percorso(nome);
    RispondiAlDialogo<QFileDialog>([&](QFileDialog* fd) {
      fd->selectFile(QString::fromStdString(pdf));
      static_cast<QDialog*>(fd)->accept();
    });
    Clic(ui::BackendQt::Widget(d.C("CmdStampa")));
    ASSERT_TRUE(prova::AttendiFinche([&] { return dir_.Esiste(nome); }, "il PDF della lista")) << Detti();
    prova::LasciaLavorare();
    const std::string testo = prova::TestoPdf(pdf);
    ASSERT_NE(testo.find("Lista Testate DDT"), std::string::npos) << testo;
    // Every row's code, whole: three of each customer (a demo DDT and two
    // copies), one of the company's own.
    auto volte = [&](const std::string& s) {
      int n = 0;
      for (size_t p = testo.find(s); p != std::string::npos; p = testo.find(s, p + 1)) ++n;
      return n;
    };
    EXPECT_EQ(volte("04-01-0012"), 3) << testo;
    EXPECT_EQ(volte("04-01-0013"), 3) << testo;
    EXPECT_EQ(volte("04-01-0014"), 3) << testo;
    EXPECT_EQ(volte("04-01-0001"), 1) << testo;
    EXPECT_EQ(testo.find("04-0\u2026"), std::string::npos) << testo;
    if (d.Caricata() && d.Visible()) {
      Tasto(d, Qt::Key_Escape);
      ASSERT_TRUE(prova::AttendiFinche([&] { return !d.Visible() || !d.Caricata(); }, "il dialogo chiuso"));
    }
    ASSERT_TRUE(prova::AttendiFinche(ListaDavanti, "la lista davanti"));
  }
}

// The list written to a spreadsheet from its print dialog, with a DDT
// numbered 1000, two not printed yet, one with a document prefix and one
// without. Read back by openpyxl, under the system's python: each row's
// number is a plain integer, never grouped (1000, not "1.000"); the state
// of a DDT not printed yet is an empty cell, not a blank one; "Documento"
// holds what the list's grid shows, or nothing where it shows nothing.
TEST_F(ListaDaTastiQt, TheSpreadsheetHoldsNumbersStatesAndDocumentsAsTheListShowsThem) {
  Sql("Update DdtTest Set NumRif = 1000 Where Anno = 2026 And NumRif = 4");
  Sql("Update DdtTest Set PreDoc = 'B' Where Anno = 2026 And NumRif = 2");
  frmDdtTest& f = Pronta();
  ApriECerca(f, 4);
  frmDdtTestLis& l = FrmDdtTestLis();
  ASSERT_NO_FATAL_FAILURE(StampaLista(l, 1));
  // One line a row: the number (its kind and format), the state, the
  // document as the sheet shows it and its format; an empty cell is None.
  const std::string letto = dir_.Percorso("lista.txt");
  ASSERT_EQ(std::system(("/usr/bin/python3 -c \"import sys,openpyxl; "
                         "ws = openpyxl.load_workbook(sys.argv[1]).active; "
                         "t = [c.value for c in ws[1]]; n, s, d = (t.index(x) + 1 for x in sys.argv[2:5]); "
                         "[print(ws.cell(r, n).value, type(ws.cell(r, n).value).__name__, ws.cell(r, n).number_format, "
                         "repr(ws.cell(r, s).value), repr(ws.cell(r, d).value if ws.cell(r, d).value is None else "
                         "str(ws.cell(r, d).value)), ws.cell(r, d).number_format, sep='|') "
                         "for r in range(2, ws.max_row + 1)]\" '" +
                         dir_.Percorso("lista.xlsx") + "' Numero Stato Documento > '" + letto + "'")
                            .c_str()),
            0);
  std::vector<std::string> foglio = vb::Split(dir_.Leggi("lista.txt"), "\n");
  while (!foglio.empty() && foglio.back().empty()) foglio.pop_back();
  // The same rows as the grid shows them on the screen.
  ui::Griglia& g = l.dbgRiga();
  auto* vista = qobject_cast<QTableView*>(ui::BackendQt::Widget(g));
  ASSERT_NE(vista, nullptr);
  auto mostrato = [&](int riga, const std::string& titolo) {
    for (int c = 0; c < g.NumColonne(); ++c)
      if (g.Colonna(c).Caption == titolo)
        return vb::Trim(vista->model()->data(vista->model()->index(riga, c)).toString().toStdString());
    ADD_FAILURE() << "no column " << titolo;
    return std::string();
  };
  auto cella = [](const std::string& testo) { return testo.empty() ? std::string("None") : "'" + testo + "'"; };
  ASSERT_EQ(static_cast<int>(foglio.size()), vista->model()->rowCount()) << dir_.Leggi("lista.txt");
  std::string visti;
  for (int r = 0; r < vista->model()->rowCount(); ++r) {
    const std::string numero = mostrato(r, "Numero"), documento = mostrato(r, "Documento");
    const std::vector<std::string> v = vb::Split(foglio[static_cast<size_t>(r)], "|");
    ASSERT_EQ(v.size(), 6u) << foglio[static_cast<size_t>(r)];
    EXPECT_EQ(v[0] + "|" + v[1] + "|" + v[2], numero + "|int|0");
    EXPECT_EQ(v[3], cella(mostrato(r, "Stato"))) << numero;
    // A document that is a plain number may be a number cell, shown the
    // same: never grouped either.
    EXPECT_EQ(v[4], cella(documento)) << numero;
    EXPECT_EQ(v[5].find(','), std::string::npos) << numero << " " << v[5];
    visti += numero + ":" + v[3] + ":" + documento + " ";
  }
  // The grid's number never grouped, the prefix before the document's
  // number; before the print no state in the sheet and no document.
  EXPECT_EQ(visti, "1:'Evaso':1 2:'Stampato':B/2 3:None: 1000:None: ");
}

// One way a user uses the list and leaves it, then the header's Alt+L.
struct Giro {
  std::string nome;
  std::function<void(frmDdtTest&, frmDdtTestLis&)> fai;
  bool chiude = true;  // the list goes (else it stays behind the header)
};

// However the list was used and left, the header's key brings it back in
// front with its search working, every time; the header's own keys work
// in between.
TEST_F(ListaDaTastiQt, TheHeadersKeyOpensTheListAgainHoweverItWasClosed) {
  frmDdtTest& f = Pronta();
  QWidget* testata = ui::BackendQt::Finestra(f);
  auto chiudi = [](frmDdtTestLis& l) { ASSERT_TRUE(Clicca(l.C("tolComlin"), "Chiudi")); };
  const std::vector<Giro> giri = {
      {"Chiudi", [&](frmDdtTest&, frmDdtTestLis& l) { chiudi(l); }},
      {"Alt+H", [&](frmDdtTest&, frmDdtTestLis& l) { Tasto(l, Qt::Key_H, Qt::AltModifier); }},
      {"Esc", [&](frmDdtTest&, frmDdtTestLis& l) { Tasto(l, Qt::Key_Escape); }},
      {"la casella di chiusura", [&](frmDdtTest&, frmDdtTestLis& l) { ui::BackendQt::Finestra(l)->close(); }},
      {"Torna", [&](frmDdtTest&, frmDdtTestLis& l) { ASSERT_TRUE(Clicca(l.C("tolComlin"), "Torna")); }},
      {"Seleziona",
       [&](frmDdtTest& t, frmDdtTestLis& l) {
         ASSERT_TRUE(Clicca(l.C("tolComlin"), "Seleziona"));
         ASSERT_TRUE(prova::AttendiFinche([&] { return t.ogComPag().oiFlagOpe() == 1; }, "il DDT scelto"));
       },
       false},
      {"la stampa, poi Chiudi",
       [&](frmDdtTest&, frmDdtTestLis& l) {
         StampaLista(l, 0);
         chiudi(l);
       }},
      {"il foglio di calcolo, poi Chiudi",
       [&](frmDdtTest&, frmDdtTestLis& l) {
         StampaLista(l, 1);
         chiudi(l);
       }},
      {"l'anteprima a video, poi Chiudi",
       [&](frmDdtTest&, frmDdtTestLis& l) {
         StampaLista(l, 2);
         chiudi(l);
       }},
      {"Alt+A nella testata, poi Chiudi",
       [&](frmDdtTest& t, frmDdtTestLis& l) {
         chiudi(l);
         ASSERT_TRUE(prova::AttendiAttiva(testata));
         Tasto(t, Qt::Key_A, Qt::AltModifier);
         prova::LasciaLavorare();
       }},
      {"Chiudi, poi un DDT stampato nella testata",
       [&](frmDdtTest& t, frmDdtTestLis& l) {
         chiudi(l);
         ASSERT_TRUE(prova::AttendiAttiva(testata));
         Tasto(t, Qt::Key_V, Qt::AltModifier);
         prova::LasciaLavorare();
         Cerca(t, "2");
         ASSERT_TRUE(prova::AttendiFinche([&] { return t.ogComPag().oiFlagOpe() == 1; }, "il DDT 2"));
       }},
      {"Chiudi, poi un DDT nuovo nella testata, lasciato con Alt+A",
       [&](frmDdtTest& t, frmDdtTestLis& l) {
         chiudi(l);
         ASSERT_TRUE(prova::AttendiAttiva(testata));
         risposteBox_.assign(1, vb::vbNo);
         Tasto(t, Qt::Key_V, Qt::AltModifier);
         prova::LasciaLavorare();
         Cerca(t, "0");
         ASSERT_TRUE(prova::AttendiFinche([&] { return t.ogComPag().oiFlagOpe() == 2; }, "il DDT nuovo"));
         risposteBox_.assign(1, vb::vbNo);
         Tasto(t, Qt::Key_A, Qt::AltModifier);
         prova::LasciaLavorare();
         risposteBox_.clear();
       }},
  };
  frmDdtTestLis& l = FrmDdtTestLis();
  for (int volta = 0; volta < 2; ++volta)
    for (const Giro& g : giri) {
      SCOPED_TRACE(g.nome + " " + std::to_string(volta));
      ASSERT_TRUE(prova::AttendiAttiva(testata));
      ASSERT_TRUE(prova::AttendiFinche([&] { return !f.C("timComPag").Enabled(); }, "la testata pronta"));
      ApriECerca(f, 4);
      g.fai(f, l);
      prova::LasciaLavorare();
      if (g.chiude) {
        ASSERT_TRUE(prova::AttendiFinche([&] { return !l.Visible() || !l.Caricata(); }, "la lista chiusa"));
      }
      if (!g.chiude) testata->activateWindow();
    }
  ASSERT_TRUE(prova::AttendiAttiva(testata));
  ApriECerca(f, 4);
}

// The list closed after another program's window had the keyboard (the
// spreadsheet or the PDF the list was printed to, read in their own
// programs): the keyboard goes back to the header the list serves, not to
// the window the desktop focused last, where the header's Alt+L would then
// land. However the list is left.
TEST_F(ListaDaTastiQt, TheListClosedAfterAnotherProgramHandsTheKeyboardBackToTheHeader) {
  frmDdtTest& f = Pronta();
  QWidget* testata = ui::BackendQt::Finestra(f);
  frmDdtTestLis& l = FrmDdtTestLis();
  const std::vector<Giro> giri = {
      {"Chiudi", [](frmDdtTest&, frmDdtTestLis& l) { ASSERT_TRUE(Clicca(l.C("tolComlin"), "Chiudi")); }},
      {"Alt+H", [](frmDdtTest&, frmDdtTestLis& l) { Tasto(l, Qt::Key_H, Qt::AltModifier); }},
      {"Esc", [](frmDdtTest&, frmDdtTestLis& l) { Tasto(l, Qt::Key_Escape); }},
      {"la casella di chiusura", [](frmDdtTest&, frmDdtTestLis& l) { ui::BackendQt::Finestra(l)->close(); }},
      {"Torna", [](frmDdtTest&, frmDdtTestLis& l) { ASSERT_TRUE(Clicca(l.C("tolComlin"), "Torna")); }},
  };
  for (const Giro& g : giri) {
    SCOPED_TRACE(g.nome);
    ASSERT_TRUE(prova::AttendiAttiva(testata));
    ApriECerca(f, 4);
    // Another program's window takes the keyboard, then the user comes
    // back to the list.
    QWidget altro(nullptr, Qt::Window);
    altro.setWindowTitle("Foglio di calcolo");
    altro.resize(400, 300);
    altro.show();
    altro.activateWindow();
    ASSERT_TRUE(prova::AttendiAttiva(&altro));
    QWidget* lista = ui::BackendQt::Finestra(l);
    lista->raise();
    lista->activateWindow();
    ASSERT_TRUE(prova::AttendiFinche(ListaDavanti, "la lista di nuovo davanti"));
    g.fai(f, l);
    ASSERT_TRUE(prova::AttendiFinche([&] { return !l.Visible() || !l.Caricata(); }, "la lista chiusa"));
    EXPECT_TRUE(prova::AttendiAttiva(testata)) << "la tastiera è rimasta a \""
                                               << (QApplication::activeWindow()
                                                       ? QApplication::activeWindow()->windowTitle().toStdString()
                                                       : std::string("nessuna finestra del programma"))
                                               << "\"";
    altro.hide();
  }
  ASSERT_TRUE(prova::AttendiAttiva(testata));
  ApriECerca(f, 4);
}

// "Stampa dati della lista" opens at its own place every time, the design's
// top left corner kept within the screen, with its whole frame on the
// screen: never where the window manager finds room (the bottom right
// corner of a desktop whose top left the header and the list hold).
TEST_F(ListaDaTastiQt, ThePrintDialogOpensAtItsOwnPlaceWholeOnTheScreen) {
  frmDdtTest& f = Pronta();
  ApriECerca(f, 4);
  frmDdtTestLis& l = FrmDdtTestLis();
  FrmComlinStampa& d = FrmComlinStampaGlob();
  QRect prima;
  for (int volta = 0; volta < 2; ++volta) {
    SCOPED_TRACE(volta);
    Tasto(l, Qt::Key_S, Qt::AltModifier);
    ASSERT_TRUE(prova::AttendiFinche([&] { return d.Caricata() && d.Visible(); }, "il dialogo di stampa")) << Detti();
    QWidget* fin = ui::BackendQt::Finestra(d);
    ASSERT_TRUE(prova::AttendiAttiva(fin));
    const QRect cornice = fin->frameGeometry(), schermo = fin->screen()->availableGeometry();
    EXPECT_TRUE(schermo.contains(cornice)) << cornice.x() << "," << cornice.y() << " " << cornice.width() << "x"
                                           << cornice.height();
    // The design's place, the screen's top left corner.
    EXPECT_EQ(cornice.topLeft(), schermo.topLeft());
    if (volta == 0) prima = cornice;
    else EXPECT_EQ(cornice, prima);
    Tasto(d, Qt::Key_Escape);
    ASSERT_TRUE(prova::AttendiFinche([&] { return !d.Caricata() || !d.Visible(); }, "il dialogo chiuso"));
    ASSERT_TRUE(prova::AttendiFinche(ListaDavanti, "la lista davanti"));
  }
}

}  // namespace
