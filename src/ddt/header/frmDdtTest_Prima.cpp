// The before-operation hook of the header: where the bar's operation is
// refused, where a new DDT gets its year and number, where the user says
// which header changes go to the lines, and where the update of a stored
// DDT begins its transaction (committed or rolled back by the after hook).
#include <string>

#include "common/Comuni_Messaggi.h"
#include "common/FunVarie.h"
#include "common/Globali.h"
#include "common/frmMsgCom.h"
#include "common/utilprg.h"
#include "ddt/header/frmDdtTest.h"
#include "ddt/header/frmDdtTest_Messaggi.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/GestRecordset.h"
#include "platform/dati/Registro.h"
#include "platform/funzioni/Confronti.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/funzioni/FunzioniComuniUi.h"
#include "platform/linguaggio/Digitato.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Testo.h"
#include "services/ComLock.h"

namespace {

using vb::FC;

using barre::Risposta;

// A question of the save: what changed, then what it would do.
bool Domanda(MsgDdtTest domanda) {
  return frmMsgCom::msgCom(messaggi::Testo(domanda), messaggi::Testo(MsgDdtTest::ComSi),
                           vb::Variant(messaggi::Testo(MsgDdtTest::ComNo))) == 1;
}

using vb::Uguale;

bool NeANeN(const std::string& tipo) { return !Uguale(tipo, "A") && !Uguale(tipo, "N"); }

}  // namespace

Risposta frmDdtTest::PersPagPri(barre::OperazioneBarra piOper, vb::Variant&, std::vector<vb::Variant>& pvArray) {
  using Op = barre::OperazioneBarra;
  auto& barra = ogComPag();
  const int modo = barra.oiFlagOpe();
  // A refusal with a notice: the text shown and the answer that stops the
  // bar; about one box (`campo`), the text also stays in the status panel
  // and the answer names the box's column.
  auto rifiuta = [&](const std::string& testo, int campo = -1, const char* colonna = "") {
    frmMsgCom::Avviso(testo);
    if (campo >= 0) MessaggioCampo(campo, testo);
    return Risposta::Ferma(colonna);
  };
  switch (piOper) {
    case Op::Ricerca: {
      // The key typed: "0" asks for a new DDT of the year typed, or of the
      // working year when none is. A year the window did not put there
      // (the working year, the key of the DDT shown before), or one the
      // user typed over it, the same one included, is the user's, and the
      // new DDT keeps it.
      if (modo != 0) return Risposta::Prosegui();
      if (txt(kNumRif).Text() == "0") {
        const std::string anno = vb::Trim(txt(kAnno).Text());
        mbAnnoDigitato = !anno.empty() && (mbAnnoBattuto || anno != msAnnoMesso);
        if (anno.empty()) {
          txt(kAnno).SetText(std::to_string(G().gtDataLavoro.Year()));
          AnnoMesso();
        }
        barra.ImpModo(1);
      }
      return Risposta::Prosegui();
    }

    case Op::VerificaRecord: {
      if (!pvArray.empty() && pvArray[0].IsNumeric() && pvArray[0].ToDouble() == 1) return Risposta::Prosegui();
      if (modo == 0) return Risposta::Prosegui();
      if (modo == 1 && !VerifCambioLotti()) return Risposta::Ferma("CambioLotti");
      const std::string testo = txt(kDataRif).Text();
      const bool boxVuoto = FC().Vuoto(testo, vb::vbDate);
      const vb::Variant digitata = FC().ValData(testo, true);
      bool cambiata = modo == 2;
      if (!cambiata) {
        const vb::Variant memorizzata = barra.OggDati().LeggiCampoNull(barra.ChiaveDati(), "DataRif");
        if (memorizzata.IsNull() || memorizzata.IsEmpty()) {
          cambiata = !boxVuoto;
        } else if (boxVuoto) {
          cambiata = true;
        } else {
          const vb::Variant prima = FC().ValData(memorizzata, true);
          cambiata = prima.IsEmpty() || digitata.IsEmpty() ||
                     prima.ToDate().Serial() != digitata.ToDate().Serial();
        }
      }
      if (cambiata && !digitata.IsEmpty() && digitata.ToDate().Serial() > G().gtDataLavoro.Serial())
        return rifiuta(messaggi::Testo(MsgDdtTest::DataFutura), kDataRif, "DataRif");
      return Risposta::Prosegui();
    }

    case Op::VerificaScrittura: {
      if (modo == 0) return Risposta::Prosegui();
      const bool numVuoto = vb::Vuoto(txt(kNumDoc).Text());
      const bool dataVuota = FC().Vuoto(txt(kDataDoc).Text(), vb::vbDate);
      if (numVuoto != dataVuota) return rifiuta(messaggi::Testo(MsgDdtTest::NumeroEDataDocumento));
      const bool cambiato = !Uguale(txt(kDataDoc).Text(), msDataDocPrec) ||
                            !Uguale(txt(kNumDoc).Text(), msNumDocPrec) ||
                            ((!numVuoto || !dataVuota) && !Uguale(txt(kPreDoc).Text(), msPreDocPrec));
      if (cambiato && NonValeNumDoc()) return Risposta::Ferma();
      return Risposta::Prosegui();
    }

    case Op::Salva: {
      if (Uguale(txt(kStato).Text(), "E"))
        return rifiuta(messaggi::Testo(MsgDdtTest::StatoNonSalvabile, {lab(kStato).Caption()}));
      // The state another user printed, evaded or restored meanwhile is
      // looked at where the save writes (Aggiornamento).
      if (CampiInErrore()) return Risposta::Ferma();
      if (Uguale(msDdtInterno, "S")) {
        if (vb::Vuoto(txt(kMagazzDest).Text()))
          return rifiuta(messaggi::Testo(MsgDdtTest::InternoSenzaMagazzino));
        if (Uguale(txt(kMagazzDest).Text(), txt(kMagazzProv).Text()))
          return rifiuta(messaggi::Testo(MsgDdtTest::InternoStessoMagazzino));
      }
      if (modo == 2) {
        // A new DDT is numbered and printed in its date's year: the year
        // follows the date while no number is given or only the window's
        // proposal; a number the user gave keeps its year, and a date of
        // another one is refused naming both.
        const std::string numero = vb::Trim(txt(kNumRif).Text());
        if (!mbAnnoDigitato && (numero == "0" || msChiaveProposta == vb::Trim(txt(kAnno).Text()) + "/" + numero))
          AnnoDallaData();
        vb::Date data;
        const std::string anno = vb::Trim(txt(kAnno).Text());
        if (vb::LeggiDataDigitata(txt(kDataRif).Text(), data) && std::to_string(data.Year()) != anno)
          return rifiuta(messaggi::Testo(MsgDdtTest::DataAnnoNuovo,
                                         {data.ToDateText(), std::to_string(data.Year()), anno}),
                         kDataRif, "DataRif");
      }
      if (txt(kNumRif).Text() == "0") RicUltNum(-1);
      if (modo != 2 &&
          FunVarie::ArrotConfronta(mdPercRitAccPrec, FC().ValDouble(txt(kPercRitAcc).Text(), true), -8) != 0) {
        AggPiede(true);
        MostraRitAcc();
      }
      const std::string agente1 = vb::Trim(txt(kAgente1).Text()), agente2 = vb::Trim(txt(kAgente2).Text());
      if (!agente1.empty() && !agente2.empty() && Uguale(agente1, agente2))
        return rifiuta(messaggi::Testo(MsgDdtTest::AgentiUguali));
      return Risposta::Prosegui();
    }

    case Op::Cancella:
      return Cancella();

    case Op::Scrittura:
      miNumTentIns = 1;
      // The transactions begun here are ended by the after hooks: begin and
      // end share no scope, so they are plain calls, not a scoped
      // utilprg::Transazione, with a flag that says one is open.
      // The copy of a duplicate is stored whole or not at all: its header
      // waits uncommitted for its lines, expenses and levels, which the
      // duplicate's after hook writes and commits with it.
      // In either, the number proposed is taken again under the year's
      // numbering lock, held to the commit; a failure to take it is the
      // save's (the bar tells it, the after hook rolls back).
      if (barra.InDuplica() && !mbTransDupl) {
        utilprg::TransInizio();
        mbTransDupl = true;
        barra.SetTransPropria(0);
        NumeroBloccato();
      } else if (!barra.InDuplica() && modo == 2 && !mbTransSalva) {
        // A new DDT and its automatic expenses are stored together or not
        // at all: the after hook of the save ends this transaction, and
        // the bar reads the row back to know whether it stands.
        utilprg::TransInizio();
        mbTransSalva = true;
        barra.SetTransPropria(0);
        NumeroBloccato();
      }
      return Risposta::Prosegui();

    case Op::Aggiornamento:
      ChiediCambi();
      if (modo == 1) {
        // The header row, its lines and expenses are written together or
        // not at all: the after hook of the save ends this transaction.
        utilprg::TransInizio();
        mbTransSalva = true;
        barra.SetTransPropria(0);
        // The row held in the state the window read it in until the
        // commit: another user's print, evasion or restore since then (a
        // Null state and an empty one alike) is refused, told, and the DDT
        // shown as stored; nothing of the save is written.
        if (!mbInRipEvasione) {
          const int16_t anno = FC().ValInt(vb::Variant(txt(kAnno).Text()), true, true);
          const auto numero = static_cast<int32_t>(FC().ValLong(vb::Variant(txt(kNumRif).Text()), true, true));
          const std::string stato = StatoLetto();
          std::string memorizzato;
          StatoTenuto esito = StatoTenuto::Tenuto;
          // A DDT another program holds (its lines, a print, a restore
          // under way at another desk) is not written under it: its lock
          // row is held by this transaction first, as every writer of the
          // DDT holds it first. One this program held and lost meanwhile is
          // told as such, and shown as stored.
          ComLock::EsitoAltrui altrui;
          try {
            altrui = ComLock::NessunAltro(G().gsTipoDoc, anno, numero, messaggi::Testo(MsgComuni::NomeDdt));
            if (altrui.libero) esito = TieniStato(anno, numero, stato, memorizzato);
          } catch (...) {
            FineTransSalvaRifiutata();
            throw;
          }
          if (!altrui.libero) {
            FineTransSalvaRifiutata();
            frmMsgCom::msgCom(mbSalvaPerStampa
                                  ? altrui.testo + "\r\n" + messaggi::Testo(MsgDdtTest::StampaNonPartita)
                                  : altrui.testo);
            if (altrui.perso) {
              ComLock::DimenticaPerso(G().gsTipoDoc, anno, numero);
              ++mlRiletture;
              RimostraMemorizzato();
            }
            return Risposta::Ferma();
          }
          if (esito != StatoTenuto::Tenuto) {
            FineTransSalvaRifiutata();
            RifiutaStatoCambiato(esito, anno, numero, stato, memorizzato, MsgDdtTest::CodaNonSalvato);
            return Risposta::Ferma();
          }
        }
      }
      return Risposta::Prosegui();

    default:
      return Risposta::Prosegui();
  }
}

// The update's transaction, begun above, rolled back before anything of
// the save was written: the after hook finds none to end.
void frmDdtTest::FineTransSalvaRifiutata() {
  if (!mbTransSalva) return;
  mbTransSalva = false;
  try {
    utilprg::TransAnnulla();
  } catch (const vb::Errore& e) {
    // Nothing of the save was written: a rollback that fails goes with
    // its connection.
    dati::RegistraGuasto("DDT", "Salvataggio della testata: annullamento non riuscito", e.Description());
  }
  if (HaBarra()) ogComPag().SetTransPropria(-1);
}

// What the save of a stored DDT carries to its lines, asked where the user
// has a choice.
void frmDdtTest::ChiediCambi() {
  mbAggIvaRighe = false;
  const std::string iva = txt(kIva).Text();
  if (!Uguale(iva, msIvaPrec) && !vb::Vuoto(iva)) mbAggIvaRighe = Domanda(MsgDdtTest::ModificatoIva);

  mbAggScoCliRighe = false;
  mbAggScoPagRighe = false;
  bool pagCambiato = false;
  MsgDdtTest domanda = MsgDdtTest::ModificatoScontoCliente;
  if (!Uguale(txt(kScoPagSuDett).Text(), msScoPagSuDettPrec)) {
    pagCambiato = true;
    domanda = MsgDdtTest::ModificatoScontoFlagPag;
  } else if (Esiste("che", kScoPagSuDett) && C("che", kScoPagSuDett).Value() == 1) {
    // With the box ticked the question names the payment discount even when
    // only the customer discount moved: both reach the same lines.
    pagCambiato = !Uguale(txt(kScontoPag).Text(), msScontoPagPrec);
    domanda = MsgDdtTest::ModificatoScontoPag;
  }
  const bool cliCambiato = !Uguale(txt(kScontoCli).Text(), msScontoCliPrec);
  if (cliCambiato || pagCambiato) {
    if (Domanda(domanda)) {
      mbAggScoCliRighe = cliCambiato;
      mbAggScoPagRighe = pagCambiato;
    }
  }

  mbAggContrattoRighe = false;
  if (!Uguale(txt(kContratto).Text(), msContrattoPrec)) mbAggContrattoRighe = Domanda(MsgDdtTest::ModificatoContratto);

  miAggProvv1Righe = 0;
  miAggProvv2Righe = 0;
  const std::string tipo1 = txt(kTipoProvv).Text(), tipo2 = txt(kTipoProvv2).Text();
  if (NeANeN(tipo1) || NeANeN(tipo2)) {
    auto chiedi = [] {
      return static_cast<int16_t>(
          frmMsgCom::msgCom(messaggi::Testo(MsgDdtTest::ModificataProvvigione), messaggi::Testo(MsgDdtTest::ComTutte),
                            vb::Variant(messaggi::Testo(MsgDdtTest::ComUguali))));
    };
    if (NeANeN(tipo1) && FC().ValDouble(txt(kPercProvv1).Text(), true) != FC().ValDouble(msPercProvv1Prec, true))
      miAggProvv1Righe = chiedi();
    if (NeANeN(tipo2) && FC().ValDouble(txt(kPercProvv2).Text(), true) != FC().ValDouble(msPercProvv2Prec, true))
      miAggProvv2Righe = miAggProvv1Righe < 1 ? chiedi() : miAggProvv1Righe;
  }

  const bool clienteCambiato = !Uguale(txt(kIntestatario).Text(), msClientePrec);
  const bool spese = !Uguale(txt(kPagamento).Text(), msPagamentoPrec) || clienteCambiato ||
                     !Uguale(txt(kMoneta).Text(), msMonetaPrec) || !Uguale(msSegnoDoc, msSegnoDocPrec);
  mbVerSpesePag = spese;
  mbVerSpesePerc = spese;
  mbAggSpesaCli = clienteCambiato;
  mbPesoCambiato = FunVarie::ArrotConfronta(mdPesoPrec, FC().ValDouble(txt(kPeso).Text(), true), -8) != 0;
}

// A box still in the error colour holds what the save would store
// unresolved: a code no master row has (its description reads
// "** INESISTENTE **", or stays empty beside the code), a date, time or
// discount refused on exit, a currency set in this edit that may not stand
// beside the price list's (its rate was never read). (The printed-document prefix is the
// print's matter: a new DDT leaves it empty and red.) The save stops at the
// first one, says which and why, and puts the focus on it, its page in
// front. Any other code that exists is red for the decoders' own reasons.
bool frmDdtTest::CampiInErrore() {
  struct Campo {
    int n;
    int descr;  // the description control: lab(n) when 0, else txt(descr)
    MsgDdtTest messaggio;
  };
  static const Campo kCampi[] = {
      {kIntestatario, 0, MsgDdtTest::ClienteNonValido},
      {kFattDocumento, 0, MsgDdtTest::DocumentoNonValido},
      {kDataRif, -1, MsgDdtTest::DataNonValida},
      {kDataDoc, -1, MsgDdtTest::DataNonValida},
      {kListino, 0, MsgDdtTest::ListinoNonValido},
      {kPagamento, 0, MsgDdtTest::PagamentoNonValido},
      {kBanca, 0, MsgDdtTest::BancaNonValida},
      {kIva, 0, MsgDdtTest::IvaNonValida},
      {kMagazzProv, 0, MsgDdtTest::MagazzinoNonValido},
      {kMagazzDest, 0, MsgDdtTest::MagazzinoDestinazioneNonValido},
      {kScontoCli, -1, MsgDdtTest::ScontoNonValido},
      {kScontoPag, -1, MsgDdtTest::ScontoNonValido},
      {kPdcDicIntenti, 0, MsgDdtTest::DicIntentiNonValida},
      {kMoneta, 0, MsgDdtTest::MonetaNonValida},
      {kAgente1, 0, MsgDdtTest::Agente1NonValido},
      {kAgente2, 0, MsgDdtTest::Agente2NonValido},
      {kNumNota1, 0, MsgDdtTest::NotaFissaNonValida},
      {kNumNota2, 0, MsgDdtTest::NotaFissaNonValida},
      {kNumNota3, 0, MsgDdtTest::NotaFissaNonValida},
      {kLingua, 0, MsgDdtTest::LinguaNonValida},
      {kIndSped, kRagSocVis, MsgDdtTest::DestinazioneNonValida},
      {kVettore, kRagSocVettVis, MsgDdtTest::VettoreNonValido},
      {kCauTrasporto, kDescCauTrasportoVis, MsgDdtTest::CausaleTrasportoNonValida},
      {kAspettoBene, kDescAspettoVis, MsgDdtTest::AspettoBeniNonValido},
      {kResa, kDescResaVis, MsgDdtTest::ResaNonValida},
      {kTrasporto, kDescTrasportoVis, MsgDdtTest::TrasportoNonValido},
      {kDataRitiroMerce, -1, MsgDdtTest::DataNonValida},
      {kOraRitiroMerce, -1, MsgDdtTest::OraNonValida},
      {kDataInizioTrasp, -1, MsgDdtTest::DataNonValida},
      {kOraInizioTrasp, -1, MsgDdtTest::OraNonValida},
      {kContratto, 0, MsgDdtTest::ContrattoNonValido},
  };
  for (const Campo& c : kCampi) {
    if (!Esiste("txt", c.n)) continue;
    ui::Controllo& t = txt(c.n);
    if (t.BackColor() != G().glColoreErrore || !t.Visible()) continue;
    std::string messaggio;
    if (c.descr >= 0) {
      if (vb::Trim(t.Text()).empty()) continue;
      ui::Controllo* d = nullptr;
      if (c.descr == 0 && Esiste("lab", c.n)) d = &lab(c.n);
      if (c.descr > 0 && Esiste("txt", c.descr)) d = &txt(c.descr);
      const std::string descr = d ? vb::Trim(d->Caption().empty() ? d->Text() : d->Caption()) : std::string();
      if (!descr.empty() && !Uguale(descr, "** INESISTENTE **")) {
        // An existing currency is red beside another list's; red beside a
        // list no longer there, it takes its own message. Only a currency
        // set in this edit (or on a new DDT) stops the save: its rate was
        // never read, whereas a DDT stored in that currency keeps the rate
        // it was stored with and saves as it always did.
        if (c.n != kMoneta || Uguale(t.Text(), msMonetaPrec)) continue;
        messaggio = MonetaDiversaDalListino();
      }
    }
    // A date that reads, red for moving a stored DDT to another year, is
    // refused for that, not as no date.
    if (vb::Date d; c.n == kDataRif && vb::LeggiDataDigitata(t.Text(), d) &&
                    d.Year() != FC().ValInt(vb::Variant(txt(kAnno).Text()), true, true))
      messaggio = messaggi::Testo(MsgDdtTest::DataAltroAnno);
    if (messaggio.empty()) messaggio = messaggi::Testo(c.messaggio);
    frmMsgCom::Avviso(messaggio);
    MessaggioCampo(c.n, messaggio);
    for (int p = 0; p <= 5; ++p) {
      if (!Esiste("PicPagine", p)) continue;
      ui::Controllo* pagina = &C("PicPagine", p);
      bool dentro = false;
      for (ui::Controllo* x = t.Container(); x && !dentro; x = x->Container()) dentro = x == pagina;
      if (dentro && C("TasPagine").SelectedTab() != p + 1) C("TasPagine").SetSelectedTab(p + 1);
    }
    vb::FunzioniComuniUi::ImpostaFuoco(t);
    // The deferred step after the command enters the box as the user would.
    if (vb::UgualeTesto(msCtlAttivo, "txt")) miTxtRientro = static_cast<int16_t>(c.n);
    return true;
  }
  return false;
}

bool frmDdtTest::InVar() {
  auto& barra = ogComPag();
  return !(barra.oiFlagOpe() == 1 && barra.VarDati(-1).ToString().empty());
}

// May the warehouse data of the DDT be written? Not when they changed and
// the DDT already has lot traceability rows, which name the old stores.
bool frmDdtTest::VerifCambioLotti() {
  bool risposta = true;
  try {
    if (msLottoTipOpe.empty()) return true;
    const bool cambiati = !Uguale(txt(kMagazzProv).Text(), msMagazzProvPrec) ||
                          (Uguale(msDdtInterno, "S") && !Uguale(txt(kMagazzDest).Text(), msMagazzDestPrec)) ||
                          !Uguale(msMagCausale, msMagCausalePrec);
    if (!cambiati) return true;
    dati::GestRecordset rs;
    const std::string k = rs.ApriRecordset(
        *G().goDbAzienda, G().gsConnAzienda, "",
        "Select * from DdtRintraccia Where anno = " + FC().ValoreSql(FC().ValInt(txt(kAnno).Text()), vb::vbInteger) +
            " And numreg = " + FC().ValoreSql(FC().ValLong(txt(kNumRif).Text()), vb::vbLong));
    if (!rs.NessunRecord(k)) {
      frmMsgCom::Avviso(messaggi::Testo(MsgDdtTest::MagazzinoConTracciabilita));
      risposta = false;
    }
    rs.ChiudiRecordset(k);
  } catch (const vb::Errore& e) {
    // Not knowing whether lot rows exist is no permission to move them.
    frmMsgCom::MsgErrfrm(e);
    risposta = false;
  }
  return risposta;
}
