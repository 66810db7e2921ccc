// The line's price search, unit price and amount. Unit price, quantity,
// amount and the line's lire and euro values are kept consistent through
// the shared arithmetic; what lands in a field always fits an amount, so a
// value out of range stops the step (an overflow for the caller's error
// dialog) before any field is touched.
#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "common/AziendaUtil.h"
#include "common/Globali.h"
#include "ddt/lines/frmDDTDett.h"
#include "ddt/lines/frmDDTDett_Util.h"
#include "platform/linguaggio/Currency.h"
#include "platform/linguaggio/Digitato.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Numeri.h"
#include "services/UtilDocFattGest.h"

using namespace DettUtil;

namespace {

double Finito(double v) {
  if (!std::isfinite(v)) vb::Solleva(vb::ErrOverflow);
  return v;
}

// The number a field holds, 0 when empty or no number. A number beyond
// the range of a Double ("9E999") is no 0: it would have the line computed
// from a value the user never typed.
double Valore(const ui::Controllo& c) {
  const std::string& t = c.Text();
  if (vb::NumeroDigitato n; vb::LeggiNumeroDigitato(t, n)) return n.valore;
  vb::Decimale d;
  if (vb::LeggiDecimale(t, vb::StileNumero::Italiano, d) || vb::LeggiDecimale(t, vb::StileNumero::Punto, d))
    return Finito(vb::DoubleDaDecimale(d));
  return FC().ValDouble(vb::Variant(t));
}

// An amount or unit price with that many fixed decimals; it must fit the
// four-decimal amount of the line's columns.
std::string TestoValuta(double v, int16_t decimali) {
  const double r = FC().Arrotonda(vb::Variant(Finito(v)), {.esponente = -decimali});
  (void)vb::Currency::FromDouble(r);
  return FC().MascheraNum(vb::Variant(r), decimali, {.schemaIntero = "#,##0", .segnoDecimale = "0"});
}

// A quantity with at most that many decimals (trailing zeros not shown).
std::string TestoQta(double v, int16_t decimali) {
  return FC().MascheraNum(vb::Variant(Finito(v)), decimali, {.schemaIntero = "#,##0"});
}

vb::Variant Facoltativo(const std::string& s) { return Vuoto(s) ? vb::Missing : vb::Variant(s); }

}  // namespace

bool frmDDTDett::PrezzoSospeso() const {
  if (txt(kArticolo).BackColor() == G().glColoreErrore) return true;
  return ArtConLivelli() && (Vuoto(txt(kGruppoLiv1).Text()) || Vuoto(txt(kGruppoLiv2).Text()));
}

void frmDDTDett::LireEuroRiga(double pdImporto, std::string& psLire, std::string& psEuro) const {
  double lire = 0, euro = 0, doc = 0;
  AziendaUtil::ConvLireEuro({.pvImporto = vb::Variant(Finito(pdImporto)), .pvCambio = Facoltativo(osCambio),
                             .pvOper = Facoltativo(osMonOper), .pvMoneta = vb::Variant(osMoneta), .pdLire = lire,
                             .pdEuro = euro, .pdImpDoc = doc, .pbArrLire = true, .pbArrEuro = true, .pbArrDoc = true,
                             .pbTabLire = false, .pbTabEuro = false, .psTipo = "E", .psLato = "E",
                             .pvDaArrotondato = vb::Missing});
  psLire = vb::Currency::FromDouble(Finito(lire)).ToString();
  psEuro = vb::Currency::FromDouble(Finito(euro)).ToString();
}

void frmDDTDett::CercaListino() {
  try {
    if (PrezzoSospeso()) return;
    CercaPrezzo();
    // A search that failed has shown its error and found nothing to show.
    if (msPrezzoTrovato.empty()) return;
    txt(kValUnitario).SetText(TestoValuta(FC().ValDouble(vb::Variant(msPrezzoTrovato)), oiNumDecMonGes));
  } catch (...) {
    MostraErrore(std::current_exception());
  }
}

void frmDDTDett::CercaPrezzo() {
  if (PrezzoSospeso()) return;
  const Globali& g = G();
  // Without levels to price by, the search takes the rows of no level.
  const int16_t flagLiv = ArtConLivelli() ? FC().ValInt(vb::Variant(osFlagLivLis)) : int16_t(-1);
  auto cerca = [&](const std::string& listino, const std::string& ivato) {
    return UtilDocFattGest::RicPrezzo({.psQualeImporto = osQualeImporto, .psIntTipo = osIntTipo,
                                       .psConto = txt(kIntestatario).Text(), .piAnnoMag = miAnnoMag,
                                       .psArticolo = txt(kArticolo).Text(), .psListino = listino, .psListIvato = ivato,
                                       .psPrzIvato = osPrzIvato, .psDataRif = osDataRif, .psMoneta = osMoneta,
                                       .piNumDecGes = oiNumDecMonGes, .pdFatCon = Valore(txt(kFatCon)),
                                       .psUM = txt(kUM).Text(), .pdPercIva = odPercIva, .psSconto = osArtLisSconto,
                                       .psModSconto = osArtLisModSconto, .pvNumLiv = vb::Variant(flagLiv),
                                       .pvLiv1 = vb::Variant(txt(kGruppoLiv1).Text()),
                                       .pvLiv2 = vb::Variant(txt(kGruppoLiv2).Text()),
                                       .pvCambio = Facoltativo(osCambio), .pvOperCambio = Facoltativo(osMonOper)});
  };
  // "" is a search stopped by an error it has already shown.
  auto testo = [](const vb::Variant& v) { return v.IsEmpty() || v.ToString().empty() ? std::string() : v.ToString(); };
  msPrezzoTrovato = testo(cerca(osListino, osListIvato));
  if (msPrezzoTrovato.empty()) return;
  if (FC().ValDouble(vb::Variant(msPrezzoTrovato)) == 0 && obCercaListBase) {
    msPrezzoTrovato = testo(cerca(osListBase, osListBaseIvato));
    if (msPrezzoTrovato.empty()) return;
  }

  vb::Currency prezzo = vb::Currency::FromDouble(FC().ValDouble(vb::Variant(msPrezzoTrovato)));
  if (!Uguale(vb::Trim(msSettore), "N")) {
    // The customer's zone takes an amount off every unit; a positive list
    // price never turns negative for it, a negative one stays as it comes.
    const bool negativo = prezzo < vb::Currency();
    double zona = 0;
    if (Opener()) zona = Uguale(osMoneta, g.gsCodLira) ? Opener()->ZonaScontoLire() : Opener()->ZonaSconto();
    prezzo -= vb::Currency::FromDouble(Finito(zona));
    if (!negativo) prezzo = std::max(prezzo, vb::Currency());
  }
  msPrezzoTrovato = prezzo.ToString();

  const bool promozione = Uguale(osArtLisModSconto, "P") || Uguale(osArtLisModSconto, "Q");
  txt(kPromozione).SetText(promozione ? "S" : "N");
  che(kPromozione).SetValue(promozione ? 1 : 0);
}

void frmDDTDett::CalcPrezzo(int16_t piBaseCalc) {
  // A box in error holds what the line refuses: nothing is computed from
  // it, and what it would feed keeps its value until it is mended.
  const auto inErrore = [](const ui::Controllo& c) { return c.BackColor() == G().glColoreErrore; };
  if (inErrore(txt(kScontoTot))) return;
  // Nor is anything worked back into a box in error: it keeps what the
  // user typed there, to be mended, and a value computed over it would
  // show a number the user never gave while the box still says it is
  // wrong.
  if (inErrore(txt(kQta)) || inErrore(txt(kValUnitario)) || inErrore(txt(kValTotale))) return;
  const double prezzo = Valore(txt(kValUnitario));
  const bool daUnitario = piBaseCalc != 2 && (piBaseCalc == 1 || prezzo != 0);
  if (daUnitario)
    CalcDaUnitario();
  else
    CalcDaTotale();
  if (inErrore(txt(kValTotale))) return;
  std::string lire, euro;
  LireEuroRiga(Valore(txt(kValTotale)), lire, euro);
  lab(kValLire).SetCaption(lire);
  lab(kValEuro).SetCaption(euro);
}

void frmDDTDett::CalcDaUnitario() {
  const Globali& g = G();
  const double qta = Valore(txt(kQta));
  const double prezzo = Valore(txt(kValUnitario));
  const double sconto = Valore(lab(kScontoTot));
  const double importo = Valore(txt(kValTotale));
  if (qta != 0) {
    const double nuovo = AziendaUtil::CalcImporto(prezzo, qta, sconto, g.gbArrUnitIntermedio, oiNumDecMonGes);
    const std::string testo = TestoValuta(nuovo, oiNumDecMon);
    // The amount must also have a value in lire and euro.
    std::string lire, euro;
    LireEuroRiga(FC().ValDouble(vb::Variant(testo)), lire, euro);
    txt(kValTotale).SetText(testo);
    return;
  }
  const double netto = AziendaUtil::CalcPrzNetto(prezzo, sconto, false, 0);
  if (netto == 0 || importo == 0) return;
  const double nuova = AziendaUtil::CalcQtaDaImporto(prezzo, importo, sconto, g.gbArrUnitIntermedio, oiNumDecMonGes);
  txt(kQta).SetText(TestoQta(nuova, g.giNumDecQta));
}

void frmDDTDett::CalcDaTotale() {
  const Globali& g = G();
  const double qta = Valore(txt(kQta));
  const double prezzo = Valore(txt(kValUnitario));
  const double sconto = Valore(lab(kScontoTot));
  const double importo = Valore(txt(kValTotale));
  // The amount typed must have a value in lire and euro as well.
  std::string lire, euro;
  LireEuroRiga(importo, lire, euro);
  if (qta != 0) {
    const double nuovo = AziendaUtil::CalcPrzLordo(importo, qta, sconto, false, 0);
    txt(kValUnitario).SetText(TestoValuta(nuovo, oiNumDecMonGes));
    return;
  }
  if (prezzo == 0 || AziendaUtil::CalcPrzNetto(prezzo, sconto, false, 0) == 0) return;
  const double nuova = AziendaUtil::CalcQtaDaImporto(prezzo, importo, sconto, g.gbArrUnitIntermedio, oiNumDecMonGes);
  txt(kQta).SetText(TestoQta(nuova, g.giNumDecQta));
}
