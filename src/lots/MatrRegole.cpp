// The serial-number states and their successions.
#include "lots/MatrRegole.h"

#include "lots/MatrRegole_Messaggi.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Testo.h"

namespace AziendaUtil {

namespace {

// Reduces a state to one capital letter, so " s " becomes 'S'. Empty or longer text becomes '\0',
// which no case of the switches matches.
char Lettera(const std::string& ps) {
  const std::string t = vb::UCase(vb::Trim(ps));
  return t.size() == 1 ? t[0] : '\0';
}

// Only "S" forbids the unload; an empty setting or any other value allows it.
bool GuastoScaricabile(const std::string& psMatrGuastoNoScar) {
  return !vb::UgualeTesto(psMatrGuastoNoScar, "S");
}

// The letters allowed before an operation.
std::string Prima(char op, const std::string& psMatrGuastoNoScar) {
  switch (op) {
    case 'C': return "F";
    case 'S': return GuastoScaricabile(psMatrGuastoNoScar) ? "CIRG" : "CIR";
    case 'G': return "S";
    case 'I': return "CGR";
    case 'F': return "CGIR";
    case 'R': return "S";
    default: return "";
  }
}

// The letters allowed after an operation (the inverse of Prima).
std::string Dopo(char op, const std::string& psMatrGuastoNoScar) {
  // Must be changed together with Prima: x stands in Dopo(y) exactly when y stands in Prima(x).
  // For example 'S' is found in Prima of 'G' and of 'R', hence "GR" here.
  switch (op) {
    case 'C': return "SIF";
    case 'S': return "GR";
    case 'G': return GuastoScaricabile(psMatrGuastoNoScar) ? "FIS" : "FI";
    case 'I': return "FS";
    case 'F': return "C";
    case 'R': return "FIS";
    default: return "";
  }
}

}  // namespace

bool VerifMatrTipOpePrec(const std::string& psTipOpe, const std::string& psTipOpePrec,
                         const std::string& psMatrGuastoNoScar) {
  const char op = Lettera(psTipOpe);
  // With no earlier movement only a load passes, so Prima is not asked.
  if (vb::FunzioniComuni::Istanza().Vuoto(vb::Variant(psTipOpePrec))) return op == 'C';
  // A stored state is one letter; anything longer is no state of the set.
  const char prec = Lettera(psTipOpePrec);
  if (prec == '\0') return false;
  // An unknown operation has an empty list and is therefore refused after any state.
  return Prima(op, psMatrGuastoNoScar).find(prec) != std::string::npos;
}

int16_t VerifMatrTipOpe(const std::string& psTipOpe, const std::string& psTipOpePrec,
                        const std::string& psTipOpeSucc, const std::string& psMatrGuastoNoScar, bool pbVerSucc) {
  // The previous state is tested first, so 1 wins when both sides fail. For the second test the
  // new operation becomes the previous state: "I" between "C" and "S" gives 0, but between "C" and
  // "R" gives 2, since "R" may only follow "S".
  if (!VerifMatrTipOpePrec(psTipOpe, psTipOpePrec, psMatrGuastoNoScar)) return 1;
  if (pbVerSucc && !VerifMatrTipOpePrec(psTipOpeSucc, psTipOpe, psMatrGuastoNoScar)) return 2;
  return 0;
}

std::string CalcMatrTipOpeComp(const std::string& psTipOpe, const std::string& psMatrGuastoNoScar,
                               bool& pbSenzaPrec, bool pbSucc) {
  const char op = Lettera(psTipOpe);
  // Set in both directions, whatever pbSucc is; only a load can open a serial's history.
  pbSenzaPrec = op == 'C';
  return pbSucc ? Dopo(op, psMatrGuastoNoScar) : Prima(op, psMatrGuastoNoScar);
}

std::string DecodMatrTipOpe(const std::string& psTipOpe, bool pbNessunMov) {
  switch (Lettera(psTipOpe)) {
    case 'C': return messaggi::Testo(MsgMatrRegole::Carico);
    case 'S': return messaggi::Testo(MsgMatrRegole::Scarico);
    case 'G': return messaggi::Testo(MsgMatrRegole::ResoRiparazione);
    case 'I': return messaggi::Testo(MsgMatrRegole::MovimentoInterno);
    case 'F': return messaggi::Testo(MsgMatrRegole::ResoFornitore);
    case 'R': return messaggi::Testo(MsgMatrRegole::Reso);
    default: return pbNessunMov ? messaggi::Testo(MsgMatrRegole::NessunMovimento) : std::string();
  }
}

}  // namespace AziendaUtil
