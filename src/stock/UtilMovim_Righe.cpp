// The movement recordsets and the per-row driver of the warehouse engine.
#include "common/AziendaUtil.h"
#include "common/FunVarie.h"
#include "platform/linguaggio/Errore.h"
#include "stock/UtilMovim.h"
#include "stock/UtilMovim_Interno.h"

namespace UtilMovim {

using namespace interno;

// One instance lives for the whole program and is shared by reference, so its values survive from
// one row to the next. AggRigaMovim overwrites the quantity, total and unit fields for each row it
// does not skip; handling two rows at once would mix their figures.
StatoRiga& Stato() {
  static StatoRiga s;
  return s;
}

// A key that is not blank is taken as a header already open: nothing is read again and 0 is
// returned, so the caller must clear the key to move to another movement. A vb::Errore is shown to
// the user and turned into its code; other exceptions pass through.
int32_t ApriTestMovim(int16_t piAnno, int32_t plNumReg, dati::GestRecordset& pgRecordset, std::string& psChiaveTesta) {
  if (!vb::Trim(psChiaveTesta).empty()) return 0;
  try {
    // Both tables are selected whole, which is why the other routines read the header as
    // "MovMagTes.X" and "MagCausali.X". With an inner join, a movement whose cause is not in
    // MagCausali gives an empty recordset.
    psChiaveTesta = OpenRs(pgRecordset,
                           std::string("Select MovMagTes.*,MagCausali.* from ") + " MovMagTes INNER JOIN MagCausali" +
                               " ON MovMagTes.MagCausale = MagCausali.MagCausale" + " Where MovMagTes.anno = " +
                               In(piAnno) + " And MovMagTes.numreg = " + Lg(plNumReg),
                           dati::kAggiornabile);
    return 0;
  } catch (const vb::Errore& e) {
    FunVarie::MsgErr(e);
    return FC().CodiceErrore(e.Number());
  }
}

// Builds the query for the rows that AggRigaMovim works on, from the detail table for "D" and
// otherwise from the level table joined to its detail rows. No order is asked for, so callers
// can't rely on one. The inner join drops rows whose article is not in Articoli.
std::string SqlRigheMovim(int16_t piAnno, int32_t plNumReg, const std::string& psRighe, const std::string& psTabDett,
                          const std::string& psTabLiv) {
  const std::string& d = psTabDett;
  const std::string& l = psTabLiv;
  const bool dettaglio = Ug(psRighe, "D");
  std::string sql;
  if (dettaglio) {
    sql = "Select " + d + ".*";
  } else {
    sql = "Select " + l + ".*, " + d + ".Articolo";
    // These two columns are selected only if the detail table has them; naming a missing column
    // would make the whole query fail.
    if (AziendaUtil::EsisteCampo(vb::Variant(d), vb::Variant("ListDaAgg"))) sql += ", " + d + ".ListDaAgg";
    if (AziendaUtil::EsisteCampo(vb::Variant(d), vb::Variant("ListDaAggClie"))) sql += ", " + d + ".ListDaAggClie";
  }
  sql += std::string(", Articoli.LivGruppo1, Articoli.ArtMag, Articoli.FlagLivLis") +
         ", Articoli.GruppoForAb, Articoli.MastroForAb, Articoli.ContoForAb" + " from ";
  if (dettaglio)
    sql += " " + d + " Inner Join Articoli";
  else
    sql += " (" + l + " Inner Join " + d + " ON (" + d + ".NumReg = " + l + ".NumReg)" + " AND (" + d + ".Anno = " +
           l + ".Anno)" + " AND (" + d + ".RigLiv = " + l + ".RigLiv)" + ") Inner Join Articoli";
  sql += " ON (" + d + ".Articolo = Articoli.Articolo)" + " Where " + d + ".Anno = " + In(piAnno) + " AND " + d +
         ".NumReg = " + Lg(plNumReg);
  return sql;
}

// Handles one row in a fixed order: quantity and unit values into Stato(), then the source
// warehouse, the destination warehouse, the costs and the supplier record. Each step uses results
// of the earlier ones, and a nonzero code from a warehouse step skips the rest. Skipped rows
// return 0, like successful ones.
int32_t AggRigaMovim(const ParAggRigaMovim& a) {
  dati::GestRecordset& rs = a.pgRecordset;
  const std::string& kt = a.psChiaveTesta;
  const std::string& kr = a.psChiaveRighe;
  const bool dettaglio = Ug(a.psRighe, "D");
  // Rows the stock does not see: articles out of stock, causes that move
  // nothing, and the detail row of an article carried by its level rows.
  if (!Ug(T(rs, kr, "Articoli.ArtMag"), "S")) return 0;
  const std::string tipoMov = T(rs, kt, "MagCausali.TipoMov");
  if (Ug(tipoMov, "O") || Ug(tipoMov, "D")) return 0;
  if (!FC().Vuoto(rs.LeggiCampo(kr, "Articoli.LivGruppo1")) && dettaglio) return 0;

  const Globali& g = G();
  const std::string tab = dettaglio ? "MovMagDett" : "MovMagLiv";
  StatoRiga& st = Stato();
  st.mdQtaMov = R(D(rs, kr, tab + ".QtaAggMag"), g.giNumDecQtaMag);
  st.mdValLireMov = D(rs, kr, tab + ".ValLire");
  st.mdValEuroMov = D(rs, kr, tab + ".ValEuro");
  const double qtaAggMag = D(rs, kr, tab + ".QtaAggMag");
  const double qta = D(rs, kr, tab + ".Qta");
  // When the stock quantity differs from the document's, the document price does not fit it, so
  // the unit value is the total divided by the stock quantity: 2 boxes worth 60.00 moved as 24
  // pieces give 2.50 each. Equal quantities, or a stock quantity of 0 that can't be a divisor, use
  // the converted unit price.
  if (st.mdQtaMov != 0 && qtaAggMag != qta) {
    st.mdUnitLireMov = R(st.mdValLireMov / st.mdQtaMov, g.giNumDecGestLire);
    st.mdUnitEuroMov = R(st.mdValEuroMov / st.mdQtaMov, g.giNumDecGestEuro);
  } else {
    std::string oper, cee;
    const std::string moneta = T(rs, kt, "MovMagTes.Moneta");
    if (a.pArchivi) {
      oper = a.pArchivi->Operatore(moneta);
    } else if (a.pOperatori && a.pOperatori->count(moneta)) {
      oper = (*a.pOperatori)[moneta];
    } else {
      AziendaUtil::LeggiMoneta(moneta, nullptr, nullptr, oper, cee);
      if (a.pOperatori) (*a.pOperatori)[moneta] = oper;
    }
    double lire = 0, euro = 0, doc = 0;
    AziendaUtil::ConvLireEuro({.pvImporto = rs.LeggiCampo(kr, tab + ".ValUnitario"),
                               .pvCambio = rs.LeggiCampo(kt, "MovMagTes.Cambio"), .pvOper = vb::Variant(oper),
                               .pvMoneta = vb::Variant(moneta), .pdLire = lire, .pdEuro = euro, .pdImpDoc = doc,
                               .pbArrLire = true, .pbArrEuro = true, .pbArrDoc = true,
                               .pvDecLire = vb::Variant(g.giNumDecGestLire),
                               .pvDecEuro = vb::Variant(g.giNumDecGestEuro), .pbTabLire = false, .pbTabEuro = false,
                               .psTipo = "E", .psLato = "E", .pvDaArrotondato = vb::Variant(false)});
    st.mdUnitLireMov = lire;
    st.mdUnitEuroMov = euro;
  }

  const int16_t anno = I(rs, kt, "MovMagTes.Anno");
  // The level rows carry the article of their detail row: one Articolo column
  // in both queries.
  const std::string articolo = T(rs, kr, "Articolo");
  // The cost row is searched with this level number, while AggArticoliProg passes 0 for the
  // progressive row, so the two can sit at different levels.
  const int16_t flagLivLis = I(rs, kr, "Articoli.FlagLivLis");
  std::string kCosti, kProg;
  // The cost row: of the movement's rows read at once, or read alone.
  bool costoTrovato = false;
  std::pair<std::string, std::string> livCosto;
  if (a.pArchivi) {
    livCosto = dettaglio ? a.pArchivi->Livelli(flagLivLis, vb::Missing, vb::Missing, true, false)
                         : a.pArchivi->Livelli(flagLivLis, rs.LeggiCampo(kr, "MovMagLiv.Livello1"),
                                               rs.LeggiCampo(kr, "MovMagLiv.Livello2"), false, false);
    costoTrovato = a.pArchivi->TrovaCosto(articolo, livCosto.first, livCosto.second);
  }
  // Without an archive kCosti is still empty here and is filled by OpenRs below, so kc has to
  // refer to the variable itself; a copy would stay empty.
  const std::string& kc = a.pArchivi ? a.pArchivi->ChiaveCosti() : kCosti;
  int32_t esito = 0;
  try {
    if (!a.pArchivi) {
      const std::string livelli =
          dettaglio ? AziendaUtil::PrepSqlLivelli({.piNumLiv = flagLivLis, .pbNoLivelli = true})
                    : AziendaUtil::PrepSqlLivelli({.piNumLiv = flagLivLis,
                                                   .pvLiv1 = rs.LeggiCampo(kr, "MovMagLiv.Livello1"),
                                                   .pvLiv2 = rs.LeggiCampo(kr, "MovMagLiv.Livello2")});
      kCosti = OpenRs(rs,
                      "Select * from ArticoliCosti" + std::string(" Where Anno = ") + In(anno) +
                          " And Articolo = " + Tx(articolo) + livelli,
                      dati::kAggiornabile);
    }
    const std::string prov = T(rs, kt, "MagCausali.Prov");
    const std::string dest = T(rs, kt, "MagCausali.Dest");
    double varGiac = 0;
    int16_t aggMedio = 0;
    bool fine = false;
    // The source warehouse takes the cause as it stands. For a transfer of 5 with an unload cause,
    // this call adds 5 to its QtaScarico.
    if (a.pbAggProgr && Ug(prov, "M")) {
      esito = AggArticoliProg({.psMagazzino = T(rs, kt, "MovMagTes.MagazzinoProv"), .pbInverti = false,
                               .psDirezione = a.psDirezione, .pgRecordset = rs, .psChiaveTesta = kt,
                               .psChiaveRighe = kr, .psRighe = a.psRighe, .psTabRighe = tab, .psChiaveProg = kProg,
                               .psChiaveCosti = kc, .pdVarGiac = varGiac, .piAggMedio = aggMedio,
                               .pbAggFornAbit = a.pbAggFornAbit, .piSoloCalcVal = a.piSoloCalcVal,
                               .pdValScaLire = a.pdValScaLire, .pdValSca = a.pdValSca, .pArchivi = a.pArchivi});
      fine = esito != 0;
    }
    // The direction is swapped only when the source is a warehouse too, so in that transfer the
    // destination gets 5 in QtaCarico. A movement arriving from elsewhere keeps the cause's own
    // direction. This call rewrites varGiac and aggMedio, so after a transfer the costs see the
    // destination's figures.
    if (!fine && a.pbAggProgr && Ug(dest, "M")) {
      esito = AggArticoliProg({.psMagazzino = T(rs, kt, "MovMagTes.MagazzinoDest"), .pbInverti = Ug(prov, "M"),
                               .psDirezione = a.psDirezione, .pgRecordset = rs, .psChiaveTesta = kt,
                               .psChiaveRighe = kr, .psRighe = a.psRighe, .psTabRighe = tab, .psChiaveProg = kProg,
                               .psChiaveCosti = kc, .pdVarGiac = varGiac, .piAggMedio = aggMedio,
                               .pbAggFornAbit = a.pbAggFornAbit, .piSoloCalcVal = a.piSoloCalcVal,
                               .pdValScaLire = a.pdValScaLire, .pdValSca = a.pdValSca, .pArchivi = a.pArchivi});
      fine = esito != 0;
    }
    // Costs are left alone for "N" causes, for type "I", and for opening movements that only set a
    // numbered counter.
    if (!fine && a.pbAggCosti &&
        (FC().ValInt(rs.LeggiCampo(kt, "MagCausali.QualeProgrQta")) == 0 || !Ug(tipoMov, "V")) &&
        !Ug(T(rs, kt, "MagCausali.CarScar"), "N") && !Ug(tipoMov, "I")) {
      // -1 marks a base not yet started and is turned into 0 with an empty type before the cost
      // routine gets it. Both are the caller's variables, so later rows passing the same ones keep
      // what was stored in them.
      if (a.pdBaseRipart == -1) {
        a.pdBaseRipart = 0;
        a.psTipoRipart.clear();
      }
      AggArticoliCosti({.psAggDis = a.psDirezione, .pgRecordset = rs, .psKeyTes = kt, .psKeyRig = kr,
                        .psRighe = a.psRighe, .psTabRighe = tab, .psKeyCosti = kc, .pdVarGiac = varGiac,
                        .piFattMedioC = aggMedio, .pdTotSpese = a.pdBaseRipart, .psTipoSpese = a.psTipoRipart,
                        .pbTrovata = a.pArchivi ? &costoTrovato : nullptr});
      // Only a row being applied creates its missing cost row.
      if (a.pArchivi && !costoTrovato && !Ug(a.psDirezione, "D"))
        a.pArchivi->NuovoCosto(articolo, livCosto.first, livCosto.second);
      // The supplier record follows a movement being applied only.
      if (Ug(a.psDirezione, "A") && Ug(G().gsGesArtFor, "S") && (Ug(prov, "F") || Ug(dest, "F")))
        esito = AggArtFor(rs, kt, kr, a.psRighe, tab, a.pdBaseRipart, a.psTipoRipart);
    }
  } catch (...) {
    // Both recordsets opened for this row are closed before the exception goes on. With an archive
    // the two keys are still empty, and the archive's own recordsets stay open for the next rows.
    ChiudiSilenzioso(rs, kProg);
    ChiudiSilenzioso(rs, kCosti);
    throw;
  }
  ChiudiSilenzioso(rs, kProg);
  ChiudiSilenzioso(rs, kCosti);
  return esito;
}

}  // namespace UtilMovim

namespace UtilAggNoMov {

vb::Variant DisAggMovimDoc(int16_t, int32_t, dati::GestRecordset*, std::string&, const std::string&, bool,
                           std::string&, bool, const std::string&, int16_t) {
  return {};
}

vb::Variant AggMovimDoc(int16_t, int32_t, dati::GestRecordset*, const std::string&, bool, std::string&, std::string&,
                        bool, const std::string&, int16_t, bool) {
  return {};
}

}  // namespace UtilAggNoMov
