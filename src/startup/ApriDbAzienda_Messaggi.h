#pragma once
// The texts of the opening of the company's database at start-up, each by
// its name (see platform/linguaggio/TestiMessaggi.h); the failures of the
// opening itself are common/ZelOpenDbMenu_Messaggi.h's.
#include "platform/linguaggio/TestiMessaggi.h"

enum class MsgApriDbAzienda {
  IniNonTrovato,
  IniDatabaseNonTrovato,
  ParametriLetti,
  DatabaseNonIndicato,
  FileDelMenu,
  DittaDelMenu,
  NonSiApreNome,
  NonSiApreConnessione,
};

inline constexpr messaggi::Voce<MsgApriDbAzienda> kMsgApriDbAzienda[] = {
    {.nome = MsgApriDbAzienda::IniNonTrovato, .testo = "File ini non trovato\r\nSistemare e rieseguire"},
    {.nome = MsgApriDbAzienda::IniDatabaseNonTrovato,
     .testo = "File di inizializzazione non trovato\no con informazioni non corrette.\nCorreggere e rieseguire il "
              "programma."},
    // %1: the parameters' file; %2: the database; %3: the connect text
    // without its password
    {.nome = MsgApriDbAzienda::ParametriLetti,
     .testo = "Parametri letti:\r\nFile dei parametri: %1\r\nDatabase: %2\r\nTipo Connessione: %3\r\n"},
    // %1: FileDelMenu or nothing; %2: DittaDelMenu or nothing
    {.nome = MsgApriDbAzienda::DatabaseNonIndicato,
     .testo = "Il menu non indica il database della ditta.\r\nNel file del menu%1 manca la sezione della ditta%2, o in "
              "essa la chiave NomeDB (il database) o ConnectDB (il testo di connessione).\r\nCorreggere il file e "
              "riavviare il programma."},
    // %1: the menu's ini file
    {.nome = MsgApriDbAzienda::FileDelMenu, .testo = " %1"},
    // %1: the company's code
    {.nome = MsgApriDbAzienda::DittaDelMenu, .testo = " [Ditta %1]"},
    // %1: the company's description
    {.nome = MsgApriDbAzienda::NonSiApreNome,
     .testo = "Il database della ditta \"%1\" non si apre.\r\nControllare nel file del menu, sezione della ditta, il "
              "nome del database (NomeDB)."},
    // %1: the company's description; %2: the connect text without its
    // password
    {.nome = MsgApriDbAzienda::NonSiApreConnessione,
     .testo = "Il database della ditta \"%1\" non si apre.\r\nControllare nel file del menu, sezione della ditta, il "
              "testo di connessione (ConnectDB): %2"},
};
constexpr const auto& Tabella(MsgApriDbAzienda) { return kMsgApriDbAzienda; }
static_assert(messaggi::InOrdine(kMsgApriDbAzienda));
