// The silence watcher finds a connect's socket among those the connect
// opened, by what was open before it began. Another thread of the process
// (a proxy, a print or mail service) may close a socket in between, and the
// connect's socket then takes the number that socket had: the number was
// there before, the socket was not, and it must be watched all the same (it
// was not, once: a connect whose server went silent after the login waited
// a minute instead of the limit).
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/dati/MotoreOdbc.h"
#include "platform/dati/MotoreOdbc_Interno.h"

namespace {

// A server on 127.0.0.1 that takes connections and never says anything.
struct ServerMuto {
  int ascolto = -1;
  int porta = 0;
  ServerMuto() {
    ascolto = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (ascolto < 0 || bind(ascolto, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(ascolto, 4) != 0)
      return;
    socklen_t l = sizeof a;
    getsockname(ascolto, reinterpret_cast<sockaddr*>(&a), &l);
    porta = ntohs(a.sin_port);
  }
  ~ServerMuto() {
    if (ascolto >= 0) close(ascolto);
  }
  int Collega() const {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(porta));
    if (s >= 0 && connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
      close(s);
      return -1;
    }
    return s;
  }
};

// Waits until the watcher has shut the socket down, for at most `ms`.
bool ScadutaEntro(const dati::odbc::Vigilanza& v, int ms) {
  const auto fine = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!v.Scaduta()) {
    if (std::chrono::steady_clock::now() > fine) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

class VigilanzaSocket : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    limitePrima_ = dati::SilenzioServerMs();
    dati::ImpostaSilenzioServerMs(200);
  }
  void TearDown() override { dati::ImpostaSilenzioServerMs(limitePrima_); }
  int limitePrima_ = 0;
};

// A connect under way (its socket looked for as it shows), and one done
// (its socket taken at once): both watched, on a number closed meanwhile.
TEST_P(VigilanzaSocket, ASocketOnTheNumberOfOneClosedMeanwhileIsWatched) {
  const bool inConnessione = GetParam();
  ServerMuto server;
  ASSERT_GT(server.porta, 0);
  const int altro = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(altro, 0);
  const auto prima = dati::odbc::Vigilanza::Prima();
  dati::odbc::Vigilanza v;
  if (inConnessione) v.InConnessione(prima, server.porta);
  // the other thread's socket goes and the connect's takes its number, in
  // one step (the watching thread's own reads of the process's descriptors
  // could take a number left free)
  const int nuovo = server.Collega();
  ASSERT_GE(nuovo, 0);
  ASSERT_EQ(dup2(nuovo, altro), altro);
  close(nuovo);
  const int s = altro;
  if (!inConnessione) v.Segui(prima, server.porta);
  v.Entra();
  // the limit is 0.2 s; the watcher looks every 20 ms
  EXPECT_TRUE(ScadutaEntro(v, 5000)) << "the connect's socket was never watched";
  v.Esci();
  v.Lascia();
  close(s);
}

INSTANTIATE_TEST_SUITE_P(Connessione, VigilanzaSocket, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& i) {
                           return std::string(i.param ? "InConnessione" : "Connessa");
                         });

}  // namespace
