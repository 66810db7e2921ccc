// The first print of a DDT posts its warehouse movement and the restore
// takes it off again, on a SQLite file and on the test server; the print's
// numbering under the DDT's lock, in one transaction with the movement and
// the PDF.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/AziendaUtil.h"
#include "platform/dati/AttesaAzione.h"
#include "platform/dati/MotoreSQLite.h"
#include "platform/dati/Schema.h"
#include "platform/dati/Transazioni.h"
#include "platform/stampa/Pagine.h"
#include "stock/DittaMagazzino.h"
#include "stock/RipriDdt.h"
#include "support/CaricoCpu.h"
#include "support/FileTenuto.h"
#include "support/Processi.h"
#include "support/VfsGuasto.h"
#include "tools/stampaddt/MovimentoDdt.h"
#include "tools/stampaddt/StampaDdt.h"

namespace {

using prova::Motore;

// The statements SQLite runs on the handles opened while the count is on.
std::vector<std::string>* gIstruzioni = nullptr;

int ContaIstruzione(unsigned, void*, void* p, void*) {
  if (!gIstruzioni) return 0;
  if (char* s = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(p))) {
    gIstruzioni->push_back(s);
    sqlite3_free(s);
  }
  return 0;
}

int TracciaHandle(sqlite3* db, const char**, const sqlite3_api_routines*) {
  sqlite3_trace_v2(db, SQLITE_TRACE_STMT, ContaIstruzione, nullptr);
  return SQLITE_OK;
}

std::string Host() {
  char h[256] = {};
  ::gethostname(h, sizeof h - 1);
  return h;
}

class StampaMovimento : public prova::DittaMagazzino {
 protected:
  // Before any connection: each opens through the tests' file system, which
  // lets a test have another program take the file at a given moment.
  static void SetUpTestSuite() { prova::VfsGuasto::Istanza(); }

  void SetUp() override {
    DittaMagazzino::SetUp();
    if (IsSkipped()) return;
    Param("Mag.GesTaglie", "S");
    Param("Mag.NumDecQta", "2");
    stampaddt::LeggiImpostazioniMagazzino();
    Sql("Insert Into Magazzini (Magazzino, Descrizione) Values ('A', 'Centrale')");
    Sql("Insert Into Articoli (Articolo, Descrizione, ArtMag, FlagLivLis, ArtUM, LivGruppo1) Values ('TAGLIA', "
        "'Maglia', 'S', 1, 'PZ', 'TG')");
    Sql("Insert Into Articoli (Articolo, Descrizione, ArtMag, FlagLivLis, ArtUM, GestRintraccia) Values ('LOTTO', "
        "'Olio', 'S', 0, 'PZ', 'S')");
    Sql("Insert Into Articoli (Articolo, Descrizione, ArtMag, FlagLivLis, ArtUM) Values ('MATR', 'Trapano', 'S', 0, "
        "'PZ')");
    Causale vendita;
    vendita.carScar = "S";
    vendita.prov = "M";
    vendita.dest = "C";
    vendita.acqVen = "V";
    NuovaCausale("VEN", vendita);
    Sql("Insert Into FattDocumenti (FattDocumento, Descrizione, Tipo, MagCausale, MagProposto) Values ('DDT', "
        "'DDT di vendita', 'B', 'VEN', 'A')");
    Sql("Insert Into FattDocumenti (FattDocumento, Descrizione, Tipo) Values ('OMA', 'DDT senza magazzino', 'B')");
    // Every level pair on hand, its last unload after the print: the
    // restore moves no date back.
    for (const auto& [art, l1] : std::vector<std::pair<std::string, std::string>>{
             {"ART", "~ç~"}, {"TAGLIA", "S"}, {"TAGLIA", "M"}, {"LOTTO", "~ç~"}, {"MATR", "~ç~"}}) {
      Sql("Insert Into ArticoliProg (Anno, Magazzino, Articolo, Livello1, Livello2, QtaIniziale, ValIniziale,"
          " ValInizialeLire, QtaCarico, ValCarico, ValCaricoLire, QtaScarico, ValScarico, ValScaricoLire,"
          " DataUltCarico, DataUltScarico, ValScaUC, ValScaUCLire) Values (2026, 'A', '" +
          art + "', '" + l1 + "', '~ç~', 0, 0, 0, 100, 1000, 1936270, 40, 400, 774508, '2026-02-01', '2026-12-31',"
          " 320, 619606)");
      Sql("Insert Into ArticoliCosti (Anno, Articolo, Livello1, Livello2, MedioPonderale, MedioPonderaleLire,"
          " CMPValido, CostoUltimo, CostoUltimoLire, QtaAcquisti, ValAcquisti, ValAcquistiLire, QtaVenduto,"
          " ValVenduto, ValVendutoLire) Values (2026, '" +
          art + "', '" + l1 + "', '~ç~', " + (art == "MATR" ? "0, 0" : "8.25, 15972") +
          ", 'S', 40, 77450.8, 100, 1000, 1936270, 40, 400, 774508)");
    }
  }

  // DDT 2026/num of type `tipo`, not printed, with an article line, a line
  // by size, a line by lot, a line with serial numbers and a descriptive
  // line.
  void Ddt(long num, const std::string& tipo = "DDT") {
    const std::string n = std::to_string(num);
    Sql("Insert Into DdtTest (Anno, NumRif, DataRif, FattDocumento, Stato, NumDoc, NumMovim, AnnoMovim, NumMovProd,"
        " AnnoMovProd, NumMovDiBa, AnnoMovDiBa, GruppoCli, MastroCli, ContoCli, Moneta, Cambio, MagazzProv, RagSoc,"
        " TotMerce, TotDocum) Values (2026, " +
        n + ", '2026-12-01', '" + tipo +
        "', '', 0, 0, 0, 0, 0, 0, 0, '05', '01', '0001', 'Euro', 1, 'A', 'Rossi Srl', 250, 305)");
    auto riga = [&](int rig, const char* tipoRiga, const char* art, double qta, double prezzo) {
      const std::string tot = std::to_string(qta * prezzo);
      Sql("Insert Into DdtDett (Anno, NumRif, RigDet, RigLiv, TipoRiga, Articolo, Descrizione, Qta, UM, FatCon,"
          " ValUnitario, ValTotale, ValLire, ValEuro, Iva) Values (2026, " +
          n + ", " + std::to_string(rig) + ", " + std::to_string(rig) + ", '" + tipoRiga + "', " +
          (art ? "'" + std::string(art) + "'" : std::string("Null")) + ", 'riga', " + std::to_string(qta) +
          ", 'PZ', 1, " + std::to_string(prezzo) + ", " + tot + ", " + std::to_string(qta * prezzo * 1936) + ", " +
          tot + ", '22')");
    };
    riga(1, "A", "ART", 3, 10);
    riga(2, "A", "TAGLIA", 5, 20);
    riga(3, "A", "LOTTO", 4, 5);
    riga(4, "A", "MATR", 2, 50);
    riga(5, "D", nullptr, 0, 0);
    for (const auto& [l1, q] : std::vector<std::pair<const char*, int>>{{"S", 2}, {"M", 3}})
      Sql("Insert Into DdtLiv (Anno, NumRif, RigLiv, Livello1, Livello2, UM, FatCon, Qta, ValUnitario, ValTotale,"
          " ValLire, ValEuro) Values (2026, " +
          n + ", 2, '" + l1 + "', '~ç~', 'PZ', 1, " + std::to_string(q) + ", 20, " + std::to_string(q * 20) + ", " +
          std::to_string(q * 20 * 1936) + ", " + std::to_string(q * 20) + ")");
    for (const char* m : {"M-001", "M-002"})
      Sql("Insert Into DdtMatr (Anno, NumRif, RigLiv, Matricola, TipOpe) Values (2026, " + n + ", 4, '" + m +
          "', 'S')");
    Sql("Insert Into DdtRintraccia (Anno, NumReg, RigLiv, Articolo, GruppoCliFor, MastroCliFor, ContoCliFor, Lotto,"
        " NrProgLotto, Qta, TipOpe, DataReg) Values (2026, " +
        n + ", 3, 'LOTTO', '07', '01', '0002', 'L-24', 1, 4, 'S', '2026-12-01')");
  }

  void Accoda(long num) {
    Sql("Insert Into DocDaElab (Utente, Programma, Anno, NumReg, Comando) Values ('mario', 'DDTW1', 2026, " +
        std::to_string(num) + ", 'S')");
  }

  stampaddt::Esito Stampa(long num, stampa::OpzioniStampa o = {}, const stampaddt::InvioEmail& email = {}) {
    return StampaIl(oggi_, num, o, email);
  }
  // The same printed on another day.
  stampaddt::Esito StampaIl(const vb::Date& data, long num, stampa::OpzioniStampa o = {},
                            const stampaddt::InvioEmail& email = {}) {
    return stampaddt::StampaRichiesta(*db_, conn_, "mario", "DDTW1", 1, data, o, dir_.Percorso(""), {2026, num}, false,
                                      email);
  }

  void Ripristina(long num) {
    RipriDdt::ParRipristinoDdt p;
    p.piAnno = 2026;
    p.plNumRifDa = p.plNumRifA = num;
    p.psInterfLotti = "N";
    RipriDdt::RipristinoDdt(p);
  }

  // Every row of the tables a print and a restore touch, column by column.
  std::map<std::string, std::string> Istantanea() {
    static const std::vector<std::string> kTabelle = {
        "DdtTest",    "DdtDett",        "DdtLiv",     "DdtMatr",    "DdtRintraccia", "MovMagTes",
        "MovMagDett", "MovMagLiv",      "MovMagMatr", "MovMagRintraccia", "ArticoliProg",  "ArticoliCosti",
        "ArticoliFor", "Articoli",      "LockGest",   "Lotti",      "Magazzini"};
    std::map<std::string, std::string> out;
    for (const auto& t : dati::SchemaDitta()) {
      if (std::find(kTabelle.begin(), kTabelle.end(), t.nome) == kTabelle.end()) continue;
      std::string ordine;
      for (const auto& k : t.chiave) ordine += (ordine.empty() ? " Order By " : ", ") + k;
      dati::GestRecordset rs;
      const std::string k = rs.ApriRecordset(*db_, conn_, "", "Select * from " + t.nome + ordine);
      std::string testo;
      for (; !rs.NessunRecord(k) && !rs.FineRec(k); rs.ProssimoRec(k)) {
        for (const auto& c : t.colonne) {
          // The printed number stays with a restored DDT, for its reprint.
          if (t.nome == "DdtTest" && (c.nome == "NumDoc" || c.nome == "DataDoc")) continue;
          const vb::Variant v = rs.LeggiCampo(k, c.nome);
          testo += c.nome + "=" + (v.IsNull() || v.IsEmpty() ? std::string("<null>") : v.ToString()) + " ";
        }
        testo += "\n";
      }
      rs.ChiudiRecordset(k);
      out[t.nome] = testo;
    }
    return out;
  }

  double Righe(const std::string& tabella) { return Num("Select Count(*) as V from " + tabella); }
  std::string Stato(long num) {
    const vb::Variant v = Valore("Select Stato as V from DdtTest Where Anno = 2026 And NumRif = " + std::to_string(num));
    return v.IsNull() ? "" : vb::Trim(v.ToString());
  }
  double NumDoc(long num) {
    return Num("Select NumDoc as V from DdtTest Where Anno = 2026 And NumRif = " + std::to_string(num));
  }
  double Scaricato(const std::string& art, const std::string& l1 = "~ç~") {
    return Num("Select QtaScarico as V from ArticoliProg Where Articolo = '" + art + "' And Livello1 = '" + l1 + "'");
  }

  const vb::Date oggi_ = vb::Date::FromYmd(2026, 12, 10);
};

// The round trip: the print posts the movement and the stock shows it; the
// restore leaves every table as it was before the print.
TEST_P(StampaMovimento, APrintPostsTheMovementAndTheRestoreTakesItAllBack) {
  Ddt(1);
  Accoda(1);
  const auto prima = Istantanea();
  const auto e = Stampa(1);
  ASSERT_EQ(e.errore, "");
  EXPECT_EQ(e.numero, 1);
  EXPECT_TRUE(std::filesystem::exists(e.filePdf));
  EXPECT_EQ(Stato(1), "S");
  EXPECT_DOUBLE_EQ(Num("Select NumMovim as V from DdtTest Where NumRif = 1"), 1);
  EXPECT_DOUBLE_EQ(Num("Select AnnoMovim as V from DdtTest Where NumRif = 1"), 2026);
  EXPECT_EQ(Valore("Select MagCausale as V from MovMagTes Where Anno = 2026 And NumReg = 1").ToString(), "VEN");
  EXPECT_EQ(Valore("Select MagazzinoProv as V from MovMagTes").ToString(), "A");
  EXPECT_DOUBLE_EQ(Num("Select NumDoc as V from MovMagTes"), 1);
  // Four article lines (not the descriptive one), two sizes, two serial
  // numbers, one lot.
  EXPECT_DOUBLE_EQ(Righe("MovMagDett"), 4);
  EXPECT_DOUBLE_EQ(Righe("MovMagLiv"), 2);
  EXPECT_DOUBLE_EQ(Righe("MovMagMatr"), 2);
  EXPECT_DOUBLE_EQ(Righe("MovMagRintraccia"), 1);
  EXPECT_EQ(Valore("Select Lotto as V from MovMagRintraccia").ToString(), "L-24");
  // The unload at its cost: the weighted average, else the last cost.
  EXPECT_DOUBLE_EQ(Num("Select ValScarico as V from MovMagDett Where Articolo = 'ART'"), 8.25);
  EXPECT_DOUBLE_EQ(Num("Select ValScarico as V from MovMagDett Where Articolo = 'MATR'"), 40);
  // Stock and sales, level by level for the sizes.
  EXPECT_DOUBLE_EQ(Scaricato("ART"), 43);
  EXPECT_DOUBLE_EQ(Scaricato("TAGLIA", "S"), 42);
  EXPECT_DOUBLE_EQ(Scaricato("TAGLIA", "M"), 43);
  EXPECT_DOUBLE_EQ(Scaricato("LOTTO"), 44);
  EXPECT_DOUBLE_EQ(Scaricato("MATR"), 42);
  EXPECT_DOUBLE_EQ(Num("Select QtaVenduto as V from ArticoliCosti Where Articolo = 'ART'"), 43);
  // What a line shows of the article's stock.
  vb::Variant giac;
  AziendaUtil::CalcGiacenza({.psArticolo = "ART", .piAnno = 2026, .pvMagazzino = vb::Variant("A"), .pvGiac = &giac});
  EXPECT_DOUBLE_EQ(giac.ToDouble(), 57);
  EXPECT_DOUBLE_EQ(Righe("LockGest"), 0);

  Ripristina(1);
  EXPECT_EQ(RipriDdt::NumErrori(), 0);
  const auto dopo = Istantanea();
  for (const auto& [tabella, righe] : prima) EXPECT_EQ(dopo.at(tabella), righe) << tabella;
  // Printed again days later, it keeps its number and date and posts its
  // movement once more.
  Accoda(1);
  const vb::Date poi = vb::Date::FromYmd(2026, 12, 14);
  const auto ancora = StampaIl(poi, 1);
  ASSERT_EQ(ancora.errore, "");
  EXPECT_EQ(ancora.numero, 1);
  EXPECT_EQ(Valore("Select DataDoc as V from DdtTest Where NumRif = 1").ToDate().Serial(), oggi_.Serial());
  EXPECT_DOUBLE_EQ(Righe("MovMagTes"), 1);
  EXPECT_DOUBLE_EQ(Scaricato("ART"), 43);
}

// The posting reads the stock rows of its movement once, not once a row:
// the progressives and the costs of all its articles by a statement each
// (beside the costs the movement rows carry), the currency once. Counted on
// the SQLite file, on a second connection the count follows.
TEST_P(StampaMovimento, APostingReadsTheStockRowsOnceNotOnceARow) {
  if (GetParam() != Motore::SQLite) GTEST_SKIP() << "statements counted on the SQLite file";
  Ddt(1);
  // Six more lines of the plain article: eleven stock rows in all.
  for (int rig = 6; rig <= 11; ++rig)
    Sql("Insert Into DdtDett (Anno, NumRif, RigDet, RigLiv, TipoRiga, Articolo, Descrizione, Qta, UM, FatCon,"
        " ValUnitario, ValTotale, ValLire, ValEuro, Iva) Values (2026, 1, " +
        std::to_string(rig) + ", " + std::to_string(rig) + ", 'A', 'ART', 'riga', 1, 'PZ', 1, 10, 10, 19360, 10, '22')");
  std::vector<std::string> istruzioni;
  sqlite3_auto_extension(reinterpret_cast<void (*)()>(TracciaHandle));
  auto db = std::make_shared<dati::GestDatabase>();
  const std::string k = db->CreaDatabase(dir_.Percorso("ditta.db"));
  const auto dbPrima = G().goDbAzienda;
  const std::string connPrima = G().gsConnAzienda;
  G().goDbAzienda = db;
  G().gsConnAzienda = k;
  gIstruzioni = &istruzioni;
  long numero = 0;
  try {
    dati::IniziaTransWorkspace();
    numero = stampaddt::RegistraMovimentoDdt(*db, k, 2026, 1);
    dati::ConfermaTransWorkspace();
  } catch (...) {
    gIstruzioni = nullptr;
    G().goDbAzienda = dbPrima;
    G().gsConnAzienda = connPrima;
    sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(TracciaHandle));
    throw;
  }
  gIstruzioni = nullptr;
  G().goDbAzienda = dbPrima;
  G().gsConnAzienda = connPrima;
  sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(TracciaHandle));
  db.reset();
  ASSERT_EQ(numero, 1);

  // The reads of a table's rows (not those of its catalog).
  auto letture = [&](const std::string& tabella) {
    long n = 0;
    for (const std::string& s : istruzioni) {
      const std::string t = vb::LCase(s);
      if (t.rfind("select", 0) == 0 && (t.find(" from " + tabella + " ") != std::string::npos ||
                                        t.find(" from (" + tabella + " ") != std::string::npos))
        ++n;
    }
    return n;
  };
  EXPECT_EQ(letture("articoliprog"), 1);
  EXPECT_EQ(letture("articolicosti"), 2);
  EXPECT_EQ(letture("monete"), 1);
  // Every stock row posted all the same.
  EXPECT_DOUBLE_EQ(Scaricato("ART"), 49);
  EXPECT_DOUBLE_EQ(Scaricato("TAGLIA", "S"), 42);
  EXPECT_DOUBLE_EQ(Scaricato("TAGLIA", "M"), 43);
  EXPECT_DOUBLE_EQ(Scaricato("LOTTO"), 44);
  EXPECT_DOUBLE_EQ(Scaricato("MATR"), 42);
  EXPECT_DOUBLE_EQ(Num("Select QtaVenduto as V from ArticoliCosti Where Articolo = 'ART'"), 49);
}

// A transfer between two warehouses unloads the one and loads the other,
// and the restore takes both back.
TEST_P(StampaMovimento, ATransferDdtMovesBothWarehousesAndComesBack) {
  Causale trasf;
  trasf.carScar = "S";
  trasf.tipoMov = "I";
  trasf.prov = "M";
  trasf.dest = "M";
  NuovaCausale("TRA", trasf);
  Sql("Insert Into FattDocumenti (FattDocumento, Descrizione, Tipo, MagCausale, MagProposto) Values ('TRA', "
      "'Trasferimento', 'B', 'TRA', 'A')");
  Sql("Insert Into Magazzini (Magazzino, Descrizione) Values ('B', 'Deposito')");
  // The restore creates no progressive row and moves no date back: the
  // destination has its rows, loaded after the print.
  for (const auto& [art, l1] : std::vector<std::pair<std::string, std::string>>{
           {"ART", "~ç~"}, {"TAGLIA", "S"}, {"TAGLIA", "M"}, {"LOTTO", "~ç~"}, {"MATR", "~ç~"}})
    Sql("Insert Into ArticoliProg (Anno, Magazzino, Articolo, Livello1, Livello2, QtaIniziale, ValIniziale,"
        " ValInizialeLire, QtaCarico, ValCarico, ValCaricoLire, QtaScarico, ValScarico, ValScaricoLire,"
        " DataUltCarico, ValScaUC, ValScaUCLire) Values (2026, 'B', '" +
        art + "', '" + l1 + "', '~ç~', 0, 0, 0, 10, 100, 193600, 0, 0, 0, '2026-12-31', 0, 0)");
  Ddt(1, "TRA");
  Sql("Update DdtTest Set MagazzDest = 'B' Where NumRif = 1");
  const auto prima = Istantanea();
  EXPECT_EQ(stampaddt::NumeraDdt(*db_, conn_, 2026, 1, oggi_), 1);
  EXPECT_EQ(Valore("Select MagazzinoDest as V from MovMagTes").ToString(), "B");
  EXPECT_DOUBLE_EQ(Scaricato("ART"), 43);
  EXPECT_DOUBLE_EQ(Num("Select QtaCarico as V from ArticoliProg Where Magazzino = 'B'"), 13);
  Ripristina(1);
  EXPECT_EQ(RipriDdt::NumErrori(), 0);
  const auto dopo = Istantanea();
  for (const auto& [tabella, righe] : prima) EXPECT_EQ(dopo.at(tabella), righe) << tabella;
}

// A DDT to a supplier updates the supplier record of its articles when the
// company keeps them.
TEST_P(StampaMovimento, ADdtToASupplierWritesTheSupplierRecord) {
  Param("Mag.GesArtFor", "S");
  stampaddt::LeggiImpostazioniMagazzino();
  Causale lavoro;
  lavoro.carScar = "S";
  lavoro.prov = "M";
  lavoro.dest = "F";
  NuovaCausale("CLV", lavoro);
  Sql("Insert Into FattDocumenti (FattDocumento, Descrizione, Tipo, MagCausale, MagProposto) Values ('CLV', "
      "'Conto lavoro', 'B', 'CLV', 'A')");
  Ddt(1, "CLV");
  Sql("Update DdtTest Set GruppoCli = '07', MastroCli = '01', ContoCli = '0002' Where NumRif = 1");
  EXPECT_EQ(stampaddt::NumeraDdt(*db_, conn_, 2026, 1, oggi_), 1);
  EXPECT_DOUBLE_EQ(Num("Select CostoUltimo as V from ArticoliFor Where Articolo = 'ART' And ContoFor = '0002'"), 10);
  EXPECT_EQ(Valore("Select DataUltAcq as V from ArticoliFor Where Articolo = 'ART'").ToDate().Serial(),
            oggi_.Serial());
}

// A document type that names no warehouse cause moves no stock.
TEST_P(StampaMovimento, ADdtWhoseTypeMovesNoStockMovesNone) {
  Ddt(1, "OMA");
  const auto prima = Istantanea();
  EXPECT_EQ(stampaddt::NumeraDdt(*db_, conn_, 2026, 1, oggi_), 1);
  EXPECT_EQ(Stato(1), "S");
  EXPECT_DOUBLE_EQ(Righe("MovMagTes"), 0);
  EXPECT_DOUBLE_EQ(Num("Select NumMovim as V from DdtTest"), 0);
  const auto dopo = Istantanea();
  EXPECT_EQ(dopo.at("ArticoliProg"), prima.at("ArticoliProg"));
}

// A company whose stock tables are there but hold nothing yet: the first
// print reads them as empty, writes the DDT and posts its movement, the
// engine making the progressive and cost rows the movement needs.
TEST_P(StampaMovimento, StockTablesThatAreThereButEmptyReadAsEmpty) {
  for (const char* t : {"ArticoliProg", "ArticoliCosti", "ArticoliFor", "MovMagTes", "LockGest", "Magazzini"})
    Sql(std::string("Delete From ") + t);
  Ddt(1);
  Accoda(1);
  const auto e = Stampa(1);
  ASSERT_EQ(e.errore, "");
  EXPECT_EQ(e.numero, 1);
  EXPECT_TRUE(std::filesystem::exists(e.filePdf));
  EXPECT_DOUBLE_EQ(Righe("MovMagTes"), 1);
  EXPECT_DOUBLE_EQ(Righe("MovMagDett"), 4);
  // Nothing on hand, no cost: the unload carries none.
  EXPECT_DOUBLE_EQ(Num("Select Sum(ValScarico) as V from MovMagDett"), 0);
  EXPECT_DOUBLE_EQ(Righe("ArticoliProg"), 5);
  EXPECT_DOUBLE_EQ(Scaricato("ART"), 3);
  EXPECT_DOUBLE_EQ(Scaricato("TAGLIA", "S"), 2);
  EXPECT_DOUBLE_EQ(Scaricato("TAGLIA", "M"), 3);
  EXPECT_DOUBLE_EQ(Num("Select QtaVenduto as V from ArticoliCosti Where Articolo = 'LOTTO'"), 4);
  EXPECT_DOUBLE_EQ(Righe("DocDaElab"), 0);
}

// A DDT marked printed by hand without a number takes one, and its
// movement, as an unprinted one does.
TEST_P(StampaMovimento, ADdtMarkedPrintedWithoutANumberTakesOne) {
  Ddt(1);
  Ddt(2);
  Sql("Update DdtTest Set Stato = 'S' Where NumRif = 2");
  EXPECT_EQ(stampaddt::NumeraDdt(*db_, conn_, 2026, 2, oggi_), 1);
  EXPECT_EQ(stampaddt::NumeraDdt(*db_, conn_, 2026, 1, oggi_), 2);
  EXPECT_EQ(Stato(2), "S");
  EXPECT_DOUBLE_EQ(Righe("MovMagTes"), 2);
}

// A DDT another user holds open is refused with the lock's message and
// stays as it was; freed, it prints.
TEST_P(StampaMovimento, ADdtInUseIsRefusedWithTheLocksMessage) {
  Ddt(1);
  Accoda(1);
  Sql("Insert Into LockGest (Tipo, Anno, NumReg, Utente, Stato, Gestione) Values ('D', 2026, 1, 'luigi', '0', 'D')");
  const auto e = Stampa(1);
  EXPECT_NE(e.errore.find("Il DDT (anno: 2026 - Num.: 1) è in uso da:\r\nluigi\r\n"), std::string::npos) << e.errore;
  EXPECT_NE(e.errore.find("Gestione DDT Interrotti"), std::string::npos) << e.errore;
  EXPECT_EQ(e.numero, 0);
  EXPECT_EQ(Stato(1), "");
  EXPECT_DOUBLE_EQ(NumDoc(1), 0);
  EXPECT_DOUBLE_EQ(Righe("MovMagTes"), 0);
  EXPECT_DOUBLE_EQ(Scaricato("ART"), 40);
  EXPECT_DOUBLE_EQ(Righe("DocDaElab"), 1);
  EXPECT_DOUBLE_EQ(Righe("LockGest"), 1);
  EXPECT_FALSE(std::filesystem::exists(e.filePdf));
  Sql("Delete From LockGest");
  const auto poi = Stampa(1);
  ASSERT_EQ(poi.errore, "");
  EXPECT_EQ(poi.numero, 1);
  EXPECT_DOUBLE_EQ(Righe("DocDaElab"), 0);
}

// The print when the database goes away under it: on the server the
// connection ended (a restart), on the file another program holding it.
// The message says the cause in Italian, with none of the engine's own
// words; nothing is stored, the request waits, and the next print works.
TEST_P(StampaMovimento, ADatabaseThatWentAwayIsToldInItalianAndTheNextPrintWorks) {
  Ddt(1);
  Accoda(1);
  sqlite3* altro = nullptr;
  std::unique_ptr<dati::Connessione> admin;
  std::string nomeDb;
  if (GetParam() == Motore::Server) {
    // Closed to new sessions as well: the connection cannot be taken up again at once.
    admin = server_->Apri(false);
    nomeDb = admin->Interroga("SELECT current_database()").righe.at(0).at(0).ToString();
    admin->Esegui("ALTER DATABASE " + nomeDb + " CONNECTION LIMIT 0");
    admin->Esegui(
        "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = current_database() AND pid <> "
        "pg_backend_pid()");
  } else {
    ASSERT_TRUE(dati::ImpostaAttesaBloccoMs(db_->Motore(conn_), 200));
    ASSERT_EQ(sqlite3_open(dir_.Percorso("ditta.db").c_str(), &altro), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(altro, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  }
  const auto e = Stampa(1);
  if (admin) admin->Esegui("ALTER DATABASE " + nomeDb + " CONNECTION LIMIT -1");
  // The session's end, or the connection found closed (the server's last
  // words read before the print began): either way the connection lost.
  if (GetParam() == Motore::Server)
    EXPECT_TRUE(e.errore.find("chiusa dal server") != std::string::npos ||
                e.errore.find("Connessione al server del database persa") != std::string::npos)
        << e.errore;
  else
    EXPECT_NE(e.errore.find("occupato da un altro programma"), std::string::npos) << e.errore;
  for (const char* inglese : {"server closed", "connection", "unexpectedly", "locked", "FATAL"})
    EXPECT_EQ(e.errore.find(inglese), std::string::npos) << e.errore;
  EXPECT_EQ(e.numero, 0);
  if (altro) {
    sqlite3_exec(altro, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(altro);
  }
  EXPECT_EQ(Stato(1), "");
  EXPECT_DOUBLE_EQ(Righe("MovMagTes"), 0);
  EXPECT_DOUBLE_EQ(Righe("DocDaElab"), 1);
  const auto poi = Stampa(1);
  ASSERT_EQ(poi.errore, "");
  EXPECT_EQ(poi.numero, 1);
  EXPECT_DOUBLE_EQ(Righe("DocDaElab"), 0);
}

// A PDF that cannot be written leaves the DDT unnumbered and unposted, and
// the error names the file the user chose.
TEST_P(StampaMovimento, APdfThatCannotBeWrittenLeavesTheDdtAsItWas) {
  Ddt(1);
  Accoda(1);
  const auto prima = Istantanea();
  stampa::OpzioniStampa o;
  o.oiStaVid = stampa::StaFile;
  o.FileName = dir_.Percorso("manca/ddt.pdf");
  const auto e = Stampa(1, o);
  EXPECT_NE(e.errore.find(dir_.Percorso("manca/ddt.pdf") + ":"), std::string::npos) << e.errore;
  EXPECT_EQ(e.errore.find(stampa::NomeProvvisorio(dir_.Percorso("manca/ddt.pdf"))), std::string::npos) << e.errore;
  EXPECT_EQ(e.numero, 0);
  const auto dopo = Istantanea();
  for (const auto& [tabella, righe] : prima) EXPECT_EQ(dopo.at(tabella), righe) << tabella;
  EXPECT_DOUBLE_EQ(NumDoc(1), 0);
  EXPECT_DOUBLE_EQ(Righe("DocDaElab"), 1);
  ::mkdir(dir_.Percorso("manca").c_str(), 0777);
  const auto poi = Stampa(1, o);
  ASSERT_EQ(poi.errore, "");
  EXPECT_EQ(poi.numero, 1);
  EXPECT_TRUE(std::filesystem::exists(dir_.Percorso("manca/ddt.pdf")));
}

// A mail that does not leave: the DDT is printed, and the message says so;
// the request stays and the next print sends it with the same number,
// posting nothing twice.
TEST_P(StampaMovimento, AMailThatFailsSaysTheDdtWasPrintedAndNotSent) {
  Ddt(1);
  Accoda(1);
  stampa::OpzioniStampa o;
  o.ScriviOpzione("EmailInvia", 12, vb::Variant(true));
  int inviate = 0;
  bool riesce = false;
  auto posta = [&](stampa::OpzioniStampa&, const std::string&, int, long, std::string& errore, stampa::CausaEmail&) {
    if (!riesce) {
      errore = "Invio email non riuscito: server non raggiungibile";
      return false;
    }
    ++inviate;
    return true;
  };
  const auto e = Stampa(1, o, posta);
  EXPECT_EQ(e.errore,
            "il DDT è stampato con il numero 1 ma non è stato inviato: Invio email non riuscito: server non "
            "raggiungibile");
  EXPECT_EQ(Stato(1), "S");
  EXPECT_TRUE(std::filesystem::exists(e.filePdf));
  EXPECT_DOUBLE_EQ(Righe("DocDaElab"), 1);
  riesce = true;
  const auto poi = Stampa(1, o, posta);
  ASSERT_EQ(poi.errore, "");
  EXPECT_EQ(poi.numero, 1);
  EXPECT_EQ(inviate, 1);
  EXPECT_DOUBLE_EQ(Righe("MovMagTes"), 1);
  EXPECT_DOUBLE_EQ(Scaricato("ART"), 43);
  EXPECT_DOUBLE_EQ(Righe("DocDaElab"), 0);
}

// Claims of a printed number left in the table: one whose program is gone
// is taken over; one of a program still running, or of somebody else, is
// skipped.
TEST_P(StampaMovimento, ALeftoverClaimOfAProgramThatIsGoneIsTakenOver) {
  for (long i = 1; i <= 4; ++i) Ddt(i);
  const pid_t morto = prova::Figlio([] { return 0; });
  ASSERT_EQ(prova::Attendi(morto), 0);
  auto claim = [&](long numero, const std::string& utente, const std::string& varie, const std::string& ora) {
    Sql("Insert Into LockGest (Tipo, Anno, NumReg, Utente, Stato, Ora, Gestione, Varie) Values ('N', 2026, " +
        std::to_string(numero) + ", '" + utente + "', 'N', " + ora + ", 'StaDDT', " + varie + ")");
  };
  claim(1, "ddt-stampa", "'ddt-stampa " + std::to_string(morto) + "@" + Host() + "'", "'2026-12-10 09:00:00'");
  claim(2, "ddt-stampa", "'ddt-stampa " + std::to_string(::getpid()) + "@" + Host() + "'", "'2026-12-10 09:00:00'");
  claim(4, "ddt-stampa", "Null", "'2026-01-05 09:00:00'");
  claim(5, "anna", "Null", "Null");
  struct Caso {
    long numRif, atteso;
  };
  for (const Caso& c : {Caso{1, 1}, Caso{2, 3}, Caso{3, 4}, Caso{4, 6}})
    EXPECT_EQ(stampaddt::NumeraDdt(*db_, conn_, 2026, c.numRif, oggi_), c.atteso) << c.numRif;
  EXPECT_DOUBLE_EQ(Righe("LockGest"), 2);
  EXPECT_DOUBLE_EQ(Num("Select Count(*) as V from LockGest Where NumReg = 2 Or NumReg = 5"), 2);
}

// Print programs taking the same DDTs at once: each DDT gets one number and
// one movement, the numbers run without gaps, nothing is left claimed.
TEST_P(StampaMovimento, PrintProgramsTakingTheSameDdtsAtOncePrintEachOnce) {
  constexpr long kDdt = 6;
  constexpr int kFigli = 3;
  for (long i = 1; i <= kDdt; ++i) Ddt(i);
  const std::string connessione = GetParam() == Motore::Server ? server_->Connessione() : dir_.Percorso("ditta.db");
  std::vector<pid_t> figli;
  for (int f = 0; f < kFigli; ++f) {
    figli.push_back(prova::Figlio([&] {
      // The parent's connections stay untouched in the child.
      static auto* delPadre = new std::shared_ptr<dati::GestDatabase>(G().goDbAzienda);
      (void)delPadre;
      auto db = std::make_shared<dati::GestDatabase>();
      const std::string k = GetParam() == Motore::Server ? db->ApriDatabase("", {.connessione = connessione})
                                                          : db->ApriDatabase(connessione);
      G().goDbAzienda = db;
      G().gsConnAzienda = k;
      for (long i = 1; i <= kDdt; ++i) stampaddt::NumeraDdt(*db, k, 2026, i, oggi_);
      return 0;
    }));
  }
  for (pid_t p : figli) EXPECT_EQ(prova::Attendi(p), 0);
  EXPECT_DOUBLE_EQ(Num("Select Count(Distinct NumDoc) as V from DdtTest Where Stato = 'S'"), kDdt);
  EXPECT_DOUBLE_EQ(Num("Select Max(NumDoc) as V from DdtTest"), kDdt);
  EXPECT_DOUBLE_EQ(Righe("MovMagTes"), kDdt);
  EXPECT_DOUBLE_EQ(Scaricato("ART"), 40 + 3 * kDdt);
  EXPECT_DOUBLE_EQ(Righe("LockGest"), 0);
}

// Print programs each printing its own user's queue at once, as ddt-stampa
// walks it, all posting on the same stock rows. Half the DDTs were printed
// once and restored: they keep their number and take no claim of a new
// one, so on the server their postings run side by side and meet on those
// rows (a row changed after its reading). Every print goes through: such
// a conflict is the print program's to resolve, not the user's. Each DDT
// has its own number and one movement, the stock counts them all, nothing
// stays queued or locked. DDT_STAMPE_PROGRAMMI and DDT_STAMPE_DDT set how
// many programs and how many DDTs each (bench/stampe_concorrenti.sh runs
// 8 x 50).
TEST_P(StampaMovimento, PrintProgramsPrintingTheirQueuesAtOnceAllGoThrough) {
  auto daAmbiente = [](const char* nome, int def) {
    const char* v = std::getenv(nome);
    return v && std::atoi(v) > 0 ? std::atoi(v) : def;
  };
  const int programmi = daAmbiente("DDT_STAMPE_PROGRAMMI", 8);
  const int perProgramma = daAmbiente("DDT_STAMPE_DDT", 4);
  const long totale = static_cast<long>(programmi) * perProgramma;
  for (long i = 1; i <= totale; ++i) {
    Ddt(i);
    if (i % 2 == 1)
      Sql("Update DdtTest Set NumDoc = " + std::to_string(i) + ", DataDoc = '2026-12-01' Where Anno = 2026 And NumRif = " +
          std::to_string(i));
    // Interleaved: the DDTs of one program are not next to each other.
    Sql("Insert Into DocDaElab (Utente, Programma, Anno, NumReg, Comando) Values ('utente" +
        std::to_string((i - 1) % programmi) + "', 'DDTW1', 2026, " + std::to_string(i) + ", 'S')");
  }
  const std::string connessione = GetParam() == Motore::Server ? server_->Connessione() : dir_.Percorso("ditta.db");
  std::vector<pid_t> figli;
  for (int p = 0; p < programmi; ++p) {
    figli.push_back(prova::Figlio([&, p] {
      // The parent's connections stay untouched in the child.
      static auto* delPadre = new std::shared_ptr<dati::GestDatabase>(G().goDbAzienda);
      (void)delPadre;
      auto db = std::make_shared<dati::GestDatabase>();
      const std::string k = GetParam() == Motore::Server ? db->ApriDatabase("", {.connessione = connessione})
                                                          : db->ApriDatabase(connessione);
      G().goDbAzienda = db;
      G().gsConnAzienda = k;
      const std::string utente = "utente" + std::to_string(p);
      std::ofstream errori(dir_.Percorso(utente + ".err"));
      int falliti = 0;
      stampa::OpzioniStampa o;
      const auto coda = stampaddt::LeggiCoda(*db, k, utente, "DDTW1");
      for (const auto& r : coda) {
        const auto e = stampaddt::StampaRichiesta(*db, k, utente, "DDTW1", 1, oggi_, o, dir_.Percorso(""), r, true);
        if (e.errore.empty() && !e.altrove) continue;
        ++falliti;
        errori << (e.altrove ? "già stampato altrove" : stampaddt::MessaggioStampaFallita(r, e)) << "\n";
      }
      if (static_cast<int>(coda.size()) != perProgramma) errori << coda.size() << " richieste in coda\n";
      return falliti + (static_cast<int>(coda.size()) != perProgramma ? 100 : 0);
    }));
  }
  for (int p = 0; p < programmi; ++p) {
    const int esito = prova::Attendi(figli[p]);
    std::stringstream errori;
    errori << std::ifstream(dir_.Percorso("utente" + std::to_string(p) + ".err")).rdbuf();
    EXPECT_EQ(esito, 0) << errori.str();
  }
  EXPECT_DOUBLE_EQ(Num("Select Count(*) as V from DdtTest Where Stato = 'S'"), totale);
  EXPECT_DOUBLE_EQ(Num("Select Count(Distinct NumDoc) as V from DdtTest Where Stato = 'S'"), totale);
  EXPECT_DOUBLE_EQ(Num("Select Count(*) as V from DdtTest Where NumMovim > 0"), totale);
  EXPECT_DOUBLE_EQ(Righe("MovMagTes"), totale);
  EXPECT_DOUBLE_EQ(Scaricato("ART"), 40 + 3 * totale);
  EXPECT_DOUBLE_EQ(Scaricato("TAGLIA", "M"), 40 + 3 * totale);
  EXPECT_DOUBLE_EQ(Righe("DocDaElab"), 0);
  EXPECT_DOUBLE_EQ(Righe("LockGest"), 0);
}

// A print program killed inside its transaction, after writing the number
// and while posting the movement (held there by a progressive another
// session has locked): neither its claim nor its lock nor the number stay,
// and the next print takes that number. A SQLite file is written by one
// transaction at a time, whole or not at all; on the server a row lock
// holds the program at the point of its death.
TEST_P(StampaMovimento, APrintProgramKilledInsideItsTransactionLeavesNothingBehind) {
  if (GetParam() != Motore::Server) GTEST_SKIP() << "solo sul server: serve un lock di riga per fermare il programma";
  Ddt(1);
  int tubo[2];
  ASSERT_EQ(::pipe(tubo), 0);
  const std::string connessione = server_->Connessione();
  const pid_t figlio = prova::Figlio([&] {
    static auto* delPadre = new std::shared_ptr<dati::GestDatabase>(G().goDbAzienda);
    (void)delPadre;
    auto db = std::make_shared<dati::GestDatabase>();
    const std::string k = db->ApriDatabase("", {.connessione = connessione});
    G().goDbAzienda = db;
    G().gsConnAzienda = k;
    if (!prova::Ricevi(tubo[0], 30)) return 20;
    stampaddt::NumeraDdt(*db, k, 2026, 1, oggi_);
    return 0;
  });
  // Another session holds the progressive of the first line.
  auto altro = std::make_shared<dati::GestDatabase>();
  const std::string ka = altro->ApriDatabase("", {.connessione = connessione});
  altro->Motore(ka).IniziaTransazione();
  altro->Motore(ka).Esegui("Update ArticoliProg Set QtaCarico = QtaCarico Where Articolo = 'TAGLIA'");
  prova::Manda(tubo[1]);
  // Wait until the program stands on that row with its number written.
  bool fermo = false;
  for (int i = 0; i < 300 && !fermo; ++i) {
    ::usleep(20000);
    const dati::Risultato r = db_->Motore(conn_).Interroga(
        "Select Count(*) from pg_stat_activity Where wait_event_type = 'Lock' And query ILike '%articoliprog%'");
    fermo = !r.righe.empty() && r.righe[0][0].ToDouble() > 0;
  }
  ::kill(figlio, SIGKILL);
  prova::Attendi(figlio);
  altro->Motore(ka).AnnullaTransazione();
  EXPECT_TRUE(fermo);
  EXPECT_EQ(Stato(1), "");
  EXPECT_DOUBLE_EQ(NumDoc(1), 0);
  EXPECT_DOUBLE_EQ(Righe("MovMagTes"), 0);
  EXPECT_DOUBLE_EQ(Righe("LockGest"), 0);
  EXPECT_EQ(stampaddt::NumeraDdt(*db_, conn_, 2026, 1, oggi_), 1);
  EXPECT_DOUBLE_EQ(Righe("LockGest"), 0);
  ::close(tubo[0]);
  ::close(tubo[1]);
}

// The company file held by another program past the wait, through the
// DDT's whole print (its action, as the print program runs it): told in the
// outcome with its own reason and advice, never as a DDT in use nor
// raised; the action waits the limit once, however many statements and
// tries meet the file; nothing stored, the request still queued, and the
// next print works.
TEST_P(StampaMovimento, AFileHeldPastTheWaitIsTheOutcomesOwnReasonNeverADdtInUse) {
  if (GetParam() == Motore::Server) GTEST_SKIP() << "a company file held is the file's";
  constexpr int kLimiteMs = 1000;
  Ddt(1);
  Accoda(1);
  ASSERT_TRUE(dati::ImpostaAttesaBloccoMs(db_->Motore(conn_), kLimiteMs));
  const prova::CaricoCpu carico;
  stampaddt::Esito e;
  double ms = 0;
  dati::AttesaFileNellAzione attesa;
  {
    prova::FileTenuto tenuto(dir_.Percorso("ditta.db"));
    stampaddt::AzioniStampa azione;
    const auto inizio = std::chrono::steady_clock::now();
    EXPECT_NO_THROW(e = Stampa(1));
    ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inizio).count();
    attesa = dati::AttesaFileFinora();
  }
  // The print's tries again after the first met the file at once.
  EXPECT_EQ(attesa.volte, 1);
  EXPECT_GE(attesa.totale.count(), kLimiteMs);
  EXPECT_EQ(e.motivo, stampaddt::Motivo::Occupato);
  EXPECT_NE(e.errore.find("occupato da un altro programma"), std::string::npos) << e.errore;
  EXPECT_EQ(e.errore.find("in uso da"), std::string::npos) << e.errore;
  EXPECT_EQ(e.numero, 0);
  EXPECT_GE(ms, kLimiteMs);
  EXPECT_LT(ms, kLimiteMs + 2000 * carico.Dilatazione());
  const std::string messaggio = stampaddt::MessaggioStampaFallita({2026, 1}, e);
  EXPECT_NE(messaggio.find("occupato da un altro programma"), std::string::npos) << messaggio;
  EXPECT_NE(messaggio.find("Attendere"), std::string::npos) << messaggio;
  EXPECT_EQ(messaggio.find("Chiedere a chi lo sta usando"), std::string::npos) << messaggio;
  EXPECT_EQ(Stato(1), "");
  EXPECT_DOUBLE_EQ(NumDoc(1), 0);
  EXPECT_DOUBLE_EQ(Righe("MovMagTes"), 0);
  EXPECT_DOUBLE_EQ(Righe("LockGest"), 0);
  EXPECT_DOUBLE_EQ(Righe("DocDaElab"), 1);
  const auto poi = Stampa(1);
  ASSERT_EQ(poi.errore, "");
  EXPECT_EQ(poi.numero, 1);
  EXPECT_DOUBLE_EQ(Righe("DocDaElab"), 0);
}

// A reprint done whose request meets the file held when it leaves the
// queue: the DDT is printed, and the outcome says so with the request
// still queued, not a print that failed.
TEST_P(StampaMovimento, AReprintWhoseRequestMeetsTheFileHeldIsDoneAndSaysTheRequestStays) {
  if (GetParam() == Motore::Server) GTEST_SKIP() << "a company file held is the file's";
  Ddt(1);
  Accoda(1);
  ASSERT_EQ(Stampa(1).numero, 1);
  Accoda(1);
  ASSERT_TRUE(dati::ImpostaAttesaBloccoMs(db_->Motore(conn_), 300));
  stampaddt::Esito e;
  stampa::OpzioniStampa o;
  {
    prova::FileTenuto tenuto(dir_.Percorso("ditta.db"));
    EXPECT_NO_THROW(e = stampaddt::StampaRichiesta(*db_, conn_, "mario", "DDTW1", 2, oggi_, o, dir_.Percorso(""),
                                                    {2026, 1}, false));
  }
  EXPECT_EQ(e.errore, "");
  EXPECT_TRUE(e.ristampa);
  EXPECT_EQ(e.numero, 1);
  EXPECT_TRUE(std::filesystem::exists(e.filePdf)) << e.filePdf;
  EXPECT_NE(e.avviso.find("rimasta in coda"), std::string::npos) << e.avviso;
  EXPECT_NE(e.avviso.find("occupato da un altro programma"), std::string::npos) << e.avviso;
  EXPECT_DOUBLE_EQ(Righe("DocDaElab"), 1);
}

// A DDT another print program printed meanwhile, whose request then meets
// the file held as it leaves the queue: nothing is printed here (no page
// of a number another program gave), and the failure is told as itself.
TEST_P(StampaMovimento, ADdtPrintedElsewhereIsNeverPrintedHereWhenItsRequestMeetsTheFileHeld) {
  if (GetParam() == Motore::Server) GTEST_SKIP() << "a company file held is the file's";
  Ddt(1);
  Accoda(1);
  ASSERT_TRUE(dati::ImpostaAttesaBloccoMs(db_->Motore(conn_), 300));
  // The other print program's number lands while this one takes the DDT's
  // lock; the moment this one lets the file go, another program takes it.
  db_->Motore(conn_).Esegui("CREATE TRIGGER altrove AFTER INSERT ON LockGest BEGIN "
                            "UPDATE DdtTest SET Stato = 'S', NumDoc = 7 WHERE Anno = 2026 AND NumRif = 1; END");
  std::unique_ptr<prova::FileTenuto> tenuto;
  prova::VfsGuasto::Istanza().AlRilascio(
      dir_.Percorso("ditta.db"), [&] { tenuto = std::make_unique<prova::FileTenuto>(dir_.Percorso("ditta.db")); });
  stampaddt::Esito e;
  EXPECT_NO_THROW(e = Stampa(1));
  prova::VfsGuasto::Istanza().AlRilascio(dir_.Percorso("ditta.db"), {});
  ASSERT_TRUE(tenuto);
  tenuto.reset();
  EXPECT_TRUE(e.altrove);
  EXPECT_FALSE(e.ristampa);
  EXPECT_EQ(e.motivo, stampaddt::Motivo::Occupato);
  EXPECT_NE(e.errore.find("occupato da un altro programma"), std::string::npos) << e.errore;
  EXPECT_TRUE(e.filePdf.empty() || !std::filesystem::exists(e.filePdf)) << e.filePdf;
  for (const auto& f : std::filesystem::directory_iterator(dir_.Percorso("")))
    EXPECT_NE(f.path().extension(), ".pdf") << f.path();
  EXPECT_DOUBLE_EQ(NumDoc(1), 7);
  EXPECT_DOUBLE_EQ(Righe("MovMagTes"), 0);
  EXPECT_DOUBLE_EQ(Righe("LockGest"), 0);
  EXPECT_DOUBLE_EQ(Righe("DocDaElab"), 1);
}

INSTANTIATE_TEST_SUITE_P(Motori, StampaMovimento, ::testing::Values(Motore::SQLite, Motore::Server),
                         prova::NomeMotore);

}  // namespace

namespace {

// A DDT whose prices include VAT, in dollars, with a discount chain: the
// warehouse takes its values net of VAT, as the footer's taxable amount
// (125,00 dollars, 113,64 euro), not the 152,50 the line shows.
class StampaMovimentoIvato : public StampaMovimento {};

TEST_P(StampaMovimentoIvato, PricesWithVatPostTheirValuesNetOfVat) {
  Sql("Insert Into TabIva (Iva, Descrizione, Aliquota, TipoIva) Values ('22', 'Iva 22%', 22, '0')");
  Sql("Insert Into Monete (Moneta, Descrizione, NumDec, NumDecGest) Values ('USD', 'Dollaro', 2, 4)");
  // The lira without decimals, as the company keeps it.
  Sql("Insert Into Monete (Moneta, Descrizione, NumDec, NumDecGest) Values ('L.', 'Lira', 0, 0)");
  stampaddt::LeggiImpostazioniMagazzino();
  Sql("Insert Into DdtTest (Anno, NumRif, DataRif, FattDocumento, Stato, NumDoc, NumMovim, AnnoMovim, GruppoCli,"
      " MastroCli, ContoCli, Moneta, Cambio, MagazzProv, PrezziIvati, TotMerce, TotImpon, TotDocum) Values (2026, 7,"
      " '2026-12-01', 'DDT', '', 0, 0, 0, '05', '01', '0001', 'USD', 1.1, 'A', 'S', 152.5, 125, 152.5)");
  // 10 at 17,8363 less 10+5 %: 152,50 dollars with VAT; 138,64 euro;
  // 268.444 lire.
  Sql("Insert Into DdtDett (Anno, NumRif, RigDet, RigLiv, TipoRiga, Articolo, Descrizione, Qta, UM, FatCon,"
      " ValUnitario, ScontoTot, ValTotale, ValLire, ValEuro, Iva) Values (2026, 7, 1, 1, 'A', 'ART', 'riga', 10,"
      " 'PZ', 1, 17.8363, '10+5', 152.5, 268444, 138.64, '22')");
  Accoda(7);
  const double scaricoPrima = Num("Select ValScarico as V from ArticoliProg Where Articolo = 'ART'");
  const double lirePrima = Num("Select ValScaricoLire as V from ArticoliProg Where Articolo = 'ART'");
  const auto e = Stampa(7);
  ASSERT_EQ(e.errore, "");
  EXPECT_NEAR(Num("Select ValTotale as V from MovMagDett Where Articolo = 'ART'"), 125.00, 1e-9);
  EXPECT_NEAR(Num("Select ValEuro as V from MovMagDett Where Articolo = 'ART'"), 113.64, 1e-9);
  EXPECT_NEAR(Num("Select ValLire as V from MovMagDett Where Articolo = 'ART'"), 220036, 1e-9);
  EXPECT_NEAR(Num("Select ValUnitario as V from MovMagDett Where Articolo = 'ART'"), 14.6199, 1e-9);
  EXPECT_NEAR(Num("Select ValScarico as V from ArticoliProg Where Articolo = 'ART'") - scaricoPrima, 113.64, 1e-9);
  EXPECT_NEAR(Num("Select ValScaricoLire as V from ArticoliProg Where Articolo = 'ART'") - lirePrima, 220036, 1e-9);
  // Taken back whole by the restore.
  Ripristina(7);
  EXPECT_EQ(RipriDdt::NumErrori(), 0);
  EXPECT_NEAR(Num("Select ValScarico as V from ArticoliProg Where Articolo = 'ART'"), scaricoPrima, 1e-9);
}

// A warehouse with no progressive row of the article: the row the posting
// creates holds 0 in every amount, never Null.
TEST_P(StampaMovimentoIvato, ANewProgressiveRowHoldsZeroInEveryAmount) {
  Sql("Insert Into Articoli (Articolo, Descrizione, ArtMag, FlagLivLis, ArtUM) Values ('NUOVO', 'Nuovo', 'S', 0, "
      "'PZ')");
  Sql("Insert Into DdtTest (Anno, NumRif, DataRif, FattDocumento, Stato, NumDoc, NumMovim, AnnoMovim, GruppoCli,"
      " MastroCli, ContoCli, Moneta, Cambio, MagazzProv) Values (2026, 8, '2026-12-01', 'DDT', '', 0, 0, 0, '05',"
      " '01', '0001', 'Euro', 1, 'A')");
  Sql("Insert Into DdtDett (Anno, NumRif, RigDet, RigLiv, TipoRiga, Articolo, Descrizione, Qta, UM, FatCon,"
      " ValUnitario, ValTotale, ValLire, ValEuro, Iva) Values (2026, 8, 1, 1, 'A', 'NUOVO', 'riga', 2, 'PZ', 1, 5,"
      " 10, 19363, 10, '22')");
  Accoda(8);
  ASSERT_EQ(Stampa(8).errore, "");
  ASSERT_DOUBLE_EQ(Num("Select Count(*) as V from ArticoliProg Where Articolo = 'NUOVO'"), 1);
  for (const char* c : {"QtaIniziale", "ValIniziale", "ValInizialeLire", "QtaCarico", "ValCarico", "ValCaricoLire",
                        "ValScaUC", "ValScaUCLire", "QtaImpCli", "ValImpCli", "ValImpCliLire", "QtaOrdFor",
                        "ValOrdFor", "ValOrdForLire", "ProgrQta1", "ProgrQta5", "ProgrQtaIniz1", "ProgrQtaIniz5"}) {
    const vb::Variant v = Valore(std::string("Select ") + c + " as V from ArticoliProg Where Articolo = 'NUOVO'");
    EXPECT_FALSE(v.IsNull()) << c;
    if (!v.IsNull()) {
      EXPECT_DOUBLE_EQ(v.ToDouble(), 0) << c;
    }
  }
  EXPECT_DOUBLE_EQ(Num("Select QtaScarico as V from ArticoliProg Where Articolo = 'NUOVO'"), 2);
}

INSTANTIATE_TEST_SUITE_P(Motori, StampaMovimentoIvato, ::testing::Values(Motore::SQLite, Motore::Server),
                         prova::NomeMotore);

}  // namespace

namespace {

// The print and its posting work on the database handed in: a program
// whose company handle is unset (or another) neither crashes nor posts
// elsewhere, and finds its handle as it left it.
TEST_P(StampaMovimentoIvato, ThePostingWorksOnTheDatabaseHandedInNotOnTheProgramsHandle) {
  Ddt(1);
  Accoda(1);
  const auto proprio = G().goDbAzienda;
  const std::string conn = G().gsConnAzienda;
  G().goDbAzienda.reset();
  G().gsConnAzienda.clear();
  const auto e = Stampa(1);
  EXPECT_FALSE(G().goDbAzienda);
  EXPECT_EQ(G().gsConnAzienda, "");
  G().goDbAzienda = proprio;
  G().gsConnAzienda = conn;
  ASSERT_EQ(e.errore, "");
  EXPECT_EQ(Stato(1), "S");
  EXPECT_DOUBLE_EQ(Righe("MovMagDett"), 4);
  EXPECT_DOUBLE_EQ(Scaricato("ART"), 43);
}

}  // namespace
