/*
 * Pairs each message identifier of the split dialog with its Italian text in a table fixed at
 * compile time, which the dialog reads through messaggi::Testo.
 */
#pragma once
// The batch/lot split window's message texts, each by its name (see
// platform/linguaggio/TestiMessaggi.h).
#include "platform/linguaggio/TestiMessaggi.h"

enum class MsgPartLottoDiv {
  DatoErrato,
  TreValori,
  DueCoppie,
  TotaleDiverso,
};

inline constexpr messaggi::Voce<MsgPartLottoDiv> kMsgPartLottoDiv[] = {
    {.nome = MsgPartLottoDiv::DatoErrato, .testo = "Dato Errato"},
    {.nome = MsgPartLottoDiv::TreValori, .testo = "Inserire tutti i tre valori di ogni riga da elaborare"},
    {.nome = MsgPartLottoDiv::DueCoppie,
     .testo = "Inserire almeno due coppie partita/lotto per suddividere la riga originale"},
    {.nome = MsgPartLottoDiv::TotaleDiverso,
     .testo = "Totale quantità diversa dalla riga originaria\r\nConfermi i dati inseriti"},
};
// The unnamed argument serves only to pick this table by its enum type.
constexpr const auto& Tabella(MsgPartLottoDiv) { return kMsgPartLottoDiv; }
// A new message must take the same place in the enum and the table, or compilation stops here.
static_assert(messaggi::InOrdine(kMsgPartLottoDiv));
