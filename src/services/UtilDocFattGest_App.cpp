// The working copies of a document's rows: filled under the document lock
// when its lines open, copied back when they close with saving, emptied
// when they close.
//
// The document lock keeps every other program off the document; the
// transactions here keep the document whole against this program's own
// failures: a fill or a commit that stops half-way (an error, the program
// killed) leaves the committed rows as they were.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/FunVarie.h"
#include "common/Globali.h"
#include "common/utilprg.h"
#include "platform/dati/GestRecordset.h"
#include "platform/dati/Motore.h"
#include "platform/dati/MotoreOdbc.h"
#include "platform/dati/Registro.h"
#include "platform/dati/Transazioni.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Chiusura.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/MsgBox.h"
#include "platform/linguaggio/Testo.h"
#include "services/Avvisi.h"
#include "services/ComLock.h"
#include "services/DbDitta.h"
#include "services/Impostazioni.h"
#include "services/Servizi_Messaggi.h"
#include "services/UtilDocFattGest.h"
#include "services/UtilDocFattGest_Trans.h"

namespace UtilDocFattGest {

namespace {

using vb::FC;

// The state of the lock held under psChiave rewritten; true when done.
bool CambiaStato(const std::string& psStato, const std::string& psTipo, int16_t piAnno, int32_t plNumRif,
                 std::string& psChiave, const std::string& psTestoDoc) {
  int16_t nuovo = 0;
  std::string utente, gestione, varie;
  return ComLock::BloccaDoc({.psStato = psStato, .psTipo = psTipo, .piAnno = piAnno, .plNumReg = plNumRif,
                             .piNuovo = nuovo, .piMsg = -1, .psKey = psChiave, .psNomeDoc = psTestoDoc,
                             .psUtente = utente, .psGestione = gestione, .psVarie = varie}) == ComLock::kBloccoPreso;
}

// The same, silent: a state that cannot be written raises what the lock
// met, for the caller to tell with the rest of its failure.
void StatoOErrore(const std::string& psStato, const std::string& psTipo, int16_t piAnno, int32_t plNumRif,
                  std::string& psChiave, const std::string& psTestoDoc) {
  int16_t nuovo = 0;
  std::string utente, gestione, varie, descrizione;
  long numero = 0;
  if (ComLock::BloccaDoc({.psStato = psStato, .psTipo = psTipo, .piAnno = piAnno, .plNumReg = plNumRif,
                          .piNuovo = nuovo, .piMsg = 0, .psKey = psChiave, .psNomeDoc = psTestoDoc, .psUtente = utente,
                          .psGestione = gestione, .psVarie = varie, .plErrore = &numero,
                          .psDescErrore = &descrizione}) != ComLock::kBloccoPreso)
    throw vb::Errore(numero != 0 ? numero : vb::ErrChiamataNonValida,
                     descrizione.empty() ? messaggi::Testo(MsgServizi::BloccoNonAggiornato) : descrizione);
}

bool Dato(const vb::Variant& v) { return !v.IsMissing() && !v.IsEmpty() && !v.IsNull(); }

// A working table's name ends in "app", in any letter case.
bool NomeApp(const std::string& psNome) {
  const std::string n = vb::Trim(psNome);
  return n.size() >= 3 && vb::UgualeTesto(n.substr(n.size() - 3), "app");
}

void NomeNonValido() { vb::MsgBox(messaggi::Testo(MsgServizi::NomeFileNonValido)); }

// The document's rows of one table, each row the text of its values over
// the columns both tables have, in a stable order.
std::vector<std::string> RigheDoc(const std::string& psTab, const std::string& psAltra, int16_t piAnno,
                                  int32_t plNumRif, const std::string& psColonna) {
  dati::Connessione& c = servizi::DbDitta().EseguiSqlDb(G().gsConnAzienda);
  const dati::TabellaCat* tab = c.LeggiCatalogo().Tabella(vb::Trim(psTab));
  const dati::TabellaCat* altra = c.LeggiCatalogo().Tabella(vb::Trim(psAltra));
  if (!tab || !altra) vb::Solleva(dati::ErrTabellaInesistente, messaggi::Testo(MsgServizi::TabellaNonTrovata, {tab ? psAltra : psTab}));
  std::vector<std::string> colonne;
  for (const dati::ColonnaCat& col : tab->colonne)
    if (altra->Colonna(col.nome) >= 0) colonne.push_back(col.nome);
  std::string sql = "Select " + vb::Join(colonne, ", ") + " from " + psTab + " Where Anno = " +
                    FC().ValoreSql(piAnno, vb::vbInteger) + " And " + psColonna + " = " +
                    FC().ValoreSql(plNumRif, vb::vbLong) + " Order By " + vb::Join(colonne, ", ");
  dati::GestRecordset rs;
  const std::string k = rs.ApriRecordset(servizi::DbDitta(), G().gsConnAzienda, "", sql);
  std::vector<std::string> righe;
  try {
    for (; !rs.NessunRecord(k) && !rs.FineRec(k); rs.ProssimoRec(k)) {
      std::string riga;
      for (const std::string& col : colonne) {
        const vb::Variant v = rs.LeggiCampoNull(k, col);
        riga += (v.IsNull() ? std::string("\x01") : v.ToString()) + "\x02";
      }
      righe.push_back(std::move(riga));
    }
  } catch (...) {
    vb::ChiudiComunque([&] { rs.ChiudiRecordset(k); });
    throw;
  }
  rs.ChiudiRecordset(k);
  return righe;
}

// The committed rows of the document are its working rows: a commit whose
// answer was lost went through. Read on the connection taken up again.
bool CommittateComeApp(int16_t piAnno, int32_t plNumRif) {
  const Globali& g = G();
  const struct {
    const std::string& tab;
    const std::string& app;
    bool numRif;
  } coppie[] = {{g.gsTabDett, g.gsTabDettApp, true},
                {g.gsTabLiv, g.gsTabLivApp, true},
                {g.gsTabMatr, g.gsTabMatrApp, true},
                {g.gsTabRintraccia, g.gsTabRintracciaApp, false}};
  for (const auto& c : coppie) {
    if (FC().Vuoto(c.tab) || FC().Vuoto(c.app)) continue;
    const std::string colonna = c.numRif ? "NumRif" : "NumReg";
    if (RigheDoc(c.tab, c.app, piAnno, plNumRif, colonna) != RigheDoc(c.app, c.tab, piAnno, plNumRif, colonna))
      return false;
  }
  return true;
}

void SvuotaTutte(int16_t piAnno, int32_t plNumRif) {
  const Globali& g = G();
  SvuotaApp({.piAnno = piAnno, .plNumRif = plNumRif, .pvTabRighe = g.gsTabDettApp, .pvTabLiv = g.gsTabLivApp,
             .pvTabMatr = g.gsTabMatrApp, .pvTabRintraccia = g.gsTabRintracciaApp});
}

}  // namespace

vb::Variant PrepDocApp(const std::string& psTipo, const std::string& psTestoDoc, int16_t piAnno, int32_t plNumRif,
                       const vb::Variant& pvGestione, int16_t piModo, std::string& psChiaveLock) {
  const Globali& g = G();
  FunVarie::ConClessidra clessidra;
  const bool modificate = piModo > 1;
  {
    int16_t nuovo = -1;
    std::string utente, gestione = vb::Trim(vb::TestoOVuoto(pvGestione)), varie;
    if (ComLock::BloccaDoc({.psStato = modificate ? "9" : "0", .psTipo = psTipo, .piAnno = piAnno, .plNumReg = plNumRif,
                            .piNuovo = nuovo, .piMsg = -1, .psKey = psChiaveLock, .psNomeDoc = psTestoDoc,
                            .psUtente = utente, .psGestione = gestione, .psVarie = varie}) > 0)
      return false;
  }
  // From here on the lock is this program's: a failure gives it back with
  // no working rows of the document, so that the next opening finds the
  // document as it was.
  bool pronta = false;
  try {
    utilprg::Transazione t;
    SvuotaTutte(piAnno, plNumRif);
    bool copiate = CopiaRighe(piAnno, plNumRif, g.gsTabDett, g.gsTabDettApp, true, true).ToInt() == 0;
    if (copiate && !FC().Vuoto(g.gsTabMatr))
      copiate = CopiaRighe(piAnno, plNumRif, g.gsTabMatr, g.gsTabMatrApp, true, true).ToInt() == 0;
    if (copiate && !FC().Vuoto(g.gsTabRintraccia))
      copiate = CopiaRighe(piAnno, plNumRif, g.gsTabRintraccia, g.gsTabRintracciaApp, true, false).ToInt() == 0;
    if (copiate) copiate = CopiaRighe(piAnno, plNumRif, g.gsTabLiv, g.gsTabLivApp, true, true).ToInt() == 0;
    if (copiate) {
      t.Conferma();
      pronta = CambiaStato(modificate ? "A" : "7", psTipo, piAnno, plNumRif, psChiaveLock, psTestoDoc);
    }
  } catch (const vb::Errore& e) {
    Avvisi::MsgErrfrm(e);
  }
  if (pronta) return true;
  try {
    SvuotaTutte(piAnno, plNumRif);
  } catch (...) {
    // Working rows left over are emptied again when the document is next opened; the lock must go
    // regardless.
  }
  ComLock::SbloccaDoc(&psChiaveLock);
  return false;
}

namespace {

void SvuotaTabelle(const ParSvuotaApp& a) {
  const auto& [piAnno, plNumRif, pvTabRighe, pvTabLiv, pvRigLiv, pbVerifApp, pvTabMatr, pvTabRintraccia] = a;
  const bool riga = Dato(pvRigLiv);
  auto canc = [&](const std::string& tabella, const char* colonna, bool perRiga) {
    std::string sql = "Delete from " + tabella + " Where Anno = " + FC().ValoreSql(piAnno, vb::vbInteger) + " AND " +
                      colonna + " = " + FC().ValoreSql(plNumRif, vb::vbLong);
    if (perRiga) sql += " AND RigLiv = " + FC().ValoreSql(FC().ValLong(pvRigLiv), vb::vbLong);
    servizi::DbDitta().EseguiSql(G().gsConnAzienda, sql);
  };
  // The level rows before the lines: a lines table refused by its name
  // still leaves the level rows cleared.
  if (Dato(pvTabLiv)) {
    const std::string t = vb::TestoOVuoto(pvTabLiv);
    if (pbVerifApp && !NomeApp(t)) return NomeNonValido();
    canc(t, "NumRif", riga);
  }
  // The lines go for the whole document: a caller clearing one line's
  // dependent rows leaves the lines table out.
  if (Dato(pvTabRighe)) {
    const std::string t = vb::TestoOVuoto(pvTabRighe);
    if (pbVerifApp && !NomeApp(t)) return NomeNonValido();
    canc(t, "NumRif", false);
  }
  // Serial numbers and lots are only ever cleared in their working tables.
  if (!pvTabMatr.IsMissing()) {
    const std::string t = vb::TestoOVuoto(pvTabMatr);
    if (FC().Vuoto(t)) return;
    if (!NomeApp(t)) return NomeNonValido();
    canc(t, "NumRif", riga);
  }
  if (!pvTabRintraccia.IsMissing()) {
    const std::string t = vb::TestoOVuoto(pvTabRintraccia);
    if (FC().Vuoto(t)) return;
    if (!NomeApp(t)) return NomeNonValido();
    canc(t, "NumReg", riga);
  }
}

}  // namespace

void SvuotaApp(const ParSvuotaApp& a) {
  // The tables in one unit of work: while the document's lock is held, its
  // one check (ComLock's fence) stands for all of them, and they go
  // together or stay together.
  dati::IniziaTransWorkspace();
  try {
    SvuotaTabelle(a);
  } catch (...) {
    dati::AnnullaTransWorkspace();
    throw;
  }
  dati::ConfermaTransWorkspace();
}

vb::Variant SalvaDocApp(int16_t piAnno, int32_t plNumRif, std::string& psChiaveLock,
                        const std::function<void()>& pScriviDopo, std::optional<vb::Errore>* pErrore,
                        bool* pIncerto) {
  const Globali& g = G();
  if (pIncerto) *pIncerto = false;
  FunVarie::ConClessidra clessidra;
  try {
    // Left in "B" when the commit does not go through: the committed rows
    // are whole, the working rows are the user's changes.
    StatoOErrore("B", g.gsTipoDoc, piAnno, plNumRif, psChiaveLock, g.gsNomeDoc);
    // The committed rows are deleted and written again in one transaction,
    // with what of the document follows them: another program reads the
    // document either as it was or as saved, and a program stopped half-way
    // (an error, a full disk, the server gone, killed) leaves it as it was.
    utilprg::Transazione t;
    SvuotaApp({.piAnno = piAnno, .plNumRif = plNumRif, .pvTabRighe = g.gsTabDett, .pvTabLiv = g.gsTabLiv,
               .pbVerifApp = false});
    const std::string anno = FC().ValoreSql(piAnno, vb::vbInteger), numero = FC().ValoreSql(plNumRif, vb::vbLong);
    if (!FC().Vuoto(g.gsTabMatr))
      servizi::DbDitta().EseguiSql(g.gsConnAzienda,
                                   "Delete from " + g.gsTabMatr + " Where anno = " + anno + " And NumRif = " + numero);
    if (!FC().Vuoto(g.gsTabRintraccia))
      servizi::DbDitta().EseguiSql(
          g.gsConnAzienda, "Delete from " + g.gsTabRintraccia + " Where anno = " + anno + " And NumReg = " + numero);
    // The working rows stay until the commit is known: should its answer
    // be lost, they are what the committed rows are compared with, and
    // what another try commits again.
    CopiaDocumento(piAnno, plNumRif, g.gsTabDettApp, g.gsTabDett, true);
    CopiaDocumento(piAnno, plNumRif, g.gsTabLivApp, g.gsTabLiv, true);
    if (!FC().Vuoto(g.gsTabMatr)) CopiaDocumento(piAnno, plNumRif, g.gsTabMatrApp, g.gsTabMatr, true);
    if (!FC().Vuoto(g.gsTabRintraccia))
      CopiaDocumento(piAnno, plNumRif, g.gsTabRintracciaApp, g.gsTabRintraccia, false);
    if (pScriviDopo) pScriviDopo();
    const int livello = dati::LivelloTransWorkspace();
    try {
      t.Conferma();
    } catch (const vb::Errore& e) {
      // The commit itself failed when it may have stored the work: the
      // connection lost, or the server cancelling it (its time limit met
      // at the commit). Read back (on the connection taken up again after
      // a loss), the committed rows equal to the working ones say it was;
      // anything else (a difference, the server still away) leaves the
      // commit's own error to the caller.
      bool fatto = false;
      // A commit the lost session never got (its end was the answer) stored nothing.
      const bool forse = (e.Number() == dati::ErrConnessioneServer && !dati::ConfermaMaiInviata(e)) ||
                         e.Number() == dati::ErrAnnullataServer;
      if (forse && livello == 1 && dati::LivelloTransWorkspace() == 0) try {
          fatto = CommittateComeApp(piAnno, plNumRif);
        } catch (const vb::Errore&) {
          // Not readable yet: the commit's error stands, its outcome unknown.
          if (pIncerto && e.Number() == dati::ErrConnessioneServer) *pIncerto = true;
        }
      if (!fatto) throw;
      dati::RegistraGuasto("DDT", "Righe: errore alla conferma, le righe risultano salvate", e.Description());
    }
  } catch (const vb::Errore& e) {
    if (pErrore)
      *pErrore = e;
    else
      Avvisi::MsgErrfrm(e);
    return false;
  } catch (const std::exception& e) {
    // Whatever else stops the commit undoes it the same way.
    const vb::Errore errore(vb::ErrChiamataNonValida, e.what());
    if (pErrore)
      *pErrore = errore;
    else
      Avvisi::MsgErrfrm(errore);
    return false;
  }
  // The working serials and lots go once the commit is known (kept until
  // then, they are what a commit whose answer was lost is compared with);
  // the lines and level rows stay for the window to clear. The lines are
  // saved whatever this meets: a failure is tidying up left for the next
  // opening, which replaces the working rows, and goes to the log.
  try {
    auto tabella = [](const std::string& tab, const std::string& app) {
      return FC().Vuoto(tab) ? vb::Variant(vb::Missing) : vb::Variant(app);
    };
    if (!FC().Vuoto(g.gsTabMatr) || !FC().Vuoto(g.gsTabRintraccia))
      SvuotaApp({.piAnno = piAnno, .plNumRif = plNumRif, .pvTabMatr = tabella(g.gsTabMatr, g.gsTabMatrApp),
                 .pvTabRintraccia = tabella(g.gsTabRintraccia, g.gsTabRintracciaApp)});
  } catch (const vb::Errore& e) {
    dati::RegistraGuasto("DDT", "Matricole e lotti di lavoro non svuotati dopo il salvataggio", e.Description());
  }
  // "8" once the committed rows are the working rows. Written inside the
  // transaction, a rollback would leave the held lock row out of step with
  // the table, and every later state change of it refused. A failure here
  // is not the user's to read: the lines are saved, and the lock, in "B"
  // still, goes with the release that follows (or is taken over by this
  // program's next lock of the document). It goes to the log.
  try {
    StatoOErrore("8", g.gsTipoDoc, piAnno, plNumRif, psChiaveLock, g.gsNomeDoc);
  } catch (const vb::Errore& e) {
    dati::RegistraGuasto("DDT", "Stato del blocco del documento non aggiornato dopo il salvataggio",
                         e.Description());
  }
  return true;
}

}  // namespace UtilDocFattGest
