// "Duplica" killed at random moments of its second step (the copy stored,
// its rows copied, its line window opening): every kill leaves either no
// copy or a whole one, header, lines, level rows and expenses together;
// never a header without its lines. On a SQLite file and on the test
// server, the program a process of its own.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "common/AziendaUtil.h"
#include "common/Globali.h"
#include "ddt/header/TestataProva.h"
#include "ddt/header/frmDdtTest.h"
#include "ddt/lines/frmDDTDett.h"
#include "platform/dati/DittaDemo.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/GestRecordset.h"
#include "platform/linguaggio/MsgBox.h"
#include "services/LatoMenu.h"
#include "support/DittaSuMotore.h"
#include "support/ProgrammiSuDitta.h"
#include "support/Processi.h"

namespace {

using prova::Motore;
namespace demo = dati::demo;

class DuplicaProcessi : public prova::ProgrammiSuDitta {
 protected:
  DuplicaProcessi() : ProgrammiSuDitta("duplproc") {}
  void TearDown() override {
    Chiudi();
    ProgrammiSuDitta::TearDown();
  }

  // The test's own connection, opened once between two programs (none is
  // open while a program is started: the child never shares it).
  dati::GestDatabase& Db() {
    if (!db_) {
      db_ = std::make_unique<dati::GestDatabase>();
      k_ = Apri(*db_);
    }
    return *db_;
  }
  void Chiudi() {
    if (db_) db_->ChiudiDatabase(k_);
    db_.reset();
  }

  double Num(const std::string& sql) {
    dati::GestRecordset rs;
    const std::string k = rs.ApriRecordset(Db(), k_, "", sql);
    const double v = rs.NessunRecord(k) ? 0 : rs.LeggiCampo(k, "V").ToDouble();
    rs.ChiudiRecordset(k);
    return v;
  }

  void Sql(const std::string& sql) { Db().EseguiSql(k_, sql); }

  std::unique_ptr<dati::GestDatabase> db_;
  std::string k_;

  // The program: the source DDT shown, "Duplica" confirmed, then the
  // timer's second step. `via` hears one byte as the second step begins,
  // one more when it has ended.
  int Programma(int via) {
    AvviaProgramma("utente");
    G().gtDataLavoro = vb::Date::FromYmd(2026, 12, 10);
    G().gfLeggiParam = [](const std::string& nome, const vb::Variant& predefinito) {
      return vb::UgualeTesto(nome, "Fat.DocDdt") ? vb::Variant(demo::kDocDdt) : predefinito;
    };
    vb::ImpostaGestoreMsgBox([](const std::string&, int, const std::string&) { return int(vb::vbOK); });
    static prova::BackendMessaggi backend;
    backend.rispondi = [](const std::string&, int& risposta) { risposta = 1; };
    ui::ImpostaBackend(&backend);
    frmDdtTest f;
    f.SetosKeySec("w1");
    f.Load();
    if (f.oiLoadOk() != 1) return 101;
    f.Show();
    f.txt(20).SetText("2026");
    f.txt(10).SetText(std::to_string(demo::kDdtModificabile));
    f.ogComPag().EseguiTasto("Ricerca");
    if (f.ogComPag().oiFlagOpe() != 1) return 102;
    f.ButtonComando("Duplica");
    if (f.ogComPag().oiFlagOpe() != 3) return 103;
    prova::Manda(via);
    f.TimDupl_Timer();
    if (f.ogComPag().oiFlagOpe() != 1) return 104;
    prova::Manda(via);
    return 0;
  }

  // How many copies there are, each checked whole: as many lines, level
  // rows and expenses as the source.
  int Copie(int giro) {
    const std::string src = "Anno = 2026 And NumRif = " + std::to_string(demo::kDdtModificabile);
    const double righe = Num("Select Count(*) as V from DdtDett Where " + src);
    const double livelli = Num("Select Count(*) as V from DdtLiv Where " + src);
    const double spese = Num("Select Count(*) as V from DdtSpese Where " + src);
    const std::string copie = "Anno = 2026 And NumRif > " + std::to_string(demo::kNumeroDdt);
    const int n = static_cast<int>(Num("Select Count(*) as V from DdtTest Where " + copie));
    // Rows of a copy never stand without their header.
    for (const char* t : {"DdtDett", "DdtLiv", "DdtSpese"})
      EXPECT_EQ(Num(std::string("Select Count(*) as V from ") + t + " Where " + copie +
                    " And Not Exists (Select * from DdtTest T Where T.Anno = " + t + ".Anno And T.NumRif = " + t +
                    ".NumRif)"),
                0)
          << t << ", kill " << giro;
    std::vector<std::string> numeri;
    {
      dati::GestRecordset rs;
      const std::string k = rs.ApriRecordset(Db(), k_, "", "Select NumRif from DdtTest Where " + copie);
      for (; !rs.FineRec(k); rs.ProssimoRec(k)) numeri.push_back(rs.LeggiCampo(k, "NumRif").ToString());
      rs.ChiudiRecordset(k);
    }
    for (const std::string& numero : numeri) {
      const std::string dove = "Anno = 2026 And NumRif = " + numero;
      EXPECT_EQ(Num("Select Count(*) as V from DdtDett Where " + dove), righe) << dove << ", kill " << giro;
      EXPECT_EQ(Num("Select Count(*) as V from DdtLiv Where " + dove), livelli) << dove << ", kill " << giro;
      EXPECT_EQ(Num("Select Count(*) as V from DdtSpese Where " + dove), spese) << dove << ", kill " << giro;
    }
    return n;
  }

  // One run of the program to its end: how long its second step takes.
  std::chrono::microseconds Misura() {
    Chiudi();
    int via[2];
    EXPECT_EQ(pipe(via), 0);
    const pid_t p = prova::Figlio([&] {
      close(via[0]);
      return Programma(via[1]);
    });
    close(via[1]);
    EXPECT_TRUE(prova::Ricevi(via[0], 60)) << "the program did not reach the second step";
    const auto inizio = std::chrono::steady_clock::now();
    EXPECT_TRUE(prova::Ricevi(via[0], 60)) << "the second step did not end";
    const auto durata = std::chrono::steady_clock::now() - inizio;
    close(via[0]);
    EXPECT_EQ(prova::Attendi(p), 0);
    return std::chrono::duration_cast<std::chrono::microseconds>(durata);
  }
};

TEST_P(DuplicaProcessi, AKillAtAnyMomentLeavesNoCopyOrAWholeOne) {
  // A run to its end gives a whole copy, and the length of the step.
  const auto durata = Misura();
  ASSERT_FALSE(HasFailure());
  ASSERT_EQ(Copie(0), 1);
  std::mt19937 caso(20261212);
  std::uniform_int_distribution<long> momento(0, static_cast<long>(durata.count() * 11 / 10));
  int intere = 1, nessuna = 0;
  for (int giro = 1; giro <= 30; ++giro) {
    const int prima = Copie(giro);
    // What a killed program leaves besides the data: its working rows and
    // locks, which the next program would otherwise meet.
    for (const char* t : {"DdtDettApp", "DdtLivApp", "LockGest"}) Sql(std::string("Delete from ") + t);
    Chiudi();
    int via[2];
    ASSERT_EQ(pipe(via), 0);
    const pid_t p = prova::Figlio([&] {
      close(via[0]);
      return Programma(via[1]);
    });
    close(via[1]);
    ASSERT_TRUE(prova::Ricevi(via[0], 60)) << "kill " << giro;
    // The moment is the point of the test: anywhere in the second step.
    std::this_thread::sleep_for(std::chrono::microseconds(momento(caso)));
    kill(p, SIGKILL);
    prova::Attendi(p);
    close(via[0]);
    const int dopo = Copie(giro);
    ASSERT_TRUE(dopo == prima || dopo == prima + 1) << "kill " << giro;
    (dopo == prima ? nessuna : intere) += 1;
  }
  // Both outcomes were met: the kills fell before and after the commit.
  RecordProperty("copie_intere", intere);
  RecordProperty("nessuna_copia", nessuna);
  EXPECT_GT(nessuna, 0);
}

INSTANTIATE_TEST_SUITE_P(Motori, DuplicaProcessi, ::testing::Values(Motore::SQLite, Motore::Server),
                         [](const auto& i) { return i.param == Motore::SQLite ? "SQLite" : "Server"; });

}  // namespace
