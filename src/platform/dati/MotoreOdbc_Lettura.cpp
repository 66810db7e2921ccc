// A result read into memory: its columns described, its rows fetched in
// blocks into column-wise buffers, and each cell turned into the kind the
// caller asked for as the SQLite engine turns it (amounts exact to four
// decimals, dates from the server's timestamps). A value longer than its
// slot is read whole from its row.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dati/MotoreOdbc_Interno.h"
#include "platform/linguaggio/Numeri.h"

namespace dati::odbc {

namespace {

enum class Lettura : uint8_t { Bit, Corto, Lungo, Grande, Reale, Doppio, Numerico, Data, Ora, Testo, Binario };

struct ColonnaLetta {
  Lettura modo = Lettura::Testo;
  SQLSMALLINT tipoC = SQL_C_CHAR;
  SQLSMALLINT decimali = 0;
  SQLLEN larghezza = 0;  // bytes per row in the buffer
  // The column's place in the areas the read binds (Leggi): its values,
  // row after row, and their indicators. The driver writes each fetched
  // cell whole (its length in the indicator), so the values' area is not
  // cleared first: for a block of a wide table that was a megabyte to zero
  // at every fetch.
  char* dati = nullptr;
  SQLLEN* ind = nullptr;
};

constexpr SQLLEN kTestoInRiga = 256;  // characters bound per row for long texts
// Bytes bound per character of a text: a letter of the Latin alphabets
// takes one or two; a value of wider characters that does not fit is read
// whole from its row.
constexpr SQLLEN kByteACarattere = 2;

void Prepara(ColonnaLetta& c, SQLSMALLINT tipoSql, SQLULEN dimensione, SQLSMALLINT decimali) {
  c.decimali = decimali;
  switch (tipoSql) {
    case SQL_BIT: c.modo = Lettura::Bit; c.tipoC = SQL_C_BIT; c.larghezza = 1; break;
    case SQL_TINYINT:
    case SQL_SMALLINT: c.modo = Lettura::Corto; c.tipoC = SQL_C_SSHORT; c.larghezza = sizeof(SQLSMALLINT); break;
    case SQL_INTEGER: c.modo = Lettura::Lungo; c.tipoC = SQL_C_SLONG; c.larghezza = sizeof(SQLINTEGER); break;
    case SQL_BIGINT: c.modo = Lettura::Grande; c.tipoC = SQL_C_SBIGINT; c.larghezza = sizeof(SQLBIGINT); break;
    case SQL_REAL: c.modo = Lettura::Reale; c.tipoC = SQL_C_FLOAT; c.larghezza = sizeof(SQLREAL); break;
    case SQL_FLOAT:
    case SQL_DOUBLE: c.modo = Lettura::Doppio; c.tipoC = SQL_C_DOUBLE; c.larghezza = sizeof(SQLDOUBLE); break;
    case SQL_NUMERIC:
    case SQL_DECIMAL: c.modo = Lettura::Numerico; c.tipoC = SQL_C_CHAR; c.larghezza = 80; break;
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIMESTAMP:
    case SQL_DATE:
    case SQL_TIMESTAMP:
      c.modo = Lettura::Data;
      c.tipoC = SQL_C_TYPE_TIMESTAMP;
      c.larghezza = sizeof(SQL_TIMESTAMP_STRUCT);
      break;
    case SQL_TYPE_TIME:
    case SQL_TIME: c.modo = Lettura::Ora; c.tipoC = SQL_C_TYPE_TIME; c.larghezza = sizeof(SQL_TIME_STRUCT); break;
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY:
      c.modo = Lettura::Binario;
      c.tipoC = SQL_C_BINARY;
      c.larghezza = dimensione > 0 && dimensione <= 1024 ? static_cast<SQLLEN>(dimensione) : 1024;
      break;
    default: {
      // Every text kind, and whatever else the server has (uuid, interval):
      // its text. Bounded columns get room for their whole declared length.
      c.modo = Lettura::Testo;
      c.tipoC = SQL_C_CHAR;
      const SQLLEN car = dimensione > 0 && dimensione <= 2000 ? static_cast<SQLLEN>(dimensione) : kTestoInRiga;
      c.larghezza = car * kByteACarattere + 1;
      break;
    }
  }
}

// What the caller binds a result column by: its name, SQL type, size in
// characters (texts) or bytes (binary) and decimals.
struct Descrizione {
  std::string nome;
  SQLSMALLINT tipo = SQL_UNKNOWN_TYPE;
  SQLULEN dimensione = 0;
  SQLSMALLINT decimali = 0;
};

// psqlODBC works out a result's concise types and nullability afresh at
// each SQLDescribeCol (some 2 microseconds a column, the most of a one-row
// read of a wide table on the client), while the descriptor's plain fields
// come straight from the result: those are read. A date and time kind is
// told by its code or, where the driver leaves that out, by its length in
// characters (8 a time, 10 a date, 19 and more a timestamp); a column the
// plain fields leave in doubt is described in full.
Descrizione Descrivi(const Istruzione& st, SQLUSMALLINT col) {
  Descrizione d;
  SQLLEN tipo = 0, lunghezza = 0, scala = 0;
  st.Verifica(SQLColAttribute(st.h(), col, SQL_DESC_TYPE, nullptr, 0, nullptr, &tipo));
  st.Verifica(SQLColAttribute(st.h(), col, SQL_DESC_LENGTH, nullptr, 0, nullptr, &lunghezza));
  if (tipo == SQL_DATETIME) {
    // psqlODBC refuses this field: its length tells then.
    SQLLEN codice = 0;
    if (!SQL_SUCCEEDED(SQLColAttribute(st.h(), col, SQL_DESC_DATETIME_INTERVAL_CODE, nullptr, 0, nullptr, &codice)))
      codice = 0;
    if (codice == SQL_CODE_DATE || (codice == 0 && lunghezza == 10)) tipo = SQL_TYPE_DATE;
    else if (codice == SQL_CODE_TIME || (codice == 0 && lunghezza == 8)) tipo = SQL_TYPE_TIME;
    else if (codice == SQL_CODE_TIMESTAMP || (codice == 0 && lunghezza >= 19)) tipo = SQL_TYPE_TIMESTAMP;
    else tipo = SQL_UNKNOWN_TYPE;
  }
  if (tipo == SQL_UNKNOWN_TYPE || tipo == SQL_INTERVAL) {
    SQLCHAR nome[256] = {};
    SQLSMALLINT lnome = 0, t = 0, decimali = 0, nullabile = 0;
    SQLULEN dimensione = 0;
    st.Verifica(SQLDescribeCol(st.h(), col, nome, 256, &lnome, &t, &dimensione, &decimali, &nullabile));
    d.nome.assign(reinterpret_cast<const char*>(nome), static_cast<size_t>(std::clamp<SQLSMALLINT>(lnome, 0, 255)));
    d.tipo = t;
    d.dimensione = dimensione;
    d.decimali = decimali;
    return d;
  }
  char nome[256] = {};
  SQLSMALLINT lnome = 0;
  st.Verifica(SQLColAttribute(st.h(), col, SQL_DESC_NAME, nome, 256, &lnome, nullptr));
  st.Verifica(SQLColAttribute(st.h(), col, SQL_DESC_SCALE, nullptr, 0, nullptr, &scala));
  d.nome.assign(nome, static_cast<size_t>(std::clamp<SQLSMALLINT>(lnome, 0, 255)));
  d.tipo = static_cast<SQLSMALLINT>(tipo);
  d.dimensione = lunghezza > 0 ? static_cast<SQLULEN>(lunghezza) : 0;
  d.decimali = static_cast<SQLSMALLINT>(scala);
  return d;
}

bool Troncato(const ColonnaLetta& c, SQLLEN ind) {
  if (ind == SQL_NULL_DATA) return false;
  if (ind == SQL_NO_TOTAL) return true;
  if (c.modo == Lettura::Testo || c.modo == Lettura::Numerico) return ind > c.larghezza - 1;
  if (c.modo == Lettura::Binario) return ind > c.larghezza;
  return false;
}

// The whole value of a column whose bound buffer was too small.
std::string LeggiIntero(const Istruzione& st, SQLUSMALLINT col, SQLSMALLINT tipoC, bool& nullo) {
  std::string out;
  nullo = false;
  std::vector<char> pezzo(16384);
  for (;;) {
    SQLLEN ind = 0;
    const SQLRETURN r = SQLGetData(st.h(), col, tipoC, pezzo.data(), static_cast<SQLLEN>(pezzo.size()), &ind);
    if (r == SQL_NO_DATA) break;
    st.Verifica(r);
    if (ind == SQL_NULL_DATA) {
      nullo = true;
      return {};
    }
    size_t n;
    const size_t term = tipoC == SQL_C_CHAR ? 1 : 0;
    if (ind == SQL_NO_TOTAL || ind > static_cast<SQLLEN>(pezzo.size() - term)) n = pezzo.size() - term;
    else n = static_cast<size_t>(ind);
    out.append(pezzo.data(), n);
    if (r == SQL_SUCCESS) break;
  }
  return out;
}

double DoppioDaTesto(std::string_view t) {
  vb::Decimale d;
  if (vb::LeggiDecimale(t, vb::StileNumero::Punto, d)) return vb::DoubleDaDecimale(d);
  if (t == "NaN") return std::nan("");
  return 0;
}

vb::Variant DataDa(const SQL_TIMESTAMP_STRUCT& ts) {
  try {
    return vb::Date::FromYmdHms(ts.year, ts.month, ts.day, ts.hour, ts.minute, ts.second);
  } catch (const vb::Errore&) {
    // Out of the legacy range (year < 100): the text rather than nothing.
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u %02u:%02u:%02u", ts.year, ts.month, ts.day, ts.hour,
                  ts.minute, ts.second);
    return std::string(buf);
  }
}

// The engine's natural value of one cell.
vb::Variant Naturale(const ColonnaLetta& c, size_t riga, const std::string* intero) {
  const char* p = c.dati + riga * static_cast<size_t>(c.larghezza);
  const SQLLEN ind = c.ind[riga];
  switch (c.modo) {
    case Lettura::Bit: return *reinterpret_cast<const unsigned char*>(p) != 0;
    case Lettura::Corto: {
      SQLSMALLINT v;
      std::memcpy(&v, p, sizeof v);
      return static_cast<int16_t>(v);
    }
    case Lettura::Lungo: {
      SQLINTEGER v;
      std::memcpy(&v, p, sizeof v);
      return static_cast<int>(v);
    }
    case Lettura::Grande: {
      SQLBIGINT v;
      std::memcpy(&v, p, sizeof v);
      if (v >= INT32_MIN && v <= INT32_MAX) return static_cast<int>(v);
      return static_cast<double>(v);
    }
    case Lettura::Reale: {
      SQLREAL v;
      std::memcpy(&v, p, sizeof v);
      return DaSingle(v);
    }
    case Lettura::Doppio: {
      SQLDOUBLE v;
      std::memcpy(&v, p, sizeof v);
      return v;
    }
    case Lettura::Numerico: {
      const std::string_view t = intero ? std::string_view(*intero) : std::string_view(p, static_cast<size_t>(ind));
      if (c.decimali == 4) {
        vb::Currency cur;
        if (vb::Currency::TryFromText(t, cur, true)) return cur;
      }
      return DoppioDaTesto(t);
    }
    case Lettura::Data: {
      SQL_TIMESTAMP_STRUCT ts;
      std::memcpy(&ts, p, sizeof ts);
      return DataDa(ts);
    }
    case Lettura::Ora: {
      SQL_TIME_STRUCT t;
      std::memcpy(&t, p, sizeof t);
      return vb::Date::FromSerial((t.hour * 3600.0 + t.minute * 60.0 + t.second) / 86400.0);
    }
    case Lettura::Binario:
      if (intero) return *intero;
      return std::string(p, static_cast<size_t>(ind));
    case Lettura::Testo:
      if (intero) return *intero;
      return std::string(p, static_cast<size_t>(ind));
  }
  return vb::Null;
}

// A numeric cell as an amount: exactly the decimal the server holds,
// rounded to four places (raising 6 beyond the amounts' range); nothing
// when its text is no decimal.
std::optional<vb::Currency> ImportoEsatto(const ColonnaLetta& c, size_t riga, const std::string* intero) {
  const char* p = c.dati + riga * static_cast<size_t>(c.larghezza);
  const std::string_view t =
      intero ? std::string_view(*intero) : std::string_view(p, static_cast<size_t>(c.ind[riga]));
  vb::Decimale d;
  if (!vb::LeggiDecimale(t, vb::StileNumero::Punto, d)) return std::nullopt;
  auto raw = vb::InteroScalato(d, 4);
  if (!raw) vb::Solleva(vb::ErrOverflow);
  return vb::Currency::FromRaw(*raw);
}

// Conversion to the kind the caller asked for, as the SQLite engine does:
// the legacy conversions, raising 6 or 13 where they would.
vb::Variant Converti(vb::Variant v, TipoCampo tipo, const ColonnaLetta& c, size_t riga,
                     const std::string* intero) {
  if (v.IsNull()) return v;
  switch (tipo) {
    case TipoCampo::Ignoto: return v;
    case TipoCampo::Testo:
    case TipoCampo::Memo:
      // A text stays the value it is, moved: most of a wide result's cells.
      if (v.IsString()) return v;
      return vb::Variant(v.ToString());
    case TipoCampo::Byte: return v.ToByte();
    case TipoCampo::Intero: return v.ToInt();
    case TipoCampo::Lungo: return v.ToLong();
    case TipoCampo::Doppio: return v.ToDouble();
    case TipoCampo::Importo:
      if (c.modo == Lettura::Numerico) {
        if (auto esatto = ImportoEsatto(c, riga, intero)) return *esatto;
      }
      return v.ToCurrency();
    case TipoCampo::Data:
      if (v.IsString()) {
        if (auto d = vb::Date::Parse(*v.StringPtr())) return *d;
        return v;  // no date: the text stays what it is
      }
      return v.ToDate();
    case TipoCampo::SiNo: return v.ToBool();
  }
  return v;
}

// A cell read straight into the kind the caller asked for: what
// Converti(Naturale(...)) gives, without making the natural value first
// where it would only be thrown away (an amount's decimal parsed once, a
// text not copied again).
vb::Variant Letto(const ColonnaLetta& c, TipoCampo tipo, size_t riga, const std::string* intero) {
  if (c.modo == Lettura::Testo &&
      (tipo == TipoCampo::Ignoto || tipo == TipoCampo::Testo || tipo == TipoCampo::Memo))
    return Naturale(c, riga, intero);
  if (c.modo == Lettura::Numerico && tipo == TipoCampo::Importo) {
    if (auto esatto = ImportoEsatto(c, riga, intero)) return *esatto;
  }
  return Converti(Naturale(c, riga, intero), tipo, c, riga, intero);
}

}  // namespace

Risultato ConnessioneOdbc::Leggi(const Istruzione& st, const std::vector<TipoCampo>* tipi) {
  Risultato ris;
  SQLSMALLINT nc = 0;
  st.Verifica(SQLNumResultCols(st.h(), &nc));
  if (nc <= 0) return ris;
  const size_t n = static_cast<size_t>(nc);
  ris.colonne.resize(n);
  std::vector<ColonnaLetta> col(n);
  SQLLEN larghezzaRiga = 0;
  bool tuttiNaturali = true;
  for (size_t i = 0; i < n; ++i) {
    const Descrizione d = Descrivi(st, static_cast<SQLUSMALLINT>(i + 1));
    ris.colonne[i].nome = d.nome;
    const SQLSMALLINT tipoSql = d.tipo;
    const SQLULEN dimensione = d.dimensione;
    const SQLSMALLINT decimali = d.decimali;
    if (tipi && i < tipi->size()) ris.colonne[i].tipo = (*tipi)[i];
    if (ris.colonne[i].tipo != TipoCampo::Ignoto) tuttiNaturali = false;
    Prepara(col[i], tipoSql, dimensione, decimali);
    larghezzaRiga += col[i].larghezza + static_cast<SQLLEN>(sizeof(SQLLEN));
  }
  // Rows fetched in blocks into column-wise buffers: one driver call per
  // block rather than one per cell. The driver holds the whole result and
  // tells its rows: a read of one row gets buffers of one row, not of a
  // full block (most reads are of a row or a few, and the buffers of a
  // block of a wide table run to a megabyte to clear).
  SQLULEN blocco = static_cast<SQLULEN>(std::clamp<SQLLEN>((SQLLEN{1} << 20) / std::max<SQLLEN>(larghezzaRiga, 1), 1, 256));
  if (SQLLEN quante = -1; SQL_SUCCEEDED(SQLRowCount(st.h(), &quante)) && quante >= 0)
    blocco = std::min<SQLULEN>(blocco, static_cast<SQLULEN>(std::max<SQLLEN>(quante, 1)));
  SQLULEN lette = 0;
  std::vector<SQLUSMALLINT> stato(blocco);
  st.Verifica(SQLSetStmtAttr(st.h(), SQL_ATTR_ROW_BIND_TYPE, reinterpret_cast<SQLPOINTER>(SQL_BIND_BY_COLUMN), 0));
  st.Verifica(SQLSetStmtAttr(st.h(), SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(blocco), 0));
  st.Verifica(SQLSetStmtAttr(st.h(), SQL_ATTR_ROWS_FETCHED_PTR, &lette, 0));
  st.Verifica(SQLSetStmtAttr(st.h(), SQL_ATTR_ROW_STATUS_PTR, stato.data(), 0));
  // One area for all the columns' values and one for their indicators:
  // two allocations a read rather than two a column (a one-row read of a
  // wide table made a hundred and more). Each column's part starts on a
  // 16-byte boundary, as its own buffer did.
  std::vector<size_t> inizio(n);
  size_t totale = 0;
  for (size_t i = 0; i < n; ++i) {
    inizio[i] = totale;
    totale += (static_cast<size_t>(col[i].larghezza) * blocco + 15) / 16 * 16;
  }
  // Not cleared: the driver writes every cell it fetches whole.
  const auto area = std::make_unique_for_overwrite<char[]>(std::max<size_t>(totale, 1));
  std::vector<SQLLEN> indicatori(n * blocco, 0);
  for (size_t i = 0; i < n; ++i) {
    ColonnaLetta& c = col[i];
    c.dati = area.get() + inizio[i];
    c.ind = indicatori.data() + i * blocco;
    st.Verifica(SQLBindCol(st.h(), static_cast<SQLUSMALLINT>(i + 1), c.tipoC, c.dati, c.larghezza, c.ind));
  }
  std::string intero;
  for (;;) {
    const SQLRETURN r = SQLFetch(st.h());
    if (r == SQL_NO_DATA) break;
    st.Verifica(r);
    for (SQLULEN k = 0; k < lette; ++k) {
      if (stato[k] == SQL_ROW_NOROW || stato[k] == SQL_ROW_DELETED) continue;
      std::vector<vb::Variant>& riga = ris.righe.emplace_back();
      riga.reserve(n);
      bool posizionata = false;
      for (size_t i = 0; i < n; ++i) {
        const ColonnaLetta& c = col[i];
        const SQLLEN ind = c.ind[k];
        if (ind == SQL_NULL_DATA) {
          riga.emplace_back(vb::Null);
          continue;
        }
        const std::string* lungo = nullptr;
        if (Troncato(c, ind)) {
          // A value longer than its slot: read it whole from the row.
          if (!posizionata) {
            st.Verifica(SQLSetPos(st.h(), static_cast<SQLSETPOSIROW>(k + 1), SQL_POSITION, SQL_LOCK_NO_CHANGE));
            posizionata = true;
          }
          bool nullo = false;
          intero = LeggiIntero(st, static_cast<SQLUSMALLINT>(i + 1), c.tipoC, nullo);
          if (nullo) {
            riga.emplace_back(vb::Null);
            continue;
          }
          lungo = &intero;
        }
        if (tuttiNaturali) riga.push_back(Naturale(c, k, lungo));
        else riga.push_back(Letto(c, ris.colonne[i].tipo, k, lungo));
      }
    }
  }
  return ris;
}

}  // namespace dati::odbc
