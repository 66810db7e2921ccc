#pragma once
// Tokens of the legacy file-database SQL dialect.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace dati::sql {

enum class TipoToken {
  Nome,       // identifier or keyword (keywords are recognised by the parser)
  NomeQuot,   // [bracketed] or `quoted` identifier: never a keyword
  Numero,
  Testo,      // '...' or "..." literal, value unescaped
  DataLit,    // #...# literal, value between the marks
  Simbolo,    // operators and punctuation
  Fine,
};

struct Token {
  TipoToken tipo;
  std::string testo;  // identifiers as written; literal values unescaped
  size_t pos;         // 0-based byte offset in the statement
};

// Splits a statement; raises 3075 naming the position on a character or
// literal it cannot read (an unterminated string, a stray symbol).
std::vector<Token> Analizza(std::string_view sql);

// The same tokens handed one by one to `emetti` (kind, text, offset), with
// no list built: the text of a quoted literal is its unescaped value and
// lives only until the next token.
void Scandisci(std::string_view sql, const std::function<void(TipoToken, std::string_view, size_t)>& emetti);

}  // namespace dati::sql
