// The engine-independent pieces of Motore.h: the catalog's lookups by table
// and column name (letter case ignored, as the legacy engine did), the count
// of its changes, the cursor that hands out a result read whole, for an
// engine that cannot read its rows as the caller moves, and the errors and
// conversions both engines raise and make alike. The engines
// themselves are MotoreSQLite and MotoreOdbc beside this file.
#include <atomic>
#include <charconv>
#include <iterator>

#include "platform/dati/Motore.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Testo.h"
#include "platform/dati/ErroriDati_Messaggi.h"
#include "platform/linguaggio/TestiMessaggi.h"

namespace dati {

int TabellaCat::Colonna(std::string_view n) const {
  for (size_t i = 0; i < colonne.size(); ++i)
    if (vb::UgualeTesto(colonne[i].nome, n)) return static_cast<int>(i);
  return -1;
}

namespace {
std::atomic<unsigned long> gGenerazione{0};
}  // namespace

unsigned long Catalogo::Generazione() { return gGenerazione.load(std::memory_order_relaxed); }

void Catalogo::Aggiungi(TabellaCat t) {
  std::string k = vb::Piega(t.nome);
  tabelle_[k] = std::move(t);
  gGenerazione.fetch_add(1, std::memory_order_relaxed);
}

void Catalogo::Svuota() {
  tabelle_.clear();
  gGenerazione.fetch_add(1, std::memory_order_relaxed);
}

const TabellaCat* Catalogo::Tabella(std::string_view nome) const {
  auto it = tabelle_.find(vb::Piega(nome));
  return it == tabelle_.end() ? nullptr : &it->second;
}

std::vector<std::string> Catalogo::NomiTabelle() const {
  std::vector<std::string> n;
  n.reserve(tabelle_.size());
  for (const auto& [k, t] : tabelle_) n.push_back(t.nome);
  return n;
}

namespace {

// A whole result read at once, handed out as one block.
class CursoreIntero final : public Cursore {
 public:
  explicit CursoreIntero(Risultato r) : righe_(std::move(r.righe)) { colonne_ = std::move(r.colonne); }
  void Leggi(size_t, std::vector<std::vector<vb::Variant>>& righe) override {
    if (finito_) return;
    if (righe.empty()) righe = std::move(righe_);
    else std::move(righe_.begin(), righe_.end(), std::back_inserter(righe));
    righe_ = {};
    finito_ = true;
  }
  bool Finito() const override { return finito_; }

 private:
  std::vector<std::vector<vb::Variant>> righe_;
  bool finito_ = false;
};

}  // namespace

std::unique_ptr<Cursore> Connessione::ApriCursore(const std::string& sql, const std::vector<TipoCampo>* tipi) {
  return std::make_unique<CursoreIntero>(Interroga(sql, tipi));
}

std::unique_ptr<Cursore> Connessione::CursoreDi(Risultato r) { return std::make_unique<CursoreIntero>(std::move(r)); }

void Connessione::EseguiScrittura(const std::string& sql, const std::vector<vb::Variant>& parametri,
                                  bool almenoUnaRiga) {
  if (Esegui(sql, parametri) == 0 && almenoUnaRiga) SollevaRigaCambiata();
}

vb::Errore RigaCambiata(std::string origine) {
  return vb::Errore(ErrRigaCambiata, messaggi::Testo(MsgErroriDati::RigaCambiata), std::move(origine));
}

void SollevaRigaCambiata() { throw RigaCambiata(); }

void SollevaParametri(size_t previsti, size_t forniti, const std::string& origine) {
  vb::Solleva(ErrParametri,
              messaggi::Testo(MsgErroriDati::ParametriPrevisti, {std::to_string(previsti), std::to_string(forniti)}),
              origine);
}

void SollevaCarattereNullo(const std::string& origine, const std::string& campo) {
  vb::Solleva(ErrTipoDati,
              campo.empty() ? messaggi::Testo(MsgErroriDati::NulloTesto)
                            : messaggi::Testo(MsgErroriDati::NulloCampo, {campo}),
              origine);
}

double DaSingle(float f) {
  char buf[32];
  auto fine = std::to_chars(buf, buf + sizeof buf, f).ptr;
  double d = f;
  std::from_chars(buf, fine, d);
  return d;
}

std::unique_ptr<Cursore> CursoreDa(Risultato r) { return std::make_unique<CursoreIntero>(std::move(r)); }

}  // namespace dati
