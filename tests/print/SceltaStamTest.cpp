// "Scelta della modalità di stampa": the opening protocol, the destination
// panes, the file dialogs (a cancel changes nothing), the page range and the
// closing checks, the printer grid with trays and papers, the option-saving
// panel, and the list print dialog opening it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>

#include "common/Globali.h"
#include "platform/linguaggio/MsgBox.h"
#include "platform/sistema/IniFile.h"
#include "platform/linguaggio/Errore.h"
#include "platform/stampa/Stampanti.h"
#include "platform/ui/Headless.h"
#include "print/AziendaUtilStampe.h"
#include "print/FrmComlinStampa.h"
#include "print/FrmSceltaStam.h"
#include "support/BackendMessaggi.h"
#include "support/CartellaTemp.h"

namespace {

// Fills in name and port alone. The other fields keep their defaults, and a test that needs more,
// such as the current paper, sets it afterwards.
stampa::Stampante Prt(const std::string& nome, const std::string& porta) {
  stampa::Stampante p;
  p.DeviceName = nome;
  p.Port = porta;
  return p;
}

using ui::utente::Clicca;

class SceltaStam : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::ImpostaBackend(&backend_);
    vecchio_ = vb::ImpostaGestoreMsgBox([this](const std::string& t, int, const std::string&) {
      // The text of each box is kept, so the tests can check which refusal was shown; the answer
      // is OK.
      box_.push_back(t);
      return static_cast<int>(vb::vbOK);
    });
    G().giStaAtt = 0;
    G().gdRisVidStaVid = 0;
    G().gsFileIni = dir_.Percorso("terminale.ini");
    G().gsFileIniDb = dir_.Percorso("comune.ini");
    AziendaUtilStampe::giStampanteImp = 0;
    // Printer() gives access to the program's own printer object, so assigning an empty one
    // removes what an earlier test chose.
    AziendaUtilStampe::Printer() = stampa::Stampante{};
    // The services are shared by the whole program and the lambdas below capture this fixture,
    // which is why TearDown must put the default ones back.
    FrmSceltaStam::Servizi& s = FrmSceltaStam::Serv();
    s.Stampanti = [this] { return stampanti_; };
    // The stand-in collection is the one the check looks in.
    s.VerifStampante = [this](const std::string& nome, const std::string&) {
      for (const auto& p : stampanti_)
        if (p.DeviceName == nome) return true;
      // An empty name passes although it is not in the collection. Other names must match a
      // DeviceName exactly, letter case included.
      return nome.empty();
    };
    s.Capacita = [this](const std::string& d, const std::string&) {
      // Notes whose trays and papers were requested, so a test can see that a new choice asks
      // again.
      chiesti_.push_back(d);
      return capacita_;
    };
    s.VersioneFoglio = [this] {
      // An empty version stands for a machine without a spreadsheet: the service throws, and the
      // window must cope with that.
      if (versione_.empty()) throw std::runtime_error("nessun foglio elettronico");
      return versione_;
    };
    // The map's index operator creates a missing entry as empty text, so a parameter no test has
    // set reads as empty and is not an error.
    s.LeggiParEmail = [this](const std::string& n) { return vb::Variant(parEmail_[n]); };
    s.ParPers = [this](const std::string&, const std::string& n) { return parPers_[n]; };
    s.OSPlatform = [] { return 1; };
    opz_ = std::make_shared<stampa::OpzioniStampa>();
    opz_->CodStampa = "StaProva";
  }
  void TearDown() override {
    FrmSceltaStam& f = FrmSceltaStamGlob();
    if (f.Caricata()) {
      // Leave no refusal behind.
      if (f.ogOpzSta) {
        // Closing is refused for a file destination without a name or for a page range the wrong
        // way round. Preview as destination and a first page of 0 remove both reasons, so Unload
        // succeeds after a test that stopped halfway.
        f.ogOpzSta->oiStaVid = stampa::StaVideo;
        f.ogOpzSta->ScriviOpzione("PaginaDa", 12, vb::Variant(0));
      }
      f.Unload();
    }
    f.ogOpzSta.reset();
    FrmSceltaStam::ServiziPredefiniti();
    vb::ImpostaGestoreMsgBox(vecchio_);
    ui::ImpostaBackend(nullptr);
    G().gsFileIni.clear();
    G().gsFileIniDb.clear();
  }
  // The opener's side: load, hand the options over, VisDecodOk.
  FrmSceltaStam& Apri() {
    FrmSceltaStam& f = FrmSceltaStamGlob();
    // The order matters: the controls must exist before the options are handed over, and
    // VisDecodOk then fills them from those options. Its answer is kept in ok_ for the tests that
    // expect a refusal.
    f.Load();
    f.ogOpzSta = opz_;
    ok_ = f.VisDecodOk();
    return f;
  }
  // Copies one ini section into a map so that keys can be counted and compared. A section that is
  // absent gives an empty map.
  std::map<std::string, std::string> Sezione(const std::string& file, const std::string& sez) {
    std::map<std::string, std::string> m;
    for (auto& [k, v] : vb::ChiaviProfilo(file, sez)) m[k] = v;
    return m;
  }

  prova::CartellaTemp dir_{"sceltastam"};
  prova::BackendMessaggi backend_;
  vb::GestoreMsgBox vecchio_;
  std::vector<std::string> box_;
  std::shared_ptr<stampa::OpzioniStampa> opz_;
  bool ok_ = false;
  // In the grid row 0 is the heading, so these are rows 1, 2 and 3; tests choose Laser1 with row 2
  // and Ufficio with row 3.
  std::vector<stampa::Stampante> stampanti_ = {Prt("PDFCreator", "PDF:"), Prt("Laser1", "cups:Laser1"),
                                               Prt("Ufficio", "cups:Ufficio")};
  // Trays first, then papers, each a number with its name. The numbers are not in sorted order, so
  // position in the list and number cannot be confused.
  FrmSceltaStam::Cassetti capacita_{{{1, "Superiore"}, {4, "Manuale"}, {7, "Automatico"}},
                                    {{9, "A4"}, {1, "Letter"}, {11, "A5"}}};
  std::vector<std::string> chiesti_;
  std::string versione_;
  std::map<std::string, std::string> parEmail_;
  std::map<std::string, std::string> parPers_;
};

// The running print is recognised by giStaAtt at 1. The refusal comes before the lists are filled,
// hence the empty tray box.
TEST_F(SceltaStam, RefusedWhileAListPrintRuns) {
  G().giStaAtt = 1;
  FrmSceltaStam& f = Apri();
  EXPECT_FALSE(ok_);
  ASSERT_EQ(box_.size(), 1u);
  EXPECT_EQ(box_[0], "C'è una stampa in esecuzione. Non è possibile variare i parametri di stampa");
  EXPECT_EQ(f.C("cboCassetti").ListCount(), 0);
  G().giStaAtt = 0;
}

TEST_F(SceltaStam, OpeningShowsThePaneOfTheDestinationEvenWhenExcluded) {
  opz_->oiStaVid = stampa::StaFissa;
  opz_->FisFileName = "/dev/null";
  // The destination is excluded and is at the same time the one already set. It must remain
  // selected and show its pane, although its button can no longer be pressed.
  opz_->StampaSuEsclusa(stampa::StaFissa, true);
  opz_->ScriviOpzione("PaginaDa", 12, vb::Variant(0));
  opz_->ScriviOpzione("PaginaA", 12, vb::Variant(4));
  FrmSceltaStam& f = Apri();
  ASSERT_TRUE(ok_);
  EXPECT_FALSE(f.C("OptStampaSu", 3).Enabled());
  EXPECT_TRUE(f.C("OptStampaSu", 2).Enabled());
  EXPECT_NE(f.C("OptStampaSu", 3).Value(), 0);
  // The panes carry the same indexes as the destination buttons, and one is enabled at a time:
  // here number 3.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(f.C("FraOpz", i).Enabled(), i == 3) << i;
  EXPECT_EQ(f.C("LabFileStampaFis").Caption(), "/dev/null");
  // "#": 0 is an empty box.
  EXPECT_EQ(f.txt(10).Text(), "");
  // The last page appears in two boxes, 20 in the printer pane and 40 in the preview pane.
  EXPECT_EQ(f.txt(20).Text(), "4");
  EXPECT_EQ(f.txt(40).Text(), "4");
  // Three printers and the heading row.
  EXPECT_EQ(f.GriPri().Rows(), 4);
  EXPECT_EQ(f.GriPri().TextMatrix(2, 1), "Laser1");
  EXPECT_EQ(f.GriPri().TextMatrix(2, 2), "cups:Laser1");
  EXPECT_EQ(f.C("labTotStamp").Caption(), "3");
  // Switching destination writes the code and swaps the pane.
  Clicca(f.C("OptStampaSu", 1));
  EXPECT_EQ(opz_->oiStaVid, stampa::StaVideo);
  EXPECT_TRUE(f.C("FraOpz", 1).Enabled());
  EXPECT_FALSE(f.C("FraOpz", 3).Enabled());
}

// The dialog counts its filters from 1. Without a spreadsheet entry 1 is format 0 and entry 2 is
// format 1. With one, the Excel entry goes in front and moves the others down, so entry 1 is
// format 2, entry 2 is format 0 and entry 3 is format 1. Version 11.0 offers xls, while 12.0 and
// 16.0 offer xlsx.
TEST_F(SceltaStam, FileDialogFilterAndFormatWithAndWithoutTheSpreadsheet) {
  struct Caso {
    std::string versione;
    int indice;
    std::string filtro;
    int formato;
  };
  const std::string senza = "Compatibile Excel|*.csv;*.txt|Testo|*.txt";
  const Caso casi[] = {
      {"", 1, senza, 0},
      {"", 2, senza, 1},
      {"11.0", 1, "Formato Excel|*.xls|" + senza, 2},
      {"12.0", 1, "Formato Excel|*.xlsx|" + senza, 2},
      {"16.0", 2, "Formato Excel|*.xlsx|" + senza, 0},
      {"16.0", 3, "Formato Excel|*.xlsx|" + senza, 1},
  };
  opz_->oiStaVid = stampa::StaFile;
  opz_->PathDefault = dir_.Dir().string();
  FrmSceltaStam& f = Apri();
  for (const Caso& c : casi) {
    // Changed while the window is already open: the version is asked at each opening of the
    // dialog, not once at load.
    versione_ = c.versione;
    const std::string nome = dir_.Percorso("lista" + std::to_string(c.indice) + ".txt");
    backend_.RispondiFile([&](ui::RichiestaFile& r) {
      EXPECT_EQ(r.Filter, c.filtro);
      EXPECT_EQ(r.DialogTitle, "Nome del file di stampa");
      EXPECT_EQ(r.InitDir, dir_.Dir().string());
      EXPECT_EQ(r.Flags, 34822);
      EXPECT_TRUE(r.salva);
      // The answer plays the user: it writes a name and a filter into the request, and true
      // confirms them.
      r.FileName = nome;
      r.FilterIndex = c.indice;
      return true;
    });
    Clicca(f.C("ComOpz", 2));
    EXPECT_EQ(opz_->FileName, nome);
    EXPECT_EQ(opz_->FileForm, c.formato) << c.versione << " " << c.indice;
    EXPECT_EQ(f.C("LabFileName").Caption(), nome);
    // Format 0 keeps number formats; 1 and 2 may drop them.
    EXPECT_EQ(f.C("CheNumNoForm").Enabled(), c.formato != 0);
  }
  EXPECT_TRUE(backend_.ScriptFinito());
}

// "Cambia" with a file and a folder of the settings written on Windows
// opens the dialog where their drive is mapped, not in the working folder.
TEST_F(SceltaStam, TheFileDialogOpensWhereAWindowsPathIsMapped) {
  const char* prima = std::getenv("VELNOR_ROOT");
  // The value is copied because the pointer returned by getenv may stop being valid once setenv
  // changes the same variable.
  const std::string vecchia = prima ? prima : "";
  ::setenv("VELNOR_ROOT", dir_.Percorso("radice").c_str(), 1);
  // The folder on disk is "Velnor" while the default path below says "VELNOR", so the mapping also
  // has to find a folder written in another letter case.
  std::filesystem::create_directories(dir_.Percorso("radice/c/Velnor"));
  versione_ = "16.0";
  opz_->oiStaVid = stampa::StaFile;
  opz_->FileForm = stampa::FormExcel;
  // The drive letter becomes a folder below VELNOR_ROOT, so this path is expected as
  // radice/c/Velnor/lista.xlsx.
  opz_->FileName = R"(C:\Velnor\lista.xlsx)";
  opz_->PathDefault = R"(C:\VELNOR)";
  FrmSceltaStam& f = Apri();
  std::string file, cartella;
  backend_.RispondiFile([&](ui::RichiestaFile& r) {
    file = r.FileName;
    cartella = r.InitDir;
    return false;
  });
  Clicca(f.C("ComOpz", 2));
  EXPECT_EQ(file, dir_.Percorso("radice/c/Velnor/lista.xlsx"));
  EXPECT_EQ(cartella, dir_.Percorso("radice/c/Velnor"));
  // Cancelled: the settings keep the name as written.
  EXPECT_EQ(opz_->FileName, R"(C:\Velnor\lista.xlsx)");
  // A variable that was not set before must be removed again, not left as an empty one.
  if (prima) ::setenv("VELNOR_ROOT", vecchia.c_str(), 1);
  else ::unsetenv("VELNOR_ROOT");
}

// The answers fill in a name and a filter and then return false, as when a user types something
// and presses Cancel. A window that copied the request without looking at the result would fail
// here.
TEST_F(SceltaStam, CancellingAFileDialogChangesNothing) {
  opz_->oiStaVid = stampa::StaFile;
  opz_->FileName = "/tmp/prima.txt";
  opz_->FileForm = stampa::FormTesto;
  opz_->FisFileName = "cups:Laser1";
  // The value -1 goes with a port as the target of the fixed-length print; choosing a file sets it
  // to 0, as the end of this test shows.
  opz_->FisStampante = -1;
  FrmSceltaStam& f = Apri();
  backend_.RispondiFile([](ui::RichiestaFile& r) {
    r.FileName = "/tmp/scritto-e-poi-annullato.txt";
    r.FilterIndex = 1;
    return false;
  });
  Clicca(f.C("ComOpz", 2));
  EXPECT_EQ(opz_->FileName, "/tmp/prima.txt");
  EXPECT_EQ(opz_->FileForm, stampa::FormTesto);
  Clicca(f.C("OptStampaSu", 3));
  backend_.RispondiFile([](ui::RichiestaFile& r) {
    r.FileName = "/tmp/altro.txt";
    return false;
  });
  Clicca(f.C("ComOpz", 3));
  EXPECT_EQ(opz_->FisFileName, "cups:Laser1");
  EXPECT_EQ(opz_->FisStampante, -1);
  // A choice takes the file and leaves the port.
  backend_.RispondiFile([&](ui::RichiestaFile& r) {
    EXPECT_EQ(r.Filter, "Testo|*.txt");
    r.FileName = dir_.Percorso("fissa.txt");
    return true;
  });
  Clicca(f.C("ComOpz", 3));
  EXPECT_EQ(opz_->FisFileName, dir_.Percorso("fissa.txt"));
  EXPECT_EQ(opz_->FisStampante, 0);
  EXPECT_EQ(f.C("LabFileStampaFis").Caption(), dir_.Percorso("fissa.txt"));
}

TEST_F(SceltaStam, ClosingChecksTheFileNameAndThePageRange) {
  opz_->oiStaVid = stampa::StaFile;
  FrmSceltaStam& f = Apri();
  // Unload gives false when a closing check refuses, and the window stays loaded for the steps
  // below.
  EXPECT_FALSE(f.Unload());
  ASSERT_EQ(box_.size(), 1u);
  EXPECT_EQ(box_[0], "In caso di stampa su file è obbligatorio specificare il nome file.");
  // A port of the fixed-length grid makes the fixed destination closable.
  Clicca(f.C("OptStampaSu", 3));
  // Neither a file nor a port has been chosen for this destination yet, so it is refused as well.
  EXPECT_FALSE(f.Unload());
  // Row 2 of the port grid is Laser1's. The click stores the port's name and the -1 that marks it
  // as a port.
  f.GriPorte().SetRow(2);
  Clicca(f.GriPorte());
  EXPECT_EQ(opz_->FisFileName, "cups:Laser1");
  EXPECT_EQ(opz_->FisStampante, -1);
  // Page 3 to 2 is refused; the preview's box fills the printer pane's twin.
  Clicca(f.C("OptStampaSu", 1));
  ui::utente::Digita(f.txt(30), "3");
  ui::utente::Digita(f.txt(40), "2");
  // What was typed is taken when a box loses the focus, so moving to the button is what writes the
  // options and fills the matching boxes 10 and 20.
  ui::utente::Fuoco(f.C("ComChiudi"));
  EXPECT_EQ(f.txt(10).Text(), "3");
  EXPECT_EQ(f.txt(20).Text(), "2");
  EXPECT_EQ(opz_->LeggiOpzione("PaginaDa").ToString(), "3");
  // Emptied so that the next count covers this refusal alone.
  box_.clear();
  Clicca(f.C("ComChiudi"));
  EXPECT_TRUE(f.Caricata());
  ASSERT_EQ(box_.size(), 1u);
  EXPECT_EQ(box_[0], "Selezione Pagina Da maggiore di Pagina A");
  // Both empty (0 to 0) is accepted.
  f.txt(30).SetText("");
  f.txt(40).SetText("");
  // SetText alone moves no focus. Passing through both boxes and then to the button makes each of
  // them lose it, and that is when the empty text is stored as 0.
  ui::utente::Fuoco(f.txt(30));
  ui::utente::Fuoco(f.txt(40));
  ui::utente::Fuoco(f.C("ComChiudi"));
  Clicca(f.C("ComChiudi"));
  EXPECT_FALSE(f.Caricata());
}

TEST_F(SceltaStam, SeparatorQualifierAndFixedLengthBoxesWriteTheOptions) {
  opz_->oiStaVid = stampa::StaFile;
  opz_->FileForm = stampa::FormTesto;
  opz_->FileName = "x.txt";
  FrmSceltaStam& f = Apri();
  // The tab, index 0, comes last: by then the option holds a space, so its check cannot pass on a
  // value left from the opening.
  const std::pair<int, std::string> sep[] = {{1, ";"}, {2, ","}, {3, " "}, {0, "\t"}};
  for (const auto& [i, s] : sep) {
    Clicca(f.C("OptSepCampi", i));
    EXPECT_EQ(opz_->SepCampi, s);
  }
  // Index 2 means no qualifier and stores empty text; index 1 stores the single quote.
  Clicca(f.C("OptDelimStr", 2));
  EXPECT_EQ(opz_->DelimStr, "");
  Clicca(f.C("OptDelimStr", 1));
  EXPECT_EQ(opz_->DelimStr, "'");
  Clicca(f.C("CheNumNoForm"));
  // A ticked box is stored as -1, not as 1.
  EXPECT_EQ(opz_->NumNoForm, -1);
  Clicca(f.C("OptStampaSu", 3));
  ui::utente::Digita(f.C("TxtFisRighe"), "72");
  ui::utente::Digita(f.C("TxtFisCodIniComp"), "#15");
  // The two typed values reach the options once the focus has left their boxes. The row count is
  // stored as the number 72, while the printer code stays the text "#15".
  ui::utente::Fuoco(f.C("ComChiudi"));
  EXPECT_EQ(opz_->FisRighe, 72);
  EXPECT_EQ(opz_->FisCodIniComp, "#15");
  // Esc is swallowed: the window stays.
  ui::utente::Premi(f, ui::vbKeyEscape);
  EXPECT_TRUE(f.Caricata());
}

// With a comma on each side of each entry a name can be found whole: in ",A,B," one looks for
// ",A,". The word "Tutte" and an empty list are left as they are.
TEST_F(SceltaStam, TraysToSkipAreNormalisedBetweenCommas) {
  const std::pair<std::string, std::string> casi[] = {
      {"A,B", ",A,B,"}, {",A,", ",A,"}, {"Tutte", "Tutte"}, {"", ""}};
  for (const auto& [dato, atteso] : casi) {
    parPers_["StampantiNoCassetti"] = dato;
    FrmSceltaStam& f = Apri();
    EXPECT_EQ(f.NoCassetti(), atteso) << dato;
    // The parameter is read when the window is opened, so each case needs a closed one to start
    // from.
    f.Unload();
  }
}

// The combo boxes hold text, and the option must receive the number at the start of the chosen
// entry, not its position in the list. The first entry has no number and stores 0.
TEST_F(SceltaStam, TrayAndPaperItemsAreReadBackAsTheirNumbers) {
  opz_->oiStaVid = stampa::StaStampante;
  opz_->osNomeStampante = "Laser1";
  // The printer's current paper is A4, which is what adds "(ATTUALE)" to that entry.
  stampanti_[1].PaperSize = 9;
  FrmSceltaStam& f = Apri();
  ui::Controllo& cas = f.C("cboCassetti");
  ui::Controllo& car = f.C("cboTipoCarta");
  ASSERT_EQ(cas.ListCount(), 4);
  EXPECT_EQ(cas.List(0), "Nessuna impostazione - Default");
  // Tray numbers are padded on the left to six characters, so 7 gets five spaces here and 261 gets
  // three in the test against the real queue. Papers are not padded.
  EXPECT_EQ(cas.List(3), "     7 - Automatico");
  ASSERT_EQ(car.ListCount(), 4);
  EXPECT_EQ(car.List(1), "9 - A4 (ATTUALE)");
  EXPECT_EQ(car.List(2), "1 - Letter");
  // Position 3 of the trays is "7 - Automatico" and must give 7; position 3 of the papers is "11 -
  // A5" and must give 11. Returning to position 0 at the end of each group shows that an earlier
  // choice is undone.
  const struct {
    ui::Controllo* cbo;
    int indice;
    const char* chiave;
    int numero;
  } casi[] = {{&cas, 3, "NumCassetto", 7}, {&cas, 2, "NumCassetto", 4}, {&cas, 0, "NumCassetto", 0},
              {&car, 1, "NumTipoCarta", 9}, {&car, 3, "NumTipoCarta", 11}, {&car, 0, "NumTipoCarta", 0}};
  for (const auto& c : casi) {
    ui::utente::Scegli(*c.cbo, c.indice);
    EXPECT_EQ(opz_->LeggiOpzione(c.chiave).ToString(), std::to_string(c.numero)) << c.cbo->List(c.indice);
  }
}

TEST_F(SceltaStam, ASavedTrayThePrinterLacksBecomesNone) {
  opz_->oiStaVid = stampa::StaStampante;
  opz_->osNomeStampante = "Laser1";
  opz_->ScriviOpzione("NumCassetto", 12, vb::Variant(15));
  opz_->ScriviOpzione("NumTipoCarta", 12, vb::Variant(11));
  FrmSceltaStam& f = Apri();
  EXPECT_EQ(f.C("cboCassetti").ListIndex(), 0);
  // Tray 15 is not among 1, 4 and 7. The box falls back to its first entry and the option is
  // rewritten to 0 as well, so the print does not keep asking for a missing tray.
  EXPECT_EQ(opz_->LeggiOpzione("NumCassetto").ToString(), "0");
  EXPECT_EQ(f.C("cboTipoCarta").ListIndex(), 3);
  // Paper 11 is offered by the printer, so the saved choice is found at position 3 and kept.
  EXPECT_EQ(opz_->LeggiOpzione("NumTipoCarta").ToString(), "11");
}

// Names are compared whole and in any letter case: "laser2" is found in "Laser1,Laser2", but
// "Laser" is not, so it keeps its three trays and the default entry. "TUTTE" covers a printer that
// is not listed by name.
TEST_F(SceltaStam, PrintersNamedInStampantiNoCassettiHaveNoTrays) {
  const struct {
    std::string parametro, stampante;
    int voci;
  } casi[] = {{"Laser1,Laser2", "laser2", 1}, {"Laser1,Laser2", "Laser", 4}, {"TUTTE", "Ufficio", 1}};
  for (const auto& c : casi) {
    parPers_["StampantiNoCassetti"] = c.parametro;
    opz_->osNomeStampante = c.stampante;
    FrmSceltaStam& f = Apri();
    EXPECT_EQ(f.C("cboCassetti").ListCount(), c.voci) << c.parametro << " " << c.stampante;
    // The parameter concerns trays alone; the papers are listed in each of the three cases.
    EXPECT_EQ(f.C("cboTipoCarta").ListCount(), 4);
    f.Unload();
  }
}

TEST_F(SceltaStam, ChoosingAPrinterResetsTrayAndPaperAndARefusedOneKeepsThePrint) {
  opz_->oiStaVid = stampa::StaStampante;
  opz_->osNomeStampante = "Laser1";
  opz_->NomePorta = "cups:Laser1";
  // A tray chosen for Laser1. Tray numbers belong to a printer, so the choice of another one must
  // bring it back to 0.
  opz_->ScriviOpzione("NumCassetto", 12, vb::Variant(4));
  FrmSceltaStam& f = Apri();
  f.GriPri().SetRow(3);
  Clicca(f.GriPri());
  EXPECT_EQ(opz_->osNomeStampante, "Ufficio");
  EXPECT_EQ(opz_->NomePorta, "cups:Ufficio");
  EXPECT_EQ(opz_->LeggiOpzione("NumCassetto").ToString(), "0");
  EXPECT_EQ(chiesti_.back(), "Ufficio");
  EXPECT_NE(f.C("LabStaAttuale").Caption().find("Ufficio"), std::string::npos);
  // A printer the check refuses leaves the print's printer alone.
  FrmSceltaStam::Serv().VerifStampante = [](const std::string&, const std::string&) { return false; };
  // The same action from the keyboard: Return on the row of Laser1. Because the check now says no,
  // the name in the options must still be Ufficio.
  f.GriPri().SetRow(2);
  int tasto = ui::vbKeyReturn;
  f.KeyDown(f.GriPri(), tasto, 0);
  EXPECT_EQ(opz_->osNomeStampante, "Ufficio");
}

// "Stampante predefinita" that fails on the way (the queue cannot be
// asked for its trays): the user is told the default printer was not
// taken, with the reason.
TEST_F(SceltaStam, ADefaultPrinterThatCannotBeTakenIsTold) {
  opz_->oiStaVid = stampa::StaStampante;
  opz_->osNomeStampante = "Laser1";
  opz_->NomePorta = "cups:Laser1";
  FrmSceltaStam& f = Apri();
  // The button lies in the printer pane, so the test first makes sure that this destination is the
  // active one.
  ASSERT_NE(f.C("OptStampaSu", 0).Value(), 0);
  // Replaced after the opening, which needs the trays too; the failure therefore falls on the
  // click and not on the loading.
  FrmSceltaStam::Serv().Capacita = [](const std::string&, const std::string&) -> FrmSceltaStam::Cassetti {
    throw std::runtime_error("coda di stampa non raggiungibile");
  };
  backend_.messaggi.clear();
  f.ComUsaDef_Click();
  ASSERT_EQ(backend_.messaggi.size(), 1u);
  // The exception is an ordinary one without a number of its own, so the message shows 0; in the
  // folder chooser test below a vb::Errore shows its 76.
  EXPECT_EQ(backend_.messaggi[0],
            "Impossibile usare la stampante predefinita\r\nErrore(0): coda di stampa non raggiungibile");
}

// The program's own services against the private CUPS server of the test
// script: the queue's trays and papers carry the legacy codes, the queue's
// default paper is marked, saved choices are found again, and choosing
// another queue or the PDF printer lists that printer's own.
TEST_F(SceltaStam, ARealQueueListsItsTraysAndPapersWithTheLegacyCodes) {
  if (!std::getenv("CUPS_SERVER")) GTEST_SKIP() << "server CUPS di prova assente (scripts/cups.sh start)";
  FrmSceltaStam::ServiziPredefiniti();
  FrmSceltaStam::Servizi& s = FrmSceltaStam::Serv();
  s.LeggiParEmail = [this](const std::string& n) { return vb::Variant(parEmail_[n]); };
  s.ParPers = [this](const std::string&, const std::string& n) { return parPers_[n]; };
  s.OSPlatform = [] { return 1; };
  opz_->oiStaVid = stampa::StaStampante;
  opz_->osNomeStampante = "Ufficio";
  opz_->NomePorta = "file:";
  // Two saved choices, tray 2 and paper 11, that the window must find again by number in the lists
  // it builds from the queue.
  opz_->ScriviOpzione("NumCassetto", 12, vb::Variant(2));
  opz_->ScriviOpzione("NumTipoCarta", 12, vb::Variant(11));
  FrmSceltaStam& f = Apri();
  auto voci = [&](const char* cbo) {
    std::vector<std::string> v;
    for (int i = 0; i < f.C(cbo).ListCount(); ++i) v.push_back(f.C(cbo).List(i));
    return v;
  };
  // The order is the queue's own, not that of the numbers. The envelope tray, fifth after the
  // default entry, is numbered 256 + 5 = 261; the others carry small codes.
  const std::vector<std::string> cassetti = {"Nessuna impostazione - Default", "     7 - Auto",  "     1 - Upper",
                                             "     2 - Lower", "     4 - Manual", "   261 - envelope"};
  EXPECT_EQ(voci("cboCassetti"), cassetti);
  // Saved tray 2 is "Lower", at position 3 of the list.
  EXPECT_EQ(f.C("cboCassetti").ListIndex(), 3);
  const std::vector<std::string> carte = voci("cboTipoCarta");
  ASSERT_GE(carte.size(), 4u);
  // A4, Letter and A5 by their legacy codes, the queue's default paper
  // marked (one only); a size without a legacy code numbered 256 + its
  // position.
  auto c = [&](const std::string& voce) {
    // An entry is accepted with or without the mark, since which paper is the default depends on
    // the queue.
    return std::find(carte.begin(), carte.end(), voce) != carte.end() ||
           std::find(carte.begin(), carte.end(), voce + " (ATTUALE)") != carte.end();
  };
  EXPECT_TRUE(c("9 - A4") && c("1 - Letter") && c("11 - A5"));
  EXPECT_EQ(std::count_if(carte.begin(), carte.end(),
                          [](const std::string& v) { return v.find(" (ATTUALE)") != std::string::npos; }),
            1);
  EXPECT_GT(stampa::NumeroDaVoce(carte[1]), 256);
  // The entry selected in the box is turned back into its number, because the position of A5
  // depends on the queue's list.
  EXPECT_EQ(stampa::NumeroDaVoce(f.C("cboTipoCarta").List(f.C("cboTipoCarta").ListIndex())), 11);
  // The grid holds every queue of the server and the PDF printer.
  ui::FlexGrid& g = f.GriPri();
  // The rows are looked up by name, since the order in which the server gives its queues is not
  // assumed; -1 would mean not found and stops the test below.
  int magazzino = -1, pdf = -1;
  for (int r = 1; r < g.Rows(); ++r) {
    if (g.TextMatrix(r, 1) == "Magazzino") magazzino = r;
    if (g.TextMatrix(r, 1) == "PDFCreator") pdf = r;
  }
  ASSERT_GT(magazzino, 0);
  ASSERT_GT(pdf, 0);
  g.SetRow(magazzino);
  Clicca(g);
  EXPECT_EQ(opz_->osNomeStampante, "Magazzino");
  EXPECT_EQ(opz_->LeggiOpzione("NumCassetto").ToString(), "0");
  EXPECT_EQ(f.C("cboCassetti").ListCount(), 6);
  // Position 5 is the envelope tray, so a number above 256 must reach the option like any other.
  f.C("cboCassetti").SetListIndex(5);
  EXPECT_EQ(opz_->LeggiOpzione("NumCassetto").ToString(), "261");
  // The PDF printer has no trays; its papers are the library's.
  g.SetRow(pdf);
  Clicca(g);
  EXPECT_EQ(opz_->osNomeStampante, "PDFCreator");
  // One entry remains, the default one that stands for no setting.
  EXPECT_EQ(f.C("cboCassetti").ListCount(), 1);
  // The entry carries no mark, unlike the default paper of a real queue.
  EXPECT_EQ(f.C("cboTipoCarta").List(1), "9 - A4");
}

// Either PDF parameter at S shows the automatic PDF box. The e-mail box needs StampeEmail at S and
// one of the PDF printers as well: in the first case StampeEmail is S, but without a PDF printer
// both boxes stay hidden.
TEST_F(SceltaStam, PdfAndEmailBoxesFollowTheParameters) {
  const struct {
    std::string creator, pdf995, stampeEmail;
    bool pdf, email;
  } casi[] = {{"N", "N", "S", false, false}, {"S", "N", "N", true, false}, {"N", "S", "S", true, true}};
  for (const auto& c : casi) {
    parEmail_ = {{"UsaPdfCreator", c.creator}, {"UsaPdf995", c.pdf995}, {"StampeEmail", c.stampeEmail}};
    FrmSceltaStam& f = Apri();
    EXPECT_EQ(f.C("ChePdfAutom").Visible(), c.pdf);
    EXPECT_EQ(f.C("CheInviaEmail").Visible(), c.email);
    f.Unload();
  }
}

// ---- the option-saving panel

class SalvaOpzioni : public SceltaStam {
 protected:
  // The same panel serves saving and deleting; which button opened it decides the captions and
  // what its OK button does.
  FrmSceltaStam& Panel(bool cancella) {
    FrmSceltaStam& f = Apri();
    Clicca(f.C(cancella ? "ComCancOpz" : "ComSalOpz"));
    EXPECT_TRUE(f.C("PicSalPar").Visible());
    return f;
  }
  // Clears all the boxes first and then clicks the listed ones. A click toggles, so without the
  // clearing it would untick them.
  void Solo(FrmSceltaStam& f, std::initializer_list<int> caselle) {
    Clicca(f.C("ComDeSelTutto"));
    for (int i : caselle) Clicca(f.C("Che", i));
  }
};

TEST_F(SalvaOpzioni, ValuesWrittenAsTextUnderTheirKeys) {
  opz_->oiStaVid = stampa::StaFile;
  opz_->FileName = "/tmp/l.csv";
  // Plain text keeps the separator and qualifier it is given.
  opz_->FileForm = stampa::FormTesto;
  opz_->SepCampi = " ";
  opz_->DelimStr = "";
  opz_->NumNoForm = -1;
  opz_->osNomeStampante = "Laser1";
  FrmSceltaStam& f = Panel(false);
  EXPECT_EQ(f.C("FraQualeIni").Caption(), "Dove salvare");
  EXPECT_EQ(f.C("ComOk").Caption(), "&Salvare");
  EXPECT_EQ(f.C("LabValParam", 5).Caption(), "Spazio");
  EXPECT_EQ(f.C("LabValParam", 0).Caption(), "File");
  Clicca(f.C("ComOk"));
  EXPECT_FALSE(f.C("PicSalPar").Visible());
  auto s = Sezione(G().gsFileIni, "StaProva");
  EXPECT_EQ(s["StaVid"], "2");
  // The separator is saved as its character code, 32 for the space, and no qualifier is saved as
  // -1. The file then never holds a bare blank or an empty value for these two.
  EXPECT_EQ(s["SepCampi"], "32");
  EXPECT_EQ(s["DelimStr"], "-1");
  EXPECT_EQ(s["NumNoForm"], "-1");
  EXPECT_EQ(s["FileName"], "/tmp/l.csv");
  EXPECT_EQ(s["NomeStampante"], "Laser1");
  EXPECT_EQ(s["PdfNomeAutom"], "N");
  // Tray and paper 0, no port: deleted, never written as "0" or "".
  EXPECT_EQ(s.count("Cassetto"), 0u);
  EXPECT_EQ(s.count("TipoCarta"), 0u);
  EXPECT_EQ(s.count("FisFileName"), 0u);
  // The terminal's own file was the target, so the common one must stay untouched.
  EXPECT_TRUE(Sezione(G().gsFileIniDb, "StaProva").empty());
  // Read back by the library the same way.
  stampa::OpzioniStampa letto;
  letto.CodStampa = "StaProva";
  // The round trip: the library must turn 32 back into a space and 2 back into the file
  // destination.
  letto.LeggiSalvate(G().gsFileIni, G().gsFileIniDb);
  EXPECT_EQ(letto.SepCampi, " ");
  EXPECT_EQ(letto.oiStaVid, stampa::StaFile);
}

TEST_F(SalvaOpzioni, AZeroTrayDeletesTheKeyInsteadOfWritingIt) {
  // An old tray number is already in the file, so skipping the write would leave 4 in force; the
  // key has to be removed.
  vb::ScriviProfilo(G().gsFileIni, "StaProva", "Cassetto", std::string("4"));
  vb::ScriviProfilo(G().gsFileIni, "StaProva", "StaVid", std::string("0"));
  FrmSceltaStam& f = Panel(false);
  // With box 21 alone ticked, the tray is the one option handled, and the StaVid written above
  // must keep its value.
  Solo(f, {21});
  Clicca(f.C("ComOk"));
  auto s = Sezione(G().gsFileIni, "StaProva");
  EXPECT_EQ(s.count("Cassetto"), 0u);
  EXPECT_EQ(s["StaVid"], "0");
}

TEST_F(SalvaOpzioni, DefaultsSectionAndCommonFile) {
  FrmSceltaStam& f = Panel(false);
  // Two independent choices: the first selects the common file, the second the section "Opzioni
  // Stampa" in place of the one named after the print.
  Clicca(f.C("OptIniStd"));
  Clicca(f.C("OptSalInDef"));
  Solo(f, {0, 9});
  Clicca(f.C("ComOk"));
  auto s = Sezione(G().gsFileIniDb, "Opzioni Stampa");
  // Boxes 0 and 9 are StaVid and MemVid. Counting the keys shows that none of the unticked options
  // was written.
  EXPECT_EQ(s.size(), 2u);
  EXPECT_EQ(s["StaVid"], "1");
  EXPECT_EQ(s["MemVid"], "1");
  EXPECT_TRUE(Sezione(G().gsFileIni, "Opzioni Stampa").empty());
}

TEST_F(SalvaOpzioni, DeletingEverythingOnThisTerminalRemovesTheSectionOnTheCommonFileOnlyTheKeys) {
  for (const std::string& file : {G().gsFileIni, G().gsFileIniDb}) {
    vb::ScriviProfilo(file, "StaProva", "StaVid", std::string("2"));
    // A key the panel does not handle. It tells the two kinds of deletion apart: it goes with the
    // whole section in the terminal's file and survives in the common one.
    vb::ScriviProfilo(file, "StaProva", "Altro", std::string("x"));
  }
  FrmSceltaStam& f = Panel(true);
  EXPECT_EQ(f.C("FraQualeIni").Caption(), "Dove cancellare");
  EXPECT_EQ(f.C("ComOk").Caption(), "&Cancellare");
  Clicca(f.C("ComOk"));
  EXPECT_TRUE(Sezione(G().gsFileIni, "StaProva").empty());
  // The panel closed after the first deletion, so it is opened again for the second file.
  Clicca(f.C("ComCancOpz"));
  Clicca(f.C("OptIniStd"));
  Clicca(f.C("ComOk"));
  auto s = Sezione(G().gsFileIniDb, "StaProva");
  EXPECT_EQ(s.size(), 1u);
  EXPECT_EQ(s["Altro"], "x");
}

TEST_F(SalvaOpzioni, CommonParametersWithoutACompanyIniSaySoAndWriteNothing) {
  // Without a path there is no common file to write to. The values must not end up in the
  // terminal's file instead, which is checked after the message.
  G().gsFileIniDb.clear();
  FrmSceltaStam& f = Panel(false);
  Clicca(f.C("OptIniStd"));
  Clicca(f.C("ComOk"));
  ASSERT_EQ(box_.size(), 1u);
  EXPECT_NE(box_[0].find("comune a tutti i terminali"), std::string::npos);
  EXPECT_TRUE(Sezione(G().gsFileIni, "StaProva").empty());
  // Cancel writes nothing, and reopening checks every box again.
  Clicca(f.C("OptIniPers"));
  Clicca(f.C("ComDeSelTutto"));
  Clicca(f.C("ComAnnulla"));
  EXPECT_FALSE(f.C("PicSalPar").Visible());
  EXPECT_TRUE(Sezione(G().gsFileIni, "StaProva").empty());
  Clicca(f.C("ComSalOpz"));
  // All twenty-five boxes are ticked again, although the cancelled visit had cleared them.
  for (int i = 0; i < 25; ++i) EXPECT_EQ(f.C("Che", i).Value(), 1) << i;
}

// ---- the list print dialog opens the window

TEST_F(SceltaStam, SelezionaStampanteOpensTheWindowWithoutTheFixedLengthDestination) {
  FrmComlinStampa& d = FrmComlinStampaGlob();
  d.Load();
  // The dialog has options of its own; they start on preview so that the switch to the printer can
  // be seen at the end.
  d.OpzSta()->oiStaVid = stampa::StaVideo;
  bool visto = false;
  // The window opens inside the click on the dialog's button, so its answer must be queued
  // beforehand.
  backend_.Rispondi([&](ui::Form& w) {
    visto = true;
    EXPECT_EQ(w.Caption(), "Scelta della modalità di stampa");
    EXPECT_FALSE(w.C("OptStampaSu", 3).Enabled());
    Clicca(w.C("OptStampaSu", 0));
    Clicca(w.C("ComChiudi"));
  });
  Clicca(d.C("comSceStam"));
  EXPECT_TRUE(visto);
  // The choice made in the window is found in the dialog's options, so the two work on the same
  // object.
  EXPECT_EQ(d.OpzSta()->oiStaVid, stampa::StaStampante);
  EXPECT_FALSE(FrmSceltaStamGlob().Caricata());
  d.Unload();
}

}  // namespace

namespace {

// ---- the PDF and e-mail parameter panel

class PannelloPdfEmail : public SceltaStam {
 protected:
  // Adds to the base fixture a menu kept in a map, through which the panel reads and writes its
  // parameters. The base SetUp has to run first, since it installs the services that are replaced
  // here.
  void SetUp() override {
    SceltaStam::SetUp();
    FrmSceltaStam::Servizi& s = FrmSceltaStam::Serv();
    s.LeggiParMenu = [this](const std::string& n) {
      auto it = menu_.find(n);
      // An absent parameter gives an empty Variant, unlike the base fixture, where it reads as
      // empty text.
      return it == menu_.end() ? vb::Variant() : vb::Variant(it->second);
    };
    // Both ways of reading look in the same map, so they cannot disagree.
    s.LeggiParEmail = s.LeggiParMenu;
    s.ScriviParMenu = [this](const std::string& n, const vb::Variant& v) {
      // Each write is logged in order and also stored, so a later opening of the panel reads what
      // was saved before.
      scritti_.emplace_back(n, v.ToString());
      menu_[n] = v.ToString();
    };
  }
  std::string Scritto(const std::string& n) const {
    // The last write of a name wins. "(mai)" tells a parameter never written from one written as
    // empty text, a difference the tests rely on.
    std::string v = "(mai)";
    for (const auto& [k, x] : scritti_)
      if (k == n) v = x;
    return v;
  }
  std::map<std::string, std::string> menu_;
  std::vector<std::pair<std::string, std::string>> scritti_;
};

TEST_F(PannelloPdfEmail, SingleConfigurationReadUnderThePlainNamesAndWrittenBack) {
  // EmailTipoNum is missing on purpose: its absence is what makes the panel work with one
  // configuration under the plain names.
  menu_ = {{"UsaPdfCreator", "S"}, {"EmailTo1", "a@x.it"}, {"EmailTo2", "b@x.it"}, {"EmailToNum", "2"},
           {"EmailTipoInvio", "E"}, {"EmailServerSMTP", "smtp.x.it"}, {"EmailNumPorta", "0"},
           {"EmailUsaSSL", "S"}, {"EmailFlagNotifica", "True"}};
  FrmSceltaStam& f = Apri();
  Clicca(f.C("ComParIniPE"));
  ASSERT_TRUE(f.C("PicPdfEmail").Visible());
  EXPECT_EQ(f.C("ChePdfEmailVal", 1).Value(), 1);
  EXPECT_TRUE(f.txt(1505).Visible());
  EXPECT_FALSE(f.txt(1005).Visible());
  // EmailToNum 2 selects the second recipient, at position 1 since the list counts from 0.
  EXPECT_EQ(f.C("CboEmailToNum").ListIndex(), 1);
  // No EmailTipoNum: EmailToNum 1 is written and configuration 1 shown.
  EXPECT_EQ(Scritto("EmailToNum"), "1");
  EXPECT_FALSE(f.EmailPiuConf());
  EXPECT_EQ(f.EmailTipoCor(), 1);
  EXPECT_NE(f.C("OptPETipoInvio", 3).Value(), 0);
  EXPECT_EQ(f.txt(1011).Text(), "smtp.x.it");
  // A port of 0 is shown as an empty box.
  EXPECT_EQ(f.txt(1019).Text(), "");
  EXPECT_EQ(f.C("ChePdfEmailVal", 13).Value(), 1);
  // The password save boxes start unticked, every other ticked.
  for (int i : {15, 115, 215}) EXPECT_EQ(f.C("ChePdfEmailSalva", i).Value(), 0) << i;
  EXPECT_EQ(f.C("ChePdfEmailSalva", 14).Value(), 1);
  // SSL without "See" is refused; with it, the stunnel folder is needed.
  Clicca(f.C("OptPETipoInvio", 0));
  // The opening has already written EmailToNum; clearing the log makes the emptiness check below
  // speak of the refused OK alone.
  scritti_.clear();
  Clicca(f.C("ComPEOk"));
  ASSERT_FALSE(backend_.messaggi.empty());
  EXPECT_EQ(backend_.messaggi.back(), "L'uso di SSL è possibile solo usando tipo invio 'See'");
  EXPECT_TRUE(scritti_.empty());
  Clicca(f.C("OptPETipoInvio", 3));
  Clicca(f.C("ComPEOk"));
  EXPECT_EQ(backend_.messaggi.back(), "Con l'uso di SSL è obbligatorio inserire la directory stunnel");
  f.txt(1021).SetText(dir_.Dir().string());
  // "Scelta 2" with one configuration: only the plain names are written,
  // and EmailTipoNum 2 makes the next opening use the numbered names.
  ui::utente::Scegli(f.C("CboEmailTipoNum"), 1);
  EXPECT_TRUE(f.C("PicEmailAttiva", 1).Visible());
  Clicca(f.C("ComPEOk"));
  EXPECT_FALSE(f.C("PicPdfEmail").Visible());
  EXPECT_EQ(Scritto("EmailTipoInvio"), "E");
  EXPECT_EQ(Scritto("EmailDirStunnel"), dir_.Dir().string());
  EXPECT_EQ(Scritto("EmailUsaSSL"), "S");
  // The plain EmailTo receives the address of the selected recipient, which is the second one.
  EXPECT_EQ(Scritto("EmailTo"), "b@x.it");
  EXPECT_EQ(Scritto("EmailDirStunnel2"), "(mai)");
  EXPECT_EQ(scritti_.back().first, "EmailTipoNum");
  EXPECT_EQ(scritti_.back().second, "2");
}

// The stunnel folder's chooser: Cancel changes nothing and says nothing; a
// chooser that fails says so, and the folder stays.
TEST_F(PannelloPdfEmail, TheFolderChooserThatFailsIsToldAndCancelIsNot) {
  FrmSceltaStam& f = Apri();
  f.txt(1021).SetText("/opt/stunnel");
  // False means the user cancelled the chooser.
  backend_.RispondiFile([](ui::RichiestaFile&) { return false; });
  backend_.messaggi.clear();
  f.ComCerca_Click(1021);
  EXPECT_TRUE(backend_.messaggi.empty()) << backend_.messaggi.front();
  EXPECT_EQ(f.txt(1021).Text(), "/opt/stunnel");
  backend_.RispondiFile([](ui::RichiestaFile&) -> bool { throw vb::Errore(76, "Percorso non trovato"); });
  f.ComCerca_Click(1021);
  ASSERT_EQ(backend_.messaggi.size(), 1u);
  // The message gives the number and text of the error that was thrown, after a line saying what
  // could not be done.
  EXPECT_EQ(backend_.messaggi[0], "Impossibile scegliere la cartella per stunnel\r\nErrore(76): Percorso non trovato");
  EXPECT_EQ(f.txt(1021).Text(), "/opt/stunnel");
}

TEST_F(PannelloPdfEmail, TheSaveStringAndTheRequestsToTheMenuServer) {
  // It is the presence of EmailTipoNum that turns on several configurations, even with the value
  // 1.
  menu_ = {{"EmailTipoNum", "1"}};
  FrmSceltaStam& f = Apri();
  Clicca(f.C("ComParIniPE"));
  EXPECT_TRUE(f.EmailPiuConf());
  // The request is one letter for the place followed by 22 letters for each of three
  // configurations: 1 + 3 * 22 = 67.
  std::string atteso = "p";
  for (int k = 1; k <= 3; ++k)
    for (int n = 1; n <= 22; ++n) {
      // These numbers have a value of their own in each configuration. The others exist once, so
      // in the second and third block their place is filled with X.
      const bool perConf = n == 6 || n == 8 || (n >= 9 && n <= 12) || n == 14 || n == 15 || (n >= 17 && n <= 21);
      // S stands for a ticked box and N for an unticked one; number 15 is N because the password
      // boxes start unticked. In block 1 number 1 gives S, in block 2 it gives X, and number 6
      // gives S in all three.
      atteso += k > 1 && !perConf ? "X" : (n == 15 ? "N" : "S");
    }
  ASSERT_EQ(atteso.size(), 67u);
  EXPECT_EQ(f.SalvaCancIniPE(), atteso);
  Clicca(f.C("ComPESalva"));
  // The plus sign asks the menu server to save, where the minus sign further down asks it to
  // delete; the string built above stands between the sign and the final V.
  EXPECT_EQ(Scritto("ScriviIniComuni"), "+" + atteso + "V");
  // Several configurations: every one written under its numbered names.
  // Nothing read: configuration 1 sends by Sendmail, 2 and 3 are unused.
  EXPECT_EQ(Scritto("EmailTipoInvio1"), "S");
  EXPECT_EQ(Scritto("EmailTipoInvio3"), "");
  EXPECT_EQ(Scritto("EmailPwd2"), "");
  Clicca(f.C("ComParIniPE"));
  Clicca(f.C("ComPEDesel"));
  Clicca(f.C("OptPEDove", 1));
  Clicca(f.C("ChePdfEmailSalva", 3));
  Clicca(f.C("ComPECanc"));
  std::string solo(67, 'N');
  // The second choice of place changes the first letter from p to g.
  solo[0] = 'g';
  // Box 3 of the first configuration falls at position 3, because position 0 holds the letter of
  // the place.
  solo[3] = 'S';
  // The X places do not depend on the ticks, so they appear after deselecting too. For
  // configuration 2 and number 1 the position is 1 + 22 * 1 + 1 - 1 = 23.
  for (int k = 2; k <= 3; ++k)
    for (int n = 1; n <= 22; ++n)
      if (!(n == 6 || n == 8 || (n >= 9 && n <= 12) || n == 14 || n == 15 || (n >= 17 && n <= 21)))
        solo[static_cast<size_t>(1 + 22 * (k - 1) + n - 1)] = 'X';
  EXPECT_EQ(Scritto("ScriviIniComuni"), "-" + solo + "V");
  // After a deletion the menu server is asked to read the common parameters again, and this must
  // come last, once the keys are gone.
  EXPECT_EQ(scritti_.back().first, "LeggiIniComuni");
  EXPECT_FALSE(f.C("PicPdfEmail").Visible());
}

TEST_F(PannelloPdfEmail, AutomaticPdfBoxOffGivesBackThePrintersAndStopsTheEmail) {
  menu_ = {{"UsaPdfCreator", "S"}, {"StampeEmail", "S"}};
  opz_->oiStaVid = stampa::StaStampante;
  opz_->osNomeStampante = "PDFCreator";
  opz_->ScriviOpzione("PdfAutomAbil", 12, vb::Variant(true));
  opz_->ScriviOpzione("EmailInvia", 12, vb::Variant(true));
  FrmSceltaStam& f = Apri();
  // Apri loads the window without showing it, so the activation is called by hand; the state of
  // the two boxes is checked after it.
  f.Form_Activate();
  ASSERT_EQ(f.C("ChePdfAutom").Value(), 1);
  EXPECT_EQ(f.C("CheInviaEmail").Value(), 1);
  EXPECT_TRUE(f.C("CheInviaEmail").Enabled());
  std::vector<bool> verifiche;
  // Installed after the opening, so the list holds just the calls caused by the click. It plays
  // the lookup of the print's usual printer, receiving the PDF printer's name and putting Laser1
  // in the options.
  FrmSceltaStam::Serv().ImpostaStampanteOpz = [&](std::string& nome, stampa::OpzioniStampa& o, bool verifica) {
    verifiche.push_back(verifica);
    EXPECT_EQ(nome, "PDFCreator");
    o.osNomeStampante = "Laser1";
    return true;
  };
  Clicca(f.C("ChePdfAutom"));
  EXPECT_FALSE(opz_->LeggiOpzione("PdfAutomAbil").ToBool());
  // The e-mail carries the automatic PDF, so switching the PDF off also clears the request to send
  // and disables its box.
  EXPECT_FALSE(opz_->LeggiOpzione("EmailInvia").ToBool());
  EXPECT_FALSE(f.C("CheInviaEmail").Enabled());
  // One call, with the check of the printer requested.
  ASSERT_EQ(verifiche.size(), 1u);
  EXPECT_TRUE(verifiche[0]);
  EXPECT_EQ(opz_->osNomeStampante, "Laser1");
}

}  // namespace
