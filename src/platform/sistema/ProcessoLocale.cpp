// Who this program is on its machine, written where others must later tell
// whether it is still running (the document locks): the code behind
// ProcessoLocale.h, where its purpose is told.
#include "platform/sistema/ProcessoLocale.h"

#include <sys/types.h>
#include <unistd.h>

#include <climits>
#include <fstream>
#include <sstream>

#include "platform/linguaggio/Testo.h"

namespace vb::processi {

namespace {

std::string PrimaRiga(const std::string& file) {
  std::ifstream in(file);
  std::string riga;
  std::getline(in, riga);
  while (!riga.empty() && (riga.back() == '\n' || riga.back() == '\r' || riga.back() == ' ')) riga.pop_back();
  return riga;
}

// Changes at every boot of the machine.
std::string IdAvvioMacchina() { return PrimaRiga("/proc/sys/kernel/random/boot_id"); }

// Field 22 of /proc/<pid>/stat: the start of the process in clock ticks
// since boot; "" for a process that has ended and waits only to be reaped
// (state Z or X). The name in brackets may hold blanks and brackets: the
// fields are counted from the last closing bracket.
std::string TickAvvio(long pid) {
  const std::string stat = PrimaRiga("/proc/" + std::to_string(pid) + "/stat");
  const size_t chiusa = stat.rfind(')');
  if (chiusa == std::string::npos) return {};
  std::istringstream resto(stat.substr(chiusa + 1));
  std::string stato, campo;
  if (!(resto >> stato) || stato == "Z" || stato == "X") return {};
  for (int n = 4; n <= 22; ++n)
    if (!(resto >> campo)) return {};
  return campo;
}

}  // namespace

std::string NomeMacchina() {
  char nome[HOST_NAME_MAX + 1] = {};
  if (gethostname(nome, sizeof nome - 1) != 0) return {};
  return nome;
}

long IdProcesso() { return static_cast<long>(getpid()); }

std::string AvvioProcesso(long pid) {
  if (pid <= 0) return {};
  const std::string tick = TickAvvio(pid);
  if (tick.empty()) return {};
  return IdAvvioMacchina() + "/" + tick;
}

StatoProcesso Verifica(const std::string& psMacchina, long plPid, const std::string& psAvvio) {
  if (psMacchina.empty() || plPid <= 0 || psAvvio.empty()) return StatoProcesso::Ignoto;
  if (!UgualeTesto(psMacchina, NomeMacchina())) return StatoProcesso::Ignoto;
  const size_t barra = psAvvio.find('/');
  if (barra == std::string::npos) return StatoProcesso::Ignoto;
  // The machine was started again since: nothing of that time still runs.
  if (psAvvio.substr(0, barra) != IdAvvioMacchina()) return StatoProcesso::Finito;
  const std::string ora = AvvioProcesso(plPid);
  if (ora.empty()) return StatoProcesso::Finito;
  return ora == psAvvio ? StatoProcesso::Vivo : StatoProcesso::Finito;
}

}  // namespace vb::processi
