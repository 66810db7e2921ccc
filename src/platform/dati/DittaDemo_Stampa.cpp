// The demonstration company, printed DDT: the export document type prints
// in the customer's language, and the drill has a German text, so that a
// DDT to the German customer reads in German.
#include <string>

#include "platform/FunzioniComuni.h"
#include "platform/dati/DittaDemo.h"
#include "platform/dati/GestDatabase.h"

namespace dati {

void DittaDemoStampa(GestDatabase& db, const std::string& chiave) {
  using namespace demo;
  const auto& fc = vb::FunzioniComuni::Istanza();
  auto tx = [&](const std::string& v) { return fc.ValoreSql(vb::Variant(v), 8); };
  db.EseguiSql(chiave, "Update FattDocumenti Set StampaLingua = " + tx("S") + " Where FattDocumento = " +
                           tx(kDocDdtExport));
  db.EseguiSql(chiave, "Insert into ArtLingue (Articolo, Lingua, DesLunga) Values (" + tx(kArticoloMatricole) + ", " +
                           tx(kLinguaTedesco) + ", " + tx(kDesTrapanoTedesco) + ")");
}

}  // namespace dati
