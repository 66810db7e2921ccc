// The legacy run-time error: the code behind Errore.h, where its purpose is
// told.
#include "platform/linguaggio/Errore.h"

#include "platform/linguaggio/Errore_Messaggi.h"
#include "platform/linguaggio/TestiMessaggi.h"

namespace vb {

Errore::Errore(long numero, std::string descrizione, std::string origine)
    : std::runtime_error(descrizione),
      numero_(numero),
      descrizione_(std::move(descrizione)),
      origine_(std::move(origine)) {}

namespace {

// Each number the run time has a text of, and the text's name.
struct NumeroTesto {
  long numero;
  MsgErrore nome;
};
constexpr NumeroTesto kTestiDeiNumeri[] = {
    {3, MsgErrore::ReturnSenzaGoSub},
    {ErrChiamataNonValida, MsgErrore::ChiamataNonValida},
    {ErrOverflow, MsgErrore::Overflow},
    {7, MsgErrore::MemoriaEsaurita},
    {ErrIndice, MsgErrore::Indice},
    {ErrDivisionePerZero, MsgErrore::DivisionePerZero},
    {ErrTipoNonCorrisp, MsgErrore::TipoNonCorrisp},
    {52, MsgErrore::NomeFileNonValido},
    {ErrFileNonTrovato, MsgErrore::FileNonTrovato},
    {ErrFileGiaAperto, MsgErrore::FileGiaAperto},
    {57, MsgErrore::ErroreIO},
    {58, MsgErrore::FileGiaEsistente},
    {61, MsgErrore::DiscoPieno},
    {70, MsgErrore::AutorizzazioneNegata},
    {75, MsgErrore::AccessoPercorso},
    {76, MsgErrore::PercorsoNonTrovato},
    {ErrOggettoNonImpostato, MsgErrore::OggettoNonImpostato},
    {ErrUsoNull, MsgErrore::UsoNull},
    {380, MsgErrore::ValoreProprieta},
    {ErrFormModale, MsgErrore::FormModale},
    {ErrArgomentoMancante, MsgErrore::ArgomentoMancante},
};

}  // namespace

std::string DescrizioneErrore(long numero) {
  for (const NumeroTesto& t : kTestiDeiNumeri)
    if (t.numero == numero) return messaggi::Testo(t.nome);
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
