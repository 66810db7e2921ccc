// A print sent by e-mail to the local SMTP server the test script starts
// (scripts/smtp.sh: plain and STARTTLS with a self-signed certificate,
// login "ddt"/"ddt-posta"): the PDF arrives attached, a refused login is
// asked again and then sent, a server down is told; the password appears
// in no message and no log. Without that server the tests are skipped.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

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
  EXPECT_EQ(errore, "Login o password non valida per spedizione email (server 127.0.0.1)");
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
  EXPECT_EQ(errore.rfind("Invio dell'email non riuscito (127.0.0.1): ", 0), 0u) << errore;
  EXPECT_NE(errore.find("Il file PDF resta in " + dir_.Percorso("ddt.pdf")), std::string::npos);
  EXPECT_EQ(errore.find("ddt-posta"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(dir_.Percorso("ddt.pdf")));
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
