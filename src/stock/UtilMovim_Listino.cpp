// The price of an article in a list, set from a new unit cost.
#include "common/AziendaUtil.h"
#include "common/FunVarie.h"
#include "common/frmMsgCom.h"
#include "platform/linguaggio/Errore.h"
#include "stock/UtilMovim.h"
#include "stock/UtilMovim_Interno.h"
#include "stock/UtilMovim_Messaggi.h"

namespace UtilMovim {

using namespace interno;

// Finds or starts the list row, works out the price in the list's currency with its counterpart in
// the other, then saves. Only vb::Errore is caught; after the notice control returns normally, so
// AggArticoliCosti goes on to save its cost row.
void AggListinoDaCosto(const ParAggListinoDaCosto& par) {
  // A list that cannot be updated is told and passed over, inside the
  // movement's own transaction: its statements are undone alone.
  const dati::RaccoltaScritture singole(servizi::DbDitta().Motore(G().gsConnAzienda), false);
  // A GestRecordset of its own keeps these keys apart from the movement's recordsets.
  dati::GestRecordset rs;
  std::string k, kl;
  try {
    const Globali& g = G();
    // 1. The row in force at the date.
    k = OpenRs(rs,
               "Select top 1 ArtListini.* from ArtListini" + std::string(" Where Articolo = ") + Tx(par.psArticolo) +
                   " AND ArtListini.Listino = " + Tx(par.psListino) + " AND Livello1 = " + Tx(par.psLivello1) +
                   " AND Livello2 = " + Tx(par.psLivello2) + " AND DataInizio <= " + Lit(par.ptData, vb::vbDate) +
                   " ORDER BY DataInizio Desc",
               dati::kAggiornabile);
    // 2.
    const bool nuova = rs.NessunRecord(k);
    vb::Variant inizio = par.ptData;
    if (nuova) {
      // A new row starts at the movement date unless the company setting is "D", which takes a
      // fixed date from a second setting. A value there that is not a date raises an error, so no
      // row is written.
      if (Ug(vb::UCase(vb::TestoOVuoto(servizi::ParamDitta("Mag.QualeDataLis"))), "D")) {
        const vb::Variant dl = servizi::ParamDitta("Mag.DataListino");
        if (!vb::Variant(dl).IsDateLike()) vb::Solleva(vb::ErrTipoNonCorrisp, messaggi::Testo(MsgUtilMovim::NonUnaData, {"Mag.DataListino"}));
        inizio = vb::Variant(dl.ToDate());
      }
      rs.NuovoRecord(k);
      rs.ScriviCampo(k, "Articolo", vb::Variant(par.psArticolo));
      rs.ScriviCampo(k, "Livello1", vb::Variant(par.psLivello1));
      rs.ScriviCampo(k, "Livello2", vb::Variant(par.psLivello2));
      rs.ScriviCampo(k, "Listino", vb::Variant(par.psListino));
      rs.ScriviCampo(k, "DataInizio", inizio);
    } else {
      rs.ModificaRecord(k);
    }
    // 3. - 9. The price.
    double prezzo = par.pdCostoEuro, prezzoLire = par.pdCostoLire;
    // Without markup letters the cost goes into the list as it is, with neither markup nor VAT,
    // even when the list includes VAT.
    if (!vb::Trim(par.psModoRic).empty()) {
      kl = OpenRs(rs,
                  std::string("SELECT Monete.NumDecGest, Monete.Moneta, Listini.Ivato") +
                      " FROM Listini INNER JOIN Monete ON Listini.Moneta = Monete.Moneta" +
                      " Where Listini.Listino = " + Tx(par.psListino),
                  dati::kSoloLettura);
      if (!rs.NessunRecord(kl)) {
        const bool lira = vb::UgualeTesto(T(rs, kl, "Moneta"), g.gsCodLira);
        const bool ivato = Ug(T(rs, kl, "Ivato"), "S");
        const int16_t n = I(rs, kl, "NumDecGest");
        // Currency, VAT flag and decimals have been copied out by now, because kl is used again
        // for the next queries.
        ChiudiSilenzioso(rs, kl);
        double p = lira ? par.pdCostoLire : par.pdCostoEuro;
        double maggior = 0, aliquota = 0;
        // The article is read only when needed: for the VAT rate of a list that includes it, or
        // for the article's own markup, letter "A".
        if (ivato || vb::UCase(par.psModoRic).find('A') != std::string::npos) {
          kl = OpenRs(rs,
                      std::string("SELECT Articoli.Maggior, TabIva.Aliquota") +
                          " FROM Articoli INNER JOIN TabIva ON Articoli.IvaVendite = TabIva.Iva" +
                          " Where Articolo = " + Tx(par.psArticolo),
                      dati::kSoloLettura);
          if (!rs.NessunRecord(kl)) {
            maggior = D(rs, kl, "Maggior");
            aliquota = D(rs, kl, "Aliquota");
          }
          ChiudiSilenzioso(rs, kl);
        }
        bool qualcuna = false;
        // Each letter adds a markup on top of the price reached so far, so they compound: cost 100
        // with 20 for "A" and then 10 for another letter gives 120 and then 132. Any letter but
        // "A" means the percentage of the customer's account.
        for (char c : par.psModoRic) {
          double m;
          if (c == 'A' || c == 'a') {
            m = maggior;
          } else {
            kl = OpenRs(rs,
                        std::string("SELECT PianoConti.PercRicListClie From PianoConti") +
                            " WHERE PianoConti.Gruppo = " + Tx(par.psGruppo) + " AND PianoConti.Mastro = " +
                            Tx(par.psMastro) + " AND PianoConti.Conto = " + Tx(par.psConto),
                        dati::kSoloLettura);
            m = rs.NessunRecord(kl) ? 0 : D(rs, kl, "PercRicListClie");
            ChiudiSilenzioso(rs, kl);
            // An account that is missing and one with a percentage of 0 are treated alike: both
            // take the company default.
            if (m == 0) {
              const vb::Variant def = servizi::ParamDitta("Mag.PercRicListClie");
              if (!def.IsNumeric()) vb::Solleva(vb::ErrTipoNonCorrisp, messaggi::Testo(MsgUtilMovim::NonUnNumero, {"Mag.PercRicListClie"}));
              m = def.ToDouble();
            }
          }
          // CalcNetto takes off a discount, so the markup is passed with its sign turned.
          if (FunVarie::ArrotConfronta(vb::Variant(m), vb::Variant(0.0), -8) != 0) qualcuna = true;
          p = AziendaUtil::CalcNetto(vb::Variant(p), vb::Variant(-m), 8, false);
        }
        // With "F" alone and no percentage found, the list is left as it was: leaving before
        // SalvaRecord drops the row opened in step 2.
        if (Ug(par.psModoRic, "F") && !qualcuna) {
          ChiudiSilenzioso(rs, k);
          return;
        }
        // VAT comes after all markups: 132 at a rate of 22 becomes 161.04.
        if (ivato) p = AziendaUtil::AggiungiIva(vb::Variant(p), vb::Variant(aliquota), n, "A");
        // The price worked out in the list's currency is kept as it stands and the other is
        // converted from it, so the figure the list is read in carries no conversion rounding.
        if (lira) {
          prezzoLire = p;
          prezzo = AziendaUtil::LireInEuro(vb::Variant(p), true, true, vb::Variant(g.giNumDecGestEuro));
        } else {
          prezzo = p;
          prezzoLire = AziendaUtil::EuroInLire(vb::Variant(p), true, true, vb::Variant(g.giNumDecGestLire));
        }
      } else {
        // With no list or currency row there is nothing to mark up, and the bare costs set before
        // are saved.
        ChiudiSilenzioso(rs, kl);
      }
    }
    // 10.
    rs.ScriviCampo(k, "Prezzo", vb::Variant(vb::Currency::FromDouble(prezzo)));
    rs.ScriviCampo(k, "PrezzoLire", vb::Variant(vb::Currency::FromDouble(prezzoLire)));
    rs.ScriviCampo(k, "Sconto", vb::Variant(par.psSconto));
    rs.ScriviCampo(k, "ScoSomSost", vb::Variant(par.psScoSomSost));
    rs.SalvaRecord(k);
    ChiudiSilenzioso(rs, k);
    // 11. The validity periods laid out again after a new row.
    if (nuova) {
      // The start date passed on is the one written in the new row, which the setting may have
      // made different from ptData.
      std::string art = par.psArticolo, l1 = par.psLivello1, l2 = par.psLivello2, lis = par.psListino;
      std::string data = FC().Formatta(inizio, "dd/mm/yyyy");
      AziendaUtil::AggDateListini(art, l1, l2, lis, data);
    }
  } catch (const vb::Errore& e) {
    ChiudiSilenzioso(rs, kl);
    ChiudiSilenzioso(rs, k);
    frmMsgCom::MsgErrfrm(e, OpzMsgErr{.aggDop = messaggi::Testo(MsgUtilMovim::ListinoNonAggiornato)});
  }
}

}  // namespace UtilMovim
