#pragma once
// The stand-in menu server run on a thread of the test, and the program's
// client connected to it as the menu connects a program it launched: for
// the tests of what the program asks of the menu (parameters, launches,
// events) without a menu process.
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/menu/ClientMenu.h"
#include "platform/menu/ServerMenu.h"

namespace prova {

class MenuSuThread {
 public:
  MenuSuThread() = default;
  MenuSuThread(const MenuSuThread&) = delete;
  MenuSuThread& operator=(const MenuSuThread&) = delete;
  ~MenuSuThread() { Ferma(); }

  // Starts the server of the settings file `ini` (whose [Menu] Id is `id`)
  // and connects the client as program `programma`; `primaDiConnettere`
  // gives the client what it must answer from the moment it connects.
  void Avvia(const std::string& ini, const std::string& id, const std::string& programma,
             const std::function<void(menu::ClientMenu&)>& primaDiConnettere = {}) {
    server = std::make_unique<menu::ServerMenu>(ini);
    server->Silenzioso(true);
    server->Avvia();
    thread_ = std::thread([this] { server->Esegui(); });
    server->PreparaLancio(&finestra);
    client = std::make_shared<menu::ClientMenu>();
    if (primaDiConnettere) primaDiConnettere(*client);
    client->Connetti(id, programma, finestra);
  }

  // The client leaves first, then the server stops: the order the menu
  // sees when a program ends. Safe to call again, or before any start.
  void Ferma() {
    if (client) client->Disconnetti();
    client.reset();
    if (server) {
      server->Ferma();
      if (thread_.joinable()) thread_.join();
      server.reset();
    }
  }

  std::unique_ptr<menu::ServerMenu> server;
  std::shared_ptr<menu::ClientMenu> client;
  // What the launch hands the program to find its window by.
  std::string finestra;

 private:
  std::thread thread_;
};

}  // namespace prova
