/*
 * Pairs each message the print setup window can show with its Italian text, so that code names a
 * message by its enumerator and never repeats the wording. The enumerators and the table rows are
 * two parallel lists in the same order. An overload taking the enumerator type leads from a
 * message name to its table, and a compile-time check guards the pairing.
 */
#pragma once
// The print options window's texts, each by its name (see
// platform/linguaggio/TestiMessaggi.h).
#include "platform/linguaggio/TestiMessaggi.h"

// A new message needs an enumerator here and a row at the same position in kMsgSceltaStam.
enum class MsgSceltaStam {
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
};

inline constexpr messaggi::Voce<MsgSceltaStam> kMsgSceltaStam[] = {
    {.nome = MsgSceltaStam::StampaInEsecuzione,
     .testo = "C'è una stampa in esecuzione. Non è possibile variare i parametri di stampa"},
    {.nome = MsgSceltaStam::NomeFileObbligatorio,
     .testo = "In caso di stampa su file è obbligatorio specificare il nome file."},
    {.nome = MsgSceltaStam::PaginaDaMaggiore, .testo = "Selezione Pagina Da maggiore di Pagina A"},
    {.nome = MsgSceltaStam::IniTerminaleMancante,
     .testo = "Il file ini di questo terminale non è configurato: nessuna opzione è stata salvata."},
    {.nome = MsgSceltaStam::IniComuneMancante,
     .testo = "Non è configurato un file ini comune a tutti i terminali (ini del database): nessuna opzione è stata "
              "salvata o cancellata."},
    {.nome = MsgSceltaStam::DatiNonValidi, .testo = "ci sono dei dati non validi"},
    {.nome = MsgSceltaStam::SslSoloSee, .testo = "L'uso di SSL è possibile solo usando tipo invio 'See'"},
    {.nome = MsgSceltaStam::SslSenzaStunnel, .testo = "Con l'uso di SSL è obbligatorio inserire la directory stunnel"},
    {.nome = MsgSceltaStam::StunnelInesistente, .testo = "La directory stunnel è inesistente"},
    {.nome = MsgSceltaStam::DatiEmailMancanti, .testo = "mancano dati obbligatori per l'invio dell'email"},
    {.nome = MsgSceltaStam::ConfermaAnnullaEmail, .testo = "Confermi annullamento invio email"},
    {.nome = MsgSceltaStam::ConfermaUscita, .testo = "Confermi uscita senza salvataggio"},
    {.nome = MsgSceltaStam::LoginEmailNonValido, .testo = "Login o password non valida per spedizione email"},
    // The error follows.
    {.nome = MsgSceltaStam::CartellaStunnel, .testo = "Impossibile scegliere la cartella per stunnel\r\n"},
    {.nome = MsgSceltaStam::StampantePredefinita, .testo = "Impossibile usare la stampante predefinita\r\n"},
};
// Only the type of the argument matters, its value is not read: it selects this table among the
// overloads for other message enums.
constexpr const auto& Tabella(MsgSceltaStam) { return kMsgSceltaStam; }
// Stops the build when InOrdine rejects the table, so a misplaced row cannot reach the user as a
// wrong text.
static_assert(messaggi::InOrdine(kMsgSceltaStam));
