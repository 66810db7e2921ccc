#pragma once
// The program's company for a sweep of the cut connection: a fresh copy of
// the demo company on the test server (FotoServer.h), the program reaching
// it through the proxy (ProxyTaglio.h), the test reading its rows on a
// connection of its own that does not go through the proxy.
#include <memory>
#include <string>

#include "common/Globali.h"
#include "platform/dati/DittaDemo.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/MotoreOdbc.h"
#include "platform/dati/ServerDiProva.h"
#include "support/DittaSuMotore.h"
#include "support/FotoServer.h"
#include "support/ProxyTaglio.h"

namespace prova {

// Before a sweep's first point: the settings its DDTs are made under (the
// demo company's document type, sizes kept, no declaration of intent by
// default), given to the fixture's `param` and `parPers`, the proxy in
// front of the test server and the demo company every point copies. False,
// nothing made, when no test server is set.
template <class Param, class ParPers>
inline bool PreparaTaglio(Param param, ParPers parPers, std::unique_ptr<ProxyTaglio>& proxy,
                          std::unique_ptr<ModelloDemo>& modello) {
  if (ConnessioneServer().empty()) return false;
  param("Fat.DocDdt", dati::demo::kDocDdt);
  param("Mag.GesTaglie", "S");
  parPers("Ddt", "DicIntentiValDef", "N");
  proxy = std::make_unique<ProxyTaglio>(std::stoi(AttributoConnessione(ConnessioneServer(), "PORT")));
  modello = std::make_unique<ModelloDemo>();
  return true;
}

// The engine's limit on a silent server made short while it lives, then
// put back: a sweep of the silence waits for it at every point.
class SilenzioBreve {
 public:
  explicit SilenzioBreve(int ms) : prima_(dati::SilenzioServerMs()) { dati::ImpostaSilenzioServerMs(ms); }
  ~SilenzioBreve() { dati::ImpostaSilenzioServerMs(prima_); }
  SilenzioBreve(const SilenzioBreve&) = delete;
  SilenzioBreve& operator=(const SilenzioBreve&) = delete;

 private:
  int prima_;
};

// The copy made (the one before dropped with `db`), the proxy counting from
// 0 again, and the copy made the program's company.
inline void ApriDittaAlProxy(ProxyTaglio& proxy, const ModelloDemo& modello, std::unique_ptr<DatabaseServer>& server,
                             std::unique_ptr<dati::Connessione>& diretta, std::shared_ptr<dati::GestDatabase>& db,
                             std::string& conn) {
  db.reset();
  // What the program held of the company before goes with it, as when a
  // program starts on a company: its locks were rows of that one.
  Globali& g = G();
  g.gmLockTenuti.clear();
  g.gvLockNonRilasciati.clear();
  g.gvLockPersi.clear();
  g.goRecLock.reset();
  g.gsKeyRecLock.clear();
  server = std::make_unique<DatabaseServer>(modello.Nome());
  diretta = server->Apri(false);
  db = std::make_shared<dati::GestDatabase>();
  proxy.Arma(0);
  conn = db->ApriDatabase("", {.connessione = proxy.Connessione(server->Connessione())});
  G().goDbAzienda = db;
  G().gsConnAzienda = conn;
}

}  // namespace prova
