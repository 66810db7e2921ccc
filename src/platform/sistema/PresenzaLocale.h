#pragma once
// A program's presence as the operating system keeps it: a lock on a byte
// of a file, held from the moment it is taken until the program ends,
// however it ends (closed, killed, crashed, its machine switched off), and
// released by the kernel, never by the program's own last words. Whether a
// program still runs is asked of that lock, never of its machine's name,
// ids or /proc: those lie on a disk clone, in a container, after a renamed
// host or under hidepid.
//
// The locks are open-file-description locks: they belong to the open file,
// not to the process, so that another descriptor of the same file in the
// same program (a check of its own presence) does not drop them, and a
// child started with a new program (close-on-exec) does not keep them.
// They are seen alike across process namespaces and accounts on one
// kernel and, where the share supports locks (as the file engine itself
// needs), across machines.
//
// Two places hold them: a file beside the company file, one byte a program
// (Luchetto), and a folder of this machine, one file a program
// (PresenzaQui): the second tells a program of this machine gone at once,
// whatever its database.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace vb::presenza {

// 62 random bits, never 0: a program's presence, unique while it lives.
uint64_t NuovoGettone();
// The token as sixteen hexadecimal digits, and back (nothing when the text
// is no token).
std::string Esadecimale(uint64_t gettone);
std::optional<uint64_t> DaEsadecimale(const std::string& testo);

enum class Stato {
  Tenuto,  // the lock is held: its program runs
  Libero,  // free: its program has ended
  Ignoto   // the file cannot be read here (rights, a share gone)
};

// A lock on the byte at `posizione` of a file, held while the object lives.
class Luchetto {
 public:
  ~Luchetto();
  Luchetto(const Luchetto&) = delete;
  Luchetto& operator=(const Luchetto&) = delete;

  // Opens `file` (made when missing, readable and writable as `modello`'s
  // rights allow, or as the umask does when `modello` is empty) and takes
  // the byte at `posizione`. Nothing when the byte is held already
  // (`errore` EAGAIN) or the file cannot be opened for writing (`errore`
  // the system's errno).
  static std::unique_ptr<Luchetto> Prendi(const std::string& file, uint64_t posizione,
                                          const std::string& modello, int* errore = nullptr);

  // Which file the lock is on (IdentitaFile): the file that had the name
  // when the lock was taken, whatever has the name now.
  std::string Identita() const;
  // The same, written into the file first when it has none (a presence
  // file just made): "" when it cannot be written.
  std::string Marca();

 private:
  Luchetto(int fd, uint64_t generazione) : fd_(fd), generazione_(generazione) {}
  int fd_;
  uint64_t generazione_;
};

// Whether the byte at `posizione` of `file` is held by any open file,
// this program's own included. A file that is not there holds nothing.
Stato StatoLuchetto(const std::string& file, uint64_t posizione);

// Which file a name stands for: the identity the first program that
// opened it wrote into it (Luchetto::Marca), which no chmod, chown, touch
// or other machine's view of the file changes, and which a file made
// again under the name does not have. Nothing when no file has the name,
// it cannot be read, or it holds no identity yet.
std::optional<std::string> IdentitaFile(const std::string& file);
// StatoLuchetto, and the identity of the very file asked (one opening of
// it: a name that moves to another file between the two is not mixed up).
struct StatoConIdentita {
  Stato stato = Stato::Ignoto;
  std::string identita;  // "" when no file has the name, or it holds none
  // As an earlier build told it (its inode and times): the rows that build
  // wrote name the file so.
  std::string identitaVecchia;
};
StatoConIdentita StatoLuchettoDi(const std::string& file, uint64_t posizione);

// The folder where this machine's programs keep their own presence file:
// DDT_PRESENZE_DIR when set, else /dev/shm/ddt-presenze (emptied at each
// start of the machine), else /tmp/ddt-presenze. Made on first use, open
// to every account as /tmp is (sticky).
std::string CartellaQui();

// This program's presence file in CartellaQui(), held while it lives.
class PresenzaQui {
 public:
  ~PresenzaQui();
  PresenzaQui(const PresenzaQui&) = delete;
  PresenzaQui& operator=(const PresenzaQui&) = delete;
  // Nothing when the folder cannot be written (the engine's presence then
  // stands alone).
  static std::unique_ptr<PresenzaQui> Prendi(uint64_t gettone);

 private:
  explicit PresenzaQui(std::unique_ptr<Luchetto> l) : luchetto_(std::move(l)) {}
  std::unique_ptr<Luchetto> luchetto_;
};

// The presence `gettone` as this machine sees it: nothing when its file is
// not here (a program of another machine, of a container with a folder of
// its own, or of this machine before it was started again); else held or
// free, for certain.
std::optional<Stato> StatoQui(uint64_t gettone);

// Where this program runs, when that is a container: "" when it is not
// one; its name (the engine's short id, or the name the manager gave it)
// or, when none can be read, "?" .
std::string Contenitore();

}  // namespace vb::presenza
