// The level-row list editor asked to create the rows of every combination
// of a line whose article has two level groups of 20 elements (400 rows),
// headless, on a SQLite company: the form's load with the creation, each
// row started, priced from the lists and written through the line page,
// all in one transaction.
//
// Median of `giri` turns (default 3), rows per second reported. Fails when
// a creation takes 5 s or more or leaves other than 400 rows priced from
// the article's list (35.00).
//
//   bench_crealivelli [giri]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../BenchComune.h"
#include "common/Globali.h"
#include "levels/frmDDtDeLiv.h"
#include "platform/aiuti/AiutiDecodifica.h"
#include "platform/dati/DittaDemo.h"
#include "platform/menu/ContestoProgramma.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/GestRecordset.h"
#include "platform/dati/Schema.h"
#include "platform/ui/Headless.h"

namespace {

constexpr int kLato = 20;

class Riga : public ProtRigaLivelli {
 public:
  ParDettaglio par;
  ui::Form finestra{"frmBench"};
  const ParDettaglio& ParRiga() const override { return par; }
  std::string LivGruppo1() const override { return "B20A"; }
  std::string LivGruppo2() const override { return "B20B"; }
  std::string FlagLivLis() const override { return "0"; }
  std::string ArtGruppo() const override { return {}; }
  std::string ArtSottoGru() const override { return {}; }
  std::string SegnalGiac() const override { return "N"; }
  int16_t LivelliCrea() const override { return 1; }
  ui::Form& FormRiga() override { return finestra; }
  vb::Variant AggQtaPrzLivelli(double, double, const ScontiLivelli&) override { return std::string(); }
  void DopoGestLivelli() override {}
};

using bench::Ms;

long Righe(dati::GestDatabase& db, const std::string& conn, long rigLiv) {
  dati::GestRecordset rs;
  const std::string k = rs.ApriRecordset(
      db, conn, "", "Select count(*) as n from DdtLivApp Where Anno = 2026 And NumRif = 500 And ValUnitario = 35 And RigLiv = " +
          std::to_string(rigLiv));
  const long n = rs.LeggiCampo(k, "n").ToLong();
  rs.ChiudiRecordset(k);
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  const int giri = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  AzzeraGlobali();
  bench::DittaDemoFile ditta("bench_crealivelli");
  dati::GestDatabase& db = *ditta.db;
  const std::string& conn = ditta.conn;
  G().gsGesTaglie = "S";
  ui::HeadlessAttivo();
  // The editor decodes the level codes through the look-up library.
  auto aiuti = bench::Aiuti(ditta.db, conn);
  auto& m = db.Motore(conn);
  m.Esegui("Begin");
  bench::GruppiLivelli(m, "B20", kLato);
  m.Esegui("Commit");

  Riga riga;
  riga.par.osAnno = "2026";
  riga.par.osNumRif = "500";
  riga.par.osDataRif = "10/12/2026";
  riga.par.osMoneta = G().gsCodEuro;
  riga.par.osListino = dati::demo::kListinoVendita;
  riga.par.oiNumDecMon = 2;
  riga.par.oiNumDecMonGes = 2;
  riga.par.osNumDecMon = riga.par.osNumDecMonPers = "#,##0.00";
  riga.par.osNumDecMonGes = riga.par.osNumDecMonGesPers = "#,##0.00";
  riga.par.osPrzIvato = "N";

  std::vector<double> tempi;
  bool intere = true;
  for (int g = 0; g < giri; ++g) {
    const long rigLiv = g + 1;
    auto f = std::make_shared<frmDDtDeLiv>();
    f->ofrmRiga = &riga;
    f->osRigLiv = std::to_string(rigLiv);
    f->osArticolo = dati::demo::kArticoloTaglie;
    f->osUm = "PZ";
    const auto t0 = std::chrono::steady_clock::now();
    f->Load();
    const auto t1 = std::chrono::steady_clock::now();
    tempi.push_back(Ms(t1 - t0));
    const long n = Righe(db, conn, rigLiv);
    std::printf("turn %d: %ld rows, %.2f ms\n", g + 1, n, tempi.back());
    if (n != kLato * kLato) {
      std::printf("turn %d: %ld rows created\n", g + 1, n);
      intere = false;
    }
    f->ofrmRiga = nullptr;
    f->oiAbilRW = 0;
    try {
      f->Unload();
    } catch (...) {
    }
  }
  aiuti->ChiudiFinestre();
  G().goZelAiuto.reset();
  aiuti.reset();
  std::sort(tempi.begin(), tempi.end());
  const double med = tempi[tempi.size() / 2];
  std::printf("20 x 20 levels, %d rows created per turn, %d turns\n", kLato * kLato, giri);
  std::printf("  load + creation  median %8.2f ms (target < 5000 ms), %.0f rows/s\n", med,
              kLato * kLato / (med / 1000.0));
  if (!intere) std::printf("FAIL: a creation did not leave 400 rows\n");
  if (med >= 5000) std::printf("FAIL: creation over 5 s\n");
  return intere && med < 5000 ? 0 : 1;
}
