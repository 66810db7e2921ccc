#pragma once
// The texts of the program's start, each by its name (see
// platform/linguaggio/TestiMessaggi.h).
#include "platform/linguaggio/TestiMessaggi.h"

enum class MsgAvviaPrg {
  IniDaCorreggere,
  MenuAssente,
  MemoriaEsaurita,
  ErroreAvvio,
  CollegamentoMenu,
  FormInesistente,
};

inline constexpr messaggi::Voce<MsgAvviaPrg> kMsgAvviaPrg[] = {
    // %1: what is wrong in the ini, with its file and key
    {.nome = MsgAvviaPrg::IniDaCorreggere, .testo = "%1\r\nCorreggere il file e riavviare il programma."},
    {.nome = MsgAvviaPrg::MenuAssente,
     .testo = "Il menu principale non è in esecuzione\r\nQuesto programma non può essere eseguito autonomamente"},
    {.nome = MsgAvviaPrg::MemoriaEsaurita, .testo = "Memoria esaurita\r\nChiudere qualche programma e riprovare"},
    // %1: the error's number; %2: its description
    {.nome = MsgAvviaPrg::ErroreAvvio,
     .testo = "Errore (%1): %2\r\nProbabilmente il menù non è stato avviato correttamente"},
    {.nome = MsgAvviaPrg::CollegamentoMenu,
     .testo = "Problemi col collegamento col menù\r\nForse questo programma non è stato lanciato correttamente"},
    {.nome = MsgAvviaPrg::FormInesistente, .testo = "La form richiesta e' inesistente"},
};
constexpr const auto& Tabella(MsgAvviaPrg) { return kMsgAvviaPrg; }
static_assert(messaggi::InOrdine(kMsgAvviaPrg));
