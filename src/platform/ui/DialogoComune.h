#pragma once
// The common dialog of the legacy platform as a file chooser: the form sets
// Filter ("Descrizione|*.csv;*.txt|Testo|*.txt"), FilterIndex (1-based),
// FileName, InitDir, DialogTitle and Flags, then calls ShowSave or ShowOpen.
// A choice leaves the path in FileName and the entry in FilterIndex; a
// cancel leaves both as they were and, with CancelError, raises 32755.
// The backend shows the window system's dialog; headless, the test's script
// answers it.
#include <string>
#include <vector>

namespace ui {

// The flags the program passes (they are kept and handed to the backend).
enum : long {
  cdlOFNReadOnly = 0x1, cdlOFNOverwritePrompt = 0x2, cdlOFNHideReadOnly = 0x4, cdlOFNNoChangeDir = 0x8,
  cdlOFNPathMustExist = 0x800, cdlOFNFileMustExist = 0x1000, cdlOFNNoReadOnlyReturn = 0x8000,
};
// The error a cancelled dialog raises with CancelError.
inline constexpr long cdlCancel = 32755;

class DialogoComune {
 public:
  std::string Filter;
  int FilterIndex = 1;
  std::string FileName;
  std::string InitDir;
  std::string DialogTitle;
  long Flags = 0;
  bool CancelError = false;

  // True when the user chose a file.
  bool ShowSave() { return Mostra(true); }
  bool ShowOpen() { return Mostra(false); }

  // The entries of Filter as (description, patterns) pairs.
  struct Voce {
    std::string descrizione;
    std::vector<std::string> modelli;  // "*.csv", "*.txt"
  };
  static std::vector<Voce> Voci(const std::string& filtro);

 private:
  bool Mostra(bool salva);
};

}  // namespace ui
