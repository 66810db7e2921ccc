// A DDT whose saved destination is a printer goes to that queue of the
// private CUPS server (scripts/cups.sh) with the saved tray and paper; the
// PDF stays beside. Without that server the test is skipped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/dati/GestDatabase.h"
#include "platform/dati/Schema.h"
#include "platform/linguaggio/Date.h"
#include "platform/stampa/Stampanti.h"
#include "support/CartellaTemp.h"
#include "support/LavoriCups.h"
#include "tools/stampaddt/StampaDdt.h"

using prova::AttributoUltimoLavoro;

namespace {

// A company of the whole schema (the tables the DDT does not use empty:
// the print reads them as tables without rows) holding DDT 2026/4, not
// printed, queued for print by mario.
std::string DdtInCoda(dati::GestDatabase& db, const prova::CartellaTemp& dir) {
  const std::string k = db.CreaDatabase(dir.Percorso("ditta.db"));
  dati::CreaSchema(db.Motore(k), dati::SchemaDitta());
  db.EseguiSql(k, "Insert into DdtTest (Anno, NumRif, Stato, NumDoc, RagSoc, TotMerce, TotIva, TotDocum) Values "
                  "(2026, 4, '', 0, 'Bianchi Ferramenta S.r.l.', 120, 26.4, 146.4)");
  db.EseguiSql(k, "Insert into DocDaElab (Utente, Programma, Anno, NumReg, Comando) Values "
                  "('mario', 'DDTW1', 2026, 4, 'S')");
  return k;
}

// The DDT's print options with its printer the queue of that name.
stampa::OpzioniStampa SullaStampante(const std::string& coda) {
  stampa::OpzioniStampa o;
  o.CodStampa = "StaDDT";
  o.oiStaVid = stampa::StaStampante;
  o.osNomeStampante = coda;
  return o;
}

}  // namespace

TEST(StampaCodaDdt, TheDdtGoesToTheSavedQueueWithTheSavedTrayAndPaper) {
  if (const std::string assente = prova::CupsAssente(); !assente.empty()) GTEST_SKIP() << assente;
  prova::CartellaTemp dir("codaddt");
  dati::GestDatabase db;
  const std::string k = DdtInCoda(db, dir);
  stampa::OpzioniStampa o = SullaStampante("Ufficio");
  o.ScriviOpzione("NumCassetto", 12, vb::Variant(4));
  o.ScriviOpzione("NumTipoCarta", 12, vb::Variant(11));
  const auto coda = stampaddt::LeggiCoda(db, k, "mario", "DDTW1");
  ASSERT_EQ(coda.size(), 1u);
  const auto e = stampaddt::StampaRichiesta(db, k, "mario", "DDTW1", 1, vb::Date::FromYmd(2026, 12, 10), o,
                                            dir.Percorso(""), coda[0], false);
  ASSERT_EQ(e.errore, "");
  EXPECT_EQ(AttributoUltimoLavoro("Ufficio", "job-name", "DDT 2026/4"), "DDT 2026/4");
  EXPECT_EQ(AttributoUltimoLavoro("Ufficio", "InputSlot", "DDT 2026/4"), "Manual");
  EXPECT_EQ(AttributoUltimoLavoro("Ufficio", "media", "DDT 2026/4"), "A5");
  EXPECT_TRUE(std::filesystem::exists(e.filePdf));
  db.ChiudiDatabase(k);
}

// A paused queue (cupsdisable) takes the DDT and keeps it: the DDT is
// printed and numbered, the request leaves the queue, and the result tells
// that the paper waits in the printer's queue, with the reason the
// administrator gave. The user reads it naming the DDT as every other print
// message does: by its number, its reference after. A queue of the test's
// own.
TEST(StampaCodaDdt, APausedQueueIsToldAndTheJobWaitsThere) {
  if (const std::string assente = prova::CupsAssente(); !assente.empty()) GTEST_SKIP() << assente;
  for (const std::string motivo : {"", "carta finita"}) {
    SCOPED_TRACE(motivo);
    prova::CodaDiProva propria("PausaDdt");
    ASSERT_TRUE(propria.Creata());
    const std::string& coda = propria.Nome();
    ASSERT_TRUE(propria.Pausa(true, motivo));
    prova::CartellaTemp dir("codaddt");
    dati::GestDatabase db;
    const std::string k = DdtInCoda(db, dir);
    stampa::OpzioniStampa o = SullaStampante(coda);
    const auto richieste = stampaddt::LeggiCoda(db, k, "mario", "DDTW1");
    ASSERT_EQ(richieste.size(), 1u);
    const auto e = stampaddt::StampaRichiesta(db, k, "mario", "DDTW1", 1, vb::Date::FromYmd(2026, 12, 10), o,
                                              dir.Percorso(""), richieste[0], false);
    ASSERT_EQ(e.errore, "");
    const std::string avviso = "La stampante " + coda + " è in pausa" +
                               (motivo.empty() ? std::string() : " con il motivo «" + motivo + "»") +
                               ": la stampa resta in coda e uscirà quando la stampante sarà riattivata";
    EXPECT_EQ(e.avviso, avviso);
    ASSERT_GT(e.numero, 0);
    EXPECT_EQ(stampaddt::MessaggioAvvisoStampa(richieste[0], e),
              "Stampa del DDT numero " + std::to_string(e.numero) + " (rif. 2026/4):\r\n" + avviso);
    EXPECT_EQ(AttributoUltimoLavoro(coda, "job-state"), "pending");
    EXPECT_TRUE(stampaddt::LeggiCoda(db, k, "mario", "DDTW1").empty());
    db.ChiudiDatabase(k);
  }
}

// A printer that takes the DDT's job and then fails it: the DDT keeps the
// number this print gave it, the user is told the DDT, its number and the
// printer, and the request stays queued, so that printing again sends the
// same number to the printer.
TEST(StampaCodaDdt, APrinterThatFailsTheJobItTookIsToldAndTheDdtPrintsAgainWithItsNumber) {
  if (const std::string assente = prova::CupsAssente(); !assente.empty()) GTEST_SKIP() << assente;
  prova::CodaDiProva guasta("GuastaDdt", true);
  ASSERT_TRUE(guasta.Creata());
  prova::CartellaTemp dir("codaddt");
  dati::GestDatabase db;
  const std::string k = DdtInCoda(db, dir);
  stampa::OpzioniStampa o = SullaStampante(guasta.Nome());
  auto richieste = stampaddt::LeggiCoda(db, k, "mario", "DDTW1");
  ASSERT_EQ(richieste.size(), 1u);
  const auto e = stampaddt::StampaRichiesta(db, k, "mario", "DDTW1", 1, vb::Date::FromYmd(2026, 12, 10), o,
                                            dir.Percorso(""), richieste[0], false);
  ASSERT_GT(e.numero, 0);
  EXPECT_EQ(e.motivo, stampaddt::Motivo::Stampante);
  const std::string numero = std::to_string(e.numero);
  EXPECT_EQ(e.errore.rfind("il DDT è stampato con il numero " + numero + " ma non è andato alla stampante: La stampante " +
                               guasta.Nome() + " ha preso il lavoro ma non è riuscita a stamparlo",
                           0),
            0u)
      << e.errore;
  const std::string detto = stampaddt::MessaggioStampaFallita(richieste[0], e);
  EXPECT_EQ(detto.rfind("Stampa del DDT numero " + numero + " (rif. 2026/4) non conclusa:", 0), 0u) << detto;
  EXPECT_NE(detto.find("Controllare che la stampante sia accesa e accetti lavori"), std::string::npos) << detto;
  // Queued again: the next print finds it, and the DDT its number.
  richieste = stampaddt::LeggiCoda(db, k, "mario", "DDTW1");
  ASSERT_EQ(richieste.size(), 1u);
  o.osNomeStampante = "Ufficio";
  const auto di_nuovo = stampaddt::StampaRichiesta(db, k, "mario", "DDTW1", 1, vb::Date::FromYmd(2026, 12, 10), o,
                                                   dir.Percorso(""), richieste[0], false);
  EXPECT_EQ(di_nuovo.errore, "");
  EXPECT_EQ(di_nuovo.numero, e.numero);
  EXPECT_TRUE(stampaddt::LeggiCoda(db, k, "mario", "DDTW1").empty());
  db.ChiudiDatabase(k);
}

// A queue its administrator closed to new jobs, and a printer never
// installed: the DDT is numbered, the user reads why the paper did not go,
// with the administrator's reason where one was given, and one advice that
// fits it (not to check that a printer never installed is on).
TEST(StampaCodaDdt, AClosedQueueOrAPrinterNotInstalledIsToldWithAdviceThatFits) {
  if (const std::string assente = prova::CupsAssente(); !assente.empty()) GTEST_SKIP() << assente;
  prova::CodaDiProva chiusa("ChiusaDdt");
  ASSERT_TRUE(chiusa.Creata());
  ASSERT_TRUE(chiusa.Rifiuta(true, "coda chiusa per inventario"));
  struct Caso {
    std::string coda, detto, consiglio, estraneo;
  };
  const std::vector<Caso> casi = {
      {chiusa.Nome(),
       "La stampante " + chiusa.Nome() +
           " non accetta lavori: sul servizio di stampa è stata chiusa ai nuovi lavori con il motivo «coda chiusa "
           "per inventario»",
       "Chiedere a chi gestisce le stampanti di riaprirla ai lavori", "disattivata"},
      {"MaiInstallata",
       "La stampante MaiInstallata non è installata sul servizio di stampa: sceglierne un'altra nelle opzioni di "
       "stampa",
       "Dopo averla scelta, stampare di nuovo.", "accesa"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.coda);
    prova::CartellaTemp dir("codaddt");
    dati::GestDatabase db;
    const std::string k = DdtInCoda(db, dir);
    stampa::OpzioniStampa o = SullaStampante(c.coda);
    const auto richieste = stampaddt::LeggiCoda(db, k, "mario", "DDTW1");
    ASSERT_EQ(richieste.size(), 1u);
    const auto e = stampaddt::StampaRichiesta(db, k, "mario", "DDTW1", 1, vb::Date::FromYmd(2026, 12, 10), o,
                                              dir.Percorso(""), richieste[0], false);
    ASSERT_GT(e.numero, 0);
    EXPECT_EQ(e.motivo, stampaddt::Motivo::Stampante);
    const std::string numero = std::to_string(e.numero);
    EXPECT_EQ(e.errore.rfind("il DDT è stampato con il numero " + numero + " ma non è andato alla stampante: " + c.detto,
                             0),
              0u)
        << e.errore;
    const std::string detto = stampaddt::MessaggioStampaFallita(richieste[0], e);
    EXPECT_EQ(detto.rfind("Stampa del DDT numero " + numero + " (rif. 2026/4) non conclusa:", 0), 0u) << detto;
    EXPECT_NE(detto.find(c.consiglio), std::string::npos) << detto;
    EXPECT_EQ(detto.find(c.estraneo), std::string::npos) << detto;
    EXPECT_EQ(stampaddt::LeggiCoda(db, k, "mario", "DDTW1").size(), 1u);
    db.ChiudiDatabase(k);
  }
}

// A print that fails at its PDF (its folder not there) is headed by what the
// DDT is: one printed before is named by the number it holds, and a reprint
// (print kind 2), which stores nothing, is told failed; a first print that
// numbers nothing, by its reference; a first print queued again after it
// numbered the DDT, unfinished. The request stays queued, nothing stored
// changes.
TEST(StampaCodaDdt, AFailedPrintIsHeadedByTheNumberTheDdtHolds) {
  struct Caso {
    const char* nome;
    int tipo;
    const char* stato;
    long numDoc;
    std::string intestazione;
    long numero;
  };
  const std::vector<Caso> casi = {
      {"ristampa", 2, "S", 24, "Stampa del DDT numero 24 (rif. 2026/4) non riuscita:\r\n", 24},
      {"ristampa di un DDT evaso", 2, "E", 24, "Stampa del DDT numero 24 (rif. 2026/4) non riuscita:\r\n", 24},
      {"prima stampa", 1, "", 0, "Stampa del DDT 2026/4 non riuscita:\r\n", 0},
      {"prima stampa già numerata", 1, "S", 24, "Stampa del DDT numero 24 (rif. 2026/4) non conclusa:\r\n", 24},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    prova::CartellaTemp dir("codaddt");
    dati::GestDatabase db;
    const std::string k = DdtInCoda(db, dir);
    db.EseguiSql(k, "Update DdtTest Set Stato = '" + std::string(c.stato) + "', NumDoc = " +
                        std::to_string(c.numDoc) + (c.numDoc > 0 ? ", DataDoc = '2026-12-01'" : ""));
    stampa::OpzioniStampa o;
    o.CodStampa = "StaDDT";
    o.oiStaVid = stampa::StaFile;
    o.FileName = dir.Percorso("manca/ddt.pdf");
    const auto richieste = stampaddt::LeggiCoda(db, k, "mario", "DDTW1");
    ASSERT_EQ(richieste.size(), 1u);
    const auto e = stampaddt::StampaRichiesta(db, k, "mario", "DDTW1", c.tipo, vb::Date::FromYmd(2026, 12, 10), o,
                                              dir.Percorso(""), richieste[0], false);
    EXPECT_EQ(e.motivo, stampaddt::Motivo::Pdf) << e.errore;
    EXPECT_EQ(e.numero, c.numero);
    const std::string detto = stampaddt::MessaggioStampaFallita(richieste[0], e);
    EXPECT_EQ(detto.rfind(c.intestazione, 0), 0u) << detto;
    EXPECT_NE(detto.find("cartella del file PDF"), std::string::npos) << detto;
    EXPECT_NE(detto.find("resta in coda"), std::string::npos) << detto;
    EXPECT_EQ(stampaddt::LeggiCoda(db, k, "mario", "DDTW1").size(), 1u);
    db.ChiudiDatabase(k);
  }
}
