#pragma once
// The texts of the opening of the menu's database, each by its name (see
// platform/linguaggio/TestiMessaggi.h); the company's database, opened at
// start-up the same way, tells its failures with the same two rows.
#include "platform/linguaggio/TestiMessaggi.h"

enum class MsgApriDb {
  DatabaseIllegibile,
  AperturaNonRiuscita,
  IniMenuNonTrovato,
};

inline constexpr messaggi::Voce<MsgApriDb> kMsgApriDb[] = {
    // %1: the database's file
    {.nome = MsgApriDb::DatabaseIllegibile,
     .testo = "Errore nell'apertura del database %1\r\nVuoi tentare di recuperarlo"},
    // %1: the error's number; %2: the engine's own words
    {.nome = MsgApriDb::AperturaNonRiuscita,
     .testo = "Errore %1 nell'apertura del database.\nCorreggere e riprovare. (%2) "},
    // %1: the ini file
    {.nome = MsgApriDb::IniMenuNonTrovato,
     .testo = "File di inizializzazioni: \n%1\n non trovato  o con informazioni non corrette.\nCorreggere e "
              "rieseguire il programma."},
};
constexpr const auto& Tabella(MsgApriDb) { return kMsgApriDb; }
static_assert(messaggi::InOrdine(kMsgApriDb));
