#pragma once
// The texts of the program's start and of the menu's commands to it, each
// by its name (see platform/linguaggio/TestiMessaggi.h); the failures of a
// database's opening are common/Comuni_Messaggi.h's.
#include "platform/linguaggio/TestiMessaggi.h"

enum class MsgAvvio {
  IniNonTrovato,
  IniDatabaseNonTrovato,
  ParametriLetti,
  DatabaseNonIndicato,
  FileDelMenu,
  DittaDelMenu,
  NonSiApreNome,
  NonSiApreConnessione,
  IniDaCorreggere,
  MenuAssente,
  MemoriaEsaurita,
  ErroreAvvio,
  CollegamentoMenu,
  FormInesistente,
  RichiestaChiusura,
  ErroreInvioFatture,
  ErroreFattureInAttesa,
  ErroreInformazioni,
  FattureInviate,
  FattureInviateConErrori,
  FattureInAttesa,
};

inline constexpr messaggi::Voce<MsgAvvio> kMsgAvvio[] = {
    // The opening of the company's database:
    {.nome = MsgAvvio::IniNonTrovato, .testo = "File ini non trovato\r\nSistemare e rieseguire"},
    {.nome = MsgAvvio::IniDatabaseNonTrovato,
     .testo = "File di inizializzazione non trovato\no con informazioni non corrette.\nCorreggere e rieseguire il "
              "programma."},
    // %1: the parameters' file; %2: the database; %3: the connect text
    // without its password
    {.nome = MsgAvvio::ParametriLetti,
     .testo = "Parametri letti:\r\nFile dei parametri: %1\r\nDatabase: %2\r\nTipo Connessione: %3\r\n"},
    // %1: FileDelMenu or nothing; %2: DittaDelMenu or nothing
    {.nome = MsgAvvio::DatabaseNonIndicato,
     .testo = "Il menu non indica il database della ditta.\r\nNel file del menu%1 manca la sezione della ditta%2, o in "
              "essa la chiave NomeDB (il database) o ConnectDB (il testo di connessione).\r\nCorreggere il file e "
              "riavviare il programma."},
    // %1: the menu's ini file
    {.nome = MsgAvvio::FileDelMenu, .testo = " %1"},
    // %1: the company's code
    {.nome = MsgAvvio::DittaDelMenu, .testo = " [Ditta %1]"},
    // %1: the company's description
    {.nome = MsgAvvio::NonSiApreNome,
     .testo = "Il database della ditta \"%1\" non si apre.\r\nControllare nel file del menu, sezione della ditta, il "
              "nome del database (NomeDB)."},
    // %1: the company's description; %2: the connect text without its
    // password
    {.nome = MsgAvvio::NonSiApreConnessione,
     .testo = "Il database della ditta \"%1\" non si apre.\r\nControllare nel file del menu, sezione della ditta, il "
              "testo di connessione (ConnectDB): %2"},

    // The program's start:
    // %1: what is wrong in the ini, with its file and key
    {.nome = MsgAvvio::IniDaCorreggere, .testo = "%1\r\nCorreggere il file e riavviare il programma."},
    {.nome = MsgAvvio::MenuAssente,
     .testo = "Il menu principale non è in esecuzione\r\nQuesto programma non può essere eseguito autonomamente"},
    {.nome = MsgAvvio::MemoriaEsaurita, .testo = "Memoria esaurita\r\nChiudere qualche programma e riprovare"},
    // %1: the error's number; %2: its description
    {.nome = MsgAvvio::ErroreAvvio,
     .testo = "Errore (%1): %2\r\nProbabilmente il menù non è stato avviato correttamente"},
    {.nome = MsgAvvio::CollegamentoMenu,
     .testo = "Problemi col collegamento col menù\r\nForse questo programma non è stato lanciato correttamente"},
    {.nome = MsgAvvio::FormInesistente, .testo = "La form richiesta e' inesistente"},

    // The menu's commands:
    {.nome = MsgAvvio::RichiestaChiusura, .testo = "Richiesta di chiusura del programma"},
    // %1: the service's error code; %2: its text
    {.nome = MsgAvvio::ErroreInvioFatture, .testo = "Errore nell'invio delle fatture\r\nErr: %1 - %2"},
    {.nome = MsgAvvio::ErroreFattureInAttesa,
     .testo = "Errore nella richiesta di fatture in attesa\r\nErr: %1 - %2"},
    {.nome = MsgAvvio::ErroreInformazioni, .testo = "Errore nella richiesta informazioni\r\nErr: %1 - %2"},
    // %1: how many were sent
    {.nome = MsgAvvio::FattureInviate, .testo = "Inviate %1 fatture"},
    // %1: how many were sent; %2: the service's list of those refused
    {.nome = MsgAvvio::FattureInviateConErrori,
     .testo = "Inviate %1 fatture\r\nFatture non inviate per errori%2"},
    // %1: how many are waiting
    {.nome = MsgAvvio::FattureInAttesa, .testo = "Ci sono %1 fatture in attesa"},
};
constexpr const auto& Tabella(MsgAvvio) { return kMsgAvvio; }
static_assert(messaggi::InOrdine(kMsgAvvio));
