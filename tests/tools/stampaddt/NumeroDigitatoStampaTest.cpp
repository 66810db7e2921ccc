// The header's check of a printed number typed by hand reads the numerator
// the prints moved: right after prints, in a new year, and for a real
// duplicate.
#include "startup/Banco.h"

#include "ddt/header/frmDdtTest.h"
#include "platform/dati/ServerDiProva.h"
#include "tools/stampaddt/StampaDdt.h"

using prova::Banco;

namespace {

namespace demo = dati::demo;

enum class Archivio { SQLite, Server };

const char* const kOltre = "Attenzione: Dati successivi a quelli contenuti nel numeratore:\r\nNumero: ";
const char* const kDoppio = "Attenzione: Esiste un altro documento con stesso prefisso, numero e anno documento";
const char* const kSenzaNumeratore =
    "Attenzione: Numeratore non ancora creato per questo prefisso e nell'anno di stampa richiesto";

// The demo company (its numerator: number 2 of 20/11/2026), on a SQLite
// file and on the PostgreSQL test server.
class NumeroDigitato : public Banco, public ::testing::WithParamInterface<Archivio> {
 protected:
  void SetUp() override {
    if (GetParam() == Archivio::Server && !DittaSuServer())
      GTEST_SKIP() << "DDT_PG_CONNECT non impostata: nessun server di prova";
    Banco::SetUp();
    altriParametri_ = std::string(kParametriDdt);
    avvio::RegistraFormProgramma();
    Avvia(false);
  }

  long Stampa(long anno, long numRif, const vb::Date& data) {
    return stampaddt::NumeraDdt(*G().goDbAzienda, G().gsConnAzienda, static_cast<int>(anno), numRif, data);
  }

  struct Caso {
    const char* anno;
    const char* numRif;
    const char* numero;
    const char* data;
    bool nonVale;
    std::string messaggio;
  };
  // The header of DDT anno/numRif with the number typed, checked as its
  // save checks it; a duplicate is not confirmed.
  void Controlla(const std::vector<Caso>& casi) {
    frmDdtTest& f = FrmDdtTest();
    // The boxes given back as they were: the header outlives the test in
    // this process, and the next one finds them as it left them.
    std::vector<std::pair<int, std::string>> prima;
    for (int campo : {10, 20, 50, 60, 70}) prima.emplace_back(campo, f.txt(campo).Text());
    const bool nonContr = f.mbNonContrSucc;
    for (const Caso& c : casi) {
      SCOPED_TRACE(std::string(c.anno) + "/" + c.numRif + ": " + c.numero + " del " + c.data);
      f.txt(20).SetText(c.anno);
      f.txt(10).SetText(c.numRif);
      f.txt(50).SetText("");
      f.txt(60).SetText(c.numero);
      f.txt(70).SetText(c.data);
      f.mbNonContrSucc = false;
      messaggi_.clear();
      risposteMsg_.assign(1, 2);
      EXPECT_EQ(f.NonValeNumDoc(), c.nonVale);
      EXPECT_EQ(vb::Join(messaggi_, " / "), c.messaggio);
      risposteMsg_.clear();
    }
    for (const auto& [campo, testo] : prima) f.txt(campo).SetText(testo);
    f.mbNonContrSucc = nonContr;
  }
};

}  // namespace

TEST_P(NumeroDigitato, TheTypedNumberIsCheckedAgainstWhatThePrintsGave) {
  ASSERT_TRUE(FrmDdtTest().Caricata());
  // DDT 3 printed on the last day of the year: number 3.
  EXPECT_EQ(Stampa(2026, demo::kDdtModificabile, vb::Date::FromYmd(2026, 12, 31)), 3);
  Controlla({
      {"2026", "4", "4", "31/12/2026", true, std::string(kOltre) + "3\r\nData: 31/12/2026"},
      {"2026", "4", "3", "31/12/2026", true, kDoppio},
      {"2026", "4", "3", "30/12/2026", true, kDoppio},
      {"2026", "3", "3", "31/12/2026", false, ""},
      // Nothing printed yet in the new year.
      {"2026", "4", "1", "01/01/2027", true, kSenzaNumeratore},
  });
  // DDT 4, of 2026, printed on the first day of 2027: number 1 of 2027.
  EXPECT_EQ(Stampa(2026, demo::kDdtInterno, vb::Date::FromYmd(2027, 1, 1)), 1);
  Controlla({
      {"2026", "4", "1", "01/01/2027", false, ""},
      {"2027", "1", "1", "01/01/2027", true, kDoppio},
      {"2027", "1", "2", "01/01/2027", true, std::string(kOltre) + "1\r\nData: 01/01/2027"},
      {"2027", "1", "1", "02/01/2027", true, std::string(kOltre) + "1\r\nData: 01/01/2027"},
      // Last year's numerator as the last print of that year left it.
      {"2027", "1", "4", "31/12/2026", true, std::string(kOltre) + "3\r\nData: 31/12/2026"},
  });
}

INSTANTIATE_TEST_SUITE_P(Motori, NumeroDigitato, ::testing::Values(Archivio::SQLite, Archivio::Server),
                         [](const ::testing::TestParamInfo<Archivio>& i) {
                           return std::string(i.param == Archivio::SQLite ? "SQLite" : "Server");
                         });
