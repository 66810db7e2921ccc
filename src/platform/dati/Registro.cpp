// The engines' log of Registro.h.
#include "platform/dati/Registro.h"

#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <mutex>

#include "platform/dati/ErroriDati_Messaggi.h"
#include "platform/linguaggio/TestiMessaggi.h"

namespace dati {

namespace {

std::mutex& Blocco() {
  static std::mutex m;
  return m;
}

// Never destroyed: a connection closed while the process ends may still log.
Registratore& Destinazione() {
  static auto* r = new Registratore;
  return *r;
}

// A text on one line: a driver's message may hold line breaks.
std::string SuUnaRiga(std::string s) {
  for (char& c : s)
    if (c == '\n' || c == '\r') c = ' ';
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace

void RegistraGuasto(const std::string& origine, const std::string& causa, const std::string& motore) {
  char quando[32] = {};
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  std::strftime(quando, sizeof quando, "%Y-%m-%d %H:%M:%S", &tm);
  const std::string riga = std::string("ddt[") + std::to_string(::getpid()) + "] " + quando + " " + origine + ": " +
                           SuUnaRiga(causa) + (motore.empty() ? "" : " | " + SuUnaRiga(motore));
  std::lock_guard<std::mutex> g(Blocco());
  if (Destinazione()) {
    Destinazione()(riga);
    return;
  }
  std::fprintf(stderr, "%s\n", riga.c_str());
}

void RegistraAnnullamentoNonRiuscito(const std::string& origine, const std::string& motore) {
  RegistraGuasto(origine, messaggi::Testo(MsgErroriDati::AnnullamentoNonRiuscito), motore);
}

Registratore ImpostaRegistro(Registratore r) {
  std::lock_guard<std::mutex> g(Blocco());
  std::swap(Destinazione(), r);
  return r;
}

}  // namespace dati
