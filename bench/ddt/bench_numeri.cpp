// Sixteen programs saving new DDTs at once on the server of DDT_PG_CONNECT,
// each a process with its own connection, for a few seconds: the header's
// insert as the record bar writes it (its own transaction, the new row
// through an updatable recordset, committed) with the header's numbering
// (the highest number of the year plus one; on a duplicate key the next
// number, ten numbers in all, then the save is given up, "Impossibile
// inserire i dati"). Beside it, the same loop on the engine's statements
// alone (the highest number read, the INSERT in a transaction of its own).
// Prints the saves a second, the numbers tried a save and the share of
// saves given up; checks that every number is stored once and none lost.
// The header's save as it numbers now, the number taken under the
// numbering's lock inside the save's transaction (Numerazione.h), is run
// first. Fails when a DDT is stored twice, a save said stored is missing,
// a program stops on another error, or a save numbered under the lock
// meets a number already taken (a user would read "Impossibile inserire i
// dati").
//
//   bench_numeri [programs] [seconds] [registro]      (default 16, 5; with
//   "registro" the server logs every statement of the bench's database, to
//   read what a save sends)
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../BenchComune.h"
#include "common/Globali.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/GestRecordset.h"
#include "platform/dati/Transazioni.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Errore.h"
#include "services/ComLock.h"
#include "services/Numerazione.h"

namespace {

using namespace bench;

constexpr int kNumeriProvati = 10;

// How a save is written: as the record bar writes a new row now (its write
// gathered with its commit, BarraRecord::ScriviRiga), as it wrote it
// before (the write sent alone, then the commit), or the bare statements.
enum class Modo { Bloccato, Programma, ProgrammaPrima, Nudo };
const char* NomeModo(Modo m) {
  switch (m) {
    case Modo::Bloccato:
      return "the program's save, its number taken under the numbering's lock";
    case Modo::Programma:
      return "the program's save";
    case Modo::ProgrammaPrima:
      return "the program's save, its write sent alone (as the bar wrote it before)";
    case Modo::Nudo:
      return "the statements bare";
  }
  return "";
}

struct Conti {
  long salvati = 0, abbandonati = 0, tentativi = 0, errori = 0;
};

bool ChiaveUsata(const vb::Errore& e) { return e.Number() == dati::ErrChiaveDuplicata || e.Number() == dati::ErrOdbc; }

// The header's row as the record bar writes a new one.
void ScriviDalProgramma(int32_t numero, int programma, bool raccolte) {
  const auto& fc = vb::FC();
  fc.IniziaTrans();
  try {
    std::optional<dati::RaccoltaScritture> raccolta;
    if (raccolte) raccolta.emplace(G().goDbAzienda->Motore(G().gsConnAzienda), true);
    dati::GestRecordset rs;
    const std::string k =
        rs.ApriRecordset(*G().goDbAzienda, G().gsConnAzienda, "", "Select * from DdtTest Where 1 = 0",
            dati::kAggiornabile);
    rs.NuovoRecord(k);
    rs.ScriviCampo(k, "Anno", 2026);
    rs.ScriviCampo(k, "NumRif", numero);
    rs.ScriviCampo(k, "DataRif", vb::Date::FromYmd(2026, 12, 10));
    rs.ScriviCampo(k, "NumMovim", programma);
    rs.SalvaRecord(k);
    rs.ChiudiRecordset(k);
    fc.ConfermaTrans();
  } catch (const vb::Errore&) {
    dati::AnnullaRegistrando("bench: salvataggio", [&] { fc.AnnullaTrans(); });
    throw;
  }
}

// The header's save as the window numbers it: the transaction begun, the
// number taken under the numbering's lock, the row written, the commit.
// The number stored.
int32_t ScriviBloccato(int programma) {
  const auto& fc = vb::FC();
  fc.IniziaTrans();
  try {
    const int32_t numero = Numerazione::ProssNumBloccato(2026, "DdtTest", "numrif");
    dati::GestRecordset rs;
    const std::string k =
        rs.ApriRecordset(*G().goDbAzienda, G().gsConnAzienda, "", "Select * from DdtTest Where 1 = 0",
            dati::kAggiornabile);
    rs.NuovoRecord(k);
    rs.ScriviCampo(k, "Anno", 2026);
    rs.ScriviCampo(k, "NumRif", numero);
    rs.ScriviCampo(k, "DataRif", vb::Date::FromYmd(2026, 12, 10));
    rs.ScriviCampo(k, "NumMovim", programma);
    rs.SalvaRecord(k);
    rs.ChiudiRecordset(k);
    fc.ConfermaTrans();
    return numero;
  } catch (const vb::Errore&) {
    dati::AnnullaRegistrando("bench: salvataggio", [&] { fc.AnnullaTrans(); });
    throw;
  }
}

// The same statements bare on the engine.
void ScriviNudo(int32_t numero, int programma) {
  auto& m = G().goDbAzienda->Motore(G().gsConnAzienda);
  m.IniziaTransazione();
  try {
    m.Esegui("INSERT INTO DdtTest (Anno, NumRif, DataRif, NumMovim) VALUES (2026, " + std::to_string(numero) +
             ", '2026-12-10', " + std::to_string(programma) + ")");
    m.ConfermaTransazione();
  } catch (const vb::Errore&) {
    m.AnnullaTransazione();
    throw;
  }
}

int32_t ProssimoNudo() {
  auto& m = G().goDbAzienda->Motore(G().gsConnAzienda);
  const dati::Risultato r = m.Interroga("SELECT max(NumRif) FROM DdtTest WHERE Anno = 2026");
  return r.righe.empty() || r.righe[0][0].IsNull() ? 1 : static_cast<int32_t>(r.righe[0][0].ToLong()) + 1;
}

// One program: saves until `fine`; its counts through the pipe.
Conti Programma(const std::string& conn, int programma, Modo modo, Orologio::time_point fine) {
  const bool nudo = modo == Modo::Nudo;
  auto db = std::make_shared<dati::GestDatabase>();
  G().gsConnAzienda = db->ApriDatabase("", {.connessione = conn});
  G().goDbAzienda = db;
  Conti c;
  while (Orologio::now() < fine) {
    if (modo == Modo::Bloccato) {
      // One number, taken where no other program can take it: a taken
      // one met is a save given up.
      ++c.tentativi;
      try {
        ScriviBloccato(programma);
        ++c.salvati;
      } catch (const vb::Errore& e) {
        if (!ChiaveUsata(e)) {
          std::fprintf(stderr, "program %d: %ld %s\n", programma, e.Number(), e.Description().c_str());
          ++c.errori;
          return c;
        }
        ++c.abbandonati;
      }
      continue;
    }
    int32_t numero = nudo ? ProssimoNudo() : ComLock::CalcProssNum(2026, "DdtTest", "numrif");
    bool salvato = false;
    for (int n = 0; n < kNumeriProvati && !salvato; ++n, ++numero) {
      ++c.tentativi;
      try {
        if (nudo)
          ScriviNudo(numero, programma);
        else
          ScriviDalProgramma(numero, programma, modo == Modo::Programma);
        salvato = true;
      } catch (const vb::Errore& e) {
        if (!ChiaveUsata(e)) {
          std::fprintf(stderr, "program %d: %ld %s\n", programma, e.Number(), e.Description().c_str());
          ++c.errori;
          return c;
        }
      }
    }
    if (salvato)
      ++c.salvati;
    else
      ++c.abbandonati;
  }
  G().goDbAzienda.reset();
  return c;
}

struct Giro {
  Conti conti;
  double secondi = 0;
  long righe = 0, distinte = 0;
};

Giro Corri(dati::GestDatabase& db, const std::string& k, const std::string& conn, int programmi, double secondi,
           Modo modo) {
  auto& m = db.Motore(k);
  m.Esegui("DELETE FROM DdtTest");
  std::vector<pid_t> figli;
  std::vector<int> letture;
  int via[2];
  if (pipe(via) != 0) return {};
  for (int i = 0; i < programmi; ++i) {
    int esito[2];
    if (pipe(esito) != 0) return {};
    std::fflush(nullptr);
    const pid_t p = fork();
    if (p == 0) {
      close(via[1]);
      close(esito[0]);
      char x;
      if (read(via[0], &x, 1) != 1) _exit(2);
      const Conti c =
          Programma(conn, i, modo, Orologio::now() + std::chrono::milliseconds(static_cast<long>(secondi * 1000)));
      _exit(write(esito[1], &c, sizeof c) == static_cast<ssize_t>(sizeof c) ? 0 : 3);
    }
    close(esito[1]);
    figli.push_back(p);
    letture.push_back(esito[0]);
  }
  close(via[0]);
  // Every program connected before the start: the rate is that of the saves.
  sleep(2);
  const std::string via_(static_cast<size_t>(programmi), 'x');
  const auto t0 = Orologio::now();
  if (write(via[1], via_.data(), via_.size()) != static_cast<ssize_t>(via_.size())) return {};
  close(via[1]);
  Giro g;
  for (size_t i = 0; i < figli.size(); ++i) {
    Conti c;
    if (read(letture[i], &c, sizeof c) == static_cast<ssize_t>(sizeof c)) {
      g.conti.salvati += c.salvati;
      g.conti.abbandonati += c.abbandonati;
      g.conti.tentativi += c.tentativi;
      g.conti.errori += c.errori;
    } else {
      ++g.conti.errori;
    }
    close(letture[i]);
    int st = 0;
    waitpid(figli[i], &st, 0);
  }
  g.secondi = std::chrono::duration<double>(Orologio::now() - t0).count();
  const dati::Risultato r = m.Interroga("SELECT count(*), count(DISTINCT NumRif) FROM DdtTest WHERE Anno = 2026");
  g.righe = r.righe.at(0).at(0).ToLong();
  g.distinte = r.righe.at(0).at(1).ToLong();
  return g;
}

}  // namespace

int main(int argc, char** argv) {
  const int programmi = argc > 1 ? std::max(1, std::atoi(argv[1])) : 16;
  const double secondi = argc > 2 ? std::max(1.0, std::atof(argv[2])) : 5;
  const char* server = std::getenv("DDT_PG_CONNECT");
  if (!server || !*server) {
    std::printf("DDT_PG_CONNECT not set: nothing to measure\n");
    return 0;
  }
  bench::SenzaUtente();
  G().gtDataLavoro = vb::Date::FromYmd(2026, 12, 10);
  const std::string nome = DatabaseServer("numeri");
  {
    dati::GestDatabase d0;
    const std::string k0 = d0.ApriDatabase("", {.connessione = server});
    d0.Motore(k0).Esegui("CREATE DATABASE " + nome);
    if (argc > 3 && std::string(argv[3]) == "registro") RegistraIstruzioni(d0.Motore(k0), nome);
  }
  const std::string conn = ConnessioneDatabase(server, nome);
  bool ok = true;
  {
    dati::GestDatabase db;
    const std::string k = db.ApriDatabase("", {.connessione = conn});
    std::vector<dati::TabellaCat> tabelle;
    for (const auto& t : dati::SchemaDitta())
      if (t.nome == "DdtTest") tabelle.push_back(t);
    dati::CreaSchema(db.Motore(k), tabelle);
    for (int giro = 0; giro < 2; ++giro)
      for (Modo modo : {Modo::Bloccato, Modo::Programma, Modo::ProgrammaPrima, Modo::Nudo}) {
        const Giro g = Corri(db, k, conn, programmi, secondi, modo);
        const long tentate = g.conti.salvati + g.conti.abbandonati;
        std::printf(
            "%s, %d programs for %.1f s: %ld saves, %.0f a second; %.2f numbers tried a save; %ld given up after %d "
            "numbers (%.1f %% of the saves tried)\n",
            NomeModo(modo), programmi, g.secondi, g.conti.salvati, static_cast<double>(g.conti.salvati) / g.secondi,
            tentate ? static_cast<double>(g.conti.tentativi) / static_cast<double>(tentate) : 0.0, g.conti.abbandonati,
            kNumeriProvati,
            tentate ? 100.0 * static_cast<double>(g.conti.abbandonati) / static_cast<double>(tentate) : 0.0);
        if (g.conti.errori) {
          std::printf("FAIL: %ld programs stopped on an error other than a number already taken\n", g.conti.errori);
          ok = false;
        }
        if (modo == Modo::Bloccato && g.conti.abbandonati) {
          std::printf("FAIL: %ld saves numbered under the lock met a number already taken\n", g.conti.abbandonati);
          ok = false;
        }
        if (g.righe != g.conti.salvati || g.distinte != g.righe) {
          std::printf("FAIL: %ld saves said stored, %ld rows stored, %ld numbers\n", g.conti.salvati, g.righe,
                      g.distinte);
          ok = false;
        }
      }
  }
  {
    dati::GestDatabase d0;
    const std::string k0 = d0.ApriDatabase("", {.connessione = server});
    d0.Motore(k0).Esegui("DROP DATABASE IF EXISTS " + nome + " WITH (FORCE)");
  }
  std::printf(ok ? "OK\n" : "FAIL\n");
  return ok ? 0 : 1;
}
