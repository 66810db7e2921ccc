/*
 * Ties each message that the list print can show to its Italian text, keyed by an enum value. The
 * unnamed parameter of Tabella serves only to pick this table by the enum's type, and a
 * compile-time check guards the order of the entries.
 */
#pragma once
// The list print window's texts, each by its name (see
// platform/linguaggio/TestiMessaggi.h).
#include "platform/linguaggio/TestiMessaggi.h"

// Keep these values and the entries of the table in the same order: a new message goes at the same
// position in both, or the static_assert stops the build.
enum class MsgComlinStampa {
  UnaStampaAllaVolta,
  ListaChiusa,
  ScegliereOrientamento,
  ScegliereTipo,
  StampanteNonImpostabile,
  AltraSessione,
};

inline constexpr messaggi::Voce<MsgComlinStampa> kMsgComlinStampa[] = {
    {.nome = MsgComlinStampa::UnaStampaAllaVolta, .testo = "Si può lanciare solo una stampa alla volta"},
    {.nome = MsgComlinStampa::ListaChiusa,
     .testo = "La lista da stampare è stata chiusa: avviare la stampa dalla lista"},
    {.nome = MsgComlinStampa::ScegliereOrientamento, .testo = "Scegliere un' orientamento"},
    {.nome = MsgComlinStampa::ScegliereTipo, .testo = "Scegliere un tipo di stampa"},
    // %1: the printer chosen
    {.nome = MsgComlinStampa::StampanteNonImpostabile,
     .testo = "Impossibile impostare la stampante predefinita\r\nper stampare su %1 uscire dal programma e "
              "rientrare\r\nOppure scegliere un'altra stampante"},
    // %1: the default printer
    {.nome = MsgComlinStampa::AltraSessione,
     .testo = "La stampante (%1) predefinita appartiene ad un'altra sessione\r\nScegliere una stampante o cambiare la "
              "stampante predefinita"},
};
constexpr const auto& Tabella(MsgComlinStampa) { return kMsgComlinStampa; }
static_assert(messaggi::InOrdine(kMsgComlinStampa));
