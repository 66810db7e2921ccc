/*
 * Ties names to Italian texts in a table built at compile time, which is reached through the
 * Tabella overload for the enum. The marks %1 to %3 are filled from the list of values the caller
 * passes, in that order: TestoStato gives number, date and decoded state.
 */
#pragma once
// The DDT's serial numbers window's message texts, each by its name (see
// platform/linguaggio/TestiMessaggi.h).
#include "platform/linguaggio/TestiMessaggi.h"

// The order counts: a new name needs its row at the same position in kMsgDdtMatr.
enum class MsgDdtMatr {
  InserireMatricola,
  NessunMovimento,
  MovimentoPrecedente,
  MovimentoSuccessivo,
  SalvarePrimaDiCercare,
  MatricolaObbligatoria,
  MatricolaGiaUsata,
  ConfermaMatricolaGiaUsata,
  MancanoPrecedenti,
  IncompatibilePrecedente,
  IncompatibileSuccessivo,
  ConfermaInserimento,
};

// Each row names its enum value beside the text, so a misplaced row can be told from the table
// alone.
inline constexpr messaggi::Voce<MsgDdtMatr> kMsgDdtMatr[] = {
    {.nome = MsgDdtMatr::InserireMatricola, .testo = "Inserire la matricola da cercare"},
    {.nome = MsgDdtMatr::NessunMovimento, .testo = "Non è stato trovato nessun movimento con questa matricola"},
    // %1: the movement's number; %2: its date; %3: its state
    {.nome = MsgDdtMatr::MovimentoPrecedente, .testo = "Movimento precedente numero %1 in data %2 con stato '%3'"},
    {.nome = MsgDdtMatr::MovimentoSuccessivo, .testo = "Movimento Successivo numero %1 in data %2 con stato '%3'"},
    {.nome = MsgDdtMatr::SalvarePrimaDiCercare, .testo = "Salvare i dati prima di andare nella gestione matricole"},
    {.nome = MsgDdtMatr::MatricolaObbligatoria, .testo = "Valore della matricola obbligatorio"},
    // %1: the other article
    {.nome = MsgDdtMatr::MatricolaGiaUsata, .testo = "Matricola già usata per articolo %1"},
    {.nome = MsgDdtMatr::ConfermaMatricolaGiaUsata,
     .testo = "Matricola già usata per articolo %1\r\nConfermi suo inserimento"},
    {.nome = MsgDdtMatr::MancanoPrecedenti,
     .testo = "Mancano movimenti precedenti necessari per compatibilità con l'inserimento di questo movimento"},
    // %1: the movement's number; %2: its date; %3: its state
    {.nome = MsgDdtMatr::IncompatibilePrecedente,
     .testo = "Incompatibilità con movimento precedente numero %1 in data %2 con stato '%3'"},
    {.nome = MsgDdtMatr::IncompatibileSuccessivo,
     .testo = "Incompatibilità con movimento Successivo numero %1 in data %2 con stato '%3'"},
    // %1: one of the three rows above
    {.nome = MsgDdtMatr::ConfermaInserimento, .testo = "%1\r\n\r\nConfermi inserimento matricola"},
};
// The argument serves only to choose the overload by its type; its value is ignored, and the table
// is returned by reference.
constexpr const auto& Tabella(MsgDdtMatr) { return kMsgDdtMatr; }
// Stops the build when the rows are not in order, before a wrong text could be shown.
static_assert(messaggi::InOrdine(kMsgDdtMatr));
