#pragma once
// Several programs of the suite on one company, each a process of its own
// (support/Processi.h), as several users work on it: the company on the
// engine of the test's parameter (DittaSuMotore), and a program's start in
// the child.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/AziendaUtil.h"
#include "common/Globali.h"
#include "platform/dati/GestDatabase.h"
#include "platform/linguaggio/MsgBox.h"
#include "platform/ui/Form.h"
#include "services/LatoMenu.h"
#include "support/BackendMessaggi.h"
#include "support/DittaSuMotore.h"

namespace prova {

class ProgrammiSuDitta : public DittaSuMotore {
 protected:
  using DittaSuMotore::DittaSuMotore;

  // A program of the suite as `utente`: the globals afresh, a connection of
  // its own to the company, the user its menu names.
  void AvviaProgramma(const std::string& utente) const {
    AzzeraGlobali();
    AziendaUtil::AzzeraArrotTabelle();
    auto db = std::make_shared<dati::GestDatabase>();
    G().gsConnAzienda = Apri(*db);
    G().goDbAzienda = db;
    servizi::ImpostaLatoMenu({[utente] { return utente; }, {}, {}});
  }

  // The program's messages collected in `messaggi`: the message box
  // answers `risposta`, the common message window its first button.
  void RaccogliMessaggi(std::vector<std::string>& messaggi, int risposta) {
    auto prec = vb::ImpostaGestoreMsgBox([&messaggi, risposta](const std::string& testo, int, const std::string&) {
      messaggi.push_back(testo);
      return risposta;
    });
    if (!msgPrec_) msgPrec_ = prec;
    backend_.rispondi = [&messaggi](const std::string& testo, int& pulsante) {
      messaggi.push_back(testo);
      pulsante = 1;
    };
    ui::ImpostaBackend(&backend_);
  }

  // A derived TearDown ends with it.
  void TearDown() override {
    controllo_.reset();
    if (msgPrec_) vb::ImpostaGestoreMsgBox(*msgPrec_);
    ui::ImpostaBackend(nullptr);
    servizi::ImpostaLatoMenu({});
    AzzeraGlobali();
  }

  BackendMessaggi backend_;
  std::optional<vb::GestoreMsgBox> msgPrec_;  // the message box before the first program's
};

}  // namespace prova
