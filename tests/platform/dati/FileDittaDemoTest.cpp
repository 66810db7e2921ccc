// The data files of the demo company: the two layouts, Null and the empty
// text, quoted values, values typed by their column, lire worked out from
// euro, and mistakes named by file and line.
#include <gtest/gtest.h>

#include <string>

#include "platform/dati/DittaDemo.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/GestRecordset.h"
#include "platform/dati/Schema.h"
#include "platform/linguaggio/Errore.h"
#include "support/CartellaTemp.h"
#include "support/Errori.h"

namespace {

// Each test runs on its own fixture object, so its rows go into a database newly created in SetUp
// with the SchemaDitta tables and never meet those of another test.
class FileDittaDemoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    k_ = db_.CreaDatabase(dir_.Percorso("ditta.db"));
    dati::CreaSchema(db_.Motore(k_), dati::SchemaDitta());
  }

  // The text is handed over as the content of a file called Prova.txt, which is why that name
  // appears in every message expected by ErroriConFileERiga.
  void Scrivi(const std::string& testo) { dati::ScriviFileDemo(db_, k_, {"Prova.txt", testo}); }

  // One field of the only row `sql` reads, Null as "Null", with its kind.
  std::string Campo(const std::string& sql, const std::string& campo) {
    // The result is the VB type number, a colon and the text: 5 is Double, 6 Currency, 7 Date, 8
    // String. A value with the right text but the wrong column type therefore still fails its
    // test.
    dati::GestRecordset rs;
    const std::string r = rs.ApriRecordset(db_, k_, "", sql);
    EXPECT_EQ(rs.NumRecord(r), 1);
    // LeggiCampoNull is needed here because LeggiCampo turns Null into empty text, and the tests
    // must tell the two apart.
    const vb::Variant v = rs.LeggiCampoNull(r, campo);
    rs.ChiudiRecordset(r);
    return v.IsNull() ? "Null" : std::to_string(static_cast<int>(v.VarType())) + ":" + v.ToString();
  }

  // Checks the error number on the way and returns only the description, so that callers compare
  // the file name, the line and the reason in one string.
  std::string Errore(const std::string& testo) {
    std::string descrizione;
    EXPECT_EQ(prova::NumeroErrore([&] { Scrivi(testo); }, &descrizione), vb::ErrChiamataNonValida);
    return descrizione;
  }

  // Members are destroyed in reverse order, so db_ goes before the folder object that holds its
  // file. Keep dir_ declared first.
  prova::CartellaTemp dir_{"filedemo"};
  dati::GestDatabase db_;
  std::string k_;
};

TEST_F(FileDittaDemoTest, GrigliaConNullTestoVuotoEApici) {
  // A blank cell (A02) is Null, while a pair of quotes (A03) is empty text. Inside quotes the bar
  // and the outer spaces belong to the value (A04) and a doubled quote stands for one (A05); a
  // quote in the middle of a bare word is an ordinary character (A06).
  Scrivi(
      "# a remark\n"
      "[Agenti]\n"
      "Agente | RagSoc                | Provv\n"
      "A01    | Ferri Marco           | 5.5\n"
      "A02    |                       | 3\n"
      "A03    | ''                    |\n"
      "A04    | ' Rossi | Bianchi '   | 0\n"
      "A05    | 'D''Angelo'           | 1\n"
      "A06    | Dell'Orto             | 2\n");
  // The file writes decimals with a point, but ToString gives a comma, hence 5.5 in and 5,5 out.
  EXPECT_EQ(Campo("Select * from Agenti Where Agente = 'A01'", "Provv"), "5:5,5");
  EXPECT_EQ(Campo("Select * from Agenti Where Agente = 'A02'", "RagSoc"), "Null");
  EXPECT_EQ(Campo("Select * from Agenti Where Agente = 'A03'", "RagSoc"), "8:");
  EXPECT_EQ(Campo("Select * from Agenti Where Agente = 'A03'", "Provv"), "Null");
  EXPECT_EQ(Campo("Select * from Agenti Where Agente = 'A04'", "RagSoc"), "8: Rossi | Bianchi ");
  EXPECT_EQ(Campo("Select * from Agenti Where Agente = 'A05'", "RagSoc"), "8:D'Angelo");
  EXPECT_EQ(Campo("Select * from Agenti Where Agente = 'A06'", "RagSoc"), "8:Dell'Orto");
}

TEST_F(FileDittaDemoTest, BlocchiConDateOreImportiELire) {
  // In the block layout a blank line ends one row and starts the next, so DdtTest gets rows 7 and
  // 8. A new section header also ends the row before it, and both layouts can share one file.
  Scrivi(
      "[DdtTest]\n"
      "Anno            = 2026\n"
      "NumRif          = 7\n"
      "DataRif         = 2026-11-05\n"
      "OraInizioTrasp  = 09:30\n"
      "TotMerce        = 12.50\n"
      "\n"
      "Anno            = 2026\n"
      "NumRif          = 8\n"
      "DataRif         =\n"
      "\n"
      "[Spese]\n"
      "Spesa | Importo | ImportoLire\n"
      "X1    | 12.50   | lire\n"
      "[DdtDett]\n"
      "Anno      = 2026\n"
      "NumRif    = 7\n"
      "RigDet    = 1\n"
      "RigLiv    = 1\n"
      "ValEuro   = -0.01\n"
      "ValLire   = lire\n");
  const std::string ddt7 = "Select * from DdtTest Where NumRif = 7";
  EXPECT_EQ(Campo(ddt7, "DataRif"), "7:05/11/2026");
  // A time without a date is stored in the Date kind and prints with seconds and no day.
  EXPECT_EQ(Campo(ddt7, "OraInizioTrasp"), "7:09:30:00");
  EXPECT_EQ(Campo(ddt7, "TotMerce"), "6:12,5");
  EXPECT_EQ(Campo("Select * from DdtTest Where NumRif = 8", "DataRif"), "Null");
  // 12.50 x 1936.27 = 24203.375; -0.01 x 1936.27 = -19.3627: halves and
  // more away from zero.
  EXPECT_EQ(Campo("Select * from Spese", "ImportoLire"), "6:24203");
  EXPECT_EQ(Campo("Select * from DdtDett", "ValLire"), "6:-19");
}

TEST_F(FileDittaDemoTest, ErroriConFileERiga) {
  EXPECT_EQ(Errore("[Agenti]\nAgente | Provv\nA01 | 5\n[Sconosciuta]\nX | Y\n1 | 2\n"),
            "Ditta dimostrativa, Prova.txt riga 6: tabella sconosciuta: Sconosciuta");
  EXPECT_EQ(Errore("[Agenti]\nAgente = A01\nPrxovv = 5\n"),
            "Ditta dimostrativa, Prova.txt riga 3: colonna sconosciuta: Agenti.Prxovv");
  EXPECT_EQ(Errore("[Agenti]\nAgente | Provv\nA01 | 5 | 6\n"),
            "Ditta dimostrativa, Prova.txt riga 3: 3 valori per 2 colonne");
  EXPECT_EQ(Errore("[Agenti]\nAgente | Provv\nA01 | cinque\n"),
            "Ditta dimostrativa, Prova.txt riga 3: numero non valido: cinque");
  // Dates in the file must be year first; the day-first form is refused even though it is how a
  // stored date prints.
  EXPECT_EQ(Errore("[DdtTest]\nAnno = 2026\nNumRif = 1\nDataRif = 05/11/2026\n"),
            "Ditta dimostrativa, Prova.txt riga 4: data non valida (aaaa-mm-gg): 05/11/2026");
  // The word lire asks for a value worked out from the euro column of the same row, so without
  // Prezzo there is nothing to convert.
  EXPECT_EQ(Errore("[ArtListini]\nArticolo = X\nPrezzoLire = lire\n"),
            "Ditta dimostrativa, Prova.txt riga 3: PrezzoLire in lire senza la colonna in euro Prezzo nella stessa riga");
  EXPECT_EQ(Errore("[Agenti]\nAgente | RagSoc\nA01 | 'Rossi\n"),
            "Ditta dimostrativa, Prova.txt riga 3: apice non chiuso");
  EXPECT_EQ(Errore("Agente | Provv\n"), "Ditta dimostrativa, Prova.txt riga 1: riga fuori da una sezione [Tabella]");
}

}  // namespace
