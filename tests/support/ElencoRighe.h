#pragma once
// The rows a query selects as one line of text a test compares at a glance,
// each row written as the test wants it (its own separators, its figures
// masked as the window shows them).
#include <string>

#include "platform/dati/GestDatabase.h"
#include "platform/dati/GestRecordset.h"

namespace prova {

// The rows `sql` selects in order, each as `riga(rs, k)` writes it, joined
// by " ".
template <class Fn>
std::string ElencoRighe(dati::GestDatabase& db, const std::string& conn, const std::string& sql, Fn riga) {
  dati::GestRecordset rs;
  const std::string k = rs.ApriRecordset(db, conn, "", sql);
  std::string s;
  if (!rs.NessunRecord(k)) rs.PrimoRec(k);
  for (; !rs.NessunRecord(k) && !rs.FineRec(k); rs.ProssimoRec(k)) {
    if (!s.empty()) s += " ";
    s += riga(rs, k);
  }
  rs.ChiudiRecordset(k);
  return s;
}

}  // namespace prova
