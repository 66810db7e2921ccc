/*
 * Holds five messages of the print preview as a compile-time table, with an enum for the keys and
 * an overload that leads from the enum's type to the table.
 */
#pragma once
// The print preview window's texts, each by its name (see
// platform/linguaggio/TestiMessaggi.h).
#include "platform/linguaggio/TestiMessaggi.h"

// Being a scoped enum, it can share its names with MsgStampa without a clash.
enum class MsgVStampa {
  MemoriaPagine,
  ErrorePagine,
  FoglioTroppoLungo,
  StampaAttiva,
  ErroreChiusura,
};

inline constexpr messaggi::Voce<MsgVStampa> kMsgVStampa[] = {
    {.nome = MsgVStampa::MemoriaPagine,
     .testo = "Non c'è abbastanza memoria per memorizzare le pagine:\r\nProvare con una dimensione di caratteri "
              "minore.\r\nMEMORIZZAZIONE DISABILITATA"},
    // %1: the error's description; %2: its number
    {.nome = MsgVStampa::ErrorePagine, .testo = "Errore %1 in gestione pagine a video ( %2)"},
    {.nome = MsgVStampa::FoglioTroppoLungo,
     .testo = "La lunghezza del foglio può essere al massimo di 32.666 mmm. (vedi parametri stampante selezionata)"},
    {.nome = MsgVStampa::StampaAttiva, .testo = "Non si puo' uscire\r\nStampa ancora attiva"},
    // %1: the error's description; %2: its number
    {.nome = MsgVStampa::ErroreChiusura, .testo = "Errore %1 in chiusura stampa a video ( %2)"},
};
constexpr const auto& Tabella(MsgVStampa) { return kMsgVStampa; }
// Stops the build when InOrdine rejects the table; entries follow the enum's order.
static_assert(messaggi::InOrdine(kMsgVStampa));
