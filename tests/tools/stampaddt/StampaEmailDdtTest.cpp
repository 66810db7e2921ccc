// The print program sending a printed DDT by e-mail when the options saved
// for "StaDDT" ask for it: the mail reaches the local SMTP server of
// scripts/smtp.sh addressed to the DDT's customer, the PDF attached; with
// the server down the user gets a clear message, the PDF and the queue row
// stay. The customer's address follows "EmailPredef" of "StAltro".
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/Globali.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/GestRecordset.h"
#include "platform/dati/Schema.h"
#include "platform/dati/ServerDiProva.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Date.h"
#include "platform/linguaggio/Testo.h"
#include "platform/menu/ClientMenu.h"
#include "platform/menu/ServerMenu.h"
#include "platform/sistema/Percorsi.h"
#include "support/CartellaTemp.h"
#include "support/MenuProva.h"
#include "support/PostaProva.h"
#include "tools/stampaddt/EmailDdt.h"
#include "tools/stampaddt/StampaDdt.h"

namespace {

// A mail server fallen silent, as a test meets it (Muto).
struct Silenzio {
  const char* indirizzo;
  const char* detto;      // after "il DDT è stampato con il numero N ma "
  const char* consiglio;  // the advice that fits
  const char* estraneo;   // advice that does not
  bool arrivato;          // the server holds the message
};

// The menu's other parameters and the mail password, by name.
struct OpzMenu {
  std::string altro = "";
  std::string pwd = "ddt-posta";
};

class StampaEmailDdt : public ::testing::Test {
 protected:
  void SetUp() override {
    AzzeraGlobali();
    // The whole company schema, every table but the few below empty: the
    // print reads an empty table as one without rows.
    const std::vector<dati::TabellaCat> tabelle = dati::SchemaDitta();
    {
      dati::GestDatabase db;
      if (!pg_) dati::CreaSchema(db.Motore(db.CreaDatabase(dir_.Percorso("ditta.db"))), tabelle);
      else dati::CreaSchema(*pg_->Apri(), tabelle);
      const std::string m = db.CreaDatabase(dir_.Percorso("menu.db"));
      dati::CreaSchema(db.Motore(m), dati::SchemaMenu());
      db.EseguiSql(m, "Insert into Appoggio (Codice, Descr1, Memo1) Values ('PdfEmail', 'DDT §CodSta§', "
                      "'In allegato il documento di trasporto.')");
      db.ChiudiDatabase(m);
    }
    dir_.Scrivi("velnor.ini", "[Menu]\nNomeDB=" + dir_.Percorso("menu.db") + "\n");
    G().goDbAzienda = std::make_shared<dati::GestDatabase>();
    chiave_ = pg_ ? Db().ApriDatabase("", {.connessione = pg_->Connessione()})
                      : Db().ApriDatabase(dir_.Percorso("ditta.db"));
    Db().EseguiSql(chiave_, "Insert into PianoConti (Gruppo, Mastro, Conto, RagSoc, Email, Email3) Values "
                            "('06', '01', '0000000001', 'Bianchi Ferramenta S.r.l.', "
                            "'bianchi@prova.test', 'bianchi.comm@prova.test')");
    Db().EseguiSql(chiave_, "Insert into DdtTest (Anno, NumRif, Stato, NumDoc, GruppoCli, MastroCli, ContoCli, "
                            "RagSoc, TotMerce, TotIva, TotDocum) Values (2026, 4, '', 0, '06', '01', "
                            "'0000000001', 'Bianchi Ferramenta S.r.l.', 120, 26.4, 146.4)");
    Db().EseguiSql(chiave_, "Insert into DocDaElab (Utente, Programma, Anno, NumReg, Comando) Values "
                            "('mario', 'DDTW1', 2026, 4, 'S')");
  }
  void TearDown() override {
    menu_.Ferma();
    AzzeraGlobali();
  }

  dati::GestDatabase& Db() { return *G().goDbAzienda; }

  // Cases run on SQLite and on the server.
  void ArrivaAlCliente();
  void IndirizzoPreferitoENomiAccentati();
  void PreferitoDaiParametriPersonali();
  void IndirizzoNonValido();

  // The menu server holding the suite's e-mail parameters, the SMTP server
  // at `porta`.
  void AvviaMenu(const std::string& host, const std::string& porta, const OpzMenu& o = {}) {
    const auto& [altro, pwd] = o;
    menu::ClientMenu::ImpostaAttesaMassima(10);
    const std::string id = "e" + std::to_string(::getpid());
    dir_.Scrivi("menu.ini",
                "[Menu]\nId=" + id + "\nUtente=mario\nTerminale=CASSA1\nDitta=DEMO\nNomeDB=" +
                    dir_.Percorso("menu.db") + "\n[Ditta DEMO]\nNomeDB=" + dir_.Percorso("ditta.db") +
                    "\n[Programma]\nChiave=StaDDT\n[Parametri DEMO]\n"
                    "EmailTipoInvio=C\nEmailCentro=Centro Velnor\nEmailInd=" + posta_.Mittente() +
                    "\nEmailServerSMTP=" + host + "\nEmailNumPorta=" + porta +
                    "\nEmailLogin=ddt\nEmailPwd=" + pwd + "\nEmailFlagNotifica=N\nEmailNumTesto=1\n" +
                    (altro.find("EmailFileLog=") == std::string::npos
                         ? "EmailFileLog=" + dir_.Percorso("email.log") + "\n"
                         : std::string()) +
                    altro);
    menu_.Avvia(dir_.Percorso("menu.ini"), id, "StaDDT");
    G().goMenuClient = menu_.client;
  }

  stampaddt::Esito Stampa() {
    opz_.CodStampa = "StaDDT";
    opz_.ScriviOpzione("EmailInvia", 12, vb::Variant(true));
    const auto coda = stampaddt::LeggiCoda(Db(), chiave_, "mario", "DDTW1");
    EXPECT_EQ(coda.size(), 1u);
    if (coda.empty()) return {};
    const std::string ini = dir_.Percorso("velnor.ini");
    return stampaddt::StampaRichiesta(
        Db(), chiave_, "mario", "DDTW1", 1, vb::Date::FromYmd(2026, 12, 10), opz_, dir_.Percorso(""), coda[0],
        false, [&](stampa::OpzioniStampa& o, const std::string& pdf, int anno, long numRif, std::string& errore,
                   stampa::CausaEmail& causa) {
          return stampaddt::InviaEmailDdt(Db(), chiave_, ini, o, pdf, anno, numRif, errore, &causa);
        });
  }

  std::string Valore(const std::string& sql, const std::string& campo) {
    dati::GestRecordset rs;
    const std::string k = rs.ApriRecordset(Db(), chiave_, "", sql);
    const std::string v = rs.NessunRecord(k) ? std::string("<nessuna riga>") : rs.LeggiCampo(k, campo).ToString();
    rs.ChiudiRecordset(k);
    return v;
  }

  // A header of a message read back by python's mail library, decoded.
  std::string Intestazione(const std::string& messaggio, const char* nome) {
    const std::string eml = dir_.Percorso("letto.eml"), out = dir_.Percorso(std::string(nome) + ".txt");
    std::ofstream(eml, std::ios::binary) << messaggio;
    if (std::system(("python3 -c \"import sys,email; from email import policy; "
                     "m = email.message_from_binary_file(open(sys.argv[1], 'rb'), policy=policy.default); "
                     "b = m.get_body(('plain',)); "
                     "sys.stdout.write(str(m[sys.argv[2]]) if sys.argv[2] != 'corpo' else b.get_content())\" '" +
                     eml + "' " + nome + " > '" + out + "'")
                        .c_str()) != 0)
      return "<python3 non ha letto il messaggio>";
    return prova::LeggiFile(out);
  }

  // The title pdfinfo reads in the PDF attached to a message.
  std::string Titolo(const std::string& messaggio) {
    const std::string eml = dir_.Percorso("allegato.eml"), pdf = dir_.Percorso("allegato.pdf"),
                      info = dir_.Percorso("allegato.txt");
    std::ofstream(eml, std::ios::binary) << messaggio;
    if (std::system(("python3 -c \"import sys,email; from email import policy; "
                     "m = email.message_from_binary_file(open(sys.argv[1], 'rb'), policy=policy.default); "
                     "a = next(m.iter_attachments()); open(sys.argv[2], 'wb').write(a.get_content())\" '" +
                     eml + "' '" + pdf + "' && pdfinfo -enc UTF-8 '" + pdf + "' > '" + info + "'")
                        .c_str()) != 0)
      return "<allegato non letto>";
    std::istringstream righe(prova::LeggiFile(info));
    for (std::string r; std::getline(righe, r);)
      if (r.rfind("Title:", 0) == 0) return vb::Trim(r.substr(6));
    return "<nessun titolo>";
  }

  void NominaIlDdt();

  void Muto(const Silenzio& c) {
    ::setenv("DDT_ATTESA_EMAIL_MS", "3000", 1);
    const auto e = Stampa();
    ::unsetenv("DDT_ATTESA_EMAIL_MS");
    ASSERT_GT(e.numero, 0) << e.errore;
    ASSERT_NE(e.numero, 4);
    EXPECT_EQ(e.motivo, stampaddt::Motivo::Email);
    const std::string numero = std::to_string(e.numero);
    EXPECT_EQ(e.errore.rfind("il DDT è stampato con il numero " + numero + " ma " + c.detto, 0), 0u) << e.errore;
    stampaddt::Richiesta r;
    r.anno = 2026;
    r.numRif = 4;
    const std::string m = stampaddt::MessaggioStampaFallita(r, e);
    EXPECT_EQ(m.rfind("Stampa del DDT numero " + numero + " (rif. 2026/4) non conclusa:\r\n", 0), 0u) << m;
    EXPECT_NE(m.find(c.consiglio), std::string::npos) << m;
    EXPECT_EQ(m.find(c.estraneo), std::string::npos) << m;
    EXPECT_NE(m.find("Il file PDF resta in " + e.filePdf), std::string::npos) << m;
    EXPECT_EQ(m.find("ddt-posta"), std::string::npos) << m;
    EXPECT_TRUE(std::filesystem::exists(e.filePdf)) << e.filePdf;
    EXPECT_EQ(Valore("Select Count(*) as N from DocDaElab", "N"), "1");
    const auto arrivati = posta_.Arrivati();
    EXPECT_EQ(arrivati.size(), c.arrivato ? 1u : 0u) << c.indirizzo;
    for (const auto& a : arrivati) EXPECT_NE(a.find(std::string("X-Destinatari: ") + c.indirizzo), std::string::npos);
  }

  std::unique_ptr<prova::DatabaseServer> pg_;  // the company on the test server, when set
  prova::CartellaTemp dir_{"emailddt"};
  prova::PostaProva posta_;
  std::string chiave_;
  stampa::OpzioniStampa opz_;
  prova::MenuSuThread menu_;
};

}  // namespace

TEST_F(StampaEmailDdt, TheCustomersPreferredAddressElseTheMainOne) {
  Db().EseguiSql(chiave_, "Update PianoConti Set Email4 = ''");
  const struct {
    int predef;
    const char* atteso;
  } casi[] = {{1, "bianchi@prova.test"}, {3, "bianchi.comm@prova.test"}, {4, "bianchi@prova.test"},
              {2, "bianchi@prova.test"}};
  for (const auto& c : casi)
    EXPECT_EQ(stampaddt::EmailClienteDdt(Db(), chiave_, 2026, 4, c.predef), c.atteso) << c.predef;
}

void StampaEmailDdt::ArrivaAlCliente() {
  const char* h = std::getenv("DDT_SMTP_HOST");
  const char* d = std::getenv("DDT_SMTP_DIR");
  if (!h || !d) GTEST_SKIP() << "server SMTP di prova assente (scripts/smtp.sh start)";
  posta_.Apri(d);
  AvviaMenu(h, std::getenv("DDT_SMTP_PORT"));
  const auto e = Stampa();
  ASSERT_EQ(e.errore, "");
  const auto arrivati = posta_.Arrivati();
  ASSERT_EQ(arrivati.size(), 1u);
  const std::string& m = arrivati[0];
  EXPECT_NE(m.find("X-Destinatari: bianchi@prova.test"), std::string::npos) << m.substr(0, 600);
  EXPECT_NE(m.find("From: \"Centro Velnor\" <" + posta_.Mittente() + ">"), std::string::npos);
  EXPECT_NE(m.find("Content-Type: application/pdf"), std::string::npos);
  // The attachment goes by the number the paper and the subject show, not
  // by the DDT's internal number 4.
  ASSERT_GT(e.numero, 0);
  ASSERT_NE(e.numero, 4);
  const std::string file = "DDT_2026_" + std::to_string(e.numero) + ".pdf";
  EXPECT_NE(m.find("filename=\"" + file + "\""), std::string::npos);
  EXPECT_EQ(m.find("DDT_2026_4"), std::string::npos);
  EXPECT_EQ(std::filesystem::path(e.filePdf).filename(), file);
  EXPECT_TRUE(std::filesystem::exists(e.filePdf));
  EXPECT_EQ(Valore("Select Count(*) as N from DocDaElab", "N"), "0");
  // The mail has an identifier on the sender's domain, and the PDF the
  // customer receives is titled by the DDT's number and date.
  const std::string id = Intestazione(m, "Message-ID");
  EXPECT_EQ(id.front(), '<') << id;
  EXPECT_EQ(id.rfind("@velnor.test>"), id.size() - 13) << id;
  EXPECT_EQ(Titolo(m), "DDT " + std::to_string(e.numero) + " del 10/12/2026");
}

TEST_F(StampaEmailDdt, WithTheMailServerDownThePdfAndTheQueueRowStay) {
  const char* d = std::getenv("DDT_SMTP_DIR");
  if (d) posta_.Apri(d);
  // Nothing listens on port 1 of the loopback.
  AvviaMenu("127.0.0.1", "1");
  const auto e = Stampa();
  EXPECT_NE(e.errore.find("Invio email non riuscito"), std::string::npos) << e.errore;
  EXPECT_EQ(e.errore.find("ddt-posta"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(e.filePdf)) << e.filePdf;
  EXPECT_EQ(Valore("Select Count(*) as N from DocDaElab", "N"), "1");
  if (d) {
    EXPECT_TRUE(posta_.Arrivati().empty());
  }
}

// A password the mail server refuses: the user reads what became of the
// DDT (printed, with its number), the refusal with the server's own reply,
// and advice about the login, not about the customer's address.
TEST_F(StampaEmailDdt, ARefusedPasswordSaysTheDdtIsPrintedAndTheServersReply) {
  const char* h = std::getenv("DDT_SMTP_HOST");
  const char* d = std::getenv("DDT_SMTP_DIR");
  if (!h || !d) GTEST_SKIP() << "server SMTP di prova assente (scripts/smtp.sh start)";
  posta_.Apri(d);
  AvviaMenu(h, std::getenv("DDT_SMTP_PORT"), {.pwd = "sbagliata-321"});
  const auto e = Stampa();
  ASSERT_GT(e.numero, 0);
  EXPECT_EQ(e.errore.rfind("il DDT è stampato con il numero " + std::to_string(e.numero) +
                               " ma non è stato inviato: Invio email non riuscito: Login o password non valida "
                               "per spedizione email",
                           0),
            0u)
      << e.errore;
  EXPECT_NE(e.errore.find("«535 "), std::string::npos) << e.errore;
  EXPECT_EQ(e.errore.find("sbagliata-321"), std::string::npos) << e.errore;
  const std::string detto = stampaddt::MessaggioStampaFallita({2026, 3}, e);
  EXPECT_NE(detto.find("Controllare login e password"), std::string::npos) << detto;
  EXPECT_EQ(detto.find("indirizzo email del cliente"), std::string::npos) << detto;
  EXPECT_TRUE(posta_.Arrivati().empty());
}

// The customer's address refused by the mail server: the user at the
// window reads that address and the server's reason, and where the PDF
// stays, once; the DDT is numbered and its request stays queued.
TEST_F(StampaEmailDdt, AnAddressTheServerRefusesIsNamedWithTheServersReason) {
  const char* h = std::getenv("DDT_SMTP_HOST");
  const char* d = std::getenv("DDT_SMTP_DIR");
  if (!h || !d) GTEST_SKIP() << "server SMTP di prova assente (scripts/smtp.sh start)";
  posta_.Apri(d);
  Db().EseguiSql(chiave_, "Update PianoConti Set Email = 'sconosciuto.bianchi@prova.test'");
  AvviaMenu(h, std::getenv("DDT_SMTP_PORT"));
  const auto e = Stampa();
  stampaddt::Richiesta r;
  r.anno = 2026;
  r.numRif = 4;
  const std::string m = stampaddt::MessaggioStampaFallita(r, e);
  EXPECT_EQ(e.motivo, stampaddt::Motivo::Email);
  EXPECT_NE(m.find("il server ha rifiutato il destinatario sconosciuto.bianchi@prova.test"), std::string::npos) << m;
  EXPECT_NE(m.find("User unknown in local recipient table"), std::string::npos) << m;
  EXPECT_NE(m.find("Il file PDF resta in " + e.filePdf), std::string::npos) << m;
  EXPECT_EQ(m.find("resta in " + e.filePdf), m.rfind("resta in " + e.filePdf)) << m;
  EXPECT_EQ(m.find("non riuscito: Invio"), std::string::npos) << m;
  EXPECT_TRUE(std::filesystem::exists(e.filePdf)) << e.filePdf;
  EXPECT_EQ(Valore("Select Count(*) as N from DocDaElab", "N"), "1");
  EXPECT_TRUE(posta_.Arrivati().empty());
}

// A mail server that falls silent (scripts/smtp/server.py), the wait short
// for the test. Silent before the message: the mail is not sent, and the
// advice is about the server. Silent after taking the whole message: the
// server holds it and may deliver it, so the user reads that whether it
// was sent cannot be known, and is asked to check before printing again
// (which sends it again). Either way the window's heading names the DDT by
// its printed number, and the request stays queued with its PDF.
TEST_F(StampaEmailDdt, AMailWhoseEndIsNeverAnsweredCannotBeToldSentOrNot) {
  const char* h = std::getenv("DDT_SMTP_HOST");
  const char* d = std::getenv("DDT_SMTP_DIR");
  if (!h || !d) GTEST_SKIP() << "server SMTP di prova assente (scripts/smtp.sh start)";
  posta_.Apri(d);
  Db().EseguiSql(chiave_, "Update PianoConti Set Email = 'silenzio-fine.bianchi@prova.test'");
  AvviaMenu(h, std::getenv("DDT_SMTP_PORT"));
  Muto({"silenzio-fine.bianchi@prova.test",
        "non è possibile sapere se è stato inviato: Invio email non confermato (127.0.0.1): il server di posta ha "
        "ricevuto tutto il messaggio ma non ha confermato in tempo di averlo accettato, e potrebbe consegnarlo («",
        "Prima di stampare di nuovo, chiedere al cliente se l'email è arrivata", "server di posta sia acceso", true});
}

TEST_F(StampaEmailDdt, AMailServerSilentBeforeTheMessageIsToldNotSent) {
  const char* h = std::getenv("DDT_SMTP_HOST");
  const char* d = std::getenv("DDT_SMTP_DIR");
  if (!h || !d) GTEST_SKIP() << "server SMTP di prova assente (scripts/smtp.sh start)";
  posta_.Apri(d);
  Db().EseguiSql(chiave_, "Update PianoConti Set Email = 'silenzio-rcpt.bianchi@prova.test'");
  AvviaMenu(h, std::getenv("DDT_SMTP_PORT"));
  Muto({"silenzio-rcpt.bianchi@prova.test",
        "non è stato inviato: Invio email non riuscito (127.0.0.1): il server di posta non ha risposto in tempo («",
        "Controllare che il server di posta sia acceso", "chiedere al cliente", false});
}

// The preferred kind of address is the user's personal parameter, read
// from the menu as the program reads it, though nobody wired a reader of
// personal parameters into the print program.
void StampaEmailDdt::PreferitoDaiParametriPersonali() {
  const char* d = std::getenv("DDT_SMTP_DIR");
  if (d) posta_.Apri(d);
  AvviaMenu("127.0.0.1", "1", {.altro = "[Personali]\nStAltro.EmailPredef=3\n"});
  ASSERT_FALSE(G().gfLeggiParPers);
  const struct {
    const char* valore;  // nullptr: the one of the menu's ini
    const char* atteso;
  } casi[] = {{nullptr, "bianchi.comm@prova.test"},
              {"Commerciale", "bianchi.comm@prova.test"},
              {"1", "bianchi@prova.test"},
              {"4", "bianchi@prova.test"}};
  for (const auto& c : casi) {
    if (c.valore) menu_.client->ScriviParam("Personal.StAltro.§EmailPredef", "", vb::Variant(std::string(c.valore)));
    opz_.ScriviOpzione("EmailTo", 12, vb::Variant(std::string()));
    const auto e = Stampa();
    EXPECT_NE(e.errore.find("Invio email non riuscito"), std::string::npos) << e.errore;
    EXPECT_EQ(opz_.LeggiOpzione("EmailTo").ToString(), c.atteso) << (c.valore ? c.valore : "ini");
  }
}

// The mail reaches the preferred address; the sender's name and the
// subject outside ASCII reach the mailbox as they were written.
void StampaEmailDdt::IndirizzoPreferitoENomiAccentati() {
  const char* h = std::getenv("DDT_SMTP_HOST");
  const char* d = std::getenv("DDT_SMTP_DIR");
  if (!h || !d) GTEST_SKIP() << "server SMTP di prova assente (scripts/smtp.sh start)";
  posta_.Apri(d);
  const std::string oggetto = "Documento di trasporto – già partito, però è atteso entro venerdì";
  {
    dati::GestDatabase m;
    const std::string k = m.ApriDatabase(dir_.Percorso("menu.db"));
    m.EseguiSql(k, "Update Appoggio Set Descr1 = " +
                       vb::FunzioniComuni::Istanza().ValoreSql(vb::Variant(oggetto), vb::vbString) +
                       " Where Codice = 'PdfEmail'");
    m.ChiudiDatabase(k);
  }
  AvviaMenu(h, std::getenv("DDT_SMTP_PORT"), {.altro = "[Personali]\nStAltro.EmailPredef=3\n"});
  const std::string centro = "Società Velnor – Spedizioni e logistica di Verona, sede di Sommacampagna";
  menu_.client->ScriviParam("EmailCentro", "", vb::Variant(centro));
  const auto e = Stampa();
  ASSERT_EQ(e.errore, "");
  const auto arrivati = posta_.Arrivati();
  ASSERT_EQ(arrivati.size(), 1u);
  EXPECT_NE(arrivati[0].find("X-Destinatari: bianchi.comm@prova.test\r\n"), std::string::npos);
  const std::string eml = dir_.Percorso("arrivato.eml");
  std::ofstream(eml, std::ios::binary) << arrivati[0];
  auto intestazione = [&](const char* nome) {
    const std::string out = dir_.Percorso(std::string(nome) + ".txt");
    if (std::system(("python3 -c \"import sys,email; from email import policy; "
                     "m = email.message_from_binary_file(open(sys.argv[1], 'rb'), policy=policy.default); "
                     "sys.stdout.write(str(m[sys.argv[2]]))\" '" + eml + "' " + nome + " > '" + out + "'")
                        .c_str()) != 0)
      return std::string("<python3 non ha letto il messaggio>");
    return prova::LeggiFile(out);
  };
  EXPECT_EQ(intestazione("From"), "\"" + centro + "\" <" + posta_.Mittente() + ">");
  EXPECT_EQ(intestazione("Subject"), oggetto);
  // The header itself is plain ASCII, our lines 78 characters at most (the
  // mail library's Content-Type with its boundary a little longer).
  const std::string testata = arrivati[0].substr(0, arrivati[0].find("\r\n\r\n"));
  for (unsigned char c : testata) EXPECT_LT(c, 0x80);
  for (const std::string& riga : vb::Split(testata, "\r\n")) {
    if (riga.rfind("Content-Type:", 0) != 0) {
      EXPECT_LE(riga.size(), 78u) << riga;
    }
  }
}

// A customer's address that smuggles a second recipient in (a line end and
// an SMTP command) is refused before any connection, with the account to
// mend named; nothing leaves, the PDF and the request stay.
void StampaEmailDdt::IndirizzoNonValido() {
  const char* h = std::getenv("DDT_SMTP_HOST");
  const char* d = std::getenv("DDT_SMTP_DIR");
  if (d) posta_.Apri(d);
  const std::string intruso = "intruso-" + std::to_string(::getpid()) + "@prova.test";
  const std::string indirizzi[] = {"bianchi@prova.test\r\nRCPT TO:<" + intruso + ">",
                                   "bianchi@prova.test>\r\nRCPT TO:<" + intruso,
                                   "bianchi@prova.test@" + intruso};
  AvviaMenu(h ? h : "127.0.0.1", h ? std::getenv("DDT_SMTP_PORT") : "1");
  for (const std::string& indirizzo : indirizzi) {
    Db().EseguiSql(chiave_, "Update PianoConti Set Email = " +
                                vb::FunzioniComuni::Istanza().ValoreSql(vb::Variant(indirizzo), vb::vbString));
    const auto e = Stampa();
    EXPECT_NE(e.errore.find("06.01.0000000001 Bianchi Ferramenta S.r.l."), std::string::npos) << e.errore;
    EXPECT_NE(e.errore.find("non è un indirizzo valido"), std::string::npos) << e.errore;
    EXPECT_EQ(e.errore.find('\n'), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(e.filePdf));
    EXPECT_EQ(Valore("Select Count(*) as N from DocDaElab", "N"), "1");
    if (d) {
      EXPECT_TRUE(posta_.Arrivati().empty());
    }
  }
}

// With the suite's own texts (those the menu writes into a common database
// that has none) the mail names the DDT it carries by its printed number
// and date, and the firm by its name.
void StampaEmailDdt::NominaIlDdt() {
  const char* h = std::getenv("DDT_SMTP_HOST");
  const char* d = std::getenv("DDT_SMTP_DIR");
  if (!h || !d) GTEST_SKIP() << "server SMTP di prova assente (scripts/smtp.sh start)";
  posta_.Apri(d);
  {
    dati::GestDatabase m;
    const std::string k = m.ApriDatabase(dir_.Percorso("menu.db"));
    m.EseguiSql(k, "Delete from Appoggio Where Codice = 'PdfEmail'");
    m.ChiudiDatabase(k);
  }
  Db().EseguiSql(chiave_, "Update DdtTest Set PreDoc = 'A' Where Anno = 2026 AND NumRif = 4");
  // The log named by a Windows path, as the suite's parameters name it.
  ::setenv("VELNOR_ROOT", dir_.Percorso("radice").c_str(), 1);
  AvviaMenu(h, std::getenv("DDT_SMTP_PORT"),
            {.altro = "EmailPersOggetto=Spedizione:\nDitta.RagSoc=Velnor Demo Srl\nFat.SepPrefDdt=/\n"
                      "EmailFileLog=C:\\Velnor\\Log\\email.log\n"});
  const auto e = Stampa();
  ASSERT_EQ(e.errore, "");
  const auto arrivati = posta_.Arrivati();
  ASSERT_EQ(arrivati.size(), 1u);
  EXPECT_EQ(Intestazione(arrivati[0], "Subject"), "Spedizione: DDT A/1 del 10/12/2026 - Velnor Demo Srl");
  const std::string corpo = Intestazione(arrivati[0], "corpo");
  EXPECT_NE(corpo.find("il documento DDT A/1 del 10/12/2026."), std::string::npos) << corpo;
  EXPECT_NE(corpo.find("Velnor Demo Srl"), std::string::npos) << corpo;
  const std::string log = prova::LeggiFile(vb::PercorsoLocale("C:\\Velnor\\Log\\email.log"));
  ::unsetenv("VELNOR_ROOT");
  EXPECT_NE(log.find("email inviata a"), std::string::npos) << log;
  EXPECT_NE(log.find("DDT A/1 del 10/12/2026"), std::string::npos) << log;
}

TEST_F(StampaEmailDdt, TheQueuedDdtArrivesAtTheCustomerWithThePdfAttached) { ArrivaAlCliente(); }
TEST_F(StampaEmailDdt, TheMailNamesTheDdtItCarriesAndTheFirm) { NominaIlDdt(); }
TEST_F(StampaEmailDdt, TheMailReachesThePreferredAddressWithAccentedSenderAndSubjectIntact) {
  IndirizzoPreferitoENomiAccentati();
}
TEST_F(StampaEmailDdt, ThePreferredKindIsReadFromTheMenusPersonalParameters) { PreferitoDaiParametriPersonali(); }
TEST_F(StampaEmailDdt, ACustomersAddressThatIsNotOneAddressIsRefusedNamingTheAccount) { IndirizzoNonValido(); }

namespace {

// The same on a company database on the PostgreSQL server.
class StampaEmailDdtServer : public StampaEmailDdt {
 protected:
  void SetUp() override {
    if (prova::ConnessioneServer().empty()) GTEST_SKIP() << "DDT_PG_CONNECT non impostata: nessun server di prova";
    pg_ = std::make_unique<prova::DatabaseServer>();
    StampaEmailDdt::SetUp();
  }
  void TearDown() override {
    StampaEmailDdt::TearDown();
    pg_.reset();
  }
};

}  // namespace

TEST_F(StampaEmailDdtServer, TheQueuedDdtArrivesAtTheCustomerWithThePdfAttached) { ArrivaAlCliente(); }
TEST_F(StampaEmailDdtServer, TheMailNamesTheDdtItCarriesAndTheFirm) { NominaIlDdt(); }
TEST_F(StampaEmailDdtServer, TheMailReachesThePreferredAddressWithAccentedSenderAndSubjectIntact) {
  IndirizzoPreferitoENomiAccentati();
}
TEST_F(StampaEmailDdtServer, ThePreferredKindIsReadFromTheMenusPersonalParameters) {
  PreferitoDaiParametriPersonali();
}
TEST_F(StampaEmailDdtServer, ACustomersAddressThatIsNotOneAddressIsRefusedNamingTheAccount) {
  IndirizzoNonValido();
}

// The advice after a mail that did not leave fits its cause: the
// customer's address only where an address was at fault.
TEST(StampaEmailConsiglio, TheAdviceFitsWhatStoppedTheMail) {
  struct Caso {
    stampa::CausaEmail causa;
    std::string consiglio;
  };
  const std::vector<Caso> casi = {
      {stampa::CausaEmail::Indirizzo, "Controllare l'indirizzo email del cliente"},
      {stampa::CausaEmail::Server, "Controllare che il server di posta sia acceso e raggiungibile"},
      {stampa::CausaEmail::Login, "Controllare login e password nei parametri di posta"},
      {stampa::CausaEmail::Cifratura, "Controllare nei parametri di posta la connessione sicura (SSL)"},
      {stampa::CausaEmail::Rifiuto, "Leggere la risposta del server di posta"},
      {stampa::CausaEmail::Altro, "Controllare i parametri di posta, poi stampare di nuovo."},
      {stampa::CausaEmail::Incerta, "chiedere al cliente se l'email è arrivata"},
  };
  for (const Caso& c : casi) {
    stampaddt::Esito e;
    e.motivo = stampaddt::Motivo::Email;
    e.causaEmail = c.causa;
    e.numero = 3;
    e.errore = "il DDT è stampato con il numero 3 ma non è stato inviato: Invio email non riuscito";
    const std::string detto = stampaddt::MessaggioStampaFallita({2026, 3}, e);
    EXPECT_NE(detto.find(c.consiglio), std::string::npos) << detto;
    if (c.causa != stampa::CausaEmail::Indirizzo) {
      EXPECT_EQ(detto.find("indirizzo email del cliente"), std::string::npos) << detto;
    }
  }
}
