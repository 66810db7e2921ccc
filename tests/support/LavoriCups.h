#pragma once
// The private CUPS server the test command starts (scripts/cups.sh): whether
// it is there, and what it holds of the jobs a test sent.
#include <cups/cups.h>

#include <algorithm>
#include <cstdlib>
#include <string>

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

// The attributes of the newest job of a queue, completed or not.
inline std::string AttributoUltimoLavoro(const std::string& coda, const char* nome) {
  cups_job_t* lavori = nullptr;
  const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &lavori, coda.c_str(), 0, CUPS_WHICHJOBS_ALL);
  int id = 0;
  for (int i = 0; i < n; ++i) id = std::max(id, lavori[i].id);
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

}  // namespace prova
