// The literal of a value in a statement: the code behind LetteraleSql.h,
// where its purpose is told.
#include "platform/dati/LetteraleSql.h"

#include <cstdio>

#include "platform/linguaggio/Currency.h"
#include "platform/linguaggio/Date.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Formati.h"
#include "platform/linguaggio/Numeri.h"
#include "platform/dati/ErroriDati_Messaggi.h"
#include "platform/linguaggio/TestiMessaggi.h"

namespace dati {

// Picks the form by `tipo`, the kind asked for, not by the kind `v` holds, so a text can come out
// as a number or a date. Apart from text, a value ValoreVuoto finds blank for that kind becomes
// Null.
std::string LetteraleSql(const vb::Variant& v, int tipo) {
  const bool vuoto = vb::ValoreVuoto(v, tipo == vb::vbString ? vb::vbString : tipo);
  switch (tipo) {
    case vb::vbString: {
      // `vuoto` is not consulted here: an empty text stays a text and is written as ''.
      if (v.IsNull() || v.IsMissing()) return "Null";
      std::string s = v.ToString();
      std::string out = "'";
      bool nul = false;
      for (char c : s) {
        if (c == '\'') {
          out += "''";
        } else if (c == '\0') {
          // Closes the quotes, joins the character by its code and opens them again: a, code 0, b
          // gives ('a' & Chr(0) & 'b').
          out += "' & Chr(0) & '";
          nul = true;
        } else {
          out.push_back(c);
        }
      }
      out += "'";
      // The parentheses keep the joined pieces one operand beside whatever operator the statement
      // puts next to them.
      return nul ? "(" + out + ")" : out;
    }
    case vb::vbInteger:
    case vb::vbLong:
    case vb::vbByte: {
      if (vuoto) return "Null";
      if (const std::string* s = v.StringPtr()) {
        double d;
        if (!vb::LeggiNumeroTesto(*s, d)) vb::Solleva(vb::ErrTipoNonCorrisp);
        return std::to_string(tipo == vb::vbInteger ? vb::Variant(d).ToInt() : vb::Variant(d).ToLong());
      }
      return std::to_string(tipo == vb::vbInteger ? v.ToInt() : v.ToLong());
    }
    case vb::vbSingle:
    case vb::vbDouble:
    case vb::vbCurrency: {
      if (vuoto) return "Null";
      if (const std::string* s = v.StringPtr()) {
        vb::Currency c;
        // The fixed-point reading goes first; only a text it refuses is tried as a general number.
        if (vb::Currency::TryFromText(*s, c)) return vb::TestoDoubleSql(c.ToDouble());
        double d;
        if (!vb::LeggiNumeroTesto(*s, d)) vb::Solleva(vb::ErrTipoNonCorrisp);
        return vb::TestoDoubleSql(d);
      }
      if (v.VarType() == vb::vbCurrency) {
        // Trailing zeros go, then a bare point: 12.5000 gives 12.5, and 12.0000 gives 12. The
        // point stops the loop before the whole part's own zeros.
        std::string t = v.ToCurrency().ToSqlText();
        while (t.back() == '0') t.pop_back();
        if (t.back() == '.') t.pop_back();
        return t;
      }
      return vb::TestoDoubleSql(v.ToDouble());
    }
    case vb::vbDate: {
      vb::Variant d = vb::DataDiValore(v);
      // No date came out: a blank value is Null, anything else is a type mismatch.
      if (d.IsEmpty()) {
        if (vuoto) return "Null";
        vb::Solleva(vb::ErrTipoNonCorrisp);
      }
      vb::Date x = d.ToDate();
      char buf[40];
      // The time is written only when there is one: #2024-03-05# or #2024-03-05 14:07:09#.
      if (x.HasTime())
        std::snprintf(buf, sizeof buf, "#%04d-%02d-%02d %02d:%02d:%02d#", x.Year(), x.Month(),
                      x.Day(), x.Hour(), x.Minute(), x.Second());
      else
        std::snprintf(buf, sizeof buf, "#%04d-%02d-%02d#", x.Year(), x.Month(), x.Day());
      return buf;
    }
    case vb::vbBoolean:
      if (vuoto) return "Null";
      return v.ToBool() ? "True" : "False";
    default:
      // A blank value of an unlisted kind ends here too, not as Null.
      vb::Solleva(vb::ErrChiamataNonValida, messaggi::Testo(MsgErroriDati::TipoSqlNonPrevisto, {std::to_string(tipo)}));
  }
}

}  // namespace dati
