// The controls of "Dettagli DDT" and their places. From the top: the
// toolbar, the read-only header panel `picFisso`, the totals strip
// `picTotPrz`, the line grid `dbgRiga` with its row counter `txtRiga`, the
// article strip `PicDati`(0) with the markers `PicDati`(6), the tab strip
// `TasPagine` over the four pages `PicDati`(1..4); the panels of a
// descriptive line `PicDett`(1) and of a command line `PicDett`(2) take the
// pages' place; the level panel `picLivelli` floats over the grid. The
// article strip, its markers and the four pages make the panel of an
// article line `PicDett`(0): one of the three line panels shows at a time.
// Geometry in twips for a window of 12000 x 9000.
#include <algorithm>
#include <string>
#include <vector>

#include "common/DisegnoForm.h"
#include "common/TestataFissa.h"
#include "ddt/lines/frmDDTDett.h"
#include "ddt/lines/frmDDTDett_Messaggi.h"
#include "platform/barre/Comandi.h"
#include "platform/ui/Griglia.h"

namespace {

// The line's field numbers and captions by name, for the helpers outside
// the window.
using enum CampiDett::Campo;
using enum CampiDett::Didascalia;

// The captions, from the window's table of texts.
using M = MsgDDTDett;
using messaggi::Testo;

// A tooltip of the bar's own buttons: the rows are made once and keep
// their text where the table holds it.
constexpr const char* Sugg(M n) { return kMsgDDTDett[static_cast<size_t>(n)].testo.data(); }

constexpr long kLargh = 12000;
constexpr long kAlt = 9000;
constexpr long kPasso = DisegnoForm::kPasso;
constexpr long kAltTesto = DisegnoForm::kAltTesto;
constexpr long kScostaLab = DisegnoForm::kScostaLab;
constexpr long kAltLab = DisegnoForm::kAltLab;
// Width of the usable area and of the line panels.
constexpr long kUtile = kLargh - 240;
// Places of the line panels and of the pages inside the article panel.
constexpr long kTopPannelli = 4080, kAltPannelli = 4050;
// The row between the grid and the panels.
constexpr long kTopSotto = kTopPannelli - kPasso;
constexpr long kTopSchede = 690, kTopPagine = kTopSchede + 375, kAltPagine = kAltPannelli - kTopPagine - 30;

using Disegno = DisegnoForm;

void Barra(Disegno& d) {
  auto& tb = d.Metti(ui::Tipo::Toolbar, "tolLinPag", -1, 0, 0, kLargh, 420);
  // The bar shows pictures alone.
  barre::MettiBottoni(tb, frmDDTDett::Bottoni(), barre::Didascalie::kNo);
  d.Metti(ui::Tipo::ImageList, "ImagePiccole", -1, 0, 0, 0, 0);
}

void Totali(Disegno& d) {
  auto& p = d.Contenitore("picTotPrz", -1, 60, 1575, kUtile, kPasso);
  d.cont = &p;
  d.Cap(8, Testo(M::EtichTotaleQta), 0, 0, 1380);
  d.Lab(kTotaleQta, 1440, 0, 1800).SetAlignment(1);
  d.Cap(kTotaleMerce, Testo(M::EtichTotaleMerce), 3420, 0, 1200);
  d.Lab(kTotaleMerce, 4680, 0, 1800).SetAlignment(1);
  d.Cap(kTotaleValuta, Testo(M::EtichTotaleLire), 6660, 0, 1260);
  d.Lab(kTotaleValuta, 7980, 0, 1800).SetAlignment(1);
  auto& ivati = d.Cap(kMarcaPrezziIvati, Testo(M::EtichPrezziIvati), 9960, 0, 1200);
  ivati.SetForeColor(ui::vbRed);
  ivati.SetVisible(false);
  d.cont = nullptr;
}

void Griglia(Disegno& d) {
  auto& dat = d.Metti<ui::DatiControllo>(ui::Tipo::Data, "datRiga", -1, 0, 0, 1200, 300);
  dat.SetVisible(false);
  auto& g = d.Metti<ui::Griglia>(ui::Tipo::DataGrid, "dbgRiga", -1, 60, 1935, kUtile, kTopSotto - 30 - 1935);
  g.SetDataSource(&dat);
  g.SetAllowUpdate(false);
  g.SetAllowAddNew(false);
  // Under the grid: the read-only marker and the row counter.
  auto& sola = d.Metti(ui::Tipo::Label, "label1", kMarcaSolaLettura, 60, kTopSotto + kScostaLab, 3600, kAltLab);
  sola.SetCaption(Testo(M::EtichSolaLettura));
  sola.SetForeColor(ui::vbRed);
  sola.SetVisible(false);
  auto& conta = d.Metti(ui::Tipo::TextBox, "txtRiga", -1, 60 + kUtile - 1620, kTopSotto, 1620, kAltTesto);
  conta.SetText("99999 / 99999");
  conta.SetLocked(true);
  conta.SetTabStop(false);
  conta.SetAlignment(2);
}

void StrisciaArticolo(Disegno& d) {
  auto& p = d.Contenitore("PicDati", 0, 0, 0, kUtile - 90, kPasso);
  d.cont = &p;
  d.Cap(kDidascaliaArticolo, Testo(M::EtichArticolo), 0, 0, 900);
  d.Txt(kArticolo, 960, 0, 1800);
  d.Hlp(kArticolo, 2760, 0);
  // The search button room for its longer caption, "Ricerca per Codice a
  // Barre (F9)", taken from the description.
  d.Txt(kDescrMostrata, 3120, 0, 3620);
  d.Bottone("ComTipoRic", -1, Testo(M::ComTipoRic), 6800, 0, 2800);
  d.Bottone("ComTipoRiga", 0, Testo(M::ComRigaDescrittivaF8), 9660, 0, kUtile - 9660 - 180);
  d.cont = nullptr;
}

void Marcatori(Disegno& d, ui::Controllo& pannello) {
  d.cont = &pannello;
  auto& m = d.Contenitore("PicDati", 6, 0, kPasso, kUtile - 90, kPasso);
  d.cont = &m;
  auto marca = [&](int n, M t, long x, long w) {
    auto& c = d.Cap(n, Testo(t), x, 0, w);
    c.SetForeColor(ui::vbRed);
    c.SetVisible(false);
  };
  // "Descr.Modificata" takes the place of "Articolo Manuale" at load.
  marca(kMarcaArtManuale, M::EtichArtManuale, 960, 1500);
  marca(kMarcaDescrModificata, M::EtichDescrModificata, 2520, 1500);
  marca(kMarcaRaee, M::EtichRaee, 4080, 600);
  // The level marker is label1(kMarcaLivelli), beside the article it speaks of.
  marca(kMarcaLivelli, M::EtichLivelli, 4740, 720);
  auto& pl = d.Bottone("ComPartLotti", -1, Testo(M::ComPartLotti), 7500, 0, 2100);
  pl.SetVisible(false);
  d.Bottone("ComTipoRiga", 2, Testo(M::ComRigaComandoF5), 9660, 0, kUtile - 9660 - 180);
  d.cont = nullptr;
}

void PaginaPrincipale(Disegno& d) {
  constexpr long kCampo = 1140, kCap = 1080;
  d.Cap(kQta, Testo(M::EtichQuantita), 0, 0, kCap);
  d.Txt(kQta, kCampo, 0, 1200);
  d.Cap(kColli, Testo(M::EtichColli), 2460, 0, 840);
  d.Txt(kColli, 3360, 0, 780);
  d.Cap(kPezziPerConf, Testo(M::EtichPezziPerConf), 4260, 0, 1320);
  d.Lab(kPezziPerConf, 5640, 0, 600);
  d.Cap(kUM, Testo(M::EtichUM), 6360, 0, 480);
  d.Txt(kUM, 6900, 0, 540);
  d.Hlp(kUM, 7440, 0);
  d.Lab(kUM, 7800, 0, 1140);
  d.Cap(kFatCon, Testo(M::EtichFatCon), 9000, 0, 1140);
  d.Txt(kFatCon, 10200, 0, 1200);

  d.Cap(kValUnitario, Testo(M::EtichPrezzo), 0, 1, kCap);
  d.Txt(kValUnitario, kCampo, 1, 1200);
  d.Hlp(kValUnitario, 2340, 1);
  d.Cap(kValTotale, Testo(M::EtichImporto), 2760, 1, 720);
  d.Txt(kValTotale, 3540, 1, 1440);
  d.Casella(kFlScontoPag, Testo(M::CheScontoPag), 5100, 1, 2580);
  d.Cap(kIva, Testo(M::EtichIva), 7740, 1, 360);
  d.Txt(kIva, 8160, 1, 540);
  d.Hlp(kIva, 8700, 1);
  d.Lab(kIva, 9060, 1, 2340);

  d.Cap(kScontoTot, Testo(M::EtichScontoTot), 0, 2, kCap);
  d.Txt(kScontoTot, kCampo, 2, 1200);
  d.Hlp(kScontoTot, 2340, 2);
  d.Lab(kScontoTot, 2700, 2, 900);
  d.Cap(kScontoTab, Testo(M::EtichScontoTab), 3720, 2, 420);
  d.Txt(kScontoTab, 4200, 2, 960);
  d.Cap(kScontoCli, Testo(M::EtichScontoCli), 5280, 2, 360);
  d.Txt(kScontoCli, 5700, 2, 960);
  d.Cap(kScontoArt, Testo(M::EtichScontoArt), 6780, 2, 420);
  d.Txt(kScontoArt, 7260, 2, 960);
  d.Cap(kScontoQuant, Testo(M::EtichScontoQuant), 8340, 2, 360);
  d.Txt(kScontoQuant, 8760, 2, 960);

  d.Cap(kContoRicavo, Testo(M::EtichContoRicavo), 0, 3, kCap);
  d.Txt(kContoRicavo, kCampo, 3, 1200);
  d.Hlp(kContoRicavo, 2340, 3);
  d.Lab(kContoRicavo, 2700, 3, 2580);
  d.Cap(kCentroDiCosto, Testo(M::EtichCentroDiCosto), 5400, 3, 960);
  d.Txt(kCentroDiCosto, 6420, 3, 900);
  d.Hlp(kCentroDiCosto, 7320, 3);
  d.Lab(kCentroDiCosto, 7680, 3, 3720);

  d.Cap(kOmaggio, Testo(M::EtichOmaggio), 0, 4, kCap);
  auto& om = d.Combo(kOmaggio, kCampo, 4, 1560);
  for (M v : {M::VoceOmaggioNo, M::VoceOmaggioSi, M::VoceOmaggioIva}) om.AddItem(Testo(v));
  d.Casella(kPromozione, Testo(M::ChePromozione), 2820, 4, 1320).SetEnabled(false);
  d.Cap(kPercProvv1, Testo(M::EtichProvv1), 4260, 4, 1200);
  d.Txt(kPercProvv1, 5520, 4, 780);
  d.Cap(kPercProvv2, Testo(M::EtichProvv2), 6420, 4, 1200);
  d.Txt(kPercProvv2, 7680, 4, 780);
  d.Casella(kSoggRitAcc, Testo(M::CheRitenuta), 8580, 4, 2820);

  // Stock and availability of the article, and its warning.
  d.Cap(kDisponibilita, Testo(M::EtichDisponibilita), 0, 5, kCap);
  d.Lab(kDisponibilita, kCampo, 5, 1800);
  d.Cap(212, Testo(M::EtichGiacenza), 3060, 5, 900);
  d.Lab(kGiacenza, 4020, 5, 1800);
  auto& neg = d.Cap(kMarcaGiacNegativa, Testo(M::EtichGiacNegativa), 5940, 5, 1800);
  neg.SetForeColor(ui::vbRed);
  neg.SetVisible(false);
  d.Bottone("com", kDataCompDa, Testo(M::ComDateCompetenza), 9660, 5, 1740).SetVisible(false);

  // Personal descriptions, shown when the terminal names them.
  const int pers[] = {kDescPers1, kDescPers2, kDescPers3, kDescPers4};
  for (int i = 0; i < 4; ++i) {
    const long x = i * 2940;
    d.Cap(pers[i], "", x, 6, kCap).SetVisible(false);
    d.Txt(pers[i], x + kCampo, 6, 1440).SetVisible(false);
  }
  d.Hlp(kDescPers1, kCampo + 1440, 6).SetVisible(false);
  // Quantity from dimensions: the load shows these when it is on.
  d.Cap(kLunghezza, Testo(M::EtichLunghezza), 0, 7, kCap).SetVisible(false);
  d.Txt(kLunghezza, kCampo, 7, 1000).SetVisible(false);
  d.Cap(kLarghezza, Testo(M::EtichLarghezza), 2280, 7, kCap).SetVisible(false);
  d.Txt(kLarghezza, 3420, 7, 1000).SetVisible(false);
  d.Cap(kAltezza, Testo(M::EtichAltezza), 4560, 7, kCap).SetVisible(false);
  d.Txt(kAltezza, 5700, 7, 1000).SetVisible(false);

  auto& bu = d.Contenitore("PicBeneUsato", -1, 6840, d.Riga(7), 4560, kPasso);
  bu.SetVisible(false);
  ui::Controllo* prima = d.cont;
  d.cont = &bu;
  d.Cap(kBeneUsato, Testo(M::EtichBeneUsato), 0, 0, kCap);
  d.Txt(kBeneUsato, kCampo, 0, 720);
  d.Hlp(kBeneUsato, 1860, 0);
  d.Lab(kBeneUsato, 2220, 0, 2280);
  d.cont = prima;

  // Accrual dates and the other bound boxes the user does not type into.
  for (int n : {kDataCompDa, kDataCompA, kCompGiornMens, kTipoProv, kRigLivRAEE, kTipoRiga, kDescrizione, kFlScontoPag,
                kOmaggio, kPromozione, kSoggRitAcc})
    d.Nascosto(n);
}

void PaginaDescrizione(Disegno& d) {
  d.Cap(kDoveStampoDesLung, Testo(M::EtichDoveStampoDesLung), 0, 0, 2820);
  auto& dl = d.Combo(kDoveStampoDesLung, 2880, 0, 1500);
  for (M v : {M::VoceDesLungNo, M::VoceDesLungSopra, M::VoceDesLungSotto}) dl.AddItem(Testo(v));
  for (int i = 0; i < 3; ++i) dl.SetItemData(i, i);
  d.Nascosto(kDoveStampoDesLung);
  d.Cap(kNotaSopra, Testo(M::EtichNotaSopra), 0, 1, 1080);
  d.Combo(kNotaSopraStamp, 1140, 1, 2700);
  d.Nascosto(kNotaSopraStamp);
  auto& ns = d.Metti(ui::Tipo::TextBox, "txt", kNotaSopra, 0, d.Riga(2), 11400, 2 * kPasso + kAltTesto);
  ns.SetMultiLine(true);
  d.Cap(kNotaSotto, Testo(M::EtichNotaSotto), 0, 5, 1080);
  d.Combo(kNotaSottoStamp, 1140, 5, 2700);
  d.Nascosto(kNotaSottoStamp);
  auto& nt = d.Metti(ui::Tipo::TextBox, "txt", kNotaSotto, 0, d.Riga(6), 11400, kPasso + kAltTesto);
  nt.SetMultiLine(true);
}

void PaginaProvenienza(Disegno& d) {
  d.Cap(kFattDocumentoProv, Testo(M::EtichTipoDoc), 0, 0, 1080);
  d.Lab(kFattDocumentoProv, 1140, 0, 900);
  // The source document type's description.
  auto& tipoDoc = d.Metti(ui::Tipo::Label, "labdec", kFattDocumentoProv, 2100, d.Riga(0) + 15, 4500, kAltTesto - 30);
  tipoDoc.SetForeColor(ui::vbBlue);
  d.Cap(kAnnoRifProv, Testo(M::EtichAnno), 0, 1, 1080);
  d.Lab(kAnnoRifProv, 1140, 1, 900);
  d.Cap(kNumRifProv, Testo(M::EtichNumero), 0, 2, 1080);
  d.Lab(kNumRifProv, 1140, 2, 900);
  d.Cap(kRigaRifProv, Testo(M::EtichRiga), 0, 3, 1080).SetVisible(false);
  d.Lab(kRigaRifProv, 1140, 3, 900).SetVisible(false);
  d.Cap(kQtaProv, Testo(M::EtichQuantita), 0, 3, 1080);
  d.Lab(kQtaProv, 1140, 3, 1500);
}

void PaginaAltro(Disegno& d) {
  d.Cap(kLunghezzaAltro, Testo(M::EtichLunghezza), 0, 0, 1080);
  d.Txt(kLunghezzaAltro, 1140, 0, 1200);
  d.Cap(kLarghezzaAltro, Testo(M::EtichLarghezza), 0, 1, 1080);
  d.Txt(kLarghezzaAltro, 1140, 1, 1200);
  d.Cap(kAltezzaAltro, Testo(M::EtichAltezza), 0, 2, 1080);
  d.Txt(kAltezzaAltro, 1140, 2, 1200);
  d.Cap(kContratto, Testo(M::EtichContratto), 0, 3, 1080);
  d.Txt(kContratto, 1140, 3, 1200);
  d.Hlp(kContratto, 2340, 3);
  d.Lab(kContratto, 2700, 3, 4200);
  auto& stella = d.Cap(kMarcaContratto, "*", 6960, 3, 200);
  stella.SetForeColor(ui::vbRed);
  stella.SetVisible(false);
}

}  // namespace

std::span<const barre::Comando> frmDDTDett::Bottoni() {
  using namespace barre::comandi;
  using barre::Separatore;
  // Groups: the row, the moves, the window, the clipboard of rows, the
  // line's levels, serials and lots.
  static const barre::Comando bottoni[] = {
      kNuovo,
      kSalva,
      kCancella,
      kAnnulla,
      kDuplica.Nascosto(),
      kVarKey,
      Separatore("-1"),
      kPunta,
      kVaiA,
      kInizio,
      kPosiz,
      kFine,
      kAggiorna,
      kTrova,
      Separatore("-2"),
      kChiudi,
      kMenu,
      {.key = "EsciNoSalva", .tasti = {"E"}, .testo = Sugg(M::SuggEsciNoSalva)},
      Separatore("-3"),
      {.key = "Taglia", .tasti = {"X"}, .testo = Sugg(M::SuggTaglia)},
      {.key = "Copia", .tasti = {"O"}, .testo = Sugg(M::SuggCopia)},
      {.key = "Incolla", .tasti = {"W"}, .testo = Sugg(M::SuggIncolla)},
      {.key = "Inserisci", .tasti = {"F10"}, .testo = Sugg(M::SuggInserisci)},
      Separatore("-4"),
      {.key = "Livelli", .tasti = {"L"}, .testo = Sugg(M::SuggLivelli)},
      {.key = "LivelliCrea", .tasti = {"K"}, .testo = Sugg(M::SuggLivelliCrea)},
      {.key = "LetturaDaFile", .tasti = {"B"}, .testo = Sugg(M::SuggLetturaDaFile)},
      {.key = "MatrGest", .tasti = {"J"}, .testo = Sugg(M::SuggMatrGest)},
      {.key = "LettMatr", .tasti = {"Q"}, .testo = Sugg(M::SuggLettMatr)},
      {.key = "Tracc", .tasti = {"Z"}, .testo = Sugg(M::SuggTracc)},
  };
  return bottoni;
}

void frmDDTDett::CreaControlli() {
  SetCaption(Testo(M::Titolo));
  Move(0, 0, kLargh, kAlt);
  Disegno d(*this);
  Barra(d);
  TestataFissa::Crea(d, kUtile);
  Totali(d);
  Griglia(d);

  // Hidden bound fields of the line: its number, stable key, values in
  // lire and euro, the command of a command line.
  d.Nascosto(kRigDet);
  for (int n : {kRigLiv, kValLire, kValEuro}) d.Nascosto(n, "lab");
  d.Nascosto(kComando);

  // The panel of an article line: the article strip, its markers, the
  // four pages under their tabs.
  auto& art = d.Contenitore("PicDett", 0, 60, kTopPannelli, kUtile, kAltPannelli);
  d.cont = &art;
  StrisciaArticolo(d);
  d.cont = &art;
  auto& schede = d.Metti(ui::Tipo::TabStrip, "TasPagine", -1, 0, kTopSchede, kUtile - 90, kAltPannelli - kTopSchede - 30);
  struct Scheda {
    M caption;
    const char* key;
    M tip;
  };
  const Scheda tabs[] = {
      {M::VocePaginaPrincipale, "Principale", M::SuggPaginaPrincipale},
      {M::VocePaginaDescrizione, "Descrizione", M::SuggPaginaDescrizione},
      {M::VocePaginaProvenienza, "Riferimenti", M::SuggPaginaProvenienza},
      {M::VocePaginaAltro, "Altro", M::SuggPaginaAltro},
  };
  for (const auto& t : tabs) schede.AggiungiElemento(t.key, Testo(t.caption)).ToolTipText = Testo(t.tip);
  schede.ElementoCambiato();
  Marcatori(d, art);
  auto pagina = [&](int i) {
    d.cont = &art;
    auto& p = d.Contenitore("PicDati", i, 120, kTopPagine, kUtile - 240, kAltPagine);
    p.SetVisible(i == 1);
    d.cont = &p;
  };
  pagina(1);
  PaginaPrincipale(d);
  pagina(2);
  PaginaDescrizione(d);
  pagina(3);
  PaginaProvenienza(d);
  pagina(4);
  PaginaAltro(d);

  // The panels of a descriptive and of a command line take its place.
  d.cont = nullptr;
  auto& descr = d.Contenitore("PicDett", 1, 60, kTopPannelli, kUtile, kAltPannelli);
  descr.SetVisible(false);
  d.cont = &descr;
  auto& pd = d.Contenitore("PicDati", 5, 0, 0, kUtile - 90, kAltPannelli - 30);
  d.cont = &pd;
  d.Cap(kRigaDescrittiva, Testo(M::EtichRigaDescrittiva), 60, 0, 1500);
  d.Bottone("ComTipoRiga", 1, Testo(M::ComRigaArticoloF8), 7440, 0, 2160);
  d.Bottone("ComTipoRiga", 5, Testo(M::ComRigaComandoF5), 9660, 0, kUtile - 9660 - 180);
  auto& dt = d.Metti(ui::Tipo::TextBox, "txt", kRigaDescrittiva, 60, d.Riga(1), kUtile - 240, 7 * kPasso + kAltTesto);
  dt.SetMultiLine(true);
  d.Cap(kDoveStampaDescr, Testo(M::EtichDoveStampata), 60, 9, 2040);
  d.Combo(kDoveStampaDescr, 2160, 9, 2700);

  d.cont = nullptr;
  auto& com = d.Contenitore("PicDett", 2, 60, kTopPannelli, kUtile, kAltPannelli);
  com.SetVisible(false);
  d.cont = &com;
  auto& pc = d.Contenitore("PicDati", 7, 0, 0, kUtile - 90, kAltPannelli - 30);
  d.cont = &pc;
  d.Cap(902, Testo(M::EtichRigaComando), 60, 0, 1500);
  d.Bottone("ComTipoRiga", 3, Testo(M::ComRigaDescrittivaF5), 7440, 0, 2160);
  d.Bottone("ComTipoRiga", 4, Testo(M::ComRigaArticoloF8), 9660, 0, kUtile - 9660 - 180);
  d.Cap(901, Testo(M::EtichComando), 60, 1, 1380);
  d.Combo(kComando, 1500, 1, 5400);
  d.Cap(kParametro, Testo(M::EtichParametro), 60, 2, 1380);
  d.Txt(kParametro, 1500, 2, 1200);
  d.Cap(kSottosezione, Testo(M::EtichSottosezione), 60, 2, 1380).SetVisible(false);
  auto& sotto = d.Combo(kSottosezione, 1500, 2, 3000);
  sotto.SetVisible(false);
  {
    const std::pair<M, long> voci[] = {
        {M::VoceSezTutti, 0},      {M::VoceSezDataConsegna, 30}, {M::VoceSezPagamento, 31},
        {M::VoceSezDataConsegna, 32}, {M::VoceSezValidita, 33},  {M::VoceSezResa, 34},
        {M::VoceSezMezzo, 35},     {M::VoceSezPrezziIvati, 36}};
    for (const auto& [t, v] : voci) {
      sotto.AddItem(Testo(t));
      sotto.SetItemData(sotto.ListCount() - 1, v);
    }
    for (int i = 1; i <= 10; ++i) {
      sotto.AddItem(Testo(M::VoceSezLibero, {std::to_string(i)}));
      sotto.SetItemData(sotto.ListCount() - 1, 39 + i);
    }
  }

  // The level panel, over the grid until the load places it.
  d.cont = nullptr;
  auto& liv = d.Contenitore("picLivelli", -1, 5640, 2520, 6060, 2 * kPasso + 90);
  liv.SetBorderStyle(1);
  liv.SetVisible(false);
  mlPicLivTopDis = liv.Top();
  mlPicLivLeftDis = liv.Left();
  mlPicLivWidthDis = liv.Width();
  d.cont = &liv;
  d.Cap(kGruppoLiv1, Testo(M::EtichGruppoLiv1), 60, 0, 1020);
  d.Txt(kGruppoLiv1, 1140, 0, 900);
  d.Hlp(kGruppoLiv1, 2040, 0);
  d.Lab(kGruppoLiv1, 2400, 0, 3540);
  d.Cap(kGruppoLiv2, Testo(M::EtichGruppoLiv2), 60, 1, 1020);
  d.Txt(kGruppoLiv2, 1140, 1, 900);
  d.Hlp(kGruppoLiv2, 2040, 1);
  d.Lab(kGruppoLiv2, 2400, 1, 3540);

  mlColoreArticoloDis = label1(kDidascaliaArticolo).ForeColor();

  d.cont = nullptr;
  auto& stato = d.Metti(ui::Tipo::StatusBar, "staMessaggi", -1, 0, kAlt - 405 - 420, kLargh, 420);
  stato.AggiungiElemento("DescrCampo").Width = 0;
  stato.AggiungiElemento("Messaggio").Width = 6000;
  stato.ElementoCambiato();

  auto& tim = d.Metti(ui::Tipo::Timer, "timLinPag", -1, 0, 0, 0, 0);
  tim.SetInterval(1);
  tim.SetEnabled(false);
  // Whether the DDT's lock was cleared while the program was away from the
  // server, looked at while the window stands idle too.
  auto& blocco = d.Metti(ui::Tipo::Timer, "timBlocco", -1, 0, 0, 0, 0);
  blocco.SetInterval(kGiroBloccoMs);
  blocco.SetEnabled(false);

  // Every field has its caption label1(n); the fields shown without one
  // get an empty, invisible one of no size.
  std::vector<ui::Controllo*> campi;
  for (const auto& c : Controlli())
    if ((c->Name() == "txt" || c->Name() == "lab") && !Esiste("label1", c->Index())) campi.push_back(c.get());
  for (ui::Controllo* c : campi) {
    if (Esiste("label1", c->Index())) continue;
    d.cont = c->Container();
    d.Metti(ui::Tipo::Label, "label1", c->Index(), 0, 0, 0, 0).SetVisible(false);
  }

  // ---- focus traps (grid events): two borderless boxes outside the visible
  // area of the main page (below it: a place is never negative here), next
  // in the Tab order after its last fields; reaching one moves the line as
  // Up or Down would.
  {
    int ultimo = 0;
    for (int n : {kDescPers3, kDescPers4})
      if (Esiste("txt", n)) ultimo = std::max(ultimo, C("txt", n).TabIndex());
    for (const auto& c : Controlli())
      if (c->TabIndex() > ultimo) c->SetTabIndex(c->TabIndex() + 2);
    for (int i = 0; i < 2; ++i) {
      auto& t = Crea(ui::Tipo::TextBox, "TextSpost", i);
      t.SetContainer(&C("PicDati", 1));
      t.Move(60 + i * 120, C("PicDati", 1).Height() + 300, 75, 195);
      t.SetBorderStyle(0);
      t.SetBackColor(ui::vbButtonFace);
      t.SetTabIndex(ultimo + 1 + i);
    }
  }
}
