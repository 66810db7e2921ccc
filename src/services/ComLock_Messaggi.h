#pragma once
// The texts of the documents' locks, each by its name (see
// platform/linguaggio/TestiMessaggi.h).
#include "platform/linguaggio/TestiMessaggi.h"

enum class MsgComLock {
  InUso,
  InUsoDa,
  NonTolto,
  PercheDiscoPieno,
  PercheSolaLettura,
  PercheServer,
  PercheRifiutato,
};

inline constexpr messaggi::Voce<MsgComLock> kMsgComLock[] = {
    // %1: the document's name
    {.nome = MsgComLock::InUso, .testo = "%1 è in uso\r\nImpossibile effettuare variazioni"},
    // %1: the document's name; %2: its year; %3: its number; %4: who holds
    // it; %5: the program holding it
    {.nome = MsgComLock::InUsoDa,
     .testo = "%1 (anno: %2 - Num.: %3) è in uso da:\r\n%4\r\nImpossibile effettuare variazioni\r\nSe nessuno lo sta "
              "usando sbloccare con l'utility: \r\nGestione %5"},
    // %1: the document's year; %2: its number; %3: who holds it; %4: one of
    // the causes below
    {.nome = MsgComLock::NonTolto,
     .testo = "Il documento (anno: %1 - Num.: %2) risulta ancora in uso da %3: il blocco non è stato tolto perché "
              "%4.\r\nIl programma lo toglierà da solo alla prossima operazione che libera un documento; fino ad "
              "allora gli altri utenti lo trovano in uso."},
    {.nome = MsgComLock::PercheDiscoPieno, .testo = "lo spazio su disco è esaurito"},
    {.nome = MsgComLock::PercheSolaLettura, .testo = "il database della ditta è in sola lettura"},
    {.nome = MsgComLock::PercheServer, .testo = "il server del database non risponde"},
    {.nome = MsgComLock::PercheRifiutato, .testo = "il database della ditta non ha accettato la modifica"},
};
constexpr const auto& Tabella(MsgComLock) { return kMsgComLock; }
static_assert(messaggi::InOrdine(kMsgComLock));
