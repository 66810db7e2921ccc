// "Quadro Competenza": the code behind FrmCompetenza.h, where its purpose is
// told.
#include "lineaids/FrmCompetenza.h"

#include <cmath>

#include "common/AziendaUtil.h"
#include "common/FunVarie.h"
#include "common/Globali.h"
#include "common/MembriForm.h"
#include "common/frmMsgCom.h"
#include "lineaids/FrmCompetenza_Messaggi.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/funzioni/FunzioniComuniUi.h"
#include "platform/linguaggio/Date.h"
#include "platform/linguaggio/Testo.h"
#include "platform/ui/Disposizione.h"
#include "services/Impostazioni.h"

namespace {

using vb::FC;
// Runs a dialog that spreads an amount over a period and shows how much falls before, in and after
// the accounting year. The caller fills the public fields and calls mostra, which copies them to
// the controls and switches on an option; its click enables or empties the dates and starts
// CalcolaImp. Leaving a changed date recalculates too. comOk_Click checks the dates and writes the
// choice back to the same fields, and Form_Unload then calls DopoCompetenza on the form in
// ofrmDett. The shares are only displayed: what goes back is the kind and the two dates.
bool Nome(const std::string& a, const char* b) { return vb::UgualeTesto(a, b); }

// Layout in twips.
constexpr long kLargh = 7500, kAlt = 5220;
// Rows are 345 apart and boxes 300 high, which leaves 45 between them. Captions are 255 high and
// start 30 lower, so that their text lines up with the box beside them.
constexpr long kPasso = 345, kAltTesto = 300, kAltLab = 255, kScostaLab = 30;
constexpr long kCap = 1860, kCampo = kCap + 60;

// An amount of the company currency as the company shows it.
std::string Importo(double pdValore) {
  // A company mask, when there is one, wins over the number of decimals.
  const Globali& g = G();
  if (!g.gsMascMonetaVar.empty()) return FC().Formatta(vb::Variant(pdValore), g.gsMascMonetaVar);
  return FC().MascheraNum(vb::Variant(pdValore), g.giNumDecMoneta, {.schemaIntero = "#,##0", .segnoDecimale = "0"});
}

}  // namespace

FrmCompetenza::FrmCompetenza() : FinestraDialogo("FrmCompetenza") { CreaControlli(); }

void FrmCompetenza::CreaControlli() {
  SetCaption(messaggi::Testo(MsgCompetenza::Titolo));
  Move(0, 0, kLargh, kAlt);
  SetBorderStyle(3);
  SetMinButton(false);
  SetMaxButton(false);
  ui::Disposizione metti(*this);
  // Row r starts at 60 + r * 345, so riga(3) is 1095. The header uses rows 0 to 5, and riga(6) +
  // 15 gives the panel a height of 2145.
  auto riga = [](int r) { return 60 + r * kPasso; };
  auto didascalia = [&](int n, const std::string& testo, ui::Controllo* cont, long x, long y, long w) -> ui::Controllo& {
    ui::Controllo& c = metti(ui::Tipo::Label, "label1", n, cont, x, y + kScostaLab, w, kAltLab);
    c.SetCaption(testo);
    return c;
  };
  // Blue labels hold data filled in later, while didascalia makes the fixed captions. The two
  // kinds have different names, so lab(150) and label1(150) are separate controls.
  auto etichetta = [&](int n, ui::Controllo* cont, long x, long y, long w) -> ui::Controllo& {
    ui::Controllo& c = metti(ui::Tipo::Label, "lab", n, cont, x, y + 15, w, kAltTesto - 30);
    c.SetForeColor(ui::vbBlue);
    return c;
  };
  // The read-only header panel: nothing in it takes the focus.
  ui::Controllo& pic = metti(ui::Tipo::PictureBox, "picFisso", -1, nullptr, 60, 60, kLargh - 240, riga(6) + 15);
  pic.SetBorderStyle(1);
  pic.SetTabStop(false);
  // Locked rather than disabled, and kept out of the tab order: the header shows data of the line
  // that this window does not change.
  auto fisso = [&](int n, long x, int r, long w) -> ui::Controllo& {
    ui::Controllo& c = metti(ui::Tipo::TextBox, "txt", n, &pic, x, riga(r), w, kAltTesto);
    c.SetLocked(true);
    c.SetTabStop(false);
    return c;
  };
  didascalia(120, messaggi::Testo(MsgCompetenza::EtichNumRif), &pic, 60, riga(0), kCap);
  fisso(120, kCampo, 0, 1080);
  didascalia(130, messaggi::Testo(MsgCompetenza::EtichDel), &pic, kCampo + 1200, riga(0), 420);
  fisso(130, kCampo + 1680, 0, 1200);
  didascalia(150, messaggi::Testo(MsgCompetenza::EtichCliente), &pic, 60, riga(1), kCap);
  fisso(150, kCampo, 1, 1080);
  etichetta(150, &pic, kCampo + 1200, riga(1), kLargh - 240 - kCampo - 1320);
  etichetta(155, &pic, kCampo + 1200, riga(2), kLargh - 240 - kCampo - 1320);
  didascalia(140, messaggi::Testo(MsgCompetenza::EtichArticolo), &pic, 60, riga(3), kCap);
  fisso(140, kCampo, 3, 1800);
  etichetta(140, &pic, 60, riga(4), kLargh - 420);
  didascalia(160, messaggi::Testo(MsgCompetenza::EtichImponibile), &pic, 60, riga(5), kCap);
  fisso(160, kCampo, 5, 1500);

  // The accrual kind.
  const long y0 = pic.Top() + pic.Height() + 120;
  ui::Controllo& fra = metti(ui::Tipo::Frame, "fraTipo", -1, nullptr, 60, y0, 2220, 1500);
  fra.SetCaption(messaggi::Testo(MsgCompetenza::CorniceTipo));
  const MsgCompetenza opzioni[] = {MsgCompetenza::OptNessuna, MsgCompetenza::OptGiornaliera, MsgCompetenza::OptMensile};
  // The index carries meaning: 0 none, 1 daily, 2 monthly. mostra, TipoScelto and Opt_Click rely
  // on these numbers, so the order of opzioni must not change.
  for (int i = 0; i < 3; ++i)
    metti(ui::Tipo::OptionButton, "Opt", i, &fra, 180, 300 + i * 360, 1860, kAltTesto)
        .SetCaption(messaggi::Testo(opzioni[i]));

  // The period and the shares.
  const long x1 = 2460;
  ui::Controllo& tit = metti(ui::Tipo::Label, "labCompetenza", -1, nullptr, x1, y0, 1500, kAltLab);
  tit.SetCaption(messaggi::Testo(MsgCompetenza::EtichCompetenza));
  ui::Carattere grassetto = tit.Font();
  grassetto.Bold = true;
  tit.SetFont(grassetto);
  didascalia(10, messaggi::Testo(MsgCompetenza::EtichDal), nullptr, x1, y0 + kPasso, 420);
  metti(ui::Tipo::TextBox, "txt", 10, nullptr, x1 + 480, y0 + kPasso, 1200, kAltTesto);
  didascalia(20, messaggi::Testo(MsgCompetenza::EtichAl), nullptr, x1 + 1860, y0 + kPasso, 360);
  metti(ui::Tipo::TextBox, "txt", 20, nullptr, x1 + 2280, y0 + kPasso, 1200, kAltTesto);
  const MsgCompetenza quote[] = {MsgCompetenza::EtichQuoteAnnoPrec, MsgCompetenza::EtichAnnoCorrente,
                                MsgCompetenza::EtichAnniSuccessivi};
  // Gives the labels 30, 40 and 50, which CalcolaImp fills as earlier years, current year and
  // later years.
  for (int i = 0; i < 3; ++i) {
    const long y = y0 + (i + 2) * kPasso + 60;
    didascalia(30 + i * 10, messaggi::Testo(quote[i]), nullptr, x1, y, kCap).SetAlignment(1);
    ui::Controllo& l = etichetta(30 + i * 10, nullptr, x1 + kCap + 60, y, 1800);
    l.SetAlignment(1);
    l.SetBorderStyle(1);
  }

  // Comes to 4320. On that line "Ok" starts at 4710 and "Annulla" at 6045, which leaves 120
  // between two buttons 1215 wide.
  const long yb = kAlt - 405 - 120 - 375;
  ui::Controllo& ok = metti(ui::Tipo::CommandButton, "comOk", -1, nullptr, kLargh - 120 - 2 * 1215 - 120 - 120, yb, 1215, 375);
  ok.SetCaption(messaggi::Testo(MsgCompetenza::ComOk));
  ui::Controllo& annulla = metti(ui::Tipo::CommandButton, "ComAnnulla", -1, nullptr, kLargh - 120 - 1215 - 120, yb, 1215, 375);
  annulla.SetCaption(messaggi::Testo(MsgCompetenza::ComAnnulla));
}

// ---- load, keys, unload

void FrmCompetenza::Form_Load() {
  // Until "Ok" succeeds, every way of closing the window counts as leaving without saving.
  obOk = false;
  AziendaUtil::CaricaFormPri(*this, 0, 0, 0, 0, 0, 0, 0, 1, 1, "");
  AziendaUtil::CaricaFormDop(*this, 0, 0, 0, 0, 0, 0, 1, 1);
}

// Asks for confirmation unless obOk is set, and a refusal keeps the window open. DopoCompetenza is
// called after a confirmed exit as well as after "Ok", so the receiver has to read obOk to tell
// them apart.
void FrmCompetenza::Form_Unload(int& Cancel) {
  if (!obOk && !frmMsgCom::Conferma(messaggi::Testo(MsgCompetenza::UscitaSenzaSalvare))) {
    Cancel = 1;
    return;
  }
  membri::Richiama(ofrmDett, "DopoCompetenza");
}

// ---- filling

void FrmCompetenza::mostra() {
  txt(120).SetText(osNumRif);
  txt(130).SetText(osDataRif);
  txt(140).SetText(osArticolo);
  lab(140).SetCaption(osLabArticolo);
  txt(150).SetText(osIntest);
  lab(150).SetCaption(osIntRagSoc);
  lab(155).SetCaption(osIntRagSoc2);
  txt(160).SetText(osImporto);
  label1(150).SetCaption(messaggi::Testo(obClieForn ? MsgCompetenza::EtichCliente : MsgCompetenza::EtichFornitore));
  // The dates go in before the option is chosen, because the option's click works on them: it
  // empties them for no accrual and otherwise calculates the shares from them.
  txt(10).SetText(osDataCompDa);
  txt(20).SetText(osDataCompA);
  // Exactly, case included: any other kind is no accrual.
  const int scelta = osTipoComp == "M" ? 2 : osTipoComp == "G" ? 1 : 0;
  // Setting an option that is already on raises no click: every option goes
  // off first, so that the choice always runs its click.
  for (int i = 0; i < 3; ++i) Opt(i).SetValue(0);
  Opt(scelta).SetValue(-1);
}

// Gives back the same codes that mostra accepts, with an empty text for no accrual.
std::string FrmCompetenza::TipoScelto() const {
  if (Opt(2).Value() != 0) return "M";
  if (Opt(1).Value() != 0) return "G";
  return "";
}

// ---- events

void FrmCompetenza::Click(ui::Controllo& c) {
  if (Nome(c.Name(), "Opt")) Opt_Click(c.Index());
  else if (Nome(c.Name(), "comOk")) comOk_Click();
  else if (Nome(c.Name(), "ComAnnulla")) ComAnnulla_Click();
}

void FrmCompetenza::GotFocus(ui::Controllo& c) {
  if (Nome(c.Name(), "txt")) txt_GotFocus(c.Index());
}

void FrmCompetenza::LostFocus(ui::Controllo& c) {
  if (Nome(c.Name(), "txt")) txt_LostFocus(c.Index());
}

void FrmCompetenza::Opt_Click(int Index) {
  // Without accrual the dates are emptied, so the CalcolaImp call below finds no valid date and
  // blanks the three shares.
  if (Index == 0) {
    for (int n : {10, 20}) {
      txt(n).SetText("");
      txt(n).SetEnabled(false);
    }
  } else {
    // Only an empty box takes back the caller's date. A date typed by the user therefore survives
    // a change from daily to monthly.
    if (txt(10).Text().empty()) txt(10).SetText(osDataCompDa);
    txt(10).SetEnabled(true);
    if (txt(20).Text().empty()) txt(20).SetText(osDataCompA);
    txt(20).SetEnabled(true);
  }
  CalcolaImp();
}

void FrmCompetenza::txt_GotFocus(int Index) {
  FunVarie::SelezTesto();
  AziendaUtil::ColoraGotFocus(txt(Index), 0);
  // Kept so that txt_LostFocus can tell whether the text really changed.
  mValIngresso[Index] = txt(Index).Text();
}

void FrmCompetenza::txt_LostFocus(int Index) {
  ui::Controllo& t = txt(Index);
  AziendaUtil::ColoraLostFocus(t, 0);
  if (Index != 10 && Index != 20) return;
  // The date check comes before the comparison, because it can colour the box as wrong, and
  // CalcolaImp looks at that colour.
  FunVarie::VerifData({.pgCtl = t, .pvModo = vb::Variant(-2), .piAzione = 1, .pbMsg = true});
  if (t.Text() != mValIngresso[Index]) CalcolaImp();
}

// A date is refused if it is empty, if its box has the error colour, or if its text does not
// convert. CalcolaImp and comOk_Click share this test, so "Ok" cannot accept a date for which no
// shares could be shown.
bool FrmCompetenza::DataNonValida(int piIndice) const {
  const ui::Controllo& t = txt(piIndice);
  if (FC().Vuoto(vb::Variant(t.Text()), vb::vbDate)) return true;
  if (t.BackColor() == G().glColoreErrore) return true;
  return FC().ValData(vb::Variant(t.Text())).IsEmpty();
}

// Whenever something needed is missing, all three shares are blanked, so that figures from an
// earlier period do not stay on view.
void FrmCompetenza::CalcolaImp() {
  auto svuota = [&] {
    for (int n : {30, 40, 50}) lab(n).SetCaption("");
  };
  if (DataNonValida(10) || DataNonValida(20)) return svuota();
  const Globali& g = G();
  // The accounting year and its first and last day; without them (or with
  // a year that is no number) there are no shares to show.
  const vb::Variant annoPar = servizi::ParamDitta("CoGe.AnnoCorr");
  const vb::Variant inizioPar = FC().ValData(servizi::ParamDitta("CoGe.DataInizCont"));
  const vb::Variant finePar = FC().ValData(servizi::ParamDitta("CoGe.DataFineCont"));
  if (!annoPar.IsNumeric() || inizioPar.IsEmpty() || finePar.IsEmpty()) return svuota();
  const int anno = FC().ValInt(annoPar);
  vb::Date inizio = inizioPar.ToDate(), fine = finePar.ToDate();
  // The parameters describe the current accounting year. If the line belongs to another, day and
  // month stay and the year becomes oiAnno: 1 January to 31 December 2024 turns into the same days
  // of 2023.
  if (anno != oiAnno) {
    inizio = FC().ComponiData(inizio.Day(), inizio.Month(), oiAnno);
    fine = FC().ComponiData(fine.Day(), fine.Month(), oiAnno);
  }
  const std::string tipo = TipoScelto();
  const char* unita = tipo == "G" ? "d" : "m";
  const vb::Date da = FC().ValData(vb::Variant(txt(10).Text())).ToDate();
  const vb::Date a = FC().ValData(vb::Variant(txt(20).Text())).ToDate();
  const double importo = FC().ValDouble(vb::Variant(osImporto));
  // A reversed period has no number of periods to divide by ("&Ok" refuses
  // it); an amount beyond any number divides into nothing shown.
  if (a < da || !std::isfinite(importo)) return svuota();
  // Both ends count: 10 to 12 January is 2 + 1 = 3 days, and November to February is 3 + 1 = 4
  // months. The check above guarantees at least 1, so the division in quota never meets 0.
  const double periodi = static_cast<double>(da.Diff(unita, a)) + 1;
  // Rounds one share to the company's decimals: with two, 100 over 3 months gives 33.33 for one
  // month.
  auto quota = [&](long parte) {
    return FC().Arrotonda(vb::Variant(importo / periodi * static_cast<double>(parte)),
        {.esponente = -g.giNumDecMoneta});
  };
  double prec = 0, succ = 0;
  if (da >= inizio) {
    lab(30).SetCaption("");
  } else {
    // No + 1 here, since the first day of the year already belongs to the current share: from 1
    // November to 1 January there are 2 months. A period that ended before the year takes the
    // whole amount, because counting on to the year's start would exceed it: November alone would
    // count 2 months out of 1.
    prec = a < inizio ? importo : quota(da.Diff(unita, inizio));
    lab(30).SetCaption(Importo(prec));
  }
  if (a <= fine) {
    lab(50).SetCaption("");
  } else {
    // The mirror case: from 31 December to 28 February there are 2 months after the year. A period
    // that starts after the year's end goes there whole.
    succ = da > fine ? importo : quota(fine.Diff(unita, a));
    lab(50).SetCaption(Importo(succ));
  }
  // The current year takes what the rounding of the other two left.
  lab(40).SetCaption(Importo(importo - succ - prec));
}

void FrmCompetenza::comOk_Click() {
  // Without accrual there is nothing to check: Opt_Click has emptied both dates, and empty texts
  // are handed back.
  if (Opt(0).Value() == 0) {
    for (int n : {10, 20}) {
      if (DataNonValida(n)) {
        frmMsgCom::msgCom(messaggi::Testo(MsgCompetenza::DataNonValida));
        if (txt(n).PuoFuoco()) txt(n).SetFocus();
        return;
      }
    }
    int rovescio = 0;
    vb::FunzioniComuniUi::VerifIntervallo(txt(10), txt(20), vb::vbDate, {.risultato = &rovescio});
    if (rovescio == 1) {
      frmMsgCom::msgCom(messaggi::Testo(MsgCompetenza::DataDaOltreA));
      if (txt(20).PuoFuoco()) txt(20).SetFocus();
      return;
    }
  }
  // Set before Unload, or Form_Unload would ask about leaving without saving. The public fields
  // change only from here on, so a refused "Ok" leaves them as the caller set them.
  obOk = true;
  osTipoComp = TipoScelto();
  osDataCompDa = txt(10).Text();
  osDataCompA = txt(20).Text();
  Unload();
}

// Does not close by itself: with obOk false, Form_Unload asks first and the user can still stay.
void FrmCompetenza::ComAnnulla_Click() {
  obOk = false;
  Unload();
}

// ---- by name

const ui::Membri& FrmCompetenza::MembriPerNome() const {
  using F = FrmCompetenza;
  // Built once and shared by all instances. Other forms reach these members by the quoted names,
  // so a name changed here must change for its callers too.
  static const ui::Membri m = ui::MembriDi<F>()
                                  .Con(membri::ScalaEChiave<F>)
                                  .Leggi("obOk", &F::obOk)
                                  .Leggi("osTipoComp", &F::osTipoComp)
                                  .Leggi("osDataCompDa", &F::osDataCompDa)
                                  .Leggi("osDataCompA", &F::osDataCompA)
                                  .Chiama("mostra", &F::mostra)
                                  .Chiama("CalcolaImp", &F::CalcolaImp);
  return m;
}
