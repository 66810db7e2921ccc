// The print program opens the company the menu names with the program's
// own login: a server company reached by its data-source name takes the
// menu's "SqlLogin" and "SqlPwd" (asked of the menu when it has none), a
// file company its password; the same readers of parameters as the
// program.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>

#include "common/AziendaUtil.h"
#include "common/Globali.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/GestRecordset.h"
#include "platform/dati/Schema.h"
#include "platform/dati/ServerDiProva.h"
#include "platform/linguaggio/Errore.h"
#include "platform/menu/ClientMenu.h"
#include "platform/menu/ServerMenu.h"
#include "services/Impostazioni.h"
#include "support/CartellaTemp.h"
#include "support/MenuProva.h"
#include "tools/stampaddt/DbDitta.h"

namespace {

// Each test describes a company in a menu.ini, starts a menu on it with AvviaMenu, opens the
// company through ApriDbDitta and lets Prova show that the connection works. AvviaMenu has to come
// before ApriDbDitta, which is handed the client the menu start leaves in menu_. The menu's event
// list then tells whether a password was asked for.
class DbDitta : public ::testing::Test {
 protected:
  void SetUp() override { AzzeraGlobali(); }
  void TearDown() override {
    // Stopped first, while the globals still hold the client that AvviaMenu put there.
    menu_.Ferma();
    AzzeraGlobali();
  }

  // The menu with company DEMO described by `ditta` (keys of its section).
  void AvviaMenu(const std::string& ditta, const std::string& altro = "") {
    menu::ClientMenu::ImpostaAttesaMassima(10);
    // The process id keeps the menus of test programs running side by side apart.
    const std::string id = "dd" + std::to_string(::getpid());
    // `ditta` must end with a newline, since "[Programma]" is appended right after it; `altro`
    // comes last and so can open sections of its own.
    dir_.Scrivi("menu.ini", "[Menu]\nId=" + id + "\nUtente=mario\nTerminale=CASSA1\nDitta=DEMO\nNomeDB=" +
                                dir_.Percorso("menu.db") + "\n[Ditta DEMO]\n" + ditta +
                                "[Programma]\nChiave=StaDDT\n" + altro);
    menu_.Avvia(dir_.Percorso("menu.ini"), id, "StaDDT");
    G().goMenuClient = menu_.client;
  }

  // Matches the whole event text, not its beginning.
  bool Evento(const std::string& e) const {
    const auto v = menu_.server->Eventi();
    return std::find(v.begin(), v.end(), e) != v.end();
  }

  // One row written and read back through the connection.
  static std::string Prova(dati::GestDatabase& db, const std::string& k) {
    // The table starts empty in these tests, so a count of "1" shows that both the write and the
    // read went through.
    db.EseguiSql(k, "Insert into DocDaElab (Utente, Programma, Anno, NumReg) Values ('mario', 'DDTW1', 2026, 3)");
    dati::GestRecordset rs;
    const std::string r = rs.ApriRecordset(db, k, "", "Select Count(*) as N from DocDaElab");
    const std::string n = rs.LeggiCampo(r, "N").ToString();
    rs.ChiudiRecordset(r);
    return n;
  }

  static std::vector<dati::TabellaCat> Tabelle() {
    std::vector<dati::TabellaCat> t;
    for (const auto& x : dati::SchemaDitta())
      if (x.nome == "DocDaElab") t.push_back(x);
    return t;
  }

  // Declared before menu_ and therefore destroyed after it: the folder with menu.ini and menu.db
  // outlives the menu.
  prova::CartellaTemp dir_{"dbditta"};
  prova::MenuSuThread menu_;
};

}  // namespace

// Holding "DSN" is not what decides: "ODBC;DSN=velnor" is refused the login, while a bare name or
// a path ending in ".DSN" takes it.
TEST(DatabaseConLogin, DataSourcesTakeTheLoginFilesAndFullConnectTextsDoNot) {
  EXPECT_TRUE(stampaddt::DatabaseConLogin("DittaServer"));
  EXPECT_TRUE(stampaddt::DatabaseConLogin("D:\\Dati\\velnor.DSN"));
  EXPECT_FALSE(stampaddt::DatabaseConLogin("ODBC;DSN=velnor"));
  EXPECT_FALSE(stampaddt::DatabaseConLogin("C:\\Velnor\\Ditte\\demo.db"));
}

TEST_F(DbDitta, AServerCompanyOpensWithTheMenusLogin) {
  const std::string connessione = prova::ConnessioneServer();
  if (connessione.empty()) GTEST_SKIP() << "DDT_PG_CONNECT non impostata: nessun server di prova";
  prova::DatabaseServer server;
  dati::CreaSchema(*server.Apri(), Tabelle());
  // The connect text names the server; the login is the menu's alone.
  const std::string uid = prova::AttributoConnessione(server.Connessione(), "UID");
  const std::string pwd = prova::AttributoConnessione(server.Connessione(), "PWD");
  // Both attributes are taken out, so opening can succeed only with SqlLogin and SqlPwd.
  const std::string senzaLogin =
      prova::SenzaAttributo(prova::SenzaAttributo(server.Connessione(), "UID"), "PWD");
  AvviaMenu("NomeDB=DittaServer\nConnectDB=" + senzaLogin + "\nSqlLogin=" + uid + "\nSqlPwd=" + pwd + "\n");
  dati::GestDatabase db;
  const std::string k = stampaddt::ApriDbDitta(db, *menu_.client);
  EXPECT_EQ(Prova(db, k), "1");
  EXPECT_FALSE(Evento("ChiediPwdSql"));
  EXPECT_EQ(db.LeggiVar("DbSqlPubUID").ToString(), uid);
}

TEST_F(DbDitta, WithoutALoginTheMenuIsAskedAndARefusalNamesTheDatabase) {
  const std::string connessione = prova::ConnessioneServer();
  if (connessione.empty()) GTEST_SKIP() << "DDT_PG_CONNECT non impostata: nessun server di prova";
  prova::DatabaseServer server;
  // Only the password goes: the connect text keeps its user, and the empty SqlLogin is what makes
  // the program ask the menu.
  const std::string senzaPwd = prova::SenzaAttributo(server.Connessione(), "PWD");
  AvviaMenu("NomeDB=DittaServer\nConnectDB=" + senzaPwd + "\nSqlLogin=\nSqlPwd=sbagliata\n");
  dati::GestDatabase db;
  try {
    stampaddt::ApriDbDitta(db, *menu_.client);
    // Records the failure without leaving the test, so the event check below still runs.
    ADD_FAILURE() << "aperto con una password sbagliata";
  } catch (const vb::Errore& e) {
    EXPECT_NE(e.Description().find("DittaServer"), std::string::npos) << e.Description();
  }
  EXPECT_TRUE(Evento("ChiediPwdSql"));
}

TEST_F(DbDitta, AFileCompanyOpensAsItIsAndTheParametersAreTheMenus) {
  {
    // The inner block destroys this object before the menu starts, so ApriDbDitta opens an
    // existing file through a new one.
    dati::GestDatabase db;
    dati::CreaSchema(db.Motore(db.CreaDatabase(dir_.Percorso("ditta.db"))), Tabelle());
  }
  AvviaMenu("NomeDB=" + dir_.Percorso("ditta.db") + "\n",
            "[Parametri DEMO]\nDitta.RagSoc=Velnor Demo Srl\n[Personali]\nStAltro.EmailPredef=3\n");
  dati::GestDatabase db;
  const std::string k = stampaddt::ApriDbDitta(db, *menu_.client);
  EXPECT_EQ(Prova(db, k), "1");
  EXPECT_FALSE(Evento("ChiediPwdSql"));
  // Unwired, the readers give the defaults; wired, the menu's values.
  EXPECT_EQ(vb::TestoOVuoto(servizi::ParamDitta("Ditta.RagSoc", vb::Variant("-"))), "-");
  AziendaUtil::CollegaParametri();
  EXPECT_EQ(vb::TestoOVuoto(servizi::ParamDitta("Ditta.RagSoc", vb::Variant("-"))), "Velnor Demo Srl");
  // Section and name are looked up joined by a dot, here "StAltro.EmailPredef" under [Personali].
  EXPECT_EQ(vb::TestoOVuoto(servizi::ParPers("StAltro", "EmailPredef", vb::Variant("1"))), "3");
  // Even when wired, a key the menu lacks gives the caller's default.
  EXPECT_EQ(vb::TestoOVuoto(servizi::ParPers("StAltro", "Manca", vb::Variant("1"))), "1");
}
