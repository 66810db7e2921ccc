// The declaration of intent on the header, on the demo company: the used
// amounts, the residual by setting, the warning colours, and the DDT's own
// total counted under a number typed and not yet saved.
#include <filesystem>
#include <memory>

#include "ddt/header/TestataProva.h"
#include "fiscal/DichIntenti.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "services/ComLock.h"
#include "support/Blocco.h"

namespace {

namespace demo = dati::demo;

constexpr long kBlu = 16711680;
constexpr long kRosso = 255;

class DicIntenti : public prova::TestataProva {
 protected:
  void SetUp() override {
    prova::TestataProva::SetUp();
    DichIntenti::AzzeraMemoria();
  }

  double Num(const std::string& s) { return vb::FunzioniComuni::Istanza().ValDouble(vb::Variant(s), true); }

  // Declaration 9 of customer 3 with `dichiarato`, used by an invoice of
  // 300, the editable DDT as a DDT of 200 and the customer's order of 100.
  void Utilizzi(const std::string& dichiarato) {
    const std::string cli = "GruppoCli = '04', MastroCli = '01', ContoCli = '0014'";
    Sql("Insert into PdcDicIntenti (Gruppo, Mastro, Conto, PdcDicIntenti, Attivo, Descrizione, ImportoDichIntenti) "
        "Values ('04', '01', '0014', 9, 'S', 'Prova', " + dichiarato + ")");
    Sql("Update FatTest Set " + cli + ", PdcDicIntenti = 9, TotDocum = 300");
    Sql("Update DdtTest Set PdcDicIntenti = 9, TotDocum = 200 Where Anno = 2026 And NumRif = 3");
    Sql("Update OrdVenTest Set " + cli + ", PdcDicIntenti = 9, TotDocum = 100, Stato = Null");
  }

  void Riparti() {
    TearDown();
    db_.reset();
    std::filesystem::remove(dir_.Percorso("ditta.db"));
    messaggi_.clear();
    SetUp();
  }

  void Colori(frmDdtTest& f, bool rosso) {
    for (int n : {312, 314, 316, 319}) EXPECT_EQ(f.lab(n).ForeColor(), rosso ? kRosso : kBlu) << n;
    EXPECT_EQ(f.label1(310).BackColor(), rosso ? G().glColoreErrore : f.mlColSfondoLabel1);
  }
};

TEST_F(DicIntenti, TheResidualDeductsWhatTheSettingSaysAndTheWarningComparesAllThree) {
  struct Caso {
    const char* dichiarato;
    const char* calcRes;
    double residuo;
    bool rosso;
  };
  const Caso casi[] = {
      {"1000", "O", 400, false}, {"1000", "", 400, false},  {"1000", "D", 500, false}, {"1000", "d", 500, false},
      {"1000", "F", 700, false}, {"1000", "f", 700, false}, {"600", "O", 0, false},    {"599.99", "O", -0.01, true},
      {"599.99", "F", 299.99, true},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::string(c.dichiarato) + " " + c.calcRes);
    Riparti();
    Utilizzi(c.dichiarato);
    frmDdtTest& f = Mostra(demo::kDdtModificabile);
    f.msDicIntentiCalcRes = c.calcRes;
    f.MostraPdcDicIntenti(true, false);
    EXPECT_EQ(f.txt(310).Text(), "9");
    EXPECT_EQ(f.lab(310).Caption(), "Prova");
    EXPECT_DOUBLE_EQ(Num(f.lab(312).Caption()), 300);
    EXPECT_DOUBLE_EQ(Num(f.lab(314).Caption()), 200);
    EXPECT_DOUBLE_EQ(Num(f.lab(316).Caption()), 100);
    EXPECT_DOUBLE_EQ(Num(f.lab(318).Caption()), Num(c.dichiarato));
    EXPECT_NEAR(Num(f.lab(319).Caption()), c.residuo, 1e-9) << f.lab(319).Caption();
    Colori(f, c.rosso);
    EXPECT_TRUE(messaggi_.empty()) << messaggi_.front();
  }
}

TEST_F(DicIntenti, TheDemoDdtFallsUnderTheCustomersFirstDeclaration) {
  frmDdtTest& f = Mostra(demo::kDdtModificabile);
  f.MostraPdcDicIntenti(true, false);
  EXPECT_EQ(f.txt(310).Text(), std::to_string(demo::kDicIntenti1));
  EXPECT_EQ(f.lab(310).Caption(), demo::kDescDicIntenti1);
  // Nothing used shows blank.
  EXPECT_EQ(f.lab(312).Caption(), "");
  EXPECT_EQ(f.lab(314).Caption(), "520,34");
  EXPECT_EQ(f.lab(316).Caption(), "");
  EXPECT_EQ(f.lab(318).Caption(), "1.000,00");
  EXPECT_EQ(f.lab(319).Caption(), "479,66");
  EXPECT_FALSE(f.lab(520).Caption().empty());
  Colori(f, false);

  // Moved under the smaller declaration and not saved: the DDT's own total
  // counts there, and it is too much.
  f.txt(310).SetText(std::to_string(demo::kDicIntenti2));
  f.MostraPdcDicIntenti(true, false);
  EXPECT_EQ(f.lab(310).Caption(), demo::kDescDicIntenti2);
  EXPECT_EQ(f.lab(314).Caption(), "520,34");
  EXPECT_EQ(f.lab(318).Caption(), "300,00");
  EXPECT_EQ(f.lab(319).Caption(), "-220,34");
  Colori(f, true);

  // A number the customer does not have: reported, its (empty) amounts shown.
  f.txt(310).SetText("7");
  f.MostraPdcDicIntenti(true, false);
  EXPECT_EQ(f.lab(310).Caption(), aiuti::kInesistente);
  EXPECT_EQ(f.lab(312).Caption(), "");
  EXPECT_EQ(f.lab(314).Caption(), "520,34");

  // No number: the text and amount of all the active declarations, in blue.
  f.txt(310).SetText("");
  f.MostraPdcDicIntenti(true, false);
  for (int n : {310, 312, 314, 316, 319}) EXPECT_TRUE(f.lab(n).Caption().empty()) << n;
  EXPECT_EQ(f.lab(318).Caption(), "1.300,00");
  EXPECT_FALSE(f.lab(520).Caption().empty());
  Colori(f, false);

  // No customer: every label of the frame empty.
  f.txt(80).SetText("");
  f.MostraPdcDicIntenti(true, false);
  for (int n : {310, 312, 314, 316, 318, 319, 520}) EXPECT_TRUE(f.lab(n).Caption().empty()) << n;
  EXPECT_TRUE(messaggi_.empty()) << messaggi_.front();
}

TEST_F(DicIntenti, OnlyANumberOtherThanTheStoredOneAddsTheDdtsTotal) {
  struct Caso {
    const char* memorizzato;  // DdtTest.PdcDicIntenti; nullptr Null
    const char* digitato;
    bool aggiunge;
  };
  const Caso casi[] = {
      {"1", "2", true}, {"1", "1", false}, {"1", " 1 ", false}, {"1", "", false},
      {"1", "0", false}, {nullptr, "2", false}, {"5", "7", true},
      {"1", "99999999999999999999", true},  // beyond any number: another one
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::string(c.memorizzato ? c.memorizzato : "Null") + " -> '" + c.digitato + "'");
    Riparti();
    Sql(std::string("Update DdtTest Set PdcDicIntenti = ") + (c.memorizzato ? c.memorizzato : "Null") +
        " Where Anno = 2026 And NumRif = 3");
    frmDdtTest& f = Mostra(demo::kDdtModificabile);
    f.lab(170).SetCaption("1.234,56");
    f.txt(310).SetText(c.digitato);
    int16_t passo = 0;
    EXPECT_DOUBLE_EQ(f.ImpCambiatoCodDic(passo), c.aggiunge ? 1234.56 : 0);
  }
  // A new DDT never counts its own total before the first save.
  Riparti();
  frmDdtTest& f = Testata();
  f.ogComPag().EseguiTasto("Nuovo");
  ASSERT_EQ(f.ogComPag().oiFlagOpe(), 2);
  f.lab(170).SetCaption("100");
  f.txt(310).SetText("2");
  int16_t passo = 0;
  EXPECT_DOUBLE_EQ(f.ImpCambiatoCodDic(passo), 0);
}


// Back from a window that changed the DDT's total and stored it, the frame
// shows the stored total at once: the expense window (a new expense row),
// the line window (a line's quantity, its totals committed with it). The
// DDT is the only one under declaration 1 (1.000,00 declared).
TEST_F(DicIntenti, TheFrameFollowsTheTotalStoredBackFromTheExpensesAndTheLines) {
  struct Caso {
    const char* nome;
    bool server;
    bool spese;  // else the lines
  };
  const Caso casi[] = {
      {"spese, SQLite", false, true},
      {"righe, SQLite", false, false},
      {"spese, server", true, true},
      {"righe, server", true, false},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    Riparti();
    std::unique_ptr<prova::DatabaseServer> srv;
    if (c.server && !ApriSuServer(srv)) {
      std::cout << "DDT_PG_CONNECT non impostata: casi sul server saltati\n";
      continue;
    }
    frmDdtTest& f = Mostra(demo::kDdtModificabile);
    f.MostraPdcDicIntenti(true, false);
    ASSERT_EQ(f.lab(314).Caption(), "520,34");
    ASSERT_EQ(f.lab(319).Caption(), "479,66");
    std::string chiave = "Standard", utente, varie, gestione = G().gsTipoDoc;
    int16_t nuovo = -1;
    ASSERT_EQ(prova::Blocca("S", static_cast<int32_t>(demo::kDdtModificabile), nuovo, -1, chiave, utente, gestione,
                            varie, {.tipo = G().gsTipoDoc, .nomeDoc = "il DDT"}),
              ComLock::kBloccoPreso);
    f.SetEnabled(false);
    if (c.spese) {
      // As the expense window leaves it: a new expense row stored.
      Sql("Insert Into DdtSpese (Anno, NumRif, Riga, Spesa, Iva, Importo, ImportoMin, ImportoMax, Percentuale, "
          "SoggRitAcc) Values (2026, 3, 9, 'STD', '22', 2.5, 0, 0, 0, 'N')");
      f.oiInDett = 2;
      std::vector<vb::Variant> nessuno;
      f.ChiamaPerNome("DopoGestSpese", nessuno);
    } else {
      // As the line window's commit leaves it: a line's quantity and the
      // header's totals stored together.
      Sql("Update DdtDett Set Qta = Qta + 1, ValTotale = ValTotale + ValUnitario Where Anno = 2026 And NumRif = 3 "
          "And RigDet = 1");
      f.ScriviTotaliRighe();
      f.oiInDett = 1;
      f.DopoGestDettaglio(true, true);
    }
    for (const auto& m : messaggi_) ADD_FAILURE() << m;
    const double totale = Num(Valore("Select TotDocum as T From DdtTest Where Anno = 2026 And NumRif = 3", "T"));
    ASSERT_GT(totale, 520.34);
    EXPECT_NEAR(Num(f.lab(170).Caption()), totale, 1e-9);
    EXPECT_NEAR(Num(f.lab(314).Caption()), totale, 1e-9) << f.lab(314).Caption();
    EXPECT_NEAR(Num(f.lab(319).Caption()), 1000 - totale, 1e-9) << f.lab(319).Caption();
    f.Unload();
  }
}

}  // namespace

namespace {

// The customer's declarations are offered as soon as the customer is typed
// on a new DDT, but only when there are some: a customer without any opens
// no look-up (an empty one would only have to be closed), and the number
// stays empty.
TEST_F(DicIntenti, ACustomerWithoutDeclarationsOpensNoLookUp) {
  frmDdtTest& f = Nuovo();
  ui::utente::Digita(f.txt(40), demo::kDocDdt);
  ui::utente::Premi(f, ui::vbKeyTab);
  // The headless bench throws on any window it is not told to expect.
  ASSERT_NO_THROW({
    ui::utente::Digita(f.txt(80), demo::kContoCliente1);
    ui::utente::Premi(f, ui::vbKeyTab);
  });
  EXPECT_FALSE(f.lab(80).Caption().empty());
  EXPECT_EQ(f.txt(310).Text(), "");
  EXPECT_EQ(f.lab(310).Caption(), "");
  for (const auto& m : messaggi_) EXPECT_EQ(m.find("Errore"), std::string::npos) << m;
}

}  // namespace
