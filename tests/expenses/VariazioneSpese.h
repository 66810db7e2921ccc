// The head of a document as the expense checks compare it, before and after
// a save, shared by the expense tests on SQLite and on both engines.
#pragma once

#include <cstdint>
#include <string>

#include "expenses/AggSpeBan.h"

namespace prova {

// One state of a header: sign, customer, payment, currency.
struct StatoSpese {
  std::string segno, conto, pagam, moneta;
};

// The arguments of VerifSpeseBanPag and VerifSpeseBolli for document numRif
// of table tab going from `prima` to `dopo`; the stamp flags of both sides
// Missing unless given (the customers' masters decide).
inline AggSpeBan::ParVerifSpeseBanPag Variazione(const std::string& tab, int16_t anno, int32_t numRif,
                                                 const StatoSpese& prima, const StatoSpese& dopo,
                                                 const std::string& iva, int32_t& err, std::string& testo,
                                                 const vb::Variant& soggPrec = vb::Missing,
                                                 const vb::Variant& sogg = vb::Missing) {
  return {.psTabSpese = tab, .piAnno = anno, .plNumRif = numRif, .psSegnoPrec = prima.segno, .psSegno = dopo.segno,
          .psContoPrec = prima.conto, .psConto = dopo.conto, .psPagamPrec = prima.pagam, .psPagam = dopo.pagam,
          .psMonetaPrec = prima.moneta, .psMoneta = dopo.moneta, .psIva = iva, .plErr = err, .psErr = testo,
          .pvSoggPrec = soggPrec, .pvSogg = sogg};
}

}  // namespace prova
