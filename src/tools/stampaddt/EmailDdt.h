#pragma once
// A printed DDT sent to its customer by e-mail, as ddt-stampa does when the
// options saved for "StaDDT" ask for it ("EmailInvia"). The address is the
// customer's (the kind preferred by "EmailPredef" of "StAltro", else the
// main one); the suite's PDF/e-mail parameters come from the menu server
// (G().goMenuClient) and the subject and body texts from the common
// database, as AziendaUtilStampe.ImpostaOpzEmail loads them; the mail leaves
// through the print library's sender.
#include <string>

#include "platform/stampa/Email.h"
#include "platform/stampa/OpzioniStampa.h"

namespace dati {
class GestDatabase;
}

namespace stampaddt {

// Opens the common (menu) database named by [Menu] NomeDB of `iniSuite`
// (relative to DriveDB unless a full path) on `db`, unless already open
// (G().gsConnMenu). Raises when it cannot.
void ApriDbComune(dati::GestDatabase& db, const std::string& iniSuite);

// Sends `pdf`, DDT `anno`/`numRif` of the company database `conn`, to the
// DDT's customer with the options `o`. False with `errore` (in Italian, no
// password in it) when the mail did not leave, and what kind of `causa`
// stopped it; the PDF is never touched.
bool InviaEmailDdt(dati::GestDatabase& db, const std::string& conn, const std::string& iniSuite,
                   stampa::OpzioniStampa& o, const std::string& pdf, int anno, long numRif, std::string& errore,
                   stampa::CausaEmail* causa = nullptr);

}  // namespace stampaddt
