// "Selezione quantità lotti" and "Duplicazione lotto fornitore" opened from
// the traceability window of the oil line of the editable demo DDT (one row
// of lot L2026-045 taking 6): the quantities typed with their warnings, the
// recomputations, the rows written on Ok in one transaction, and the
// traceability window enabled again on every way out.
#include <gtest/gtest.h>

#include <string>

#include "common/Globali.h"
#include "ddt/lines/RigheProva.h"
#include "lots/FrmEleLottiForn.h"
#include "lots/frmMovTracc.h"
#include "lots/frmTraccSel.h"
#include "platform/dati/DittaDemo_Lotti.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/ui/Griglia.h"
#include "support/DittaSuMotore.h"
#include "support/ElencoRighe.h"
#include "support/Letture.h"
#include "support/VaiARiga.h"

namespace prova {
namespace {
using namespace dati::demo;

constexpr int kColLotto = 2, kColDisp = 5, kColQta = 6;

class SelLotti : public RigheProva {
 protected:
  frmMovTracc& Apri() {
    frmDDTDett& d = RigheProva::Righe(kDdtModificabile);
    d_ = &d;
    d.ButtonComando("Tracc");
    frmMovTracc* f = d.FormTracc();
    EXPECT_TRUE(f && f->Caricata()) << (messaggi_.empty() ? std::string() : messaggi_.back());
    if (f->C("timLinPag").Enabled()) f->Timer(f->C("timLinPag"));
    return *f;
  }
  // "(E) Seleziona lotti" of the traceability window; the selection shown.
  frmTraccSel& Seleziona(frmMovTracc& t) {
    messaggi_.clear();
    t.ButtonComando("SelLotti");
    frmTraccSel* s = t.FormSel();
    EXPECT_TRUE(s && s->Caricata()) << (messaggi_.empty() ? std::string() : messaggi_.back());
    return *s;
  }
  static ui::Griglia& Griglia(frmTraccSel& s) { return static_cast<ui::Griglia&>(s.C("dbgLista")); }
  // Moves the grid to the lot; false when it is not listed.
  static bool VaiA(frmTraccSel& s, const std::string& lotto) {
    ui::Griglia& g = Griglia(s);
    for (long p = 0; p < g.NumRigheEsatto(); ++p)
      if (g.TestoCella(p, kColLotto) == lotto) {
        g.VaiARiga(p);
        return true;
      }
    return false;
  }
  static double Num(const std::string& testo) { return vb::FunzioniComuni::Istanza().ValDouble(vb::Variant(testo)); }
  // The list as "lot:chosen" in grid order.
  static std::string Scelte(frmTraccSel& s) {
    ui::Griglia& g = Griglia(s);
    std::string out;
    for (long p = 0; p < g.NumRigheEsatto(); ++p)
      out += (out.empty() ? "" : " ") + g.TestoCella(p, kColLotto) + ":" + g.TestoCella(p, kColQta);
    return out;
  }
  std::string Righe() {
    return Elenco(*db_, conn_, "Select Lotto, Qta from DdtRintracciaApp Where Anno = 2026 And NumReg = 3 Order By Lotto",
                  {"Lotto", "Qta"});
  }
  frmDDTDett* d_ = nullptr;
};

TEST_F(SelLotti, OpensOverTheLotsWithStockWithTheLineRowsPreloaded) {
  frmMovTracc& t = Apri();
  t.odQtaTot = 10;
  t.osNumDecQta = "#,##0.00";
  frmTraccSel& s = Seleziona(t);
  EXPECT_FALSE(t.Enabled());
  EXPECT_EQ(s.Caption().rfind("Selezione quantità lotti", 0), 0u) << s.Caption();
  EXPECT_EQ(s.txt(20).Text(), kArticoloLotti);
  EXPECT_EQ(s.txt(120).Text(), "3");
  EXPECT_EQ(s.lab(22).Caption(), "10,00");
  EXPECT_EQ(s.txt(180).Text(), t.osMagCausale);
  ASSERT_TRUE(VaiA(s, kLotto1));
  EXPECT_DOUBLE_EQ(Num(Griglia(s).TestoCella(kColQta)), 6);  // the line's own row
  EXPECT_TRUE(VaiA(s, kLotto2));
  EXPECT_DOUBLE_EQ(s.mdQtaMancante, 4);
  EXPECT_EQ(s.lab(25).Caption(), "4,00");
  // only the chosen quantity can be typed into
  ui::Griglia& g = Griglia(s);
  for (int c = 0; c < g.NumColonne(); ++c) EXPECT_EQ(g.Colonna(c).Locked, c != kColQta) << c;
  EXPECT_EQ(g.Colonna(kColQta).Caption, "Qta_Mov");
  EXPECT_EQ(g.Colonna(kColDisp).Caption, "Qta_Disp.");
}

// Typed quantities and their two warnings: above the lot's availability,
// beyond the line quantity; "&No" keeps the list as it was.
TEST_F(SelLotti, TypedQuantitiesWarnAboveTheLotAndBeyondTheLine) {
  frmMovTracc& t = Apri();
  t.odQtaTot = 10;
  frmTraccSel& s = Seleziona(t);
  ASSERT_TRUE(VaiA(s, kLotto2));
  const double disp = Num(Griglia(s).TestoCella(kColDisp));
  ASSERT_GT(disp, 5);
  const std::string piu = "Attenzione: si sta richiedendo più del disponibile\r\nConfermi?";
  const std::string oltre = "Attenzione: superata quantità totale richiesta\r\nConfermi?";
  const std::string troppo = vb::FunzioniComuni::Istanza().Formatta(vb::Variant(disp + 1), "0.00");
  struct Caso {
    std::string testo;
    std::vector<int> risposte;
    std::vector<std::string> domande;
    bool salvata;
    double mancante;  // after, from 4 missing with this lot at 0
  } casi[] = {
      {"3", {}, {}, true, 1},
      {"", {}, {}, true, 4},                    // emptied: 0
      {"5", {2}, {oltre}, false, 4},            // beyond the line, "&No"
      {"5", {1}, {oltre}, true, -1},            // beyond the line, "&Sì"
      {"0", {}, {}, true, 4},
      {troppo, {1, 2}, {piu, oltre}, false, 4},  // both asked in turn, the second refused
      {troppo, {2}, {piu}, false, 4},            // the first refused: the second not asked
      {"-2", {}, {}, true, 6},                  // negative: no warning
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.testo);
    ASSERT_TRUE(VaiA(s, kLotto2));
    messaggi_.clear();
    risposte_.assign(c.risposte.begin(), c.risposte.end());
    ui::Griglia& g = Griglia(s);
    ASSERT_TRUE(g.ScriviCella(kColQta, vb::Variant(c.testo)) || g.InModifica());
    const bool salvata = g.SalvaRiga();
    if (!salvata) g.DataSource()->Recordset()->CancelUpdate();
    EXPECT_EQ(salvata, c.salvata);
    EXPECT_EQ(messaggi_, c.domande);
    EXPECT_NEAR(s.mdQtaMancante, c.mancante, 1e-9);
  }
}

// The warning's question cannot be shown (the message window fails): the
// quantity is not taken as confirmed. The row is refused, the list keeps
// what it had, and the user reads why in the status bar and in the plain
// error box.
TEST_F(SelLotti, AWarningNobodyCouldAnswerRefusesTheQuantity) {
  frmMovTracc& t = Apri();
  t.odQtaTot = 10;
  frmTraccSel& s = Seleziona(t);
  ASSERT_TRUE(VaiA(s, kLotto2));
  const double prima = s.mdQtaMancante;
  const std::string qta = Griglia(s).TestoCella(kColQta);
  backend_.rispondi = [this](const std::string& testo, int&) {
    messaggi_.push_back(testo);
    throw vb::Errore(5, "finestra dei messaggi non disponibile");
  };
  messaggi_.clear();
  ui::Griglia& g = Griglia(s);
  ASSERT_TRUE(g.ScriviCella(kColQta, vb::Variant("5")) || g.InModifica());  // beyond the line: asked
  EXPECT_FALSE(g.SalvaRiga());
  if (g.DataSource()->Recordset()->InModifica()) g.DataSource()->Recordset()->CancelUpdate();
  ASSERT_EQ(messaggi_.size(), 2u);
  EXPECT_EQ(messaggi_[0], "Attenzione: superata quantità totale richiesta\r\nConfermi?");
  EXPECT_NE(messaggi_[1].find("Quantità non accettata"), std::string::npos) << messaggi_[1];
  EXPECT_NE(messaggi_[1].find("finestra dei messaggi non disponibile"), std::string::npos) << messaggi_[1];
  EXPECT_EQ(s.C("staMessaggi").Elem("Messaggio").Caption,
            "Quantità non accettata: non è stato possibile chiedere la conferma");
  EXPECT_NEAR(s.mdQtaMancante, prima, 1e-9);
  EXPECT_EQ(Griglia(s).TestoCella(kColQta), qta);
}

TEST_F(SelLotti, DoubleClickTopsUpAndRecomputationsAndOrder) {
  frmMovTracc& t = Apri();
  t.odQtaTot = 10;
  frmTraccSel& s = Seleziona(t);
  // the lot 2 takes the 4 missing
  ASSERT_TRUE(VaiA(s, kLotto2));
  s.DblClick(s.C("dbgLista"));
  EXPECT_NEAR(Num(Griglia(s).TestoCella(kColQta)), 4, 1e-9);
  EXPECT_NEAR(s.mdQtaMancante, 0, 1e-9);
  // nothing missing: the lot keeps what it has
  ASSERT_TRUE(VaiA(s, kLotto1));
  s.DblClick(s.C("dbgLista"));
  EXPECT_NEAR(Num(Griglia(s).TestoCella(kColQta)), 6, 1e-9);
  // the order button twice comes back; quantities survive it
  const std::string prima = Scelte(s);
  const std::string ordine = s.osVisLottiOrd;
  s.Click(s.C("ComOrdina"));
  EXPECT_NE(s.osVisLottiOrd, ordine);
  EXPECT_EQ(s.C("ComOrdina").Caption(), vb::UgualeTesto(s.osVisLottiOrd, "Q") ? "Ordina per &Data"
                                                                               : "Ordina per &Quantità");
  s.Click(s.C("ComOrdina"));
  EXPECT_EQ(Scelte(s), prima);
  // "Precedente": exactly the line's rows again
  s.Click(s.C("ComRielabPrec"));
  ASSERT_TRUE(VaiA(s, kLotto2));
  EXPECT_NEAR(Num(Griglia(s).TestoCella(kColQta)), 0, 1e-9);
  EXPECT_NEAR(s.mdQtaMancante, 4, 1e-9);
  // "Totale": the line quantity spread from zero
  s.Click(s.C("ComRielabTutti"));
  EXPECT_NEAR(s.mdQtaMancante, 0, 1e-9);
  EXPECT_TRUE(messaggi_.empty()) << messaggi_.front();
}

TEST_F(SelLotti, OkWritesTheChosenRowsAndEveryWayOutEnablesTheWindowAgain) {
  frmMovTracc& t = Apri();
  t.odQtaTot = 10;
  ASSERT_EQ(Righe(), std::string(kLotto1) + ":6");
  {
    // "&Annulla", then "&Annulla" to the question: the selection stays
    frmTraccSel& s = Seleziona(t);
    ASSERT_TRUE(VaiA(s, kLotto2));
    s.DblClick(s.C("dbgLista"));
    risposte_ = {2};
    s.Click(s.C("ComAnnulla"));
    EXPECT_TRUE(s.Caricata());
    EXPECT_FALSE(t.Enabled());
    // confirmed: nothing written, the window enabled again
    risposte_ = {1};
    s.Click(s.C("ComAnnulla"));
    EXPECT_FALSE(s.Caricata());
    EXPECT_TRUE(t.Enabled());
    EXPECT_EQ(Righe(), std::string(kLotto1) + ":6");
  }
  {
    // the close box asks the same
    frmTraccSel& s = Seleziona(t);
    risposte_ = {1};
    messaggi_.clear();
    EXPECT_TRUE(s.Unload(ui::vbFormControlMenu));
    ASSERT_EQ(messaggi_.size(), 1u);
    EXPECT_EQ(messaggi_[0], "Confermi uscita annullando l'operazione?");
    EXPECT_TRUE(t.Enabled());
  }
  {
    // a quantity still being typed is stored by Ok
    frmTraccSel& s = Seleziona(t);
    ASSERT_TRUE(VaiA(s, kLotto2));
    Griglia(s).ScriviCella(kColQta, vb::Variant(std::string("4")));
    ASSERT_TRUE(Griglia(s).InModifica());
    EXPECT_NEAR(Num(Griglia(s).TestoCella(kColQta)), 4, 1e-9);
    messaggi_.clear();
    s.Click(s.C("comOk"));
    EXPECT_TRUE(messaggi_.empty()) << messaggi_.front();
    EXPECT_TRUE(t.Enabled());
    EXPECT_TRUE(t.mbSelScritta);
    EXPECT_EQ(Righe(), std::string(kLotto1) + ":6 " + kLotto2 + ":4");
    // the grid of the traceability window read again
    auto& pag = t.ogLinPag();
    EXPECT_EQ(pag.OggDati().NumRecord(pag.ChiaveDati()), 2);
  }
  {
    // Ok with nothing chosen: asked, and the rows stay
    frmTraccSel& s = Seleziona(t);
    Sql("Update AppoggioTemp Set Valorenumero = 0");
    risposte_ = {1};
    messaggi_.clear();
    s.Click(s.C("comOk"));
    ASSERT_EQ(messaggi_.size(), 1u);
    EXPECT_EQ(messaggi_[0], "Non è stata selezionata nessuna quantità\r\nSi conferma l'uscita?");
    EXPECT_TRUE(t.Enabled());
    EXPECT_EQ(Righe(), std::string(kLotto1) + ":6 " + kLotto2 + ":4");
  }
}

TEST_F(SelLotti, AFailedWritingRollsBackAndAnswersFalse) {
  frmMovTracc& t = Apri();
  t.odQtaTot = 10;
  frmTraccSel& s = Seleziona(t);
  ASSERT_TRUE(VaiA(s, kLotto2));
  s.DblClick(s.C("dbgLista"));
  // the lot listed twice: its second row cannot be stored, and the old
  // rows must come back
  Sql(std::string("Insert Into AppoggioTemp (Utente, IdProgramma, IdCampo, Valorestringa, AppoStringa0, "
                  "AppoStringa1, AppoInte0, Valorenumero) Select Utente, IdProgramma, 'doppio', Valorestringa, "
                  "AppoStringa0, AppoStringa1, AppoInte0, Valorenumero From AppoggioTemp Where Valorestringa = '") +
      kLotto2 + "'");
  messaggi_.clear();
  s.Click(s.C("comOk"));
  EXPECT_FALSE(t.mbSelScritta);
  EXPECT_TRUE(t.Enabled());
  ASSERT_FALSE(messaggi_.empty());
  EXPECT_EQ(messaggi_[0].rfind("Errore(", 0), 0u) << messaggi_[0];
  EXPECT_EQ(Righe(), std::string(kLotto1) + ":6");
}

TEST_F(SelLotti, Refusals) {
  frmMovTracc& t = Apri();
  struct Caso {
    const char* nome;
    std::string messaggio;
  } casi[] = {
      {"interno", "Nei movimenti interni non è possibile andare nella lista selezione lotti se sono già stata "
                  "registrate righe di lotto"},
      {"nessuno", "Non ci sono lotti disponibili"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    const std::string tipo = t.osLottoTipOpe, articolo = t.osArticolo;
    if (std::string(c.nome) == "interno") t.osLottoTipOpe = "I";
    else t.osArticolo = "NESSUNO";
    messaggi_.clear();
    risposte_ = {1};
    EXPECT_FALSE(t.GestSelLotti(true));
    t.osLottoTipOpe = tipo;
    t.osArticolo = articolo;
    ASSERT_EQ(messaggi_.size(), 1u);
    EXPECT_EQ(messaggi_[0], c.messaggio);
    EXPECT_TRUE(t.Enabled());
    EXPECT_FALSE(t.FormSel() && t.FormSel()->Caricata());
  }
  // a stored row with a pending change
  t.txt(50).SetText("7");
  messaggi_.clear();
  risposte_ = {1};
  ASSERT_EQ(t.ogLinPag().Stato(), 1);
  EXPECT_FALSE(t.GestSelLotti(true));
  ASSERT_EQ(messaggi_.size(), 1u);
  EXPECT_EQ(messaggi_[0], "Salvare i dati prima di andare nella lista selezione lotti");
  EXPECT_TRUE(t.Enabled());
  // a new row being typed does not stop it
  t.ButtonComando("Nuovo");
  ASSERT_EQ(t.ogLinPag().Stato(), 2);
  t.txt(50).SetText("7");
  messaggi_.clear();
  EXPECT_TRUE(t.GestSelLotti(true)) << (messaggi_.empty() ? std::string() : messaggi_[0]);
  ASSERT_TRUE(t.FormSel());
  risposte_ = {1};
  t.FormSel()->Click(t.FormSel()->C("ComAnnulla"));
  EXPECT_TRUE(t.Enabled());
}

TEST_F(SelLotti, AnEmptyListMissesTheWholeLineQuantity) {
  frmMovTracc& t = Apri();
  t.odQtaTot = 7.5;
  Sql("Delete From DdtRintracciaApp");
  Sql("Delete From AppoggioTemp");
  ASSERT_TRUE(t.GestSelLotti(false));
  frmTraccSel& s = *t.FormSel();
  EXPECT_EQ(Griglia(s).NumRigheEsatto(), 0);
  EXPECT_NEAR(s.mdQtaMancante, 7.5, 1e-9);
  risposte_ = {1};
  s.Click(s.C("ComAnnulla"));
  EXPECT_TRUE(t.Enabled());
}

// Proposal "I": a line without lot rows gets the selection opened once
// after the load, over the list built and spread there.
TEST_F(SelLotti, ProposalIOpensTheSelectionAfterTheLoad) {
  frmDDTDett& d = RigheProva::Righe(kDdtModificabile);
  Sql("Delete From DdtRintracciaApp Where Anno = 2026 And NumReg = 3");
  d.osModVisLotti = "I";
  d.ButtonComando("Tracc");
  frmMovTracc* t = d.FormTracc();
  ASSERT_TRUE(t && t->Caricata());
  for (int i = 0; i < 3 && t->C("timLinPag").Enabled() && !t->FormSel(); ++i) t->Timer(t->C("timLinPag"));
  ASSERT_TRUE(t->FormSel() && t->FormSel()->Caricata()) << (messaggi_.empty() ? std::string() : messaggi_[0]);
  frmTraccSel& s = *t->FormSel();
  EXPECT_FALSE(t->Enabled());
  EXPECT_NEAR(s.mdQtaMancante, 0, 1e-9);  // the line quantity spread over the lots at load
  s.Click(s.C("comOk"));
  EXPECT_TRUE(t->Enabled());
  EXPECT_NE(Righe(), "");
}

// ---------------------------------------------------------------- supplier lots

class EleLottiForn : public SelLotti {
 protected:
  FrmEleLottiForn& ApriForn(frmMovTracc& t) {
    messaggi_.clear();
    t.ComHlp_Click(45);
    FrmEleLottiForn* f = t.FormEleForn();
    EXPECT_TRUE(f && f->Caricata()) << (messaggi_.empty() ? std::string() : messaggi_.back());
    return *f;
  }
  static ui::Griglia& Lista(FrmEleLottiForn& f) { return static_cast<ui::Griglia&>(f.C("dbgRiga")); }
  static std::string Elenco(FrmEleLottiForn& f) {
    ui::Griglia& g = Lista(f);
    std::string out;
    for (long p = 0; p < g.NumRigheEsatto(); ++p)
      out += (out.empty() ? "" : " ") + g.TestoCella(p, 0) + "/" + g.TestoCella(p, 1);
    return out;
  }
  static bool VaiA(FrmEleLottiForn& f, const std::string& articolo, const std::string& lotto) {
    return VaiARiga(Lista(f), articolo, lotto);
  }
  std::string LottiDi(const std::string& lotto) {
    return ElencoRighe(*db_, conn_,
                       "Select Articolo, ContoCliFor, Chiuso from Lotti Where Lotto = '" + lotto +
                           "' Order By Articolo, ContoCliFor",
                       [](dati::GestRecordset& rs, const std::string& k) {
                         return rs.LeggiCampo(k, "Articolo").ToString() + ":" +
                                rs.LeggiCampo(k, "ContoCliFor").ToString() + ":" +
                                rs.LeggiCampo(k, "Chiuso").ToString();
                       });
  }
};

TEST_F(EleLottiForn, AnEmptyOrWrongSupplierRefuses) {
  frmMovTracc& t = Apri();
  for (bool vuoto : {true, false}) {
    const std::string prima = t.txt(46).Text();
    const long colore = t.txt(46).BackColor();
    if (vuoto) t.txt(46).SetText("");
    else t.txt(46).SetBackColor(G().glColoreErrore);
    messaggi_.clear();
    risposte_ = {1};
    t.ComHlp_Click(45);
    t.txt(46).SetText(prima);
    t.txt(46).SetBackColor(colore);
    ASSERT_EQ(messaggi_.size(), 1u);
    EXPECT_EQ(messaggi_[0], "Inserire un codice fornitore valido");
    EXPECT_TRUE(t.Enabled());
    EXPECT_EQ(t.FormEleForn(), nullptr);
  }
}

TEST_F(EleLottiForn, DuplicatesAnotherArticlesLotOntoTheLine) {
  frmMovTracc& t = Apri();
  FrmEleLottiForn& f = ApriForn(t);
  EXPECT_FALSE(t.Enabled());
  EXPECT_EQ(f.Caption().rfind("Duplicazione lotto fornitore", 0), 0u) << f.Caption();
  // the supplier's open lots of every article; the lot closed by hand is not there
  const std::string elenco = Elenco(f);
  EXPECT_NE(elenco.find(std::string(kArticoloLottiObblig) + "/" + kLottoForm1), std::string::npos) << elenco;
  EXPECT_EQ(elenco.find(kLottoFormChiuso), std::string::npos) << elenco;
  ASSERT_TRUE(VaiA(f, kArticoloLottiObblig, kLottoForm1));
  f.Click(f.C("ComDuplica"));
  EXPECT_TRUE(t.Enabled());
  EXPECT_FALSE(f.Caricata());
  EXPECT_EQ(LottiDi(kLottoForm1), std::string(kArticoloLottiObblig) + ":" + kFornitore2 + ":A " + kArticoloLotti +
                                      ":" + kFornitore2 + ":A");
  // the new lot in the current row, decoded
  EXPECT_EQ(t.txt(30).Text(), kLottoForm1);
  EXPECT_EQ(t.txt(40).Text(), "1");
  EXPECT_EQ(t.txt(60).Text(), "Stagionatura 60 giorni - caseificio 1");
}

TEST_F(EleLottiForn, ALotTheArticleHasIsReopenedAndAnotherSuppliersIsNeverTouched) {
  frmMovTracc& t = Apri();
  // the oil has lot 2 closed by hand; the cheese has a lot of that code, and
  // another supplier has one too
  Sql(std::string("Update Lotti Set Chiuso = 'F' Where Lotto = '") + kLotto2 + "'");
  Sql(std::string("Insert Into Lotti (Lotto, NrProgLotto, Articolo, GruppoCliFor, MastroCliFor, ContoCliFor, "
                  "Descrizione, Chiuso) Values ('") +
      kLotto2 + "', 1, '" + kArticoloLottiObblig + "', '" + kGruppoFornitori + "', '" + kMastroFornitori + "', '" +
      kFornitore2 + "', 'Stesso codice', 'A')");
  Sql(std::string("Insert Into Lotti (Lotto, NrProgLotto, Articolo, GruppoCliFor, MastroCliFor, ContoCliFor, "
                  "Descrizione, Chiuso) Values ('") +
      kLotto2 + "', 1, '" + kArticoloLotti + "', '" + kGruppoFornitori + "', '" + kMastroFornitori + "', '" +
      kFornitore1 + "', 'Altro fornitore', 'F')");
  FrmEleLottiForn& f = ApriForn(t);
  ASSERT_TRUE(VaiA(f, kArticoloLottiObblig, kLotto2));
  f.Click(f.C("ComDuplica"));
  EXPECT_TRUE(t.Enabled());
  const std::string a = std::string(kArticoloLottiObblig) + ":" + kFornitore2 + ":A";
  EXPECT_EQ(LottiDi(kLotto2), a + " " + kArticoloLotti + ":" + kFornitore1 + ":F " + kArticoloLotti + ":" +
                                  kFornitore2 + ":A");
}

TEST_F(EleLottiForn, ADeletedLotOrNoRowKeepsTheWindowOpenAndCancelEnablesAgain) {
  frmMovTracc& t = Apri();
  FrmEleLottiForn& f = ApriForn(t);
  ASSERT_TRUE(VaiA(f, kArticoloLottiObblig, kLottoForm2));
  Sql(std::string("Delete From Lotti Where Lotto = '") + kLottoForm2 + "'");
  risposte_ = {1};
  messaggi_.clear();
  f.Click(f.C("ComDuplica"));
  ASSERT_EQ(messaggi_.size(), 1u);
  EXPECT_EQ(messaggi_[0], "Il lotto è stato cancellato e non è possibile duplicarlo");
  EXPECT_TRUE(f.Caricata());
  EXPECT_FALSE(t.Enabled());
  EXPECT_EQ(LottiDi(kLottoForm2), "");
  f.Click(f.C("ComAnnulla"));
  EXPECT_TRUE(t.Enabled());
  // a supplier without open lots: an empty list and nothing to duplicate
  const std::string prima = t.txt(46).Text();
  t.txt(46).SetText(std::string(kGruppoFornitori) + "-" + kMastroFornitori + "-" + kFornitore3);
  FrmEleLottiForn& g = ApriForn(t);
  t.txt(46).SetText(prima);
  EXPECT_EQ(Lista(g).NumRigheEsatto(), 0);
  risposte_ = {1};
  messaggi_.clear();
  g.Click(g.C("ComDuplica"));
  ASSERT_EQ(messaggi_.size(), 1u);
  EXPECT_EQ(messaggi_[0], "Selezionare la riga da duplicare");
  EXPECT_TRUE(g.Unload());
  EXPECT_TRUE(t.Enabled());
}

// What is typed where the selection writes nothing is answered on its
// status bar: a box of the header, a column of the list other than the
// chosen quantity. Typing the quantity clears the answer.
TEST_F(SelLotti, TypingWhereNothingIsWrittenSaysWhy) {
  frmMovTracc& t = Apri();
  t.odQtaTot = 10;
  frmTraccSel& s = Seleziona(t);
  ui::Griglia& g = Griglia(s);
  ASSERT_TRUE(VaiA(s, kLotto2));
  const std::string consulta = "Campo di sola consultazione: il valore non si può modificare";
  const std::string soloQta =
      "Nella lista si scrive solo la quantità da prendere da ogni lotto, nella colonna \"Qta_Mov\"";
  struct Caso {
    const char* dove;
    int campo, colonna;
    std::string messaggio;
  } casi[] = {{"articolo", 20, -1, consulta}, {"numero", 120, -1, consulta}, {"lotto", -1, kColLotto, soloQta},
              {"disponibile", -1, kColDisp, soloQta}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.dove);
    s.C("staMessaggi").Elem("Messaggio").Caption.clear();
    const std::string prima = c.campo >= 0 ? s.txt(c.campo).Text() : Scelte(s);
    if (c.campo >= 0) {
      ASSERT_TRUE(ui::utente::Fuoco(s.txt(c.campo)));
    } else {
      ASSERT_TRUE(ui::utente::Fuoco(g));
      g.SetCol(c.colonna);
    }
    s.PremiTasto('7', 0, '7');
    EXPECT_EQ(c.campo >= 0 ? s.txt(c.campo).Text() : Scelte(s), prima);
    EXPECT_EQ(s.C("staMessaggi").Elem("Messaggio").Caption, c.messaggio);
  }
  ASSERT_TRUE(g.ScriviCella(kColQta, vb::Variant("1")) || g.InModifica());
  EXPECT_EQ(s.C("staMessaggi").Elem("Messaggio").Caption, "");
}

TEST_F(EleLottiForn, TheSupplierAndArticleBoxesSayTheyOnlyShowAValue) {
  frmMovTracc& t = Apri();
  FrmEleLottiForn& f = ApriForn(t);
  for (int n : {10, 20}) {
    SCOPED_TRACE(n);
    ASSERT_TRUE(ui::utente::Fuoco(f.C("txt", n)));
    const std::string prima = f.C("txt", n).Text();
    messaggi_.clear();
    f.PremiTasto('A', 0, 'a');
    f.PremiTasto(ui::vbKeyDelete);
    EXPECT_EQ(f.C("txt", n).Text(), prima);
    EXPECT_EQ(messaggi_, std::vector<std::string>(2, "Campo di sola consultazione: il valore non si può modificare"));
  }
}

// The list on either engine: what the grid stores goes to AppoggioTemp.
class SelLottiMotori : public SelLotti, public ::testing::WithParamInterface<Motore> {
 protected:
  void SetUp() override {
    SelLotti::SetUp();
    if (GetParam() == Motore::Server && !ApriSuServer(server_)) GTEST_SKIP() << kSenzaServer;
  }
  // How many list rows of the lot hold that chosen quantity.
  std::string Scelta(const std::string& lotto, const std::string& qta) {
    return Valore("Select count(*) as N from AppoggioTemp Where Valorestringa = '" + lotto +
                      "' And Valorenumero = " + qta,
                  "N");
  }
  std::unique_ptr<DatabaseServer> server_;
};

// A quantity refused with "&No" (beyond the line or above the lot, asked
// by "&Ok" or by the move to another row) is dropped: the row shows its
// stored quantity, nothing is left pending, and the other row takes what
// is typed into it and stores it. The missing quantity follows what is
// typed at once.
TEST_P(SelLottiMotori, AfterARefusedQuantityAnotherRowTakesWhatIsTyped) {
  const std::string oltre = "Attenzione: superata quantità totale richiesta\r\nConfermi?";
  const std::string piu = "Attenzione: si sta richiedendo più del disponibile\r\nConfermi?";
  struct Caso {
    const char* nome;
    std::string qta;
    bool dalOk;
    std::string domanda, mancanteScritto;
  } casi[] = {
      {"oltre la riga, da Ok", "5", true, oltre, "-1,00"},
      {"oltre la riga, lasciando la riga", "5", false, oltre, "-1,00"},
      {"oltre il disponibile, lasciando la riga", "30", false, piu, "-26,00"},
  };
  frmMovTracc& t = Apri();
  t.odQtaTot = 10;
  t.osNumDecQta = "#,##0.00";
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    frmTraccSel& s = Seleziona(t);
    ui::Griglia& g = Griglia(s);
    ASSERT_TRUE(VaiA(s, kLotto1));
    const long uno = g.DataSource()->Recordset()->AbsolutePosition();
    ASSERT_TRUE(VaiA(s, kLotto2));
    ASSERT_EQ(s.lab(25).Caption(), "4,00");
    messaggi_.clear();
    risposte_.assign({2});
    ASSERT_TRUE(g.ScriviCella(kColQta, vb::Variant(c.qta)) || g.InModifica());
    EXPECT_EQ(s.lab(25).Caption(), c.mancanteScritto);
    if (c.dalOk) s.Click(s.C("comOk"));
    else g.VaiARiga(uno);
    EXPECT_EQ(messaggi_, std::vector<std::string>{c.domanda});
    ASSERT_TRUE(s.Caricata());
    EXPECT_FALSE(g.InModifica());
    EXPECT_EQ(s.lab(25).Caption(), "4,00");
    EXPECT_EQ(Scelte(s), std::string(kLotto1) + ":6,00 " + kLotto2 + ":0,00");
    if (c.dalOk) g.VaiARiga(uno);
    ASSERT_EQ(g.TestoCella(kColLotto), kLotto1);
    messaggi_.clear();
    ASSERT_TRUE(g.ScriviCella(kColQta, vb::Variant("3")) || g.InModifica());
    EXPECT_EQ(s.lab(25).Caption(), "7,00");
    EXPECT_TRUE(g.SalvaRiga());
    EXPECT_TRUE(messaggi_.empty()) << messaggi_.front();
    EXPECT_NEAR(s.mdQtaMancante, 7, 1e-9);
    EXPECT_EQ(Scelta(kLotto1, "3"), "1");
    EXPECT_EQ(Scelta(kLotto2, "0"), "1");
    risposte_.assign({1});
    s.Click(s.C("ComAnnulla"));
    ASSERT_FALSE(s.Caricata());
    ASSERT_TRUE(t.Enabled());
  }
}

INSTANTIATE_TEST_SUITE_P(Motori, SelLottiMotori, ::testing::Values(Motore::SQLite, Motore::Server), NomeMotore);

}  // namespace
}  // namespace prova
