// The menu commands as the program answers them (scMenuComandiClie.h): the
// holder hooks itself to the client's EseguiComando; mainDdt::GestComandoMenu
// asks before a close while a DDT's sub-window is open, and refuses it at
// once under a modal window; UtilClient::EseguiComandoMenu then serves every
// command ("fine", "attiva", "passaa", "ritornoa", the launch keys, the
// electronic-invoice notices). The client itself is platform/menu/ClientMenu.h.
#include "startup/scMenuComandiClie.h"

#include "common/Comuni_Messaggi.h"
#include "common/FunVarie.h"
#include "common/Globali.h"
#include "common/MembriForm.h"
#include "common/UtilClient.h"
#include "common/frmMsgCom.h"
#include "common/mainDdt.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Testo.h"
#include "platform/ui/Form.h"
#include "startup/Avvio_Messaggi.h"

namespace {

using vb::FC;

// Looks only through the forms ui::Forms() lists, by name without regard to case, and gives the
// first match. It never calls a form's instance function, so asking about a window does not bring
// one into being.
ui::Form* Caricata(const std::string& nome) {
  for (ui::Form* f : ui::Forms())
    if (vb::UgualeTesto(f->Name(), nome)) return f;
  return nullptr;
}

}  // namespace

// The client is hooked as soon as it exists, so a command that arrives during Connetti or a later
// start-up call already finds its handler.
scMenuComandiClie::scMenuComandiClie() : mgMenuClient(std::make_shared<menu::ClientMenu>()) { Aggancia(); }

scMenuComandiClie::~scMenuComandiClie() {
  // The handler holds a bare pointer to this holder, while G().goMenuClient may keep the client
  // alive longer. It is emptied first, or a late command would call into a destroyed object.
  if (mgMenuClient) mgMenuClient->EseguiComando = nullptr;
  mgMenuClient.reset();
}

void scMenuComandiClie::ogMenuClient(std::shared_ptr<menu::ClientMenu> pgMenuClient) {
  // The outgoing client loses its handler before the swap, so one holder never answers for two
  // clients. A null client is accepted: Aggancia then does nothing.
  if (mgMenuClient) mgMenuClient->EseguiComando = nullptr;
  mgMenuClient = std::move(pgMenuClient);
  Aggancia();
}

void scMenuComandiClie::Aggancia() {
  if (!mgMenuClient) return;
  mgMenuClient->EseguiComando = [this](const std::string& psIdMenu, const std::string& psKeySec,
                                       const std::string& psCom, const menu::ValoreMenu& pvParam,
                                       vb::Variant& pvRitComando) {
    mgMenuClient_EseguiComando(psIdMenu, psKeySec, psCom, pvParam, pvRitComando);
  };
}

void scMenuComandiClie::mgMenuClient_EseguiComando(const std::string& psIdMenu, const std::string& psKeySec,
                                                   const std::string& psCom, const menu::ValoreMenu& pvParam,
                                                   vb::Variant& pvRitComando) {
  // The command is recorded before it is served, since the holder may no longer exist when
  // GestComandoMenu returns.
  msUltCom = psCom;
  msUltParam = pvParam.Testo();
  mvUltParam = pvParam;
  // The command may close the program and release this holder: nothing of
  // it is touched afterwards.
  mainDdt::GestComandoMenu(psIdMenu, psKeySec, psCom, pvParam, pvRitComando);
}

namespace mainDdt {

// Only "fine" is examined here; other commands go straight on. For "fine" the reply carries the
// outcome: a text is the reason for refusing, an empty reply means no window is left.
void GestComandoMenu(const std::string& psIdMenu, const std::string& psKeySec, const std::string& psCom,
                     const menu::ValoreMenu& pvParam, vb::Variant& pvRitComando) {
  Globali& g = G();
  if (vb::LCase(psCom) == "fine") {
    // A new close request: what stopped an earlier one does not answer for it.
    g.gsMotivoNoChiudi.clear();
    // -1 stands for no sub-window open. It also holds when the header is not loaded or its
    // oiInDett cannot be read, and the close then goes on without a question from here.
    int inDett = -1;
    if (ui::Form* testata = Caricata("frmDdtTest")) {
      try {
        inDett = testata->LeggiPerNome("oiInDett").ToInt();
      } catch (const vb::Errore&) {
        inDett = -1;
      }
    }
    if (inDett != -1 && ui::ModaleAperta()) {
      // A modal window waits for the user: the question would stack over
      // it and the menu wait for an answer nobody gives. Refused at once,
      // with the reason the close itself gives for a modal window.
      g.gsMotivoNoChiudi = "Maschera Modal";
      pvRitComando = g.gsMotivoNoChiudi;
      return;
    }
    if (inDett != -1) {
      // Picks the window the user is working in. oiInDett 1 with oiInDeLiv 2 gives frmGestLivelli;
      // oiInDett 1 with oiInDeLiv 0, or unreadable, gives frmDDTDett; an oiInDett other than 1 and
      // -1 keeps frmSpeseDoc.
      std::string sotto = "frmSpeseDoc";
      if (inDett == 1) {
        int inDeLiv = 0;
        if (ui::Form* dett = Caricata("frmDDTDett"))
          membri::Ignora([&] { inDeLiv = dett->LeggiPerNome("oiInDeLiv").ToInt(); });
        sotto = inDeLiv == 1 ? "frmDDtDeLiv" : inDeLiv == 2 ? "frmGestLivelli" : "frmDDTDett";
      }
      // Shown before the question, so the user sees what the close would end. If showing it fails,
      // the question is still asked.
      if (ui::Form* f = Caricata(sotto)) membri::Ignora([&] { f->Show(); });
      const int r =
          frmMsgCom::msgCom(messaggi::Testo(MsgAvvio::RichiestaChiusura), messaggi::Testo(MsgComuni::ComConferma),
                            messaggi::Testo(MsgComuni::ComAnnulla));
      // Only answer 1 lets the close continue. Otherwise the reply must not stay empty, so "No
      // Chiudi" fills in when no reason was recorded.
      if (r != 1) {
        pvRitComando = g.gsMotivoNoChiudi.empty() ? std::string("No Chiudi") : g.gsMotivoNoChiudi;
        return;
      }
    }
  }
  UtilClient::EseguiComandoMenu(psIdMenu, psKeySec, psCom, pvParam, pvRitComando);
}

}  // namespace mainDdt

namespace UtilClient {

namespace {

// With a form that is open, control returns to that form. With an empty or unopened name, the
// look-up window is refreshed if visible and the active form takes the focus.
void Ritornoa(const std::string& s) {
  const bool aperta = !FC().Vuoto(vb::Variant(s)) && FunVarie::FormAperta(s).ToBool();
  if (!aperta) {
    // Both steps share one guard: an error while refreshing the look-up window also skips the
    // focus.
    membri::Ignora([] {
      ui::Form* aiuto = G().gfrmAiuto;
      if (aiuto && aiuto->Caricata() && aiuto->Visible()) {
        std::vector<vb::Variant> a{vb::Variant("Aggiorna")};
        aiuto->ChiamaPerNome("ButtonComando", a);
      }
      if (ui::Form* attiva = ui::Screen().ActiveForm) FuocoForm(*attiva);
    });
  }
  // FormAperta is asked afresh, so a form that opened during the refresh above is served too.
  if (!FC().Vuoto(vb::Variant(s)) && FunVarie::FormAperta(s).ToBool())
    mainDdt::ApriFormRichiesta(s, 0, "", "", "", "");
}

void FatturaElettronica(const std::string& com, const menu::ValoreMenu& p) {
  // Element 2 is the error code, and element 3 changes meaning with the command: the error's text
  // when the code is not 0, the refused invoices for "feinvio", the number waiting for "feattesa",
  // the information itself for "feinfo".
  const vb::Variant codice = p.Elemento(2);
  const vb::Variant testo = p.Elemento(3);
  const std::string t3 = vb::TestoNullVuoto(testo);
  if (FC().ValLong(codice) != 0) {
    frmMsgCom::Avviso(com == "feinvio"    ? MsgAvvio::ErroreInvioFatture
           : com == "feattesa" ? MsgAvvio::ErroreFattureInAttesa
                               : MsgAvvio::ErroreInformazioni,
           {vb::TestoNullVuoto(codice), t3});
    return;
  }
  if (com == "feinvio") {
    const std::string inviate = vb::Trim(FC().Formatta(p.Elemento(6), "#,##0"));
    if (t3.empty()) frmMsgCom::Avviso(MsgAvvio::FattureInviate, {inviate});
    else frmMsgCom::Avviso(MsgAvvio::FattureInviateConErrori, {inviate, t3});
  } else if (com == "feattesa") {
    // With "3" the notice says 3 invoices are waiting; with "0" or an empty text nothing is shown.
    if (FC().ValDouble(testo) > 0) frmMsgCom::Avviso(MsgAvvio::FattureInAttesa, {t3});
  } else if (!t3.empty()) {
    membri::Ignora([&] {
      ui::Form* ricevente = G().goFeInfo;
      // The answer is delivered only while the receiving form's oiFeInfo is above 0; otherwise it
      // is dropped without a message.
      if (ricevente && ricevente->LeggiPerNome("oiFeInfo").ToLong() > 0) {
        std::vector<vb::Variant> a{testo};
        ricevente->ChiamaPerNome("FeInfoLetto", a);
      }
    });
  }
}

}  // namespace

void EseguiComandoMenu(const std::string&, const std::string& psKeySec, const std::string& psCom,
                       const menu::ValoreMenu& pvParam, vb::Variant& pvRitComando) {
  Globali& g = G();
  // The reply starts as an empty text, which is also what an unknown command gives back.
  pvRitComando = std::string();
  const std::string com = vb::LCase(psCom);
  if (com == "fine") {
    g.gbNoRitornoMenu = true;
    mainDdt::EseguiChiusura();
    // Lowered again because a refused close leaves the program running.
    g.gbNoRitornoMenu = false;
    // Success is judged by the forms left, not by a result of EseguiChiusura. With none left,
    // gbChiusoDalMenu tells a start-up still under way in AvviaPrg to stop.
    if (!ui::Forms().empty())
      pvRitComando = g.gsMotivoNoChiudi.empty() ? std::string("No Chiudi") : g.gsMotivoNoChiudi;
    else
      g.gbChiusoDalMenu = true;
  } else if (com == "esiste") {
    pvRitComando = true;
  } else if (com == "ritornoa") {
    Ritornoa(pvParam.Testo());
  } else if (com == "attiva") {
    auto client = g.goMenuClient;
    if (!client) vb::Solleva(vb::ErrOggettoNonImpostato, messaggi::Testo(MsgComuni::OggettoNonImpostato, {"goMenuClient"}));
    // Must precede InfoLancio: the F switch and the caller's keys below have to belong to the
    // launch psKeySec names.
    client->PrendiInfoLancio(psKeySec);
    const menu::InfoLancio info = client->InfoLancio();
    const std::string form = vb::Trim(FC().LeggiSwitch(info.osParam, "F"));
    mainDdt::ApriFormRichiesta(form, -1, psKeySec, info.osChiLancia, info.osKeySecLancia, info.osParamLancia);
  } else if (com == "preppassaa") {
    // The loop walks its own copy of the list, so a PassaA that changes the open forms does not
    // upset the iteration. Each call has its own guard, so one form's error does not keep the
    // others from being told.
    std::vector<ui::Form*> forms = ui::Forms();
    for (ui::Form* f : forms)
      membri::Ignora([&] {
        std::vector<vb::Variant> nessuno;
        f->ChiamaPerNome("PassaA", nessuno);
      });
  } else if (com == "passaa") {
    auto client = g.goMenuClient;
    if (!client) vb::Solleva(vb::ErrOggettoNonImpostato, messaggi::Testo(MsgComuni::OggettoNonImpostato, {"goMenuClient"}));
    // Unlike "attiva", the form's name comes from the command's parameter, and the launch
    // information is used as the client already holds it.
    const menu::InfoLancio info = client->InfoLancio();
    mainDdt::ApriFormRichiesta(pvParam.Testo(), 0, psKeySec, info.osChiLancia, info.osKeySecLancia,
                               info.osParamLancia);
  } else if (com == "keyprgprim") {
    pvRitComando = g.gsLanciaKeyPrim;
  } else if (com == "keyprgsec") {
    pvRitComando = g.gsLanciaKeySec;
  } else if (com == "paramprgclie") {
    pvRitComando = std::string("$Default$");
  } else if (com == "comandoprgclie") {
    pvRitComando = g.gsComandoPrgClie;
  } else if (com == "feinvio" || com == "feattesa" || com == "feinfo") {
    FatturaElettronica(com, pvParam);
  } else if (com == "finestampa") {
    // The print program this program started has ended: the header shows
    // the DDT again as the print left it.
    for (ui::Form* f : ui::Forms())
      if (vb::UgualeTesto(f->Name(), "frmDdtTest") && f->Caricata()) {
        // No guard here: an error from FineStampa goes up to the caller.
        std::vector<vb::Variant> nessuno;
        f->ChiamaPerNome("FineStampa", nessuno);
      }
  }
}

}  // namespace UtilClient
