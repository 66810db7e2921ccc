// A line description no engine or print keeps as it is (a NUL or another
// control character pasted in, bytes that are not UTF-8) is refused by the
// line's "Salva" with the field's message, before anything is written, on a
// SQLite file and on the test server alike; the same line corrected then
// saves, a tab in it included.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ddt/lines/RigheProva.h"

namespace prova {
namespace {
using namespace dati::demo;

class TestoNonValidoRiga : public RigheProva {
 protected:
  // The user enters the shown description, types the text and leaves it.
  static void Scrivi(frmDDTDett& d, const std::string& testo) {
    d.txt_GotFocus(26);
    d.txt(26).SetText(testo);
    d.txt_LostFocus(26);
  }
  std::string Descrizione(const char* tabella) {
    return Valore(std::string("Select Descrizione from ") + tabella +
                      " Where Anno = 2026 And NumRif = 3 And RigDet = 2",
                  "Descrizione");
  }
  void Prova() {
    frmDDTDett& d = Righe(kDdtModificabile);
    auto& p = d.ogLinPag();
    p.EseguiTasto("Inizio");
    p.EseguiTasto("Successiva");
    ASSERT_EQ(d.txt(10).Text(), "2");
    const std::string righe = Lavoro(kDdtModificabile), prima = Descrizione("DdtDettApp");
    const std::string guasti[] = {std::string("Viti\0 lunghe", 12), std::string("Viti \x01 lunghe"),
                                  std::string("Viti \x1b lunghe"), std::string("Viti \xff lunghe")};
    for (const std::string& g : guasti) {
      SCOPED_TRACE(g.size());
      Scrivi(d, g);
      messaggi_.clear();
      EXPECT_NE(d.ButtonComando("Salva").ToString(), "");
      EXPECT_TRUE(MessaggioCon("Descrizione")) << (messaggi_.empty() ? std::string("-") : messaggi_.back());
      EXPECT_TRUE(MessaggioCon("caratteri non validi")) << (messaggi_.empty() ? std::string("-") : messaggi_.back());
      EXPECT_FALSE(MessaggioCon("Errore("));
      EXPECT_EQ(Lavoro(kDdtModificabile), righe);
      EXPECT_EQ(Descrizione("DdtDettApp"), prima);
      EXPECT_EQ(p.Stato(), 1);
    }
    Scrivi(d, "Viti lunghe\tzincate");
    messaggi_.clear();
    EXPECT_EQ(d.ButtonComando("Salva").ToString(), "") << (messaggi_.empty() ? "" : messaggi_.back());
    EXPECT_EQ(Descrizione("DdtDettApp"), "Viti lunghe\tzincate");
  }
};

TEST_F(TestoNonValidoRiga, IsRefusedWithTheFieldsMessageOnSQLite) { Prova(); }

class TestoNonValidoRigaServer : public TestoNonValidoRiga {
 protected:
  void SetUp() override {
    if (ConnessioneServer().empty()) GTEST_SKIP() << "DDT_PG_CONNECT non impostata: nessun server di prova";
    TestoNonValidoRiga::SetUp();
    ASSERT_TRUE(ApriSuServer(server_));
  }
  void TearDown() override {
    TestoNonValidoRiga::TearDown();
    db_.reset();
    server_.reset();
  }
  std::unique_ptr<DatabaseServer> server_;
};

TEST_F(TestoNonValidoRigaServer, IsRefusedWithTheFieldsMessageOnTheServer) { Prova(); }

}  // namespace
}  // namespace prova
