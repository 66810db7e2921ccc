// A coded box of a line left in the error colour (a code its table does
// not have) stops the save: the line is refused with the box's own message,
// the focus goes to the box, and neither the working copy nor, at the
// close, the DDT holds the unknown code. So does a number box in that
// colour (a quantity, price, amount or commission the box cannot take) and
// a discount chain that does not read.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ddt/lines/RigheProva.h"

namespace prova {
namespace {
using namespace dati::demo;

class CodiciNonValidi : public RigheProva {
 protected:
  // The user enters field n, types the text and leaves it.
  static void Scrivi(frmDDTDett& d, int n, const std::string& testo) {
    d.txt_GotFocus(n);
    d.txt(n).SetText(testo);
    d.txt_LostFocus(n);
  }
  static bool Rosso(frmDDTDett& d, int n) { return d.txt(n).BackColor() == G().glColoreErrore; }
  std::string Colonna(const char* tabella, const char* colonna, int rigDet) {
    return Valore(std::string("Select ") + colonna + " from " + tabella + " Where Anno = 2026 And NumRif = 3 And "
                  "RigDet = " + std::to_string(rigDet), colonna);
  }
  void ProvaArticolo();
};

// The stored line 2 of DDT 3 takes the code NER, which no article has.
void CodiciNonValidi::ProvaArticolo() {
  frmDDTDett& d = Righe(kDdtModificabile);
  auto& p = d.ogLinPag();
  p.EseguiTasto("Inizio");
  p.EseguiTasto("Successiva");
  ASSERT_EQ(d.txt(10).Text(), "2");
  const std::string articolo = d.txt(20).Text();
  ASSERT_FALSE(articolo.empty());
  const std::string righe = Lavoro(kDdtModificabile);
  const std::string iva = Colonna("DdtDettApp", "Iva", 2), prezzo = Colonna("DdtDettApp", "ValUnitario", 2);
  Scrivi(d, 20, "NER");
  ASSERT_TRUE(Rosso(d, 20)) << d.txt(20).Text() << "|" << d.txt(26).Text() << "|" << d.TestoPannello() << "|"
                            << (messaggi_.empty() ? "" : messaggi_.back());

  messaggi_.clear();
  EXPECT_NE(d.ButtonComando("Salva").ToString(), "");
  EXPECT_TRUE(MessaggioCon("Codice Articolo non valido"));
  EXPECT_EQ(d.ActiveControl(), &d.txt(20));
  EXPECT_EQ(d.TestoPannello(), "Codice Articolo non valido");
  EXPECT_EQ(Lavoro(kDdtModificabile), righe);
  EXPECT_EQ(Colonna("DdtDettApp", "Articolo", 2), articolo);
  EXPECT_EQ(Colonna("DdtDettApp", "Iva", 2), iva);
  EXPECT_EQ(Colonna("DdtDettApp", "ValUnitario", 2), prezzo);
  EXPECT_EQ(p.Stato(), 1);
  EXPECT_EQ(d.txt(20).Text(), "NER");

  // "Chiudi", keeping the changes: refused again, the window stays.
  risposteBox_ = {vb::vbYes};
  messaggi_.clear();
  d.ButtonComando("Chiudi");
  ASSERT_TRUE(d.Caricata());
  EXPECT_TRUE(MessaggioCon("Codice Articolo non valido"));
  EXPECT_EQ(Colonna("DdtDettApp", "Articolo", 2), articolo);

  // Closing without them: the DDT keeps its article.
  risposteBox_ = {vb::vbNo};
  d.ButtonComando("Chiudi");
  EXPECT_FALSE(d.Caricata());
  EXPECT_EQ(Colonna("DdtDett", "Articolo", 2), articolo);
  EXPECT_EQ(Valore("Select Count(*) as N from DdtDett Where Articolo = 'NER'", "N"), "0");
}

TEST_F(CodiciNonValidi, AnUnknownArticleCodeIsNeverStored) { ProvaArticolo(); }

// Each coded or number box of a stored line in its turn: the save stops on
// it with its message and column, and the line stays as stored.
TEST_F(CodiciNonValidi, EveryCodedOrNumberBoxOfTheLineInErrorStopsTheSave) {
  frmDDTDett& d = Righe(kDdtModificabile);
  auto& p = d.ogLinPag();
  struct Caso {
    int campo;
    const char* scritto;
    const char* messaggio;
    const char* colonna;
  };
  const std::vector<Caso> casi = {
      {140, "ZZ", "Codice Unità di Misura non valido", "UM"},
      {130, "99", "Codice Iva non valido", "Iva"},
      {160, "99999999", "Codice Conto non valido", "|-|GruppoVen|MastroVen|ContoVen"},
      {165, "ZZZ", "Codice Centro di Costo non valido", "CentroDiCosto"},
      {830, "ZZZ", "Codice Contratto non valido", "Contratto"},
      {60, "12a", "Campo numerico: valore non valido", "ValUnitario"},
      {60, "1.2.3", "Campo numerico: valore non valido", "ValUnitario"},
      {30, "123456789012345678", "Campo numerico: valore non valido", "Qta"},
      {70, "abc", "Campo numerico: valore non valido", "ValTotale"},
      {180, "1x", "Campo numerico: valore non valido", "PercProvv1"},
      {190, "1x", "Campo numerico: valore non valido", "PercProvv2"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.campo);
    p.EseguiTasto("Inizio");
    p.EseguiTasto("Successiva");
    const std::string righe = Lavoro(kDdtModificabile);
    const std::string prezzo = Colonna("DdtDettApp", "ValUnitario", 2);
    // (an account is typed without its hyphens)
    std::string prima = d.txt(c.campo).Text();
    if (c.campo == 160) prima.erase(std::remove(prima.begin(), prima.end(), '-'), prima.end());
    Scrivi(d, c.campo, c.scritto);
    ASSERT_TRUE(Rosso(d, c.campo)) << d.txt(c.campo).Text();
    messaggi_.clear();
    vb::Variant rit = "";
    std::vector<vb::Variant> arr;
    const barre::Risposta r = d.PersLPaPri(barre::OperazioneRighe::Salva, rit, arr);
    EXPECT_TRUE(r.Fermata());
    EXPECT_EQ(r.Motivo(), c.colonna);
    EXPECT_TRUE(MessaggioCon(c.messaggio)) << (messaggi_.empty() ? std::string("-") : messaggi_.back()) << " / " << d.txt(c.campo).Text();
    EXPECT_EQ(d.ActiveControl(), &d.txt(c.campo));
    EXPECT_EQ(d.TestoPannello(), c.messaggio);
    EXPECT_NE(d.ButtonComando("Salva").ToString(), "");
    EXPECT_EQ(Lavoro(kDdtModificabile), righe);
    EXPECT_EQ(Colonna("DdtDettApp", "ValUnitario", 2), prezzo);
    EXPECT_EQ(p.Stato(), 1);
    // Put right, the line saves.
    Scrivi(d, c.campo, prima);
    EXPECT_FALSE(Rosso(d, c.campo)) << d.txt(c.campo).Text();
    EXPECT_EQ(d.ButtonComando("Salva").ToString(), "") << (messaggi_.empty() ? "" : messaggi_.back());
  }
}

// A new line typed with an unknown article, or with a price the box cannot
// take, takes no number and no row.
TEST_F(CodiciNonValidi, ANewLineWithAnUnknownArticleOrABadPriceTakesNoRow) {
  frmDDTDett& d = Righe(kDdtModificabile);
  auto& p = d.ogLinPag();
  const std::string righe = Lavoro(kDdtModificabile);
  struct Caso {
    std::string articolo, prezzo;
    int campo;
    const char* messaggio;
  };
  const Caso casi[] = {{"NER", "", 20, "Codice Articolo non valido"},
                       {kArticoloViti, "3,5,1", 60, "Campo numerico: valore non valido"}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.campo);
    ASSERT_EQ(p.EseguiTasto("Nuovo"), "");
    Scrivi(d, 20, c.articolo);
    Scrivi(d, 30, "2");
    if (!c.prezzo.empty()) Scrivi(d, 60, c.prezzo);
    ASSERT_TRUE(Rosso(d, c.campo));
    messaggi_.clear();
    EXPECT_NE(d.ButtonComando("Salva").ToString(), "");
    EXPECT_TRUE(MessaggioCon(c.messaggio));
    EXPECT_EQ(d.ActiveControl(), &d.txt(c.campo));
    EXPECT_EQ(p.Stato(), 2);
    EXPECT_EQ(d.txt(10).Text(), "");
    EXPECT_EQ(Lavoro(kDdtModificabile), righe);
    risposteBox_ = {vb::vbNo};
    p.EseguiTasto("Annulla");
  }
}

class CodiciNonValidiServer : public CodiciNonValidi {
 protected:
  void SetUp() override {
    if (ConnessioneServer().empty()) GTEST_SKIP() << "DDT_PG_CONNECT non impostata: nessun server di prova";
    CodiciNonValidi::SetUp();
    ASSERT_TRUE(ApriSuServer(server_));
  }
  void TearDown() override {
    CodiciNonValidi::TearDown();
    db_.reset();
    server_.reset();
  }
  std::unique_ptr<DatabaseServer> server_;
};

TEST_F(CodiciNonValidiServer, AnUnknownArticleCodeIsNeverStored) { ProvaArticolo(); }

}  // namespace
}  // namespace prova
