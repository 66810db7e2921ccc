// The message windows the shared services show: the code behind Avvisi.h, where
// its purpose is told.
#include "common/Comuni_Messaggi.h"
#include "services/Avvisi.h"

#include "common/FunVarie.h"
#include "common/frmMsgCom.h"
#include "platform/dati/MotoreOdbc.h"
#include "platform/funzioni/FunzioniComuni.h"

namespace Avvisi {

// An error whose cause is meant for the user shows its description alone; the others get a number,
// and their source if known.
std::string TestoErrore(const vb::Errore& e) {
  if (dati::CausaPerUtente(e)) return e.Description();
  std::string desc = e.Description();
  // A description "File not found" with source "Stampe" becomes "File not found - Stampe".
  if (!e.Source().empty()) desc += " - " + e.Source();
  return messaggi::Testo(MsgComuni::ErroreNumerato,
                         {"", std::to_string(vb::FunzioniComuni::Istanza().CodiceErrore(e.Number())), desc, ""});
}

void MsgErrfrm(const vb::Errore& e, const std::string& psMsgAggPri) { frmMsgCom::MsgErrfrm(e, psMsgAggPri); }

void MsgErr(const vb::Errore& e) { FunVarie::MsgErr(e); }

// Gives no answer back, so it suits notices and not questions.
void MsgOk(const std::string& psTesto, int piLargForm, int piLatiForm) {
  frmMsgCom::msgCom(psTesto, OpzioniMsg{.largForm = piLargForm, .latiForm = piLatiForm});
}

int MsgCom(const std::string& psTesto, const std::string& psCom1, const DidascaliaMsg& pvCom2,
           const DidascaliaMsg& pvCom3) {
  return frmMsgCom::msgCom(psTesto, psCom1, pvCom2, pvCom3);
}

bool MsgComAperta() {
  // The window may not exist yet, so the pointer is tested first; a window that exists but is
  // hidden counts as closed.
  const frmMsgCom* f = frmMsgCom::Istanza();
  return f && f->Visible();
}

}  // namespace Avvisi
