#pragma once
// A company database for the services tests: a real SQLite file with the
// company schema, the program-wide settings at their defaults, company and
// personal parameters answered from maps, and the messages collected
// instead of shown (the plain message box and the common message window
// alike; the window's answers come from risposte_, 1 when none is queued).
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
#include "platform/dati/Schema.h"
#include "platform/linguaggio/MsgBox.h"
#include "platform/linguaggio/Testo.h"
#include "platform/ui/Form.h"
#include "platform/ui/Headless.h"
#include "services/LatoMenu.h"
#include "support/BackendMessaggi.h"
#include "support/CartellaTemp.h"
#include "support/Letture.h"
#include "support/ParametriProva.h"

namespace prova {

class DittaProva : public ::testing::Test {
 protected:
  void SetUp() override {
    AzzeraGlobali();
    AziendaUtil::AzzeraArrotTabelle();
    db_ = std::make_shared<dati::GestDatabase>();
    conn_ = db_->CreaDatabase(dir_.Percorso("ditta.db"));
    dati::CreaSchema(db_->Motore(conn_), dati::SchemaDitta());
    G().goDbAzienda = db_;
    G().gsConnAzienda = conn_;
    ParametriDaMappa(param_);
    ParametriPersonaliDaMappa(parPers_);
    msgPrec_ = vb::ImpostaGestoreMsgBox([this](const std::string& testo, int, const std::string&) {
      messaggi_.push_back(testo);
      return int(vb::vbOK);
    });
    backend_.RispondiCon(messaggi_, risposte_);
    ui::ImpostaBackend(&backend_);
    servizi::ImpostaLatoMenu({[this] { return utente_; }, {}, {}});
  }

  void TearDown() override {
    servizi::ImpostaLatoMenu({});
    ui::ImpostaBackend(nullptr);
    vb::ImpostaGestoreMsgBox(msgPrec_);
    AziendaUtil::AzzeraArrotTabelle();
    AzzeraGlobali();
  }

  void Sql(const std::string& sql) { db_->EseguiSql(conn_, sql); }
  // Column V of the first row `sql` selects (Null when none); as a number, 0 for none or Null.
  vb::Variant Valore(const std::string& sql) { return PrimoValore(*db_, conn_, sql); }
  double Num(const std::string& sql) { return PrimoNumero(*db_, conn_, sql); }
  void Param(const std::string& nome, const std::string& valore) { param_[vb::Piega(nome)] = valore; }
  void ParPers(const std::string& sezione, const std::string& nome, const std::string& valore) {
    parPers_[vb::Piega(sezione + "." + nome)] = valore;
  }

  CartellaTemp dir_{"prezzi"};
  std::shared_ptr<dati::GestDatabase> db_;
  std::string conn_;
  std::map<std::string, std::string> param_;
  std::map<std::string, std::string> parPers_;
  std::vector<std::string> messaggi_;
  // Buttons the common message window presses, in turn.
  std::deque<int> risposte_;
  std::string utente_ = "mario";
  BackendMessaggi backend_;
  vb::GestoreMsgBox msgPrec_;
};

}  // namespace prova
