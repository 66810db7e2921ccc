#pragma once
// ddt-db run on the test's company as the administrator runs it, its tables
// made by ddt-db itself (the company starts with none), with programs of
// the suite on it (ProgrammiSuDitta): the database given through the
// environment (a connect text holds a password), what it printed read back.
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "support/ProgrammiSuDitta.h"

namespace prova {

struct Esito {
  int rc = -1;
  std::string out, err;
};

inline bool Contiene(const std::string& s, const std::string& parte) { return s.find(parte) != std::string::npos; }

// A text quoted for the shell.
inline std::string Q(const std::string& s) {
  std::string r = "'";
  for (char c : s) r += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return r + "'";
}

class DdtDbSuDitta : public ProgrammiSuDitta {
 protected:
  explicit DdtDbSuDitta(const std::string& cartella) : ProgrammiSuDitta(cartella, false, kSenzaTabelle) {}

  // `prima`: what the line runs it with (variables, a container's command).
  // `programma`: another copy of ddt-db (one another account may run).
  Esito DdtDb(const std::string& argomenti, const std::string& prima = "", const std::string& programma = DDT_BIN_DB) {
    const std::string out = dir_.Percorso("out.txt"), err = dir_.Percorso("err.txt");
    setenv("DDT_DB", connessione_.c_str(), 1);
    const std::string riga = prima + Q(programma) + " " + argomenti + " >" + Q(out) + " 2>" + Q(err) + " </dev/null";
    const int s = std::system(riga.c_str());
    unsetenv("DDT_DB");
    Esito e;
    e.rc = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
    e.out = dir_.Leggi("out.txt");
    e.err = dir_.Leggi("err.txt");
    return e;
  }
};

}  // namespace prova
