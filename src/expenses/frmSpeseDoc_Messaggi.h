/*
 * Pairs each refusal of the expense row checks with its Italian text, and hands out that table
 * through an overload picked by the enum's type alone, the argument's value being ignored.
 */
#pragma once
// The expenses window's message texts, each by its name (see
// platform/linguaggio/TestiMessaggi.h).
#include "platform/linguaggio/TestiMessaggi.h"

enum class MsgSpeseDoc {
  SpesaNonValida,
  SpesaMonetaNonValida,
  IvaNonValida,
  ImportoInPercentuale,
  PercentualeSenzaTipo,
  RitenutaNonValida,
};

inline constexpr messaggi::Voce<MsgSpeseDoc> kMsgSpeseDoc[] = {
    {.nome = MsgSpeseDoc::SpesaNonValida, .testo = "Codice Spesa non valido"},
    {.nome = MsgSpeseDoc::SpesaMonetaNonValida, .testo = "Codice Spesa con moneta non valida"},
    {.nome = MsgSpeseDoc::IvaNonValida, .testo = "Codice Iva non valido"},
    {.nome = MsgSpeseDoc::ImportoInPercentuale, .testo = "Addebito in percentuale: impossibile inserire importo spesa"},
    {.nome = MsgSpeseDoc::PercentualeSenzaTipo,
     .testo = "Addebito NON in percentuale: inserire soltanto l'importo spesa"},
    {.nome = MsgSpeseDoc::RitenutaNonValida, .testo = "Soggetto a ritenuto d'acconto non valido: inserire S o N"},
};
constexpr const auto& Tabella(MsgSpeseDoc) { return kMsgSpeseDoc; }
// Checked while compiling: a message added to the enum needs its entry at the same place in the
// table.
static_assert(messaggi::InOrdine(kMsgSpeseDoc));
