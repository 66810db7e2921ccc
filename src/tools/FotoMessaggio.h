#pragma once
// The message window drawn into a picture, for the tools that show it
// (ddt-msg, ddt-stampa): a timer on a hidden form takes the picture once
// the window is up, then closes it.
#include <string>
#include <utility>

#include "common/frmMsgCom.h"
#include "platform/qt/BackendQt.h"
#include "platform/ui/Form.h"

namespace strumenti {

class FotoMessaggio : public ui::Form {
 public:
  explicit FotoMessaggio(std::string file) : Form("frmFotografo"), file_(std::move(file)) {
    Crea(ui::Tipo::Timer, "timFoto").SetInterval(300);
  }
  bool riuscita = false;

  void Timer(ui::Controllo& t) override {
    frmMsgCom* m = frmMsgCom::Istanza();
    if (!m || !m->Visible()) return;
    t.SetEnabled(false);
    riuscita = ui::SalvaSchermata(*m, file_);
    m->Hide();
  }

 private:
  std::string file_;
};

}  // namespace strumenti
