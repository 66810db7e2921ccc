#pragma once
// The restore's message texts, each by its name (see
// platform/linguaggio/TestiMessaggi.h). The account of a restore that
// failed is put together a line at a time: how far it went, what it left
// in the warehouse, its cause, and what to do.
#include "platform/linguaggio/TestiMessaggi.h"

enum class MsgRipriDdt {
  NessunDdt,
  DdtInUso,
  MovimentoInUso,
  DdtGiaEvaso,
  AltriRestanoStampati,
  NonEseguito,
  NonCompletato,
  RigheStornate,
  RigheRimaste,
  MovimentiCancellati,
  Causa,
  CausaErrore,
  RipetereRipristino,
  DatiInUso,
  DatiModificati,
};

inline constexpr messaggi::Voce<MsgRipriDdt> kMsgRipriDdt[] = {
    {.nome = MsgRipriDdt::NessunDdt, .testo = "Non ci sono ddt nell'intervallo"},
    // %1: the user holding it
    {.nome = MsgRipriDdt::DdtInUso, .testo = "Ddt in uso da %1"},
    {.nome = MsgRipriDdt::MovimentoInUso, .testo = "Il Mov. Magazzino è in uso da %1"},
    // %1: the DDT's reference number; %2: its year
    {.nome = MsgRipriDdt::DdtGiaEvaso, .testo = "Ddt n.rif %1 anno %2 Già evasa. "},
    // %1: the DDTs restored
    {.nome = MsgRipriDdt::AltriRestanoStampati,
     .testo = "Ripristino non completato: DDT ripristinati %1; gli altri restano stampati."},
    {.nome = MsgRipriDdt::NonEseguito,
     .testo = "Ripristino non eseguito: il DDT resta stampato con i suoi movimenti di magazzino."},
    {.nome = MsgRipriDdt::NonCompletato, .testo = "Ripristino non completato: il DDT resta stampato."},
    // %1: the warehouse rows reversed; %2: those left
    {.nome = MsgRipriDdt::RigheStornate, .testo = "Righe di magazzino stornate: %1; righe rimaste da stornare: %2."},
    {.nome = MsgRipriDdt::RigheRimaste,
     .testo = "Le righe rimaste restano nel loro movimento e nei progressivi di magazzino."},
    {.nome = MsgRipriDdt::MovimentiCancellati, .testo = "I movimenti di magazzino del DDT sono stati cancellati."},
    // %1: the data layer's cause
    {.nome = MsgRipriDdt::Causa, .testo = "Causa: %1"},
    // %1: the error's number
    {.nome = MsgRipriDdt::CausaErrore, .testo = "Causa: errore %1 durante il ripristino"},
    {.nome = MsgRipriDdt::RipetereRipristino,
     .testo = "Rimossa la causa, ripetere il ripristino: riprende da ciò che resta da fare."},
    {.nome = MsgRipriDdt::DatiInUso,
     .testo = "Dati in uso da altri: RIPROVARE\r\n"
              "(In caso contrario i dati delle sintesi movimenti potrebbero non essere giusti)"},
    {.nome = MsgRipriDdt::DatiModificati,
     .testo = "Dati modificati da altri: RIPROVARE\r\n"
              "(In caso contrario i dati delle sintesi movimenti potrebbero non essere giusti)"},
};
constexpr const auto& Tabella(MsgRipriDdt) { return kMsgRipriDdt; }
static_assert(messaggi::InOrdine(kMsgRipriDdt));
