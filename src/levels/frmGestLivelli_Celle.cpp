// Entering and leaving a cell, the shared prices of the cells, the total
// quantity and the stock of the current cell.
#include <cmath>

#include "common/AziendaUtil.h"
#include "common/FunVarie.h"
#include "common/Globali.h"
#include "levels/frmGestLivelli.h"
#include "levels/frmGestLivelli_Messaggi.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/funzioni/FunzioniComuniUi.h"
#include "platform/linguaggio/Testo.h"
#include "services/UtilDocFattGest.h"
#include "platform/linguaggio/Formati.h"

namespace {
using vb::FC;
// Gap between neighbouring cells. It must equal the kSpazio with which PrepMask lays out the
// matrix, because the scroll step used below is cell size plus gap.
constexpr long kSpazio = 60;
// Stored as the entry text of a box that is in the error colour, so that on leaving the comparison
// finds a change and the value is worked through again.
const char* const kErrato = "~ç§@*+";
}  // namespace

// The cell being left is saved and the new one scrolled into view before miRigaCor and miColCor
// move. Price, level codes, row status and stock are then filled in for the new cell, in that
// order.
void frmGestLivelli::txtLiv_GotFocus(int Index) {
  const Globali& g = G();
  if (Vuota()) return;
  const DatiAperturaLivelli d = ofrmMain ? ofrmMain->DatiLivelli() : DatiAperturaLivelli{};
  ui::Controllo& c = txtLiv(Index);
  const int16_t i = static_cast<int16_t>(Index);
  lab(50).SetCaption(c.Text());
  // The cell left: its box loses the focus colour and the detail fields go
  // back into its arrays.
  if (EleDaInd(i, 1) != miRigaCor || EleDaInd(i, 2) != miColCor) {
    // miRigaCor and miColCor still point to the previous cell here. Coming back to the same cell
    // skips this block, so its detail fields are not copied over its arrays.
    ui::Controllo& prima = txtLiv(IndDaEle(miRigaCor, miColCor));
    if (prima.BackColor() != g.glColoreErrore) prima.SetBackColor(g.glColBacklostFocus);
    const size_t a = static_cast<size_t>(miRigaCor), b = static_cast<size_t>(miColCor);
    msPrezzo[a][b] = txt(60).Text();
    mlColPrezzo[a][b] = txt(60).BackColor();
    msImporto[a][b] = txt(70).Text();
    mlColImporto[a][b] = txt(70).BackColor();
  }
  // The cell brought into view.
  const ui::Controllo& t1 = txtLiv(1);
  // pos is the cell's place inside the panel and -sposta the panel's first visible point. With a
  // step of 360, a cell at 720 while the panel stands at -1080 sets the bar to 720 / 360 = 2. A
  // cell from 1080 to 1380 in a window of 1020 with the panel at 0 overshoots by 360, so the bar
  // moves on by 1. Results stay between 0 and the bar's maximum.
  auto vista = [&](long pos, long dim, long sposta, long finestra, long passo, ui::Controllo& barra) {
    if (pos < -sposta) {
      barra.SetValue(static_cast<int>(std::max(0.0, FC().Arrotonda(vb::Variant(static_cast<float>(pos) / passo)))));
    } else if (pos + dim > -sposta + finestra) {
      const double v = barra.Value() + FC().Arrotonda(vb::Variant(static_cast<float>(pos + dim + sposta - finestra) / passo));
      barra.SetValue(static_cast<int>(std::min<double>(barra.Max(), v)));
    }
  };
  vista(c.Top(), c.Height(), C("PicLivelli").Top(), Interno(C("PicMaLiv"), false), t1.Height() + kSpazio, C("VScr"));
  vista(c.Left(), c.Width(), C("PicLivelli").Left(), Interno(C("PicMaLiv"), true), t1.Width() + kSpazio, C("HScr"));
  vb::FunzioniComuniUi::EntraCampo(c, 7, d.osNumDecQta);
  msTestoPrec[static_cast<size_t>(Index)] = c.BackColor() == g.glColoreErrore ? std::string(kErrato) : c.Text();
  FunVarie::SelezTesto();
  AziendaUtil::ColoraGotFocus(c, 0);
  // From here on the arrays are addressed through the new cell, so the saving above has to be
  // finished. Despite its name miRigaCor counts across the screen: it is the index of the column
  // caption.
  miRigaCor = EleDaInd(i, 1);
  miColCor = EleDaInd(i, 2);
  const size_t a = static_cast<size_t>(miRigaCor), b = static_cast<size_t>(miColCor);
  // The price of the entered cell.
  const int16_t modo = FC().ValInt(vb::Variant(d.osFlagLivLis));
  const bool oriz = vb::UgualeTesto(osLiv1VertOriz, "O");
  // Cells count from 1, so index 0 of msPrezzo is free to hold the shared price of a level-1
  // element. The reference makes the assignment further down write into the array itself.
  std::string& slot = oriz ? msPrezzo[a][0] : msPrezzo[0][b];
  // kNessunPrezzo means that no price has been looked up yet. It differs from an empty text, which
  // is a search that found nothing.
  if (!vb::UgualeTesto(msPrezzo[a][b], kNessunPrezzo)) {
    txt(60).SetText(msPrezzo[a][b]);
    txt(70).SetText(msImporto[a][b]);
  } else {
    txt(70).SetText(msImporto[a][b]);
    if (modo == 0 && !vb::UgualeTesto(msPrezzoUnico, kNessunPrezzo)) {
      msPrezzo[a][b] = msPrezzoUnico;
      txt(60).SetText(msPrezzo[a][b]);
    } else if (modo == 1 && !vb::UgualeTesto(slot, kNessunPrezzo)) {
      msPrezzo[a][b] = slot;
      txt(60).SetText(msPrezzo[a][b]);
    } else {
      // Reached when neither the cell nor its shared slot has a price. The result is read back
      // from msPrezzo[a][b].
      CercaListino(miRigaCor, miColCor, false);
      txt(60).SetText(msPrezzo[a][b]);
      txt(70).SetText("");
      // An empty result is not shared: the slot keeps kNessunPrezzo, and the next cell without a
      // price searches again.
      if (!FC().Vuoto(vb::Variant(msPrezzo[a][b]))) {
        if (modo == 0) {
          msPrezzoUnico = msPrezzo[a][b];
          for (int16_t e1 = 1; e1 <= K1(); ++e1)
            for (int16_t e2 = 1; e2 <= K2(); ++e2) {
              msPrezzo[static_cast<size_t>(e1)][static_cast<size_t>(e2)] = msPrezzoUnico;
              mlColPrezzo[static_cast<size_t>(e1)][static_cast<size_t>(e2)] = mlColPrezzo[a][b];
            }
        } else if (modo == 1) {
          slot = msPrezzo[a][b];
          // The spread runs along the axis that level 1 does not use. With "O", 4 elements on the
          // second axis and cell (2, 3) entered, the slot is msPrezzo[2][0] and cells (2, 1) to
          // (2, 4) take the price.
          for (int16_t e = 1; e <= (oriz ? K2() : K1()); ++e) {
            const size_t x = oriz ? a : static_cast<size_t>(e), y = oriz ? static_cast<size_t>(e) : b;
            msPrezzo[x][y] = msPrezzo[a][b];
            mlColPrezzo[x][y] = mlColPrezzo[a][b];
          }
        }
      }
    }
    // Run just for a price filled in now; a cell that already had one shows its stored amount.
    CalcDaUnitario(-1, -1);
  }
  txt(60).SetBackColor(mlColPrezzo[a][b]);
  txt(70).SetBackColor(mlColImporto[a][b]);
  // The two elements of the cell.
  if (NumTotLiv(miGrpLiv1, false) > 0) {
    // The level-1 element is the first coordinate when level 1 lies across and the second when it
    // lies down; the level-2 element takes the other one.
    const int16_t e = oriz ? miRigaCor : miColCor;
    txt(30).SetText(oriz ? labLivOriz(miRigaCor).Caption() : labLivVert(miColCor).Caption());
    lab(30).SetCaption(msDesEle[static_cast<size_t>(miGrpLiv1)][static_cast<size_t>(e)]);
  } else {
    // The same marker that Livello2Cella returns for a group without elements; the stock query
    // below receives it as the level code.
    txt(30).SetText("~ç~");
  }
  if (NumTotLiv(miGrpLiv2, false) > 0) {
    const int16_t e = oriz ? miColCor : miRigaCor;
    txt(40).SetText(oriz ? labLivVert(miColCor).Caption() : labLivOriz(miRigaCor).Caption());
    lab(40).SetCaption(msDesEle[static_cast<size_t>(miGrpLiv2)][static_cast<size_t>(e)]);
  } else {
    txt(40).SetText("~ç~");
  }
  if (oiTipoGest != 2 && oiTipoGest != 3 && oiTipoGest != 6) {
    const std::string& s = msStatoRiga[a][b];
    const bool evaso = vb::UgualeTesto(s, "E"), parziale = vb::UgualeTesto(s, "P");
    lab(240).SetCaption(evaso      ? messaggi::Testo(MsgGestLivelli::EtichEvaso)
                        : parziale ? messaggi::Testo(MsgGestLivelli::EtichParzEvaso)
                                   : std::string());
    lab(220).SetCaption(msQtaEvasa[a][b]);
  }
  // Comes last because it reads the level codes from txt(30) and txt(40), which have just been
  // set.
  MostraDispGiac();
}

// Relies on miRigaCor and miColCor still naming the cell being left; txtLiv_GotFocus moves them
// when the next cell is entered.
void frmGestLivelli::txtLiv_LostFocus(int Index) {
  const Globali& g = G();
  if (Vuota()) return;
  const DatiAperturaLivelli d = ofrmMain ? ofrmMain->DatiLivelli() : DatiAperturaLivelli{};
  ui::Controllo& c = txtLiv(Index);
  AziendaUtil::ColoraLostFocus(c, 0);
  MsgPannello("");
  vb::FunzioniComuniUi::EsceCampo(c, 7, d.osNumDecQta);
  const bool cambiato = !vb::UgualeTesto(c.Text(), msTestoPrec[static_cast<size_t>(Index)]);
  lab(50).SetCaption(c.BackColor() == g.glColoreErrore ? std::string() : c.Text());
  if (cambiato) {
    // The quantity discount depends on the total over the whole matrix, so one changed cell can
    // alter the discount of the line. Lines without an article and promotions are left out.
    if (!FC().Vuoto(vb::Variant(txt(20).Text())) && !vb::UgualeTesto(osPromozione, "S")) {
      double ridProvv = 0;
      if (UtilDocFattGest::RicScontoQta({.psArticolo = txt(20).Text(), .pvQta = vb::Variant(QtaTot()),
                                         .psMoneta = txt(710).Text(), .pdPrezzo = odQtaPrezzo, .psModo = osModScontoQta,
                                         .psSconto = osDetScontoQta, .psScontoPrec = txt(100).Text(),
                                         .psIntTipo = d.osIntTipo, .psIntest = d.osIntest, .psCategoria = d.osCategoria,
                                         .psArtGruppo = d.osArtGruppo, .psArtSottoGru = d.osArtSottoGru,
                                         .psTabSconti = d.osTabSconti, .pdPercRidProvv = ridProvv}))
        ElaboraSconti(!FC().Vuoto(vb::Variant(c.Text())), false);
    }
    // Discounts come before this step, so the amount is worked out with the new ones. An emptied
    // quantity clears the amount without any calculation.
    if (!FC().Vuoto(vb::Variant(c.Text()))) CalcPrezzo(0, -1, -1);
    else txt(70).SetText("");
  }
  const size_t a = static_cast<size_t>(miRigaCor), b = static_cast<size_t>(miColCor);
  // Has to be stored before AggPrzUnici, which takes the price to spread from this array and not
  // from the box.
  msPrezzo[a][b] = txt(60).Text();
  AggPrzUnici(txt(60).BackColor());
  mlColPrezzo[a][b] = txt(60).BackColor();
  // Read after AggPrzUnici, since that may have run CalcPrezzo on this cell as well.
  msImporto[a][b] = txt(70).Text();
  mlColImporto[a][b] = txt(70).BackColor();
  if (cambiato) CalcTotDocum();
}

// Adds up the boxes rather than msQta, so a quantity just typed counts at once. While
// mbCelleAttive is false it gives 0: PrepVetLiv uses this when the boxes do not yet show the rows
// it has loaded.
double frmGestLivelli::QtaTot() const {
  if (!mbCelleAttive || Vuota()) return 0;
  double s = 0;
  for (int16_t e1 = 1; e1 <= K1(); ++e1)
    for (int16_t e2 = 1; e2 <= K2(); ++e2) s += FC().ValDouble(vb::Variant(txtLiv(IndDaEle(e1, e2)).Text()));
  return s;
}

void frmGestLivelli::MostraDispGiac() {
  ui::Controllo& avviso = label1(140);
  // Without a stock year there is nothing to query, and figures left from another cell must not
  // stay on screen.
  if (oiAnnoMag == 0) {
    lab(130).SetCaption("");
    lab(140).SetCaption("");
    avviso.SetVisible(false);
    return;
  }
  const DatiAperturaLivelli d = ofrmMain ? ofrmMain->DatiLivelli() : DatiAperturaLivelli{};
  vb::Variant disp, giac;
  const vb::Variant r = AziendaUtil::CalcGiacenza(
      {.psArticolo = txt(20).Text(), .piAnno = oiAnnoMag, .pvMagazzino = vb::Variant(d.osMagazzino),
       .pvLiv1 = vb::Variant(txt(30).Text()), .pvLiv2 = vb::Variant(txt(40).Text()), .pvDisp = &disp,
       .pvGiac = &giac});
  lab(130).SetCaption(vb::TestoCampo(r));
  const double gq = FC().ValDouble(giac);
  lab(140).SetCaption(vb::TestoCampo(giac));
  // The warning needs a stock below zero, so exactly 0 does not raise it, and a setting of "S" or
  // "B".
  avviso.SetVisible(gq < 0 && (vb::UgualeTesto(d.osSegnalGiac, "S") || vb::UgualeTesto(d.osSegnalGiac, "B")));
}

// Gives the shared price that applies to a cell. On false pdPrezzo is left as it was, so the
// caller must test the result; mode 2 has no shared price and gives false.
bool frmGestLivelli::LeggiPrezzo(int16_t piC, int16_t piC2, double& pdPrezzo) const {
  const DatiAperturaLivelli d = ofrmMain ? ofrmMain->DatiLivelli() : DatiAperturaLivelli{};
  const int16_t m = FC().ValInt(vb::Variant(d.osFlagLivLis));
  if (m == 2) return false;
  if (m == 0) {
    if (vb::UgualeTesto(msPrezzoUnico, kNessunPrezzo)) return false;
    pdPrezzo = FC().ValDouble(vb::Variant(msPrezzoUnico));
    return true;
  }
  const bool oriz = vb::UgualeTesto(osLiv1VertOriz, "O");
  const std::string& slot =
      oriz ? msPrezzo[static_cast<size_t>(piC)][0] : msPrezzo[0][static_cast<size_t>(piC2)];
  if (vb::UgualeTesto(slot, kNessunPrezzo)) return false;
  pdPrezzo = FC().ValDouble(vb::Variant(slot));
  return true;
}

// piC is a level-1 element, -1 stands for the whole matrix and 0 does nothing. Without "O", piC =
// 2 fills the cells whose second index is 2. Slots at index 0, colours and amounts are not
// touched.
void frmGestLivelli::MettiPrezzi(int16_t piC, const std::string& psprezzo) {
  if (piC == 0) return;
  const bool oriz = vb::UgualeTesto(osLiv1VertOriz, "O");
  const int16_t k1 = K1(), k2 = K2();
  for (int16_t e1 = 1; e1 <= k1; ++e1)
    for (int16_t e2 = 1; e2 <= k2; ++e2)
      if (piC == -1 || (oriz ? e1 : e2) == piC) msPrezzo[static_cast<size_t>(e1)][static_cast<size_t>(e2)] = psprezzo;
}

// Spreads the current cell's price to the cells that share it and recalculates each of them. The
// caller must already have written the price into msPrezzo.
void frmGestLivelli::AggPrzUnici(long plColor) {
  const DatiAperturaLivelli d = ofrmMain ? ofrmMain->DatiLivelli() : DatiAperturaLivelli{};
  const int16_t modo = FC().ValInt(vb::Variant(d.osFlagLivLis));
  const size_t a = static_cast<size_t>(miRigaCor), b = static_cast<size_t>(miColCor);
  // A copy, because the loops below rewrite this same cell.
  const std::string prezzo = msPrezzo[a][b];
  // A cell without a price (none found, none typed) spreads nothing.
  if (FC().Vuoto(vb::Variant(prezzo))) return;
  if (modo == 0) {
    // Leaving a cell calls this even when nothing was typed; an unchanged price ends here and
    // spares the recalculation of the whole matrix.
    if (vb::UgualeTesto(prezzo, msPrezzoUnico)) return;
    msPrezzoUnico = prezzo;
    for (int16_t e1 = 1; e1 <= K1(); ++e1)
      for (int16_t e2 = 1; e2 <= K2(); ++e2) {
        msPrezzo[static_cast<size_t>(e1)][static_cast<size_t>(e2)] = msPrezzoUnico;
        mlColPrezzo[static_cast<size_t>(e1)][static_cast<size_t>(e2)] = plColor;
        CalcPrezzo(1, e1, e2);
      }
  } else if (modo == 1) {
    const bool oriz = vb::UgualeTesto(osLiv1VertOriz, "O");
    std::string& slot = oriz ? msPrezzo[a][0] : msPrezzo[0][b];
    if (vb::UgualeTesto(prezzo, slot)) return;
    slot = prezzo;
    for (int16_t e = 1; e <= (oriz ? K2() : K1()); ++e) {
      const int16_t x = oriz ? miRigaCor : e, y = oriz ? e : miColCor;
      msPrezzo[static_cast<size_t>(x)][static_cast<size_t>(y)] = prezzo;
      mlColPrezzo[static_cast<size_t>(x)][static_cast<size_t>(y)] = plColor;
      CalcPrezzo(1, x, y);
    }
  }
}
