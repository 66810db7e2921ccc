// The legacy run-time error: the code behind Errore.h, where its purpose is
// told.
#include "platform/linguaggio/Errore.h"

#include <cstddef>
#include <iterator>

#include "platform/linguaggio/Errore_Messaggi.h"
#include "platform/linguaggio/TestiMessaggi.h"

namespace vb {

Errore::Errore(long numero, std::string descrizione, std::string origine)
    : std::runtime_error(descrizione),
      numero_(numero),
      descrizione_(std::move(descrizione)),
      origine_(std::move(origine)) {}

namespace {

// The numbers the run time has a text of, in the order of their rows in
// Errore.testi: the number at index i is the text MsgErrore(i). The last row,
// the text of any other number, has none.
constexpr long kNumeriDeiTesti[] = {
    3,  ErrChiamataNonValida, ErrOverflow, 7,  ErrIndice, ErrDivisionePerZero, ErrTipoNonCorrisp,
    52, ErrFileNonTrovato,    ErrFileGiaAperto, 57, 58, 61, 70, 75, 76, ErrOggettoNonImpostato,
    ErrUsoNull, 380, ErrFormModale, ErrArgomentoMancante};
static_assert(std::size(kNumeriDeiTesti) + 1 == std::size(kMsgErrore));
static_assert(static_cast<std::size_t>(MsgErrore::DefinitoDallApplicazione) == std::size(kNumeriDeiTesti));

}  // namespace

std::string DescrizioneErrore(long numero) {
  for (std::size_t i = 0; i < std::size(kNumeriDeiTesti); ++i)
    if (kNumeriDeiTesti[i] == numero) return messaggi::Testo(static_cast<MsgErrore>(i));
  return {};
}

void Solleva(long numero, std::string descrizione, std::string origine) {
  if (descrizione.empty()) {
    descrizione = DescrizioneErrore(numero);
    if (descrizione.empty()) descrizione = messaggi::Testo(MsgErrore::DefinitoDallApplicazione);
  }
  throw Errore(numero, std::move(descrizione), std::move(origine));
}

}  // namespace vb
