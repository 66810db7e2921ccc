#pragma once
// The help key's texts, each by its name (see
// platform/linguaggio/TestiMessaggi.h).
#include "platform/linguaggio/TestiMessaggi.h"

enum class MsgGuida {
  SenzaFile,
  FileInesistente,
  NessunVisore,
};

inline constexpr messaggi::Voce<MsgGuida> kMsgGuida[] = {
    {.nome = MsgGuida::SenzaFile,
     .testo = "Guida non disponibile: il programma è stato avviato senza il file della guida."},
    // %1: the help file set
    {.nome = MsgGuida::FileInesistente, .testo = "Guida non disponibile: il file della guida \"%1\" non esiste."},
    // %1: the help file
    {.nome = MsgGuida::NessunVisore,
     .testo = "Impossibile aprire la guida \"%1\": non è installato alcun programma per visualizzarla (xchm, "
              "kchmviewer o xdg-open)."},
};
constexpr const auto& Tabella(MsgGuida) { return kMsgGuida; }
static_assert(messaggi::InOrdine(kMsgGuida));
