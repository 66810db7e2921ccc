#pragma once
// A shared library opened at its first use rather than by the loader at the
// program's start: the print service's and the mail's libraries bring some
// twenty-five more libraries of their own, which a program that never prints
// or sends mail would load and relocate at every start.
#include <functional>
#include <mutex>
#include <string>

namespace vb {

class LibreriaCondivisa {
 public:
  // `nome` is the library's file name as the loader looks it up
  // ("libcups.so.2").
  explicit LibreriaCondivisa(const char* nome) : nome_(nome) {}
  LibreriaCondivisa(const LibreriaCondivisa&) = delete;
  LibreriaCondivisa& operator=(const LibreriaCondivisa&) = delete;

  // Opens the library once, then runs `prepara` once (its functions looked
  // up, the library's own start): every later call answers as the first
  // did, without running it again. On a failure `errore` tells the user
  // what is missing; `prepara` sets it when it answers false.
  bool Apri(std::string& errore, const std::function<bool(std::string&)>& prepara = {});
  // The address of the function `simbolo`, nullptr (and `errore`) when the
  // library has none by that name. Only after Apri answered true.
  void* Funzione(const char* simbolo, std::string& errore) const;

  // Fills each pointer of `f` (a pointer to function) with the function of
  // its name: false, and `errore` set, at the first one missing.
  template <typename F>
  bool Carica(F& f, const char* simbolo, std::string& errore) const {
    void* p = Funzione(simbolo, errore);
    f = reinterpret_cast<F>(p);
    return p != nullptr;
  }

  // Whether the library is in the process now, opened by this class or by
  // anyone else (the loader, another module): what a start that must not
  // have loaded it checks.
  static bool Caricata(const char* nome);

 private:
  const char* nome_;
  std::once_flag una_;
  void* handle_ = nullptr;
  bool pronta_ = false;
  std::string errore_;
};

}  // namespace vb

// A table of a library's functions, a pointer for each, named as the
// library names them less a prefix its users need not repeat:
// `FUNZIONI(X)` lists them as `X(curl_, easy_init)` (the member
// `easy_init`, of the type of `curl_easy_init`), `X(, cupsServer)` with no
// prefix. The table's Carica fills every pointer from an opened library,
// false and `e` set at the first one missing.
#define DDT_PUNTATORE_LIB(prefisso, f) decltype(&::prefisso##f) f = nullptr;
#define DDT_CARICA_LIB(prefisso, f) ok = ok && lib.Carica(f, #prefisso #f, e);
#define DDT_TABELLA_LIB(Nome, FUNZIONI)                                \
  struct Nome {                                                       \
    FUNZIONI(DDT_PUNTATORE_LIB)                                       \
    bool Carica(const vb::LibreriaCondivisa& lib, std::string& e) {  \
      bool ok = true;                                                 \
      FUNZIONI(DDT_CARICA_LIB)                                        \
      return ok;                                                      \
    }                                                                 \
  };
