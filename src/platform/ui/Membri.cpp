// The lookup behind Membri.h: a member found by name without regard to case,
// and only for the use the caller wants (call, read, write or object), so
// that a name the form lists only as a property is not called by mistake.
#include "platform/ui/Membri.h"

#include "platform/linguaggio/Testo.h"

namespace ui {

template <class P>
const Membri::Voce* Membri::Cerca(const std::string& nome, P ha) const {
  for (const Voce& v : voci_)
    if (ha(v) && vb::UgualeTesto(nome, v.nome)) return &v;
  return nullptr;
}

const Membri::Procedura* Membri::CercaProcedura(const std::string& nome, size_t numArgomenti) const {
  const Voce* v = Cerca(nome, [](const Voce& x) { return static_cast<bool>(x.chiama); });
  return v && numArgomenti >= v->argomentiMinimi ? &v->chiama : nullptr;
}

const Membri::Lettura* Membri::CercaLettura(const std::string& nome) const {
  const Voce* v = Cerca(nome, [](const Voce& x) { return static_cast<bool>(x.leggi); });
  return v ? &v->leggi : nullptr;
}

const Membri::Scrittura* Membri::CercaScrittura(const std::string& nome) const {
  const Voce* v = Cerca(nome, [](const Voce& x) { return static_cast<bool>(x.scrivi); });
  return v ? &v->scrivi : nullptr;
}

const Membri::Esposto* Membri::CercaOggetto(const std::string& nome) const {
  const Voce* v = Cerca(nome, [](const Voce& x) { return static_cast<bool>(x.oggetto); });
  return v ? &v->oggetto : nullptr;
}

}  // namespace ui
