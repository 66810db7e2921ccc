// "Descrizione da inserire in nota" (frmNotaLingua.h): the grid over the
// opener's recordset of descriptions, the chosen one confirmed into `osNota`,
// and the call back to the line window when the dialog unloads, whichever
// way it was closed. The line window's side is frmDDTDett_Competenza.cpp.
#include "ddt/lines/frmNotaLingua.h"

#include <algorithm>

#include "common/AziendaUtil.h"
#include "common/MembriForm.h"
#include "common/Windll.h"
#include "common/frmMsgCom.h"
#include "ddt/lines/frmDDTDett_Messaggi.h"
#include "platform/dati/GestRecordset.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Testo.h"
#include "platform/ui/Disposizione.h"
#include "platform/ui/Griglia.h"
#include "services/Impostazioni.h"

namespace {

bool Nome(const std::string& a, const char* b) { return vb::UgualeTesto(a, b); }

// Layout in twips.
constexpr long kLargh = 9360, kAlt = 5400;
constexpr long kTopGriglia = 840;
constexpr long kLargBottone = 1215, kAltBottone = 375;

// The column of a grid bound to the field, -1 when none.
int ColonnaDi(ui::Griglia& g, const char* campo) {
  for (int i = 0; i < g.NumColonne(); ++i)
    if (Nome(g.Colonna(i).DataField, campo)) return i;
  return -1;
}

}  // namespace

frmNotaLingua::frmNotaLingua() : FinestraDialogo("frmNotaLingua") {
  SetCaption(messaggi::Testo(MsgDDTDett::TitoloNotaLingua));
  Move(0, 0, kLargh, kAlt);
  SetMinButton(false);
  ui::Disposizione metti(*this);
  ui::Controllo& titolo = metti(ui::Tipo::Label, "labTitolo", -1, 120, 60, 6000, 285);
  titolo.SetCaption(messaggi::Testo(MsgDDTDett::TitoloNotaLingua));
  ui::Carattere grassetto = titolo.Font();
  grassetto.Bold = true;
  grassetto.Size = 9.75;
  titolo.SetFont(grassetto);
  metti(ui::Tipo::Label, "label1", 140, 120, 450, 840, 255).SetCaption(messaggi::Testo(MsgDDTDett::EtichNotaArticolo));
  ui::Controllo& art = metti(ui::Tipo::TextBox, "txt", 140, 1020, 420, 1800, 300);
  art.SetLocked(true);
  art.SetTabStop(false);
  ui::Controllo& descr = metti(ui::Tipo::Label, "lab", 140, 2940, 435, kLargh - 120 - 2940 - 120, 270);
  descr.SetForeColor(ui::vbBlue);
  auto& dati = Crea<ui::DatiControllo>(ui::Tipo::Data, "DatNote");
  dati.SetVisible(false);
  const long yb = kAlt - 405 - 120 - kAltBottone;
  auto& g = Crea<ui::Griglia>(ui::Tipo::DataGrid, "GriNote");
  g.Move(0, kTopGriglia, kLargh - 120, yb - kTopGriglia - 50);
  g.SetTabIndex(metti.tab++);
  g.SetAllowUpdate(false);
  g.SetDataSource(&dati);
  ui::Controllo& ok = metti(ui::Tipo::CommandButton, "comOk", -1, kLargh - 120 - 2 * kLargBottone - 240, yb,
                            kLargBottone, kAltBottone);
  ok.SetCaption(messaggi::Testo(MsgDDTDett::ComNotaOk));
  ui::Controllo& annulla = metti(ui::Tipo::CommandButton, "ComAnnulla", -1, kLargh - 120 - kLargBottone - 120, yb,
                                 kLargBottone, kAltBottone);
  annulla.SetCaption(messaggi::Testo(MsgDDTDett::ComNotaAnnulla));
}

ui::Griglia& frmNotaLingua::GriNote() const { return static_cast<ui::Griglia&>(C("GriNote")); }
ui::DatiControllo& frmNotaLingua::DatNote() const { return static_cast<ui::DatiControllo&>(C("DatNote")); }

void frmNotaLingua::Form_Load() {
  obOk = false;
  AziendaUtil::CaricaFormPri(*this, 0, 0, 0, 0, 0, 0, 0, 1, 1, "");
  AziendaUtil::CaricaFormDop(*this, 0, 0, 0, 0, 0, 0, 1, 1);
  // In the middle of the screen, as the program's other choosers, not
  // against its left edge.
  Windll::CentraSulloSchermo(*this);
}

void frmNotaLingua::ImpGriglia(dati::GestRecordset& pgRecDat, const std::string& psRecDat) {
  txt(140).SetText(osArticolo);
  lab(140).SetCaption(osLabArticolo);
  ui::Griglia& g = GriNote();
  DatNote().SetRecordset(&pgRecDat.RecordsetDao(psRecDat));
  g.ColonneDaCampi();
  ui::DoEvents();
  const int tipo = ColonnaDi(g, "Tipo"), des = ColonnaDi(g, "DesLunga");
  if (tipo >= 0) g.Colonna(tipo).Width = static_cast<long>(2000 * odRisVidVal);
  // A heading the user reads, not the field's name.
  if (des >= 0) {
    g.Colonna(des).Width = static_cast<long>(6500 * odRisVidVal);
    g.Colonna(des).Caption = messaggi::Testo(MsgDDTDett::ColDescrizioneNota);
  }
  g.ColonnaCambiata();
}

void frmNotaLingua::Form_Resize() {
  ui::Griglia& g = GriNote();
  const long alto = std::max(C("comOk").Top() - g.Top() - 50, 100L);
  g.Move(0, g.Top(), ScaleWidth(), alto);
}

void frmNotaLingua::Conferma() {
  // Errors ignored: whatever happens the dialog goes, confirmed.
  try {
    obOk = true;
    ui::Griglia& g = GriNote();
    const int des = ColonnaDi(g, "DesLunga");
    if (des >= 0) osNota = vb::TestoOVuoto(g.ValoreCella(des));
  } catch (const vb::Errore&) {
    // See above: the dialog goes, confirmed.
  } catch (const std::exception&) {
  }
  Unload();
}

void frmNotaLingua::comOk_Click() { Conferma(); }

void frmNotaLingua::GriNote_DblClick() { Conferma(); }

void frmNotaLingua::ComAnnulla_Click() {
  obOk = false;
  Unload();
}

void frmNotaLingua::Form_Unload(int&) {
  // The rows belong to the opener, which closes them in its callback: the
  // grid lets go of them first.
  DatNote().SetRecordset(nullptr);
  membri::Richiama(ofrmDett, "DopoChiediNotaLingua");
}

void frmNotaLingua::Click(ui::Controllo& c) {
  if (Nome(c.Name(), "comOk")) comOk_Click();
  else if (Nome(c.Name(), "ComAnnulla")) ComAnnulla_Click();
}

void frmNotaLingua::DblClick(ui::Controllo& c) {
  if (Nome(c.Name(), "GriNote")) GriNote_DblClick();
}

const ui::Membri& frmNotaLingua::MembriPerNome() const {
  static const ui::Membri m = ui::MembriDi<frmNotaLingua>()
                                  .Con(membri::ScalaEChiave<frmNotaLingua>)
                                  .Leggi("obOk", &frmNotaLingua::obOk)
                                  .Leggi("osNota", &frmNotaLingua::osNota);
  return m;
}
