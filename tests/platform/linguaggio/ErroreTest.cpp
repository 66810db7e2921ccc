#include <gtest/gtest.h>

#include <string>

#include "platform/linguaggio/Errore.h"
#include "support/Errori.h"

using namespace vb;

// An error raised without a text of its own reads the run time's text of
// its number, as a handler shows it ("Errore(91): Variabile oggetto ...");
// a number the run time has no text for reads the application's.
TEST(Errore, RaisedWithoutTextReadsTheStandardTextOfItsNumber) {
  struct Caso {
    long numero;
    const char* testo;
  };
  const Caso casi[] = {
      {ErrChiamataNonValida, "Chiamata di routine o argomento non validi"},
      {ErrOverflow, "Overflow"},
      {ErrIndice, "Indice non compreso nell'intervallo"},
      {ErrTipoNonCorrisp, "Tipo non corrispondente"},
      {ErrFileGiaAperto, "File già aperto"},
      {75, "Errore di accesso al percorso/file"},
      {ErrOggettoNonImpostato, "Variabile oggetto o variabile del blocco With non impostata"},
      {ErrFormModale,
       "Impossibile visualizzare una form non a scelta obbligatoria quando è visualizzata una form a scelta "
       "obbligatoria"},
      {ErrArgomentoMancante, "Argomento non facoltativo"},
      {3, "Return senza GoSub"},
      {7, "Memoria esaurita"},
      {ErrDivisionePerZero, "Divisione per zero"},
      {52, "Nome o numero di file non valido"},
      {ErrFileNonTrovato, "Impossibile trovare il file"},
      {57, "Errore di I/O su periferica"},
      {58, "File già esistente"},
      {61, "Disco pieno"},
      {70, "Autorizzazione negata"},
      {76, "Impossibile trovare il percorso"},
      {ErrUsoNull, "Utilizzo non valido di Null"},
      {380, "Valore della proprietà non valido"},
      {3021, "Errore definito dall'applicazione o dall'oggetto"},
      {-123, "Errore definito dall'applicazione o dall'oggetto"},
  };
  for (const Caso& c : casi) {
    std::string descrizione;
    EXPECT_EQ(prova::NumeroErrore([&] { Solleva(c.numero, {}, "Prova"); }, &descrizione), c.numero);
    EXPECT_EQ(descrizione, c.testo) << c.numero;
  }
  // The standard text alone is what DescrizioneErrore gives; nothing for a
  // number it does not know, so that its callers can tell.
  EXPECT_EQ(DescrizioneErrore(ErrDivisionePerZero), "Divisione per zero");
  EXPECT_EQ(DescrizioneErrore(3021), "");
}

// A text given is kept as it is, whatever the number.
TEST(Errore, RaisedWithTextKeepsIt) {
  std::string descrizione;
  EXPECT_EQ(prova::NumeroErrore([] { Solleva(ErrOverflow, "Testo della chiamata"); }, &descrizione), ErrOverflow);
  EXPECT_EQ(descrizione, "Testo della chiamata");
}
