// The common dialog of DialogoComune.h: the legacy filter text split into its
// entries, and the choice asked of the active backend (Backend.h), which shows
// the window system's chooser or, headless, the test's answer. A cancel raises
// only when the form asked for it with CancelError, as the legacy control did.
#include "platform/ui/DialogoComune.h"

#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Testo.h"
#include "platform/ui/Backend.h"
#include "platform/ui/ErroriUi_Messaggi.h"
#include "platform/linguaggio/TestiMessaggi.h"

namespace ui {

std::vector<DialogoComune::Voce> DialogoComune::Voci(const std::string& filtro) {
  std::vector<Voce> voci;
  if (filtro.empty()) return voci;
  const std::vector<std::string> parti = vb::Split(filtro, "|");
  for (size_t i = 0; i < parti.size(); i += 2) {
    Voce v;
    v.descrizione = parti[i];
    if (i + 1 < parti.size())
      for (const std::string& m : vb::Split(parti[i + 1], ";"))
        if (!vb::Trim(m).empty()) v.modelli.push_back(vb::Trim(m));
    voci.push_back(std::move(v));
  }
  return voci;
}

bool DialogoComune::Mostra(bool salva) {
  RichiestaFile r{salva, Filter, FilterIndex, FileName, InitDir, DialogTitle, Flags};
  if (BackendAttivo().ScegliFile(r)) {
    FileName = r.FileName;
    FilterIndex = r.FilterIndex;
    return true;
  }
  if (CancelError) vb::Solleva(cdlCancel, messaggi::Testo(MsgErroriUi::Annullato));
  return false;
}

}  // namespace ui
