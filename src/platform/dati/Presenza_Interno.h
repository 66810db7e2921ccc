#pragma once
// Between the presence's core (Presenza.cpp) and its engines
// (Presenza_File.cpp, Presenza_Server.cpp).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/dati/Motore.h"
#include "platform/dati/Presenza.h"

namespace dati::presenza {

// One presence held on one database, released with the object.
class Tenuta {
 public:
  virtual ~Tenuta() = default;
  // The server's clock now, as last read (OraServer).
  virtual std::optional<double> OraServer() const { return std::nullopt; }
  // The program took its own connection up again after the server dropped
  // it: the presence's session most likely went the same way, and is taken
  // up again now rather than at its next round.
  virtual void Sveglia() {}
  // On a file: which presence file the byte is held on now (it moves to the
  // file that has the name when that one is replaced).
  virtual std::string Identita() const { return {}; }
  // On the server: whether the rows went unstamped for longer than a round,
  // and the program's own stamp of them done.
  virtual bool TimbroScaduto() const { return false; }
  // On the server: the presence held by the program's own connection `c`
  // too, when it is not yet and `c` stands outside the user's work.
  virtual void SullaConnessione(Connessione& c) { (void)c; }
  virtual void Timbrato() {}
  // How many times the presence was held again after the server had let it
  // go (its sessions ended: a restart, an administrator, a network that
  // came back after the server gave the program up).
  virtual long Riprese() const { return 0; }
  // On the server: why its own session could not be opened, the last time
  // it was tried ("" opened, or on a file).
  virtual std::string SessioneNegata() const { return {}; }
};

// Takes a presence on the database of `c`, with `gettone` or, when that
// one is held already, with another it writes back; `testo`'s token is
// rewritten with it. Nothing when it cannot be held (why in `causa`).
std::unique_ptr<Tenuta> TieniFile(Connessione& c, uint64_t& gettone, std::string& causa);
std::unique_ptr<Tenuta> TieniServer(Connessione& c, uint64_t& gettone, const std::string& contenitore,
                                    std::string& causa);

// Whether the presence `gettone` is held, asked on `c`. The file: nothing
// when it cannot be read. The server: its clock now too.
struct SulFile {
  std::optional<bool> tenuta;  // nothing when it cannot be read
  std::string identita;        // of the presence file read ("" none there)
  std::string identitaVecchia;  // the same as an earlier build wrote it
};
SulFile TenutaFile(Connessione& c, uint64_t gettone);
struct SulServer {
  bool tenuta = false;
  double ora = 0;
};
SulServer TenutaServer(Connessione& c, uint64_t gettone);

}  // namespace dati::presenza
