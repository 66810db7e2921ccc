// "Stampa" on a DDT with the print program itself configured in the menu:
// the menu starts ddt-stampa, which writes the DDT's PDF, numbers the DDT
// and empties the queue; the header, searched again, shows it printed. On
// a company on the database server the menu's connect text names no login:
// the print program gets in only with the login the menu gives the program.
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "tools/stampaddt/BancoStampa.h"

#include "ddt/header/frmDdtTest.h"
#include "ddt/lines/frmDDTDett.h"
#include "platform/aiuti/FinestraAiuto.h"
#include "platform/dati/GestRecordset.h"
#include "platform/dati/ServerDiProva.h"
#include "support/LavoriCups.h"
#include "support/PostaProva.h"
#include "tools/stampaddt/StampaDdt.h"

using prova::Banco;

namespace {

class StampaDdtProgramma : public prova::BancoStampa {
 protected:
  std::string Valore(const std::string& sql, const std::string& campo) {
    dati::GestRecordset rs;
    const std::string k = rs.ApriRecordset(*G().goDbAzienda, G().gsConnAzienda, "", sql);
    const std::string v = rs.NessunRecord(k) ? std::string("<nessuna riga>") : rs.LeggiCampo(k, campo).ToString();
    rs.ChiudiRecordset(k);
    return v;
  }

  bool EventoDa(const std::string& inizio) const {
    for (const auto& x : server_->Eventi())
      if (x.rfind(inizio, 0) == 0) return true;
    return false;
  }

  // Waits until the print program has done its work (its queue row gone,
  // or its failure told through the menu) and has ended: the program
  // refuses another print while the last one still runs, and a print
  // program closing its connections takes long on a loaded machine.
  void AttendiStampa() {
    const auto fine = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    auto gira = [] { return G().goMenuClient && G().goMenuClient->InEsecuzione("menuprginesec|StaDDT~TuttiSec"); };
    while ((Valore("Select Count(*) as N from DocDaElab", "N") != "0" && !EventoDa("MsgBox Stampa del DDT")) ||
           gira()) {
      if (std::chrono::steady_clock::now() > fine) {
        ADD_FAILURE() << "il programma di stampa non finisce: " << Eventi();
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

  void Cerca(frmDdtTest& f) {
    f.txt(20).SetText("2026");
    f.txt(10).SetText("3");
    f.ButtonComando("Ricerca");
  }

  void StampaENumera();

  // "Stampa" on demo DDT 3 with a desktop there, the print program drawing
  // its own message window (off screen) into `nome` of the tests' folder:
  // waits for the picture and for `detto` in the print program's error
  // output, and checks the picture was written.
  void StampaFotografata(frmDdtTest& f, const std::string& nome, const std::string& detto) {
    const char* tmp = std::getenv("DDT_TEST_TMP");
    const std::string cartella = (tmp && *tmp ? std::string(tmp) : dir_.Percorso("")) + "/stampa-ddt";
    ::mkdir(cartella.c_str(), 0777);
    const std::string png = cartella + "/" + nome;
    std::remove(png.c_str());
    ::setenv("DDT_STAMPA_SCHERMATA", png.c_str(), 1);
    Cerca(f);
    f.ButtonComando("Stampa");
    const auto fine = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    struct stat st {};
    while (!(::stat(png.c_str(), &st) == 0 && st.st_size > 0 &&
             dir_.Leggi("stampa.err").find(detto) != std::string::npos) &&
           std::chrono::steady_clock::now() < fine)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ::unsetenv("DDT_STAMPA_SCHERMATA");
    ASSERT_EQ(::stat(png.c_str(), &st), 0) << dir_.Leggi("stampa.err") << Eventi();
    EXPECT_GT(st.st_size, 1000);
    EXPECT_NE(dir_.Leggi("stampa.err").find(detto), std::string::npos) << dir_.Leggi("stampa.err");
    EXPECT_EQ(dir_.Leggi("stampa.err").find("immagine non salvata"), std::string::npos) << dir_.Leggi("stampa.err");
  }
};

// The same on a company on the PostgreSQL server, named as a data source
// whose connect text holds no login: the menu's "SqlLogin" and "SqlPwd"
// are the only way in, for the program and for its print program.
class StampaDdtProgrammaServer : public StampaDdtProgramma {
 protected:
  void SetUp() override {
    if (!DittaSuServer()) GTEST_SKIP() << "DDT_PG_CONNECT non impostata: nessun server di prova";
    const std::string connessione = dittaServer_->Connessione();
    const std::string senzaLogin = prova::SenzaAttributo(prova::SenzaAttributo(connessione, "UID"), "PWD");
    altraDitta_ = "NomeDB=DittaServer\nConnectDB=" + senzaLogin +
                  "\nSqlLogin=" + prova::AttributoConnessione(connessione, "UID") +
                  "\nSqlPwd=" + prova::AttributoConnessione(connessione, "PWD") + "\n";
    StampaDdtProgramma::SetUp();
  }
};

}  // namespace

TEST_F(StampaDdtProgramma, StampaMakesTheMenuStartThePrintProgramWhichWritesThePdfAndNumbersTheDdt) {
  StampaENumera();
}

TEST_F(StampaDdtProgrammaServer, StampaMakesTheMenuStartThePrintProgramWhichWritesThePdfAndNumbersTheDdt) {
  ASSERT_TRUE(G().goDbAzienda && !G().gsConnAzienda.empty()) << vb::Join(messaggi_, " / ");
  ASSERT_EQ(G().goDbAzienda->Motore(G().gsConnAzienda).Tipo(), dati::TipoMotore::Server);
  StampaENumera();
  // The print program said nothing of a login refused.
  EXPECT_EQ(dir_.Leggi("stampa.err").find("non validi"), std::string::npos) << dir_.Leggi("stampa.err");
}

void StampaDdtProgramma::StampaENumera() {
  frmDdtTest& f = FrmDdtTest();
  ASSERT_TRUE(f.Caricata());
  const long prossimo = std::stol(Valore("Select Max(NumDoc) as M from DdtTest Where Anno = 2026", "M")) + 1;
  const std::string descrizione =
      Valore("Select Descrizione from DdtDett Where Anno = 2026 AND NumRif = 3 Order By RigDet", "Descrizione");
  Cerca(f);
  ASSERT_EQ(f.ogComPag().oiFlagOpe(), 1) << vb::Join(messaggi_, " / ");
  ASSERT_NE(vb::UCase(f.txt(110).Text()), "S") << "il DDT dimostrativo 3 dev'essere ancora da stampare";
  f.ButtonComando("Stampa");
  EXPECT_TRUE(messaggi_.empty()) << vb::Join(messaggi_, " / ");
  EXPECT_TRUE(Evento("Partito 0")) << Eventi();
  // The print program works on its own: its queue row goes when it is done.
  const auto fine = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (Valore("Select Count(*) as N from DocDaElab", "N") != "0" && std::chrono::steady_clock::now() < fine)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_EQ(Valore("Select Count(*) as N from DocDaElab", "N"), "0") << dir_.Leggi("stampa.err");

  const std::string pdf = dir_.Percorso("stampe/DDT_2026_3.pdf");
  ASSERT_EQ(std::system(("pdftotext -layout '" + pdf + "' '" + pdf + ".txt'").c_str()), 0) << dir_.Leggi("stampa.err");
  std::ifstream t(pdf + ".txt");
  std::stringstream testo;
  testo << t.rdbuf();
  EXPECT_NE(testo.str().find(descrizione.substr(0, 20)), std::string::npos) << testo.str();
  EXPECT_NE(testo.str().find("Numero " + std::to_string(prossimo) + " del 10/12/2026"), std::string::npos)
      << testo.str();

  // Printed, the DDT has posted its warehouse movement.
  const std::string movimento = Valore("Select NumMovim from DdtTest Where Anno = 2026 AND NumRif = 3", "NumMovim");
  EXPECT_NE(movimento, "0");
  EXPECT_EQ(Valore("Select NumDoc from MovMagTes Where Anno = 2026 AND NumReg = " + movimento, "NumDoc"),
            std::to_string(prossimo));

  // The header, searched again, shows the DDT printed with its number.
  Cerca(f);
  EXPECT_EQ(vb::UCase(f.txt(110).Text()), "S");
  EXPECT_EQ(f.txt(60).Text(), std::to_string(prossimo));
  EXPECT_EQ(Testo(Comanda("fine")), "");
}

TEST_F(StampaDdtProgramma, TheFileSavedForStaDdtIsWrittenAndAFailureKeepsTheRequestAndTellsTheUser) {
  frmDdtTest& f = FrmDdtTest();
  ASSERT_TRUE(f.Caricata());
  // Saved for all terminals: a file destination.
  ::mkdir(dir_.Percorso("salvati").c_str(), 0777);
  dir_.Scrivi("ditta.ini", "[Configurazioni]\nFormatData=dd/mm/yyyy\n[StaDDT]\nStaVid=2\nFileName=" +
                               dir_.Percorso("salvati/ddt.pdf") + "\n");
  Cerca(f);
  f.ButtonComando("Stampa");
  EXPECT_TRUE(messaggi_.empty()) << vb::Join(messaggi_, " / ");
  AttendiStampa();
  ASSERT_EQ(Valore("Select Count(*) as N from DocDaElab", "N"), "0") << dir_.Leggi("stampa.err") << Eventi();
  EXPECT_EQ(std::system(("pdftotext '" + dir_.Percorso("salvati/ddt.pdf") + "' /dev/null").c_str()), 0);

  // This terminal's options over the common ones: a folder that is not there.
  dir_.Scrivi("velnor.ini", dir_.Leggi("velnor.ini") + "[StaDDT]\nFileName=" + dir_.Percorso("manca/ddt.pdf") + "\n");
  Cerca(f);
  f.ButtonComando("Stampa");
  // Not refused as a print still running, and not told as a program that
  // never started: one that reached the menu and ended with its failure
  // before the program asked has started all the same.
  for (const auto& m : messaggi_) {
    EXPECT_EQ(m.find("già in esecuzione"), std::string::npos) << m;
    EXPECT_EQ(m.find("non è partito correttamente"), std::string::npos) << m;
  }
  AttendiStampa();
  // A reprint: named by the number the DDT holds, and failed, not left unfinished.
  const std::string numero = Valore("Select NumDoc from DdtTest Where Anno = 2026 AND NumRif = 3", "NumDoc");
  EXPECT_TRUE(EventoDa("MsgBox Stampa del DDT numero " + numero + " (rif. 2026/3) non riuscita:")) << Eventi();
  EXPECT_EQ(Valore("Select Count(*) as N from DocDaElab", "N"), "1");
  EXPECT_EQ(Testo(Comanda("fine")), "");
}

// A printer paused with a reason: the DDT is printed and numbered, its job
// waits in the printer's queue, and the user is told so, the DDT named as
// every other print message names it.
TEST_F(StampaDdtProgramma, APausedPrinterIsToldNamingTheDdtAsTheOtherMessagesDo) {
  if (const std::string assente = prova::CupsAssente(); !assente.empty()) GTEST_SKIP() << assente;
  prova::CodaDiProva propria("PausaProgramma");
  ASSERT_TRUE(propria.Creata());
  ASSERT_TRUE(propria.Pausa(true, "carta finita"));
  frmDdtTest& f = FrmDdtTest();
  ASSERT_TRUE(f.Caricata());
  dir_.Scrivi("ditta.ini", "[Configurazioni]\nFormatData=dd/mm/yyyy\n[StaDDT]\nStaVid=0\nNomeStampante=" +
                               propria.Nome() + "\n");
  Cerca(f);
  f.ButtonComando("Stampa");
  EXPECT_TRUE(messaggi_.empty()) << vb::Join(messaggi_, " / ");
  AttendiStampa();
  EXPECT_EQ(Valore("Select Count(*) as N from DocDaElab", "N"), "0") << dir_.Leggi("stampa.err") << Eventi();
  const std::string numero = Valore("Select NumDoc from DdtTest Where Anno = 2026 AND NumRif = 3", "NumDoc");
  EXPECT_TRUE(EventoDa("MsgBox Stampa del DDT numero " + numero + " (rif. 2026/3):\r\nLa stampante " +
                       propria.Nome() + " è in pausa con il motivo «carta finita»: la stampa resta in coda"))
      << Eventi();
  EXPECT_EQ(prova::AttributoUltimoLavoro(propria.Nome(), "job-state"), "pending");
  EXPECT_EQ(Testo(Comanda("fine")), "");
}

// A print that fails with a desktop there: the print program tells the
// user in its own message window (drawn off screen into a picture here),
// not through the menu; the request stays queued.
TEST_F(StampaDdtProgramma, AFailureIsShownInThePrintProgramsOwnMessageWindow) {
  frmDdtTest& f = FrmDdtTest();
  ASSERT_TRUE(f.Caricata());
  dir_.Scrivi("ditta.ini", "[Configurazioni]\nFormatData=dd/mm/yyyy\n[StaDDT]\nStaVid=2\nFileName=" +
                               dir_.Percorso("manca/ddt.pdf") + "\n");
  StampaFotografata(f, "stampa-non-riuscita.png", "DDT 2026/3");
  if (HasFatalFailure()) return;
  // Not through the menu: the window told it.
  EXPECT_FALSE(EventoDa("MsgBox Stampa del DDT")) << Eventi();
  EXPECT_EQ(Valore("Select Count(*) as N from DocDaElab", "N"), "1");
  EXPECT_EQ(Testo(Comanda("fine")), "");
}

// What the window says: the DDT, what went wrong, what to do, and that the
// request waits for the next print.
TEST(StampaFallita, TheMessageNamesTheDdtAndWhatToDo) {
  stampaddt::Richiesta r;
  r.anno = 2026;
  r.numRif = 3;
  const struct {
    stampaddt::Motivo motivo;
    const char* consiglio;
  } casi[] = {{stampaddt::Motivo::InUso, "chiuderlo"},
              {stampaddt::Motivo::Pdf, "cartella del file PDF"},
              {stampaddt::Motivo::Stampante, "stampante"},
              {stampaddt::Motivo::Email, "indirizzo email del cliente"},
              {stampaddt::Motivo::Data, "data di lavoro del menu"}};
  for (const auto& c : casi) {
    stampaddt::Esito e;
    e.errore = "qualcosa non va";
    e.motivo = c.motivo;
    const std::string m = stampaddt::MessaggioStampaFallita(r, e);
    EXPECT_EQ(m.rfind("Stampa del DDT 2026/3 non riuscita:", 0), 0u) << m;
    EXPECT_NE(m.find("qualcosa non va"), std::string::npos) << m;
    EXPECT_NE(m.find(c.consiglio), std::string::npos) << m;
    EXPECT_NE(m.find("resta in coda"), std::string::npos) << m;
    // What becomes of it, as the DDT program goes: no promise that it is
    // taken up by itself.
    EXPECT_EQ(m.find("sarà ripresa"), std::string::npos) << m;
    EXPECT_NE(m.find("Alla prossima stampa di un DDT del 2026 verrà chiesto se cancellare le stampe non concluse: "
                     "«Si» la cancella e stampa il DDT scelto, «No» non stampa niente."),
              std::string::npos)
        << m;
  }
}

// A print refused because another user has the DDT open: the message says
// what the next print does with the request left queued, and the next
// print does exactly that. Printing another DDT of the year asks about the
// unfinished print: "No" prints nothing and keeps the request, "Si" drops
// it and prints the DDT chosen.
TEST_F(StampaDdtProgramma, ARequestLeftQueuedFaresAsTheMessageSays) {
  frmDdtTest& f = FrmDdtTest();
  ASSERT_TRUE(f.Caricata());
  // Another user opens the DDT right after the request is queued (a DDT
  // held already is not queued at all: the header tells who holds it).
  G().goDbAzienda->EseguiSql(G().gsConnAzienda,
                             "CREATE TRIGGER luigi_apre AFTER INSERT ON DocDaElab BEGIN "
                             "INSERT INTO LockGest (Tipo, Anno, NumReg, Utente, Stato, Gestione) "
                             "VALUES ('D', 2026, 3, 'luigi', 'S', 'D'); END",
                             64);
  Cerca(f);
  f.ButtonComando("Stampa");
  AttendiStampa();
  G().goDbAzienda->EseguiSql(G().gsConnAzienda, "DROP TRIGGER luigi_apre", 64);
  EXPECT_TRUE(EventoDa("MsgBox Stampa del DDT 2026/3 non riuscita")) << Eventi();
  EXPECT_NE(Eventi().find("luigi"), std::string::npos) << Eventi();
  EXPECT_NE(Eventi().find("Alla prossima stampa di un DDT del 2026 verrà chiesto se cancellare le stampe non "
                          "concluse: «Si» la cancella e stampa il DDT scelto, «No» non stampa niente"),
            std::string::npos)
      << Eventi();
  EXPECT_EQ(Valore("Select Count(*) as N from DocDaElab Where NumReg = 3", "N"), "1");
  G().goDbAzienda->EseguiSql(G().gsConnAzienda, "Delete from LockGest Where Utente = 'luigi'");
  const std::string stato4 = Valore("Select Stato from DdtTest Where Anno = 2026 AND NumRif = 4", "Stato");

  auto stampa4 = [&](int risposta) {
    if (f.ogComPag().oiFlagOpe() != 0) f.ogComPag().EseguiTasto("VarKey");
    f.txt(20).SetText("2026");
    f.txt(10).SetText("4");
    f.ButtonComando("Ricerca");
    ASSERT_EQ(f.ogComPag().oiFlagOpe(), 1) << vb::Join(messaggi_, " / ");
    ASSERT_EQ(f.txt(10).Text(), "4");
    messaggi_.clear();
    risposteMsg_ = {risposta};
    f.ButtonComando("Stampa");
    ASSERT_FALSE(messaggi_.empty());
    EXPECT_NE(messaggi_.front().find("Risultano delle stampe non ancora concluse"), std::string::npos)
        << vb::Join(messaggi_, " / ");
  };
  // "No": nothing printed, the request kept, and the user told so.
  stampa4(2);
  AttendiStampa();
  EXPECT_NE(vb::Join(messaggi_, " / ").find("Nessuna stampa eseguita: le stampe richieste prima non sono ancora "
                                            "concluse e restano in attesa"),
            std::string::npos)
      << vb::Join(messaggi_, " / ");
  EXPECT_EQ(Valore("Select Count(*) as N from DocDaElab", "N"), "1");
  EXPECT_EQ(Valore("Select Count(*) as N from DocDaElab Where NumReg = 3", "N"), "1");
  EXPECT_EQ(Valore("Select Stato from DdtTest Where Anno = 2026 AND NumRif = 4", "Stato"), stato4);
  // "Si": the request dropped, the DDT chosen printed.
  stampa4(1);
  AttendiStampa();
  EXPECT_EQ(Valore("Select Count(*) as N from DocDaElab", "N"), "0") << dir_.Leggi("stampa.err") << Eventi();
  EXPECT_EQ(vb::UCase(Valore("Select Stato from DdtTest Where Anno = 2026 AND NumRif = 4", "Stato")), "S")
      << dir_.Leggi("stampa.err");
  EXPECT_NE(vb::UCase(Valore("Select Stato from DdtTest Where Anno = 2026 AND NumRif = 3", "Stato")), "S");
  EXPECT_EQ(Testo(Comanda("fine")), "");
}

// "Apri Fattura" of an evaded DDT reaches the print program with the
// invoice's keys: it says plainly that invoices belong to another program
// of the suite, and does not end in an error.
TEST_F(StampaDdtProgramma, OpeningTheInvoiceSaysItBelongsToTheInvoicingProgram) {
  frmDdtTest& f = FrmDdtTest();
  ASSERT_TRUE(f.Caricata());
  int16_t anno = 2026;
  int32_t numero = 1;
  AziendaUtil::ApriFatturaCollegata(anno, numero);
  const auto fine = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!EventoDa("MsgBox La fattura") && std::chrono::steady_clock::now() < fine)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(EventoDa("MsgBox La fattura 2026/1 che ha evaso il DDT non si apre da qui")) << Eventi();
  EXPECT_NE(Eventi().find("programma Fatture della suite"), std::string::npos) << Eventi();
  EXPECT_EQ(dir_.Leggi("stampa.err").find("manca il valore"), std::string::npos) << dir_.Leggi("stampa.err");
  EXPECT_EQ(Testo(Comanda("fine")), "");
}

// The e-mail as docs/menu-and-print.md sets it up: "InviaEmail=S" in the options of
// "StaDDT", the mail parameters in [PdfEmail] of the suite ini, the local
// SMTP server of scripts/smtp.sh. "Stampa" sends the DDT to its customer
// and the log the parameters name is written.
TEST_F(StampaDdtProgramma, TheEmailSetUpAsTheReadmeSaysReachesTheCustomer) {
  const char* h = std::getenv("DDT_SMTP_HOST");
  const char* d = std::getenv("DDT_SMTP_DIR");
  if (!h || !d) GTEST_SKIP() << "server SMTP di prova assente (scripts/smtp.sh start)";
  prova::PostaProva posta;
  posta.Apri(d);
  frmDdtTest& f = FrmDdtTest();
  ASSERT_TRUE(f.Caricata());
  dir_.Scrivi("velnor.ini", dir_.Leggi("velnor.ini") + "[StaDDT]\nInviaEmail=S\n[PdfEmail]\nEmailServerSMTP=" + h +
                                "\nEmailNumPorta=" + std::getenv("DDT_SMTP_PORT") +
                                "\nEmailLogin=ddt\nEmailPwd=ddt-posta\nEmailInd=" + posta.Mittente() +
                                "\nEmailTipoInvio=S\nEmailFlagNotifica=N\nEmailNumTesto=1\nEmailFileLog=" +
                                dir_.Percorso("log/email.log") + "\n");
  // The demo customer of DDT 3 with an address of its own.
  G().goDbAzienda->EseguiSql(G().gsConnAzienda,
                             "Update PianoConti Set Email = 'bianchi@prova.test' Where Gruppo = '04' And Mastro = '01' "
                             "And Conto = '0014'");
  Cerca(f);
  f.ButtonComando("Stampa");
  AttendiStampa();
  ASSERT_EQ(Valore("Select Count(*) as N from DocDaElab", "N"), "0") << dir_.Leggi("stampa.err") << Eventi();
  const auto arrivati = posta.Arrivati();
  ASSERT_EQ(arrivati.size(), 1u) << dir_.Leggi("stampa.err");
  EXPECT_NE(arrivati[0].find("X-Destinatari: bianchi@prova.test"), std::string::npos);
  EXPECT_NE(dir_.Leggi("log/email.log").find("email inviata a"), std::string::npos) << dir_.Leggi("stampa.err");
  EXPECT_EQ(Testo(Comanda("fine")), "");
}

namespace {

// The menu's working date on the first day of 2027.
class StampaNuovoAnno : public StampaDdtProgramma {
 protected:
  void TearDown() override {
    frmDDTDett::Rilascia();
    StampaDdtProgramma::TearDown();
  }
  void ScriviIni() override {
    StampaDdtProgramma::ScriviIni();
    std::string ini = dir_.Leggi("menu.ini");
    const std::string prima = "DataLavoro=10/12/2026";
    ini.replace(ini.find(prima), prima.size(), "DataLavoro=01/01/2027");
    dir_.Scrivi("menu.ini", ini);
  }

  std::string Valore(const std::string& sql) { return StampaDdtProgramma::Valore(sql, "V"); }

  std::string TestoPdf(const std::string& pdf) {
    if (std::system(("pdftotext -layout '" + pdf + "' '" + pdf + ".txt'").c_str()) != 0)
      return "<nessun PDF> " + dir_.Leggi("stampa.err");
    std::ifstream t(pdf + ".txt");
    std::stringstream s;
    s << t.rdbuf();
    return s.str();
  }

  void Cerca(frmDdtTest& f, const char* anno, const char* numRif) {
    if (f.ogComPag().oiFlagOpe() != 0) f.ogComPag().EseguiTasto("VarKey");
    f.txt(20).SetText(anno);
    f.txt(10).SetText(numRif);
    f.ButtonComando("Ricerca");
    ASSERT_EQ(f.ogComPag().oiFlagOpe(), 1) << vb::Join(messaggi_, " / ");
  }
};

}  // namespace

// On the first working day of a new year, a DDT made in the windows and a
// DDT of last year are printed by the print program as numbers 1 and 2 of
// the new year, each with a file of its own.
TEST_F(StampaNuovoAnno, OnTheFirstDayOfAYearItsDdtsAndLastYearsArePrintedAsThatYearsNumbers) {
  namespace demo = dati::demo;
  namespace utente = ui::utente;
  frmDdtTest& f = FrmDdtTest();
  ASSERT_TRUE(f.Caricata());
  // A new DDT made in the windows: with the year box empty, the header,
  // "0" searched, takes the working date's.
  f.txt(20).SetText("");
  utente::Digita(f.txt(10), "0");
  utente::BottoneBarra(f.C("tolComPag"), "Ricerca");
  ASSERT_EQ(f.ogComPag().oiFlagOpe(), 2) << vb::Join(messaggi_, " / ");
  EXPECT_EQ(f.txt(20).Text(), "2027");
  utente::Digita(f.txt(40), demo::kDocDdt);
  utente::Fuoco(f.txt(80));
  // The customer's declarations of intent, offered on the way: none taken.
  backend_.Rispondi([](ui::Form& w) { static_cast<aiuti::FinestraAiuto&>(w).Esci(); });
  const std::string conto = demo::kContoCliente3;
  utente::Digita(f.txt(80), conto.substr(0, 2) + "-" + conto.substr(2, 2) + "-" + conto.substr(4));
  utente::Fuoco(f.txt(30));
  utente::BottoneBarra(f.C("tolComPag"), "Salva");
  Orologio(100);
  ASSERT_TRUE(frmDDTDett::Creata() && frmDDTDett::Istanza().Caricata()) << vb::Join(messaggi_, " / ");
  ASSERT_EQ(f.txt(10).Text(), "1");
  frmDDTDett& d = frmDDTDett::Istanza();
  utente::Digita(d.txt(20), demo::kArticoloViti);
  utente::Fuoco(d.txt(30));
  utente::Digita(d.txt(30), "10");
  utente::Fuoco(d.txt(70));
  utente::BottoneBarra(d.tolLinPag(), "Salva");
  ASSERT_EQ(d.ogLinPag().Stato(), 2) << vb::Join(messaggi_, " / ") << vb::Join(box_, " / ");
  utente::Premi(d, ui::vbKeyEscape);
  EXPECT_TRUE(utente::Chiudi(d));
  Orologio(100);
  ASSERT_TRUE(f.Enabled()) << vb::Join(messaggi_, " / ");

  // Printed: number 1 of 2027, the first of the year's numerator.
  f.ButtonComando("Stampa");
  EXPECT_TRUE(messaggi_.empty()) << vb::Join(messaggi_, " / ");
  AttendiStampa();
  EXPECT_EQ(Valore("Select NumDoc as V from DdtTest Where Anno = 2027 And NumRif = 1"), "1") << dir_.Leggi("stampa.err");
  EXPECT_NE(TestoPdf(dir_.Percorso("stampe/DDT_2027_1.pdf")).find("Numero 1 del 01/01/2027"), std::string::npos);

  // Demo DDT 3, of 2026, printed on the same day: number 2 of 2027, not the
  // next of 2026, and a file of its own.
  Cerca(f, "2026", "3");
  f.ButtonComando("Stampa");
  EXPECT_TRUE(messaggi_.empty()) << vb::Join(messaggi_, " / ");
  AttendiStampa();
  EXPECT_EQ(Valore("Select NumDoc as V from DdtTest Where Anno = 2026 And NumRif = 3"), "2") << dir_.Leggi("stampa.err");
  EXPECT_NE(TestoPdf(dir_.Percorso("stampe/DDT_2027_2.pdf")).find("Numero 2 del 01/01/2027"), std::string::npos);
  struct stat st {};
  EXPECT_NE(::stat(dir_.Percorso("stampe/DDT_2026_2.pdf").c_str(), &st), 0);
  EXPECT_EQ(Valore("Select Numero as V from NumerDdt Where Anno = 2027"), "2");
  EXPECT_EQ(Valore("Select Numero as V from NumerDdt Where Anno = 2026"), std::to_string(demo::kUltimoNumDoc));
  // Its stock movement stays in its own year's register, dated the day of
  // the print.
  const std::string movimento = Valore("Select NumMovim as V from DdtTest Where Anno = 2026 And NumRif = 3");
  EXPECT_EQ(Valore("Select AnnoMovim as V from DdtTest Where Anno = 2026 And NumRif = 3"), "2026");
  EXPECT_EQ(Valore("Select NumDoc as V from MovMagTes Where Anno = 2026 And NumReg = " + movimento), "2");
  EXPECT_EQ(Valore("Select DataReg as V from MovMagTes Where Anno = 2026 And NumReg = " + movimento),
            vb::Variant(vb::Date::FromYmd(2027, 1, 1)).ToString());

  // The header, searched again, shows it printed with its number and date.
  Cerca(f, "2026", "3");
  EXPECT_EQ(vb::UCase(f.txt(110).Text()), "S");
  EXPECT_EQ(f.txt(60).Text(), "2");
  EXPECT_EQ(f.txt(70).Text(), "01/01/2027");
  EXPECT_EQ(Testo(Comanda("fine")), "");
}

namespace {

// The menu's working date set back to 01/11/2026, as the menu gives a
// machine whose clock says so (it takes the computer's date when its ini
// sets none): before demo DDT 2, printed on 20/11/2026, and before demo
// DDT 3's own date, 05/12/2026.
template <class Base>
class OrologioIndietro : public Base {
 protected:
  void ScriviIni() override {
    Base::ScriviIni();
    DataLavoro("01/11/2026");
  }
  void DataLavoro(const std::string& data) {
    std::string ini = this->dir_.Leggi("menu.ini");
    const size_t da = ini.find("DataLavoro=");
    ini.replace(da, ini.find('\n', da) - da, "DataLavoro=" + data);
    this->dir_.Scrivi("menu.ini", ini);
  }

  // Demo DDT 3 printed through the menu on a date set back: refused with
  // the last number and date, nothing stored, the request kept; with the
  // date put right, the same "Stampa" (the unfinished print dropped, "Si")
  // prints it.
  void RifiutaEPoiStampa() {
    namespace demo = dati::demo;
    frmDdtTest& f = FrmDdtTest();
    ASSERT_TRUE(f.Caricata());
    auto valore = [this](const std::string& sql) { return this->Valore(sql, "V"); };
    auto fotografia = [&] {
      return valore("Select Numero as V from NumerDdt Where Anno = 2026") + " " +
             valore("Select Data as V from NumerDdt Where Anno = 2026") + " | " +
             valore("Select Count(*) as V from NumerDdt") + " | " +
             valore("Select Stato as V from DdtTest Where Anno = 2026 And NumRif = 3") + " " +
             valore("Select NumDoc as V from DdtTest Where Anno = 2026 And NumRif = 3") + " " +
             valore("Select DataDoc as V from DdtTest Where Anno = 2026 And NumRif = 3") + " " +
             valore("Select NumMovim as V from DdtTest Where Anno = 2026 And NumRif = 3") + " | " +
             valore("Select Count(*) as V from MovMagTes") + " " + valore("Select Count(*) as V from MovMagDett") +
             " | " + valore("Select Count(*) as V from LockGest");
    };
    const std::string prima = fotografia();
    this->Cerca(f);
    ASSERT_EQ(f.ogComPag().oiFlagOpe(), 1) << vb::Join(this->messaggi_, " / ");
    f.ButtonComando("Stampa");
    EXPECT_TRUE(this->messaggi_.empty()) << vb::Join(this->messaggi_, " / ");
    this->AttendiStampa();
    EXPECT_TRUE(this->EventoDa("MsgBox Stampa del DDT 2026/3 non riuscita:\r\nLa data di stampa 01/11/2026 è "
                               "precedente a quella dell'ultimo DDT stampato, il numero " +
                               std::to_string(demo::kUltimoNumDoc) + " del 20/11/2026"))
        << this->Eventi();
    EXPECT_NE(this->Eventi().find("Il DDT non è stato numerato e nulla è stato salvato."), std::string::npos);
    EXPECT_NE(this->Eventi().find("Controllare la data di lavoro del menu"), std::string::npos);
    EXPECT_EQ(fotografia(), prima);
    EXPECT_EQ(valore("Select Count(*) as V from DocDaElab Where Anno = 2026 And NumReg = 3"), "1");
    struct stat st {};
    EXPECT_NE(::stat(this->dir_.Percorso("stampe/DDT_2026_3.pdf").c_str(), &st), 0);

    // The date put right: the next "Stampa" asks about the print left
    // queued, and "Si" prints the DDT, after number 2 and on its date.
    DataLavoro("10/12/2026");
    this->messaggi_.clear();
    this->risposteMsg_ = {1};
    f.ButtonComando("Stampa");
    ASSERT_FALSE(this->messaggi_.empty());
    EXPECT_NE(this->messaggi_.front().find("Risultano delle stampe non ancora concluse"), std::string::npos);
    this->AttendiStampa();
    EXPECT_EQ(valore("Select Count(*) as V from DocDaElab"), "0") << this->dir_.Leggi("stampa.err") << this->Eventi();
    EXPECT_EQ(valore("Select NumDoc as V from DdtTest Where Anno = 2026 And NumRif = 3"),
              std::to_string(demo::kUltimoNumDoc + 1));
    EXPECT_EQ(valore("Select DataDoc as V from DdtTest Where Anno = 2026 And NumRif = 3"),
              vb::Variant(vb::Date::FromYmd(2026, 12, 10)).ToString());
    EXPECT_EQ(valore("Select Numero as V from NumerDdt Where Anno = 2026"), std::to_string(demo::kUltimoNumDoc + 1));
    EXPECT_EQ(valore("Select Count(*) as V from LockGest"), "0");
    EXPECT_EQ(this->Testo(this->Comanda("fine")), "");
  }
};

using StampaOrologioIndietro = OrologioIndietro<StampaDdtProgramma>;
using StampaOrologioIndietroServer = OrologioIndietro<StampaDdtProgrammaServer>;

}  // namespace

TEST_F(StampaOrologioIndietro, APrintOnADateBehindTheLastPrintedDdtIsRefusedAndPrintsOnceTheDateIsRight) {
  RifiutaEPoiStampa();
}

TEST_F(StampaOrologioIndietroServer, APrintOnADateBehindTheLastPrintedDdtIsRefusedAndPrintsOnceTheDateIsRight) {
  ASSERT_EQ(G().goDbAzienda->Motore(G().gsConnAzienda).Tipo(), dati::TipoMotore::Server);
  RifiutaEPoiStampa();
}

// With a desktop there, the refusal is the print program's own message
// window (drawn off screen into a picture here), not the menu's.
TEST_F(StampaOrologioIndietro, TheRefusalIsShownInThePrintProgramsOwnMessageWindow) {
  frmDdtTest& f = FrmDdtTest();
  ASSERT_TRUE(f.Caricata());
  StampaFotografata(f, "stampa-data-indietro.png", "DDT 2026/3");
  if (HasFatalFailure()) return;
  EXPECT_NE(dir_.Leggi("stampa.err").find("La data di stampa 01/11/2026"), std::string::npos)
      << dir_.Leggi("stampa.err");
  EXPECT_FALSE(EventoDa("MsgBox Stampa del DDT")) << Eventi();
  EXPECT_EQ(Valore("Select Count(*) as N from DocDaElab Where Anno = 2026 And NumReg = 3", "N"), "1");
  EXPECT_EQ(Testo(Comanda("fine")), "");
}
