// The account of a user's action once a commit of it stood: its notices
// held until the outermost event is over, then told as they came or as the
// one text of the work stored and what failed after it.
#include "common/ContoAzione.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "common/Comuni_Messaggi.h"
#include "common/frmMsgCom.h"
#include "platform/dati/MotoreOdbc.h"
#include "platform/linguaggio/MsgBox.h"
#include "platform/linguaggio/Testo.h"
#include "platform/ui/Form.h"

namespace ContoAzione {
namespace {

struct Tenuto {
  std::string testo;
  bool box = false;
  int pulsanti = 0;
  std::string titolo;
  bool rimasto = false;
};

struct Conto {
  bool aperto = false;
  Testo testo;
  frmMsgCom::Raccoglitore raccoltaPrima;
  vb::GestoreMsgBox msgBoxPrima;
  std::vector<Tenuto> tenuti;
};

Conto& Il() {
  static Conto c;
  return c;
}

// A failure: an error shown or raised, a server lost, silent or refusing.
bool Guasto(const Tenuto& t) {
  return !t.rimasto && (ErroreMostrato(t.testo) || dati::DettoServerPerso(t.testo) || dati::DettoRifiuto(t.testo));
}

// The action is over: the handlers back, and what was held told.
void Chiudi() {
  Conto& c = Il();
  if (!c.aperto) return;
  c.aperto = false;
  frmMsgCom::ImpostaRaccoglitore(std::move(c.raccoltaPrima));
  vb::ImpostaGestoreMsgBox(std::move(c.msgBoxPrima));
  const std::vector<Tenuto> tenuti = std::exchange(c.tenuti, {});
  const Testo testo = std::exchange(c.testo, {});
  const bool fallito = std::any_of(tenuti.begin(), tenuti.end(), [](const Tenuto& t) { return Guasto(t) || t.rimasto; });
  if (!fallito || !testo) {
    for (const Tenuto& t : tenuti) {
      if (t.box) vb::MsgBox(t.testo, t.pulsanti, t.titolo);
      else frmMsgCom::msgCom(t.testo);
    }
    return;
  }
  std::vector<std::string> cause;
  std::string altro;
  for (const Tenuto& t : tenuti) {
    if (Guasto(t)) {
      const std::string causa = Causa(t.testo);
      if (std::find(cause.begin(), cause.end(), causa) == cause.end()) cause.push_back(causa);
    } else {
      if (!altro.empty()) altro += "\r\n";
      altro += t.testo;
    }
  }
  frmMsgCom::msgCom(testo(vb::Join(cause, "\r\n"), altro));
}

// The frame an error's window puts around the error: its number before
// it, the words after it.
std::pair<std::string, std::string> Cornice() {
  const std::string numero = messaggi::Testo(MsgComuni::ErroreNumerato, {"", "#", "", ""});
  const size_t i = numero.find('#');
  return {numero.substr(0, i), numero.substr(i + 1)};
}

// Where the error's number ends in `testo`, or npos when it holds none.
size_t FineNumero(const std::string& testo) {
  const auto [prima, dopo] = Cornice();
  if (prima.empty()) return std::string::npos;
  for (size_t i = testo.find(prima); i != std::string::npos; i = testo.find(prima, i + 1)) {
    size_t j = i + prima.size();
    const size_t cifre = j;
    while (j < testo.size() && testo[j] >= '0' && testo[j] <= '9') ++j;
    if (j > cifre && testo.compare(j, dopo.size(), dopo) == 0) return j + dopo.size();
  }
  return std::string::npos;
}

}  // namespace

void Salvato(Testo testo) {
  Conto& c = Il();
  if (c.aperto || !ui::InAzione()) return;
  c.aperto = true;
  c.testo = std::move(testo);
  c.raccoltaPrima = frmMsgCom::ImpostaRaccoglitore(
      [](const std::string& t) { Il().tenuti.push_back(Tenuto{t, false, 0, {}, false}); });
  c.msgBoxPrima = vb::ImpostaGestoreMsgBox([](const std::string& t, int pulsanti, const std::string& titolo) {
    if ((pulsanti & 7) != vb::vbOKOnly) return Il().msgBoxPrima(t, pulsanti, titolo);
    Il().tenuti.push_back(Tenuto{t, true, pulsanti, titolo, false});
    return static_cast<int>(vb::vbOK);
  });
  ui::AllaFineAzione(Chiudi);
}

bool Aperto() { return Il().aperto; }

void Rimasto(const std::string& testo) {
  if (!Il().aperto || testo.empty()) return;
  Il().tenuti.push_back(Tenuto{testo, false, 0, {}, true});
}

bool ErroreMostrato(const std::string& testo) { return FineNumero(testo) != std::string::npos; }

std::string Causa(const std::string& testo) {
  std::string causa = testo;
  if (const size_t fine = FineNumero(causa); fine != std::string::npos) causa.erase(0, fine);
  return dati::SenzaOrigine(dati::DopoSalvataggio(causa));
}

}  // namespace ContoAzione
