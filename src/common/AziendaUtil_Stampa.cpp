// AziendaUtil (common/AziendaUtil.h): launching the print program of a
// document through the menu server and waiting until it has started. The
// module's forms, colours and keys are in AziendaUtil_Form.cpp,
// AziendaUtil_Colora.cpp and AziendaUtil_Tasti.cpp.
#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include "common/AziendaUtil.h"
#include "common/Comuni_Messaggi.h"
#include "common/FunVarie.h"
#include "common/Globali.h"
#include "common/MembriForm.h"
#include "common/frmMsgCom.h"
#include "common/utilprg.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/GestRecordset.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Errore.h"
#include "platform/menu/ClientMenu.h"
#include "platform/ui/Form.h"

namespace AziendaUtil {

namespace {

using vb::FC;

// Waits about `ms` milliseconds of real time, letting pending window
// messages, timers and menu commands through meanwhile.
void Pausa(int ms) {
  const auto fine = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < fine) {
    ui::DoEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace

int16_t LanciaStampaDoc(const std::string& psKeyPrim, const std::string& psKeySec, const std::string& psProg1,
                        const std::string& psProg2, const std::vector<std::string>& psNomi,
                        const std::vector<vb::Variant>& pvValori, int16_t pbCoda, int16_t piAnno, int32_t plNumReg,
                        const std::string& psPrgStampa, int16_t pbAttendi,
                        const std::function<bool()>& pfVerifica) {
  Globali& g = G();
  g.gsLanciaKeyPrim = psKeyPrim;
  g.gsLanciaKeySec = psKeySec;
  dati::GestRecordset rs;
  std::string k;
  try {
    menu::ClientMenu& client = ClientDelMenu();
    const std::string richiesta = "menuprginesec|" + psKeyPrim + "~" + psPrgStampa;
    bool gira = client.InEsecuzione(richiesta);
    if (pbAttendi != 0) {
      while (gira) {
        frmMsgCom::Avviso(MsgComuni::StampaInEsecuzioneAttendi);
        gira = client.InEsecuzione(richiesta);
      }
    } else if (gira) {
      frmMsgCom::Avviso(MsgComuni::StampaInEsecuzione);
      return -1;
    }
    if (pbCoda == -1) {
      if (!g.goDbAzienda) vb::Solleva(vb::ErrOggettoNonImpostato, messaggi::Testo(MsgComuni::OggettoNonImpostato, {"goDbAzienda"}));
      const std::string utente = client.Utente();
      const std::string programma = psProg1 + psProg2;
      k = rs.ApriRecordset(*g.goDbAzienda, g.gsConnAzienda, "",
                           "Select * from DocDaElab Where Utente = " + FC().ValoreSql(vb::Variant(utente), vb::vbString) +
                               " AND Programma = " + FC().ValoreSql(vb::Variant(programma), vb::vbString) +
                               " AND Anno = " + FC().ValoreSql(vb::Variant(piAnno), vb::vbInteger),
                           dati::kAggiornabile);
      // The queue is written in one transaction with the caller's check of
      // the document (its state held there until the commit): a document
      // another user changed meanwhile is refused with nothing queued. The
      // question about earlier prints comes first, outside it.
      std::optional<utilprg::Transazione> trans;
      if (!rs.NessunRecord(k)) {
        const int r =
            frmMsgCom::msgCom(messaggi::Testo(MsgComuni::StampeNonConcluse),
                              messaggi::Testo(MsgComuni::ComBoxSiStampe), messaggi::Testo(MsgComuni::ComBoxNo));
        if (r != 1) {
          // The earlier requests stay as they are and nothing is launched:
          // the user learns that, and how to print the document chosen.
          rs.ChiudiRecordset(k);
          frmMsgCom::Avviso(MsgComuni::StampeInAttesa);
          return -1;
        }
        if (pfVerifica) {
          trans.emplace("Stampa: coda dei documenti");
          if (!pfVerifica()) {
            trans.reset();
            rs.ChiudiRecordset(k);
            return -2;
          }
        }
        try {
          while (!rs.NessunRecord(k)) {
            rs.CancellaRecord(k);
            // Moving onto an emptied recordset is an error of its own.
            if (rs.NumRecord(k) == 0) break;
            rs.PrimoRec(k);
          }
        } catch (const vb::Errore& e) {
          // Another user finished those prints meanwhile: nothing left to delete.
          if (FC().CodiceErrore(e.Number()) != dati::ErrRigaCambiata) throw;
        }
      }
      if (pfVerifica && !trans) {
        trans.emplace("Stampa: coda dei documenti");
        if (!pfVerifica()) {
          trans.reset();
          rs.ChiudiRecordset(k);
          return -2;
        }
      }
      rs.NuovoRecord(k);
      rs.ScriviCampo(k, "Utente", vb::Variant(utente));
      rs.ScriviCampo(k, "Programma", vb::Variant(programma));
      rs.ScriviCampo(k, "Anno", vb::Variant(piAnno));
      rs.ScriviCampo(k, "NumReg", vb::Variant(static_cast<long>(plNumReg)));
      rs.ScriviCampo(k, "DataOraEvas", vb::Variant(vb::Date::Now()));
      rs.ScriviCampo(k, "Comando", vb::Variant("S"));
      rs.SalvaRecord(k);
      if (trans) trans->Conferma();
    }
    for (size_t i = 0; i < psNomi.size() && i < pvValori.size(); ++i)
      client.ScriviValoreLancio(psNomi[i], 12, true, pvValori[i]);
    client.LanciaProgramma("Tutti", "SelezioneDaFile");
    if (!k.empty()) rs.ChiudiRecordset(k);
    return 0;
  } catch (const vb::Errore& e) {
    frmMsgCom::Avviso(MsgComuni::ErroreLancio,
                      {std::to_string(FC().CodiceErrore(e.Number())), e.Description()});
    membri::Ignora([&] {
      if (!k.empty() && rs.Esiste(k)) rs.ChiudiRecordset(k);
    });
    return -1;
  }
}

int16_t AttendiAvvioStampa(const std::string& psProgramma) {
  std::string passo = messaggi::Testo(MsgComuni::PassoControlloLancio);
  try {
    menu::ClientMenu& client = ClientDelMenu();
    const vb::Variant esito = client.RisultatoLancio("RisUltPrgLanc");
    if (!esito.IsNull() && !esito.IsEmpty() && !esito.ToString().empty()) {
      frmMsgCom::Avviso(MsgComuni::LancioNonRiuscito);
      return -1;
    }
    std::string testo;
    FunVarie::LeggiParIni("Base", "TempoMaxCarStampa", "10", testo);
    float limite = FC().ValSingle(vb::Variant(testo));
    if (limite < 1) limite = 1;
    passo = messaggi::Testo(MsgComuni::PassoAttesa);
    int16_t stato = 1;
    const auto inizio = std::chrono::steady_clock::now();
    auto trascorsi = [&] {
      return std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
    };
    while (trascorsi() < limite && stato == 1) {
      stato = client.EseguiFunzione("Partito", "Tutti", menu::ValoreMenu(vb::Variant(psProgramma))).ToInt();
      // The print program needs time to start: ask again a little later,
      // and meanwhile let the windows and the menu's commands through.
      if (stato == 1) Pausa(100);
    }
    passo = messaggi::Testo(MsgComuni::PassoDopoAttesa);
    if (stato == 2) {
      frmMsgCom::Avviso(MsgComuni::StampaNonPartita);
      return -1;
    }
    if (stato == 1) {
      // Not started within the limit: no success to report.
      frmMsgCom::Avviso(MsgComuni::StampaInDebug);
      return -1;
    }
    passo = messaggi::Testo(MsgComuni::PassoUscita);
    // Bringing the print program's window forward is the desktop's part;
    // its identity is read as the legacy did, errors ignored.
    membri::Ignora([&] { client.LeggiParam("ID:" + G().gsLanciaKeyPrim); });
    return 0;
  } catch (const vb::Errore& e) {
    frmMsgCom::Avviso(MsgComuni::ErroreDopoLancio,
                      {std::to_string(FC().CodiceErrore(e.Number())), e.Description(), passo});
    return 0;
  }
}

}  // namespace AziendaUtil
