#pragma once
// What a piece of code wrote, read back from the company database by the
// test that checks it: a single value (the query names its column V), or
// rows as one line of text a test compares at a glance.
#include <string>
#include <vector>

#include "platform/dati/GestDatabase.h"
#include "platform/dati/GestRecordset.h"
#include "platform/linguaggio/Variant.h"

namespace prova {

// Column V of the first row `sql` selects; Null when it selects none.
inline vb::Variant PrimoValore(dati::GestDatabase& db, const std::string& conn, const std::string& sql) {
  dati::GestRecordset rs;
  const std::string k = rs.ApriRecordset(db, conn, "", sql);
  vb::Variant v = rs.NessunRecord(k) ? vb::Variant(vb::Null) : rs.LeggiCampo(k, "V");
  rs.ChiudiRecordset(k);
  return v;
}

// The same as a number: 0 for no row or Null (a Sum over no rows).
inline double PrimoNumero(dati::GestDatabase& db, const std::string& conn, const std::string& sql) {
  const vb::Variant v = PrimoValore(db, conn, sql);
  return v.IsNull() ? 0 : v.ToDouble();
}

// The rows `sql` selects, the fields `campi` of a row joined by ":" (Null
// shown as "<Null>"), the rows by " ".
inline std::string Elenco(dati::GestDatabase& db, const std::string& conn, const std::string& sql,
                          const std::vector<std::string>& campi) {
  dati::GestRecordset rs;
  const std::string k = rs.ApriRecordset(db, conn, "", sql);
  std::string s;
  for (; !rs.NessunRecord(k) && !rs.FineRec(k); rs.ProssimoRec(k)) {
    if (!s.empty()) s += " ";
    for (size_t i = 0; i < campi.size(); ++i) {
      const vb::Variant v = rs.LeggiCampoNull(k, campi[i]);
      s += (i ? ":" : "") + (v.IsNull() ? std::string("<Null>") : v.ToString());
    }
  }
  rs.ChiudiRecordset(k);
  return s;
}

// Column T of every row `sql` selects, each followed by ";".
inline std::string ColonnaT(dati::GestDatabase& db, const std::string& conn, const std::string& sql) {
  dati::GestRecordset rs;
  const std::string k = rs.ApriRecordset(db, conn, "", sql);
  std::string v;
  for (; !rs.FineRec(k); rs.ProssimoRec(k)) v += rs.LeggiCampo(k, "T").ToString() + ";";
  rs.ChiudiRecordset(k);
  return v;
}

}  // namespace prova
