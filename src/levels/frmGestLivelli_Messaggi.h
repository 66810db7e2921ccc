#pragma once
// The levels' matrix window's message texts, each by its name (see
// platform/linguaggio/TestiMessaggi.h).
#include "platform/linguaggio/TestiMessaggi.h"

enum class MsgGestLivelli {
  NessunLivelloConQuantita,
  UscitaSenzaSalvare,
  TroppeCombinazioni,
  SalvareSenzaQuantita,
  DatiNonValidi,
};

inline constexpr messaggi::Voce<MsgGestLivelli> kMsgGestLivelli[] = {
    {.nome = MsgGestLivelli::NessunLivelloConQuantita,
     .testo = "Nessun livello con quantità diversa da 0: impossibile uscire"},
    {.nome = MsgGestLivelli::UscitaSenzaSalvare, .testo = "Confermi uscita senza salvataggio dei dati"},
    // %1: the combinations the levels make; %2: the most the matrix holds
    {.nome = MsgGestLivelli::TroppeCombinazioni,
     .testo = "Troppe combinazioni di livelli (%1): la matrice ne gestisce al massimo %2"},
    {.nome = MsgGestLivelli::SalvareSenzaQuantita, .testo = "Impossibile salvare senza inserire delle quantità"},
    {.nome = MsgGestLivelli::DatiNonValidi, .testo = "ci sono dei dati non validi"},
};
constexpr const auto& Tabella(MsgGestLivelli) { return kMsgGestLivelli; }
static_assert(messaggi::InOrdine(kMsgGestLivelli));
