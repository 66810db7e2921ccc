// A header text that is not UTF-8 (set by code or an import: the windows
// cannot type it) is refused by "Salva" with a message naming the field,
// on a SQLite file and on the test server alike; nothing is sent, the
// stored DDT stays as it was, and the same edit corrected then saves.
#include <memory>
#include <string>

#include "ddt/header/TestataProva.h"
#include "platform/dati/Transazioni.h"

namespace {

namespace demo = dati::demo;

class TestoNonValido : public prova::TestataProva {
 protected:
  std::string RifCli() {
    return Valore("Select RifCli from DdtTest Where Anno = 2026 AND NumRif = " +
                      std::to_string(demo::kDdtModificabile),
                  "RifCli");
  }

  void Prova(bool server) {
    std::unique_ptr<prova::DatabaseServer> srv;
    if (server && !ApriSuServer(srv)) GTEST_SKIP() << "DDT_PG_CONNECT non impostata: nessun server di prova";
    const std::string prima = RifCli();
    frmDdtTest& f = Mostra(demo::kDdtModificabile);
    const std::string campo = f.ogComPag().Campi("RifCli").Descrizione();
    ASSERT_FALSE(campo.empty());
    f.txt(90).SetText(std::string("Ordine \xff\xfe 12"));
    messaggi_.clear();
    risposte_.assign(8, 1);
    f.ogComPag().EseguiTasto("Salva");
    bool detto = false;
    for (const auto& m : messaggi_)
      detto = detto || (m.find(campo) != std::string::npos && m.find("caratteri non validi") != std::string::npos);
    EXPECT_TRUE(detto) << (messaggi_.empty() ? "nessun messaggio" : messaggi_.front());
    EXPECT_FALSE(MessaggioCon("Errore("));
    EXPECT_EQ(f.ogComPag().oiFlagOpe(), 1);
    EXPECT_EQ(dati::LivelloTransWorkspace(), 0);
    EXPECT_EQ(RifCli(), prima);
    EXPECT_EQ(f.txt(90).BackColor(), G().glColoreErrore);

    f.txt(90).SetText("Ordine 12 caffè");
    messaggi_.clear();
    f.ogComPag().EseguiTasto("Salva");
    EXPECT_FALSE(MessaggioCon("caratteri non validi"));
    EXPECT_EQ(RifCli(), "Ordine 12 caffè");
  }
};

TEST_F(TestoNonValido, IsRefusedNamingTheFieldOnSQLite) { Prova(false); }
TEST_F(TestoNonValido, IsRefusedNamingTheFieldOnTheServer) { Prova(true); }

}  // namespace
