// "Scelta della modalità di stampa" on the screen (Qt, offscreen): the window
// with each destination's pane and the option-saving panel; captions whole,
// nothing covering anything else.
#include <QApplication>
#include <QTableWidget>

#include <cstdlib>

#include "common/Globali.h"
#include "platform/linguaggio/MsgBox.h"
#include "platform/qt/ControlliInteri.h"
#include "platform/stampa/Stampanti.h"
#include "platform/ui/Headless.h"
#include "print/FrmSceltaStam.h"
#include "support/CartellaTemp.h"

namespace prova {
namespace {

// Only name and port are set, the rest keeps its defaults. The port is what a chosen row later
// leaves in NomePorta.
stampa::Stampante Prt(const std::string& nome, const std::string& porta) {
  stampa::Stampante p;
  p.DeviceName = nome;
  p.Port = porta;
  return p;
}

// The window and its services are globals that outlive each test, so SetUp replaces what reaches
// outside the process and TearDown puts it back.
class SceltaStamQt : public ::testing::Test {
 protected:
  // googletest runs this once, before the first fixture object and thus before its qt_ member is
  // constructed.
  static void SetUpTestSuite() { AvviaQtProva(); }
  void SetUp() override {
    ui::ImpostaBackend(&qt_);
    // Every message box is answered OK at once, so none can hold up a test; the previous handler
    // is kept for TearDown.
    vecchio_ = vb::ImpostaGestoreMsgBox([](const std::string&, int, const std::string&) {
      return static_cast<int>(vb::vbOK);
    });
    FrmSceltaStam::Servizi& s = FrmSceltaStam::Serv();
    // The order matters: the click on row 3 in the first test expects Ufficio, the third entry.
    s.Stampanti = [] {
      return std::vector<stampa::Stampante>{Prt("PDFCreator", "PDF:"), Prt("Laser1", "cups:Laser1"),
                                            Prt("Ufficio", "cups:Ufficio")};
    };
    // The same trays and papers for whichever printer and port is asked.
    s.Capacita = [](const std::string&, const std::string&) {
      return FrmSceltaStam::Cassetti{{{1, "Superiore"}, {7, "Automatico"}}, {{9, "A4"}, {1, "Letter"}}};
    };
    s.LeggiParEmail = [](const std::string& n) {
      if (n == "StampeEmail" || n == "UsaPdfCreator") return vb::Variant("S");
      if (n == "EmailTo1") return vb::Variant("ufficio@esempio.it");
      return vb::Variant("");
    };
    s.ParPers = [](const std::string&, const std::string&) { return std::string(); };
    // The window's look, not this machine's printers: without a CUPS server
    // the check would stop on its message window.
    s.VerifStampante = [](const std::string&, const std::string&) { return true; };
    s.LeggiParMenu = [](const std::string& n) {
      return vb::Variant(n == "EmailTipoNum" ? "1" : n == "EmailServerSMTP1" ? "smtp.esempio.it" : "");
    };
    // Writes are dropped, so nothing a test does in the window changes stored parameters.
    s.ScriviParMenu = [](const std::string&, const vb::Variant&) {};
    G().gsFileIni = dir_.Percorso("t.ini");
  }
  void TearDown() override {
    FrmSceltaStam& f = FrmSceltaStamGlob();
    if (f.Caricata()) {
      // A loaded window must already have its options here, or this dereferences null: the tests
      // assign ogOpzSta right after Load, before the first ASSERT that could end them.
      f.ogOpzSta->oiStaVid = stampa::StaVideo;
      f.Unload();
    }
    f.ogOpzSta.reset();
    FrmSceltaStam::ServiziPredefiniti();
    vb::ImpostaGestoreMsgBox(vecchio_);
    // Comes after Unload, which still needs the Qt backend, and before qt_ is destroyed with the
    // fixture, so no pointer to it is left behind.
    ui::ImpostaBackend(nullptr);
    G().gsFileIni.clear();
  }
  // Overlaps among the controls of one container only (the panes and the
  // panel lie over the window by design).
  static void NessunaSovrapposizioneIn(ui::Form& f, const std::string& contenitore) {
    // Takes only shown controls lying directly in a container of exactly this name; those nested
    // deeper need a call with their own container's name. If none match, the check passes without
    // testing anything.
    std::vector<ui::Controllo*> v;
    for (const auto& c : f.Controlli())
      if (MostratoQt(*c) && c->Container() && c->Container()->Name() == contenitore) v.push_back(c.get());
    for (size_t i = 0; i < v.size(); ++i) {
      const ui::Controllo& a = *v[i];
      EXPECT_LE(a.Left() + a.Width(), a.Container()->Width()) << a.Name() << "(" << a.Index() << ")";
      EXPECT_LE(a.Top() + a.Height(), a.Container()->Height()) << a.Name() << "(" << a.Index() << ")";
      for (size_t j = i + 1; j < v.size(); ++j) {
        const ui::Controllo& b = *v[j];
        // The members of a control array share one name, and positions count from each one's own
        // container, so controls of different containers can't be compared.
        if (a.Container() != b.Container()) continue;
        // Strict comparisons: touching edges are no overlap. With a at Left 0, Width 100 and b at
        // Left 100, 100 < 100 fails and copre is false.
        const bool copre = a.Left() < b.Left() + b.Width() && b.Left() < a.Left() + a.Width() &&
                           a.Top() < b.Top() + b.Height() && b.Top() < a.Top() + a.Height();
        EXPECT_FALSE(copre) << a.Name() << "(" << a.Index() << ") / " << b.Name() << "(" << b.Index() << ")";
      }
    }
  }

  ui::BackendQt qt_;
  CartellaTemp dir_{"sceltaqt"};
  vb::GestoreMsgBox vecchio_;
};

TEST_F(SceltaStamQt, TheWindowWithEachPaneAndTheSavingPanel) {
  // Shared with the window, so the test reads the user's choice back from this same object after
  // the click.
  auto opz = std::make_shared<stampa::OpzioniStampa>();
  opz->CodStampa = "StaProva";
  opz->oiStaVid = stampa::StaStampante;
  opz->osNomeStampante = "Laser1";
  opz->FileName = "/home/utente/Documenti/elenco-ddt.csv";
  opz->FisFileName = "cups:Laser1";
  FrmSceltaStam& f = FrmSceltaStamGlob();
  f.Load();
  f.ogOpzSta = opz;
  ASSERT_TRUE(f.VisDecodOk());
  f.Show();
  const char* nomi[4] = {"scelta-stampante.png", "scelta-video.png", "scelta-file.png", "scelta-fissa.png"};
  for (int i = 0; i < 4; ++i) {
    ui::utente::Clicca(f.C("OptStampaSu", i));
    LasciaLavorare();
    EXPECT_TRUE(MostratoQt(f.C("FraOpz", i)));
    // Samples one other pane, the next in the circle: for i = 3 it is pane 0.
    EXPECT_FALSE(MostratoQt(f.C("FraOpz", (i + 1) % 4)));
    NessunaSovrapposizioneIn(f, "FraOpz");
    NessunaSovrapposizioneIn(f, "Fra");
    FotoControllata(f, nomi[i]);
  }
  ui::utente::Clicca(f.C("ComSalOpz"));
  LasciaLavorare();
  EXPECT_TRUE(MostratoQt(f.C("PicSalPar")));
  DidascalieIntere(f);
  NessunaSovrapposizioneIn(f, "PicSalPar");
  EXPECT_TRUE(ui::SalvaSchermata(f, FileSchermata("scelta-salva-opzioni.png")));
  ui::utente::Clicca(f.C("ComAnnulla"));
  // The loop ended on option 3, so the first one is chosen again before the printer grid is used.
  ui::utente::Clicca(f.C("OptStampaSu", 0));
  // A click on a printer's row chooses it.
  LasciaLavorare();
  auto* griglia = qobject_cast<QTableWidget*>(ui::BackendQt::Widget(f.GriPri()));
  ASSERT_NE(griglia, nullptr);
  // The signal is emitted directly, with no mouse position involved. Printer rows count from 1:
  // row 3 is the third printer, and the choice moves from Laser1 to Ufficio.
  emit griglia->cellClicked(3, 1);
  EXPECT_EQ(opz->osNomeStampante, "Ufficio");
  EXPECT_EQ(opz->NomePorta, "cups:Ufficio");
  ui::utente::Clicca(f.C("ComParIniPE"));
  LasciaLavorare();
  EXPECT_TRUE(MostratoQt(f.C("PicPdfEmail")));
  DidascalieIntere(f);
  NessunaSovrapposizioneIn(f, "PicPdfEmail");
  NessunaSovrapposizioneIn(f, "PicEmailAttiva");
  EXPECT_TRUE(ui::SalvaSchermata(f, FileSchermata("scelta-pdf-email.png")));
}

// The program's own services on the private CUPS server of the test
// script: the grid lists its queues and the PDF printer, the tray and
// paper lists those of the queue with the legacy codes.
TEST_F(SceltaStamQt, TheWindowOnARealQueueWithItsTraysAndPapers) {
  if (!std::getenv("CUPS_SERVER")) GTEST_SKIP() << "server CUPS di prova assente (scripts/cups.sh start)";
  // Drops the fakes from SetUp, so printers, capabilities and the printer check are the real ones.
  // It must precede the assignments below, which it would otherwise undo.
  FrmSceltaStam::ServiziPredefiniti();
  FrmSceltaStam::Servizi& s = FrmSceltaStam::Serv();
  s.LeggiParEmail = [](const std::string& n) {
    return vb::Variant(n == "StampeEmail" || n == "UsaPdfCreator" ? "S" : "");
  };
  s.ParPers = [](const std::string&, const std::string&) { return std::string(); };
  s.LeggiParMenu = [](const std::string&) { return vb::Variant(""); };
  s.OSPlatform = [] { return 1; };
  auto opz = std::make_shared<stampa::OpzioniStampa>();
  opz->CodStampa = "StaProva";
  opz->oiStaVid = stampa::StaStampante;
  opz->osNomeStampante = "Ufficio";
  // Tray 2 and paper 9 are stored before the window loads, and must come back as the selected
  // entries of the two lists.
  opz->ScriviOpzione("NumCassetto", 12, vb::Variant(2));
  opz->ScriviOpzione("NumTipoCarta", 12, vb::Variant(9));
  FrmSceltaStam& f = FrmSceltaStamGlob();
  f.Load();
  f.ogOpzSta = opz;
  ASSERT_TRUE(f.VisDecodOk());
  f.Show();
  ASSERT_TRUE(AttendiIncorniciata(f));
  // The tray is compared as a whole entry, its number padded to six places; the paper below only
  // by the number taken from its entry.
  EXPECT_EQ(f.C("cboCassetti").Text(), "     2 - Lower");
  EXPECT_EQ(stampa::NumeroDaVoce(f.C("cboTipoCarta").Text()), 9);
  EXPECT_GE(f.GriPri().Rows(), 4);
  NessunaSovrapposizioneIn(f, "FraOpz");
  FotoControllata(f, "scelta-stampante-cups.png");
}

}  // namespace
}  // namespace prova
