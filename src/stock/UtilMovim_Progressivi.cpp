// A movement row on the stock progressive row of one warehouse.
#include "common/AziendaUtil.h"
#include "stock/UtilMovim.h"
#include "stock/UtilMovim_Interno.h"

namespace UtilMovim {

using namespace interno;

namespace {

// col += f, rounded to the decimals.
void Somma(dati::GestRecordset& rs, const std::string& k, const std::string& col, double f, int16_t dec) {
  // The rounding is applied to the new total, not to the amount added, so the stored column keeps
  // the given decimals row after row. With 2 decimals, 10.25 plus 1.126 makes 11.376 and is stored
  // as 11.38.
  rs.ScriviCampo(k, col, vb::Variant(R(D(rs, k, col) + f, dec)));
}

// A date column moved forward to the registration date (never back). A
// progressive row without the date gets it only when a movement is applied.
void DataAvanti(dati::GestRecordset& rs, const std::string& k, const std::string& col, const vb::Variant& dataReg,
                bool applica) {
  // Without a valid registration date the column is left alone, even when it is empty.
  if (!DataValida(dataReg)) return;
  const vb::Variant ora = rs.LeggiCampo(k, col);
  if (!DataValida(ora)) {
    if (applica) rs.ScriviCampo(k, col, dataReg);
    return;
  }
  if (dataReg.ToDate().Serial() > ora.ToDate().Serial()) rs.ScriviCampo(k, col, dataReg);
}

}  // namespace

// Stato() must already hold the quantity and values of the row, as AggRigaMovim sets them just
// before calling, and the header and row recordsets must stand on the movement and row in hand.
// The change in stock and the sign for the average cost go back through pdVarGiac and piAggMedio.
// Both exits return 0, so a failing database call shows up as an exception and not as a code.
int32_t AggArticoliProg(const ParAggArticoliProg& a) {
  dati::GestRecordset& rs = a.pgRecordset;
  const std::string& kt = a.psChiaveTesta;
  const std::string& kr = a.psChiaveRighe;
  const Globali& g = G();
  StatoRiga& st = Stato();
  const bool applica = !Ug(a.psDirezione, "D");
  const double s = applica ? 1 : -1;

  // Cleared before anything can return: a reversal that finds no progressive row leaves early, and
  // the caller must not read the results of the other warehouse.
  a.piAggMedio = 0;
  a.pdVarGiac = 0;
  std::string k = vb::UCase(vb::Trim(T(rs, kt, "MagCausali.CarScar")));
  // On the receiving side of a transfer a load counts as an unload and the reverse; other codes,
  // such as "N", stay as they are.
  if (a.pbInverti) k = k == "C" ? "S" : k == "S" ? "C" : k;
  const bool meno = Ug(T(rs, kt, "MagCausali.Segno"), "-");
  const bool piu = Ug(T(rs, kt, "MagCausali.Segno"), "+");
  double q = 0, v = 0;
  // q signs the load or unload columns, v the ValScaUC ones. An applied load gives q = 1 and v =
  // -1, an applied unload q = 1 and v = 1. A "-" cause or a reversal flips both, and the two
  // together cancel out: reversing a "-" load gives q = 1 again. Other codes leave both at 0.
  if (k == "C") {
    q = meno ? -s : s;
    v = -q;
  } else if (k == "S") {
    q = meno ? -s : s;
    v = q;
  }
  const std::string tipoMov = T(rs, kt, "MagCausali.TipoMov");
  const bool iniziale = Ug(tipoMov, "V");
  const bool aggMedioCar = Ug(T(rs, kt, "MagCausali.AggMedioCar"), "S");
  const int16_t qualeProgr = FC().ValInt(rs.LeggiCampo(kt, "MagCausali.QualeProgrQta"));
  const int16_t anno = I(rs, kt, "MovMagTes.Anno");
  const std::string articolo = T(rs, kr, "Articolo");
  const bool dettaglio = Ug(a.psRighe, "D");

  // The progressive row: of the movement's rows read at once, or read alone.
  bool trovata = false;
  std::pair<std::string, std::string> liv;
  if (a.pArchivi) {
    liv = dettaglio ? a.pArchivi->Livelli(0, vb::Missing, vb::Missing, true, false)
                    : a.pArchivi->Livelli(0, rs.LeggiCampo(kr, a.psTabRighe + ".Livello1"),
                                          rs.LeggiCampo(kr, a.psTabRighe + ".Livello2"), false, true);
    trovata = a.pArchivi->TrovaProg(a.psMagazzino, articolo, liv.first, liv.second);
  } else {
    // AggRigaMovim passes the same key variable for both warehouses of a transfer, so the
    // recordset of the first is closed here before the key is overwritten.
    ChiudiSilenzioso(rs, a.psChiaveProg);
    const std::string livelli =
        dettaglio ? AziendaUtil::PrepSqlLivelli({.piNumLiv = 0, .pbNoLivelli = true})
                  : AziendaUtil::PrepSqlLivelli({.piNumLiv = 0,
                                                 .pvLiv1 = rs.LeggiCampo(kr, a.psTabRighe + ".Livello1"),
                                                 .pvLiv2 = rs.LeggiCampo(kr, a.psTabRighe + ".Livello2"),
                                                 .pbForza = true});
    a.psChiaveProg = OpenRs(rs,
                            "Select * from ArticoliProg" + std::string(" Where Anno = ") + In(anno) +
                                " And Magazzino = " + Tx(a.psMagazzino) + " And Articolo = " + Tx(articolo) + livelli,
                            dati::kAggiornabile);
    trovata = !rs.NessunRecord(a.psChiaveProg);
  }
  const std::string& kp = a.pArchivi ? a.pArchivi->ChiaveProg() : a.psChiaveProg;
  double prima = 0;
  if (!trovata) {
    // A reversal never creates a progressive row.
    if (!applica) return 0;
    rs.NuovoRecord(kp);
    rs.ScriviCampo(kp, "Anno", vb::Variant(anno));
    rs.ScriviCampo(kp, "Magazzino", vb::Variant(a.psMagazzino));
    rs.ScriviCampo(kp, "Articolo", vb::Variant(articolo));
    // Both level columns get this marker unless the row is a level row and Mag.GesTaglie is "S";
    // only then are the row's own levels stored.
    const std::string marcatore = "~ç~";
    std::string l1 = marcatore, l2 = marcatore;
    if (!dettaglio && Ug(vb::TestoOVuoto(servizi::ParamDitta("Mag.GesTaglie")), "S")) {
      l1 = T(rs, kr, a.psTabRighe + ".Livello1");
      l2 = T(rs, kr, a.psTabRighe + ".Livello2");
    }
    rs.ScriviCampo(kp, "Livello1", vb::Variant(l1));
    rs.ScriviCampo(kp, "Livello2", vb::Variant(l2));
    // A new row holds 0 in every amount, not Null: the availability a
    // line shows and the reports add them up.
    for (const char* c : {"QtaIniziale", "QtaCarico", "QtaScarico", "QtaImpCli", "QtaOrdFor", "ProgrQta1", "ProgrQta2",
                          "ProgrQta3", "ProgrQta4", "ProgrQta5", "ProgrQtaIniz1", "ProgrQtaIniz2", "ProgrQtaIniz3",
                          "ProgrQtaIniz4", "ProgrQtaIniz5"})
      rs.ScriviCampo(kp, c, vb::Variant(0.0));
    for (const char* c : {"ValIniziale", "ValInizialeLire", "ValCarico", "ValCaricoLire", "ValScarico",
                          "ValScaricoLire", "ValScaUC", "ValScaUCLire", "ValImpCli", "ValImpCliLire", "ValOrdFor",
                          "ValOrdForLire"})
      rs.ScriviCampo(kp, c, vb::Variant(vb::Currency()));
  } else {
    // The stock before the movement has to be read here, before the columns change; for a new row
    // it stays 0.
    prima = D(rs, kp, "QtaIniziale") + D(rs, kp, "QtaCarico") - D(rs, kp, "QtaScarico");
    rs.ModificaRecord(kp);
  }

  const vb::Variant dataReg = rs.LeggiCampo(kt, "MovMagTes.DataReg");
  // An "N" cause skips the amounts, the dates and the habitual supplier, but still reaches the
  // numbered counters and the save below.
  if (k != "N") {
    bool caricato = false, scaricato = false;
    if (iniziale) {
      // An opening movement tied to a numbered counter leaves the main opening amounts alone and
      // only sets that counter further down.
      if (qualeProgr == 0) {
        if (applica) {
          // The opening amounts are replaced below, not added to, so the old ones are kept in the
          // shared row state first. If QtaIniziale goes from 10 to 25, pdVarGiac comes out as 15.
          st.mdQtaIniPrec = D(rs, kp, "QtaIniziale");
          st.mdValIniPrec = D(rs, kp, "ValIniziale");
          st.mdValIniLirePrec = D(rs, kp, "ValInizialeLire");
        }
        rs.ScriviCampo(kp, "QtaIniziale", vb::Variant(R(st.mdQtaMov, g.giNumDecQtaMag)));
        rs.ScriviCampo(kp, "ValInizialeLire", vb::Variant(R(st.mdValLireMov, g.giNumDecLire)));
        rs.ScriviCampo(kp, "ValIniziale", vb::Variant(R(st.mdValEuroMov, g.giNumDecEuro)));
        if (aggMedioCar) a.piAggMedio = 1;
        caricato = true;
      }
    } else if (k == "C") {
      Somma(rs, kp, "QtaCarico", q * st.mdQtaMov, g.giNumDecQtaMag);
      Somma(rs, kp, "ValCaricoLire", q * st.mdValLireMov, g.giNumDecLire);
      Somma(rs, kp, "ValCarico", q * st.mdValEuroMov, g.giNumDecEuro);
      // q is 1 or -1 here, so the cast loses nothing: 1 for a plain load being applied, -1 for its
      // reversal.
      if (aggMedioCar) a.piAggMedio = static_cast<int16_t>(q);
      caricato = true;
    } else if (k == "S") {
      Somma(rs, kp, "QtaScarico", q * st.mdQtaMov, g.giNumDecQtaMag);
      Somma(rs, kp, "ValScaricoLire", q * st.mdValLireMov, g.giNumDecLire);
      Somma(rs, kp, "ValScarico", q * st.mdValEuroMov, g.giNumDecEuro);
      // Opposite sign to a load: a plain unload being applied gives -1.
      if (aggMedioCar) a.piAggMedio = static_cast<int16_t>(-q);
      scaricato = true;
    }
    if (caricato) DataAvanti(rs, kp, "DataUltCarico", dataReg, applica);
    if (scaricato) DataAvanti(rs, kp, "DataUltScarico", dataReg, applica);
    // The unit values come from the row's own ValScarico fields, not from the movement's totals.
    // For 4 pieces at 2.50, an applied unload adds 10.00 to ValScaUC, while its reversal or an
    // applied load takes 10.00 off.
    if (v != 0 && !Ug(T(rs, kt, "MagCausali.ValorizzScarico"), "N")) {
      const double l = D(rs, kr, a.psTabRighe + ".ValScaricoLire");
      const double e = D(rs, kr, a.psTabRighe + ".ValScarico");
      Somma(rs, kp, "ValScaUCLire", v * l * st.mdQtaMov, g.giNumDecLire);
      Somma(rs, kp, "ValScaUC", v * e * st.mdQtaMov, g.giNumDecEuro);
    }
    // The habitual supplier follows a supplier movement being applied; one
    // taken off leaves the article's supplier as it is.
    if (applica && (Ug(T(rs, kt, "MagCausali.Prov"), "F") || Ug(T(rs, kt, "MagCausali.Dest"), "F")) &&
        a.pbAggFornAbit && Ug(vb::TestoOVuoto(servizi::ParamDitta("Mag.AggForArt")), "S")) {
      const std::string forn = "Update Articoli Set GruppoForAb = " + Tx(T(rs, kt, "MovMagTes.GruppoCliFor")) +
                               ", MastroForAb = " + Tx(T(rs, kt, "MovMagTes.MastroCliFor")) +
                               ", ContoForAb = " + Tx(T(rs, kt, "MovMagTes.ContoCliFor")) +
                               " Where Articolo = " + Tx(articolo);
      // This update goes straight to the company database and is not part of the progressive
      // record saved at the end.
      servizi::DbDitta().EseguiSql(G().gsConnAzienda, forn);
    }
  }

  if (qualeProgr > 0) {
    const std::string n = std::to_string(qualeProgr);
    if (iniziale) {
      rs.ScriviCampo(kp, "ProgrQtaIniz" + n, vb::Variant(st.mdQtaMov));
    } else {
      const bool provM = Ug(T(rs, kt, "MagCausali.Prov"), "M");
      // The counter is taken down by a load with "-", an unload with "+", and, for other codes, by
      // "+" when the goods leave a warehouse or "-" when they do not. An applied unload of 5 with
      // "+" gives t = -1 and lowers ProgrQta by 5; its reversal raises it by 5.
      const bool opposto = (k == "C" && meno) || (k == "S" && piu) ||
                           (k != "C" && k != "S" && ((provM && piu) || (!provM && meno)));
      const double t = opposto ? -s : s;
      Somma(rs, kp, "ProgrQta" + n, t * st.mdQtaMov, g.giNumDecQtaMag);
    }
  }

  // Read back from the record still being edited, so it must follow the writes above. With 10
  // opening, 5 loaded and 3 unloaded, prima is 12; unloading 4 more gives 8 and a variation of -4.
  // The numbered counters do not enter it.
  const double dopo = D(rs, kp, "QtaIniziale") + D(rs, kp, "QtaCarico") - D(rs, kp, "QtaScarico");
  a.pdVarGiac = R(dopo - prima, g.giNumDecQtaMag);
  rs.SalvaRecord(kp);
  // The created row is reported under the same warehouse, article and levels that TrovaProg was
  // asked for, and only after it has been saved.
  if (a.pArchivi && !trovata && applica) a.pArchivi->NuovoProg(a.psMagazzino, articolo, liv.first, liv.second);
  return 0;
}

}  // namespace UtilMovim
