#pragma once
// The printers of the print library: the CUPS destinations of the machine
// (or of the server named by CUPS_SERVER), and the jobs sent to them.
// Trays and papers carry the legacy codes where one fits, so that saved
// options keep their meaning: papers A4 9, Letter 1, A5 11, Legal 5, A3 8;
// trays upper 1, lower 2, manual 4, automatic 7; any other 256 + position.
#include <string>
#include <vector>

#include "platform/stampa/OggettoStampa.h"

namespace stampa {

struct LavoroStampa {
  std::string coda;    // "" the default destination
  std::string file;    // PDF, or raw text with `grezzo`
  std::string titolo;
  int cassetto = 0;    // legacy tray code, 0 the queue's default
  int carta = 0;       // legacy paper code, 0 the queue's default
  bool grezzo = false;
};

// Why a job did not go, for the advice the caller gives with the message:
// some messages carry their own (choose another printer, start CUPS).
enum class CausaStampa {
  Nessuna,       // printed, or waiting in the queue
  Servizio,      // the print service not reached, or not answering
  NonInstallata, // no such queue, or no default one
  Chiusa,        // the queue closed to new jobs (cupsreject)
  Stampante,     // the printer refused or failed the job
};

// Sends a job and follows it until the print service says it completed;
// false with an Italian message (the service's own words after it, in
// «») when the server cannot be reached, the queue is not there or
// refuses the job, or the printer took the job and then failed it, all in
// bounded time (a job is followed for 30 seconds at most,
// DDT_ATTESA_LAVORO_MS). A queue closed to new jobs is told as such, with
// the reason its administrator gave (cupsreject -r). A job that waits (a
// paused or stopped queue, a held job, a printer still busy at the limit)
// is no failure: `avviso`, when given, then tells the user so (empty
// otherwise), a paused queue with the reason given for the pause
// (cupsdisable -r). `causa`, when given, says what kind of cause stopped
// the job.
bool InviaLavoro(const LavoroStampa& l, std::string& errore, std::string* avviso = nullptr,
                 CausaStampa* causa = nullptr);
// The notice and the cause by name: InviaLavoro(l, errore, {.avviso = &a}).
struct OpzInviaLavoro {
  std::string* avviso = nullptr;
  CausaStampa* causa = nullptr;
};
inline bool InviaLavoro(const LavoroStampa& l, std::string& errore, const OpzInviaLavoro& opz) {
  return InviaLavoro(l, errore, opz.avviso, opz.causa);
}

// The names of the CUPS destinations and the default one ("" none).
std::vector<std::string> NomiStampanti(std::string& predefinita);

// The media keyword of a legacy paper code ("" when it has none) and back
// (0 when none fits).
std::string CartaDaCodice(int codice);
int CodiceDaCarta(const std::string& media);
// The same for trays (InputSlot keywords).
std::string CassettoDaCodice(int codice);
int CodiceDaCassetto(const std::string& slot);

// The items of the tray and paper lists: "     7 - Upper" (the number
// right-aligned in 6 characters), "9 - A4" with " (ATTUALE)" for the
// printer's current paper; the number read back from an item (0 for an item
// without "-", as the first item "Nessuna impostazione - Default" is taken
// by its position).
std::string VoceCassetto(int numero, const std::string& nome);
std::string VoceCarta(int numero, const std::string& nome, bool attuale);
long NumeroDaVoce(const std::string& voce);

// The default printer as [windows] "device" holds it: name, driver and port
// separated by commas.
struct DispositivoStampante {
  std::string nome, driver, porta;
};
DispositivoStampante LeggiDispositivo(const std::string& device);

// The printer collection (`Printers`): every CUPS destination (DeviceName
// the queue, Port its device URI, DriverName its make and model) and last
// the library's own PDF printer, whose prints cairo writes straight to the
// PDF file. An unreachable print service gives only the PDF printer.
std::vector<Stampante> Printers();
// The name of the library's PDF printer: "PDFCreator" (the default) or
// "PDF995", as the PDF parameters choose.
void ImpostaNomePdf(const std::string& nome);
const std::string& NomePdf();
bool StampantePdf(const std::string& nome);

// What win.ini held for the printers, answered by the print service:
// [windows] "device" is the user's default destination as name, driver and
// port (",,," when there is none); [PrinterPorts] has one key per printer
// whose value is driver, port and two time-outs.
std::string ProfiloDispositivo();
std::vector<std::string> ProfiloNomiStampanti();
std::string ProfiloPortaStampante(const std::string& nome);
// Makes a destination the user's default (cupsSetDests, the lpoptions of
// the user or, as root, of CUPS_SERVERROOT). False with an Italian message
// when there is no such destination or the service cannot be reached.
bool ScriviPredefinita(const std::string& nome, std::string& errore);

// The trays (media sources) and papers (media sizes) of a queue, with the
// legacy codes where one fits and 256 + position (from 1) otherwise.
struct Supporto {
  int codice = 0;
  std::string nome;    // as the user sees it
  std::string chiave;  // the keyword sent with a job
};
std::vector<Supporto> CassettiCoda(const std::string& coda);
std::vector<Supporto> CarteCoda(const std::string& coda, std::string* attuale = nullptr);

// Whether the print service answers, waiting at most `ms` milliseconds;
// false with an Italian message otherwise.
bool ServizioRaggiungibile(std::string& errore, int ms = 5000);

}  // namespace stampa
