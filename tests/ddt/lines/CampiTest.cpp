// The field table of the line: the table held to the columns of the
// working lines, to the window's boxes and to the grid's list; the
// declarations the page receives, sizes that follow the decimals, and the
// combos' code tables.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ddt/lines/AperturaDiretta.h"
#include "ddt/lines/ColonneRiga.h"
#include "ddt/lines/frmDDTDett_Util.h"
#include "platform/barre/DefCampo.h"
#include "platform/dati/Recordset.h"
#include "platform/linguaggio/Currency.h"
#include "platform/linguaggio/Testo.h"

namespace prova {
namespace {

using barre::gridlib::DefCampo;

using namespace colonne_riga;

// The columns of the working lines the window binds to no box: the line's
// state and the cut-or-copied mark are the window's own bookkeeping.
const std::set<std::string> kSenzaBox = {"STATORIGA", "COPIATAGLIA"};

// The columns a row binds: one, or the parts of "|sep|A|B|C".
std::vector<std::string> ColonneDellaRiga(const DefCampo& c) {
  if (c.colonna.size() < 2 || c.colonna[0] != '|') return {c.colonna};
  const size_t fine = c.colonna.find('|', 1);
  std::vector<std::string> parti;
  for (const std::string& p : vb::Split(c.colonna.substr(fine + 1), "|"))
    if (!p.empty()) parti.push_back(p);
  return parti;
}

class CampiRiga : public AperturaDiretta {
 protected:
  barre::gridlib::CampoRiga& Campo(frmDDTDett& d, int n) {
    return d.ogLinPag().Campi(d.masNomeCampo[static_cast<size_t>(n)]);
  }
  // The rows the opening binds, in the table's order.
  static std::vector<DefCampo> Legate(const frmDDTDett& d) {
    std::vector<DefCampo> v;
    for (const DefCampo& c : d.TabellaCampi())
      if (c.quando) v.push_back(c);
    return v;
  }
  // The window opened with or without the decimal packages, the margin
  // scheme and the quantity from the dimensions.
  frmDDTDett& ApriVariante(int variante) {
    ParDettaglio p = Base();
    p.obColliDec = (variante & 1) != 0;
    p.osRegimeMargine = (variante & 2) != 0 ? "S" : "N";
    ParPers("Vendite", "QtaDaDimen", (variante & 4) != 0 ? "S" : "N");
    return Apri(p);
  }
};

// Every column the table binds, on any opening, is a column of the working
// lines; every column of theirs but the bookkeeping is bound by a row; each
// row's box is one the window creates; and the grid reads every column a
// box shows. A column added to the line and missed in one of these places
// fails here, the message naming the place.
TEST_F(CampiRiga, TheTableHoldsToTheLinesColumnsTheWindowsBoxesAndTheGrid) {
  const dati::TabellaCat& t = RigheDiLavoro();
  // Not loaded: a row without its box would stop the loading before any
  // message could say which.
  const frmDDTDett& d = frmDDTDett::Istanza();
  ASSERT_FALSE(d.Caricata());
  const std::vector<DefCampo> tabella = d.TabellaCampi();
  std::set<std::string> legate;
  for (const DefCampo& c : tabella) {
    EXPECT_TRUE(DettUtil::ValidoIndice(c.n)) << "campo " << c.n << " (" << c.colonna << ") oltre kUltimoCampo";
    EXPECT_TRUE(d.Esiste(c.box, c.n)) << c.colonna << ": il box " << c.box << "(" << c.n << ") di " << kTabella
                                      << " manca in " << kBox;
    for (const std::string& col : ColonneDellaRiga(c)) {
      legate.insert(vb::UCase(col));
      EXPECT_GE(t.Colonna(col), 0) << col << ", campo " << c.n << " di " << kTabella << ": non è una colonna di "
                                   << "DdtDettApp in " << kSchema;
      bool letta = false;
      for (const DettUtil::ColonnaStandard& g : DettUtil::kColonneStandard)
        if (!g.calcolata && vb::UgualeTesto(g.colonna, col)) letta = true;
      EXPECT_TRUE(letta) << col << ", campo " << c.n << " di " << kTabella << ": manca in " << kGriglia;
    }
  }
  for (const dati::ColonnaCat& col : t.colonne)
    if (!kSenzaBox.contains(vb::UCase(col.nome))) {
      EXPECT_TRUE(legate.contains(vb::UCase(col.nome)))
          << col.nome << ", colonna di DdtDettApp in " << kSchema << ": nessuna riga la lega in " << kTabella;
    } else {
      EXPECT_FALSE(legate.contains(vb::UCase(col.nome))) << col.nome << ": colonna senza box, legata in " << kTabella;
    }
}

// On every opening the page is told the rows that opening binds, in the
// table's order, each over its own box; no box and no column twice; the
// column of every field kept by its number.
TEST_F(CampiRiga, EveryOpeningDeclaresTheRowsItBindsOnceEachInTheTablesOrder) {
  for (int variante = 0; variante < 8; ++variante) {
    SCOPED_TRACE("variante " + std::to_string(variante));
    frmDDTDett& d = ApriVariante(variante);
    EXPECT_EQ(d.mbQtaDaDimen, (variante & 4) != 0);
    const std::vector<DefCampo> legate = Legate(d);
    const auto& elenco = d.ogLinPag().Elenco();
    ASSERT_EQ(elenco.size(), legate.size());
    std::set<int> numeri;
    std::set<std::string> colonne;
    for (size_t i = 0; i < legate.size(); ++i) {
      const DefCampo& c = legate[i];
      EXPECT_EQ(elenco[i]->osNome, c.colonna) << i;
      EXPECT_EQ(elenco[i]->ctrl, &d.C(c.box, c.n)) << c.colonna;
      EXPECT_EQ(d.NomeCampo(c.n), c.colonna) << c.n;
      EXPECT_TRUE(numeri.insert(c.n).second) << "campo " << c.n << " legato due volte in " << kTabella;
      EXPECT_TRUE(colonne.insert(vb::UCase(c.colonna)).second) << c.colonna << " legata due volte in " << kTabella;
    }
    // A field whose rows this opening leaves out is bound to no column.
    for (const DefCampo& c : d.TabellaCampi())
      if (!numeri.contains(c.n)) {
        EXPECT_EQ(d.NomeCampo(c.n), "") << c.n;
      }
    Chiudi(d);
  }
}

// Every line of the demo company's DDTs, shown in the window, passes the
// checks the table gives its fields: a mandatory column added to the line
// is filled in the demo data too (src/platform/dati/demo/DdtDett.txt).
TEST_F(CampiRiga, EveryDemoLinePassesTheChecksOfTheTable) {
  using namespace dati::demo;
  for (long ddt : {kDdtEvaso, kDdtStampato, kDdtModificabile, kDdtInterno}) {
    frmDDTDett& d = Righe(ddt);
    dati::Recordset& rs = *d.ogLinPag().Recordset();
    ASSERT_GT(rs.RecordCount(), 0) << ddt;
    for (long i = 0; i < rs.RecordCount(); ++i) {
      rs.SetAbsolutePosition(i);
      d.dbgRiga().Riposizionato();
      d.ogLinPag().RigaColCambiata();
      EXPECT_EQ(d.ogLinPag().VerificaRiga(), "")
          << "DDT " << ddt << ", riga " << rs.Leggi("RigDet").ToString() << " di src/platform/dati/demo/DdtDett.txt";
    }
    frmDDTDett::Rilascia();
  }
}

TEST_F(CampiRiga, TheFieldsAreDeclaredInTheirOrderWithTheirColumns) {
  frmDDTDett& d = Apri(Base());
  const std::vector<DefCampo> legate = Legate(d);
  const auto& elenco = d.ogLinPag().Elenco();
  ASSERT_EQ(elenco.size(), legate.size());
  for (size_t i = 0; i < legate.size(); ++i) EXPECT_EQ(elenco[i]->osNome, legate[i].colonna) << i;
  // The column of every field by its number, read by the other procedures.
  const std::vector<std::pair<int, std::string>> numeri = {
      {600, "Anno"}, {10, "RigDet"}, {15, "RigLiv"}, {20, "Articolo"}, {30, "Qta"}, {160, "|-|GruppoVen|MastroVen|ContoVen"},
      {420, "NotaSopra"}, {530, "QtaProv"}, {830, "Contratto"}, {800, "Lunghezza"}, {26, ""}, {425, ""}, {250, ""},
  };
  for (const auto& [n, c] : numeri) EXPECT_EQ(d.masNomeCampo[static_cast<size_t>(n)], c) << n;
  EXPECT_EQ(elenco[3]->ctrl, &d.lab(15));
  EXPECT_EQ(elenco[0]->ctrl, &d.txt(600));
}

TEST_F(CampiRiga, EachDeclarationCarriesItsFlagsDefaultsAndFormats) {
  G().gsQtaDef = "1";
  G().gsMascQta = "#,###.^^^";
  ParDettaglio p = Base();
  p.osScontoClie = "5";
  frmDDTDett& d = Apri(p);
  struct Caso {
    int n;
    int chiave, tipo, fisso;
    const char* def;
    int obblig;
    int nascosto;
  };
  const std::vector<Caso> casi = {
      {600, 1, -1, 2, "", 0, -1}, {610, 1, -1, 2, "", 0, -1}, {10, 1, -1, 0, "", 1, -1}, {15, 0, -1, 0, "", 1, -1},
      {20, 0, -1, 0, "", 0, 0},   {18, 0, -1, 0, "A", 1, -1}, {30, 0, 7, 0, "1", 1, 0},  {60, 0, 7, 0, "", 0, 0},
      {290, 0, 7, 0, "", 0, -1},  {75, 0, -1, 0, "S", 0, 0},  {100, 0, -1, 0, "5", 0, 0}, {130, 0, -1, 0, "", 1, 0},
      {140, 0, -1, 0, "", 1, 0},  {150, 0, 7, 0, "", 1, -1},  {170, 0, -1, 0, "N", 0, 0}, {175, 0, -1, 0, "N", 0, 0},
      {410, 0, -1, 0, "N", 0, 0}, {430, 0, -1, 0, "N", 0, 0}, {205, 0, -1, 0, "S", 0, 0}, {180, 0, -1, 0, "", 0, 0},
  };
  for (const auto& c : casi) {
    const auto& f = Campo(d, c.n);
    EXPECT_EQ(f.oiChiave, c.chiave) << c.n;
    EXPECT_EQ(f.oiTipoNum, c.tipo) << c.n;
    EXPECT_EQ(f.oiKeyFisso, c.fisso) << c.n;
    EXPECT_EQ(f.osAzzCampo, c.def) << c.n;
    // Unit and factor are declared mandatory, then follow the line shown:
    // a line without an article needs neither.
    const bool obblig = (c.n == 140 || c.n == 150) ? c.obblig != 0 && !d.txt(20).Text().empty() : c.obblig != 0;
    EXPECT_EQ(f.oiObblig != 0, obblig) << c.n;
    EXPECT_EQ(f.oiNascosto, c.nascosto) << c.n;
  }
  EXPECT_EQ(Campo(d, 30).osTitolo, "Quantità");
  EXPECT_EQ(Campo(d, 60).osTitolo, "Val_Unitario");
  EXPECT_EQ(Campo(d, 70).osTitolo, "Val_Totale");
  EXPECT_EQ(Campo(d, 160).osTitolo, "ContoRicavo");
  EXPECT_EQ(Campo(d, 160).osColGriglia, "ContoRicavo");
  EXPECT_EQ(Campo(d, 160).osDescrizione, "Conto Ricavo");
  EXPECT_EQ(Campo(d, 180).osDescrizione, "% prov. agente princ.");
  EXPECT_EQ(Campo(d, 190).osDescrizione, "% prov. secondo agente");
  EXPECT_EQ(Campo(d, 30).osMaschera, "#,###.^^^");
  EXPECT_EQ(Campo(d, 30).osFormatoGriglia, "#,##0.000");
  EXPECT_EQ(Campo(d, 60).osMaschera, "#,##0.0000");
  EXPECT_EQ(Campo(d, 70).osFormatoGriglia, "#,##0.00");
  EXPECT_EQ(Campo(d, 150).osMaschera, "#,###.^^^");
  EXPECT_EQ(Campo(d, 150).osFormatoGriglia, "#,###.000");
  EXPECT_EQ(Campo(d, 800).osMaschera, "#,###.####");
}

TEST_F(CampiRiga, SizesFollowTheDecimalsTheSignAndTheRegionalSeparator) {
  struct Caso {
    int16_t decQta;
    const char* sep;
    const char* qta;
  };
  const std::vector<Caso> casi = {{3, ",", "-10,3"}, {0, ",", "-10"}, {2, ".", "-10,2"}, {4, ",", "-10,4"}};
  for (const auto& c : casi) {
    G().giNumDecQta = c.decQta;
    G().gsSepDecimali = c.sep;
    frmDDTDett& d = Apri(Base());
    SCOPED_TRACE(std::string(c.sep) + std::to_string(c.decQta));
    EXPECT_EQ(Campo(d, 30).odDim, vb::Currency::FromText(c.qta));
    EXPECT_EQ(Campo(d, 60).odDim, vb::Currency::FromText("-14,4"));
    EXPECT_EQ(Campo(d, 70).odDim, vb::Currency::FromText("-14,2"));
    EXPECT_EQ(Campo(d, 20).odDim, vb::Currency::FromText("-1"));
    EXPECT_EQ(Campo(d, 150).odDim, vb::Currency::FromText("10,3"));
    EXPECT_EQ(Campo(d, 180).odDim, vb::Currency::FromText("-14,3"));
    EXPECT_EQ(Campo(d, 420).odDim, vb::Currency::FromText("1000"));
    EXPECT_EQ(Campo(d, 440).odDim, vb::Currency());
    EXPECT_EQ(Campo(d, 800).odDim, vb::Currency::FromText("-14,4"));
    Chiudi(d);
  }
}

TEST_F(CampiRiga, PackagesWithOrWithoutDecimals) {
  for (bool dec : {true, false}) {
    ParDettaglio p = Base();
    p.obColliDec = dec;
    frmDDTDett& d = Apri(p);
    const auto& f = Campo(d, 40);
    EXPECT_EQ(f.oiTipoNum, dec ? 7 : 3);
    EXPECT_EQ(f.odDim, vb::Currency::FromText(dec ? "8,2" : "6"));
    EXPECT_EQ(f.osMaschera, dec ? "#,###.^^" : "");
    EXPECT_EQ(f.osFormatoGriglia, dec ? "#,##0.00" : "");
    Chiudi(d);
  }
}

TEST_F(CampiRiga, TheCombosCodeTables) {
  frmDDTDett& d = Apri(Base());
  std::string stampa, comandi;
  for (const auto& v : d.mavStampaNota) stampa += v.ToString() + " ";
  for (const auto& v : d.mavComandiRiga) comandi += v.ToString() + " ";
  EXPECT_EQ(stampa, "N A S E ");
  EXPECT_EQ(comandi, "TD PA SR NS TT PT TZ PZ AZ ");
  for (int n : {410, 430, 435}) {
    ASSERT_EQ(d.cob(n).ListCount(), 4) << n;
    EXPECT_EQ(d.cob(n).List(2), "Anche sul doc. di Evasione");
  }
  ASSERT_EQ(d.cob(900).ListCount(), 9);
  EXPECT_EQ(d.cob(900).List(7), "PZ Stampa / Azzera il Totale Parziale e Salta Pagina");
  EXPECT_EQ(d.cob(170).List(1), "S-Omaggio");
  EXPECT_EQ(d.cob(400).ItemData(2), 2);
  // A second load does not pile the items up.
  Chiudi(d);
  frmDDTDett& e = Apri(Base());
  EXPECT_EQ(e.cob(900).ListCount(), 9);
  EXPECT_EQ(e.cob(410).ListCount(), 4);
}

// The names of the fields bound to no column: each is a box or caption the
// window has, and no row of the table binds it. (The bound ones are held to
// their boxes and columns above, through the table.)
TEST_F(CampiRiga, TheNamesOfTheFieldsBoundToNoColumnAreBoxesOfTheWindow) {
  using F = frmDDTDett;
  frmDDTDett& d = Apri(Base());
  const std::vector<int> liberi = {F::kGruppoLiv1,    F::kGruppoLiv2,   F::kDescrMostrata,   F::kPezziPerConf,
                                   F::kDisponibilita, F::kGiacenza,     F::kTotaleValuta,    F::kTotaleMerce,
                                   F::kTotaleQta,     F::kRigaDescrittiva, F::kDoveStampaDescr, F::kParametro,
                                   F::kSottosezione,  F::kIntestatario, F::kListino};
  auto haBox = [&](int n) {
    for (const char* nome : {"txt", "lab", "cob", "che"})
      if (d.Esiste(nome, n)) return true;
    return false;
  };
  for (int n : liberi) {
    EXPECT_EQ(d.NomeCampo(n), "") << n;
    EXPECT_TRUE(haBox(n)) << n;
    for (const DefCampo& c : d.TabellaCampi()) EXPECT_NE(c.n, n) << c.colonna;
  }
  // Not a margin-scheme document; the dimensions on page "Altro".
  for (int n : {F::kBeneUsato, F::kLunghezza, F::kLarghezza, F::kAltezza}) {
    EXPECT_EQ(d.NomeCampo(n), "") << n;
    EXPECT_TRUE(haBox(n)) << n;
  }
  for (int n : {F::kDidascaliaArticolo, F::kMarcaLivelli, F::kMarcaDescrModificata, F::kMarcaRaee,
                F::kMarcaArtManuale, F::kMarcaSolaLettura, F::kMarcaGiacNegativa, F::kMarcaPrezziIvati,
                F::kMarcaContratto})
    EXPECT_TRUE(d.Esiste("label1", n)) << n;
  EXPECT_EQ(d.masNomeCampo.size(), static_cast<size_t>(F::kUltimoCampo) + 1);
}

}  // namespace
}  // namespace prova
