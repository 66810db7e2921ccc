// The wait for a company file another program holds, counted per action of
// the user: the action's statements wait the limit once in all, the user's
// answer to a message gives the rest of it the limit again, a timer's step
// of the action goes on with its count, and neither another thread nor a
// statement outside an action spends it.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/dati/AttesaAzione.h"
#include "platform/dati/Motore.h"
#include "platform/dati/MotoreOdbc.h"
#include "platform/dati/MotoreSQLite.h"
#include "platform/ui/Form.h"
#include "platform/ui/Headless.h"
#include "support/CaricoCpu.h"
#include "support/CartellaTemp.h"
#include "support/Errori.h"
#include "support/FileTenuto.h"

using prova::NumeroErrore;
using Orologio = std::chrono::steady_clock;

namespace {

constexpr int kLimiteMs = 800;

double Ms(Orologio::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The action of the user, as the outermost event opens and closes it.
struct Azione {
  Azione() { dati::InizioAzioneUtente(); }
  ~Azione() { dati::FineAzioneUtente(); }
  Azione(const Azione&) = delete;
  Azione& operator=(const Azione&) = delete;
};

class AttesaFileDellAzione : public ::testing::Test {
 protected:
  void SetUp() override {
    db_->Esegui("CREATE TABLE t (a INTEGER)");
    ASSERT_TRUE(dati::ImpostaAttesaBloccoMs(*db_, kLimiteMs));
    ASSERT_TRUE(dati::ImpostaAttesaBloccoMs(*altra_, kLimiteMs));
  }

  // What `f` raised (0: nothing) and how long it took.
  struct Esito {
    long numero;
    std::string testo;
    double ms;
  };
  Esito Misura(const std::function<void()>& f) {
    Esito e{};
    const auto inizio = Orologio::now();
    e.numero = NumeroErrore(f, &e.testo);
    e.ms = Ms(Orologio::now() - inizio);
    return e;
  }
  Esito Scrivi(dati::Connessione& c) {
    return Misura([&] { c.Esegui("INSERT INTO t VALUES (1)"); });
  }

  prova::CartellaTemp dir_{"attesa-azione"};
  std::string file_ = dir_.Percorso("ditta.db");
  std::unique_ptr<dati::Connessione> db_ = dati::ApriSQLite(file_, true);
  // A second connection of the same program to the same file (a list
  // window's, the menu's database of the same name is another file).
  std::unique_ptr<dati::Connessione> altra_ = dati::ApriSQLite(file_);
};

// Every kind of statement that waits for the file, on either connection of
// the program, draws on one wait: the first gives up at the limit, the
// rest of the action at once, each with the file's own cause.
TEST_F(AttesaFileDellAzione, AnActionOfManyStatementsWaitsTheLimitOnceInAll) {
  struct Istruzione {
    const char* nome;
    std::function<void()> esegui;
  };
  const std::vector<Istruzione> istruzioni = {
      {"insert", [this] { db_->Esegui("INSERT INTO t VALUES (1)"); }},
      {"transaction begun", [this] { db_->IniziaTransazione(); }},
      {"update on the second connection", [this] { altra_->Esegui("UPDATE t SET a = 2"); }},
      {"delete", [this] { db_->Esegui("DELETE FROM t"); }},
  };
  const prova::CaricoCpu carico;
  prova::FileTenuto tenuto(file_);
  double tutte = 0, dopoLaPrima = 0;
  {
    Azione azione;
    for (size_t i = 0; i < istruzioni.size(); ++i) {
      SCOPED_TRACE(istruzioni[i].nome);
      const Esito e = Misura(istruzioni[i].esegui);
      EXPECT_EQ(e.numero, dati::ErrBloccato) << e.testo;
      EXPECT_TRUE(dati::DettoFileOccupato(e.testo)) << e.testo;
      EXPECT_NE(e.testo.find("occupato da un altro programma"), std::string::npos) << e.testo;
      if (i == 0) {
        EXPECT_GE(e.ms, kLimiteMs);
      }
      else dopoLaPrima += e.ms;
      tutte += e.ms;
    }
    EXPECT_GE(dati::AttesaFileSpesa().count(), kLimiteMs);
    // One statement waited, the limit.
    const dati::AttesaFileNellAzione attesa = dati::AttesaFileFinora();
    EXPECT_EQ(attesa.volte, 1);
    EXPECT_GE(attesa.totale.count(), kLimiteMs);
  }
  EXPECT_EQ(db_->LivelloTransazione(), 0);
  // The action answers within the limit, and a margin for a loaded machine.
  EXPECT_LT(tutte, kLimiteMs + 2000 * carico.Dilatazione());
  // The rest fail at once: a few milliseconds each.
  EXPECT_LT(dopoLaPrima, kLimiteMs / 2 * carico.Dilatazione());
  // The next action waits again, and writes once the file is let go.
  tenuto.Rilascia();
  Azione azione;
  EXPECT_EQ(Scrivi(*db_).numero, 0);
  EXPECT_EQ(dati::AttesaFileSpesa().count(), 0);
}

// A wait is counted to the try that gives up, however long each try of the
// file takes between two pauses (milliseconds on a loaded machine): what
// the action waited is never told short of what it spent, and so of the
// limit.
TEST_F(AttesaFileDellAzione, AWaitIsCountedToTheTryThatGaveUp) {
  constexpr auto kProva = std::chrono::milliseconds(150);  // a slow try of the file
  Azione azione;
  const auto inizio = Orologio::now();
  for (int volta = 0; dati::AttendiFileOccupato(kLimiteMs, volta); ++volta) std::this_thread::sleep_for(kProva);
  const double ms = Ms(Orologio::now() - inizio);
  const dati::AttesaFileNellAzione attesa = dati::AttesaFileFinora();
  EXPECT_EQ(attesa.volte, 1);
  EXPECT_GE(attesa.totale.count(), kLimiteMs);
  // Short of the whole only by the test's own steps around the calls.
  EXPECT_GT(static_cast<double>(attesa.totale.count()), ms - 50) << ms;
}

// Outside an action (a tool, the engine called by itself) each statement is
// a wait of its own, the whole limit each.
TEST_F(AttesaFileDellAzione, OutsideAnActionEachStatementWaitsTheWholeLimit) {
  prova::FileTenuto tenuto(file_);
  for (int i = 0; i < 2; ++i) {
    const Esito e = Scrivi(*db_);
    EXPECT_EQ(e.numero, dati::ErrBloccato) << i;
    EXPECT_GE(e.ms, kLimiteMs) << i;
  }
}

// A file let go within the limit: the statement goes through, and what it
// waited is the action's; held again, the rest of the action waits only
// what is left of the limit.
TEST_F(AttesaFileDellAzione, AFileLetGoWithinTheLimitLetsTheActionGoOnWithWhatIsLeft) {
  // Long enough that the file is let go within it however loaded the machine.
  dati::ImpostaAttesaBloccoMs(*db_, 60000);
  const prova::CaricoCpu carico;
  auto tenuto = std::make_unique<prova::FileTenuto>(file_);
  Azione azione;
  std::thread rilascio([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(kLimiteMs / 2));
    tenuto->Rilascia();
  });
  const Esito prima = Scrivi(*db_);
  rilascio.join();
  EXPECT_EQ(prima.numero, 0) << prima.testo;
  const long spesa = dati::AttesaFileSpesa().count();
  EXPECT_GT(spesa, 0);
  EXPECT_LE(spesa, prima.ms + 1);
  // What is left of the limit: kLimiteMs.
  dati::ImpostaAttesaBloccoMs(*db_, static_cast<int>(spesa) + kLimiteMs);
  tenuto = std::make_unique<prova::FileTenuto>(file_);
  const Esito dopo = Scrivi(*db_);
  EXPECT_EQ(dopo.numero, dati::ErrBloccato) << dopo.testo;
  EXPECT_GE(dopo.ms, kLimiteMs - 1);
  EXPECT_LT(dopo.ms, kLimiteMs + 2000 * carico.Dilatazione());
  EXPECT_GE(dati::AttesaFileSpesa().count(), spesa + kLimiteMs);
  EXPECT_EQ(db_->Interroga("SELECT count(*) FROM t", {}, nullptr).righe.at(0).at(0).ToLong(), 1);
}

// The user's answer to a message of the action: reading it was no wait.
// Before the action met the file held (a question at its start), what it
// tries after the answer waits the limit. Once it has given up on the file,
// the answer is to its account of the file busy: the rest of the action,
// however many messages it shows, gives up at once; only a retry the user
// chose waits the limit again.
TEST_F(AttesaFileDellAzione, TheUsersAnswerRenewsTheWaitOnlyBeforeTheActionGaveUpOrForARetry) {
  prova::FileTenuto tenuto(file_);
  {
    // A question before anything met the file held: the limit after it.
    Azione azione;
    dati::RispostaUtente();
    const Esito e = Scrivi(*db_);
    EXPECT_EQ(e.numero, dati::ErrBloccato);
    EXPECT_GE(e.ms, kLimiteMs);
    // Given up: an answer now renews nothing.
    dati::RispostaUtente();
    EXPECT_GE(dati::AttesaFileSpesa().count(), kLimiteMs);
    for (int i = 0; i < 3; ++i) {
      const Esito dopo = Scrivi(*db_);
      EXPECT_EQ(dopo.numero, dati::ErrBloccato) << i;
      EXPECT_LT(dopo.ms, kLimiteMs / 2) << i;
      dati::RispostaUtente();
    }
    EXPECT_EQ(dati::AttesaFileFinora().volte, 1);
    // The user chose to try again: the limit once more.
    dati::AttesaFileRiprova();
    EXPECT_EQ(dati::AttesaFileSpesa().count(), 0);
    const Esito riprova = Scrivi(*db_);
    EXPECT_EQ(riprova.numero, dati::ErrBloccato);
    EXPECT_GE(riprova.ms, kLimiteMs);
    EXPECT_EQ(dati::AttesaFileFinora().volte, 2);
    EXPECT_GE(dati::AttesaFileFinora().totale.count(), 2 * kLimiteMs);
  }
  // The next action waits again.
  Azione prossima;
  EXPECT_GE(Scrivi(*db_).ms, kLimiteMs);
}

// Another thread of the program (the menu server's, a print service's)
// waits on its own: it spends nothing of the action under way.
TEST_F(AttesaFileDellAzione, AnotherThreadsWaitIsNotTheActions) {
  prova::FileTenuto tenuto(file_);
  Azione azione;
  Esito altrove{};
  std::thread filo([&] { altrove = Scrivi(*altra_); });
  filo.join();
  EXPECT_EQ(altrove.numero, dati::ErrBloccato);
  EXPECT_GE(altrove.ms, kLimiteMs);
  EXPECT_EQ(dati::AttesaFileSpesa().count(), 0);
  const Esito e = Scrivi(*db_);
  EXPECT_EQ(e.numero, dati::ErrBloccato);
  EXPECT_GE(e.ms, kLimiteMs);
}

// A step the action left to a timer, run right after it, goes on with what
// the action waited; another timer's step in the same event waits anew.
TEST_F(AttesaFileDellAzione, ATimerStepOfTheActionGoesOnWithItsCount) {
  prova::FileTenuto tenuto(file_);
  unsigned long armataDa = 0;
  {
    Azione azione;
    armataDa = dati::AzioneInCorso();
    EXPECT_EQ(Scrivi(*db_).numero, dati::ErrBloccato);
  }
  Azione timer;
  dati::SeguitoAzione(armataDa);
  const Esito suo = Scrivi(*db_);
  EXPECT_EQ(suo.numero, dati::ErrBloccato);
  EXPECT_LT(suo.ms, kLimiteMs);
  EXPECT_EQ(dati::AttesaFileFinora().volte, 0);
  dati::SeguitoAzione(0);
  const Esito altro = Scrivi(*db_);
  EXPECT_EQ(altro.numero, dati::ErrBloccato);
  EXPECT_GE(altro.ms, kLimiteMs);
}

// The step may come after other events of the program (the clock's ticks,
// a repaint, another window's key): it is still its action's, and goes on
// with its count.
TEST_F(AttesaFileDellAzione, ATimerStepGoesOnWithItsActionsCountThoughOtherEventsCameBetween) {
  prova::FileTenuto tenuto(file_);
  unsigned long armataDa = 0;
  {
    Azione azione;
    armataDa = dati::AzioneInCorso();
    EXPECT_EQ(Scrivi(*db_).numero, dati::ErrBloccato);
  }
  for (int i = 0; i < 3; ++i) Azione altra;
  Azione timer;
  dati::SeguitoAzione(armataDa);
  const Esito suo = Scrivi(*db_);
  EXPECT_EQ(suo.numero, dati::ErrBloccato);
  EXPECT_LT(suo.ms, kLimiteMs);
  EXPECT_EQ(dati::AttesaFileFinora().volte, 0);
}

// A form with a timer, for a step run inside an action.
class ConTimer : public ui::Form {
 public:
  ConTimer() : ui::Form("frmConTimer") { Crea(ui::Tipo::Timer, "tim"); }
  void Timer(ui::Controllo& c) override {
    c.SetEnabled(false);
    ++scatti;
  }
  int scatti = 0;
};

// A timer's step run inside an action under way (a handler letting the
// events through) is that action's: it neither takes the count of the
// action that armed it in place of the one under way nor gives it back,
// and the rest of the action, its wait spent, gives up at once.
TEST_F(AttesaFileDellAzione, ATimersStepRunInsideAnActionLeavesTheActionsCountAlone) {
  ui::HeadlessAttivo().AzzeraScript();
  ConTimer f;
  f.Show();
  ui::Controllo& t = f.C("tim");
  t.SetInterval(1);
  t.SetEnabled(false);
  prova::FileTenuto tenuto(file_);
  {
    // The action that arms the timer waited, a short wait of its own.
    ui::Evento azione;
    ASSERT_TRUE(dati::ImpostaAttesaBloccoMs(*db_, kLimiteMs / 8));
    EXPECT_EQ(Scrivi(*db_).numero, dati::ErrBloccato);
    t.SetEnabled(true);
  }
  ASSERT_TRUE(dati::ImpostaAttesaBloccoMs(*db_, kLimiteMs));
  ui::Evento azione;
  EXPECT_EQ(Scrivi(*db_).numero, dati::ErrBloccato);
  ui::HeadlessAttivo().AvanzaTempo(1);
  EXPECT_EQ(f.scatti, 1);
  const Esito dopo = Scrivi(*db_);
  EXPECT_EQ(dopo.numero, dati::ErrBloccato);
  EXPECT_LT(dopo.ms, kLimiteMs / 2);
  EXPECT_EQ(dati::AttesaFileFinora().volte, 1);
  f.Unload();
}

}  // namespace
