// Text routines of the legacy run time over UTF-8 strings: the code behind
// Testo.h, where its purpose is told.
#include "platform/linguaggio/Testo.h"

#include <algorithm>

#include "platform/linguaggio/Errore.h"

namespace vb {

namespace {

// Reads the character at byte i, which must be below s.size(), and moves i past it. The lead byte
// gives the length and each continuation byte six more bits: C3 A8 gives (3 << 6) | 0x28 = 0xE8,
// "è". Anything malformed gives U+FFFD and moves i by one byte, so the loops built on it always
// come to an end.
char32_t Decodifica(std::string_view s, size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  auto cont = [&](size_t k) {
    return i + k < s.size() && (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
  };
  auto b = [&](size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(s[i + k]) & 0x3F); };
  if (c < 0x80) { ++i; return c; }
  // C0 and C1 are left out: they could only begin a two-byte spelling of an ASCII character.
  if (c >= 0xC2 && c < 0xE0 && cont(1)) {
    char32_t cp = ((c & 0x1F) << 6) | b(1);
    i += 2;
    return cp;
  }
  if (c >= 0xE0 && c < 0xF0 && cont(1) && cont(2)) {
    char32_t cp = ((c & 0x0F) << 12) | (b(1) << 6) | b(2);
    // Refuses three-byte spellings of what fits in two, and the surrogates D800..DFFF, which are
    // not characters; these fall through to the one-byte step below.
    if (cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF)) { i += 3; return cp; }
  }
  if (c >= 0xF0 && c < 0xF5 && cont(1) && cont(2) && cont(3)) {
    char32_t cp = ((c & 0x07) << 18) | (b(1) << 12) | (b(2) << 6) | b(3);
    if (cp >= 0x10000 && cp <= 0x10FFFF) { i += 4; return cp; }
  }
  // Only the lead byte is given up, so that a good character right after it is still read: C3 41
  // yields U+FFFD and then "A".
  ++i;
  return 0xFFFD;
}

// Appends cp as one to four UTF-8 bytes, by its size: 0x20AC becomes E2 82 AC. Neither surrogates
// nor values beyond 0x10FFFF are checked for here; Decodifica yields none.
void Codifica(char32_t cp, std::string& out) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// One character in, one out, and within the ranges mapped here the UTF-8 length stays the same.
// Searches rely on the first to keep positions, Split on the second to keep byte offsets.
char32_t Minuscola(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c < 0xC0) return c;
  // 0xD7 is the multiplication sign, which sits among the capitals but has no case.
  if (c <= 0xDE) return c == 0xD7 ? c : c + 32;
  if (c >= 0x100 && c <= 0x137) return c | 1;           // pairs upper/lower
  // Here the capitals are the odd codes, unlike the blocks before and after, so setting the low
  // bit would not do.
  if (c >= 0x139 && c <= 0x148) return (c & 1) ? c + 1 : c;
  if (c >= 0x14A && c <= 0x177) return c | 1;
  if (c == 0x178) return 0xFF;
  if (c >= 0x179 && c <= 0x17E) return (c & 1) ? c + 1 : c;
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 32;  // Greek
  if (c >= 0x410 && c <= 0x42F) return c + 32;                // Cyrillic
  if (c >= 0x400 && c <= 0x40F) return c + 80;
  return c;
}

// Counterpart of Minuscola, range by range. "ß" (0xDF) stays as it is, having no single capital in
// these ranges.
char32_t Maiuscola(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 32;
  if (c < 0xE0) return c;
  if (c <= 0xFE) return c == 0xF7 ? c : c - 32;
  if (c == 0xFF) return 0x178;
  if (c >= 0x100 && c <= 0x137) return c & ~char32_t(1);
  if (c >= 0x139 && c <= 0x148) return (c & 1) ? c : c - 1;
  if (c >= 0x14A && c <= 0x177) return c & ~char32_t(1);
  if (c >= 0x179 && c <= 0x17E) return (c & 1) ? c : c - 1;
  // 0x3C2 is the final sigma: 32 below it lies 0x3A2, which is no letter.
  if (c >= 0x3B1 && c <= 0x3CB && c != 0x3C2) return c - 32;
  if (c >= 0x430 && c <= 0x44F) return c - 32;
  if (c >= 0x450 && c <= 0x45F) return c - 80;
  return c;
}

// Passes each character through f and encodes the result. f must keep ASCII within ASCII, because
// the short path writes its result as a single byte. Malformed bytes come out as U+FFFD, so the
// output can be longer than s.
template <class F>
std::string Mappa(std::string_view s, F f) {
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    if (static_cast<unsigned char>(s[i]) < 0x80) {
      out.push_back(static_cast<char>(f(static_cast<unsigned char>(s[i]))));
      ++i;
    } else {
      Codifica(f(Decodifica(s, i)), out);
    }
  }
  return out;
}

// Byte offset of the character at 0-based index `n` (s.size() when beyond).
size_t Offset(std::string_view s, long n) {
  // Walks whole characters, so a cut made at the result does not split one. A zero or negative n
  // gives 0.
  size_t i = 0;
  while (n > 0 && i < s.size()) {
    Decodifica(s, i);
    --n;
  }
  return i;
}

// In such a text byte index and character index are the same, which is what InStr and Piega take
// advantage of.
bool SoloAscii(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

}  // namespace

// One element per character, so an index here is a character position. Each malformed byte becomes
// a U+FFFD, which DaCodici then writes as three bytes: the way back is exact only for valid text.
std::u32string InCodici(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) out.push_back(Decodifica(s, i));
  return out;
}

std::string DaCodici(std::u32string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char32_t c : s) Codifica(c, out);
  return out;
}

bool Utf8Valido(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    size_t prima = i;
    char32_t c = Decodifica(s, i);
    // A U+FFFD may truly stand in the text, as the three bytes EF BF BD; one made up by Decodifica
    // has consumed a single byte. The width tells them apart.
    if (c == 0xFFFD && !(i - prima == 3 && s.substr(prima, 3) == "\xEF\xBF\xBD")) return false;
  }
  return true;
}

// Admits tab, line feed and carriage return among the control characters below 0x20; the others,
// NUL included, and 0x7F are refused. Looking at bytes is enough, since every byte of a longer
// UTF-8 character is 0x80 or above.
bool TestoMemorizzabile(std::string_view s) {
  for (const char ch : s) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F) return false;
  }
  return Utf8Valido(s);
}

namespace {
// The characters of bytes 0x80..0x9F in Windows-1252 (the undefined ones
// stand for themselves); 0xA0..0xFF are those of Latin-1.
constexpr char32_t kAlti1252[32] = {
    0x20AC, 0x81, 0x201A, 0x192, 0x201E, 0x2026, 0x2020, 0x2021, 0x2C6, 0x2030, 0x160,
    0x2039, 0x152, 0x8D, 0x17D, 0x8F, 0x90, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x2DC, 0x2122, 0x161, 0x203A, 0x153, 0x9D, 0x17E, 0x178};
}  // namespace

// Cannot fail, since each of the 256 bytes has a character: 0x80 becomes U+20AC, 0xE8 becomes "è".
std::string DaWindows1252(std::string_view s) {
  std::string out;
  for (char ch : s) {
    unsigned char c = static_cast<unsigned char>(ch);
    Codifica(c >= 0x80 && c < 0xA0 ? kAlti1252[c - 0x80] : c, out);
  }
  return out;
}

// All or nothing: one character without a Windows-1252 byte, or malformed UTF-8, gives nullopt
// instead of a text with substitutes.
std::optional<std::string> AWindows1252(std::string_view s) {
  if (!Utf8Valido(s)) return std::nullopt;
  std::string out;
  for (char32_t c : InCodici(s)) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
      out.push_back(static_cast<char>(c));
      continue;
    }
    // The place in the table gives the byte: U+2014 is found at 23, hence 0x97.
    int trovato = -1;
    for (int i = 0; i < 32 && trovato < 0; ++i)
      if (kAlti1252[i] == c) trovato = i;
    if (trovato < 0) return std::nullopt;
    out.push_back(static_cast<char>(0x80 + trovato));
  }
  return out;
}

// Only the blank 0x20 is cut, here and in RTrim and Trim; tabs, line ends and no-break spaces
// stay.
std::string LTrim(std::string_view s) {
  size_t a = s.find_first_not_of(' ');
  return a == std::string_view::npos ? std::string() : std::string(s.substr(a));
}
std::string RTrim(std::string_view s) {
  size_t b = s.find_last_not_of(' ');
  return b == std::string_view::npos ? std::string() : std::string(s.substr(0, b + 1));
}
std::string Trim(std::string_view s) {
  size_t a = s.find_first_not_of(' ');
  // Needed before the last line: with blanks only, a would be npos and substr would throw.
  if (a == std::string_view::npos) return {};
  size_t b = s.find_last_not_of(' ');
  return std::string(s.substr(a, b - a + 1));
}

std::string UCase(std::string_view s) { return Mappa(s, Maiuscola); }
std::string LCase(std::string_view s) { return Mappa(s, Minuscola); }
// Same result as LCase, with a path that skips decoding for plain ASCII.
std::string Piega(std::string_view s) {
  if (SoloAscii(s)) {
    std::string out(s);
    for (char& ch : out)
      if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch + 32);
    return out;
  }
  return Mappa(s, Minuscola);
}

// Counts characters, not bytes; a malformed byte counts as one, in agreement with InCodici.
long Len(std::string_view s) {
  long n = 0;
  size_t i = 0;
  while (i < s.size()) {
    if (static_cast<unsigned char>(s[i]) < 0x80) ++i;
    else Decodifica(s, i);
    ++n;
  }
  return n;
}

// n counts characters; one beyond the length gives the whole text, because Offset stops at the
// end.
std::string Left(std::string_view s, long n) {
  if (n < 0) Solleva(ErrChiamataNonValida);
  return std::string(s.substr(0, Offset(s, n)));
}

std::string Right(std::string_view s, long n) {
  if (n < 0) Solleva(ErrChiamataNonValida);
  long len = Len(s);
  if (n >= len) return std::string(s);
  // Right("perché", 2) has length 6 and skips 4 characters, leaving "hé".
  return std::string(s.substr(Offset(s, len - n)));
}

// inizio counts from 1. A negative lunghezza means up to the end, and a start beyond the end gives
// an empty text.
std::string Mid(std::string_view s, long inizio, long lunghezza) {
  if (inizio < 1) Solleva(ErrChiamataNonValida);
  size_t a = Offset(s, inizio - 1);
  if (lunghezza < 0) return std::string(s.substr(a));
  std::string_view resto = s.substr(a);
  // The length is measured from the start of resto, so Offset counts afresh from there.
  return std::string(resto.substr(0, Offset(resto, lunghezza)));
}

// Positions are characters counted from 1, and 0 means not found. An empty cerca is found at
// inizio itself, provided that is no more than one past the end.
long InStr(long inizio, std::string_view s, std::string_view cerca, Confronto c) {
  if (inizio < 1) Solleva(ErrChiamataNonValida);
  if (c == vbTextCompare) {
    std::u32string a = InCodici(s), b = InCodici(cerca);
    for (auto& x : a) x = Minuscola(x);
    for (auto& x : b) x = Minuscola(x);
    if (static_cast<size_t>(inizio - 1) > a.size()) return 0;
    size_t p = a.find(b, static_cast<size_t>(inizio - 1));
    return p == std::u32string::npos ? 0 : static_cast<long>(p) + 1;
  }
  // Bytes can be searched directly when s is ASCII; a cerca with other characters is then simply
  // not found.
  if (SoloAscii(s)) {
    if (static_cast<size_t>(inizio - 1) > s.size()) return 0;
    size_t p = s.find(cerca, static_cast<size_t>(inizio - 1));
    return p == std::string_view::npos ? 0 : static_cast<long>(p) + 1;
  }
  // Decoded so that the result counts characters: "a" in "è a" is at 3, where a byte search would
  // say 4.
  std::u32string a = InCodici(s), b = InCodici(cerca);
  if (static_cast<size_t>(inizio - 1) > a.size()) return 0;
  size_t p = a.find(b, static_cast<size_t>(inizio - 1));
  return p == std::u32string::npos ? 0 : static_cast<long>(p) + 1;
}

// inizio is the last character a match may cover, -1 standing for the end of s. For "bc" in
// "abcabc" the end gives 5, while inizio 5 gives 2, as the later match would reach character 6.
long InStrRev(std::string_view s, std::string_view cerca, long inizio, Confronto c) {
  std::u32string a = InCodici(s), b = InCodici(cerca);
  if (c == vbTextCompare) {
    for (auto& x : a) x = Minuscola(x);
    for (auto& x : b) x = Minuscola(x);
  }
  if (inizio == 0 || inizio < -1) Solleva(ErrChiamataNonValida);
  if (inizio != -1 && static_cast<size_t>(inizio) > a.size()) return 0;
  size_t fine = inizio == -1 ? a.size() : static_cast<size_t>(inizio);
  // Keeps the unsigned subtraction below from wrapping round.
  if (b.size() > fine) return 0;
  size_t p = a.rfind(b, fine - b.size());
  return p == std::u32string::npos ? 0 : static_cast<long>(p) + 1;
}

// The result begins at inizio and what precedes it is dropped: replacing "a" by "o" in "banana"
// from 3 gives "nono". A negative quanti means no limit.
std::string Replace(std::string_view s, std::string_view cerca, std::string_view con,
                    long inizio, long quanti, Confronto c) {
  if (inizio < 1) Solleva(ErrChiamataNonValida);
  std::u32string a = InCodici(s);
  if (static_cast<size_t>(inizio - 1) > a.size()) return {};
  a.erase(0, static_cast<size_t>(inizio - 1));
  // An empty cerca would match at the same place for ever in the loop below.
  if (cerca.empty() || quanti == 0) return DaCodici(a);
  std::u32string b = InCodici(cerca), w = InCodici(con);
  // The search runs on pa and pb, which may be folded, while the output is taken from a, whose
  // indexes are the same; the untouched text thus keeps its case.
  std::u32string pa = a, pb = b;
  if (c == vbTextCompare) {
    for (auto& x : pa) x = Minuscola(x);
    for (auto& x : pb) x = Minuscola(x);
  }
  std::u32string out;
  size_t i = 0;
  long fatti = 0;
  while (true) {
    size_t p = (quanti < 0 || fatti < quanti) ? pa.find(pb, i) : std::u32string::npos;
    if (p == std::u32string::npos) {
      out.append(a, i, std::u32string::npos);
      break;
    }
    out.append(a, i, p - i);
    out += w;
    // Goes on after the match, so the text put in is not searched again.
    i = p + b.size();
    ++fatti;
  }
  return DaCodici(out);
}

// limite is the highest number of pieces, negative for no limit; the last piece keeps the rest
// uncut, so "a;b;c" with 2 gives "a" and "b;c". An empty s gives no pieces at all, while a
// separator at the end gives an empty last one.
std::vector<std::string> Split(std::string_view s, std::string_view sep, long limite, Confronto c) {
  std::vector<std::string> out;
  if (s.empty() || limite == 0) return out;
  if (sep.empty() || limite == 1) {
    out.emplace_back(s);
    return out;
  }
  std::string piegata = c == vbTextCompare ? Piega(s) : std::string();
  std::string sepP = c == vbTextCompare ? Piega(sep) : std::string();
  // Case folding keeps byte lengths for the letters it maps within one
  // UTF-8 length class; fall back to code points when it does not.
  if (c == vbTextCompare && (piegata.size() != s.size() || sepP.size() != sep.size())) {
    // The lengths differ when malformed bytes have grown into three-byte U+FFFD, and offsets in
    // the folded text no longer fit s. The pieces are then cut from the decoded text and carry
    // U+FFFD too.
    std::u32string a = InCodici(s), b = InCodici(sep), pa = a, pb = b;
    for (auto& x : pa) x = Minuscola(x);
    for (auto& x : pb) x = Minuscola(x);
    size_t i = 0;
    while (true) {
      if (limite > 0 && static_cast<long>(out.size()) == limite - 1) break;
      size_t p = pa.find(pb, i);
      if (p == std::u32string::npos) break;
      out.push_back(DaCodici(a.substr(i, p - i)));
      i = p + b.size();
    }
    out.push_back(DaCodici(a.substr(i)));
    return out;
  }
  // Searched in the folded copy when case is ignored, but cut from s at the same offsets, so the
  // pieces keep their case.
  std::string_view dove = c == vbTextCompare ? std::string_view(piegata) : s;
  std::string_view cosa = c == vbTextCompare ? std::string_view(sepP) : sep;
  size_t i = 0;
  while (true) {
    if (limite > 0 && static_cast<long>(out.size()) == limite - 1) break;
    size_t p = dove.find(cosa, i);
    if (p == std::string_view::npos) break;
    out.emplace_back(s.substr(i, p - i));
    i = p + sep.size();
  }
  out.emplace_back(s.substr(i));
  return out;
}

std::string Join(const std::vector<std::string>& parti, std::string_view sep) {
  std::string out;
  for (size_t i = 0; i < parti.size(); ++i) {
    if (i) out += sep;
    out += parti[i];
  }
  return out;
}

// Gives -1, 0 or 1. The order is that of the code points, folded for vbTextCompare, not a
// dictionary's: "z" comes before "è".
int StrComp(std::string_view a, std::string_view b, Confronto c) {
  if (c == vbTextCompare) {
    // Names and codes are mostly plain ASCII: no decoding while both are.
    // Up to the first character beyond it, byte i is character i of both,
    // so a difference found there, or the end of either, decides alone.
    const size_t n = std::min(a.size(), b.size());
    size_t i = 0;
    for (; i < n; ++i) {
      unsigned char p = static_cast<unsigned char>(a[i]), q = static_cast<unsigned char>(b[i]);
      if ((p | q) >= 0x80) break;
      if (p >= 'A' && p <= 'Z') p = static_cast<unsigned char>(p + 32);
      if (q >= 'A' && q <= 'Z') q = static_cast<unsigned char>(q + 32);
      if (p != q) return p < q ? -1 : 1;
    }
    if (i == n) return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
  }
  if (c == vbTextCompare) {
    std::u32string x = InCodici(a), y = InCodici(b);
    size_t n = std::min(x.size(), y.size());
    for (size_t i = 0; i < n; ++i) {
      char32_t p = Minuscola(x[i]), q = Minuscola(y[i]);
      if (p != q) return p < q ? -1 : 1;
    }
    return x.size() == y.size() ? 0 : (x.size() < y.size() ? -1 : 1);
  }
  int r = a.compare(b);  // UTF-8 byte order is code point order
  return r < 0 ? -1 : r > 0 ? 1 : 0;
}

namespace {

// Matches t from i against p from j, to the end of both. Only "*" recurses, trying the rest of the
// pattern at each later place: for "fattura12" and "fat*##" the rest "##" succeeds at index 7.
bool LikeDa(const std::u32string& t, size_t i, const std::u32string& p, size_t j) {
  while (j < p.size()) {
    char32_t c = p[j];
    if (c == U'*') {
      while (j < p.size() && p[j] == U'*') ++j;
      if (j == p.size()) return true;
      for (size_t k = i; k <= t.size(); ++k)
        if (LikeDa(t, k, p, j)) return true;
      return false;
    }
    // Stands after the "*" case because a star may match nothing at the end of the text, while
    // every other element needs a character.
    if (i >= t.size()) return false;
    if (c == U'?') {
      ++i;
      ++j;
    } else if (c == U'#') {
      if (t[i] < U'0' || t[i] > U'9') return false;
      ++i;
      ++j;
    } else if (c == U'[') {
      size_t f = p.find(U']', j + 1);
      if (f == std::u32string::npos) {  // no class: a literal "["
        if (t[i] != c) return false;
        ++i;
        ++j;
        continue;
      }
      size_t k = j + 1;
      bool nega = k < f && p[k] == U'!';
      if (nega) ++k;
      bool dentro = false;
      for (; k < f; ++k) {
        // A "-" makes a range only with a character after it inside the class; in "[a-]" both "a"
        // and "-" stand for themselves.
        if (k + 2 < f && p[k + 1] == U'-') {
          if (t[i] >= p[k] && t[i] <= p[k + 2]) dentro = true;
          k += 2;
        } else if (t[i] == p[k]) {
          dentro = true;
        }
      }
      // Refuses a character outside a plain class or inside a negated one: "7" against "[!0-9]"
      // has both flags true.
      if (dentro == nega) return false;
      ++i;
      j = f + 1;
    } else {
      if (t[i] != c) return false;
      ++i;
      ++j;
    }
  }
  return i == t.size();
}

}  // namespace

bool Like(std::string_view testo, std::string_view schema, Confronto c) {
  std::u32string t = InCodici(testo), p = InCodici(schema);
  // The pattern is folded as well, so "[A-Z]" turns into "[a-z]" and still meets the folded text.
  if (c == vbTextCompare) {
    for (auto& x : t) x = Minuscola(x);
    for (auto& x : p) x = Minuscola(x);
  }
  return LikeDa(t, 0, p, 0);
}

std::string Space(long n) { return n <= 0 ? std::string() : std::string(static_cast<size_t>(n), ' '); }

// Repeats the first whole character, whatever its bytes: 3 and "èa" give "èèè". An empty carattere
// gives an empty text. A negative n is an error here, whereas Space takes it as zero.
std::string StringDi(long n, std::string_view carattere) {
  if (n < 0) Solleva(ErrChiamataNonValida);
  std::string primo = Left(carattere, 1);
  std::string out;
  for (long i = 0; i < n; ++i) out += primo;
  return out;
}

}  // namespace vb
