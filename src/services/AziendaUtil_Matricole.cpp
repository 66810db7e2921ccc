// The serial-number operation of a warehouse causal, and the whole-item
// test of the causal lists the settings hold.
#include "common/AziendaUtil.h"
#include "platform/linguaggio/Testo.h"

namespace AziendaUtil {

// Compares whole items, ignoring blanks around them: 12 is found in "11, 12" but not in "112,120".
bool CodiceInElenco(const std::string& psCodice, const std::string& psElenco) {
  const std::string codice = vb::Trim(psCodice);
  // Without this test a blank code would match the empty item in "1,,2".
  if (codice.empty()) return false;
  for (const std::string& voce : vb::Split(psElenco, ","))
    if (vb::UgualeTesto(vb::Trim(voce), codice)) return true;
  return false;
}

std::string CalcMatrTipOpe(const std::string& psTipoMov, const std::string& psCarScar, const std::string& psProv,
                           const std::string& psSegno, const std::string& psCausaliRientro,
                           const std::string& psCausale, const std::string& psCausaliNoMovCar) {
  auto eq = [](const std::string& a, const char* b) { return vb::UgualeTesto(a, b); };
  if (eq(psTipoMov, "I")) return "I";
  if (eq(psTipoMov, "V")) return "";
  if (eq(psSegno, "+") && eq(psCarScar, "S")) return "S";
  if (eq(psSegno, "-") && eq(psCarScar, "C")) return "F";
  if ((eq(psSegno, "+") && eq(psCarScar, "C")) || (eq(psSegno, "-") && eq(psCarScar, "S"))) {
    // The return list is checked before psProv, so a listed causal gives G even when psProv is C.
    if (CodiceInElenco(psCausale, psCausaliRientro)) return "G";
    return eq(psProv, "C") ? "R" : "C";
  }
  // A causal that neither loads nor unloads gives C if it is listed, otherwise no operation.
  if (eq(psCarScar, "N") && CodiceInElenco(psCausale, psCausaliNoMovCar)) return "C";
  return "";
}

}  // namespace AziendaUtil
