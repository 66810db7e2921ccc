// The connection to the server cut after each of the print program's
// messages in turn while it prints a DDT for the first time: it connects,
// reads its queue, numbers the DDT and posts its movement under the DDT's
// lock with the PDF, and deletes the request. A clean run counts the
// messages; then, for each point, on a fresh copy of the demo company with
// the same request queued, the cable is cut right after that message
// (tests/support/ProxyTaglio.h), the network back at once or staying down
// until the print is asked again, or silent instead (the print then over
// within the engine's limit, set short here). At each point the tables are
// as before the print, as after it, or the DDT printed with its request
// still queued (told so); no lock is left; the user read the truth ("non riuscita"
// never for a print that was done, a failure never in silence, "Non è
// possibile sapere" only when the answer to the commit itself was lost and
// the network down kept the program from reading the DDT again); a PDF is
// left only for a DDT that holds its number; and the print asked again,
// once the cable is whole, leaves exactly the clean run's tables and the PDF.
//
// CTest runs a spread of points; DDT_TAGLIO_TUTTI=1 runs every point
// (scripts/taglio_server.sh), DDT_TAGLIO_PUNTI=3,17 only those.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/Globali.h"
#include "platform/dati/DittaDemo.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/MotoreOdbc.h"
#include "platform/dati/ServerDiProva.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Testo.h"
#include "support/CaricoCpu.h"
#include "support/CartellaTemp.h"
#include "support/DiscoServerPieno.h"
#include "support/FotoServer.h"
#include "support/ProxyTaglio.h"
#include "support/TenutaServer.h"
#include "support/SilenzioProva.h"
#include "tools/stampaddt/MovimentoDdt.h"
#include "tools/stampaddt/StampaDdt.h"

namespace prova {
namespace {

using namespace dati::demo;

const char* const kUtente = "mario";
const char* const kProgramma = "DDTW1";
const char* const kNonSo = "Non è possibile sapere";
// What the user may read of a print that was not done.
const char* const kNegativi[] = {"non riuscit", "non è stato", "non eseguit", "Non è possibile sapere"};
// What the user reads of a DDT printed whose request may have stayed queued.
const char* const kStampatoMa = "il DDT è stampato con il numero";
// The engine's limit on a silent server, short here (support/SilenzioProva.h).
int LimiteProva() { return prova::LimiteSilenzioProva(); }

class TaglioStampa : public ::testing::Test {
 protected:
  void SetUp() override {
    AzzeraGlobali();
    if (ConnessioneServer().empty()) GTEST_SKIP() << "DDT_PG_CONNECT non impostata: nessun server di prova";
    parametri_ = {{"Ditta.RagSoc", "Velnor Demo Srl"}, {"Ditta.PartIva", "04567890231"},
                  {"Mag.NumDecQta", "2"},              {"Mag.GesTaglie", "S"}};
    G().gfLeggiParam = [this](const std::string& nome, const vb::Variant& def) {
      auto it = parametri_.find(nome);
      return it == parametri_.end() ? def : vb::Variant(it->second);
    };
    proxy_ = std::make_unique<ProxyTaglio>(std::stoi(AttributoConnessione(ConnessioneServer(), "PORT")));
    modello_ = std::make_unique<ModelloDemo>();
  }
  void TearDown() override {
    diretta_.reset();
    server_.reset();
    modello_.reset();
    proxy_.reset();
    AzzeraGlobali();
  }

  // A fresh copy of the demo company with the print of the DDTs of coda_
  // queued, as the DDT program's "Stampa" leaves it, and an empty folder
  // for the PDFs.
  void Fresca() {
    diretta_.reset();
    server_ = std::make_unique<DatabaseServer>(modello_->Nome());
    diretta_ = server_->Apri(false);
    if (prepara_) prepara_();
    Accoda();
    cartella_ = dir_.Percorso("stampe" + std::to_string(++giro_));
    std::filesystem::create_directories(cartella_);
    messaggi_.clear();
  }

  // What the network does after the cut: back at once, down until the
  // print is asked again, silent until the program gives it up, or silent
  // until the print is over.
  enum class Rete { Torna, Giu, Muta, MutaFinoAllaFine };
  void Percorri(Rete rete);
  // The requests of coda_, asked in its order (a minute apart).
  void Accoda() {
    int minuto = 0;
    for (long numRif : coda_)
      diretta_->Esegui(
          std::string("Insert Into DocDaElab (Utente, Programma, Anno, NumReg, DataOraEvas, Comando) Values ('") +
          kUtente + "', '" + kProgramma + "', " + std::to_string(kAnno) + ", " + std::to_string(numRif) +
          ", '2026-12-10 10:" + std::to_string(10 + minuto++) + ":00', 'S')");
  }
  bool InCoda(long numRif) {
    return diretta_
               ->Interroga("SELECT count(*)::int FROM docdaelab WHERE anno = " + std::to_string(kAnno) +
                           " AND numreg = " + std::to_string(numRif))
               .righe.at(0)
               .at(0)
               .ToLong() > 0;
  }

  // The print program's run, as ddt-stampa does it: its own connection
  // (through the proxy), the queue read, each request printed, what failed
  // told to the user; the connection closed at the end. The run's start is
  // one action of the user's (dati::InizioAzioneUtente), each DDT one of its
  // own (stampaddt::AzioniStampa). `chiuse`: its connections found closed
  // once it is over (not while the network is still silent, which hides
  // their end from the proxy). `primaDellaCoda` runs once the queue is
  // read, `dopo` after each DDT: what the network does meanwhile.
  void Stampa(bool chiuse = true, const std::function<void()>& primaDellaCoda = {},
              const std::function<void(const stampaddt::Richiesta&)>& dopo = {}) {
    stampaddt::AzioniStampa azioni;
    G().goDbAzienda = std::make_shared<dati::GestDatabase>();
    dati::GestDatabase& db = *G().goDbAzienda;
    try {
      const std::string conn = db.ApriDatabase("", {.connessione = proxy_->Connessione(server_->Connessione())});
      G().gsConnAzienda = conn;
      stampaddt::LeggiImpostazioniMagazzino();
      stampa::OpzioniStampa o;
      o.CodStampa = "StaDDT";
      const auto coda = stampaddt::LeggiCoda(db, conn, kUtente, kProgramma);
      if (primaDellaCoda) primaDellaCoda();
      stampaddt::StampaCoda(azioni, db, conn, kUtente, kProgramma, 1, oggi_, o, cartella_, coda, {},
                            [&](const stampaddt::Richiesta& r, const stampaddt::Esito& e) {
                              if (!e.errore.empty())
                                messaggi_.push_back(stampaddt::MessaggioStampaFallita(r, e));
                              else if (!e.avviso.empty())
                                messaggi_.push_back(stampaddt::MessaggioAvvisoStampa(r, e));
                              if (dopo) dopo(r);
                            });
      db.ChiudiDatabase(conn);
    } catch (const vb::Errore& e) {
      messaggi_.push_back("Stampa dei DDT non riuscita:\r\n" + e.Description() + "\r\n\r\n" +
                          stampaddt::RestaInCoda(0));
    }
    azioni.Fine();
    G().goDbAzienda.reset();
    G().gsConnAzienda.clear();
    if (chiuse) {
      EXPECT_TRUE(proxy_->AttendiChiuse()) << "the print program's connections still open";
    }
  }

  std::string Foto() { return FotoServer(*diretta_); }
  // The clean run of the print on the company as it is: its messages, which
  // of them are COMMITs, the tables and the PDFs after it.
  struct CorsaPulita {
    long n;
    std::vector<long> commit;
    std::string dopo;
    std::vector<std::string> pdf;
  };
  CorsaPulita Pulita() {
    proxy_->Arma(0);
    Stampa();
    return {proxy_->Contati(), proxy_->Commit(), Foto(), Pdf()};
  }
  long Movimenti() { return diretta_->Interroga("SELECT count(*)::int FROM movmagtes").righe.at(0).at(0).ToLong(); }
  long Lock() { return diretta_->Interroga("SELECT count(*)::int FROM lockgest").righe.at(0).at(0).ToLong(); }
  std::vector<std::string> Pdf() const {
    std::vector<std::string> out;
    for (const auto& f : std::filesystem::directory_iterator(cartella_)) out.push_back(f.path().filename().string());
    return out;
  }
  // The DDT's printed number, 0 while it has none.
  long Numero(long numRif = kDdtModificabile) {
    const dati::Risultato r = diretta_->Interroga("SELECT coalesce(numdoc, 0)::int FROM ddttest WHERE anno = " +
                                                  std::to_string(kAnno) + " AND numrif = " + std::to_string(numRif));
    return r.righe.at(0).at(0).ToLong();
  }

  bool Detto(const std::string& parte) const { return DettoIn(messaggi_, parte); }
  std::string Detti() const { return InUnaRiga(messaggi_); }

  std::map<std::string, std::string> parametri_;
  CartellaTemp dir_{"taglio_stampa"};
  std::string cartella_;
  int giro_ = 0;
  std::vector<long> coda_{kDdtModificabile};  // the DDTs whose print is queued
  std::function<void()> prepara_;             // the company's own data of a test, on each fresh copy
  std::vector<std::string> messaggi_;
  std::unique_ptr<ProxyTaglio> proxy_;
  std::unique_ptr<ModelloDemo> modello_;
  std::unique_ptr<DatabaseServer> server_;
  std::unique_ptr<dati::Connessione> diretta_;
  const vb::Date oggi_ = vb::Date::FromYmd(2026, 12, 10);
};

// The sweep. Silent, the engine's limit is short and the print over
// within it: a failure told as the server's silence.
void TaglioStampa::Percorri(Rete rete) {
  const bool restaGiu = rete == Rete::Giu, silenzio = rete == Rete::Muta || rete == Rete::MutaFinoAllaFine;
  const int limiteMs = LimiteProva();
  struct Limite {
    int prima = dati::SilenzioServerMs();
    ~Limite() { dati::ImpostaSilenzioServerMs(prima); }
  } limite;
  if (silenzio) dati::ImpostaSilenzioServerMs(limiteMs);
  // The clean run.
  Fresca();
  const std::string prima = Foto();
  const long movimentiPrima = Movimenti();
  proxy_->Arma(0);
  Stampa();
  const long n = proxy_->Contati();
  const std::vector<long> commit = proxy_->Commit();
  const std::string dopo = Foto();
  const long numero = Numero();
  const std::vector<std::string> pdf = Pdf();
  ASSERT_TRUE(messaggi_.empty()) << Detti();
  ASSERT_GT(numero, 0);
  ASSERT_EQ(pdf.size(), 1u);
  ASSERT_EQ(Lock(), 0);
  ASSERT_EQ(Movimenti(), movimentiPrima + 1) << "the print posted no movement";
  // Printed, its request still queued: the clean run's tables with the row
  // of DocDaElab it started from.
  const std::string stampatoInCoda = [&] {
    Accoda();
    return Foto();
  }();

  // With the network down only the end differs (what the program can read
  // back): the spread there is thinner. Silent, each point waits for the
  // engine's limit: a few of them.
  for (long punto : silenzio ? PuntiSilenzio(n, commit) : PuntiTaglio(n, commit, 2, restaGiu ? 2 : 8)) {
    SCOPED_TRACE(std::string("stampa, ") + (silenzio ? "silenzio" : "taglio") + " al messaggio " +
                 std::to_string(punto) + " di " + std::to_string(n));
    Fresca();
    if (rete == Rete::MutaFinoAllaFine)
      proxy_->ArmaSilenzio(punto, {.perMs = std::max(30000, limiteMs * 15 / 4)});
    else if (silenzio)
      proxy_->ArmaSilenzio(punto, true);
    else
      proxy_->Arma(punto, restaGiu);
    const prova::CaricoCpu carico;
    const auto inizio = std::chrono::steady_clock::now();
    const bool finoAllaFine = rete == Rete::MutaFinoAllaFine;
    Stampa(!finoAllaFine);
    const long durata = static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - inizio).count());
    const auto [tagliato, ultimo, alCommit] = proxy_->Disarma();
    if (finoAllaFine) {
      EXPECT_TRUE(proxy_->AttendiChiuse()) << "the print program's connections still open";
    }
    const std::string detto = Detti();
    // Silent to the end after one of the goodbyes of its two connections,
    // the last messages: nothing comes after them to meet the silence.
    EXPECT_TRUE(tagliato || (finoAllaFine && punto >= n - 1)) << "fewer messages than the clean run";
    if (silenzio) {
      // One wait for the silent call, never the network's own timeouts; a
      // failure told as the server's silence, or as the connection lost
      // (the silence ends by closing every connection it met once the
      // program gives one up: one that waited on nothing meanwhile is then
      // found cut).
      // Silent to the end: one wait for the whole print, however many of
      // its calls meet the silence, then its quarter (docs/database.md).
      if (rete == Rete::MutaFinoAllaFine) {
        EXPECT_LE(durata, limiteMs + dati::CodaSilenzioServerMs() + 2000 * carico.Dilatazione()) << detto;
      } else {
        EXPECT_LE(durata, 3 * limiteMs + 2000 * carico.Dilatazione()) << detto;
      }
      if (!messaggi_.empty() && !Detto(kStampatoMa)) {
        EXPECT_TRUE(Detto("non ha risposto") || Detto("non risponde") ||
                    Detto("Connessione al server del database persa"))
            << detto;
      }
    }
    const std::string ora = Foto();
    const bool comePrima = ora == prima, comeDopo = ora == dopo, inCoda = ora == stampatoInCoda;
    EXPECT_TRUE(comePrima || comeDopo || inCoda) << "neither before nor after; last message: " << ultimo << "\n"
                                                 << DifferenzaFoto(dopo, ora) << "told: " << detto;
    EXPECT_EQ(Lock(), 0) << "a lock left; told: " << detto;
    if (comeDopo) {
      for (const char* p : kNegativi) {
        if (std::string(p) != kNonSo) {
          EXPECT_FALSE(Detto(p)) << "printed, yet told: " << detto;
        }
      }
    }
    if (comePrima) {
      EXPECT_FALSE(messaggi_.empty()) << "not printed, and nothing told";
      EXPECT_FALSE(Detto(kStampatoMa)) << "not printed, yet told it was: " << detto;
      EXPECT_TRUE(Pdf().empty()) << "a PDF of a DDT without its number: " << vb::Join(Pdf(), ", ");
    }
    // A DDT that holds its number has its page, unless the user was told
    // that whether it does cannot be known.
    if (Numero() > 0 && !Detto(kNonSo)) {
      EXPECT_EQ(Pdf(), pdf) << "numbered, its PDF not there; told: " << detto;
    }
    if (inCoda) {
      EXPECT_TRUE(Detto(kStampatoMa) || (restaGiu && alCommit && Detto(kNonSo)))
          << "printed and still queued, told: " << detto;
    }
    // With the network back at once the program can read whether its
    // commit went through, and says what it read; with the network down it
    // cannot know only when the answer to the commit itself was lost.
    if (Detto(kNonSo)) {
      EXPECT_TRUE((restaGiu || finoAllaFine) && alCommit) << "told it cannot know, the last message being " << ultimo
                                        << (alCommit ? " (the commit)" : "") << "; told: " << detto;
    }
    // The user, told the print failed or not all done, prints again.
    if (!comeDopo || !messaggi_.empty()) {
      messaggi_.clear();
      Stampa();
      EXPECT_TRUE(messaggi_.empty()) << "the print again: " << Detti();
    }
    const std::string finale = Foto();
    EXPECT_TRUE(finale == dopo) << "the retry is not the clean run; last message at the cut: " << ultimo << "\n"
                                << DifferenzaFoto(dopo, finale) << "told at the cut: " << detto
                                << "\ntold at the retry: " << Detti();
    EXPECT_EQ(Lock(), 0);
    EXPECT_EQ(Pdf(), pdf);
    std::fprintf(stderr, "%s stampa%s %ld/%ld %ldms [%s] %s | %s | ripetuto: %s\n", silenzio ? "SILENZIO" : "TAGLIO",
                 restaGiu ? " (rete giù)" : "", punto, n, silenzio ? durata : 0L, ultimo.substr(0, 60).c_str(),
                 comePrima ? "prima" : comeDopo ? "dopo" : inCoda ? "in coda" : "ALTRO", detto.c_str(),
                 finale == dopo ? "ok" : "DIVERSO");
  }
}

TEST_F(TaglioStampa, TheFirstPrintWithItsPosting) { Percorri(Rete::Torna); }

// Two DDTs in the queue, each its own unit of work: a cut in the first one's
// print leaves the second to the connection taken up again. At each point
// every DDT is either printed (with its PDF, told as such when its request
// stayed) or not printed (queued, no PDF, and its failure told), no lock
// stays, and the print asked again leaves the clean run's tables.
TEST_F(TaglioStampa, TwoDdtsInTheQueue) {
  // A DDT whose print failed prints at the retry, after the other: the
  // numbers (and the movements') then go in that order, as a clean run of
  // the queue the other way round gives them.
  coda_ = {kDdtInterno, kDdtModificabile};
  Fresca();
  Stampa();
  ASSERT_TRUE(messaggi_.empty()) << Detti();
  const std::string dopoAlContrario = Foto();
  coda_ = {kDdtModificabile, kDdtInterno};
  Fresca();
  const auto [n, commit, dopo, pdf] = Pulita();
  ASSERT_TRUE(messaggi_.empty()) << Detti();
  ASSERT_EQ(pdf.size(), 2u);
  ASSERT_EQ(commit.size(), 2u);
  for (long punto : PuntiTaglio(n, commit, 2, 4)) {
    SCOPED_TRACE("due DDT, taglio al messaggio " + std::to_string(punto) + " di " + std::to_string(n));
    Fresca();
    proxy_->Arma(punto);
    Stampa();
    const auto [tagliato, ultimo, alCommit] = proxy_->Disarma();
    const std::string detto = Detti();
    EXPECT_TRUE(tagliato) << "fewer messages than the clean run";
    EXPECT_EQ(Lock(), 0) << "a lock left; told: " << detto;
    EXPECT_FALSE(Detto(kNonSo)) << "the network back, yet told it cannot know: " << detto;
    const std::vector<std::string> scritti = Pdf();
    for (long numRif : coda_) {
      const std::string ddt = "DDT " + std::to_string(kAnno) + "/" + std::to_string(numRif);
      const long numero = Numero(numRif);
      const bool pdfScritto =
          std::find(scritti.begin(), scritti.end(), "DDT_" + std::to_string(kAnno) + "_" + std::to_string(numero) +
                                                        ".pdf") != scritti.end();
      const bool toldFailed = Detto("Stampa del " + ddt + " non riuscita") || Detto("Stampa dei DDT non riuscita");
      if (numero == 0) {
        EXPECT_TRUE(InCoda(numRif)) << ddt << " not printed and out of the queue; told: " << detto;
        EXPECT_TRUE(toldFailed) << ddt << " not printed, and not told; told: " << detto;
      } else {
        EXPECT_TRUE(pdfScritto) << ddt << " numbered " << numero << " without its PDF; told: " << detto;
        if (InCoda(numRif)) {
          EXPECT_TRUE(Detto(kStampatoMa + std::string(" ") + std::to_string(numero)))
              << ddt << " printed and still queued; told: " << detto;
        } else {
          EXPECT_FALSE(toldFailed) << ddt << " printed, yet told: " << detto;
        }
      }
    }
    if (!messaggi_.empty() || Foto() != dopo) {
      messaggi_.clear();
      Stampa();
      EXPECT_TRUE(messaggi_.empty()) << "the print again: " << Detti();
    }
    const std::string finale = Foto();
    EXPECT_TRUE(finale == dopo || finale == dopoAlContrario) << "the retry is not the clean run; last message at the cut: " << ultimo << "\n"
                                << DifferenzaFoto(dopo, finale) << "told at the cut: " << detto
                                << "\ntold at the retry: " << Detti();
    EXPECT_EQ(Lock(), 0);
    EXPECT_EQ(Pdf(), pdf);
    std::fprintf(stderr, "TAGLIO due DDT %ld/%ld [%s] %s | ripetuto: %s\n", punto, n, ultimo.substr(0, 60).c_str(),
                 detto.c_str(), finale == dopo || finale == dopoAlContrario ? "ok" : "DIVERSO");
  }
}
TEST_F(TaglioStampa, TheFirstPrintWithItsPostingTheNetworkStayingDown) { Percorri(Rete::Giu); }

// Three DDTs in the queue, the server silent from the first one's first
// statement and back once the first is over, well past the quarter of the
// limit that the first one's silence leaves: each DDT is an action of its
// own, so the second tries the server again and prints, and the third with
// it; only the first is told not printed, its request still queued.
TEST_F(TaglioStampa, AServerBackAfterTheFirstDdtOfTheQueuePrintsTheOthers) {
  struct Limite {
    int prima = dati::SilenzioServerMs();
    ~Limite() { dati::ImpostaSilenzioServerMs(prima); }
  } limite;
  dati::ImpostaSilenzioServerMs(LimiteProva());
  coda_ = {kDdtModificabile, kDdtInterno, kDdtStampato};
  Fresca();
  const long stampatoPrima = Numero(kDdtStampato);
  ASSERT_GT(stampatoPrima, 0);
  Stampa(
      true, [&] { proxy_->ArmaSilenzio(1); },
      [&](const stampaddt::Richiesta& r) {
        if (r.numRif != kDdtModificabile) return;
        // The first DDT's whole wait, and its quarter, over: a run that
        // still counted as one action would now give the server up at once.
        const auto fineAttesa = proxy_->InizioSilenzio() + std::chrono::milliseconds(dati::SilenzioServerMs()) +
                                std::chrono::milliseconds(dati::CodaSilenzioServerMs());
        while (std::chrono::steady_clock::now() < fineAttesa) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        proxy_->Riprendi();
      });
  const std::string detto = Detti();
  EXPECT_TRUE(proxy_->Tagliato()) << "the network never went silent";
  EXPECT_EQ(Numero(kDdtModificabile), 0) << detto;
  EXPECT_TRUE(InCoda(kDdtModificabile)) << detto;
  EXPECT_TRUE(Detto("Stampa del DDT " + std::to_string(kAnno) + "/" + std::to_string(kDdtModificabile) +
                    " non riuscita"))
      << detto;
  EXPECT_GT(Numero(kDdtInterno), 0) << detto;
  EXPECT_FALSE(InCoda(kDdtInterno)) << detto;
  EXPECT_EQ(Numero(kDdtStampato), stampatoPrima) << detto;
  EXPECT_FALSE(InCoda(kDdtStampato)) << detto;
  EXPECT_EQ(messaggi_.size(), 1u) << detto;
  EXPECT_EQ(Pdf().size(), 2u) << vb::Join(Pdf(), ", ");
  EXPECT_EQ(Lock(), 0) << detto;
}

TEST_F(TaglioStampa, TheFirstPrintWithItsPostingOnASilentServer) { Percorri(Rete::Muta); }

// The same for a DDT of fifty lines (its plain line copied), whose posting
// walks fifty stock rows: one wait however many rows are left.
TEST_F(TaglioStampa, ThePostingOfFiftyLinesWaitsOnceOnAServerThatStaysSilent) {
  prepara_ = [this] {
    const std::string ddt = "anno = " + std::to_string(kAnno) + " AND numrif = " + std::to_string(kDdtModificabile);
    diretta_->Esegui("CREATE TEMP TABLE riga_prova AS SELECT * FROM ddtdett WHERE " + ddt + " AND rigliv = 3");
    for (int riga = 10; riga < 57; ++riga) {
      diretta_->Esegui("UPDATE riga_prova SET rigliv = " + std::to_string(riga) + ", rigdet = " + std::to_string(riga));
      diretta_->Esegui("INSERT INTO ddtdett SELECT * FROM riga_prova");
    }
    diretta_->Esegui("DROP TABLE riga_prova");
    ASSERT_EQ(diretta_->Interroga("SELECT count(*)::int FROM ddtdett WHERE " + ddt).righe.at(0).at(0).ToLong(), 50);
  };
  Percorri(Rete::MutaFinoAllaFine);
}

// The server silent from a point until the print is over: the print, one
// action of the user's, answers within the limit and its quarter.
TEST_F(TaglioStampa, TheFirstPrintWithItsPostingWaitsOnceOnAServerThatStaysSilent) {
  Percorri(Rete::MutaFinoAllaFine);
}

// Another session (psql, as another user's program) takes the DDT's tables
// right after a message of the print (a spread of them, and just before
// and after its commit; every one with DDT_TAGLIO_TUTTI=1) and keeps them four times and a half
// the limit: the print, one action, answers within the limit and its
// quarter, telling the hold by who holds it, never as a server that
// stopped answering; a DDT printed is not told as not printed; once the
// hold is let go, the print asked again leaves the clean run's tables.
TEST_F(TaglioStampa, TheFirstPrintWithItsPostingMeetingTablesHeldByAnotherSession) {
  const int limiteMs = LimiteProva();
  struct Limite {
    int prima = dati::SilenzioServerMs();
    ~Limite() { dati::ImpostaSilenzioServerMs(prima); }
  } limite;
  dati::ImpostaSilenzioServerMs(limiteMs);
  Fresca();
  const std::string prima = Foto();
  const auto [n, commit, dopo, pdf] = Pulita();
  ASSERT_TRUE(messaggi_.empty()) << Detti();
  ASSERT_FALSE(commit.empty());
  std::set<long> punti;
  if (std::getenv("DDT_TAGLIO_PUNTI") || std::getenv("DDT_TAGLIO_TUTTI")) {
    for (long k : PuntiTaglio(n, commit, 2)) punti.insert(k);
  } else {
    // Its one commit comes at the end: the reads and writes before it too.
    for (long k : {n / 4, n / 2, 3 * n / 4, commit.front() - 1, commit.front() + 1})
      if (k >= 1 && k <= n) punti.insert(k);
  }
  for (long punto : punti) {
    SCOPED_TRACE("stampa, tabelle tenute dal messaggio " + std::to_string(punto) + " di " + std::to_string(n));
    Fresca();
    auto osserva = server_->Apri(false);
    TenutaServer tenuta(server_->Connessione(), *osserva);
    // psql ready at its gate before the print: only the hold itself is
    // taken at the point, while the program waits on the server.
    ASSERT_TRUE(tenuta.Prepara({"LOCK TABLE lockgest, ddttest, ddtdett, ddtdettapp IN ACCESS EXCLUSIVE MODE"},
                               limiteMs * 9 / 2))
        << "psql did not start";
    bool presa = false;
    proxy_->ArmaDopoMessaggio(punto, [&] { presa = tenuta.Prendi(); });
    const prova::CaricoCpu carico;
    Stampa();
    const long durata = static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - tenuta.Inizio())
            .count());
    const auto taglio = proxy_->Disarma();
    const std::string detto = Detti();
    EXPECT_TRUE(taglio.avvenuto) << "fewer messages than the clean run";
    EXPECT_TRUE(presa) << "the other session did not take its hold";
    EXPECT_LE(durata, limiteMs + dati::CodaSilenzioServerMs() + 2000 * carico.Dilatazione()) << detto;
    for (const char* p : {"non risponde", "smesso di rispondere", "torni raggiungibile", "non ha risposto per",
                          "Connessione al server del database persa"})
      EXPECT_FALSE(Detto(p)) << "held data told as a server that stopped: " << detto;
    if (!messaggi_.empty()) {
      EXPECT_TRUE(Detto("in uso da «psql»") || Detto("in uso da un'altra sessione del server"))
          << "the hold not named: " << detto;
    }
    tenuta.Rilascia();
    const std::string ora = Foto();
    if (ora == dopo) {
      for (const char* p : kNegativi) EXPECT_FALSE(Detto(p)) << "printed, yet told: " << detto;
    }
    if (ora == prima) {
      EXPECT_FALSE(messaggi_.empty()) << "not printed, and nothing told";
    }
    if (ora != dopo || !messaggi_.empty()) {
      messaggi_.clear();
      Stampa();
      EXPECT_TRUE(messaggi_.empty()) << "the print again: " << Detti();
    }
    const std::string finale = Foto();
    EXPECT_TRUE(finale == dopo) << DifferenzaFoto(dopo, finale) << "told at the hold: " << detto
                                << "\ntold at the retry: " << Detti();
    EXPECT_EQ(Lock(), 0);
    EXPECT_EQ(Pdf(), pdf);
    std::fprintf(stderr, "TENUTA stampa %ld/%ld %ldms %s | %s\n", punto, n, durata,
                 ora == prima ? "prima" : ora == dopo ? "dopo" : "ALTRO", detto.c_str());
  }
}

// The answer to the commit lost, and the network still down when the print
// program would read the DDT again: it cannot know whether the DDT took its
// number. It says so, never that it did or did not; no lock stays; once
// the network is back the print asked again leaves the clean run's tables
// and the DDT's PDF.
TEST_F(TaglioStampa, ACommitWhoseAnswerIsLostWithTheNetworkDownSaysItCannotKnow) {
  Fresca();
  proxy_->Arma(0);
  Stampa();
  ASSERT_TRUE(messaggi_.empty()) << Detti();
  const std::vector<long> commit = proxy_->Commit();
  ASSERT_FALSE(commit.empty());
  const std::string dopo = Foto();
  const std::vector<std::string> pdf = Pdf();

  Fresca();
  proxy_->Arma(commit.back(), true);
  Stampa();
  ASSERT_TRUE(proxy_->Tagliato());
  ASSERT_TRUE(proxy_->TaglioAlCommit()) << proxy_->MessaggioAlTaglio();
  proxy_->Arma(0);
  const std::string detto = Detti();
  EXPECT_TRUE(Detto(kNonSo)) << detto;
  EXPECT_FALSE(Detto(kStampatoMa)) << detto;
  EXPECT_FALSE(Detto("non è stato numerato")) << detto;
  EXPECT_EQ(Lock(), 0);

  messaggi_.clear();
  Stampa();
  EXPECT_TRUE(messaggi_.empty()) << Detti();
  const std::string finale = Foto();
  EXPECT_TRUE(finale == dopo) << DifferenzaFoto(dopo, finale);
  EXPECT_EQ(Pdf(), pdf);
  EXPECT_EQ(Lock(), 0);
}

// The DDT's row held by another user's session (FOR UPDATE): the print is
// refused in Italian naming who holds it, nothing of it stored and its
// request still queued; once the row is let go the print asked again is
// the clean run.
TEST_F(TaglioStampa, ARowHeldByAnotherSessionIsToldWithWhoHoldsIt) {
  Fresca();
  proxy_->Arma(0);
  Stampa();
  ASSERT_TRUE(messaggi_.empty()) << Detti();
  const std::string dopo = Foto();

  const int attesa = dati::AttesaBloccoServerMs();
  dati::ImpostaAttesaBloccoServerMs(300);
  struct Ripristina {
    int ms;
    ~Ripristina() {
      dati::ImpostaAttesaBloccoServerMs(ms);
      dati::ImpostaNomeSessioneServer("");
    }
  } ripristina{attesa};
  Fresca();
  const std::string prima = Foto();
  dati::ImpostaNomeSessioneServer("ddt anna@T02");
  auto anna = server_->Apri(false);
  dati::ImpostaNomeSessioneServer("");
  anna->IniziaTransazione();
  anna->Esegui("SELECT * FROM ddttest WHERE anno = " + std::to_string(kAnno) +
               " AND numrif = " + std::to_string(kDdtModificabile) + " FOR UPDATE");
  Stampa();
  EXPECT_TRUE(Detto("in uso da «ddt anna@T02» (utente del server ")) << Detti();
  if (Detto("canceling statement")) {
    EXPECT_TRUE(Detto("(messaggio del server: \"canceling statement")) << Detti();
  }
  EXPECT_EQ(Foto(), prima) << Detti();
  EXPECT_EQ(Lock(), 0);

  anna->AnnullaTransazione();
  messaggi_.clear();
  Stampa();
  EXPECT_TRUE(messaggi_.empty()) << Detti();
  const std::string finale = Foto();
  EXPECT_TRUE(finale == dopo) << DifferenzaFoto(dopo, finale);
}

// The DDT's lock refused by the server for a reason of its own (its user's
// rights on the lock table taken away, a trigger refusing it, its disk full
// where the lock table lives): nobody holds the DDT, so the print is told that reason, never
// "in uso"; nothing of it stored, no lock left; the cause gone, the print
// asked again is the clean run.
TEST_F(TaglioStampa, ALockTheServerRefusesForItsOwnReasonIsNoDdtInUse) {
  Fresca();
  proxy_->Arma(0);
  Stampa();
  ASSERT_TRUE(messaggi_.empty()) << Detti();
  const std::string dopo = Foto();

  struct Caso {
    const char* nome;
    std::function<std::function<void()>()> guasta;  // the fault made; what takes it away
    const char* detto;
  };
  std::unique_ptr<DiscoServerPieno> pieno;
  const Caso casi[] = {
      {"permessi",
       [&] {
         diretta_->Esegui("REVOKE INSERT ON lockgest FROM CURRENT_USER");
         return std::function<void()>([&] { diretta_->Esegui("GRANT INSERT ON lockgest TO CURRENT_USER"); });
       },
       "Permesso negato dal server del database"},
      // Any other refusal (here a trigger of the server's administrator):
      // its own words.
      {"rifiuto",
       [&] {
         diretta_->Esegui(
             "CREATE FUNCTION ddt_rifiuta() RETURNS trigger LANGUAGE plpgsql AS "
             "$$ BEGIN RAISE EXCEPTION 'lockgest in manutenzione'; END $$");
         diretta_->Esegui("CREATE TRIGGER ddt_rifiuta BEFORE INSERT ON lockgest FOR EACH ROW EXECUTE FUNCTION ddt_rifiuta()");
         return std::function<void()>([&] { diretta_->Esegui("DROP TRIGGER ddt_rifiuta ON lockgest"); });
       },
       "lockgest in manutenzione"},
      {"disco pieno",
       [&] {
         pieno = std::make_unique<DiscoServerPieno>(*diretta_, std::vector<std::string>{"lockgest"});
         return std::function<void()>([&] { pieno.reset(); });
       },
       "Spazio su disco insufficiente sul server del database"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    Fresca();
    if (std::string(c.nome) == "disco pieno" && !DiscoServerPieno::Disponibile(*diretta_)) {
      std::fprintf(stderr, "no small tablespace (scripts/pg.sh started as root): full disk not tried\n");
      continue;
    }
    const std::string prima = Foto();
    const std::function<void()> togli = c.guasta();
    messaggi_.clear();
    Stampa();
    EXPECT_TRUE(Detto(c.detto)) << Detti();
    EXPECT_FALSE(Detto("in uso") || Detto("bloccat")) << Detti();
    EXPECT_EQ(Foto(), prima) << Detti();
    EXPECT_EQ(Lock(), 0);
    togli();
    messaggi_.clear();
    Stampa();
    EXPECT_TRUE(messaggi_.empty()) << Detti();
    const std::string finale = Foto();
    EXPECT_TRUE(finale == dopo) << DifferenzaFoto(dopo, finale);
  }
}

// The first print with its posting, the server refusing one statement
// after another for a reason of its own (dati::SostituisciIstruzioneProva:
// a statement cancelled, a table its user has no rights on, the session
// ended): the print
// is stored whole or not at all, its PDF with it; never told as a DDT in
// use or held by another; told as the fault when not stored; the print
// asked again is the clean run.
TEST_F(TaglioStampa, TheFirstPrintMeetingTheServersFaults) {
  auto prepara = [&] {
    Fresca();
    TabelleDeiGuasti(*diretta_, false);
  };
  prepara();
  const std::string prima = Foto();
  proxy_->Arma(0);
  dati::SostituisciIstruzioneProva(0);
  Stampa();
  const long n = dati::IstruzioniInviateProva();
  const std::string dopo = Foto();
  const std::vector<std::string> pdf = Pdf();
  ASSERT_TRUE(messaggi_.empty()) << Detti();
  ASSERT_GT(n, 0);
  struct Guasto {
    const char* nome;
    const char* istruzione;
    const char* detto;
  } guasti[] = {{"annullata", "SELECT pg_cancel_backend(pg_backend_pid()), pg_sleep(5)",
                 "Istruzione annullata dal server del database"},
                {"permessi", "UPDATE vietato.t SET x = 1", "Permesso negato dal server del database"},
                // The session ended as an administrator ends it: the server
                // answers, and takes a new one at once.
                {"sessione chiusa", "SELECT pg_terminate_backend(pg_backend_pid())",
                 "La sessione del programma sul server del database è stata chiusa"}};
  for (const Guasto& g : guasti) {
    for (long punto : PuntiTaglio(n, {}, 0, {.tratti = 10, .primi = 2})) {
      SCOPED_TRACE(std::string(g.nome) + " all'istruzione " + std::to_string(punto) + " di " + std::to_string(n));
      prepara();
      dati::SostituisciIstruzioneProva(punto, g.istruzione);
      Stampa();
      const bool incontrato = dati::IstruzioniInviateProva() >= punto;
      dati::SostituisciIstruzioneProva(0);
      EXPECT_TRUE(incontrato) << "fewer statements than the clean run";
      const std::string ora = Foto();
      const bool comePrima = ora == prima, comeDopo = ora == dopo;
      EXPECT_TRUE(comePrima || comeDopo) << DifferenzaFoto(dopo, ora) << Detti();
      EXPECT_FALSE(Detto("in uso") || Detto("bloccat")) << Detti();
      if (comePrima) {
        EXPECT_TRUE(Detto(g.detto)) << Detti();
        EXPECT_TRUE(Pdf().empty()) << Detti();
      }
      EXPECT_EQ(Lock(), 0) << Detti();
      for (const char* p : {"smesso di rispondere", "torni raggiungibile", "non risponde"})
        EXPECT_FALSE(Detto(p)) << "the server answers, yet told: " << Detti();
      std::fprintf(stderr, "GUASTO STAMPA %s %ld/%ld %s | %s\n", g.nome, punto, n,
                   comePrima ? "prima" : comeDopo ? "dopo" : "ALTRO", Detti().c_str());
      messaggi_.clear();
      Stampa();
      const std::string finale = Foto();
      EXPECT_TRUE(finale == dopo) << DifferenzaFoto(dopo, finale) << Detti();
      EXPECT_EQ(Pdf(), pdf) << Detti();
    }
  }
  // The print's posting commits as its very last statement: nothing the
  // print does after its commit can fail and be told as the print not
  // made. Work added after it must be swept as the header's actions are
  // (TaglioServer.*FailingAfter*).
  prepara();
  dati::SostituisciIstruzioneProva(0);
  Stampa();
  EXPECT_EQ(dati::IstruzioniAllaPrimaConfermaProva(), dati::IstruzioniInviateProva());
}

}  // namespace
}  // namespace prova
