// "Duplicazione lotto fornitore" by itself on both engines: the copy of a
// supplier's lot onto another article, the reopening of one the article
// has, and lot codes with quotes and wildcards matched literally.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/Globali.h"
#include "lots/FrmEleLottiForn.h"
#include "platform/dati/DittaDemo.h"
#include "platform/dati/DittaDemo_Lotti.h"
#include "platform/dati/GestRecordset.h"
#include "platform/dati/Schema.h"
#include "platform/dati/ServerDiProva.h"
#include "platform/ui/Griglia.h"
#include "lots/DittaDemoMotori.h"
#include "services/DittaProva.h"
#include "support/ElencoRighe.h"
#include "support/VaiARiga.h"

namespace {

namespace demo = dati::demo;

// Stands in for the form that gets the answer: it keeps the arguments of the last callback and
// counts the calls, so a test can tell a refusal (volte 1, ok false) from no answer at all (volte
// 0).
class Ritorno : public ProtEleLottiForn {
 public:
  void DopoGestEleLottiForn(bool pbOk, const std::string& psLotto, int16_t piNr) override {
    ++volte;
    ok = pbOk;
    lotto = psLotto;
    nr = piNr;
  }
  int volte = 0;
  bool ok = false;
  std::string lotto;
  int16_t nr = 0;
};

class EleLottiFornMotori : public prova::DittaDemoMotori {
 protected:
  // The form goes before the base fixture is torn down. One that has already closed itself, as
  // after ComDuplica, is only released, not unloaded again.
  void TearDown() override {
    if (f_ && f_->Caricata()) f_->Unload();
    f_.reset();
    DittaDemoMotori::TearDown();
  }
  // Doubles the single quotes and leaves wildcards as they are: L'%_#*? becomes 'L''%_#*?'.
  static std::string Q(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
  }
  // Supplier, article and callback target are set before Show. Each call replaces the form of the
  // previous one, so a reference kept from an earlier call no longer holds.
  FrmEleLottiForn& Apri() {
    f_ = std::make_unique<FrmEleLottiForn>();
    f_->osFornitore = std::string(demo::kGruppoFornitori) + "-" + demo::kMastroFornitori + "-" + demo::kFornitore2;
    f_->osArticolo = demo::kArticoloLotti;
    f_->ofrmTest = &ritorno_;
    f_->Show();
    EXPECT_TRUE(f_->Caricata());
    return *f_;
  }
  bool VaiA(const std::string& articolo, const std::string& lotto) {
    return prova::VaiARiga(static_cast<ui::Griglia&>(f_->C("dbgRiga")), articolo, lotto);
  }
  // Gives one "article:state:description" entry per row with exactly this code; the order by
  // article keeps the expected text fixed.
  std::string LottiDi(const std::string& lotto) {
    const std::string sql =
        "Select Articolo, Chiuso, Descrizione from Lotti Where Lotto = " + Q(lotto) + " Order By Articolo";
    return prova::ElencoRighe(*db_, conn_, sql, [](dati::GestRecordset& rs, const std::string& k) {
      return rs.LeggiCampo(k, "Articolo").ToString() + ":" + rs.LeggiCampo(k, "Chiuso").ToString() + ":" +
             rs.LeggiCampo(k, "Descrizione").ToString();
    });
  }
  // The description is "D " plus the code, which lets a test recognise a copied row by its text.
  // The supplier is the one Apri puts on the form.
  void NuovoLotto(const std::string& lotto, const std::string& articolo, const char* chiuso) {
    Sql("Insert Into Lotti (Lotto, NrProgLotto, Articolo, GruppoCliFor, MastroCliFor, ContoCliFor, Descrizione, "
        "Chiuso) Values (" + Q(lotto) + ", 1, " + Q(articolo) + ", " + Q(demo::kGruppoFornitori) + ", " +
        Q(demo::kMastroFornitori) + ", " + Q(demo::kFornitore2) + ", " + Q("D " + lotto) + ", " + Q(chiuso) + ")");
  }

  // Released in TearDown, because ritorno_ is declared later and so destroyed first, while the
  // form has been given its address.
  std::unique_ptr<FrmEleLottiForn> f_;
  Ritorno ritorno_;
};

INSTANTIATE_TEST_SUITE_P(Motori, EleLottiFornMotori, ::testing::Values(false, true),
                         [](const auto& i) { return i.param ? std::string("PostgreSQL") : std::string("SQLite"); });

TEST_P(EleLottiFornMotori, CopiesOrReopensLiterally) {
  struct Caso {
    std::string lotto;
    const char* chiusoOlio;  // nullptr: the oil has no such lot
  } casi[] = {
      {"F'2026 *?%_#", nullptr},
      {"L'%_#*?", "F"},
      {"L%", "C"},
  };
  // Rows of earlier cases stay in the table, so "L%" taken as a pattern would also match the lots
  // of the case before.
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.lotto);
    NuovoLotto(c.lotto, demo::kArticoloLottiObblig, "A");
    if (c.chiusoOlio) NuovoLotto(c.lotto, demo::kArticoloLotti, c.chiusoOlio);
    // a look-alike that a wildcard would catch
    NuovoLotto(c.lotto + "X", demo::kArticoloLottiObblig, "A");
    Apri();
    ASSERT_TRUE(VaiA(demo::kArticoloLottiObblig, c.lotto));
    // Cleared in place: the count starts again from 0 and the address given to the form stays
    // valid.
    ritorno_ = Ritorno();
    f_->Click(f_->C("ComDuplica"));
    EXPECT_TRUE(messaggi_.empty()) << messaggi_.front();
    EXPECT_EQ(ritorno_.volte, 1);
    EXPECT_TRUE(ritorno_.ok);
    EXPECT_EQ(ritorno_.lotto, c.lotto);
    EXPECT_EQ(ritorno_.nr, 1);
    EXPECT_FALSE(f_->Caricata());
    // Copy and reopening must end alike: the oil's row is open and carries the same description,
    // whether it was missing, "F" or "C".
    EXPECT_EQ(LottiDi(c.lotto), std::string(demo::kArticoloLottiObblig) + ":A:D " + c.lotto + " " +
                                    demo::kArticoloLotti + ":A:D " + c.lotto);
    EXPECT_EQ(LottiDi(c.lotto + "X"), std::string(demo::kArticoloLottiObblig) + ":A:D " + c.lotto + "X");
  }
}

TEST_P(EleLottiFornMotori, CancelCallsBackOnceWithNothing) {
  Apri();
  f_->Click(f_->C("ComAnnulla"));
  EXPECT_EQ(ritorno_.volte, 1);
  EXPECT_FALSE(ritorno_.ok);
  // The lot is still on its own article only, so cancelling copied nothing to the oil.
  EXPECT_EQ(LottiDi(demo::kLottoForm1),
            std::string(demo::kArticoloLottiObblig) + ":A:Stagionatura 60 giorni - caseificio 1");
}

}  // namespace
