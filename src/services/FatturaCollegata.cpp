// The invoice a DDT was evaded into, opened in the invoicing program.
#include <exception>
#include <functional>
#include <string>

#include "common/AziendaUtil.h"
#include "common/Globali.h"
#include "platform/dati/GestRecordset.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Testo.h"
#include "services/Avvisi.h"
#include "services/DbDitta.h"
#include "services/Impostazioni.h"
#include "services/LatoMenu.h"
#include "services/Servizi_Messaggi.h"

namespace AziendaUtil {

namespace {

void Ignora(const std::function<void()>& f) {
  try {
    f();
  } catch (...) {
    // The kind of the invoice read as best it can be (another form than
    // the right one still opens the invoice); the recordset's close at the
    // end is tidying up.
  }
}

// A request to the menu: true when it went; else the user reads what was
// being asked (psCosa, ending where the error's line begins) and why it
// failed.
bool AlMenu(const std::function<void()>& f, const std::string& psCosa) {
  try {
    f();
    return true;
  } catch (const vb::Errore& e) {
    Avvisi::MsgErrfrm(e, psCosa);
  } catch (const std::exception& e) {
    Avvisi::MsgErrfrm(vb::Errore(vb::ErrChiamataNonValida, e.what()), psCosa);
  }
  return false;
}

}  // namespace

void ApriFatturaCollegata(int16_t& piAnno, int32_t& plNumRif) {
  const auto& fc = vb::FunzioniComuni::Istanza();
  dati::GestRecordset rs;
  std::string k;
  try {
    k = rs.ApriRecordset(servizi::DbDitta(), G().gsConnAzienda, "",
                         std::string("Select FattAccomp from FatTest") + " Where Anno = " +
                             fc.ValoreSql(piAnno, vb::vbInteger) + " And NumRif = " +
                             fc.ValoreSql(plNumRif, vb::vbLong));
    if (!rs.NessunRecord(k)) {
      // The server asks for the keys and the values while it launches:
      // everything is in place before the request. A menu that cannot take
      // them, or cannot start the program, is told to the user: the button
      // would otherwise seem to do nothing. Without the invoice's key the
      // program would open on no invoice, so nothing is launched then.
      const std::string numero = std::to_string(plNumRif), anno = std::to_string(piAnno);
      if (!AlMenu(
              [&] {
                servizi::ScriviValoreLancio("FatAnno", 12, true, piAnno);
                servizi::ScriviValoreLancio("FatNumRif", 12, true, plNumRif);
              },
              messaggi::Testo(MsgServizi::FatturaSenzaRiferimenti, {numero, anno}))) {
        Ignora([&] { rs.ChiudiRecordset(k); });
        return;
      }
      G().gsLanciaKeyPrim = "Fatture";
      Ignora([&] {
        const std::string tipo = vb::TestoOVuoto(rs.LeggiCampo(k, "FattAccomp"));
        G().gsLanciaKeySec = vb::UgualeTesto(tipo, "D") ? "Dett" : vb::UgualeTesto(tipo, "S") ? "Acc" : "Dir";
      });
      AlMenu([] { servizi::LanciaProgramma("Tutti", ""); },
             messaggi::Testo(MsgServizi::FatturaNonAvviata, {numero, anno}));
    }
  } catch (const vb::Errore& e) {
    Avvisi::MsgErrfrm(e);
  }
  if (!k.empty()) Ignora([&] { rs.ChiudiRecordset(k); });
}

}  // namespace AziendaUtil
