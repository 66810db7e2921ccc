/*
 * Keeps the messages of the print windows in one table built at compile time. Code names a message
 * by its MsgStampa value; Tabella leads from that type to the table, and messaggi::Testo gives the
 * text, with %1 and %2 replaced by the arguments in the order passed. A check at compile time
 * guards the table, so the enum and the table must be changed together.
 */
#pragma once
// The texts of the print windows and of the printers and email behind
// them, each by its name (see platform/linguaggio/TestiMessaggi.h), grouped
// by window.
#include "platform/linguaggio/TestiMessaggi.h"

// The keys of the table below, in the same order as its entries. A new key goes at the same place
// in both: one added between StampaAttiva and ErroreChiusura here needs its text between those two
// there. Nothing gives the values explicit numbers, so inserting a key shifts all those after it.
enum class MsgStampa {
  StampaInEsecuzione,
  NomeFileObbligatorio,
  PaginaDaMaggiore,
  IniTerminaleMancante,
  IniComuneMancante,
  DatiNonValidi,
  SslSoloSee,
  SslSenzaStunnel,
  StunnelInesistente,
  DatiEmailMancanti,
  ConfermaAnnullaEmail,
  ConfermaUscita,
  LoginEmailNonValido,
  CartellaStunnel,
  StampantePredefinita,
  MemoriaPagine,
  ErrorePagine,
  FoglioTroppoLungo,
  StampaAttiva,
  ErroreChiusura,
  UnaStampaAllaVolta,
  ListaChiusa,
  ScegliereOrientamento,
  ScegliereTipo,
  StampanteNonImpostabile,
  AltraSessione,
  NonImpostabile,
  PredefinitaMancante,
  PannelloEmailAssente,
};

// Each entry pairs a key with its Italian text, and "\r\n" breaks the line inside the message box.
// Placeholders count from 1 in the caller's argument list: ErrorePagine is called with the
// description and then the number, so error 75 ends its text with "( 75)". Changing the order of
// %1 and %2 in a text is free, but changing their meaning means changing the callers too.
inline constexpr messaggi::Voce<MsgStampa> kMsgStampa[] = {
    // The print options window:
    {.nome = MsgStampa::StampaInEsecuzione,
     .testo = "C'è una stampa in esecuzione. Non è possibile variare i parametri di stampa"},
    {.nome = MsgStampa::NomeFileObbligatorio,
     .testo = "In caso di stampa su file è obbligatorio specificare il nome file."},
    {.nome = MsgStampa::PaginaDaMaggiore, .testo = "Selezione Pagina Da maggiore di Pagina A"},
    {.nome = MsgStampa::IniTerminaleMancante,
     .testo = "Il file ini di questo terminale non è configurato: nessuna opzione è stata salvata."},
    {.nome = MsgStampa::IniComuneMancante,
     .testo = "Non è configurato un file ini comune a tutti i terminali (ini del database): nessuna opzione è stata "
              "salvata o cancellata."},
    {.nome = MsgStampa::DatiNonValidi, .testo = "ci sono dei dati non validi"},
    {.nome = MsgStampa::SslSoloSee, .testo = "L'uso di SSL è possibile solo usando tipo invio 'See'"},
    {.nome = MsgStampa::SslSenzaStunnel, .testo = "Con l'uso di SSL è obbligatorio inserire la directory stunnel"},
    {.nome = MsgStampa::StunnelInesistente, .testo = "La directory stunnel è inesistente"},
    {.nome = MsgStampa::DatiEmailMancanti, .testo = "mancano dati obbligatori per l'invio dell'email"},
    {.nome = MsgStampa::ConfermaAnnullaEmail, .testo = "Confermi annullamento invio email"},
    {.nome = MsgStampa::ConfermaUscita, .testo = "Confermi uscita senza salvataggio"},
    {.nome = MsgStampa::LoginEmailNonValido, .testo = "Login o password non valida per spedizione email"},
    // The error follows.
    {.nome = MsgStampa::CartellaStunnel, .testo = "Impossibile scegliere la cartella per stunnel\r\n"},
    {.nome = MsgStampa::StampantePredefinita, .testo = "Impossibile usare la stampante predefinita\r\n"},

    // The print preview:
    {.nome = MsgStampa::MemoriaPagine,
     .testo = "Non c'è abbastanza memoria per memorizzare le pagine:\r\nProvare con una dimensione di caratteri "
              "minore.\r\nMEMORIZZAZIONE DISABILITATA"},
    // %1: the error's description; %2: its number
    {.nome = MsgStampa::ErrorePagine, .testo = "Errore %1 in gestione pagine a video ( %2)"},
    {.nome = MsgStampa::FoglioTroppoLungo,
     .testo = "La lunghezza del foglio può essere al massimo di 32.666 mmm. (vedi parametri stampante selezionata)"},
    {.nome = MsgStampa::StampaAttiva, .testo = "Non si puo' uscire\r\nStampa ancora attiva"},
    // %1: the error's description; %2: its number
    {.nome = MsgStampa::ErroreChiusura, .testo = "Errore %1 in chiusura stampa a video ( %2)"},

    // The list print window:
    {.nome = MsgStampa::UnaStampaAllaVolta, .testo = "Si può lanciare solo una stampa alla volta"},
    {.nome = MsgStampa::ListaChiusa,
     .testo = "La lista da stampare è stata chiusa: avviare la stampa dalla lista"},
    {.nome = MsgStampa::ScegliereOrientamento, .testo = "Scegliere un' orientamento"},
    {.nome = MsgStampa::ScegliereTipo, .testo = "Scegliere un tipo di stampa"},
    // %1: the printer chosen
    {.nome = MsgStampa::StampanteNonImpostabile,
     .testo = "Impossibile impostare la stampante predefinita\r\nper stampare su %1 uscire dal programma e "
              "rientrare\r\nOppure scegliere un'altra stampante"},
    // %1: the default printer
    {.nome = MsgStampa::AltraSessione,
     .testo = "La stampante (%1) predefinita appartiene ad un'altra sessione\r\nScegliere una stampante o cambiare la "
              "stampante predefinita"},

    // The printers and the email behind the print:
    // %1: the printer used instead; %2: the printer chosen
    {.nome = MsgStampa::NonImpostabile,
     .testo = "Impossibile impostare la stampante predefinita\r\nLa stampa verrà fatta su %1\r\nper stampare su %2 "
              "uscire dal programma e rientrare"},
    // %1: the default printer
    {.nome = MsgStampa::PredefinitaMancante,
     .testo = "Nella lista delle stampanti non è disponibile la stampante predefinita %1\r\nUscire dal programma e "
              "rientrare per avere impostato la stampante predefinita"},
    {.nome = MsgStampa::PannelloEmailAssente,
     .testo = "Login o password non valida per spedizione email\r\nIl pannello dei parametri email non è disponibile "
              "in questo programma"},
};
// The parameter has no name because only its type matters: passing any MsgStampa selects this
// overload, and so this table, over those of other message enums. Returning a reference copies
// nothing and keeps the array's length in the type, which a plain pointer would lose.
constexpr const auto& Tabella(MsgStampa) { return kMsgStampa; }
// Evaluated by the compiler, so a table that InOrdine rejects never becomes a program that shows
// the wrong message; it costs nothing at run time.
static_assert(messaggi::InOrdine(kMsgStampa));
