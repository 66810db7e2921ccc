// The document locks of a program whose connection the server dropped: a
// lost connection is not another user's lock, and the program's presence,
// taken up again with its session, keeps its locks its own while it works.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/Globali.h"
#include "platform/dati/BlocchiInterrotti.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/Motore.h"
#include "platform/dati/Schema.h"
#include "platform/dati/ServerDiProva.h"
#include "platform/dati/Presenza.h"
#include "services/ComLock.h"
#include "services/LatoMenu.h"
#include "support/Blocco.h"
#include "support/ProxyTaglio.h"

namespace blocchi_ripresa {

class BlocchiRipresa : public ::testing::Test {
 protected:
  void SetUp() override {
    SALTA_SENZA_SERVER();
    server_ = std::make_unique<prova::DatabaseServer>();
    std::vector<dati::TabellaCat> tabelle;
    for (const auto& t : dati::SchemaDitta())
      if (t.nome == "LockGest") tabelle.push_back(t);
    admin_ = server_->Apri(false);
    dati::CreaSchema(*admin_, tabelle);
    AzzeraGlobali();
    auto db = std::make_shared<dati::GestDatabase>();
    G().gsConnAzienda = db->ApriDatabase("", {.connessione = server_->Connessione()});
    G().goDbAzienda = db;
    servizi::ImpostaLatoMenu({[] { return std::string("mario"); }, {}, {}});
  }
  void TearDown() override {
    AzzeraGlobali();
    admin_.reset();
    server_.reset();
  }
  void Termina() { prova::TerminaAltreSessioni(*admin_); }
  std::string PresenzaDelBlocco(long numero) {
    const dati::Risultato r =
        admin_->Interroga("SELECT Presenza FROM LockGest WHERE Tipo = 'D' AND NumReg = ?", {vb::Variant(int32_t(numero))});
    return r.righe.empty() ? std::string("(nessun blocco)") : r.righe[0][0].ToString();
  }
  // The presence's advisory lock, as the server shows it.
  bool Tenuta(const std::string& presenza) {
    const auto f = dati::presenza::Leggi(presenza);
    return f && admin_
                    ->Interroga("SELECT count(*)::int FROM pg_locks WHERE locktype = 'advisory' AND granted AND "
                                "classid::text = ? AND objid::text = ? AND objsubid = 2",
                                {vb::Variant(std::to_string((f->gettone >> 31) & 0x7fffffff)),
                                 vb::Variant(std::to_string(f->gettone & 0x7fffffff))})
                    .righe.at(0)
                    .at(0)
                    .ToLong() > 0;
  }
  dati::Connessione& Programma() { return G().goDbAzienda->Motore(G().gsConnAzienda); }

  std::unique_ptr<prova::DatabaseServer> server_;
  std::unique_ptr<dati::Connessione> admin_;
};

TEST_F(BlocchiRipresa, ALostConnectionIsNoOtherUsersLockAndThePresenceIsTakenUpAgain) {
  std::string chiave, utente, gestione = "D", varie;
  int16_t nuovo = -1;
  ASSERT_EQ(prova::Blocca("M", 5, nuovo, 0, chiave, utente, gestione, varie),
            ComLock::kBloccoPreso);
  const std::string presenza = PresenzaDelBlocco(5);
  ASSERT_TRUE(dati::presenza::Leggi(presenza)) << presenza;
  EXPECT_TRUE(Tenuta(presenza));

  // The sessions ended with the database closed to new ones: the program
  // cannot take its connection up again at once. The lock of another DDT
  // meets the loss: an error of the connection, told as such, not a lock
  // someone else took at the same moment. Its presence is free meanwhile;
  // its lock is not taken for gone (its stamp is fresh, and its presence
  // file here held).
  const std::string db = admin_->Interroga("SELECT current_database()").righe.at(0).at(0).ToString();
  admin_->Esegui("ALTER DATABASE " + db + " CONNECTION LIMIT 0");
  Termina();
  std::string altra, u2, g2 = "D", v2, descrizione;
  long numero = 0;
  nuovo = -1;
  EXPECT_EQ(prova::Blocca("M", 6, nuovo, 0, altra, u2, g2, v2, {.errore = &numero, .descErrore = &descrizione}),
            ComLock::kBloccoErrore);
  dati::interrotti::Blocco b;
  b.tipo = "D";
  b.utente = "mario";
  b.presenza = presenza;
  b.rinnovo = admin_->Interroga("SELECT Rinnovo FROM LockGest WHERE NumReg = 5").righe.at(0).at(0).ToDouble();
  EXPECT_EQ(dati::interrotti::Esamina(b, *admin_).verdetto, dati::interrotti::Verdetto::InUso);
  admin_->Esegui("ALTER DATABASE " + db + " CONNECTION LIMIT -1");
  EXPECT_EQ(numero, dati::ErrConnessioneServer);
  EXPECT_NE(descrizione.find("chiusa dal server"), std::string::npos) << descrizione;

  // The next action connects again; the presence is taken up again by its
  // own, and both locks name it.
  nuovo = -1;
  EXPECT_EQ(prova::Blocca("M", 6, nuovo, 0, altra, u2, g2, v2), ComLock::kBloccoPreso);
  EXPECT_EQ(PresenzaDelBlocco(5), presenza);
  EXPECT_EQ(PresenzaDelBlocco(6), presenza);
  for (int i = 0; i < 200 && !Tenuta(presenza); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_TRUE(Tenuta(presenza));

  // Both are still this program's own to release.
  ComLock::SbloccaDoc(&chiave);
  ComLock::SbloccaDoc(&altra);
  EXPECT_EQ(PresenzaDelBlocco(5), "(nessun blocco)");
  EXPECT_EQ(PresenzaDelBlocco(6), "(nessun blocco)");
}

// The connection cut after each message of a lock in turn: at the insert,
// the server stores the row and its answer is lost. The user's next try in
// the same window (after the failed action let its locks go, or at once)
// takes the document, and no row of the user's stays behind.
TEST_F(BlocchiRipresa, ALockCutAtAnyMessageLeavesNoRowOfItsOwnInTheWayOfTheNextTry) {
  prova::ProxyTaglio proxy(std::stoi(prova::AttributoConnessione(prova::ConnessioneServer(), "PORT")));
  auto apri = [&] {
    AzzeraGlobali();
    servizi::ImpostaLatoMenu({[] { return std::string("mario"); }, {}, {}});
    auto db = std::make_shared<dati::GestDatabase>();
    G().gsConnAzienda = db->ApriDatabase("", {.connessione = proxy.Connessione(server_->Connessione())});
    G().goDbAzienda = db;
  };
  auto righe = [&] {
    return admin_->Interroga("SELECT count(*)::int FROM LockGest WHERE Utente = 'mario'").righe.at(0).at(0).ToLong();
  };
  auto blocca = [](std::string& chiave) {
    std::string utente, gestione = "1", varie, descrizione;
    int16_t nuovo = -1;
    long numero = 0;
    return ComLock::BloccaDoc({.psStato = "0", .psTipo = "M", .piAnno = 2026, .plNumReg = 7, .piNuovo = nuovo,
                               .piMsg = 0, .psKey = chiave, .psNomeDoc = "Il Mov. Magazzino", .psUtente = utente,
                               .psGestione = gestione, .psVarie = varie, .psPadreTipo = "D", .piPadreAnno = 2026,
                               .plPadreNumReg = 5, .plErrore = &numero, .psDescErrore = &descrizione});
  };
  // The clean run counts the messages.
  apri();
  proxy.Arma(0);
  std::string chiave;
  ASSERT_EQ(blocca(chiave), ComLock::kBloccoPreso);
  const long n = proxy.Contati();
  ComLock::SbloccaDoc(&chiave);
  ASSERT_EQ(righe(), 0);
  ASSERT_GT(n, 0);

  for (const bool rilasciaPrima : {true, false}) {
    for (long punto = 1; punto <= n; ++punto) {
      SCOPED_TRACE("cut at message " + std::to_string(punto) + " of " + std::to_string(n) +
                   (rilasciaPrima ? ", released before the retry" : ", retried at once"));
      admin_->Esegui("DELETE FROM LockGest");
      apri();
      proxy.Arma(punto);
      std::string k;
      const int16_t esito = blocca(k);
      const std::string ultimo = proxy.MessaggioAlTaglio();
      EXPECT_TRUE(proxy.Tagliato());
      proxy.Arma(0);
      // A lock the connection taken up again completed is held as any other.
      if (esito != ComLock::kBloccoPreso) {
        if (rilasciaPrima) {
          // The failed action lets its locks go, as every caller does.
          ComLock::SbloccaDoc(&k);
          EXPECT_EQ(righe(), 0) << "the failed lock's row left behind; last message: " << ultimo;
        }
        EXPECT_EQ(blocca(k), ComLock::kBloccoPreso) << "last message at the cut: " << ultimo;
      }
      EXPECT_EQ(righe(), 1);
      ComLock::SbloccaDoc(&k);
      EXPECT_EQ(righe(), 0) << "last message at the cut: " << ultimo;
    }
  }
}

// Away from the server long enough for its locks to be cleared: after its
// session is taken up again, each lock the program held is read once, and
// one another program holds now, or nobody, is lost: told with who has the
// DDT, never released over the other's row. Without a takeover nothing is
// asked of the server.
TEST_F(BlocchiRipresa, ALockClearedWhileTheProgramWasAwayIsToldLostAndLeftToItsNewHolder) {
  std::string k5, k6, k7, utente, gestione = "D", varie;
  for (auto [numero, chiave] : {std::pair{5, &k5}, std::pair{6, &k6}, std::pair{7, &k7}}) {
    int16_t nuovo = -1;
    ASSERT_EQ(prova::Blocca("M", numero, nuovo, 0, *chiave, utente, gestione, varie), ComLock::kBloccoPreso);
  }
  std::string testo;
  admin_->Esegui("DELETE FROM LockGest WHERE NumReg = 6");
  EXPECT_FALSE(ComLock::BloccoPerso("D", 2026, 6, "il DDT", testo)) << "nothing asked without a takeover";

  // Cleared while the program was away: 5 taken by another program, 6
  // free; 7 still its own.
  Termina();
  admin_->Esegui("UPDATE LockGest SET Utente = 'luigi', Macchina = 'T02', "
                 "Presenza = 'P1|S|0123456789abcdef|' WHERE NumReg = 5");
  // The ended session is seen before the first statement of the action
  // that asks, and taken up then.
  ASSERT_TRUE(ComLock::BloccoPerso("D", 2026, 5, "il DDT", testo));
  EXPECT_NE(testo.find("Il DDT (anno: 2026 - Num.: 5) non è più bloccato"), std::string::npos) << testo;
  EXPECT_NE(testo.find("luigi sul computer T02"), std::string::npos) << testo;
  ASSERT_TRUE(ComLock::BloccoPerso("D", 2026, 6, "il DDT", testo));
  EXPECT_EQ(testo.find("in uso da"), std::string::npos) << testo;
  EXPECT_FALSE(ComLock::BloccoPerso("D", 2026, 7, "il DDT", testo));

  // Told and shown: no longer told; released, the other's row stays.
  ComLock::DimenticaPerso("D", 2026, 5);
  EXPECT_FALSE(ComLock::BloccoPerso("D", 2026, 5, "il DDT", testo));
  ComLock::SbloccaDoc(&k5);
  ComLock::SbloccaDoc(&k6);
  ComLock::SbloccaDoc(&k7);
  EXPECT_EQ(PresenzaDelBlocco(5), "P1|S|0123456789abcdef|");
  EXPECT_EQ(PresenzaDelBlocco(7), "(nessun blocco)");
  // Locked again once free: its own again.
  admin_->Esegui("DELETE FROM LockGest WHERE NumReg = 6");
  int16_t nuovo = -1;
  ASSERT_EQ(prova::Blocca("M", 6, nuovo, 0, k6, utente, gestione, varie), ComLock::kBloccoPreso);
  EXPECT_FALSE(ComLock::BloccoPerso("D", 2026, 6, "il DDT", testo));
  ComLock::SbloccaDoc(&k6);
}

}  // namespace blocchi_ripresa
