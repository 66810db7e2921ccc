// The one reading of what a user types into a number or a date box, or a
// grid's cell: a table of texts and what each gives.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/linguaggio/Digitato.h"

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

TEST(Digitato, OnlyTheInvisibleCharactersAroundAreDropped) {
  EXPECT_EQ(PulisciDigitato("\t Rossi \xC2\xA0 Srl\r\n"), "Rossi \xC2\xA0 Srl");
  EXPECT_EQ(PulisciDigitato("\xE2\x80\x8B\xEF\xBB\xBF"), "");
  EXPECT_EQ(PulisciDigitato("a\tb"), "a\tb");
  // a character that only begins like an invisible one stays
  EXPECT_EQ(PulisciDigitato("\xC2\xA9"), "\xC2\xA9");
}
