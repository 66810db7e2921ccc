#pragma once
// What every test of the Qt backend shares: the toolkit started once per
// test program, the waits for the window manager and for the program's own
// events (support/AttesaQt.h), and the folder where the pictures of the
// windows are kept to be looked at (DDT_TEST_TMP, else the system's
// temporary folder); the Qt backend with the common message window
// answered, and the fixture that puts a test bench on it.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/frmMsgCom.h"
#include "platform/linguaggio/MsgBox.h"
#include "platform/qt/BackendQt.h"
#include "platform/ui/Headless.h"
#include "support/AttesaQt.h"

namespace prova {

inline void AvviaQtProva() {
  static char nome[] = "test_qt";
  static char* argv[] = {nome, nullptr};
  ui::AvviaQt(1, argv);
}

// The program's message window up as the user meets it: shown, framed by
// the window manager and holding the keyboard.
inline bool MessaggioAperto() {
  frmMsgCom* m = frmMsgCom::Istanza();
  if (!m || !m->Caricata() || !m->Visible()) return false;
  QWidget* fin = ui::BackendQt::Finestra(*m);
  return fin && Incorniciata(fin) && fin->isActiveWindow();
}

inline std::string FileSchermata(const std::string& nome) {
  const char* base = std::getenv("DDT_TEST_TMP");
  const std::filesystem::path dir = base && *base ? std::filesystem::path(base) : std::filesystem::temp_directory_path();
  std::filesystem::create_directories(dir);
  std::filesystem::remove(dir / nome);
  return (dir / nome).string();
}

// The Qt backend, with the common message window answered like the
// headless bench does, so that no message waits for a user.
class BackendQtProva : public ui::BackendQt {
 public:
  std::vector<std::string> messaggi;
  void AttendiModale(ui::Form& f) override {
    if (f.Name() == "frmMsgCom") {
      messaggi.push_back(f.C("LabMessaggio").Text());
      if (f.Esiste("ComEsegui", 0)) ui::utente::Clicca(f.C("ComEsegui", 0));
      if (f.Visible()) f.Hide();
      return;
    }
    ui::BackendQt::AttendiModale(f);
  }
};

// A test bench put on the tests' desktop: the windows of `Banco` shown
// through the Qt backend `qt_`, of kind `Backend`, the bench's own work
// (its windows unloaded) done before the backend goes.
template <class Banco, class Backend = BackendQtProva>
class SuQt : public Banco {
 protected:
  static void SetUpTestSuite() { AvviaQtProva(); }
  void SetUp() override {
    Banco::SetUp();
    ui::ImpostaBackend(&qt_);
  }
  void TearDown() override {
    Banco::TearDown();
    ui::ImpostaBackend(nullptr);
  }
  Backend qt_;
};

// The same, with the plain message box shown as the common message window
// too, as the program shows it, and answered by the backend like it.
template <class Banco, class Backend = BackendQtProva>
class SuQtConMsgCom : public SuQt<Banco, Backend> {
 protected:
  void SetUp() override {
    SuQt<Banco, Backend>::SetUp();
    msgPrima_ = vb::ImpostaGestoreMsgBox(frmMsgCom::MsgBoxFinestra);
  }
  void TearDown() override {
    vb::ImpostaGestoreMsgBox(msgPrima_);
    SuQt<Banco, Backend>::TearDown();
  }
  vb::GestoreMsgBox msgPrima_;
};

}  // namespace prova
