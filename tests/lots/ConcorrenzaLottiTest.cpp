// Two programs at once on one lot, as two users saving their lot rows: one
// unloads the last 5 of the lot on a DDT while the other loads 5 into it by
// a warehouse movement. Each save evaluates the lot's state from its stock
// inside its transaction, then writes its row; whatever the order, the lot
// ends open (5 left), never closed from a stock read before the other's
// commit. Real processes, on a SQLite file and on the test server.
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "common/Globali.h"
#include "common/utilprg.h"
#include "lots/UtilLotto.h"
#include "platform/dati/DittaDemo.h"
#include "platform/dati/GestRecordset.h"
#include "platform/dati/Schema.h"
#include "platform/dati/ServerDiProva.h"
#include "lots/DittaDemoMotori.h"
#include "services/DittaProva.h"
#include "support/Processi.h"

namespace {

namespace demo = dati::demo;
using UtilLotto::ChiaveLotto;

const std::string W = demo::kMagCentrale;

class ConcorrenzaLotti : public prova::DittaDemoMotori {
 protected:
  static ChiaveLotto Lotto(const std::string& codice) {
    return {demo::kArticoloLotti, demo::kGruppoFornitori, demo::kMastroFornitori, demo::kFornitore2, codice, 1};
  }
  std::string RigaLotto(const std::string& tabella, long num, const std::string& lotto, const char* op, int qta) {
    return "Insert Into " + tabella +
           " (Anno, NumReg, RigLiv, Articolo, GruppoCliFor, MastroCliFor, ContoCliFor, Lotto, NrProgLotto, Qta,"
           " TipOpe) Values (2026, " + std::to_string(num) + ", 1, '" + demo::kArticoloLotti + "', '" +
           demo::kGruppoFornitori + "', '" + demo::kMastroFornitori + "', '" + demo::kFornitore2 + "', '" + lotto +
           "', 1, " + std::to_string(qta) + ", '" + op + "')";
  }
  std::string Carico(long num, const std::string& lotto, int qta) {
    Sql("Insert Into MovMagTes (Anno, NumReg, MagazzinoDest, MagCausale) Values (2026, " + std::to_string(num) +
        ", '" + W + "', 'CAR')");
    return RigaLotto("MovMagRintraccia", num, lotto, "C", qta);
  }
  std::string Stato(const std::string& lotto) {
    dati::GestRecordset rs;
    const std::string k =
        rs.ApriRecordset(*db_, conn_, "", "Select Chiuso from Lotti Where Lotto = '" + lotto + "'");
    const std::string s = rs.NessunRecord(k) ? "" : rs.LeggiCampo(k, "Chiuso").ToString();
    rs.ChiudiRecordset(k);
    return s;
  }
  // One save as the traceability window does it: the state with the row
  // pending, then the row, in one transaction. The pause between the two
  // is the time a user's save takes to write its row.
  int Salva(int partenza, const std::string& psTipOpe, const ChiaveLotto& l, int16_t anno, int32_t num,
            const std::string& escl, const std::string& insert) {
    char c;
    if (read(partenza, &c, 1) != 0) return 2;  // waits for the start: the write end closed
    ConnessionePropria(server_.get());  // as another program opens it
    utilprg::TransInizio();
    UtilLotto::AggStatoLotto(psTipOpe, psTipOpe == "S" ? W : "", psTipOpe == "C" ? W : "", l, anno, num, 1, escl,
                             5, "");
    usleep(20000);
    G().goDbAzienda->EseguiSql(G().gsConnAzienda, insert);
    utilprg::TransConferma();
    return 0;
  }

};

INSTANTIATE_TEST_SUITE_P(Motori, ConcorrenzaLotti, ::testing::Values(false, true),
                         [](const auto& i) { return i.param ? std::string("PostgreSQL") : std::string("SQLite"); });

TEST_P(ConcorrenzaLotti, AnUnloadOfTheLastFiveAndALoadOfFiveLeaveTheLotOpen) {
  for (int giro = 0; giro < 50; ++giro) {
    SCOPED_TRACE(giro);
    const std::string codice = "R" + std::to_string(giro);
    const long carico = 5000 + giro, ddt = 6000 + giro, secondo = 7000 + giro;
    Sql("Insert Into Lotti (Lotto, NrProgLotto, Articolo, GruppoCliFor, MastroCliFor, ContoCliFor, Chiuso) Values "
        "('" + codice + "', 1, '" + demo::kArticoloLotti + "', '" + demo::kGruppoFornitori + "', '" +
        demo::kMastroFornitori + "', '" + demo::kFornitore2 + "', 'A')");
    Sql(Carico(carico, codice, 5));
    Sql("Insert Into DdtTest (Anno, NumRif, MagazzProv) Values (2026, " + std::to_string(ddt) + ", '" + W + "')");
    const std::string riga2 = Carico(secondo, codice, 5);  // the head now, its row with the save
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    const ChiaveLotto l = Lotto(codice);
    const std::string scarico = RigaLotto("DdtRintraccia", ddt, codice, "S", 5);
    const pid_t a = prova::Figlio([&] { close(p[1]); return Salva(p[0], "S", l, 2026, ddt, "d", scarico); });
    const pid_t b = prova::Figlio([&] { close(p[1]); return Salva(p[0], "C", l, 2026, secondo, "m", riga2); });
    close(p[0]);
    close(p[1]);  // both start
    EXPECT_EQ(prova::Attendi(a), 0);
    EXPECT_EQ(prova::Attendi(b), 0);
    UtilLotto::GiacenzaLotto q;
    EXPECT_DOUBLE_EQ(UtilLotto::CalcGiacLotto(W, l, q).ToDouble(), 5);
    EXPECT_EQ(Stato(codice), "A");
    // and the state recomputed from the rows is the one stored
    UtilLotto::AggStatoLotto("S", W, "", l, 0, 0, 0, "", 0, "");
    EXPECT_EQ(Stato(codice), "A");
    if (HasFailure()) break;
  }
}

}  // namespace
