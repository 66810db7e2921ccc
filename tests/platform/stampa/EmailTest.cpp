// A print sent by e-mail to the local SMTP server the test script starts
// (scripts/smtp.sh: plain and STARTTLS with a self-signed certificate,
// login "ddt"/"ddt-posta"): the PDF arrives attached, a refused login is
// asked again and then sent, a server down is told; the password appears
// in no message and no log. Without that server the tests are skipped.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/linguaggio/Testo.h"
#include "platform/stampa/Email.h"
#include "platform/stampa/OggettoStampa.h"
#include "platform/stampa/OpzioniStampa.h"
#include "platform/stampa/StampaLista.h"
#include "platform/ui/Form.h"
#include "support/CartellaTemp.h"
#include "support/PostaProva.h"

namespace {

// The progress window as far as the library asks it for a login again.
class Avanzamento : public ui::Form, public stampa::FinestraAvanzamento {
 public:
  Avanzamento() : ui::Form("frmStampaInCorso") {}
  void ImpostaStampa(stampa::OggettoStampa*) override {}
  void MostraAvanzamento(int) override {}
  bool ChiediEmailLogPwd() override {
    ++domande;
    if (!risposta) return false;
    opz->ScriviOpzione("EmailPwd", 12, vb::Variant(std::string("ddt-posta")));
    return true;
  }
  int domande = 0;
  bool risposta = true;
  std::shared_ptr<stampa::OpzioniStampa> opz;
};

class Email : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* h = std::getenv("DDT_SMTP_HOST");
    const char* d = std::getenv("DDT_SMTP_DIR");
    if (!h || !d) GTEST_SKIP() << "server SMTP di prova assente (scripts/smtp.sh start)";
    posta_.Apri(d);
    porta_ = std::atoi(std::getenv("DDT_SMTP_PORT"));
    opz_ = std::make_shared<stampa::OpzioniStampa>();
    opz_->oiStaVid = stampa::StaStampante;
    opz_->osNomeStampante = "PDFCreator";
    opz_->CodStampa = "StaDDT";
    o_.SetogOpzSta(opz_);
    o_.SetofrmStampaInCorso(&avanzamento_);
    avanzamento_.opz = opz_;
    Opz("PdfNomeFile", dir_.Percorso("ddt.pdf"));
    Opz("EmailInvia", true);
    Opz("EmailServerSMTP", std::string(h));
    Opz("EmailNumPorta", std::to_string(porta_));
    Opz("EmailLogin", std::string("ddt"));
    Opz("EmailPwd", std::string("ddt-posta"));
    Opz("EmailInd", "\"Centro Velnor\" <" + posta_.Mittente() + ">");
    Opz("EmailTo", std::string("cliente@prova.test; amministrazione@prova.test"));
    Opz("EmailOggetto", std::string("DDT n. 12 – consegna"));
    Opz("EmailTesto", std::string("In allegato il documento di trasporto."));
    Opz("EmailFlagNotifica", true);
    Opz("EmailFileLog", dir_.Percorso("email.log"));
    stampa::TabellaStampa t;
    t.titolo = "Documento di trasporto";
    t.colonne = {{"Articolo", 1200, 0}, {"Quantità", 800, 1}};
    t.righe = {{"LAMPLED8", "2"}, {"VITE0410", "10"}};
    stampa::ImpaginaLista(t, {}, *opz_, o_.Doc());
  }

  void Opz(const char* k, const vb::Variant& v) { opz_->ScriviOpzione(k, 12, v); }

  prova::CartellaTemp dir_{"email"};
  prova::PostaProva posta_;
  int porta_ = 0;
  std::shared_ptr<stampa::OpzioniStampa> opz_;
  stampa::OggettoStampa o_;
  Avanzamento avanzamento_;
};

TEST_F(Email, ThePdfArrivesAttachedPlainAndWithStartTls) {
  for (bool tls : {false, true}) {
    posta_.Segna();
    Opz("EmailUsaSSL", std::string(tls ? "S" : "N"));
    Opz("EmailNumPorta", std::to_string(porta_ + (tls ? 1 : 0)));
    std::string errore;
    ASSERT_TRUE(o_.StampaDocumento(errore)) << errore;
    const auto arrivati = posta_.Arrivati();
    ASSERT_EQ(arrivati.size(), 1u) << (tls ? "STARTTLS" : "plain");
    const std::string& m = arrivati[0];
    EXPECT_NE(m.find("X-Destinatari: cliente@prova.test,amministrazione@prova.test"), std::string::npos);
    EXPECT_NE(m.find("X-Mittente: " + posta_.Mittente()), std::string::npos);
    EXPECT_NE(m.find("From: \"Centro Velnor\" <" + posta_.Mittente() + ">"), std::string::npos);
    EXPECT_NE(m.find("Disposition-Notification-To: " + posta_.Mittente()), std::string::npos);
    EXPECT_NE(m.find("Subject: =?UTF-8?B?"), std::string::npos);
    EXPECT_NE(m.find("Content-Type: application/pdf"), std::string::npos);
    EXPECT_NE(m.find("filename=\"ddt.pdf\""), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(dir_.Percorso("ddt.pdf")));
  }
  const std::string log = prova::LeggiFile(dir_.Percorso("email.log"));
  EXPECT_NE(log.find("email inviata a cliente@prova.test, amministrazione@prova.test"), std::string::npos) << log;
  EXPECT_EQ(log.find("ddt-posta"), std::string::npos);
}

TEST_F(Email, ARefusedPasswordIsAskedAgainThenSent) {
  Opz("EmailPwd", std::string("sbagliata-123"));
  std::string errore;
  ASSERT_TRUE(o_.StampaDocumento(errore)) << errore;
  EXPECT_EQ(avanzamento_.domande, 1);
  EXPECT_EQ(posta_.Arrivati().size(), 1u);
  EXPECT_EQ(prova::LeggiFile(dir_.Percorso("email.log")).find("sbagliata-123"), std::string::npos);
  // The user cancels the panel: a clear message, the PDF kept.
  Opz("EmailPwd", std::string("sbagliata-456"));
  avanzamento_.risposta = false;
  EXPECT_FALSE(o_.StampaDocumento(errore));
  // The server's own reply after, for the technician.
  EXPECT_EQ(errore.rfind("Login o password non valida per spedizione email (server 127.0.0.1): il server ha "
                         "risposto «535 ",
                         0),
            0u)
      << errore;
  EXPECT_EQ(errore.find("sbagliata-456"), std::string::npos) << errore;
  EXPECT_EQ(avanzamento_.domande, 2);
  EXPECT_TRUE(std::filesystem::exists(dir_.Percorso("ddt.pdf")));
  EXPECT_EQ(prova::LeggiFile(dir_.Percorso("email.log")).find("sbagliata-456"), std::string::npos);
}

TEST_F(Email, AServerDownIsToldInBoundedTimeAndThePdfKept) {
  Opz("EmailNumPorta", std::string("1"));
  std::string errore;
  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_FALSE(o_.StampaDocumento(errore));
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(12));
  // Italian first, libcurl's words after in quotes.
  EXPECT_EQ(errore.rfind("Invio dell'email non riuscito (127.0.0.1): il server di posta non risponde sulla porta 1 («",
                         0),
            0u)
      << errore;
  EXPECT_NE(errore.find("Il file PDF resta in " + dir_.Percorso("ddt.pdf")), std::string::npos);
  EXPECT_EQ(errore.find("ddt-posta"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(dir_.Percorso("ddt.pdf")));
}

// A recipient the server does not have: the user reads the address it
// refused and the server's own reason, not libcurl's "RCPT failed: 550",
// and where the PDF stays, once. Nothing leaves for the other recipient.
TEST_F(Email, ARefusedRecipientIsToldWithItsAddressAndTheServersWords) {
  Opz("EmailTo", std::string("cliente@prova.test; sconosciuto@prova.test"));
  posta_.Segna();
  std::string errore;
  EXPECT_FALSE(o_.StampaDocumento(errore));
  EXPECT_EQ(errore.rfind("Invio dell'email non riuscito (127.0.0.1): il server ha rifiutato il destinatario "
                         "sconosciuto@prova.test: «550 ",
                         0),
            0u)
      << errore;
  EXPECT_NE(errore.find("User unknown in local recipient table"), std::string::npos) << errore;
  EXPECT_EQ(errore.find("RCPT failed"), std::string::npos) << errore;
  const std::string resta = "Il file PDF resta in " + dir_.Percorso("ddt.pdf");
  EXPECT_NE(errore.find(resta), std::string::npos) << errore;
  EXPECT_EQ(errore.find("resta in"), errore.rfind("resta in")) << errore;
  EXPECT_EQ(errore.find("ddt-posta"), std::string::npos);
  EXPECT_TRUE(posta_.Arrivati().empty());
  const std::string log = prova::LeggiFile(dir_.Percorso("email.log"));
  EXPECT_NE(log.find("User unknown in local recipient table"), std::string::npos) << log;
  EXPECT_EQ(log.find("ddt-posta"), std::string::npos) << log;
}

// A server that falls silent (scripts/smtp/server.py): before the message
// the mail is not sent, and the advice is about the server; after the
// whole message, its end never answered, the server holds the message
// and may deliver it, so whether it was sent cannot be known. Either is
// told within the one wait the test sets.
TEST_F(Email, ASilenceAfterTheWholeMessageCannotTellWhetherItWasSent) {
  std::ofstream(dir_.Percorso("ddt.pdf")) << "%PDF-1.4\n";
  ::setenv("DDT_ATTESA_EMAIL_MS", "3000", 1);
  struct Caso {
    std::string destinatario;
    bool tls;
    stampa::CausaEmail causa;
    std::string inizio;
    bool arrivato;  // the server holds the message
  };
  const std::string incerto =
      "Non è possibile sapere se l'email è stata inviata (127.0.0.1): il server di posta ha ricevuto tutto il "
      "messaggio ma non ha confermato in tempo di averlo accettato, e potrebbe consegnarlo («";
  const std::vector<Caso> casi = {
      {"silenzio-rcpt@prova.test", false, stampa::CausaEmail::Server,
       "Invio dell'email non riuscito (127.0.0.1): il server di posta non ha risposto in tempo («", false},
      {"silenzio-fine@prova.test", false, stampa::CausaEmail::Incerta, incerto, true},
      {"silenzio-fine@prova.test", true, stampa::CausaEmail::Incerta, incerto, true},
      // The connection dropped instead of the answer: the same doubt.
      {"interrotto-fine@prova.test", false, stampa::CausaEmail::Incerta,
       "Non è possibile sapere se l'email è stata inviata (127.0.0.1): il server di posta ha ricevuto tutto il "
       "messaggio ma la connessione si è interrotta prima della sua conferma, e potrebbe consegnarlo («",
       true},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.destinatario + (c.tls ? " STARTTLS" : ""));
    Opz("EmailUsaSSL", std::string(c.tls ? "S" : "N"));
    Opz("EmailNumPorta", std::to_string(porta_ + (c.tls ? 1 : 0)));
    Opz("EmailTo", c.destinatario);
    posta_.Segna();
    std::string errore;
    stampa::CausaEmail causa = stampa::CausaEmail::Nessuna;
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_FALSE(stampa::InviaEmail(*opz_, dir_.Percorso("ddt.pdf"), errore, {}, &causa));
    // One wait, not a second one for the QUIT the silent server would not
    // answer either: less than two of them, whatever the work around the
    // one took on a busy machine.
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(2 * 3000)) << c.destinatario;
    EXPECT_EQ(static_cast<int>(causa), static_cast<int>(c.causa)) << errore;
    EXPECT_EQ(errore.rfind(c.inizio, 0), 0u) << errore;
    EXPECT_NE(errore.find("Il file PDF resta in " + dir_.Percorso("ddt.pdf")), std::string::npos) << errore;
    EXPECT_EQ(errore.find("ddt-posta"), std::string::npos) << errore;
    EXPECT_EQ(posta_.Arrivati().size(), c.arrivato ? 1u : 0u) << c.destinatario;
  }
  ::unsetenv("DDT_ATTESA_EMAIL_MS");
  const std::string log = prova::LeggiFile(dir_.Percorso("email.log"));
  EXPECT_NE(log.find("email non confermata dal server per silenzio-fine@prova.test"), std::string::npos) << log;
  EXPECT_NE(log.find("email non inviata a silenzio-rcpt@prova.test"), std::string::npos) << log;
}

// A server that answers DATA and then stops reading, the message larger
// than what the connection holds: the wait runs out in the middle of the
// message, before its end, and a server delivers nothing it has not had
// whole, so the mail is told as not sent. A server of the test's own, on
// a port of its own, without login.
TEST(EmailSilenzio, AMessageCutShortByAServerThatStopsReadingIsNotSent) {
  const int ascolto = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(ascolto, 0);
  // A small window: the client's writes stop after a few kilobytes.
  const int piccolo = 4096;
  ::setsockopt(ascolto, SOL_SOCKET, SO_RCVBUF, &piccolo, sizeof piccolo);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(ascolto, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(::listen(ascolto, 1), 0);
  socklen_t n = sizeof a;
  ::getsockname(ascolto, reinterpret_cast<sockaddr*>(&a), &n);
  const int porta = ntohs(a.sin_port);
  std::atomic<bool> fine{false};
  std::thread server([&] {
    const int c = ::accept(ascolto, nullptr, nullptr);
    if (c < 0) return;
    auto scrivi = [c](const std::string& r) { return ::send(c, r.data(), r.size(), MSG_NOSIGNAL); };
    auto riga = [c]() {
      std::string r;
      char ch;
      while (::recv(c, &ch, 1, 0) == 1) {
        r += ch;
        if (r.size() >= 2 && r.compare(r.size() - 2, 2, "\r\n") == 0) break;
      }
      return r;
    };
    scrivi("220 prova ESMTP\r\n");
    for (std::string r = riga(); !r.empty(); r = riga()) {
      if (r.rfind("DATA", 0) == 0) {
        scrivi("354 avanti\r\n");
        break;
      }
      scrivi("250 OK\r\n");
    }
    // Reads no more.
    while (!fine) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ::close(c);
  });
  prova::CartellaTemp dir("emailtaglio");
  {
    // Sixteen megabytes: more than the connection's buffers hold.
    std::ofstream f(dir.Percorso("grande.pdf"), std::ios::binary);
    f << "%PDF-1.4\n" << std::string(16 << 20, 'x');
  }
  stampa::OpzioniStampa o;
  auto opz = [&o](const char* k, const std::string& v) { o.ScriviOpzione(k, 12, vb::Variant(v)); };
  opz("EmailServerSMTP", "127.0.0.1");
  opz("EmailNumPorta", std::to_string(porta));
  opz("EmailInd", "ddt@velnor.test");
  opz("EmailTo", "cliente@prova.test");
  opz("EmailOggetto", "DDT");
  opz("EmailTesto", "In allegato.");
  ::setenv("DDT_ATTESA_EMAIL_MS", "2000", 1);
  std::string errore;
  stampa::CausaEmail causa = stampa::CausaEmail::Nessuna;
  const bool inviata = stampa::InviaEmail(o, dir.Percorso("grande.pdf"), errore, {}, &causa);
  ::unsetenv("DDT_ATTESA_EMAIL_MS");
  fine = true;
  server.join();
  ::close(ascolto);
  EXPECT_FALSE(inviata);
  EXPECT_EQ(static_cast<int>(causa), static_cast<int>(stampa::CausaEmail::Server)) << errore;
  EXPECT_EQ(errore.rfind("Invio dell'email non riuscito (127.0.0.1): il server di posta non ha risposto in tempo", 0),
            0u)
      << errore;
}

// The headers as a mail reader shows them: encoded words decoded, folded
// lines joined (python3's e-mail parser reads the message).
std::string Decodificato(const prova::CartellaTemp& dir, const std::string& messaggio, const char* intestazione) {
  const std::string eml = dir.Percorso("letto.eml"), out = dir.Percorso("letto.txt");
  std::ofstream(eml, std::ios::binary) << messaggio;
  const std::string cmd = std::string("python3 -c \"import sys,email; from email import policy; "
                                      "m = email.message_from_binary_file(open(sys.argv[1], 'rb'), "
                                      "policy=policy.default); sys.stdout.write(str(m[sys.argv[2]]))\" '") +
                          eml + "' '" + intestazione + "' > '" + out + "'";
  if (std::system(cmd.c_str()) != 0) return "<python3 non ha letto il messaggio>";
  return prova::LeggiFile(out);
}

TEST_F(Email, AccentedSenderNameAndSubjectArriveIntact) {
  const std::string centro = "Società Àlfa & Figli – Consegne Èxpress, reparto spedizioni e magazzino di Verona";
  const std::string oggetto =
      "Documento di trasporto n. 12 – però già partito: perché è urgente, la merce è attesa entro venerdì";
  Opz("EmailInd", "\"" + centro + "\" <" + posta_.Mittente() + ">");
  Opz("EmailOggetto", oggetto);
  std::string errore;
  ASSERT_TRUE(o_.StampaDocumento(errore)) << errore;
  const auto arrivati = posta_.Arrivati();
  ASSERT_EQ(arrivati.size(), 1u);
  const std::string& m = arrivati[0];
  EXPECT_EQ(Decodificato(dir_, m, "From"), "\"" + centro + "\" <" + posta_.Mittente() + ">");
  EXPECT_EQ(Decodificato(dir_, m, "Subject"), oggetto);
  // Nothing outside ASCII in the header; no line of ours beyond 78
  // characters (the mail library's own Content-Type, with its boundary, is
  // a little longer), none at all beyond 998.
  const std::string testata = m.substr(0, m.find("\r\n\r\n"));
  for (unsigned char c : testata) EXPECT_LT(c, 0x80);
  for (const std::string& riga : vb::Split(testata, "\r\n")) {
    EXPECT_LE(riga.size(), 998u) << riga;
    if (riga.rfind("Content-Type:", 0) != 0) {
      EXPECT_LE(riga.size(), 78u) << riga;
    }
  }
}

// What python3's e-mail parser reads of the identity of a message: its
// Message-ID, the identifier's domain, the Date as seconds since the epoch,
// and the parser's complaints about either header (one line each).
std::vector<std::string> Identita(const prova::CartellaTemp& dir, const std::string& messaggio) {
  const std::string eml = dir.Percorso("id.eml"), out = dir.Percorso("id.txt");
  std::ofstream(eml, std::ios::binary) << messaggio;
  const std::string cmd =
      "python3 -c \"import sys,email,email.utils; from email import policy; "
      "m = email.message_from_binary_file(open(sys.argv[1], 'rb'), policy=policy.default); "
      "i = m['Message-ID']; d = m['Date']; "
      "print(i); print(str(i).rsplit('@', 1)[-1].rstrip('>') if i else ''); "
      "print(int(email.utils.parsedate_to_datetime(str(d)).timestamp()) if d else ''); "
      "print(len(i.defects) + len(d.defects) if i and d else -1)\" '" +
      eml + "' > '" + out + "'";
  if (std::system(cmd.c_str()) != 0) return {"<python3 non ha letto il messaggio>"};
  return vb::Split(vb::Replace(prova::LeggiFile(out), "\r", ""), "\n");
}

// Each mail carries an identifier of its own on the sender's domain, and a
// date a reader takes (the program's locale does not reach it).
TEST_F(Email, EachMailHasItsOwnMessageIdAndADate) {
  Opz("EmailInd", "\"Centro Velnor\" <" + posta_.Mittente() + ">");
  std::vector<std::string> id;
  for (int i = 0; i < 2; ++i) {
    posta_.Segna();
    const std::time_t prima = std::time(nullptr);
    std::string errore;
    ASSERT_TRUE(o_.StampaDocumento(errore)) << errore;
    const auto arrivati = posta_.Arrivati();
    ASSERT_EQ(arrivati.size(), 1u);
    const std::vector<std::string> v = Identita(dir_, arrivati[0]);
    ASSERT_GE(v.size(), 4u) << v[0];
    EXPECT_EQ(v[0].front(), '<') << v[0];
    EXPECT_EQ(v[0].back(), '>') << v[0];
    EXPECT_EQ(v[1], "velnor.test") << v[0];
    ASSERT_FALSE(v[2].empty()) << "Date assente";
    const long data = std::stol(v[2]);
    EXPECT_GE(data, static_cast<long>(prima) - 1);
    EXPECT_LE(data, static_cast<long>(std::time(nullptr)) + 1);
    EXPECT_EQ(v[3], "0") << "intestazioni non conformi";
    id.push_back(v[0]);
  }
  EXPECT_NE(id[0], id[1]);
}

TEST_F(Email, AnAddressThatIsNotOneAddressIsRefusedAndNothingIsSent) {
  struct Caso {
    const char* opzione;
    std::string valore;
  };
  const std::string intruso = "intruso-" + std::to_string(::getpid()) + "@prova.test";
  const Caso casi[] = {{"EmailTo", "cliente@prova.test\r\nRCPT TO:<" + intruso + ">"},
                       {"EmailTo", "cliente@prova.test>\r\nRCPT TO:<" + intruso},
                       {"EmailReplay", "risposte@prova.test\r\nBcc: " + intruso},
                       {"EmailReplay", "\"Risposte\r\nBcc: " + intruso + "\" <risposte@prova.test>"},
                       {"EmailInd", "\"Centro\" <" + posta_.Mittente() + ">\r\nBcc: " + intruso}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::string(c.opzione) + " " + c.valore);
    Opz("EmailTo", std::string("cliente@prova.test"));
    Opz("EmailReplay", std::string());
    Opz("EmailInd", "\"Centro Velnor\" <" + posta_.Mittente() + ">");
    Opz(c.opzione, c.valore);
    posta_.Segna();
    std::string errore;
    EXPECT_FALSE(o_.StampaDocumento(errore));
    EXPECT_EQ(errore.rfind("Indirizzo email non valido ", 0), 0u) << errore;
    EXPECT_EQ(errore.find('\r'), std::string::npos);
    EXPECT_EQ(errore.find('\n'), std::string::npos);
    EXPECT_TRUE(posta_.Arrivati().empty());
  }
}

TEST(EmailIndirizzi, OneAddressOrNone) {
  struct Caso {
    std::string voce;
    bool valida;
  };
  const Caso casi[] = {{"a@b.it", true},
                       {" a@b.it ", true},
                       {"\"Centro Velnor\" <a@b.it>", true},
                       {"Centro <a@b.it>", true},
                       {"", false},
                       {"a@b.it\r\nRCPT TO:<c@d.it>", false},
                       {"a@b.it\n", false},
                       {std::string("a@b.it") + '\0' + "x", false},
                       {"a@b@c.it", false},
                       {"ab.it", false},
                       {"@b.it", false},
                       {"a@", false},
                       {"<a@b.it> <c@d.it>", false},
                       {"a@b.it>", false},
                       {"Nome <a@b.it> dopo", false},
                       {"a b@c.it", false}};
  for (const Caso& c : casi) EXPECT_EQ(stampa::VoceIndirizzo(c.voce), c.valida) << c.voce;
  EXPECT_TRUE(stampa::UnIndirizzo("a@b.it"));
  EXPECT_FALSE(stampa::UnIndirizzo("Centro <a@b.it>"));
}

// The check comes before any connection: no server is needed to see it.
TEST(EmailIndirizzi, ABadRecipientIsToldBeforeConnecting) {
  prova::CartellaTemp dir{"emailind"};
  stampa::OpzioniStampa o;
  std::ofstream(dir.Percorso("ddt.pdf")) << "%PDF-1.4\n";
  o.ScriviOpzione("EmailServerSMTP", 12, vb::Variant(std::string("127.0.0.1")));
  o.ScriviOpzione("EmailNumPorta", 12, vb::Variant(std::string("1")));
  o.ScriviOpzione("EmailInd", 12, vb::Variant(std::string("centro@prova.test")));
  o.ScriviOpzione("EmailTo", 12, vb::Variant(std::string("a@prova.test\r\nRCPT TO:<b@prova.test>")));
  std::string errore;
  EXPECT_FALSE(stampa::InviaEmail(o, dir.Percorso("ddt.pdf"), errore));
  EXPECT_EQ(errore, "Indirizzo email non valido del destinatario: a@prova.test  RCPT TO:<b@prova.test>");
}

TEST(EmailIdentita, DateInEnglishWhateverTheLocaleAndIdsOnTheSendersDomain) {
  // 12 December 2026, 21:38:17 UTC, a Saturday.
  const std::time_t t = 1797111497;
  const char* tz = std::getenv("TZ");
  const std::string tzPrima = tz ? tz : "";
  setenv("TZ", "UTC", 1);
  tzset();
  EXPECT_EQ(stampa::DataMessaggio(t), "Sat, 12 Dec 2026 21:38:17 +0000");
  setenv("TZ", "CET-1", 1);
  tzset();
  EXPECT_EQ(stampa::DataMessaggio(t), "Sat, 12 Dec 2026 22:38:17 +0100");
  if (tz) setenv("TZ", tzPrima.c_str(), 1);
  else unsetenv("TZ");
  tzset();
  struct Caso {
    std::string mittente, dominio;
  };
  const Caso casi[] = {{"\"Centro\" <ufficio@Velnor.IT>", "@velnor.it>"},
                       {"ufficio@posta.velnor.it", "@posta.velnor.it>"}};
  for (const Caso& c : casi) {
    const std::string id = stampa::IdMessaggio(c.mittente);
    EXPECT_EQ(id.front(), '<') << id;
    EXPECT_EQ(id.size() - id.rfind(c.dominio), c.dominio.size()) << id;
    EXPECT_EQ(id.find_first_of(" \r\n\"()<>", 1), id.size() - 1) << id;
  }
  // No sender, or one without a usable domain: still one identifier.
  for (const char* m : {"", "ufficio", "ufficio@", "a@b..it"}) {
    const std::string id = stampa::IdMessaggio(m);
    EXPECT_EQ(std::count(id.begin(), id.end(), '@'), 1) << m << " " << id;
    EXPECT_EQ(id.back(), '>') << id;
    EXPECT_EQ(id.find(".."), std::string::npos) << id;
  }
  EXPECT_NE(stampa::IdMessaggio("a@b.it"), stampa::IdMessaggio("a@b.it"));
}

TEST(EmailIndirizzi, SenderAndRecipientsAreTakenBare) {
  struct Caso {
    std::string testo, nudo;
  };
  for (const Caso& c : std::vector<Caso>{{"\"Centro\" <a@b.it>", "a@b.it"}, {" a@b.it ", "a@b.it"}, {"", ""}})
    EXPECT_EQ(stampa::IndirizzoNudo(c.testo), c.nudo);
  EXPECT_EQ(stampa::Destinatari("a@b.it; \"X\" <c@d.it>,,e@f.it"),
            (std::vector<std::string>{"a@b.it", "c@d.it", "e@f.it"}));
}

}  // namespace

// Each failure says its kind, for the advice the caller gives: the server
// not reached, a login refused, a secure connection the server does not
// offer, a recipient refused. The text reads Italian before libcurl's or
// the server's words.
TEST_F(Email, EachFailureIsToldInItalianWithItsKind) {
  std::ofstream(dir_.Percorso("ddt.pdf")) << "%PDF-1.4\n";
  struct Caso {
    const char* chiave;
    std::string valore;
    stampa::CausaEmail causa;
    std::string detto;
  };
  const std::vector<Caso> casi = {
      {"EmailNumPorta", "1", stampa::CausaEmail::Server, "il server di posta non risponde sulla porta 1 («"},
      {"EmailPwd", "sbagliata-789", stampa::CausaEmail::Login,
       "Login o password non valida per spedizione email (server "},
      {"EmailUsaSSL", "S", stampa::CausaEmail::Cifratura,
       "il server di posta non offre la connessione sicura (STARTTLS) che i parametri di posta chiedono («"},
      {"EmailTo", "sconosciuto@prova.test", stampa::CausaEmail::Indirizzo,
       "il server ha rifiutato il destinatario sconosciuto@prova.test"},
      {"EmailTo", "a@prova.test\r\nRCPT TO:<b@prova.test>", stampa::CausaEmail::Indirizzo,
       "Indirizzo email non valido del destinatario"},
  };
  for (const Caso& c : casi) {
    const vb::Variant prima = opz_->LeggiOpzione(c.chiave);
    Opz(c.chiave, c.valore);
    std::string errore;
    stampa::CausaEmail causa = stampa::CausaEmail::Nessuna;
    EXPECT_FALSE(stampa::InviaEmail(*opz_, dir_.Percorso("ddt.pdf"), errore, {}, &causa)) << c.chiave;
    EXPECT_EQ(static_cast<int>(causa), static_cast<int>(c.causa)) << c.chiave << ": " << errore;
    EXPECT_NE(errore.find(c.detto), std::string::npos) << errore;
    EXPECT_EQ(errore.find("sbagliata-789"), std::string::npos) << errore;
    Opz(c.chiave, prima);
  }
  std::string errore;
  stampa::CausaEmail causa = stampa::CausaEmail::Altro;
  EXPECT_TRUE(stampa::InviaEmail(*opz_, dir_.Percorso("ddt.pdf"), errore, {}, &causa)) << errore;
  EXPECT_EQ(static_cast<int>(causa), static_cast<int>(stampa::CausaEmail::Nessuna));
}
