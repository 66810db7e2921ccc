// "Visualizzazione Stampa": the code behind FrmVStampa.h, where its purpose is
// told.
#include "print/FrmVStampa.h"

#include <cstdio>
#include <ctime>
#include <filesystem>

#include "common/Globali.h"
#include "common/MembriForm.h"
#include "common/RisVid.h"
#include "common/mainDdt.h"
#include "common/modHTMLHelp.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/MsgBox.h"
#include "platform/linguaggio/Testo.h"
#include "platform/stampa/OggettoStampa_Messaggi.h"
#include "platform/ui/Immagini.h"
#include "print/Stampa_Messaggi.h"

namespace {

// Matches a control's name in the event handlers below, which get every control's event in one
// method and choose by name.
bool Nome(const std::string& a, const char* b) { return vb::UgualeTesto(a, b); }

// Pads to three digits, for the page label and the page files: 7 gives "007". A number over 999 is
// widened, not cut (1234 gives "1234"), and 16 bytes hold any 32-bit int.
std::string Tre(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%03d", n);
  return buf;
}

// Height of the button strip in twips, and so the top of the page area under it when the window is
// built. SistDimensioni later reads the height back from PicTasti, so a resized strip is followed.
constexpr long kAltTasti = 600;

// A file or folder of the pages that could not be read or deleted, as the
// legacy error of a file: permission refused (70), any other cause (75).
[[noreturn]] void ErroreFile(const std::error_code& ec, const std::filesystem::path& p) {
  const long n = ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted ? 70 : 75;
  vb::Solleva(n, messaggi::Testo(MsgStampa::ErroreSulFile, {vb::DescrizioneErrore(n), p.string()}), "FrmVStampa");
}

// Deletes every file whose name begins with `prefisso` + ".". No file left
// (or no folder) is no error: there is nothing to delete.
void CancellaPagine(const std::string& prefisso) {
  namespace fs = std::filesystem;
  // The dot is part of the match: prefix "/tmp/abc0509" looks in "/tmp" for names starting with
  // "abc0509.", so "abc0509.007" goes and "abc05091.007" stays. The prefix must not be empty, or
  // every name starting with a dot in the current folder would match; Form_Unload tests for that.
  const fs::path pre(prefisso + ".");
  const fs::path cartella = pre.parent_path().empty() ? fs::path(".") : pre.parent_path();
  const std::string nome = pre.filename().string();
  auto assente = [](const std::error_code& ec) { return ec == std::errc::no_such_file_or_directory; };
  std::error_code ec;
  fs::directory_iterator it(cartella, ec);
  if (ec) {
    if (assente(ec)) return;
    ErroreFile(ec, cartella);
  }
  // A failed increment turns the iterator into the end one, so the loop stops by itself and the
  // cause is still in `ec` for the test after it.
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    const fs::path f = it->path();
    if (f.filename().string().rfind(nome, 0) != 0) continue;
    std::error_code e2;
    // Only files: a folder that happens to match is not a page.
    if (it->is_directory(e2)) continue;
    fs::remove(f, e2);
    // A file that has vanished in the meantime is as good as deleted. Any other failure stops the
    // whole deletion at that file.
    if (e2 && !assente(e2)) ErroreFile(e2, f);
  }
  if (ec && !assente(ec)) ErroreFile(ec, cartella);
}

}  // namespace

// Builds the window with fixed sizes in twips. PicSec, the page, sits inside PicPrinc and may be
// larger than it: PicPrinc is the opening through which the page is seen, and the scroll bars move
// PicSec behind it. The exit button and the arrows start disabled and stay so until AbilitaComandi
// turns them on.
FrmVStampa::FrmVStampa() : ui::Form("FrmVStampa") {
  SetCaption(messaggi::Testo(MsgStampa::TitoloAnteprima));
  Move(0, 0, 12000, 9000);
  SetBackColor(0xC0C0C0);
  ui::Controllo& tasti = Crea(ui::Tipo::PictureBox, "PicTasti");
  tasti.Move(0, 0, 11880, kAltTasti);
  tasti.SetTabStop(false);
  ui::Controllo& esci = Crea(ui::Tipo::CommandButton, "ComEsci");
  esci.SetContainer(&tasti);
  esci.Move(120, 90, 1095, 420);
  esci.SetCaption(messaggi::Testo(MsgStampa::ComEsciAnteprima));
  esci.SetEnabled(false);
  // Esc leaves as "&Esci" does, once the print library has enabled it.
  esci.SetCancel(true);
  // Slot 0 is a filler, so that the arrows' indexes 1 to 4 read their own position. The gap
  // between the second arrow (ending at 2280) and the third (3840) holds the page label.
  const long xs[] = {0, 1440, 1920, 3840, 4320};
  for (int i = 1; i <= 4; ++i) {
    ui::Controllo& f = Crea(ui::Tipo::Image, "imaMuovi", i);
    f.SetContainer(&tasti);
    f.Move(xs[i], 120, 360, 360);
    f.SetStretch(true);
    f.SetEnabled(false);
  }
  ui::Controllo& pag = Crea(ui::Tipo::Label, "labPage");
  pag.SetContainer(&tasti);
  pag.Move(2400, 90, 1380, 420);
  pag.SetAlignment(2);
  ui::Carattere fp;
  fp.Name = "Arial";
  fp.Size = 17.25;
  fp.Bold = true;
  pag.SetFont(fp);
  pag.SetCaption(messaggi::Testo(MsgStampa::EtichPagina, {Tre(0)}));
  ui::Controllo& msg = Crea(ui::Tipo::Label, "LabMsg");
  msg.SetContainer(&tasti);
  msg.Move(4920, 90, 6840, 420);
  ui::Carattere fm;
  fm.Size = 18;
  fm.Bold = true;
  msg.SetFont(fm);
  ui::Controllo& princ = Crea(ui::Tipo::PictureBox, "PicPrinc");
  princ.Move(0, kAltTasti, 11640, 8000);
  princ.SetBackColor(0x808080);
  princ.SetTabStop(false);
  ui::Controllo& sec = Crea(ui::Tipo::PictureBox, "PicSec");
  sec.SetContainer(&princ);
  sec.Move(0, 0, 8925, 12630);
  sec.SetBackColor(ui::vbWhite);
  sec.SetTabStop(false);
  ui::Controllo& v = Crea(ui::Tipo::VScrollBar, "vscPosVert");
  v.Move(11640, kAltTasti, 240, 8000);
  ui::Controllo& h = Crea(ui::Tipo::HScrollBar, "hscPosOri");
  h.Move(0, 8600, 11640, 240);
}

// Ties the window to a print and starts its page count afresh. A null `s` only drops the link: the
// file prefix and the first page of the earlier print stay as they were.
void FrmVStampa::SetogStampa(stampa::OggettoStampa* s) {
  ogStampa_ = s;
  if (!s) return;
  const std::time_t t = std::time(nullptr);
  std::tm ora{};
  localtime_r(&t, &ora);
  char nnss[8];
  std::snprintf(nnss, sizeof nnss, "%02d%02d", ora.tm_min, ora.tm_sec);
  // Minutes and seconds end the prefix: a print set at 14:05:09 gets "0509", and its page 7 is
  // kept in a file ending in "0509.007".
  msFilePagine = s->PercorsoFile() + s->NomeFileTemp() + nnss;
  // PaginaMax is the highest page already kept as a file; 0 means none yet.
  s->SetPaginaMax(0);
  s->SetPagina(1);
  s->SetMostraPagina(1);
  LabPagina(s->Pagina());
  miPagDa = 0;
  if (auto o = s->ogOpzSta()) {
    // The first page the user chose to print is the lowest the arrows may go back to. A missing or
    // unreadable option leaves 0, which sets no limit beyond page 1.
    const vb::Variant v = o->LeggiOpzione("PaginaDa");
    try {
      if (!v.IsEmpty() && !v.IsNull()) miPagDa = v.ToInt();
    } catch (...) {
      miPagDa = 0;
    }
  }
}

std::string FrmVStampa::FileDiPagina(int n) const { return msFilePagine + "." + Tre(n); }

void FrmVStampa::LabPagina(int n) { C("labPage").SetCaption(messaggi::Testo(MsgStampa::EtichPagina, {Tre(n)})); }

// Pictures 1 to 4 are the enabled arrows and 5 to 8 the same arrows disabled: arrow 3 takes
// picture 3 or 7. Call it after any change of an arrow's Enabled, since the picture does not
// follow by itself.
void FrmVStampa::SistImgFrecce() {
  for (int i = 1; i <= 4; ++i) {
    ui::Controllo& f = C("imaMuovi", i);
    f.SetPicture(stampa::FileFreccia(f.Enabled() ? i : i + 4));
  }
}

// Holds the caller here while input is served, until imaMuovi_Click sets mbContinua (a new page is
// wanted) or ComEsci_Click sets mbEsci. mbContinua is cleared on entry, so an old request cannot
// end the wait; mbEsci is cleared on the way out, so an exit asked before the call ends it at
// once.
void FrmVStampa::Continua() {
  mbContinua = false;
  // The preview waits for the user: the normal pointer over it, even when
  // a long command (a list's print) opened it.
  ui::AttesaUtente attesa;
  while (!mbEsci) {
    ui::AttendiInput(*this);
    if (mbContinua) break;
  }
  mbEsci = false;
}

// Sizes PicSec to the picture before showing it: at 15 twips a pixel, 800 x 1100 pixels become
// 12000 x 16500 twips. If the size cannot be read, the last one stays. SistDimensioni comes last
// because the bars depend on the new page size.
void FrmVStampa::MostraFilePagina(const std::string& file) {
  int w = 0, h = 0;
  ui::Controllo& sec = C("PicSec");
  if (stampa::DimensioniPng(file, w, h)) {
    const long tw = ui::Screen().TwipsPerPixelX, th = ui::Screen().TwipsPerPixelY;
    sec.Move(sec.Left(), sec.Top(), w * tw, h * th);
  }
  sec.SetPicture(file);
  if (ogStampa_) LabPagina(ogStampa_->Pagina());
  SistDimensioni();
}

void FrmVStampa::AbilitaComandi(bool primo, bool precedente, bool successivo, bool ultimo, bool esci) {
  C("imaMuovi", 1).SetEnabled(primo);
  C("imaMuovi", 2).SetEnabled(precedente);
  C("imaMuovi", 3).SetEnabled(successivo);
  C("imaMuovi", 4).SetEnabled(ultimo);
  C("ComEsci").SetEnabled(esci);
  SistImgFrecce();
}

// Shows a page from its kept file, so page n must have been stored already. The size of PicSec is
// left alone.
void FrmVStampa::MostraPag(int n) {
  LabPagina(n);
  C("PicSec").SetPicture(FileDiPagina(n));
}

// Moves by arrow: 1 first, 2 previous, 3 next, 4 last. Kept pages come back from their files; a
// page beyond the newest is asked of the print by ending the wait in Continua.
void FrmVStampa::imaMuovi_Click(int Index) {
  stampa::OggettoStampa* s = ogStampa_;
  if (!s) return;
  try {
    C("vscPosVert").SetValue(0);
    C("hscPosOri").SetValue(0);
  } catch (...) {
    // The scroll bars only; the page still moves below.
  }
  try {
    // The newest page is kept the moment the user moves away from it.
    if (s->Pagina() == s->NumPagine() && s->Pagina() > s->PaginaMax() && s->MemPagine()) {
      const std::string da = C("PicSec").Picture();
      std::error_code ec;
      std::filesystem::copy_file(da, FileDiPagina(s->Pagina()), std::filesystem::copy_options::overwrite_existing, ec);
      // A failed copy is raised as error 7, which the handler below answers by turning page
      // storing off. The switch is not reached, so the move does not take place.
      if (ec) vb::Solleva(7);
      s->SetPaginaMax(s->Pagina());
    }
    switch (Index) {
      case 1:
        if (s->MemPagine() && s->Pagina() >= miPagDa) {
          // With a first page of 5 this goes to page 5; with 0 it goes to page 1.
          s->SetPagina(miPagDa > 0 ? miPagDa : 1);
          MostraPag(s->Pagina());
        }
        break;
      case 2:
        if (s->MemPagine() && s->Pagina() > std::max(1, miPagDa)) {
          s->SetPagina(s->Pagina() - 1);
          MostraPag(s->Pagina());
        }
        break;
      case 3:
        // The page number goes up first and is then judged: a kept page is shown, a page not made
        // yet is requested, and past the end of a finished print the step is taken back.
        s->SetPagina(s->Pagina() + 1);
        if (s->Pagina() <= s->NumPagine() && s->MemPagine()) {
          // The caption of LabMsg is what tells that the print has ended, so that text must stay
          // the very one the comparison uses.
          MostraPag(s->Pagina());
        } else if (!vb::UgualeTesto(C("LabMsg").Caption(), messaggi::Testo(MsgOggettoStampa::Terminata))) {
          LabPagina(s->Pagina());
          // MostraPagina records the page wanted, and mbContinua lets Continua return so that it
          // can be produced. The old picture is cleared meanwhile.
          s->SetMostraPagina(s->Pagina());
          C("PicSec").SetPicture("");
          mbContinua = true;
        } else {
          s->SetPagina(s->Pagina() - 1);
        }
        break;
      case 4:
        if (s->MemPagine()) {
          s->SetPagina(s->NumPagine());
          MostraPag(s->Pagina());
        }
        break;
      default: break;
    }
  } catch (const vb::Errore& e) {
    if (e.Number() == 7) {
      vb::MsgBox(messaggi::Testo(MsgStampa::MemoriaPagine));
      s->SetMemPagine(false);
      // Without stored pages only forward movement is possible, so arrow 3 keeps its state. The
      // page number returns to the newest page.
      for (int i : {1, 2, 4}) C("imaMuovi", i).SetEnabled(false);
      SistImgFrecce();
      s->SetPagina(s->NumPagine());
      LabPagina(s->Pagina());
      return;
    }
    vb::MsgBox(messaggi::Testo(MsgStampa::ErrorePagine, {e.Description(), std::to_string(e.Number())}));
  }
}

// Marks the exit for the waiting Continua and on the print object. The window closes here only
// when giStaAtt is 0; otherwise it stays open at this point.
void FrmVStampa::ComEsci_Click() {
  if (ogStampa_) ogStampa_->SetFlagAnteprima(true);
  ui::DoEvents();
  mbEsci = true;
  // The pointer is tested again because DoEvents may have let the window unload, which clears it.
  if (ogStampa_) ogStampa_->SetStatoStampa(2);
  if (G().giStaAtt == 0) Unload();
}

// Lays out the page area and the bars for the current window and page sizes; called on load,
// activation, resize and each new page picture. A minimized window is skipped, as it has no useful
// size to lay out.
void FrmVStampa::SistDimensioni() {
  if (WindowState() == ui::vbMinimized) return;
  ui::Controllo& princ = C("PicPrinc");
  ui::Controllo& sec = C("PicSec");
  ui::Controllo& v = C("vscPosVert");
  ui::Controllo& h = C("hscPosOri");
  const long T = C("PicTasti").Height(), W = ScaleWidth(), H = ScaleHeight();
  auto pos = [](long x) { return x < 0 ? 0L : x; };
  // Gives the page area all the room first. If the page fits in that, no bar is needed and the
  // page returns to the corner, undoing any scrolling.
  princ.Move(0, T, W, pos(H - T));
  if (princ.Height() >= sec.Height() && princ.Width() >= sec.Width()) {
    v.SetVisible(false);
    h.SetEnabled(false);
    h.SetVisible(false);
    sec.Move(0, 0, sec.Width(), sec.Height());
    return;
  }
  const bool bassa = princ.Height() < sec.Height();
  const bool stretta = princ.Width() < sec.Width();
  // Each bar takes its room from the other direction: a page too tall costs width, a page too wide
  // costs height.
  princ.Move(0, T, pos(W - (bassa ? v.Width() : 0)), pos(H - T - (stretta ? h.Height() : 0)));
  h.Move(0, princ.Height() + T, princ.Width(), h.Height());
  v.Move(princ.Width(), T, v.Width(), princ.Height());
  h.SetMax(static_cast<int>(std::max(0L, sec.Width() - princ.Width() + 100)));
  // The extra 100 here and the minimum of -100 let the page move 100 twips past either edge. A
  // page 12630 high in an area of 8000 gives a maximum of 4730, where its bottom edge stands at
  // 7900.
  long maxV = sec.Height() - princ.Height() + 100;
  if (maxV > 32767) {
    vb::MsgBox(messaggi::Testo(MsgStampa::FoglioTroppoLungo),
               {.titolo = messaggi::Testo(MsgStampa::TitoloStampaVideo)});
    // The bar's range stops at the largest 16-bit value, so the part of a longer page beyond it
    // cannot be scrolled to.
    maxV = 32767;
  }
  v.SetMax(static_cast<int>(maxV));
  h.SetMin(-100);
  v.SetMin(-100);
  const bool vOn = princ.Height() < sec.Height(), hOn = princ.Width() < sec.Width();
  v.SetEnabled(vOn);
  v.SetVisible(vOn);
  h.SetEnabled(hOn);
  h.SetVisible(hOn);
  if (vOn) {
    const long d = std::labs(sec.Height() - princ.Height());
    // About a tenth of the hidden length for a large step and a hundredth for a small one: 4630
    // hidden gives 464 and 47. The 1 added keeps a step from being 0 when little is hidden.
    v.SetLargeChange(static_cast<int>(d / 10 + 1));
    v.SetSmallChange(static_cast<int>(d / 100 + 1));
  } else {
    princ.Move(0, T, W, pos(H - T - (hOn ? h.Height() : 0)));
  }
  if (hOn) {
    const long d = std::labs(sec.Width() - princ.Width());
    h.SetLargeChange(static_cast<int>(d / 10 + 1));
    h.SetSmallChange(static_cast<int>(d / 100 + 1));
  } else {
    princ.Move(0, T, pos(W - (vOn ? v.Width() : 0)), pos(H - T));
  }
}

// Prepares the window before its first showing. Key preview lets the form see F1 before the
// control that has the focus.
void FrmVStampa::Form_Load() {
  SetKeyPreview(true);
  mbEsci = false;
  obAttivo = true;
  for (int i = 1; i <= 4; ++i) C("imaMuovi", i).SetEnabled(false);
  SistImgFrecce();
  C("PicSec").Move(0, 0, C("PicSec").Width(), C("PicSec").Height());
  SistDimensioni();
  C("LabMsg").SetCaption("");
  osRisVidKey = "StaVid";
  double fattore = -2;
  try {
    RisVid::ScalaForm(*this, 0, fattore);
  } catch (...) {
    // Scaling is cosmetic: without it the window keeps its designed sizes.
  }
}

void FrmVStampa::Form_Activate() {
  SistDimensioni();
  SistImgFrecce();
}

void FrmVStampa::Form_Resize() { SistDimensioni(); }

void FrmVStampa::Form_KeyDown(int& KeyCode, int Shift) { modHTMLHelp::GestTastoF1(KeyCode, Shift, *this, -1); }

// Refuses to close while a print is active; otherwise deletes the page files and puts the print
// object back to its starting page. Setting Cancel to 1 keeps the window open.
void FrmVStampa::Form_Unload(int& Cancel) {
  if (G().giStaAtt == 1) {
    vb::MsgBox(messaggi::Testo(MsgStampa::StampaAttiva), vb::vbCritical,
               messaggi::Testo(MsgStampa::TitoloVisualizzazione));
    Cancel = 1;
    return;
  }
  obAttivo = false;
  try {
    // The files go before PaginaMax returns to 0, so the object does not forget pages whose
    // deletion failed. An empty prefix means no print was ever set, with nothing to delete.
    if (!msFilePagine.empty()) CancellaPagine(msFilePagine);
    if (ogStampa_) {
      ogStampa_->SetPaginaMax(0);
      ogStampa_->SetPagina(1);
      ogStampa_->SetMostraPagina(1);
      ogStampa_->SetFlagAnteprima(true);
      ogStampa_->SetStatoStampa(1);
    }
  } catch (const vb::Errore& e) {
    // The window goes all the same; what is left of the closing waits, and
    // the user knows that the pages stay where they are.
    vb::MsgBox(messaggi::Testo(MsgStampa::ErroreChiusura, {e.Description(), std::to_string(e.Number())}));
    mainDdt::ChiudiProgramma(0);
    return;
  }
  // The print object's link is cleared only if it still points here, so that another window it may
  // have been given since is kept.
  if (ogStampa_ && ogStampa_->ofrmVStampa() == this) ogStampa_->SetofrmVStampa(nullptr);
  ogStampa_ = nullptr;
  mainDdt::ChiudiProgramma(0);
}

void FrmVStampa::Click(ui::Controllo& c) {
  if (Nome(c.Name(), "imaMuovi")) {
    if (c.Enabled()) imaMuovi_Click(c.Index());
  } else if (Nome(c.Name(), "ComEsci")) {
    ComEsci_Click();
  }
}

// The page moves against the bar: a value of 300 puts PicSec at -300, and the minimum of -100
// leaves a strip of 100 before the page.
void FrmVStampa::Change(ui::Controllo& c) {
  if (Nome(c.Name(), "vscPosVert")) C("PicSec").SetTop(-c.Value());
  else if (Nome(c.Name(), "hscPosOri")) C("PicSec").SetLeft(-c.Value());
}

// Makes the page follow the thumb while it is being dragged, not just when it is released.
void FrmVStampa::Scroll(ui::Controllo& c) { Change(c); }

const ui::Membri& FrmVStampa::MembriPerNome() const {
  static const ui::Membri m =
      ui::MembriDi<FrmVStampa>().Con(membri::ScalaEChiave<FrmVStampa>).Leggi("obAttivo", &FrmVStampa::obAttivo);
  return m;
}

// Created at the first call and never deleted here, so no destructor of the window runs among the
// statics at program end.
FrmVStampa& FrmVStampaGlob() {
  static FrmVStampa* f = new FrmVStampa();
  return *f;
}

// ---------------------------------------------------------------- frmVStaPar

frmVStaPar::frmVStaPar() : ui::Form("frmVStaPar") {
  SetCaption(messaggi::Testo(MsgStampa::TitoloGrandezza));
  Move(0, 0, 6615, 3360);
  SetBorderStyle(3);
  ui::Carattere f;
  f.Name = "Arial";
  f.Size = 12;
  f.Bold = true;
  SetFont(f);
  ui::Controllo& v = Crea(ui::Tipo::VScrollBar, "VsbProp");
  v.Move(120, 120, 300, 2100);
  v.SetMin(50);
  v.SetMax(180);
  v.SetSmallChange(5);
  v.SetLargeChange(25);
  v.SetValue(50);
  ui::Controllo& l = Crea(ui::Tipo::Label, "LabProp");
  l.Move(540, 120, 1095, 555);
  l.SetBorderStyle(1);
  l.SetAlignment(2);
  ui::Carattere fl = f;
  fl.Size = 20.25;
  l.SetFont(fl);
  l.SetCaption("100");
  ui::Controllo& p = Crea(ui::Tipo::PictureBox, "PicProva");
  p.Move(1755, 120, 4620, 2100);
  p.SetBackColor(ui::vbWhite);
  ui::Controllo& m = Crea(ui::Tipo::CheckBox, "CheMemVid");
  m.Move(120, 2400, 2400, 375);
  ui::Carattere fm = f;
  fm.Size = 9.75;
  m.SetFont(fm);
  m.SetCaption(messaggi::Testo(MsgStampa::CheMemVid));
  ui::Controllo& ok = Crea(ui::Tipo::CommandButton, "CmdOk");
  ok.Move(5160, 2400, 1215, 420);
  ok.SetCaption(messaggi::Testo(MsgStampa::ComOkGrandezza));
}

// Draws two lines of text at the chosen size into a one-page document, writes it as a PNG and
// shows it. If the writing fails, the earlier sample stays.
void frmVStaPar::Campione() {
  const int v = C("VsbProp").Value();
  C("LabProp").SetCaption(std::to_string(v));
  stampa::Documento d;
  // Twips to points, 20 to 1: a box of 4620 x 2100 twips makes a page of 231 x 105 points.
  d.larghezza = C("PicProva").Width() / 20.0;
  d.altezza = C("PicProva").Height() / 20.0;
  stampa::FontStampa font;
  font.nome = "Arial";
  // The percentage applies to a 10-point font: 67 gives 6.7 points, 180 gives 18.
  font.punti = v / 100.0 * 10;
  const int fi = d.Font(font);
  const double alt = stampa::AltezzaRiga(font);
  stampa::Pagina pag;
  pag.elementi.push_back({stampa::TipoElemento::Testo, 4, 4, 0, alt,
                          messaggi::Testo(MsgStampa::CampioneRiga1), fi, 0, 0});
  pag.elementi.push_back({stampa::TipoElemento::Testo, 4, 4 + alt, 0, alt,
                          messaggi::Testo(MsgStampa::CampioneRiga2), fi, 0, 0});
  d.pagine.push_back(pag);
  static stampa::OggettoStampa cartella;
  // The percentage is part of the name, so each size has its own file, as "campione67.png".
  const std::string file = cartella.PercorsoFile() + "campione" + std::to_string(v) + ".png";
  std::string errore;
  if (stampa::ScriviPng(d, 0, 72.0 / 96.0, file, errore)) C("PicProva").SetPicture(ui::LoadPicture(file));
}

void frmVStaPar::Change(ui::Controllo& c) {
  // The design's own value, set while the dialog is being built, has no
  // sample to draw yet: the sample follows the bar once the dialog is
  // loaded (its showing draws the first).
  if (Nome(c.Name(), "VsbProp") && Caricata()) Campione();
}

// A double click on the percentage is a shortcut that sets 67 percent and ticks page storing.
void frmVStaPar::DblClick(ui::Controllo& c) {
  if (!Nome(c.Name(), "LabProp")) return;
  C("VsbProp").SetValue(67);
  Campione();
  C("CheMemVid").SetValue(1);
}

void frmVStaPar::Click(ui::Controllo& c) {
  // Hidden rather than unloaded, so the bar and the check box keep their values for the code that
  // opened the dialog.
  if (Nome(c.Name(), "CmdOk")) Hide();
}
