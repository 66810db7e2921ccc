// The printers of the print library: the code behind Stampanti.h, where its
// purpose is told.
#include "platform/stampa/Stampanti.h"
#include "platform/stampa/OggettoStampa_Messaggi.h"

#include <cups/cups.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/linguaggio/Testo.h"
#include "platform/sistema/LibreriaCondivisa.h"

namespace stampa {

namespace {

struct Codice {
  int codice;
  const char* nome;
};
constexpr Codice kCarte[] = {{9, "A4"}, {1, "Letter"}, {11, "A5"}, {5, "Legal"}, {8, "A3"}};
constexpr Codice kCassetti[] = {{1, "Upper"}, {2, "Lower"}, {4, "Manual"}, {7, "Auto"}};

}  // namespace

std::string CartaDaCodice(int codice) {
  for (const Codice& c : kCarte)
    if (c.codice == codice) return c.nome;
  return {};
}

int CodiceDaCarta(const std::string& media) {
  for (const Codice& c : kCarte)
    if (vb::UgualeTesto(media, c.nome)) return c.codice;
  // "iso_a4_210x297mm", "na_letter_8.5x11in"
  const std::string m = vb::LCase(media);
  if (m.rfind("iso_a4_", 0) == 0) return 9;
  if (m.rfind("iso_a5_", 0) == 0) return 11;
  if (m.rfind("iso_a3_", 0) == 0) return 8;
  if (m.rfind("na_letter_", 0) == 0) return 1;
  if (m.rfind("na_legal_", 0) == 0) return 5;
  return 0;
}

std::string CassettoDaCodice(int codice) {
  for (const Codice& c : kCassetti)
    if (c.codice == codice) return c.nome;
  return {};
}

int CodiceDaCassetto(const std::string& slot) {
  for (const Codice& c : kCassetti)
    if (vb::UgualeTesto(slot, c.nome)) return c.codice;
  return 0;
}

std::string VoceCassetto(int numero, const std::string& nome) {
  std::string n = std::to_string(numero);
  if (n.size() < 6) n = std::string(6 - n.size(), ' ') + n;
  return n + " - " + nome;
}

std::string VoceCarta(int numero, const std::string& nome, bool attuale) {
  const std::string voce = std::to_string(numero) + " - " + nome;
  return attuale ? messaggi::Testo(MsgOggettoStampa::CartaAttuale, {voce}) : voce;
}

long NumeroDaVoce(const std::string& voce) {
  const size_t t = voce.find('-');
  if (t == std::string::npos) return 0;
  const std::string n = vb::Trim(voce.substr(0, t));
  char* fine = nullptr;
  const long v = std::strtol(n.c_str(), &fine, 10);
  return fine == n.c_str() ? 0 : v;
}

DispositivoStampante LeggiDispositivo(const std::string& device) {
  DispositivoStampante d;
  const std::string testo = device.substr(0, device.find('\0'));
  const size_t a = testo.find(',');
  d.nome = vb::Trim(testo.substr(0, a));
  if (a == std::string::npos) return d;
  const size_t b = testo.find(',', a + 1);
  d.driver = vb::Trim(testo.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1));
  if (b != std::string::npos) d.porta = vb::Trim(testo.substr(b + 1, testo.find(',', b + 1) - b - 1));
  return d;
}

namespace {

std::string g_nomePdf = "PDFCreator";

// libcups is opened at the first use of the print service, not by the
// loader at the start (LibreriaCondivisa.h says why): its functions through
// this table, which Connetti fills before any of them is called.
#define DDT_FUNZIONI_CUPS(X)                                                                                       \
  X(, cupsAddOption) X(, cupsCopyDestInfo) X(, cupsEncryption) X(, cupsFindDestSupported) X(, cupsFreeDestInfo)    \
  X(, cupsFreeDests) X(, cupsFreeOptions) X(, cupsGetDestMediaByIndex) X(, cupsGetDestMediaCount)                  \
  X(, cupsGetDestMediaDefault) X(, cupsGetDests2) X(, cupsGetNamedDest) X(, cupsGetOption) X(, cupsLastError)      \
  X(, cupsLastErrorString) X(, cupsLocalizeDestMedia) X(, cupsPrintFile2) X(, cupsServer) X(, cupsSetDests2)       \
  X(, httpClose) X(, httpConnect2) X(, ippGetCount) X(, ippGetString) X(, ippPort) X(, cupsDoRequest)            \
  X(, cupsUser) X(, ippAddString) X(, ippDelete) X(, ippFindAttribute) X(, ippGetInteger) X(, ippNewRequest)
DDT_TABELLA_LIB(Cups, DDT_FUNZIONI_CUPS)
Cups g_cups;

// The table filled, once: false and `errore` when the library cannot be had.
bool ApriCups(std::string& errore) {
  static vb::LibreriaCondivisa libreria("libcups.so.2");
  std::string perche;
  const bool pronta = libreria.Apri(perche, [](std::string& e) { return g_cups.Carica(libreria, e); });
  if (!pronta) errore = messaggi::Testo(MsgOggettoStampa::ServizioNonDisponibile, {perche});
  return pronta;
}

// A connection to the print service within `ms` milliseconds: libcups would
// otherwise wait for the system's connect time-out on a host that does not
// answer.
http_t* Connetti(std::string& errore, int ms = 5000) {
  if (!ApriCups(errore)) return nullptr;
  const char* server = g_cups.cupsServer();
  http_t* h = g_cups.httpConnect2(server, g_cups.ippPort(), nullptr, AF_UNSPEC, g_cups.cupsEncryption(), 1, ms, nullptr);
  if (!h) {
    std::string dove = server;
    if (!dove.empty() && dove[0] != '/' && dove.find(':') == std::string::npos) dove += ":" + std::to_string(g_cups.ippPort());
    errore = messaggi::Testo(MsgOggettoStampa::ServizioNonRisponde, {dove});
    return nullptr;
  }
  return h;
}

// A queue the print service does not hold: never installed, or removed
// since the options named it; the user cannot be told which.
std::string NonInstallata(const std::string& coda) {
  return messaggi::Testo(MsgOggettoStampa::StampanteNonSulServizio, {coda});
}

// The reason a queue's administrator gave for closing it to jobs
// (cupsreject -r) or pausing it (cupsdisable -r), which the print service
// keeps as the queue's printer-state-message; "" when none was given, the
// message then the scheduler's own ("Rejecting Jobs.", "Paused").
std::string MotivoCoda(http_t* h, const std::string& coda) {
  ipp_t* req = g_cups.ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  const std::string uri = "ipp://localhost/printers/" + coda;
  g_cups.ippAddString(req, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
  g_cups.ippAddString(req, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, g_cups.cupsUser());
  g_cups.ippAddString(req, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                      "printer-state-message");
  ipp_t* r = g_cups.cupsDoRequest(h, req, "/");  // frees req
  if (!r) return {};
  std::string motivo;
  if (ipp_attribute_t* a = g_cups.ippFindAttribute(r, "printer-state-message", IPP_TAG_TEXT))
    if (const char* m = g_cups.ippGetString(a, 0, nullptr)) motivo = vb::Trim(m);
  g_cups.ippDelete(r);
  std::string proprio = motivo;
  while (!proprio.empty() && proprio.back() == '.') proprio.pop_back();
  if (vb::UgualeTesto(proprio, "Rejecting Jobs") || vb::UgualeTesto(proprio, "Paused")) return {};
  return motivo;
}

// A job refused: the cause in Italian first, CUPS's own words after, in
// «», for the technician; `motivo` the reason the queue was closed with.
std::string ErroreInvio(const std::string& coda, ipp_status_t stato, const char* testo, const std::string& motivo,
                        CausaStampa& causa) {
  const std::string loro = testo && *testo ? messaggi::Testo(MsgOggettoStampa::ParoleServizio, {testo}) : std::string();
  causa = CausaStampa::Stampante;
  switch (stato) {
    case IPP_STATUS_ERROR_NOT_FOUND: causa = CausaStampa::NonInstallata; return NonInstallata(coda);
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
      causa = CausaStampa::Chiusa;
      return motivo.empty() ? messaggi::Testo(MsgOggettoStampa::NonAccettaLavori, {coda, loro})
                            : messaggi::Testo(MsgOggettoStampa::NonAccettaLavoriMotivo, {coda, motivo, loro});
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
    case IPP_STATUS_ERROR_INTERNAL:
      causa = CausaStampa::Servizio;
      return messaggi::Testo(MsgOggettoStampa::ServizioNonRispondeParole, {loro});
    case IPP_STATUS_ERROR_FORBIDDEN:
    case IPP_STATUS_ERROR_NOT_AUTHORIZED:
    case IPP_STATUS_ERROR_NOT_AUTHENTICATED: return messaggi::Testo(MsgOggettoStampa::NonPermesso, {coda, loro});
    case IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED:
      return messaggi::Testo(MsgOggettoStampa::NonAccettaPdf, {coda, loro});
    default: return messaggi::Testo(MsgOggettoStampa::StampaNonRiuscita, {coda, loro});
  }
}

// How long a job is followed: DDT_ATTESA_LAVORO_MS for the tests, else
// 30 seconds, the longest the program makes anybody wait without a word.
int AttesaLavoroMs() {
  if (const char* v = std::getenv("DDT_ATTESA_LAVORO_MS"); v && *v) return std::max(0, std::atoi(v));
  return 30000;
}

struct StatoLavoro {
  int stato = 0;               // ipp_jstate_t, 0 when the service did not say
  std::string messaggio;       // job-printer-state-message: the backend's last words
  bool stampanteFerma = false;  // the queue stopped under it (policy stop-printer)
};

StatoLavoro LeggiLavoro(http_t* h, int job) {
  StatoLavoro s;
  ipp_t* req = g_cups.ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
  const std::string uri = "ipp://localhost/jobs/" + std::to_string(job);
  g_cups.ippAddString(req, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.c_str());
  g_cups.ippAddString(req, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, g_cups.cupsUser());
  ipp_t* r = g_cups.cupsDoRequest(h, req, "/");  // frees req
  if (!r) return s;
  if (ipp_attribute_t* a = g_cups.ippFindAttribute(r, "job-state", IPP_TAG_ENUM)) s.stato = g_cups.ippGetInteger(a, 0);
  if (ipp_attribute_t* a = g_cups.ippFindAttribute(r, "job-printer-state-message", IPP_TAG_TEXT))
    if (const char* m = g_cups.ippGetString(a, 0, nullptr)) s.messaggio = m;
  if (ipp_attribute_t* a = g_cups.ippFindAttribute(r, "job-state-reasons", IPP_TAG_KEYWORD))
    for (int i = 0; i < g_cups.ippGetCount(a); ++i)
      if (const char* k = g_cups.ippGetString(a, i, nullptr); k && std::strcmp(k, "printer-stopped") == 0)
        s.stampanteFerma = true;
  g_cups.ippDelete(r);
  return s;
}

// Follows a job taken by `coda` until the print service says it completed
// (true) or failed (false and `errore`), for AttesaLavoroMs at most: a job
// still waiting then (a busy queue, a slow printer) is the printer's to
// finish, and `avviso`, when given, asks the user to see that it comes out.
// A job held, or stopped with its queue, waits for someone to release it:
// that is no failure either, and is told the same way.
bool SeguiLavoro(http_t* h, const std::string& coda, int job, std::string& errore, std::string* avviso) {
  const auto fine = std::chrono::steady_clock::now() + std::chrono::milliseconds(AttesaLavoroMs());
  auto pausa = std::chrono::milliseconds(20);
  StatoLavoro s;
  for (;;) {
    s = LeggiLavoro(h, job);
    if (s.stato == IPP_JSTATE_COMPLETED) return true;
    if (s.stato == IPP_JSTATE_ABORTED || s.stato == IPP_JSTATE_CANCELED) {
      const std::string loro =
          s.messaggio.empty() ? std::string() : messaggi::Testo(MsgOggettoStampa::ParoleServizio, {s.messaggio});
      errore = s.stato == IPP_JSTATE_ABORTED ? messaggi::Testo(MsgOggettoStampa::LavoroNonStampato, {coda, loro})
                                             : messaggi::Testo(MsgOggettoStampa::LavoroAnnullato, {coda, loro});
      return false;
    }
    if (s.stato == IPP_JSTATE_HELD || s.stato == IPP_JSTATE_STOPPED || s.stampanteFerma) break;
    if (s.stato == 0 || std::chrono::steady_clock::now() + pausa > fine) break;
    std::this_thread::sleep_for(pausa);
    pausa = std::min(pausa * 2, std::chrono::milliseconds(500));
  }
  if (!avviso) return true;
  const std::string loro =
      s.messaggio.empty() ? std::string() : messaggi::Testo(MsgOggettoStampa::ParoleServizio, {s.messaggio});
  if (s.stato == 0)
    *avviso = messaggi::Testo(MsgOggettoStampa::LavoroSenzaNotizie, {coda});
  else if (s.stampanteFerma || s.stato == IPP_JSTATE_STOPPED)
    *avviso = messaggi::Testo(MsgOggettoStampa::StampanteFermata, {coda, loro});
  else if (s.stato == IPP_JSTATE_HELD)
    *avviso = messaggi::Testo(MsgOggettoStampa::StampaTrattenuta, {coda});
  else
    *avviso = messaggi::Testo(MsgOggettoStampa::StampaNonConclusa, {coda, loro});
  return true;
}

struct Destinazioni {
  cups_dest_t* d = nullptr;
  int n = 0;
  ~Destinazioni() { g_cups.cupsFreeDests(n, d); }
};

std::string Opzione(const cups_dest_t& d, const char* nome) {
  const char* v = g_cups.cupsGetOption(nome, d.num_options, d.options);
  return v ? v : "";
}

// Legacy tray codes of the usual media-source keywords (and of the PPD
// InputSlot names they come from).
int CodiceSorgente(const std::string& k) {
  const std::string s = vb::LCase(k);
  if (s == "top" || s == "upper" || s == "tray-1") return 1;
  if (s == "bottom" || s == "lower" || s == "tray-2") return 2;
  if (s == "manual" || s == "by-pass-tray") return 4;
  if (s == "auto") return 7;
  return 0;
}

std::string NomeSorgente(const std::string& k) {
  switch (CodiceSorgente(k)) {
    case 1: return "Upper";
    case 2: return "Lower";
    case 4: return "Manual";
    case 7: return "Auto";
  }
  return k;
}

}  // namespace

void ImpostaNomePdf(const std::string& nome) {
  g_nomePdf = vb::UgualeTesto(nome, "PDF995") ? "PDF995" : "PDFCreator";
}

const std::string& NomePdf() { return g_nomePdf; }

bool StampantePdf(const std::string& nome) {
  return vb::UgualeTesto(nome, "PDFCreator") || vb::UgualeTesto(nome, "PDF995");
}

bool ServizioRaggiungibile(std::string& errore, int ms) {
  http_t* h = Connetti(errore, ms);
  if (!h) return false;
  g_cups.httpClose(h);
  return true;
}

std::vector<Stampante> Printers() {
  std::vector<Stampante> v;
  std::string errore;
  if (http_t* h = Connetti(errore)) {
    Destinazioni ds;
    ds.n = g_cups.cupsGetDests2(h, &ds.d);
    for (int i = 0; i < ds.n; ++i) {
      if (ds.d[i].instance) continue;
      Stampante s;
      s.DeviceName = ds.d[i].name;
      s.Port = Opzione(ds.d[i], "device-uri");
      s.DriverName = Opzione(ds.d[i], "printer-make-and-model");
      v.push_back(std::move(s));
    }
    g_cups.httpClose(h);
  }
  Stampante pdf;
  pdf.DeviceName = g_nomePdf;
  pdf.DriverName = g_nomePdf;
  pdf.Port = "PDF:";
  v.push_back(std::move(pdf));
  return v;
}

std::string ProfiloDispositivo() {
  std::string errore;
  http_t* h = Connetti(errore);
  if (!h) return ",,,";
  std::string r = ",,,";
  Destinazioni ds;
  ds.n = g_cups.cupsGetDests2(h, &ds.d);
  g_cups.httpClose(h);
  for (int i = 0; i < ds.n; ++i) {
    if (ds.d[i].is_default && !ds.d[i].instance) {
      const std::string driver = Opzione(ds.d[i], "printer-make-and-model");
      std::string porta = Opzione(ds.d[i], "device-uri");
      if (porta.empty()) porta = "cups:";
      r = std::string(ds.d[i].name) + "," + (driver.empty() ? "CUPS" : driver) + "," + porta;
    }
  }
  return r;
}

std::vector<std::string> ProfiloNomiStampanti() {
  std::vector<std::string> nomi;
  for (const Stampante& s : Printers()) nomi.push_back(s.DeviceName);
  return nomi;
}

std::string ProfiloPortaStampante(const std::string& nome) {
  for (const Stampante& s : Printers()) {
    if (!vb::UgualeTesto(s.DeviceName, nome)) continue;
    // The driver must not hold the comma that ends it.
    std::string driver = s.DriverName.empty() ? "CUPS" : s.DriverName;
    for (char& c : driver)
      if (c == ',') c = ' ';
    return driver + "," + (s.Port.empty() ? "cups:" : s.Port) + ",15,45";
  }
  return {};
}

bool ScriviPredefinita(const std::string& nome, std::string& errore) {
  http_t* h = Connetti(errore);
  if (!h) return false;
  Destinazioni ds;
  ds.n = g_cups.cupsGetDests2(h, &ds.d);
  g_cups.httpClose(h);
  bool trovata = false;
  for (int i = 0; i < ds.n; ++i) {
    const bool questa = !ds.d[i].instance && vb::UgualeTesto(ds.d[i].name, nome);
    ds.d[i].is_default = questa ? 1 : 0;
    trovata = trovata || questa;
  }
  if (!trovata) {
    errore = messaggi::Testo(MsgOggettoStampa::StampanteNonInstallata, {nome});
    return false;
  }
  if (g_cups.cupsSetDests2(CUPS_HTTP_DEFAULT, ds.n, ds.d) != 0) {
    errore = messaggi::Testo(MsgOggettoStampa::PredefinitaNonImpostata, {nome});
    return false;
  }
  return true;
}

namespace {

// The destination and its capabilities, for the trays and papers.
struct InfoCoda {
  http_t* h = nullptr;
  cups_dest_t* d = nullptr;
  cups_dinfo_t* info = nullptr;
  explicit InfoCoda(const std::string& coda) {
    std::string errore;
    h = Connetti(errore);
    if (!h) return;
    d = g_cups.cupsGetNamedDest(h, coda.c_str(), nullptr);
    if (d) info = g_cups.cupsCopyDestInfo(h, d);
  }
  ~InfoCoda() {
    if (info) g_cups.cupsFreeDestInfo(info);
    if (d) g_cups.cupsFreeDests(1, d);
    if (h) g_cups.httpClose(h);
  }
};

}  // namespace

std::vector<Supporto> CassettiCoda(const std::string& coda) {
  std::vector<Supporto> v;
  InfoCoda c(coda);
  if (!c.info) return v;
  ipp_attribute_t* a = g_cups.cupsFindDestSupported(c.h, c.d, c.info, "media-source");
  const int n = a ? g_cups.ippGetCount(a) : 0;
  for (int i = 0; i < n; ++i) {
    const char* k = g_cups.ippGetString(a, i, nullptr);
    if (!k) continue;
    Supporto s;
    s.chiave = k;
    s.codice = CodiceSorgente(k);
    if (s.codice == 0) s.codice = 256 + i + 1;
    s.nome = NomeSorgente(k);
    v.push_back(std::move(s));
  }
  return v;
}

std::vector<Supporto> CarteCoda(const std::string& coda, std::string* attuale) {
  std::vector<Supporto> v;
  InfoCoda c(coda);
  if (attuale) attuale->clear();
  if (!c.info) return v;
  const int n = g_cups.cupsGetDestMediaCount(c.h, c.d, c.info, 0);
  for (int i = 0; i < n; ++i) {
    cups_size_t m;
    if (!g_cups.cupsGetDestMediaByIndex(c.h, c.d, c.info, i, 0, &m)) continue;
    Supporto s;
    s.chiave = m.media;
    s.codice = CodiceDaCarta(m.media);
    if (s.codice == 0) s.codice = 256 + i + 1;
    const char* nome = g_cups.cupsLocalizeDestMedia(c.h, c.d, c.info, 0, &m);
    s.nome = s.codice < 256 ? CartaDaCodice(s.codice) : (nome ? nome : m.media);
    v.push_back(std::move(s));
  }
  cups_size_t def;
  if (attuale && g_cups.cupsGetDestMediaDefault(c.h, c.d, c.info, 0, &def)) *attuale = def.media;
  return v;
}

bool InviaLavoro(const LavoroStampa& l, std::string& errore, std::string* avviso, CausaStampa* causaStampa) {
  CausaStampa scarto;
  CausaStampa& causa = causaStampa ? *causaStampa : scarto;
  causa = CausaStampa::Servizio;
  if (avviso) avviso->clear();
  http_t* h = Connetti(errore);
  if (!h) return false;
  std::string coda = l.coda;
  // A queue stopped (cupsdisable, or stopped by CUPS after a fault) takes
  // the job and keeps it until it is started again.
  bool inPausa = false;
  auto stato = [&inPausa](const cups_dest_t* d) {
    const char* s = g_cups.cupsGetOption("printer-state", d->num_options, d->options);
    inPausa = s && std::atoi(s) == IPP_PSTATE_STOPPED;
  };
  if (coda.empty()) {
    cups_dest_t* d = g_cups.cupsGetNamedDest(h, nullptr, nullptr);
    if (!d) {
      g_cups.httpClose(h);
      causa = CausaStampa::NonInstallata;
      errore = messaggi::Testo(MsgOggettoStampa::NessunaPredefinita);
      return false;
    }
    coda = d->name;
    stato(d);
    g_cups.cupsFreeDests(1, d);
  } else if (cups_dest_t* d = g_cups.cupsGetNamedDest(h, coda.c_str(), nullptr)) {
    stato(d);
    g_cups.cupsFreeDests(1, d);
  } else {
    g_cups.httpClose(h);
    causa = CausaStampa::NonInstallata;
    errore = NonInstallata(coda);
    return false;
  }
  int n = 0;
  cups_option_t* opz = nullptr;
  std::string carta = CartaDaCodice(l.carta);
  std::string cassetto = CassettoDaCodice(l.cassetto);
  // Codes past the legacy ones are positions in the queue's own lists.
  if (l.carta > 256 || l.cassetto > 256) {
    if (l.carta > 256) {
      const auto cc = CarteCoda(coda);
      if (static_cast<size_t>(l.carta - 257) < cc.size()) carta = cc[l.carta - 257].chiave;
    }
    if (l.cassetto > 256) {
      const auto cs = CassettiCoda(coda);
      if (static_cast<size_t>(l.cassetto - 257) < cs.size()) cassetto = cs[l.cassetto - 257].chiave;
    }
  }
  if (!carta.empty()) n = g_cups.cupsAddOption("media", carta.c_str(), n, &opz);
  if (!cassetto.empty()) n = g_cups.cupsAddOption(l.cassetto > 256 ? "media-source" : "InputSlot", cassetto.c_str(), n, &opz);
  if (l.grezzo) n = g_cups.cupsAddOption("raw", "true", n, &opz);
  const int job = g_cups.cupsPrintFile2(h, coda.c_str(), l.file.c_str(), l.titolo.c_str(), n, opz);
  g_cups.cupsFreeOptions(n, opz);
  if (job == 0) {
    const ipp_status_t stato = g_cups.cupsLastError();
    const std::string testo = g_cups.cupsLastErrorString() ? g_cups.cupsLastErrorString() : "";
    const std::string motivo = stato == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS ? MotivoCoda(h, coda) : std::string();
    g_cups.httpClose(h);
    errore = ErroreInvio(coda, stato, testo.c_str(), motivo, causa);
    return false;
  }
  // Taken is not printed: a printer that fails the job afterwards (its
  // backend gives up, someone cancels it) would leave the user believing
  // the paper came out.
  const bool ok = inPausa || SeguiLavoro(h, coda, job, errore, avviso);
  causa = ok ? CausaStampa::Nessuna : CausaStampa::Stampante;
  if (inPausa && avviso) {
    const std::string motivo = MotivoCoda(h, coda);
    *avviso = motivo.empty() ? messaggi::Testo(MsgOggettoStampa::StampanteInPausa, {coda})
                             : messaggi::Testo(MsgOggettoStampa::StampanteInPausaMotivo, {coda, motivo});
  }
  g_cups.httpClose(h);
  return ok;
}

std::vector<std::string> NomiStampanti(std::string& predefinita) {
  predefinita.clear();
  std::vector<std::string> nomi;
  std::string errore;
  http_t* h = Connetti(errore);
  if (!h) return nomi;
  Destinazioni ds;
  ds.n = g_cups.cupsGetDests2(h, &ds.d);
  g_cups.httpClose(h);
  for (int i = 0; i < ds.n; ++i) {
    if (ds.d[i].instance) continue;
    nomi.push_back(ds.d[i].name);
    if (ds.d[i].is_default) predefinita = ds.d[i].name;
  }
  return nomi;
}

}  // namespace stampa
