// Duplication of the DDT shown. The bar copies the header (first step of
// "Duplica", its after-hook with element 1 = 1): the copy gets the next
// number of the working year, the working date, and loses what belonged to
// the old document only. The timer TimDupl gives "Duplica" again and the bar
// inserts the new header (second step) inside a transaction the before
// hook opens; the lines, level rows and expenses of the source are then
// copied under the new key in that same transaction, which commits the
// whole copy or nothing. Only then do the working rows of the line window
// take the copy's lines, and the window opens on them.
#include <string>
#include <utility>

#include "common/Comuni_Messaggi.h"
#include "common/FunVarie.h"
#include "common/Globali.h"
#include "common/frmMsgCom.h"
#include "common/utilprg.h"
#include "ddt/header/frmDdtTest.h"
#include "ddt/header/frmDdtTest_Messaggi.h"
#include "platform/dati/AttesaAzione.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/GestRecordset.h"
#include "platform/dati/Motore.h"
#include "platform/dati/MotoreOdbc.h"
#include "platform/dati/Registro.h"
#include "platform/dati/Transazioni.h"
#include "platform/funzioni/Confronti.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Testo.h"
#include "platform/ui/Form.h"
#include "services/CambiDdt.h"
#include "services/ComLock.h"
#include "services/UtilDocFattGest.h"

namespace {

using vb::FC;

int Messaggio(const std::string& testo, const std::string& com1 = messaggi::Testo(MsgDdtTest::ComOk),
              const vb::Variant& com2 = vb::Missing) {
  return frmMsgCom::msgCom(testo, com1, com2);
}

// The working rows a duplicate wrote under the new key, deleted again.
void SvuotaCopie(int16_t anno, int32_t numero) {
  const Globali& g = G();
  const std::string dove = " Where Anno = " + FC().ValoreSql(anno, vb::vbInteger) +
                           " AND NumRif = " + FC().ValoreSql(numero, vb::vbLong);
  for (const std::string& t : {g.gsTabLivApp, g.gsTabDettApp}) {
    try {
      g.goDbAzienda->EseguiSql(g.gsConnAzienda, "Delete from " + t + dove);
    } catch (const vb::Errore&) {
      // Working rows left over are emptied again when the DDT is next opened.
    }
  }
}

}  // namespace

bool frmDdtTest::ConfermaDupl() {
  // Only "&Si" goes on: a message window already open answers 0, no yes.
  if (Messaggio(messaggi::Testo(MsgDdtTest::ConfermaDuplicazione), messaggi::Testo(MsgDdtTest::ComSi),
                vb::Variant(messaggi::Testo(MsgDdtTest::ComAnnulla))) != 1)
    return false;
  miAnnoDuplOrig = FC().ValInt(txt(kAnno).Text());
  mlNumRifDuplOrig = FC().ValLong(txt(kNumRif).Text());
  msStatoDuplOrig = txt(kStato).Text();
  return true;
}

// Ends the transaction of the copy, committed or rolled back; false when
// the commit did not go through (the copy is then not stored).
bool frmDdtTest::FineTransDupl(bool pbConferma, std::string* causa) {
  if (!mbTransDupl) return pbConferma;
  mbTransDupl = false;
  mbDuplIgnota = false;
  bool ok = pbConferma;
  try {
    if (pbConferma) utilprg::TransConferma();
    else utilprg::TransAnnulla();
  } catch (const vb::Errore& e) {
    // The commit itself failed when it may have stored the copy already
    // (its answer lost with the connection, or the server cancelling it at
    // its time limit): the copy's row, read (on the connection taken up
    // again after a loss), tells whether it went through. A transaction the
    // loss undid before its commit stored no copy.
    const bool forse = (e.Number() == dati::ErrConnessioneServer && !dati::ConfermaMaiInviata(e)) ||
                       (e.Number() == dati::ErrAnnullataServer && dati::LivelloTransWorkspace() == 0);
    const int16_t copia = pbConferma && forse ? CopiaMemorizzata() : 0;
    if (copia == 1) {
      dati::RegistraGuasto("DDT", "Duplicazione: errore alla conferma, la copia risulta salvata", e.Description());
    } else {
      // Unreadable as well: the loss's own words say that it cannot be
      // known; the caller leaves the copy shown for the user to look for.
      mbDuplIgnota = copia < 0 && e.Number() == dati::ErrConnessioneServer;
      if (causa) *causa = dati::SenzaOrigine(e.Description());
      else frmMsgCom::MsgErrfrm(e);
      ok = false;
    }
  }
  if (HaBarra()) ogComPag().SetTransPropria(-1);
  return ok;
}

int16_t frmDdtTest::CopiaMemorizzata() {
  try {
    dati::GestRecordset rs;
    const std::string k = rs.ApriRecordset(
        *G().goDbAzienda, G().gsConnAzienda, "",
        "Select Count(*) As N from " + G().gsTabTest + " Where Anno = " +
            FC().ValoreSql(FC().ValInt(txt(kAnno).Text()), vb::vbInteger) +
            " AND NumRif = " + FC().ValoreSql(FC().ValLong(txt(kNumRif).Text()), vb::vbLong));
    const bool c = rs.LeggiCampo(k, "N").ToLong() > 0;
    rs.ChiudiRecordset(k);
    return c ? 1 : 0;
  } catch (const vb::Errore& e) {
    // Not readable either: the commit stays unknown, and is told so.
    dati::RegistraGuasto("DDT", "Duplicazione: copia non riletta dopo la conferma", e.Description());
    return -1;
  }
}

void frmDdtTest::DopoDuplica(vb::Variant& pvRit, std::vector<vb::Variant>& pvArray) {
  const vb::Variant& passo = pvArray.size() > 1 ? pvArray[1] : vb::Variant();
  if (!vb::Vuoto(pvRit)) {
    // The header of the copy was not inserted: nothing of it stays, and the
    // window goes back to the DDT it came from, where "Duplica" starts the
    // same copy again (the copy left as a new DDT would be saved by "Salva"
    // without its lines). What the bar met (the insert refused, the
    // connection lost) it kept for this one message, as its cause.
    std::string causa = std::exchange(msCausaDupl, {});
    if (HaBarra())
      if (const auto& e = ogComPag().ErroreTrattenuto(); e && causa.empty())
        causa = dati::SenzaOrigine(e->Description());
    std::string causaFine;
    FineTransDupl(false, &causaFine);
    if (passo.IsNumeric() && passo.ToDouble() == 2 && HaBarra() && ogComPag().oiFlagOpe() == 2)
      TornaAllOrigine(causa.empty() ? causaFine : causa);
    return;
  }
  if (!(passo.IsNumeric() && passo.ToDouble() == 1)) {
    // The bar has shown the stored copy as plain numbers: the strip gets
    // its currency's decimals back.
    AggTotali(false);
    DuplRigheDett();
    return;
  }
  // The copy belongs to the working year and is numbered within it: the
  // number shown is a proposal, taken again under the year's numbering
  // lock when the second step inserts the copy.
  const vb::Date& oggi = G().gtDataLavoro;
  txt(kAnno).SetText(std::to_string(oggi.Year()));
  RicUltNum(-1);
  txt(kDataRif).SetText(oggi.ToDateText());
  for (int n : {kStato, kNumDoc, kDataDoc, kProvenienza}) txt(n).SetText("");
  // The clear of a copy keeps the descriptions of the source: its state
  // would still read "Stampato" or "Evaso" over a copy that is neither.
  lab(kStato).SetCaption("");
  for (int n : {kAnnoMovim, kAnnoMovimRientro, kAnnoMovProd, kAnnoMovDiBa}) lab(n).SetText("0");
  for (int n : {kNumMovim, kNumMovimRientro, kNumMovProd, kNumMovDiBa}) lab(n).SetText("");
  for (int n : {kDataRitiroMerce, kOraRitiroMerce, kDataInizioTrasp, kOraInizioTrasp, kTrasferito}) txt(n).SetText("");
  miDuplInCorso = 1;
  C("TimDupl").SetEnabled(true);
}

void frmDdtTest::TornaAllOrigine(const std::string& causa) {
  mbDuplDetta = true;
  const std::string testo = messaggi::Testo(MostraOrigine() ? MsgDdtTest::DuplicazioneNonEseguitaRiletto
                                                            : MsgDdtTest::DuplicazioneNonEseguita);
  Messaggio(causa.empty() ? testo : messaggi::Testo(MsgDdtTest::ConCausa, {testo, causa}));
}

bool frmDdtTest::MostraOrigine(bool cercaOrigine) {
  barre::BarraRecord& barra = ogComPag();
  const vb::Variant msgAnn = barra.LeggiVarBarra("MsgAnn");
  barra.ScriviVarBarra("MsgAnn", vb::vbString, vb::Variant("N"));
  // The clear and the read are the program's, not operations of the
  // user's, who has been told of the copy: what stops them (the server the
  // step failed on still out of reach) goes to the log, and the source's
  // key stays typed for "Ricerca".
  barra.TrattieniErrori(true);
  bool mostrato = false;
  try {
    // The copy is known not stored, whatever the bar shows it as: one the
    // bar took for stored (its header read back inside the transaction
    // that then went back) is left without being looked for, since a row
    // missing there is no deletion of anybody's.
    if (barra.oiFlagOpe() == 1) barra.LasciaNonMemorizzato();
    else barra.EseguiTasto("Annulla");
    // A source another user deleted is not looked for: the copy's message
    // has said so, and the bar's "not found" would tell it a second time.
    if (cercaOrigine && barra.oiFlagOpe() == 0 && mlNumRifDuplOrig > 0) {
      txt(kAnno).SetText(std::to_string(miAnnoDuplOrig));
      txt(kNumRif).SetText(std::to_string(mlNumRifDuplOrig));
      barra.EseguiTasto("Ricerca");
      mostrato = barra.oiFlagOpe() == 1;
    }
    // What stopped it, or what went wrong on the way when it was shown.
    if (const auto& e = barra.ErroreTrattenuto())
      dati::RegistraGuasto("DDT",
                           mostrato ? "Duplicazione: DDT di partenza mostrato di nuovo, con un errore"
                                    : "Duplicazione: DDT di partenza non mostrato di nuovo",
                           e->Description());
  } catch (const vb::Errore& e) {
    // The copy is gone from the window all the same; the DDT it came from
    // is found again by its key.
    dati::RegistraGuasto("DDT", "Duplicazione: DDT di partenza non mostrato di nuovo", e.Description());
  } catch (...) {
    barra.TrattieniErrori(false);
    barra.ScriviVarBarra("MsgAnn", vb::vbString, msgAnn);
    throw;
  }
  barra.TrattieniErrori(false);
  barra.ScriviVarBarra("MsgAnn", vb::vbString, msgAnn);
  return mostrato;
}

void frmDdtTest::TimDupl_Timer() {
  // Off before the command: a message shown by the second step lets the
  // timer fire again, and the header must not be stored twice.
  C("TimDupl").SetEnabled(false);
  // The second step is for the copy the first one made, still unsaved on
  // the bar: a copy the user abandoned meanwhile, or a duplicate already
  // ended, leaves nothing to store (the command would otherwise start a
  // duplicate of whatever the window shows).
  const bool copia = miDuplInCorso == 1 && HaBarra() && ogComPag().oiFlagOpe() == 3;
  miDuplInCorso = 0;
  if (!copia) return;
  // The second step stores the copy and its rows: the hourglass goes on
  // from the first one's.
  ui::Occupato occupato;
  try {
    ButtonComando("Duplica");
  } catch (const vb::Errore& e) {
    frmMsgCom::MsgErrfrm(e);
  }
  // A second step that stopped before the rows were copied: its header is
  // not left half-stored.
  FineTransDupl(false);
  try {
    if (C("TasPagine").SelectedTab() == 6) {
      miProvCaricata = 0;
      MostraProvenienza();
    }
  } catch (const vb::Errore&) {
    // Display only: the origin tab is read again when it is next shown.
  }
}

bool frmDdtTest::DuplRigheDett() {
  // Whatever becomes of the rows, the user reads it in this step's own message.
  mbDuplDetta = true;
  Globali& g = G();
  FunVarie::Clessidra(-1);
  bool ris = false;
  bool fileOccupato = false;  // the copy stored, the file held right after
  const int16_t anno = FC().ValInt(txt(kAnno).Text());
  const int32_t numero = FC().ValLong(txt(kNumRif).Text());
  const bool intera = mbTransDupl;
  // A copy that did not go through: nothing of the new DDT stays (its
  // header goes back with its rows), no working row and no lock of it is
  // left, the window goes back to the key, and the user is told.
  // The part of the copy that failed, by the two texts telling it: the new
  // DDT not saved, or saved without its rows.
  struct Parte {
    MsgDdtTest nonSalvato, senzaRighe;
  };
  static constexpr Parte kRighe{MsgDdtTest::CopiaRigheNonRiuscita, MsgDdtTest::CopiaRigheNonRiuscitaSenzaRighe};
  static constexpr Parte kLivelli{MsgDdtTest::CopiaLivelliNonRiuscita, MsgDdtTest::CopiaLivelliNonRiuscitaSenzaRighe};
  static constexpr Parte kSpese{MsgDdtTest::CopiaSpeseNonRiuscita, MsgDdtTest::CopiaSpeseNonRiuscitaSenzaRighe};
  static constexpr Parte kDdt{MsgDdtTest::CopiaDdtNonRiuscita, MsgDdtTest::CopiaDdtNonRiuscitaSenzaRighe};
  // One account of the copy: what failed, with its cause when the step
  // that met it kept it for this message instead of showing it.
  std::string causa;
  bool origineCancellata = false;
  auto conCausa = [&](std::string testo) {
    return causa.empty() ? testo : messaggi::Testo(MsgDdtTest::ConCausa, {testo, causa});
  };
  auto fallita = [&](const Parte& cosa) {
    const bool conTestata = intera;
    FineTransDupl(false);
    SvuotaCopie(anno, numero);
    ComLock::SbloccaDoc();
    FunVarie::Clessidra(0);
    if (conTestata && mbDuplIgnota) {
      // Stored or not, the user has read that it cannot be known. The copy
      // stays shown (leaving it would read the database the loss keeps
      // away): "Ricerca" reads it again once the connection is back, and
      // finds it if it was stored, its lines then opening and committing
      // as after a duplicate; a copy not stored leaves the window for the
      // key, and a "Duplica" done again after that look doubles nothing.
      mbDuplIgnota = false;
      miAnnoDuplRighe = anno;
      mlNumRifDuplRighe = numero;
      // Not found then, it was never stored: nobody deleted it.
      if (HaBarra()) ogComPag().NonLettoSalvato();
      Messaggio(conCausa(messaggi::Testo(MsgDdtTest::DuplicatoIncerto, {std::to_string(numero), std::to_string(anno)})));
      return false;
    }
    if (conTestata) {
      // Told while the window still shows the copy's number; then the DDT
      // it was copied from, where "Duplica" makes the same copy again.
      Messaggio(conCausa(messaggi::Testo(cosa.nonSalvato, {std::to_string(numero), std::to_string(anno)})));
      if (HaBarra() && ogComPag().oiFlagOpe() == 1) MostraOrigine(!origineCancellata);
    } else {
      Messaggio(conCausa(messaggi::Testo(cosa.senzaRighe, {std::to_string(numero), std::to_string(anno)})));
    }
    return false;
  };
  try {
    int16_t nuovo = -1;
    std::string chiave = "Standard", utente, gestione = g.gsTipoDoc, varie;
    long erroreBlocco = 0;
    std::string descBlocco;
    if (ComLock::BloccaDoc({.psStato = "U", .psTipo = g.gsTipoDoc, .piAnno = anno, .plNumReg = numero, .piNuovo = nuovo,
                            .piMsg = -1, .psKey = chiave, .psNomeDoc = g.gsNomeDoc, .psUtente = utente,
                            .psGestione = gestione, .psVarie = varie, .plErrore = &erroreBlocco,
                            .psDescErrore = &descBlocco, .erroreAlChiamante = true}) > 0) {
      // In use by another: the lock's own message has told who. A failure
      // is told with the copy's, or alone.
      const bool guasto = erroreBlocco != 0 && erroreBlocco != dati::ErrChiaveDuplicata;
      if (guasto && intera) causa = dati::SenzaOrigine(descBlocco);
      else if (guasto) frmMsgCom::MsgErrfrm(vb::Errore(erroreBlocco, descBlocco));
      if (intera) return fallita(kRighe);
      ComLock::SbloccaDoc();
      FunVarie::Clessidra(0);
      return false;
    }
    // The DDT copied as the user chose it: another user's print, evasion,
    // restore or deletion since then is refused, and its row held as it is
    // until the copy is committed.
    if (intera) {
      std::string memorizzato;
      const StatoTenuto esito = TieniStato(miAnnoDuplOrig, mlNumRifDuplOrig, msStatoDuplOrig, memorizzato);
      if (esito == StatoTenuto::Cancellato) {
        origineCancellata = true;
        causa = TestoCancellato(std::to_string(miAnnoDuplOrig), std::to_string(mlNumRifDuplOrig), msStatoDuplOrig,
                                false);
        return fallita(kDdt);
      }
      if (esito == StatoTenuto::Cambiato) {
        causa = TestoStatoCambiato(miAnnoDuplOrig, mlNumRifDuplOrig, msStatoDuplOrig, memorizzato,
                                   MsgDdtTest::CodaNonDuplicato);
        return fallita(kDdt);
      }
    }
    const UtilDocFattGest::Coppie righe = {"Anno",        anno,     "NumRif",     numero,   "StatoRiga", "",
                                           "TipoProv",    "",       "FattDocumentoProv", "", "AnnoRifProv", vb::Null,
                                           "NumRifProv",  vb::Null, "RigaRifProv", vb::Null, "QtaProv",   vb::Null};
    const UtilDocFattGest::Coppie livelli = {"Anno",    anno,     "NumRif",     numero,
                                             "StatoRiga", "",     "QtaProv",    vb::Null,
                                             "RigLivOrig", int32_t(0)};
    // Lines, level rows and expenses in one transaction with the header,
    // one statement each: the copy costs the same few statements whatever
    // its size, and a failure leaves none of it. The stored rows first,
    // then the working rows the line window opens on.
    const Parte* nonCopiate = nullptr;
    {
      utilprg::Transazione t;
      if (UtilDocFattGest::CopiaRighe(miAnnoDuplOrig, mlNumRifDuplOrig, g.gsTabDett, g.gsTabDett, true, true,
                                      righe, &causa)
              .ToLong() != 0)
        nonCopiate = &kRighe;
      else if (UtilDocFattGest::CopiaRighe(miAnnoDuplOrig, mlNumRifDuplOrig, g.gsTabLiv, g.gsTabLiv, true, true,
                                           livelli, &causa)
                   .ToLong() != 0)
        nonCopiate = &kLivelli;
      else if (UtilDocFattGest::CopiaRighe(miAnnoDuplOrig, mlNumRifDuplOrig, g.gsTabDett, g.gsTabDettApp, true,
                                           true, righe, &causa)
                   .ToLong() != 0)
        nonCopiate = &kRighe;
      else if (UtilDocFattGest::CopiaRighe(miAnnoDuplOrig, mlNumRifDuplOrig, g.gsTabLiv, g.gsTabLivApp, true, true,
                                           livelli, &causa)
                   .ToLong() != 0)
        nonCopiate = &kLivelli;
      else if (UtilDocFattGest::DuplRighe(miAnnoDuplOrig, mlNumRifDuplOrig, anno, numero, g.gsTabSpese,
                                          g.gsTabSpese, {}, &causa)
                   .ToLong() != 0)
        nonCopiate = &kSpese;
      // A DDT of this number deleted before: its deletion is not the copy's.
      if (!nonCopiate) CambiDdt::Dimentica(anno, numero);
      if (!nonCopiate) t.Conferma();
    }
    if (nonCopiate) return fallita(*nonCopiate);
    if (!FineTransDupl(true, &causa)) return fallita(kDdt);
    // The copy is stored: the lock's state for its lines is bookkeeping,
    // whose failure is not the user's to read over a copy that was made
    // (the lines open on their working rows all the same). It goes to the
    // log; but a company file held by another program past the wait is
    // told before the lines open, as every save made in them will meet
    // it: the user learns why now, not after a silent wait and another.
    nuovo = 0;
    gestione = "M";
    long errore = 0;
    std::string descrizione;
    if (ComLock::BloccaDoc({.psStato = "P", .psTipo = "", .piAnno = 0, .plNumReg = 0, .piNuovo = nuovo, .piMsg = 0,
                            .psKey = chiave, .psNomeDoc = messaggi::Testo(MsgDdtTest::NomeMovimento), .psUtente = utente, .psGestione = gestione,
                            .psVarie = varie, .plErrore = &errore, .psDescErrore = &descrizione}) == 0)
      ris = true;
    else {
      dati::RegistraGuasto("DDT", "Stato del blocco della copia non aggiornato",
                           descrizione.empty() ? "errore " + std::to_string(errore) : descrizione);
      fileOccupato = dati::DettoFileOccupato(descrizione);
    }
  } catch (const vb::Errore& e) {
    causa = dati::SenzaOrigine(e.Description());
    return fallita(kRighe);
  }
  FunVarie::Clessidra(0);
  if (fileOccupato)
    Messaggio(messaggi::Testo(MsgDdtTest::CopiaSalvataFileOccupato, {std::to_string(numero), std::to_string(anno)}));
  int16_t gestDupl = 1;
  GestDettaglio(true, gestDupl);
  return ris;
}
