// Field entry, function keys and look-ups of the line fields. Entering a
// field prepares it for editing and remembers what it held, which its exit
// compares against; F2 to F7 open the look-ups of the coded fields and give
// the unit price its own commands.
#include <cmath>
#include <exception>
#include <string>

#include "common/AziendaUtil.h"
#include "common/Comuni_Messaggi.h"
#include "common/FunVarie.h"
#include "common/Globali.h"
#include "ddt/lines/frmDDTDett.h"
#include "ddt/lines/frmDDTDett_Messaggi.h"
#include "ddt/lines/frmDDTDett_Util.h"
#include "platform/aiuti/AiutiDecodifica.h"
#include "platform/funzioni/FunzioniComuniUi.h"
#include "platform/linguaggio/Testo.h"
#include "services/Impostazioni.h"
#include "services/UtilDocFattGest.h"

using namespace DettUtil;

namespace {

// Virtual-key codes of the function keys. They run without gaps, so the test between kF2 and kF7
// in txt_KeyUp admits F5 and F6 too, and adding 3 to a code gives the key three places up: 113
// (F2) becomes 116 (F5).
constexpr int kF2 = 113, kF3 = 114, kF4 = 115, kF7 = 118;

// The result object is shared by the look-ups and handed out by reference, so callers read it
// straight after their own look-up, and only once scelto says that something was chosen. Without
// the global help object an error is raised instead of following a null pointer.
aiuti::RisultatoAiuti& Risultato() {
  if (!G().goZelAiuto) vb::Solleva(vb::ErrOggettoNonImpostato, messaggi::Testo(MsgComuni::AiutiNonInizializzati));
  return G().goZelAiuto->Risultato();
}

}  // namespace

// ---- entry

void frmDDTDett::txt_GotFocus(int Index) {
  // Focus can still move while the window closes; the entry work is skipped then.
  if (mbInChiusura) return;
  if (!ValidoIndice(Index) || !Esiste("txt", Index)) return;
  try {
    ui::Controllo& t = txt(Index);
    const std::string& col = NomeCampo(Index);
    // The tests run in this order on purpose: the page is asked for the column only once it exists
    // and the field has a column name. A field without one skips the page's own entry step below.
    const bool legato = HaPagina() && !col.empty() && ogLinPag().HaCampo(col);
    switch (Index) {
      case kArticolo:
        TracciaCampi("DisCampiLiv(1)");
        DisCampiLiv(true);
        break;
      case kQta: case kColli: case kValUnitario: case kValTotale: case kFatCon: case kPercProvv1: case kPercProvv2:
      case kLunghezza: case kLarghezza: case kAltezza: case kLunghezzaAltro: case kLarghezzaAltro: case kAltezzaAltro:
        // With the quantity taken from the dimensions, fields numbered from kLunghezzaAltro up are
        // prepared directly, bound or not; the others go through the page and need their column
        // there.
        if (Index >= kLunghezzaAltro && mbQtaDaDimen) vb::FunzioniComuniUi::EntraCampo(t, 5);
        else if (legato) ogLinPag().CampoGotFocus(col, col);
        if (Index == kValUnitario)
          MsgPannello(
              messaggi::Testo(mbMostraCostoUltimo ? MsgDDTDett::TastiPrezzoCostoUltimo : MsgDDTDett::TastiPrezzo));
        break;
      case kContoRicavo:
        // The account is reformatted before the entry value is stored below, so that the
        // formatting alone does not look like a change made by the user.
        t.SetText(FC().FormatTipo(vb::Variant(t.Text()), "Conto"));
        break;
      case kNotaSopra: case kNotaSotto:
        MsgPannello(messaggi::Testo(MsgDDTDett::TastiNota));
        break;
      default:
        break;
    }
    // A field still marked in error stores the marker instead of its text: the refused value must
    // not pass for a good starting value when the exit compares. The colour is read here, before
    // ColoraGotFocus gets to work on the box.
    masValIngresso[static_cast<size_t>(Index)] =
        t.BackColor() == G().glColoreErrore ? std::string(kInErrore) : t.Text();
    FunVarie::SelezTesto();
    AziendaUtil::ColoraGotFocus(t, 0);
  } catch (...) {
    MostraErrore(std::current_exception());
  }
}

// Runs the entry steps again for the field that already has the focus, when no focus event will
// come. It does nothing if no control is active or the active one is not a txt field.
void frmDDTDett::GotTxtActive() {
  SenzaErrori([&] {
    ui::Controllo* a = ActiveControl();
    if (a && Uguale(a->Name(), "txt")) txt_GotFocus(a->Index());
  });
}

// ---- function keys

void frmDDTDett::txt_KeyUp(int Index, int& KeyCode, int Shift) {
  if (KeyCode < kF2 || KeyCode > kF7) return;
  if (!ValidoIndice(Index) || !Esiste("txt", Index)) return;
  // Any modifier counts as shifted here, and only the article has shifted look-ups.
  if (Shift != 0 && Index != kArticolo) return;
  const int16_t tasto = static_cast<int16_t>(KeyCode);
  // Filled by the look-up through its parameters; 0 means that nothing was chosen.
  int16_t scelto = 0;
  try {
    auto aiuto = [&](const char* tipo, int n, const aiuti::ChiaveAgg& agg = {}, int16_t opzione = 0) {
      TracciaCampi(std::string("ApriAiuto(") + tipo + ")");
      AziendaUtil::ApriAiuto({.psTipo = tipo, .pgCodice = txt(n), .pgDescr = Esiste("lab", n) ? &lab(n) : nullptr,
                              .piTasto = tasto, .pvParAgg = agg, .piScelto = scelto, .piOpzAiuto = opzione});
    };
    switch (Index) {
      case kArticolo: {
        // Unshifted, the article answers to F2, F3 and F4 only. The check comes before the guard
        // below, so a key that opens nothing never raises the flag.
        if (Shift == 0 && KeyCode > kF4) break;
        // The article look-up is under way until it has closed, whatever
        // happens inside it.
        struct InCorso {
          // A guard object, because the flag has to drop on the normal way out and when an
          // exception leaves the case. It sets false rather than the earlier value, so it is not
          // meant to be nested.
          bool& b;
          explicit InCorso(bool& pb) : b(pb) { b = true; }
          ~InCorso() { b = false; }
        } inCorso(mbArtDaAiuto);
        if (Shift == 0) {
          TracciaCampi("ApriAiuto(Articolo)");
          AziendaUtil::ApriAiuto({.psTipo = "Articolo", .pgCodice = txt(kArticolo), .pgDescr = &txt(kDescrMostrata),
                                  .piTasto = tasto, .pvParAgg = {}, .piScelto = scelto});
        } else {
          // Shifted: the look-up three keys up, with the addressee and its
          // price list, without pictures.
          Globali& g = G();
          // The picture setting is global, so the old value is put back on both ways out;
          // otherwise later look-ups would keep running with "N".
          const std::string immagini = g.gsImmaginiArt;
          g.gsImmaginiArt = "N";
          try {
            TracciaCampi("ApriAiuto(Articolo," + std::to_string(tasto + 3) + ")");
            AziendaUtil::ApriAiuto({.psTipo = "Articolo", .pgCodice = txt(kArticolo), .pgDescr = &txt(kDescrMostrata),
                                    .piTasto = static_cast<int16_t>(tasto + 3), .pvParAgg = {}, .piScelto = scelto,
                                    .psColonneAgg = txt(kIntestatario).Text() + "^|" + txt(kListino).Text()});
          } catch (...) {
            g.gsImmaginiArt = immagini;
            throw;
          }
          g.gsImmaginiArt = immagini;
        }
        // In barcode mode the field takes what a reader would have given;
        // an article without a barcode keeps its code rather than none.
        if (G().giKeyRicDdt == 1 && scelto != 0) {
          const std::string codBar = vb::Trim(vb::TestoOVuoto(Risultato().RetVal("BarCode")));
          if (!codBar.empty()) txt(kArticolo).SetText(codBar);
        }
        break;
      }
      case kGruppoLiv1:
      case kGruppoLiv2:
        // The second key tells the look-up which of the two level groups is being filled.
        aiuto("Livello", Index, {aiuti::ChiaveAgg(txt(kArticolo)), aiuti::ChiaveAgg(Index == kGruppoLiv1 ? 1 : 2)});
        break;
      case kValUnitario:
        // F2 rebuilds the price from scratch, and the order matters: the old total and discounts
        // go first, then the list price is sought, and the discounts are worked out last, on the
        // price found.
        if (KeyCode == kF2) {
          txt(kValTotale).SetText("");
          TracciaCampi("AzzRicSconto");
          AzzRicSconto();
          TracciaCampi("CercaListino");
          CercaListino();
          TracciaCampi("ElaboraSconti(1,1,1,0)");
          ElaboraSconti(true, true, true, false);
        } else if (KeyCode == kF3) {
          PrezzoDaListini(tasto);
        } else if (KeyCode == kF7) {
          IvaPrezzo();
        } else if (KeyCode == kF4 && mbMostraCostoUltimo && !Vuoto(txt(kArticolo).Text())) {
          TracciaCampi("MostraUltCosto");
          AziendaUtil::MostraUltCosto(vb::Trim(txt(kArticolo).Text()), FC().ValInt(vb::Variant(txt(kAnno).Text())));
        }
        break;
      case kScontoTot:
        // Unlike F2 on the price, this leaves the unit price alone and redoes only the discounts.
        if (KeyCode == kF2) {
          TracciaCampi("AzzRicSconto");
          AzzRicSconto();
          TracciaCampi("ElaboraSconti(1,1,1,0)");
          ElaboraSconti(true, true, true, false);
        }
        break;
      case kIva:
        aiuto("Iva", kIva);
        break;
      case kUM:
        aiuto("ArtUm", kUM, {}, -1);
        break;
      case kContoRicavo:
        aiuto("Conto", kContoRicavo, aiuti::ChiaveAgg("1"), -1);
        break;
      case kCentroDiCosto:
        aiuto("CentroDiCosto", kCentroDiCosto);
        break;
      case kBeneUsato:
        aiuto("BeniUsati:BeneUsato", kBeneUsato);
        break;
      case kDescPers1:
        if (KeyCode == kF2 && obRicPartLotti) {
          TracciaCampi("CercaPartita");
          CercaPartita();
        }
        break;
      case kNotaSopra:
      case kNotaSotto:
        // The selection (the whole note right after entering it) gives way.
        if (KeyCode == kF7) txt(Index).SetSelText(vb::TestoOVuoto(mvDesLunga));
        break;
      case kContratto:
        aiuto("Contratti", kContratto, {}, -1);
        break;
      default:
        break;
    }
  } catch (...) {
    MostraErrore(std::current_exception());
  }
}

// Turns a computed price into the text for the price box. Infinity or NaN raises an overflow,
// which reaches the handler in txt_KeyUp, so no such value is ever written as a price.
std::string frmDDTDett::TestoPrezzo(double pdValore) const {
  if (!std::isfinite(pdValore)) vb::Solleva(vb::ErrOverflow);
  // Written with all its decimals, as the box shows a stored price.
  return FC().MascheraNum(vb::Variant(pdValore), oiNumDecMonGes, {.schemaIntero = "#,##0", .segnoDecimale = "0"});
}

// Takes the price from the list row the user picks, in steps that build on each other: currency,
// zone reduction, VAT, then the box and the recalculation. Leaving the look-up without a choice
// ends it before any of them.
void frmDDTDett::PrezzoDaListini(int piTasto) {
  const Globali& g = G();
  int16_t scelto = 0;
  TracciaCampi("ApriAiuto(ArtListino)");
  // The three Missing entries hold their places so that the reference date arrives as the fourth
  // key.
  AziendaUtil::ApriAiuto({.psTipo = "ArtListino", .pgCodice = txt(kArticolo), .pgDescr = &txt(kValUnitario),
                          .piTasto = static_cast<int16_t>(piTasto),
                          .pvParAgg = {aiuti::ChiaveAgg(vb::Missing), aiuti::ChiaveAgg(vb::Missing),
                                       aiuti::ChiaveAgg(vb::Missing), aiuti::ChiaveAgg(osDataRif)},
                          .piScelto = scelto});
  if (scelto == 0) return;
  aiuti::RisultatoAiuti& r = Risultato();
  const bool lira = Uguale(osMoneta, g.gsCodLira);
  // A lira document reads the list's own lira column, so it needs no conversion and skips the step
  // below.
  double prezzo = FC().ValDouble(r.RetVal(lira ? "PrezzoLire" : "Prezzo"));
  // A list kept in euro gives a document in another currency its price at
  // the document's rate, as the price search does.
  if (!lira && !Uguale(osMoneta, g.gsCodEuro))
    prezzo = UtilDocFattGest::PrezzoInMonetaDoc(prezzo, vb::TestoOVuoto(r.RetVal("ArtListini.Listino")), osMoneta,
                                                vb::Variant(osCambio),
                                                Vuoto(osMonOper) ? vb::Missing : vb::Variant(osMonOper));
  if (!Uguale(msSettore, "N")) {
    // The zone's amount comes off a list price, never below zero unless
    // the list price itself was negative.
    const ProtSottoForm* testata = Opener();
    // The zone amount belongs to the document header, reached through the opener; without an
    // opener it counts as 0.
    const double zona = testata ? (lira ? testata->ZonaScontoLire() : testata->ZonaSconto()) : 0;
    const double netto = prezzo - zona;
    // With a zone amount of 3, a price of 10 becomes 7, a price of 2 stops at 0, and a price of -2
    // becomes -5.
    prezzo = prezzo >= 0 ? FC().ValDouble(FC().Massimo({vb::Variant(0.0), vb::Variant(netto)})) : netto;
  }
  std::string testo = TestoPrezzo(prezzo);
  const vb::Variant ivato = r.RetVal("Listino.Ivato");
  // VAT is touched only when the list and the document disagree on whether prices include it. At
  // 22%, a list price of 100 without VAT becomes 122 on a document with VAT included, and 122
  // becomes 100 the other way round. A list with a null or unset flag keeps its price.
  if (!ivato.IsNull() && !ivato.IsEmpty() && !Uguale(vb::Trim(vb::TestoOVuoto(ivato)), vb::Trim(osPrzIvato))) {
    const double p = FC().ValDouble(vb::Variant(testo));
    // The rate is the one MostraIva last read for the line's VAT code.
    const double perc = odPercIva;
    testo = TestoPrezzo(Uguale(osPrzIvato, "S") ? AziendaUtil::AggiungiIva(p, perc, oiNumDecMonGes, "A")
                                                : AziendaUtil::ScorporaIva(p, perc, oiNumDecMonGes));
  }
  txt(kValUnitario).SetText(testo);
  TracciaCampi("CalcPrezzo(1)");
  CalcPrezzo(1);
}

// Converts the typed price to the document's VAT convention, taking it to be in the opposite one.
// Nothing records that this was done, so each F7 converts again whatever the box holds: at 22%,
// 100 becomes 122 and then 148.84.
void frmDDTDett::IvaPrezzo() {
  const double p = FC().ValDouble(vb::Variant(txt(kValUnitario).Text()));
  const double perc = odPercIva;
  txt(kValUnitario).SetText(TestoPrezzo(Uguale(osPrzIvato, "S") ? AziendaUtil::AggiungiIva(p, perc, oiNumDecMonGes, "A")
                                                       : AziendaUtil::ScorporaIva(p, perc, oiNumDecMonGes)));
  TracciaCampi("CalcPrezzo(1)");
  // The recalculation comes after the box holds the converted price.
  CalcPrezzo(1);
}

// ---- look-up buttons and the row counter

void frmDDTDett::ComHlp_Click(int Index) {
  try {
    // The button sends F2 to the field of the same index, so button and key share one path.
    FunVarie::SimulaTastoCampo(*this, Index, kF2, false);
    // The price and the discounts were read again: their hints and entry
    // values follow.
    if (Index == kValUnitario || Index == kScontoTot) txt_GotFocus(Index);
  } catch (...) {
    MostraErrore(std::current_exception());
  }
}

// The row counter is not for typing: on receiving the focus it passes it on, and a failure to do
// so is ignored.
void frmDDTDett::txtRiga_GotFocus() {
  SenzaErrori([] { FunVarie::SpostaFocus(1); });
}
