// Programs of their own restoring the demo's printed DDT 2 at the same time,
// on a SQLite file and on the PostgreSQL test server: exactly one restores
// it, every progressive shows one reversal.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <csignal>

#include <memory>
#include <string>

#include "common/Globali.h"
#include "platform/dati/DittaDemo.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/GestRecordset.h"
#include "platform/dati/MotoreOdbc.h"
#include "platform/dati/MotoreSQLite.h"
#include "platform/dati/Schema.h"
#include "platform/dati/ServerDiProva.h"
#include "platform/dati/Transazioni.h"
#include "platform/linguaggio/MsgBox.h"
#include "platform/ui/Headless.h"
#include "services/DittaProva.h"
#include "services/LatoMenu.h"
#include "stock/RipriDdt.h"
#include "support/CartellaTemp.h"
#include "support/DittaSuMotore.h"
#include "support/Processi.h"

namespace {

namespace demo = dati::demo;
using prova::Motore;
using prova::NomeMotore;

class RipristinoProcessi : public prova::DittaSuMotore {
 protected:
  RipristinoProcessi() : DittaSuMotore("riprproc") {}

  double Num(const std::string& sql) const {
    dati::GestDatabase db;
    const std::string k = Apri(db);
    dati::GestRecordset rs;
    const std::string r = rs.ApriRecordset(db, k, "", sql);
    const vb::Variant v = rs.NessunRecord(r) ? vb::Variant(0.0) : rs.LeggiCampo(r, "V");
    rs.ChiudiRecordset(r);
    return v.IsNull() ? 0 : v.ToDouble();
  }

  // In a child: the program's globals on its own connection to the company,
  // with levels on, working as `utente`.
  void ApriProgramma(const std::string& utente) const {
    auto db = std::make_shared<dati::GestDatabase>();
    G().gsConnAzienda = Apri(*db);
    G().goDbAzienda = db;
    G().gfLeggiParam = [](const std::string& nome, const vb::Variant& predefinito) {
      return vb::UgualeTesto(nome, "Mag.GesTaglie") ? vb::Variant("S") : predefinito;
    };
    servizi::ImpostaLatoMenu({[utente] { return utente; }, {}, {}});
  }

  // One program of the suite restoring DDT 2; a lock in use is answered
  // "Esci". 0 when it ran through.
  int Programma(const std::string& utente) const {
    AzzeraGlobali();
    ApriProgramma(utente);
    prova::BackendMessaggi backend;
    backend.rispondi = [](const std::string&, int& r) { r = 2; };
    ui::ImpostaBackend(&backend);
    vb::ImpostaGestoreMsgBox([](const std::string&, int, const std::string&) { return int(vb::vbYes); });
    RipriDdt::ParRipristinoDdt p;
    p.piAnno = 2026;
    p.plNumRifDa = p.plNumRifA = demo::kDdtStampato;
    RipriDdt::RipristinoDdt(p);
    ui::ImpostaBackend(nullptr);
    return 0;
  }
};

TEST_P(RipristinoProcessi, TwoProgramsRestoringOneDdtReverseItOnce) {
  const double prima = Num("Select Sum(QtaScarico) as V from ArticoliProg");
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t figli[2];
  for (int i = 0; i < 2; ++i) {
    figli[i] = prova::Figlio([&, i] {
      close(fds[1]);
      char c;
      if (read(fds[0], &c, 1) != 1) return 9;  // both start together
      return Programma(i == 0 ? "mario" : "luigi");
    });
  }
  close(fds[0]);
  const char via[2] = {'x', 'x'};
  ASSERT_EQ(write(fds[1], via, 2), 2);
  close(fds[1]);
  for (pid_t f : figli) EXPECT_EQ(prova::Attendi(f), 0);
  EXPECT_DOUBLE_EQ(Num("Select Count(*) as V from DdtTest Where Anno = 2026 And NumRif = 2 And Stato = 'S'"), 0);
  EXPECT_DOUBLE_EQ(Num("Select Count(*) as V from MovMagTes Where NumReg = " + std::to_string(demo::kMovDdtStampato)),
                   0);
  EXPECT_DOUBLE_EQ(Num("Select Sum(QtaScarico) as V from ArticoliProg"), prima - 9);
  EXPECT_DOUBLE_EQ(Num("Select Count(*) as V from LockGest"), 0);
}

// The backend of a program killed from inside: at the n-th round of events
// (the reversal gives one before each row, between two rows' transactions)
// the process dies as under a kill.
class BackendUcciso : public prova::BackendMessaggi {
 public:
  explicit BackendUcciso(int n) : n_(n) {}
  void DoEvents() override {
    if (--n_ == 0) raise(SIGKILL);
    prova::BackendMessaggi::DoEvents();
  }

 private:
  int n_;
};

// A restore killed between rows: the DDT stays printed, its lock rows show
// how far it came; once they are removed, a second restore completes and
// the progressives show one clean reversal.
TEST_P(RipristinoProcessi, ARestoreKilledBetweenRowsIsCompletedByASecondOne) {
  const double prima = Num("Select Sum(QtaScarico) as V from ArticoliProg");
  const pid_t figlio = prova::Figlio([&] {
    AzzeraGlobali();
    ApriProgramma("mario");
    BackendUcciso backend(6);
    ui::ImpostaBackend(&backend);
    RipriDdt::ParRipristinoDdt p;
    p.piAnno = 2026;
    p.plNumRifDa = p.plNumRifA = demo::kDdtStampato;
    RipriDdt::RipristinoDdt(p);
    return 0;
  });
  EXPECT_EQ(prova::Attendi(figlio), -1);
  EXPECT_DOUBLE_EQ(Num("Select Count(*) as V from DdtTest Where Anno = 2026 And NumRif = 2 And Stato = 'S'"), 1);
  EXPECT_DOUBLE_EQ(Num("Select Count(*) as V from LockGest Where Tipo = 'D' And Stato = '1'"), 1);
  EXPECT_DOUBLE_EQ(Num("Select Count(*) as V from LockGest Where Tipo = 'M' And Stato = '6'"), 1);
  const double righe = Num("Select Count(*) as V from MovMagLiv Where NumReg = " +
                           std::to_string(demo::kMovDdtStampato));
  EXPECT_GT(righe, 0);
  EXPECT_LT(righe, 5);
  // Each row either reversed and gone or untouched.
  const double dopo = Num("Select Sum(QtaScarico) as V from ArticoliProg");
  EXPECT_LT(dopo, prima);
  {
    dati::GestDatabase db;
    const std::string k = Apri(db);
    db.EseguiSql(k, "Delete from LockGest");
  }
  EXPECT_EQ(prova::Attendi(prova::Figlio([&] { return Programma("luigi"); })), 0);
  EXPECT_DOUBLE_EQ(Num("Select Count(*) as V from DdtTest Where Anno = 2026 And NumRif = 2 And Stato = 'S'"), 0);
  EXPECT_DOUBLE_EQ(Num("Select Sum(QtaScarico) as V from ArticoliProg"), prima - 9);
  EXPECT_DOUBLE_EQ(Num("Select Count(*) as V from MovMagTes Where NumReg = " + std::to_string(demo::kMovDdtStampato)),
                   0);
}

using prova::Manda;
using prova::Ricevi;

// The backend of a restore that, at the n-th round of events (between two
// rows), tells another program to take its transaction and waits until it
// has.
class BackendInAttesa : public prova::BackendMessaggi {
 public:
  BackendInAttesa(int n, int avvisa, int preso) : n_(n), avvisa_(avvisa), preso_(preso) {}
  void DoEvents() override {
    if (--n_ == 0) {
      Manda(avvisa_);
      if (!Ricevi(preso_, 60)) _exit(21);
    }
    prova::BackendMessaggi::DoEvents();
  }

 private:
  int n_, avvisa_, preso_;
};

// Another program holds a transaction on the progressive rows of the
// movement's articles while a restore is half-way (on the file, the whole
// file): the restore's row fails as locked, is tried again ten times, then
// the question is asked, naming the file busy on the file. The
// holder commits when the question appears. "Sì": the row is tried again
// and the restore completes, the holder's change kept beside the reversal.
// "No": that row is given up untouched, the DDT stays printed with the rest
// reversed, and a later restore completes it.
class RipristinoTenuto : public RipristinoProcessi {
 protected:
  void Prova(bool riprova) {
    const std::string suiProg =
        " Where Anno = 2026 And Articolo In (Select Articolo From MovMagDett Where Anno = 2026 And NumReg = " +
        std::to_string(demo::kMovDdtStampato) + ")";
    const double prima = Num("Select Sum(QtaScarico) as V from ArticoliProg");
    const double ordPrima = Num("Select Sum(QtaOrdFor) as V from ArticoliProg");
    const double righeProg = Num("Select Count(*) as V from ArticoliProg" + suiProg);
    ASSERT_GT(righeProg, 0);
    int riga[2], preso[2], domanda[2];
    ASSERT_EQ(pipe(riga), 0);
    ASSERT_EQ(pipe(preso), 0);
    ASSERT_EQ(pipe(domanda), 0);

    // The other program: its transaction updates the progressive rows and
    // stays open until the restore asks its question.
    const pid_t tiene = prova::Figlio([&] {
      if (!Ricevi(riga[0], 60)) return 30;
      AzzeraGlobali();
      dati::GestDatabase db;
      const std::string k = Apri(db);
      dati::IniziaTransWorkspace();
      db.EseguiSql(k, "Update ArticoliProg Set QtaOrdFor = QtaOrdFor + 1" + suiProg);
      Manda(preso[1]);
      const bool chiesto = Ricevi(domanda[0], 120);
      dati::ConfermaTransWorkspace();
      return chiesto ? 0 : 31;
    });
    const auto inizio = std::chrono::steady_clock::now();
    const pid_t ripristina = prova::Figlio([&] {
      AzzeraGlobali();
      dati::ImpostaAttesaBloccoMs(100);
      dati::ImpostaAttesaBloccoServerMs(100);
      ApriProgramma("mario");
      BackendInAttesa backend(6, riga[1], preso[0]);
      ui::ImpostaBackend(&backend);
      int domande = 0;
      bool testoGiusto = true;
      // On the server another session holds rows; on the file another
      // program holds the whole file, told as such, nobody else named.
      const std::string attesa =
          GetParam() == Motore::SQLite
              ? "Il database della ditta è occupato da un altro programma: RIPROVARE\r\n(In caso contrario"
              : "Dati in uso da altri: RIPROVARE\r\n(In caso contrario";
      vb::ImpostaGestoreMsgBox([&](const std::string& testo, int, const std::string&) {
        if (++domande == 1) Manda(domanda[1]);
        testoGiusto = testoGiusto && testo.rfind(attesa, 0) == 0;
        return int(riprova ? vb::vbYes : vb::vbNo);
      });
      RipriDdt::ParRipristinoDdt p;
      p.piAnno = 2026;
      p.plNumRifDa = p.plNumRifA = demo::kDdtStampato;
      RipriDdt::RipristinoDdt(p);
      ui::ImpostaBackend(nullptr);
      if (!testoGiusto) return 40;
      return domande == 1 ? 0 : 41 + std::min(domande, 9);
    });
    EXPECT_EQ(prova::Attendi(ripristina), 0);
    EXPECT_EQ(prova::Attendi(tiene), 0);
    for (int fd : {riga[0], riga[1], preso[0], preso[1], domanda[0], domanda[1]}) close(fd);
    // Ten waits of 0.1 s and the question: nothing near a stuck program.
    EXPECT_LT(std::chrono::steady_clock::now() - inizio, std::chrono::seconds(60));

    // The other program's change survives beside the reversal.
    EXPECT_DOUBLE_EQ(Num("Select Sum(QtaOrdFor) as V from ArticoliProg"), ordPrima + righeProg);
    EXPECT_DOUBLE_EQ(Num("Select Count(*) as V from LockGest"), 0);
    const std::string ddtStampato = "Select Count(*) as V from DdtTest Where Anno = 2026 And NumRif = 2 And Stato = 'S'";
    const std::string movimento =
        "Select Count(*) as V from MovMagTes Where NumReg = " + std::to_string(demo::kMovDdtStampato);
    if (riprova) {
      EXPECT_DOUBLE_EQ(Num(ddtStampato), 0);
      EXPECT_DOUBLE_EQ(Num(movimento), 0);
      EXPECT_DOUBLE_EQ(Num("Select Sum(QtaScarico) as V from ArticoliProg"), prima - 9);
    } else {
      // The row given up keeps its effect and stays with its movement.
      const std::string rimaste =
          " from MovMagLiv Where NumReg = " + std::to_string(demo::kMovDdtStampato);
      EXPECT_DOUBLE_EQ(Num("Select Count(*) as V" + rimaste), 1);
      const double lasciata = Num("Select Sum(QtaAggMag) as V" + rimaste);
      EXPECT_GT(lasciata, 0);
      EXPECT_DOUBLE_EQ(Num(ddtStampato), 1);
      EXPECT_DOUBLE_EQ(Num(movimento), 1);
      EXPECT_DOUBLE_EQ(Num("Select Sum(QtaScarico) as V from ArticoliProg"), prima - 9 + lasciata);
      EXPECT_EQ(prova::Attendi(prova::Figlio([&] { return Programma("luigi"); })), 0);
      EXPECT_DOUBLE_EQ(Num(ddtStampato), 0);
      EXPECT_DOUBLE_EQ(Num(movimento), 0);
      EXPECT_DOUBLE_EQ(Num("Select Sum(QtaScarico) as V from ArticoliProg"), prima - 9);
    }
  }
};

TEST_P(RipristinoTenuto, HeldProgressivesAreWaitedForAndTheRestoreCompletes) { Prova(true); }
TEST_P(RipristinoTenuto, HeldProgressivesGivenUpLeaveTheRowWholeAndTheDdtPrinted) { Prova(false); }

INSTANTIATE_TEST_SUITE_P(Motori, RipristinoProcessi, ::testing::Values(Motore::SQLite, Motore::Server), NomeMotore);
INSTANTIATE_TEST_SUITE_P(Motori, RipristinoTenuto, ::testing::Values(Motore::SQLite, Motore::Server), NomeMotore);

}  // namespace
