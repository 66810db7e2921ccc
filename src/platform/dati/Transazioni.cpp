// The process-wide workspace of Transazioni.h: the connections of the
// process, the nesting depth of the open transaction, and the commit or
// rollback of every connection that joined it. Kept outside any one
// GestDatabase because the legacy transaction spanned all of them.
#include "platform/dati/Transazioni.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <map>
#include <utility>
#include <vector>

#include "platform/dati/Motore.h"
#include "platform/dati/MotoreOdbc.h"
#include "platform/linguaggio/Errore.h"
#include "platform/dati/ErroriDati_Messaggi.h"
#include "platform/linguaggio/TestiMessaggi.h"

namespace dati {

namespace {

struct Workspace {
  std::vector<Connessione*> connessioni;
  int livello = 0;
  // Counts the outermost transactions begun, and the changes of what the
  // check guards: a connection checked in this transaction, under this
  // count of changes, is not checked again.
  unsigned long transazione = 0;
  unsigned long cambiRecinto = 0;
  std::map<Connessione*, std::pair<unsigned long, unsigned long>> verificate;
  Recinto recinto;
  bool inVerifica = false;
  // SeNonConfermata's work for the outermost transaction open now.
  std::vector<std::function<void(bool)>> seNonConfermata;
};

// The outermost transaction over: its work for a commit that did not stand
// run (each alone: one that fails does not keep the others from running),
// or dropped.
void FineTransazione(Workspace& w, bool confermata, bool incerta) {
  std::vector<std::function<void(bool)>> lavori;
  lavori.swap(w.seNonConfermata);
  if (confermata) return;
  for (auto& lavoro : lavori) {
    try {
      lavoro(incerta);
    } catch (...) {
      // Bookkeeping of the caller's: the transaction's own outcome is the
      // one reported.
    }
  }
}

// Never destroyed: databases held by other static objects (the program's
// globals) forget their connections here when the process ends, after a
// static workspace would already be gone.
Workspace& Ws() {
  static Workspace* w = new Workspace;
  return *w;
}

}  // namespace

void RegistraConnessione(Connessione* c) { Ws().connessioni.push_back(c); }

void DimenticaConnessione(Connessione* c) {
  auto& v = Ws().connessioni;
  v.erase(std::remove(v.begin(), v.end(), c), v.end());
  Ws().verificate.erase(c);
}

bool ConnessioneAperta(const Connessione* c) {
  const auto& v = Ws().connessioni;
  return std::find(v.begin(), v.end(), c) != v.end();
}

void PartecipaTransazione(Connessione& c) {
  const int livello = Ws().livello;
  while (c.LivelloTransazione() < livello) c.IniziaTransazione();
}

bool SeNonConfermata(std::function<void(bool incerta)> lavoro) {
  Workspace& w = Ws();
  if (w.livello == 0) return false;
  w.seNonConfermata.push_back(std::move(lavoro));
  return true;
}

void IniziaTransWorkspace() {
  Workspace& w = Ws();
  if (w.livello++ == 0) ++w.transazione;
}

void ImpostaRecinto(Recinto r) {
  Workspace& w = Ws();
  w.recinto = std::move(r);
  ++w.cambiRecinto;
}

void RecintoCambiato() { ++Ws().cambiRecinto; }

namespace {

bool Esente(std::string_view tabella) {
  constexpr std::string_view kBlocchi = "lockgest";
  if (tabella.size() != kBlocchi.size()) return false;
  for (size_t i = 0; i < tabella.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(tabella[i])) != kBlocchi[i]) return false;
  return true;
}

}  // namespace

Scrittura::Scrittura(Connessione& c, std::string_view tabella) {
  Workspace& w = Ws();
  if (w.inVerifica || Esente(tabella) || !w.recinto.serve || !w.recinto.serve(c)) {
    PartecipaTransazione(c);
    return;
  }
  // A transaction the connection opened by itself, outside the
  // workspace's (a clearing's own): the check runs in it, each time.
  const bool sua = c.LivelloTransazione() > w.livello;
  const bool sola = w.livello == 0 && !sua;
  // A session the server ended while the program stood idle is taken up
  // before the write's own transaction begins, as it is for a write alone.
  if (sola) c.RiprendiSeCaduta();
  for (int prova = 1;; ++prova) {
    if (sola) {
      IniziaTransWorkspace();
      propria_ = true;
    }
    try {
      PartecipaTransazione(c);
      const std::pair<unsigned long, unsigned long> ora{w.transazione, w.cambiRecinto};
      const auto it = w.verificate.find(&c);
      if (sua || it == w.verificate.end() || it->second != ora) {
        w.inVerifica = true;
        try {
          w.recinto.verifica(c);
        } catch (...) {
          w.inVerifica = false;
          throw;
        }
        w.inVerifica = false;
        if (!sua) w.verificate[&c] = ora;
      }
      return;
    } catch (const vb::Errore& e) {
      if (propria_) {
        propria_ = false;
        AnnullaTransWorkspace();
      }
      // The check is the first statement of the write's own transaction: a
      // session the server ended under it (and the engine has taken up
      // again) cost nothing yet, and the write is tried on the new one, as
      // a write alone would be.
      if (sola && prova == 1 && e.Number() == ErrConnessioneServer && DettoSessioneChiusa(e.Description())) continue;
      throw;
    } catch (...) {
      if (propria_) {
        propria_ = false;
        AnnullaTransWorkspace();
      }
      throw;
    }
  }
}

Scrittura::~Scrittura() {
  if (!propria_) return;
  // The write failed on its way (its error is the one reported): nothing of
  // it stays.
  try {
    AnnullaTransWorkspace();
  } catch (...) {
    // A rollback that fails goes with its connection; the write's own
    // error is on its way out.
  }
}

void Scrittura::Fatta() {
  if (!propria_) return;
  propria_ = false;
  ConfermaTransWorkspace();
}

Bersaglio BersaglioDi(std::string_view sql) {
  size_t i = 0;
  auto spazi = [&] {
    while (i < sql.size() && std::isspace(static_cast<unsigned char>(sql[i]))) ++i;
  };
  auto parola = [&] {
    spazi();
    const size_t da = i;
    while (i < sql.size() && (std::isalnum(static_cast<unsigned char>(sql[i])) || sql[i] == '_')) ++i;
    std::string p(sql.substr(da, i - da));
    for (char& ch : p) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return p;
  };
  auto nome = [&] {
    spazi();
    if (i >= sql.size()) return std::string();
    const char apre = sql[i];
    const char chiude = apre == '"' ? '"' : apre == '[' ? ']' : apre == '`' ? '`' : '\0';
    if (chiude) {
      const size_t fine = sql.find(chiude, i + 1);
      if (fine == std::string_view::npos) return std::string();
      return std::string(sql.substr(i + 1, fine - i - 1));
    }
    const size_t da = i;
    while (i < sql.size() && (std::isalnum(static_cast<unsigned char>(sql[i])) || sql[i] == '_' || sql[i] == '.' ||
                              static_cast<unsigned char>(sql[i]) >= 0x80))
      ++i;
    return std::string(sql.substr(da, i - da));
  };
  Bersaglio b;
  const std::string verbo = parola();
  if (verbo == "insert" || verbo == "replace") {
    b.scrive = true;
    const size_t prima = i;
    if (parola() != "into") i = prima;
    b.tabella = nome();
  } else if (verbo == "update") {
    b.scrive = true;
    b.tabella = nome();
  } else if (verbo == "delete") {
    b.scrive = true;
    const size_t prima = i;
    if (parola() != "from") i = prima;
    b.tabella = nome();
  } else if (verbo == "with" || verbo == "merge") {
    // Rows written by a statement of a shape not read here: checked all
    // the same.
    b.scrive = true;
  }
  return b;
}

void ConfermaTransWorkspace() {
  Workspace& w = Ws();
  if (w.livello == 0) vb::Solleva(ErrSenzaTransazione, messaggi::Testo(MsgErroriDati::ConfermaSenzaTransazione));
  // A commit that fails leaves that connection rolled back (the engine sees
  // to it): the transaction is over either way. The connections after it
  // are rolled back too, so none stays inside a transaction that nobody
  // will end, holding its lock and waiting to commit old writes with the
  // next one. Those committed before it stay committed: the engines know
  // no commit across connections.
  --w.livello;
  std::exception_ptr errore;
  for (Connessione* c : w.connessioni) {
    if (c->LivelloTransazione() <= w.livello) continue;
    // Levels above this one that an earlier failure left open (an inner
    // commit that failed, its error passed over): that inner work was not
    // saved, and is not saved now with the rest.
    if (c->LivelloTransazione() > w.livello + 1) AnnullaDopoErrore(*c, w.livello + 1);
    if (errore) {
      try {
        c->AnnullaTransazione();
      } catch (...) {
        // On an error's way out: that error is the one reported; a transaction that cannot be
        // rolled back either is dropped with its connection.
      }
      continue;
    }
    try {
      c->ConfermaTransazione();
    } catch (...) {
      errore = std::current_exception();
    }
  }
  if (w.livello == 0) FineTransazione(w, !errore, true);
  if (errore) std::rethrow_exception(errore);
}

void AnnullaTransWorkspace() {
  Workspace& w = Ws();
  // An error handler may roll back after a failed commit already closed the
  // transaction: nothing is left to undo then.
  if (w.livello == 0) return;
  --w.livello;
  // Every connection is rolled back even if one refuses: a rollback is
  // mostly an error's way out, whose error is the one reported, and a
  // transaction the engine will not roll back goes with its connection.
  // Down to this level, levels an inner commit that failed left open
  // included: a connection never stays inside a transaction nobody ends.
  for (Connessione* c : w.connessioni) AnnullaDopoErrore(*c, w.livello);
  if (w.livello == 0) FineTransazione(w, false, false);
}

int LivelloTransWorkspace() { return Ws().livello; }

}  // namespace dati
