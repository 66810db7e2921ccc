#pragma once
// The lot utilities' message texts, each by its name (see
// platform/linguaggio/TestiMessaggi.h): the lot list's exit question and
// the explanation a deletion that would empty a lot hands to its caller.
#include "platform/linguaggio/TestiMessaggi.h"

enum class MsgUtilLotto {
  CaricoInsufficiente,
  DisponibileDopoCancellazione,
  DisponibilePerMagazzino,
  UscitaSenzaQuantita,
};

inline constexpr messaggi::Voce<MsgUtilLotto> kMsgUtilLotto[] = {
    // %1: the article; %2: the lot; %3: which quantity (one of the two
    // rows below); %4: the quantity
    {.nome = MsgUtilLotto::CaricoInsufficiente,
     .testo = "Quantità caricata insufficiente per gli scarichi richiesti\r\nArticolo: %1 - Lotto: %2\r\n"
              "Quantità %3: %4"},
    {.nome = MsgUtilLotto::DisponibileDopoCancellazione, .testo = "disponibile dopo la cancellazione"},
    // %1: the warehouse
    {.nome = MsgUtilLotto::DisponibilePerMagazzino, .testo = "disponibile dopo la cancellazione per magazzino %1"},
    {.nome = MsgUtilLotto::UscitaSenzaQuantita,
     .testo = "Non è stata selezionata nessuna quantità\r\nSi conferma l'uscita?"},
};
constexpr const auto& Tabella(MsgUtilLotto) { return kMsgUtilLotto; }
static_assert(messaggi::InOrdine(kMsgUtilLotto));
