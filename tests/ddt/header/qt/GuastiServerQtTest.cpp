// The test server's own faults met in the real header and line windows on
// the desktop, each by an action typed or clicked as the user does it: a
// statement the server cancels, its disk full, its resources short, rights
// it refuses, a connection it refuses. The statement faults are made by
// the engine's test seam (dati::SostituisciIstruzioneDoveProva): the
// action's own write is sent as a statement the real server refuses so.
// The refused connection is the company's database closed to new
// connections once the program's session ended: the next action takes the
// connection up again, and the server says no.
//
// For each: the message window shows the fault's Italian text and that the
// work was not stored, never another user's lock; nothing is stored; the
// window holds the keyboard and shows the DDT as it was; the same action
// again, the fault gone, gives exactly the tables of a clean run of it.
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/Globali.h"
#include "common/frmMsgCom.h"
#include "ddt/header/qt/MessaggioSulloSchermo.h"
#include "ddt/header/qt/QtTestata.h"
#include "ddt/header/qt/TestataAlProxyQt.h"
#include "ddt/lines/frmDDTDett.h"
#include "ddt/lines/qt/RisposteQt.h"
#include "ddt/lines/qt/UtenteQt.h"
#include "platform/dati/DittaDemo.h"
#include "platform/dati/MotoreOdbc.h"
#include "platform/dati/ServerDiProva.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/qt/BackendQt.h"
#include "support/DiscoServerPieno.h"
#include "support/CaricoCpu.h"
#include "support/DittaAlProxy.h"
#include "support/SilenzioProva.h"
#include "support/TenutaServer.h"

namespace prova {
namespace {

using namespace dati::demo;

const char* const kNonSalvato[] = {"non sono stati salvati", "non salvat", "non sono state salvate",
                                   "non è stata eseguita", "non eseguit"};

class GuastiServerQt : public TestataAlProxyQt {
 protected:
  void TearDown() override {
    dati::SostituisciIstruzioneProva(0);
    ChiudiFinestre();
    if (diretta_) {
      try {
        diretta_->Esegui("ALTER DATABASE " + NomeDb() + " CONNECTION LIMIT -1");
      } catch (const vb::Errore&) {
        // The database goes with the test.
      }
    }
    // The filler of the small tablespace goes with the members, before the company.
    TestataAlProxyQt::TearDown();
  }

  std::string NomeDb() { return diretta_->Interroga("SELECT current_database()").righe.at(0).at(0).ToString(); }

  // What the faults' statements need in each fresh copy of the company: a
  // table its user may not write, a function that sorts past the
  // temporary files' limit it sets, and a table on the small tablespace.
  void PreparaDitta() override {
    TabelleDeiGuasti(*diretta_, false);
    // Whether the server lets its user set the temporary files' limit.
    risorse_ = diretta_->Interroga("SELECT has_parameter_privilege('temp_file_limit', 'SET')::int")
                   .righe.at(0)
                   .at(0)
                   .ToLong() == 1;
    if (risorse_)
      diretta_->Esegui(
          "CREATE FUNCTION vietato.ordina() RETURNS bigint LANGUAGE sql "
          "SET work_mem = '64kB' SET temp_file_limit = '64kB' AS "
          "'SELECT count(*) FROM (SELECT md5(g::text) FROM generate_series(1, 200000) g ORDER BY 1) s'");
    if (DiscoServerPieno::Disponibile(*diretta_))
      diretta_->Esegui("CREATE TABLE vietato.pieno (x integer) TABLESPACE ddt_piccolo");
  }

  bool DettoNonSalvato() const {
    for (const char* p : kNonSalvato)
      if (Detto(p)) return true;
    return false;
  }

  // ------------------------------------------------------------ the actions

  static void MostraDdt(frmDdtTest& f, long numRif) {
    Riscrivi(f.txt(20), "2026");
    Riscrivi(f.txt(10), std::to_string(numRif));
    Barra(f.C("tolComPag"), "Ricerca");
    ASSERT_EQ(f.ogComPag().oiFlagOpe(), 1) << numRif;
  }
  // The editable DDT shown, a box of its page 1 (Alt+1) typed over.
  static void CambiaTestata(frmDdtTest& f) {
    MostraDdt(f, kDdtModificabile);
    Tasto(ui::BackendQt::Finestra(f), Qt::Key_1, Qt::AltModifier);
    ASSERT_TRUE(AttendiFinche([&] { return f.C("TasPagine").SelectedTab() == 1; }, "la pagina 1 della testata"));
    Riscrivi(f.txt(240), "5");
    Tasto(ui::BackendQt::Finestra(f), Qt::Key_Tab);
  }
  // The editable DDT's lines opened from its header, the first line's
  // amount typed over and the line kept.
  void CambiaRighe(frmDdtTest& f) {
    MostraDdt(f, kDdtModificabile);
    Barra(f.C("tolComPag"), "Dettaglio");
    ASSERT_NE(Righe(), nullptr) << Detti();
    frmDDTDett& d = *Righe();
    ASSERT_TRUE(AttendiAttiva(d));
    const double prima = vb::FunzioniComuni::Istanza().ValDouble(vb::Variant(d.txt(70).Text()), true);
    Riscrivi(d.txt(70), vb::FunzioniComuni::Istanza().MascheraNum(prima + 100, 2,
                                                                   {.segnaposto = "0", .schemaIntero = "0.00"}));
    Barra(d.tolLinPag(), "Salva");
    LasciaLavorare();
  }
  // "Chiudi" on the lines: their commit. Once it fails the window stays,
  // and "Chiudi" again commits them.
  void RegistraRighe(frmDdtTest& f) {
    frmDDTDett* d = Righe();
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(AttendiAttiva(*d));
    Barra(d->tolLinPag(), "Chiudi");
    LasciaLavorare();
    if (Righe()) {
      ASSERT_TRUE(AttendiAttiva(*Righe()));
    } else {
      ASSERT_TRUE(AttendiAttiva(f));
    }
  }
  // The clean run of the lines' commit on a fresh company: its tables in `dopo`.
  void RigheRegistrate(std::string& dopo) {
    frmDdtTest* f = &Fresca();
    CambiaRighe(*f);
    ASSERT_FALSE(HasFatalFailure());
    RegistraRighe(*f);
    ASSERT_FALSE(HasFatalFailure());
    dopo = Foto();
    ASSERT_FALSE(DettoNonSalvato()) << Detti();
  }
  void Cancella(frmDdtTest& f) {
    Barra(f.C("tolComPag"), "Cancella");
    LasciaLavorare();
    ASSERT_TRUE(AttendiAttiva(f));
  }

  // ------------------------------------------------------------ the faults

  // The company's database closed to new connections, the program's
  // sessions on it ended (the test's own stays): the next action takes the
  // connection up again and is refused.
  void ChiudiConnessioni() {
    const std::string nome = NomeDb();
    diretta_->Esegui("ALTER DATABASE " + nome + " CONNECTION LIMIT 0");
    diretta_->Interroga(
        "SELECT count(pg_terminate_backend(pid)) FROM pg_stat_activity "
        "WHERE datname = current_database() AND pid <> pg_backend_pid()");
    ASSERT_TRUE(AttendiFinche(
        [&] {
          return diretta_
                     ->Interroga("SELECT count(*)::int FROM pg_stat_activity "
                                 "WHERE datname = current_database() AND pid <> pg_backend_pid()")
                     .righe.at(0)
                     .at(0)
                     .ToLong() == 0;
        },
        "le sessioni del programma chiuse"));
  }
  void RiapriConnessioni() { diretta_->Esegui("ALTER DATABASE " + NomeDb() + " CONNECTION LIMIT -1"); }

  // The small tablespace filled, from a database of its own; false when
  // the server has none.
  bool RiempiDisco() {
    if (!DiscoServerPieno::Disponibile(*diretta_)) return false;
    riempito_ = std::make_unique<DatabaseServer>();
    riempitoConn_ = riempito_->Apri(false);
    disco_ = std::make_unique<DiscoServerPieno>(*riempitoConn_, std::vector<std::string>{});
    return true;
  }
  void SvuotaDisco() {
    disco_.reset();
    riempitoConn_.reset();
    riempito_.reset();
  }

  struct Caso {
    const char* nome;
    std::function<void(frmDdtTest&)> prepara;
    std::function<void(frmDdtTest&)> esegui;
    // The statement of the action the fault meets, and what the server is
    // sent instead; none for the refused connection.
    const char* incontra;
    std::string istruzione;
    const char* detto;  // how the message begins
    // What the shown window holds once the fault is told: the number typed
    // for a new DDT (0), else the DDT's own.
    long mostrato;
    bool disco = false;
    bool risorse = false;
    const char* foto = nullptr;
  };

  // The clean run of the case on a fresh company, then the fault met on
  // another; the same action again once it is gone.
  void Percorri(const Caso& c) {
    SCOPED_TRACE(c.nome);
    const auto inizio = std::chrono::steady_clock::now();
    frmDdtTest* f = &Fresca();
    if (c.risorse && !risorse_) {
      std::fprintf(stderr, "SALTATO %s: the server's user may not set temp_file_limit (scripts/pg.sh)\n", c.nome);
      return;
    }
    if (c.disco && !DiscoServerPieno::Disponibile(*diretta_)) {
      std::fprintf(stderr, "SALTATO %s: no small tablespace (scripts/pg.sh started as root)\n", c.nome);
      return;
    }
    c.prepara(*f);
    ASSERT_FALSE(HasFatalFailure());
    const std::string prima = Foto();
    qt_.messaggi.clear();
    c.esegui(*f);
    ASSERT_FALSE(HasFatalFailure());
    const std::string dopo = Foto();
    ASSERT_NE(prima, dopo) << "the clean run changed nothing: " << Detti();
    ASSERT_FALSE(DettoNonSalvato()) << Detti();
    const std::vector<std::string> pulita = qt_.messaggi;

    f = &Fresca();
    c.prepara(*f);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(Foto(), prima);
    if (c.disco) {
      ASSERT_TRUE(RiempiDisco());
    }
    qt_.messaggi.clear();
    if (c.foto) {
      qt_.foto = c.foto;
      qt_.fotoSe = c.detto;
      qt_.fotoFatta = false;
    }
    if (c.incontra) {
      dati::SostituisciIstruzioneDoveProva(c.incontra, c.istruzione);
    } else {
      // The session ended is met first, told as the loss it is; the
      // action again takes the connection up, and the server refuses it.
      ChiudiConnessioni();
      ASSERT_FALSE(HasFatalFailure());
      c.esegui(*f);
      ASSERT_FALSE(HasFatalFailure());
      EXPECT_TRUE(Detto("Connessione al server del database persa")) << Detti();
      EXPECT_EQ(Foto(), prima) << Detti();
      qt_.messaggi.clear();
    }
    c.esegui(*f);
    ASSERT_FALSE(HasFatalFailure());
    const bool incontrato = !c.incontra || dati::IstruzioneSostituitaProva();
    dati::SostituisciIstruzioneProva(0);
    const std::string detto = Detti();
    EXPECT_TRUE(incontrato) << "the action sent no statement holding " << c.incontra << ": " << detto;
    EXPECT_TRUE(Detto(c.detto)) << detto;
    EXPECT_TRUE(DettoNonSalvato()) << "not stored, and not told so: " << detto;
    EXPECT_FALSE(Detto("bloccat") || Detto("in uso")) << detto;
    EXPECT_FALSE(Detto("Non è possibile sapere")) << detto;
    if (c.foto) {
      EXPECT_TRUE(qt_.fotoFatta) << c.foto;
    }
    // The window before the user, as it was: the DDT shown, the keyboard held.
    ui::Form& davanti = Righe() ? static_cast<ui::Form&>(*Righe()) : static_cast<ui::Form&>(*f);
    EXPECT_TRUE(AttendiAttiva(davanti));
    if (c.mostrato == 0) {
      EXPECT_EQ(f->ogComPag().oiFlagOpe(), 2) << "the new DDT is no longer in the window: " << detto;
    } else {
      EXPECT_EQ(f->txt(10).Text(), std::to_string(c.mostrato)) << detto;
    }
    if (c.disco) SvuotaDisco();
    if (!c.incontra) RiapriConnessioni();
    EXPECT_EQ(Foto(), prima) << detto;

    // The same action again, the fault gone.
    qt_.messaggi.clear();
    c.esegui(*f);
    ASSERT_FALSE(HasFatalFailure());
    std::string nuovi;
    for (const auto& m : qt_.messaggi)
      if (std::find(pulita.begin(), pulita.end(), m) == pulita.end()) nuovi += "[" + m + "] ";
    EXPECT_EQ(nuovi, "") << "the next try told what the clean run does not; told at the fault: " << detto;
    const std::string finale = Foto();
    EXPECT_TRUE(finale == dopo) << "the next try is not the clean run\n"
                                << DifferenzaFoto(dopo, finale) << "told at the fault: " << detto
                                << "\ntold at the next try: " << Detti();
    std::fprintf(stderr, "GUASTO QT %s (%ld ms) | %s\n", c.nome,
                 static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                       std::chrono::steady_clock::now() - inizio)
                                       .count()),
                 detto.c_str());
  }

  std::unique_ptr<DatabaseServer> riempito_;
  std::unique_ptr<dati::Connessione> riempitoConn_;
  std::unique_ptr<DiscoServerPieno> disco_;
  bool risorse_ = false;
};

TEST_F(GuastiServerQt, EachFaultOfTheServerIsToldInTheWindowAndTheActionDoneAgain) {
  const std::string annullata = "SELECT pg_cancel_backend(pg_backend_pid()), pg_sleep(5)";
  const Caso casi[] = {
      {.nome = "Duplica, istruzione annullata",
       .prepara = [](frmDdtTest& f) { MostraDdt(f, kDdtModificabile); },
       .esegui = [this](frmDdtTest& f) { Duplica(f); },
       .incontra = "INSERT INTO \"ddttest\"",
       .istruzione = annullata,
       .detto = "Istruzione annullata dal server del database",
       .mostrato = kDdtModificabile},
      {.nome = "registrazione delle righe, disco del server pieno",
       .prepara = [this](frmDdtTest& f) { CambiaRighe(f); },
       .esegui = [this](frmDdtTest& f) { RegistraRighe(f); },
       .incontra = "DELETE FROM ddtdett WHERE",
       .istruzione = "INSERT INTO vietato.pieno SELECT generate_series(1, 5000)",
       .detto = "Spazio su disco insufficiente sul server del database",
       .mostrato = kDdtModificabile,
       .disco = true,
       .foto = "guasto-disco-pieno-righe.png"},
      {.nome = "salvataggio della testata (Alt+S), permessi revocati",
       .prepara = [](frmDdtTest& f) { CambiaTestata(f); },
       .esegui = [this](frmDdtTest& f) { Salva(f); },
       .incontra = "UPDATE \"ddttest\"",
       .istruzione = "UPDATE vietato.t SET x = 1",
       .detto = "Permesso negato dal server del database",
       .mostrato = kDdtModificabile,
       .foto = "guasto-permessi-testata.png"},
      {.nome = "nuovo DDT salvato, risorse del server insufficienti",
       .prepara = [](frmDdtTest& f) { NuovoDaTastiera(f, kDocDdt, kContoCliente1); },
       .esegui = [this](frmDdtTest& f) { Salva(f); },
       .incontra = "INSERT INTO \"ddttest\"",
       .istruzione = "SELECT vietato.ordina()",
       .detto = "Risorse del server del database insufficienti",
       .mostrato = 0,
       .risorse = true},
      {.nome = "cancellazione, connessione rifiutata",
       .prepara = [](frmDdtTest& f) { MostraDdt(f, kDdtModificabile); },
       .esegui = [this](frmDdtTest& f) { Cancella(f); },
       .incontra = nullptr,
       .istruzione = {},
       .detto = "Il server del database ha rifiutato la connessione",
       .mostrato = kDdtModificabile,
       .foto = "guasto-connessione-rifiutata.png"},
  };
  for (const Caso& c : casi) {
    Percorri(c);
    if (HasFatalFailure()) return;
  }
}

// The lines' "Chiudi" commits them; the connection is lost right after it
// and the server then refuses new connections (the company's database
// closed to them, as a server starting up or with too many clients says
// no): the user reads, in one message on the screen, that the lines are
// saved, never that the operation was not made; the tables hold the lines
// as after a clean run. Once the server takes connections again the lines
// opened and closed again leave exactly the clean run's tables.
TEST_F(GuastiServerQt, TheLinesStoredThenTheServerRefusingConnectionsAreToldSaved) {
  std::string dopo;
  RigheRegistrate(dopo);
  ASSERT_FALSE(HasFatalFailure());

  frmDdtTest* f = &Fresca();
  CambiaRighe(*f);
  ASSERT_FALSE(HasFatalFailure());
  const std::string nome = NomeDb();
  // Cut at the first statement after the commit (the working rows emptied),
  // the database closed to new connections before the program reads the cut.
  proxy_->AlTaglio([this, nome] { diretta_->Esegui("ALTER DATABASE " + nome + " CONNECTION LIMIT 0"); });
  proxy_->ArmaDopo("DELETE FROM ddtmatrapp");
  qt_.messaggi.clear();
  qt_.foto = "righe-salvate-connessione-rifiutata.png";
  qt_.fotoSe = "Le righe del DDT sono state salvate";
  qt_.fotoFatta = false;
  RegistraRighe(*f);
  ASSERT_FALSE(HasFatalFailure());
  const auto taglio = proxy_->Disarma();
  proxy_->AlTaglio({});
  const std::string detto = Detti();
  EXPECT_TRUE(taglio.avvenuto) << detto;
  EXPECT_TRUE(Detto("Le righe del DDT sono state salvate")) << detto;
  EXPECT_TRUE(Detto("rifiutato la connessione")) << detto;
  EXPECT_FALSE(DettoNonSalvato()) << detto;
  EXPECT_FALSE(Detto("bloccat") || Detto("Non è possibile sapere")) << detto;
  EXPECT_EQ(qt_.messaggi.size(), 1u) << detto;
  EXPECT_TRUE(qt_.fotoFatta);
  EXPECT_EQ(Righe(), nullptr) << "the lines stored, their window still open: " << detto;
  // The lines stored as in the clean run (the user's lock aside: the
  // refused server kept it).
  auto senzaLock = [](const std::string& foto) { return foto.substr(0, foto.rfind("== LockGest")); };
  const std::string ora = Foto();
  EXPECT_TRUE(senzaLock(ora) == senzaLock(dopo)) << DifferenzaFoto(dopo, ora) << detto;

  // The server takes connections again: the user looks at the lines again
  // and closes them.
  RiapriConnessioni();
  qt_.messaggi.clear();
  Barra(f->C("tolComPag"), "Dettaglio");
  ASSERT_TRUE(AttendiFinche([] { return Righe() != nullptr; }, "le righe aperte di nuovo")) << Detti();
  RegistraRighe(*f);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_FALSE(Detto("Errore")) << Detti();
  const std::string finale = Foto();
  EXPECT_TRUE(finale == dopo) << DifferenzaFoto(dopo, finale) << "told at the fault: " << detto
                              << "\ntold after: " << Detti();
  std::fprintf(stderr, "GUASTO QT righe salvate, connessione rifiutata | %s\n", detto.c_str());
}

// The lines' "Chiudi" while another user's program (psql) holds the DDT's
// rows, held longer than the limit: the message window answers within the
// limit and its quarter, naming who holds them, never as a server that
// stopped answering; nothing is stored and the lines stay open; once the
// rows are let go, "Chiudi" again gives the clean run's tables.
TEST_F(GuastiServerQt, TheLinesClosedWhileAnotherSessionHoldsTheRowsTellWhoHoldsThem) {
  const int limitePrima = dati::SilenzioServerMs();
  dati::ImpostaSilenzioServerMs(LimiteSilenzioProva());
  struct Ripristina {
    int ms;
    ~Ripristina() { dati::ImpostaSilenzioServerMs(ms); }
  } ripristina{limitePrima};
  std::string dopo;
  RigheRegistrate(dopo);
  ASSERT_FALSE(HasFatalFailure());
  const std::vector<std::string> pulita = qt_.messaggi;

  frmDdtTest* f = &Fresca();
  CambiaRighe(*f);
  ASSERT_FALSE(HasFatalFailure());
  const std::string prima = Foto();
  auto osserva = server_->Apri(false);
  TenutaServer tenuta(server_->Connessione(), *osserva);
  const std::string chiave = "anno = 2026 AND numrif = " + std::to_string(kDdtModificabile);
  // Kept until the test lets it go, however long a busy machine makes the
  // window's answer: a hold over before it would test nothing.
  ASSERT_TRUE(tenuta.Prendi({"SELECT 1 FROM ddttest WHERE " + chiave + " FOR UPDATE",
                             "SELECT 1 FROM ddtdett WHERE " + chiave + " FOR UPDATE"},
                            120000));
  qt_.messaggi.clear();
  qt_.foto = "righe-dati-tenuti.png";
  qt_.fotoSe = "in uso da";
  qt_.fotoFatta = false;
  const auto inizio = std::chrono::steady_clock::now();
  const prova::CaricoCpu carico;
  RegistraRighe(*f);
  ASSERT_FALSE(HasFatalFailure());
  const long ms = static_cast<long>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - inizio).count());
  const bool ancora = tenuta.Tiene();
  const std::string detto = Detti();
  EXPECT_TRUE(ancora) << "the rows let go before the window answered: " << ms << " ms";
  // The limit and its quarter, and the window's own work on a desktop,
  // stretched by how much the machine held the test back.
  EXPECT_LE(ms, LimiteSilenzioProva() + dati::CodaSilenzioServerMs() + std::lround(3000 * carico.Dilatazione())) << detto;
  EXPECT_TRUE(Detto("in uso da «psql» (utente del server ")) << detto;
  for (const char* p : {"non risponde", "smesso di rispondere", "torni raggiungibile", "non ha risposto per"})
    EXPECT_FALSE(Detto(p)) << detto;
  EXPECT_EQ(qt_.messaggi.size(), 1u) << detto;
  EXPECT_TRUE(qt_.fotoFatta);
  EXPECT_EQ(Foto(), prima) << detto;
  ASSERT_NE(Righe(), nullptr) << "the lines not stored, their window gone: " << detto;

  // Let go: "Chiudi" again stores them.
  tenuta.Rilascia();
  qt_.messaggi.clear();
  RegistraRighe(*f);
  ASSERT_FALSE(HasFatalFailure());
  std::string nuovi;
  for (const auto& m : qt_.messaggi)
    if (std::find(pulita.begin(), pulita.end(), m) == pulita.end()) nuovi += "[" + m + "] ";
  EXPECT_EQ(nuovi, "") << "told at the hold: " << detto;
  const std::string finale = Foto();
  EXPECT_TRUE(finale == dopo) << DifferenzaFoto(dopo, finale) << "told at the hold: " << detto;
  std::fprintf(stderr, "TENUTA QT righe (%ld ms) | %s\n", ms, detto.c_str());
}

}  // namespace
}  // namespace prova
