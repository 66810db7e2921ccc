// Deletion of the DDT shown: the before hook of the bar's delete refuses a
// printed or evaded DDT and one another user holds, guards the stock of the lots the DDT loaded, asks,
// and then, under the DDT's lock and inside one transaction of the window,
// claims the stored header still unprinted (a state another user changed
// meanwhile is refused and told), gives the source documents back, deletes
// the DDT's rows and re-evaluates
// its lots; the bar deletes the header row in the same transaction and the
// after hook commits it. A refusal or a failure on the way rolls back and
// releases the lock: nothing changes.
#include <string>
#include <vector>

#include "common/ContoAzione.h"
#include "common/Comuni_Messaggi.h"
#include "common/FunVarie.h"
#include "common/Globali.h"
#include "common/frmMsgCom.h"
#include "common/utilprg.h"
#include "ddt/header/frmDdtTest.h"
#include "ddt/header/frmDdtTest_Messaggi.h"
#include "lots/UtilLotto.h"
#include "platform/dati/Registro.h"
#include "platform/funzioni/Confronti.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Testo.h"
#include "services/CambiDdt.h"
#include "services/ComLock.h"
#include "services/UtilDocFattGest.h"
#include "stock/DisAggProvFat.h"

namespace {

using vb::FC;

// A question names both its buttons; a notice has the single "&Ok".
int Messaggio(const std::string& testo, const std::string& com1, const vb::Variant& com2) {
  return frmMsgCom::msgCom(testo, com1, com2);
}
int Messaggio(const std::string& testo) { return frmMsgCom::msgCom(testo); }

// The noun the lock notices give the document deleted.
std::string NomeDdt() { return messaggi::Testo(MsgComuni::NomeDdt); }

bool Eq(const std::string& a, const char* b) { return vb::UgualeTesto(vb::Trim(a), b); }

// The kinds of source documents a give-back works on.
bool ConFonti(const std::string& provenienza) {
  return Eq(provenienza, "D") || Eq(provenienza, "O") || Eq(provenienza, "P");
}

}  // namespace

barre::Risposta frmDdtTest::Cancella() {
  Globali& g = G();

  // A printed or evaded DDT is not deleted.
  const std::string stato = txt(kStato).Text();
  if (!FC().Vuoto(stato)) {
    std::string didascalia = lab(kStato).Caption();
    if (didascalia.empty())
      didascalia = Eq(stato, "E")   ? messaggi::Testo(MsgDdtTest::StatoEvaso)
                   : Eq(stato, "S") ? messaggi::Testo(MsgDdtTest::StatoStampato)
                                    : vb::Trim(stato);
    Messaggio(messaggi::Testo(Eq(stato, "S") ? MsgDdtTest::CancellazioneStampato : MsgDdtTest::CancellazioneConStato,
                              {didascalia}));
    return barre::Risposta::Ferma();
  }

  const int16_t anno = FC().ValInt(txt(kAnno).Text());
  const int32_t numero = FC().ValLong(txt(kNumRif).Text());

  // A lock the window still holds here is left over (a duplicate whose
  // line window did not open): with the header in use no sub-window needs
  // it, and kept it would stand for this DDT's lock or refuse it as in use.
  if (!g.gsKeyRecLock.empty()) ComLock::SbloccaDoc();
  // A DDT another user holds is refused before anything is asked, with
  // one notice that names it: the questions would lead nowhere.
  {
    int16_t nuovo = -1;
    std::string chiave = "Standard", utente, gestione, varie, chi;
    const int16_t verifica = ComLock::BloccaDoc({.psStato = "6", .psTipo = g.gsTipoDoc, .piAnno = anno,
                                                 .plNumReg = numero, .piNuovo = nuovo, .piMsg = 0, .psKey = chiave,
                                                 .psNomeDoc = NomeDdt(), .psUtente = utente, .psGestione = gestione,
                                                 .psVarie = varie, .piSoloVerifica = -1, .psDetentore = &chi});
    ComLock::SbloccaDoc();
    if (verifica == ComLock::kBloccoPreso) {
      Messaggio(ComLock::TestoInUso(NomeDdt(), anno, numero, chi, gestione));
      return barre::Risposta::Ferma();
    }
  }
  const std::string magProv = txt(kMagazzProv).Text(), magDest = txt(kMagazzDest).Text();
  std::string magScar, magCar, gruppo, mastro, conto;
  if (!msLottoTipOpe.empty())
    UtilLotto::CalcMagaScarCar(msLottoTipOpe, "M", "C", magProv, magDest, magScar, magCar, gruppo, mastro, conto);

  // The lots the DDT loaded must stay covered by what was loaded.
  if ((Eq(msLottoTipOpe, "I") || Eq(msLottoTipOpe, "C")) && (miTracQtaVer == 1 || miTracQtaVer == 3)) {
    std::string testo;
    const int16_t esito =
        UtilLotto::VerifCancLotti(msLottoTipOpe, "DdtRintraccia", anno, numero, magScar, magCar, "d", testo, -1);
    if (esito > 0 && Messaggio(testo, messaggi::Testo(MsgDdtTest::ComOk),
                               vb::Variant(messaggi::Testo(MsgDdtTest::ProseguireCancellazione))) != 2) {
      return barre::Risposta::Ferma();
    }
  }

  if (Messaggio(messaggi::Testo(MsgDdtTest::ConfermaCancellazione), messaggi::Testo(MsgDdtTest::ComOk),
                vb::Variant(messaggi::Testo(MsgDdtTest::ComAnnullaCancellazione))) != 1) {
    return barre::Risposta::Ferma();
  }
  FunVarie::Clessidra(-1);

  // The lock first, outside the transaction, so that the others see it
  // from now on; then everything else inside it. A user who took the DDT
  // while the questions were open is told by the lock itself, once.
  const std::string provenienza = txt(kProvenienza).Text();
  int16_t nuovo = -1;
  std::string chiave = "Standard", utente, gestione = vb::Trim(g.gsTipoDoc), varie;
  if (ComLock::BloccaDoc({.psStato = ConFonti(provenienza) ? "D" : "6", .psTipo = g.gsTipoDoc, .piAnno = anno,
                          .plNumReg = numero, .piNuovo = nuovo, .piMsg = -1, .psKey = chiave, .psNomeDoc = NomeDdt(),
                          .psUtente = utente, .psGestione = gestione, .psVarie = varie}) > 0) {
    ComLock::SbloccaDoc();
    FunVarie::Clessidra(0);
    return barre::Risposta::Ferma();
  }
  barre::BarraRecord& barra = ogComPag();
  // Committed by DopoCancella, the after hook, once the bar has deleted the
  // row: begin and end share no scope, so no scoped utilprg::Transazione.
  utilprg::TransInizio();
  barra.SetTransPropria(0);
  auto annulla = [&] {
    dati::AnnullaRegistrando("DDT: cancellazione", [] { utilprg::TransAnnulla(); });
    barra.SetTransPropria(-1);
    ComLock::SbloccaDoc();
    FunVarie::Clessidra(0);
  };
  try {
    // The state the refusal above read is the window's, maybe minutes old:
    // the stored row is claimed unprinted now, under the lock and in this
    // transaction, so that a print that came meanwhile is refused here and a
    // print that comes now waits and then finds no DDT to number.
    std::string memorizzato;
    if (const StatoTenuto esito = TieniStato(anno, numero, stato, memorizzato); esito != StatoTenuto::Tenuto) {
      annulla();
      RifiutaStatoCambiato(esito, anno, numero, stato, memorizzato, MsgDdtTest::CodaNonCancellato);
      return barre::Risposta::Ferma();
    }
    // Who deleted it, for a window elsewhere that still shows it: written
    // with the deletion, gone with it when it goes back.
    CambiDdt::Registra(CambiDdt::Cancellazione(anno, numero, memorizzato));
    // The lots are read while the rows are there, evaluated once they are gone.
    std::vector<UtilLotto::LottoRighe> lotti;
    if (!msLottoTipOpe.empty()) lotti = UtilLotto::LottiRighe(g.gsTabRintraccia, anno, numero, -1);

    std::string msg;
    const int16_t resa = DisAggProvFat::DisAggDocProv({.psRagDdt = txt(kRagDDT).Text(), .psProvenienza = provenienza,
                                                       .piAnno = anno, .plNumRif = numero, .psKeyLock = g.gsKeyRecLock,
                                                       .psTipoLock = g.gsTipoDoc, .psTipoDoc = g.gsTipoDoc,
                                                       .pbNuovoBlocco = false, .psMsg = msg});
    if (resa == DisAggProvFat::kInUso || resa == DisAggProvFat::kNonProseguire) {
      annulla();
      return barre::Risposta::Ferma();
    }
    if (UtilDocFattGest::CancDoc(g.gsTipoDoc, anno, numero, g.gsKeyRecLock, {.nuovoBlocco = false}).ToLong() != 0) {
      annulla();
      return barre::Risposta::Ferma();
    }
    if (!lotti.empty()) UtilLotto::AggStatoLotti(lotti, msLottoTipOpe, magScar, magCar, anno, numero, -1, "d");
  } catch (...) {
    annulla();
    throw;
  }
  return barre::Risposta::Prosegui();
}

barre::Risposta frmDdtTest::DopoCancella(const vb::Variant& pvRit) {
  barre::BarraRecord& barra = ogComPag();
  barre::Risposta risposta = barre::Risposta::Prosegui();
  if (barra.TransPropria() == 0) {
    const bool cancellato = vb::Vuoto(pvRit);
    try {
      if (cancellato) {
        utilprg::TransConferma();
        // The DDT is deleted from here: what fails after it in this action
        // (the lock's release, the window emptied and read again) is told
        // once, as the deletion made and what is left.
        const std::string anno = vb::Trim(txt(kAnno).Text()), numero = vb::Trim(txt(kNumRif).Text());
        ContoAzione::Salvato([anno, numero](const std::string& cause, const std::string& altro) {
          return cause.empty() ? messaggi::Testo(MsgDdtTest::DdtCancellatoPoiAltro, {anno, numero, altro})
                 : altro.empty()
                     ? messaggi::Testo(MsgDdtTest::DdtCancellatoPoiGuasto, {anno, numero, cause})
                     : messaggi::Testo(MsgDdtTest::DdtCancellatoPoiGuastoAltro, {anno, numero, cause, altro});
        });
      } else {
        utilprg::TransAnnulla();
      }
    } catch (const vb::Errore& e) {
      // A commit that fails leaves everything as it was: the DDT is still
      // there, with its rows, and the bar keeps it on the screen.
      dati::AnnullaRegistrando("DDT: cancellazione", [] { utilprg::TransAnnulla(); });
      frmMsgCom::MsgErrfrm(e);
      if (cancellato) risposta = barre::Risposta::Ferma();
    }
    barra.SetTransPropria(-1);
  }
  ComLock::SbloccaDoc();
  // A lock the server kept after the deletion is told in its one text.
  if (ContoAzione::Aperto()) ContoAzione::Rimasto(ComLock::BlocchiRimasti());
  FunVarie::Clessidra(0);
  return risposta;
}
