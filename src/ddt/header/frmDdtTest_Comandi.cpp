// The window's commands: every toolbar key, shortcut, year button and
// command of the window's own code goes through ButtonComando, which hands
// the record keys to the bar and runs the document commands itself. The
// text box that had the focus runs its exit check before the command and
// is entered again after it, one timer tick later (timComPag).
//
// A command, a key or a timer never lets an error out to the event loop:
// the outermost of nested commands shows it and the window goes on.
#include <exception>
#include <optional>
#include <string>

#include "common/AziendaUtil.h"
#include "common/Globali.h"
#include "common/MembriForm.h"
#include "common/frmMsgCom.h"
#include "common/mainDdt.h"
#include "ddt/header/frmDdtTest.h"
#include "ddt/header/frmDdtTest_Messaggi.h"
#include "platform/barre/frmImgComPag.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/GestRecordset.h"
#include "platform/dati/MotoreOdbc.h"
#include "platform/funzioni/Confronti.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Testo.h"
#include "platform/menu/ClientMenu.h"
#include "platform/ui/Form.h"

namespace {

using vb::FC;

// Shows an error caught at the edge of an event: the program goes on.
void MostraErrore(const std::exception_ptr& e) {
  try {
    std::rethrow_exception(e);
  } catch (const vb::Errore& err) {
    frmMsgCom::MsgErrfrm(err);
  } catch (const std::exception& err) {
    frmMsgCom::MsgErrfrm(vb::Variant(std::string(err.what())), vb::Variant(5));
  } catch (...) {
    frmMsgCom::MsgErrfrm(vb::Variant(messaggi::Testo(MsgDdtTest::ErroreImprevisto)), vb::Variant(5));
  }
}

// What the error says, as the cause of an action's own message.
std::string Causa(const std::exception_ptr& e) {
  try {
    std::rethrow_exception(e);
  } catch (const vb::Errore& err) {
    return dati::SenzaOrigine(err.Description());
  } catch (const std::exception& err) {
    return err.what();
  } catch (...) {
    return messaggi::Testo(MsgDdtTest::ErroreImprevisto);
  }
}

}  // namespace

void frmDdtTest::ButtonComando(const std::string& psKey) {
  // Also for the commands a field's leaving runs (a DDT searched or begun
  // by its number) and the save that follows the lines' closing.
  ui::Occupato occupato;
  const bool esterno = miLivComando == 0;
  ++miLivComando;
  bool sottoFinestra = false;
  try {
    sottoFinestra = EseguiComando(psKey);
  } catch (...) {
    --miLivComando;
    // A command run by another command's code gives its error to that code.
    if (!esterno) throw;
    // Nothing was opened: the deferred step clears the command and puts the
    // focus back, as after any command.
    if (oiInDett <= 0) FineComando();
    // The second step of "Duplica" stopped by an error before its copy was
    // committed: nothing of the copy is stored, and it leaves the window
    // as the copy that failed leaves it, never shown as stored (the bar
    // may have read its header back inside the transaction). The error is
    // the cause in the copy's one message.
    if (mbTransDupl) {
      FineTransDupl(false);
      const int modo = HaBarra() && !mbScaricato ? ogComPag().oiFlagOpe() : 0;
      if (modo == 1 || modo == 3) {
        TornaAllOrigine(Causa(std::current_exception()));
        return;
      }
    }
    MostraErrore(std::current_exception());
    return;
  }
  --miLivComando;
  // A refused line or expense window opened nothing: the command ends here
  // too, or it would be taken for running until the next one.
  if (sottoFinestra && oiInDett <= 0) FineComando();
}

// The state of the DDT shown against the database. Another program may
// have printed, evaded, restored or deleted it since the window read it.
// This window's own print (the DDT it sent to the print program last,
// found printed) is its own action: the DDT is shown as stored without a
// word. Another desk's change is never taken in silently: the window goes
// on showing what the user saw, and the next command or the first edit
// refuses, telling what happened (FermaSuStatoCambiato). Nothing to do
// outside a shown DDT. The row looked for is the one the bar read as
// stored, whatever the key boxes show: a DDT the window shows without
// having read it (a read that failed, a copy whose commit did not come) is
// not looked for, and its absence is no deletion of anybody's.
frmDdtTest::Confronto frmDdtTest::ConfrontaStato(std::string& memorizzato) {
  barre::BarraRecord& barra = ogComPag();
  if (!barra.ChiaveLetta()) return Confronto::NonLetto;
  const vb::Variant anno = FC().ValInt(vb::Variant(barra.ValoreLetto("Anno")), true, true);
  const vb::Variant numero = FC().ValLong(vb::Variant(barra.ValoreLetto("NumRif")), true, true);
  dati::GestRecordset rs;
  const std::string k = rs.ApriRecordset(*G().goDbAzienda, G().gsConnAzienda, "",
                                         "Select Stato from DdtTest Where Anno = " +
                                             FC().ValoreSql(anno, vb::vbInteger) +
                                             " And NumRif = " + FC().ValoreSql(numero, vb::vbLong));
  const bool riga = !rs.NessunRecord(k);
  const vb::Variant v = riga ? rs.LeggiCampoNull(k, "Stato") : vb::Variant();
  rs.ChiudiRecordset(k);
  if (!riga) return Confronto::Cancellato;
  memorizzato = v.IsNull() || v.IsEmpty() ? std::string() : vb::Trim(v.ToString());
  if (vb::UgualeTesto(memorizzato, StatoLetto())) return Confronto::Uguale;
  if (!msStampaPropria.empty() && msStampaPropria == DdtMostrato() && vb::UgualeTesto(memorizzato, "S"))
    return Confronto::Propria;
  return Confronto::Altrui;
}

// The state the window read the DDT in (what the bar holds of its row; the
// box when the bar holds none): what a change by another user is measured
// against, whatever the box was given since.
std::string frmDdtTest::StatoLetto() {
  if (HaBarra() && ogComPag().ChiaveLetta()) return vb::Trim(ogComPag().ValoreLetto("Stato"));
  return vb::Trim(txt(kStato).Text());
}

// Where the window reads the DDT again by itself (back at the front, the
// print's end heard): this window's own print is shown, and the answer is
// true; a DDT another user deleted is told and left (the window clears as
// after its own delete), true too, unless `inSilenzio` leaves it to the
// next command; another desk's change is left to the next command.
bool frmDdtTest::RileggiSeCambiato(bool inSilenzio) {
  if (!HaBarra() || mbScaricato) return false;
  barre::BarraRecord& barra = ogComPag();
  if (barra.oiFlagOpe() != 1) return false;
  std::string memorizzato;
  switch (ConfrontaStato(memorizzato)) {
    case Confronto::Uguale:
    case Confronto::Altrui:
      return false;
    case Confronto::Cancellato:
      if (inSilenzio) return false;
      barra.LasciaCancellato();
      return true;
    case Confronto::NonLetto:
      if (inSilenzio) return false;
      barra.LasciaNonRiletto();
      return true;
    case Confronto::Propria:
      // Edits typed meanwhile are the next command's to judge.
      if (InVar()) return false;
      msStampaPropria.clear();
      ++mlRiletture;
      barra.EseguiTasto("Aggiorna");
      return true;
  }
  return false;
}

// What a command on the DDT shown meets when its stored state moved since
// the window read it: true when the command must not run, the user told.
// `psKey` is the command, "" the first edit typed into the header. Another
// desk's print, evasion or restore is refused naming what happened, and
// the DDT is shown as stored (edits typed over it go: they were made on a
// DDT that is no longer so); this window's own print is shown, and only a
// command its stored state no longer allows is refused. A DDT another user
// deleted is told and left, a save's in the save's own words.
bool frmDdtTest::FermaSuStatoCambiato(const std::string& psKey) {
  if (!HaBarra() || mbScaricato) return false;
  barre::BarraRecord& barra = ogComPag();
  if (barra.oiFlagOpe() != 1) return false;
  const bool salva = vb::UgualeTesto(psKey, "Salva");
  const std::string prima = StatoLetto();
  std::string memorizzato;
  Confronto confronto = Confronto::Uguale;
  try {
    confronto = ConfrontaStato(memorizzato);
  } catch (const vb::Errore&) {
    // The save holds the state where it writes: a reading that fails here
    // fails there again, told in the save's own account (the connection
    // taken up again, the file busy), once.
    if (salva) return false;
    throw;
  }
  switch (confronto) {
    case Confronto::Uguale:
      return false;
    case Confronto::Cancellato:
      // The save finds it so itself, and tells its changes not saved.
      if (salva) return false;
      barra.LasciaCancellato();
      return true;
    case Confronto::NonLetto:
      // The same: a DDT not read is read again by "Ricerca", never taken
      // for deleted.
      if (salva) return false;
      barra.LasciaNonRiletto();
      return true;
    case Confronto::Altrui: {
      const int16_t anno = FC().ValInt(vb::Variant(txt(kAnno).Text()), true, true);
      const auto numero = static_cast<int32_t>(FC().ValLong(vb::Variant(txt(kNumRif).Text()), true, true));
      RifiutaStatoCambiato(StatoTenuto::Cambiato, anno, numero, prima, memorizzato, CodaDelComando(psKey));
      return true;
    }
    case Confronto::Propria:
      break;
  }
  // This window's own print, its end not heard yet.
  msStampaPropria.clear();
  const bool modifiche = InVar();
  ++mlRiletture;
  RimostraMemorizzato();
  if (barra.oiFlagOpe() != 1) return true;
  if (psKey.empty() || modifiche) {
    frmMsgCom::msgCom(messaggi::Testo(MsgDdtTest::StatoRilettoModifica));
    return true;
  }
  // A print asked on a stale screen would be a reprint the user never
  // chose: the DDT as stored is shown, and the user prints it again if it
  // is wanted.
  if (vb::UgualeTesto(psKey, "Stampa")) {
    frmMsgCom::msgCom(messaggi::Testo(MsgDdtTest::StatoRilettoStampa));
    return true;
  }
  ui::Controllo& tb = C("tolComPag");
  if (tb.HaElem(psKey) && !(tb.Elem(psKey).Enabled && tb.Elem(psKey).Visible)) {
    frmMsgCom::msgCom(messaggi::Testo(MsgDdtTest::StatoCambiatoComando));
    return true;
  }
  return false;
}

// What of a command refused on a DDT another user changed did not happen.
MsgDdtTest frmDdtTest::CodaDelComando(const std::string& psKey) {
  struct Coda {
    const char* comando;
    MsgDdtTest coda;
  };
  static const Coda kCode[] = {{"", MsgDdtTest::CodaModificaNonFatta},
                               {"Salva", MsgDdtTest::CodaNonSalvato},
                               {"Stampa", MsgDdtTest::CodaNonStampato},
                               {"Ripristino", MsgDdtTest::CodaNonRipristinato},
                               {"RipEvasione", MsgDdtTest::CodaEvasioneNonRipristinata},
                               {"Dettaglio", MsgDdtTest::CodaRigheNonAperte},
                               {"Spese", MsgDdtTest::CodaSpeseNonAperte},
                               {"Duplica", MsgDdtTest::CodaNonCopiato},
                               {"Cancella", MsgDdtTest::CodaNonCancellato}};
  for (const Coda& c : kCode)
    if (vb::UgualeTesto(psKey, c.comando)) return c.coda;
  return MsgDdtTest::CodaComandoNonEseguito;
}

std::string frmDdtTest::DdtMostrato() const {
  return vb::Trim(txt(kAnno).Text()) + "/" + vb::Trim(txt(kNumRif).Text());
}

// The print program has no window: the header never leaves the front while
// it works, and only this notice tells it that the DDT it shows was printed.
void frmDdtTest::FineStampa() {
  // The DDT it printed, found printed, is this user's own print.
  if (msStampaPropria.empty()) msStampaPropria = msDdtInStampa;
  msDdtInStampa.clear();
  mbStatoDaVerificare = true;
  VerificaStatoRinviata();
}

void frmDdtTest::VerificaStatoRinviata() {
  if (!mbStatoDaVerificare || mbScaricato || !HaBarra()) return;
  // A command still running (the print's own, whose search may come after
  // the end was heard), a child window or a question open: the check waits
  // for the end of the command, the window's return or the next key.
  if (mbComandoInCorso || miLivComando > 0 || mbRiattivando || !Enabled() || ui::ModaleAperta()) return;
  if (ui::Controllo* t = Trova("timComPag"); t && t->Enabled()) return;
  mbStatoDaVerificare = false;
  mbRiattivando = true;
  try {
    RileggiSeCambiato();
  } catch (...) {
    mbRiattivando = false;
    MostraErrore(std::current_exception());
    return;
  }
  mbRiattivando = false;
}

bool frmDdtTest::StampaInCorso() {
  if (msDdtInStampa.empty() || !HaBarra() || mbScaricato) return false;
  if (ogComPag().oiFlagOpe() != 1 || msDdtInStampa != DdtMostrato()) return false;
  bool gira = false;
  try {
    if (auto client = G().goMenuClient) gira = client->InEsecuzione("menuprginesec|StaDDT~TuttiSec");
  } catch (const vb::Errore&) {
    // No menu to ask: nobody can print meanwhile either.
  }
  if (!gira) {
    // Ended without a notice (a menu that does not send it): the state is
    // compared now.
    msDdtInStampa.clear();
    mbStatoDaVerificare = true;
  }
  // The answer may have brought the print's end with it.
  return gira && !msDdtInStampa.empty();
}

void frmDdtTest::Form_Activate() {
  try {
    RileggiSeCambiato();
  } catch (...) {
    MostraErrore(std::current_exception());
  }
}

// Back at the front (from the print program, whose end comes after the
// header has read the DDT again): this window's own print is shown.
// Quietly: with edits under way or a command still running nothing is
// done here. Another desk's change is not taken in (the click that brought
// the window up would find a screen other than the one it was aimed at):
// the next command or edit compares the state and tells the user; a DDT
// deleted meanwhile is told by the next key or command too (a message here
// would take the front from the window the user went to).
void frmDdtTest::Form_Riattivata() {
  VerificaStatoRinviata();
  if (mbRiattivando || mbComandoInCorso || mbScaricato || !Enabled() || !HaBarra() || InVar()) return;
  mbRiattivando = true;
  try {
    RileggiSeCambiato(true);
  } catch (const vb::Errore&) {
    // A reading that fails here (the connection lost, the row held) is not
    // shown: a message would take the front and bring the window back here
    // again; the next command reads the DDT again and shows its error.
  }
  mbRiattivando = false;
}

bool frmDdtTest::EseguiComando(const std::string& psKey) {
  // A click that came before the last command's deferred step: the step
  // first, so that the box the user went into is checked as it is left.
  PassoRinviato();
  barre::BarraRecord& barra = ogComPag();
  // The DDT's lock lost while the program was away from the server: no
  // command writes anything more of it. Leaving it, or the window, needs no
  // lock.
  if (miLivComando <= 1 && !vb::UgualeTesto(psKey, "Annulla") && !vb::UgualeTesto(psKey, "Chiudi") &&
      BloccoPersoMostrato(true))
    return false;
  // A command that depends on the DDT's state acts on the state stored:
  // read again when it moved, and refused when the command no longer
  // applies to it.
  // The save too: it writes the DDT the user saw, state and all.
  static const char* const kSuStato[] = {"Stampa", "Ripristino", "RipEvasione", "Dettaglio", "Spese",
                                         "Duplica", "Cancella", "CalcVuoti", "Salva"};
  for (const char* c : kSuStato) {
    if (!vb::UgualeTesto(psKey, c) || barra.oiFlagOpe() != 1) continue;
    // A save the window's own code runs inside a command (before a print,
    // after the footer) is that command's: checked with it, and held by
    // the save itself where it writes.
    if (vb::UgualeTesto(psKey, "Salva") && miLivComando > 1) break;
    if (FermaSuStatoCambiato(psKey)) return false;
    break;
  }
  // A duplicate asks first; in mode 3 its second step goes on without it.
  if (barra.oiFlagOpe() != 3 && vb::UgualeTesto(psKey, "Duplica")) {
    if (!ConfermaDupl()) return false;
  }

  // The focused box runs its exit check with the pending key known.
  msCtlAttivo.clear();
  ui::Controllo* attivo = ActiveControl();
  if (attivo) msCtlAttivo = attivo->Name();
  if (vb::UgualeTesto(msCtlAttivo, "txt")) {
    msTastoInCorso = psKey;
    try {
      txt_LostFocus(attivo->Index());
    } catch (...) {
      msTastoInCorso.clear();
      throw;
    }
    miTxtRientro = static_cast<int16_t>(attivo->Index());
    msTastoInCorso.clear();
  } else {
    miTxtRientro = -1;
  }

  const int modoPrima = barra.oiFlagOpe();
  mbComandoInCorso = true;

  // The second step of a duplicate tells the user once: what the bar meets
  // on the way (the copy's header refused, the connection lost, its read
  // back failed) is kept for the step's own message, as its cause.
  // The first step the same: the copy abandoned tells why in its own
  // message, any other failure of it is told once, the first one met.
  const bool secondoPasso =
      modoPrima == 3 && (vb::UgualeTesto(psKey, "Duplica") || vb::UgualeTesto(psKey, "Salva"));
  const bool primoPasso = modoPrima == 1 && vb::UgualeTesto(psKey, "Duplica");
  if (secondoPasso) {
    mbDuplDetta = false;
    msCausaDupl.clear();
  }
  if (secondoPasso || primoPasso) barra.TrattieniErrori(true);
  vb::Variant esito;
  if (!vb::UgualeTesto(psKey, "Dettaglio")) {
    try {
      esito = barra.EseguiTasto(psKey);
    } catch (...) {
      if ((secondoPasso || primoPasso) && !mbScaricato) barra.TrattieniErrori(false);
      throw;
    }
  }
  // "Chiudi" may have closed the window and released its bar.
  if (mbScaricato) return false;
  std::optional<vb::Errore> tenuto;
  if (secondoPasso) {
    if (!mbDuplDetta) tenuto = barra.ErroreTrattenuto();
    barra.TrattieniErrori(false);
  }
  if (primoPasso) {
    // "NonDuplicato": the copy abandoned, told with its cause.
    const bool detto = esito.IsString() && esito.ToString() == "NonDuplicato";
    const std::optional<vb::Errore> primo = detto ? std::nullopt : barra.ErroreTrattenuto();
    barra.TrattieniErrori(false);
    if (primo) frmMsgCom::MsgErrfrm(*primo);
  }
  // The second step of a duplicate given by the user (the copy left unsaved
  // by a step that failed), by "Duplica" or by "Salva", which stores the
  // copy the same way: one that stopped before its rows were copied ends
  // its transaction here, as the timer's does. Left open, a transaction the
  // lost connection undid would keep the connection from being taken up
  // again, and the next command would fail with the same loss. A step that
  // stopped once its header was written (the read of it back failed, the
  // transaction still open) stored nothing: the copy leaves the window for
  // the DDT it came from, as when its header or its rows could not be
  // written. So does a copy the bar shows as read (its header read back
  // inside that transaction) when the step stopped before its commit: it
  // was never stored, and left shown it would be taken for a stored DDT
  // another user deleted.
  if (modoPrima == 3) {
    const bool iniziata = mbTransDupl;
    const bool torna = iniziata && (barra.oiFlagOpe() == 3 || barra.oiFlagOpe() == 1);
    // A rollback that fails too is told in the one message there is.
    std::string causaFine;
    FineTransDupl(false, torna || tenuto ? &causaFine : nullptr);
    if (torna) {
      TornaAllOrigine(tenuto ? dati::SenzaOrigine(tenuto->Description()) : causaFine);
      tenuto.reset();
    }
    // Kept, and told by no message of the step: told as it came.
    if (tenuto) frmMsgCom::MsgErrfrm(*tenuto);
  }

  if (vb::UgualeTesto(psKey, "Stampa")) {
    StampaDoc();
  } else if (vb::UgualeTesto(psKey, "Ripristino")) {
    Ripristino();
  } else if (vb::UgualeTesto(psKey, "RipEvasione")) {
    RipEvasione();
  } else if (vb::UgualeTesto(psKey, "Spese")) {
    // The expense window arms the deferred step when it closes.
    GestSpese();
    return true;
  } else {
    // "Dettaglio", or a new DDT that the command has just stored: the lines.
    if (vb::UgualeTesto(psKey, "Dettaglio") || (ogComPag().oiFlagOpe() == 1 && modoPrima == 2)) {
      int16_t gestDupl = 0;
      GestDettaglio(false, gestDupl);
      return true;
    }
    if (vb::UgualeTesto(psKey, "CalcVuoti")) CalcVuoti();
  }
  FineComando();
  return false;
}

void frmDdtTest::FineComando() {
  ui::Screen().MousePointer = 0;
  SetMousePointer(0);
  if (!mbScaricato) C("timComPag").SetEnabled(true);
}

void frmDdtTest::timComPag_Timer() {
  const int16_t rinviato = miFuocoRinviato;
  miFuocoRinviato = -1;
  try {
    mbComandoInCorso = false;
    C("timComPag").SetEnabled(false);
    bool rientrato = false;
    if (miTxtRientro >= 0) {
      if (vb::UgualeTesto(msCtlAttivo, "txt") && ui::Screen().ActiveForm == this) {
        ui::Controllo* attivo = ActiveControl();
        if (attivo && vb::UgualeTesto(attivo->Name(), msCtlAttivo) && attivo->Index() == miTxtRientro) {
          mbRientroRinviato = true;
          try {
            txt_GotFocus(attivo->Index());
          } catch (...) {
            mbRientroRinviato = false;
            throw;
          }
          mbRientroRinviato = false;
          rientrato = true;
        }
      }
      msCtlAttivo.clear();
      miTxtRientro = -1;
    }
    // The user went into another box before this step (on a loaded machine
    // the tick comes late): it is entered now, so that its exit checks what
    // is typed there instead of finding no entry to compare with.
    if (!rientrato && rinviato >= 0 && ui::Screen().ActiveForm == this) {
      ui::Controllo* attivo = ActiveControl();
      if (attivo && vb::UgualeTesto(attivo->Name(), "txt") && attivo->Index() == rinviato) txt_GotFocus(rinviato);
    }
  } catch (...) {
    msCtlAttivo.clear();
    miTxtRientro = -1;
    MostraErrore(std::current_exception());
  }
  // A print that ended while the command ran is shown now.
  VerificaStatoRinviata();
}

void frmDdtTest::PassoRinviato() {
  if (ui::Controllo* t = Trova("timComPag"); t && t->Enabled() && !mbScaricato) timComPag_Timer();
}

namespace {

// A key that changes the text of the box it is typed into: a character,
// Backspace, Delete, or cutting and pasting.
bool TastoCheModifica(int KeyCode, int Shift) {
  if (Shift & ui::vbAltMask) return false;
  if (Shift & ui::vbCtrlMask) return KeyCode == 'V' || KeyCode == 'X';
  if (KeyCode == ui::vbKeyBack || KeyCode == ui::vbKeyDelete) return true;
  if (KeyCode == ui::vbKeyTab || KeyCode == ui::vbKeyReturn || KeyCode == ui::vbKeyEscape) return false;
  if (KeyCode >= 16 && KeyCode <= 20) return false;                     // Shift, Ctrl, Alt, Pause, Caps Lock
  if (KeyCode >= 33 && KeyCode <= 45) return false;                     // pages, arrows, Insert...
  if (KeyCode >= ui::vbKeyF1 && KeyCode <= ui::vbKeyF1 + 23) return false;  // function keys
  return KeyCode >= 32;
}

}  // namespace

void frmDdtTest::Form_PrimaDelTasto(int& KeyCode, int Shift) {
  try {
    // A key typed before the last command's deferred step finds the command
    // over: the step runs first, as it would have on an idle machine.
    PassoRinviato();
    ui::Controllo* attivo = ActiveControl();
    const bool modifica = attivo && vb::UgualeTesto(attivo->Name(), "txt") && TastoCheModifica(KeyCode, Shift) &&
                          HaBarra() && ogComPag().oiFlagOpe() == 1;
    if (!modifica) {
      // A print whose end came while the window was busy: shown before the
      // key does anything.
      VerificaStatoRinviata();
      // A command key acts on the state stored, not on a stale one: this
      // window's own print is shown first, so that a button it enables (or
      // disables) is found so; another desk's change is the command's to
      // tell. With edits under way nothing is read here: the command
      // itself says what it can do with them ("Annulla" reads the DDT
      // again anyway).
      if (Shift == ui::vbAltMask && KeyCode > 18 && !(KeyCode >= '1' && KeyCode <= '6') && HaBarra() && !InVar())
        RileggiSeCambiato();
      return;
    }
    // Asking the menu may bring the print's end and its reading too.
    const long letture = mlRiletture;
    // The print program is numbering and marking this DDT: an edit typed
    // now could only be refused at the save, after the print.
    if (StampaInCorso()) {
      KeyCode = 0;
      frmMsgCom::msgCom(messaggi::Testo(MsgDdtTest::StampaInCorso));
      return;
    }
    // The first edit of the DDT shown is made on the DDT as stored: one
    // printed, evaded or restored meanwhile is refused, told and shown so.
    // The key is not taken: the box may be locked now and the focus gone
    // elsewhere, where the rest of the typing must not land unseen.
    VerificaStatoRinviata();
    if (mlRiletture != letture) {
      // This window's own print, shown just now.
      KeyCode = 0;
      if (ogComPag().oiFlagOpe() == 1) frmMsgCom::msgCom(messaggi::Testo(MsgDdtTest::StatoRilettoModifica));
      return;
    }
    if (!InVar() && FermaSuStatoCambiato("")) KeyCode = 0;
  } catch (...) {
    MostraErrore(std::current_exception());
  }
}

void frmDdtTest::Form_KeyDown(int& KeyCode, int Shift) {
  try {
    if (KeyCode == ui::vbKeyF9 && Shift == 0) {
      mainDdt::CambiaRicCodice();
      return;
    }
    // A number typed as the key and confirmed with Enter or Tab is looked
    // for at once, as "Ricerca" looks for it (0 starts a new DDT the same way).
    if ((KeyCode == ui::vbKeyReturn || KeyCode == ui::vbKeyTab) && Shift == 0 && HaBarra() &&
        ogComPag().oiFlagOpe() == 0 && ActiveControl() == &txt(kNumRif) && !vb::Trim(txt(kNumRif).Text()).empty()) {
      KeyCode = 0;
      ButtonComando("Ricerca");
      return;
    }
    if (Shift == ui::vbAltMask && KeyCode >= '1' && KeyCode <= '6') {
      ui::Controllo* dati = HaBarra() ? ogComPag().PicDettaglio() : nullptr;
      if (dati && dati->Enabled()) {
        C("TasPagine").SetSelectedTab(KeyCode - '0');
        KeyCode = 0;
      }
    }
    if (AziendaUtil::GestKeyDown({.piKeyCode = KeyCode, .piShift = Shift, .pgForm = *this, .piComPag = -1,
                                  .pbVerifMultiLine = true}) > 0)
      return;

    std::string tastoAlt;
    if (Shift == ui::vbAltMask) {
      switch (KeyCode) {
        case 'E': tastoAlt = "Dettaglio"; break;
        case 'X': tastoAlt = "Spese"; break;
        case 'T': tastoAlt = "Stampa"; break;
        case 'N': tastoAlt = "Ripristino"; break;
        case 'O': tastoAlt = "RipEvasione"; break;
        case 'Z': tastoAlt = "CalcVuoti"; break;
        default: break;
      }
    } else if (KeyCode == ui::vbKeyF10 && Shift == 0) {
      tastoAlt = "Dettaglio";
      KeyCode = 0;
    }
    std::string tasto;
    AziendaUtil::GestTastiBarra({.piKeyCode = KeyCode, .piShift = Shift, .pgForm = *this, .piComPag = -1,
                                 .psTasto = tasto, .psTastoAlt = tastoAlt, .pbRicercaDopoSalva = true});
  } catch (...) {
    MostraErrore(std::current_exception());
  }
}

void frmDdtTest::Form_KeyPress(int& KeyAscii) {
  try {
    KeyAscii = AziendaUtil::GestKeyPress({.piKeyAscii = KeyAscii, .pgForm = *this, .piRis3 = -1});
  } catch (...) {
    MostraErrore(std::current_exception());
  }
}

void frmDdtTest::ComAnno_Click(int Index) {
  ui::Controllo& anno = txt(kAnno);
  if (vb::Vuoto(anno.Text()) || anno.BackColor() == G().glColoreErrore) {
    membri::Ignora([&] { anno.SetFocus(); });
    return;
  }
  try {
    // The year stays fixed while the bar moves to the first or last DDT.
    barre::CampoBarra& campo = ogComPag().Campi("Anno");
    campo.oiKeyFisso = 2;
    try {
      ButtonComando(Index == 0 ? "Inizio" : "Fine");
    } catch (...) {
      campo.oiKeyFisso = 0;
      throw;
    }
    campo.oiKeyFisso = 0;
  } catch (...) {
    MostraErrore(std::current_exception());
  }
}

void frmDdtTest::FineCaricamento() {
  // The visible boxes of page 4 take the length of the bound box that stores them.
  for (int n = 0; n < static_cast<int>(miCampoLegato.size()); ++n) {
    const int legato = miCampoLegato[static_cast<size_t>(n)];
    if (legato == 0) continue;
    ui::Controllo& visibile = txt(n);
    if (visibile.Visible()) visibile.SetMaxLength(txt(legato).MaxLength());
  }
  txt(kPreDoc).SetToolTipText(messaggi::Testo(MsgDdtTest::SuggPrefissi, {AziendaUtil::LeggiPrefDdt()}));

  barre::BarraRecord& barra = ogComPag();
  barra.OpzioneAvvioD(0);
  ui::Controllo& barraCom = C("tolComPag");
  // The window's own picture list: the bar's keys, then the window's six
  // buttons at the places 16 to 21 that the toolbar names them by. It is
  // filled from the shared table without loading the shared picture form,
  // which, once loaded, would count as an open window and keep the end
  // check from ever closing the program.
  ui::Controllo& immagini = C("ImagePiccole");
  if (immagini.NumElementi() == 0) {
    for (const char* key : {"Ricerca", "Salva", "Cancella", "Annulla", "Duplica", "VarKey", "Lista", "ListaInd",
                            "ListaAvanti", "Inizio", "Precedente", "Successivo", "Fine", "Chiudi", "Menu",
                            "Dettaglio", "Spese", "Stampa", "Ripristino", "RipEvasione", "CalcVuoti"})
      immagini.AggiungiElemento(key).Image = barre::frmImgComPag::Immagine(key);
  }
  barra.ImpImmagini(G().gsTipoIcone, barraCom, &immagini, &immagini);
  if (G().gbDisabTermVisPrz) C("picTotPrz").SetVisible(false);

  AziendaUtil::CaricaFormDop(*this, -1, 0, 0, 0, 0, 0, 0, -1);
  SistemaPagina(0, false);

  // The window's own buttons: their pictures by place in the image list.
  const std::pair<const char*, int> proprie[] = {{"Dettaglio", 16}, {"Spese", 17},       {"Stampa", 18},
                                                 {"Ripristino", 19}, {"RipEvasione", 20}, {"CalcVuoti", 21}};
  for (const auto& [key, posizione] : proprie)
    if (immagini.NumElementi() >= posizione) barraCom.Elem(key).Image = immagini.Elem(posizione).Image;
  barraCom.Elem("RipEvasione").Visible = false;
  ui::Elemento& vuoti = barraCom.Elem("CalcVuoti");
  vuoti.Visible = mbGestVuotiCauz;
  if (!mbGestVuotiCauz) vuoti.Enabled = false;
  barraCom.ElementoCambiato();
  barra.OpzioneAvvioC(0);
}
