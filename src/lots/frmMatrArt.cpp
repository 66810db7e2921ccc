// "Richiesta codice articolo abbinato alla matricola": the code behind
// frmMatrArt.h, where its purpose is told.
#include "lots/frmMatrArt.h"

#include <algorithm>

#include "common/AziendaUtil.h"
#include "common/FunVarie.h"
#include "common/Globali.h"
#include "common/MembriForm.h"
#include "lots/frmMatrArt_Messaggi.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Testo.h"
#include "platform/ui/Disposizione.h"

namespace {

using vb::FC;
bool Nome(const std::string& a, const char* b) { return vb::UgualeTesto(a, b); }

constexpr long kLargh = 7800, kAlt = 3780;

}  // namespace

frmMatrArt::frmMatrArt() : FinestraDialogo("frmMatrArt") { CreaControlli(); }

void frmMatrArt::CreaControlli() {
  SetCaption(messaggi::Testo(MsgMatrArt::Titolo));
  Move(0, 0, kLargh, kAlt);
  SetBorderStyle(3);
  SetControlBox(false);
  SetMinButton(false);
  SetMaxButton(false);
  ui::Disposizione metti(*this);
  // Captions go into the "label1" array and values into "lab", so one number can name both halves
  // of a pair, as 40 does. A null container places the control on the form itself; the 30 added to
  // `y` sets the text slightly below the top of a box on the same row.
  auto didascalia = [&](int n, const std::string& testo, ui::Controllo* cont, long x, long y,
                        long w) -> ui::Controllo& {
    ui::Controllo& c = metti(ui::Tipo::Label, "label1", n, cont, x, y + 30, w, 255);
    c.SetCaption(testo);
    return c;
  };
  auto valore = [&](int n, ui::Controllo* cont, long x, long y, long w) -> ui::Controllo& {
    ui::Controllo& c = metti(ui::Tipo::Label, "lab", n, cont, x, y + 30, w, 255);
    c.SetForeColor(ui::vbBlue);
    return c;
  };
  ui::Controllo& titolo = didascalia(0, messaggi::Testo(MsgMatrArt::EtichTitolo), nullptr, 120, 90, kLargh - 360);
  // A copy of the title's font, made bold and set back; the message label below reuses it.
  ui::Carattere grassetto = titolo.Font();
  grassetto.Bold = true;
  titolo.SetFont(grassetto);
  titolo.SetAlignment(2);
  didascalia(1, messaggi::Testo(MsgMatrArt::EtichMatricola), nullptr, 120, 480, 1800);
  valore(10, nullptr, 1980, 480, kLargh - 2220);
  ui::Controllo& msg = valore(20, nullptr, 120, 840, kLargh - 360);
  msg.SetFont(grassetto);
  msg.SetAlignment(2);
  // Must follow the call to `valore`, which has just coloured the label blue.
  msg.SetForeColor(ui::vbRed);
  // This caption and its value start hidden; SetosStatoPrec shows them together when there is a
  // state to tell.
  didascalia(40, messaggi::Testo(MsgMatrArt::EtichStatoPrec), nullptr, 120, 1200, 1800).SetVisible(false);
  valore(40, nullptr, 1980, 1200, kLargh - 2220).SetVisible(false);
  // Holds the captions and values of the next movement, so SetobNonUlt shows or hides the whole
  // group through this one control. Their positions are relative to it: the last starts at 5340
  // and is 7800 - 240 - 5400 = 2160 wide, ending at 7500 inside a width of 7560.
  ui::Controllo& pic = metti(ui::Tipo::PictureBox, "picNonUlt", -1, nullptr, 60, 1530, kLargh - 240, 330);
  pic.SetBorderStyle(0);
  pic.SetTabStop(false);
  pic.SetVisible(false);
  didascalia(3, messaggi::Testo(MsgMatrArt::EtichMovSucc), &pic, 60, 0, 3120);
  valore(50, &pic, 3240, 0, 1140);
  didascalia(2, messaggi::Testo(MsgMatrArt::EtichConStato), &pic, 4440, 0, 840);
  valore(60, &pic, 5340, 0, kLargh - 240 - 5400);
  didascalia(19, messaggi::Testo(MsgMatrArt::EtichArticolo), nullptr, 120, 1980, 1800);
  // The article's box, its look-up button and its description share index 30. Click depends on
  // this, passing the button's own index on as that of the field.
  metti(ui::Tipo::TextBox, "txt", 30, nullptr, 1980, 1980, 2100, 300);
  ui::Controllo& hlp = metti(ui::Tipo::CommandButton, "ComHlp", 30, nullptr, 4110, 1980, 300, 300);
  hlp.SetCaption("..");
  hlp.SetTabStop(false);
  valore(30, nullptr, 1980, 2310, kLargh - 2220);
  // 3780 - 405 - 120 - 375 = 2880, below the description, which ends at 2310 + 30 + 255 = 2595.
  const long yb = kAlt - 405 - 120 - 375;
  metti(ui::Tipo::CommandButton, "comOk", -1, nullptr, kLargh - 2 * 1215 - 360, yb, 1215, 375)
      .SetCaption(messaggi::Testo(MsgMatrArt::ComOk));
  ui::Controllo& annulla = metti(ui::Tipo::CommandButton, "ComAnnulla", -1, nullptr, kLargh - 1215 - 240, yb, 1215, 375);
  annulla.SetCaption(messaggi::Testo(MsgMatrArt::ComAnnulla));
  annulla.SetCancel(true);
}

// ---- members

void frmMatrArt::SetosMatricola(const std::string& psMatricola) { lab(10).SetCaption(psMatricola); }

// The text must be in the box first, because the decoding works on the box. Besides the
// description, it refreshes the two group levels, which would otherwise still belong to the
// previous article.
void frmMatrArt::SetosArticolo(const std::string& psArticolo) {
  txt(30).SetText(psArticolo);
  DecodArticolo(false);
}

// Read from the box, so an article typed or chosen by the user is what the line window gets.
std::string frmMatrArt::osArticolo() const { return txt(30).Text(); }

void frmMatrArt::SetosDescr(const std::string& psDescr) { lab(20).SetCaption(psDescr); }

void frmMatrArt::SetosStatoPrec(const std::string& psStatoPrec) {
  lab(40).SetCaption(psStatoPrec);
  // An empty state hides the caption together with the value, so that no caption stands alone.
  const bool vedi = !FC().Vuoto(vb::Variant(psStatoPrec));
  lab(40).SetVisible(vedi);
  label1(40).SetVisible(vedi);
}

void frmMatrArt::SetobNonUlt(bool pbNonUlt) { C("picNonUlt").SetVisible(pbNonUlt); }

void frmMatrArt::SetotUltData(const vb::Date& ptUltData) { lab(50).SetCaption(ptUltData.ToDateText()); }

void frmMatrArt::SetosTipOpeSucc(const std::string& psStatoSucc) { lab(60).SetCaption(psStatoSucc); }

// Box, description and look-up button change together; otherwise the button would still offer to
// replace an article that is not to be changed.
void frmMatrArt::SetobEnabArt(bool pbAbil) {
  txt(30).SetEnabled(pbAbil);
  lab(30).SetEnabled(pbAbil);
  C("ComHlp", 30).SetEnabled(pbAbil);
}

// The vector goes in with field names and its entries are read back as those fields' values, so
// the order here decides which level is which. A null or absent entry gives empty text. pbFaiHelp
// says whether the decoding may open the look-up window.
void frmMatrArt::DecodArticolo(bool pbFaiHelp) {
  std::vector<vb::Variant> col{vb::Variant("LivGruppo1"), vb::Variant("LivGruppo2")};
  AziendaUtil::DecodCodice("Articolo", txt(30), &lab(30), {.campi = &col, .aiuto = pbFaiHelp});
  msLivGruppo1 = col.size() > 0 && !col[0].IsNull() ? col[0].ToString() : std::string();
  msLivGruppo2 = col.size() > 1 && !col[1].IsNull() ? col[1].ToString() : std::string();
}

// ---- load, keys, buttons

void frmMatrArt::Form_Load() {
  AziendaUtil::CaricaFormPri(*this, 0, 0, 0, 0, 0, 0, 0, 1, 1, "");
  AziendaUtil::CaricaFormDop(*this, 0, 0, 0, 0, 0, 0, 1, 1);
}

void frmMatrArt::Form_Unload(int& Cancel) {
  (void)Cancel;
  // However the window goes (the program's end included), the wait ends,
  // as a cancel unless Ok was pressed.
  FineAttesa();
}

void frmMatrArt::Form_KeyPress(int& KeyAscii) {
  // Esc is taken before the general key handling and zeroed, so it goes no further. Other keys
  // pass through GestKeyPress, which may replace them.
  if (KeyAscii == 27) {
    ComAnnulla_Click();
    KeyAscii = 0;
    return;
  }
  KeyAscii = AziendaUtil::GestKeyPress({.piKeyAscii = KeyAscii, .pgForm = *this});
}

void frmMatrArt::FineAttesa() {
  // This can run twice for one answer, at the button and again at the unload: lowering the flag
  // again changes nothing, and the answer given by the button is left as it was. Without an `ofrm`
  // only the hiding remains.
  if (ofrm) {
    try {
      ofrm->ScriviPerNome("obInRichMatr", vb::Variant(false));
    } catch (...) {
      // The other window may be going already; this one's own closing must still finish.
    }
  }
  // The waiting window waits on this one being shown.
  if (Visible()) Hide();
}

void frmMatrArt::comOk_Click() {
  // The box's colour serves as the validity mark: an empty article, or one in the error colour,
  // makes Ok do nothing, and the wait goes on with obRisposto still false.
  if (FC().Vuoto(vb::Variant(txt(30).Text())) || txt(30).BackColor() == G().glColoreErrore) return;
  // Both answers are set before the wait ends, because the line window reads them as soon as its
  // flag is lowered.
  obOk = true;
  obRisposto = true;
  FineAttesa();
}

void frmMatrArt::ComAnnulla_Click() {
  obOk = false;
  obRisposto = true;
  FineAttesa();
}

void frmMatrArt::Click(ui::Controllo& c) {
  // The look-up button opens nothing itself: it replays key 113 (F2) on the box with its own
  // index, so button and keyboard share the path through KeyUp.
  if (Nome(c.Name(), "comOk")) comOk_Click();
  else if (Nome(c.Name(), "ComAnnulla")) ComAnnulla_Click();
  else if (Nome(c.Name(), "ComHlp")) FunVarie::SimulaTastoCampo(*this, c.Index(), 113, false);
}

void frmMatrArt::GotFocus(ui::Controllo& c) {
  if (!Nome(c.Name(), "txt")) return;
  msValIngresso = c.Text();
  FunVarie::SelezTesto();
  AziendaUtil::ColoraGotFocus(c, 0);
}

void frmMatrArt::LostFocus(ui::Controllo& c) {
  if (!Nome(c.Name(), "txt")) return;
  // The leaving colour is applied before the decoding, so the colour comOk_Click tests is the one
  // the decoding leaves. Here the look-up is allowed, unlike when the line window sets the
  // article.
  AziendaUtil::ColoraLostFocus(c, 0);
  if (c.Index() == 30) DecodArticolo(true);
}

void frmMatrArt::KeyUp(ui::Controllo& c, int& KeyCode, int Shift) {
  // Accepts keys 113 to 118, F2 to F7, pressed alone on the article box; with Shift, Ctrl or Alt
  // held, Shift is not 0 and the key is ignored.
  if (!Nome(c.Name(), "txt") || c.Index() != 30 || Shift != 0 || KeyCode < 113 || KeyCode > 118) return;
  int16_t scelto = 0;
  AziendaUtil::ApriAiuto({.psTipo = "Articolo", .pgCodice = txt(30), .pgDescr = &lab(30),
                          .piTasto = static_cast<int16_t>(KeyCode), .pvParAgg = {}, .piScelto = scelto});
  // A choice is decoded again, without the look-up, so that the description and group levels match
  // the new code; if the help closes without one, they stay as they are.
  if (scelto) DecodArticolo(false);
}

const ui::Membri& frmMatrArt::MembriPerNome() const {
  // Built once and shared by later instances. obOk and osArticolo are registered for reading by
  // name.
  static const ui::Membri m = ui::MembriDi<frmMatrArt>()
                                  .Con(membri::Dialogo<frmMatrArt>)
                                  .Leggi("obOk", &frmMatrArt::obOk)
                                  .Leggi("osArticolo", &frmMatrArt::osArticolo)
                                  // The look-up button replays F2 on the article through here.
                                  .Con(membri::TastoSuCampo<frmMatrArt>);
  return m;
}
