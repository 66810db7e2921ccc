// The restore of printed DDTs: selection, locks, states.
#include "stock/RipriDdt.h"

#include <algorithm>
#include <vector>

#include "common/AziendaUtil.h"
#include "common/Comuni_Messaggi.h"
#include "common/FunVarie.h"
#include "common/Globali.h"
#include "common/frmInElab.h"
#include "common/frmMsgCom.h"
#include "common/utilprg.h"
#include "platform/barre/Avanzamento.h"
#include "platform/dati/ErroriDati_Messaggi.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/MotoreOdbc.h"
#include "platform/dati/Registro.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Testo.h"
#include "services/CambiDdt.h"
#include "services/ComLock.h"
#include "services/DbDitta.h"
#include "services/Impostazioni.h"
#include "stock/RipriDdt_Messaggi.h"
#include "stock/RipriDdt_Stato.h"

namespace RipriDdt {

namespace {

using vb::FC;
std::string Tx(const std::string& v) { return FC().ValoreSql(vb::Variant(v), vb::vbString); }
std::string In(int16_t v) { return FC().ValoreSql(vb::Variant(v), vb::vbInteger); }
std::string Lg(int32_t v) { return FC().ValoreSql(vb::Variant(static_cast<long>(v)), vb::vbLong); }

// A new lock of the restore ("Gestione" 1). True when taken; false when the
// user chose "Esci" or the lock failed (a failure is then recorded). A
// lock of an earlier restore whose program is verifiably gone is taken
// over: what it marks is completed now.
bool Blocca(const std::string& psTipo, int16_t piAnno, int32_t plNum, const std::string& psNome, MsgRipriDdt pInUso,
            const std::string& psPadreTipo, int16_t piPadreAnno, int32_t plPadreNum, std::string& psChiave) {
  for (;;) {
    int16_t nuovo = -1;
    std::string utente, gestione = "1", varie, descrizione, chi;
    long errore = 0;
    const int16_t esito = ComLock::BloccaDoc({.psStato = "0", .psTipo = psTipo, .piAnno = piAnno, .plNumReg = plNum,
                                              .piNuovo = nuovo, .piMsg = 0, .psKey = psChiave, .psNomeDoc = psNome,
                                              .psUtente = utente, .psGestione = gestione, .psVarie = varie,
                                              .psPadreTipo = psPadreTipo, .piPadreAnno = piPadreAnno,
                                              .plPadreNumReg = plPadreNum, .plErrore = &errore,
                                              .psDescErrore = &descrizione, .psDetentore = &chi,
                                              .riprendiRipristino = true});
    if (esito == ComLock::kBloccoPreso) return true;
    // Nothing of ours stands under the key of a refused lock.
    ComLock::SbloccaDoc(&psChiave);
    // Only a duplicate key is another user's lock taken at the same moment:
    // a call to the server that failed (the connection lost) is a failure,
    // which trying again would only repeat.
    const bool conteso = esito == ComLock::kBloccoConteso && errore != dati::ErrOdbc;
    if (esito == ComLock::kBloccoInUso || conteso) {
      if (frmMsgCom::msgCom(messaggi::Testo(pInUso, {chi}), messaggi::Testo(MsgComuni::ComRiprova),
                            messaggi::Testo(MsgComuni::ComEsci)) == 1)
        continue;
      return false;
    }
    AggErrore(errore, descrizione);
    return false;
  }
}

// The restore's step written on its DDT's lock, for the recovery utility
// to tell where a restore stopped. Not the user's to read when it fails:
// the work goes on (or stops) by its own writes, and the user reads their
// outcome; the failure goes to the log.
void StatoBlocco(const std::string& psStato, std::string& psChiave) {
  int16_t nuovo = 0;
  std::string utente, gestione = "1", varie, descrizione;
  long errore = 0;
  if (ComLock::BloccaDoc({.psStato = psStato, .psTipo = "D", .piAnno = 0, .plNumReg = 0, .piNuovo = nuovo, .piMsg = 0,
                          .psKey = psChiave, .psNomeDoc = messaggi::Testo(MsgRipriDdt::NomeDdt), .psUtente = utente, .psGestione = gestione,
                          .psVarie = varie, .plErrore = &errore,
                          .psDescErrore = &descrizione}) != ComLock::kBloccoPreso)
    dati::RegistraGuasto("DDT", "Stato del blocco del ripristino non aggiornato",
                         descrizione.empty() ? "errore " + std::to_string(errore) : descrizione);
}

// The DDT editable again and its lock gone, in one transaction: the lock
// goes with the work, whatever fails. A write that fails (a full disk, the
// file in error) leaves both as they were: the DDT printed, its lock this
// program's, the failure raised for the user's account; a restore that
// ends leaves no lock for another program to find the DDT held by.
void Ripristinato(int16_t anno, int32_t numRif, const std::string& chiaveDdt) {
  utilprg::Transazione trans("DDT");
  servizi::DbDitta().EseguiSql(
      G().gsConnAzienda,
      "Update DdtTest Set Stato = " + Tx("") +
          ", NumMovim = 0, AnnoMovim = 0, NumMovProd = 0, AnnoMovProd = 0, NumMovDiBa = 0, AnnoMovDiBa = 0"
          " Where Anno = " + In(anno) + " And NumRif = " + Lg(numRif));
  CambiDdt::Registra(CambiDdt::DiStato(anno, numRif, "S", ""));
  // The row held under the key; its release afterwards finds it gone.
  if (const auto it = G().gmLockTenuti.find(chiaveDdt); it != G().gmLockTenuti.end())
    for (const Globali::LockTenuto& t : it->second)
      servizi::DbDitta().EseguiSql(G().gsConnAzienda,
                                   "Delete from LockGest Where Tipo = " + Tx(t.tipo) + " And Anno = " + In(t.anno) +
                                       " And NumReg = " + Lg(t.numReg) + " And Utente = " + Tx(t.utente));
  trans.Conferma();
  ComLock::GiaTolti(chiaveDdt);
}

// The rows the restore of a DDT has to reverse: every detail row of its
// movements and, with levels kept, every level row. The account of a
// restore that stops counts the rows left against it, those of the walks
// it never began included.
struct Movimento {
  int16_t anno;
  int32_t num;
};
long RigheDaStornare(const std::vector<Movimento>& movimenti, bool livelli) {
  std::string dove;
  for (const Movimento& mv : movimenti)
    dove += std::string(dove.empty() ? " Where " : " Or ") + "(Anno = " + In(mv.anno) + " And NumReg = " + Lg(mv.num) + ")";
  if (dove.empty()) return 0;
  long n = 0;
  for (const char* tabella : {"MovMagDett", "MovMagLiv"}) {
    if (!livelli && std::string(tabella) == "MovMagLiv") continue;
    dati::GestRecordset rs;
    const std::string k = rs.ApriRecordset(servizi::DbDitta(), G().gsConnAzienda, "",
                                           std::string("Select Count(*) As N from ") + tabella + dove);
    if (!rs.NessunRecord(k)) n += FC().ValLong(rs.LeggiCampoNull(k, "N"), true);
    rs.ChiudiRecordset(k);
  }
  return n;
}

// The engine's words on a commit whose answer was lost, without its advice
// to check before repeating: the account tells what the row may be, and a
// restore again is right either way.
std::string SenzaIncertezza(std::string causa) {
  for (const MsgErroriDati t : {MsgErroriDati::ConfermaIncerta, MsgErroriDati::ScritturaIncerta}) {
    const std::string costo = messaggi::Testo(t);
    if (const size_t i = causa.find(costo); i != std::string::npos) {
      size_t n = costo.size();
      if (i + n < causa.size() && causa[i + n] == ' ') ++n;
      causa.erase(i, n);
    }
  }
  while (!causa.empty() && causa.back() == ' ') causa.pop_back();
  return causa;
}

}  // namespace

Modulo& Mod() {
  static Modulo m;
  return m;
}

void AggErrore() { ++Mod().errori; }
void NotaCausa(long plNumero, const std::string& psDescrizione) {
  EsitoRipristino& e = Mod().esito;
  if (e.numeroErrore == 0 && e.causa.empty()) {
    e.numeroErrore = plNumero;
    e.causa = vb::Trim(psDescrizione);
  }
}
void AggErrore(long plNumero, const std::string& psDescrizione) {
  ++Mod().errori;
  NotaCausa(plNumero, psDescrizione);
}
bool ServerPerso(const vb::Errore& e) {
  if (FC().CodiceErrore(e.Number()) != dati::ErrConnessioneServer) return false;
  Mod().esito.serverPerso = true;
  NotaCausa(e.Number(), e.Description());
  return true;
}
int16_t NumErrori() { return Mod().errori; }

const EsitoRipristino& UltimoEsito() { return Mod().esito; }

std::string AvvisoEsito() {
  const Modulo& m = Mod();
  if (m.errori == 0) return "";
  const EsitoRipristino& e = m.esito;
  const std::string crlf = "\r\n";
  std::string testo;
  const bool toccato = e.righeStornate > 0 || e.movimentiCancellati > 0;
  if (e.ddtRipristinati > 0) {
    // A selection of several DDTs: those done stay done.
    testo = messaggi::Testo(MsgRipriDdt::AltriRestanoStampati, {std::to_string(e.ddtRipristinati)});
  } else if (!toccato && !e.rigaIncerta) {
    testo = messaggi::Testo(MsgRipriDdt::NonEseguito);
  } else {
    testo = messaggi::Testo(MsgRipriDdt::NonCompletato);
  }
  if (toccato || e.righeLasciate > 0) {
    testo += crlf + messaggi::Testo(MsgRipriDdt::RigheStornate,
                                    {std::to_string(e.righeStornate), std::to_string(e.righeLasciate)});
    if (e.righeLasciate > 0)
      testo += crlf + messaggi::Testo(MsgRipriDdt::RigheRimaste);
    else if (e.movimentiCancellati > 0)
      testo += crlf + messaggi::Testo(MsgRipriDdt::MovimentiCancellati);
    if (e.rigaIncerta && e.righeLasciate > 0) testo += crlf + messaggi::Testo(MsgRipriDdt::RigaIncerta);
  }
  // What it stored stands: its cause is told without what it says of the
  // operation not made.
  if (!e.causa.empty()) {
    const std::string causa = e.rigaIncerta ? SenzaIncertezza(e.causa) : e.causa;
    testo += crlf + messaggi::Testo(MsgRipriDdt::Causa,
                                    {toccato || e.ddtRipristinati > 0 ? dati::DopoSalvataggio(causa) : causa});
  }
  else if (e.numeroErrore != 0)
    testo += crlf + messaggi::Testo(MsgRipriDdt::CausaErrore, {std::to_string(e.numeroErrore)});
  // Nothing done, nothing to take up again: only the restore to repeat.
  const bool nulla = e.ddtRipristinati == 0 && !toccato && !e.rigaIncerta;
  testo += crlf + messaggi::Testo(e.serverPerso ? (nulla ? MsgRipriDdt::RipetereServerTornatoNonEseguito
                                                         : MsgRipriDdt::RipetereServerTornato)
                                                : (nulla ? MsgRipriDdt::RipetereNonEseguito
                                                         : MsgRipriDdt::RipetereRipristino));
  return testo;
}

void RipristinoDdt(ParRipristinoDdt& pPar) {
  Modulo& m = Mod();
  m.errori = 0;
  m.esito = {};
  m.livelli = vb::UgualeTesto(vb::Trim(vb::TestoOVuoto(servizi::ParamDitta("Mag.GesTaglie"))), "S") ? "S" : "N";
  m.trattamento = vb::TestoOVuoto(servizi::ParPers("DDT", "RintrTrattamento", vb::Variant("NT")));
  const bool interfLotti = vb::UgualeTesto(vb::Trim(pPar.psInterfLotti), "S");

  frmInElab elab;
  barre::Avanzamento avanz;
  bool aperto = false;
  std::string ks;
  // The locks of the DDT in hand, released on every way out.
  std::string chiaveDdt;
  std::vector<std::string> chiaviMov;
  auto rilascia = [&] {
    for (std::string& k : chiaviMov)
      if (!k.empty()) ComLock::SbloccaDoc(&k);
    chiaviMov.clear();
    if (!chiaveDdt.empty()) ComLock::SbloccaDoc(&chiaveDdt);
  };
  try {
    avanz.Form(elab);
    avanz.Apri(0, messaggi::Testo(MsgRipriDdt::AvanzamentoRipristino));
    aperto = true;
    elab.Move(elab.Left(), 0);
    elab.Show();
    FunVarie::Clessidra(-1);
    avanz.Errore(0);
    avanz.Avanza(0, vb::Variant("Ripristino DDT in corso"));

    std::string sql = std::string("Select DdtTest.*, Monete.*") + ", FattDocumenti.*" +
                      ", PianoConti.Bolli, PianoConti.SpeseBan" + " FROM ((" + " DdtTest left join FattDocumenti" +
                      " on DdtTest.FattDocumento = FattDocumenti.FattDocumento)" + " left join Monete" +
                      " on DdtTest.Moneta = Monete.Moneta)" + " left join PianoConti" +
                      " on DdtTest.GruppoCli = PianoConti.Gruppo" + " and DdtTest.MastroCli = PianoConti.Mastro" +
                      " and DdtTest.ContoCli = PianoConti.Conto" + " Where " + " DdtTest.Stato = " + Tx("S");
    if (pPar.piAnno > 0) sql += " and DdtTest.Anno = " + In(pPar.piAnno);
    if (!vb::Trim(pPar.psFattDocumento).empty()) sql += " and DdtTest.FattDocumento =" + Tx(pPar.psFattDocumento);
    if (pPar.plNumRifDa > 0) sql += " and DdtTest.NumRif >=" + Lg(pPar.plNumRifDa);
    if (pPar.plNumRifA > 0) sql += " and DdtTest.NumRif <=" + Lg(pPar.plNumRifA);
    if (!vb::Trim(pPar.psPreDoc).empty()) sql += " and DdtTest.PreDoc =" + Tx(pPar.psPreDoc);
    if (pPar.plNumDocDa > 0) sql += " and DdtTest.NumDoc >=" + Lg(pPar.plNumDocDa);
    if (pPar.plNumDocA > 0) sql += " and DdtTest.NumDoc <=" + Lg(pPar.plNumDocA);
    ks = m.rs.ApriRecordset(servizi::DbDitta(), G().gsConnAzienda, "", sql, dati::kAggiornabile);

    if (m.rs.NessunRecord(ks)) {
      if (pPar.pbCambiatoAlChiamante) m.esito.nessunoStampato = true;
      else frmMsgCom::msgCom(messaggi::Testo(MsgRipriDdt::NessunDdt));
    } else {
      avanz.Messaggio(m.rs.NumRecord(ks) + 1);
      m.rs.PrimoRec(ks);
      m.contatore = 1;
      avanz.Titolo(messaggi::Testo(MsgRipriDdt::TitoloRipristino));
      bool stop = false;
      while (!m.rs.FineRec(ks) && !stop) {
        ++m.contatore;
        avanz.Avanza(m.contatore);
        const int16_t erroriPrima = m.errori;
        int32_t numRif = FC().ValLong(m.rs.LeggiCampo(ks, "DdtTest.NumRif"));
        int16_t anno = FC().ValInt(m.rs.LeggiCampo(ks, "DdtTest.Anno"));

        if (!Blocca("D", anno, numRif, messaggi::Testo(MsgRipriDdt::NomeDdt), MsgRipriDdt::DdtInUso, "", 0, 0, chiaveDdt))
          break;
        // The state and references as they stand once the DDT is ours: the
        // selection may be older than another user's restore.
        dati::GestRecordset letto;
        const std::string kl = letto.ApriRecordset(
            servizi::DbDitta(), G().gsConnAzienda, "",
            "Select Stato, NumMovim, AnnoMovim, NumMovDiBa, AnnoMovDiBa, NumMovProd, AnnoMovProd from DdtTest"
            " Where Anno = " + In(anno) + " And NumRif = " + Lg(numRif));
        const bool trovato = !letto.NessunRecord(kl);
        const std::string statoLetto =
            trovato ? vb::Trim(vb::TestoNullVuoto(letto.LeggiCampoNull(kl, "Stato"))) : std::string();
        const bool stampato = trovato && vb::UgualeTesto(statoLetto, "S");
        if (!stampato) {
          letto.ChiudiRecordset(kl);
          // What happened to it meanwhile, in its own words: deleted, or
          // already restored; otherwise evaded.
          const MsgRipriDdt testo = !trovato           ? MsgRipriDdt::DdtCancellatoNelFrattempo
                                    : statoLetto.empty() ? MsgRipriDdt::DdtRipristinatoNelFrattempo
                                                         : MsgRipriDdt::DdtGiaEvaso;
          if (pPar.pbCambiatoAlChiamante) {
            m.esito.statoCambiato = true;
            m.esito.annoCambiato = anno;
            m.esito.numeroCambiato = numRif;
            m.esito.trovato = trovato;
            m.esito.statoTrovato = statoLetto;
          } else if (testo == MsgRipriDdt::DdtGiaEvaso) {
            frmMsgCom::msgCom(messaggi::Testo(testo, {std::to_string(numRif), std::to_string(anno)}));
          } else {
            // Who did it, where the program that did it recorded it.
            const std::string chi = CambiDdt::Chi(trovato ? CambiDdt::DiStato(anno, numRif, "S", statoLetto)
                                                          : CambiDdt::Cancellazione(anno, numRif, "S"));
            const MsgRipriDdt senza = trovato ? MsgRipriDdt::DdtRipristinatoSenzaAutore
                                              : MsgRipriDdt::DdtCancellatoSenzaAutore;
            frmMsgCom::msgCom(chi.empty()
                                  ? messaggi::Testo(senza, {std::to_string(numRif), std::to_string(anno)})
                                  : messaggi::Testo(testo, {std::to_string(numRif), std::to_string(anno), chi}));
          }
          rilascia();
          break;
        }
        using Mov = Movimento;
        const Mov movim{FC().ValInt(letto.LeggiCampo(kl, "AnnoMovim")), FC().ValLong(letto.LeggiCampo(kl, "NumMovim"))};
        const Mov diBa{FC().ValInt(letto.LeggiCampo(kl, "AnnoMovDiBa")),
                       FC().ValLong(letto.LeggiCampo(kl, "NumMovDiBa"))};
        const Mov prod{FC().ValInt(letto.LeggiCampo(kl, "AnnoMovProd")),
                       FC().ValLong(letto.LeggiCampo(kl, "NumMovProd"))};
        letto.ChiudiRecordset(kl);

        bool lotti = false;
        std::string numDdt;
        if (movim.num > 0) {
          std::vector<Mov> daCanc;
          for (const Mov& mv : {movim, diBa, prod}) {
            if (mv.num <= 0) continue;
            std::string k;
            if (!Blocca("M", mv.anno, mv.num, messaggi::Testo(MsgRipriDdt::NomeMovMagazzino), MsgRipriDdt::MovimentoInUso,
                        "D", anno, numRif, k)) {
              stop = true;
              break;
            }
            chiaviMov.push_back(k);
            daCanc.push_back(mv);
          }
          if (stop) {
            rilascia();
            break;
          }
          const long daStornare = RigheDaStornare(daCanc, m.livelli == "S");
          const long stornatePrima = m.esito.righeStornate, lasciatePrima = m.esito.righeLasciate;
          StatoBlocco("1", chiaveDdt);
          if (interfLotti) lotti = AggInterfLotti(m.rs, ks, m.trattamento, numDdt);
          for (size_t i = 0; i < daCanc.size() && !m.esito.serverPerso; ++i) {
            int16_t a = daCanc[i].anno;
            int32_t n = daCanc[i].num;
            CancMovim(a, n, chiaviMov[i], true);
            chiaviMov[i].clear();
          }
          // The movements not reached are released with the DDT (rilascia).
          if (m.errori != erroriPrima)
            m.esito.righeLasciate =
                lasciatePrima + std::max(daStornare - (m.esito.righeStornate - stornatePrima),
                                         m.esito.righeLasciate - lasciatePrima);
        }
        if (m.errori == erroriPrima) {
          StatoBlocco("4", chiaveDdt);
          Ripristinato(anno, numRif, chiaveDdt);
          ++m.esito.ddtRipristinati;
          if (interfLotti && lotti) CancSegnapostoLotti(numDdt);
        }
        rilascia();
        // A server lost meets every DDT after this one as well.
        if (m.esito.serverPerso) break;
        m.rs.ProssimoRec(ks);
      }
    }
  } catch (const vb::Errore& e) {
    // The DDT concerned keeps its printed state; the caller tells the user
    // (AvvisoEsito).
    ServerPerso(e);
    AggErrore(e.Number(), e.Description());
  }
  rilascia();
  try {
    FunVarie::Clessidra(0);
    if (aperto) avanz.Chiudi();
    if (!ks.empty()) m.rs.ChiudiRecordset(ks);
  } catch (...) {
    // Tidying up at the end: the hourglass, the progress bar and the recordset hold no data.
  }
}

}  // namespace RipriDdt
