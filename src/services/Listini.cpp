// Price-list validity periods kept contiguous around a new price row, and
// the notice of a promotional price.
#include "common/AziendaUtil.h"
#include "common/Globali.h"
#include "platform/dati/GestRecordset.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Testo.h"
#include "services/Avvisi.h"
#include "services/DbDitta.h"
#include "services/Servizi_Messaggi.h"

namespace AziendaUtil {

namespace {

constexpr const char* kNessunLivello = "~ç~";

// Works on the caller's string: after AggDateListini a blank level holds the marker, the value the
// rows without a level are searched by.
void Livello(std::string& l) {
  l = vb::LTrim(l);
  if (l.empty()) l = kNessunLivello;
}

}  // namespace

void AggDateListini(std::string& psArticolo, std::string& psLiv1, std::string& psLiv2, std::string& psListino,
                    std::string& psData) {
  const auto& fc = vb::FunzioniComuni::Istanza();
  Livello(psLiv1);
  Livello(psLiv2);
  const vb::Variant inizio = fc.ValData(vb::Variant(psData));
  // An unreadable date stops here, before the recordset is opened and any row changed.
  if (inizio.IsEmpty()) vb::Solleva(vb::ErrTipoNonCorrisp);
  const vb::Date d = inizio.ToDate().DateOnly();
  const vb::Date aperta = *vb::Date::Parse("31/12/9999");

  dati::GestRecordset rs;
  const std::string k = rs.ApriRecordset(
      servizi::DbDitta(), G().gsConnAzienda, "",
      std::string("SELECT ArtListini.* FROM ArtListini WHERE") + " Articolo = " + fc.ValoreSql(psArticolo, vb::vbString) +
          " and Livello1 = " + fc.ValoreSql(psLiv1, vb::vbString) + " and Livello2 = " +
          fc.ValoreSql(psLiv2, vb::vbString) + " and Listino = " + fc.ValoreSql(psListino, vb::vbString) +
          " order by DataInizio",
      dati::kAggiornabile);
  // Writes to the current row, so the recordset must be placed on the right one before each call.
  auto scrivi = [&](const vb::Date& fine) {
    rs.ModificaRecord(k);
    rs.ScriviCampo(k, "DataFine", fine);
    rs.SalvaRecord(k);
  };
  if (!rs.NessunRecord(k)) {
    // A single row has no neighbours: it stays open-ended whatever psData says.
    if (rs.NumRecord(k) == 1) {
      scrivi(aperta);
    } else {
      const std::string criterio = "datainizio = " + fc.ValoreSql(d, vb::vbDate);
      rs.CercaPrimo(k, criterio);
      // If no row starts on the given day, no period is changed.
      if (!rs.NonTrovato(k)) {
        vb::Date fine = aperta;
        rs.ProssimoRec(k);
        // With rows starting on 01/01, 01/03 and 01/06 and 01/03 as the new one, it ends on 31/05
        // and the row before it on the last day of February. The last row keeps the open end.
        if (!rs.FineRec(k)) fine = rs.LeggiCampo(k, "DataInizio").ToDate().DateOnly().AddDays(-1);
        // Reading the next row moved the position, so the new row is searched again before
        // writing.
        rs.CercaPrimo(k, criterio);
        scrivi(fine);
        // The rows are ordered by start date, so the one before is the period to be cut short; the
        // first row has none.
        rs.PrecedenteRec(k);
        if (!rs.InizioRec(k)) scrivi(d.AddDays(-1));
      }
    }
  }
  rs.ChiudiRecordset(k);
}

void VerifMsgProm(dati::GestRecordset& poRs, const std::string& psKeyRs) {
  if (vb::UgualeTesto(poRs.LeggiCampo(psKeyRs, "MessProm").ToString(), "S"))
    MostraMsgProm(poRs.LeggiCampo(psKeyRs, "Descrizione").ToString());
}

void MostraMsgProm(const std::string& psDescrizione) {
  Avvisi::MsgOk(messaggi::Testo(MsgServizi::PrezzoInPromozione, {psDescrizione}), 80, 600);
}

}  // namespace AziendaUtil
