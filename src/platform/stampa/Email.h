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
// True when `s` is one bare address: one "@" with text on both sides, no
// blank, control character (CR, LF, NUL...), angle bracket, quote or list
// separator. `VoceIndirizzo`: one item of a recipient field, a bare address
// or Name <address>.
bool UnIndirizzo(const std::string& s);
bool VoceIndirizzo(const std::string& voce);
std::vector<std::string> Destinatari(const std::string& s);

}  // namespace stampa
