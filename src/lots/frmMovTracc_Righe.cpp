// The rows: the hooks the line page calls around its operations, with the
// transaction of a save and of a delete; the commands, the grid query, its
// columns, the lot total on closing, the silent cancel of a new row.
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "common/AziendaUtil.h"
#include "common/Comuni_Messaggi.h"
#include "common/FunVarie.h"
#include "common/Globali.h"
#include "common/frmMsgCom.h"
#include "common/mainDdt.h"
#include "common/utilprg.h"
#include "lots/UtilLotto.h"
#include "lots/frmMovTracc.h"
#include "lots/frmMovTracc_Messaggi.h"
#include "platform/dati/Recordset.h"
#include "platform/funzioni/Confronti.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Testo.h"
#include "platform/ui/Griglia.h"

namespace {
using vb::FC;
using vb::UgualeSenzaSpazi;
int Msg(const std::string& testo) { return frmMsgCom::Avviso(testo); }
}  // namespace

// The three Lit methods turn the text of the key fields into SQL literals. PrepSql and TotaleLotti
// both filter with them, so the grid and the total cover the same rows.
std::string frmMovTracc::LitAnno() const { return FC().ValoreSql(vb::Variant(txt(240).Text()), vb::vbInteger); }
std::string frmMovTracc::LitNum() const { return FC().ValoreSql(vb::Variant(txt(120).Text()), vb::vbLong); }
std::string frmMovTracc::LitRiga() const { return FC().ValoreSql(vb::Variant(txt(10).Text()), vb::vbLong); }

// Builds the grid query for one document line, picked by Anno, NumReg and RigLiv. Both joins are
// left joins, so a row stays visible when its lot or its supplier has no master record; the joined
// fields are then null. The aliases, such as Nr and Descriz, are the names PersColonne looks for,
// so an alias renamed here alone loses its width there.
std::string frmMovTracc::PrepSql() const {
  const std::string& T = osFileTraccApp;
  return "Select " + T + ".Anno, " + T + ".NumReg, " + T + ".RigLiv, " + T + ".Lotto, " + T + ".NrProgLotto as Nr, " +
         T + ".Qta, Lotti.Descrizione as Descriz, Lotti.DataScadenza as DataScad, (" + T + ".GruppoCliFor & '-' & " +
         T + ".MastroCliFor & '-' & " + T + ".ContoCliFor) as Fornitore, Pianoconti.Descrizione as Ragione_Sociale, " +
         T + ".Articolo, " + T + ".GruppoCliFor, " + T + ".MastroCliFor, " + T + ".ContoCliFor, " + T + ".DataReg, " +
         T + ".TipOpe, " + T + ".ArticoloProd, (" + T + ".GruppoProd & '-' & " + T + ".MastroProd & '-' & " + T +
         ".ContoProd) as Fornitore_Prod, " + T + ".GruppoProd, " + T + ".MastroProd, " + T + ".ContoProd, " + T +
         ".LottoProd, " + T + ".NrProgLottoProd as NrProd, " + T + ".NrProgLotto, " + T + ".NrProgLottoProd FROM (" +
         T + " LEFT JOIN Lotti ON Lotti.GruppoCliFor = " + T + ".GruppoCliFor And Lotti.MastroCliFor = " + T +
         ".MastroCliFor And Lotti.ContoCliFor = " + T + ".ContoCliFor And Lotti.Articolo = " + T +
         ".Articolo And Lotti.Lotto = " + T + ".Lotto And Lotti.NrProgLotto = " + T + ".NrProgLotto) Left Join " +
         "Pianoconti On Pianoconti.Gruppo = " + T + ".GruppoCliFor And Pianoconti.Mastro = " + T +
         ".MastroCliFor And Pianoconti.Conto = " + T + ".ContoCliFor where " + T + ".Anno = " + LitAnno() + " AND " +
         T + ".NumReg = " + LitNum() + " AND " + T + ".RigLiv = " + LitRiga() + " Order BY " + T + ".Lotto, " + T +
         ".NrProgLotto";
}

// Adds up what the table holds for this line, so a row still being typed counts only once it is
// written. With no rows an SQL sum is null, not zero, which is why the field goes through
// ValDouble.
double frmMovTracc::TotaleLotti() {
  Globali& g = G();
  dati::GestRecordset rs;
  const std::string k = rs.ApriRecordset(*g.goDbAzienda, g.gsConnAzienda, "",
                                         "Select sum(qta) as TotQta from " + osFileTraccApp + " WHERE Anno = " +
                                             LitAnno() + " AND NumReg = " + LitNum() + " AND RigLiv = " + LitRiga());
  double tot = 0;
  try {
    tot = FC().ValDouble(rs.LeggiCampo(k, "TotQta"));
  } catch (...) {
    // Closed before the error goes on, as on the normal path below, because the key k is local and
    // lost afterwards.
    rs.ChiudiRecordset(k);
    throw;
  }
  rs.ChiudiRecordset(k);
  return tot;
}

// True means that the totals differ and the user has not accepted it. Without obTracQtaDivBloc, or
// with equal totals, the answer is false and nothing is asked. With lots for 90 on a line of 100
// the box shows both figures, and only the second button, Conferma, gives 2 and so false.
bool frmMovTracc::QtaDiversa() {
  if (!obTracQtaDivBloc) return false;
  const double tot = TotaleLotti();
  // Not compared with ==, because a sum of binary doubles such as 0.1 + 0.2 does not come out
  // exactly equal to 0.3.
  if (FunVarie::ArrotConfronta(vb::Variant(tot), vb::Variant(odQtaTot), -8) == 0) return false;
  const int dec = G().giNumDecQta;
  const std::string testo = messaggi::Testo(MsgMovTracc::QuantitaTotaleDiversa,
                                            {FC().MascheraNum(vb::Variant(tot), dec, {.schemaIntero = "#,##0"}),
                                             FC().MascheraNum(vb::Variant(odQtaTot), dec, {.schemaIntero = "#,##0"})});
  return frmMsgCom::msgCom(testo, messaggi::Testo(MsgComuni::ComBoxAnnulla),
                           messaggi::Testo(MsgComuni::ComBoxConferma)) != 2;
}

// Cancels the row only while its lot, field 30, is empty; a row with a lot in it is left as it is.
void frmMovTracc::AnnullaIns() {
  if (!FC().Vuoto(vb::Variant(txt(30).Text()))) return;
  auto& pag = ogLinPag();
  const vb::Variant prima = pag.LeggiVarPagina("MsgAnn");
  // MsgAnn is N for this one command. The former value is put back on success and on error, or a
  // later cancel would run with N as well.
  pag.ScriviVarPagina("MsgAnn", 12, "N");
  try {
    ButtonComando("Annulla");
  } catch (...) {
    pag.ScriviVarPagina("MsgAnn", 12, prima);
    throw;
  }
  pag.ScriviVarPagina("MsgAnn", 12, prima);
}

// The active text box gets its entry handler first, since ButtonComando may then run the exit
// handler of the same box.
vb::Variant frmMovTracc::ButtonNuovo() {
  if (ui::Controllo* a = ActiveControl(); a && UgualeSenzaSpazi(a->Name(), "txt")) txt_GotFocus(a->Index());
  ButtonComando("Nuovo");
  return {};
}

// Button 45 opens the supplier's lot list. The others share their index with a text box: the focus
// moves there and the box's own key handler receives code 113, as if typed in it. An index with no
// such box does nothing.
void frmMovTracc::ComHlp_Click(int Index) {
  if (Index == 45) {
    GestEleLottiForn();
    return;
  }
  if (!Esiste("txt", Index)) return;
  SpostaFuoco(&txt(Index));
  txt_KeyUp(Index, 113, 0);
}

// Runs a command in a fixed order: the clicked row, the active field's exit check, the page's key,
// the clean-up. The page calls PersLPaPri and PersLPaDop around its operations. A result that is
// not blank is the reason for a stop, and it clears the pending field and the timer's action.
std::string frmMovTracc::ButtonComando(const std::string& psKey) {
  // A row clicked just before is the row the command takes: the panel's
  // row is left for it first, or, kept, stops the command.
  if (std::string r = RigaCliccata(); !r.empty()) return r;
  std::string ris, key = psKey;
  ui::Controllo* a = ActiveControl();
  msNomeCtrlAttivo = a ? a->Name() : "";
  if (!UgualeSenzaSpazi(msNomeCtrlAttivo, "txt")) {
    // -1 means that no field is pending. While an index is held, a further command does not run
    // that field's exit check again.
    miCampoSospeso = -1;
  } else if (miCampoSospeso < 0) {
    // the field's exit check runs now, once; the tick re-enters it
    txt_LostFocus(a->Index());
    miCampoSospeso = static_cast<int16_t>(a->Index());
  }
  auto& pag = ogLinPag();
  bool salvaNuovo = false;
  // Saving a new row (state 2) asks for another new one afterwards. The members are set before
  // EseguiTasto because a hook that refuses the save puts miAzioneTimer back to 0.
  if (UgualeSenzaSpazi(key, "Salva") && pag.Stato() == 2) {
    miNuovoDopoSalva = 1;
    miAzioneTimer = 2;
    salvaNuovo = true;
  }
  if (UgualeSenzaSpazi(key, "SelLotti")) {
    // True means that the selection window is open and the command ends here. On false the key is
    // emptied: the page runs nothing, but the closing steps below still take place.
    if (GestSelLotti(true)) return ris;
    key.clear();
  }
  ris = key.empty() ? std::string() : pag.EseguiTasto(key);
  // Still open here means that the operation stopped after the before hook and never reached the
  // after hook that closes it. Without this rollback the transaction would stretch over the next
  // commands.
  if (mbTransAperta) ChiudiTrans(false);
  if (!vb::Trim(ris).empty()) {
    miCampoSospeso = -1;
    miAzioneTimer = 0;
    miNuovoDopoSalva = 0;
    return ris;
  }
  // The action is still 2 only if no hook has refused the save, so the focus goes to the first
  // field just when a new row is to follow.
  if (salvaNuovo && miAzioneTimer == 2)
    if (ui::Controllo* c = pag.CtrlIniziale()) SpostaFuoco(c);
  if (!mbInChiusura && Caricata()) C("timLinPag").SetEnabled(true);
  return ris;
}

// Ends the transaction a before hook (Salva, Cancella) began, from the after
// hook or on a refusal: begin and end share no scope, so they are plain
// calls, not a scoped utilprg::Transazione, with mbTransAperta telling
// whether one is open.
void frmMovTracc::ChiudiTrans(bool pbConferma) {
  // Cleared before the commit or the rollback, so that if the commit throws, no caller tries to
  // close the same transaction again.
  mbTransAperta = false;
  if (pbConferma) {
    utilprg::TransConferma();
    return;
  }
  try {
    utilprg::TransAnnulla();
  } catch (...) {
    // On an error's way out: that error is the one reported; a transaction that cannot be rolled
    // back either is dropped with its connection.
  }
}

// Runs before the page's own operation: Prosegui lets it go on, Ferma stops it. When Salva or
// Cancella goes on, its transaction stays open for PersLPaDop to close.
barre::Risposta frmMovTracc::PersLPaPri(barre::OperazioneRighe piOper, vb::Variant&, std::vector<vb::Variant>&) {
  using Op = barre::OperazioneRighe;
  // A refusal, its notice shown; "1" is the reason the page hands on, as
  // this window always gave it.
  auto rifiuta = [&](const std::string& m) {
    if (!m.empty()) Msg(m);
    miAzioneTimer = 0;
    return barre::Risposta::Ferma("1");
  };
  const long errore = G().glColoreErrore;
  switch (piOper) {
    case Op::Nuovo:
      for (int n : {46, 80, 90, 100, 110}) lab(n).SetCaption("");
      for (int n : {60, 70, 80, 90, 100, 110, 300, 310, 320, 330, 340}) txt(n).SetText("");
      C("LabMultiplo").SetVisible(false);
      // The state belongs to the row being left; an F kept here would make the next save ask about
      // a closed lot.
      msStatoLotto.clear();
      return barre::Risposta::Prosegui();
    case Op::Salva: {
      // A bad code is known here by its field's error colour. These refusals come before
      // TransInizio, so rifiuta has nothing to roll back.
      if (txt(80).BackColor() == errore) return rifiuta(messaggi::Testo(MsgMovTracc::CategoriaNonValida));
      if (txt(90).BackColor() == errore) return rifiuta(messaggi::Testo(MsgMovTracc::TrattamentoNonValido));
      if (txt(100).BackColor() == errore) return rifiuta(messaggi::Testo(MsgMovTracc::ConfezioneNonValida));
      if (txt(110).BackColor() == errore) return rifiuta(messaggi::Testo(MsgMovTracc::SpecieNonValida));
      if (UgualeSenzaSpazi(msStatoLotto, "F") &&
          frmMsgCom::msgCom(messaggi::Testo(MsgMovTracc::LottoChiuso), messaggi::Testo(MsgComuni::ComBoxOk),
                            messaggi::Testo(MsgComuni::ComBoxAnnulla), {.comDefault = 2}) != 1)
        return rifiuta("");
      int vuoti = 0;
      // Fields 400, 410 and 420 go together. With only one filled vuoti is 2 and the save is
      // refused; 0 and 3 pass.
      for (int n : {400, 410, 420}) vuoti += FC().Vuoto(vb::Variant(txt(n).Text())) ? 1 : 0;
      if (vuoti != 0 && vuoti != 3) return rifiuta(messaggi::Testo(MsgMovTracc::LottoProduzioneParziale));
      auto& pag = ogLinPag();
      if (pag.Stato() == 1 && FC().ValDouble(vb::Variant(txt(50).Text())) == 0)
        Msg(messaggi::Testo(MsgMovTracc::QuantitaZero));
      utilprg::TransInizio();
      mbTransAperta = true;
      // The lot's state is not worked out again when it is F, nor for rows kept in
      // MovProdRintraccia.
      if (!UgualeSenzaSpazi(msStatoLotto, "F") && !UgualeSenzaSpazi(osFileTraccApp, "MovProdRintraccia")) {
        UtilLotto::ChiaveLotto l;
        l.articolo = txt(44).Text();
        AziendaUtil::DividiConto(txt(46).Text(), l.gruppo, l.mastro, l.conto);
        l.lotto = txt(30).Text();
        l.nrProg = FC().ValInt(vb::Variant(txt(40).Text()));
        const int16_t anno = FC().ValInt(vb::Variant(txt(240).Text()));
        const int32_t num = FC().ValLong(vb::Variant(txt(120).Text()));
        const int32_t riga = FC().ValLong(vb::Variant(txt(10).Text()));
        // The quantity is passed from field 50 because the row is not written yet, so the table
        // does not hold the new value.
        bool agg = UtilLotto::AggStatoLotto(osLottoTipOpe, osMagaScar, osMagaCar, l, anno, num, riga,
                                            osTipoFileTracApp, FC().ValDouble(vb::Variant(txt(50).Text())), "");
        // A row whose lot changed leaves its former lot: that one is
        // evaluated again as it will be without the row.
        if (pag.Stato() == 1 && pag.Recordset() && !pag.Recordset()->NessunaCorrente()) {
          const std::string k = pag.ChiaveDati();
          auto& rs = pag.OggDati();
          UtilLotto::ChiaveLotto v;
          v.articolo = vb::Trim(rs.LeggiCampo(k, osFileTraccApp + ".Articolo").ToString());
          v.gruppo = vb::Trim(rs.LeggiCampo(k, osFileTraccApp + ".GruppoCliFor").ToString());
          v.mastro = vb::Trim(rs.LeggiCampo(k, osFileTraccApp + ".MastroCliFor").ToString());
          v.conto = vb::Trim(rs.LeggiCampo(k, osFileTraccApp + ".ContoCliFor").ToString());
          v.lotto = vb::Trim(rs.LeggiCampo(k, osFileTraccApp + ".Lotto").ToString());
          v.nrProg = FC().ValInt(rs.LeggiCampo(k, osFileTraccApp + ".NrProgLotto"));
          // Both sides are trimmed, so that padding spaces do not pass for a change of lot.
          const bool cambiato = !vb::UgualeTesto(v.articolo, vb::Trim(l.articolo)) ||
                                !vb::UgualeTesto(v.gruppo, vb::Trim(l.gruppo)) ||
                                !vb::UgualeTesto(v.mastro, vb::Trim(l.mastro)) ||
                                !vb::UgualeTesto(v.conto, vb::Trim(l.conto)) ||
                                !vb::UgualeTesto(v.lotto, vb::Trim(l.lotto)) || v.nrProg != l.nrProg;
          // If a row of 10 moves from lot A to lot B, B was evaluated above with 10 and A is
          // evaluated here with 0. The call stands to the left of ||, because an agg already true
          // would otherwise skip it.
          if (cambiato && !v.lotto.empty())
            agg = UtilLotto::AggStatoLotto(osLottoTipOpe, osMagaScar, osMagaCar, v, anno, num, riga,
                                           osTipoFileTracApp, 0, "") ||
                  agg;
        }
        if (agg) DatRefresh();
      }
      return barre::Risposta::Prosegui();
    }
    case Op::Cancella: {
      SegnaRigheCanc();
      utilprg::TransInizio();
      mbTransAperta = true;
      // Checked again inside the transaction: another user may have
      // unloaded the lot since the question.
      std::string testo;
      const int16_t n = DettNonCanc(testo);
      if (n > 0) {
        // The rollback comes before the notice, so the transaction is not held open while the
        // message waits for an answer.
        ChiudiTrans(false);
        return RifiutaCanc(n, testo);
      }
      return barre::Risposta::Prosegui();
    }
    default:
      return barre::Risposta::Prosegui();
  }
}

// With several rows selected no single one can be named, and 0 is stored; with one or none it is
// the RigLiv of the current row. CancellaAmmessa and the Cancella hook both call this before their
// check.
void frmMovTracc::SegnaRigheCanc() {
  auto& pag = ogLinPag();
  if (pag.SelBookmarks().size() > 1) {
    miRigLivCanc = 0;
  } else {
    miRigLivCanc = FC().ValLong(pag.OggDati().LeggiCampo(pag.ChiaveDati(), osFileTraccApp + ".RigLiv"));
  }
}

barre::Risposta frmMovTracc::RifiutaCanc(int16_t piEsito, const std::string& psTesto) {
  Msg(psTesto);
  miAzioneTimer = 0;
  // The reason the page hands on: the code of the refusal.
  return barre::Risposta::Ferma(std::to_string(piEsito));
}

// A lot left short by the rows going is known before the user answers:
// the check runs here first, writing nothing, and the question is never
// asked for a deletion that would be refused.
barre::Risposta frmMovTracc::CancellaAmmessa() {
  SegnaRigheCanc();
  std::string testo;
  const int16_t n = VerifCancRighe(testo, false);
  if (n > 0) return RifiutaCanc(n, testo);
  return barre::Risposta::Prosegui();
}

// Runs after the matching step of the page. VerificaCampi can still refuse a save, and its refusal
// rolls back what the transaction has written so far; Salva and Cancella end the transaction
// according to the outcome in pvRit.
barre::Risposta frmMovTracc::PersLPaDop(barre::OperazioneRighe piOper, vb::Variant& pvRit, std::vector<vb::Variant>&) {
  using Op = barre::OperazioneRighe;
  Globali& g = G();
  auto& pag = ogLinPag();
  switch (piOper) {
    case Op::VerificaCampi: {
      const int m = oiTracQtaVer;
      const std::string k = vb::UCase(vb::Trim(osLottoTipOpe));
      const bool controlla = (m == 1) || (m == 2 && (k == "S" || k == "I")) || (m == 3 && (k == "C" || k == "I"));
      auto fallisce = [&]() {
        ChiudiTrans(false);
        miAzioneTimer = 0;
        return barre::Risposta::Ferma();
      };
      // A new load skips the check, but a changed one does not: lowering its quantity may leave
      // unloads uncovered.
      if (controlla && !(pag.Stato() == 2 && k == "C")) {
        if ((k == "S" || k == "I") && ContrLottoQta("S") != 0) return fallisce();
        if ((k == "C" || k == "I") && ContrLottoQta("C") != 0) return fallisce();
      }
      // Only loads store the lot's own data. It happens inside the open transaction, so a failure
      // also undoes the row.
      if (k == "C" && !SalvaLotto()) return fallisce();
      // Test hook: DDT_ARRESTO_RIGHE "Tracc" kills the program here, with
      // the lot row, the lot master and the state written and not yet
      // committed, so that the tests see what a crash leaves. Unset in
      // normal runs.
      if (const char* v = std::getenv("DDT_ARRESTO_RIGHE"); v && std::strcmp(v, "Tracc") == 0) raise(SIGKILL);
      return barre::Risposta::Prosegui();
    }
    case Op::Annulla:
      txt(30).SetBackColor(g.glColoreSfondo);
      txt(40).SetBackColor(g.glColoreSfondo);
      return barre::Risposta::Prosegui();
    case Op::Nuovo: {
      if (pag.Stato() != 2) return barre::Risposta::Prosegui();
      const double tot = TotaleLotti();
      // Proposes what is still to be assigned: with 100 on the line and 60 in stored lots, field
      // 50 gets 40. When the total reaches or passes the line's quantity, the field is left alone.
      if (FunVarie::ArrotConfronta(vb::Variant(tot), vb::Variant(odQtaTot), -8) == -1)
        txt(50).SetText(FC().MascheraNum(vb::Variant(odQtaTot - tot), g.giNumDecQta, {.schemaIntero = "#,##0"}));
      return barre::Risposta::Prosegui();
    }
    case Op::Salva:
    case Op::Cancella: {
      // An empty pvRit means success and commits; anything else rolls back. The flag is tested
      // because a refusal in VerificaCampi has already closed the transaction, and the grid is
      // then read afresh.
      const bool ok = pvRit.IsEmpty() || (pvRit.IsString() && pvRit.ToString().empty());
      if (mbTransAperta) ChiudiTrans(ok);
      if (!ok) DatRefresh();
      return barre::Risposta::Prosegui();
    }
    case Op::RigaMostrata:
      DecodLotto(true, false, false, false);
      AziendaUtil::DecodCodiceOpz({.psTipo = "Conto", .pgCodice = txt(46), .pgDescr = &lab(46)});
      return barre::Risposta::Prosegui();
    default:
      return barre::Risposta::Prosegui();
  }
}

vb::Variant frmMovTracc::ovField(int piColIndex, const std::string& psProprieta) {
  return barre::ProprietaCampo(static_cast<ui::Griglia&>(C("dbgRiga")),
                               static_cast<ui::DatiControllo&>(C("datRiga")).Recordset(), piColIndex, psProprieta,
                               osFileTraccApp);
}

void frmMovTracc::SetovfrmBookmark(const std::string& psBookmark) {
  msBookmark = psBookmark;
  auto& tb = C("tolLinPag");
  // The VaiA button works only while there is a bookmark to go to; the toolbar is told of the
  // change afterwards.
  tb.Elem("VaiA").Enabled = !psBookmark.empty();
  tb.ElementoCambiato();
}

void frmMovTracc::DatRefresh() {
  if (!HaPagina()) return;
  // The columns are set after the general formatting, so that the widths and hidden columns of
  // PersColonne have the last word.
  ogLinPag().FormatGriglia({.formatoData = "dd/mm/yyyy"});
  PersColonne();
}

void frmMovTracc::PersColonne() {
  auto& pag = ogLinPag();
  const std::pair<const char*, long> larg[] = {
      {"Lotto", 1400},    {"Qta", 900},          {"Nr", 300},        {"Descriz", 2000},
      {"DataScad", 1000}, {"Fornitore", 1000},   {"Ragione_Sociale", 2000}, {"ArticoloProd", 1400},
      {"Fornitore_Prod", 1000}, {"LottoProd", 1400}, {"NrProd", 300}};
  // Each column has its own try, so one that is missing does not keep the rest from being set.
  for (const auto& [c, l] : larg) {
    try {
      pag.LargColonna(std::string(c), l);
    } catch (...) {
      // A column the query lacks keeps its default width.
    }
  }
  // Hidden rather than left out of the query, because code reads such fields from the page's data:
  // SegnaRigheCanc takes RigLiv, the save hook NrProgLotto.
  for (const char* c : {"GruppoCliFor", "MastroCliFor", "ContoCliFor", "GruppoProd", "MastroProd", "ContoProd",
                        "NrProgLotto", "NrProgLottoProd", "Anno", "NumReg", "RigLiv", "Articolo", "DataReg",
                        "TipOpe"}) {
    try {
      pag.NascondiColonna(std::string(c));
    } catch (...) {
      // A column the query lacks has nothing to hide.
    }
  }
}

void frmMovTracc::ChiudiFrm() {
  // Set before Unload, so that whatever runs during the unload already finds it true.
  mbChiudiDaPagina = true;
  Unload();
}

void frmMovTracc::MenuFrm() { mainDdt::MostraMenu(); }
