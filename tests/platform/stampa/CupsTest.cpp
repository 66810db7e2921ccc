// Prints on the private CUPS server the test script starts (scripts/cups.sh:
// queues "Ufficio" and "Magazzino" writing to files, trays and papers from
// their PPD): the job carries the tray and paper of the options, the
// queue's trays and papers come with the legacy codes, the default printer
// is the user's CUPS default. Without that server the tests are skipped.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/linguaggio/MsgBox.h"

#include "platform/stampa/OggettoStampa.h"
#include "platform/stampa/OpzioniStampa.h"
#include "platform/stampa/StampaLista.h"
#include "platform/stampa/Stampanti.h"
#include "support/CaricoCpu.h"
#include "support/CartellaTemp.h"
#include "support/LavoriCups.h"

namespace {

using prova::AttributoUltimoLavoro;

class Cups : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const std::string assente = prova::CupsAssente(); !assente.empty()) GTEST_SKIP() << assente;
    // The default printer a test sets stays in this test's folder.
    setenv("CUPS_SERVERROOT", dir_.Dir().c_str(), 1);
    setenv("HOME", dir_.Dir().c_str(), 1);
  }

  prova::CartellaTemp dir_{"cups"};
};

stampa::TabellaStampa Tabella() {
  stampa::TabellaStampa t;
  t.titolo = "Lista DDT";
  t.colonne = {{"Numero", 800, 1}, {"Cliente", 2400, 0}};
  for (int i = 1; i <= 30; ++i) t.righe.push_back({std::to_string(i), "Cliente " + std::to_string(i)});
  return t;
}

TEST_F(Cups, AListGoesToTheQueueWithTheTrayAndPaperOfItsOptions) {
  struct Caso {
    int cassetto, carta;
    std::string slot, media;
  };
  const std::vector<Caso> casi = {{4, 11, "Manual", "A5"}, {1, 9, "Upper", "A4"}, {2, 1, "Lower", "Letter"}};
  for (const Caso& c : casi) {
    stampa::OggettoStampa o;
    auto opz = std::make_shared<stampa::OpzioniStampa>();
    opz->oiStaVid = stampa::StaStampante;
    opz->osNomeStampante = "Ufficio";
    // A job name of this test's own: the queue is shared with the tests
    // beside it.
    opz->CodStampa = "StaCodaCups";
    opz->ScriviOpzione("NumCassetto", 12, vb::Variant(c.cassetto));
    opz->ScriviOpzione("NumTipoCarta", 12, vb::Variant(c.carta));
    o.SetogOpzSta(opz);
    std::string errore;
    ASSERT_TRUE(stampa::StampaTabella(o, Tabella(), {}, errore)) << errore;
    EXPECT_EQ(AttributoUltimoLavoro("Ufficio", "InputSlot", "StaCodaCups"), c.slot);
    EXPECT_EQ(AttributoUltimoLavoro("Ufficio", "media", "StaCodaCups"), c.media);
    EXPECT_EQ(AttributoUltimoLavoro("Ufficio", "job-name", "StaCodaCups"), "StaCodaCups");
  }
}

TEST_F(Cups, TheQueueTraysAndPapersCarryTheLegacyCodes) {
  std::vector<std::pair<int, std::string>> cassetti;
  for (const auto& s : stampa::CassettiCoda("Ufficio")) cassetti.push_back({s.codice, s.nome});
  // the PPD's order: automatic, upper, lower, manual, then an envelope feeder
  const std::vector<std::pair<int, std::string>> attesi = {
      {7, "Auto"}, {1, "Upper"}, {2, "Lower"}, {4, "Manual"}, {256 + 5, "envelope"}};
  EXPECT_EQ(cassetti, attesi);
  std::string attuale;
  std::vector<int> carte;
  for (const auto& s : stampa::CarteCoda("Ufficio", &attuale)) carte.push_back(s.codice);
  for (int c : {9, 1, 11}) EXPECT_NE(std::find(carte.begin(), carte.end(), c), carte.end()) << c;
  EXPECT_NE(std::find(carte.begin(), carte.end(), stampa::CodiceDaCarta(attuale)), carte.end()) << attuale;
}

TEST_F(Cups, TheCollectionIsTheQueuesAndThePdfPrinterAndTheDefaultIsTheUsersOwn) {
  std::vector<std::string> nomi;
  for (const auto& s : stampa::Printers()) nomi.push_back(s.DeviceName);
  ASSERT_GE(nomi.size(), 3u);
  EXPECT_EQ(nomi.back(), "PDFCreator");
  EXPECT_NE(std::find(nomi.begin(), nomi.end(), "Ufficio"), nomi.end());
  // [PrinterPorts]: driver and port, then two time-outs
  const std::string porte = stampa::ProfiloPortaStampante("ufficio");
  EXPECT_EQ(porte.rfind("Velnor Ufficio PDF,file://", 0), 0u) << porte;
  std::string errore;
  ASSERT_TRUE(stampa::ScriviPredefinita("Magazzino", errore)) << errore;
  EXPECT_EQ(stampa::LeggiDispositivo(stampa::ProfiloDispositivo()).nome, "Magazzino");
  ASSERT_TRUE(stampa::ScriviPredefinita("Ufficio", errore)) << errore;
  EXPECT_EQ(stampa::LeggiDispositivo(stampa::ProfiloDispositivo()).nome, "Ufficio");
  EXPECT_FALSE(stampa::ScriviPredefinita("Sparita", errore));
  EXPECT_EQ(errore, "La stampante Sparita non è installata");
}

TEST_F(Cups, AQueueGoneOrAServiceDownIsToldInBoundedTime) {
  stampa::OggettoStampa o;
  auto opz = std::make_shared<stampa::OpzioniStampa>();
  opz->oiStaVid = stampa::StaStampante;
  opz->osNomeStampante = "Sparita";
  o.SetogOpzSta(opz);
  std::string errore;
  EXPECT_FALSE(stampa::StampaTabella(o, Tabella(), {}, errore));
  // A queue never installed and one removed read alike: the program cannot
  // tell them apart.
  EXPECT_EQ(errore,
            "La stampante Sparita non è installata sul servizio di stampa: sceglierne un'altra nelle opzioni di stampa");
  // a server that does not answer: a port nobody listens on
  const std::string prima = std::getenv("CUPS_SERVER");
  setenv("CUPS_SERVER", "127.0.0.1:1", 1);
  cupsSetServer(nullptr);
  opz->osNomeStampante = "Ufficio";
  const prova::CaricoCpu carico;
  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_FALSE(stampa::StampaTabella(o, Tabella(), {}, errore));
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
  setenv("CUPS_SERVER", prima.c_str(), 1);
  cupsSetServer(nullptr);
  EXPECT_EQ(errore, "Il servizio di stampa (127.0.0.1:1) non risponde: controllare che CUPS sia attivo");
  EXPECT_LT(ms, 6000 * carico.Dilatazione());
}

// A queue paused (cupsdisable) takes the job and keeps it: the print says
// so instead of passing for done, and the job waits in the queue until the
// printer is started again. A queue of the test's own, so that no other
// test meets it paused.
TEST_F(Cups, APausedQueueIsToldAndItsJobWaits) {
  prova::CodaDiProva propria("Pausa");
  ASSERT_TRUE(propria.Creata());
  const std::string& coda = propria.Nome();
  std::vector<std::string> detti;
  const auto prima = vb::ImpostaGestoreMsgBox([&](const std::string& t, int, const std::string&) {
    detti.push_back(t);
    return static_cast<int>(vb::vbOK);
  });
  struct Gestore {
    vb::GestoreMsgBox g;
    ~Gestore() { vb::ImpostaGestoreMsgBox(g); }
  } ripristina{prima};
  const std::string atteso = "La stampante " + coda +
                             " è in pausa: la stampa resta in coda e uscirà quando la stampante sarà riattivata";
  for (const bool pausa : {true, false}) {
    SCOPED_TRACE(pausa ? "in pausa" : "attiva");
    ASSERT_TRUE(propria.Pausa(pausa));
    // the bare job: told through the notice
    stampa::LavoroStampa l;
    l.coda = coda;
    l.file = dir_.Percorso("lavoro.txt");
    dir_.Scrivi("lavoro.txt", "DDT\n");
    l.titolo = "Prova";
    l.grezzo = true;
    std::string errore, avviso = "?";
    ASSERT_TRUE(stampa::InviaLavoro(l, errore, &avviso)) << errore;
    EXPECT_EQ(avviso, pausa ? atteso : "");
    // a list printed there: the user reads it in a message
    detti.clear();
    stampa::OggettoStampa o;
    auto opz = std::make_shared<stampa::OpzioniStampa>();
    opz->oiStaVid = stampa::StaStampante;
    opz->osNomeStampante = coda;
    o.SetogOpzSta(opz);
    ASSERT_TRUE(stampa::StampaTabella(o, Tabella(), {}, errore)) << errore;
    EXPECT_EQ(detti, pausa ? std::vector<std::string>{atteso} : std::vector<std::string>{});
    if (pausa) {
      EXPECT_EQ(AttributoUltimoLavoro(coda, "job-state"), "pending");
    }
  }
  // Paused with a reason: the notice gives it.
  ASSERT_TRUE(propria.Pausa(true, "carta inceppata"));
  stampa::LavoroStampa l;
  l.coda = coda;
  l.file = dir_.Percorso("lavoro.txt");
  l.titolo = "Prova";
  l.grezzo = true;
  std::string errore, avviso;
  ASSERT_TRUE(stampa::InviaLavoro(l, errore, &avviso)) << errore;
  EXPECT_EQ(avviso, "La stampante " + coda +
                        " è in pausa con il motivo «carta inceppata»: la stampa resta in coda e uscirà quando la "
                        "stampante sarà riattivata");
  ASSERT_TRUE(propria.Pausa(false));
}

}  // namespace

// A job is followed to its end: a printer that takes it and then fails it
// (its backend gives up) fails the print with the printer named and the
// backend's own words after the Italian, and a queue that refuses jobs is
// told in Italian first, CUPS's words after in quotes. Queues of the test's
// own.
TEST_F(Cups, AJobTheQueueRefusesOrThePrinterFailsIsToldInItalian) {
  prova::CodaDiProva guasta("Guasta", true);
  ASSERT_TRUE(guasta.Creata());
  prova::CodaDiProva rifiuta("Rifiuta");
  ASSERT_TRUE(rifiuta.Creata());
  ASSERT_TRUE(rifiuta.Rifiuta(true));
  // Closed with a reason, and also paused: closed is what stops the job.
  prova::CodaDiProva chiusa("Chiusa");
  ASSERT_TRUE(chiusa.Creata());
  ASSERT_TRUE(chiusa.Rifiuta(true, "coda chiusa per inventario"));
  prova::CodaDiProva ferma("Ferma");
  ASSERT_TRUE(ferma.Creata());
  ASSERT_TRUE(ferma.Pausa(true));
  ASSERT_TRUE(ferma.Rifiuta(true, "toner da cambiare"));
  // Raw queues: the file goes to the backend as it is.
  const std::string pdf = dir_.Percorso("lavoro.txt");
  std::ofstream(pdf) << "Lavoro di prova\n";
  struct Caso {
    std::string coda, inizio, loro;
    stampa::CausaStampa causa;
  };
  const std::string chiusaAi = " non accetta lavori: sul servizio di stampa è stata chiusa ai nuovi lavori";
  const std::vector<Caso> casi = {
      {guasta.Nome(), "La stampante " + guasta.Nome() + " ha preso il lavoro ma non è riuscita a stamparlo",
       "«stampante guasta di prova»", stampa::CausaStampa::Stampante},
      // No reason given: the scheduler's own "Rejecting Jobs." is none.
      {rifiuta.Nome(), "La stampante " + rifiuta.Nome() + chiusaAi + " («", "is not accepting jobs",
       stampa::CausaStampa::Chiusa},
      {chiusa.Nome(), "La stampante " + chiusa.Nome() + chiusaAi + " con il motivo «coda chiusa per inventario» («",
       "is not accepting jobs", stampa::CausaStampa::Chiusa},
      {ferma.Nome(), "La stampante " + ferma.Nome() + chiusaAi + " con il motivo «toner da cambiare» («",
       "is not accepting jobs", stampa::CausaStampa::Chiusa},
      {"Sparita", "La stampante Sparita non è installata sul servizio di stampa", "", stampa::CausaStampa::NonInstallata},
  };
  for (const Caso& c : casi) {
    stampa::LavoroStampa l;
    l.coda = c.coda;
    l.file = pdf;
    l.titolo = "Lavoro di prova";
    std::string errore, avviso;
    stampa::CausaStampa causa = stampa::CausaStampa::Nessuna;
    EXPECT_FALSE(stampa::InviaLavoro(l, errore, {.avviso = &avviso, .causa = &causa})) << c.coda;
    EXPECT_EQ(errore.rfind(c.inizio, 0), 0u) << errore;
    EXPECT_NE(errore.find(c.loro), std::string::npos) << errore;
    EXPECT_EQ(errore.find("disattivata"), std::string::npos) << errore;
    EXPECT_EQ(errore.find("Rejecting"), std::string::npos) << errore;
    EXPECT_EQ(static_cast<int>(causa), static_cast<int>(c.causa)) << errore;
    EXPECT_EQ(avviso, "");
  }
}
