#pragma once
// A read as the SQLite engine prepares it: its comparisons with a code or a
// whole number written in (the key of the row a window moves to, the
// customer whose totals it shows) made parameters, so that the next read of
// the same shape with other values runs on the statement prepared for the
// first one instead of being parsed and planned anew.
//
// Only what a parameter cannot change is taken out: a text or a whole
// number compared (=, <>, <, >, <=, >=) with something that is no literal,
// in a WHERE, ON or HAVING, and in no select list (a subquery of a result
// column included). A result's names, its columns' kinds, a sort by
// position, a LIMIT, a LIKE pattern, a constant test such as (1 = 0) and a
// 0 or a 1 (which SQLite's planner weighs apart) stay as written. A number with decimals stays too: SQLite reads its
// text with its own conversion, which a parameter would not repeat to the
// last digit.
//
// Reads the SQLite dialect the translation writes, and any other: a text
// it cannot follow, or one with parameters of its own, gives nothing.
#include <string>
#include <string_view>
#include <vector>

namespace dati::sqlite {

struct ValoreLegato {
  bool testo = false;
  long long numero = 0;
  std::string stringa;  // a text's value, its quotes undone
};

struct LetturaLegata {
  std::string forma;  // the text with a "?" in each value's place
  std::vector<ValoreLegato> valori;
};

// False, and `l` empty, when nothing of `sql` is taken out.
bool LetturaLegataDi(std::string_view sql, LetturaLegata& l);

}  // namespace dati::sqlite
