// The program's start-up on the menu server's command line, its failures,
// and its end.
#include "startup/Banco.h"

#include "common/FunVarie.h"
#include "common/frmInputBox.h"
#include "common/frmMsgCom.h"
#include "common/utilprg.h"
#include "platform/dati/Registro.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "print/AziendaUtilStampe.h"
#include "support/Descrittori.h"

using prova::Banco;

namespace {

// Expected when no menu answers at the start and when a later call to it fails with error 5. The
// first case arrives in messaggi_, the second in box_.
const char* const kMenuAssente =
    "Il menu principale non è in esecuzione\r\nQuesto programma non può essere eseguito autonomamente";

class Avvio : public Banco {};

}  // namespace

TEST_F(Avvio, TheProgramStartsRegistersOpensTheHeaderAndEndsOnFine) {
  Avvia();
  // Held by reference, so the checks after "fine" see the released objects and not a copy taken at
  // the start.
  const Globali& g = G();
  // Switches M and P: menu, key and window of this launch.
  EXPECT_EQ(g.gsIdMenu, idMenu_);
  EXPECT_EQ(g.gsKeyPrg, "DDT");
  EXPECT_EQ(g.gsParamPrg, finestra_);
  EXPECT_EQ(g.gsFileHelp, dir_.Percorso("Ddt.chm"));
  EXPECT_EQ(g.gsFileIni, dir_.Percorso("velnor.ini"));
  EXPECT_EQ(g.gsFileIniDb, dir_.Percorso("ditta.ini"));
  EXPECT_FALSE(g.gsConnAzienda.empty());
  ASSERT_TRUE(g.goDbAzienda);
  ASSERT_TRUE(g.goDbDao);
  ASSERT_TRUE(g.goMenuClient);
  EXPECT_TRUE(g.goMenuClient->Connesso());
  // Settings of the company and of the program.
  EXPECT_EQ(g.gtDataLavoro, vb::Date::FromYmd(2026, 12, 10));
  EXPECT_EQ(g.gsDescAzie, "Ditta dimostrativa");
  EXPECT_EQ(g.giNumDecEuro, dati::demo::kDecimaliEuro);
  EXPECT_EQ(g.giNumDecGestEuro, dati::demo::kDecimaliGestEuro);
  EXPECT_EQ(g.giNumDecLire, dati::demo::kDecimaliLira);
  EXPECT_EQ(g.giNumDecQta, 3);
  EXPECT_EQ(g.giKeyRicDdt, 1);
  EXPECT_EQ(g.gsGesTaglie, "S");
  EXPECT_EQ(g.gsTabTest, "DdtTest");
  EXPECT_EQ(g.gsNomeDoc, "Il DDT");
  EXPECT_EQ(g.gsFormatData, "dd/mm/yyyy");
  EXPECT_EQ(g.gsDataMinima, "01/01/1900");
  // The services read their parameters through the menu now.
  ASSERT_TRUE(g.gfLeggiParam);
  // Read back through the hook that the start-up installed, not from the global field checked
  // above.
  EXPECT_EQ(g.gfLeggiParam("Mag.NumDecQta", vb::Variant("")).ToString(), "3");
  ASSERT_TRUE(g.gfLeggiParPers);
  // A name that is not there gives the default passed in, so the hook can be called without
  // testing for the setting first.
  EXPECT_EQ(g.gfLeggiParPers("Ddt", "NonCe", vb::Variant("N")).ToString(), "N");
  // A refused e-mail login asks through the print setup window's panel.
  EXPECT_TRUE(AziendaUtilStampe::gChiediDatiEmail);
  ASSERT_TRUE(g.gfrmPrincipale);
  // The main window is loaded but stays hidden; the header is the window the user sees.
  EXPECT_TRUE(g.gfrmPrincipale->Caricata());
  EXPECT_FALSE(g.gfrmPrincipale->Visible());
  // The header received its launch keys before it loaded.
  EXPECT_TRUE(testata_.Caricata());
  EXPECT_TRUE(testata_.Visible());
  // The test header copies its launch keys while it loads. Looking at that copy, and not at the
  // form now, proves that they were in place before the load and not filled in after it.
  ASSERT_EQ(testata_.chiaviAlCaricamento.size(), 5u);
  EXPECT_EQ(testata_.chiaviAlCaricamento[0], finestra_);
  EXPECT_EQ(testata_.chiaviAlCaricamento[1], "");
  EXPECT_NE(testata_.chiaviAlCaricamento[4].find("/Ffrmddttest"), std::string::npos);
  EXPECT_FALSE(FrmConn().Caricata());
  EXPECT_TRUE(Evento("Connetti DDT " + finestra_)) << Eventi();
  EXPECT_TRUE(Evento("PrepProcCorr " + finestra_)) << Eventi();
  // The registration carries the program number, then the menu and the window of this launch. An
  // older menu gets the number alone, as a later test shows.
  EXPECT_TRUE(Evento("AddSeg 40|" + idMenu_ + ":" + finestra_)) << Eventi();
  EXPECT_TRUE(messaggi_.empty());
  EXPECT_TRUE(box_.empty()) << box_.front();

  // Any answer at all shows that the program is serving the menu's commands; the next one ends it.
  EXPECT_EQ(Testo(Comanda("esiste")), "True");
  EXPECT_EQ(Testo(Comanda("fine")), "");
  EXPECT_TRUE(Chiuso());
  EXPECT_FALSE(g.goDbAzienda);
  EXPECT_FALSE(g.goMenuComandiClie);
  // Waited for and not checked at once, because the server may note the disconnection a little
  // after the program has let go.
  EXPECT_TRUE(Attendi([&] { return Evento("Disconnetti " + finestra_); })) << Eventi();
  // Closed on the menu's own command: no way back to the menu.
  EXPECT_FALSE(Evento("TornaAlMenu Tutti"));
  EXPECT_TRUE(Evento("ChiusoForm " + finestra_)) << Eventi();
}

// The menu's "fine" served while the start-up waits on its own call to
// the menu (the user closing the menu, or logging out, as the program
// starts): the program closes there and its start-up goes no further (no
// window opened, nothing told of a menu it has just left), so it ends,
// rather than staying up with nobody driving it. A load that then meets
// the menu gone and tells it, or asks a value, shows no window nobody
// would answer: the program's own message and input boxes, as the running
// program has them.
TEST_F(Avvio, AFineServedWhileTheStartWaitsOnTheMenuEndsTheProgramThere) {
  // Setting a handler returns the previous one, which is kept to be put back. The program's own
  // boxes are installed because the test is about what they do once the program has closed.
  const vb::GestoreMsgBox box = vb::ImpostaGestoreMsgBox(frmMsgCom::MsgBoxFinestra);
  const vb::GestoreInputBox input = vb::ImpostaGestoreInputBox(frmInputBox::InputBoxFinestra);
  std::vector<std::string> registro;
  const dati::Registratore registroPrima =
      dati::ImpostaRegistro([&](const std::string& riga) { registro.push_back(riga); });
  // Puts the three handlers back on every way out, including a failed ASSERT, which returns at
  // once. It is declared after the log list and so destroyed before it, which removes the log hook
  // while the list it writes to still exists.
  struct Ripristino {
    vb::GestoreMsgBox box;
    vb::GestoreInputBox input;
    dati::Registratore registro;
    ~Ripristino() {
      vb::ImpostaGestoreMsgBox(box);
      vb::ImpostaGestoreInputBox(input);
      dati::ImpostaRegistro(registro);
    }
  } ripristino{box, input, registroPrima};
  // What the load does when it meets the menu gone.
  enum class Poi { Niente, DiceIlGuasto, ChiedeUnValore };
  // The first two cases meet the "fine" during a call made by the start-up itself, the other three
  // during a call made by the header as it loads. The last two go on to show a message or ask for
  // a value after the close.
  for (const auto& [richiesta, poi] : std::vector<std::pair<std::string, Poi>>{{"PrepProcCorr", Poi::Niente},
                                                                               {"AddSeg", Poi::Niente},
                                                                               {"CaricaTestata", Poi::Niente},
                                                                               {"CaricaTestata", Poi::DiceIlGuasto},
                                                                               {"CaricaTestata", Poi::ChiedeUnValore}}) {
    SCOPED_TRACE(richiesta + (poi == Poi::DiceIlGuasto     ? " (il caricamento dice il guasto)"
                              : poi == Poi::ChiedeUnValore ? " (il caricamento chiede un valore)"
                                                           : ""));
    const bool guasto = poi != Poi::Niente;
    // The last three: met while the header loads.
    testata_.chiedeAlMenu = richiesta == "CaricaTestata";
    testata_.diceIlGuasto = poi == Poi::DiceIlGuasto;
    testata_.chiedeUnValore = poi == Poi::ChiedeUnValore;
    // A marker: the header must overwrite it with the empty answer, so a question that was not put
    // at all would show.
    testata_.valoreAvuto = "nessuno";
    registro.clear();
    AvviaServer();
    avvio::RegistraForm("frmddttest", [this]() -> ui::Form& { return testata_; });
    G().gsRigaComando = server_->PreparaLancio(&finestra_);
    // The server sends "fine" before it replies to the named request, so the command arrives while
    // the program is still waiting. The ticket is used further down to fetch the answer to that
    // command.
    const long biglietto = server_->ComandoPrimaDellaRisposta(richiesta, "fine");
    messaggi_.clear();
    box_.clear();
    AziendaUtil::AvviaPrg(40, "");
    std::optional<menu::RispostaComando> r;
    // The command must be answered although the program closes inside it; otherwise the menu would
    // be left waiting.
    ASSERT_TRUE(Attendi([&] { return (r = server_->Risposta(biglietto)).has_value(); }))
        << Eventi();
    EXPECT_EQ(Testo(*r), "");
    Orologio();
    EXPECT_TRUE(Chiuso());
    EXPECT_FALSE(testata_.Caricata());
    // Both channels are joined into one text, so a failure prints what was shown and not just how
    // many messages there were.
    EXPECT_EQ(vb::Join(messaggi_, " / ") + vb::Join(box_, " / "), "");
    // What the load would have said is in the log, for whoever looks.
    EXPECT_EQ(registro.size(), guasto ? 1u : 0u) << vb::Join(registro, "\n");
    if (guasto && !registro.empty())
      EXPECT_NE(registro[0].find(poi == Poi::DiceIlGuasto ? "Documenti di trasporto" : "Numero del file da usare"),
                std::string::npos)
          << registro[0];
    // The question is taken as not answered, as "Annulla" answers it.
    if (poi == Poi::ChiedeUnValore) EXPECT_EQ(testata_.valoreAvuto, "");
    // Being closed by the menu during the start counts as a normal end, not as a failed start.
    EXPECT_EQ(G().giCodiceUscita, 0);
    EXPECT_TRUE(Attendi([&] { return Evento("Disconnetti " + finestra_); })) << Eventi();
    // The server and the globals are renewed for each case; the next one must not find this one's
    // connection or its closed state.
    FermaServer();
    AzzeraGlobali();
  }
}

TEST_F(Avvio, ClosingTheHeaderGoesBackToTheMenuAndEndsTheProgram) {
  Avvia();
  ASSERT_TRUE(testata_.Visible());
  // Closing by hand differs from the menu's "fine" in one visible way: the program asks the menu
  // to come back to the front before it ends.
  ui::utente::Chiudi(testata_);
  EXPECT_TRUE(Evento("TornaAlMenu Tutti")) << Eventi();
  EXPECT_TRUE(Evento("ChiusoForm " + finestra_)) << Eventi();
  EXPECT_FALSE(Chiuso());  // the end check runs after the current event
  Orologio();
  EXPECT_TRUE(Chiuso());
  EXPECT_TRUE(Attendi([&] { return Evento("Disconnetti " + finestra_); })) << Eventi();
}

TEST_F(Avvio, WithoutTheHeaderFormTheRequestedFormDoesNotExist) {
  // With false the header is not registered under its name, so the name on the command line finds
  // nothing to open.
  Avvia(false);
  ASSERT_EQ(box_.size(), 1u);
  EXPECT_EQ(box_[0], "La form richiesta e' inesistente");
  EXPECT_FALSE(FrmConn().Caricata());
  // The form is looked up after the program has registered, so the menu has already noted it and
  // must see it disconnect.
  EXPECT_TRUE(Evento("AddSeg 40|" + idMenu_ + ":" + finestra_)) << Eventi();
  Orologio();
  EXPECT_TRUE(Chiuso());
  EXPECT_TRUE(Attendi([&] { return Evento("Disconnetti " + finestra_); })) << Eventi();
}

TEST_F(Avvio, AnotherFormNameOrNoneEndsTheProgram) {
  // The header is registered in each round, so the refusal comes from the name alone: another
  // form, an empty name, and no switch at all.
  for (std::string f : {" /FfrmDdtTestLis", " /F", ""}) {
    AvviaServer();
    avvio::RegistraForm("frmddttest", [this]() -> ui::Form& { return testata_; });
    std::string riga = server_->PreparaLancio(&finestra_);
    // Cuts the prepared line before its form switch and adds the variant, leaving the menu and
    // window of the launch as they were.
    riga = riga.substr(0, riga.find(" /F")) + f;
    G().gsRigaComando = riga;
    box_.clear();
    AziendaUtil::AvviaPrg(40, "");
    ASSERT_EQ(box_.size(), 1u) << f;
    EXPECT_EQ(box_[0], "La form richiesta e' inesistente");
    EXPECT_FALSE(testata_.Caricata());
    Orologio();
    EXPECT_TRUE(Chiuso()) << f;
    FermaServer();
    AzzeraGlobali();
  }
}

TEST_F(Avvio, TheHeaderNameIsTakenInAnyCaseAndWithBlanks) {
  AvviaServer();
  avvio::RegistraForm("frmddttest", [this]() -> ui::Form& { return testata_; });
  std::string riga = server_->PreparaLancio(&finestra_);
  // The name is written in capitals with two blanks on each side; it still has to find the form
  // registered in small letters.
  G().gsRigaComando = riga.substr(0, riga.find(" /F")) + " /F  FRMDDTTEST  ";
  AziendaUtil::AvviaPrg(40, "");
  EXPECT_TRUE(testata_.Visible());
}

TEST_F(Avvio, SwitchPKeepsEverythingAfterItsFirstBlank) {
  AvviaServer();
  // The first blank ends the program key, "DDT". The rest up to the next switch, "W1 altro", is
  // one parameter, blank included.
  G().gsRigaComando = "/M" + idMenu_ + " /PDDT W1 altro /Ffrmddttest";
  avvio::RegistraForm("frmddttest", [this]() -> ui::Form& { return testata_; });
  AziendaUtil::AvviaPrg(40, "");
  EXPECT_EQ(G().gsKeyPrg, "DDT");
  EXPECT_EQ(G().gsParamPrg, "W1 altro");
}

TEST_F(Avvio, AProgramNamedByTextRegistersWithItsName) {
  AvviaServer();
  avvio::RegistraForm("frmddttest", [this]() -> ui::Form& { return testata_; });
  G().gsRigaComando = server_->PreparaLancio(&finestra_);
  // With -1 as the number, the text takes its place in the registration. The menu and window that
  // follow it are unchanged.
  AziendaUtil::AvviaPrg(-1, "DdtSpeciale");
  EXPECT_TRUE(Evento("AddSeg DdtSpeciale|" + idMenu_ + ":" + finestra_)) << Eventi();
}

TEST_F(Avvio, AnOlderMenuGetsTheProgramNumberAlone) {
  // Set before Avvia, because the program reads the menu's version while it starts and chooses the
  // form of its registration by it.
  altroMenu_ = "VersMenu=1.06\n";
  Avvia();
  EXPECT_TRUE(Evento("AddSeg 40")) << Eventi();
}

TEST_F(Avvio, FailureAWithoutAMenuServer) {
  avvio::RegistraForm("frmddttest", [this]() -> ui::Form& { return testata_; });
  // The line is complete and well formed, but names a menu that no server answers for.
  G().gsRigaComando = "/Mnessun-menu /PDDT W1 /Ffrmddttest";
  AziendaUtil::AvviaPrg(40, "");
  ASSERT_EQ(messaggi_.size(), 1u);
  EXPECT_EQ(messaggi_[0], kMenuAssente);
  EXPECT_FALSE(testata_.Caricata());
  // The start-up returns with the program still open: the end is put off until the next turn of
  // the clock. A check for the end made before Orologio would fail.
  EXPECT_FALSE(Chiuso());
  Orologio();
  EXPECT_TRUE(Chiuso());
}

TEST_F(Avvio, FailureAWithoutAnySwitch) {
  // No switch means no menu to look for, and the user gets the same text as for a menu that does
  // not answer.
  G().gsRigaComando = "";
  AziendaUtil::AvviaPrg(40, "");
  ASSERT_EQ(messaggi_.size(), 1u);
  EXPECT_EQ(messaggi_[0], kMenuAssente);
  Orologio();
  EXPECT_TRUE(Chiuso());
}

TEST_F(Avvio, FailureBWhenTheLaunchCannotBeRead) {
  AvviaServer();
  avvio::RegistraForm("frmddttest", [this]() -> ui::Form& { return testata_; });
  G().gsRigaComando = server_->PreparaLancio(&finestra_);
  // The connection succeeds and the first question about the launch fails. This is why the text
  // differs from that of a missing menu, and why there is a connection to release at the end.
  server_->SimulaErrore("InfoLancio", 5, "Finestra sconosciuta al menu");
  AziendaUtil::AvviaPrg(40, "");
  ASSERT_EQ(messaggi_.size(), 1u);
  EXPECT_EQ(messaggi_[0], "Problemi col collegamento col menù\r\nForse questo programma non è stato lanciato correttamente");
  Orologio();
  EXPECT_TRUE(Chiuso());
  // The end releases the menu connection.
  EXPECT_TRUE(Attendi([&] { return Evento("Disconnetti " + finestra_); })) << Eventi();
}

TEST_F(Avvio, FailureCTellsTheMenuIsGoneOutOfMemoryOrAnyOtherError) {
  struct Caso {
    long numero;
    std::string testo;
  };
  // The error number picks the text: 5 is read as a menu that has gone, 7 as memory run out. Any
  // other number is shown with its description, so "percorso illeggibile" appears in the third
  // text alone, though the server sends it each time.
  const Caso casi[] = {
      {5, kMenuAssente},
      {7, "Memoria esaurita\r\nChiudere qualche programma e riprovare"},
      {1234, "Errore (1234): percorso illeggibile\r\nProbabilmente il menù non è stato avviato correttamente"},
  };
  for (const Caso& c : casi) {
    AvviaServer();
    avvio::RegistraForm("frmddttest", [this]() -> ui::Form& { return testata_; });
    G().gsRigaComando = server_->PreparaLancio(&finestra_);
    server_->SimulaErrore("PercorsoIni", c.numero, "percorso illeggibile");
    box_.clear();
    AziendaUtil::AvviaPrg(40, "");
    ASSERT_EQ(box_.size(), 1u) << c.numero;
    EXPECT_EQ(box_[0], c.testo);
    // These errors come up in the plain message box, unlike failures A and B, which use the
    // program's message window.
    EXPECT_TRUE(messaggi_.empty());
    Orologio();
    EXPECT_TRUE(Chiuso());
    FermaServer();
    AzzeraGlobali();
  }
}

TEST_F(Avvio, FailureCOfACompanySettingThatIsNoNumber) {
  // A word where a colour number is expected: the conversion raises a type mismatch, error 13.
  altriParametri_ = "ColBackGotFocus=giallo\n";
  Avvia();
  ASSERT_EQ(box_.size(), 1u);
  // Only the 12 characters up to the colon are compared, since the description after them belongs
  // to the conversion.
  EXPECT_EQ(vb::Left(box_[0], 12), "Errore (13):");
  EXPECT_NE(box_[0].find("Probabilmente il menù non è stato avviato correttamente"), std::string::npos);
  EXPECT_FALSE(testata_.Caricata());
  Orologio();
  EXPECT_TRUE(Chiuso());
}

TEST_F(Avvio, AMissingSuiteIniEndsTheProgram) {
  AvviaServer();
  // Removes the line naming the suite's ini. The edit follows AvviaServer because it needs the
  // finished menu.ini to read and cut.
  dir_.Scrivi("menu.ini", vb::Replace(dir_.Leggi("menu.ini"), "IniSuite=" + dir_.Percorso("velnor.ini") + "\n", ""));
  avvio::RegistraForm("frmddttest", [this]() -> ui::Form& { return testata_; });
  G().gsRigaComando = server_->PreparaLancio(&finestra_);
  AziendaUtil::AvviaPrg(40, "");
  ASSERT_EQ(box_.size(), 1u);
  EXPECT_EQ(box_[0], "File ini non trovato\r\nSistemare e rieseguire");
  EXPECT_FALSE(testata_.Caricata());
  // The objects are released at once: the menu connection is gone.
  EXPECT_TRUE(Attendi([&] { return Evento("Disconnetti " + finestra_); })) << Eventi();
  Orologio();
  EXPECT_TRUE(Chiuso());
}

TEST_F(Avvio, SwitchIFindsTheSuiteIniWhenTheMenuGivesNone) {
  AvviaServer();
  dir_.Scrivi("menu.ini", vb::Replace(dir_.Leggi("menu.ini"), "IniSuite=" + dir_.Percorso("velnor.ini") + "\n", ""));
  avvio::RegistraForm("frmddttest", [this]() -> ui::Form& { return testata_; });
  // The same cut as in the test above, but switch /I now supplies the path, and the start goes
  // through to the header.
  G().gsRigaComando = server_->PreparaLancio(&finestra_) + " /I" + dir_.Percorso("velnor.ini");
  AziendaUtil::AvviaPrg(40, "");
  EXPECT_EQ(G().gsFileIni, dir_.Percorso("velnor.ini"));
  EXPECT_TRUE(testata_.Visible());
}

TEST_F(Avvio, ADatabaseIniMissingFromTheSuiteIniEndsTheProgram) {
  Banco::ScriviIni();
  AvviaServer();
  // The suite ini exists but has just its menu section, so the entry that names the database ini
  // is not found. The text differs from that of a missing suite ini.
  dir_.Scrivi("velnor.ini", "[Menu]\nNomeDB=" + dir_.Percorso("menu.db") + "\n");
  avvio::RegistraForm("frmddttest", [this]() -> ui::Form& { return testata_; });
  G().gsRigaComando = server_->PreparaLancio(&finestra_);
  AziendaUtil::AvviaPrg(40, "");
  ASSERT_EQ(box_.size(), 1u);
  EXPECT_EQ(box_[0], "File di inizializzazione non trovato\no con informazioni non corrette.\n"
                     "Correggere e rieseguire il programma.");
  Orologio();
  EXPECT_TRUE(Chiuso());
}

TEST_F(Avvio, TheDatabaseIniIsChosenFromTheList) {
  AvviaServer();
  // NumIni opens the choice and limits the answer; OrdIniDBase is the default and OrdIniDBase1 and
  // 2 are the entries offered. Answering 2 must win over the default, which is a different file.
  dir_.Scrivi("velnor.ini", "[Parametri Generali]\nOrdIniDBase=" + dir_.Percorso("ditta.ini") +
                                "\nNumIni=2\n[Lista File Ini]\nOrdIniDBase1=" + dir_.Percorso("uno.ini") +
                                "\nOrdIniDBase2=" + dir_.Percorso("due.ini") + "\n");
  avvio::RegistraForm("frmddttest", [this]() -> ui::Form& { return testata_; });
  G().gsRigaComando = server_->PreparaLancio(&finestra_);
  risposteInput_ = {"2"};
  AziendaUtil::AvviaPrg(40, "");
  ASSERT_EQ(input_.size(), 1u);
  EXPECT_EQ(input_[0], "Numero di ini scelto\r\n(da 0 a 2)\r\n1 -> " + dir_.Percorso("uno.ini") + "\r\n2 -> " +
                           dir_.Percorso("due.ini"));
  EXPECT_EQ(G().gsFileIniDb, dir_.Percorso("due.ini"));
  EXPECT_TRUE(testata_.Visible());
}

TEST_F(Avvio, AnAnswerOutsideTheListTakesTheDefaultDatabaseIni) {
  // Zero, one past the end, a negative number, an empty answer and a word all give the default
  // without an error and without asking again.
  for (std::string risposta : {"0", "3", "-1", "", "abc"}) {
    AvviaServer();
    dir_.Scrivi("velnor.ini", "[Parametri Generali]\nOrdIniDBase=" + dir_.Percorso("ditta.ini") +
                                  "\nNumIni=2\n[Lista File Ini]\nOrdIniDBase1=" + dir_.Percorso("uno.ini") + "\n");
    avvio::RegistraForm("frmddttest", [this]() -> ui::Form& { return testata_; });
    G().gsRigaComando = server_->PreparaLancio(&finestra_);
    risposteInput_ = {risposta};
    AziendaUtil::AvviaPrg(40, "");
    EXPECT_EQ(G().gsFileIniDb, dir_.Percorso("ditta.ini")) << risposta;
    EXPECT_TRUE(testata_.Visible());
    // The header belongs to the fixture and is used again in each round, so it is unloaded and the
    // pending end is run before the server stops.
    testata_.Unload();
    Orologio();
    FermaServer();
    AzzeraGlobali();
  }
}

TEST_F(Avvio, TheConfirmationOfTheParametersNeverShowsThePassword) {
  // The password is put into the connect text so that the test can look for it in the
  // confirmation.
  altraDitta_ = "ConnectDB=ODBC;DSN=velnor;UID=mario;PWD=segreto\n";
  AvviaServer();
  dir_.Scrivi("velnor.ini", "[Parametri Generali]\nOrdIniDBase=" + dir_.Percorso("ditta.ini") + "\nVisParam=tutto\n");
  avvio::RegistraForm("frmddttest", [this]() -> ui::Form& { return testata_; });
  G().gsRigaComando = server_->PreparaLancio(&finestra_);
  // Cancel ends the program before the header loads, which leaves the confirmation as the one box
  // to examine.
  risposteBox_ = {vb::vbCancel};
  AziendaUtil::AvviaPrg(40, "");
  ASSERT_EQ(box_.size(), 1u);
  EXPECT_EQ(box_[0].find("segreto"), std::string::npos) << box_[0];
  // The rest of the connect text stays readable. The mask has eight characters while the password
  // has seven, so it does not give its length away.
  EXPECT_NE(box_[0].find("Tipo Connessione: ODBC;DSN=velnor;UID=mario;PWD=********"), std::string::npos) << box_[0];
  EXPECT_NE(box_[0].find("Database: " + dir_.Percorso("ditta.db")), std::string::npos);
  EXPECT_FALSE(testata_.Caricata());
  Orologio();
  EXPECT_TRUE(Chiuso());
}

// A wrong connect text: the engine's error, then where to mend it.
TEST_F(Avvio, ACompanyThatDoesNotOpenNamesTheSettingToMend) {
  altraDitta_ = "ConnectDB=ODBC;DSN=nessuna_sorgente_velnor;UID=mario;PWD=segreto\n";
  senzaNomeDb_ = true;
  AvviaServer();
  avvio::RegistraForm("frmddttest", [this]() -> ui::Form& { return testata_; });
  G().gsRigaComando = server_->PreparaLancio(&finestra_);
  AziendaUtil::AvviaPrg(40, "");
  EXPECT_FALSE(testata_.Caricata());
  ASSERT_FALSE(box_.empty());
  const std::string& ultimo = box_.back();
  EXPECT_NE(ultimo.find("Il database della ditta \"Ditta dimostrativa\" non si apre."), std::string::npos) << ultimo;
  EXPECT_NE(ultimo.find("(ConnectDB): ODBC;DSN=nessuna_sorgente_velnor;UID=mario;PWD=********"), std::string::npos)
      << ultimo;
  // The mask has to hold in the error text too, which quotes the same connect setting.
  EXPECT_EQ(ultimo.find("segreto"), std::string::npos) << ultimo;
  Orologio();
  EXPECT_TRUE(Chiuso());
}

// A menu ini without the company's section, for a company on a file: the
// program names the file and what is missing in it, not the driver's answer
// about a nameless data source.
TEST_F(Avvio, AMenuIniWithoutTheCompanysSectionNamesTheFileAndTheKey) {
  AvviaServer();
  std::string menu = dir_.Leggi("menu.ini");
  const std::string sezione = "[Ditta DEMO]\nDescrizione=Ditta dimostrativa\nNomeDB=" + dir_.Percorso("ditta.db") + "\n";
  // Guards the cut below: if the section were written differently, find would give npos and erase
  // would throw instead of telling what the file holds.
  ASSERT_NE(menu.find(sezione), std::string::npos) << menu;
  menu.erase(menu.find(sezione), sezione.size());
  dir_.Scrivi("menu.ini", menu);
  avvio::RegistraForm("frmddttest", [this]() -> ui::Form& { return testata_; });
  G().gsRigaComando = server_->PreparaLancio(&finestra_);
  AziendaUtil::AvviaPrg(40, "");
  EXPECT_FALSE(testata_.Caricata());
  ASSERT_EQ(box_.size(), 1u) << vb::Join(box_, " / ");
  const std::string& m = box_[0];
  EXPECT_NE(m.find("Nel file del menu " + dir_.Percorso("menu.ini") + " manca la sezione della ditta [Ditta DEMO]"),
            std::string::npos)
      << m;
  EXPECT_NE(m.find("NomeDB"), std::string::npos) << m;
  // The company is on a file, so a word about ODBC would send the user to the wrong setting.
  EXPECT_EQ(m.find("ODBC"), std::string::npos) << m;
  Orologio();
  EXPECT_TRUE(Chiuso());
  EXPECT_EQ(G().giCodiceUscita, 1);
}

// A date format of a megabyte in the company's ini: the file, the section
// and the key are named, and the menu is not blamed.
TEST_F(Avvio, AnOverlongValueInTheCompanysIniNamesTheFileAndTheKey) {
  AvviaServer();
  // 1 << 20 is 1,048,576 letters, in a key that is read as the program starts.
  dir_.Scrivi("ditta.ini", "[Configurazioni]\nFormatData=" + std::string(1 << 20, 'd') + "\n");
  avvio::RegistraForm("frmddttest", [this]() -> ui::Form& { return testata_; });
  G().gsRigaComando = server_->PreparaLancio(&finestra_);
  AziendaUtil::AvviaPrg(40, "");
  EXPECT_FALSE(testata_.Visible());
  ASSERT_FALSE(box_.empty());
  const std::string& m = box_.back();
  EXPECT_NE(m.find("Nel file " + dir_.Percorso("ditta.ini") +
                   ", sezione [Configurazioni], il valore della chiave FormatData è troppo lungo"),
            std::string::npos)
      << m.substr(0, 300);
  // The first three letters cover both spellings, "menu" and "menù", so either would fail the
  // test.
  EXPECT_EQ(m.find("men"), std::string::npos) << m.substr(0, 300);
  // The value itself must not be quoted: with it the text would pass a million characters.
  EXPECT_LT(m.size(), 500u);
  Orologio();
  EXPECT_TRUE(Chiuso());
  EXPECT_EQ(G().giCodiceUscita, 1);
}

TEST_F(Avvio, AnsweringNoAsksForTheParametersAgain) {
  AvviaServer();
  dir_.Scrivi("velnor.ini", "[Parametri Generali]\nOrdIniDBase=" + dir_.Percorso("ditta.ini") + "\nVisParam=DB1\n");
  avvio::RegistraForm("frmddttest", [this]() -> ui::Form& { return testata_; });
  G().gsRigaComando = server_->PreparaLancio(&finestra_);
  // No brings the same confirmation back and Yes goes on, so the two boxes counted below are one
  // for each answer.
  risposteBox_ = {vb::vbNo, vb::vbYes};
  AziendaUtil::AvviaPrg(40, "");
  EXPECT_EQ(box_.size(), 2u);
  EXPECT_TRUE(testata_.Visible());
}

TEST_F(Avvio, AConnectionKeyThatBeginsWithErrEndsTheProgram) {
  altraDitta_ = "NomeDB=" + dir_.Percorso("manca.db") + "\n";
  AvviaServer();
  // The company's first NomeDB wins: point it at a file that is not there.
  dir_.Scrivi("menu.ini", vb::Replace(dir_.Leggi("menu.ini"), "NomeDB=" + dir_.Percorso("ditta.db") + "\n", ""));
  avvio::RegistraForm("frmddttest", [this]() -> ui::Form& { return testata_; });
  G().gsRigaComando = server_->PreparaLancio(&finestra_);
  AziendaUtil::AvviaPrg(40, "");
  EXPECT_EQ(vb::Left(G().gsConnAzienda, 4), "Err:");
  // The failure travels in the connection key itself: in place of a key it holds "Err:" and the
  // error number. The start-up has to look at this before it uses the key.
  EXPECT_EQ(G().gsConnAzienda, "Err: 3024");
  ASSERT_EQ(messaggi_.size(), 1u);
  EXPECT_EQ(vb::Left(messaggi_[0], 12), "Errore(3024)");
  EXPECT_FALSE(testata_.Caricata());
  Orologio();
  EXPECT_TRUE(Chiuso());
  EXPECT_TRUE(Attendi([&] { return Evento("Disconnetti " + finestra_); })) << Eventi();
}

TEST_F(Avvio, TheScreenFactorsFollowTheirSection) {
  Avvia();
  // No section at all: general and base 0, the others automatic.
  int l = 0, a = 0;
  // The expected factor is worked out by the program's own function and not written as a figure,
  // so the test does not depend on the screen it runs on.
  const double automatico = vb::FunzioniComuni::Istanza().ValDouble(FunVarie::CalcFattVideo(l, a), true);
  EXPECT_EQ(G().gdRisVidGenerale, 0);
  EXPECT_EQ(G().gdRisVidBase, 0);
  EXPECT_EQ(G().gdRisVidStaVid, automatico);
  EXPECT_EQ(G().gdRisVidMsgCom, automatico);
}

TEST_F(Avvio, GeneralFactorMinusTwoTakesThePersonalBase) {
  AvviaServer();
  // The factor is written with a decimal comma and must be read as 1.2. The general factor keeps
  // its -2, while the personal base reaches the base, status and message factors.
  dir_.Scrivi("ditta.ini", "[Risoluzione Video]\nGenerale=-2\nPersBase=1,2\n");
  avvio::RegistraForm("frmddttest", [this]() -> ui::Form& { return testata_; });
  G().gsRigaComando = server_->PreparaLancio(&finestra_);
  AziendaUtil::AvviaPrg(40, "");
  EXPECT_EQ(G().gdRisVidGenerale, -2);
  EXPECT_DOUBLE_EQ(G().gdRisVidBase, 1.2);
  EXPECT_DOUBLE_EQ(G().gdRisVidStaVid, 1.2);
  EXPECT_DOUBLE_EQ(G().gdRisVidMsgCom, 1.2);
}

TEST_F(Avvio, AFormWhoseLoadFailsEndsTheProgramAtOnce) {
  testata_.falliscaCaricamento = true;
  Avvia();
  EXPECT_FALSE(testata_.Caricata());
  // Checked without running the clock first: a header that fails to load ends the program within
  // the start itself, not at a later turn as the other failures do.
  EXPECT_TRUE(Chiuso());
  EXPECT_TRUE(Attendi([&] { return Evento("Disconnetti " + finestra_); })) << Eventi();
}

TEST_F(Avvio, AFailedStartEndsTheProgramWithAFailureStatus) {
  G().gsRigaComando = "/Mnessun-menu /PDDT W1 /Ffrmddttest";
  AziendaUtil::AvviaPrg(40, "");
  Orologio();
  EXPECT_TRUE(Chiuso());
  // Any status other than 0 will do here; the test fixes that it is a failure, not which one.
  EXPECT_NE(G().giCodiceUscita, 0);
}

TEST_F(Avvio, AStartThatOpensTheHeaderEndsWithSuccess) {
  Avvia();
  ASSERT_TRUE(testata_.Visible());
  EXPECT_EQ(Testo(Comanda("fine")), "");
  EXPECT_TRUE(Chiuso());
  EXPECT_EQ(G().giCodiceUscita, 0);
}

TEST_F(Avvio, AMissingCompanyDatabaseIsNamedAsTheIniWritesIt) {
  // A Windows path, so that the text in the ini differs from the name under which the file is
  // looked for on the test machine.
  const std::string scritto = "C:\\Velnor\\Ditte\\Manca\\ditta.db";
  altraDitta_ = "NomeDB=" + scritto + "\n";
  AvviaServer();
  dir_.Scrivi("menu.ini", vb::Replace(dir_.Leggi("menu.ini"), "NomeDB=" + dir_.Percorso("ditta.db") + "\n", ""));
  avvio::RegistraForm("frmddttest", [this]() -> ui::Form& { return testata_; });
  G().gsRigaComando = server_->PreparaLancio(&finestra_);
  AziendaUtil::AvviaPrg(40, "");
  ASSERT_EQ(messaggi_.size(), 1u);
  EXPECT_NE(messaggi_[0].find(scritto), std::string::npos) << messaggi_[0];
  // Neither the engine's name nor a path under the test folder may show through: the user has to
  // recognise the path as written in the ini.
  EXPECT_EQ(messaggi_[0].find("SQLite"), std::string::npos) << messaggi_[0];
  EXPECT_EQ(messaggi_[0].find(dir_.Percorso("radice")), std::string::npos) << messaggi_[0];
  Orologio();
  EXPECT_TRUE(Chiuso());
  EXPECT_NE(G().giCodiceUscita, 0);
}

// Each SQLite connection reads the company's whole schema as it opens: the
// header shows on the company's own connection alone, and the direct
// handle opens when something first uses it, on the same database.
TEST_F(Avvio, TheHeaderShowsOnTheCompanysOwnConnectionAlone) {
  const std::string ditta = dir_.Percorso("ditta.db");
  Avvia();
  ASSERT_TRUE(testata_.Visible());
  // Counts the open descriptors on the database file, which reveals a second connection even if no
  // object admits to it.
  EXPECT_EQ(prova::DescrittoriSu(ditta), 1);
  ASSERT_TRUE(G().goDbDao);
  // The handle exists with its key, but its database object is not created until Apri is called.
  EXPECT_FALSE(G().goDbDao->gestore);
  dati::GestDatabase& diretto = G().goDbDao->Apri();
  EXPECT_TRUE(diretto.Aperta(G().goDbDao->chiave));
  // The same address twice means that the second call gives back the object already open.
  EXPECT_EQ(&G().goDbDao->Apri(), &diretto) << "opened once";
  // One descriptor for the company's connection and one for the direct handle; a second opening
  // would have made three.
  EXPECT_EQ(prova::DescrittoriSu(ditta), 2);
  // A count gives one row whatever the number of documents. The query succeeding at all shows that
  // the direct handle is on a database with the company's tables.
  EXPECT_EQ(diretto.Motore(G().goDbDao->chiave).Interroga("SELECT COUNT(*) FROM DdtTest").righe.size(), 1u);
}
