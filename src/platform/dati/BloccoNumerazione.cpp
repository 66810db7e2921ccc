// The numbering lock of BloccoNumerazione.h on each engine.
#include "platform/dati/BloccoNumerazione.h"

#include <cctype>
#include <string>

#include "platform/dati/ErroriDati_Messaggi.h"
#include "platform/dati/Motore.h"
#include "platform/dati/Transazioni.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Testo.h"
#include "platform/linguaggio/TestiMessaggi.h"

namespace dati {

int32_t ChiaveNumerazione(const std::string& tabella) {
  // FNV-1a of the name folded: the same key in every program, whatever
  // its build, with no table of names to keep.
  uint32_t h = 2166136261u;
  for (unsigned char ch : tabella) {
    h ^= static_cast<uint32_t>(std::tolower(ch));
    h *= 16777619u;
  }
  return static_cast<int32_t>(h | 0x80000000u);
}

void BloccaNumerazione(Connessione& c, const std::string& tabella, int16_t anno) {
  if (LivelloTransWorkspace() == 0)
    vb::Solleva(ErrSenzaTransazione, messaggi::Testo(MsgErroriDati::NumerazioneSenzaTransazione));
  // SQLite: BEGIN IMMEDIATE here, not at the first write.
  PartecipaTransazione(c);
  if (c.Tipo() != TipoMotore::Server) return;
  // Asked while the transaction is still empty, the level costs nothing
  // (it is the session's) and holds before the wait's snapshot; a
  // transaction already begun at a stricter level refuses it, and is told
  // below from the level the server reports.
  try {
    c.Esegui("SET TRANSACTION ISOLATION LEVEL READ COMMITTED");
  } catch (const vb::Errore& e) {
    if (e.Number() != ErrOdbc) throw;
  }
  Risultato r;
  try {
    r = c.Interroga("SELECT pg_advisory_xact_lock(?, ?) IS NULL, current_setting('transaction_isolation')",
                    {vb::Variant(ChiaveNumerazione(tabella)), vb::Variant(static_cast<int32_t>(anno))});
  } catch (const vb::Errore& e) {
    if (e.Number() != ErrBloccato) throw;
    vb::Solleva(ErrBloccato, messaggi::Testo(MsgErroriDati::NumerazioneOccupata, {std::to_string(anno)}));
  }
  const std::string livello =
      r.righe.empty() || r.righe[0].size() < 2 ? std::string() : r.righe[0][1].ToString();
  if (livello != "read committed" && livello != "read uncommitted")
    vb::Solleva(ErrOperazioneNonValida,
                messaggi::Testo(MsgErroriDati::NumerazioneIsolamento, {vb::UCase(livello)}));
}

}  // namespace dati
