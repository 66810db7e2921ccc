// A read's compared values made parameters (LetturaLegata.h): one pass over
// the text, token by token, following which clause of which select each
// value stands in.
#include "platform/dati/LetturaLegata.h"

#include <cctype>
#include <cstddef>

namespace dati::sqlite {

namespace {

bool InizioNome(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80;
}
bool Cifra(unsigned char c) { return c >= '0' && c <= '9'; }
bool InNome(unsigned char c) { return InizioNome(c) || Cifra(c) || c == '$'; }

bool Parola(std::string_view t, std::string_view p) {
  if (t.size() != p.size()) return false;
  for (size_t i = 0; i < t.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(t[i]);
    if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
    if (c != static_cast<unsigned char>(p[i])) return false;
  }
  return true;
}

// The words that change the clause, and DISTINCT; a name of any other
// length is none of them (most of a read's names: told at once).
enum class Chiave { Nessuna, Select, From, Join, Using, On, Where, Having, Fine, FineOnome, Distinct };

Chiave ChiaveDi(std::string_view p) {
  switch (p.size()) {
    case 2: return Parola(p, "ON") ? Chiave::On : Chiave::Nessuna;
    case 4: return Parola(p, "FROM") ? Chiave::From : Parola(p, "JOIN") ? Chiave::Join : Chiave::Nessuna;
    case 5:
      return Parola(p, "USING")   ? Chiave::Using
             : Parola(p, "WHERE") ? Chiave::Where
             : Parola(p, "GROUP") || Parola(p, "ORDER") || Parola(p, "LIMIT") || Parola(p, "UNION") ? Chiave::Fine
                                  : Chiave::Nessuna;
    case 6:
      return Parola(p, "SELECT")   ? Chiave::Select
             : Parola(p, "HAVING") ? Chiave::Having
             : Parola(p, "EXCEPT") || Parola(p, "VALUES") ? Chiave::Fine
             : Parola(p, "OFFSET") || Parola(p, "WINDOW") ? Chiave::FineOnome
                                   : Chiave::Nessuna;
    case 8: return Parola(p, "DISTINCT") ? Chiave::Distinct : Chiave::Nessuna;
    case 9: return Parola(p, "INTERSECT") ? Chiave::Fine : Chiave::Nessuna;
    default: return Chiave::Nessuna;
  }
}

// The clause of a select the text stands in: only a condition's values
// are taken out.
enum class Clausola { Elenco, Origine, Condizione, Altra };

struct Livello {
  int profondita;  // of the parentheses the select stands in
  Clausola clausola;
};

// What the last token was, for the one after it.
enum class Token { Nessuno, Confronto, Letterale, Altro };

}  // namespace

bool LetturaLegataDi(std::string_view s, LetturaLegata& l) {
  l.forma.clear();
  l.valori.clear();
  std::vector<Livello> livelli;
  int profondita = 0;
  // Selects in a select list, outer ones included, whose subqueries'
  // values stay: an unnamed result column is named after its own text.
  int inElenco = 0;
  Token ultimo = Token::Nessuno, primaDelConfronto = Token::Nessuno;
  bool primaDistinct = false;
  size_t copiato = 0;  // of `s`, into `l.forma`
  auto clausola = [&](Clausola c) {
    if (livelli.back().clausola == Clausola::Elenco) --inElenco;
    livelli.back().clausola = c;
    if (c == Clausola::Elenco) ++inElenco;
  };
  auto annulla = [&] {
    l.forma.clear();
    l.valori.clear();
    return false;
  };
  // The literal just read compares in a condition outside any select list.
  auto legabile = [&] {
    return ultimo == Token::Confronto && primaDelConfronto != Token::Letterale && !livelli.empty() &&
           livelli.back().clausola == Clausola::Condizione && inElenco == 0;
  };
  // A marker in place of the literal from `inizio` to `fine`, its value kept.
  auto prendi = [&](size_t inizio, size_t fine, ValoreLegato v) {
    l.forma.append(s.substr(copiato, inizio - copiato));
    l.forma += '?';
    copiato = fine;
    l.valori.push_back(std::move(v));
  };
  const size_t n = s.size();
  l.forma.reserve(n);
  size_t i = 0;
  while (i < n) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') {
      ++i;
      continue;
    }
    if (c == '-' && i + 1 < n && s[i + 1] == '-') {
      const size_t f = s.find('\n', i);
      i = f == std::string_view::npos ? n : f + 1;
      continue;
    }
    if (c == '/' && i + 1 < n && s[i + 1] == '*') {
      const size_t f = s.find("*/", i + 2);
      i = f == std::string_view::npos ? n : f + 2;
      continue;
    }
    const size_t inizio = i;
    Token questo = Token::Altro;
    bool distinct = false;
    if (c == '\'' || ((c == 'x' || c == 'X') && i + 1 < n && s[i + 1] == '\'')) {
      const bool blob = c != '\'';
      if (blob) ++i;
      std::string valore;
      ++i;
      while (true) {
        const size_t q = s.find('\'', i);
        if (q == std::string_view::npos) return annulla();
        valore.append(s.substr(i, q - i));
        i = q + 1;
        if (i < n && s[i] == '\'') {
          valore += '\'';
          ++i;
          continue;
        }
        break;
      }
      questo = Token::Letterale;
      if (!blob && legabile() && valore.find('\0') == std::string::npos) {
        ValoreLegato v;
        v.testo = true;
        v.stringa = std::move(valore);
        prendi(inizio, i, std::move(v));
      }
    } else if (c == '"' || c == '`' || c == '[') {
      const char chiusa = c == '[' ? ']' : static_cast<char>(c);
      ++i;
      while (true) {
        const size_t q = s.find(chiusa, i);
        if (q == std::string_view::npos) return annulla();
        i = q + 1;
        if (chiusa != ']' && i < n && s[i] == chiusa) {
          ++i;
          continue;
        }
        break;
      }
    } else if (Cifra(c) || (c == '.' && i + 1 < n && Cifra(static_cast<unsigned char>(s[i + 1])))) {
      bool intero = true;
      if (c == '0' && i + 1 < n && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        intero = false;
        i += 2;
        while (i < n && std::isxdigit(static_cast<unsigned char>(s[i]))) ++i;
      } else {
        while (i < n && Cifra(static_cast<unsigned char>(s[i]))) ++i;
        if (i < n && s[i] == '.') {
          intero = false;
          ++i;
          while (i < n && Cifra(static_cast<unsigned char>(s[i]))) ++i;
        }
        if (i < n && (s[i] == 'e' || s[i] == 'E')) {
          intero = false;
          ++i;
          if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
          while (i < n && Cifra(static_cast<unsigned char>(s[i]))) ++i;
        }
      }
      // Glued to a name ("1abc"): SQLite will say what it makes of it.
      if (i < n && InNome(static_cast<unsigned char>(s[i]))) return annulla();
      questo = Token::Letterale;
      // Up to 18 digits a whole number is a 64-bit integer for certain.
      // A 0 or a 1 stays: SQLite's planner takes a column equal to one of
      // them written in for a flag, a test that keeps many rows, and may
      // join the tables in another order for it than for a parameter, so
      // that rows in no order, or the first of them, would change.
      long long v = 0;
      if (intero && i - inizio <= 18)
        for (size_t k = inizio; k < i; ++k) v = v * 10 + (s[k] - '0');
      if (intero && i - inizio <= 18 && v > 1 && legabile()) {
        ValoreLegato x;
        x.numero = v;
        prendi(inizio, i, std::move(x));
      }
    } else if (InizioNome(c)) {
      while (i < n && InNome(static_cast<unsigned char>(s[i]))) ++i;
      const Chiave chiave = ChiaveDi(s.substr(inizio, i - inizio));
      const bool inCima = !livelli.empty() && livelli.back().profondita == profondita;
      if (chiave == Chiave::Select) {
        if (inCima) {
          clausola(Clausola::Elenco);
        } else {
          livelli.push_back({profondita, Clausola::Elenco});
          ++inElenco;
        }
      } else if (livelli.empty()) {
        // Only a select is read so (not a WITH, a PRAGMA, a write).
        return annulla();
      } else if (chiave == Chiave::From) {
        // "IS [NOT] DISTINCT FROM" compares; a select's FROM follows no DISTINCT.
        if (inCima && !primaDistinct) clausola(Clausola::Origine);
      } else if (chiave == Chiave::Join || chiave == Chiave::Using) {
        if (livelli.back().clausola == Clausola::Condizione || livelli.back().clausola == Clausola::Origine)
          clausola(Clausola::Origine);
      } else if (chiave == Chiave::On) {
        if (livelli.back().clausola == Clausola::Origine) clausola(Clausola::Condizione);
      } else if (chiave == Chiave::Where || chiave == Chiave::Having) {
        // A FILTER (WHERE ...) of an aggregate stands deeper than its select.
        if (inCima) clausola(Clausola::Condizione);
      } else if (chiave == Chiave::Fine) {
        if (inCima) clausola(Clausola::Altra);
      } else if (chiave == Chiave::FineOnome) {
        // SQLite takes these for names too: in a select list they are one.
        if (inCima && livelli.back().clausola != Clausola::Elenco) clausola(Clausola::Altra);
      }
      distinct = chiave == Chiave::Distinct;
    } else {
      // Operators and punctuation, as SQLite's own tokenizer splits them.
      const char d = i + 1 < n ? s[i + 1] : '\0';
      if (c == '=' || c == '<' || c == '>' || (c == '!' && d == '=')) {
        // =, ==, <, <=, <>, >, >=, != compare; << and >> shift.
        questo = (c == '<' && d == '<') || (c == '>' && d == '>') ? Token::Altro : Token::Confronto;
        i += (d == '=' || (c == '<' && (d == '>' || d == '<')) || (c == '>' && d == '>')) ? 2 : 1;
      } else if ((c == '|' && d == '|') || (c == '-' && d == '>')) {
        i += 2;
        if (c == '-' && i < n && s[i] == '>') ++i;
      } else if (c == '(') {
        ++profondita;
        ++i;
      } else if (c == ')') {
        if (--profondita < 0) return annulla();
        while (!livelli.empty() && livelli.back().profondita > profondita) {
          if (livelli.back().clausola == Clausola::Elenco) --inElenco;
          livelli.pop_back();
        }
        ++i;
      } else if (c == '+' || c == '-' || c == '*' || c == '/' || c == '%' || c == '&' || c == '|' || c == '~' ||
                 c == ',' || c == ';' || c == '.') {
        ++i;
      } else {
        // A parameter of its own (?, :name, @name, $name) or a character
        // SQLite does not read: the text goes as it is.
        return annulla();
      }
    }
    if (questo == Token::Confronto) primaDelConfronto = ultimo;
    ultimo = questo;
    primaDistinct = distinct;
  }
  if (l.valori.empty()) return annulla();
  l.forma.append(s.substr(copiato));
  return true;
}

}  // namespace dati::sqlite
