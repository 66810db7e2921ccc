// The presence on a company file: one byte a program of the file beside it
// (Presenza.h).
#include <cerrno>
#include <cstring>

#include "platform/dati/ErroriDati_Messaggi.h"
#include "platform/dati/Presenza_Interno.h"
#include "platform/linguaggio/TestiMessaggi.h"
#include "platform/sistema/PresenzaLocale.h"

namespace dati::presenza {

namespace {

std::string FilePresenze(Connessione& c) { return c.FileDb() + "-presenze"; }

class TenutaDelFile final : public Tenuta {
 public:
  explicit TenutaDelFile(std::unique_ptr<vb::presenza::Luchetto> l) : luchetto_(std::move(l)) {}

 private:
  std::unique_ptr<vb::presenza::Luchetto> luchetto_;
};

}  // namespace

std::unique_ptr<Tenuta> TieniFile(Connessione& c, uint64_t& gettone, std::string& causa) {
  if (c.FileDb().empty()) {
    causa = messaggi::Testo(MsgErroriDati::PresenzaSenzaFile);
    return nullptr;
  }
  // A byte held already is another program's (one in 2^62): another token.
  for (int prova = 0; prova < 8; ++prova) {
    int errore = 0;
    auto l = vb::presenza::Luchetto::Prendi(FilePresenze(c), gettone, c.FileDb(), &errore);
    if (l) return std::make_unique<TenutaDelFile>(std::move(l));
    if (errore != EAGAIN) {
      causa = FilePresenze(c) + ": " + std::strerror(errore);
      return nullptr;
    }
    gettone = vb::presenza::NuovoGettone();
  }
  causa = FilePresenze(c) + ": " + std::strerror(EAGAIN);
  return nullptr;
}

std::optional<bool> TenutaFile(Connessione& c, uint64_t gettone) {
  if (c.FileDb().empty()) return std::nullopt;
  switch (vb::presenza::StatoLuchetto(FilePresenze(c), gettone)) {
    case vb::presenza::Stato::Tenuto: return true;
    case vb::presenza::Stato::Libero: return false;
    case vb::presenza::Stato::Ignoto: break;
  }
  return std::nullopt;
}

}  // namespace dati::presenza
