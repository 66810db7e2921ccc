// Re-pricing the level rows of a line after its price or discount changed.
#include "common/AziendaUtil.h"
#include "common/Globali.h"
#include "platform/dati/GestRecordset.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Currency.h"
#include "platform/linguaggio/Testo.h"
#include "services/Calcolo.h"
#include "services/DbDitta.h"
#include "services/UtilDocFattGest.h"

namespace UtilDocFattGest {

// Walks the level rows of one line (Anno, NumRif, RigLiv) through an updatable recordset, saving
// each row before moving to the next. Nothing is caught here: an error raised halfway reaches the
// caller, and this function does not undo the rows already saved.
vb::Variant AggPrezziLivelli(const ParAggPrezziLivelli& a) {
  const auto& fc = vb::FunzioniComuni::Istanza();
  const int16_t livLis = fc.ValInt(vb::Variant(a.psFlagLivLis));
  std::string sql =
      "Select *" + std::string(" FROM ") + a.psTabella + " WHERE Anno = " + fc.ValoreSql(a.piAnno, vb::vbInteger) +
      " AND NumRif = " + fc.ValoreSql(a.plNumRif, vb::vbLong) + " AND RigLiv = " + fc.ValoreSql(a.plRigLiv, vb::vbLong);
  // Prices by first level: only the rows of the changed level need the
  // price, unless the discount changed too and every row must be visited.
  if (livLis == 1 && !a.pbTutteLiv) sql += " AND Livello1 = " + fc.ValoreSql(vb::Variant(a.psLivello1), vb::vbString);
  // The test must be "is null": an equals sign against null matches no row in SQL.
  if (a.pbStatoNullo) sql += " AND StatoRiga is null";

  dati::GestRecordset rs;
  const std::string k = rs.ApriRecordset(servizi::DbDitta(), G().gsConnAzienda, "", sql, dati::kAggiornabile);
  const double percSconto = fc.ValDouble(a.pvPercSconto);
  const vb::Currency prezzo = vb::Currency::FromDouble(a.pdValUnitario);
  while (!rs.FineRec(k)) {
    rs.ModificaRecord(k);
    const vb::Variant livello1 = rs.LeggiCampoNull(k, "Livello1");
    // With livLis 1 and pbTutteLiv set, rows of other first levels are visited too: they take the
    // new discount but keep their own price. With livLis 0 every visited row takes the price. A
    // null level is tested first and never matches.
    if ((!livello1.IsNull() && vb::UgualeTesto(livello1.ToString(), a.psLivello1)) || livLis == 0)
      rs.ScriviCampo(k, "Valunitario", prezzo);
    rs.ScriviCampo(k, "ScontoTot", vb::Variant(a.psScontoTot));
    const double qta = fc.ValDouble(rs.LeggiCampo(k, "Qta"));
    if (qta > 0) {
      // The price is read back from the record, so a row that kept its own price is totalled on
      // that one. A net price of 9 and a quantity of 3 give 27, brought to piNumDec decimals by
      // the mask before it becomes Currency.
      const double netto = AziendaUtil::CalcNetto(rs.LeggiCampo(k, "Valunitario"), percSconto, 0, false);
      const vb::Currency totale = vb::Currency::FromText(
          fc.MascheraNum(vb::Variant(calcolo::Pulisci(qta * netto)), a.piNumDec,
              {.schemaIntero = "#,##0", .segnoDecimale = "0"}));
      rs.ScriviCampo(k, "ValTotale", totale);
      double lire = 0, euro = 0, doc = 0;
      // The conversion starts from the total already rounded, so ValLire and ValEuro follow the
      // stored ValTotale and not the raw product.
      AziendaUtil::ConvLireEuro({.pvImporto = totale, .pvCambio = vb::Variant(a.psCambio),
                                 .pvOper = vb::Variant(a.psMonOper), .pvMoneta = vb::Variant(a.psMoneta),
                                 .pdLire = lire, .pdEuro = euro, .pdImpDoc = doc, .pbArrLire = true, .pbArrEuro = true,
                                 .pbArrDoc = true, .pbTabLire = false, .pbTabEuro = false, .psTipo = "E", .psLato = "E",
                                 .pvDaArrotondato = false});
      rs.ScriviCampo(k, "ValLire", vb::Currency::FromDouble(lire));
      rs.ScriviCampo(k, "ValEuro", vb::Currency::FromDouble(euro));
    }
    rs.SalvaRecord(k);
    rs.ProssimoRec(k);
  }
  rs.ChiudiRecordset(k);
  return vb::Variant();
}

}  // namespace UtilDocFattGest
