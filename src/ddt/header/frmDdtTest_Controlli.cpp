// The controls of "Gestione Ddt" and their places. From the top: the
// toolbar, the key strip `picTest` (year and reference number) with the
// year buttons, then the data container `PicDett` that the bar switches on
// and off: the header strip `PicMain`, the tab strip `TasPagine` with its
// six pages `PicPagine`(0..5) and the red marker `PicEvid`(0), the totals
// strip `picTotPrz`; under it the read-only grid of the lines `dbgDett` and
// the status bar. Geometry in twips, for a window of 12000 x 8700 that the
// load maximises.
//
// Every bound field is `txt`(n) or `lab`(n) with its field number n; the
// caption beside it is `label1`(n), the look-up button `ComHlp`(n), the
// description of a code `lab`(n), and the check or combo box that sets a
// hidden box `che`(n) / `cob`(n). Hidden bound boxes sit on the container
// of their field, invisible.
#include <string>
#include <tuple>
#include <vector>

#include "ddt/header/frmDdtTest.h"
#include "ddt/header/frmDdtTest_Messaggi.h"
#include "platform/barre/Comandi.h"
#include "platform/linguaggio/TestiMessaggi.h"
#include "platform/ui/Griglia.h"

namespace {

// The header's field numbers and captions by name, for the helpers outside
// the window.
using enum CampiTest::Campo;
using enum CampiTest::Didascalia;
// The captions, by their name in the window's table of texts.
using M = MsgDdtTest;

// A tooltip of the table as the static rows of the toolbar keep it: the
// table's texts live as long as the program.
constexpr const char* Suggerimento(M n) { return kMsgDdtTest[static_cast<size_t>(n)].testo.data(); }

// Rows of fields: a text box of kAltTesto on a pitch of kPasso; captions and
// value labels sit a little lower so that their text lines up with the box.
constexpr long kPasso = 350;
constexpr long kMargine = 60;
constexpr long kAltTesto = 315;
constexpr long kAltLab = 255;
constexpr long kScostaLab = 45;
constexpr long kAltValore = 285;
constexpr long kScostaValore = 15;
constexpr long kAltRigaTesto = 210;
constexpr long kLargHlp = 270;
constexpr long kSpazio = 30;

long Riga(int r) { return kMargine + r * kPasso; }

const ui::Carattere kGrassetto = [] {
  ui::Carattere c;
  c.Bold = true;
  return c;
}();

// Creates the controls in tab order, each on the container in force.
class Disegno {
 public:
  explicit Disegno(frmDdtTest& f) : f_(f) {}

  ui::Controllo* cont = nullptr;

  template <class T = ui::Controllo>
  T& Metti(ui::Tipo t, const std::string& nome, int indice, long x, long y, long w, long h) {
    T& c = f_.Crea<T>(t, nome, indice);
    if (cont) c.SetContainer(cont);
    c.Move(x, y, w, h);
    c.SetTabIndex(tab_++);
    return c;
  }

  // A caption `label1`(n).
  ui::Controllo& Cap(int n, const std::string& testo, long x, int r, long w) {
    auto& c = Metti(ui::Tipo::Label, "label1", n, x, Riga(r) + kScostaLab, w, kAltLab);
    c.SetCaption(testo);
    return c;
  }
  ui::Controllo& Cap(int n, M testo, long x, int r, long w) { return Cap(n, messaggi::Testo(testo), x, r, w); }
  // A text box `txt`(n).
  ui::Controllo& Txt(int n, long x, int r, long w) {
    return Metti(ui::Tipo::TextBox, "txt", n, x, Riga(r), w, kAltTesto);
  }
  // The look-up button `ComHlp`(n) right after a box.
  ui::Controllo& Hlp(int n, long x, int r) {
    auto& c = Metti(ui::Tipo::CommandButton, "ComHlp", n, x, Riga(r), kLargHlp, kAltTesto);
    c.SetCaption("..");
    c.SetTabStop(false);
    return c;
  }
  // A value label `lab`(n): a description, blue text of one line beside
  // its field (a label wraps at words, so a longer text is cut at the end
  // rather than showing half of a second line), or a bound value in a box.
  ui::Controllo& Lab(int n, long x, int r, long w, bool descrizione = true) {
    if (descrizione) {
      auto& c = Metti(ui::Tipo::Label, "lab", n, x, Riga(r) + kScostaLab, w, kAltRigaTesto);
      c.SetForeColor(ui::vbBlue);
      return c;
    }
    auto& c = Metti(ui::Tipo::Label, "lab", n, x, Riga(r) + kScostaValore, w, kAltValore);
    c.SetBackColor(ui::vbWindowBackground);
    c.SetBorderStyle(1);
    return c;
  }
  // A bound number shown in a label, right-aligned.
  ui::Controllo& Num(int n, long x, int r, long w) {
    auto& c = Lab(n, x, r, w, false);
    c.SetAlignment(1);
    return c;
  }
  // Caption, box, button and description of a coded field; the x of the
  // caption, the widths of caption, box and description (0 none).
  long Codice(int n, M testo, long x, int r, long wCap, long wTxt, long wLab, bool hlp = true) {
    Cap(n, testo, x, r, wCap);
    long p = x + wCap + kSpazio;
    Txt(n, p, r, wTxt);
    p += wTxt;
    if (hlp) {
      Hlp(n, p + kSpazio, r);
      p += kSpazio + kLargHlp;
    }
    if (wLab > 0) {
      Lab(n, p + kSpazio, r, wLab);
      p += kSpazio + wLab;
    }
    return p;
  }
  // A caption and the check box `che`(n) beside it.
  ui::Controllo& Che(int n, M testo, long x, int r, long wCap) {
    Cap(n, testo, x, r, wCap);
    auto& c = Metti(ui::Tipo::CheckBox, "che", n, x + wCap + kSpazio, Riga(r) + kScostaValore, 300, kAltValore);
    c.SetCaption("");
    return c;
  }
  // A caption and the drop-down list `cob`(n) with its items.
  ui::Controllo& Cob(int n, M testo, long x, int r, long wCap, long w, const std::vector<M>& voci) {
    Cap(n, testo, x, r, wCap);
    auto& c = Metti(ui::Tipo::ComboBox, "cob", n, x + wCap + kSpazio, Riga(r), w, kAltTesto);
    c.SetStyle(2);
    for (M v : voci) c.AddItem(messaggi::Testo(v));
    return c;
  }
  // A bound box that the user never sees.
  ui::Controllo& Nascosto(int n) {
    auto& c = Metti(ui::Tipo::TextBox, "txt", n, 0, 0, 600, kAltTesto);
    c.SetVisible(false);
    c.SetTabStop(false);
    return c;
  }
  // A container (picture box or frame).
  ui::Controllo& Contenitore(ui::Tipo t, const std::string& nome, int indice, long x, long y, long w, long h) {
    auto& c = Metti(t, nome, indice, x, y, w, h);
    c.SetTabStop(false);
    return c;
  }

 private:
  frmDdtTest& f_;
  int tab_ = 0;
};

// ---------------------------------------------------------------- strips

void BarraComandi(Disegno& d, long larghezza) {
  auto& tb = d.Metti(ui::Tipo::Toolbar, "tolComPag", -1, 0, 0, larghezza, 420);
  // The bar shows pictures alone.
  barre::MettiBottoni(tb, frmDdtTest::Bottoni(), barre::Didascalie::kNo);
}

// The pictures of the toolbar, by key; the window's own commands are the
// pictures 16 to 21 of the list.
void Immagini(Disegno& d) {
  auto& il = d.Metti(ui::Tipo::ImageList, "ImagePiccole", -1, 0, 0, 0, 0);
  const std::vector<std::pair<const char*, const char*>> immagini = {
      {"Ricerca", "edit-find"},     {"Salva", "document-save"},     {"Cancella", "edit-delete"},
      {"Annulla", "edit-undo"},     {"Duplica", "edit-copy"},       {"VarKey", "go-top"},
      {"Lista", "view-list-details"}, {"ListaInd", "go-up"},        {"ListaAvanti", "go-down"},
      {"Inizio", "go-first"},       {"Precedente", "go-previous"},  {"Successivo", "go-next"},
      {"Fine", "go-last"},          {"Chiudi", "window-close"},     {"Menu", "go-home"},
      {"Dettaglio", "document-open"}, {"Spese", "accessories-calculator"}, {"Stampa", "document-print"},
      {"Ripristino", "document-revert"}, {"RipEvasione", "edit-redo"}, {"CalcVuoti", "list-add"},
  };
  for (const auto& [key, img] : immagini) il.AggiungiElemento(key).Image = img;
}

void StrisciaChiave(Disegno& d) {
  d.cont = &d.Contenitore(ui::Tipo::PictureBox, "picTest", -1, kMargine, 480, 3510, 435);
  // The strip is one row high: its boxes sit at its top margin.
  d.Cap(kAnno, M::EtichAnnoRif, 60, 0, 870).SetTop(105);
  d.Txt(kAnno, 960, 0, 600).SetTop(45);
  d.Cap(kNumRif, M::EtichNumRif, 1650, 0, 870).SetTop(105);
  d.Txt(kNumRif, 2550, 0, 900).SetTop(45);
  d.cont = nullptr;

  // First and last DDT of the year typed in the key strip.
  auto& prima = d.Metti(ui::Tipo::CommandButton, "ComAnno", 0, 3660, 540, 330, kAltTesto);
  prima.SetCaption("<");
  prima.SetToolTipText(messaggi::Testo(M::SuggPrimoDdtAnno));
  prima.SetTabStop(false);
  auto& testo = d.Metti(ui::Tipo::Label, "labAnno", -1, 4020, 585, 1380, kAltLab);
  testo.SetCaption(messaggi::Testo(M::EtichInizioFineAnno));
  testo.SetAlignment(2);
  auto& ultima = d.Metti(ui::Tipo::CommandButton, "ComAnno", 1, 5430, 540, 330, kAltTesto);
  ultima.SetCaption(">");
  ultima.SetToolTipText(messaggi::Testo(M::SuggUltimoDdtAnno));
  ultima.SetTabStop(false);

  // Shown by the display of the customer when its notes ask for attention.
  auto& note = d.Metti(ui::Tipo::Label, "labNoteCliente", -1, 6000, 570, 1500, 300);
  note.SetCaption(messaggi::Testo(M::EtichAvvisoNoteCliente));
  note.SetFont(kGrassetto);
  note.SetForeColor(ui::vbRed);
  note.SetVisible(false);
}

void StrisciaTestata(Disegno& d, long larghezza) {
  d.cont = &d.Contenitore(ui::Tipo::PictureBox, "PicMain", -1, kMargine, 0, larghezza, 790);
  // Row 0: date, document type, printed number and date, warehouse movement.
  d.Cap(kDataRif, M::EtichDataRif, 60, 0, 870);
  d.Txt(kDataRif, 960, 0, 1110);
  d.Codice(kFattDocumento, M::EtichTipoDoc, 2130, 0, 870, 600, 2310);
  d.Cap(kPreDoc, M::EtichDocumento, 6300, 0, 1050);
  d.Txt(kPreDoc, 7380, 0, 450);
  d.Txt(kNumDoc, 7860, 0, 690);
  d.Cap(kDataDoc, M::EtichDel, 8610, 0, 300);
  d.Txt(kDataDoc, 8940, 0, 1110);
  d.Cap(kNumMovim, M::EtichMov, 10110, 0, 420);
  d.Num(kAnnoMovim, 10560, 0, 480);
  d.Num(kNumMovim, 11070, 0, 630);
  // Row 1: addressee, customer's order reference, state.
  d.Codice(kIntestatario, M::EtichClienteFornit, 60, 1, 1290, 1200, 3090);
  auto& chiuso = d.Metti(ui::Tipo::Label, "lab", kChiuso, 6060, Riga(1) + kScostaLab, 600, kAltLab);
  chiuso.SetCaption(messaggi::Testo(M::EtichChiuso));
  chiuso.SetFont(kGrassetto);
  chiuso.SetForeColor(ui::vbRed);
  chiuso.SetVisible(false);
  d.Cap(kRifCli, M::EtichRifOrdCliente, 6720, 1, 1410);
  d.Txt(kRifCli, 8160, 1, 1830);
  auto& stato = d.Metti(ui::Tipo::Label, "lab", kStato, 10080, Riga(1) + kScostaValore, 1620, kAltValore);
  stato.SetFont(kGrassetto);
  stato.SetForeColor(ui::vbRed);
  stato.SetAlignment(2);
  for (int n : {kTipo, kStato, kProvenienza}) d.Nascosto(n);
}

// ---------------------------------------------------------------- pages

// (1) Cliente: the addressee's data, the fields of payment and VAT, the
// flags, the declaration of intent.
void PaginaCliente(Disegno& d) {
  // The customer, as the display of the addressee fills it.
  constexpr long wCapA = 1500, xvA = 60 + wCapA + kSpazio, wValA = 3450 - xvA;
  d.Lab(kRagSoc2Cli, 60, 0, 3390);
  d.Cap(kIndirizzoCli, M::EtichIndirizzo, 60, 1, wCapA);
  d.Lab(kIndirizzoCli, xvA, 1, wValA);
  d.Lab(kLocalitaCli, xvA, 2, wValA);
  d.Cap(kPIvaCodFisc, M::EtichPIvaCodFisc, 60, 3, wCapA);
  d.Lab(kPIvaCodFisc, xvA, 3, wValA);
  d.Cap(kTelefono, M::EtichTelefono, 60, 4, wCapA);
  d.Lab(kTelefono, xvA, 4, wValA);
  d.Cap(kRischio, M::EtichRischio, 60, 5, wCapA);
  d.Lab(kRischio, xvA, 5, 420);
  d.Cap(kFido, M::EtichFido, 2100, 5, 450).SetVisible(false);
  d.Num(kFido, 2580, 5, 870).SetVisible(false);
  d.Che(kPrezziIvati, M::EtichPrezziIvati, 60, 6, 1020);
  d.Che(kIvaSosp, M::EtichIvaSospesa, 1620, 6, 1110);
  auto& scaduti = d.Metti(ui::Tipo::Label, "lab", kScaduti, 60, Riga(7), 3390, kAltTesto);
  scaduti.SetCaption(messaggi::Testo(M::EtichScaduti));
  scaduti.SetFont(kGrassetto);
  scaduti.SetForeColor(ui::vbRed);
  scaduti.SetBorderStyle(1);
  scaduti.SetAlignment(2);
  scaduti.SetVisible(false);

  // Prices, payment, bank, VAT, warehouses, discounts.
  constexpr long x = 3540, wCap = 1620, wTxt = 600, wLab = 1710;
  d.Codice(kListino, M::EtichListino, x, 0, wCap, wTxt, wLab);
  d.Codice(kPagamento, M::EtichCondPag, x, 1, wCap, wTxt, wLab);
  d.Codice(kBanca, M::EtichBanca, x, 2, wCap, wTxt, wLab);
  d.Codice(kIva, M::EtichIva, x, 3, wCap, wTxt, wLab);
  d.Codice(kMagazzProv, M::EtichMagMovimentato, x, 4, wCap, wTxt, wLab);
  d.Codice(kMagazzDest, M::EtichMagDestinazione, x, 5, wCap, wTxt, wLab);
  for (const char* nome : {"label1", "txt", "ComHlp", "lab"}) d.cont->Parent().C(nome, kMagazzDest).SetVisible(false);
  // Two pairs a row.
  d.Cap(kScontoCli, M::EtichScontoCliente, x, 6, 1290);
  d.Txt(kScontoCli, 4860, 6, 720);
  d.Cap(kScontoPag, M::EtichScontoPag, 5640, 6, 1140);
  d.Txt(kScontoPag, 6810, 6, 660);
  d.Cap(kAcconto, M::EtichAcconto, x, 7, 1290);
  d.Txt(kAcconto, 4860, 7, 720);
  d.Cap(kPercRitAcc, M::EtichPercRitAcc, 5640, 7, 1140);
  d.Txt(kPercRitAcc, 6810, 7, 660);

  // The declaration of intent of the addressee.
  constexpr long xd = 7920, wd = 11640 - xd;
  ui::Controllo* pagina = d.cont;
  auto& cornice = d.Contenitore(ui::Tipo::Frame, "fraDicIntenti", -1, xd, 0, wd, Riga(6) - kSpazio);
  cornice.SetCaption(messaggi::Testo(M::CorniceDicIntenti));
  d.cont = &cornice;
  // Tighter rows inside the frame, under its title.
  auto riga = [](int r) { return 300 + r * 300L; };
  d.Cap(kPdcDicIntenti, M::EtichCodice, 90, 0, 600).SetTop(riga(0) + kScostaLab);
  d.Txt(kPdcDicIntenti, 720, 0, 750).SetTop(riga(0));
  d.Hlp(kPdcDicIntenti, 1500, 0).SetTop(riga(0));
  // The description has the frame's width on a row of its own: beside the
  // code it would be cut after a dozen letters.
  d.Lab(kPdcDicIntenti, 90, 0, wd - 180).SetTop(riga(1) + kScostaLab);
  const long meta = wd / 2;
  const std::vector<std::tuple<int, M, long, int>> importi = {{kDicFatture, M::EtichDicFatture, 90, 2},
                                                              {kDicDdt, M::EtichDicDdt, meta, 2},
                                                              {kDicOrdini, M::EtichDicOrdini, 90, 3},
                                                              {kDicImporto, M::EtichDicImporto, meta, 3},
                                                              {kDicResiduo, M::EtichDicResiduo, 90, 4}};
  for (const auto& [n, testo, xi, r] : importi) {
    d.Cap(n, testo, xi, 0, 720).SetTop(riga(r) + kScostaLab);
    auto& valore = d.Lab(n, xi + 750, 0, meta - 900);
    valore.SetTop(riga(r) + kScostaLab);
    valore.SetAlignment(1);
  }
  d.Cap(kLetteraIntenti, M::EtichLetteraIntenti, 90, 0, 1440).SetTop(riga(5) + kScostaLab);
  d.Lab(kLetteraIntenti, 1560, 0, wd - 1650).SetTop(riga(5) + kScostaLab);
  d.cont = pagina;

  d.Che(kDaFatturare, M::EtichDaFatturare, xd, 6, 1140);
  d.Che(kRagRB, M::EtichRaggrRicevute, xd + 1560, 6, 1410).SetEnabled(false);
  d.Che(kScoPagSuDett, M::EtichScoPagSuDett, xd, 7, 1770);

  for (int n : {kPrezziIvati, kScoPagSuDett, kRagRB, kRagOrd, kIvaSosp, kDaFatturare, kInterno, kTrasferito})
    d.Nascosto(n);
}

// (2) Altri Dati: currency and rate, DDT options, contract, agents,
// language, fixed notes, movements, personalised descriptions.
void PaginaAltri(Disegno& d) {
  constexpr long wCap = 1200, xa = 60, xv = xa + wCap + kSpazio;
  d.Codice(kMoneta, M::EtichMoneta, xa, 0, wCap, 600, 1800);
  const long dopoCambio = d.Codice(kCambio, M::EtichCambio, xa, 1, wCap, 1500, 0);
  d.Lab(kCambio, dopoCambio + kSpazio, 1, 1200).SetVisible(false);
  auto& prezzi = d.Cob(kPrezzoDDT, M::EtichPrezziInDdt, xa, 2, wCap, 2400,
                       {M::VocePrezzoDdtNo, M::VocePrezzoDdtPrezziSconti, M::VocePrezzoDdtPrezzi, M::VocePrezzoDdtNetti,
                        M::VocePrezzoDdtIvato, M::VocePrezzoDdtPiuIva, M::VocePrezzoDdtTotale});
  for (int i = 0; i < prezzi.ListCount(); ++i) prezzi.SetItemData(i, i);
  auto& ragg = d.Cob(kRagDDT, M::EtichRaggrDoc, xa, 3, wCap, 3630,
                     {M::VoceRagDdtSi, M::VoceRagDdtNo, M::VoceRagDdtRigaArticolo, M::VoceRagDdtFattDest,
                      M::VoceRagDdtRigaFattDest, M::VoceRagDdtOrdine, M::VoceRagDdtContratto});
  for (int i = 0; i < ragg.ListCount(); ++i) ragg.SetItemData(i, i);
  // The source order, shown only for the grouping "by order".
  d.Cap(kOrdAnno, M::EtichOrdProv, xa, 4, wCap).SetVisible(false);
  d.Num(kOrdAnno, xv, 4, 480).SetVisible(false);
  d.Cap(kOrdNumRif, "/", xv + 510, 4, 150).SetVisible(false);
  d.Num(kOrdNumRif, xv + 690, 4, 750).SetVisible(false);
  d.Che(430, M::EtichAddebitoBolli, 3060, 4, 1380).SetEnabled(false);
  const long fine = d.Codice(kContratto, M::EtichContratto, xa, 5, wCap, 900, 2280);
  auto& segno = d.Metti(ui::Tipo::Label, "label1", kMarcaContratto, fine + kSpazio, Riga(5), 180, kAltTesto);
  segno.SetCaption("*");
  ui::Carattere grande;
  grande.Size = 9.75;
  segno.SetFont(grande);
  segno.SetForeColor(ui::vbRed);
  segno.SetVisible(false);
  d.Cap(kCIG, M::EtichCig, xa, 6, wCap);
  d.Txt(kCIG, xv, 6, 1500);
  d.Cap(kCUP, M::EtichCup, 2880, 6, 480);
  d.Txt(kCUP, 3390, 6, 1650);
  d.Cap(kAnnoMovimRientro, M::EtichMovRientro, xa, 7, wCap);
  d.Num(kAnnoMovimRientro, xv, 7, 480);
  d.Num(kNumMovimRientro, xv + 510, 7, 750);
  d.Che(460, M::EtichAddebitoSpese, 3060, 7, 1380).SetEnabled(false);

  constexpr long xb = 5160, wCapB = 1080, xvb = xb + wCapB + kSpazio;
  const std::vector<M> provv = {M::VoceTipoProvvNo, M::VoceTipoProvvArticolo, M::VoceTipoProvvCliente,
                                M::VoceTipoProvvAgente};
  d.Codice(kAgente1, M::EtichAgente, xb, 0, wCapB, 660, 3300);
  d.Num(kProvvAgente1, 10620, 0, 1020);
  d.Cap(kPercProvv1, M::EtichPercProvv, xb, 1, wCapB);
  d.Txt(kPercProvv1, xvb, 1, 900);
  d.Cob(kTipoProvv, M::EtichEstrazProvv, 7290, 1, 1200, 1500, provv);
  d.Codice(kAgente2, M::EtichAgente2, xb, 2, wCapB, 660, 3300);
  d.Num(kProvvAgente2, 10620, 2, 1020);
  d.Cap(kPercProvv2, M::EtichPercProvv, xb, 3, wCapB);
  d.Txt(kPercProvv2, xvb, 3, 900);
  d.Cob(kTipoProvv2, M::EtichEstrazProvv, 7290, 3, 1200, 1500, provv);
  d.Codice(kLingua, M::EtichLingua, xb, 4, wCapB, 660, 3300);
  d.Cap(kNumNota1, M::EtichNoteFisse, xb, 5, wCapB);
  long x = xvb;
  for (int n : {kNumNota1, kNumNota2, kNumNota3}) {
    d.Txt(n, x, 5, 450);
    d.Hlp(n, x + 450 + kSpazio, 5);
    d.Lab(n, x + 450 + kLargHlp + 2 * kSpazio, 5, 930);
    x += 450 + kLargHlp + 930 + 5 * kSpazio;
  }
  d.Cap(kAnnoMovProd, M::EtichMovProd, xb, 6, wCapB);
  d.Num(kAnnoMovProd, xvb, 6, 480);
  d.Num(kNumMovProd, xvb + 510, 6, 750);
  d.Cap(kAnnoMovDiBa, M::EtichMovDiBa, 7860, 6, 960);
  d.Num(kAnnoMovDiBa, 8850, 6, 480);
  d.Num(kNumMovDiBa, 9360, 6, 750);
  // Captioned at load from the personal texts; hidden without one.
  x = xb;
  for (int n : {kDescPers1, kDescPers2, kDescPers3}) {
    d.Cap(n, "", x, 7, 900).SetVisible(false);
    d.Txt(n, x + 900 + kSpazio, 7, 1200).SetVisible(false);
    x += 2190;
  }
  for (int n : {kPrezzoDDT, kRagDDT, kTipoProvv, kTipoProvv2}) d.Nascosto(n);
}

// (3) Note Testata: the header's note and how it is printed and evaded.
void PaginaNote(Disegno& d, long larghezza, long altezza) {
  d.Che(kStampoNota, M::EtichStampaNote, 60, 0, 2490);
  d.Cob(kEvasioneNota, M::EtichEvasioneNota, 3120, 0, 1680, 4320,
        {M::VoceEvasioneNotaNo, M::VoceEvasioneNotaConStampa, M::VoceEvasioneNotaSenzaStampa});
  auto& nota = d.Txt(kNota, 60, 1, larghezza - 120);
  nota.SetMultiLine(true);
  nota.SetHeight(altezza - Riga(1) - kMargine);
  for (int n : {kStampoNota, kEvasioneNota}) d.Nascosto(n);
}

// (4) Dati Accompagnamento: destination, carrier, transport data. The
// visible boxes of a destination or carrier without a code are typed here
// and copied into their hidden bound partners.
void PaginaAccompagnamento(Disegno& d) {
  constexpr long wCap = 1140, wTxt = 2460;
  auto indirizzo = [&](long x, int codice, int rag, int rag2, int via, int cap, int loc, int pr, M titolo) {
    const long xv = x + wCap + kSpazio;
    d.Cap(codice, titolo, x, 0, wCap);
    d.Txt(codice, xv, 0, 750);
    d.Hlp(codice, xv + 750 + kSpazio, 0);
    d.Cap(rag, M::EtichRagSoc, x, 1, wCap);
    d.Txt(rag, xv, 1, wTxt);
    int r = 2;
    if (rag2 > 0) d.Txt(rag2, xv, r++, wTxt);
    d.Cap(via, M::EtichIndirizzo, x, r, wCap);
    d.Txt(via, xv, r++, wTxt);
    d.Cap(cap, M::EtichCapLocPr, x, r, wCap);
    d.Txt(cap, xv, r, 600);
    d.Txt(loc, xv + 630, r, 1380);
    d.Txt(pr, xv + 2040, r, 420);
    return r + 1;
  };
  int r = indirizzo(60, kIndSped, kRagSocVis, kRagSoc2Vis, kIndirizzoSpedVis, kCAPSpedVis, kLocalitaSpedVis, kPrSpedVis,
                    M::EtichDestinazione);
  d.Cap(kStatoSpedVis, M::EtichStato, 60, r, wCap);
  d.Txt(kStatoSpedVis, 60 + wCap + kSpazio, r, wTxt);
  r = indirizzo(3780, kVettore, kRagSocVettVis, 0, kIndirizzoVettVis, kCAPVettVis, kLocalitaVettVis, kPrVettVis,
                M::EtichVettore);
  d.Cap(kTargaVettVis, M::EtichTarga, 3780, r, wCap);
  d.Txt(kTargaVettVis, 3780 + wCap + kSpazio, r, 1380);

  constexpr long xc = 7500, wCapC = 1410, xvc = xc + wCapC + kSpazio;
  const std::vector<std::tuple<int, int, M>> codici = {{kCauTrasporto, kDescCauTrasportoVis, M::EtichCauTrasporto},
                                                       {kAspettoBene, kDescAspettoVis, M::EtichAspettoBeni},
                                                       {kResa, kDescResaVis, M::EtichResa},
                                                       {kTrasporto, kDescTrasportoVis, M::EtichTrasporto}};
  r = 0;
  for (const auto& [codice, testo, titolo] : codici) {
    d.Cap(codice, titolo, xc, r, wCapC);
    d.Txt(codice, xvc, r, 600);
    d.Hlp(codice, xvc + 600 + kSpazio, r);
    d.Txt(testo, xvc + 600 + kLargHlp + 2 * kSpazio, r, 11640 - (xvc + 600 + kLargHlp + 2 * kSpazio));
    ++r;
  }
  d.Cap(kColli, M::EtichColli, xc, 4, wCapC);
  d.Txt(kColli, xvc, 4, 660);
  d.Hlp(kColli, xvc + 660 + kSpazio, 4);
  d.Cap(kPeso, M::EtichPeso, 9960, 4, 450);
  d.Txt(kPeso, 10440, 4, 900);
  d.Hlp(kPeso, 11370, 4);
  d.Cap(kDataRitiroMerce, M::EtichRitiroMerce, xc, 5, wCapC);
  d.Txt(kDataRitiroMerce, xvc, 5, 1200);
  d.Txt(kOraRitiroMerce, xvc + 1200 + kSpazio, 5, 600);
  d.Cap(kDataInizioTrasp, M::EtichInizioTrasp, xc, 6, wCapC);
  d.Txt(kDataInizioTrasp, xvc, 6, 1200);
  d.Txt(kOraInizioTrasp, xvc + 1200 + kSpazio, 6, 600);
  for (int n :
       {kRagSoc, kRagSoc2, kIndirizzoSped, kCAPSped, kLocalitaSped, kPrSped, kStatoSped, kRagSocVett, kIndirizzoVett,
        kCAPVett, kLocalitaVett, kPrVett, kTargaVett, kDescCauTrasporto, kDescAspetto, kDescResa, kDescTrasporto})
    d.Nascosto(n);
}

// (5) Nota Cliente: the customer's notes, risk, free descriptions, overdue
// payments.
void PaginaNotaCliente(Disegno& d) {
  d.Cap(kNoteCliente, M::EtichNoteCliente, 60, 0, 1500);
  auto& note = d.Txt(kNoteCliente, 60, 1, 5400);
  note.SetMultiLine(true);
  note.SetLocked(true);
  note.SetHeight(Riga(6) - Riga(1) - kSpazio);
  d.Cap(kRischioNote, M::EtichRischio, 60, 6, 1500);
  d.Lab(kRischioNote, 1590, 6, 420);
  d.Cap(kFidoNote, M::EtichFido, 2130, 6, 450);
  d.Num(kFidoNote, 2610, 6, 1200);

  constexpr long xb = 5640, wCap = 1050, xv = xb + wCap + kSpazio;
  for (int k = 1; k <= 4; ++k) {
    const int n = kLiberoTest1 + 10 * (k - 1);
    d.Cap(n, messaggi::Testo(M::EtichDescLibera, {std::to_string(k)}), xb, k - 1, wCap);
    d.Txt(n, xv, k - 1, 11640 - xv);
  }
  constexpr long wCapS = 1680, xs = xb + wCapS + kSpazio;
  d.Cap(14, M::EtichPagScaduti, xb, 4, wCapS);
  d.Hlp(kGgScaduti, xs, 4);
  d.Cap(15, M::EtichDa, xs + 330, 4, 240);
  d.Num(kGgScaduti, xs + 600, 4, 600);
  d.Cap(16, M::EtichGiorni, xs + 1260, 4, 540);
  const std::vector<std::pair<int, M>> figure = {
      {26, M::EtichNumScadenze}, {27, M::EtichImportoLire}, {28, M::EtichImportoEuro}};
  int r = 5, n = kNumScadenze;
  for (const auto& [cap, testo] : figure) {
    d.Cap(cap, testo, xb, r, wCapS);
    d.Num(n, xs, r, 1500);
    ++r;
    n += 10;
  }
}

// (6) Doc. di Orig. e di Evas.: the invoice that evaded the DDT and the
// documents it came from.
void PaginaProvenienza(Disegno& d, long larghezza, long altezza) {
  d.Cap(52, M::EtichDocEvasione, 60, 0, 4620);
  d.Num(kAnnoEvas, 4710, 0, 600);
  d.Cap(53, "/", 5340, 0, 150);
  d.Num(kNumRifEvas, 5520, 0, 900);
  d.Cap(54, M::EtichDocumento, 60, 1, 1080);
  d.Lab(kPreDocEvas, 1170, 1, 600, false);
  d.Num(kNumDocEvas, 1800, 1, 900);
  d.Cap(55, M::EtichDelEvasione, 2760, 1, 330);
  d.Lab(kDataDocEvas, 3120, 1, 1200, false);
  auto& apri = d.Metti(ui::Tipo::CommandButton, "ComPosizFat", -1, 6600, Riga(0), 1500, kAltTesto);
  apri.SetCaption(messaggi::Testo(M::ComApriFattura));
  apri.SetVisible(false);
  auto& dati = d.Metti<ui::DatiControllo>(ui::Tipo::Data, "datProvenienza", -1, 0, 0, 1200, 300);
  dati.SetVisible(false);
  const long top = Riga(2) + kMargine;
  auto& g = d.Metti<ui::Griglia>(ui::Tipo::DataGrid, "dbgProvenienza", -1, 0, top, larghezza, altezza - top);
  g.SetDataSource(&dati);
  g.SetAllowUpdate(false);
  auto& nessuno = d.Metti(ui::Tipo::Label, "labProv", -1, 60, top + 60, 4200, kAltLab);
  nessuno.SetCaption(messaggi::Testo(M::EtichNessunaOrigine));
  nessuno.SetVisible(false);
}

void StrisciaTotali(Disegno& d, long larghezza) {
  d.cont = &d.Contenitore(ui::Tipo::PictureBox, "picTotPrz", -1, kMargine, 4230, larghezza, 630);
  // Caption above value, one column per total.
  const std::vector<std::pair<int, M>> totali = {
      {kTotMerce, M::EtichTotMerce},       {kTotSpese, M::EtichTotSpese},
      {kTotImpon, M::EtichTotImponibile},  {kTotIva, M::EtichTotIva},
      {kTotDocum, M::EtichTotDocumento},   {kImponRitAcc, M::EtichRitenutaAcconto},
      {kTotaleMonRif, M::EtichTotMonRif},
  };
  const long passo = (larghezza - 60) / static_cast<long>(totali.size());
  long x = 60;
  for (const auto& [n, testo] : totali) {
    auto& cap = d.Cap(n, testo, x, 0, passo - 60);
    cap.SetTop(30);
    cap.SetAlignment(2);
    auto& val = d.Num(n, x, 0, passo - 60);
    val.SetTop(300);
    if (n == kTotDocum) val.SetFont(kGrassetto);
    if (n == kTotaleMonRif) {
      cap.SetVisible(false);
      val.SetVisible(false);
    }
    x += passo;
  }
  d.Nascosto(kImponRitAcc);
  d.cont = nullptr;
}

// The description of each box the user types in, shown as its tool tip and,
// while it has the focus, in the status bar.
const std::vector<std::pair<int, M>>& Descrizioni() {
  static const std::vector<std::pair<int, M>> t = {
      {kAnno, M::DescrAnno},
      {kNumRif, M::DescrNumRif},
      {kDataRif, M::DescrDataRif},
      {kFattDocumento, M::DescrFattDocumento},
      {kPreDoc, M::DescrPreDoc},
      {kNumDoc, M::DescrNumDoc},
      {kDataDoc, M::DescrDataDoc},
      {kIntestatario, M::DescrIntestatario},
      {kRifCli, M::DescrRifCli},
      {kListino, M::DescrListino},
      {kPagamento, M::DescrPagamento},
      {kScontoPag, M::DescrScontoPag},
      {kScontoCli, M::DescrScontoCli},
      {kBanca, M::DescrBanca},
      {kIva, M::DescrIva},
      {kPercRitAcc, M::DescrPercRitAcc},
      {kMagazzProv, M::DescrMagazzProv},
      {kMagazzDest, M::DescrMagazzDest},
      {kPdcDicIntenti, M::DescrPdcDicIntenti},
      {kMoneta, M::DescrMoneta},
      {kCambio, M::DescrCambio},
      {kAcconto, M::DescrAcconto},
      {kAgente1, M::DescrAgente1},
      {kPercProvv1, M::DescrPercProvv1},
      {kAgente2, M::DescrAgente2},
      {kPercProvv2, M::DescrPercProvv2},
      {kNumNota1, M::DescrNumNota1},
      {kNumNota2, M::DescrNumNota2},
      {kNumNota3, M::DescrNumNota3},
      {kLingua, M::DescrLingua},
      {kDescPers1, M::DescrDescPers1},
      {kDescPers2, M::DescrDescPers2},
      {kDescPers3, M::DescrDescPers3},
      {kNota, M::DescrNota},
      {kIndSped, M::DescrIndSped},
      {kRagSocVis, M::DescrRagSoc},
      {kRagSoc2Vis, M::DescrRagSoc2},
      {kIndirizzoSpedVis, M::DescrIndirizzoSped},
      {kCAPSpedVis, M::DescrCAPSped},
      {kLocalitaSpedVis, M::DescrLocalitaSped},
      {kPrSpedVis, M::DescrPrSped},
      {kStatoSpedVis, M::DescrStatoSped},
      {kVettore, M::DescrVettore},
      {kRagSocVettVis, M::DescrRagSocVett},
      {kIndirizzoVettVis, M::DescrIndirizzoVett},
      {kCAPVettVis, M::DescrCAPVett},
      {kLocalitaVettVis, M::DescrLocalitaVett},
      {kPrVettVis, M::DescrPrVett},
      {kTargaVettVis, M::DescrTargaVett},
      {kCauTrasporto, M::DescrCauTrasporto},
      {kDescCauTrasportoVis, M::DescrDescCauTrasporto},
      {kAspettoBene, M::DescrAspettoBene},
      {kDescAspettoVis, M::DescrDescAspetto},
      {kResa, M::DescrResa},
      {kDescResaVis, M::DescrDescResa},
      {kTrasporto, M::DescrTrasporto},
      {kDescTrasportoVis, M::DescrDescTrasporto},
      {kColli, M::DescrColli},
      {kDataRitiroMerce, M::DescrDataRitiroMerce},
      {kOraRitiroMerce, M::DescrOraRitiroMerce},
      {kPeso, M::DescrPeso},
      {kDataInizioTrasp, M::DescrDataInizioTrasp},
      {kOraInizioTrasp, M::DescrOraInizioTrasp},
      {kContratto, M::DescrContratto},
      {kCIG, M::DescrCIG},
      {kCUP, M::DescrCUP},
      {kNoteCliente, M::DescrNoteCliente},
      {kLiberoTest1, M::DescrLiberoTest1},
      {kLiberoTest2, M::DescrLiberoTest2},
      {kLiberoTest3, M::DescrLiberoTest3},
      {kLiberoTest4, M::DescrLiberoTest4},
  };
  return t;
}

}  // namespace

std::span<const barre::Comando> frmDdtTest::Bottoni() {
  using namespace barre::comandi;
  using barre::Separatore;
  // Groups: record, list, moves, window, the window's own commands; the
  // separators have no keys.
  static const barre::Comando bottoni[] = {
      kRicerca,
      kSalva,
      kCancella,
      kAnnulla,
      kDuplica,
      kVarKey.ConTasti("V"),
      Separatore(""),
      kLista,
      kListaInd,
      kListaAvanti,
      Separatore(""),
      kInizio,
      kPrecedente,
      kSuccessivo,
      kFine,
      Separatore(""),
      kChiudi,
      kMenu,
      Separatore(""),
      {.key = "Spese", .tasti = {"X"}, .testo = Suggerimento(M::SuggSpese)},
      {.key = "Dettaglio", .tasti = {"E", "F10"}, .testo = Suggerimento(M::SuggDettaglio)},
      kStampa.ConTasti("T").ConTesto(Suggerimento(M::SuggStampa)),
      {.key = "Ripristino", .tasti = {"N"}, .testo = Suggerimento(M::SuggRipristino)},
      {.key = "RipEvasione", .tasti = {"O"}, .testo = Suggerimento(M::SuggRipEvasione)},
      {.key = "CalcVuoti", .tasti = {"Z"}, .testo = Suggerimento(M::SuggCalcVuoti)},
  };
  return bottoni;
}

void frmDdtTest::Form_Resize() {
  // The design's height scaled is not the window's: its frame is not
  // scaled. The grid ends above the status bar the window shows, with room
  // for the bar's text a little taller than its design on a small scale.
  ui::Controllo* griglia = Trova("dbgDett");
  const ui::Controllo* stato = Trova("staMessaggi");
  if (!griglia || !stato) return;
  const long alto = ScaleHeight() - stato->Height() - 90 - griglia->Top();
  if (alto > 300 && alto != griglia->Height()) griglia->SetHeight(alto);
}

void frmDdtTest::CreaControlli() {
  SetCaption(messaggi::Testo(M::Titolo));
  Move(0, 0, 12000, 8700);
  const long larghezza = ScaleWidth();
  const long interno = larghezza - 2 * kMargine;
  Disegno d(*this);

  BarraComandi(d, larghezza);
  Immagini(d);
  StrisciaChiave(d);

  // As wide as what it holds and their margin on the right: the window's
  // frame is not scaled with the form, and a container reaching its very
  // edge would be cut by it on a screen the form is scaled down for.
  auto& dett = d.Contenitore(ui::Tipo::PictureBox, "PicDett", -1, 0, 990, larghezza - kMargine, 4890);
  dett.SetBorderStyle(0);
  d.cont = &dett;
  StrisciaTestata(d, interno);

  d.cont = &dett;
  auto& schede = d.Metti(ui::Tipo::TabStrip, "TasPagine", -1, kMargine, 840, interno, 3330);
  // Each tab as wide as its caption and a margin: the marker under the
  // selected tab takes its place from these widths.
  struct Scheda {
    M caption;
    const char* key;
    M tip;
    long larghezza;
  };
  const std::vector<Scheda> tabs = {
      {M::VocePaginaCliente, "Cliente", M::SuggPaginaCliente, 1320},
      {M::VocePaginaAltri, "Altri", M::SuggPaginaAltri, 1470},
      {M::VocePaginaNoteTestata, "NoteTestata", M::SuggPaginaNoteTestata, 1680},
      {M::VocePaginaAccompagnamento, "Accomp", M::SuggPaginaAccompagnamento, 2730},
      {M::VocePaginaNotaCliente, "NotaCliente", M::SuggPaginaNotaCliente, 1650},
      {M::VocePaginaDocOrig, "DocOrig", M::SuggPaginaDocOrig, 2640},
  };
  for (const auto& t : tabs) {
    ui::Elemento& e = schede.AggiungiElemento(t.key, messaggi::Testo(t.caption));
    e.ToolTipText = messaggi::Testo(t.tip);
    e.Width = t.larghezza;
  }
  schede.ElementoCambiato();

  const Riquadro area = AreaPagine();
  auto pagina = [&](int i) -> ui::Controllo& {
    d.cont = &dett;
    auto& p = d.Contenitore(ui::Tipo::PictureBox, "PicPagine", i, area.Left, area.Top, area.Width, area.Height);
    p.SetBorderStyle(0);
    d.cont = &p;
    return p;
  };
  pagina(0);
  PaginaCliente(d);
  pagina(1);
  PaginaAltri(d);
  pagina(2);
  PaginaNote(d, area.Width, area.Height);
  pagina(3);
  PaginaAccompagnamento(d);
  pagina(4);
  PaginaNotaCliente(d);
  pagina(5);
  PaginaProvenienza(d, area.Width, area.Height);

  // The marker under the selected tab; the load shows it.
  d.cont = &dett;
  auto& segno = d.Contenitore(ui::Tipo::PictureBox, "PicEvid", 0, 0, 0, 0, 50);
  segno.SetBorderStyle(0);
  segno.SetBackColor(ui::vbRed);
  segno.SetVisible(false);

  StrisciaTotali(d, interno);
  d.cont = &dett;
  dett.SetHeight(4230 + 630 + 30);

  // The lines of the DDT, read-only, under the data container.
  d.cont = nullptr;
  auto& datDett = d.Metti<ui::DatiControllo>(ui::Tipo::Data, "DatDett", -1, 0, 0, 1200, 300);
  datDett.SetVisible(false);
  const long topGriglia = dett.Top() + dett.Height() + 30;
  constexpr long kAltStato = 450;
  auto& griglia = d.Metti<ui::Griglia>(ui::Tipo::DataGrid, "dbgDett", -1, kMargine, topGriglia, interno,
                                       ScaleHeight() - kAltStato - 30 - topGriglia);
  griglia.SetDataSource(&datDett);
  griglia.SetAllowUpdate(false);
  griglia.SetAllowAddNew(false);

  auto& stato = d.Metti(ui::Tipo::StatusBar, "staMessaggi", -1, 0, ScaleHeight() - kAltStato, larghezza, kAltStato);
  stato.AggiungiElemento("DescrCampo").Width = 0;
  stato.AggiungiElemento("Messaggio").Width = 5400;
  stato.ElementoCambiato();

  // Every field has its caption label1(n): the fields shown without one
  // (hidden boxes, a second box of a pair, values under a common caption)
  // get an empty, invisible one of no size.
  std::vector<ui::Controllo*> campi;
  for (const auto& c : Controlli())
    if ((c->Name() == "txt" || c->Name() == "lab") && !Esiste("label1", c->Index())) campi.push_back(c.get());
  for (ui::Controllo* c : campi) {
    if (Esiste("label1", c->Index())) continue;
    d.cont = c->Container();
    d.Metti(ui::Tipo::Label, "label1", c->Index(), 0, 0, 0, 0).SetVisible(false);
  }
  d.cont = nullptr;

  for (const auto& [n, testo] : Descrizioni()) txt(n).SetToolTipText(messaggi::Testo(testo));

  // One-shot deferred steps.
  for (const char* nome : {"timComPag", "TimDupl"}) {
    auto& t = d.Metti(ui::Tipo::Timer, nome, -1, 0, 0, 0, 0);
    t.SetEnabled(false);
    t.SetInterval(1);
  }
}
