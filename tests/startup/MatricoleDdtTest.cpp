// Serials and batch/lot pairs on the lines of demo DDT 3 in the program as
// the menu starts it: "Gestione matricole" on a line of the drill stores a
// serial whose history fits and questions one brought back for repair;
// "Ricerca Matricole" inserts two chosen serials; F12 splits the oil's line
// into three rows by batch and lot, two typed and one picked from the list
// of the pairs loaded.
#include "startup/Banco.h"

#include <algorithm>

#include "ddt/header/frmDdtTest.h"
#include "ddt/lines/frmDDTDett.h"
#include "lots/frmCercaMatr.h"
#include "lots/frmDdtMatr.h"
#include "lots/frmLisPartLot.h"
#include "lots/frmPartLottoDiv.h"
#include "platform/dati/GestRecordset.h"
#include "platform/ui/Griglia.h"
#include "support/Letture.h"

using prova::Banco;

namespace {

namespace demo = dati::demo;
namespace utente = ui::utente;

class MatricoleDdt : public Banco {
 protected:
  void SetUp() override {
    Banco::SetUp();
    // The warehouse year of the DDT's date, for the pairs loaded.
    altriParametri_ =
        std::string(kParametriDdt) + "Mag.AnnoCorr=2026\nMag.DataInizio=01/01/2026\nMag.DataFine=31/12/2026\n";
    altroIni_ = "[Personali]\nTutti.MatrGest=S\nDDT.RicPartLotti=S\n";
    avvio::RegistraFormProgramma();
    Avvia(false);
  }
  void TearDown() override {
    frmDDTDett::Rilascia();
    Banco::TearDown();
  }

  void Sql(const std::string& sql) { G().goDbAzienda->EseguiSql(G().gsConnAzienda, sql); }

  // The rows of a query, fields joined by ":", rows by " ".
  static std::string Elenco(const std::string& sql, const std::vector<std::string>& campi) {
    return prova::Elenco(*G().goDbAzienda, G().gsConnAzienda, sql, campi);
  }

  // DDT 3 found on the header, its lines opened with "Dettaglio".
  frmDDTDett& Righe() {
    frmDdtTest& f = FrmDdtTest();
    EXPECT_TRUE(f.Caricata());
    f.txt(20).SetText("2026");
    f.txt(10).SetText(std::to_string(demo::kDdtModificabile));
    utente::BottoneBarra(f.C("tolComPag"), "Ricerca");
    EXPECT_EQ(f.ogComPag().oiFlagOpe(), 1) << vb::Join(messaggi_, " / ");
    utente::BottoneBarra(f.C("tolComPag"), "Dettaglio");
    EXPECT_TRUE(frmDDTDett::Creata() && frmDDTDett::Istanza().Caricata()) << vb::Join(messaggi_, " / ");
    frmDDTDett& d = frmDDTDett::Istanza();
    Orologio(100);
    messaggi_.clear();
    return d;
  }

  // The line of that article reached with the window's moving keys.
  static bool VaiArticolo(frmDDTDett& d, const std::string& articolo) {
    utente::BottoneBarra(d.tolLinPag(), "Inizio");
    for (int i = 0; i < 20; ++i) {
      if (vb::UgualeTesto(d.txt(20).Text(), articolo)) return true;
      d.ogLinPag().EseguiTasto("Successiva");
    }
    return false;
  }

  static std::string Serie() {
    return Elenco("Select Matricola from DdtMatrApp Where Anno = 2026 And NumRif = 3 And RigLiv = 900 "
                  "Order By Matricola",
                  {"Matricola"});
  }
};

TEST_F(MatricoleDdt, GestioneMatricoleStoresWhatFitsQuestionsWhatDoesNotAndRicercaInsertsTwo) {
  // A line of the drill on the editable DDT, its last.
  Sql("Insert into DdtDett (Anno, NumRif, RigDet, RigLiv, TipoRiga, Articolo, Descrizione, Qta, FatCon, UM, Iva,"
      " Omaggio, CopiaTaglia, ValUnitario, ValTotale) Values (2026, 3, 90, 900, 'A', '" +
      std::string(demo::kArticoloMatricole) + "', 'Trapano', 3, 1, 'PZ', '22', 'N', 0, 149, 447)");
  frmDDTDett& d = Righe();
  ASSERT_TRUE(VaiArticolo(d, demo::kArticoloMatricole));
  ASSERT_TRUE(d.tolLinPag().Elem("MatrGest").Enabled);
  utente::BottoneBarra(d.tolLinPag(), "MatrGest");
  frmDdtMatr& m = FrmDdtMatr();
  ASSERT_TRUE(m.Caricata()) << vb::Join(messaggi_, " / ");
  EXPECT_FALSE(d.Enabled());

  auto scrivi = [&](const std::string& matricola) {
    utente::BottoneBarra(m.C("tolComlin"), "Nuovo");
    m.dbgRiga().ScriviCella(m.Colonna("Matricola"), vb::Variant(matricola));
    utente::BottoneBarra(m.C("tolComlin"), "Salva");
  };
  // Loaded and never moved since: stored without a word.
  scrivi(demo::kMatricola3);
  EXPECT_TRUE(messaggi_.empty()) << vb::Join(messaggi_, " / ");
  EXPECT_EQ(Serie(), demo::kMatricola3);
  // Brought back for repair: questioned, and "No" keeps it out.
  risposteMsg_.push_back(2);
  scrivi(demo::kMatricolaRiparata);
  ASSERT_FALSE(messaggi_.empty());
  EXPECT_EQ(messaggi_.front().rfind("Incompatibilità con movimento precedente", 0), 0u) << messaggi_.front();
  EXPECT_TRUE(risposteMsg_.empty());
  utente::BottoneBarra(m.C("tolComlin"), "Annulla");
  EXPECT_EQ(Serie(), demo::kMatricola3);

  // The chooser: two of the serials listed, inserted on the line.
  messaggi_.clear();
  utente::BottoneBarra(m.C("tolComlin"), "CercaMatr");
  frmCercaMatr& c = FrmCercaMatr();
  ASSERT_TRUE(c.Caricata()) << vb::Join(messaggi_, " / ");
  ui::Griglia& g = c.dbgMatr();
  ASSERT_TRUE(g.Visible());
  g.LeggiAltre(1000);
  std::vector<std::string> scelte;
  for (long r = 0; r < g.NumRighe(); ++r)
    if (g.TestoCella(r, 0) == demo::kMatricola4 || g.TestoCella(r, 0) == demo::kMatricola5)
      scelte.push_back(g.TestoCella(r, 0));
  ASSERT_EQ(scelte.size(), 2u);
  std::vector<std::string> segni;
  for (long r = 0; r < g.NumRighe(); ++r)
    if (std::find(scelte.begin(), scelte.end(), g.TestoCella(r, 0)) != scelte.end()) segni.push_back(g.BookmarkDi(r));
  ASSERT_TRUE(g.CambiaSelezione(segni));
  utente::Clicca(c.C("comOk"));
  EXPECT_FALSE(c.Caricata());
  EXPECT_TRUE(messaggi_.empty()) << vb::Join(messaggi_, " / ");
  std::vector<std::string> attese{demo::kMatricola3, scelte[0], scelte[1]};
  std::sort(attese.begin(), attese.end());
  EXPECT_EQ(Serie(), vb::Join(attese));
  EXPECT_TRUE(m.Enabled());

  // The serial window closed: the line window is back, the serials stay in
  // the line's working rows.
  utente::BottoneBarra(m.C("tolComlin"), "Chiudi");
  EXPECT_FALSE(m.Caricata());
  EXPECT_TRUE(d.Enabled());
  EXPECT_EQ(Serie(), vb::Join(attese));

  // Nothing else changed on the lines: closing them still commits the
  // serials, which lived only in the working table.
  EXPECT_TRUE(utente::Chiudi(d)) << vb::Join(messaggi_, " / ");
  EXPECT_EQ(Elenco("Select Matricola from DdtMatr Where Anno = 2026 And NumRif = 3 And RigLiv = 900 "
                   "Order By Matricola",
                   {"Matricola"}),
            vb::Join(attese, " "));
}

TEST_F(MatricoleDdt, F12SplitsALineIntoThreeByBatchAndLotTypedOrPicked) {
  frmDDTDett& d = Righe();
  ASSERT_TRUE(VaiArticolo(d, demo::kArticoloLotti));
  const std::string rigDet = d.txt(10).Text();
  const double qta = vb::Variant(Elenco("Select Qta from DdtDettApp Where Anno = 2026 And NumRif = 3 And RigDet = " +
                                            rigDet,
                                        {"Qta"}))
                         .ToDouble();
  ASSERT_GE(qta, 3);
  ASSERT_TRUE(d.C("ComPartLotti").Visible());
  utente::Premi(d, ui::vbKeyF12);
  ASSERT_NE(d.mfrmPartLottoDiv, nullptr) << vb::Join(messaggi_, " / ");
  frmPartLottoDiv& f = *d.mfrmPartLottoDiv;
  EXPECT_FALSE(d.Enabled());
  // Two pairs typed.
  utente::Digita(f.txt(10), demo::kPartita1);
  utente::Digita(f.txt(110), demo::kLotto1);
  utente::Digita(f.txt(210), "1");
  utente::Digita(f.txt(20), demo::kPartita1);
  utente::Digita(f.txt(120), demo::kLotto2);
  utente::Digita(f.txt(220), "1");
  // The third picked with F2 from the pairs loaded: the last one listed.
  utente::Fuoco(f.txt(30));
  utente::Premi(f, ui::vbKeyF2);
  frmLisPartLot* aperta = nullptr;
  for (ui::Form* w : ui::Forms())
    if (w->Name() == "frmLisPartLot") aperta = static_cast<frmLisPartLot*>(w);
  ASSERT_NE(aperta, nullptr) << vb::Join(messaggi_, " / ");
  frmLisPartLot& l = *aperta;
  auto& lista = static_cast<ui::Griglia&>(l.C("dbgLista"));
  const long n = lista.NumRigheEsatto();
  ASSERT_GE(n, 2);
  const std::string partita = lista.TestoCella(n - 1, 0), lotto = lista.TestoCella(n - 1, 1);
  lista.VaiARiga(n - 1);
  utente::Clicca(l.C("comOk"));
  EXPECT_EQ(f.txt(30).Text(), partita);
  EXPECT_EQ(f.txt(130).Text(), lotto);
  utente::Digita(f.txt(230), std::to_string(static_cast<long>(qta) - 2));
  messaggi_.clear();
  utente::Clicca(f.C("comOk"));
  EXPECT_TRUE(d.Enabled());
  const long r = std::stol(rigDet);
  EXPECT_EQ(Elenco("Select RigDet, Articolo, Qta, DescPers1, DescPers3 from DdtDettApp Where Anno = 2026 And "
                   "NumRif = 3 And RigDet Between " + rigDet + " And " + std::to_string(r + 2) + " Order By RigDet",
                   {"RigDet", "Articolo", "Qta", "DescPers1", "DescPers3"}),
            rigDet + ":" + demo::kArticoloLotti + ":1:" + demo::kPartita1 + ":" + demo::kLotto1 + " " +
                std::to_string(r + 1) + ":" + demo::kArticoloLotti + ":1:" + demo::kPartita1 + ":" + demo::kLotto2 +
                " " + std::to_string(r + 2) + ":" + demo::kArticoloLotti + ":" +
                std::to_string(static_cast<long>(qta) - 2) + ":" + partita + ":" + lotto)
      << vb::Join(messaggi_, " / ");
}

}  // namespace
