#pragma once
// Values read and shown the Italian way, under every folder that needs
// them: the empty test, the number or the date a value holds, and a value
// shown through a mask of the program's notation. The program takes them
// from FunzioniComuni, where the choices are told; the data layer and the
// grids, which sit below it, take them from here.
#include <string>
#include <string_view>

#include "platform/linguaggio/Variant.h"

namespace vb {

// Empty, Null, Missing, "" and a text of blanks are empty; for kind
// vbDate also a text without any digit ("  /  /    ").
bool ValoreVuoto(const Variant& valore, int tipo = vbString);

// The number of a display text: Italian first ("1.234,5"), then the
// decimal point ("12.5") when the points are no thousands grouping.
bool LeggiNumeroTesto(const std::string& testo, double& numero);

// 0 for an empty or non-numeric value; the number otherwise (a date as its
// serial).
double NumeroDiValore(const Variant& valore);

// The date of a value: a date, a date text, or a number read as a serial;
// Empty for an empty or unreadable value.
Variant DataDiValore(const Variant& valore);

// A number through an integer pattern ("#,###", "#,##0", "00000": ','
// groups thousands, '0' a fixed digit) and decimal signs ('0' fixed, '^'
// or '#' shown only up to the last non-zero one), rounded halves away from
// zero. A pattern without any '0' shows nothing for zero.
std::string FormattaNumero(double valore, std::string_view schema, std::string_view segniDecimali);

// A value as a box or a grid's cell shows it without a mask, the text its
// exit reads back unchanged: a Double or Single in plain decimals
// (TestoDecimale, never "5E-05"), anything else as its text; Empty and Null
// show nothing.
std::string TestoCampo(const Variant& valore);

// The account code without separators ("GGMMCCCC").
std::string CodiceConto(const Variant& valore);

// A value through a mask of the program's notation ("#,###.^^",
// "#,##0.000", "00000", "dd/mm/yyyy", "hh:mm") or the kind "conto"
// ("GG-MM-CCCC").
std::string FormattaValore(const Variant& valore, std::string_view maschera);

}  // namespace vb
