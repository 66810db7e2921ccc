// The matrix form's frame: controls, inputs and layouts, buttons, keys,
// totals and the closing sequence.
#include "levels/frmGestLivelli.h"

#include <exception>

#include "common/AziendaUtil.h"
#include "common/Comuni_Messaggi.h"
#include "common/FunVarie.h"
#include "common/Globali.h"
#include "common/frmMsgCom.h"
#include "levels/frmGestLivelli_Messaggi.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Testo.h"
#include "platform/ui/Disposizione.h"
#include "services/Impostazioni.h"

namespace {

using vb::FC;
bool Nome(const std::string& a, const char* b) { return vb::UgualeTesto(a, b); }

// Outer size of the form. The three framed panels take their width from it, and the status bar its
// width and top; the positions inside the panels are fixed numbers and do not follow.
constexpr long kLargh = 11040, kAlt = 8700;
// Heights of a text box and of a caption. The helpers in CreaControlli use them to line up a
// caption, a box and a blue value label on one row.
constexpr long kAltTesto = 300, kAltLab = 255;

}  // namespace

frmGestLivelli::frmGestLivelli() : ui::Form("frmGestLivelli") { CreaControlli(); }
frmGestLivelli::~frmGestLivelli() = default;

// Runs from the constructor, so the controls exist before Form_Load. One number ties together what
// belongs to one datum: label1(n) is its caption, txt(n) its box and lab(n) its description or
// value. Form_Load relies on this when it hides a datum by number.
void frmGestLivelli::CreaControlli() {
  SetCaption(messaggi::Testo(MsgGestLivelli::Titolo, {""}));
  Move(0, 0, kLargh, kAlt);
  SetBorderStyle(3);
  SetMaxButton(false);
  // With the preview on, Form_KeyDown sees a key before the control that has the focus. The
  // movement keys and F10 depend on it.
  SetKeyPreview(true);
  ui::Disposizione metti(*this, 1000);
  auto didascalia = [&](int n, const std::string& testo, ui::Controllo* cont, long x, long y,
                        long w) -> ui::Controllo& {
    ui::Controllo& c = metti(ui::Tipo::Label, "label1", n, cont, x, y + 30, w, kAltLab);
    c.SetCaption(testo);
    return c;
  };
  // The label is 15 lower and 30 shorter than a text box, so it sits centred on the box's row: 15
  // above, 270 of label and 15 below make the 300 of the box.
  auto etichetta = [&](int n, ui::Controllo* cont, long x, long y, long w) -> ui::Controllo& {
    ui::Controllo& c = metti(ui::Tipo::Label, "lab", n, cont, x, y + 15, w, kAltTesto - 30);
    c.SetForeColor(ui::vbBlue);
    return c;
  };
  auto campo = [&](int n, ui::Controllo* cont, long x, long y, long w) -> ui::Controllo& {
    return metti(ui::Tipo::TextBox, "txt", n, cont, x, y, w, kAltTesto);
  };

  // ---- header strip, display only
  ui::Controllo& fisso = metti(ui::Tipo::PictureBox, "picFisso", -1, nullptr, 60, 60, kLargh - 240, 1785);
  fisso.SetBorderStyle(1);
  // Disabling the container keeps the keyboard out of all the boxes in the strip at once.
  fisso.SetEnabled(false);
  // The rows are 345 apart: a box of 300 and a gap of 45.
  const long r0 = 45, r1 = 390, r2 = 735, r3 = 1080, r4 = 1425;
  didascalia(610, messaggi::Testo(MsgGestLivelli::EtichNumRif), &fisso, 60, r0, 1800);
  campo(610, &fisso, 1900, r0, 900);
  didascalia(620, messaggi::Testo(MsgGestLivelli::EtichDel), &fisso, 2880, r0, 400);
  campo(620, &fisso, 3300, r0, 1100);
  didascalia(630, messaggi::Testo(MsgGestLivelli::EtichTipoDoc), &fisso, 4520, r0, 900);
  campo(630, &fisso, 5440, r0, 600);
  etichetta(630, &fisso, 6100, r0, 4600);
  didascalia(650, messaggi::Testo(MsgGestLivelli::EtichDocum), &fisso, 60, r1, 1800);
  campo(640, &fisso, 1900, r1, 300);
  campo(650, &fisso, 2240, r1, 560);
  didascalia(660, messaggi::Testo(MsgGestLivelli::EtichDel), &fisso, 2880, r1, 400);
  campo(660, &fisso, 3300, r1, 1100);
  didascalia(690, messaggi::Testo(MsgGestLivelli::EtichRiferimCliente), &fisso, 4520, r1, 1500);
  campo(690, &fisso, 6100, r1, 4600);
  didascalia(670, messaggi::Testo(MsgGestLivelli::EtichClienteFornit), &fisso, 60, r2, 1800);
  campo(670, &fisso, 1900, r2, 1000);
  etichetta(670, &fisso, 2980, r2, 3600);
  etichetta(680, &fisso, 6660, r2, 4040);
  didascalia(700, messaggi::Testo(MsgGestLivelli::EtichListino), &fisso, 60, r3, 1800);
  campo(700, &fisso, 1900, r3, 600);
  didascalia(710, messaggi::Testo(MsgGestLivelli::EtichMoneta), &fisso, 2880, r3, 700);
  campo(710, &fisso, 3600, r3, 800);
  didascalia(720, messaggi::Testo(MsgGestLivelli::EtichCambio), &fisso, 4520, r3, 900);
  campo(720, &fisso, 5440, r3, 1200);
  didascalia(20, messaggi::Testo(MsgGestLivelli::EtichArticolo), &fisso, 60, r4, 1800);
  campo(20, &fisso, 1900, r4, 1600);
  etichetta(20, &fisso, 3580, r4, 3500);
  didascalia(21, messaggi::Testo(MsgGestLivelli::EtichUm), &fisso, 7160, r4, 300);
  campo(21, &fisso, 7500, r4, 500);
  etichetta(21, &fisso, 8040, r4, 1200);
  didascalia(22, messaggi::Testo(MsgGestLivelli::EtichCodIva), &fisso, 9300, r4, 700);
  etichetta(22, &fisso, 10020, r4, 600);
  // Locked stops typing but not SetText, which is how Form_Load fills these boxes.
  for (int n : {610, 620, 630, 640, 650, 660, 670, 690, 700, 710, 720, 20, 21}) txt(n).SetLocked(true);
  // Hidden keys of the line.
  campo(600, nullptr, 0, 0, 600).SetVisible(false);
  campo(10, nullptr, 0, 0, 600).SetVisible(false);

  // ---- the matrix
  ui::Controllo& main = metti(ui::Tipo::PictureBox, "PicMain", -1, nullptr, 60, 1905, kLargh - 240, 3300);
  main.SetBorderStyle(1);
  main.SetTabStop(false);
  ui::Controllo& l1 = metti(ui::Tipo::Label, "labLiv1", -1, &main, 0, 0, 1275, 255);
  l1.SetCaption(messaggi::Testo(MsgGestLivelli::EtichGruppoLiv1));
  l1.SetAlignment(1);
  metti(ui::Tipo::Label, "labLiv2", -1, &main, 0, 255, 1275, 255)
      .SetCaption(messaggi::Testo(MsgGestLivelli::EtichGruppoLiv2));
  // Three outer frames, for the horizontal headings, the vertical headings and the cells. Each
  // receives an inner picture below; the frame clips it, so the inner one can be larger than the
  // space on screen. The sizes given here are provisional, as the matrix is laid out during
  // Form_Load.
  for (const char* n : {"PicMaOriz", "PicMaVert", "PicMaLiv"})
    metti(ui::Tipo::PictureBox, n, -1, &main, 0, 0, 100, 100).SetTabStop(false);
  metti(ui::Tipo::PictureBox, "PicOriz", -1, &C("PicMaOriz"), 0, 0, 100, 100).SetTabStop(false);
  metti(ui::Tipo::PictureBox, "PicVert", -1, &C("PicMaVert"), 0, 0, 100, 100).SetTabStop(false);
  metti(ui::Tipo::PictureBox, "PicLivelli", -1, &C("PicMaLiv"), 0, 0, 100, 100).SetTabStop(false);
  // Just element 1 of each heading array, and of txtLiv below, is made here. The matrix needs an
  // element for each level and for each pair of levels.
  for (const char* n : {"labLivOriz", "labLivVert"}) {
    ui::Controllo& c = metti(ui::Tipo::Label, n, 1, &C(std::string(n) == "labLivOriz" ? "PicOriz" : "PicVert"), 0,
                             0, 795, 300);
    c.SetForeColor(ui::vbBlue);
    c.SetBorderStyle(1);
    c.SetAlignment(2);
  }
  ui::Controllo& cella = metti(ui::Tipo::TextBox, "txtLiv", 1, &C("PicLivelli"), 0, 0, 795, 300);
  cella.SetAlignment(1);
  // First in the tab order, so the keyboard starts in the matrix and not in the detail panel.
  cella.SetTabIndex(0);
  ui::Controllo& v = metti(ui::Tipo::VScrollBar, "VScr", -1, nullptr, 0, 0, 255, 1000);
  ui::Controllo& h = metti(ui::Tipo::HScrollBar, "HScr", -1, nullptr, 0, 0, 1000, 255);
  // The bars start hidden and with nothing to scroll, since the size of the matrix is not known
  // until the levels have been read.
  for (ui::Controllo* b : {&v, &h}) {
    b->SetVisible(false);
    b->SetLargeChange(5);
    b->SetSmallChange(1);
    b->SetMax(0);
    b->SetTabStop(false);
  }

  // ---- totals
  didascalia(270, messaggi::Testo(MsgGestLivelli::EtichQtaTotale), nullptr, 3300, 5265, 1400).SetAlignment(1);
  etichetta(270, nullptr, 4760, 5265, 1500).SetAlignment(1);
  // etichetta places a label 15 below the given top; this puts it back at exactly 5265.
  C("lab", 270).SetTop(5265);
  didascalia(280, messaggi::Testo(MsgGestLivelli::EtichTotArticolo), nullptr, 6600, 5265, 1400).SetAlignment(1);
  etichetta(280, nullptr, 8060, 5265, 1800).SetAlignment(1);

  // ---- detail panel of the current cell
  ui::Controllo& dett = metti(ui::Tipo::PictureBox, "picDett", 0, nullptr, 60, 5625, kLargh - 240, 1860);
  dett.SetBorderStyle(1);
  dett.SetTabStop(false);
  const long d0 = 60, d1 = 420, d2 = 780, d3 = 1140, d4 = 1500;
  didascalia(30, messaggi::Testo(MsgGestLivelli::EtichLivello1), &dett, 60, d0, 1200);
  campo(30, &dett, 1300, d0, 900);
  etichetta(30, &dett, 2260, d0, 2000);
  didascalia(40, messaggi::Testo(MsgGestLivelli::EtichLivello2), &dett, 60, d1, 1200);
  campo(40, &dett, 1300, d1, 900);
  etichetta(40, &dett, 2260, d1, 2000);
  // The two levels follow from the current cell and cannot be typed here.
  for (int n : {30, 40}) {
    txt(n).SetEnabled(false);
    txt(n).SetLocked(true);
  }
  didascalia(50, messaggi::Testo(MsgGestLivelli::EtichQuantita), &dett, 60, d2, 1200);
  // The quantity is a label in this panel because it is entered in the matrix cell.
  etichetta(50, &dett, 1300, d2, 1300).SetAlignment(1);
  didascalia(60, messaggi::Testo(MsgGestLivelli::EtichPrezzo), &dett, 4400, d0, 1200);
  campo(60, &dett, 5640, d0, 1300).SetAlignment(1);
  // The button bears the index of the box beside it. Click passes that index on to simulate F2 in
  // the box, so a help button with another number would act on the wrong field.
  metti(ui::Tipo::CommandButton, "ComHlp", 60, &dett, 6960, d0, 300, kAltTesto).SetCaption("..");
  didascalia(70, messaggi::Testo(MsgGestLivelli::EtichImporto), &dett, 4400, d1, 1200);
  campo(70, &dett, 5640, d1, 1300).SetAlignment(1);
  didascalia(80, messaggi::Testo(MsgGestLivelli::EtichScontoTot), &dett, 4400, d2, 1200);
  campo(80, &dett, 5640, d2, 1300);
  metti(ui::Tipo::CommandButton, "ComHlp", 80, &dett, 6960, d2, 300, kAltTesto).SetCaption("..");
  etichetta(80, &dett, 7320, d2, 900).SetAlignment(1);
  didascalia(90, messaggi::Testo(MsgGestLivelli::EtichScontoArt), &dett, 60, d3, 1200);
  campo(90, &dett, 1300, d3, 1200);
  didascalia(100, messaggi::Testo(MsgGestLivelli::EtichScontoQta), &dett, 2600, d3, 1000);
  campo(100, &dett, 3620, d3, 1200);
  didascalia(110, messaggi::Testo(MsgGestLivelli::EtichScontoTab), &dett, 4900, d3, 1000);
  campo(110, &dett, 5920, d3, 1200);
  didascalia(120, messaggi::Testo(MsgGestLivelli::EtichScontoCliente), &dett, 7200, d3, 1300);
  campo(120, &dett, 8520, d3, 1200);
  didascalia(220, messaggi::Testo(MsgGestLivelli::EtichQtaEvasa), &dett, 60, d4, 1200);
  etichetta(220, &dett, 1300, d4, 1300);
  didascalia(240, messaggi::Testo(MsgGestLivelli::EtichStato), &dett, 2600, d4, 1000);
  etichetta(240, &dett, 3620, d4, 1200);
  // Disabled because it reports the line's promotion state, set in Form_Load from osPromozione.
  ui::Controllo& pr = metti(ui::Tipo::CheckBox, "che", 175, &dett, 4900, d4, 1600, kAltTesto);
  pr.SetCaption(messaggi::Testo(MsgGestLivelli::ChePromozione));
  pr.SetEnabled(false);
  didascalia(130, messaggi::Testo(MsgGestLivelli::EtichDisponibilita), &dett, 8300, d0, 1200);
  etichetta(130, &dett, 9520, d0, 1000).SetAlignment(1);
  // The caption of lab(140) has number 142 because label1(140) is the negative stock warning just
  // below. Hiding or showing label1(140) therefore affects the warning and not this caption.
  didascalia(142, messaggi::Testo(MsgGestLivelli::EtichGiacenza), &dett, 8300, d1, 1200);
  etichetta(140, &dett, 9520, d1, 1000).SetAlignment(1);
  ui::Controllo& neg = didascalia(140, messaggi::Testo(MsgGestLivelli::EtichGiacenzaNegativa), &dett, 8300, d2, 2200);
  neg.SetForeColor(ui::vbRed);
  ui::Carattere grassetto;
  grassetto.Bold = true;
  neg.SetFont(grassetto);
  neg.SetVisible(false);

  // ---- buttons
  ui::Controllo& nm = didascalia(28, messaggi::Testo(MsgGestLivelli::EtichNonModificabile), nullptr, 60, 7605, 2400);
  nm.SetForeColor(ui::vbRed);
  nm.SetFont(grassetto);
  nm.SetVisible(false);
  metti(ui::Tipo::CommandButton, "comSalva", -1, nullptr, 4200, 7545, 1800, 375)
      .SetCaption(messaggi::Testo(MsgGestLivelli::ComSalva));
  metti(ui::Tipo::CommandButton, "comOk", -1, nullptr, 6120, 7545, 2100, 375)
      .SetCaption(messaggi::Testo(MsgGestLivelli::ComSalvaEdEsci));
  metti(ui::Tipo::CommandButton, "ComAnnulla", -1, nullptr, 8340, 7545, 2400, 375)
      .SetCaption(messaggi::Testo(MsgGestLivelli::ComEsciSenzaSalvare));

  // The 330 taken off the top is the bar's own height, so both must change together. The names of
  // the elements are the keys by which Messaggio and MsgPannello find them.
  ui::Controllo& stato = metti(ui::Tipo::StatusBar, "staMessaggi", -1, nullptr, 0, kAlt - 405 - 330, kLargh - 120, 330);
  stato.AggiungiElemento("TipOpe").Width = 1500;
  stato.AggiungiElemento("Messaggio").Width = 6500;
  stato.AggiungiElemento("Time").Width = 1200;
  stato.AggiungiElemento("Date").Width = 1500;
}

// Turns the kind of management into the set of header and detail fields to show. The nine values
// are positional and must follow the order in which Disposizione declares its members; two of them
// swapped would still compile and show the wrong fields.
frmGestLivelli::Disposizione frmGestLivelli::Layout(int16_t piTipoGest) {
  switch (piTipoGest) {
    case 2:
      return {true, false, true, false, true, false, true, false, false};
    case 3:
      return {true, false, true, false, true, false, false, false, false};
    case 5:
      return {false, true, false, true, false, true, true, false, true};
    case 6:
      return {false, false, true, false, false, false, true, true, false};
    case 0:
    case 1:
      return {false, false, true, true, false, true, true, false, false};
    // A number not listed above, such as 4, takes this layout too.
    default:
      return {true, false, true, true, false, true, true, false, false};
  }
}

void frmGestLivelli::AbilRw(int16_t piValore) {
  // Stored before Load, because Form_Load reads it to decide on the save buttons and on the
  // caption of the exit button.
  miAbilRw = piValore;
  // The first call loads the form, so the settings below are applied after Form_Load has done its
  // own and are not overwritten by it.
  if (!Caricata()) Load();
  label1(28).SetVisible(piValore == 0);
  C("comSalva").SetEnabled(piValore != 0);
  C("comOk").SetEnabled(piValore != 0);
  // "Non Modificabile" holds for the cells and the detail fields too: with
  // the save buttons gone they would still take the keyboard and drop what
  // is typed. The quantities stay readable in the greyed cells.
  C("PicLivelli").SetEnabled(piValore != 0);
  // Both conditions must hold: making the matrix writable does not open the panel where
  // obDisabTermPrz forbids changing prices.
  C("picDett", 0).SetEnabled(piValore != 0 && !obDisabTermPrz);
}

void frmGestLivelli::Form_Load() {
  const Globali& g = G();
  SetHelpContextID(21625);
  SetCaption(messaggi::Testo(MsgGestLivelli::Titolo, {osDecTitolo}));
  // The framework's first step, as every window of the program takes it:
  // the company in the caption and its colour, before the matrix's cells
  // exist (they keep the colours the matrix gives them).
  AziendaUtil::CaricaFormPri(*this, 0, 0, 0, 0, 0, 0, 0, 1, 1, "");
  // Both flags describe one opening of the window. Form_Unload uses them to decide whether to ask
  // for confirmation and whether to hand the totals back.
  mbSalvaEdEsci = false;
  mbSalvato = false;
  // With nothing to save, the exit button also loses its wording about leaving without saving.
  if (miAbilRw == 0) {
    C("comSalva").SetVisible(false);
    C("comOk").SetVisible(false);
    C("ComAnnulla").SetCaption(messaggi::Testo(MsgGestLivelli::ComEsci));
  }
  miEsitoCercaPrezzo = 0;
  // Hiding comes before disabling: a terminal that may not see prices loses the whole panel, one
  // that may not change them still sees it greyed.
  if (obDisabTermVisPrz)
    C("picDett", 0).SetVisible(false);
  else if (obDisabTermPrz)
    C("picDett", 0).SetEnabled(false);
  // Without an opener the header is filled from a default-built structure, so the code below needs
  // no further test for null.
  const DatiAperturaLivelli d = ofrmMain ? ofrmMain->DatiLivelli() : DatiAperturaLivelli{};
  const Disposizione lay = Layout(oiTipoGest);
  // Header by layout.
  if (!lay.perUtente) {
    txt(600).SetText(d.osAnno);
    txt(610).SetText(d.osNumRif);
    txt(630).SetText(d.osFattDocum);
    lab(630).SetCaption(d.osLabFattDocum);
  } else {
    // In this layout the reference number, document type and document boxes are hidden together
    // with their captions, and are not all filled.
    for (const char* n : {"label1"}) {
      C(n, 610).SetVisible(false);
      C(n, 630).SetVisible(false);
      C(n, 650).SetVisible(false);
    }
    for (int n : {610, 630, 650, 660}) txt(n).SetVisible(false);
    lab(630).SetVisible(false);
  }
  txt(620).SetText(d.osDataRif);
  if (lay.prefisso) txt(640).SetText(d.osPreDoc);
  else txt(640).SetVisible(false);
  txt(650).SetText(d.osNumDoc);
  txt(660).SetText(d.osDataDoc);
  // One box serves both kinds of document: it shows the supplier's reference or the customer's, as
  // the layout says.
  txt(690).SetText(lay.riferimForn ? d.osRiferimForn : d.osRiferimClie);
  // The opener's request counts only if the layout allows it as well.
  mbCercaListBase = lay.cercaListBase && d.obCercaListBase;
  txt(670).SetText(d.osIntest);
  lab(670).SetCaption(d.osIntRagSoc);
  lab(680).SetCaption(d.osIntRagSoc2);
  txt(700).SetText(d.osListino);
  txt(710).SetText(d.osMoneta);
  txt(720).SetText(d.osCambio);
  txt(10).SetText(osRigLiv);
  txt(20).SetText(osArticolo);
  lab(20).SetCaption(osDescArt);
  lab(22).SetCaption(d.osIva);
  txt(21).SetText(osUm);
  lab(21).SetCaption(osDescUm);
  C("che", 175).SetValue(vb::UgualeTesto(osPromozione, "S") ? 1 : 0);
  mbLiv2 = !FC().Vuoto(vb::Variant(d.osLivGruppo2));
  // Captions of the level groups: the caption beside each axis names the
  // group on it.
  const bool oriz = vb::UgualeTesto(osLiv1VertOriz, "O");
  ui::Controllo& gruppo1 = oriz ? C("labLiv1") : C("labLiv2");
  ui::Controllo& gruppo2 = oriz ? C("labLiv2") : C("labLiv1");
  // A local copy is passed, so osArticolo keeps its value whatever the call does with its
  // argument.
  std::string articolo = osArticolo;
  miNumGruppi = 0;
  // A failure here is shown and the load goes on with whatever number of groups is then known; it
  // starts from 0, which is treated as having no second level.
  try {
    AziendaUtil::LeggiGruppiLiv(articolo, gruppo1, gruppo2, miNumGruppi);
  } catch (...) {
    frmMsgCom::MsgErrfrm();
  }
  // With fewer than two groups the second axis caption and the second level's fields in the detail
  // panel disappear.
  if (miNumGruppi < 2) {
    gruppo2.SetVisible(false);
    label1(40).SetVisible(false);
    txt(40).SetVisible(false);
    lab(40).SetVisible(false);
  }
  // Copied after LeggiGruppiLiv has written the axis captions, so the detail panel names the
  // levels as the matrix does.
  label1(30).SetCaption(gruppo1.Caption());
  label1(40).SetCaption(gruppo2.Caption());
  if (!lay.evasoStato) {
    for (int n : {220, 240}) {
      label1(n).SetVisible(false);
      lab(n).SetVisible(false);
    }
  }
  txt(90).SetText(osDetScontoArt);
  txt(120).SetText(osDetScontoClie);
  txt(100).SetText(osDetScontoQta);
  txt(110).SetText(osDetScontoTab);
  txt(80).SetText(osDetScontoTot);
  // Customer and supplier discounts share field 120, so for a supplier only the caption changes.
  // Form_Unload copies the value to osDetScontoForn for the same reason.
  if (lay.scontoForn) label1(120).SetCaption(messaggi::Testo(MsgGestLivelli::EtichScontoFornitore));
  MostraScontoTot(false);
  PrepVetLiv();
  (void)g;
  // The framework's last step: the window and its fonts scaled to the
  // screen as the program's other windows are, before the matrix is laid
  // out on the scaled design.
  AziendaUtil::CaricaFormDop(*this, 0, 0, 0, 0, 0, 0, 1, 1);
  // msRifiuto holds a text when the matrix has been refused. The cells are then neither laid out
  // nor totalled, and Form_Unload uses the same test to close without questions.
  if (msRifiuto.empty()) {
    PrepMask();
    CalcTotDocum();
  }
  mbCaricata = true;
}

// ---- events

void frmGestLivelli::Click(ui::Controllo& c) {
  // Events arrive here for all controls and are told apart by name; the index then picks the
  // element within an array.
  if (Nome(c.Name(), "comSalva")) comSalva_Click();
  else if (Nome(c.Name(), "comOk")) comOk_Click();
  else if (Nome(c.Name(), "ComAnnulla")) ComAnnulla_Click();
  else if (Nome(c.Name(), "ComHlp")) FunVarie::SimulaTastoCampo(*this, c.Index(), ui::vbKeyF2, false);
}

void frmGestLivelli::GotFocus(ui::Controllo& c) {
  // The cells and the detail boxes have separate handlers, so the whole name is compared: "txtLiv"
  // must not be taken for "txt".
  if (Nome(c.Name(), "txtLiv")) txtLiv_GotFocus(c.Index());
  else if (Nome(c.Name(), "txt")) txt_GotFocus(c.Index());
}

void frmGestLivelli::LostFocus(ui::Controllo& c) {
  if (Nome(c.Name(), "txtLiv")) txtLiv_LostFocus(c.Index());
  else if (Nome(c.Name(), "txt")) txt_LostFocus(c.Index());
}

void frmGestLivelli::KeyUp(ui::Controllo& c, int& KeyCode, int Shift) {
  if (Nome(c.Name(), "txt")) txt_KeyUp(c.Index(), KeyCode, Shift);
}

void frmGestLivelli::Change(ui::Controllo& c) {
  if (Nome(c.Name(), "VScr")) VScr_Change();
  else if (Nome(c.Name(), "HScr")) HScr_Change();
}

const ui::Membri& frmGestLivelli::MembriPerNome() const {
  using F = frmGestLivelli;
  // Static, so the table is built at the first call and shared by all the forms of this type; it
  // holds pointers to members and no values. osKeySec and osParam are registered for reading,
  // while odRisVidVal has a setter that converts what it receives to a number.
  static const ui::Membri m =
      ui::MembriDi<F>()
          .Leggi("osKeySec", &F::osKeySec)
          .Campo("osRisVidKey", &F::osRisVidKey)
          .Proprieta("odRisVidVal", &F::odRisVidVal,
                     [](F& f, const vb::Variant& v) { f.odRisVidVal = FC().ValDouble(v); })
          .Leggi("osParam", &F::osParam);
  return m;
}

std::string frmGestLivelli::Messaggio() const {
  const ui::Controllo& s = C("staMessaggi");
  // The cast is needed because the method is const and the element is reached through a non-const
  // reference; only its caption is read.
  return const_cast<ui::Controllo&>(s).Elem("Messaggio").Caption;
}

void frmGestLivelli::MsgPannello(const std::string& psTesto) {
  ui::Controllo& s = C("staMessaggi");
  s.Elem("Messaggio").Caption = psTesto;
  // The caption is changed directly on the element, so the bar has to be told.
  s.ElementoCambiato();
}

// ---- totals

void frmGestLivelli::CalcTotDocum() {
  // Without cells there is nothing to add, and the labels keep what they show.
  if (Vuota()) return;
  const DatiAperturaLivelli d = ofrmMain ? ofrmMain->DatiLivelli() : DatiAperturaLivelli{};
  double qta = 0, importo = 0;
  // Both indices start at 1. Quantities are read from the cells' text and amounts from msImporto,
  // so the totals include what has been typed but not yet saved. IndDaEle turns the pair into the
  // index of the cell's text box.
  for (int16_t c1 = 1; c1 <= K1(); ++c1)
    for (int16_t c2 = 1; c2 <= K2(); ++c2) {
      qta += FC().ValDouble(vb::Variant(txtLiv(IndDaEle(c1, c2)).Text()));
      importo += FC().ValDouble(vb::Variant(msImporto[c1][c2]));
    }
  // This caption and the quantity below are also the figures Form_Unload converts back to numbers
  // and gives to the opener, so the masks must leave a text that ValDouble can read.
  lab(280).SetCaption(FC().MascheraNum(vb::Variant(importo), d.oiNumDecMon,
      {.schemaIntero = "#,##^", .segnoDecimale = "0"}));
  const int decQta = FC().ValInt(servizi::ParamDitta("Mag.NumDecQta"));
  lab(270).SetCaption(FC().MascheraNum(vb::Variant(qta), decQta, {.schemaIntero = "#,##0"}));
}

// ---- buttons and keys

void frmGestLivelli::comSalva_Click() {
  // Lets events still waiting be handled before the data is saved.
  ui::DoEvents();
  SalvaDati();
}

void frmGestLivelli::comOk_Click() {
  ui::DoEvents();
  // The window closes only if the save succeeded; otherwise it stays open with the data as typed.
  // The flag must be set before Unload, because Form_Unload reads it to skip the question about
  // leaving without saving.
  if (SalvaDati()) {
    mbSalvaEdEsci = true;
    Unload();
  }
}

// mbSalvaEdEsci is left unset, so a writable matrix asks for confirmation on the way out.
void frmGestLivelli::ComAnnulla_Click() { Unload(); }

void frmGestLivelli::Form_KeyDown(int& KeyCode, int Shift) {
  const bool semplice = Shift == 0, ctrl = Shift == ui::vbCtrlMask;
  const int16_t k1 = K1(), k2 = K2();
  const bool asse2 = NumTotLiv(2, false) > 0;
  int16_t c1 = miRigaCor, c2 = miColCor;
  bool sposta = false;
  // With no cells there is no current one to move from or to save, so the keys are left alone.
  if (Vuota()) return;
  // F10 saves and leaves. A key does not move the focus, so the exit handler of the active box is
  // called by hand; without it the value being typed would not be processed before the save.
  if (KeyCode == ui::vbKeyF10 && semplice) {
    if (miAbilRw == 0) return;
    try {
      ui::Controllo* a = ActiveControl();
      if (a && Nome(a->Name(), "txt")) txt_LostFocus(a->Index());
      else if (a && Nome(a->Name(), "txtLiv")) txtLiv_LostFocus(a->Index());
    } catch (...) {
      // Focus only: a box that cannot take it now (hidden, disabled, the window closing) leaves it
      // where it is.
    }
    // Zeroed before the save so that the key is not handled again by the control.
    KeyCode = 0;
    comOk_Click();
    return;
  }
  if (semplice) {
    switch (KeyCode) {
      // Steps back along the first index and, past its start, along the second, wrapping at the
      // very beginning. With k1 = 3 and k2 = 2, (1,2) goes to (3,1) and (1,1) to (3,2).
      case ui::vbKeyPageUp:
        sposta = true;
        if (--c1 < 1) {
          c1 = k1;
          if (--c2 < 1) c2 = k2;
        }
        break;
      // The reverse of Page Up: with the same sizes (3,1) goes to (1,2) and (3,2) back to (1,1).
      // Without a second axis the second index stays at 1.
      case ui::vbKeyPageDown:
        sposta = true;
        if (++c1 > k1) {
          c1 = 1;
          c2 = asse2 && c2 < k2 ? static_cast<int16_t>(c2 + 1) : int16_t{1};
        }
        break;
      // Up and Down run along the second index first, so they have a meaning only with a second
      // axis; otherwise the key passes on unhandled. With k1 = 3 and k2 = 2, (2,1) goes up to
      // (1,2).
      case ui::vbKeyUp:
        if (!asse2) break;
        sposta = true;
        if (--c2 < 1) {
          c2 = k2;
          if (--c1 < 1) c1 = k1;
        }
        break;
      // The reverse of Up: (1,2) goes down to (2,1), and (3,2) wraps to (1,1).
      case ui::vbKeyDown:
        if (!asse2) break;
        sposta = true;
        if (++c2 > k2) {
          c2 = 1;
          c1 = c1 < k1 ? static_cast<int16_t>(c1 + 1) : int16_t{1};
        }
        break;
      case ui::vbKeyHome:
        sposta = true;
        c1 = c2 = 1;
        break;
      case ui::vbKeyEnd:
        sposta = true;
        c1 = k1;
        c2 = k2;
        break;
      // Switches between the matrix and the detail panel. From a detail box it returns to the
      // current cell; from a cell it goes to the price, provided the panel is visible and enabled,
      // since a hidden or disabled box cannot take the focus.
      case ui::vbKeyF6: {
        ui::Controllo* a = ActiveControl();
        if (a && Nome(a->Name(), "txt")) {
          txtLiv(IndDaEle(miRigaCor, miColCor)).SetFocus();
        } else if (a && Nome(a->Name(), "txtLiv") && C("picDett", 0).Visible() && C("picDett", 0).Enabled()) {
          txt(60).SetFocus();
          ui::Controllo& cella = txtLiv(IndDaEle(miRigaCor, miColCor));
          // Leaving the cell would remove its focus colour, so it is put back to show which cell
          // the panel refers to. A cell marked as an error keeps its colour.
          if (cella.BackColor() != G().glColoreErrore) cella.SetBackColor(G().glColBackGotFocus);
        }
        break;
      }
      default:
        break;
    }
  } else if (ctrl) {
    // With Ctrl the move goes to the edge along one index and leaves the other alone: with k1 = 3,
    // Ctrl+Page Down takes (1,2) to (3,2).
    switch (KeyCode) {
      case ui::vbKeyPageUp:
        sposta = true;
        c1 = 1;
        break;
      case ui::vbKeyPageDown:
        sposta = true;
        c1 = k1;
        break;
      case ui::vbKeyUp:
        if (!asse2) break;
        sposta = true;
        c2 = 1;
        break;
      case ui::vbKeyDown:
        if (!asse2) break;
        sposta = true;
        c2 = k2;
        break;
      default:
        break;
    }
  }
  // A movement key is consumed here, so Home or End changes cell and does not also move the cursor
  // inside the text.
  if (sposta) {
    FocusLiv(c1, c2);
    KeyCode = 0;
    return;
  }
  // A result of 1 means the key has been dealt with; otherwise it is offered to the toolbar keys.
  if (AziendaUtil::GestKeyDown({.piKeyCode = KeyCode, .piShift = Shift, .pgForm = *this}) == 1) return;
  std::string tasto, tastoAlt;
  AziendaUtil::GestTastiBarra({.piKeyCode = KeyCode, .piShift = Shift, .pgForm = *this, .psTasto = tasto,
                               .psTastoAlt = tastoAlt, .pbRicercaDopoSalva = false});
}

void frmGestLivelli::Form_KeyPress(int& KeyAscii) {
  KeyAscii = AziendaUtil::GestKeyPress({.piKeyAscii = KeyAscii, .pgForm = *this});
}

// ---- closing

void frmGestLivelli::Form_Unload(int& Cancel) {
  // A matrix refused at load, or the program's end: nothing to hand back.
  if (miAbilRw != 0 && msRifiuto.empty()) {
    // Closing step 1 keeps the line from losing its quantity: once a line
    // has stored rows, it may not be left without any. A line that had
    // none before the matrix opened (and still has none) is left as it was.
    bool nessuna = false;
    // If the check itself fails the answer is taken as no, so that an error cannot keep the window
    // from closing.
    try {
      nessuna = NoDatiMem();
    } catch (...) {
      nessuna = false;
    }
    if (nessuna && mbSalvato) {
      frmMsgCom::msgCom(messaggi::Testo(MsgGestLivelli::NessunLivelloConQuantita));
      Cancel = 1;
      return;
    }
    // Reached also after a plain save, since only comOk_Click sets the flag. An answer other than
    // 1 sets Cancel, which keeps the window open.
    if (!mbSalvaEdEsci) {
      if (frmMsgCom::msgCom(messaggi::Testo(MsgGestLivelli::UscitaSenzaSalvare), messaggi::Testo(MsgComuni::ComBoxOk),
                            messaggi::Testo(MsgComuni::ComBoxAnnulla)) != 1) {
        Cancel = 1;
        return;
      }
    }
  }
  // Kept in a local so that both calls below go to the same opener, even if ofrmMain changes
  // during the first.
  ApriLivelli* opener = ofrmMain;
  // mbSalvato counts as well: data saved earlier with the save button must reach the opener even
  // if the user then leaves by the exit button.
  if (miAbilRw == 1 && (mbSalvaEdEsci || mbSalvato) && opener) {
    // Set before the call, because the opener receives this form and can read its discounts.
    osDetScontoForn = osDetScontoClie;
    try {
      opener->AggQtaPrzLivelli(FC().ValDouble(vb::Variant(lab(270).Caption())),
                               FC().ValDouble(vb::Variant(lab(280).Caption())), *this);
    } catch (...) {
      frmMsgCom::MsgErrfrm();
    }
  }
  // Runs for each closing that was not cancelled, including a read-only or refused matrix. It has
  // its own try, so an error while handing back the totals does not prevent it.
  if (opener) {
    try {
      opener->DopoGestLivelli();
    } catch (...) {
      frmMsgCom::MsgErrfrm();
    }
  }
}
