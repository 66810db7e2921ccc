#pragma once
// The texts of the menu's commands to the program, each by its name (see
// platform/linguaggio/TestiMessaggi.h).
#include "platform/linguaggio/TestiMessaggi.h"

enum class MsgComandiMenu {
  RichiestaChiusura,
  ErroreInvioFatture,
  ErroreFattureInAttesa,
  ErroreInformazioni,
  FattureInviate,
  FattureInviateConErrori,
  FattureInAttesa,
};

inline constexpr messaggi::Voce<MsgComandiMenu> kMsgComandiMenu[] = {
    {.nome = MsgComandiMenu::RichiestaChiusura, .testo = "Richiesta di chiusura del programma"},
    // %1: the service's error code; %2: its text
    {.nome = MsgComandiMenu::ErroreInvioFatture, .testo = "Errore nell'invio delle fatture\r\nErr: %1 - %2"},
    {.nome = MsgComandiMenu::ErroreFattureInAttesa,
     .testo = "Errore nella richiesta di fatture in attesa\r\nErr: %1 - %2"},
    {.nome = MsgComandiMenu::ErroreInformazioni, .testo = "Errore nella richiesta informazioni\r\nErr: %1 - %2"},
    // %1: how many were sent
    {.nome = MsgComandiMenu::FattureInviate, .testo = "Inviate %1 fatture"},
    // %1: how many were sent; %2: the service's list of those refused
    {.nome = MsgComandiMenu::FattureInviateConErrori,
     .testo = "Inviate %1 fatture\r\nFatture non inviate per errori%2"},
    // %1: how many are waiting
    {.nome = MsgComandiMenu::FattureInAttesa, .testo = "Ci sono %1 fatture in attesa"},
};
constexpr const auto& Tabella(MsgComandiMenu) { return kMsgComandiMenu; }
static_assert(messaggi::InOrdine(kMsgComandiMenu));
