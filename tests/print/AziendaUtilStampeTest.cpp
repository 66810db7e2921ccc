// The printer routines and the e-mail options of a print, against the
// stand-in menu server (the PDF and e-mail parameters) and, where the test
// script started it, the private CUPS server (default printer, ports).
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/Globali.h"
#include "platform/linguaggio/Date.h"
#include "platform/linguaggio/Errore.h"
#include "platform/menu/ClientMenu.h"
#include "platform/menu/ServerMenu.h"
#include "platform/sistema/IniFile.h"
#include "platform/stampa/Stampanti.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Form.h"
#include "platform/ui/Headless.h"
#include "print/AziendaUtilStampe.h"
#include "support/CartellaTemp.h"
#include "support/MenuProva.h"

namespace {

// Fixture for the tests that need print parameters. Avvia writes an ini, starts a menu server on
// it in a thread, and publishes two globals: the server's client in G() and a print object in
// goStampaEmail. The static functions of AziendaUtilStampe take no server or print as argument, so
// a test must call Avvia before it uses them.
class ParEmail : public ::testing::Test {
 protected:
  // goStampaEmail points at the member sta_, which dies with the fixture, so the pointer is
  // cleared here. The shared client is let go before the server thread is stopped.
  void TearDown() override {
    AziendaUtilStampe::goStampaEmail = nullptr;
    G().goMenuClient.reset();
    menu_.Ferma();
  }

  // The menu server with these PDF and e-mail parameters.
  void Avvia(const std::string& parametri) {
    menu::ClientMenu::ImpostaAttesaMassima(10);
    // The process number and a running counter make the server id differ between test processes
    // and between tests of one process: process 4321 uses "e4321-1", then "e4321-2".
    const std::string id = "e" + std::to_string(::getpid()) + "-" + std::to_string(++contatore_);
    // The caller's text is appended right after the [Parametri DEMO] header, so it must consist of
    // whole "Key=value\n" lines, and that section has to stay the last one.
    dir_.Scrivi("menu.ini", "[Menu]\nId=" + id + "\nUtente=mario\nTerminale=CASSA1\nDitta=DEMO\nNomeDB=" +
                                dir_.Percorso("menu.db") + "\n[Ditta DEMO]\nNomeDB=" + dir_.Percorso("ditta.db") +
                                "\n[Programma]\nChiave=DDT\nForm=frmddttest\n[Parametri DEMO]\n" + parametri);
    menu_.Avvia(dir_.Percorso("menu.ini"), id, "DDT");
    G().goMenuClient = menu_.client;
    // Fresh options at each start, so nothing set by an earlier call remains. The code "StaDDT" is
    // the text the §CodSta§ marker turns into in the subject test.
    opz_ = std::make_shared<stampa::OpzioniStampa>();
    opz_->CodStampa = "StaDDT";
    sta_.SetogOpzSta(opz_);
    AziendaUtilStampe::goStampaEmail = &sta_;
  }

  std::string Opz(const char* k) const { return opz_->LeggiOpzione(k).ToString(); }

  prova::CartellaTemp dir_{"parem"};
  prova::MenuSuThread menu_;
  std::shared_ptr<stampa::OpzioniStampa> opz_;
  stampa::OggettoStampa sta_;
  // Static because GoogleTest builds a new fixture object for each test; an ordinary member would
  // restart at 0 and repeat the id.
  static inline int contatore_ = 0;
};

// EmailCentro becomes the quoted display name for types C and O, while S and E give back the bare
// address. The last case guards the empty address: it must stay empty and not become "Centro Nord"
// followed by empty angle brackets.
TEST_F(ParEmail, TheSenderIsDressedForEveryTypeButSendmailAndSee) {
  struct Caso {
    std::string tipo, ind, atteso;
  };
  const std::vector<Caso> casi = {{"C", "ddt@velnor.test", "\"Centro Nord\" <ddt@velnor.test>"},
                                  {"O", "ddt@velnor.test", "\"Centro Nord\" <ddt@velnor.test>"},
                                  {"S", "ddt@velnor.test", "ddt@velnor.test"},
                                  {"E", "ddt@velnor.test", "ddt@velnor.test"},
                                  {"C", "", ""}};
  Avvia("EmailCentro=Centro Nord\n");
  for (const Caso& c : casi) {
    // The parameters are changed on the running client, so the five cases share one server; this
    // works because LeggiParEmail reads type and address again at each call.
    menu_.client->ScriviParam("EmailTipoInvio", "", vb::Variant(c.tipo));
    menu_.client->ScriviParam("EmailInd", "", vb::Variant(c.ind));
    EXPECT_EQ(AziendaUtilStampe::LeggiParEmail("EmailInd").ToString(), c.atteso) << c.tipo;
  }
}

// The personal subject itself holds a marker, so replacement has to reach text that was just
// inserted: §PersOgg§ gives "stampa §CodSta§", and that gives "stampa StaDDT".
TEST_F(ParEmail, ThePersonalSubjectIsFilledWithTheMarkersItHolds) {
  Avvia("EmailPersOggetto=stampa §CodSta§\n");
  const vb::Date oggi = vb::Date::Today();
  char data[16];
  // Day and month are padded to two digits, so 5 March 2024 gives "05/03/2024": ten characters and
  // the terminator, within the sixteen of the buffer.
  std::snprintf(data, sizeof data, "%02d/%02d/%04d", oggi.Day(), oggi.Month(), oggi.Year());
  struct Caso {
    std::string testo;
    bool corpo;
    std::string atteso;
  };
  const std::vector<Caso> casi = {
      {"Invio §PersOgg§ del §Data§", false, std::string("Invio stampa StaDDT del ") + data},
      {"§CodSta§/§CodSta§", false, "StaDDT/StaDDT"},
      {"alle §OraRid§", false, "alle §OraRid§"},
      // Written in any letter case, a placeholder is filled all the same.
      {"Invio §persogg§ del §data§", false, std::string("Invio stampa StaDDT del ") + data},
      {"§CODSTA§/§codSta§", false, "StaDDT/StaDDT"},
  };
  for (const Caso& c : casi) EXPECT_EQ(AziendaUtilStampe::SostituisciSegnaposti(c.testo, c.corpo), c.atteso);
  // With the body flag true §OraRid§ is filled, while the third case above shows it left as
  // written when the flag is false. The hour depends on the clock, so the check is that no marker
  // sign remains.
  EXPECT_EQ(AziendaUtilStampe::SostituisciSegnaposti("alle §OraRid§", true).find("§"), std::string::npos);
}

// PDF995 is named when UsaPdfCreator is N and UsaPdf995 is S. With both at S PDFCreator wins, and
// with both at N it is still the name given.
TEST_F(ParEmail, ThePdfPrinterIsNamedAsTheParametersChoose) {
  struct Caso {
    std::string creator, pdf995, nome;
  };
  Avvia("");
  for (const Caso& c : std::vector<Caso>{{"N", "S", "PDF995"}, {"S", "S", "PDFCreator"}, {"N", "N", "PDFCreator"}}) {
    menu_.client->ScriviParam("UsaPdfCreator", "", vb::Variant(c.creator));
    menu_.client->ScriviParam("UsaPdf995", "", vb::Variant(c.pdf995));
    std::vector<std::string> nomi, porte;
    AziendaUtilStampe::LeggiListaStampanti(nomi, porte);
    ASSERT_FALSE(nomi.empty());
    // The PDF printer is expected at the end of the list, after whatever queues the machine has,
    // so the test does not depend on how many there are.
    EXPECT_EQ(nomi.back(), c.nome);
    EXPECT_EQ(porte.back(), "PDF:");
  }
  // The name is set by a free function and not held in the fixture, so it is put back to
  // PDFCreator for the tests that follow.
  stampa::ImpostaNomePdf("PDFCreator");
}

// An empty SMTP server is enough to raise the error. Its text repeats login, server and
// recipients, but says of the password just that it is filled in.
TEST_F(ParEmail, MissingDataRaise123WithoutThePassword) {
  Avvia("EmailLogin=ddt\nEmailPwd=segretissima\nEmailServerSMTP=\nEmailTo=c@prova.test\n");
  opz_->ScriviOpzione("EmailInvia", 12, vb::Variant(true));
  try {
    AziendaUtilStampe::ImpostaOpzEmail("");
    FAIL() << "nessun errore";
  } catch (const vb::Errore& e) {
    EXPECT_EQ(e.Number(), -123);
    // An empty value leaves its label with nothing after it, hence the two spaces after "SMTP:"
    // and the blank after "Ind.Temp:".
    EXPECT_EQ(e.Description(),
              "Mancano dati necessari per l'invio dell'email\r\n - Login: ddt - pwd compilata: Sì - SMTP:  - Emailto: "
              "c@prova.test - Ind.Temp: ");
  }
  // EmailTo was available as a parameter, yet the option is still empty: the check for missing
  // data comes before the recipient is copied into the options.
  EXPECT_TRUE(opz_->LeggiOpzione("EmailTo").IsEmpty());
  // complete: the temporary recipient wins, the sender dressed
  menu_.client->ScriviParam("EmailServerSMTP", "", vb::Variant("127.0.0.1"));
  menu_.client->ScriviParam("EmailTipoInvio", "", vb::Variant("C"));
  menu_.client->ScriviParam("EmailCentro", "", vb::Variant("Centro"));
  menu_.client->ScriviParam("EmailInd", "", vb::Variant("ddt@velnor.test"));
  menu_.client->ScriviParam("EmailFlagNotifica", "", vb::Variant("S"));
  opz_->ScriviOpzione("EmailToTemp", 12, vb::Variant("tmp@prova.test"));
  AziendaUtilStampe::ImpostaOpzEmail("");
  EXPECT_EQ(Opz("EmailTo"), "tmp@prova.test");
  EXPECT_EQ(Opz("EmailInd"), "\"Centro\" <ddt@velnor.test>");
  // The parameter is the letter "S", while the option must read as true.
  EXPECT_TRUE(opz_->LeggiOpzione("EmailFlagNotifica").ToBool());
  // The password does reach the options, where the sending needs it; it is kept out of the error
  // text alone.
  EXPECT_EQ(Opz("EmailPwd"), "segretissima");
}

// Covers both states of the hook: when it is null the function shows a message and gives false,
// when it is set the function gives back the hook's answer.
TEST(ChiediDatiEmail, WithoutThePanelTheUserIsToldAndItAnswersFalse) {
  AziendaUtilStampe::gChiediDatiEmail = nullptr;
  std::string detto;
  // The text of each visible control is gathered, so the check does not depend on which control
  // carries the message. Hide closes the window and lets the call return.
  ui::HeadlessAttivo().Rispondi([&](ui::Form& f) {
    for (const auto& c : f.Controlli())
      if (c->Visible()) detto += c->Text() + "|";
    f.Hide();
  });
  EXPECT_FALSE(AziendaUtilStampe::ChiediDatiEmail(true, true));
  EXPECT_NE(detto.find("Login o password non valida per spedizione email"), std::string::npos) << detto;
  int chiamate = 0;
  // Counts the call and answers true in one expression. The lambda holds a reference to a local
  // variable, so the hook must be cleared before this test returns.
  AziendaUtilStampe::gChiediDatiEmail = [&](bool, bool) { return ++chiamate > 0; };
  EXPECT_TRUE(AziendaUtilStampe::ChiediDatiEmail(false, true));
  EXPECT_EQ(chiamate, 1);
  AziendaUtilStampe::gChiediDatiEmail = nullptr;
}

// The printer saved for a print and missing now: the user is told, and the
// saved name is emptied where it stands, in the suite's ini or in the
// database's own, so the message does not come back at every print; a key
// standing in neither ini is not created.
TEST(StampanteDefMancante, TheSavedPrinterIsEmptiedInTheIniThatHoldsIt) {
  prova::CartellaTemp dir("stampantemancante");
  G().gsFileIni = dir.Percorso("velnor.ini");
  G().gsFileIniDb = dir.Percorso("ditta.ini");
  // The two files hold different keys of the same section: FisFileName is in the suite's ini,
  // NomeStampante in the database's, and PortaStampante in neither.
  dir.Scrivi("velnor.ini", "[Base]\nX=1\n[StaDDT]\nFisFileName=Vecchia\n");
  dir.Scrivi("ditta.ini", "[StaDDT]\nNomeStampante=Vecchia\n");
  int mostrati = 0;
  std::string detto;
  auto rispondi = [&](ui::Form& f) {
    ++mostrati;
    detto = f.C("LabMessaggio").Text();
    ui::utente::Clicca(f.C("ComEsegui", 0));
  };
  struct Caso {
    const char* chiave;
    const char* file;  // where the key stands, nullptr for nowhere
  } casi[] = {{"NomeStampante", "ditta.ini"}, {"FisFileName", "velnor.ini"}, {"PortaStampante", nullptr}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.chiave);
    // The answer is queued again on each round, one for the one window each call is expected to
    // show.
    ui::HeadlessAttivo().Rispondi(rispondi);
    mostrati = 0;
    AziendaUtilStampe::MsgStampanteDefMancante(c.chiave, "Vecchia", "StaDDT");
    EXPECT_EQ(mostrati, 1);
    // rfind with position 0 is a test for "begins with"; the rest of the message is left free.
    EXPECT_EQ(detto.rfind("Nella lista delle stampanti non è disponibile la stampante predefinita Vecchia", 0), 0u)
        << detto;
    for (const char* file : {"velnor.ini", "ditta.ini"}) {
      std::string v;
      const bool c1 = vb::LeggiProfilo(dir.Percorso(file), "StaDDT", c.chiave, v);
      if (c.file && std::string(c.file) == file) {
        // In the file that held the key it must still exist with an empty value; deleting it would
        // fail here.
        EXPECT_TRUE(c1) << file;
        EXPECT_EQ(v, "") << file;
      } else {
        // In the other file an empty value would mean the key had been created there. Absent is
        // accepted, and so is a value that was left alone.
        EXPECT_FALSE(c1 && v.empty()) << file << " " << v;
      }
    }
  }
  // Both paths lead into the temporary folder of this test, so the globals are emptied before
  // later tests can use them.
  G().gsFileIni.clear();
  G().gsFileIniDb.clear();
}

// A field counts when a comma follows it. "winspool,Ne01:,15,45" gives driver and port,
// "winspool,Ne01:" gives the driver alone, and "winspool" gives neither.
TEST(Stampanti, DriverAndPortOfPrinterPortsAndDevice) {
  struct Caso {
    std::string valore, driver, porta;
  };
  const std::vector<Caso> casi = {{"winspool,Ne01:,15,45", "winspool", "Ne01:"},
                                  {"winspool,Ne01:", "winspool", ""},
                                  {"winspool", "", ""},
                                  {"", "", ""}};
  for (const Caso& c : casi) {
    std::string d, p;
    AziendaUtilStampe::DividiDriverPorta(c.valore, d, p);
    EXPECT_EQ(d, c.driver) << c.valore;
    EXPECT_EQ(p, c.porta) << c.valore;
  }
  // A device string begins with the printer's name, and here the port is the last field, accepted
  // without a comma after it.
  const stampa::DispositivoStampante dev = stampa::LeggiDispositivo("HP,winspool,Ne01:");
  EXPECT_EQ(dev.nome, "HP");
  EXPECT_EQ(dev.porta, "Ne01:");
}

// The headless backend that notes the mouse pointer when the message
// window loads, before the window puts the arrow up for its own time.
class BackendPuntatore : public ui::Headless {
 public:
  void FormCaricata(ui::Form& f) override {
    // The filter on the name keeps other windows out, so the length of the list also tells how
    // many message windows were loaded.
    if (f.Name() == "frmMsgCom") puntatori.push_back(ui::Screen().MousePointer);
  }
  std::vector<int> puntatori;
};

TEST(Stampanti, TheCheckOfAPrinterShowsTheHourglassUntilItsEnd) {
  constexpr int kClessidra = 11;
  BackendPuntatore backend;
  ui::ImpostaBackend(&backend);
  std::string detto;
  backend.Rispondi([&](ui::Form& f) {
    detto = f.C("LabMessaggio").Text();
    ui::utente::Clicca(f.C("ComEsegui", 0));
  });
  // The program's printer no longer follows the default: a printer not in
  // the collection cannot be reached by switching it.
  AziendaUtilStampe::giStampanteImp = 1;
  // The pointer starts from a known 0, so the checks after each call can tell that it was put
  // back.
  ui::Screen().MousePointer = 0;
  EXPECT_FALSE(AziendaUtilStampe::VerifStampante("Sparita", "Ufficio"));
  // One entry means one message window, and its value means the hourglass was still on when that
  // window loaded.
  EXPECT_EQ(backend.puntatori, std::vector<int>{kClessidra});
  EXPECT_EQ(detto.rfind("Impossibile impostare la stampante predefinita\r\nLa stampa verrà fatta su Ufficio", 0), 0u)
      << detto;
  EXPECT_EQ(ui::Screen().MousePointer, 0);
  // An empty name is accepted at once, and the pointer is back as well.
  EXPECT_TRUE(AziendaUtilStampe::VerifStampante("", ""));
  EXPECT_EQ(ui::Screen().MousePointer, 0);
  EXPECT_TRUE(backend.ScriptFinito());
  AziendaUtilStampe::giStampanteImp = 0;
  // The backend is a local object, so it must be uninstalled before the function ends.
  ui::ImpostaBackend(nullptr);
}

TEST(Stampanti, ThePrinterOfTheOptionsBecomesTheProgramsPrinter) {
  const char* s = std::getenv("CUPS_SERVER");
  std::string errore;
  if (!s || !std::getenv("DDT_CUPS_OUT") || !stampa::ServizioRaggiungibile(errore, 2000))
    GTEST_SKIP() << "server CUPS di prova assente (scripts/cups.sh start)";
  prova::CartellaTemp dir("prt");
  // The folders under which the CUPS client library keeps its settings are moved to the temporary
  // one before the first write, so the default chosen here does not land in the user's own files.
  setenv("CUPS_SERVERROOT", dir.Dir().c_str(), 1);
  setenv("HOME", dir.Dir().c_str(), 1);
  AziendaUtilStampe::giStampanteImp = 0;
  ASSERT_TRUE(stampa::ScriviPredefinita("Magazzino", errore)) << errore;
  std::string nome, mancante, porta;
  ASSERT_TRUE(AziendaUtilStampe::LeggiStampanteDef(nome, mancante, porta).has_value());
  EXPECT_EQ(nome, "Magazzino");
  EXPECT_EQ(porta.rfind("file://", 0), 0u) << porta;
  EXPECT_EQ(AziendaUtilStampe::Printer().DeviceName, "Magazzino");
  // the test of a printer switches the default for an instant only
  EXPECT_TRUE(AziendaUtilStampe::VerifStampante("ufficio", ""));
  EXPECT_EQ(AziendaUtilStampe::Printer().DeviceName, "Magazzino");
  std::vector<std::string> nomi, porte;
  AziendaUtilStampe::LeggiListaStampanti(nomi, porte);
  ASSERT_EQ(nomi.size(), porte.size());
  EXPECT_NE(std::find(nomi.begin(), nomi.end(), "PDFCreator"), nomi.end());
  stampa::OpzioniStampa o;
  o.osNomeStampante = "UFFICIO";
  ASSERT_TRUE(AziendaUtilStampe::ImpostaStampanteStampa(o, false));
  EXPECT_EQ(AziendaUtilStampe::giStampanteImp, 1);
  // The options say "UFFICIO", while the program's printer carries the queue's own spelling.
  EXPECT_EQ(AziendaUtilStampe::Printer().DeviceName, "Ufficio");
  // from now on the program's printer no longer follows the default
  ASSERT_TRUE(stampa::ScriviPredefinita("Magazzino", errore));
  // The default has just been written as Magazzino, but giStampanteImp is 1, so Printer() keeps
  // the queue that was chosen.
  EXPECT_EQ(AziendaUtilStampe::Printer().DeviceName, "Ufficio");
  o.osNomeStampante = "Sparita";
  EXPECT_FALSE(AziendaUtilStampe::ImpostaStampanteStampa(o, false));
  // Uses the name and port read at the start, when Magazzino was the default.
  AziendaUtilStampe::RipristinaStampanteDef(nome, mancante, porta);
  EXPECT_EQ(AziendaUtilStampe::Printer().DeviceName, "Magazzino");
  AziendaUtilStampe::giStampanteImp = 0;
}

}  // namespace
