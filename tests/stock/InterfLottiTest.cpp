// The lot-interface rows of a restored DDT on both engines: the plate is the
// DDT's own, else the carrier's as it stands, so a carrier without a plate
// (or no carrier at all) leaves it Null, never blank.
#include <gtest/gtest.h>

#include <string>

#include "common/Globali.h"
#include "lots/DittaDemoMotori.h"
#include "platform/dati/GestRecordset.h"
#include "stock/RipriDdt.h"

namespace prova {
namespace {

namespace demo = dati::demo;

class InterfLotti : public DittaDemoMotori {
 protected:
  void SetUp() override {
    DittaDemoMotori::SetUp();
    if (IsSkipped()) return;
    Param("Mag.GesTaglie", "S");
    Sql("Update DdtDett Set DescPers1 = 'P1', DescPers2 = 'NT', DescPers3 = 'L7' Where Anno = 2026 And NumRif = 2");
    Sql("Update PianoConti Set CodTrascodifica = 'CLI13'");
  }
  vb::Variant Valore(const std::string& sql) {
    dati::GestRecordset rs;
    const std::string k = rs.ApriRecordset(*db_, conn_, "", sql);
    vb::Variant v = rs.NessunRecord(k) ? vb::Variant(vb::Null) : rs.LeggiCampoNull(k, "V");
    rs.ChiudiRecordset(k);
    return v;
  }
  long Conta(const std::string& dove) {
    return Valore("Select Count(*) as V from [0_RigheDdt] Where NUM_DDT = 'A123'" + dove).ToLong();
  }
  void Ripristina() {
    RipriDdt::ParRipristinoDdt p;
    p.piAnno = 2026;
    p.plNumRifDa = p.plNumRifA = demo::kDdtStampato;
    p.psInterfLotti = "S";
    RipriDdt::RipristinoDdt(p);
  }
  // Restores the printed DDT 2 (number A123) with the carrier and that
  // carrier's plate given ("" no carrier, nullptr a Null plate).
  void RipristinaCon(const char* vettore, const char* targa) {
    Sql(std::string("Update Vettori Set Targa = ") + (targa ? "'" + std::string(targa) + "'" : "Null") +
        " Where Vettore = '" + demo::kVettore1 + "'");
    Sql(std::string("Update DdtTest Set PreDoc = 'A', NumDoc = 123, TargaVett = Null, Vettore = ") +
        (*vettore ? "'" + std::string(vettore) + "'" : "Null") + " Where Anno = 2026 And NumRif = 2");
    Ripristina();
    EXPECT_EQ(RipriDdt::NumErrori(), 0);
    EXPECT_EQ(Conta(" And Annullato = True"), 2);
  }
};

TEST_P(InterfLotti, ACarrierWithoutPlateLeavesThePlateNull) {
  RipristinaCon(demo::kVettore1, nullptr);
  EXPECT_EQ(Conta(" And TARGA Is Null"), 2);
}

TEST_P(InterfLotti, NoCarrierLeavesThePlateNull) {
  RipristinaCon("", nullptr);
  EXPECT_EQ(Conta(" And TARGA Is Null"), 2);
}

TEST_P(InterfLotti, TheCarriersPlateWhenTheDdtHasNone) {
  RipristinaCon(demo::kVettore1, "XY999ZZ");
  EXPECT_EQ(Conta(" And TARGA = 'XY999ZZ'"), 2);
}

INSTANTIATE_TEST_SUITE_P(Motori, InterfLotti, ::testing::Values(false, true),
                         [](const auto& i) { return i.param ? "Server" : "SQLite"; });

}  // namespace
}  // namespace prova
