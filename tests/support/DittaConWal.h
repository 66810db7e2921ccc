#pragma once
// An SQLite company whose -wal file holds a save, for the tests of the cut
// the event loops make when a company is left alone
// (dati::SvuotaWalInattivi), with the cut's clock in the test's hands for
// as long as the object lives.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "platform/dati/Motore.h"
#include "platform/dati/MotoreSQLite.h"
#include "support/CartellaTemp.h"

namespace prova {

class DittaConWal {
 public:
  // `passo`: how far the clock goes on at each look (none: only when the
  // test moves `ora`).
  explicit DittaConWal(std::chrono::seconds passo = std::chrono::seconds(0)) {
    db->Esegui("CREATE TABLE t (v BLOB)");
    db->Esegui("INSERT INTO t VALUES (randomblob(20000))");
    dati::ImpostaOrologioWal([this, passo] { return ora += passo; });
  }
  ~DittaConWal() { dati::ImpostaOrologioWal(nullptr); }
  DittaConWal(const DittaConWal&) = delete;
  DittaConWal& operator=(const DittaConWal&) = delete;

  std::uintmax_t Wal() const {
    std::error_code ec;
    const auto n = std::filesystem::file_size(file + "-wal", ec);
    return ec ? std::uintmax_t{0} : n;
  }

  CartellaTemp dir{"wal"};
  std::string file = dir.Percorso("ditta.db");
  std::unique_ptr<dati::Connessione> db = dati::ApriSQLite(file, true);
  std::chrono::steady_clock::time_point ora = std::chrono::steady_clock::now();
};

}  // namespace prova
