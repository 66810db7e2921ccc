// utilprg (common/utilprg.h): the transaction calls (TransInizio,
// TransConferma, TransAnnulla), the isolation statement around them, and
// the scoped transaction built on them.
// The database opening is in utilprg_ApriDb.cpp, the form sizes in
// utilprg_DimForm.cpp.
#include <utility>

#include "common/Globali.h"
#include "common/utilprg.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/Registro.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Errore.h"

namespace utilprg {

namespace {

// The transaction calls keep an instance of the utility object of their
// own, so begin, commit and rollback always reach the same one.
const vb::FunzioniComuni& Trans() {
  static const vb::FunzioniComuni istanza;
  return istanza;
}

void Isolamento(const char* sql, dati::GestDatabase* pgDb, int piUsaAzienda, const std::string& psChiave) {
  try {
    dati::GestDatabase* db = piUsaAzienda == -1 ? G().goDbAzienda.get() : pgDb;
    const std::string chiave =
        vb::FunzioniComuni::Istanza().Vuoto(psChiave) ? G().gsConnAzienda : psChiave;
    if (!db) return;
    vb::Variant server = db->LeggiVar("DbTipoSql:" + chiave);
    if (!server.IsEmpty() && !server.IsNull() && server.ToBool()) db->EseguiSql(chiave, sql, 64);
  } catch (const vb::Errore& e) {
    // The isolation level is a refinement: the transaction stands without
    // it. A level refused is a fault all the same, kept for whoever looks
    // into it.
    dati::RegistraGuasto("Transazione", std::string("Livello di isolamento non applicato: ") + sql, e.Description());
  }
}

}  // namespace

void TransInizio(const vb::Variant& pvWorkspace, int piOpzione, dati::GestDatabase* pgDb,
                 int piUsaAzienda, const std::string& psChiave) {
  Trans().IniziaTrans(pvWorkspace.IsMissing() ? vb::Variant(0) : pvWorkspace, piOpzione);
  Isolamento("SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED", pgDb, piUsaAzienda, psChiave);
}

void TransConferma(const vb::Variant& pvWorkspace, int piOpzione, dati::GestDatabase* pgDb,
                   int piUsaAzienda, const std::string& psChiave) {
  Trans().ConfermaTrans(pvWorkspace.IsMissing() ? vb::Variant(0) : pvWorkspace, piOpzione);
  Isolamento("SET TRANSACTION ISOLATION LEVEL READ COMMITTED", pgDb, piUsaAzienda, psChiave);
}

void TransAnnulla(const vb::Variant& pvWorkspace, int piOpzione, dati::GestDatabase* pgDb,
                  int piUsaAzienda, const std::string& psChiave) {
  Trans().AnnullaTrans(pvWorkspace.IsMissing() ? vb::Variant(0) : pvWorkspace, piOpzione);
  Isolamento("SET TRANSACTION ISOLATION LEVEL READ COMMITTED", pgDb, piUsaAzienda, psChiave);
}

Transazione::Transazione(std::string origine) : origine_(std::move(origine)) {
  TransInizio();
  aperta_ = true;
}

Transazione::~Transazione() {
  if (!aperta_) return;
  try {
    TransAnnulla();
  } catch (const vb::Errore& e) {
    if (origine_.empty()) return;
    try {
      dati::RegistraGuasto(origine_, "Annullamento della transazione non riuscito", e.Description());
    } catch (...) {
      // No room even for the log line: the first error still goes back.
    }
  } catch (...) {
    // On an error's way out: that error is the one reported; a transaction that cannot be rolled
    // back either is dropped with its connection.
  }
}

void Transazione::Conferma() {
  aperta_ = false;
  TransConferma();
}

}  // namespace utilprg
