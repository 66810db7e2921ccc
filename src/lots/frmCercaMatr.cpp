// "Cerca matricole per articolo": the code behind frmCercaMatr.h, where its
// purpose is told.
#include "lots/frmCercaMatr.h"

#include <algorithm>

#include "common/AziendaUtil.h"
#include "common/Globali.h"
#include "common/MembriForm.h"
#include "common/frmMsgCom.h"
#include "lots/MatrRegole.h"
#include "lots/frmCercaMatr_Messaggi.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/Recordset.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Chiusura.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Testo.h"
#include "platform/ui/Griglia.h"
#include "services/DbDitta.h"

namespace {

using vb::FC;
bool Nome(const std::string& a, const char* b) { return vb::UgualeTesto(a, b); }
// Gives the text as a SQL literal ready to concatenate, so callers add no quotes of their own
// around it.
std::string SqlT(const std::string& v) { return FC().ValoreSql(vb::Variant(v), vb::vbString); }

constexpr long kLargh = 8220, kAlt = 6810, kAltoSu = 1095, kAltoGiu = 975;

ui::DatiControllo& Dati(const ui::Form& f) { return static_cast<ui::DatiControllo&>(f.C("DatRiga")); }

}  // namespace

frmCercaMatr::frmCercaMatr() : ui::Form("frmCercaMatr") { CreaControlli(); }

// The one instance lives for the whole run, so its fields survive from one opening to the next.
// That is why Form_Load resets mbAgg and Form_Unload empties msChiaveRs and ofrmTest.
frmCercaMatr& FrmCercaMatr() {
  static frmCercaMatr f;
  return f;
}

ui::Griglia& frmCercaMatr::dbgMatr() const { return static_cast<ui::Griglia&>(C("dbgMatr")); }

void frmCercaMatr::CreaControlli() {
  SetCaption(messaggi::Testo(MsgCercaMatr::Titolo));
  Move(0, 0, kLargh, kAlt);
  auto& su = Crea(ui::Tipo::PictureBox, "PicAlto");
  su.Move(0, 0, kLargh - 120, kAltoSu);
  su.SetBorderStyle(0);
  su.SetTabStop(false);
  // The container is set before the move because the coordinates are meant inside that panel, not
  // on the form. The number n tells apart controls that share a name, such as "Label1" 0, 10 and
  // 1, and Form_Load finds them again by name and number.
  auto in = [&](ui::Controllo& cont, ui::Tipo t, const char* nome, int n, long x, long y, long w, long h) -> ui::Controllo& {
    ui::Controllo& c = Crea(t, nome, n);
    c.SetContainer(&cont);
    c.Move(x, y, w, h);
    return c;
  };
  ui::Controllo& titolo = in(su, ui::Tipo::Label, "Label1", 0, 120, 60, kLargh - 360, 330);
  titolo.SetCaption(messaggi::Testo(MsgCercaMatr::EtichTitolo));
  ui::Carattere f = titolo.Font();
  f.Bold = true;
  f.Size = 12;
  titolo.SetFont(f);
  titolo.SetAlignment(2);
  in(su, ui::Tipo::Label, "Label1", 10, 120, 480, 900, 255).SetCaption(messaggi::Testo(MsgCercaMatr::EtichArticolo));
  ui::Controllo& art = in(su, ui::Tipo::TextBox, "txt", 10, 1080, 450, 1600, 300);
  art.SetEnabled(false);
  in(su, ui::Tipo::Label, "Lab", 10, 2760, 480, kLargh - 3000, 255).SetForeColor(ui::vbBlue);
  in(su, ui::Tipo::Label, "Label1", 1, 120, 800, 900, 255).SetCaption(messaggi::Testo(MsgCercaMatr::EtichStato));
  in(su, ui::Tipo::Label, "Lab", 20, 1080, 800, kLargh - 1320, 255).SetForeColor(ui::vbBlue);

  auto& dati = Crea<ui::DatiControllo>(ui::Tipo::Data, "DatRiga");
  dati.SetVisible(false);
  auto& g = Crea<ui::Griglia>(ui::Tipo::DataGrid, "dbgMatr");
  // Fills the space between the panels: 6810 - 405 - 1095 - 975 - 2 = 4333 high from 1096, so it
  // ends at 5429, just above the lower panel at 5430. Form_Resize repeats this sum with the real
  // inner height, so the two must change together.
  g.Move(0, kAltoSu + 1, kLargh - 120, kAlt - 405 - kAltoSu - kAltoGiu - 2);
  g.SetAllowUpdate(false);
  g.SetDataSource(&dati);
  // Lies over the grid's area and starts hidden. Form_Load shows either this label or the grid,
  // never both.
  ui::Controllo& nessuna = Crea(ui::Tipo::Label, "LabNessuna");
  nessuna.Move(120, kAltoSu + 1200, kLargh - 360, 400);
  nessuna.SetCaption(messaggi::Testo(MsgCercaMatr::EtichNessuna));
  ui::Carattere fn = nessuna.Font();
  fn.Bold = true;
  fn.Size = 13.5;
  nessuna.SetFont(fn);
  nessuna.SetAlignment(2);
  nessuna.SetVisible(false);

  auto& giu = Crea(ui::Tipo::PictureBox, "PicBasso");
  giu.Move(0, kAlt - 405 - kAltoGiu, kLargh - 120, kAltoGiu);
  giu.SetBorderStyle(0);
  giu.SetTabStop(false);
  // The left edge is 8220 - 2430 - 480 = 5310, so the button ends at 6525 and leaves 120 before
  // ComAnnulla at 6645. Form_Resize moves only the panels, so both buttons keep these positions
  // inside theirs.
  ui::Controllo& ok = in(giu, ui::Tipo::CommandButton, "comOk", -1, kLargh - 2 * 1215 - 480, 300, 1215, 375);
  ok.SetCaption(messaggi::Testo(MsgCercaMatr::ComOk));
  ui::Controllo& annulla = in(giu, ui::Tipo::CommandButton, "ComAnnulla", -1, kLargh - 1215 - 360, 300, 1215, 375);
  annulla.SetCaption(messaggi::Testo(MsgCercaMatr::ComAnnulla));
  annulla.SetCancel(true);
}

// Builds the list of serials of osArticolo that fit a movement of type osTipOpe at otDataMov. A
// serial qualifies when its last movement up to that date has a type found in prec and its next
// one a type found in succ. The pieces below are fragments of one statement, joined by plain
// concatenation, so their leading spaces and their open or closed parentheses matter.
std::string frmCercaMatr::PrepSql() const {
  // Only the first call's flag counts: senzaPrec decides whether serials with no earlier movement
  // are listed too. The second call needs a variable to fill, but its answer is not read.
  bool senzaPrec = false, nonUsato = false;
  const std::string prec = AziendaUtil::CalcMatrTipOpeComp(osTipOpe, osMatrGuastoNoScar, senzaPrec, false);
  const std::string succ = AziendaUtil::CalcMatrTipOpeComp(osTipOpe, osMatrGuastoNoScar, nonUsato, true);
  const std::string data = FC().ValoreSql(vb::Variant(otDataMov), vb::vbDate);
  const std::string join = std::string(" FROM ((MovMagMatr INNER JOIN MovMagDett") +
                           " ON MovMagMatr.RigLiv = MovMagDett.RigLiv" + " AND MovMagMatr.NumReg = MovMagDett.NumReg" +
                           " AND MovMagMatr.Anno = MovMagDett.Anno)" + " INNER JOIN MovMagTes" +
                           " ON MovMagDett.NumReg = MovMagTes.NumReg" + " AND MovMagDett.Anno = MovMagTes.Anno)" +
                           " Where MovMagDett.Articolo = " + SqlT(osArticolo);
  // The movement's key is taken from its header and line, and the serial's
  // history is bound to the article's literal code: the server then keeps
  // the per-serial look-ups on the serial history's own rows and reaches
  // them through the article's lines, never reading the whole history.
  const std::string chiave = std::string(" and MovMagTes.Anno & '-' & MovMagTes.NumReg & '-' & MovMagDett.RigLiv") +
                             " = (SELECT top 1 Dett1.Anno & '-' & Dett1.NumReg & '-' & Dett1.RigLiv";
  // Body shared by the subqueries, tied to the outer row by its serial. It opens no parenthesis
  // and sets no date: whoever uses it writes the select list before it and the date limit and
  // closing parenthesis after it.
  const std::string interno = std::string(" FROM (MovMagMatr as Matr1 INNER JOIN MovMagDett as Dett1") +
                              " ON Matr1.RigLiv = Dett1.RigLiv" + " AND Matr1.NumReg = Dett1.NumReg" +
                              " AND Matr1.Anno = Dett1.Anno)" + " INNER JOIN MovMagTes as Tes1" +
                              " ON Dett1.NumReg = Tes1.NumReg" + " AND Dett1.Anno = Tes1.Anno" +
                              " Where Matr1.Matricola = MovMagMatr.Matricola" +
                              " AND Dett1.Articolo = " + SqlT(osArticolo);
  // One movement per serial on each side: the year and the line break the
  // ties of one date and number, so "top 1" never yields two rows.
  const std::string dopo = interno + " AND tes1.DataReg > " + data +
                           " order by Tes1.DataReg , Dett1.NumReg, Dett1.Anno, Dett1.RigLiv )";
  // Here the outer row is the serial's last movement up to the date, and the next one comes from
  // subqueries. A movement on the very date counts as earlier, since one side tests <= and the
  // other >. With no later movement the subquery yields Null, which & in Access SQL joins as empty
  // text: the pattern becomes '**' and the serial passes whatever succ holds.
  std::string sql = std::string("SELECT MovMagMatr.matricola") +
                    ", MovMagTes.DataReg & ' - ' & MovMagMatr.TipOpe as Precedente" +
                    ", (SELECT top 1 Tes1.DataReg & ' - ' & Matr1.TipOpe" + dopo + " as Successivo" + join + chiave +
                    interno + " AND tes1.DataReg <= " + data +
                    " order by Tes1.DataReg desc, Dett1.NumReg desc, Dett1.Anno desc, Dett1.RigLiv desc)" + " And " +
                    SqlT(prec) + " like '*' & MovMagMatr.TipOpe & '*'" + " And " + SqlT(succ) + " like '*' &" +
                    " (SELECT top 1 Matr1.TipOpe" + dopo + " & '*'";
  // Adds the serials whose history starts after the date. Here the outer row is the first later
  // movement, so its own type is tested against succ and Precedente stays blank. The "not Exists"
  // keeps this half apart from the first, which requires an earlier movement. The columns must
  // stay in the same order as in the first half.
  if (senzaPrec)
    sql += std::string(" UNION (SELECT MovMagMatr.matricola") + ", '' as Precedente" +
           ", MovMagTes.DataReg & ' - ' & MovMagMatr.TipOpe as Successivo" + join + chiave + interno +
           " AND tes1.DataReg > " + data + " order by Tes1.DataReg, Dett1.NumReg, Dett1.Anno, Dett1.RigLiv)" +
           " and not Exists" + " (SELECT top 1 Dett1.Anno & '-' & Dett1.NumReg & '-' & Dett1.RigLiv" + interno +
           " AND tes1.DataReg <= " + data + ")" + " And " + SqlT(succ) + " like '*' & MovMagMatr.TipOpe & '*'" + ")";
  // Orders the whole result, both halves of the union included. It can do without a leading space
  // because the text before it ends in a quote or a parenthesis.
  sql += "Order by MovMagMatr.matricola";
  return sql;
}

// Reads the article, operation type and date from the form's fields, so the opener must have
// filled them before the window loads.
void frmCercaMatr::Form_Load() {
  mbAgg = false;
  try {
    AziendaUtil::CaricaFormPri(*this, 0, 0, 0, 0, 0, 0, 0, 1, 1, "");
    C("txt", 10).SetText(osArticolo);
    C("Lab", 10).SetCaption(osDescArt);
    C("Lab", 20).SetCaption(AziendaUtil::DecodMatrTipOpe(osTipOpe, false));
    if (!mgRecDat) mgRecDat = std::make_unique<dati::GestRecordset>();
    msChiaveRs = mgRecDat->ApriRecordset(servizi::DbDitta(), G().gsConnAzienda, "", PrepSql());
    ui::Griglia& g = dbgMatr();
    if (mgRecDat->NessunRecord(msChiaveRs)) {
      // Hiding the grid also serves as the sign that there is nothing to choose: RigaCorrente and
      // comOk_Click both test its visibility.
      C("LabNessuna").SetVisible(true);
      g.SetVisible(false);
    } else {
      C("LabNessuna").SetVisible(false);
      g.SetVisible(true);
      // The recordset has to be bound first, because the columns are then made from its fields.
      Dati(*this).SetRecordset(&mgRecDat->RecordsetDao(msChiaveRs));
      g.ColonneDaCampi();
      for (int i = 0; i < g.NumColonne(); ++i) {
        ui::ColonnaGriglia& c = g.Colonna(i);
        c.Locked = true;
        c.Width = Nome(c.DataField, "matricola") ? 2500 : 2200;
      }
    }
    AziendaUtil::CaricaFormDop(*this, 0, 0, 0, 0, 0, 0, 1, 1);
    // Scales the widths just set, so it must follow them: with a factor of 1.25 the serial's
    // column goes from 2500 to 3125. Zero, negative values and 1 leave them alone.
    if (odRisVidVal > 0 && odRisVidVal != 1)
      for (int i = 0; i < g.NumColonne(); ++i)
        g.Colonna(i).Width = static_cast<long>(g.Colonna(i).Width * odRisVidVal);
    g.ColonnaCambiata();
  } catch (...) {
    frmMsgCom::MsgErrfrm();
  }
}

// Bookmark of the row the user stands on, or an empty string when no list is open, the grid is
// hidden or no recordset is bound. Callers take the empty string as "no row".
std::string frmCercaMatr::RigaCorrente() const {
  ui::Griglia& g = dbgMatr();
  if (msChiaveRs.empty() || !g.Visible() || !g.DataSource() || !g.DataSource()->Recordset()) return {};
  return g.Bookmark();
}

void frmCercaMatr::comOk_Click() {
  ui::Griglia& g = dbgMatr();
  std::vector<std::string> scelte = msChiaveRs.empty() || !g.Visible() ? std::vector<std::string>()
                                                                        : g.SelBookmarks();
  // The window shows the row the user stands on highlighted: with no row
  // selected, that is the one chosen.
  if (scelte.empty())
    if (std::string riga = RigaCorrente(); !riga.empty()) scelte.push_back(std::move(riga));
  // With nothing to insert the window stays open, so the user can choose or cancel.
  if (scelte.empty()) {
    frmMsgCom::Avviso(messaggi::Testo(MsgCercaMatr::SelezionareMatricola));
    return;
  }
  // Set before the inserts, so the opener is told to update even if some of them, or all, do not
  // go through.
  mbAgg = true;
  const auto& fc = FC();
  try {
    dati::Recordset& rs = mgRecDat->RecordsetDao(msChiaveRs);
    for (const std::string& segno : scelte) {
      // LeggiCampo reads the current record, so the recordset must be moved to the chosen row
      // first. This is the same recordset the grid shows.
      rs.SetBookmark(segno);
      const std::string matricola = mgRecDat->LeggiCampo(msChiaveRs, "Matricola").ToString();
      try {
        // The table and the name of its registration number column come from the form's fields, so
        // one window can serve different tables. Each serial is its own statement, with no
        // transaction opened here.
        servizi::DbDitta().EseguiSql(
            G().gsConnAzienda,
            "Insert INTO " + osNomeTabIns + " (" + " Anno" + ", " + osNomeRegRif + ", RigLiv" + ", Matricola" +
                ", TipOpe" + ") Values (" + " " + fc.ValoreSql(vb::Variant(oiAnnoIns), vb::vbInteger) + ", " +
                fc.ValoreSql(vb::Variant(olNumRegIns), vb::vbLong) + ", " +
                fc.ValoreSql(vb::Variant(fc.ValLong(vb::Variant(osRigLiv))), vb::vbLong) + ", " + SqlT(matricola) +
                ", " + SqlT(osTipOpe) + ")");
      } catch (const vb::Errore& e) {
        const long n = fc.CodiceErrore(e.Number());
        // These two codes produce a notice for that serial and the loop goes on with the next. Any
        // other error ends the loop, with the rows inserted before it left in place, and the
        // window still closes.
        if (n != dati::ErrChiaveDuplicata && n != dati::ErrOdbc) throw;
        frmMsgCom::Avviso(messaggi::Testo(MsgCercaMatr::MatricolaGiaInserita, {matricola}));
      }
    }
  } catch (...) {
    frmMsgCom::MsgErrfrm();
  }
  Unload();
}

void frmCercaMatr::ComAnnulla_Click() { Unload(); }

void frmCercaMatr::Form_Unload(int&) {
  vb::ChiudiComunque([&] {
    // The grid's data control lets go of the recordset before it is closed, so it is never left
    // bound to a closed one.
    Dati(*this).SetRecordset(nullptr);
    if (!msChiaveRs.empty() && mgRecDat && mgRecDat->Esiste(msChiaveRs)) mgRecDat->ChiudiRecordset(msChiaveRs);
  });
  msChiaveRs.clear();
  // The pointer is copied and cleared before the call, so an opener that sets it again from within
  // DopoCercaMatr does not have it wiped afterwards. It must be set anew for each opening.
  ui::Form* apritore = ofrmTest;
  ofrmTest = nullptr;
  if (!apritore) return;
  try {
    // Tells the opener how the window ended: true once comOk_Click had rows to insert, false after
    // a cancel or a plain close.
    std::vector<vb::Variant> a{vb::Variant(mbAgg)};
    apritore->ChiamaPerNome("DopoCercaMatr", a);
  } catch (...) {
    // The other window may be going already; this one's own closing must still finish.
  }
}

void frmCercaMatr::Form_Resize() {
  // The two panels are held to the top and to the bottom across the whole
  // inner width, as aligned pictures are; the grid fills what lies between.
  const long su = C("PicAlto").Height(), giu = C("PicBasso").Height();
  C("PicAlto").Move(0, 0, ScaleWidth(), su);
  if (ScaleHeight() > giu) C("PicBasso").Move(0, ScaleHeight() - giu, ScaleWidth(), giu);
  // In a window too low for both panels this is zero or less, and the grid keeps its last size
  // rather than receiving a negative height.
  const long h = ScaleHeight() - su - giu - 2;
  if (h > 0) dbgMatr().Move(0, su + 1, ScaleWidth(), h);
}

void frmCercaMatr::Form_KeyDown(int& KeyCode, int Shift) {
  // A result above zero means the key has been dealt with, so the toolbar keys are tried only for
  // what is left.
  if (AziendaUtil::GestKeyDown(
          {.piKeyCode = KeyCode, .piShift = Shift, .pgForm = *this, .pbVerifMultiLine = true}) > 0)
    return;
  std::string tasto, tastoAlt;
  AziendaUtil::GestTastiBarra({.piKeyCode = KeyCode, .piShift = Shift, .pgForm = *this, .psTasto = tasto,
                               .psTastoAlt = tastoAlt, .pbRicercaDopoSalva = true});
}

void frmCercaMatr::Form_KeyPress(int& KeyAscii) {
  KeyAscii = AziendaUtil::GestKeyPress({.piKeyAscii = KeyAscii, .pgForm = *this});
}

// Events are routed by control name, so these strings must match the ones given in CreaControlli.
// Clicks on other controls do nothing.
void frmCercaMatr::Click(ui::Controllo& c) {
  if (Nome(c.Name(), "comOk")) comOk_Click();
  else if (Nome(c.Name(), "ComAnnulla")) ComAnnulla_Click();
  else if (Nome(c.Name(), "dbgMatr")) dbgMatr_Click();
}

void frmCercaMatr::DblClick(ui::Controllo& c) {
  if (Nome(c.Name(), "dbgMatr")) dbgMatr_Scegli();
}

void frmCercaMatr::KeyDown(ui::Controllo& c, int& KeyCode, int Shift) {
  if (!Nome(c.Name(), "dbgMatr") || KeyCode != 13 || Shift != 0) return;
  // Enter without modifiers acts like a double click on the row. The code is zeroed first so that
  // the key has no further effect.
  KeyCode = 0;
  dbgMatr_Scegli();
}

// Rows already selected (with the row selectors) stay as they are: a
// click adds nothing to them, the selectors do.
void frmCercaMatr::dbgMatr_Click() {
  ui::Griglia& g = dbgMatr();
  if (!g.SelBookmarks().empty()) return;
  if (std::string riga = RigaCorrente(); !riga.empty()) g.CambiaSelezione({std::move(riga)});
}

// Joins the current row to those already selected and confirms them all. With A and B selected, a
// double click on C inserts A, B and C, while one on B inserts just A and B.
void frmCercaMatr::dbgMatr_Scegli() {
  ui::Griglia& g = dbgMatr();
  const std::string riga = RigaCorrente();
  if (riga.empty()) return;
  std::vector<std::string> scelte = g.SelBookmarks();
  if (std::find(scelte.begin(), scelte.end(), riga) == scelte.end()) {
    scelte.push_back(riga);
    // If the grid does not accept the new selection, nothing is inserted and the window stays
    // open.
    if (!g.CambiaSelezione(std::move(scelte))) return;
  }
  comOk_Click();
}

const ui::Membri& frmCercaMatr::MembriPerNome() const {
  static const ui::Membri m = ui::MembriDi<frmCercaMatr>().Con(membri::Dialogo<frmCercaMatr>);
  return m;
}
