// The line the user picked in the grid, however picked (its row selector,
// a cell, the arrows, a Page key, Shift with the arrows, Ctrl on the row
// selectors), while another line was current: every command on "the line"
// acts on that one (or on the rows selected), and the lines are stored
// numbered 1..n after it, on a SQLite file and on the test server.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ddt/lines/NumeriProva.h"
#include "lots/frmMovTracc.h"
#include "platform/ui/Headless.h"
#include "support/DittaSuMotore.h"

namespace prova {
namespace {

namespace utente = ui::utente;

// A way to pick lines: what the user does, and the lines (display numbers
// of five lines L1..L5) then picked. Line 1 is current beforehand.
struct Scelta {
  const char* nome;
  void (*fai)(frmDDTDett&);
  std::vector<int> righe;
};

const Scelta kScelte[] = {
    {"selettore", [](frmDDTDett& d) { utente::ClicSelettore(d.dbgRiga(), 3); }, {4}},
    {"cella", [](frmDDTDett& d) { utente::ClicCella(d.dbgRiga(), 2, d.dbgRiga().Col()); }, {3}},
    // The row selector of line 1 first: the arrows leave that pick.
    {"frecce",
     [](frmDDTDett& d) {
       utente::ClicSelettore(d.dbgRiga(), 0);
       utente::TastoGriglia(d.dbgRiga(), ui::vbKeyDown);
       utente::TastoGriglia(d.dbgRiga(), ui::vbKeyDown);
       utente::TastoGriglia(d.dbgRiga(), ui::vbKeyDown);
       utente::TastoGriglia(d.dbgRiga(), ui::vbKeyUp);
     },
     {3}},
    {"pagina",
     [](frmDDTDett& d) {
       utente::ClicSelettore(d.dbgRiga(), 1);
       utente::TastoGriglia(d.dbgRiga(), ui::vbKeyPageDown);
     },
     {5}},
    {"maiuscole",
     [](frmDDTDett& d) {
       utente::ClicSelettore(d.dbgRiga(), 2);
       utente::TastoGriglia(d.dbgRiga(), ui::vbKeyDown, ui::vbShiftMask);
     },
     {3, 4}},
    {"ctrl",
     [](frmDDTDett& d) {
       utente::ClicSelettore(d.dbgRiga(), 1);
       utente::ClicSelettore(d.dbgRiga(), 3, ui::vbCtrlMask);
     },
     {2, 4}},
};

// "1:La 2:Lb ...": the lines numbered 1..n in this order.
std::string Numerate(const std::vector<std::string>& righe) {
  std::string s;
  for (size_t i = 0; i < righe.size(); ++i) s += (i ? " " : "") + std::to_string(i + 1) + ":" + righe[i];
  return s;
}

std::vector<std::string> Cinque() { return {"L1", "L2", "L3", "L4", "L5"}; }

bool Scelta_(const std::vector<int>& righe, int n) { return std::find(righe.begin(), righe.end(), n) != righe.end(); }

class RigaScelta : public NumeriProva, public ::testing::WithParamInterface<Motore> {
 protected:
  void SetUp() override {
    NumeriProva::SetUp();
    if (IsSkipped()) return;
    if (GetParam() == Motore::Server && !ApriSuServer(server_)) GTEST_SKIP() << kSenzaServer;
  }
  void TearDown() override {
    NumeriProva::TearDown();
    if (server_) {
      db_.reset();
      server_.reset();
    }
  }

  // Five lines, the window open on line 1, the lines picked.
  frmDDTDett& Apri(const Scelta& s) {
    Linee(5);
    frmDDTDett& d = Righe(kDdt);
    EXPECT_EQ(d.txt(10).Text(), "1");
    s.fai(d);
    return d;
  }

  // The lines stored when the window closes, as Ordine reads them.
  std::string Memorizzate() {
    return Elenco("Select RigDet, Descrizione from DdtDett Where Anno = 2026 And NumRif = " + std::to_string(kDdt) +
                      " Order By RigDet",
                  {"RigDet", "Descrizione"});
  }

  std::unique_ptr<DatabaseServer> server_;
};

TEST_P(RigaScelta, DeletingActsOnTheLinesPickedAndNumbersTheRestOneToN) {
  for (const Scelta& s : kScelte) {
    SCOPED_TRACE(s.nome);
    frmDDTDett& d = Apri(s);
    std::vector<std::string> resto;
    for (int i = 1; i <= 5; ++i)
      if (!Scelta_(s.righe, i)) resto.push_back("L" + std::to_string(i));
    risposteBox_ = {vb::vbYes};
    d.ButtonComando("Cancella");
    EXPECT_EQ(Ordine(), Numerate(resto));
    // A line inserted before line 1 afterwards lands first.
    utente::ClicSelettore(d.dbgRiga(), 0);
    EXPECT_EQ(d.ButtonComando("Inserisci").ToString(), "");
    Compila(d, "N");
    EXPECT_EQ(d.ButtonComando("Salva").ToString(), "");
    resto.insert(resto.begin(), "N");
    EXPECT_EQ(Ordine(), Numerate(resto));
    d.Unload();
    EXPECT_EQ(Memorizzate(), Numerate(resto));
    frmDDTDett::Rilascia();
  }
}

TEST_P(RigaScelta, CutAndCopyFlagTheLinesPickedAndThePasteGoesAboveTheLinePicked) {
  for (int modo : {2, 1}) {
    for (const Scelta& s : kScelte) {
      SCOPED_TRACE(std::string(s.nome) + (modo == 2 ? " taglia" : " copia"));
      frmDDTDett& d = Apri(s);
      d.ButtonComando(modo == 2 ? "Taglia" : "Copia");
      std::string segnate;
      for (int n : s.righe) segnate += (segnate.empty() ? "" : " ") + std::to_string(n) + ":" + std::to_string(modo);
      EXPECT_EQ(Elenco("Select RigDet, CopiaTaglia from DdtDettApp Where NumRif = 3 And CopiaTaglia <> 0 Order By "
                       "RigDet",
                       {"RigDet", "CopiaTaglia"}),
                segnate);
      // Pasted above line 1, picked by its row selector.
      utente::ClicSelettore(d.dbgRiga(), 0);
      d.ButtonComando("Incolla");
      std::vector<std::string> atteso;
      for (int n : s.righe) atteso.push_back("L" + std::to_string(n));
      for (int i = 1; i <= 5; ++i)
        if (modo == 1 || !Scelta_(s.righe, i)) atteso.push_back("L" + std::to_string(i));
      EXPECT_EQ(Ordine(), Numerate(atteso));
      d.Unload();
      EXPECT_EQ(Memorizzate(), Numerate(atteso));
      frmDDTDett::Rilascia();
    }
  }
}

TEST_P(RigaScelta, ANewLineInsertedBeforeTheLinePickedTakesItsPlace) {
  for (const Scelta& s : kScelte) {
    if (s.righe.size() != 1) continue;
    SCOPED_TRACE(s.nome);
    frmDDTDett& d = Apri(s);
    EXPECT_EQ(d.ButtonComando("Inserisci").ToString(), "");
    Compila(d, "N");
    EXPECT_EQ(d.ButtonComando("Salva").ToString(), "");
    std::vector<std::string> atteso = Cinque();
    atteso.insert(atteso.begin() + (s.righe.front() - 1), "N");
    EXPECT_EQ(Ordine(), Numerate(atteso));
    d.Unload();
    EXPECT_EQ(Memorizzate(), Numerate(atteso));
    frmDDTDett::Rilascia();
  }
}

INSTANTIATE_TEST_SUITE_P(Motori, RigaScelta, ::testing::Values(Motore::SQLite, Motore::Server), NomeMotore);

// A line taken from an order cannot be deleted, whatever the answer: the
// user is told so and not asked first.
class RifiutoPrimaDellaDomanda : public RigheProva {};

TEST_F(RifiutoPrimaDellaDomanda, ALineFromAnOrderIsRefusedBeforeTheQuestion) {
  frmDDTDett& d = Righe(dati::demo::kDdtModificabile);
  const std::string prima = Lavoro(dati::demo::kDdtModificabile);
  // Line 1 (from the order) picked by its row selector while line 2 is
  // current.
  utente::ClicSelettore(d.dbgRiga(), 1);
  utente::ClicSelettore(d.dbgRiga(), 0);
  messaggi_.clear();
  risposteBox_ = {vb::vbYes};
  d.ButtonComando("Cancella");
  EXPECT_TRUE(MessaggioCon("Riga Proveniente da altro documento: Impossibile cancellare righe di articoli"));
  EXPECT_FALSE(MessaggioCon("Cancellare la riga?"));
  EXPECT_EQ(risposteBox_.size(), 1u);
  EXPECT_EQ(Lavoro(dati::demo::kDdtModificabile), prima);
  // The line of the same DDT that came from nowhere is asked about and
  // goes, the rest numbered 1..n.
  utente::ClicSelettore(d.dbgRiga(), 2);
  messaggi_.clear();
  d.ButtonComando("Cancella");
  EXPECT_TRUE(MessaggioCon("Cancellare la riga?"));
  EXPECT_EQ(Elenco(*db_, conn_, "Select RigDet, Articolo from DdtDettApp Where NumRif = 3 Order By RigDet",
                   {"RigDet", "Articolo"}),
            "1:OLIO5L 2:BISCOTTI");
}

// The lot window opens on the line picked, not on the one current before.
TEST_F(RifiutoPrimaDellaDomanda, TheLotWindowOpensOnTheLinePicked) {
  using namespace dati::demo;
  frmDDTDett& d = Righe(kDdtModificabile);
  utente::ClicCella(d.dbgRiga(), 1, d.dbgRiga().Col());
  ASSERT_EQ(d.txt(20).Text(), kArticoloPromo);
  // The oil, kept by lots, picked by its row selector.
  utente::ClicSelettore(d.dbgRiga(), 0);
  EXPECT_EQ(d.txt(20).Text(), kArticoloLotti);
  d.ButtonComando("Tracc");
  Tick(d);
  frmMovTracc* f = d.FormTracc();
  ASSERT_TRUE(f && f->Caricata());
  EXPECT_EQ(f->txt(30).Text(), kLotto1);
  f->obTracQtaDivBloc = false;
  f->osFlagGestRintraccia = "S";
  f->Unload();
  // The biscuits, kept by no lot, picked while the oil is current: no lot
  // window.
  utente::ClicSelettore(d.dbgRiga(), 1);
  EXPECT_EQ(d.txt(20).Text(), kArticoloPromo);
  d.ButtonComando("Tracc");
  Tick(d);
  EXPECT_FALSE(d.FormTracc() && d.FormTracc()->Caricata());
}

}  // namespace
}  // namespace prova
