// The level matrix as the line window opens it: it shows the article's
// description as the line shows it, and an error while it opens reaches
// the command that asked for it, the lines given back as they were. The
// line's question after the matrix decides for the line and its level rows.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ddt/lines/Modale.h"
#include "levels/LivelliProva.h"
#include "levels/frmGestLivelli.h"

namespace prova {
namespace {
using namespace dati::demo;

class Matrice : public LivelliProva {};

// A new MAGLIA01 line, its article just chosen: the line stores no
// description of its own, the box shows the article's.
TEST_F(Matrice, TheMatrixOfANewLineShowsTheArticlesDescription) {
  frmDDTDett& d = Linea();
  auto& p = d.ogLinPag();
  ASSERT_EQ(p.EseguiTasto("Nuovo"), "");
  d.txt_GotFocus(20);
  d.txt(20).SetText(kArticoloTaglie);
  d.txt_LostFocus(20);
  const std::string descrizione = d.txt(26).Text();
  ASSERT_FALSE(descrizione.empty());
  d.ButtonComando("LivelliCrea");
  RigheProva::Tick(d);
  ASSERT_TRUE(d.mfrmMatrice) << (messaggi_.empty() ? "" : messaggi_.back());
  EXPECT_EQ(d.txt(23).Text(), "");
  EXPECT_EQ(d.mfrmMatrice->osDescArt, descrizione);
}

// The matrix cannot be shown while a modal window is up (a timer or a menu
// command runs meanwhile): the error is the command's.
TEST_F(Matrice, AnErrorWhileTheMatrixOpensReachesTheCommand) {
  frmDDTDett& d = Linea();
  const std::string righe = Lavoro(kDdtInterno);
  ui::Form modale("frmProvaModale");
  modale.Load();
  std::string r;
  DuranteModale(modale, backend_, [&] {
    messaggi_.clear();
    r = d.ButtonComando("LivelliCrea").ToString();
  });
  modale.Unload();
  EXPECT_NE(r, "");
  ASSERT_FALSE(messaggi_.empty());
  EXPECT_EQ(messaggi_.size(), 1u) << messaggi_.back();
  EXPECT_FALSE(d.mfrmMatrice);
  EXPECT_EQ(d.oiInDeLiv, 0);
  EXPECT_TRUE(d.Enabled());
  EXPECT_EQ(d.FiglioAperto(), nullptr);
  EXPECT_EQ(Lavoro(kDdtInterno), righe);
  // The lines go on: the matrix opens now.
  d.ButtonComando("LivelliCrea");
  EXPECT_TRUE(d.mfrmMatrice);
}

}  // namespace
}  // namespace prova

namespace prova {
namespace {
using namespace dati::demo;

// The matrix's "Salva ed Esci" on the transfer DDT's MAGLIA01 line (S/BLU 2,
// M/ROS 1) whose own save of the totals is refused (its contract's code no
// longer valid): the level rows are written, the line is left changed, and
// the line's question decides for both. "No" leaves the line and its level
// rows as they were before the matrix, "Sì" stores them; each question is
// asked once, whatever the exit's own question answered after it.
class DomandeMatrice : public LivelliProva {
 protected:
  // The matrix opened on the line, one cell retyped, "Salva ed Esci"; the
  // line's save refused. The total the matrix handed back.
  double MatriceRifiutata(frmDDTDett& d) {
    d.ButtonComando("LivelliCrea");
    EXPECT_TRUE(d.mfrmMatrice) << (messaggi_.empty() ? "" : messaggi_.back());
    if (!d.mfrmMatrice) return 0;
    frmGestLivelli& f = *d.mfrmMatrice;
    const int cella = f.IndDaEle(1, 1);
    ui::utente::Fuoco(f.txtLiv(cella));
    f.txtLiv(cella).SetText("5");
    ui::utente::Fuoco(f.txtLiv(f.IndDaEle(2, 1)));
    const double totale = Num(f.lab(270).Caption());
    d.txt(frmDDTDett::kContratto).SetBackColor(G().glColoreErrore);
    messaggi_.clear();
    f.comOk_Click();
    RigheProva::Tick(d);
    EXPECT_FALSE(d.mfrmMatrice);
    EXPECT_EQ(messaggi_, std::vector<std::string>{"Codice Contratto non valido"});
    EXPECT_FALSE(vb::TestoOVuoto(d.ogLinPag().VarDati(-1)).empty());
    EXPECT_EQ(Num(d.txt(frmDDTDett::kQta).Text()), totale);
    return totale;
  }
  int Quante(const std::string& testo) const {
    int n = 0;
    for (const auto& m : messaggi_) n += m == testo;
    return n;
  }
  void Prova(bool server);
};

constexpr const char* kDomandaRiga = "La riga è stata modificata. Salvare le modifiche?";
constexpr const char* kDomandaUscita = "Confermi Uscita SENZA SALVATAGGIO dei Dettagli";

void DomandeMatrice::Prova(bool server) {
  struct Caso {
    const char* nome;
    std::vector<int> risposte;  // the message boxes' answers, in turn
    bool esciNoSalva;           // else "Chiudi", which commits the lines
    bool salvata;               // the matrix's quantities stored
  };
  const Caso casi[] = {
      {"Chiudi, No", {vb::vbNo}, false, false},
      {"Chiudi, Sì", {vb::vbYes}, false, true},
      {"EsciNoSalva, No, uscita annullata, di nuovo: solo l'uscita", {vb::vbNo, vb::vbCancel, vb::vbOK}, true, false},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    std::unique_ptr<DatabaseServer> srv;
    if (!DittaNuova(server, srv)) GTEST_SKIP() << "DDT_PG_CONNECT non impostata: nessun server di prova";
    frmDDTDett& d = Linea();
    const std::string righePrima = LivelliRiga1("DdtLiv");
    const double qtaPrima = QtaRiga1("DdtDett");
    const double totale = MatriceRifiutata(d);
    ASSERT_NE(totale, qtaPrima);
    const std::string righeMatrice = LivelliRiga1("DdtLivApp");
    ASSERT_NE(righeMatrice, righePrima);
    // The cause put right before the answer "Sì".
    if (c.salvata) d.txt(frmDDTDett::kContratto).SetBackColor(G().glColoreSfondo);
    messaggi_.clear();
    for (int r : c.risposte) risposteBox_.push_back(r);
    d.ButtonComando(c.esciNoSalva ? "EsciNoSalva" : "Chiudi");
    if (c.esciNoSalva) {
      ASSERT_TRUE(frmDDTDett::Creata() && frmDDTDett::Istanza().Caricata());
      // The line is back as stored, with its level rows.
      EXPECT_EQ(Num(d.txt(frmDDTDett::kQta).Text()), qtaPrima);
      EXPECT_EQ(LivelliRiga1("DdtLivApp"), righePrima);
      d.ButtonComando("EsciNoSalva");
    }
    EXPECT_FALSE(frmDDTDett::Creata() && frmDDTDett::Istanza().Caricata());
    EXPECT_EQ(Quante(kDomandaRiga), 1);
    EXPECT_EQ(Quante(kDomandaUscita), c.esciNoSalva ? 2 : 0);
    EXPECT_TRUE(risposteBox_.empty());
    EXPECT_EQ(QtaRiga1("DdtDett"), c.salvata ? totale : qtaPrima);
    EXPECT_EQ(LivelliRiga1("DdtLiv"), c.salvata ? righeMatrice : righePrima);
    risposteBox_.clear();
  }
}

TEST_F(DomandeMatrice, TheLinesQuestionAfterTheMatrixDecidesForTheLineAndItsLevelRows) { Prova(false); }
TEST_F(DomandeMatrice, OnTheServerTheLinesQuestionAfterTheMatrixDecidesForTheLineAndItsLevelRows) { Prova(true); }

}  // namespace
}  // namespace prova
