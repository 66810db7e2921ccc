#pragma once
// The statements SQLite runs, with their values, on every handle of the
// process opened after TracciaOgniConnessione(): the engine's writing
// handle and its reading ones alike. Recorded while Tracciate() points at
// a list.
#include <sqlite3.h>

#include <string>
#include <vector>

namespace bench {

struct Tracciata {
  const void* handle;
  std::string sql;
};

inline std::vector<Tracciata>*& Tracciate() {
  static std::vector<Tracciata>* t = nullptr;
  return t;
}

inline int TracciaSql(unsigned, void* handle, void* p, void* x) {
  // A trigger's program announces itself as "-- TRIGGER ...": it is part
  // of the statement already recorded.
  const char* testo = static_cast<const char*>(x);
  if (!Tracciate() || (testo && testo[0] == '-' && testo[1] == '-')) return 0;
  char* s = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(p));
  if (s) {
    Tracciate()->push_back({handle, s});
    sqlite3_free(s);
  }
  return 0;
}

inline int TracciaConnessione(sqlite3* db, const char**, const sqlite3_api_routines*) {
  sqlite3_trace_v2(db, SQLITE_TRACE_STMT, TracciaSql, db);
  return SQLITE_OK;
}

inline void TracciaOgniConnessione() {
  sqlite3_auto_extension(reinterpret_cast<void (*)()>(TracciaConnessione));
}

// The texts alone.
inline std::vector<std::string> Testi(const std::vector<Tracciata>& t) {
  std::vector<std::string> out;
  for (const auto& x : t) out.push_back(x.sql);
  return out;
}

}  // namespace bench
