#pragma once
// The toolbar commands, each made once: its key (the command its click
// runs), its caption, the keys that run it with Alt and the tooltip that
// names them. A bar is a list of these rows; a window whose command differs
// from the common one (another letter, another text) takes the common row
// with its own key or text, so that the button, its tooltip and its key can
// never disagree. The key a user presses is found from the keys the button
// was given, never read back out of the tooltip's text.
//
// Adding a command: one row here when several bars share it, its caption
// and its tooltip's text in Comandi.testi, else a row in the window's own
// list; the button's tooltip and key follow from it.
#include <array>
#include <span>
#include <string>
#include <vector>

#include "platform/barre/Comandi_Messaggi.h"
#include "platform/linguaggio/Errore.h"

namespace ui {
class Controllo;
}

namespace barre {

struct Comando {
  // The button's key: the command its click and its keys run ("Nuovo").
  const char* key = "";
  // The text under the picture, on the bars that show captions.
  const char* caption = "";
  // The keys that run it with Alt, as the tooltip names them in brackets:
  // a letter or digit ("N"), "-" or "+", a function key ("F10"); none for a
  // button without keys.
  std::array<const char*, 2> tasti{};
  // What the tooltip says after the keys.
  const char* testo = "";
  // Shown at first ("Posiz" only holds a place, "Duplica" waits for the
  // window's mode).
  bool visibile = true;
  // A separator between groups: no click, no caption, no key.
  bool separatore = false;

  // The same command under this window's own key(s).
  constexpr Comando ConTasti(const char* primo, const char* secondo = nullptr) const {
    Comando c = *this;
    c.tasti = {primo, secondo};
    return c;
  }
  // The same command told otherwise in this window's tooltip.
  constexpr Comando ConTesto(const char* t) const {
    Comando c = *this;
    c.testo = t;
    return c;
  }
  constexpr Comando ConCaption(const char* t) const {
    Comando c = *this;
    c.caption = t;
    return c;
  }
  constexpr Comando Nascosto() const {
    Comando c = *this;
    c.visibile = false;
    return c;
  }
  // The keys, in the order the tooltip names them.
  std::vector<std::string> Tasti() const;
  // "(N) Nuovo", "(E - F10) Gestione dettaglio"; the text alone without keys.
  std::string Suggerimento() const;
};

// A separator under key `key` (the bars tell theirs apart as "-1", "-2"...).
constexpr Comando Separatore(const char* key) { return {.key = key, .separatore = true}; }

// The commands several bars share, as most of them show them.
namespace comandi {
// A shared command: its key, its caption's row in Comandi.testi, the key
// that runs it with Alt and its tooltip's row.
constexpr Comando Comune(const char* key, MsgComandi caption, const char* tasto, MsgComandi testo) {
  return {.key = key, .caption = messaggi::Fisso(caption), .tasti = {tasto}, .testo = messaggi::Fisso(testo)};
}
// Rows and their editing.
inline constexpr Comando kNuovo = Comune("Nuovo", MsgComandi::ComNuovo, "N", MsgComandi::SuggNuovo);
inline constexpr Comando kSalva = Comune("Salva", MsgComandi::ComSalva, "S", MsgComandi::SuggSalva);
inline constexpr Comando kCancella = Comune("Cancella", MsgComandi::ComCancella, "C", MsgComandi::SuggCancella);
inline constexpr Comando kAnnulla = Comune("Annulla", MsgComandi::ComAnnulla, "A", MsgComandi::SuggAnnulla);
inline constexpr Comando kDuplica = Comune("Duplica", MsgComandi::ComDuplica, "D", MsgComandi::SuggDuplica);
inline constexpr Comando kVarKey = Comune("VarKey", MsgComandi::ComVarKey, "R", MsgComandi::SuggVarKey);
inline constexpr Comando kRicerca = Comune("Ricerca", MsgComandi::ComRicerca, "R", MsgComandi::SuggRicerca);
// Moves through the rows.
inline constexpr Comando kPunta = Comune("Punta", MsgComandi::ComPunta, "P", MsgComandi::SuggPunta);
inline constexpr Comando kVaiA = Comune("VaiA", MsgComandi::ComVaiA, "V", MsgComandi::SuggVaiA);
inline constexpr Comando kInizio = Comune("Inizio", MsgComandi::ComInizio, "I", MsgComandi::SuggInizio);
// A place kept in the bar, with no command behind it.
inline constexpr Comando kPosiz{.key = "Posiz", .visibile = false};
inline constexpr Comando kFine = Comune("Fine", MsgComandi::ComFine, "F", MsgComandi::SuggFine);
inline constexpr Comando kPrecedente = Comune("Precedente", MsgComandi::ComPrecedente, "P", MsgComandi::SuggPrecedente);
inline constexpr Comando kSuccessivo = Comune("Successivo", MsgComandi::ComSuccessivo, "U", MsgComandi::SuggSuccessivo);
inline constexpr Comando kAggiorna = Comune("Aggiorna", MsgComandi::ComAggiorna, "G", MsgComandi::SuggAggiorna);
inline constexpr Comando kTrova = Comune("Trova", MsgComandi::ComTrova, "T", MsgComandi::SuggTrova);
inline constexpr Comando kStampa = Comune("Stampa", MsgComandi::ComStampa, "Q", MsgComandi::SuggStampa);
// The list a record bar is bound to.
inline constexpr Comando kLista = Comune("Lista", MsgComandi::ComLista, "L", MsgComandi::SuggLista);
inline constexpr Comando kListaInd = Comune("ListaInd", MsgComandi::ComPrecedente, "-", MsgComandi::SuggListaInd);
inline constexpr Comando kListaAvanti =
    Comune("ListaAvanti", MsgComandi::ComSuccessivo, "+", MsgComandi::SuggListaAvanti);
// A list page's choice.
inline constexpr Comando kAzzSel = Comune("AzzSel", MsgComandi::ComAzzSel, "Z", MsgComandi::SuggAzzSel);
inline constexpr Comando kSeleziona = Comune("Seleziona", MsgComandi::ComSeleziona, "S", MsgComandi::SuggSeleziona);
inline constexpr Comando kTorna = Comune("Torna", MsgComandi::ComTorna, "E", MsgComandi::SuggTorna);
// The window.
inline constexpr Comando kChiudi = Comune("Chiudi", MsgComandi::ComChiudi, "H", MsgComandi::SuggChiudi);
inline constexpr Comando kMenu = Comune("Menu", MsgComandi::ComMenu, "M", MsgComandi::SuggMenu);
}  // namespace comandi

// The bar of a grid whose rows are edited in the grid itself (the list
// commands' own, when the window's bar is empty).
const std::vector<Comando>& BarraGriglia();
// The same bar on the windows that edit the rows of one document in a grid
// (expenses, serial numbers): the bookmark, its move and the print take
// other letters, and the bar keeps the place of "Posiz".
const std::vector<Comando>& BarraGrigliaDocumento();
// The bar of a line page (rows edited in the window's boxes).
const std::vector<Comando>& BarraRighe();
// The bar of a list page (criteria above, rows to choose from below).
const std::vector<Comando>& BarraLista();

// How a bar shows its buttons: with the rows' captions, or pictures alone.
enum class Didascalie { kSi, kNo };

// Adds to `barra` the buttons of `righe` it does not have yet, each with its
// keys, its tooltip made from them and the picture of its key.
void MettiBottoni(ui::Controllo& barra, std::span<const Comando> righe, Didascalie didascalie = Didascalie::kSi);

// Whether key code `codice` is the key named `nome` ("N", "1", "-", "+",
// "F10"): a digit on the main row or on the keypad, "-" and "+" of either.
bool TastoNominato(const std::string& nome, int codice);
// The key of the first button of `barra` that key code `piKeyCode` runs
// with Alt; "" when none.
std::string ComandoDelTasto(const ui::Controllo* barra, int piKeyCode);

// An error as a bar's message shows it ("Errore(3061): ..."), or, for the
// data layer's own account of the surroundings (the file busy, a lock
// lost, the server lost), its text alone: a number before it tells the
// user nothing and reads as a fault of the program.
std::string ErroreDaMostrare(const vb::Errore& e);

}  // namespace barre
