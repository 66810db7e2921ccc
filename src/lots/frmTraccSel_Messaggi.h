/*
 * Pairs each message of the lot choice window with its text; the build stops here if the table
 * fails its order check.
 */
#pragma once
// The lot choice window's message texts, each by its name (see
// platform/linguaggio/TestiMessaggi.h).
#include "platform/linguaggio/TestiMessaggi.h"

enum class MsgTraccSel {
  PiuDelDisponibile,
  SuperataQuantita,
  QuantitaNonAccettata,
  UscitaAnnullando,
};

inline constexpr messaggi::Voce<MsgTraccSel> kMsgTraccSel[] = {
    {.nome = MsgTraccSel::PiuDelDisponibile,
     .testo = "Attenzione: si sta richiedendo più del disponibile\r\nConfermi?"},
    {.nome = MsgTraccSel::SuperataQuantita, .testo = "Attenzione: superata quantità totale richiesta\r\nConfermi?"},
    {.nome = MsgTraccSel::QuantitaNonAccettata,
     .testo = "Quantità non accettata: non è stato possibile chiedere la conferma"},
    {.nome = MsgTraccSel::UscitaAnnullando, .testo = "Confermi uscita annullando l'operazione?"},
};
// The argument's value is not used: its type alone picks this overload, so a message name is
// enough to find its table.
constexpr const auto& Tabella(MsgTraccSel) { return kMsgTraccSel; }
static_assert(messaggi::InOrdine(kMsgTraccSel));
