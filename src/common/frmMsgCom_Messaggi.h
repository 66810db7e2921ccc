#pragma once
// The texts the common message window composes itself, each by its name
// (see platform/linguaggio/TestiMessaggi.h).
#include "platform/linguaggio/TestiMessaggi.h"

enum class MsgMsgCom {
  Errore,
};

inline constexpr messaggi::Voce<MsgMsgCom> kMsgMsgCom[] = {
    // An error told to the user: %1 and %4 the caller's words before and
    // after it, %2 its number, %3 its description (the engine's own words
    // where it comes from the data layer).
    {.nome = MsgMsgCom::Errore, .testo = "%1Errore(%2): %3%4"},
};
constexpr const auto& Tabella(MsgMsgCom) { return kMsgMsgCom; }
static_assert(messaggi::InOrdine(kMsgMsgCom));
