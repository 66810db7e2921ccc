#pragma once
// The batch/lot list's message texts, each by its name (see
// platform/linguaggio/TestiMessaggi.h).
#include "platform/linguaggio/TestiMessaggi.h"

enum class MsgLisPartLot {
  NessunaSelezione,
};

inline constexpr messaggi::Voce<MsgLisPartLot> kMsgLisPartLot[] = {
    {.nome = MsgLisPartLot::NessunaSelezione, .testo = "Nessuna partita / lotto selezionata"},
};
constexpr const auto& Tabella(MsgLisPartLot) { return kMsgLisPartLot; }
static_assert(messaggi::InOrdine(kMsgLisPartLot));
