#pragma once
// The PostgreSQL server of the tests (scripts/pg.sh): its connect text comes
// from DDT_PG_CONNECT; each test works in a database of its own, created
// through ddt_test and dropped at the end, so tests run in parallel.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>

#include "platform/dati/Motore.h"
#include "platform/dati/Presenza.h"
#include "platform/dati/RuntimeServer.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Testo.h"
#include "support/Errori.h"

namespace prova {

inline std::string ConnessioneServer() {
  const char* c = std::getenv("DDT_PG_CONNECT");
  return c ? c : "";
}

// Value of one attribute of a plain connect text ("" when absent).
inline std::string AttributoConnessione(const std::string& testo, const std::string& chiave) {
  for (const std::string& parte : vb::Split(testo, ";")) {
    const size_t u = parte.find('=');
    if (u != std::string::npos && vb::UgualeTesto(vb::Trim(parte.substr(0, u)), chiave))
      return vb::Trim(parte.substr(u + 1));
  }
  return {};
}

// The same text with one attribute replaced (or added).
inline std::string ConAttributo(const std::string& testo, const std::string& chiave, const std::string& valore) {
  std::string out;
  bool fatto = false;
  for (const std::string& parte : vb::Split(testo, ";")) {
    if (parte.empty()) continue;
    const size_t u = parte.find('=');
    std::string p = parte;
    if (u != std::string::npos && vb::UgualeTesto(vb::Trim(parte.substr(0, u)), chiave)) {
      p = parte.substr(0, u + 1) + valore;
      fatto = true;
    }
    out += (out.empty() ? "" : ";") + p;
  }
  if (!fatto) out += ";" + chiave + "=" + valore;
  return out;
}

// The same text without one attribute.
inline std::string SenzaAttributo(const std::string& testo, const std::string& chiave) {
  std::string out;
  for (const std::string& parte : vb::Split(testo, ";")) {
    const size_t u = parte.find('=');
    if (parte.empty() || (u != std::string::npos && vb::UgualeTesto(vb::Trim(parte.substr(0, u)), chiave)))
      continue;
    out += (out.empty() ? "" : ";") + parte;
  }
  return out;
}

inline std::string NomeCasuale(const std::string& prefisso) {
  std::random_device rd;
  std::mt19937_64 g((static_cast<uint64_t>(rd()) << 32) ^ rd());
  char buf[24];
  std::snprintf(buf, sizeof buf, "%012llx", static_cast<unsigned long long>(g() & 0xFFFFFFFFFFFFULL));
  return prefisso + buf;
}

// The test program's connection for making and dropping databases, with
// the process that opened it. One for the whole program, out of the template
// below: a static of a function template is one per lambda handed to it, and
// the model's look-up, the database's making and its drop each opened their
// own.
struct Amministrazione {
  std::mutex uno;
  dati::Connessione* admin = nullptr;
  pid_t di = 0;
};
inline Amministrazione& LAmministrazione() {
  static Amministrazione a;
  return a;
}

// `f` on the test program's own connection to the server's ddt_test, for
// making and dropping databases. Opened at the first use and kept: each
// connection is a server process started and ended, tens of milliseconds of
// the server's CPU on a busy machine, and a test opened three (its model
// looked for, its database made, then dropped). Never closed: the program's
// exit ends it, where a static's destructor could run after the ODBC driver
// manager's. One that fails is given up and `f` runs once more on a new one
// (the server restarted by a test, the session ended by a test); a process
// forked from the program opens its own, never writing on its parent's.
template <typename F>
auto ConAmministrazione(F&& f) -> decltype(f(std::declval<dati::Connessione&>())) {
  Amministrazione& a = LAmministrazione();
  const std::lock_guard<std::mutex> tenuto(a.uno);
  for (int giro = 1;; ++giro) {
    if (a.admin && a.di != ::getpid()) a.admin = nullptr;  // the parent's: left alone
    if (!a.admin) {
      a.admin = dati::ApriOdbc(ConnessioneServer()).release();
      a.di = ::getpid();
    }
    try {
      return f(*a.admin);
    } catch (const vb::Errore&) {
      delete a.admin;
      a.admin = nullptr;
      if (giro >= 2) throw;
    }
  }
}

// Every other session on the database of `admin` ended by the server, and
// gone (their last words sent) before the test goes on: a program's
// sessions ended while it stands idle.
inline void TerminaAltreSessioni(dati::Connessione& admin) {
  const dati::Risultato r = admin.Interroga(
      "SELECT pid FROM pg_stat_activity WHERE datname = current_database() AND pid <> pg_backend_pid()");
  std::string pid = "0";
  for (const auto& riga : r.righe) pid += "," + std::to_string(riga.at(0).ToLong());
  admin.Interroga("SELECT count(pg_terminate_backend(pid))::int FROM pg_stat_activity WHERE pid IN (" + pid + ")");
  for (int i = 0; i < 200; ++i) {
    if (admin.Interroga("SELECT count(*)::int FROM pg_stat_activity WHERE pid IN (" + pid + ")")
            .righe.at(0).at(0).ToLong() == 0)
      return;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ADD_FAILURE() << "sessioni non chiuse: " << pid;
}

class DatabaseServer {
 public:
  // `modello`: a database of the tests whose copy this one starts as (none
  // may be connected to it meanwhile); empty, an empty database. The copy
  // is of the files: copied page by page through the server's buffers, each
  // page logged, a company's database cost the server more than twice the
  // CPU (0.6 s against 0.2 with eight made at once), which the tests beside
  // it on a busy machine lack.
  explicit DatabaseServer(const std::string& modello = "") : nome_(NomeCasuale("ddt_t_")), modello_(modello) {
    ConAmministrazione([&](dati::Connessione& admin) {
      admin.Esegui("CREATE DATABASE " + nome_ + (modello.empty() ? "" : " TEMPLATE " + modello) +
                   " STRATEGY FILE_COPY");
    });
  }
  ~DatabaseServer() {
    // The program goes on to other companies: its presence here, whose
    // session the drop ends, is not to be taken up again for ever after.
    const std::string db = vb::LCase("DATABASE=" + nome_ + ";");
    dati::presenza::Lascia([&](const std::string& luogo) { return (vb::LCase(luogo) + ";").find(db) != std::string::npos; });
    // An autovacuum worker may be inside the database just dropped: the
    // test role cannot end it, so the drop is refused until it leaves.
    for (int tentativo = 1;; ++tentativo) {
      try {
        ConAmministrazione(
            [&](dati::Connessione& admin) { admin.Esegui("DROP DATABASE IF EXISTS " + nome_ + " WITH (FORCE)"); });
        return;
      } catch (const vb::Errore& e) {
        if (tentativo >= 50) {
          ADD_FAILURE() << "database " << nome_ << " non eliminato: " << e.Description();
          return;
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }
  DatabaseServer(const DatabaseServer&) = delete;
  DatabaseServer& operator=(const DatabaseServer&) = delete;

  const std::string& Nome() const { return nome_; }
  // The database it started as a copy of; empty when it started empty.
  const std::string& Modello() const { return modello_; }
  std::string Connessione() const { return ConAttributo(ConnessioneServer(), "DATABASE", nome_); }
  // A connection to it, with the run time installed unless told otherwise.
  std::unique_ptr<dati::Connessione> Apri(bool runtime = true) const {
    auto c = dati::ApriOdbc(Connessione());
    if (runtime) dati::InstallaRuntimeServer(*c);
    return c;
  }

 private:
  std::string nome_;
  std::string modello_;
};

}  // namespace prova

#define SALTA_SENZA_SERVER()                                                                    \
  if (prova::ConnessioneServer().empty())                                                       \
  GTEST_SKIP() << "DDT_PG_CONNECT is not set: no PostgreSQL test server "                       \
                  "(bash scripts/pg.sh start; eval \"$(bash scripts/pg.sh env)\")"
