// The totals strip and the counter of stable line keys.
//
// The strip shows the goods total of the DDT in its currency, the same
// total in the other legal currency (lire or euro) and the total quantity.
// Counted are the article lines (kinds "A" and "M") that are not free
// goods (`Omaggio` "N"); the counter of `RigLiv` follows every line. Two
// aggregate queries, no row read one by one: the grid's every refresh runs
// them.
#include <string>

#include "common/AziendaUtil.h"
#include "common/Globali.h"
#include "ddt/lines/frmDDTDett.h"
#include "platform/dati/GestRecordset.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Testo.h"

void frmDDTDett::CalcTotDocum() {
  const Globali& g = G();
  if (!g.goDbAzienda) return;
  const auto& fc = vb::FunzioniComuni::Istanza();
  const std::string dove = " where anno = " + fc.ValoreSql(vb::Variant(txt(kAnno).Text()), vb::vbInteger) +
                           " AND NumRif = " + fc.ValoreSql(vb::Variant(txt(kNumRif).Text()), vb::vbLong);
  dati::GestRecordset rs;

  // Every line takes part in the highest key, whatever its kind.
  const std::string kMax = rs.ApriRecordset(*g.goDbAzienda, g.gsConnAzienda, "",
                                            "Select max(RigLiv) as MaxRigLiv from " + g.gsTabDettApp + dove);
  mlMaxRigLiv = fc.ValLong(rs.LeggiCampo(kMax, "MaxRigLiv"), true, true);

  const std::string kSomme = rs.ApriRecordset(
      *g.goDbAzienda, g.gsConnAzienda, "",
      "Select Sum(ValTotale) as TotDocum, Sum(Qta) as TotQta from " + g.gsTabDettApp + dove +
          " AND Omaggio = 'N' AND (TipoRiga = " + fc.ValoreSql(vb::Variant("A"), vb::vbString) +
          " OR TipoRiga = " + fc.ValoreSql(vb::Variant("M"), vb::vbString) + ")");
  lab(kTotaleMerce)
      .SetCaption(fc.MascheraNum(rs.LeggiCampo(kSomme, "TotDocum"), oiNumDecMon,
          {.schemaIntero = "#,##^", .segnoDecimale = "0"}));

  // The other currency is converted from the total as shown, rounded to
  // the document's decimals. A currency without its rate cannot be
  // converted: the error goes to the caller, which tells the user, rather
  // than leave a blank where a total belongs.
  const double totale = fc.ValDouble(vb::Variant(lab(kTotaleMerce).Caption()), true, true);
  // A zero total is zero in every currency: no rate is needed for it.
  double lire = 0, euro = 0, doc = 0;
  if (totale != 0)
    AziendaUtil::ConvLireEuro({.pvImporto = vb::Variant(totale),
                               .pvCambio = vb::Variant(fc.ValDouble(vb::Variant(osCambio), true, true)),
                               .pvOper = vb::Variant(osMonOper), .pvMoneta = vb::Variant(osMoneta), .pdLire = lire,
                               .pdEuro = euro, .pdImpDoc = doc, .pbArrLire = true, .pbArrEuro = true, .pbArrDoc = true,
                               .pbTabLire = false, .pbTabEuro = false, .psTipo = "E", .psLato = "E",
                               .pvDaArrotondato = vb::Variant(int16_t{0})});
  const bool inLire = !vb::UgualeTesto(osMoneta, g.gsCodLira) &&
                      (vb::UgualeTesto(osMoneta, g.gsCodEuro) || !vb::UgualeTesto(g.gsMonetaDitta, g.gsCodEuro));
  if (inLire)
    lab(kTotaleValuta).SetCaption(fc.MascheraNum(vb::Variant(lire), g.giNumDecLire));
  else
    lab(kTotaleValuta).SetCaption(fc.MascheraNum(vb::Variant(euro), g.giNumDecEuro,
        {.schemaIntero = "#,##^", .segnoDecimale = "0"}));

  lab(kTotaleQta).SetCaption(
      fc.MascheraNum(rs.LeggiCampo(kSomme, "TotQta"), g.giNumDecQtaMag, {.schemaIntero = "#,##0"}));
}
