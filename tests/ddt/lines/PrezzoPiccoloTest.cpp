// A stored price, small, negative or large, as the line window shows it in
// its box and in its grid: plain decimals, which the box's exit reads back.
// A line's price is an amount of four decimals, the company's prices kept
// at all four. The user passing through the price leaves the
// line as it was: no red, no refusal at the save, the price unchanged. On a
// SQLite file and on the test server.
#include <iostream>
#include <memory>
#include <string>

#include "ddt/lines/RigheProva.h"
#include "platform/linguaggio/Numeri.h"
#include "platform/ui/Griglia.h"
#include "platform/ui/Headless.h"

namespace {

namespace utente = ui::utente;

class PrezzoPiccolo : public prova::RigheProva {};

TEST_F(PrezzoPiccolo, AStoredSmallPricePassesThroughItsBoxAndCellUnchanged) {
  struct Caso {
    double prezzo;
    const char* mostrato;
  };
  const Caso casi[] = {
      {0.0001, "0,0001"},
      {-0.0002, "-0,0002"},
      {0.0005, "0,0005"},
      {1234.5678, "1.234,5678"},
      {123456789012.3456, "123.456.789.012,3456"},
  };
  std::unique_ptr<prova::DatabaseServer> server;
  for (bool suServer : {false, true}) {
    SCOPED_TRACE(suServer ? "server" : "SQLite");
    for (const Caso& c : casi) {
      SCOPED_TRACE(c.mostrato);
      if (!DittaNuova(suServer, server)) {
        std::cout << "DDT_PG_CONNECT non impostata: il caso sul server saltato\n";
        break;
      }
      // Prices of the euro kept at four decimals.
      Sql("Update Monete Set NumDecGest = 4 Where Moneta = 'Euro'");
      const std::string riga = " Where Anno = 2026 And NumRif = " + std::to_string(dati::demo::kDdtModificabile) +
                               " And RigDet = 1";
      Sql("Update DdtDett Set ValUnitario = " + vb::TestoDoubleSql(c.prezzo) + riga);
      frmDDTDett& d = Righe(dati::demo::kDdtModificabile);
      Vai(d, 1);
      messaggi_.clear();
      ui::Controllo& prezzo = d.txt(CampiDett::kValUnitario);
      EXPECT_EQ(prezzo.Text(), c.mostrato);
      // The grid's cell shows the number, never its exponent form.
      auto& g = static_cast<ui::Griglia&>(d.C("dbgRiga"));
      for (int col = 0; col < g.NumColonne(); ++col) {
        if (!vb::UgualeTesto(g.Colonna(col).DataField, "ValUnitario")) continue;
        EXPECT_EQ(g.TestoCella(col).find_first_of("eE"), std::string::npos) << g.TestoCella(col);
        EXPECT_EQ(g.TestoModificaCella(-1, col), vb::Currency::FromDouble(c.prezzo).ToString());
      }
      ASSERT_TRUE(utente::Fuoco(prezzo));
      EXPECT_EQ(prezzo.Text().find_first_of("eE"), std::string::npos) << prezzo.Text();
      ASSERT_TRUE(utente::Fuoco(d.txt(CampiDett::kQta)));
      EXPECT_NE(prezzo.BackColor(), G().glColoreErrore);
      EXPECT_EQ(prezzo.Text(), c.mostrato);
      EXPECT_EQ(d.ogLinPag().VerificaRiga(false), "");
      EXPECT_EQ(d.ogLinPag().EseguiTasto("Salva"), "");
      for (const auto& m : messaggi_) ADD_FAILURE() << m;
      EXPECT_EQ(vb::Currency::FromDouble(prova::PrimoNumero(*db_, conn_, "Select ValUnitario As V From DdtDettApp" + riga)),
                vb::Currency::FromDouble(c.prezzo));
      d.Unload();
    }
  }
}

}  // namespace
