// The PDF and e-mail parameters kept by the stand-in menu server: the
// parameters marked "S" in a save string stored in ("+") or removed from
// ("-") the ini of this terminal ("p") or of all terminals ("g"), read
// back with "LeggiIniComuni" 1; the common database has the texts record.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <thread>

#include "platform/dati/GestDatabase.h"
#include "platform/dati/GestRecordset.h"
#include "platform/menu/ClientMenu.h"
#include "platform/menu/ServerMenu.h"
#include "platform/sistema/IniFile.h"
#include "support/CartellaTemp.h"
#include "support/MenuProva.h"

namespace {

class PdfEmail : public ::testing::Test {
 protected:
  void SetUp() override {
    menu::ClientMenu::ImpostaAttesaMassima(10);
    const std::string id = "pe" + std::to_string(::getpid());
    dir_.Scrivi("menu.ini", "[Menu]\nId=" + id + "\nUtente=mario\nTerminale=CASSA1\nDitta=DEMO\nNomeDB=" +
                                dir_.Percorso("menu.db") + "\nIniSuite=" + dir_.Percorso("velnor.ini") +
                                "\n[Ditta DEMO]\nNomeDB=" + dir_.Percorso("ditta.db") +
                                "\n[Programma]\nChiave=DDT\nForm=frmddttest\n");
    menu_.Avvia(dir_.Percorso("menu.ini"), id, "DDT");
  }
  void TearDown() override {
    menu_.Ferma();
  }

  // The save string: sign, place, block 1 as given, blocks 2 and 3 unmarked.
  static std::string Stringa(char segno, char dove, const std::string& blocco1) {
    return std::string(1, segno) + dove + blocco1 + std::string(44, 'X') + "V";
  }
  std::string Par(const std::string& n) { return menu_.client->LeggiParam(n).ToString(); }
  std::string Ini(const std::string& file, const std::string& k) {
    std::string v = "(assente)";
    vb::LeggiProfilo(dir_.Percorso(file), "PdfEmail", k, v);
    return v;
  }

  prova::CartellaTemp dir_{"pdfem"};
  prova::MenuSuThread menu_;
};

TEST_F(PdfEmail, MarkedParametersAreSavedRemovedAndReadAgain) {
  menu_.client->ScriviParam("EmailServerSMTP", "", vb::Variant("smtp.velnor.test"));
  menu_.client->ScriviParam("EmailPwd", "", vb::Variant("segreta"));
  menu_.client->ScriviParam("EmailTo", "", vb::Variant("a@prova.test"));
  // position 11 the server, 15 the password (not marked), 5 the recipients
  std::string b(22, 'N');
  b[10] = 'S';
  b[4] = 'S';
  struct Caso {
    char dove;
    std::string file;
  };
  for (const Caso& c : {Caso{'p', "CASSA1.ini"}, Caso{'g', "velnor.ini"}}) {
    menu_.client->ScriviParam("ScriviIniComuni", "", vb::Variant(Stringa('+', c.dove, b)));
    EXPECT_EQ(Ini(c.file, "EmailServerSMTP"), "smtp.velnor.test") << c.file;
    EXPECT_EQ(Ini(c.file, "EmailTo"), "a@prova.test") << c.file;
    EXPECT_EQ(Ini(c.file, "EmailPwd"), "(assente)") << c.file;
  }
  // the values change, then are read again: this terminal's win
  vb::ScriviProfilo(dir_.Percorso("velnor.ini"), "PdfEmail", "EmailNumPorta", "587");
  vb::ScriviProfilo(dir_.Percorso("CASSA1.ini"), "PdfEmail", "EmailServerSMTP", "smtp.cassa1.test");
  menu_.client->ScriviParam("EmailServerSMTP", "", vb::Variant("cambiato"));
  menu_.client->ScriviParam("LeggiIniComuni", "", vb::Variant(1));
  EXPECT_EQ(Par("EmailServerSMTP"), "smtp.cassa1.test");
  EXPECT_EQ(Par("EmailNumPorta"), "587");
  // removed from this terminal's ini only
  menu_.client->ScriviParam("ScriviIniComuni", "", vb::Variant(Stringa('-', 'p', b)));
  EXPECT_EQ(Ini("CASSA1.ini", "EmailServerSMTP"), "(assente)");
  EXPECT_EQ(Ini("velnor.ini", "EmailServerSMTP"), "smtp.velnor.test");
}

// The password saved into a terminal's ini that was not there: the file is
// its owner's alone, whatever the creation mask; an ini already there keeps
// the mode it had; a new ini without a password is made as any file.
TEST_F(PdfEmail, ANewIniHoldingThePasswordIsReadableByItsOwnerOnly) {
  const mode_t prima = ::umask(022);
  menu_.client->ScriviParam("EmailServerSMTP", "", vb::Variant("smtp.velnor.test"));
  menu_.client->ScriviParam("EmailPwd", "", vb::Variant("segreta"));
  std::string conPwd(22, 'N'), senzaPwd(22, 'N');
  conPwd[10] = conPwd[14] = 'S';
  senzaPwd[10] = 'S';
  auto modo = [&](const std::string& f) {
    struct stat st {};
    return ::stat(dir_.Percorso(f).c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
  };
  struct Caso {
    const char* nome;
    char dove;
    const char* file;
    int modoPrima;  // -1: the ini is not there yet
    const std::string* blocco;
    int atteso;
  };
  const Caso casi[] = {{"nuovo con password", 'p', "CASSA1.ini", -1, &conPwd, 0600},
                       {"esistente", 'g', "velnor.ini", 0640, &conPwd, 0640},
                       {"nuovo senza password", 'p', "CASSA1.ini", -1, &senzaPwd, 0644}};
  for (const Caso& c : casi) {
    ::unlink(dir_.Percorso(c.file).c_str());
    if (c.modoPrima >= 0) {
      dir_.Scrivi(c.file, "[Altro]\nChiave=1\n");
      ::chmod(dir_.Percorso(c.file).c_str(), static_cast<mode_t>(c.modoPrima));
    }
    menu_.client->ScriviParam("ScriviIniComuni", "", vb::Variant(Stringa('+', c.dove, *c.blocco)));
    EXPECT_EQ(modo(c.file), c.atteso) << c.nome;
    EXPECT_EQ(Ini(c.file, "EmailServerSMTP"), "smtp.velnor.test") << c.nome;
  }
  EXPECT_EQ(Ini("velnor.ini", "EmailPwd"), "segreta");
  ::umask(prima);
}

TEST_F(PdfEmail, TheCommonDatabaseHasTheTextsRecord) {
  dati::GestDatabase db;
  const std::string k = db.ApriDatabase(dir_.Percorso("menu.db"));
  dati::GestRecordset rs;
  const std::string r = rs.ApriRecordset(db, k, "", "Select Descr1 from Appoggio Where Codice = 'PdfEmail'");
  ASSERT_FALSE(rs.NessunRecord(r));
  EXPECT_NE(rs.LeggiCampo(r, "Descr1").ToString().find("§Titolo§"), std::string::npos);
  rs.ChiudiRecordset(r);
}

}  // namespace
