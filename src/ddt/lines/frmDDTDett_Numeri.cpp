// Line numbers: RigDet runs 1..n in display order and moves through
// temporary bands (+10000 to insert or delete one line, +20000 for a paste
// or a split); RigLiv is the stable key, the highest handed out plus one.
//
// The bands are told apart by their offset alone, so a DDT's display
// numbers must stay below 10000: a line that would take 10000 is refused
// before anything moves.
#include <signal.h>

#include <cstdlib>
#include <cstring>

#include "common/Globali.h"
#include "common/frmMsgCom.h"
#include "common/utilprg.h"
#include "ddt/lines/frmDDTDett.h"
#include "ddt/lines/frmDDTDett_Messaggi.h"
#include "platform/dati/GestDatabase.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Errore.h"

namespace {

using vb::FC;

}  // namespace

void frmDDTDett::PuntoArresto(const char* psPunto) {
  // Test hook: DDT_ARRESTO_RIGHE names a point ("SpostaRighe" between the
  // two updates of a shift, "Incolla" between the move of the pasted lines
  // and their renumbering) at which the program kills itself, so that the
  // tests see what a crash there leaves behind. Unset in normal runs.
  const char* v = std::getenv("DDT_ARRESTO_RIGHE");
  if (v && std::strcmp(v, psPunto) == 0) raise(SIGKILL);
}

int32_t frmDDTDett::UltimaRigDet() {
  const Globali& g = G();
  // One value read at every line saved: no recordset around it.
  const vb::Variant ultima = g.goDbAzienda->LeggiValore(
      g.gsConnAzienda, "Select top 1 RigDet from " + g.gsTabDettApp + " where anno = " +
                           FC().ValoreSql(vb::Variant(txt(kAnno).Text()), vb::vbInteger) + " AND NumRif = " +
                           FC().ValoreSql(vb::Variant(txt(kNumRif).Text()), vb::vbLong) + " order by RigDet DESC");
  if (ultima.IsNull()) return 0;
  return FC().ValLong(ultima, true, true);
}

vb::Variant frmDDTDett::RicUltNum() {
  // The two number boxes hold "1" during the page's check, so that the
  // numbers still missing do not fail it.
  const std::string rigDetPrima = txt(kRigDet).Text();
  const std::string rigLivPrima = lab(kRigLiv).Caption();
  txt(kRigDet).SetText("1");
  lab(kRigLiv).SetCaption("1");
  std::string esito;
  try {
    // Shown as the page's own check shows it: the save stops here, and
    // the hook's refusal reaches the user no other way.
    esito = ogLinPag().VerificaRiga(true);
  } catch (...) {
    txt(kRigDet).SetText(rigDetPrima);
    lab(kRigLiv).SetCaption(rigLivPrima);
    throw;
  }
  txt(kRigDet).SetText(rigDetPrima);
  lab(kRigLiv).SetCaption(rigLivPrima);
  if (!esito.empty()) return esito;

  // Inserted or appended, the DDT gets one more line: the last would have
  // to take kMaxRigDet + 1, inside the band the shifts use.
  const int32_t ultima = UltimaRigDet();
  if (ultima >= kMaxRigDet) {
    const std::string testo = messaggi::Testo(MsgDDTDett::DdtPieno, {std::to_string(kMaxRigDet)});
    frmMsgCom::msgCom(testo);
    return testo;
  }
  if (miRigaIns > 0) {
    int32_t banda = 10000;
    SpostaRighe("RigDet", G().gsTabDettApp, miRigaIns, 1, banda);
    miRigaAperta = miRigaIns;
    txt(kRigDet).SetText(std::to_string(miRigaIns));
  } else {
    txt(kRigDet).SetText(std::to_string(ultima + 1));
  }
  lab(kRigLiv).SetCaption(std::to_string(mlMaxRigLiv + 1));
  ++mlMaxRigLiv;
  return std::string();
}

void frmDDTDett::ChiudiRigaAperta() {
  if (miRigaAperta <= 0) return;
  const int16_t riga = miRigaAperta;
  miRigaAperta = 0;
  int32_t banda = 10000;
  SpostaRighe("RigDet", G().gsTabDettApp, static_cast<int16_t>(riga + 1), -1, banda);
}

vb::Variant frmDDTDett::SpostaRighe(const std::string& psCampo, const std::string& psFile, int16_t piNumRecIni,
                                    int16_t piNumMuovi, int32_t& plSpostatmp, const vb::Variant& pvCopiaTaglia) {
  const Globali& g = G();
  const std::string chiave = " AND NumRif = " + FC().ValoreSql(vb::Variant(txt(kNumRif).Text()), vb::vbLong);
  const std::string anno = FC().ValoreSql(vb::Variant(txt(kAnno).Text()), vb::vbInteger);
  const std::string o = std::to_string(plSpostatmp);
  std::string primo = "Update " + psFile + " Set " + psCampo + " = " + psCampo + " + " + o + " where Anno = " + anno +
                      chiave + " AND " + psCampo + " >= " + FC().ValoreSql(vb::Variant(int32_t(piNumRecIni)), vb::vbLong);
  if (!pvCopiaTaglia.IsMissing() && !pvCopiaTaglia.IsEmpty())
    primo += " AND CopiaTaglia = " + FC().ValoreSql(pvCopiaTaglia, vb::vbInteger);
  if (piNumMuovi == 0) {
    g.goDbAzienda->EseguiSql(g.gsConnAzienda, primo);
    return {};
  }
  // Both updates or neither: lines left in the band would collide with the
  // next shift.
  const std::string secondo = "Update " + psFile + " Set " + psCampo + " = " + psCampo + " - " + o +
                              (piNumMuovi > 0 ? " + " + std::to_string(piNumMuovi)
                                              : " - " + std::to_string(-int32_t(piNumMuovi))) +
                              " Where Anno = " + anno + chiave + " AND " + psCampo + " >= " +
                              FC().ValoreSql(vb::Variant(plSpostatmp), vb::vbLong);
  utilprg::Transazione trans;
  g.goDbAzienda->EseguiSql(g.gsConnAzienda, primo);
  PuntoArresto("SpostaRighe");
  g.goDbAzienda->EseguiSql(g.gsConnAzienda, secondo);
  trans.Conferma();
  return {};
}

vb::Variant frmDDTDett::RenumRighe(dati::GestRecordset& pgRecDat, const std::string& psRecDat,
                                   const std::string& psCampo, int16_t piNumRecIni) {
  (void)piNumRecIni;  // numbering always starts at 1
  // Counted, not asked of the current row: after a deletion the current
  // row is the one just deleted, and the rest still need their numbers.
  if (pgRecDat.NumRecord(psRecDat) <= 0) return {};
  // One transaction: the rows are all renumbered or none is, and a long
  // DDT is not written row by row to the disk.
  utilprg::Transazione trans;
  int16_t contatore = 1;
  for (pgRecDat.PrimoRec(psRecDat); !pgRecDat.FineRec(psRecDat); pgRecDat.ProssimoRec(psRecDat)) {
    // A row already holding its number is left as it is.
    if (FC().ValLong(pgRecDat.LeggiCampo(psRecDat, psCampo), true, true) != contatore) {
      pgRecDat.ModificaRecord(psRecDat);
      pgRecDat.ScriviCampo(psRecDat, psCampo, contatore);
      pgRecDat.SalvaRecord(psRecDat);
    }
    ++contatore;
  }
  trans.Conferma();
  return {};
}
