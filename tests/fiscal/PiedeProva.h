/*
 * Turns a few lines of test code into database rows and runs the footer calculation over them.
 * SetUp writes the masters; a test then adds its expense codes, a header, lines and expenses, each
 * helper merging its defaults with the caller's overrides in Inserisci, which writes the values
 * through Letterale and executes the insert. Piede comes last, because it reads what the tables
 * hold at that moment, and hands back the calculator with its totals and errors. Year and document
 * number tie the rows of one document together.
 */
#pragma once
// A small company for the footer tests: a real SQLite file with the
// company schema, the masters the footer reads (currencies, VAT codes,
// document types, payment terms, stamp table, expense codes, one customer)
// and helpers that write the rows of one document. Company and personal
// parameters come from maps; messages are collected instead of shown.
#include <gtest/gtest.h>

#include "services/DittaProva.h"

#include <initializer_list>
#include <ostream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/Globali.h"
#include "fiscal/DichIntenti.h"
#include "fiscal/scCalcPiedeFat.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/Schema.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Currency.h"
#include "platform/linguaggio/MsgBox.h"
#include "platform/linguaggio/Testo.h"
#include "support/CartellaTemp.h"

namespace vb {
// Amounts in test failures as the program writes them.
inline void PrintTo(const Currency& c, std::ostream* os) { *os << c.ToString(); }
}  // namespace vb

namespace prova {

using Campi = std::vector<std::pair<std::string, vb::Variant>>;

// Takes the amount as text with a decimal point, so "77.47" or "30.005" does not pass through a
// binary fraction on its way to Currency.
inline vb::Currency C(const char* testo) { return vb::Currency::FromText(testo, true); }

// The services' company fixture, with the footer's own master data and the
// declarations-of-intent memory cleared around each test.
// How a footer is asked besides its DDT, by name.
struct OpzPiede {
  bool errNoDett = false;
  // Missing stands for an argument not passed, which is different from passing "N" or "S".
  vb::Variant addBolli = vb::Missing;
  double percRitAcc = -1;
};

class PiedeProva : public DittaProva {
 protected:
  // Shared by the rows' helpers and by Piede: a row written with another year would not belong to
  // the document being calculated.
  static constexpr int16_t kAnno = 2024;

  // The base class comes first because Anagrafiche needs its open database. The declarations'
  // memory is static and outlives a test, so amounts remembered from a previous database are
  // dropped before this one is used.
  void SetUp() override {
    DittaProva::SetUp();
    DichIntenti::AzzeraMemoria();
    Anagrafiche();
  }

  void TearDown() override {
    DichIntenti::AzzeraMemoria();
    DittaProva::TearDown();
  }

  // The type held by the variant decides how the value is written in SQL. Null and Empty become
  // Null, but an empty string stays a string, so {"Stato", ""} and {"Stato", vb::Null} store
  // different things. Integers and whatever else is not listed go through the Long form.
  static std::string Letterale(const vb::Variant& v) {
    const auto& fc = vb::FunzioniComuni::Istanza();
    if (v.IsNull() || v.IsEmpty()) return "Null";
    switch (v.VarType()) {
      case vb::vbString: return fc.ValoreSql(v, vb::vbString);
      case vb::vbDate: return fc.ValoreSql(v, vb::vbDate);
      case vb::vbCurrency: return fc.ValoreSql(v, vb::vbCurrency);
      case vb::vbDouble:
      case vb::vbSingle: return fc.ValoreSql(v, vb::vbDouble);
      default: return fc.ValoreSql(v, vb::vbLong);
    }
  }

  // One row; `sopra` replaces or adds to the defaults.
  void Inserisci(const std::string& tabella, Campi campi, const Campi& sopra = {}) {
    // `campi` is a copy, so the defaults of the caller are not altered. An override whose name is
    // already there replaces the value, a new one is appended; a name repeated in `sopra`
    // therefore ends as one column with its last value.
    for (const auto& [n, v] : sopra) {
      bool trovato = false;
      for (auto& [n2, v2] : campi)
        if (vb::UgualeTesto(n, n2)) {
          v2 = v;
          trovato = true;
        }
      if (!trovato) campi.emplace_back(n, v);
    }
    // Both lists grow in the same pass, which keeps the n-th value under the n-th column. At least
    // one field is needed for the statement to be valid.
    std::string colonne, valori;
    for (const auto& [n, v] : campi) {
      colonne += (colonne.empty() ? "" : ", ") + n;
      valori += (valori.empty() ? "" : ", ") + Letterale(v);
    }
    Sql("Insert Into " + tabella + " (" + colonne + ") Values (" + valori + ")");
  }

  // ---- the masters
  void Anagrafiche() {
    // The currencies range from zero to three decimals, to let tests exercise rounding other than
    // to cents.
    Inserisci("Monete", {{"Moneta", "Euro"}, {"Descrizione", "Euro"}, {"NumDec", 2}, {"NumDecGest", 3}});
    Inserisci("Monete", {{"Moneta", "L."}, {"Descrizione", "Lire"}, {"NumDec", 0}, {"NumDecGest", 0}});
    Inserisci("Monete", {{"Moneta", "USD"}, {"Descrizione", "Dollaro"}, {"NumDec", 2}, {"NumDecGest", 3}});
    Inserisci("Monete", {{"Moneta", "JPY3"}, {"Descrizione", "Tre decimali"}, {"NumDec", 3}, {"NumDecGest", 3}});
    Iva("22", 22, "1", "Iva 22%");
    Iva("10", 10, "1", "Iva 10%");
    Iva("4", 4, "1", "Iva 4%");
    // From here the codes have rate zero and differ by type and by the stamp flag, so a test can
    // pick a zero-rate code by how it is treated.
    Iva("E10", 0, "3", "Esente art.10", "S");
    Iva("ENB", 0, "2", "Non imponibile", "N");
    Iva("E15", 0, "4", "Escluso art.15", "S");
    Iva("FC", 0, "1", "Fuori campo");
    Inserisci("FattDocumenti", {{"FattDocumento", "DDT"}, {"Descrizione", "Ddt"}, {"Segno", "+"}});
    // The minus sign makes a document of this kind count as negative, as the used amounts of
    // declarations of intent do with returns.
    Inserisci("FattDocumenti", {{"FattDocumento", "RES"}, {"Descrizione", "Reso"}, {"Segno", "-"}});
    Inserisci("FattDocumenti",
              {{"FattDocumento", "MAR"}, {"Descrizione", "Margine"}, {"Segno", "+"}, {"RegimeMargine", "S"}});
    Inserisci("PagTipi", {{"PagTipo", "RD"}, {"TipoEffetto", "0"}, {"AddBolli", "N"}});
    Inserisci("PagTipi", {{"PagTipo", "RB"}, {"TipoEffetto", "1"}, {"AddBolli", "S"}});
    Inserisci("PagTipi", {{"PagTipo", "TR"}, {"TipoEffetto", "3"}, {"AddBolli", "S"}});
    Pagamento("RD", "RD", 0);
    Pagamento("RB1", "RB", 1);
    Pagamento("RB2", "RB", 2);
    Pagamento("TR1", "TR", 1);
    Pagamento("TR3", "TR", 3);
    // The one customer of these tests. Testata puts this same key on its headers, so a change here
    // must be made there too.
    Inserisci("PianoConti", {{"Gruppo", "01"}, {"Mastro", "02"}, {"Conto", "0003"}, {"Descrizione", "Cliente"},
                             {"RagSoc", "Cliente Prova"}});
    // The exempt code named here is one of the VAT codes written above. The bill brackets end at
    // 1000: the fourth and fifth limits are zero although their stamps have values.
    Inserisci("TaBolli", {{"CodEseBollo", "E15"},
                          {"GruppoBol", "60"},
                          {"MastroBol", "02"},
                          {"ContoBol", "0003"},
                          {"PercBolloTratte", 1.0},
                          {"MaxNoBollo", C("77.47")},
                          {"MaxNoBolloLire", C("150000")},
                          {"BolloEsente", C("2")},
                          {"BolloEsenteLire", C("4000")},
                          {"Arrotond", C("0.1")},
                          {"ArrotondLire", C("100")},
                          {"Sca1BolRB", C("100")},
                          {"Sca2BolRB", C("500")},
                          {"Sca3BolRB", C("1000")},
                          {"Sca4BolRB", C("0")},
                          {"Sca5BolRB", C("0")},
                          {"Bollo1RB", C("1")},
                          {"Bollo2RB", C("2")},
                          {"Bollo3RB", C("3")},
                          {"Bollo4RB", C("4")},
                          {"Bollo5RB", C("5")}});
  }

  // The short and memo descriptions are built from the code, so "22" gets "memo 22". Left out, the
  // stamp flag is stored as an empty string and not as Null.
  void Iva(const std::string& codice, double aliquota, const std::string& tipo, const std::string& descr,
           const std::string& applBolloEse = "") {
    Inserisci("TabIva", {{"Iva", codice},
                         {"Descrizione", descr},
                         {"DescrizioneBreve", codice},
                         {"DescrMemo", "memo " + codice},
                         {"Aliquota", aliquota},
                         {"TipoIva", tipo},
                         {"ApplBolloEse", applBolloEse}});
  }

  void Pagamento(const std::string& codice, const std::string& tipo, int numScad, const Campi& sopra = {}) {
    Inserisci("Pagamenti",
              {{"Pagamento", codice}, {"Descrizione", codice}, {"PagTipo", tipo}, {"NumScad", numScad},
               {"Decorrenza", "F"}, {"Periodicita", "M"}, {"TrattamIva", ""}, {"GiornoFisso", 0}, {"NumGGMM", 1}},
              sopra);
  }

  // An expense code: kind, VAT charge ("R" apportioned), account.
  void CodiceSpesa(const std::string& codice, const std::string& tipo, const Campi& sopra = {}) {
    // Codes share account 60/02/0001 unless told otherwise; give each its own "Conto" when a test
    // has to see them apart in the split by account.
    Inserisci("Spese",
              {{"Spesa", codice}, {"Descrizione", "Spesa " + codice}, {"TipoAddebito", tipo}, {"AddebitoIva", "N"},
               {"Iva", "22"}, {"Moneta", "Euro"}, {"Gruppo", "60"}, {"Mastro", "02"}, {"Conto", "0001"},
               {"RifStampa", codice}, {"SoggScontoPagam", "N"}, {"CassaPrev", "N"}},
              sopra);
  }

  // ---- one document (DDT tables unless told)
  void Testata(long numRif, const Campi& sopra = {}, const std::string& tabella = "DdtTest") {
    // No totals are written: a test that needs stored ones passes them in `sopra`. Another table
    // must have all the columns listed here.
    Inserisci(tabella,
              {{"Anno", kAnno}, {"NumRif", numRif}, {"DataRif", vb::Date::FromYmd(kAnno, 5, 20)},
               {"FattDocumento", "DDT"}, {"GruppoCli", "01"}, {"MastroCli", "02"}, {"ContoCli", "0003"},
               {"Moneta", "Euro"}, {"Pagamento", "RD"}, {"PrezziIvati", "N"}, {"Acconto", C("0")},
               {"PercRitAcc", 0.0}, {"Stato", ""}},
              sopra);
  }

  // A line of kind "A" of amount `importo` (quantity 1) under VAT `iva`.
  void Riga(long numRif, int rigDet, const std::string& iva, const char* importo, const Campi& sopra = {}) {
    RigaIn("DdtDett", numRif, rigDet, iva, importo, sopra);
  }
  // The same in another table.
  void RigaIn(const std::string& tabella, long numRif, int rigDet, const std::string& iva, const char* importo,
              const Campi& sopra = {}) {
    // Quantity is 1, so unit value and total are the same amount. Nothing is recomputed here: a
    // test that overrides "Qta" must also give a matching "ValTotale".
    Inserisci(tabella,
              {{"Anno", kAnno}, {"NumRif", numRif}, {"RigDet", rigDet}, {"RigLiv", rigDet}, {"TipoRiga", "A"},
               {"Articolo", "ART" + std::to_string(rigDet)}, {"Qta", 1.0}, {"ValUnitario", C(importo)},
               {"ValTotale", C(importo)}, {"Iva", iva}, {"GruppoVen", "60"}, {"MastroVen", "01"},
               {"ContoVen", "0001"}, {"Omaggio", "N"}, {"FlScontoPag", "S"}, {"SoggRitAcc", "N"}},
              sopra);
  }

  void Spesa(long numRif, int riga, const std::string& codice, const Campi& sopra = {},
             const std::string& tabella = "DdtSpese") {
    // The row carries its own VAT code, "22" by default, whatever the expense code's master says;
    // pass "Iva" in `sopra` for another. Amount and percentage start at zero, so a charge needs at
    // least one of them.
    Inserisci(tabella,
              {{"Anno", kAnno}, {"NumRif", numRif}, {"Riga", riga}, {"Spesa", codice}, {"Iva", "22"},
               {"Importo", C("0")}, {"ImportoMin", C("0")}, {"ImportoMax", C("0")}, {"Percentuale", 0.0},
               {"SoggRitAcc", "N"}},
              sopra);
  }

  // The footer of a DDT over the committed tables.
  std::unique_ptr<scCalcPiedeFat> Piede(long numRif, const OpzPiede& o = {}) {
    // The names bind by position, so they must stay in the order of OpzPiede's fields.
    const auto& [errNoDett, addBolli, percRitAcc] = o;
    auto p = std::make_unique<scCalcPiedeFat>();
    // The tables are fixed to the DDT ones; invoices and orders written through Testata are not
    // read here.
    p->osTabTesta = "DdtTest";
    p->osTabDett = "DdtDett";
    p->osTabLiv = "DdtLiv";
    p->osTabSpese = "DdtSpese";
    p->obErrNoDett = errNoDett;
    p->CalcPiedeFat({.piAnno = kAnno, .plNumRif = static_cast<int32_t>(numRif), .pdPercRitAcc = percRitAcc,
                     .pvAddBolli = addBolli});
    // The calculator is returned even when it found errors, so check oiNumErrori before relying on
    // its totals. The caller owns it.
    return p;
  }
};

}  // namespace prova
