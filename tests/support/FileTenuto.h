#pragma once
// The company file held by another program: a second connection with its
// write transaction open until released, for the tests of what the program
// does and tells when it cannot write.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

namespace prova {

class FileTenuto {
 public:
  explicit FileTenuto(const std::string& file) {
    if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) ADD_FAILURE() << "file non aperto";
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) ADD_FAILURE() << "non tenuto";
  }
  void Rilascia() {
    if (!db_) return;
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
    db_ = nullptr;
  }
  ~FileTenuto() { Rilascia(); }
  FileTenuto(const FileTenuto&) = delete;
  FileTenuto& operator=(const FileTenuto&) = delete;

 private:
  sqlite3* db_ = nullptr;
};

}  // namespace prova
