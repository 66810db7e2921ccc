// The legacy Variant: the code behind Variant.h, where its purpose is told.
#include "platform/linguaggio/Variant.h"

#include <cctype>
#include <cmath>
#include <limits>

#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Numeri.h"
#include "platform/linguaggio/Testo.h"

namespace vb {

namespace {

// Gathers several lambdas into one callable for std::visit: it inherits from each and exposes all
// their call operators as one overload set. The lambdas below name the exact stored types, so a
// bool or an int16_t picks its own branch instead of converting to a neighbour's.
template <class... F>
struct Visitatore : F... { using F::operator()...; };
// Deduction guide: lets `Visitatore{...}` take its base types from the lambdas, whose types cannot
// be written out.
template <class... F>
Visitatore(F...) -> Visitatore<F...>;

[[noreturn]] void TipoErrato() { Solleva(ErrTipoNonCorrisp); }

}  // namespace

// Goes through the long long constructor, so the 32-bit range check exists once.
Variant::Variant(long l) : Variant(static_cast<long long>(l)) {}
Variant::Variant(long long l) {
  // The stored integer is 32 bits wide: 2147483647 is kept, 2147483648 raises 6 rather than
  // wrapping.
  if (l < INT32_MIN || l > INT32_MAX) Solleva(ErrOverflow);
  v_ = static_cast<int32_t>(l);
}

TipoVar Variant::VarType() const {
  return std::visit(Visitatore{
      [](std::monostate) { return vbEmpty; }, [](NullT) { return vbNull; },
      [](MissingT) { return vbError; }, [](bool) { return vbBoolean; },
      [](uint8_t) { return vbByte; }, [](int16_t) { return vbInteger; },
      [](int32_t) { return vbLong; }, [](float) { return vbSingle; },
      [](double) { return vbDouble; }, [](Currency) { return vbCurrency; },
      [](Date) { return vbDate; }, [](const std::string&) { return vbString; }}, v_);
}

bool Variant::IsNumber() const {
  switch (VarType()) {
    case vbByte: case vbInteger: case vbLong: case vbSingle: case vbDouble: case vbCurrency:
      return true;
    default:
      return false;
  }
}

// `out` is left alone when the text does not parse, but it is overwritten when the number is too
// large for a double and false comes back; read it only after true.
bool LeggiDoubleIt(std::string_view testo, double& out) {
  Decimale d;
  if (!LeggiDecimale(testo, StileNumero::Italiano, d)) return false;
  out = DoubleDaDecimale(d);
  return std::isfinite(out);
}

int64_t ArrotondaPari(double v, double minimo, double massimo) {
  // NaN compares false with both limits, so without this test it would reach the integer cast,
  // which is undefined for it.
  if (std::isnan(v)) Solleva(ErrOverflow);
  double r = std::nearbyint(v);  // default rounding mode: half to even
  // The range is tested after rounding: with a maximum of 255, 255.4 becomes 255 and passes, while
  // 255.5 becomes 256 and raises 6.
  if (r < minimo || r > massimo) Solleva(ErrOverflow);
  return static_cast<int64_t>(r);
}

// The common path of the numeric conversions: most of the others handle the types that need
// exactness or special words, then round or range-check what this returns.
double Variant::ToDouble() const {
  return std::visit(Visitatore{
      [](std::monostate) { return 0.0; },
      [](NullT) -> double { Solleva(ErrUsoNull); },
      [](MissingT) -> double { Solleva(ErrArgomentoMancante); },
      [](bool b) { return b ? -1.0 : 0.0; },
      [](uint8_t x) { return static_cast<double>(x); },
      [](int16_t x) { return static_cast<double>(x); },
      [](int32_t x) { return static_cast<double>(x); },
      [](float x) { return static_cast<double>(x); },
      [](double x) { return x; },
      [](Currency c) { return c.ToDouble(); },
      [](Date d) { return d.Serial(); },
      [](const std::string& s) {
        double v;
        // Number text is tried first, then the Boolean words in Italian and English; any other
        // text, the empty one included, raises 13 unless the reader accepts it.
        if (LeggiDoubleIt(s, v)) return v;
        if (Trim(s) == "Vero" || UgualeTesto(Trim(s), "True")) return -1.0;
        if (Trim(s) == "Falso" || UgualeTesto(Trim(s), "False")) return 0.0;
        TipoErrato();
      }}, v_);
}

bool Variant::ToBool() const {
  if (const std::string* s = StringPtr()) {
    std::string t = Trim(*s);
    if (UgualeTesto(t, "True") || UgualeTesto(t, "Vero")) return true;
    if (UgualeTesto(t, "False") || UgualeTesto(t, "Falso")) return false;
  }
  if (auto* c = std::get_if<Currency>(&v_)) return c->Raw() != 0;
  return ToDouble() != 0.0;
}

uint8_t Variant::ToByte() const { return static_cast<uint8_t>(ArrotondaPari(ToDouble(), 0, 255)); }

int16_t Variant::ToInt() const {
  if (auto* b = std::get_if<bool>(&v_)) return *b ? -1 : 0;
  return static_cast<int16_t>(ArrotondaPari(ToDouble(), INT16_MIN, INT16_MAX));
}

int32_t Variant::ToLong() const {
  if (auto* b = std::get_if<bool>(&v_)) return *b ? -1 : 0;
  if (auto* i = std::get_if<int32_t>(&v_)) return *i;
  return static_cast<int32_t>(ArrotondaPari(ToDouble(), INT32_MIN, INT32_MAX));
}

float Variant::ToSingle() const {
  double d = ToDouble();
  // Checked before narrowing, because a double beyond the float range has no defined conversion.
  if (std::fabs(d) > std::numeric_limits<float>::max()) Solleva(ErrOverflow);
  return static_cast<float>(d);
}

Currency Variant::ToCurrency() const {
  if (auto* c = std::get_if<Currency>(&v_)) return *c;
  if (const std::string* s = StringPtr()) {
    Currency c;
    // The text is read straight into Currency first, so its decimals do not pass through binary
    // floating point.
    if (Currency::TryFromText(*s, c)) return c;
    double d;
    // Currency refused the text but it is still a valid number, so the failure is reported as
    // overflow (6), not as a type mismatch.
    if (LeggiDoubleIt(*s, d)) Solleva(ErrOverflow);
    return Currency::FromDouble(ToDouble());
  }
  if (auto* i = std::get_if<int32_t>(&v_)) return Currency::FromLong(*i);
  if (auto* i = std::get_if<int16_t>(&v_)) return Currency::FromLong(*i);
  return Currency::FromDouble(ToDouble());
}

Date Variant::ToDate() const {
  if (auto* d = std::get_if<Date>(&v_)) return *d;
  if (const std::string* s = StringPtr()) {
    if (auto d = Date::Parse(*s)) return *d;
    TipoErrato();
  }
  double v = ToDouble();
  // The upper limit is exclusive, leaving room for a time on the last day: 2958465.75 passes,
  // 2958466 raises 6. Written as a negation so that NaN fails as well.
  if (!(v >= -657434.0 && v < 2958466.0)) Solleva(ErrOverflow);
  return Date::FromSerial(v);
}

std::string Variant::ToString() const {
  return std::visit(Visitatore{
      [](std::monostate) { return std::string(); },
      [](NullT) -> std::string { Solleva(ErrUsoNull); },
      [](MissingT) -> std::string { Solleva(ErrArgomentoMancante); },
      [](bool b) { return std::string(b ? "Vero" : "Falso"); },
      [](uint8_t x) { return std::to_string(x); },
      [](int16_t x) { return std::to_string(x); },
      [](int32_t x) { return std::to_string(x); },
      [](float x) { return TestoDouble(x, 7); },
      [](double x) { return TestoDouble(x); },
      [](Currency c) { return c.ToString(); },
      [](Date d) { return d.ToString(); },
      [](const std::string& s) { return s; }}, v_);
}

std::string TestoOVuoto(const Variant& v) { return v.IsMissing() ? std::string() : TestoNullVuoto(v); }

std::string TestoNullVuoto(const Variant& v) { return v.IsEmpty() || v.IsNull() ? std::string() : v.ToString(); }

bool Variant::IsNumeric() const {
  if (IsEmpty()) return true;
  if (IsNull() || IsMissing() || IsDate()) return false;
  if (const std::string* s = StringPtr()) {
    // Only the verdict counts; the value read is dropped.
    double d;
    return LeggiDoubleIt(*s, d);
  }
  return true;
}

bool Variant::IsDateLike() const {
  if (IsDate()) return true;
  if (const std::string* s = StringPtr()) return Date::Parse(*s).has_value();
  return false;
}

// The order of the tests matters: text pairs first, then text against Empty, then text against
// anything else, so that the numeric part below never has to convert a text.
int Variant::Confronta(const Variant& a, const Variant& b, int confronto) {
  if (a.IsNull() || b.IsNull()) Solleva(ErrUsoNull);
  auto testo = [](const Variant& v) { return v.IsString() || v.IsEmpty(); };
  if (a.IsString() && b.IsString())
    return StrComp(*a.StringPtr(), *b.StringPtr(), static_cast<Confronto>(confronto));
  // Empty stands for "" here, and `confronto` plays no part: with one side empty, letter case
  // cannot change the result.
  if (a.IsString() && b.IsEmpty()) return StrComp(*a.StringPtr(), "");
  if (b.IsString() && a.IsEmpty()) return StrComp("", *b.StringPtr());
  if (a.IsString() && !testo(b)) return 1;   // a number is below any text
  if (b.IsString() && !testo(a)) return -1;
  const Currency* ca = std::get_if<Currency>(&a.v_);
  const Currency* cb = std::get_if<Currency>(&b.v_);
  // Two Currency values compare exactly; mixed types go through double below, where True counts as
  // -1 and so sorts below Empty, which counts as 0.
  if (ca && cb) return *ca < *cb ? -1 : *ca > *cb ? 1 : 0;
  double x = a.ToDouble(), y = b.ToDouble();
  return x < y ? -1 : x > y ? 1 : 0;
}

// Blanks are removed throughout, not just in front, so "1 2 3" reads as 123. The rest is either a
// prefixed hex or octal number or the longest decimal prefix, which is cut out and given to
// LeggiDecimale.
double Val(std::string_view t) {
  std::string s;
  for (char c : t)
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') s.push_back(c);
  if (s.size() >= 2 && s[0] == '&' && (s[1] == 'H' || s[1] == 'h' || s[1] == 'O' || s[1] == 'o')) {
    int base = (s[1] == 'H' || s[1] == 'h') ? 16 : 8;
    long long v = 0;
    for (size_t i = 2; i < s.size(); ++i) {
      int c = s[i];
      int d = c >= '0' && c <= '9' ? c - '0'
              : (base == 16 && c >= 'a' && c <= 'f') ? c - 'a' + 10
              : (base == 16 && c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
      // Ends at the first character outside the base: "&H1F" gives 1 * 16 + 15 = 31, "&O18" stops
      // at the 8 and gives 1.
      if (d < 0 || d >= base) break;
      v = v * base + d;
      // Stops a long run of digits before the accumulator can overflow.
      if (v > 0xFFFFFFFFLL) break;
    }
    return static_cast<double>(v);
  }
  // Longest prefix of the form [sign] digits [. digits] [E [sign] digits].
  size_t i = 0, fine = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  // Set by a digit on either side of the point, so ".5" and "5." both count as numbers while "-"
  // and "." give 0.
  bool cifre = false;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) { ++i; cifre = true; }
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) { ++i; cifre = true; }
  }
  if (!cifre) return 0;
  // `fine` is the length of the accepted prefix; it moves on only if a complete exponent follows.
  fine = i;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
    size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    size_t k = j;
    while (k < s.size() && std::isdigit(static_cast<unsigned char>(s[k]))) ++k;
    // An exponent letter without digits is not part of the number: "1E+" reads as 1.
    if (k > j) {
      // The legacy also writes exponents with D; one letter is passed on for all, so "1D3" becomes
      // "1e3" and gives 1000.
      s[i] = 'e';
      fine = k;
    }
  }
  Decimale d;
  if (!LeggiDecimale(std::string_view(s).substr(0, fine), StileNumero::Punto, d)) return 0;
  const double v = DoubleDaDecimale(d);
  // Past the range of a Double ("9E999"): the legacy Val overflows rather
  // than hand on an infinity.
  if (!std::isfinite(v)) Solleva(ErrOverflow);
  return v;
}

}  // namespace vb
