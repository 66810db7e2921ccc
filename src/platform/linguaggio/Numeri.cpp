// Exact decimal reading and rounding of numbers, independent of any global
// locale: the code behind Numeri.h, where its purpose is told.
#include "platform/linguaggio/Numeri.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace vb {

namespace {

bool Spazio(char c) { return c == ' ' || c == '\t'; }

// Brings a number to its single form: no zeros at either end, and zero as no digits, exponent 0
// and no sign. "01200" becomes "12" with exponent 2; only the zeros removed at the end change the
// exponent.
void Normalizza(Decimale& d) {
  size_t i = 0;
  while (i < d.cifre.size() && d.cifre[i] == '0') ++i;
  d.cifre.erase(0, i);
  while (!d.cifre.empty() && d.cifre.back() == '0') {
    d.cifre.pop_back();
    ++d.esponente;
  }
  if (d.cifre.empty()) {
    d.esponente = 0;
    d.negativo = false;
  }
}

}  // namespace

// Reads a text into digits and a power of ten, so that no binary rounding takes place. `out` is
// written only on success.
bool LeggiDecimale(std::string_view t, StileNumero stile, Decimale& out) {
  size_t a = 0, b = t.size();
  while (a < b && Spazio(t[a])) ++a;
  while (b > a && Spazio(t[b - 1])) --b;
  t = t.substr(a, b - a);
  if (t.empty()) return false;
  const char sepDec = stile == StileNumero::Italiano ? ',' : '.';
  // '\0' stands for no grouping sign, and the test on sepMig below then turns the grouping branch
  // off.
  const char sepMig = stile == StileNumero::Italiano ? '.' : '\0';
  Decimale d;
  size_t i = 0;
  if (t[i] == '+' || t[i] == '-') {
    d.negativo = t[i] == '-';
    ++i;
    while (i < t.size() && Spazio(t[i])) ++i;
  }
  bool cifreViste = false, decimali = false;
  int esp = 0, gruppo = 0, cifreGruppo = 0;
  for (; i < t.size(); ++i) {
    char c = t[i];
    if (c >= '0' && c <= '9') {
      d.cifre.push_back(c);
      // Each decimal digit lowers the exponent by one: "1,25" is "125" with exponent -2.
      if (decimali) --esp;
      else ++cifreGruppo;
      cifreViste = true;
    } else if (c == sepDec && !decimali) {
      decimali = true;
    } else if (sepMig && c == sepMig && !decimali && cifreViste) {
      // A grouping point must be followed by exactly three digits and be
      // preceded by a group of one to three ("1.234.567"); "12.5" is no
      // Italian number, so it cannot silently become 125.
      if (gruppo == 0 ? (cifreGruppo < 1 || cifreGruppo > 3) : cifreGruppo != 3) return false;
      size_t k = i + 1;
      while (k < t.size() && t[k] >= '0' && t[k] <= '9') ++k;
      if (k - i - 1 != 3) return false;
      ++gruppo;
      cifreGruppo = 0;
    } else {
      // Any other character ends the digits; what is left must be an exponent, or the text is
      // refused below.
      break;
    }
  }
  // A sign or a separator alone is no number.
  if (!cifreViste) return false;
  if (i < t.size()) {
    char c = t[i];
    if (c != 'e' && c != 'E') return false;
    ++i;
    bool negE = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negE = t[i++] == '-';
    if (i >= t.size()) return false;
    int e = 0;
    for (; i < t.size(); ++i) {
      if (t[i] < '0' || t[i] > '9') return false;
      // Stops growing past this bound so that a long exponent cannot overflow the int, while the
      // remaining characters are still checked to be digits.
      if (e < 100000) e = e * 10 + (t[i] - '0');
    }
    esp += negE ? -e : e;
  }
  d.esponente = esp;
  Normalizza(d);
  out = std::move(d);
  return true;
}

namespace {

// The shortest round-trip digits of a number in scientific form
// ("-1.25e-05") as a Decimale.
template <typename T>
void DecimaleDaScientifico(T v, Decimale& out) {
  char buf[64];
  // Without a precision, to_chars gives the fewest digits that read back to the same value of type
  // T. The value must be finite, as an infinity has no 'e' to stop at; the callers test for that
  // first.
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  std::string_view s(buf, r.ptr - buf);
  Decimale d;
  size_t i = 0;
  if (s[i] == '-') { d.negativo = true; ++i; }
  int esp = 0;
  bool dopoPunto = false;
  for (; i < s.size() && s[i] != 'e'; ++i) {
    if (s[i] == '.') { dopoPunto = true; continue; }
    d.cifre.push_back(s[i]);
    if (dopoPunto) --esp;
  }
  int e = 0;
  // from_chars does not accept a leading '+', so it is stepped over.
  std::from_chars(s.data() + i + 1 + (s[i + 1] == '+' ? 1 : 0), s.data() + s.size(), e);
  // Joins the two shifts: "1.25e-05" has digits 125, -2 from its decimals and -5 from its
  // exponent, hence -7.
  d.esponente = esp + e;
  Normalizza(d);
  out = std::move(d);
}

// The exponent tells where the comma falls: "12" with 2 gives "1200", "5" with -2 gives "0,05",
// "125" with -2 gives "1,25".
std::string TestoPiano(const Decimale& d) {
  if (d.Zero()) return "0";
  std::string s = d.negativo ? "-" : "";
  const int len = static_cast<int>(d.cifre.size());
  if (d.esponente >= 0) {
    s += d.cifre + std::string(static_cast<size_t>(d.esponente), '0');
  } else if (-d.esponente >= len) {
    s += "0," + std::string(static_cast<size_t>(-d.esponente - len), '0') + d.cifre;
  } else {
    s += d.cifre.substr(0, static_cast<size_t>(len + d.esponente)) + "," +
         d.cifre.substr(static_cast<size_t>(len + d.esponente));
  }
  return s;
}

}  // namespace

// Infinities and NaN have no decimal digits: they return false and leave `out` untouched.
bool DecimaleDaDouble(double v, Decimale& out) {
  if (!std::isfinite(v)) return false;
  DecimaleDaScientifico(v, out);
  return true;
}

std::string TestoDecimale(double v) {
  if (!std::isfinite(v)) return TestoDouble(v);
  Decimale d;
  DecimaleDaScientifico(v, d);
  return TestoPiano(d);
}

std::string TestoDecimale(float v) {
  if (!std::isfinite(v)) return TestoDouble(v, 7);
  Decimale d;
  DecimaleDaScientifico(v, d);
  return TestoPiano(d);
}

double DoubleDaDecimale(const Decimale& d) {
  if (d.Zero()) return 0.0;
  // Passing through text leaves the conversion to from_chars, which picks the nearest Double;
  // multiplying by a power of ten would add an error of its own.
  std::string s = d.cifre + "e" + std::to_string(d.esponente);
  double v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  if (r.ec == std::errc::result_out_of_range) v = d.esponente > 0 ? HUGE_VAL : 0.0;
  return d.negativo ? -v : v;
}

// The value times 10^scala as a whole number, halves going to the even neighbour: with scale 2,
// 0.125 gives 12 and 0.135 gives 14. Nothing is returned when the result does not fit 64 bits.
std::optional<int64_t> InteroScalato(const Decimale& d, int scala) {
  if (d.Zero()) return 0;
  int esp = d.esponente + scala;  // value*10^scala = cifre * 10^esp
  std::string cifre = d.cifre;
  bool resto = false, mezzo = false;
  if (esp < 0) {
    size_t via = static_cast<size_t>(-esp);
    if (via >= cifre.size() + 1) return 0;  // far below half a unit
    std::string tolte = via > cifre.size() ? std::string(via - cifre.size(), '0') + cifre
                                           : cifre.substr(cifre.size() - via);
    cifre = via >= cifre.size() ? std::string() : cifre.substr(0, cifre.size() - via);
    // An exact half is a 5 followed by zeros alone among the removed digits; anything above that
    // goes up whatever the parity.
    mezzo = tolte[0] == '5' && tolte.find_first_not_of('0', 1) == std::string::npos;
    resto = tolte[0] > '5' || (tolte[0] == '5' && !mezzo);
    esp = 0;
  }
  // No 64-bit integer has more than 19 digits, and stopping here also keeps the 128-bit sums below
  // from overflowing. Some 19-digit numbers are still too large, hence the second test against
  // `lim`.
  if (cifre.size() + static_cast<size_t>(esp) > 19) return std::nullopt;
  unsigned __int128 n = 0;
  for (char c : cifre) n = n * 10 + static_cast<unsigned>(c - '0');
  for (int k = 0; k < esp; ++k) n *= 10;
  if (resto || (mezzo && (n & 1))) ++n;
  // The negative side reaches one unit further than the positive one.
  unsigned __int128 lim = d.negativo ? (static_cast<unsigned __int128>(INT64_MAX) + 1)
                                      : static_cast<unsigned __int128>(INT64_MAX);
  if (n > lim) return std::nullopt;
  // Negated in 128 bits, because the lowest 64-bit value has no positive counterpart.
  if (d.negativo) return static_cast<int64_t>(-static_cast<__int128>(n));
  return static_cast<int64_t>(n);
}

// At most `sig` significant digits, with a comma and a capital E: 1.5e-7 gives "1,5E-07". The
// first test also turns negative zero into a plain "0".
std::string TestoDouble(double v, int sig) {
  if (v == 0) return "0";
  if (!std::isfinite(v)) return v != v ? "NaN" : (v > 0 ? "Inf" : "-Inf");
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*g", sig, v);
  std::string s(buf);
  size_t e = s.find('e');
  std::string mant = e == std::string::npos ? s : s.substr(0, e);
  std::string expo;
  if (e != std::string::npos) {
    // "1e+16" -> "E+16"; the legacy run time shows two digits at least
    char segno = s[e + 1];
    std::string cifre = s.substr(e + 2);
    while (cifre.size() > 2 && cifre[0] == '0') cifre.erase(0, 1);
    expo = std::string("E") + segno + cifre;
  }
  for (char& c : mant)
    if (c == '.') c = ',';
  return mant + expo;
}

// The separator here is a point. Zero, NaN and the infinities all give "0".
std::string TestoDoubleSql(double v) {
  if (v == 0 || !std::isfinite(v)) return "0";
  Decimale d;
  DecimaleDaDouble(v, d);
  // Plain digits are kept up to 30 decimals and 30 integer digits; 1e30 would need 31 and takes
  // the exponent form below.
  if (d.esponente >= -30 && d.esponente + static_cast<int>(d.cifre.size()) <= 30) {
    std::string s = d.negativo ? "-" : "";
    int len = static_cast<int>(d.cifre.size());
    if (d.esponente >= 0) {
      s += d.cifre + std::string(d.esponente, '0');
    } else if (-d.esponente >= len) {
      s += "0." + std::string(-d.esponente - len, '0') + d.cifre;
    } else {
      s += d.cifre.substr(0, len + d.esponente) + "." + d.cifre.substr(len + d.esponente);
    }
    return s;
  }
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// Rounds to a multiple of passo * 10^esponente using whole numbers. For 7.33 with step 0.05 both
// are brought to hundredths, 733 and 5: the quotient is 146 with remainder 3, more than half a
// step, so 147 * 5 = 735 gives 7.35.
double ArrotondaDouble(double valore, ModoArrot modo, double passo, int esponente) {
  if (!std::isfinite(valore) || valore == 0) return valore;
  // Written as a negation so that a NaN step is replaced by 1 as well.
  if (!(passo > 0)) passo = 1;
  Decimale v, p;
  DecimaleDaDouble(valore, v);
  DecimaleDaDouble(passo, p);
  // Moving the exponent scales the step exactly, which a product of Doubles would not.
  p.esponente += esponente;
  // Bring value and unit to one exponent and work on 128-bit integers.
  int base = std::min(v.esponente, p.esponente);
  auto intero = [&](const Decimale& d, unsigned __int128& n) {
    int k = d.esponente - base;
    // 36 digits leave room in 128 bits for the doubled remainder compared below.
    if (d.cifre.size() + static_cast<size_t>(k) > 36) return false;
    n = 0;
    for (char c : d.cifre) n = n * 10 + static_cast<unsigned>(c - '0');
    for (int i = 0; i < k; ++i) n *= 10;
    return true;
  };
  unsigned __int128 nv = 0, np = 0;
  if (!intero(v, nv) || !intero(p, np) || np == 0) {
    // Beyond exact reach: magnitudes where a Double cannot hold the step anyway.
    double unita = passo * std::pow(10.0, esponente);
    double q = valore / unita;
    // Rounds the magnitude and then restores the sign, so halves go away from zero on both sides,
    // as in the exact path.
    double r = modo == ModoArrot::Vicino ? std::copysign(std::floor(std::fabs(q) + 0.5), q)
               : modo == ModoArrot::Su   ? std::ceil(q)
               : modo == ModoArrot::Giu  ? std::floor(q)
                                         : std::trunc(q);
    return r * unita;
  }
  unsigned __int128 q = nv / np, r = nv % np;
  // q is the magnitude cut towards zero; "up" and "down" follow the sign.
  switch (modo) {
    // Twice the remainder against the step finds the half without a division. For -2.5 with step
    // 1, q is 2: Vicino and Giu raise it to give -3, while Su and Tronca leave -2.
    case ModoArrot::Vicino: if (r * 2 >= np) ++q; break;
    case ModoArrot::Su: if (r != 0 && !v.negativo) ++q; break;
    case ModoArrot::Giu: if (r != 0 && v.negativo) ++q; break;
    case ModoArrot::Tronca: break;
  }
  // Result = q * p, exact in decimal; read it back through text.
  Decimale out;
  out.negativo = v.negativo;
  unsigned __int128 m = q;
  std::string cifreQ;
  while (m > 0) { cifreQ.insert(cifreQ.begin(), char('0' + static_cast<int>(m % 10))); m /= 10; }
  // A value cut down to nothing returns a plain zero, without the sign of a negative input.
  if (cifreQ.empty()) return 0.0;
  // q * (p.cifre * 10^p.esponente): multiply q by the step digits
  unsigned __int128 pc = 0;
  for (char c : p.cifre) pc = pc * 10 + static_cast<unsigned>(c - '0');
  unsigned __int128 prod = q * pc;
  // Dividing back shows whether the product went past 128 bits; if it did, the result is computed
  // in Double.
  if (pc != 0 && prod / pc != q) {
    return std::copysign(static_cast<double>(q) * passo * std::pow(10.0, esponente), valore);
  }
  std::string cifre;
  while (prod > 0) { cifre.insert(cifre.begin(), char('0' + static_cast<int>(prod % 10))); prod /= 10; }
  out.cifre = cifre;
  out.esponente = p.esponente;
  return DoubleDaDecimale(out);
}

}  // namespace vb
