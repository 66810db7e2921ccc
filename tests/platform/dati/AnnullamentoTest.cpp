// A rollback on an error's way out that fails as well: the error being
// handled stays the one the caller raises, the transaction goes with its
// connection, and the log keeps why the rollback did not go. One that goes
// leaves the log alone.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/dati/Motore.h"
#include "platform/dati/Registro.h"
#include "platform/dati/Transazioni.h"
#include "platform/linguaggio/Errore.h"
#include "support/CartellaTemp.h"

namespace {

// The log's lines while it lives.
class Righe {
 public:
  Righe() : prima_(dati::ImpostaRegistro([this](const std::string& r) { righe_.push_back(r); })) {}
  ~Righe() { dati::ImpostaRegistro(prima_); }
  Righe(const Righe&) = delete;
  Righe& operator=(const Righe&) = delete;
  const std::vector<std::string>& Tutte() const { return righe_; }

 private:
  dati::Registratore prima_;
  std::vector<std::string> righe_;
};

// A real SQLite connection whose rollback refuses while asked to, as an
// engine does when the link to its server broke in the middle.
class RifiutaAnnullamento : public dati::Connessione {
 public:
  explicit RifiutaAnnullamento(std::unique_ptr<dati::Connessione> c) : c_(std::move(c)) {}
  bool rifiuta = false;
  dati::TipoMotore Tipo() const override { return c_->Tipo(); }
  long Esegui(const std::string& sql, const std::vector<vb::Variant>& p) override { return c_->Esegui(sql, p); }
  dati::Risultato Interroga(const std::string& sql, const std::vector<vb::Variant>& p,
                            const std::vector<dati::TipoCampo>* t) override {
    return c_->Interroga(sql, p, t);
  }
  void IniziaTransazione() override { c_->IniziaTransazione(); }
  void ConfermaTransazione() override { c_->ConfermaTransazione(); }
  void AnnullaTransazione() override {
    if (rifiuta) vb::Solleva(3146, "link to the server lost during rollback");
    c_->AnnullaTransazione();
  }
  int LivelloTransazione() const override { return c_->LivelloTransazione(); }
  const dati::Catalogo& LeggiCatalogo() override { return c_->LeggiCatalogo(); }
  void AzzeraCatalogo() override { c_->AzzeraCatalogo(); }

 private:
  std::unique_ptr<dati::Connessione> c_;
};

class Annullamento : public ::testing::Test {
 protected:
  prova::CartellaTemp dir{"annullamento"};
  RifiutaAnnullamento c{dati::ApriSQLite(dir.Percorso("ditta.db"), true)};
};

TEST_F(Annullamento, ARollbackThatDoesNotGoIsLoggedWithTheEnginesWordsAndRaisesNothing) {
  c.IniziaTransazione();
  c.rifiuta = true;
  Righe log;
  dati::AnnullaDopoErrore(c, 0);
  ASSERT_EQ(log.Tutte().size(), 1u);
  EXPECT_NE(log.Tutte()[0].find("Annullamento della transazione non riuscito"), std::string::npos) << log.Tutte()[0];
  EXPECT_NE(log.Tutte()[0].find("link to the server lost during rollback"), std::string::npos) << log.Tutte()[0];
  c.rifiuta = false;
  dati::AnnullaDopoErrore(c, 0);
  EXPECT_EQ(c.LivelloTransazione(), 0);
}

TEST_F(Annullamento, ARollbackThatGoesWritesNothingToTheLog) {
  c.IniziaTransazione();
  c.IniziaTransazione();
  Righe log;
  dati::AnnullaDopoErrore(c, 0);
  EXPECT_EQ(c.LivelloTransazione(), 0);
  EXPECT_TRUE(log.Tutte().empty());
}

// The program's own rollback, over every connection of the process, reaches
// the log the same way.
TEST_F(Annullamento, TheProcesssRollbackLogsAConnectionThatRefusedIt) {
  dati::RegistraConnessione(&c);
  dati::IniziaTransWorkspace();
  dati::PartecipaTransazione(c);
  c.rifiuta = true;
  {
    Righe log;
    dati::AnnullaTransWorkspace();
    EXPECT_EQ(dati::LivelloTransWorkspace(), 0);
    ASSERT_EQ(log.Tutte().size(), 1u);
    EXPECT_NE(log.Tutte()[0].find("link to the server lost during rollback"), std::string::npos);
  }
  c.rifiuta = false;
  dati::AnnullaDopoErrore(c, 0);
  dati::DimenticaConnessione(&c);
}

TEST(AnnullaRegistrando, AFailedRollbackGoesToTheLogFromItsPlaceAndIsNotRaised) {
  Righe log;
  EXPECT_NO_THROW(dati::AnnullaRegistrando("Barra dei record: salvataggio",
                                           [] { vb::Solleva(3034, "Commit o rollback senza BeginTrans"); }));
  ASSERT_EQ(log.Tutte().size(), 1u);
  EXPECT_NE(log.Tutte()[0].find("Barra dei record: salvataggio"), std::string::npos) << log.Tutte()[0];
  EXPECT_NE(log.Tutte()[0].find("Commit o rollback senza BeginTrans"), std::string::npos) << log.Tutte()[0];
}

TEST(AnnullaRegistrando, ARollbackThatGoesLogsNothingAndAFaultOfAnotherKindStillPasses) {
  Righe log;
  bool fatto = false;
  dati::AnnullaRegistrando("prova", [&] { fatto = true; });
  EXPECT_TRUE(fatto);
  EXPECT_TRUE(log.Tutte().empty());
  EXPECT_THROW(dati::AnnullaRegistrando("prova", [] { throw std::runtime_error("memoria"); }), std::runtime_error);
  EXPECT_TRUE(log.Tutte().empty());
}

}  // namespace
