#pragma once
// The restore of printed DDTs: each DDT of a selection is locked with its
// warehouse movements, the lot-interface table is kept in step, every row
// of its movements is taken off the stock progressives and the article
// costs and deleted (one short transaction per row, rows held by other
// users retried), the movements go, and the DDT's printed state and
// movement references are cleared. A DDT any step of which failed keeps
// its printed state and references, so that nothing is left half reversed
// and unmarked; its lock rows ("D" state "0", "1", "4"; "M" state "0",
// "6") tell how far it came.
//
// Questions ("Riprova"/"Esci", " Già evasa. ") go through frmMsgCom, the
// retry of rows held by others through the message box, a failed row
// through the notice frmErrAggMov; progress on frmInElab.
//
// Files: RipriDdt.cpp the selection, locks and states; RipriDdt_Movimenti.cpp
// a movement removed and its rows reversed (through UtilMovim.h);
// RipriDdt_Lotti.cpp the lot-interface table; RipriDdt_Stato.h what they share.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/linguaggio/Variant.h"

namespace dati {
class GestRecordset;
}

namespace RipriDdt {

struct ParRipristinoDdt {
  int16_t piAnno = 0;           // 0 or less: any year
  std::string psFattDocumento;  // empty: any document type
  int32_t plNumRifDa = 0;       // 0: no lower bound
  int32_t plNumRifA = 0;        // 0: no upper bound
  std::string psPreDoc;         // empty: any prefix
  int32_t plNumDocDa = 0;
  int32_t plNumDocA = 0;
  int16_t piDaElab = 0;         // always 0: restore of printed DDTs
  std::string psInterfLotti;    // "S": keep 0_RigheDdt in step
  // A DDT found no longer printed (under its lock, or by the selection
  // itself) is not told: the caller, a window that showed it printed, tells
  // it in its own words from UltimoEsito().
  bool pbCambiatoAlChiamante = false;
};

// Restores the printed DDTs of the selection; the caller re-reads them.
void RipristinoDdt(ParRipristinoDdt& pPar);

// One more failure of the run; the failures since the run started. With
// the error met, the first one of the run is kept as its cause.
void AggErrore();
void AggErrore(long plNumero, const std::string& psDescrizione);
int16_t NumErrori();

// What the last run did, for the caller to tell its user: the DDTs whose
// printed state was cleared, the movement rows taken off the stock (deleted)
// and those left in place with their movements, the movements deleted, and
// the first failure met (its number and the data layer's own description).
// The rows left count every row of the DDT's movements not reversed, those
// of the walks never begun included.
struct EsitoRipristino {
  int32_t ddtRipristinati = 0;
  long righeStornate = 0;
  long righeLasciate = 0;
  long movimentiCancellati = 0;
  long numeroErrore = 0;
  std::string causa;
  // The run lost the database server (gone, silent, refusing to connect
  // again): it tried no further row, movement nor DDT, each of which would
  // only have met it again and kept the user waiting once more.
  bool serverPerso = false;
  // The last row tried sent its commit and heard no answer: it may have
  // been reversed (it is counted among the rows left; a restore again
  // finds it done or does it).
  bool rigaIncerta = false;
  // With pbCambiatoAlChiamante: the selection found no printed DDT
  // (nessunoStampato), or the DDT locked was found deleted or in another
  // state meanwhile (statoCambiato: its key, whether its row was there,
  // and its state).
  bool nessunoStampato = false;
  bool statoCambiato = false;
  int16_t annoCambiato = 0;
  int32_t numeroCambiato = 0;
  bool trovato = true;
  std::string statoTrovato;
};
const EsitoRipristino& UltimoEsito();
// The message for the user of a run that recorded a failure: that the
// restore did not happen, or what part of it did, and why; "" when the run
// recorded none.
std::string AvvisoEsito();

// Removes the locked movement: its rows reversed and deleted, then its
// serial numbers, lot rows and header, unless a row could not be reversed
// (the movement then stays, with the rows left, and a failure is recorded).
// The lock is released in every case.
void CancMovim(int16_t& piAnno, int32_t& plNumReg, std::string& psChiaveLock, bool pbChiudi);

// Reverses and deletes the detail ("D") or level (other) rows of one
// movement, each in a transaction of its own. 0, or the error code of a
// failure before the first row. A row that could not be reversed (an
// error, or "No" to the retry question) or not reached (an error of the
// data layer between two rows; failing again at once, every row still to
// do) is left in place and counted in RigheNonStornate; the failure is
// recorded.
int32_t DisAggMovim(int16_t& piAnno, int32_t& plNumReg, dati::GestRecordset& pgRecordset,
                    std::string& psChiaveRighe, const std::string& psRighe, const vb::Variant& pvAvanzamento,
                    std::string& psChiaveTesta, bool pbCancella, const std::string& psFlagStato,
                    int16_t& piModoErrore);
// Rows left by DisAggMovim since the program started.
long RigheNonStornate();
// Run by DisAggMovim before each row is chosen (after the previous row's
// transaction), where an error of the data layer must leave that row and the
// ones after it recorded as not reversed; the fault tests raise their
// errors here. Returns the one it replaces.
using TraRighe = std::function<void()>;
TraRighe ImpostaTraRighe(TraRighe pfTraRighe);

// The lot-interface rows of the DDT standing on psChiaveDdt (the restore's
// selection): its printed number into psNumDdt; true when the DDT has
// interface lines (and the marker row was written).
bool AggInterfLotti(dati::GestRecordset& pgRecordset, const std::string& psChiaveDdt,
                    const std::string& psTrattamento, std::string& psNumDdt);
// Deletes the marker rows of the number.
void CancSegnapostoLotti(const std::string& psNumDdt);

}  // namespace RipriDdt
