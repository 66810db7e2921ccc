// The code behind LibreriaCondivisa.h, where its purpose is told.
#include "platform/sistema/LibreriaCondivisa.h"

#include <dlfcn.h>

namespace vb {

bool LibreriaCondivisa::Apri(std::string& errore, const std::function<bool(std::string&)>& prepara) {
  std::call_once(una_, [this, &prepara] {
    // RTLD_GLOBAL as the loader would have done at the start: a library the
    // first one opens later (a plug-in of its own) finds its symbols.
    handle_ = dlopen(nome_, RTLD_NOW | RTLD_GLOBAL);
    if (!handle_) {
      const char* e = dlerror();
      errore_ = std::string("Libreria ") + nome_ + " non disponibile" + (e ? std::string(": ") + e : std::string());
      return;
    }
    pronta_ = !prepara || prepara(errore_);
    if (!pronta_ && errore_.empty()) errore_ = std::string("Libreria ") + nome_ + " non utilizzabile";
  });
  if (!pronta_) errore = errore_;
  return pronta_;
}

void* LibreriaCondivisa::Funzione(const char* simbolo, std::string& errore) const {
  void* p = handle_ ? dlsym(handle_, simbolo) : nullptr;
  if (!p) errore = std::string("Libreria ") + nome_ + " senza la funzione " + simbolo;
  return p;
}

bool LibreriaCondivisa::Caricata(const char* nome) {
  // RTLD_NOLOAD: answers whether it is there without loading it.
  void* h = dlopen(nome, RTLD_NOW | RTLD_NOLOAD);
  if (!h) return false;
  dlclose(h);
  return true;
}

}  // namespace vb
