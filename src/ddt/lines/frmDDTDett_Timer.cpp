// The deferred steps: one tick of the one-shot timer runs the step armed
// in miStatoTimer, once the event that asked for it has finished. Steps 5,
// 6 and 9 chain the imports and the eco-fee line, so a tick keeps them
// when they were armed again meanwhile; step 4 waits for the article
// display to turn it into 2.
#include "common/Globali.h"
#include "ddt/lines/frmDDTDett.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Testo.h"

void frmDDTDett::timLinPag_Timer() {
  timLinPag().SetEnabled(false);
  const int16_t statoTick = miStatoTimer;
  try {
    // A row clicked while the line held changes comes before any step.
    RigaCliccata();
    switch (miStatoTimer) {
      case 1:
        miRipresaLivelli = 4;
        if (oiLivelliCrea == -2) {
          miRipresaLivelli = 0;
          oiLivelliCrea = obLivelliInsGest ? 1 : 0;
        } else if (oiLivelliCrea == -1) {
          oiLivelliCrea = 0;
        } else if (obLivelliInsGest) {
          oiLivelliCrea = 1;
        }
        GestLivelli(true);
        break;
      case 2:
        if (ArtConLivelli())
          ButtonComando("Livelli");
        else if (vb::UgualeTesto(msGestRintraccia, "O"))
          ButtonComando("Tracc");
        break;
      case 3: {
        if (!vb::FunzioniComuni::Istanza().Vuoto(vb::Variant(osIvaTest))) {
          txt(kIva).SetEnabled(false);
          if (ui::Controllo* h = Trova("ComHlp", kIva)) h->SetEnabled(false);
        }
        ui::Controllo& barra = tolLinPag();
        if (barra.HaElem("Duplica")) {
          barra.Elem("Duplica").Visible = false;
          barra.ElementoCambiato();
        }
        if (HaPagina()) ogLinPag().EventoTimer();
        PosDoppioClick();
        if (HaPagina() && ogLinPag().Stato() == 2 && mbOrdInsPers && !maiOrdIns.empty())
          if (ui::Controllo* primo = Trova("txt", maiOrdIns[0])) SpostaFuoco(primo);
        break;
      }
      case 4:
        return;
      case 5:
        LeggiDaFileBarCode();
        break;
      case 6:
        LeggiDaFileMatricole();
        break;
      case 7:
        miRipresaTracc = 2;
        GestTracc(true, false);
        break;
      case 8:
        miRipresaTracc = 2;
        GestTracc(true, true);
        break;
      case 9:
        CreaRigArtRAEE();
        miStatoTimer = mbLetturaFile ? 5 : mbLetturaMatr ? 6 : 0;
        break;
      case 14:
        GotTxtActive();
        break;
      case kTimerPerso:
        // The DDT is no longer this program's: the windows the lines opened
        // go first (each storing nothing, its writes refused), then the
        // lines, as a window dropped.
        for (int giro = 0; giro < 10; ++giro) {
          ui::Form* figlio = FiglioProprio();
          if (!figlio || !figlio->Unload()) break;
        }
        if (!FiglioAperto()) {
          miChiusuraDaPagina = 1;
          Unload();
          return;
        }
        break;
      default:
        break;
    }
  } catch (...) {
    MostraErrore(std::current_exception());
  }
  // A step armed anew by this one (the level rows of a line an import step
  // has just stored) waits for its own tick.
  const bool nuovo = miStatoTimer != statoTick && HaPagina() && timLinPag().Enabled();
  if (miStatoTimer != 5 && miStatoTimer != 6 && miStatoTimer != 9 && !nuovo) miStatoTimer = 0;
}
