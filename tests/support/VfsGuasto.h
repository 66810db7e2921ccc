#pragma once
// A disk that breaks or fills up on demand, under SQLite: a file system
// (VFS) of the tests' own that wraps the default one and, on the company's
// files only (the database, its WAL and its journal), counts every write,
// sync and truncate and fails the one chosen. Registered as the process's
// default, so that every connection the program opens goes through it
// without knowing; files it does not watch pass untouched.
//
// The sweeps run an action once clean to learn how many operations it
// makes, then again from a fresh copy of the company with the fault armed
// at each of them in turn.
#include <sqlite3.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace prova {

enum class ModoGuasto {
  Nessuno,     // every operation passes, and is counted
  UnaVolta,    // the Nth operation fails as an I/O error (EIO); the rest pass
  DiscoPieno,  // every write from the Nth operation on fails as on a full disk (ENOSPC)
};

class VfsGuasto {
 public:
  // Registered as the default on first use: connections opened before it
  // keep the file system they opened with.
  static VfsGuasto& Istanza() {
    static VfsGuasto v;
    return v;
  }

  // The company's file to watch (its -wal and -journal with it); the count
  // starts again and no fault is armed.
  void Sorveglia(const std::string& file) {
    std::vector<char> pieno(static_cast<size_t>(vero_->mxPathname) + 1);
    if (vero_->xFullPathname(vero_, file.c_str(), static_cast<int>(pieno.size()), pieno.data()) == SQLITE_OK)
      sorvegliato_ = pieno.data();
    else
      sorvegliato_ = file;
    Disarma();
  }

  // The fault at the nth operation counted from now (1 the first).
  void Arma(ModoGuasto modo, long n) {
    contate_ = 0;
    guasti_ = 0;
    bersaglio_ = n;
    modo_ = modo;
  }
  // Counting from now, nothing fails.
  void Disarma() { Arma(ModoGuasto::Nessuno, 0); }

  long Contate() const { return contate_; }  // writes, syncs and truncates since the last Arma
  long Guasti() const { return guasti_; }    // of them, those made to fail

  // `f` run once, right after the write lock of the database `file` is
  // next let go by any of its connections (the end of a commit or of a
  // rollback): another program taking the file at that very moment, before
  // the next statement of the one that let it go. Whatever `f` does to the
  // file passes through here untouched. An empty `f` disarms it.
  void AlRilascio(const std::string& file, std::function<void()> f) {
    std::vector<char> pieno(static_cast<size_t>(vero_->mxPathname) + 1);
    std::lock_guard<std::mutex> l(mutexRilascio_);
    fileRilascio_ = vero_->xFullPathname(vero_, file.c_str(), static_cast<int>(pieno.size()), pieno.data()) == SQLITE_OK
                        ? std::string(pieno.data())
                        : file;
    alRilascio_ = std::move(f);
  }

 private:
  // The file as SQLite sees it, with the default file system's own behind it.
  struct File {
    sqlite3_file base;
    bool sorvegliato;
    const char* nome;  // SQLite keeps it until the file is closed
    sqlite3_file* Vero() { return reinterpret_cast<sqlite3_file*>(this + 1); }
  };
  static_assert(sizeof(File) % alignof(void*) == 0);

  // What an operation on a watched file does now: SQLITE_OK to go ahead,
  // else the code to fail it with.
  enum class Operazione { Scrittura, Sincronia, Troncamento };
  int Passa(Operazione op) {
    const long n = ++contate_;
    switch (modo_.load()) {
      case ModoGuasto::Nessuno:
        return SQLITE_OK;
      case ModoGuasto::UnaVolta:
        if (n != bersaglio_) return SQLITE_OK;
        ++guasti_;
        switch (op) {
          case Operazione::Scrittura:
            return SQLITE_IOERR_WRITE;
          case Operazione::Sincronia:
            return SQLITE_IOERR_FSYNC;
          case Operazione::Troncamento:
            return SQLITE_IOERR_TRUNCATE;
        }
        return SQLITE_IOERR;
      case ModoGuasto::DiscoPieno:
        // A full disk refuses what would take room; a sync or a file made
        // shorter still pass.
        if (n < bersaglio_ || op != Operazione::Scrittura) return SQLITE_OK;
        ++guasti_;
        return SQLITE_FULL;
    }
    return SQLITE_OK;
  }

  static sqlite3_file* V(sqlite3_file* f) { return reinterpret_cast<File*>(f)->Vero(); }
  static bool Sorvegliato(sqlite3_file* f) { return reinterpret_cast<File*>(f)->sorvegliato; }

  static int Chiudi(sqlite3_file* f) { return V(f)->pMethods->xClose(V(f)); }
  static int Leggi(sqlite3_file* f, void* p, int n, sqlite3_int64 o) { return V(f)->pMethods->xRead(V(f), p, n, o); }
  static int Scrivi(sqlite3_file* f, const void* p, int n, sqlite3_int64 o) {
    if (Sorvegliato(f))
      if (const int rc = Istanza().Passa(Operazione::Scrittura); rc != SQLITE_OK) return rc;
    return V(f)->pMethods->xWrite(V(f), p, n, o);
  }
  static int Tronca(sqlite3_file* f, sqlite3_int64 n) {
    if (Sorvegliato(f))
      if (const int rc = Istanza().Passa(Operazione::Troncamento); rc != SQLITE_OK) return rc;
    return V(f)->pMethods->xTruncate(V(f), n);
  }
  static int Sincronizza(sqlite3_file* f, int flag) {
    if (Sorvegliato(f))
      if (const int rc = Istanza().Passa(Operazione::Sincronia); rc != SQLITE_OK) return rc;
    return V(f)->pMethods->xSync(V(f), flag);
  }
  static int Dimensione(sqlite3_file* f, sqlite3_int64* n) { return V(f)->pMethods->xFileSize(V(f), n); }
  static int Blocca(sqlite3_file* f, int l) { return V(f)->pMethods->xLock(V(f), l); }
  static int Sblocca(sqlite3_file* f, int l) { return V(f)->pMethods->xUnlock(V(f), l); }
  static int Riservato(sqlite3_file* f, int* r) { return V(f)->pMethods->xCheckReservedLock(V(f), r); }
  static int Controllo(sqlite3_file* f, int op, void* a) { return V(f)->pMethods->xFileControl(V(f), op, a); }
  static int Settore(sqlite3_file* f) { return V(f)->pMethods->xSectorSize(V(f)); }
  static int Caratteristiche(sqlite3_file* f) { return V(f)->pMethods->xDeviceCharacteristics(V(f)); }
  static int ShmMappa(sqlite3_file* f, int i, int s, int b, void volatile** p) {
    return V(f)->pMethods->xShmMap(V(f), i, s, b, p);
  }
  static int ShmBlocca(sqlite3_file* f, int o, int n, int fl) {
    const int rc = V(f)->pMethods->xShmLock(V(f), o, n, fl);
    // The write lock of a WAL is the first of its locks, alone.
    if (o == 0 && n == 1 && fl == (SQLITE_SHM_UNLOCK | SQLITE_SHM_EXCLUSIVE)) {
      VfsGuasto& v = Istanza();
      const char* nome = reinterpret_cast<File*>(f)->nome;
      std::function<void()> dopo;
      {
        std::lock_guard<std::mutex> l(v.mutexRilascio_);
        if (v.alRilascio_ && nome && v.fileRilascio_ == nome) dopo.swap(v.alRilascio_);
      }
      if (dopo) dopo();
    }
    return rc;
  }
  static void ShmBarriera(sqlite3_file* f) { V(f)->pMethods->xShmBarrier(V(f)); }
  static int ShmLascia(sqlite3_file* f, int d) { return V(f)->pMethods->xShmUnmap(V(f), d); }
  static int Prendi(sqlite3_file* f, sqlite3_int64 o, int n, void** p) { return V(f)->pMethods->xFetch(V(f), o, n, p); }
  static int Rendi(sqlite3_file* f, sqlite3_int64 o, void* p) { return V(f)->pMethods->xUnfetch(V(f), o, p); }

  // One table of methods per version the default file system may give a
  // file: a method it lacks is not offered either.
  static const sqlite3_io_methods* Metodi(int versione) {
    static const sqlite3_io_methods tavole[3] = {
        {1, Chiudi, Leggi, Scrivi, Tronca, Sincronizza, Dimensione, Blocca, Sblocca, Riservato, Controllo, Settore,
         Caratteristiche, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
        {2, Chiudi, Leggi, Scrivi, Tronca, Sincronizza, Dimensione, Blocca, Sblocca, Riservato, Controllo, Settore,
         Caratteristiche, ShmMappa, ShmBlocca, ShmBarriera, ShmLascia, nullptr, nullptr},
        {3, Chiudi, Leggi, Scrivi, Tronca, Sincronizza, Dimensione, Blocca, Sblocca, Riservato, Controllo, Settore,
         Caratteristiche, ShmMappa, ShmBlocca, ShmBarriera, ShmLascia, Prendi, Rendi},
    };
    return &tavole[(versione < 1 ? 1 : versione > 3 ? 3 : versione) - 1];
  }

  static int Apri(sqlite3_vfs*, const char* nome, sqlite3_file* f, int flag, int* esito) {
    VfsGuasto& v = Istanza();
    File* g = reinterpret_cast<File*>(f);
    g->base.pMethods = nullptr;
    g->nome = nome;
    constexpr int kDellaDitta = SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_WAL;
    g->sorvegliato = nome && (flag & kDellaDitta) != 0 && !v.sorvegliato_.empty() &&
                     std::string(nome).rfind(v.sorvegliato_, 0) == 0;
    const int rc = v.vero_->xOpen(v.vero_, nome, g->Vero(), flag, esito);
    // A file the default system failed to open but gave methods to is
    // still closed through them.
    if (const sqlite3_io_methods* m = g->Vero()->pMethods) g->base.pMethods = Metodi(m->iVersion);
    return rc;
  }

  VfsGuasto() : vero_(sqlite3_vfs_find(nullptr)) {
    vfs_ = *vero_;
    vfs_.iVersion = vero_->iVersion < 3 ? vero_->iVersion : 3;
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + vero_->szOsFile;
    vfs_.pNext = nullptr;
    vfs_.zName = "ddt-guasto";
    vfs_.pAppData = this;
    vfs_.xOpen = Apri;
    // Everything but the files' own operations is the default system's.
    vfs_.xDelete = [](sqlite3_vfs*, const char* n, int s) { return Vero()->xDelete(Vero(), n, s); };
    vfs_.xAccess = [](sqlite3_vfs*, const char* n, int f, int* r) { return Vero()->xAccess(Vero(), n, f, r); };
    vfs_.xFullPathname = [](sqlite3_vfs*, const char* n, int l, char* o) {
      return Vero()->xFullPathname(Vero(), n, l, o);
    };
    vfs_.xDlOpen = [](sqlite3_vfs*, const char* n) { return Vero()->xDlOpen(Vero(), n); };
    vfs_.xDlError = [](sqlite3_vfs*, int n, char* m) { Vero()->xDlError(Vero(), n, m); };
    vfs_.xDlSym = [](sqlite3_vfs*, void* h, const char* s) { return Vero()->xDlSym(Vero(), h, s); };
    vfs_.xDlClose = [](sqlite3_vfs*, void* h) { Vero()->xDlClose(Vero(), h); };
    vfs_.xRandomness = [](sqlite3_vfs*, int n, char* o) { return Vero()->xRandomness(Vero(), n, o); };
    vfs_.xSleep = [](sqlite3_vfs*, int us) { return Vero()->xSleep(Vero(), us); };
    vfs_.xCurrentTime = [](sqlite3_vfs*, double* t) { return Vero()->xCurrentTime(Vero(), t); };
    vfs_.xGetLastError = [](sqlite3_vfs*, int n, char* m) { return Vero()->xGetLastError(Vero(), n, m); };
    if (vfs_.iVersion >= 2)
      vfs_.xCurrentTimeInt64 = [](sqlite3_vfs*, sqlite3_int64* t) { return Vero()->xCurrentTimeInt64(Vero(), t); };
    if (vfs_.iVersion >= 3) {
      vfs_.xSetSystemCall = [](sqlite3_vfs*, const char* n, sqlite3_syscall_ptr p) {
        return Vero()->xSetSystemCall(Vero(), n, p);
      };
      vfs_.xGetSystemCall = [](sqlite3_vfs*, const char* n) { return Vero()->xGetSystemCall(Vero(), n); };
      vfs_.xNextSystemCall = [](sqlite3_vfs*, const char* n) { return Vero()->xNextSystemCall(Vero(), n); };
    }
    sqlite3_vfs_register(&vfs_, 1);
  }
  static sqlite3_vfs* Vero() { return Istanza().vero_; }

  sqlite3_vfs* vero_;
  sqlite3_vfs vfs_{};
  std::string sorvegliato_;
  std::atomic<ModoGuasto> modo_{ModoGuasto::Nessuno};
  std::atomic<long> bersaglio_{0}, contate_{0}, guasti_{0};
  std::mutex mutexRilascio_;
  std::string fileRilascio_;
  std::function<void()> alRilascio_;
};

}  // namespace prova
