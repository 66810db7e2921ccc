#pragma once
// The bench of the tests that print through the real print program: the
// menu's print command runs ddt-stampa, its errors kept beside the test's
// company and its PDFs in the test's folder "stampe", then the program is
// started on the DDT parameters.
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "startup/Banco.h"
#include "startup/RegistroForm.h"

namespace prova {

class BancoStampa : public Banco {
 protected:
  void SetUp() override {
    Banco::SetUp();
    altriParametri_ = std::string(kParametriDdt);
    stampa_ = std::string("Comando=exec '") + DDT_BIN_STAMPA + "' 2>> '" + dir_.Percorso("stampa.err") + "'\n";
    ::mkdir(dir_.Percorso("stampe").c_str(), 0777);
    ::setenv("DDT_STAMPE", dir_.Percorso("stampe").c_str(), 1);
    avvio::RegistraFormProgramma();
    Avvia(false);
  }
  void TearDown() override {
    ::unsetenv("DDT_STAMPE");
    Banco::TearDown();
  }
};

}  // namespace prova
