// The key of the server's numbering lock: one per table whatever the case
// of its letters, apart from the other tables' and from the presence
// locks' keys, which are never negative.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/dati/BloccoNumerazione.h"

namespace {

TEST(BloccoNumerazione, EachTableHasANegativeKeyOfItsOwnInAnyCaseOfLetters) {
  struct Caso {
    const char* tabella;
    const char* stessa;  // the same table written otherwise
  };
  const Caso casi[] = {{"DdtTest", "DDTTEST"}, {"FatTest", "fattest"}, {"OrdVenTest", "ordventest"},
                       {"DdtDett", "DDTdett"}, {"MovMagTes", "movmagtes"}};
  std::set<int32_t> chiavi;
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.tabella);
    const int32_t k = dati::ChiaveNumerazione(c.tabella);
    EXPECT_LT(k, 0);
    EXPECT_EQ(dati::ChiaveNumerazione(c.stessa), k);
    chiavi.insert(k);
  }
  EXPECT_EQ(chiavi.size(), std::size(casi));
}

}  // namespace
