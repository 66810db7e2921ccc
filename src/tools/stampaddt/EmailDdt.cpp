#include "tools/stampaddt/EmailDdt.h"

#include <memory>

#include "common/Globali.h"
#include "platform/Errore.h"
#include "platform/IniFile.h"
#include "platform/Percorsi.h"
#include "platform/Testo.h"
#include "platform/dati/GestDatabase.h"
#include "platform/stampa/Email.h"
#include "platform/stampa/OggettoStampa.h"
#include "print/AziendaUtilStampe.h"
#include "services/Impostazioni.h"
#include "tools/stampaddt/StampaDdt.h"

namespace stampaddt {

void ApriDbComune(dati::GestDatabase& db, const std::string& iniSuite) {
  if (!G().gsConnMenu.empty()) return;
  std::string nome, drive, connect;
  if (!iniSuite.empty()) {
    vb::LeggiProfilo(iniSuite, "Menu", "NomeDB", nome);
    vb::LeggiProfilo(iniSuite, "Menu", "DriveDB", drive);
    vb::LeggiProfilo(iniSuite, "Menu", "Connect", connect);
  }
  if (vb::Trim(nome).empty()) vb::Solleva(-123, "Database comune non indicato nel file di inizializzazioni");
  if (vb::Mid(nome, 2, 1) != ":" && vb::Left(nome, 2) != "\\\\" && vb::Left(nome, 1) != "/") nome = drive + nome;
  const std::string k = db.ApriDatabase(vb::PercorsoLocale(nome), 0, false, false, vb::Trim(connect));
  G().gsNomeDbMenu = nome;
  G().gsConnMenu = k;
}

bool InviaEmailDdt(dati::GestDatabase& db, const std::string& conn, const std::string& iniSuite,
                   stampa::OpzioniStampa& o, const std::string& pdf, int anno, long numRif, std::string& errore) {
  stampa::OggettoStampa s;
  // The options stay the caller's: the print object only lends them to the
  // module that loads the e-mail options.
  s.SetogOpzSta(std::shared_ptr<stampa::OpzioniStampa>(&o, [](stampa::OpzioniStampa*) {}));
  struct Rilascia {
    ~Rilascia() { AziendaUtilStampe::goStampaEmail = nullptr; }
  } rilascia;
  try {
    ApriDbComune(db, iniSuite);
    const int predef = AziendaUtilStampe::NumEmailPredef(
        servizi::Testo(servizi::ParPers("StAltro", "EmailPredef", vb::Variant(std::string("1")))));
    const std::string indirizzo = EmailClienteDdt(db, conn, anno, numRif, predef);
    AziendaUtilStampe::goStampaEmail = &s;
    if (!indirizzo.empty()) o.ScriviOpzione("EmailTo", 12, vb::Variant(indirizzo));
    AziendaUtilStampe::ImpostaOpzEmail(indirizzo);
  } catch (const vb::Errore& e) {
    errore = "Invio email non riuscito: " + e.Description();
    return false;
  }
  if (stampa::InviaEmail(o, pdf, errore)) return true;
  errore = "Invio email non riuscito: " + errore + " (il PDF resta in " + pdf + ")";
  return false;
}

}  // namespace stampaddt
