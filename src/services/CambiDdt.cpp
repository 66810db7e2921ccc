// The record of who last changed a DDT's state or deleted it (CambiDdt.h).
#include "services/CambiDdt.h"

#include "common/Globali.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/GestRecordset.h"
#include "platform/dati/Motore.h"
#include "platform/dati/Presenza.h"
#include "platform/dati/Registro.h"
#include "platform/dati/Schema.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Date.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Testo.h"
#include "platform/sistema/PresenzaLocale.h"
#include "platform/sistema/ProcessoLocale.h"
#include "services/ComLock.h"
#include "services/DbDitta.h"
#include "services/LatoMenu.h"

namespace CambiDdt {

namespace {

constexpr const char* kTabella = "DdtUltimoCambio";

using vb::FC;

std::string Tx(const std::string& v) { return FC().ValoreSql(vb::Variant(v), vb::vbString); }

std::string Dove(int16_t anno, int32_t numRif) {
  return " Where Anno = " + FC().ValoreSql(vb::Variant(anno), vb::vbInteger) +
         " AND NumRif = " + FC().ValoreSql(vb::Variant(numRif), vb::vbLong);
}

// A state as the DDT's row and the window hold it: blanks and Null are no
// state.
std::string Stato(const std::string& s) { return vb::UCase(vb::Trim(s)); }

// A company made before the record, whose schema could not be completed,
// records nothing and names nobody: never a statement on a table that is
// not there (on the server it would spoil the change's transaction).
bool ConTabella(dati::GestDatabase& db, const std::string& conn) {
  return db.Motore(conn).LeggiCatalogo().Tabella(kTabella) != nullptr;
}

}  // namespace

Autore Qui(const std::string& utente) {
  return {vb::Left(vb::Trim(utente), 30), vb::Left(vb::processi::NomeMacchina(), 64),
          vb::Left(vb::presenza::Contenitore(), 80)};
}

std::string Nome(const Autore& chi) {
  // Detentore reads the container from a presence's text: written here
  // with no token.
  dati::presenza::Forma forma;
  forma.motore = 'F';
  forma.contenitore = chi.contenitore;
  return ComLock::Detentore(chi.utente, chi.macchina,
                            chi.contenitore.empty() ? std::string() : dati::presenza::Testo(forma));
}

void Registra(dati::GestDatabase& db, const std::string& conn, const Cambio& cambio, const Autore& chi) {
  if (!ConTabella(db, conn)) return;
  const std::string dopo = cambio.cancellato ? std::string() : Stato(cambio.dopo);
  const std::string cancellato = cambio.cancellato ? "S" : "N";
  const std::string ora = FC().ValoreSql(vb::Variant(vb::Date::Now()), vb::vbDate);
  const std::string valori = "Prima = " + Tx(Stato(cambio.prima)) + ", Dopo = " + Tx(dopo) +
                             ", Cancellato = " + Tx(cancellato) + ", Utente = " + Tx(chi.utente) +
                             ", Macchina = " + Tx(chi.macchina) + ", Contenitore = " + Tx(chi.contenitore) +
                             ", Ora = " + ora;
  const std::string aggiorna = "Update " + std::string(kTabella) + " Set " + valori + Dove(cambio.anno, cambio.numRif);
  if (db.EseguiSql(conn, aggiorna) > 0) return;
  try {
    db.EseguiSql(conn, "Insert INTO " + std::string(kTabella) +
                           " (Anno, NumRif, Prima, Dopo, Cancellato, Utente, Macchina, Contenitore, Ora) Values (" +
                           FC().ValoreSql(vb::Variant(cambio.anno), vb::vbInteger) + ", " +
                           FC().ValoreSql(vb::Variant(cambio.numRif), vb::vbLong) + ", " + Tx(Stato(cambio.prima)) +
                           ", " + Tx(dopo) + ", " + Tx(cancellato) + ", " + Tx(chi.utente) + ", " +
                           Tx(chi.macchina) + ", " + Tx(chi.contenitore) + ", " + ora + ")");
  } catch (const vb::Errore& e) {
    // Another writer's row of the same DDT, inserted a moment before (its
    // own change, under no lock of this one's): the last change is this.
    if (FC().CodiceErrore(e.Number()) != dati::ErrChiaveDuplicata) throw;
    db.EseguiSql(conn, aggiorna);
  }
}

void Registra(const Cambio& cambio) {
  Registra(servizi::DbDitta(), G().gsConnAzienda, cambio, Qui(servizi::UtenteMenu()));
}

void Dimentica(dati::GestDatabase& db, const std::string& conn, int16_t anno, int32_t numRif) {
  if (!ConTabella(db, conn)) return;
  db.EseguiSql(conn, "Delete from " + std::string(kTabella) + Dove(anno, numRif));
}

void Dimentica(int16_t anno, int32_t numRif) { Dimentica(servizi::DbDitta(), G().gsConnAzienda, anno, numRif); }

std::string Chi(dati::GestDatabase& db, const std::string& conn, const Cambio& visto) {
  try {
    if (!ConTabella(db, conn)) return {};
    dati::GestRecordset rs;
    const std::string k = rs.ApriRecordset(
        db, conn, "",
        "Select Prima, Dopo, Cancellato, Utente, Macchina, Contenitore from " + std::string(kTabella) +
            Dove(visto.anno, visto.numRif));
    if (rs.NessunRecord(k)) {
      rs.ChiudiRecordset(k);
      return {};
    }
    auto campo = [&](const char* nome) { return vb::Trim(vb::TestoNullVuoto(rs.LeggiCampoNull(k, nome))); };
    const bool cancellato = Stato(campo("Cancellato")) == "S";
    const std::string prima = Stato(campo("Prima")), dopo = Stato(campo("Dopo"));
    const std::string utente = campo("Utente"), macchina = campo("Macchina"), contenitore = campo("Contenitore");
    rs.ChiudiRecordset(k);
    // The record tells this very change only where it goes from what the
    // window showed to what is stored now: another change in between (the
    // invoicing's evasion, say, after this program's print) is nobody's
    // to name.
    if (cancellato != visto.cancellato || prima != Stato(visto.prima)) return {};
    if (!cancellato && dopo != Stato(visto.dopo)) return {};
    if (utente.empty()) return {};
    return Nome({utente, macchina, contenitore});
  } catch (const vb::Errore&) {
    return {};
  }
}

std::string Chi(const Cambio& visto) {
  if (!G().goDbAzienda) return {};
  return Chi(*G().goDbAzienda, G().gsConnAzienda, visto);
}

void Completa(dati::GestDatabase& db, const std::string& conn) {
  try {
    dati::Connessione& c = db.Motore(conn);
    if (c.LeggiCatalogo().Tabella(kTabella)) return;
    for (const auto& t : dati::SchemaDitta()) {
      if (t.nome != kTabella) continue;
      const int livello = c.LivelloTransazione();
      c.IniziaTransazione();
      try {
        for (const auto& sql : dati::IstruzioniTabella(t, c.Tipo())) c.Esegui(sql);
        c.ConfermaTransazione();
      } catch (...) {
        dati::AnnullaDopoErrore(c, livello);
        c.AzzeraCatalogo();
        // Another program starting at the same moment made it first.
        if (c.LeggiCatalogo().Tabella(kTabella)) return;
        throw;
      }
      c.AzzeraCatalogo();
    }
  } catch (const vb::Errore& e) {
    dati::RegistraGuasto("DDT", "Tabella di chi ha cambiato i DDT non aggiunta alla ditta", e.Description());
  }
}

}  // namespace CambiDdt
