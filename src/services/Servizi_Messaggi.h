#pragma once
// The texts the shared services show about a document's lines, lots,
// prices, linked invoice and year, each by its name (see
// platform/linguaggio/TestiMessaggi.h).
#include "platform/linguaggio/TestiMessaggi.h"

enum class MsgServizi {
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
