#pragma once
// The warehouse movements' message texts, each by its name (see
// platform/linguaggio/TestiMessaggi.h).
#include "platform/linguaggio/TestiMessaggi.h"

enum class MsgUtilMovim {
  ListinoNonAggiornato,
};

inline constexpr messaggi::Voce<MsgUtilMovim> kMsgUtilMovim[] = {
    // after the error's own text
    {.nome = MsgUtilMovim::ListinoNonAggiornato, .testo = "\r\nListino non aggiornato"},
};
constexpr const auto& Tabella(MsgUtilMovim) { return kMsgUtilMovim; }
static_assert(messaggi::InOrdine(kMsgUtilMovim));
