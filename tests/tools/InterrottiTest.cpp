// "ddt-db interrotti": the DDTs left locked, listed with their holder, and
// the lock of one cleared only when the program that took it is verifiably
// gone. The locks are taken by the program's own lock routine in a child
// process, which the test then kills as a crash would, on a SQLite file and
// on the test server.
#include <gtest/gtest.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/Globali.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/GestRecordset.h"
#include "platform/dati/Motore.h"
#include "platform/dati/Schema.h"
#include "platform/dati/MotoreOdbc.h"
#include "platform/dati/Presenza.h"
#include "platform/dati/SessioneServer.h"
#include "platform/sistema/PresenzaLocale.h"
#include "platform/sistema/ProcessoLocale.h"
#include "services/ComLock.h"
#include "services/LatoMenu.h"
#include "support/Blocco.h"
#include "support/DittaSuMotore.h"
#include "support/Processi.h"
#include "tools/DdtDbSuDitta.h"

namespace {

using prova::Contiene;
using prova::Esito;
using prova::Motore;
using prova::Q;

// Where a program of the test runs, besides this machine as it is.
struct Dove {
  // This machine's presence folder of its own: another machine, as the
  // programs of this one see it (a clone, a machine that shares only the
  // company's file or server).
  bool altraMacchina = false;
  // A container of this machine: a process namespace and a presence
  // folder of its own, the same host name (needs root).
  bool contenitore = false;
};

// The company's tables are made by ddt-db itself (Schema).
class Interrotti : public prova::DdtDbSuDitta {
 protected:
  Interrotti() : DdtDbSuDitta("interrotti") {}

  void TearDown() override {
    for (const auto& [programma, contenitore] : dentro_) kill(programma, SIGKILL);
    for (pid_t p : figli_) {
      kill(p, SIGCONT);
      kill(p, SIGKILL);
      prova::Attendi(p);
    }
    DdtDbSuDitta::TearDown();
  }

  // What `utente`, starting the program, reads as it opens each of the
  // DDTs `numeri`, all held by others: one refusal each.
  // The messages go on being gathered in letti_, which lives as long as the
  // test, whatever is shown after.
  std::vector<std::string> LettiDa(const std::string& utente, std::initializer_list<int32_t> numeri) {
    letti_.clear();
    AvviaProgramma(utente);
    RaccogliMessaggi(letti_, vb::vbOK);
    for (int32_t n : numeri) {
      std::string chiave, u, g = "D", v;
      int16_t nuovo = -1;
      EXPECT_EQ(prova::Blocca("0", n, nuovo, -1, chiave, u, g, v), ComLock::kBloccoInUso);
      ComLock::SbloccaDoc(&chiave);
    }
    return letti_;
  }
  std::vector<std::string> letti_;

  // The company tables as ddt-db makes them.
  void Schema() {
    const Esito e = DdtDb("schema");
    ASSERT_EQ(e.rc, 0) << e.err;
    // The columns it may have added are read afresh.
    controllo_.reset();
  }

  static int16_t Blocca(int32_t numero) {
    std::string chiave = "Standard", u, g = "D", v;
    int16_t nuovo = -1;
    return prova::Blocca("M", numero, nuovo, 0, chiave, u, g, v);
  }

  // The presence folder of "another machine": empty, and another each time.
  std::string CartellaAltrove() {
    const std::string c = dir_.Percorso("altrove-" + std::to_string(++altrove_));
    std::filesystem::create_directories(c);
    return c;
  }

  // A program that locks DDT 2026/numero (and, as a restore does, the
  // movement 2026/movimento under it when given, before its removal begins:
  // no restore's mark yet) and keeps working until killed. Its server
  // sessions are named "programma-<numero>" (FineSessione). The pid is the
  // program's, as this machine sees it.
  pid_t ProgrammaCheBlocca(int32_t numero, const std::string& utente = "mario", int32_t movimento = 0,
                           const Dove& dove = {}, int32_t segno = 0) {
    int p[2];
    EXPECT_EQ(pipe(p), 0);
    const std::string altrove = dove.altraMacchina ? CartellaAltrove() : std::string();
    const std::string presenze = vb::presenza::CartellaQui();
    auto programma = [&]() -> int {
      if (!altrove.empty()) setenv("DDT_PRESENZE_DIR", altrove.c_str(), 1);
      dati::ImpostaNomeSessioneServer("programma-" + std::to_string(numero));
      AvviaProgramma(utente);
      if (Blocca(numero) != ComLock::kBloccoPreso) return 2;
      if (movimento > 0) {
        std::string chiave, u, g = "1", v;
        int16_t nuovo = -1;
        if (ComLock::BloccaDoc({.psStato = "0", .psTipo = "M", .piAnno = 2026, .plNumReg = movimento,
                                .piNuovo = nuovo, .piMsg = 0, .psKey = chiave, .psNomeDoc = "Il movimento",
                                .psUtente = u, .psGestione = g, .psVarie = v, .psPadreTipo = "D",
                                .piPadreAnno = 2026, .plPadreNumReg = numero}) != ComLock::kBloccoPreso)
          return 3;
      }
      // A restore's mark of another DDT: its lock taken and moved on to "1".
      if (segno > 0) {
        std::string chiave, u, g = "1", v;
        int16_t nuovo = -1;
        if (ComLock::BloccaDoc({.psStato = "0", .psTipo = "D", .piAnno = 2026, .plNumReg = segno, .piNuovo = nuovo,
                                .piMsg = 0, .psKey = chiave, .psNomeDoc = "Il DDT", .psUtente = u,
                                .psGestione = g, .psVarie = v}) != ComLock::kBloccoPreso)
          return 4;
        nuovo = 0;
        if (ComLock::BloccaDoc({.psStato = "1", .psTipo = "D", .piAnno = 2026, .plNumReg = segno, .piNuovo = nuovo,
                                .piMsg = 0, .psKey = chiave, .psNomeDoc = "Il DDT", .psUtente = u,
                                .psGestione = g, .psVarie = v}) != ComLock::kBloccoPreso)
          return 5;
      }
      const pid_t io = getpid();
      if (write(p[1], &io, sizeof io) != sizeof io) return 6;
      for (;;) pause();
    };
    pid_t figlio = -1;
    if (!dove.contenitore) {
      figlio = prova::Figlio([&] {
        close(p[0]);
        return programma();
      });
    } else {
      // The container: a mount namespace whose presence folder is a
      // tmpfs of its own, and a process namespace whose first process is
      // the program.
      figlio = prova::Figlio([&] {
        close(p[0]);
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return 7;
        std::filesystem::create_directories(presenze);
        if (mount("tmpfs", presenze.c_str(), "tmpfs", 0, "mode=1777") != 0) return 8;
        if (unshare(CLONE_NEWPID) != 0) return 9;
        const pid_t dentro = prova::Figlio(programma);
        if (dentro < 0) return 10;
        // The program's pid as this machine sees it (in its container it is 1).
        if (write(p[1], &dentro, sizeof dentro) != sizeof dentro) return 11;
        return prova::Attendi(dentro);
      });
    }
    close(p[1]);
    // One pid from the program once it holds its locks; in a container, a
    // second from the process that started it (in either order): the
    // program's as this machine sees it.
    pid_t programmaPid = -1;
    for (int letti = 0; letti < (dove.contenitore ? 2 : 1); ++letti) {
      pollfd attesa{p[0], POLLIN, 0};
      pid_t letto = -1;
      if (poll(&attesa, 1, 30000) != 1 ||
          read(p[0], &letto, sizeof letto) != static_cast<ssize_t>(sizeof letto)) {
        programmaPid = -1;
        break;
      }
      if (letto != 1) programmaPid = letto;
    }
    EXPECT_GT(programmaPid, 0) << "il programma non ha preso il blocco";
    close(p[0]);
    figli_.push_back(figlio);
    if (programmaPid > 0 && programmaPid != figlio) dentro_[programmaPid] = figlio;
    return programmaPid > 0 ? programmaPid : figlio;
  }

  // The program ends as a crash or a kill ends it: nothing of its own runs.
  void Uccidi(pid_t figlio) {
    kill(figlio, SIGKILL);
    // A container's program: its container ends with it.
    const auto it = dentro_.find(figlio);
    const pid_t attendere = it == dentro_.end() ? figlio : it->second;
    if (it != dentro_.end()) dentro_.erase(it);
    prova::Attendi(attendere);
    std::erase(figli_, attendere);
  }

  void Sql(const std::string& sql) { Controllo().EseguiSql(ChiaveControllo(), sql); }
  // The server ends the sessions of the program that holds DDT
  // 2026/numero (ProgrammaCheBlocca), as an idle limit or a restart ends
  // them; the program lives on, and takes them up again.
  void FineSessione(int32_t numero) {
    dati::Connessione& c = Controllo().Motore(ChiaveControllo());
    const std::string nome = "programma-" + std::to_string(numero);
    // Its own sessions and its presence's.
    const std::string sue = " FROM pg_stat_activity WHERE application_name IN (?, 'ddt-presenza ' || ?)";
    ASSERT_GT(c.Interroga("SELECT count(*)::int" + sue, {vb::Variant(nome), vb::Variant(nome)}).righe.at(0).at(0).ToLong(),
              1)
        << nome;
    c.Interroga("SELECT count(pg_terminate_backend(pid))::int" + sue, {vb::Variant(nome), vb::Variant(nome)});
  }
  // Whether the presence of the row of DDT 2026/numero is held on the
  // server, as pg_locks shows it.
  bool PresenzaSulServer(int32_t numero) {
    const auto f = dati::presenza::Leggi(Leggi(numero, "Presenza"));
    if (!f) return false;
    return Controllo()
               .Motore(ChiaveControllo())
               .Interroga("SELECT count(*)::int FROM pg_locks WHERE locktype = 'advisory' AND granted AND "
                          "classid::text = ? AND objid::text = ? AND objsubid = 2",
                          {vb::Variant(std::to_string((f->gettone >> 31) & 0x7fffffff)),
                           vb::Variant(std::to_string(f->gettone & 0x7fffffff))})
               .righe.at(0)
               .at(0)
               .ToLong() > 0;
  }
  long Conta(const std::string& dove = "") {
    dati::GestRecordset rs;
    const std::string r =
        rs.ApriRecordset(Controllo(), ChiaveControllo(), "", "Select Count(*) As N from LockGest" + dove);
    const long n = rs.LeggiCampo(r, "N").ToLong();
    rs.ChiudiRecordset(r);
    return n;
  }
  std::string Leggi(int32_t numero, const char* campo) {
    dati::GestRecordset rs;
    const std::string r = rs.ApriRecordset(Controllo(), ChiaveControllo(), "",
                                           "Select * from LockGest Where Tipo = 'D' And Anno = 2026 And NumReg = " +
                                               std::to_string(numero));
    const std::string v = rs.NessunRecord(r) ? "(nessuno)" : rs.LeggiCampo(r, campo).ToString();
    rs.ChiudiRecordset(r);
    return v;
  }

  std::vector<pid_t> figli_;
  // A container's program (as this machine sees it) and the process that
  // started it, which the test waits for.
  std::map<pid_t, pid_t> dentro_;
  int altrove_ = 0;
};

INSTANTIATE_TEST_SUITE_P(Motori, Interrotti, ::testing::Values(Motore::SQLite, Motore::Server), prova::NomeMotore);

}  // namespace

// The lock records where its holder runs (this machine, this process) and
// its presence, held while it runs: on the server with the server's stamp
// of it. Its own rows are this program's by their presence alone.
TEST_P(Interrotti, ALockRecordsWhereItsHolderRunsAndItsPresence) {
  Schema();
  AvviaProgramma("mario");
  ASSERT_EQ(Blocca(3), ComLock::kBloccoPreso);
  namespace pr = vb::processi;
  EXPECT_EQ(Leggi(3, "Macchina"), pr::NomeMacchina());
  EXPECT_EQ(Leggi(3, "Processo"), std::to_string(getpid()));
  EXPECT_EQ(Leggi(3, "AvvioProcesso"), pr::AvvioProcesso(getpid()));
  const std::string presenza = Leggi(3, "Presenza");
  const auto forma = dati::presenza::Leggi(presenza);
  ASSERT_TRUE(forma) << presenza;
  EXPECT_EQ(forma->motore, GetParam() == Motore::Server ? 'S' : 'F');
  EXPECT_EQ(forma->contenitore, vb::presenza::Contenitore());
  EXPECT_EQ(vb::presenza::StatoQui(forma->gettone), vb::presenza::Stato::Tenuto);
  dati::Connessione& c = Controllo().Motore(ChiaveControllo());
  if (GetParam() == Motore::Server) {
    EXPECT_TRUE(PresenzaSulServer(3));
    const double ora = c.Interroga("SELECT extract(epoch FROM now())::float8").righe.at(0).at(0).ToDouble();
    EXPECT_NEAR(std::stod(Leggi(3, "Rinnovo")), ora, 30.0);
  }
  // Asked from elsewhere (another machine, no presence file of it there):
  // the engine's presence alone tells it held.
  const Esito lista = DdtDb("interrotti", "DDT_PRESENZE_DIR=" + Q(CartellaAltrove()) + " ");
  EXPECT_TRUE(Contiene(lista.out, "in uso")) << lista.out;
  // The program's end releases it: free, for certain.
  ComLock::SbloccaDoc();
  ASSERT_EQ(Blocca(4), ComLock::kBloccoPreso);
  EXPECT_EQ(Leggi(4, "Presenza"), presenza);
  Sql("Update LockGest Set Utente = 'anna' Where NumReg = 4");
  AzzeraGlobali();
  EXPECT_EQ(vb::presenza::StatoQui(forma->gettone), vb::presenza::Stato::Libero);
  if (GetParam() == Motore::Server) {
    EXPECT_FALSE(PresenzaSulServer(4));
  }
  const Esito dopo = DdtDb("interrotti --sblocca 2026/4", "DDT_PRESENZE_DIR=" + Q(CartellaAltrove()) + " ");
  if (GetParam() == Motore::SQLite) {
    EXPECT_EQ(dopo.rc, 0) << dopo.err;
    EXPECT_TRUE(Contiene(dopo.out, "non è più in esecuzione")) << dopo.out;
  } else {
    // On the server, from elsewhere, a free presence waits for its stamp
    // to age: the program might be taking its session up again.
    EXPECT_EQ(dopo.rc, 1);
    EXPECT_TRUE(Contiene(dopo.err, "non risulta collegato al database")) << dopo.err;
  }
}

// The server full (here the database closed to new sessions of the role):
// ddt-db is refused as any program is, and says how the administrator
// reaches it all the same.
TEST_P(Interrotti, AFullServerRefusingDdtDbSaysHowToReachItAllTheSame) {
  if (GetParam() != Motore::Server) GTEST_SKIP() << "sul file non c'è un limite di connessioni";
  Schema();
  dati::Connessione& c = Controllo().Motore(ChiaveControllo());
  const std::string db = c.Interroga("SELECT current_database()").righe.at(0).at(0).ToString();
  c.Esegui("ALTER DATABASE " + db + " CONNECTION LIMIT 0");
  const Esito e = DdtDb("interrotti");
  c.Esegui("ALTER DATABASE " + db + " CONNECTION LIMIT -1");
  EXPECT_EQ(e.rc, 1);
  EXPECT_TRUE(Contiene(e.err, "Il server non accetta altre connessioni")) << e.err;
  EXPECT_TRUE(Contiene(e.err, "superuser_reserved_connections")) << e.err;
  const Esito dopo = DdtDb("interrotti");
  EXPECT_EQ(dopo.rc, 0) << dopo.err;
}

// A program holding a DDT: listed in use, never cleared. Killed: listed as
// interrupted and cleared, the other DDTs' locks untouched.
TEST_P(Interrotti, AKilledProgramsLockIsClearedALiveOnesNever) {
  Schema();
  const pid_t vivo = ProgrammaCheBlocca(5);
  const pid_t morto = ProgrammaCheBlocca(6, "anna");
  const Esito lista = DdtDb("interrotti");
  ASSERT_EQ(lista.rc, 0) << lista.err;
  EXPECT_TRUE(Contiene(lista.out, "2026/5")) << lista.out;
  EXPECT_TRUE(Contiene(lista.out, "mario")) << lista.out;
  EXPECT_TRUE(Contiene(lista.out, std::to_string(vivo))) << lista.out;
  EXPECT_TRUE(Contiene(lista.out, vb::processi::NomeMacchina())) << lista.out;
  EXPECT_FALSE(Contiene(lista.out, "interrotto")) << lista.out;

  const Esito rifiuto = DdtDb("interrotti --sblocca 2026/5");
  EXPECT_EQ(rifiuto.rc, 1);
  EXPECT_TRUE(Contiene(rifiuto.err, "Impossibile sbloccare il DDT 2026/5: è in uso da mario")) << rifiuto.err;
  EXPECT_EQ(Conta(), 2);

  Uccidi(morto);
  const Esito dopo = DdtDb("interrotti");
  ASSERT_EQ(dopo.rc, 0) << dopo.err;
  EXPECT_TRUE(Contiene(dopo.out, "interrotto")) << dopo.out;
  EXPECT_TRUE(Contiene(dopo.out, "in uso")) << dopo.out;
  // What a user who opens each reads, as the utility judges them: the live
  // one in use, the killed one interrupted, with the way to free it.
  {
    const std::vector<std::string> messaggi = LettiDa("luigi", {5, 6});
    ASSERT_EQ(messaggi.size(), 2u);
    EXPECT_TRUE(Contiene(messaggi[0], "è in uso da:")) << messaggi[0];
    EXPECT_FALSE(Contiene(messaggi[0], "non è più in esecuzione")) << messaggi[0];
    EXPECT_TRUE(Contiene(messaggi[1], "è rimasto bloccato da anna")) << messaggi[1];
    EXPECT_TRUE(Contiene(messaggi[1], "non è più in esecuzione: nessuno lo sta usando")) << messaggi[1];
    EXPECT_TRUE(Contiene(messaggi[1], "--sblocca 2026/6")) << messaggi[1];
    EXPECT_FALSE(Contiene(messaggi[1], "in uso da:")) << messaggi[1];
  }
  const Esito sblocco = DdtDb("interrotti --sblocca 2026/6");
  EXPECT_EQ(sblocco.rc, 0) << sblocco.err;
  EXPECT_TRUE(Contiene(sblocco.out, "DDT 2026/6 sbloccato (era in uso da anna")) << sblocco.out;
  EXPECT_EQ(Conta(" Where NumReg = 6"), 0);
  EXPECT_EQ(Conta(" Where NumReg = 5"), 1);
  // Nothing left to clear.
  const Esito ancora = DdtDb("interrotti --sblocca 2026/6");
  EXPECT_EQ(ancora.rc, 1);
  EXPECT_TRUE(Contiene(ancora.err, "Il DDT 2026/6 non è bloccato")) << ancora.err;
}

// The movements a restore killed half-way held under its DDT go with the
// DDT's lock: the next restore finds them free. Another program's locks
// stay.
TEST_P(Interrotti, TheMovementsHeldUnderAKilledProgramsDdtAreClearedWithIt) {
  Schema();
  ProgrammaCheBlocca(4, "mario", 41);
  const pid_t morto = ProgrammaCheBlocca(7, "mario", 70);
  ASSERT_EQ(Conta(" Where NumReg = 70 And Tipo = 'M'"), 1);
  Uccidi(morto);
  const Esito sblocco = DdtDb("interrotti --sblocca 2026/7");
  EXPECT_EQ(sblocco.rc, 0) << sblocco.err;
  EXPECT_EQ(Conta(" Where NumReg In (7, 70)"), 0);
  EXPECT_EQ(Conta(" Where NumReg = 4 And Tipo = 'D'"), 1);
  EXPECT_EQ(Conta(" Where NumReg = 41 And Tipo = 'M'"), 1);
}

// On the server, a program that stopped reaching the database elsewhere
// (killed, or its cable pulled: nobody can tell which): the user who opens
// its DDT reads who holds it, since when its program is silent, and from
// when and with which command it can be freed; once it can, that it can,
// never that its program has ended. ddt-db says the same, and --forza does
// not cut short the time a live program has to come back.
TEST_P(Interrotti, ASilentProgramsDdtIsToldWithSinceWhenAndFromWhenItCanBeFreed) {
  if (GetParam() != Motore::Server) GTEST_SKIP() << "sul file la presenza dice subito se il programma è finito";
  Schema();
  dati::Connessione& c = Controllo().Motore(ChiaveControllo());
  // Its presence free (nobody holds the token), its last stamp `eta` seconds ago.
  auto blocco = [&](int numero, int eta) {
    c.Esegui("INSERT INTO LockGest (Tipo, Anno, NumReg, Utente, Stato, Gestione, Varie, Macchina, Processo, "
             "AvvioProcesso, Presenza, Rinnovo) VALUES ('D', 2026, " +
             std::to_string(numero) + ", 'anna', '0', 'D', '', 'T02', 4242, 'b', 'P1|S|00000000000" +
             std::to_string(10000 + numero) + "|', extract(epoch FROM now()) - " + std::to_string(eta) + ")");
  };
  blocco(21, 20);
  blocco(22, 3600);
  const std::vector<std::string> messaggi = LettiDa("luigi", {21, 22});
  ASSERT_EQ(messaggi.size(), 2u);
  EXPECT_TRUE(Contiene(messaggi[0], "è in uso da anna sul computer T02, il cui programma non raggiunge il database "
                                    "dalle "))
      << messaggi[0];
  EXPECT_TRUE(Contiene(messaggi[0], "si potrà sbloccare")) << messaggi[0];
  EXPECT_TRUE(Contiene(messaggi[0], "--sblocca 2026/21")) << messaggi[0];
  EXPECT_TRUE(Contiene(messaggi[1], "è rimasto bloccato da anna sul computer T02, il cui programma non raggiunge il "
                                    "database dalle "))
      << messaggi[1];
  EXPECT_TRUE(Contiene(messaggi[1], "--sblocca 2026/22")) << messaggi[1];
  for (const std::string& m : messaggi) EXPECT_FALSE(Contiene(m, "non è più in esecuzione")) << m;

  const Esito attesa = DdtDb("interrotti --sblocca 2026/21 --forza");
  EXPECT_EQ(attesa.rc, 1);
  EXPECT_TRUE(Contiene(attesa.err, "non risulta collegato al database")) << attesa.err;
  EXPECT_TRUE(Contiene(attesa.err, "--forza non toglie il blocco di un programma che può ancora riprendere")) << attesa.err;
  EXPECT_FALSE(Contiene(attesa.err, "ripetere il comando con --forza")) << attesa.err;
  EXPECT_EQ(Conta(" Where NumReg = 21"), 1);
  const Esito scaduto = DdtDb("interrotti --sblocca 2026/22");
  EXPECT_EQ(scaduto.rc, 0) << scaduto.err;
  EXPECT_TRUE(Contiene(scaduto.out, "il programma non raggiunge il database dalle")) << scaduto.out;
  EXPECT_FALSE(Contiene(scaduto.out, "non è più in esecuzione")) << scaduto.out;
  EXPECT_EQ(Conta(" Where NumReg = 22"), 0);
}

// The movements' locks refused their delete (a trigger of the company's
// administrator): the DDT's lock stays with them and the user reads why;
// the cause removed, the same command clears them all. Locks of movements
// left under a DDT no longer locked (cleared apart by an earlier build) are
// cleared by the command too, only when their program is gone.
TEST_P(Interrotti, TheDdtsLockAndItsMovementsAreClearedTogetherOrTheUserIsToldWhatStays) {
  Schema();
  const pid_t morto = ProgrammaCheBlocca(7, "mario", 70);
  Uccidi(morto);
  dati::Connessione& c = Controllo().Motore(ChiaveControllo());
  if (GetParam() == Motore::SQLite) {
    c.Esegui("CREATE TRIGGER prova_mov BEFORE DELETE ON LockGest WHEN OLD.Tipo = 'M' "
             "BEGIN SELECT RAISE(ABORT, 'movimenti bloccati per prova'); END");
  } else {
    c.Esegui("CREATE FUNCTION prova_mov() RETURNS trigger LANGUAGE plpgsql AS "
             "$$ BEGIN RAISE EXCEPTION 'movimenti bloccati per prova'; END $$");
    c.Esegui("CREATE TRIGGER prova_mov BEFORE DELETE ON lockgest FOR EACH ROW WHEN (OLD.tipo = 'M') "
             "EXECUTE FUNCTION prova_mov()");
  }
  const Esito rifiuto = DdtDb("interrotti --sblocca 2026/7");
  EXPECT_EQ(rifiuto.rc, 1);
  EXPECT_TRUE(Contiene(rifiuto.err, "Impossibile sbloccare il DDT 2026/7")) << rifiuto.err;
  EXPECT_TRUE(Contiene(rifiuto.err, "restano tutti come erano")) << rifiuto.err;
  EXPECT_EQ(Conta(" Where NumReg = 7 And Tipo = 'D'"), 1);
  EXPECT_EQ(Conta(" Where NumReg = 70 And Tipo = 'M'"), 1);
  c.Esegui("DROP TRIGGER prova_mov" + std::string(GetParam() == Motore::SQLite ? "" : " ON lockgest"));
  const Esito sblocco = DdtDb("interrotti --sblocca 2026/7");
  EXPECT_EQ(sblocco.rc, 0) << sblocco.err;
  EXPECT_EQ(Conta(" Where NumReg In (7, 70)"), 0);

  // The DDT's lock gone alone, its movement's left behind.
  const pid_t altro = ProgrammaCheBlocca(9, "anna", 90);
  const pid_t vivo = ProgrammaCheBlocca(10, "anna", 100);
  Uccidi(altro);
  Sql("Delete from LockGest Where Tipo = 'D' And NumReg In (9, 10)");
  const Esito orfani = DdtDb("interrotti --sblocca 2026/9");
  EXPECT_EQ(orfani.rc, 0) << orfani.err;
  EXPECT_TRUE(Contiene(orfani.out, "Movimento di magazzino 2026/90 del DDT 2026/9 sbloccato")) << orfani.out;
  EXPECT_EQ(Conta(" Where NumReg = 90"), 0);
  const Esito tenuto = DdtDb("interrotti --sblocca 2026/10");
  EXPECT_EQ(tenuto.rc, 1);
  EXPECT_TRUE(Contiene(tenuto.err, "Impossibile sbloccare il movimento di magazzino 2026/100")) << tenuto.err;
  EXPECT_EQ(Conta(" Where NumReg = 100"), 1);
  Uccidi(vivo);
  const Esito niente = DdtDb("interrotti --sblocca 2026/11");
  EXPECT_EQ(niente.rc, 1);
  EXPECT_TRUE(Contiene(niente.err, "Il DDT 2026/11 non è bloccato")) << niente.err;
}

// A program of another machine (no presence file of it here) is told by
// its presence on the company's file or server alone. On the server, a
// session the server ended is taken up again by the live program; a
// program gone leaves its presence free, and its lock goes once its stamp
// is older than the time to take a session up again (never sooner, never
// with a machine to run the command on).
TEST_P(Interrotti, AProgramOfAnotherMachineIsToldByItsPresence) {
  setenv("DDT_PRESENZA_RINNOVO_MS", "300", 1);
  setenv("DDT_PRESENZA_SCADENZA_MS", "2500", 1);
  Schema();
  const pid_t figlio = ProgrammaCheBlocca(8, "mario", 0, {.altraMacchina = true});
  const std::string qui = "DDT_PRESENZE_DIR=" + Q(CartellaAltrove()) + " ";
  const Esito vivo = DdtDb("interrotti --sblocca 2026/8", qui);
  EXPECT_EQ(vivo.rc, 1);
  EXPECT_TRUE(Contiene(vivo.err, "il programma è ancora in esecuzione")) << vivo.err;
  if (GetParam() == Motore::Server) {
    FineSessione(8);
    // The program takes its session and its presence up again.
    for (int i = 0; i < 100 && !PresenzaSulServer(8); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(PresenzaSulServer(8));
    std::this_thread::sleep_for(std::chrono::milliseconds(3000));
    const Esito ripresa = DdtDb("interrotti --sblocca 2026/8", qui);
    EXPECT_EQ(ripresa.rc, 1);
    EXPECT_TRUE(Contiene(ripresa.err, "il programma è ancora in esecuzione")) << ripresa.err;
  }
  Uccidi(figlio);
  if (GetParam() == Motore::Server) {
    const Esito morto = DdtDb("interrotti --sblocca 2026/8", qui);
    EXPECT_EQ(morto.rc, 1);
    EXPECT_TRUE(Contiene(morto.err, "non risulta collegato al database")) << morto.err;
    EXPECT_TRUE(Contiene(morto.err, "ripetendo allora il comando")) << morto.err;
    EXPECT_FALSE(Contiene(morto.err, "eseguire il comando sulla macchina")) << morto.err;
    EXPECT_EQ(Conta(), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(3000));
  }
  // On the file, at once.
  const Esito sblocco = DdtDb("interrotti --sblocca 2026/8", qui);
  EXPECT_EQ(sblocco.rc, 0) << sblocco.err;
  // From another machine the server tells only that the program stopped
  // reaching it, never that it ended; the file's presence tells that.
  EXPECT_TRUE(Contiene(sblocco.out, GetParam() == Motore::Server ? "il programma non raggiunge il database dalle"
                                                                 : "non è più in esecuzione"))
      << sblocco.out;
  EXPECT_EQ(Conta(), 0);
  unsetenv("DDT_PRESENZA_RINNOVO_MS");
  unsetenv("DDT_PRESENZA_SCADENZA_MS");
}

namespace {

// The start recorded for `pid` with field `campo` (1 the machine's id, 2
// the boot, 3 the pid namespace, 4 the start ticks) written `valore`.
std::string AvvioCon(long pid, int campo, const std::string& valore) {
  std::string avvio = vb::processi::AvvioProcesso(pid);
  size_t da = 0;
  for (int i = 0; i < campo; ++i) da = avvio.find('|', da) + 1;
  const size_t a = avvio.find('|', da);
  return avvio.replace(da, a == std::string::npos ? std::string::npos : a - da, valore);
}

std::string IdAvvio() {
  std::ifstream in("/proc/sys/kernel/random/boot_id");
  std::string id;
  std::getline(in, id);
  return id;
}

}  // namespace

// The lock rows a program may meet, against the four that clear locks
// without their holder: the program's start (its user's locks on its
// machine whose program is gone), its end (the last try at the rows its
// releases could not delete), a signal's end (every lock it holds) and the
// recovery command. Only a program verifiably gone loses its lock, and
// only to the start and the command; a program releases only its own; a
// restore's marks stay for the restore run again, which takes them over.
TEST_P(Interrotti, TheLockRowsAgainstTheStartTheEndASignalAndTheRecoveryCommand) {
  Schema();
  namespace pr = vb::processi;
  const std::string qui = pr::NomeMacchina();
  // Another program of this user on this machine, alive.
  const pid_t vivo = ProgrammaCheBlocca(32);
  // Another machine's program, alive, whose session the server ended (its
  // row names a machine of another name).
  ProgrammaCheBlocca(37, "mario", 0, {.altraMacchina = true});
  Sql("Update LockGest Set Macchina = 'cassa-2' Where NumReg = 37");
  if (GetParam() == Motore::Server) FineSessione(37);
  struct Riga {
    int numero;
    std::string tipo, gestione, stato;
    long processo;
    std::string avvio;
    int padre = 0;
  };
  const long io = getpid();
  const std::string riusato = AvvioCon(vivo, 4, "1");
  // Written as the rows of programs of this user, each on its DDT: another
  // process namespace (a container), another machine of the same name (a
  // clone), another boot, a process id used again, a restore stopped
  // half-way, an earlier build; and 41, another program of the suite.
  const std::vector<Riga> finte = {
      {33, "D", "D", "0", vivo, AvvioCon(vivo, 3, "1")},
      {34, "D", "D", "0", vivo, AvvioCon(vivo, 1, std::string(32, '0'))},
      {35, "D", "D", "0", io, AvvioCon(io, 2, std::string(16, '0'))},
      {36, "D", "D", "0", vivo, riusato},
      {38, "D", "1", "1", vivo, riusato},
      {380, "M", "1", "6", vivo, riusato, 38},
      {381, "M", "1", "0", vivo, riusato, 38},
      {40, "D", "D", "0", io, IdAvvio() + "/1"},
  };
  enum Azione { Avvio, Fine, Segnale, Comando };
  struct Atteso {
    const char* tipo;
    int numero;
    bool tenuto[4];  // Avvio, Fine, Segnale, Comando
    std::string detto = "";  // what the command says of it
  };
  const Atteso attesi[] = {
      {"D", 31, {true, false, false, true}, "è ancora in esecuzione"},
      {"D", 32, {true, true, true, true}, "è ancora in esecuzione"},
      {"D", 33, {true, true, true, true}, "in un altro spazio di processi"},
      {"D", 34, {true, true, true, true}, "si chiama anch'essa " + qui},
      {"D", 35, {false, true, true, false}, "non è più in esecuzione"},
      {"D", 36, {false, true, true, false}, "non è più in esecuzione"},
      {"D", 37, {true, true, true, true}, "è ancora in esecuzione"},
      {"D", 38, {true, true, true, true}, "il suo ripristino da stampa si è interrotto a metà"},
      {"M", 380, {true, true, true, true}},
      {"M", 381, {true, true, true, true}},
      {"D", 39, {true, true, true, true}, "è ancora in esecuzione"},
      {"M", 390, {true, true, true, true}},
      {"D", 40, {true, true, true, true}, "da una versione precedente del programma"},
      {"D", 41, {true, true, true, true}, "non dice su quale macchina"},
  };
  const char* nomi[] = {"l'avvio", "la fine", "un segnale", "ddt-db interrotti --sblocca"};
  for (const Azione azione : {Avvio, Fine, Segnale, Comando}) {
    SCOPED_TRACE(nomi[azione]);
    Sql("Delete from LockGest Where NumReg Not In (32, 37)");
    AvviaProgramma("mario");
    // This program: a DDT of its own, and a restore of its own half-way
    // (the DDT's lock in "1", a movement's in "6").
    ASSERT_EQ(Blocca(31), ComLock::kBloccoPreso);
    std::string kd, km;
    auto blocco = [](const std::string& stato, const std::string& tipo, int numero, int16_t nuovo, std::string& k,
                     int padre) {
      std::string u, g = "1", v;
      return ComLock::BloccaDoc({.psStato = stato, .psTipo = tipo, .piAnno = 2026, .plNumReg = numero,
                                 .piNuovo = nuovo, .piMsg = 0, .psKey = k, .psNomeDoc = "Il Ddt", .psUtente = u,
                                 .psGestione = g, .psVarie = v, .psPadreTipo = padre ? "D" : "",
                                 .piPadreAnno = int16_t(padre ? 2026 : 0), .plPadreNumReg = padre});
    };
    ASSERT_EQ(blocco("0", "D", 39, -1, kd, 0), ComLock::kBloccoPreso);
    ASSERT_EQ(blocco("0", "M", 390, -1, km, 39), ComLock::kBloccoPreso);
    ASSERT_EQ(blocco("1", "D", 39, 0, kd, 0), ComLock::kBloccoPreso);
    ASSERT_EQ(blocco("6", "M", 390, 0, km, 39), ComLock::kBloccoPreso);
    for (const Riga& r : finte)
      Sql("Insert into LockGest (Tipo, Anno, NumReg, Utente, Stato, Gestione, Macchina, Processo, AvvioProcesso, "
          "PadreTipo, PadreAnno, PadreNumReg) Values ('" + r.tipo + "', 2026, " + std::to_string(r.numero) +
          ", 'mario', '" + r.stato + "', '" + r.gestione + "', '" + qui + "', " + std::to_string(r.processo) + ", '" +
          r.avvio + "', '" + (r.padre ? "D" : "") + "', " + (r.padre ? "2026" : "0") + ", " +
          std::to_string(r.padre) + ")");
    // Another program of the suite, which records none of it.
    Sql("Insert into LockGest (Tipo, Anno, NumReg, Utente, Stato, Gestione) Values ('D', 2026, 41, 'mario', '0', 'D')");
    std::map<int, Esito> detti;
    switch (azione) {
      case Avvio: ComLock::TogliBlocchiInterrotti(); break;
      case Fine:
        // Its last try, as if every release of this user's DDTs had failed.
        for (const Atteso& a : attesi)
          if (std::string(a.tipo) == "D")
            G().gvLockNonRilasciati.push_back(
                {.tipo = a.tipo, .anno = 2026, .numReg = static_cast<int32_t>(a.numero), .utente = "mario"});
        ComLock::TogliBlocchiRimasti();
        break;
      case Segnale: ComLock::RilasciaTutti(); break;
      case Comando:
        for (const Atteso& a : attesi)
          if (std::string(a.tipo) == "D") detti[a.numero] = DdtDb("interrotti --sblocca 2026/" + std::to_string(a.numero));
        break;
    }
    for (const Atteso& a : attesi) {
      SCOPED_TRACE(std::string(a.tipo) + " " + std::to_string(a.numero));
      EXPECT_EQ(Conta(" Where Tipo = '" + std::string(a.tipo) + "' And NumReg = " + std::to_string(a.numero)),
                a.tenuto[azione] ? 1 : 0);
      if (azione == Comando && detti.count(a.numero)) {
        const Esito& e = detti[a.numero];
        EXPECT_EQ(e.rc, a.tenuto[azione] ? 1 : 0);
        EXPECT_TRUE(Contiene(e.out + e.err, a.detto)) << e.out << e.err;
      }
    }
  }
  // The command lists the restore's marks as an interrupted restore.
  const Esito lista = DdtDb("interrotti");
  EXPECT_EQ(lista.rc, 0);
  const size_t riga = lista.out.find("2026/38 ");
  ASSERT_NE(riga, std::string::npos) << lista.out;
  EXPECT_TRUE(Contiene(lista.out.substr(riga, lista.out.find('\n', riga) - riga), "ripristino interrotto"))
      << lista.out;
  // The restore run again takes its marks over and, at its end, releases
  // them; another program's lock it still refuses, naming it.
  AvviaProgramma("luigi");
  std::string kd, km, u, g = "1", v, stato;
  int16_t nuovo = -1;
  EXPECT_EQ(ComLock::BloccaDoc({.psStato = "0", .psTipo = "D", .piAnno = 2026, .plNumReg = 38, .piNuovo = nuovo,
                                .piMsg = 0, .psKey = kd, .psNomeDoc = "Il Ddt", .psUtente = u, .psGestione = g,
                                .psVarie = v, .psStatoTrovato = &stato, .riprendiRipristino = true}),
            ComLock::kBloccoPreso);
  EXPECT_EQ(stato, "1");
  EXPECT_EQ(Leggi(38, "Processo"), std::to_string(getpid()));
  nuovo = -1;
  g = "1";
  EXPECT_EQ(ComLock::BloccaDoc({.psStato = "0", .psTipo = "M", .piAnno = 2026, .plNumReg = 380, .piNuovo = nuovo,
                                .piMsg = 0, .psKey = km, .psNomeDoc = "Il Mov. Magazzino", .psUtente = u,
                                .psGestione = g, .psVarie = v, .riprendiRipristino = true}),
            ComLock::kBloccoPreso);
  std::string kv, chi;
  nuovo = -1;
  g = "1";
  EXPECT_EQ(ComLock::BloccaDoc({.psStato = "0", .psTipo = "D", .piAnno = 2026, .plNumReg = 32, .piNuovo = nuovo,
                                .piMsg = 0, .psKey = kv, .psNomeDoc = "Il Ddt", .psUtente = u, .psGestione = g,
                                .psVarie = v, .psDetentore = &chi, .riprendiRipristino = true}),
            ComLock::kBloccoInUso);
  EXPECT_EQ(chi, "mario sul computer " + qui);
  ComLock::SbloccaDoc(&km);
  ComLock::SbloccaDoc(&kd);
  ComLock::SbloccaDoc(&kv);
  EXPECT_EQ(Conta(" Where NumReg In (38, 380)"), 0);
  EXPECT_EQ(Conta(" Where NumReg = 32"), 1);
}

// The command run in a container on this machine (a process namespace of
// its own, the same host name, kernel and boot) cannot see the host's
// processes: a lock whose program is gone from the host is not verifiable
// there, and stays; run on the host, the command clears it.
TEST_P(Interrotti, ACommandInAContainerNeverClearsALockOfTheHost) {
  const std::string contenitore = "unshare --pid --fork --mount-proc ";
  if (std::system((contenitore + "true >/dev/null 2>&1").c_str()) != 0)
    GTEST_SKIP() << "unshare non disponibile (serve l'utente root)";
  Schema();
  Sql("Insert into LockGest (Tipo, Anno, NumReg, Utente, Stato, Gestione, Macchina, Processo, AvvioProcesso) Values "
      "('D', 2026, 50, 'mario', '0', 'D', '" + vb::processi::NomeMacchina() + "', " + std::to_string(getpid()) +
      ", '" + AvvioCon(getpid(), 4, "1") + "')");
  const Esito dentro = DdtDb("interrotti --sblocca 2026/50", contenitore);
  EXPECT_EQ(dentro.rc, 1) << dentro.out << dentro.err;
  EXPECT_TRUE(Contiene(dentro.err, "in un altro spazio di processi")) << dentro.err;
  EXPECT_EQ(Conta(" Where NumReg = 50"), 1);
  const Esito fuori = DdtDb("interrotti --sblocca 2026/50");
  EXPECT_EQ(fuori.rc, 0) << fuori.err;
  EXPECT_TRUE(Contiene(fuori.out, "non è più in esecuzione")) << fuori.out;
  EXPECT_EQ(Conta(" Where NumReg = 50"), 0);
}

// A lock no check can prove gone (a clone, a container, an earlier build,
// another machine, another program of the suite) keeps its DDT out of reach
// until the administrator, sure its program no longer runs, clears it with
// --forza; the command says so when it refuses. A program seen running, and
// a restore's marks, stay even then.
TEST_P(Interrotti, ALockThatCannotBeVerifiedGoesOnlyAtTheAdministratorsWord) {
  Schema();
  const std::string qui = vb::processi::NomeMacchina();
  const pid_t vivo = ProgrammaCheBlocca(32);
  const std::string riusato = AvvioCon(vivo, 4, "1");
  struct Riga {
    const char* tipo;
    int numero;
    const char* gestione;
    const char* stato;
    std::string macchina;
    long processo;
    std::string avvio;
    int padre = 0;
  };
  const std::vector<Riga> righe = {
      {"D", 33, "D", "0", qui, vivo, AvvioCon(vivo, 3, "1")},
      {"D", 34, "D", "0", qui, vivo, AvvioCon(vivo, 1, std::string(32, '0'))},
      {"M", 340, "1", "0", qui, vivo, AvvioCon(vivo, 1, std::string(32, '0')), 34},
      {"D", 37, "D", "0", "cassa-2", 4242, AvvioCon(vivo, 1, std::string(32, '1'))},
      {"D", 38, "1", "1", qui, vivo, riusato},
      {"D", 40, "D", "0", qui, getpid(), IdAvvio() + "/1"},
      // A movement's lock left under a DDT no longer locked, by a clone.
      {"M", 450, "1", "0", qui, vivo, AvvioCon(vivo, 1, std::string(32, '0')), 45},
  };
  for (const Riga& r : righe)
    Sql(std::string("Insert into LockGest (Tipo, Anno, NumReg, Utente, Stato, Gestione, Macchina, Processo, "
                    "AvvioProcesso, PadreTipo, PadreAnno, PadreNumReg) Values ('") +
        r.tipo + "', 2026, " + std::to_string(r.numero) + ", 'mario', '" + r.stato + "', '" + r.gestione + "', '" +
        r.macchina + "', " + std::to_string(r.processo) + ", '" + r.avvio + "', '" + (r.padre ? "D" : "") + "', " +
        (r.padre ? "2026" : "0") + ", " + std::to_string(r.padre) + ")");
  Sql("Insert into LockGest (Tipo, Anno, NumReg, Utente, Stato, Gestione) Values ('D', 2026, 41, 'mario', '0', 'D')");
  const auto conta = [&](const char* tipo, int numero) {
    return Conta(std::string(" Where Tipo = '") + tipo + "' And NumReg = " + std::to_string(numero));
  };

  const struct {
    int ddt;
    const char* tipo;
    int numero;   // the lock looked at: the DDT's, or a movement's under it
    const char* sbloccato;
  } forzabili[] = {
      {33, "D", 33, "DDT 2026/33 sbloccato con --forza (era in uso da mario sulla macchina "},
      {34, "D", 34, "DDT 2026/34 sbloccato con --forza (era in uso da mario sulla macchina "},
      {37, "D", 37, "DDT 2026/37 sbloccato con --forza (era in uso da mario sulla macchina cassa-2"},
      {40, "D", 40, "DDT 2026/40 sbloccato con --forza (era in uso da mario sulla macchina "},
      {41, "D", 41, "DDT 2026/41 sbloccato con --forza (era in uso da mario; non verificabile: il blocco non dice"},
      {45, "M", 450, "Movimento di magazzino 2026/450 del DDT 2026/45 sbloccato con --forza"},
  };
  for (const auto& c : forzabili) {
    SCOPED_TRACE(c.ddt);
    const std::string ddt = "interrotti --sblocca 2026/" + std::to_string(c.ddt);
    const Esito rifiuto = DdtDb(ddt);
    EXPECT_EQ(rifiuto.rc, 1);
    EXPECT_TRUE(Contiene(rifiuto.err, "Se si è certi che quel programma non sia più in esecuzione")) << rifiuto.err;
    EXPECT_TRUE(Contiene(rifiuto.err, "ripetere il comando con --forza")) << rifiuto.err;
    EXPECT_EQ(conta(c.tipo, c.numero), 1);
    const Esito forzato = DdtDb(ddt + " --forza");
    EXPECT_EQ(forzato.rc, 0) << forzato.err;
    EXPECT_TRUE(Contiene(forzato.out, c.sbloccato)) << forzato.out;
    EXPECT_EQ(conta(c.tipo, c.numero), 0);
  }
  // The clone's movement went with its DDT.
  EXPECT_EQ(conta("M", 340), 0);

  // Never a program seen running, nor a restore's marks.
  const Esito vivoForzato = DdtDb("interrotti --sblocca 2026/32 --forza");
  EXPECT_EQ(vivoForzato.rc, 1);
  EXPECT_TRUE(Contiene(vivoForzato.err, "--forza non toglie il blocco di un programma che risulta ancora in esecuzione"))
      << vivoForzato.err;
  EXPECT_EQ(conta("D", 32), 1);
  const Esito segno = DdtDb("interrotti --sblocca 2026/38 --forza");
  EXPECT_EQ(segno.rc, 1);
  EXPECT_TRUE(Contiene(segno.err, "il suo ripristino da stampa si è interrotto a metà")) << segno.err;
  EXPECT_EQ(conta("D", 38), 1);

  const Esito senza = DdtDb("interrotti --forza");
  EXPECT_EQ(senza.rc, 1);
  EXPECT_TRUE(Contiene(senza.err, "--forza vale solo con --sblocca")) << senza.err;
  EXPECT_EQ(Conta(), 2);
}

// A LockGest of the suite without the program's columns: the program still
// locks, its locks cannot be verified; "ddt-db schema" adds the columns,
// and the next lock records its holder.
TEST_P(Interrotti, TheSuitesOwnLockTableIsCompletedBySchema) {
  for (const auto& t : dati::SchemaDitta()) {
    if (t.nome != "LockGest") continue;
    dati::TabellaCat suite = t;
    suite.colonne.resize(static_cast<size_t>(suite.Colonna("PadreNumReg") + 1));
    dati::CreaSchema(Controllo().Motore(ChiaveControllo()), {suite});
  }
  AvviaProgramma("mario");
  ASSERT_EQ(Blocca(21), ComLock::kBloccoPreso);
  ComLock::SbloccaDoc();
  EXPECT_EQ(Conta(), 0);
  ASSERT_EQ(Blocca(21), ComLock::kBloccoPreso);
  const Esito prima = DdtDb("interrotti --sblocca 2026/21");
  EXPECT_EQ(prima.rc, 1);
  EXPECT_TRUE(Contiene(prima.err, "non dice su quale macchina")) << prima.err;
  // At the administrator's word a lock on such a table goes, and only it.
  Sql("Insert into LockGest (Tipo, Anno, NumReg, Utente, Stato, Gestione) Values ('D', 2026, 23, 'anna', '0', 'D')");
  const Esito forzato = DdtDb("interrotti --sblocca 2026/23 --forza");
  EXPECT_EQ(forzato.rc, 0) << forzato.err;
  EXPECT_TRUE(Contiene(forzato.out, "DDT 2026/23 sbloccato con --forza")) << forzato.out;
  EXPECT_EQ(Conta(" Where NumReg = 23"), 0);
  EXPECT_EQ(Conta(" Where NumReg = 21"), 1);
  ComLock::SbloccaDoc();
  AzzeraGlobali();

  Schema();
  AvviaProgramma("mario");
  ASSERT_EQ(Blocca(22), ComLock::kBloccoPreso);
  EXPECT_EQ(Leggi(22, "Processo"), std::to_string(getpid()));
  const Esito lista = DdtDb("interrotti");
  EXPECT_TRUE(Contiene(lista.out, "in uso")) << lista.out;
}

TEST_P(Interrotti, ABadDdtOrNoLocksAreSaidPlainly) {
  Schema();
  const Esito vuota = DdtDb("interrotti");
  EXPECT_EQ(vuota.rc, 0);
  EXPECT_TRUE(Contiene(vuota.out, "Nessun DDT bloccato")) << vuota.out;
  for (const char* chiave : {"abc", "2026/", "/5", "2026/5x", "0/5"}) {
    SCOPED_TRACE(chiave);
    const Esito e = DdtDb(std::string("interrotti --sblocca ") + chiave);
    EXPECT_EQ(e.rc, 1);
    EXPECT_TRUE(Contiene(e.err, "DDT da sbloccare non valido")) << e.err;
  }
  const Esito manca = DdtDb("interrotti --sblocca");
  EXPECT_EQ(manca.rc, 1);
  EXPECT_TRUE(Contiene(manca.err, "--sblocca vuole il DDT")) << manca.err;
}

namespace {

// Whether `unshare` may make a container here (root).
bool ContenitoriPossibili() { return std::system("unshare --mount --pid --fork true >/dev/null 2>&1") == 0; }

}  // namespace

// Every holder a lock may have, against everything that clears locks
// without their holder: the program's start, its end and a signal's end
// (which release only its own), "ddt-db interrotti --sblocca" and
// "--forza", and a restore run again from another machine taking over a
// restore's marks. Each holder holds a DDT (n) and a restore's mark on
// another (n + 50). Whether its program runs is asked of its presence
// alone: what its row says of its machine (its name changed since, its
// machine id missing, another boot of a clone) never counts, nor does a
// session the server ended while the program lives, nor a program stopped
// longer than the time to take a session up again. A live program's lock
// is never removed; a dead one's goes at the next start or by --sblocca;
// a restore's marks go only to the restore run again, once their program
// is gone; the program's own always go at its end.
TEST_P(Interrotti, APresenceTellsEveryHolderToEveryClearing) {
  setenv("DDT_PRESENZA_RINNOVO_MS", "300", 1);
  setenv("DDT_PRESENZA_SCADENZA_MS", "2500", 1);
  Schema();
  const bool contenitori = ContenitoriPossibili();
  enum Caso { Questo, Rinominato, Vivo, Contenitore, Clone, SenzaId, Ucciso, Fermo, SessioneFinita, PoiUcciso };
  struct Riga {
    Caso caso;
    int numero;
    const char* nome;
    bool vivo;
  };
  const Riga righe[] = {
      {Questo, 1, "questo programma", true},
      {Rinominato, 2, "questo programma, sulla macchina rinominata", true},
      {Vivo, 3, "un altro programma di mario su questa macchina", true},
      {Contenitore, 4, "un contenitore con lo stesso nome", true},
      {Clone, 5, "un clone (stesso nome e id, altro avvio)", true},
      {SenzaId, 6, "una macchina senza id, il programma ucciso", false},
      {Ucciso, 7, "un programma ucciso", false},
      {Fermo, 8, "un programma fermato oltre la scadenza", true},
      {SessioneFinita, 9, "un programma vivo la cui sessione il server ha chiuso", true},
      {PoiUcciso, 10, "la sessione chiusa, poi il programma ucciso", false},
  };
  enum Azione { Avvio, Fine, Segnale, Sblocca, Forza, Ripristino };
  const char* nomi[] = {"l'avvio", "la fine", "un segnale", "--sblocca", "--forza", "il ripristino altrove"};
  for (const Azione azione : {Avvio, Fine, Segnale, Sblocca, Forza, Ripristino}) {
    SCOPED_TRACE(nomi[azione]);
    Sql("Delete from LockGest");
    // The other programs first: a child made after this program's start
    // would end its sessions on its way (its copy of the connection).
    std::map<int, pid_t> pid;
    for (const Riga& r : righe) {
      if (r.caso == Questo || r.caso == Rinominato || (r.caso == Contenitore && !contenitori)) continue;
      pid[r.numero] = ProgrammaCheBlocca(r.numero, "mario", 0,
                                         {.altraMacchina = r.caso == Clone, .contenitore = r.caso == Contenitore},
                                         r.numero + 50);
    }
    AvviaProgramma("mario");
    // This program: two DDTs and two marks, two of them written while the
    // machine had another name.
    auto prendi = [](int numero, bool segno) {
      std::string chiave, u, g = segno ? "1" : "D", v;
      int16_t nuovo = -1;
      if (ComLock::BloccaDoc({.psStato = "0", .psTipo = "D", .piAnno = 2026, .plNumReg = numero, .piNuovo = nuovo,
                              .piMsg = 0, .psKey = chiave, .psNomeDoc = "Il DDT", .psUtente = u, .psGestione = g,
                              .psVarie = v}) != ComLock::kBloccoPreso)
        return false;
      if (!segno) return true;
      nuovo = 0;
      return ComLock::BloccaDoc({.psStato = "1", .psTipo = "D", .piAnno = 2026, .plNumReg = numero, .piNuovo = nuovo,
                                 .piMsg = 0, .psKey = chiave, .psNomeDoc = "Il DDT", .psUtente = u, .psGestione = g,
                                 .psVarie = v}) == ComLock::kBloccoPreso;
    };
    for (int n : {1, 2}) {
      ASSERT_TRUE(prendi(n, false));
      ASSERT_TRUE(prendi(n + 50, true));
    }
    Sql("Update LockGest Set Macchina = 'nome-di-prima' Where NumReg In (2, 52)");
    // What a clone's and an id-less machine's rows say of them.
    Sql("Update LockGest Set AvvioProcesso = '" + AvvioCon(pid[5], 2, std::string(16, '0')) +
        "' Where NumReg In (5, 55)");
    Sql("Update LockGest Set AvvioProcesso = '" + AvvioCon(pid[6], 1, "") + "' Where NumReg In (6, 56)");
    if (GetParam() == Motore::Server) {
      FineSessione(9);
      FineSessione(10);
    }
    for (int n : {6, 7, 10}) Uccidi(pid[n]);
    kill(pid[8], SIGSTOP);
    // Past the time a program has to take its session up again.
    std::this_thread::sleep_for(std::chrono::milliseconds(3000));
    std::map<int, Esito> detti;
    std::map<int, bool> ripreso;
    switch (azione) {
      case Avvio: ComLock::TogliBlocchiInterrotti(); break;
      case Fine:
        // Its last try, as if every release of every DDT had failed.
        for (const Riga& r : righe)
          for (int n : {r.numero, r.numero + 50})
            G().gvLockNonRilasciati.push_back(
                {.tipo = "D", .anno = 2026, .numReg = static_cast<int32_t>(n), .utente = "mario"});
        ComLock::TogliBlocchiRimasti();
        break;
      case Segnale: ComLock::RilasciaTutti(); break;
      case Sblocca:
      case Forza:
        for (const Riga& r : righe)
          for (int n : {r.numero, r.numero + 50})
            detti[n] = DdtDb("interrotti --sblocca 2026/" + std::to_string(n) + (azione == Forza ? " --forza" : ""));
        break;
      case Ripristino: {
        // The restore run again by luigi, on another machine.
        int p[2];
        ASSERT_EQ(pipe(p), 0);
        const std::string altrove = CartellaAltrove();
        const pid_t figlio = prova::Figlio([&] {
          close(p[0]);
          setenv("DDT_PRESENZE_DIR", altrove.c_str(), 1);
          AvviaProgramma("luigi");
          for (const Riga& r : righe) {
            std::string chiave, u, g = "1", v, stato;
            int16_t nuovo = -1;
            const char preso = ComLock::BloccaDoc({.psStato = "0", .psTipo = "D", .piAnno = 2026,
                                                   .plNumReg = r.numero + 50, .piNuovo = nuovo, .piMsg = 0,
                                                   .psKey = chiave, .psNomeDoc = "Il DDT", .psUtente = u,
                                                   .psGestione = g, .psVarie = v, .psStatoTrovato = &stato,
                                                   .riprendiRipristino = true}) == ComLock::kBloccoPreso &&
                                               stato == "1"
                                   ? '1'
                                   : '0';
            if (write(p[1], &preso, 1) != 1) return 2;
          }
          return 0;
        });
        close(p[1]);
        for (const Riga& r : righe) {
          char c = 0;
          pollfd attesa{p[0], POLLIN, 0};
          ASSERT_EQ(poll(&attesa, 1, 60000), 1);
          ASSERT_EQ(read(p[0], &c, 1), 1);
          ripreso[r.numero + 50] = c == '1';
        }
        close(p[0]);
        EXPECT_EQ(prova::Attendi(figlio), 0);
        break;
      }
    }
    kill(pid[8], SIGCONT);
    for (const Riga& r : righe) {
      if (r.caso == Contenitore && !contenitori) continue;
      SCOPED_TRACE(std::string(r.nome) + " (" + std::to_string(r.numero) + ")");
      const bool proprio = r.caso == Questo || r.caso == Rinominato;
      // The DDT's lock.
      bool tenuto = true;
      switch (azione) {
        case Avvio:
        case Sblocca:
        case Forza: tenuto = r.vivo; break;
        case Fine:
        case Segnale: tenuto = !proprio; break;
        case Ripristino: tenuto = true; break;
      }
      EXPECT_EQ(Conta(" Where NumReg = " + std::to_string(r.numero)), tenuto ? 1 : 0);
      // The restore's mark: never cleared; taken over by the restore run
      // again once its program is gone, and only then.
      const int segno = r.numero + 50;
      EXPECT_EQ(Conta(" Where NumReg = " + std::to_string(segno)), 1);
      EXPECT_EQ(Leggi(segno, "Utente"), azione == Ripristino && !r.vivo ? "luigi" : "mario");
      if (azione == Ripristino) {
        EXPECT_EQ(ripreso[segno], !r.vivo);
      }
      if (azione == Sblocca || azione == Forza) {
        const Esito& e = detti[r.numero];
        EXPECT_EQ(e.rc, r.vivo ? 1 : 0) << e.out << e.err;
        EXPECT_TRUE(Contiene(e.out + e.err, r.vivo ? "è ancora in esecuzione" : "non è più in esecuzione"))
            << e.out << e.err;
        if (r.vivo && azione == Forza) {
          EXPECT_TRUE(Contiene(e.err, "--forza non toglie il blocco")) << e.err;
        }
        if (r.caso == Contenitore) {
          EXPECT_TRUE(Contiene(e.err, ", in un contenitore")) << e.err;
        }
        const Esito& s = detti[segno];
        EXPECT_EQ(s.rc, 1) << s.out << s.err;
        EXPECT_TRUE(Contiene(s.err, r.vivo ? "è ancora in esecuzione" : "si è interrotto a metà")) << s.err;
        if (!r.vivo) {
          EXPECT_TRUE(Contiene(s.err, "da qualsiasi computer")) << s.err;
        }
      }
    }
    for (const auto& [numero, p] : pid)
      if (numero != 6 && numero != 7 && numero != 10) Uccidi(p);
    AzzeraGlobali();
  }
  unsetenv("DDT_PRESENZA_RINNOVO_MS");
  unsetenv("DDT_PRESENZA_SCADENZA_MS");
}

// The recovery command run by another account of a terminal server whose
// /proc hides the other accounts' processes (hidepid=2): a live program is
// still seen running, a killed one gone; no process of another account is
// ever looked for.
TEST_P(Interrotti, AnotherAccountUnderHidepidStillTellsALiveProgramFromAGoneOne) {
  if (!ContenitoriPossibili() || std::system("command -v setpriv >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "unshare o setpriv non disponibili (serve l'utente root)";
  Schema();
  ProgrammaCheBlocca(12);
  Uccidi(ProgrammaCheBlocca(13, "anna"));
  // The company open to the other account, as on a terminal server.
  std::filesystem::permissions(dir_.Percorso(""), std::filesystem::perms::all);
  for (const auto& f : std::filesystem::directory_iterator(dir_.Percorso("")))
    if (f.is_regular_file())
      std::filesystem::permissions(f.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                                 std::filesystem::perms::group_read |
                                                 std::filesystem::perms::group_write |
                                                 std::filesystem::perms::others_read |
                                                 std::filesystem::perms::others_write);
  // The command and the company reached by the other account through a
  // folder of /tmp (the build and the tests' files may lie in a folder of
  // this account's alone), in a mount namespace of its own whose /proc
  // hides other accounts' processes.
  std::filesystem::copy_file(DDT_BIN_DB, dir_.Percorso("ddt-db"));
  std::filesystem::permissions(dir_.Percorso("ddt-db"), std::filesystem::perms::all);
  const std::string ponte = "/tmp/ddt-altro-account-" + std::to_string(getpid());
  std::filesystem::create_directories(ponte);
  std::string script = "mount --bind " + Q(dir_.Percorso("")) + " " + ponte +
                       " && mount -t proc -o hidepid=2 proc /proc && ";
  if (GetParam() == Motore::SQLite) script += "DDT_DB=" + ponte + "/ditta.db && export DDT_DB && ";
  script += "exec setpriv --reuid=65534 --regid=65534 --clear-groups " + ponte + "/ddt-db \"$@\"";
  const std::string altroAccount = "unshare --mount sh -c " + Q(script) + " ";
  const std::string copia = "ddt-db";
  const Esito vivo = DdtDb("interrotti --sblocca 2026/12 --forza", altroAccount, copia);
  EXPECT_EQ(vivo.rc, 1);
  EXPECT_TRUE(Contiene(vivo.err, "è ancora in esecuzione")) << vivo.out << vivo.err;
  EXPECT_EQ(Conta(" Where NumReg = 12"), 1);
  const Esito morto = DdtDb("interrotti --sblocca 2026/13", altroAccount, copia);
  EXPECT_EQ(morto.rc, 0) << morto.out << morto.err;
  EXPECT_TRUE(Contiene(morto.out, "non è più in esecuzione")) << morto.out;
  EXPECT_EQ(Conta(" Where NumReg = 13"), 0);
  std::filesystem::remove(ponte);
}
