// The footer of the demonstration company's DDTs against the totals their
// headers hold.
#include <gtest/gtest.h>

#include <memory>

#include "common/Globali.h"
#include "fiscal/scCalcPiedeFat.h"
#include "platform/dati/DittaDemo.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/Schema.h"
#include "support/CartellaTemp.h"

namespace {

namespace demo = dati::demo;

// Brings the expected doubles to the type of the footer's totals, so that the comparisons can be
// exact.
vb::Currency Cur(double d) { return vb::Currency::FromDouble(d); }

TEST(PiedeDemo, DdtFootersMatchTheirHeaders) {
  AzzeraGlobali();
  prova::CartellaTemp dir("piededemo");
  auto db = std::make_shared<dati::GestDatabase>();
  const std::string k = db->CreaDatabase(dir.Percorso("demo.db"));
  dati::CreaSchema(db->Motore(k), dati::SchemaDitta());
  dati::CreaDittaDemo(*db, k);
  // The calculator receives table names and a document key but no connection; it reaches the
  // database through these globals, so they must be set before the loop.
  G().goDbAzienda = db;
  G().gsConnAzienda = k;
  const demo::TotaliDdt casi[] = {demo::kTotaliDdtEvaso, demo::kTotaliDdtStampato, demo::kTotaliDdtModificabile,
                                  demo::kTotaliDdtInterno};
  for (const auto& c : casi) {
    SCOPED_TRACE(c.numRif);
    // A fresh calculator for each DDT, so no total or error carries over from the previous one.
    scCalcPiedeFat p;
    p.osTabTesta = G().gsTabTest;
    p.osTabDett = G().gsTabDett;
    p.osTabLiv = G().gsTabLiv;
    p.osTabSpese = G().gsTabSpese;
    p.obErrNoDett = false;
    p.CalcPiedeFat(
        {.piAnno = demo::kAnno, .plNumRif = static_cast<int32_t>(c.numRif), .pvAddBolli = vb::Variant("N")});
    // Stops before the totals are compared, since after an error they would only repeat the
    // failure.
    ASSERT_EQ(p.oiNumErrori, 0) << p.osErrori;
    EXPECT_EQ(p.odTotMerce, Cur(c.merce));
    EXPECT_EQ(p.odTotSpese, Cur(c.spese));
    EXPECT_EQ(p.odTotImponibile, Cur(c.imponibile));
    EXPECT_EQ(p.odTotIva, Cur(c.iva));
    EXPECT_EQ(p.odTotFattura, Cur(c.documento));
    // The exempt total has an expected value for this DDT alone.
    if (c.numRif == demo::kDdtModificabile) {
      EXPECT_EQ(p.odTotEsente, Cur(demo::kEsenteDdtModificabile));
    }
  }
  AzzeraGlobali();
}

}  // namespace
