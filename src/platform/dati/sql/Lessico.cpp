// The tokenizer of Lessico.h: names, [bracketed] names, numbers, quoted texts,
// #date# literals and operators of the legacy dialect. Parser.cpp beside it
// builds the tree of Albero.h from these tokens.
#include "platform/dati/sql/Lessico.h"

#include "platform/dati/Motore.h"
#include "platform/linguaggio/Errore.h"
#include "platform/dati/ErroriDati_Messaggi.h"
#include "platform/linguaggio/TestiMessaggi.h"

namespace dati::sql {

namespace {

// Bytes from 0x80 up count as letters, so a name with accented letters stays one token whatever
// bytes encode them.
bool Lettera(unsigned char c) { return std::isalpha(c) || c == '_' || c >= 0x80; }
bool Cifra(unsigned char c) { return c >= '0' && c <= '9'; }

// The position is told counting from 1, followed by at most 30 characters of the statement from
// there. The offset must lie within the text, as the start of a token does.
[[noreturn]] void Errore(std::string_view sql, size_t pos, const std::string& cosa) {
  vb::Solleva(ErrSintassi, messaggi::Testo(MsgErroriDati::SintassiVicino,
                                           {std::to_string(pos + 1), cosa, sql.substr(pos, 30)}));
}

// The statement's tokens one after the other, each handed to `emetti` with
// its kind, its text (a quoted literal's unescaped, in a buffer that the
// next token reuses) and its offset.
template <class Emetti>
void Scansione(std::string_view s, Emetti&& emetti) {
  std::string v;
  // Kept only to tell a leading decimal point from the dot between a qualifier and a name.
  TipoToken ultimo = TipoToken::Fine;  // none yet
  auto dai = [&](TipoToken tipo, std::string_view testo, size_t pos) {
    ultimo = tipo;
    emetti(tipo, testo, pos);
  };
  size_t i = 0;
  const size_t n = s.size();
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      ++i;
      continue;
    }
    const size_t inizio = i;
    if (c == '\'' || c == '"') {
      v.clear();
      ++i;
      while (true) {
        if (i >= n) Errore(s, inizio, messaggi::Testo(MsgErroriDati::TestoNonChiuso));
        if (s[i] == static_cast<char>(c)) {
          // A doubled quote stands for one: 'it''s' gives it's. Only the quote that opened the
          // text counts, so the other kind is an ordinary character inside it.
          if (i + 1 < n && s[i + 1] == static_cast<char>(c)) {
            v.push_back(static_cast<char>(c));
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        v.push_back(s[i++]);
      }
      dai(TipoToken::Testo, v, inizio);
      continue;
    }
    if (c == '[' || c == '`') {
      char chiusa = c == '[' ? ']' : '`';
      // The first closing mark ends the name; there is no way to escape one inside. Blanks and
      // symbols in between are kept as they are.
      size_t f = s.find(chiusa, i + 1);
      if (f == std::string_view::npos) Errore(s, inizio, messaggi::Testo(MsgErroriDati::NomeNonChiuso));
      dai(TipoToken::NomeQuot, s.substr(i + 1, f - i - 1), inizio);
      i = f + 1;
      continue;
    }
    if (c == '#') {
      size_t f = s.find('#', i + 1);
      // At most 39 characters may stand between the two marks, so a stray # is reported where it
      // stands instead of pairing with one far away. Whether the content is a date is not checked
      // here.
      if (f == std::string_view::npos || f - i > 40) Errore(s, inizio, messaggi::Testo(MsgErroriDati::DataNonChiusa));
      dai(TipoToken::DataLit, s.substr(i + 1, f - i - 1), inizio);
      i = f + 1;
      continue;
    }
    // A point followed by a digit starts a number only at the beginning or after a symbol, as in
    // "= .5". After a name, as in T.0_Righe, it remains a dot and the name is read next.
    if (Cifra(c) || (c == '.' && i + 1 < n && Cifra(static_cast<unsigned char>(s[i + 1])) &&
                     (ultimo == TipoToken::Fine || ultimo == TipoToken::Simbolo))) {
      // A name may begin with digits ("0_RigheDdt", "0Rad_FileDaOrdi").
      size_t j = i;
      while (j < n && Cifra(static_cast<unsigned char>(s[j]))) ++j;
      // Digits followed by a letter make a name, unless that letter begins a complete exponent. So
      // 12abc is a name and 1e5 a number.
      if (j < n && Lettera(static_cast<unsigned char>(s[j])) &&
          !((s[j] == 'e' || s[j] == 'E') && j + 1 < n &&
            (Cifra(static_cast<unsigned char>(s[j + 1])) ||
             ((s[j + 1] == '+' || s[j + 1] == '-') && j + 2 < n &&
              Cifra(static_cast<unsigned char>(s[j + 2])))) &&
            [&] {  // "1e5" is a number only when nothing name-like follows
              size_t k = j + 1;
              if (s[k] == '+' || s[k] == '-') ++k;
              while (k < n && Cifra(static_cast<unsigned char>(s[k]))) ++k;
              // With 2e3_A the scan stops at the underscore, which is name-like: the exponent is
              // rejected and the whole of 2e3_A becomes a name.
              return k >= n || !Lettera(static_cast<unsigned char>(s[k]));
            }())) {
        while (j < n && (Lettera(static_cast<unsigned char>(s[j])) || Cifra(static_cast<unsigned char>(s[j])))) ++j;
        dai(TipoToken::Nome, s.substr(i, j - i), inizio);
        i = j;
        continue;
      }
      j = i;
      while (j < n && Cifra(static_cast<unsigned char>(s[j]))) ++j;
      // The point belongs to the number even with no digits after it: "12." is one token.
      if (j < n && s[j] == '.' && j + 1 <= n) {
        ++j;
        while (j < n && Cifra(static_cast<unsigned char>(s[j]))) ++j;
      }
      if (j < n && (s[j] == 'e' || s[j] == 'E')) {
        size_t k = j + 1;
        if (k < n && (s[k] == '+' || s[k] == '-')) ++k;
        // The exponent is taken only if a digit follows it, sign or no sign. Otherwise j stays
        // before the e: "1.5e" gives the number 1.5 and then the name e.
        if (k < n && Cifra(static_cast<unsigned char>(s[k]))) {
          while (k < n && Cifra(static_cast<unsigned char>(s[k]))) ++k;
          j = k;
        }
      }
      dai(TipoToken::Numero, s.substr(i, j - i), inizio);
      i = j;
      continue;
    }
    // A $ is accepted inside a name but cannot begin one, which keeps function names such as Left$
    // in one token.
    if (Lettera(c)) {
      size_t j = i;
      while (j < n && (Lettera(static_cast<unsigned char>(s[j])) || Cifra(static_cast<unsigned char>(s[j])) ||
                       s[j] == '$'))
        ++j;
      dai(TipoToken::Nome, s.substr(i, j - i), inizio);
      i = j;
      continue;
    }
    // These are tried before the single characters, or "<=" would come out as two symbols.
    static const char* doppi[] = {"<=", ">=", "<>", "!="};
    bool fatto = false;
    for (const char* d : doppi) {
      if (s.substr(i, 2) == d) {
        dai(TipoToken::Simbolo, s.substr(i, 2), inizio);
        i += 2;
        fatto = true;
        break;
      }
    }
    if (fatto) continue;
    if (std::string_view("=<>+-*/\\&^(),.;!").find(static_cast<char>(c)) != std::string_view::npos) {
      dai(TipoToken::Simbolo, s.substr(i, 1), inizio);
      ++i;
      continue;
    }
    Errore(s, inizio, messaggi::Testo(MsgErroriDati::CarattereNonPrevisto));
  }
  // A scan that succeeds ends with this empty token at the offset of the text's end, even for an
  // empty statement, so a reader can look for it instead of checking the length.
  dai(TipoToken::Fine, std::string_view(), n);
}

}  // namespace

// Returns the tokens with texts of their own: the views handed out by the scan point into the
// statement or into its reused buffer, so keeping them without a copy would leave them dangling.
std::vector<Token> Analizza(std::string_view s) {
  std::vector<Token> out;
  // About one token for every five characters of a program's statement.
  out.reserve(s.size() / 5 + 4);
  Scansione(s, [&](TipoToken tipo, std::string_view testo, size_t pos) { out.push_back({tipo, std::string(testo), pos}); });
  return out;
}

// The same scan without a list and without copies. A text is good only during its call, and a
// caller that keeps it must copy it. An error may be raised after earlier tokens have already been
// handed over.
void Scandisci(std::string_view s, const std::function<void(TipoToken, std::string_view, size_t)>& emetti) {
  Scansione(s, emetti);
}

}  // namespace dati::sql
