// A new cost written into a price list, and the supplier record of a
// purchase row: the two writes a movement being applied makes beside the
// article costs. On SQLite and on the PostgreSQL test server.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/dati/GestRecordset.h"
#include "platform/linguaggio/Date.h"
#include "stock/DittaMagazzino.h"
#include "stock/UtilMovim.h"

namespace {

using prova::Motore;

class ListinoFornitore : public prova::DittaMagazzino {
 protected:
  void SetUp() override {
    prova::DittaMagazzino::SetUp();
    if (IsSkipped()) return;
    Sql("Insert Into Monete (Moneta, Descrizione, NumDec, NumDecGest, Operatore, Cee) Values"
        " ('Euro', 'Euro', 2, 2, '/', 'S')");
    Sql("Insert Into Monete (Moneta, Descrizione, NumDec, NumDecGest, Operatore, Cee) Values"
        " ('L.', 'Lire', 0, 0, '*', 'S')");
    Sql("Insert Into TabIva (Iva, Descrizione, Aliquota) Values ('20', 'Iva 20', 20)");
    Sql("Update Articoli Set Maggior = 25, IvaVendite = '20'");
    Sql("Insert Into PianoConti (Gruppo, Mastro, Conto, Descrizione, PercRicListClie) Values ('07', '01', '0002',"
        " 'Fornitore', 0)");
  }

  // A cost of 8 euro (15490 lire) of 10/03/2026, without discount, of the
  // supplier's article into list `listino`, with the markups of `modo`.
  static void DaCosto(const std::string& articolo, const std::string& listino, const std::string& modo,
                      const std::string& gruppo = "07") {
    UtilMovim::AggListinoDaCosto({.psArticolo = articolo, .psLivello1 = "~ç~", .psLivello2 = "~ç~",
                                  .psListino = listino, .ptData = vb::Variant(vb::Date::FromYmd(2026, 3, 10)),
                                  .pdCostoEuro = 8, .pdCostoLire = 15490, .psSconto = "", .psScoSomSost = "",
                                  .psModoRic = modo, .psGruppo = gruppo, .psMastro = "01", .psConto = "0002"});
  }

  // "yyyy-mm-dd" of a date column, "" when empty.
  std::string Data(const std::string& sql) {
    const vb::Variant v = Valore(sql);
    if (v.IsNull() || v.IsEmpty()) return "";
    const vb::Date d = v.ToDate();
    char s[16];
    std::snprintf(s, sizeof s, "%04d-%02d-%02d", d.Year(), d.Month(), d.Day());
    return s;
  }
};

// ---- price list from cost

struct CasoListino {
  const char* nome;
  const char* listino;  // "EUR", "IVA" (VAT-inclusive), "LIR" (lire), "NO" (not in Listini)
  const char* modo;
  double ricConto;               // the supplier account's markup
  const char* esistente;         // start date of a row already there, "" none
  const char* qualeDataLis;      // "Mag.QualeDataLis"
  const char* dataListino;       // "Mag.DataListino"
  bool scritto;                  // a row written at all
  double prezzo, prezzoLire;     // the row's prices after
  const char* inizio;            // start of the row written
  int righe;                     // rows of the list after
};

TEST_P(ListinoFornitore, APriceListRowFromANewCost) {
  const CasoListino casi[] = {
      // Empty mode: the prices are the two costs; the list need not exist.
      {"vuoto", "NO", "", 0, "", "", "", true, 8, 15490, "2026-03-10", 1},
      {"A", "EUR", "A", 0, "", "", "", true, 10, 19362.70, "2026-03-10", 1},
      {"A ivato", "IVA", "A", 0, "", "", "", true, 12, 23235.24, "2026-03-10", 1},
      {"A listino assente", "NO", "A", 0, "", "", "", true, 8, 15490, "2026-03-10", 1},
      {"F senza ricarico", "EUR", "F", 0, "", "", "", false, 0, 0, "", 0},
      {"F con ricarico", "EUR", "F", 10, "", "", "", true, 8.8, 17039.18, "2026-03-10", 1},
      {"FA in ordine", "EUR", "FA", 10, "", "", "", true, 11, 21298.97, "2026-03-10", 1},
      // The lire twin of a euro list by conversion at 1936.27, two decimals;
      // a lire list: its lire price from the lire cost, the euro one by conversion.
      {"lire", "LIR", "A", 0, "", "", "", true, 10, 19362.5, "2026-03-10", 1},
      // A row in force since earlier is overwritten in place.
      {"in vigore", "EUR", "", 0, "2026-01-01", "", "", true, 8, 15490, "2026-01-01", 1},
      // A row starting later: a new one before it, whose period ends the day before.
      {"successiva", "EUR", "", 0, "2026-06-01", "", "", true, 8, 15490, "2026-03-10", 2},
      {"data listino", "EUR", "", 0, "", "d", "2026-02-01", true, 8, 15490, "2026-02-01", 1},
  };
  for (const CasoListino& c : casi) {
    SCOPED_TRACE(c.nome);
    Sql("Delete from ArtListini");
    Sql("Delete from Listini");
    Sql("Insert Into Listini (Listino, Descrizione, Moneta, Ivato) Values ('EUR', 'x', 'Euro', 'N')");
    Sql("Insert Into Listini (Listino, Descrizione, Moneta, Ivato) Values ('IVA', 'x', 'Euro', 'S')");
    Sql("Insert Into Listini (Listino, Descrizione, Moneta, Ivato) Values ('LIR', 'x', 'L.', 'N')");
    Sql("Update PianoConti Set PercRicListClie = " + std::to_string(c.ricConto));
    Param("Mag.QualeDataLis", c.qualeDataLis);
    Param("Mag.DataListino", c.dataListino);
    Param("Mag.PercRicListClie", "0");
    if (*c.esistente)
      Sql(std::string("Insert Into ArtListini (Articolo, Listino, Livello1, Livello2, DataInizio, DataFine, Prezzo,"
                      " PrezzoLire, Sconto, ScoSomSost) Values ('ART', '") +
          c.listino + "', '~ç~', '~ç~', '" + c.esistente + "', '9999-12-31', 5, 9681, '10', 'S')");
    messaggi_.clear();
    DaCosto("ART", c.listino, c.modo);
    EXPECT_TRUE(messaggi_.empty()) << messaggi_.front();
    const std::string riga = " from ArtListini Where Listino = '" + std::string(c.listino) + "'";
    EXPECT_EQ(Num("Select Count(*) as V" + riga), c.righe);
    if (!c.scritto) continue;
    const std::string questa = riga + " And DataInizio = '" + c.inizio + "'";
    EXPECT_DOUBLE_EQ(Num("Select Prezzo as V" + questa), c.prezzo);
    EXPECT_NEAR(Num("Select PrezzoLire as V" + questa), c.prezzoLire, 0.005);
    EXPECT_EQ(Valore("Select Sconto as V" + questa).ToString(), "");
    EXPECT_EQ(Valore("Select ScoSomSost as V" + questa).ToString(), "");
    if (c.righe == 2) {
      EXPECT_EQ(Data("Select DataFine as V" + questa), "2026-05-31");
      EXPECT_DOUBLE_EQ(Num("Select Prezzo as V" + riga + " And DataInizio = '2026-06-01'"), 5);
    } else if (!*c.esistente) {
      EXPECT_EQ(Data("Select DataFine as V" + questa), "9999-12-31");
    }
  }
}

// A company parameter that does not hold what is read from it: the error
// is shown with "Listino non aggiornato" and nothing is written.
TEST_P(ListinoFornitore, AListDateThatIsNoDateWritesNothing) {
  Param("Mag.QualeDataLis", "D");
  Param("Mag.DataListino", "");
  DaCosto("ART", "EUR", "");
  ASSERT_EQ(messaggi_.size(), 1u);
  EXPECT_NE(messaggi_[0].find("\r\nListino non aggiornato"), std::string::npos) << messaggi_[0];
  EXPECT_EQ(Num("Select Count(*) as V from ArtListini"), 0);
}

TEST_P(ListinoFornitore, CodesWithQuotesInTheList) {
  Sql("Insert Into Articoli (Articolo, Descrizione, ArtMag, FlagLivLis, ArtUM) Values ('O''K', 'x', 'S', 0, 'PZ')");
  DaCosto("O'K", "L'1", "A", "0'");
  EXPECT_DOUBLE_EQ(Num("Select Prezzo as V from ArtListini Where Articolo = 'O''K' And Listino = 'L''1'"), 8);
}

// ---- supplier record

struct CasoFornitore {
  const char* nome;
  double valUnitario, qtaAggMag;
  const char* esistente;   // DataUltAcq of a record already there: "-" none, "" empty
  const char* ripart;      // the cause's expense split
  double totSpese;
  bool scritto;
  double costo;            // CostoUltimo after
};

TEST_P(ListinoFornitore, TheSupplierRecordOfAPurchaseRow) {
  const CasoFornitore casi[] = {
      {"primo acquisto", 12, 10, "-", "N", 0, true, 12},
      {"valore zero", 0, 10, "-", "N", 0, false, 0},
      {"reso", 12, -10, "-", "N", 0, false, 0},
      {"acquisto piu recente", 12, 10, "2026-04-01", "N", 0, false, 7},
      {"stessa data", 12, 10, "2026-03-10", "N", 0, true, 12},
      {"data vuota", 12, 10, "", "N", 0, true, 12},
      // 100 of expenses over 10 units: 10 a unit.
      {"spese per quantita", 12, 10, "-", "Q", 10, true, 22},
  };
  NuovaCausale("CAR", {});
  for (const CasoFornitore& c : casi) {
    SCOPED_TRACE(c.nome);
    Sql("Delete from ArticoliFor");
    Sql("Delete from MovMagTes");
    Sql("Delete from MovMagDett");
    Sql(std::string("Update MagCausali Set RipartSpese = '") + c.ripart + "'");
    Movimento("CAR");
    Sql("Update MovMagTes Set ImportoSpese = 100");
    RigaDett(1, 1, 10, c.valUnitario);
    Sql("Update MovMagDett Set QtaAggMag = " + std::to_string(c.qtaAggMag));
    if (std::string(c.esistente) != "-")
      Sql(std::string("Insert Into ArticoliFor (Articolo, Livello1, Livello2, GruppoFor, MastroFor, ContoFor,"
                      " DataUltAcq, CostoUltimo, UltUM, Moneta) Values ('ART', '~ç~', '~ç~', '07', '01', '0002', ") +
          (*c.esistente ? "'" + std::string(c.esistente) + "'" : std::string("Null")) + ", 7, 'KG', 'L.')");
    dati::GestRecordset rs;
    std::string kt;
    ASSERT_EQ(UtilMovim::ApriTestMovim(2026, 1, rs, kt), 0);
    const std::string kr =
        rs.ApriRecordset(*db_, conn_, "", UtilMovim::SqlRigheMovim(2026, 1, "D", "MovMagDett", "MovMagLiv"),
            dati::kAggiornabile);
    EXPECT_EQ(UtilMovim::AggArtFor(rs, kt, kr, "D", "MovMagDett", c.totSpese, ""), 0);
    rs.ChiudiRecordset(kr);
    rs.ChiudiRecordset(kt);
    const std::string suo = " from ArticoliFor Where Articolo = 'ART' And ContoFor = '0002'";
    if (!c.scritto) {
      if (std::string(c.esistente) == "-") {
        EXPECT_EQ(Num("Select Count(*) as V from ArticoliFor"), 0);
      } else {
        EXPECT_DOUBLE_EQ(Num("Select CostoUltimo as V" + suo), c.costo);
        EXPECT_EQ(Valore("Select UltUM as V" + suo).ToString(), "KG");
      }
      continue;
    }
    EXPECT_EQ(Num("Select Count(*) as V from ArticoliFor"), 1);
    EXPECT_DOUBLE_EQ(Num("Select CostoUltimo as V" + suo), c.costo);
    EXPECT_EQ(Valore("Select UltUM as V" + suo).ToString(), "PZ");
    EXPECT_EQ(Valore("Select Moneta as V" + suo).ToString(), "Euro");
    EXPECT_EQ(Data("Select DataUltAcq as V" + suo), "2026-03-10");
    EXPECT_EQ(Valore("Select Livello1 as V" + suo).ToString(), "~ç~");
    EXPECT_EQ(Valore("Select Livello2 as V" + suo).ToString(), "~ç~");
  }
}

// The same article bought from a second supplier gets a record of its own;
// a level row of an article priced by its first level keeps that level.
TEST_P(ListinoFornitore, SuppliersAndLevelsKeepRecordsOfTheirOwn) {
  Param("Mag.GesTaglie", "S");
  Sql("Update Articoli Set FlagLivLis = 1");
  NuovaCausale("CAR", {});
  Movimento("CAR");
  RigaDett(1, 1, 3, 12);
  Sql("Insert Into MovMagLiv (Anno, NumReg, RigLiv, Livello1, Livello2, UM, Qta, QtaAggMag, ValUnitario, ValTotale)"
      " Values (2026, 1, 1, 'M', 'B', 'PZ', 3, 3, 12, 36)");
  Sql("Insert Into ArticoliFor (Articolo, Livello1, Livello2, GruppoFor, MastroFor, ContoFor, DataUltAcq, CostoUltimo,"
      " UltUM, Moneta) Values ('ART', 'M', '~ç~', '07', '01', '0009', '2026-01-01', 7, 'PZ', 'Euro')");
  dati::GestRecordset rs;
  std::string kt;
  ASSERT_EQ(UtilMovim::ApriTestMovim(2026, 1, rs, kt), 0);
  const std::string kr =
      rs.ApriRecordset(*db_, conn_, "", UtilMovim::SqlRigheMovim(2026, 1, "L", "MovMagDett", "MovMagLiv"),
          dati::kAggiornabile);
  ASSERT_FALSE(rs.NessunRecord(kr));
  EXPECT_EQ(UtilMovim::AggArtFor(rs, kt, kr, "L", "MovMagLiv", 0, ""), 0);
  rs.ChiudiRecordset(kr);
  rs.ChiudiRecordset(kt);
  EXPECT_EQ(Num("Select Count(*) as V from ArticoliFor"), 2);
  const std::string nuovo = " from ArticoliFor Where ContoFor = '0002'";
  EXPECT_EQ(Valore("Select Livello1 as V" + nuovo).ToString(), "M");
  EXPECT_EQ(Valore("Select Livello2 as V" + nuovo).ToString(), "~ç~");
  EXPECT_DOUBLE_EQ(Num("Select CostoUltimo as V" + nuovo), 12);
  // The other supplier's record is left as it was.
  EXPECT_DOUBLE_EQ(Num("Select CostoUltimo as V from ArticoliFor Where ContoFor = '0009'"), 7);
}

INSTANTIATE_TEST_SUITE_P(Motori, ListinoFornitore, ::testing::Values(Motore::SQLite, Motore::Server),
                         prova::NomeMotore);

}  // namespace
