#pragma once
// What every test of the Qt backend shares: the toolkit started once per
// test program, the waits for the window manager and for the program's own
// events (support/AttesaQt.h), and the folder where the pictures of the
// windows are kept to be looked at (DDT_TEST_TMP, else the system's
// temporary folder).
#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/frmMsgCom.h"
#include "platform/qt/BackendQt.h"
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

}  // namespace prova
