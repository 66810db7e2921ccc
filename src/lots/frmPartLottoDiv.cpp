// "Suddivisione riga per partite/lotti": the code behind frmPartLottoDiv.h,
// where its purpose is told.
#include "lots/frmPartLottoDiv.h"

#include <algorithm>

#include "common/AziendaUtil.h"
#include "common/Comuni_Messaggi.h"
#include "common/FunVarie.h"
#include "common/Globali.h"
#include "common/MembriForm.h"
#include "common/Windll.h"
#include "common/frmMsgCom.h"
#include "common/mainDdt.h"
#include "lots/SolaConsultazione.h"
#include "lots/frmLisPartLot.h"
#include "lots/frmPartLottoDiv_Messaggi.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/funzioni/FunzioniComuniUi.h"
#include "platform/linguaggio/Testo.h"
#include "platform/ui/Disposizione.h"

namespace {

using vb::FC;
bool Nome(const std::string& a, const char* b) { return vb::UgualeTesto(a, b); }

constexpr long kLargh = 7620, kAlt = 4500;
constexpr long kPasso = 375;

// The quantity boxes are 210, 220 to 250, so the range takes in all five rows and leaves out the
// article box (1), the batches (10 to 50) and the lots (110 to 150).
bool BoxQta(int i) { return i >= 210 && i <= 250; }

// The three single-button messages of the checks.
void Avviso(const std::string& testo) {
  frmMsgCom::msgCom(testo, {.suona = G().gbSuona, .fontSize = vb::Variant(12)});
}

}  // namespace

frmPartLottoDiv::frmPartLottoDiv() : FinestraDialogo("frmPartLottoDiv") { CreaControlli(); }

// Index arithmetic ties each row together: its lot is the batch index plus 100, its quantity plus
// 200. The third row, for instance, has 30, 130 and 230. The checks, the search and the help
// buttons all count on these steps.
void frmPartLottoDiv::CreaControlli() {
  SetCaption(messaggi::Testo(MsgPartLottoDiv::Titolo));
  Move(0, 0, kLargh, kAlt);
  SetBorderStyle(3);
  SetMinButton(false);
  SetMaxButton(false);
  ui::Disposizione metti(*this);
  metti(ui::Tipo::Label, "label1", 1, 120, 150, 1020, 255).SetCaption(messaggi::Testo(MsgPartLottoDiv::EtichArticolo));
  ui::Controllo& art = metti(ui::Tipo::TextBox, "txt", 1, 1200, 120, 1800, 300);
  art.SetLocked(true);
  art.SetTabStop(false);
  ui::Controllo& descr = metti(ui::Tipo::Label, "lab", 1, 3060, 150, kLargh - 3060 - 240, 255);
  descr.SetForeColor(ui::vbBlue);
  metti(ui::Tipo::Label, "label1", 2, 120, 525, 1020, 255).SetCaption(messaggi::Testo(MsgPartLottoDiv::EtichQuantita));
  ui::Controllo& qta = metti(ui::Tipo::Label, "lab", 2, 1200, 525, 1800, 255);
  qta.SetForeColor(ui::vbBlue);
  const long y0 = 960;
  metti(ui::Tipo::Label, "label1", 10, 600, y0, 2400, 255).SetCaption(messaggi::Testo(MsgPartLottoDiv::EtichPartita));
  metti(ui::Tipo::Label, "label1", 110, 3420, y0, 2100, 255).SetCaption(messaggi::Testo(MsgPartLottoDiv::EtichLotto));
  metti(ui::Tipo::Label, "label1", 210, 5640, y0, 1620, 255).SetCaption(messaggi::Testo(MsgPartLottoDiv::EtichQuantitaRighe));
  for (int i = 0; i < 5; ++i) {
    const long y = y0 + 300 + i * kPasso;
    metti(ui::Tipo::Label, "label1", 300 + i, 120, y + 30, 420, 255).SetCaption(std::to_string(i + 1) + ")");
    metti(ui::Tipo::TextBox, "txt", 10 + 10 * i, 600, y, 2400, 300);
    ui::Controllo& hlp = metti(ui::Tipo::CommandButton, "ComHlp", 10 + 10 * i, 3030, y, 300, 300);
    hlp.SetCaption("..");
    hlp.SetTabStop(false);
    metti(ui::Tipo::TextBox, "txt", 110 + 10 * i, 3420, y, 2100, 300);
    metti(ui::Tipo::TextBox, "txt", 210 + 10 * i, 5640, y, 1620, 300).SetAlignment(1);
  }
  // The buttons sit at 3600, below the last row, whose boxes run from 2760 to 3060; another row or
  // a larger step needs a taller window.
  const long yb = kAlt - 405 - 120 - 375;
  metti(ui::Tipo::CommandButton, "comOk", -1, kLargh - 2 * 1215 - 360, yb, 1215, 375)
      .SetCaption(messaggi::Testo(MsgPartLottoDiv::ComOk));
  ui::Controllo& annulla = metti(ui::Tipo::CommandButton, "ComAnnulla", -1, kLargh - 1215 - 240, yb, 1215, 375);
  annulla.SetCaption(messaggi::Testo(MsgPartLottoDiv::ComAnnulla));
  annulla.SetCancel(true);
}

// The inputs are copied into the boxes here, so the opener must set them before loading. obOk is
// not reset here: closing without Ok or Cancel leaves the value the opener gave it.
void frmPartLottoDiv::Form_Load() {
  AziendaUtil::CaricaFormPri(*this, 0, 0, 0, 0, 0, 0, 0, 1, 1, "");
  txt(1).SetText(osArticolo);
  lab(1).SetCaption(osDescArt);
  lab(2).SetCaption(FC().MascheraNum(vb::Variant(odQta), G().giNumDecQtaMag,
      {.schemaIntero = "#,##0", .segnoDecimale = "0"}));
  miIndCerca = 0;
  oiRigaVal = 0;
  oiPuntPartita = 10;
  oiPuntLotto = 110;
  oiPuntQta = 210;
  ovRigaDaEl.fill(0);
  for (int i = 0; i < 5; ++i) {
    // Every row starts with the line's own batch, which is why Ok treats a row holding a batch
    // alone as unused.
    txt(oiPuntPartita + 10 * i).SetText(osPartita);
    txt(oiPuntLotto + 10 * i).SetText("");
    txt(oiPuntQta + 10 * i).SetText("");
  }
  AziendaUtil::CaricaFormDop(*this, 0, 0, 0, 0, 0, 0, 1, 1);
  // In the middle of the screen, not against its left edge.
  Windll::CentraSulloSchermo(*this);
}

// The checks run from the cheapest to the one that asks the user: field contents, complete rows,
// at least two rows, each batch, then the total. A failed check returns with the dialog still
// open.
void frmPartLottoDiv::comOk_Click() {
  std::string nome;
  int indice = -1;
  bool trovato = false;
  if (vb::FunzioniComuniUi::VerifCampiTesto(*this, G().glColoreErrore, nome, indice, trovato)) {
    if (Nome(nome, "txt") && indice >= 0) txt(indice).SetFocus();
    Avviso(messaggi::Testo(MsgPartLottoDiv::DatoErrato));
    return;
  }
  // An earlier Ok may have been stopped after counting its rows; without this reset the count
  // would go on from there and run past the six elements of the array.
  oiRigaVal = 0;
  ovRigaDaEl.fill(0);
  double totale = 0;
  for (int i = 0; i < 5; ++i) {
    const bool partita = !FC().Vuoto(vb::Variant(txt(oiPuntPartita + 10 * i).Text()));
    const bool lotto = !FC().Vuoto(vb::Variant(txt(oiPuntLotto + 10 * i).Text()));
    const std::string testoQta = txt(oiPuntQta + 10 * i).Text();
    const bool qta = !FC().Vuoto(vb::Variant(testoQta), vb::vbDouble);
    if (partita && !lotto && !qta) continue;
    if (partita && lotto && qta) {
      // The count goes up before the store, so entries start at 1 and element 0 stays unused. With
      // the first and fourth rows filled, oiRigaVal is 2, ovRigaDaEl[1] is 0 and ovRigaDaEl[2] is
      // 3.
      ++oiRigaVal;
      ovRigaDaEl[static_cast<size_t>(oiRigaVal)] = static_cast<int16_t>(i);
      totale += FC().ValDouble(vb::Variant(testoQta), true);
      continue;
    }
    // A partly filled row stops everything, such as a quantity with no lot; a row with all three
    // boxes empty falls through and is ignored.
    if (partita || lotto || qta) {
      Avviso(messaggi::Testo(MsgPartLottoDiv::TreValori));
      txt(oiPuntPartita + 10 * i).SetFocus();
      return;
    }
  }
  if (oiRigaVal < 2) {
    Avviso(messaggi::Testo(MsgPartLottoDiv::DueCoppie));
    txt(oiPuntPartita).SetFocus();
    return;
  }
  // Batches are checked only once all rows are known to be complete. The call gets local copies,
  // so the dialog's inputs and boxes keep their values.
  for (int r = 1; r <= oiRigaVal; ++r) {
    const int i = ovRigaDaEl[static_cast<size_t>(r)];
    int16_t anno = oiAnno;
    std::string articolo = osArticolo, partita = txt(oiPuntPartita + 10 * i).Text(),
                lotto = txt(oiPuntLotto + 10 * i).Text();
    if (!mainDdt::VerifCaricoPartita(anno, articolo, partita, lotto).ToBool()) {
      txt(oiPuntPartita + 10 * i).SetFocus();
      return;
    }
  }
  // A different total is a question, not a refusal: with 10 on the line and rows of 4 and 5, the
  // first button accepts 9. Equal totals skip the question.
  if (FunVarie::ArrotConfronta(vb::Variant(totale), vb::Variant(odQta), -8) != 0 &&
      frmMsgCom::msgCom(messaggi::Testo(MsgPartLottoDiv::TotaleDiverso), messaggi::Testo(MsgComuni::ComBoxSi),
                        messaggi::Testo(MsgComuni::ComBoxNo)) != 1)
    return;
  // Set before the unload, because Form_Unload calls the opener, which needs the outcome by then.
  obOk = true;
  Unload();
}

// oiRigaVal can still hold the count of an Ok that was stopped at a later check, so obOk alone
// tells whether the rows count.
void frmPartLottoDiv::ComAnnulla_Click() {
  obOk = false;
  Unload();
}

void frmPartLottoDiv::Form_Unload(int&) {
  // A list of pairs still open goes first (it calls this dialog back).
  if (mfrmLista && mfrmLista->Caricata()) {
    try {
      // Cleared before the unload, so that the list cannot reach this closing dialog through the
      // pointer.
      mfrmLista->ofrmTest = nullptr;
      mfrmLista->Unload();
    } catch (...) {
      // The other window may be going already; this one's own closing must still finish.
    }
  }
  membri::Richiama(ofrmDett, "DopoPartLotti");
}

// miIndCerca must already hold the batch box to fill. The list is modeless, so this dialog is
// disabled until DopoCercaPartita enables it again.
void frmPartLottoDiv::CercaPartita() {
  try {
    mfrmListaChiusa.reset();
    mfrmLista = std::make_shared<frmLisPartLot>();
    frmLisPartLot& f = *mfrmLista;
    f.oiAnno = oiAnno;
    f.osArticolo = osArticolo;
    f.osDescArt = osDescArt;
    f.osMagazzino = osMagazzino;
    f.osKeySec = osKeySec;
    f.ofrmTest = this;
    SetEnabled(false);
    f.Load();
    f.Show();
  } catch (...) {
    // With no list to call back, the dialog has to be enabled here or it would stay locked.
    SetEnabled(true);
    frmMsgCom::MsgErrfrm();
    miIndCerca = 0;
  }
}

void frmPartLottoDiv::DopoCercaPartita(bool pbOk) {
  SetEnabled(true);
  Show();
  // The lot box is 100 above the batch box: a search from 20 fills 20 and 120. When pbOk is false
  // the row keeps its text.
  if (pbOk && miIndCerca > 0 && mfrmLista) {
    txt(miIndCerca).SetText(mfrmLista->osPartita);
    txt(miIndCerca + 100).SetText(mfrmLista->osLotto);
  }
  // The list is inside its own unload: released at the next opening.
  mfrmListaChiusa = std::move(mfrmLista);
}

void frmPartLottoDiv::Click(ui::Controllo& c) {
  if (Nome(c.Name(), "comOk")) comOk_Click();
  else if (Nome(c.Name(), "ComAnnulla")) ComAnnulla_Click();
  else if (Nome(c.Name(), "ComHlp")) FunVarie::SimulaTastoCampo(*this, c.Index(), 113, false);
}

// The boxes that only show a value say so when typed into.
void frmPartLottoDiv::KeyDown(ui::Controllo&, int& KeyCode, int Shift) {
  int carattere = 0;
  // Delete produces no KeyPress, so it is caught here; typed characters are left to KeyPress.
  if (KeyCode == ui::vbKeyDelete && Shift == 0) lotti::AvvisaNonScrivibile(*this, KeyCode, carattere);
}

void frmPartLottoDiv::KeyPress(ui::Controllo&, int& KeyAscii) {
  int codice = 0;
  lotti::AvvisaNonScrivibile(*this, codice, KeyAscii);
}

void frmPartLottoDiv::GotFocus(ui::Controllo& c) {
  if (!Nome(c.Name(), "txt")) return;
  // Quantities are prepared for typing before the text is selected; LostFocus puts the display
  // mask back.
  if (BoxQta(c.Index())) vb::FunzioniComuniUi::EntraCampo(c, 5);
  FunVarie::SelezTesto();
  // the article only shows a value: no focus colour for it
  if (c.Locked()) AziendaUtil::ColoraLostFocus(c, 0);
  else AziendaUtil::ColoraGotFocus(c, 0);
}

void frmPartLottoDiv::LostFocus(ui::Controllo& c) {
  if (!Nome(c.Name(), "txt")) return;
  AziendaUtil::ColoraLostFocus(c, 0);
  if (BoxQta(c.Index())) vb::FunzioniComuniUi::EsceCampo(c, 5, G().gsMascQta);
}

void frmPartLottoDiv::KeyUp(ui::Controllo& c, int& KeyCode, int Shift) {
  if (!Nome(c.Name(), "txt") || Shift != 0 || KeyCode < 113 || KeyCode > 118) return;
  // Of the keys let through above, just F2 on a batch box acts; on a lot or quantity box nothing
  // happens.
  if (KeyCode == 113 && c.Index() >= 10 && c.Index() <= 50) {
    miIndCerca = static_cast<int16_t>(c.Index());
    CercaPartita();
  }
}

const ui::Membri& frmPartLottoDiv::MembriPerNome() const {
  using F = frmPartLottoDiv;
  // Built once and shared by all instances: it holds member pointers, and the object is supplied
  // at each call.
  static const ui::Membri m =
      ui::MembriDi<F>()
          .Con(membri::Dialogo<F>)
          .Leggi("obOk", &F::obOk)
          .Leggi("oiRigaVal", &F::oiRigaVal)
          .Chiama("DopoCercaPartita", [](F& f, ui::Argomenti& a) { f.DopoCercaPartita(ui::Arg(a, 0).ToBool()); })
          .Con(membri::TastoSuCampo<F>);
  return m;
}
