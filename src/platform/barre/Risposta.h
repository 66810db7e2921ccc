#pragma once
// What a window's hook answers the record bar or the line page: go on, stop
// the operation (saying what the stop is about when it can), or, after a
// failed insert of the record bar, try it again. The answer is the whole of
// a hook's say: pvRit never carries a refusal.
//
// A hook the record bar calls by name hands its answer back as a value
// (`Valore`), which the bar reads back once with `DaValore`; every answer
// reads back as itself: 0 goes on, 1 stops, a stop about something is its
// text itself (the bar returns it from the command as the reason it did not
// run), 4 tries the insert again. A value no answer gives reads as the
// legacy read it: empty, 0, "" or False go on, anything else stops.
#include <cstdint>
#include <string>
#include <utility>

#include "platform/linguaggio/Variant.h"

namespace barre {

class Risposta {
 public:
  enum class Esito : int16_t {
    Prosegui = 0,  // the operation runs on
    Ferma = 1,     // the operation stops here
    Riprova = 4,   // after a failed insert: the window changed the key, the insert runs again
  };

  Risposta() = default;
  static Risposta Prosegui() { return Risposta(); }
  static Risposta Ferma() { return Risposta(Esito::Ferma, {}); }
  // A stop about something: `motivo` names the field (its column, or the
  // group of boxes, "Livelli" for the level panel), whose box the window
  // has put the focus on where it could, or else says what refused. The
  // line page returns it as its command's reason, the record bar as its
  // stop value.
  static Risposta Ferma(std::string motivo) { return Risposta(Esito::Ferma, std::move(motivo)); }
  static Risposta Riprova() { return Risposta(Esito::Riprova, {}); }

  bool Fermata() const { return esito_ == Esito::Ferma; }
  bool Prosegue() const { return esito_ == Esito::Prosegui; }
  Esito Come() const { return esito_; }
  // What the stop is about; "" when it does not say.
  const std::string& Motivo() const { return motivo_; }

  vb::Variant Valore() const {
    if (esito_ == Esito::Ferma && !motivo_.empty()) return vb::Variant(motivo_);
    return vb::Variant(static_cast<int16_t>(esito_));
  }

  static Risposta DaValore(const vb::Variant& r) {
    if (r.IsEmpty() || r.IsNull() || r.IsMissing()) return Prosegui();
    if (const std::string* s = r.StringPtr()) return s->empty() ? Prosegui() : Ferma(*s);
    if (r.VarType() == vb::vbInteger && r.ToInt() == static_cast<int16_t>(Esito::Riprova)) return Riprova();
    if (r.IsNumber() || r.VarType() == vb::vbBoolean) return r.ToDouble() != 0 ? Ferma() : Prosegui();
    return Ferma();
  }

 private:
  Risposta(Esito e, std::string motivo) : esito_(e), motivo_(std::move(motivo)) {}
  Esito esito_ = Esito::Prosegui;
  std::string motivo_;
};

}  // namespace barre
