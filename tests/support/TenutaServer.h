#pragma once
// Data another user's session holds on the test server: psql, a program of
// its own as another user's would be, runs the statements that take the
// hold (LOCK TABLE, SELECT ... FOR UPDATE) in one transaction and keeps it
// for the time given, unless the test ends it first. Its session shows on
// the server as "psql", as any such program's would.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/dati/Motore.h"
#include "platform/dati/ServerDiProva.h"

extern char** environ;

namespace prova {

class TenutaServer {
 public:
  // `connessione`: the connect text of the database (DatabaseServer::Connessione);
  // `osserva`: a connection of the test to the same database, never through
  // a proxy, that looks at the server's sessions.
  TenutaServer(std::string connessione, dati::Connessione& osserva)
      : connessione_(std::move(connessione)), osserva_(osserva) {}
  ~TenutaServer() { Rilascia(); }
  TenutaServer(const TenutaServer&) = delete;
  TenutaServer& operator=(const TenutaServer&) = delete;

  // The hold made ready, not yet taken: psql started and connected, its
  // transaction begun and waiting at a gate the observing session keeps
  // shut (an advisory lock of its own), `istruzioni` to follow once the gate
  // opens, the hold then kept `perMs` at most. Done before the program's
  // action: psql's start, its login and its first statement take seconds on
  // a busy machine, and done from a point of the action (on the proxy's
  // thread, which forwards nothing meanwhile) they were time the program
  // spent waiting on the server, a hold told as a server gone silent. False
  // when psql ended or never came to the gate (within a minute: only a psql
  // that cannot start takes that long).
  bool Prepara(const std::vector<std::string>& istruzioni, int perMs) {
    Rilascia();
    osserva_.Interroga("SELECT pg_advisory_lock(" + std::string(kCancello) + ")");
    cancelloChiuso_ = true;
    const std::string conninfo = "host=" + AttributoConnessione(connessione_, "SERVER") +
                                 " port=" + AttributoConnessione(connessione_, "PORT") +
                                 " dbname=" + AttributoConnessione(connessione_, "DATABASE") +
                                 " user=" + AttributoConnessione(connessione_, "UID");
    std::vector<std::string> arg{"psql", "-X", "-q", "-v", "ON_ERROR_STOP=1", "-1", "-d", conninfo,
                                 "-c", "SELECT pg_advisory_xact_lock(" + std::string(kCancello) + ")"};
    for (const std::string& i : istruzioni) {
      arg.push_back("-c");
      arg.push_back(i);
    }
    arg.push_back("-c");
    arg.push_back("SELECT pg_sleep(" + std::to_string(perMs / 1000.0) + ")");
    std::vector<std::string> amb;
    for (char** e = environ; *e; ++e)
      if (std::string(*e).rfind("PGPASSWORD=", 0) != 0 && std::string(*e).rfind("PGAPPNAME=", 0) != 0) amb.push_back(*e);
    amb.push_back("PGPASSWORD=" + AttributoConnessione(connessione_, "PWD"));
    amb.push_back("PGAPPNAME=psql");
    std::vector<char*> argv, envp;
    for (auto& a : arg) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& a : amb) envp.push_back(a.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // Its end, when the test ends it, is no news.
    posix_spawn_file_actions_addopen(&fa, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    if (posix_spawnp(&pid_, "psql", &fa, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&fa);
    if (pid_ <= 0) return false;
    return Finche([this] { return AlCancello(); }, 60);
  }

  // The hold taken (made ready by Prepara): the gate opened, psql's
  // statements run at once on the server. Returns once the session holds
  // its data or waits for them (a statement of the program's transaction
  // may hold one of them: the hold follows as soon as it ends). Must not
  // wait on the program; the server alone has work to do here.
  bool Prendi() {
    if (pid_ <= 0 || !cancelloChiuso_) return false;
    inizio_ = std::chrono::steady_clock::now();
    osserva_.Interroga("SELECT pg_advisory_unlock(" + std::string(kCancello) + ")");
    cancelloChiuso_ = false;
    return Finche([this] { return Tiene(); }, 60);
  }

  // Both at once, for a hold taken before the action.
  bool Prendi(const std::vector<std::string>& istruzioni, int perMs) { return Prepara(istruzioni, perMs) && Prendi(); }

  // The session holds its data, or waits for them, now (not at the gate).
  bool Tiene() {
    const auto r = osserva_.Interroga(
        "SELECT count(*)::int FROM pg_stat_activity WHERE datname = current_database() AND application_name = 'psql'"
        " AND state = 'active' AND ((wait_event_type = 'Lock' AND wait_event <> 'advisory')"
        " OR query LIKE 'SELECT pg_sleep%')");
    return !r.righe.empty() && r.righe[0][0].ToLong() > 0;
  }

  // When the hold was asked for.
  std::chrono::steady_clock::time_point Inizio() const { return inizio_; }

  // The hold let go, its session ended; once this returns nothing of it is left.
  void Rilascia() {
    if (cancelloChiuso_) {
      try {
        osserva_.Interroga("SELECT pg_advisory_unlock_all()");
      } catch (...) {
        // Its session ends with the test.
      }
      cancelloChiuso_ = false;
    }
    if (pid_ <= 0) return;
    try {
      osserva_.Interroga(
          "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = current_database()"
          " AND application_name = 'psql'");
    } catch (...) {
      // The program ends anyway below, and its session with it.
    }
    const auto fine = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (waitpid(pid_, nullptr, WNOHANG) != pid_) {
      if (std::chrono::steady_clock::now() >= fine) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    pid_ = -1;
    // Its session gone from the server too.
    for (int i = 0; i < 500; ++i) {
      const auto r = osserva_.Interroga(
          "SELECT count(*)::int FROM pg_stat_activity WHERE datname = current_database() AND application_name = 'psql'");
      if (r.righe.empty() || r.righe[0][0].ToLong() == 0) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

 private:
  // The gate's key, an advisory lock of the test's database alone.
  static constexpr const char* kCancello = "727171";

  // psql waits at the gate.
  bool AlCancello() {
    const auto r = osserva_.Interroga(
        "SELECT count(*)::int FROM pg_stat_activity WHERE datname = current_database() AND application_name = 'psql'"
        " AND wait_event_type = 'Lock' AND wait_event = 'advisory'");
    return !r.righe.empty() && r.righe[0][0].ToLong() > 0;
  }

  // Until `condizione` holds (true), psql ends or `secondi` pass (false);
  // the limit only keeps a psql that cannot work from hanging the test.
  template <class F>
  bool Finche(F condizione, int secondi) {
    const auto fine = std::chrono::steady_clock::now() + std::chrono::seconds(secondi);
    while (std::chrono::steady_clock::now() < fine) {
      if (condizione()) return true;
      if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
        pid_ = -1;
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }

  std::string connessione_;
  dati::Connessione& osserva_;
  pid_t pid_ = -1;
  std::chrono::steady_clock::time_point inizio_{};
  bool cancelloChiuso_ = false;
};

}  // namespace prova
