// "Selezione quantità lotti": the code behind frmTraccSel.h, where its purpose
// is told.
#include "lots/frmTraccSel.h"

#include "common/AziendaUtil.h"
#include "common/Comuni_Messaggi.h"
#include "common/FunVarie.h"
#include "common/Globali.h"
#include "common/MembriForm.h"
#include "common/RisVid.h"
#include "common/frmMsgCom.h"
#include "lots/SolaConsultazione.h"
#include "lots/UtilLotto.h"
#include "lots/frmTraccSel_Messaggi.h"
#include "platform/dati/GestDatabase.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Chiusura.h"
#include "platform/linguaggio/Testo.h"
#include "platform/ui/Griglia.h"
#include "services/DbDitta.h"
#include "services/LatoMenu.h"

namespace {

using vb::FC;
bool Nome(const std::string& a, const char* b) { return vb::UgualeTesto(a, b); }
std::string SqlT(const std::string& v) { return FC().ValoreSql(vb::Variant(v), vb::vbString); }

constexpr long kHelp = 21635;
constexpr long kLargh = 11700, kAlt = 8100, kTopGriglia = 2400;
constexpr int kColDisp = 5, kColQta = 6;

ui::Griglia& Griglia(const ui::Form& f) { return static_cast<ui::Griglia&>(f.C("dbgLista")); }
ui::DatiControllo& Dati(const ui::Form& f) { return static_cast<ui::DatiControllo&>(f.C("DatLi")); }

// The header values of the opener shown in the fields (and in the labels
// after them), by the opener's member names.
struct DatoTestata {
  int campo;
  const char* nome;
  bool etichetta;
};
constexpr DatoTestata kTestata[] = {
    {140, "osFattDocum", false}, {140, "osLabFattDocum", true}, {150, "osPreDoc", false},
    {160, "osNumDoc", false},    {170, "osDataDoc", false},     {180, "osMagCausale", false},
    {180, "osLabMagCausale", true}, {190, "osListino", false},  {200, "osMoneta", false},
    {210, "osCambio", false},    {220, "osUnitaDa", false},     {220, "osLabUnitaDa", true},
    {230, "osUnitaA", false},    {230, "osLabUnitaA", true},
};

}  // namespace

frmTraccSel::frmTraccSel() : ui::Form("frmTraccSel") { CreaControlli(); }

frmTraccSel::~frmTraccSel() {
  if (Esiste("DatLi")) Dati(*this).SetRecordset(nullptr);
}

void frmTraccSel::CreaControlli() {
  SetCaption(messaggi::Testo(MsgTraccSel::Titolo));
  Move(0, 0, kLargh, kAlt);
  SetMinButton(false);
  SetMaxButton(false);
  SetHelpContextID(kHelp);
  // The header panel is display only: every field in it is locked and out
  // of the tab order (the panel itself stays enabled, so it stays readable).
  auto& fisso = Crea(ui::Tipo::PictureBox, "picFisso");
  fisso.Move(0, 0, kLargh - 120, kTopGriglia - 60);
  auto campo = [&](int n, const std::string& etichetta, long xl, long wlab, long x, long y, long w) -> ui::Controllo& {
    if (!etichetta.empty()) {
      auto& l = Crea(ui::Tipo::Label, "Label1", n);
      l.SetCaption(etichetta);
      l.Move(xl, y + 40, wlab, 255);
    }
    auto& t = Crea(ui::Tipo::TextBox, "txt", n);
    t.Move(x, y, w, 315);
    t.SetLocked(true);
    t.SetTabStop(false);
    return t;
  };
  auto valore = [&](int n, long x, long y, long w) -> ui::Controllo& {
    auto& l = Crea(ui::Tipo::Label, "lab", n);
    l.Move(x, y, w, 315);
    l.SetForeColor(ui::vbBlue);
    l.SetBorderStyle(1);
    l.SetAlignment(2);
    return l;
  };
  constexpr long xa = 120, xf = 1860, xb = 5200, xg = 6650, wa = 1700, wb = 1400;
  campo(120, messaggi::Testo(MsgTraccSel::EtichMovimento), xa, wa, xf, 120, 1100);
  campo(130, messaggi::Testo(MsgTraccSel::EtichDel), 3000, 400, 3450, 120, 1100);
  campo(140, messaggi::Testo(MsgTraccSel::EtichTipoDoc), xb, wb, xg, 120, 600);
  valore(140, 7310, 120, 4200);
  campo(150, messaggi::Testo(MsgTraccSel::EtichDocum), xa, wa, xf, 480, 500);
  campo(160, "", 0, 0, 2400, 480, 560);
  campo(170, messaggi::Testo(MsgTraccSel::EtichDel), 3000, 400, 3450, 480, 1100);
  campo(180, messaggi::Testo(MsgTraccSel::EtichCausale), xb, wb, xg, 480, 600);
  valore(180, 7310, 480, 4200);
  campo(190, messaggi::Testo(MsgTraccSel::EtichListino), xa, wa, xf, 840, 600);
  campo(200, messaggi::Testo(MsgTraccSel::EtichMoneta), 2700, 700, 3450, 840, 600);
  campo(210, messaggi::Testo(MsgTraccSel::EtichCambio), xb, wb, xg, 840, 1200);
  // The units are warehouses or accounts: a customer's code (04010012)
  // shows whole, its name after it.
  constexpr long wu = 1100;
  campo(220, messaggi::Testo(MsgTraccSel::EtichUnitaDa), xa, wa, xf, 1200, wu);
  valore(220, xf + wu + 60, 1200, xb - 80 - (xf + wu + 60));
  campo(230, messaggi::Testo(MsgTraccSel::EtichUnitaA), xb, wb, xg, 1200, wu);
  valore(230, xg + wu + 60, 1200, 11510 - (xg + wu + 60));
  campo(20, messaggi::Testo(MsgTraccSel::EtichArticolo), xa, wa, xf, 1560, 1500);
  valore(20, 3420, 1560, 5000);
  campo(21, messaggi::Testo(MsgTraccSel::EtichUm), 8500, 350, 8880, 1560, 500);
  valore(21, 9440, 1560, 2000);
  auto& lq = Crea(ui::Tipo::Label, "Label1", 22);
  lq.SetCaption(messaggi::Testo(MsgTraccSel::EtichQuantita));
  lq.Move(xa, 1960, wa, 255);
  valore(22, xf, 1920, 1500);
  auto& lm = Crea(ui::Tipo::Label, "Label1", 25);
  lm.SetCaption(messaggi::Testo(MsgTraccSel::EtichQtaMancante));
  lm.Move(xb, 1960, wb, 255);
  valore(25, xg, 1920, 1500);

  // everything above the grid lives in the panel (at its origin)
  for (const auto& c : Controlli())
    if (c.get() != &fisso && c->Top() < kTopGriglia - 60) c->SetContainer(&fisso);
  auto& dati = Crea<ui::DatiControllo>(ui::Tipo::Data, "DatLi");
  dati.SetVisible(false);
  const long ysta = kAlt - 405 - 330, yb = ysta - 90 - 400;
  auto& g = Crea<ui::Griglia>(ui::Tipo::DataGrid, "dbgLista");
  g.Move(120, kTopGriglia, kLargh - 360, yb - kTopGriglia - 90);
  g.SetTabIndex(0);
  // as designed: nothing editable until a list is bound
  g.SetAllowUpdate(false);
  g.SetAllowAddNew(false);
  g.SetDataSource(&dati);
  int tab = 1;
  auto bottone = [&](const char* nome, const std::string& caption, long x, long w) -> ui::Controllo& {
    auto& b = Crea(ui::Tipo::CommandButton, nome);
    b.SetCaption(caption);
    b.Move(x, yb, w, 400);
    b.SetTabIndex(tab++);
    return b;
  };
  bottone("ComRielabTutti", messaggi::Testo(MsgTraccSel::ComRielabTutti), 120, 2200);
  bottone("ComRielabPrec", messaggi::Testo(MsgTraccSel::ComRielabPrec), 2400, 2500);
  bottone("ComOrdina", messaggi::Testo(MsgTraccSel::ComOrdinaQuantitaIniziale), 5000, 2100);
  bottone("comOk", messaggi::Testo(MsgTraccSel::ComOk), kLargh - 2 * 1215 - 360, 1215);
  bottone("ComAnnulla", messaggi::Testo(MsgTraccSel::ComAnnulla), kLargh - 1215 - 240, 1215);
  auto& sta = Crea(ui::Tipo::StatusBar, "staMessaggi");
  sta.Move(0, ysta, kLargh - 120, 330);
  for (const char* k : {"TipOpe", "Messaggio", "Time", "Date"}) sta.AggiungiElemento(k);
  // the message says why a key went nowhere: room for it whole
  sta.Elem("Messaggio").Width = 7800;
}

std::string frmTraccSel::Lista() const { return UtilLotto::NomeListaLottiSel(osTipoFileTracApp); }

std::string frmTraccSel::Fmt(double pdQta) const { return FC().Formatta(vb::Variant(pdQta), osNumDecQta); }

void frmTraccSel::Form_Load() {
  SetHelpContextID(kHelp);
  mbOk = false;
  mbRichiamato = false;
  AziendaUtil::CaricaFormPri(*this, 0, 0, 0, 0, 0, 0, 1, 0, 1, "");
  txt(120).SetText(std::to_string(olNumReg));
  txt(130).SetText(osDataReg);
  if (ofrmTest)
    for (const DatoTestata& d : kTestata) {
      const std::string v = ofrmTest->DatoTestata(d.nome);
      if (d.etichetta) lab(d.campo).SetCaption(v);
      else txt(d.campo).SetText(v);
    }
  txt(20).SetText(osArticolo);
  lab(20).SetCaption(osDescArt);
  lab(22).SetCaption(Fmt(odQtaTot));
  txt(21).SetText(osUm);
  lab(21).SetCaption(osDescUm);
  AziendaUtil::CaricaFormDop(*this, 0, 0, 0, 0, 0, 0, 0, 1);
  ImpostaGriglia();
}

void frmTraccSel::ImpostaGriglia() {
  const Globali& g = G();
  const std::string utente = servizi::UtenteMenu();
  const bool perQta = Nome(osVisLottiOrd, "Q");
  try {
    std::string sql = std::string("Select AppoStringa1, AppoStringa2") + ",Valorestringa, AppoInte0" +
                      ",AppoStringa3, AppoDouble0, Valorenumero" + ",Valoredata, AppoData0, AppoStringa4" +
                      // the key, hidden, so that the typed quantities can be stored
                      ",Utente, IdProgramma, IdCampo" + " FROM AppoggioTemp" + " Where Utente = " + SqlT(utente) +
                      " AND IdProgramma = " + SqlT(Lista());
    // the orders of the spreading; the button offers the other one
    if (perQta) {
      sql += " Order by AppoDouble0, Valoredata, AppoData0";
      C("ComOrdina").SetCaption(messaggi::Testo(MsgTraccSel::ComOrdinaData));
    } else {
      sql += " Order by Valoredata, AppoData0, AppoDouble0";
      C("ComOrdina").SetCaption(messaggi::Testo(MsgTraccSel::ComOrdinaQuantita));
    }
    if (!mgLista) mgLista = std::make_unique<dati::GestRecordset>();
    if (!msKeyLista.empty()) {
      Dati(*this).SetRecordset(nullptr);
      vb::ChiudiComunque([&] { if (mgLista->Esiste(msKeyLista)) mgLista->ChiudiRecordset(msKeyLista); });
      msKeyLista.clear();
    }
    msKeyLista = mgLista->ApriRecordset(servizi::DbDitta(), g.gsConnAzienda, "", sql, dati::kAggiornabile);
    ui::Griglia& gr = Griglia(*this);
    Dati(*this).SetRecordset(&mgLista->RecordsetDao(msKeyLista));
    gr.SetAllowUpdate(true);
    gr.ColonneDaCampi();
    using enum MsgTraccSel;
    struct Col {
      MsgTraccSel titolo;
      long larghezza;
    } colonne[] = {{ColFornitore, 1100}, {ColRagSoc, 1700}, {ColLotto, 1300}, {ColNum, 550}, {ColDescLotto, 1700},
                   {ColQtaDisp, 950},    {ColQtaMov, 900},  {ColDtScad, 1100}, {ColDtMov, 1100}, {ColCM, 480}};
    for (int i = 0; i < 10 && i < gr.NumColonne(); ++i) {
      ui::ColonnaGriglia& c = gr.Colonna(i);
      c.Caption = messaggi::Testo(colonne[i].titolo);
      c.Width = colonne[i].larghezza;
      c.Locked = i != kColQta;
      if (i == kColDisp || i == kColQta) {
        c.NumberFormat = osNumDecQta;
        c.Alignment = 1;
      }
    }
    for (int i = 10; i < gr.NumColonne(); ++i) {
      gr.Colonna(i).Visible = false;
      gr.Colonna(i).Locked = true;
    }
    gr.ColonnaCambiata();
    dati::GestRecordset rs;
    const std::string k = rs.ApriRecordset(servizi::DbDitta(), g.gsConnAzienda, "",
                                           std::string("Select sum(Valorenumero) as TotQta") + " FROM AppoggioTemp" +
                                               " Where Utente = " + SqlT(utente) + " AND IdProgramma = " +
                                               SqlT(Lista()));
    vb::Variant tot;
    try {
      tot = rs.LeggiCampo(k, "TotQta");
    } catch (...) {
      rs.ChiudiRecordset(k);
      throw;
    }
    rs.ChiudiRecordset(k);
    // an empty list sums to Null: nothing is chosen, the whole line is missing
    mdQtaMancante = odQtaTot - (tot.IsNull() || tot.IsEmpty() ? 0.0 : FC().ValDouble(tot, true));
    lab(25).SetCaption(Fmt(mdQtaMancante));
    if (odRisVidVal > 0 && odRisVidVal != 1) RisVid::ScalaColonne(gr, odRisVidVal);
  } catch (...) {
    frmMsgCom::MsgErrfrm();
  }
}

void frmTraccSel::Svuota() {
  servizi::DbDitta().EseguiSql(G().gsConnAzienda, std::string("Update AppoggioTemp set Valorenumero = 0") +
                                                      " WHERE Utente = " + SqlT(servizi::UtenteMenu()) +
                                                      " AND IdProgramma = " + SqlT(Lista()));
}

// A quantity still being typed is stored as the grid stores it on leaving
// the row (with its warnings); false when the user kept it back.
bool frmTraccSel::SalvaInCorso() {
  ui::Griglia& g = Griglia(*this);
  if (!g.InModifica()) return true;
  if (g.SalvaRiga()) return true;
  SpostaFuoco(&g);
  return false;
}

// A quantity still being typed goes with a recomputation or a cancel.
void frmTraccSel::LasciaInCorso() {
  if (dati::Recordset* rs = Dati(*this).Recordset(); rs && rs->InModifica()) rs->CancelUpdate();
}

void frmTraccSel::comOk_Click() {
  if (!SalvaInCorso()) return;
  mbOk = true;
  Unload();
}

void frmTraccSel::ComAnnulla_Click() {
  mbOk = false;
  Unload();
}

void frmTraccSel::ComOrdina_Click() {
  if (!SalvaInCorso()) return;
  osVisLottiOrd = Nome(osVisLottiOrd, "Q") ? "D" : "Q";
  ImpostaGriglia();
  Griglia(*this).SetFocus();
}

void frmTraccSel::ComRielabTutti_Click() {
  LasciaInCorso();
  try {
    Svuota();
    UtilLotto::RipartQtaLotti(osTipoFileTracApp, odQtaTot, osVisLottiOrd);
  } catch (...) {
    frmMsgCom::MsgErrfrm();
  }
  ImpostaGriglia();
  Griglia(*this).SetFocus();
}

void frmTraccSel::ComRielabPrec_Click() {
  LasciaInCorso();
  try {
    Svuota();
    UtilLotto::CaricaLottiRiga(osTipoFileTracApp, osFileTraccApp, oiAnno, olNumReg,
                               FC().ValLong(vb::Variant(osRigLiv), true));
  } catch (...) {
    frmMsgCom::MsgErrfrm();
  }
  ImpostaGriglia();
  Griglia(*this).SetFocus();
}

// ---------------------------------------------------------------- the grid

void frmTraccSel::BeforeColUpdate(ui::Controllo& g, int ColIndex, vb::Variant& OldValue, int& Cancel) {
  if (ColIndex != kColQta) return;
  auto& gr = static_cast<ui::Griglia&>(g);
  // the first change of the row: the cell still holds the stored quantity
  if (dati::Recordset* rs = Dati(*this).Recordset(); rs && !rs->InModifica())
    mdQtaPrec = FC().ValDouble(OldValue, true);
  const vb::Variant* nuovo = gr.ValoreInScrittura(kColQta);
  if (!nuovo || nuovo->IsNumber()) return;
  // What was typed is written as the number it stands for (empty: 0).
  const std::string testo = nuovo->IsNull() || nuovo->IsEmpty() ? std::string() : nuovo->ToString();
  const double valore = FC().ValDouble(vb::Variant(vb::Trim(testo).empty() ? std::string("0") : testo), true);
  Cancel = 1;
  gr.ScriviCella(kColQta, vb::Variant(valore));
}

void frmTraccSel::BeforeUpdate(ui::Controllo& g, int& Cancel) {
  try {
    auto& gr = static_cast<ui::Griglia&>(g);
    const double nuovo = FC().ValDouble(gr.ValoreCella(kColQta), true);
    const double disp = FC().ValDouble(gr.ValoreCella(kColDisp), true);
    if (FunVarie::ArrotConfronta(vb::Variant(nuovo), vb::Variant(disp), -8) == 1 &&
        frmMsgCom::msgCom(messaggi::Testo(MsgTraccSel::PiuDelDisponibile), messaggi::Testo(MsgComuni::ComBoxSi),
                          messaggi::Testo(MsgComuni::ComBoxNo), {.comDefault = 2}) != 1) {
      Cancel = 1;
      Rifiutata();
      return;
    }
    const double mancante = mdQtaMancante + mdQtaPrec - nuovo;
    if (FunVarie::ArrotConfronta(vb::Variant(mancante), vb::Variant(0.0), -8) == -1 &&
        frmMsgCom::msgCom(messaggi::Testo(MsgTraccSel::SuperataQuantita), messaggi::Testo(MsgComuni::ComBoxSi),
                          messaggi::Testo(MsgComuni::ComBoxNo), {.comDefault = 2}) != 1) {
      Cancel = 1;
      Rifiutata();
    }
  } catch (...) {
    // The cells read as numbers whatever they hold (ValDouble), so what
    // can fail is a question: one nobody answered is no "yes", and the
    // quantity is refused. The user is told why in the status bar and in
    // the plain error box, which does not go through the message window
    // that could not be shown.
    Cancel = 1;
    Rifiutata();
    const std::string perche = messaggi::Testo(MsgTraccSel::QuantitaNonAccettata);
    try {
      Avviso(perche);
    } catch (...) {
      // The window is closing: the box below still tells it.
    }
    try {
      FunVarie::MsgErr({.aggPri = perche + "\r\n"});
    } catch (...) {
      // Nothing left to show it with; the quantity is refused all the same.
    }
  }
}

// The missing quantity as it would be with the quantity just typed, shown
// at once; the count itself moves when the row is stored.
void frmTraccSel::AfterColUpdate(ui::Controllo& g, int ColIndex) {
  if (ColIndex != kColQta) return;
  const double nuovo = FC().ValDouble(static_cast<ui::Griglia&>(g).ValoreCella(kColQta), true);
  lab(25).SetCaption(Fmt(mdQtaMancante + mdQtaPrec - nuovo));
  Avviso("");
}

// A quantity the user refused is dropped at once: the row shows its stored
// quantity again, the missing quantity what it was, and no change is left
// pending on the row, which would hold the grid there and leave what is
// typed on another row unheard.
void frmTraccSel::Rifiutata() {
  LasciaInCorso();
  Griglia(*this).ColonnaCambiata();
  lab(25).SetCaption(Fmt(mdQtaMancante));
}

void frmTraccSel::AfterUpdate(ui::Controllo& g) {
  const double nuovo = FC().ValDouble(static_cast<ui::Griglia&>(g).ValoreCella(kColQta), true);
  mdQtaMancante = mdQtaMancante - nuovo + mdQtaPrec;
  lab(25).SetCaption(Fmt(mdQtaMancante));
}

void frmTraccSel::dbgLista_Error(int DataError, int& Response) {
  if (DataError == 16389) Response = 0;
}

void frmTraccSel::dbgLista_DblClick() {
  ui::Griglia& gr = Griglia(*this);
  if (gr.Bookmark().empty() || !gr.AllowUpdate()) return;
  dati::Recordset* rs = Dati(*this).Recordset();
  if (!rs) return;
  // tops the lot up with what is still missing, as far as the lot allows
  const double salvata = rs->InModifica() ? mdQtaPrec : FC().ValDouble(rs->Leggi("Valorenumero"), true);
  const double disp = FC().ValDouble(gr.ValoreCella(kColDisp), true);
  const vb::Variant v = FC().Minimo({vb::Variant(salvata + mdQtaMancante), vb::Variant(disp)});
  if (gr.ScriviCella(kColQta, v)) gr.SalvaRiga();
}

// ---------------------------------------------------------------- closing and keys

void frmTraccSel::Form_Unload(int& Cancel) {
  if (!mbOk) {
    int risposta = 1;
    try {
      risposta = frmMsgCom::msgCom(messaggi::Testo(MsgTraccSel::UscitaAnnullando),
                                   messaggi::Testo(MsgComuni::ComBoxOk), messaggi::Testo(MsgComuni::ComBoxAnnulla));
    } catch (...) {
      // No question could be shown: the exit goes on as confirmed.
    }
    if (risposta == 2) {
      Cancel = 1;
      return;
    }
    LasciaInCorso();
  }
  // The list stays bound until the opener has read it.
  if (ofrmTest && !mbRichiamato) {
    mbRichiamato = true;
    bool ok = mbOk;
    try {
      ofrmTest->DopoGestSelLotti(ok);
    } catch (...) {
      // The other window may be going already; this one's own closing must still finish.
    }
  }
  Dati(*this).SetRecordset(nullptr);
  vb::ChiudiComunque([&] {
    if (!msKeyLista.empty() && mgLista && mgLista->Esiste(msKeyLista)) mgLista->ChiudiRecordset(msKeyLista);
  });
  msKeyLista.clear();
}

void frmTraccSel::Form_KeyDown(int& KeyCode, int Shift) {
  if (AziendaUtil::GestKeyDown(
          {.piKeyCode = KeyCode, .piShift = Shift, .pgForm = *this, .pbVerifMultiLine = true}) > 0)
    return;
  std::string tasto, tastoAlt;
  AziendaUtil::GestTastiBarra({.piKeyCode = KeyCode, .piShift = Shift, .pgForm = *this, .psTasto = tasto,
                               .psTastoAlt = tastoAlt, .pbRicercaDopoSalva = false});
}

void frmTraccSel::Form_KeyPress(int& KeyAscii) {
  KeyAscii = AziendaUtil::GestKeyPress({.piKeyAscii = KeyAscii, .pgForm = *this});
  if (KeyAscii == 0) return;
  // What is typed where nothing can be written is answered, not lost.
  if (lotti::BoxNonScrivibile(*this, 0, KeyAscii)) {
    Avviso(messaggi::Testo(MsgComuni::SolaConsultazione));
    KeyAscii = 0;
    return;
  }
  ui::Griglia& g = Griglia(*this);
  if (ActiveControl() == &g && KeyAscii >= 32 && g.AllowUpdate() && g.Col() < g.NumColonne() &&
      g.Colonna(g.Col()).Locked) {
    Avviso(messaggi::Testo(MsgTraccSel::SoloQtaMov));
    KeyAscii = 0;
  }
}

void frmTraccSel::Avviso(const std::string& psTesto) {
  auto& sta = C("staMessaggi");
  sta.Elem("Messaggio").Caption = psTesto;
  sta.ElementoCambiato();
}

void frmTraccSel::Click(ui::Controllo& c) {
  const std::string& n = c.Name();
  if (Nome(n, "comOk")) comOk_Click();
  else if (Nome(n, "ComAnnulla")) ComAnnulla_Click();
  else if (Nome(n, "ComOrdina")) ComOrdina_Click();
  else if (Nome(n, "ComRielabTutti")) ComRielabTutti_Click();
  else if (Nome(n, "ComRielabPrec")) ComRielabPrec_Click();
}

void frmTraccSel::DblClick(ui::Controllo& c) {
  if (Nome(c.Name(), "dbgLista")) dbgLista_DblClick();
}

const ui::Membri& frmTraccSel::MembriPerNome() const {
  static const ui::Membri m = ui::MembriDi<frmTraccSel>()
                                  .Con(membri::Dialogo<frmTraccSel>)
                                  .Campo("osParam", &frmTraccSel::osParam)
                                  .Campo("oiNoHelp", &frmTraccSel::oiNoHelp);
  return m;
}
