#pragma once
// The header window's test bench: the company bench (BancoDitta) with the
// demo data (demo_ set false in a constructor for an empty company), the
// look-up library on it, the working date 10/12/2026, and a header window
// of the test's own, loaded as the menu channel loads it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/Globali.h"
#include "ddt/header/frmDdtTest.h"
#include "platform/aiuti/AiutiDecodifica.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/GestRecordset.h"
#include "platform/linguaggio/Date.h"
#include "platform/menu/ContestoProgramma.h"
#include "platform/ui/Form.h"
#include "services/DittaProva.h"

namespace prova {

class TestataProva : public BancoDitta {
 protected:
  TestataProva() : BancoDitta("testata") { demo_ = true; }

  void SetUp() override {
    BancoDitta::SetUp();
    if (IsSkipped()) return;
    G().gtDataLavoro = vb::Date::FromYmd(2026, 12, 10);
    ApriAiuti();
  }

  void TearDown() override {
    ChiudiTestata();
    for (int giro = 0; giro < 5 && !ui::Forms().empty(); ++giro) {
      std::vector<ui::Form*> aperte = ui::Forms();
      for (auto it = aperte.rbegin(); it != aperte.rend(); ++it) {
        try {
          (*it)->Unload();
        } catch (...) {
          // Teardown: whatever the test left goes as far as it can; a failure here is not this
          // test's finding.
        }
      }
    }
    if (aiuti_) aiuti_->ChiudiFinestre();
    G().goZelAiuto.reset();
    aiuti_.reset();
    BancoDitta::TearDown();
  }

  // The test's header window unloaded, whatever it holds, and let go.
  void ChiudiTestata() {
    if (f_ && f_->Caricata()) {
      try {
        f_->Unload();
      } catch (...) {
        // Teardown: whatever the test left goes as far as it can; a failure here is not this test's
        // finding.
      }
    }
    f_.reset();
  }

  // A header window of the test's own, loaded (and shown) as the menu
  // channel does it.
  frmDdtTest& Testata(const std::string& osParam = {}) {
    f_ = std::make_unique<frmDdtTest>();
    f_->SetosKeySec("w1");
    f_->osParam = osParam;
    f_->Load();
    if (f_->oiLoadOk() == 1) f_->Show();
    return *f_;
  }

  // The window loaded, showing the demo DDT of that number.
  frmDdtTest& Mostra(long numRif) {
    frmDdtTest& f = Testata();
    EXPECT_EQ(f.oiLoadOk(), 1) << (messaggi_.empty() ? "" : messaggi_.front());
    f.txt(20).SetText("2026");
    f.txt(10).SetText(std::to_string(numRif));
    f.ogComPag().EseguiTasto("Ricerca");
    EXPECT_EQ(f.ogComPag().oiFlagOpe(), 1);
    return f;
  }

  // The window loaded, on a new DDT.
  frmDdtTest& Nuovo() {
    frmDdtTest& f = Testata();
    EXPECT_EQ(f.oiLoadOk(), 1) << (messaggi_.empty() ? "" : messaggi_.front());
    f.ogComPag().EseguiTasto("Nuovo");
    EXPECT_EQ(f.ogComPag().oiFlagOpe(), 2);
    return f;
  }

  // One value of the first row of a query, as text.
  std::string Valore(const std::string& sql, const std::string& campo) {
    dati::GestRecordset rs;
    const std::string k = rs.ApriRecordset(*db_, conn_, "", sql);
    const std::string v = rs.NessunRecord(k) ? std::string("<nessuna riga>") : rs.LeggiCampo(k, campo).ToString();
    rs.ChiudiRecordset(k);
    return v;
  }

  // The look-up library on the company, as the start-up sets it up: the
  // header's decoders go through it.
  void ApriAiuti() {
    if (aiuti_) aiuti_->ChiudiFinestre();
    aiuti_ = std::make_shared<aiuti::AiutiDecodifica>();
    std::shared_ptr<menu::ContestoProgramma> contesto;
    aiuti_->Inizializza(nullptr, nullptr, contesto, db_, conn_, nullptr, G().glColoreSfondo, G().glColoreErrore, "p",
                        "dd/mm/yyyy");
    G().goZelAiuto = aiuti_;
  }

  // The company moves to a database of its own on the PostgreSQL test
  // server (DDT_PG_CONNECT), with the demo data when the bench has them;
  // false, and nothing changes, without a server. `server` keeps the
  // database alive for the test.
  bool ApriSuServer(std::unique_ptr<DatabaseServer>& server) {
    if (!PreparaDitta(Motore::Server, server, demo_)) return false;
    NuovaDitta(server.get());
    ApriAiuti();
    return true;
  }

  // In a child process: a connection of its own to the same company (on the
  // server when `server` holds its database), with look-ups of its own; the
  // parent's look-ups, like its connection, are left open and untouched.
  void ConnessionePropria(const std::unique_ptr<DatabaseServer>& server) {
    new std::shared_ptr<aiuti::AiutiDecodifica>(aiuti_);
    BancoDitta::ConnessionePropria(server.get());
    ApriAiuti();
  }

  // A message shown so far holds this text.
  bool MessaggioCon(const std::string& parte) const {
    for (const auto& m : messaggi_)
      if (m.find(parte) != std::string::npos) return true;
    return false;
  }

  std::unique_ptr<frmDdtTest> f_;
  std::shared_ptr<aiuti::AiutiDecodifica> aiuti_;
};

}  // namespace prova
