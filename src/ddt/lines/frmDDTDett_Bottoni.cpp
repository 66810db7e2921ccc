// The combos and check boxes through which the user sets the hidden bound
// boxes of a line, the "Date competenza" button, the level panel with the
// fields it locks, and the small enabling procedures of the article field.
#include <string>

#include "common/FunVarie.h"
#include "common/Globali.h"
#include "common/mainDdt.h"
#include "ddt/lines/frmDDTDett.h"
#include "ddt/lines/frmDDTDett_Util.h"
#include "platform/funzioni/FunzioniComuniUi.h"
#include "platform/linguaggio/Testo.h"
#include "platform/ui/Form.h"
#include "services/Impostazioni.h"

using namespace DettUtil;
namespace fcu = vb::FunzioniComuniUi;

void frmDDTDett::Cob_Click(int Index) {
  bool errore = false;
  auto passo = [&](auto&& f) {
    try {
      f();
    } catch (...) {
      errore = true;
    }
  };
  switch (Index) {
    case kOmaggio:
      passo([&] { txt(kOmaggio).SetText(fcu::CodiceCombo(cob(kOmaggio))); });
      break;
    case kDoveStampoDesLung:
      passo([&] { txt(kDoveStampoDesLung).SetText(vb::TestoOVuoto(fcu::ValoreCombo(cob(kDoveStampoDesLung)))); });
      break;
    case kNotaSopraStamp:
    case kNotaSottoStamp:
      passo([&] { txt(Index).SetText(vb::TestoOVuoto(FunVarie::ElemCombo(cob(Index), Vettore(mavStampaNota)))); });
      break;
    case kDoveStampaDescr:
      passo([&] {
        txt(kNotaSopraStamp)
            .SetText(vb::TestoOVuoto(FunVarie::ElemCombo(cob(kDoveStampaDescr), Vettore(mavStampaNota))));
      });
      break;
    case kComando:
      // AggNonText positions the list from the line's own command: there is
      // nothing to write back, and a command outside the list ("SS") must
      // survive the positioning.
      if (miInAggNonText == 1) return;
      passo(
          [&] { txt(kComando).SetText(vb::TestoOVuoto(FunVarie::ElemCombo(cob(kComando), Vettore(mavComandiRiga)))); });
      passo([&] { ImpParamCom(true); });
      break;
    case kSottosezione:
      // The same for the sub-section: a stored value outside the list keeps
      // the line's parameter.
      if (miInAggNonText == 1) return;
      passo([&] {
        if (Uguale(vb::Trim(txt(kComando).Text()), "SS"))
          txt(kNotaSopra).SetText(vb::TestoOVuoto(fcu::ValoreCombo(cob(kSottosezione))));
      });
      break;
    default:
      break;
  }
  // A choice that could not be read leaves its own box empty (435 and 920
  // have none).
  if (errore && Index != kDoveStampaDescr && Index != kSottosezione) SenzaErrori([&] {
      if (Esiste("txt", Index)) txt(Index).SetText("");
    });
}

void frmDDTDett::cob_KeyDown(int Index, int& KeyCode, int Shift) {
  (void)Index;
  if ((Shift & (ui::vbShiftMask | ui::vbCtrlMask | ui::vbAltMask)) != 0) return;
  // The arrows and the page keys belong to the grid's lines, never to a
  // list of the line.
  if (KeyCode == ui::vbKeyUp || KeyCode == ui::vbKeyDown || KeyCode == ui::vbKeyPageUp || KeyCode == ui::vbKeyPageDown)
    KeyCode = 0;
}

void frmDDTDett::che_Click(int Index) {
  switch (Index) {
    case kFlScontoPag:
      txt(kFlScontoPag).SetText(che(kFlScontoPag).Value() == 1 ? "S" : "N");
      if (obScontoPagInDet) CalcScontoTot(true);
      break;
    case kSoggRitAcc:
      txt(kSoggRitAcc).SetText(che(kSoggRitAcc).Value() == 1 ? "S" : "N");
      break;
    default:
      break;
  }
}

void frmDDTDett::com_Click(int Index) {
  if (Index == kDataCompDa) MostraCompetenza();
}

bool frmDDTDett::InVar() {
  auto& p = ogLinPag();
  if (p.Stato() != 1) return true;
  return !vb::TestoOVuoto(p.VarDati()).empty();
}

// ---- level panel and the fields it locks

void frmDDTDett::DisabSeLivelli(bool pbFocus, bool pbModArt) {
  const bool livelli = (!Vuoto(osLivGruppo1) || !Vuoto(osLivGruppo2)) && Uguale(G().gsGesTaglie, "S");
  const bool errore = txt(kArticolo).BackColor() == G().glColoreErrore;
  // The fields come back; the quantity takes the focus only when they had
  // been locked.
  auto abilita = [&] {
    const bool prima = mbCampiLivAbil;
    DisCampiLiv(true);
    if (pbFocus && !prima) mainDdt::DaiFocus(txt(kQta));
  };
  if (livelli || errore) {
    if (pbModArt) {
      if (LivelloUnico()) {
        C("picLivelli").SetVisible(true);
        abilita();
      } else {
        // Quantities and prices come from the line's level rows.
        DisCampiLiv(false);
        NascondiPicLiv();
      }
    }
    label1(kMarcaLivelli).SetVisible(!errore);
    return;
  }
  NascondiPicLiv();
  for (int n : {kGruppoLiv1, kGruppoLiv2}) {
    txt(n).SetText("");
    lab(n).SetCaption("");
  }
  label1(kMarcaLivelli).SetVisible(false);
  abilita();
}

void frmDDTDett::AbilDescArt(bool pbAbil) { NoObblManuale(!pbAbil); }

void frmDDTDett::AbilDisabArtRiepil(bool pbAbilDisab) {
  txt(kArticolo).SetEnabled(pbAbilDisab);
  C("ComHlp", kArticolo).SetEnabled(pbAbilDisab);
  C("ComTipoRiga", 0).SetEnabled(pbAbilDisab);
}
