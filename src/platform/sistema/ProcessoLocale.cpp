// Who this program is on its machine, written where others must later tell
// whether it is still running (the document locks): the code behind
// ProcessoLocale.h, where its purpose is told.
#include "platform/sistema/ProcessoLocale.h"

#include <sys/types.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <fstream>
#include <sstream>
#include <vector>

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

// The hexadecimal digits of an id, in lower case, the first `n` of them;
// "" when the text holds anything else.
std::string Cifre(const std::string& id, size_t n) {
  std::string r;
  for (char c : id) {
    if (c == '-') continue;
    if (!std::isxdigit(static_cast<unsigned char>(c))) return {};
    r += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return r.substr(0, n);
}

// The id the system gave this machine at its installation: another machine
// of the same name has another one, a clone made before its first boot too.
std::string IdMacchina() {
  for (const char* file : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
    const std::string id = Cifre(PrimaRiga(file), 32);
    if (id.size() == 32) return id;
  }
  return {};
}

// The boot, as recorded: half its digits tell one boot from another well
// enough and leave room in the column for the rest.
std::string AvvioMacchina() { return Cifre(IdAvvioMacchina(), 16); }

// The pid namespace this process sees the ids in ("pid:[4026531836]"):
// the number only.
std::string SpazioProcessi() {
  char testo[64] = {};
  const ssize_t n = ::readlink("/proc/self/ns/pid", testo, sizeof testo - 1);
  if (n <= 0) return {};
  const std::string s(testo, static_cast<size_t>(n));
  const size_t a = s.find('['), b = s.rfind(']');
  if (a == std::string::npos || b == std::string::npos || b <= a + 1) return {};
  const std::string numero = s.substr(a + 1, b - a - 1);
  return numero.find_first_not_of("0123456789") == std::string::npos ? numero : std::string();
}

constexpr const char* kForma = "2";

// The fields of a start as AvvioProcesso writes it; empty when the text is
// of another form.
std::vector<std::string> Campi(const std::string& avvio) {
  std::vector<std::string> campi;
  size_t da = 0;
  for (;;) {
    const size_t a = avvio.find('|', da);
    campi.push_back(avvio.substr(da, a == std::string::npos ? std::string::npos : a - da));
    if (a == std::string::npos) break;
    da = a + 1;
  }
  if (campi.size() != 5 || campi[0] != kForma) return {};
  return campi;
}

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
  return std::string(kForma) + "|" + IdMacchina() + "|" + AvvioMacchina() + "|" + SpazioProcessi() + "|" + tick;
}

StatoProcesso Verifica(const std::string& psMacchina, long plPid, const std::string& psAvvio, Dubbio* dubbio) {
  Dubbio nessuno = Dubbio::Nessuno;
  Dubbio& perche = dubbio ? *dubbio : nessuno;
  perche = Dubbio::Nessuno;
  auto ignoto = [&](Dubbio d) {
    perche = d;
    return StatoProcesso::Ignoto;
  };
  if (psMacchina.empty() || plPid <= 0 || psAvvio.empty()) return ignoto(Dubbio::SenzaDati);
  if (!UgualeTesto(psMacchina, NomeMacchina())) return ignoto(Dubbio::AltraMacchina);
  const std::vector<std::string> campi = Campi(psAvvio);
  if (campi.empty()) {
    // An earlier build wrote "<boot>/<start>", without the machine's id
    // nor the namespace: a process still seen at that start is alive,
    // nothing else can be told.
    const size_t barra = psAvvio.find('/');
    if (barra != std::string::npos && psAvvio.substr(0, barra) == IdAvvioMacchina() &&
        TickAvvio(plPid) == psAvvio.substr(barra + 1))
      return StatoProcesso::Vivo;
    return ignoto(Dubbio::FormaPrecedente);
  }
  for (const std::string& c : campi)
    if (c.empty()) return ignoto(Dubbio::SenzaDati);
  const std::string macchina = IdMacchina(), spazio = SpazioProcessi();
  if (macchina.empty() || campi[1] != macchina) return ignoto(Dubbio::StessoNome);
  if (spazio.empty() || campi[3] != spazio) return ignoto(Dubbio::AltriProcessi);
  // The machine was started again since: nothing of that time still runs.
  if (campi[2] != AvvioMacchina()) return StatoProcesso::Finito;
  const std::string ora = TickAvvio(plPid);
  return !ora.empty() && ora == campi[4] ? StatoProcesso::Vivo : StatoProcesso::Finito;
}

}  // namespace vb::processi
