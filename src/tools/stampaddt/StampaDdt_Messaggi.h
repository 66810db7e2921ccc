#pragma once
// The print program's texts, each by its name (see
// platform/linguaggio/TestiMessaggi.h): what it tells the user of a DDT not
// printed, not sent or not found, and what to do about it.
#include "platform/linguaggio/TestiMessaggi.h"

enum class MsgStampaDdt {
  DdtNonTrovato,
  NumeroStampaEsaurito,
  NumeroMovimentoEsaurito,
  StampatoMaNonAllaStampante,
  StampatoMaNonInviato,
  StampatoMa,
  Errore,
  StampaFallita,
  StampaIncerta,
  NonNumerato,
  ForseInCodaNumero,
  ForseInCoda,
  NonPiuInCoda,
  FareInUso,
  FarePdf,
  FareStampante,
  FareEmail,
  FareAltro,
  RestaInCodaAnno,
  RestaInCodaStessoAnno,
  StampeFallite,
  AvvisoDdt,
  EmailIndirizzoNonValido,
  EmailNonRiuscito,
  EmailNonRiuscitoServer,
  EmailPdfResta,
  DatabaseSenzaNome,
  DatabaseLogin,
  DatabaseNonAperto,
};

inline constexpr messaggi::Voce<MsgStampaDdt> kMsgStampaDdt[] = {
    // %1: the DDT's year; %2: its number
    {.nome = MsgStampaDdt::DdtNonTrovato, .testo = "DDT %1/%2 non trovato"},
    // %1: the year
    {.nome = MsgStampaDdt::NumeroStampaEsaurito, .testo = "Nessun numero di stampa libero per l'anno %1"},
    {.nome = MsgStampaDdt::NumeroMovimentoEsaurito, .testo = "Nessun numero di movimento libero per l'anno %1"},
    // A DDT numbered by this very print, the rest not done (%1: the number
    // given; the cause follows).
    {.nome = MsgStampaDdt::StampatoMaNonAllaStampante,
     .testo = "il DDT è stampato con il numero %1 ma non è andato alla stampante: "},
    {.nome = MsgStampaDdt::StampatoMaNonInviato,
     .testo = "il DDT è stampato con il numero %1 ma non è stato inviato: "},
    {.nome = MsgStampaDdt::StampatoMa, .testo = "il DDT è stampato con il numero %1 ma "},
    // %1: the error's number; %2: its description
    {.nome = MsgStampaDdt::Errore, .testo = "Errore %1: %2"},
    // %1: the DDT's year; %2: its number; %3: what went wrong; %4: one of
    // the Fare rows; %5: one of the RestaInCoda rows
    {.nome = MsgStampaDdt::StampaFallita, .testo = "Stampa del DDT %1/%2 non riuscita:\r\n%3\r\n\r\n%4\r\n%5"},
    // The answer to a first print's commit lost and the DDT not readable
    // again. %1: the DDT's year; %2: its number; %3: what went wrong; %4:
    // the number it may hold; %5: its PDF
    {.nome = MsgStampaDdt::StampaIncerta,
     .testo = "Stampa del DDT %1/%2: non si sa se è stata registrata:\r\n%3\r\n\r\nQuando il server è di nuovo "
              "raggiungibile, cercare il DDT: se risulta stampato con il numero %4, la stampa è conclusa e il suo file "
              "PDF è %5; altrimenti stamparlo di nuovo."},
    // The same, the DDT read again and found without its number
    {.nome = MsgStampaDdt::NonNumerato,
     .testo = "Connessione al server del database persa durante la registrazione della stampa: il DDT non è stato "
              "numerato e nulla è stato salvato"},
    // A reprint done whose request's delete was cut. %1: the DDT's number
    {.nome = MsgStampaDdt::ForseInCodaNumero,
     .testo = "il DDT è stampato con il numero %1, ma la sua richiesta di stampa potrebbe essere rimasta in coda: la "
              "connessione al server del database si è interrotta. Se alla prossima stampa viene chiesto se "
              "cancellare le stampe non concluse, rispondere «Si»."},
    {.nome = MsgStampaDdt::ForseInCoda,
     .testo = "il DDT è stampato, ma la sua richiesta di stampa potrebbe essere rimasta in coda: la connessione al "
              "server del database si è interrotta. Se alla prossima stampa viene chiesto se cancellare le stampe non "
              "concluse, rispondere «Si»."},
    // A request that could not be queued again (it takes the RestaInCoda
    // rows' place)
    {.nome = MsgStampaDdt::NonPiuInCoda,
     .testo = "La richiesta non è più in coda: stampando di nuovo il DDT, avrà lo stesso numero."},
    {.nome = MsgStampaDdt::FareInUso, .testo = "Chiedere a chi lo sta usando di chiuderlo, poi stampare di nuovo."},
    {.nome = MsgStampaDdt::FarePdf,
     .testo = "Controllare che la cartella del file PDF esista e sia scrivibile (opzioni di stampa), poi stampare di "
              "nuovo."},
    {.nome = MsgStampaDdt::FareStampante,
     .testo = "Controllare che la stampante sia accesa e accetti lavori, poi stampare di nuovo."},
    {.nome = MsgStampaDdt::FareEmail,
     .testo = "Controllare l'indirizzo email del cliente e i parametri di posta, poi stampare di nuovo."},
    {.nome = MsgStampaDdt::FareAltro, .testo = "Risolto il problema, stampare di nuovo."},
    // %1: the DDT's year
    {.nome = MsgStampaDdt::RestaInCodaAnno,
     .testo = "La richiesta resta in coda. Alla prossima stampa di un DDT del %1 verrà chiesto se cancellare le stampe "
              "non concluse: «Si» la cancella e stampa il DDT scelto, «No» non stampa niente. Per stampare questo DDT, "
              "stamparlo di nuovo e rispondere «Si»."},
    {.nome = MsgStampaDdt::RestaInCodaStessoAnno,
     .testo = "La richiesta resta in coda. Alla prossima stampa di un DDT dello stesso anno verrà chiesto se "
              "cancellare le stampe non concluse: «Si» la cancella e stampa il DDT scelto, «No» non stampa niente. Per "
              "stampare questo DDT, stamparlo di nuovo e rispondere «Si»."},
    // %1: what went wrong; %2: RestaInCodaStessoAnno
    {.nome = MsgStampaDdt::StampeFallite, .testo = "Stampa dei DDT non riuscita:\r\n%1\r\n\r\n%2"},
    // A DDT printed but not yet on paper. %1: its number; %2: the print
    // system's own words
    {.nome = MsgStampaDdt::AvvisoDdt, .testo = "DDT %1: %2"},
    // %1: the customer's account
    {.nome = MsgStampaDdt::EmailIndirizzoNonValido,
     .testo = "Invio email non riuscito: l'indirizzo email del cliente %1 non è un indirizzo valido; correggerlo nel "
              "piano dei conti"},
    // %1: the cause
    {.nome = MsgStampaDdt::EmailNonRiuscito, .testo = "Invio email non riuscito: %1"},
    // %1: the sender's own account, after its opening words
    {.nome = MsgStampaDdt::EmailNonRiuscitoServer, .testo = "Invio email non riuscito%1"},
    // %1: the PDF file
    {.nome = MsgStampaDdt::EmailPdfResta, .testo = "\r\nIl file PDF resta in %1"},
    {.nome = MsgStampaDdt::DatabaseSenzaNome, .testo = "Database comune non indicato nel file di inizializzazioni"},
    // %1: the database
    {.nome = MsgStampaDdt::DatabaseLogin, .testo = "Utente o password non validi per SQL (database %1)"},
    // %1: the database; %2: the engine's own words
    {.nome = MsgStampaDdt::DatabaseNonAperto, .testo = "Apertura del database %1 non riuscita: %2"},
};
constexpr const auto& Tabella(MsgStampaDdt) { return kMsgStampaDdt; }
static_assert(messaggi::InOrdine(kMsgStampaDdt));
