// Saving the matrix as the line's level rows, and the stored-row count.
//
// The delete and the inserts run in one transaction: a failure part-way
// leaves the line's rows as they were before the save. A save that would
// store no row at all (no cell above 0) is refused before anything is
// deleted, so the line never loses its rows to a matrix of zeros.
#include <exception>

#include "common/AziendaUtil.h"
#include "common/FunVarie.h"
#include "common/Globali.h"
#include "common/frmMsgCom.h"
#include "common/utilprg.h"
#include "levels/frmGestLivelli.h"
#include "levels/frmGestLivelli_Messaggi.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/GestRecordset.h"
#include "platform/funzioni/Confronti.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/funzioni/FunzioniComuniUi.h"
#include "platform/linguaggio/Chiusura.h"
#include "platform/linguaggio/Testo.h"
#include "services/LatoMenu.h"

namespace {
using vb::FC;
// Replaces a line's stored level rows with one row for each matrix cell whose quantity is above 0,
// and tells whether the line has stored rows. SalvaDati first runs its checks, each ending with a
// message and a return of false, then rewrites the rows from the arrays and the quantity boxes.
// Both methods choose the key through Layout: the menu user, or year and reference number, in both
// cases with the line number from txt(10). Values enter the SQL text through the helper below,
// which is given the column's type.
std::string Sql(const vb::Variant& v, int tipo) { return FC().ValoreSql(v, tipo); }
}  // namespace

// True only after the transaction is confirmed. A false result has already been explained to the
// user, except for an empty matrix, which is refused silently.
bool frmGestLivelli::SalvaDati() {
  const Globali& g = G();
  if (Vuota()) return false;
  try {
    const DatiAperturaLivelli d = ofrmMain ? ofrmMain->DatiLivelli() : DatiAperturaLivelli{};
    const int16_t k1 = K1(), k2 = K2();
    // 1. Total quantity, and at least one cell that makes a row.
    const double tot = FC().ValDouble(vb::Variant(lab(270).Caption()));
    bool unaRiga = false;
    for (int16_t e1 = 1; e1 <= k1 && !unaRiga; ++e1)
      for (int16_t e2 = 1; e2 <= k2 && !unaRiga; ++e2)
        unaRiga = FC().ValDouble(vb::Variant(txtLiv(IndDaEle(e1, e2)).Text())) > 0;
    // Both tests are needed. A lone cell of -3 can give a total other than 0 and yet makes no row,
    // while a total of 0 is refused even if some cell is above 0.
    if (FunVarie::ArrotConfronta(vb::Variant(tot), vb::Variant(0), -8) == 0 || !unaRiga) {
      frmMsgCom::msgCom(messaggi::Testo(MsgGestLivelli::SalvareSenzaQuantita));
      return false;
    }
    // 2. A box in the error colour.
    std::string nome;
    int indice = -1;
    bool trovato = false;
    // Catches boxes on the window that are still coloured as wrong; the name and index found
    // decide where the focus goes. Price and amount boxes are skipped when both disabling flags
    // are on.
    if (vb::FunzioniComuniUi::VerifCampiTesto(*this, g.glColoreErrore, nome, indice, trovato) && trovato) {
      frmMsgCom::msgCom(messaggi::Testo(MsgGestLivelli::DatiNonValidi));
      try {
        if (vb::UgualeTesto(nome, "txt") && !(obDisabTermPrz && obDisabTermVisPrz)) txt(indice).SetFocus();
        else if (vb::UgualeTesto(nome, "txtliv")) txtLiv(indice).SetFocus();
      } catch (...) {
        // Focus only: a box that cannot take it now (hidden, disabled, the window closing) leaves
        // it where it is.
      }
      return false;
    }
    // 3. A cell left with its price or amount in error.
    for (int16_t e1 = 1; e1 <= k1; ++e1)
      for (int16_t e2 = 1; e2 <= k2; ++e2) {
        const size_t a = static_cast<size_t>(e1), b = static_cast<size_t>(e2);
        // The detail fields show one cell at a time, so an error left in another cell is visible
        // only through the colours kept in these two arrays.
        if (mlColPrezzo[a][b] != g.glColoreErrore && mlColImporto[a][b] != g.glColoreErrore) continue;
        frmMsgCom::msgCom(messaggi::Testo(MsgGestLivelli::DatiNonValidi));
        const bool prezzoErr = mlColPrezzo[a][b] == g.glColoreErrore;
        try {
          txtLiv(IndDaEle(e1, e2)).SetFocus();
          if (!(obDisabTermPrz && obDisabTermVisPrz)) {
            // Lets the events raised by the move to the cell run before the detail fields are
            // asked for the focus.
            ui::DoEvents();
            if (prezzoErr && txt(60).PuoFuoco()) txt(60).SetFocus();
            if (txt(70).PuoFuoco()) txt(70).SetFocus();
            ui::DoEvents();
            // The focus may now be in a detail field, so the current cell is painted again with
            // the focus colour to show which cell the detail belongs to.
            txtLiv(IndDaEle(miRigaCor, miColCor)).SetBackColor(g.glColBackGotFocus);
          }
        } catch (...) {
          // Focus only: a box that cannot take it now (hidden, disabled, the window closing) leaves
          // it where it is.
        }
        return false;
      }
    // 4-6. Delete and inserts, all or nothing.
    const std::string& t = osFileDocLiv;
    // The layout decides the key columns and whether the two optional quantity columns exist. The
    // delete, the column list and the values all have to follow this one choice.
    const Disposizione lay = Layout(oiTipoGest);
    const std::string utente = lay.perUtente ? servizi::UtenteMenu() : std::string();
    std::string dove = " where " + t;
    if (lay.perUtente)
      dove += ".Utente = " + Sql(vb::Variant(utente), vb::vbString);
    else
      dove += ".Anno = " + Sql(vb::Variant(txt(600).Text()), vb::vbInteger) + " AND " + t +
              ".NumRif = " + Sql(vb::Variant(txt(610).Text()), vb::vbLong);
    dove += " AND " + t + ".RigLiv = " + Sql(vb::Variant(txt(10).Text()), vb::vbLong);
    bool scritto = false;
    {
      // The block bounds the transaction: an exception in the delete or in an insert leaves it
      // before Conferma is reached, and the outer catch reports the error.
      utilprg::Transazione tr;
      g.goDbAzienda->EseguiSql(g.gsConnAzienda, "Delete * from " + t + dove);
      for (int16_t e1 = 1; e1 <= k1; ++e1)
        for (int16_t e2 = 1; e2 <= k2; ++e2) {
          const size_t a = static_cast<size_t>(e1), b = static_cast<size_t>(e2);
          const double q = FC().ValDouble(vb::Variant(txtLiv(IndDaEle(e1, e2)).Text()), true);
          // A cell at 0 or below gets no row. As the delete has already run, a cell brought from 5
          // to 0 loses the row it had.
          if (!(q > 0)) continue;
          double lire = 0, euro = 0, doc = 0;
          // Supplies the ValLire and ValEuro columns from the cell's amount. The document-currency
          // result is requested but not stored.
          AziendaUtil::ConvLireEuro({.pvImporto = vb::Variant(FC().ValDouble(vb::Variant(msImporto[a][b]), true)),
                                     .pvCambio = vb::Variant(d.osCambio), .pvOper = vb::Variant(d.osMonOper),
                                     .pvMoneta = vb::Variant(d.osMoneta), .pdLire = lire, .pdEuro = euro,
                                     .pdImpDoc = doc, .pbArrLire = true, .pbArrEuro = true, .pbArrDoc = false,
                                     .pbTabLire = false, .pbTabEuro = false, .psTipo = "", .psLato = "",
                                     .pvDaArrotondato = vb::Missing});
          // Column names and values are built in two separate runs. Each optional column depends
          // on the same condition in both, and a new one must be added at the same position in
          // each, or the values would shift into the wrong columns.
          std::string sql = "Insert into " + t + (lay.perUtente ? " (Utente" : " (Anno, Numrif") +
                            ", RigLiv, Livello1, Livello2, RigLivOrig, UM, FatCon, Qta, ValUnitario" +
                            (oiTipoGest == 6 ? ", ValUnitarioScont" : "") +
                            ", ValTotale, ScontoTot, FlagStato, ValLire, ValEuro";
          if (lay.qtaProv) sql += ", QtaProv";
          if (lay.qtaEvasa) sql += ", QtaEvasa";
          if (oiTipoGest != 3) sql += ", StatoRiga";
          sql += ") Values ( ";
          if (lay.perUtente)
            sql += Sql(vb::Variant(utente), vb::vbString);
          else
            sql += Sql(vb::Variant(txt(600).Text()), vb::vbInteger) + ", " +
                   Sql(vb::Variant(txt(610).Text()), vb::vbLong);
          sql += ", " + Sql(vb::Variant(txt(10).Text()), vb::vbLong);
          sql += ", " + Sql(vb::Variant(Livello1Cella(e1, e2)), vb::vbString);
          sql += ", " + Sql(vb::Variant(Livello2Cella(e1, e2)), vb::vbString);
          sql += ", " + Sql(vb::Variant(mlRigLivOrig[a][b]), vb::vbLong);
          sql += ", " + Sql(vb::Variant(osUm), vb::vbString);
          sql += ", " + Sql(vb::Variant(odFatCon), vb::vbDouble);
          sql += ", " + Sql(vb::Variant(q), vb::vbDouble);
          // The unknown-price marker is no number, so it is stored as 0.
          sql += ", " + Sql(vb::Variant(vb::UgualeTesto(msPrezzo[a][b], kNessunPrezzo)
                                            ? 0.0
                                            : FC().ValDouble(vb::Variant(msPrezzo[a][b]), true)),
                            vb::vbDouble);
          // The indexes start from 1, so UnitScont reads the price from the array and not from
          // txt(60), which belongs to the current cell alone.
          if (oiTipoGest == 6) sql += ", " + Sql(vb::Variant(UnitScont(e1, e2)), vb::vbDouble);
          sql += ", " + Sql(vb::Variant(FC().ValDouble(vb::Variant(msImporto[a][b]), true)), vb::vbDouble);
          sql += ", " + Sql(vb::Variant(txt(80).Text()), vb::vbString);
          sql += ", " + Sql(vb::Variant(msFlagStato[a][b]), vb::vbString);
          sql += ", " + Sql(vb::Variant(lire), vb::vbDouble);
          sql += ", " + Sql(vb::Variant(euro), vb::vbDouble);
          // Keeps an absent quantity apart from zero: an empty text is stored as Null, a "0" as 0.
          auto nullo = [&](const std::string& v) {
            return vb::Vuoto(v) ? std::string(", Null")
                                : ", " + Sql(vb::Variant(FC().ValDouble(vb::Variant(v), true)), vb::vbDouble);
          };
          if (lay.qtaProv) sql += nullo(msQtaProv[a][b]);
          if (lay.qtaEvasa) sql += nullo(msQtaEvasa[a][b]);
          if (oiTipoGest != 3) sql += ", " + Sql(vb::Variant(msStatoRiga[a][b]), vb::vbString);
          sql += ")";
          g.goDbAzienda->EseguiSql(g.gsConnAzienda, sql);
          scritto = true;
        }
      tr.Conferma();
    }
    // Set after the transaction has closed, so a failed save leaves the flag and the kept
    // discounts below untouched.
    mbSalvato = scritto;
    // The discounts just saved become the ones SbiancaSconti goes back to at the next forced
    // recalculation.
    osDetScontoArt = txt(90).Text();
    osDetScontoClie = txt(120).Text();
    osDetScontoQta = txt(100).Text();
    osDetScontoTab = txt(110).Text();
    osDetScontoTot = txt(80).Text();
    return true;
  } catch (...) {
    frmMsgCom::MsgErrfrm();
    return false;
  }
}

// True when the count of stored rows for this line is 0. If the query fails, the error is shown
// and the answer is false, the same as when rows exist.
bool frmGestLivelli::NoDatiMem() {
  const Globali& g = G();
  dati::GestRecordset rs;
  std::string k;
  try {
    const std::string& t = osFileDocLiv;
    std::string sql = "SELECT count(*) as quanti FROM " + t;
    if (Layout(oiTipoGest).perUtente)
      sql += " WHERE Utente = " + Sql(vb::Variant(servizi::UtenteMenu()), vb::vbString);
    else
      sql += " WHERE Anno = " + Sql(vb::Variant(txt(600).Text()), vb::vbInteger) +
             " AND NumRif = " + Sql(vb::Variant(txt(610).Text()), vb::vbLong);
    sql += " AND RigLiv = " + Sql(vb::Variant(txt(10).Text()), vb::vbLong);
    k = rs.ApriRecordset(*g.goDbAzienda, g.gsConnAzienda, "", sql);
    const double n = FC().ValDouble(rs.LeggiCampo(k, "Quanti"));
    rs.ChiudiRecordset(k);
    return !(n > 0);
  } catch (...) {
    frmMsgCom::MsgErrfrm();
    // The recordset is closed only if it was opened and is still there: k is empty when the
    // opening itself failed, and the failure may also come after the normal close.
    vb::ChiudiComunque([&] { if (!k.empty() && rs.Esiste(k)) rs.ChiudiRecordset(k); });
    return false;
  }
}
