#pragma once
// The traceability window's message texts, each by its name (see
// platform/linguaggio/TestiMessaggi.h).
#include "platform/linguaggio/TestiMessaggi.h"

enum class MsgMovTracc {
  CategoriaNonValida,
  TrattamentoNonValido,
  ConfezioneNonValida,
  SpecieNonValida,
  LottoChiuso,
  LottoProduzioneParziale,
  QuantitaZero,
};

inline constexpr messaggi::Voce<MsgMovTracc> kMsgMovTracc[] = {
    {.nome = MsgMovTracc::CategoriaNonValida, .testo = "Categoria non valida"},
    {.nome = MsgMovTracc::TrattamentoNonValido, .testo = "trattamento non valida"},
    {.nome = MsgMovTracc::ConfezioneNonValida, .testo = "confezione non valida"},
    {.nome = MsgMovTracc::SpecieNonValida, .testo = "specie non valida"},
    {.nome = MsgMovTracc::LottoChiuso, .testo = "Lotto chiuso manualmente\r\nSi conferma variazione?"},
    {.nome = MsgMovTracc::LottoProduzioneParziale,
     .testo = "I dati lotto produzione devono essere compilati tutti o nessuno"},
    {.nome = MsgMovTracc::QuantitaZero, .testo = "Attenzione: Valore Quantità uguale a 0"},
};
constexpr const auto& Tabella(MsgMovTracc) { return kMsgMovTracc; }
static_assert(messaggi::InOrdine(kMsgMovTracc));
