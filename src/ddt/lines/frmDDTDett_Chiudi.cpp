// The unload: the lines are committed (with the header's totals, in one
// transaction) or discarded, the working rows emptied and the opener called
// back. A commit that does not go through stores nothing and keeps the
// window open on the user's changes, with the document's lock, for another
// try or an exit without saving; only a window being dropped closes then,
// its working rows and lock left for the recovery utility.
//
// What the opener is told: pbAgg when the commit path was taken, pbOk when
// nothing failed. A commit that went through stays reported as such even
// when something fails after it: the committed rows are then the user's
// lines, and the header must follow them (lock released).
#include <exception>
#include <optional>
#include <string>

#include "common/Comuni_Messaggi.h"
#include "common/Globali.h"
#include "common/frmMsgCom.h"
#include "common/mainDdt.h"
#include "common/utilprg.h"
#include "ddt/lines/frmDDTDett.h"
#include "ddt/lines/frmDDTDett_Messaggi.h"
#include "lots/UtilLotto.h"
#include "platform/dati/ErroriDati_Messaggi.h"
#include "platform/dati/Motore.h"
#include "platform/dati/MotoreOdbc.h"
#include "platform/dati/Registro.h"
#include "platform/funzioni/Confronti.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/MsgBox.h"
#include "platform/linguaggio/Testo.h"
#include "services/Avvisi.h"
#include "services/ComLock.h"
#include "services/UtilDocFattGest.h"

namespace {

using vb::FC;
using vb::Uguale;

// An import from a reader file under way: true when the user confirms
// stopping it.
bool ConfermaFineImport(MsgDDTDett pCaricamento) {
  return frmMsgCom::msgCom(messaggi::Testo(pCaricamento), messaggi::Testo(MsgComuni::ComBoxSi),
                           messaggi::Testo(MsgComuni::ComBoxNo)) == 1;
}

// A duplicate's copy is stored, lines and all, before its window opens:
// whatever fails before that window's own commit went through (the server
// lost, silent or refusing to connect again, a statement it cancelled,
// its disk full, rights it refused) leaves the copy as stored. The user
// reads that, once, and what is not stored (the changes made in the
// window), never that nothing was saved.
struct Duplicato {
  bool copia;  // the window is on a duplicate's lines not yet committed again
  int16_t anno;
  int32_t numero;
  bool rilascio;  // the window closes all the same
};
std::optional<std::string> CopiaSalvataServerMuto(const Duplicato& d, const vb::Errore& e) {
  if (!d.copia) return std::nullopt;
  // Only a server silent or not answering is to be waited for: a restart or
  // a cut is told as the failure it is, with its cause.
  const bool perso = (e.Number() == dati::ErrConnessioneServer || dati::DettoServerPerso(e.Description())) &&
                     !dati::DettoRifiuto(e.Description()) && !dati::DettoSessioneChiusa(e.Description()) &&
                     (dati::DettoServerMuto(e.Description()) || !dati::DettoServerPerso(e.Description()));
  const MsgDDTDett testo = perso ? (d.rilascio ? MsgDDTDett::CopiaSalvataServerMutoChiusa
                                               : MsgDDTDett::CopiaSalvataServerMuto)
                                 : (d.rilascio ? MsgDDTDett::CopiaSalvataGuastoChiusa : MsgDDTDett::CopiaSalvataGuasto);
  return messaggi::Testo(testo, {std::to_string(d.numero), std::to_string(d.anno),
                                 dati::SenzaOrigine(dati::DopoSalvataggio(e.Description()))});
}
std::optional<std::string> CopiaSalvataServerMuto(const Duplicato& d, const std::exception_ptr& e) {
  try {
    std::rethrow_exception(e);
  } catch (const vb::Errore& errore) {
    return CopiaSalvataServerMuto(d, errore);
  } catch (...) {
    return std::nullopt;
  }
}

// The answer to that window's own commit lost: the copy stands all the
// same, and only what the window added cannot be known. The user reads the
// copy stored first, lest a duplicate thought missing be made again; the
// engine's advice to check before repeating gives way to this window's own
// (closing it again stores the same rows either way).
std::optional<std::string> CopiaSalvataConfermaIncerta(const Duplicato& d, const std::string& causa) {
  if (!d.copia) return std::nullopt;
  std::string resto = dati::SenzaOrigine(causa);
  const std::string costo = messaggi::Testo(MsgErroriDati::ConfermaIncerta);
  if (const size_t i = resto.find(costo); i != std::string::npos) {
    size_t n = costo.size();
    if (i + n < resto.size() && resto[i + n] == ' ') ++n;
    resto.erase(i, n);
    while (!resto.empty() && resto.back() == ' ') resto.pop_back();
  }
  // A connection the server or the network closed (a restart, a cut) is
  // no server that stopped answering, nor one to wait for.
  if (!dati::DettoServerMuto(causa))
    return messaggi::Testo(d.rilascio ? MsgDDTDett::CopiaSalvataConfermaPersaChiusa
                                      : MsgDDTDett::CopiaSalvataConfermaPersa,
                           {std::to_string(d.numero), std::to_string(d.anno), resto});
  return messaggi::Testo(d.rilascio ? MsgDDTDett::CopiaSalvataConfermaIncertaChiusa
                                    : MsgDDTDett::CopiaSalvataConfermaIncerta,
                         {std::to_string(d.numero), std::to_string(d.anno), resto});
}

}  // namespace

void frmDDTDett::RipristinaStatoLotti() {
  if (FC().Vuoto(vb::Variant(osLottoTipOpe))) return;
  // The lots the discarded rows touched get their state from the committed
  // rows again, before the working rows go.
  const Globali& g = G();
  std::string scar, car, gruppo, mastro, conto;
  UtilLotto::CalcMagaScarCar(osLottoTipOpe, "M", "C", osMagazzino, osMagazzDest, scar, car, gruppo, mastro, conto);
  UtilLotto::AggStatoLottiModif(AnnoDoc(), NumRifDoc(), g.gsTabRintraccia, g.gsTabRintracciaApp, osLottoTipOpe, scar,
                                car, "d");
}

void frmDDTDett::ScartaInUscita() {
  // The program ends without its windows' close (a signal, the display
  // gone): the lines are left as "Chiudi" without saving leaves them,
  // asking nothing; the opener's lock is released by whoever ends the
  // program. A load not finished holds nothing of the user's.
  if (!mbCaricamentoFinito) return;
  try {
    RipristinaStatoLotti();
  } catch (const vb::Errore& e) {
    dati::RegistraGuasto("DDT", "Stato dei lotti non ripristinato all'uscita", e.Description());
  }
  SvuotaLavoro();
}

bool frmDDTDett::BloccoPerso(std::string& testo, bool ora) const {
  try {
    const auto leggi = ora ? &ComLock::BloccoPersoOra : &ComLock::BloccoPerso;
    return leggi(G().gsTipoDoc, AnnoDoc(), NumRifDoc(), messaggi::Testo(MsgComuni::NomeDdt), testo);
  } catch (const vb::Errore&) {
    // Not read now: what follows meets the same failure in its own
    // statements, told there.
    return false;
  }
}

void frmDDTDett::SvuotaLavoro() {
  const Globali& g = G();
  // The DDT's lock lost meanwhile: the working rows of the DDT may be
  // another program's now.
  std::string perso;
  if (BloccoPerso(perso)) return;
  try {
    UtilDocFattGest::SvuotaApp({.piAnno = AnnoDoc(), .plNumRif = NumRifDoc(), .pvTabRighe = g.gsTabDettApp,
                                .pvTabLiv = g.gsTabLivApp, .pvTabMatr = g.gsTabMatrApp,
                                .pvTabRintraccia = g.gsTabRintracciaApp});
  } catch (const vb::Errore& e) {
    dati::RegistraGuasto("DDT", "Copie di lavoro delle righe non svuotate", e.Description());
  }
}

void frmDDTDett::Form_QueryUnload(int& Cancel, int UnloadMode) {
  (void)UnloadMode;
  // The lines stay while a window they opened is up: that window still
  // works on them (their working rows, the lock the opener holds), and
  // closing them under it would commit what it has not finished. Whoever
  // closes (the user, a command, the program's end) closes it first.
  if (AttendeFiglio()) Cancel = -1;
}

void frmDDTDett::Form_Unload(int& Cancel) {
  // A load that stopped half-way: the page holds no line of the user's
  // (only what the load reached), so nothing is asked, saved or emptied;
  // the stored lines and the working rows stay as they were, replaced at
  // the next opening. The opener gets its window and the lock back.
  if (!mbCaricamentoFinito) {
    mpLinPag.reset();
    mbInChiusura = true;
    miFileLettura = 0;
    miChiusuraDaPagina = 0;
    if (ProtSottoForm* o = mpOpener) try {
        o->DopoSottoForm(false, false);
      } catch (...) {
        MostraErrore(std::current_exception());
      }
    return;
  }
  // The DDT's lock lost (found so by a write the window tried, or once the
  // program took its session up again): nothing of the lines is written and
  // nothing asked; their working rows are left alone (they may be the new
  // holder's). The user reads what happened and who has the DDT now, and
  // the header shows it as stored.
  auto chiudiPerso = [this](const std::string& perso) {
    frmMsgCom::msgCom(messaggi::Testo(MsgDDTDett::RighePerse, {perso}));
    mbPersoNelFrattempo = false;
    if (miLivComando > 0)
      mpLinPagChiusa = std::move(mpLinPag);
    else
      mpLinPag.reset();
    mbInChiusura = true;
    mbLetturaFile = false;
    mbLetturaMatr = false;
    miFileLettura = 0;
    miChiusuraDaPagina = 0;
    mainDdt::ChiudiProgramma(0);
    long w = 0, h = 0, l = 0, t = 0;
    utilprg::LeggiDimForm(*this, w, h, l, t);
    if (ProtSottoForm* o = mpOpener) try {
        o->PostoSottoForm(static_cast<int32_t>(l), static_cast<int32_t>(t), static_cast<int32_t>(w),
                          static_cast<int32_t>(h));
        o->DopoSottoForm(false, true);
      } catch (...) {
        MostraErrore(std::current_exception());
      }
  };
  // The lock read where it stands before anything is asked: lost while the
  // program was away and not known yet (the window's watch not yet come
  // round), a question would only have its "Sì" refused.
  if (std::string perso; BloccoPerso(perso, true)) {
    chiudiPerso(perso);
    return;
  }
  const Globali& g = G();
  bool agg = false, ok = true;
  bool salvato = false;     // the commit went through
  bool richiamato = false;  // the opener has been called back
  bool annulla = false;
  ui::Controllo* attivo = nullptr;
  if (miChiusuraDaPagina != 1) {
    attivo = ActiveControl();
    msCtrlAttivo = attivo ? attivo->Name() : std::string();
  } else if (Uguale(msCtrlAttivo, "txt")) {
    attivo = ActiveControl();
  }
  const bool suTxt = Uguale(msCtrlAttivo, "txt") && attivo && Uguale(attivo->Name(), "txt");
  // Once the lines are stored, or left without saving, the working rows
  // have done their work: emptying them is tidying up. A write failing
  // there (the disk, the file held) changes nothing of what was decided:
  // the user is not told a saved commit failed, and the rows left over are
  // emptied by the next opening of the DDT's lines, which replaces them.
  auto svuotaLavoro = [this] { SvuotaLavoro(); };

  auto duplicato = [&] { return Duplicato{oiGestDupl > 0, AnnoDoc(), NumRifDoc(), mbRilascio}; };

  // The window lets its page go, but a page still running the command that
  // closes the window is released once that command has returned.
  auto rilasciaPagina = [&] {
    if (miLivComando > 0)
      mpLinPagChiusa = std::move(mpLinPag);
    else
      mpLinPag.reset();
    mbInChiusura = true;
  };

  try {
    if (miChiusuraDaPagina != 1 && suTxt) txt_LostFocus(attivo->Index());
    annulla = HaPagina() && !ogLinPag().PuoChiudere();
    if (annulla) {
      Cancel = -1;
      if (suTxt) txt_GotFocus(attivo->Index());
    } else {
      // "No" to the line's question: the line goes back to what is stored
      // (the page gave back what its editors wrote), so that the answer
      // holds whatever comes next (an exit then cancelled asks it no more,
      // a commit stores the line as it was).
      if (HaPagina() && ogLinPag().Stato() == 1 && !vb::TestoOVuoto(ogLinPag().VarDati(-1)).empty()) {
        auto& p = ogLinPag();
        p.ScriviVarPagina("MsgAnn", 12, vb::Variant("N"));
        try {
          p.EseguiTasto("Annulla");
        } catch (...) {
          p.ScriviVarPagina("MsgAnn", 12, vb::Variant("S"));
          throw;
        }
        p.ScriviVarPagina("MsgAnn", 12, vb::Variant("S"));
      }
      // A new line left unsaved goes with the window: so does its room.
      if (HaPagina() && ogLinPag().Stato() == 2) ChiudiRigaAperta();
      if (mbLetturaFile) {
        if (!ConfermaFineImport(MsgDDTDett::AnnullaCaricamentoFile)) {
          Cancel = -1;
          miChiusuraDaPagina = 0;
          return;
        }
        const std::string prima = msCancFile;
        msCancFile = "C";
        FineLetCodBar();
        msCancFile = prima;
      }
      if (mbLetturaMatr) {
        if (!ConfermaFineImport(MsgDDTDett::AnnullaCaricamentoMatricole)) {
          Cancel = -1;
          miChiusuraDaPagina = 0;
          return;
        }
        const std::string prima = msCancFileMatr;
        msCancFileMatr = "C";
        FineLetMatr(false);
        msCancFileMatr = prima;
      }
      // An eco-fee line still to be created never will be.
      if (mbRaeeDaCreare) ScollegaRaeeSospesa();

      // The working rows of a duplicated DDT, or of lines the header has
      // changed, are the only copy of those lines: they are committed even
      // when the page changed nothing.
      const bool cambiato = HaPagina() && ogLinPag().Cambiato() == 1;
      // The DDT's lock lost while the program was away from the server
      // (another program may hold the DDT now): nothing of the lines is
      // written, their working rows neither; the user reads what happened
      // and who has it, and the header shows the DDT as stored.
      std::string perso;
      if (BloccoPerso(perso)) {
        frmMsgCom::msgCom(perso);
        agg = false;
      } else if ((cambiato && mbSalvaInUscita) || oiAggTest > 1 || oiGestDupl > 0) {
        agg = true;
        if (Uguale(g.gsDaOrdi, "s")) AggDaOrdi();
        std::string chiave = "Standard";
        // The header's totals follow the lines in the same transaction.
        std::optional<vb::Errore> errore;
        bool incerto = false;
        ok = UtilDocFattGest::SalvaDocApp(
                 AnnoDoc(), NumRifDoc(), chiave,
                 [this] {
                   if (ProtSottoForm* o = mpOpener) o->ScriviConSottoForm();
                 },
                 &errore, &incerto)
                 .ToBool();
        salvato = ok;
        // The lock found lost by the commit itself (cleared meanwhile, the
        // DDT maybe another program's now): nothing was stored, and the
        // window goes as above.
        if (!ok && errore && errore->Number() == dati::ErrBloccoPerso) {
          chiudiPerso(errore->Description());
          return;
        }
        if (!ok && incerto) {
          // The commit may have gone through: the cause says it cannot be
          // known, and nothing else is told. The window keeps the lines,
          // whose next commit stores the same rows again either way.
          const std::string causa = errore ? errore->Description() : std::string();
          if (const auto copia = CopiaSalvataConfermaIncerta(duplicato(), causa))
            frmMsgCom::msgCom(*copia);
          else
            frmMsgCom::msgCom(causa + (mbRilascio ? "" : "\r\n" + messaggi::Testo(MsgDDTDett::RigheIncerte)));
          if (!mbRilascio) {
            Cancel = -1;
            miChiusuraDaPagina = 0;
            return;
          }
        } else if (const auto copia = !ok && errore ? CopiaSalvataServerMuto(duplicato(), *errore) : std::nullopt) {
          frmMsgCom::msgCom(*copia);
          if (!mbRilascio) {
            Cancel = -1;
            miChiusuraDaPagina = 0;
            return;
          }
        } else if (!ok) {
          const std::string causa = errore ? errore->Description() : std::string();
          // Nothing was stored: the user's changes are still only in the
          // window, which stays open on them (with the document's lock) for
          // another try once the cause is gone, or an exit without saving.
          // Only a window being dropped closes, its working rows left for
          // the recovery utility.
          const std::string testo =
              causa.empty()
                  ? messaggi::Testo(mbRilascio ? MsgDDTDett::RigheNonSalvate : MsgDDTDett::RigheNonSalvateRiprova)
                  : messaggi::Testo(
                        mbRilascio ? MsgDDTDett::RigheNonSalvateCausa : MsgDDTDett::RigheNonSalvateCausaRiprova,
                        {causa});
          frmMsgCom::msgCom(testo);
          if (!mbRilascio) {
            Cancel = -1;
            miChiusuraDaPagina = 0;
            return;
          }
        }
      } else {
        mbSalvaInUscita = true;
        agg = false;
        if (cambiato && vb::MsgBox(messaggi::Testo(MsgDDTDett::UscitaSenzaSalvare),
                                   vb::vbOKCancel | vb::vbQuestion | vb::vbDefaultButton2) == vb::vbCancel) {
          Cancel = -1;
          miChiusuraDaPagina = 0;
          return;
        }
        try {
          RipristinaStatoLotti();
        } catch (const vb::Errore& e) {
          if (e.Number() == dati::ErrBloccoPerso) {
            chiudiPerso(e.Description());
            return;
          }
          Avvisi::MsgErrfrm(e);
        }
      }
      if (ok) svuotaLavoro();

      rilasciaPagina();
      mainDdt::ChiudiProgramma(0);
      long w = 0, h = 0, l = 0, t = 0;
      utilprg::LeggiDimForm(*this, w, h, l, t);
      if (ProtSottoForm* o = mpOpener) {
        o->PostoSottoForm(static_cast<int32_t>(l), static_cast<int32_t>(t), static_cast<int32_t>(w),
                          static_cast<int32_t>(h));
        richiamato = true;
        o->DopoSottoForm(agg, ok);
      }
    }
  } catch (...) {
    const std::exception_ptr e = std::current_exception();
    const auto copia = agg && !salvato && !richiamato ? CopiaSalvataServerMuto(duplicato(), e) : std::nullopt;
    if (copia)
      frmMsgCom::msgCom(*copia);
    else
      MostraErrore(e);
    // On the way to a commit that did not happen: the changes stay in the
    // window, as after a failed commit.
    if (Cancel == 0 && agg && !salvato && !richiamato && !mbRilascio) {
      if (!copia) frmMsgCom::msgCom(messaggi::Testo(MsgDDTDett::NullaSalvatoRiprova));
      Cancel = -1;
    }
    if (Cancel == 0) {
      if (HaPagina()) rilasciaPagina();
      // After a commit that went through, the working rows have done their
      // work: they go, and the opener follows the committed lines.
      if (salvato) svuotaLavoro();
      if (!richiamato)
        if (ProtSottoForm* o = mpOpener) try {
            o->DopoSottoForm(agg, salvato);
          } catch (...) {
            MostraErrore(std::current_exception());
          }
    }
  }
  miFileLettura = 0;
  miChiusuraDaPagina = 0;
}
