#pragma once
// The state of module RipriDdt shared by its files; lives for the whole
// program.
#include <cstdint>
#include <string>

#include "platform/dati/GestRecordset.h"
#include "platform/linguaggio/Errore.h"
#include "stock/RipriDdt.h"

namespace RipriDdt {

struct Modulo {
  dati::GestRecordset rs;      // the selection and the movement recordsets
  int16_t errori = 0;          // failures of the run
  int32_t contatore = 0;       // position on the progress bar
  std::string livelli = "N";   // "Mag.GesTaglie" at the start of the run
  std::string trattamento = "NT";
  EsitoRipristino esito;       // of the run
};
Modulo& Mod();
// Keeps the error met as the run's cause when none is kept yet, without
// counting a failure (the caller counts it where it decides the outcome).
void NotaCausa(long plNumero, const std::string& psDescrizione);
// Whether the error is the loss of the database server: noted for the run
// (EsitoRipristino::serverPerso), its cause kept, when it is.
bool ServerPerso(const vb::Errore& e);

}  // namespace RipriDdt
