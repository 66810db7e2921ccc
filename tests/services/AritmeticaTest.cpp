/*
 * Checks the price, discount, line amount and VAT arithmetic of AziendaUtil against worked
 * figures. Some tests walk a table of cases, tracing the inputs so that a failure names its row;
 * others compare single calls. CalcImposta and ScorporaIva take their rounding mode from the
 * shared gsArrotIvaEuro, which has to be set before the call, while AggiungiIva is given it as an
 * argument. The fixture resets the globals around each test.
 */
#include <gtest/gtest.h>

#include <functional>

#include "common/AziendaUtil.h"
#include "common/Globali.h"
#include "platform/linguaggio/Errore.h"

using namespace AziendaUtil;
using vb::Variant;

namespace {

class Aritmetica : public ::testing::Test {
 protected:
  void SetUp() override { AzzeraGlobali(); }
  void TearDown() override { AzzeraGlobali(); }
};

// Gives the number of the vb::Errore raised by f, or 0 when f returns normally, so an error that
// fails to come shows as a mismatch. Exceptions of other types pass through.
long Errore(const std::function<void()>& f) {
  try {
    f();
  } catch (const vb::Errore& e) {
    return e.Number();
  }
  return 0;
}

struct CasoNetto {
  double prezzo, sconto;
  int16_t dec;
  bool arrot;
  double atteso;
};

// Halves go up by their decimal value, not the binary one: 2.675 is stored just below the half yet
// gives 2.68. With arrot false the decimals passed are ignored, but the result still stops at
// eight: 1 less a third of a percent is 0.99666667. A negative discount is a surcharge, so 100 at
// -5 gives 105.
TEST_F(Aritmetica, NetPriceAfterTheDiscount) {
  const CasoNetto casi[] = {
      {100, 10, 2, true, 90},        {100, 100, 2, true, 0},       {100, -5, 2, true, 105},
      {19.99, 10, 2, true, 17.99},   {1.15, 10, 2, true, 1.04},    {10, 33.333, 2, false, 6.6667},
      {2.675, 0, 2, true, 2.68},     {1, 1.0 / 3, 0, false, 0.99666667},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(testing::Message() << c.prezzo << " - " << c.sconto << "%");
    EXPECT_DOUBLE_EQ(CalcNetto(c.prezzo, c.sconto, c.dec, c.arrot), c.atteso);
    // The flag comes before the decimals here, the reverse of CalcNetto; bool and integers convert
    // implicitly, so a swap may compile unnoticed.
    EXPECT_DOUBLE_EQ(CalcPrzNetto(c.prezzo, c.sconto, c.arrot, c.dec), c.atteso);
  }
}

TEST_F(Aritmetica, NetPriceReadsAmountsAndTexts) {
  EXPECT_DOUBLE_EQ(CalcNetto(vb::Currency::FromText("12,34"), "10", 2, true), 11.11);
  // Texts are read with a point for thousands and a comma for decimals, and an empty Variant
  // counts as no discount.
  EXPECT_DOUBLE_EQ(CalcNetto("1.234,50", Variant(), 2, true), 1234.5);
  EXPECT_EQ(Errore([] { CalcNetto("abc", 10, 2, true); }), vb::ErrTipoNonCorrisp);
}

TEST_F(Aritmetica, PriceBeforeTheDiscount) {
  EXPECT_DOUBLE_EQ(CalcLordo(90, 10, 2, true), 100);
  EXPECT_DOUBLE_EQ(CalcLordo(7, 100, 2, false), 7);  // no division
  // At 100% the net itself is the result, still rounded when the flag is set.
  EXPECT_DOUBLE_EQ(CalcLordo(7.005, 100, 2, true), 7.01);
  EXPECT_DOUBLE_EQ(CalcLordo(10, 33, 2, true), 14.93);
  EXPECT_DOUBLE_EQ(CalcLordo(10, 33, 2, false), 14.92537313);
  EXPECT_DOUBLE_EQ(CalcLordoArr(90, 10, true, 2), 100);
}

TEST_F(Aritmetica, LineAmountKeepsTheDecimalsOfTheProduct) {
  EXPECT_DOUBLE_EQ(CalcImporto(10, 3, 10, false, 2), 27);
  // The rounded unit price times the quantity is not rounded again.
  EXPECT_DOUBLE_EQ(CalcImporto(1.335, 3, 0, true, 2), 4.02);
  // Rounding comes first: 1.335 becomes 1.34, and 1.34 x 2.5 = 3.35. Rounding only the product,
  // 3.3375, would give 3.34.
  EXPECT_DOUBLE_EQ(CalcImporto(1.335, 2.5, 0, true, 2), 3.35);
  EXPECT_DOUBLE_EQ(CalcImporto(0.1, 3, 0, false, 2), 0.3);
}

TEST_F(Aritmetica, QuantityFromAnAmountAndPriceFromAnAmount) {
  // The divisor is the discounted unit price: 10 less 10% is 9, and 27 / 9 = 3.
  EXPECT_DOUBLE_EQ(CalcQtaDaImporto(10, 27, 10, false, 2), 3);
  EXPECT_DOUBLE_EQ(CalcQtaDaImporto(3, 10, 0, true, 2), 3.33);
  EXPECT_DOUBLE_EQ(CalcPrzLordo(27, 3, 10, false, 2), 10);
  EXPECT_DOUBLE_EQ(CalcPrzLordo(10, 3, 0, true, 2), 3.33);
  // As in CalcLordo, a 100% discount is not divided out: 12 / 3 = 4.
  EXPECT_DOUBLE_EQ(CalcPrzLordo(12, 3, 100, false, 2), 4);
  // The callers must not reach these divisions by zero; they raise.
  EXPECT_EQ(Errore([] { CalcQtaDaImporto(10, 27, 100, false, 2); }), vb::ErrDivisionePerZero);
  EXPECT_EQ(Errore([] { CalcPrzLordo(27, 0, 10, false, 2); }), vb::ErrDivisionePerZero);
}

struct CasoIva {
  const char* arrotIva;
  double importo, perc;
  int16_t dec;
  double atteso;
};

// Mode "A" rounds to the nearest at two decimals (2.2022 gives 2.20) but away from zero at none or
// one: 22.22 gives 23 and 0.015 gives 0.1. Mode "S", in either case, goes away from zero at two
// decimals too, so 2.2022 gives 2.21.
TEST_F(Aritmetica, VatOfAnAmount) {
  const CasoIva casi[] = {
      {"A", 100, 22, 2, 22},        {"S", 100, 22, 2, 22},     {"A", 101, 22, 0, 23},
      // By direction, refunds mirror charges: away from zero on both sides.
      {"A", -101, 22, 0, -23},      {"A", 10.01, 22, 2, 2.20}, {"s", 10.01, 22, 2, 2.21},
      {"S", -10.01, 22, 2, -2.21},  {"A", 10.05, 10, 2, 1.01}, {"A", 100, 0, 2, 0},
      {"A", 0.15, 10, 1, 0.1},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(testing::Message() << c.arrotIva << " " << c.importo << " " << c.perc << "% " << c.dec);
    G().gsArrotIvaEuro = c.arrotIva;
    EXPECT_DOUBLE_EQ(CalcImposta(c.importo, c.perc, c.dec), c.atteso);
  }
}

TEST_F(Aritmetica, AddingVat) {
  EXPECT_DOUBLE_EQ(AggiungiIva(100.456, 0, 2, "A"), 100.456);  // rate 0: not even rounded
  EXPECT_DOUBLE_EQ(AggiungiIva(100, 22, 2, "A"), 122);
  EXPECT_DOUBLE_EQ(AggiungiIva(100.456, 22, 2, "A"), 122.56);
  EXPECT_DOUBLE_EQ(AggiungiIva(0.1, 22, 2, "A"), 0.12);
}

struct CasoScorporo {
  const char* arrotIva;
  double lordo, perc;
  int16_t dec;
  double atteso;
};

// In mode "A" at two decimals the net is rounded, then lowered by a cent if net plus its VAT
// exceeds the gross: 1.04 / 1.10 = 0.945 gives 0.95, whose VAT is 0.10, so 0.94 is returned.
TEST_F(Aritmetica, RemovingVat) {
  const CasoScorporo casi[] = {
      {"A", 122, 22, 2, 100},
      {"A", 122.456, 0, 2, 122.456},  // rate 0: as it came
      {"A", 122.01, 22, 2, 100.01},
      {"s", 122.01, 22, 2, 100.00},   // directed: truncated at once, no check
      {"A", 1.04, 10, 2, 0.94},       // 0.95 + 0.10 would exceed 1.04
      {"A", 1.08, 22, 2, 0.88},       // 0.89 + 0.20 would exceed 1.08
      {"A", 1220, 22, 0, 1000},
      {"A", 1221, 22, 1, 1000.8},     // one decimal: truncated
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(testing::Message() << c.arrotIva << " " << c.lordo << " " << c.perc << "% " << c.dec);
    G().gsArrotIvaEuro = c.arrotIva;
    EXPECT_DOUBLE_EQ(ScorporaIva(c.lordo, c.perc, c.dec), c.atteso);
  }
  // A rate of -100 makes the divisor, 1 + perc / 100, zero.
  EXPECT_EQ(Errore([] { ScorporaIva(100, -100, 2); }), vb::ErrDivisionePerZero);
}

TEST_F(Aritmetica, RemovingVatFromACreditNoteMirrorsTheInvoice) {
  const CasoScorporo casi[] = {
      {"A", 5.57, 22, 2, 4.56},   // 4.57 + 1.01 would exceed 5.57
      {"A", 1.04, 10, 2, 0.94},
      {"A", 1.08, 22, 2, 0.88},
      {"A", 122.01, 22, 2, 100.01},
      {"A", 122, 22, 2, 100},
      {"A", 0.01, 22, 2, 0.01},
      {"A", 1221, 22, 1, 1000.8},
      {"s", 122.01, 22, 2, 100.00},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(testing::Message() << c.arrotIva << " " << c.lordo << " " << c.perc << "% " << c.dec);
    G().gsArrotIvaEuro = c.arrotIva;
    EXPECT_DOUBLE_EQ(ScorporaIva(c.lordo, c.perc, c.dec), c.atteso);
    // Truncation and the cent correction both move toward zero: -122.01 in mode "s" gives -100.00,
    // where rounding down would give -100.01.
    EXPECT_DOUBLE_EQ(ScorporaIva(-c.lordo, c.perc, c.dec), -c.atteso);
  }
}

}  // namespace
