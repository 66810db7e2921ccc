// The program's windows on a real-sized screen (1600 x 1000 at 96 dpi, the
// offscreen platform told so), loaded on the demo company: each walked
// widget by widget for text that does not fit and widgets that cover one
// another, and pictured into the tests' folder to be looked at.
#include <QApplication>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "ddt/header/frmDdtTestLis.h"
#include "ddt/header/qt/QtTestata.h"
#include "ddt/lines/RigheProva.h"
#include "expenses/frmSpeseDoc.h"
#include "platform/qt/BackendQt.h"
#include "platform/qt/ProvaQt.h"
#include "startup/qt/Impaginazione.h"

namespace prova {
namespace {

using namespace dati::demo;

// The line grid: free texts.
const std::set<std::string> kLiberiRighe = {"_Descrizione", "Descrizione", "NotaSopra", "NotaSotto"};
const std::set<std::string> kStrettiRighe = {};

class ImpaginazioneQt : public RigheProva {
 protected:
  static void SetUpTestSuite() {
    SchermoVero();
    AvviaQtProva();
  }
  void SetUp() override {
    RigheProva::SetUp();
    ui::ImpostaBackend(&qt_);
    Param("Fat.DocDdt", kDocDdt);
    G().gsTabSpese = "DdtSpese";
  }
  void TearDown() override {
    frmSpeseDoc& s = FrmSpeseDoc();
    if (s.Caricata()) {
      s.ofrmTest = nullptr;
      if (s.ogComlin().Recordset() && s.ogComlin().Recordset()->InModifica()) s.ogComlin().Recordset()->CancelUpdate();
      s.Unload();
    }
    s.ofrmTest = nullptr;
    if (l_ && l_->Caricata()) l_->Unload();
    l_.reset();
    RigheProva::TearDown();
  }

  // The walk and the picture of one window.
  void Controlla(ui::Form& f, const std::string& foto, const std::set<std::string>& liberi = {},
                 const std::set<std::string>& stretti = {}) {
    Impagina(f, foto, liberi, stretti);
  }

  // Every button of a toolbar shows a picture, each its own.
  static void BarraConFigure(ui::Controllo& barra) {
    auto* b = qobject_cast<QToolBar*>(ui::BackendQt::Widget(barra));
    ASSERT_NE(b, nullptr);
    std::set<qint64> viste;
    for (QAction* a : b->actions()) {
      if (a->isSeparator() || !a->isVisible()) continue;
      EXPECT_FALSE(a->icon().isNull()) << barra.Name() << ": " << a->data().toString().toStdString();
      const qint64 chiave = a->icon().pixmap(16, 16).toImage().cacheKey();
      (void)chiave;
      const QString nome = a->icon().name();
      EXPECT_TRUE(viste.insert(qHash(nome)).second || nome.isEmpty())
          << barra.Name() << ": " << a->data().toString().toStdString() << " repeats " << nome.toStdString();
      EXPECT_FALSE(a->toolTip().isEmpty()) << a->data().toString().toStdString();
    }
  }

  BackendImpaginazione qt_;
  std::unique_ptr<frmDdtTestLis> l_;
};

TEST_F(ImpaginazioneQt, TheScreenIsADesktopOne) {
  QScreen* s = QGuiApplication::primaryScreen();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->geometry().size(), DimensioniSchermo());
  EXPECT_DOUBLE_EQ(s->logicalDotsPerInchX(), 96.0);
}

TEST_F(ImpaginazioneQt, TheHeaderOnEachPage) {
  Param("Fat.DescLibTest1", "Colore");
  Param("Fat.DescLibTest2", "Imballo");
  frmDdtTest& f = Mostra(kDdtModificabile);
  ASSERT_EQ(f.oiLoadOk(), 1);
  BarraConFigure(f.C("tolComPag"));
  ui::Controllo& schede = f.C("TasPagine");
  for (int tab = 1; tab <= schede.NumElementi(); ++tab) {
    if (tab == 1) f.SistemaPagina(0, false);
    else schede.SetSelectedTab(tab);
    Controlla(f, "layout-testata-" + std::to_string(tab) + ".png", {"_Descrizione", "NotaSopra", "NotaSotto"});
  }
  // The documents of origin headed by captions a user reads.
  auto& prov = static_cast<ui::Griglia&>(f.C("dbgProvenienza"));
  for (int c = 0; c < prov.NumColonne(); ++c)
    for (const char* campo : {"AnnoRiferim", "NumRiferim", "NumDoc", "DataDoc"})
      EXPECT_NE(prov.Colonna(c).Caption, campo);
  EXPECT_TRUE(qt_.messaggi.empty()) << qt_.messaggi.front();
}

TEST_F(ImpaginazioneQt, TheHeaderGridLeavesEmptyWhatADescriptiveLineHasNot) {
  Sql("Insert into DdtDett (Anno, NumRif, RigDet, RigLiv, TipoRiga, NotaSopra, Qta, ValUnitario, ValTotale)"
      " Values (2026, " + std::to_string(kDdtModificabile) + ", 90, 900, 'D', 'Consegna al piano', 0, 0, 0)");
  // and a command line, with no values and no account either
  Sql("Insert into DdtDett (Anno, NumRif, RigDet, RigLiv, TipoRiga, Comando, NotaSopra, Qta, ValUnitario, ValTotale)"
      " Values (2026, " + std::to_string(kDdtModificabile) + ", 91, 910, 'C', 'SALTO', 'pagina', 0, 0, 0)");
  frmDdtTest& f = Mostra(kDdtModificabile);
  ui::Griglia& g = f.GrigliaDett();
  int descrizione = -1;
  for (int c = 0; c < g.NumColonne(); ++c)
    if (g.Colonna(c).Caption == "_Descrizione") descrizione = c;
  ASSERT_GE(descrizione, 0);
  for (const char* testo : {"Consegna al piano", "SALTO pagina"}) {
    long riga = -1;
    for (long r = 0; r < g.NumRighe(); ++r)
      if (g.TestoCella(r, descrizione) == testo) riga = r;
    ASSERT_GE(riga, 0) << testo;
    int vuote = 0;
    for (int c = 0; c < g.NumColonne(); ++c) {
      const std::string titolo = g.Colonna(c).Caption;
      if (titolo == "Quantità" || titolo == "Prz_Unitario" || titolo == "Prz_Totale" || titolo == "ContoRicavo") {
        EXPECT_EQ(g.TestoCella(riga, c), "") << testo << ": " << titolo;
        ++vuote;
      }
    }
    EXPECT_EQ(vuote, 4) << "the columns looked at";
  }
  // An article line keeps its values and its account.
  for (int c = 0; c < g.NumColonne(); ++c)
    if (g.Colonna(c).Caption == "ContoRicavo") {
      EXPECT_EQ(g.TestoCella(0, c), "60-01-0001");
    }
}

TEST_F(ImpaginazioneQt, TheHeaderMaximisedWhenItsLoadSaysSo) {
  G().gsStatoFinestra = "2";
  frmDdtTest& f = Testata();
  ASSERT_EQ(f.oiLoadOk(), 1);
  QWidget* fin = ui::BackendQt::Finestra(f);
  ASSERT_NE(fin, nullptr);
  EXPECT_EQ(f.WindowState(), ui::vbMaximized);
  // the window manager takes its moment to maximise it; the frame then
  // fills the room of the screen (on the offscreen screen, with no frame,
  // the window does)
  const QSize spazio = QGuiApplication::primaryScreen()->availableGeometry().size();
  EXPECT_TRUE(AttendiFinche([&] { return fin->isMaximized() && fin->frameGeometry().size() == spazio; },
                            "la testata ingrandita a tutto lo spazio dello schermo"));
  EXPECT_TRUE(fin->isMaximized());
  EXPECT_EQ(fin->frameGeometry().size(), spazio);
}

TEST_F(ImpaginazioneQt, TheList) {
  frmDdtTestLis& l = ListaDeiQuattroDdt(l_);
  LasciaLavorare();
  ASSERT_EQ(l.dbgRiga().NumRighe(), 4);
  BarraConFigure(l.C("tolComlin"));
  Controlla(l, "layout-lista.png", {"Descrizione", "Rif.Cliente", "Note", "Documento"});
}

TEST_F(ImpaginazioneQt, TheListOpenedAgainKeepsItsTitleAndCountsNothingBeforeASearch) {
  l_ = std::make_unique<frmDdtTestLis>();
  frmDdtTestLis& l = *l_;
  const std::string titolo = "Lista Testate DDT - " + G().gsDescAzie;
  for (int volta = 1; volta <= 2; ++volta) {
    l.Load();
    l.Show();
    AttendiFinestra(l);
    EXPECT_EQ(l.Caption(), titolo) << "opening " << volta;
    EXPECT_EQ(l.C("txtRiga").Text(), "") << "opening " << volta;
    if (volta == 1) {
      l.txt(160).SetText("");
      l.ButtonComando("AzzSel");
      ui::utente::Scegli(l.cob(150), 3);
      l.ButtonComando("Ricerca");
      EXPECT_EQ(l.C("txtRiga").Text(), "1 / 4");
      l.Unload();
    }
  }
  Controlla(l, "layout-lista-prima-della-ricerca.png");
}

TEST_F(ImpaginazioneQt, TheLinesOnEachPage) {
  frmDDTDett& d = Righe(kDdtModificabile);
  BarraConFigure(d.C("tolLinPag"));
  Controlla(d, "layout-righe-1.png", kLiberiRighe, kStrettiRighe);
  d.C("TasPagine").SetSelectedTab(2);
  d.C("PicDati", 1).SetVisible(false);
  d.C("PicDati", 2).SetVisible(true);
  Controlla(d, "layout-righe-2.png", kLiberiRighe, kStrettiRighe);
  for (int pagina : {3, 4}) {
    d.C("TasPagine").SetSelectedTab(pagina);
    for (int p = 1; p <= 4; ++p) d.C("PicDati", p).SetVisible(p == pagina);
    Controlla(d, "layout-righe-" + std::to_string(pagina) + ".png", kLiberiRighe, kStrettiRighe);
  }
  // The panels of a descriptive line and of a command line, each alone in
  // the article panel's place.
  for (int pannello : {1, 2}) {
    for (int p = 0; p <= 2; ++p) d.C("PicDett", p).SetVisible(p == pannello);
    Controlla(d, pannello == 1 ? "layout-righe-descrittiva.png" : "layout-righe-comando.png", kLiberiRighe,
              kStrettiRighe);
  }
}

TEST_F(ImpaginazioneQt, TheLinesOpenedAgainAtTheSameSize) {
  frmDDTDett& d = Righe(kDdtModificabile);
  const long larghezza = d.Width(), altezza = d.Height();
  const double carattere = d.txt(20).Font().Size;
  d.Unload();
  ASSERT_FALSE(frmDDTDett::Istanza().Caricata());
  frmDDTDett& e = Righe(kDdtModificabile);
  EXPECT_EQ(e.Width(), larghezza);
  EXPECT_EQ(e.Height(), altezza);
  EXPECT_DOUBLE_EQ(e.txt(20).Font().Size, carattere);
  Controlla(e, "layout-righe-di-nuovo.png", kLiberiRighe, kStrettiRighe);
}

// Each window opened a second time looks as it did the first: its size,
// every control's place and font, its toolbar's style.
TEST_F(ImpaginazioneQt, TheHeaderAndItsLinesLookTheSameAtEveryOpening) {
  frmDdtTest& f = Mostra(kDdtModificabile);
  const Impronta testata = ImprontaDi(f);
  f.ButtonComando("Dettaglio");
  ASSERT_TRUE(frmDDTDett::Creata() && frmDDTDett::Istanza().Caricata());
  const Impronta righe = ImprontaDi(frmDDTDett::Istanza());
  frmDDTDett::Istanza().ButtonComando("Chiudi");
  ASSERT_FALSE(frmDDTDett::Istanza().Caricata());
  f.Unload();
  frmDdtTest& g = Mostra(kDdtModificabile);
  StessaImpronta(testata, ImprontaDi(g), "frmDdtTest");
  g.ButtonComando("Dettaglio");
  ASSERT_TRUE(frmDDTDett::Istanza().Caricata());
  StessaImpronta(righe, ImprontaDi(frmDDTDett::Istanza()), "frmDDTDett");
  Controlla(frmDDTDett::Istanza(), "layout-righe-seconda-apertura.png", kLiberiRighe, kStrettiRighe);
}

TEST_F(ImpaginazioneQt, TheExpensesLookTheSameAtEveryOpening) {
  frmDdtTest& f = Mostra(kDdtModificabile);
  f.ButtonComando("Spese");
  frmSpeseDoc& s = FrmSpeseDoc();
  ASSERT_EQ(s.oiLoadOk(), 1);
  const Impronta prima = ImprontaDi(s);
  s.ButtonComando("Chiudi");
  ASSERT_FALSE(s.Caricata());
  f.ButtonComando("Spese");
  ASSERT_EQ(FrmSpeseDoc().oiLoadOk(), 1);
  StessaImpronta(prima, ImprontaDi(FrmSpeseDoc()), "frmSpeseDoc");
  Controlla(FrmSpeseDoc(), "layout-spese-seconda-apertura.png", {"Descrizione"});
  FrmSpeseDoc().ButtonComando("Chiudi");
}

// The list keeps its look through a search and at its next opening.
TEST_F(ImpaginazioneQt, TheListLooksTheSameAfterASearchAndAtEveryOpening) {
  l_ = std::make_unique<frmDdtTestLis>();
  frmDdtTestLis& l = *l_;
  l.Load();
  l.Show();
  const Impronta vuota = ImprontaDi(l);
  l.txt(160).SetText("");
  l.ButtonComando("AzzSel");
  ui::utente::Scegli(l.cob(150), 3);
  l.ButtonComando("Ricerca");
  ASSERT_EQ(l.dbgRiga().NumRighe(), 4);
  StessaImpronta(vuota, ImprontaDi(l), "frmDdtTestLis after \"Ricerca\"");
  l.Unload();
  l.Load();
  l.Show();
  StessaImpronta(vuota, ImprontaDi(l), "frmDdtTestLis");
  l.ButtonComando("Ricerca");
  StessaImpronta(vuota, ImprontaDi(l), "frmDdtTestLis after its second \"Ricerca\"");
}

// The lines of a printed DDT: the mark "Modif.solo righe descr." beside
// the row counter, clear of the grid, at the first opening and the next.
TEST_F(ImpaginazioneQt, TheLinesOfAPrintedDdtAtEveryOpening) {
  frmDDTDett& d = Righe(kDdtStampato);
  ASSERT_EQ(d.label1(28).Caption(), "Modif.solo righe descr.");
  ASSERT_TRUE(d.label1(28).Visible());
  Controlla(d, "layout-righe-stampato.png", kLiberiRighe, kStrettiRighe);
  const Impronta prima = ImprontaDi(d);
  d.ButtonComando("Chiudi");
  ASSERT_FALSE(frmDDTDett::Istanza().Caricata());
  frmDDTDett& e = Righe(kDdtStampato);
  StessaImpronta(prima, ImprontaDi(e), "frmDDTDett");
  Controlla(e, "layout-righe-stampato-di-nuovo.png", kLiberiRighe, kStrettiRighe);
}

TEST_F(ImpaginazioneQt, TheLinesWithTheBarcodeSearch) {
  G().giKeyRicDdt = 1;
  frmDDTDett& d = Righe(kDdtModificabile);
  EXPECT_EQ(d.C("ComTipoRic").Caption(), "Ricerca per Codice a Barre (F9)");
  Controlla(d, "layout-righe-codice-a-barre.png", kLiberiRighe, kStrettiRighe);
  G().giKeyRicDdt = 0;
}

TEST_F(ImpaginazioneQt, TheLinesOfALineWithLevels) {
  G().gsGesTaglie = "S";
  frmDDTDett& d = Righe(kDdtInterno);
  // The level panel of a line with one level row, at its design place:
  // over the grid's rows, clear of the totals and of the headings.
  d.C("picLivelli").SetVisible(true);
  LasciaLavorare();
  QWidget* pannello = ui::BackendQt::Widget(d.C("picLivelli"));
  auto* griglia = qobject_cast<QTableView*>(ui::BackendQt::Widget(d.dbgRiga()));
  ASSERT_NE(pannello, nullptr);
  ASSERT_NE(griglia, nullptr);
  EXPECT_GE(pannello->y(), griglia->y() + griglia->horizontalHeader()->height());
  EXPECT_LE(pannello->y() + pannello->height(), griglia->y() + griglia->height());
  Controlla(d, "layout-righe-livelli.png", kLiberiRighe, kStrettiRighe);
}

// A new line of an article kept in sizes and colours: the level panel the
// article brings up stands over the grid's rows, clear of the totals strip
// and of the grid's headings, and covers no other control; at the first
// opening of the lines and at a later one alike.
void PannelloDiUnaRigaNuova(frmDDTDett& d, const std::string& foto) {
  ASSERT_EQ(d.ButtonComando("Nuovo").ToString(), "");
  LasciaLavorare();
  ui::utente::Digita(d.txt(20), kArticoloTaglie);
  ui::utente::Premi(d, ui::vbKeyTab);
  AttendiFinestra(d);
  ASSERT_TRUE(d.C("picLivelli").Visible()) << d.txt(20).Text();
  QWidget* pannello = ui::BackendQt::Widget(d.C("picLivelli"));
  auto* griglia = qobject_cast<QTableView*>(ui::BackendQt::Widget(d.dbgRiga()));
  ASSERT_NE(pannello, nullptr);
  ASSERT_NE(griglia, nullptr);
  ASSERT_TRUE(pannello->isVisible());
  QWidget* fin = ui::BackendQt::Finestra(d);
  const QRect posto(pannello->mapTo(fin, QPoint()), pannello->size());
  const QRect rete(griglia->mapTo(fin, QPoint()), griglia->size());
  EXPECT_GE(posto.y(), rete.y() + griglia->horizontalHeader()->height()) << "over the grid's headings";
  EXPECT_LE(posto.y() + posto.height(), rete.y() + rete.height()) << "past the grid's rows";
  // nothing else of the window under it but the grid it floats over: the
  // totals strip above the grid among the rest
  int totali = 0;
  for (const auto& c : d.Controlli()) {
    QWidget* w = ui::BackendQt::Widget(*c);
    if (!w || w == pannello || w == griglia || !w->isVisible() || pannello->isAncestorOf(w) ||
        w->isAncestorOf(pannello) || c->tipo() == ui::Tipo::Timer)
      continue;
    if (c->tipo() == ui::Tipo::Label &&
        (c->Caption().rfind("Totale Quantità", 0) == 0 || c->Caption().rfind("Totale Merce", 0) == 0))
      ++totali;
    const QRect altro(w->mapTo(fin, QPoint()), w->size());
    EXPECT_FALSE(posto.adjusted(1, 1, -1, -1).intersects(altro.adjusted(1, 1, -1, -1)))
        << c->Name() << "(" << c->Index() << ") " << altro.x() << "," << altro.y() << " " << altro.width() << "x"
        << altro.height() << " under the panel " << posto.x() << "," << posto.y() << " " << posto.width() << "x"
        << posto.height();
  }
  EXPECT_EQ(totali, 2) << "the totals strip looked at";
  Impagina(d, foto, kLiberiRighe, kStrettiRighe);
  d.ButtonComando("Annulla");
}

TEST_F(ImpaginazioneQt, TheLevelPanelOfANewLineOfAnArticleWithLevels) {
  G().gsGesTaglie = "S";
  Param("Mag.GesTaglie", "S");
  PannelloDiUnaRigaNuova(Righe(kDdtInterno), "layout-righe-livelli-nuova.png");
}

TEST_F(ImpaginazioneQt, TheLevelPanelOfANewLineWhenTheLinesWereOpenedBefore) {
  G().gsGesTaglie = "S";
  Param("Mag.GesTaglie", "S");
  frmDDTDett& d = Righe(kDdtInterno);
  d.ButtonComando("Chiudi");
  ASSERT_FALSE(frmDDTDett::Istanza().Caricata());
  PannelloDiUnaRigaNuova(Righe(kDdtInterno), "layout-righe-livelli-nuova-di-nuovo.png");
}

TEST_F(ImpaginazioneQt, TheExpenses) {
  frmDdtTest& f = Mostra(kDdtModificabile);
  f.ButtonComando("Spese");
  frmSpeseDoc& s = FrmSpeseDoc();
  ASSERT_EQ(s.oiLoadOk(), 1);
  // "TipoAddebito" holds one letter in a column of 300 twips: the column
  // still shows its heading whole.
  Controlla(s, "layout-spese.png", {"Descrizione"});
  s.ButtonComando("Chiudi");
}

}  // namespace
}  // namespace prova
