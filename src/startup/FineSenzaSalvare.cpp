// The end without the windows' close (FineSenzaSalvare.h).
#include "startup/FineSenzaSalvare.h"

#include <vector>

#include "common/Globali.h"
#include "platform/dati/Motore.h"
#include "platform/dati/Registro.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Testo.h"
#include "platform/ui/Form.h"
#include "services/ComLock.h"
#include "services/DbDitta.h"

namespace avvio {

void FineSenzaSalvare(int segnale) {
  (void)segnale;
  Globali& g = G();
  if (!g.goDbAzienda || vb::Trim(g.gsConnAzienda).empty() || vb::UgualeTesto(vb::Left(g.gsConnAzienda, 4), "Err:"))
    return;
  // A save under way when the end came is not finished: undone, it leaves
  // nothing half stored.
  try {
    dati::AnnullaDopoErrore(servizi::DbDitta().Motore(g.gsConnAzienda), 0);
  } catch (const vb::Errore& e) {
    dati::RegistraGuasto("DDT", "Transazione non annullata all'uscita", e.Description());
  }
  // The lines give up their working rows; a window the lines opened (lots,
  // serials, levels) writes into the same rows and goes with them.
  const std::vector<ui::Form*> forme = ui::Forms();
  for (ui::Form* f : forme) {
    if (!f->Caricata() || !vb::UgualeTesto(f->Name(), "frmDDTDett")) continue;
    try {
      std::vector<vb::Variant> nessuno;
      f->ChiamaPerNome("ScartaInUscita", nessuno);
    } catch (const vb::Errore& e) {
      dati::RegistraGuasto("DDT", "Righe non lasciate all'uscita", e.Description());
    }
  }
  ComLock::RilasciaTutti();
}

}  // namespace avvio
