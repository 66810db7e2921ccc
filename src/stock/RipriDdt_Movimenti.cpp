// The removal of a locked warehouse movement and the reversal of its rows.
#include <map>
#include <memory>
#include <optional>

#include "common/FunVarie.h"
#include "common/Globali.h"
#include "common/frmInElab.h"
#include "common/utilprg.h"
#include "platform/barre/Avanzamento.h"
#include "platform/dati/AttesaAzione.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/ErroriDati_Messaggi.h"
#include "platform/dati/GestRecordset.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Chiusura.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/MsgBox.h"
#include "platform/linguaggio/Testo.h"
#include "services/ComLock.h"
#include "services/DbDitta.h"
#include "stock/RipriDdt.h"
#include "stock/RipriDdt_Messaggi.h"
#include "stock/RipriDdt_Stato.h"
#include "stock/UtilMovim.h"

namespace RipriDdt {

namespace {

using vb::FC;

long& NonStornate() {
  static long n = 0;
  return n;
}

// The progress of the row reversal, kept for the whole program.
struct Progresso {
  std::unique_ptr<frmInElab> form;
  barre::Avanzamento avanz;
};
// Kept to the end of the program and never destroyed: the busy window must
// not outlive the toolkit into the program's exit.
Progresso& Prog() {
  static Progresso* p = new Progresso;
  return *p;
}

TraRighe& Tra() {
  static TraRighe f;
  return f;
}

}  // namespace

long RigheNonStornate() { return NonStornate(); }

TraRighe ImpostaTraRighe(TraRighe pfTraRighe) {
  TraRighe prima = std::move(Tra());
  Tra() = std::move(pfTraRighe);
  return prima;
}

int32_t DisAggMovim(int16_t& piAnno, int32_t& plNumReg, dati::GestRecordset& pgRecordset,
                    std::string& psChiaveRighe, const std::string& psRighe, const vb::Variant& /*pvAvanzamento*/,
                    std::string& psChiaveTesta, bool /*pbCancella*/, const std::string& /*psFlagStato*/,
                    int16_t& /*piModoErrore*/) {
  dati::GestRecordset& rs = pgRecordset;
  Progresso& p = Prog();
  const bool dettaglio = vb::UgualeTesto(vb::Trim(psRighe), "D");
  const std::string testo =
      messaggi::Testo(dettaglio ? MsgRipriDdt::DisaggiornamentoDettaglio : MsgRipriDdt::DisaggiornamentoLivelli);
  bool aperto = false;
  long totale = 0;
  try {
    const int32_t r = UtilMovim::ApriTestMovim(piAnno, plNumReg, rs, psChiaveTesta);
    if (r > 0) {
      if (r == dati::ErrConnessioneServer) Mod().esito.serverPerso = true;
      return r;
    }
    psChiaveRighe = rs.ApriRecordset(servizi::DbDitta(), G().gsConnAzienda, "",
                                     UtilMovim::SqlRigheMovim(piAnno, plNumReg, psRighe, "MovMagDett", "MovMagLiv"),
                                     dati::kAggiornabile);
    totale = rs.NumRecord(psChiaveRighe);
    if (!p.form) p.form = std::make_unique<frmInElab>();
    p.avanz.ApriConForm(*p.form, totale, testo, {.titolo = messaggi::Testo(MsgRipriDdt::TitoloDisaggiornamento)});
    aperto = true;
  } catch (const vb::Errore& e) {
    // A server lost is told once, in the run's account.
    if (!ServerPerso(e)) FunVarie::MsgErr(e);
    NotaCausa(e.Number(), e.Description());
    if (aperto) p.avanz.Chiudi();
    return FC().CodiceErrore(e.Number());
  }

  const std::string& kr = psChiaveRighe;
  // Rows left behind stand before the ones still to do: the next row to do
  // is always at this position.
  long lasciate = 0;
  long fatte = 0;
  // Failures to reach the next row with no row reached since.
  int guasti = 0;
  const std::string tabella = dettaglio ? "MovMagDett" : "MovMagLiv";
  // The movement's currency is the same on every row: its exchange operator
  // is read once for the walk, not once in each row's transaction.
  std::map<std::string, std::string> operatori;
  // A row's writes go to the server together, with its delete: any failure
  // undoes the row's transaction whole.
  const dati::RaccoltaScritture raccolte(servizi::DbDitta().Motore(G().gsConnAzienda), true);
  // The progressive and cost rows of the movement's articles, read once
  // for the walk rather than twice in every row's transaction. Each row
  // writes them only where they still hold what was read (another user's
  // change in between is error 3197): a row that meets one, and every row
  // after a row given up or undone, reads its own inside its transaction.
  std::unique_ptr<UtilMovim::ArchiviMovimento> archivi;
  try {
    archivi = std::make_unique<UtilMovim::ArchiviMovimento>(rs, psChiaveTesta);
  } catch (const vb::Errore&) {
    // Nothing lost: each row reads its own, as it always may.
    archivi.reset();
  }
  // Every row of the count taken at the start ends reversed or left: the
  // caller keeps the movement, and the DDT its printed state, whenever one
  // is left, so that no row not reached can outlive its deleted movement.
  while (fatte + lasciate < totale) {
    try {
      if (Tra()) Tra()();
      if (lasciate >= rs.NumRecord(kr)) break;
      rs.VaiARec(kr, lasciate);
      if (rs.FineRec(kr)) break;
      p.avanz.Titolo(testo);
      p.avanz.Avanza(totale - rs.NumRecord(kr) + lasciate + 1);
    } catch (const vb::Errore& e) {
      // The row could not be reached: it is left as a row given up, and the
      // walk goes on with the next one. Failing again at once, or on a
      // server lost (which every row would meet again, each after a wait),
      // the rows still to do are all left, rather than one message each.
      const bool perso = ServerPerso(e);
      if (!perso) FunVarie::MsgErr(e);
      const long quante = ++guasti > 1 || perso ? totale - fatte - lasciate : 1;
      lasciate += quante;
      NonStornate() += quante;
      Mod().esito.righeLasciate += quante;
      AggErrore(e.Number(), e.Description());
      continue;
    }
    guasti = 0;
    int tentativi = 0;
    bool fatta = false;
    // The walk's rows could not be read again after a row undone: the rows
    // still to do are all left.
    bool perse = false;
    // The last failure of the row, for the user's account of the restore.
    long numErr = 0;
    std::string descErr;
    for (;;) {
      // The row's own transaction, rolled back in the handler after the
      // walk's reading is let go.
      std::optional<utilprg::Transazione> trans;
      long prima = -1;
      try {
        trans.emplace();
        double l = 0, e = 0, base = -1;
        std::string tipo;
        UtilMovim::AggRigaMovim({.psDirezione = "D", .pbTabArchivio = false, .pgRecordset = rs,
                                 .psChiaveTesta = psChiaveTesta, .psChiaveRighe = kr, .psRighe = psRighe,
                                 .pbAggFornAbit = true, .piSoloCalcVal = 0, .pdValScaLire = l, .pdValSca = e,
                                 .pbAggProgr = true, .pbAggCosti = true, .pdBaseRipart = base, .psTipoRipart = tipo,
                                 .pArchivi = tentativi == 0 ? archivi.get() : nullptr, .pOperatori = &operatori});
        prima = rs.NumRecord(kr);
        rs.CancellaRecord(kr);
        if (rs.NumRecord(kr) >= prima) vb::Solleva(dati::ErrNessunRecordCorrente, messaggi::Testo(MsgRipriDdt::RigaNonCancellata));
        trans->Conferma();
        fatta = true;
        break;
      } catch (const vb::Errore& err) {
        numErr = err.Number();
        descErr = err.Description();
        // What the walk read may no longer be what the server holds.
        archivi.reset();
        trans.reset();
        // The server lost: the rows still to do are all left, untried. Each
        // would wait on it again, and each notice of it read by the user
        // would give it another wait.
        if (ServerPerso(err)) {
          const std::string& d = err.Description();
          for (const MsgErroriDati incerta : {MsgErroriDati::ConfermaIncerta, MsgErroriDati::ScritturaIncerta})
            if (d.find(messaggi::Testo(incerta)) != std::string::npos) Mod().esito.rigaIncerta = true;
          perse = true;
          break;
        }
        // A row gone from the walk's rows whose transaction did not commit is
        // still on the server, and so are its effects: the rows are read
        // again, so that it is tried again or left, never passed over.
        if (prima >= 0 && rs.NumRecord(kr) < prima) {
          try {
            rs.Riapri(kr);
          } catch (const vb::Errore& e) {
            FunVarie::MsgErr(e);
            NotaCausa(numErr, descErr);
            perse = true;
            break;
          }
        }
        const long codice = FC().CodiceErrore(err.Number());
        // The server's conflict with another session (a deadlock) is one of rows in use by others.
        if (codice == dati::ErrBloccato || codice == dati::ErrRigaCambiata || codice == dati::ErrConflittoServer) {
          const bool bloccati = codice != dati::ErrRigaCambiata;
          // The company file another program holds is no row in use by
          // others: the question names the file busy, its one cause.
          const bool fileOccupato = codice == dati::ErrBloccato && dati::DettoFileOccupato(descErr);
          if (tentativi < 10) {
            ++tentativi;
          } else {
            const std::string domanda = messaggi::Testo(fileOccupato ? MsgRipriDdt::DittaOccupataRiprova
                                                        : bloccati   ? MsgRipriDdt::DatiInUso
                                                                     : MsgRipriDdt::DatiModificati);
            if (vb::MsgBox(domanda, vb::vbQuestion + vb::vbYesNo) != vb::vbYes) break;
            // The user chose to try again: the file may be waited for once more.
            if (fileOccupato) dati::AttesaFileRiprova();
            tentativi = 1;
          }
          p.avanz.Titolo(messaggi::Testo(fileOccupato ? MsgRipriDdt::DittaOccupataTentativo
                                         : bloccati   ? MsgRipriDdt::DatiBloccatiTentativo
                                                      : MsgRipriDdt::DatiModificatiTentativo,
                                         {testo, std::to_string(tentativi)}));
          continue;
        }
        try {
          UtilMovim::MostraErrAggMov(
              messaggi::Testo(MsgRipriDdt::ErroreCodice, {std::to_string(codice), err.Description()}),
              messaggi::Testo(MsgRipriDdt::TitoloErroreDisaggiornamento), rs, psChiaveTesta, kr, tabella);
        } catch (const vb::Errore&) {
          // The message could not be shown either: the restore stops here all the same.
        }
        break;
      }
    }
    if (perse) {
      const long quante = totale - fatte - lasciate;
      lasciate += quante;
      NonStornate() += quante;
      Mod().esito.righeLasciate += quante;
      AggErrore(numErr, descErr);
      break;
    }
    if (fatta) {
      ++fatte;
      ++Mod().esito.righeStornate;
    } else {
      // Given up: the row keeps its effect and stays with its movement;
      // the DDT keeps its printed state.
      ++lasciate;
      ++NonStornate();
      ++Mod().esito.righeLasciate;
      AggErrore(numErr, descErr);
    }
  }
  p.avanz.Chiudi();
  return 0;
}

void CancMovim(int16_t& piAnno, int32_t& plNumReg, std::string& psChiaveLock, bool pbChiudi) {
  Modulo& m = Mod();
  {
    int16_t nuovo = 0;
    std::string utente, gestione = "M", varie, descrizione;
    long errore = 0;
    if (ComLock::BloccaDoc({.psStato = "6", .psTipo = "M", .piAnno = piAnno, .plNumReg = plNumReg, .piNuovo = nuovo,
                            .piMsg = -1, .psKey = psChiaveLock, .psNomeDoc = messaggi::Testo(MsgRipriDdt::NomeMovimento), .psUtente = utente,
                            .psGestione = gestione, .psVarie = varie, .plErrore = &errore,
                            .psDescErrore = &descrizione}) > 0) {
      if (FC().CodiceErrore(errore) == dati::ErrConnessioneServer) Mod().esito.serverPerso = true;
      AggErrore(errore, descrizione);
      ComLock::SbloccaDoc(&psChiaveLock, pbChiudi ? -1 : 0);
      return;
    }
  }
  std::string kt, krLiv, krDett;
  auto chiudi = [&] {
    for (std::string* k : {&kt, &krLiv, &krDett}) {
      if (k->empty()) continue;
      vb::ChiudiComunque([&] { m.rs.ChiudiRecordset(*k); });
      k->clear();
    }
  };
  try {
    const long primaFallite = NonStornate();
    const std::string anno = FC().ValoreSql(vb::Variant(piAnno), vb::vbInteger);
    const std::string num = FC().ValoreSql(vb::Variant(static_cast<long>(plNumReg)), vb::vbLong);
    int16_t modo = 0;
    int32_t esitoLiv = 0;
    if (m.livelli == "S") esitoLiv = DisAggMovim(piAnno, plNumReg, m.rs, krLiv, "L", vb::Variant(true), kt, true, "2", modo);
    // Level rows left behind keep their detail rows, through which they are
    // found again by a later restore.
    int32_t esitoDett = 0;
    if (esitoLiv == 0 && NonStornate() == primaFallite)
      esitoDett = DisAggMovim(piAnno, plNumReg, m.rs, krDett, "D", vb::Variant(true), kt, true, "2", modo);
    dati::GestDatabase& db = servizi::DbDitta();
    const std::string& conn = G().gsConnAzienda;
    if (esitoLiv != 0 || esitoDett != 0 || NonStornate() != primaFallite) {
      // Rows left: the movement stays whole around them for a later restore.
      if (esitoLiv != 0 || esitoDett != 0) AggErrore();
    } else {
      // Level rows nobody reversed (levels not kept) go with their movement.
      if (m.livelli != "S")
        db.EseguiSql(conn, "Delete from MovMagLiv Where Anno = " + anno + " And NumReg = " + num);
      db.EseguiSql(conn, std::string("Delete from MovMagMatr") + " Where anno = " + anno + " And numreg = " + num);
      db.EseguiSql(conn, std::string("Delete from MovMagRintraccia") + " Where anno = " + anno + " And numreg = " + num);
      db.EseguiSql(conn, std::string("DELETE MovMagTes.*") + " FROM" + " MovMagTes" + " WHERE" + " MovMagTes.Anno=" +
                             anno + " AND MovMagTes.NumReg=" + num);
      ++m.esito.movimentiCancellati;
    }
  } catch (...) {
    ComLock::SbloccaDoc(&psChiaveLock, pbChiudi ? -1 : 0);
    chiudi();
    throw;
  }
  ComLock::SbloccaDoc(&psChiaveLock, pbChiudi ? -1 : 0);
  chiudi();
}

}  // namespace RipriDdt
