// A DDT made as a new user makes it (the header typed and saved, its lines
// typed in the line window and closed) and then printed as ddt-stampa lays
// it out: read back from the PDF with pdftotext, the paper shows what the
// header shows, keeps every text in its column, prints no empty box and
// never leaves the foot alone on a page.
#include "startup/Banco.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

#include "ddt/header/frmDdtTest.h"
#include "ddt/lines/frmDDTDett.h"
#include "platform/aiuti/FinestraAiuto.h"
#include "platform/dati/ServerDiProva.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/stampa/Pagine.h"
#include "tools/stampaddt/StampaDdt.h"

using prova::Banco;

namespace {

namespace demo = dati::demo;
namespace utente = ui::utente;

// A word of the PDF with its box, as pdftotext -bbox gives it.
struct Parola {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  int pagina = 0;
  std::string testo;
};

enum class Archivio { SQLite, Server };

// On a SQLite company, and on one on the PostgreSQL test server.
class StampaNuovoDdt : public Banco, public ::testing::WithParamInterface<Archivio> {
 protected:
  void SetUp() override {
    if (GetParam() == Archivio::Server && !DittaSuServer())
      GTEST_SKIP() << "DDT_PG_CONNECT non impostata: nessun server di prova";
    Banco::SetUp();
    altriParametri_ = std::string(kParametriDdt) +
                      "Ditta.RagSoc=Velnor Demo Srl\nDitta.Indirizzo=Via dell'Artigianato 21\nDitta.CAP=37135\n"
                      "Ditta.Localita=Verona\nDitta.Pr=VR\nDitta.PartIva=04567890231\nDitta.CodFisc=04567890231\n";
    altroIni_ = "[Personali]\nDDT.RicPartLotti=S\n";
    avvio::RegistraFormProgramma();
    Avvia(false);
  }
  void TearDown() override {
    frmDDTDett::Rilascia();
    Banco::TearDown();
  }

  void Sql(const std::string& s) { G().goDbAzienda->EseguiSql(G().gsConnAzienda, s); }

  // The header's "Nuovo": reference 0 searched, the document type and the
  // customer typed, then the transport data of page 4.
  long NuovoDdt(const std::string& conto) {
    frmDdtTest& f = FrmDdtTest();
    EXPECT_TRUE(f.Caricata());
    utente::Digita(f.txt(10), "0");
    utente::BottoneBarra(f.C("tolComPag"), "Ricerca");
    EXPECT_EQ(f.ogComPag().oiFlagOpe(), 2) << vb::Join(messaggi_, " / ");
    utente::Digita(f.txt(40), demo::kDocDdt);
    utente::Fuoco(f.txt(80));
    // The customer's declarations of intent, offered on the way: none taken.
    backend_.Rispondi([](ui::Form& w) { static_cast<aiuti::FinestraAiuto&>(w).Esci(); });
    utente::Digita(f.txt(80), conto.substr(0, 2) + "-" + conto.substr(2, 2) + "-" + conto.substr(4));
    utente::Fuoco(f.txt(30));
    // Page "(4) Dati Accompagnamento".
    f.C("TasPagine").SetSelectedTab(4);
    for (const auto& [campo, valore] :
         std::vector<std::pair<int, std::string>>{{800, demo::kIndSped}, {950, demo::kVettore1}, {1120, demo::kResaFrancoDestino}}) {
      EXPECT_TRUE(utente::Fuoco(f.txt(campo))) << campo;
      utente::Digita(f.txt(campo), valore);
      EXPECT_TRUE(utente::Fuoco(f.txt(1220))) << campo;
      EXPECT_EQ(f.txt(campo).Text(), valore);
    }
    utente::BottoneBarra(f.C("tolComPag"), "Salva");
    Orologio(100);
    EXPECT_TRUE(frmDDTDett::Creata() && frmDDTDett::Istanza().Caricata()) << vb::Join(messaggi_, " / ");
    return std::stol(f.txt(10).Text());
  }

  // A line typed in the open line window and saved.
  void Riga(const std::string& articolo, const std::string& qta) {
    frmDDTDett& d = frmDDTDett::Istanza();
    utente::Digita(d.txt(20), articolo);
    utente::Fuoco(d.txt(30));
    utente::Digita(d.txt(30), qta);
    utente::Fuoco(d.txt(70));
    utente::BottoneBarra(d.tolLinPag(), "Salva");
    EXPECT_EQ(d.ogLinPag().Stato(), 2) << articolo << ": " << vb::Join(messaggi_, " / ") << vb::Join(box_, " / ");
  }

  void ChiudiRighe() {
    frmDDTDett& d = frmDDTDett::Istanza();
    utente::Premi(d, ui::vbKeyEscape);
    EXPECT_TRUE(utente::Chiudi(d));
    Orologio(100);
    EXPECT_TRUE(FrmDdtTest().Enabled()) << vb::Join(messaggi_, " / ");
  }

  // The DDT laid out as ddt-stampa lays it out, written to a PDF.
  std::string Pdf(long numRif) {
    const stampa::Documento d = stampaddt::ComponiDdt(*G().goDbAzienda, G().gsConnAzienda, demo::kAnno, numRif);
    const std::string pdf = dir_.Percorso("ddt" + std::to_string(numRif) + "_" + std::to_string(++stampe_) + ".pdf");
    std::string errore;
    EXPECT_TRUE(stampa::ScriviPdf(d, 0, d.NumPagine() - 1, pdf, errore)) << errore;
    return pdf;
  }
  static std::string Leggi(const std::string& file) {
    std::ifstream f(file);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  // The pages as text.
  std::vector<std::string> Pagine(long numRif) {
    const std::string pdf = Pdf(numRif);
    EXPECT_EQ(std::system(("pdftotext -layout '" + pdf + "' '" + pdf + ".txt'").c_str()), 0);
    std::vector<std::string> p = vb::Split(Leggi(pdf + ".txt"), "\f");
    if (!p.empty() && vb::Trim(p.back()).empty()) p.pop_back();
    return p;
  }
  // Every word with its box.
  std::vector<Parola> Parole(long numRif) {
    const std::string pdf = Pdf(numRif);
    EXPECT_EQ(std::system(("pdftotext -bbox '" + pdf + "' '" + pdf + ".html'").c_str()), 0);
    std::vector<Parola> out;
    const std::string html = Leggi(pdf + ".html");
    const std::regex parola(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>");
    int pagina = 0;
    size_t pos = 0;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), parola); it != std::sregex_iterator(); ++it) {
      const size_t qui = static_cast<size_t>(it->position());
      for (size_t p = html.find("<page", pos); p != std::string::npos && p < qui; p = html.find("<page", p + 1))
        ++pagina, pos = p + 1;
      out.push_back({std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4]), pagina,
                     (*it)[5]});
    }
    return out;
  }
  static size_t Conta(const std::string& testo, const std::string& cosa) {
    size_t n = 0;
    for (size_t p = testo.find(cosa); p != std::string::npos; p = testo.find(cosa, p + 1)) ++n;
    return n;
  }

  int stampe_ = 0;
};

}  // namespace

// The transport data are stored as codes by the header: the paper shows the
// masters' descriptions, the destination and the carrier of their codes.
TEST_P(StampaNuovoDdt, CodedTransportDataPrintAsTheHeaderShowsThem) {
  const long n = NuovoDdt(demo::kContoCliente3);
  Riga(demo::kArticoloViti, "10");
  ChiudiRighe();
  const std::string t = vb::Join(Pagine(n), "\f");
  for (const char* atteso : {"Vendita", "Scatole", "Franco destino", "Mittente", "Punto vendita di Suzzara",
                             "Piazza Castello 3", "46029 Suzzara (MN)", "Trasporti Veloci Srl", "FR123XY"})
    EXPECT_NE(t.find(atteso), std::string::npos) << atteso << "\n" << t;

  // Without a code the DDT's own texts, as typed.
  Sql("Update DdtTest Set CauTrasporto = Null, DescCauTrasporto = 'Conto riparazione', Vettore = Null, "
      "RagSocVett = 'Padroncino Verdi', IndSped = Null, RagSoc = 'Cantiere Nord', IndirizzoSped = 'Via Po 1', "
      "LocalitaSped = 'Mantova' Where Anno = 2026 And NumRif = " + std::to_string(n));
  const std::string s = vb::Join(Pagine(n), "\f");
  for (const char* atteso : {"Conto riparazione", "Padroncino Verdi", "Cantiere Nord", "Via Po 1", "Scatole"})
    EXPECT_NE(s.find(atteso), std::string::npos) << atteso << "\n" << s;
  for (const char* assente : {"Vendita", "Trasporti Veloci", "Suzzara"})
    EXPECT_EQ(s.find(assente), std::string::npos) << assente << "\n" << s;
}

// No empty box, the title once, discounts with their sign.
TEST_P(StampaNuovoDdt, OnlyBoxesWithSomethingInThemAndDiscountsInPercent) {
  const long n = NuovoDdt(demo::kContoCliente3);
  Riga(demo::kArticoloViti, "10");
  ChiudiRighe();
  const std::string t = vb::Join(Pagine(n), "\f");
  EXPECT_EQ(t.find("Peso netto kg"), std::string::npos) << t;
  EXPECT_EQ(t.find("Vs. riferimento"), std::string::npos) << t;
  EXPECT_EQ(Conta(vb::LCase(t), "documento di trasporto"), 1u) << t;
  // A document type named as the title does not say it twice.
  Sql("Update FattDocumenti Set Descrizione = 'Documento di Trasporto' Where FattDocumento = 'DDT'");
  EXPECT_EQ(Conta(vb::LCase(vb::Join(Pagine(n), "\f")), "documento di trasporto"), 1u);

  // A discount chain on the line.
  Sql("Update DdtDett Set ScontoTot = '10+5' Where Anno = 2026 And NumRif = " + std::to_string(n));
  EXPECT_NE(vb::Join(Pagine(n), "\f").find("10+5%"), std::string::npos);

  // A reference and a line sold by weight bring their boxes.
  Sql("Update DdtTest Set RifCli = 'Ordine 77' Where Anno = 2026 And NumRif = " + std::to_string(n));
  Sql("Update DdtDett Set UM = 'KG', Qta = 12.5 Where Anno = 2026 And NumRif = " + std::to_string(n));
  const std::string s = vb::Join(Pagine(n), "\f");
  EXPECT_NE(s.find("Vs. riferimento"), std::string::npos) << s;
  EXPECT_NE(s.find("Ordine 77"), std::string::npos) << s;
  EXPECT_NE(s.find("Peso netto kg"), std::string::npos) << s;
  EXPECT_NE(s.find("12,5"), std::string::npos) << s;
}

// A long description wraps inside its column: none of its words comes
// near the unit of measure beside it: a clear gutter between columns, as
// the eye (and pdftotext) reads two columns.
TEST_P(StampaNuovoDdt, ALongDescriptionStaysInItsColumn) {
  const long n = NuovoDdt(demo::kContoCliente3);
  Riga(demo::kArticoloLotti, "2");
  ChiudiRighe();
  const std::vector<Parola> parole = Parole(n);
  const Parola* um = nullptr;
  for (const Parola& p : parole)
    if (p.testo == "PZ") um = &p;
  ASSERT_NE(um, nullptr);
  int viste = 0;
  const std::vector<std::string> descrizione = vb::Split("Olio extravergine di oliva del Garda DOP 5 l");
  for (const Parola& p : parole) {
    // The words of the line's row and the rows of its wrapped text.
    if (std::find(descrizione.begin(), descrizione.end(), p.testo) == descrizione.end() || p.pagina != um->pagina ||
        p.y0 < um->y0 - 2 || p.y0 > um->y0 + 25 || p.x0 > um->x0)
      continue;
    ++viste;
    EXPECT_LT(p.x1 + 12, um->x0) << p.testo;
  }
  EXPECT_GE(viste, 9);
  // Every word inside the page.
  for (const Parola& p : parole) EXPECT_LE(p.x1, 595.3) << p.testo;
}

// Whatever the number of lines, the foot never stands alone on a page and
// every page of goods carries the transport data.
TEST_P(StampaNuovoDdt, TheFootKeepsTheLastLineAndEveryPageItsTransportData) {
  const long n = NuovoDdt(demo::kContoCliente3);
  for (int i = 0; i < 8; ++i) Riga(demo::kArticoloViti, std::to_string(i + 1));
  ChiudiRighe();
  // More lines like the typed ones, so that the page fills up line by line.
  for (int r = 9; r <= 70; ++r)
    Sql("Insert Into DdtDett (Anno, NumRif, RigDet, RigLiv, TipoRiga, Articolo, Descrizione, Qta, UM, ValUnitario, "
        "ValTotale, Iva) Select Anno, NumRif, " + std::to_string(r) + ", " + std::to_string(r + 1000) +
        ", TipoRiga, Articolo, 'Riga " + std::to_string(r) + "', Qta, UM, ValUnitario, ValTotale, Iva from DdtDett "
        "Where Anno = 2026 And NumRif = " + std::to_string(n) + " And RigDet = 1");
  int conUnSalto = 0;
  for (int ultima = 70; ultima >= 30; --ultima) {
    Sql("Delete from DdtDett Where Anno = 2026 And NumRif = " + std::to_string(n) + " And RigDet > " +
        std::to_string(ultima));
    const std::vector<std::string> p = Pagine(n);
    ASSERT_FALSE(p.empty());
    if (p.size() > 1) ++conUnSalto;
    EXPECT_NE(p.back().find(ultima > 8 ? "Riga " + std::to_string(ultima) : std::string(demo::kArticoloViti)),
              std::string::npos)
        << ultima << " righe: l'ultima riga non è con il piede\n" << p.back();
    EXPECT_NE(p.back().find("Firma del destinatario"), std::string::npos) << ultima;
    for (size_t i = 0; i < p.size(); ++i)
      EXPECT_NE(p[i].find("Causale del trasporto"), std::string::npos) << ultima << " righe, pagina " << i + 1;
  }
  EXPECT_GT(conUnSalto, 0);
}

// A DDT made in the windows as above with three lines (one lot traced),
// numbered as its first print numbers it: the whole page reads right.
TEST_P(StampaNuovoDdt, ANumberedDdtOfThreeLines) {
  const long n = NuovoDdt(demo::kContoCliente3);
  Riga(demo::kArticoloViti, "10");
  Riga(demo::kArticoloLotti, "2");
  Riga(demo::kArticoloEsente, "1");
  ChiudiRighe();
  // Numbered as its first print numbers it.
  EXPECT_GT(stampaddt::NumeraDdt(*G().goDbAzienda, G().gsConnAzienda, demo::kAnno, n, vb::Date::FromYmd(2026, 12, 10)),
            0);
  const std::string pdf = Pdf(n);
  EXPECT_EQ(std::system(("pdftotext -layout '" + pdf + "' '" + pdf + ".txt'").c_str()), 0);
  const std::string t = Leggi(pdf + ".txt");
  for (const char* atteso : {"Velnor Demo Srl", "Vendita", "Franco destino", "Trasporti Veloci Srl", "OLIO5L",
                             "CORSO01", "Firma del destinatario", "Pagina 1 di 1", "del 10/12/2026"})
    EXPECT_NE(t.find(atteso), std::string::npos) << atteso << "\n" << t;
}

INSTANTIATE_TEST_SUITE_P(Motori, StampaNuovoDdt, ::testing::Values(Archivio::SQLite, Archivio::Server),
                         [](const ::testing::TestParamInfo<Archivio>& i) {
                           return std::string(i.param == Archivio::SQLite ? "SQLite" : "Server");
                         });
