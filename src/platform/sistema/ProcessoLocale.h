#pragma once
// Who this program is on its machine, written on its document locks for the
// people who read who holds a document (the machine's name, the process id
// and the moment the process started), and the rule by which the lock rows
// of earlier builds, which record nothing more, are still judged: the boot
// of the machine and the start of the process since that boot, so that a
// process id used again is never taken for the program, and the machine's
// own id and the process namespace, so that a clone or a container is
// never taken for this machine. Whether a program of this build still runs
// is asked of its presence instead (platform/dati/Presenza.h): these ids
// lie on a clone made after its first boot, a machine without an id, a
// renamed host or a /proc that hides other accounts.
#include <string>

namespace vb::processi {

// The machine's host name; "" when it cannot be read.
std::string NomeMacchina();
// This process's id.
long IdProcesso();
// The start of process `pid` as seen from this process: this machine's id,
// its boot, this process's pid namespace and the start of `pid` since the
// boot ("2|<machine>|<boot>|<namespace>|<start ticks>", at most 80
// characters); "" when there is no such process.
std::string AvvioProcesso(long pid);

enum class StatoProcesso { Vivo, Finito, Ignoto };
// Why a process could not be told (Ignoto).
enum class Dubbio {
  Nessuno,
  SenzaDati,       // the machine, the id or the start not recorded
  AltraMacchina,   // recorded on a machine of another name
  StessoNome,      // a machine of this name but another machine id (a clone)
  AltriProcessi,   // this machine, another process namespace (a container)
  FormaPrecedente  // written by an earlier build without the machine's id
};
// Whether the process recorded as (machine, pid, start) still runs. Finito
// only when it verifiably does not: recorded on this very machine (its
// name and its machine id), in this process namespace, and either the
// machine was started again since or no process of that start holds the id
// now. Anything that cannot be told so is Ignoto, with why in `dubbio`.
StatoProcesso Verifica(const std::string& psMacchina, long plPid, const std::string& psAvvio,
                       Dubbio* dubbio = nullptr);

}  // namespace vb::processi
