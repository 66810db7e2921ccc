#pragma once
// A test of windows shown by the Qt backend on a company file of its own,
// made in a temporary folder named after the test: every message box is
// answered "Sì", and every window still loaded goes at the end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProvaQt.h"
#include "platform/dati/GestDatabase.h"
#include "platform/linguaggio/MsgBox.h"
#include "platform/qt/BackendQt.h"
#include "platform/ui/Form.h"
#include "support/CartellaTemp.h"

namespace prova {

class DittaQtProva : public ::testing::Test {
 protected:
  explicit DittaQtProva(const std::string& cartella) : dir_(cartella) {}
  static void SetUpTestSuite() { AvviaQtProva(); }
  void SetUp() override {
    ui::ImpostaBackend(ui::BackendQtAttivo());
    conn_ = db_.CreaDatabase(dir_.Percorso("ditta.db"));
    vecchio_ = vb::ImpostaGestoreMsgBox([](const std::string&, int, const std::string&) { return vb::vbYes; });
  }
  void TearDown() override {
    for (ui::Form* f : std::vector<ui::Form*>(ui::Forms())) f->Unload();
    LasciaLavorare();
    vb::ImpostaGestoreMsgBox(vecchio_);
  }

  CartellaTemp dir_;
  dati::GestDatabase db_;
  std::string conn_;
  vb::GestoreMsgBox vecchio_;
};

}  // namespace prova
