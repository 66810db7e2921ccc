/*
 * Holds expected answers as data for tests: one table of calls with their results, one of Like
 * patterns, one of calls that must fail. It runs no SQL itself; a test takes a row, has an engine
 * evaluate its expression and compares the answer. For the server the call text comes from
 * SulServer() and the expected value is used as it stands. For SQLite the text is `espressione`,
 * and the expected value goes through TestoSQLite first, so that dates compare as stored text. A
 * row added or changed here therefore binds both engines at once.
 */
#pragma once
// The run-time functions' cases both engines answer alike: the SQLite run
// time and the server's functions are two writings of one set of legacy
// functions, held to one table so that neither drifts from the other.
#include <cstdio>
#include <span>
#include <string>

#include "platform/linguaggio/Date.h"
#include "platform/linguaggio/Variant.h"

namespace prova {

// One call and its answer. Dates are given as dates: the server answers
// them so, the SQLite file as the text it stores (see TestoSQLite). Where
// the server's SQL spells the same call otherwise, `sulServer` holds its
// spelling.
struct CasoRuntime {
  // A bare SQL expression with its own quotes and no SELECT around it: the test has to put it in a
  // statement.
  const char* espressione;
  // Whole numbers are written as int or as double row by row: vb_int(7) expects 7, vb_int(1.5)
  // expects 1.0. Keep the form when adding a row.
  vb::Variant atteso;
  // Rows that leave it out get null, which means one spelling serves both. It is needed where the
  // syntax differs, as char(9) against chr(9), or where the server needs a typed null, as
  // NULL::integer.
  const char* sulServer = nullptr;

  const char* SulServer() const { return sulServer ? sulServer : espressione; }
};

// The time parts default to midnight, so DataOra(2024, 3, 5) is a day alone. Expected dates are
// written already normalised: vb_dateserial(2024, 2, 30) is held to DataOra(2024, 3, 1), so the
// roll-over is the tested function's work and not this helper's.
inline vb::Variant DataOra(int a, int m, int g, int h = 0, int n = 0, int s = 0) {
  return vb::Date::FromYmdHms(a, m, g, h, n, s);
}

// A date as the SQLite file stores it: the day alone at midnight, the time
// after it otherwise. Any other value stands as it is.
inline vb::Variant TestoSQLite(const vb::Variant& v) {
  if (!v.IsDate()) return v;
  const vb::Date d = v.ToDate();
  // The longer form takes 19 characters and the terminator for a four-digit year; snprintf is
  // bounded by the buffer in any case.
  char t[32];
  // The 1 o'clock of 6 March 2024 gives "2024-03-06 01:00:00", its midnight only "2024-03-06". The
  // zero padding matters, since the comparison is between texts.
  if (d.HasTime())
    std::snprintf(t, sizeof t, "%04d-%02d-%02d %02d:%02d:%02d", d.Year(), d.Month(), d.Day(), d.Hour(),
                  d.Minute(), d.Second());
  else
    std::snprintf(t, sizeof t, "%04d-%02d-%02d", d.Year(), d.Month(), d.Day());
  return std::string(t);
}

// Built on first use, not at start-up: the dates need the calendar's own
// tables, which another file sets up.
inline std::span<const CasoRuntime> CasiRuntime() {
  // Some rules the rows fix. Halves go to the even number: vb_cint(2.5 as '2,5') is 2,
  // vb_cint(3.5) is 4. vb_round(2.675, 2) is 2.68 but vb_round(1.005, 2) is 1.0, as scaling by 100
  // in doubles gives 267.5 and just under 100.5. vb_datediff counts boundaries crossed, so 23:59
  // to 00:01 is one hour; 'ww' counts Sundays after the start, while 'w' counts full weeks: 13
  // days give 1. vb_dateadd stops at the month's end: 31 January plus a month is 29 February 2024.
  static const CasoRuntime casi[] = {
      {"vb_ucase('perché è')", "PERCHÉ È"},
      {"vb_lcase('ÀB')", "àb"},
      {"vb_ucase(NULL)", vb::Null},
      {"vb_mid('àbcdé', 2, 3)", "bcd"},
      {"vb_mid('àbc', 2)", "bc"},
      {"vb_mid('abc', 5)", ""},
      {"vb_left('àbc', 2)", "àb"},
      {"vb_right('àbc', 1)", "c"},
      {"vb_right('abc', 9)", "abc"},
      {"vb_len('àbc')", 3},
      {"vb_len(12.5)", 4},
      {"vb_len('')", 0},
      {"vb_instr('ABCè', 'È')", 4},
      {"vb_instr(3, 'abcabc', 'B')", 5},
      {"vb_instr('abc', 'z')", 0},
      {"vb_instr('', 'a')", 0},
      {"vb_instr('abc', '')", 1},
      {"vb_instr(NULL, 'a')", vb::Null},
      {"vb_trim('  a b  ')", "a b"},
      {"vb_ltrim('  a  ')", "a  "},
      {"vb_rtrim('  a  ')", "  a"},
      {"vb_trim(char(9) || 'a')", "\ta", "vb_trim(chr(9) || 'a')"},
      {"vb_replace('aXbxc', 'x', '-')", "a-b-c"},
      {"vb_replace('Èe', 'è', 'x')", "xe"},
      {"vb_val('12.5abc')", 12.5},
      {"vb_val(' 1 2')", 12.0},
      {"vb_val('abc')", 0.0},
      {"vb_val('&H1F')", 31.0},
      {"vb_val(7)", 7},
      {"vb_isnumeric('1.234,5')", -1},
      {"vb_isnumeric('abc')", 0},
      {"vb_isnumeric('')", 0},
      {"vb_isnumeric(NULL)", 0},
      {"vb_isnumeric(3.5)", -1},
      {"vb_cstr(1.5)", "1,5"},
      {"vb_cstr(12)", "12"},
      {"vb_cstr('2024-03-05')", "05/03/2024"},
      {"vb_cstr('2024-03-05 10:20:30')", "05/03/2024 10:20:30"},
      {"vb_cstr('testo')", "testo"},
      {"vb_cint('2,5')", 2},
      {"vb_cint(3.5)", 4},
      {"vb_clng('1.234')", 1234},
      {"vb_clng(-2.5)", -2},
      {"vb_cdbl('1,5')", 1.5},
      {"vb_ccur(1.23456)", 1.2346},
      {"vb_ccur('2,00005')", 2.0},
      {"vb_cdate('05/03/2024')", DataOra(2024, 3, 5)},
      {"vb_cdate('2024-03-05 10:00:00')", DataOra(2024, 3, 5, 10)},
      {"vb_cdate(45356)", DataOra(2024, 3, 5)},
      {"vb_cdate(45356.5)", DataOra(2024, 3, 5, 12)},
      {"vb_nz(NULL)", ""},
      {"vb_nz(NULL, 0)", 0, "vb_nz(NULL::integer, 0)"},
      {"vb_nz('a', 'b')", "a"},
      {"vb_year('2024-03-05 10:20:30')", 2024},
      {"vb_month('2024-03-05')", 3},
      {"vb_day('05/03/2024')", 5},
      {"vb_hour('2024-03-05 10:20:30')", 10},
      {"vb_minute('2024-03-05 10:20:30')", 20},
      {"vb_second('2024-03-05 10:20:30')", 30},
      {"vb_weekday('2024-01-07')", 1},
      {"vb_weekday('2024-01-06')", 7},
      {"vb_weekday('2024-01-08', 2)", 1},
      {"vb_year(NULL)", vb::Null},
      {"vb_dateadd('m', 1, '2024-01-31')", DataOra(2024, 2, 29)},
      {"vb_dateadd('yyyy', 1, '2024-02-29')", DataOra(2025, 2, 28)},
      {"vb_dateadd('q', -1, '2024-05-31')", DataOra(2024, 2, 29)},
      {"vb_dateadd('d', 1, '2024-03-05')", DataOra(2024, 3, 6)},
      {"vb_dateadd('ww', 2, '2024-03-05')", DataOra(2024, 3, 19)},
      {"vb_dateadd('h', 2, '2024-03-05 23:00:00')", DataOra(2024, 3, 6, 1)},
      {"vb_dateadd('n', -30, '2024-03-05')", DataOra(2024, 3, 4, 23, 30)},
      {"vb_dateadd('s', 1, '2024-03-05 23:59:59')", DataOra(2024, 3, 6)},
      {"vb_dateadd('D', 1, '2024-03-05')", DataOra(2024, 3, 6)},
      {"vb_datediff('yyyy', '2023-12-31', '2024-01-01')", 1},
      {"vb_datediff('m', '2024-01-31', '2024-02-01')", 1},
      {"vb_datediff('d', '2024-01-01 23:00:00', '2024-01-02 01:00:00')", 1},
      {"vb_datediff('d', '2024-03-05', '2024-03-01')", -4},
      {"vb_datediff('ww', '2024-01-06', '2024-01-07')", 1},
      {"vb_datediff('ww', '2024-01-07', '2024-01-13')", 0},
      {"vb_datediff('w', '2024-01-01', '2024-01-14')", 1},
      {"vb_datediff('h', '2024-01-01 23:59:00', '2024-01-02 00:01:00')", 1},
      {"vb_datediff('n', '2024-03-05 10:00:59', '2024-03-05 10:01:00')", 1},
      {"vb_datediff('s', '2024-03-05', '2024-03-05 00:01:01')", 61},
      {"vb_datediff('q', '2024-03-31', '2024-04-01')", 1},
      {"vb_dateserial(2024, 2, 30)", DataOra(2024, 3, 1)},
      {"vb_dateserial(24, 13, 1)", DataOra(2025, 1, 1)},
      {"vb_dateserial(2024, 3, 0)", DataOra(2024, 2, 29)},
      {"vb_datevalue('05/03/2024 10:00:00')", DataOra(2024, 3, 5)},
      {"vb_chr(65)", "A"},
      {"vb_chr(128)", "€"},
      {"vb_chr(232)", "è"},
      {"vb_asc('A')", 65},
      {"vb_asc('è')", 232},
      {"vb_asc('€uro')", 128},
      {"vb_asc(5)", 53},
      {"vb_space(3)", "   "},
      {"vb_space(0)", ""},
      {"vb_string(3, 'ab')", "aaa"},
      {"vb_string(2, 65)", "AA"},
      {"vb_string(2, 'è')", "èè"},
      {"vb_str(1.5)", " 1.5"},
      {"vb_str(-2)", "-2"},
      {"vb_str(0)", " 0"},
      {"vb_str(-0.25)", "-0.25"},
      {"vb_abs(-3)", 3},
      {"vb_abs(-2.5)", 2.5},
      {"vb_abs('-1,5')", 1.5},
      {"vb_int(-1.5)", -2.0},
      {"vb_int(1.5)", 1.0},
      {"vb_int(7)", 7},
      {"vb_fix(-1.5)", -1.0},
      {"vb_sgn(-3)", -1},
      {"vb_sgn(0)", 0},
      {"vb_sgn(0.1)", 1},
      {"vb_round(2.5)", 2.0},
      {"vb_round(3.5)", 4.0},
      {"vb_round(-2.5)", -2.0},
      {"vb_round(2.675, 2)", 2.68},
      {"vb_round(0.125, 2)", 0.12},
      {"vb_round(1.005, 2)", 1.0},
      {"vb_round(12)", 12},
      {"vb_format(1234.5, '#,##0.00')", "1.234,50"},
      {"vb_format('2024-03-05', 'dd/mm/yyyy')", "05/03/2024"},
      {"vb_format(NULL, '#,##0')", vb::Null},
      {"vb_concat('a', 'b')", "ab"},
      {"vb_concat(NULL, 'a')", "a"},
      {"vb_concat(1.5, 'x')", "1,5x"},
      {"vb_concat('x', NULL)", "x"},
      {"vb_concat(NULL, NULL)", vb::Null},
      {"vb_mod(7.5, 2)", 0},
      {"vb_mod(6.5, 4)", 2},
      {"vb_mod(5.5, 3)", 0},
      {"vb_mod(-7, 3)", -1},
      {"vb_mod(7, -3)", 1},
      {"vb_mod('7,5', 2)", 0},
      {"vb_mod(NULL, 2)", vb::Null},
      {"vb_format(0.5, '0%')", "50%"},
      {"vb_format(0.1234, '0.00%')", "12,34%"},
  };
  // The span only points at the array, which is static and so outlives every caller.
  return casi;
}

// A pattern of the legacy Like and whether the value matches it (-1) or not (0).
struct CasoLike {
  // Value and pattern are raw text, without SQL quotes. No row contains an apostrophe; one that
  // did would need escaping wherever a test builds the literal.
  const char* valore;
  const char* modello;
  int atteso;
};

// Only pointers and ints, so unlike the dated cases this table can be fixed at compile time.
// Letters match in either case but accents count: "È" matches "è", "è" does not match "e". The SQL
// wildcards % and _ are plain characters here, so "500" fails "50%". Brackets make *, ?, # and [
// literal, a hyphen first or last in them stands for itself, and an empty pair matches no
// character, so "[]a" matches "a". The whole value must match: "abcabd" fails "*b*c" because
// nothing covers the final d.
inline constexpr CasoLike kCasiLike[] = {
    {"abc", "a*", -1},       {"ABC", "a?c", -1},     {"a1c", "a#c", -1},
    {"abc", "a#c", 0},       {"b", "[a-c]", -1},     {"d", "[a-c]", 0},
    {"d", "[!a-c]", -1},     {"b", "[!a-c]", 0},     {"B", "[a-c]", -1},
    {"50%", "50%", -1},      {"500", "50%", 0},      {"a_b", "a_b", -1},
    {"axb", "a_b", 0},       {"a*b", "a[*]b", -1},   {"aXb", "a[*]b", 0},
    {"a?c", "a[?]c", -1},    {"abc", "a[?]c", 0},    {"a#", "a[#]", -1},
    {"a[", "a[[]", -1},      {"È", "è", -1},         {"è", "e", 0},
    {"perché", "PER*É", -1}, {"abc", "ab", 0},       {"", "*", -1},
    {"x", "", 0},            {"", "", -1},           {"abcabc", "*b*c", -1},
    {"abcabd", "*b*c", 0},   {"x-y", "x[-]y", -1},   {"xay", "x[a-]y", -1},
    {"a", "[]a", -1},        {"aXXbYYc", "a*b*c", -1}, {"Città di Castello", "*DI*", -1},
};

// A call the legacy function refuses, and the number of its error.
struct CasoErroreRuntime {
  // There is no separate server spelling here, so the text must be valid SQL for both engines.
  const char* espressione;
  long numero;
};

inline constexpr CasoErroreRuntime kErroriRuntime[] = {
    {"vb_mid('abc', 0)", 5},
    {"vb_cint('abc')", 13},
    {"vb_cint(40000)", 6},
    {"vb_dateadd('x', 1, '2024-01-01')", 5},
    {"vb_year('non una data')", 13},
    {"vb_chr(300)", 5},
    {"vb_mod(7, 0.4)", 11},
    {"vb_mod(3e9, 2)", 6},
    {"vb_like('a', '[a')", 93},
    {"vb_like('a', '[c-a]')", 93},
};

}  // namespace prova
