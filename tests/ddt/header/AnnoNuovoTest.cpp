// The year of a new DDT is its date's, however it was begun: on the first
// working day of a year, with a DDT of the old year shown, "Nuovo", "Varia
// campi chiave" with 0 and "Duplica" store the DDT dated in the new year
// under that year, numbered in its series, and the print program numbers
// it in the new year's series. A date typed takes the year with it; a
// number given for another year than the date's is refused naming both.
// On a SQLite file and on the test server.
#include <iostream>
#include <memory>
#include <string>

#include "ddt/header/GanciProva.h"
#include "ddt/lines/frmDDTDett.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/ui/Headless.h"
#include "services/ComLock.h"
#include "tools/stampaddt/StampaDdt.h"

namespace {

namespace demo = dati::demo;
namespace utente = ui::utente;

class AnnoNuovo : public prova::GanciProva {
 protected:
  void SetUp() override {
    GanciProva::SetUp();
    if (IsSkipped()) return;
    G().gtDataLavoro = vb::Date::FromYmd(2027, 1, 1);
  }

  void TearDown() override {
    if (frmDDTDett::Creata() && frmDDTDett::Istanza().Caricata()) frmDDTDett::Istanza().Unload();
    frmDDTDett::Rilascia();
    ComLock::SbloccaDoc();
    GanciProva::TearDown();
  }

  // The DDTs of the old year dated in its last December days.
  void Dicembre() {
    Sql("Update DdtTest Set DataRif = " +
        vb::FC().ValoreSql(vb::Variant(vb::Date::FromYmd(2026, 12, 30)), vb::vbDate) + " Where Anno = 2026");
  }

  // Back to the key from whatever the window shows, then the DDT of 2026.
  void MostraDicembre(frmDdtTest& f, long numRif) {
    if (f.ogComPag().oiFlagOpe() != 0) Lascia(f);
    Mostra(f, numRif);
    ASSERT_EQ(f.txt(30).Text(), "30/12/2026");
  }

  // The customer, the rate and the store of a new DDT, as GanciProva's
  // Nuovo fills them.
  static void Compila(frmDdtTest& f) {
    f.C("TasPagine").SetSelectedTab(1);
    f.txt(80).SetText(std::string(demo::kGruppoClienti) + "-" + demo::kMastroClienti + "-" + demo::kCliente3);
    if (f.txt(410).Text().empty()) f.txt(410).SetText("1");
    if (f.txt(290).Text().empty()) f.txt(290).SetText(demo::kMagCentrale);
  }

  std::string Prossimo(int anno) {
    return std::to_string(
        vb::FC().ValLong(vb::Variant(Valore("Select Max(NumRif) As V from DdtTest Where Anno = " +
                                            std::to_string(anno))),
                         true) +
        1);
  }
};

TEST_F(AnnoNuovo, ANewDdtOnTheFirstDayOfTheYearIsStoredNumberedAndPrintedInIt) {
  enum class Modo { Nuovo, VariaChiave, Duplica, DataDigitata };
  struct Caso {
    const char* nome;
    Modo modo;
    const char* data;
    int anno;
  };
  const Caso casi[] = {
      {"Nuovo", Modo::Nuovo, "01/01/2027", 2027},
      {"Varia campi chiave, 0", Modo::VariaChiave, "01/01/2027", 2027},
      // A late DDT of December: the date typed takes the year back.
      {"data digitata", Modo::DataDigitata, "31/12/2026", 2026},
      {"Duplica", Modo::Duplica, "01/01/2027", 2027},
  };
  std::unique_ptr<prova::DatabaseServer> server;
  for (bool suServer : {false, true}) {
    SCOPED_TRACE(suServer ? "server" : "SQLite");
    if (suServer) {
      ChiudiTestata();
      if (!ApriSuServer(server)) {
        std::cout << "DDT_PG_CONNECT non impostata: il caso sul server saltato\n";
        continue;
      }
    }
    Dicembre();
    frmDdtTest& f = Finestra();
    long stampato = 0;
    for (const Caso& c : casi) {
      SCOPED_TRACE(c.nome);
      const std::string anno = std::to_string(c.anno);
      const std::string numero = Prossimo(c.anno);
      MostraDicembre(f, c.modo == Modo::Duplica ? demo::kDdtStampato : demo::kDdtModificabile);
      messaggi_.clear();
      switch (c.modo) {
        case Modo::Nuovo:
          f.ogComPag().EseguiTasto("Nuovo");
          break;
        case Modo::VariaChiave:
        case Modo::DataDigitata:
          Lascia(f);
          ASSERT_EQ(f.txt(20).Text(), "2026");
          f.txt(10).SetText("0");
          f.ogComPag().EseguiTasto("Ricerca");
          break;
        case Modo::Duplica:
          risposte_ = {1};
          ASSERT_TRUE(f.ConfermaDupl());
          messaggi_.clear();
          f.ogComPag().EseguiTasto("Duplica");
          ASSERT_EQ(f.ogComPag().oiFlagOpe(), 3) << vb::Join(messaggi_, " / ");
          // What the window shows of the copy before it is stored.
          EXPECT_EQ(f.txt(20).Text(), anno);
          EXPECT_EQ(f.txt(30).Text(), c.data);
          EXPECT_EQ(f.txt(10).Text(), numero);
          f.C("TimDupl").SetEnabled(false);
          f.ogComPag().EseguiTasto("Duplica");
          break;
      }
      if (c.modo != Modo::Duplica) {
        ASSERT_EQ(f.ogComPag().oiFlagOpe(), 2) << vb::Join(messaggi_, " / ");
        // The header tells the year of the date it shows, before any save.
        EXPECT_EQ(f.txt(30).Text(), "01/01/2027");
        EXPECT_EQ(f.txt(20).Text(), "2027");
        if (c.modo == Modo::DataDigitata) {
          f.C("TasPagine").SetSelectedTab(1);
          ASSERT_TRUE(utente::Fuoco(f.txt(30)));
          utente::Digita(f.txt(30), c.data);
          ASSERT_TRUE(utente::Fuoco(f.txt(90)));
          EXPECT_EQ(f.txt(20).Text(), anno);
        }
        Compila(f);
        f.ogComPag().EseguiTasto("Salva");
      }
      for (const auto& m : messaggi_) ADD_FAILURE() << m;
      // The copy opens its lines over the header: they go first.
      if (frmDDTDett::Creata() && frmDDTDett::Istanza().Caricata()) frmDDTDett::Istanza().Unload();
      ASSERT_EQ(f.ogComPag().oiFlagOpe(), 1);
      EXPECT_EQ(f.txt(20).Text(), anno);
      EXPECT_EQ(f.txt(10).Text(), numero);
      EXPECT_EQ(f.txt(30).Text(), c.data);
      const std::string chiave = " from DdtTest Where Anno = " + anno + " And NumRif = " + numero;
      EXPECT_EQ(Valore("Select year(DataRif) As V" + chiave), anno);
      EXPECT_EQ(Valore("Select Count(*) As V from DdtTest Where Anno <> year(DataRif)"), "0");
      if (c.anno != 2027) continue;
      // The print program, on the same first day, numbers it in the series
      // of its year.
      ComLock::SbloccaDoc();
      const long n = stampaddt::NumeraDdt(*db_, conn_, c.anno, vb::FC().ValLong(vb::Variant(numero)),
                                       G().gtDataLavoro);
      EXPECT_EQ(n, ++stampato);
      EXPECT_EQ(Valore("Select NumDoc As V" + chiave), std::to_string(n));
      EXPECT_EQ(Valore("Select year(DataDoc) As V" + chiave), "2027");
      EXPECT_EQ(Valore("Select Numero As V from NumerDdt Where Anno = 2027"), std::to_string(n));
    }
    ChiudiTestata();
  }
  db_.reset();
}

// A number the user gave a new DDT keeps the year it was given for: a date
// of another year is refused at the save, the message naming both, nothing
// stored. The number the window proposed goes with the date.
TEST_F(AnnoNuovo, ANumberGivenForAnotherYearThanTheDatesIsRefusedNamingBoth) {
  Dicembre();
  frmDdtTest& f = Finestra();
  MostraDicembre(f, demo::kDdtModificabile);
  f.ogComPag().EseguiTasto("Nuovo");
  ASSERT_EQ(f.ogComPag().oiFlagOpe(), 2);
  Compila(f);
  f.txt(20).SetText("2026");
  f.txt(10).SetText("9");
  messaggi_.clear();
  f.ogComPag().EseguiTasto("Salva");
  const std::string motivo = "Data non valida: la data 01/01/2027 è del 2027, il DDT dell'anno 2026";
  ASSERT_EQ(messaggi_.size(), 1u) << vb::Join(messaggi_, " / ");
  EXPECT_EQ(messaggi_.front(), motivo);
  EXPECT_EQ(f.C("staMessaggi").Elem("Messaggio").Caption, motivo);
  EXPECT_EQ(f.ogComPag().oiFlagOpe(), 2);
  EXPECT_EQ(Valore("Select Count(*) As V from DdtTest Where Anno = 2026 And NumRif = 9"), "0");

  // The date typed in the number's year: stored so.
  f.C("TasPagine").SetSelectedTab(1);
  ASSERT_TRUE(utente::Fuoco(f.txt(30)));
  utente::Digita(f.txt(30), "31/12/2026");
  ASSERT_TRUE(utente::Fuoco(f.txt(90)));
  messaggi_.clear();
  f.ogComPag().EseguiTasto("Salva");
  for (const auto& m : messaggi_) ADD_FAILURE() << m;
  EXPECT_EQ(f.ogComPag().oiFlagOpe(), 1);
  EXPECT_EQ(Valore("Select year(DataRif) As V from DdtTest Where Anno = 2026 And NumRif = 9"), "2026");

  // A number the window proposed for 2026 (a save refused after it was
  // taken) is given back when the date moves the DDT to 2027.
  Lascia(f);
  f.txt(20).SetText("2026");
  f.txt(10).SetText("0");
  f.ogComPag().EseguiTasto("Ricerca");
  ASSERT_EQ(f.ogComPag().oiFlagOpe(), 2);
  ASSERT_TRUE(utente::Fuoco(f.txt(30)));
  utente::Digita(f.txt(30), "31/12/2026");
  ASSERT_TRUE(utente::Fuoco(f.txt(90)));
  ASSERT_EQ(f.txt(20).Text(), "2026");
  f.RicUltNum(-1);
  ASSERT_EQ(f.txt(10).Text(), "10");
  ASSERT_TRUE(utente::Fuoco(f.txt(30)));
  utente::Digita(f.txt(30), "01/01/2027");
  ASSERT_TRUE(utente::Fuoco(f.txt(90)));
  EXPECT_EQ(f.txt(20).Text(), "2027");
  EXPECT_EQ(f.txt(10).Text(), "0");
  Compila(f);
  messaggi_.clear();
  f.ogComPag().EseguiTasto("Salva");
  for (const auto& m : messaggi_) ADD_FAILURE() << m;
  EXPECT_EQ(f.ogComPag().oiFlagOpe(), 1);
  EXPECT_EQ(f.txt(20).Text(), "2027");
  EXPECT_EQ(f.txt(10).Text(), "1");
}

// A year the user types with the number 0 is the new DDT's, not the
// working date's: the header keeps it, and the default date of another
// year is refused at the save naming both, nothing stored. A late DDT of
// last year (the year typed, then its date) is stored and numbered in it.
// The year kept from the DDT shown before ("Varia campi chiave") is no
// year typed: it still gives way to the date's (the first test above);
// the same year typed over it is. Typed as the user types, the number
// confirmed by "Ricerca" or by Enter, on a SQLite file and on the test
// server.
TEST_F(AnnoNuovo, AYearTypedWithTheNumberZeroIsKeptAndADateOfAnotherRefused) {
  struct Caso {
    const char* nome;
    vb::Date lavoro;
    long sopra;  // the DDT of 2026 shown before, left by "Varia campi chiave"; 0 none
    const char* anno;
    const char* dataPredefinita;
    const char* rifiuto;
    const char* dataDigitata;  // then typed and saved; "" none
    bool invio = false;        // the number confirmed by Enter, not "Ricerca"
  };
  const Caso casi[] = {
      {"2025 con data di lavoro 10/06/2024", vb::Date::FromYmd(2024, 6, 10), 0, "2025", "10/06/2024",
       "Data non valida: la data 10/06/2024 è del 2024, il DDT dell'anno 2025", ""},
      {"DDT in ritardo del 2026 a gennaio", vb::Date::FromYmd(2027, 1, 10), 0, "2026", "10/01/2027",
       "Data non valida: la data 10/01/2027 è del 2027, il DDT dell'anno 2026", "30/12/2026"},
      {"2025 su un DDT del 2026 mostrato", vb::Date::FromYmd(2027, 1, 10), demo::kDdtModificabile, "2025",
       "10/01/2027", "Data non valida: la data 10/01/2027 è del 2027, il DDT dell'anno 2025", "31/12/2025"},
      // The box held 2026 already, from the DDT shown: typed, it is the user's.
      {"2026 digitato uguale su un DDT del 2026 mostrato", vb::Date::FromYmd(2027, 1, 2), demo::kDdtInterno,
       "2026", "02/01/2027", "Data non valida: la data 02/01/2027 è del 2027, il DDT dell'anno 2026", "31/12/2026",
       true},
  };
  std::unique_ptr<prova::DatabaseServer> server;
  for (bool suServer : {false, true}) {
    SCOPED_TRACE(suServer ? "server" : "SQLite");
    if (suServer) {
      ChiudiTestata();
      if (!ApriSuServer(server)) {
        std::cout << "DDT_PG_CONNECT non impostata: il caso sul server saltato\n";
        continue;
      }
    }
    for (const Caso& c : casi) {
      SCOPED_TRACE(c.nome);
      ChiudiTestata();
      G().gtDataLavoro = c.lavoro;
      frmDdtTest& f = Finestra();
      if (c.sopra != 0) {
        Mostra(f, c.sopra);
        Lascia(f);
        ASSERT_EQ(f.txt(20).Text(), "2026");
      }
      const std::string prima = Valore("Select Count(*) As V from DdtTest");
      ASSERT_TRUE(utente::Fuoco(f.txt(20)));
      utente::Digita(f.txt(20), c.anno);
      ASSERT_TRUE(utente::Fuoco(f.txt(10)));
      utente::Digita(f.txt(10), "0");
      messaggi_.clear();
      if (c.invio) utente::Premi(f, ui::vbKeyReturn);
      else utente::BottoneBarra(f.C("tolComPag"), "Ricerca");
      ASSERT_EQ(f.ogComPag().oiFlagOpe(), 2) << vb::Join(messaggi_, " / ");
      EXPECT_EQ(f.txt(20).Text(), c.anno);
      EXPECT_EQ(f.txt(30).Text(), c.dataPredefinita);
      Compila(f);
      messaggi_.clear();
      f.ogComPag().EseguiTasto("Salva");
      ASSERT_EQ(messaggi_.size(), 1u) << vb::Join(messaggi_, " / ");
      EXPECT_EQ(messaggi_.front(), c.rifiuto);
      EXPECT_EQ(f.ogComPag().oiFlagOpe(), 2);
      EXPECT_EQ(f.txt(20).Text(), c.anno);
      EXPECT_EQ(Valore("Select Count(*) As V from DdtTest"), prima);
      if (std::string(c.dataDigitata).empty()) continue;
      f.C("TasPagine").SetSelectedTab(1);
      ASSERT_TRUE(utente::Fuoco(f.txt(30)));
      utente::Digita(f.txt(30), c.dataDigitata);
      ASSERT_TRUE(utente::Fuoco(f.txt(90)));
      EXPECT_EQ(f.txt(20).Text(), c.anno);
      const std::string numero = Prossimo(std::stoi(c.anno));
      messaggi_.clear();
      f.ogComPag().EseguiTasto("Salva");
      for (const auto& m : messaggi_) ADD_FAILURE() << m;
      if (frmDDTDett::Creata() && frmDDTDett::Istanza().Caricata()) frmDDTDett::Istanza().Unload();
      ASSERT_EQ(f.ogComPag().oiFlagOpe(), 1);
      EXPECT_EQ(f.txt(20).Text(), c.anno);
      EXPECT_EQ(f.txt(10).Text(), numero);
      EXPECT_EQ(Valore("Select year(DataRif) As V from DdtTest Where Anno = " + std::string(c.anno) +
                       " And NumRif = " + numero),
                c.anno);
      ComLock::SbloccaDoc();
    }
    ChiudiTestata();
  }
  db_.reset();
}

}  // namespace
