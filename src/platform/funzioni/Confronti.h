#pragma once
// The two tests the forms make of their texts at every turn: is it the
// code they look for, is there anything in it. Written once here, so that
// every window compares keys, parameters and boxes the same way (letter
// case aside, blanks counted as nothing) and a form's own source does not
// carry a copy of its own. Where a caller means something else (a grid
// cell whose blanks around the text are padding) the name says so.
#include <string>

#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Testo.h"
#include "platform/linguaggio/Variant.h"

namespace vb {

// The same text, letter case aside ("s" is "S", "È" is "è"); accents and
// blanks count.
inline bool Uguale(const std::string& a, const std::string& b) { return UgualeTesto(a, b); }

// As Uguale, once the blanks around `a` are dropped: for a code read from a
// cell or a parameter padded to its width, compared with a bare code.
inline bool UgualeSenzaSpazi(const std::string& a, const std::string& b) { return UgualeTesto(Trim(a), b); }

// Nothing in it: no text, or blanks only. Empty, Null and Missing are empty
// too; a number, 0 included, is a value (FunzioniComuni::Vuoto).
inline bool Vuoto(const std::string& s) { return FC().Vuoto(Variant(s)); }
inline bool Vuoto(const Variant& v) { return FC().Vuoto(v); }

}  // namespace vb
