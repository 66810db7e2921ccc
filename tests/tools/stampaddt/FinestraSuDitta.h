#pragma once
// The header window of a program of the suite on a company other programs
// change meanwhile (each a process of its own, ProgrammiSuDitta): the
// programs' start with the demo's DDTs, copies of the editable DDT to act
// on, the window loaded and searched, and what is stored and what the
// window told read back by the test.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/Globali.h"
#include "ddt/header/frmDdtTest.h"
#include "ddt/lines/frmDDTDett.h"
#include "platform/aiuti/AiutiDecodifica.h"
#include "platform/dati/DittaDemo.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/GestRecordset.h"
#include "platform/linguaggio/MsgBox.h"
#include "platform/menu/ContestoProgramma.h"
#include "platform/ui/Headless.h"
#include "services/UtilDocFattGest.h"
#include "support/ProgrammiSuDitta.h"

namespace prova {

class FinestraSuDitta : public ProgrammiSuDitta {
 protected:
  using ProgrammiSuDitta::ProgrammiSuDitta;

  static const vb::Date& Oggi() {
    static const vb::Date oggi = vb::Date::FromYmd(2026, 12, 10);
    return oggi;
  }

  // The window unloaded and let go, as far as it goes; a derived TearDown
  // calls it before ending the other programs, whose actions may wait on
  // what the window holds.
  void ChiudiFinestra() {
    if (f_ && f_->Caricata()) {
      try {
        f_->Unload();
      } catch (...) {
        // Teardown: what the test left goes as far as it can.
      }
    }
    f_.reset();
    frmDDTDett::Rilascia();
    G().goZelAiuto.reset();
  }

  // A derived TearDown ends with it.
  void TearDown() override {
    ChiudiFinestra();
    ProgrammiSuDitta::TearDown();
  }

  // A program of the suite as `utente`, with the working date and the
  // document type of the demo's DDTs.
  void Programma(const std::string& utente) {
    AvviaProgramma(utente);
    G().gtDataLavoro = Oggi();
    G().gfLeggiParam = [](const std::string& nome, const vb::Variant& predefinito) {
      return vb::UgualeTesto(nome, "Fat.DocDdt") ? vb::Variant(dati::demo::kDocDdt) : predefinito;
    };
  }

  // Copies of the editable demo DDT (header, lines, level rows, expenses,
  // and with `lotti` its lot rows), numbered from `primo`, made through a
  // program's connection closed again before any other program starts.
  void Copie(int32_t primo, int n, bool lotti = false) {
    Programma("preparazione");
    for (int i = 0; i < n; ++i) {
      const int32_t numero = primo + i;
      for (const char* t : {"DdtTest", "DdtDett", "DdtLiv", "DdtSpese"})
        ASSERT_EQ(UtilDocFattGest::DuplRighe(2026, dati::demo::kDdtModificabile, 2026, numero, t, t).ToLong(), 0)
            << t;
      if (lotti) {
        ASSERT_EQ(UtilDocFattGest::CopiaRighe(2026, dati::demo::kDdtModificabile, "DdtRintraccia", "DdtRintraccia",
                                              false, false, {vb::Variant("NumReg"), vb::Variant(numero)})
                      .ToLong(),
                  0);
      }
    }
    AzzeraGlobali();
  }

  // The program of `utente` with its header window loaded and shown; what
  // it tells collected in messaggi_, each question answered by `rispondi_`
  // (its first button, Ok or Sì, when it says nothing).
  frmDdtTest& Finestra(const std::string& utente) {
    Programma(utente);
    backend_.rispondi = [this](const std::string& testo, int& pulsante) {
      messaggi_.push_back(testo);
      pulsante = 1;
      if (rispondi_) rispondi_(testo, pulsante);
    };
    ui::ImpostaBackend(&backend_);
    if (!msgPrec_)
      msgPrec_ = vb::ImpostaGestoreMsgBox([this](const std::string& testo, int, const std::string&) {
        messaggi_.push_back(testo);
        return int(vb::vbNo);
      });
    auto aiuti = std::make_shared<aiuti::AiutiDecodifica>();
    std::shared_ptr<menu::ContestoProgramma> contesto;
    aiuti->Inizializza(nullptr, nullptr, contesto, G().goDbAzienda, G().gsConnAzienda, nullptr, G().glColoreSfondo,
                       G().glColoreErrore, "p", "dd/mm/yyyy");
    G().goZelAiuto = aiuti;
    f_ = std::make_unique<frmDdtTest>();
    f_->SetosKeySec("w1");
    f_->Load();
    EXPECT_EQ(f_->oiLoadOk(), 1);
    f_->Show();
    return *f_;
  }
  static void Cerca(frmDdtTest& f, int32_t numero) {
    if (f.ogComPag().oiFlagOpe() != 0) f.ogComPag().EseguiTasto("VarKey");
    f.txt(20).SetText("2026");
    f.txt(10).SetText(std::to_string(numero));
    f.ogComPag().EseguiTasto("Ricerca");
  }

  // Read as another user reads it, on the test's own connection.
  std::string Valore(const std::string& sql) {
    dati::GestRecordset rs;
    const std::string k = rs.ApriRecordset(Controllo(), ChiaveControllo(), "", sql);
    const std::string v =
        rs.NessunRecord(k) ? std::string("<nessuna riga>") : vb::Trim(vb::TestoNullVuoto(rs.LeggiCampoNull(k, "V")));
    rs.ChiudiRecordset(k);
    return v;
  }
  long Numero(const std::string& sql) {
    const std::string v = Valore(sql);
    return v == "<nessuna riga>" || v.empty() ? 0 : std::stol(v);
  }
  bool Detto(const std::string& parte) const {
    for (const auto& m : messaggi_)
      if (m.find(parte) != std::string::npos) return true;
    return false;
  }
  std::string Detti() const {
    std::string s;
    for (const auto& m : messaggi_) s += "[" + m + "] ";
    return s;
  }

  std::unique_ptr<frmDdtTest> f_;
  std::vector<std::string> messaggi_;
  std::function<void(const std::string&, int&)> rispondi_;
};

}  // namespace prova
