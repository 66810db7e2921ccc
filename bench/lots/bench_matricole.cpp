// The serial chooser (frmCercaMatr::PrepSql) over a history of 200,000
// serial movements: 40,000 serials of 36 articles, five movements each
// (load, unload, return, unload, return), the article listed with 5,000
// serials. On a SQLite file and, when DDT_PG_CONNECT names the test
// server, on PostgreSQL. The plan of the query is printed; on SQLite a
// scan of MovMagMatr without an index, or a list (opened and read to its
// last row) taking 2 s or more, fails the bench (exit 1).
// `bench_matricole [movements]` (default 200000).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "common/Globali.h"
#include "lots/frmCercaMatr.h"
#include "platform/MsgBox.h"
#include "platform/Testo.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/GestRecordset.h"
#include "platform/dati/Schema.h"
#include "platform/ui/Headless.h"
#include "services/LatoMenu.h"

namespace {

using Orologio = std::chrono::steady_clock;
constexpr int kArticoli = 36;
constexpr long kTestate = 2000;
constexpr int kMovPerMatr = 5;
const char* const kStati[kMovPerMatr] = {"C", "S", "R", "S", "R"};

std::string Num(long n, int cifre) {
  std::string s = std::to_string(n);
  return std::string(cifre > static_cast<int>(s.size()) ? cifre - static_cast<int>(s.size()) : 0, '0') + s;
}
std::string Articolo(int a) { return "ART" + Num(a, 3); }

class Inseritore {
 public:
  Inseritore(dati::Connessione& m, const std::string& tabella, const std::vector<std::string>& colonne) : m_(m) {
    sql_ = "INSERT INTO " + tabella + " (";
    std::string p;
    for (size_t i = 0; i < colonne.size(); ++i) {
      sql_ += (i ? ", " : "") + colonne[i];
      p += i ? ", ?" : "?";
    }
    sql_ += ") VALUES (" + p + ")";
  }
  void operator()(const std::vector<vb::Variant>& v) { m_.Esegui(sql_, v); }

 private:
  dati::Connessione& m_;
  std::string sql_;
};

// Article 0 has 5,000 serials, the others share the rest. Serial s moves
// on headers that follow in time, on the line of its article.
void CreaDati(dati::GestDatabase& db, const std::string& k, long movimenti) {
  dati::Connessione& m = db.Motore(k);
  dati::CreaSchema(m, dati::SchemaDitta());
  m.IniziaTransazione();
  Inseritore tes(m, "MovMagTes", {"Anno", "NumReg", "DataReg"});
  const vb::Date inizio = vb::Date::FromYmd(2020, 1, 1);
  for (long n = 1; n <= kTestate; ++n) tes({int16_t(2026), n, vb::Date::FromSerial(inizio.Serial() + n)});
  Inseritore dett(m, "MovMagDett", {"Anno", "NumReg", "RigReg", "RigLiv", "Articolo", "Qta"});
  for (long n = 1; n <= kTestate; ++n)
    for (int a = 0; a < kArticoli; ++a) dett({int16_t(2026), n, long(a + 1), long(a + 1), Articolo(a), 1.0});
  Inseritore matr(m, "MovMagMatr", {"Anno", "NumReg", "RigLiv", "Matricola", "TipOpe"});
  const long serie = movimenti / kMovPerMatr;
  for (long s = 0; s < serie; ++s) {
    const int a = s < 5000 ? 0 : 1 + static_cast<int>(s % (kArticoli - 1));
    for (int j = 0; j < kMovPerMatr; ++j) {
      const long testata = j * (kTestate / kMovPerMatr) + (s % (kTestate / kMovPerMatr)) + 1;
      matr({int16_t(2026), testata, long(a + 1), "SN" + Num(s, 7), std::string(kStati[j])});
    }
  }
  m.ConfermaTransazione();
  m.Esegui("ANALYZE");
}

bool MostraPiano(dati::GestDatabase& db, const std::string& k, const std::string& sql) {
  const std::string tradotta = db.Traduci(k, sql)->sql;
  const bool server = db.Motore(k).Tipo() == dati::TipoMotore::Server;
  dati::Risultato piano = db.Motore(k).Interroga((server ? "EXPLAIN " : "EXPLAIN QUERY PLAN ") + tradotta);
  bool ok = true;
  for (const auto& riga : piano.righe) {
    const std::string passo = riga.back().ToString();
    std::cout << "   | " << passo << "\n";
    if (server) continue;
    if ((passo.rfind("SCAN MovMagMatr", 0) == 0 || passo.find("SCAN Matr1") != std::string::npos) &&
        passo.find("INDEX") == std::string::npos)
      ok = false;
  }
  return ok;
}

bool Misura(const char* nome, dati::GestDatabase& db, const std::string& k, bool limiti) {
  std::cout << "== " << nome << "\n";
  frmCercaMatr& c = FrmCercaMatr();
  c.osArticolo = Articolo(0);
  c.osTipOpe = "S";
  c.osMatrGuastoNoScar = "S";
  c.otDataMov = vb::Date::FromYmd(2030, 1, 1);
  const std::string sql = c.PrepSql();
  const bool pianoOk = MostraPiano(db, k, sql);
  std::vector<double> primi, tutti;
  long righe = 0;
  for (int g = 0; g < 3; ++g) {
    dati::GestRecordset rs;
    const auto t0 = Orologio::now();
    const std::string r = rs.ApriRecordset(db, k, "", sql, false, 4);
    long n = 0;
    for (; !rs.NessunRecord(r) && !rs.FineRec(r) && n < 30; rs.ProssimoRec(r)) ++n;
    primi.push_back(std::chrono::duration<double, std::milli>(Orologio::now() - t0).count());
    for (; !rs.NessunRecord(r) && !rs.FineRec(r); rs.ProssimoRec(r)) ++n;
    tutti.push_back(std::chrono::duration<double, std::milli>(Orologio::now() - t0).count());
    rs.ChiudiRecordset(r);
    righe = n;
  }
  std::sort(primi.begin(), primi.end());
  std::sort(tutti.begin(), tutti.end());
  std::printf("   chooser: %ld serials listed; first screen median %.1f ms, whole list median %.1f ms (3 runs)\n",
              righe, primi[1], tutti[1]);
  bool ok = true;
  if (limiti && !pianoOk) {
    std::cout << "FAIL: the chooser scans MovMagMatr\n";
    ok = false;
  }
  if (limiti && tutti[1] >= 2000.0) {
    std::cout << "FAIL: the chooser list takes 2 s or more\n";
    ok = false;
  }
  if (limiti && righe != 5000) {
    std::cout << "FAIL: 5,000 serials expected in the list\n";
    ok = false;
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  const long movimenti = argc > 1 ? std::max(30000L, std::atol(argv[1])) : 200000L;
  ui::HeadlessAttivo();
  vb::ImpostaGestoreMsgBox([](const std::string& t, int, const std::string&) {
    std::fprintf(stderr, "messaggio: %s\n", t.c_str());
    return static_cast<int>(vb::vbOK);
  });
  servizi::ImpostaLatoMenu({[] { return std::string("bench"); }, {}, {}});
  bool ok = true;
  {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("bench_matricole_" + std::to_string(getpid()) + ".db");
    std::filesystem::remove(file);
    auto db = std::make_shared<dati::GestDatabase>();
    const std::string k = db->CreaDatabase(file.string());
    const auto t0 = Orologio::now();
    CreaDati(*db, k, movimenti);
    std::printf("SQLite: %ld serial movements written in %.1f s\n", movimenti,
                std::chrono::duration<double>(Orologio::now() - t0).count());
    G().goDbAzienda = db;
    G().gsConnAzienda = k;
    ok = Misura("SQLite", *db, k, true) && ok;
    G().goDbAzienda.reset();
    db.reset();
    std::filesystem::remove(file);
  }
  if (const char* server = std::getenv("DDT_PG_CONNECT"); server && *server) {
    auto db = std::make_shared<dati::GestDatabase>();
    const std::string nome = "ddt_bench_matricole_" + std::to_string(getpid());
    {
      const std::string k0 = db->ApriDatabase("", 0, false, false, server);
      db->Motore(k0).Esegui("CREATE DATABASE " + nome);
    }
    std::string conn;
    for (const std::string& parte : vb::Split(server, ";")) {
      if (parte.empty() || vb::UgualeTesto(vb::Trim(parte.substr(0, parte.find('='))), "DATABASE")) continue;
      conn += (conn.empty() ? "" : ";") + parte;
    }
    conn += ";DATABASE=" + nome;
    {
      auto dbs = std::make_shared<dati::GestDatabase>();
      const std::string k = dbs->ApriDatabase("", 0, false, false, conn);
      const auto t0 = Orologio::now();
      CreaDati(*dbs, k, movimenti);
      std::printf("PostgreSQL: %ld serial movements written in %.1f s\n", movimenti,
                  std::chrono::duration<double>(Orologio::now() - t0).count());
      G().goDbAzienda = dbs;
      G().gsConnAzienda = k;
      // Timed and its plan printed; the limits are the SQLite ones.
      if (!Misura("PostgreSQL", *dbs, k, false)) ok = false;
      G().goDbAzienda.reset();
    }
    const std::string k0 = db->ApriDatabase("", 0, false, false, server);
    db->Motore(k0).Esegui("DROP DATABASE IF EXISTS " + nome + " WITH (FORCE)");
  }
  std::cout << (ok ? "OK\n" : "FAILED\n");
  return ok ? 0 : 1;
}
