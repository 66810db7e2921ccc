#pragma once
// The texts the common windows and aids show, each by its name (see
// platform/linguaggio/TestiMessaggi.h), grouped by the code that shows
// them.
#include "platform/linguaggio/TestiMessaggi.h"

enum class MsgComuni {
  DatabaseIllegibile,
  AperturaNonRiuscita,
  IniMenuNonTrovato,
  ErroreNumerato,
  GuidaSenzaFile,
  GuidaInesistente,
  GuidaSenzaVisore,
  MenuNonDisponibile,
  ChiusuraNonRiuscita,
  ProgrammaNonApribile,
  UtenteNonValido,
  PasswordNonValida,
  StampaInEsecuzioneAttendi,
  StampaInEsecuzione,
  StampeNonConcluse,
  StampeInAttesa,
  ErroreLancio,
  LancioNonRiuscito,
  StampaNonPartita,
  StampaInDebug,
  ErroreDopoLancio,
  TestoNonTrovato,
  OraObbligatoria,
  OraNonValida,
  DataTroppoPiccola,
  IniNonAggiornatoRicerca,
  IniNonAggiornatoScrittura,
  IniNonAggiornatoEccezione,
};

inline constexpr messaggi::Voce<MsgComuni> kMsgComuni[] = {
    // Opening a database (the menu's; the company's at start-up):
    // %1: the database's file
    {.nome = MsgComuni::DatabaseIllegibile,
     .testo = "Errore nell'apertura del database %1\r\nVuoi tentare di recuperarlo"},
    // %1: the error's number; %2: the engine's own words
    {.nome = MsgComuni::AperturaNonRiuscita,
     .testo = "Errore %1 nell'apertura del database.\nCorreggere e riprovare. (%2) "},
    // %1: the ini file
    {.nome = MsgComuni::IniMenuNonTrovato,
     .testo = "File di inizializzazioni: \n%1\n non trovato  o con informazioni non corrette.\nCorreggere e "
              "rieseguire il programma."},
    // An error told to the user: %1 and %4 the caller's words before and
    // after it, %2 its number, %3 its description (the engine's own words
    // where it comes from the data layer).
    {.nome = MsgComuni::ErroreNumerato, .testo = "%1Errore(%2): %3%4"},

    // The help key:
    {.nome = MsgComuni::GuidaSenzaFile,
     .testo = "Guida non disponibile: il programma è stato avviato senza il file della guida."},
    // %1: the help file set
    {.nome = MsgComuni::GuidaInesistente, .testo = "Guida non disponibile: il file della guida \"%1\" non esiste."},
    // %1: the help file
    {.nome = MsgComuni::GuidaSenzaVisore,
     .testo = "Impossibile aprire la guida \"%1\": non è installato alcun programma per visualizzarla (xchm, "
              "kchmviewer o xdg-open)."},

    // The program's side of the menu:
    {.nome = MsgComuni::MenuNonDisponibile, .testo = "Il menu non è più disponibile"},
    {.nome = MsgComuni::ChiusuraNonRiuscita, .testo = "Non riesco a chiudere il programma"},
    // Told as the menu's error, its number after it.
    {.nome = MsgComuni::ProgrammaNonApribile, .testo = "Impossibile aprire il programma richiesto"},

    // The login to a database:
    {.nome = MsgComuni::UtenteNonValido, .testo = "Utente o password non validi per SQL"},
    {.nome = MsgComuni::PasswordNonValida, .testo = "Password non valida per questo database"},

    // The launch of the print program; the search in a box:
    {.nome = MsgComuni::StampaInEsecuzioneAttendi,
     .testo = "Programma di stampa già in esecuzione\r\nChiuderlo e poi premere continua"},
    {.nome = MsgComuni::StampaInEsecuzione,
     .testo = "Programma di stampa già in esecuzione\r\nChiuderlo e poi rilanciare la stampa"},
    {.nome = MsgComuni::StampeNonConcluse,
     .testo = "(DocDaElab) Risultano delle stampe non ancora concluse. Confermi la cancellazione di queste stampe?"},
    // The answer to "No" at the question above.
    {.nome = MsgComuni::StampeInAttesa,
     .testo = "Nessuna stampa eseguita: le stampe richieste prima non sono ancora concluse e restano in attesa. Per "
              "stampare il documento scelto ripetere la stampa e rispondere «Si»: le stampe non concluse saranno "
              "cancellate."},
    // %1: the error's number; %2: its description
    {.nome = MsgComuni::ErroreLancio, .testo = "(Lancio Stampa Doc) Errore n°%1 :%2"},
    {.nome = MsgComuni::LancioNonRiuscito,
     .testo = "Non è stato possibile lanciare in esecuzione il programma di stampa"},
    {.nome = MsgComuni::StampaNonPartita, .testo = "Il programma di stampa non è partito correttamente"},
    {.nome = MsgComuni::StampaInDebug, .testo = "Il programma di stampa è in debug o ha dei problemi a partire"},
    // %1: the error's number; %2: its description; %3: the step it broke
    {.nome = MsgComuni::ErroreDopoLancio, .testo = "(PostLancioStampaDoc) Errore n°%1 :%2 in: %3"},
    {.nome = MsgComuni::TestoNonTrovato, .testo = "Testo non trovato"},

    // The checks of a time or date box; the writing of the ini:
    {.nome = MsgComuni::OraObbligatoria, .testo = "Ora Obbligatoria"},
    {.nome = MsgComuni::OraNonValida, .testo = "Ora non valida"},
    {.nome = MsgComuni::DataTroppoPiccola, .testo = "Data troppo piccola"},
    // %1: the value; %2: the section; %3: the key
    {.nome = MsgComuni::IniNonAggiornatoRicerca,
     .testo = "Aggiornamento del valore : %1\r\nnella sezione : %2\r\nparametro : %3\r\nNON RIUSCITO.\r\n"
              "durante la ricerca"},
    {.nome = MsgComuni::IniNonAggiornatoScrittura,
     .testo = "Aggiornamento del valore : %1\r\nnella sezione : %2\r\nparametro : %3\r\nNON RIUSCITO.\r\n"
              "durante l' aggiornamento(1)"},
    {.nome = MsgComuni::IniNonAggiornatoEccezione,
     .testo = "Aggiornamento del valore : %1\r\nnella sezione : %2\r\nparametro : %3\r\nNON RIUSCITO.\r\n"
              "durante l' aggiornamento(2)"},
};
constexpr const auto& Tabella(MsgComuni) { return kMsgComuni; }
static_assert(messaggi::InOrdine(kMsgComuni));
