#pragma once
// What the user typed or pasted into a box or a grid's cell, read the one
// way every window reads it: the number or the date it holds, or nothing.
// A value pasted from another program often comes with what cannot be seen
// around it (a spreadsheet cell's tab, a line end, a non-breaking space):
// the box shows the value alone, and the value alone is read.
#include <string>
#include <string_view>

#include "platform/linguaggio/Date.h"

namespace vb {

// The text without the invisible characters around it: blanks, tabs, line
// ends, non-breaking, thin and zero-width spaces, the byte order mark.
// What lies between visible characters stays.
std::string PulisciDigitato(std::string_view testo);

// A number as an Italian user writes it, and the digits it holds (leading
// zeros before the comma and trailing zeros after it not counted: "01,50"
// has 1 and 1), for the boxes that limit them.
struct NumeroDigitato {
  double valore = 0;
  int intere = 0;
  int decimali = 0;
  bool negativo = false;
};

// The decimal comma, points only grouping thousands in threes ("1.234,5"),
// a sign in front. Refused: "12.5" (a point is no decimal sign here), an
// exponent ("1e3"), a percent sign or any other character, no digit at all.
// The keypad's decimal key types the comma when the company asks so, the
// point otherwise: what it types is read as a user means it only with the
// comma. False when the text is no number.
bool LeggiNumeroDigitato(std::string_view testo, NumeroDigitato& out);

// A date as the user types it: day, month and year separated by "/", "-",
// "." or "," (the keypad's decimal key typing a comma) with a year of two
// or four digits, the digits alone ("311226", "31122026"), or the year
// first ("2026-12-31", as another program pastes it). A day the month has
// not is refused; no time of day. False when the text is no date.
bool LeggiDataDigitata(std::string_view testo, Date& out);

}  // namespace vb
