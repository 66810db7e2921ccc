// Pricing one document line end to end on a company of 10,000 articles and
// 100,000 price-list rows: price search, quantity and table discount rules,
// folding of the discount chain, amount, VAT, lire and euro, commission.
// Before timing, the query plans of the searches are printed: each must
// reach its rows through an index, never by scanning a whole table.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "../BenchComune.h"
#include "common/AziendaUtil.h"
#include "common/Globali.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/Schema.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "services/UtilDocFattGest.h"

namespace {

// These sizes drive both the rows CreaDitta writes and the random draws of the benchmarks, so a
// drawn article, customer or price list has its rows. A larger kListini also needs further letters
// in modi, and a larger kDatePerListino further dates in date.
constexpr int kArticoli = 10000;
constexpr int kListini = 5;
constexpr int kDatePerListino = 2;  // 10,000 x 5 x 2 = 100,000 price-list rows
constexpr int kClienti = 200;
constexpr int kGruppi = 20;
constexpr int kCategorie = 5;

// Pads with zeros on the left: Num(7, 4) gives "0007". A number already longer than cifre comes
// back whole, as 12345 does for 4; comparing before subtracting keeps the unsigned difference from
// wrapping round to a huge length.
std::string Num(int n, int cifre) {
  std::string s = std::to_string(n);
  return std::string(cifre > static_cast<int>(s.size()) ? cifre - s.size() : 0, '0') + s;
}
std::string Articolo(int i) { return "ART" + Num(i, 5); }
// Takes the article's index, not a group number: article 37 falls in G17 and, by SottoGruppo, in
// S2. As kGruppi is a multiple of 5, all the articles of one group share the same subgroup.
std::string Gruppo(int i) { return "G" + Num(i % kGruppi, 2); }
std::string SottoGruppo(int i) { return "S" + std::to_string(i % 5); }
// The code is the rule tables' three columns joined: Cliente(3) is "01020003", stored in Sconti as
// Gruppo 01, Mastro 02 and Conto 0003. Changing the prefix here means changing those rows too.
std::string Cliente(int c) { return "0102" + Num(c, 4); }
std::string Categoria(int c) { return "C" + std::to_string(c % kCategorie); }

// Rows go in through the engine with bound values (the layer's own storage
// of texts, amounts and dates), all in one transaction: the translation of
// a hundred thousand distinct statements would only time the translator.
using bench::Inseritore;

using V = vb::Variant;
// Fills a key column that a row leaves open. The searches compare with this same text rather than
// with null, so the literals in Ricerche must match it exactly.
const V kNoLiv("~ç~");

// Creates the tables, fills them in one transaction and gathers the statistics last. The
// benchmarks repeat some of the formulas used here (group, category, the article's own discount),
// so the two sides must change together.
void CreaDitta(dati::GestDatabase& db, const std::string& k) {
  dati::CreaSchema(db.Motore(k), dati::SchemaDitta());
  auto& m = db.Motore(k);
  m.IniziaTransazione();
  // The values of each row are bound by position, so they must follow the order of the column
  // names given here.
  Inseritore mon(db, k, "Monete", {"Moneta", "Descrizione", "NumDec", "NumDecGest", "Operatore", "Cee"});
  mon({V("Euro"), V("Euro"), V(2), V(4), V("*"), V("S")});
  mon({V("L."), V("Lire"), V(0), V(0), V("/"), V("S")});
  Inseritore lis(db, k, "Listini", {"Listino", "Descrizione", "Moneta", "Ivato", "ScoSomSost", "Sconto"});
  // One letter per price list, L1 to L5 in this order, so lines drawn over all the lists meet each
  // of the five.
  const char* modi[kListini] = {"M", "S", "L", "N", "0"};
  for (int l = 0; l < kListini; ++l)
    lis({V("L" + std::to_string(l + 1)), V("Listino"), V("Euro"), V("N"), V(modi[l]), V("2")});

  // Every third article carries a discount of 5. PrezzaRiga works out the same value from the
  // index instead of reading it back, so the two tests on i % 3 must agree.
  Inseritore art(db, k, "Articoli", {"Articolo", "Descrizione", "ArtGruppo", "ArtSottoGru", "Sconto"});
  for (int i = 0; i < kArticoli; ++i)
    art({V(Articolo(i)), V("Articolo " + std::to_string(i)), V(Gruppo(i)), V(SottoGruppo(i)),
         V(i % 3 == 0 ? "5" : "")});

  Inseritore righe(db, k, "ArtListini",
                   {"Articolo", "Listino", "Livello1", "Livello2", "DataInizio", "DataFine", "Prezzo", "PrezzoLire",
                    "ScoSomSost", "Sconto"});
  // Both periods run to the same far end and so overlap: on 10 December 2026 two rows are valid
  // for each article and list. The search takes the first by descending DataInizio, the one of 1
  // March 2026.
  const vb::Date date[kDatePerListino] = {vb::Date::FromYmd(2025, 1, 1), vb::Date::FromYmd(2026, 3, 1)};
  const vb::Date fine = vb::Date::FromYmd(9999, 12, 31);
  for (int i = 0; i < kArticoli; ++i)
    for (int l = 0; l < kListini; ++l)
      for (int d = 0; d < kDatePerListino; ++d) {
        // Raw units are ten-thousandths. Article 11 on the second list from the second date gives
        // 10000 + 40700 + 10000 + 5000 = 65700, that is 6.57; the later date always costs 0.50
        // more than the earlier one.
        const vb::Currency prezzo = vb::Currency::FromRaw(10000 + (i % 997) * 3700 + l * 10000 + d * 5000);
        righe({V(Articolo(i)), V("L" + std::to_string(l + 1)), kNoLiv, kNoLiv, V(date[d]), V(fine), V(prezzo),
               V(vb::Currency::FromDouble(prezzo.ToDouble() * 1936.27)), V(i % 7 == 0 ? "L" : "M"),
               V(i % 4 == 0 ? "3" : "")});
      }

  // Every tenth article has a promotion, on L1 only, over a period that contains the document date
  // used by the benchmarks. About one drawn line in fifty (one article in ten, one list in five)
  // therefore meets one.
  Inseritore pro(db, k, "ArtLisPromozioni",
                 {"Articolo", "Listino", "Livello1", "Livello2", "DataInizioProm", "DataFineProm", "PrezzoProm",
                  "PrezzoLireProm", "ScontoClie", "MessProm", "Descrizione"});
  for (int i = 0; i < kArticoli; i += 10)
    pro({V(Articolo(i)), V("L1"), kNoLiv, kNoLiv, V(vb::Date::FromYmd(2026, 11, 1)),
         V(vb::Date::FromYmd(2026, 12, 31)), V(vb::Currency::FromText("1,5")), V(vb::Currency::FromLong(2904)),
         V("S"), V("N"), V("Natale")});

  // Each customer: its own rules on a few groups and on some articles; each
  // category: a rule per group.
  Inseritore sco(db, k, "Sconti",
                 {"Articolo", "Gruppo", "Mastro", "Conto", "Tipo", "ArtGruppo", "ArtsottoGru", "Categoria", "Sconto",
                  "Prezzo", "PrezzoLire", "PercRidProvv", "SommaSost"});
  const V zero(vb::Currency{});
  for (int c = 0; c < kClienti; ++c) {
    // Customer c gets five groups, starting at c % 4 and going up by 4: customer 3 has G03, G07,
    // G11, G15 and G19. That is why Ricerche can pair Cliente(3) with G11.
    for (int g = c % 4; g < kGruppi; g += 4)
      sco({kNoLiv, V("01"), V("02"), V(Num(c, 4)), V("C"), V("G" + Num(g, 2)), kNoLiv, kNoLiv, V("4"), zero, zero,
           V(10.0), V("N")});
    // About a hundred articles per customer, from article c in steps of 97. Some also belong to a
    // group the customer has a rule for, as article 3 does for customer 3, so the order of the
    // searches decides between the two rows.
    for (int i = c; i < kArticoli; i += 97)
      sco({V(Articolo(i)), V("01"), V("02"), V(Num(c, 4)), V("C"), kNoLiv, kNoLiv, kNoLiv, V("6+2"), zero, zero,
           V(0.0), V("A")});
  }
  // Each pair of category and group gets a row, 100 in all, so whichever customer and article are
  // drawn, a rule exists for their category and group.
  for (int cat = 0; cat < kCategorie; ++cat)
    for (int g = 0; g < kGruppi; ++g)
      sco({kNoLiv, V("~ç"), V("~ç"), kNoLiv, V("~"), V("G" + Num(g, 2)), kNoLiv, V("C" + std::to_string(cat)), V("3"),
           zero, zero, V(5.0), V("S")});

  Inseritore qua(db, k, "ScoQua",
                 {"Articolo", "Gruppo", "Mastro", "Conto", "ArtGruppo", "ArtsottoGru", "Categoria", "DaQuantita",
                  "Sconto", "Prezzo", "PrezzoLire", "ScoTabSost", "ScoCliSost", "PercRidProvv"});
  // Two thresholds for every fifth article, 10 and 50. The quantities drawn by PrezzaRiga, 1 to
  // 60, fall below, between and above them, while the fixed 30 of BM_SoloRegolaQuantita lies
  // between.
  for (int i = 0; i < kArticoli; i += 5) {
    qua({V(Articolo(i)), V("~ç"), V("~ç"), kNoLiv, kNoLiv, kNoLiv, kNoLiv, V(10.0), V("2"), zero, zero, V("N"),
         V("N"), V(0.0)});
    qua({V(Articolo(i)), V("~ç"), V("~ç"), kNoLiv, kNoLiv, kNoLiv, kNoLiv, V(50.0), V("5"), zero, zero, V("S"),
         V("N"), V(10.0)});
  }
  // These rules start at 100, above any quantity the benchmarks use.
  for (int g = 0; g < kGruppi; ++g)
    qua({kNoLiv, V("~ç"), V("~ç"), kNoLiv, V("G" + Num(g, 2)), kNoLiv, kNoLiv, V(100.0), V("1"), zero, zero, V("N"),
         V("N"), V(0.0)});

  // Each row holds from its own threshold up to the next: for 14.5 the search in descending order
  // stops at the row of 10, with a reduction of 20.
  Inseritore provv(db, k, "ScontiProvv", {"APartireDa", "PercRidProvv"});
  for (auto [da, perc] : {std::pair{5.0, 10.0}, {10.0, 20.0}, {20.0, 40.0}, {30.0, 60.0}}) provv({V(da), V(perc)});
  m.ConfermaTransazione();
  // The statistics must be gathered after the rows are in, because SQLite's planner uses them to
  // choose among indexes, both for the plans printed and for the timed searches.
  m.Esegui("ANALYZE");
}

// The price-list and discount searches as the services write them.
std::vector<std::pair<std::string, std::string>> Ricerche() {
  // Only the rule searches below are built by the services' own PrepSqlSconti. The others are
  // fixed texts, so a change to those queries in the services must be repeated here for the plans
  // to stay meaningful.
  const std::string f = " AND Livello1 = '~ç~' AND Livello2 = '~ç~'";
  std::vector<std::pair<std::string, std::string>> q;
  q.push_back({"promozione",
               "Select top 1 * from ArtLisPromozioni Where Articolo = 'ART00010' AND Listino = 'L1'" + f +
                   " AND DataInizioProm <= #2026-12-10# AND DataFineProm >= #2026-12-10# ORDER BY DataInizioProm Desc"});
  q.push_back({"listino",
               "Select top 1 ArtListini.*, Listini.ScoSomSost, Listini.Sconto from ArtListini LEFT JOIN Listini"
               " ON ArtListini.Listino = Listini.Listino Where Articolo = 'ART00011' AND ArtListini.Listino = 'L2'" +
                   f + " AND DataInizio <= #2026-12-10# ORDER BY DataInizio Desc"});
  // CreaDitta puts no rows in ArticoliCosti; the plan can still be checked, since EXPLAIN QUERY
  // PLAN does not run the statement.
  q.push_back({"costo", "Select * from ArticoliCosti Where anno = 2026 AND Articolo = 'ART00011'" + f});
  for (const char* tab : {"Sconti", "ScoQua"}) {
    const bool qta = std::string(tab) == "ScoQua";
    const vb::Variant quantita = qta ? vb::Variant(30) : vb::Variant(-1);
    std::string sql;
    int16_t ord = 0;
    // Adds one member of the union. The flags tell which keys are given, the others receive the
    // open marker, and ord grows by one per member, so the final sort ranks the members in the
    // order of the calls.
    auto membro = [&](bool art, bool conto, bool cat, bool gru, bool sotto) {
      if (!sql.empty()) sql += " union ";
      UtilDocFattGest::PrepSqlSconti(tab, sql, ord++, art ? "ART00011" : "~ç~", conto ? Cliente(3) : "~ç~",
                                     cat ? "C3" : "~ç~", gru ? "G11" : "~ç~", sotto ? "S1" : "~ç~", !qta, "C",
                                     quantita);
    };
    // The calls go from the most specific rule to the most general: article before group, customer
    // before category, subgroup before the whole group. Sconti gets six members, ScoQua nine, as
    // it also has rules tied to no customer or category. Moving a call changes which rule comes
    // first.
    membro(true, true, false, false, false);
    membro(true, false, true, false, false);
    if (qta) membro(true, false, false, false, false);
    membro(false, true, false, true, true);
    membro(false, true, false, true, false);
    membro(false, false, true, true, true);
    membro(false, false, true, true, false);
    if (qta) {
      membro(false, false, false, true, true);
      membro(false, false, false, true, false);
    }
    // Within one member several quantity thresholds may apply; the descending order puts the
    // highest first.
    sql += qta ? " order by ord, DaQuantita desc" : " order by ord";
    q.push_back({std::string("regole ") + tab, sql});
  }
  q.push_back({"riduzione provvigione",
               "Select Top 1 * from ScontiProvv Where APartireDa <= 14.5 Order by APartireDa Desc"});
  return q;
}

// Prints the plan of each search; false when one scans a whole table.
bool MostraPiani(dati::GestDatabase& db, const std::string& k) {
  bool ok = true;
  for (const auto& [nome, sql] : Ricerche()) {
    // The searches use forms SQLite does not accept, such as top 1 and dates between # signs, so
    // the plan is asked for the translated text.
    const std::string tradotta = db.Traduci(k, sql)->sql;
    std::cout << "== " << nome << "\n   " << tradotta << "\n";
    dati::Risultato piano = db.Motore(k).Interroga("EXPLAIN QUERY PLAN " + tradotta);
    for (const auto& riga : piano.righe) {
      // The last column of SQLite's query plan holds the readable description of the step.
      const std::string passo = riga.back().ToString();
      std::cout << "   | " << passo << "\n";
      // A scan of a subquery's own rows is fed by the searches above it:
      // only a stored table read whole fails.
      if (!bench::TabellaLettaIntera(db.Motore(k), passo).empty()) {
        std::cout << "   ^ tabella letta per intero\n";
        // The loop goes on after a failure, so one run shows the plans of all the searches.
        ok = false;
      }
    }
  }
  std::cout << (ok ? "Ogni ricerca usa un indice.\n" : "ATTENZIONE: una ricerca scorre una tabella intera.\n")
            << std::endl;
  return ok;
}

// ApplicaSconti needs a form to work on; this one's price search does nothing, so a call to it
// adds no time to the measure.
struct FormBench : UtilDocFattGest::FormPrezzo {
  void CercaPrezzo() override {}
};

// One line: the road of its price from the article to the commission.
double PrezzaRiga(std::mt19937& gen) {
  // Each draw has its own statement, so the order of the draws is fixed and a given seed always
  // yields the same lines.
  const int art = static_cast<int>(gen() % kArticoli);
  const int cli = static_cast<int>(gen() % kClienti);
  const std::string listino = "L" + std::to_string(1 + gen() % kListini);
  const std::string qta = std::to_string(1 + gen() % 60);
  const std::string articolo = Articolo(art);
  const std::string conto = Cliente(cli);

  // These two strings go to RicPrezzo and then to ApplicaSconti, so what the first leaves in them
  // about the list's discount reaches the second.
  std::string scoLis = "", modLis = "N";
  const vb::Variant prezzo = UtilDocFattGest::RicPrezzo(
      {.psQualeImporto = "L", .psIntTipo = "C", .psConto = conto, .piAnnoMag = 2026, .psArticolo = articolo,
       .psListino = listino, .psListIvato = "N", .psPrzIvato = "N", .psDataRif = "10/12/2026", .psMoneta = "Euro",
       .piNumDecGes = 2, .pdFatCon = 1, .psUM = "PZ", .pdPercIva = 22, .psSconto = scoLis, .psModSconto = modLis});
  // Only prezzoF gets a value here; the four discount texts start empty. ApplicaSconti receives
  // the price as text, and CalcImporto reads the same string afterwards.
  std::string cliF, artF, qtaF, tabF, prezzoF =
      vb::FunzioniComuni::Istanza().MascheraNum(prezzo, 2, {.schemaIntero = "#,##0", .segnoDecimale = "0"});
  // ridTab, ridQta and modQta are read again by CalcProvvRidotta at the end, so both calls must be
  // given the same variables.
  double przQta = 0, przTab = 0, ridTab = -2, ridQta = -2;
  std::string modQta = "N", scoQta, modTab = "N", scoTab;
  std::string scoArt = art % 3 == 0 ? "5" : "", modLisDoc = "M", scoLisDoc = "2";
  FormBench form;
  UtilDocFattGest::ApplicaSconti({.pfrmForm = form, .ptxtScoCli = cliF, .ptxtScoArt = artF, .ptxtScoQta = qtaF,
                                  .ptxtScoTab = tabF, .ptxtPrezzo = prezzoF, .psArticolo = articolo,
                                  .pvQta = vb::Variant(qta), .psMoneta = "Euro", .pdPrzQta = przQta,
                                  .psModQta = modQta, .psScoQta = scoQta, .pdPrzTab = przTab, .psModTab = modTab,
                                  .psScoTab = scoTab, .psScoArt = scoArt, .psModLis = modLis, .psScoLis = scoLis,
                                  .psModLisDoc = modLisDoc, .psScoLisDoc = scoLisDoc, .psScoCliTes = "1",
                                  .piNumDecGes = 2, .psIntest = conto, .psIntTipo = "C", .psCategoria = Categoria(cli),
                                  .psArtGruppo = Gruppo(art), .psArtSottoGru = SottoGruppo(art), .psTabSconti = "1",
                                  .pbForza = true, .pbScontoArt = true, .pdRidTab = ridTab, .pdRidQta = ridQta});
  // Joined only after ApplicaSconti has had the four texts. The chain serves twice, for the
  // percentage taken off the amount and for the reduction of the commission.
  const std::string catena = AziendaUtil::UnisciSconti({cliF, artF, qtaF, tabF});
  bool errore = false;
  const double perc = AziendaUtil::CalcPercSconto({.psSconto = catena, .pbErrore = errore});
  const double importo = AziendaUtil::CalcImporto(prezzoF, qta, perc, false, 2);
  const double imposta = AziendaUtil::CalcImposta(importo, 22, 2);
  double lire = 0, euro = 0, doc = 0;
  AziendaUtil::ConvLireEuro({.pvImporto = importo, .pvCambio = 1, .pvOper = "*", .pvMoneta = "Euro", .pdLire = lire,
                             .pdEuro = euro, .pdImpDoc = doc, .pbArrLire = true, .pbArrEuro = true, .pbArrDoc = true,
                             .pbTabLire = false, .pbTabEuro = false, .psTipo = "E", .psLato = "E",
                             .pvDaArrotondato = false});
  const vb::Variant provv = AziendaUtil::CalcProvvRidotta(catena, 5, 2, ridTab, ridQta, modQta);
  // Summing the euro amount, the tax and the commission makes the result depend on each of them,
  // so passing it to DoNotOptimize keeps their computation in the measure.
  return euro + imposta + provv.ToDouble();
}

void BM_PrezzoRiga(benchmark::State& state) {
  // The library may call this function several times with growing iteration counts; a generator
  // made here starts each call from the same seed, and so from the same lines.
  std::mt19937 gen(42);
  for (auto _ : state) benchmark::DoNotOptimize(PrezzaRiga(gen));
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("righe prezzate (items_per_second = righe al secondo)");
}
BENCHMARK(BM_PrezzoRiga)->Unit(benchmark::kMicrosecond);

// The parts of the road, to see where a line's time goes.
void BM_SoloRicPrezzo(benchmark::State& state) {
  std::mt19937 gen(7);
  for (auto _ : state) {
    std::string sconto, modo;
    // The members of a braced list are evaluated from left to right, so the customer is drawn
    // before the article. The list is fixed to L2, which has no promotions.
    benchmark::DoNotOptimize(UtilDocFattGest::RicPrezzo(
        {.psQualeImporto = "L", .psIntTipo = "C", .psConto = Cliente(gen() % kClienti), .piAnnoMag = 2026,
         .psArticolo = Articolo(gen() % kArticoli), .psListino = "L2", .psListIvato = "N", .psPrzIvato = "N",
         .psDataRif = "10/12/2026", .psMoneta = "Euro", .piNumDecGes = 2, .pdFatCon = 1, .psUM = "PZ", .pdPercIva = 22,
         .psSconto = sconto, .psModSconto = modo}));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SoloRicPrezzo)->Unit(benchmark::kMicrosecond);

void BM_SoloRegolaQuantita(benchmark::State& state) {
  std::mt19937 gen(8);
  for (auto _ : state) {
    const int art = static_cast<int>(gen() % kArticoli), cli = static_cast<int>(gen() % kClienti);
    // Declared inside the loop, so no price, mode or discount from one line is carried into the
    // next.
    double prezzo = 0, rid = 0;
    std::string modo, sconto;
    benchmark::DoNotOptimize(UtilDocFattGest::RicScontoQta(
        {.psArticolo = Articolo(art), .pvQta = "30", .psMoneta = "Euro", .pdPrezzo = prezzo, .psModo = modo,
         .psSconto = sconto, .psScontoPrec = "", .psIntTipo = "C", .psIntest = Cliente(cli),
         .psCategoria = Categoria(cli), .psArtGruppo = Gruppo(art), .psArtSottoGru = SottoGruppo(art),
         .psTabSconti = "1", .pdPercRidProvv = rid}));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SoloRegolaQuantita)->Unit(benchmark::kMicrosecond);

void BM_SoloRegolaTabella(benchmark::State& state) {
  std::mt19937 gen(9);
  for (auto _ : state) {
    // Category, group and subgroup are derived from these same two indexes, as in CreaDitta; drawn
    // separately, they could form combinations no article or customer of the company has.
    const int art = static_cast<int>(gen() % kArticoli), cli = static_cast<int>(gen() % kClienti);
    double prezzo = 0, rid = 0;
    std::string modo, sconto;
    benchmark::DoNotOptimize(UtilDocFattGest::RicScontoTab(
        {.psArticolo = Articolo(art), .psMoneta = "Euro", .pdPrezzo = prezzo, .psModo = modo, .psSconto = sconto,
         .psScontoPrec = "", .psIntest = Cliente(cli), .psIntTipo = "C", .psCategoria = Categoria(cli),
         .psArtGruppo = Gruppo(art), .psArtSottoGru = SottoGruppo(art), .psTabSconti = "1", .pdPercRidProvv = rid}));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SoloRegolaTabella)->Unit(benchmark::kMicrosecond);

// The inputs are constants, with a compound discount and an empty one in the chain, so the time
// does not vary with the article or customer drawn.
void BM_SoloCalcoli(benchmark::State& state) {
  for (auto _ : state) {
    bool errore = false;
    const double perc = AziendaUtil::CalcPercSconto({.psSconto = AziendaUtil::UnisciSconti({"2", "10+5", "", "3"}),
                                                     .pbErrore = errore});
    const double importo = AziendaUtil::CalcImporto("12,34", "7", perc, false, 2);
    double lire = 0, euro = 0, doc = 0;
    AziendaUtil::ConvLireEuro({.pvImporto = importo, .pvCambio = 1, .pvOper = "*", .pvMoneta = "Euro",
                               .pdLire = lire, .pdEuro = euro, .pdImpDoc = doc, .pbArrLire = true, .pbArrEuro = true,
                               .pbArrDoc = true, .pbTabLire = false, .pbTabEuro = false, .psTipo = "E", .psLato = "E",
                               .pvDaArrotondato = false});
    benchmark::DoNotOptimize(AziendaUtil::CalcImposta(euro, 22, 2) + lire);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SoloCalcoli)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // The process number in the name keeps runs going on at the same time from sharing a file;
  // removing it first clears what an earlier process with the same number may have left.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("bench_prezzi-" + std::to_string(::getpid()) + ".db");
  std::filesystem::remove(file);
  auto db = std::make_shared<dati::GestDatabase>();
  const std::string k = db->CreaDatabase(file.string());
  std::cout << "Ditta di prova: " << kArticoli << " articoli, " << kArticoli * kListini * kDatePerListino
            << " righe di listino..." << std::endl;
  CreaDitta(*db, k);
  // The pricing calls take no database argument, so the open company must be in the globals before
  // the benchmarks run.
  G().goDbAzienda = db;
  G().gsConnAzienda = k;
  // The plans are printed before the command line is read, so they are checked whichever
  // benchmarks a filter selects.
  const bool indici = MostraPiani(*db, k);

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  // The globals hold a second reference: both must be dropped for the database object to be
  // destroyed before its file is removed.
  G().goDbAzienda.reset();
  db.reset();
  std::filesystem::remove(file);
  // The exit status depends on the plans alone; the times are reported without a limit.
  return indici ? 0 : 1;
}
