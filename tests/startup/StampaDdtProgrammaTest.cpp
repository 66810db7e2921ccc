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

#include "startup/Banco.h"

#include "ddt/header/frmDdtTest.h"
#include "platform/dati/GestRecordset.h"
#include "platform/dati/ServerDiProva.h"

using prova::Banco;

namespace {

class StampaDdtProgramma : public Banco {
 protected:
  void SetUp() override {
    Banco::SetUp();
    altriParametri_ = std::string(kParametriDdt);
    stampa_ = std::string("Comando=exec '") + DDT_BIN_STAMPA + "' 2>> '" + dir_.Percorso("stampa.err") + "'\n";
    ::mkdir(dir_.Percorso("stampe").c_str(), 0777);
    ::setenv("DDT_STAMPE", dir_.Percorso("stampe").c_str(), 1);
    avvio::RegistraFormProgramma();
    Avvia(false);
  }
  void TearDown() override {
    ::unsetenv("DDT_STAMPE");
    Banco::TearDown();
  }

  std::string Valore(const std::string& sql, const std::string& campo) {
    dati::GestRecordset rs;
    const std::string k = rs.ApriRecordset(*G().goDbAzienda, G().gsConnAzienda, "", sql, false, 4);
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
};

// The same on a company on the PostgreSQL server, named as a data source
// whose connect text holds no login: the menu's "SqlLogin" and "SqlPwd"
// are the only way in, for the program and for its print program.
class StampaDdtProgrammaServer : public StampaDdtProgramma {
 protected:
  void SetUp() override {
    const std::string connessione = prova::ConnessioneServer();
    if (connessione.empty()) GTEST_SKIP() << "DDT_PG_CONNECT non impostata: nessun server di prova";
    pg_ = std::make_unique<prova::DatabaseServer>();
    {
      dati::GestDatabase db;
      const std::string k = db.ApriDatabase("", 0, false, false, pg_->Connessione());
      dati::CreaSchema(db.Motore(k), dati::SchemaDitta());
      dati::CreaDittaDemo(db, k);
    }
    const std::string senzaLogin =
        prova::SenzaAttributo(prova::SenzaAttributo(pg_->Connessione(), "UID"), "PWD");
    altraDitta_ = "NomeDB=DittaServer\nConnectDB=" + senzaLogin +
                  "\nSqlLogin=" + prova::AttributoConnessione(pg_->Connessione(), "UID") +
                  "\nSqlPwd=" + prova::AttributoConnessione(pg_->Connessione(), "PWD") + "\n";
    senzaNomeDb_ = true;
    StampaDdtProgramma::SetUp();
  }
  void TearDown() override {
    StampaDdtProgramma::TearDown();
    pg_.reset();
  }
  std::unique_ptr<prova::DatabaseServer> pg_;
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
  // Not refused as a print still running. (A print program that has
  // already ended with its failure when the program asks whether it
  // started draws "non è partito correttamente": its exit code, not its
  // start, is what the menu tells.)
  for (const auto& m : messaggi_) EXPECT_EQ(m.find("già in esecuzione"), std::string::npos) << m;
  AttendiStampa();
  EXPECT_TRUE(EventoDa("MsgBox Stampa del DDT 2026/3 non riuscita")) << Eventi();
  EXPECT_EQ(Valore("Select Count(*) as N from DocDaElab", "N"), "1");
  EXPECT_EQ(Testo(Comanda("fine")), "");
}
