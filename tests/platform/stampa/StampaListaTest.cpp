// The list print of the print library: pages to PDF (text read back with
// pdftotext), the preview's pages, files in every format, fixed length and
// the saved options.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "platform/linguaggio/MsgBox.h"
#include "platform/linguaggio/Testo.h"
#include "platform/stampa/OggettoStampa.h"
#include "platform/stampa/OpzioniStampa.h"
#include "platform/stampa/StampaLista.h"
#include "platform/stampa/Stampanti.h"
#include "platform/ui/Form.h"
#include "platform/ui/Headless.h"
#include "support/CartellaTemp.h"
#include "support/Pdf.h"

namespace {

using prova::PaginePdf;
using prova::TestoPdf;
using prova::UscitaComando;

stampa::TabellaStampa Tabella(int righe) {
  stampa::TabellaStampa t;
  t.titolo = "Lista DDT";
  t.colonne = {{"Numero", 800, 1}, {"Cliente", 2400, 0}, {"Totale", 1200, 1}};
  for (int i = 1; i <= righe; ++i)
    t.righe.push_back({std::to_string(i), "Cliente àè " + std::to_string(i), i % 2 ? "1.234,50" : "-7"});
  return t;
}

TEST(StampaLista, AListToPdfCarriesHeadingsRowsAndPageNumbersOnEveryPage) {
  prova::CartellaTemp dir("sta");
  stampa::OggettoStampa o;
  auto opz = std::make_shared<stampa::OpzioniStampa>();
  opz->oiStaVid = stampa::StaFile;
  opz->FileName = dir.Percorso("lista.pdf");
  o.SetogOpzSta(opz);
  // A file destination of a laid-out document is a PDF.
  stampa::ImpaginaLista(Tabella(120), {}, *opz, o.Doc());
  ASSERT_GE(o.Doc().NumPagine(), 2);
  std::string errore;
  ASSERT_TRUE(o.StampaDocumento(errore)) << errore;
  const std::string testo = TestoPdf(opz->FileName);
  EXPECT_NE(testo.find("Lista DDT"), std::string::npos);
  EXPECT_NE(testo.find("Cliente àè 1"), std::string::npos);
  EXPECT_NE(testo.find("Cliente àè 120"), std::string::npos);
  EXPECT_NE(testo.find("1.234,50"), std::string::npos);
  EXPECT_NE(testo.find("Pag. 2"), std::string::npos);
  EXPECT_EQ(PaginePdf(opz->FileName), o.Doc().NumPagine());
  // the headings stand at the top of the second page too
  const std::string p2 = TestoPdf(opz->FileName, "-f 2 -l 2");
  EXPECT_NE(p2.find("Numero"), std::string::npos);
  // no temporary file is left beside it
  int file = 0;
  for (auto& e : std::filesystem::directory_iterator(dir.Dir())) (void)e, ++file;
  EXPECT_EQ(file, 1);
}

// A list wider than the sheet (the grid's columns as a large screen widens
// them): the short values print whole, only the long texts are cut, and
// every column stays on the sheet.
TEST(StampaLista, AListWiderThanTheSheetCutsOnlyItsLongTexts) {
  stampa::TabellaStampa t;
  t.titolo = "Lista Testate DDT";
  const std::vector<std::pair<std::string, long>> colonne = {
      {"Anno", 900},         {"Num.", 900},  {"Data", 1500},     {"Tipo Doc.", 1000}, {"Documento", 1500},
      {"DataDoc", 1500},     {"Cliente", 1500}, {"Descrizione", 5000}, {"Stato", 900}, {"Rif.Cliente", 2000},
      {"Note", 5000},        {"S", 600}};
  for (const auto& [titolo, w] : colonne) t.colonne.push_back({titolo, w * 5 / 3, 0});
  for (int i = 1; i <= 30; ++i)
    t.righe.push_back({"2026", std::to_string(i), "05/12/2026", "DDT", "ABC/12" + std::to_string(i), "20/11/2026",
                       "04-01-0013", "Boutique Eleganza di Maria Rossi e figlie", "Stampato",
                       "Vs. ordine 45 del 3/11/2026", "Scaricare dal retro del negozio dopo le 14", "S"});
  const std::set<std::string> lunghe = {"Descrizione", "Rif.Cliente", "Note"};
  stampa::OpzioniStampa o;
  stampa::Documento d;
  stampa::ImpaginaLista(t, {}, o, d);
  ASSERT_GE(d.NumPagine(), 1);
  std::map<double, std::string> colonna;  // by the text box's x
  int tagliate = 0;
  for (const stampa::ElementoPagina& e : d.pagine[0].elementi) {
    if (e.tipo != stampa::TipoElemento::Testo || e.testo == t.titolo || e.testo.rfind("Pag. ", 0) == 0) continue;
    EXPECT_LE(e.x + e.w, d.larghezza) << e.testo;
    // the headings come first, in the columns' order
    if (!colonna.count(e.x)) colonna[e.x] = t.colonne[colonna.size()].titolo;
    const double serve = stampa::LarghezzaTesto(d.fonts[static_cast<size_t>(e.font)], e.testo);
    if (lunghe.count(colonna[e.x])) {
      tagliate += serve > e.w;
      EXPECT_GE(e.w, 20) << colonna[e.x];
    } else {
      EXPECT_LE(serve, e.w) << colonna[e.x] << ": " << e.testo;
    }
  }
  EXPECT_EQ(colonna.size(), colonne.size());
  EXPECT_GT(tagliate, 0);
}

// The DDT list as a PDF, read back as text: the customers' codes and the
// dates print whole in any font the print dialog offers, however many DDTs
// the list holds; a font too large for the sheet gives way to a smaller
// one rather than cut them.
TEST(StampaLista, ThePdfOfTheDdtListKeepsItsCodesWhole) {
  struct Caso {
    std::string font;
    double punti;
    int righe;
    int orientamento;
  };
  const std::vector<Caso> casi = {{"Arial", 8, 9, 1},         {"Arial", 10, 6, 1},        {"Arial", 10, 9, 2},
                                  {"Arial", 16, 9, 1},        {"Arial", 16, 6, 1},        {"Arial", 28, 12, 2},
                                  {"DejaVu Sans", 14, 9, 1},  {"Cantarell", 13.5, 9, 1},  {"FreeSans", 20, 9, 1},
                                  {"Liberation Serif", 8.25, 9, 1}};
  const std::vector<std::string> clienti = {"04-01-0012", "04-01-0013", "04-01-0014", "04-01-0001"};
  const std::vector<std::string> nomi = {"Ferramenta Rossi Srl", "Boutique Eleganza", "Alimentari Bianchi Snc",
                                         "Velnor Demo Srl"};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.font + " " + std::to_string(c.punti) + " " + std::to_string(c.righe));
    stampa::TabellaStampa t;
    t.titolo = "Lista Testate DDT - Velnor Demo Srl";
    t.colonne = {{"Numero", 800, 1},    {"Data_Ins.", 950, 0}, {"Tipo_Doc.", 300, 0}, {"Documento", 1000, 0},
                 {"DataDocumento", 1300, 0}, {"Cliente", 1200, 0}, {"Descrizione", 3500, 0}, {"Stato", 800, 0},
                 {"Rif.Cliente", 1500, 0}, {"Note", 5000, 0}};
    for (int i = 1; i <= c.righe; ++i) {
      const size_t k = static_cast<size_t>(i) % clienti.size();
      t.righe.push_back({std::to_string(i), "13/12/2026", "DDT", i % 3 ? "" : "3", "13/12/2026", clienti[k], nomi[k],
                         i % 3 ? "Modificabile" : "Stampato", i % 2 ? "" : "Ord. 45 del 03/11/2026",
                         i % 4 ? "" : "Consegna al mattino, scaricare dal retro"});
    }
    prova::CartellaTemp dir("sta");
    stampa::OggettoStampa o;
    auto opz = std::make_shared<stampa::OpzioniStampa>();
    opz->oiStaVid = stampa::StaFile;
    opz->FileName = dir.Percorso("lista.pdf");
    o.SetogOpzSta(opz);
    stampa::ImpLista imp;
    imp.font.nome = c.font;
    imp.font.punti = c.punti;
    imp.orientamento = c.orientamento;
    stampa::ImpaginaLista(t, imp, *opz, o.Doc());
    std::string errore;
    ASSERT_TRUE(o.StampaDocumento(errore)) << errore;
    const std::string testo = TestoPdf(opz->FileName);
    for (int i = 1; i <= c.righe; ++i) {
      const size_t k = static_cast<size_t>(i) % clienti.size();
      EXPECT_NE(testo.find(clienti[k]), std::string::npos) << clienti[k] << "\n" << testo;
    }
    EXPECT_EQ(testo.find("04-01-00\u2026"), std::string::npos) << testo;
    EXPECT_EQ(testo.find("13/12/20\u2026"), std::string::npos) << testo;
  }
}

TEST(StampaLista, LandscapeUnlessForcedPortraitAndThePageRange) {
  stampa::OpzioniStampa o;
  stampa::Documento d;
  stampa::ImpLista imp;
  imp.orientamento = 2;
  stampa::ImpaginaLista(Tabella(10), imp, o, d);
  EXPECT_GT(d.larghezza, d.altezza);
  o.ForzaVert = -1;
  stampa::ImpaginaLista(Tabella(10), imp, o, d);
  EXPECT_LT(d.larghezza, d.altezza);

  prova::CartellaTemp dir("sta");
  stampa::OggettoStampa ogg;
  auto opz = std::make_shared<stampa::OpzioniStampa>();
  opz->oiStaVid = stampa::StaFile;
  opz->FileName = dir.Percorso("parte.pdf");
  opz->ScriviOpzione("PaginaDa", 12, 2);
  opz->ScriviOpzione("PaginaA", 12, 3);
  ogg.SetogOpzSta(opz);
  stampa::ImpaginaLista(Tabella(300), {}, *opz, ogg.Doc());
  ASSERT_GE(ogg.Doc().NumPagine(), 4);
  std::string errore;
  ASSERT_TRUE(ogg.StampaDocumento(errore)) << errore;
  EXPECT_EQ(PaginePdf(opz->FileName), 2);
  EXPECT_NE(TestoPdf(opz->FileName, "-f 1 -l 1").find("Pag. 2"), std::string::npos);
}

struct CasoFile {
  int formato;
  std::string sep, delim;
  int numNoForm;
  std::string atteso;
};

TEST(StampaLista, SeparatedTextFiles) {
  const std::vector<CasoFile> casi = {
      // a spreadsheet's text: ";" and double quotes whatever the options,
      // numbers without their thousands separators
      {0, "\t", "'", 0,
       "\"Numero\";\"Cliente\";\"Totale\"\r\n1;\"Cliente àè 1\";1234,50\r\n2;\"Cliente àè 2\";-7\r\n"},
      {1, " ", "'", 0, "'Numero' 'Cliente' 'Totale'\r\n1 'Cliente àè 1' 1.234,50\r\n2 'Cliente àè 2' -7\r\n"},
      {1, "\t", "", -1, "Numero\tCliente\tTotale\r\n1\tCliente àè 1\t1234,50\r\n2\tCliente àè 2\t-7\r\n"},
  };
  for (const CasoFile& c : casi) {
    prova::CartellaTemp dir("sta");
    stampa::OpzioniStampa o;
    o.oiStaVid = stampa::StaFile;
    o.FileForm = c.formato;
    o.SepCampi = c.sep;
    o.DelimStr = c.delim;
    o.NumNoForm = c.numNoForm;
    o.FileName = dir.Percorso("lista.txt");
    std::string errore;
    ASSERT_TRUE(stampa::ScriviFileTabella(Tabella(2), o, errore)) << errore;
    EXPECT_EQ(dir.Leggi("lista.txt"), c.atteso) << c.formato << " [" << c.sep << "]";
  }
}

TEST(StampaLista, SpreadsheetFileHoldsNumbersAsNumbers) {
  prova::CartellaTemp dir("sta");
  stampa::OpzioniStampa o;
  o.oiStaVid = stampa::StaFile;
  o.FileForm = stampa::FormExcel;
  o.FileName = dir.Percorso("lista.xlsx");
  std::string errore;
  ASSERT_TRUE(stampa::ScriviFileTabella(Tabella(3), o, errore)) << errore;
  const std::string py =
      "python3 -c \"import zipfile,sys; z=zipfile.ZipFile(sys.argv[1]); "
      "print(z.read('xl/sharedStrings.xml').decode()); print(z.read('xl/worksheets/sheet1.xml').decode())\" '" +
      o.FileName + "'";
  const std::string x = UscitaComando(py);
  EXPECT_NE(x.find("Cliente àè 3"), std::string::npos);
  EXPECT_NE(x.find("<v>1234.5</v>"), std::string::npos) << x;
  EXPECT_NE(x.find("<v>-7</v>"), std::string::npos);
}

// A file name of the settings written on Windows goes where its drive is
// mapped (under $VELNOR_ROOT), in every format, and nothing is left in the
// working folder under the name as written.
TEST(StampaLista, AWindowsFileNameIsWrittenWhereItsDriveIsMapped) {
  struct Caso {
    int formato;
    const char* nome;
  };
  const Caso casi[] = {{stampa::FormExcel, R"(C:\Velnor\lista.xlsx)"},
                       {stampa::FormCompatibileExcel, R"(c:\velnor\Lista.csv)"},
                       {stampa::FormTesto, R"(C:\Velnor\lista.txt)"}};
  prova::CartellaTemp dir("staradice");
  std::filesystem::create_directories(dir.Percorso("c/Velnor"));
  const char* prima = std::getenv("VELNOR_ROOT");
  const std::string vecchia = prima ? prima : "";
  ::setenv("VELNOR_ROOT", dir.Percorso("").c_str(), 1);
  for (const Caso& c : casi) {
    stampa::OpzioniStampa o;
    o.oiStaVid = stampa::StaFile;
    o.FileForm = c.formato;
    o.FileName = c.nome;
    std::string errore;
    EXPECT_TRUE(stampa::ScriviFileTabella(Tabella(2), o, errore)) << c.nome << ": " << errore;
    // The folder is found whatever the letter case of the name as written.
    const std::string atteso = std::string("c/Velnor/") + std::filesystem::path(vb::Replace(c.nome, "\\", "/")).filename().string();
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.Percorso(atteso))) << c.nome;
    EXPECT_FALSE(std::filesystem::exists(c.nome)) << c.nome;
  }
  if (prima) ::setenv("VELNOR_ROOT", vecchia.c_str(), 1);
  else ::unsetenv("VELNOR_ROOT");
}

TEST(StampaLista, DatesAsTheGridShowsThem) {
  struct Caso {
    std::string testo;
    bool data;
    int anno, mese, giorno, ore;
  };
  const Caso casi[] = {{"05/12/2026", true, 2026, 12, 5, 0},
                       {"29/02/2024", true, 2024, 2, 29, 0},
                       {"31/12/2026 23:59:58", true, 2026, 12, 31, 23},
                       {"29/02/2026", false, 0, 0, 0, 0},
                       {"31/04/2026", false, 0, 0, 0, 0},
                       {"00/01/2026", false, 0, 0, 0, 0},
                       {"05/13/2026", false, 0, 0, 0, 0},
                       {"5/12/2026", false, 0, 0, 0, 0},
                       {"05/12/26", false, 0, 0, 0, 0},
                       {"05-12-2026", false, 0, 0, 0, 0},
                       {"05/12/2026 24:00:00", false, 0, 0, 0, 0},
                       {"05/12/2026 ore 8", false, 0, 0, 0, 0},
                       {"Vs. 05/12/2026", false, 0, 0, 0, 0},
                       {"1.234,50", false, 0, 0, 0, 0},
                       {"", false, 0, 0, 0, 0}};
  for (const Caso& c : casi) {
    stampa::DataCella d;
    EXPECT_EQ(stampa::TestoData(c.testo, d), c.data) << c.testo;
    if (!c.data) continue;
    EXPECT_EQ(d.anno, c.anno) << c.testo;
    EXPECT_EQ(d.mese, c.mese) << c.testo;
    EXPECT_EQ(d.giorno, c.giorno) << c.testo;
    EXPECT_EQ(d.ore, c.ore) << c.testo;
  }
}

// Read back by a spreadsheet reader: the dates are dates shown as the grid
// shows them, the texts that only look alike stay texts. The system's
// python reads it, where Debian's python3-openpyxl lives (a python3 of the
// user's own, earlier on the PATH, may lack it).
// The table written to a spreadsheet and read back, one line a cell under
// the headings: place, kind of value, format, value; the empty cells too
// when `vuote`.
std::string CelleFoglio(const stampa::TabellaStampa& t, bool vuote) {
  prova::CartellaTemp dir("sta");
  stampa::OpzioniStampa o;
  o.oiStaVid = stampa::StaFile;
  o.FileForm = stampa::FormExcel;
  o.FileName = dir.Percorso("lista.xlsx");
  std::string errore;
  EXPECT_TRUE(stampa::ScriviFileTabella(t, o, errore)) << errore;
  return UscitaComando(
      "/usr/bin/python3 -c \"import sys,openpyxl; ws = openpyxl.load_workbook(sys.argv[1]).active; "
      "[print(c.coordinate, type(c.value).__name__, c.number_format, c.value, sep='|') "
      "for r in ws.iter_rows(min_row=2) for c in r" +
      std::string(vuote ? "" : " if c.value is not None") + "]\" '" + o.FileName + "'");
}

TEST(StampaLista, SpreadsheetFileHoldsDatesAsDates) {
  stampa::TabellaStampa t;
  t.colonne = {{"Numero", 800, 1}, {"Data", 1000, 0}, {"Rif.", 1500, 0}};
  t.righe = {{"1", "05/12/2026", "Vs. 01/12/2026"}, {"2", "29/02/2024 08:30:00", "31/02/2026"}, {"3", "", "7"}};
  EXPECT_EQ(CelleFoglio(t, false),
            "A2|int|0|1\n"
            "B2|datetime|dd/mm/yyyy|2026-12-05 00:00:00\n"
            "C2|str|General|Vs. 01/12/2026\n"
            "A3|int|0|2\n"
            "B3|datetime|dd/mm/yyyy hh:mm:ss|2024-02-29 08:30:00\n"
            "C3|str|General|31/02/2026\n"
            "A4|int|0|3\n"
            "C4|int|0|7\n");
}

// A column's numbers take the thousands separator when the grid shows one
// in that column, all of them (the small ones too); a column of numbers the
// grid never groups (a DDT number, a year) has none in the sheet, not even
// on 1000. A cell the grid shows blank is empty in the sheet.
TEST(StampaLista, SpreadsheetGroupsAColumnAsTheGridDoesAndLeavesBlankCellsEmpty) {
  stampa::TabellaStampa t;
  t.colonne = {{"Numero", 800, 1}, {"Totale", 1000, 1}, {"Stato", 800, 0}, {"Documento", 1000, 0}};
  t.righe = {{"1", "1.234,50", "Stampato", "A/1"}, {"999", "7,00", " ", "/2"}, {"1000", "-12,00", "", ""}};
  EXPECT_EQ(CelleFoglio(t, true),
            "A2|int|0|1\n"
            "B2|float|#,##0.00|1234.5\n"
            "C2|str|General|Stampato\n"
            "D2|str|General|A/1\n"
            "A3|int|0|999\n"
            "B3|int|#,##0.00|7\n"
            "C3|NoneType|General|None\n"
            "D3|str|General|/2\n"
            "A4|int|0|1000\n"
            "B4|int|#,##0.00|-12\n"
            "C4|NoneType|General|None\n"
            "D4|NoneType|General|None\n");
}

TEST(StampaLista, FixedLengthPagesWithMarginsAndCompressSequences) {
  stampa::TabellaStampa t;
  t.colonne = {{"Num", 480, 1}, {"Cliente", 960, 0}};
  for (int i = 1; i <= 3; ++i) t.righe.push_back({std::to_string(i), "Rossi " + std::to_string(i)});
  stampa::OpzioniStampa o;
  o.FisRighe = 5;
  o.FisMrAlt = 1;
  o.FisMrBas = 1;
  o.FisColonne = 10;
  o.FisUtilComp = -1;
  o.FisCodIniComp = "\x0f";
  o.FisCodFinComp = "\x12";
  // 3 lines a page: headings, dashes, one row; cut at 10 columns
  EXPECT_EQ(stampa::TestoFisso(t, o),
            "\x0f\r\n Num Clien\r\n----------\r\n   1 Rossi\r\n\r\n"
            "\f\r\n Num Clien\r\n----------\r\n   2 Rossi\r\n\r\n"
            "\f\r\n Num Clien\r\n----------\r\n   3 Rossi\r\n\r\n\x12");
  prova::CartellaTemp dir("sta");
  stampa::OggettoStampa ogg;
  auto opz = std::make_shared<stampa::OpzioniStampa>(o);
  opz->oiStaVid = stampa::StaFissa;
  opz->FisFileName = dir.Percorso("fissa.txt");
  ogg.SetogOpzSta(opz);
  std::string errore;
  ASSERT_TRUE(stampa::StampaTabella(ogg, t, {}, errore)) << errore;
  EXPECT_EQ(dir.Leggi("fissa.txt"), stampa::TestoFisso(t, o));
}

TEST(StampaLista, NumbersAsTheGridShowsThem) {
  const std::vector<std::pair<std::string, bool>> casi = {
      {"1.234,50", true}, {"-7", true}, {"0,5", true}, {"12.345.678", true}, {"1234,5", true},
      {"12.34", false},   {"A12", false}, {"", false}, {"1,2,3", false},     {"-", false},
      {"3,", false},      {"01/02/2024", false}};
  for (auto& [s, atteso] : casi) EXPECT_EQ(stampa::TestoNumerico(s), atteso) << s;
  EXPECT_EQ(stampa::NumeroSenzaFormato("-1.234.567,89"), "-1234567,89");
}

TEST(StampaLista, SavedOptionsPrintSectionOverDefaultsAndTerminalOverCommon) {
  prova::CartellaTemp dir("sta");
  dir.Scrivi("term.ini",
             "[Opzioni Stampa]\nStaVid=2\nSepCampi=32\n[StaDDT]\nFileName=/x/ter.csv\nDelimStr=-1\nCassetto=7\n");
  dir.Scrivi("com.ini", "[Opzioni Stampa]\nStaVid=0\nFileForm=1\n[StaDDT]\nFileName=/x/com.csv\nFatt=1,5\n"
                        "InviaEmail=S\n");
  stampa::OpzioniStampa o;
  o.CodStampa = "StaDDT";
  o.LeggiSalvate(dir.Percorso("term.ini"), dir.Percorso("com.ini"));
  EXPECT_EQ(o.oiStaVid, 2);
  EXPECT_EQ(o.SepCampi, " ");
  EXPECT_EQ(o.DelimStr, "");
  EXPECT_EQ(o.FileForm, 1);
  EXPECT_EQ(o.FileName, "/x/ter.csv");
  EXPECT_FLOAT_EQ(o.Fatt, 1.5f);
  EXPECT_EQ(o.LeggiOpzione("NumCassetto").ToInt(), 7);
  EXPECT_TRUE(o.LeggiOpzione("EmailInvia").ToBool());
  EXPECT_TRUE(o.LeggiOpzione("PaginaDa").IsEmpty());
}

TEST(StampaLista, LegacyPaperAndTrayCodes) {
  const std::vector<std::pair<int, std::string>> carte = {{9, "A4"}, {1, "Letter"}, {11, "A5"}};
  for (auto& [c, m] : carte) {
    EXPECT_EQ(stampa::CartaDaCodice(c), m);
    EXPECT_EQ(stampa::CodiceDaCarta(m), c);
  }
  EXPECT_EQ(stampa::CodiceDaCarta("iso_a4_210x297mm"), 9);
  const std::vector<std::pair<int, std::string>> cassetti = {{1, "Upper"}, {2, "Lower"}, {4, "Manual"}, {7, "Auto"}};
  for (auto& [c, s] : cassetti) {
    EXPECT_EQ(stampa::CassettoDaCodice(c), s);
    EXPECT_EQ(stampa::CodiceDaCassetto(s), c);
  }
}

TEST(StampaLista, TrayAndPaperItemsAndTheirNumbersBack) {
  struct Caso {
    std::string voce;
    long numero;
  };
  const std::vector<Caso> casi = {
      {stampa::VoceCassetto(7, "Alimentazione automatica"), 7},
      {stampa::VoceCassetto(260, "Vassoio 3"), 260},
      {stampa::VoceCarta(9, "A4", true), 9},
      {stampa::VoceCarta(11, "A5", false), 11},
      {"Nessuna impostazione - Default", 0},
      {"senza trattino", 0},
  };
  EXPECT_EQ(casi[0].voce, "     7 - Alimentazione automatica");
  EXPECT_EQ(casi[1].voce, "   260 - Vassoio 3");
  EXPECT_EQ(casi[2].voce, "9 - A4 (ATTUALE)");
  for (const Caso& c : casi) EXPECT_EQ(stampa::NumeroDaVoce(c.voce), c.numero) << c.voce;
}

TEST(StampaLista, DefaultPrinterDevice) {
  struct Caso {
    std::string device, nome, driver, porta;
  };
  const std::vector<Caso> casi = {{"HP,winspool,Ne01:", "HP", "winspool", "Ne01:"},
                                  {",,,", "", "", ""},
                                  {"Solo", "Solo", "", ""},
                                  {std::string("PDF,winspool,PDF:\0resto", 22), "PDF", "winspool", "PDF:"}};
  for (const Caso& c : casi) {
    const stampa::DispositivoStampante d = stampa::LeggiDispositivo(c.device);
    EXPECT_EQ(d.nome, c.nome) << c.device;
    EXPECT_EQ(d.driver, c.driver) << c.device;
    EXPECT_EQ(d.porta, c.porta) << c.device;
  }
}

// A preview that asks for the pages a script says.
class AnteprimaProva : public ui::Form, public stampa::FinestraAnteprima {
 public:
  AnteprimaProva() : ui::Form("FrmVStampa") {}
  void ImpostaStampa(stampa::OggettoStampa* s) override {
    ogg = s;
    if (s) {
      s->SetPagina(1);
      s->SetMostraPagina(1);
      s->SetPaginaMax(0);
    }
  }
  void MostraFilePagina(const std::string& f) override { pagine.push_back(f); }
  void Messaggio(const std::string& t) override { msg = t; }
  void AbilitaComandi(bool, bool, bool, bool, bool) override {}
  bool Attivo() const override { return true; }
  void Continua() override {
    ++attese;
    if (attese >= fermaDopo) {
      ogg->SetStatoStampa(2);
      return;
    }
    ogg->SetMostraPagina(ogg->NumPagine() + 1);
  }
  stampa::OggettoStampa* ogg = nullptr;
  std::vector<std::string> pagine;
  std::string msg;
  int attese = 0, fermaDopo = 100;
};

TEST(StampaLista, PreviewProducesEachPageWhenAskedAndEndsWithStampaTerminata) {
  stampa::OggettoStampa ogg;
  AnteprimaProva f;
  ogg.SetofrmVStampa(&f);
  auto opz = std::make_shared<stampa::OpzioniStampa>();
  opz->oiStaVid = stampa::StaVideo;
  ogg.SetogOpzSta(opz);
  stampa::ImpaginaLista(Tabella(130), {}, *opz, ogg.Doc());
  const int n = ogg.Doc().NumPagine();
  ASSERT_GE(n, 3);
  std::string errore;
  ASSERT_TRUE(ogg.StampaDocumento(errore)) << errore;
  EXPECT_EQ(static_cast<int>(f.pagine.size()), n);
  EXPECT_EQ(f.msg, "Stampa Terminata");
  EXPECT_EQ(ogg.NumPagine(), n);
  for (const std::string& p : f.pagine) {
    EXPECT_TRUE(std::filesystem::exists(p)) << p;
    EXPECT_EQ(p.rfind(ogg.PercorsoFile(), 0), 0u);
  }
  // the user leaving stops it
  stampa::OggettoStampa ogg2;
  AnteprimaProva f2;
  f2.fermaDopo = 1;
  ogg2.SetofrmVStampa(&f2);
  ogg2.SetogOpzSta(opz);
  stampa::ImpaginaLista(Tabella(130), {}, *opz, ogg2.Doc());
  ASSERT_TRUE(ogg2.StampaDocumento(errore));
  EXPECT_EQ(f2.pagine.size(), 1u);
  EXPECT_NE(ogg.PercorsoFile(), ogg2.PercorsoFile());
}

// A progress window whose user stops the print at the second page.
class AvanzamentoProva : public ui::Form, public stampa::FinestraAvanzamento {
 public:
  AvanzamentoProva() : ui::Form("frmStampaInCorso") {}
  void ImpostaStampa(stampa::OggettoStampa* s) override { ogg = s; }
  void MostraAvanzamento(int p) override {
    if (p == 2 && ogg) ogg->SetStatoStampa(1);
  }
  bool ChiediEmailLogPwd() override { return false; }
  stampa::OggettoStampa* ogg = nullptr;
};

TEST(StampaLista, AStoppedPrintLeavesNoFileUnderItsName) {
  prova::CartellaTemp dir("sta");
  stampa::OggettoStampa ogg;
  AvanzamentoProva f;
  ogg.SetofrmStampaInCorso(&f);
  auto opz = std::make_shared<stampa::OpzioniStampa>();
  opz->oiStaVid = stampa::StaFile;
  opz->FileName = dir.Percorso("lista.pdf");
  ogg.SetogOpzSta(opz);
  stampa::ImpaginaLista(Tabella(300), {}, *opz, ogg.Doc());
  std::string errore;
  EXPECT_FALSE(ogg.StampaDocumento(errore));
  EXPECT_EQ(errore, "Stampa interrotta");
  EXPECT_TRUE(std::filesystem::is_empty(dir.Dir()));
  EXPECT_FALSE(f.Caricata());
}

TEST(StampaLista, PageCountMessageCanCancel) {
  auto prima = vb::ImpostaGestoreMsgBox([](const std::string& t, int, const std::string&) {
    EXPECT_NE(t.find("pagine"), std::string::npos);
    return static_cast<int>(vb::vbCancel);
  });
  prova::CartellaTemp dir("sta");
  stampa::OggettoStampa ogg;
  auto opz = std::make_shared<stampa::OpzioniStampa>();
  opz->oiStaVid = stampa::StaFile;
  opz->FileName = dir.Percorso("lista.pdf");
  opz->ScriviOpzione("MostraNumPag", 12, true);
  ogg.SetogOpzSta(opz);
  stampa::ImpaginaLista(Tabella(100), {}, *opz, ogg.Doc());
  std::string errore;
  EXPECT_FALSE(ogg.StampaDocumento(errore));
  EXPECT_FALSE(dir.Esiste("lista.pdf"));
  vb::ImpostaGestoreMsgBox(prima);
}

// The DDT list as the list window hands it over: its headings, the grid's
// narrow widths (the hidden year and selection state at the default), real
// values. Printed to PDF and read back, every heading can be told apart
// (whole, on two lines or shortened with a full stop, never "..." alone),
// and the customers' names print whole on a sheet with room for them.
stampa::TabellaStampa ListaDdt(bool tutte) {
  stampa::TabellaStampa t;
  t.titolo = "Lista documenti di trasporto";
  const std::vector<std::pair<std::string, long>> colonne = {
      {"Anno", 1000},       {"Numero", 800},       {"Data_Ins.", 950}, {"Tipo_Doc.", 300},
      {"Documento", 1000},  {"DataDocumento", 1300}, {"Cliente", 1200}, {"Descrizione", 3500},
      {"Stato", 800},       {"Rif.Cliente", 1500},   {"Note", 5000},     {"StatoSel", 1000}};
  const std::vector<std::string> nomi = {"Boutique Eleganza di Maria Rossi", "Ferramenta Bianchi Giuseppe & C.",
                                         "Ristorante Al Vecchio Mulino"};
  for (const auto& [titolo, w] : colonne)
    if (tutte || (titolo != "Anno" && titolo != "StatoSel")) t.colonne.push_back({titolo, w, 0});
  for (int i = 1; i <= 40; ++i) {
    std::vector<std::string> r = {"2026", std::to_string(i), "05/12/2026", "D", "DDT",
                                  "20/11/2026", "04-01-00" + std::to_string(10 + i % 3), nomi[static_cast<size_t>(i) % 3],
                                  i % 2 ? "Stampato" : "Inserito", i % 3 ? "" : "Vs. ordine " + std::to_string(i) + "/2026",
                                  i % 4 ? "" : "Consegna al mattino", "1"};
    if (!tutte) {
      r.erase(r.begin() + 11);
      r.erase(r.begin());
    }
    t.righe.push_back(r);
  }
  return t;
}

// The text of the page above the first row of values.
std::string Intestazione(const std::string& pagina) {
  const size_t fine = pagina.find("05/12/2026");
  return pagina.substr(0, fine == std::string::npos ? pagina.size() : pagina.rfind('\n', fine));
}

// A heading can be told apart in the text read back: whole, its two lines
// in order, or its first three letters and a full stop.
bool TitoloRiconoscibile(const std::string& testo, const std::string& titolo) {
  if (testo.find(titolo) != std::string::npos) return true;
  for (size_t i = 1; i < titolo.size(); ++i) {
    const std::string a = titolo.substr(0, i), b = titolo.substr(i);
    if (a.back() != '_' && a.back() != '.' && !(std::islower(static_cast<unsigned char>(a.back())) &&
                                                  std::isupper(static_cast<unsigned char>(b[0]))))
      continue;
    const size_t pa = testo.find(a);
    if (pa != std::string::npos && testo.find(b, pa) != std::string::npos) return true;
  }
  for (size_t k = titolo.size() - 1; k >= 3; --k)
    if (testo.find(titolo.substr(0, k) + ".") != std::string::npos) return true;
  return false;
}

TEST(StampaLista, ThePrintedDdtListKeepsItsHeadingsApartAndItsNamesWhole) {
  for (const bool tutte : {false, true}) {
    for (const int orientamento : {1, 2}) {
      SCOPED_TRACE(std::string(tutte ? "tutte le colonne" : "colonne visibili") +
                   (orientamento == 1 ? ", verticale" : ", orizzontale"));
      prova::CartellaTemp dir("sta");
      stampa::OggettoStampa o;
      auto opz = std::make_shared<stampa::OpzioniStampa>();
      opz->oiStaVid = stampa::StaFile;
      opz->FileName = dir.Percorso("lista.pdf");
      o.SetogOpzSta(opz);
      const stampa::TabellaStampa t = ListaDdt(tutte);
      stampa::ImpLista imp;
      imp.orientamento = orientamento;
      stampa::ImpaginaLista(t, imp, *opz, o.Doc());
      std::string errore;
      ASSERT_TRUE(o.StampaDocumento(errore)) << errore;
      const std::string pagina = TestoPdf(opz->FileName, "-f 1 -l 1 -layout");
      const std::string testa = Intestazione(pagina);
      EXPECT_EQ(testa.find("..."), std::string::npos) << testa;
      EXPECT_EQ(testa.find("\u2026"), std::string::npos) << testa;
      for (const stampa::ColonnaStampa& c : t.colonne)
        EXPECT_TRUE(TitoloRiconoscibile(testa, c.titolo)) << c.titolo << " in:\n" << testa;
      // the references and the notes, empty on most rows, give up their
      // room first: the names print whole across the sheet, and keep most
      // of their letters even on a full portrait one
      for (const std::string nome : {"Boutique Eleganza di Maria Rossi", "Ferramenta Bianchi Giuseppe & C.",
                                     "Ristorante Al Vecchio Mulino"}) {
        const std::string atteso = orientamento == 2 ? nome : nome.substr(0, 18);
        EXPECT_NE(pagina.find(atteso), std::string::npos) << atteso << " in:\n" << pagina;
      }
      EXPECT_NE(pagina.find("04-01-0011"), std::string::npos);
    }
  }
}

TEST(StampaLista, AHeadingTooWideGoesOnTwoLinesOrShortensButNeverToDotsAlone) {
  stampa::FontStampa f;
  f.grassetto = true;
  const double due = std::max(stampa::LarghezzaTesto(f, "Data"), stampa::LarghezzaTesto(f, "Documento"));
  EXPECT_EQ(stampa::RigheTitolo(f, "DataDocumento", 500), std::vector<std::string>{"DataDocumento"});
  EXPECT_EQ(stampa::RigheTitolo(f, "DataDocumento", due + 1), (std::vector<std::string>{"Data", "Documento"}));
  EXPECT_EQ(stampa::RigheTitolo(f, "Tipo_Doc.", stampa::LarghezzaTesto(f, "Tipo_") + 1),
            (std::vector<std::string>{"Tipo_", "Doc."}));
  const std::vector<std::string> numero = stampa::RigheTitolo(f, "Numero", stampa::LarghezzaTesto(f, "Num.") + 1);
  ASSERT_EQ(numero.size(), 1u);
  EXPECT_EQ(numero[0].rfind("Num", 0), 0u);
  EXPECT_EQ(numero[0].back(), '.');
  EXPECT_LE(stampa::LarghezzaTesto(f, numero[0]), stampa::LarghezzaTesto(f, "Num.") + 1);
  // no room at all: a letter, not "..."
  EXPECT_EQ(stampa::RigheTitolo(f, "Numero", 1), std::vector<std::string>{"N"});
}

// The PDF printer without a file named for it: the user chooses the file
// (a cancel prints nothing) and is told where the PDF is. A text file chosen
// earlier for the file destination is never overwritten by the pages.
TEST(StampaLista, ThePdfPrinterAsksForItsFileAndTellsWhereItIs) {
  prova::CartellaTemp dir("sta");
  std::vector<std::string> messaggi;
  auto prima = vb::ImpostaGestoreMsgBox([&](const std::string& t, int, const std::string&) {
    messaggi.push_back(t);
    return static_cast<int>(vb::vbOK);
  });
  ui::Headless& h = ui::HeadlessAttivo();
  h.AzzeraScript();
  stampa::OggettoStampa o;
  auto opz = std::make_shared<stampa::OpzioniStampa>();
  opz->oiStaVid = stampa::StaStampante;
  opz->osNomeStampante = "PDFCreator";
  opz->CodStampa = "StampaLista";
  opz->PathDefault = dir.Dir().string();
  opz->FileName = dir.Percorso("lista.csv");
  dir.Scrivi("lista.csv", "Numero;Cliente\r\n");
  o.SetogOpzSta(opz);
  stampa::ImpaginaLista(Tabella(10), {}, *opz, o.Doc());
  h.RispondiFile([&](ui::RichiestaFile& r) {
    r.FileName = dir.Percorso("elenco");
    return true;
  });
  std::string errore;
  ASSERT_TRUE(o.StampaDocumento(errore)) << errore;
  ASSERT_EQ(h.FileChiesti().size(), 1u);
  EXPECT_EQ(h.FileChiesti()[0].DialogTitle, "Nome del file pdf della stampa");
  EXPECT_EQ(h.FileChiesti()[0].FileName, "StampaLista.pdf");
  EXPECT_EQ(h.FileChiesti()[0].InitDir, dir.Dir().string());
  const std::string pdf = dir.Percorso("elenco.pdf");
  EXPECT_EQ(o.PdfScritto(), pdf);
  EXPECT_EQ(PaginePdf(pdf), 1);
  EXPECT_EQ(messaggi, std::vector<std::string>{"La stampa è stata salvata nel file PDF\r\n" + pdf});
  EXPECT_EQ(dir.Leggi("lista.csv"), "Numero;Cliente\r\n");
  // cancelled: nothing written, nothing said
  messaggi.clear();
  std::filesystem::remove(pdf);
  h.RispondiFile([](ui::RichiestaFile&) { return false; });
  EXPECT_FALSE(o.StampaDocumento(errore));
  EXPECT_EQ(errore, "Stampa annullata");
  EXPECT_FALSE(std::filesystem::exists(pdf));
  EXPECT_TRUE(messaggi.empty());
  // a file named for the PDF printer is written without asking, and told
  opz->ScriviOpzione("PdfNomeFile", 12, vb::Variant(dir.Percorso("automatico.pdf")));
  ASSERT_TRUE(o.StampaDocumento(errore)) << errore;
  EXPECT_EQ(h.FileChiesti().size(), 2u);
  EXPECT_TRUE(dir.Esiste("automatico.pdf"));
  EXPECT_EQ(messaggi, std::vector<std::string>{"La stampa è stata salvata nel file PDF\r\n" + dir.Percorso("automatico.pdf")});
  // a folder named for it holds the file named after the print
  messaggi.clear();
  std::filesystem::create_directory(dir.Percorso("pdf"));
  opz->ScriviOpzione("PdfNomeFile", 12, vb::Variant(dir.Percorso("pdf")));
  ASSERT_TRUE(o.StampaDocumento(errore)) << errore;
  EXPECT_EQ(PaginePdf(dir.Percorso("pdf/StampaLista.pdf")), 1);
  EXPECT_EQ(messaggi, std::vector<std::string>{"La stampa è stata salvata nel file PDF\r\n" + dir.Percorso("pdf/StampaLista.pdf")});
  EXPECT_TRUE(h.ScriptFinito());
  h.AzzeraScript();
  vb::ImpostaGestoreMsgBox(prima);
}

// A text cut to its box reads back from the PDF as it is printed: its
// first letters and "…", not the whole text hidden behind the dots.
TEST(StampaLista, ACutTextReadsBackAsPrinted) {
  prova::CartellaTemp dir("sta");
  stampa::Documento d;
  const int f = d.Font({});
  stampa::Pagina p;
  const std::string nome = "Boutique Eleganza di Maria Rossi";
  const double w = stampa::LarghezzaTesto({}, "Boutique Ele");
  p.elementi.push_back({stampa::TipoElemento::Testo, 40, 40, w, 14, nome, f, 0, 0});
  p.elementi.push_back({stampa::TipoElemento::Testo, 40, 80, 400, 14, "Ferramenta Bianchi", f, 1, 0});
  d.pagine.push_back(p);
  std::string errore;
  ASSERT_TRUE(stampa::ScriviPdf(d, 0, 0, dir.Percorso("t.pdf"), errore)) << errore;
  const std::string testo = TestoPdf(dir.Percorso("t.pdf"), "");
  EXPECT_EQ(testo.find(nome), std::string::npos) << testo;
  EXPECT_NE(testo.find("Boutique"), std::string::npos) << testo;
  EXPECT_NE(testo.find("\u2026"), std::string::npos) << testo;
  EXPECT_NE(testo.find("Ferramenta Bianchi"), std::string::npos) << testo;
}

}  // namespace
