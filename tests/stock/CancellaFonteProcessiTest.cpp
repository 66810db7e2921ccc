// Deleting the demo's editable DDT 3 through the header window while
// another program, a process of its own, holds the customer order the DDT
// came from: by the order's lock ("Riprova"/"Esci"), or by an open
// transaction on the order's rows. On a SQLite file and on the test server.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ddt/header/TestataProva.h"
#include "platform/dati/AttesaAzione.h"
#include "platform/dati/GestRecordset.h"
#include "platform/dati/MotoreOdbc.h"
#include "platform/dati/MotoreSQLite.h"
#include "platform/dati/ServerDiProva.h"
#include "platform/dati/Transazioni.h"
#include "platform/sistema/ProcessoLocale.h"
#include "services/ComLock.h"
#include "support/Letture.h"
#include "support/Processi.h"
#include "support/DittaSuMotore.h"
#include "support/Blocco.h"

namespace {

namespace demo = dati::demo;

using prova::Manda;
using prova::Ricevi;

// The header window with its deletion hooks reached by the bar through the
// names it calls, as its own hook dispatch does.
class FinestraCancella : public frmDdtTest {
 public:
  vb::Variant ChiamaPerNome(const std::string& n, std::vector<vb::Variant>& a) override {
    const bool prima = vb::UgualeTesto(n, "PersPagPri"), dopo = vb::UgualeTesto(n, "PersPagDop");
    if ((prima || dopo) && !a.empty() && static_cast<barre::OperazioneBarra>(a[0].ToInt()) == barre::OperazioneBarra::Cancella) {
      a.resize(std::max<size_t>(a.size(), 2));
      if (prima) return Cancella().Valore();
      DopoCancella(a[1]);
      return vb::Variant(int16_t(0));
    }
    return frmDdtTest::ChiamaPerNome(n, a);
  }
};

enum class Presa { Blocco, Transazione };
struct Caso {
  bool server;
  Presa presa;
};

class CancellaFonteTenuta : public prova::TestataProva, public ::testing::WithParamInterface<Caso> {
 protected:
  void SetUp() override {
    // A held row fails in a fifth of a second instead of ten.
    attesaFile_ = dati::AttesaBloccoMs();
    attesaServer_ = dati::AttesaBloccoServerMs();
    dati::ImpostaAttesaBloccoMs(200);
    dati::ImpostaAttesaBloccoServerMs(200);
    TestataProva::SetUp();
    if (GetParam().server) {
      if (prova::ConnessioneServer().empty()) GTEST_SKIP() << "DDT_PG_CONNECT non impostata: nessun server di prova";
      prova::PreparaDitta(prova::Motore::Server, server_, true);
      connessione_ = server_->Connessione();
      auto db = std::make_shared<dati::GestDatabase>();
      const std::string k = prova::CreaDitta(*db, server_.get(), "", true);
      G().goDbAzienda = db;
      G().gsConnAzienda = k;
    } else {
      connessione_ = dir_.Percorso("ditta.db");
    }
  }
  void TearDown() override {
    if (f_) f_->Unload();
    f_.reset();
    while (dati::LivelloTransWorkspace() > 0) dati::AnnullaTransWorkspace();
    ComLock::SbloccaDoc();
    if (altro_ > 0) {
      Manda(lascia_[1]);
      prova::Attendi(altro_);
    }
    for (int fd : {tiene_[0], tiene_[1], lascia_[0], lascia_[1]})
      if (fd >= 0) close(fd);
    TestataProva::TearDown();
    server_.reset();
    dati::ImpostaAttesaBloccoMs(attesaFile_);
    dati::ImpostaAttesaBloccoServerMs(attesaServer_);
  }

  // The other program: the order held as the case says until told to let
  // go. 0 when it took and gave back its hold.
  void AltroProgramma() {
    ASSERT_EQ(pipe(tiene_), 0);
    ASSERT_EQ(pipe(lascia_), 0);
    const bool server = GetParam().server;
    const Presa presa = GetParam().presa;
    const std::string conn = connessione_;
    altro_ = prova::Figlio([=, this] {
      // The parent's connections are left alone: closed from here they
      // would end the parent's server session.
      new Globali(G());
      AzzeraGlobali();
      auto db = std::make_shared<dati::GestDatabase>();
      G().gsConnAzienda = server ? db->ApriDatabase("", {.connessione = conn}) : db->ApriDatabase(conn);
      G().goDbAzienda = db;
      servizi::ImpostaLatoMenu({[] { return std::string("luigi"); }, {}, {}});
      if (presa == Presa::Blocco) {
        int16_t nuovo = -1;
        std::string chiave, utente, gestione = "O", varie;
        if (prova::Blocca("0", demo::kOrdineCliente, nuovo, 0, chiave, utente, gestione, varie,
                          {.tipo = "O", .nomeDoc = "Ordini clienti"}) != ComLock::kBloccoPreso)
          return 30;
        Manda(tiene_[1]);
        if (!Ricevi(lascia_[0], 120)) return 31;
        ComLock::SbloccaDoc(&chiave);
      } else {
        dati::IniziaTransWorkspace();
        db->EseguiSql(G().gsConnAzienda,
                      "Update OrdVenDett Set Qta = Qta Where Anno = 2026 And NumRif = " +
                          std::to_string(demo::kOrdineCliente));
        Manda(tiene_[1]);
        if (!Ricevi(lascia_[0], 120)) return 31;
        dati::ConfermaTransWorkspace();
      }
      return 0;
    });
    ASSERT_TRUE(Ricevi(tiene_[0], 60)) << "the other program did not take its hold";
  }
  int Lascia() {
    Manda(lascia_[1]);
    const int r = prova::Attendi(altro_);
    altro_ = -1;
    return r;
  }

  frmDdtTest& Mostra(long numRif) {
    if (!f_) {
      f_ = std::make_unique<FinestraCancella>();
      f_->SetosKeySec("w1");
      f_->Load();
      EXPECT_EQ(f_->oiLoadOk(), 1) << (messaggi_.empty() ? "" : messaggi_.front());
      f_->Show();
    }
    frmDdtTest& f = *f_;
    if (f.ogComPag().oiFlagOpe() != 0) f.ogComPag().EseguiTasto("VarKey");
    f.txt(20).SetText("2026");
    f.txt(10).SetText(std::to_string(numRif));
    f.ogComPag().EseguiTasto("Ricerca");
    EXPECT_EQ(f.ogComPag().oiFlagOpe(), 1);
    messaggi_.clear();
    return f;
  }
  vb::Variant Valore(const std::string& sql) { return prova::PrimoValore(*G().goDbAzienda, G().gsConnAzienda, sql); }
  // What a deletion and a give-back change.
  std::string Fotografia() {
    std::string s;
    for (const char* t : {"DdtTest", "DdtDett", "DdtLiv", "DdtSpese"})
      s += std::string(t) + "=" +
           Valore(std::string("Select Count(*) as V from ") + t + " Where Anno = 2026 And NumRif = 3").ToString() +
           " ";
    s += "QtaEvasa=" + Valore("Select QtaEvasa as V from OrdVenDett Where Anno = 2026 And NumRif = 1").ToString();
    s += " StatoOrd=" + Valore("Select Stato as V from OrdVenTest Where Anno = 2026 And NumRif = 1").ToString();
    s += " Lock=" + Valore("Select Count(*) as V from LockGest Where Utente <> 'luigi'").ToString();
    return s;
  }

  std::unique_ptr<prova::DatabaseServer> server_;
  std::unique_ptr<frmDdtTest> f_;
  std::string connessione_;
  pid_t altro_ = -1;
  int tiene_[2] = {-1, -1}, lascia_[2] = {-1, -1};
  int attesaFile_ = 10000, attesaServer_ = 10000;
};

// Refused while the other program holds the order, with nothing changed and
// nothing of ours left; once it lets go the deletion gives the order back.
TEST_P(CancellaFonteTenuta, IsRefusedWhileTheOrderIsHeldAndRunsOnceItIsLetGo) {
  frmDdtTest& f = Mostra(demo::kDdtModificabile);
  const std::string prima = Fotografia();
  AltroProgramma();
  if (GetParam().presa == Presa::Blocco) {
    risposte_ = {1, 1, 2};  // confirm, "Riprova", then "Esci"
    EXPECT_FALSE(f.ogComPag().EseguiTasto("Cancella").ToString().empty());
    ASSERT_EQ(messaggi_.size(), 3u);
    // The other program named with the computer it runs on.
    EXPECT_EQ(messaggi_[1], "Ordine N.2026 1 in uso da luigi sul computer " + vb::processi::NomeMacchina());
    EXPECT_EQ(messaggi_[2], messaggi_[1]);
    EXPECT_EQ(Valore("Select Count(*) as V from LockGest Where Tipo = 'O' And Utente = 'luigi'").ToLong(), 1);
  } else {
    risposte_ = {1};
    EXPECT_FALSE(f.ogComPag().EseguiTasto("Cancella").ToString().empty());
    ASSERT_GE(messaggi_.size(), 2u);
    // The held rows reported, in words the user reads: on the server the
    // rows another session holds; on the file the whole file, held by
    // another program, its one cause, no user named.
    std::string tutti;
    for (const std::string& m : messaggi_) tutti += m + "|";
    if (GetParam().server) {
      EXPECT_NE(tutti.find("bloccat"), std::string::npos) << tutti;
    } else {
      EXPECT_TRUE(dati::DettoFileOccupato(tutti)) << tutti;
      EXPECT_EQ(tutti.find("altro utente"), std::string::npos) << tutti;
    }
  }
  EXPECT_EQ(Fotografia(), prima);
  EXPECT_EQ(f.ogComPag().oiFlagOpe(), 1);
  EXPECT_EQ(dati::LivelloTransWorkspace(), 0);
  EXPECT_TRUE(G().gsKeyRecLock.empty());

  EXPECT_EQ(Lascia(), 0);
  messaggi_.clear();
  risposte_ = {1};
  EXPECT_TRUE(f.ogComPag().EseguiTasto("Cancella").ToString().empty());
  EXPECT_EQ(Fotografia(), "DdtTest=0 DdtDett=0 DdtLiv=0 DdtSpese=0 QtaEvasa=0 StatoOrd= Lock=0");
}

INSTANTIATE_TEST_SUITE_P(Casi, CancellaFonteTenuta,
                         ::testing::Values(Caso{false, Presa::Blocco}, Caso{true, Presa::Blocco},
                                           Caso{false, Presa::Transazione}, Caso{true, Presa::Transazione}),
                         [](const ::testing::TestParamInfo<Caso>& i) {
                           return std::string(i.param.server ? "Server" : "SQLite") +
                                  (i.param.presa == Presa::Blocco ? "Blocco" : "Transazione");
                         });

}  // namespace
