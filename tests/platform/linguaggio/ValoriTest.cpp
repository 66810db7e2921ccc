/*
 * Checks the value types of the run time (fixed-point money, dates held as day serials, variants)
 * and the functions on text and numbers that go with them. Cases mostly sit in local tables of
 * input and expected result, walked by a loop whose failure message names the row. Expected errors
 * run inside a lambda given to prova::NumeroErrore, and the number it returns is compared with an
 * Err constant. The tests share no state and can run in any order. Texts follow Italian habits, a
 * comma for decimals and day before month, except where SQL text or Val is concerned.
 */
#include <gtest/gtest.h>

#include "platform/linguaggio/Currency.h"
#include "platform/linguaggio/Date.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Numeri.h"
#include "platform/linguaggio/Testo.h"
#include "platform/linguaggio/Variant.h"
#include "support/Errori.h"

using namespace vb;

TEST(Currency, TextRoundTripAndHalfEven) {
  // raw counts ten-thousandths, so "1234,5" is 12345000. torna is the text written back, which
  // drops the thousands points and outer blanks that reading accepts.
  struct Caso { const char* testo; int64_t raw; const char* torna; };
  const Caso casi[] = {
      {"0", 0, "0"},
      {"1234,5", 12345000, "1234,5"},
      {"1.234,56", 12345600, "1234,56"},
      {"-0,0001", -1, "-0,0001"},
      {"  12  ", 120000, "12"},
      {"0,00005", 0, "0"},       // half to even: 0
      {"0,00015", 2, "0,0002"},  // half to even: 2
      {"922337203685477,5807", INT64_MAX, "922337203685477,5807"},
  };
  for (const auto& c : casi) {
    Currency v = Currency::FromText(c.testo);
    EXPECT_EQ(v.Raw(), c.raw) << c.testo;
    EXPECT_EQ(v.ToString(), c.torna) << c.testo;
  }
  // One ten-thousandth above INT64_MAX raises an overflow instead of wrapping to a negative
  // amount, while malformed text is a type mismatch.
  EXPECT_EQ(prova::NumeroErrore([] { Currency::FromText("922337203685477,5808"); }), ErrOverflow);
  EXPECT_EQ(prova::NumeroErrore([] { Currency::FromText("12a"); }), ErrTipoNonCorrisp);
  EXPECT_EQ(prova::NumeroErrore([] { Currency::FromText("1,2,3"); }), ErrTipoNonCorrisp);
}

TEST(Currency, ArithmeticIsExactToTheCent) {
  // 0.1 + 0.2 is exactly 0.3 in fixed point, never 0.30000000000000004.
  Currency a = Currency::FromText("0,1"), b = Currency::FromText("0,2");
  EXPECT_EQ((a + b).ToString(), "0,3");
  EXPECT_EQ(Currency::FromDouble(2.675).ToSqlText(), "2.6750");
  // The exact product is 1.50015, or 15001.5 ten-thousandths, and the half goes to the even 15002.
  // Multiplying by an int64_t, as below, needs no rounding.
  EXPECT_EQ((Currency::FromText("1,0001") * Currency::FromText("1,5")).ToString(), "1,5002");
  EXPECT_EQ((Currency::FromText("19,99") * int64_t{3}).ToString(), "59,97");
  EXPECT_EQ(prova::NumeroErrore([] { (void)(Currency::FromRaw(INT64_MAX) + Currency::FromRaw(1)); }),
            ErrOverflow);
  // A default Currency is zero, so it serves here as the divisor that raises.
  EXPECT_EQ(prova::NumeroErrore([] { (void)(Currency::FromLong(1) / Currency()); }), ErrDivisionePerZero);
  EXPECT_EQ(Currency::FromText("-12,34").ToSqlText(), "-12.3400");
}

TEST(Date, SerialsAndParts) {
  // giornoSett runs from 1 for Sunday to 7 for Saturday. With day 0 a Saturday it is the serial
  // modulo 7, a remainder of 0 being written 7: 46366 leaves 5, a Thursday.
  struct Caso { int a, m, g; double serial; int giornoSett; };
  const Caso casi[] = {
      {1899, 12, 30, 0, 7}, {1900, 1, 1, 2, 2}, {2000, 2, 29, 36585, 3},
      {2026, 12, 10, 46366, 5}, {100, 1, 1, -657434, 6}, {9999, 12, 31, 2958465, 6},
  };
  for (const auto& c : casi) {
    Date d = Date::FromYmd(c.a, c.m, c.g);
    EXPECT_EQ(d.Serial(), c.serial) << c.a << "-" << c.m << "-" << c.g;
    EXPECT_EQ(d.Year(), c.a);
    EXPECT_EQ(d.Month(), c.m);
    EXPECT_EQ(d.Day(), c.g);
    EXPECT_EQ(d.Weekday(), c.giornoSett);
  }
  // DateSerial carries months and days over.
  EXPECT_EQ(Date::FromYmd(2024, 13, 1).ToDateText(), "01/01/2025");
  // Day 0 of March is the day before 1 March, so the leap year gives 29 February.
  EXPECT_EQ(Date::FromYmd(2024, 3, 0).ToDateText(), "29/02/2024");
  EXPECT_EQ(prova::NumeroErrore([] { Date::FromYmd(10000, 1, 1); }), ErrChiamataNonValida);
  // Before the origin the fraction still adds time.
  Date prima = Date::FromSerial(-1.25);
  // The serial is day -1 plus a quarter of a day, hence 29 December at 06:00. Flooring -1.25 to -2
  // and adding 0.75 would wrongly give 28 December at 18:00.
  EXPECT_EQ(prima.ToString(), "29/12/1899 06:00:00");
  // Day 0 stands for no date, so its text holds the time alone.
  EXPECT_EQ(Date::FromSerial(0.5).ToString(), "12:00:00");
}

TEST(Date, ParseItalianText) {
  // A null atteso means the text is refused. Two-digit years fall in different centuries, 26 in
  // 2026 but 30 in 1930, and a time may be split by colons or points.
  struct Caso { const char* testo; const char* atteso; };
  const Caso casi[] = {
      {"10/12/2026", "10/12/2026"}, {"1/2/26", "01/02/2026"}, {"1/2/30", "01/02/1930"},
      {"10-12-2026", "10/12/2026"}, {"10.12.2026", "10/12/2026"}, {"10122026", "10/12/2026"},
      {"101226", "10/12/2026"}, {"2026-12-10", "10/12/2026"}, {" 29/02/2024 ", "29/02/2024"},
      {"10/12/2026 14:05", "10/12/2026 14:05:00"}, {"10/12/2026 14.05.09", "10/12/2026 14:05:09"},
      {"31/02/2026", nullptr}, {"29/02/2025", nullptr}, {"", nullptr}, {"12/2026", nullptr},
      {"10/13/2026", nullptr}, {"aa/bb/cccc", nullptr}, {"10/12/2026 25:00", nullptr},
  };
  for (const auto& c : casi) {
    // Parse reports bad text through an empty optional and raises nothing, so callers must test
    // the result before using it.
    auto d = Date::Parse(c.testo);
    if (c.atteso == nullptr) {
      EXPECT_FALSE(d.has_value()) << c.testo;
    } else {
      ASSERT_TRUE(d.has_value()) << c.testo;
      EXPECT_EQ(d->ToString(), c.atteso) << c.testo;
    }
  }
}

TEST(Date, Arithmetic) {
  Date d = *Date::Parse("31/01/2026");
  // A month step keeps the day where it can and otherwise stops at the month's last one: 31
  // January gives 28 February, not 3 March.
  EXPECT_EQ(d.Add("m", 1).ToDateText(), "28/02/2026");
  EXPECT_EQ(d.Add("m", -2).ToDateText(), "30/11/2025");
  EXPECT_EQ(d.Add("yyyy", 1).ToDateText(), "31/01/2027");
  EXPECT_EQ(d.Add("d", 30).ToDateText(), "02/03/2026");
  EXPECT_EQ(d.Add("ww", -1).ToDateText(), "24/01/2026");
  EXPECT_EQ(d.Add("h", 25).ToString(), "01/02/2026 01:00:00");
  // The sum must be done on real time, not on the serial. Adding 2 to -1.25 would give 0.75, which
  // is 18:00 on day 0, whereas 48 hours after 29 December 06:00 is 31 December 06:00, serial 1.25.
  EXPECT_EQ(Date::FromSerial(-1.25).Add("h", 48).ToString(), "31/12/1899 06:00:00");
  EXPECT_EQ(Date::FromSerial(-1.25).Add("h", 24).ToString(), "06:00:00");  // day 0: time only
  EXPECT_EQ(d.Diff("d", *Date::Parse("02/03/2026")), 30);
  // Month and year differences count calendar boundaries crossed, not full periods. From 31
  // January to 1 March is 29 days but two month changes.
  EXPECT_EQ(d.Diff("m", *Date::Parse("01/03/2026")), 2);
  EXPECT_EQ(d.Diff("yyyy", *Date::Parse("01/01/2027")), 1);
  EXPECT_EQ(Date::Parse("15/02/2024")->EndOfMonth().ToDateText(), "29/02/2024");
}

TEST(Testo, CharactersNotBytes) {
  const std::string s = "Città è già";
  // The three accented letters take two bytes each in UTF-8, so the string is 14 bytes long but
  // counts 11 characters.
  EXPECT_EQ(Len(s), 11);
  EXPECT_EQ(Left(s, 5), "Città");
  EXPECT_EQ(Right(s, 3), "già");
  EXPECT_EQ(Mid(s, 7, 1), "è");
  EXPECT_EQ(Mid(s, 7), "è già");
  // Positions start at 1. A start past the end yields an empty text, but a start of 0 is an error.
  EXPECT_EQ(Mid(s, 50), "");
  EXPECT_EQ(prova::NumeroErrore([&] { Mid(s, 0); }), ErrChiamataNonValida);
  EXPECT_EQ(UCase(s), "CITTÀ È GIÀ");
  EXPECT_EQ(LCase("ÀÈÌÒÙ ŁŚ"), "àèìòù łś");
  EXPECT_EQ(Trim("  a b \t"), "a b \t");  // the legacy Trim takes blanks only
}

TEST(Testo, TextCompareFoldsAccentedCase) {
  EXPECT_EQ(StrComp("È", "è", vbTextCompare), 0);
  EXPECT_NE(StrComp("è", "e", vbTextCompare), 0);
  // Without vbTextCompare the comparison is exact, so case alone makes texts differ.
  EXPECT_NE(StrComp("È", "è"), 0);
  EXPECT_EQ(StrComp("abc", "ABD", vbTextCompare), -1);
  // Plain letters first, accented ones after them: the same answers.
  EXPECT_EQ(StrComp("Città", "CITTÀ", vbTextCompare), 0);
  EXPECT_EQ(StrComp("abc", "ABCè", vbTextCompare), -1);
  EXPECT_EQ(StrComp("abcÈ", "ABC", vbTextCompare), 1);
  EXPECT_EQ(StrComp("abd", "ABCè", vbTextCompare), 1);
  EXPECT_EQ(StrComp("abè", "ABÈ", vbTextCompare), 0);
  // Only agreement between the two calls is required, so the relative order of the two accents is
  // left open.
  EXPECT_EQ(StrComp("abè", "ABÉ", vbTextCompare), StrComp("è", "é", vbTextCompare));
  EXPECT_EQ(InStr("PERCHÈ no", "chè", vbTextCompare), 4);
  EXPECT_EQ(InStr("PERCHÈ no", "chè"), 0);
  // The search begins at the fifth character, past the match at 4. The position returned counts
  // from the start of the whole text, as the next line shows.
  EXPECT_EQ(InStr(5, "abcabc", "abc"), 0);
  EXPECT_EQ(InStr(4, "abcabc", "abc"), 4);
  EXPECT_EQ(InStrRev("a.b.c", "."), 4);
  EXPECT_EQ(Replace("Più più PIÙ", "più", "meno", 1, -1, vbTextCompare), "meno meno meno");
  EXPECT_EQ(Replace("aXbXc", "X", "-", 1, 1), "a-bXc");
  // A start position also cuts the result: the text before the third character is dropped, leaving
  // "bXc" to work on.
  EXPECT_EQ(Replace("aXbXc", "X", "-", 3), "b-c");
}

TEST(Testo, SplitAndJoin) {
  // An empty text gives no pieces at all, yet two adjacent separators, or one at the end, do leave
  // an empty piece.
  EXPECT_TRUE(Split("").empty());
  EXPECT_EQ(Split("a,b,,c", ","), (std::vector<std::string>{"a", "b", "", "c"}));
  // The limit counts pieces, not cuts, and the last piece keeps the separators left in it.
  EXPECT_EQ(Split("a,b,c", ",", 2), (std::vector<std::string>{"a", "b,c"}));
  EXPECT_EQ(Split("uno E due e tre", "e", -1, vbTextCompare),
            (std::vector<std::string>{"uno ", " du", " ", " tr", ""}));
  EXPECT_EQ(Join({"a", "b"}, ";"), "a;b");
  EXPECT_EQ(DaWindows1252("perch\xE8 \x80"), "perchè €");
  EXPECT_TRUE(Utf8Valido("perchè"));
  // In UTF-8 the byte E8 opens a three-byte sequence, so alone at the end it is invalid, though it
  // is a whole letter in Windows-1252.
  EXPECT_FALSE(Utf8Valido("perch\xE8"));
}

// What a text may hold to be stored and printed as it is: any letter, the
// tab and the line ends; no other control character, no bytes outside
// UTF-8.
TEST(Testo, AStorableTextHoldsNoControlCharacterButTabsAndLineEnds) {
  // The last text is U+FFFD, the replacement character, which is valid UTF-8 and accepted like any
  // other.
  for (const std::string& buono : {std::string(), std::string("perchè €"), std::string("a\tb\r\nc\nd\re"),
                                   std::string("\xEF\xBF\xBD")})
    EXPECT_TRUE(TestoMemorizzabile(buono)) << buono;
  // The explicit length of 3 keeps the NUL inside the string; without it the constructor would
  // stop after "a". Failures print the size because these bytes may not display.
  for (const std::string& guasto : {std::string("a\0b", 3), std::string("\x01"), std::string("a\x1b[1m"),
                                    std::string("\x1f"), std::string("fine\x7f"), std::string("\x0b\x0c"),
                                    std::string("perch\xE8")})
    EXPECT_FALSE(TestoMemorizzabile(guasto)) << guasto.size();
}

TEST(Variant, ConversionsFollowTheLegacyRules) {
  EXPECT_EQ(Variant(true).ToInt(), -1);
  EXPECT_EQ(Variant(2.5).ToInt(), 2);   // halves to even
  EXPECT_EQ(Variant(3.5).ToInt(), 4);
  EXPECT_EQ(Variant(-2.5).ToLong(), -2);
  EXPECT_EQ(Variant("1.234,5").ToDouble(), 1234.5);
  EXPECT_EQ(Variant("1,5").ToDouble(), 1.5);
  EXPECT_EQ(Variant(1.5).ToString(), "1,5");
  EXPECT_EQ(Variant(1e16).ToString(), "1E+16");
  // This text rounds away the last digits of the stored 0.30000000000000004, so it does not always
  // read back as the same double.
  EXPECT_EQ(Variant(0.1 + 0.2).ToString(), "0,3");
  EXPECT_EQ(Variant().ToString(), "");
  EXPECT_EQ(Variant().ToDouble(), 0);
  EXPECT_EQ(Variant(Currency::FromText("2,5")).ToString(), "2,5");
  EXPECT_EQ(Variant("12,30").ToCurrency().Raw(), 123000);
  EXPECT_EQ(Variant("10/12/2026").ToDate().Serial(), 46366);
  EXPECT_EQ(Variant(Date::FromSerial(46366)).ToString(), "10/12/2026");
  EXPECT_TRUE(Variant("-1,5").IsNumeric());
  EXPECT_FALSE(Variant("1,5x").IsNumeric());
  EXPECT_FALSE(Variant(Null).IsNumeric());

  struct Errato { Variant v; int quale; long errore; };
  // 40000 passes the 16-bit limit of 32767 and 3e9 the 32-bit limit of 2147483647. Null and
  // Missing raise errors of their own, unlike an empty Variant, which converts to 0 or "".
  const Errato errati[] = {
      {Variant(40000), 0, ErrOverflow},       {Variant(3e9), 1, ErrOverflow},
      {Variant("abc"), 2, ErrTipoNonCorrisp}, {Variant(Null), 2, ErrUsoNull},
      {Variant(Null), 3, ErrUsoNull},         {Variant(Missing), 2, ErrArgomentoMancante},
      {Variant("31/02/2026"), 4, ErrTipoNonCorrisp},
  };
  for (const auto& e : errati) {
    long n = prova::NumeroErrore([&] {
      switch (e.quale) {
        case 0: e.v.ToInt(); break;
        case 1: e.v.ToLong(); break;
        case 2: e.v.ToDouble(); break;
        case 3: e.v.ToString(); break;
        case 4: e.v.ToDate(); break;
      }
    });
    EXPECT_EQ(n, e.errore) << e.quale;
  }
  // The value is beyond 32 bits and the error comes from the constructor itself, before any
  // conversion is asked for.
  EXPECT_EQ(prova::NumeroErrore([] { Variant v(5'000'000'000LL); }), ErrOverflow);
}

TEST(Variant, TextOfAValueWithNoValueAsEmpty) {
  struct Caso {
    Variant v;
    const char* atteso;
  };
  const Caso casi[] = {
      {Variant(), ""},           {Variant(Null), ""},
      {Variant("  a "), "  a "}, {Variant(""), ""},
      {Variant(1.5), "1,5"},     {Variant(0), "0"},
      {Variant(true), "Vero"},   {Variant(Date::FromSerial(46366)), "10/12/2026"},
  };
  for (const auto& c : casi) {
    EXPECT_EQ(TestoOVuoto(c.v), c.atteso) << c.atteso;
    EXPECT_EQ(TestoNullVuoto(c.v), c.atteso) << c.atteso;
  }
  // Missing: no text for the one, the caller's mistake for the other.
  EXPECT_EQ(TestoOVuoto(Variant(Missing)), "");
  // The two functions differ only on Missing among the kinds tried here, so swapping one for the
  // other changes how an omitted argument is treated.
  EXPECT_EQ(prova::NumeroErrore([] { TestoNullVuoto(Variant(Missing)); }), ErrArgomentoMancante);
}

TEST(Variant, ComparisonAndVal) {
  EXPECT_EQ(Variant::Confronta(Variant(2), Variant(10)), -1);
  EXPECT_EQ(Variant::Confronta(Variant("2"), Variant("10")), 1);  // texts as texts
  // The kinds decide here, not the values: by value 2 would be above 1.
  EXPECT_EQ(Variant::Confronta(Variant(2), Variant("1")), -1);    // number below text
  EXPECT_EQ(Variant::Confronta(Variant(), Variant(0)), 0);
  EXPECT_EQ(Variant::Confronta(Variant("ABC"), Variant("abc"), vbTextCompare), 0);
  EXPECT_EQ(Variant::Confronta(Variant(Currency::FromText("0,3")), Variant(0.3)), 0);
  struct Caso { const char* t; double v; };
  const Caso casi[] = {{"12.5kg", 12.5}, {" 1 2 3", 123}, {"-3e2", -300}, {"&H1F", 31},
                       {"abc", 0}, {"1,5", 1}, {".5", 0.5}, {"", 0}};
  for (const auto& c : casi) EXPECT_EQ(Val(c.t), c.v) << c.t;
  // Past the range of a Double: overflow, never an infinity.
  EXPECT_EQ(prova::NumeroErrore([] { Val("9E999"); }), ErrOverflow);
  // The range check comes with the number read so far, so text trailing after it does not hide the
  // overflow.
  EXPECT_EQ(prova::NumeroErrore([] { Val("-1e400x"); }), ErrOverflow);
  EXPECT_EQ(Val("1e308"), 1e308);
}

TEST(Numeri, ShortestDecimalAndText) {
  EXPECT_EQ(TestoDoubleSql(0.1), "0.1");
  EXPECT_EQ(TestoDoubleSql(-1234.5), "-1234.5");
  // SQL text spells out the zeros and uses a point, while TestoDouble uses a comma and may turn to
  // an exponent, as in the last check.
  EXPECT_EQ(TestoDoubleSql(1e-7), "0.0000001");
  EXPECT_EQ(TestoDoubleSql(1e20), "100000000000000000000");
  EXPECT_EQ(TestoDouble(1234567.891), "1234567,891");
  EXPECT_EQ(TestoDouble(-0.00001), "-1E-05");
}
