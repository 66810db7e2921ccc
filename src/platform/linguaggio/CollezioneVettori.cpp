// The in-house collection library: the code behind CollezioneVettori.h, where
// its purpose is told.
#include "platform/linguaggio/CollezioneVettori.h"

#include "platform/linguaggio/Testo.h"

namespace vb {

// Keeps values under folded keys by pairing a list with an index: voci_ holds the entries in
// first-come order, and indice_ gives the position of each folded key in it. Lookups change
// nothing; storing and emptying touch both members together.
bool CollezioneVettori::LeggiVoce(std::string_view psChiave, bool& pbTrovata) const {
  pbTrovata = indice_.count(Piega(psChiave)) > 0;
  return pbTrovata;
}

bool CollezioneVettori::LeggiVoce(std::string_view psChiave) const {
  bool trovata = false;
  return LeggiVoce(psChiave, trovata);
}

Variant CollezioneVettori::AggiungiVoceSpesa(std::string_view psChiave, bool, Variant& pvValore) const {
  auto it = indice_.find(Piega(psChiave));
  pvValore = it == indice_.end() ? Variant() : voci_[it->second].second;
  return pvValore;
}

void CollezioneVettori::AggiungiVoce(std::string_view psChiave, bool, const Variant& pvValore) {
  std::string k = Piega(psChiave);
  auto it = indice_.find(k);
  if (it != indice_.end()) {
    // The entry keeps its position and the first spelling of its key.
    voci_[it->second].second = pvValore;
    return;
  }
  // voci_.size() is read before the append, so it is already the new entry's position.
  indice_.emplace(std::move(k), voci_.size());
  voci_.emplace_back(std::string(psChiave), pvValore);
}

void CollezioneVettori::Azzera() {
  voci_.clear();
  indice_.clear();
}

}  // namespace vb
