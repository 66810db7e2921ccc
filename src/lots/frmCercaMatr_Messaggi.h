#pragma once
// The serial-number chooser's message texts, each by its name (see
// platform/linguaggio/TestiMessaggi.h).
#include "platform/linguaggio/TestiMessaggi.h"

enum class MsgCercaMatr {
  SelezionareMatricola,
  MatricolaGiaInserita,
};

inline constexpr messaggi::Voce<MsgCercaMatr> kMsgCercaMatr[] = {
    {.nome = MsgCercaMatr::SelezionareMatricola, .testo = "Selezionare matricolare da scegliere"},
    // %1: the serial number
    {.nome = MsgCercaMatr::MatricolaGiaInserita, .testo = "Matricola %1 già inserita in questa riga di movimento"},
};
constexpr const auto& Tabella(MsgCercaMatr) { return kMsgCercaMatr; }
static_assert(messaggi::InOrdine(kMsgCercaMatr));
