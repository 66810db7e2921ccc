// The header on the screen (Qt, offscreen) after the DDT it showed was
// deleted: a new DDT made as a user makes it, for the customer with a
// credit limit, saved, then "Cancella" confirmed. The cleared header shows
// nothing of it: every value label and every mark the read filled or
// showed is as the empty header had it when the window opened.
#include <QApplication>

#include <map>
#include <string>

#include "ddt/header/qt/QtTestata.h"
#include "ddt/header/frmDdtTest_Campi.h"
#include "ddt/lines/frmDDTDett.h"
#include "platform/qt/BackendQt.h"
#include "platform/qt/ProvaQt.h"

namespace {

namespace demo = dati::demo;

class SvuotataQt : public prova::TestataQt {
 protected:
  void TearDown() override {
    frmDDTDett::Rilascia();
    prova::TestataQt::TearDown();
  }
  // What every label of the window shows: its caption while it is shown
  // and has one. The mark of no source documents is the cleared header's
  // own.
  static std::map<std::string, std::string> Etichette(frmDdtTest& f) {
    std::map<std::string, std::string> m;
    for (const auto& c : f.Controlli()) {
      if (c->tipo() != ui::Tipo::Label || c->Name() == "labProv") continue;
      if (!c->Visible() || c->Caption().empty()) continue;
      m[c->Name() + "(" + std::to_string(c->Index()) + ")"] = c->Caption();
    }
    return m;
  }
  // The labels the cleared header shows otherwise than the empty one.
  static std::string Resti(const std::map<std::string, std::string>& vuota,
                           const std::map<std::string, std::string>& dopo) {
    std::string resti;
    for (const auto& [nome, testo] : dopo) {
      const auto v = vuota.find(nome);
      if (v == vuota.end() || v->second != testo)
        resti += nome + ": '" + testo + "' (empty header: " + (v == vuota.end() ? "nothing" : "'" + v->second + "'") +
                 ")\n";
    }
    return resti;
  }
};

TEST_F(SvuotataQt, AfterADeleteTheHeaderShowsNothingOfTheDeletedDdt) {
  frmDdtTest& f = Testata();
  ASSERT_EQ(f.oiLoadOk(), 1);
  EXPECT_TRUE(prova::AttendiAttiva(f));
  const auto vuota = Etichette(f);

  // A new DDT for Ferramenta Rossi (credit limit 5000), saved.
  ui::utente::Digita(f.txt(10), "0");
  ui::utente::BottoneBarra(f.C("tolComPag"), "Ricerca");
  ASSERT_EQ(f.ogComPag().oiFlagOpe(), 2);
  ui::utente::Digita(f.txt(40), demo::kDocDdt);
  ui::utente::Premi(f, ui::vbKeyTab);
  ui::utente::Digita(f.txt(80), demo::kContoCliente1);
  ui::utente::Premi(f, ui::vbKeyTab);
  prova::LasciaLavorare();
  ui::utente::BottoneBarra(f.C("tolComPag"), "Salva");
  prova::LasciaLavorare();
  if (frmDDTDett::Creata() && frmDDTDett::Istanza().Caricata()) {
    ui::utente::BottoneBarra(frmDDTDett::Istanza().tolLinPag(), "Chiudi");
    prova::LasciaLavorare();
  }
  ASSERT_EQ(f.ogComPag().oiFlagOpe(), 1);
  const std::string numero = f.txt(10).Text();
  ASSERT_NE(numero, "0");
  ASSERT_EQ(f.lab(80).Caption().substr(0, 10), "Ferramenta");
  ASSERT_TRUE(f.lab(CampiTest::kFido).Visible());
  ASSERT_FALSE(f.lab(CampiTest::kFido).Caption().empty());

  qt_.messaggi.clear();
  ui::utente::BottoneBarra(f.C("tolComPag"), "Cancella");
  prova::LasciaLavorare();
  ASSERT_EQ(Valore("Select Count(*) as N from DdtTest Where Anno = 2026 And NumRif = " + numero, "N"), "0")
      << (qt_.messaggi.empty() ? "" : qt_.messaggi.back());
  EXPECT_EQ(Resti(vuota, Etichette(f)), "");

  // The demo's editable DDT: totals, declaration of intent, lines.
  ASSERT_EQ(f.ogComPag().oiFlagOpe(), 0);
  f.txt(20).SetText("2026");
  ui::utente::Digita(f.txt(10), "3");
  ui::utente::BottoneBarra(f.C("tolComPag"), "Ricerca");
  prova::LasciaLavorare();
  ASSERT_EQ(f.ogComPag().oiFlagOpe(), 1);
  ASSERT_FALSE(f.lab(80).Caption().empty());
  ui::utente::BottoneBarra(f.C("tolComPag"), "Cancella");
  prova::LasciaLavorare();
  ASSERT_EQ(Valore("Select Count(*) as N from DdtTest Where Anno = 2026 And NumRif = 3", "N"), "0")
      << (qt_.messaggi.empty() ? "" : qt_.messaggi.back());
  EXPECT_EQ(Resti(vuota, Etichette(f)), "");
}

}  // namespace
