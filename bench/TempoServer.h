#pragma once
// The server's own time for the statements of an action, against which the
// benches weigh the action's wall time: the test server's statement log
// (log_min_duration_statement = 0 on the bench's database, which the role
// may set: scripts/pg.sh grants it) records a duration for every message a
// session of that database sends, from its arrival to the result handed
// back; the sum of the durations logged while the action ran is the time
// the server spent on the action's statements, parse and plan included.
// The log is the file named by DDT_PG_LOG (`bash scripts/pg.sh env`).
//
// Only the bench's database logs, and the bench runs one action at a time,
// so the lines between two marks of the file are that action's: every
// duration line is written by the server before it tells the client the
// statement is done.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/dati/Motore.h"

namespace bench {

// The log file of the test server, empty when not given.
inline std::string FileRegistroServer() {
  const char* f = std::getenv("DDT_PG_LOG");
  return f && *f ? std::string(f) : std::string();
}

// Turns the statement log on for the sessions that will connect to the
// database `nome` (made by the bench), sending the order through `m`, a
// session of another database of the same server. False, said on the
// standard error, when the log cannot be had: no DDT_PG_LOG, or a role not
// allowed to set it.
inline bool RegistraIstruzioni(dati::Connessione& m, const std::string& nome) {
  const std::string file = FileRegistroServer();
  if (file.empty()) {
    std::fprintf(stderr, "server's own time not measured: DDT_PG_LOG not set (bash scripts/pg.sh env)\n");
    return false;
  }
  if (!std::ifstream(file)) {
    std::fprintf(stderr, "server's own time not measured: %s cannot be read\n", file.c_str());
    return false;
  }
  try {
    m.Esegui("ALTER DATABASE " + nome + " SET log_min_duration_statement = 0");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "server's own time not measured: %s\n", e.what());
    return false;
  }
  return true;
}

// What the server logged for the statements of one stretch of work.
struct TempoIstruzioni {
  double ms = 0;     // the durations, summed
  long messaggi = 0; // the messages the server answered
};

// A mark in the server's log: Leggi() sums what was logged after it.
class SegnoRegistro {
 public:
  SegnoRegistro() : file_(FileRegistroServer()) { Segna(); }

  bool Attivo() const { return !file_.empty(); }

  // Moves the mark to the log's present end.
  void Segna() {
    if (file_.empty()) return;
    std::ifstream in(file_, std::ios::binary | std::ios::ate);
    inizio_ = in ? static_cast<long long>(in.tellg()) : 0;
  }

  // The durations logged from the mark to the log's present end. A line
  // reads "... LOG:  duration: 0.123 ms  statement: ..." (or "parse",
  // "bind", "execute" for a prepared statement, each its own message).
  TempoIstruzioni Leggi() const {
    TempoIstruzioni t;
    if (file_.empty()) return t;
    std::ifstream in(file_, std::ios::binary);
    in.seekg(inizio_);
    std::string riga;
    static const std::string kDurata = "LOG:  duration: ";
    while (std::getline(in, riga)) {
      const size_t p = riga.find(kDurata);
      if (p == std::string::npos) continue;
      t.ms += std::strtod(riga.c_str() + p + kDurata.size(), nullptr);
      ++t.messaggi;
    }
    return t;
  }

  // The texts of the messages logged from the mark to the log's present
  // end ("... statement: <text>", a text of several lines going on in
  // lines that begin with a tab).
  std::vector<std::string> Istruzioni() const {
    std::vector<std::string> out;
    if (file_.empty()) return out;
    std::ifstream in(file_, std::ios::binary);
    in.seekg(inizio_);
    std::string riga;
    static const std::string kDurata = "LOG:  duration: ", kTesto = "  statement: ";
    bool dentro = false;
    while (std::getline(in, riga)) {
      const size_t p = riga.find(kTesto);
      if (riga.find(kDurata) != std::string::npos && p != std::string::npos) {
        out.push_back(riga.substr(p + kTesto.size()));
        dentro = true;
      } else if (dentro && !riga.empty() && riga[0] == '\t') {
        out.back() += "\n" + riga.substr(1);
      } else {
        dentro = false;
      }
    }
    return out;
  }

 private:
  std::string file_;
  long long inizio_ = 0;
};

}  // namespace bench
