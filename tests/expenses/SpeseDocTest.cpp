// The expense window opened from the header's "Spese" on the demo company:
// the rows of the DDT in the grid, a code typed and the row filled from the
// master, refused cells holding the commands until the next tick, the look-
// ups on F2/F3, the Delete rule, the customer's own expense, the new row's
// number, and closing back to the header (footer, lock).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "ddt/header/GanciProva.h"
#include "expenses/frmSpeseDoc.h"
#include "platform/aiuti/FinestraAiuto.h"
#include "platform/barre/TastiBarra.h"
#include "platform/dati/Recordset.h"
#include "platform/ui/Griglia.h"
#include "print/FrmComlinStampa.h"
#include "print/FrmVStampa.h"
#include "support/ChiudiGriglie.h"
#include "services/ComLock.h"

namespace {

using namespace dati::demo;

class SpeseDocProva : public prova::GanciProva {
 protected:
  void SetUp() override {
    prova::GanciProva::SetUp();
    G().gsTabSpese = "DdtSpese";
  }
  void TearDown() override {
    prova::ChiudiSpese();
    prova::GanciProva::TearDown();
  }

  // The header on DDT `numRif` with its expenses opened through "Spese".
  frmSpeseDoc& Apri(long numRif = kDdtModificabile) {
    frmDdtTest& f = Finestra();
    testata_ = &f;
    Mostra(f, numRif);
    messaggi_.clear();
    f.ButtonComando("Spese");
    return FrmSpeseDoc();
  }

  // The document's rows as "Riga:Spesa:Iva:Importo:Perc:SoggRitAcc;".
  std::string Righe(long numRif = kDdtModificabile) {
    dati::GestRecordset rs;
    const std::string k = rs.ApriRecordset(
        *db_, conn_, "", "Select * from DdtSpese Where Anno = 2026 And NumRif = " + std::to_string(numRif) + " Order By Riga");
    std::string out;
    for (; !rs.FineRec(k); rs.ProssimoRec(k)) {
      char buf[160];
      std::snprintf(buf, sizeof buf, "%ld:%s:%s:%.2f:%g:%s;", static_cast<long>(rs.LeggiCampo(k, "Riga").ToLong()),
                    rs.LeggiCampo(k, "Spesa").ToString().c_str(), rs.LeggiCampo(k, "Iva").ToString().c_str(),
                    rs.LeggiCampo(k, "Importo").ToDouble(), rs.LeggiCampo(k, "Percentuale").ToDouble(),
                    rs.LeggiCampo(k, "SoggRitAcc").ToString().c_str());
      out += buf;
    }
    rs.ChiudiRecordset(k);
    return out;
  }

  std::string MasterInc() {
    return Valore("Select Descrizione As V From Spese Where Spesa = 'INC'") + "|" +
           Valore("Select TipoAddebito As V From Spese Where Spesa = 'INC'");
  }
  std::string Messaggi() const { return vb::Join(messaggi_, " / "); }
  static int Col(frmSpeseDoc& s, const char* campo) { return s.Colonna(campo); }
  void Tick() { backend_.AvanzaTempo(5); }
  frmDdtTest& Testata() { return *testata_; }
  frmDdtTest* testata_ = nullptr;
};

TEST_F(SpeseDocProva, SpeseOpensTheRowsOfTheDdtAndClosingRecomputesTheFooterAndUnlocks) {
  Sql("Update DdtTest Set TotSpese = 0 Where Anno = 2026 And NumRif = 3");
  frmSpeseDoc& s = Apri();
  frmDdtTest& f = Testata();
  ASSERT_EQ(s.oiLoadOk(), 1) << Messaggi();
  EXPECT_TRUE(s.Visible());
  EXPECT_EQ(s.Caption().rfind("Spese DDT", 0), 0u) << s.Caption();
  EXPECT_EQ(f.oiInDett, 2);
  EXPECT_FALSE(f.Enabled());
  EXPECT_EQ(Valore("Select Count(*) As V From LockGest Where Tipo = 'D' And NumReg = 3"), "1");
  // One row, key columns hidden, description and kind shown but not typed into.
  EXPECT_EQ(s.C("txtRiga").Text(), "1 / 1");
  ui::Griglia& g = s.dbgRiga();
  EXPECT_EQ(g.TestoCella(Col(s, "Spesa")), kSpesaTrasporto);
  EXPECT_EQ(g.TestoCella(Col(s, "Descrizione")), "Spese di trasporto");
  for (const char* n : {"Anno", "NumRif", "Riga"}) EXPECT_FALSE(g.Colonna(Col(s, n)).Visible) << n;
  for (const char* n : {"Descrizione", "TipoAddebito"}) EXPECT_TRUE(g.Colonna(Col(s, n)).Locked) << n;
  EXPECT_FALSE(g.Colonna(Col(s, "Spesa")).Locked);
  // Alimentari Bianchi has no expense of its own: the command is hidden and Alt+E does nothing.
  EXPECT_FALSE(s.C("tolComlin").Elem("SpeseClie").Visible);
  int tasto = 'E';
  s.Form_KeyDown(tasto, 4);
  EXPECT_EQ(Righe(), "1:TRA:22:10.00:0:N;");

  s.ButtonComando("Chiudi");
  EXPECT_FALSE(s.Caricata());
  EXPECT_TRUE(f.Enabled());
  EXPECT_EQ(f.oiInDett, -1);
  EXPECT_EQ(Valore("Select Count(*) As V From LockGest"), "0");
  EXPECT_EQ(Valore("Select TotSpese As V From DdtTest Where Anno = 2026 And NumRif = 3"), "10");
}

TEST_F(SpeseDocProva, ACodeTypedFillsTheRowFromTheMasterAndTheSaveWritesOnlyTheDocumentsRow) {
  frmSpeseDoc& s = Apri();
  ASSERT_EQ(s.oiLoadOk(), 1) << Messaggi();
  // Rows 2 and 5 exist besides 1: the new row gets 6.
  for (const char* riga : {"2", "5"})
    Sql(std::string("Insert Into DdtSpese (Anno, NumRif, Riga, Spesa, Iva, Importo, ImportoMin, ImportoMax, "
                    "Percentuale, SoggRitAcc) Values (2026, 3, ") +
        riga + ", 'STD', '22', 1.5, 0, 0, 0, 'N')");
  const std::string spesePrima = MasterInc();
  s.ButtonComando("Nuovo");
  ui::Griglia& g = s.dbgRiga();
  EXPECT_EQ(g.Col(), Col(s, "Spesa"));
  ASSERT_TRUE(g.ScriviCella(Col(s, "Spesa"), vb::Variant("inc"))) << Messaggi();
  EXPECT_EQ(s.ValoreVisto("Descrizione").ToString(), "Spese di incasso Ri.Ba.");
  EXPECT_EQ(s.ValoreVisto("TipoAddebito").ToString(), "F");
  EXPECT_EQ(g.TestoCella(Col(s, "Iva")), kIva22);
  EXPECT_EQ(g.ValoreCella(Col(s, "Importo")).ToDouble(), 2.5);
  EXPECT_EQ(g.TestoCella(Col(s, "SoggRitAcc")), "N");
  s.ButtonComando("Salva");
  EXPECT_TRUE(messaggi_.empty()) << Messaggi();
  EXPECT_EQ(Righe(), "1:TRA:22:10.00:0:N;2:STD:22:1.50:0:N;5:STD:22:1.50:0:N;6:inc:22:2.50:0:N;");
  EXPECT_EQ(MasterInc(), spesePrima);
  // On the next tick the rows are read again: the new row shows the master's description.
  Tick();
  EXPECT_EQ(s.dbgRiga().TestoCella(3, Col(s, "Descrizione")), "Spese di incasso Ri.Ba.");
  EXPECT_EQ(s.C("txtRiga").Text(), "4 / 4");

  // An amount on a kind that wants one is changed in place.
  ASSERT_TRUE(g.ScriviCella(Col(s, "Importo"), vb::Variant("3")));
  s.ButtonComando("Salva");
  EXPECT_EQ(Righe().substr(Righe().rfind("6:")), "6:inc:22:3.00:0:N;");
}

// A resized window is laid out again on the next tick: the toolbar across
// the top, the grid filling what is left above the row counter. A change
// of the toolbar leaves the form's size as it was and lays it out again.
TEST_F(SpeseDocProva, AResizeOrAToolbarChangeLaysTheWindowOutOnTheNextTick) {
  frmSpeseDoc& s = Apri();
  ASSERT_EQ(s.oiLoadOk(), 1) << Messaggi();
  ui::Controllo& tol = s.C("tolComlin");
  ui::Controllo& conta = s.C("txtRiga");
  ui::Griglia& g = s.dbgRiga();
  struct {
    long larghezza, altezza;
  } misure[] = {{15000, 8000}, {9000, 4000}, {11520, 5400}};
  for (const auto& m : misure) {
    SCOPED_TRACE(m.larghezza);
    s.Move(s.Left(), s.Top(), m.larghezza, m.altezza);
    Tick();
    EXPECT_EQ(tol.Width(), s.ScaleWidth());
    EXPECT_EQ(g.Top(), tol.Top() + tol.Height());
    EXPECT_EQ(g.Width(), s.ScaleWidth());
    EXPECT_EQ(conta.Top(), g.Top() + g.Height() + 30);
    EXPECT_LE(conta.Top() + conta.Height(), s.ScaleHeight());
  }
  // The toolbar changed while the grid stood elsewhere.
  g.Move(0, 2000, 3000, 1000);
  const long larghezza = s.Width();
  s.Change(tol);
  EXPECT_EQ(s.Width(), larghezza);
  Tick();
  EXPECT_EQ(g.Top(), tol.Top() + tol.Height());
  EXPECT_EQ(g.Width(), s.ScaleWidth());
}

// "Stampa" opens the list-print dialog on the expense rows; its print
// shows the preview, and the rows are left as they were.
TEST_F(SpeseDocProva, StampaPrintsTheExpenseRowsThroughTheListPrintDialog) {
  frmSpeseDoc& s = Apri();
  ASSERT_EQ(s.oiLoadOk(), 1) << Messaggi();
  const std::string prima = Righe();
  const std::string conta = s.C("txtRiga").Text();
  messaggi_.clear();
  s.ButtonComando("Stampa");
  EXPECT_TRUE(messaggi_.empty()) << Messaggi();
  FrmComlinStampa& d = FrmComlinStampaGlob();
  ASSERT_TRUE(d.Visible());
  EXPECT_EQ(d.ogComlin, &s.ogComlin());
  ui::utente::Clicca(d.C("CmdStampa"));
  FrmVStampa& v = FrmVStampaGlob();
  EXPECT_TRUE(v.Visible());
  EXPECT_EQ(v.C("LabMsg").Caption(), "Stampa Terminata");
  EXPECT_EQ(v.C("labPage").Caption(), "Pag.001");
  EXPECT_EQ(G().giStaAtt, 0);
  ui::utente::Clicca(v.C("ComEsci"));
  ui::utente::Clicca(d.C("CmdEsci"));
  EXPECT_FALSE(d.Caricata());
  EXPECT_TRUE(messaggi_.empty()) << Messaggi();
  EXPECT_EQ(Righe(), prima);
  EXPECT_EQ(s.C("txtRiga").Text(), conta);
}

// The same on the test server: the grid's query, its join and the row
// stored through it, in the server's dialect.
TEST_F(SpeseDocProva, OnTheServerARowTypedIsStoredAndClosingUnlocks) {
  std::unique_ptr<prova::DatabaseServer> srv;
  if (!ApriSuServer(srv)) GTEST_SKIP() << "DDT_PG_CONNECT non impostata: nessun server di prova";
  frmSpeseDoc& s = Apri();
  ASSERT_EQ(s.oiLoadOk(), 1) << Messaggi();
  EXPECT_EQ(s.dbgRiga().TestoCella(Col(s, "Descrizione")), "Spese di trasporto");
  s.ButtonComando("Nuovo");
  ASSERT_TRUE(s.dbgRiga().ScriviCella(Col(s, "Spesa"), vb::Variant(kSpesaIncasso))) << Messaggi();
  s.ButtonComando("Salva");
  EXPECT_TRUE(messaggi_.empty()) << Messaggi();
  EXPECT_EQ(Righe(), "1:TRA:22:10.00:0:N;2:INC:22:2.50:0:N;");
  Tick();
  EXPECT_EQ(s.dbgRiga().TestoCella(1, Col(s, "Descrizione")), "Spese di incasso Ri.Ba.");
  s.ButtonComando("Chiudi");
  EXPECT_FALSE(s.Caricata());
  EXPECT_EQ(Valore("Select Count(*) As V From LockGest"), "0");
  EXPECT_TRUE(Testata().Enabled());
  Testata().Unload();
}

TEST_F(SpeseDocProva, RefusedCellsShowTheirMessageAndHoldTheCommandsUntilTheNextTick) {
  frmSpeseDoc& s = Apri();
  ASSERT_EQ(s.oiLoadOk(), 1) << Messaggi();
  ui::Griglia& g = s.dbgRiga();
  struct Caso {
    const char* campo;
    const char* valore;
    const char* messaggio;
  };
  const Caso casi[] = {
      {"Spesa", "XYZ", "Codice Spesa non valido"},
      {"Iva", "99", "Codice Iva non valido"},
      {"Percentuale", "3", "Addebito NON in percentuale: inserire soltanto l'importo spesa"},
      {"SoggRitAcc", "X", "Soggetto a ritenuto d'acconto non valido: inserire S o N"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.campo);
    messaggi_.clear();
    EXPECT_FALSE(g.ScriviCella(Col(s, c.campo), vb::Variant(c.valore)));
    EXPECT_EQ(Messaggi(), c.messaggio);
    EXPECT_FALSE(s.ComandiAbilitati());
    Tick();
    EXPECT_TRUE(s.ComandiAbilitati());
  }
  // A command pressed while the cell typed fails its check is not run.
  messaggi_.clear();
  s.ModificaCella("XYZ", "XYZ");
  g.SetCol(Col(s, "Spesa"));
  s.ButtonComando("Nuovo");
  EXPECT_EQ(Messaggi(), "Codice Spesa non valido");
  EXPECT_FALSE(s.ogComlin().InModifica());
  EXPECT_EQ(s.C("txtRiga").Text(), "1 / 1");
  Tick();
  // "s" becomes "S"; a percentage expense refuses an amount and wants a percentage.
  ASSERT_TRUE(g.ScriviCella(Col(s, "SoggRitAcc"), vb::Variant("s")));
  s.ButtonComando("Salva");
  EXPECT_EQ(Righe(), "1:TRA:22:10.00:0:S;");
  s.ButtonComando("Nuovo");
  ASSERT_TRUE(g.ScriviCella(Col(s, "Spesa"), vb::Variant(kSpesaImballo)));
  EXPECT_EQ(g.ValoreCella(Col(s, "Percentuale")).ToDouble(), 3);
  messaggi_.clear();
  EXPECT_FALSE(g.ScriviCella(Col(s, "Importo"), vb::Variant("5")));
  EXPECT_EQ(Messaggi(), "Addebito in percentuale: impossibile inserire importo spesa");
  Tick();
  ASSERT_TRUE(g.ScriviCella(Col(s, "ImportoMax"), vb::Variant("4")));
  messaggi_.clear();
  s.ButtonComando("Salva");
  EXPECT_EQ(Messaggi(), "Importo Minimo maggiore dell'Importo Massimo");
  EXPECT_EQ(g.Col(), Col(s, "ImportoMin"));
  EXPECT_EQ(Righe(), "1:TRA:22:10.00:0:S;");
  s.ButtonComando("Annulla");
}

// On a dollar DDT an expense with no currency at all (Null) is taken, one
// with a blank currency is not: the look-up tells the two apart.
TEST_F(SpeseDocProva, ADollarDdtTakesAnExpenseWithoutCurrencyButNotABlankOne) {
  Sql(std::string("Update DdtTest Set Moneta = '") + kDollaro + "' Where Anno = 2026 And NumRif = 3");
  frmSpeseDoc& s = Apri();
  ASSERT_EQ(s.oiLoadOk(), 1) << Messaggi();
  ui::Griglia& g = s.dbgRiga();
  struct Caso {
    const char* moneta;  // SQL literal of the master's currency
    bool accettata;
  } casi[] = {{"Null", true}, {"''", false}, {"'Euro'", false}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.moneta);
    Sql(std::string("Update Spese Set Moneta = ") + c.moneta + " Where Spesa = 'INC'");
    s.ButtonComando("Nuovo");
    messaggi_.clear();
    EXPECT_EQ(g.ScriviCella(Col(s, "Spesa"), vb::Variant("INC")), c.accettata);
    EXPECT_EQ(Messaggi(), c.accettata ? "" : "Codice Spesa con moneta non valida");
    Tick();
    s.ButtonComando("Annulla");
    Tick();
  }
}

TEST_F(SpeseDocProva, F2LooksUpOnlyABlankOrPartlySelectedCellF3Always) {
  frmSpeseDoc& s = Apri();
  ASSERT_EQ(s.oiLoadOk(), 1) << Messaggi();
  ui::Griglia& g = s.dbgRiga();
  g.SetCol(Col(s, "Spesa"));
  int aperte = 0;
  std::vector<std::string> codici;
  auto scegli = [&](const std::string& codice) {
    backend_.Rispondi([&, codice](ui::Form& w) {
      ++aperte;
      auto& a = static_cast<aiuti::FinestraAiuto&>(w);
      codici.clear();
      for (int r = 0; r < a.RigheMostrate(); ++r) codici.push_back(a.CodiceMostrato(r));
      for (int r = 0; r < a.RigheMostrate(); ++r)
        if (a.CodiceMostrato(r) == codice) {
          a.VaiARiga(r);
          a.Scegli();
          return;
        }
      a.Esci();
    });
  };
  // The whole text selected: F2 opens nothing.
  s.ModificaCella(kSpesaTrasporto, kSpesaTrasporto);
  int tasto = 113;
  s.dbgRiga_KeyDown(tasto, 0);
  EXPECT_EQ(aperte, 0);
  s.FineModificaCella();
  // F3 on the new row's blank code: the look-up of the euro and lira
  // expenses; the code chosen fills the row.
  s.ButtonComando("Nuovo");
  scegli(kSpesaIncasso);
  tasto = 114;
  s.dbgRiga_KeyDown(tasto, 0);
  EXPECT_EQ(aperte, 1);
  EXPECT_TRUE(backend_.ScriptFinito());
  EXPECT_NE(std::find(codici.begin(), codici.end(), kSpesaStandard), codici.end()) << vb::Join(codici, ",");
  EXPECT_EQ(s.ValoreVisto("Descrizione").ToString(), "Spese di incasso Ri.Ba.");
  EXPECT_EQ(g.ValoreCella(Col(s, "Importo")).ToDouble(), 2.5);
  s.ButtonComando("Salva");
  EXPECT_EQ(Righe(), "1:TRA:22:10.00:0:N;2:INC:22:2.50:0:N;");
  // Part of the text selected: F2 opens it; nothing chosen, nothing changes.
  scegli("");
  g.SetCol(Col(s, "Spesa"));
  s.ModificaCella("IN", "I");
  tasto = 113;
  s.dbgRiga_KeyDown(tasto, 0);
  EXPECT_EQ(aperte, 2);
  EXPECT_TRUE(backend_.ScriptFinito());
  // F2 on the VAT cell's blank code opens the VAT look-up.
  s.FineModificaCella();
  g.SetCol(Col(s, "Iva"));
  s.ModificaCella("", "");
  scegli(kIva22);
  tasto = 113;
  s.dbgRiga_KeyDown(tasto, 0);
  EXPECT_EQ(aperte, 3);
  s.ButtonComando("Annulla");
  EXPECT_EQ(Righe(), "1:TRA:22:10.00:0:N;2:INC:22:2.50:0:N;");
}

TEST_F(SpeseDocProva, DeleteRemovesTheRowOnlyWithTheWholeTextSelected) {
  frmSpeseDoc& s = Apri();
  ASSERT_EQ(s.oiLoadOk(), 1) << Messaggi();
  s.dbgRiga().SetCol(Col(s, "Spesa"));
  // Part of the text selected: the key deletes characters, not the row.
  s.ModificaCella(kSpesaTrasporto, "T");
  int tasto = 46;
  s.dbgRiga_KeyDown(tasto, 0);
  EXPECT_EQ(tasto, 46);
  EXPECT_EQ(Righe(), "1:TRA:22:10.00:0:N;");
  s.FineModificaCella();
  // The whole cell: "Cancella", confirmed.
  risposteBox_.assign(1, vb::vbYes);
  tasto = 46;
  s.dbgRiga_KeyDown(tasto, 0);
  EXPECT_EQ(tasto, 0);
  EXPECT_EQ(Righe(), "");
  EXPECT_EQ(s.C("txtRiga").Text(), "0 / 0");
}

TEST_F(SpeseDocProva, SpeseClieAddsTheCustomersOwnExpenseOrSaysThereIsNone) {
  // The customer with an expense of its own (transport).
  Sql("Update PianoConti Set Spesa = 'TRA' Where Gruppo = '" + std::string(kGruppoClienti) + "' And Mastro = '" +
      kMastroClienti + "' And Conto = '" + kCliente3 + "'");
  Sql("Delete From DdtSpese Where Anno = 2026 And NumRif = 3");
  frmSpeseDoc& s = Apri();
  ASSERT_EQ(s.oiLoadOk(), 1) << Messaggi();
  ASSERT_EQ(s.osSpesa, kSpesaTrasporto);
  EXPECT_TRUE(s.C("tolComlin").Elem("SpeseClie").Visible);
  int tasto = 'E';
  s.Form_KeyDown(tasto, 4);
  EXPECT_TRUE(messaggi_.empty()) << Messaggi();
  EXPECT_EQ(Righe(), "1:TRA:22:15.00:0:N;");
  s.osSpesa.clear();
  s.AggSpesaClie();
  EXPECT_EQ(Messaggi(), "Non c'è nessuna spesa associata al cliente");
  EXPECT_EQ(Righe(), "1:TRA:22:15.00:0:N;");
}

TEST_F(SpeseDocProva, ClosingWithARowTheUserKeepsLeavesTheWindowOpenAndCallsNobody) {
  frmSpeseDoc& s = Apri();
  ASSERT_EQ(s.oiLoadOk(), 1) << Messaggi();
  s.ButtonComando("Nuovo");
  ASSERT_TRUE(s.dbgRiga().ScriviCella(Col(s, "Spesa"), vb::Variant(kSpesaIncasso)));
  risposteBox_.assign(1, vb::vbCancel);
  s.ButtonComando("Chiudi");
  EXPECT_TRUE(s.Caricata());
  EXPECT_EQ(Testata().oiInDett, 2);
  EXPECT_EQ(Valore("Select Count(*) As V From LockGest"), "1");
  // "No": the row is dropped and the header takes the DDT back.
  risposteBox_.assign(1, vb::vbNo);
  s.ButtonComando("Chiudi");
  EXPECT_FALSE(s.Caricata());
  EXPECT_EQ(Testata().oiInDett, -1);
  EXPECT_EQ(Valore("Select Count(*) As V From LockGest"), "0");
  EXPECT_EQ(Righe(), "1:TRA:22:10.00:0:N;");
}

// A figure still being typed into its cell when the window's close box is
// used: the user is asked as for any changed row. "Annulla" keeps the
// window with the typing; "Sì" stores it and the header's total follows.
TEST_F(SpeseDocProva, TheCloseBoxAsksAboutACellStillBeingTyped) {
  frmSpeseDoc& s = Apri();
  ASSERT_EQ(s.oiLoadOk(), 1) << Messaggi();
  s.dbgRiga().SetCol(Col(s, "Importo"));
  s.ModificaCella("20", "");
  risposteBox_.assign(1, vb::vbCancel);
  s.Unload(ui::vbFormControlMenu);
  EXPECT_TRUE(s.Caricata());
  ASSERT_EQ(messaggi_.size(), 1u) << Messaggi();
  EXPECT_EQ(messaggi_[0], "La riga corrente è stata modificata. Salvare le modifiche?");
  EXPECT_EQ(Righe(), "1:TRA:22:10.00:0:N;");
  EXPECT_EQ(s.dbgRiga().TestoCella(Col(s, "Importo")), "20,00");
  risposteBox_.assign(1, vb::vbYes);
  s.Unload(ui::vbFormControlMenu);
  EXPECT_FALSE(s.Caricata()) << Messaggi();
  EXPECT_EQ(Righe(), "1:TRA:22:20.00:0:N;");
  EXPECT_EQ(Valore("Select TotSpese As V From DdtTest Where Anno = 2026 And NumRif = 3"), "20");
  EXPECT_EQ(Valore("Select Count(*) As V From LockGest"), "0");
}

// A figure the cell refuses, still in its editor at the close box: the
// user reads why and the window stays for it to be mended.
TEST_F(SpeseDocProva, TheCloseBoxKeepsTheWindowOnACellItRefuses) {
  frmSpeseDoc& s = Apri();
  ASSERT_EQ(s.oiLoadOk(), 1) << Messaggi();
  s.dbgRiga().SetCol(Col(s, "Percentuale"));
  s.ModificaCella("5", "");
  s.Unload(ui::vbFormControlMenu);
  EXPECT_TRUE(s.Caricata());
  ASSERT_EQ(messaggi_.size(), 1u) << Messaggi();
  EXPECT_EQ(messaggi_[0], "Addebito NON in percentuale: inserire soltanto l'importo spesa");
  EXPECT_EQ(Testata().oiInDett, 2);
  // Closed again with nothing typed: it goes, the row as it was.
  Tick();
  s.Unload(ui::vbFormControlMenu);
  EXPECT_FALSE(s.Caricata()) << Messaggi();
  EXPECT_EQ(Righe(), "1:TRA:22:10.00:0:N;");
}

TEST_F(SpeseDocProva, AFailedLoadGivesTheDdtBackWithoutRecomputingOrSaving) {
  // The rows cannot be read: the expense table is gone.
  G().gsTabSpese = "DdtSpeseSparita";
  const std::string totPrima = Valore("Select TotSpese As V From DdtTest Where Anno = 2026 And NumRif = 3");
  frmSpeseDoc& s = Apri();
  EXPECT_EQ(s.oiLoadOk(), -1);
  EXPECT_FALSE(s.Caricata());
  frmDdtTest& f = Testata();
  EXPECT_TRUE(f.Enabled());
  EXPECT_EQ(f.oiInDett, -1);
  EXPECT_EQ(Valore("Select Count(*) As V From LockGest"), "0");
  EXPECT_EQ(Valore("Select TotSpese As V From DdtTest Where Anno = 2026 And NumRif = 3"), totPrima);
  EXPECT_FALSE(f.InVar());
  G().gbNoRitornoMenu = false;
}

TEST_F(SpeseDocProva, AnEvadedDdtShowsItsRowsReadOnly) {
  frmSpeseDoc& s = Apri(kDdtEvaso);
  ASSERT_EQ(s.oiLoadOk(), 1) << Messaggi();
  EXPECT_EQ(s.oiAbilRW(), 0);
  EXPECT_FALSE(s.C("tolComlin").Elem("Nuovo").Enabled);
  EXPECT_FALSE(s.dbgRiga().ScriviCella(Col(s, "Importo"), vb::Variant("1")));
  s.ButtonComando("Chiudi");
  EXPECT_EQ(Valore("Select Count(*) As V From LockGest"), "0");
}

TEST_F(SpeseDocProva, EachToolbarRowsKeyRunsItsCommandAsItsClickDoes) {
  frmSpeseDoc& s = Apri();
  ASSERT_EQ(s.oiLoadOk(), 1) << Messaggi();
  prova::TastiComeClic(s, "tolComlin", frmSpeseDoc::Bottoni());
  // The letters the window has always had, other than the common bar's.
  EXPECT_EQ(s.C("tolComlin").Elem("Punta").ToolTipText, "(B) Puntatore");
  EXPECT_EQ(s.C("tolComlin").Elem("VaiA").ToolTipText, "(K) Vai a");
  EXPECT_EQ(s.C("tolComlin").Elem("Stampa").ToolTipText, "(P) Stampa");
  EXPECT_EQ(s.C("tolComlin").Elem("SpeseClie").ToolTipText, "(E) spEse Cliente");
}

// A row its check refuses stays current when the user clicks another row
// (a cell, its row selector, the arrow up; right after a cell refused as
// well): the refusal's message is shown, no row is selected, the row keeps
// what was typed into it, and the next value typed goes into it. Mended,
// it is stored, the row clicked untouched. On the company file and on the
// test server.
class RigaRifiutata : public SpeseDocProva {
 protected:
  void Prova() {
    frmSpeseDoc& s = Apri();
    ASSERT_EQ(s.oiLoadOk(), 1) << Messaggi();
    ui::Griglia& g = s.dbgRiga();
    const std::string minMax = "Importo Minimo maggiore dell'Importo Massimo";
    struct Caso {
      const char* nome;
      void (*clic)(frmSpeseDoc&);
      bool cellaRifiutata;  // a figure the cell refuses typed just before
    };
    const Caso casi[] = {
        {"cella", [](frmSpeseDoc& f) { ui::utente::ClicCella(f.dbgRiga(), 0, f.Colonna("Spesa")); }, false},
        {"selettore", [](frmSpeseDoc& f) { ui::utente::ClicSelettore(f.dbgRiga(), 0); }, false},
        {"freccia", [](frmSpeseDoc& f) { ui::utente::TastoGriglia(f.dbgRiga(), ui::vbKeyUp); }, false},
        {"cella dopo una cella rifiutata",
         [](frmSpeseDoc& f) { ui::utente::ClicCella(f.dbgRiga(), 0, f.Colonna("Spesa")); }, true},
    };
    int salvate = 0;
    for (const Caso& c : casi) {
      SCOPED_TRACE(c.nome);
      s.ButtonComando("Nuovo");
      ASSERT_TRUE(g.ScriviCella(Col(s, "Spesa"), vb::Variant(kSpesaImballo))) << Messaggi();
      ASSERT_TRUE(g.ScriviCella(Col(s, "ImportoMax"), vb::Variant("4")));
      messaggi_.clear();
      if (c.cellaRifiutata) {
        EXPECT_FALSE(g.ScriviCella(Col(s, "Importo"), vb::Variant("5")));
      }
      c.clic(s);
      // Told once: by the cell, or by the row's check.
      EXPECT_EQ(Messaggi(), c.cellaRifiutata ? "Addebito in percentuale: impossibile inserire importo spesa" : minMax);
      ASSERT_TRUE(g.InModifica());
      EXPECT_TRUE(s.ogComlin().Recordset()->InAggiunta());
      EXPECT_TRUE(g.SelBookmarks().empty());
      EXPECT_EQ(g.ValoreCella(Col(s, "Spesa")).ToString(), kSpesaImballo);
      EXPECT_EQ(g.ValoreCella(Col(s, "ImportoMax")).ToDouble(), 4);
      Tick();
      // The maximum typed again, through the cell's editor and Enter.
      g.SetCol(Col(s, "ImportoMax"));
      s.ModificaCella("0", "0");
      ui::utente::TastoGriglia(g, 13);
      EXPECT_FALSE(s.CellaInModifica());
      EXPECT_EQ(g.ValoreCella(Col(s, "ImportoMax")).ToDouble(), 0);
      messaggi_.clear();
      s.ButtonComando("Salva");
      EXPECT_TRUE(messaggi_.empty()) << Messaggi();
      ++salvate;
      EXPECT_EQ(Valore("Select Count(*) As V From DdtSpese Where Anno = 2026 And NumRif = 3 And Spesa = 'IMB'"
                       " And ImportoMax = 0"),
                std::to_string(salvate));
      EXPECT_EQ(Righe().rfind("1:TRA:22:10.00:0:N;", 0), 0u) << Righe();
      Tick();
    }
  }
};

TEST_F(RigaRifiutata, StaysCurrentWhenAnotherRowIsClicked) { Prova(); }

TEST_F(RigaRifiutata, StaysCurrentWhenAnotherRowIsClickedOnTheServer) {
  std::unique_ptr<prova::DatabaseServer> srv;
  if (!ApriSuServer(srv)) GTEST_SKIP() << "DDT_PG_CONNECT non impostata: nessun server di prova";
  Prova();
  FrmSpeseDoc().ButtonComando("Chiudi");
  Testata().Unload();
}

// The amount typed into a new row's "Importo" (its cell's editor, then
// Enter) is the one stored: the figures the keys give, what a paste brings
// around them dropped. One the field cannot take is refused in the cell
// with its message, before anything is written, and the row keeps the
// master's amount until a good one is typed: never an error of the
// database at the save. On the company file and on the test server.
class ImportoDigitato : public SpeseDocProva {
 protected:
  void Prova() {
    frmSpeseDoc& s = Apri();
    ASSERT_EQ(s.oiLoadOk(), 1) << Messaggi();
    ui::Griglia& g = s.dbgRiga();
    struct Caso {
      const char* digitato;
      const char* rifiuto;  // nullptr: taken
      const char* riga;     // the row stored
    };
    const Caso casi[] = {
        {"12,5", nullptr, "2:INC:22:12.50:0:N;"},
        {"12\t", nullptr, "3:INC:22:12.00:0:N;"},
        {"2,75\r\n", nullptr, "4:INC:22:2.75:0:N;"},
        {"1.234,5", nullptr, "5:INC:22:1234.50:0:N;"},
        {"12.5", "Valore non valido nel campo Importo: 12.5", "6:INC:22:2.50:0:N;"},
        {"1e3", "Valore non valido nel campo Importo: 1e3", "7:INC:22:2.50:0:N;"},
        {"12,5%", "Valore non valido nel campo Importo: 12,5%", "8:INC:22:2.50:0:N;"},
    };
    std::string righe = "1:TRA:22:10.00:0:N;";
    for (const Caso& c : casi) {
      SCOPED_TRACE(c.digitato);
      s.ButtonComando("Nuovo");
      ASSERT_TRUE(g.ScriviCella(Col(s, "Spesa"), vb::Variant(kSpesaIncasso))) << Messaggi();
      ASSERT_EQ(g.ValoreCella(Col(s, "Importo")).ToDouble(), 2.5);
      messaggi_.clear();
      g.SetCol(Col(s, "Importo"));
      s.ModificaCella(c.digitato, c.digitato);
      ui::utente::TastoGriglia(g, 13);
      EXPECT_EQ(Messaggi(), c.rifiuto ? c.rifiuto : "");
      Tick();
      messaggi_.clear();
      if (c.rifiuto) {
        // Refused: nothing written, the master's amount stays in the row.
        EXPECT_EQ(g.ValoreCella(Col(s, "Importo")).ToDouble(), 2.5);
        s.ModificaCella("", "");
        s.ButtonComando("Annulla");
        s.ButtonComando("Nuovo");
        ASSERT_TRUE(g.ScriviCella(Col(s, "Spesa"), vb::Variant(kSpesaIncasso))) << Messaggi();
      }
      s.ButtonComando("Salva");
      EXPECT_TRUE(messaggi_.empty()) << Messaggi();
      righe += c.riga;
      EXPECT_EQ(Righe(), righe);
      Tick();
    }
  }
};

TEST_F(ImportoDigitato, IsStoredAsTypedOrRefusedInTheCell) { Prova(); }

TEST_F(ImportoDigitato, IsStoredAsTypedOrRefusedInTheCellOnTheServer) {
  std::unique_ptr<prova::DatabaseServer> srv;
  if (!ApriSuServer(srv)) GTEST_SKIP() << "DDT_PG_CONNECT non impostata: nessun server di prova";
  Prova();
  FrmSpeseDoc().ButtonComando("Chiudi");
  Testata().Unload();
}

// "Cancella" on a new row, typed or not, refused when another row was
// clicked or not, drops that row and deletes no stored one (the row the
// record falls back on is not the one the user stands on).
TEST_F(SpeseDocProva, CancellaOnANewRowDropsItAndLeavesTheStoredRows) {
  frmSpeseDoc& s = Apri();
  ASSERT_EQ(s.oiLoadOk(), 1) << Messaggi();
  ui::Griglia& g = s.dbgRiga();
  struct Caso {
    const char* nome;
    bool scritta, cliccata;
  };
  for (const Caso c : {Caso{"vuota", false, false}, Caso{"scritta", true, false}, Caso{"rifiutata e cliccata", true, true}}) {
    SCOPED_TRACE(c.nome);
    s.ButtonComando("Nuovo");
    if (c.scritta) {
      ASSERT_TRUE(g.ScriviCella(Col(s, "Spesa"), vb::Variant(kSpesaImballo))) << Messaggi();
      ASSERT_TRUE(g.ScriviCella(Col(s, "ImportoMax"), vb::Variant("4")));
    }
    if (c.cliccata) ui::utente::ClicSelettore(g, 0);
    ASSERT_TRUE(g.InModifica());
    Tick();
    messaggi_.clear();
    risposteBox_ = {vb::vbYes};
    s.ButtonComando("Cancella");
    EXPECT_EQ(Messaggi(), "Cancellare la riga corrente?");
    EXPECT_FALSE(g.InModifica());
    EXPECT_EQ(Righe(), "1:TRA:22:10.00:0:N;");
    EXPECT_EQ(g.TestoCella(Col(s, "Spesa")), kSpesaTrasporto);
    EXPECT_EQ(s.C("txtRiga").Text(), "1 / 1");
    Tick();
  }
}

}  // namespace
