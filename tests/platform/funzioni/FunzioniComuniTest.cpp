/*
 * Checks the value and text helpers of FunzioniComuni, with no database or window: emptiness,
 * numbers and dates read from text, SQL literals, rounding, masks, command-line switches, lists
 * and paths. Most tests walk a table of inputs and expected results, so a new case is a new row.
 * The expected texts follow Italian usage (dot for thousands, comma for decimals, day before
 * month), while masks and SQL literals keep the point as decimal sign. Formatting, reading and
 * rounding are tied together: a number shown through a mask must read back as the rounded number.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Errore.h"

using namespace vb;

namespace {
const FunzioniComuni& F = FunzioniComuni::Istanza();
}

// The kind passed decides, not the text alone: an unfilled date mask is empty as a date but is
// plain text as a string. A zero counts as a value, whether it comes as a number or as "0".
TEST(FunzioniComuni, VuotoByKind) {
  struct Caso { Variant v; int tipo; bool vuoto; };
  const Caso casi[] = {
      {Variant(), vbString, true},       {Variant(Null), vbString, true},
      {Variant(""), vbString, true},     {Variant("   "), vbString, true},
      {Variant(" a "), vbString, false}, {Variant(0), vbDouble, false},
      {Variant("0"), vbDouble, false},   {Variant("  /  /    "), vbDate, true},
      {Variant("  /  /    "), vbString, false}, {Variant("01/01/2026"), vbDate, false},
      {Variant(Missing), vbString, true},
  };
  for (const auto& c : casi) EXPECT_EQ(F.Vuoto(c.v, c.tipo), c.vuoto) << c.v.ToString() << " " << c.tipo;
}

TEST(FunzioniComuni, NumbersFromDisplayTexts) {
  struct Caso { Variant v; double d; };
  // A dot is read by what follows it: "1.234" is 1234, with three digits after the dot, while
  // "12.5" is 12.5. With a comma present the comma is the decimal sign. Text that is no number
  // gives 0 here, and true gives -1, the numeric value of True in Visual Basic.
  const Caso casi[] = {
      {Variant("1.234,50"), 1234.5}, {Variant("12,5"), 12.5},  {Variant("12.5"), 12.5},
      {Variant("1.234"), 1234},      {Variant("-0,75"), -0.75}, {Variant(""), 0},
      {Variant("abc"), 0},           {Variant(Null), 0},        {Variant(true), -1},
      {Variant(Currency::FromText("3,3333")), 3.3333},
  };
  for (const auto& c : casi) EXPECT_DOUBLE_EQ(F.ValDouble(c.v, true), c.d) << c.v.ToString();
  EXPECT_EQ(F.ValInt("2.500", true, true), 2500);
  EXPECT_EQ(F.ValInt("x12"), 0);
  EXPECT_EQ(F.ValLong("1.000.000"), 1000000);
  EXPECT_THROW(F.ValInt("40.000"), Errore);  // too big for an Integer: not silently 0
  // Day first: 10 December 2026 is serial 46366 (1 January 2026 is 46023, plus 343 days). Read
  // month first, as 12 October, it would be 46307.
  EXPECT_EQ(F.ValData("10/12/2026", true).ToDate().Serial(), 46366);
  EXPECT_EQ(F.ValData(-2, true).ToDate().Serial(), -2);  // serials stay comparable
  // An impossible day gives Empty; it does not roll over into March.
  EXPECT_TRUE(F.ValData("31/02/2026").IsEmpty());
  EXPECT_TRUE(F.ValData("").IsEmpty());
  EXPECT_FLOAT_EQ(F.ValSingle("10"), 10.0f);
  EXPECT_LT(F.ValNumero("-1000", true), 0);
}

TEST(FunzioniComuni, SqlLiterals) {
  struct Caso { Variant v; int tipo; const char* sql; };
  // Empty text stays '' for a string but becomes Null for a number or a date. A NUL character is
  // cut out of the quotes and joined back with Chr(0); the std::string is given its length, 3,
  // because a plain literal would end at the NUL. Numbers come out with a point and no exponent,
  // so 1e-7 is written 0.0000001.
  const Caso casi[] = {
      {Variant("O'Brien"), vbString, "'O''Brien'"},
      {Variant(""), vbString, "''"},
      {Variant("perché"), vbString, "'perché'"},
      {Variant(std::string("a\0b", 3)), vbString, "('a' & Chr(0) & 'b')"},
      {Variant(Null), vbString, "Null"},
      {Variant(2026), vbInteger, "2026"},
      {Variant("1.234"), vbLong, "1234"},
      {Variant(""), vbLong, "Null"},
      {Variant(1234.5), vbDouble, "1234.5"},
      {Variant("1.234,56"), vbDouble, "1234.56"},
      {Variant(1e-7), vbDouble, "0.0000001"},
      {Variant(Currency::FromText("-12,3400")), vbDouble, "-12.34"},
      {Variant(Currency::FromText("-12,3400")), vbCurrency, "-12.34"},
      {Variant(""), vbDouble, "Null"},
      {Variant("10/12/2026"), vbDate, "#2026-12-10#"},
      {Variant(Date::FromYmdHms(2026, 1, 2, 3, 4, 5)), vbDate, "#2026-01-02 03:04:05#"},
      {Variant(""), vbDate, "Null"},
      {Variant(true), vbBoolean, "True"},
  };
  for (const auto& c : casi) EXPECT_EQ(F.ValoreSql(c.v, c.tipo), c.sql) << c.v.ToString();
  // Nothing unreadable reaches a statement.
  for (int tipo : {vbInteger, vbLong, vbDouble, vbDate}) {
    // The text starts with a digit, so a reader stopping at the first bad character would take it
    // as 1. The whole text must be readable; otherwise the call throws, where ValDouble would
    // settle for 0.
    EXPECT_THROW(F.ValoreSql(Variant("1; DROP TABLE x"), tipo), Errore) << tipo;
  }
}

TEST(FunzioniComuni, RoundingModes) {
  struct Caso { double v; const char* modo; double passo; std::optional<int> esp; double atteso; };
  // The rounding unit is passo times ten to the esponente: 5 and -2 give 0.05, 1 and 2 give 100.
  // For 1.275 in steps of 0.05 that is 25.5 steps, rounded to 26, so 1.30. As a double 2.675 lies
  // slightly below its written value, and rounding the raw binary number would give 2.67.
  const Caso casi[] = {
      {2.675, "A", 1, -2, 2.68},       // the typed value, not its binary neighbour
      {1.005, "A", 1, -2, 1.01},
      {-2.675, "A", 1, -2, -2.68},     // halves away from zero on both sides
      {2.5, "A", 1, std::nullopt, 3},  // omitted exponent is 0
      {1.234, "S", 1, -2, 1.24},
      {-1.234, "S", 1, -2, -1.23},      // upwards on the number line
      {1.239, "I", 1, -2, 1.23},
      {-1.239, "I", 1, -2, -1.24},      // downwards on the number line
      {-1.239, "T", 1, -2, -1.23},      // cut towards zero
      {1.239, "T", 1, -2, 1.23},
      {1.23, "S", 1, -2, 1.23},        // already on the step
      {1.26, "A", 5, -2, 1.25},        // steps of 0.05
      {1.275, "A", 5, -2, 1.30},
      {1.21, "S", 5, -2, 1.25},
      {1234.0, "A", 1, 2, 1200},       // hundreds
      {1936.27 * 3, "A", 1, -8, 5808.81},
      {0.1 + 0.2, "A", 1, -8, 0.3},
      {2.345, "5", 1, -2, 2.35},       // unknown letter rounds like "A"
      {7.2, "S", 1, std::nullopt, 8},
  };
  for (const auto& c : casi) {
    EXPECT_DOUBLE_EQ(F.Arrotonda(c.v, {.modo = c.modo, .passo = c.passo, .esponente = c.esp}), c.atteso)
        << c.v << " " << c.modo << " " << c.passo;
  }
  EXPECT_DOUBLE_EQ(F.Arrotonda(Variant("1.234,565"), {.esponente = -2}), 1234.57);
}

TEST(FunzioniComuni, NumberMasksAndDisplayTexts) {
  struct Maschera { int dec; const char* segnaposto; const char* schema; const char* segno; const char* atteso; };
  // Only the mask is asked for, so the value 0 passed below plays no part. A segnaposto that is
  // not empty wins over segnoDecimale for the decimal places: "#" with "^" gives ".##". With no
  // decimals the point goes too.
  const Maschera maschere[] = {
      {2, "", "#,###", "^", "#,###.^^"},
      {2, "#", "#,###", "^", "#,###.##"},
      {3, "", "#,##0", "0", "#,##0.000"},
      {2, "0", "#,##0", "^", "#,##0.00"},
      {0, "", "#,###", "^", "#,###"},
  };
  for (const auto& m : maschere)
    EXPECT_EQ(F.MascheraNum(0, m.dec, {.segnaposto = m.segnaposto, .soloMaschera = true, .schemaIntero = m.schema, .segnoDecimale = m.segno}), m.atteso);

  struct Testo { double v; int dec; const char* schema; const char* segno; const char* atteso; };
  // A "^" or "#" place drops what is not needed, a "0" place keeps it. So zero is "0,00" under
  // "#,##0" but an empty text under "#,##^", which otherwise prints 1234.5 in full as "1.234,50".
  // A value that rounds to zero loses its minus sign: -0.001 is "0,00".
  const Testo testi[] = {
      {1234.5, 2, "#,###", "^", "1.234,5"},
      {1234.5, 2, "#,##0", "0", "1.234,50"},
      {1234.5, 2, "#,##^", "0", "1.234,50"},
      {0, 2, "#,###", "^", ""},
      {0, 2, "#,##0", "0", "0,00"},
      {0, 2, "#,##^", "0", ""},
      {0.5, 2, "#,###", "^", "0,5"},
      {-1234567.891, 2, "#,##0", "0", "-1.234.567,89"},
      {2.675, 2, "#,##0", "0", "2,68"},
      {-0.001, 2, "#,##0", "0", "0,00"},
      {12, 3, "#,##0", "^", "12"},
      {1e15, 0, "#,##0", "0", "1.000.000.000.000.000"},
  };
  for (const auto& t : testi) {
    // The empty text shown for zero takes part in the round trip as well, since ValDouble reads it
    // as 0.
    std::string s = F.MascheraNum(t.v, t.dec, {.schemaIntero = t.schema, .segnoDecimale = t.segno});
    EXPECT_EQ(s, t.atteso) << t.v;
    // Every display text reads back as the rounded number.
    EXPECT_DOUBLE_EQ(F.ValDouble(s, true), F.Arrotonda(t.v, {.esponente = -t.dec})) << s;
  }
}

TEST(FunzioniComuni, FormattaAndAccounts) {
  EXPECT_EQ(F.Formatta(1234.5678, "#,###.^^"), "1.234,57");
  EXPECT_EQ(F.Formatta(1234.5, "#,###.^^^^^^"), "1.234,5");
  EXPECT_EQ(F.Formatta(7, "#,##0.00"), "7,00");
  EXPECT_EQ(F.Formatta(42, "00000"), "00042");
  EXPECT_EQ(F.Formatta("10/12/2026", "dd/mm/yyyy"), "10/12/2026");
  EXPECT_EQ(F.Formatta(Date::FromYmd(2026, 3, 4), "d/m/yy"), "4/3/26");
  // "m" next to an hour or seconds is minutes, as the legacy Format read it.
  const Date ora = Date::FromYmdHms(2026, 12, 10, 8, 5, 9);
  EXPECT_EQ(F.Formatta(ora, "hh:mm"), "08:05");
  EXPECT_EQ(F.Formatta(ora, "hh.mm"), "08.05");
  EXPECT_EQ(F.Formatta(ora, "mm:ss"), "05:09");
  EXPECT_EQ(F.Formatta(ora, "dd/mm/yyyy hh:mm"), "10/12/2026 08:05");
  // Accounts are grouped 2-2-4. Text that already has its dashes comes back unchanged, the mask
  // name is matched in either case, and FormatTipo takes the dashes out again.
  EXPECT_EQ(F.Formatta("01020034", "conto"), "01-02-0034");
  EXPECT_EQ(F.Formatta("01-02-0034", "Conto"), "01-02-0034");
  EXPECT_EQ(F.FormatTipo("01-02-0034", "Conto"), "01020034");
  EXPECT_EQ(F.Formatta("", "conto"), "");
}

TEST(FunzioniComuni, CommandLineSwitches) {
  struct Caso { const char* cmd; const char* nome; const char* atteso; };
  // A value runs up to the next switch, inner spaces included: "/PDDT 4711 /F..." gives "DDT
  // 4711". A dash inside a value, as in "a-b", starts no switch. A switch without a value returns
  // itself, "/RO", so it can be told from one that is absent, which returns an empty text.
  const Caso casi[] = {
      {"/M12 /PDDT 4711 /Ffrmddttest", "M", "12"},
      {"/M12 /PDDT 4711 /Ffrmddttest", "P", "DDT 4711"},
      {"/M12 /PDDT 4711 /Ffrmddttest", "f", "frmddttest"},
      {"-M12 -Ffrmddttest", "F", "frmddttest"},
      {"M=12 F=frmddttest", "F", "frmddttest"},
      {"/M=12", "M", "12"},
      {"/M12", "I", ""},
      {"/RO", "RO", "/RO"},
      {"/H C:\\Help\\ddt.chm /RO", "H", "C:\\Help\\ddt.chm"},
      {"/H C:\\Help\\ddt.chm /RO", "ro", "/RO"},
      {"", "M", ""},
      {"/Iv:\\a-b\\velnor.ini", "I", "v:\\a-b\\velnor.ini"},
  };
  for (const auto& c : casi) EXPECT_EQ(F.LeggiSwitch(c.cmd, c.nome), c.atteso) << c.cmd << " " << c.nome;
}

TEST(FunzioniComuni, ListsAndTexts) {
  std::vector<std::string> p;
  // The parts start at index 1 and slot 0 stays empty, so the vector has one element more than the
  // count returned; after an empty text only slot 0 is left.
  EXPECT_EQ(F.Dividi("10,5,,3", ",", p), 4);
  EXPECT_EQ(p, (std::vector<std::string>{"", "10", "5", "", "3"}));
  EXPECT_EQ(F.Dividi("", ",", p), 0);
  EXPECT_EQ(p.size(), 1u);
  EXPECT_EQ(F.Sostituisci("Select DdtDettApp.Qta from DDTDETTAPP", "DdtDettApp", "DdtDett"),
            "Select DdtDett.Qta from DdtDett");
  EXPECT_EQ(F.Sostituisci(1, "§Lun§ x §lun§", "§Lun§", "10", 1), "10 x 10");
  // The search starts at character 3, yet the text before it is returned too: the first X stays
  // and only the second is replaced.
  EXPECT_EQ(F.Sostituisci(3, "aXaX", "X", "-", 0), "aXa-");
  EXPECT_TRUE(F.InElenco("term2", "TERM1; term2 ;x"));
  EXPECT_FALSE(F.InElenco("term", "term1;term2"));
  EXPECT_FALSE(F.InElenco("TERM1", "term1", ";", 0));
  // Searches backwards from position 7 and counts from 1: the last backslash is the fourth
  // character.
  EXPECT_EQ(F.CercaTesto(7, "a\\b\\c.d", "\\"), 4);
  EXPECT_EQ(F.Riempi("abc", 5), "abc  ");
  EXPECT_EQ(F.Riempi("abc", 5, " ", "D"), "  abc");
  EXPECT_EQ(F.Riempi("abcdef", 4), "abcd");
  // Width counts characters, not bytes: the accented letter takes two bytes in UTF-8, and the word
  // still gets its one space.
  EXPECT_EQ(F.Riempi("città", 6), "città ");
  EXPECT_EQ(std::get<int32_t>(std::variant<int32_t>(F.Massimo({1, 5, 3}).ToLong())), 5);
  EXPECT_EQ(F.Minimo({Variant(2.5), Variant(Null), Variant(-1)}).ToDouble(), -1);
  // A zero divisor gives 0 instead of an error.
  EXPECT_EQ(F.ElabImporto(Currency::FromLong(10), Currency()), 0);
  EXPECT_DOUBLE_EQ(F.ElabImporto(Currency::FromLong(1), Currency::FromLong(4)), 0.25);
  EXPECT_EQ(F.FineMese("10/02/2028").ToDateText(), "29/02/2028");
  EXPECT_EQ(F.ComponiData(31, 12, 2026).ToDateText(), "31/12/2026");
}

TEST(FunzioniComuni, Paths) {
  EXPECT_EQ(F.ComponiPercorso("", "C:", "\\Dati"), "C:\\Dati");
  // A separator already there is not doubled, and the one added follows the style of the folder: a
  // slash for "/srv/ordini", a backslash for "C:\\Ordini".
  EXPECT_EQ(F.ComponiPercorso("a.doc", "", "C:\\Ordini\\"), "C:\\Ordini\\a.doc");
  EXPECT_EQ(F.ComponiPercorso("a.doc", "", "/srv/ordini"), "/srv/ordini/a.doc");
  EXPECT_EQ(F.ComponiPercorso("velnor.ini", "C:\\", "Velnor"), "C:\\Velnor\\velnor.ini");
  EXPECT_EQ(F.CartellaDaPercorso("C:\\a\\b.txt"), "C:\\a");
  EXPECT_EQ(F.PercorsoConFiltro("C:\\a\\", "*.*"), "C:\\a\\*.*");
  EXPECT_FALSE(F.EsisteFile(""));
}
