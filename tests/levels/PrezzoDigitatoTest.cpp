// A level row typed in the list editor of a new line, as the user types
// it: the article, Tab (the keyboard on the line's first level code),
// "Livelli", the row's codes, quantity and price, "Salva", "Chiudi". What
// was typed is what the row and the line store, with no question on the
// way: the price of the row (never the list's, searched again), the line's
// amount from it and the footer with it, the codes as the level table
// spells them; a colour the table does not have is told on the status
// panel as the box is left (the editor refuses no row for it). The codes typed
// on the line's own panel likewise. On the company file and on the test
// server.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "levels/LivelliProva.h"
#include "platform/linguaggio/Testo.h"
#include "platform/ui/Headless.h"

namespace prova {
namespace {
using namespace dati::demo;

class PrezzoDigitato : public LivelliProva {
 protected:
  // DDT 3's lines, a new line of the shirt typed and left with Tab, then
  // "Livelli": the line is stored first and the editor opens on it.
  frmDDtDeLiv& NuovaRigaConLivelli(frmDDTDett& d) {
    d.obLivGestTab = false;
    NuovaRiga(d);
    ui::utente::Digita(d.txt(20), kArticoloTaglie);
    ui::utente::Premi(d, ui::vbKeyTab);
    EXPECT_EQ(d.ActiveControl(), &d.txt(21));
    d.ButtonComando("Livelli");
    RigheProva::Tick(d);
    EXPECT_TRUE(d.mfrmDeLiv) << vb::Join(messaggi_, " / ");
    frmDDtDeLiv& f = *d.mfrmDeLiv;
    Tick(f);
    return f;
  }
  // A box of the editor typed into and left for the next one, as Tab does.
  static void Batti(frmDDtDeLiv& f, int n, const std::string& testo, int dopo) {
    ui::utente::Fuoco(f.txt(n));
    f.txt(n).SetText("");
    ui::utente::Digita(f.txt(n), testo);
    ui::utente::Fuoco(f.txt(dopo));
  }
  // The new line's stored column, its level rows' (the one row's).
  std::string Dett(const std::string& colonna) {
    return Valore("Select " + colonna + " as v from DdtDettApp Where Anno = 2026 And NumRif = 3 And RigLiv = " +
                      rigLiv_,
                  "v");
  }
  std::string Liv(const std::string& colonna) {
    return Valore("Select " + colonna + " as v from DdtLivApp Where Anno = 2026 And NumRif = 3 And RigLiv = " +
                      rigLiv_,
                  "v");
  }
  std::string rigLiv_;
  std::string Totale() {
    return Valore("Select Sum(ValTotale) as v from DdtDettApp Where Anno = 2026 And NumRif = 3 And TipoRiga = 'A'"
                  " And Omaggio = 'N'",
                  "v");
  }

  void Prova() {
    struct Caso {
      const char* nome;
      const char* liv1;
      const char* liv2;
      bool valido;
    };
    const Caso casi[] = {
        {"codes as the table has them", "M", "ROS", true},
        {"codes typed in lower case", "m", "ros", true},
        {"a colour the table does not have", "M", "ROZ", false},
    };
    for (const Caso& c : casi) {
      SCOPED_TRACE(c.nome);
      frmDDTDett& d = Righe(kDdtModificabile);
      const double totalePrima = Num(Totale());
      frmDDtDeLiv& f = NuovaRigaConLivelli(d);
      ASSERT_EQ(f.ogLinPag().Stato(), 2);
      rigLiv_ = f.osRigLiv;
      Batti(f, 30, c.liv1, 40);
      Batti(f, 40, c.liv2, 50);
      if (c.valido) {
        // Left, each code takes the table's spelling.
        EXPECT_EQ(f.txt(30).Text(), kTagliaM);
        EXPECT_EQ(f.txt(40).Text(), kColoreRosso);
      } else {
        // Kept as typed, marked, and told as it is left.
        EXPECT_EQ(f.txt(40).Text(), "ROZ");
        EXPECT_EQ(f.txt(40).BackColor(), G().glColoreErrore);
        EXPECT_EQ(f.TestoPannello(), "Codice Livello non valido");
      }
      // The list's price, found for the pair, typed over.
      const double listino = Num(f.txt(60).Text());
      Batti(f, 50, "2", 60);
      Batti(f, 60, "12,5", 70);
      const double importo = Num(f.txt(70).Text());
      messaggi_.clear();
      const std::string esito = f.ButtonComando("Salva");
      Tick(f);
      if (!c.valido) {
        frmDDTDett::Rilascia();
        continue;
      }
      ASSERT_EQ(esito, "") << vb::Join(messaggi_, " / ");
      EXPECT_NE(listino, 12.5);
      EXPECT_EQ(Liv("Livello1") + "/" + Liv("Livello2"), std::string(kTagliaM) + "/" + kColoreRosso);
      EXPECT_EQ(Num(Liv("ValUnitario")), 12.5);
      // Closed: the line takes the row as typed and asks nothing.
      risposteBox_ = {vb::vbYes};
      ui::utente::BottoneBarra(f.C("tolLinPag"), "Chiudi");
      RigheProva::Tick(d);
      EXPECT_FALSE(d.mfrmDeLiv);
      EXPECT_FALSE(MessaggioCon("Salvare le modifiche?")) << vb::Join(messaggi_, " / ");
      EXPECT_EQ(risposteBox_.size(), 1u);
      EXPECT_EQ(Num(Dett("Qta")), 2);
      EXPECT_EQ(Num(Dett("ValUnitario")), 12.5);
      EXPECT_EQ(Num(Dett("ValTotale")), importo);
      EXPECT_EQ(Num(Liv("ValTotale")), importo);
      EXPECT_EQ(Num(Liv("ValUnitario")), 12.5);
      EXPECT_EQ(Liv("Livello1") + "/" + Liv("Livello2"), std::string(kTagliaM) + "/" + kColoreRosso);
      EXPECT_EQ(Liv("Count(*)"), "1");
      // 2 x 12,5 less the customer's discount, and the footer with it.
      EXPECT_NEAR(importo, 2 * 12.5 * (1 - Num(kScontoCliente3) / 100), 0.005);
      EXPECT_NEAR(Num(Totale()), totalePrima + importo, 0.005);
      EXPECT_NEAR(Num(d.lab(CampiDett::kTotaleMerce).Caption()), totalePrima + importo, 0.005);
      frmDDTDett::Rilascia();
    }
    // On the line's own panel: the codes typed in lower case, left with
    // Tab, then the quantity, "Salva": the line's one row holds them as
    // the table does.
    frmDDTDett& d = Righe(kDdtModificabile);
    NuovaRiga(d);
    ui::utente::Digita(d.txt(20), kArticoloTaglie);
    ui::utente::Premi(d, ui::vbKeyTab);
    ASSERT_TRUE(d.C("picLivelli").Visible());
    for (auto [n, testo] : {std::pair{21, "m"}, std::pair{22, "ros"}}) {
      ui::utente::Digita(d.txt(n), testo);
      ui::utente::Premi(d, ui::vbKeyTab);
    }
    EXPECT_EQ(d.txt(21).Text(), kTagliaM);
    EXPECT_EQ(d.txt(22).Text(), kColoreRosso);
    d.txt(30).SetText("");
    ui::utente::Digita(d.txt(30), "2");
    ASSERT_EQ(vb::TestoOVuoto(d.ButtonComando("Salva")), "") << vb::Join(messaggi_, " / ");
    rigLiv_ = Valore("Select Max(RigLiv) as v from DdtDettApp Where Anno = 2026 And NumRif = 3", "v");
    EXPECT_EQ(Dett("Articolo"), kArticoloTaglie);
    EXPECT_EQ(Liv("Livello1") + "/" + Liv("Livello2"), std::string(kTagliaM) + "/" + kColoreRosso);
    EXPECT_EQ(Num(Liv("Qta")), 2);
  }
};

TEST_F(PrezzoDigitato, ThePriceAndCodesTypedInTheLevelListAreStoredOnTheRowAndTheLine) { Prova(); }

TEST_F(PrezzoDigitato, ThePriceAndCodesTypedInTheLevelListAreStoredOnTheRowAndTheLineOnTheServer) {
  std::unique_ptr<DatabaseServer> server;
  if (!ApriSuServer(server)) GTEST_SKIP() << "DDT_PG_CONNECT non impostata: nessun server di prova";
  Prova();
}

}  // namespace
}  // namespace prova
