// The record of who changed a DDT on a company made by an earlier build,
// without its table: a change still goes through (on the server too, where
// a statement on a missing table would spoil its transaction), recording
// nothing and naming nobody; completed at the program's start, the record
// is written with the change and goes back with it. On a SQLite file and
// on the test server.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dati/GestDatabase.h"
#include "platform/dati/GestRecordset.h"
#include "platform/dati/Schema.h"
#include "platform/sistema/ProcessoLocale.h"
#include "services/CambiDdt.h"
#include "support/DittaSuMotore.h"

namespace {

using prova::Motore;

std::vector<dati::TabellaCat> SenzaRecord() {
  std::vector<dati::TabellaCat> t;
  for (const auto& tab : dati::SchemaDitta())
    if (tab.nome != "DdtUltimoCambio") t.push_back(tab);
  return t;
}

class CambiDdtProva : public prova::DittaSuMotore {
 protected:
  CambiDdtProva() : DittaSuMotore("cambiddt", false, SenzaRecord()) {}

  std::string Stato() {
    dati::GestRecordset rs;
    const std::string k = rs.ApriRecordset(Controllo(), ChiaveControllo(), "",
                                           "Select Stato from DdtTest Where Anno = 2026 And NumRif = 7");
    const std::string s = rs.NessunRecord(k) ? "<nessuna riga>" : vb::TestoNullVuoto(rs.LeggiCampoNull(k, "Stato"));
    rs.ChiudiRecordset(k);
    return s;
  }

  // The print of DDT 7 by anna with its record, in one transaction
  // committed or rolled back.
  void Stampa(bool conferma) {
    dati::GestDatabase& db = Controllo();
    const std::string& k = ChiaveControllo();
    dati::Connessione& c = db.Motore(k);
    c.IniziaTransazione();
    db.EseguiSql(k, "Update DdtTest Set Stato = 'S' Where Anno = 2026 And NumRif = 7");
    CambiDdt::Registra(db, k, CambiDdt::DiStato(2026, 7, "", "S"), CambiDdt::Qui("anna"));
    if (conferma) c.ConfermaTransazione();
    else c.AnnullaTransazione();
  }
  std::string Chi() { return CambiDdt::Chi(Controllo(), ChiaveControllo(), CambiDdt::DiStato(2026, 7, "", "S")); }
};

TEST_P(CambiDdtProva, ACompanyWithoutTheRecordIsCompletedAndItsChangesGoThroughMeanwhile) {
  dati::GestDatabase& db = Controllo();
  const std::string& k = ChiaveControllo();
  db.EseguiSql(k, "Insert into DdtTest (Anno, NumRif, Stato) Values (2026, 7, '')");
  ASSERT_EQ(db.Motore(k).LeggiCatalogo().Tabella("DdtUltimoCambio"), nullptr);

  // Without the table: stored, recorded nowhere, told by nobody's name.
  ASSERT_NO_THROW(Stampa(true));
  EXPECT_EQ(Stato(), "S");
  EXPECT_EQ(Chi(), "");

  // Completed (as at the program's start), once.
  CambiDdt::Completa(db, k);
  ASSERT_NE(db.Motore(k).LeggiCatalogo().Tabella("DdtUltimoCambio"), nullptr);
  CambiDdt::Completa(db, k);

  // Written with the change, gone with it when it goes back.
  db.EseguiSql(k, "Update DdtTest Set Stato = '' Where Anno = 2026 And NumRif = 7");
  Stampa(false);
  EXPECT_EQ(Stato(), "");
  EXPECT_EQ(Chi(), "");
  Stampa(true);
  EXPECT_EQ(Stato(), "S");
  const std::string chi = Chi();
  EXPECT_EQ(chi.rfind("anna sul computer " + vb::processi::NomeMacchina(), 0), 0u) << chi;
  // Not that change: evaded since by a program that records nothing.
  EXPECT_EQ(CambiDdt::Chi(db, k, CambiDdt::DiStato(2026, 7, "", "E")), "");
  EXPECT_EQ(CambiDdt::Chi(db, k, CambiDdt::DiStato(2026, 7, "E", "S")), "");
  EXPECT_EQ(CambiDdt::Chi(db, k, CambiDdt::Cancellazione(2026, 7, "")), "");

  // A new DDT under a number deleted before: the deletion is not its own.
  CambiDdt::Registra(db, k, CambiDdt::Cancellazione(2026, 7, ""), CambiDdt::Qui("luigi"));
  EXPECT_EQ(CambiDdt::Chi(db, k, CambiDdt::Cancellazione(2026, 7, "")).rfind("luigi sul computer ", 0), 0u);
  CambiDdt::Dimentica(db, k, 2026, 7);
  EXPECT_EQ(CambiDdt::Chi(db, k, CambiDdt::Cancellazione(2026, 7, "")), "");
}

INSTANTIATE_TEST_SUITE_P(Motori, CambiDdtProva, ::testing::Values(Motore::SQLite, Motore::Server), prova::NomeMotore);

}  // namespace
