#pragma once
// A field of a line page written as one row with named members, so that a
// window's field table reads as a table: one row per field, every value
// under its name, the defaults left out. The page takes the row with its
// box (PaginaRighe::DefinisciCampo); Definisci finds the box on the window.
//
// A row a window binds only on some openings stays in its table with
// `quando` false on the others: the table keeps every column the window can
// bind, and its tests read them all whatever the opening.
//
// The page's own header includes this one, so it names the page only.
#include <string>

#include "platform/linguaggio/Currency.h"

namespace ui {
class Form;
}  // namespace ui

namespace barre::gridlib {

class CampoRiga;
class PaginaRighe;

// The numeric kinds of a field (`DefCampo::tipo`, `CampoRiga::oiTipoNum`):
// what a box takes and how the grid aligns it.
inline constexpr int kNonNumero = -1;  // a text, a date: not a number
inline constexpr int kNumIntero = 3;   // an Integer, at most 32767 either way
inline constexpr int kNumLungo = 4;    // a Long
inline constexpr int kNumValuta = 5;   // a Currency
inline constexpr int kNumDoppio = 7;   // a Double

struct DefCampo {
  int n = 0;                  // the field's number: the index of its box
  const char* box = "txt";    // the control array of its box ("lab" for a label)
  std::string colonna{};      // the column, or "|sep|A|B|C": one box over several columns
  std::string titolo{};       // the grid's caption, when not the column's name
  std::string colGriglia{};   // the grid column that shows it, when not its own
  std::string descrizione{};  // the name the messages give it, when not the column's
  int chiave = 0;             // 1: part of the row's key
  int tipo = kNonNumero;      // the numeric kind (kNum...), kNonNumero when not a number
  int fisso = 0;              // 2: the same on every row of the page (the document's key)
  std::string predefinito{};  // the value of a new row
  vb::Currency dimensione{};  // digits.decimals, negative when negatives are taken; 0 none
  bool obbligatorio = false;  // a row without it is not saved
  std::string maschera{};     // the box's input mask
  std::string formato{};      // the grid's format
  int nascosto = 0;           // -1: hidden in the grid
  bool quando = true;         // false: this opening does not bind the field
};

// Declares row `c` on page `p`, its box taken from form `f`.
CampoRiga& Definisci(PaginaRighe& p, const ui::Form& f, const DefCampo& c);

}  // namespace barre::gridlib
