/*
 * Checks how AggPrezziLivelli spreads a new unit price and discount over the level rows that one
 * document line keeps in DdtLivApp. The fixture stores four such rows before each test, with old
 * amounts that a skipped row still shows afterwards. A test then runs the update through Aggiorna
 * and reads the table back through Righe, keyed by "Livello1/Livello2". The cases cover which rows
 * are visited, which of those take the new price, and how the totals turn into lire and euro.
 */
#include <gtest/gtest.h>

#include <map>

#include "platform/dati/GestRecordset.h"
#include "platform/linguaggio/Errore.h"
#include "services/DittaProva.h"
#include "services/UtilDocFattGest.h"

using namespace UtilDocFattGest;
using vb::Currency;
using vb::Variant;

namespace {

struct RigaLiv {
  Currency prezzo, totale, lire, euro;
  std::string sconto;
};

// The rest of a levels' price update, by name.
struct OpzAggiorna {
  bool statoNullo = false;
  std::string moneta = "Euro";
  std::string cambio = "1";
};

class PrezziLivelli : public prova::DittaProva {
 protected:
  void SetUp() override {
    DittaProva::SetUp();
    Riga("M", "BLU", 3, "Null");
    Riga("M", "ROSSO", 0, "Null");
    Riga("L", "BLU", 2, "Null");
    Riga("L", "ROSSO", 1, "'S'");
    Sql("Insert into DdtLivApp (Anno, NumRif, RigLiv, Livello1, Livello2, Qta, ValUnitario, ValTotale, ScontoTot) "
        "Values (2026, 7, 2, 'M', 'BLU', 1, 1, 1, '1')");  // another line
  }
  // `stato` goes into the SQL as it stands, so the caller passes Null bare and a text with its own
  // quotes. Total, lire and euro start at 1, 2 and 3, so a column left alone can be told from one
  // filled from another.
  void Riga(const std::string& l1, const std::string& l2, double qta, const std::string& stato) {
    Sql("Insert into DdtLivApp (Anno, NumRif, RigLiv, Livello1, Livello2, Qta, ValUnitario, ValTotale, ValLire, "
        "ValEuro, ScontoTot, StatoRiga) Values (2026, 7, 1, '" + l1 + "', '" + l2 + "', " + std::to_string(qta) +
        ", 5, 1, 2, 3, 'vecchio', " + stato + ")");
  }
  std::map<std::string, RigaLiv> Righe() {
    dati::GestRecordset rs;
    // The filter on RigLiv keeps the other line's M/BLU row out; it would take the same map key.
    std::string k = rs.ApriRecordset(*db_, conn_, "", "Select * from DdtLivApp where RigLiv = 1");
    std::map<std::string, RigaLiv> r;
    for (; !rs.FineRec(k); rs.ProssimoRec(k)) {
      RigaLiv x{rs.LeggiCampo(k, "ValUnitario").ToCurrency(), rs.LeggiCampo(k, "ValTotale").ToCurrency(),
                rs.LeggiCampo(k, "ValLire").ToCurrency(), rs.LeggiCampo(k, "ValEuro").ToCurrency(),
                rs.LeggiCampo(k, "ScontoTot").ToString()};
      r[rs.LeggiCampo(k, "Livello1").ToString() + "/" + rs.LeggiCampo(k, "Livello2").ToString()] = x;
    }
    return r;
  }
  // A vb::Errore from the update passes through here to the test, which the missing-rate case
  // relies on.
  void Aggiorna(const std::string& flag, bool tutte, const OpzAggiorna& o = {}) {
    // The names bind by position, so they must follow the field order of OpzAggiorna.
    const auto& [statoNullo, moneta, cambio] = o;
    EXPECT_TRUE(AggPrezziLivelli({.psTabella = "DdtLivApp", .piAnno = 2026, .plNumRif = 7, .plRigLiv = 1,
                                  .psFlagLivLis = flag, .pbTutteLiv = tutte, .psLivello1 = "M", .pdValUnitario = 10,
                                  .psScontoTot = "10", .pvPercSconto = Variant("10"), .piNumDec = 2, .psCambio = cambio,
                                  .psMonOper = "*", .psMoneta = moneta, .pbStatoNullo = statoNullo})
                    .IsEmpty());
  }
  static Currency C(const char* t) { return Currency::FromText(t); }
};

TEST_F(PrezziLivelli, SameForEveryLevel) {
  Aggiorna("0", false);
  auto r = Righe();
  for (auto& [chiave, riga] : r) {
    EXPECT_EQ(riga.prezzo, C("10")) << chiave;
    EXPECT_EQ(riga.sconto, "10") << chiave;
  }
  EXPECT_EQ(r["M/BLU"].totale, C("27"));  // 3 x 9
  EXPECT_EQ(r["M/BLU"].euro, C("27"));
  // 27 euro x 1936.27 lire = 52279.29.
  EXPECT_EQ(r["M/BLU"].lire, C("52279,29"));
  EXPECT_EQ(r["L/BLU"].totale, C("18"));
  // No quantity: the amounts stay.
  EXPECT_EQ(r["M/ROSSO"].totale, C("1"));
  EXPECT_EQ(r["M/ROSSO"].lire, C("2"));
  EXPECT_EQ(r["M/ROSSO"].euro, C("3"));
}

TEST_F(PrezziLivelli, PricesByFirstLevel) {
  Aggiorna("1", false);
  auto r = Righe();
  EXPECT_EQ(r["M/BLU"].prezzo, C("10"));
  EXPECT_EQ(r["M/BLU"].sconto, "10");
  EXPECT_EQ(r["L/BLU"].prezzo, C("5"));  // not visited
  EXPECT_EQ(r["L/BLU"].sconto, "vecchio");
  EXPECT_EQ(r["L/BLU"].totale, C("1"));

  // Runs on the rows the first call left: L/BLU still has price 5, and 5 less 10% gives the 4.5 of
  // its total.
  Aggiorna("1", true);  // all visited, the price only on the same first level
  r = Righe();
  EXPECT_EQ(r["L/BLU"].prezzo, C("5"));
  EXPECT_EQ(r["L/BLU"].sconto, "10");
  EXPECT_EQ(r["L/BLU"].totale, C("9"));  // 2 x 4.5
}

TEST_F(PrezziLivelli, PricesByBothLevels) {
  Aggiorna("2", false);
  auto r = Righe();
  EXPECT_EQ(r["M/BLU"].prezzo, C("10"));
  EXPECT_EQ(r["M/ROSSO"].prezzo, C("10"));
  EXPECT_EQ(r["L/BLU"].prezzo, C("5"));
  // The L rows are visited too: they take the discount but keep price 5, so the total is 1 x 4.5.
  EXPECT_EQ(r["L/ROSSO"].sconto, "10");
  EXPECT_EQ(r["L/ROSSO"].totale, C("4,5"));
}

TEST_F(PrezziLivelli, OnlyRowsWithoutStateWhenAsked) {
  Aggiorna("0", false, {.statoNullo = true});
  auto r = Righe();
  // L/ROSSO is the one row stored with a state, 'S', so it is passed over whole.
  EXPECT_EQ(r["L/ROSSO"].sconto, "vecchio");
  EXPECT_EQ(r["L/ROSSO"].prezzo, C("5"));
  EXPECT_EQ(r["L/BLU"].sconto, "10");
}

TEST_F(PrezziLivelli, ForeignDocument) {
  Aggiorna("0", false, {.moneta = "USD", .cambio = "1,5"});  // "*": euro = dollars x 1.5
  auto r = Righe();
  EXPECT_EQ(r["M/BLU"].totale, C("27"));
  EXPECT_EQ(r["M/BLU"].euro, C("40,5"));
  // 40.5 x 1936.27 = 78418.935, rounded to two decimals; the lire come from the euro amount, not
  // from the 27 dollars.
  EXPECT_EQ(r["M/BLU"].lire, C("78418,94"));
  // Without the rate nothing can be converted: the error reaches the caller.
  EXPECT_THROW(Aggiorna("0", false, {.moneta = "USD", .cambio = ""}), vb::Errore);
}

}  // namespace
