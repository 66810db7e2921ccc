#pragma once
// A select with a condition added (Traduci's `condizione`: a recordset's
// row read again by its key) translated by shape, as the statements the
// program sends are: the key's values change at every row, the text around
// them does not.
#include <cstddef>
#include <optional>
#include <string_view>

#include "platform/dati/Traduttore.h"

namespace dati {

// The shape of `sql` with `condizione` added: the statement's literals,
// then the condition's, each at its offset past the statement's end plus
// one. False when either cannot be read so.
bool FormaConCondizione(std::string_view sql, std::string_view condizione, Forma& forma);
// The same from the shape of `sql` already read (`formaSql`, of a statement
// of `lunghezzaSql` bytes): only the condition is read.
bool FormaConCondizione(const Forma& formaSql, size_t lunghezzaSql, std::string_view condizione, Forma& forma);
// The mould of `sql` with `condizione` added (of shape `forma`, translated
// as `tradotta` by Traduci with the same condition); nothing when it
// depends on its literals' values, or the condition holds a sub-select.
std::optional<Stampo> StampoConCondizione(std::string_view sql, std::string_view condizione, const Forma& forma,
                                          const Traduzione& tradotta, TipoMotore motore, const Catalogo& catalogo);

}  // namespace dati
