// "Duplica" whose second step (the copy's header, lines, level rows,
// working rows and expenses stored in one transaction) fails at each point
// in turn, on a SQLite file and on the test server, given as the user
// gives it: the toolbar's "Duplica" through the window's command handler,
// one event, then the copy's second step as the window's timer runs it.
// On the file every write, sync and truncate of that step fails in turn
// (an I/O error, then a disk full from there on, VfsGuasto.h); on the
// server every statement it sends meets in turn a cancel, rights refused
// and the server's disk full. Wherever the copy was not stored: the user is
// told the new DDT was not saved and reads no word of another user, the
// window shows again the DDT it copied, no working row and no lock of the
// copy is left, the tables are exactly as before; and "Duplica" again in
// that window makes the one copy of the clean run.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "common/Globali.h"
#include "ddt/lines/RigheProva.h"
#include "platform/dati/Motore.h"
#include "platform/dati/MotoreOdbc.h"
#include "platform/dati/ServerDiProva.h"
#include "platform/dati/Transazioni.h"
#include "platform/ui/Form.h"
#include "support/DiscoServerPieno.h"
#include "support/FotoServer.h"
#include "support/SpazzaGuasti.h"
#include "support/VfsGuasto.h"

namespace prova {
namespace {

using namespace dati::demo;

// What tells the user the copy was not stored.
const char* const kNonSalvata[] = {"non è stato salvato", "nessuna copia è stata salvata"};
// The first step's question.
const char* const kConferma = "Confermi duplicazione";
// What would name another user, or a lock nobody holds.
const char* const kAltroUtente[] = {") è stato cancellato", "bloccat", "in uso"};

// One fault at one point of the second step: armed just before the timer
// runs it, disarmed after; whether it was met.
struct Guasto {
  const char* nome;
  std::function<void(long punto)> arma;
  std::function<bool()> disarma;
};

class DuplicaFallita : public RigheProva, public ::testing::WithParamInterface<Motore> {
 protected:
  DuplicaFallita() {
    motore_ = GetParam();
    Param("Fat.DocDdt", kDocDdt);
    ParPers("Ddt", "DicIntentiValDef", "N");
  }
  // Before any connection: every one to the file then opens through the
  // faulty disk, which passes everything until armed.
  static void SetUpTestSuite() { VfsGuasto::Istanza(); }

  void SetUp() override {
    RigheProva::SetUp();
    if (IsSkipped()) return;
    Segui();
  }
  void TearDown() override {
    VfsGuasto::Istanza().Disarma();
    dati::SostituisciIstruzioneProva(0);
    Chiudi();
    RigheProva::TearDown();
    G().goDbAzienda.reset();
    db_.reset();
    diretta_.reset();
    disco_.reset();
    riempitoConn_.reset();
    riempito_.reset();
  }

  bool SulServer() const { return GetParam() == Motore::Server; }

  // The test's own reads of the company: on the server a connection of its
  // own, on the file the program's (the file is the same).
  void Segui() {
    if (SulServer()) diretta_ = server_->Apri(false);
    else VfsGuasto::Istanza().Sorveglia(dir_.Percorso("ditta.db"));
  }
  dati::Connessione& Lettore() { return SulServer() ? *diretta_ : db_->Motore(conn_); }

  // The windows of the last point closed, whatever they hold.
  void Chiudi() {
    risposte_.assign(20, 1);
    risposteBox_.assign(20, vb::vbNo);
    try {
      if (RigheAperte()) frmDDTDett::Istanza().ButtonComando("EsciNoSalva");
    } catch (...) {
      // The next point starts on a company of its own.
    }
    frmDDTDett::Rilascia();
    ChiudiTestata();
    risposte_.clear();
    risposteBox_.clear();
  }

  // A fresh demo company for the next point.
  void Fresca() {
    Chiudi();
    G().goDbAzienda.reset();
    db_.reset();
    diretta_.reset();
    if (SulServer()) {
      server_.reset();
      ASSERT_TRUE(PreparaDitta(Motore::Server, server_, true));
      NuovaDitta(server_.get());
    } else {
      guasti::CancellaDitta(dir_.Percorso("ditta.db"));
      NuovaDitta(nullptr);
    }
    Segui();
    ApriAiuti();
    messaggi_.clear();
  }

  // Every stored table but the working copies and the locks, row by row.
  std::string Tabelle() {
    if (SulServer()) return FotoServer(*diretta_);
    return guasti::Tabelle(Lettore(), [](const std::string& t) {
      return t == "lockgest" || (t.size() > 3 && t.substr(t.size() - 3) == "app");
    });
  }
  long Conta(const std::string& tabella) {
    return Lettore().Interroga("SELECT count(*) FROM " + tabella).righe.at(0).at(0).ToLong();
  }
  long Blocchi() { return Conta("LockGest"); }
  long Lavoro() {
    return Conta("DdtDettApp") + Conta("DdtLivApp") + Conta("DdtMatrApp") + Conta("DdtRintracciaApp");
  }

  static bool RigheAperte() { return frmDDTDett::Creata() && frmDDTDett::Istanza().Caricata(); }
  bool Detto(const std::string& parte) const { return DettoIn(messaggi_, parte); }
  // What the user was told, the confirmation the first step asks left out.
  static std::vector<std::string> Detti(const std::vector<std::string>& messaggi) {
    std::vector<std::string> out;
    for (const auto& m : messaggi)
      if (m.rfind(kConferma, 0) != 0) out.push_back(m);
    return out;
  }
  std::string Detti() const { return InUnaRiga(messaggi_); }

  // The source DDT shown, found by "Ricerca".
  frmDdtTest& Sorgente() {
    frmDdtTest& f = Mostra(kDdtModificabile);
    messaggi_.clear();
    return f;
  }
  // The toolbar's "Duplica", confirmed: the first step, one event.
  void PrimoPasso(frmDdtTest& f) {
    risposte_.assign(8, 1);
    ui::Evento azione;
    f.ButtonComando("Duplica");
  }
  // The second step, as the window's timer runs it.
  void SecondoPasso(frmDdtTest& f) {
    for (int i = 0; i < 20 && f.C("TimDupl").Enabled(); ++i) backend_.Esegui(1);
    EXPECT_FALSE(f.C("TimDupl").Enabled());
  }
  // The lines the stored copy opened, closed as they are (which commits
  // their working rows).
  static void ChiudiRighe() {
    if (!RigheAperte()) return;
    ui::Evento azione;
    frmDDTDett::Istanza().Unload();
  }

  // ---- the faults

  Guasto Disco(ModoGuasto modo) {
    return {modo == ModoGuasto::UnaVolta ? "errore di I/O" : "disco pieno",
            [modo](long punto) { VfsGuasto::Istanza().Arma(modo, punto); },
            [] {
              VfsGuasto& v = VfsGuasto::Istanza();
              const bool incontrato = v.Guasti() > 0;
              v.Disarma();
              return incontrato;
            }};
  }
  static Guasto Istruzione(const char* nome, std::string testo) {
    return {nome, [testo](long punto) { dati::SostituisciIstruzioneProva(punto, testo); },
            [] {
              const bool incontrato = dati::IstruzioneSostituitaProva();
              dati::SostituisciIstruzioneProva(0);
              return incontrato;
            }};
  }
  // What the server's faults need in each fresh company: a table its user
  // may not write, and one on the small tablespace.
  void PreparaGuasti() {
    if (!SulServer()) return;
    TabelleDeiGuasti(*diretta_, disco_ != nullptr);
  }
  std::vector<Guasto> Guasti() {
    if (!SulServer()) return {Disco(ModoGuasto::UnaVolta), Disco(ModoGuasto::DiscoPieno)};
    std::vector<Guasto> g = {
        Istruzione("istruzione annullata", "SELECT pg_cancel_backend(pg_backend_pid()), pg_sleep(5)"),
        Istruzione("permessi revocati", "UPDATE vietato.t SET x = 1")};
    // The small tablespace filled for the whole sweep, from a database of its own.
    if (DiscoServerPieno::Disponibile(*diretta_)) {
      riempito_ = std::make_unique<DatabaseServer>();
      riempitoConn_ = riempito_->Apri(false);
      disco_ = std::make_unique<DiscoServerPieno>(*riempitoConn_, std::vector<std::string>{});
      g.push_back(Istruzione("disco del server pieno", "INSERT INTO pieno.t SELECT generate_series(1, 5000)"));
    }
    return g;
  }
  // The points of the second step counted by the clean run: every write of
  // the file, every statement sent to the server.
  void Conta0() {
    if (SulServer()) dati::SostituisciIstruzioneProva(0);
    else VfsGuasto::Istanza().Disarma();
  }
  long Contati() { return SulServer() ? dati::IstruzioniInviateProva() : VfsGuasto::Istanza().Contate(); }

  // The clean run from the source shown: what the tables hold before and
  // after it, the copy's number, the points its second step counted.
  struct Pulita {
    std::string prima, dopo, copia;
    long blocchi = 0, lavoro = 0, punti = 0;
  };
  Pulita Pulisci() {
    Pulita p;
    frmDdtTest& f = Sorgente();
    p.prima = Tabelle();
    p.blocchi = Blocchi();
    p.lavoro = Lavoro();
    PrimoPasso(f);
    EXPECT_EQ(f.ogComPag().oiFlagOpe(), 3) << Detti();
    Conta0();
    SecondoPasso(f);
    p.punti = Contati();
    EXPECT_TRUE(RigheAperte()) << Detti();
    ChiudiRighe();
    p.dopo = Tabelle();
    p.copia = f.txt(10).Text();
    EXPECT_NE(p.prima, p.dopo);
    EXPECT_EQ(Blocchi(), p.blocchi) << Detti();
    EXPECT_EQ(Lavoro(), p.lavoro) << Detti();
    return p;
  }

  // After a second step that failed: false when the copy stands all the
  // same (the fault met after its commit, or where the program goes on
  // without what failed), never told as deleted by another user. Otherwise
  // true, and the user was told the copy is not saved, reads no word of
  // another user, the window shows the source again, no working row nor
  // lock of the copy is left, the tables are as before; "Duplica" again in
  // the window then makes the clean run's one copy.
  bool NonSalvata(frmDdtTest& f, const Pulita& p, const std::string& punto) {
    const std::string detto = Detti();
    if (Tabelle() != p.prima || RigheAperte()) {
      EXPECT_FALSE(Detto(") è stato cancellato")) << detto;
      std::fprintf(stderr, "SALVATA %s | %s\n", punto.c_str(), detto.c_str());
      return false;
    }
    bool detta = false;
    for (const char* t : kNonSalvata) detta = detta || Detto(t);
    EXPECT_TRUE(detta) << "not told that the copy was not saved: " << detto;
    // One action, one message: the copy not saved, with its cause in it,
    // never the fault's raw error window before it.
    EXPECT_EQ(Detti(messaggi_).size(), 1u) << detto;
    EXPECT_FALSE(Detto("Errore(")) << detto;
    for (const char* t : kAltroUtente) EXPECT_FALSE(Detto(t)) << t << ": " << detto;
    EXPECT_EQ(f.ogComPag().oiFlagOpe(), 1) << detto;
    EXPECT_EQ(f.txt(20).Text(), "2026") << detto;
    EXPECT_EQ(f.txt(10).Text(), std::to_string(kDdtModificabile)) << detto;
    EXPECT_EQ(dati::LivelloTransWorkspace(), 0);
    EXPECT_EQ(Lavoro(), p.lavoro) << detto;
    EXPECT_EQ(Blocchi(), p.blocchi) << detto;
    EXPECT_TRUE(G().gsKeyRecLock.empty()) << G().gsKeyRecLock;
    std::fprintf(stderr, "NON SALVATA %s | %s\n", punto.c_str(), detto.c_str());
    return true;
  }
  void DiNuovo(frmDdtTest& f, const Pulita& p) {
    const std::string detto = Detti();
    messaggi_.clear();
    PrimoPasso(f);
    ASSERT_EQ(f.ogComPag().oiFlagOpe(), 3) << Detti();
    SecondoPasso(f);
    EXPECT_TRUE(RigheAperte()) << Detti();
    ChiudiRighe();
    EXPECT_EQ(f.txt(10).Text(), p.copia) << Detti();
    const std::string finale = Tabelle();
    EXPECT_TRUE(finale == p.dopo) << guasti::Differenza(p.dopo, finale) << "told at the fault: " << detto
                                  << "\ntold at the retry: " << Detti();
    EXPECT_EQ(Lavoro(), p.lavoro) << Detti();
    EXPECT_EQ(Blocchi(), p.blocchi) << Detti();
  }

  std::unique_ptr<dati::Connessione> diretta_;
  std::unique_ptr<DatabaseServer> riempito_;
  std::unique_ptr<dati::Connessione> riempitoConn_;
  std::unique_ptr<DiscoServerPieno> disco_;
};

// Every write of the file (which a transaction makes at its commit), every
// statement sent to the server, failing in turn.
TEST_P(DuplicaFallita, EveryPointOfTheSecondStepLeavesTheSourceShownAndNothingOfTheCopy) {
  Fresca();
  const std::vector<Guasto> guasti = Guasti();
  PreparaGuasti();
  const Pulita p = Pulisci();
  ASSERT_GT(p.punti, 0);
  for (const Guasto& g : guasti) {
    long nonSalvate = 0;
    for (long punto = 1; punto <= p.punti; ++punto) {
      const std::string dove = std::string(g.nome) + " al punto " + std::to_string(punto) + " di " +
                               std::to_string(p.punti);
      SCOPED_TRACE(dove);
      Fresca();
      PreparaGuasti();
      frmDdtTest& f = Sorgente();
      PrimoPasso(f);
      ASSERT_EQ(f.ogComPag().oiFlagOpe(), 3) << Detti();
      g.arma(punto);
      SecondoPasso(f);
      if (!g.disarma() || !NonSalvata(f, p, dove)) continue;
      ++nonSalvate;
      DiNuovo(f, p);
    }
    // The sweep met the step before its commit.
    EXPECT_GT(nonSalvate, 0) << g.nome;
  }
}

// Each insert of the copy refused by the database itself (a trigger of the
// test's): the header, the lock of the new DDT, the lines, their working
// copies, the expenses (the source has no level rows to copy). On the file the copy's statements never reach the disk
// before the commit: this is where each of them fails there.
TEST_P(DuplicaFallita, EachInsertOfTheCopyRefusedLeavesTheSourceShownAndNothingOfTheCopy) {
  Fresca();
  const Pulita p = Pulisci();
  for (const char* tabella : {"DdtTest", "LockGest", "DdtDett", "DdtDettApp", "DdtSpese"}) {
    SCOPED_TRACE(tabella);
    Fresca();
    const std::string t = vb::LCase(tabella);
    if (SulServer()) {
      diretta_->Esegui("CREATE FUNCTION rifiuta() RETURNS trigger LANGUAGE plpgsql AS "
                       "$$ BEGIN RAISE EXCEPTION 'riga rifiutata'; END $$");
      diretta_->Esegui("CREATE TRIGGER rifiuta BEFORE INSERT ON " + t + " FOR EACH ROW EXECUTE FUNCTION rifiuta()");
    } else {
      Lettore().Esegui("CREATE TRIGGER rifiuta BEFORE INSERT ON " + t +
                       " BEGIN SELECT RAISE(ABORT, 'riga rifiutata'); END");
    }
    frmDdtTest& f = Sorgente();
    PrimoPasso(f);
    ASSERT_EQ(f.ogComPag().oiFlagOpe(), 3) << Detti();
    SecondoPasso(f);
    if (SulServer()) diretta_->Esegui("DROP TRIGGER rifiuta ON " + t);
    else Lettore().Esegui("DROP TRIGGER rifiuta");
    EXPECT_TRUE(NonSalvata(f, p, tabella)) << Detti();
    DiNuovo(f, p);
  }
}

INSTANTIATE_TEST_SUITE_P(Motori, DuplicaFallita, ::testing::Values(Motore::SQLite, Motore::Server), NomeMotore);

}  // namespace
}  // namespace prova
