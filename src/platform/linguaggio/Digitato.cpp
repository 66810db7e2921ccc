// The one reading of what a user typed: the code behind Digitato.h, where
// its purpose is told.
#include "platform/linguaggio/Digitato.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/linguaggio/Numeri.h"

namespace vb {

namespace {

// The invisible characters a paste brings, as their UTF-8 bytes.
constexpr std::array<std::string_view, 12> kInvisibili = {
    " ", "\t", "\r", "\n", "\v", "\f",
    "\xC2\xA0",      // no-break space
    "\xE2\x80\x87",  // figure space
    "\xE2\x80\x89",  // thin space
    "\xE2\x80\x8B",  // zero-width space
    "\xE2\x80\xAF",  // narrow no-break space
    "\xEF\xBB\xBF",  // byte order mark
};

size_t InvisibileIn(std::string_view t, size_t i) {
  for (std::string_view s : kInvisibili)
    if (t.substr(i, s.size()) == s) return s.size();
  return 0;
}

size_t InvisibileFino(std::string_view t, size_t fine) {
  for (std::string_view s : kInvisibili)
    if (fine >= s.size() && t.substr(fine - s.size(), s.size()) == s) return s.size();
  return 0;
}

}  // namespace

std::string PulisciDigitato(std::string_view t) {
  size_t a = 0, b = t.size();
  for (size_t n; a < b && (n = InvisibileIn(t, a)) > 0;) a += n;
  for (size_t n; b > a && (n = InvisibileFino(t.substr(0, b), b)) > 0;) b -= n;
  return std::string(t.substr(a, b - a));
}

bool LeggiNumeroDigitato(std::string_view testo, NumeroDigitato& out) {
  const std::string t = PulisciDigitato(testo);
  if (t.empty()) return false;
  // Only digits, the sign in front, the comma and the grouping points: the
  // reader below would take an exponent too.
  for (size_t i = 0; i < t.size(); ++i) {
    const char c = t[i];
    const bool segno = i == 0 && (c == '+' || c == '-');
    if (!segno && !(c >= '0' && c <= '9') && c != ',' && c != '.') return false;
  }
  Decimale d;
  if (!LeggiDecimale(t, StileNumero::Italiano, d)) return false;
  const double v = DoubleDaDecimale(d);
  if (!std::isfinite(v)) return false;
  const int cifre = static_cast<int>(d.cifre.size());
  out.valore = v;
  out.decimali = std::max(0, -d.esponente);
  out.intere = std::max(0, cifre + d.esponente);
  out.negativo = !t.empty() && t[0] == '-';
  return true;
}

bool LeggiDataDigitata(std::string_view testo, Date& out) {
  std::string t = PulisciDigitato(testo);
  if (t.empty()) return false;
  for (char& c : t) {
    if (c == ',') c = '/';
    else if (!(c >= '0' && c <= '9') && c != '/' && c != '-' && c != '.') return false;
  }
  const auto d = Date::Parse(t);
  if (!d) return false;
  out = d->DateOnly();
  return true;
}

}  // namespace vb
