// The toolbar commands of Comandi.h: the tooltip made from a row's keys, the
// bars the components fill an empty toolbar with, and the key code a
// button's keys stand for.
#include "platform/barre/Comandi.h"

#include <cctype>

#include "platform/barre/ComandiLista_Messaggi.h"
#include "platform/dati/MotoreOdbc.h"
#include "platform/linguaggio/TestiMessaggi.h"
#include "platform/ui/Controllo.h"
#include "platform/ui/Form.h"

namespace barre {

// Null and empty slots are skipped wherever they stand, and the remaining keys keep their order.
std::vector<std::string> Comando::Tasti() const {
  std::vector<std::string> v;
  for (const char* t : tasti)
    if (t && *t) v.emplace_back(t);
  return v;
}

// With keys "A" and "F2" the result is "(A - F2) " followed by the text; without keys it is the
// text alone.
std::string Comando::Suggerimento() const {
  std::string chiavi;
  for (const std::string& t : Tasti()) chiavi += (chiavi.empty() ? "" : " - ") + t;
  if (chiavi.empty()) return testo;
  return "(" + chiavi + ") " + testo;
}

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference. Its order is the order in which MettiBottoni adds the buttons.
const std::vector<Comando>& BarraGriglia() {
  using namespace comandi;
  static const std::vector<Comando> v = {
      kNuovo, kSalva,    kCancella, kAnnulla, Separatore("-1"), kPunta,           kVaiA,  kInizio,
      kFine,  kAggiorna, kTrova,    kStampa,  Separatore("-2"), kChiudi,          kMenu,
  };
  return v;
}

const std::vector<Comando>& BarraGrigliaDocumento() {
  using namespace comandi;
  static const std::vector<Comando> v = {
      kNuovo,           kSalva,          kCancella,        kAnnulla, Separatore("-1"),
      kPunta.ConTasti("B"), kVaiA.ConTasti("K"), kInizio,   kPosiz,   kFine,
      kAggiorna,        kTrova,          kStampa.ConTasti("P"), Separatore("-2"), kChiudi,
      kMenu,
  };
  return v;
}

const std::vector<Comando>& BarraRighe() {
  using namespace comandi;
  static const std::vector<Comando> v = {
      kNuovo,  kSalva, kCancella, kAnnulla,  kDuplica.Nascosto(), kVarKey, Separatore("-1"), kPunta,
      kVaiA,   kInizio, kFine,    kAggiorna, kTrova,              Separatore("-2"), kChiudi, kMenu,
  };
  return v;
}

const std::vector<Comando>& BarraLista() {
  using namespace comandi;
  static const std::vector<Comando> v = {
      kRicerca,
      kAzzSel,
      kSeleziona,
      kTorna,
      Separatore("-1"),
      kInizio.ConTesto(messaggi::Fisso(MsgComandi::SuggInizioLista)),
      kFine.ConTesto(messaggi::Fisso(MsgComandi::SuggFineLista)),
      kPunta,
      kVaiA,
      kAggiorna,
      kTrova,
      kStampa.Nascosto(),
      Separatore("-2"),
      kChiudi,
      kMenu,
  };
  return v;
}

void MettiBottoni(ui::Controllo& barra, std::span<const Comando> righe, Didascalie didascalie) {
  for (const Comando& c : righe) {
    // A key already on the toolbar is left untouched, so buttons placed earlier keep their
    // settings and a second call does not duplicate them. Separators without a key are added again
    // on each call.
    const std::string key = c.key;
    // A bar may leave its separators without keys: each is a separator of its own.
    if (!key.empty() && barra.HaElem(key)) continue;
    if (c.separatore) {
      barra.AggiungiElemento(key, {.stile = ui::tbrSeparator});
      continue;
    }
    ui::Elemento& e = barra.AggiungiElemento(key, didascalie == Didascalie::kSi ? c.caption : "");
    // These keys are what ComandoDelTasto later searches; separators never reach this line and get
    // none from here.
    e.Tasti = c.Tasti();
    e.ToolTipText = c.Suggerimento();
    e.Image = key;
    e.Visible = c.visibile;
  }
  // The elements were changed directly through their references, so the toolbar is told once,
  // after the whole loop.
  barra.ElementoCambiato();
}

bool TastoNominato(const std::string& nome, int codice) {
  if (nome.size() == 1) {
    const unsigned char c = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(nome[0])));
    if (c >= 'A' && c <= 'Z') return codice == c;
    // A digit matches both the main keyboard and the numeric keypad: "5" accepts codes 53 and 101.
    if (c >= '0' && c <= '9') return codice == c || codice == 96 + (c - '0');
    if (c == '+') return codice == 107 || codice == 0xBB;
    if (c == '-') return codice == 109 || codice == 0xBD;
    if (c == '*') return codice == 106;
    if (c == '/') return codice == 111;
    return false;
  }
  // A lone "F" was already handled above as a letter. The length limit allows at most two digits,
  // so n cannot overflow.
  if (nome.size() >= 2 && nome.size() <= 3 && std::toupper(static_cast<unsigned char>(nome[0])) == 'F') {
    int n = 0;
    for (size_t i = 1; i < nome.size(); ++i) {
      if (!std::isdigit(static_cast<unsigned char>(nome[i]))) return false;
      n = n * 10 + (nome[i] - '0');
    }
    // "F12" gives n = 12 and matches vbKeyF1 + 11; "F0" and "F25" match nothing.
    return n >= 1 && n <= 24 && codice == ui::vbKeyF1 + n - 1;
  }
  return false;
}

// Elements are numbered from 1 and the first match wins, so when two buttons share a key the
// earlier one answers. A null toolbar or a code of zero or less gives "".
std::string ComandoDelTasto(const ui::Controllo* barra, int piKeyCode) {
  if (!barra || piKeyCode <= 0) return {};
  // The cast is there to call the element accessors on a const toolbar; this function only reads
  // through it.
  ui::Controllo& b = const_cast<ui::Controllo&>(*barra);
  for (int i = 1; i <= b.NumElementi(); ++i) {
    const ui::Elemento& e = b.Elem(i);
    for (const std::string& t : e.Tasti)
      if (TastoNominato(t, piKeyCode)) return e.Key;
  }
  return {};
}

std::string ErroreDaMostrare(const vb::Errore& e) {
  // An error the user can act on is shown by its description alone; any other also carries its
  // number.
  if (dati::CausaPerUtente(e)) return e.Description();
  return messaggi::Testo(MsgComandiLista::Errore, {std::to_string(e.Number()), e.Description()});
}

}  // namespace barre
