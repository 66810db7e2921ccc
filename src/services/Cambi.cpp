// Lira and euro conversion and the rounding tables. Every conversion goes
// through the euro: a foreign amount reaches the euro by its own rate, the
// lira is reached from the euro by the fixed company rate.
#include <optional>

#include "common/AziendaUtil.h"
#include "common/Globali.h"
#include "platform/dati/GestRecordset.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Testo.h"
#include "services/Calcolo.h"
#include "services/DbDitta.h"
#include "services/Servizi_Messaggi.h"

namespace AziendaUtil {

using calcolo::Arr;
using calcolo::Pulisci;

namespace {

using vb::FC;

// The default replaces a missing argument; a value that was passed, even 0, is used as given.
int16_t Decimali(const vb::Variant& pvNumDec, int16_t predefiniti) {
  return pvNumDec.IsMissing() ? predefiniti : FC().ValInt(pvNumDec);
}

// The rate of a currency that is neither the euro: a rate that is missing
// or 0 would leave the amount unconverted (or make it 0) without anybody
// noticing, so it stops the conversion with the currency's name.
double Cambio(const vb::Variant& pvCambio, const std::string& psMoneta, const char* psOrigine) {
  // An empty or missing rate leaves k at 0, so the one test below catches it together with a rate
  // of 0.
  double k = 0;
  if (!FC().Vuoto(pvCambio) && !pvCambio.IsMissing()) k = FC().ValDouble(pvCambio);
  if (k == 0)
    vb::Solleva(vb::ErrChiamataNonValida,
                messaggi::Testo(MsgServizi::CambioMancante, {psMoneta}),
                psOrigine);
  return k;
}

// One side of the rounding bands, read once per run.
struct Scaglioni {
  // The three lists run in parallel: entry i holds a band's upper limit, rounding step and
  // rounding mode. With an empty table just the mode list has an entry, "Nessuno".
  std::vector<double> finoA;
  std::vector<double> valArrot;
  std::vector<std::string> tipoArrot;
  // Set by ArrotTabella once a call has succeeded, and read by ArrotScaglioni to decide whether to
  // query the table.
  bool caricata = false;
};
Scaglioni gLire;
Scaglioni gEuro;

bool LatoLire(const std::string& psLato) { return vb::UgualeTesto(psLato, "L"); }

}  // namespace

// Converts an amount to euro and then rounds it by table, by decimals or not at all. A missing
// currency means the company's own, and an amount already in euro skips the rate but is still
// rounded as asked.
double ConvInEuro(const vb::Variant& pvImporto, const vb::Variant& pvCambio,
                  const vb::Variant& pvOper, const vb::Variant& pvMoneta, bool pbArrot,
                  const vb::Variant& pvNumDec, bool pbTabella) {
  const Globali& g = G();
  const std::string moneta = pvMoneta.IsMissing() ? g.gsMonetaDitta : vb::TestoOVuoto(pvMoneta);
  double euro;
  const double importo = FC().ValDouble(pvImporto, true);
  if (vb::UgualeTesto(moneta, g.gsCodEuro)) {
    euro = importo;
  } else {
    const bool lira = vb::UgualeTesto(moneta, g.gsCodLira);
    // For the lira the caller's rate and operator are ignored in favour of the company's, which is
    // why other methods here can pass 1 as the rate.
    const double k = lira ? Cambio(vb::Variant(g.gsCambioLiraEuro), moneta, "AziendaUtil.ConvInEuro")
                          : Cambio(pvCambio, moneta, "AziendaUtil.ConvInEuro");
    const std::string oper = lira ? g.gsOperCambio : pvOper.IsMissing() ? g.gsOperCambio : vb::TestoOVuoto(pvOper);
    // The operator is the one that leads to the euro: with "/" and 1936.27, 193627 lire give 100
    // euro.
    euro = oper == "/" ? importo / k : k * importo;
  }
  euro = Pulisci(euro);
  // Table rounding wins over pbArrot, and pvNumDec is then not used.
  if (pbTabella) return ArrotTabella(euro, "E");
  if (pbArrot) return Arr(euro, "A", Decimali(pvNumDec, g.giNumDecEuro));
  return euro;
}

// The way back from ConvInEuro: it takes the same rate and operator and applies the inverse
// operation.
double ConvDaEuro(const vb::Variant& pvImporto, const vb::Variant& pvCambio,
                  const vb::Variant& pvOper, const vb::Variant& pvMoneta, bool pbArrot,
                  const vb::Variant& pvNumDec, bool pbTabella) {
  const Globali& g = G();
  const std::string moneta = pvMoneta.IsMissing() ? g.gsMonetaDitta : vb::TestoOVuoto(pvMoneta);
  double ris;
  const double importo = FC().ValDouble(pvImporto, true);
  if (vb::UgualeTesto(moneta, g.gsCodEuro)) {
    ris = importo;
  } else {
    const bool lira = vb::UgualeTesto(moneta, g.gsCodLira);
    const double k = lira ? Cambio(vb::Variant(g.gsCambioLiraEuro), moneta, "AziendaUtil.ConvDaEuro")
                          : Cambio(pvCambio, moneta, "AziendaUtil.ConvDaEuro");
    const std::string oper = lira ? g.gsOperCambio : vb::TestoOVuoto(pvOper);
    // With "/" as the operator the amount is multiplied: 100 euro at 1936.27 give 193627 lire.
    ris = oper == "*" ? importo / k : importo * k;
  }
  ris = Pulisci(ris);
  // The table used here is the lira one; ConvLireEuro asks for it just when converting to lire.
  if (pbTabella) return ArrotTabella(ris, "L");
  if (pbArrot) return Arr(ris, "A", Decimali(pvNumDec, g.giNumDecLire));
  return ris;
}

// Fills the lira, euro and document amounts from a single one. With psTipo M the input is in lire
// or euro, as psLato says, and the document amount is derived; otherwise the input is in the
// document currency. M returns the document amount, the other types the amount in the company
// currency.
double ConvLireEuro(const ParConvLireEuro& a) {
  const Globali& g = G();
  const vb::Variant moneta = a.pvMoneta.IsMissing() ? vb::Variant(g.gsMonetaDitta) : a.pvMoneta;
  const vb::Variant decLire = a.pvDecLire.IsMissing() ? vb::Variant(g.giNumDecLire) : a.pvDecLire;
  const vb::Variant decEuro = a.pvDecEuro.IsMissing() ? vb::Variant(g.giNumDecEuro) : a.pvDecEuro;
  // Missing document decimals follow the company's euro decimals, not the decimals passed in
  // pvDecEuro.
  const vb::Variant decDoc = a.pvDecDoc.IsMissing() ? vb::Variant(g.giNumDecEuro) : a.pvDecDoc;
  // Only -1 counts as set: the legacy callers pass True or 0.
  const bool daArrotondato =
      !a.pvDaArrotondato.IsMissing() && !FC().Vuoto(a.pvDaArrotondato) && FC().ValInt(a.pvDaArrotondato) == -1;
  const vb::Variant lira(g.gsCodLira);
  const vb::Variant oper(g.gsOperCambio);
  auto inLire = [&](double euro) { return ConvDaEuro(euro, 1, oper, lira, a.pbArrLire, decLire, a.pbTabLire); };
  auto daLireInEuro = [&](double lire) { return ConvInEuro(lire, 1, oper, lira, a.pbArrEuro, decEuro, a.pbTabEuro); };
  const double importo = FC().ValDouble(a.pvImporto, true);

  if (vb::UgualeTesto(a.psTipo, "M")) {
    if (LatoLire(a.psLato)) {
      a.pdLire = importo;
      // Left unrounded, so that the document amount below is computed from the full euro value.
      a.pdEuro = ConvInEuro(importo, 1, oper, lira, false, vb::Missing, false);
    } else {
      a.pdEuro = importo;
      a.pdLire = inLire(importo);
    }
    a.pdImpDoc = ConvDaEuro(a.pdEuro, a.pvCambio, a.pvOper, moneta, a.pbArrDoc, decDoc, false);
    return a.pdImpDoc;
  }

  const std::string codice = moneta.ToString();
  if (vb::UgualeTesto(codice, g.gsCodEuro)) {
    a.pdLire = inLire(importo);
    // When asked, the euro is recomputed from the rounded lire so that the two agree. With whole
    // lire and four euro decimals, 0.0123 euro gives 24 lire, and these give 0.0124 euro.
    a.pdEuro = daArrotondato ? daLireInEuro(a.pdLire) : importo;
    a.pdImpDoc = a.pdEuro;
  } else if (vb::UgualeTesto(codice, g.gsCodLira)) {
    a.pdEuro = daLireInEuro(importo);
    // The same in the other direction: with two euro decimals, 1000 lire give 0.52 euro, and these
    // give 1007 lire, which also becomes the document amount.
    a.pdLire = daArrotondato ? inLire(a.pdEuro) : importo;
    a.pdImpDoc = a.pdLire;
  } else {
    // Here the rounded euro leads and the lire follow from it; in the other branch the lire come
    // first.
    if (vb::UgualeTesto(a.psTipo, "E") && daArrotondato) {
      a.pdEuro = ConvInEuro(importo, a.pvCambio, a.pvOper, moneta, a.pbArrEuro, decEuro, a.pbTabEuro);
      a.pdLire = inLire(a.pdEuro);
    } else {
      // The lire start from the full euro value: 10.006 euro gives about 19374.3 lire before
      // rounding, while 10.01 would give about 19382.1.
      const double euroPieno = ConvInEuro(importo, a.pvCambio, a.pvOper, moneta, false, vb::Missing, false);
      a.pdLire = inLire(euroPieno);
      a.pdEuro = daArrotondato ? daLireInEuro(a.pdLire)
                               : ConvInEuro(importo, a.pvCambio, a.pvOper, moneta, a.pbArrEuro, decEuro, a.pbTabEuro);
    }
    a.pdImpDoc = importo;
  }
  // Any company currency other than the lira gets the euro amount.
  return vb::UgualeTesto(g.gsMonetaDitta, g.gsCodLira) ? a.pdLire : a.pdEuro;
}

double LireInEuro(const vb::Variant& pvImporto, bool pbTabella, bool pbArrot,
                  const vb::Variant& pvNumDec) {
  // ConvLireEuro writes to all three by reference; the lire and document amounts are discarded
  // here.
  double lire = 0, euro = 0, doc = 0;
  ConvLireEuro({.pvImporto = pvImporto, .pvCambio = 1, .pvOper = vb::Variant(G().gsOperCambio),
                .pvMoneta = vb::Variant(G().gsCodLira), .pdLire = lire, .pdEuro = euro, .pdImpDoc = doc,
                .pbArrLire = true, .pbArrEuro = pbArrot, .pbArrDoc = true, .pvDecEuro = pvNumDec, .pbTabLire = false,
                .pbTabEuro = pbTabella, .psTipo = "E", .psLato = "E", .pvDaArrotondato = false});
  return euro;
}

double EuroInLire(const vb::Variant& pvImporto, bool pbTabella, bool pbArrot,
                  const vb::Variant& pvNumDec) {
  // As in LireInEuro, but the input is in euro and the lira amount is the one kept.
  double lire = 0, euro = 0, doc = 0;
  ConvLireEuro({.pvImporto = pvImporto, .pvCambio = 1, .pvOper = vb::Variant(G().gsOperCambio),
                .pvMoneta = vb::Variant(G().gsCodEuro), .pdLire = lire, .pdEuro = euro, .pdImpDoc = doc,
                .pbArrLire = pbArrot, .pbArrEuro = true, .pbArrDoc = true, .pvDecLire = pvNumDec,
                .pbTabLire = pbTabella, .pbTabEuro = false, .psTipo = "E", .psLato = "E", .pvDaArrotondato = false});
  return lire;
}

// Reads a currency's decimals, operator and Cee flag. Either pointer may be null when the caller
// does not need that value.
int16_t LeggiMoneta(const std::string& psMoneta, int16_t* piNumDecGest, int16_t* piNumDec,
                    std::string& psOper, std::string& psCee) {
  dati::GestRecordset rs;
  const std::string k =
      rs.ApriRecordset(servizi::DbDitta(), G().gsConnAzienda, "",
                       "Select * from Monete where moneta = " + FC().ValoreSql(psMoneta, vb::vbString));
  // These values, with "/" and "N", stand for a currency that is not in the table.
  int32_t numDec = 2, numDecGest = 2;
  psOper = "/";
  psCee = "N";
  if (!rs.NessunRecord(k)) {
    numDec = FC().ValLong(rs.LeggiCampo(k, "NumDec"));
    numDecGest = FC().ValLong(rs.LeggiCampo(k, "NumDecGest"));
    psOper = rs.LeggiCampo(k, "Operatore").ToString();
    psCee = rs.LeggiCampo(k, "Cee").ToString();
  }
  rs.ChiudiRecordset(k);
  if (piNumDec) *piNumDec = static_cast<int16_t>(numDec);
  if (piNumDecGest) *piNumDecGest = static_cast<int16_t>(numDecGest);
  // The NumDecGest value is returned when the caller passed just that pointer; in the other cases,
  // both null included, it is NumDec.
  return static_cast<int16_t>(piNumDecGest && !piNumDec ? numDecGest : numDec);
}

double ArrotTabella(const vb::Variant& pvImporto, const std::string& psLato) {
  Scaglioni& s = LatoLire(psLato) ? gLire : gEuro;
  // The lists of the chosen side go by reference, so a first call fills them for the later ones. A
  // side other than L is taken as euro.
  const double ris = ArrotScaglioni(pvImporto, LatoLire(psLato) ? "L" : "E", s.finoA, s.valArrot, s.tipoArrot);
  // Only a call that went through marks the side as read: a load that
  // failed is tried again next time.
  s.caricata = true;
  return ris;
}

// Fills the lists it receives until their side is marked as read, then uses them as they stand. A
// caller with lists of its own must therefore keep them filled.
double ArrotScaglioni(const vb::Variant& pvImporto, const std::string& psLato,
                      std::vector<double>& pdFinoA, std::vector<double>& pdValArrot,
                      std::vector<std::string>& psTipoArrot) {
  const bool lire = LatoLire(psLato);
  if ((lire && !gLire.caricata) || (vb::UgualeTesto(psLato, "E") && !gEuro.caricata)) {
    dati::GestRecordset rs;
    // The ascending order matters: the search below stops at the first limit that reaches the
    // amount.
    const std::string k = rs.ApriRecordset(servizi::DbDitta(), G().gsConnAzienda, "",
                                           std::string("Select * from") + (lire ? " ArrotLire" : " ArrotEuro") +
                                               " Order By FinoA");
    // A load that failed halfway may have left entries behind, and a retry would add to them.
    pdFinoA.clear();
    pdValArrot.clear();
    psTipoArrot.clear();
    if (!rs.NessunRecord(k)) {
      const long n = rs.NumRecord(k);
      pdFinoA.reserve(static_cast<size_t>(n));
      while (!rs.FineRec(k)) {
        pdFinoA.push_back(FC().ValDouble(rs.LeggiCampo(k, "FinoA")));
        pdValArrot.push_back(FC().ValDouble(rs.LeggiCampo(k, "ValArrot")));
        psTipoArrot.push_back(rs.LeggiCampo(k, "TipoArrot").ToString());
        rs.ProssimoRec(k);
      }
    } else {
      psTipoArrot.assign(1, "Nessuno");
    }
    rs.ChiudiRecordset(k);
  }
  const double v = Pulisci(FC().ValDouble(pvImporto));
  // "Nessuno" in the first row switches off the whole table, and the amount is rounded to the
  // side's usual decimals. This comes before any access to the limits, which are empty for an
  // empty table.
  if (psTipoArrot.empty() || vb::UgualeTesto(psTipoArrot[0], "Nessuno"))
    return Arr(v, "A", lire ? G().giNumDecLire : G().giNumDecEuro);
  // Limits are inclusive, and the last band has no upper end: with 100, 1000 and 5000, an amount
  // of 100 takes the first band, 100.01 the second and 9000 the third.
  size_t i = 0;
  while (i + 1 < pdFinoA.size() && pdFinoA[i] < v) ++i;
  return FC().Arrotonda(vb::Variant(v), {.modo = psTipoArrot[i], .passo = pdValArrot[i]});
}

// Forgets both sides, so the next rounding reads the tables again; needed after they change during
// a run.
void AzzeraArrotTabelle() {
  gLire = Scaglioni{};
  gEuro = Scaglioni{};
}

}  // namespace AziendaUtil
