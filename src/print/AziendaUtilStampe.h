#pragma once
// The program's printer routines and the e-mail options of a print.
//
// Printers: the program prints on its printer object (`Printer`), chosen
// from the collection (`stampa::Printers`: the CUPS destinations and the
// library's PDF printer). Until the program sets that object itself
// (`giStampanteImp` 1) it follows the user's default printer, which lives
// in win.ini [windows] "device" (answered by the print service) and is
// changed through [PrinterPorts] (name → driver and port).
//
// E-mail: the suite-wide PDF and e-mail parameters of the menu server and
// the subject and body texts of the common database are copied into the
// options of the print being sent (`goStampaEmail`).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/linguaggio/Variant.h"
#include "platform/stampa/OggettoStampa.h"
#include "platform/stampa/OpzioniStampa.h"
#include "platform/ui/Form.h"

namespace AziendaUtilStampe {

// 1 once the program has pointed its printer object at a printer itself.
extern int16_t giStampanteImp;

// The program's current printer object: the default printer while
// `giStampanteImp` is 0.
stampa::Stampante& Printer();

// ---- Default printer and session printers
bool ImpostaStampanteOpz(std::string& psNome, stampa::OpzioniStampa& pOpz, bool pbVerif);
// The installed default printer, or none (its name then in psMancante).
std::optional<stampa::Stampante> LeggiStampanteDef(std::string& psNome, std::string& psMancante,
                                                   std::string& psPorta);
std::string NormNomeStampante(const std::string& psNome);
void RipristinaStampanteDef(std::string& psNome, std::string& psMancante, std::string& psPorta);
bool ImpostaStampanteStampa(stampa::OpzioniStampa& pOpz, bool pbMsg);
bool VerifAltraSessione(const std::string& psNome, long plSessione);
void LeggiListaStampanti(std::vector<std::string>& pNomi, std::vector<std::string>& pPorte);
std::string LeggiPortaStampante(const std::string& psNome, std::string& psDriver);
void DividiDriverPorta(const std::string& psValore, std::string& psDriver, std::string& psPorta);
bool ImpostaStampanteDef(const std::string& psNome);
void ScriviStampanteDef(const std::string& psNome, const std::string& psDriver, const std::string& psPorta);
void MsgStampanteDefMancante(const std::string& psChiave, const std::string& psNome, const std::string& psSezione);
bool VerifStampante(const std::string& psNome, const std::string& psStampante);
bool StampanteRete(const stampa::Stampante& pPrt);

// ---- E-mail options of a print
// The print whose e-mail is being sent.
extern stampa::OggettoStampa* goStampaEmail;

// One PDF or e-mail parameter: "EmailTesto"/"EmailOggetto" from record
// "PdfEmail" of the common database, the others from the menu server (the
// sender dressed as "Centro" <address> unless sent by Sendmail or See).
vb::Variant LeggiParEmail(const std::string& psNome);
// The e-mail options of goStampaEmail; error -123 when data are missing.
void ImpostaOpzEmail(const std::string& psEmailTo);
// Fills the markers of a subject (pbTesto false: §OraRid§ stays) or body.
std::string SostituisciSegnaposti(std::string psTesto, bool pbTesto);

// The look-up of the customers' e-mail addresses on the form's txt(piIndice)
// (its lab(piIndice), when there is one, as description), for keys F2 to
// F5: the address of the e-mail cell picked, else the account's preferred
// one ("EmailPredef" of "StAltro"), written into the field unless
// pbNoScrivi; piColEmail the e-mail column (1 to 4) the address came from,
// 0 otherwise. "" when no look-up ran.
std::string AiutoEmailCliente(ui::Form& pgForm, int piIndice, int piTasto, int piShift,
                              const std::string& psFiltro, bool pbNoScrivi, int& piColEmail);
// The preferred kind of address: a number 1 to 4 or its name.
int NumEmailPredef(const std::string& psValore);

// The PDF/e-mail panel shown to a user whose login was refused; True when
// confirmed. The window that has the panel sets the hook.
using FunzChiediDatiEmail = std::function<bool(bool pbCaricaOpz, bool pbOpzDaStampa)>;
extern FunzChiediDatiEmail gChiediDatiEmail;
bool ChiediDatiEmail(bool pbCaricaOpz, bool pbOpzDaStampa);

}  // namespace AziendaUtilStampe
