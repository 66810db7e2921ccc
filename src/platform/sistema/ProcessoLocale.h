#pragma once
// Who this program is on its machine, written where others must later tell
// whether it is still running (the document locks): the machine's name, the
// process id and the moment the process started. The moment is the boot of
// the machine and the start of the process since that boot, so that a
// process id used again after the program died, or after the machine was
// restarted, is never taken for the program.
#include <string>

namespace vb::processi {

// The machine's host name; "" when it cannot be read.
std::string NomeMacchina();
// This process's id.
long IdProcesso();
// The start of process `pid` on this machine ("<boot id>/<start ticks>");
// "" when there is no such process.
std::string AvvioProcesso(long pid);

enum class StatoProcesso { Vivo, Finito, Ignoto };
// Whether the process recorded as (machine, pid, start) still runs. Only a
// process of this machine can be told: another machine's, or one recorded
// without its id or start, is Ignoto.
StatoProcesso Verifica(const std::string& psMacchina, long plPid, const std::string& psAvvio);

}  // namespace vb::processi
