#pragma once
// A window's message texts kept in one table of its own, as SQLite keeps its
// result texts in aMsg[]: one row per text, named by an enumerator of the
// window's, holding the text exactly as the user reads it. The code asks for
// a text by its name (messaggi::Testo); a reviewer, a translator and the
// message layout check read the table whole, whatever path the code takes
// to show it (a helper, a lambda, a variable).
//
// A variable part of a text stands in it as %1 .. %9, filled in by Testo in
// the order given.
//
// A window's texts live in a file of their own beside its code,
// <Finestra>.testi, a name and a text a line (cmake/testi_messaggi.cmake
// says how it is written), which the translator edits as it stands:
//
//   # The window's message texts, each by its name.
//   enum MsgFinestra
//   # %1: the field's caption
//   Obbligatorio<TAB>Il campo %1 è obbligatorio
//   Diverso<TAB>Il valore deve essere diverso
//
// From it the build writes the table the code includes,
// <Finestra>_Messaggi.h:
//
//   enum class MsgFinestra { Obbligatorio, Diverso };
//   inline constexpr messaggi::Voce<MsgFinestra> kMsgFinestra[] = {
//       {.nome = MsgFinestra::Obbligatorio, .testo = "Il campo %1 è obbligatorio"},
//       {.nome = MsgFinestra::Diverso, .testo = "Il valore deve essere diverso"},
//   };
//   constexpr const auto& Tabella(MsgFinestra) { return kMsgFinestra; }
//   static_assert(messaggi::InOrdine(kMsgFinestra));
//
// Tabella, found through the enumeration, leads Testo to the table; InOrdine
// holds each row at the place of its name, so that Testo reads by index.
//
// A window's captions (its title, labels, buttons, tooltips, a grid's
// headings) are rows of the same file, after a line "didascalie"; the header
// says where they start (PrimaDidascalia), so that the message layout check
// shows only the messages as messages.
//
// A file whose texts are written in several languages (the printed page's
// headings) names them on a line of its own, "lingue it en de", and gives
// each text one column per language; its header adds the rows of every
// language, messaggi::Traduzioni, found through TabellaLingue, and their
// codes, found through CodiciLingue. TestoIn asks for a text in a language
// by its code.
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>

namespace messaggi {

template <typename Nome>
struct Voce {
  Nome nome;
  std::string_view testo;
};

// A text in each of the file's L languages, in the order of its codes.
template <typename Nome, std::size_t L>
struct Traduzioni {
  Nome nome;
  std::string_view testi[L];
};

// True when every row stands at the index of its name.
template <typename Riga, std::size_t N>
constexpr bool InOrdine(const Riga (&t)[N]) {
  for (std::size_t i = 0; i < N; ++i)
    if (static_cast<std::size_t>(t[i].nome) != i) return false;
  return true;
}

// `testo` with %1 .. %9 replaced by the parts given (a placeholder without
// its part is left out); "%%" or a '%' before anything else stays as it is.
std::string Riempi(std::string_view testo, std::initializer_list<std::string_view> parti);

// The parts `testo` asks for: its highest %N, read as Riempi reads it.
constexpr std::size_t Segnaposti(std::string_view testo) {
  std::size_t alto = 0;
  for (std::size_t i = 0; i + 1 < testo.size(); ++i) {
    if (testo[i] != '%' || testo[i + 1] < '1' || testo[i + 1] > '9') continue;
    const auto n = static_cast<std::size_t>(testo[i + 1] - '0');
    if (n > alto) alto = n;
    ++i;
  }
  return alto;
}

// True when `testo` holds each of %1 .. its highest %N: a number skipped
// would be a part the caller gives and the user never reads.
constexpr bool SenzaBuchi(std::string_view testo) {
  const std::size_t alto = Segnaposti(testo);
  for (std::size_t n = 1; n <= alto; ++n) {
    bool presente = false;
    for (std::size_t i = 0; i + 1 < testo.size() && !presente; ++i) {
      if (testo[i] != '%' || testo[i + 1] < '1' || testo[i + 1] > '9') continue;
      presente = static_cast<std::size_t>(testo[i + 1] - '0') == n;
      ++i;
    }
    if (!presente) return false;
  }
  return true;
}

// True when no text of the table skips a number.
template <typename Nome, std::size_t N>
constexpr bool SenzaBuchi(const Voce<Nome> (&t)[N]) {
  for (std::size_t i = 0; i < N; ++i)
    if (!SenzaBuchi(t[i].testo)) return false;
  return true;
}

// True when every language's text of each row holds the same parts as the
// first language's, none skipped: a translation fills in what the caller
// gives, no more and no less.
template <typename Nome, std::size_t L, std::size_t N>
constexpr bool StessiSegnaposti(const Traduzioni<Nome, L> (&t)[N]) {
  for (std::size_t i = 0; i < N; ++i)
    for (std::size_t l = 0; l < L; ++l)
      if (!SenzaBuchi(t[i].testi[l]) || Segnaposti(t[i].testi[l]) != Segnaposti(t[i].testi[0])) return false;
  return true;
}

// A text asked for with more or fewer parts than it holds: the part missing
// would leave a hole in what the user reads, the part over would be lost
// without a word. The program goes on with Riempi's reading; the tests make
// it a failure of the test that met it (tests/support/ControlloTesti.cpp).
using ControlloParti = void (*)(std::string_view testo, std::size_t chieste, std::size_t date);
// The check of the parts set (nullptr: none); the one it replaces returned.
ControlloParti ImpostaControlloParti(ControlloParti c);
void PartiDifformi(std::string_view testo, std::size_t chieste, std::size_t date);

// The text named `n`, its variable parts filled in.
template <typename Nome>
std::string Testo(Nome n, std::initializer_list<std::string_view> parti = {}) {
  const auto& t = Tabella(n);
  const std::string_view testo = t[static_cast<std::size_t>(n)].testo;
  if (const std::size_t chieste = Segnaposti(testo); chieste != parti.size())
    PartiDifformi(testo, chieste, parti.size());
  return Riempi(testo, parti);
}

// The text named `n` as its table keeps it, for the constant tables of a
// window's controls (a toolbar's rows, built before any window): a caption
// with no variable part, its characters those of the table's own literal,
// which lasts as long as the program. One with a %N stops the build where
// the constant is made, and fails the test that meets it elsewhere.
template <typename Nome>
constexpr const char* Fisso(Nome n) {
  const std::string_view testo = Tabella(n)[static_cast<std::size_t>(n)].testo;
  if (const std::size_t chieste = Segnaposti(testo); chieste != 0) PartiDifformi(testo, chieste, 0);
  return testo.data();
}

// The text named `n` in the language of code `lingua` (one of the file's
// "lingue"), its variable parts filled in; in the first language when the
// file has no such language.
template <typename Nome>
std::string TestoIn(Nome n, std::string_view lingua, std::initializer_list<std::string_view> parti = {}) {
  const auto& codici = CodiciLingue(n);
  const auto& riga = TabellaLingue(n)[static_cast<std::size_t>(n)];
  std::size_t l = 0;
  for (std::size_t i = 0; i < std::size(codici); ++i)
    if (codici[i] == lingua) l = i;
  const std::string_view testo = riga.testi[l];
  if (const std::size_t chieste = Segnaposti(testo); chieste != parti.size())
    PartiDifformi(testo, chieste, parti.size());
  return Riempi(testo, parti);
}

}  // namespace messaggi
