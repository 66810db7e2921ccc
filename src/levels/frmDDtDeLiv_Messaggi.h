/*
 * Ties each message name to its Italian text at compile time, so that code such as the price
 * search shows a message by name through messaggi::Testo.
 */
#pragma once
// The levels' line window's message texts, each by its name (see
// platform/linguaggio/TestiMessaggi.h).
#include "platform/linguaggio/TestiMessaggi.h"

enum class MsgDDtDeLiv {
  PrezzoInPromozione,
  PrezzoNonInPromozione,
  NessunaRigaConQuantita,
};

inline constexpr messaggi::Voce<MsgDDtDeLiv> kMsgDDtDeLiv[] = {
    {.nome = MsgDDtDeLiv::PrezzoInPromozione, .testo = "Attenzione: articolo con prezzo IN PROMOZIONE"},
    {.nome = MsgDDtDeLiv::PrezzoNonInPromozione, .testo = "Attenzione: articolo con prezzo NON in promozione"},
    {.nome = MsgDDtDeLiv::NessunaRigaConQuantita, .testo = "Nessuna riga contiene Quantità o Importo diverso da 0"},
};
// The unnamed argument serves only to pick this table by the enum's type.
constexpr const auto& Tabella(MsgDDtDeLiv) { return kMsgDDtDeLiv; }
// A new name needs its entry at the same place in the table.
static_assert(messaggi::InOrdine(kMsgDDtDeLiv));
