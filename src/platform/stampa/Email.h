#pragma once
// Sends a finished print by e-mail: the PDF attached, through libcurl's
// SMTP, with the options `AziendaUtilStampe.ImpostaOpzEmail` loaded into
// the print's options ("EmailServerSMTP", "EmailNumPorta", "EmailLogin",
// "EmailPwd", "EmailUsaSSL", "EmailInd", "EmailTo", "EmailReplay",
// "EmailOggetto", "EmailTesto", "EmailFlagNotifica", "EmailFileLog").
//
// A refused login asks the caller again (`chiedi`: true when the user
// confirmed new data, the options reloaded) and retries. The password never
// reaches a message, an error text or the log.
#include <functional>
#include <string>
#include <vector>

#include "platform/stampa/OpzioniStampa.h"

namespace stampa {

bool InviaEmail(OpzioniStampa& o, const std::string& pdf, std::string& errore,
                const std::function<bool()>& chiedi = {});

// The bare address of "Centro" <address>, and the list of a recipient
// field (separated by ";" or ",").
std::string IndirizzoNudo(const std::string& s);
std::vector<std::string> Destinatari(const std::string& s);

}  // namespace stampa
