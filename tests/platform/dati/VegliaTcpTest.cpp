// Every session the program opens on the server, its own, a reading one and
// a session apart (the presence's), asks both sides of its connection to
// find the other gone within two minutes: the server's side as the server
// shows it, the program's side as its kernel holds the socket.
#include <gtest/gtest.h>
#include <dirent.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/dati/MotoreOdbc.h"
#include "platform/dati/ServerDiProva.h"

using namespace dati;

namespace {

// This process's sockets connected to the port `porta`, by descriptor.
std::set<int> SocketVerso(int porta) {
  std::set<int> out;
  DIR* d = opendir("/proc/self/fd");
  if (!d) return out;
  while (const dirent* e = readdir(d)) {
    char* fine = nullptr;
    const long fd = std::strtol(e->d_name, &fine, 10);
    if (fine == e->d_name || *fine != '\0' || fd == dirfd(d)) continue;
    struct stat s{};
    if (fstat(static_cast<int>(fd), &s) != 0 || !S_ISSOCK(s.st_mode)) continue;
    sockaddr_storage a{};
    socklen_t l = sizeof a;
    if (getpeername(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&a), &l) != 0) continue;
    const int p = a.ss_family == AF_INET    ? ntohs(reinterpret_cast<const sockaddr_in&>(a).sin_port)
                  : a.ss_family == AF_INET6 ? ntohs(reinterpret_cast<const sockaddr_in6&>(a).sin6_port)
                                            : -1;
    if (p == porta) out.insert(static_cast<int>(fd));
  }
  closedir(d);
  return out;
}

int Opzione(int fd, int livello, int nome) {
  int v = -1;
  socklen_t l = sizeof v;
  return getsockopt(fd, livello, nome, &v, &l) == 0 ? v : -1;
}

// The server's settings of the session that runs it, with its process.
const char* kImpostazioni =
    "SELECT pg_backend_pid(), (SELECT string_agg(name || '=' || setting, ' ' ORDER BY name) FROM pg_settings"
    " WHERE name IN ('tcp_keepalives_idle', 'tcp_keepalives_interval', 'tcp_keepalives_count', 'tcp_user_timeout'))";

std::string Attese() {
  return "tcp_keepalives_count=" + std::to_string(kVegliaTcp.sonde) +
         " tcp_keepalives_idle=" + std::to_string(kVegliaTcp.inattivitaS) +
         " tcp_keepalives_interval=" + std::to_string(kVegliaTcp.intervalloS) +
         " tcp_user_timeout=" + std::to_string(kVegliaTcp.limiteMs);
}

}  // namespace

// Two minutes: the time a desk cut off keeps its DDTs and its presence is
// built on it (docs/menu-and-print.md), and the watch on a silent server
// keeps its own limit well within it.
TEST(VegliaTcp, TheServerFindsAPeerGoneWithinTwoMinutesOfItsLastTraffic) {
  EXPECT_EQ(PerditaRilevataMs(), 120000);
  EXPECT_LE(kVegliaTcp.limiteMs, PerditaRilevataMs());
  EXPECT_LT(SilenzioServerMs(), kVegliaTcp.inattivitaS * 1000);
}

TEST(VegliaTcp, EverySessionOfTheProgramAsksBothSidesOfItsConnection) {
  SALTA_SENZA_SERVER();
  prova::DatabaseServer db;
  const int porta = std::atoi(prova::AttributoConnessione(db.Connessione(), "PORT").c_str());
  ASSERT_GT(porta, 0);
  const std::set<int> prima = SocketVerso(porta);
  auto c = db.Apri(false);
  // The program's own session.
  const Risultato propria = c->Interroga(kImpostazioni);
  EXPECT_EQ(propria.righe.at(0).at(1).ToString(), Attese());
  // A reading session: a cursor's first read of its shape goes there.
  auto cursore = c->ApriCursore(kImpostazioni);
  std::vector<std::vector<vb::Variant>> righe;
  cursore->Leggi(1, righe);
  ASSERT_EQ(righe.size(), 1u);
  EXPECT_NE(righe[0].at(0).ToLong(), propria.righe.at(0).at(0).ToLong()) << "letto sulla sessione del programma";
  EXPECT_EQ(righe[0].at(1).ToString(), Attese());
  // A session apart, as the presence's.
  auto apparte = c->SessioneApparte("ddt-prova");
  ASSERT_TRUE(apparte);
  const Risultato a = apparte->Interroga(kImpostazioni);
  EXPECT_EQ(a.righe.at(0).at(1).ToString(), Attese());
  EXPECT_EQ(apparte->Interroga("SELECT current_setting('application_name')").righe.at(0).at(0).ToString().rfind(
                "ddt-prova", 0),
            0u);

  // The program's side: each socket the three opened.
  std::set<int> nuovi = SocketVerso(porta);
  for (int fd : prima) nuovi.erase(fd);
  EXPECT_EQ(nuovi.size(), 3u);
  for (int fd : nuovi) {
    SCOPED_TRACE("socket " + std::to_string(fd));
    EXPECT_EQ(Opzione(fd, SOL_SOCKET, SO_KEEPALIVE), 1);
    EXPECT_EQ(Opzione(fd, IPPROTO_TCP, TCP_KEEPIDLE), kVegliaTcp.inattivitaS);
    EXPECT_EQ(Opzione(fd, IPPROTO_TCP, TCP_KEEPINTVL), kVegliaTcp.intervalloS);
    EXPECT_EQ(Opzione(fd, IPPROTO_TCP, TCP_KEEPCNT), kVegliaTcp.sonde);
    EXPECT_EQ(Opzione(fd, IPPROTO_TCP, TCP_USER_TIMEOUT), kVegliaTcp.limiteMs);
  }
}

// What the connect text names is the administrator's: kept as written.
TEST(VegliaTcp, KeepaliveSettingsTheConnectTextNamesAreKept) {
  SALTA_SENZA_SERVER();
  prova::DatabaseServer db;
  const int porta = std::atoi(prova::AttributoConnessione(db.Connessione(), "PORT").c_str());
  const std::set<int> prima = SocketVerso(porta);
  auto c = ApriOdbc(db.Connessione() + ";KeepaliveTime=30;pqopt={keepalives_count=3}");
  std::set<int> nuovi = SocketVerso(porta);
  for (int fd : prima) nuovi.erase(fd);
  ASSERT_EQ(nuovi.size(), 1u);
  const int fd = *nuovi.begin();
  EXPECT_EQ(Opzione(fd, IPPROTO_TCP, TCP_KEEPIDLE), 30);
  EXPECT_EQ(Opzione(fd, IPPROTO_TCP, TCP_KEEPCNT), 3);
  EXPECT_EQ(Opzione(fd, IPPROTO_TCP, TCP_KEEPINTVL), kVegliaTcp.intervalloS);
  EXPECT_EQ(Opzione(fd, IPPROTO_TCP, TCP_USER_TIMEOUT), kVegliaTcp.limiteMs);
}
