#pragma once
// Small helpers shared by the files of the line window: the comparisons,
// emptiness and error handling every line procedure uses the same way.
#include <exception>
#include <string>
#include <vector>

#include "common/FunVarie.h"
#include "common/frmMsgCom.h"
#include "ddt/lines/frmDDTDett_Campi.h"
#include "ddt/lines/frmDDTDett_Messaggi.h"
#include "platform/funzioni/Confronti.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Testo.h"
#include "platform/linguaggio/Variant.h"

namespace DettUtil {

using vb::FC;
// Codes, flags and kinds compare as text without regard to case.
using vb::Uguale;
using vb::Vuoto;

// The entry value of a field shown in the error colour: no text equals it,
// so the field's exit always runs its own step.
inline constexpr const char* kInErrore = "~ç§@*+";

// A key of a section of the personal settings, `def` when it is missing.
inline std::string Ini(const std::string& sezione, const std::string& chiave, const std::string& def = "") {
  std::string valore;
  FunVarie::LeggiParIni(sezione, chiave, def, valore);
  return valore;
}

// One standard column of the line grid.
struct ColonnaStandard {
  const char* colonna;        // the name the statement reads it by
  bool calcolata = false;     // computed by the statement, not a column of the lines
  bool soloMargine = false;   // only on a margin-scheme document
  long larghezza = 0;         // its width in twips; 0 leaves the grid's own
};

// The standard columns of the grid, in their order. The statement, the
// names a personal alias must not take and the standard widths all come
// from here, so a new column of the line is added once.
inline constexpr ColonnaStandard kColonneStandard[] = {
    {.colonna = "Anno"},
    {.colonna = "NumRif"},
    {.colonna = "RigDet"},
    {.colonna = "RigLiv"},
    {.colonna = "TipoRiga"},
    {.colonna = "Articolo", .larghezza = 1700},
    {.colonna = "Comando"},
    {.colonna = "_Descrizione", .calcolata = true, .larghezza = 3700},
    {.colonna = "Descrizione"},
    {.colonna = "UM", .larghezza = 350},
    {.colonna = "Qta", .larghezza = 800},
    {.colonna = "ValUnitario", .larghezza = 1000},
    {.colonna = "ValTotale", .larghezza = 1000},
    {.colonna = "BeneUsato", .soloMargine = true},
    {.colonna = "ScontoTot", .larghezza = 800},
    {.colonna = "Iva"},
    {.colonna = "ContoRicavo", .calcolata = true, .larghezza = 1000},
    {.colonna = "GruppoVen"},
    {.colonna = "MastroVen"},
    {.colonna = "ContoVen"},
    {.colonna = "CentroDiCosto", .larghezza = 1300},
    {.colonna = "ScontoCli"},
    {.colonna = "ScontoArt"},
    {.colonna = "ScontoTab"},
    {.colonna = "ScontoQuant"},
    {.colonna = "FlScontoPag"},
    {.colonna = "Promozione"},
    {.colonna = "FatCon", .larghezza = 800},
    {.colonna = "Colli"},
    {.colonna = "Omaggio"},
    {.colonna = "PercProvv1"},
    {.colonna = "PercProvv2"},
    {.colonna = "Val_Mon_Corr", .calcolata = true},
    {.colonna = "DoveStampoDesLung"},
    {.colonna = "NotaSopraStamp"},
    {.colonna = "NotaSopra"},
    {.colonna = "NotaSottoStamp"},
    {.colonna = "NotaSotto"},
    {.colonna = "FattDocumentoProv"},
    {.colonna = "AnnoRifProv"},
    {.colonna = "NumRifProv"},
    {.colonna = "RigaRifProv"},
    {.colonna = "QtaProv"},
    {.colonna = "Lunghezza"},
    {.colonna = "Larghezza"},
    {.colonna = "Altezza"},
    {.colonna = "ValLire"},
    {.colonna = "ValEuro"},
    {.colonna = "DescPers1"},
    {.colonna = "DescPers2"},
    {.colonna = "DescPers3"},
    {.colonna = "DescPers4"},
    {.colonna = "CopiaTaglia"},
    {.colonna = "TipoProv"},
    {.colonna = "CompGiornMens"},
    {.colonna = "DataCompDa"},
    {.colonna = "DataCompA"},
    {.colonna = "SoggRitAcc"},
    {.colonna = "RigLivRAEE"},
    {.colonna = "Contratto", .larghezza = 800}};

// The grid's columns the statement computes rather than reads from a
// table: they go without a table's name and under no other name.
inline bool Calcolata(const std::string& n) {
  for (const ColonnaStandard& c : kColonneStandard)
    if (c.calcolata && vb::UgualeTesto(n, c.colonna)) return true;
  return false;
}

inline bool ValidoIndice(int n) { return n >= 0 && n <= CampiDett::kUltimoCampo; }

// Runs `f` ignoring its errors, as the procedures that answer nothing of
// their failures do.
template <class F>
void SenzaErrori(F&& f) {
  try {
    f();
  } catch (const vb::Errore&) {
    // Ignored by request: the caller goes on whatever `f` did.
  } catch (const std::exception&) {
  }
}

inline std::vector<vb::Variant> Vettore(const auto& a) { return std::vector<vb::Variant>(a.begin(), a.end()); }

// A line command whose window is not part of this version says so and
// changes nothing.
inline void NonDisponibile(const std::string& psFunzione) {
  frmMsgCom::msgCom(messaggi::Testo(MsgDDTDett::NonDisponibile, {psFunzione}));
}

}  // namespace DettUtil
