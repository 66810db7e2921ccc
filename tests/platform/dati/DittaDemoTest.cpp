/*
 * Fills a fresh company database with the demo data, then reads it back through the data layer to
 * prove that the documents agree with their lines, levels, movements and stock. The same checks
 * run on SQLite and on the server, after the schema is created and the demo company is written, in
 * that order. Most reads go through one helper that turns a query into rows of named values, with
 * a count built on top of it. Totals are worked out again from the lines and compared both with
 * the stored heading and with the constants other tests use. A second creation, or one over
 * existing masters, must be refused and change nothing.
 */
#include "platform/dati/DittaDemo.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/dati/GestDatabase.h"
#include "platform/dati/GestRecordset.h"
#include "platform/dati/Schema.h"
#include "platform/dati/ServerDiProva.h"
#include "platform/linguaggio/Currency.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Testo.h"
#include "platform/linguaggio/Variant.h"
#include "support/CartellaTemp.h"

namespace {

using namespace dati::demo;
using Riga = std::map<std::string, vb::Variant>;

// The rows of a query, each field read the program's way (Null as "" or 0).
std::vector<Riga> Leggi(dati::GestDatabase& db, const std::string& k, const std::string& sql,
                        const std::vector<std::string>& campi) {
  // The recordset lives only for this call: the rows are copied out, so callers can run further
  // queries while looping over the result. A query without rows gives an empty vector. The map
  // keys are the names in campi exactly as spelled there, and callers must use the same spelling
  // with at().
  dati::GestRecordset rs;
  const std::string r = rs.ApriRecordset(db, k, "", sql);
  std::vector<Riga> out;
  while (!rs.FineRec(r)) {
    Riga x;
    for (const auto& c : campi) x[c] = rs.LeggiCampo(r, c);
    out.push_back(std::move(x));
    rs.ProssimoRec(r);
  }
  rs.ChiudiRecordset(r);
  return out;
}

// daWhere is pasted after "from": a table name, with its Where clause if one is needed. Count(*)
// without grouping gives one row even when nothing matches, so at(0) holds and the answer is then
// 0.
long Conta(dati::GestDatabase& db, const std::string& k, const std::string& daWhere) {
  return Leggi(db, k, "Select Count(*) as N from " + daWhere, {"N"}).at(0).at("N").ToLong();
}

// Hundredths of an amount column (the demo's amounts have two decimals).
int64_t Cent(const vb::Variant& v) {
  // Raw counts ten-thousandths: 12.34 is 123400 and becomes 1234, while 12.345 is 123450, leaves a
  // remainder of 50 and fails the check. The failure does not stop the caller, which goes on with
  // the truncated value.
  const int64_t raw = v.ToCurrency().Raw();
  EXPECT_EQ(raw % 100, 0) << "importo con più di due decimali: " << v.ToString();
  return raw / 100;
}
// For the expected amounts written as double. Passing through Currency puts them on the same
// whole-number scale as the columns; multiplying by 100 and cutting would turn 0.29 into 28.
int64_t Cent(double d) { return vb::Currency::FromDouble(d).Raw() / 100; }

std::string Anno() { return std::to_string(kAnno); }

// Rebuilds a document's totals from its rows in whole hundredths, so sums compare exactly. The
// checks run in two steps: the stored heading against the rows, then the rows against the expected
// constants. An ASSERT here leaves only this function, and the documents after it are still
// checked.
void VerificaTotali(dati::GestDatabase& db, const std::string& k, const TotaliDdt& atteso, int64_t esenteAtteso) {
  SCOPED_TRACE("DDT " + std::to_string(atteso.numRif));
  const std::string doc = " Anno = " + Anno() + " And NumRif = " + std::to_string(atteso.numRif);
  const auto t = Leggi(db, k, "Select * from DdtTest Where" + doc,
                       {"TotMerce", "TotSpese", "TotImpon", "TotIva", "TotDocum", "PrezziIvati"});
  ASSERT_EQ(t.size(), 1u);
  const Riga& h = t[0];
  // The sums below take the line values as taxable bases as they are, which holds only while
  // prices do not include VAT.
  EXPECT_EQ(h.at("PrezziIvati").ToString(), "N");

  // Goods: the lines of articles; VAT bases by code, lines and expenses.
  std::map<std::string, int64_t> basi;
  int64_t merce = 0, spese = 0;
  for (const auto& r : Leggi(db, k,
                             "Select DdtDett.Iva, DdtDett.ValTotale, DdtDett.TipoRiga from DdtDett Where" + doc +
                                 " Order By RigDet",
                             {"Iva", "ValTotale", "TipoRiga"})) {
    // Only types A and M carry an amount. Other lines must be worth zero, otherwise their value
    // would be missing from goods and VAT bases without notice.
    const std::string tipo = r.at("TipoRiga").ToString();
    if (tipo != "A" && tipo != "M") {
      EXPECT_EQ(Cent(r.at("ValTotale")), 0);
      continue;
    }
    merce += Cent(r.at("ValTotale"));
    basi[r.at("Iva").ToString()] += Cent(r.at("ValTotale"));
  }
  // Expenses join the base of their own VAT code, together with the goods under that code, so the
  // tax is rounded once on the joint sum.
  for (const auto& r : Leggi(db, k, "Select Iva, Importo from DdtSpese Where" + doc, {"Iva", "Importo"})) {
    spese += Cent(r.at("Importo"));
    basi[r.at("Iva").ToString()] += Cent(r.at("Importo"));
  }
  int64_t imponibile = 0, iva = 0, esente = 0;
  for (const auto& [codice, base] : basi) {
    const auto ti = Leggi(db, k, "Select Aliquota, TipoIva from TabIva Where Iva = '" + codice + "'",
                          {"Aliquota", "TipoIva"});
    ASSERT_EQ(ti.size(), 1u) << "codice IVA " << codice;
    const std::string tipo = ti[0].at("TipoIva").ToString();
    // These four kinds bear no tax: their base stays out of imponibile and iva but still counts in
    // the document total.
    if (tipo == "2" || tipo == "3" || tipo == "4" || tipo == "5") {
      esente += base;
    } else {
      imponibile += base;
      const int64_t aliquota = ti[0].at("Aliquota").ToLong();
      // Rounds to the nearest hundredth, halves up, for bases that are not negative: 1225 at 22
      // gives 26950, plus 50 is 27000, so 270. Rounding per code matters: two lines of 12 at 22
      // would give 3 each, 6 in all, but their sum of 24 gives 528, plus 50 is 578, so 5.
      iva += (base * aliquota + 50) / 100;
    }
  }
  EXPECT_EQ(Cent(h.at("TotMerce")), merce);
  EXPECT_EQ(Cent(h.at("TotSpese")), spese);
  EXPECT_EQ(Cent(h.at("TotImpon")), imponibile);
  EXPECT_EQ(Cent(h.at("TotIva")), iva);
  EXPECT_EQ(Cent(h.at("TotDocum")), imponibile + iva + esente);
  // Checks the recomputation itself, not the stored data: it holds as long as every amount added
  // to goods or expenses is also added to a base.
  EXPECT_EQ(merce + spese, imponibile + esente);

  // The figures other tests rely on.
  EXPECT_EQ(merce, Cent(atteso.merce));
  EXPECT_EQ(spese, Cent(atteso.spese));
  EXPECT_EQ(imponibile, Cent(atteso.imponibile));
  EXPECT_EQ(iva, Cent(atteso.iva));
  EXPECT_EQ(imponibile + iva + esente, Cent(atteso.documento));
  EXPECT_EQ(esente, esenteAtteso);
}

// Every line of an article with levels has level rows that add up to it,
// with levels of the article's groups; the same for the movements.
void VerificaLivelli(dati::GestDatabase& db, const std::string& k, const std::string& dett, const std::string& liv,
                     const std::string& numero) {
  SCOPED_TRACE(dett);
  // The inner join and the condition keep only lines whose article has a first level group. The
  // number column is a parameter because documents call it NumRif and movements NumReg.
  const auto righe = Leggi(db, k,
                           "Select " + dett + ".Anno, " + dett + "." + numero + ", " + dett + ".RigLiv, " + dett +
                               ".Qta, " + dett + ".ValTotale, Articoli.LivGruppo1, Articoli.LivGruppo2 from " + dett +
                               " inner join Articoli on " + dett + ".Articolo = Articoli.Articolo" +
                               " Where Articoli.LivGruppo1 <> ''",
                           {"Anno", numero, "RigLiv", "Qta", "ValTotale", "LivGruppo1", "LivGruppo2"});
  // Without this, a query that found no lines would let the whole check pass with nothing
  // verified.
  ASSERT_FALSE(righe.empty());
  for (const auto& r : righe) {
    // Level rows hang on their line through RigLiv, together with the year and the document
    // number.
    const std::string chiave = " Anno = " + r.at("Anno").ToString() + " And " + numero + " = " +
                               r.at(numero).ToString() + " And RigLiv = " + r.at("RigLiv").ToString();
    SCOPED_TRACE(chiave);
    const auto livelli =
        Leggi(db, k, "Select * from " + liv + " Where" + chiave, {"Livello1", "Livello2", "Qta", "ValTotale"});
    ASSERT_FALSE(livelli.empty());
    double qta = 0;
    int64_t totale = 0;
    const std::string g1 = r.at("LivGruppo1").ToString(), g2 = r.at("LivGruppo2").ToString();
    for (const auto& l : livelli) {
      qta += l.at("Qta").ToDouble();
      totale += Cent(l.at("ValTotale"));
      // A level must exist exactly once within its own group; the same code under another group
      // does not count.
      EXPECT_EQ(Conta(db, k, "LivComp Where LivGruppo = '" + g1 + "' And Livello = '" +
                                 l.at("Livello1").ToString() + "'"),
                1);
      // An article with a single group must carry the fixed "no level" marker in the second
      // position, not just any value.
      if (g2.empty())
        EXPECT_EQ(l.at("Livello2").ToString(), kNessunLivello);
      else
        EXPECT_EQ(Conta(db, k, "LivComp Where LivGruppo = '" + g2 + "' And Livello = '" +
                                   l.at("Livello2").ToString() + "'"),
                  1);
    }
    // Quantities are summed as doubles and compared with a tolerance of a few last digits; amounts
    // are whole hundredths and must match exactly.
    EXPECT_DOUBLE_EQ(qta, r.at("Qta").ToDouble());
    EXPECT_EQ(totale, Cent(r.at("ValTotale")));
  }
}

// Needs a database holding the demo company and nothing else, since several counts cover whole
// tables. An ASSERT that fails here skips the remaining checks, but the test goes on to the
// refusal check.
void VerificaDitta(dati::GestDatabase& db, const std::string& k) {
  // One DDT per state, and the internal one.
  EXPECT_EQ(Conta(db, k, "DdtTest"), kNumeroDdt);
  std::map<long, std::string> stati;
  for (const auto& r : Leggi(db, k, "Select NumRif, Stato from DdtTest", {"NumRif", "Stato"}))
    stati[r.at("NumRif").ToLong()] = r.at("Stato").ToString();
  // operator[] gives an empty state for a number that is absent as well, so these lines alone do
  // not prove the document exists; VerificaTotali does, by requiring one heading row.
  EXPECT_EQ(stati[kDdtEvaso], "E");
  EXPECT_EQ(stati[kDdtStampato], "S");
  EXPECT_EQ(stati[kDdtModificabile], "");
  EXPECT_EQ(stati[kDdtInterno], "");

  VerificaTotali(db, k, kTotaliDdtEvaso, 0);
  VerificaTotali(db, k, kTotaliDdtStampato, 0);
  VerificaTotali(db, k, kTotaliDdtModificabile, Cent(kEsenteDdtModificabile));
  VerificaTotali(db, k, kTotaliDdtInterno, 0);

  VerificaLivelli(db, k, "DdtDett", "DdtLiv", "NumRif");
  VerificaLivelli(db, k, "MovMagDett", "MovMagLiv", "NumReg");
  // VerificaLivelli compares only the sums; this fixes how many level rows the line is split into.
  EXPECT_EQ(Conta(db, k,
                  "DdtLiv Where Anno = " + Anno() + " And NumRif = " + std::to_string(kDdtStampato) +
                      " And RigLiv = " + std::to_string(kRigLivMaglia)),
            3);

  // The evaded DDT: its invoice, reached from the invoice lines.
  const auto fatture = Leggi(db, k,
                             "Select Distinct FatTest.NumRif, FatTest.NumDoc from FatTest inner join FatDett on "
                             "FatTest.Anno = FatDett.Anno And FatTest.NumRif = FatDett.NumRif Where "
                             "FatDett.TipoProv = 'D' And FatDett.AnnoRifProv = " +
                                 Anno() + " And FatDett.NumRifProv = " + std::to_string(kDdtEvaso),
                             {"NumRif", "NumDoc"});
  // Distinct folds the invoice lines into one row per invoice, so a size of 1 means that all lines
  // coming from this DDT belong to the same invoice.
  ASSERT_EQ(fatture.size(), 1u);
  EXPECT_EQ(fatture[0].at("NumRif").ToLong(), kFatturaEvasione);
  EXPECT_EQ(Conta(db, k, "FatAccum Where DDTNumRif = " + std::to_string(kDdtEvaso)), 1);

  // Printed DDTs carry their movement; the numerator knows their numbers.
  for (long n : {kDdtEvaso, kDdtStampato}) {
    const auto m = Leggi(db, k, "Select AnnoMovim, NumMovim, NumDoc from DdtTest Where NumRif = " + std::to_string(n),
                         {"AnnoMovim", "NumMovim", "NumDoc"});
    EXPECT_EQ(Conta(db, k,
                    "MovMagTes Where Anno = " + m[0].at("AnnoMovim").ToString() +
                        " And NumReg = " + m[0].at("NumMovim").ToString() + " And MagCausale = '" +
                        kCausaleVendita + "'"),
              1);
    // The numerator holds the last number given out, so no printed document may go beyond it.
    EXPECT_LE(m[0].at("NumDoc").ToLong(), kUltimoNumDoc);
  }
  EXPECT_EQ(Leggi(db, k, "Select Numero from NumerDdt Where Anno = " + Anno() + " And Prefisso = ''", {"Numero"})
                .at(0)
                .at("Numero")
                .ToLong(),
            kUltimoNumDoc);

  // Serial numbers: one per piece, each loaded before it was sold.
  const auto matr = Leggi(db, k,
                          "Select Matricola from DdtMatr Where NumRif = " + std::to_string(kDdtEvaso) +
                              " And RigLiv = " + std::to_string(kRigLivTrapano),
                          {"Matricola"});
  EXPECT_EQ(matr.size(), 2u);
  for (const auto& m : matr) {
    const std::string s = m.at("Matricola").ToString();
    EXPECT_EQ(Conta(db, k, "MovMagMatr Where Matricola = '" + s + "' And TipOpe = 'C'"), 1) << s;
    EXPECT_EQ(Conta(db, k, "MovMagMatr Where Matricola = '" + s + "' And TipOpe = 'S'"), 1) << s;
  }
  // One row of either kind, where a serial number that was sold has two: its load and its sale.
  EXPECT_EQ(Conta(db, k, std::string("MovMagMatr Where Matricola = '") + kMatricola3 + "'"), 1);

  // The lot row of the editable DDT: the line's quantity, a known lot.
  const auto lotti = Leggi(db, k,
                           "Select DdtRintraccia.Qta, DdtDett.Qta as QtaRiga from DdtRintraccia inner join DdtDett on "
                           "DdtRintraccia.Anno = DdtDett.Anno And DdtRintraccia.NumReg = DdtDett.NumRif And "
                           "DdtRintraccia.RigLiv = DdtDett.RigLiv inner join Lotti on DdtRintraccia.Articolo = "
                           "Lotti.Articolo And DdtRintraccia.Lotto = Lotti.Lotto And DdtRintraccia.NrProgLotto = "
                           "Lotti.NrProgLotto And DdtRintraccia.ContoCliFor = Lotti.ContoCliFor",
                           {"Qta", "QtaRiga"});
  // The query has no Where: the joins do the checking. A lot row whose document line or lot master
  // is missing drops out and the count falls to 0. The document number is called NumReg in
  // DdtRintraccia and NumRif in DdtDett.
  ASSERT_EQ(lotti.size(), 1u);
  EXPECT_DOUBLE_EQ(lotti[0].at("Qta").ToDouble(), lotti[0].at("QtaRiga").ToDouble());

  // Stock on hand of the central warehouse after the loads and the sales.
  auto giacenza = [&](const char* articolo) {
    // Sum gives one row even when the article has no progressives, and its Null is then read as 0,
    // so a missing article shows up as a wrong figure rather than as an exception.
    const auto p = Leggi(db, k,
                         std::string("Select Sum(QtaIniziale + QtaCarico - QtaScarico) as G from ArticoliProg Where "
                                     "Magazzino = '") +
                             kMagCentrale + "' And Articolo = '" + articolo + "'",
                         {"G"});
    return p.at(0).at("G").ToDouble();
  };
  // These figures depend on every load and sale in the demo: a document added there for one of
  // these articles changes them.
  EXPECT_DOUBLE_EQ(giacenza(kArticoloViti), 230);
  EXPECT_DOUBLE_EQ(giacenza(kArticoloMatricole), 1);
  EXPECT_DOUBLE_EQ(giacenza(kArticoloLotti), 36);
  EXPECT_DOUBLE_EQ(giacenza(kArticoloTaglie), 14);
  EXPECT_DOUBLE_EQ(giacenza(kArticoloUnLivello), 17);

  // Masters the program reads by fixed codes.
  const auto monete = Leggi(db, k, "Select Moneta, NumDec from Monete", {"Moneta", "NumDec"});
  std::map<std::string, long> decimali;
  for (const auto& m : monete) decimali[m.at("Moneta").ToString()] = m.at("NumDec").ToLong();
  EXPECT_EQ(decimali[kEuro], kDecimaliEuro);
  EXPECT_EQ(decimali[kLira], kDecimaliLira);
  // Takes the latest rate not after the given day; the date literal is month first. Top 1 can also
  // return rows tied on the last value, so the size check excludes two rates for the same day.
  const auto cambio = Leggi(db, k,
                            std::string("Select Top 1 Cambio from CambiMonete Where Moneta = '") + kDollaro +
                                "' And DataCambio <= #07/15/2026# Order By DataCambio Desc",
                            {"Cambio"});
  ASSERT_EQ(cambio.size(), 1u);
  EXPECT_DOUBLE_EQ(cambio[0].at("Cambio").ToDouble(), 1.0824);
  EXPECT_GT(Conta(db, k, "ArrotLire"), 0);
  EXPECT_GT(Conta(db, k, "ArrotEuro"), 0);
  EXPECT_EQ(Conta(db, k, "LockGest"), 0);
  EXPECT_EQ(Conta(db, k, "Listini Where Ivato = 'S'"), 1);
  EXPECT_EQ(Conta(db, k, std::string("ArtLisPromozioni Where Articolo = '") + kArticoloPromo + "'"), 1);
  EXPECT_EQ(Conta(db, k,
                  std::string("PianoConti Where Gruppo = '") + kGruppoClienti + "' And Mastro = '" + kMastroClienti +
                      "' And Conto = '" + kCliente1 + "' And Tipo = '3'"),
            1);
  EXPECT_EQ(Conta(db, k, std::string("Articoli Where BarCode = '") + kBarCodeMaglia + "'"), 1);
  // The codes hold a letter outside ASCII, so the row is found only if stored text and query text
  // agree on the encoding.
  EXPECT_EQ(Conta(db, k, "Sconti Where Gruppo = '~ç' And Conto = '~ç~'"), 1);
}

// A second run finds the DDTs and leaves everything as it was.
void VerificaRifiuto(dati::GestDatabase& db, const std::string& k) {
  // Counted before the second attempt, since the refusal is judged by comparing the table with
  // itself.
  const long conti = Conta(db, k, "PianoConti");
  std::string descrizione;
  EXPECT_EQ(prova::NumeroErrore([&] { dati::CreaDittaDemo(db, k); }, &descrizione), vb::ErrChiamataNonValida);
  EXPECT_NE(descrizione.find("contiene già"), std::string::npos) << descrizione;
  EXPECT_EQ(Conta(db, k, "DdtTest"), kNumeroDdt);
  EXPECT_EQ(Conta(db, k, "PianoConti"), conti);
  // A refusal must not leave a transaction open, or later writes on this connection would end up
  // inside it.
  EXPECT_EQ(db.Motore(k).LivelloTransazione(), 0);
}

}  // namespace

// db is declared after dir and so destroyed first, while the folder object still exists.
// VerificaRifiuto comes last because it needs the database already filled.
TEST(DittaDemoTest, SuFileSQLite) {
  prova::CartellaTemp dir("demo");
  dati::GestDatabase db;
  const std::string k = db.CreaDatabase(dir.Percorso("demo.db"));
  dati::CreaSchema(db.Motore(k), dati::SchemaDitta());
  dati::CreaDittaDemo(db, k);
  VerificaDitta(db, k);
  VerificaRifiuto(db, k);
}

TEST(DittaDemoTest, SulServer) {
  // Has to come before the server database is made, which cannot work without a server.
  SALTA_SENZA_SERVER();
  prova::DatabaseServer server;
  dati::GestDatabase db;
  const std::string k = db.ApriDatabase("", {.connessione = server.Connessione()});
  dati::CreaSchema(db.Motore(k), dati::SchemaDitta());
  dati::CreaDittaDemo(db, k);
  VerificaDitta(db, k);
  VerificaRifiuto(db, k);
}

// One article and no DDT is enough for a refusal. Monete still empty shows that nothing was
// written before the refusal, and the count of 1 that the user's own article was neither removed
// nor joined by others.
TEST(DittaDemoTest, RifiutaAncheConAnagraficheGiaPresenti) {
  prova::CartellaTemp dir("demo");
  dati::GestDatabase db;
  const std::string k = db.CreaDatabase(dir.Percorso("demo.db"));
  dati::CreaSchema(db.Motore(k), dati::SchemaDitta());
  db.EseguiSql(k, "INSERT INTO Articoli (Articolo, Descrizione) VALUES ('X1', 'Articolo già presente')");
  EXPECT_EQ(prova::NumeroErrore([&] { dati::CreaDittaDemo(db, k); }), vb::ErrChiamataNonValida);
  EXPECT_EQ(Conta(db, k, "Monete"), 0);
  EXPECT_EQ(Conta(db, k, "Articoli"), 1);
}
