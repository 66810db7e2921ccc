// Fixed-point amount with four decimals, the legacy Currency: the code behind
// Currency.h, where its purpose is told.
#include "platform/linguaggio/Currency.h"

#include <cmath>

#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Numeri.h"

namespace vb {

namespace {

// Computes amounts as whole counts of ten-thousandths, without binary fractions in sums and
// products. Each operation works on 128-bit intermediates, is rounded by DividiPari where the
// scale has to be removed, and passes through Controlla, which raises overflow instead of
// wrapping. Conversions from Double and from text go through a Decimale, except for doubles clear
// of a tie, and both text forms share one formatter.
int64_t Controlla(__int128 v) {
  if (v > INT64_MAX || v < INT64_MIN) Solleva(ErrOverflow);
  return static_cast<int64_t>(v);
}

// Divides by `div` rounding half to even, as the legacy run time did.
__int128 DividiPari(__int128 n, __int128 div) {
  // Division truncates toward zero and r takes the sign of n, so the correction moves q away from
  // zero. With div 10000, 5000 is a tie on the even q 0 and gives 0, while 15000 is a tie on the
  // odd q 1 and gives 2. div must be positive.
  __int128 q = n / div, r = n % div;
  __int128 ar = r < 0 ? -r : r;
  if (ar * 2 > div || (ar * 2 == div && (q & 1))) q += (n < 0 ? -1 : 1);
  return q;
}

}  // namespace

Currency Currency::FromLong(int64_t n) {
  return FromRaw(Controlla(static_cast<__int128>(n) * kScala));
}

Currency Currency::FromDouble(double v) {
  // Fast path: away from a half ten-thousandth the scaled product rounds the
  // same way as the decimal the double stands for.
  const double p = v * kScala;
  if (std::fabs(p) < 2251799813685248.0) {  // 2^51: the fraction is still meaningful
    const double f = std::floor(p);
    const double resto = p - f;
    // Only a remainder clearly off the half is settled here: -0.00016 scales to -1.6, floor -2,
    // rest 0.4, raw -2. Near ties such as 1.00005 go on to the decimal route.
    if (std::fabs(resto - 0.5) > 1e-6) return FromRaw(static_cast<int64_t>(resto < 0.5 ? f : f + 1));
  }
  Decimale d;
  if (!DecimaleDaDouble(v, d)) Solleva(ErrOverflow);
  auto raw = InteroScalato(d, 4);
  if (!raw) Solleva(ErrOverflow);
  return FromRaw(*raw);
}

bool Currency::TryFromText(std::string_view testo, Currency& out, bool punto) {
  Decimale d;
  if (!LeggiDecimale(testo, punto ? StileNumero::Punto : StileNumero::Italiano, d)) return false;
  auto raw = InteroScalato(d, 4);
  // On either failure out keeps its former value; FromText tells the two cases apart by error
  // number.
  if (!raw) return false;
  out = FromRaw(*raw);
  return true;
}

Currency Currency::FromText(std::string_view testo, bool punto) {
  Decimale d;
  if (!LeggiDecimale(testo, punto ? StileNumero::Punto : StileNumero::Italiano, d))
    Solleva(ErrTipoNonCorrisp);
  auto raw = InteroScalato(d, 4);
  if (!raw) Solleva(ErrOverflow);
  return FromRaw(*raw);
}

static std::string Testo(int64_t raw, char sep, bool fisso) {
  // Widened before the sign change, because the lowest raw value has no positive counterpart in 64
  // bits.
  unsigned __int128 a = raw < 0 ? static_cast<unsigned __int128>(-static_cast<__int128>(raw))
                                : static_cast<unsigned __int128>(raw);
  uint64_t intero = static_cast<uint64_t>(a / Currency::kScala);
  unsigned dec = static_cast<unsigned>(a % Currency::kScala);
  // The sign comes from raw, not from the whole part, which is 0 for -0,0001.
  std::string s = raw < 0 ? "-" : "";
  s += std::to_string(intero);
  char d[5] = {char('0' + dec / 1000), char('0' + dec / 100 % 10), char('0' + dec / 10 % 10),
               char('0' + dec % 10), 0};
  std::string ds(d);
  if (!fisso) {
    while (!ds.empty() && ds.back() == '0') ds.pop_back();
  }
  // The separator goes in only if decimals remain: raw 120000 gives "12", or "12.0000" when fixed.
  if (!ds.empty()) s += sep + ds;
  return s;
}

std::string Currency::ToString() const { return Testo(raw_, ',', false); }
std::string Currency::ToSqlText() const { return Testo(raw_, '.', true); }

Currency Currency::operator-() const {
  return FromRaw(Controlla(-static_cast<__int128>(raw_)));
}
Currency& Currency::operator+=(Currency o) {
  // The sum is checked before it is assigned, so an overflow leaves the amount as it was.
  raw_ = Controlla(static_cast<__int128>(raw_) + o.raw_);
  return *this;
}
Currency& Currency::operator-=(Currency o) {
  raw_ = Controlla(static_cast<__int128>(raw_) - o.raw_);
  return *this;
}
Currency operator*(Currency a, Currency b) {
  // The product of two raw counts carries the scale twice; one division by kScala takes it back to
  // ten-thousandths.
  return Currency::FromRaw(
      Controlla(DividiPari(static_cast<__int128>(a.raw_) * b.raw_, Currency::kScala)));
}
Currency operator*(Currency a, int64_t n) {
  // A plain integer factor adds no scale, so nothing is rounded.
  return Currency::FromRaw(Controlla(static_cast<__int128>(a.raw_) * n));
}
double operator/(Currency a, Currency b) {
  if (b.raw_ == 0) Solleva(ErrDivisionePerZero);
  // The two scales cancel out, so the raw counts can be divided directly.
  return static_cast<double>(a.raw_) / static_cast<double>(b.raw_);
}

}  // namespace vb
