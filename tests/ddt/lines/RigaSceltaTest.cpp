// The line the user picked in the grid, however picked (its row selector,
// a cell, the arrows, a Page key, Shift with the arrows, Ctrl on the row
// selectors), while another line was current: every command on "the line"
// acts on that one (or on the rows selected), from the toolbar, a function
// key or the line's own buttons, also when the line current before was
// changed (it is left first); and the lines are stored numbered 1..n after
// it (a split, an eco-fee line, an import, "Annulla"), on a SQLite file and
// on the test server.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "common/Globali.h"
#include "ddt/lines/NumeriProva.h"
#include "ddt/lines/frmNotaLingua.h"
#include "levels/frmDDtDeLiv.h"
#include "levels/frmGestLivelli.h"
#include "lots/frmDdtMatr.h"
#include "lots/frmMovTracc.h"
#include "lots/frmPartLottoDiv.h"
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

  // Five lines, the window open on line 1, the lines picked. Lines of an
  // article when one is named; typed as new lines of a DDT with no line
  // stored when `nuove`; line 1's quantity changed to 3 on the panel
  // before the pick when `cambiata` (the pick's question answered "Sì").
  frmDDTDett& Apri(const Scelta& s, const std::string& articolo = "", bool nuove = false, bool cambiata = false) {
    Linee(nuove ? 0 : 5);
    if (!articolo.empty())
      Sql("Update DdtDett Set TipoRiga = 'A', Articolo = '" + articolo + "' Where Anno = 2026 And NumRif = " +
          std::to_string(kDdt));
    frmDDTDett& d = Righe(kDdt);
    if (nuove) {
      if (d.ogLinPag().Stato() != 2) {
        EXPECT_EQ(d.ogLinPag().EseguiTasto("Nuovo"), "");
      }
      for (const std::string& l : Cinque()) EXPECT_EQ(SalvaNuova(d, l), "");
      // The new line the last save went on with is left, unasked.
      if (d.ogLinPag().Stato() == 2) d.AnnullaIns(true);
      VaiA(d, 1);
    }
    EXPECT_EQ(d.txt(10).Text(), "1");
    if (cambiata) {
      utente::Fuoco(d.txt(30));
      d.txt(30).SetText("3");
      utente::Fuoco(d.txt(60));
      risposteBox_ = {vb::vbYes};
    }
    s.fai(d);
    return d;
  }

  // "RigDet:what" of the lines, in display order: the article of an article
  // line, the description of the others.
  std::string Contenuto(const std::string& tab = "DdtDettApp") {
    dati::GestRecordset rs;
    const std::string k = rs.ApriRecordset(*db_, conn_, "",
                                           "Select RigDet, Articolo, Descrizione from " + tab +
                                               " Where Anno = 2026 And NumRif = " + std::to_string(kDdt) +
                                               " Order By RigDet");
    std::vector<std::string> v;
    if (!rs.NessunRecord(k)) rs.PrimoRec(k);
    for (; !rs.NessunRecord(k) && !rs.FineRec(k); rs.ProssimoRec(k)) {
      const std::string art = vb::TestoOVuoto(rs.LeggiCampo(k, "Articolo"));
      v.push_back(rs.LeggiCampo(k, "RigDet").ToString() + ":" +
                  (art.empty() ? vb::TestoOVuoto(rs.LeggiCampo(k, "Descrizione")) : art));
    }
    rs.ChiudiRecordset(k);
    std::string r;
    for (const std::string& x : v) r += (r.empty() ? "" : " ") + x;
    return r;
  }

  // The lines stored when the window closes, as Ordine reads them.
  std::string Memorizzate() {
    return Elenco("Select RigDet, Descrizione from DdtDett Where Anno = 2026 And NumRif = " + std::to_string(kDdt) +
                      " Order By RigDet",
                  {"RigDet", "Descrizione"});
  }

  // Each single-line way of picking, on stored lines and on new ones.
  template <class F>
  void PerSceltaSingola(F prova) {
    for (bool nuove : {false, true})
      for (const Scelta& s : kScelte) {
        if (s.righe.size() != 1) continue;
        SCOPED_TRACE(std::string(s.nome) + (nuove ? " nuove" : " memorizzate"));
        prova(s, nuove);
      }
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

// Split by batch and lot: the line picked (the last one picked when
// several are) is split, its copies right below it, all numbered 1..n.
TEST_P(RigaScelta, TheBatchAndLotSplitSplitsTheLinePickedAndItsCopiesFollowIt) {
  ParPers("DDT", "RicPartLotti", "S");
  for (bool cambiata : {false, true}) {
    for (const Scelta& s : kScelte) {
      SCOPED_TRACE(std::string(s.nome) + (cambiata ? " dopo la riga 1 cambiata" : ""));
      frmDDTDett& d = Apri(s, dati::demo::kArticoloViti, false, cambiata);
      const int k = s.righe.back();
      d.Show();
      ASSERT_TRUE(d.C("ComPartLotti").Visible());
      utente::Clicca(d.C("ComPartLotti"));
      ASSERT_TRUE(d.mfrmPartLottoDiv) << vb::Join(messaggi_, " / ");
      frmPartLottoDiv& f = *d.mfrmPartLottoDiv;
      Coppie(f, {{"P", "A", "1"}, {"P", "B", "1"}});
      risposte_ = {1, 1, 1, 1};
      f.Click(f.C("comOk"));
      ASSERT_TRUE(d.Enabled());
      std::vector<std::string> atteso = Cinque();
      atteso.insert(atteso.begin() + k, "L" + std::to_string(k));
      EXPECT_EQ(Ordine(), Numerate(atteso));
      EXPECT_EQ(Elenco("Select RigDet, DescPers3 from DdtDettApp Where NumRif = 3 And DescPers3 Is Not Null Order By "
                       "RigDet",
                       {"RigDet", "DescPers3"}),
                std::to_string(k) + ":A " + std::to_string(k + 1) + ":B");
      d.Unload();
      EXPECT_EQ(Memorizzate(), Numerate(atteso));
      EXPECT_EQ(Elenco("Select Qta from DdtDett Where Anno = 2026 And NumRif = 3 And RigDet = 1", {"Qta"}),
                cambiata ? "3" : "1");
      frmDDTDett::Rilascia();
    }
  }
}

// The windows opened on "the line" show the line picked (the last one
// picked when several are): its key and its description; when the line
// current before was changed, it is saved first.
struct Apertura {
  const char* nome;
  const char* articolo;
  bool chiave;  // the window is given the line's key (else its article)
};
const Apertura kAperture[] = {
    {"MatrGest", dati::demo::kArticoloMatricole, true},
    {"Livelli", dati::demo::kArticoloTaglie, true},
    {"LivelliCrea", dati::demo::kArticoloTaglie, true},
    {"NotaLingua", dati::demo::kArticoloViti, false},
    {"PartLotti", dati::demo::kArticoloViti, false},
    // F5 or the "comment" button: the line picked becomes a comment line,
    // keeping its key.
    {"TipoRiga", dati::demo::kArticoloViti, true},
    {"TipoRigaBottone", dati::demo::kArticoloViti, true},
};

TEST_P(RigaScelta, TheWindowsOfTheLineOpenOnTheLinePicked) {
  G().gsGesTaglie = "S";
  Param("Mag.GesTaglie", "S");
  G().gsQtaDef.clear();
  ParPers("Vendite", "NotaLinguaDove", "A");
  ParPers("DDT", "RicPartLotti", "S");
  for (bool cambiata : {false, true}) {
    for (const Apertura& a : kAperture) {
      for (const Scelta& s : kScelte) {
        SCOPED_TRACE(std::string(a.nome) + " " + s.nome + (cambiata ? " dopo la riga 1 cambiata" : ""));
        frmDDTDett& d = Apri(s, a.articolo, false, cambiata);
        d.osTipOpe = "S";
        d.osDataDoc = "25/11/2026";
        const int k = s.righe.back();
        // "RigLiv Descrizione" (or "- Articolo Descrizione") the window was
        // given.
        std::string vista;
        const std::string nome = a.nome;
        if (nome == "MatrGest") {
          d.ButtonComando("MatrGest");
          frmDdtMatr& f = FrmDdtMatr();
          if (f.Caricata()) {
            vista = f.osRigLiv + " " + f.osDescArt;
            f.ButtonComando("Chiudi");
          }
        } else if (nome == "Livelli") {
          d.ButtonComando("Livelli");
          if (d.mfrmDeLiv) vista = d.mfrmDeLiv->osRigLiv + " " + d.mfrmDeLiv->osDescArt;
        } else if (nome == "LivelliCrea") {
          d.ButtonComando("LivelliCrea");
          if (d.mfrmMatrice) vista = d.mfrmMatrice->osRigLiv + " " + d.mfrmMatrice->osDescArt;
        } else if (nome == "PartLotti") {
          int f12 = ui::vbKeyF12;
          d.Form_KeyDown(f12, 0);
          if (d.mfrmPartLottoDiv) vista = "- " + d.mfrmPartLottoDiv->osArticolo + " " + d.mfrmPartLottoDiv->osDescArt;
        } else if (nome == "TipoRiga" || nome == "TipoRigaBottone") {
          int f5 = ui::vbKeyF5;
          if (nome == "TipoRiga") d.Form_KeyDown(f5, 0);
          else d.Click(d.C("ComTipoRiga", 2));
          if (d.txt(18).Text() == "C") vista = d.lab(15).Caption() + " L" + d.txt(10).Text();
          // The change is dropped unasked.
          auto& p = d.ogLinPag();
          p.ScriviVarPagina("MsgAnn", 12, vb::Variant("N"));
          p.EseguiTasto("Annulla");
          p.ScriviVarPagina("MsgAnn", 12, vb::Variant("S"));
        } else {
          int f11 = ui::vbKeyF11;
          d.Form_KeyDown(f11, 0);
          if (d.mfrmNotaLingua && d.mfrmNotaLingua->Caricata())
            vista = std::string("- ") + d.mfrmNotaLingua->osArticolo + " " + d.mfrmNotaLingua->osLabArticolo;
        }
        EXPECT_EQ(vista, (a.chiave ? std::to_string(100 + k) : std::string("- ") + a.articolo) + " L" +
                             std::to_string(k))
            << (messaggi_.empty() ? std::string() : messaggi_.back());
        if (cambiata) {
          EXPECT_EQ(Valore("Select Qta from DdtDettApp Where NumRif = 3 And RigDet = 1", "Qta"), "3");
        }
        frmDDTDett::Rilascia();
      }
    }
  }
}

// An article with an eco-fee inserted before the line picked: the article
// takes its place, its eco-fee line right below it; the next line picked
// and deleted leaves the pair together; numbered 1..n throughout.
TEST_P(RigaScelta, AnArticleWithItsEcoFeeInsertedBeforeTheLinePickedKeepsThePairTogether) {
  using namespace dati::demo;
  AnnoMagazzino();
  Param("Mag.ListinoPrincipale", kListinoVendita);
  PerSceltaSingola([&](const Scelta& s, bool nuove) {
    frmDDTDett& d = Apri(s, "", nuove);
    const int k = s.righe.front();
    ASSERT_EQ(d.ButtonComando("Inserisci").ToString(), "");
    utente::Fuoco(d.txt(20));
    utente::Digita(d.txt(20), kArticoloRaee);
    utente::Fuoco(d.txt(30));
    utente::Digita(d.txt(30), "4");
    utente::Fuoco(d.txt(60));
    ASSERT_EQ(d.ButtonComando("Salva").ToString(), "");
    for (int giro = 0; giro < 50 && d.timLinPag().Enabled(); ++giro) Tick(d);
    std::vector<std::string> atteso = Cinque();
    atteso.insert(atteso.begin() + (k - 1), {kArticoloRaee, kArticoloContributoRaee});
    EXPECT_EQ(Contenuto(), Numerate(atteso));
    EXPECT_EQ(Valore("Select RigLivRAEE from DdtDettApp Where NumRif = 3 And Articolo = '" +
                         std::string(kArticoloRaee) + "'",
                     "RigLivRAEE"),
              Valore("Select RigLiv from DdtDettApp Where NumRif = 3 And Articolo = '" +
                         std::string(kArticoloContributoRaee) + "'",
                     "RigLiv"));
    // The new line the save went on with is left. A line inserted on the
    // eco-fee line picked goes after it, never between the two.
    if (d.ogLinPag().Stato() == 2) d.AnnullaIns(true);
    utente::ClicSelettore(d.dbgRiga(), k);
    ASSERT_EQ(d.txt(20).Text(), kArticoloContributoRaee);
    ASSERT_EQ(d.ButtonComando("Inserisci").ToString(), "");
    Compila(d, "N");
    ASSERT_EQ(d.ButtonComando("Salva").ToString(), "");
    if (d.ogLinPag().Stato() == 2) d.AnnullaIns(true);
    atteso.insert(atteso.begin() + (k + 1), "N");
    EXPECT_EQ(Contenuto(), Numerate(atteso));
    // The line after the pair picked and deleted.
    utente::ClicSelettore(d.dbgRiga(), k + 1);
    risposteBox_ = {vb::vbYes};
    d.ButtonComando("Cancella");
    atteso.erase(atteso.begin() + (k + 1));
    EXPECT_EQ(Contenuto(), Numerate(atteso));
    EXPECT_EQ(d.txt(20).Text() + d.txt(23).Text(), atteso[static_cast<size_t>(k + 1)]);
    d.Unload();
    EXPECT_EQ(Contenuto("DdtDett"), Numerate(atteso));
    frmDDTDett::Rilascia();
  });
}

// A reader file imported while a line is picked: its records go before
// that line, numbered 1..n with the rest, stored so.
TEST_P(RigaScelta, AnImportGoesBeforeTheLinePickedAndNumbersTheLinesOneToN) {
  using namespace dati::demo;
  const std::string file = LetturaFissa();
  std::ofstream(file, std::ios::binary) << kArticoloRaee << "  000004\r\n" << kArticoloAcqua << "   000024\r\n";
  PerSceltaSingola([&](const Scelta& s, bool nuove) {
    frmDDTDett& d = Apri(s, "", nuove);
    const int k = s.righe.front();
    ASSERT_EQ(d.ButtonComando("LetturaDaFile").ToString(), "");
    for (int giro = 0; giro < 50 && d.timLinPag().Enabled(); ++giro) Tick(d);
    EXPECT_FALSE(d.mbLetturaFile);
    std::vector<std::string> atteso = Cinque();
    atteso.insert(atteso.begin() + (k - 1), {kArticoloRaee, kArticoloContributoRaee, kArticoloAcqua});
    EXPECT_EQ(Contenuto(), Numerate(atteso)) << (messaggi_.empty() ? std::string() : messaggi_.back());
    if (d.ogLinPag().Stato() == 2) d.AnnullaIns(true);
    d.Unload();
    EXPECT_EQ(Contenuto("DdtDett"), Numerate(atteso));
    frmDDTDett::Rilascia();
  });
}

// "Annulla" of the line page right after a deletion or a paste on the
// lines picked leaves them numbered 1..n, and so they are stored, on
// stored lines and on new ones.
TEST_P(RigaScelta, AnnullaAfterADeletionOrAPasteKeepsTheNumbersOneToN) {
  for (bool nuove : {false, true}) {
    for (bool incolla : {false, true}) {
      for (const Scelta& s : kScelte) {
        SCOPED_TRACE(std::string(s.nome) + (incolla ? " incolla" : " cancella") + (nuove ? " nuove" : ""));
        frmDDTDett& d = Apri(s, "", nuove);
        std::vector<std::string> atteso;
        if (incolla) {
          // Cut, pasted above line 1.
          d.ButtonComando("Taglia");
          utente::ClicSelettore(d.dbgRiga(), 0);
          d.ButtonComando("Incolla");
          for (int n : s.righe) atteso.push_back("L" + std::to_string(n));
        } else {
          risposteBox_ = {vb::vbYes};
          d.ButtonComando("Cancella");
        }
        for (int i = 1; i <= 5; ++i)
          if (!Scelta_(s.righe, i)) atteso.push_back("L" + std::to_string(i));
        risposteBox_ = {vb::vbYes};
        d.ButtonComando("Annulla");
        EXPECT_EQ(Ordine(), Numerate(atteso));
        d.Unload();
        EXPECT_EQ(Memorizzate(), Numerate(atteso));
        frmDDTDett::Rilascia();
      }
    }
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
