// Lot operations, lot stock, the deletion check and the lot states on the
// demo company: lot L2026-045 of the oil loaded 24 into the central store,
// 6 of it on the editable DDT 3; lot L2026-052 loaded 12.
#include <gtest/gtest.h>

#include <string>

#include "common/Globali.h"
#include "lots/UtilLotto.h"
#include "platform/dati/DittaDemo.h"
#include "platform/dati/GestRecordset.h"
#include "services/DittaProva.h"

namespace {

namespace demo = dati::demo;
using UtilLotto::ChiaveLotto;

// A tipoMov of I, in either case, wins over everything else and V gives nothing. With tipoMov
// empty the sign can turn the direction round: C with - is an unload, S with - a load, and C
// without a sign gives nothing. N is a load only when the causale is a whole item of the
// comma-ended list, compared without case.
TEST(CalcLottoTipOpe, Table) {
  struct Caso {
    const char *tipoMov, *carScar, *segno, *causale, *noMovCar, *atteso;
  } casi[] = {
      {"I", "S", "+", "TRA", "", "I"},   {"i", "C", "-", "TRA", "", "I"},  {"V", "S", "+", "X", "", ""},
      {"", "S", "+", "VEN", "", "S"},    {"", "C", "-", "RF", "", "S"},    {"", "C", "+", "CAR", "", "C"},
      {"", "S", "-", "RS", "", "C"},     {"", "s", "+", "VEN", "", "S"},   {"", "c", "+", "CAR", "", "C"},
      {"", "N", "+", "INV", "INV,", "C"}, {"", "n", "", "inv", "INV,", "C"},
      {"", "N", "+", "7", "17,", ""},    // whole items: "7" is not in "17,"
      {"", "N", "+", "7", "17,7,", "C"}, {"", "N", "+", "INV", "", ""},   {"", "C", "", "CAR", "", ""},
      {"", "X", "+", "CAR", "CAR,", ""},
  };
  for (const Caso& c : casi)
    EXPECT_EQ(UtilLotto::CalcLottoTipOpe(c.tipoMov, c.carScar, c.segno, c.causale, c.noMovCar), c.atteso)
        << c.tipoMov << "|" << c.carScar << "|" << c.segno << "|" << c.causale << "|" << c.noMovCar;
}

class Lotti : public prova::DittaProva {
 protected:
  void SetUp() override {
    // Set before the base SetUp runs: set afterwards, it would come too late for anything done
    // there.
    demo_ = true;
    DittaProva::SetUp();
  }
  // Only the code varies. A lot is identified by article, supplier account, code and progressive
  // number together, and the lots asked for here share all but the code.
  static ChiaveLotto Lotto(const char* codice) {
    return {demo::kArticoloLotti, demo::kGruppoFornitori, demo::kMastroFornitori, demo::kFornitore2, codice, 1};
  }
  // Looks the lot up by its code alone, not by the full key, so the codes in Lotti must stay
  // distinct for the answer to mean one lot.
  std::string Stato(const char* lotto) {
    dati::GestRecordset rs;
    const std::string k = rs.ApriRecordset(*db_, conn_, "",
                                           std::string("Select Chiuso from Lotti Where Lotto = '") + lotto + "'");
    std::string s = rs.LeggiCampo(k, "Chiuso").ToString();
    rs.ChiudiRecordset(k);
    return s;
  }
  // A DDT of the central store moving `qta` of lot LX with operation `op`.
  void DdtLotto(long numRif, const char* op, double qta, const char* stato = nullptr) {
    // The head and the lot row belong together through the same number, NumRif here and NumReg
    // below. Without `stato` the state is Null, which leaves the document unprinted, so its
    // quantity counts in the stock.
    Sql("Insert Into DdtTest (Anno, NumRif, MagazzProv, Stato) Values (2026, " + std::to_string(numRif) + ", '" +
        demo::kMagCentrale + "', " + (stato ? std::string("'") + stato + "'" : "Null") + ")");
    // std::to_string writes 10 as 10.000000 and follows the C locale; a decimal comma would read
    // as one more value in the list.
    Sql("Insert Into DdtRintraccia (Anno, NumReg, RigLiv, Articolo, GruppoCliFor, MastroCliFor, ContoCliFor, Lotto,"
        " NrProgLotto, Qta, TipOpe) Values (2026, " + std::to_string(numRif) + ", 1, '" + demo::kArticoloLotti +
        "', '" + demo::kGruppoFornitori + "', '" + demo::kMastroFornitori + "', '" + demo::kFornitore2 +
        "', 'LX', 1, " + std::to_string(qta) + ", '" + op + "')");
  }
  // Starts open, so a later C can only come from the evaluation under test.
  void LottoLX() {
    Sql(std::string("Insert Into Lotti (Lotto, NrProgLotto, Articolo, GruppoCliFor, MastroCliFor, ContoCliFor,"
                    " Chiuso) Values ('LX', 1, '") + demo::kArticoloLotti + "', '" + demo::kGruppoFornitori + "', '" +
        demo::kMastroFornitori + "', '" + demo::kFornitore2 + "', 'A')");
  }
};

TEST_F(Lotti, CalcMagaScarCarTable) {
  Param("Mag.GruppoProd", "09");
  Param("Mag.MastroProd", "01");
  Param("Mag.ContoProd", "0099");
  struct Caso {
    const char *tipOpe, *prov, *dest, *da, *a, *scar, *car, *gruppo, *mastro, *conto;
  } casi[] = {
      {"S", "M", "C", "01", "02", "01", "", "", "", ""},
      {"s", "F", "C", "01", "02", "02", "", "", "", ""},
      {"C", "M", "C", "01", "02", "", "01", "", "", ""},           // as the DDTs pass it
      {"C", "F", "M", "07010004", "01", "", "01", "07", "01", "0004"},
      {"C", "F", "M", "07-01-0004", "01", "", "01", "07", "01", "0004"},
      {"C", "N", "M", "", "01", "", "01", "09", "01", "0099"},
      {"C", "M", "M", "02", "01", "", "01", "", "", ""},
      {"C", "M", "F", "01", "07010004", "", "01", "07", "01", "0004"},
      {"C", "M", "N", "01", "", "", "01", "09", "01", "0099"},
      {"I", "M", "C", "01", "02", "01", "02", "", "", ""},
      {"", "M", "C", "01", "02", "01", "02", "", "", ""},
  };
  for (const Caso& c : casi) {
    // Started at "x" so that an output the call leaves unwritten shows up, even where empty is
    // expected.
    std::string scar = "x", car = "x", g = "x", m = "x", n = "x";
    UtilLotto::CalcMagaScarCar(c.tipOpe, c.prov, c.dest, c.da, c.a, scar, car, g, m, n);
    EXPECT_EQ(scar + "|" + car + "|" + g + "|" + m + "|" + n,
              std::string(c.scar) + "|" + c.car + "|" + c.gruppo + "|" + c.mastro + "|" + c.conto)
        << c.tipOpe << " " << c.prov << " " << c.dest;
  }
}

// The stock is what was loaded less what was unloaded: 24 - 6 = 18 for lot 1. Leaving out DDT 3
// with "d" gives back its 6, hence 24; with number 0 the "d" has no document to act on and the
// result stays 18.
TEST_F(Lotti, CalcGiacLottoCountsUnprintedDocumentsAndLeavesOutWhatIsAsked) {
  struct Caso {
    const char* nome;
    const char* lotto;
    const char* escl;
    long numReg;
    const char* famiglia;
    double atteso;
  } casi[] = {
      {"load 24, DDT 3 unloads 6", demo::kLotto1, "", 0, "", 18},
      {"DDT 3 left out", demo::kLotto1, "d", 3, "", 24},
      {"DDT 3 left out, code in capitals", demo::kLotto1, "D", 3, "", 24},
      {"another DDT left out", demo::kLotto1, "d", 2, "", 18},
      {"its working copy left out: the committed rows still count", demo::kLotto1, "da", 3, "", 18},
      {"no document given: nothing left out", demo::kLotto1, "d", 0, "", 18},
      {"the second lot", demo::kLotto2, "", 0, "", 12},
      {"a lot with no rows", "NESSUNO", "", 0, "", 0},
  };
  for (const Caso& c : casi) {
    UtilLotto::GiacenzaLotto q;
    const vb::Variant g =
        UtilLotto::CalcGiacLotto(demo::kMagCentrale, Lotto(c.lotto), q, c.escl, 2026, c.numReg, -1, c.famiglia);
    EXPECT_DOUBLE_EQ(g.ToDouble(), c.atteso) << c.nome;
    EXPECT_DOUBLE_EQ(q.giacenza, c.atteso) << c.nome;
  }
  // A printed DDT adds nothing.
  Sql("Update DdtTest Set Stato = 'S' Where Anno = 2026 And NumRif = 3");
  UtilLotto::GiacenzaLotto q;
  EXPECT_DOUBLE_EQ(UtilLotto::CalcGiacLotto(demo::kMagCentrale, Lotto(demo::kLotto1), q).ToDouble(), 24);
  // The 6 of DDT 3 leave scarDdt once it is printed, and the test writes no stock movement in
  // their place, so the 24 of carMov stand alone.
  EXPECT_DOUBLE_EQ(q.scarDdt, 0);
  EXPECT_DOUBLE_EQ(q.carMov, 24);
}

// LX holds 10 - 8 = 2. Without the load of document 20 it would be 0 - 8 = -8, so the check
// returns 1, writes the message and hands back the lot through the last argument.
TEST_F(Lotti, VerifCancLottiRefusesALoadWhoseLotWasUnloadedSince) {
  LottoLX();
  DdtLotto(20, "C", 10);
  DdtLotto(21, "S", 8);
  std::string testo = "prima";
  UtilLotto::ChiaveLotto l;
  EXPECT_EQ(UtilLotto::VerifCancLotti("C", "DdtRintraccia", 2026, 20, "", demo::kMagCentrale, "d", testo, -1, &l),
            1);
  EXPECT_EQ(testo,
            "Quantità caricata insufficiente per gli scarichi richiesti\r\nArticolo: " + std::string(demo::kArticoloLotti) +
                " - Lotto: LX\r\nQuantità disponibile dopo la cancellazione: -8");
  EXPECT_EQ(l.lotto, "LX");
  // The unload may go: the lot's stock only grows.
  testo = "prima";
  // Without the unload of 8 the stock goes from 2 to 10. The check returns 0 and leaves the text
  // as it was.
  EXPECT_EQ(UtilLotto::VerifCancLotti("S", "DdtRintraccia", 2026, 21, demo::kMagCentrale, "", "d", testo, -1), 0);
  EXPECT_EQ(testo, "prima");
  // A transfer names the store that would be short.
  EXPECT_EQ(UtilLotto::VerifCancLotti("I", "DdtRintraccia", 2026, 20, demo::kMagNegozio, demo::kMagCentrale, "d",
                                      testo, -1),
            1);
  EXPECT_NE(testo.find("per magazzino " + std::string(demo::kMagCentrale)), std::string::npos) << testo;
}

TEST_F(Lotti, AggStatoLottiRigheEvaluatesTheLotsAsIfTheRowsWereGone) {
  LottoLX();
  DdtLotto(20, "C", 10);
  // Lot 1 wrongly closed: without DDT 3's unload 24 stay, it opens.
  Sql("Update Lotti Set Chiuso = 'C' Where Lotto = '" + std::string(demo::kLotto1) + "'");
  // The rows of DDT 3 are still in the table; "d" makes the evaluation pass over them.
  UtilLotto::AggStatoLottiRighe("S", "DdtRintraccia", 2026, 3, demo::kMagCentrale, "", "d", -1);
  EXPECT_EQ(Stato(demo::kLotto1), "A");
  // The only load of LX gone: nothing left anywhere, it closes.
  UtilLotto::AggStatoLottiRighe("C", "DdtRintraccia", 2026, 20, "", demo::kMagCentrale, "d", -1);
  EXPECT_EQ(Stato("LX"), "C");
  // A lot closed by hand stays closed.
  Sql("Update Lotti Set Chiuso = 'F' Where Lotto = '" + std::string(demo::kLotto1) + "'");
  // The same call that opened this lot from C, with the same 24 left: only the F keeps it from
  // opening.
  UtilLotto::AggStatoLottiRighe("S", "DdtRintraccia", 2026, 3, demo::kMagCentrale, "", "d", -1);
  EXPECT_EQ(Stato(demo::kLotto1), "F");
  EXPECT_TRUE(messaggi_.empty());
}

// The list read before the rows go and evaluated after: the same states.
TEST_F(Lotti, AggStatoLottiAfterTheRowsAreDeleted) {
  LottoLX();
  DdtLotto(20, "C", 10);
  // Read while the rows exist, since they are what ties the document to its lots; after the delete
  // there would be no list to evaluate.
  const auto lotti = UtilLotto::LottiRighe("DdtRintraccia", 2026, 20, -1);
  ASSERT_EQ(lotti.size(), 1u);
  Sql("Delete from DdtRintraccia Where Anno = 2026 And NumReg = 20");
  // No "d" this time: the rows are really gone, so the stock of LX is 0 with nothing left out.
  UtilLotto::AggStatoLotti(lotti, "C", "", demo::kMagCentrale, 2026, 20, -1, "");
  EXPECT_EQ(Stato("LX"), "C");
}

}  // namespace

namespace {

// The lot row of the oil line of DDT 3 stops its article from changing;
// the same code written otherwise, another line or another DDT does not.
TEST_F(Lotti, CercaLottoRigaFindsTheLotOfAChangedArticle) {
  Sql("Insert Into DdtRintraccia (Anno, NumReg, RigLiv, Articolo, GruppoCliFor, MastroCliFor, ContoCliFor, Lotto,"
      " NrProgLotto, Qta, TipOpe) Values (2026, 3, 7, 'OLIO5L', '07', '01', '0004', 'L2026-052', 2, 1, 'S')");
  struct Caso {
    const char *prima, *dopo;
    long numReg, rigLiv;
    bool trovato;
    const char* lotto;
    int nr;
  } casi[] = {
      {demo::kArticoloLotti, demo::kArticoloViti, demo::kDdtModificabile, demo::kRigLivOlio, true, demo::kLotto1, 1},
      {demo::kArticoloLotti, "  olio5l ", demo::kDdtModificabile, demo::kRigLivOlio, false, "", 0},
      {demo::kArticoloLotti, "", demo::kDdtModificabile, demo::kRigLivOlio, true, demo::kLotto1, 1},
      {demo::kArticoloLotti, demo::kArticoloViti, demo::kDdtModificabile, demo::kRigLivBiscotti, false, "", 0},
      {demo::kArticoloLotti, demo::kArticoloViti, demo::kDdtModificabile, 7, true, "L2026-052", 2},
      {demo::kArticoloLotti, demo::kArticoloViti, demo::kDdtInterno, demo::kRigLivOlio, false, "", 0},
  };
  for (const Caso& c : casi) {
    // The lot and its number start empty and 0 because they are checked in every case; the account
    // is compared only when a lot is found.
    std::string g = "x", m = "x", co = "x", lotto;
    int16_t nr = 0;
    const bool r = UtilLotto::CercaLottoRiga(c.prima, c.dopo, "DdtRintraccia", 2026, static_cast<int32_t>(c.numReg), g,
                                             m, co, lotto, nr, static_cast<int32_t>(c.rigLiv));
    SCOPED_TRACE(std::string(c.dopo) + " " + std::to_string(c.numReg) + "/" + std::to_string(c.rigLiv));
    EXPECT_EQ(r, c.trovato);
    EXPECT_EQ(lotto, c.lotto);
    EXPECT_EQ(nr, c.nr);
    if (c.trovato) {
      EXPECT_EQ(g + "-" + m + "-" + co, "07-01-0004");
    }
  }
  // Without a line key the whole document counts.
  std::string g, m, co, lotto;
  int16_t nr = 0;
  // Neither code is the article of a lot row: it is enough that the two differ from each other.
  // The lot is not checked, as two rows of DDT 3 could now answer.
  EXPECT_TRUE(UtilLotto::CercaLottoRiga("A", "B", "DdtRintraccia", 2026, 3, g, m, co, lotto, nr, 0));
}

}  // namespace
