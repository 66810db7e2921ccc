// The reversal of warehouse movements of 1,000 level rows in all (detail
// rows of articles with 4 sizes each) on a SQLite company file: every row
// taken off the progressives and costs and deleted in a transaction of its
// own (RipriDdt::DisAggMovim, level rows then detail rows). In the same run
// twin movements are taken off bare through the data layer: per level row
// a transaction, the progressive and cost rows opened, edited and saved,
// the row deleted; per detail row (whose article has sizes: nothing to
// take off) a transaction deleting it, as the engine does. The rows are
// split into turns, an engine's movement and a twin each, taken in
// alternate order, so that a disk busy with others' syncs falls on both
// alike. Prints time per level row and the turns' ratios, of the wall
// time and of the CPU time; fails above 20 ms per row or when the median of
// the turns' CPU ratios passes twice the bare statements (the wall time is
// mostly the commits' syncs, the same number on both sides, and swings
// with the disk's other work).
//
// On the server the engine's turns are also weighed against the server's
// own time for their statements (its statement log, TempoServer.h): fails
// above twice when the engine is not faster than the bare statements
// either (the writes it prepares cost the server less than the same
// statements written out).
//
// With a scale the company is first grown around the movements
// (BenchCrescita.h: at 1, 50,000 more articles with their costs and
// progressives over four years, 100,000 other movements of 20 detail
// rows); the engine's statements of the first turn (not counted) are then
// explained on each engine, and the bench fails on one that reads a grown
// table whole or a whole year of it (BenchCrescita.h, LettureIntere).
//
//   bench_ripristino [level rows] [turns] [scale]   (default 1000, 6, 0)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>
#include <unistd.h>

#include "../BenchComune.h"
#include "../BenchCrescita.h"
#include "../TracciaSQLite.h"
#include "common/Globali.h"
#include "common/utilprg.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/GestRecordset.h"
#include "platform/dati/Schema.h"
#include "platform/linguaggio/Testo.h"
#include "platform/ui/Headless.h"
#include "stock/RipriDdt.h"

namespace {

using bench::Mediana;
using bench::TempoCpuMs;
using Orologio = std::chrono::steady_clock;
constexpr const char* kTaglie[4] = {"S", "M", "L", "XL"};

// Movements 1 to `movimenti`, each of `righe` level rows on the same
// articles.
void Riempi(dati::Connessione& m, int righe, int movimenti) {
  m.Esegui("Insert Into MagCausali (MagCausale, Descrizione, TipoMov, CarScar, Segno, Prov, Dest, QualeProgrQta,"
           " AggMedioCar, ValorizzScarico, AggMedioPon, AggCostoUlt, AcqVen) Values ('V', 'Vendita', 'N', 'S', '+',"
           " 'M', 'C', 0, 'N', 'S', 'S', 'N', 'V')");
  const int articoli = righe / 4;
  m.IniziaTransazione();
  for (int a = 0; a < articoli; ++a) {
    const std::string art = "ART" + std::to_string(10000 + a);
    m.Esegui("Insert Into Articoli (Articolo, ArtMag, LivGruppo1, FlagLivLis, ArtUM) Values (?, 'S', 'TG', 0, 'PZ')",
             {vb::Variant(art)});
    m.Esegui("Insert Into ArticoliCosti (Anno, Articolo, Livello1, Livello2, MedioPonderale, QtaVenduto, ValVenduto,"
             " ValVendutoLire) Values (2026, ?, '~ç~', '~ç~', 10, 100, 1000, 1000)",
             {vb::Variant(art)});
    for (const char* t : kTaglie)
      m.Esegui("Insert Into ArticoliProg (Anno, Magazzino, Articolo, Livello1, Livello2, QtaIniziale, QtaCarico,"
               " QtaScarico, ValScarico, ValScaricoLire, ValScaUC, ValScaUCLire) Values (2026, 'A', ?, ?, '~ç~', 0,"
               " 500, 200, 2000, 2000, 1600, 1600)",
               {vb::Variant(art), vb::Variant(t)});
    for (int mov = 1; mov <= movimenti; ++mov) {
      m.Esegui("Insert Into MovMagDett (Anno, NumReg, RigReg, RigLiv, Articolo, Qta, QtaAggMag, ValUnitario,"
               " ValTotale, ValLire, ValEuro, ValScarico, ValScaricoLire) Values (2026, ?, ?, ?, ?, 8, 8, 12, 96, 96,"
               " 96, 8, 8)",
               {vb::Variant(mov), vb::Variant(a + 1), vb::Variant(a + 1), vb::Variant(art)});
      for (const char* t : kTaglie)
        m.Esegui("Insert Into MovMagLiv (Anno, NumReg, RigLiv, Livello1, Livello2, Qta, QtaAggMag, ValUnitario,"
                 " ValTotale, ValLire, ValEuro, ValScarico, ValScaricoLire) Values (2026, ?, ?, ?, '~ç~', 2, 2, 12,"
                 " 24, 24, 24, 8, 8)",
                 {vb::Variant(mov), vb::Variant(a + 1), vb::Variant(t)});
    }
  }
  for (int mov = 1; mov <= movimenti; ++mov)
    m.Esegui("Insert Into MovMagTes (Anno, NumReg, DataReg, MagCausale, MagazzinoProv, MagazzinoDest, Moneta, Cambio)"
             " Values (2026, ?, '2026-05-01', 'V', 'A', 'C', 'Euro', 1)",
             {vb::Variant(mov)});
  m.ConfermaTransazione();
}

double Ms(Orologio::time_point a, Orologio::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

// The twin movement taken off bare: per level row one transaction, the
// progressive and the cost row opened, edited and saved, the row deleted;
// then per detail row one transaction deleting it.
void Nudo(dati::GestDatabase& db, const std::string& k, int mov) {
  dati::GestRecordset rs;
  const std::string kr = rs.ApriRecordset(
      db, k, "",
      "Select MovMagLiv.*, MovMagDett.Articolo from MovMagLiv Inner Join MovMagDett On MovMagDett.Anno = MovMagLiv.Anno"
      " And MovMagDett.NumReg = MovMagLiv.NumReg And MovMagDett.RigLiv = MovMagLiv.RigLiv Where MovMagDett.Anno = 2026"
      " And MovMagDett.NumReg = " + std::to_string(mov),
      dati::kAggiornabile);
  while (!rs.FineRec(kr)) {
    utilprg::TransInizio();
    const std::string art = rs.LeggiCampo(kr, "Articolo").ToString();
    const std::string l1 = rs.LeggiCampo(kr, "MovMagLiv.Livello1").ToString();
    const double q = rs.LeggiCampo(kr, "MovMagLiv.QtaAggMag").ToDouble();
    const std::string kc = rs.ApriRecordset(db, k, "",
                                            "Select * from ArticoliCosti Where Anno = 2026 And Articolo = '" + art +
                                                "' And Livello1 = '~ç~' And Livello2 = '~ç~'",
                                            dati::kAggiornabile);
    const std::string kp = rs.ApriRecordset(db, k, "",
                                            "Select * from ArticoliProg Where Anno = 2026 And Magazzino = 'A' And "
                                            "Articolo = '" + art + "' And Livello1 = '" + l1 +
                                                "' And Livello2 = '~ç~'",
                                            dati::kAggiornabile);
    rs.ModificaRecord(kp);
    for (const char* c : {"QtaScarico", "ValScarico", "ValScaricoLire", "ValScaUC", "ValScaUCLire"})
      rs.ScriviCampo(kp, c, vb::Variant(rs.LeggiCampo(kp, c).ToDouble() - q));
    rs.SalvaRecord(kp);
    rs.ModificaRecord(kc);
    rs.ScriviCampo(kc, "CMPValido", vb::Variant("N"));
    for (const char* c : {"QtaVenduto", "ValVenduto", "ValVendutoLire"})
      rs.ScriviCampo(kc, c, vb::Variant(rs.LeggiCampo(kc, c).ToDouble() - q));
    rs.SalvaRecord(kc);
    rs.ChiudiRecordset(kp);
    rs.ChiudiRecordset(kc);
    rs.CancellaRecord(kr);
    utilprg::TransConferma();
    if (rs.NumRecord(kr) > 0) rs.PrimoRec(kr);
  }
  rs.ChiudiRecordset(kr);
  const std::string kd = rs.ApriRecordset(
      db, k, "", "Select * from MovMagDett Where Anno = 2026 And NumReg = " + std::to_string(mov), dati::kAggiornabile);
  while (!rs.FineRec(kd)) {
    utilprg::TransInizio();
    rs.CancellaRecord(kd);
    utilprg::TransConferma();
    if (rs.NumRecord(kd) > 0) rs.PrimoRec(kd);
  }
  rs.ChiudiRecordset(kd);
}

}  // namespace

int main(int argc, char** argv) {
  const int turni = argc > 2 ? std::max(1, std::atoi(argv[2])) : 6;
  const double scala = argc > 3 ? std::max(0.0, std::atof(argv[3])) : 0;
  const bench::Crescita crescita = bench::Crescita::Scala(scala);
  // The bench's own movements are numbered 1 to `movimenti`, the grown
  // ones from crescita.primoNumero on.
  const int movimenti = 2 * (turni + 1);
  const int perTurno = std::max(4, (argc > 1 ? std::atoi(argv[1]) : 1000) / turni / 4 * 4);
  const int righe = perTurno * turni;
  ui::HeadlessAttivo();
  bench::SenzaUtente();
  if (scala > 0) bench::TracciaOgniConnessione();
  G().gfLeggiParam = [](const std::string& nome, const vb::Variant& predefinito) {
    return vb::UgualeTesto(nome, "Mag.GesTaglie") ? vb::Variant("S") : predefinito;
  };
  auto crea = [&](dati::GestDatabase& db, const std::string& k) {
    dati::CreaSchema(db.Motore(k), dati::SchemaDitta());
    Riempi(db.Motore(k), perTurno, movimenti);
    // Grown from the first movement and its first article: the same
    // shapes of rows, on articles and movements of their own.
    if (scala > 0) bench::CresciMagazzino(db.Motore(k), crescita, {2026, "ART10000", 1, 0});
  };
  auto misura = [&](const char* nomeMotore, dati::GestDatabase& db, const std::string& k) {
    const bool server = db.Motore(k).Tipo() == dati::TipoMotore::Server;
    // Turn t: the engine on movement 2t + 1 (level rows, then the detail
    // rows of the same movement), the bare twin on 2t + 2; the first of the
    // two alternates. Turn 0 is not counted: it prepares what both sides
    // use (statements, the catalog, the file's pages).
    double motore = 0, nudo = 0, cpuMotore = 0, cpuNudo = 0;
    long inviiMotore = 0, inviiNudo = 0;
    std::vector<double> rapporti, rapportiCpu, suServer, msServer, nudoSuServer;
    long messaggiServer = 0;
    bench::SegnoRegistro registro;
    auto conta = [&](const std::string& sql) {
      dati::GestRecordset rs;
      const std::string r = rs.ApriRecordset(db, k, "", sql);
      const long n = rs.LeggiCampo(r, "N").ToLong();
      rs.ChiudiRecordset(r);
      return n;
    };
    const long livelliCresciuti =
        scala > 0 ? conta("Select Count(*) as N from MovMagLiv Where NumReg >= " + std::to_string(crescita.primoNumero))
                  : 0;
    // The engine's statements of the first turn, for their plans.
    std::vector<bench::Tracciata> tracciate;
    std::vector<std::string> istruzioniServer;
    bench::SegnoRegistro primoTurno;
    for (int t = 0; t <= turni; ++t) {
      double m = 0, n = 0, cm = 0, cn = 0;
      for (int lato = 0; lato < 2; ++lato) {
        const bool delMotore = (lato == 0) == (t % 2 == 0);
        const auto t0 = Orologio::now();
        const double c0 = TempoCpuMs();
        const long i0 = db.Motore(k).IstruzioniInviate();
        registro.Segna();
        if (delMotore) {
          const bool piani = scala > 0 && t == 0;
          if (piani && !server) bench::Tracciate() = &tracciate;
          if (piani) primoTurno.Segna();
          dati::GestRecordset rs;
          std::string testa, rl, rd;
          int16_t anno = 2026, modo = 0;
          int32_t num = 2 * t + 1;
          RipriDdt::DisAggMovim(anno, num, rs, rl, "L", vb::Variant(true), testa, true, "2", modo);
          RipriDdt::DisAggMovim(anno, num, rs, rd, "D", vb::Variant(true), testa, true, "2", modo);
          m = Ms(t0, Orologio::now());
          cm = TempoCpuMs() - c0;
          bench::Tracciate() = nullptr;
          if (piani && server) istruzioniServer = primoTurno.Istruzioni();
          if (t > 0) inviiMotore += db.Motore(k).IstruzioniInviate() - i0;
          if (server && registro.Attivo() && t > 0) {
            const bench::TempoIstruzioni ts = registro.Leggi();
            if (ts.ms > 0) {
              msServer.push_back(ts.ms);
              suServer.push_back(m / ts.ms);
              messaggiServer += ts.messaggi;
            }
          }
        } else {
          Nudo(db, k, 2 * t + 2);
          n = Ms(t0, Orologio::now());
          cn = TempoCpuMs() - c0;
          if (t > 0) inviiNudo += db.Motore(k).IstruzioniInviate() - i0;
          if (server && registro.Attivo() && t > 0) {
            const bench::TempoIstruzioni ts = registro.Leggi();
            if (ts.ms > 0) nudoSuServer.push_back(n / ts.ms);
          }
        }
      }
      if (t == 0) continue;
      motore += m;
      nudo += n;
      cpuMotore += cm;
      cpuNudo += cn;
      rapporti.push_back(m / n);
      rapportiCpu.push_back(cm / cn);
    }
    const double mediana = Mediana(rapporti), medianaCpu = Mediana(rapportiCpu);

    // The bench's own rows: its movements' level rows are all gone, the
    // grown ones all there; its articles ("ART...") sort before the grown
    // ones ("CR...").
    const std::string primoCresciuto = std::to_string(crescita.primoNumero);
    const long rimaste = conta("Select Count(*) as N from MovMagLiv Where NumReg < " + primoCresciuto);
    const long cresciute =
        scala > 0 ? conta("Select Count(*) as N from MovMagLiv Where NumReg >= " + primoCresciuto) : 0;
    const long scarico = conta("Select Sum(QtaScarico) as N from ArticoliProg Where Articolo < 'CR'");
    std::printf("%s: righe dei livelli: %d (e %d righe di dettaglio) per lato, in %d turni alterni\n", nomeMotore,
                righe, righe / 4, turni);
    std::printf("%s: storno del motore: %.1f ms, %.2f ms per riga dei livelli\n", nomeMotore, motore,
                motore / righe);
    std::printf("%s: stesse letture e scritture nude: %.1f ms, %.2f ms per riga\n", nomeMotore, nudo, nudo / righe);
    auto elenco = [](const std::vector<double>& v) {
      std::string e;
      for (double r : v) e += (e.empty() ? "" : " ") + std::to_string(r).substr(0, 4);
      return e;
    };
    if (server)
      std::printf("%s: istruzioni mandate al server: motore %ld, nude %ld (%.1f e %.1f per riga, livelli e dettaglio)\n",
                  nomeMotore, inviiMotore, inviiNudo, inviiMotore / (righe * 1.25), inviiNudo / (righe * 1.25));
    std::printf("%s: rapporto del tempo: %.2f x in tutto, mediana dei turni %.2f x (%s)\n", nomeMotore,
                motore / nudo, mediana, elenco(rapporti).c_str());
    std::printf("%s: CPU: motore %.1f ms, nude %.1f ms; rapporto %.2f x in tutto, mediana dei turni %.2f x (%s)\n",
                nomeMotore, cpuMotore, cpuNudo, cpuMotore / cpuNudo, medianaCpu, elenco(rapportiCpu).c_str());
    bool ok = true;
    if (scala > 0 && !bench::LettePerChiave(db.Motore(k), server ? istruzioniServer : bench::Testi(tracciate), scala,
                                            nomeMotore, "del motore, primo turno"))
      ok = false;
    if (!suServer.empty()) {
      const double r = Mediana(suServer);
      std::printf("%s: tempo del server per le istruzioni del motore (dal suo registro): %.1f ms a turno (mediana), "
                  "%ld messaggi in tutto (%.1f per riga); storno / tempo del server: mediana dei turni %.2f x (%s)\n",
                  nomeMotore, Mediana(msServer), messaggiServer, messaggiServer / (righe * 1.25), r,
                  elenco(suServer).c_str());
      std::printf("%s: il gemello nudo / tempo del server per le sue istruzioni: mediana dei turni %.2f x (%s)\n",
                  nomeMotore, Mediana(nudoSuServer), elenco(nudoSuServer).c_str());
      // The engine prepares the writes it repeats: the server then spends
      // on them less than on the same statements written out, and its time
      // is no longer the floor the bound was drawn against. Past it, the
      // engine must at least not be slower than the same work sent bare.
      if (r > 2 && mediana >= 1) {
        std::printf("ERRORE: oltre il doppio del tempo del server per le sue istruzioni\n");
        ok = false;
      } else if (r > 2) {
        std::printf("%s: oltre il doppio del tempo del server per le sue istruzioni, ma sotto le stesse istruzioni "
                    "nude (%.2f x): il server vi lavora meno che per le stesse istruzioni scritte per esteso\n",
                    nomeMotore, mediana);
      }
    }
    if (cresciute != livelliCresciuti) {
      std::printf("ERRORE: %ld righe dei livelli dei movimenti cresciuti, erano %ld\n", cresciute, livelliCresciuti);
      ok = false;
    }
    if (rimaste != 0) {
      std::printf("ERRORE: %ld righe dei livelli rimaste\n", rimaste);
      ok = false;
    }
    const long atteso = static_cast<long>(perTurno) / 4 * 4 * 200 - 2L * 2 * (righe + perTurno);
    if (scarico != atteso) {
      std::printf("ERRORE: scaricato %ld, atteso %ld\n", scarico, atteso);
      ok = false;
    }
    if (motore / righe > 20) {
      std::printf("ERRORE: oltre 20 ms per riga\n");
      ok = false;
    }
    // On the server the work is the server's and the round trips: the
    // client's CPU tells nothing, the time does.
    if ((server ? mediana : medianaCpu) > 2) {
      std::printf("ERRORE: oltre il doppio delle istruzioni nude\n");
      ok = false;
    }
    return ok;
  };
  std::string scritte = std::to_string(movimenti) + " movements of " + std::to_string(perTurno) + " level rows";
  if (scala > 0)
    scritte += ", grown by " + std::to_string(crescita.ddt) + " movements and " + std::to_string(crescita.articoli) +
               " articles";
  bool ok = bench::SuSQLite("bench_ripristino", scritte, crea, misura);
  ok = bench::SulServer("bench_ripristino", scritte, crea, misura) && ok;
  std::printf("%s\n", ok ? "OK" : "FAILED");
  return ok ? 0 : 1;
}
