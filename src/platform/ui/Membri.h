#pragma once
// The public members a form lets others reach by name, as the legacy
// reached them with CallByName: procedures (`ButtonComando`), properties
// read and written (`oiAbilRW`, `osParam`) and objects (`ogComlin`). A form
// lists them once, in the table its MembriPerNome answers, and the Form
// base looks the name up there (without regard to case, as CallByName did)
// for ChiamaPerNome, LeggiPerNome, ScriviPerNome and OggettoPerNome; a name
// the table does not have for that use raises 438 as before.
//
// A table is built with MembriDi<F>, F the form's class:
//   static const ui::Membri m = ui::MembriDi<frmX>()
//       .Chiama("ChiudiFrm", &frmX::ChiudiFrm)
//       .Chiama("ButtonComando", [](frmX& f, ui::Argomenti& a) { f.ButtonComando(ui::Arg(a, 0).ToString()); })
//       .Campo("osKeySec", &frmX::osKeySec)
//       .Leggi("oiLoadOk", &frmX::oiLoadOk)
//       .Oggetto("ogComlin", &frmX::ogComlin);
// Built inside a member of F, the table reaches F's private members too.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/linguaggio/Variant.h"

namespace ui {

class Form;
class Oggetto;

using Argomenti = std::vector<vb::Variant>;

// Argument `i` of a call by name; Empty when the caller passed fewer.
inline vb::Variant Arg(const Argomenti& a, size_t i) { return i < a.size() ? a[i] : vb::Variant(); }

class Membri {
 public:
  using Procedura = std::function<vb::Variant(Form&, Argomenti&)>;
  using Lettura = std::function<vb::Variant(Form&)>;
  using Scrittura = std::function<void(Form&, const vb::Variant&)>;
  using Esposto = std::function<ui::Oggetto*(Form&)>;

  // The member `nome` of each kind; nullptr when the table has none. A
  // procedure called with fewer arguments than it needs counts as none.
  const Procedura* CercaProcedura(const std::string& nome, size_t numArgomenti) const;
  const Lettura* CercaLettura(const std::string& nome) const;
  const Scrittura* CercaScrittura(const std::string& nome) const;
  const Esposto* CercaOggetto(const std::string& nome) const;

 protected:
  struct Voce {
    std::string nome;
    Procedura chiama;
    size_t argomentiMinimi = 0;
    Lettura leggi;
    Scrittura scrivi;
    Esposto oggetto;
  };
  Voce& Aggiungi(const char* nome) {
    voci_.push_back(Voce{nome, {}, 0, {}, {}, {}});
    return voci_.back();
  }

 private:
  template <class P>
  const Voce* Cerca(const std::string& nome, P ha) const;
  std::vector<Voce> voci_;
};

// A value written by name, as a member of type T takes it.
template <class T>
T DaVariant(const vb::Variant& v) {
  if constexpr (std::is_same_v<T, std::string>) return v.ToString();
  else if constexpr (std::is_same_v<T, bool>) return v.ToBool();
  else if constexpr (std::is_same_v<T, double>) return v.ToDouble();
  else if constexpr (std::is_same_v<T, int16_t>) return v.ToInt();
  else {
    static_assert(std::is_same_v<T, int32_t>, "no conversion from Variant for this member");
    return v.ToLong();
  }
}

template <class F>
class MembriDi : public Membri {
 public:
  // A procedure: `fn` is a member of F taking no arguments, or a callable
  // taking (F&, Argomenti&) (the arguments are the caller's, so it can
  // write back the ones passed by reference). What it returns is the
  // call's result (Empty for none). With fewer than `minimi` arguments the
  // name is unknown.
  template <class Fn>
  MembriDi& Chiama(const char* nome, Fn fn, size_t minimi = 0) {
    Voce& v = Aggiungi(nome);
    v.argomentiMinimi = minimi;
    v.chiama = [fn](Form& f, Argomenti& a) -> vb::Variant {
      F& forma = static_cast<F&>(f);
      if constexpr (std::is_invocable_v<Fn, F&, Argomenti&>) {
        if constexpr (std::is_void_v<std::invoke_result_t<Fn, F&, Argomenti&>>) {
          std::invoke(fn, forma, a);
          return {};
        } else {
          return vb::Variant(std::invoke(fn, forma, a));
        }
      } else {
        (void)a;
        if constexpr (std::is_void_v<std::invoke_result_t<Fn, F&>>) {
          std::invoke(fn, forma);
          return {};
        } else {
          return vb::Variant(std::invoke(fn, forma));
        }
      }
    };
    return *this;
  }

  // A property read: a data member of F, a getter, or a callable on F&.
  template <class Fn>
  MembriDi& Leggi(const char* nome, Fn fn) {
    Aggiungi(nome).leggi = [fn](Form& f) { return vb::Variant(std::invoke(fn, static_cast<F&>(f))); };
    return *this;
  }

  // A property written through a callable on (F&, const Variant&).
  template <class Fn>
  MembriDi& Scrivi(const char* nome, Fn fn) {
    Aggiungi(nome).scrivi = [fn](Form& f, const vb::Variant& v) { std::invoke(fn, static_cast<F&>(f), v); };
    return *this;
  }
  // A property written through a setter of F, the value converted as the
  // setter's argument takes it (DaVariant) or by `conv`.
  template <class C, class T>
  MembriDi& Scrivi(const char* nome, void (C::*imposta)(T)) {
    using V = std::remove_cvref_t<T>;
    return Scrivi(nome, [imposta](F& f, const vb::Variant& v) { (f.*imposta)(DaVariant<V>(v)); });
  }
  template <class C, class T, class R>
  MembriDi& Scrivi(const char* nome, void (C::*imposta)(T), R (vb::Variant::*conv)() const) {
    using V = std::remove_cvref_t<T>;
    return Scrivi(nome, [imposta, conv](F& f, const vb::Variant& v) { (f.*imposta)(static_cast<V>((v.*conv)())); });
  }

  // A data member of F read and written by name; written as its type takes
  // a value (DaVariant) or by `conv`.
  template <class C, class T>
  MembriDi& Campo(const char* nome, T C::*m) {
    Leggi(nome, m);
    return Scrivi(nome, [m](F& f, const vb::Variant& v) { f.*m = DaVariant<T>(v); });
  }
  template <class C, class T, class R>
  MembriDi& Campo(const char* nome, T C::*m, R (vb::Variant::*conv)() const) {
    Leggi(nome, m);
    return Scrivi(nome, [m, conv](F& f, const vb::Variant& v) { f.*m = static_cast<T>((v.*conv)()); });
  }

  // A property read by `leggi` and written by `imposta`, as Leggi and
  // Scrivi take them.
  template <class L, class... S>
  MembriDi& Proprieta(const char* nome, L leggi, S... imposta) {
    Leggi(nome, leggi);
    return Scrivi(nome, imposta...);
  }

  // The members a group of forms shares, declared once by `gruppo` (a
  // callable on MembriDi<F>&).
  template <class G>
  MembriDi& Con(G gruppo) {
    gruppo(*this);
    return *this;
  }

  // An object: a member of F (or a callable on F&) answering a reference
  // or a pointer to it.
  template <class Fn>
  MembriDi& Oggetto(const char* nome, Fn fn) {
    Aggiungi(nome).oggetto = [fn](Form& f) -> ui::Oggetto* {
      auto&& o = std::invoke(fn, static_cast<F&>(f));
      if constexpr (std::is_pointer_v<std::remove_cvref_t<decltype(o)>>) return o;
      else return &o;
    };
    return *this;
  }
};

}  // namespace ui
