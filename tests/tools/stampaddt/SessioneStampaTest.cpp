// The program's session on the database server after DDTs printed from the
// header (the menu starts ddt-stampa, which numbers the DDT and posts its
// movement in a session of its own) and restored with the header's
// "Ripristino" (whose writes the program's own connection prepares and
// executes by name), turn after turn: nothing of it is left behind on the
// server. The program's connection is idle outside any transaction, holds
// no cursor, and the statements it prepared do not grow with the turns;
// no session of the program keeps a snapshot from before the header's last
// moves (one that did would keep every row version written since from
// being cleared, and every read slower until the program ends).
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "tools/stampaddt/BancoStampa.h"

#include "ddt/header/frmDdtTest.h"
#include "platform/dati/GestRecordset.h"
#include "platform/dati/ServerDiProva.h"

using prova::Banco;

namespace {

namespace utente = ui::utente;

class SessioneStampa : public prova::BancoStampa {
 protected:
  void SetUp() override {
    if (!DittaSuServer()) GTEST_SKIP() << "DDT_PG_CONNECT non impostata: nessun server di prova";
    BancoStampa::SetUp();
  }

  // The first row of a query on a session of the test's own, beside the program's.
  std::vector<vb::Variant> Riga(const std::string& sql) {
    auto& m = Guardia();
    const auto r = m.Interroga(sql);
    return r.righe.empty() ? std::vector<vb::Variant>{} : r.righe.front();
  }
  dati::Connessione& Guardia() {
    if (!guardia_) {
      guardia_ = std::make_unique<dati::GestDatabase>();
      kGuardia_ = guardia_->ApriDatabase("", {.connessione = dittaServer_->Connessione()});
    }
    return guardia_->Motore(kGuardia_);
  }
  // A count on the program's own connection.
  long Conta(const std::string& sql) {
    const auto r = G().goDbAzienda->Motore(G().gsConnAzienda).Interroga(sql);
    return r.righe.empty() ? -1 : r.righe.front().front().ToLong();
  }

  void Cerca(frmDdtTest& f, long numRif) {
    if (f.ogComPag().oiFlagOpe() != 0) f.ogComPag().EseguiTasto("VarKey");
    f.txt(20).SetText("2026");
    f.txt(10).SetText(std::to_string(numRif));
    f.ogComPag().EseguiTasto("Ricerca");
  }

  // Until the print program has emptied the queue and ended.
  bool AttendiStampa() {
    const auto fine = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    auto gira = [] { return G().goMenuClient && G().goMenuClient->InEsecuzione("menuprginesec|StaDDT~TuttiSec"); };
    while (Conta("SELECT count(*) FROM DocDaElab") != 0 || gira()) {
      if (std::chrono::steady_clock::now() > fine) return false;
      ui::DoEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    Orologio(100);
    return true;
  }

  std::unique_ptr<dati::GestDatabase> guardia_;
  std::string kGuardia_;
};

}  // namespace

TEST_F(SessioneStampa, PrintsAndRestoresLeaveTheProgramsSessionOnTheServerAsTheyFoundIt) {
  frmDdtTest& f = FrmDdtTest();
  ASSERT_TRUE(f.Caricata());
  const long programma = Conta("SELECT pg_backend_pid()");
  long preparate = -1;
  for (int turno = 1; turno <= 3; ++turno) {
    SCOPED_TRACE("turno " + std::to_string(turno));
    Cerca(f, 3);
    ASSERT_EQ(f.ogComPag().oiFlagOpe(), 1) << vb::Join(messaggi_, " / ");
    f.ButtonComando("Stampa");
    ASSERT_TRUE(AttendiStampa()) << Eventi() << dir_.Leggi("stampa.err");
    Cerca(f, 3);
    ASSERT_EQ(vb::UCase(f.txt(110).Text()), "S") << vb::Join(messaggi_, " / ") << dir_.Leggi("stampa.err");
    messaggi_.clear();
    utente::BottoneBarra(f.C("tolComPag"), "Ripristino");
    Orologio(100);
    ASSERT_EQ(f.txt(110).Text(), "") << vb::Join(messaggi_, " / ");
    messaggi_.clear();
    // The header's moves after the restore, as the user goes on.
    const std::string prima = Riga("SELECT extract(epoch FROM clock_timestamp())::text").front().ToString();
    Cerca(f, 1);
    for (int i = 0; i < 3; ++i) f.ogComPag().EseguiTasto("Successivo");
    ASSERT_EQ(f.ogComPag().oiFlagOpe(), 1);

    // The program's own connection: idle, no transaction, no snapshot.
    const auto p = Riga("SELECT state, backend_xid IS NULL AND backend_xmin IS NULL FROM pg_stat_activity WHERE pid = " +
                        std::to_string(programma));
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].ToString(), "idle");
    EXPECT_TRUE(p[1].ToBool());
    EXPECT_EQ(Conta("SELECT count(*) FROM pg_cursors"), 0);
    // The restore's shapes prepared once: after a turn that met them all,
    // the same statements every turn.
    const long ora = Conta("SELECT count(*) FROM pg_prepared_statements");
    EXPECT_LE(ora, 64);
    if (turno > 2) {
      EXPECT_EQ(ora, preparate);
    }
    preparate = ora;
    // Every session of the program (its reading sessions too) either
    // outside a transaction or in one begun by the moves just made.
    const auto vecchie = Riga(
        "SELECT count(*), coalesce(string_agg(pid::text || ' ' || state || ' ' || left(query, 60), '; '), '') "
        "FROM pg_stat_activity WHERE datname = current_database() AND pid <> pg_backend_pid() AND "
        "(backend_xmin IS NOT NULL OR xact_start IS NOT NULL) AND xact_start < to_timestamp(" +
        prima + ")");
    ASSERT_EQ(vecchie.size(), 2u);
    EXPECT_EQ(vecchie[0].ToLong(), 0) << vecchie[1].ToString();
  }
  EXPECT_EQ(Testo(Comanda("fine")), "");
}
