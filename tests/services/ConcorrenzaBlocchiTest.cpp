// Several programs on one company database at once, each a process of its
// own, on a SQLite file and on the test server: the lock of one DDT taken
// by two of them, eight of them numbering DDTs together, and the number
// of a new DDT taken under the numbering's lock.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/Globali.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/GestRecordset.h"
#include "platform/dati/Motore.h"
#include "platform/dati/Schema.h"
#include "platform/dati/ServerDiProva.h"
#include "platform/dati/Transazioni.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Errore.h"
#include "services/ComLock.h"
#include "services/LatoMenu.h"
#include "services/Numerazione.h"
#include "support/Blocco.h"
#include "support/CartellaTemp.h"
#include "support/DittaSuMotore.h"
#include "support/ProgrammiSuDitta.h"
#include "support/Processi.h"

namespace {

using prova::Motore;

// The lock table and the header table alone.
std::vector<dati::TabellaCat> TabelleBlocchi() {
  std::vector<dati::TabellaCat> tabelle;
  for (const auto& t : dati::SchemaDitta())
    if (t.nome == "LockGest" || t.nome == "DdtTest") tabelle.push_back(t);
  return tabelle;
}

class ConcorrenzaBlocchi : public prova::ProgrammiSuDitta {
 protected:
  ConcorrenzaBlocchi() : ProgrammiSuDitta("conclock", false, TabelleBlocchi()) {}

  static pid_t Figlio(const std::function<int()>& f) { return prova::Figlio(f); }
  static int Attendi(pid_t p) { return prova::Attendi(p); }

  // Counted on a connection of the test's own, opened once.
  long Conta(const std::string& sql) {
    dati::GestRecordset rs;
    const std::string r = rs.ApriRecordset(Controllo(), ChiaveControllo(), "", sql);
    const long n = rs.LeggiCampo(r, "N").ToLong();
    rs.ChiudiRecordset(r);
    return n;
  }

  // On the server, until a session of this company waits for the
  // numbering's lock of `anno`; false when none does within a minute. On a
  // SQLite file the wait is SQLite's own, which cannot be seen from here:
  // true at once.
  bool AttesaNumerazione(int anno) {
    if (GetParam() != Motore::Server) return true;
    dati::Connessione& c = Controllo().Motore(ChiaveControllo());
    const auto fine = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    do {
      const dati::Risultato r = c.Interroga(
          "SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND NOT granted AND objsubid = 2"
          " AND objid = " + std::to_string(anno) +
          " AND database = (SELECT oid FROM pg_database WHERE datname = current_database())");
      if (r.righe.at(0).at(0).ToLong() > 0) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));  // the next look
    } while (std::chrono::steady_clock::now() < fine);
    return false;
  }
};

// A new DDT's number as the header takes it: the transaction begun, the
// number under the numbering's lock, the row, the commit. Any error
// rolls back and is raised.
int32_t SalvaNumerato(int programma) {
  const auto& fc = vb::FC();
  fc.IniziaTrans();
  try {
    const int32_t numero = Numerazione::ProssNumBloccato(2026, "DdtTest", "numrif");
    G().goDbAzienda->EseguiSql(G().gsConnAzienda, "Insert into DdtTest (Anno, NumRif, NumMovim) Values (2026, " +
                                                      std::to_string(numero) + ", " + std::to_string(programma) + ")");
    fc.ConfermaTrans();
    return numero;
  } catch (...) {
    fc.AnnullaTrans();
    throw;
  }
}

// The command channel to a child: 'L' + number locks that DDT, 'U' unlocks,
// 'Q' ends; every command is answered by one byte.
struct Canale {
  int comandi[2];
  int risposte[2];
};

bool Scrivi(int fd, const void* p, size_t n) { return write(fd, p, n) == static_cast<ssize_t>(n); }
bool Leggi(int fd, void* p, size_t n) { return read(fd, p, n) == static_cast<ssize_t>(n); }

}  // namespace

TEST_P(ConcorrenzaBlocchi, TwoProgramsLockingOneDdtOneGetsItTheOtherIsRefused) {
  constexpr int kGiri = 30;
  // A lock of another user on another DDT, which nobody here may touch.
  {
    dati::GestDatabase db;
    const std::string k = Apri(db);
    db.EseguiSql(k, "Insert into LockGest (Tipo, Anno, NumReg, Utente, Stato) Values ('D', 2026, 9999, 'anna', 'M')");
  }
  const std::string utenti[2] = {"mario", "luigi"};
  Canale c[2];
  pid_t figli[2];
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(pipe(c[i].comandi), 0);
    ASSERT_EQ(pipe(c[i].risposte), 0);
    figli[i] = Figlio([&, i] {
      close(c[i].comandi[1]);
      close(c[i].risposte[0]);
      AvviaProgramma(utenti[i]);
      std::string chiave;
      char cmd;
      while (Leggi(c[i].comandi[0], &cmd, 1)) {
        char risposta = 'k';
        if (cmd == 'L') {
          int32_t numero = 0;
          if (!Leggi(c[i].comandi[0], &numero, sizeof numero)) return 2;
          int16_t nuovo = -1;
          std::string u, g = "D", v;
          risposta = static_cast<char>(
              '0' + prova::Blocca("M", numero, nuovo, 0, chiave, u, g, v));
        } else if (cmd == 'U') {
          ComLock::SbloccaDoc(&chiave);
        } else {
          return 0;
        }
        if (!Scrivi(c[i].risposte[1], &risposta, 1)) return 3;
      }
      return 4;
    });
    close(c[i].comandi[0]);
    close(c[i].risposte[1]);
  }

  auto comanda = [&](int i, char cmd, int32_t numero = 0) {
    std::string buf(1, cmd);
    if (cmd == 'L') buf.append(reinterpret_cast<const char*>(&numero), sizeof numero);
    EXPECT_TRUE(Scrivi(c[i].comandi[1], buf.data(), buf.size()));
  };
  auto risposta = [&](int i) {
    char r = '?';
    EXPECT_TRUE(Leggi(c[i].risposte[0], &r, 1));
    return r;
  };
  int contese = 0;
  for (int giro = 1; giro <= kGiri; ++giro) {
    SCOPED_TRACE("DDT " + std::to_string(giro));
    comanda(0, 'L', giro);
    comanda(1, 'L', giro);
    const char r[2] = {risposta(0), risposta(1)};
    const int chi = r[0] == '0' ? 0 : 1;
    const int altro = 1 - chi;
    ASSERT_EQ(r[chi], '0') << "nessuno ha preso il blocco: " << r[0] << r[1];
    ASSERT_TRUE(r[altro] == '1' || r[altro] == '2') << "risposte " << r[0] << r[1];
    if (r[altro] == '2') ++contese;
    const std::string dove = " Where Tipo = 'D' And Anno = 2026 And NumReg = " + std::to_string(giro);
    EXPECT_EQ(Conta("Select Count(*) As N from LockGest" + dove + " And Utente = '" + utenti[chi] + "'"), 1);
    // The refused program lets go: the holder's row stays.
    comanda(altro, 'U');
    EXPECT_EQ(risposta(altro), 'k');
    EXPECT_EQ(Conta("Select Count(*) As N from LockGest" + dove), 1);
    // The holder lets go: its row only.
    comanda(chi, 'U');
    EXPECT_EQ(risposta(chi), 'k');
    EXPECT_EQ(Conta("Select Count(*) As N from LockGest" + dove), 0);
    EXPECT_EQ(Conta("Select Count(*) As N from LockGest Where NumReg = 9999 And Utente = 'anna'"), 1);
  }
  for (int i = 0; i < 2; ++i) {
    comanda(i, 'Q');
    close(c[i].comandi[1]);
    close(c[i].risposte[0]);
    EXPECT_EQ(Attendi(figli[i]), 0);
  }
  EXPECT_EQ(Conta("Select Count(*) As N from LockGest"), 1);
  RecordProperty("contese", contese);
  std::printf("blocchi contesi all'inserimento: %d su %d\n", contese, kGiri);
}

TEST_P(ConcorrenzaBlocchi, AProgramAskingAgainForItsOwnLockIsNotLockedOutByIt) {
  {
    dati::GestDatabase db;
    const std::string k = Apri(db);
    db.EseguiSql(k, "Insert into LockGest (Tipo, Anno, NumReg, Utente, Stato) Values ('D', 2026, 9999, 'anna', 'M')");
  }
  AvviaProgramma("mario");
  auto blocca = [](int32_t numero, std::string* utente = nullptr) {
    std::string chiave = "Standard";
    int16_t nuovo = -1;
    std::string u, g = "D", v;
    const int16_t r = prova::Blocca("M", numero, nuovo, 0, chiave, u, g, v);
    if (utente) *utente = u;
    return r;
  };
  const std::string dove = " Where Tipo = 'D' And Anno = 2026 And NumReg = 5";
  for (int giro = 0; giro < 3; ++giro) {
    SCOPED_TRACE("giro " + std::to_string(giro));
    ASSERT_EQ(blocca(5), ComLock::kBloccoPreso);
    std::string utente;
    EXPECT_EQ(blocca(5, &utente), ComLock::kBloccoInUso);
    EXPECT_EQ(utente, "mario");
    ComLock::SbloccaDoc();
    EXPECT_EQ(Conta("Select Count(*) As N from LockGest" + dove), 0);
  }
  // Refused by anna's lock under the key that held 5: 5 goes, hers stays.
  ASSERT_EQ(blocca(5), ComLock::kBloccoPreso);
  EXPECT_EQ(blocca(9999), ComLock::kBloccoInUso);
  ComLock::SbloccaDoc({.chiudi = 0});
  EXPECT_EQ(Conta("Select Count(*) As N from LockGest" + dove), 0);
  EXPECT_EQ(Conta("Select Count(*) As N from LockGest Where NumReg = 9999 And Utente = 'anna'"), 1);
  servizi::ImpostaLatoMenu({});
}

TEST_P(ConcorrenzaBlocchi, EightProgramsNumberingTogetherLoseAndRepeatNothing) {
  constexpr int kProgrammi = 8;
  constexpr int kNumeri = 200;
  std::vector<pid_t> figli;
  int via[2];
  ASSERT_EQ(pipe(via), 0);
  for (int i = 0; i < kProgrammi; ++i) {
    figli.push_back(Figlio([&, i] {
      close(via[1]);
      AvviaProgramma("utente" + std::to_string(i));
      char x;
      if (!Leggi(via[0], &x, 1)) return 2;  // all start together
      const auto& db = G().goDbAzienda;
      for (int n = 0; n < kNumeri; ++n) {
        // The header's save: the next number, and on a duplicate key the
        // one after it, up to ten times; then the number is asked again.
        int32_t numero = ComLock::CalcProssNum(2026, "DdtTest", "numrif");
        for (int tentativo = 0;; ++tentativo) {
          try {
            db->EseguiSql(G().gsConnAzienda, "Insert into DdtTest (Anno, NumRif, NumMovim) Values (2026, " +
                                                 std::to_string(numero) + ", " + std::to_string(i) + ")");
            break;
          } catch (const vb::Errore& e) {
            if (e.Number() != dati::ErrChiaveDuplicata && e.Number() != dati::ErrOdbc) throw;
            numero = tentativo % 10 == 9 ? ComLock::CalcProssNum(2026, "DdtTest", "numrif") : numero + 1;
          }
        }
      }
      return 0;
    }));
  }
  close(via[0]);
  const std::string segnale(kProgrammi, 'x');
  ASSERT_TRUE(Scrivi(via[1], segnale.data(), segnale.size()));
  close(via[1]);
  for (pid_t p : figli) EXPECT_EQ(Attendi(p), 0);
  const long totale = kProgrammi * kNumeri;
  EXPECT_EQ(Conta("Select Count(*) As N from DdtTest Where Anno = 2026"), totale);
  EXPECT_EQ(Conta("Select Count(*) As N from (Select Distinct NumRif from DdtTest) As D"), totale);
  // None lost: 1 to 1,600 with no gap.
  EXPECT_EQ(Conta("Select Max(NumRif) As N from DdtTest"), totale);
  EXPECT_EQ(Conta("Select Min(NumRif) As N from DdtTest"), 1);
  for (int i = 0; i < kProgrammi; ++i)
    EXPECT_EQ(Conta("Select Count(*) As N from DdtTest Where NumMovim = " + std::to_string(i)), kNumeri);
}

// The same eight programs taking the number under the numbering's lock,
// inside the transaction that stores it: not one insert meets a number
// already taken, none is lost.
TEST_P(ConcorrenzaBlocchi, EightProgramsNumberingUnderTheLockNeverMeetATakenNumber) {
  constexpr int kProgrammi = 8;
  constexpr int kNumeri = 100;
  std::vector<pid_t> figli;
  int via[2];
  ASSERT_EQ(pipe(via), 0);
  for (int i = 0; i < kProgrammi; ++i) {
    figli.push_back(Figlio([&, i] {
      close(via[1]);
      AvviaProgramma("utente" + std::to_string(i));
      char x;
      if (!Leggi(via[0], &x, 1)) return 2;  // all start together
      // A refusal ends the program with its number: the test fails on it.
      for (int n = 0; n < kNumeri; ++n) SalvaNumerato(i);
      return 0;
    }));
  }
  close(via[0]);
  const std::string segnale(kProgrammi, 'x');
  ASSERT_TRUE(Scrivi(via[1], segnale.data(), segnale.size()));
  close(via[1]);
  for (pid_t p : figli) EXPECT_EQ(Attendi(p), 0);
  const long totale = kProgrammi * kNumeri;
  EXPECT_EQ(Conta("Select Count(*) As N from DdtTest Where Anno = 2026"), totale);
  EXPECT_EQ(Conta("Select Count(*) As N from (Select Distinct NumRif from DdtTest) As D"), totale);
  EXPECT_EQ(Conta("Select Max(NumRif) As N from DdtTest"), totale);
  EXPECT_EQ(Conta("Select Min(NumRif) As N from DdtTest"), 1);
  for (int i = 0; i < kProgrammi; ++i)
    EXPECT_EQ(Conta("Select Count(*) As N from DdtTest Where NumMovim = " + std::to_string(i)), kNumeri);
}

// One program holds the numbering, its DDT inserted and not committed;
// another asks for the next number meanwhile and waits. Once the first
// commits, the second reads the number after the first's: on the server
// also in a company whose transactions run REPEATABLE READ by default,
// where a snapshot taken before the wait would still read the old highest.
TEST_P(ConcorrenzaBlocchi, ANumberAskedWhileAnotherProgramHoldsTheNumberingFollowsItsCommit) {
  for (const bool ripetibile : {false, true}) {
    if (ripetibile && GetParam() != Motore::Server) continue;
    SCOPED_TRACE(ripetibile ? "REPEATABLE READ per la ditta" : "livello del server");
    if (ripetibile) {
      controllo_.reset();
      server_->Apri(false)->Esegui("ALTER DATABASE " + server_->Nome() +
                                   " SET default_transaction_isolation = 'repeatable read'");
    }
    const long primo = Conta("Select Count(*) As N from DdtTest") + 1;
    controllo_.reset();
    int fermo[2], via[2], pronto[2], numeri[2];
    ASSERT_EQ(pipe(fermo), 0);
    ASSERT_EQ(pipe(via), 0);
    ASSERT_EQ(pipe(pronto), 0);
    ASSERT_EQ(pipe(numeri), 0);
    // The first: number taken, row inserted, then it waits to commit.
    const pid_t a = Figlio([&] {
      AvviaProgramma("mario");
      const auto& fc = vb::FC();
      fc.IniziaTrans();
      const int32_t numero = Numerazione::ProssNumBloccato(2026, "DdtTest", "numrif");
      G().goDbAzienda->EseguiSql(G().gsConnAzienda,
                                 "Insert into DdtTest (Anno, NumRif, NumMovim) Values (2026, " + std::to_string(numero) +
                                     ", 1)");
      if (!Scrivi(fermo[1], &numero, sizeof numero)) return 2;
      if (!prova::Ricevi(via[0], 120)) return 3;
      fc.ConfermaTrans();
      return 0;
    });
    int32_t numeroA = 0;
    ASSERT_TRUE(Leggi(fermo[0], &numeroA, sizeof numeroA));
    EXPECT_EQ(numeroA, primo);
    // The second, while the first holds it.
    const pid_t b = Figlio([&] {
      AvviaProgramma("luigi");
      prova::Manda(pronto[1]);
      const int32_t numero = SalvaNumerato(2);
      return Scrivi(numeri[1], &numero, sizeof numero) ? 0 : 2;
    });
    ASSERT_TRUE(prova::Ricevi(pronto[0], 120));
    EXPECT_TRUE(AttesaNumerazione(2026)) << "the second program never waited for the numbering";
    prova::Manda(via[1]);
    EXPECT_EQ(Attendi(a), 0);
    int32_t numeroB = 0;
    EXPECT_TRUE(Leggi(numeri[0], &numeroB, sizeof numeroB));
    EXPECT_EQ(Attendi(b), 0);
    EXPECT_EQ(numeroB, numeroA + 1);
    for (int* p : {fermo, via, pronto, numeri}) {
      close(p[0]);
      close(p[1]);
    }
    EXPECT_EQ(Conta("Select Count(*) As N from DdtTest Where NumRif = " + std::to_string(numeroA) +
                    " Or NumRif = " + std::to_string(numeroB)),
              2);
  }
}

// Outside a transaction there is nothing to hold the number to: refused,
// nothing taken.
TEST_P(ConcorrenzaBlocchi, TheNumberingIsRefusedOutsideATransaction) {
  AvviaProgramma("mario");
  try {
    Numerazione::ProssNumBloccato(2026, "DdtTest", "numrif");
    ADD_FAILURE() << "numero preso senza transazione";
  } catch (const vb::Errore& e) {
    EXPECT_EQ(e.Number(), dati::ErrSenzaTransazione);
    EXPECT_EQ(e.Description(), "Il numero di un nuovo documento si riserva solo dentro la transazione che lo salva");
  }
  EXPECT_EQ(dati::LivelloTransWorkspace(), 0);
}

// A server transaction asked to run REPEATABLE READ or SERIALIZABLE before
// the number is taken would read the numbers as they were before the
// wait: the number is refused with the reason, whether a read already ran
// in it or not; the transaction rolled back, the next one takes it.
TEST_P(ConcorrenzaBlocchi, AStricterIsolationAskedFirstIsRefusedAndTold) {
  if (GetParam() != Motore::Server) GTEST_SKIP() << "isolation levels are the server's";
  struct Caso {
    const char* livello;
    bool lettura;  // a read ran in the transaction before the number
  };
  const Caso casi[] = {{"REPEATABLE READ", false}, {"REPEATABLE READ", true}, {"SERIALIZABLE", false},
                       {"SERIALIZABLE", true}};
  AvviaProgramma("mario");
  auto& db = *G().goDbAzienda;
  const auto& fc = vb::FC();
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::string(c.livello) + (c.lettura ? " dopo una lettura" : ""));
    fc.IniziaTrans();
    db.EseguiSql(G().gsConnAzienda, std::string("SET TRANSACTION ISOLATION LEVEL ") + c.livello, 64);
    if (c.lettura) db.LeggiValore(G().gsConnAzienda, "Select Count(*) As N from DdtTest");
    try {
      Numerazione::ProssNumBloccato(2026, "DdtTest", "numrif");
      ADD_FAILURE() << "numero preso";
    } catch (const vb::Errore& e) {
      EXPECT_EQ(e.Number(), dati::ErrOperazioneNonValida);
      EXPECT_EQ(e.Description(),
                std::string("Il numero del nuovo documento non si può riservare: la transazione in corso lavora in ") +
                    c.livello +
                    " e leggerebbe i numeri com'erano prima dell'attesa. Il documento non è stato salvato: ripetere "
                    "l'operazione");
    }
    fc.AnnullaTrans();
    EXPECT_EQ(dati::LivelloTransWorkspace(), 0);
  }
  EXPECT_EQ(SalvaNumerato(1), 1);
}

INSTANTIATE_TEST_SUITE_P(Motori, ConcorrenzaBlocchi, ::testing::Values(Motore::SQLite, Motore::Server),
                         prova::NomeMotore);
