// What the server's database holds, read from its system catalogs: the
// tables and views of the current schema, their columns with the kind the
// program sees (the column's comment tells a flag or a byte stored as
// int2), primary keys and unique indexes.
#include <string>
#include <utility>
#include <vector>

#include "platform/dati/MotoreOdbc_Interno.h"
#include "platform/dati/Schema.h"
#include "platform/linguaggio/Testo.h"

namespace dati::odbc {

TipoCampo TipoServer(const std::string& tipo, int scala, const std::string& nota) {
  const std::string n = vb::LCase(vb::Trim(nota));
  if (tipo == "varchar" || tipo == "bpchar" || tipo == "char" || tipo == "name" || tipo == "citext" ||
      tipo == "uuid")
    return TipoCampo::Testo;
  if (tipo == "text" || tipo == "json" || tipo == "jsonb" || tipo == "xml") return TipoCampo::Memo;
  if (tipo == "int2") {
    if (n == "sino") return TipoCampo::SiNo;
    if (n == "byte") return TipoCampo::Byte;
    return TipoCampo::Intero;
  }
  if (tipo == "int4" || tipo == "int8" || tipo == "oid") return TipoCampo::Lungo;
  if (tipo == "numeric") return scala == 4 ? TipoCampo::Importo : TipoCampo::Doppio;
  if (tipo == "money") return TipoCampo::Importo;
  if (tipo == "float4" || tipo == "float8") return TipoCampo::Doppio;
  if (tipo == "timestamp" || tipo == "timestamptz" || tipo == "date" || tipo == "time" || tipo == "timetz")
    return TipoCampo::Data;
  if (tipo == "bool" || tipo == "bit") return TipoCampo::SiNo;
  return TipoCampo::Ignoto;
}

const Catalogo& ConnessioneOdbc::LeggiCatalogoDentro() {
  if (catalogoLetto_) return catalogo_;
  catalogo_.Svuota();
  // Domains read as their base type; lengths and scales come out of the
  // type modifier.
  const Risultato col = Interroga(
      "SELECT c.relname::text, a.attname::text, "
      " (CASE WHEN t.typtype = 'd' THEN b.typname ELSE t.typname END)::text, "
      " (CASE WHEN t.typtype = 'd' THEN t.typtypmod ELSE a.atttypmod END)::int, "
      " a.attnotnull::int, "
      " (a.attidentity <> '' OR coalesce(pg_get_expr(d.adbin, d.adrelid), '') LIKE 'nextval(%')::int, "
      " coalesce(col_description(c.oid, a.attnum), '')::text "
      "FROM pg_class c "
      "JOIN pg_namespace s ON s.oid = c.relnamespace "
      "JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
      "JOIN pg_type t ON t.oid = a.atttypid "
      "LEFT JOIN pg_type b ON b.oid = t.typbasetype "
      "LEFT JOIN pg_attrdef d ON d.adrelid = c.oid AND d.adnum = a.attnum "
      "WHERE s.nspname = current_schema() AND c.relkind IN ('r', 'p', 'v', 'm', 'f') "
      "ORDER BY c.relname, a.attnum",
      {}, nullptr);
  std::vector<TabellaCat> tabelle;
  for (const auto& r : col.righe) {
    const std::string tabella = vb::LCase(r[0].ToString());
    if (tabelle.empty() || tabelle.back().nome != tabella) {
      tabelle.emplace_back();
      tabelle.back().nome = tabella;
    }
    ColonnaCat c;
    c.nome = vb::LCase(r[1].ToString());
    const std::string tipo = r[2].IsNull() ? std::string() : r[2].ToString();
    const int mod = r[3].IsNull() ? -1 : r[3].ToLong();
    int scala = -1;
    if (tipo == "numeric" && mod >= 4) scala = (mod - 4) & 0xFFFF;
    c.tipo = TipoServer(tipo, scala, r[6].ToString());
    if (c.tipo == TipoCampo::Testo && (tipo == "varchar" || tipo == "bpchar") && mod >= 4) c.lunghezza = mod - 4;
    c.obbligatoria = r[4].ToLong() != 0;
    c.autoincremento = r[5].ToLong() != 0;
    tabelle.back().colonne.push_back(std::move(c));
  }
  // Primary key and unique indexes, columns in key order; an index over an
  // expression or a partial one is no key.
  const Risultato chiavi = Interroga(
      "SELECT c.relname::text, i.indexrelid::int8, i.indisprimary::int, a.attname::text "
      "FROM pg_index i "
      "JOIN pg_class c ON c.oid = i.indrelid "
      "JOIN pg_namespace s ON s.oid = c.relnamespace "
      "CROSS JOIN LATERAL unnest(i.indkey::int2[]) WITH ORDINALITY k(num, pos) "
      "JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum = k.num "
      "WHERE s.nspname = current_schema() AND (i.indisprimary OR i.indisunique) "
      " AND i.indpred IS NULL AND NOT (0 = ANY (i.indkey::int2[])) AND k.pos <= i.indnkeyatts "
      "ORDER BY c.relname, i.indisprimary DESC, i.indexrelid, k.pos",
      {}, nullptr);
  for (auto& t : tabelle) {
    double indice = -1;
    for (const auto& r : chiavi.righe) {
      if (vb::LCase(r[0].ToString()) != t.nome) continue;
      const std::string campo = vb::LCase(r[3].ToString());
      if (r[2].ToLong() != 0) {
        t.chiave.push_back(campo);
        continue;
      }
      const double id = r[1].ToDouble();
      if (id != indice) {
        t.uniche.emplace_back();
        indice = id;
      }
      t.uniche.back().push_back(campo);
    }
    // The server keeps the names folded to lower case; captions and field
    // names show them as the program's schema spells them.
    GrafiaDelloSchema(t);
    catalogo_.Aggiungi(std::move(t));
  }
  catalogoLetto_ = true;
  return catalogo_;
}

}  // namespace dati::odbc
