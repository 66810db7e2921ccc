// Serial numbers of a line: the command that opens them, and the services
// the reading of serials from a reader file uses to place each serial on a
// line of its article (MatrRigLiv), store it (MatrIns) and add the line
// of an article read (InsDettArt). Everything works on the working copies
// of the open DDT (DdtDettApp, DdtMatrApp) under the year and number of the
// line page's hidden key fields.
#include <string>

#include "common/AziendaUtil.h"
#include "common/FunVarie.h"
#include "common/Globali.h"
#include "common/frmMsgCom.h"
#include "ddt/lines/frmDDTDett.h"
#include "ddt/lines/frmDDTDett_Messaggi.h"
#include "ddt/lines/frmDDTDett_Util.h"
#include "lots/frmDdtMatr.h"
#include "platform/dati/GestDatabase.h"
#include "platform/ui/Form.h"
#include "services/DbDitta.h"
#include "services/Impostazioni.h"

using namespace DettUtil;

namespace {

// The values joined into the statements of this file pass through these four, each with the type
// its column is compared or stored as; only the table names, taken from the globals, are joined as
// they are.
std::string SqlI(int16_t v) { return FC().ValoreSql(vb::Variant(v), vb::vbInteger); }
std::string SqlL(int32_t v) { return FC().ValoreSql(vb::Variant(v), vb::vbLong); }
std::string SqlT(const std::string& v) { return FC().ValoreSql(vb::Variant(v), vb::vbString); }
std::string SqlD(double v) { return FC().ValoreSql(vb::Variant(v), vb::vbDouble); }

}  // namespace

// ---- the serial form of the line

bool frmDDTDett::GestMatricole(bool pbMessaggi) {
  // Manual articles, descriptions and commands carry no serials: said even
  // when no messages are asked for.
  if (!Uguale(vb::Trim(txt(kTipoRiga).Text()), "A")) {
    frmMsgCom::msgCom(messaggi::Testo(MsgDDTDett::MatricoleSoloArticoli));
    return false;
  }
  // A line with unsaved changes, or a page in state 2, does not open the serials. pbMessaggi
  // decides only whether the user is told why; the result is false either way.
  barre::gridlib::PaginaRighe& pag = ogLinPag();
  if (!FC().Vuoto(pag.VarDati()) || pag.Stato() == 2) {
    if (pbMessaggi) frmMsgCom::msgCom(messaggi::Testo(MsgDDTDett::SalvareMatricole));
    return false;
  }
  frmDdtMatr& f = FrmDdtMatr();
  f.osParam = osParam;
  f.osRigLiv = lab(kRigLiv).Caption();
  f.osArticolo = txt(kArticolo).Text();
  f.osDescArt = txt(kDescrMostrata).Text();
  f.osUm = txt(kUM).Text();
  f.osDescUm = lab(kUM).Caption();
  // The same working table MatrIns writes to, so typed serials and serials read from a file end up
  // together.
  f.osFileMatrApp = G().gsTabMatrApp;
  f.osMatrUnica = osMatrUnica;
  f.osTipOpe = osTipOpe;
  f.oiAnnoMov = FC().ValInt(vb::Variant(osAnno));
  // The document date when it is filled in, else osDataRif; a text that gives no date leaves the
  // form with an empty Date.
  const vb::Variant data = FC().ValData(vb::Variant(vb::Trim(osDataDoc).empty() ? osDataRif : osDataDoc));
  f.otDataMov = data.IsDate() ? data.ToDate() : vb::Date();
  f.osMatrGuastoNoScar = osMatrGuastoNoScar;
  f.osMatrSegnTipOpe = osMatrSegnTipOpe;
  f.SetosKeySec(osKeySec);
  f.ofrmTest = this;
  if (oiAbilRW != 0) FotografaRiga();
  // Disabled before the load, not after it: a failed load has already run DopoGestMatricole, which
  // enables the window again, and disabling it afterwards would leave it locked.
  SetEnabled(false);
  // A failed load calls DopoGestMatricole itself and unloads the window.
  f.TabellaStd(f.osFileMatrApp, "");
  if (!f.Caricata() || f.oiLoadOk() != 1) return false;
  // A filled osStato opens the serials without write access, whatever right the line window has.
  f.SetoiAbilRW(vb::Trim(osStato).empty() ? oiAbilRW : int16_t{0});
  mbMatrAperteRW = f.oiAbilRW() != 0;
  // The signature of the serials as they stand before any editing; DopoGestMatricole hands it to
  // SegnaSeLavoroCambiato to tell whether they changed. It is taken only when the form may write.
  if (mbMatrAperteRW) msMatrPrima = FirmaLavoro(G().gsTabMatrApp, "NumRif");
  return true;
}

// The return half of GestMatricole, run at the end of the serial form. The comparison of the
// working serials comes first, then the window is given back, and RigaDopoFiglia runs last, on a
// window already enabled and shown.
void frmDDTDett::DopoGestMatricole() {
  SegnaSeLavoroCambiato(mbMatrAperteRW, msMatrPrima, G().gsTabMatrApp, "NumRif");
  SetEnabled(true);
  Show();
  RigaDopoFiglia();
}

// ---- serials read from a file

int32_t frmDDTDett::MatrRigLiv(const std::string& psNewArt, dati::GestRecordset& pgRecDat, std::string& psRecArt,
                               int32_t plRigLiv) {
  const Globali& g = G();
  const std::string& t = g.gsTabDettApp;
  const std::string& m = g.gsTabMatrApp;
  // One recordset per import, not one per serial: the previous call's goes.
  if (!psRecArt.empty() && pgRecDat.Esiste(psRecArt)) pgRecDat.ChiudiRecordset(psRecArt);
  // psRecArt goes in as the key of the previous call and comes out as the key of this one. Emptied
  // here, it cannot name the closed recordset if the opening below throws.
  psRecArt.clear();
  // TotMatr counts the serials already stored for each line. ValUnitario, ValTotale and ScontoTot
  // are not used here: MatrIns reads them later from the same record.
  std::string sql = "Select " + t + ".RigLiv, " + t + ".Qta " + ", " + t + ".FatCon, " + t + ".ValUnitario, " + t +
                    ".ValTotale" + ", " + t + ".ScontoTot" + ", (SELECT count(*) From " + m + " WHERE " + m +
                    ".Anno=" + t + ".Anno" + " AND " + m + ".NumRif=" + t + ".NumRif" + " AND " + m + ".RigLiv=" +
                    t + ".RigLiv) as TotMatr" + " from " + t + " Where Anno = " + SqlI(AnnoDoc()) +
                    " and NumRif = " + SqlL(NumRifDoc());
  // A line number other than -1 narrows the search to that line and leaves psNewArt out of it; -1
  // means any line of the article.
  if (plRigLiv != -1) sql += " and RigLiv = " + SqlL(plRigLiv);
  else sql += " and Articolo = " + SqlT(psNewArt);
  sql += " Order by RigDet Desc";
  // Left open on purpose, standing on the record of the line returned: the caller passes it on to
  // MatrIns. With no line found the answer is -1, and the key still names an open, empty
  // recordset.
  psRecArt = pgRecDat.ApriRecordset(servizi::DbDitta(), g.gsConnAzienda, "", sql, dati::kAggiornabile);
  if (pgRecDat.NessunRecord(psRecArt)) return -1;
  // The line, from the last up, that still lacks serials; when all have
  // enough, the last one.
  for (pgRecDat.PrimoRec(psRecArt); !pgRecDat.FineRec(psRecArt); pgRecDat.ProssimoRec(psRecArt)) {
    // With Qta 5 and 2 serials the line has room and is taken; with Qta 3 and 3 serials the loop
    // goes on to the line above. The comparison is made at exponent -8, so tiny decimal
    // differences do not count as room.
    if (FunVarie::ArrotConfronta(pgRecDat.LeggiCampo(psRecArt, "Qta"), pgRecDat.LeggiCampo(psRecArt, "TotMatr"),
                                 -8) > 0)
      return FC().ValLong(pgRecDat.LeggiCampo(psRecArt, "RigLiv"));
  }
  // The loop has run past the end, so the recordset must return to a real record before it is
  // read. Because of the descending order the first record is the last line.
  pgRecDat.PrimoRec(psRecArt);
  return FC().ValLong(pgRecDat.LeggiCampo(psRecArt, "RigLiv"));
}

// Call it after MatrRigLiv, with the recordset still on the line plRigLiv: the quantity and prices
// come from that record, while the writing goes by plRigLiv. Errors are shown here and not passed
// on, so the caller gets no sign that a serial was not stored.
void frmDDTDett::MatrIns(int32_t plRigLiv, const std::string& psMatricola, bool pbAggQta,
                         dati::GestRecordset& pgRecDat, const std::string& psRecArt, const std::string& psLivGruppo1,
                         const std::string& psLivGruppo2) {
  const Globali& g = G();
  const std::string& t = g.gsTabDettApp;
  const std::string& m = g.gsTabMatrApp;
  // One condition for both the count and the update, so they always concern the same line.
  const std::string chiave = " Where Anno = " + SqlI(AnnoDoc()) + " and NumRif = " + SqlL(NumRifDoc()) +
                             " and RigLiv = " + SqlL(plRigLiv);
  try {
    // A serial read is stored as a typed one is: in the warehouse's spelling.
    const std::string matricola = frmDdtMatr::MatricolaDaScrivere(psMatricola);
    servizi::DbDitta().EseguiSql(g.gsConnAzienda, "Insert into " + m + " (Anno" + ", NumRif" + ", RigLiv" +
                                                      ", Matricola" + ", TipOpe" + ") Values (" + " " +
                                                      SqlI(AnnoDoc()) + ", " + SqlL(NumRifDoc()) + ", " +
                                                      SqlL(plRigLiv) + ", " + SqlT(matricola) + ", " +
                                                      SqlT(osTipOpe) + ")");
    // Marked right after the insert, because the early returns below leave a new serial behind as
    // well.
    SegnaRigheCambiate();
    if (!pbAggQta) return;
    // The quantity of a level article lives in its level rows.
    if (Uguale(g.gsGesTaglie, "S") && (!Vuoto(psLivGruppo1) || !Vuoto(psLivGruppo2))) return;
    // Counted after the insert, so the new serial is included: a line with Qta 2 that receives its
    // third serial gets Qta 3, while one with Qta 5 keeps 5.
    dati::GestRecordset conta;
    const std::string k = conta.ApriRecordset(servizi::DbDitta(), g.gsConnAzienda, "",
                                              "Select count(*) as TotMat from " + m + chiave);
    const double totMat = FC().ValDouble(conta.LeggiCampo(k, "TotMat"));
    conta.ChiudiRecordset(k);
    const double qta = FC().ValDouble(pgRecDat.LeggiCampo(psRecArt, "Qta"));
    // Never lowered.
    if (FunVarie::ArrotConfronta(vb::Variant(totMat), vb::Variant(qta), -8) <= 0) return;
    const double unitario = FC().ValDouble(pgRecDat.LeggiCampo(psRecArt, "ValUnitario"));
    bool errore = false;
    const double sconto =
        AziendaUtil::CalcPercSconto({.psSconto = vb::TestoOVuoto(pgRecDat.LeggiCampo(psRecArt, "ScontoTot")),
                                     .pbErrore = errore, .piNumDec = 6});
    std::string sql = "Update " + t + " set" + " Qta = " + SqlD(totMat);
    // With a unit price the total follows the quantity: price 10, no discount and 3 serials give
    // 30, and the lire and euro amounts are worked out again from it.
    if (unitario != 0) {
      const double importo = FC().Arrotonda(
          vb::Variant(AziendaUtil::CalcImporto(vb::Variant(unitario), vb::Variant(totMat), vb::Variant(sconto),
                                               g.gbArrUnitIntermedio, oiNumDecMonGes)), {.esponente = -oiNumDecMon});
      std::string lire, euro;
      LireEuroRiga(importo, lire, euro);
      sql += ", ValTotale = " + SqlD(importo) + ", ValLire = " + SqlD(FC().ValDouble(vb::Variant(lire))) +
             ", ValEuro = " + SqlD(FC().ValDouble(vb::Variant(euro)));
    } else {
      // Without a unit price the total is what is known, so it stays and the price is derived from
      // it: a total of 30 over 3 serials with no discount gives 10.
      const double totale = FC().ValDouble(pgRecDat.LeggiCampo(psRecArt, "ValTotale"));
      const double prezzo = FC().Arrotonda(
          vb::Variant(AziendaUtil::CalcPrzLordo(vb::Variant(totale), vb::Variant(totMat), vb::Variant(sconto), false,
                                                0)), {.esponente = -oiNumDecMonGes});
      sql += ", ValUnitario = " + SqlD(prezzo);
    }
    servizi::DbDitta().EseguiSql(g.gsConnAzienda, sql + chiave);
  } catch (const vb::Errore& e) {
    // Both numbers are reported as a serial already entered. A repeated serial fails at the
    // insert, before the quantity is touched.
    if (e.Number() == dati::ErrChiaveDuplicata || e.Number() == dati::ErrOdbc)
      frmMsgCom::msgCom(messaggi::Testo(MsgDDTDett::MatricolaInserita));
    else frmMsgCom::MsgErrfrm(e);
  } catch (...) {
    frmMsgCom::MsgErrfrm();
  }
}

vb::Variant frmDDTDett::InsDettArt(const std::string& psArticolo, const std::string& psTipoCod, double pdQta,
                                   double pdImp, int16_t piQualeImp) {
  Globali& g = G();
  // The search key is a global shared with other code, so it is kept here and put back on the
  // normal way out and in both handlers.
  const int16_t ricerca = g.giKeyRicDdt;
  try {
    std::string codice = psArticolo;
    if (Uguale(psTipoCod, "B")) {
      g.giKeyRicDdt = 1;
    } else {
      // A barcode is searched as it was read. A code gets the layout's additions: "12" with "0"
      // before and "X" after becomes "012X".
      g.giKeyRicDdt = 0;
      codice = oLayMatr.addArtPrima + psArticolo + oLayMatr.addArtDopo;
    }
    // Puts a value in a field as a user would: focus, text, then the field's own LostFocus, so the
    // processing tied to leaving the field runs here too. A focus that cannot be set is ignored.
    auto comeDigitato = [&](int n, const std::string& testo) {
      SenzaErrori([&] { txt(n).SetFocus(); });
      ui::DoEvents();
      masValIngresso[static_cast<size_t>(n)].clear();
      txt(n).SetText(testo);
      txt_LostFocus(n);
      ui::DoEvents();
    };
    comeDigitato(kArticolo, codice);
    // Tested only once the article has gone through its field, since the level groups must be
    // those of the new article. A level article gets neither quantity nor amount here.
    if (!(Uguale(g.gsGesTaglie, "S") && (!Vuoto(osLivGruppo1) || !Vuoto(osLivGruppo2)))) {
      comeDigitato(kQta, TestoCampoNum(kQta, pdQta));
      // 1 types pdImp as the line total, 2 as the unit price; any other value leaves the amounts
      // alone.
      if (piQualeImp == 1) comeDigitato(kValTotale, TestoCampoNum(kValTotale, pdImp));
      else if (piQualeImp == 2) comeDigitato(kValUnitario, TestoPrezzo(pdImp));
    }
    g.giKeyRicDdt = ricerca;
    ButtonComando("Salva");
    // An empty Variant means that nothing threw. A failure returns the error number, or 5 when the
    // exception is not a vb::Errore.
    return {};
  } catch (const vb::Errore& e) {
    frmMsgCom::MsgErrfrm(e);
    g.giKeyRicDdt = ricerca;
    return vb::Variant(static_cast<int32_t>(e.Number()));
  } catch (...) {
    frmMsgCom::MsgErrfrm();
    g.giKeyRicDdt = ricerca;
    return vb::Variant(static_cast<int32_t>(5));
  }
}
