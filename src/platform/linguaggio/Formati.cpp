// Values read and shown the Italian way: the code behind Formati.h, where
// its purpose is told.
#include "platform/linguaggio/Formati.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "platform/linguaggio/Date.h"
#include "platform/linguaggio/Numeri.h"
#include "platform/linguaggio/Testo.h"

namespace vb {

namespace {

// An empty string counts as blank too, since nothing is found in it; a tab does not, because the
// space is the only character skipped.
bool SoloSpazi(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

// Takes bare digits, without a sign. A point goes before a digit when the number of digits still
// to write is a multiple of three: "1234567" gets one at i = 1 and one at i = 4, giving
// "1.234.567". The test on i > 0 keeps "123" from starting with a point.
std::string RaggruppaMigliaia(std::string cifre) {
  std::string out;
  int n = static_cast<int>(cifre.size());
  for (int i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out.push_back('.');
    out.push_back(cifre[i]);
  }
  return out;
}

// Digits of |v| rounded to `dec` decimals (halves away from zero): integer
// part and exactly `dec` decimal digits.
void CifreArrotondate(double v, int dec, std::string& intero, std::string& decimali, bool& neg) {
  // A step of 1 with exponent -dec makes the unit 10^-dec. The rounding works on the decimal
  // digits of the Double, not on its binary value, so 1.005 at two decimals gives 1.01.
  double r = ArrotondaDouble(v, ModoArrot::Vicino, 1, -dec);
  Decimale d;
  DecimaleDaDouble(r, d);
  neg = d.negativo;
  std::string c = d.cifre;
  int e = d.esponente;
  // A Decimale of zero holds no digits at all, so its text has to be built here.
  if (c.empty()) {
    intero = "0";
    decimali = std::string(static_cast<size_t>(std::max(dec, 0)), '0');
    return;
  }
  // Trailing zeros live in the exponent: 1200 arrives as "12" with exponent 2 and gets them back
  // here.
  if (e >= 0) {
    intero = c + std::string(static_cast<size_t>(e), '0');
    decimali.clear();
  } else {
    size_t nd = static_cast<size_t>(-e);
    // Pads in front so that one integer digit is left: 0.05 is "5" with exponent -2, becomes "005"
    // and splits into "0" and "05".
    if (nd >= c.size()) c = std::string(nd - c.size() + 1, '0') + c;
    intero = c.substr(0, c.size() - nd);
    decimali = c.substr(c.size() - nd);
  }
  // Restores the decimal zeros that the Decimale form drops: 1.5 at two decimals has "5" here and
  // needs "50".
  decimali.resize(static_cast<size_t>(std::max(dec, 0)), '0');
}

}  // namespace

bool ValoreVuoto(const Variant& v, int tipo) {
  if (v.IsEmpty() || v.IsNull() || v.IsMissing()) return true;
  if (const std::string* s = v.StringPtr()) {
    if (SoloSpazi(*s)) return true;
    if (tipo == vbDate) return s->find_first_of("0123456789") == std::string::npos;
  }
  return false;
}

// The order of the two readings decides the ambiguous texts: "1.234" is valid in both styles and
// gives 1234, while "12.5" is refused by the Italian one and gives 12.5. A number too large for a
// Double returns false after `out` has been written, so the caller must go by the result.
bool LeggiNumeroTesto(const std::string& s, double& out) {
  Decimale d;
  if (LeggiDecimale(s, StileNumero::Italiano, d) || LeggiDecimale(s, StileNumero::Punto, d)) {
    out = DoubleDaDecimale(d);
    return std::isfinite(out);
  }
  return false;
}

double NumeroDiValore(const Variant& v) {
  if (v.IsEmpty() || v.IsNull() || v.IsMissing()) return 0;
  if (const std::string* s = v.StringPtr()) {
    double d;
    return LeggiNumeroTesto(*s, d) ? d : 0;
  }
  if (v.IsDate()) return v.ToDate().Serial();
  return v.ToDouble();
}

// A text is tried as a date before it is tried as a serial, so "010124" is the first of January
// and not day 10124.
Variant DataDiValore(const Variant& v) {
  if (ValoreVuoto(v, vbDate)) return Variant();
  if (v.IsDate()) return v;
  if (const std::string* s = v.StringPtr()) {
    if (auto d = Date::Parse(*s)) return *d;
    double n;
    // The bounds are the serials of 01/01/100 and of the day after 31/12/9999; the upper one is
    // excluded so that any time on the last day still passes.
    if (LeggiNumeroTesto(*s, n) && n >= -657434.0 && n < 2958466.0) return Date::FromSerial(n);
    return Variant();
  }
  double n = v.ToDouble();
  if (n >= -657434.0 && n < 2958466.0) return Date::FromSerial(n);
  return Variant();
}

std::string FormattaNumero(double v, std::string_view schema, std::string_view segniDec) {
  const bool raggruppa = schema.find(',') != std::string_view::npos;
  size_t minimoIntero = 0;
  for (char c : schema)
    if (c == '0') ++minimoIntero;
  // An empty pattern does not hide zero; only one that has signs but no '0' does, such as "#,###".
  const bool nascondiZero = !schema.empty() && minimoIntero == 0;
  int dec = static_cast<int>(segniDec.size());
  std::string intero, decimali;
  bool neg;
  CifreArrotondate(v, dec, intero, decimali, neg);
  // Optional decimals: drop the trailing zeros they cover.
  size_t fisse = 0;
  for (char c : segniDec)
    if (c == '0') ++fisse;
  // Stops at the count of fixed signs, or at a sign that is itself '0'. With "0^" the value 1.5
  // goes from "50" to "5", and 2 goes from "00" to "0".
  while (decimali.size() > fisse && decimali.back() == '0' &&
         segniDec[decimali.size() - 1] != '0')
    decimali.pop_back();
  // Tested on the rounded digits, so 0.004 at two decimals counts as zero and "#" shows nothing
  // for it.
  const bool zero = intero == "0" && decimali.find_first_not_of('0') == std::string::npos;
  if (zero && nascondiZero) return "";
  if (zero) neg = false;
  // Fills up to the fixed digits before any grouping, so the added zeros are grouped as well: 42
  // through "00000" gives "00042".
  if (intero.size() < minimoIntero) intero = std::string(minimoIntero - intero.size(), '0') + intero;
  std::string s = neg ? "-" : "";
  s += raggruppa ? RaggruppaMigliaia(intero) : intero;
  if (!decimali.empty()) s += "," + decimali;
  return s;
}

std::string TestoCampo(const Variant& valore) {
  if (valore.IsEmpty() || valore.IsNull() || valore.IsMissing()) return "";
  if (valore.VarType() == vbDouble) return TestoDecimale(valore.ToDouble());
  // Narrowed back to float to pick the overload that looks for the shortest digits of a Single:
  // 0.1 shows as "0,1", where the Double would bring the digits of its conversion error.
  if (valore.VarType() == vbSingle) return TestoDecimale(static_cast<float>(valore.ToDouble()));
  return valore.ToString();
}

// Separators are dropped wherever they stand, so "01-02-0003" and "01.02.0003" give the same code,
// "01020003".
std::string CodiceConto(const Variant& valore) {
  if (ValoreVuoto(valore)) return "";
  std::string out;
  for (char c : Trim(valore.ToString()))
    if (c != '-' && c != ' ' && c != '.' && c != '/') out.push_back(c);
  return UCase(out);
}

// Chooses among three readings of the mask: the kind "conto", a date mask, a number mask. A value
// or a mask that does not fit falls back to the plain text of the value.
std::string FormattaValore(const Variant& valore, std::string_view maschera) {
  if (UgualeTesto(maschera, "conto")) {
    std::string t = CodiceConto(valore);
    if (t.empty()) return "";
    std::string out = Left(t, 2);
    // A dash is added only when something follows it, so a partial code stays readable: "0102"
    // gives "01-02".
    if (Len(t) > 2) out += "-" + Mid(t, 3, 2);
    if (Len(t) > 4) out += "-" + Mid(t, 5);
    return out;
  }
  if (ValoreVuoto(valore)) return "";
  std::string m(maschera);
  const bool data = m.find_first_of("dmyhn") != std::string::npos &&
                    m.find_first_of("#^") == std::string::npos;
  if (data) {
    Variant d = DataDiValore(valore);
    if (d.IsEmpty()) return valore.ToString();
    Date x = d.ToDate();
    std::string out;
    // As the legacy Format read it: "m" right after an hour or right before
    // seconds is minutes ("hh:mm"), elsewhere the month.
    char lettera = 0;
    // Skips separators from k onwards and returns the next letter of the mask, or '\0' at its end.
    auto prossimaLettera = [&](size_t k) {
      for (; k < m.size(); ++k)
        if (std::isalpha(static_cast<unsigned char>(m[k]))) return m[k];
      return '\0';
    };
    // Each pass takes a run of one repeated character; the length of the run picks the form, "d"
    // without and "dd" with the leading zero.
    for (size_t i = 0; i < m.size();) {
      size_t j = i;
      while (j < m.size() && m[j] == m[i]) ++j;
      size_t n = j - i;
      char c = m[i];
      if (c == 'm' && (lettera == 'h' || prossimaLettera(j) == 's')) c = 'n';
      // Separators leave the last letter as it was, so in "hh:mm" the 'h' is still known when "mm"
      // is reached.
      if (std::isalpha(static_cast<unsigned char>(c))) lettera = c;
      char buf[16];
      auto due = [&](int v) { std::snprintf(buf, sizeof buf, n >= 2 ? "%02d" : "%d", v); out += buf; };
      if (c == 'd') due(x.Day());
      else if (c == 'm') due(x.Month());
      else if (c == 'y') {
        std::snprintf(buf, sizeof buf, n >= 4 ? "%04d" : "%02d", n >= 4 ? x.Year() : x.Year() % 100);
        out += buf;
      } else if (c == 'h') due(x.Hour());
      else if (c == 'n') due(x.Minute());
      else if (c == 's') due(x.Second());
      else out.append(m, i, n);
      i = j;
    }
    return out;
  }
  // Number masks of the program's notation: integer part, ".", decimals;
  // a final "%" shows the value as a percentage.
  size_t percento = 0;
  // Each "%" taken off multiplies the value by 100 and is put back at the end: 0.25 through "0%"
  // gives "25%".
  while (!m.empty() && m.back() == '%') {
    m.pop_back();
    ++percento;
  }
  size_t punto = m.find('.');
  std::string intero = punto == std::string::npos ? m : m.substr(0, punto);
  std::string dec = punto == std::string::npos ? std::string() : m.substr(punto + 1);
  if (intero.find_first_not_of("#,0^") != std::string::npos ||
      dec.find_first_not_of("#0^") != std::string::npos)
    return valore.ToString();  // not a number mask we know: the plain text
  for (char& c : intero)
    if (c == '^') c = '#';
  // Without this test a text that is no number would be shown as 0, which is what NumeroDiValore
  // returns for it.
  if (!valore.IsNumber() && !valore.IsNumeric()) return valore.ToString();
  return FormattaNumero(NumeroDiValore(valore) * std::pow(100.0, static_cast<double>(percento)), intero, dec) +
         std::string(percento, '%');
}

}  // namespace vb
