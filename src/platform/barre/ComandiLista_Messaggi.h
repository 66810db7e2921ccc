#pragma once
// The list commands' message texts, each by its name (see
// platform/linguaggio/TestiMessaggi.h): every window with a list sorted by
// its column heads tells the same refusal.
#include "platform/linguaggio/TestiMessaggi.h"

enum class MsgComandiLista {
  OrdinamentoImpossibile,
};

inline constexpr messaggi::Voce<MsgComandiLista> kMsgComandiLista[] = {
    {.nome = MsgComandiLista::OrdinamentoImpossibile, .testo = "Impossibile ordinare su questo campo"},
};
constexpr const auto& Tabella(MsgComandiLista) { return kMsgComandiLista; }
static_assert(messaggi::InOrdine(kMsgComandiLista));
