#pragma once
// The DDT list's message texts, each by its name (see
// platform/linguaggio/TestiMessaggi.h). The personal settings' notices are
// put together from several rows: the notice, the order kept and, one a
// line, each item left out with its reason.
#include "platform/linguaggio/TestiMessaggi.h"

enum class MsgDdtTestLis {
  ColonneAggiunteScartate,
  OrdineScartato,
  OrdinataPerDataENumero,
  OrdinataPer,
  VoceScartata,
  PosizioneOccupata,
  ColonnaMancante,
  NonNomeDiColonna,
  TabellaFuoriLista,
  ColonnaNonInTabella,
  ColonnaInDueTabelle,
  ColonnaInesistente,
  NonColonnaAscDesc,
  SoloAscDesc,
};

inline constexpr messaggi::Voce<MsgDdtTestLis> kMsgDdtTestLis[] = {
    // %1: the columns left out, one a line
    {.nome = MsgDdtTestLis::ColonneAggiunteScartate,
     .testo = "Impostazione personale \"ListaAggEle\" della lista dei DDT: queste colonne aggiunte non sono "
              "mostrate:\n%1"},
    // %1: the order kept (OrdinataPerDataENumero or OrdinataPer); %2: the
    // items left out, one a line
    {.nome = MsgDdtTestLis::OrdineScartato,
     .testo = "Impostazione personale \"ListaOrdin\" della lista dei DDT: %1; non usati:\n%2"},
    {.nome = MsgDdtTestLis::OrdinataPerDataENumero, .testo = "la lista è ordinata per data e numero di riferimento"},
    // %1: the columns kept
    {.nome = MsgDdtTestLis::OrdinataPer, .testo = "la lista è ordinata per %1"},
    // %1: the item as the setting writes it; %2: why it is left out
    {.nome = MsgDdtTestLis::VoceScartata, .testo = "\"%1\": %2"},
    // %1: the item; %2: its position
    {.nome = MsgDdtTestLis::PosizioneOccupata, .testo = "\"%1\": la posizione %2 è già di un'altra colonna"},
    {.nome = MsgDdtTestLis::ColonnaMancante, .testo = "manca la colonna"},
    {.nome = MsgDdtTestLis::NonNomeDiColonna, .testo = "non è il nome di una colonna"},
    // %1: the table named; %2: the list's header table
    {.nome = MsgDdtTestLis::TabellaFuoriLista, .testo = "la tabella %1 non è nella lista (solo %2 e Pianoconti)"},
    // %1: the column; %2: the table
    {.nome = MsgDdtTestLis::ColonnaNonInTabella, .testo = "la colonna %1 non esiste in %2"},
    // %1: the column; %2: the list's header table
    {.nome = MsgDdtTestLis::ColonnaInDueTabelle,
     .testo = "la colonna %1 è sia in %2 sia in Pianoconti: indicare la tabella"},
    {.nome = MsgDdtTestLis::ColonnaInesistente, .testo = "la colonna %1 non esiste"},
    {.nome = MsgDdtTestLis::NonColonnaAscDesc, .testo = "non è una colonna seguita, se serve, da Asc o Desc"},
    {.nome = MsgDdtTestLis::SoloAscDesc, .testo = "dopo la colonna è ammesso solo Asc o Desc"},
};
constexpr const auto& Tabella(MsgDdtTestLis) { return kMsgDdtTestLis; }
static_assert(messaggi::InOrdine(kMsgDdtTestLis));
