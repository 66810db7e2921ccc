#pragma once
// What the tests of the line's columns share: where each list of them is
// written, named in the failures so that a column added to the line and
// missed in one place says which place; and the working lines' table as
// the schema makes it.
#include <gtest/gtest.h>

#include "platform/dati/Schema.h"
#include "platform/linguaggio/Testo.h"

namespace prova::colonne_riga {

inline constexpr const char* kSchema = "Dettaglio() in src/platform/dati/Schema.cpp";
inline constexpr const char* kTabella = "TabellaCampi in src/ddt/lines/frmDDTDett_Campi.cpp";
inline constexpr const char* kBox = "src/ddt/lines/frmDDTDett_Controlli.cpp";
inline constexpr const char* kGriglia = "kColonneStandard in src/ddt/lines/frmDDTDett_Util.h";

// The working lines' table of the company schema (an empty one, and a
// failure, when the schema lacks it).
inline const dati::TabellaCat& RigheDiLavoro() {
  for (const dati::TabellaCat& t : dati::SchemaDitta())
    if (vb::UgualeTesto(t.nome, "DdtDettApp")) return t;
  ADD_FAILURE() << "DdtDettApp assente da " << kSchema;
  static const dati::TabellaCat vuota;
  return vuota;
}

}  // namespace prova::colonne_riga
