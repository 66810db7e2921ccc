// The one reading of what a user types into a number or a date box, or a
// grid's cell: a table of texts and what each gives.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "platform/linguaggio/Digitato.h"
#include "platform/linguaggio/Formati.h"
#include "platform/linguaggio/Numeri.h"
#include "platform/linguaggio/Variant.h"

using namespace vb;

TEST(Digitato, ANumberIsReadTheItalianWayOrRefused) {
  struct Caso {
    const char* testo;
    std::optional<double> valore;  // nullopt: refused
    int intere = 0, decimali = 0;
  };
  const Caso casi[] = {
      {"12", 12, 2, 0},
      {"12,5", 12.5, 2, 1},
      {"-12,5", -12.5, 2, 1},
      {"+3", 3, 1, 0},
      {"1.234,56", 1234.56, 4, 2},
      {"1.234.567", 1234567, 7, 0},
      {",5", 0.5, 0, 1},
      {"5,", 5, 1, 0},
      {"01,50", 1.5, 1, 1},
      {"0", 0, 0, 0},
      // what a paste brings around the value: a spreadsheet cell's tab, line
      // ends, non-breaking and zero-width spaces, the byte order mark
      {"12\t", 12, 2, 0},
      {"2,5\t", 2.5, 1, 1},
      {"\t 7,25 \r\n", 7.25, 1, 2},
      {"\xC2\xA0" "12,5" "\xC2\xA0", 12.5, 2, 1},
      {"\xEF\xBB\xBF" "4\xE2\x80\x8B", 4, 1, 0},
      {"3\xE2\x80\xAF", 3, 1, 0},
      // refused: the decimal point, an exponent, a percent, letters, blanks
      // inside, no digit
      {"12.5", std::nullopt},
      {"1234.5", std::nullopt},
      {"1.2345", std::nullopt},
      {"1e3", std::nullopt},
      {"1,5E3", std::nullopt},
      {"12,5%", std::nullopt},
      {"12,5,3", std::nullopt},
      {"1 234", std::nullopt},
      {"12\t5", std::nullopt},
      {"abc", std::nullopt},
      {"&H10", std::nullopt},
      {"-", std::nullopt},
      {",", std::nullopt},
      {"", std::nullopt},
      {"\t\r\n", std::nullopt},
      {"5-", std::nullopt},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::string("\"") + c.testo + "\"");
    NumeroDigitato n;
    const bool letto = LeggiNumeroDigitato(c.testo, n);
    ASSERT_EQ(letto, c.valore.has_value());
    if (!letto) continue;
    EXPECT_DOUBLE_EQ(n.valore, *c.valore);
    EXPECT_EQ(n.intere, c.intere);
    EXPECT_EQ(n.decimali, c.decimali);
    EXPECT_EQ(n.negativo, c.testo[0] == '-');
  }
}

TEST(Digitato, ADateIsReadInTheFormsAUserTypesOrRefused) {
  struct Caso {
    const char* testo;
    int anno = 0, mese = 0, giorno = 0;  // 0: refused
  };
  const Caso casi[] = {
      {"07/12/2026", 2026, 12, 7},
      {"7/12/26", 2026, 12, 7},
      {"07-12-2026", 2026, 12, 7},
      {"07.12.26", 2026, 12, 7},
      // the keypad's decimal key typing a comma
      {"07,12,26", 2026, 12, 7},
      {"071226", 2026, 12, 7},
      {"07122026", 2026, 12, 7},
      {"2026-12-07", 2026, 12, 7},
      {"01/01/99", 1999, 1, 1},
      {"29/02/2024", 2024, 2, 29},
      {"07/12/2026\t", 2026, 12, 7},
      {"\xC2\xA0" "07/12/2026\r\n", 2026, 12, 7},
      {"29/02/2026"},
      {"31/04/2026"},
      {"32/01/2026"},
      {"07/13/2026"},
      {"07/12"},
      {"07/12/2026 10:30"},
      {"07 12 2026"},
      {"0712"},
      {"oggi"},
      {""},
      {"\t"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::string("\"") + c.testo + "\"");
    Date d;
    const bool letta = LeggiDataDigitata(c.testo, d);
    ASSERT_EQ(letta, c.anno != 0);
    if (!letta) continue;
    EXPECT_EQ(d.ToDateText(), Date::FromYmd(c.anno, c.mese, c.giorno).ToDateText());
    EXPECT_EQ(d.Serial(), d.DateOnly().Serial());
  }
}

// What a box or a cell shows of a stored number, its exit reads back as
// that number: plain decimals, never an exponent, nothing lost.
TEST(Digitato, ANumberShownIsReadBackAsTheSameNumber) {
  struct Caso {
    double valore;
    const char* testo;  // nullptr: only read back exact
  };
  const Caso casi[] = {
      {0.00005, "0,00005"},       // a price of five decimals
      {0.000035, "0,000035"},     // a rate of six
      {-0.00002, "-0,00002"},
      {1e-7, "0,0000001"},
      {1e15, "1000000000000000"},
      {1e16, "10000000000000000"},
      {-123456789012.5, "-123456789012,5"},
      {1234567.891, "1234567,891"},
      {12.5, "12,5"},
      {-0.0, "0"},
      {0, "0"},
      {2.675, "2,675"},
      {0.1 + 0.2, "0,30000000000000004"},  // the stored double, not a neighbour
      {1.0 / 3, nullptr},
      {1e-300, nullptr},
      {DBL_MIN, nullptr},
      {std::numeric_limits<double>::denorm_min(), nullptr},
      {DBL_MAX, nullptr},
      {-9.87654321e22, nullptr},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.testo ? c.testo : TestoDouble(c.valore));
    const std::string t = TestoDecimale(c.valore);
    if (c.testo) {
      EXPECT_EQ(t, c.testo);
    }
    EXPECT_EQ(t.find_first_of("eE"), std::string::npos) << t;
    EXPECT_EQ(t.find('.'), std::string::npos) << t;
    NumeroDigitato n;
    ASSERT_TRUE(LeggiNumeroDigitato(t, n)) << t;
    EXPECT_EQ(n.valore, c.valore) << t;
    // A value of any kind shows the same through the boxes' one function.
    EXPECT_EQ(TestoCampo(Variant(c.valore)), t);
  }
  // A Single shows the digits of its own precision, not those of the double
  // that holds it.
  EXPECT_EQ(TestoDecimale(0.1f), "0,1");
  EXPECT_EQ(TestoCampo(Variant(0.00005f)), "0,00005");
  EXPECT_EQ(TestoCampo(Variant(-2.5e-7f)), "-0,00000025");
  // Other kinds keep their text; nothing for no value.
  EXPECT_EQ(TestoCampo(Variant(Currency::FromDouble(0.0001))), "0,0001");
  EXPECT_EQ(TestoCampo(Variant(static_cast<int32_t>(-7))), "-7");
  EXPECT_EQ(TestoCampo(Variant(Null)), "");
  EXPECT_EQ(TestoCampo(Variant()), "");
  EXPECT_EQ(TestoCampo(Variant("5E-05")), "5E-05");
}

TEST(Digitato, OnlyTheInvisibleCharactersAroundAreDropped) {
  EXPECT_EQ(PulisciDigitato("\t Rossi \xC2\xA0 Srl\r\n"), "Rossi \xC2\xA0 Srl");
  EXPECT_EQ(PulisciDigitato("\xE2\x80\x8B\xEF\xBB\xBF"), "");
  EXPECT_EQ(PulisciDigitato("a\tb"), "a\tb");
  // a character that only begins like an invisible one stays
  EXPECT_EQ(PulisciDigitato("\xC2\xA9"), "\xC2\xA9");
}
