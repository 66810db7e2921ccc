// "Lista partite / lotto": the code behind frmLisPartLot.h, where its purpose
// is told.
#include "lots/frmLisPartLot.h"

#include "common/AziendaUtil.h"
#include "common/FunVarie.h"
#include "common/Globali.h"
#include "common/MembriForm.h"
#include "common/frmMsgCom.h"
#include "lots/frmLisPartLot_Messaggi.h"
#include "platform/dati/GestDatabase.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Chiusura.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Testo.h"
#include "platform/ui/Disposizione.h"
#include "platform/ui/Griglia.h"
#include "services/DbDitta.h"
#include "services/Impostazioni.h"
#include "services/LatoMenu.h"

namespace {

using vb::FC;
bool Nome(const std::string& a, const char* b) { return vb::UgualeTesto(a, b); }
std::string SqlT(const std::string& v) { return FC().ValoreSql(vb::Variant(v), vb::vbString); }

constexpr long kLargh = 6900, kAlt = 5400, kTopGriglia = 540;

// The casts are unchecked: they hold because CreaControlli creates these two names with exactly
// these types, and must change along with it.
ui::Griglia& Lista(const ui::Form& f) { return static_cast<ui::Griglia&>(f.C("dbgLista")); }
ui::DatiControllo& Dati(const ui::Form& f) { return static_cast<ui::DatiControllo&>(f.C("DatLi")); }

}  // namespace

// The controls exist from construction on, because Form_Load writes into them straight away.
frmLisPartLot::frmLisPartLot() : FinestraDialogo("frmLisPartLot") { CreaControlli(); }

void frmLisPartLot::CreaControlli() {
  SetCaption(messaggi::Testo(MsgLisPartLot::Titolo));
  Move(0, 0, kLargh, kAlt);
  SetMinButton(false);
  SetMaxButton(false);
  ui::Disposizione metti(*this);
  metti(ui::Tipo::Label, "label1", 10, 120, 150, 780, 255).SetCaption(messaggi::Testo(MsgLisPartLot::EtichArticolo));
  ui::Controllo& art = metti(ui::Tipo::TextBox, "txt", 10, 900, 120, 1500, 300);
  art.SetEnabled(false);
  ui::Controllo& descr = metti(ui::Tipo::Label, "lab", 10, 2460, 150, kLargh - 2460 - 240, 255);
  descr.SetForeColor(ui::vbBlue);
  auto& dati = Crea<ui::DatiControllo>(ui::Tipo::Data, "DatLi");
  dati.SetVisible(false);
  // The top of both buttons: 5400 - 405 - 120 - 375 = 4500, where 375 is their height. The grid's
  // height follows from it, 4500 - 540 - 90 = 3870, so the grid ends at 4410, 90 above the
  // buttons.
  const long yb = kAlt - 405 - 120 - 375;
  auto& g = Crea<ui::Griglia>(ui::Tipo::DataGrid, "dbgLista");
  g.Move(120, kTopGriglia, kLargh - 360, yb - kTopGriglia - 90);
  // The grid is not placed through `metti`, so it takes its tab number from that counter by hand
  // and advances it; the buttons placed next then follow it in tab order.
  g.SetTabIndex(metti.tab++);
  g.SetAllowUpdate(false);
  g.SetDataSource(&dati);
  // Left edge 6900 - 2430 - 360 = 4110, right edge 5325; "Annulla" starts at 5445, leaving a gap
  // of 120.
  ui::Controllo& ok = metti(ui::Tipo::CommandButton, "comOk", -1, kLargh - 2 * 1215 - 360, yb, 1215, 375);
  ok.SetCaption(messaggi::Testo(MsgLisPartLot::ComOk));
  ok.SetDefault(true);
  ui::Controllo& annulla = metti(ui::Tipo::CommandButton, "ComAnnulla", -1, kLargh - 1215 - 240, yb, 1215, 375);
  annulla.SetCaption(messaggi::Testo(MsgLisPartLot::ComAnnulla));
  annulla.SetCancel(true);
}

void frmLisPartLot::Form_Load() {
  // Only a successful comOk_Click raises this, so closing the window in another way reports a
  // cancel.
  mbOk = false;
  AziendaUtil::CaricaFormPri(*this, 0, 0, 0, 0, 0, 0, 0, 1, 1, "");
  C("txt", 10).SetText(osArticolo);
  C("lab", 10).SetCaption(osDescArt);
  ImpostaGriglia();
  AziendaUtil::CaricaFormDop(*this, 0, 0, 0, 0, 0, 0, 1, 1);
}

// Works in two passes: the distinct pairs are copied into AppoggioTemp, then a second recordset
// over those rows feeds the grid. It can be called again, as the earlier rows and recordset are
// released on the way.
void frmLisPartLot::ImpostaGriglia() {
  FunVarie::Clessidra(-1);
  try {
    const Globali& g = G();
    const std::string utente = servizi::UtenteMenu();
    // Rows left by this user's earlier search would otherwise appear in the new list, since the
    // final query filters only by user and program.
    AziendaUtil::SvuotaAppoggioTemp(utente, kIdProgramma);
    dati::GestRecordset rs;
    const std::string k = rs.ApriRecordset(
        servizi::DbDitta(), g.gsConnAzienda, "",
        std::string("Select MovMagDett.DescPers1") + ", MovMagDett.DescPers3" + " FROM (MovMagTes INNER JOIN MagCausali" +
            " ON MovMagTes.MagCausale = MagCausali.MagCausale)" + " INNER JOIN MovMagDett" +
            " ON MovMagTes.Anno = MovMagDett.Anno" + " AND MovMagTes.NumReg = MovMagDett.NumReg" +
            " WHERE MovMagTes.MagazzinoDest=" + SqlT(osMagazzino) +
            " AND MovMagTes.Anno = " + FC().ValoreSql(vb::Variant(oiAnno), vb::vbInteger) +
            " AND MovMagDett.Articolo = " + SqlT(osArticolo) +
            " group by MovMagDett.DescPers1, MovMagDett.DescPers3" +
            " order by MovMagDett.DescPers1, MovMagDett.DescPers3");
    long contatore = 0;
    // The step to the next record sits in the loop header, so the `continue` below advances as
    // well.
    for (; !rs.NessunRecord(k) && !rs.FineRec(k); rs.ProssimoRec(k)) {
      // Counted before the skip, so IdCampo may have gaps: if the first of three pairs is empty,
      // the rows get 2 and 3. The numbers only have to differ within one run.
      ++contatore;
      const vb::Variant partita = rs.LeggiCampo(k, "DescPers1"), lotto = rs.LeggiCampo(k, "DescPers3");
      // A pair is dropped only when both halves are empty; a batch without a lot, or the reverse,
      // is still listed.
      if (FC().Vuoto(partita) && FC().Vuoto(lotto)) continue;
      servizi::DbDitta().EseguiSql(
          g.gsConnAzienda, std::string("INSERT INTO AppoggioTemp") + "(Utente,IdProgramma,IdCampo" + ",Valorestringa" +
                               ",AppoStringa0" + ") VALUES (" + SqlT(utente) + "," + SqlT(kIdProgramma) + "," +
                               SqlT(std::to_string(contatore)) + "," + SqlT(vb::TestoOVuoto(partita)) + "," +
                               SqlT(vb::TestoOVuoto(lotto)) + ")");
    }
    rs.ChiudiRecordset(k);
    // Kept as a member because the grid goes on reading its recordset after this method returns.
    if (!mgRecDat) mgRecDat = std::make_unique<dati::GestRecordset>();
    if (!msRecDat.empty()) {
      // Detached before the close, so that the data control is not left holding a closed
      // recordset. The key is then cleared, which tells Form_Unload there is nothing to close
      // should the opening below fail.
      Dati(*this).SetRecordset(nullptr);
      vb::ChiudiComunque([&] { if (mgRecDat->Esiste(msRecDat)) mgRecDat->ChiudiRecordset(msRecDat); });
      msRecDat.clear();
    }
    // The column order matters: comOk_Click takes cell 0 as the batch and cell 1 as the lot, and
    // the titles below follow the same order.
    msRecDat = mgRecDat->ApriRecordset(servizi::DbDitta(), g.gsConnAzienda, "",
                                       std::string("Select Valorestringa as Partita") + ", AppoStringa0 as Lotto" +
                                           " FROM AppoggioTemp" + " Where Utente = " + SqlT(utente) +
                                           " AND IdProgramma = " + SqlT(kIdProgramma) +
                                           " Order by Valorestringa, AppoStringa0",
                                       dati::kAggiornabile);
    ui::Griglia& gr = Lista(*this);
    Dati(*this).SetRecordset(&mgRecDat->RecordsetDao(msRecDat));
    // The columns come from the recordset's fields, so it must be attached first, and captions and
    // widths set afterwards.
    gr.ColonneDaCampi();
    const MsgLisPartLot titoli[] = {MsgLisPartLot::ColPartita, MsgLisPartLot::ColLotto};
    for (int i = 0; i < 2 && i < gr.NumColonne(); ++i) {
      ui::ColonnaGriglia& c = gr.Colonna(i);
      c.Caption = messaggi::Testo(titoli[i]);
      c.Width = 1800;
      c.Locked = true;
      // A factor of 1.25 gives 1800 * 1.25 = 2250, any fraction being cut off; 1, zero or a
      // negative factor leaves 1800.
      if (odRisVidVal != 1 && odRisVidVal > 0) c.Width = static_cast<long>(c.Width * odRisVidVal);
    }
    gr.ColonnaCambiata();
  } catch (...) {
    frmMsgCom::MsgErrfrm();
  }
  // Placed after the catch so that the pointer is restored on failure too.
  FunVarie::Clessidra(0);
}

void frmLisPartLot::comOk_Click() {
  try {
    ui::Griglia& g = Lista(*this);
    // No row current (an empty list, or none chosen): the user is told,
    // and the list stays open for a choice or "Annulla".
    if (g.Bookmark().empty())
      throw vb::Errore(dati::ErrNessunRecordCorrente, messaggi::Testo(MsgLisPartLot::NessunaSelezione));
    osPartita = g.TestoCella(0);
    osLotto = g.TestoCella(1);
    // Raised only once both cells have been read, so an error in reading them cannot report a
    // choice.
    mbOk = true;
  } catch (...) {
    mbOk = false;
    frmMsgCom::MsgErrfrm();
    return;
  }
  // Reached only with a valid choice; Form_Unload then tells the opener.
  Unload();
}

void frmLisPartLot::ComAnnulla_Click() {
  mbOk = false;
  Unload();
}

// The list is released first and the opener called last, with mbOk as the argument; osPartita and
// osLotto are still set for it to read. mgRecDat is tested because a load that failed early may
// not have created it.
void frmLisPartLot::Form_Unload(int&) {
  Dati(*this).SetRecordset(nullptr);
  vb::ChiudiComunque([&] {
    if (!msRecDat.empty() && mgRecDat && mgRecDat->Esiste(msRecDat)) mgRecDat->ChiudiRecordset(msRecDat);
  });
  msRecDat.clear();
  membri::Richiama(ofrmTest, "DopoCercaPartita", {vb::Variant(mbOk)});
}

void frmLisPartLot::Click(ui::Controllo& c) {
  if (Nome(c.Name(), "comOk")) comOk_Click();
  else if (Nome(c.Name(), "ComAnnulla")) ComAnnulla_Click();
}

// A double click takes the same path as Ok, including the refusal when no row is current.
void frmLisPartLot::DblClick(ui::Controllo& c) {
  if (Nome(c.Name(), "dbgLista")) comOk_Click();
}

const ui::Membri& frmLisPartLot::MembriPerNome() const {
  // Static, so the table is built on the first request and shared by later instances.
  static const ui::Membri m = ui::MembriDi<frmLisPartLot>().Con(membri::Dialogo<frmLisPartLot>);
  return m;
}
