#pragma once
// The texts of the printers and of the email behind the print, each by its
// name (see platform/linguaggio/TestiMessaggi.h).
#include "platform/linguaggio/TestiMessaggi.h"

enum class MsgStampe {
  NonImpostabile,
  PredefinitaMancante,
  PannelloEmailAssente,
};

inline constexpr messaggi::Voce<MsgStampe> kMsgStampe[] = {
    // %1: the printer used instead; %2: the printer chosen
    {.nome = MsgStampe::NonImpostabile,
     .testo = "Impossibile impostare la stampante predefinita\r\nLa stampa verrà fatta su %1\r\nper stampare su %2 "
              "uscire dal programma e rientrare"},
    // %1: the default printer
    {.nome = MsgStampe::PredefinitaMancante,
     .testo = "Nella lista delle stampanti non è disponibile la stampante predefinita %1\r\nUscire dal programma e "
              "rientrare per avere impostato la stampante predefinita"},
    {.nome = MsgStampe::PannelloEmailAssente,
     .testo = "Login o password non valida per spedizione email\r\nIl pannello dei parametri email non è disponibile "
              "in questo programma"},
};
constexpr const auto& Tabella(MsgStampe) { return kMsgStampe; }
static_assert(messaggi::InOrdine(kMsgStampe));
