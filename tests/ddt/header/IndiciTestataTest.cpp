// The reads the header window makes at every move and the DDT list's first
// screen reach their rows through indexes, on SQLite and on the server: the
// sum of the amount already used under a declaration of intent (invoices,
// DDTs, orders of the customer and declaration), and the list in its
// date and number order for the working year, alone or for one customer,
// without reading the year's DDTs and sorting them.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ddt/header/ListaProva.h"
#include "fiscal/DichIntenti.h"
#include "platform/dati/DittaDemo.h"
#include "platform/dati/Schema.h"
#include "platform/dati/ServerDiProva.h"
#include "support/DittaSuMotore.h"

namespace {

// The engine's plan of a statement of the legacy dialect, one step a line.
std::string Piano(dati::GestDatabase& db, const std::string& conn, const std::string& sql) {
  const std::string tradotta = db.Traduci(conn, sql)->sql;
  dati::Connessione& m = db.Motore(conn);
  std::string piano;
  if (m.Tipo() == dati::TipoMotore::Server) {
    // A test company is small: told not to read tables whole nor to sort
    // when it can do otherwise, the server shows which indexes can serve.
    m.Esegui("SET enable_seqscan = off");
    m.Esegui("SET enable_sort = off");
    for (const auto& r : m.Interroga("EXPLAIN " + tradotta).righe) piano += r.at(0).ToString() + "\n";
    m.Esegui("RESET enable_seqscan");
    m.Esegui("RESET enable_sort");
  } else {
    for (const auto& r : m.Interroga("EXPLAIN QUERY PLAN " + tradotta).righe) piano += r.back().ToString() + "\n";
  }
  return piano;
}

struct Atteso {
  const char* indice;  // the index the plan must use (lower case on the server)
  bool ordinato;       // the order comes from the index: no sort
};

// Fails on a table read whole, a sort where the order is the index's, or
// the index not used.
void Verifica(dati::GestDatabase& db, const std::string& conn, const std::string& sql, const Atteso& a) {
  const std::string piano = Piano(db, conn, sql);
  const bool server = db.Motore(conn).Tipo() == dati::TipoMotore::Server;
  SCOPED_TRACE(sql + "\n" + piano);
  std::string indice = a.indice;
  if (server) indice = vb::LCase(indice);
  EXPECT_NE(piano.find(indice), std::string::npos);
  if (server) {
    EXPECT_EQ(piano.find("Seq Scan on ddttest"), std::string::npos);
    if (a.ordinato) {
      EXPECT_EQ(piano.find("Sort"), std::string::npos);
    }
  } else {
    EXPECT_EQ(piano.find("SCAN DdtTest"), std::string::npos);
    if (a.ordinato) {
      EXPECT_EQ(piano.find("TEMP B-TREE"), std::string::npos);
    }
  }
}

class IndiciTestata : public prova::ListaProva {
 protected:
  // The server's company, when DDT_PG_CONNECT gives one: the program then
  // works on it.
  bool SulServer() {
    if (prova::ConnessioneServer().empty()) return false;
    prova::PreparaDitta(prova::Motore::Server, server_, true);
    srv_ = std::make_shared<dati::GestDatabase>();
    connSrv_ = prova::CreaDitta(*srv_, server_.get(), "", true);
    G().goDbAzienda = srv_;
    G().gsConnAzienda = connSrv_;
    return true;
  }
  void TearDown() override {
    if (l_ && l_->Caricata()) l_->Unload();
    l_.reset();
    if (srv_) srv_->ChiudiDatabase(connSrv_);
    srv_.reset();
    prova::ListaProva::TearDown();
    server_.reset();
  }

  void DichiarazioniELista() {
    dati::GestDatabase& db = *G().goDbAzienda;
    const std::string& conn = G().gsConnAzienda;
    const bool server = db.Motore(conn).Tipo() == dati::TipoMotore::Server;
    // The index of the declaration's key alone, as companies made before
    // have it, then the schema laid again as the company's upgrade does.
    for (const char* tab : {"FatTest", "DdtTest", "OrdVenTest"})
      db.Motore(conn).Esegui(std::string("CREATE INDEX ix_") + (server ? vb::LCase(tab) : std::string(tab)) + "_dich ON " +
                             tab + " (GruppoCli, MastroCli, ContoCli, PdcDicIntenti)");
    dati::CreaSchema(db.Motore(conn), dati::SchemaDitta());
    for (const char* tipo : {"F", "D", "O"}) {
      const std::string tab = vb::UgualeTesto(tipo, "F") ? "FatTest" : vb::UgualeTesto(tipo, "D") ? "DdtTest" : "OrdVenTest";
      SCOPED_TRACE(tab);
      const std::string indice = "ix_" + tab + "_dichtot";
      // Each way of summing, and the documents with a payment discount, read
      // the index alone: a declaration's thousand documents cost a thousand
      // index entries, not a thousand header rows.
      for (const char* quale : {"D", "E", "M"}) {
        const std::string sql = DichIntenti::PrepSqlUtilizzato(tipo, quale);
        Verifica(db, conn, sql, {indice.c_str(), false});
        if (!server) {
          EXPECT_NE(Piano(db, conn, sql).find("COVERING INDEX " + indice), std::string::npos) << sql;
        }
      }
      Verifica(db, conn, DichIntenti::PrepSqlDocScontoPag(tab, tipo), {indice.c_str(), false});
      if (!server) {
        const std::string sql = DichIntenti::PrepSqlDocScontoPag(tab, tipo);
        EXPECT_NE(Piano(db, conn, sql).find("COVERING INDEX " + indice), std::string::npos) << sql;
      }
      // A company made before has its old index of the declaration's key
      // replaced, not kept beside the new one.
      const dati::Risultato vecchio =
          db.Motore(conn).Interroga(server ? "SELECT indexname FROM pg_indexes WHERE indexname = 'ix_" + vb::LCase(tab) + "_dich'"
                                           : "SELECT name FROM sqlite_master WHERE name = 'ix_" + tab + "_dich'");
      EXPECT_TRUE(vecchio.righe.empty());
    }
    // The list as it opens (the working year), then for one customer, and
    // the rows still those the criteria give.
    frmDdtTestLis& l = Lista();
    EXPECT_EQ(Cerca(), (std::vector<long>{1, 2, 3, 4}));
    Verifica(db, conn, l.osSql(), {"ix_DdtTest_data", true});
    l.txt(90).SetText("04-01-0013");
    l.cob(150).SetListIndex(3);
    EXPECT_EQ(Cerca(), (std::vector<long>{2}));
    Verifica(db, conn, l.osSql(), {"ix_DdtTest_cli", true});
    // A range of years keeps its rows, read and sorted.
    l.txt(90).SetText("");
    l.txt(10).SetText("2025");
    EXPECT_EQ(Cerca(), (std::vector<long>{1, 2, 3, 4}));
    EXPECT_EQ(l.osSql().find("DdtTest.Anno = "), std::string::npos) << l.osSql();
    EXPECT_NE(l.osSql().find("Anno >= 2025 And Anno <= 2026"), std::string::npos) << l.osSql();
    EXPECT_TRUE(messaggi_.empty()) << messaggi_.front();
  }

  std::unique_ptr<prova::DatabaseServer> server_;
  std::shared_ptr<dati::GestDatabase> srv_;
  std::string connSrv_;
};

TEST_F(IndiciTestata, DeclarationSumsAndTheListReadByIndexOnSQLite) { DichiarazioniELista(); }

TEST_F(IndiciTestata, DeclarationSumsAndTheListReadByIndexOnTheServer) {
  SALTA_SENZA_SERVER();
  ASSERT_TRUE(SulServer());
  DichiarazioniELista();
}

}  // namespace
