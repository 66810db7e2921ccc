/*
 * Binds the window's messages, each an enum value, to their Italian texts in a table fixed at
 * compile time. Callers hand an enumerator to messaggi::Testo, as PersLPaPri and GestSelLotti do,
 * and pass the string they get to a message box. Where a text holds %1 or %2 the caller adds the
 * values in that order: QtaDiversa gives the lots' total, then the line's quantity. Enum and table
 * have to change together, because the static_assert at the end stops the build when the table is
 * out of order.
 */
#pragma once
// The traceability window's message texts, each by its name (see
// platform/linguaggio/TestiMessaggi.h).
#include "platform/linguaggio/TestiMessaggi.h"

// The sequence here is the one kMsgMovTracc must follow, so a new value goes at the same place in
// both.
enum class MsgMovTracc {
  CategoriaNonValida,
  TrattamentoNonValido,
  ConfezioneNonValida,
  SpecieNonValida,
  // A question, not a notice: saving a row whose lot state is F goes on only with the first
  // button, and the second is the default.
  LottoChiuso,
  LottoProduzioneParziale,
  // Only a notice: the save hook shows it and then goes on with the zero quantity.
  QuantitaZero,
  UscireSenzaLotti,
  LottoGiaUtilizzato,
  NumeroNonValido,
  ChiaveDoppiaNonTrovata,
  DataNonValida,
  LottoNonSalvato,
  InsufficienteDaCaricare,
  InsufficienteDisponibile,
  InsufficientePerMagazzino,
  InsufficienteNelMagazzino,
  InserireFornitoreLotto,
  QuantitaTotaleDiversa,
  InterniConRigheLotto,
  SalvarePrimaDiSelezionare,
  NessunLottoDisponibile,
  FornitoreNonValido,
};

// Being inline, the table is one shared object for the sources that include this header.
inline constexpr messaggi::Voce<MsgMovTracc> kMsgMovTracc[] = {
    {.nome = MsgMovTracc::CategoriaNonValida, .testo = "Categoria non valida"},
    {.nome = MsgMovTracc::TrattamentoNonValido, .testo = "trattamento non valida"},
    {.nome = MsgMovTracc::ConfezioneNonValida, .testo = "confezione non valida"},
    {.nome = MsgMovTracc::SpecieNonValida, .testo = "specie non valida"},
    {.nome = MsgMovTracc::LottoChiuso, .testo = "Lotto chiuso manualmente\r\nSi conferma variazione?"},
    {.nome = MsgMovTracc::LottoProduzioneParziale,
     .testo = "I dati lotto produzione devono essere compilati tutti o nessuno"},
    {.nome = MsgMovTracc::QuantitaZero, .testo = "Attenzione: Valore Quantità uguale a 0"},
    {.nome = MsgMovTracc::UscireSenzaLotti,
     .testo = "Articolo con gestione rintracciabilità obbligatoria\r\n"
              "Uscire senza inserire dati relativi alla rintracciabilità?"},
    {.nome = MsgMovTracc::LottoGiaUtilizzato,
     .testo = "Lotto già utilizzato con questo numero progressivo\r\nViene proposto il primo numero disponibile"},
    // on the status bar
    {.nome = MsgMovTracc::NumeroNonValido, .testo = "Campo numerico: valore non valido"},
    {.nome = MsgMovTracc::ChiaveDoppiaNonTrovata,
     .testo = "Problemi nell'aggiornamento della tabella lotti\r\nChiave doppia non trovata"},
    {.nome = MsgMovTracc::DataNonValida, .testo = "Data non valida"},
    {.nome = MsgMovTracc::LottoNonSalvato,
     .testo = "Attenzione: i dati lotto non sono stati salvati per un errore non identificato"},
    // %1: the quantity the loads lack
    {.nome = MsgMovTracc::InsufficienteDaCaricare,
     .testo = "Quantità caricata insufficiente per gli scarichi richiesti\r\nQuantità da caricare: %1"},
    // %1: the quantity left
    {.nome = MsgMovTracc::InsufficienteDisponibile,
     .testo = "Quantità caricata insufficiente per gli scarichi richiesti\r\nQuantità disponibile: %1"},
    // an internal movement; %1: the warehouse it takes from; %2: the quantity left there
    {.nome = MsgMovTracc::InsufficientePerMagazzino,
     .testo = "Quantità caricata insufficiente per gli scarichi richiesti\r\nQuantità disponibile per magazzino %1: %2"},
    // an internal movement; %1: the warehouse it loads; %2: the quantity its loads lack
    {.nome = MsgMovTracc::InsufficienteNelMagazzino,
     .testo = "Quantità caricata insufficiente per gli scarichi richiesti\r\nQuantità da caricare nel magazzino %1: %2"},
    {.nome = MsgMovTracc::InserireFornitoreLotto, .testo = "Inserire il fornitore del lotto"},
    // %1: the lots' total; %2: the document line's quantity
    {.nome = MsgMovTracc::QuantitaTotaleDiversa,
     .testo = "Quantità totale per lotti diversa dalla quantità della riga dettaglio (\r\nTotale = %1 - richiesto = %2)"},
    {.nome = MsgMovTracc::InterniConRigheLotto,
     .testo = "Nei movimenti interni non è possibile andare nella lista selezione lotti se sono già stata registrate "
              "righe di lotto"},
    {.nome = MsgMovTracc::SalvarePrimaDiSelezionare, .testo = "Salvare i dati prima di andare nella lista selezione lotti"},
    {.nome = MsgMovTracc::NessunLottoDisponibile, .testo = "Non ci sono lotti disponibili"},
    {.nome = MsgMovTracc::FornitoreNonValido, .testo = "Inserire un codice fornitore valido"},
};
// The parameter has no name because only its type counts: it picks this table by overload.
// Returning a reference to the array keeps its length known to the caller.
constexpr const auto& Tabella(MsgMovTracc) { return kMsgMovTracc; }
static_assert(messaggi::InOrdine(kMsgMovTracc));
