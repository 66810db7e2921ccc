/*
 * Gives the engine's files a short notation for turning values into SQL literals, reading
 * recordset columns as text or numbers, rounding, and opening and closing recordsets on the
 * company connection. Queries are put together as text, so values pass through the literal helpers
 * before they are joined in.
 */
#pragma once
// Helpers shared by the files of UtilMovim: literals, readings, rounding.
#include <cstdint>
#include <string>

#include "common/Globali.h"
#include "platform/dati/GestRecordset.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Chiusura.h"
#include "platform/linguaggio/Testo.h"
#include "platform/linguaggio/Variant.h"
#include "services/DbDitta.h"
#include "services/Impostazioni.h"

namespace UtilMovim::interno {

using vb::FC;
inline std::string Tx(const std::string& v) { return FC().ValoreSql(vb::Variant(v), vb::vbString); }
inline std::string In(int16_t v) { return FC().ValoreSql(vb::Variant(v), vb::vbInteger); }
inline std::string Lg(int32_t v) { return FC().ValoreSql(vb::Variant(static_cast<long>(v)), vb::vbLong); }
inline std::string Lit(const vb::Variant& v, int tipo) { return FC().ValoreSql(v, tipo); }

// The exponent is the negated number of decimals: with 2 it is -2, and 1.237 becomes 1.24.
inline double R(double x, int16_t decimali) { return FC().Arrotonda(vb::Variant(x), {.esponente = -decimali}); }
// Only the first text is trimmed, so the constant must be given without spaces.
inline bool Ug(const std::string& a, const char* b) { return vb::UgualeTesto(vb::Trim(a), b); }

// A column of a recordset as text, number, integer.
inline std::string T(dati::GestRecordset& rs, const std::string& k, const std::string& campo) {
  return vb::TestoOVuoto(rs.LeggiCampo(k, campo));
}
inline double D(dati::GestRecordset& rs, const std::string& k, const std::string& campo) {
  return FC().ValDouble(rs.LeggiCampo(k, campo));
}
inline int16_t I(dati::GestRecordset& rs, const std::string& k, const std::string& campo) {
  return FC().ValInt(rs.LeggiCampo(k, campo));
}

inline std::string OpenRs(dati::GestRecordset& rs, const std::string& sql, dati::TipoApertura tipo) {
  return rs.ApriRecordset(servizi::DbDitta(), G().gsConnAzienda, "", sql, tipo);
}

// Emptying the key makes a second call do nothing, so error paths can close every key they know,
// opened or not.
inline void ChiudiSilenzioso(dati::GestRecordset& rs, std::string& k) {
  if (k.empty()) return;
  vb::ChiudiComunque([&] { rs.ChiudiRecordset(k); });
  k.clear();
}

// A date column as a comparable serial; nullopt-like NaN check via flag.
inline bool DataValida(const vb::Variant& v) { return !(v.IsNull() || v.IsEmpty()) && v.IsDateLike(); }

}  // namespace UtilMovim::interno
