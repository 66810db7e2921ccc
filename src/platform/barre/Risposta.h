#pragma once
// What a window's hook answers the record bar or the line page: go on, or
// stop the operation, naming the field the stop is about when there is one.
//
// A hook called by name hands its answer back as a value (`Valore`): 0 goes
// on, 1 stops, and a stop that names a field is the field's name itself
// (the bar returns it from the command as the reason it did not run). The
// bar reads any value back with `DaValore`: empty, 0, "0" or False go on,
// anything else stops.
#include <cstdint>
#include <string>
#include <utility>

#include "platform/linguaggio/Variant.h"

namespace barre {

class Risposta {
 public:
  enum class Esito : int16_t {
    Prosegui = 0,  // the operation runs on
    Ferma = 1,     // the operation stops here (the line page's Modifiche: pvRit is the whole answer)
  };

  Risposta() = default;
  static Risposta Prosegui() { return Risposta(); }
  static Risposta Ferma() { return Risposta(Esito::Ferma, {}); }
  // A stop about one field: `campo` names it (its column, or the group of
  // boxes, "Livelli" for the level panel), and the window has put the focus
  // on its box where it could.
  static Risposta Ferma(std::string campo) { return Risposta(Esito::Ferma, std::move(campo)); }
  // The same, with the field also written to pvRit, where the line page and
  // the after-hooks read the reason of a refusal.
  static Risposta Ferma(std::string campo, vb::Variant& pvRit) {
    pvRit = vb::Variant(campo);
    return Ferma(std::move(campo));
  }

  bool Fermata() const { return esito_ == Esito::Ferma; }
  Esito Come() const { return esito_; }
  // The field the stop is about; "" when none.
  const std::string& Campo() const { return campo_; }

  vb::Variant Valore() const {
    if (!Fermata()) return vb::Variant(int16_t(0));
    if (!campo_.empty()) return vb::Variant(campo_);
    return vb::Variant(int16_t(1));
  }

  static Risposta DaValore(const vb::Variant& r) {
    if (r.IsEmpty() || r.IsNull() || r.IsMissing()) return Prosegui();
    if (r.IsString()) {
      const std::string& s = *r.StringPtr();
      if (s.empty() || s == "0") return Prosegui();
      return Ferma(s);
    }
    if (r.IsNumber() || r.VarType() == vb::vbBoolean) return r.ToDouble() != 0 ? Ferma() : Prosegui();
    return Ferma();
  }

 private:
  Risposta(Esito e, std::string campo) : esito_(e), campo_(std::move(campo)) {}
  Esito esito_ = Esito::Prosegui;
  std::string campo_;
};

}  // namespace barre
