#pragma once
// The give-back of a document's sources' message texts, each by its name
// (see platform/linguaggio/TestiMessaggi.h).
#include "platform/linguaggio/TestiMessaggi.h"

enum class MsgDisAggProvFat {
  ContinuoCancellazione,
  OrdineErroreBlocco,
  OrdineInUso,
  Ordine,
  DocumentoInUso,
  FontiTutteCancellate,
  FontiAlcuneCancellate,
};

inline constexpr messaggi::Voce<MsgDisAggProvFat> kMsgDisAggProvFat[] = {
    // %1: one of the two rows of the sources deleted
    {.nome = MsgDisAggProvFat::ContinuoCancellazione, .testo = "%1\r\nContinuo con la cancellazione?"},
    // %1: the order's year; %2: its reference number
    {.nome = MsgDisAggProvFat::OrdineErroreBlocco,
     .testo = "Ordine N.%1 %2 errore nel loccaggio della testata fattura: "},
    // %3: the user holding it
    {.nome = MsgDisAggProvFat::OrdineInUso, .testo = "Ordine N.%1 %2 in uso da %3"},
    // before the error's own text
    {.nome = MsgDisAggProvFat::Ordine, .testo = "Ordine N.%1 %2: "},
    {.nome = MsgDisAggProvFat::DocumentoInUso,
     .testo = "Documento in uso da altro utente: Non è possibile proseguire con la cancellazione "},
    {.nome = MsgDisAggProvFat::FontiTutteCancellate,
     .testo = "Attenzione tutti i documenti di provenienza sono stati cancellati"},
    {.nome = MsgDisAggProvFat::FontiAlcuneCancellate,
     .testo = "Attenzione, alcuni documenti di provenienza sono stati cancellati"},
};
constexpr const auto& Tabella(MsgDisAggProvFat) { return kMsgDisAggProvFat; }
static_assert(messaggi::InOrdine(kMsgDisAggProvFat));
