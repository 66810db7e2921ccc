// The evaluator of Valutatore.h: a parsed criterion (sql/Albero.h) worked out
// over one row held in memory, with the legacy semantics of Null, Like and
// comparisons that ignore letter case. Recordset.cpp uses it for FindFirst
// and FindNext over the rows it holds, its own unsaved changes included.
#include "platform/dati/Valutatore.h"

#include <cmath>

#include "platform/dati/Motore.h"
#include "platform/dati/RuntimeSQLite.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Formati.h"
#include "platform/linguaggio/Numeri.h"
#include "platform/linguaggio/Testo.h"
#include "platform/dati/ErroriDati_Messaggi.h"
#include "platform/linguaggio/TestiMessaggi.h"

namespace dati {

using namespace sql;
using vb::Variant;

namespace {

// Only a literal written without point or exponent, and below 2147483648 in size, becomes an
// integer: "12" gives the integer 12, while "12.0", "1e3" and "3000000000" stay doubles. The text
// is always read with the point as decimal separator.
Variant Numero(const std::string& t) {
  vb::Decimale d;
  vb::LeggiDecimale(t, vb::StileNumero::Punto, d);
  double v = vb::DoubleDaDecimale(d);
  if (t.find_first_of(".eE") == std::string::npos && std::fabs(v) < 2147483648.0)
    return Variant(static_cast<long long>(v));
  return Variant(v);
}

Variant Verita(bool b) { return Variant(b); }

// The sign of the result orders a against b, and zero means equal. Neither side may be Null here:
// the callers in this file test for it first, since a Null has to make the outcome Null or no
// match and not take a place in the order.
int Confronta(const Variant& a, const Variant& b) {
  // Dates against date texts and numbers against number texts compare by
  // value, as the engine's typed columns do.
  if (a.IsDate() && b.IsString()) return Variant::Confronta(a, Variant(b.ToDate()));
  if (b.IsDate() && a.IsString()) return Variant::Confronta(Variant(a.ToDate()), b);
  // The text must be numeric to be compared by value: 10 against "9" is then greater, where letter
  // by letter "10" would come first. A text that is not numeric falls through to the last
  // comparison.
  if (a.IsNumber() && b.IsString() && b.IsNumeric()) return Variant::Confronta(a, Variant(b.ToDouble()));
  if (b.IsNumber() && a.IsString() && a.IsNumeric()) return Variant::Confronta(Variant(a.ToDouble()), b);
  return Variant::Confronta(a, b, vb::vbTextCompare);
}

// Works out a function call by its name, in any letter case. The order of the tests matters: iif
// must come before the arguments are evaluated, isnull and nz before the rule that a Null argument
// makes the result Null.
Variant Funzione(const Nodo& n, const LeggiCampoFn& campo) {
  std::string f = vb::LCase(n.testo);
  // Left$ and Left are the same function here; the messages still quote the name as written.
  if (!f.empty() && f.back() == '$') f.pop_back();
  std::vector<Variant> a;
  if (f == "iif") {
    // Only the chosen branch is evaluated, so an error in the other one never shows. The condition
    // goes through Vale, so a Null condition takes the third argument.
    return Vale(*n.figli.at(0), campo) ? Valuta(*n.figli.at(1), campo) : Valuta(*n.figli.at(2), campo);
  }
  for (const auto& x : n.figli) a.push_back(Valuta(*x, campo));
  // Arguments are asked for by position, and one that is missing raises a syntax error naming the
  // function. Arguments beyond those a function asks for are evaluated but otherwise ignored.
  auto arg = [&](size_t i) -> const Variant& {
    if (i >= a.size()) vb::Solleva(ErrSintassi, messaggi::Testo(MsgErroriDati::ArgomentiMancanti, {n.testo}));
    return a[i];
  };
  if (f == "isnull") return Verita(arg(0).IsNull());
  if (f == "nz") return arg(0).IsNull() ? (a.size() > 1 ? a[1] : Variant("")) : arg(0);
  // From here on one Null argument is enough to make the result Null, so the conversions below
  // never meet one. Date and Now, called without arguments, pass straight through.
  for (const auto& x : a)
    if (x.IsNull()) return Variant(vb::Null);
  if (f == "ucase") return vb::UCase(arg(0).ToString());
  if (f == "lcase") return vb::LCase(arg(0).ToString());
  if (f == "trim") return vb::Trim(arg(0).ToString());
  if (f == "ltrim") return vb::LTrim(arg(0).ToString());
  if (f == "rtrim") return vb::RTrim(arg(0).ToString());
  if (f == "len") return Variant(static_cast<long long>(vb::Len(arg(0).ToString())));
  if (f == "left") return vb::Left(arg(0).ToString(), arg(1).ToLong());
  if (f == "right") return vb::Right(arg(0).ToString(), arg(1).ToLong());
  if (f == "mid") return vb::Mid(arg(0).ToString(), arg(1).ToLong(), a.size() > 2 ? a[2].ToLong() : -1);
  if (f == "val") return vb::Val(arg(0).ToString());
  if (f == "cstr") return arg(0).ToString();
  if (f == "clng") return Variant(static_cast<long long>(arg(0).ToLong()));
  if (f == "cint") return Variant(arg(0).ToInt());
  if (f == "cdbl") return arg(0).ToDouble();
  if (f == "ccur") return arg(0).ToCurrency();
  if (f == "cdate" || f == "datevalue") return arg(0).ToDate();
  if (f == "year") return Variant(static_cast<long long>(arg(0).ToDate().Year()));
  if (f == "month") return Variant(static_cast<long long>(arg(0).ToDate().Month()));
  if (f == "day") return Variant(static_cast<long long>(arg(0).ToDate().Day()));
  if (f == "date") return vb::Date::Today();
  if (f == "now") return vb::Date::Now();
  if (f == "abs") return std::fabs(arg(0).ToDouble());
  // Int rounds down and Fix cuts toward zero: for -2.5 the first gives -3 and the second -2.
  if (f == "int") return std::floor(arg(0).ToDouble());
  if (f == "fix") return std::trunc(arg(0).ToDouble());
  if (f == "instr") {
    // With three arguments the first is the start position, which shifts the two texts by one
    // place.
    if (a.size() == 3) return Variant(static_cast<long long>(vb::InStr(a[0].ToLong(), a[1].ToString(), a[2].ToString(), vb::vbTextCompare)));
    return Variant(static_cast<long long>(vb::InStr(arg(0).ToString(), arg(1).ToString(), vb::vbTextCompare)));
  }
  if (f == "format") return vb::FormattaValore(arg(0), arg(1).ToString());
  vb::Solleva(ErrFunzioneSconosciuta, messaggi::Testo(MsgErroriDati::FunzioneNonDefinita, {n.testo}));
}

}  // namespace

// Evaluates the tree from the node down, calling itself on the children. Null travels upward as a
// value of its own and becomes False only in Vale, so Not over an unknown comparison stays unknown
// instead of turning True.
Variant Valuta(const Nodo& n, const LeggiCampoFn& campo) {
  switch (n.tipo) {
    case TipoNodo::Numero: return Numero(n.testo);
    case TipoNodo::Testo: return Variant(n.testo);
    case TipoNodo::Data: return Variant(*vb::Date::Parse(n.testo));
    case TipoNodo::Nullo: return Variant(vb::Null);
    case TipoNodo::Booleano: return Variant(n.testo != "0");
    case TipoNodo::Colonna: return campo(n.qual, n.testo);
    case TipoNodo::Funzione: return Funzione(n, campo);
    case TipoNodo::Unario: {
      if (n.testo == "NOT") {
        Variant v = Valuta(*n.figli[0], campo);
        if (v.IsNull()) return v;
        return Verita(!v.ToBool());
      }
      Variant v = Valuta(*n.figli[0], campo);
      if (v.IsNull()) return v;
      // Currency is negated as Currency, so the value keeps its type and does not pass through a
      // double.
      if (v.VarType() == vb::vbCurrency) return -v.ToCurrency();
      return -v.ToDouble();
    }
    case TipoNodo::Binario: {
      const std::string& op = n.testo;
      if (op == "AND" || op == "OR") {
        Variant x = Valuta(*n.figli[0], campo);
        // A False on the left settles And, and a True settles Or on the next line; the right side
        // is then not evaluated at all.
        if (op == "AND" && !x.IsNull() && !x.ToBool()) return Verita(false);
        if (op == "OR" && !x.IsNull() && x.ToBool()) return Verita(true);
        Variant y = Valuta(*n.figli[1], campo);
        // With one side Null the other may still decide: Null And False is False, Null Or True is
        // True, but Null And True stays Null.
        if (x.IsNull() || y.IsNull()) {
          if (op == "AND" && !y.IsNull() && !y.ToBool()) return Verita(false);
          if (op == "OR" && !y.IsNull() && y.ToBool()) return Verita(true);
          return Variant(vb::Null);
        }
        // Here the left side is known and did not settle the matter (True for And, False for Or),
        // so the right side alone is the answer.
        return Verita(y.ToBool());
      }
      Variant x = Valuta(*n.figli[0], campo);
      Variant y = Valuta(*n.figli[1], campo);
      // A Null side counts as empty; Null & Null stays Null, as in a query.
      if (op == "&") {
        if (x.IsNull() && y.IsNull()) return Variant(vb::Null);
        return (x.IsNull() ? "" : x.ToString()) + (y.IsNull() ? "" : y.ToString());
      }
      // Covers comparisons, Like and arithmetic alike. Since it comes before the negation of Like,
      // a Null field satisfies neither Like nor Not Like.
      if (x.IsNull() || y.IsNull()) return Variant(vb::Null);
      if (op == "=") return Verita(Confronta(x, y) == 0);
      if (op == "<>") return Verita(Confronta(x, y) != 0);
      if (op == "<") return Verita(Confronta(x, y) < 0);
      if (op == ">") return Verita(Confronta(x, y) > 0);
      if (op == "<=") return Verita(Confronta(x, y) <= 0);
      if (op == ">=") return Verita(Confronta(x, y) >= 0);
      if (op == "LIKE") {
        bool m = vb::Like(x.ToString(), y.ToString(), vb::vbTextCompare);
        return Verita(n.negato ? !m : m);
      }
      // Plus joins only when both sides are text: "2" + "3" is "23", while "2" + 3 goes on to the
      // arithmetic below and gives 5.
      if (op == "+" && x.IsString() && y.IsString()) return x.ToString() + y.ToString();
      // Sums and differences of two Currency values stay Currency; their other operations, and
      // mixed types, are worked out as doubles.
      if (x.VarType() == vb::vbCurrency && y.VarType() == vb::vbCurrency) {
        if (op == "+") return x.ToCurrency() + y.ToCurrency();
        if (op == "-") return x.ToCurrency() - y.ToCurrency();
      }
      double p = x.ToDouble(), q = y.ToDouble();
      if (op == "+") return p + q;
      if (op == "-") return p - q;
      if (op == "*") return p * q;
      // The same arithmetic as the engine's functions, so that a search
      // finds what a query with the same criterion selects.
      if (op == "/") return sqlite::Diviso(p, q);
      if (op == "\\") return Variant(static_cast<long long>(sqlite::DivisoIntero(p, q)));
      if (op == "MOD") return Variant(static_cast<long long>(sqlite::Resto(p, q)));
      vb::Solleva(ErrSintassi, messaggi::Testo(MsgErroriDati::OperatoreNonGestito, {op}));
    }
    case TipoNodo::TraValori: {
      Variant x = Valuta(*n.figli[0], campo);
      Variant a = Valuta(*n.figli[1], campo), b = Valuta(*n.figli[2], campo);
      if (x.IsNull() || a.IsNull() || b.IsNull()) return Variant(vb::Null);
      // Both ends are included, and the bounds are not swapped: 7 Between 10 And 5 is False.
      bool d = Confronta(x, a) >= 0 && Confronta(x, b) <= 0;
      return Verita(n.negato ? !d : d);
    }
    case TipoNodo::InLista: {
      Variant x = Valuta(*n.figli[0], campo);
      if (x.IsNull()) return x;
      bool c = false;
      // Stops at the first match, leaving the later items unevaluated. A Null item matches nothing
      // and is passed over.
      for (size_t i = 1; i < n.figli.size() && !c; ++i) {
        Variant v = Valuta(*n.figli[i], campo);
        c = !v.IsNull() && Confronta(x, v) == 0;
      }
      return Verita(n.negato ? !c : c);
    }
    case TipoNodo::ENullo: {
      // The one test that turns a Null operand into a plain True or False, so its result is never
      // Null.
      bool e = Valuta(*n.figli[0], campo).IsNull();
      return Verita(n.negato ? !e : e);
    }
    // What lands here are the star, the parameter marker and the forms with a sub-select: they
    // need more than the one row that campo can read.
    default:
      vb::Solleva(ErrSintassi, messaggi::Testo(MsgErroriDati::EspressioneNonGestita));
  }
}

// The Null test must come first, so that an unknown result rejects the row without being
// converted.
bool Vale(const Nodo& n, const LeggiCampoFn& campo) {
  Variant v = Valuta(n, campo);
  return !v.IsNull() && v.ToBool();
}

}  // namespace dati
