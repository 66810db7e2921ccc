#pragma once
// The statements SQLite runs, with their values, on every handle of the
// process opened after TracciaOgniConnessione(): the engine's writing
// handle and its reading ones alike. Recorded while Tracciate() points at
// a list.
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dati/RuntimeSQLite.h"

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

// In the order they ran, on one handle: the reads of the reading handles
// without the snapshots they opened and closed around them.
inline std::vector<std::string> SuUnHandle(const std::vector<Tracciata>& t) {
  const void* scrive = nullptr;
  for (const auto& x : t)
    if (x.sql.rfind("BEGIN IMMEDIATE", 0) == 0) scrive = x.handle;
  std::vector<std::string> out;
  for (const auto& x : t) {
    const bool controllo = x.sql.rfind("BEGIN", 0) == 0 || x.sql.rfind("COMMIT", 0) == 0 ||
                           x.sql.rfind("ROLLBACK", 0) == 0 || x.sql.rfind("END", 0) == 0;
    if (controllo && x.handle != scrive) continue;
    out.push_back(x.sql);
  }
  return out;
}

// A copy of the file as it stands (WAL included), for a raw run. Written
// to the disk before it is handed back: its pages left in the cache would
// be flushed by the next commit that makes the file system journal (a WAL
// that grows), the program's own timed save among them.
inline void CopiaFile(const std::string& file, const std::string& copia) {
  std::filesystem::remove(copia);
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_exec(db, ("VACUUM INTO '" + copia + "'").c_str(), nullptr, nullptr, nullptr);
  sqlite3_close(db);
  if (const int fd = ::open(copia.c_str(), O_RDONLY); fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

// A handle of its own on a file, with the engine's run-time functions the
// statements call and the schema already read: the program's handles read
// theirs when they opened, long before the actions the benches time, and a
// company's schema (some 640 KB of SQL) is read at the first statement.
class Crudo {
 public:
  explicit Crudo(const std::string& file) {
    sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    dati::sqlite::RegistraRuntime(db_, &errore_);
    sqlite3_exec(db_, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
  }
  ~Crudo() { sqlite3_close(db_); }
  Crudo(const Crudo&) = delete;
  Crudo& operator=(const Crudo&) = delete;

  // The statements, each prepared and stepped to its end: ms in all;
  // `falliti` counts those that did not run.
  double Esegui(const std::vector<std::string>& istruzioni, long& falliti) {
    falliti = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (const std::string& sql : istruzioni) {
      sqlite3_stmt* st = nullptr;
      if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &st, nullptr) != SQLITE_OK || !st) {
        if (std::getenv("BENCH_DEBUG")) std::printf("raw: %s | %.150s\n", sqlite3_errmsg(db_), sql.c_str());
        ++falliti;
        continue;
      }
      int rc;
      while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      }
      if (rc != SQLITE_DONE) {
        if (std::getenv("BENCH_DEBUG")) std::printf("raw: %s | %.150s\n", sqlite3_errmsg(db_), sql.c_str());
        ++falliti;
      }
      sqlite3_finalize(st);
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  }

 private:
  sqlite3* db_ = nullptr;
  dati::sqlite::ErroreFunzione errore_;
};

// The statements run raw on the copy, on a handle of its own opened (its
// schema read) before the clock starts.
inline double CrudoSuCopia(const std::string& copia, const std::vector<std::string>& istruzioni, long& falliti) {
  Crudo crudo(copia);
  return crudo.Esegui(istruzioni, falliti);
}

}  // namespace bench
