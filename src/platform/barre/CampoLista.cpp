// One criterion of a list page (CampoLista.h): its value read by the kind of
// its column, integers and Italian decimals and dates checked as the user
// wrote them, before PaginaLista.cpp turns the criteria into a WHERE.
#include "platform/barre/CampoLista.h"

#include <cstdint>
#include <limits>
#include <optional>

#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Date.h"
#include "platform/linguaggio/Digitato.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Testo.h"
#include "platform/ui/Controllo.h"
#include "platform/barre/ComandiLista_Messaggi.h"
#include "platform/linguaggio/TestiMessaggi.h"

namespace barre {
namespace navlib {

namespace {

// A whole number as every box reads it ("1.234" is 1234); none with
// decimals.
std::optional<long long> Intero(const std::string& s) {
  vb::NumeroDigitato n;
  // The limit of 18 whole digits guards the cast below: a long long holds every 18-digit number
  // but not every 19-digit one. Decimals make the value unreadable instead of being rounded away.
  if (!vb::LeggiNumeroDigitato(s, n) || n.decimali > 0 || n.intere > 18) return std::nullopt;
  return static_cast<long long>(n.valore);
}

// A decimal number as every box reads it: "1234,5", "1.234,5", "-0,25".
std::optional<double> Decimale(const std::string& s) {
  vb::NumeroDigitato n;
  if (!vb::LeggiNumeroDigitato(s, n)) return std::nullopt;
  return n.valore;
}

}  // namespace

// The operator is only trimmed here and keeps its case for Operatore() and messages; Condizione
// lowers its own copy. The control pointer is stored, not owned, and may be null.
CampoLista::CampoLista(std::string nome, ui::Controllo* ctrl, std::string operatore, int tipo,
                       std::string suffisso, vb::Variant vuoto)
    : nome_(std::move(nome)), ctrl_(ctrl), operatore_(vb::Trim(operatore)), tipo_(tipo),
      suffisso_(std::move(suffisso)), vuoto_(std::move(vuoto)) {}

std::string CampoLista::Valore() const {
  if (!ctrl_) return {};
  // A pasted value's invisible characters around (a spreadsheet cell's
  // tab) are no part of what is looked for.
  std::string v = vb::PulisciDigitato(ctrl_->Text());
  // The comparison is between texts, not numbers: with a declared empty value of "0", a box
  // holding "0" counts as empty but "0,0" is still a value. An Empty, Null or Missing declaration
  // turns the test off.
  if (!v.empty() && !vuoto_.IsEmpty() && !vuoto_.IsNull() && !vuoto_.IsMissing() && v == vb::Trim(vuoto_.ToString()))
    return {};
  return v;
}

void CampoLista::SetValore(const std::string& v) {
  if (ctrl_) ctrl_->SetText(v);
}

int CampoLista::TipoSql() const {
  switch (tipo_) {
    case 1: return vb::vbBoolean;
    case 2:
    case 3: return vb::vbInteger;
    case 4: return vb::vbLong;
    case 5: return vb::vbCurrency;
    case 6:
    case 7: return vb::vbDouble;
    case 8: return vb::vbDate;
    default: return vb::vbString;
  }
}

// An Empty result covers two cases, nothing typed and text that does not convert. Leggibile and
// Condizione tell them apart by asking Vuoto first.
vb::Variant CampoLista::ValoreTipo() const {
  const std::string v = Valore();
  if (v.empty()) return {};
  switch (tipo_) {
    case 1: {
      const std::string u = vb::UCase(v);
      if (u == "S" || u == "SI" || u == "SÌ" || u == "VERO" || u == "TRUE" || u == "-1" || u == "1") return true;
      if (u == "N" || u == "NO" || u == "FALSO" || u == "FALSE" || u == "0") return false;
      return {};
    }
    case 2:
    case 3:
    case 4: {
      auto n = Intero(v);
      if (!n) return {};
      // The range follows the column's kind, so "300" is unreadable for kind 2 but fine for kind
      // 3. All three ranges fit in 32 bits, which keeps the cast below exact.
      const long long lo = tipo_ == 2 ? 0 : tipo_ == 3 ? -32768 : std::numeric_limits<int32_t>::min();
      const long long hi = tipo_ == 2 ? 255 : tipo_ == 3 ? 32767 : std::numeric_limits<int32_t>::max();
      if (*n < lo || *n > hi) return {};
      return static_cast<int32_t>(*n);
    }
    case 5:
    case 6:
    case 7: {
      auto d = Decimale(v);
      if (!d) return {};
      return *d;
    }
    case 8: {
      vb::Date d;
      if (!vb::LeggiDataDigitata(v, d)) return {};
      return d;
    }
    default:
      return v;
  }
}

bool CampoLista::Leggibile() const { return Vuoto() || !ValoreTipo().IsEmpty(); }

// Each wildcard is wrapped in brackets, so "A*1" becomes "A[*]1". A "]" needs no wrapping because
// every "[" typed has already been made literal.
std::string LikeLetterale(const std::string& testo) {
  std::string r;
  for (char c : testo) {
    if (c == '*' || c == '?' || c == '#' || c == '[') {
      r += '[';
      r += c;
      r += ']';
    } else {
      r += c;
    }
  }
  return r;
}

std::string CampoLista::Condizione() const {
  if (Vuoto()) return {};
  const vb::Variant v = ValoreTipo();
  // An unreadable value must stop here; otherwise the criterion would drop out and the list would
  // show more rows than asked for.
  if (v.IsEmpty()) vb::Solleva(vb::ErrTipoNonCorrisp, messaggi::Testo(MsgComandiLista::ValoreNonValidoPer, {nome_, Valore()}));
  const auto& fc = vb::FunzioniComuni::Istanza();
  const std::string op = vb::LCase(operatore_);
  // The star is added after the escaping, so it is the only active wildcard. The pattern uses the
  // converted value: "1.234" on a kind 4 column gives the pattern "1234*".
  if (op == "like*") return nome_ + " like " + fc.ValoreSql(LikeLetterale(v.ToString()) + "*", vb::vbString);
  if (op == "like") return nome_ + " like " + fc.ValoreSql(LikeLetterale(v.ToString()), vb::vbString);
  if (op == "=" || op == "<>" || op == "<" || op == ">" || op == "<=" || op == ">=")
    return nome_ + " " + op + " " + fc.ValoreSql(v, TipoSql());
  // A non-empty "pers" criterion also ends here, so callers must leave those to the window.
  vb::Solleva(vb::ErrChiamataNonValida, messaggi::Testo(MsgComandiLista::OperatoreNonPrevisto, {operatore_}));
}

}  // namespace navlib
}  // namespace barre
