#pragma once
// The suite's print program for delivery notes, as ddt-stampa runs it: the
// DDT program queues its print requests in DocDaElab (user, program, year,
// reference number) and asks the menu to start the print program, handing
// it "StaDdtProgramma" (whose rows to take) and "StaDdtTipoStampa" (1 first
// print, 2 reprint). Each DDT of the queue is laid out (header, lines,
// totals) on the print library's pages and sent where the options saved
// for print code "StaDDT" say; the row is then deleted. A first print, in
// one transaction under the DDT's lock, gives the DDT its printed number
// and date ("S") from the numerator of its prefix and of the year of the
// date, posts its warehouse movement (MovimentoDdt.h) and writes the PDF:
// a DDT whose PDF cannot be written stays as it was.
#include <functional>
#include <string>
#include <vector>

#include "platform/linguaggio/Date.h"
#include "platform/stampa/Email.h"
#include "platform/stampa/OpzioniStampa.h"
#include "platform/stampa/Pagine.h"
#include "platform/stampa/Stampanti.h"

namespace dati {
class GestDatabase;
}

namespace stampaddt {

// The number a DDT is printed with. A DDT already printed ("S" or "E" with
// a number) keeps its own, and so does one restored to the editable state
// (with its date).
// Otherwise it gets the next number of the numerator (NumerDdt) of its
// prefix and of the year of `dataLavoro`, the date it is printed with,
// whatever the DDT's own year; the numerator's row, created when the
// series has none, moves with it in the transaction that writes it, so
// that two print programs never give one number twice and a print that
// fails leaves no gap. The DDT becomes printed: `Stato` "S", `NumDoc`,
// `DataDoc` = `dataLavoro`, with its warehouse movement posted and the
// record of who printed it (`utente` on this computer, services/CambiDdt.h)
// for a window that still shows it unprinted. The number
// is written only where the DDT is still unprinted: 0 when another print
// program printed it meanwhile. Numbers follow the dates: a `dataLavoro`
// before the date of the series' last number (a computer's clock set
// back), or before the DDT's own date (DataRif), raises 5 with the words
// naming that number and date, nothing written. A DDT another user holds
// locked raises 3260 with the lock's message; one that is not there raises
// 3021, one deleted meanwhile naming who deleted it where that was recorded.
long NumeraDdt(dati::GestDatabase& db, const std::string& conn, int anno, long numRif, const vb::Date& dataLavoro,
               const std::string& utente = "ddt-stampa");

// The DDT laid out on A4 pages (DocumentoDdt.h), the sender taken from the
// company parameters. Raises 3021 when the DDT is not there.
stampa::Documento ComponiDdt(dati::GestDatabase& db, const std::string& conn, int anno, long numRif);

// The customer's e-mail address for a DDT: the address of kind `predef`
// (1 to 4: Email, Email2, Email3, Email4 of the account) when it is filled,
// else the main one (Email); "" when the account has none. Raises 3021
// when the DDT is not there.
std::string EmailClienteDdt(dati::GestDatabase& db, const std::string& conn, int anno, long numRif, int predef);

// One queued request.
struct Richiesta {
  int anno = 0;
  long numRif = 0;
};

// The requests of `utente` for `programma`, oldest first.
std::vector<Richiesta> LeggiCoda(dati::GestDatabase& db, const std::string& conn, const std::string& utente,
                                 const std::string& programma);
void CancellaRichiesta(dati::GestDatabase& db, const std::string& conn, const std::string& utente,
                       const std::string& programma, const Richiesta& r);

// Why a request was not done. InUso: the DDT's lock is another user's;
// Occupato: the company file was held by another program past the wait
// (nobody holds the DDT: printing again once it is let go works).
enum class Motivo { Nessuno, InUso, Occupato, Pdf, Stampante, Email, Data, Altro };

// Where a DDT goes.
struct Esito {
  std::string filePdf;   // the PDF written (kept also after a printer job)
  std::string errore;    // "" when done
  Motivo motivo = Motivo::Nessuno;
  long numero = 0;       // printed number (0 when none yet)
  bool ristampa = false;  // a reprint: `numero` is the one the DDT held, this print took none
  bool altrove = false;  // printed meanwhile by another print program: nothing done here
  std::string avviso;    // done, with something the user must know (the printer paused)
  bool inCoda = true;    // a failed request still queued (false: it could not be queued again)
  bool incerto = false;  // the answer to its commit lost and the DDT not readable: whether it was
                         // stored cannot be known (its PDF kept, for the number it may hold)
  stampa::CausaEmail causaEmail = stampa::CausaEmail::Nessuna;  // with Motivo::Email: what stopped the mail
  stampa::CausaStampa causaStampa = stampa::CausaStampa::Nessuna;  // with Motivo::Stampante: what stopped the job
};

// The file a DDT's PDF is written to: with a saved file destination its
// FileName (the year and number added when several DDTs are printed at
// once), else DDT_<year>_<number>.pdf in `cartella`. The number is the
// printed one, `numero`, as the paper shows it, with the year of its date
// (`annoDoc`; 0: the DDT's year) and its prefix, when it has one, between
// them (DDT_2027_A_1.pdf); without one (0) the internal number written
// Rif<number>.
std::string FilePdf(const stampa::OpzioniStampa& o, const std::string& cartella, const Richiesta& r, long numero,
                    bool diversi, int annoDoc = 0, const std::string& prefisso = "");

// Sends a printed DDT by mail: false with `errore` and the kind of `causa`
// when it did not leave (InviaEmailDdt).
using InvioEmail = std::function<bool(stampa::OpzioniStampa&, const std::string& pdf, int anno, long numRif,
                                      std::string& errore, stampa::CausaEmail& causa)>;

// Prints one request: numbering and movement (first print) with the PDF,
// then the printer job when the saved destination is a printer and the
// e-mail through `email` when the options ask for it (`email` may be empty:
// no mail). The queue row is deleted only when all of it was done (a first
// print: in the transaction that stores it); a job or mail that fails after
// the DDT was numbered says so in `errore`, and the request, queued again as
// it was, prints again with the same number (`inCoda` false when it could
// not be queued again). A first print on a date its series or its DDT is
// already past (NumeraDdt) stores nothing and keeps the request, with
// Motivo::Data. Errors name the file the user chose. Every failure is told
// in the outcome, never raised: a company file held past the wait with
// Motivo::Occupato, a DDT another user holds with Motivo::InUso. A DDT
// another print program printed meanwhile is never printed here
// (`altrove`), even when its request cannot leave the queue then.
Esito StampaRichiesta(dati::GestDatabase& db, const std::string& conn, const std::string& utente,
                      const std::string& programma, int tipoStampa, const vb::Date& dataLavoro,
                      stampa::OpzioniStampa& o, const std::string& cartella, const Richiesta& r, bool diversi,
                      const InvioEmail& email = {});

// The print program's run as the user's actions (dati::InizioAzioneUtente):
// its start (the connect, the queue read) is one, each DDT of its queue is
// one of its own, the last going on to the run's end (the connections
// closed). A server gone silent is waited for once per action: the DDT it
// meets gives it up within the limit and its quarter, and the next DDT
// tries it again, as the user's next command would.
class AzioniStampa {
 public:
  AzioniStampa();
  ~AzioniStampa();
  AzioniStampa(const AzioniStampa&) = delete;
  AzioniStampa& operator=(const AzioniStampa&) = delete;
  // The action under way ends, the next one begins.
  void Prossima();
  // The run is over: what follows is the user's to read.
  void Fine();

 private:
  bool aperta_ = true;
};

// The requests of `coda` printed in turn (StampaRichiesta), each one the
// action of its own that `azioni` begins; `fatto` hears each one's outcome
// as soon as it is known.
void StampaCoda(AzioniStampa& azioni, dati::GestDatabase& db, const std::string& conn, const std::string& utente,
                const std::string& programma, int tipoStampa, const vb::Date& dataLavoro, stampa::OpzioniStampa& o,
                const std::string& cartella, const std::vector<Richiesta>& coda, const InvioEmail& email,
                const std::function<void(const Richiesta&, const Esito&)>& fatto);

// What the user at the window reads of a request that failed: the DDT,
// what went wrong, what to do, and what becomes of the request
// (RestaInCoda).
std::string MessaggioStampaFallita(const Richiesta& r, const Esito& e);
// What the user reads of a request done whose paper is not out yet
// (`e.avviso`, a paused printer): the DDT, named as the failures name it,
// and the notice.
std::string MessaggioAvvisoStampa(const Richiesta& r, const Esito& e);

// What becomes of a request left in the queue, as it really goes: the DDT
// program asks, at the next print of a DDT of the same year (`anno`; 0:
// not known), whether to delete the unfinished prints; "Si" deletes them
// and prints the DDT chosen, "No" prints nothing. It is not taken up by
// itself.
std::string RestaInCoda(int anno);

}  // namespace stampaddt
