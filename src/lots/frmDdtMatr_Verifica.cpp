// The check of a serial row before it is stored, against the registered
// warehouse movements (MovMagMatr, MovMagDett, MovMagTes): a serial known
// under another article, and the state the DDT gives it between the
// serial's previous and next movement of the line's article. The serial
// rows of DDTs are not part of that history.
#include "common/Globali.h"
#include "common/frmMsgCom.h"
#include "lots/MatrRegole.h"
#include "lots/frmDdtMatr.h"
#include "lots/frmDdtMatr_Messaggi.h"
#include "platform/dati/GestRecordset.h"
#include "platform/funzioni/Confronti.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Testo.h"
#include "platform/ui/Griglia.h"
#include "services/DbDitta.h"

namespace {

using vb::FC;
using vb::Uguale;
// The queries below splice values into their text, so each value becomes a literal through
// ValoreSql with its type tag; adding a raw string to a query would bypass that formatting.
std::string SqlT(const std::string& v) { return FC().ValoreSql(vb::Variant(v), vb::vbString); }
std::string SqlD(const vb::Date& d) { return FC().ValoreSql(vb::Variant(d), vb::vbDate); }

// The first row `sql` selects in the company, handed to `leggi` (the
// recordset and its key); false when it selects none.
template <class Fn>
bool PrimaRiga(const std::string& sql, Fn leggi) {
  dati::GestRecordset rs;
  const std::string k = rs.ApriRecordset(servizi::DbDitta(), G().gsConnAzienda, "", sql);
  bool trovato = false;
  try {
    // `leggi` runs only when a row exists, so whatever it fills keeps its earlier value when the
    // answer is false.
    if (!rs.NessunRecord(k)) {
      trovato = true;
      leggi(rs, k);
    }
  } catch (...) {
    // Reading or converting a field inside `leggi` may throw; the recordset is closed on this path
    // too, and the error goes on to the caller.
    rs.ChiudiRecordset(k);
    throw;
  }
  rs.ChiudiRecordset(k);
  return trovato;
}

// Both questions of VerifUpdate pass through here and so share one default button; a false answer
// makes the caller refuse the row.
bool Domanda(const std::string& testo) {
  return frmMsgCom::Conferma(testo, {.comDefault = 2});
}

// The movement of the serial for the article nearest to the date: the
// latest on or before it, or the earliest after it; the registration
// number, then the line, break ties of one date.
bool Movimento(const std::string& matricola, const std::string& articolo, const vb::Date& data, bool successivo,
               std::string& stato, vb::Date& dataMov, int32_t& numReg) {
  // Comparison and sort direction must change together for TOP 1 to pick the nearest row. With
  // movements on the 3rd, 10th and 15th and a line dated the 10th, "<=" with "desc" gives the
  // 10th, while ">" ascending gives the 15th. A movement on the line's own date therefore counts
  // as previous.
  const std::string ordine = successivo ? "" : " desc";
  // A line is tied to its serial and its header by number and year together, since the number
  // alone is not the join key. Nothing is selected from Articoli, yet its inner join drops
  // movements whose article has no record there.
  const std::string sql =
      std::string("SELECT TOP 1 MovMagMatr.TipOpe, MovMagTes.DataReg, MovMagTes.NumReg") +
      " FROM ((MovMagMatr INNER JOIN MovMagDett" + " ON MovMagMatr.RigLiv = MovMagDett.RigLiv" +
      " AND MovMagMatr.NumReg = MovMagDett.NumReg" + " AND MovMagMatr.Anno = MovMagDett.Anno)" +
      " INNER JOIN MovMagTes" + " ON MovMagDett.NumReg = MovMagTes.NumReg" + " AND MovMagDett.Anno = MovMagTes.Anno)" +
      " INNER JOIN Articoli" + " ON Articoli.Articolo = MovMagDett.Articolo" +
      " Where MovMagMatr.Matricola = " + SqlT(matricola) + " AND MovMagDett.Articolo = " + SqlT(articolo) +
      " AND MovMagTes.DataReg " + (successivo ? "> " : "<= ") + SqlD(data) + " ORDER BY MovMagTes.DataReg" + ordine +
      ", MovMagDett.NumReg" + ordine + ", MovMagDett.Anno" + ordine + ", MovMagDett.RigLiv" + ordine;
  return PrimaRiga(sql, [&](dati::GestRecordset& rs, const std::string& k) {
    stato = vb::TestoNullVuoto(rs.LeggiCampo(k, "TipOpe"));
    dataMov = FC().ValData(rs.LeggiCampo(k, "DataReg")).ToDate();
    numReg = FC().ValLong(rs.LeggiCampo(k, "NumReg"));
  });
}

}  // namespace

// Runs Movimento twice for the form's osArticolo and otDataMov, which must be set beforehand.
// Results go through locals and are copied only when a row is found, so the caller's state, date
// and number stay untouched otherwise and only the two flags say whether they mean anything.
void frmDdtMatr::CercaStati(const std::string& psMatricola, bool& pbTrovPrec, std::string& psStatoPrec,
                            vb::Date& ptDataPrec, int32_t& plNumRegPrec, bool& pbTrovSucc, std::string& psStatoSucc,
                            vb::Date& ptDataSucc, int32_t& plNumRegSucc) {
  // Lowered before the queries, so that a search ended by an error reads as not found.
  pbTrovPrec = false;
  pbTrovSucc = false;
  try {
    std::string s;
    vb::Date d;
    int32_t n = 0;
    if (Movimento(psMatricola, osArticolo, otDataMov, false, s, d, n)) {
      pbTrovPrec = true;
      psStatoPrec = s;
      ptDataPrec = d;
      plNumRegPrec = n;
    }
    if (Movimento(psMatricola, osArticolo, otDataMov, true, s, d, n)) {
      pbTrovSucc = true;
      psStatoSucc = s;
      ptDataSucc = d;
      plNumRegSucc = n;
    }
  } catch (...) {
    // The error is shown here and goes no further: the caller continues with whatever was found
    // before it.
    frmMsgCom::MsgErrfrm();
  }
}

// Compares against the article now in box 20 and sets no date limit, so a movement of any date
// counts. Without an ORDER BY, when several other articles carry the serial, the one returned for
// the message is whichever row comes first. psArt is written only on true.
bool frmDdtMatr::CercaAltroArt(const std::string& psMatr, std::string& psArt) {
  const std::string sql = std::string("SELECT MovMagDett.Articolo") + " FROM MovMagMatr INNER JOIN MovMagDett" +
                          " ON MovMagMatr.RigLiv = MovMagDett.RigLiv" + " AND MovMagMatr.NumReg = MovMagDett.NumReg" +
                          " AND MovMagMatr.Anno = MovMagDett.Anno" + " Where MovMagMatr.Matricola = " + SqlT(psMatr) +
                          " and MovMagDett.Articolo <> " + SqlT(txt(20).Text());
  return PrimaRiga(sql, [&](dati::GestRecordset& rs, const std::string& k) {
    psArt = vb::TestoNullVuoto(rs.LeggiCampo(k, "Articolo"));
  });
}

// Gives back the serial as it is stored, not as it was asked for, since the two may differ in
// spelling where the database compares them as equal. Movements are searched before the DDT
// serials, and the first non-empty value wins; empty text means neither table has it.
std::string frmDdtMatr::MatricolaNota(const std::string& psMatr) {
  for (const char* tabella : {"MovMagMatr", "DdtMatr"}) {
    dati::GestRecordset rs;
    const std::string k =
        rs.ApriRecordset(servizi::DbDitta(), G().gsConnAzienda, "",
                         std::string("Select Matricola from ") + tabella + " Where Matricola = " + SqlT(psMatr));
    std::string nota;
    try {
      if (!rs.NessunRecord(k)) nota = vb::TestoNullVuoto(rs.LeggiCampo(k, "Matricola"));
    } catch (...) {
      rs.ChiudiRecordset(k);
      throw;
    }
    rs.ChiudiRecordset(k);
    if (!nota.empty()) return nota;
  }
  return {};
}

// Keeps one spelling per serial. If "AB12" is stored and both the query and UgualeTesto accept
// "ab12" as equal, typing " ab12 " returns "AB12". An unknown serial comes back exactly as typed,
// outer spaces included, and a blank one is returned without a query.
std::string frmDdtMatr::MatricolaDaScrivere(const std::string& psMatr) {
  if (vb::Trim(psMatr).empty()) return psMatr;
  const std::string nota = MatricolaNota(vb::Trim(psMatr));
  return !nota.empty() && vb::UgualeTesto(vb::Trim(psMatr), vb::Trim(nota)) ? nota : psMatr;
}

bool frmDdtMatr::DatiValidi(int, bool, bool) {
  if (miInVerifica == 1) return true;
  miInVerifica = 1;
  // No serial is refused cell by cell: the row check does the work.
  miInVerifica = 0;
  return true;
}

// True lets the row be stored. The serial rules run when the loop reaches the Matricola column, so
// they do not run if that column is locked.
bool frmDdtMatr::VerifUpdate() {
  ui::Griglia& g = dbgRiga();
  const std::string matricola = MatricolaCorrente();
  for (int c = 0; c < g.NumColonne(); ++c) {
    if (g.Colonna(c).Locked) continue;
    // Puts the grid on the column at fault and yields false, so a refusal is a single return.
    auto rifiuta = [&]() {
      g.SetCol(c);
      return false;
    };
    if (!DatiValidi(c, false, false)) return rifiuta();
    if (!Uguale(g.Colonna(c).DataField, "Matricola")) continue;
    if (FC().Vuoto(vb::Variant(matricola))) {
      frmMsgCom::Avviso(messaggi::Testo(MsgDdtMatr::MatricolaObbligatoria));
      return false;
    }
    // Three settings: "N" skips the search, "S" refuses a serial found under another article, and
    // any other value leaves the decision to the user.
    if (!Uguale(osMatrUnica, "N")) {
      std::string altro;
      if (CercaAltroArt(matricola, altro)) {
        if (Uguale(osMatrUnica, "S")) {
          frmMsgCom::Avviso(messaggi::Testo(MsgDdtMatr::MatricolaGiaUsata, {altro}));
          return rifiuta();
        }
        if (!Domanda(messaggi::Testo(MsgDdtMatr::ConfermaMatricolaGiaUsata, {altro}))) return rifiuta();
      }
    }
    if (Uguale(osMatrSegnTipOpe, "S") && !matricola.empty()) {
      bool trovP = false, trovS = false;
      std::string statoP, statoS;
      vb::Date dataP, dataS;
      int32_t numP = 0, numS = 0;
      CercaStati(matricola, trovP, statoP, dataP, numP, trovS, statoS, dataS, numS);
      // The absence of a previous movement reaches VerifMatrTipOpe as an empty state; for the next
      // movement trovS is passed along to say so.
      if (!trovP) statoP.clear();
      const int16_t esito = AziendaUtil::VerifMatrTipOpe(osTipOpe, statoP, statoS, osMatrGuastoNoScar, trovS);
      std::string m;
      // Result 1 concerns the previous movement, 2 the next one; other values leave `m` empty and
      // the row passes. With 1 and no previous movement there is no number or date to quote (numP
      // is still 0), hence the separate text.
      if (esito == 1 && !trovP)
        m = messaggi::Testo(MsgDdtMatr::MancanoPrecedenti);
      else if (esito == 1)
        m = messaggi::Testo(MsgDdtMatr::IncompatibilePrecedente,
                            {std::to_string(numP), dataP.ToDateText(), AziendaUtil::DecodMatrTipOpe(statoP, false)});
      else if (esito == 2)
        m = messaggi::Testo(MsgDdtMatr::IncompatibileSuccessivo,
                            {std::to_string(numS), dataS.ToDateText(), AziendaUtil::DecodMatrTipOpe(statoS, false)});
      // An incompatible state is a warning the user may override, unlike the outright refusal
      // under "S" above.
      if (!m.empty() && !Domanda(messaggi::Testo(MsgDdtMatr::ConfermaInserimento, {m}))) return rifiuta();
    }
  }
  return true;
}
