// Every way out of a line after a level editor wrote its rows, the line's
// own save of their totals refused (its contract's code no longer valid):
// the line's question comes once, "No" leaves the line and its level rows
// as they were before the editor, "Sì" stores both ("Annulla" confirmed
// drops them as "No" does); what the lines commit then holds a level total
// equal to the line's quantity. On the company file and on the server.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "levels/LivelliProva.h"
#include "levels/frmGestLivelli.h"
#include "platform/dati/MotoreOdbc.h"
#include "platform/dati/Recordset.h"
#include "platform/ui/Griglia.h"
#include "platform/ui/Headless.h"

namespace prova {
namespace {
using namespace dati::demo;

constexpr const char* kDomandaRiga = "La riga è stata modificata. Salvare le modifiche?";

class UscitaRiga : public LivelliProva {
 protected:
  // The matrix: the first cell retyped, "Salva ed Esci".
  void Matrice(frmDDTDett& d) {
    d.ButtonComando("LivelliCrea");
    ASSERT_TRUE(d.mfrmMatrice) << (messaggi_.empty() ? "" : messaggi_.back());
    frmGestLivelli& f = *d.mfrmMatrice;
    ui::utente::Fuoco(f.txtLiv(f.IndDaEle(1, 1)));
    f.txtLiv(f.IndDaEle(1, 1)).SetText("5");
    ui::utente::Fuoco(f.txtLiv(f.IndDaEle(2, 1)));
    Rifiuta(d);
    f.comOk_Click();
    RigheProva::Tick(d);
    EXPECT_FALSE(d.mfrmMatrice);
  }
  // The level list (Alt+L): a new row L/NER of 3 saved, the list closed.
  void Elenco(frmDDTDett& d) {
    d.ButtonComando("Livelli");
    ASSERT_TRUE(d.mfrmDeLiv) << (messaggi_.empty() ? "" : messaggi_.back());
    frmDDtDeLiv& f = *d.mfrmDeLiv;
    LivelliProva::Tick(f);
    NuovaLNero(f, "3");
    ASSERT_EQ(f.ButtonComando("Salva"), "");
    LivelliProva::Tick(f);
    Rifiuta(d);
    f.Unload();
    RigheProva::Tick(d);
    EXPECT_FALSE(d.mfrmDeLiv);
  }
  // The transfer DDT with a second line, stored, on its MAGLIA01 line.
  frmDDTDett& DueRighe() {
    frmDDTDett& d = Linea();
    d.ButtonComando("Nuovo");
    d.txt_GotFocus(20);
    d.txt(20).SetText(kArticoloViti);
    d.txt_LostFocus(20);
    d.txt_GotFocus(30);
    d.txt(30).SetText("1");
    d.txt_LostFocus(30);
    EXPECT_EQ(d.ButtonComando("Salva").ToString(), "") << (messaggi_.empty() ? "" : messaggi_.back());
    RigheProva::Tick(d);
    d.ButtonComando("Annulla");
    d.ButtonComando("Inizio");
    RigheProva::Tick(d);
    EXPECT_EQ(d.txt(20).Text(), kArticoloTaglie);
    EXPECT_EQ(d.ogLinPag().Recordset()->RecordCount(), 2);
    messaggi_.clear();
    return d;
  }
  // The line's save of the editor's totals refused.
  void Rifiuta(frmDDTDett& d) {
    d.txt(frmDDTDett::kContratto).SetBackColor(G().glColoreErrore);
    messaggi_.clear();
  }
  int Quante(const std::string& testo) const {
    int n = 0;
    for (const auto& m : messaggi_) n += m == testo;
    return n;
  }
  double SommaLivelli(const std::string& tabella) {
    return Num(Valore("Select Sum(Qta) as Q from " + tabella + " Where Anno = 2026 And NumRif = " +
                          std::to_string(kDdtInterno) + " And RigLiv = 1",
                      "Q"));
  }
  void Prova(bool server);
};

struct Uscita {
  const char* nome;
  std::function<void(frmDDTDett&)> esci;
  bool chiude;    // the lines close with it
  int altreNo;    // questions at the close about the row it changed (answered "No")
  // Its own question, which drops the change when answered "Sì" ("Annulla"):
  // the case "No" only.
  const char* annulla = nullptr;
};

void UscitaRiga::Prova(bool server) {
  const Uscita uscite[] = {
      {"clic su una cella", [](frmDDTDett& d) { ui::utente::ClicCella(d.dbgRiga(), 1, d.dbgRiga().Col()); }, false,
       0},
      {"clic sul selettore", [](frmDDTDett& d) { ui::utente::ClicSelettore(d.dbgRiga(), 1); }, false, 0},
      {"freccia giù", [](frmDDTDett& d) { ui::utente::TastoGriglia(d.dbgRiga(), ui::vbKeyDown); }, false, 0},
      {"Successiva", [](frmDDTDett& d) { d.ButtonComando("Successiva"); }, false, 0},
      {"clic poi F5",
       [](frmDDTDett& d) {
         ui::utente::ClicCella(d.dbgRiga(), 1, d.dbgRiga().Col());
         int tasto = ui::vbKeyF5;
         d.Form_KeyDown(tasto, 0);
       },
       false, 1},
      {"clic poi F12",
       [](frmDDTDett& d) {
         ui::utente::ClicCella(d.dbgRiga(), 1, d.dbgRiga().Col());
         int tasto = ui::vbKeyF12;
         d.Form_KeyDown(tasto, 0);
       },
       false, 0},
      {"Chiudi", [](frmDDTDett& d) { d.ButtonComando("Chiudi"); }, true, 0},
      {"chiusura della finestra", [](frmDDTDett& d) { ui::utente::Chiudi(d); }, true, 0},
      {"Annulla", [](frmDDTDett& d) { d.ButtonComando("Annulla"); }, false, 0,
       "Annullare le modifiche della riga?"},
  };
  struct Figlia {
    const char* nome;
    void (UscitaRiga::*apri)(frmDDTDett&);
  };
  const Figlia figlie[] = {{"matrice", &UscitaRiga::Matrice}, {"elenco livelli", &UscitaRiga::Elenco}};
  for (const Figlia& fg : figlie)
    for (const Uscita& u : uscite)
      for (const bool si : {false, true}) {
        if (si && u.annulla) continue;
        SCOPED_TRACE(std::string(fg.nome) + ", " + u.nome + (si ? ", Sì" : ", No"));
        std::unique_ptr<DatabaseServer> srv;
        if (!DittaNuova(server, srv)) GTEST_SKIP() << "DDT_PG_CONNECT non impostata: nessun server di prova";
        frmDDTDett& d = DueRighe();
        if (HasFailure()) return;
        const std::string righePrima = LivelliRiga1("DdtLivApp");
        const double qtaPrima = QtaRiga1("DdtDettApp");
        (this->*fg.apri)(d);
        if (HasFatalFailure()) return;
        ASSERT_EQ(messaggi_, std::vector<std::string>{"Codice Contratto non valido"});
        const double totale = Num(d.txt(frmDDTDett::kQta).Text());
        const std::string righeEditor = LivelliRiga1("DdtLivApp");
        ASSERT_NE(righeEditor, righePrima);
        ASSERT_NE(totale, qtaPrima);
        // "Sì": the cause put right first.
        if (si) d.txt(frmDDTDett::kContratto).SetBackColor(G().glColoreSfondo);
        messaggi_.clear();
        risposteBox_.push_back(si || u.annulla ? vb::vbYes : vb::vbNo);
        for (int i = 0; i < u.altreNo; ++i) risposteBox_.push_back(vb::vbNo);
        u.esci(d);
        RigheProva::Tick(d);
        const std::string domanda = u.annulla ? u.annulla : kDomandaRiga;
        ASSERT_FALSE(messaggi_.empty());
        EXPECT_EQ(messaggi_.front(), domanda);
        EXPECT_EQ(Quante(domanda), 1);
        if (!u.chiude) {
          ASSERT_TRUE(frmDDTDett::Creata() && frmDDTDett::Istanza().Caricata());
          // The working copy, as answered, and the line left.
          EXPECT_EQ(QtaRiga1("DdtDettApp"), si ? totale : qtaPrima);
          EXPECT_EQ(LivelliRiga1("DdtLivApp"), si ? righeEditor : righePrima);
          if (u.annulla)
            EXPECT_EQ(Num(d.txt(frmDDTDett::kQta).Text()), qtaPrima);
          else
            EXPECT_NE(d.txt(20).Text() + d.txt(10).Text(), std::string(kArticoloTaglie) + "1");
          d.ButtonComando("Chiudi");
        }
        EXPECT_FALSE(frmDDTDett::Creata() && frmDDTDett::Istanza().Caricata());
        EXPECT_TRUE(risposteBox_.empty());
        EXPECT_EQ(QtaRiga1("DdtDett"), si ? totale : qtaPrima);
        EXPECT_EQ(LivelliRiga1("DdtLiv"), si ? righeEditor : righePrima);
        EXPECT_EQ(SommaLivelli("DdtLiv"), QtaRiga1("DdtDett"));
        risposteBox_.clear();
      }
}

TEST_F(UscitaRiga, EveryWayOutOfALineAfterALevelEditorObeysTheAnswer) { Prova(false); }
TEST_F(UscitaRiga, OnTheServerEveryWayOutOfALineAfterALevelEditorObeysTheAnswer) { Prova(true); }

// The server refuses one of the statements giving the line's rows back:
// the user is told, the line stays with the editor's change and nothing of
// the working copy changed (the line's own row, given back first, stands
// too); "No" again gives it all back.
TEST_F(UscitaRiga, OnTheServerALineNotGivenBackStaysAndIsGivenBackAtTheNextNo) {
  std::unique_ptr<DatabaseServer> srv;
  if (!DittaNuova(true, srv)) GTEST_SKIP() << "DDT_PG_CONNECT non impostata: nessun server di prova";
  frmDDTDett& d = DueRighe();
  ASSERT_FALSE(HasFailure());
  const std::string righePrima = LivelliRiga1("DdtLivApp");
  const double qtaPrima = QtaRiga1("DdtDettApp");
  Matrice(d);
  ASSERT_FALSE(HasFatalFailure());
  const std::string righeEditor = LivelliRiga1("DdtLivApp");
  const double totale = Num(d.txt(frmDDTDett::kQta).Text());
  ASSERT_NE(righeEditor, righePrima);
  messaggi_.clear();
  risposteBox_ = {vb::vbNo};
  dati::SostituisciIstruzioneDoveProva("DELETE FROM ddtlivapp WHERE", "SELECT x FROM tabella_che_non_esiste");
  ui::utente::ClicCella(d.dbgRiga(), 1, d.dbgRiga().Col());
  RigheProva::Tick(d);
  EXPECT_TRUE(dati::IstruzioneSostituitaProva());
  dati::SostituisciIstruzioneProva(0);
  ASSERT_EQ(messaggi_.size(), 2u) << messaggi_.front();
  EXPECT_EQ(messaggi_[0], kDomandaRiga);
  EXPECT_EQ(messaggi_[1].find("La riga e le sue quantità per livello non sono state riportate"), 0u) << messaggi_[1];
  EXPECT_EQ(d.txt(20).Text(), kArticoloTaglie);
  EXPECT_EQ(Num(d.txt(frmDDTDett::kQta).Text()), totale);
  EXPECT_EQ(LivelliRiga1("DdtLivApp"), righeEditor);
  EXPECT_EQ(QtaRiga1("DdtDettApp"), qtaPrima);
  messaggi_.clear();
  risposteBox_ = {vb::vbNo};
  ui::utente::ClicCella(d.dbgRiga(), 1, d.dbgRiga().Col());
  RigheProva::Tick(d);
  EXPECT_EQ(messaggi_, std::vector<std::string>{kDomandaRiga});
  EXPECT_NE(d.txt(20).Text(), kArticoloTaglie);
  EXPECT_EQ(LivelliRiga1("DdtLivApp"), righePrima);
  EXPECT_EQ(QtaRiga1("DdtDettApp"), qtaPrima);
}

}  // namespace
}  // namespace prova
