// The after-operation hook of the header and the change snapshot. After the
// save of a stored DDT the changes the user agreed to are carried to its
// lines and expenses inside the transaction the before hook began, which
// ends here in every case: committed when every step went through, rolled
// back (the header row with it) at the first that did not.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/Globali.h"
#include "common/frmMsgCom.h"
#include "common/utilprg.h"
#include "ddt/header/frmDdtTest.h"
#include "ddt/header/frmDdtTest_Messaggi.h"
#include "platform/dati/Motore.h"
#include "platform/dati/MotoreOdbc.h"
#include "platform/dati/Registro.h"
#include "platform/dati/Transazioni.h"
#include "platform/funzioni/Confronti.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/MsgBox.h"
#include "platform/linguaggio/Testo.h"
#include "services/CambiDdt.h"

namespace {

using vb::FC;

// pvRit as the bar hands it: empty when the operation ran without a stop.

bool Falso(const vb::Variant& v) {
  if (v.IsEmpty() || v.IsNull() || v.IsMissing()) return false;
  if (v.VarType() == vb::vbBoolean || v.IsNumber()) return v.ToDouble() == 0;
  return false;
}

bool Vero(const vb::Variant& v) {
  if (v.IsEmpty() || v.IsNull() || v.IsMissing()) return false;
  if (v.VarType() == vb::vbBoolean || v.IsNumber()) return v.ToDouble() != 0;
  return false;
}

const vb::Variant& Elemento(const std::vector<vb::Variant>& a, size_t i) {
  static const vb::Variant vuoto;
  return i < a.size() ? a[i] : vuoto;
}

// The notices shown while it lives held back (questions are asked when they
// come): what a save inside a save tells of itself, for the outer one to
// tell once with its own, or to show as it came.
class Trattenuti {
 public:
  Trattenuti() {
    raccoltaPrima_ = frmMsgCom::ImpostaRaccoglitore([this](const std::string& t) { tenuti_.push_back({t, 0, {}}); });
    msgBoxPrima_ = vb::ImpostaGestoreMsgBox([this](const std::string& t, int pulsanti, const std::string& titolo) {
      if ((pulsanti & 7) != vb::vbOKOnly) return msgBoxPrima_(t, pulsanti, titolo);
      tenuti_.push_back({t, pulsanti, titolo});
      return static_cast<int>(vb::vbOK);
    });
  }
  ~Trattenuti() { Rilascia(); }
  Trattenuti(const Trattenuti&) = delete;
  Trattenuti& operator=(const Trattenuti&) = delete;
  // Shown as they came.
  void Mostra() {
    Rilascia();
    for (const Tenuto& t : std::exchange(tenuti_, {})) {
      if (t.pulsanti != 0) vb::MsgBox(t.testo, t.pulsanti, t.titolo);
      else frmMsgCom::msgCom(t.testo);
    }
  }
  // Left to the log: the outer save tells what they said.
  void Registra(const std::string& perche) {
    Rilascia();
    for (const Tenuto& t : std::exchange(tenuti_, {})) dati::RegistraGuasto("DDT", perche, t.testo);
  }

 private:
  struct Tenuto {
    std::string testo;
    int pulsanti;
    std::string titolo;
  };
  void Rilascia() {
    if (rilasciato_) return;
    rilasciato_ = true;
    frmMsgCom::ImpostaRaccoglitore(std::move(raccoltaPrima_));
    vb::ImpostaGestoreMsgBox(std::move(msgBoxPrima_));
  }
  bool rilasciato_ = false;
  frmMsgCom::Raccoglitore raccoltaPrima_;
  vb::GestoreMsgBox msgBoxPrima_;
  std::vector<Tenuto> tenuti_;
};

}  // namespace

barre::Risposta frmDdtTest::PersPagDop(barre::OperazioneBarra piOper, vb::Variant& pvRit, std::vector<vb::Variant>& pvArray) {
  using Op = barre::OperazioneBarra;
  switch (piOper) {
    case Op::ModoCambiato:
      DopoCambioModo(static_cast<int16_t>(Elemento(pvArray, 0).IsNumeric() ? Elemento(pvArray, 0).ToInt() : 0));
      break;
    case Op::RecordMostrato:
      DopoMostra();
      break;
    case Op::RecordSvuotato:
      DopoSvuota(Vero(Elemento(pvArray, 1)));
      break;
    case Op::Salva:
      DopoSalva(pvRit, pvArray);
      break;
    case Op::Cancella:
      // The deletion's transaction ends, then the lock taken for it goes and
      // the hourglass with it, whatever became of the deletion.
      return DopoCancella(pvRit);
    case Op::Duplica:
      DopoDuplica(pvRit, pvArray);
      break;
    case Op::Scrittura:
      return DopoInsFallito(pvArray);
    default:
      break;
  }
  return barre::Risposta::Prosegui();
}

namespace {

// A commit's failure after which the work may be stored all the same: its
// answer lost with the connection, or the server's cancel (its time limit
// met at the commit) once the transaction is over.
bool ConfermaForseRiuscita(const vb::Errore& e) {
  return e.Number() == dati::ErrConnessioneServer ||
         (e.Number() == dati::ErrAnnullataServer && dati::LivelloTransWorkspace() == 0);
}

}  // namespace

void frmDdtTest::DopoSalva(vb::Variant& pvRit, std::vector<vb::Variant>& pvArray) {
  auto& barra = ogComPag();
  if (!vb::Vuoto(pvRit)) mbComandoInCorso = false;
  const int modo = barra.oiFlagOpe();
  const bool salvato = !Falso(Elemento(pvArray, 0)) && vb::Vuoto(pvRit);

  if (modo != 1) {
    // The first save of a new DDT: its expenses, in the transaction of its
    // row (begun by the before hook). Nothing of it when the row was not
    // stored: expenses of a DDT that does not exist would stay behind alone.
    if (!salvato) {
      FineTransNuovo(false);
      return;
    }
    // An expense step that told its own failure (the server refused a
    // statement) leaves the DDT as unsaved as one that raised: the row goes
    // back with it, the record stays new and the next "Salva" stores it
    // whole.
    bool spese = true;
    try {
      bool righe = false;
      mbAggPiedeDopo = false;
      mbVerSpesePag = true;
      spese = VerAggCambioSpesePag(righe, mbAggPiedeDopo);
      mbVerSpesePag = false;
      mbVerSpesePerc = true;
      spese = spese && VerAggCambioSpesePerc(righe, mbAggPiedeDopo);
      mbVerSpesePerc = false;
      mbAggSpesaCli = false;
      spese = spese && AggSpeseStandard(mbAggPiedeDopo);
      // A DDT of this number deleted before: its deletion is not this one's.
      if (spese)
        CambiDdt::Dimentica(FC().ValInt(vb::Variant(txt(kAnno).Text()), true, true),
                            static_cast<int32_t>(FC().ValLong(vb::Variant(txt(kNumRif).Text()), true, true)));
    } catch (...) {
      mbVerSpesePag = mbVerSpesePerc = false;
      FineTransNuovo(false);
      throw;
    }
    if (!spese) {
      mbVerSpesePag = mbVerSpesePerc = false;
      FineTransNuovo(false);
      pvRit = vb::Variant("NonSalvato");
      return;
    }
    const bool confermata = FineTransNuovo(true);
    SalDatiBase(true);
    // The DDT now counts under its declaration of intent, once its commit
    // answered: a commit whose answer was lost is the bar's to tell.
    if (confermata) RinfrescaDicIntenti();
    return;
  }

  bool righe = false;
  bool piede = mbPesoCambiato || mbTotaliDaSalvare;
  bool confermato = false;
  // Only a transaction the before hook began is ended here: a save stopped
  // before that point has none to roll back.
  if (mbTransSalva) {
    try {
      bool ok = salvato;
      if (ok && !VerAggCambioIva(righe, piede)) {
        mbAggIvaRighe = false;
        ok = false;
      }
      if (ok && !VerAggCambioScoCli(righe, piede)) {
        mbAggScoCliRighe = false;
        mbAggScoPagRighe = false;
        ok = false;
      }
      if (ok && !VerAggCambioContratto(righe, piede)) {
        mbAggContrattoRighe = false;
        ok = false;
      }
      if (ok && !VerAggCambioProvv(righe)) {
        miAggProvv1Righe = 0;
        miAggProvv2Righe = 0;
        ok = false;
      }
      if (ok && !VerAggCambioSpesePag(righe, piede)) {
        mbVerSpesePag = false;
        ok = false;
      }
      if (ok && !VerAggCambioSpesePerc(righe, piede)) {
        mbVerSpesePerc = false;
        ok = false;
      }
      if (ok && !AggSpesaClie(righe, piede)) {
        mbAggSpesaCli = false;
        ok = false;
      }
      if (ok && !AggModCambio(righe)) ok = false;
      if (ok) {
        mbAggIvaRighe = mbAggScoCliRighe = mbAggScoPagRighe = mbAggContrattoRighe = false;
        miAggProvv1Righe = miAggProvv2Righe = 0;
        mbVerSpesePag = mbVerSpesePerc = mbAggSpesaCli = mbPesoCambiato = mbTotaliDaSalvare = false;
        mbTransSalva = false;
        try {
          utilprg::TransConferma();
          barra.ConfermaRicevuta();
        } catch (const vb::Errore& e) {
          // The commit itself failed when it may have stored the save
          // already (its answer lost with the connection, or the server
          // cancelling it at its time limit): the row is read back below
          // (on the connection taken up again after a loss), and the user
          // told "not saved" only when it does not hold the save.
          if (!ConfermaForseRiuscita(e)) throw;
          // A transaction the loss undid before its commit stored nothing.
          if (dati::ConfermaMaiInviata(e)) barra.ConfermaNonAvvenuta();
          dati::RegistraGuasto("DDT", "Salvataggio della testata: errore alla conferma, la riga sarà riletta",
                               e.Description());
        }
      } else {
        utilprg::TransAnnulla();
        // Rolled back by the program itself: nothing of the save stands,
        // whether the row can be read back now or not.
        barra.ConfermaNonAvvenuta();
      }
      mbTransSalva = false;
      confermato = ok;
    } catch (...) {
      // A step that raised an error: the header row and whatever the steps
      // wrote go back together; the bar reports the error as the save's.
      if (mbTransSalva) {
        mbTransSalva = false;
        try {
          utilprg::TransAnnulla();
        } catch (...) {
          // On an error's way out: that error is the one reported; a transaction that cannot be
          // rolled back either is dropped with its connection.
        }
      }
      barra.SetTransPropria(-1);
      throw;
    }
  }

  const long stato = barra.StatoRecord(0);
  barra.SetTransPropria(-1);
  if (stato < 0) {
    pvRit = barra.MostraRecord(stato, 0);
    return;
  }
  if (!confermato) return;
  const bool scontoCambiato = !vb::UgualeTesto(txt(kScoPagSuDett).Text(), msScoPagSuDettPrec) ||
                              !vb::UgualeTesto(txt(kScontoPag).Text(), msScontoPagPrec);
  SalDatiBase();
  // The save stands from here: what fails after it is told as what is
  // left to do on a stored DDT, never as a save that failed, nor as a loss
  // that cost nothing. A server that stops answering here, refuses to be
  // connected again, cancels the statements or refuses them fails each
  // call after it at once: it is told once, with what it left undone, and
  // the bar reading the row back after this hook says nothing more of it.
  std::optional<std::string> muto;    // the server's silence met, its words
  std::vector<std::string> guasti;    // any other failure met, its words
  bool detto = false;                 // told already, with the totals' own save
  auto perso = [](const std::string& t) { return dati::DettoServerMuto(t); };
  if (scontoCambiato || piede) {
    std::string causa;
    if (AggPiede(false, &causa)) {
      // The totals' own save may tell the loss itself, read back or not.
      const unsigned long perditePrima = barra.PerditeDette();
      detto = SalvaTotali() || barra.PerditeDette() != perditePrima;
    } else {
      mbTotaliDaSalvare = true;
      if (perso(causa)) muto = causa;
      else guasti.push_back(causa);
    }
  }
  if (righe && !muto && !detto) {
    try {
      MostraDett();
    } catch (const vb::Errore& e) {
      if (perso(e.Description())) muto = e.Description();
      else guasti.push_back(e.Description());
    }
  }
  // The declaration's used amounts follow the total just stored.
  if (!muto && !detto && guasti.empty()) RinfrescaDicIntenti();
  if (muto) {
    frmMsgCom::msgCom(messaggi::Testo(mbTotaliDaSalvare ? MsgDdtTest::DdtSalvatoServerMutoTotali
                                                        : MsgDdtTest::DdtSalvatoServerMuto,
                                      {dati::DopoSalvataggio(*muto)}));
  } else if (guasti.size() == 1 && mbTotaliDaSalvare) {
    // The totals alone not recomputed: the window shows the rest.
    frmMsgCom::msgCom(
        messaggi::Testo(MsgDdtTest::TotaliNonRicalcolati, {dati::SenzaOrigine(dati::DopoSalvataggio(guasti[0]))}));
  } else if (!guasti.empty()) {
    std::vector<std::string> cause;
    for (const std::string& g : guasti) {
      const std::string c = dati::SenzaOrigine(dati::DopoSalvataggio(g));
      if (std::find(cause.begin(), cause.end(), c) == cause.end()) cause.push_back(c);
    }
    frmMsgCom::msgCom(messaggi::Testo(mbTotaliDaSalvare ? MsgDdtTest::DdtSalvatoGuastoTotali
                                                        : MsgDdtTest::DdtSalvatoGuasto,
                                      {vb::Join(cause, "\r\n")}));
  }
  if (muto || detto || !guasti.empty()) barra.PerditaGiaDetta();
}

// The save that changed the totals is committed already and stands
// whatever becomes of this one: a failure here is no failure of that save.
// What the user reads depends on what the row holds, read again (on the
// connection taken up again after a loss): nothing when it holds the
// totals shown, else that the DDT is saved and its totals are not, with the
// next "Salva" writing them. True when that was told: the failure's one
// message, what the totals' own save told of itself held back into it.
bool frmDdtTest::SalvaTotali() {
  barre::BarraRecord& barra = ogComPag();
  std::optional<vb::Errore> errore;
  Trattenuti interni;
  barra.TrattieniErrori(true);
  try {
    ButtonComando("Salva");
    errore = barra.ErroreTrattenuto();
  } catch (const vb::Errore& e) {
    errore = barra.ErroreTrattenuto() ? *barra.ErroreTrattenuto() : e;
  } catch (...) {
    barra.TrattieniErrori(false);
    interni.Mostra();
    throw;
  }
  barra.TrattieniErrori(false);
  if (!errore) {
    interni.Mostra();
    return false;
  }
  const int riga = barra.RigaComeBox();
  if (riga == 1) {
    interni.Mostra();
    dati::RegistraGuasto("DDT", "Totali della testata: secondo salvataggio non riuscito, la riga li contiene già",
                         errore->Description());
    return false;
  }
  interni.Registra("Totali della testata: secondo salvataggio non riuscito, detto dal primo");
  mbTotaliDaSalvare = true;
  frmMsgCom::msgCom(messaggi::Testo(riga == 0 ? MsgDdtTest::TotaliNonRegistrati : MsgDdtTest::TotaliForseRegistrati,
                                    {dati::SenzaOrigine(dati::DopoSalvataggio(errore->Description()))}));
  return true;
}

// A new header row refused for a duplicate key: the next number, ten in
// all. The number proposed by the window is taken under the numbering's
// lock, so another program's row meets it only when a number was typed by
// hand; the ten tries stay for those. Any other refusal of the row is no
// matter of numbers: it is told at once, with its cause, and so is the
// end of the ten.
barre::Risposta frmDdtTest::DopoInsFallito(const std::vector<vb::Variant>& pvArray) {
  const vb::Variant& errore = Elemento(pvArray, 2);
  const bool zero = errore.IsEmpty() || errore.IsNull() || (errore.IsNumeric() && errore.ToDouble() == 0);
  if (zero || ogComPag().oiFlagOpe() != 2) return barre::Risposta::Prosegui();
  const long numeroErrore = errore.IsNumeric() ? errore.ToLong() : 0;
  // A duplicate's copy tells it in its own message, as the cause.
  auto rinuncia = [&](const std::string& testo) {
    if (ogComPag().InDuplica()) msCausaDupl = testo;
    else frmMsgCom::msgCom(testo);
    return barre::Risposta::Ferma();
  };
  if (numeroErrore != dati::ErrChiaveDuplicata) {
    // The words of the write's own error, which the bar kept.
    const std::optional<vb::Errore>& ultimo = ogComPag().UltimoErroreScrittura();
    std::string parole = ultimo && ultimo->Number() == numeroErrore ? dati::SenzaOrigine(ultimo->Description())
                                                                     : vb::DescrizioneErrore(numeroErrore);
    if (parole.empty()) parole = messaggi::Testo(MsgDdtTest::ErroreNumero, {std::to_string(numeroErrore)});
    return rinuncia(messaggi::Testo(MsgDdtTest::InserimentoRifiutato, {parole}));
  }
  if (miNumTentIns == 10) {
    const long long fino = std::llround(FC().ValDouble(txt(kNumRif).Text(), true));
    return rinuncia(messaggi::Testo(MsgDdtTest::InserimentoNumeriUsati, {std::to_string(fino - 9),
                                                                         std::to_string(fino),
                                                                         vb::Trim(txt(kAnno).Text())}));
  }
  if (miNumTentIns % 10 != 0) {
    ++miNumTentIns;
    const double numero = FC().ValDouble(txt(kNumRif).Text(), true) + 1;
    txt(kNumRif).SetText(std::to_string(static_cast<long long>(std::llround(numero))));
  } else {
    RicUltNum(-1);
    miNumTentIns = 1;
  }
  return barre::Risposta::Riprova();
}

// The values the next save compares with: as shown after the last read or
// save; empty while a new DDT is typed.
void frmDdtTest::SalDatiBase(bool pbDopoIns) {
  const int modo = ogComPag().oiFlagOpe();
  if (pbDopoIns || modo != 2) {
    msIvaPrec = txt(kIva).Text();
    msScontoCliPrec = txt(kScontoCli).Text();
    msContrattoPrec = txt(kContratto).Text();
    msPercProvv1Prec = txt(kPercProvv1).Text();
    msPercProvv2Prec = txt(kPercProvv2).Text();
    msCambioPrec = txt(kCambio).Text();
    msPreDocPrec = txt(kPreDoc).Text();
    msNumDocPrec = txt(kNumDoc).Text();
    msDataDocPrec = txt(kDataDoc).Text();
    msScontoPagPrec = txt(kScontoPag).Text();
    msScoPagSuDettPrec = txt(kScoPagSuDett).Text();
    msSpesaCliPrec = msSpesaCli;
    msClientePrec = txt(kIntestatario).Text();
    msSegnoDocPrec = msSegnoDoc;
    msPagamentoPrec = txt(kPagamento).Text();
    msMonetaPrec = txt(kMoneta).Text();
    msAddebitoBolliPrec = Esiste("che", 430) && C("che", 430).Value() == 1 ? "S" : "N";
    msMagazzProvPrec = txt(kMagazzProv).Text();
    msMagazzDestPrec = txt(kMagazzDest).Text();
    msMagCausalePrec = msMagCausale;
    mdPercRitAccPrec = FC().ValDouble(txt(kPercRitAcc).Text(), true);
    mdPesoPrec = FC().ValDouble(txt(kPeso).Text(), true);
  } else {
    msIvaPrec = msScontoCliPrec = msContrattoPrec = msPercProvv1Prec = msPercProvv2Prec = msCambioPrec = "";
    msPreDocPrec = msNumDocPrec = msDataDocPrec = msScontoPagPrec = msScoPagSuDettPrec = msSpesaCliPrec = "";
    msClientePrec = msSegnoDocPrec = msPagamentoPrec = msMonetaPrec = msAddebitoBolliPrec = "";
    msMagazzProvPrec = msMagazzDestPrec = msMagCausalePrec = "";
    mdPercRitAccPrec = 0;
    mdPesoPrec = 0;
  }
}

// Ends the transaction of a new DDT's first save. A commit whose answer the
// lost connection took is not the user's to judge from a message: the bar
// reads the row back on the connection taken up again, and says "not
// saved" only when it is not there.
bool frmDdtTest::FineTransNuovo(bool pbConferma) {
  if (!mbTransSalva) return false;
  mbTransSalva = false;
  if (HaBarra()) ogComPag().SetTransPropria(-1);
  if (!pbConferma) {
    try {
      utilprg::TransAnnulla();
    } catch (const vb::Errore& e) {
      // On a failure's way out: that failure is the one reported; a transaction that cannot be
      // rolled back either is dropped with its connection.
      dati::RegistraGuasto("DDT", "Nuovo DDT: annullamento non riuscito", e.Description());
    }
    return false;
  }
  try {
    utilprg::TransConferma();
    if (HaBarra()) ogComPag().ConfermaRicevuta();
    return true;
  } catch (const vb::Errore& e) {
    // Lost or cancelled at the commit itself: the bar reads the row back
    // and tells what it finds.
    if (!ConfermaForseRiuscita(e)) throw;
    // A transaction the loss undid before its commit stored nothing.
    if (HaBarra() && dati::ConfermaMaiInviata(e)) ogComPag().ConfermaNonAvvenuta();
    dati::RegistraGuasto("DDT", "Nuovo DDT: errore alla conferma, la riga sarà riletta", e.Description());
  }
  return false;
}
