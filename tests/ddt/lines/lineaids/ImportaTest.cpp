// The line window of the editable demo DDT imports a reader file: each
// record becomes a new line typed through the line's own fields, one step
// per tick of the window's timer; an article with an eco-fee is followed by
// its eco-fee line; the file goes or stays as the layout says. And the
// eco-fee line follows its article line when that changes or goes, the
// reorder lists get their lines, and the layout chooser reads its choice.
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

#include "common/Globali.h"
#include "ddt/lines/RigheProva.h"
#include "levels/frmDDtDeLiv.h"
#include "lineaids/DaOrdi.h"
#include "lineaids/frmSelIniCarFile.h"
#include "platform/linguaggio/InputBox.h"
#include "platform/sistema/IniFile.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Headless.h"

namespace prova {
namespace {
using namespace dati::demo;

class Importa : public RigheProva {
 protected:
  void SetUp() override {
    RigheProva::SetUp();
    G().gsFileIni = dir_.Percorso("velnor.ini");
    ParPers("DDT", "LettArtDafile", "S");
    AnnoMagazzino();
    Param("Mag.ListinoPrincipale", kListinoVendita);
    // The screws carry the crate as their eco-fee article.
    Sql(std::string("Update Articoli Set ArtRAEE = '") + kArticoloCassa + "' Where Articolo = '" + kArticoloViti + "'");
  }
  void Layout(const std::string& sezione, const std::string& righe) {
    std::ofstream(G().gsFileIni, std::ios::app) << "[" << sezione << "]\n" << righe;
  }
  std::string File(const std::string& nome, const std::string& contenuto) {
    const std::string p = dir_.Percorso(nome);
    std::ofstream(p, std::ios::binary) << contenuto;
    return p;
  }
  // Ticks the timer until the import and the eco-fee line are done.
  void Completa(frmDDTDett& d) {
    for (int giro = 0; giro < 50 && d.timLinPag().Enabled(); ++giro) Tick(d);
  }
  // A line typed into the new line as the user types it, then saved; the
  // deferred steps (the eco-fee line) done.
  void Salvata(frmDDTDett& d, const std::string& articolo, const std::string& qta) {
    ui::utente::Fuoco(d.txt(20));
    ui::utente::Digita(d.txt(20), articolo);
    ui::utente::Fuoco(d.txt(30));
    ui::utente::Digita(d.txt(30), qta);
    ui::utente::Fuoco(d.txt(60));
    ASSERT_EQ(d.ButtonComando("Salva").ToString(), "");
    Completa(d);
  }
  // The working lines of the editable DDT after its first four.
  std::string Nuove() {
    const std::string tutte = Lavoro(kDdtModificabile);
    std::istringstream in(tutte);
    std::string voce, s;
    while (in >> voce) {
      const std::string art = voce.substr(voce.rfind(':') + 1);
      const long rigLiv = std::stol(voce.substr(voce.find(':') + 1));
      if (rigLiv < 5) continue;
      if (!s.empty()) s += " ";
      s += art;
    }
    return s;
  }
  std::string Colonna(const std::string& articolo, const std::string& colonna) {
    return Valore("Select " + colonna + " from DdtDettApp Where Anno = 2026 And NumRif = 3 And Articolo = '" +
                      articolo + "' Order By RigLiv Desc",
                  colonna);
  }
};

TEST_F(Importa, AThreeRecordFileYieldsItsLinesAndTheEcoFeeLine) {
  const std::string file =
      File("lettura.txt", std::string(kBarCodeViti) + ";3;;\r\n\r\n" + kArticoloAcqua + ";12;;0,5\n" +
                              kArticoloPromo + ";2;9,00;\n");
  Layout("LettArtDafile", "FileOrigine=" + file + "\nFissoSep=S\nSeparatore=;\nCodInizio=1\nQtaInizio=2\n"
                          "ImpTotInizio=3\nImpUniInizio=4\nCancFile=S\nCodArtSeqRic=BC\n");
  frmDDTDett& d = Righe(kDdtModificabile);
  d.Show();
  ASSERT_TRUE(d.tolLinPag().Elem("LetturaDaFile").Visible);
  ASSERT_EQ(d.ButtonComando("Nuovo").ToString(), "");
  ASSERT_EQ(d.ButtonComando("LetturaDaFile").ToString(), "");
  EXPECT_TRUE(d.mbLetturaFile);
  Completa(d);
  EXPECT_FALSE(d.mbLetturaFile);
  EXPECT_EQ(Nuove(), std::string(kArticoloViti) + " " + kArticoloCassa + " " + kArticoloAcqua + " " + kArticoloPromo)
      << Lavoro(kDdtModificabile) << "\n"
      << (messaggi_.empty() ? std::string() : messaggi_.back());
  // Quantities as read; the unit value of the water, the total of the
  // biscuits; the eco-fee line with the screws' quantity, linked.
  EXPECT_EQ(Colonna(kArticoloViti, "Qta"), "3");
  EXPECT_EQ(Colonna(kArticoloCassa, "Qta"), "3");
  // Priced from the base list, no discounts.
  EXPECT_EQ(Colonna(kArticoloCassa, "ValUnitario"), "3");
  EXPECT_EQ(Colonna(kArticoloCassa, "ValTotale"), "9");
  EXPECT_EQ(Colonna(kArticoloCassa, "ScontoTot"), "");
  EXPECT_EQ(Colonna(kArticoloViti, "RigLivRAEE"), Colonna(kArticoloCassa, "RigLiv"));
  EXPECT_EQ(Colonna(kArticoloAcqua, "ValUnitario"), "0,5");
  EXPECT_EQ(Colonna(kArticoloPromo, "ValTotale"), "9");
  // CancFile "S": the file is gone without asking.
  EXPECT_FALSE(std::ifstream(file).good());
}

TEST_F(Importa, AnArticleWithLevelsOpensTheLevelEditorBetweenTheLines) {
  G().gsGesTaglie = "S";
  Param("Mag.GesTaglie", "S");
  G().gsQtaDef.clear();
  const std::string file = File("lettura.txt", std::string(kArticoloViti) + ";3\n" + kArticoloTaglie + ";7\n" +
                                                   kArticoloAcqua + ";12\n");
  Layout("LettArtDafile", "FileOrigine=" + file + "\nFissoSep=S\nSeparatore=;\nCodInizio=1\nQtaInizio=2\nCancFile=N\n"
                          "CodArtSeqRic=C\n");
  frmDDTDett& d = Righe(kDdtModificabile);
  d.Show();
  // The level rows as a list (the matrix is the level tests' business).
  d.obLivGestTab = false;
  d.ButtonComando("Nuovo");
  d.ButtonComando("LetturaDaFile");
  // The screws and their eco-fee line, then the sweater: its levels first.
  for (int giro = 0; giro < 50 && d.timLinPag().Enabled() && !d.mfrmDeLiv; ++giro) Tick(d);
  ASSERT_TRUE(d.mfrmDeLiv) << Lavoro(kDdtModificabile) << (messaggi_.empty() ? "" : "\n" + messaggi_.back());
  EXPECT_EQ(Nuove(), std::string(kArticoloViti) + " " + kArticoloCassa + " " + kArticoloTaglie);
  EXPECT_TRUE(d.mbLetturaFile);
  frmDDtDeLiv& f = *d.mfrmDeLiv;
  if (f.timLinPag().Enabled()) f.Timer(f.timLinPag());
  EXPECT_EQ(f.osArticolo, kArticoloTaglie);
  EXPECT_FALSE(d.Enabled());
  // Seven of the first pair.
  if (f.ogLinPag().Stato() == 2) f.ButtonComando("Annulla");
  f.ogLinPag().EseguiTasto("Inizio");
  f.txt_GotFocus(50);
  f.txt(50).SetText("7");
  f.txt_LostFocus(50);
  ASSERT_EQ(f.ButtonComando("Salva"), "") << (messaggi_.empty() ? "" : messaggi_.back());
  if (f.timLinPag().Enabled()) f.Timer(f.timLinPag());
  f.Unload();
  EXPECT_FALSE(d.mfrmDeLiv) << (messaggi_.empty() ? "" : messaggi_.back()) << " timer " << d.timLinPag().Enabled() << " " << d.miStatoTimer;
  // The editor's return goes on with the file.
  Completa(d);
  EXPECT_FALSE(d.mbLetturaFile);
  EXPECT_EQ(Nuove(), std::string(kArticoloViti) + " " + kArticoloCassa + " " + kArticoloTaglie + " " + kArticoloAcqua)
      << Lavoro(kDdtModificabile);
  EXPECT_EQ(Colonna(kArticoloTaglie, "Qta"), "7");
  EXPECT_EQ(Colonna(kArticoloAcqua, "Qta"), "12");
}

TEST_F(Importa, TheDemoFixedLayoutLoadsTheLampWithItsEcoFee) {
  // The layout and sample file scripts/start.sh sets up.
  const std::string file = File("fisso.txt", std::string(kArticoloRaee) + "  000004\r\n" + kArticoloViti +
                                                 "  000010\r\n" + kArticoloAcqua + "   000024\r\n");
  Sql(std::string("Update Articoli Set ArtRAEE = Null Where Articolo = '") + kArticoloViti + "'");
  Layout("LettArtDafile", "FileOrigine=" + file +
                              "\nFissoSep=F\nCodInizio=1\nCodLung=10\nQtaInizio=11\nQtaLung=6\nCancFile=N\n"
                              "CodArtSeqRic=CB\n");
  frmDDTDett& d = Righe(kDdtModificabile);
  d.Show();
  d.ButtonComando("Nuovo");
  d.ButtonComando("LetturaDaFile");
  Completa(d);
  EXPECT_EQ(Nuove(), std::string(kArticoloRaee) + " " + kArticoloContributoRaee + " " + kArticoloViti + " " +
                         kArticoloAcqua)
      << Lavoro(kDdtModificabile);
  EXPECT_EQ(Colonna(kArticoloContributoRaee, "Qta"), "4");
  EXPECT_EQ(Colonna(kArticoloContributoRaee, "ValTotale"), "2");
  EXPECT_EQ(Colonna(kArticoloRaee, "RigLivRAEE"), Colonna(kArticoloContributoRaee, "RigLiv"));
  EXPECT_EQ(Colonna(kArticoloAcqua, "Qta"), "24");
  // Kept: CancFile "N".
  EXPECT_TRUE(std::ifstream(file).good());
}

// Started on a stored line, the records go before it in the file's order;
// the eco-fee line of the lamp still comes right after the lamp's line.
TEST_F(Importa, InsertedBeforeAStoredLineTheEcoFeeLineFollowsItsArticle) {
  const std::string file = File("fisso.txt", std::string(kArticoloRaee) + "  000004\r\n" + kArticoloAcqua +
                                                 "   000024\r\n");
  Sql(std::string("Update Articoli Set ArtRAEE = Null Where Articolo = '") + kArticoloViti + "'");
  Layout("LettArtDafile", "FileOrigine=" + file +
                              "\nFissoSep=F\nCodInizio=1\nCodLung=10\nQtaInizio=11\nQtaLung=6\nCancFile=N\n"
                              "CodArtSeqRic=CB\n");
  frmDDTDett& d = Righe(kDdtModificabile);
  d.Show();
  ASSERT_EQ(d.ogLinPag().Stato(), 1);
  d.ButtonComando("LetturaDaFile");
  Completa(d);
  EXPECT_FALSE(d.mbLetturaFile);
  EXPECT_EQ(Colonna(kArticoloRaee, "RigLivRAEE"), Colonna(kArticoloContributoRaee, "RigLiv"));
  EXPECT_EQ(Colonna(kArticoloContributoRaee, "Qta"), "4");
  EXPECT_EQ(Colonna(kArticoloAcqua, "Qta"), "24");
  // The file's records before the line that was current, in the file's
  // order, the pair kept together; numbered from 1 without a gap.
  EXPECT_EQ(Lavoro(kDdtModificabile), "1:5:LAMPLED8 2:6:RAEE01 3:7:ACQUA15 4:1:OLIO5L 5:3:BISCOTTI 6:4:CORSO01");
}

// Inserted by hand before a stored line, the same.
TEST_F(Importa, InsertedByHandTheEcoFeeLineFollowsItsArticle) {
  frmDDTDett& d = Righe(kDdtModificabile);
  d.Show();
  ASSERT_EQ(d.ogLinPag().Stato(), 1);
  ASSERT_EQ(d.ButtonComando("Inserisci").ToString(), "");
  Salvata(d, kArticoloRaee, "4");
  // The eco-fee line right below its article.
  EXPECT_EQ(Lavoro(kDdtModificabile), "1:5:LAMPLED8 2:6:RAEE01 3:1:OLIO5L 4:3:BISCOTTI 5:4:CORSO01");
  // The next line typed goes before the pair, never between its two lines.
  if (d.ogLinPag().Stato() != 2) {
    ASSERT_EQ(d.ButtonComando("Inserisci").ToString(), "");
  }
  Salvata(d, kArticoloAcqua, "2");
  EXPECT_EQ(Lavoro(kDdtModificabile), "1:7:ACQUA15 2:5:LAMPLED8 3:6:RAEE01 4:1:OLIO5L 5:3:BISCOTTI 6:4:CORSO01");
}

// The eco-fee line stored with no payment discount reads as it was stored:
// leaving the new line that follows it shows it unchanged, and closing
// asks nothing.
TEST_F(Importa, TheEcoFeeLineShownAgainIsUnchanged) {
  frmDDTDett& d = Righe(kDdtModificabile);
  d.Show();
  ASSERT_EQ(d.ButtonComando("Inserisci").ToString(), "");
  Salvata(d, kArticoloRaee, "4");
  ASSERT_EQ(d.ogLinPag().Stato(), 2);
  int esc = 27;
  d.Form_KeyDown(esc, 0);
  ASSERT_EQ(d.ogLinPag().Stato(), 1);
  EXPECT_EQ(d.txt(20).Text(), kArticoloContributoRaee);
  EXPECT_EQ(vb::TestoOVuoto(d.ogLinPag().VarDati()), "");
  EXPECT_EQ(d.che(75).Value(), 0);
  EXPECT_EQ(Colonna(kArticoloContributoRaee, "FlScontoPag"), "N");
  messaggi_.clear();
  d.ButtonComando("Chiudi");
  EXPECT_FALSE(frmDDTDett::Creata() && frmDDTDett::Istanza().Caricata()) << vb::Join(messaggi_, " / ");
  EXPECT_TRUE(messaggi_.empty()) << vb::Join(messaggi_, " / ");
}

TEST_F(Importa, SearchOrderCBLooksForTheCodeThenTheBarcode) {
  // A barcode, not an article code: found by the second search and typed in
  // the barcode mode; an article code found by the first.
  const std::string file = File("lettura.txt", std::string(kBarCodeBiscotti) + ";2\n" + kArticoloAcqua + ";3\n");
  Layout("LettArtDafile", "FileOrigine=" + file + "\nFissoSep=S\nSeparatore=;\nCodInizio=1\nQtaInizio=2\nCancFile=N\n"
                          "CodArtSeqRic=CB\n");
  G().giKeyRicDdt = 0;
  frmDDTDett& d = Righe(kDdtModificabile);
  d.Show();
  d.ButtonComando("Nuovo");
  d.ButtonComando("LetturaDaFile");
  Completa(d);
  EXPECT_EQ(Nuove(), std::string(kArticoloPromo) + " " + kArticoloAcqua) << Lavoro(kDdtModificabile);
  EXPECT_EQ(Colonna(kArticoloPromo, "Qta"), "2");
  // The user's search mode is back.
  EXPECT_EQ(G().giKeyRicDdt, 0);
}

TEST_F(Importa, AMissingFileStartsNothing) {
  Layout("LettArtDafile", "FileOrigine=" + dir_.Percorso("manca.txt") + "\nFissoSep=F\nCodInizio=1\nCodLung=8\n");
  frmDDTDett& d = Righe(kDdtModificabile);
  d.Show();
  d.ButtonComando("LetturaDaFile");
  EXPECT_FALSE(d.mbLetturaFile);
  ASSERT_FALSE(messaggi_.empty());
  EXPECT_EQ(messaggi_.back(), "File (" + dir_.Percorso("manca.txt") + ") da caricare non trovato");
}

TEST_F(Importa, AnUnusableLayoutHidesTheCommand) {
  // A fixed layout with a total value but no length for it.
  Layout("LettArtDafile", "FileOrigine=x.txt\nFissoSep=F\nCodInizio=1\nCodLung=8\nImpTotInizio=9\n");
  frmDDTDett& d = Righe(kDdtModificabile);
  EXPECT_FALSE(d.mbLettArtDafile);
  EXPECT_FALSE(d.tolLinPag().Elem("LetturaDaFile").Visible);
}

// A number no 16-bit field can hold never stops the line window from
// opening: the import refuses the layout when started, naming section and
// key, and reads nothing.
TEST_F(Importa, AnAbsurdNumberInTheLayoutIsRefusedWhenTheImportStarts) {
  const std::string file = File("lettura.txt", std::string(kArticoloAcqua) + "   000024\r\n");
  struct Caso {
    const char* righe;
    const char* chiave;
  } casi[] = {{"CodInizio=70000\nCodLung=99999999999\n", "chiave CodInizio = 70000"},
              {"CodInizio=1\nCodLung=99999999999\n", "chiave CodLung = 99999999999"},
              {"CodInizio=1\nCodLung=10\nQtaInizio=-40000\nQtaLung=6\n", "chiave QtaInizio = -40000"}};
  frmDDTDett* d = nullptr;
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.chiave);
    std::ofstream(G().gsFileIni, std::ios::trunc) << "[LettArtDafile]\nFileOrigine=" << file
                                                  << "\nFissoSep=F\nCancFile=N\n" << c.righe;
    if (!d) {
      // The first at the window's load, the others as the chooser reads them.
      d = &Righe(kDdtModificabile);
      ASSERT_TRUE(d->Caricata());
      d->Show();
      d->ButtonComando("Nuovo");
    } else {
      d->ImpLetDaFile("LettArtDafile", false);
    }
    EXPECT_TRUE(d->tolLinPag().Elem("LetturaDaFile").Visible);
    messaggi_.clear();
    d->ButtonComando("LetturaDaFile");
    EXPECT_FALSE(d->mbLetturaFile);
    ASSERT_EQ(messaggi_.size(), 1u);
    EXPECT_NE(messaggi_.back().find("sezione LettArtDafile, " + std::string(c.chiave)), std::string::npos)
        << messaggi_.back();
    EXPECT_EQ(Nuove(), "");
  }
  // Mended, the same window imports.
  std::ofstream(G().gsFileIni, std::ios::trunc) << "[LettArtDafile]\nFileOrigine=" << file
                                                << "\nFissoSep=F\nCancFile=N\nCodInizio=1\nCodLung=10\n"
                                                   "QtaInizio=11\nQtaLung=6\nCodArtSeqRic=C\n";
  d->ImpLetDaFile("LettArtDafile", false);
  d->ButtonComando("LetturaDaFile");
  Completa(*d);
  EXPECT_EQ(Nuove(), kArticoloAcqua);
}

// A file of bad records: the first refusal names the file and the line and
// offers to skip the rest; "Salta tutti" lets every other bad record go by
// without a word, the good ones load, and the end tells which were left.
TEST_F(Importa, BadRecordsAreNamedAndCanAllBeSkipped) {
  std::string contenuto = "NONCE1;1\n" + std::string(kArticoloAcqua) + ";2\n";
  for (int i = 2; i <= 40; ++i) contenuto += "NONCE" + std::to_string(i) + ";1\n";
  const std::string file = File("lettura.txt", contenuto);
  Layout("LettArtDafile", "FileOrigine=" + file + "\nFissoSep=S\nSeparatore=;\nCodInizio=1\nQtaInizio=2\n"
                          "CancFile=N\nCodArtSeqRic=C\n");
  frmDDTDett& d = Righe(kDdtModificabile);
  d.Show();
  d.ButtonComando("Nuovo");
  messaggi_.clear();
  risposte_ = {2};  // "Salta tutti"
  d.ButtonComando("LetturaDaFile");
  Completa(d);
  EXPECT_FALSE(d.mbLetturaFile);
  EXPECT_EQ(Nuove(), kArticoloAcqua) << Lavoro(kDdtModificabile);
  ASSERT_EQ(messaggi_.size(), 2u) << vb::Join(messaggi_, " / ");
  EXPECT_EQ(messaggi_[0].rfind("Riga 1 del file " + file + " non caricata:", 0), 0u) << messaggi_[0];
  EXPECT_NE(messaggi_[0].find("Saltare il record"), std::string::npos);
  EXPECT_EQ(messaggi_[1].rfind("Caricamento da file " + file + " terminato: 40 record non caricati", 0), 0u)
      << messaggi_[1];
  EXPECT_NE(messaggi_[1].find("\r\nriga 3: "), std::string::npos);
  EXPECT_NE(messaggi_[1].find(".............."), std::string::npos);
  EXPECT_TRUE(std::ifstream(file).good());
}

// The demo's fixed layout, a good record, then bad ones: "Salta" on the
// first bad one, "Salta tutti" on the second; the third goes by without a
// word and without touching any stored line, the last good one loads, and
// the summary names the three records left out.
TEST_F(Importa, AfterSkipAllNoStoredLineIsEverTouched) {
  Sql(std::string("Update Articoli Set ArtRAEE = Null Where Articolo = '") + kArticoloViti + "'");
  const std::string file = File("fisso.txt", std::string(kArticoloViti) + "  000002\r\nNONESISTE 000001\r\n"
                                                 "NOPE2     000001\r\nNOPE3     000001\r\n" +
                                                 kArticoloPromo + "  000001\r\n");
  Layout("LettArtDafile", "FileOrigine=" + file +
                              "\nFissoSep=F\nCodInizio=1\nCodLung=10\nQtaInizio=11\nQtaLung=6\nCancFile=N\n"
                              "CodArtSeqRic=CB\n");
  frmDDTDett& d = Righe(kDdtModificabile);
  d.Show();
  const std::string prima = Lavoro(kDdtModificabile);
  messaggi_.clear();
  risposte_ = {1, 2};  // "Salta", then "Salta tutti"
  d.ButtonComando("LetturaDaFile");
  Completa(d);
  EXPECT_FALSE(d.mbLetturaFile);
  // Started on a stored line: the records go before it, in the file's order.
  EXPECT_EQ(Nuove(), std::string(kArticoloViti) + " " + kArticoloPromo) << Lavoro(kDdtModificabile);
  EXPECT_EQ(Colonna(kArticoloViti, "Qta"), "2");
  EXPECT_EQ(Colonna(kArticoloPromo, "Qta"), "1");
  EXPECT_EQ(Valore("Select Count(*) as N from DdtDettApp Where Anno = 2026 And NumRif = 3 And Articolo Like 'NO%'",
                   "N"),
            "0");
  ASSERT_FALSE(messaggi_.empty());
  const std::string& fine = messaggi_.back();
  EXPECT_EQ(fine.rfind("Caricamento da file " + file + " terminato: 3 record non caricati", 0), 0u)
      << vb::Join(messaggi_, " / ");
  for (const char* riga : {"\r\nriga 2", "\r\nriga 3", "\r\nriga 4"})
    EXPECT_NE(fine.find(riga), std::string::npos) << riga << " in " << fine;
  // The lines the DDT had are all still there.
  for (const char* voce : {"OLIO5L", "BISCOTTI", "CORSO01"})
    EXPECT_NE(Lavoro(kDdtModificabile).find(voce), std::string::npos) << prima;
}

// A file's records stand together and in the file's order wherever the
// import starts, a record skipped with "Salta" changing nothing: before the
// stored line it started on (the first, one in the middle, the line a new
// line was inserted before), or after the last line when it started on a
// new last line.
struct CasoOrdine {
  const char* nome;
  int riga;             // the line the page is on first
  const char* comando;  // then run, when not null
  const char* attese;   // the working lines, "RigDet:RigLiv:Articolo"
};

void PrintTo(const CasoOrdine& c, std::ostream* os) { *os << c.nome; }

class ImportaOrdine : public Importa, public ::testing::WithParamInterface<CasoOrdine> {};

TEST_P(ImportaOrdine, TheRecordsStandTogetherInTheFilesOrder) {
  const CasoOrdine& c = GetParam();
  Sql(std::string("Update Articoli Set ArtRAEE = Null Where Articolo = '") + kArticoloViti + "'");
  const std::string file = File("lettura.txt", std::string(kArticoloViti) + ";1\n" + kArticoloCassa +
                                                   ";2\nNONESISTE;3\n" + kArticoloAcqua + ";4\n" + kArticoloCassa +
                                                   ";5\n" + kArticoloViti + ";6\n");
  Layout("LettArtDafile", "FileOrigine=" + file + "\nFissoSep=S\nSeparatore=;\nCodInizio=1\nQtaInizio=2\n"
                          "CancFile=N\nCodArtSeqRic=C\n");
  frmDDTDett& d = Righe(kDdtModificabile);
  d.Show();
  Vai(d, c.riga);
  if (c.comando) {
    ASSERT_EQ(d.ButtonComando(c.comando).ToString(), "");
  }
  messaggi_.clear();
  risposte_ = {1};  // "Salta" at NONESISTE
  d.ButtonComando("LetturaDaFile");
  Completa(d);
  EXPECT_FALSE(d.mbLetturaFile);
  // Numbered from 1 without a gap; the file's lines, by their RigLiv,
  // stored in the file's order.
  EXPECT_EQ(Lavoro(kDdtModificabile), c.attese);
  std::string quantita;
  for (int rigLiv = 5; rigLiv <= 9; ++rigLiv)
    quantita += Valore("Select Qta from DdtDettApp Where Anno = 2026 And NumRif = 3 And RigLiv = " +
                           std::to_string(rigLiv),
                       "Qta") +
                " ";
  EXPECT_EQ(quantita, "1 2 4 5 6 ");
  ASSERT_FALSE(messaggi_.empty());
  EXPECT_EQ(messaggi_.back().rfind("Caricamento da file " + file + " terminato: 1 record non caricato\r\nriga 3", 0),
            0u)
      << vb::Join(messaggi_, " / ");
}

INSTANTIATE_TEST_SUITE_P(
    Lettura, ImportaOrdine,
    ::testing::Values(
        CasoOrdine{"SullaPrimaRiga", 1, nullptr,
                   "1:5:VITE0410 2:6:CASSA 3:7:ACQUA15 4:8:CASSA 5:9:VITE0410 6:1:OLIO5L 7:3:BISCOTTI 8:4:CORSO01"},
        CasoOrdine{"SullaSecondaRiga", 2, nullptr,
                   "1:1:OLIO5L 2:5:VITE0410 3:6:CASSA 4:7:ACQUA15 5:8:CASSA 6:9:VITE0410 7:3:BISCOTTI 8:4:CORSO01"},
        CasoOrdine{"InseritaPrimaDellaSeconda", 2, "Inserisci",
                   "1:1:OLIO5L 2:5:VITE0410 3:6:CASSA 4:7:ACQUA15 5:8:CASSA 6:9:VITE0410 7:3:BISCOTTI 8:4:CORSO01"},
        CasoOrdine{"NuovaInFondo", 1, "Nuovo",
                   "1:1:OLIO5L 2:3:BISCOTTI 3:4:CORSO01 4:5:VITE0410 5:6:CASSA 6:7:ACQUA15 7:8:CASSA 8:9:VITE0410"}),
    [](const ::testing::TestParamInfo<CasoOrdine>& i) { return std::string(i.param.nome); });

// A quantity the record leaves blank goes into the line as 0, and the end
// of the import names the record: alone, or after the records left out. A
// layout without a quantity has nothing to tell.
struct CasoQtaVuota {
  const char* nome;
  const char* contenuto;
  const char* tracciato;
  const char* fine;  // the last message, after the file's name; "" none
  int rigLivVuota;   // a line stored with the quantity 0; 0 none
};

void PrintTo(const CasoQtaVuota& c, std::ostream* os) { *os << c.nome; }

class ImportaQtaVuota : public Importa, public ::testing::WithParamInterface<CasoQtaVuota> {};

TEST_P(ImportaQtaVuota, ABlankQuantityIsToldAtTheEnd) {
  const CasoQtaVuota& c = GetParam();
  const std::string file = File("lettura.txt", c.contenuto);
  Layout("LettArtDafile", "FileOrigine=" + file + "\n" + c.tracciato + "CancFile=N\nCodArtSeqRic=C\n");
  frmDDTDett& d = Righe(kDdtModificabile);
  d.Show();
  ASSERT_EQ(d.ButtonComando("Nuovo").ToString(), "");
  messaggi_.clear();
  risposte_ = {1};  // "Salta" at NONESISTE
  d.ButtonComando("LetturaDaFile");
  Completa(d);
  EXPECT_FALSE(d.mbLetturaFile);
  if (std::string(c.fine).empty()) {
    EXPECT_TRUE(messaggi_.empty()) << vb::Join(messaggi_, " / ");
  } else {
    ASSERT_FALSE(messaggi_.empty());
    EXPECT_EQ(messaggi_.back(), "Caricamento da file " + file + c.fine) << vb::Join(messaggi_, " / ");
  }
  if (c.rigLivVuota > 0) {
    EXPECT_EQ(Valore("Select Qta from DdtDettApp Where Anno = 2026 And NumRif = 3 And RigLiv = " +
                         std::to_string(c.rigLivVuota),
                     "Qta"),
              "0")
        << Lavoro(kDdtModificabile);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lettura, ImportaQtaVuota,
    ::testing::Values(
        CasoQtaVuota{"DueVuote", "ACQUA15;\nCASSA;3\nACQUA15;  \n", "FissoSep=S\nSeparatore=;\nCodInizio=1\nQtaInizio=2\n",
                     " terminato\r\nQuantità vuote, caricate come 0: righe 1, 3", 5},
        CasoQtaVuota{"UnaVuotaDopoUnaScartata", "ACQUA15;2\nNONESISTE;1\nCASSA;\n",
                     "FissoSep=S\nSeparatore=;\nCodInizio=1\nQtaInizio=2\n",
                     " terminato: 1 record non caricato\r\nriga 2: Codice Articolo non valido\r\n"
                     "Quantità vuota, caricata come 0: riga 3",
                     6},
        CasoQtaVuota{"SenzaQuantitaNelTracciato", "ACQUA15\n", "FissoSep=F\nCodInizio=1\nCodLung=10\n", "", 0}),
    [](const ::testing::TestParamInfo<CasoQtaVuota>& i) { return std::string(i.param.nome); });

// "Salta" skips one record and asks again at the next; "Correggi" leaves
// the import waiting on the line, as before.
TEST_F(Importa, OneBadRecordSkippedTheNextWaitsForTheUser) {
  const std::string file =
      File("lettura.txt", "NONCE1;1\n\nNONCE2;1\n" + std::string(kArticoloAcqua) + ";2\n");
  Layout("LettArtDafile", "FileOrigine=" + file + "\nFissoSep=S\nSeparatore=;\nCodInizio=1\nQtaInizio=2\n"
                          "CancFile=N\nCodArtSeqRic=C\n");
  frmDDTDett& d = Righe(kDdtModificabile);
  d.Show();
  d.ButtonComando("Nuovo");
  messaggi_.clear();
  risposte_ = {1, 3};  // "Salta", then "Correggi"
  d.ButtonComando("LetturaDaFile");
  Completa(d);
  EXPECT_TRUE(d.mbLetturaFile);
  ASSERT_EQ(messaggi_.size(), 2u) << vb::Join(messaggi_, " / ");
  EXPECT_EQ(messaggi_[1].rfind("Riga 3 del file " + file + " non caricata:", 0), 0u) << messaggi_[1];
  EXPECT_EQ(Nuove(), "");
  // The user cancels the line: the import goes on with the water.
  d.ButtonComando("Annulla");
  Completa(d);
  EXPECT_FALSE(d.mbLetturaFile);
  EXPECT_EQ(Nuove(), kArticoloAcqua) << Lavoro(kDdtModificabile);
}

TEST_F(Importa, AnEmptyFileSaysSo) {
  const std::string file = File("vuoto.txt", "");
  Layout("LettArtDafile", "FileOrigine=" + file + "\nFissoSep=S\nSeparatore=;\nCodInizio=1\nCancFile=N\n");
  frmDDTDett& d = Righe(kDdtModificabile);
  d.Show();
  d.ButtonComando("Nuovo");
  for (const char* contenuto : {"", "\r\n  \n"}) {
    File("vuoto.txt", contenuto);
    messaggi_.clear();
    d.ButtonComando("LetturaDaFile");
    Completa(d);
    EXPECT_FALSE(d.mbLetturaFile);
    ASSERT_EQ(messaggi_.size(), 1u);
    EXPECT_EQ(messaggi_.back(), "Il file " + file + " non contiene record da caricare");
  }
  EXPECT_EQ(Nuove(), "");
}

TEST_F(Importa, TheFileIsKeptOnNoAndDeletedOnYes) {
  const std::string file = File("lettura.txt", std::string(kArticoloAcqua) + ";1\n");
  Layout("LettArtDafile", "FileOrigine=" + file + "\nFissoSep=S\nSeparatore=;\nCodInizio=1\nQtaInizio=2\n");
  frmDDTDett& d = Righe(kDdtModificabile);
  d.Show();
  d.ButtonComando("Nuovo");
  for (int risposta : {2, 1}) {
    d.ButtonComando("LetturaDaFile");
    risposte_.push_back(risposta);
    Completa(d);
    EXPECT_FALSE(d.mbLetturaFile);
    EXPECT_EQ(std::ifstream(file).good(), risposta == 2);
    EXPECT_EQ(messaggi_.back(), "Cancello file caricato");
  }
  EXPECT_EQ(Nuove(), std::string(kArticoloAcqua) + " " + kArticoloAcqua);
}

TEST_F(Importa, AStoredArticleLineMovesItsEcoFeeLineAlong) {
  const std::string file = File("lettura.txt", std::string(kArticoloViti) + ";3\n");
  Layout("LettArtDafile", "FileOrigine=" + file + "\nFissoSep=S\nSeparatore=;\nCodInizio=1\nQtaInizio=2\nCancFile=N\n"
                          "CodArtSeqRic=C\n");
  frmDDTDett& d = Righe(kDdtModificabile);
  d.Show();
  d.ButtonComando("Nuovo");
  d.ButtonComando("LetturaDaFile");
  Completa(d);
  ASSERT_EQ(Nuove(), std::string(kArticoloViti) + " " + kArticoloCassa) << Lavoro(kDdtModificabile);
  // An unrelated line that happens to carry the eco-fee line's number
  // elsewhere is never touched: the crate's article must match too.
  d.ButtonComando("Annulla");

  // The quantity of the stored article line changes: the eco-fee line
  // follows.
  auto vaiA = [&](const std::string& articolo) {
    int32_t riga = std::stoi(Colonna(articolo, "RigDet"));
    d.AggVisRighe(riga);
    ASSERT_EQ(d.txt(20).Text(), articolo);
  };
  vaiA(kArticoloViti);
  ui::utente::Fuoco(d.txt(30));
  ui::utente::Digita(d.txt(30), "5");
  ui::utente::Fuoco(d.txt(60));
  ASSERT_EQ(d.ButtonComando("Salva").ToString(), "");
  Completa(d);
  EXPECT_EQ(Colonna(kArticoloCassa, "Qta"), "5");
  EXPECT_EQ(Colonna(kArticoloCassa, "ValTotale"), "15");

  // The article changes to one with another eco-fee article: the crate
  // line goes, a pallet line follows the article line, linked.
  Sql(std::string("Update Articoli Set ArtRAEE = '") + kArticoloBancale + "' Where Articolo = '" + kArticoloAcqua + "'");
  vaiA(kArticoloViti);
  Salvata(d, kArticoloAcqua, "4");
  EXPECT_EQ(Nuove(), std::string(kArticoloAcqua) + " " + kArticoloBancale) << Lavoro(kDdtModificabile);
  EXPECT_EQ(Colonna(kArticoloBancale, "Qta"), "4");
  EXPECT_EQ(Colonna(kArticoloAcqua, "RigLivRAEE"), Colonna(kArticoloBancale, "RigLiv"));
  EXPECT_EQ(Valore(std::string("Select Count(*) as N from DdtDettApp Where Anno = 2026 And NumRif = 3 And Articolo = '") +
                       kArticoloCassa + "'",
                   "N"),
            "0");

  // Deleting the article line takes its eco-fee line with it.
  d.ButtonComando("Annulla");
  vaiA(kArticoloAcqua);
  risposteBox_.push_back(vb::vbYes);
  d.ButtonComando("Cancella");
  EXPECT_EQ(Nuove(), "") << Lavoro(kDdtModificabile);
  // The other lines are renumbered from 1 and untouched.
  EXPECT_EQ(Lavoro(kDdtModificabile), "1:1:OLIO5L 2:3:BISCOTTI 3:4:CORSO01");
}

TEST_F(Importa, AnUnrelatedLineIsNeverDeletedWithAnArticleLine) {
  const std::string file = File("lettura.txt", std::string(kArticoloViti) + ";3\n");
  Layout("LettArtDafile", "FileOrigine=" + file + "\nFissoSep=S\nSeparatore=;\nCodInizio=1\nQtaInizio=2\nCancFile=N\n");
  frmDDTDett& d = Righe(kDdtModificabile);
  d.Show();
  d.ButtonComando("Nuovo");
  d.ButtonComando("LetturaDaFile");
  Completa(d);
  d.ButtonComando("Annulla");
  // The eco-fee line went by other means and its number now names the oil
  // line: deleting the screws leaves the oil alone.
  Sql(std::string("Delete from DdtDettApp Where Anno = 2026 And NumRif = 3 And Articolo = '") + kArticoloCassa + "'");
  Sql(std::string("Update DdtDettApp Set RigLivRAEE = ") + std::to_string(kRigLivOlio) +
      " Where Anno = 2026 And NumRif = 3 And Articolo = '" + kArticoloViti + "'");
  d.ogLinPag().Rileggi();
  int32_t riga = std::stoi(Colonna(kArticoloViti, "RigDet"));
  d.AggVisRighe(riga);
  ASSERT_EQ(d.txt(20).Text(), kArticoloViti);
  risposteBox_.push_back(vb::vbYes);
  d.ButtonComando("Cancella");
  EXPECT_EQ(Lavoro(kDdtModificabile), "1:1:OLIO5L 2:3:BISCOTTI 3:4:CORSO01");
}

TEST_F(Importa, ACancelledPendingEcoFeeLineLeavesNoLinkBehind) {
  frmDDTDett& d = Righe(kDdtModificabile);
  d.Show();
  ASSERT_EQ(d.ButtonComando("Nuovo").ToString(), "");
  ui::utente::Fuoco(d.txt(20));
  ui::utente::Digita(d.txt(20), kArticoloViti);
  ui::utente::Fuoco(d.txt(30));
  ui::utente::Digita(d.txt(30), "3");
  ui::utente::Fuoco(d.txt(60));
  ASSERT_EQ(d.ButtonComando("Salva").ToString(), "");
  // Stored pointing in advance at the eco-fee line still to come.
  ASSERT_NE(Colonna(kArticoloViti, "RigLivRAEE"), "0");
  ASSERT_TRUE(d.mbRaeeDaCreare);
  // The row meant for it is cancelled before the timer creates it.
  d.ButtonComando("Annulla");
  Completa(d);
  EXPECT_EQ(Nuove(), kArticoloViti) << Lavoro(kDdtModificabile);
  EXPECT_EQ(Colonna(kArticoloViti, "RigLivRAEE"), "0");
  // The next line stored is no eco-fee line of the screws.
  d.ButtonComando("Nuovo");
  Salvata(d, kArticoloAcqua, "1");
  EXPECT_EQ(Colonna(kArticoloViti, "RigLivRAEE"), "0");
}

TEST_F(Importa, ReorderLinesFollowTheMinimumStock) {
  const std::string cartella = dir_.Percorso("ordini");
  std::filesystem::create_directories(cartella);
  Globali& g = G();
  g.gsDaOrdi = "s";
  g.gsDirDaOrdi = cartella;
  daordi::AttesaMs() = 5;
  Sql(std::string("Delete from ArticoliProg Where Articolo = '") + kArticoloAcqua + "'");
  Sql(std::string("Insert Into ArticoliProg (Anno, Magazzino, Articolo, Livello1, Livello2, QtaIniziale, QtaCarico, "
                  "QtaScarico, QtaImpCli, QtaOrdFor) Values (2026, '") +
      kMagCentrale + "', '" + kArticoloAcqua + "', '~ç~', '~ç~', 10, 0, 0, 0, 0)");
  Sql(std::string("Insert Into ArtScorte (Articolo, Magazzino, Livello1, Livello2, ScortaMinima) Values ('") +
      kArticoloAcqua + "', '" + kMagCentrale + "', '~ç~', '~ç~', 5)");
  frmDDTDett& d = Righe(kDdtModificabile);
  d.Show();
  const std::string altri = cartella + "/Altri.doc";
  for (const char* qta : {"5", "6"}) {
    std::filesystem::remove(altri);
    ASSERT_EQ(d.ButtonComando("Nuovo").ToString(), "");
    ui::utente::Fuoco(d.txt(20));
    ui::utente::Digita(d.txt(20), kArticoloAcqua);
    ui::utente::Fuoco(d.txt(30));
    ui::utente::Digita(d.txt(30), qta);
    ui::utente::Fuoco(d.txt(60));
    ASSERT_EQ(d.ButtonComando("Salva").ToString(), "");
    d.ButtonComando("Annulla");
    // Only the water: the other lines' articles have no minimum here.
    Sql(std::string("Update Articoli Set ScortaMinima = 0"));
    Sql(std::string("Delete from DdtDettApp Where Anno = 2026 And NumRif = 3 And Articolo <> '") + kArticoloAcqua + "'");
    d.ogLinPag().Rileggi();
    d.AggDaOrdi();
    std::ifstream in(altri, std::ios::binary);
    std::string tutto((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (std::string(qta) == "5") {
      EXPECT_EQ(tutto, "") << qta;
    } else {
      ASSERT_EQ(tutto.size(), 20u + 3 + 30 + 3 + 2) << tutto;
      EXPECT_EQ(tutto.substr(0, 23), std::string(kArticoloAcqua) + std::string(20 - std::string(kArticoloAcqua).size(), ' ') + " - ");
      EXPECT_EQ(tutto.substr(tutto.size() - 5), " - \r\n");
    }
    Sql(std::string("Delete from DdtDettApp Where Anno = 2026 And NumRif = 3 And Articolo = '") + kArticoloAcqua + "'");
    d.ogLinPag().Rileggi();
  }
}

TEST_F(Importa, F6AppendsTheTypedQuantityAndNote) {
  const std::string cartella = dir_.Percorso("ordini");
  std::filesystem::create_directories(cartella);
  G().gsDaOrdi = "s";
  G().gsDirDaOrdi = cartella;
  std::deque<std::string> input{"0", "1234,5", "urgente"};
  auto prima = vb::ImpostaGestoreInputBox([&](const std::string&, const std::string&, const std::string&) {
    std::string r = input.front();
    input.pop_front();
    return r;
  });
  frmDDTDett& d = Righe(kDdtModificabile);
  d.Show();
  int32_t riga = std::stoi(Valore(std::string("Select RigDet from DdtDettApp Where Anno = 2026 And NumRif = 3 And RigLiv = ") +
                                      std::to_string(kRigLivBiscotti),
                                  "RigDet"));
  d.AggVisRighe(riga);
  d.RicDaOrdi();
  vb::ImpostaGestoreInputBox(prima);
  EXPECT_TRUE(input.empty());
  // The biscuits' supplier has its own file in the demo, or "Altri.doc".
  std::string tutto;
  for (const auto& e : std::filesystem::directory_iterator(cartella)) {
    std::ifstream in(e.path(), std::ios::binary);
    tutto += std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  ASSERT_EQ(tutto.size(), 20u + 3 + 30 + 3 + 10 + 3 + 7 + 2) << tutto;
  EXPECT_EQ(tutto.substr(56, 10), "   1.234,5");
  EXPECT_EQ(tutto.substr(66), " - urgente\r\n");
}

TEST_F(Importa, TheChooserOffersTheLayoutsAndReadsTheChoice) {
  const std::string file = File("altro.txt", "");
  Layout("LettArtDafile", "FileOrigine=a.txt\nCodInizio=1\nCodLung=8\n");
  Layout("lettartdafileCasa", "Descr=Lettore di casa\nFileOrigine=" + file + "\nCodInizio=1\nCodLung=13\n");
  Layout("LettArtDafileVuota", "Descr=\n");
  Layout("Altro", "x=1\n");
  G().gsFileIniDb = dir_.Percorso("ditta.ini");
  std::ofstream(G().gsFileIniDb) << "[LettArtDafileCasa]\nDescr=doppia\n[LettArtDafileDitta]\nDescr=Della ditta\n";
  frmDDTDett& d = Righe(kDdtModificabile);
  d.Show();
  d.MostraSceIniLetFile("Bar");
  ASSERT_TRUE(d.mfrmSelIniCarFile);
  frmSelIniCarFile& f = *d.mfrmSelIniCarFile;
  ASSERT_EQ(f.LisParamIni().ListCount(), 4);
  EXPECT_EQ(f.LisParamIni().List(0), "LettArtDafile");
  EXPECT_EQ(f.LisParamIni().List(1), "Lettore di casa");
  EXPECT_EQ(f.LisParamIni().List(2), "LettArtDafileVuota");
  EXPECT_EQ(f.LisParamIni().List(3), "Della ditta");
  EXPECT_EQ(f.LisParamIni().ListIndex(), 0);
  EXPECT_FALSE(d.Enabled());
  f.LisParamIni().SetListIndex(1);
  ui::utente::Clicca(f.C("comOk"));
  EXPECT_TRUE(d.Enabled());
  EXPECT_EQ(d.msLettArtParag, "lettartdafileCasa");
  // Ok with nothing selected gives the window back unchanged.
  d.MostraSceIniLetFile("Bar");
  d.mfrmSelIniCarFile->LisParamIni().SetListIndex(-1);
  ui::utente::Clicca(d.mfrmSelIniCarFile->C("comOk"));
  EXPECT_TRUE(d.Enabled());
  EXPECT_EQ(d.msLettArtParag, "lettartdafileCasa");
  // No serial layout anywhere.
  d.MostraSceIniLetFile("Matr");
  EXPECT_EQ(messaggi_.back(), "Non ci sono parametri da selezionare");
  ui::utente::Clicca(d.mfrmSelIniCarFile->C("ComAnnulla"));
  EXPECT_TRUE(d.Enabled());
}

TEST_F(Importa, ARightClickOnAnImportCommandOpensTheChooserOfItsFamily) {
  Layout("LettArtDafile", "FileOrigine=a.txt\nFissoSep=F\nCodInizio=1\nCodLung=8\n");
  Layout("LettMatrDafile", "Descr=Lettore matricole\nFileOrigine=m.txt\nFissoSep=F\nCodInizio=1\nCodLung=20\n");
  ParPers("DDT", "LettMatrDafile", "S");
  ParPers("Tutti", "MatrGest", "S");
  frmDDTDett& d = Righe(kDdtModificabile);
  d.Show();
  ui::Controllo& barra = d.tolLinPag();
  auto aperta = [&] { return d.mfrmSelIniCarFile && d.mfrmSelIniCarFile->Caricata(); };
  auto rilascia = [&](int pulsante, float x, float y) { ui::utente::RilasciaMouse(barra, pulsante, {.x = x, .y = y}); };
  for (const char* comando : {"LetturaDaFile", "LettMatr"}) {
    ui::Rettangolo r;
    ASSERT_TRUE(ui::BackendAttivo().RettangoloBottone(barra, comando, r)) << comando;
    // A left click, or a right click just past the button, opens nothing.
    rilascia(1, r.left, r.top);
    rilascia(2, r.left + r.width + 1, r.top);
    EXPECT_FALSE(aperta()) << comando;
    // The far corner still belongs to the button.
    rilascia(2, r.left + r.width, r.top + r.height);
    ASSERT_TRUE(aperta()) << comando;
    EXPECT_EQ(d.mfrmSelIniCarFile->osDaChi(), std::string(comando) == "LettMatr" ? "Matr" : "Bar");
    EXPECT_EQ(d.mfrmSelIniCarFile->LisParamIni().List(0),
              std::string(comando) == "LettMatr" ? "Lettore matricole" : "LettArtDafile");
    ui::utente::Clicca(d.mfrmSelIniCarFile->C("ComAnnulla"));
    EXPECT_TRUE(d.Enabled());
  }
}

TEST_F(Importa, CtrlAltRightClickSavesTheSizeOnlyWhenBothKeysAreWritten) {
  frmDDTDett& d = Righe(kDdtModificabile);
  d.Show();
  // Neither key stands in any ini: nothing is created, and the user is told.
  d.tolLinPag_MouseUp(2, 6, 100000, 100000);
  EXPECT_EQ(messaggi_.back().rfind("Dimensioni maschera non salvate", 0), 0u) << messaggi_.back();
  {
    std::string v;
    EXPECT_FALSE(vb::LeggiProfilo(G().gsFileIni, "Configurazioni", "DdtDettLarg", v));
    EXPECT_FALSE(vb::LeggiProfilo(G().gsFileIni, "Configurazioni", "DdtDettAlt", v));
  }
  // The site keeps the size: both keys are written where they stand.
  Layout("Configurazioni", "DdtDettLarg=1\nDdtDettAlt=1\n");
  d.tolLinPag_MouseUp(2, 6, 100000, 100000);
  EXPECT_EQ(messaggi_.back(), "Dimensioni maschera salvate");
  std::string larg, alt;
  EXPECT_TRUE(vb::LeggiProfilo(G().gsFileIni, "Configurazioni", "DdtDettLarg", larg));
  EXPECT_TRUE(vb::LeggiProfilo(G().gsFileIni, "Configurazioni", "DdtDettAlt", alt));
  EXPECT_NE(larg, "");
  EXPECT_NE(larg, "1");
  // An ini that cannot be written: the user is told the size was not saved.
  G().gsFileIni = dir_.Percorso("");
  d.tolLinPag_MouseUp(2, 6, 100000, 100000);
  EXPECT_EQ(messaggi_.back().rfind("Dimensioni maschera non salvate", 0), 0u) << messaggi_.back();
  // A plain right click outside the buttons, or a left click, does nothing.
  const size_t n = messaggi_.size();
  d.tolLinPag_MouseUp(2, 0, 100000, 100000);
  d.tolLinPag_MouseUp(1, 0, 0, 0);
  EXPECT_EQ(messaggi_.size(), n);
  EXPECT_FALSE(d.mfrmSelIniCarFile && d.mfrmSelIniCarFile->Caricata());
}

}  // namespace
}  // namespace prova
