// A program's presence on its company database (Presenza.h): the one
// presence of each database this program holds, its text, and the one
// question asked of a lock row's presence.
#include "platform/dati/Presenza.h"

#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/dati/ErroriDati_Messaggi.h"
#include "platform/dati/Presenza_Interno.h"
#include "platform/linguaggio/TestiMessaggi.h"
#include "platform/dati/Registro.h"
#include "platform/sistema/PresenzaLocale.h"

namespace dati::presenza {

namespace {

constexpr const char* kForma = "P1";
constexpr int kRinnovoMs = 30000;
constexpr int kScadenzaMs = 180000;
// A presence that could not be taken is asked again no sooner than this.
constexpr auto kRiprovaDopo = std::chrono::seconds(60);

int DaAmbiente(const char* nome, int predefinito) {
  if (const char* v = std::getenv(nome); v && *v) {
    char* fine = nullptr;
    const long n = std::strtol(v, &fine, 10);
    if (fine && *fine == '\0' && n > 0 && n <= 3600000) return static_cast<int>(n);
  }
  return predefinito;
}

// The presence of one database.
struct Voce {
  Forma forma;
  std::string testo;  // "" none
  // Every text the program's rows were given, the current one first.
  std::vector<std::string> storia;
  std::string causa;  // why none is held
  std::unique_ptr<Tenuta> tenuta;
  std::unique_ptr<vb::presenza::PresenzaQui> qui;
  std::chrono::steady_clock::time_point riprova{};
};

// The text of a file's presence follows the file its byte is on now.
void Aggiorna(Voce& v) {
  if (!v.tenuta || v.forma.motore != 'F') return;
  std::string id = v.tenuta->Identita();
  if (id.empty() || id == v.forma.file) return;
  v.forma.file = std::move(id);
  v.testo = Testo(v.forma);
  v.storia.insert(v.storia.begin(), v.testo);
}

// The presences this program holds, by Connessione::Luogo. A process
// forked from this one as a program of its own (the tests' second
// programs) must neither release its parent's (their files and the
// session's socket are shared) nor wait for the parent's thread, which
// it does not have: the child leaves them where they are and starts with
// none.
struct Voci {
  std::mutex m;
  std::map<std::string, Voce>* voci = new std::map<std::string, Voce>();
};
Voci& Tutte() {
  static Voci* v = [] {
    auto* nuove = new Voci();
    pthread_atfork([] { Tutte().m.lock(); }, [] { Tutte().m.unlock(); },
                   [] {
                     Voci& t = Tutte();
                     t.voci = new std::map<std::string, Voce>();
                     t.m.unlock();
                   });
    return nuove;
  }();
  return *v;
}

}  // namespace

int RinnovoMs() { return DaAmbiente("DDT_PRESENZA_RINNOVO_MS", kRinnovoMs); }
int ScadenzaMs() { return DaAmbiente("DDT_PRESENZA_SCADENZA_MS", kScadenzaMs); }

std::string Testo(const Forma& f) {
  std::string t =
      std::string(kForma) + "|" + f.motore + "|" + vb::presenza::Esadecimale(f.gettone) + "|" + f.contenitore;
  if (!f.file.empty()) t += "|" + f.file;
  return t;
}

std::optional<Forma> Leggi(const std::string& testo) {
  // P1|F|0123456789abcdef|<container>[|<presence file>]
  if (testo.size() < 22 || testo.compare(0, 3, std::string(kForma) + "|") != 0 || testo[4] != '|' ||
      testo[21] != '|')
    return std::nullopt;
  Forma f;
  f.motore = testo[3];
  if (f.motore != 'F' && f.motore != 'S') return std::nullopt;
  const auto g = vb::presenza::DaEsadecimale(testo.substr(5, 16));
  if (!g) return std::nullopt;
  f.gettone = *g;
  f.contenitore = testo.substr(22);
  if (const size_t bar = f.contenitore.find('|'); bar != std::string::npos) {
    f.file = f.contenitore.substr(bar + 1);
    f.contenitore.resize(bar);
  }
  return f;
}

std::string Propria(Connessione& c) {
  Voci& t = Tutte();
  std::lock_guard<std::mutex> l(t.m);
  Voce& v = (*t.voci)[c.Luogo()];
  Aggiorna(v);
  if (v.tenuta && c.LivelloTransazione() == 0) v.tenuta->SullaConnessione(c);
  if (!v.testo.empty() || std::chrono::steady_clock::now() < v.riprova) return v.testo;
  Forma f;
  f.motore = c.Tipo() == TipoMotore::Server ? 'S' : 'F';
  f.contenitore = vb::presenza::Contenitore();
  f.gettone = vb::presenza::NuovoGettone();
  std::string causa;
  try {
    v.tenuta = f.motore == 'S' ? TieniServer(c, f.gettone, f.contenitore, causa) : TieniFile(c, f.gettone, causa);
  } catch (const vb::Errore& e) {
    causa = e.Description();
  }
  if (!v.tenuta) {
    // No cause: not to be taken at this moment (the program's connection
    // inside the user's work, and no session apart), tried at the next call.
    if (causa.empty()) return {};
    v.riprova = std::chrono::steady_clock::now() + kRiprovaDopo;
    v.causa = causa;
    RegistraGuasto("Presenza", messaggi::Testo(MsgErroriDati::PresenzaNonPresa), causa);
    return {};
  }
  v.causa.clear();
  // This machine's file besides: without it (a folder not writable) the
  // engine's presence stands alone.
  v.qui = vb::presenza::PresenzaQui::Prendi(f.gettone);
  f.file = v.tenuta->Identita();
  v.forma = f;
  v.testo = Testo(f);
  v.storia.insert(v.storia.begin(), v.testo);
  return v.testo;
}

std::vector<std::string> Proprie(Connessione& c) {
  Propria(c);
  Voci& t = Tutte();
  std::lock_guard<std::mutex> l(t.m);
  const auto it = t.voci->find(c.Luogo());
  if (it == t.voci->end()) return {};
  return it->second.storia;
}

std::string NonTenuta(Connessione& c) {
  Voci& t = Tutte();
  std::lock_guard<std::mutex> l(t.m);
  const auto it = t.voci->find(c.Luogo());
  if (it == t.voci->end() || !it->second.testo.empty()) return {};
  return it->second.causa;
}

std::string SessioneNegata(Connessione& c) {
  Voci& t = Tutte();
  std::lock_guard<std::mutex> l(t.m);
  const auto it = t.voci->find(c.Luogo());
  if (it == t.voci->end() || !it->second.tenuta) return {};
  return it->second.tenuta->SessioneNegata();
}

void Timbra(Connessione& c) {
  std::string testo;
  Tenuta* tenuta = nullptr;
  {
    Voci& t = Tutte();
    std::lock_guard<std::mutex> l(t.m);
    const auto it = t.voci->find(c.Luogo());
    if (it == t.voci->end() || !it->second.tenuta || it->second.forma.motore != 'S') return;
    if (!it->second.tenuta->TimbroScaduto()) return;
    testo = it->second.testo;
    tenuta = it->second.tenuta.get();
  }
  c.Esegui("UPDATE LockGest SET Rinnovo = extract(epoch FROM now()) WHERE Presenza = ?", {vb::Variant(testo)});
  std::lock_guard<std::mutex> l(Tutte().m);
  for (auto& [luogo, voce] : *Tutte().voci)
    if (voce.tenuta.get() == tenuta) tenuta->Timbrato();
}

long Riprese(Connessione& c) {
  Voci& t = Tutte();
  std::lock_guard<std::mutex> l(t.m);
  const auto it = t.voci->find(c.Luogo());
  if (it == t.voci->end() || !it->second.tenuta) return 0;
  return it->second.tenuta->Riprese();
}

std::optional<double> OraServer(Connessione& c) {
  Voci& t = Tutte();
  std::lock_guard<std::mutex> l(t.m);
  const auto it = t.voci->find(c.Luogo());
  if (it == t.voci->end() || !it->second.tenuta) return std::nullopt;
  return it->second.tenuta->OraServer();
}

Verifica Chiedi(Connessione& c, const std::string& presenza, double rinnovo) {
  Verifica v;
  const std::optional<Forma> f = Leggi(presenza);
  if (!f) return v;
  // This machine's own file, when the program ran here: certain either
  // way, whatever its session does.
  if (const auto qui = vb::presenza::StatoQui(f->gettone)) {
    v.qui = true;
    v.esito = *qui == vb::presenza::Stato::Tenuto ? Esito::Vivo : Esito::Finito;
    return v;
  }
  if (f->motore == 'F') {
    if (c.Tipo() != TipoMotore::SQLite) return v;
    const SulFile s = TenutaFile(c, f->gettone);
    if (!s.tenuta) return v;
    // Held, on whatever file: it runs (having taken its byte again on a
    // file put in place of its own). Free on a file that is not the one
    // its byte was taken on: it may hold it there still, unseen.
    if (*s.tenuta) {
      v.esito = Esito::Vivo;
    } else if (!f->file.empty() && s.identita != f->file && s.identitaVecchia != f->file) {
      v.fileSostituito = true;
    } else {
      v.esito = Esito::Finito;
    }
    return v;
  }
  if (c.Tipo() != TipoMotore::Server) return v;
  const SulServer s = TenutaServer(c, f->gettone);
  if (s.tenuta) {
    v.esito = Esito::Vivo;
    return v;
  }
  // Free: gone once its stamps are older than the time a program has to
  // take its session up again, on the server's clock both.
  const double scadenza = ScadenzaMs() / 1000.0;
  const double eta = s.ora - rinnovo;
  if (rinnovo > 0) v.eta = std::max(0.0, eta);
  if (rinnovo <= 0 || eta >= scadenza) {
    v.esito = Esito::Finito;
  } else {
    v.esito = Esito::InAttesa;
    v.attesa = scadenza - eta;
  }
  return v;
}

void Lascia(const std::function<bool(const std::string& luogo)>& quali) {
  std::vector<Voce> via;
  {
    Voci& t = Tutte();
    std::lock_guard<std::mutex> l(t.m);
    for (auto it = t.voci->begin(); it != t.voci->end();) {
      if (quali(it->first)) {
        via.push_back(std::move(it->second));
        it = t.voci->erase(it);
      } else {
        ++it;
      }
    }
  }
  via.clear();
}

void Azzera() {
  std::map<std::string, Voce> via;
  {
    Voci& t = Tutte();
    std::lock_guard<std::mutex> l(t.m);
    via.swap(*t.voci);
  }
  // Released outside the mutex: a server's thread may take a moment to end.
  via.clear();
}

}  // namespace dati::presenza
