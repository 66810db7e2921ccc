// Small routines shared by every form: the code behind FunVarie.h, where its
// purpose is told. Its other parts: FunVarie_Campi.cpp, FunVarie_Suoni.cpp.
#include "common/FunVarie.h"

#include <cstdint>

#include "common/Comuni_Messaggi.h"
#include "common/Globali.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Testo.h"

namespace FunVarie {

std::string LeggiParIni(const std::string& psSezione, const std::string& psChiave,
                        const std::string& psDefault, std::string& psValore) {
  const auto& fc = vb::FunzioniComuni::Istanza();
  const Globali& g = G();
  long n = fc.LeggiIni(psSezione, psChiave, vb::Variant(psDefault), psValore, g.gsFileIni, g.gsFileIniDb);
  // The legacy took the length as a 16-bit integer, which a longer value
  // overflows: the error names where that value is written, for the user
  // to mend it, rather than leave its reader to guess.
  if (n > INT16_MAX) {
    std::string letto;
    const std::string file =
        !g.gsFileIni.empty() && fc.LeggiIniFile(psSezione, psChiave, vb::Variant(""), letto, g.gsFileIni) > 0
            ? g.gsFileIni
            : g.gsFileIniDb;
    vb::Solleva(vb::ErrOverflow,
                messaggi::Testo(MsgComuni::ValoreIniTroppoLungo,
                                {file, psSezione, psChiave, std::to_string(n), std::to_string(INT16_MAX)}),
                kOrigineIni);
  }
  return std::to_string(static_cast<int16_t>(n));
}

int ArrotConfronta(const vb::Variant& pvPrimo, const vb::Variant& pvSecondo,
                   std::optional<int> pvEsp) {
  if (pvSecondo.IsNull()) {
    // Text length of the first value: Empty and "" have none, Null neither.
    if (pvPrimo.IsNull() || pvPrimo.IsEmpty()) return pvPrimo.IsNull() ? 1 : 0;
    return vb::Len(pvPrimo.ToString()) == 0 ? 0 : 1;
  }
  const auto& fc = vb::FunzioniComuni::Istanza();
  double a = fc.Arrotonda(pvPrimo, {.esponente = pvEsp});
  double b = fc.Arrotonda(pvSecondo, {.esponente = pvEsp});
  return a < b ? -1 : a == b ? 0 : 1;
}

}  // namespace FunVarie
