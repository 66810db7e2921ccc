#pragma once
// Small helpers shared by the files of the line window: the comparisons,
// emptiness and error handling every line procedure uses the same way.
#include <exception>
#include <string>
#include <vector>

#include "common/FunVarie.h"
#include "common/frmMsgCom.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Testo.h"
#include "platform/linguaggio/Variant.h"

namespace DettUtil {

using vb::FC;
// Codes, flags and kinds compare as text without regard to case.
inline bool Uguale(const std::string& a, const std::string& b) { return vb::UgualeTesto(a, b); }
inline bool Vuoto(const std::string& s) { return FC().Vuoto(vb::Variant(s)); }

// The entry value of a field shown in the error colour: no text equals it,
// so the field's exit always runs its own step.
inline constexpr const char* kInErrore = "~ç§@*+";

// A key of a section of the personal settings, `def` when it is missing.
inline std::string Ini(const std::string& sezione, const std::string& chiave, const std::string& def = "") {
  std::string valore;
  FunVarie::LeggiParIni(sezione, chiave, def, valore);
  return valore;
}

// The grid's columns the statement computes rather than reads from a
// table: they go without a table's name and under no other name.
inline bool Calcolata(const std::string& n) {
  for (const char* c : {"_Descrizione", "ContoRicavo", "Val_Mon_Corr"})
    if (vb::UgualeTesto(n, c)) return true;
  return false;
}

inline bool ValidoIndice(int n) { return n >= 0 && n <= 920; }

// Runs `f` ignoring its errors, as the procedures that answer nothing of
// their failures do.
template <class F>
void SenzaErrori(F&& f) {
  try {
    f();
  } catch (const vb::Errore&) {
  } catch (const std::exception&) {
  }
}

inline std::vector<vb::Variant> Vettore(const auto& a) { return std::vector<vb::Variant>(a.begin(), a.end()); }

// A line command whose window is not part of this version says so and
// changes nothing.
inline void NonDisponibile(const std::string& psFunzione) {
  frmMsgCom::msgCom(psFunzione + " non è ancora disponibile in questa versione del programma.", "&Ok");
}

}  // namespace DettUtil
