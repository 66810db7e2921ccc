#pragma once
// The texts the shared services show, each by its name (see
// platform/linguaggio/TestiMessaggi.h), grouped by the code that shows
// them.
#include "platform/linguaggio/TestiMessaggi.h"

enum class MsgServizi {
  InUso,
  InUsoDa,
  NonTolto,
  PercheDiscoPieno,
  PercheSolaLettura,
  PercheServer,
  PercheRifiutato,
  NomeFileNonValido,
  CaricamentoPartitaMancante,
  PrezzoInPromozione,
  FatturaSenzaRiferimenti,
  FatturaNonAvviata,
  DataPrimaEsercizio,
  DataDopoEsercizio,
  UltimoCostoNonDisponibile,
  UltimoCosto,
};

inline constexpr messaggi::Voce<MsgServizi> kMsgServizi[] = {
    // The documents' locks:
    // %1: the document's name
    {.nome = MsgServizi::InUso, .testo = "%1 è in uso\r\nImpossibile effettuare variazioni"},
    // %1: the document's name; %2: its year; %3: its number; %4: who holds
    // it; %5: the program holding it
    {.nome = MsgServizi::InUsoDa,
     .testo = "%1 (anno: %2 - Num.: %3) è in uso da:\r\n%4\r\nImpossibile effettuare variazioni\r\nSe nessuno lo sta "
              "usando sbloccare con l'utility: \r\nGestione %5"},
    // %1: the document's year; %2: its number; %3: who holds it; %4: one of
    // the causes below
    {.nome = MsgServizi::NonTolto,
     .testo = "Il documento (anno: %1 - Num.: %2) risulta ancora in uso da %3: il blocco non è stato tolto perché "
              "%4.\r\nIl programma lo toglierà da solo alla prossima operazione che libera un documento; fino ad "
              "allora gli altri utenti lo trovano in uso."},
    {.nome = MsgServizi::PercheDiscoPieno, .testo = "lo spazio su disco è esaurito"},
    {.nome = MsgServizi::PercheSolaLettura, .testo = "il database della ditta è in sola lettura"},
    {.nome = MsgServizi::PercheServer, .testo = "il server del database non risponde"},
    {.nome = MsgServizi::PercheRifiutato, .testo = "il database della ditta non ha accettato la modifica"},

    // A document's lines, lots, prices, linked invoice and year:
    {.nome = MsgServizi::NomeFileNonValido, .testo = "Nome File non valido"},
    // %1: the lot's batch; %2: the lot
    {.nome = MsgServizi::CaricamentoPartitaMancante,
     .testo = "Manca caricamento per partita '%1' e lotto '%2'\r\nConfermi i dati inseriti"},
    // %1: the item's description
    {.nome = MsgServizi::PrezzoInPromozione, .testo = "Articolo con prezzo in promozione: \r\n%1"},
    // %1: the invoice's number; %2: its year (the error follows)
    {.nome = MsgServizi::FatturaSenzaRiferimenti,
     .testo = "Impossibile aprire la fattura %1/%2: il menu non ha ricevuto i suoi riferimenti\r\n"},
    {.nome = MsgServizi::FatturaNonAvviata,
     .testo = "Impossibile aprire la fattura %1/%2: il programma delle fatture non è stato avviato\r\n"},
    {.nome = MsgServizi::DataPrimaEsercizio, .testo = "La data di stampa è precedente all' esercizio"},
    {.nome = MsgServizi::DataDopoEsercizio, .testo = "La data di stampa è successiva all' esercizio"},
    {.nome = MsgServizi::UltimoCostoNonDisponibile, .testo = "Ultimo Costo non disponibile"},
    // %1: the item's last cost
    {.nome = MsgServizi::UltimoCosto, .testo = "Ultimo Costo: %1"},
};
constexpr const auto& Tabella(MsgServizi) { return kMsgServizi; }
static_assert(messaggi::InOrdine(kMsgServizi));
