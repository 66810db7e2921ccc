#pragma once
// The texts of the date check every window's date boxes share, each by its
// name (see platform/linguaggio/TestiMessaggi.h).
#include "platform/linguaggio/TestiMessaggi.h"

enum class MsgControllaData {
  DataNonValida,
  DataObbligatoria,
};

inline constexpr messaggi::Voce<MsgControllaData> kMsgControllaData[] = {
    {.nome = MsgControllaData::DataNonValida, .testo = "Data non valida"},
    {.nome = MsgControllaData::DataObbligatoria, .testo = "Data obbligatoria"},
};
constexpr const auto& Tabella(MsgControllaData) { return kMsgControllaData; }
static_assert(messaggi::InOrdine(kMsgControllaData));
