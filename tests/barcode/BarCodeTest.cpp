/*
 * Checks the bar code functions of BarCode against outputs and patterns written out by hand.
 * CalcCodBar is tried first: it picks an encoder by code, may rewrite the data to fit it, and
 * returns the text with no drawing, through a shared switch that SoloCalcolo reports and that must
 * be off again after each call. The encoders are then called directly on an OggettoStampa, and the
 * boxes they leave there are turned back into strings of modules or elements and compared. Where a
 * module string is compared, the width passed equals the number of modules, so one module is one
 * unit wide.
 */
#include <gtest/gtest.h>

#include "support/Errori.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "Disegnati.h"
#include "barcode/BarCode.h"
#include "platform/linguaggio/Errore.h"

using prova::kAlt;
using prova::kX;
using prova::kY;
using stampa::OggettoStampa;

namespace {

// The encoders take their flags as int. -1 is Visual Basic's True; a C++ bool would arrive as 1
// instead.
constexpr int True = -1;
constexpr int False = 0;

using Encoder = void (*)(OggettoStampa&, const std::string&, float, float, float, float, int, int,
                         std::string&);

// CalcCod39 takes its check character flag after the output string, so it does not fit the Encoder
// type and cannot stand in the tables below. This wrapper fixes position and height and hands back
// the text; the result is empty when the data is refused, since `out` starts empty.
std::string Cod39(OggettoStampa& s, const std::string& dati, float largh, int controllo,
                  int noDisegno = False) {
  std::string out;
  BarCode::CalcCod39(s, dati, kX, kY, largh, kAlt, False, noDisegno, out, controllo);
  return out;
}

// ---------------------------------------------------------------- dispatch

struct CasoDispatch {
  // One call of CalcCodBar: `dati` goes in, `risultato` is the text returned, and `datiDopo` is
  // what the call leaves in the data variable, which it may pad, cut or replace.
  const char* tipo;
  std::string dati;
  int controllo;
  std::string risultato;
  std::string datiDopo;
};

// The numeric codes get their data fitted to length: for "13", 123 is padded on the left to twelve
// digits, fourteen digits keep the first twelve, and ABC becomes zeros. Code 39 drops the last
// character whether or not a check is asked for, so ABC1 becomes ABC, and the check of 10 + 11 +
// 12 = 33 is X. The lower-case rows show that case does not matter in a code; an unknown code
// returns nothing and leaves the data alone.
TEST(BarCodeCalcCodBar, ComputesEverySymbologyAndPreparesTheData) {
  const std::vector<CasoDispatch> casi = {
      {"13", "000000000123", True, "0000000001236", "000000000123"},
      {"13", "123", True, "0000000001236", "000000000123"},
      {"13", "123456789012", True, "1234567890128", "123456789012"},
      {"13", "200000000000", True, "2000000000008", "200000000000"},
      {"13", "12345678901234", True, "1234567890128", "123456789012"},
      {"13", "ABC", True, "0000000000000", "000000000000"},
      {"E8", "1234567", True, "12345670", "1234567"},
      {"E8", "9638507", True, "96385074", "9638507"},
      {"E8", "ABC", True, "00000000", "0000000"},
      {"e8", "1234567", True, "12345670", "1234567"},
      {"UA", "12345678901", True, "123456789012", "12345678901"},
      {"UA", "00000000000", True, "000000000000", "00000000000"},
      {"12", "AB", True, "AB", "AB"},
      {"39", "ABC1", True, "ABCX", "ABC"},
      {"39", "ABC1", False, "ABC", "ABC"},
      {"Code32", "123", True, "00003V", "123"},
      {"code32", "123", True, "00003V", "123"},
      {"CODE32", "12345678", True, "0CSSBG", "12345678"},
      {"BCD_Matrix", "12", True, "123", "12"},
      {"3BarMatrix", "12", True, "123", "12"},
      {"5Bar", "12", True, "123", "12"},
      {"Compress", "12", True, "123", "12"},
      {"Datalogic", "1234", True, "12348", "1234"},
      {"Industrial", "12", True, "123", "12"},
      {"Interleaved", "12", True, "0123", "12"},
      {"interleaved", "7", True, "79", "7"},
      {"99", "ABC", True, "", "ABC"},
      {"", "ABC", True, "", "ABC"},
      {"UA", "1234567890A", True, "012345678905", "01234567890"},  // read as a number first
  };
  // Each row works on copies, because the call rewrites the data it is given and the table is
  // const. The switch is looked at after every row, so that one encoder leaving it on is caught
  // there and not in a later row.
  for (const auto& c : casi) {
    std::string dati = c.dati;
    int controllo = c.controllo;
    EXPECT_EQ(BarCode::CalcCodBar(c.tipo, dati, controllo), c.risultato) << c.tipo << " " << c.dati;
    EXPECT_EQ(dati, c.datiDopo) << c.tipo << " " << c.dati;
    EXPECT_FALSE(BarCode::SoloCalcolo());
  }
}

// Code 39 data loses its last character on the way in, and an empty string has none to lose: the
// call raises instead of returning an empty text. Calling the encoder directly with empty data
// gives "" without an error.
TEST(BarCodeCalcCodBar, EmptyCode39DataRaisesAndTheSwitchComesBack) {
  std::string dati;
  int controllo = True;
  try {
    BarCode::CalcCodBar("39", dati, controllo);
    // Reached only when nothing was raised; without it a call that wrongly succeeds would pass the
    // test unnoticed.
    FAIL() << "no error";
  } catch (const vb::Errore& e) {
    EXPECT_EQ(e.Number(), vb::ErrChiamataNonValida);
  }
  EXPECT_FALSE(BarCode::SoloCalcolo());
}

// Text such as ABC counts as zero, but 9E999 is a number in exponent form too large for a double,
// so it must raise and not end up as zeros. The data must also come out as it went in: it is
// rewritten only once the number has been read.
TEST(BarCodeCalcCodBar, ANumberPastTheRangeOfADoubleIsAnOverflowNotText) {
  for (const char* codice : {"13", "UA", "E8"}) {
    std::string dati = "9E999";
    int controllo = True;
    EXPECT_EQ(prova::NumeroErrore([&] { BarCode::CalcCodBar(codice, dati, controllo); }), vb::ErrOverflow)
        << codice;
    EXPECT_EQ(dati, "9E999") << codice;
    EXPECT_FALSE(BarCode::SoloCalcolo());
  }
}

TEST(BarCodeCalcCodBar, AFailingEncoderLeavesDrawingOn) {
  // 781 characters of value 42 take the Code 39 sum past 32767.
  std::string dati(782, '%');
  // One of the 782 characters is dropped before the sum is made, which leaves 781 x 42 = 32802,
  // above the 16-bit limit. With one character fewer, 780 x 42 = 32760 would still fit and nothing
  // would be raised.
  int controllo = True;
  try {
    BarCode::CalcCodBar("39", dati, controllo);
    FAIL() << "no error";
  } catch (const vb::Errore& e) {
    EXPECT_EQ(e.Number(), vb::ErrOverflow);
  }
  EXPECT_FALSE(BarCode::SoloCalcolo());
  // A later drawing call is not silenced by the failed computation.
  OggettoStampa s;
  std::string out;
  BarCode::CalcEan8(s, "1234567", kX, kY, 81, kAlt, False, False, out);
  // Light modules get a box as well as dark ones, so the count is the full EAN-8 width: 10 + 28 +
  // 5 + 28 + 10 = 81.
  EXPECT_EQ(s.Disegni().size(), 81u);
}

// ---------------------------------------------------------------- EAN / UPC

TEST(BarCodeEan, Ean13ModuleStringOfTheWorkedExample) {
  OggettoStampa s;
  std::string out;
  // The 113 modules are 11 light ones, the start guard of 3, six digits of 7, the centre guard of
  // 5, six more digits of 7, the end guard of 3 and 7 light ones. With a leading 0 the whole left
  // half uses set A.
  BarCode::CalcEan13(s, "000000000123", kX, kY, 113, kAlt, False, False, out);
  EXPECT_EQ(out, "0000000001236");
  EXPECT_EQ(s.Disegni().size(), 113u);
  EXPECT_EQ(prova::ModuliDisegnati(s),
            std::string("00000000000101") + "000110100011010001101000110100011010001101" + "01010" +
                "111001011100101100110110110010000101010000" + "1010000000");
}

// The first of the thirteen digits has no bars of its own: it shows only in which set, A or B,
// each of the next six digits is drawn with. The 4 here is in set B, 0011101, where set A would
// give 0100011.
TEST(BarCodeEan, Ean13LeadingDigitChoosesTheSetsOfTheLeftHalf) {
  OggettoStampa s;
  std::string out;
  BarCode::CalcEan13(s, "123456789012", kX, kY, 113, kAlt, False, False, out);
  EXPECT_EQ(out, "1234567890128");
  // Leading 1: sets A A B A B B for the digits 2 to 7.
  EXPECT_EQ(prova::ModuliDisegnati(s),
            std::string("00000000000101") + "0010011" + "0111101" + "0011101" + "0110001" +
                "0000101" + "0010001" + "01010" + "1001000" + "1110100" + "1110010" + "1100110" +
                "1101100" + "1001000" + "1010000000");
}

// EAN-8 has no hidden leading digit: 1 to 4 are drawn in set A on the left, and 5, 6, 7 and the
// check digit 0 on the right in the complementary patterns. The check is 60 weighted, hence 0.
TEST(BarCodeEan, Ean8ModuleString) {
  OggettoStampa s;
  std::string out;
  BarCode::CalcEan8(s, "1234567", kX, kY, 81, kAlt, False, False, out);
  EXPECT_EQ(out, "12345670");
  EXPECT_EQ(s.Disegni().size(), 81u);
  EXPECT_EQ(prova::ModuliDisegnati(s),
            std::string("0000000101") + "0011001" + "0010011" + "0111101" + "0100011" + "01010" +
                "1001110" + "1010000" + "1000100" + "1110010" + "1010000000");
}

TEST(BarCodeEan, UpcADrawsItsBarsOnly) {
  OggettoStampa s;
  std::string out;
  // Its no-drawing flag has never stopped it: only the entry point does.
  BarCode::CalcUpcA(s, "12345678901", kX, kY, 95, kAlt, False, True, out);
  EXPECT_EQ(out, "123456789012");
  const std::string atteso = std::string("101") + "0011001" + "0010011" + "0111101" + "0100011" +
                             "0110001" + "0101111" + "01010" + "1000100" + "1001000" + "1110100" +
                             "1110010" + "1100110" + "1101100" + "101";
  ASSERT_EQ(atteso.size(), 95u);
  // Light modules leave no box here, so the pattern starts as all zeros and each bar sets the
  // position it covers.
  std::string disegnato(95, '0');
  for (const auto& d : s.Disegni()) {
    EXPECT_EQ(d.colore, stampa::ColoreNero);
    EXPECT_NEAR(d.x2 - d.x1, 1, 1e-4);
    // Box positions are floats, so the offset is rounded to the nearest module rather than cut,
    // which could land one module too low. The two range checks below must stop the test before
    // the offset is used as an index.
    const long p = std::lround(d.x1 - kX);
    ASSERT_GE(p, 0);
    ASSERT_LT(p, 95);
    disegnato[static_cast<size_t>(p)] = '1';
  }
  EXPECT_EQ(disegnato, atteso);
  // Setting the same position twice would not show in the string; the count proves that each dark
  // module has exactly one box.
  EXPECT_EQ(s.Disegni().size(), static_cast<size_t>(std::count(atteso.begin(), atteso.end(), '1')));
}

// The encoders neither pad nor cut, unlike CalcCodBar: a wrong length is refused just as a letter,
// a sign or a space is. EAN-13 wants exactly 12 digits, EAN-8 7 and UPC-A 11, the check digit not
// included.
TEST(BarCodeEan, DataThatIsNotDigitsGivesNothing) {
  struct Caso {
    Encoder encoder;
    const char* dati;
  };
  const std::vector<Caso> casi = {
      {BarCode::CalcEan13, "12345678901A"}, {BarCode::CalcEan13, "1234567890 1"},
      {BarCode::CalcEan13, "-12345678901"}, {BarCode::CalcEan13, "12345678901"},
      {BarCode::CalcEan8, "123456A"},       {BarCode::CalcEan8, "12 4567"},
      {BarCode::CalcEan8, "123456"},        {BarCode::CalcUpcA, "1234567890A"},
      {BarCode::CalcUpcA, "1234567890-"},   {BarCode::CalcUpcA, " 1234567890"},
      {BarCode::CalcUpcA, "1234567890"},    {BarCode::CalcUpcA, "123456789012"},
  };
  for (const auto& c : casi) {
    OggettoStampa s;
    // A starting text that is not empty tells an output left untouched from one that was cleared.
    std::string out = "prima";
    c.encoder(s, c.dati, kX, kY, 100, kAlt, False, False, out);
    EXPECT_EQ(out, "prima") << c.dati;
    EXPECT_TRUE(s.Disegni().empty()) << c.dati;
  }
}

// ---------------------------------------------------------------- Code 128

// The published table, to read the symbol values back from the elements.
const char* const kTabella128[107] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212",
    "221213", "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221",
    "223211", "221132", "221231", "213212", "223112", "312131", "311222", "321122", "321221",
    "312212", "322112", "322211", "212123", "212321", "232121", "111323", "131123", "131321",
    "112313", "132113", "132311", "211313", "231113", "231311", "112133", "112331", "132131",
    "113123", "113321", "133121", "313121", "211331", "231131", "213113", "213311", "213131",
    "311123", "311321", "331121", "312113", "312311", "332111", "314111", "221411", "431111",
    "111224", "111422", "121124", "121421", "141122", "141221", "112214", "112412", "122114",
    "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111", "111242",
    "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311",
    "113141", "114131", "311141", "411131", "211412", "211214", "211232", "2331112"};

// Guards the table that Valori128 reads symbols back with: a mistyped or repeated row would make
// the encoder tests blame the wrong side. In 212222 the bars are the 1st, 3rd and 5th elements, 2
// + 2 + 2 = 6 of 11 modules. The stop, row 106, is left out because it has seven elements and 13
// modules.
TEST(BarCodeCod128, TheTableIsWellFormed) {
  std::map<std::string, int> visti;
  for (int v = 0; v < 106; ++v) {
    const std::string p = kTabella128[v];
    ASSERT_EQ(p.size(), 6u) << v;
    int moduli = 0, barre = 0;
    for (size_t i = 0; i < 6; ++i) {
      moduli += p[i] - '0';
      if (i % 2 == 0) barre += p[i] - '0';
    }
    EXPECT_EQ(moduli, 11) << v;
    EXPECT_EQ(barre % 2, 0) << v;  // every symbol has an even number of bar modules
    EXPECT_TRUE(visti.emplace(p, v).second) << v;
  }
}

// Reads element widths back into symbol values, six elements at a time, and expects the
// seven-element stop at the end. A group found in no row gives -1, which then shows up in the
// compared list.
std::vector<int> Valori128(const std::string& elementi) {
  std::vector<int> valori;
  size_t i = 0;
  // The bound keeps the last seven elements out of the loop. For AB there are 4 x 6 + 7 = 31
  // elements: the groups start at 0, 6, 12 and 18, and at 24 the loop ends because 24 + 7 is not
  // below 31.
  for (; i + 7 < elementi.size(); i += 6) {
    const std::string p = elementi.substr(i, 6);
    int v = -1;
    for (int k = 0; k < 106; ++k)
      if (p == kTabella128[k]) v = k;
    valori.push_back(v);
  }
  EXPECT_EQ(elementi.substr(i), "2331112");
  return valori;
}

// 104 starts in set B and 105 in set C, where one symbol holds two digits; 99 and 100 switch to C
// and to B. Four digits at the start open in C, two stay in B, and an odd digit left over goes to
// B. The check is the start value plus each symbol times its position, modulo 103: for AB, 104 +
// 33 x 1 + 34 x 2 = 205, which leaves 102.
TEST(BarCodeCod128, SymbolsSwitchesAndCheck) {
  struct Caso {
    const char* dati;
    std::vector<int> valori;  // start, symbols, check
  };
  const std::vector<Caso> casi = {
      {"AB", {104, 33, 34, 102}},
      {"ab", {104, 65, 66, 95}},
      {"1234", {105, 12, 34, 82}},
      {"12", {104, 17, 18, 54}},
      {"12345", {105, 12, 34, 100, 21, 54}},
      {"1234567", {105, 12, 34, 56, 100, 23, 44}},
      {"A1234B", {104, 33, 99, 12, 34, 100, 34, 78}},
      {"12A3456", {104, 17, 18, 33, 99, 34, 56, 25}},
      {"1234A12B", {105, 12, 34, 100, 33, 99, 12, 100, 34, 96}},
      {"1234A1B", {105, 12, 34, 100, 33, 17, 34, 82}},
      {"99999", {105, 99, 99, 100, 25, 81}},
      {" ~", {104, 0, 94, 86}},
  };
  for (const auto& c : casi) {
    // Eleven modules for each value, start and check included, and 13 for the stop: AB has four
    // values, so 44 + 13 = 57. No light margin is counted, so the last bar must end exactly at
    // this width.
    const float moduli = 11.0f * static_cast<float>(c.valori.size()) + 13;
    OggettoStampa s;
    std::string out;
    BarCode::CalcCod128(s, c.dati, kX, kY, moduli, kAlt, False, False, out);
    EXPECT_EQ(out, c.dati);
    const std::string elementi = prova::ElementiDisegnati(s);
    EXPECT_EQ(Valori128(elementi), c.valori) << c.dati;
    EXPECT_FLOAT_EQ(s.Disegni().back().x2, kX + moduli) << c.dati;
  }
}

TEST(BarCodeCod128, ElementStringOfAB) {
  OggettoStampa s;
  std::string out;
  BarCode::CalcCod128(s, "AB", kX, kY, 57, kAlt, False, False, out);
  EXPECT_EQ(prova::ElementiDisegnati(s), "211214111323131123411131" "2331112");
}

// A tab would need set A, which the encoder does not switch to, and è is outside ASCII. One such
// character refuses the whole text; the good ones before it are not drawn.
TEST(BarCodeCod128, EmptyOrUnencodableDataGivesNothing) {
  for (const std::string dati : {"", "caffè", "A\tB"}) {
    OggettoStampa s;
    std::string out;
    BarCode::CalcCod128(s, dati, kX, kY, 100, kAlt, False, False, out);
    EXPECT_EQ(out, "") << dati;
    EXPECT_TRUE(s.Disegni().empty()) << dati;
  }
}

// ---------------------------------------------------------------- Code 39 / 32

std::string Carattere39(const char* elementi) {
  // Nine elements, alternately bar and space from a bar on, where '1' means wide (3 modules) and
  // '0' narrow (1), then a narrow gap. Three wide and six narrow make 15, so a character takes 16
  // modules with its gap; '*' gives 1000101110111010.
  std::string m;
  for (int i = 0; i < 9; ++i) m.append(elementi[i] == '1' ? 3 : 1, i % 2 == 0 ? '1' : '0');
  return m + "0";
}

// Holds just the characters drawn in these tests; `at` throws for another one, so a new drawn text
// may need new rows.
const std::map<char, const char*> kTabella39 = {
    {'*', "010010100"}, {'A', "100001001"}, {'B', "001001001"}, {'C', "101001000"},
    {'X', "010010001"}, {'0', "000110100"}, {'3', "101100000"}, {'V', "011000001"},
};

std::string Moduli39(const std::string& testo) {
  std::string m;
  for (char c : "*" + testo + "*") m += Carattere39(kTabella39.at(c));
  return m;
}

// The check is the sum of the character values modulo 43: CODE 39 adds up to 113, and 113 - 86 =
// 27 is R. Lower case counts as upper case but is returned as typed. An asterisk in the data is
// refused, being the start and stop character.
TEST(BarCodeCod39, CheckCharacterAndOutput) {
  struct Caso {
    const char* dati;
    int controllo;
    const char* out;
  };
  const std::vector<Caso> casi = {
      {"ABC", True, "ABCX"}, {"ABC", False, "ABC"},   {"abc", True, "abcX"},
      {"CODE 39", True, "CODE 39R"}, {"123", True, "1236"}, {"A*B", True, ""},
      {"", True, ""},        {"città", True, ""},
  };
  for (const auto& c : casi) {
    OggettoStampa s;
    EXPECT_EQ(Cod39(s, c.dati, 100, c.controllo, True), c.out) << c.dati;
    EXPECT_TRUE(s.Disegni().empty());
  }
}

TEST(BarCodeCod39, DrawsStartDataCheckAndStop) {
  OggettoStampa s;
  EXPECT_EQ(Cod39(s, "abc", 96, True), "abcX");
  const std::string moduli = prova::ModuliDisegnati(s);
  // Start, A, B, C, the check X and stop: 6 x 16 = 96 modules. The data went in as lower case, yet
  // the bars are those of the capitals.
  EXPECT_EQ(moduli.size(), 96u);
  EXPECT_EQ(moduli.substr(0, 16), "1000101110111010");
  EXPECT_EQ(moduli, Moduli39("ABCX"));
}

// With the option True the number is converted as it is: 3V is 3 x 32 + 27 = 123. With False a
// check digit is appended first: 123 gets 0, and 1230 = 1 x 1024 + 6 x 32 + 14 is written 16G. Of
// ten digits only the first eight are used, so 1234567890 gives the text of 12345678.
TEST(BarCodeCod32, Base32WithOrWithoutCheckDigit) {
  struct Caso {
    const char* dati;
    int opzione;
    const char* out;
  };
  const std::vector<Caso> casi = {
      {"12345678", False, "3PRM8N"}, {"123", True, "00003V"},   {"123", False, "00016G"},
      {"ABC", False, ""},            {"", False, ""},           {"12.5", True, ""},
      {"-123", True, ""},            {"1234567890", True, "0CSSBG"},
  };
  for (const auto& c : casi) {
    OggettoStampa s;
    std::string out;
    BarCode::CalcCod32(s, c.dati, kX, kY, 128, kAlt, c.opzione, True, out);
    EXPECT_EQ(out, c.out) << c.dati << " " << c.opzione;
    EXPECT_TRUE(s.Disegni().empty());
  }
}

TEST(BarCodeCod32, DrawsItsSixCharactersAsCode39) {
  OggettoStampa s;
  std::string out;
  // Six characters between two asterisks, each 16 modules wide, make the 128.
  BarCode::CalcCod32(s, "123", kX, kY, 128, kAlt, True, False, out);
  EXPECT_EQ(out, "00003V");
  EXPECT_EQ(prova::ModuliDisegnati(s), Moduli39("00003V"));
}

// ---------------------------------------------------------------- two of five

struct Membro {
  const char* nome;
  Encoder encoder;
};

// The two-of-five family shares one signature, so each test below runs the same calls on all its
// members; Interleaved is told apart by name where its leading zero changes the text.
const std::vector<Membro> kMembri = {
    {"BCD_Matrix", BarCode::CalcBcdMatrix}, {"3BarMatrix", BarCode::Calc3BarMatrix},
    {"5Bar", BarCode::Calc5Bar},            {"Compress", BarCode::CalcCompress},
    {"Datalogic", BarCode::CalcDatalogic},  {"Industrial", BarCode::CalcIndustrial},
    {"Interleaved", BarCode::CalcInterleaved},
};

TEST(BarCodeDueDiCinque, ModuleStringsOf12) {
  // Only the bars carry the digit in 5Bar and Industrial: five bars, two of them wide, each
  // followed by a single light module. That makes 14 modules a digit, and the third string is the
  // check digit of 12: 2 x 3 + 1 = 7, hence 3.
  const std::string uno5Bar = "1110" "10" "10" "10" "1110";
  const std::string due5Bar = "10" "1110" "10" "10" "1110";
  const std::string tre5Bar = "1110" "1110" "10" "10" "10";
  const std::map<std::string, std::string> attesi = {
      {"BCD_Matrix", "00000000001011100010111010100010111000101011100010000000000"},
      {"Datalogic", "00000000001010111010111010001011101110001010111010000000000"},
      {"5Bar", "00000000001110111010" + uno5Bar + due5Bar + tre5Bar + "1110101110000000000"},
      {"Industrial", "00000000001010" + uno5Bar + due5Bar + tre5Bar + "111010000000000"},
      {"Compress", std::string("000000000011101110") + "1" "0" "1" "000" "111" "0" +
                       "1" "0" "111" "0" "111" "0" + "1" "0" "111" "000" "1" "0" +
                       "10001110000000000"},
      {"3BarMatrix", std::string("000000000000000000001111111110011001100") +
                         "111111" "00" "11" "00" "111111" "00" + "11" "000000" "11" "00" "111111" "00" +
                         "111111" "000000" "11" "00" "11" "00" + "1111111110011001100000000000000000000"},
      // 12 with its check digit 3 and a leading 0: the pairs 01 and 23.
      {"Interleaved", std::string("00000000001010") + "1" "000" "1" "0" "111" "0" "111" "0" "1" "000" +
                          "1" "000" "111" "000" "1" "0" "1" "0" "111" "0" + "111010000000000"},
  };
  // The lengths are kept apart from the patterns so that a module lost while editing a pattern is
  // found at once; otherwise the drawing width, taken from the pattern, would be wrong along with
  // it.
  const std::map<std::string, size_t> lunghezze = {{"BCD_Matrix", 59}, {"Datalogic", 59},
                                                   {"3BarMatrix", 136}, {"5Bar", 81},
                                                   {"Compress", 65},   {"Industrial", 71},
                                                   {"Interleaved", 65}};
  for (const auto& m : kMembri) {
    const std::string& atteso = attesi.at(m.nome);
    ASSERT_EQ(atteso.size(), lunghezze.at(m.nome)) << m.nome;
    OggettoStampa s;
    std::string out;
    m.encoder(s, "12", kX, kY, static_cast<float>(atteso.size()), kAlt, False, False, out);
    EXPECT_EQ(out, std::string(m.nome) == "Interleaved" ? "0123" : "123") << m.nome;
    EXPECT_EQ(prova::ModuliDisegnati(s), atteso) << m.nome;
  }
}

TEST(BarCodeDueDiCinque, InterleavedKeepsEveryDigit) {
  struct Caso {
    const char* dati;
    const char* codice;
  };
  // Even-length data used to lose its last digit (1234 came out as 1236).
  const std::vector<Caso> casi = {{"1", "17"}, {"7", "79"}, {"1234", "012348"}, {"12", "0123"}, {"123", "1236"}};
  // Digits are drawn in pairs, so data and check digit together must be even in number, else a 0
  // goes in front. 1234 with its check 8 makes five digits and becomes 012348; 123 with 6 makes
  // four and stays 1236.
  for (const auto& c : casi) {
    OggettoStampa s;
    std::string out;
    BarCode::CalcInterleaved(s, c.dati, kX, kY, 100, kAlt, False, True, out);
    EXPECT_EQ(out, c.codice) << c.dati;
  }
  OggettoStampa s;
  std::string out;
  // 17 is a single pair: the 1 is in the five bars and the 7 in the five spaces between them, 18
  // modules, with 14 before and 15 after, 47 in all.
  BarCode::CalcInterleaved(s, "1", kX, kY, 47, kAlt, False, False, out);
  EXPECT_EQ(prova::ModuliDisegnati(s), "00000000001010111010101000111000111010000000000");
}

TEST(BarCodeDueDiCinque, LongDataDoesNotOverflow) {
  // 20000 nines weigh 360000, far past a 16-bit sum; the check digit is 0.
  const std::string dati(20000, '9');
  for (const auto& m : kMembri) {
    OggettoStampa s;
    std::string out;
    ASSERT_NO_THROW(m.encoder(s, dati, kX, kY, 100, kAlt, False, True, out)) << m.nome;
    const std::string atteso = dati + "0";
    EXPECT_EQ(out, std::string(m.nome) == "Interleaved" ? "0" + atteso : atteso) << m.nome;
  }
}

// Data must consist of digits alone: "-12", "1.5" and "12 " could be read as numbers but are
// refused, as is an empty string.
TEST(BarCodeDueDiCinque, CheckDigitsAndRefusedData) {
  for (const auto& m : kMembri) {
    const bool interleaved = std::string(m.nome) == "Interleaved";
    std::string out;
    OggettoStampa s;
    m.encoder(s, "1234", kX, kY, 100, kAlt, False, True, out);
    EXPECT_EQ(out, interleaved ? "012348" : "12348") << m.nome;
    m.encoder(s, "0", kX, kY, 100, kAlt, False, True, out);
    EXPECT_EQ(out, "00") << m.nome;
    for (const char* cattivo : {"12A", " ", "1.5", "", "-12", "12 "}) {
      std::string niente;
      m.encoder(s, cattivo, kX, kY, 100, kAlt, False, False, niente);
      EXPECT_EQ(niente, "") << m.nome << " '" << cattivo << "'";
    }
    // One object serves all the calls above. The refused ones had drawing on, so an empty object
    // here proves that they drew nothing.
    EXPECT_TRUE(s.Disegni().empty()) << m.nome;
  }
}

// ---------------------------------------------------------------- drawing rule

TEST(BarCodeDisegno, EveryEncoderHonoursTheNoDrawingFlagAndFillsItsWidth) {
  struct Caso {
    const char* nome;
    Encoder encoder;
    const char* dati;
  };
  const std::vector<Caso> casi = {
      {"13", BarCode::CalcEan13, "123456789012"},  {"E8", BarCode::CalcEan8, "1234567"},
      {"12", BarCode::CalcCod128, "A1234B"},       {"Code32", BarCode::CalcCod32, "123"},
      {"BCD", BarCode::CalcBcdMatrix, "12"},       {"3Bar", BarCode::Calc3BarMatrix, "12"},
      {"5Bar", BarCode::Calc5Bar, "12"},           {"Compress", BarCode::CalcCompress, "12"},
      {"Datalogic", BarCode::CalcDatalogic, "12"}, {"Industrial", BarCode::CalcIndustrial, "12"},
      {"Interleaved", BarCode::CalcInterleaved, "12"},
  };
  for (const auto& c : casi) {
    OggettoStampa nascosto;
    std::string out;
    c.encoder(nascosto, c.dati, kX, kY, 30, kAlt, True, True, out);
    EXPECT_FALSE(out.empty()) << c.nome;
    EXPECT_TRUE(nascosto.Disegni().empty()) << c.nome;

    // Any width: the boxes run side by side from x to x + width.
    OggettoStampa s;
    // At 30 units the modules are narrower than one unit, so this shows that a pattern is scaled
    // to the width asked for and not cut off.
    c.encoder(s, c.dati, kX, kY, 30, kAlt, True, False, out);
    // Must stop the test when nothing was drawn, since front and back of an empty list are
    // undefined.
    ASSERT_FALSE(s.Disegni().empty()) << c.nome;
    EXPECT_FLOAT_EQ(s.Disegni().front().x1, kX) << c.nome;
    // The right edge gets a wider tolerance than the left one, as rounding adds up over the boxes.
    EXPECT_NEAR(s.Disegni().back().x2, kX + 30, 1e-3) << c.nome;
    for (size_t i = 1; i < s.Disegni().size(); ++i)
      EXPECT_FLOAT_EQ(s.Disegni()[i].x1, s.Disegni()[i - 1].x2) << c.nome;
  }
  OggettoStampa s;
  // CalcCod39 has no row in the table because of its extra parameter, so its no-drawing flag is
  // checked here through the wrapper.
  EXPECT_EQ(Cod39(s, "ABC", 30, True, True), "ABCX");
  EXPECT_TRUE(s.Disegni().empty());
}

}  // namespace
