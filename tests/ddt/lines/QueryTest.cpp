// The line grid's statement and what the page learns of its columns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ddt/lines/RigheProva.h"
#include "ddt/lines/frmDDTDett_Util.h"
#include "platform/dati/Recordset.h"

namespace prova {
namespace {
using namespace dati::demo;

// Checks the line grid against its own database: a test changes the stored rows with Sql, opens
// the page with Righe, then compares the grid's columns and the recordset's values with what the
// rows should give. Changes to DdtDett come before Righe, while rows meant for an open page go
// straight into DdtDettApp. PrepSql both returns the statement and refreshes the totals and the
// key counter, and ApriRighe runs that statement, so a setting changed on an open page shows only
// after both are called again.
class Query : public RigheProva {
 protected:
  // Outlives the windows, which the bench closes after the test.
  std::unique_ptr<DatabaseServer> server_;

  // The fields of the grid, in order.
  static std::vector<std::string> Colonne(frmDDTDett& d) {
    std::vector<std::string> v;
    for (int i = 0; i < d.dbgRiga().NumColonne(); ++i) v.push_back(d.dbgRiga().Colonna(i).DataField);
    return v;
  }
  // Matches the field name without regard to letter case and gives -1 when the grid lacks it, an
  // index that ovField answers with its defaults instead of failing.
  static int Posto(frmDDTDett& d, const std::string& campo) {
    for (int i = 0; i < d.dbgRiga().NumColonne(); ++i)
      if (vb::UgualeTesto(d.dbgRiga().Colonna(i).DataField, campo)) return i;
    return -1;
  }
};

// The grid's standard columns as its list gives them, in order: those of
// a margin-scheme document too when `margine`.
std::vector<std::string> Standard(bool margine) {
  std::vector<std::string> v;
  // Entries marked soloMargine are skipped unless `margine` is set; the rest keep the list's
  // order, so comparing with Colonne checks the order as well as the presence.
  for (const DettUtil::ColonnaStandard& c : DettUtil::kColonneStandard)
    if (margine || !c.soloMargine) v.push_back(c.colonna);
  return v;
}

TEST_F(Query, WithoutPersonalColumnsTheGridHasTheStandardColumnsInOrder) {
  frmDDTDett& d = Righe(kDdtModificabile);
  EXPECT_EQ(Colonne(d), Standard(false));
  const std::string sql = d.PrepSql().ToString();
  // Eight characters: the word and two spaces.
  EXPECT_EQ(sql.substr(0, 8), "Select  ");
  EXPECT_EQ(d.ogLinPag().Recordset()->RecordCount(), 3);
}

TEST_F(Query, AMarginSchemeDocumentReadsTheUsedGoodsColumnAfterTheTotal) {
  // The regime flag must count in either letter case.
  for (const char* regime : {"S", "s"}) {
    frmDDTDett& d = Righe(kDdtModificabile);
    d.osRegimeMargine = regime;
    // Righe opened the grid before the regime was set, so the statement is built and opened again
    // to take it in.
    d.ogLinPag().ApriRighe(d.PrepSql().ToString());
    EXPECT_EQ(Colonne(d), Standard(true)) << regime;
    frmDDTDett::Rilascia();
  }
}

TEST_F(Query, TheComputedColumnsShowDescriptionAccountAndValueInTheCompanyCurrency) {
  // A descriptive line, a command line, a line whose own description is
  // empty (the article's shows) and one of another currency's value.
  Sql("Update DdtDett Set Descrizione = Null, GruppoVen = '60', MastroVen = '10', ContoVen = '0001', "
      "ValLire = 1000, ValEuro = 7 Where Anno = 2026 And NumRif = 3 And RigDet = 1");
  // A descriptive line shows its NotaSopra as description.
  Sql("Update DdtDett Set TipoRiga = 'D', NotaSopra = 'Consegna al piano' Where Anno = 2026 And NumRif = 3 And "
      "RigDet = 2");
  // A command line shows the command and its NotaSopra joined by a space: 'SR' and '2' give "SR
  // 2".
  Sql("Update DdtDett Set TipoRiga = 'C', Comando = 'SR', NotaSopra = '2' Where Anno = 2026 And NumRif = 3 And "
      "RigDet = 3");
  frmDDTDett& d = Righe(kDdtModificabile);
  dati::Recordset& rs = *d.ogLinPag().Recordset();
  rs.MoveFirst();
  const std::string articolo = rs.Leggi("Articolo").ToString();
  // The line's own description is Null, so the expected text is read from the article itself.
  EXPECT_EQ(rs.Leggi("_Descrizione").ToString(),
            Valore("Select Descrizione from Articoli Where Articolo = '" + articolo + "'", "Descrizione"));
  EXPECT_EQ(rs.Leggi("ContoRicavo").ToString(), "60-10-0001");
  // ValEuro is 7 and ValLire 1000, so the number read tells which of the two columns the statement
  // chose.
  EXPECT_EQ(rs.Leggi("Val_Mon_Corr").ToDouble(), 7);
  rs.MoveNext();
  EXPECT_EQ(rs.Leggi("_Descrizione").ToString(), "Consegna al piano");
  rs.MoveNext();
  EXPECT_EQ(rs.Leggi("_Descrizione").ToString(), "SR 2");
  frmDDTDett::Rilascia();

  // A company keeping its books in lire reads the lire value.
  G().gsMonetaDitta = "l.";
  // Opened anew after the currency change, since the choice of column is made when the statement
  // is built.
  frmDDTDett& l = Righe(kDdtModificabile);
  l.ogLinPag().Recordset()->MoveFirst();
  EXPECT_EQ(l.ogLinPag().Recordset()->Leggi("Val_Mon_Corr").ToDouble(), 1000);
}

// The same statement on the server: computed columns, a personal list and
// the totals.
TEST_F(Query, OnTheServerTheGridReadsTheSameColumns) {
  if (!ApriSuServer(server_)) GTEST_SKIP() << "DDT_PG_CONNECT non impostata: nessun server di prova";
  Sql("Update DdtDett Set TipoRiga = 'C', Comando = 'SR', NotaSopra = '2' Where Anno = 2026 And NumRif = 3 And "
      "RigDet = 3");
  // The first entry asks for Qta at width 1200 under the name Quantita; the grid's first column
  // must then carry that name as its DataField.
  ParPers("Ddt", "DettOrdCol", "Qta§1200^Quantita,Articoli.Descrizione,ContoRicavo");
  ParPers("Ddt", "DettOrdColTest", "-");
  frmDDTDett& d = Righe(kDdtModificabile);
  ASSERT_EQ(d.ogLinPag().Recordset()->RecordCount(), 3);
  EXPECT_EQ(d.dbgRiga().Colonna(0).DataField, "Quantita");
  EXPECT_EQ(d.dbgRiga().Colonna(0).Width, 1200);
  dati::Recordset& rs = *d.ogLinPag().Recordset();
  // Positions count from zero: 2 is the third line, the command line set above.
  rs.SetAbsolutePosition(2);
  EXPECT_EQ(rs.Leggi("_Descrizione").ToString(), "SR 2");
  EXPECT_EQ(d.mlMaxRigLiv,
            std::stol(Valore("Select Max(RigLiv) as M from DdtDett Where Anno = 2026 And NumRif = 3", "M")));
  EXPECT_NE(d.lab(280).Caption(), "");
}

TEST_F(Query, ALineWhoseArticleIsGoneKeepsItsPlace) {
  Sql("Update DdtDett Set Articolo = 'NON-ESISTE', Descrizione = Null Where Anno = 2026 And NumRif = 3 And RigDet "
      "= 2");
  frmDDTDett& d = Righe(kDdtModificabile);
  dati::Recordset& rs = *d.ogLinPag().Recordset();
  // The statement must not lose a line for want of a matching article: all three rows are still
  // there.
  ASSERT_EQ(rs.RecordCount(), 3);
  rs.SetAbsolutePosition(1);
  EXPECT_EQ(rs.Leggi("Articolo").ToString(), "NON-ESISTE");
  // With neither its own description nor an article's, the column is Null, not an empty text.
  EXPECT_TRUE(rs.Leggi("_Descrizione").IsNull());
}

TEST_F(Query, EachStatementRecountsTheTotalsAndTheKeyCounter) {
  frmDDTDett& d = Righe(kDdtModificabile);
  const int32_t massimo = d.mlMaxRigLiv;
  // Without this, a counter stuck at zero would pass the comparison below.
  EXPECT_GT(massimo, 0);
  // Counter and caption are spoiled on purpose, so only the PrepSql call can bring them back; its
  // returned text is not needed.
  d.mlMaxRigLiv = 0;
  d.lab(285).SetCaption("x");
  d.PrepSql();
  EXPECT_EQ(d.mlMaxRigLiv, massimo);
  EXPECT_NE(d.lab(285).Caption(), "x");
}

TEST_F(Query, FieldPropertiesOfAGridColumn) {
  frmDDTDett& d = Righe(kDdtModificabile);
  const int qta = Posto(d, "Qta"), art = Posto(d, "Articolo"), descr = Posto(d, "_Descrizione");
  ASSERT_GE(qta, 0);
  struct Caso {
    int colonna;
    const char* proprieta;
    std::string atteso;
  } casi[] = {
      {qta, "Type", "7"},
      {qta, "NAME", "Qta"},
      {qta, "sourcefield", "Qta"},
      {qta, "SourceTable", "DdtDettApp"},
      {qta, "dataupdatable", "Vero"},
      {qta, "size", "8"},
      {art, "type", "10"},
      {art, "size", "30"},
      {art, "fieldsize", std::to_string(vb::Len(d.dbgRiga().TestoCella(art)))},
      {descr, "sourcetable", ""},
      {descr, "dataupdatable", "Falso"},
      // Out of the grid: the defaults.
      {999, "type", "10"},
      {-1, "name", ""},
      {999, "dataupdatable", "Falso"},
      {999, "size", "0"},
      {999, "fieldsize", "0"},
  };
  for (const Caso& c : casi) {
    // The cases spell the property names in mixed case because the lookup ignores it. "size" is
    // the column's declared size (30 for Articolo), while "fieldsize" is the length of the text in
    // the current row.
    const vb::Variant v = d.ovField(c.colonna, c.proprieta);
    EXPECT_EQ(v.ToString(), c.atteso)
        << c.colonna << " " << c.proprieta;
  }
  // An unknown property gives Empty even on a valid column, unlike a known property asked of a
  // column outside the grid, which gives its default.
  EXPECT_TRUE(d.ovField(qta, "colore").IsEmpty());
}

TEST_F(Query, ManyLinesShowTheirFirstScreenWithoutReadingThemAll) {
  constexpr long kRighe = 5000;
  frmDDTDett& d = Righe(kDdtModificabile);
  auto& m = db_->Motore(conn_);
  m.IniziaTransazione();
  // RigDet runs from 11 to 5010 and RigLiv from 1001 to 6000, clear of the three lines already
  // there.
  for (long i = 1; i <= kRighe; ++i)
    m.Esegui("INSERT INTO DdtDettApp (Anno, NumRif, RigDet, RigLiv, TipoRiga, Articolo, Qta, ValUnitario, ValTotale, "
             "Omaggio) VALUES (2026, 3, ?, ?, 'A', 'NON-ESISTE', 1, 2, 2, 'N')",
             {vb::Variant(static_cast<int>(i + 10)), vb::Variant(static_cast<int>(i + 1000))});
  m.ConfermaTransazione();
  // The rows were added behind the open grid, so it needs a fresh statement to see them.
  d.ogLinPag().ApriRighe(d.PrepSql().ToString());
  dati::Recordset* rs = d.ogLinPag().Recordset();
  ASSERT_NE(rs, nullptr);
  // Fewer than 1000 of the 5003 rows may have been fetched once the grid is open.
  EXPECT_LT(rs->RigheLette(), 1000);
  // The highest key is 6000, on a row not yet fetched, so the counter cannot come from walking the
  // grid's rows.
  EXPECT_EQ(d.mlMaxRigLiv, kRighe + 1000);
  EXPECT_EQ(d.dbgRiga().TestoCella(Posto(d, "RigDet")), "1");
}

TEST_F(Query, TheBookmarkEnablesGoTo) {
  frmDDTDett& d = Righe(kDdtModificabile);
  // Starts from an empty bookmark, so the button's enabling below is due to the value "17" alone.
  d.SetovfrmBookmark("");
  EXPECT_EQ(d.ovfrmBookmark(), "");
  EXPECT_FALSE(d.tolLinPag().Elem("VaiA").Enabled);
  d.SetovfrmBookmark("17");
  EXPECT_EQ(d.ovfrmBookmark(), "17");
  EXPECT_TRUE(d.tolLinPag().Elem("VaiA").Enabled);
  // Emptying the bookmark must disable the button again, not just leave it as it was.
  d.SetovfrmBookmark("");
  EXPECT_FALSE(d.tolLinPag().Elem("VaiA").Enabled);
}

}  // namespace
}  // namespace prova
