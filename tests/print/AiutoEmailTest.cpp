// The look-up of the customers' e-mail addresses (the "..." beside the
// temporary recipient of the PDF/e-mail panel) on the services test
// company: the address of the e-mail cell picked, else the account's
// preferred one, and the column it came from.
#include <gtest/gtest.h>

#include <memory>

#include "platform/aiuti/DatiAiuti.h"
#include "print/AziendaUtilStampe.h"
#include "print/FrmSceltaStam.h"
#include "services/DittaAiuti.h"

namespace {

class AiutoEmail : public prova::DittaAiuti {
 protected:
  // Picks, in the next look-up window, the row of the account and the
  // column captioned `titolo` ("" the code).
  void Scegli(const std::string& conto, const std::string& titolo) {
    Finestra([=](aiuti::FinestraAiuto& w) {
      int riga = -1, col = 0;
      for (int r = 0; r < w.RigheMostrate(); ++r)
        if (w.Cella(r, 1) == conto) riga = r;
      for (int c = 0; c < w.NumColonne(); ++c)
        if (!titolo.empty() && w.TitoloColonna(c) == titolo) col = c;
      ASSERT_GE(riga, 0) << conto;
      w.dbgAiuto().VaiARiga(riga);
      w.dbgAiuto().SetCol(col);
      ui::utente::DoppioClic(w.dbgAiuto());
    });
  }
};

TEST_F(AiutoEmail, TheCellPickedOrThePreferredAddressWithItsColumn) {
  struct Caso {
    std::string predef, titolo, indirizzo;
    int colonna;
  };
  const std::vector<Caso> casi = {
      {"1", "Amministrativo", "ordini@rossi.it", 2},  // the e-mail cell picked
      {"1", "Principale", "rossi@esempio.it", 1},
      {"Amm", "", "ordini@rossi.it", 0},   // the code: the preferred kind
      {"2", "", "ordini@rossi.it", 0},
      {"Sped", "", "rossi@esempio.it", 0},  // an empty preferred one: Email
      {"9", "", "rossi@esempio.it", 0},     // above 4 counts as 4
      {"nessuno", "", "rossi@esempio.it", 0},
  };
  for (const Caso& c : casi) {
    ParPers("StAltro", "EmailPredef", c.predef);
    Txt(10).SetText("");
    Scegli("Ferramenta Rossi Srl", c.titolo);
    int col = -1;
    EXPECT_EQ(AziendaUtilStampe::AiutoEmailCliente(form_, 10, 113, 0, "x1", false, col), c.indirizzo)
        << c.predef << " " << c.titolo;
    EXPECT_EQ(col, c.colonna) << c.predef << " " << c.titolo;
    EXPECT_EQ(Txt(10).Text(), c.indirizzo);
  }
  // The captions come from the personal parameters of "Clienti".
  ParPers("Clienti", "DescEmailAmm", "Ufficio acquisti");
  Txt(10).SetText("");
  Scegli("Ferramenta Rossi Srl", "Ufficio acquisti");
  int col = -1;
  EXPECT_EQ(AziendaUtilStampe::AiutoEmailCliente(form_, 10, 113, 0, "x1", true, col), "ordini@rossi.it");
  EXPECT_EQ(col, 2);
  // pbNoScrivi: the field keeps what the look-up wrote, the account code.
  EXPECT_EQ(Txt(10).Text(), "04-01-0012");
}

TEST_F(AiutoEmail, OtherKeysOpenNothingAndAnEscapedLookUpAnswersEmpty) {
  int col = -1;
  EXPECT_EQ(AziendaUtilStampe::AiutoEmailCliente(form_, 10, 117, 0, "x1", false, col), "");
  EXPECT_EQ(col, 0);
  Finestra(Esc);
  Txt(10).SetText("a@b.it");
  EXPECT_EQ(AziendaUtilStampe::AiutoEmailCliente(form_, 10, 113, 0, "x1", false, col), "");
  EXPECT_EQ(Txt(10).Text(), "a@b.it");
}

TEST_F(AiutoEmail, TheButtonBesideTheTemporaryRecipientFillsItFromTheLookUp) {
  FrmSceltaStam::Servizi& s = FrmSceltaStam::Serv();
  s.Stampanti = [] { return std::vector<stampa::Stampante>{}; };
  s.LeggiListaStampanti = [](std::vector<std::string>& n, std::vector<std::string>& p) {
    n.clear();
    p.clear();
  };
  s.Capacita = [](const std::string&, const std::string&) { return FrmSceltaStam::Cassetti{}; };
  s.LeggiParEmail = [](const std::string&) { return vb::Variant(std::string()); };
  s.LeggiParMenu = [](const std::string&) { return vb::Variant(std::string()); };
  s.ScriviParMenu = [](const std::string&, const vb::Variant&) {};
  s.ParPers = [](const std::string&, const std::string&) { return std::string(); };
  s.OSPlatform = [] { return 1; };
  FrmSceltaStam& f = FrmSceltaStamGlob();
  f.Load();
  f.ogOpzSta = std::make_shared<stampa::OpzioniStampa>();
  f.Show();
  f.ComParIniPE_Click();
  ASSERT_TRUE(f.C("PicPdfEmail").Visible());
  Scegli("Ferramenta Rossi Srl", "Amministrativo");
  ui::utente::Clicca(f.C("ComHlp", 1520));
  EXPECT_EQ(f.txt(1520).Text(), "ordini@rossi.it");
  // F2 on the field itself does the same; the other fields have none.
  f.txt(1520).SetText("");
  Scegli("Ferramenta Rossi Srl", "Principale");
  int tasto = 113;
  f.KeyUp(f.txt(1520), tasto, 0);
  EXPECT_EQ(f.txt(1520).Text(), "rossi@esempio.it");
  f.KeyUp(f.txt(1005), tasto, 0);
  EXPECT_TRUE(backend_.ScriptFinito());
  f.Unload();
  f.ogOpzSta.reset();
  FrmSceltaStam::ServiziPredefiniti();
}

}  // namespace
