// Values bound to the "?" markers of a statement: the markers found past
// literals, quoted names, dollar-quoted bodies and comments, and each value
// given the SQL type the server must read it as. A text holding the
// character of code 0 is refused, never cut short.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dati/MotoreOdbc_Interno.h"
#include "platform/dati/ErroriDati_Messaggi.h"
#include "platform/linguaggio/TestiMessaggi.h"

namespace dati::odbc {

// Positions of the "?" markers, skipping literals, quoted names, dollar
// quoted bodies and comments.
std::vector<size_t> Segnaposti(std::string_view s) {
  std::vector<size_t> out;
  auto ident = [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' ||
           static_cast<unsigned char>(c) >= 0x80;
  };
  const size_t n = s.size();
  size_t i = 0;
  while (i < n) {
    const char c = s[i];
    if (c == '\'') {
      const bool conEscape = i > 0 && (s[i - 1] == 'E' || s[i - 1] == 'e') && (i < 2 || !ident(s[i - 2]));
      ++i;
      while (i < n) {
        if (conEscape && s[i] == '\\') {
          i += 2;
          continue;
        }
        if (s[i] == '\'') {
          if (i + 1 < n && s[i + 1] == '\'') {
            i += 2;
            continue;
          }
          break;
        }
        ++i;
      }
      ++i;
    } else if (c == '"') {
      const size_t f = s.find('"', i + 1);
      i = f == std::string_view::npos ? n : f + 1;
    } else if (c == '-' && i + 1 < n && s[i + 1] == '-') {
      const size_t f = s.find('\n', i);
      i = f == std::string_view::npos ? n : f + 1;
    } else if (c == '/' && i + 1 < n && s[i + 1] == '*') {
      int livello = 0;
      while (i < n) {
        if (s[i] == '/' && i + 1 < n && s[i + 1] == '*') {
          ++livello;
          i += 2;
        } else if (s[i] == '*' && i + 1 < n && s[i + 1] == '/') {
          i += 2;
          if (--livello == 0) break;
        } else {
          ++i;
        }
      }
    } else if (c == '$' && (i == 0 || !ident(s[i - 1]))) {
      size_t k = i + 1;
      if (k < n && (std::isalpha(static_cast<unsigned char>(s[k])) || s[k] == '_')) {
        while (k < n && (std::isalnum(static_cast<unsigned char>(s[k])) || s[k] == '_')) ++k;
      }
      if (k < n && s[k] == '$') {
        const std::string_view tag = s.substr(i, k - i + 1);
        const size_t f = s.find(tag, k + 1);
        i = f == std::string_view::npos ? n : f + tag.size();
      } else {
        i = k;
      }
    } else {
      if (c == '?') out.push_back(i);
      ++i;
    }
  }
  return out;
}

namespace {

std::string TestoTimestamp(vb::Date d) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", d.Year(), d.Month(), d.Day(),
                d.Hour(), d.Minute(), d.Second());
  return buf;
}

}  // namespace

// The server's texts cannot hold the character of code 0, and the driver
// would drop it and what follows: the text is refused, never changed.
[[noreturn]] void SollevaNul() {
  vb::Solleva(ErrTipoDati, messaggi::Testo(MsgErroriDati::NulloServer), kOrigine);
}

// Binds `par` to the markers of `sql` and gives back the text to run: a
// Double goes with an explicit float8 cast, since psqlODBC sends doubles
// untyped and the server would otherwise pick a text overload for them.
std::string Lega(const Istruzione& st, const std::string& sql, const std::vector<vb::Variant>& par,
                 std::vector<Parametro>& buf) {
  if (sql.find('\0') != std::string::npos) SollevaNul();
  const std::vector<size_t> pos = Segnaposti(sql);
  if (pos.size() != par.size()) SollevaParametri(pos.size(), par.size(), kOrigine);
  buf.assign(par.size(), Parametro{});
  // psqlODBC grows its list of bound parameters by one at each bind past
  // its end, copying it each time: the last bound first (as a null, bound
  // again below with its value) grows it once. A line's new row binds
  // fifty-five.
  if (par.size() > 1) {
    Parametro& u = buf.back();
    u.ind = SQL_NULL_DATA;
    st.Verifica(SQLBindParameter(st.h(), static_cast<SQLUSMALLINT>(par.size()), SQL_PARAM_INPUT, SQL_C_CHAR,
                                 SQL_VARCHAR, 1, 0, &u.intero, 0, &u.ind));
  }
  std::string testo;
  size_t copiato = 0;
  for (size_t i = 0; i < par.size(); ++i) {
    const vb::Variant& v = par[i];
    Parametro& p = buf[i];
    const SQLUSMALLINT k = static_cast<SQLUSMALLINT>(i + 1);
    SQLRETURN r = SQL_SUCCESS;
    switch (v.VarType()) {
      case vb::vbBoolean:
        p.intero = v.ToBool() ? -1 : 0;
        r = SQLBindParameter(st.h(), k, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_SMALLINT, 5, 0, &p.intero, 0, nullptr);
        break;
      case vb::vbByte:
      case vb::vbInteger:
        p.intero = v.ToLong();
        r = SQLBindParameter(st.h(), k, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_SMALLINT, 5, 0, &p.intero, 0, nullptr);
        break;
      case vb::vbLong:
        p.intero = v.ToLong();
        r = SQLBindParameter(st.h(), k, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 10, 0, &p.intero, 0, nullptr);
        break;
      case vb::vbSingle:
      case vb::vbDouble:
        p.doppio = v.VarType() == vb::vbSingle ? DaSingle(v.ToSingle()) : v.ToDouble();
        r = SQLBindParameter(st.h(), k, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 15, 0, &p.doppio, 0, nullptr);
        testo.append(sql, copiato, pos[i] + 1 - copiato);
        testo += "::float8";
        copiato = pos[i] + 1;
        break;
      case vb::vbCurrency:
        p.ascii = v.ToCurrency().ToSqlText();
        p.ind = static_cast<SQLLEN>(p.ascii.size());
        r = SQLBindParameter(st.h(), k, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_NUMERIC, 19, 4, p.ascii.data(),
                             p.ind, &p.ind);
        // Typed in the text too: a value the driver writes into the
        // statement would otherwise meet the text overloads.
        testo.append(sql, copiato, pos[i] + 1 - copiato);
        testo += "::numeric";
        copiato = pos[i] + 1;
        break;
      case vb::vbDate:
        p.ascii = TestoTimestamp(v.ToDate());
        p.ind = static_cast<SQLLEN>(p.ascii.size());
        r = SQLBindParameter(st.h(), k, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_TYPE_TIMESTAMP, 19, 0,
                             p.ascii.data(), p.ind, &p.ind);
        break;
      case vb::vbString: {
        // Untyped for the server, which reads it as the column or the
        // function argument it meets.
        if (v.StringPtr()->find('\0') != std::string::npos) SollevaNul();
        p.testo = *v.StringPtr();
        p.ind = static_cast<SQLLEN>(p.testo.size());
        const SQLULEN dim = std::max<SQLULEN>(1, p.testo.size());
        r = SQLBindParameter(st.h(), k, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, dim, 0, C(p.testo), p.ind,
                             &p.ind);
        break;
      }
      default:  // Null, Empty, Missing
        p.ind = SQL_NULL_DATA;
        r = SQLBindParameter(st.h(), k, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 1, 0, &p.intero, 0, &p.ind);
        break;
    }
    st.Verifica(r);
  }
  if (copiato == 0) return sql;
  testo.append(sql, copiato, std::string::npos);
  return testo;
}

}  // namespace dati::odbc
