// The run-time functions on the live server, with the cases of the SQLite
// run time: same calls, same answers.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "platform/dati/CasiRuntime.h"
#include "platform/dati/MotoreOdbc.h"
#include "platform/dati/RuntimeServer.h"
#include "platform/dati/ServerDiProva.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Numeri.h"
#include "support/CaricoCpu.h"

using namespace dati;
using prova::NumeroErrore;

namespace {

// A time with seconds gives all its parts.
vb::Variant D(int a, int m, int g, int h, int n, int s) { return vb::Date::FromYmdHms(a, m, g, h, n, s); }
// Dates in the case tables mostly stop at the minute, so hour and minute default to midnight:
// D(2026, 12, 10) is the bare day. The inner call passes six arguments and so picks the overload
// with seconds, not this one again.
vb::Variant D(int a, int m, int g, int h = 0, int n = 0) { return D(a, m, g, h, n, 0); }
// The text uses the decimal comma, as in C("1,2346"), so an expected amount is written digit by
// digit and does not start from a binary double.
vb::Variant C(const char* t) { return vb::Currency::FromText(t); }

// Used for failure messages. The type number in brackets tells apart values that print alike, such
// as the text 5 and the number 5. Null and Empty are answered by name before any conversion to
// text.
std::string Descrivi(const vb::Variant& v) {
  if (v.IsNull()) return "Null";
  if (v.IsEmpty()) return "Empty";
  return "[" + std::to_string(v.VarType()) + "] " + v.ToString();
}

// Same kind of value (text, number, date, flag, Null) and same value;
// numbers of any width compare by value.
::testing::AssertionResult Uguale(const vb::Variant& v, const vb::Variant& atteso) {
  // The expected value picks the comparison, so the kind is checked together with the content: an
  // expected "23" fails on the number 23, and an expected 23 fails on the text. Each branch sets
  // ok.
  bool ok;
  // Null comes first because the later branches read a content out of both values. Currency has
  // its own branch ahead of the general one, so amounts are compared as Currency and get no
  // floating tolerance.
  if (atteso.IsNull()) ok = v.IsNull();
  else if (atteso.IsString()) ok = v.IsString() && *v.StringPtr() == *atteso.StringPtr();
  else if (atteso.IsDate()) ok = v.IsDate() && v.ToDate() == atteso.ToDate();
  else if (atteso.VarType() == vb::vbBoolean) ok = v.VarType() == vb::vbBoolean && v.ToBool() == atteso.ToBool();
  else if (atteso.VarType() == vb::vbCurrency)
    ok = v.IsNumber() && !v.IsNull() && v.ToCurrency() == atteso.ToCurrency();
  else {
    ok = v.IsNumber();
    if (ok) {
      const double a = atteso.ToDouble(), x = v.ToDouble();
      // The tolerance is relative above 1 and absolute below it: for 1234.5 it is about 1.2e-9,
      // for 0 or 0.3 it is 1e-12. The plain equality in front also accepts equal infinities, whose
      // difference would be NaN and fail the second test.
      ok = x == a || std::fabs(x - a) <= 1e-12 * std::max(1.0, std::fabs(a));
    }
  }
  if (ok) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << Descrivi(v) << ", expected " << Descrivi(atteso);
}

// One expression and its answer. The expression is whatever may follow SELECT, so it can bring its
// own FROM, WHERE or VALUES, as long as the wanted value is the first column of the first row. The
// type of atteso matters as much as its value, because Uguale chooses its comparison by it.
struct Caso {
  const char* espr;
  vb::Variant atteso;
};

// An expression that must fail, with the run-time error number it must fail with. In the tables
// below 5 goes with an argument out of its range, 6 with a number too large, 13 with a value that
// cannot be converted and 93 with a malformed pattern.
struct CasoErrore {
  const char* espr;
  long numero;
};

// Googletest builds a new fixture object for each test, so each one opens its own DatabaseServer
// and connection and shares no member with the others. The helpers all go through Valore, which
// needs c_ and therefore a SetUp that ran to its end.
class RuntimeServer : public ::testing::Test {
 protected:
  void SetUp() override {
    // GTEST_SKIP returns from SetUp at once and the test body is not run, so without a configured
    // server the suite reports skipped tests rather than failures. Both pointers are then still
    // null.
    if (prova::ConnessioneServer().empty()) GTEST_SKIP() << "DDT_PG_CONNECT is not set: no PostgreSQL test server";
    db_ = std::make_unique<prova::DatabaseServer>();
    c_ = db_->Apri();
  }
  void TearDown() override {
    // The connection goes first, while the database object that opened it still exists. After a
    // skipped SetUp both resets act on null pointers, which does nothing.
    c_.reset();
    db_.reset();
  }

  // Puts the expression after SELECT and returns the first cell; the values in par fill the
  // question marks in order. A query with no rows makes at() throw std::out_of_range, which is not
  // a vb::Errore, so the handlers in Verifica do not catch it and the test ends there. An
  // aggregate without GROUP BY is fine even on no rows, since it still returns one.
  vb::Variant Valore(const std::string& espr, const std::vector<vb::Variant>& par = {}) {
    Risultato r = c_->Interroga("SELECT " + espr, par);
    return r.righe.at(0).at(0);
  }
  // Each case has its own try and a non-fatal check, so one wrong answer or one server error is
  // reported with its expression and the rest of the table still runs.
  void Verifica(const std::vector<Caso>& casi) {
    for (const Caso& k : casi) {
      try {
        EXPECT_TRUE(Uguale(Valore(k.espr), k.atteso)) << k.espr;
      } catch (const vb::Errore& e) {
        ADD_FAILURE() << k.espr << " -> error " << e.Number() << " " << e.Description();
      }
    }
  }
  // NumeroErrore runs the query and gives back the error number, leaving the description in d. The
  // check is evaluated before its message is built, so d is already filled when it is printed. The
  // string is declared inside the loop, so no text is carried over from the case before.
  void VerificaErrori(const std::vector<CasoErrore>& casi) {
    for (const CasoErrore& k : casi) {
      std::string d;
      EXPECT_EQ(NumeroErrore([&] { Valore(k.espr); }, &d), k.numero) << k.espr << " " << d;
    }
  }

  // Declared before the connection on purpose of order: members are destroyed in reverse, so c_
  // would go before db_ even without TearDown.
  std::unique_ptr<prova::DatabaseServer> db_;
  std::unique_ptr<Connessione> c_;
};

}  // namespace

// The case table the SQLite engine answers too (CasiRuntime.h), in the
// server's spelling where it differs: dates come back as dates rather than
// their stored text, and Chr(0), which a server text cannot hold, is not
// among them.
TEST_F(RuntimeServer, SameCasesAsTheSQLiteEngine) {
  // SulServer() gives the spelling to send; the expected value is the one held in the shared
  // table, so a change there changes what is demanded here too.
  for (const prova::CasoRuntime& k : prova::CasiRuntime()) {
    try {
      EXPECT_TRUE(Uguale(Valore(k.SulServer()), k.atteso)) << k.SulServer();
    } catch (const vb::Errore& e) {
      ADD_FAILURE() << k.SulServer() << " -> error " << e.Number() << " " << e.Description();
    }
  }
  // Error cases are sent as they stand in the shared table, with no server spelling of their own,
  // so an entry added there must be valid SQL on this server as well.
  for (const prova::CasoErroreRuntime& k : prova::kErroriRuntime) {
    std::string d;
    EXPECT_EQ(NumeroErrore([&] { Valore(k.espressione); }, &d), k.numero) << k.espressione << " " << d;
  }
  // Value and pattern travel as parameters, so quotes and backslashes in them need no escaping in
  // the SQL text.
  for (const auto& k : prova::kCasiLike)
    EXPECT_TRUE(Uguale(Valore("vb_like(?, ?)", {k.valore, k.modello}), k.atteso))
        << "'" << k.valore << "' like '" << k.modello << "'";
  c_->Esegui("CREATE TABLE r (g integer, n integer, t varchar(5))");
  // Group 1 begins with a Null text and group 2 ends with one. A vb_first or vb_last that skipped
  // Nulls would answer 'b' and 'd' there, instead of the Null expected below.
  c_->Esegui("INSERT INTO r VALUES (1, 1, NULL), (1, 2, 'b'), (1, 3, 'c'), (2, 4, 'd'), (2, 5, NULL)");
  // The inner ORDER BY n feeds the rows to the aggregates in a known order, and the outer one
  // fixes which group is row 0. Column 0 is g, so the four aggregates are columns 1 to 4.
  Risultato r = c_->Interroga(
      "SELECT g, vb_first(n), vb_last(n), vb_first(t), vb_last(t) FROM "
      "(SELECT * FROM r ORDER BY n) x GROUP BY g ORDER BY g");
  // Fatal, because the lines below index both rows without a bounds check.
  ASSERT_EQ(r.righe.size(), 2u);
  EXPECT_TRUE(Uguale(r.righe[0][1], 1));
  EXPECT_TRUE(Uguale(r.righe[0][2], 3));
  EXPECT_TRUE(r.righe[0][3].IsNull());
  EXPECT_TRUE(Uguale(r.righe[0][4], "c"));
  EXPECT_TRUE(Uguale(r.righe[1][1], 4));
  EXPECT_TRUE(r.righe[1][4].IsNull());
  // No row has g = 9, yet an aggregate without GROUP BY returns one row, so Valore finds a cell
  // and it must be Null.
  EXPECT_TRUE(Valore("vb_first(n) FROM r WHERE g = 9").IsNull());
}

// Arguments that are not text are first turned into text the Italian way, so 12.5 counts four
// characters as "12,5" and a midnight timestamp ten as "10/12/2026". Searches ignore case but not
// accents: 'è' is found in 'ABCÈD' at 4, while 'e' is found as no letter of text by 'è', giving 0.
TEST_F(RuntimeServer, TextFunctions) {
  // Fractional positions round half to even: 2.5 becomes 2 and takes "b", 3.5 becomes 4 and takes
  // "d". vb_replace works on plain text, so '(B)*' and '\1&' have no pattern meaning, and it does
  // not overlap: 'aaa' with 'aa' replaced gives "ba". Character codes follow Windows-1252, where
  // 128 is the euro sign; a character outside it, such as 'Ω', gives 63, the question mark.
  // vb_concat treats one Null as empty and gives Null when both are.
  Verifica({
      {"vb_ucase('àbc È')", "ÀBC È"},
      {"vb_ucase('straße')", "STRAßE"},
      {"vb_lcase('ÀBC Ÿ')", "àbc ÿ"},
      {"vb_ucase(NULL)", vb::Null},
      {"vb_ucase(12.5::float8)", "12,5"},
      {"vb_mid('abcdef', 2, 3)", "bcd"},
      {"vb_mid('abcdef', 3)", "cdef"},
      {"vb_mid('àèìòù', 2, 2)", "èì"},
      {"vb_mid('abc', 5)", ""},
      {"vb_mid(12345, 2, 2)", "23"},
      {"vb_mid(12.5::numeric(19,4), 2)", "2,5"},
      {"vb_mid('abcdef', 2.5, 1)", "b"},
      {"vb_mid('abcdef', 3.5, 1)", "d"},
      {"vb_mid(NULL, 1)", vb::Null},
      {"vb_mid('abc', NULL)", vb::Null},
      {"vb_left('abcdef', 2)", "ab"},
      {"vb_left('àè', 5)", "àè"},
      {"vb_right('abcdef', 2)", "ef"},
      {"vb_right('ab', 0)", ""},
      {"vb_right('ab', 5)", "ab"},
      {"vb_len('àèì')", 3},
      {"vb_len(12.5::float8)", 4},
      {"vb_len(123)", 3},
      {"vb_len(TIMESTAMP '2026-12-10 00:00:00')", 10},
      {"vb_len(NULL)", vb::Null},
      {"vb_len('')", 0},
      {"vb_instr('ABCÈD', 'è')", 4},
      {"vb_instr('abcabc', 'C')", 3},
      {"vb_instr(4, 'abcabc', 'c')", 6},
      {"vb_instr('abc', '')", 1},
      {"vb_instr('', 'a')", 0},
      {"vb_instr(5, 'abc', '')", 0},
      {"vb_instr(2, 'abc', '')", 2},
      {"vb_instr('abc', 'z')", 0},
      {"vb_instr('e', 'è')", 0},
      {"vb_instr(12345, '3')", 3},
      {"vb_instr(NULL, 'a')", vb::Null},
      {"vb_trim('  a b  ')", "a b"},
      {"vb_ltrim('  a ')", "a "},
      {"vb_rtrim('  a ')", "  a"},
      {"vb_trim(E'\\ta ')", "\ta"},
      {"vb_replace('aXbxc', 'x', '-')", "a-b-c"},
      {"vb_replace('ÈèE', 'è', 'e')", "eeE"},
      {"vb_replace('a.b.c', '.', ',')", "a,b,c"},
      {"vb_replace('abc', '', 'x')", "abc"},
      {R"(vb_replace('a\b', '\', '/'))", "a/b"},
      {R"(vb_replace('a+b', '+', '\1&'))", R"(a\1&b)"},
      {"vb_replace(1.5::float8, ',', '.')", "1.5"},
      {"vb_replace('aaa', 'aa', 'b')", "ba"},
      {"vb_replace('a(b)*', '(B)*', '')", "a"},
      {"vb_space(3)", "   "},
      {"vb_space(0)", ""},
      {"vb_string(3, 'ab')", "aaa"},
      {"vb_string(3, 65)", "AAA"},
      {"vb_string(0, 'x')", ""},
      {"vb_string(2, 'è')", "èè"},
      {"vb_chr(65)", "A"},
      {"vb_chr(65.5)", "B"},
      {"vb_chr(128)", "€"},
      {"vb_chr(150)", "–"},
      {"vb_chr(233)", "é"},
      {"vb_asc('A')", 65},
      {"vb_asc('€uro')", 128},
      {"vb_asc('–')", 150},
      {"vb_asc('é')", 233},
      {"vb_asc('Ω')", 63},
      {"vb_asc(5)", 53},
      {"vb_concat('a', NULL)", "a"},
      {"vb_concat(NULL, NULL)", vb::Null},
      {"vb_concat(NULL, 5)", "5"},
      {"vb_concat(1, 'x')", "1x"},
      {"vb_concat(12.5::float8, 'x')", "12,5x"},
      {"vb_concat(TIMESTAMP '2026-12-10', '')", "10/12/2026"},
      {"vb_concat('2026-12-10', 'x')", "2026-12-10x"},
      {"vb_concat(true, 1)", "Vero1"},
      {"vb_concat(vb_concat('a', 1.5), 2::smallint)", "a1,52"},
      // An error of a branch never taken stays untaken, constants or not.
      {"vb_mid('abc', n) FROM (VALUES (2)) v(n)", "bc"},
      {"CASE WHEN n > 5 THEN vb_mid('abc', 0) ELSE 'ok' END FROM (VALUES (1)) v(n)", "ok"},
      {"CASE WHEN n > 5 THEN vb_cint('x') ELSE 1 END FROM (VALUES (1)) v(n)", 1},
  });
  // The limits next to the accepted cases above: position 0 is an error while a position past the
  // end gives an empty text, and a negative count is an error while 0 is not. 1e12 does not fit a
  // 32-bit integer, so it answers 6 and not the 5 of a bad position.
  VerificaErrori({
      {"vb_mid('abc', 0)", 5},
      {"vb_mid('abc', 1, -1)", 5},
      {"vb_left('abc', -1)", 5},
      {"vb_instr(0, 'abc', 'a')", 5},
      {"vb_space(-1)", 5},
      {"vb_string(-1, 'x')", 5},
      {"vb_string(2, '')", 5},
      {"vb_chr(256)", 5},
      {"vb_asc('')", 5},
      {"vb_mid('abc', 1e12)", 6},
  });
}

// Two readings of numeric text live side by side. vb_val takes the longest numeric start, with a
// point for decimals, so '12,5' gives 12. The conversions follow Italian notation, where the point
// groups thousands: vb_cint('1.234') is 1234, and '12.5' is not numeric for vb_isnumeric. Flags
// come back as -1 and 0.
TEST_F(RuntimeServer, NumbersAndConversions) {
  // Halves go to the even neighbour: 2.5 to 2, 3.5 to 4, and 0,00015 to 0,0002 at four decimals.
  // Dates count days from 30 December 1899, with the time as a fraction added away from zero
  // before that day: 29 December at 06:00 is -1.25. Text dates are read day first, and a two-digit
  // year 26 means 2026 but 30 means 1930. With a Null text, vb_nz gives its substitute as text, so
  // 0 comes back as "0".
  Verifica({
      {"vb_val('12.5abc')", 12.5},
      {"vb_val('  1 2 3')", 123},
      {"vb_val('&H1F')", 31},
      {"vb_val('&hff')", 255},
      {"vb_val('&O17')", 15},
      {"vb_val('abc')", 0},
      {"vb_val('1e3')", 1000},
      {"vb_val('-.5')", -0.5},
      {"vb_val('1d2')", 100},
      {"vb_val('12,5')", 12},
      {"vb_val('5.')", 5},
      {"vb_val('1e')", 1},
      {"vb_val(12)", 12},
      {"vb_val(NULL)", vb::Null},
      {"vb_isnumeric('1.234,5')", -1},
      {"vb_isnumeric(' -3 ')", -1},
      {"vb_isnumeric('1e5')", -1},
      {"vb_isnumeric('12.5')", 0},
      {"vb_isnumeric('abc')", 0},
      {"vb_isnumeric('')", 0},
      {"vb_isnumeric(5)", -1},
      {"vb_isnumeric(2.5::float8)", -1},
      {"vb_isnumeric(NULL)", 0},
      {"vb_isnumeric(TIMESTAMP '2026-01-01')", 0},
      {"vb_cstr(12.5::float8)", "12,5"},
      {"vb_cstr(0.1::float8 + 0.2::float8)", "0,3"},
      {"vb_cstr(12.3400::numeric(19,4))", "12,34"},
      {"vb_cstr(TIMESTAMP '2026-12-10 00:00:00')", "10/12/2026"},
      {"vb_cstr(TIMESTAMP '2026-12-10 09:05:00')", "10/12/2026 09:05:00"},
      {"vb_cstr(TIMESTAMP '1899-12-30 06:00:00')", "06:00:00"},
      {"vb_cstr('2026-12-10')", "10/12/2026"},
      {"vb_cstr('2026-12-10 09:05:00')", "10/12/2026 09:05:00"},
      {"vb_cstr('2026-02-30')", "2026-02-30"},
      {"vb_cstr('abc')", "abc"},
      {"vb_cstr(true)", "Vero"},
      {"vb_cstr(-3)", "-3"},
      {"vb_cint('2,5')", 2},
      {"vb_cint(3.5::float8)", 4},
      {"vb_cint(-2.5::float8)", -2},
      {"vb_cint('1.234')", 1234},
      {"vb_cint(true)", -1},
      {"vb_cint(' Vero ')", -1},
      {"vb_clng('1.234.567,5')", 1234568},
      {"vb_clng(2.5)", 2},
      {"vb_clng(TIMESTAMP '2026-12-10 18:00')", 46367},
      {"vb_cdbl('1.234,5')", 1234.5},
      {"vb_cdbl('Vero')", -1},
      {"vb_cdbl(TIMESTAMP '1900-01-01')", 2},
      {"vb_cdbl(TIMESTAMP '1899-12-29 06:00')", -1.25},
      {"vb_ccur('1,23456')", C("1,2346")},
      {"vb_ccur('0,00005')", C("0")},
      {"vb_ccur('0,00015')", C("0,0002")},
      {"vb_ccur(2.675::float8)", C("2,675")},
      {"vb_ccur(1.23455::float8)", C("1,2346")},
      {"vb_ccur(7)", C("7")},
      {"vb_cdate('10/12/2026')", D(2026, 12, 10)},
      {"vb_cdate('10/12/26 9.30')", D(2026, 12, 10, 9, 30)},
      {"vb_cdate('10-12-2026 09:30:15')", D(2026, 12, 10, 9, 30, 15)},
      {"vb_cdate('2026-12-10')", D(2026, 12, 10)},
      {"vb_cdate('2026-12-10T08:00:00')", D(2026, 12, 10, 8)},
      {"vb_cdate('10122026')", D(2026, 12, 10)},
      {"vb_cdate('101230')", D(1930, 12, 10)},
      {"vb_cdate('1/2/2026')", D(2026, 2, 1)},
      {"vb_cdate(46366)", D(2026, 12, 10)},
      {"vb_cdate(46366.5::float8)", D(2026, 12, 10, 12)},
      {"vb_cdate(-1.25::float8)", D(1899, 12, 29, 6)},
      {"vb_nz(NULL::text)", ""},
      {"vb_nz('a')", "a"},
      {"vb_nz(NULL::numeric)", ""},
      {"vb_nz(12.5::float8)", "12,5"},
      {"vb_nz(NULL::integer, 0)", 0},
      {"vb_nz(5, 0)", 5},
      {"vb_nz(NULL, 'x')", "x"},
      {"vb_nz('a', 'b')", "a"},
      {"vb_nz(NULL::text, 0)", "0"},
      {"vb_nz(NULL::numeric(19,4), 0)", 0},
      {"vb_nz(NULL::timestamp, TIMESTAMP '2026-01-01')", D(2026, 1, 1)},
      {"vb_str(12.5::float8)", " 12.5"},
      {"vb_str(-0.5::float8)", "-0.5"},
      {"vb_str(-3)", "-3"},
      {"vb_str(0)", " 0"},
      {"vb_str(12.5000::numeric(19,4))", " 12.5"},
      {"vb_str('12,5')", " 12.5"},
      {"vb_abs(-2.5::float8)", 2.5},
      {"vb_abs(-3)", 3},
      {"vb_abs(-1.5000::numeric(19,4))", C("1,5")},
      {"vb_abs('-3,5')", 3.5},
      {"vb_int(-2.5::float8)", -3},
      {"vb_int(2.7)", 2},
      {"vb_int('2,7')", 2},
      {"vb_int(7)", 7},
      {"vb_fix(-2.5::float8)", -2},
      {"vb_fix(-2.5)", -2},
      {"vb_sgn(-0.1::float8)", -1},
      {"vb_sgn(0)", 0},
      {"vb_sgn(7)", 1},
      {"vb_round(2.5::float8)", 2},
      {"vb_round(3.5::float8)", 4},
      {"vb_round(-2.5::float8)", -2},
      {"vb_round(2.675::float8, 2)", 2.68},
      {"vb_round(2.665::float8, 2)", 2.66},
      {"vb_round(1.2345::numeric(19,4), 3)", 1.234},
      {"vb_round(5, 2)", 5},
      {"vb_round(12345.6789::float8, 30)", 12345.6789},
      {"vb_round(NULL::float8, 2)", vb::Null},
  });
  // 40000 is a proper number but exceeds the 16-bit limit of 32767, hence 6, while 'abc' is no
  // number, hence 13. The same split holds for dates: 31 February is 13, and a day count of 1e9,
  // far past the year 9999, is 6.
  VerificaErrori({
      {"vb_cint(40000)", 6},
      {"vb_cint('abc')", 13},
      {"vb_cdbl('x')", 13},
      {"vb_ccur(1e20::float8)", 6},
      {"vb_cdate('31/02/2026')", 13},
      {"vb_cdate('10/12/2026 25:00')", 13},
      {"vb_cdate(1e9)", 6},
      {"vb_round(1.5::float8, -1)", 5},
  });
  // CStr of doubles: the legacy's fifteen digits and exponent form.
  for (double d : {12.5, 0.1 + 0.2, 1e16, 1e-5, 1e-4, 123456789012345.0, 1e15, -1.5e-7, 1e300, 2.0 / 3,
                   -1234.5678, 999999999999999.4, 9.999999999999999e14, 5e-324, 1.7976931348623157e308,
                   0.000123456789012345678}) {
    // The expected text comes from the program's own formatter, so both sides must agree on
    // rounding and on where the exponent form starts. The list crosses those thresholds from both
    // sides and includes the smallest and largest positive doubles; 0.1 + 0.2, stored as
    // 0.30000000000000004, must print as 0,3.
    EXPECT_TRUE(Uguale(Valore("vb_cstr(?)", {d}), vb::TestoDouble(d))) << d;
  }
}

// Date arguments may be timestamps, texts or day counts: 46366 is 10 December 2026 in all the
// functions that receive it here.
TEST_F(RuntimeServer, DateFunctions) {
  // vb_dateadd keeps to the end of a shorter month, 31 January plus one month being 28 February,
  // and cuts a fractional count, so 1.9 days add one. vb_datediff counts boundaries crossed, not
  // elapsed time: 23:00 to 01:00 is one day. With 'ww' the boundary is a Sunday, while 'w' counts
  // whole weeks. vb_dateserial carries out-of-range parts over: day 0 of March is 28 February, 31
  // February is 3 March. The last case compares with >, so it expects a real flag and not -1.
  Verifica({
      {"vb_year(TIMESTAMP '2026-12-10 09:30:15')", 2026},
      {"vb_month(TIMESTAMP '2026-12-10 09:30:15')", 12},
      {"vb_day(TIMESTAMP '2026-12-10 09:30:15')", 10},
      {"vb_hour(TIMESTAMP '2026-12-10 09:30:15')", 9},
      {"vb_minute(TIMESTAMP '2026-12-10 09:30:15')", 30},
      {"vb_second(TIMESTAMP '2026-12-10 09:30:15')", 15},
      {"vb_year('10/12/2026')", 2026},
      {"vb_month('2026-12-10')", 12},
      {"vb_year(46366)", 2026},
      {"vb_year(NULL)", vb::Null},
      {"vb_weekday(TIMESTAMP '2026-12-10')", 5},
      {"vb_weekday(TIMESTAMP '2026-12-13')", 1},
      {"vb_weekday(TIMESTAMP '2026-12-10', 2)", 4},
      {"vb_weekday(TIMESTAMP '2026-12-10', 0)", 4},
      {"vb_dateadd('m', 1, TIMESTAMP '2026-01-31')", D(2026, 2, 28)},
      {"vb_dateadd('yyyy', 1, TIMESTAMP '2024-02-29')", D(2025, 2, 28)},
      {"vb_dateadd('d', -1, '01/03/2026')", D(2026, 2, 28)},
      {"vb_dateadd('h', 25, TIMESTAMP '2026-12-10')", D(2026, 12, 11, 1)},
      {"vb_dateadd('n', -90, TIMESTAMP '2026-12-10 01:00')", D(2026, 12, 9, 23, 30)},
      {"vb_dateadd('s', 30, TIMESTAMP '2026-12-10 01:00')", D(2026, 12, 10, 1, 0, 30)},
      {"vb_dateadd('ww', 2, TIMESTAMP '2026-12-10')", D(2026, 12, 24)},
      {"vb_dateadd('q', 1, TIMESTAMP '2026-11-30 10:00')", D(2027, 2, 28, 10)},
      {"vb_dateadd('D', 1.9, TIMESTAMP '2026-12-10')", D(2026, 12, 11)},
      {"vb_dateadd('y', 1, 46366)", D(2026, 12, 11)},
      {"vb_datediff('d', TIMESTAMP '2026-12-10 23:00', TIMESTAMP '2026-12-11 01:00')", 1},
      {"vb_datediff('yyyy', '31/12/2025', '01/01/2026')", 1},
      {"vb_datediff('m', TIMESTAMP '2026-01-31', TIMESTAMP '2026-02-01')", 1},
      {"vb_datediff('q', TIMESTAMP '2026-03-31', TIMESTAMP '2026-04-01')", 1},
      {"vb_datediff('ww', TIMESTAMP '2026-12-10', TIMESTAMP '2026-12-13')", 1},
      {"vb_datediff('ww', TIMESTAMP '2026-12-13', TIMESTAMP '2026-12-19')", 0},
      {"vb_datediff('w', TIMESTAMP '2026-12-01', TIMESTAMP '2026-12-15')", 2},
      {"vb_datediff('w', TIMESTAMP '2026-12-15', TIMESTAMP '2026-12-01')", -2},
      {"vb_datediff('h', TIMESTAMP '2026-12-10 10:59', TIMESTAMP '2026-12-10 11:01')", 1},
      {"vb_datediff('n', TIMESTAMP '2026-12-10 10:00:59', TIMESTAMP '2026-12-10 10:01:00')", 1},
      {"vb_datediff('s', TIMESTAMP '2026-12-10', TIMESTAMP '2026-12-11')", 86400},
      {"vb_datediff('d', TIMESTAMP '1899-12-29 06:00', TIMESTAMP '1899-12-30')", 1},
      {"vb_datediff('d', '10/12/2026', TIMESTAMP '2026-12-20')", 10},
      {"vb_datediff('D', 46366, '2026-12-11')", 1},
      {"vb_dateserial(2026, 13, 1)", D(2027, 1, 1)},
      {"vb_dateserial(2026, 3, 0)", D(2026, 2, 28)},
      {"vb_dateserial(2026, 0, 1)", D(2025, 12, 1)},
      {"vb_dateserial(2026, 2, 31)", D(2026, 3, 3)},
      {"vb_dateserial(26, 1, 1)", D(2026, 1, 1)},
      {"vb_dateserial(99, 1, 1)", D(1999, 1, 1)},
      {"vb_datevalue('10/12/2026 09:30')", D(2026, 12, 10)},
      {"vb_datevalue(TIMESTAMP '2026-12-10 09:30')", D(2026, 12, 10)},
      {"vb_cdate(vb_dateadd('d', 1, vb_date())) > vb_now()", true},
  });
  // An unknown interval and a first weekday of 8 are bad arguments, and so is a sum that leaves
  // the calendar: 2026 plus 8000 years passes 9999. A text that is no date fails in conversion
  // instead, with 13.
  VerificaErrori({
      {"vb_dateadd('x', 1, TIMESTAMP '2026-12-10')", 5},
      {"vb_dateadd('yyyy', 8000, TIMESTAMP '2026-01-01')", 5},
      {"vb_datediff('x', TIMESTAMP '2026-12-10', TIMESTAMP '2026-12-10')", 5},
      {"vb_year('abc')", 13},
      {"vb_weekday(TIMESTAMP '2026-12-10', 8)", 5},
  });
  // Date() and Now() read the clock the workstation reads.
  const vb::Variant oggi = Valore("vb_date()");
  const vb::Variant ora = Valore("vb_now()");
  // Fatal, because the checks below call ToDate on both values.
  ASSERT_TRUE(oggi.IsDate() && ora.IsDate());
  EXPECT_EQ(oggi.ToDate(), vb::Date::Today());
  // Serials are in days, so the factor 86400 turns the difference into seconds. Five seconds leave
  // room for the query and for the moment between the two readings.
  EXPECT_LT(std::fabs(ora.ToDate().Serial() - vb::Date::Now().Serial()) * 86400, 5);
  EXPECT_FALSE(oggi.ToDate().HasTime());
}

// Matching ignores case but respects accents, and the answer is -1 or 0, or Null when either side
// is Null.
TEST_F(RuntimeServer, LikeFollowsJetPatterns) {
  // Brackets make a wildcard literal, as in 'a[*]b'. An empty '[]' matches nothing at all, so 'ab'
  // fits 'a[]b', and '[!]' stands for the exclamation mark itself. Characters special to regular
  // expressions, such as the point, the backslash or '^', must match themselves, and the star must
  // also run across a line break.
  Verifica({
      {"vb_like('Abc', 'a*')", -1},
      {"vb_like('abc', 'a?c')", -1},
      {"vb_like('abc', 'a?')", 0},
      {"vb_like('a1c', 'a#c')", -1},
      {"vb_like('abc', 'a#c')", 0},
      {"vb_like('b', '[a-c]')", -1},
      {"vb_like('B', '[a-c]')", -1},
      {"vb_like('d', '[!a-c]')", -1},
      {"vb_like('b', '[!a-c]')", 0},
      {"vb_like('È', 'è')", -1},
      {"vb_like('è', 'e')", 0},
      {"vb_like('Perché', '*CHÉ')", -1},
      {"vb_like('a*b', 'a[*]b')", -1},
      {"vb_like('axb', 'a[*]b')", 0},
      {"vb_like('a?b', 'a[?]b')", -1},
      {"vb_like('ab', 'a[]b')", -1},
      {"vb_like('a!', 'a[!]')", -1},
      {"vb_like('a.b', 'a.b')", -1},
      {"vb_like('axb', 'a.b')", 0},
      {"vb_like('a(b', 'a(b')", -1},
      {"vb_like('x^y$', 'x^y$')", -1},
      {"vb_like('x]', 'x]')", -1},
      {R"(vb_like('a\b', 'a\b'))", -1},
      {R"(vb_like('ab', 'a\b'))", 0},
      {"vb_like('A-B', '[a-z]-[a-z]')", -1},
      {"vb_like('a-', 'a[x-]')", -1},
      {"vb_like('', '*')", -1},
      {"vb_like('', '')", -1},
      {"vb_like('a', '')", 0},
      {"vb_like(E'a\\nb', 'a*b')", -1},
      {"vb_like(123, '1*')", -1},
      {"vb_like(12.5::float8, '12,5')", -1},
      {"vb_like('abc', '**c')", -1},
      {"vb_like(NULL, 'a')", vb::Null},
      {"vb_like('a', NULL)", vb::Null},
  });
  // A bracket left open and a range written backwards must raise an error, not merely fail to
  // match.
  VerificaErrori({{"vb_like('abc', 'a[')", 93}, {"vb_like('abc', '[z-a]')", 93}});
}

// Every value is paired with every mask, 16 by 16, and the program's own Formatta supplies the
// expected text, so the table holds no answers of its own.
TEST_F(RuntimeServer, FormatMatchesTheProgramsMasks) {
  // The same value written twice: as SQL for the server and as a Variant for the local formatter.
  // The two must stay equal in type as well as in content, or the comparison means nothing.
  struct Dato {
    const char* sql;
    vb::Variant v;
  };
  const Dato valori[] = {
      {"1234.5::float8", 1234.5},
      {"0::float8", 0.0},
      {"-1234.567::float8", -1234.567},
      {"42", 42},
      {"2.675::float8", 2.675},
      {"-0.004::float8", -0.004},
      {"1234567", 1234567},
      {"12.5000::numeric(19,4)", vb::Currency::FromText("12,5")},
      {"'1.234,5'", "1.234,5"},
      {"'abc'", "abc"},
      {"'  '", "  "},
      {"TIMESTAMP '2026-12-10 09:05:07'", vb::Date::FromYmdHms(2026, 12, 10, 9, 5, 7)},
      {"'10/12/2026'", "10/12/2026"},
      {"'01021234'", "01021234"},
      {"'01-02-1234'", "01-02-1234"},
      {"true", true},
  };
  // Masks are pasted between single quotes in the SQL text below, so one containing a quote would
  // need it doubled for the server but not for Formatta.
  const char* maschere[] = {"#,###.^^", "#,##0.00", "#,###", "#,##0", "00000", "0.000", "#,##^.^^^",
                            "dd/mm/yyyy", "d/m/yy hh:nn:ss", "conto", "Conto", "Standard", ".00",
                            "0%", "0.00%", "#,##0.0%"};
  const auto& f = vb::FunzioniComuni::Istanza();
  for (const Dato& x : valori)
    for (const char* m : maschere) {
      const std::string espr = std::string("vb_format(") + x.sql + ", '" + m + "')";
      std::string atteso;
      try {
        atteso = f.Formatta(x.v, m);
      } catch (const vb::Errore&) {
        // Where the local formatter raises an error there is no text to compare with, so the pair
        // is passed over and the server is not asked.
        continue;
      }
      try {
        EXPECT_TRUE(Uguale(Valore(espr), atteso)) << espr;
      } catch (const vb::Errore& e) {
        ADD_FAILURE() << espr << " -> error " << e.Number() << " " << e.Description();
      }
    }
  // Null goes through as Null and does not become an empty text.
  EXPECT_TRUE(Uguale(Valore("vb_format(NULL::float8, '#,###')"), vb::Null));
}

TEST_F(RuntimeServer, FirstAndLastFollowRowOrder) {
  // A Null counts as a value when it stands first or last; it is not skipped in favour of the next
  // one. The result keeps the type of its column, as the amount 1,5 shows, and no rows at all give
  // Null.
  Verifica({
      {"vb_first(x) FROM (VALUES (1, 'a'), (2, NULL), (3, 'c')) v(n, x)", "a"},
      {"vb_last(x) FROM (VALUES (1, 'a'), (2, NULL), (3, 'c')) v(n, x)", "c"},
      {"vb_first(x) FROM (VALUES (1, NULL::integer), (2, 5)) v(n, x)", vb::Null},
      {"vb_last(x) FROM (VALUES (1, 5), (2, NULL::integer)) v(n, x)", vb::Null},
      {"vb_first(n) FROM (VALUES (1.5::numeric(19,4)), (2)) v(n)", C("1,5")},
      {"vb_last(x) FROM (SELECT 1 AS x WHERE false) v", vb::Null},
  });
  // The rows of group 1 stand on either side of the row of group 2, so first and last must be kept
  // per group: "a" and "c" for 1, "b" for 2.
  Risultato r = c_->Interroga(
      "SELECT g, vb_first(x), vb_last(x) FROM (VALUES (1, 'a', 10), (2, 'b', 20), (1, 'c', 30)) v(g, x, o) "
      "GROUP BY g ORDER BY g");
  ASSERT_EQ(r.righe.size(), 2u);
  EXPECT_TRUE(Uguale(r.righe[0][1], "a"));
  EXPECT_TRUE(Uguale(r.righe[0][2], "c"));
  EXPECT_TRUE(Uguale(r.righe[1][1], "b"));
}

TEST_F(RuntimeServer, FunctionsTakeParametersAndCaseInsensitiveColumns) {
  // Parameters: untyped texts and Nulls, typed numbers and dates.
  EXPECT_TRUE(Uguale(Valore("vb_mid(?, ?, ?)", {"abcdef", 2, 3}), "bcd"));
  // The Null arrives with no type of its own, and the call must still resolve to one overload and
  // give Null.
  EXPECT_TRUE(Uguale(Valore("vb_len(?)", {vb::Null}), vb::Null));
  EXPECT_TRUE(Uguale(Valore("vb_abs(?)", {-2.5}), 2.5));
  EXPECT_TRUE(Uguale(Valore("vb_round(?, 2)", {2.675}), 2.68));
  EXPECT_TRUE(Uguale(Valore("vb_cstr(?)", {vb::Currency::FromText("12,34")}), "12,34"));
  EXPECT_TRUE(Uguale(Valore("vb_year(?)", {vb::Date::FromYmd(2026, 12, 10)}), 2026));
  EXPECT_TRUE(Uguale(Valore("vb_concat(?, ?)", {"a", 5}), "a5"));
  EXPECT_TRUE(Uguale(Valore("vb_like(?, ?)", {"Abc", "a*"}), -1));
  EXPECT_TRUE(Uguale(Valore("vb_nz(?, ?)", {vb::Null, "x"}), "x"));
  // A typed number keeps the numeric form, so the answer is the number 5 and not the text "5".
  EXPECT_TRUE(Uguale(Valore("vb_nz(?, 0)", {5}), 5));
  // An untyped Null meets the text overload, like a Null literal.
  EXPECT_TRUE(Uguale(Valore("vb_nz(?, 0)", {vb::Null}), "0"));
  EXPECT_TRUE(Uguale(Valore("vb_dateadd(?, ?, ?)", {"m", 1, vb::Date::FromYmd(2026, 1, 31)}), D(2026, 2, 28)));
  EXPECT_TRUE(Uguale(Valore("vb_cint(?)", {true}), -1));
  EXPECT_TRUE(Uguale(Valore("vb_isnumeric(?)", {"1,5"}), -1));

  // Columns of the case-insensitive collation go through every function
  // that searches or matches text.
  c_->Esegui("CREATE TABLE t (k varchar(20) COLLATE ci PRIMARY KEY, m text COLLATE ci)");
  // Each row serves particular cases: the Null in m makes vb_nz fall back on k, and the 'M' beside
  // the date is used as the interval of vb_dateadd and vb_datediff.
  c_->Esegui("INSERT INTO t VALUES ('Perché', 'ÈRA'), ('abc', NULL), ('10/12/2026', 'M')");
  // Lookup ignores case but results keep the stored spelling: asking for 'ABC' returns "abc". The
  // count(*) case also needs the collation to pass through vb_ucase, since its result 'PERCHÉ'
  // must still equal 'perché'.
  Verifica({
      {"vb_instr(k, 'CHÉ') FROM t WHERE k = 'PERCHÉ'", 4},
      {"vb_replace(k, 'É', 'e') FROM t WHERE k = 'perché'", "Perche"},
      {"vb_like(k, 'PER*') FROM t WHERE k = 'perché'", -1},
      {"vb_like(m, k) FROM t WHERE k = 'perché'", 0},
      {"vb_ucase(k) FROM t WHERE k = 'abc'", "ABC"},
      {"vb_concat(k, m) FROM t WHERE k = 'perché'", "PerchéÈRA"},
      {"vb_nz(m, k) FROM t WHERE k = 'ABC'", "abc"},
      {"vb_mid(m, 2) FROM t WHERE k = 'perché'", "RA"},
      {"vb_cstr(k) FROM t WHERE k = 'abc'", "abc"},
      {"count(*) FROM t WHERE vb_ucase(k) = 'perché'", 1},
      {"vb_first(k ORDER BY k) FROM t", "10/12/2026"},
      {"vb_format(k, 'conto') FROM t WHERE k = 'abc'", "AB-C"},
      {"vb_format(k, '#,##0') FROM t WHERE k = 'abc'", "abc"},
      {"vb_val(k) FROM t WHERE k = 'abc'", 0},
      {"vb_asc(k) FROM t WHERE k = 'abc'", 97},
      {"vb_isnumeric(k) FROM t WHERE k = 'abc'", 0},
      {"vb_year(k) FROM t WHERE k = '10/12/2026'", 2026},
      {"vb_cdate(k) FROM t WHERE k = '10/12/2026'", D(2026, 12, 10)},
      {"vb_dateadd(m, 1, TIMESTAMP '2026-01-31') FROM t WHERE k = '10/12/2026'", D(2026, 2, 28)},
      {"vb_datediff(m, k, TIMESTAMP '2027-01-01') FROM t WHERE k = '10/12/2026'", 1},
      {"vb_like(k, '##/##/####') FROM t WHERE k = '10/12/2026'", -1},
      {"vb_str(vb_len(k)) FROM t WHERE k = '10/12/2026'", " 10"},
  });
}

TEST_F(RuntimeServer, InstallationIsIdempotent) {
  // Already there: nothing to do.
  const prova::CaricoCpu carico;
  // Taken after carico is built, so its construction is not timed. The steady clock is not moved
  // by changes to the system time.
  const auto t0 = std::chrono::steady_clock::now();
  InstallaRuntimeServer(*c_);
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
  // a few reads on an idle machine, as many times longer as a busy one makes them
  EXPECT_LT(ms, 200 * carico.Dilatazione());
  // An older version in place: everything is replaced over it, inside the
  // caller's own transaction too.
  c_->Esegui("DROP FUNCTION vb__versione()");
  // In PostgreSQL a failed statement blocks the rest of its transaction, so the missing version
  // function must be noticed without leaving the caller's transaction in that state.
  c_->IniziaTransazione();
  InstallaRuntimeServer(*c_);
  // Still 1: the installation has neither closed the caller's transaction nor left a level of its
  // own open, and the commit stays with the caller.
  EXPECT_EQ(c_->LivelloTransazione(), 1);
  c_->ConfermaTransazione();
  EXPECT_TRUE(Uguale(Valore("vb_mid('abc', 2)"), "bc"));
  // A second connection finds it installed.
  auto altra = db_->Apri();
  // Asked on a different connection, so the functions must belong to the database and not to the
  // session that installed them.
  EXPECT_TRUE(Uguale(altra->Interroga("SELECT vb_len('àè')").righe[0][0], 2));
  EXPECT_FALSE(IstruzioniRuntimeServer().empty());
}
