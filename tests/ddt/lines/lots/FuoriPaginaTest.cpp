// What a stored DDT's lines get from outside their own page: lot rows made,
// moved or deleted in "Dati tracciabilità", a line split by batch and lot,
// lines cut or copied and pasted. With no line changed otherwise, the
// lines' "Chiudi" stores them; leaving without saving asks first and then
// keeps the stored rows. On a SQLite file and on the test server; every
// step given as the user gives it (a key, a toolbar button).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ddt/lines/NumeriProva.h"
#include "lots/frmMovTracc.h"
#include "lots/frmPartLottoDiv.h"
#include "lots/frmTraccSel.h"
#include "platform/ui/Griglia.h"
#include "platform/linguaggio/MsgBox.h"
#include "platform/ui/Headless.h"
#include "support/DittaSuMotore.h"

namespace prova {
namespace {
using namespace dati::demo;
namespace u = ui::utente;

// The selection list's columns of the lot and of the quantity chosen.
constexpr int kColLottoSel = 2, kColQtaSel = 6;
constexpr const char* kDomandaUscita = "Confermi Uscita SENZA SALVATAGGIO dei Dettagli";

class FuoriPagina : public NumeriProva, public ::testing::WithParamInterface<Motore> {
 public:
  using NumeriProva::AnnoMagazzino;
  using NumeriProva::Coppie;
  using NumeriProva::Linee;
  using NumeriProva::ParPers;
  using NumeriProva::risposteBox_;
  using NumeriProva::Sql;
  using NumeriProva::VaiA;
  using NumeriProva::messaggi_;

  void SetUp() override {
    NumeriProva::SetUp();
    if (GetParam() == Motore::Server && !ApriSuServer(server_))
      GTEST_SKIP() << "DDT_PG_CONNECT non impostata: nessun server di prova";
  }
  void TearDown() override {
    NumeriProva::TearDown();
    db_.reset();
    server_.reset();
  }

  // The lot rows and the lines of DDT 3, in a table's stored or working copy.
  std::string Lotti(const std::string& tab) {
    return Elenco("Select RigLiv, ContoCliFor, Lotto, NrProgLotto, Qta from " + tab +
                      " Where Anno = 2026 And NumReg = 3 Order By RigLiv, Lotto, NrProgLotto",
                  {"RigLiv", "ContoCliFor", "Lotto", "NrProgLotto", "Qta"});
  }
  std::string LineeDi(const std::string& tab) {
    return Elenco("Select RigDet, RigLiv, Descrizione, Qta, DescPers1, DescPers3 from " + tab +
                      " Where Anno = 2026 And NumRif = 3 Order By RigDet",
                  {"RigDet", "RigLiv", "Descrizione", "Qta", "DescPers1", "DescPers3"});
  }
  std::string Tutto(const std::string& suffisso) {
    return LineeDi("DdtDett" + suffisso) + " | " + Lotti("DdtRintraccia" + suffisso);
  }

  // "Dati tracciabilità" of the oil line, by its key, with its first tick run.
  frmMovTracc& ApriLotti(frmDDTDett& d) {
    EXPECT_EQ(d.txt(20).Text(), kArticoloLotti);
    u::Premi(d, 'Z', ui::vbAltMask);
    frmMovTracc* f = d.FormTracc();
    EXPECT_TRUE(f && f->Caricata()) << (messaggi_.empty() ? std::string() : messaggi_.back());
    TickLotti(*f);
    EXPECT_FALSE(d.Enabled());
    return *f;
  }
  static void TickLotti(frmMovTracc& f) {
    if (f.C("timLinPag").Enabled()) f.Timer(f.C("timLinPag"));
  }
  void ChiudiLotti(frmDDTDett& d, frmMovTracc& f) {
    u::BottoneBarra(f.C("tolLinPag"), "Chiudi");
    EXPECT_FALSE(f.Caricata()) << (messaggi_.empty() ? std::string() : messaggi_.back());
    EXPECT_TRUE(d.Enabled());
  }

  // A fresh demo company for the next run.
  void Riparti() {
    TearDown();
    std::filesystem::remove(dir_.Percorso("ditta.db"));
    messaggi_.clear();
    risposte_.clear();
    risposteBox_.clear();
    SetUp();
  }
  // Lines selected in the grid, as the user selects them.
  void Seleziona(frmDDTDett& d, const std::vector<int>& righe) {
    std::vector<std::string> segni;
    for (int n : righe) {
      VaiA(d, n);
      segni.push_back(d.dbgRiga().Bookmark());
    }
    d.ogLinPag().SelBookmarks() = segni;
  }

  std::unique_ptr<DatabaseServer> server_;
};

struct Caso {
  const char* nome;
  // Sets up the stored DDT before its lines open.
  std::function<void(FuoriPagina&)> prima;
  // What the user does in the open lines, outside their page.
  std::function<void(FuoriPagina&, frmDDTDett&)> azione;
};

std::vector<Caso> Casi() {
  return {
      {"the lot window's proposal",
       [](FuoriPagina& t) { t.Sql("Delete From DdtRintraccia Where Anno = 2026 And NumReg = 3"); },
       [](FuoriPagina& t, frmDDTDett& d) {
         d.osModVisLotti = "A";
         d.osVisLottiOrd = "D";
         frmMovTracc& f = t.ApriLotti(d);
         t.ChiudiLotti(d, f);
       }},
      {"a lot row's quantity and a second row, each saved by F10",
       [](FuoriPagina&) {},
       [](FuoriPagina& t, frmDDTDett& d) {
         frmMovTracc& f = t.ApriLotti(d);
         ASSERT_EQ(f.txt(30).Text(), kLotto1);
         f.txt(50).SetText("4");
         u::Premi(f, ui::vbKeyF10);
         FuoriPagina::TickLotti(f);
         if (f.ogLinPag().Stato() != 2) u::BottoneBarra(f.C("tolLinPag"), "Nuovo");
         ASSERT_EQ(f.ogLinPag().Stato(), 2);
         f.txt(46).SetText(std::string(kGruppoFornitori) + "-" + kMastroFornitori + "-" + kFornitore2);
         f.txt(30).SetText(kLotto2);
         f.txt(40).SetText("1");
         f.txt(50).SetText("2");
         u::Premi(f, ui::vbKeyF10);
         ASSERT_EQ(t.Lotti("DdtRintracciaApp"), std::string("1:0004:") + kLotto1 + ":1:4 1:0004:" + kLotto2 + ":1:2");
         t.ChiudiLotti(d, f);
       }},
      {"lots chosen in the selection list (Alt+E)",
       [](FuoriPagina& t) { t.AnnoMagazzino(); },
       [](FuoriPagina& t, frmDDTDett& d) {
         frmMovTracc& f = t.ApriLotti(d);
         u::Premi(f, 'E', ui::vbAltMask);
         frmTraccSel* s = f.FormSel();
         ASSERT_TRUE(s && s->Caricata()) << (t.messaggi_.empty() ? std::string() : t.messaggi_.back());
         auto& g = static_cast<ui::Griglia&>(s->C("dbgLista"));
         // The line's 6 spread over both lots: 2 of the first, 4 of the second.
         auto riga = [&](const char* lotto) {
           for (long r = 0; r < g.NumRigheEsatto(); ++r)
             if (g.TestoCella(r, kColLottoSel) == lotto) return r;
           return -1L;
         };
         const long r1 = riga(kLotto1), r2 = riga(kLotto2);
         ASSERT_GE(r1, 0);
         ASSERT_GE(r2, 0);
         g.VaiARiga(r2);
         g.ScriviCella(kColQtaSel, vb::Variant(std::string("4")));
         g.VaiARiga(r1);
         g.ScriviCella(kColQtaSel, vb::Variant(std::string("2")));
         u::Clicca(s->C("comOk"));
         ASSERT_FALSE(s->Caricata());
         ASSERT_EQ(t.Lotti("DdtRintracciaApp"), std::string("1:0004:") + kLotto1 + ":1:2 1:0004:" + kLotto2 + ":1:4");
         t.ChiudiLotti(d, f);
       }},
      {"a lot row deleted",
       [](FuoriPagina&) {},
       [](FuoriPagina& t, frmDDTDett& d) {
         frmMovTracc& f = t.ApriLotti(d);
         t.risposteBox_ = {vb::vbYes};  // "Cancellare la riga?"
         u::BottoneBarra(f.C("tolLinPag"), "Cancella");
         ASSERT_EQ(t.Lotti("DdtRintracciaApp"), "");
         t.ChiudiLotti(d, f);
       }},
      {"a line split by batch and lot",
       [](FuoriPagina& t) {
         t.ParPers("DDT", "RicPartLotti", "S");
         t.Linee(6);
       },
       [](FuoriPagina& t, frmDDTDett& d) {
         t.VaiA(d, 3);
         u::Premi(d, ui::vbKeyF12);
         ASSERT_NE(d.mfrmPartLottoDiv, nullptr);
         frmPartLottoDiv& f = *d.mfrmPartLottoDiv;
         t.Coppie(f, {{"P1", "A", "1"}, {"P2", "B", "1"}, {"P3", "C", "1"}});
         u::Clicca(f.C("comOk"));
         ASSERT_TRUE(d.Enabled());
       }},
      {"lines 2 and 3 cut and pasted above line 7",
       [](FuoriPagina& t) { t.Linee(10); },
       [](FuoriPagina& t, frmDDTDett& d) {
         t.Seleziona(d, {2, 3});
         u::Premi(d, 'X', ui::vbAltMask);
         t.VaiA(d, 7);
         u::Premi(d, 'W', ui::vbAltMask);
       }},
      {"lines 2 and 3 copied and pasted above line 7",
       [](FuoriPagina& t) { t.Linee(10); },
       [](FuoriPagina& t, frmDDTDett& d) {
         t.Seleziona(d, {2, 3});
         u::BottoneBarra(d.tolLinPag(), "Copia");
         t.VaiA(d, 7);
         u::BottoneBarra(d.tolLinPag(), "Incolla");
       }},
  };
}

TEST_P(FuoriPagina, WhatTheLinesGetOutsideTheirPageIsStoredAtTheCloseOrAskedAbout) {
  bool primo = true;
  for (const Caso& c : Casi()) {
    for (const bool salva : {true, false}) {
      SCOPED_TRACE(std::string(c.nome) + (salva ? ", Chiudi" : ", left without saving"));
      if (!primo) Riparti();
      primo = false;
      c.prima(*this);
      const std::string prima = Tutto("");
      frmDDTDett& d = Righe(kDdt);
      ASSERT_EQ(Tutto("App"), prima);
      c.azione(*this, d);
      const std::string lavoro = Tutto("App");
      ASSERT_NE(lavoro, prima) << "the action changed nothing";
      messaggi_.clear();
      risposteBox_.clear();
      if (salva) {
        u::BottoneBarra(d.tolLinPag(), "Chiudi");
      } else {
        // Cancel first: the window stays on the changes; then OK.
        risposteBox_ = {vb::vbCancel};
        u::BottoneBarra(d.tolLinPag(), "EsciNoSalva");
        EXPECT_TRUE(d.Caricata()) << "left without a question";
        if (d.Caricata()) {
          EXPECT_EQ(Tutto("App"), lavoro);
          EXPECT_TRUE(MessaggioCon(kDomandaUscita));
          messaggi_.clear();
          risposteBox_ = {vb::vbOK};
          u::Premi(d, 'E', ui::vbAltMask);
          EXPECT_TRUE(MessaggioCon(kDomandaUscita));
        }
      }
      EXPECT_FALSE(d.Caricata());
      if (salva) {
        EXPECT_FALSE(MessaggioCon(kDomandaUscita));
      }
      EXPECT_FALSE(MessaggioCon("Errore")) << vb::Join(messaggi_, " / ");
      EXPECT_EQ(Tutto(""), salva ? lavoro : prima);
      EXPECT_EQ(Tutto("App"), " | ");
      EXPECT_EQ(Valore("Select count(*) as N from LockGest", "N"), "0");
      EXPECT_TRUE(f_->Enabled());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Motori, FuoriPagina, ::testing::Values(Motore::SQLite, Motore::Server),
                         [](const auto& i) { return i.param == Motore::SQLite ? "SQLite" : "Server"; });

}  // namespace
}  // namespace prova
