#pragma once
// A company database for the tests (BancoDitta; DittaProva adds reads of
// one value by a query of the test's): a real SQLite file with the
// company schema (or, with motore_ set to Server before SetUp, a database
// of its own on the PostgreSQL test server; the test is skipped when none
// is configured), the demonstration data when demo_ is set, the
// program-wide settings at their defaults, company and personal parameters
// answered from maps, and the messages collected instead of shown (the
// plain message box answers from risposteBox_, OK when none is queued; the
// common message window from risposte_, 1 when none is queued).
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/AziendaUtil.h"
#include "common/Globali.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/ServerDiProva.h"
#include "platform/linguaggio/MsgBox.h"
#include "platform/linguaggio/Testo.h"
#include "platform/ui/Form.h"
#include "platform/ui/Headless.h"
#include "services/LatoMenu.h"
#include "support/BackendMessaggi.h"
#include "support/CartellaTemp.h"
#include "support/DittaSuMotore.h"
#include "support/Letture.h"
#include "support/ParametriProva.h"

namespace prova {

class BancoDitta : public ::testing::Test {
 protected:
  explicit BancoDitta(const std::string& cartella) : dir_(cartella) {}

  // A derived SetUp goes on after it only when the test was not skipped.
  void SetUp() override {
    AzzeraGlobali();
    AziendaUtil::AzzeraArrotTabelle();
    ParametriDaMappa(param_);
    ParametriPersonaliDaMappa(parPers_);
    msgPrec_ = vb::ImpostaGestoreMsgBox([this](const std::string& testo, int, const std::string&) {
      messaggi_.push_back(testo);
      if (risposteBox_.empty()) return int(vb::vbOK);
      const int r = risposteBox_.front();
      risposteBox_.pop_front();
      return r;
    });
    backend_.RispondiCon(messaggi_, risposte_);
    ui::ImpostaBackend(&backend_);
    servizi::ImpostaLatoMenu({[this] { return utente_; }, {}, {}});
    if (!PreparaDitta(motore_, server_, demo_)) GTEST_SKIP() << kSenzaServer;
    NuovaDitta(server_.get());
  }

  // The company made afresh, on `server` when given, otherwise in the
  // SQLite file, and made the program's.
  void NuovaDitta(const DatabaseServer* server) {
    db_ = std::make_shared<dati::GestDatabase>();
    conn_ = CreaDitta(*db_, server, dir_.Percorso("ditta.db"), demo_);
    G().goDbAzienda = db_;
    G().gsConnAzienda = conn_;
  }

  void TearDown() override {
    servizi::ImpostaLatoMenu({});
    ui::ImpostaBackend(nullptr);
    vb::ImpostaGestoreMsgBox(msgPrec_);
    AziendaUtil::AzzeraArrotTabelle();
    AzzeraGlobali();
  }

  // In a child process: a connection of its own to the same company (on
  // `server` when given). The parent's connection is left open and
  // untouched, on purpose never released: closing it here would end the
  // parent's session on the server, whose socket the child shares.
  void ConnessionePropria(const DatabaseServer* server) {
    new std::shared_ptr<dati::GestDatabase>(db_);
    db_ = std::make_shared<dati::GestDatabase>();
    conn_ = ApriDitta(*db_, server, dir_.Percorso("ditta.db"));
    G().goDbAzienda = db_;
    G().gsConnAzienda = conn_;
  }

  void Sql(const std::string& sql) { db_->EseguiSql(conn_, sql); }
  void Param(const std::string& nome, const std::string& valore) { param_[vb::Piega(nome)] = valore; }
  void ParPers(const std::string& sezione, const std::string& nome, const std::string& valore) {
    parPers_[vb::Piega(sezione + "." + nome)] = valore;
  }
  // The warehouse's working year: 2026, from its first day to its last.
  void AnnoMagazzino() {
    Param("Mag.AnnoCorr", "2026");
    Param("Mag.DataInizio", "01/01/2026");
    Param("Mag.DataFine", "31/12/2026");
  }

  Motore motore_ = Motore::SQLite;  // set in the constructor
  bool demo_ = false;               // likewise
  CartellaTemp dir_;
  // Before db_: the server's database outlives the connections to it.
  std::unique_ptr<DatabaseServer> server_;
  std::shared_ptr<dati::GestDatabase> db_;
  std::string conn_;
  std::map<std::string, std::string> param_;
  std::map<std::string, std::string> parPers_;
  std::vector<std::string> messaggi_;
  std::deque<int> risposte_;     // buttons of the common message window, in turn
  std::deque<int> risposteBox_;  // answers of the plain message box, in turn
  std::string utente_ = "mario";
  BackendMessaggi backend_;
  vb::GestoreMsgBox msgPrec_;
};

// The bench with reads of one value by a query of the test's.
class DittaProva : public BancoDitta {
 protected:
  explicit DittaProva(const std::string& cartella = "prezzi") : BancoDitta(cartella) {}

  // Column V of the first row `sql` selects (Null when none); as a number, 0 for none or Null.
  vb::Variant Valore(const std::string& sql) { return PrimoValore(*db_, conn_, sql); }
  double Num(const std::string& sql) { return PrimoNumero(*db_, conn_, sql); }
};

}  // namespace prova
