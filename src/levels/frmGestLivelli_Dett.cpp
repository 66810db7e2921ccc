// The detail fields under the matrix: price, amount and the discounts of
// the line, with F2 (price or discounts read again), F3 (a price chosen
// from the article's lists) and F7 (VAT added or taken out).
#include "common/AziendaUtil.h"
#include "common/FunVarie.h"
#include "common/Globali.h"
#include "levels/frmGestLivelli.h"
#include "levels/frmGestLivelli_Messaggi.h"
#include "platform/aiuti/AiutiDecodifica.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/funzioni/FunzioniComuniUi.h"
#include "platform/linguaggio/Testo.h"
#include "services/Impostazioni.h"

namespace {
using vb::FC;
// Put in msTestoPrecDett for a field in the error colour, so that leaving it counts as a change
// even if the text is the same.
const char* const kErrato = "~ç§@*+";
}  // namespace

// The upper bound keeps out the higher numbered boxes, such as 600 and 610 with the document's
// keys, and limits the index into msTestoPrecDett.
void frmGestLivelli::txt_GotFocus(int Index) {
  const Globali& g = G();
  if (Index < 0 || Index > 120 || Vuota()) return;
  const DatiAperturaLivelli d = ofrmMain ? ofrmMain->DatiLivelli() : DatiAperturaLivelli{};
  ui::Controllo& t = txt(Index);
  if (Index == 60) {
    vb::FunzioniComuniUi::EntraCampo(
        t, 7, vb::FunzioniComuniUi::OpzEntraCampo{.maschera = d.osNumDecMonGesPers, .colore = ui::vbWindowBackground});
    MsgPannello(messaggi::Testo(MsgGestLivelli::TastiPrezzo));
  } else if (Index == 70) {
    vb::FunzioniComuniUi::EntraCampo(
        t, 7, vb::FunzioniComuniUi::OpzEntraCampo{.maschera = d.osNumDecMonGes, .colore = ui::vbWindowBackground});
  }
  // Taken after EntraCampo, so the comparison on leaving starts from the text as it stands once
  // the field has been prepared for typing.
  msTestoPrecDett[static_cast<size_t>(Index)] = t.BackColor() == g.glColoreErrore ? std::string(kErrato) : t.Text();
  FunVarie::SelezTesto();
  AziendaUtil::ColoraGotFocus(t, 0);
  // Moving to a detail field made the cell lose its focus colour. Painting it again shows which
  // cell the details belong to; an error colour is kept.
  ui::Controllo& cella = txtLiv(IndDaEle(miRigaCor, miColCor));
  if (cella.BackColor() != g.glColoreErrore) cella.SetBackColor(g.glColBackGotFocus);
}

// Acts on plain F2, F3 and F7 in the price and on F2 in field 80. Other keys in the accepted range
// match no branch and do nothing.
void frmGestLivelli::txt_KeyUp(int Index, int& KeyCode, int Shift) {
  if (KeyCode < ui::vbKeyF2 || KeyCode > ui::vbKeyF7 || Shift != 0 || Vuota()) return;
  const DatiAperturaLivelli d = ofrmMain ? ofrmMain->DatiLivelli() : DatiAperturaLivelli{};
  const bool oriz = vb::UgualeTesto(osLiv1VertOriz, "O");
  const int16_t modo = FC().ValInt(vb::Variant(d.osFlagLivLis));
  const size_t a = static_cast<size_t>(miRigaCor), b = static_cast<size_t>(miColCor);
  // Shared by F3 and F7. It changes the box and recalculates the current cell, but leaves msPrezzo
  // and the shared prices alone: txt_LostFocus sees the changed text and spreads it then.
  auto scriviPrezzo = [&](double p) {
    txt(60).SetText(FC().MascheraNum(vb::Variant(p), d.oiNumDecMonGes,
        {.schemaIntero = "#,##0", .segnoDecimale = "0"}));
    CalcPrezzo(1, -1, -1);
  };
  if (Index == 60 && KeyCode == ui::vbKeyF2) {
    // The search leaves its result in msPrezzo, from where the box is filled.
    CercaListino(-1, -1, true);
    txt(60).SetText(msPrezzo[a][b]);
    const long colore = txt(60).BackColor();
    if (modo == 0) {
      // The new price replaces the shared one without comparison, and an empty result is spread
      // too, unlike when a cell is entered.
      msPrezzoUnico = msPrezzo[a][b];
      for (int16_t e1 = 1; e1 <= K1(); ++e1)
        for (int16_t e2 = 1; e2 <= K2(); ++e2) {
          msPrezzo[static_cast<size_t>(e1)][static_cast<size_t>(e2)] = msPrezzoUnico;
          mlColPrezzo[static_cast<size_t>(e1)][static_cast<size_t>(e2)] = colore;
          CalcPrezzo(1, e1, e2);
        }
    } else if (modo == 1) {
      std::string& slot = oriz ? msPrezzo[a][0] : msPrezzo[0][b];
      slot = txt(60).Text();
      // Same direction as in AggPrzUnici: the level-1 index stays fixed and the other one runs, so
      // the cells of one level-1 element change together.
      for (int16_t e = 1; e <= (oriz ? K2() : K1()); ++e) {
        const int16_t x = oriz ? miRigaCor : e, y = oriz ? e : miColCor;
        msPrezzo[static_cast<size_t>(x)][static_cast<size_t>(y)] = slot;
        mlColPrezzo[static_cast<size_t>(x)][static_cast<size_t>(y)] = colore;
        CalcPrezzo(1, x, y);
      }
    }
  } else if (Index == 60 && KeyCode == ui::vbKeyF3) {
    int16_t scelto = 0;
    AziendaUtil::ApriAiuto({.psTipo = "ArtListino", .pgCodice = txt(20), .pgDescr = &txt(60),
                            .piTasto = static_cast<int16_t>(KeyCode),
                            .pvParAgg = {aiuti::ChiaveAgg(vb::Variant(txt(30).Text())),
                                         aiuti::ChiaveAgg(vb::Variant(txt(40).Text())), aiuti::ChiaveAgg(vb::Missing),
                                         aiuti::ChiaveAgg(d.osDataRif)},
                            .piScelto = scelto});
    // Nothing chosen, or no help window to read from: the price stays as it is.
    if (!scelto || !G().goZelAiuto) return;
    aiuti::RisultatoAiuti& ris = G().goZelAiuto->Risultato();
    // The lists carry a separate price in lire. A document in lire takes that column directly and
    // skips the currency conversion below.
    const bool lira = vb::UgualeTesto(d.osMoneta, G().gsCodLira);
    double p = FC().ValDouble(ris.RetVal(lira ? "PrezzoLire" : "Prezzo"));
    // A list kept in euro gives a document in another currency its price at
    // the document's rate, as on the line.
    if (!lira && !vb::UgualeTesto(d.osMoneta, G().gsCodEuro))
      p = UtilDocFattGest::PrezzoInMonetaDoc(
          p, vb::TestoOVuoto(ris.RetVal("ArtListini.Listino")), d.osMoneta, vb::Variant(d.osCambio),
          FC().Vuoto(vb::Variant(d.osMonOper)) ? vb::Missing : vb::Variant(d.osMonOper));
    const std::string ivato = vb::TestoOVuoto(ris.RetVal("Listino.Ivato"));
    // VAT is touched just when the list and the document disagree. A list without VAT in a
    // document with osPrzIvato "S" gets it added, and the opposite case gets it taken out. This
    // follows the conversion, so the decimals given here apply to an amount in the document's
    // currency.
    if (!vb::UgualeTesto(ivato, d.osPrzIvato)) {
      p = vb::UgualeTesto(d.osPrzIvato, "S") ? AziendaUtil::AggiungiIva(vb::Variant(p), vb::Variant(odPercIva),
                                                                         d.oiNumDecMonGes, "A")
                                             : AziendaUtil::ScorporaIva(vb::Variant(p), vb::Variant(odPercIva),
                                                                         d.oiNumDecMonGes);
    }
    scriviPrezzo(p);
  } else if (Index == 60 && KeyCode == ui::vbKeyF7) {
    const double v = FC().ValDouble(vb::Variant(txt(60).Text()));
    // The direction comes from the document's setting, not from the price. Each press starts from
    // the price shown, so pressing F7 twice adds or removes VAT twice.
    scriviPrezzo(vb::UgualeTesto(d.osPrzIvato, "S")
                     ? AziendaUtil::AggiungiIva(vb::Variant(v), vb::Variant(odPercIva), d.oiNumDecMonGes, "A")
                     : AziendaUtil::ScorporaIva(vb::Variant(v), vb::Variant(odPercIva), d.oiNumDecMonGes));
  } else if (Index == 80 && KeyCode == ui::vbKeyF2) {
    // The quantity discount is cleared first, so that ElaboraSconti starts without one.
    osScontoQta = "";
    osDetScontoQta = "";
    osModScontoQta = "N";
    ElaboraSconti(true, true);
  }
}

// Runs the calculation that belongs to the field, spreads a changed price and refreshes the
// totals. An unchanged field triggers none of this.
void frmGestLivelli::txt_LostFocus(int Index) {
  const Globali& g = G();
  if (Index < 0 || Index > 120 || Vuota()) return;
  const DatiAperturaLivelli d = ofrmMain ? ofrmMain->DatiLivelli() : DatiAperturaLivelli{};
  ui::Controllo& t = txt(Index);
  AziendaUtil::ColoraLostFocus(t, 0);
  // Compared before EsceCampo runs, so the test is on the text as the user left it.
  const bool cambiato = !vb::UgualeTesto(t.Text(), msTestoPrecDett[static_cast<size_t>(Index)]);
  MsgPannello("");
  if (Index == 60 || Index == 70) {
    // Checked first: a number the cell refuses feeds no amount.
    vb::FunzioniComuniUi::EsceCampo(t, 7, d.osNumDecMonGes);
    if (t.BackColor() == g.glColoreErrore)
      MsgPannello(messaggi::Testo(MsgGestLivelli::NumeroNonValido));
    else if (cambiato) CalcPrezzo(Index == 60 ? 1 : 2, -1, -1);
    if (Index == 60 && cambiato) {
      // AggPrzUnici reads the price from this array, so the typed text has to be there before the
      // call.
      msPrezzo[static_cast<size_t>(miRigaCor)][static_cast<size_t>(miColCor)] = txt(60).Text();
      AggPrzUnici(txt(60).BackColor());
    }
  } else if (Index == 80) {
    if (cambiato) MostraScontoTot(true);
  } else if (Index == 90 || Index == 100 || Index == 110 || Index == 120) {
    if (cambiato) CalcScontoTot(true);
  }
  // Last, so that the totals are made from prices and discounts already brought up to date.
  if (cambiato) CalcTotDocum();
}
