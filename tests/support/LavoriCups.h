#pragma once
// The private CUPS server the test command starts (scripts/cups.sh): whether
// it is there, and what it holds of the jobs a test sent.
#include <cups/cups.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "platform/stampa/Stampanti.h"

namespace prova {

// Why the server cannot be used ("" when it can): a test skips with this.
inline std::string CupsAssente() {
  const char* s = std::getenv("CUPS_SERVER");
  if (!s || !*s || !std::getenv("DDT_CUPS_OUT")) return "server CUPS di prova assente (scripts/cups.sh start)";
  std::string errore;
  if (!stampa::ServizioRaggiungibile(errore, 2000)) return errore;
  return {};
}

// The attributes of the newest job of a queue, completed or not; with
// `titolo`, of the newest job of that name: tests running beside each other
// print to the server's shared queues, and the newest job of the queue may
// be another test's.
inline std::string AttributoUltimoLavoro(const std::string& coda, const char* nome, const std::string& titolo = {}) {
  cups_job_t* lavori = nullptr;
  const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &lavori, coda.c_str(), 0, CUPS_WHICHJOBS_ALL);
  int id = 0;
  for (int i = 0; i < n; ++i)
    if (titolo.empty() || (lavori[i].title && titolo == lavori[i].title)) id = std::max(id, lavori[i].id);
  cupsFreeJobs(n, lavori);
  if (id == 0) return "(nessun lavoro)";
  ipp_t* req = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
  const std::string uri = "ipp://localhost/jobs/" + std::to_string(id);
  ippAddString(req, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.c_str());
  ippAddString(req, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
  ipp_t* r = cupsDoRequest(CUPS_HTTP_DEFAULT, req, "/");
  std::string v;
  if (ipp_attribute_t* a = r ? ippFindAttribute(r, nome, IPP_TAG_ZERO) : nullptr) {
    char buf[512];
    ippAttributeString(a, buf, sizeof buf);
    v = buf;
  }
  ippDelete(r);
  return v;
}

// A queue of the test's own on the private server, writing to a file, gone
// with the object: a test that pauses it meets no other test's jobs.
class CodaDiProva {
 public:
  // `guasta`: a printer that takes every job and then fails it (the
  // server's backend "guasto"), CUPS aborting the job and keeping the queue
  // enabled, as a queue set to abort a failed job does.
  explicit CodaDiProva(const std::string& prefisso, bool guasta = false)
      : nome_(prefisso + std::to_string(::getpid())) {
    const char* uscita = std::getenv("DDT_CUPS_OUT");
    creata_ = Esegui("lpadmin -p " + nome_ + " -E -v " +
                     (guasta ? std::string("guasto:/ -o printer-error-policy=abort-job")
                             : "file://" + std::string(uscita ? uscita : "") + "/" + nome_ + ".out"));
  }
  ~CodaDiProva() {
    if (creata_ && !Esegui("lpadmin -x " + nome_)) ADD_FAILURE() << "coda " << nome_ << " non rimossa";
  }
  CodaDiProva(const CodaDiProva&) = delete;
  CodaDiProva& operator=(const CodaDiProva&) = delete;

  const std::string& Nome() const { return nome_; }
  bool Creata() const { return creata_; }
  // Paused (cupsdisable) or started again (cupsenable); true when done.
  // `motivo`: the reason the administrator gives (-r).
  bool Pausa(bool pausa, const std::string& motivo = {}) {
    return Esegui(std::string(pausa ? "cupsdisable " : "cupsenable ") + Motivo(pausa, motivo) + nome_);
  }
  // Refusing new jobs (cupsreject) or taking them again (cupsaccept).
  bool Rifiuta(bool rifiuta, const std::string& motivo = {}) {
    return Esegui(std::string(rifiuta ? "cupsreject " : "cupsaccept ") + Motivo(rifiuta, motivo) + nome_);
  }

 private:
  static bool Esegui(const std::string& c) { return std::system((c + " > /dev/null 2>&1").c_str()) == 0; }
  // The reason as the shell reads it, in single quotes (none of its own).
  static std::string Motivo(bool dato, const std::string& motivo) {
    return dato && !motivo.empty() ? "-r '" + motivo + "' " : std::string();
  }
  std::string nome_;
  bool creata_ = false;
};

}  // namespace prova
