#pragma once
// A caption the message window shows: one of its buttons' or the window's
// own title. It takes a text, a Variant holding one, or vb::Missing for
// none, like the Variant it stands for; a number or a flag it refuses at
// compile time. The message calls take many positional arguments, and one
// left out early slides the rest along (the width 80 where the title goes,
// `false` where the width goes): such a call no longer builds, instead of
// showing the user a window titled "80" and one pixel wide.
#include <cstddef>
#include <string>
#include <type_traits>

#include "platform/linguaggio/Variant.h"

class DidascaliaMsg {
 public:
  DidascaliaMsg(vb::MissingT) {}
  DidascaliaMsg(const char* s) : v_(std::string(s ? s : "")) {}
  DidascaliaMsg(const std::string& s) : v_(s) {}
  DidascaliaMsg(const vb::Variant& v) : v_(v) {}
  template <class T>
    requires std::is_arithmetic_v<T>
  DidascaliaMsg(T) = delete;
  DidascaliaMsg(std::nullptr_t) = delete;

  const vb::Variant& Valore() const { return v_; }
  operator const vb::Variant&() const { return v_; }
  bool IsMissing() const { return v_.IsMissing(); }

 private:
  vb::Variant v_ = vb::Missing;
};
