#pragma once
// The lock of a document of 2026 as the tests take it: by default a DDT, as
// the DDT window asks it ("Il DDT"). What varies is the state, the number,
// the caller's variables and the few options a test is about.
#include <cstdint>
#include <string>

#include "services/ComLock.h"

namespace prova {

// The arguments of BloccaDoc a test may name besides those of Blocca; no
// parent document.
struct OpzioniBlocco {
  std::string tipo = "D";
  std::string nomeDoc = "Il DDT";
  int16_t soloVerifica = 0;
  int16_t accettaPropri = 0;
  std::string* statoTrovato = nullptr;
  long* errore = nullptr;
  std::string* descErrore = nullptr;
};

inline int16_t Blocca(const std::string& stato, int32_t numero, int16_t& nuovo, int16_t msg, std::string& chiave,
                      std::string& utente, std::string& gestione, std::string& varie, const OpzioniBlocco& o = {}) {
  return ComLock::BloccaDoc({.psStato = stato, .psTipo = o.tipo, .piAnno = 2026, .plNumReg = numero, .piNuovo = nuovo,
                             .piMsg = msg, .psKey = chiave, .psNomeDoc = o.nomeDoc, .psUtente = utente,
                             .psGestione = gestione, .psVarie = varie, .piSoloVerifica = o.soloVerifica,
                             .piAccettaPropri = o.accettaPropri, .psStatoTrovato = o.statoTrovato, .plErrore = o.errore,
                             .psDescErrore = o.descErrore});
}

}  // namespace prova
