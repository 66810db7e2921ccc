/*
 * Drives a loaded list window through its toolbar keys and checks what comes out: the SQL, the
 * selected rows, the row counter, the messages and the calls back into the window. Each test
 * starts from a new 60-row database, with message boxes collected in messaggi_ and answered by
 * risposta_, so nothing waits for a user. Most expected numbers follow from the row pattern of
 * CreaListaProva and from the order Anno, NumRif, which puts the 30 even rows of 2023 before the
 * odd ones of 2024. The print tests add a dialog of their own, handed to the list page before its
 * preparation is run again.
 */
#include <gtest/gtest.h>

#include <cups/cups.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "platform/barre/ListaFormProva.h"
#include "platform/dati/Motore.h"
#include "platform/dati/Recordset.h"
#include "platform/linguaggio/MsgBox.h"
#include "platform/stampa/OpzioniStampa.h"
#include "platform/ui/Griglia.h"
#include "platform/ui/Headless.h"
#include "support/CartellaTemp.h"

using prova::FormListaProva;

namespace {

// Owns the database, the window and the bar that each test works on. SetUp creates the rows before
// the window, which is loaded before the bar is attached; no search has run yet, so Righe() starts
// at -1.
class Lista : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::HeadlessAttivo();
    conn_ = db_.CreaDatabase(dir_.Percorso("ditta.db"));
    prova::CreaListaProva(db_, conn_, 60);
    // The answer is read when the message appears, so a test can change risposta_ between two
    // commands.
    vecchio_ = vb::ImpostaGestoreMsgBox([this](const std::string& t, int, const std::string&) {
      messaggi_.push_back(t);
      return risposta_;
    });
    f_ = std::make_unique<FormListaProva>(db_, conn_);
    f_->Load();
    f_->ogLisPag.BarraBase(&barra_);
  }
  void TearDown() override {
    // The window goes first: the page was given the address of barra_, which is declared after f_
    // and would otherwise be destroyed before it. Then the old handler returns, since the one set
    // here points into this fixture.
    f_.reset();
    vb::ImpostaGestoreMsgBox(vecchio_);
  }
  // Fills the criteria boxes 10..90 (nine values, "" = empty).
  void Criteri(const std::vector<std::string>& v) {
    // A shorter list leaves the remaining boxes empty, so Criteri({}) clears them all; values
    // after the ninth are ignored.
    for (int i = 0; i < 9; ++i) f_->C("txt", (i + 1) * 10).SetText(i < static_cast<int>(v.size()) ? v[i] : "");
  }
  // -1 means that no search has opened a recordset, which 0, an empty result, would hide.
  long Righe() { return f_->ogComlin.Recordset() ? f_->ogComlin.Recordset()->RecordCount() : -1; }
  // Reads the current row, so a search must have run and left the list on a row.
  std::string Cella(const char* campo) { return f_->ogComlin.Recordset()->Leggi(campo).ToString(); }
  // Keeps the entries that begin with the given text, in call order: "PrepSql" also takes in the
  // condition logged after it.
  std::vector<std::string> Log(const std::string& inizio) {
    std::vector<std::string> r;
    for (const auto& s : f_->log)
      if (s.rfind(inizio, 0) == 0) r.push_back(s);
    return r;
  }

  prova::CartellaTemp dir_{"lista"};
  dati::GestDatabase db_;
  std::string conn_;
  std::unique_ptr<FormListaProva> f_;
  prova::BarraFinta barra_;
  std::vector<std::string> messaggi_;
  int risposta_ = vb::vbOK;
  vb::GestoreMsgBox vecchio_;
};

struct CasoCriteri {
  std::vector<std::string> valori;  // txt(10) .. txt(90)
  std::string where;
  long righe;
};

TEST_F(Lista, EveryKindOfCriterionBuildsItsConditionAndSelectsItsRows) {
  // The conditions show how text is read: " 2023 " loses its blanks, 7/1/24 becomes 2024-01-07, a
  // quote is doubled, and * or ? typed by the user is put in brackets while the closing * stays a
  // wildcard. C3 finds 3, 10 ... 59, nine rows; 2024 with "Normale" leaves the 30 odd rows less 10
  // divisible by three.
  const std::vector<CasoCriteri> casi = {
      {{}, "", 60},
      {{"2024", "2024"}, "Anno >= 2024 And Anno <= 2024", 30},
      {{" 2023 ", "", "10", "19"}, "Anno >= 2023 And NumRif >= 10 And NumRif <= 19", 10},
      {{"", "", "", "", "05/01/2024", "7/1/24"}, "DataRif >= #2024-01-05# And DataRif <= #2024-01-07#", 3},
      {{"", "", "", "", "", "", "C3"}, "Cliente = 'C3'", 9},
      {{"", "", "", "", "", "", "c3"}, "Cliente = 'c3'", 9},
      {{"", "", "", "", "", "", "", "Rif 1"}, "RifCli like 'Rif 1*'", 11},
      {{"", "", "", "", "", "", "", "", "S"}, "Stato = 'S'", 20},
      {{"2024", "", "", "", "", "", "", "", "Normale"}, "Anno >= 2024 And IsNull(Stato)", 20},
      {{"", "", "", "", "", "", "", "", "Tutti"}, "true", 60},
      // typed as they stand: quotes, the dialect's wildcards, SQL words
      {{"", "", "", "", "", "", "O'Brien"}, "Cliente = 'O''Brien'", 0},
      {{"", "", "", "", "", "", "", "*"}, "RifCli like '[*]*'", 0},
      {{"", "", "", "", "", "", "", "R?f"}, "RifCli like 'R[?]f*'", 0},
      {{"", "", "", "", "", "", "x' or 'a'='a"}, "Cliente = 'x'' or ''a''=''a'", 0},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.where);
    // The log is emptied for each case, so the comparison below also proves that the query was
    // prepared exactly once.
    f_->log.clear();
    Criteri(c.valori);
    f_->ButtonComando("Ricerca");
    EXPECT_EQ(Log("PrepSql"), std::vector<std::string>{"PrepSql " + c.where});
    EXPECT_EQ(Righe(), c.righe);
    EXPECT_TRUE(messaggi_.empty()) << messaggi_.front();
    // With no rows the position is 0, not 1.
    EXPECT_EQ(f_->C("txtRiga").Text(), (c.righe ? "1 / " : "0 / ") + std::to_string(c.righe));
  }
}

TEST_F(Lista, PersCriteriaGetAnEmptyPrefixFirstAndAndAfter) {
  Criteri({"", "", "", "", "", "", "", "", "S"});
  f_->ButtonComando("Ricerca");
  Criteri({"2024", "", "", "", "", "", "", "", "S"});
  f_->ButtonComando("Ricerca");
  // The window has to put the prefix before its own condition: it is empty when nothing comes
  // before it, and " And " once the year is filled.
  EXPECT_EQ(Log("PersListaVarie"),
            (std::vector<std::string>{"PersListaVarie StatoSel [] S", "PersListaVarie StatoSel [ And ] S"}));
  EXPECT_EQ(Log("VerSelez").size(), 2u);
  EXPECT_EQ(Log("SettaRecordset").size(), 2u);
}

TEST_F(Lista, ValuesThatDoNotReadAsTheirKindAreRefusedBeforeAnySql) {
  // Near misses on purpose: a letter O among digits, a year beyond what a SMALLINT column holds, a
  // decimal, an exponent, days and months that do not exist. A lenient conversion would let
  // several of them through as some other value.
  const std::vector<std::pair<int, std::string>> casi = {
      {10, "2O24"}, {10, "70000"}, {20, "20,5"}, {30, "12a"}, {40, "1e3"}, {30, "5'; drop table ListaProva"},
      {50, "31/02/2024"}, {60, "2024-13-01"}, {50, "ieri"}, {60, "*"},
  };
  // A full search first, so that the 60 rows checked after each refusal show the old list still in
  // place.
  f_->ButtonComando("Ricerca");
  ASSERT_EQ(Righe(), 60);
  for (const auto& [campo, valore] : casi) {
    SCOPED_TRACE(valore);
    Criteri({});
    f_->C("txt", campo).SetText(valore);
    f_->log.clear();
    messaggi_.clear();
    f_->ButtonComando("Ricerca");
    EXPECT_TRUE(Log("PrepSql").empty());
    EXPECT_EQ(f_->C("txt", campo).BackColor(), ui::vbRed);
    ASSERT_EQ(messaggi_.size(), 1u);
    // The message must quote the refused text, so the user can tell which value is meant.
    EXPECT_NE(messaggi_[0].find(valore), std::string::npos) << messaggi_[0];
    // the other boxes keep their normal colour; the list is as it was
    EXPECT_EQ(f_->C("txt", campo == 10 ? 20 : 10).BackColor(), ui::vbWindowBackground);
    EXPECT_EQ(Righe(), 60);
  }
  // Corrected, the colour goes and the search runs.
  Criteri({});
  // As a lower bound this leaves only row 60, whose date ran on from January to 29 February.
  f_->C("txt", 50).SetText("29/02/2024");
  f_->ButtonComando("Ricerca");
  EXPECT_EQ(f_->C("txt", 60).BackColor(), ui::vbWindowBackground);
  EXPECT_EQ(Righe(), 1);
  // the table is still there
  EXPECT_EQ(db_.EseguiSql(conn_, "Update ListaProva Set Cliente = Cliente Where NumRif = 1"), 1);
}

TEST_F(Lista, AzzSelEmptiesTheCriteriaAndValoreFiltroReachesThemByName) {
  // With two arguments ValoreFiltro writes the box, with one it reads it; the name is the field
  // plus its suffix.
  f_->ogLisPag.ValoreFiltro("Anno", "2024");
  f_->ogLisPag.ValoreFiltro("AnnoA", "2024");
  EXPECT_EQ(f_->C("txt", 20).Text(), "2024");
  EXPECT_EQ(f_->ogLisPag.ValoreFiltro("NumRifA"), "");
  f_->ButtonComando("AzzSel");
  EXPECT_EQ(f_->C("txt", 10).Text(), "");
  EXPECT_EQ(f_->C("txt", 20).Text(), "");
}

TEST_F(Lista, SelezionaHandsTheKeyColumnsOfTheRowToTheBar) {
  // NumRif from 5 leaves 2023/6, 2023/8, 2023/10 at the top, so one "Successiva" stands on 8.
  Criteri({"", "", "5"});
  f_->ButtonComando("Ricerca");
  f_->ButtonComando("Successiva");
  f_->ButtonComando("Seleziona");
  ASSERT_EQ(barra_.mostrati.size(), 1u);
  // Order by Anno, NumRif: 2023/6 first, then 2023/8
  EXPECT_EQ(barra_.mostrati[0], "Anno=2023,NumRif=8");
  // Avanti and Indietro move the list and hand the new row to the bar in one step, with no further
  // "Seleziona".
  EXPECT_TRUE(f_->ogLisPag.Avanti());
  EXPECT_EQ(barra_.mostrati.back(), "Anno=2023,NumRif=10");
  EXPECT_TRUE(f_->ogLisPag.Indietro());
  EXPECT_EQ(barra_.mostrati.back(), "Anno=2023,NumRif=8");
}

TEST_F(Lista, HeadingSortPutsTheSourceFieldIntoTheOrderBy) {
  f_->ButtonComando("Ricerca");
  // OrdinaColonna rewrites the string it is given, so one copy goes through all the calls and each
  // starts from the result of the one before.
  std::string sql = f_->osSql;
  EXPECT_EQ(f_->ogComlin.OrdinaColonna(1, sql), 0);
  EXPECT_EQ(sql, "Select Anno, NumRif, DataRif, Cliente, RifCli, Stato, Importo From ListaProva Order by NumRif");
  EXPECT_EQ(Cella("NumRif"), "1");
  // The same column again turns the order round. The old Order by is replaced, not added to.
  EXPECT_EQ(f_->ogComlin.OrdinaColonna(1, sql), 0);
  EXPECT_EQ(sql, "Select Anno, NumRif, DataRif, Cliente, RifCli, Stato, Importo From ListaProva Order by NumRif Desc");
  EXPECT_EQ(Cella("NumRif"), "60");
  EXPECT_EQ(f_->ogComlin.OrdinaColonna(4, sql), 0);
  // The last 16 characters are exactly " Order by RifCli": a new column starts ascending, although
  // the previous sort was descending.
  EXPECT_EQ(sql.substr(sql.size() - 16), " Order by RifCli");
  // a column the window cannot sort on: 1 and the query unchanged
  const std::string prima = sql;
  EXPECT_EQ(f_->ogComlin.OrdinaColonna(6, sql), 1);
  EXPECT_EQ(sql, prima);
  // An index beyond the last column is refused in the same way.
  EXPECT_EQ(f_->ogComlin.OrdinaColonna(99, sql), 1);
  EXPECT_FALSE(Log("DatRefresh").empty());
}

TEST_F(Lista, PuntaAndVaiAComeBackToTheKeptRow) {
  f_->ButtonComando("Ricerca");
  EXPECT_FALSE(f_->C("tolComlin").Elem("VaiA").Enabled);
  // Four steps from row 1 lead to row 5, the position the counter must show again after "VaiA".
  for (int i = 0; i < 4; ++i) f_->ButtonComando("Successiva");
  const std::string qui = Cella("NumRif");
  f_->ButtonComando("Punta");
  EXPECT_TRUE(f_->C("tolComlin").Elem("VaiA").Enabled);
  f_->ButtonComando("Fine");
  EXPECT_EQ(f_->C("txtRiga").Text(), "60 / 60");
  f_->ButtonComando("VaiA");
  EXPECT_EQ(Cella("NumRif"), qui);
  EXPECT_EQ(f_->C("txtRiga").Text(), "5 / 60");
}

// A list over many rows shows its first screen having read one block: the
// counter says how many rows are known, "+" while more may follow, and the
// whole count only once the user went to the end.
TEST_F(Lista, AListOverManyRowsShowsItsFirstScreenReadingOnlyABlock) {
  // Year 2030 sorts after the fixture's 60 rows, which therefore stay at the top; 20000 and 60
  // make the 20060 expected at the end.
  db_.Motore(conn_).Esegui(
      "WITH RECURSIVE g(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM g WHERE x < 20000) "
      "INSERT INTO ListaProva (Anno, NumRif, Cliente) SELECT 2030, x, 'C' || (x % 9) FROM g");
  const long tutte = 20060;
  f_->ButtonComando("Ricerca");
  dati::Recordset& rs = *f_->ogComlin.Recordset();
  ui::Griglia& g = f_->Griglia();
  size_t car = 0;
  // Asks for the text of the first 20 rows as a painted screen would, so the limit below is
  // measured after real reading; the characters are counted to prove that the cells were not
  // empty.
  for (long r = 0; r < std::min<long>(20, g.NumRighe()); ++r)
    for (int c = 0; c < g.NumColonne(); ++c) car += g.TestoCella(r, c).size();
  EXPECT_GT(car, 0u);
  EXPECT_LE(rs.RigheLette(), 256);
  EXPECT_FALSE(g.FineNota());
  EXPECT_EQ(g.NumRighe(), rs.RigheNote());
  EXPECT_EQ(f_->C("txtRiga").Text(), "1 / " + std::to_string(rs.RigheNote()) + "+");
  // Scrolling on: more rows appear, still far from all.
  const long prima = g.NumRighe();
  // LeggiAltre answers with the new number of known rows, at least 300 more than before.
  EXPECT_GE(g.LeggiAltre(300), prima + 300);
  EXPECT_LT(rs.RigheLette(), 5000);
  // Each "PageDown" moves 20 rows: 1, 21, 41.
  f_->ButtonComando("PageDown");
  f_->ButtonComando("PageDown");
  EXPECT_EQ(f_->C("txtRiga").Text(), "41 / " + std::to_string(rs.RigheNote()) + "+");
  EXPECT_LT(rs.RigheLette(), 5000);
  // Going to the end forces the rest to be read; from here on the count is final and the "+" is
  // gone, even back on the first row.
  f_->ButtonComando("Fine");
  EXPECT_TRUE(g.FineNota());
  EXPECT_EQ(g.NumRighe(), tutte);
  EXPECT_EQ(f_->C("txtRiga").Text(), std::to_string(tutte) + " / " + std::to_string(tutte));
  EXPECT_EQ(g.NumRigheEsatto(), tutte);
  f_->ButtonComando("Inizio");
  EXPECT_EQ(f_->C("txtRiga").Text(), "1 / " + std::to_string(tutte));
}

TEST_F(Lista, AggiornaReadsAgainThenCallsDatRefresh) {
  f_->ButtonComando("Ricerca");
  // Written past the list, which can learn of it only by reading again: 60 rows become 61.
  db_.EseguiSql(conn_, "Insert into ListaProva (Anno, NumRif) Values (2022, 999)");
  // Drops what the first search logged, so only the calls made by "Aggiorna" are counted.
  f_->log.clear();
  f_->ButtonComando("Aggiorna");
  EXPECT_EQ(Righe(), 61);
  EXPECT_EQ(Log("DatRefresh").size(), 1u);
}

TEST_F(Lista, TrovaShowsTheSearchAndCercaFindsTheNextRowBeginningWithTheText) {
  f_->ButtonComando("Ricerca");
  f_->ButtonComando("Trova");
  EXPECT_TRUE(f_->C("FraCerca").Visible());
  // The search looks in the grid's current column, here RifCli, and ignores case.
  f_->Griglia().SetCol(4);
  f_->C("txtCerca").SetText("rif 4");
  f_->ButtonComando("Cerca");
  EXPECT_EQ(Cella("RifCli"), "Rif 4");  // 2023 rows come first: 2, 4, ... 40
  f_->ButtonComando("Cerca");
  EXPECT_EQ(Cella("RifCli"), "Rif 40");
  f_->C("txtCerca").SetText("nessuno");
  f_->ButtonComando("Cerca");
  ASSERT_EQ(messaggi_.size(), 1u);
  EXPECT_EQ(messaggi_[0], "Valore non trovato");
}

TEST_F(Lista, StampaWithoutItsDialogSaysSoAndOnAnEmptyListSaysNothing) {
  // No search has run, so ButtonComando returns before the list objects see the key.
  f_->ButtonComando("Stampa");
  EXPECT_TRUE(messaggi_.empty());
  f_->ButtonComando("Ricerca");
  f_->ButtonComando("Stampa");
  ASSERT_EQ(messaggi_.size(), 1u);
  EXPECT_EQ(messaggi_[0], "La stampa delle liste non è ancora disponibile");
}

TEST_F(Lista, AltLettersOpeningTheTooltipsPressTheirButtons) {
  // The letter comes from the tooltip and need not be the first of the key, as Z for "AzzSel"
  // shows; a character no button uses gives an empty string.
  EXPECT_EQ(f_->ogLisPag.TastoPremuto('R'), "Ricerca");
  EXPECT_EQ(f_->ogLisPag.TastoPremuto('Z'), "AzzSel");
  EXPECT_EQ(f_->ogLisPag.TastoPremuto('S'), "Seleziona");
  EXPECT_EQ(f_->ogLisPag.TastoPremuto('1'), "");
  EXPECT_TRUE(f_->C("tolComlin").Elem("Stampa").Visible);
}

// A data error the grid meets is told by what it is: the server's conflict
// with another session as such, never as another user's change.
TEST_F(Lista, ADataErrorOfTheGridIsToldByWhatItIs) {
  const struct {
    long numero;
    const char* testo;
  } casi[] = {
      {dati::ErrConflittoServer,
       "Il server del database ha interrotto l'operazione per un conflitto con un'altra sessione: riprovare"},
      {dati::ErrRigaCambiata, "I dati sono stati modificati da un altro utente"},
      {dati::ErrBloccato, "I dati sono bloccati da un altro utente"},
  };
  for (const auto& k : casi) {
    messaggi_.clear();
    // Starts at a value other than the expected 0, so the check proves that ErroreDati set it.
    int risposta = -1;
    f_->ogComlin.ErroreDati(static_cast<int>(k.numero), risposta);
    EXPECT_EQ(risposta, 0);
    ASSERT_EQ(messaggi_.size(), 1u) << k.numero;
    EXPECT_EQ(messaggi_[0], k.testo);
  }
}

TEST_F(Lista, EditableGridAddsSavesCancelsAndDeletesThroughTheRecordset) {
  // Writing has to be enabled first; with 0, as at the end of this test, "Nuovo" answers 1.
  f_->ogComlin.AbilScrittura(1);
  Criteri({"", "", "1", "3"});
  f_->ButtonComando("Ricerca");
  ASSERT_EQ(Righe(), 3);
  ASSERT_TRUE(f_->C("tolComlin").HaElem("Ricerca"));
  // new row, written through the grid, saved
  EXPECT_EQ(f_->ogComlin.EseguiTasto("Nuovo", 3), 0);
  // The second argument of "Nuovo" is the column the cursor goes to on the new row.
  EXPECT_EQ(f_->Griglia().Col(), 3);
  EXPECT_TRUE(f_->Griglia().ScriviCella(0, 2025));
  EXPECT_TRUE(f_->Griglia().ScriviCella(1, 77));
  EXPECT_TRUE(f_->Griglia().ScriviCella(3, "Nuovo"));
  EXPECT_EQ(f_->ogComlin.EseguiTasto("Salva"), 0);
  dati::GestRecordset g;
  // Counts through a recordset of its own, so it sees what has reached the table and not what the
  // grid still holds unsaved. The recordset is closed at each call.
  auto conta = [&](const std::string& w) {
    const std::string k = g.ApriRecordset(db_, conn_, "", "Select NumRif From ListaProva Where " + w);
    const long n = g.NumRecord(k);
    g.ChiudiRecordset(k);
    return n;
  };
  EXPECT_EQ(conta("Anno = 2025 And NumRif = 77 And Cliente = 'Nuovo'"), 1);
  // a new row dropped with Annulla leaves nothing
  f_->ogComlin.EseguiTasto("Nuovo");
  f_->Griglia().ScriviCella(0, 2025);
  f_->Griglia().ScriviCella(1, 78);
  EXPECT_EQ(f_->ogComlin.EseguiTasto("Annulla"), 0);
  EXPECT_FALSE(f_->ogComlin.InModifica());
  EXPECT_EQ(conta("NumRif = 78"), 0);
  // deletion: refused by the user, asked by the grid (-1) or by the toolbar
  f_->ButtonComando("Inizio");  // 2023/2 comes first
  ASSERT_EQ(Cella("NumRif"), "2");
  risposta_ = vb::vbNo;
  // With true the grid is asking leave to delete: -1 forbids it and 0 allows it, and nothing is
  // deleted by the call itself. Without it the toolbar's command deletes the row, or answers 1
  // when the user says no.
  EXPECT_EQ(f_->ogComlin.EseguiTasto("Cancella", -1, true), -1);
  EXPECT_EQ(f_->ogComlin.EseguiTasto("Cancella"), 1);
  EXPECT_EQ(conta("NumRif = 2"), 1);
  risposta_ = vb::vbYes;
  EXPECT_EQ(f_->ogComlin.EseguiTasto("Cancella", -1, true), 0);  // the grid deletes it
  EXPECT_EQ(f_->ogComlin.EseguiTasto("Cancella"), 0);
  EXPECT_EQ(conta("NumRif = 2"), 0);
  // Three rows, plus the saved 2025/77, less the deleted 2023/2. The new row stays in the list
  // although its number is outside the criteria.
  EXPECT_EQ(Righe(), 3);
  // read-only: nothing changes and a grid deletion is cancelled
  f_->ogComlin.AbilScrittura(0);
  EXPECT_EQ(f_->ogComlin.EseguiTasto("Nuovo"), 1);
  EXPECT_EQ(f_->ogComlin.EseguiTasto("Cancella", -1, true), -1);
}

}  // namespace

namespace {

// A list-print dialog: the list commands hand themselves over; the test's
// script presses its print button.
class DialogoStampa : public ui::Form, public barre::DialogoStampaLista {
 public:
  DialogoStampa() : ui::Form("FrmComlinStampa") {}
  void ImpostaComlin(barre::rowlib::ComandiLista* c) override { comlin = c; }
  // Not owned: it points to the window's list commands and stays null until "Stampa" hands them
  // over.
  barre::rowlib::ComandiLista* comlin = nullptr;
};

TEST_F(Lista, StampaHandsTheListToItsDialogWhichPrintsTheGridRowsToAFile) {
  DialogoStampa d;
  // Form_Load has already run Prepara without a dialog, so it is run again once the dialog is in
  // place.
  f_->ogLisPag.OggStampa().ofrmComlinSTampa = &d;
  f_->ogLisPag.Prepara();
  f_->ButtonComando("Ricerca");
  auto opz = std::make_shared<stampa::OpzioniStampa>();
  opz->oiStaVid = stampa::StaFile;
  opz->FileForm = stampa::FormTesto;
  // Semicolons between fields and no quotes around them, so the heading line begins directly with
  // the first caption.
  opz->SepCampi = ";";
  opz->DelimStr = "";
  opz->FileName = dir_.Percorso("lista.csv");
  int durante = -1;
  f_->ButtonComando("Stampa");
  EXPECT_TRUE(d.Visible());
  ASSERT_NE(d.comlin, nullptr);
  {
    d.comlin->ogSta().SetogOpzSta(opz);
    ui::Carattere font;
    font.Name = "Arial";
    font.Size = 10;
    // the print state is 1 while it runs: a second print is refused
    f_->SetoiStaAtt(1);
    d.comlin->AvviaStampa(font, 1, "T");
    // Messages so far: the refused print must have given exactly one, and the total checked later
    // shows that the second print added none.
    durante = static_cast<int>(messaggi_.size());
    f_->SetoiStaAtt(0);
    d.comlin->AvviaStampa(font, 1, "V");
  }
  EXPECT_EQ(durante, 1);
  ASSERT_EQ(messaggi_.size(), 1u);
  EXPECT_EQ(messaggi_[0], "È già in corso la stampa di una lista");
  EXPECT_EQ(f_->oiStaAtt(), 0);
  const std::string testo = dir_.Leggi("lista.csv");
  size_t righe = 0;
  // Counts line ends, so the last row must be closed by one as well.
  for (char c : testo) righe += c == '\n';
  EXPECT_EQ(righe, 61u);  // the headings and the 60 rows
  ui::Griglia& g = *f_->ogComlin.GrigliaLista();
  EXPECT_EQ(testo.substr(0, testo.find('\r')).find(g.Colonna(0).Caption), 0u);
}

TEST_F(Lista, APrintServiceThatDoesNotAnswerIsToldInBoundedTimeAndThePrintStateGoesBack) {
  DialogoStampa d;
  f_->ogLisPag.OggStampa().ofrmComlinSTampa = &d;
  f_->ogLisPag.Prepara();
  f_->ButtonComando("Ricerca");
  f_->ButtonComando("Stampa");
  ASSERT_NE(d.comlin, nullptr);
  auto opz = std::make_shared<stampa::OpzioniStampa>();
  opz->oiStaVid = stampa::StaStampante;
  opz->osNomeStampante = "Ufficio";
  d.comlin->ogSta().SetogOpzSta(opz);
  // a port nobody listens on stands for a CUPS that is down
  const char* prima = std::getenv("CUPS_SERVER");
  // Copied before the variable is changed, because setenv may invalidate the pointer from getenv;
  // prima itself then only tells whether the variable was set.
  const std::string vecchio = prima ? prima : "";
  setenv("CUPS_SERVER", "127.0.0.1:1", 1);
  // A null server makes the CUPS library forget its current choice and take the one in the
  // environment; without this the change above could go unnoticed. The same call after the print
  // brings the old setting back for later tests.
  cupsSetServer(nullptr);
  ui::Carattere font;
  font.Name = "Arial";
  font.Size = 10;
  // A steady clock, so a change of the system time cannot spoil the measure.
  const auto t0 = std::chrono::steady_clock::now();
  d.comlin->AvviaStampa(font, 1, "T");
  const auto trascorsi = std::chrono::steady_clock::now() - t0;
  if (prima) setenv("CUPS_SERVER", vecchio.c_str(), 1);
  else unsetenv("CUPS_SERVER");
  cupsSetServer(nullptr);
  EXPECT_LT(trascorsi, std::chrono::seconds(6));
  ASSERT_EQ(messaggi_.size(), 1u);
  EXPECT_EQ(messaggi_[0], "Il servizio di stampa (127.0.0.1:1) non risponde: controllare che CUPS sia attivo");
  // A failed print must release the state too, or each later one would be refused as already
  // running.
  EXPECT_EQ(f_->oiStaAtt(), 0);
}

}  // namespace

namespace {

// The grid deletes a row by itself (its own key), then the window's timer
// hands the object its deferred work: the counter shows the rows left.
TEST_F(Lista, AfterTheGridDeletedARowTheCounterFollows) {
  f_->ogComlin.AbilScrittura(1);
  Criteri({"", "", "1", "3"});
  f_->ButtonComando("Ricerca");
  ASSERT_EQ(Righe(), 3);
  ASSERT_EQ(f_->C("txtRiga").Text(), "1 / 3");
  // Deletes from the middle: after row 2 of 3 is gone the following row takes its place, hence "2
  // / 2".
  f_->ButtonComando("Successiva");
  risposta_ = vb::vbYes;
  EXPECT_EQ(f_->ogComlin.EseguiTasto("Cancella", -1, true), 0);
  // Done directly on the recordset, so the list commands have not yet brought the counter up to
  // date; EventoTimer does it.
  f_->ogComlin.Recordset()->Delete();  // what the grid does then
  f_->ogComlin.EventoTimer();
  EXPECT_EQ(f_->C("txtRiga").Text(), "2 / 2");
  EXPECT_FALSE(f_->ogComlin.Recordset()->NessunaCorrente());
}

}  // namespace
