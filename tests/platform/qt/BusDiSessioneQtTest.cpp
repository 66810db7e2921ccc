// The start's judgement of the session bus: only where none can be reached
// and none could be started is the toolkit kept from trying.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/qt/Interno.h"
#include "support/CartellaTemp.h"

namespace {

// An environment variable set (or removed) for one scope, as it was after.
class Variabile {
 public:
  Variabile(const char* nome, const std::optional<std::string>& valore) : nome_(nome) {
    if (const char* v = std::getenv(nome)) prima_ = v;
    if (valore) ::setenv(nome, valore->c_str(), 1);
    else ::unsetenv(nome);
  }
  ~Variabile() {
    if (prima_) ::setenv(nome_, prima_->c_str(), 1);
    else ::unsetenv(nome_);
  }
  Variabile(const Variabile&) = delete;
  Variabile& operator=(const Variabile&) = delete;

 private:
  const char* nome_;
  std::optional<std::string> prima_;
};

}  // namespace

TEST(BusDiSessione, TriedForUnlessNoneCanBeReachedOrStarted) {
  prova::CartellaTemp dir("bus-sessione");
  const std::string conBus = dir.Percorso("run-con-bus"), senzaBus = dir.Percorso("run-senza-bus");
  std::filesystem::create_directories(conBus);
  std::filesystem::create_directories(senzaBus);
  // A listening socket named as the session bus's in the runtime folder.
  const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(s, 0);
  sockaddr_un ind{};
  ind.sun_family = AF_UNIX;
  const std::string bus = conBus + "/bus";
  ASSERT_LT(bus.size(), sizeof ind.sun_path);
  std::memcpy(ind.sun_path, bus.c_str(), bus.size() + 1);
  ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&ind), sizeof ind), 0);
  // A folder with a dbus-launch that can be run, one with a file of that
  // name that cannot.
  const std::string conLauncher = dir.Percorso("bin-con"), senzaLauncher = dir.Percorso("bin-senza");
  std::filesystem::create_directories(conLauncher);
  std::filesystem::create_directories(senzaLauncher);
  dir.Scrivi("bin-con/dbus-launch", "#!/bin/sh\nexit 1\n");
  std::filesystem::permissions(conLauncher + "/dbus-launch", std::filesystem::perms::owner_all);
  dir.Scrivi("bin-senza/dbus-launch", "not a program\n");
  std::filesystem::permissions(senzaLauncher + "/dbus-launch", std::filesystem::perms::owner_read);

  struct Caso {
    const char* nome;
    std::optional<std::string> indirizzo, runtime, path;
    bool irraggiungibile;
  };
  const Caso casi[] = {
      {"an address given", "unix:path=/nonexistent", senzaBus, senzaLauncher, false},
      {"the runtime folder's socket", std::nullopt, conBus, senzaLauncher, false},
      {"an empty address, the socket", "", conBus, senzaLauncher, false},
      {"dbus-launch along the PATH", std::nullopt, senzaBus, senzaLauncher + ":" + conLauncher, false},
      {"nothing: no address, socket or launcher", std::nullopt, senzaBus, senzaLauncher, true},
      {"no runtime folder, no PATH", std::nullopt, std::nullopt, std::nullopt, true},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    Variabile a("DBUS_SESSION_BUS_ADDRESS", c.indirizzo), r("XDG_RUNTIME_DIR", c.runtime), p("PATH", c.path);
    EXPECT_EQ(ui::qt::BusDiSessioneIrraggiungibile(), c.irraggiungibile);
  }
  ::close(s);
}
