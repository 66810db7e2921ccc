#pragma once
// The company database and the common menu database as this program knows
// them: every table and column its SQL reads or writes, with the kind of
// each column, the primary key and the unique indexes. One description
// serves both engines; CreaSchema turns it into each engine's DDL, written
// with the declared types the catalog readers map back to TipoCampo.
#include <string>
#include <vector>

#include "platform/dati/Motore.h"

namespace dati {

const std::vector<TabellaCat>& SchemaDitta();
const std::vector<TabellaCat>& SchemaMenu();

// Creates the tables that do not exist yet, with their keys and indexes,
// widens on the server the columns an existing table holds narrower than
// the description (IstruzioniColonneDaAllargare), then drops the
// connection's cached catalog. On the server the runtime functions and the
// case-insensitive collation go in first. On SQLite the checks of the
// values each column can hold (triggers) that a file holds in an earlier
// wording are written again in the current one, which refuses the same
// values (a column the file holds narrower keeps its narrower bounds); a
// file that cannot be written keeps them.
void CreaSchema(Connessione& c, const std::vector<TabellaCat>& tabelle);

// A table as an engine's catalog read it, with its table, column and key
// names spelt as the schema spells them when it is a table of the schema
// (the server folds the names it is given to lower case).
void GrafiaDelloSchema(TabellaCat& t);

// The statements CreaSchema runs for one table, in order (CREATE TABLE,
// indexes, on SQLite the triggers that check the values, and on the server
// the column comments that tell flags and bytes from 16-bit integers).
std::vector<std::string> IstruzioniTabella(const TabellaCat& t, TipoMotore motore);

// The statements that add to an existing table the columns of `t` it lacks
// (nullable, with the declared types of IstruzioniTabella).
std::vector<std::string> IstruzioniColonneMancanti(const TabellaCat& t, const TabellaCat& esistente,
                                                  TipoMotore motore);

// The statements that widen on the server the 32-bit integer columns of `t`
// that `esistente` holds as 16-bit (a database made before the column was
// widened), its values kept. A SQLite file keeps the kind it was made with.
std::vector<std::string> IstruzioniColonneDaAllargare(const TabellaCat& t, const TabellaCat& esistente,
                                                      TipoMotore motore);

}  // namespace dati
