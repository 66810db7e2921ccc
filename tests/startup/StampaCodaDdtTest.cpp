// A DDT whose saved destination is a printer goes to that queue of the
// private CUPS server (scripts/cups.sh) with the saved tray and paper; the
// PDF stays beside. Without that server the test is skipped.
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Date.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/Schema.h"
#include "platform/stampa/Stampanti.h"
#include "support/CartellaTemp.h"
#include "tools/stampaddt/StampaDdt.h"

namespace {

// The attributes of the newest job of a queue, completed or not.
std::string AttributoUltimoLavoro(const std::string& coda, const char* nome) {
  cups_job_t* lavori = nullptr;
  const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &lavori, coda.c_str(), 0, CUPS_WHICHJOBS_ALL);
  int id = 0;
  for (int i = 0; i < n; ++i) id = std::max(id, lavori[i].id);
  cupsFreeJobs(n, lavori);
  if (id == 0) return "(nessun lavoro)";
  ipp_t* req = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
  const std::string uri = "ipp://localhost/jobs/" + std::to_string(id);
  ippAddString(req, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.c_str());
  ippAddString(req, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
  ipp_t* r = cupsDoRequest(CUPS_HTTP_DEFAULT, req, "/");
  std::string v;
  if (ipp_attribute_t* a = r ? ippFindAttribute(r, nome, IPP_TAG_ZERO) : nullptr) {
    char buf[512];
    ippAttributeString(a, buf, sizeof buf);
    v = buf;
  }
  ippDelete(r);
  return v;
}

}  // namespace

TEST(StampaCodaDdt, TheDdtGoesToTheSavedQueueWithTheSavedTrayAndPaper) {
  const char* s = std::getenv("CUPS_SERVER");
  if (!s || !*s || !std::getenv("DDT_CUPS_OUT")) GTEST_SKIP() << "server CUPS di prova assente (scripts/cups.sh start)";
  std::string errore;
  if (!stampa::ServizioRaggiungibile(errore, 2000)) GTEST_SKIP() << errore;
  prova::CartellaTemp dir("codaddt");
  // The whole company schema, the tables the DDT does not use empty: the
  // print reads them as tables without rows.
  const std::vector<dati::TabellaCat> tabelle = dati::SchemaDitta();
  dati::GestDatabase db;
  const std::string k = db.CreaDatabase(dir.Percorso("ditta.db"));
  dati::CreaSchema(db.Motore(k), tabelle);
  db.EseguiSql(k, "Insert into DdtTest (Anno, NumRif, Stato, NumDoc, RagSoc, TotMerce, TotIva, TotDocum) Values "
                  "(2026, 4, '', 0, 'Bianchi Ferramenta S.r.l.', 120, 26.4, 146.4)");
  db.EseguiSql(k, "Insert into DocDaElab (Utente, Programma, Anno, NumReg, Comando) Values "
                  "('mario', 'DDTW1', 2026, 4, 'S')");
  stampa::OpzioniStampa o;
  o.CodStampa = "StaDDT";
  o.oiStaVid = stampa::StaStampante;
  o.osNomeStampante = "Ufficio";
  o.ScriviOpzione("NumCassetto", 12, vb::Variant(4));
  o.ScriviOpzione("NumTipoCarta", 12, vb::Variant(11));
  const auto coda = stampaddt::LeggiCoda(db, k, "mario", "DDTW1");
  ASSERT_EQ(coda.size(), 1u);
  const auto e = stampaddt::StampaRichiesta(db, k, "mario", "DDTW1", 1, vb::Date::FromYmd(2026, 12, 10), o,
                                            dir.Percorso(""), coda[0], false);
  ASSERT_EQ(e.errore, "");
  EXPECT_EQ(AttributoUltimoLavoro("Ufficio", "job-name"), "DDT 2026/4");
  EXPECT_EQ(AttributoUltimoLavoro("Ufficio", "InputSlot"), "Manual");
  EXPECT_EQ(AttributoUltimoLavoro("Ufficio", "media"), "A5");
  EXPECT_TRUE(std::filesystem::exists(e.filePdf));
  db.ChiudiDatabase(k);
}
