// The code behind LibreriaCondivisa.h, where its purpose is told.
#include "platform/sistema/LibreriaCondivisa.h"
#include "platform/sistema/LibreriaCondivisa_Messaggi.h"

#include <dlfcn.h>

namespace vb {

bool LibreriaCondivisa::Apri(std::string& errore, const std::function<bool(std::string&)>& prepara) {
  std::call_once(una_, [this, &prepara] {
    // RTLD_GLOBAL as the loader would have done at the start: a library the
    // first one opens later (a plug-in of its own) finds its symbols.
    handle_ = dlopen(nome_, RTLD_NOW | RTLD_GLOBAL);
    if (!handle_) {
      const char* e = dlerror();
      errore_ = e ? messaggi::Testo(MsgLibreriaCondivisa::NonDisponibilePerche, {nome_, e})
                  : messaggi::Testo(MsgLibreriaCondivisa::NonDisponibile, {nome_});
      return;
    }
    pronta_ = !prepara || prepara(errore_);
    if (!pronta_ && errore_.empty()) errore_ = messaggi::Testo(MsgLibreriaCondivisa::NonUtilizzabile, {nome_});
  });
  if (!pronta_) errore = errore_;
  return pronta_;
}

void* LibreriaCondivisa::Funzione(const char* simbolo, std::string& errore) const {
  void* p = handle_ ? dlsym(handle_, simbolo) : nullptr;
  if (!p) errore = messaggi::Testo(MsgLibreriaCondivisa::SenzaFunzione, {nome_, simbolo});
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
