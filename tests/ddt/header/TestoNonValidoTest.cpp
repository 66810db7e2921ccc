// A header text no engine or print keeps as it is (bytes that are not
// UTF-8, set by code or an import; a NUL or another control character
// pasted in) is refused by "Salva" with a message naming the field, on a
// SQLite file and on the test server alike; nothing is sent, the stored DDT
// stays as it was, and the same edit corrected then saves. Tabs and line
// ends are texts as any other.
#include <memory>
#include <string>

#include "ddt/header/TestataProva.h"
#include "platform/dati/Transazioni.h"

namespace {

namespace demo = dati::demo;

class TestoNonValido : public prova::TestataProva {
 protected:
  std::string Colonna(const std::string& colonna) {
    return Valore("Select " + colonna + " from DdtTest Where Anno = 2026 AND NumRif = " +
                      std::to_string(demo::kDdtModificabile),
                  colonna);
  }

  void Prova(bool server) {
    std::unique_ptr<prova::DatabaseServer> srv;
    if (server && !ApriSuServer(srv)) GTEST_SKIP() << "DDT_PG_CONNECT non impostata: nessun server di prova";
    struct Campo {
      int box;
      const char* colonna;
      const char* giusto;
    };
    // The reference to the customer's order, and the header's note.
    const Campo campi[] = {{90, "RifCli", "Ordine 12 caffè"}, {610, "Nota", "Consegna al retro\r\n\tdopo le 14"}};
    const std::string guasti[] = {std::string("Ordine \xff\xfe 12"), std::string("Ordine\0 12", 10),
                                  std::string("Ordine \x01 12"), std::string("\x1b[1mOrdine"),
                                  std::string("Ordine 12\x7f")};
    frmDdtTest& f = Mostra(demo::kDdtModificabile);
    for (const Campo& c : campi) {
      SCOPED_TRACE(c.colonna);
      const std::string prima = Colonna(c.colonna);
      const std::string campo = f.ogComPag().Campi(c.colonna).Descrizione();
      ASSERT_FALSE(campo.empty());
      for (const std::string& g : guasti) {
        SCOPED_TRACE(g.size());
        f.txt(c.box).SetText(g);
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
        EXPECT_EQ(Colonna(c.colonna), prima);
        EXPECT_EQ(f.txt(c.box).BackColor(), G().glColoreErrore);
      }
      f.txt(c.box).SetText(c.giusto);
      messaggi_.clear();
      f.ogComPag().EseguiTasto("Salva");
      EXPECT_FALSE(MessaggioCon("caratteri non validi"));
      EXPECT_EQ(Colonna(c.colonna), c.giusto);
      EXPECT_NE(f.txt(c.box).BackColor(), G().glColoreErrore);
    }
  }
};

TEST_F(TestoNonValido, IsRefusedNamingTheFieldOnSQLite) { Prova(false); }
TEST_F(TestoNonValido, IsRefusedNamingTheFieldOnTheServer) { Prova(true); }

}  // namespace
