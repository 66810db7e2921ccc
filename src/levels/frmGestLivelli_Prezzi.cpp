// Price, discounts and amount of a cell. The current cell works through the
// detail fields txt(60) and txt(70); any other cell through its arrays.
#include "common/AziendaUtil.h"
#include "common/FunVarie.h"
#include "common/Globali.h"
#include "common/frmMsgCom.h"
#include "levels/frmGestLivelli.h"
#include "levels/frmGestLivelli_Messaggi.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Testo.h"

namespace {
using vb::FC;
}  // namespace

// Works out the dependent figure among a cell's quantity, price and amount, and finds the list
// price and discounts they start from. CercaListino looks a price up and writes it to the arrays.
// ElaboraSconti rebuilds the discount boxes, merges them into txt(80) and has the resulting
// percentage shown in lab(80). CalcPrezzo chooses whether price or amount leads, and the
// calculation reads the percentage back from that label, so the label must be current first. Index
// -1 means the current cell, whose price and amount sit in the detail fields and whose quantity
// sits in its matrix box.
std::string frmGestLivelli::TestoQta(const vb::Variant& pvValore, const std::string& psMaschera) {
  if (!vb::Trim(psMaschera).empty()) return FC().Formatta(pvValore, psMaschera);
  return FC().MascheraNum(pvValore, G().giNumDecQta, {.schemaIntero = "#,##0"});
}

// Only piC is tested for -1, and then both indexes are replaced. Code that indexes an array must
// call this first, since -1 cast to size_t would point far outside it.
void frmGestLivelli::CellaEffettiva(int16_t& piC, int16_t& piC2) const {
  if (piC == -1) {
    piC = miRigaCor;
    piC2 = miColCor;
  }
}

std::string frmGestLivelli::PrezzoCella(int16_t piC, int16_t piC2) const {
  if (piC == -1) return txt(60).Text();
  return msPrezzo[static_cast<size_t>(piC)][static_cast<size_t>(piC2)];
}
void frmGestLivelli::ImpPrezzoCella(int16_t piC, int16_t piC2, const std::string& psTesto) {
  if (piC == -1) txt(60).SetText(psTesto);
  else msPrezzo[static_cast<size_t>(piC)][static_cast<size_t>(piC2)] = psTesto;
}
std::string frmGestLivelli::ImportoCella(int16_t piC, int16_t piC2) const {
  if (piC == -1) return txt(70).Text();
  return msImporto[static_cast<size_t>(piC)][static_cast<size_t>(piC2)];
}
void frmGestLivelli::ImpImportoCella(int16_t piC, int16_t piC2, const std::string& psTesto) {
  if (piC == -1) txt(70).SetText(psTesto);
  else msImporto[static_cast<size_t>(piC)][static_cast<size_t>(piC2)] = psTesto;
}

namespace {
// A price text read as a number: the marker of an unknown price reads 0.
double ValPrezzo(const std::string& s) {
  return vb::UgualeTesto(s, frmGestLivelli::kNessunPrezzo) ? 0 : FC().ValDouble(vb::Variant(s));
}
}  // namespace

// Returns 1 only when LeggiPrezzo supplied the price; a price found in a list still returns 0, so
// the caller must look at pdPrezzo and not at the result to know whether there is one.
int16_t frmGestLivelli::CercaPrezzo(int16_t piC, int16_t piC2, double& pdPrezzo, bool pbSoloSconti, bool pbNoPrz) {
  const DatiAperturaLivelli d = ofrmMain ? ofrmMain->DatiLivelli() : DatiAperturaLivelli{};
  CellaEffettiva(piC, piC2);
  // The discounts-only call ends here and leaves pdPrezzo as it was. Under a promotion it changes
  // the mode to "P" but keeps osArtLisSconto, while AzzMemSconti empties that field too.
  if (pbSoloSconti) {
    if (!vb::UgualeTesto(osPromozione, "S")) {
      osArtLisModSconto = d.osListModSconto;
      osArtLisSconto = d.osListSconto;
    } else {
      osArtLisModSconto = "P";
    }
    return 0;
  }
  if (!pbNoPrz && FC().ValInt(vb::Variant(d.osFlagLivLis)) < 2 && LeggiPrezzo(piC, piC2, pdPrezzo)) return 1;
  const std::string liv1 = Livello1Cella(piC, piC2);
  // Without a second level this fixed text gets past the empty test below, which would otherwise
  // give price 0 to every cell of a one-level matrix.
  const std::string liv2 = mbLiv2 ? Livello2Cella(piC, piC2) : std::string("~ç~");
  if (FC().Vuoto(vb::Variant(liv1)) || FC().Vuoto(vb::Variant(liv2))) {
    pdPrezzo = 0;
    return 0;
  }
  std::string sconto, modo;
  // Both lookups share the sconto and modo variables, which are local and are not read once the
  // price is back.
  auto cerca = [&](const std::string& listino, const std::string& ivato) {
    const vb::Variant p = UtilDocFattGest::RicPrezzo({.psQualeImporto = d.osQualeImporto, .psIntTipo = d.osIntTipo,
                                                      .psConto = txt(670).Text(), .piAnnoMag = oiAnnoMag,
                                                      .psArticolo = txt(20).Text(), .psListino = listino,
                                                      .psListIvato = ivato, .psPrzIvato = d.osPrzIvato,
                                                      .psDataRif = d.osDataRif, .psMoneta = d.osMoneta,
                                                      .piNumDecGes = d.oiNumDecMonGes, .pdFatCon = odFatCon,
                                                      .psUM = osUm, .pdPercIva = odPercIva, .psSconto = sconto,
                                                      .psModSconto = modo, .pvNumLiv = vb::Variant(d.osFlagLivLis),
                                                      .pvLiv1 = vb::Variant(liv1), .pvLiv2 = vb::Variant(liv2)});
    return FC().ValDouble(p);
  };
  pdPrezzo = cerca(d.osListino, d.osListIvato);
  // The base list is a fallback: it is tried only when the first list gave exactly 0 and
  // mbCercaListBase is on.
  if (pdPrezzo == 0 && mbCercaListBase) pdPrezzo = cerca(d.osListBase, d.osListBaseIvato);
  return 0;
}

// Refreshes the list discounts alone. The price variable is there for the signature: with
// pbSoloSconti true the other overload returns before it touches it.
void frmGestLivelli::CercaPrezzo() {
  double p = 0;
  CercaPrezzo(-1, -1, p, true, false);
}

// Returns the price found, 0 when there is none, or an empty Variant after showing the error. The
// text goes to msPrezzo even for the current cell; txt(60) is not written here.
vb::Variant frmGestLivelli::CercaListino(int16_t piC, int16_t piC2, bool pbNoPrz) {
  try {
    const DatiAperturaLivelli d = ofrmMain ? ofrmMain->DatiLivelli() : DatiAperturaLivelli{};
    CellaEffettiva(piC, piC2);
    double prezzo = 0;
    miEsitoCercaPrezzo = CercaPrezzo(piC, piC2, prezzo, false, pbNoPrz);
    const size_t a = static_cast<size_t>(piC), b = static_cast<size_t>(piC2);
    msPrezzo[a][b] =
        prezzo != 0 ? FC().MascheraNum(vb::Variant(prezzo), d.oiNumDecMonGes,
            {.schemaIntero = "#,##0", .segnoDecimale = "0"}) : "";
    // A price just looked up replaces whatever was refused before, so the cell loses its error
    // colour; SalvaDati would otherwise still stop on it.
    mlColPrezzo[a][b] = G().glColoreSfondo;
    // A price found is also kept where other cells can share it. With flag 0 it becomes the single
    // price; with flag 1 it goes to index 0 of its row or column. For cell (3,2), "O" fills
    // msPrezzo[3][0] and any other direction fills msPrezzo[0][2].
    if (FunVarie::ArrotConfronta(vb::Variant(prezzo), vb::Variant(0), -8) != 0) {
      const int16_t modo = FC().ValInt(vb::Variant(d.osFlagLivLis));
      if (modo == 0) {
        msPrezzoUnico = vb::Variant(prezzo).ToString();
      } else if (modo == 1) {
        if (vb::UgualeTesto(osLiv1VertOriz, "O")) msPrezzo[a][0] = msPrezzo[a][b];
        else msPrezzo[0][b] = msPrezzo[a][b];
      }
    }
    return vb::Variant(prezzo);
  } catch (...) {
    frmMsgCom::MsgErrfrm();
    return vb::Variant();
  }
}

// Puts the list discounts back to those of the opening data, or to none under a promotion, and
// clears the quantity and table discounts with mode "N". The boxes follow only when pbNorec is
// true, and cell prices are not recalculated even then.
void frmGestLivelli::AzzMemSconti(bool pbNorec) {
  const DatiAperturaLivelli d = ofrmMain ? ofrmMain->DatiLivelli() : DatiAperturaLivelli{};
  if (!vb::UgualeTesto(osPromozione, "S")) {
    osArtLisModSconto = d.osListModSconto;
    osArtLisSconto = d.osListSconto;
  } else {
    osArtLisModSconto = "P";
    osArtLisSconto = "";
  }
  osScontoQta = "";
  osModScontoQta = "N";
  osScontoTab = "";
  osModScontoTab = "N";
  if (pbNorec) ElaboraSconti(false, true);
}

// Order matters: SbiancaSconti must run before the boxes are read, so that a forced recalculation
// starts from the stored discounts, and the merge must come last, because it reads the boxes
// written just above it.
void frmGestLivelli::ElaboraSconti(bool pbAggPrezzi, bool pbRicalcSconti) {
  const DatiAperturaLivelli d = ofrmMain ? ofrmMain->DatiLivelli() : DatiAperturaLivelli{};
  if (pbRicalcSconti) SbiancaSconti();
  // The box texts travel through local strings, and what ApplicaSconti leaves in them is written
  // back below. The copies of the document's list discount are not written back.
  std::string cli = txt(120).Text(), art = txt(90).Text(), qta = txt(100).Text(), tab = txt(110).Text(),
              prezzo = txt(60).Text();
  std::string lisModDoc = d.osListModSconto, lisScoDoc = d.osListSconto;
  UtilDocFattGest::ApplicaSconti({.pfrmForm = *this, .ptxtScoCli = cli, .ptxtScoArt = art, .ptxtScoQta = qta,
                                  .ptxtScoTab = tab, .ptxtPrezzo = prezzo, .psArticolo = txt(20).Text(),
                                  .pvQta = vb::Variant(QtaTot()), .psMoneta = d.osMoneta, .pdPrzQta = odQtaPrezzo,
                                  .psModQta = osModScontoQta, .psScoQta = osDetScontoQta, .pdPrzTab = odTabPrezzo,
                                  .psModTab = osModScontoTab, .psScoTab = osDetScontoTab, .psScoArt = osDetScontoArt,
                                  .psModLis = osArtLisModSconto, .psScoLis = osArtLisSconto, .psModLisDoc = lisModDoc,
                                  .psScoLisDoc = lisScoDoc, .psScoCliTes = osDetScontoClie,
                                  .piNumDecGes = d.oiNumDecMonGes, .psIntest = d.osIntest, .psIntTipo = d.osIntTipo,
                                  .psCategoria = d.osCategoria, .psArtGruppo = d.osArtGruppo,
                                  .psArtSottoGru = d.osArtSottoGru, .psTabSconti = d.osTabSconti,
                                  .pbForza = pbRicalcSconti, .pbScontoArt = false, .pdRidTab = odPercRidProvv,
                                  .pdRidQta = odPercRidProvvQta});
  txt(120).SetText(cli);
  txt(90).SetText(art);
  txt(100).SetText(qta);
  txt(110).SetText(tab);
  txt(60).SetText(prezzo);
  CalcScontoTot(pbAggPrezzi);
}

// Restores the discounts last kept in the osDetSconto fields, which SalvaDati refreshes after a
// save; a promotion empties them all. Cells are not repriced here.
void frmGestLivelli::SbiancaSconti() {
  const bool promo = vb::UgualeTesto(osPromozione, "S");
  txt(90).SetText(promo ? "" : osDetScontoArt);
  txt(120).SetText(promo ? "" : osDetScontoClie);
  txt(100).SetText(promo ? "" : osDetScontoQta);
  txt(110).SetText(promo ? "" : osDetScontoTab);
  txt(80).SetText(promo ? "" : osDetScontoTot);
  MostraScontoTot(false);
}

void frmGestLivelli::CalcScontoTot(bool pbAggPrezzo) {
  // The order of the list is the order in which the discounts are joined: article, customer,
  // quantity, table.
  txt(80).SetText(AziendaUtil::UnisciSconti({vb::Variant(txt(90).Text()), vb::Variant(txt(120).Text()),
                                             vb::Variant(txt(100).Text()), vb::Variant(txt(110).Text())}));
  MostraScontoTot(pbAggPrezzo);
}

// Turns the discount text into the percentage that UnitScont and TotScont read from lab(80). The
// label is therefore set before any cell is recalculated. A text that is not valid colours
// txt(80), and that colour makes CalcPrezzo do nothing.
void frmGestLivelli::MostraScontoTot(bool pbAggPrezzo) {
  const Globali& g = G();
  bool errore = false;
  const double perc = AziendaUtil::CalcPercSconto({.psSconto = txt(80).Text(), .pbErrore = errore, .piNumDec = 6});
  lab(80).SetCaption(FC().MascheraNum(vb::Variant(perc), 6, {.schemaIntero = "#,##0"}));
  if (errore) {
    MsgPannello(messaggi::Testo(MsgGestLivelli::ScontoNonValido));
    txt(80).SetBackColor(g.glColoreErrore);
  } else {
    txt(80).SetBackColor(g.glColoreSfondo);
  }
  if (!pbAggPrezzo || Vuota()) return;
  // The current cell is done first through its detail fields. The loops then go over the arrays
  // from 1, current cell included, so both copies of its figures follow the new discount; index 0
  // is left out.
  CalcPrezzo(0, -1, -1);
  for (int16_t c1 = 1; c1 <= K1(); ++c1)
    for (int16_t c2 = 1; c2 <= K2(); ++c2) CalcPrezzo(0, c1, c2);
}

// piBaseCalc tells which figure leads: 2 the amount, 1 the price even if it is 0, any other value
// the price unless it is 0. With base 0 and an empty price, an amount of 90 leads and the price is
// derived from it.
void frmGestLivelli::CalcPrezzo(int16_t piBaseCalc, int16_t piC, int16_t piC2) {
  // A box in error holds what the cell refuses: nothing is computed from it.
  const long errore = G().glColoreErrore;
  if (txt(80).BackColor() == errore) return;
  if (piC < 0 && (txt(60).BackColor() == errore || txt(70).BackColor() == errore)) return;
  const double p = ValPrezzo(PrezzoCella(piC, piC2));
  if (piBaseCalc == 2 || (p == 0 && piBaseCalc != 1)) CalcDaTotale(piC, piC2);
  else CalcDaUnitario(piC, piC2);
}

// Unit price net of the total discount. The unknown-price marker counts as 0. When oiTipoGest is 6
// the last argument is true whatever the company setting says.
double frmGestLivelli::UnitScont(int16_t piC, int16_t piC2) {
  const DatiAperturaLivelli d = ofrmMain ? ofrmMain->DatiLivelli() : DatiAperturaLivelli{};
  return AziendaUtil::CalcNetto(vb::Variant(ValPrezzo(PrezzoCella(piC, piC2))),
                                vb::Variant(FC().ValDouble(vb::Variant(lab(80).Caption()))), d.oiNumDecMonGes,
                                oiTipoGest == 6 ? true : G().gbArrUnitIntermedio);
}

// The way back from UnitScont: takes a net unit value to the price before discount. The currency's
// own decimals are applied later, by the mask in CalcDaTotale.
double frmGestLivelli::TotScont(double pdValue) {
  return AziendaUtil::CalcLordo(vb::Variant(pdValue), vb::Variant(FC().ValDouble(vb::Variant(lab(80).Caption()))), 8,
                                false);
}

void frmGestLivelli::CalcDaUnitario(int16_t piC, int16_t piC2) {
  const DatiAperturaLivelli d = ofrmMain ? ofrmMain->DatiLivelli() : DatiAperturaLivelli{};
  int16_t c = piC, c2 = piC2;
  // Only the copies are resolved, to find the quantity box. The original indexes go on to the
  // price and amount helpers, where -1 still has to select the detail fields.
  CellaEffettiva(c, c2);
  ui::Controllo& box = txtLiv(IndDaEle(c, c2));
  const double q = FC().ValDouble(vb::Variant(box.Text()));
  const double n = UnitScont(piC, piC2);
  // A quantity wins over the amount: 4 pieces at 2.5 net write 10. Without a quantity the amount
  // gives it instead, 10 / 2.5 = 4. With neither, nothing changes.
  if (q != 0) {
    ImpImportoCella(piC, piC2, FC().MascheraNum(vb::Variant(q * n), d.oiNumDecMon,
        {.schemaIntero = "#,##0", .segnoDecimale = "0"}));
    return;
  }
  const double a = FC().ValDouble(vb::Variant(ImportoCella(piC, piC2)));
  // The net price can be 0 even with a price present, for example at a full discount, so it is
  // tested before the division.
  if (a != 0 && n != 0) box.SetText(TestoQta(vb::Variant(a / n), d.osNumDecQta));
}

void frmGestLivelli::CalcDaTotale(int16_t piC, int16_t piC2) {
  const DatiAperturaLivelli d = ofrmMain ? ofrmMain->DatiLivelli() : DatiAperturaLivelli{};
  int16_t c = piC, c2 = piC2;
  CellaEffettiva(c, c2);
  ui::Controllo& box = txtLiv(IndDaEle(c, c2));
  const double q = FC().ValDouble(vb::Variant(box.Text()));
  const double a = FC().ValDouble(vb::Variant(ImportoCella(piC, piC2)));
  // An amount of 90 for 10 pieces is 9 net each, and TotScont puts the discount back on top to get
  // the price. An amount of 0 writes a price of 0.
  if (q != 0) {
    ImpPrezzoCella(piC, piC2,
                   FC().MascheraNum(vb::Variant(TotScont(a / q)), d.oiNumDecMonGes,
                       {.schemaIntero = "#,##0", .segnoDecimale = "0"}));
    return;
  }
  // Without a quantity, a known price lets the amount give the quantity. If the price is missing
  // too, there is nothing to derive and the cell stays as it is.
  if (ValPrezzo(PrezzoCella(piC, piC2)) != 0) {
    const double n = UnitScont(piC, piC2);
    if (n != 0) box.SetText(TestoQta(vb::Variant(a / n), d.osNumDecQta));
  }
}
