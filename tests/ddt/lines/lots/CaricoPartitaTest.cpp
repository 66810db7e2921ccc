// With batch and lot entry on ("RicPartLotti"), an article line that names
// a batch or a lot is checked against the stock loads before it is stored,
// and the user is asked, in one whole question, whether to keep a pair
// never loaded. A line that names neither (an article kept without lots,
// or the eco-fee line the window adds by itself) is stored without it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/Globali.h"
#include "ddt/lines/RigheProva.h"
#include "platform/dati/DittaDemo_Lotti.h"
#include "platform/linguaggio/Testo.h"
#include "platform/ui/Headless.h"
#include "support/DittaSuMotore.h"

namespace prova {
namespace {
using namespace dati::demo;

class CaricoPartita : public RigheProva {
 protected:
  void SetUp() override {
    RigheProva::SetUp();
    ParPers("DDT", "RicPartLotti", "S");
    AnnoMagazzino();
    Param("Mag.ListinoPrincipale", kListinoVendita);
  }
  // A new line of the article typed as the user types it, with the batch
  // and the lot given, then "Salva"; answers what the save answered.
  std::string Salva(frmDDTDett& d, const std::string& articolo, const std::string& partita,
                    const std::string& lotto) {
    EXPECT_EQ(d.ButtonComando("Nuovo").ToString(), "");
    ui::utente::Fuoco(d.txt(20));
    ui::utente::Digita(d.txt(20), articolo);
    ui::utente::Fuoco(d.txt(30));
    ui::utente::Digita(d.txt(30), "2");
    ui::utente::Fuoco(d.txt(60));
    d.txt(220).SetText(partita);
    d.txt(265).SetText(lotto);
    return d.ButtonComando("Salva").ToString();
  }
  std::string Conta(const std::string& articolo) {
    return Valore("Select Count(*) as N from DdtDettApp Where Anno = 2026 And NumRif = 3 And Articolo = '" +
                      articolo + "'",
                  "N");
  }
  std::string Domande() const {
    std::string s;
    for (const std::string& m : messaggi_)
      if (m.find("Manca caricamento") != std::string::npos) s += (s.empty() ? "" : " / ") + m;
    return s;
  }
};

TEST_F(CaricoPartita, ALineWithNoBatchNorLotAndItsEcoFeeLineAreStoredWithoutAsking) {
  // The screws carry the crate as their eco-fee article.
  Sql(std::string("Update Articoli Set ArtRAEE = '") + kArticoloCassa + "' Where Articolo = '" + kArticoloViti + "'");
  frmDDTDett& d = Righe(kDdtModificabile);
  d.Show();
  ASSERT_TRUE(d.obRicPartLotti);
  messaggi_.clear();
  // Whoever is asked says "No": a question would keep the line out.
  risposte_ = {2, 2, 2};
  ASSERT_EQ(Salva(d, kArticoloViti, "", ""), "") << vb::Join(messaggi_, " / ");
  for (int giro = 0; giro < 50 && d.timLinPag().Enabled(); ++giro) Tick(d);
  EXPECT_EQ(Domande(), "");
  EXPECT_EQ(Conta(kArticoloViti), "1");
  EXPECT_EQ(Conta(kArticoloCassa), "1") << Lavoro(kDdtModificabile);
}

// The refused save and the stored one, on the SQLite file and on the
// database server.
class CaricoPartitaMotori : public CaricoPartita, public ::testing::WithParamInterface<Motore> {
 protected:
  void SetUp() override {
    CaricoPartita::SetUp();
    if (GetParam() == Motore::Server && !ApriSuServer(server_))
      GTEST_SKIP() << "DDT_PG_CONNECT non impostata: nessun server di prova";
  }
  std::unique_ptr<DatabaseServer> server_;
};

TEST_P(CaricoPartitaMotori, ALineOfAnArticleKeptByLotsWithNeitherBatchNorLotIsAskedAbout) {
  frmDDTDett& d = Righe(kDdtModificabile);
  d.Show();
  // Lots managed ("S") and mandatory ("O"): the empty pair was never loaded.
  for (const char* articolo : {kArticoloLotti, kArticoloLottiObblig}) {
    SCOPED_TRACE(articolo);
    const std::string prima = Conta(articolo);
    messaggi_.clear();
    risposte_ = {2};  // "No": the line is not stored, the batch takes the focus
    EXPECT_NE(Salva(d, articolo, "", ""), "");
    EXPECT_EQ(Domande(), "Manca caricamento per partita '' e lotto ''\r\nConfermi i dati inseriti");
    EXPECT_EQ(Conta(articolo), prima);
    EXPECT_EQ(d.ogLinPag().Stato(), 2);
    // "Sì" keeps the line as it is.
    messaggi_.clear();
    risposte_ = {1};
    EXPECT_EQ(d.ButtonComando("Salva").ToString(), "") << vb::Join(messaggi_, " / ");
    EXPECT_EQ(Domande(), "Manca caricamento per partita '' e lotto ''\r\nConfermi i dati inseriti");
    EXPECT_EQ(Conta(articolo), std::to_string(std::stoi(prima) + 1));
  }
}

INSTANTIATE_TEST_SUITE_P(Motori, CaricoPartitaMotori, ::testing::Values(Motore::SQLite, Motore::Server),
                         [](const auto& i) { return i.param == Motore::SQLite ? "SQLite" : "Server"; });

TEST_F(CaricoPartita, APairNeverLoadedIsAskedAboutInOneWholeQuestion) {
  frmDDTDett& d = Righe(kDdtModificabile);
  d.Show();
  const std::string prima = Conta(kArticoloLotti);
  messaggi_.clear();
  risposte_ = {2};  // "No": the line is not stored, the batch takes the focus
  EXPECT_NE(Salva(d, kArticoloLotti, "PZ", "LZ"), "");
  EXPECT_EQ(Domande(), "Manca caricamento per partita 'PZ' e lotto 'LZ'\r\nConfermi i dati inseriti");
  EXPECT_EQ(Conta(kArticoloLotti), prima);
  EXPECT_EQ(d.ogLinPag().Stato(), 2);
  // A batch alone is asked about too; "Sì" keeps the line.
  messaggi_.clear();
  d.txt(265).SetText("");
  risposte_ = {1};
  EXPECT_EQ(d.ButtonComando("Salva").ToString(), "") << vb::Join(messaggi_, " / ");
  EXPECT_EQ(Domande(), "Manca caricamento per partita 'PZ' e lotto ''\r\nConfermi i dati inseriti");
  EXPECT_EQ(Conta(kArticoloLotti), std::to_string(std::stoi(prima) + 1));
}

// The question closed without a button answers 0, as does a message window
// already busy with another question: only "No" keeps the line out.
TEST_F(CaricoPartita, AQuestionLeftWithoutAnAnswerStoresTheLine) {
  frmDDTDett& d = Righe(kDdtModificabile);
  d.Show();
  const std::string prima = Conta(kArticoloLotti);
  messaggi_.clear();
  risposte_ = {0};
  EXPECT_EQ(Salva(d, kArticoloLotti, "PZ", "LZ"), "") << vb::Join(messaggi_, " / ");
  EXPECT_EQ(Domande(), "Manca caricamento per partita 'PZ' e lotto 'LZ'\r\nConfermi i dati inseriti");
  EXPECT_EQ(Conta(kArticoloLotti), std::to_string(std::stoi(prima) + 1));
  EXPECT_EQ(Valore("Select DescPers1 from DdtDettApp Where Anno = 2026 And NumRif = 3 And Articolo = '" +
                       std::string(kArticoloLotti) + "' And DescPers3 = 'LZ'",
                   "DescPers1"),
            "PZ");
}

TEST_F(CaricoPartita, APairLoadedIntoStockIsNotAskedAbout) {
  Sql("Insert into MovMagTes (Anno, NumReg, DataReg, MagCausale, MagazzinoDest) Values (2026, 90, '2026-11-02', "
      "'CAR', '" + std::string(kMagCentrale) + "')");
  Sql("Insert into MovMagDett (Anno, NumReg, RigReg, RigLiv, Articolo, Qta, DescPers1, DescPers3) Values (2026, 90, "
      "1, 1, '" + std::string(kArticoloLotti) + "', 5, 'PC', 'LC')");
  frmDDTDett& d = Righe(kDdtModificabile);
  d.Show();
  messaggi_.clear();
  risposte_ = {2};
  EXPECT_EQ(Salva(d, kArticoloLotti, "PC", "LC"), "") << vb::Join(messaggi_, " / ");
  EXPECT_EQ(Domande(), "");
}

}  // namespace
}  // namespace prova
