#pragma once
// The texts of the company's shared aids (the launch of the print program,
// the search in a box), each by its name (see
// platform/linguaggio/TestiMessaggi.h).
#include "platform/linguaggio/TestiMessaggi.h"

enum class MsgAziendaUtil {
  StampaInEsecuzioneAttendi,
  StampaInEsecuzione,
  StampeNonConcluse,
  StampeInAttesa,
  ErroreLancio,
  LancioNonRiuscito,
  StampaNonPartita,
  StampaInDebug,
  ErroreDopoLancio,
  TestoNonTrovato,
};

inline constexpr messaggi::Voce<MsgAziendaUtil> kMsgAziendaUtil[] = {
    {.nome = MsgAziendaUtil::StampaInEsecuzioneAttendi,
     .testo = "Programma di stampa già in esecuzione\r\nChiuderlo e poi premere continua"},
    {.nome = MsgAziendaUtil::StampaInEsecuzione,
     .testo = "Programma di stampa già in esecuzione\r\nChiuderlo e poi rilanciare la stampa"},
    {.nome = MsgAziendaUtil::StampeNonConcluse,
     .testo = "(DocDaElab) Risultano delle stampe non ancora concluse. Confermi la cancellazione di queste stampe?"},
    // The answer to "No" at the question above.
    {.nome = MsgAziendaUtil::StampeInAttesa,
     .testo = "Nessuna stampa eseguita: le stampe richieste prima non sono ancora concluse e restano in attesa. Per "
              "stampare il documento scelto ripetere la stampa e rispondere «Si»: le stampe non concluse saranno "
              "cancellate."},
    // %1: the error's number; %2: its description
    {.nome = MsgAziendaUtil::ErroreLancio, .testo = "(Lancio Stampa Doc) Errore n°%1 :%2"},
    {.nome = MsgAziendaUtil::LancioNonRiuscito,
     .testo = "Non è stato possibile lanciare in esecuzione il programma di stampa"},
    {.nome = MsgAziendaUtil::StampaNonPartita, .testo = "Il programma di stampa non è partito correttamente"},
    {.nome = MsgAziendaUtil::StampaInDebug, .testo = "Il programma di stampa è in debug o ha dei problemi a partire"},
    // %1: the error's number; %2: its description; %3: the step it broke
    {.nome = MsgAziendaUtil::ErroreDopoLancio, .testo = "(PostLancioStampaDoc) Errore n°%1 :%2 in: %3"},
    {.nome = MsgAziendaUtil::TestoNonTrovato, .testo = "Testo non trovato"},
};
constexpr const auto& Tabella(MsgAziendaUtil) { return kMsgAziendaUtil; }
static_assert(messaggi::InOrdine(kMsgAziendaUtil));
