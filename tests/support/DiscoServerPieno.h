#pragma once
// The test server's disk full, for real: its tablespace on a filesystem of
// a few MB (scripts/pg.sh makes it when started as root).
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/dati/Motore.h"
#include "platform/dati/ServerDiProva.h"
#include "platform/linguaggio/Errore.h"

namespace prova {

// The tablespace on a filesystem of a few MB the test server has when it
// was started as root (scripts/pg.sh): a table of the database moved there,
// and the filesystem filled with a table of its own, until the server's
// next page there has no room. One test at a time fills it: a lock file,
// held only while the disk must be full (every other test that fills it
// waits meanwhile), which also names the database filled until it is
// emptied. A test killed while holding it (ctest's time limit, a ^C) left
// the disk full for every later one: the next holder finds that name and
// drops the database it left, as the killed test would have.
class DiscoServerPieno {
 public:
  // False when the server has no small tablespace.
  static bool Disponibile(dati::Connessione& c) {
    return c.Interroga("SELECT count(*)::int FROM pg_tablespace WHERE spcname = 'ddt_piccolo'").righe.at(0).at(0).ToLong() > 0;
  }
  DiscoServerPieno(dati::Connessione& c, const std::vector<std::string>& tabelle) : c_(c) {
    fd_ = ::open("/tmp/ddt-disco-server-pieno.lock", O_CREAT | O_RDWR, 0600);
    if (fd_ >= 0) {
      ::flock(fd_, LOCK_EX);
      LasciatoPieno();
      Annota(c_.Interroga("SELECT current_database()::text").righe.at(0).at(0).ToString());
    }
    for (const std::string& t : tabelle) c_.Esegui("ALTER TABLE " + t + " SET TABLESPACE ddt_piccolo");
    // In a schema of its own: the snapshots of the company's tables do not see it.
    c_.Esegui("CREATE SCHEMA IF NOT EXISTS ddt_riempi");
    c_.Esegui("CREATE TABLE ddt_riempi.t (x text) TABLESPACE ddt_piccolo");
    c_.Esegui("ALTER TABLE ddt_riempi.t ALTER x SET STORAGE PLAIN");
    // Big steps, then a row at a time: the last page the filesystem takes.
    for (const char* quante : {"500", "20", "1"}) {
      for (int i = 0; i < 100000; ++i) {
        try {
          c_.Esegui(std::string("INSERT INTO ddt_riempi.t SELECT (SELECT string_agg(md5(random()::text || g.n || s.i), '') "
                                "FROM generate_series(1, 60) AS s(i)) FROM generate_series(1, ") + quante + ") AS g(n)");
        } catch (const vb::Errore&) {
          break;
        }
      }
    }
  }
  ~DiscoServerPieno() {
    try {
      c_.Esegui("DROP SCHEMA ddt_riempi CASCADE");
    } catch (const vb::Errore&) {
      // The database goes with the test, and its files with it.
    }
    if (fd_ >= 0) {
      Annota("");
      ::close(fd_);
    }
  }

 private:
  // The database whose filling is in progress, written in the lock file
  // ("" once emptied).
  void Annota(const std::string& nome) {
    if (::ftruncate(fd_, 0) != 0 || (!nome.empty() && ::pwrite(fd_, nome.data(), nome.size(), 0) < 0)) {
      // Without the note a killed test's disk stays full, as before it.
    }
  }
  // A database a killed test left filling the disk: dropped, with its
  // files. The one the lock file names; and, the disk still holding more
  // than the few empty tables the sweeps make there, any test's database
  // with something there and no session on it (a test's company has its
  // test's own session for as long as it lives), as a test killed before
  // the lock file named its database left it.
  void LasciatoPieno() {
    auto elimina = [](const std::string& nome) {
      if (nome.rfind("ddt_t_", 0) != 0 ||
          nome.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") != std::string::npos)
        return;
      ConAmministrazione([&](dati::Connessione& admin) { admin.Esegui("DROP DATABASE IF EXISTS " + nome + " WITH (FORCE)"); });
    };
    char buf[128] = {};
    const ssize_t n = ::pread(fd_, buf, sizeof buf - 1, 0);
    try {
      if (n > 0) elimina(std::string(buf, static_cast<size_t>(n)));
      const dati::Risultato lasciati = ConAmministrazione([](dati::Connessione& admin) {
        return admin.Interroga(
            "SELECT d.datname::text FROM pg_database d WHERE pg_tablespace_size('ddt_piccolo') > 1048576"
            " AND d.oid IN (SELECT pg_tablespace_databases(t.oid) FROM pg_tablespace t WHERE t.spcname = 'ddt_piccolo')"
            " AND NOT EXISTS (SELECT 1 FROM pg_stat_activity a WHERE a.datid = d.oid)");
      });
      for (const auto& r : lasciati.righe) elimina(r.at(0).ToString());
    } catch (const vb::Errore&) {
      // Still full: the filling below meets it, and the test fails saying so.
    }
  }

  dati::Connessione& c_;
  int fd_ = -1;
};


// What the server's faults need in each fresh company: a table its user
// may not write (the rights refused) and, with `pieno`, one on the small
// tablespace (the disk full). Each in a schema of its own, outside the
// tables the snapshots read; of integers alone, without a TOAST table of
// its own to make there.
inline void TabelleDeiGuasti(dati::Connessione& c, bool pieno) {
  c.Esegui("CREATE SCHEMA vietato");
  c.Esegui("CREATE TABLE vietato.t (x integer)");
  c.Esegui("REVOKE ALL ON vietato.t FROM CURRENT_USER");
  if (!pieno) return;
  c.Esegui("CREATE SCHEMA pieno");
  c.Esegui("CREATE TABLE pieno.t (x integer) TABLESPACE ddt_piccolo");
}

}  // namespace prova
