#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <tuple>

#include "platform/dati/ErroriDati_Messaggi.h"
#include "platform/dati/MotoreOdbc.h"
#include "platform/dati/Registro.h"
#include "platform/dati/ServerDiProva.h"
#include "support/CaricoCpu.h"
#include "support/Processi.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/TestiMessaggi.h"
#include "support/CartellaTemp.h"
#include "support/DiscoServerPieno.h"

using namespace dati;
using prova::NumeroErrore;

namespace {

// The table every kind of field of the schema module lives in.
void CreaTabellaTipi(Connessione& c) {
  c.Esegui(
      "CREATE TABLE prova (id integer PRIMARY KEY, testo varchar(50) COLLATE ci, memo text COLLATE ci, "
      "piccolo smallint, intero smallint, lungo integer, doppio double precision, importo numeric(19,4), "
      "data timestamp(0), flag smallint)");
  c.Esegui("COMMENT ON COLUMN prova.piccolo IS 'byte'");
  c.Esegui("COMMENT ON COLUMN prova.flag IS 'sino'");
}

const char* kInserisci = "INSERT INTO prova VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

std::string MemoLungo() {
  std::string s;
  for (int i = 0; i < 700; ++i) s += "è€ß" + std::to_string(i % 10);
  return s;  // 2800 characters, well past any bound buffer
}

}  // namespace

// ---------------------------------------------------------------- connect text

TEST(MotoreOdbc, ConnectTextIsRebuiltWithQuotedValues) {
  EXPECT_EQ(TestoConnessioneOdbc("ODBC;DSN=ditta;UID=mario;PWD=segreta"),
            "DSN=ditta;UID=mario;PWD={segreta};BoolsAsChar=0;Protocol=7.4-2;UseServerSidePrepare=0;OptionalErrors=1");
  // Without the prefix, a bare data-source name, login and password apart.
  EXPECT_EQ(TestoConnessioneOdbc("ditta", "mario", "p;w}x"),
            "DSN=ditta;UID=mario;PWD={p;w}}x};BoolsAsChar=0;Protocol=7.4-2;UseServerSidePrepare=0;OptionalErrors=1");
  EXPECT_EQ(TestoConnessioneOdbc("DRIVER={PostgreSQL Unicode};Server=h;Port=5432;Database=d;UID=u;Pwd={a;b}}c}"),
            "DRIVER={PostgreSQL Unicode};SERVER=h;PORT=5432;DATABASE=d;UID=u;PWD={a;b}}c};BoolsAsChar=0;"
            "Protocol=7.4-2;UseServerSidePrepare=0;OptionalErrors=1");
  // What the text says wins over the values given apart.
  EXPECT_EQ(TestoConnessioneOdbc("ODBC;DSN=x;UID=a;PWD=b", "c", "d"),
            "DSN=x;UID=a;PWD={b};BoolsAsChar=0;Protocol=7.4-2;UseServerSidePrepare=0;OptionalErrors=1");
  // Driver options given by the caller are kept.
  EXPECT_EQ(TestoConnessioneOdbc("ODBC;DSN=x;Protocol=7.4-0;BoolsAsChar=1;UseServerSidePrepare=1;OptionalErrors=0"),
            "DSN=x;Protocol=7.4-0;BoolsAsChar=1;UseServerSidePrepare=1;OptionalErrors=0");
  EXPECT_EQ(NumeroErrore([] { TestoConnessioneOdbc("ODBC;DSN=x;PWD={aperta"); }), ErrOdbc);
  EXPECT_EQ(NumeroErrore([] { TestoConnessioneOdbc("ODBC;UID=x"); }), ErrOdbc);
}

TEST(MotoreOdbc, PasswordCannotInjectAttributes) {
  // The separator and the braces travel inside the password's own braces:
  // no second UID, no DATABASE for the driver to read.
  const std::string t = TestoConnessioneOdbc("ODBC;DSN=ditta", "mario", "x};UID=postgres;DATABASE=altro;PWD={y");
  EXPECT_EQ(t, "DSN=ditta;UID=mario;PWD={x}};UID=postgres;DATABASE=altro;PWD={y};BoolsAsChar=0;Protocol=7.4-2;UseServerSidePrepare=0;OptionalErrors=1");
  // A value with a separator in another attribute is braced as well.
  EXPECT_EQ(TestoConnessioneOdbc("ODBC;DSN=ditta;UID={a;DATABASE=b}"),
            "DSN=ditta;UID={a;DATABASE=b};BoolsAsChar=0;Protocol=7.4-2;UseServerSidePrepare=0;OptionalErrors=1");
}

// ---------------------------------------------------------------- login

TEST(MotoreOdbc, RefusedLoginRaises3059) {
  SALTA_SENZA_SERVER();
  const std::string sbagliata = prova::ConAttributo(prova::ConnessioneServer(), "PWD", "sbagliata");
  std::string d;
  EXPECT_EQ(NumeroErrore([&] { ApriOdbc(sbagliata); }, &d), ErrLoginServer) << d;
  const std::string ignoto = prova::ConAttributo(prova::ConnessioneServer(), "UID", "nessuno");
  EXPECT_EQ(NumeroErrore([&] { ApriOdbc(ignoto); }), ErrLoginServer);
  // No server on that port: a server that does not answer, not a refused
  // login, told in Italian (the driver's words go to the log).
  const std::string porta = prova::ConAttributo(prova::ConnessioneServer(), "PORT", "1");
  EXPECT_EQ(NumeroErrore([&] { ApriOdbc(porta); }, &d), ErrConnessioneServer);
  EXPECT_NE(d.find("il server non risponde"), std::string::npos) << d;
  EXPECT_EQ(d.find("onnect"), std::string::npos) << d;
}

TEST(MotoreOdbc, PasswordWithSeparatorsLogsInAndCannotInject) {
  SALTA_SENZA_SERVER();
  const std::string ruolo = prova::NomeCasuale("ddt_r_");
  const std::string password = "p;w}d{x=1;UID=ddt";
  auto admin = ApriOdbc(prova::ConnessioneServer());
  admin->Esegui("CREATE ROLE " + ruolo + " LOGIN PASSWORD 'p;w}d{x=1;UID=ddt'");
  struct Elimina {
    Connessione& c;
    std::string r;
    ~Elimina() { c.Esegui("DROP ROLE IF EXISTS " + r); }
  } elimina{*admin, ruolo};
  const std::string senza =
      prova::SenzaAttributo(prova::ConAttributo(prova::ConnessioneServer(), "UID", ruolo), "PWD");
  // The real password, full of separators, given apart and in the text.
  auto c = ApriOdbc(senza, ruolo, password);
  EXPECT_EQ(c->Interroga("SELECT current_user::text").righe.at(0).at(0), vb::Variant(ruolo));
  auto c2 = ApriOdbc(senza + ";PWD={p;w}}d{x=1;UID=ddt}");
  EXPECT_EQ(c2->Interroga("SELECT current_user::text").righe.at(0).at(0), vb::Variant(ruolo));
  // Attempts to smuggle in the login of the known role through the password.
  EXPECT_EQ(NumeroErrore([&] { ApriOdbc(senza, ruolo, "x;UID=ddt;PWD=ddt-test"); }), ErrLoginServer);
  EXPECT_EQ(NumeroErrore([&] { ApriOdbc(senza, ruolo, "x};UID=ddt;PWD={ddt-test"); }), ErrLoginServer);
}

TEST(MotoreOdbc, OpensByDataSourceName) {
  SALTA_SENZA_SERVER();
  // A user data-source file of our own, the way the legacy configuration
  // names the company database.
  prova::CartellaTemp dir("odbc");
  const std::string s = prova::ConnessioneServer();
  dir.Scrivi("odbc.ini", "[ddt_prova]\nDriver = PostgreSQL Unicode\nServername = " +
                             prova::AttributoConnessione(s, "SERVER") + "\nPort = " +
                             prova::AttributoConnessione(s, "PORT") + "\nDatabase = " +
                             prova::AttributoConnessione(s, "DATABASE") + "\n");
  ::setenv("ODBCINI", dir.Percorso("odbc.ini").c_str(), 1);
  const std::string uid = prova::AttributoConnessione(s, "UID"), pwd = prova::AttributoConnessione(s, "PWD");
  auto a = ApriOdbc("ddt_prova", uid, pwd);
  EXPECT_EQ(a->Interroga("SELECT 1").righe.at(0).at(0), vb::Variant(1));
  auto b = ApriOdbc("ODBC;DSN=ddt_prova;UID=" + uid + ";PWD=" + pwd);
  EXPECT_EQ(b->Tipo(), TipoMotore::Server);
  EXPECT_EQ(NumeroErrore([&] { ApriOdbc("ddt_prova", uid, "no"); }), ErrLoginServer);
}

// ---------------------------------------------------------------- values

TEST(MotoreOdbc, EveryKindOfFieldRoundTrips) {
  SALTA_SENZA_SERVER();
  prova::DatabaseServer db;
  auto c = db.Apri();
  CreaTabellaTipi(*c);
  const std::string testo = "Perché È già così — 10 €";
  const std::string memo = MemoLungo();
  const vb::Currency importo = vb::Currency::FromText("-1234567,8901");
  const vb::Date quando = vb::Date::FromYmdHms(2026, 12, 10, 9, 30, 15);
  const double doppio = 0.1 + 0.2;
  EXPECT_EQ(c->Esegui(kInserisci, {1, testo, memo, uint8_t{200}, int16_t{-12345}, 123456789, doppio, importo,
                                   quando, true}),
            1);
  EXPECT_EQ(c->Esegui(kInserisci, {2, "", vb::Null, uint8_t{0}, int16_t{32767}, -2147483647 - 1, -1e300,
                                   vb::Currency::FromRaw(1), vb::Date::FromYmd(1899, 12, 30), false}),
            1);
  EXPECT_EQ(c->Esegui(kInserisci, {3, vb::Variant(), vb::Null, vb::Null, vb::Null, vb::Null, vb::Null, vb::Null,
                                   vb::Null, vb::Null}),
            1);

  // Natural values: the server's column types decide.
  Risultato r = c->Interroga("SELECT * FROM prova ORDER BY id");
  ASSERT_EQ(r.righe.size(), 3u);
  ASSERT_EQ(r.colonne.size(), 10u);
  EXPECT_EQ(r.colonne[1].nome, "testo");
  const auto& a = r.righe[0];
  EXPECT_EQ(a[0], vb::Variant(1));
  EXPECT_EQ(a[1], vb::Variant(testo));
  EXPECT_EQ(a[2], vb::Variant(memo));
  EXPECT_EQ(a[3], vb::Variant(int16_t{200}));
  EXPECT_EQ(a[4], vb::Variant(int16_t{-12345}));
  EXPECT_EQ(a[5], vb::Variant(123456789));
  EXPECT_EQ(a[6], vb::Variant(doppio));  // to the last bit
  EXPECT_EQ(a[7], vb::Variant(importo));
  EXPECT_EQ(a[8], vb::Variant(quando));
  EXPECT_EQ(a[9], vb::Variant(int16_t{-1}));
  const auto& b = r.righe[1];
  EXPECT_EQ(b[1], vb::Variant(""));
  EXPECT_TRUE(b[2].IsNull());
  EXPECT_EQ(b[5], vb::Variant(-2147483647 - 1));
  EXPECT_EQ(b[6], vb::Variant(-1e300));
  EXPECT_EQ(b[7], vb::Variant(vb::Currency::FromRaw(1)));
  EXPECT_EQ(b[8], vb::Variant(vb::Date::FromSerial(0)));
  for (size_t i = 1; i < 10; ++i) EXPECT_TRUE(r.righe[2][i].IsNull()) << i;

  // With the kinds of the fields: Byte, flags as Boolean, amounts exact.
  const std::vector<TipoCampo> tipi = {TipoCampo::Lungo,  TipoCampo::Testo,   TipoCampo::Memo,
                                       TipoCampo::Byte,   TipoCampo::Intero,  TipoCampo::Lungo,
                                       TipoCampo::Doppio, TipoCampo::Importo, TipoCampo::Data,
                                       TipoCampo::SiNo};
  r = c->Interroga("SELECT * FROM prova WHERE id = ?", {1}, &tipi);
  ASSERT_EQ(r.righe.size(), 1u);
  EXPECT_EQ(r.righe[0][3], vb::Variant(uint8_t{200}));
  EXPECT_EQ(r.righe[0][9], vb::Variant(true));
  EXPECT_EQ(r.righe[0][7], vb::Variant(importo));
  EXPECT_EQ(r.righe[0][8], vb::Variant(quando));
  const std::vector<TipoCampo> flag = {TipoCampo::SiNo};
  EXPECT_EQ(c->Interroga("SELECT flag FROM prova WHERE id = 2", {}, &flag).righe[0][0], vb::Variant(false));

  // Amounts stay exact to the fourth decimal through arithmetic.
  const std::vector<TipoCampo> imp = {TipoCampo::Importo};
  r = c->Interroga("SELECT importo * 3 FROM prova WHERE id = 1", &imp);
  EXPECT_EQ(r.righe[0][0], vb::Variant(vb::Currency::FromText("-3703703,6703")));
  // Dates found by a parameter, with and without time.
  EXPECT_EQ(c->Interroga("SELECT id FROM prova WHERE data = ?", {quando}).righe.size(), 1u);
  EXPECT_EQ(c->Interroga("SELECT id FROM prova WHERE data = ?", {vb::Date::FromSerial(0)}).righe.size(), 1u);
  EXPECT_EQ(c->Interroga("SELECT id FROM prova WHERE importo = ?", {importo}).righe.size(), 1u);
  EXPECT_EQ(c->Interroga("SELECT id FROM prova WHERE doppio = ?", {doppio}).righe.size(), 1u);
  EXPECT_EQ(c->Interroga("SELECT id FROM prova WHERE flag = ?", {true}).righe.size(), 1u);
  EXPECT_EQ(c->Interroga("SELECT id FROM prova WHERE testo = ?", {"PERCHÉ È GIÀ COSÌ — 10 €"}).righe.size(), 1u);
  // Expressions: the natural kinds of their types.
  r = c->Interroga("SELECT 1::int8, 5000000000::int8, 2.5::numeric, true, 'x', DATE '2026-12-10', 1.5::real");
  EXPECT_EQ(r.righe[0][0], vb::Variant(1));
  EXPECT_EQ(r.righe[0][1], vb::Variant(5000000000.0));
  EXPECT_EQ(r.righe[0][2], vb::Variant(2.5));
  EXPECT_EQ(r.righe[0][3], vb::Variant(true));
  EXPECT_EQ(r.righe[0][4], vb::Variant("x"));
  EXPECT_EQ(r.righe[0][5], vb::Variant(vb::Date::FromYmd(2026, 12, 10)));
  EXPECT_EQ(r.righe[0][6], vb::Variant(1.5));
}

TEST(MotoreOdbc, ManyRowsAndLongTextsComeBackWhole) {
  SALTA_SENZA_SERVER();
  prova::DatabaseServer db;
  auto c = db.Apri(false);
  Risultato r = c->Interroga(
      "SELECT g, repeat('àé', g) AS t, g * 0.5 AS d FROM generate_series(1, 3000) g ORDER BY g");
  ASSERT_EQ(r.righe.size(), 3000u);
  for (size_t i = 0; i < r.righe.size(); i += 137) {
    const int g = static_cast<int>(i) + 1;
    EXPECT_EQ(r.righe[i][0], vb::Variant(g));
    EXPECT_EQ(vb::Len(*r.righe[i][1].StringPtr()), 2 * g);
  }
  EXPECT_EQ(vb::Len(*r.righe.back()[1].StringPtr()), 6000);
  // Characters beyond the basic plane count as one each.
  r = c->Interroga("SELECT ?::text", {"a😀b"});
  EXPECT_EQ(r.righe[0][0], vb::Variant("a😀b"));
  EXPECT_EQ(c->Interroga("SELECT 1 WHERE false").righe.size(), 0u);
}

TEST(MotoreOdbc, BoundedTextsOfWideCharactersComeBackWholeInABlock) {
  SALTA_SENZA_SERVER();
  prova::DatabaseServer db;
  auto c = db.Apri();
  c->Esegui("CREATE TABLE corti (id integer PRIMARY KEY, t varchar(5), b bytea)");
  // Full to the declared length with characters of three and four bytes,
  // among short, empty and missing values, in one block of rows.
  const std::vector<std::string> testi = {"€€€€€", "😀😀😀😀😀", "ab", "", "àèìòù", "a€😀ß"};
  for (int i = 0; i < 300; ++i) {
    const size_t k = static_cast<size_t>(i) % (testi.size() + 1);
    c->Esegui("INSERT INTO corti VALUES (?, ?, decode('00ff80', 'hex'))",
              {i, k < testi.size() ? vb::Variant(testi[k]) : vb::Variant(vb::Null)});
  }
  const Risultato r = c->Interroga("SELECT id, t, b FROM corti ORDER BY id");
  ASSERT_EQ(r.righe.size(), 300u);
  for (size_t i = 0; i < r.righe.size(); ++i) {
    const size_t k = i % (testi.size() + 1);
    if (k < testi.size()) EXPECT_EQ(r.righe[i][1], vb::Variant(testi[k])) << i;
    else EXPECT_TRUE(r.righe[i][1].IsNull()) << i;
    EXPECT_EQ(r.righe[i][2], vb::Variant(std::string("\x00\xff\x80", 3))) << i;
  }
  // Lengths are of characters, as the program counts them.
  EXPECT_EQ(c->Interroga("SELECT length(t) FROM corti WHERE id = 1").righe[0][0], vb::Variant(5));
  EXPECT_EQ(vb::Len(*r.righe[1][1].StringPtr()), 5);
}

TEST(MotoreOdbc, DatesTimesAndTimestampsAreToldApartByTheirKind) {
  SALTA_SENZA_SERVER();
  prova::DatabaseServer db;
  auto c = db.Apri(false);
  const Risultato r = c->Interroga(
      "SELECT TIME '09:30:15', TIME '09:30:15.5'::time(3), DATE '2026-12-10', "
      "TIMESTAMP '2026-12-10 09:30:15'::timestamp(0), TIMESTAMP '2026-12-10 09:30:15.25', "
      "INTERVAL '1 day', 12.5::numeric(19,4), 'x'::varchar(3) AS corto, NULL::date");
  ASSERT_EQ(r.righe.size(), 1u);
  const auto& v = r.righe[0];
  const double ora = (9 * 3600.0 + 30 * 60 + 15) / 86400.0;
  EXPECT_EQ(v[0], vb::Variant(vb::Date::FromSerial(ora)));
  EXPECT_EQ(v[1], vb::Variant(vb::Date::FromSerial(ora)));
  EXPECT_EQ(v[2], vb::Variant(vb::Date::FromYmd(2026, 12, 10)));
  EXPECT_EQ(v[3], vb::Variant(vb::Date::FromYmdHms(2026, 12, 10, 9, 30, 15)));
  EXPECT_EQ(v[4], vb::Variant(vb::Date::FromYmdHms(2026, 12, 10, 9, 30, 15)));
  EXPECT_EQ(v[5], vb::Variant("1 day"));
  EXPECT_EQ(v[6], vb::Variant(vb::Currency::FromText("12,5")));
  EXPECT_EQ(v[7], vb::Variant("x"));
  EXPECT_EQ(r.colonne[7].nome, "corto");
  EXPECT_TRUE(v[8].IsNull());
}

TEST(MotoreOdbc, BothPsqlOdbcDriversCarryTextsByteForByte) {
  SALTA_SENZA_SERVER();
  prova::DatabaseServer db;
  // Whichever driver the company's connect text names, the texts travel as
  // the program's UTF-8, whatever the process locale.
  for (const char* driver : {"{PostgreSQL ANSI}", "{PostgreSQL Unicode}"}) {
    SCOPED_TRACE(driver);
    auto c = ApriOdbc(prova::ConAttributo(db.Connessione(), "DRIVER", driver));
    const std::string testo = "Perché È già così — 10 € 😀";
    const Risultato r = c->Interroga("SELECT ?::varchar(40), 'àé€😀', length(?), octet_length(?)",
                                     {testo, testo, testo});
    ASSERT_EQ(r.righe.size(), 1u);
    EXPECT_EQ(r.righe[0][0], vb::Variant(testo));
    EXPECT_EQ(r.righe[0][1], vb::Variant("àé€😀"));
    EXPECT_EQ(r.righe[0][2], vb::Variant(static_cast<int>(vb::Len(testo))));
    EXPECT_EQ(r.righe[0][3], vb::Variant(static_cast<int>(testo.size())));
    // The server's words about a text come back as it wrote them.
    try {
      c->Esegui("SELECT 'è€'::integer");
      ADD_FAILURE() << "no error";
    } catch (const vb::Errore& e) {
      EXPECT_NE(e.Description().find("è€"), std::string::npos) << e.Description();
    }
  }
}

// ---------------------------------------------------------------- keys and errors

TEST(MotoreOdbc, TextKeysIgnoreCaseButNotAccents) {
  SALTA_SENZA_SERVER();
  prova::DatabaseServer db;
  auto c = db.Apri();
  c->Esegui("CREATE TABLE clienti (codice varchar(10) COLLATE ci PRIMARY KEY, nome text COLLATE ci)");
  c->Esegui("CREATE UNIQUE INDEX clienti_nome ON clienti (nome)");
  c->Esegui("INSERT INTO clienti VALUES (?, ?)", {"È1", "Àlfa"});
  std::string d;
  EXPECT_EQ(NumeroErrore([&] { c->Esegui("INSERT INTO clienti VALUES (?, ?)", {"è1", "beta"}); }, &d),
            ErrChiaveDuplicata)
      << d;
  EXPECT_NE(d.find("clienti_pkey"), std::string::npos) << d;  // the server's words come along
  EXPECT_EQ(NumeroErrore([&] { c->Esegui("INSERT INTO clienti VALUES ('x', 'ÀLFA')"); }), ErrChiaveDuplicata);
  c->Esegui("INSERT INTO clienti VALUES (?, ?)", {"e1", "alfa2"});  // "è" <> "e"
  EXPECT_EQ(c->Interroga("SELECT nome FROM clienti WHERE codice = ?", {"è1"}).righe.at(0).at(0), vb::Variant("Àlfa"));
  EXPECT_EQ(c->Interroga("SELECT count(*) FROM clienti WHERE nome = 'àlfa'").righe[0][0], vb::Variant(1));
}

TEST(MotoreOdbc, ServerErrorsBecomeLegacyNumbers) {
  SALTA_SENZA_SERVER();
  prova::DatabaseServer db;
  auto c = db.Apri();
  c->Esegui("CREATE TABLE t (id integer PRIMARY KEY, v varchar(5) NOT NULL)");
  EXPECT_EQ(NumeroErrore([&] { c->Interroga("SELECT * FROM manca"); }), ErrTabellaInesistente);
  EXPECT_EQ(NumeroErrore([&] { c->Interroga("SELECT manca FROM t"); }), ErrParametri);
  EXPECT_EQ(NumeroErrore([&] { c->Esegui("SELEC * FROM t"); }), ErrSintassi);
  EXPECT_EQ(NumeroErrore([&] { c->Esegui("INSERT INTO t (id) VALUES (1)"); }), ErrCampoObbligatorio);
  EXPECT_EQ(NumeroErrore([&] { c->Esegui("INSERT INTO t VALUES (?, ?)", {1}); }), ErrParametri);
  EXPECT_EQ(NumeroErrore([&] { c->Esegui("INSERT INTO t VALUES (?)", {1, "a"}); }), ErrParametri);
  EXPECT_EQ(NumeroErrore([&] { c->Esegui("SELECT 1/0"); }), ErrOdbc);
  // The legacy errors of the run-time functions keep their numbers.
  EXPECT_EQ(NumeroErrore([&] { c->Interroga("SELECT vb_mid('abc', 0)"); }), 5);
  EXPECT_EQ(NumeroErrore([&] { c->Interroga("SELECT vb_cint('abc')"); }), 13);
  EXPECT_EQ(NumeroErrore([&] { c->Interroga("SELECT vb_cint(40000)"); }), 6);
  EXPECT_EQ(NumeroErrore([&] { c->ConfermaTransazione(); }), ErrSenzaTransazione);
  EXPECT_EQ(NumeroErrore([&] { c->AnnullaTransazione(); }), ErrSenzaTransazione);
  // "?" inside literals, quoted names and comments is no marker.
  c->Esegui("INSERT INTO t VALUES (?, '?''?') -- ?", {2});
  EXPECT_EQ(c->Interroga("SELECT v AS \"?\" FROM t /* ? */ WHERE id = ?", {2}).righe.at(0).at(0), vb::Variant("?'?"));
  EXPECT_EQ(c->Esegui("UPDATE t SET v = 'x' WHERE id = 99"), 0);
  EXPECT_EQ(c->Esegui("UPDATE t SET v = 'y'"), 1);
}

// ---------------------------------------------------------------- transactions

namespace {

void TransazioniAnnidate(Connessione& c) {
  c.Esegui("CREATE TABLE t (id integer PRIMARY KEY)");
  c.IniziaTransazione();
  EXPECT_EQ(c.LivelloTransazione(), 1);
  c.Esegui("INSERT INTO t VALUES (1)");
  // A failing statement at the outermost level leaves the rest alone.
  EXPECT_EQ(NumeroErrore([&] { c.Esegui("INSERT INTO t VALUES (1)"); }), ErrChiaveDuplicata);
  EXPECT_EQ(NumeroErrore([&] { c.Interroga("SELECT * FROM manca"); }), ErrTabellaInesistente);
  c.IniziaTransazione();
  EXPECT_EQ(c.LivelloTransazione(), 2);
  c.Esegui("INSERT INTO t VALUES (2)");
  EXPECT_EQ(NumeroErrore([&] { c.Esegui("INSERT INTO t VALUES (2)"); }), ErrChiaveDuplicata);
  c.Esegui("INSERT INTO t VALUES (3)");
  c.IniziaTransazione();
  c.Esegui("INSERT INTO t VALUES (4)");
  EXPECT_EQ(NumeroErrore([&] { c.Esegui("INSERT INTO t VALUES (4)"); }), ErrChiaveDuplicata);
  c.AnnullaTransazione();  // 4 goes
  EXPECT_EQ(c.LivelloTransazione(), 2);
  c.ConfermaTransazione();  // 2 and 3 stay with the outer one
  c.IniziaTransazione();
  c.Esegui("INSERT INTO t VALUES (5)");
  c.AnnullaTransazione();
  c.Esegui("INSERT INTO t VALUES (6)");
  EXPECT_EQ(c.LivelloTransazione(), 1);
  c.ConfermaTransazione();
  EXPECT_EQ(c.LivelloTransazione(), 0);
  Risultato r = c.Interroga("SELECT string_agg(id::text, ',' ORDER BY id) FROM t");
  EXPECT_EQ(r.righe.at(0).at(0), vb::Variant("1,2,3,6"));
  // A whole transaction undone.
  c.IniziaTransazione();
  c.Esegui("DELETE FROM t");
  c.AnnullaTransazione();
  EXPECT_EQ(c.Interroga("SELECT count(*) FROM t").righe[0][0], vb::Variant(4));
  // Outside a transaction every statement stands alone.
  EXPECT_EQ(NumeroErrore([&] { c.Esegui("INSERT INTO t VALUES (1)"); }), ErrChiaveDuplicata);
  c.Esegui("INSERT INTO t VALUES (7)");
  EXPECT_EQ(c.Interroga("SELECT count(*) FROM t").righe[0][0], vb::Variant(5));
}

}  // namespace

TEST(MotoreOdbc, NestedTransactionsSurviveFailingStatements) {
  SALTA_SENZA_SERVER();
  prova::DatabaseServer db;
  auto c = db.Apri(false);
  TransazioniAnnidate(*c);
}

TEST(MotoreOdbc, NestedTransactionsWithOwnStatementSavepoints) {
  SALTA_SENZA_SERVER();
  prova::DatabaseServer db;
  // The driver told to leave failures alone: the engine wraps each
  // statement in a savepoint of its own.
  auto c = ApriOdbc(db.Connessione() + ";Protocol=7.4-0");
  TransazioniAnnidate(*c);
}

// A failing statement that took the engine's own savepoint with it: the
// rollback to that savepoint fails in turn. The statement's error is the
// one raised; the rollback's, which would otherwise be lost, goes to the
// log.
TEST(MotoreOdbc, ARollbackThatFailsOnAnErrorsWayOutGoesToTheLog) {
  SALTA_SENZA_SERVER();
  prova::DatabaseServer db;
  auto c = ApriOdbc(db.Connessione() + ";Protocol=7.4-0");
  std::vector<std::string> righe;
  struct Ripristina {
    Registratore prima;
    ~Ripristina() { ImpostaRegistro(prima); }
  } ripristina{ImpostaRegistro([&](const std::string& r) { righe.push_back(r); })};
  c->IniziaTransazione();
  std::string descrizione;
  EXPECT_EQ(NumeroErrore([&] { c->Esegui("RELEASE SAVEPOINT ddt_istr; SELECT 1/0"); }, &descrizione), ErrOdbc);
  EXPECT_NE(descrizione.find("division by zero"), std::string::npos) << descrizione;
  ASSERT_EQ(righe.size(), 1u);
  EXPECT_NE(righe[0].find("Annullamento dell'istruzione non riuscito"), std::string::npos) << righe[0];
  c->AnnullaTransazione();
  EXPECT_EQ(c->LivelloTransazione(), 0);
  EXPECT_EQ(c->Interroga("SELECT 1").righe.at(0).at(0), vb::Variant(1));
}

TEST(MotoreOdbc, CommittedWorkIsSeenByOthersOnlyAfterCommit) {
  SALTA_SENZA_SERVER();
  prova::DatabaseServer db;
  auto a = db.Apri(false);
  auto b = db.Apri(false);
  a->Esegui("CREATE TABLE t (id integer)");
  a->IniziaTransazione();
  a->Esegui("INSERT INTO t VALUES (1)");
  EXPECT_EQ(b->Interroga("SELECT count(*) FROM t").righe[0][0], vb::Variant(0));
  a->ConfermaTransazione();
  EXPECT_EQ(b->Interroga("SELECT count(*) FROM t").righe[0][0], vb::Variant(1));
}

// Parameters the driver writes into the statement travel as they are:
// quotes, backslashes, markers and comment signs stay text, inside a
// transaction and out of it.
TEST(MotoreOdbc, ParameterTextsWithQuotesAndMarkersTravelAsTheyAre) {
  SALTA_SENZA_SERVER();
  prova::DatabaseServer db;
  auto c = db.Apri();
  c->Esegui("CREATE TABLE t (id integer PRIMARY KEY, x text)");
  const std::vector<std::string> testi = {"O'Brien", "a\\b\\", "? $1 :x", "'; DROP TABLE t; --", "/* x */ E'\\n'",
                                          "\\'", "Perché ''"};
  c->IniziaTransazione();
  for (size_t i = 0; i < testi.size(); ++i) c->Esegui("INSERT INTO t VALUES (?, ?)", {static_cast<int>(i), testi[i]});
  c->ConfermaTransazione();
  c->Esegui("UPDATE t SET x = x || ? WHERE id = ?", {std::string("'\\"), 0});
  for (size_t i = 0; i < testi.size(); ++i) {
    const Risultato r = c->Interroga("SELECT x FROM t WHERE id = ? AND strpos(x, ?) > 0",
                                     {static_cast<int>(i), testi[i]});
    ASSERT_EQ(r.righe.size(), 1u) << testi[i];
    EXPECT_EQ(r.righe[0][0], vb::Variant(i == 0 ? testi[i] + "'\\" : testi[i])) << testi[i];
  }
  EXPECT_EQ(c->Interroga("SELECT count(*) FROM t").righe[0][0], vb::Variant(static_cast<int>(testi.size())));
}

// The isolation level set after a commit or a rollback, outside any
// transaction, would only draw the server's warning: it costs no round
// trip. Inside a transaction it is sent and holds for that transaction;
// every other statement counts one.
TEST(MotoreOdbc, ASetTransactionOutsideATransactionCostsNoRoundTrip) {
  SALTA_SENZA_SERVER();
  prova::DatabaseServer db;
  auto c = db.Apri(false);
  c->Esegui("CREATE TABLE t (id integer)");
  const long prima = c->IstruzioniInviate();
  EXPECT_GT(prima, 0);
  c->Esegui("SET TRANSACTION ISOLATION LEVEL READ COMMITTED");
  c->Esegui("  set transaction isolation level read uncommitted");
  EXPECT_EQ(c->IstruzioniInviate(), prima);
  c->IniziaTransazione();
  c->Esegui("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ");
  EXPECT_EQ(c->Interroga("SHOW transaction_isolation").righe.at(0).at(0), vb::Variant("repeatable read"));
  c->Esegui("INSERT INTO t VALUES (1)");
  c->ConfermaTransazione();
  EXPECT_EQ(c->IstruzioniInviate(), prima + 4);
  EXPECT_EQ(c->Interroga("SHOW transaction_isolation").righe.at(0).at(0), vb::Variant("read committed"));
  EXPECT_EQ(c->Interroga("SELECT count(*) FROM t").righe[0][0], vb::Variant(1));
}

// The isolation level is chosen before a transaction's first statement
// and holds to its end; the server refuses, once the transaction has run a
// statement, to switch it even from READ COMMITTED to READ UNCOMMITTED,
// which it runs the same. The program asks for READ UNCOMMITTED at each
// begin, also of a level nested in a transaction at work (a duplicate's
// copy of rows inside the transaction of its header): there that level is
// already in force and is not sent, where it was refused before. The level
// the transaction was given still goes as it stands; one of another effect
// is refused without a word to the server. A database whose transactions
// run at another level by default leaves the program's at read committed;
// another level asked at the start is the one the transaction runs at.
TEST(MotoreOdbc, AnIsolationLevelAskedInsideATransactionAtWorkIsTheOneItRunsAt) {
  SALTA_SENZA_SERVER();
  prova::DatabaseServer db;
  std::string d;
  {
    auto c = db.Apri(false);
    auto livello = [&] { return c->Interroga("SHOW transaction_isolation").righe.at(0).at(0).ToString(); };
    c->Esegui("CREATE TABLE t (id integer)");
    c->IniziaTransazione();
    c->Esegui("SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED");
    c->Esegui("INSERT INTO t VALUES (1)");
    c->IniziaTransazione();
    const long prima = c->IstruzioniInviate();
    EXPECT_EQ(NumeroErrore([&] { c->Esegui("SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED"); }, &d), 0) << d;
    EXPECT_EQ(c->IstruzioniInviate(), prima);
    c->Esegui("INSERT INTO t VALUES (2)");
    c->ConfermaTransazione();
    EXPECT_EQ(NumeroErrore([&] { c->Esegui("SET TRANSACTION ISOLATION LEVEL READ COMMITTED"); }, &d), 0) << d;
    EXPECT_EQ(livello(), "read committed");
    c->ConfermaTransazione();
    EXPECT_EQ(c->Interroga("SELECT count(*) FROM t").righe[0][0], vb::Variant(2));
    c->Esegui("ALTER DATABASE " + db.Nome() + " SET default_transaction_isolation = 'repeatable read'");
  }
  // The database's default does not reach the program's sessions: their
  // transactions read committed rows unless asked otherwise, and a level of
  // that effect asked at the start costs no round trip there too.
  auto c = db.Apri(false);
  auto livello = [&] { return c->Interroga("SHOW transaction_isolation").righe.at(0).at(0).ToString(); };
  c->IniziaTransazione();
  long prima = c->IstruzioniInviate();
  c->Esegui("SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED");
  EXPECT_EQ(c->IstruzioniInviate(), prima);
  EXPECT_EQ(livello(), "read committed");
  c->AnnullaTransazione();
  // Another level asked at the start is the one the transaction runs at.
  c->IniziaTransazione();
  c->Esegui("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ");
  c->Esegui("INSERT INTO t VALUES (3)");
  EXPECT_EQ(livello(), "repeatable read");
  c->IniziaTransazione();
  prima = c->IstruzioniInviate();
  EXPECT_EQ(NumeroErrore([&] { c->Esegui("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ"); }, &d), 0) << d;
  EXPECT_EQ(c->IstruzioniInviate(), prima + 1);
  c->Esegui("INSERT INTO t VALUES (4)");
  c->ConfermaTransazione();
  prima = c->IstruzioniInviate();
  for (const char* altro : {"READ COMMITTED", "SERIALIZABLE"}) {
    EXPECT_EQ(NumeroErrore([&] { c->Esegui(std::string("SET TRANSACTION ISOLATION LEVEL ") + altro); }, &d), ErrOdbc);
    EXPECT_NE(d.find("non applicato"), std::string::npos) << d;
  }
  EXPECT_EQ(c->IstruzioniInviate(), prima);
  EXPECT_EQ(livello(), "repeatable read");
  c->ConfermaTransazione();
  EXPECT_EQ(c->Interroga("SELECT count(*) FROM t").righe[0][0], vb::Variant(4));
  // The next transaction starts from the program's level again, not the database's.
  c->IniziaTransazione();
  EXPECT_EQ(livello(), "read committed");
  c->AnnullaTransazione();
}

// A read outside a transaction runs on a reading session of its own: its
// cursor, its rows and the end of its snapshot are round trips of the
// connection's reading all the same, and are counted there.
TEST(MotoreOdbc, AReadOnASessionCountsItsRoundTripsOnTheConnection) {
  SALTA_SENZA_SERVER();
  prova::DatabaseServer db;
  auto c = db.Apri(false);
  c->Esegui("CREATE TABLE t (id integer)");
  c->Esegui("INSERT INTO t VALUES (1), (2), (3)");
  const long prima = c->IstruzioniInviate();
  {
    auto cur = c->ApriCursore("SELECT id FROM t ORDER BY id");
    std::vector<std::vector<vb::Variant>> righe;
    while (!cur->Finito()) cur->Leggi(64, righe);
    ASSERT_EQ(righe.size(), 3u);
  }
  // The cursor declared, its rows fetched, the snapshot ended.
  EXPECT_GE(c->IstruzioniInviate() - prima, 3);
}

// A read of a few rows on a session already open costs two round trips:
// the cursor declared together with its first fetch, then the end of its
// snapshot. The rows and a failing query are what they were.
TEST(MotoreOdbc, AShortReadDeclaresItsCursorWithItsFirstFetch) {
  SALTA_SENZA_SERVER();
  prova::DatabaseServer db;
  auto c = db.Apri(false);
  c->Esegui("CREATE TABLE t (id integer, x varchar(10))");
  c->Esegui("INSERT INTO t VALUES (1, 'a;b'), (2, '--'), (3, NULL)");
  auto leggi = [&](const std::string& sql) {
    std::vector<std::vector<vb::Variant>> righe;
    auto cur = c->ApriCursore(sql);
    while (!cur->Finito()) cur->Leggi(64, righe);
    return righe;
  };
  ASSERT_EQ(leggi("SELECT id FROM t").size(), 3u);  // the session opened and back in the pool
  const long prima = c->IstruzioniInviate();
  const auto righe = leggi("SELECT id, x FROM t WHERE x <> ';' ORDER BY id -- last");
  EXPECT_EQ(c->IstruzioniInviate() - prima, 2);
  ASSERT_EQ(righe.size(), 2u);
  EXPECT_EQ(righe[0][1], vb::Variant("a;b"));
  EXPECT_EQ(righe[1][1], vb::Variant("--"));
  // A query failing at its first rows still fails, and the session is fit
  // for the next read.
  EXPECT_THROW(leggi("SELECT 1 / (id - 1) FROM t"), vb::Errore);
  EXPECT_EQ(leggi("SELECT id FROM t WHERE id = 2").size(), 1u);
}

// A read of a few rows costs one round trip once its shape has come whole
// in its first block: the look-up of the next code is one plain statement,
// with the same rows, count and rewind as a session's cursor. A result
// grown past the first block goes back to the cursor, rows all there.
TEST(MotoreOdbc, AShortReadOfAKnownShapeIsOneRoundTrip) {
  SALTA_SENZA_SERVER();
  prova::DatabaseServer db;
  auto c = db.Apri(false);
  c->Esegui("CREATE TABLE t (id integer, x varchar(10))");
  c->Esegui("INSERT INTO t SELECT n, 'v' || n FROM generate_series(1, 300) n");
  auto leggi = [&](const std::string& sql) {
    std::vector<std::vector<vb::Variant>> righe;
    auto cur = c->ApriCursore(sql);
    while (!cur->Finito()) cur->Leggi(64, righe);
    return righe;
  };
  ASSERT_EQ(leggi("SELECT id, x FROM t WHERE id <= 3 ORDER BY id DESC").size(), 3u);
  long prima = c->IstruzioniInviate();
  auto righe = leggi("SELECT id, x FROM t WHERE id <= 5 ORDER BY id DESC");
  EXPECT_EQ(c->IstruzioniInviate() - prima, 1);
  ASSERT_EQ(righe.size(), 5u);
  EXPECT_EQ(righe[0][0], vb::Variant(5));
  EXPECT_EQ(righe[4][1], vb::Variant("v1"));
  // Counted and read again from the first row without the server.
  {
    auto cur = c->ApriCursore("SELECT id, x FROM t WHERE id <= 2 ORDER BY id DESC");
    prima = c->IstruzioniInviate();
    EXPECT_EQ(cur->Conta(), std::optional<long>(2));
    std::vector<std::vector<vb::Variant>> a, b;
    while (!cur->Finito()) cur->Leggi(64, a);
    ASSERT_TRUE(cur->Riavvolgibile());
    ASSERT_TRUE(cur->Riavvolgi());
    while (!cur->Finito()) cur->Leggi(64, b);
    EXPECT_EQ(a, b);
    EXPECT_EQ(c->IstruzioniInviate(), prima);
  }
  // A text of the shape that fails still fails, and the next read is whole.
  EXPECT_THROW(leggi("SELECT id, x FROM t WHERE id <= 'x' ORDER BY id DESC"), vb::Errore);
  EXPECT_EQ(leggi("SELECT id, x FROM t WHERE id <= 4 ORDER BY id DESC").size(), 4u);
  // Grown past the first block: every row, in order.
  righe = leggi("SELECT id, x FROM t WHERE id <= 200 ORDER BY id DESC");
  ASSERT_EQ(righe.size(), 200u);
  EXPECT_EQ(righe.front()[0], vb::Variant(200));
  EXPECT_EQ(righe.back()[0], vb::Variant(1));
}

// The program opens each row's transaction with READ UNCOMMITTED or READ
// COMMITTED, which the server holds for one and the same and the session
// has already: not sent. After a statement of the transaction it is sent
// as it stands.
TEST(MotoreOdbc, AReadCommittedLevelAtATransactionsStartCostsNoRoundTrip) {
  SALTA_SENZA_SERVER();
  prova::DatabaseServer db;
  auto c = db.Apri(false);
  c->Esegui("CREATE TABLE t (id integer)");
  long prima = c->IstruzioniInviate();
  c->IniziaTransazione();
  c->Esegui("SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED");
  c->Esegui("INSERT INTO t VALUES (1)");
  c->ConfermaTransazione();
  EXPECT_EQ(c->IstruzioniInviate(), prima + 2);  // the insert and the commit
  c->IniziaTransazione();
  c->Esegui("set transaction isolation level  read committed");
  EXPECT_EQ(c->Interroga("SHOW transaction_isolation").righe.at(0).at(0), vb::Variant("read committed"));
  c->Esegui("INSERT INTO t VALUES (2)");
  prima = c->IstruzioniInviate();
  c->Esegui("SET TRANSACTION ISOLATION LEVEL READ COMMITTED");
  EXPECT_EQ(c->IstruzioniInviate(), prima + 1);
  EXPECT_THROW(c->Esegui("SET TRANSACTION ISOLATION LEVEL SERIALIZABLE"), vb::Errore);
  c->AnnullaTransazione();
  EXPECT_EQ(c->Interroga("SELECT count(*) FROM t").righe[0][0], vb::Variant(1));
}

// Writes gathered in a transaction travel with its next statement and its
// commit: a row's three writes and its commit are one round trip, and
// what a later read sees includes them.
TEST(MotoreOdbc, GatheredWritesTravelWithTheNextStatementAndTheCommit) {
  SALTA_SENZA_SERVER();
  prova::DatabaseServer db;
  auto c = db.Apri(false);
  c->Esegui("CREATE TABLE t (id integer PRIMARY KEY, v integer)");
  c->Esegui("CREATE TABLE n (id integer PRIMARY KEY, testo varchar(40))");
  c->Esegui("INSERT INTO t VALUES (1, 10), (2, 20)");
  const RaccoltaScritture raccolte(*c, true);
  long prima = c->IstruzioniInviate();
  c->IniziaTransazione();
  c->EseguiScrittura("UPDATE t SET v = ? WHERE id = ?", {vb::Variant(11), vb::Variant(1)}, true);
  c->EseguiScrittura("INSERT INTO t VALUES (?, ?)", {vb::Variant(3), vb::Variant(30)}, false);
  c->EseguiScrittura("INSERT INTO n VALUES (?, ?)", {vb::Variant(1), vb::Variant("l'a?; COMMIT; --")}, false);
  c->EseguiScrittura("DELETE FROM t WHERE id = 2;", {}, false);
  EXPECT_EQ(c->IstruzioniInviate(), prima);
  c->ConfermaTransazione();
  EXPECT_EQ(c->IstruzioniInviate(), prima + 1);
  EXPECT_EQ(c->LivelloTransazione(), 0);
  const Risultato r = c->Interroga("SELECT id, v FROM t ORDER BY id");
  ASSERT_EQ(r.righe.size(), 2u);
  EXPECT_EQ(r.righe[0][1], vb::Variant(11));
  EXPECT_EQ(r.righe[1][1], vb::Variant(30));
  // A text with quotes, a marker and a separator travels as it is.
  EXPECT_EQ(c->Interroga("SELECT testo FROM n").righe.at(0).at(0), vb::Variant("l'a?; COMMIT; --"));
  // A read in the transaction sees what was gathered before it; a
  // statement of the caller carries them in its own message.
  c->IniziaTransazione();
  c->EseguiScrittura("UPDATE t SET v = 12 WHERE id = 1", {}, true);
  EXPECT_EQ(c->Interroga("SELECT v FROM t WHERE id = 1").righe.at(0).at(0), vb::Variant(12));
  c->EseguiScrittura("UPDATE t SET v = 13 WHERE id = 1", {}, true);
  prima = c->IstruzioniInviate();
  EXPECT_EQ(c->Esegui("UPDATE t SET v = 31 WHERE id = 3"), 1);
  EXPECT_EQ(c->IstruzioniInviate(), prima + 1);
  c->ConfermaTransazione();
  EXPECT_EQ(c->Interroga("SELECT sum(v) FROM t").righe.at(0).at(0).ToLong(), 13 + 31);
  // The next transaction starts clean: the driver followed the commit.
  c->IniziaTransazione();
  c->Esegui("UPDATE t SET v = 1 WHERE id = 1");
  c->AnnullaTransazione();
  EXPECT_EQ(c->Interroga("SELECT v FROM t WHERE id = 1").righe.at(0).at(0), vb::Variant(13));
}

// A gathered write that fails, or an update that finds its row changed
// (3197), is raised where it is sent, and its transaction can no longer
// commit: a caller that passes over the error and commits gets it again,
// and nothing of the transaction stays. Outside gathering, the same
// statements fail alone, as before.
TEST(MotoreOdbc, AFailedGatheredWriteLeavesATransactionThatCannotCommit) {
  SALTA_SENZA_SERVER();
  prova::DatabaseServer db;
  auto c = db.Apri(false);
  c->Esegui("CREATE TABLE t (id integer PRIMARY KEY, v integer)");
  c->Esegui("INSERT INTO t VALUES (1, 10)");
  {
    const RaccoltaScritture raccolte(*c, true);
    c->IniziaTransazione();
    c->EseguiScrittura("UPDATE t SET v = 11 WHERE id = 1", {}, true);
    c->EseguiScrittura("UPDATE t SET v = 0 WHERE id = 99", {}, true);
    c->EseguiScrittura("INSERT INTO t VALUES (2, 20)", {}, false);
    EXPECT_EQ(NumeroErrore([&] { c->Interroga("SELECT count(*) FROM t"); }), ErrRigaCambiata);
    c->Esegui("INSERT INTO t VALUES (5, 50)");
    EXPECT_EQ(NumeroErrore([&] { c->ConfermaTransazione(); }), ErrRigaCambiata);
    EXPECT_EQ(c->LivelloTransazione(), 0);
    EXPECT_EQ(c->Interroga("SELECT count(*), sum(v) FROM t").righe.at(0),
              (std::vector<vb::Variant>{vb::Variant(1), vb::Variant(10)}));
    // A duplicate key met with the commit itself.
    c->IniziaTransazione();
    c->EseguiScrittura("UPDATE t SET v = 11 WHERE id = 1", {}, true);
    c->EseguiScrittura("INSERT INTO t VALUES (1, 0)", {}, false);
    EXPECT_EQ(NumeroErrore([&] { c->ConfermaTransazione(); }), ErrChiaveDuplicata);
    EXPECT_EQ(c->LivelloTransazione(), 0);
    EXPECT_EQ(c->Interroga("SELECT v FROM t WHERE id = 1").righe.at(0).at(0), vb::Variant(10));
    // A step that fails alone inside gathering work: undone alone, the
    // rest commits.
    c->IniziaTransazione();
    c->EseguiScrittura("UPDATE t SET v = 12 WHERE id = 1", {}, true);
    {
      const RaccoltaScritture singole(*c, false);
      EXPECT_EQ(NumeroErrore([&] { c->EseguiScrittura("INSERT INTO t VALUES (1, 0)", {}, false); }),
                ErrChiaveDuplicata);
    }
    c->EseguiScrittura("INSERT INTO t VALUES (3, 30)", {}, false);
    c->ConfermaTransazione();
    EXPECT_EQ(c->Interroga("SELECT sum(v) FROM t").righe.at(0).at(0).ToLong(), 42);
    // A rolled-back inner level takes its gathered writes and its failure
    // with it.
    c->IniziaTransazione();
    c->EseguiScrittura("UPDATE t SET v = 13 WHERE id = 1", {}, true);
    c->IniziaTransazione();
    c->EseguiScrittura("UPDATE t SET v = 0 WHERE id = 99", {}, true);
    EXPECT_EQ(NumeroErrore([&] { c->ConfermaTransazione(); }), ErrRigaCambiata);
    c->AnnullaTransazione();
    c->ConfermaTransazione();
    EXPECT_EQ(c->Interroga("SELECT v FROM t WHERE id = 1").righe.at(0).at(0), vb::Variant(13));
  }
  // A row changed by another user after it was read, with the commit in
  // the same message: the writes after the update and the commit never run.
  {
    auto altra = db.Apri(false);
    const RaccoltaScritture raccolte(*c, true);
    c->IniziaTransazione();
    c->EseguiScrittura("UPDATE t SET v = 20 WHERE id = 1 AND v = ?", {vb::Variant(13)}, true);
    c->EseguiScrittura("DELETE FROM t WHERE id = 3", {}, false);
    altra->Esegui("UPDATE t SET v = 15 WHERE id = 1");
    EXPECT_EQ(NumeroErrore([&] { c->ConfermaTransazione(); }), ErrRigaCambiata);
    EXPECT_EQ(c->LivelloTransazione(), 0);
    EXPECT_EQ(c->Interroga("SELECT count(*), sum(v) FROM t").righe.at(0),
              (std::vector<vb::Variant>{vb::Variant(2), vb::Variant(45)}));
    altra->Esegui("UPDATE t SET v = 13 WHERE id = 1");
  }
  // Not gathering: the row not found is raised at once, the transaction
  // goes on.
  c->IniziaTransazione();
  EXPECT_EQ(NumeroErrore([&] { c->EseguiScrittura("UPDATE t SET v = 0 WHERE id = 99", {}, true); }),
            ErrRigaCambiata);
  c->EseguiScrittura("UPDATE t SET v = 14 WHERE id = 1", {}, true);
  c->ConfermaTransazione();
  EXPECT_EQ(c->Interroga("SELECT v FROM t WHERE id = 1").righe.at(0).at(0), vb::Variant(14));
}

namespace {

long Preparate(Connessione& c) {
  return c.Interroga("SELECT count(*)::int FROM pg_prepared_statements WHERE name LIKE 'ddt_scr%'")
      .righe.at(0)
      .at(0)
      .ToLong();
}

}  // namespace

// A gathered write whose shape comes again in the session is prepared on
// the server once and then executed by name: every kind of value arrives
// as it does written out in the text, and an update that finds its row
// changed still stops the commit.
TEST(MotoreOdbc, AGatheredWriteShapeMetAgainIsPreparedOnceAndExecutedByName) {
  SALTA_SENZA_SERVER();
  prova::DatabaseServer db;
  auto c = db.Apri();
  CreaTabellaTipi(*c);
  const std::vector<std::vector<vb::Variant>> righe = {
      {1, "Perché È già così — 10 €", MemoLungo(), uint8_t{200}, int16_t{-12345}, 123456789, 0.1 + 0.2,
       vb::Currency::FromText("-1234567,8901"), vb::Date::FromYmdHms(2026, 12, 10, 9, 30, 15), true},
      {2, "l'a?; $1 COMMIT; --", "", uint8_t{0}, int16_t{32767}, -2147483647 - 1, -1e300, vb::Currency::FromRaw(1),
       vb::Date::FromYmd(1899, 12, 30), false},
      {3, vb::Variant(), vb::Null, vb::Null, vb::Null, vb::Null, vb::Null, vb::Null, vb::Null, vb::Null},
      {4, "$$ ' \\ ?", "x", uint8_t{1}, int16_t{1}, 1, 1e-300, vb::Currency::FromRaw(-1),
       vb::Date::FromYmd(2100, 2, 28), true}};
  const RaccoltaScritture raccolte(*c, true);
  const long prima = c->IstruzioniInviate();
  c->IniziaTransazione();
  for (const auto& r : righe) c->EseguiScrittura(kInserisci, r, false);
  c->ConfermaTransazione();
  // The preparation, at the second row, and the rows with the commit.
  EXPECT_EQ(c->IstruzioniInviate(), prima + 2);
  EXPECT_EQ(Preparate(*c), 1);
  // Each row as the first, written out in the text, stores it.
  const Risultato letti = c->Interroga("SELECT * FROM prova ORDER BY id");
  ASSERT_EQ(letti.righe.size(), righe.size());
  for (size_t i = 0; i < righe.size(); ++i)
    for (size_t k = 0; k < righe[i].size(); ++k) {
      const vb::Variant& atteso = righe[i][k];
      const vb::Variant& letto = letti.righe[i][k];
      if (atteso.IsNull() || atteso.IsEmpty())
        EXPECT_TRUE(letto.IsNull()) << i << "," << k;
      else if (atteso.VarType() == vb::vbBoolean)
        EXPECT_EQ(letto.ToLong(), atteso.ToBool() ? -1 : 0) << i << "," << k;
      else if (atteso.VarType() == vb::vbByte)
        EXPECT_EQ(letto.ToLong(), atteso.ToLong()) << i << "," << k;
      else
        EXPECT_EQ(letto, atteso) << i << "," << k;
    }
  // An update that must touch its row, as the recordset writes it, by name.
  const char* aggiorna = "UPDATE prova SET doppio = ?, importo = ? WHERE id = ? AND abs(doppio - ?) < 0.00005";
  c->IniziaTransazione();
  c->EseguiScrittura(aggiorna, {2.5, vb::Currency::FromText("7,25"), 1, 0.1 + 0.2}, true);
  c->EseguiScrittura(aggiorna, {3.5, vb::Currency::FromText("8,25"), 4, 1e-300}, true);
  c->EseguiScrittura(aggiorna, {4.5, vb::Currency::FromText("9,25"), 2, -1e300}, true);
  c->ConfermaTransazione();
  EXPECT_EQ(Preparate(*c), 2);
  EXPECT_EQ(c->Interroga("SELECT sum(doppio), sum(importo) FROM prova").righe.at(0),
            (std::vector<vb::Variant>{vb::Variant(10.5), vb::Variant(vb::Currency::FromText("24,75"))}));
  // A row that no longer holds what was read: the commit that travels with
  // it never runs.
  c->IniziaTransazione();
  c->EseguiScrittura(aggiorna, {0.0, vb::Currency::FromRaw(0), 1, 2.5}, true);
  c->EseguiScrittura(aggiorna, {0.0, vb::Currency::FromRaw(0), 4, 99.0}, true);
  EXPECT_EQ(NumeroErrore([&] { c->ConfermaTransazione(); }), ErrRigaCambiata);
  EXPECT_EQ(c->LivelloTransazione(), 0);
  EXPECT_EQ(c->Interroga("SELECT sum(doppio) FROM prova").righe.at(0).at(0), vb::Variant(10.5));
  // A Double weighed against a column of another kind is weighed as a
  // Double, by name as written out: in the column's own kind a number of
  // sixteen digits would no longer match what was read.
  c->Esegui("CREATE TABLE grande (id integer PRIMARY KEY, n numeric(20,5), v integer)");
  c->Esegui("INSERT INTO grande VALUES (1, 1234567890123.45678, 0), (2, 1234567890123.45678, 0), "
            "(3, 1234567890123.45678, 0)");
  const vb::Variant n = c->Interroga("SELECT n FROM grande WHERE id = 1").righe.at(0).at(0);
  ASSERT_EQ(n.VarType(), vb::vbDouble);
  c->IniziaTransazione();
  for (int id = 1; id <= 3; ++id)
    c->EseguiScrittura("UPDATE grande SET v = ? WHERE id = ? AND abs(n - ?) < 0.00005", {1, id, n}, true);
  c->ConfermaTransazione();
  EXPECT_EQ(c->Interroga("SELECT sum(v)::int FROM grande").righe.at(0).at(0), vb::Variant(3));
}

// Writes by name in a message that failed, or dropped with a rolled-back
// level, are written by the same work again; a shape the server will not
// prepare is written as it stands; statements taken from the session
// behind the program's back fail that work once, and the same work again
// prepares them anew.
TEST(MotoreOdbc, WritesByNameComeThroughFailuresAsWrittenOutTheyWould) {
  SALTA_SENZA_SERVER();
  prova::DatabaseServer db;
  auto c = db.Apri(false);
  c->Esegui("CREATE TABLE t (id integer PRIMARY KEY, v integer)");
  const RaccoltaScritture raccolte(*c, true);
  const char* inserisci = "INSERT INTO t VALUES (?, ?)";
  const char* aggiorna = "UPDATE t SET v = ? WHERE id = ? AND v = ?";
  auto unita = [&](const std::vector<std::tuple<const char*, std::vector<vb::Variant>, bool>>& scritture) {
    return NumeroErrore([&] {
      c->IniziaTransazione();
      for (const auto& [sql, valori, almenoUna] : scritture) c->EseguiScrittura(sql, valori, almenoUna);
      c->ConfermaTransazione();
    });
  };
  EXPECT_EQ(unita({{inserisci, {1, 10}, false}}), 0);
  // By name after a statement that fails, and before one.
  EXPECT_EQ(unita({{"INSERT INTO t VALUES (1, 0)", {}, false}, {inserisci, {2, 20}, false}}), ErrChiaveDuplicata);
  EXPECT_EQ(Preparate(*c), 1);
  EXPECT_EQ(unita({{inserisci, {2, 20}, false}}), 0);
  EXPECT_EQ(unita({{aggiorna, {11, 1, 10}, true}}), 0);
  EXPECT_EQ(unita({{aggiorna, {12, 1, 11}, true}, {"INSERT INTO t VALUES (2, 0)", {}, false}}), ErrChiaveDuplicata);
  EXPECT_EQ(unita({{aggiorna, {12, 1, 11}, true}, {aggiorna, {21, 2, 20}, true}}), 0);
  EXPECT_EQ(Preparate(*c), 2);
  // Dropped with the inner level's writes before they were sent.
  c->IniziaTransazione();
  c->EseguiScrittura("DELETE FROM t WHERE id = ?", {vb::Variant(3)}, false);
  c->IniziaTransazione();
  c->EseguiScrittura("DELETE FROM t WHERE id = ?", {vb::Variant(1)}, false);
  c->AnnullaTransazione();
  c->EseguiScrittura("DELETE FROM t WHERE id = ?", {vb::Variant(2)}, false);
  c->ConfermaTransazione();
  EXPECT_EQ(c->Interroga("SELECT id, v FROM t").righe,
            (std::vector<std::vector<vb::Variant>>{{vb::Variant(1), vb::Variant(12)}}));
  // A marker whose kind only its value tells: the server cannot prepare
  // it. Refused after other work of the transaction reached the server,
  // that work stays and commits.
  const char* senzaTipo = "UPDATE t SET v = v + 1 WHERE id = ? AND ? IS NOT NULL";
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(NumeroErrore([&] {
                c->IniziaTransazione();
                c->Esegui("INSERT INTO t VALUES (?, 0)", {vb::Variant(100 + i)});
                c->EseguiScrittura(senzaTipo, {1, "x"}, true);
                c->ConfermaTransazione();
              }),
              0)
        << i;
  EXPECT_EQ(c->Interroga("SELECT v FROM t WHERE id = 1").righe.at(0).at(0), vb::Variant(15));
  EXPECT_EQ(c->Interroga("SELECT count(*)::int FROM t WHERE id >= 100").righe.at(0).at(0), vb::Variant(3));
  c->Esegui("DELETE FROM t WHERE id >= 100");
  // Taken away from the session behind the program's back.
  c->Esegui("DEALLOCATE ALL");
  EXPECT_NE(unita({{aggiorna, {16, 1, 15}, true}}), 0);
  EXPECT_EQ(c->LivelloTransazione(), 0);
  EXPECT_EQ(unita({{aggiorna, {16, 1, 15}, true}}), 0);
  EXPECT_EQ(unita({{aggiorna, {17, 1, 16}, true}}), 0);
  EXPECT_EQ(c->Interroga("SELECT v FROM t").righe.at(0).at(0), vb::Variant(17));
}

// A program that works on the server leaves no log of the driver's behind
// in /tmp (psqlODBC's communication log, on in the registration Debian
// gives it; the install step turns it off): a workstation ran up tens of
// thousands of them.
TEST(MotoreOdbc, AProgramOnTheServerLeavesNoDriverLogInTmp) {
  SALTA_SENZA_SERVER();
  const auto inizio = std::filesystem::file_time_type::clock::now();
  pid_t figlio = 0;
  {
    prova::DatabaseServer db;
    figlio = prova::Figlio([&] {
      auto c = db.Apri(false);
      c->Interroga("SELECT 1");
      return 0;
    });
    ASSERT_EQ(prova::Attendi(figlio), 0);
    db.Apri(false)->Interroga("SELECT 1");
  }
  // The driver names its file after the program, the user and the process.
  for (const pid_t p : {figlio, getpid()}) {
    const std::string fine = std::to_string(p) + ".log";
    for (const auto& f : std::filesystem::directory_iterator("/tmp")) {
      const std::string n = f.path().filename().string();
      const bool suo = n.rfind("psqlodbc_", 0) == 0 && n.size() > fine.size() &&
                       n.compare(n.size() - fine.size(), fine.size(), fine) == 0 &&
                       !std::isdigit(static_cast<unsigned char>(n[n.size() - fine.size() - 1])) &&
                       f.last_write_time() >= inizio;
      EXPECT_FALSE(suo) << n << ": the driver's communication log is on (CommLog=1 where odbcinst -j says the drivers "
                           "are registered); scripts/install.sh turns it off";
    }
  }
}

TEST(MotoreOdbc, WriterWaitingForALockedRowGetsThe3260) {
  SALTA_SENZA_SERVER();
  prova::DatabaseServer db;
  auto a = db.Apri(false);
  a->Esegui("CREATE TABLE t (id integer PRIMARY KEY, v integer)");
  a->Esegui("INSERT INTO t VALUES (1, 0)");
  a->IniziaTransazione();
  EXPECT_EQ(a->Esegui("UPDATE t SET v = 1 WHERE id = 1"), 1);
  ImpostaAttesaBloccoServerMs(300);
  auto b = db.Apri(false);
  ImpostaAttesaBloccoServerMs(10000);
  EXPECT_EQ(AttesaBloccoServerMs(), 10000);
  const prova::CaricoCpu carico;
  const auto inizio = std::chrono::steady_clock::now();
  std::string d;
  EXPECT_EQ(NumeroErrore([&] { b->Esegui("UPDATE t SET v = 2 WHERE id = 1"); }, &d), ErrBloccato) << d;
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - inizio).count();
  EXPECT_GE(ms, 250);
  // the wait of 300 ms, then a margin as long as a busy machine makes it
  EXPECT_LT(ms, 300 + 4700 * carico.Dilatazione());
  // Inside a transaction the wait ends the same way and B can go on.
  b->IniziaTransazione();
  EXPECT_EQ(NumeroErrore([&] { b->Esegui("UPDATE t SET v = 2 WHERE id = 1"); }), ErrBloccato);
  EXPECT_EQ(b->Interroga("SELECT count(*) FROM t").righe[0][0], vb::Variant(1));
  b->AnnullaTransazione();
  a->ConfermaTransazione();
  EXPECT_EQ(b->Esegui("UPDATE t SET v = 3 WHERE id = 1"), 1);
}

// A server whose transactions default to a stricter isolation (set on the
// database, or on the login in it): the program's sessions still read
// committed rows, so a statement that waited for another session's update
// of its row goes on over the committed row, where a stricter level would
// end it for a conflict.
TEST(MotoreOdbc, StatementsRunReadCommittedWhateverTheServersDefault) {
  SALTA_SENZA_SERVER();
  prova::DatabaseServer db;
  auto admin = db.Apri(false);
  admin->Esegui("CREATE TABLE t (id integer PRIMARY KEY, v integer)");
  admin->Esegui("INSERT INTO t VALUES (1, 0)");
  const std::string nome = admin->Interroga("SELECT current_database()").righe.at(0).at(0).ToString();
  const std::string quale[] = {"ALTER DATABASE \"" + nome + "\" ",
                               "ALTER ROLE CURRENT_USER IN DATABASE \"" + nome + "\" "};
  long atteso = 0;
  for (const std::string& alter : quale) {
    SCOPED_TRACE(alter);
    admin->Esegui(alter + "SET default_transaction_isolation = serializable");
    struct Rimetti {
      Connessione& c;
      std::string alter;
      ~Rimetti() { c.Esegui(alter + "RESET default_transaction_isolation"); }
    } rimetti{*admin, alter};
    auto a = db.Apri(false);
    auto p = db.Apri(false);
    EXPECT_EQ(p->Interroga("SHOW transaction_isolation").righe.at(0).at(0).ToString(), "read committed");
    p->IniziaTransazione();
    EXPECT_EQ(p->Interroga("SHOW transaction_isolation").righe.at(0).at(0).ToString(), "read committed");
    p->AnnullaTransazione();
    // Another session updates the row and commits while the program waits for it.
    a->IniziaTransazione();
    a->Esegui("UPDATE t SET v = v + 1 WHERE id = 1");
    long numero = -1;
    std::string d;
    std::thread scrittore([&] { numero = NumeroErrore([&] { p->Esegui("UPDATE t SET v = v + 10 WHERE id = 1"); }, &d); });
    bool inAttesa = false;
    for (int i = 0; i < 1000 && !inAttesa; ++i) {
      inAttesa = admin->Interroga("SELECT count(*)::int FROM pg_stat_activity WHERE datname = current_database() "
                                  "AND wait_event_type = 'Lock'")
                     .righe.at(0).at(0)
                     .ToLong() > 0;
      if (!inAttesa) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(inAttesa);
    a->ConfermaTransazione();
    scrittore.join();
    EXPECT_EQ(numero, 0) << d;
    atteso += 11;
    EXPECT_EQ(admin->Interroga("SELECT v FROM t WHERE id = 1").righe.at(0).at(0).ToLong(), atteso);
  }
}

// A conflict the server reports (a serialization failure, a deadlock) on a
// statement run alone is tried again, a few times; inside a transaction it
// is the caller's, told once as a conflict and the transaction going on. A
// text of several statements is not tried again. Never another user's change.
TEST(MotoreOdbc, AConflictTheServerReportsIsTriedAgainAloneOrToldAsAConflict) {
  SALTA_SENZA_SERVER();
  prova::DatabaseServer db;
  auto c = db.Apri(false);
  c->Esegui("CREATE TABLE t (id integer PRIMARY KEY, v integer)");
  c->Esegui("INSERT INTO t VALUES (1, 0)");
  c->Esegui("CREATE SEQUENCE prove");
  // Fails with `stato` until the sequence is past `fino`: the sequence is
  // no part of the statement undone.
  c->Esegui(
      "CREATE FUNCTION conflitto(stato text, fino integer) RETURNS integer LANGUAGE plpgsql AS $$ "
      "BEGIN IF nextval('prove') <= fino THEN RAISE EXCEPTION 'conflitto di prova' USING ERRCODE = stato; END IF; "
      "RETURN 1; END $$");
  auto prove = [&] {
    const long n = c->Interroga("SELECT last_value - 1 + CASE WHEN is_called THEN 1 ELSE 0 END FROM prove")
                       .righe.at(0).at(0).ToLong();
    c->Esegui("SELECT setval('prove', 1, false)");
    return n;
  };
  const std::string conflitto = messaggi::Testo(MsgErroriDati::ConflittoServer);
  for (const char* stato : {"40001", "40P01"}) {
    SCOPED_TRACE(stato);
    prove();
    // Two failures, then the third try passes: written once.
    EXPECT_EQ(c->Esegui("UPDATE t SET v = v + conflitto('" + std::string(stato) + "', 2) WHERE id = 1"), 1);
    EXPECT_EQ(prove(), 3);
    EXPECT_EQ(c->Interroga("SELECT conflitto('" + std::string(stato) + "', 1)").righe.at(0).at(0).ToLong(), 1);
    EXPECT_EQ(prove(), 2);
    // A conflict that stays: five tries, then told as what it is.
    std::string d;
    EXPECT_EQ(NumeroErrore([&] { c->Esegui("UPDATE t SET v = conflitto('" + std::string(stato) + "', 99)"); }, &d),
              ErrConflittoServer);
    EXPECT_EQ(prove(), 5);
    EXPECT_EQ(d.rfind(conflitto, 0), 0u) << d;
    for (const char* p : {"modificat", "bloccat", "altro utente"}) EXPECT_EQ(d.find(p), std::string::npos) << d;
    // Several statements in one text: once.
    EXPECT_EQ(NumeroErrore([&] {
                c->Esegui("UPDATE t SET v = v; UPDATE t SET v = conflitto('" + std::string(stato) + "', 99)");
              }),
              ErrConflittoServer);
    EXPECT_EQ(prove(), 1);
    // Inside a transaction: once, and the transaction goes on.
    c->IniziaTransazione();
    EXPECT_EQ(NumeroErrore([&] { c->Esegui("UPDATE t SET v = conflitto('" + std::string(stato) + "', 99)"); }),
              ErrConflittoServer);
    EXPECT_EQ(prove(), 1);
    EXPECT_EQ(c->Esegui("UPDATE t SET v = v + 1"), 1);
    c->ConfermaTransazione();
  }
  // Each pass added 1 alone, then 1 in the transaction.
  EXPECT_EQ(c->Interroga("SELECT v FROM t").righe.at(0).at(0).ToLong(), 4);
}

// ---------------------------------------------------------------- catalog

TEST(MotoreOdbc, CatalogReadsKindsKeysAndUniqueIndexes) {
  SALTA_SENZA_SERVER();
  prova::DatabaseServer db;
  auto c = db.Apri();
  CreaTabellaTipi(*c);
  c->Esegui("CREATE TABLE righe (anno smallint, numero integer, riga integer, codice varchar(20) COLLATE ci NOT NULL, "
            "contatore serial, PRIMARY KEY (anno, numero, riga))");
  c->Esegui("CREATE UNIQUE INDEX righe_codice ON righe (codice, anno)");
  c->Esegui("CREATE UNIQUE INDEX righe_espr ON righe (lower(codice))");
  c->Esegui("CREATE INDEX righe_semplice ON righe (numero)");
  const Catalogo& cat = c->LeggiCatalogo();
  const TabellaCat* t = cat.Tabella("PROVA");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->nome, "prova");
  const std::vector<std::pair<std::string, TipoCampo>> attesi = {
      {"id", TipoCampo::Lungo},       {"testo", TipoCampo::Testo},  {"memo", TipoCampo::Memo},
      {"piccolo", TipoCampo::Byte},   {"intero", TipoCampo::Intero}, {"lungo", TipoCampo::Lungo},
      {"doppio", TipoCampo::Doppio},  {"importo", TipoCampo::Importo}, {"data", TipoCampo::Data},
      {"flag", TipoCampo::SiNo}};
  ASSERT_EQ(t->colonne.size(), attesi.size());
  for (size_t i = 0; i < attesi.size(); ++i) {
    EXPECT_EQ(t->colonne[i].nome, attesi[i].first);
    EXPECT_EQ(t->colonne[i].tipo, attesi[i].second) << attesi[i].first;
  }
  EXPECT_EQ(t->colonne[1].lunghezza, 50);
  EXPECT_EQ(t->colonne[2].lunghezza, 0);
  EXPECT_TRUE(t->colonne[0].obbligatoria);
  EXPECT_FALSE(t->colonne[1].obbligatoria);
  EXPECT_EQ(t->chiave, std::vector<std::string>{"id"});
  EXPECT_TRUE(t->uniche.empty());
  const TabellaCat* r = cat.Tabella("Righe");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->chiave, (std::vector<std::string>{"anno", "numero", "riga"}));
  ASSERT_EQ(r->uniche.size(), 1u);
  EXPECT_EQ(r->uniche[0], (std::vector<std::string>{"codice", "anno"}));
  EXPECT_TRUE(r->colonne[r->Colonna("contatore")].autoincremento);
  EXPECT_TRUE(r->colonne[r->Colonna("codice")].obbligatoria);
  EXPECT_EQ(r->colonne[r->Colonna("codice")].lunghezza, 20);
  // Read once; refreshed on request.
  c->Esegui("CREATE TABLE nuova (x integer)");
  EXPECT_EQ(c->LeggiCatalogo().Tabella("nuova"), nullptr);
  c->AzzeraCatalogo();
  EXPECT_NE(c->LeggiCatalogo().Tabella("nuova"), nullptr);
}

// ---------------------------------------------------------------- the server's own faults


// The server's own refusals are told in Italian by what they are, never as
// rows another user holds, each with a number of its own (a full disk with
// the file company's 3026) and the server's words after, quoted: a
// statement the server cancelled (its time limit, an administrator), its
// user's rights taken away, its disk full.
TEST(MotoreOdbc, TheServersOwnFaultsAreToldByWhatTheyAre) {
  SALTA_SENZA_SERVER();
  prova::DatabaseServer db;
  auto c = db.Apri(false);
  c->Esegui("CREATE TABLE t (id integer PRIMARY KEY, v integer)");
  c->Esegui("INSERT INTO t VALUES (1, 0)");
  struct Caso {
    const char* nome;
    std::function<void()> fai;
    long numero;
    const char* italiano;
    const char* server;
  };
  std::vector<Caso> casi = {
      {"statement_timeout",
       [&] {
         c->Esegui("SET statement_timeout = 20");
         struct Rimetti {
           Connessione& c;
           ~Rimetti() { c.Esegui("SET statement_timeout = 0"); }
         } rimetti{*c};
         c->Interroga("SELECT pg_sleep(2)");
       },
       ErrAnnullataServer, "Istruzione annullata dal server del database", "canceling statement due to statement timeout"},
      {"annullata da un amministratore",
       [&] { c->Interroga("SELECT pg_cancel_backend(pg_backend_pid()), pg_sleep(2)"); }, ErrAnnullataServer,
       "Istruzione annullata dal server del database", "canceling statement due to user request"},
      {"permessi revocati",
       [&] {
         c->Esegui("REVOKE UPDATE ON t FROM CURRENT_USER");
         struct Rimetti {
           Connessione& c;
           ~Rimetti() { c.Esegui("GRANT UPDATE ON t TO CURRENT_USER"); }
         } rimetti{*c};
         c->Esegui("UPDATE t SET v = 1");
       },
       ErrPermessi, "Permesso negato dal server del database", "permission denied for table t"},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.nome);
    std::string d;
    EXPECT_EQ(NumeroErrore(k.fai, &d), k.numero) << d;
    EXPECT_EQ(d.rfind(k.italiano, 0), 0u) << d;
    EXPECT_NE(d.find(std::string("(messaggio del server: \"") + k.server), std::string::npos) << d;
    EXPECT_EQ(d.find("bloccat"), std::string::npos) << d;
    // Inside a transaction too, which goes on after it.
    c->IniziaTransazione();
    EXPECT_EQ(NumeroErrore(k.fai), k.numero);
    EXPECT_EQ(c->Esegui("UPDATE t SET v = v + 1"), 1);
    c->ConfermaTransazione();
  }
  if (!prova::DiscoServerPieno::Disponibile(*c)) GTEST_SKIP() << "no small tablespace (scripts/pg.sh started as root)";
  {
    c->Esegui("CREATE TABLE crescente (id integer, x text)");
    prova::DiscoServerPieno pieno(*c, {"crescente"});
    std::string d;
    EXPECT_EQ(NumeroErrore([&] {
                c->Esegui("INSERT INTO crescente SELECT g, repeat('x', 1000) FROM generate_series(1, 100) g");
              }, &d),
              ErrDiscoPieno)
        << d;
    EXPECT_EQ(d.rfind("Spazio su disco insufficiente sul server del database", 0), 0u) << d;
    EXPECT_NE(d.find("No space left on device"), std::string::npos) << d;
    EXPECT_EQ(c->Interroga("SELECT count(*)::int FROM crescente").righe.at(0).at(0).ToLong(), 0);
  }
  // Room again: the same insert goes through.
  c->Esegui("INSERT INTO crescente SELECT g, repeat('x', 1000) FROM generate_series(1, 100) g");
}

// A server that answers and will not take the connection is told so, not
// as a server out of reach nor as a login refused: here a login limited
// to no connection at all.
TEST(MotoreOdbc, AConnectionTheServerRefusesIsToldAsRefused) {
  SALTA_SENZA_SERVER();
  prova::DatabaseServer db;
  auto c = db.Apri(false);
  const std::string ruolo = prova::NomeCasuale("ddt_r_");
  c->Esegui("CREATE ROLE " + ruolo + " LOGIN PASSWORD 'pieno' CONNECTION LIMIT 0");
  struct Togli {
    Connessione& c;
    std::string r;
    ~Togli() {
      try {
        c.Esegui("DROP ROLE " + r);
      } catch (const vb::Errore&) {
      }
    }
  } togli{*c, ruolo};
  const std::string testo =
      prova::ConAttributo(prova::ConAttributo(db.Connessione(), "UID", ruolo), "PWD", "pieno");
  std::string d;
  EXPECT_EQ(NumeroErrore([&] { ApriOdbc(testo); }, &d), ErrConnessioneServer) << d;
  EXPECT_EQ(d.rfind("Il server del database ha rifiutato la connessione", 0), 0u) << d;
  EXPECT_NE(d.find("too many connections for role"), std::string::npos) << d;
}

// The engine's words as read after a save that stood, for the technician
// after the user's text: what they say the loss cost, and the engine's name
// an error window puts after them, left out; anything else as it was.
TEST(MotoreOdbc, TheCauseToldAfterAStoredSaveLosesTheCostAndTheEngineName) {
  const std::string nonRisponde = messaggi::Testo(MsgErroriDati::NonRisponde);
  const std::string chiusa = messaggi::Testo(MsgErroriDati::SilenzioChiusa, {"2"});
  const std::string annullate = messaggi::Testo(MsgErroriDati::InCorsoAnnullate);
  const std::string eseguita = messaggi::Testo(MsgErroriDati::NonEseguita);
  const std::string senzaCosto = nonRisponde.substr(0, nonRisponde.find(eseguita) - 1);
  struct Caso {
    std::string detto, causa;
  } casi[] = {
      {nonRisponde + " - ODBC", senzaCosto},
      {nonRisponde, senzaCosto},
      {chiusa + " " + annullate + " - ODBC", chiusa},
      {chiusa + " - ODBC", chiusa},
      {"Tabella bloccata - ODBC locale", "Tabella bloccata - ODBC locale"},
      {"ODBC", "ODBC"},
  };
  for (const Caso& c : casi) {
    EXPECT_EQ(SenzaOrigine(DopoSalvataggio(c.detto)), c.causa) << c.detto;
  }
}

// Every failure that says the operation was not made is told after a
// stored save without it, what happened and what to have checked kept, the
// server's own words after it; a refusal of the server is known as such,
// and is not a server lost.
TEST(MotoreOdbc, EveryFailureToldAfterAStoredSaveKeepsItsCauseWithoutTheOperationNotMade) {
  const std::string rifiuto = messaggi::Testo(MsgErroriDati::ConnessioneRifiutata);
  const std::string parole = " (messaggio del server: \"...\")";
  const struct {
    std::string detto, dopo;
  } casi[] = {
      {messaggi::Testo(MsgErroriDati::RipresaNonConcessa, {rifiuto}) + parole,
       messaggi::Testo(MsgErroriDati::RipresaNonConcessaDopo, {rifiuto}) + parole},
      {messaggi::Testo(MsgErroriDati::AnnullataServer) + parole, messaggi::Testo(MsgErroriDati::AnnullataServerDopo) + parole},
      {messaggi::Testo(MsgErroriDati::DiscoPienoServer) + parole,
       messaggi::Testo(MsgErroriDati::DiscoPienoServerDopo) + parole},
      {messaggi::Testo(MsgErroriDati::RisorseServer), messaggi::Testo(MsgErroriDati::RisorseServerDopo)},
      {messaggi::Testo(MsgErroriDati::PermessiServer) + parole, messaggi::Testo(MsgErroriDati::PermessiServerDopo) + parole},
      {messaggi::Testo(MsgErroriDati::DiscoPieno), messaggi::Testo(MsgErroriDati::DiscoPienoDopo)},
      {messaggi::Testo(MsgErroriDati::ConflittoServer) + parole,
       messaggi::Testo(MsgErroriDati::ConflittoServerDopo) + parole},
      {messaggi::Testo(MsgErroriDati::GuastoAnnullata, {messaggi::Testo(MsgErroriDati::DiscoORete)}),
       messaggi::Testo(MsgErroriDati::DiscoOReteDopo)},
  };
  for (const auto& c : casi) {
    const std::string dopo = DopoSalvataggio(c.detto);
    EXPECT_EQ(dopo, c.dopo) << c.detto;
    for (const char* costo : {"non è stata eseguita", "nessuna delle modifiche"})
      EXPECT_EQ(dopo.find(costo), std::string::npos) << dopo;
  }
  EXPECT_TRUE(DettoRifiuto(messaggi::Testo(MsgErroriDati::RipresaNonConcessa, {rifiuto})));
  EXPECT_TRUE(DettoRifiuto("Errore(3151): " + rifiuto));
  EXPECT_FALSE(DettoRifiuto(messaggi::Testo(MsgErroriDati::NonRisponde)));
  EXPECT_FALSE(DettoServerPerso(rifiuto));
  EXPECT_FALSE(DettoServerPerso(messaggi::Testo(MsgErroriDati::AnnullataServer)));
}
