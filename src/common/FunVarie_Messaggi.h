#pragma once
// The texts of the checks of a time or date box and of the ini's writing,
// each by its name (see platform/linguaggio/TestiMessaggi.h).
#include "platform/linguaggio/TestiMessaggi.h"

enum class MsgFunVarie {
  OraObbligatoria,
  OraNonValida,
  DataTroppoPiccola,
  IniNonAggiornatoRicerca,
  IniNonAggiornatoScrittura,
  IniNonAggiornatoEccezione,
};

inline constexpr messaggi::Voce<MsgFunVarie> kMsgFunVarie[] = {
    {.nome = MsgFunVarie::OraObbligatoria, .testo = "Ora Obbligatoria"},
    {.nome = MsgFunVarie::OraNonValida, .testo = "Ora non valida"},
    {.nome = MsgFunVarie::DataTroppoPiccola, .testo = "Data troppo piccola"},
    // %1: the value; %2: the section; %3: the key
    {.nome = MsgFunVarie::IniNonAggiornatoRicerca,
     .testo = "Aggiornamento del valore : %1\r\nnella sezione : %2\r\nparametro : %3\r\nNON RIUSCITO.\r\n"
              "durante la ricerca"},
    {.nome = MsgFunVarie::IniNonAggiornatoScrittura,
     .testo = "Aggiornamento del valore : %1\r\nnella sezione : %2\r\nparametro : %3\r\nNON RIUSCITO.\r\n"
              "durante l' aggiornamento(1)"},
    {.nome = MsgFunVarie::IniNonAggiornatoEccezione,
     .testo = "Aggiornamento del valore : %1\r\nnella sezione : %2\r\nparametro : %3\r\nNON RIUSCITO.\r\n"
              "durante l' aggiornamento(2)"},
};
constexpr const auto& Tabella(MsgFunVarie) { return kMsgFunVarie; }
static_assert(messaggi::InOrdine(kMsgFunVarie));
