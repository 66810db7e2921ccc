// The serial window of an article line ("Gestione matricole") and its
// chooser ("Ricerca Matricole") on the editable demo DDT: the rows of the
// line only, a serial stored or questioned against its warehouse history,
// the movement message, the read-only DDT, and the chosen serials inserted
// with their duplicate message. Scripted answers stand for the user.
#include <gtest/gtest.h>

#include <string>

#include "ddt/lines/NumeriProva.h"
#include "lots/frmCercaMatr.h"
#include "lots/frmDdtMatr.h"
#include "platform/barre/TastiBarra.h"
#include "platform/dati/Recordset.h"
#include "platform/ui/Griglia.h"
#include "platform/ui/Headless.h"
#include "support/ChiudiGriglie.h"

namespace prova {
namespace {

namespace demo = dati::demo;

class MatrForm : public NumeriProva {
 protected:
  void TearDown() override {
    ChiudiMatricole(true);
    NumeriProva::TearDown();
  }

  // The drill on line 2 (RigLiv 200) of the DDT, the line window on it,
  // the DDT unloading serials on 25/11/2026 (after the repair return).
  frmDDTDett& Linea(const std::string& tipOpe = "S") {
    Linee(1);
    Sql("Insert into DdtDett (Anno, NumRif, RigDet, RigLiv, TipoRiga, Articolo, Descrizione, Qta, FatCon, UM, Iva,"
        " Omaggio, CopiaTaglia) Values (2026, 3, 2, 200, 'A', '" + std::string(demo::kArticoloMatricole) +
        "', 'Trapano', 2, 1, 'PZ', '22', 'N', 0)");
    // Another line of the DDT with a serial of its own: never shown here.
    Sql("Insert into DdtMatr (Anno, NumRif, RigLiv, Matricola, TipOpe) Values (2026, 3, 101, 'ALTRA-RIGA', 'S')");
    frmDDTDett& d = Righe(kDdt);
    d.osTipOpe = tipOpe;
    d.osMatrSegnTipOpe = "S";
    d.osMatrUnica = "C";
    d.osMatrGuastoNoScar = "S";
    d.osDataDoc = "25/11/2026";
    VaiA(d, 2);
    return d;
  }

  frmDdtMatr& Apri(frmDDTDett& d) {
    messaggi_.clear();
    EXPECT_TRUE(d.GestMatricole(true)) << (messaggi_.empty() ? "" : messaggi_.back());
    frmDdtMatr& m = FrmDdtMatr();
    EXPECT_EQ(m.oiLoadOk(), 1) << (messaggi_.empty() ? "" : messaggi_.back());
    return m;
  }

  // A serial typed on a new row and saved.
  void Scrivi(frmDdtMatr& m, const std::string& matricola) {
    m.ButtonComando("Nuovo");
    m.dbgRiga().ScriviCella(m.Colonna("Matricola"), vb::Variant(matricola));
    m.ButtonComando("Salva");
  }

  std::string Serie() {
    return Elenco("Select RigLiv, Matricola, TipOpe from DdtMatrApp Where Anno = 2026 And NumRif = 3 And RigLiv = 200 "
                  "Order By Matricola",
                  {"RigLiv", "Matricola", "TipOpe"});
  }
  std::string Ultimo() const { return messaggi_.empty() ? std::string() : messaggi_.back(); }
};

TEST_F(MatrForm, TheWindowShowsTheLineAndItsSerialsOnlyAndClosingGivesTheLinesBack) {
  frmDDTDett& d = Linea();
  Sql("Insert into DdtMatrApp (Anno, NumRif, RigLiv, Matricola, TipOpe) Values (2026, 3, 200, 'GIA-1', 'S')");
  frmDdtMatr& m = Apri(d);
  EXPECT_FALSE(d.Enabled());
  EXPECT_EQ(m.Caption().rfind("Matricole per articolo", 0), 0u) << m.Caption();
  EXPECT_EQ(m.txt(20).Text(), demo::kArticoloMatricole);
  EXPECT_EQ(m.txt(120).Text(), "3");
  EXPECT_EQ(m.txt(10).Text(), "200");
  EXPECT_EQ(m.C("txtRiga").Text(), "1 / 1");
  ui::Griglia& g = m.dbgRiga();
  EXPECT_EQ(g.TestoCella(m.Colonna("Matricola")), "GIA-1");
  for (const char* n : {"Anno", "NumRif", "RigLiv", "TipOpe"}) EXPECT_FALSE(g.Colonna(m.Colonna(n)).Visible) << n;
  EXPECT_TRUE(m.C("tolComlin").Elem("CercaMatr").Visible);
  EXPECT_FALSE(m.C("tolComlin").Elem("Stampa").Visible);
  EXPECT_EQ(m.ovField(m.Colonna("Matricola"), "NAME").ToString(), "Matricola");
  EXPECT_TRUE(m.ovField(m.Colonna("Matricola"), "altro").IsEmpty());
  m.ButtonComando("Chiudi");
  EXPECT_FALSE(m.Caricata());
  EXPECT_TRUE(d.Enabled());
}

TEST_F(MatrForm, ManualLinesAndPendingEditsAreRefused) {
  frmDDTDett& d = Linea();
  VaiA(d, 1);  // the descriptive line
  messaggi_.clear();
  EXPECT_FALSE(d.GestMatricole(false));
  EXPECT_EQ(Ultimo(), "Comando abilitato solo per righe di articolo non manuali");
  EXPECT_FALSE(FrmDdtMatr().Caricata());
  EXPECT_TRUE(d.Enabled());
}

// What each serial typed meets, in turn: the scripted answer, the message
// shown last, and whether it is stored.
TEST_F(MatrForm, EachSerialTypedIsCheckedAgainstItsHistory) {
  frmDDTDett& d = Linea();
  frmDdtMatr& m = Apri(d);
  struct Caso {
    std::string matricola;
    int risposta;  // 0: no question expected
    std::string messaggio;
    bool salvata;
  };
  const Caso casi[] = {
      {"", 0, "Valore della matricola obbligatorio", false},
      {"NUOVA-1", 2,
       "Mancano movimenti precedenti necessari per compatibilità con l'inserimento di questo movimento\r\n\r\n"
       "Confermi inserimento matricola",
       false},
      {demo::kMatricolaRiparata, 2,
       "Incompatibilità con movimento precedente numero 22 in data 20/11/2026 con stato 'Reso da cliente in "
       "riparazione'\r\n\r\nConfermi inserimento matricola",
       false},
      {demo::kMatricolaDoppia, 1, std::string("Matricola già usata per articolo ") + demo::kArticoloViti +
                                      "\r\nConfermi suo inserimento",
       true},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.matricola);
    messaggi_.clear();
    if (c.risposta) risposte_.push_back(c.risposta);
    Scrivi(m, c.matricola);
    EXPECT_TRUE(risposte_.empty());
    risposte_.clear();
    ASSERT_FALSE(messaggi_.empty());
    EXPECT_EQ(messaggi_.front(), c.messaggio);
    if (!c.salvata) m.ButtonComando("Annulla");
    m.ComandiAbilitati();
  }
  EXPECT_EQ(Serie(), "200:" + std::string(demo::kMatricolaDoppia) + ":S");
}

TEST_F(MatrForm, TheQuestionAnsweredYesStoresTheSerialWithTheDdtsKeyAndLetter) {
  frmDDTDett& d = Linea();
  frmDdtMatr& m = Apri(d);
  risposte_.push_back(1);
  // Quotes and wildcards as they are, up to the column's 30 characters.
  Scrivi(m, "A'*?%#_" + std::string(30 - 7, 'z'));
  EXPECT_EQ(Elenco("Select count(*) as N from DdtMatrApp Where NumRif = 3 And RigLiv = 200 And TipOpe = 'S'", {"N"}),
            "1");
  // "S" after "S" is no state check at all when the setting is off.
  m.osMatrSegnTipOpe = "N";
  messaggi_.clear();
  Scrivi(m, "LIBERA");
  EXPECT_TRUE(messaggi_.empty()) << Ultimo();
  EXPECT_EQ(Elenco("Select count(*) as N from DdtMatrApp Where NumRif = 3 And RigLiv = 200", {"N"}), "2");
}

TEST_F(MatrForm, MostraStatoTellsThePreviousAndTheNextMovement) {
  frmDDTDett& d = Linea();
  d.osDataDoc = "15/11/2026";  // between the sale and the repair return
  frmDdtMatr& m = Apri(d);
  EXPECT_EQ(m.TestoStato(""), "Inserire la matricola da cercare");
  EXPECT_EQ(m.TestoStato("NESSUNA"), "Non è stato trovato nessun movimento con questa matricola");
  EXPECT_EQ(m.TestoStato(demo::kMatricolaRiparata),
            "Movimento precedente numero 21 in data 10/11/2026 con stato 'Scarico'\r\n"
            "Movimento Successivo numero 22 in data 20/11/2026 con stato 'Reso da cliente in riparazione'");
  // A movement on the DDT date is the previous one.
  m.otDataMov = vb::Date::FromYmd(2026, 11, 20);
  EXPECT_EQ(m.TestoStato(demo::kMatricolaRiparata),
            "Movimento precedente numero 22 in data 20/11/2026 con stato 'Reso da cliente in riparazione'");
  m.otDataMov = vb::Date::FromYmd(2026, 11, 1);
  EXPECT_EQ(m.TestoStato(demo::kMatricolaRiparata),
            "Movimento Successivo numero 20 in data 03/11/2026 con stato 'Carico'");
}

TEST_F(MatrForm, APrintedDdtOpensReadOnlyWithoutTheChooser) {
  frmDDTDett& d = Linea();
  d.osStato = "S";
  frmDdtMatr& m = Apri(d);
  EXPECT_EQ(m.oiAbilRW(), 0);
  EXPECT_FALSE(m.C("tolComlin").Elem("CercaMatr").Visible);
  EXPECT_TRUE(m.C("tolComlin").Elem("MostraStato").Visible);
  m.SetovfrmBookmark("");
  EXPECT_FALSE(m.C("tolComlin").Elem("VaiA").Enabled);
  m.SetovfrmBookmark("x");
  EXPECT_TRUE(m.C("tolComlin").Elem("VaiA").Enabled);
}

// ---- the chooser

class CercaMatr : public MatrForm {
 protected:
  frmCercaMatr& ApriCerca(frmDdtMatr& m) {
    m.ButtonComando("CercaMatr");
    frmCercaMatr& c = FrmCercaMatr();
    EXPECT_TRUE(c.Caricata());
    EXPECT_FALSE(m.Enabled());
    return c;
  }
  std::string Lista(frmCercaMatr& c) {
    ui::Griglia& g = c.dbgMatr();
    if (!g.Visible()) return "<nessuna>";
    std::string s;
    g.LeggiAltre(1000);
    for (long r = 0; r < g.NumRighe(); ++r) {
      if (!s.empty()) s += " ";
      s += g.TestoCella(r, 0) + "|" + g.TestoCella(r, 1) + "|" + g.TestoCella(r, 2);
    }
    return s;
  }
};

TEST_F(CercaMatr, AnUnloadListsTheLoadedSerialsAndInsertsTheChosenOnes) {
  // A serial loaded on 01/11 and sold on 30/11: S may not follow S.
  Sql("Insert into MovMagTes (Anno, NumReg, DataReg, MagCausale, Moneta, Cambio) Values (2026, 40, '2026-11-01', '" +
      std::string(demo::kCausaleCarico) + "', 'EUR', 1)");
  Sql("Insert into MovMagTes (Anno, NumReg, DataReg, MagCausale, Moneta, Cambio) Values (2026, 41, '2026-11-30', '" +
      std::string(demo::kCausaleVendita) + "', 'EUR', 1)");
  for (int n : {40, 41})
    Sql("Insert into MovMagDett (Anno, NumReg, RigReg, RigLiv, Articolo, Qta, QtaAggMag, UM, FatCon) Values (2026, " +
        std::to_string(n) + ", 1, 1, '" + demo::kArticoloMatricole + "', 1, 1, 'PZ', 1)");
  Sql("Insert into MovMagMatr (Anno, NumReg, RigLiv, Matricola, TipOpe) Values (2026, 40, 1, 'POI-VENDUTA', 'C')");
  Sql("Insert into MovMagMatr (Anno, NumReg, RigLiv, Matricola, TipOpe) Values (2026, 41, 1, 'POI-VENDUTA', 'S')");
  frmDDTDett& d = Linea();
  frmDdtMatr& m = Apri(d);
  frmCercaMatr& c = ApriCerca(m);
  EXPECT_EQ(c.C("Lab", 20).Caption(), "Scarico");
  const std::string lista = Lista(c);
  EXPECT_NE(lista.find(demo::kMatricolaDoppia), std::string::npos) << lista;
  EXPECT_EQ(lista.find(demo::kMatricolaRiparata), std::string::npos) << lista;  // back for repair
  EXPECT_EQ(lista.find("POI-VENDUTA"), std::string::npos) << lista;
  EXPECT_EQ(lista.find(demo::kMatricola1), std::string::npos) << lista;          // sold
  // The first two chosen; the first is already on the line.
  ui::Griglia& g = c.dbgMatr();
  const std::string prima = g.TestoCella(0, 0), seconda = g.TestoCella(1, 0);
  Sql("Insert into DdtMatrApp (Anno, NumRif, RigLiv, Matricola, TipOpe) Values (2026, 3, 200, '" + prima + "', 'S')");
  ASSERT_TRUE(g.CambiaSelezione({g.BookmarkDi(0), g.BookmarkDi(1)}));
  messaggi_.clear();
  c.comOk_Click();
  EXPECT_EQ(Ultimo(), "Matricola " + prima + " già inserita in questa riga di movimento");
  EXPECT_FALSE(c.Caricata());
  EXPECT_TRUE(m.Enabled());
  EXPECT_EQ(Serie(), "200:" + std::min(prima, seconda) + ":S 200:" + std::max(prima, seconda) + ":S");
  // The grid was read again.
  EXPECT_EQ(m.C("txtRiga").Text(), "1 / 2");
}

TEST_F(CercaMatr, NothingCompatibleAndNothingChosen) {
  frmDDTDett& d = Linea("G");  // back for repair: only serials sold
  d.osDataDoc = "04/11/2026";  // before every sale of the drill
  frmDdtMatr& m = Apri(d);
  frmCercaMatr& c = ApriCerca(m);
  EXPECT_EQ(Lista(c), "<nessuna>");
  EXPECT_TRUE(c.C("LabNessuna").Visible());
  messaggi_.clear();
  c.comOk_Click();
  EXPECT_EQ(Ultimo(), "Selezionare matricolare da scegliere");
  EXPECT_TRUE(c.Caricata());
  c.ComAnnulla_Click();
  EXPECT_FALSE(c.Caricata());
  EXPECT_TRUE(m.Enabled());
  EXPECT_EQ(Serie(), "");
}

TEST_F(CercaMatr, ALoadListsSerialsWhoseFirstMovementComesLater) {
  frmDDTDett& d = Linea("C");
  d.osDataDoc = "01/11/2026";
  frmDdtMatr& m = Apri(d);
  frmCercaMatr& c = ApriCerca(m);
  // The repaired serial's first movement is a load (C may not follow C);
  // nothing else of the drill moves after 01/11 first with S, I or F.
  EXPECT_EQ(Lista(c).find(demo::kMatricolaRiparata), std::string::npos) << Lista(c);
  c.ComAnnulla_Click();
}


TEST_F(CercaMatr, TwoChosenSerialsAreInsertedAndShown) {
  frmDDTDett& d = Linea();
  frmDdtMatr& m = Apri(d);
  frmCercaMatr& c = ApriCerca(m);
  ui::Griglia& g = c.dbgMatr();
  ASSERT_GE(g.NumRigheEsatto(), 2) << Lista(c);
  const std::string prima = g.TestoCella(0, 0), seconda = g.TestoCella(1, 0);
  ASSERT_TRUE(g.CambiaSelezione({g.BookmarkDi(1), g.BookmarkDi(0)}));
  messaggi_.clear();
  c.comOk_Click();
  EXPECT_TRUE(messaggi_.empty()) << Ultimo();
  EXPECT_EQ(Serie(), "200:" + prima + ":S 200:" + seconda + ":S");
  EXPECT_EQ(m.C("txtRiga").Text(), "1 / 2");
  m.ButtonComando("Chiudi");
  EXPECT_TRUE(d.Enabled());
}

// The row the user clicks, or stands on, is chosen without the row
// selectors; Enter or a double click on a row chooses it and confirms.
TEST_F(CercaMatr, ARowClickedOrStoodOnIsChosen) {
  frmDDTDett& d = Linea();
  frmDdtMatr& m = Apri(d);
  const struct {
    const char* nome;
    void (*azione)(frmCercaMatr&);
  } casi[] = {
      {"clic e Ok",
       [](frmCercaMatr& c) {
         ui::utente::Clicca(c.dbgMatr());
         EXPECT_EQ(c.dbgMatr().SelBookmarks().size(), 1u);
         ui::utente::Clicca(c.C("comOk"));
       }},
      {"Ok sulla riga corrente", [](frmCercaMatr& c) { ui::utente::Clicca(c.C("comOk")); }},
      {"Invio",
       [](frmCercaMatr& c) {
         ui::utente::Fuoco(c.dbgMatr());
         ui::utente::Premi(c, 13);
       }},
      {"doppio clic", [](frmCercaMatr& c) { ui::utente::DoppioClic(c.dbgMatr()); }},
  };
  for (const auto& caso : casi) {
    SCOPED_TRACE(caso.nome);
    Sql("Delete from DdtMatrApp");
    m.ButtonComando("Aggiorna");
    frmCercaMatr& c = ApriCerca(m);
    ui::Griglia& g = c.dbgMatr();
    ASSERT_GE(g.NumRigheEsatto(), 2) << Lista(c);
    g.VaiARiga(1);
    const std::string seconda = g.TestoCella(1, 0);
    messaggi_.clear();
    caso.azione(c);
    EXPECT_TRUE(messaggi_.empty()) << Ultimo();
    EXPECT_FALSE(c.Caricata());
    EXPECT_TRUE(m.Enabled());
    EXPECT_EQ(Serie(), "200:" + seconda + ":S");
  }
  // Rows selected with the selectors stay the choice; Enter on another row
  // adds it.
  Sql("Delete from DdtMatrApp");
  frmCercaMatr& c = ApriCerca(m);
  ui::Griglia& g = c.dbgMatr();
  ASSERT_GE(g.NumRigheEsatto(), 3) << Lista(c);
  const std::string r0 = g.TestoCella(0, 0), r2 = g.TestoCella(2, 0);
  ASSERT_TRUE(g.CambiaSelezione({g.BookmarkDi(0)}));
  g.VaiARiga(2);
  ui::utente::Clicca(g);
  EXPECT_EQ(g.SelBookmarks().size(), 1u);
  ui::utente::Fuoco(g);
  ui::utente::Premi(c, 13);
  EXPECT_FALSE(c.Caricata());
  EXPECT_EQ(Serie(), "200:" + r0 + ":S 200:" + r2 + ":S");
}

// The same statements on the test server: the history look-ups, the
// chooser's composite-key subqueries and its letter-set test.
TEST_F(CercaMatr, OnTheServerTheChecksAndTheChooserRunAlike) {
  std::unique_ptr<DatabaseServer> srv;
  if (!ApriSuServer(srv)) GTEST_SKIP() << "DDT_PG_CONNECT non impostata: nessun server di prova";
  frmDDTDett& d = Linea();
  d.osDataDoc = "15/11/2026";
  frmDdtMatr& m = Apri(d);
  EXPECT_EQ(m.TestoStato(demo::kMatricolaRiparata),
            "Movimento precedente numero 21 in data 10/11/2026 con stato 'Scarico'\r\n"
            "Movimento Successivo numero 22 in data 20/11/2026 con stato 'Reso da cliente in riparazione'");
  risposte_.push_back(1);
  Scrivi(m, demo::kMatricolaDoppia);
  EXPECT_EQ(Serie(), "200:" + std::string(demo::kMatricolaDoppia) + ":S");
  frmCercaMatr& c = ApriCerca(m);
  const std::string lista = Lista(c);
  EXPECT_NE(lista.find(demo::kMatricolaDoppia), std::string::npos) << lista;
  EXPECT_EQ(lista.find(demo::kMatricolaRiparata), std::string::npos) << lista;
  ui::Griglia& g = c.dbgMatr();
  ASSERT_TRUE(g.CambiaSelezione({g.BookmarkDi(0)}));
  c.comOk_Click();
  EXPECT_FALSE(c.Caricata());
  // And a load: the union of serials first moved after the date.
  c.osTipOpe = "C";
  c.otDataMov = vb::Date::FromYmd(2026, 11, 1);
  dati::GestRecordset rs;
  const std::string k = rs.ApriRecordset(*db_, conn_, "", c.PrepSql());
  rs.ChiudiRecordset(k);
}

TEST_F(MatrForm, EachToolbarRowsKeyRunsItsCommandAsItsClickDoes) {
  frmDDTDett& d = Linea();
  frmDdtMatr& m = Apri(d);
  prova::TastiComeClic(m, "tolComlin", frmDdtMatr::Bottoni());
  // "Stampa" is hidden here: its "P" runs nothing.
  EXPECT_EQ(m.C("tolComlin").Elem("Stampa").ToolTipText, "(P) Stampa");
  EXPECT_EQ(m.C("tolComlin").Elem("MostraStato").ToolTipText, "(O) Mostra stato Succ. e Prec");
  EXPECT_EQ(m.C("tolComlin").Elem("CercaMatr").ToolTipText, "(R) Ricerca Matricole");
}

}  // namespace
}  // namespace prova

namespace prova {
namespace {

namespace demo = dati::demo;

// A serial typed in other letters is the serial the warehouse knows: its
// history is found and the row stores it as the warehouse writes it, so the
// DDT and its paper show one spelling. A serial nobody knows stays as typed.
class MatrMaiuscole : public MatrForm {
 protected:
  void Prova() {
    frmDDTDett& d = Linea();
    frmDdtMatr& m = Apri(d);
    std::string minuscola = demo::kMatricola3;
    for (char& c : minuscola) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    ASSERT_NE(minuscola, demo::kMatricola3);
    Scrivi(m, minuscola);
    EXPECT_TRUE(messaggi_.empty()) << Ultimo();
    m.osMatrSegnTipOpe = "N";
    Scrivi(m, "nuova-2");
    EXPECT_TRUE(messaggi_.empty()) << Ultimo();
    EXPECT_EQ(Serie(), "200:nuova-2:S 200:" + std::string(demo::kMatricola3) + ":S");
  }
};

TEST_F(MatrMaiuscole, ASerialTypedInOtherLettersIsStoredAsTheWarehouseWritesIt) { Prova(); }

TEST_F(MatrMaiuscole, ASerialTypedInOtherLettersIsStoredAsTheWarehouseWritesItOnTheServer) {
  std::unique_ptr<DatabaseServer> srv;
  if (!ApriSuServer(srv)) GTEST_SKIP() << "DDT_PG_CONNECT non impostata: nessun server di prova";
  Prova();
}

}  // namespace
}  // namespace prova

namespace prova {
namespace {

namespace demo = dati::demo;

// A serial row its check refuses stays current when the user clicks
// another row (its cell, its row selector, the arrow up): the refusal is
// told (a message, or a question answered "No"), no row is selected, the
// refused serial stays in the row, and the serial typed next goes into it.
// Saved, it is stored beside the row clicked, which is untouched. On the
// company file and on the test server.
class MatrRifiutata : public MatrForm {
 protected:
  void Prova() {
    frmDDTDett& d = Linea();
    Sql("Insert into DdtMatrApp (Anno, NumRif, RigLiv, Matricola, TipOpe) Values (2026, 3, 200, 'GIA-1', 'S')");
    frmDdtMatr& m = Apri(d);
    m.osMatrSegnTipOpe = "N";
    ui::Griglia& g = m.dbgRiga();
    const int col = m.Colonna("Matricola");
    struct Caso {
      const char* nome;
      void (*clic)(ui::Griglia&);
      std::string rifiutata, messaggio, nuova;
      int risposta;  // 0: no question
    };
    const std::string doppia =
        std::string("Matricola già usata per articolo ") + demo::kArticoloViti + "\r\nConfermi suo inserimento";
    const Caso casi[] = {
        {"cella", [](ui::Griglia& gr) { ui::utente::ClicCella(gr, 0, gr.Col()); }, "",
         "Valore della matricola obbligatorio", "NUOVA-A", 0},
        {"selettore", [](ui::Griglia& gr) { ui::utente::ClicSelettore(gr, 0); }, demo::kMatricolaDoppia, doppia,
         "NUOVA-B", 2},
        {"freccia", [](ui::Griglia& gr) { ui::utente::TastoGriglia(gr, ui::vbKeyUp); }, demo::kMatricolaDoppia,
         doppia, "NUOVA-C", 2},
    };
    std::string attese = "200:GIA-1:S";
    for (const Caso& c : casi) {
      SCOPED_TRACE(c.nome);
      m.ButtonComando("Nuovo");
      if (!c.rifiutata.empty()) {
        ASSERT_TRUE(g.ScriviCella(col, vb::Variant(c.rifiutata)));
      }
      messaggi_.clear();
      if (c.risposta) risposte_.push_back(c.risposta);
      c.clic(g);
      EXPECT_TRUE(risposte_.empty());
      risposte_.clear();
      ASSERT_EQ(messaggi_.size(), 1u) << Ultimo();
      EXPECT_EQ(messaggi_.front(), c.messaggio);
      ASSERT_TRUE(g.InModifica());
      EXPECT_TRUE(m.ogComlin().Recordset()->InAggiunta());
      EXPECT_TRUE(g.SelBookmarks().empty());
      EXPECT_EQ(g.TestoCella(col), c.rifiutata);
      // Typed again into the row's cell, Enter.
      m.ModificaCella(c.nuova);
      ui::utente::TastoGriglia(g, 13);
      EXPECT_EQ(g.TestoCella(col), c.nuova);
      messaggi_.clear();
      m.ButtonComando("Salva");
      EXPECT_TRUE(messaggi_.empty()) << Ultimo();
      attese = "200:GIA-1:S";
      for (const Caso& k : casi) {
        if (&k > &c) break;
        attese += " 200:" + k.nuova + ":S";
      }
      EXPECT_EQ(Serie(), attese);
    }
    m.ButtonComando("Chiudi");
  }
};

TEST_F(MatrRifiutata, ARefusedSerialRowStaysCurrentWhenAnotherRowIsClicked) { Prova(); }

TEST_F(MatrRifiutata, ARefusedSerialRowStaysCurrentWhenAnotherRowIsClickedOnTheServer) {
  std::unique_ptr<DatabaseServer> srv;
  if (!ApriSuServer(srv)) GTEST_SKIP() << "DDT_PG_CONNECT non impostata: nessun server di prova";
  Prova();
}

}  // namespace
}  // namespace prova
