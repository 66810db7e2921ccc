#pragma once
// The texts of the program's side of the menu, each by its name (see
// platform/linguaggio/TestiMessaggi.h).
#include "platform/linguaggio/TestiMessaggi.h"

enum class MsgUtilClient {
  MenuNonDisponibile,
  ChiusuraNonRiuscita,
  ProgrammaNonApribile,
};

inline constexpr messaggi::Voce<MsgUtilClient> kMsgUtilClient[] = {
    {.nome = MsgUtilClient::MenuNonDisponibile, .testo = "Il menu non è più disponibile"},
    {.nome = MsgUtilClient::ChiusuraNonRiuscita, .testo = "Non riesco a chiudere il programma"},
    // Told as the menu's error, its number after it.
    {.nome = MsgUtilClient::ProgrammaNonApribile, .testo = "Impossibile aprire il programma richiesto"},
};
constexpr const auto& Tabella(MsgUtilClient) { return kMsgUtilClient; }
static_assert(messaggi::InOrdine(kMsgUtilClient));
