#pragma once
// The whole company made once by a test program and copied for each test:
// its schema's SQL, the demo rows and the commit written to disk cost most
// of a short test, and ctest runs every test as a process of its own.
//
// A model is keyed by the code that would make it (the build ids of the
// program and of every library loaded with it, SQLite's among them), so a
// build that changes any of them makes its own and a stale one is never
// read. It is made under a lock by the first test that asks, under another
// name and renamed when whole, so a program beside it never copies half of
// one. A model that cannot be made is no failure: the caller makes its
// company itself as before.
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/dati/DittaDemo.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/Motore.h"
#include "platform/dati/Schema.h"
#include "platform/dati/ServerDiProva.h"
#include "platform/linguaggio/Errore.h"

namespace prova {

namespace modello {

// FNV-1a, 64 bits: a name for some bytes, not a guard against anyone.
struct Impronta {
  uint64_t h = 14695981039346656037ULL;
  void Aggiungi(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ULL;
  }
  void Aggiungi(const std::string& s) { Aggiungi(s.data(), s.size() + 1); }
  std::string Esadecimale() const {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
  }
};

// The GNU build id of one loaded object; false when it has none.
inline bool IdDiBuild(const dl_phdr_info& info, Impronta& impronta) {
  for (int i = 0; i < info.dlpi_phnum; ++i) {
    const ElfW(Phdr)& ph = info.dlpi_phdr[i];
    if (ph.p_type != PT_NOTE) continue;
    const size_t allinea = ph.p_align == 8 ? 8 : 4;
    auto arrotonda = [allinea](size_t n) { return (n + allinea - 1) & ~(allinea - 1); };
    const char* p = reinterpret_cast<const char*>(info.dlpi_addr + ph.p_vaddr);
    const char* fine = p + ph.p_memsz;
    while (p + sizeof(ElfW(Nhdr)) <= fine) {
      const auto* nota = reinterpret_cast<const ElfW(Nhdr)*>(p);
      const char* nome = p + sizeof(ElfW(Nhdr));
      const char* desc = nome + arrotonda(nota->n_namesz);
      if (desc + nota->n_descsz > fine) break;
      if (nota->n_type == NT_GNU_BUILD_ID && nota->n_namesz == 4 && std::memcmp(nome, "GNU", 4) == 0) {
        impronta.Aggiungi(desc, nota->n_descsz);
        return true;
      }
      p = desc + arrotonda(nota->n_descsz);
    }
  }
  return false;
}

// The code of this process as 16 hex digits. An object without a build id
// counts by its file's path, size and time of change.
inline const std::string& ImprontaCodice() {
  static const std::string testo = [] {
    Impronta impronta;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* dati) -> int {
          auto& imp = *static_cast<Impronta*>(dati);
          if (IdDiBuild(*info, imp)) return 0;
          const std::string file = *info->dlpi_name ? info->dlpi_name : "/proc/self/exe";
          struct stat st {};
          if (::stat(file.c_str(), &st) == 0) {
            imp.Aggiungi(&st.st_size, sizeof st.st_size);
            imp.Aggiungi(&st.st_mtim, sizeof st.st_mtim);
          }
          imp.Aggiungi(file);
          return 0;
        },
        &impronta);
    return impronta.Esadecimale();
  }();
  return testo;
}

// The program by its path, 8 hex digits: its models of an earlier build are
// the ones a new build of it replaces.
inline const std::string& ImprontaProgramma() {
  static const std::string testo = [] {
    std::error_code ec;
    Impronta impronta;
    impronta.Aggiungi(std::filesystem::read_symlink("/proc/self/exe", ec).string());
    return impronta.Esadecimale().substr(0, 8);
  }();
  return testo;
}

// Where the models of the tests' files live: beside the tests' folders.
inline std::filesystem::path Cartella() {
  const char* base = std::getenv("DDT_TEST_TMP");
  std::filesystem::path p = (base && *base) ? std::filesystem::path(base) / "modelli-ditta"
                                            : std::filesystem::temp_directory_path() /
                                                  ("ddt-modelli-ditta-" + std::to_string(::getuid()));
  std::filesystem::create_directories(p);
  return p;
}

// An exclusive lock on a file, held until it goes.
class Blocco {
 public:
  explicit Blocco(const std::filesystem::path& file) : fd_(::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
    if (fd_ < 0) return;
    int rc;
    do rc = ::flock(fd_, LOCK_EX);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~Blocco() {
    if (fd_ >= 0) ::close(fd_);
  }
  Blocco(const Blocco&) = delete;
  Blocco& operator=(const Blocco&) = delete;
  bool Preso() const { return fd_ >= 0; }

 private:
  int fd_;
};

// DDT_TEST_SENZA_MODELLI=1: every company made afresh, as before the
// models (to weigh them, or to rule them out).
inline bool Spenti() {
  const char* v = std::getenv("DDT_TEST_SENZA_MODELLI");
  return v && *v && std::string(v) != "0";
}

inline std::string Variante(bool demo) { return demo ? "demo" : "vuota"; }

// Runs `fai`; false when it raised (the company is then made by the caller,
// which meets the same cause and reports it where the test expects it).
template <class F>
bool Riuscito(F&& fai) {
  try {
    fai();
    return true;
  } catch (const vb::Errore&) {
    return false;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace modello

// The tables of `a` and `b` are the same, column by column and key by key.
inline bool StesseTabelle(const std::vector<dati::TabellaCat>& a, const std::vector<dati::TabellaCat>& b) {
  if (&a == &b) return true;
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto& x = a[i];
    const auto& y = b[i];
    if (x.nome != y.nome || x.chiave != y.chiave || x.uniche != y.uniche || x.colonne.size() != y.colonne.size())
      return false;
    for (size_t j = 0; j < x.colonne.size(); ++j) {
      const auto& c = x.colonne[j];
      const auto& d = y.colonne[j];
      if (c.nome != d.nome || c.tipo != d.tipo || c.lunghezza != d.lunghezza || c.obbligatoria != d.obbligatoria ||
          c.autoincremento != d.autoincremento)
        return false;
    }
  }
  return true;
}

// The whole company's model file (with the demo data when `demo`), made now
// if this build has none yet; empty when it cannot be made.
inline std::string FileModelloDitta(bool demo) {
  namespace fs = std::filesystem;
  if (modello::Spenti()) return {};
  std::error_code ec;
  const fs::path dir = modello::Cartella();
  const std::string prefisso = "ditta-" + modello::ImprontaProgramma() + "-";
  const fs::path file = dir / (prefisso + modello::ImprontaCodice() + "-" + modello::Variante(demo) + ".db");
  if (fs::is_regular_file(file, ec)) return file.string();
  const modello::Blocco blocco(dir / "modelli.lock");
  if (!blocco.Preso()) return {};
  if (fs::is_regular_file(file, ec)) return file.string();
  const fs::path nuovo = file.string() + "." + std::to_string(::getpid()) + ".nuovo";
  auto via = [&](const fs::path& f) {
    for (const char* coda : {"", "-wal", "-shm", "-journal"}) fs::remove(f.string() + coda, ec);
  };
  via(nuovo);
  const bool fatto = modello::Riuscito([&] {
    dati::GestDatabase db;
    const std::string k = db.CreaDatabase(nuovo.string());
    dati::CreaSchema(db.Motore(k), dati::SchemaDitta());
    if (demo) dati::CreaDittaDemo(db, k);
    // Closed as the last connection: what the WAL holds goes into the file.
  });
  if (!fatto || fs::exists(nuovo.string() + "-wal", ec)) {
    via(nuovo);
    return {};
  }
  fs::rename(nuovo, file, ec);
  if (ec) {
    via(nuovo);
    return {};
  }
  // This program's models of its earlier builds: nobody asks for them again.
  for (const auto& voce : fs::directory_iterator(dir, ec)) {
    const std::string nome = voce.path().filename().string();
    if (nome.rfind(prefisso, 0) == 0 && nome.find(modello::ImprontaCodice()) == std::string::npos)
      fs::remove(voce.path(), ec);
  }
  return file.string();
}

// The company at `file` as a copy of the model; false, and nothing there,
// when there is no model or `file` (or its WAL) already exists.
inline bool CopiaModelloDitta(const std::string& file, bool demo) {
  namespace fs = std::filesystem;
  std::error_code ec;
  for (const char* coda : {"", "-wal", "-shm", "-journal"})
    if (fs::exists(file + coda, ec) || ec) return false;
  const std::string origine = FileModelloDitta(demo);
  if (origine.empty()) return false;
  if (fs::copy_file(origine, file, ec)) return true;
  fs::remove(file, ec);
  return false;
}

// The name of the whole company's model database on the test server (with
// the demo data when `demo`), made now if this build has none yet; empty
// when it cannot be made. Nothing ever connects to it once made: the server
// copies only a database nobody is connected to.
inline std::string ModelloServer(bool demo) {
  static std::string fatti[2];  // made or found already by this process
  if (modello::Spenti()) return {};
  if (!fatti[demo].empty()) return fatti[demo];
  const std::string prefisso = "ddt_m_" + modello::ImprontaProgramma() + "_";
  const std::string nome = prefisso + modello::ImprontaCodice() + "_" + modello::Variante(demo);
  std::string fatto;
  modello::Riuscito([&] {
    if (ConAmministrazione([&](dati::Connessione& c) {
          return !c.Interroga("SELECT 1 FROM pg_database WHERE datname = ?", {nome}).righe.empty();
        })) {
      fatto = nome;
      return;
    }
    // Made on a connection of its own: the lock goes with the session.
    auto admin = dati::ApriOdbc(ConnessioneServer());
    auto presente = [&] {
      return !admin->Interroga("SELECT 1 FROM pg_database WHERE datname = ?", {nome}).righe.empty();
    };
    // One maker at a time on this server.
    admin->Interroga("SELECT pg_advisory_lock(hashtext('ddt modelli di ditta'))");
    if (presente()) {
      fatto = nome;
      return;
    }
    const std::string nuovo = nome + "_nuovo";
    admin->Esegui("DROP DATABASE IF EXISTS " + nuovo + " WITH (FORCE)");
    admin->Esegui("CREATE DATABASE " + nuovo);
    {
      dati::GestDatabase db;
      const std::string k = db.ApriDatabase("", {.connessione = ConAttributo(ConnessioneServer(), "DATABASE", nuovo)});
      dati::CreaSchema(db.Motore(k), dati::SchemaDitta());
      if (demo) dati::CreaDittaDemo(db, k);
    }
    // The closed connection's server process leaves a moment later (seconds
    // on a loaded machine); the rename waits for it, a minute at most.
    const auto limite = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    for (;;) {
      try {
        admin->Esegui("ALTER DATABASE " + nuovo + " RENAME TO " + nome);
        break;
      } catch (const vb::Errore&) {
        if (std::chrono::steady_clock::now() > limite) throw;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // This program's models of its earlier builds.
    const dati::Risultato vecchi = admin->Interroga(
        "SELECT datname::text FROM pg_database WHERE starts_with(datname, ?) AND position(? IN datname) = 0",
        {prefisso, modello::ImprontaCodice()});
    for (const auto& r : vecchi.righe) admin->Esegui("DROP DATABASE IF EXISTS " + r.at(0).ToString() + " WITH (FORCE)");
    fatto = nome;
  });
  fatti[demo] = fatto;
  return fatto;
}

}  // namespace prova
