#include "platform/sistema/LibreriaCondivisa.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A library the machine lacks: every call says so, in the user's words, and
// never opens it behind the first answer's back.
TEST(LibreriaCondivisa, ALibraryTheMachineLacksIsToldAtEveryUse) {
  vb::LibreriaCondivisa lib("libddt-inesistente.so.7");
  for (int giro = 0; giro < 2; ++giro) {
    SCOPED_TRACE(giro);
    std::string errore;
    EXPECT_FALSE(lib.Apri(errore));
    EXPECT_EQ(errore.rfind("Libreria libddt-inesistente.so.7 non disponibile: ", 0), 0u) << errore;
  }
  std::string errore;
  EXPECT_EQ(lib.Funzione("curl_version", errore), nullptr);
  EXPECT_FALSE(vb::LibreriaCondivisa::Caricata("libddt-inesistente.so.7"));
}

// The mail's library, which no program loads at its start: opened, its
// functions found and callable, a name it lacks told.
TEST(LibreriaCondivisa, TheMailLibraryOpensAtItsFirstUseAndGivesItsFunctions) {
  vb::LibreriaCondivisa lib("libcurl.so.4");
  std::string errore;
  ASSERT_TRUE(lib.Apri(errore)) << errore;
  EXPECT_TRUE(errore.empty()) << errore;
  EXPECT_TRUE(vb::LibreriaCondivisa::Caricata("libcurl.so.4"));
  const char* (*versione)() = nullptr;
  ASSERT_TRUE(lib.Carica(versione, "curl_version", errore)) << errore;
  EXPECT_EQ(std::string(versione()).rfind("libcurl/", 0), 0u) << versione();
  void (*manca)() = nullptr;
  EXPECT_FALSE(lib.Carica(manca, "curl_ddt_inesistente", errore));
  EXPECT_EQ(manca, nullptr);
  EXPECT_EQ(errore, "Libreria libcurl.so.4 senza la funzione curl_ddt_inesistente");
}

// What the library needs once opened (its functions, its own start) runs
// once: a failure of it is the answer of every later call too, a success
// is not paid again.
TEST(LibreriaCondivisa, ItsPreparationRunsOnceAndItsAnswerStands) {
  for (const bool riesce : {true, false}) {
    SCOPED_TRACE(riesce ? "riesce" : "non riesce");
    vb::LibreriaCondivisa lib("libcurl.so.4");
    int volte = 0;
    for (int giro = 0; giro < 3; ++giro) {
      std::string errore;
      EXPECT_EQ(lib.Apri(errore,
                         [&](std::string& e) {
                           ++volte;
                           if (!riesce) e = "libcurl non inizializzata";
                           return riesce;
                         }),
                riesce);
      EXPECT_EQ(errore, riesce ? "" : "libcurl non inizializzata");
    }
    EXPECT_EQ(volte, 1);
  }
}

}  // namespace
