// A movement row on the article's cost row, its supplier record and the
// share of the movement's expenses.
#include <cmath>

#include "common/AziendaUtil.h"
#include "common/FunVarie.h"
#include "stock/UtilMovim.h"
#include "stock/UtilMovim_Interno.h"

namespace UtilMovim {

using namespace interno;

namespace {

// Is the registration date on or after the stored one (an empty stored
// date lets it through)?
bool NonPrima(const vb::Variant& dataReg, const vb::Variant& memorizzata) {
  if (!DataValida(memorizzata)) return true;
  // Reached only when a stored date exists: a row without a usable registration date must not
  // replace it. With both dates missing the check above has already answered true.
  if (!DataValida(dataReg)) return false;
  return dataReg.ToDate().Serial() >= memorizzata.ToDate().Serial();
}

}  // namespace

// Works on the figures left in Stato() for the current row, so AggRigaMovim must have set them,
// and AggArticoliProg must have run first to give pdVarGiac, piFattMedioC and the previous initial
// figures. All changes collect on one cost row, opened for adding or editing in step 2 and saved
// once at the end; an exception on the way leaves it unsaved.
void AggArticoliCosti(const ParAggArticoliCosti& a) {
  dati::GestRecordset& rs = a.pgRecordset;
  const std::string& kt = a.psKeyTes;
  const std::string& kr = a.psKeyRig;
  const std::string& kc = a.psKeyCosti;
  const Globali& g = G();
  StatoRiga& st = Stato();
  // Anything other than "D" counts as applying.
  const bool applica = !Ug(a.psAggDis, "D");

  // 1. The level pair the costs are kept by.
  std::string l1 = "~ç~", l2 = "~ç~";
  // The number of levels the costs are kept by: 1 takes Livello1 alone, 2 or more takes both.
  // Detail rows keep the marker on both whatever the flag says.
  const int16_t flagLivLis = I(rs, kr, "Articoli.FlagLivLis");
  if (Ug(a.psRighe, "L")) {
    if (flagLivLis >= 1) l1 = T(rs, kr, a.psTabRighe + ".Livello1");
    if (flagLivLis >= 2) l2 = T(rs, kr, a.psTabRighe + ".Livello2");
  }
  const int16_t anno = I(rs, kt, "MovMagTes.Anno");
  const std::string articolo = T(rs, kr, "Articolo");

  // 2. The cost row: a reversal never creates one.
  if (a.pbTrovata ? !*a.pbTrovata : rs.NessunRecord(kc)) {
    if (!applica) return;
    // The level pair is written with its markers, since later searches for this row compare them
    // as part of the key.
    rs.NuovoRecord(kc);
    rs.ScriviCampo(kc, "Anno", vb::Variant(anno));
    rs.ScriviCampo(kc, "Articolo", vb::Variant(articolo));
    rs.ScriviCampo(kc, "Livello1", vb::Variant(l1));
    rs.ScriviCampo(kc, "Livello2", vb::Variant(l2));
  } else {
    rs.ModificaRecord(kc);
  }

  // 3. Stock sign and direction.
  const std::string carScar = vb::UCase(vb::Trim(T(rs, kt, "MagCausali.CarScar")));
  const std::string segno = vb::Trim(T(rs, kt, "MagCausali.Segno"));
  // The sign belongs to the load or unload figure, not to the stock: an unload with "+" lowers the
  // stock and gives -1, as does a load with "-", while an unload with "-" brings goods back and
  // gives 1. Any other kind leaves 0, which shuts off steps 4, 5 and 6.
  double s = 0;
  if (carScar == "C") s = segno == "-" ? -1 : 1;
  else if (carScar == "S") s = segno == "+" ? -1 : 1;
  const double d = applica ? 1 : -1;
  const bool iniziale = Ug(T(rs, kt, "MagCausali.TipoMov"), "V");
  const bool medioPon = Ug(T(rs, kt, "MagCausali.AggMedioPon"), "S");
  const bool costoUlt = Ug(T(rs, kt, "MagCausali.AggCostoUlt"), "S");
  const bool medioCar = Ug(T(rs, kt, "MagCausali.AggMedioCar"), "S");
  const vb::Variant dataReg = rs.LeggiCampo(kt, "MovMagTes.DataReg");

  // 4. Weighted average: not recomputed backwards, only marked untrusted.
  if (medioPon && s != 0 && st.mdQtaMov >= 0) {
    if (!applica) {
      rs.ScriviCampo(kc, "CMPValido", vb::Variant("N"));
    } else {
      // A new initial movement supersedes the earlier one. If the stored average still equals the
      // earlier initial value per unit, nothing else has entered it: 10 pieces worth 50 give 5,
      // and a stored 5 keeps its validity. A stored 5.2 already mixes in other movements, so the
      // result is marked "N". The test on mdQtaIniPrec comes first to avoid a division by zero.
      if (iniziale && D(rs, kc, "MedioPonderale") != 0 && st.mdQtaIniPrec != 0 &&
          FunVarie::ArrotConfronta(vb::Variant(D(rs, kc, "MedioPonderale")),
                                   vb::Variant(st.mdValIniPrec / st.mdQtaIniPrec), -8) != 0)
        rs.ScriviCampo(kc, "CMPValido", vb::Variant("N"));
      vb::Variant giac;
      // The stock read here must already include this row, because step 4 subtracts pdVarGiac from
      // it to get back to the stock before the movement.
      AziendaUtil::CalcGiacenza({.psArticolo = articolo, .piAnno = anno, .pvLiv1 = vb::Variant(l1),
                                 .pvLiv2 = vb::Variant(l2), .pvGiac = &giac, .pvModo = vb::Variant("G")});
      const double gq = FC().ValDouble(giac);
      struct Lato {
        const char* colonna;
        double unit, val;
        int16_t dec;
      };
      const Lato lati[2] = {{"MedioPonderaleLire", st.mdUnitLireMov, st.mdValLireMov, g.giNumDecGestLire},
                            {"MedioPonderale", st.mdUnitEuroMov, st.mdValEuroMov, g.giNumDecGestEuro}};
      // The new average divides by the stock, so it is computed only when that is above zero at
      // eight decimals.
      if (FunVarie::ArrotConfronta(vb::Variant(gq), vb::Variant(0.0), -8) > 0) {
        for (const Lato& l : lati) {
          // A row with a quantity weighs in with unit value times quantity; a row of quantity zero
          // corrects the value only and brings its whole value.
          const double val = st.mdQtaMov > 0 ? s * l.unit * st.mdQtaMov : s * l.val;
          // Stock 15 after a load of 5 at 13, old average 10: (10 * 10 + 65) / 15 = 11. A
          // value-only row of 20 on a stock of 10 with average 10 gives (100 + 20) / 10 = 12.
          rs.ScriviCampo(kc, l.colonna, vb::Variant(R(((gq - a.pdVarGiac) * D(rs, kc, l.colonna) + val) / gq, l.dec)));
        }
      }
      // When the average comes out at zero or below, or there is no stock to weigh against, the
      // row's own unit value takes its place. For a row that lowers the stock s is -1, so the
      // floor writes 0 rather than a negative cost.
      for (const Lato& l : lati)
        if (D(rs, kc, l.colonna) <= 0 || gq <= 0) rs.ScriviCampo(kc, l.colonna, vb::Variant(std::max(s * l.unit, 0.0)));
    }
  }

  // 5. Last cost, with the row's expense share in euro, and the lists.
  if (applica && costoUlt && s != 0 && st.mdUnitEuroMov != 0 && st.mdQtaMov > 0 &&
      NonPrima(dataReg, rs.LeggiCampo(kc, "DataCostoUltimo"))) {
    rs.ScriviCampo(kc, "DataCostoUltimo", dataReg);
    // The lire cost is stored bare; the expense share is added to the euro cost only.
    rs.ScriviCampo(kc, "CostoUltimoLire", vb::Variant(st.mdUnitLireMov));
    const double quota = CalcQuotaSpese(T(rs, kt, "MagCausali.RipartSpese"), D(rs, kt, "MovMagTes.ImportoSpese"),
                                        a.pdTotSpese, a.psTipoSpese, D(rs, kr, a.psTabRighe + ".Qta"),
                                        D(rs, kr, a.psTabRighe + ".ValTotale"), st.mdUnitEuroMov);
    rs.ScriviCampo(kc, "CostoUltimo", vb::Variant(st.mdUnitEuroMov + quota));
    // Both lists receive the unit values without the expense share, so a list price can be lower
    // than the CostoUltimo just written.
    const std::string list = vb::Trim(T(rs, kr, "ListDaAgg"));
    if (!list.empty())
      AggListinoDaCosto({.psArticolo = articolo, .psLivello1 = l1, .psLivello2 = l2, .psListino = list,
                         .ptData = dataReg, .pdCostoEuro = st.mdUnitEuroMov, .pdCostoLire = st.mdUnitLireMov,
                         .psSconto = "", .psScoSomSost = "", .psModoRic = "", .psGruppo = "", .psMastro = "",
                         .psConto = ""});
    const std::string listClie = vb::Trim(T(rs, kr, "ListDaAggClie"));
    if (!listClie.empty()) {
      // The letters of this setting choose the markups for the customer list; when it is empty the
      // cost itself becomes the price. The supplier or customer account of the header goes along
      // because a markup may be read from it.
      const std::string modo =
          vb::Trim(vb::TestoOVuoto(servizi::ParPers("Magazzino", "ListVenDaAggOrd")));
      AggListinoDaCosto({.psArticolo = articolo, .psLivello1 = l1, .psLivello2 = l2, .psListino = listClie,
                         .ptData = dataReg, .pdCostoEuro = st.mdUnitEuroMov, .pdCostoLire = st.mdUnitLireMov,
                         .psSconto = "", .psScoSomSost = "", .psModoRic = modo,
                         .psGruppo = T(rs, kt, "MovMagTes.GruppoCliFor"),
                         .psMastro = T(rs, kt, "MovMagTes.MastroCliFor"),
                         .psConto = T(rs, kt, "MovMagTes.ContoCliFor")});
    }
  }

  // 6. Highest cost (euro figures compared).
  if (applica && s != 0 && st.mdUnitEuroMov != 0 && st.mdQtaMov > 0 && (costoUlt || medioPon || medioCar) &&
      st.mdUnitEuroMov > D(rs, kc, "CostoPiu")) {
    // The bare unit value is compared and stored, without expenses. The test is strict, so an
    // equal cost keeps the earlier date, and the lire figure follows the euro one without a
    // comparison of its own.
    rs.ScriviCampo(kc, "DataCostoPiu", dataReg);
    rs.ScriviCampo(kc, "CostoPiuLire", vb::Variant(st.mdUnitLireMov));
    rs.ScriviCampo(kc, "CostoPiu", vb::Variant(st.mdUnitEuroMov));
  }

  // 7. Purchase and sales totals, both directions.
  const std::string acqVen = vb::UCase(vb::Trim(T(rs, kt, "MagCausali.AcqVen")));
  // True when the row lowers the stock; aggiunge is true when it raises it. A purchase that lowers
  // the stock is a return to the supplier, and a sale that raises it is a return from the
  // customer: both count against their total.
  const bool toglie = (carScar == "C" && segno == "-") || (carScar == "S" && segno == "+");
  const bool aggiunge = (carScar == "C" && segno == "+") || (carScar == "S" && segno == "-");
  // Here k is 1 or -1. A customer return of 2 pieces applied with QtaVenduto 30 gives k = -1 and
  // 28; its reversal gives k = 1 and 30 again. Each sum is rounded to the decimals of its own
  // column, so repeated postings do not pile up binary residue.
  auto totali = [&](const char* qc, const char* vlc, const char* vc, double k) {
    rs.ScriviCampo(kc, qc, vb::Variant(R(D(rs, kc, qc) + k * st.mdQtaMov, g.giNumDecQtaMag)));
    rs.ScriviCampo(kc, vlc, vb::Variant(R(D(rs, kc, vlc) + k * st.mdValLireMov, g.giNumDecLire)));
    rs.ScriviCampo(kc, vc, vb::Variant(R(D(rs, kc, vc) + k * st.mdValEuroMov, g.giNumDecEuro)));
  };
  if (acqVen == "A") totali("QtaAcquisti", "ValAcquistiLire", "ValAcquisti", toglie ? -d : d);
  else if (acqVen == "V") totali("QtaVenduto", "ValVendutoLire", "ValVenduto", aggiunge ? -d : d);

  // 8. Average of loads.
  if (a.piFattMedioC != 0) {
    // The three figures live in the shared Stato() and may be left from an earlier row, so they
    // are cleared unless this is an initial movement. For an initial one they take the superseded
    // figures out: QtaMedioC 100, new initial 12, previous 10 gives 102.
    if (!iniziale) st.mdQtaIniPrec = st.mdValIniPrec = st.mdValIniLirePrec = 0;
    rs.ScriviCampo(
        kc, "QtaMedioC",
        vb::Variant(R(D(rs, kc, "QtaMedioC") + a.piFattMedioC * st.mdQtaMov - st.mdQtaIniPrec, g.giNumDecQtaMag)));
    rs.ScriviCampo(kc, "ValMedioCLire",
                   vb::Variant(R(D(rs, kc, "ValMedioCLire") + a.piFattMedioC * st.mdValLireMov - st.mdValIniLirePrec,
                                 g.giNumDecLire)));
    rs.ScriviCampo(
        kc, "ValMedioC",
        vb::Variant(R(D(rs, kc, "ValMedioC") + a.piFattMedioC * st.mdValEuroMov - st.mdValIniPrec, g.giNumDecEuro)));
  }

  // 9.
  rs.SalvaRecord(kc);
}

// Settles whether the amount is a percentage or a sum to divide, then gives the share for one
// unit, rounded to the euro management decimals. pdTotSpese is not the expense amount but the base
// it is divided over: the total quantity or the total value of the rows.
double CalcQuotaSpese(const std::string& psRipartSpese, double pdImportoSpese, double pdTotSpese,
                      const std::string& psTipoSpese, double pdQta, double pdValTotale, double pdValUnitario) {
  const double e = std::fabs(pdImportoSpese);
  bool percentuale;
  // The sign of the amount takes part in the choice: from zero up the percentage kind is "P",
  // below zero it is "V". The share itself is worked out on the absolute amount.
  if (pdImportoSpese >= 0) percentuale = Ug(psTipoSpese, "P");
  else percentuale = Ug(psTipoSpese, "V");
  const bool perValore = Ug(psRipartSpese, "V"), perQta = Ug(psRipartSpese, "Q");
  // Quantity and base are divisors below, so zero has to leave here. A zero base gives no share
  // for a percentage either, although that formula does not use it.
  if (pdQta == 0 || FunVarie::ArrotConfronta(vb::Variant(pdTotSpese), vb::Variant(0.0), -8) == 0 ||
      FunVarie::ArrotConfronta(vb::Variant(e), vb::Variant(0.0), -8) == 0 || (!perValore && !perQta))
    return 0;
  double quota;
  if (percentuale) {
    // 4 per cent on a unit value of 25 gives 1 per unit.
    quota = e * pdValUnitario / 100;
  } else {
    const double base = perQta ? pdQta : pdValTotale;
    // By quantity, 30 of expenses over 200 pieces for a row of 10: 10 / 200 * 30 / 10 = 0.15 a
    // piece. By value, 50 over a total of 2000 for a row of 20 pieces worth 400: 400 / 2000 * 50 /
    // 20 = 0.5 a piece.
    quota = base / pdTotSpese * e / pdQta;
  }
  return R(quota, G().giNumDecGestEuro);
}

// Finds the record by article, levels and the account in the movement header, creates it when
// missing and otherwise updates it unless it holds a later purchase.
int32_t AggArtFor(dati::GestRecordset& pgRecordset, const std::string& psKeyTes, const std::string& psKeyRig,
                  const std::string& psRighe, const std::string& psTabRighe, double pdTotSpese,
                  const std::string& psTipoSpese) {
  dati::GestRecordset& rs = pgRecordset;
  const std::string& kt = psKeyTes;
  const std::string& kr = psKeyRig;
  const double valUnit = D(rs, kr, psTabRighe + ".ValUnitario");
  // Rows without a positive unit value and rows of negative quantity say nothing about a purchase
  // price; a quantity of zero still passes.
  if (valUnit <= 0 || D(rs, kr, psTabRighe + ".QtaAggMag") < 0) return 0;
  const bool livello = Ug(psRighe, "L");
  const int16_t flag = I(rs, kr, "Articoli.FlagLivLis");
  const std::string articolo = T(rs, kr, "Articolo");
  const std::string gruppo = T(rs, kt, "MovMagTes.GruppoCliFor"), mastro = T(rs, kt, "MovMagTes.MastroCliFor"),
                    conto = T(rs, kt, "MovMagTes.ContoCliFor");
  const std::string livelli =
      livello ? AziendaUtil::PrepSqlLivelli({.piNumLiv = flag, .pvLiv1 = rs.LeggiCampo(kr, psTabRighe + ".Livello1"),
                                             .pvLiv2 = rs.LeggiCampo(kr, psTabRighe + ".Livello2")})
              : AziendaUtil::PrepSqlLivelli({.piNumLiv = flag, .pbNoLivelli = true});
  std::string k = OpenRs(rs,
                         "Select * from ArticoliFor" + std::string(" Where Articolo = ") + Tx(articolo) + livelli +
                             " And GruppoFor = " + Tx(gruppo) + " And MastroFor = " + Tx(mastro) +
                             " And ContoFor = " + Tx(conto),
                         dati::kAggiornabile);
  try {
    const vb::Variant dataReg = rs.LeggiCampo(kt, "MovMagTes.DataReg");
    if (rs.NessunRecord(k)) {
      rs.NuovoRecord(k);
      rs.ScriviCampo(k, "Articolo", vb::Variant(articolo));
      // The markers go in first and are then replaced by as many levels as the article uses, so a
      // detail row, or a level the flag excludes, keeps its marker.
      rs.ScriviCampo(k, "Livello1", vb::Variant("~ç~"));
      rs.ScriviCampo(k, "Livello2", vb::Variant("~ç~"));
      if (livello) {
        if (flag >= 1) rs.ScriviCampo(k, "Livello1", rs.LeggiCampo(kr, psTabRighe + ".Livello1"));
        if (flag >= 2) rs.ScriviCampo(k, "Livello2", rs.LeggiCampo(kr, psTabRighe + ".Livello2"));
      }
      rs.ScriviCampo(k, "GruppoFor", vb::Variant(gruppo));
      rs.ScriviCampo(k, "MastroFor", vb::Variant(mastro));
      rs.ScriviCampo(k, "ContoFor", vb::Variant(conto));
    } else {
      const vb::Variant ult = rs.LeggiCampo(k, "DataUltAcq");
      // A purchase of the same date goes on and overwrites, so among the rows of one day the last
      // one processed stays.
      if (!NonPrima(dataReg, ult)) {
        ChiudiSilenzioso(rs, k);
        return 0;
      }
      rs.ModificaRecord(k);
    }
    // The currency is stored beside CostoUltimo because that cost starts from ValUnitario of the
    // row, not from the euro figure in Stato().
    rs.ScriviCampo(k, "Moneta", rs.LeggiCampo(kt, "MovMagTes.Moneta"));
    const double quota =
        CalcQuotaSpese(T(rs, kt, "MagCausali.RipartSpese"), D(rs, kt, "MovMagTes.ImportoSpese"), pdTotSpese,
                       psTipoSpese, D(rs, kr, psTabRighe + ".Qta"), D(rs, kr, psTabRighe + ".ValTotale"), valUnit);
    rs.ScriviCampo(k, "CostoUltimo", vb::Variant(valUnit + quota));
    rs.ScriviCampo(k, "UltUM", rs.LeggiCampo(kr, psTabRighe + ".UM"));
    rs.ScriviCampo(k, "DataUltAcq", dataReg);
    rs.SalvaRecord(k);
  } catch (...) {
    // The key is local to this function: unless the recordset is closed here, it would stay open
    // in the caller's GestRecordset with no one able to name it.
    ChiudiSilenzioso(rs, k);
    throw;
  }
  ChiudiSilenzioso(rs, k);
  return 0;
}

}  // namespace UtilMovim
