#pragma once
// The literal of the legacy dialect a value enters a statement as, in the
// data layer so that the data layer's own writers (the demo company) need
// nothing above it. The rest of the program writes it through
// FunzioniComuni::ValoreSql, where the forms are told and which hands over
// to this one; the layering test lets no other folder include this header.
#include <string>

#include "platform/linguaggio/Variant.h"

namespace dati {

// The literal of a value of kind 2 Integer, 3 Long, 5 Double, 6 Currency,
// 7 Date, 8 text, 11 Boolean (17 Byte and 4 Single as their kin); raises
// 13 for a text that is no number for a number kind, 5 for another kind.
std::string LetteraleSql(const vb::Variant& valore, int tipo);

}  // namespace dati
