// The presence on a company file: one byte a program of the file beside it
// (Presenza.h).
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/dati/ErroriDati_Messaggi.h"
#include "platform/dati/Presenza_Interno.h"
#include "platform/dati/Registro.h"
#include "platform/linguaggio/TestiMessaggi.h"
#include "platform/sistema/PresenzaLocale.h"

namespace dati::presenza {

namespace {

std::string FilePresenze(Connessione& c) { return c.FileDb() + "-presenze"; }

// Why the presence file could not be opened, in the user's words; the
// file's path and the system's own words go to the log.
std::string CausaFile(const std::string& file, int errore) {
  RegistraGuasto("Presenza", messaggi::Testo(MsgErroriDati::PresenzaNonPresa), file + ": " + std::strerror(errore));
  switch (errore) {
    case EACCES:
    case EPERM: return messaggi::Testo(MsgErroriDati::PresenzaFileNegato);
    case EROFS: return messaggi::Testo(MsgErroriDati::PresenzaFileSolaLettura);
    case ENOSPC:
    case EDQUOT: return messaggi::Testo(MsgErroriDati::PresenzaFileDiscoPieno);
    default: return messaggi::Testo(MsgErroriDati::PresenzaFileNonAperto, {std::to_string(errore)});
  }
}

// How often the program looks whether its presence file is still the one
// at its name (a stat): a file removed or put back by a copy leaves its
// byte unseen until the program takes it again on the new one.
// DDT_PRESENZA_FILE_MS sets it (the tests, to see what another program
// reads in between).
int GiroMs() {
  if (const char* v = std::getenv("DDT_PRESENZA_FILE_MS"); v && *v) {
    char* fine = nullptr;
    const long n = std::strtol(v, &fine, 10);
    if (fine && *fine == '\0' && n > 0 && n <= 3600000) return static_cast<int>(n);
  }
  return std::min(RinnovoMs(), 2000);
}

class TenutaDelFile final : public Tenuta {
 public:
  TenutaDelFile(std::string file, std::string modello, uint64_t gettone, std::unique_ptr<vb::presenza::Luchetto> l)
      : file_(std::move(file)), modello_(std::move(modello)), gettone_(gettone), luchetto_(std::move(l)),
        identita_(luchetto_->Marca()), filo_([this] { Giro(); }) {}
  ~TenutaDelFile() override {
    {
      std::lock_guard<std::mutex> l(m_);
      fine_ = true;
    }
    cv_.notify_all();
    filo_.join();
  }
  std::string Identita() const override {
    std::lock_guard<std::mutex> l(m_);
    return identita_;
  }

 private:
  void Giro() {
    std::unique_lock<std::mutex> l(m_);
    while (!cv_.wait_for(l, std::chrono::milliseconds(GiroMs()), [&] { return fine_; })) {
      l.unlock();
      Controlla();
      l.lock();
    }
  }
  // The byte is asked of the file at the name, as any other program asks
  // it: not seen held there (the file removed, or another put in its place,
  // a copy of it too), it is taken again on the one there now, made again
  // when missing, so that whoever asks sees the program running. The old
  // lock goes with it: it is on a file nobody will look at.
  void Controlla() {
    const vb::presenza::StatoConIdentita ora = vb::presenza::StatoLuchettoDi(file_, gettone_);
    {
      std::lock_guard<std::mutex> l(m_);
      if (ora.stato == vb::presenza::Stato::Tenuto && !ora.identita.empty() && ora.identita == identita_) return;
    }
    int errore = 0;
    auto nuovo = vb::presenza::Luchetto::Prendi(file_, gettone_, modello_, &errore);
    if (!nuovo) {
      if (!detto_) {
        detto_ = true;
        RegistraGuasto("Presenza", messaggi::Testo(MsgErroriDati::PresenzaNonRipresa),
                       file_ + ": " + std::strerror(errore));
      }
      return;
    }
    detto_ = false;
    std::string id = nuovo->Marca();
    std::lock_guard<std::mutex> l(m_);
    luchetto_ = std::move(nuovo);
    identita_ = std::move(id);
  }

  const std::string file_, modello_;
  const uint64_t gettone_;
  mutable std::mutex m_;
  std::condition_variable cv_;
  bool fine_ = false;
  bool detto_ = false;
  std::unique_ptr<vb::presenza::Luchetto> luchetto_;
  std::string identita_;
  std::thread filo_;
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
    if (l) return std::make_unique<TenutaDelFile>(FilePresenze(c), c.FileDb(), gettone, std::move(l));
    if (errore != EAGAIN) {
      causa = CausaFile(FilePresenze(c), errore);
      return nullptr;
    }
    gettone = vb::presenza::NuovoGettone();
  }
  causa = messaggi::Testo(MsgErroriDati::PresenzaChiaviOccupate);
  return nullptr;
}

SulFile TenutaFile(Connessione& c, uint64_t gettone) {
  SulFile r;
  if (c.FileDb().empty()) return r;
  const vb::presenza::StatoConIdentita s = vb::presenza::StatoLuchettoDi(FilePresenze(c), gettone);
  r.identita = s.identita;
  r.identitaVecchia = s.identitaVecchia;
  switch (s.stato) {
    case vb::presenza::Stato::Tenuto: r.tenuta = true; break;
    case vb::presenza::Stato::Libero: r.tenuta = false; break;
    case vb::presenza::Stato::Ignoto: break;
  }
  return r;
}

}  // namespace dati::presenza
