// Translations kept by shape: a statement of a shape already translated
// is translated by putting its own literals in the kept text. What that
// gives must be, for any literals, what translating the statement whole
// gives; shapes whose translation depends on a literal's value are never
// kept so. And what is kept goes when a catalog changes.
#include <gtest/gtest.h>

#include <random>

#include "CorpusSql.h"
#include "ServerDiProva.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/GestRecordset.h"
#include "platform/dati/Schema.h"
#include "platform/dati/Traduttore.h"
#include "platform/dati/TraduttoreCondizione.h"
#include "platform/linguaggio/Errore.h"
#include "support/CartellaTemp.h"
#include "support/Errori.h"

using namespace dati;

namespace {

Catalogo CatalogoDitta() {
  Catalogo cat;
  for (const auto& t : SchemaDitta()) cat.Aggiungi(t);
  for (const auto& t : SchemaMenu()) cat.Aggiungi(t);
  return cat;
}

// Where the literal beginning at `pos` of `sql` ends: a quoted text with
// its doubled quotes, or a number.
size_t FineLetterale(const std::string& sql, size_t pos) {
  const char q = sql[pos];
  if (q == '\'' || q == '"') {
    size_t i = pos + 1;
    while (i < sql.size()) {
      if (sql[i] == q && i + 1 < sql.size() && sql[i + 1] == q) i += 2;
      else if (sql[i] == q) return i + 1;
      else ++i;
    }
    return sql.size();
  }
  size_t i = pos;
  while (i < sql.size() && (std::isdigit(static_cast<unsigned char>(sql[i])) || sql[i] == '.')) ++i;
  if (i < sql.size() && (sql[i] == 'e' || sql[i] == 'E')) {
    ++i;
    if (i < sql.size() && (sql[i] == '+' || sql[i] == '-')) ++i;
    while (i < sql.size() && std::isdigit(static_cast<unsigned char>(sql[i]))) ++i;
  }
  return i;
}

// `sql` with every literal of `forma` replaced by another of its kind:
// texts with quotes, accents, wildcards or nothing, whole numbers by whole
// ones, decimals by decimals.
std::string AltriLetterali(const std::string& sql, const Forma& forma, unsigned giro) {
  static const char* testi[] = {"", "x'y", "Città è", "A*?%_", "a\"b", "''", "ZZ9 ", "\\n"};
  static const char* interi[] = {"0", "98765", "7", "2147483647"};
  static const char* decimali[] = {"0.5", "12345.6789", "1e3", "3.0"};
  std::string out;
  size_t da = 0;
  unsigned n = giro;
  for (const auto& l : forma.letterali) {
    out.append(sql, da, l.pos - da);
    if (l.testo) {
      out += '\'';
      for (char c : std::string(testi[n++ % std::size(testi)])) out += c == '\'' ? std::string("''") : std::string(1, c);
      out += '\'';
    } else {
      const bool dec = l.valore.find_first_of(".eE") != std::string::npos;
      out += dec ? decimali[n++ % std::size(decimali)] : interi[n++ % std::size(interi)];
    }
    da = FineLetterale(sql, l.pos);
  }
  out.append(sql, da, std::string::npos);
  return out;
}

// For `sql` on `motore`: the mould, when kept, gives for other literals
// what the whole translation gives. True when a mould was kept.
bool ProvaStampo(const std::string& sql, TipoMotore motore, const Catalogo& cat) {
  Forma forma;
  EXPECT_TRUE(FormaDi(sql, forma)) << sql;
  Traduzione intera;
  try {
    intera = Traduci(sql, motore, cat);
  } catch (const vb::Errore&) {
    return false;  // refused whole: nothing is kept
  }
  const std::optional<Stampo> st = StampoDi(sql, forma, intera, motore, cat);
  if (!st) return false;
  EXPECT_EQ(Componi(*st, forma), intera.sql) << sql;
  for (unsigned giro = 0; giro < 4; ++giro) {
    const std::string altra = AltriLetterali(sql, forma, giro);
    Forma fa;
    EXPECT_TRUE(FormaDi(altra, fa)) << altra;
    EXPECT_EQ(fa.chiave, forma.chiave) << sql << "\n" << altra;
    if (fa.chiave != forma.chiave) continue;
    try {
      EXPECT_EQ(Componi(*st, fa), Traduci(altra, motore, cat).sql) << sql << "\n" << altra;
    } catch (const vb::Errore& e) {
      ADD_FAILURE() << altra << " -> " << e.Description();
    }
  }
  return true;
}

}  // namespace

// Every statement the program sends, on both engines: its mould gives the
// whole translation of the same statement with other literals, and most
// statements have one.
TEST(TraduzioniPerForma, EveryProgramStatementsMouldGivesTheWholeTranslationForOtherLiterals) {
  const Catalogo cat = CatalogoDitta();
  int statements = 0, moulded = 0;
  for (const auto& r : prova::CorpusSql()) {
    if (r.sql.rfind("SET ", 0) == 0) continue;
    for (auto m : {TipoMotore::SQLite, TipoMotore::Server}) {
      ++statements;
      if (ProvaStampo(r.sql, m, cat)) ++moulded;
    }
  }
  EXPECT_GT(statements, 200);
  EXPECT_GT(moulded * 10, statements * 8) << moulded << " of " << statements;
}

// A window's query with a row's key added, as a page reads its saved row
// again: the mould of the first gives the whole translation of the next,
// whose query and key have other values; a key holding a sub-select, or
// whose value decides its translation, has no mould.
TEST(TraduzioniPerForma, AQueryWithARowsKeyAddedIsMouldedWithTheKey) {
  const Catalogo cat = CatalogoDitta();
  struct Caso {
    const char *sql, *condizione, *altraSql, *altraCondizione;
    bool stampo;
  };
  const Caso casi[] = {
      {"Select DdtDettApp.RigDet, iif(not isnull(DdtDettApp.Descrizione), DdtDettApp.Descrizione, "
       "Articoli.Descrizione) as _Descrizione FROM DdtDettApp LEFT JOIN Articoli ON Articoli.Articolo = "
       "DdtDettApp.Articolo where DdtDettApp.Anno = 2026 AND DdtDettApp.NumRif = 3 Order BY DdtDettApp.RigDet",
       "DdtDettApp.Anno = 2026 And DdtDettApp.NumRif = 3 And DdtDettApp.RigDet = 6",
       "Select DdtDettApp.RigDet, iif(not isnull(DdtDettApp.Descrizione), DdtDettApp.Descrizione, "
       "Articoli.Descrizione) as _Descrizione FROM DdtDettApp LEFT JOIN Articoli ON Articoli.Articolo = "
       "DdtDettApp.Articolo where DdtDettApp.Anno = 2025 AND DdtDettApp.NumRif = 61 Order BY DdtDettApp.RigDet",
       "DdtDettApp.Anno = 2025 And DdtDettApp.NumRif = 61 And DdtDettApp.RigDet = 2001", true},
      {"Select Articolo, Descrizione from Articoli Order By Articolo", "Articoli.Articolo = 'VITE0410'",
       "Select Articolo, Descrizione from Articoli Order By Articolo", "Articoli.Articolo = 'd''altro'", true},
      {"Select Articolo from Articoli", "Articolo In (Select Articolo from ArtListini where Listino = '1')",
       "Select Articolo from Articoli", "Articolo In (Select Articolo from ArtListini where Listino = '2')", false},
  };
  for (const Caso& c : casi) {
    for (auto m : {TipoMotore::SQLite, TipoMotore::Server}) {
      SCOPED_TRACE(c.condizione);
      Forma f, altra;
      ASSERT_TRUE(FormaConCondizione(c.sql, c.condizione, f));
      ASSERT_TRUE(FormaConCondizione(c.altraSql, c.altraCondizione, altra));
      EXPECT_EQ(f.chiave, altra.chiave);
      // Not the shape of the query alone, nor of the key alone.
      Forma sola;
      ASSERT_TRUE(FormaDi(c.sql, sola));
      EXPECT_NE(f.chiave, sola.chiave);
      const std::optional<Stampo> st =
          StampoConCondizione(c.sql, c.condizione, f, Traduci(c.sql, m, cat, c.condizione), m, cat);
      ASSERT_EQ(st.has_value(), c.stampo);
      if (st) {
        EXPECT_EQ(Componi(*st, altra), Traduci(c.altraSql, m, cat, c.altraCondizione).sql);
      }
    }
  }
}

// Statements of random pieces of the dialect, literals among them.
TEST(TraduzioniPerForma, RandomStatementsMouldsGiveTheWholeTranslationForOtherLiterals) {
  Catalogo cat;
  TabellaCat t;
  t.nome = "T";
  t.colonne = {{"A", TipoCampo::Lungo, 0, true, false}, {"B", TipoCampo::Testo, 10, false, false},
               {"D", TipoCampo::Data, 0, false, false}, {"Q", TipoCampo::Doppio, 0, false, false}};
  t.chiave = {"A"};
  cat.Aggiungi(t);
  const char* pezzi[] = {"A", "B", "Q", "D", "T.B", "=", "<>", "<", "and", "or", "not", "-", "+", "&", "Mod",
                         "\\", "/", "in (", ")", ",", "is null", "like", "between", "'a*'", "'x''y'", "''",
                         "1.5", "0", "12", "-3", "iif(", "Nz(", "Left(", "Mid(", "Format(", "'0%'",
                         "#2024-01-02#", "True", "(", "Count(", "Sum(", "1e3", ".5"};
  std::mt19937 g(20261212);
  int moulded = 0;
  for (int i = 0; i < 6000; ++i) {
    std::string sql = std::string(i % 3 == 0 ? "Select A, B from T where " : i % 3 == 1 ? "Update T set B = " : "Select ");
    const int n = 1 + static_cast<int>(g() % 12);
    for (int k = 0; k < n; ++k) sql += std::string(pezzi[g() % std::size(pezzi)]) + " ";
    if (i % 3 == 2) sql += " as X from T where A = 1";
    for (auto m : {TipoMotore::SQLite, TipoMotore::Server})
      if (ProvaStampo(sql, m, cat)) ++moulded;
  }
  EXPECT_GT(moulded, 100);
}

// A literal whose value decides more than its own text keeps no mould (a
// number compared with a text on the server is written as a text there);
// the number of a TOP and the positions of an ORDER BY are part of the
// shape, not literals.
TEST(TraduzioniPerForma, ShapesWhoseTranslationDependsOnAValueAreNotMoulded) {
  const Catalogo cat = CatalogoDitta();
  auto stampo = [&](const std::string& sql, TipoMotore m) {
    Forma f;
    EXPECT_TRUE(FormaDi(sql, f)) << sql;
    return StampoDi(sql, f, Traduci(sql, m, cat), m, cat).has_value();
  };
  for (auto m : {TipoMotore::SQLite, TipoMotore::Server}) {
    EXPECT_TRUE(stampo("Select Top 5 * from Articoli where Articolo > 'A' order by Articolo", m));
    EXPECT_TRUE(stampo("Select Top 5 * from Articoli", m));
    EXPECT_TRUE(stampo("Select Articolo, Descrizione from Articoli where ArtUM = 'PZ' order by 2, 1 desc", m));
    EXPECT_TRUE(stampo("Select * from Articoli where Articolo = 'A1' and ArtUM = 'PZ'", m));
    EXPECT_TRUE(stampo("Update ArticoliProg set QtaScarico = QtaScarico - 2.5 where Anno = 2026 and Articolo = 'A'", m));
  }
  auto chiave = [](const std::string& sql) {
    Forma f;
    EXPECT_TRUE(FormaDi(sql, f)) << sql;
    return f.chiave;
  };
  EXPECT_NE(chiave("Select Top 5 * from Articoli order by Articolo"), chiave("Select Top 6 * from Articoli order by Articolo"));
  EXPECT_NE(chiave("Select Articolo, Descrizione from Articoli order by 2"),
            chiave("Select Articolo, Descrizione from Articoli order by 1"));
  EXPECT_NE(chiave("Select A, B from T union Select A, B from U order by 1, 2"),
            chiave("Select A, B from T union Select A, B from U order by 1, 1"));
  // Numbers of a list or of a sub-select after an order are literals still.
  EXPECT_EQ(chiave("Select * from T where A in (1, 2) order by A"), chiave("Select * from T where A in (3, 4) order by A"));
  EXPECT_EQ(chiave("Select * from T where A in (Select A from U order by 1) and B in (1, 2)"),
            chiave("Select * from T where A in (Select A from U order by 1) and B in (5, 6)"));
  EXPECT_FALSE(stampo("Select * from Articoli where Articolo = 12", TipoMotore::Server));
  EXPECT_FALSE(stampo("Select * from Articoli where Articolo in ('A', 12)", TipoMotore::Server));
  EXPECT_TRUE(stampo("Select * from Articoli where Articolo = 12", TipoMotore::SQLite));
  // A whole number and a decimal are typed apart: two shapes.
  Forma intero, decimale, altroIntero;
  ASSERT_TRUE(FormaDi("Select * from MovMagLiv where Qta = 5", intero));
  ASSERT_TRUE(FormaDi("Select * from MovMagLiv where Qta = 5.5", decimale));
  ASSERT_TRUE(FormaDi("select  *  FROM MovMagLiv where Qta=17", altroIntero));
  EXPECT_NE(intero.chiave, decimale.chiave);
  EXPECT_NE(intero.chiave, altroIntero.chiave);  // words as written: kept apart, not confused
  Forma spazi;
  ASSERT_TRUE(FormaDi("Select *   from MovMagLiv\nwhere Qta =  -9", spazi));
  Forma meno;
  ASSERT_TRUE(FormaDi("Select * from MovMagLiv where Qta = -5", meno));
  EXPECT_EQ(spazi.chiave, meno.chiave);
  // A minus sign taken into the number comes back with it.
  ASSERT_TRUE(stampo("Select * from MovMagLiv where Qta = -5", TipoMotore::Server));
  const auto st = StampoDi("Select * from MovMagLiv where Qta = -5", meno,
                           Traduci("Select * from MovMagLiv where Qta = -5", TipoMotore::Server, cat),
                           TipoMotore::Server, cat);
  EXPECT_EQ(Componi(*st, spazi), Traduci("Select * from MovMagLiv where Qta = -9", TipoMotore::Server, cat).sql);
  // Statements that cannot be read, or that carry the marks' own bytes.
  Forma f;
  EXPECT_FALSE(FormaDi("Select * from T where A = 'open", f));
  EXPECT_FALSE(FormaDi(std::string("Select * from T where A = '\x01") + "1\x02'", f));
}

namespace {

void PrimaTabella(Connessione& m) {
  TabellaCat t;
  t.nome = "Clienti";
  t.colonne = {{"Codice", TipoCampo::Testo, 10, true, false},
               {"Descrizione", TipoCampo::Testo, 20, false, false},
               {"Fido", TipoCampo::Importo, 0, false, false}};
  t.chiave = {"Codice"};
  CreaSchema(m, {t});
}

// Through the manager: statements of one shape are translated whole once,
// and each reads and writes its own rows.
void UnaFormaUnaTraduzione(GestDatabase& db, const std::string& k) {
  PrimaTabella(db.Motore(k));
  for (const char* c : {"C1", "C2", "C'3"}) {
    std::string q;
    for (const char* p = c; *p; ++p) q += *p == '\'' ? std::string("''") : std::string(1, *p);
    db.EseguiSql(k, "Insert into Clienti (Codice, Descrizione, Fido) Values ('" + q + "', 'Cliente " + q + "', 100)");
  }
  const long prima = db.TraduzioniIntere(k);
  GestRecordset rs;
  for (const char* c : {"C1", "C2", "C''3"}) {
    const std::string r = rs.ApriRecordset(db, k, "", std::string("Select * from Clienti where Codice = '") + c + "'",
        dati::kAggiornabile);
    ASSERT_FALSE(rs.FineRec(r)) << c;
    EXPECT_EQ(rs.LeggiCampo(r, "Descrizione").ToString(), "Cliente " + rs.LeggiCampo(r, "Codice").ToString());
    rs.ModificaRecord(r);
    rs.ScriviCampo(r, "Descrizione", vb::Variant("Nuovo " + rs.LeggiCampo(r, "Codice").ToString()));
    rs.SalvaRecord(r);
    // The length of the stored text is still checked.
    rs.ModificaRecord(r);
    EXPECT_EQ(prova::NumeroErrore([&] { rs.ScriviCampo(r, "Descrizione", vb::Variant(std::string(21, 'x'))); }),
              ErrCampoPiccolo);
    rs.RecordsetDao(r).CancelUpdate();
    rs.ChiudiRecordset(r);
  }
  for (int fido : {7, 8})
    db.EseguiSql(k, "Update Clienti set Fido = " + std::to_string(fido) + " where Codice = 'C" + std::to_string(fido - 6) + "'");
  EXPECT_EQ(db.TraduzioniIntere(k) - prima, 2);  // one select, one update
  const std::string r = rs.ApriRecordset(db, k, "", "Select Codice, Descrizione, Fido from Clienti order by Codice");
  std::string visto;
  for (; !rs.FineRec(r); rs.ProssimoRec(r))
    visto += rs.LeggiCampo(r, "Codice").ToString() + "=" + rs.LeggiCampo(r, "Descrizione").ToString() + "/" +
             rs.LeggiCampo(r, "Fido").ToString() + ";";
  EXPECT_EQ(visto, "C'3=Nuovo C'3/100;C1=Nuovo C1/7;C2=Nuovo C2/8;");
  // Shapes of a TOP: each statement translated whole, each with its rows.
  const long primaTop = db.TraduzioniIntere(k);
  for (long n : {1L, 2L, 3L}) {
    const std::string t = rs.ApriRecordset(db, k, "", "Select Top " + std::to_string(n) + " * from Clienti order by Codice");
    EXPECT_EQ(rs.NumRecord(t), n);
  }
  EXPECT_EQ(db.TraduzioniIntere(k) - primaTop, 3);
}

// A translation kept before a table existed is not used once it exists:
// the catalog changed, so the statement is translated again, and its
// recordset can write to the new table.
void TabellaNuova(GestDatabase& db, const std::string& k) {
  GestRecordset rs;
  const std::string sql = "Select * from Clienti where Codice = 'C1'";
  EXPECT_NE(prova::NumeroErrore([&] { rs.ApriRecordset(db, k, "", sql, kAggiornabile); }), 0);
  PrimaTabella(db.Motore(k));
  db.EseguiSql(k, "Insert into Clienti (Codice, Descrizione) Values ('C1', 'Rossi')");
  const std::string r = rs.ApriRecordset(db, k, "", sql, dati::kAggiornabile);
  rs.ModificaRecord(r);
  rs.ScriviCampo(r, "Descrizione", vb::Variant("Bianchi"));
  rs.SalvaRecord(r);
  const std::string l = rs.ApriRecordset(db, k, "", "Select Descrizione from Clienti where Codice = 'C1'");
  EXPECT_EQ(rs.LeggiCampo(l, "Descrizione").ToString(), "Bianchi");
}

// A company of the given engine, new, for `prova`.
using Prova = void (*)(GestDatabase&, const std::string&);
void SuSQLite(Prova prova) {
  prova::CartellaTemp dir("forme");
  GestDatabase db;
  prova(db, db.CreaDatabase(dir.Percorso("ditta.db")));
}
void SulServer(Prova prova) {
  prova::DatabaseServer server;
  GestDatabase db;
  prova(db, db.ApriDatabase("", {.connessione = server.Connessione()}));
}

}  // namespace

TEST(TraduzioniPerForma, OneShapeIsTranslatedOnceOnSQLite) { SuSQLite(UnaFormaUnaTraduzione); }

TEST(TraduzioniPerForma, OneShapeIsTranslatedOnceOnTheServer) {
  SALTA_SENZA_SERVER();
  SulServer(UnaFormaUnaTraduzione);
}

TEST(TraduzioniPerForma, ATranslationKeptBeforeATableExistedIsDroppedOnSQLite) { SuSQLite(TabellaNuova); }

TEST(TraduzioniPerForma, ATranslationKeptBeforeATableExistedIsDroppedOnTheServer) {
  SALTA_SENZA_SERVER();
  SulServer(TabellaNuova);
}
