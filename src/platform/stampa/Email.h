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
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "platform/stampa/OpzioniStampa.h"

namespace stampa {

// A mail the server refused, or that never reached it, is told as
// InvioNonRiuscito(), the server in brackets, the cause (a refusal in the
// server's own words, with the recipient it refused) and, on a line of its
// own, where the PDF stays.
//
// A mail the server took whole (its final "." sent) and then never
// confirmed, the wait running out or the connection cut before its reply,
// is no failure that can be told: the server may hold it and deliver it.
// It is told as InvioIncerto() in the same way, with CausaEmail::Incerta;
// sending it again may send it twice. Silence before the end of the
// message is a mail not sent: a server delivers nothing it has not had
// whole.
//
// The cause reads Italian first; libcurl's or the server's own words follow
// it in «», for the technician. `causa`, when given, says what kind of
// cause stopped the mail, for the advice the caller gives with it.
//
// The wait for the server is two minutes, DDT_ATTESA_EMAIL_MS for the
// tests.
enum class CausaEmail {
  Nessuna,    // sent
  Indirizzo,  // an address is not one, or the server refused a recipient
  Server,     // the server not found, not reached, silent or cut off before the message's end
  Login,      // the login or password refused
  Cifratura,  // the secure connection asked for could not be made
  Rifiuto,    // the server refused the message for another reason
  Altro,      // the file to send, the mail library, the parameters missing
  Incerta,    // the message sent whole, its end never answered: it may be delivered
};
bool InviaEmail(OpzioniStampa& o, const std::string& pdf, std::string& errore,
                const std::function<bool()>& chiedi = {}, CausaEmail* causa = nullptr);
// The question and the cause by name, in that order:
// InviaEmail(o, pdf, errore, {.causa = &c}).
struct OpzInviaEmail {
  std::function<bool()> chiedi = {};
  CausaEmail* causa = nullptr;
};
inline bool InviaEmail(OpzioniStampa& o, const std::string& pdf, std::string& errore, const OpzInviaEmail& opz) {
  return InviaEmail(o, pdf, errore, opz.chiedi, opz.causa);
}
// The words the account of a refused or lost mail opens with, and those of
// a mail whose end the server never answered.
std::string InvioNonRiuscito();
std::string InvioIncerto();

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

// The message's date as its header wants it ("Sat, 12 Dec 2026 21:38:17
// +0100"), in the machine's time zone and in English whatever the locale.
std::string DataMessaggio(std::time_t quando);
// A message identifier of its own ("<...@velnor.it>"), never the same twice:
// the domain of the sender's address (`mittente` as "Centro" <address> or
// bare), the machine's name when the address has none. Replies thread to
// it, and filters mark mail without one down.
std::string IdMessaggio(const std::string& mittente);

}  // namespace stampa
