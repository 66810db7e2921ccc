// Where a line lands in the real line window (Qt, offscreen), typed and
// clicked as the user does it: a line inserted in the middle stays where
// it was inserted whatever window opens on the way (the lot rows of a
// article whose lots are mandatory, opened by themselves), and an eco-fee
// line always directly follows its article.
#include <QApplication>
#include <QWidget>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/frmMsgCom.h"
#include "ddt/header/qt/QtTestata.h"
#include "ddt/lines/RigheProva.h"
#include "ddt/lines/qt/RisposteQt.h"
#include "ddt/lines/qt/UtenteQt.h"
#include "levels/frmDDtDeLiv.h"
#include "lots/frmMovTracc.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/MsgBox.h"

namespace prova {
namespace {
using namespace dati::demo;

class InserimentoQt : public SuQtConMsgCom<RigheProva, BackendRisposte> {
 protected:
  // The lines of the editable DDT with stored line `riga` clicked in the
  // grid, then "Inserisci".
  frmDDTDett& InserisciSu(int riga) {
    frmDDTDett& d = Righe(kDdtModificabile);
    EXPECT_TRUE(AttendiAttiva(d));
    EXPECT_EQ(Lavoro(kDdtModificabile), "1:1:OLIO5L 2:3:BISCOTTI 3:4:CORSO01");
    ClicRiga(d.dbgRiga(), riga - 1);
    EXPECT_EQ(d.txt(10).Text(), std::to_string(riga));
    Barra(d.tolLinPag(), "Inserisci");
    EXPECT_EQ(d.ogLinPag().Stato(), 2);
    return d;
  }
  // The article and the quantity typed into the new line, each box
  // clicked and left with Tab.
  void Scrivi(frmDDTDett& d, const std::string& articolo, const std::string& qta) {
    QWidget* fin = ui::BackendQt::Finestra(d);
    ASSERT_EQ(d.ogLinPag().Stato(), 2);
    Digita(d.txt(20), articolo);
    Tasto(fin, Qt::Key_Tab);
    ASSERT_EQ(d.txt(20).Text(), articolo);
    if (qta.empty()) return;
    Digita(d.txt(30), qta);
    Tasto(fin, Qt::Key_Tab);
  }
  // The lot window the line opened closed by its "Chiudi", without lots
  // ("Conferma" when they are mandatory).
  void ChiudiLotti(frmDDTDett& d, long numRif = kDdtModificabile) {
    LasciaLavorare();
    ASSERT_TRUE(d.mfrmTracc && d.mfrmTracc->Caricata()) << Lavoro(numRif);
    EXPECT_FALSE(d.Enabled());
    qt_.bottoni = {"Conferma"};
    Barra(d.mfrmTracc->C("tolLinPag"), "Chiudi");
    LasciaLavorare();
    ASSERT_FALSE(d.mfrmTracc && d.mfrmTracc->Caricata());
    ASSERT_TRUE(d.Enabled());
  }

  // DDT 3 with a lamp (3) and its eco-fee line at the end, then the screws
  // (1): "1:1:OLIO5L 2:3:BISCOTTI 3:4:CORSO01 4:5:LAMPLED8 5:6:RAEE01
  // 6:7:VITE0410", row `riga` clicked in the grid (the eco-fee row unless
  // told).
  frmDDTDett& SullaRigaRaee(int riga = 5) {
    frmDDTDett& d = Righe(kDdtModificabile);
    EXPECT_TRUE(AttendiAttiva(d));
    Barra(d.tolLinPag(), "Nuovo");
    Scrivi(d, kArticoloRaee, "3");
    Barra(d.tolLinPag(), "Salva");
    LasciaLavorare();
    Scrivi(d, kArticoloViti, "1");
    Barra(d.tolLinPag(), "Salva");
    LasciaLavorare();
    qt_.bottoni = {"Sì"};
    Tasto(ui::BackendQt::Finestra(d), Qt::Key_Escape);
    EXPECT_EQ(d.ogLinPag().Stato(), 1);
    EXPECT_EQ(Lavoro(kDdtModificabile),
              "1:1:OLIO5L 2:3:BISCOTTI 3:4:CORSO01 4:5:LAMPLED8 5:6:RAEE01 6:7:VITE0410");
    ClicRiga(d.dbgRiga(), riga - 1);
    EXPECT_EQ(d.txt(10).Text(), std::to_string(riga));
    return d;
  }

  // A new DDT made as the user makes it: 0 and "Ricerca" on the header, the
  // document type and the customer typed, "Salva"; in the line window that
  // opens, the screws, the water and the course typed one each and saved,
  // the new line after them left with Esc. `numero` is the DDT's.
  void NuovoDdtConTreRighe(long& numero) {
    frmDdtTest& t = Testata();
    ASSERT_EQ(t.oiLoadOk(), 1);
    ASSERT_NO_FATAL_FAILURE(NuovoDaTastiera(t, kDocDdt, kContoCliente1));
    ui::utente::BottoneBarra(t.C("tolComPag"), "Salva");
    LasciaLavorare();
    ASSERT_TRUE(frmDDTDett::Creata() && frmDDTDett::Istanza().Caricata()) << vb::Join(qt_.messaggi, " / ");
    numero = std::stol(t.txt(10).Text());
    frmDDTDett& d = frmDDTDett::Istanza();
    ASSERT_TRUE(AttendiAttiva(d));
    for (const char* a : {kArticoloViti, kArticoloAcqua, kArticoloEsente}) {
      if (d.ogLinPag().Stato() != 2) Barra(d.tolLinPag(), "Nuovo");
      ASSERT_NO_FATAL_FAILURE(Scrivi(d, a, "1"));
      Barra(d.tolLinPag(), "Salva");
      LasciaLavorare();
    }
    qt_.bottoni = {"Sì"};
    Tasto(ui::BackendQt::Finestra(d), Qt::Key_Escape);
    ASSERT_EQ(Lavoro(numero), "1:1:VITE0410 2:2:ACQUA15 3:3:CORSO01");
  }

  // Every article line of the DDT with an eco-fee is followed directly by
  // the eco-fee line it links, of the same quantity; "" when so, else what
  // is wrong.
  std::string CoppieRotte() {
    dati::GestRecordset rs;
    const std::string k = rs.ApriRecordset(*db_, conn_, "",
                                           "Select RigDet, RigLiv, Articolo, Qta, RigLivRAEE from DdtDettApp"
                                           " Where Anno = 2026 And NumRif = 3 Order By RigDet");
    struct R {
      long rigLiv, legata;
      std::string art, qta;
    };
    std::vector<R> righe;
    if (!rs.NessunRecord(k)) rs.PrimoRec(k);
    for (; !rs.NessunRecord(k) && !rs.FineRec(k); rs.ProssimoRec(k))
      righe.push_back({vb::FC().ValLong(rs.LeggiCampo(k, "RigLiv"), true, true),
                       vb::FC().ValLong(rs.LeggiCampo(k, "RigLivRAEE"), true, true),
                       vb::TestoOVuoto(rs.LeggiCampo(k, "Articolo")), rs.LeggiCampo(k, "Qta").ToString()});
    rs.ChiudiRecordset(k);
    std::string male;
    for (size_t i = 0; i < righe.size(); ++i) {
      if (righe[i].art == kArticoloContributoRaee) {
        if (i == 0 || righe[i - 1].art != kArticoloRaee || righe[i - 1].legata != righe[i].rigLiv ||
            righe[i - 1].qta != righe[i].qta)
          male += " eco-fee line " + std::to_string(i + 1) + " not right after its lamp;";
      }
      if (righe[i].art == kArticoloRaee &&
          (i + 1 >= righe.size() || righe[i + 1].art != kArticoloContributoRaee || righe[i].legata != righe[i + 1].rigLiv))
        male += " lamp " + std::to_string(i + 1) + " not followed by its eco-fee line;";
    }
    return male;
  }
};

// On line 2 of DDT 3 ("1:1:OLIO5L 2:3:BISCOTTI 3:4:CORSO01"), "Inserisci",
// a line saved, the next one typed and saved: both stay at line 2 and
// above the old line 2, whether the first line's article opens its lot
// rows by itself (lots mandatory) or opens nothing.
TEST_F(InserimentoQt, ALineInsertedInTheMiddleStaysThereWhateverWindowOpensOnTheWay) {
  struct Caso {
    const char* nome;
    const char* articolo;
    bool lotti;  // the lot window opens
  };
  const Caso casi[] = {
      {"plain article", kArticoloAcqua, false},
      {"mandatory lots", "FORMAGGIO1", true},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    frmDDTDett& d = InserisciSu(2);
    ASSERT_NO_FATAL_FAILURE(Scrivi(d, c.articolo, "2"));
    Barra(d.tolLinPag(), "Salva");
    if (c.lotti) {
      ASSERT_NO_FATAL_FAILURE(ChiudiLotti(d));
    }
    LasciaLavorare();
    ASSERT_EQ(d.ogLinPag().Stato(), 2) << Lavoro(kDdtModificabile);
    ASSERT_EQ(Lavoro(kDdtModificabile), std::string("1:1:OLIO5L 2:5:") + c.articolo + " 3:3:BISCOTTI 4:4:CORSO01");
    ASSERT_NO_FATAL_FAILURE(Scrivi(d, kArticoloViti, "3"));
    Barra(d.tolLinPag(), "Salva");
    LasciaLavorare();
    EXPECT_EQ(Lavoro(kDdtModificabile),
              std::string("1:1:OLIO5L 2:6:VITE0410 3:5:") + c.articolo + " 4:3:BISCOTTI 5:4:CORSO01");
    // And the next one as well.
    ASSERT_NO_FATAL_FAILURE(Scrivi(d, kArticoloEsente, "1"));
    Barra(d.tolLinPag(), "Salva");
    LasciaLavorare();
    EXPECT_EQ(Lavoro(kDdtModificabile), std::string("1:1:OLIO5L 2:7:CORSO01 3:6:VITE0410 4:5:") + c.articolo +
                                            " 5:3:BISCOTTI 6:4:CORSO01");
    // Left without saving: the DDT as it was for the next case.
    qt_.bottoni = {"No"};
    Barra(d.tolLinPag(), "EsciNoSalva");
    LasciaLavorare();
    ASSERT_FALSE(d.Caricata());
    Sql("Delete from DdtDettApp");
    Sql("Delete from DdtRintracciaApp");
  }
  EXPECT_TRUE(qt_.nonPreviste.empty()) << qt_.nonPreviste.front();
}

// The same on a DDT made through the windows: a new header saved, its
// lines typed, then a line of the cheese inserted on line 2.
TEST_F(InserimentoQt, OnANewDdtALineInsertedAfterTheLotWindowStaysInTheMiddle) {
  long numero = 0;
  ASSERT_NO_FATAL_FAILURE(NuovoDdtConTreRighe(numero));
  frmDDTDett& d = frmDDTDett::Istanza();
  ClicRiga(d.dbgRiga(), 1);
  Barra(d.tolLinPag(), "Inserisci");
  ASSERT_NO_FATAL_FAILURE(Scrivi(d, "FORMAGGIO1", "2"));
  Barra(d.tolLinPag(), "Salva");
  ASSERT_NO_FATAL_FAILURE(ChiudiLotti(d, numero));
  ASSERT_NO_FATAL_FAILURE(Scrivi(d, kArticoloLotti, "1"));
  Barra(d.tolLinPag(), "Salva");
  LasciaLavorare();
  EXPECT_EQ(Lavoro(numero), "1:1:VITE0410 2:5:OLIO5L 3:4:FORMAGGIO1 4:2:ACQUA15 5:3:CORSO01");
  EXPECT_TRUE(qt_.nonPreviste.empty()) << qt_.nonPreviste.front();
}

// The same when the window on the way is the level rows' list of an
// article with sizes and colours: a row typed and the list closed, the
// next line goes where the plain save would put it.
TEST_F(InserimentoQt, ALineInsertedInTheMiddleStaysThereAfterTheLevelRows) {
  G().gsGesTaglie = "S";
  Param("Mag.GesTaglie", "S");
  G().gsQtaDef.clear();
  frmDDTDett& d = InserisciSu(2);
  d.obLivGestTab = false;
  ASSERT_NO_FATAL_FAILURE(Scrivi(d, kArticoloTaglie, ""));
  Barra(d.tolLinPag(), "Salva");
  EXPECT_TRUE(AttendiFinche([&] { return d.mfrmDeLiv && d.mfrmDeLiv->Caricata(); }, "la finestra dei livelli aperta"));
  ASSERT_TRUE(d.mfrmDeLiv && d.mfrmDeLiv->Caricata()) << Lavoro(kDdtModificabile);
  frmDDtDeLiv& f = *d.mfrmDeLiv;
  EXPECT_TRUE(AttendiFinche([&] { return !f.timLinPag().Enabled(); }, "il timer della pagina dei livelli fermo"));
  // The list holds every pair of the article: two of the first.
  if (f.ogLinPag().Stato() == 2) {
    qt_.bottoni = {"Sì"};
    Barra(f.C("tolLinPag"), "Annulla");
  }
  Barra(f.C("tolLinPag"), "Inizio");
  ASSERT_EQ(f.ogLinPag().Stato(), 1);
  QWidget* fin = ui::BackendQt::Finestra(f);
  Riscrivi(f.txt(50), "2");
  Tasto(fin, Qt::Key_Tab);
  Barra(f.C("tolLinPag"), "Salva");
  LasciaLavorare();
  qt_.messaggi.clear();
  qt_.bottoni = {"Sì", "Sì"};
  Barra(f.C("tolLinPag"), "Chiudi");
  EXPECT_TRUE(AttendiFinche([&] { return !(d.mfrmDeLiv && d.mfrmDeLiv->Caricata()); },
                            "la finestra dei livelli chiusa"));
  ASSERT_FALSE(d.mfrmDeLiv && d.mfrmDeLiv->Caricata())
      << vb::Join(qt_.messaggi, " / ") << " state " << f.ogLinPag().Stato() << " qty " << f.txt(50).Text();
  LasciaLavorare();
  ASSERT_EQ(d.ogLinPag().Stato(), 2) << Lavoro(kDdtModificabile);
  ASSERT_EQ(Lavoro(kDdtModificabile), "1:1:OLIO5L 2:5:MAGLIA01 3:3:BISCOTTI 4:4:CORSO01");
  ASSERT_NO_FATAL_FAILURE(Scrivi(d, kArticoloViti, "3"));
  Barra(d.tolLinPag(), "Salva");
  LasciaLavorare();
  EXPECT_EQ(Lavoro(kDdtModificabile), "1:1:OLIO5L 2:6:VITE0410 3:5:MAGLIA01 4:3:BISCOTTI 5:4:CORSO01");
}

// "Inserisci" on the eco-fee row of the lamp: the line typed goes after
// it, never between the lamp and its fee; and so do the lines after it.
TEST_F(InserimentoQt, ALineInsertedOnAnEcoFeeRowGoesAfterIt) {
  frmDDTDett& d = SullaRigaRaee();
  Barra(d.tolLinPag(), "Inserisci");
  ASSERT_EQ(d.ogLinPag().Stato(), 2);
  ASSERT_NO_FATAL_FAILURE(Scrivi(d, kArticoloAcqua, "2"));
  Barra(d.tolLinPag(), "Salva");
  LasciaLavorare();
  EXPECT_EQ(Lavoro(kDdtModificabile),
            "1:1:OLIO5L 2:3:BISCOTTI 3:4:CORSO01 4:5:LAMPLED8 5:6:RAEE01 6:8:ACQUA15 7:7:VITE0410");
  EXPECT_EQ(CoppieRotte(), "");
  EXPECT_TRUE(qt_.nonPreviste.empty()) << qt_.nonPreviste.front();
}

// A line copied and pasted on the eco-fee row goes below it, never
// between the lamp and its fee.
TEST_F(InserimentoQt, ALinePastedOnAnEcoFeeRowGoesBelowIt) {
  frmDDTDett& d = SullaRigaRaee(1);
  Barra(d.tolLinPag(), "Copia");
  ClicRiga(d.dbgRiga(), 4);
  ASSERT_EQ(d.txt(20).Text(), kArticoloContributoRaee);
  Barra(d.tolLinPag(), "Incolla");
  LasciaLavorare();
  EXPECT_EQ(Lavoro(kDdtModificabile),
            "1:1:OLIO5L 2:3:BISCOTTI 3:4:CORSO01 4:5:LAMPLED8 5:6:RAEE01 6:8:OLIO5L 7:7:VITE0410");
  EXPECT_EQ(CoppieRotte(), "");
  EXPECT_TRUE(qt_.nonPreviste.empty()) << qt_.nonPreviste.front();
}

// A reader file of unknown codes and lamps, started on the eco-fee row or
// on the first row, the unknown records skipped one by one and then all:
// every lamp read is followed by its own eco-fee line, and the lamp
// already there keeps its.
TEST_F(InserimentoQt, AnImportWithSkippedRecordsKeepsEachLampWithItsEcoFee) {
  const std::string file = LetturaFissa();
  struct Caso {
    int riga;
    const char* prima;  // the stored lines before the first one read
  };
  const Caso casi[] = {{5, "1:1:OLIO5L 2:3:BISCOTTI 3:4:CORSO01 4:5:LAMPLED8 5:6:RAEE01"}, {1, ""}};
  for (const Caso& c : casi) {
    SCOPED_TRACE("started on row " + std::to_string(c.riga));
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        << "NOPE1       000001\r\n" << kArticoloRaee << "  000002\r\n"
        << "NOPE2\r\nNOPE3\r\n" << kArticoloAcqua << "   000006\r\nNOPE4\r\n";
    frmDDTDett& d = SullaRigaRaee(c.riga);
    qt_.messaggi.clear();
    qt_.bottoni = {"Salta", "Salta tutti", "Ok"};
    Barra(d.tolLinPag(), "LetturaDaFile");
    EXPECT_TRUE(AttendiFinche([&] { return !d.mbLetturaFile && !d.timLinPag().Enabled(); },
                              "la lettura da file finita"));
    EXPECT_FALSE(d.mbLetturaFile);
    const std::string righe = Lavoro(kDdtModificabile);
    EXPECT_EQ(CoppieRotte(), "") << righe;
    // What was there stays in its order around what was read.
    std::string rimaste;
    for (const char* a : {"OLIO5L", "BISCOTTI", "CORSO01", "VITE0410"})
      rimaste += std::to_string(righe.find(a) != std::string::npos) + " ";
    EXPECT_EQ(rimaste, "1 1 1 1 ") << righe;
    EXPECT_EQ(righe.substr(0, std::string(c.prima).size()), c.prima) << righe;
    EXPECT_NE(righe.find(kArticoloAcqua), std::string::npos) << righe;
    EXPECT_LT(righe.find("BISCOTTI"), righe.find("CORSO01")) << righe;
    EXPECT_LT(righe.find("CORSO01"), righe.find("VITE0410")) << righe;
    qt_.bottoni = {"No"};
    Barra(d.tolLinPag(), "EsciNoSalva");
    LasciaLavorare();
    ASSERT_FALSE(d.Caricata());
    Sql("Delete from DdtDettApp");
  }
  EXPECT_TRUE(qt_.nonPreviste.empty()) << qt_.nonPreviste.front();
}

// A reader file read (Alt+B) with the cursor on stored line 2 of DDT 3:
// its records go before that line, next to each other and in the file's
// order; those left with a blank quantity are named in the closing
// summary, and "Chiudi" stores the lines in that order.
TEST_F(InserimentoQt, AnImportOnAMiddleLineGoesBeforeItInTheFilesOrder) {
  const std::string file = LetturaFissa();
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      << kArticoloAcqua << "         \r\n" << kArticoloViti << "  000003\r\n" << kArticoloEsente << "         \r\n";
  frmDDTDett& d = Righe(kDdtModificabile);
  ASSERT_TRUE(AttendiAttiva(d));
  ASSERT_EQ(Lavoro(kDdtModificabile), "1:1:OLIO5L 2:3:BISCOTTI 3:4:CORSO01");
  ClicRiga(d.dbgRiga(), 1);
  ASSERT_EQ(d.txt(10).Text(), "2");
  ASSERT_EQ(d.txt(20).Text(), "BISCOTTI");
  qt_.messaggi.clear();
  qt_.bottoni = {"Ok"};
  Tasto(ui::BackendQt::Finestra(d), Qt::Key_B, Qt::AltModifier);
  EXPECT_TRUE(AttendiFinche([&] { return !d.mbLetturaFile && !d.timLinPag().Enabled(); },
                            "la lettura da file finita"));
  ASSERT_FALSE(d.mbLetturaFile);
  EXPECT_EQ(Lavoro(kDdtModificabile), std::string("1:1:OLIO5L 2:5:") + kArticoloAcqua + " 3:6:" + kArticoloViti +
                                          " 4:7:" + kArticoloEsente + " 5:3:BISCOTTI 6:4:CORSO01");
  const std::string detto = vb::Join(qt_.messaggi, " / ");
  EXPECT_NE(detto.find("Quantità vuote, caricate come 0: righe 1, 3"), std::string::npos) << detto;
  qt_.bottoni = {"Sì"};
  Barra(d.tolLinPag(), "Chiudi");
  LasciaLavorare();
  ASSERT_FALSE(d.Caricata()) << vb::Join(qt_.messaggi, " / ");
  EXPECT_EQ(Lavoro(kDdtModificabile, "DdtDett"), std::string("1:1:OLIO5L 2:5:") + kArticoloAcqua + " 3:6:" +
                                                     kArticoloViti + " 4:7:" + kArticoloEsente +
                                                     " 5:3:BISCOTTI 6:4:CORSO01");
  EXPECT_TRUE(qt_.nonPreviste.empty()) << qt_.nonPreviste.front();
}

// A reader file read with Alt+B into a DDT made through the windows, one
// unknown code skipped with "Salta" and one quantity left blank. Started on
// the new DDT's stored line 2, the records go before it in the file's
// order; started on the new last line, after every line in the same order.
// Each time the end of the import names the record skipped and the one
// stored with 0, and the lines closed with "Chiudi" and opened again from
// the header are stored and shown in that order.
TEST_F(InserimentoQt, AnImportIntoADdtMadeInTheWindowsKeepsTheFilesOrderInTheMiddleAndAtTheEnd) {
  const std::string file = LetturaFissa();
  auto record = [](std::string codice, const std::string& qta) {
    codice.resize(10, ' ');
    return codice + (qta.empty() ? std::string(6, ' ') : qta) + "\r\n";
  };
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      << record(kArticoloCassa, "000002") << record("NOPE1", "000001") << record(kArticoloAcqua, "")
      << record(kArticoloViti, "000003") << record(kArticoloEsente, "000001") << record(kArticoloLotti, "000004");
  long numero = 0;
  ASSERT_NO_FATAL_FAILURE(NuovoDdtConTreRighe(numero));
  frmDDTDett& d = frmDDTDett::Istanza();
  struct Caso {
    const char* nome;
    int riga;  // the stored line clicked; 0 the new last line
    const char* dopo;
  };
  const Caso casi[] = {
      {"on stored line 2", 2,
       "1:1:VITE0410 2:4:CASSA 3:5:ACQUA15 4:6:VITE0410 5:7:CORSO01 6:8:OLIO5L 7:2:ACQUA15 8:3:CORSO01"},
      {"on the new last line", 0,
       "1:1:VITE0410 2:4:CASSA 3:5:ACQUA15 4:6:VITE0410 5:7:CORSO01 6:8:OLIO5L 7:2:ACQUA15 8:3:CORSO01"
       " 9:9:CASSA 10:10:ACQUA15 11:11:VITE0410 12:12:CORSO01 13:13:OLIO5L"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    if (c.riga > 0) {
      ClicRiga(d.dbgRiga(), c.riga - 1);
      ASSERT_EQ(d.txt(10).Text(), std::to_string(c.riga));
    } else if (d.ogLinPag().Stato() != 2) {
      Barra(d.tolLinPag(), "Nuovo");
    }
    qt_.messaggi.clear();
    qt_.bottoni = {"Salta", "Ok"};
    Tasto(ui::BackendQt::Finestra(d), Qt::Key_B, Qt::AltModifier);
    EXPECT_TRUE(AttendiFinche([&] { return !d.mbLetturaFile && !d.timLinPag().Enabled(); },
                              "la lettura da file finita"));
    ASSERT_FALSE(d.mbLetturaFile);
    EXPECT_EQ(Lavoro(numero), c.dopo);
    const std::string detto = vb::Join(qt_.messaggi, " / ");
    EXPECT_TRUE(qt_.bottoni.empty()) << detto;
    EXPECT_NE(detto.find("terminato: 1 record non caricato\r\nriga 2"), std::string::npos) << detto;
    EXPECT_NE(detto.find("Quantità vuota, caricata come 0: riga 3"), std::string::npos) << detto;
    // "Chiudi" stores the lines without a question: the import left only
    // the new empty line open.
    Barra(d.tolLinPag(), "Chiudi");
    LasciaLavorare();
    ASSERT_FALSE(d.Caricata()) << vb::Join(qt_.messaggi, " / ");
    EXPECT_EQ(Lavoro(numero, "DdtDett"), c.dopo);
    // Opened again: read from the stored lines, in their order.
    Barra(f_->C("tolComPag"), "Dettaglio");
    ASSERT_TRUE(d.Caricata());
    Tick(d);
    ASSERT_TRUE(AttendiAttiva(d));
    EXPECT_EQ(Lavoro(numero), c.dopo);
    std::string attesi, mostrati;
    for (const std::string& r : vb::Split(c.dopo)) attesi += r.substr(r.rfind(':') + 1) + " ";
    for (int r = 0; r < VistaRighe(d)->model()->rowCount(); ++r)
      if (const std::string a = vb::Trim(Cella(d.dbgRiga(), r, "Articolo")); !a.empty()) mostrati += a + " ";
    EXPECT_EQ(mostrati, attesi);
  }
  EXPECT_TRUE(qt_.nonPreviste.empty()) << qt_.nonPreviste.front();
}

}  // namespace
}  // namespace prova
