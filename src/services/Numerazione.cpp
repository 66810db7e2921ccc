// Numerazione (services/Numerazione.h): the numbering's lock, then the
// highest number read on the same connection, inside the same transaction.
#include "services/Numerazione.h"

#include "common/Globali.h"
#include "platform/dati/BloccoNumerazione.h"
#include "platform/dati/GestDatabase.h"
#include "services/ComLock.h"
#include "services/DbDitta.h"

namespace Numerazione {

int32_t ProssNumBloccato(int16_t piAnno, const std::string& psTabella, const std::string& psColonna) {
  dati::BloccaNumerazione(servizi::DbDitta().Motore(G().gsConnAzienda), psTabella, piAnno);
  // Inside the transaction the read runs on the connection that holds the
  // lock, and sees every number committed before it was granted.
  return ComLock::CalcProssNum(piAnno, psTabella, psColonna);
}

}  // namespace Numerazione
