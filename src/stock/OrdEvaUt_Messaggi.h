#pragma once
// The bill of materials' evasion's message texts, each by its name (see
// platform/linguaggio/TestiMessaggi.h).
#include "platform/linguaggio/TestiMessaggi.h"

enum class MsgOrdEvaUt {
  DistintaCiclica,
};

inline constexpr messaggi::Voce<MsgOrdEvaUt> kMsgOrdEvaUt[] = {
    // %1: the article
    {.nome = MsgOrdEvaUt::DistintaCiclica, .testo = "Distinta base ciclica: l'articolo %1 è componente di se stesso"},
};
constexpr const auto& Tabella(MsgOrdEvaUt) { return kMsgOrdEvaUt; }
static_assert(messaggi::InOrdine(kMsgOrdEvaUt));
