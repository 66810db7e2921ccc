// Serial numbers read from a reader file into the line window of the
// editable demo DDT: serials go on the lines of their articles that lack
// them (the last line of the article when none does, its quantity
// following), article codes and barcodes become new lines, a serial whose
// article has no line gets a new line and goes on it at the next step, even
// when an eco-fee line is stored in between.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "common/Globali.h"
#include "ddt/lines/NumeriProva.h"
#include "platform/ui/Headless.h"

namespace prova {
namespace {
using namespace dati::demo;

class MatricoleFile : public NumeriProva {
 protected:
  void SetUp() override {
    NumeriProva::SetUp();
    G().gsFileIni = dir_.Percorso("velnor.ini");
    ParPers("DDT", "LettMatrDafile", "S");
    ParPers("Tutti", "MatrGest", "S");
    AnnoMagazzino();
    Param("Mag.ListinoPrincipale", kListinoVendita);
    SerialiCaricati();
  }
  // Serials of the drill loaded with the demo's drill load.
  void SerialiCaricati() {
    for (const char* m : {"TR-T1", "TR-T2", "TR-T3", "TR-T4"})
      Sql("Insert into MovMagMatr (Anno, NumReg, RigLiv, Matricola, TipOpe) Values (2026, " +
          std::to_string(kMovMatrCarico) + ", 1, '" + m + "', 'C')");
  }
  void InAltreLettere() {
    const std::string file = File("tr-t1;1\nTr-T2;1\n");
    Layout("FileOrigine=" + file + "\nFissoSep=S\nSeparatore=;\nCodInizio=1\nQtaInizio=2\nCancFile=N\nMatrLungMin=5\n");
    frmDDTDett& d = Apri();
    d.ButtonComando("LettMatr");
    Completa(d);
    EXPECT_FALSE(d.mbLetturaMatr) << (messaggi_.empty() ? "" : messaggi_.back());
    EXPECT_EQ(Matricole(), "TR-T1:TRAPANO1 TR-T2:TRAPANO1") << Lavoro(kDdtModificabile);
    EXPECT_EQ(Nuove(), std::string(kArticoloMatricole) + ":2");
  }
  void Layout(const std::string& righe) {
    std::ofstream(G().gsFileIni, std::ios::app) << "[LettMatrDafile]\n" << righe;
  }
  std::string File(const std::string& contenuto) {
    const std::string p = dir_.Percorso("matricole.txt");
    std::ofstream(p, std::ios::binary) << contenuto;
    return p;
  }
  // The window on the editable DDT, its serial settings as a site that
  // neither checks the serials' state nor shares serials among articles.
  frmDDTDett& Apri() {
    frmDDTDett& d = Righe(kDdtModificabile);
    d.Show();
    d.osTipOpe = "S";
    d.osMatrSegnTipOpe = "N";
    d.osMatrUnica = "S";
    return d;
  }
  void Completa(frmDDTDett& d) {
    for (int giro = 0; giro < 50 && d.timLinPag().Enabled(); ++giro) Tick(d);
  }
  std::string Matricole() {
    return Elenco("Select DdtMatrApp.Matricola, DdtDettApp.Articolo from DdtMatrApp Inner Join DdtDettApp On"
                  " DdtDettApp.Anno = DdtMatrApp.Anno And DdtDettApp.NumRif = DdtMatrApp.NumRif And"
                  " DdtDettApp.RigLiv = DdtMatrApp.RigLiv Where DdtMatrApp.Anno = 2026 And DdtMatrApp.NumRif = 3"
                  " Order By DdtMatrApp.Matricola",
                  {"Matricola", "Articolo"});
  }
  // "Articolo:Qta" of the lines after the demo's own, in display order.
  std::string Nuove() {
    return Elenco("Select Articolo, Qta from DdtDettApp Where Anno = 2026 And NumRif = 3 And RigLiv > 4"
                  " Order By RigDet",
                  {"Articolo", "Qta"});
  }
};

TEST_F(MatricoleFile, SerialsOfExistingLinesAreAllPlacedInOneStep) {
  const std::string file = File("TR-T1;1\r\nTR-T2;1\n\nTR-T3;1\n");
  Layout("FileOrigine=" + file + "\nFissoSep=S\nSeparatore=;\nCodInizio=1\nQtaInizio=2\nCancFile=N\nMatrLungMin=5\n");
  frmDDTDett& d = Apri();
  ASSERT_TRUE(d.mbLettMatrDafile);
  Sql("Insert into DdtDettApp (Anno, NumRif, RigDet, RigLiv, TipoRiga, Articolo, Descrizione, Qta, FatCon, UM, Iva,"
      " Omaggio, CopiaTaglia, ValUnitario, ValTotale) Values (2026, 3, 5, 50, 'A', '" +
      std::string(kArticoloMatricole) + "', 'Trapano', 2, 1, 'PZ', '22', 'N', 0, 100, 200)");
  d.ogLinPag().Rileggi();
  d.ButtonComando("LettMatr");
  // The file ends within the step: no new line, nothing pending.
  EXPECT_FALSE(d.mbLetturaMatr);
  EXPECT_FALSE(d.timLinPag().Enabled() && (d.miStatoTimer == 6));
  EXPECT_EQ(Matricole(), "TR-T1:TRAPANO1 TR-T2:TRAPANO1 TR-T3:TRAPANO1");
  // The line had room for two: the third raised its quantity and amount.
  EXPECT_EQ(Nuove(), "TRAPANO1:3");
  EXPECT_EQ(Valore("Select ValTotale from DdtDettApp Where NumRif = 3 And RigLiv = 50", "ValTotale"), "300");
  EXPECT_TRUE(std::ifstream(file).good());
}

// Serials read in other letters are the serials the warehouse knows: stored
// as the warehouse writes them, as a typed one is, on the line made for the
// first (which waits for it) and on that line for the second.
TEST_F(MatricoleFile, SerialsReadInOtherLettersAreStoredAsTheWarehouseWritesThem) { InAltreLettere(); }

TEST_F(MatricoleFile, SerialsReadInOtherLettersAreStoredAsTheWarehouseWritesThemOnTheServer) {
  std::unique_ptr<DatabaseServer> srv;
  if (!ApriSuServer(srv)) GTEST_SKIP() << "DDT_PG_CONNECT non impostata: nessun server di prova";
  SerialiCaricati();
  InAltreLettere();
}

TEST_F(MatricoleFile, NewLinesForArticlesAndForASerialWithoutLineAcrossAnEcoFeeLine) {
  // The drill carries the crate as its eco-fee article: the crate's line is
  // stored between the drill's line and the serial waiting for it.
  Sql(std::string("Update Articoli Set ArtRAEE = '") + kArticoloCassa + "' Where Articolo = '" + kArticoloMatricole + "'");
  const std::string file = File("#VITE0410;4\n" + std::string(kBarCodeOlio) + ";2\nTR-T1;1\nTR-T2;1\n");
  Layout("FileOrigine=" + file +
         "\nFissoSep=S\nSeparatore=;\nCodInizio=1\nQtaInizio=2\nCancFile=S\nMatrLungMin=14\nCodArtInizIdent=#\n");
  frmDDTDett& d = Apri();
  ASSERT_EQ(d.oLayMatr.matrLungMin, 14);
  d.ButtonComando("LettMatr");
  EXPECT_TRUE(d.mbLetturaMatr);
  // A second start while the import runs is ignored.
  d.ButtonComando("LettMatr");
  Completa(d);
  EXPECT_FALSE(d.mbLetturaMatr) << (messaggi_.empty() ? "" : messaggi_.back());
  // The identified code, the barcode (shorter than 14: an article), the
  // drill with its eco-fee line; the second serial raised the drill's
  // quantity.
  EXPECT_EQ(Nuove(), std::string(kArticoloViti) + ":4 " + kArticoloLotti + ":2 " + kArticoloMatricole + ":2 " +
                         kArticoloCassa + ":1")
      << Lavoro(kDdtModificabile);
  EXPECT_EQ(Matricole(), "TR-T1:TRAPANO1 TR-T2:TRAPANO1");
  // No empty line left open, the file gone ("S").
  EXPECT_NE(d.ogLinPag().Stato(), 2);
  EXPECT_FALSE(std::ifstream(file).good());
}

TEST_F(MatricoleFile, TheDemoLayoutLoadsTheDrillWithItsSerialAndTheScrews) {
  // The layout and sample file scripts/start.sh sets up, on the site's own
  // serial settings.
  const std::string file = File(std::string(kMatricola3) + ";1\r\n#" + kArticoloViti + ";5\r\n");
  Layout("Descr=Matricole lette dal terminale\nFileOrigine=" + file +
         "\nFissoSep=S\nSeparatore=;\nCodInizio=1\nQtaInizio=2\nCancFile=N\nMatrLungMin=10\nCodArtInizIdent=#\n");
  frmDDTDett& d = Righe(kDdtModificabile);
  d.Show();
  d.ButtonComando("LettMatr");
  Completa(d);
  EXPECT_FALSE(d.mbLetturaMatr) << (messaggi_.empty() ? "" : messaggi_.back());
  EXPECT_EQ(Nuove(), std::string(kArticoloMatricole) + ":1 " + kArticoloViti + ":5") << Lavoro(kDdtModificabile);
  EXPECT_EQ(Matricole(), std::string(kMatricola3) + ":" + kArticoloMatricole);
  EXPECT_TRUE(std::ifstream(file).good());
}

TEST_F(MatricoleFile, TheMinimumLengthComesFromTheLayoutOrFromTheHeader) {
  ParPers("Tutti", "MatrLungMin", "12");
  Layout("FileOrigine=x.txt\nFissoSep=F\nCodInizio=1\nCodLung=20\nSegnalNonUlt=n\nMatrSuUltRiga=U\n");
  frmDDTDett& d = Apri();
  // Empty in the layout read at load: the header's.
  EXPECT_EQ(d.miMatrLungMinLett, 12);
  EXPECT_EQ(d.oLayMatr.matrLungMin, 12);
  EXPECT_FALSE(d.oLayMatr.segnalNonUlt);
  EXPECT_EQ(d.oLayMatr.matrSuUltRiga, "U");
  // A layout chosen later with its own.
  Layout("");
  std::ofstream(G().gsFileIni, std::ios::app) << "[LettMatrDafileCasa]\nFileOrigine=y.txt\nCodInizio=1\nCodLung=9\n"
                                                 "MatrLungMin=6\nCodArtSeqRic= CB \n";
  d.ImpLetDaFileMatr("LettMatrDafileCasa", false);
  EXPECT_EQ(d.msLettMatrParag, "LettMatrDafileCasa");
  EXPECT_EQ(d.oLayMatr.matrLungMin, 6);
  EXPECT_TRUE(d.oLayMatr.segnalNonUlt);
  EXPECT_EQ(d.oLayMatr.codArtSeqRic, "CB");
  EXPECT_EQ(d.oLayMatr.matrSuUltRiga, "");
}

TEST_F(MatricoleFile, AMissingFileAndAnUnusableLayoutStartNothing) {
  Layout("FileOrigine=" + dir_.Percorso("manca.txt") + "\nFissoSep=S\nSeparatore=;\nCodInizio=1\n");
  frmDDTDett& d = Apri();
  d.ButtonComando("LettMatr");
  EXPECT_FALSE(d.mbLetturaMatr);
  ASSERT_FALSE(messaggi_.empty());
  EXPECT_EQ(messaggi_.back(), "File (" + dir_.Percorso("manca.txt") + ") da caricare non trovato");
  // A separated layout without its separator cannot be used.
  std::ofstream(G().gsFileIni, std::ios::trunc) << "[LettMatrDafile]\nFileOrigine=x.txt\nFissoSep=S\nCodInizio=1\n";
  d.ImpLetDaFileMatr("LettMatrDafile", true);
  EXPECT_FALSE(d.mbLettMatrDafile);
  EXPECT_FALSE(d.tolLinPag().Elem("LettMatr").Visible);
}

}  // namespace
}  // namespace prova
