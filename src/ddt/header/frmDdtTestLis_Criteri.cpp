// What the list selects: the seventeen criteria declared to the list page,
// the range check before a search, the conditions the window writes itself
// (customer account, article, state), the SQL of the list and its hand-over
// to the list commands, and the criterion fields.
#include "common/AziendaUtil.h"
#include "common/FunVarie.h"
#include "common/Globali.h"
#include "ddt/header/frmDdtTestLis.h"
#include "platform/aiuti/AiutiDecodifica.h"
#include "platform/funzioni/Confronti.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/funzioni/FunzioniComuniUi.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Testo.h"

namespace {

using vb::Uguale;

// The text of the chosen item of a combo ("" when none).
std::string TestoCombo(const ui::Controllo& c) {
  const int i = c.ListIndex();
  return i >= 0 && i < c.ListCount() ? c.List(i) : c.Text();
}

}  // namespace

void frmDdtTestLis::DefinisciCriteri() {
  barre::navlib::PaginaLista& lp = ogLisPag();
  // column or name, box, operator, kind (3 integer, 4 long, 8 date, 0 text),
  // suffix of an upper bound
  lp.DefinisciFiltro({.psNome = "Anno", .pCtrl = txt(10), .psOperatore = ">=", .piTipo = 3});
  lp.DefinisciFiltro({.psNome = "Anno", .pCtrl = txt(20), .psOperatore = "<=", .piTipo = 3, .psSuffisso = "A"});
  const std::string anno = std::to_string(G().gtDataLavoro.Year());
  lp.ValoreFiltro("Anno", anno);
  lp.ValoreFiltro("AnnoA", anno);
  lp.DefinisciFiltro({.psNome = "NumRif", .pCtrl = txt(30), .psOperatore = ">=", .piTipo = 4});
  lp.DefinisciFiltro({.psNome = "NumRif", .pCtrl = txt(40), .psOperatore = "<=", .piTipo = 4, .psSuffisso = "A"});
  lp.DefinisciFiltro({.psNome = "DataRif", .pCtrl = txt(50), .psOperatore = ">=", .piTipo = 8});
  lp.DefinisciFiltro({.psNome = "DataRif", .pCtrl = txt(60), .psOperatore = "<=", .piTipo = 8, .psSuffisso = "A"});
  lp.DefinisciFiltro({.psNome = "FattDocumento", .pCtrl = txt(70), .psOperatore = "="});
  lp.DefinisciFiltro({.psNome = "Pianoconti.Tipo", .pCtrl = txt(80), .psOperatore = "="});
  lp.DefinisciFiltro({.psNome = "|-|GruppoCli|MastroCli|ContoCli", .pCtrl = txt(90), .psOperatore = "pers"});
  lp.DefinisciFiltro({.psNome = "PreDoc", .pCtrl = txt(100), .psOperatore = "="});
  lp.DefinisciFiltro({.psNome = "NumDoc", .pCtrl = txt(110), .psOperatore = ">=", .piTipo = 4});
  lp.DefinisciFiltro({.psNome = "NumDoc", .pCtrl = txt(120), .psOperatore = "<=", .piTipo = 4, .psSuffisso = "A"});
  lp.DefinisciFiltro({.psNome = "DataDoc", .pCtrl = txt(130), .psOperatore = ">=", .piTipo = 8});
  lp.DefinisciFiltro({.psNome = "DataDoc", .pCtrl = txt(140), .psOperatore = "<=", .piTipo = 8, .psSuffisso = "A"});
  lp.DefinisciFiltro({.psNome = "RifCli", .pCtrl = txt(160), .psOperatore = "like*"});
  lp.DefinisciFiltro({.psNome = "Articolo", .pCtrl = txt(170), .psOperatore = "pers"});
  lp.DefinisciFiltro({.psNome = "StatoSel", .pCtrl = txt(150), .psOperatore = "pers"});
}

// ---------------------------------------------------------------- query callbacks

bool frmDdtTestLis::VerSelez() {
  bool errore = false;
  ogLisPag().VerifFiltri(vb::Variant(), errore);
  if (errore) return false;
  // from, to, kind: 2 integer, 3 long, 7 date; the utility object tells
  // the user of a reversed range.
  const int intervalli[][3] = {{10, 20, 2}, {30, 40, 3}, {50, 60, 7}, {110, 120, 3}, {130, 140, 7}};
  for (const auto& r : intervalli) {
    int esito = 0;
    vb::FunzioniComuniUi::VerifIntervallo(txt(r[0]), txt(r[1]), r[2], {.msg = true, .risultato = &esito});
    if (esito == 1) return false;
  }
  return true;
}

std::string frmDdtTestLis::PrepSql(const std::string& psWhere) {
  const std::string T = G().gsTabTest;
  std::string sql = "Select" + ListaSelect().substr(1);
  sql += " FROM " + T + " LEFT JOIN Pianoconti" + " ON " + T + ".GruppoCli = Pianoconti.Gruppo" + " AND " + T +
         ".MastroCli = Pianoconti.Mastro" + " AND " + T + ".ContoCli = Pianoconti.Conto";
  std::string where = psWhere;
  // Both year bounds on one year, as the list opens: said as that year, the
  // engine walks the year's DDTs (of the customer, when one is asked) in the
  // list's order on the indexes of DdtTest that lead with them, and the
  // first screen stops after its rows; a range of years is read and sorted.
  // The range goes: beside the year, the engine may take it for the index's
  // bound and sort what it reads.
  if (!where.empty() && Caricata()) {
    const auto& fc = vb::FunzioniComuni::Istanza();
    const std::string da = vb::Trim(txt(10).Text()), a = vb::Trim(txt(20).Text());
    if (!da.empty() && da == a && vb::Variant(da).IsNumeric()) {
      const std::string anno = fc.ValoreSql(fc.ValInt(da), vb::vbInteger);
      const std::string uguale = T + ".Anno = " + anno;
      const std::string intervallo = "Anno >= " + anno + " And Anno <= " + anno;
      if (const size_t p = where.find(intervallo); p != std::string::npos) where.replace(p, intervallo.size(), uguale);
      else where += " And " + uguale;
    }
  }
  if (!where.empty()) sql += " where " + where;
  const std::string ordine = OrdineVerificato();
  sql += " Order by " + (ordine.empty() ? T + ".DataRif, " + T + ".NumRif" : ordine);
  msSql = sql;
  return sql;
}

vb::Variant frmDdtTestLis::PersListaVarie(int piTipoPers, barre::navlib::CampoLista& pgLisCampo,
                                          std::vector<vb::Variant>& pvParam) {
  if (piTipoPers != 1) return {};
  const auto& fc = vb::FunzioniComuni::Istanza();
  const std::string T = G().gsTabTest;
  const std::string P = !pvParam.empty() ? pvParam[0].ToString() : std::string();
  const std::string V = pvParam.size() > 1 ? pvParam[1].ToString() : std::string();
  const std::string& nome = pgLisCampo.Nome();
  if (Uguale(nome, "|-|GruppoCli|MastroCli|ContoCli")) {
    std::string gruppo, mastro, conto;
    AziendaUtil::DividiConto(V, gruppo, mastro, conto);
    return P + " " + T + ".GruppoCli = " + fc.ValoreSql(gruppo, vb::vbString) + " AND " + T +
           ".MastroCli = " + fc.ValoreSql(mastro, vb::vbString) + " AND " + T +
           ".ContoCli = " + fc.ValoreSql(conto, vb::vbString);
  }
  if (Uguale(nome, "Articolo")) {
    const std::string D = G().gsTabDett;
    return P + "EXISTS (Select Articolo From " + D + " Where " + T + ".Anno = " + D + ".Anno" + " AND " + T +
           ".NumRif = " + D + ".NumRif" + " AND " + D + ".Articolo = " + fc.ValoreSql(V, vb::vbString) + ")";
  }
  if (Uguale(nome, "StatoSel")) {
    const std::string s = vb::UCase(vb::Left(TestoCombo(cob(150)), 1));
    // Not printed: no state at all, whether Null or empty.
    if (s == "N") return P + "(IsNull(" + T + ".Stato) Or " + T + ".Stato = " + fc.ValoreSql("", vb::vbString) + ")";
    if (s == "E") return P + T + ".Stato = " + fc.ValoreSql("E", vb::vbString);
    if (s == "S") return P + T + ".Stato = " + fc.ValoreSql("S", vb::vbString);
    return P + "true";
  }
  return {};
}

void frmDdtTestLis::SettaRecordset(const std::string& psSql, bool pvFaiSql) {
  msSql = psSql;
  ogComlin().ImpSql(psSql, {.faiSql = pvFaiSql});
  std::string a, b;
  ogComlin().Riapri(a, b);
  C("txtRiga").SetText(a + " / " + b);
}

bool frmDdtTestLis::PersListaKey(std::string& pvRit) {
  pvRit.clear();
  return true;
}

void frmDdtTestLis::ListaKey() { ogLisPag().TastoLista(); }

void frmDdtTestLis::CompilaKey() {}

void frmDdtTestLis::AzzAltro() {
  txt(80).SetText("3");
  vb::FunzioniComuniUi::SelezComboCtrl(cob(80), txt(80));
  vb::FunzioniComuniUi::AzzeraTesto(cob(150), "N");
}

// ---------------------------------------------------------------- criterion fields

void frmDdtTestLis::txt_GotFocus(int Index) {
  if (Index == 90) {
    // The account in its editing form, without separators.
    txt(90).SetText(vb::FunzioniComuni::Istanza().FormatTipo(txt(90).Text(), "Conto"));
    txt(90).SetBackColor(G().glColoreSfondo);
  }
  FunVarie::SelezTesto();
  AziendaUtil::ColoraGotFocus(txt(Index), 0);
}

void frmDdtTestLis::txt_LostFocus(int Index) {
  AziendaUtil::ColoraLostFocus(txt(Index), 0);
  switch (Index) {
    case 50:
    case 60:
    case 130:
    case 140:
      FunVarie::VerifData({.pgCtl = txt(Index), .pvModo = vb::Variant(int16_t{-2}), .piAzione = 1});
      break;
    case 70:
      AziendaUtil::DecodCodice("FattDocumento", txt(70), &lab(70));
      break;
    case 90: {
      if (vb::Trim(txt(90).Text()).empty()) {
        lab(90).SetCaption("");
        break;
      }
      const std::string comeScritto = txt(90).Text();
      const int16_t tipo = vb::FunzioniComuni::Istanza().ValInt(txt(80).Text());
      AziendaUtil::DecodConto(txt(90), &lab(90), 0, 0);
      AziendaUtil::DecodCodice(
          "Conto", txt(90), &lab(90),
          {.chiave = aiuti::ChiaveAgg(vb::Variant(tipo)), .aiuto = true, .testoAiuto = comeScritto});
      break;
    }
    case 170:
      AziendaUtil::DecodCodice("Articolo", txt(170), &lab(170));
      break;
    default:
      break;
  }
}

void frmDdtTestLis::txt_KeyUp(int Index, int KeyCode, int Shift) {
  const bool tasto = (KeyCode >= ui::vbKeyF2 && KeyCode <= ui::vbKeyF5 && Shift == 0) || KeyCode == ui::vbKeyF11 ||
                     KeyCode == ui::vbKeyF12;
  if (!tasto) return;
  int16_t scelto = 0;
  const auto k = static_cast<int16_t>(KeyCode);
  switch (Index) {
    case 70:
      // Only the document types of kind B, the delivery notes.
      AziendaUtil::ApriAiuto({.psTipo = "FattDocumento", .pgCodice = txt(70), .pgDescr = &lab(70), .piTasto = k,
                              .pvParAgg = {}, .piScelto = scelto, .psFiltro = " Tipo = 'B'"});
      break;
    case 90:
      AziendaUtil::ApriAiuto(
          {.psTipo = "Conto", .pgCodice = txt(90), .pgDescr = &lab(90), .piTasto = k,
           .pvParAgg = aiuti::ChiaveAgg(vb::Variant(vb::FunzioniComuni::Istanza().ValInt(txt(80).Text()))),
           .piScelto = scelto});
      break;
    case 170:
      AziendaUtil::ApriAiuto({.psTipo = "Articolo", .pgCodice = txt(170), .pgDescr = &lab(170), .piTasto = k,
                              .pvParAgg = {}, .piScelto = scelto});
      break;
    default:
      break;
  }
}

void frmDdtTestLis::comHlp_Click(int Index) {
  if (Index == 70 || Index == 90 || Index == 170) FunVarie::SimulaTastoCampo(*this, Index, ui::vbKeyF2, false);
}

void frmDdtTestLis::cob_Click(int Index) {
  if (Index == 80) {
    txt(80).SetText(vb::FunzioniComuniUi::ValoreCombo(cob(80)).ToString());
    if (!vb::Trim(txt(90).Text()).empty())
      AziendaUtil::DecodCodiceOpz(
          {.psTipo = "Conto", .pgCodice = txt(90), .pgDescr = &lab(90),
           .pvParAgg = aiuti::ChiaveAgg(vb::Variant(vb::FunzioniComuni::Istanza().ValInt(txt(80).Text())))});
  } else if (Index == 150) {
    txt(150).SetText(vb::FunzioniComuniUi::ValoreCombo(cob(150)).ToString());
  }
}

void frmDdtTestLis::cob_KeyDown(int Index, int& KeyCode, int Shift) {
  if (KeyCode != ui::vbKeyDelete || Shift != 0 || (Index != 80 && Index != 150)) return;
  cob(Index).SetListIndex(-1);
  txt(Index).SetText("");
}
