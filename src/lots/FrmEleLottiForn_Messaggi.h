/*
 * Ties each warning of the supplier's lots window to its text through a table, which Tabella finds
 * from the enum's type alone; the build stops if the rows fail the order check against the enum.
 */
#pragma once
// The supplier's lots window's message texts, each by its name (see
// platform/linguaggio/TestiMessaggi.h).
#include "platform/linguaggio/TestiMessaggi.h"

enum class MsgEleLottiForn {
  SelezionareRiga,
  LottoCancellato,
  CampoNonValido,
};

inline constexpr messaggi::Voce<MsgEleLottiForn> kMsgEleLottiForn[] = {
    {.nome = MsgEleLottiForn::SelezionareRiga, .testo = "Selezionare la riga da duplicare"},
    {.nome = MsgEleLottiForn::LottoCancellato, .testo = "Il lotto è stato cancellato e non è possibile duplicarlo"},
    {.nome = MsgEleLottiForn::CampoNonValido, .testo = "Campo non valido"},
};
constexpr const auto& Tabella(MsgEleLottiForn) { return kMsgEleLottiForn; }
static_assert(messaggi::InOrdine(kMsgEleLottiForn));
