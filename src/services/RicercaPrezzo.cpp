// The price search of a document line and the last-cost notice.
#include "common/AziendaUtil.h"
#include "common/Globali.h"
#include "platform/dati/GestRecordset.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Testo.h"
#include "services/Avvisi.h"
#include "services/Calcolo.h"
#include "services/DbDitta.h"
#include "services/Servizi_Messaggi.h"
#include "services/UtilDocFattGest.h"

namespace {

using vb::FC;
std::string L(const std::string& s) { return FC().ValoreSql(vb::Variant(s), vb::vbString); }

// The same text that marks an open key in the discount rules. It is compared with stored data, so
// changing it here would leave the rows of articles without levels unfound.
constexpr const char* kNessunLivello = "~ç~";

// The level condition: the marker on both levels for an article priced
// without levels, else the article's own levels as far as it has them.
std::string FiltroLivelli(int16_t n, const vb::Variant& pvLiv1, const vb::Variant& pvLiv2) {
  // RicPrezzo uses -1 when the caller gives no number of levels. The fragment starts with " AND",
  // so it can only follow a condition already written.
  if (n == -1)
    return " AND Livello1 = " + L(kNessunLivello) + " AND Livello2 = " + L(kNessunLivello);
  return AziendaUtil::PrepSqlLivelli({.piNumLiv = n, .pvLiv1 = pvLiv1, .pvLiv2 = pvLiv2});
}

// Every price found is shown with the unit-price decimals and read back,
// so the price carries at most that many.
std::string Formatta(double v, int16_t decimali) {
  return FC().MascheraNum(vb::Variant(v), decimali);
}

}  // namespace

namespace UtilDocFattGest {

// A price-list or promotion price kept in euro, for a document in a third
// currency: converted at the document's rate. A list kept in the
// document's own currency is taken as it is; one in yet another currency
// has no rate here and stops the search.
double PrezzoInMonetaDoc(double prezzo, const std::string& psListino, const std::string& psMoneta,
                         const vb::Variant& pvCambio, const vb::Variant& pvOperCambio) {
  const Globali& g = G();
  dati::GestRecordset rs;
  const std::string k = rs.ApriRecordset(servizi::DbDitta(), g.gsConnAzienda, "",
                                         "Select Moneta from Listini Where Listino = " + L(psListino));
  // An unknown list and a list with a blank currency both give an empty text, which passes the
  // check below and is treated as euro.
  const std::string monetaListino = rs.NessunRecord(k) ? std::string() : vb::Trim(rs.LeggiCampo(k, "Moneta").ToString());
  rs.ChiudiRecordset(k);
  if (vb::UgualeTesto(monetaListino, psMoneta)) return prezzo;
  // A lire list is let through as well: for a third currency RicPrezzo reads the Prezzo column and
  // not PrezzoLire, so the amount to convert is the euro one.
  if (!monetaListino.empty() && !vb::UgualeTesto(monetaListino, g.gsCodEuro) &&
      !vb::UgualeTesto(monetaListino, g.gsCodLira))
    vb::Solleva(vb::ErrChiamataNonValida,
                messaggi::Testo(MsgServizi::ListinoInAltraMoneta, {psListino, monetaListino, psMoneta}),
                "UtilDocFattGest.RicPrezzo");
  vb::Variant oper = pvOperCambio;
  // Without an operator from the caller, the one kept with the document's currency is used; the
  // other values read along with it are not needed.
  if (oper.IsMissing()) {
    std::string op, cee;
    int16_t dec = 0;
    AziendaUtil::LeggiMoneta(psMoneta, nullptr, &dec, op, cee);
    oper = op;
  }
  return AziendaUtil::ConvDaEuro(prezzo, pvCambio, oper, psMoneta, false, vb::Missing, false);
}

// Tries the sources in order: the supplier's last cost, then promotion and price list, or the
// article's costs. The price travels as formatted text, with ivato telling whether it includes
// VAT, and is brought to the VAT basis of psPrzIvato at the end. An error is shown and gives back
// an empty text instead of a number.
vb::Variant RicPrezzo(const ParRicPrezzo& a) {
  const auto& fc = FC();
  const Globali& g = G();
  using vb::UgualeTesto;
  try {
    const int16_t n = a.pvNumLiv.IsMissing() ? int16_t(-1) : fc.ValInt(a.pvNumLiv);
    std::string prezzo;  // as formatted; "" is no price
    std::string ivato = "N";
    std::string sconto, modo;
    const std::string filtro = FiltroLivelli(n, a.pvLiv1, a.pvLiv2);
    const bool lira = UgualeTesto(a.psMoneta, g.gsCodLira);
    const bool euro = UgualeTesto(a.psMoneta, g.gsCodEuro);
    const bool medio = UgualeTesto(a.psQualeImporto, "M");
    const bool ultimo = UgualeTesto(a.psQualeImporto, "U");
    dati::GestDatabase& db = servizi::DbDitta();
    dati::GestRecordset rs;
    bool risolto = false;

    // The supplier's row is sought only for the last cost, with supplier articles enabled and an
    // account of type "2". If no row is found, or its unit differs from the line's, risolto stays
    // false and the search goes on to ArticoliCosti, where pdFatCon is applied.
    if (ultimo && UgualeTesto(g.gsGesArtFor, "S") && a.psIntTipo == "2") {
      std::string gr, ma, co;
      AziendaUtil::DividiConto(a.psConto, gr, ma, co);
      const std::string k =
          rs.ApriRecordset(db, g.gsConnAzienda, "",
                           std::string("Select * from ArticoliFor") + " Where Articolo = " + L(a.psArticolo) + filtro +
                               " AND GruppoFor = " + L(gr) + " AND MastroFor = " + L(ma) + " AND ContoFor = " + L(co));
      if (!rs.NessunRecord(k) && UgualeTesto(rs.LeggiCampo(k, "UltUM").ToString(), a.psUM)) {
        // The supplier's own unit: the cost is per that unit already.
        const std::string monetaCosto = rs.LeggiCampo(k, "Moneta").ToString();
        const vb::Variant costo = rs.LeggiCampo(k, "CostoUltimo");
        // Only lire and euro are converted into each other. For any other pair of differing
        // currencies the price stays empty, yet the search counts as resolved and does not fall
        // back on the article's costs.
        if (UgualeTesto(monetaCosto, a.psMoneta))
          prezzo = Formatta(fc.ValDouble(costo), a.piNumDecGes);
        else if (lira && UgualeTesto(monetaCosto, g.gsCodEuro))
          prezzo = Formatta(AziendaUtil::EuroInLire(costo, false, true), a.piNumDecGes);
        else if (euro && UgualeTesto(monetaCosto, g.gsCodLira))
          prezzo = Formatta(AziendaUtil::LireInEuro(costo, false, true), a.piNumDecGes);
        sconto.clear();
        modo = "M";
        risolto = true;
      }
      rs.ChiudiRecordset(k);
    }

    if (!risolto && !medio && !ultimo) {
      // Without a list there is no price to look for, only the mode "M".
      if (vb::Trim(a.psListino).empty()) {
        modo = "M";
      } else {
        const std::string data = fc.ValoreSql(vb::Variant(a.psDataRif), vb::vbDate);
        // Completes the price column's name: "Prezzo" becomes "PrezzoProm" for a promotion, and
        // the suffix is emptied when the ordinary list is used.
        std::string suffisso = "Prom";
        // A promotion wins over the list price. Both end dates are included, and the latest start
        // comes first: on 15 March, one running 10-20 March is taken before one running 1-31
        // March.
        std::string k = rs.ApriRecordset(
            db, g.gsConnAzienda, "",
            std::string("Select top 1 * from ArtLisPromozioni") + " Where Articolo = " + L(a.psArticolo) +
                " AND Listino = " + L(a.psListino) + filtro + " AND DataInizioProm <= " + data +
                " AND DataFineProm >= " + data + " ORDER BY DataInizioProm Desc");
        if (!rs.NessunRecord(k)) {
          AziendaUtil::VerifMsgProm(rs, k);
          modo = UgualeTesto(vb::UCase(rs.LeggiCampo(k, "ScontoClie").ToString()), "S") ? "Q" : "P";
        } else {
          // The promotion's recordset must be closed before k takes the new key, because the close
          // further down reaches only the last one opened.
          rs.ChiudiRecordset(k);
          suffisso.clear();
          modo = "M";
          // The left join keeps the article's price even when its list has no row in Listini.
          // Prices here have no end date: the latest one started by the reference date holds.
          k = rs.ApriRecordset(
              db, g.gsConnAzienda, "",
              std::string("Select top 1 ArtListini.*, Listini.ScoSomSost, Listini.Sconto from ArtListini "
                          "LEFT JOIN Listini") +
                  " ON ArtListini.Listino = Listini.Listino" + " Where Articolo = " + L(a.psArticolo) +
                  " AND ArtListini.Listino = " + L(a.psListino) + filtro + " AND DataInizio <= " + data +
                  " ORDER BY DataInizio Desc");
        }
        if (!rs.NessunRecord(k)) {
          double valore = fc.ValDouble(rs.LeggiCampo(k, (lira ? "PrezzoLire" : "Prezzo") + suffisso));
          // The conversion comes before the formatting, so the price is rounded once, in the
          // document's currency.
          if (!lira && !euro) valore = PrezzoInMonetaDoc(valore, a.psListino, a.psMoneta, a.pvCambio, a.pvOperCambio);
          prezzo = Formatta(valore, a.piNumDecGes);
          if (suffisso.empty()) {
            modo = rs.LeggiCampo(k, "ArtListini.ScoSomSost").ToString();
            // "L" on the article's row defers to the list's own mode. The discount falls back
            // separately, when the article's is empty, so a row can combine its own mode with the
            // list's discount.
            if (UgualeTesto(modo, "L")) modo = rs.LeggiCampo(k, "Listini.ScoSomSost").ToString();
            const vb::Variant scontoArt = rs.LeggiCampo(k, "ArtListini.Sconto");
            sconto = fc.Vuoto(scontoArt) ? rs.LeggiCampo(k, "Listini.Sconto").ToString() : scontoArt.ToString();
          }
        }
        rs.ChiudiRecordset(k);
      }
      // Promotion prices follow the list's VAT flag too; costs keep the initial "N".
      ivato = a.psListIvato;
    } else if (!risolto) {
      modo = "M";
      // ArticoliCosti is read only for lire and euro documents; in a third currency the price
      // stays empty.
      if (lira || euro) {
        const std::string k = rs.ApriRecordset(db, g.gsConnAzienda, "",
                                               std::string("Select * from ArticoliCosti") +
                                                   " Where anno = " + fc.ValoreSql(a.piAnnoMag, vb::vbInteger) +
                                                   " AND Articolo = " + L(a.psArticolo) + filtro);
        if (!rs.NessunRecord(k)) {
          // Gives, for example, "MedioPonderaleLire" for the average cost in lire and
          // "CostoUltimo" for the last cost in euro.
          const std::string colonna =
              std::string(medio ? "MedioPonderale" : "CostoUltimo") + (lira ? "Lire" : "");
          // The factor acts on the cost as stored, before any rounding.
          prezzo = Formatta(calcolo::Pulisci(fc.ValDouble(rs.LeggiCampo(k, colonna)) * a.pdFatCon), a.piNumDecGes);
        }
        rs.ChiudiRecordset(k);
      }
    }

    // VAT is added or taken out only when the two flags differ: at 22 %, 100 without VAT becomes
    // 122, and 122 with VAT becomes 100.
    if (!UgualeTesto(a.psPrzIvato, ivato)) {
      const double p = fc.ValDouble(vb::Variant(prezzo));
      prezzo = UgualeTesto(a.psPrzIvato, "S")
                   ? Formatta(AziendaUtil::AggiungiIva(p, a.pdPercIva, a.piNumDecGes, "A"), a.piNumDecGes)
                   : Formatta(AziendaUtil::ScorporaIva(p, a.pdPercIva, a.piNumDecGes), a.piNumDecGes);
    }
    // The outputs are written after the steps that can raise, so an error caught below leaves the
    // caller's mode and discount as they were.
    a.psModSconto = modo;
    a.psSconto = sconto;
    return fc.ValDouble(vb::Variant(prezzo));
  } catch (const vb::Errore& e) {
    Avvisi::MsgErr(e);
    return vb::Variant("");
  }
}

}  // namespace UtilDocFattGest

namespace AziendaUtil {

// Shows the last cost for the given year and levels, or a notice that there is none. It returns
// nothing, and an error is shown here instead of reaching the caller.
void MostraUltCosto(const std::string& psArticolo, int16_t piAnno, const vb::Variant& pvNumLiv,
                    const vb::Variant& pvLiv1, const vb::Variant& pvLiv2) {
  const auto& fc = FC();
  try {
    const std::string filtro =
        pvNumLiv.IsMissing() ? FiltroLivelli(-1, vb::Missing, vb::Missing)
                             : PrepSqlLivelli({.piNumLiv = fc.ValInt(pvNumLiv), .pvLiv1 = pvLiv1, .pvLiv2 = pvLiv2});
    dati::GestRecordset rs;
    const std::string k = rs.ApriRecordset(
        servizi::DbDitta(), G().gsConnAzienda, "",
        std::string("Select CostoUltimo from ArticoliCosti") + " Where anno = " +
            fc.ValoreSql(piAnno, vb::vbInteger) + " AND Articolo = " + L(psArticolo) + filtro);
    // The text is built while the record is still open. It reads CostoUltimo, the column RicPrezzo
    // uses for euro documents, with no lire variant.
    const std::string testo =
        rs.NessunRecord(k)
            ? messaggi::Testo(MsgServizi::UltimoCostoNonDisponibile)
            : messaggi::Testo(MsgServizi::UltimoCosto,
                              {fc.MascheraNum(rs.LeggiCampo(k, "CostoUltimo"), G().giNumDecGestMoneta,
                                  {.schemaIntero = "#,##0", .segnoDecimale = "0"})});
    // Closed before the message, so the recordset does not stay open while the user reads it.
    rs.ChiudiRecordset(k);
    Avvisi::MsgOk(testo);
  } catch (const vb::Errore& e) {
    Avvisi::MsgErrfrm(e);
  }
}

}  // namespace AziendaUtil
