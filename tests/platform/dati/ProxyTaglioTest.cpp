// The cable that the tests cut between the program and the test server:
// counted the same at every run, cut right after the message armed, the
// server doing what reached it and the program told what it cost.
#include "support/CaricoCpu.h"
#include "support/ProxyTaglio.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/dati/ErroriDati_Messaggi.h"
#include "platform/dati/Motore.h"
#include "platform/dati/MotoreOdbc.h"
#include "platform/dati/Registro.h"
#include "platform/dati/RuntimeServer.h"
#include "platform/dati/ServerDiProva.h"
#include "platform/ui/Form.h"
#include "platform/linguaggio/TestiMessaggi.h"
#include "platform/ui/Headless.h"
#include "support/Errori.h"

namespace {

class ProxyTaglioServer : public ::testing::Test {
 protected:
  void SetUp() override {
    SALTA_SENZA_SERVER();
    server_ = std::make_unique<prova::DatabaseServer>();
    admin_ = server_->Apri(false);
    admin_->Esegui("CREATE TABLE t (a integer PRIMARY KEY)");
    proxy_ = std::make_unique<prova::ProxyTaglio>(
        std::stoi(prova::AttributoConnessione(prova::ConnessioneServer(), "PORT")));
    c_ = dati::ApriOdbc(proxy_->Connessione(server_->Connessione()));
    dati::InstallaRuntimeServer(*c_);
  }
  void TearDown() override {
    if (limitePrima_ > 0) dati::ImpostaSilenzioServerMs(limitePrima_);
  }
  // The engine's limit on a silent server, for this test.
  void Silenzio(int ms) {
    limitePrima_ = dati::SilenzioServerMs();
    dati::ImpostaSilenzioServerMs(ms);
  }
  long Righe() { return admin_->Interroga("SELECT count(*)::int FROM t").righe.at(0).at(0).ToLong(); }
  // One insert in a transaction of its own, rolled back on a failure.
  void Unita(int a) {
    c_->IniziaTransazione();
    try {
      c_->Esegui("INSERT INTO t VALUES (" + std::to_string(a) + ")");
      c_->ConfermaTransazione();
    } catch (...) {
      dati::AnnullaDopoErrore(*c_, 0);
      throw;
    }
  }

  std::unique_ptr<prova::DatabaseServer> server_;
  std::unique_ptr<dati::Connessione> admin_;
  std::unique_ptr<prova::ProxyTaglio> proxy_;
  std::unique_ptr<dati::Connessione> c_;
  int limitePrima_ = 0;
};

TEST_F(ProxyTaglioServer, CountsTheSameAtEveryRunAndCutsAfterTheMessageArmed) {
  proxy_->Arma(0);
  Unita(1);
  const long n = proxy_->Contati();
  ASSERT_GT(n, 1);
  proxy_->Arma(0);
  Unita(2);
  EXPECT_EQ(proxy_->Contati(), n);
  // Cut at the last message, the commit: the server did it, its answer
  // never came.
  proxy_->Arma(n);
  std::string d;
  EXPECT_EQ(prova::NumeroErrore([&] { Unita(3); }, &d), dati::ErrConnessioneServer);
  EXPECT_TRUE(proxy_->Tagliato());
  EXPECT_NE(d.find("Non è possibile sapere"), std::string::npos) << d;
  EXPECT_EQ(Righe(), 3);
  // Cut at the first: nothing of the unit is stored, and the program
  // connects again through the proxy.
  proxy_->Arma(1);
  EXPECT_EQ(prova::NumeroErrore([&] { Unita(4); }), dati::ErrConnessioneServer);
  EXPECT_EQ(Righe(), 3);
  proxy_->Arma(0);
  Unita(4);
  EXPECT_EQ(Righe(), 4);
  EXPECT_FALSE(proxy_->Tagliato());
}

// The network silent after each message of a unit in turn: the program
// hears nothing, the sockets stay open. Each time the unit fails within the
// limit, told as a server that did not answer, nothing of it stored unless
// the server got its commit (then the program says it cannot know); once
// the network answers again the same unit goes through.
TEST_F(ProxyTaglioServer, ASilentNetworkEndsTheWaitWithinTheLimit) {
  Silenzio(1500);
  proxy_->Arma(0);
  Unita(1);
  const long n = proxy_->Contati();
  ASSERT_GT(n, 1);
  long righe = 1;
  for (long punto = 1; punto <= n; ++punto) {
    SCOPED_TRACE("silenzio dopo il messaggio " + std::to_string(punto) + " di " + std::to_string(n));
    const int valore = 100 + static_cast<int>(punto);
    proxy_->ArmaSilenzio(punto);
    std::string d;
    const prova::CaricoCpu carico;
    const auto inizio = std::chrono::steady_clock::now();
    EXPECT_EQ(prova::NumeroErrore([&] { Unita(valore); }, &d), dati::ErrConnessioneServer);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - inizio).count();
    EXPECT_TRUE(proxy_->Silenzioso());
    EXPECT_GE(ms, 1400);
    // the limit of 2 s, then a margin as long as a busy machine makes it
    EXPECT_LE(ms, 2000 + 2000 * carico.Dilatazione());
    EXPECT_NE(d.find("non ha risposto per 2 secondi"), std::string::npos) << d;
    proxy_->Riprendi();
    const bool alCommit = proxy_->TaglioAlCommit();
    if (alCommit) {
      EXPECT_NE(d.find("Non è possibile sapere"), std::string::npos) << d;
    } else {
      EXPECT_NE(d.find("non sono state salvate"), std::string::npos) << d;
    }
    EXPECT_EQ(Righe(), alCommit ? righe + 1 : righe) << d;
    if (alCommit) ++righe;
    // The network answers again: the unit goes through.
    proxy_->Arma(0);
    if (!alCommit) {
      Unita(valore);
      ++righe;
    }
    EXPECT_EQ(Righe(), righe);
  }
}

// The network silent after each message of a connect in turn (the login,
// the driver's own statements after it, the program's settings): the
// connect fails within the limit, told as a server that does not answer,
// and once the network answers again the program connects.
TEST_F(ProxyTaglioServer, ASilentNetworkEndsAConnectWithinTheLimit) {
  Silenzio(1500);
  const std::string testo = proxy_->Connessione(server_->Connessione());
  // The messages of the connect, its goodbye apart.
  proxy_->Arma(0);
  const long prima = proxy_->Aperte();
  auto c = dati::ApriOdbc(testo);
  const long n = proxy_->Contati();
  c.reset();
  ASSERT_GT(n, 2);
  for (long punto = 1; punto <= n; ++punto) {
    // The goodbye of the connection before on its way through the proxy
    // (late on a loaded machine) would be counted as this connect's first
    // message: armed once it is through.
    ASSERT_TRUE(proxy_->AttendiAperte(prima));
    proxy_->ArmaSilenzio(punto);
    std::string d;
    const prova::CaricoCpu carico;
    const auto inizio = std::chrono::steady_clock::now();
    EXPECT_EQ(prova::NumeroErrore([&] { dati::ApriOdbc(testo).reset(); }, &d), dati::ErrConnessioneServer);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - inizio).count();
    SCOPED_TRACE("silenzio dopo il messaggio " + std::to_string(punto) + " di " + std::to_string(n) + " (" +
                 proxy_->MessaggioAlTaglio() + ")");
    EXPECT_TRUE(proxy_->Silenzioso());
    EXPECT_LE(ms, 2000 + 2000 * carico.Dilatazione());
    EXPECT_TRUE(d.find("non risponde") != std::string::npos || d.find("non ha risposto") != std::string::npos)
        << d;
    proxy_->Arma(0);
    dati::ApriOdbc(testo).reset();
  }
}

// Within one action of the user's (one event), the server given up after
// the limit, the user reads the message for 5 s: that time is no wait on
// the server. The next call of the same action tries the server again:
// still silent, for the quarter of the limit alone (neither at once nor the
// whole limit again); the user reads that too, the network is back
// meanwhile, and the next call connects and goes through.
TEST_F(ProxyTaglioServer, AMessageTheUserReadsIsNoWaitOnTheServer) {
  Silenzio(1500);
  const long quarto = dati::CodaSilenzioServerMs();
  auto trascorsi = [](std::chrono::steady_clock::time_point da) {
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - da).count());
  };
  auto messaggio = [] {
    ui::AttesaUtente leggendo;
    std::this_thread::sleep_for(std::chrono::seconds(5));
  };
  proxy_->Arma(0);
  Unita(1);
  ui::Evento azione;
  proxy_->ArmaSilenzio(1);
  std::string d;
  const prova::CaricoCpu carico;
  auto inizio = std::chrono::steady_clock::now();
  EXPECT_EQ(prova::NumeroErrore([&] { Unita(2); }, &d), dati::ErrConnessioneServer);
  EXPECT_GE(trascorsi(inizio), 1400);
  EXPECT_NE(d.find("non ha risposto per 2 secondi"), std::string::npos) << d;
  messaggio();
  // Still silent: tried again, given up after the quarter.
  inizio = std::chrono::steady_clock::now();
  EXPECT_EQ(prova::NumeroErrore([&] { Unita(2); }, &d), dati::ErrConnessioneServer);
  const long secondo = trascorsi(inizio);
  EXPECT_GE(secondo, quarto - 100) << d;
  EXPECT_LE(secondo, quarto + 1000 * carico.Dilatazione()) << d;
  EXPECT_NE(d.find("non risponde"), std::string::npos) << d;
  proxy_->Riprendi();
  messaggio();
  // The network back: the same action connects again and writes.
  Unita(2);
  EXPECT_EQ(Righe(), 2);
  EXPECT_FALSE(proxy_->Silenzioso());
}

// A step an action leaves to a timer (the second step of a duplicate, a
// window's first tick) fires right after the event that armed it: the
// server that event gave up is not waited for again, beyond what is left of
// the quarter. A later action of the user's tries it anew.
TEST_F(ProxyTaglioServer, ATimerRightAfterTheActionGoesOnWithItsWait) {
  Silenzio(1500);
  const long quarto = dati::CodaSilenzioServerMs();
  auto trascorsi = [](std::chrono::steady_clock::time_point da) {
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - da).count());
  };
  proxy_->Arma(0);
  Unita(1);
  proxy_->ArmaSilenzio(1);
  const prova::CaricoCpu carico;
  unsigned long armataDa = 0;  // the command arms the timer
  {
    ui::Evento comando;
    armataDa = dati::AzioneInCorso();
    EXPECT_EQ(prova::NumeroErrore([&] { Unita(2); }), dati::ErrConnessioneServer);
  }
  // Most of the quarter goes by before the timer fires.
  std::this_thread::sleep_for(std::chrono::milliseconds(quarto * 4 / 5));
  {
    ui::Evento timer;
    dati::SeguitoAzione(armataDa);
    const auto inizio = std::chrono::steady_clock::now();
    std::string d;
    EXPECT_EQ(prova::NumeroErrore([&] { Unita(2); }, &d), dati::ErrConnessioneServer);
    EXPECT_LE(trascorsi(inizio), quarto / 5 + 200 * carico.Dilatazione()) << d;
    EXPECT_NE(d.find("non risponde"), std::string::npos) << d;
  }
  // The user's next action: the network back, it connects.
  proxy_->Riprendi();
  {
    ui::Evento utente;
    Unita(2);
  }
  EXPECT_EQ(Righe(), 2);
}

// The program's session ended by the server as an administrator ends it,
// the server still taking new ones, at each kind of call: outside a
// transaction the call is made again on a new session, and works; inside
// one, or at its commit, the work is told not stored (never that whether
// it was cannot be known), as a session ended, never as a server that does
// not answer; the next unit works.
TEST_F(ProxyTaglioServer, ASessionTheServerEndsIsTakenUpAgainOrToldForWhatItIs) {
  auto chiudi = [&] {
    admin_->Interroga(
        "SELECT count(pg_terminate_backend(pid, 10000)) FROM pg_stat_activity WHERE datname = current_database() "
        "AND pid <> pg_backend_pid() AND backend_type = 'client backend'");
  };
  const std::string chiusa = "chiusa dal server";
  struct Caso {
    const char* nome;
    std::function<void()> prima;  // what the connection does before its session ends
    std::function<void()> poi;    // what meets the end
    bool riesce;                  // made again on a new session
    long righe;                   // the table's rows then
  };
  const Caso casi[] = {
      {"lettura", [] {}, [&] { c_->Interroga("SELECT count(*) FROM t", {}, nullptr); }, true, 0},
      {"scrittura", [] {}, [&] { c_->Esegui("INSERT INTO t VALUES (1)"); }, true, 1},
      {"nella transazione",
       [&] {
         c_->IniziaTransazione();
         c_->Esegui("INSERT INTO t VALUES (2)");
       },
       [&] {
         try {
           c_->Esegui("INSERT INTO t VALUES (3)");
         } catch (...) {
           dati::AnnullaDopoErrore(*c_, 0);
           throw;
         }
       },
       false, 1},
      {"alla conferma",
       [&] {
         c_->IniziaTransazione();
         c_->Esegui("INSERT INTO t VALUES (2)");
       },
       [&] { c_->ConfermaTransazione(); }, false, 1},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.nome);
    k.prima();
    chiudi();
    std::string d;
    const long numero = prova::NumeroErrore(k.poi, &d);
    if (k.riesce) {
      EXPECT_EQ(numero, 0) << d;
    } else {
      EXPECT_EQ(numero, dati::ErrConnessioneServer) << d;
      EXPECT_NE(d.find(chiusa), std::string::npos) << d;
      EXPECT_NE(d.find("non sono state salvate"), std::string::npos) << d;
      for (const char* p : {"non risponde", "Non è possibile sapere", "Connessione al server del database persa"})
        EXPECT_EQ(d.find(p), std::string::npos) << d;
      EXPECT_TRUE(dati::DettoSessioneChiusa(d) && !dati::DettoServerMuto(d)) << d;
      if (c_->LivelloTransazione() > 0) dati::AnnullaDopoErrore(*c_, 0);
    }
    EXPECT_EQ(Righe(), k.righe) << d;
    EXPECT_EQ(c_->LivelloTransazione(), 0);
  }
  Unita(4);
  EXPECT_EQ(Righe(), 2);
}

// A session taken up again that may only read (the login's transactions
// read only by default, as on a standby): each write is told so, in
// Italian, at every try; once the login may write, the next one works.
TEST_F(ProxyTaglioServer, ASessionThatMayOnlyReadIsToldSoUntilTheServerLetsItWrite) {
  const std::string db = admin_->Interroga("SELECT current_database()").righe.at(0).at(0).ToString();
  admin_->Esegui("ALTER ROLE CURRENT_USER IN DATABASE " + db + " SET default_transaction_read_only = on");
  // The cut inside a unit: the session taken up again at once is read-only.
  proxy_->Arma(1);
  EXPECT_EQ(prova::NumeroErrore([&] { Unita(1); }), dati::ErrConnessioneServer);
  // Each try told, on the same session: a new one would be read-only as
  // well while the login's setting stands.
  auto sessione = [&] { return c_->Interroga("SELECT pg_backend_pid()").righe.at(0).at(0).ToLong(); };
  long pid = 0;
  for (int volta = 0; volta < 10; ++volta) {
    std::string d;
    EXPECT_EQ(prova::NumeroErrore([&] { Unita(1); }, &d), dati::ErrNonAggiornabile) << d;
    if (volta == 0) pid = sessione();
    EXPECT_EQ(sessione(), pid) << volta;
    EXPECT_NE(d.find("accetta solo letture"), std::string::npos) << d;
    EXPECT_EQ(d.find("Chiamata ODBC"), std::string::npos) << d;
    EXPECT_NE(dati::DopoSalvataggio(d).find("accetta solo letture"), std::string::npos);
    EXPECT_EQ(dati::DopoSalvataggio(d).find("non è stata eseguita"), std::string::npos);
  }
  EXPECT_EQ(Righe(), 0);
  admin_->Esegui("ALTER ROLE CURRENT_USER IN DATABASE " + db + " RESET default_transaction_read_only");
  Unita(1);
  EXPECT_EQ(Righe(), 1);
}

// The program's login refused when the connection is taken up again (its
// password changed on the server): one account with one advice, the
// server's technician restoring the access and then a new try, never a
// restart of the program, which would throw away what the windows hold;
// the access restored, the next call works.
TEST_F(ProxyTaglioServer, ALoginRefusedAtTheTakingUpIsToldWithOneAdvice) {
  const std::string ruolo = prova::NomeCasuale("ddt_pw_");
  admin_->Esegui("CREATE ROLE " + ruolo + " LOGIN PASSWORD 'prima'");
  struct Elimina {
    dati::Connessione& c;
    std::string r;
    ~Elimina() {
      c.Esegui("REVOKE ALL ON t FROM " + r);
      c.Esegui("DROP ROLE IF EXISTS " + r);
    }
  } elimina{*admin_, ruolo};
  admin_->Esegui("GRANT ALL ON t TO " + ruolo);
  const std::string testo = prova::ConAttributo(
      prova::SenzaAttributo(proxy_->Connessione(server_->Connessione()), "PWD"), "UID", ruolo);
  auto c = dati::ApriOdbc(testo, ruolo, "prima");
  c->Esegui("INSERT INTO t VALUES (1)");
  admin_->Esegui("ALTER ROLE " + ruolo + " PASSWORD 'dopo'");
  proxy_->Arma(1);
  EXPECT_EQ(prova::NumeroErrore([&] { c->Interroga("SELECT count(*) FROM t"); }), dati::ErrConnessioneServer);
  std::string d;
  EXPECT_EQ(prova::NumeroErrore([&] { c->Esegui("INSERT INTO t VALUES (2)"); }, &d), dati::ErrConnessioneServer);
  EXPECT_NE(d.find("rifiuta l'accesso"), std::string::npos) << d;
  EXPECT_NE(d.find("tecnico del server"), std::string::npos) << d;
  for (const char* p : {"riavviare", "chiudere", "Errore("}) EXPECT_EQ(d.find(p), std::string::npos) << d;
  admin_->Esegui("ALTER ROLE " + ruolo + " PASSWORD 'prima'");
  c->Esegui("INSERT INTO t VALUES (2)");
  EXPECT_EQ(Righe(), 2);
}

// The program's session ended by the server: the log names the cause the
// server gave (the idle session's limit, the idle transaction's, an
// administrator), each in its own words, and so does what the user reads
// of it, never an administrator for a limit.
TEST_F(ProxyTaglioServer, TheLogNamesTheCauseTheServerGaveForEndingTheSession) {
  std::vector<std::string> registro;
  struct Registro {
    dati::Registratore prima;
    ~Registro() { dati::ImpostaRegistro(prima); }
  } rimetti{dati::ImpostaRegistro([&registro](const std::string& r) { registro.push_back(r); })};
  // The server ends the session by itself once it has been idle past its limit.
  auto attendiFine = [&] {
    const long pid = c_->Interroga("SELECT pg_backend_pid()").righe.at(0).at(0).ToLong();
    return [this, pid] {
      for (int i = 0; i < 1000; ++i) {
        if (admin_->Interroga("SELECT count(*)::int FROM pg_stat_activity WHERE pid = " + std::to_string(pid))
                .righe.at(0).at(0)
                .ToLong() == 0)
          return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    };
  };
  struct Caso {
    const char* nome;
    std::function<void()> prepara;
    bool transazione;
    MsgErroriDati causa;
  };
  const Caso casi[] = {
      {"sessione inattiva",
       [&] {
         c_->Esegui("SET idle_session_timeout = 200");
         attendiFine()();
       },
       false, MsgErroriDati::FineInattiva},
      {"transazione inattiva",
       [&] {
         c_->Esegui("SET idle_in_transaction_session_timeout = 200");
         const auto fine = attendiFine();
         c_->IniziaTransazione();
         c_->Esegui("INSERT INTO t VALUES (1)");
         fine();
       },
       true, MsgErroriDati::FineTransazioneInattiva},
      {"amministratore",
       [&] {
         admin_->Interroga(
             "SELECT count(pg_terminate_backend(pid, 10000)) FROM pg_stat_activity WHERE datname = current_database() "
             "AND pid <> pg_backend_pid() AND backend_type = 'client backend'");
       },
       false, MsgErroriDati::FineAmministratore},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.nome);
    k.prepara();
    registro.clear();
    std::string d;
    const long n = prova::NumeroErrore([&] { c_->Esegui("INSERT INTO t VALUES (2)"); }, &d);
    if (k.transazione) dati::AnnullaDopoErrore(*c_, 0);
    std::string tutto;
    for (const std::string& r : registro) tutto += r + "\n";
    // The server's last words may be lost with the socket it closes: then
    // the end is told as a connection lost, never as an administrator's.
    const bool detta = tutto.find("terminating connection") != std::string::npos;
    if (detta) {
      EXPECT_NE(tutto.find(messaggi::Testo(k.causa)), std::string::npos) << tutto;
    }
    if (k.causa != MsgErroriDati::FineAmministratore) {
      // A write the end did not answer is not made again: the user reads the end.
      EXPECT_EQ(n, dati::ErrConnessioneServer) << d;
      if (detta) {
        EXPECT_NE(d.find(messaggi::Testo(k.causa)), std::string::npos) << d;
      }
      EXPECT_EQ(d.find("amministratore"), std::string::npos) << d;
      EXPECT_EQ(tutto.find("amministratore"), std::string::npos) << tutto;
      EXPECT_FALSE(dati::DettoServerMuto(d)) << d;
    }
    c_->Esegui("DELETE FROM t");
  }
}

// Two windows' timers due at one moment right after an action of the
// user's that gave up a silent server at the end of its quarter: the one
// that action armed goes on with its wait, over by then, and fails at
// once; the other window's, armed before the action, is no step of it and
// tries the server: still silent, waited for the whole limit; back, it
// writes.
TEST_F(ProxyTaglioServer, AnotherWindowsTimerRightAfterTheActionTriesTheServer) {
  Silenzio(1500);
  const long limite = dati::SilenzioServerMs();
  auto trascorsi = [](std::chrono::steady_clock::time_point da) {
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - da).count());
  };
  // A window whose timers each run one unit of work, timed.
  struct Finestra : ui::Form {
    Finestra() : Form("frmTimer") {
      Crea(ui::Tipo::Timer, "timAzione");
      Crea(ui::Tipo::Timer, "timAltra");
    }
    std::function<void(ui::Controllo&)> passo;
    void Timer(ui::Controllo& t) override {
      t.SetEnabled(false);
      if (passo) passo(t);
    }
  };
  struct Passo {
    int numero = 0;  // the units' errors, 0 written
    long ms = 0;
    std::string detto;
  };
  struct Caso {
    const char* nome;
    bool tornata;  // the network back before the timers fire
  } casi[] = {{"server ancora muto", false}, {"server tornato", true}};
  int valore = 10;
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    proxy_->Arma(0);
    Unita(++valore);
    Finestra f;
    f.Show();
    std::map<std::string, Passo> passi;
    f.passo = [&](ui::Controllo& t) {
      Passo& p = passi[t.Name()];
      const auto inizio = std::chrono::steady_clock::now();
      p.numero = prova::NumeroErrore([&] { Unita(++valore); }, &p.detto);
      p.ms = trascorsi(inizio);
    };
    ui::Controllo& azione = f.C("timAzione");
    ui::Controllo& altra = f.C("timAltra");
    azione.SetEnabled(false);
    azione.SetInterval(1);
    altra.SetEnabled(false);
    altra.SetInterval(1);
    proxy_->ArmaSilenzio(1);
    const prova::CaricoCpu carico;
    {
      // The command gives the server up, waits its quarter on it again,
      // and arms its timer.
      ui::Evento comando;
      EXPECT_EQ(prova::NumeroErrore([&] { Unita(++valore); }), dati::ErrConnessioneServer);
      EXPECT_EQ(prova::NumeroErrore([&] { Unita(++valore); }), dati::ErrConnessioneServer);
      azione.SetEnabled(true);
    }
    // The other window's timer, armed by no action, due at the same moment
    // and run after the action's own.
    altra.SetEnabled(true);
    if (c.tornata) proxy_->Riprendi();
    ui::HeadlessAttivo().Esegui();
    ASSERT_EQ(passi.size(), 2u);
    const Passo& suo = passi["timAzione"];
    const Passo& altro = passi["timAltra"];
    if (c.tornata) {
      EXPECT_EQ(altro.numero, 0) << altro.detto;
    } else {
      EXPECT_EQ(suo.numero, dati::ErrConnessioneServer);
      EXPECT_LE(suo.ms, 200 * carico.Dilatazione()) << suo.detto;
      EXPECT_NE(suo.detto.find("non risponde"), std::string::npos) << suo.detto;
      EXPECT_EQ(altro.numero, dati::ErrConnessioneServer);
      EXPECT_GE(altro.ms, limite - 100) << altro.detto;
      // Tried: the connection given up is taken up again, its login waited
      // for the whole limit.
      EXPECT_TRUE(altro.detto.find("non risponde") != std::string::npos ||
                  altro.detto.find("non ha risposto") != std::string::npos)
          << altro.detto;
      proxy_->Riprendi();
    }
    f.Unload();
  }
}

// The time the rest of an action may wait on a server one of its calls
// gave up, decided from the moments themselves (the user's key, the give-up)
// and not from a clock read while the test runs: a machine under load that
// starts the first silent call late, or sees its end late, leaves the window
// answering within the limit and its quarter of the key all the same, a
// fifth of the quarter kept for the message; a silence met late in a long
// action still leaves the login a second; the short limits of the tests
// keep the whole quarter.
TEST(SilenzioDellAzione, TheRestOfTheActionWaitsNoLaterThanTheLimitAndItsQuarterFromTheKey) {
  using std::chrono::milliseconds;
  struct Caso {
    const char* nome;
    int limite, coda;
    long taglio;    // the give-up, ms after the key
    long scadenza;  // until when the rest of the action may wait, ms after the key
  };
  const Caso casi[] = {
      {"silenzioso dal tasto", 20000, 5000, 20000, 24000},
      {"prima chiamata in ritardo per il carico", 20000, 5000, 21500, 24000},
      {"resa vista in ritardo", 20000, 5000, 22600, 24000},
      {"silenzio a metà di un'azione breve", 20000, 5000, 12000, 17000},
      {"attesa di un blocco, poi il quarto", 20000, 5000, 10000, 15000},
      {"silenzio tardi in un'azione lunga", 20000, 5000, 40000, 41000},
      {"limite delle prove", 2000, 1000, 2000, 3000},
      {"limite delle prove, resa in ritardo", 2000, 1000, 2600, 3600},
  };
  const auto tasto = std::chrono::steady_clock::now();
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    const auto s = dati::ScadenzaDopoSilenzio(tasto, tasto + milliseconds(c.taglio), c.limite, c.coda);
    EXPECT_EQ(std::chrono::duration_cast<milliseconds>(s - tasto).count(), c.scadenza);
    // Never later than the quarter from the give-up, nor sooner than a second after it.
    EXPECT_LE(std::chrono::duration_cast<milliseconds>(s - tasto).count(), c.taglio + c.coda);
    EXPECT_GE(std::chrono::duration_cast<milliseconds>(s - tasto).count(),
              c.taglio + std::min(c.coda, 1000));
    // A call given up early enough to leave the login its second before
    // then: the window's last wait ends a fifth of the quarter before the
    // limit and its quarter from the key.
    if (c.taglio <= c.limite + c.coda * 4 / 5 - std::min(c.coda, 1000)) {
      EXPECT_LE(std::chrono::duration_cast<milliseconds>(s - tasto).count(), c.limite + c.coda - c.coda / 5);
    }
  }
}

}  // namespace
