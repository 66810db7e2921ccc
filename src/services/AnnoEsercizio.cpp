// The warehouse fiscal year of a print date.
#include "common/AziendaUtil.h"
#include "common/Globali.h"
#include "platform/linguaggio/Errore.h"
#include "services/Impostazioni.h"
#include "services/Servizi_Messaggi.h"

namespace AziendaUtil {

// Places a date in the current fiscal year, the one before or the one after, from the year and
// limits held in the company settings. Returns 0 with piAnno set, 4 or 5 with a message when the
// date is too far back or ahead, and 3 when a value cannot be read or converted.
int16_t CalcAnnoEsercizio(const vb::Variant& pdData, int16_t& piAnno, std::string& psMsg) {
  piAnno = 0;
  try {
    // Read at every call: another program may close the year meanwhile.
    const int16_t anno = servizi::ParamDitta("Mag.AnnoCorr").ToInt();
    const vb::Date inizio = servizi::ParamDitta("Mag.DataInizio").ToDate();
    const vb::Date fine = servizi::ParamDitta("Mag.DataFine").ToDate();
    const vb::Date data = pdData.ToDate();
    if (inizio <= data && data <= fine) {
      piAnno = anno;
      psMsg.clear();
      return 0;
    }
    if (data < inizio) {
      // With a year starting 1 January 2024, 10 June 2023 gives 2023, while 31 December 2022
      // returns 4.
      if (data < inizio.Add("yyyy", -1)) {
        psMsg = messaggi::Testo(MsgServizi::DataPrimaEsercizio);
        return 4;
      }
      piAnno = static_cast<int16_t>(anno - 1);
      return 0;
    }
    if (data > fine.Add("yyyy", 1)) {
      psMsg = messaggi::Testo(MsgServizi::DataDopoEsercizio);
      return 5;
    }
    piAnno = static_cast<int16_t>(anno + 1);
    return 0;
  } catch (...) {
    piAnno = 0;
    return 3;
  }
}

}  // namespace AziendaUtil
