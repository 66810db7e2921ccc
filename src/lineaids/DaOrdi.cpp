// Reorder files: the line and its locked append.
#include "lineaids/DaOrdi.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "lineaids/LetturaFile_Messaggi.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Testo.h"
#include "platform/sistema/FileCondivisi.h"

namespace daordi {

std::string RigaDaOrdi(const std::string& psArticolo, const std::string& psDescr, const double* pdQta,
                       const std::string& psNote) {
  const auto& fc = vb::FunzioniComuni::Istanza();
  std::string r = fc.Riempi(psArticolo, 20) + " - " + fc.Riempi(psDescr, 30) + " - ";
  if (pdQta) r += fc.Riempi(fc.Formatta(vb::Variant(*pdQta), "#,###.^^"), 10, {.lato = "D"}) + " - " + psNote;
  return r;
}

namespace {

// Windows-1252 bytes; a character without a place in that code page
// becomes "?".
std::string In1252(const std::string& s) {
  if (auto r = vb::AWindows1252(s)) return *r;
  std::string out;
  for (char32_t c : vb::InCodici(s)) {
    auto b = vb::AWindows1252(vb::DaCodici(std::u32string(1, c)));
    out += b ? *b : std::string("?");
  }
  return out;
}

// The system's words for error `piErrno`, with the file they are about.
std::string ErroreSulFile(int piErrno, const std::string& psFile) {
  return messaggi::Testo(MsgLetturaFile::ErroreSulFile, {std::strerror(piErrno), psFile});
}

struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

void AppendiBloccato(const std::string& psFile, const std::string& psRiga,
                     const std::function<void(int tentativo)>& attesa) {
  const std::string dati = In1252(psRiga) + "\r\n";
  for (int tentativo = 1;; ++tentativo) {
    Fd f;
    // Every terminal appends to it: made in a shared folder, it is open to
    // the other accounts as the folder is.
    f.fd = vb::condivisi::Apri(psFile, O_WRONLY | O_APPEND | O_CREAT);
    if (f.fd < 0) {
      const int e = errno;
      throw vb::Errore(e == ENOENT ? 76 : 75, ErroreSulFile(e, psFile));
    }
    if (::flock(f.fd, LOCK_EX | LOCK_NB) != 0) {
      if (errno != EWOULDBLOCK && errno != EINTR) throw vb::Errore(75, ErroreSulFile(errno, psFile));
      ::close(f.fd);
      f.fd = -1;
      if (attesa) attesa(tentativo);
      continue;
    }
    size_t scritti = 0;
    while (scritti < dati.size()) {
      const ssize_t n = ::write(f.fd, dati.data() + scritti, dati.size() - scritti);
      if (n < 0) {
        if (errno == EINTR) continue;
        throw vb::Errore(57, ErroreSulFile(errno, psFile));
      }
      scritti += static_cast<size_t>(n);
    }
    return;  // the close releases the lock
  }
}

}  // namespace daordi

namespace daordi {
int& AttesaMs() {
  static int ms = 1000;
  return ms;
}
}  // namespace daordi
