#pragma once
// Translation of the legacy file-database SQL into each engine's dialect.
// The statement is read by a real tokenizer and parser, resolved against the
// catalog of the database (so that "T.*" expands, column kinds are known
// and the result columns carry their table), then written out anew:
//  - "&" joins texts with Null as empty; iif, IsNull, Nz, the VBA functions
//    (ucase, mid, year, val, ...) become calls of the engine's runtime
//    functions of the same meaning;
//  - True/False are -1/0; "*" and "?" wildcards keep their meaning in Like;
//  - text comparisons ignore letter case (stored columns carry the engine's
//    case-insensitive collation, other text comparisons get it explicitly);
//  - date literals #...# (ISO, or month first as the dialect has it);
//  - Top n with an order keeps also the rows tied with the n-th, Top n
//    Percent that share of the rows rounded up; without an order, the
//    first n rows;
//  - Nulls sort first in ascending order and last in descending order, on
//    the server too;
//  - joined UPDATE and DELETE ("DELETE T.* FROM T INNER JOIN ...") are
//    rewritten through the row identity of the target table.
// A statement it cannot read raises 3075 naming the position, one nested
// too deep 3360, an unknown function 3085: nothing reaches an engine
// half-translated.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dati/Motore.h"

namespace dati {

struct ColonnaUscita {
  std::string nome;          // name the program reads it by
  std::string qualificatore; // table or alias it comes from ("" for expressions)
  std::string tabellaBase;   // stored table, when the column is a stored one
  std::string colonnaBase;
  TipoCampo tipo = TipoCampo::Ignoto;
};

struct Traduzione {
  enum Tipo { Select, Insert, Update, Delete, Ddl } tipo = Select;
  std::string sql;
  std::vector<ColonnaUscita> colonne;  // Select only
  // Select over a table whose whole primary key is among the columns: the
  // table a recordset may write to ("" when none).
  std::string tabellaAggiornabile;
  bool modificaSchema = false;
  bool unione = false;
};

// `condizione`, when given, is ANDed into the WHERE of the (first) select:
// a recordset read again with a narrower condition.
Traduzione Traduci(std::string_view sql, TipoMotore motore, const Catalogo& catalogo,
                   std::string_view condizione = {});

// The last rows of a select read from its end: the same select in the
// opposite order, its first `righe` rows (the last ones of `sql`, the
// last first). `colonne` names, for each key of the order, the result
// column holding its value, so that the reader can tell two rows tied on
// the order (whose places the order leaves to the engine). Empty `sql`
// when the select cannot be read so: no order, a union, a TOP, a key of
// the order that is not among the columns.
struct DallaFine {
  std::string sql;
  std::vector<int> colonne;
};
DallaFine TraduciDallaFine(std::string_view sql, TipoMotore motore, const Catalogo& catalogo, long righe);

// ---- translations kept by shape
//
// The program sends the same statements again and again with other codes
// and numbers in them (a row read by its key, then the next one). Parsing
// and writing each anew costs more than the engine's own work on it, so a
// statement's translation is kept as the text around its literals and the
// next statement of the same shape is translated by putting its own
// literals back in their places.

// The shape of a statement: its tokens with every text and number literal
// made a mark of its kind (a number's kind tells a whole number from one
// with decimals, which the translation types apart), and those literals in
// the order they are written. The number of a TOP and the positions of an
// ORDER BY are no literals: they stay in the shape as written.
struct Forma {
  struct Letterale {
    bool testo = false;  // a quoted text; else a number as written
    std::string valore;
    size_t pos = 0;      // byte offset in the statement
  };
  std::string chiave;
  std::vector<Letterale> letterali;
};
// False when the statement cannot be read so (its translation tells why).
bool FormaDi(std::string_view sql, Forma& forma);

// A translation as the text around the literals of its statement: the same
// for every statement of its shape, since none of its literals decided
// anything but its own place in the text.
struct Stampo {
  struct Posto {
    size_t letterale = 0;  // index in Forma::letterali
    bool meno = false;     // a number written after a minus sign that took it in
  };
  std::vector<std::string> pezzi;  // one more than the places
  std::vector<Posto> posti;
};
// The mould of statement `sql` (of shape `forma`, translated as
// `tradotta`); nothing when its translation depends on the values of its
// literals (a TOP, a position in ORDER BY, a number compared with a text on
// the server) or does not come back the same.
std::optional<Stampo> StampoDi(std::string_view sql, const Forma& forma, const Traduzione& tradotta,
                               TipoMotore motore, const Catalogo& catalogo);
// The translation of a statement of the mould's shape, its literals `forma`
// put back in their places.
std::string Componi(const Stampo& stampo, const Forma& forma);

}  // namespace dati
