// The SQLite engine: a company database is one file, shared by several
// processes of the program (one per workstation session) that write it in
// turns. WAL lets readers go on while one writer works; a writer that finds
// the file taken waits up to the lock wait and then fails with 3260, which
// the program answers by asking the user to retry. The wait is the user's
// action's as a whole, not each statement's (AttesaAzione.h).
#include "platform/dati/MotoreSQLite.h"

#include <sqlite3.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <limits>
#include <optional>
#include <list>
#include <mutex>
#include <string_view>
#include <thread>
#include <unordered_map>

#include "platform/dati/AttesaAzione.h"
#include "platform/dati/LetturaLegata.h"
#include "platform/dati/Registro.h"
#include "platform/dati/RuntimeSQLite.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Testo.h"
#include "platform/dati/ErroriDati_Messaggi.h"
#include "platform/linguaggio/TestiMessaggi.h"
#include "platform/sistema/FileCondivisi.h"

namespace dati {

namespace {

std::atomic<int> gAttesaMs{10000};

constexpr size_t kIstruzioniInMemoria = 64;

// How large the -wal file may grow before the work that finds it so puts
// its pages in the database and starts it again from nothing; it is also
// the size it is cut back to when SQLite starts it again by itself. A WAL
// can start again only when no reader keeps a snapshot of it: a list left
// open holds one for as long as it does not read its last row.
constexpr int64_t kWalMassimo = 4 << 20;

// ---------------------------------------------------------------- errors

// A value the column cannot hold, refused by the checks the schema puts on
// its tables: "ddt:<legacy number>:<table>.<column>".
[[noreturn]] void SollevaControllo(const std::string& messaggio) {
  const std::string resto = messaggio.substr(kPrefissoControllo.size());
  long numero = 0;
  const auto [fine, ec] = std::from_chars(resto.data(), resto.data() + resto.size(), numero);
  std::string campo = fine < resto.data() + resto.size() && *fine == ':' ? std::string(fine + 1, resto.data() + resto.size()) : "";
  if (const size_t p = campo.find(" ("); p != std::string::npos) campo.erase(p);
  switch (ec == std::errc() ? numero : 0) {
    case ErrCampoPiccolo:
      vb::Solleva(ErrCampoPiccolo, messaggi::Testo(MsgErroriDati::CampoPiccoloNome, {campo}), "SQLite");
    case vb::ErrOverflow:
      vb::Solleva(vb::ErrOverflow, messaggi::Testo(MsgErroriDati::OverflowCampoNome, {campo}), "SQLite");
    case ErrTipoDati:
      vb::Solleva(ErrTipoDati, messaggi::Testo(MsgErroriDati::SoloNumeri, {campo}), "SQLite");
    default:
      vb::Solleva(ErrOdbc, messaggi::Testo(MsgErroriDati::ValoreNonAccettato, {campo}), "SQLite");
  }
}


// The faults of the surroundings: the user reads their cause in Italian
// and what to do; SQLite's own words go to the log. Nothing else of the
// engine's text would tell the user more.
struct Guasto {
  long numero;
  MsgErroriDati testo;
};

std::optional<Guasto> GuastoDi(int estesa, RuoloFile ruolo) {
  const bool menu = ruolo == RuoloFile::Menu;
  switch (estesa & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return Guasto{ErrBloccato, menu ? MsgErroriDati::MenuOccupato : MsgErroriDati::DittaOccupata};
    case SQLITE_FULL:
      return Guasto{ErrDiscoPieno, menu ? MsgErroriDati::MenuPieno : MsgErroriDati::DiscoPieno};
    case SQLITE_READONLY:
      return Guasto{ErrNonAggiornabile, menu ? MsgErroriDati::MenuSolaLettura : MsgErroriDati::DittaSolaLettura};
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
      return Guasto{ErrDiscoORete, menu ? MsgErroriDati::MenuDiscoORete : MsgErroriDati::DiscoORete};
    default:
      return std::nullopt;
  }
}

[[noreturn]] void SollevaMotore(int estesa, const std::string& messaggio, RuoloFile ruolo) {
  long numero = ErrOdbc;
  MsgErroriDati testo = MsgErroriDati::ErroreMotore;
  auto contiene = [&](const char* s) { return messaggio.find(s) != std::string::npos; };
  if (estesa == SQLITE_CONSTRAINT_TRIGGER && messaggio.rfind(kPrefissoControllo, 0) == 0)
    SollevaControllo(messaggio);
  if (const std::optional<Guasto> g = GuastoDi(estesa, ruolo)) {
    const std::string causa = messaggi::Testo(g->testo);
    RegistraGuasto("SQLite", causa, messaggio + " (codice " + std::to_string(estesa) + ")");
    vb::Solleva(g->numero, causa, "SQLite");
  }
  const int primario = estesa & 0xFF;
  if (estesa == SQLITE_CONSTRAINT_PRIMARYKEY || estesa == SQLITE_CONSTRAINT_UNIQUE) {
    numero = ErrChiaveDuplicata;
    testo = MsgErroriDati::ChiaveDuplicata;
  } else if (estesa == SQLITE_CONSTRAINT_NOTNULL) {
    numero = ErrCampoObbligatorio;
    testo = MsgErroriDati::CampoObbligatorio;
  } else if (primario == SQLITE_NOTADB || primario == SQLITE_CORRUPT) {
    numero = ErrFileDbIllegibile;
    testo = MsgErroriDati::FileDanneggiato;
  } else if (primario == SQLITE_RANGE) {
    numero = ErrParametri;
    testo = MsgErroriDati::ParametriNonCorrisp;
  } else if (contiene("no such table")) {
    numero = ErrTabellaInesistente;
    testo = MsgErroriDati::TabellaInesistente;
  } else if (contiene("no such column")) {
    numero = ErrParametri;
    testo = MsgErroriDati::CampoSconosciuto;
  } else if (contiene("syntax error") || contiene("incomplete input") ||
             contiene("unrecognized token")) {
    numero = ErrSintassi;
    testo = MsgErroriDati::Sintassi;
  } else if (contiene("parser stack overflow") || contiene("Expression tree is too large") ||
             contiene("too many terms in compound SELECT")) {
    // Nesting the translator accepts but the engine's own parser does not.
    numero = ErrQueryComplessa;
    testo = MsgErroriDati::QueryComplessa;
  }
  vb::Solleva(numero, messaggi::Testo(MsgErroriDati::CausaConParole, {messaggi::Testo(testo), messaggio}), "SQLite");
}

// ---------------------------------------------------------------- statements

struct Istruzione {
  std::string sql;
  sqlite3_stmt* st = nullptr;
  Istruzione(std::string s, sqlite3_stmt* p) : sql(std::move(s)), st(p) {}
  Istruzione(const Istruzione&) = delete;
  Istruzione& operator=(const Istruzione&) = delete;
  ~Istruzione() { sqlite3_finalize(st); }
};

// Leaves a statement ready for the next use, whatever happened to this one.
struct Riavvolgi {
  sqlite3_stmt* st;
  ~Riavvolgi() {
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
  }
};

struct ChiudiDb {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};

// How a connection and its reading handles wait for the file another
// program holds: its limit, and whether it may wait at all now.
struct AttesaConnessione {
  int limiteMs = 0;
  // A cut of the -wal file never waits for anyone: another program's
  // reader or writer keeps the file as it is until the next time.
  bool senzaAttesa = false;
};

// SQLite's busy handler of every handle: the wait is charged to the user's
// action (AttesaAzione.h), so that an action of many statements waits the
// limit once, not once each. SQLite's own busy_timeout would start the
// whole limit again at each statement; nothing sets it (a PRAGMA
// busy_timeout would put it back in place of this one).
int AttendiBlocco(void* dati, int volta) {
  const auto* a = static_cast<const AttesaConnessione*>(dati);
  if (a->senzaAttesa) return 0;
  return AttendiFileOccupato(a->limiteMs, volta) ? 1 : 0;
}

// A -wal file holding frames: the database is there even if the main file
// has not been written yet.
bool WalConDati(const std::string& file) {
  std::error_code ec;
  const auto n = std::filesystem::file_size(file + "-wal", ec);
  return !ec && n > 32;
}

// Whether this process may write the file and make its -wal and -shm
// beside it (a read-only mount refuses even the administrator).
bool Scrivibile(const std::string& file) {
  std::filesystem::path cartella = std::filesystem::path(file).parent_path();
  if (cartella.empty()) cartella = ".";
  return ::access(file.c_str(), W_OK) == 0 && ::access(cartella.c_str(), W_OK) == 0;
}

bool SoloSeparatori(const char* p, const char* fine) {
  for (; p < fine; ++p)
    if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n' && *p != ';') return false;
  return true;
}

// ---------------------------------------------------------------- values

// A read's values taken out of its text (LetturaLegata.h), copied: a
// cursor's statement keeps them while its reading handle steps it. The
// first code that is not SQLITE_OK (no memory for a copy): a value left
// unbound would read as Null.
int LegaValori(sqlite3_stmt* st, const std::vector<sqlite::ValoreLegato>& valori) {
  for (size_t i = 0; i < valori.size(); ++i) {
    const int k = static_cast<int>(i) + 1;
    const sqlite::ValoreLegato& v = valori[i];
    const int rc = v.testo ? sqlite3_bind_text64(st, k, v.stringa.data(), v.stringa.size(), SQLITE_TRANSIENT,
                                                 SQLITE_UTF8)
                           : sqlite3_bind_int64(st, k, v.numero);
    if (rc != SQLITE_OK) {
      sqlite3_clear_bindings(st);
      return rc;
    }
  }
  return SQLITE_OK;
}

void Lega(sqlite3_stmt* st, const std::vector<vb::Variant>& par) {
  const int attesi = sqlite3_bind_parameter_count(st);
  if (attesi != static_cast<int>(par.size()))
    SollevaParametri(static_cast<size_t>(attesi), par.size(), "SQLite");
  for (int i = 0; i < attesi; ++i) {
    const vb::Variant& p = par[static_cast<size_t>(i)];
    const int k = i + 1;
    switch (p.VarType()) {
      case vb::vbBoolean: sqlite3_bind_int(st, k, p.ToBool() ? -1 : 0); break;
      case vb::vbByte:
      case vb::vbInteger:
      case vb::vbLong: sqlite3_bind_int64(st, k, p.ToLong()); break;
      case vb::vbSingle: sqlite3_bind_double(st, k, DaSingle(p.ToSingle())); break;
      case vb::vbDouble: sqlite3_bind_double(st, k, p.ToDouble()); break;
      case vb::vbCurrency: sqlite3_bind_double(st, k, p.ToCurrency().ToDouble()); break;
      case vb::vbDate: {
        const std::string t = sqlite::TestoData(p.ToDate());
        sqlite3_bind_text64(st, k, t.data(), t.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        break;
      }
      case vb::vbString: {
        // The parameters outlive the statement's run (bindings are cleared
        // before returning), so the text is not copied.
        const std::string* s = p.StringPtr();
        sqlite3_bind_text64(st, k, s->data(), s->size(), SQLITE_STATIC, SQLITE_UTF8);
        break;
      }
      default: sqlite3_bind_null(st, k); break;  // Empty, Null, Missing
    }
  }
}

inline std::string_view TestoValore(sqlite3_value* v) {
  const unsigned char* p = sqlite3_value_text(v);
  const int n = sqlite3_value_bytes(v);
  return p ? std::string_view(reinterpret_cast<const char*>(p), static_cast<size_t>(n))
           : std::string_view();
}

inline std::string_view TestoColonna(sqlite3_stmt* st, int i) { return TestoValore(sqlite3_column_value(st, i)); }

// A row's columns are read through their values: each sqlite3_column_*
// call looks the column up and checks the handle again, and a walk of a
// large result makes several of them per field. The values stay the
// statement's until its next step, on the thread that steps it.
inline void Naturale(sqlite3_value* c, std::vector<vb::Variant>& riga) {
  switch (sqlite3_value_type(c)) {
    case SQLITE_INTEGER: {
      const sqlite3_int64 v = sqlite3_value_int64(c);
      if (v >= INT32_MIN && v <= INT32_MAX) riga.emplace_back(static_cast<int>(v));
      else riga.emplace_back(static_cast<double>(v));
      break;
    }
    case SQLITE_FLOAT: riga.emplace_back(sqlite3_value_double(c)); break;
    case SQLITE_TEXT: riga.emplace_back(TestoValore(c)); break;
    case SQLITE_BLOB: {
      const void* p = sqlite3_value_blob(c);
      const int n = sqlite3_value_bytes(c);
      riga.emplace_back(p ? std::string_view(static_cast<const char*>(p), static_cast<size_t>(n))
                          : std::string_view());
      break;
    }
    default: riga.emplace_back(vb::Null); break;
  }
}

// A stored value that is no number of the kind asked: convert it the
// legacy way (Italian text), raising 13 or 6 as CInt and friends would.
vb::Variant NaturaleSingolo(sqlite3_value* c) {
  std::vector<vb::Variant> v;
  Naturale(c, v);
  return v.front();
}

// A stored whole number for a column of kind T: one outside T's range
// raises 6, as assigning it to the legacy's variable of that kind would.
template <class T>
T InteroNelCampo(sqlite3_value* c) {
  const sqlite3_int64 v = sqlite3_value_int64(c);
  if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max()) vb::Solleva(vb::ErrOverflow);
  return static_cast<T>(v);
}

inline void Convertita(sqlite3_value* c, TipoCampo tipo, std::vector<vb::Variant>& riga) {
  const int t = sqlite3_value_type(c);
  if (t == SQLITE_NULL) {
    riga.emplace_back(vb::Null);
    return;
  }
  switch (tipo) {
    case TipoCampo::Testo:
    case TipoCampo::Memo:
      if (t == SQLITE_FLOAT) riga.emplace_back(vb::Variant(sqlite3_value_double(c)).ToString());
      else riga.emplace_back(TestoValore(c));
      return;
    case TipoCampo::Lungo:
      if (t == SQLITE_INTEGER) riga.emplace_back(InteroNelCampo<int32_t>(c));
      else riga.emplace_back(NaturaleSingolo(c).ToLong());
      return;
    case TipoCampo::Intero:
      if (t == SQLITE_INTEGER) riga.emplace_back(InteroNelCampo<int16_t>(c));
      else riga.emplace_back(NaturaleSingolo(c).ToInt());
      return;
    case TipoCampo::Byte:
      if (t == SQLITE_INTEGER) riga.emplace_back(InteroNelCampo<uint8_t>(c));
      else riga.emplace_back(NaturaleSingolo(c).ToByte());
      return;
    case TipoCampo::Doppio:
      if (t == SQLITE_INTEGER || t == SQLITE_FLOAT) riga.emplace_back(sqlite3_value_double(c));
      else riga.emplace_back(NaturaleSingolo(c).ToDouble());
      return;
    case TipoCampo::Importo:
      if (t == SQLITE_INTEGER) riga.emplace_back(vb::Currency::FromLong(sqlite3_value_int64(c)));
      else if (t == SQLITE_FLOAT) riga.emplace_back(vb::Currency::FromDouble(sqlite3_value_double(c)));
      else riga.emplace_back(NaturaleSingolo(c).ToCurrency());
      return;
    case TipoCampo::Data:
      if (t == SQLITE_INTEGER || t == SQLITE_FLOAT) {
        riga.emplace_back(vb::Variant(sqlite3_value_double(c)).ToDate());
      } else {
        const std::string_view s = TestoValore(c);
        vb::Date d;
        // Something that is no date stays the text it is rather than
        // failing the whole result.
        if (sqlite::LeggiData(s, d)) riga.emplace_back(d);
        else riga.emplace_back(s);
      }
      return;
    case TipoCampo::SiNo:
      if (t == SQLITE_INTEGER) riga.emplace_back(sqlite3_value_int64(c) != 0);
      else if (t == SQLITE_FLOAT) riga.emplace_back(sqlite3_value_double(c) != 0);
      else riga.emplace_back(NaturaleSingolo(c).ToBool());
      return;
    case TipoCampo::Ignoto: break;
  }
  Naturale(c, riga);
}

inline void Naturale(sqlite3_stmt* st, int i, std::vector<vb::Variant>& riga) {
  Naturale(sqlite3_column_value(st, i), riga);
}

inline void Convertita(sqlite3_stmt* st, int i, TipoCampo tipo, std::vector<vb::Variant>& riga) {
  Convertita(sqlite3_column_value(st, i), tipo, riga);
}

// ---------------------------------------------------------------- catalog

// Declared type -> kind of field, with the length of texts. Our own schema
// writes the first name of each group; the others come from databases made
// by hand or by other tools.
TipoCampo TipoDichiarato(std::string_view dichiarato, int& lunghezza, bool& contatore) {
  lunghezza = 0;
  contatore = false;
  std::string t = vb::UCase(vb::Trim(dichiarato));
  std::vector<int> arg;
  std::string base = t;
  if (size_t p = t.find('('); p != std::string::npos) {
    base = t.substr(0, p);
    size_t q = t.find(')', p);
    std::string dentro = t.substr(p + 1, q == std::string::npos ? std::string::npos : q - p - 1);
    for (const std::string& a : vb::Split(dentro, ",")) {
      int v = 0;
      std::string x = vb::Trim(a);
      auto r = std::from_chars(x.data(), x.data() + x.size(), v);
      arg.push_back(r.ec == std::errc() ? v : 0);
    }
  }
  // One blank between words: "DOUBLE  PRECISION" = "DOUBLE PRECISION".
  std::string b;
  for (char c : base) {
    if (c == ' ' || c == '\t') {
      if (!b.empty() && b.back() != ' ') b.push_back(' ');
    } else {
      b.push_back(c);
    }
  }
  while (!b.empty() && b.back() == ' ') b.pop_back();
  auto una = [&](std::initializer_list<const char*> nomi) {
    for (const char* n : nomi)
      if (b == n) return true;
    return false;
  };
  if (b.empty()) return TipoCampo::Ignoto;
  if (una({"VARCHAR", "CHAR", "NVARCHAR", "NCHAR", "CHARACTER", "CHARACTER VARYING",
           "VARYING CHARACTER", "NATIVE CHARACTER", "VARCHAR2", "STRING"}) ||
      (una({"TEXT"}) && !arg.empty())) {
    lunghezza = arg.empty() ? 0 : arg[0];
    return TipoCampo::Testo;
  }
  if (una({"TEXT", "MEMO", "LONGTEXT", "MEDIUMTEXT", "CLOB", "NTEXT", "LONGCHAR", "NOTE",
           "LONG VARCHAR"}))
    return TipoCampo::Memo;
  if (una({"TINYINT", "BYTE", "INT1", "UNSIGNED TINYINT"})) return TipoCampo::Byte;
  if (una({"SMALLINT", "SHORT", "INT2", "INTEGER2"})) return TipoCampo::Intero;
  if (una({"COUNTER", "AUTOINCREMENT", "AUTONUMBER"})) {
    contatore = true;
    return TipoCampo::Lungo;
  }
  if (una({"INTEGER", "INT", "LONG", "INT4", "INTEGER4", "MEDIUMINT", "BIGINT", "INT8",
           "UNSIGNED BIG INT"}))
    return TipoCampo::Lungo;
  if (una({"CURRENCY", "MONEY", "SMALLMONEY"})) return TipoCampo::Importo;
  if (una({"NUMERIC", "DECIMAL"}))
    return arg.size() >= 2 && arg[1] == 4 ? TipoCampo::Importo : TipoCampo::Doppio;
  if (una({"DOUBLE", "DOUBLE PRECISION", "FLOAT", "FLOAT8", "FLOAT4", "REAL", "SINGLE",
           "NUMBER", "IEEEDOUBLE", "IEEESINGLE"}))
    return TipoCampo::Doppio;
  if (una({"DATETIME", "DATE", "TIMESTAMP", "TIME", "SMALLDATETIME"})) return TipoCampo::Data;
  if (una({"BIT", "BOOLEAN", "BOOL", "YESNO", "LOGICAL", "LOGICAL1"})) return TipoCampo::SiNo;
  // Anything else: SQLite's own affinity rules.
  if (b.find("INT") != std::string::npos) return TipoCampo::Lungo;
  if (b.find("CHAR") != std::string::npos || b.find("CLOB") != std::string::npos ||
      b.find("TEXT") != std::string::npos)
    return TipoCampo::Memo;
  if (b.find("REAL") != std::string::npos || b.find("FLOA") != std::string::npos ||
      b.find("DOUB") != std::string::npos)
    return TipoCampo::Doppio;
  return TipoCampo::Ignoto;
}

// ---------------------------------------------------------------- reading as the caller moves

// A second handle on the file that only reads: a cursor steps its statement
// there, so nothing this connection does meanwhile meets a statement still
// stepping (a write under a scan sees rows changed or twice, a rollback
// aborts the pending reads, and a write transaction cannot begin on a
// snapshot older than another process's commit). Under WAL the handle
// keeps the snapshot of the moment the cursor opened until its last row,
// without holding back this connection's writes or anyone else's.
struct Lettore {
  std::unique_ptr<sqlite3, ChiudiDb> db;
  sqlite::ErroreFunzione errore;
  std::unordered_map<std::string, sqlite3_stmt*> istruzioni;
  sqlite::LetturaLegata legata;  // the last read's, its buffers kept
  sqlite3_stmt* delCursore = nullptr;  // of the cursor holding the handle
  RuoloFile ruolo = RuoloFile::Ditta;  // its connection's file
  Lettore() = default;
  Lettore(const Lettore&) = delete;
  Lettore& operator=(const Lettore&) = delete;
  ~Lettore() {
    for (auto& [sql, st] : istruzioni) sqlite3_finalize(st);
  }
  [[noreturn]] void Fallisci(int rc) {
    if (errore.numero != 0) {
      const long n = errore.numero;
      std::string d = std::move(errore.descrizione);
      errore = {};
      vb::Solleva(n, std::move(d), "SQLite");
    }
    int estesa = sqlite3_extended_errcode(db.get());
    if (estesa == SQLITE_OK) estesa = rc;
    SollevaMotore(estesa, sqlite3_errmsg(db.get()), ruolo);
  }
  // A read, its compared values bound when it has some: nullptr as Prepara.
  sqlite3_stmt* PreparaLettura(const std::string& sql) {
    if (!sqlite::LetturaLegataDi(sql, legata)) return Prepara(sql);
    sqlite3_stmt* st = Prepara(legata.forma);
    return st && LegaValori(st, legata.valori) == SQLITE_OK ? st : nullptr;
  }
  // nullptr when the text does not prepare here (the caller then reads on
  // the connection itself, which raises the proper error if there is one).
  sqlite3_stmt* Prepara(const std::string& sql) {
    if (auto it = istruzioni.find(sql); it != istruzioni.end()) return it->second;
    sqlite3_stmt* st = nullptr;
    const char* coda = nullptr;
    if (sqlite3_prepare_v3(db.get(), sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &st,
                           &coda) != SQLITE_OK ||
        !st || !sqlite3_stmt_readonly(st) || (coda && !SoloSeparatori(coda, sql.data() + sql.size()))) {
      sqlite3_finalize(st);
      return nullptr;
    }
    if (istruzioni.size() >= kIstruzioniInMemoria) {
      // The statement of the cursor that holds this handle stays, stepping
      // or not (before its first row, read again from its start).
      for (auto it = istruzioni.begin(); it != istruzioni.end();) {
        if (it->second == delCursore || sqlite3_stmt_busy(it->second)) {
          ++it;
          continue;
        }
        sqlite3_finalize(it->second);
        it = istruzioni.erase(it);
      }
    }
    istruzioni.emplace(sql, st);
    return st;
  }
};

class ConnessioneSQLite;

class CursoreSQLite final : public Cursore {
 public:
  CursoreSQLite(ConnessioneSQLite* conn, std::unique_ptr<Lettore> lettore, sqlite3_stmt* st, std::string sql,
                const std::vector<TipoCampo>* tipi);
  ~CursoreSQLite() override;
  void Leggi(size_t almeno, std::vector<std::vector<vb::Variant>>& righe) override;
  bool Finito() const override { return finito_; }
  std::optional<long> Conta() override;
  bool Riavvolgibile() const override { return lettore_ != nullptr || inMemoria_; }
  bool Riavvolgi() override;
  std::optional<long> Salta(long n) override;
  std::optional<std::vector<std::vector<vb::Variant>>> InterrogaNelloStessoMomento(const std::string& sql) override;
  // The connection closes: the statement and the reading handle go with it.
  void Stacca();
  // Every row of the result read into memory, from the first, in the
  // snapshot the cursor opened on, and the reading handle given back: the
  // snapshot no longer keeps the -wal file from starting again. The cursor
  // goes on from where it stood, with the same rows. Nothing changes when
  // the rows cannot be read.
  void Scarica();
  const std::string& File() const { return file_; }

 private:
  void Chiudi();
  // The row `st` stands on, in the cursor's kinds.
  void Prendi(sqlite3_stmt* st, std::vector<std::vector<vb::Variant>>& righe) const;

  ConnessioneSQLite* conn_;
  std::unique_ptr<Lettore> lettore_;
  sqlite3_stmt* st_;
  std::string sql_;
  std::string file_;  // the database's, as SQLite names it
  // The rows handed out so far (or passed over), from the first.
  size_t posizione_ = 0;
  bool inMemoria_ = false;
  std::vector<std::vector<vb::Variant>> memoria_;
  bool tuttiNaturali_ = true;
  bool finito_ = false;
  bool staccato_ = false;
  size_t blocco_ = 64;
  std::optional<long> conta_;
  std::exception_ptr errore_;
};

// The cursors of this thread that hold a snapshot on a reading handle,
// whichever connection opened them (a list window reads on a connection of
// its own): a write that finds the -wal file grown too large reads them
// out, so that the file can start again. Another thread's are left alone:
// their handles are not this thread's to step.
thread_local std::vector<CursoreSQLite*> tCursoriConSnapshot;

void TogliDaiSnapshot(CursoreSQLite* c) {
  auto& v = tCursoriConSnapshot;
  v.erase(std::remove(v.begin(), v.end(), c), v.end());
}

// This thread's cursors on the database `db` (as SQLite names it) read out:
// their snapshots no longer keep its -wal file from starting again.
void ScaricaCursori(const std::string& db) {
  for (CursoreSQLite* c : std::vector<CursoreSQLite*>(tCursoriConSnapshot))
    if (c->File() == db) c->Scarica();
}

bool HaCursoriConSnapshot(const std::string& db) {
  return std::any_of(tCursoriConSnapshot.begin(), tCursoriConSnapshot.end(),
                     [&](const CursoreSQLite* c) { return c->File() == db; });
}

// By database: how far into its -wal file the pages had gone into the
// database when a cut after a write failed with no cursor of this thread
// holding a snapshot (read out, or none open). Another connection or
// program still held one there; while the checkpoints stop at the same
// frame that snapshot is still held, and reading out the lists opened
// since (the line window opens its list afresh) would only cost every
// write the whole document, for a cut that would fail all the same.
thread_local std::unordered_map<std::string, int> tWalTrattenuto;

// ---------------------------------------------------------------- idle companies

using Istante = std::chrono::steady_clock::time_point;

// Every open connection, for the idle care (SvuotaWalInattivi), which each
// thread runs on the connections it used last; under the mutex, which the
// care holds while it works so that a connection cannot go meanwhile.
std::mutex gMutexConnessioni;
std::vector<ConnessioneSQLite*> gConnessioni;
std::function<Istante()> gOrologioWal;

// ---------------------------------------------------------------- connection

class ConnessioneSQLite final : public Connessione {
 public:
  ConnessioneSQLite(const std::string& file, bool crea, RuoloFile ruolo);
  ~ConnessioneSQLite() override;

  TipoMotore Tipo() const override { return TipoMotore::SQLite; }
  std::string Luogo() const override { return FileDb(); }
  long Esegui(const std::string& sql, const std::vector<vb::Variant>& parametri) override;
  Risultato Interroga(const std::string& sql, const std::vector<vb::Variant>& parametri,
                      const std::vector<TipoCampo>* tipi) override;
  std::unique_ptr<Cursore> ApriCursore(const std::string& sql, const std::vector<TipoCampo>* tipi) override;
  void IniziaTransazione() override;
  void ConfermaTransazione() override;
  void AnnullaTransazione() override;
  int LivelloTransazione() const override { return livello_; }
  const Catalogo& LeggiCatalogo() override;
  void AzzeraCatalogo() override {
    catalogo_.Svuota();
    catalogoLetto_ = false;
  }

  // The reading handles share the connection's wait.
  void ImpostaAttesa(int ms) { attesa_.limiteMs = std::max(ms, 0); }
  int Attesa() const { return attesa_.limiteMs; }

  // Reading handles: taken by a cursor while it has rows to give, then
  // given back for the next one.
  void Restituisci(std::unique_ptr<Lettore> l);
  void Dimentica(CursoreSQLite* c) { cursori_.erase(std::remove(cursori_.begin(), cursori_.end(), c), cursori_.end()); }
  // The database's file as SQLite names it (absolute).
  std::string FileDb() const override {
    const char* f = sqlite3_db_filename(db_.get(), "main");
    return f ? f : file_;
  }

  // Every use by the program, counted for the idle care, which looks only
  // at the connections the calling thread used last (a handle is never
  // worked by two threads at once).
  void Usata() {
    usi_.store(usi_.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    filo_.store(std::this_thread::get_id(), std::memory_order_relaxed);
  }
  uint64_t Usi() const { return usi_.load(std::memory_order_relaxed); }
  bool DelFilo(std::thread::id filo) const { return filo_.load(std::memory_order_relaxed) == filo; }
  bool InTransazione() const { return livello_ > 0 || !sqlite3_get_autocommit(db_.get()); }
  // A file this connection could cut, due for a look at `ora`.
  bool DaGuardare(Istante ora) const { return wal_ && !solaLettura_ && ora >= quiete_.prossimo; }
  // The look: `usi` and `transazione` are those of all this thread's
  // connections to the file. The -wal file is cut once it has stayed as it
  // is, with no use and no transaction, for kWalInattivo.
  void Guarda(Istante ora, uint64_t usi, bool transazione);

 private:
  sqlite3_stmt* Prepara(const std::string& sql);
  // A read ready to run: of a shape met before, the statement prepared
  // then, its compared values bound anew (LetturaLegata.h).
  sqlite3_stmt* PreparaLettura(const std::string& sql, bool& legata);
  sqlite3_stmt* PreparaLettura(const std::string& sql) {
    bool legata = false;
    return PreparaLettura(sql, legata);
  }
  // The rows of a statement ready to run, `limite` at most (0: all);
  // `finito` tells whether the result ended within them.
  Risultato Righe(sqlite3_stmt* st, const std::vector<TipoCampo>* tipi, size_t limite, bool& finito);
  [[noreturn]] void Fallisci(int rc);
  void Diretto(const char* sql);
  // The handle's settings, when it opens and when it opens again.
  void Imposta();
  // A company opened read-only (its file or folder could not be written)
  // whose permissions have been given back: opened again for writing,
  // before the next write, so that this same program saves again.
  void RiapriSeScrivibile();
  void Comando(const std::string& sql);
  // After a write of this connection: a -wal file grown past kWalMassimo
  // is put into the database and cut to nothing, the snapshots of this
  // thread's cursors read out first when they hold it. A snapshot held
  // elsewhere keeps the file: the lists are read out for it once, and no
  // cut is tried again until it has gone.
  void TieniWalCorto();
  // The -wal file's pages into the database and the file cut to nothing,
  // without waiting for anyone: a reader of another process keeps it as it
  // is until the next time. Whether it was cut; `fermo`, when given, the
  // frames of the file now in the database (-1 when it cannot be told).
  bool SvuotaWal(int* fermo = nullptr);
  // The engine rolled back by itself the transaction still open here (a
  // full disk, an I/O error): nothing more runs in it, since what follows
  // would be stored alone, until its levels are ended.
  [[noreturn]] void SollevaAnnullata() const;
  std::string Savepoint(int livello) const { return "ddt_sp" + std::to_string(livello); }

  std::string file_;
  RuoloFile ruolo_;
  std::unique_ptr<sqlite3, ChiudiDb> db_;
  sqlite::ErroreFunzione erroreFunzione_;
  // Most recently used first; the index points into the list by SQL text.
  std::list<Istruzione> usate_;
  std::unordered_map<std::string_view, std::list<Istruzione>::iterator> indice_;
  sqlite::LetturaLegata legata_;  // the last read's, its buffers kept
  int livello_ = 0;
  bool solaLettura_ = false;
  Catalogo catalogo_;
  bool catalogoLetto_ = false;
  AttesaConnessione attesa_;
  // Cursors read on handles of their own only under WAL: with a rollback
  // journal a reader's lock would stop this connection's own commits.
  bool wal_ = false;
  // The fault of the surroundings met inside the transaction, if any: the
  // cause of a rollback the engine made by itself.
  int guastoTransazione_ = SQLITE_OK;
  // A reading handle has been opened (ApriCursore).
  bool lettoreAperto_ = false;
  std::vector<std::unique_ptr<Lettore>> lettori_;  // idle
  std::vector<CursoreSQLite*> cursori_;            // open on a handle
  std::atomic<uint64_t> usi_{0};
  std::atomic<std::thread::id> filo_{std::this_thread::get_id()};
  // What the idle care saw at its last look, since when, and when it looks
  // again.
  struct Quiete {
    bool visto = false;
    uint64_t usi = 0;
    std::uintmax_t dimensione = 0;
    std::filesystem::file_time_type scritto{};
    Istante dal{};
    Istante prossimo{};
  } quiete_;
};

constexpr size_t kLettoriInAttesa = 4;
constexpr size_t kRigheInBreve = 256;
constexpr size_t kBloccoMassimo = 4096;

ConnessioneSQLite::ConnessioneSQLite(const std::string& file, bool crea, RuoloFile ruolo)
    : file_(file), ruolo_(ruolo) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const bool esiste = fs::exists(file, ec);
  if (!crea && !esiste)
    vb::Solleva(ErrFileDbNonTrovato, messaggi::Testo(MsgErroriDati::FileDbNonTrovato, {file}), "SQLite");
  // Opening a company never makes one: SQLite would take a file of no
  // bytes for a new empty database and write it as such.
  if (!crea && fs::is_regular_file(file, ec) && fs::file_size(file, ec) == 0 && !WalConDati(file))
    vb::Solleva(ErrFileDbIllegibile, messaggi::Testo(MsgErroriDati::FileVuoto, {file}), "SQLite");
  // A company in a folder or on a medium that cannot be written is read
  // all the same; a save then says why it is refused.
  solaLettura_ = !crea && esiste && !Scrivibile(file);
  // A new database in a shared folder is open to the other accounts from
  // its first moment, and so are the side files SQLite gives its rights.
  if (crea && !esiste) vb::condivisi::Prepara(file);
  sqlite3* db = nullptr;
  int rc;
  if (solaLettura_) {
    // Without its -wal and -shm, which cannot be made here, SQLite reads a
    // WAL file only when told that nobody writes it meanwhile.
    const bool senzaWal = !fs::exists(file + "-wal", ec) && !fs::exists(file + "-shm", ec);
    rc = sqlite3_open_v2(IndirizzoFileSQLite(file, senzaWal).c_str(), &db,
                         SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI, nullptr);
  } else {
    const int flag = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (crea ? SQLITE_OPEN_CREATE : 0);
    rc = sqlite3_open_v2(file.c_str(), &db, flag, nullptr);
  }
  db_.reset(db);
  if (rc != SQLITE_OK) {
    const std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    if ((rc & 0xFF) == SQLITE_CANTOPEN) {
      const auto diritti = vb::condivisi::NonApribile(file);
      const std::string causa =
          diritti ? messaggi::Testo(MsgErroriDati::FileSenzaDiritti,
                                    {file, diritti->proprietario, diritti->gruppo, diritti->diritti, diritti->comando})
                  : messaggi::Testo(MsgErroriDati::FileInaccessibile, {file});
      RegistraGuasto("SQLite", causa, msg);
      vb::Solleva(ErrFileDbNonTrovato, causa, "SQLite");
    }
    SollevaMotore(rc, msg, ruolo_);
  }
  sqlite3_extended_result_codes(db_.get(), 1);
  if (sqlite::RegistraRuntime(db_.get(), &erroreFunzione_) != SQLITE_OK) Fallisci(SQLITE_ERROR);
  ImpostaAttesa(gAttesaMs.load());
  sqlite3_busy_handler(db_.get(), AttendiBlocco, &attesa_);
  // A file that is no database shows only at the first read of its header.
  try {
    Diretto("PRAGMA schema_version");
  } catch (const vb::Errore& e) {
    const int codice = sqlite3_errcode(db_.get());
    if (e.Number() == ErrFileDbIllegibile || codice == SQLITE_NOTADB)
      vb::Solleva(ErrFileDbIllegibile, messaggi::Testo(MsgErroriDati::FileNonRiconosciuto, {file}), "SQLite");
    if (codice == SQLITE_CANTOPEN)
      vb::Solleva(ErrFileDbNonTrovato, messaggi::Testo(MsgErroriDati::FileNonAperto, {file}), "SQLite");
    throw;
  }
  Imposta();
  std::lock_guard<std::mutex> guardia(gMutexConnessioni);
  gConnessioni.push_back(this);
}

void ConnessioneSQLite::Imposta() {
  if (!solaLettura_) {
    Diretto("PRAGMA journal_mode=WAL");
    Diretto(("PRAGMA journal_size_limit=" + std::to_string(kWalMassimo)).c_str());
  }
  Diretto("PRAGMA synchronous=FULL");
  Diretto("PRAGMA foreign_keys=OFF");
  sqlite::AllineaOrdineTesti(db_.get());
  sqlite3_stmt* st = nullptr;
  wal_ = false;
  if (sqlite3_prepare_v2(db_.get(), "PRAGMA journal_mode", -1, &st, nullptr) == SQLITE_OK &&
      sqlite3_step(st) == SQLITE_ROW)
    wal_ = vb::UgualeTesto(TestoColonna(st, 0), "wal");
  sqlite3_finalize(st);
}

void ConnessioneSQLite::RiapriSeScrivibile() {
  // Between transactions only, and never under a cursor's reading handle
  // (a company read-only has none: its cursors read whole).
  if (!solaLettura_ || livello_ > 0 || !cursori_.empty() || !Scrivibile(file_)) return;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
    sqlite3_close_v2(db);
    return;  // still read-only: the write says so
  }
  std::unique_ptr<sqlite3, ChiudiDb> nuovo(db);
  sqlite3_extended_result_codes(db, 1);
  if (sqlite::RegistraRuntime(db, &erroreFunzione_) != SQLITE_OK) return;
  sqlite3_busy_handler(db, AttendiBlocco, &attesa_);
  // The statements prepared belong to the handle that goes.
  indice_.clear();
  usate_.clear();
  lettori_.clear();
  std::swap(db_, nuovo);
  solaLettura_ = false;
  try {
    Imposta();
  } catch (const vb::Errore&) {
    // The WAL cannot be made after all: read-only as before.
    std::swap(db_, nuovo);
    solaLettura_ = true;
    erroreFunzione_ = {};
    sqlite::RegistraRuntime(db_.get(), &erroreFunzione_);
    Imposta();
  }
}

ConnessioneSQLite::~ConnessioneSQLite() {
  {
    std::lock_guard<std::mutex> guardia(gMutexConnessioni);
    gConnessioni.erase(std::remove(gConnessioni.begin(), gConnessioni.end(), this), gConnessioni.end());
  }
  for (CursoreSQLite* c : std::vector<CursoreSQLite*>(cursori_)) c->Stacca();
  lettori_.clear();
  if (db_ && !sqlite3_get_autocommit(db_.get())) sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
  indice_.clear();
  usate_.clear();  // statements go before the connection closes
  // SQLite empties the -wal file by itself only when the last connection
  // of every process closes: a company left by one user of several would
  // otherwise keep what this one wrote there.
  if (db_ && wal_ && !solaLettura_) SvuotaWal();
}

bool ConnessioneSQLite::SvuotaWal(int* fermo) {
  attesa_.senzaAttesa = true;
  int registro = -1, riportati = -1;
  const int rc = sqlite3_wal_checkpoint_v2(db_.get(), "main", SQLITE_CHECKPOINT_TRUNCATE, &registro, &riportati);
  attesa_.senzaAttesa = false;
  if (fermo) *fermo = riportati;
  return rc == SQLITE_OK;
}

void ConnessioneSQLite::TieniWalCorto() {
  if (!wal_ || solaLettura_ || livello_ > 0) return;
  const std::string db = FileDb();
  std::error_code ec;
  const auto dimensione = std::filesystem::file_size(db + "-wal", ec);
  if (ec || static_cast<int64_t>(dimensione) <= kWalMassimo) {
    tWalTrattenuto.erase(db);
    return;
  }
  // What can go into the database without waiting for anyone goes; where
  // it stops is the oldest snapshot still held. Where it stopped when the
  // last cut failed, that snapshot is still there: no cut now, nothing read
  // out. (It never waits: SQLite's own checkpoint after the commit has
  // mostly done the work already.)
  int registro = -1, fermo = -1;
  sqlite3_wal_checkpoint_v2(db_.get(), "main", SQLITE_CHECKPOINT_PASSIVE, &registro, &fermo);
  if (const auto it = tWalTrattenuto.find(db); it != tWalTrattenuto.end() && fermo >= 0 && it->second == fermo)
    return;
  // A cut first as things stand: this thread's lists are read out only
  // when they may be what holds the file.
  bool tagliato = SvuotaWal(&fermo);
  if (!tagliato && HaCursoriConSnapshot(db)) {
    ScaricaCursori(db);
    tagliato = SvuotaWal(&fermo);
  }
  if (tagliato || fermo < 0)
    tWalTrattenuto.erase(db);
  else
    tWalTrattenuto[db] = fermo;
}

void ConnessioneSQLite::Guarda(Istante ora, uint64_t usi, bool transazione) {
  quiete_.prossimo = ora + kWalRiprova;
  const std::string db = FileDb();
  const std::string wal = db + "-wal";
  std::error_code ec;
  const std::uintmax_t dimensione = std::filesystem::file_size(wal, ec);
  std::filesystem::file_time_type scritto{};
  if (!ec) scritto = std::filesystem::last_write_time(wal, ec);
  // Nothing to cut; or a user's work under way, which counts as use.
  if (ec || dimensione == 0 || transazione) {
    quiete_.visto = false;
    return;
  }
  // Written by anyone (the size, or the time when the file started again
  // from its beginning) or used here since the last look: idle from now.
  if (!quiete_.visto || usi != quiete_.usi || dimensione != quiete_.dimensione || scritto != quiete_.scritto) {
    quiete_ = {true, usi, dimensione, scritto, ora, quiete_.prossimo};
    return;
  }
  if (ora - quiete_.dal < kWalInattivo) return;
  // A reader or a writer elsewhere makes the cut fail at once: the file
  // stays as it is, and the next look tries again.
  ScaricaCursori(db);
  SvuotaWal();
}

void ConnessioneSQLite::Fallisci(int rc) {
  if (erroreFunzione_.numero != 0) {
    const long n = erroreFunzione_.numero;
    std::string d = std::move(erroreFunzione_.descrizione);
    erroreFunzione_ = {};
    vb::Solleva(n, std::move(d), "SQLite");
  }
  int estesa = sqlite3_extended_errcode(db_.get());
  if (estesa == SQLITE_OK) estesa = rc;
  if (livello_ > 0 && GuastoDi(estesa, ruolo_)) guastoTransazione_ = estesa;
  SollevaMotore(estesa, sqlite3_errmsg(db_.get()), ruolo_);
}

void ConnessioneSQLite::Diretto(const char* sql) {
  if (sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fallisci(SQLITE_ERROR);
}

sqlite3_stmt* ConnessioneSQLite::Prepara(const std::string& sql) {
  // SQLite reads a statement only up to a NUL: what follows would be lost.
  if (sql.find('\0') != std::string::npos) SollevaCarattereNullo("SQLite");
  if (auto it = indice_.find(sql); it != indice_.end()) {
    if (it->second != usate_.begin()) usate_.splice(usate_.begin(), usate_, it->second);
    return it->second->st;
  }
  sqlite3_stmt* st = nullptr;
  const char* coda = nullptr;
  const char* fine = sql.data() + sql.size();
  int rc = sqlite3_prepare_v3(db_.get(), sql.data(), static_cast<int>(sql.size()),
                              SQLITE_PREPARE_PERSISTENT, &st, &coda);
  if (rc != SQLITE_OK) Fallisci(rc);
  if (!st) vb::Solleva(ErrSintassi, messaggi::Testo(MsgErroriDati::IstruzioneVuota), "SQLite");
  std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> guardia(st, sqlite3_finalize);
  // One statement per call: whatever follows would silently be dropped.
  while (coda && coda < fine && !SoloSeparatori(coda, fine)) {
    sqlite3_stmt* altra = nullptr;
    const char* dopo = nullptr;
    rc = sqlite3_prepare_v2(db_.get(), coda, static_cast<int>(fine - coda), &altra, &dopo);
    if (rc != SQLITE_OK) Fallisci(rc);
    if (altra) {
      sqlite3_finalize(altra);
      vb::Solleva(ErrDopoIstruzione, messaggi::Testo(MsgErroriDati::DopoIstruzione), "SQLite");
    }
    if (dopo == coda) break;
    coda = dopo;
  }
  usate_.emplace_front(sql, guardia.release());
  indice_.emplace(usate_.front().sql, usate_.begin());
  if (usate_.size() > kIstruzioniInMemoria) {
    indice_.erase(usate_.back().sql);
    usate_.pop_back();
  }
  return st;
}

sqlite3_stmt* ConnessioneSQLite::PreparaLettura(const std::string& sql, bool& legata) {
  legata = false;
  if (!sqlite::LetturaLegataDi(sql, legata_)) return Prepara(sql);
  sqlite3_stmt* st = nullptr;
  try {
    st = Prepara(legata_.forma);
  } catch (const vb::Errore&) {
    // An error of the text itself is told on the text the program wrote
    // (an engine's fault, a busy file, is the same on both: it stands).
    if ((sqlite3_errcode(db_.get()) & 0xFF) != SQLITE_ERROR) throw;
    return Prepara(sql);
  }
  if (const int rc = LegaValori(st, legata_.valori); rc != SQLITE_OK) Fallisci(rc);
  legata = true;
  return st;
}

void ConnessioneSQLite::SollevaAnnullata() const {
  if (const std::optional<Guasto> g = GuastoDi(guastoTransazione_, ruolo_))
    vb::Solleva(g->numero, messaggi::Testo(MsgErroriDati::GuastoAnnullata, {messaggi::Testo(g->testo)}), "SQLite");
  vb::Solleva(ErrOdbc, messaggi::Testo(MsgErroriDati::TransazioneAnnullata), "SQLite");
}

void ConnessioneSQLite::Comando(const std::string& sql) {
  if (livello_ > 0 && sqlite3_get_autocommit(db_.get())) SollevaAnnullata();
  erroreFunzione_ = {};
  sqlite3_stmt* st = Prepara(sql);
  Riavvolgi r{st};
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
  }
  if (rc != SQLITE_DONE) Fallisci(rc);
}

long ConnessioneSQLite::Esegui(const std::string& sql, const std::vector<vb::Variant>& parametri) {
  Usata();
  if (solaLettura_) RiapriSeScrivibile();
  if (livello_ > 0 && sqlite3_get_autocommit(db_.get())) SollevaAnnullata();
  erroreFunzione_ = {};
  long toccate = 0;
  {
    sqlite3_stmt* st = Prepara(sql);
    Riavvolgi r{st};
    // A statement that writes refuses the character of code 0 its own Chr(0)
    // builds, as the server refuses it: SQLite would store it, and every
    // reader of the text (the print, the spreadsheet) stop at it. (A value
    // the program binds is refused before, by the recordset.)
    const bool scrive = !sqlite3_stmt_readonly(st);
    Lega(st, parametri);
    const sqlite3_int64 prima = sqlite3_total_changes64(db_.get());
    int rc;
    erroreFunzione_.scrittura = scrive;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    erroreFunzione_.scrittura = false;
    if (rc != SQLITE_DONE) Fallisci(rc);
    // sqlite3_changes keeps the count of the last INSERT/UPDATE/DELETE, which
    // would be wrong for a CREATE or a SELECT run here.
    if (sqlite3_total_changes64(db_.get()) == prima) return 0;
    toccate = static_cast<long>(sqlite3_changes64(db_.get()));
  }
  // A write that stood alone has been committed with its statement.
  if (livello_ == 0) TieniWalCorto();
  return toccate;
}

Risultato ConnessioneSQLite::Interroga(const std::string& sql,
                                       const std::vector<vb::Variant>& parametri,
                                       const std::vector<TipoCampo>* tipi) {
  Usata();
  if (livello_ > 0 && sqlite3_get_autocommit(db_.get())) SollevaAnnullata();
  erroreFunzione_ = {};
  bool legata = false;
  sqlite3_stmt* st = parametri.empty() ? PreparaLettura(sql, legata) : Prepara(sql);
  Riavvolgi r{st};
  // Markers of the program's own still want their values.
  if (!legata) Lega(st, parametri);
  bool finito = false;
  return Righe(st, tipi, 0, finito);
}

Risultato ConnessioneSQLite::Righe(sqlite3_stmt* st, const std::vector<TipoCampo>* tipi, size_t limite,
                                   bool& finito) {
  Risultato ris;
  const int nc = sqlite3_column_count(st);
  ris.colonne.resize(static_cast<size_t>(nc));
  bool tuttiNaturali = true;
  for (int i = 0; i < nc; ++i) {
    ColonnaRis& c = ris.colonne[static_cast<size_t>(i)];
    const char* nome = sqlite3_column_name(st, i);
    c.nome = nome ? nome : "";
    if (tipi && static_cast<size_t>(i) < tipi->size()) c.tipo = (*tipi)[static_cast<size_t>(i)];
    if (c.tipo != TipoCampo::Ignoto) tuttiNaturali = false;
  }
  int rc = SQLITE_ROW;
  while ((limite == 0 || ris.righe.size() < limite) && (rc = sqlite3_step(st)) == SQLITE_ROW) {
    std::vector<vb::Variant>& riga = ris.righe.emplace_back();
    riga.reserve(static_cast<size_t>(nc));
    if (tuttiNaturali) {
      for (int i = 0; i < nc; ++i) Naturale(st, i, riga);
    } else {
      for (int i = 0; i < nc; ++i) Convertita(st, i, ris.colonne[static_cast<size_t>(i)].tipo, riga);
    }
  }
  if (rc != SQLITE_DONE && rc != SQLITE_ROW) Fallisci(rc);
  finito = rc == SQLITE_DONE;
  return ris;
}

std::unique_ptr<Cursore> ConnessioneSQLite::ApriCursore(const std::string& sql, const std::vector<TipoCampo>* tipi) {
  Usata();
  // Inside a transaction the rows must include this connection's own
  // uncommitted writes, which only this handle sees: read whole here.
  // A company opened read-only has no -shm another handle could share.
  if (livello_ > 0 || !wal_ || solaLettura_ || !sqlite3_get_autocommit(db_.get()))
    return Connessione::ApriCursore(sql, tipi);
  // Until a first result runs past a first block, results are read whole
  // here, in one statement (so at one moment, as a cursor's rows must be):
  // a reading handle is a connection of its own, whose opening reads the
  // company's whole schema, so a start that reads only short results (the
  // header's first show) opens none. The first longer one is read again on
  // a reading handle, which every cursor takes from then on, as a first
  // block read twice would cost each time (a sort, say).
  if (!lettoreAperto_) {
    erroreFunzione_ = {};
    sqlite3_stmt* st = PreparaLettura(sql);
    Riavvolgi r{st};
    bool finito = false;
    Risultato ris = Righe(st, tipi, kRigheInBreve, finito);
    if (finito) return CursoreDi(std::move(ris));
  }
  std::unique_ptr<Lettore> l;
  if (!lettori_.empty()) {
    l = std::move(lettori_.back());
    lettori_.pop_back();
  } else {
    l = std::make_unique<Lettore>();
    l->ruolo = ruolo_;
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    l->db.reset(db);
    if (rc != SQLITE_OK || sqlite::RegistraRuntime(db, &l->errore) != SQLITE_OK ||
        sqlite3_exec(db, "PRAGMA query_only=1", nullptr, nullptr, nullptr) != SQLITE_OK)
      return Connessione::ApriCursore(sql, tipi);
    lettoreAperto_ = true;
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_handler(db, AttendiBlocco, &attesa_);
  }
  sqlite3_stmt* st = l->PreparaLettura(sql);
  // A transaction of the reading handle keeps its snapshot from the first
  // row to the cursor's end, so the rows can be read again the same.
  if (!st || sqlite3_exec(l->db.get(), "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) {
    Restituisci(std::move(l));
    return Connessione::ApriCursore(sql, tipi);
  }
  auto c = std::make_unique<CursoreSQLite>(this, std::move(l), st, sql, tipi);
  cursori_.push_back(c.get());
  tCursoriConSnapshot.push_back(c.get());
  return c;
}

void ConnessioneSQLite::Restituisci(std::unique_ptr<Lettore> l) {
  if (lettori_.size() < kLettoriInAttesa) lettori_.push_back(std::move(l));
}

CursoreSQLite::CursoreSQLite(ConnessioneSQLite* conn, std::unique_ptr<Lettore> lettore, sqlite3_stmt* st,
                             std::string sql, const std::vector<TipoCampo>* tipi)
    : conn_(conn), lettore_(std::move(lettore)), st_(st), sql_(std::move(sql)) {
  lettore_->delCursore = st_;
  if (const char* f = sqlite3_db_filename(lettore_->db.get(), "main")) file_ = f;
  const int nc = sqlite3_column_count(st_);
  colonne_.resize(static_cast<size_t>(nc));
  for (int i = 0; i < nc; ++i) {
    ColonnaRis& c = colonne_[static_cast<size_t>(i)];
    const char* nome = sqlite3_column_name(st_, i);
    c.nome = nome ? nome : "";
    if (tipi && static_cast<size_t>(i) < tipi->size()) c.tipo = (*tipi)[static_cast<size_t>(i)];
    if (c.tipo != TipoCampo::Ignoto) tuttiNaturali_ = false;
  }
}

CursoreSQLite::~CursoreSQLite() {
  TogliDaiSnapshot(this);
  if (!staccato_) {
    Chiudi();
    conn_->Dimentica(this);
  }
}

void CursoreSQLite::Chiudi() {
  if (!lettore_) return;
  TogliDaiSnapshot(this);
  sqlite3_reset(st_);
  // Ends the reading handle's snapshot.
  if (sqlite3_exec(lettore_->db.get(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK &&
      !sqlite3_get_autocommit(lettore_->db.get())) {
    sqlite3_exec(lettore_->db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    if (!sqlite3_get_autocommit(lettore_->db.get())) {
      lettore_.reset();  // a handle that cannot end its transaction is not reused
      return;
    }
  }
  lettore_->errore = {};
  lettore_->delCursore = nullptr;
  if (conn_) conn_->Restituisci(std::move(lettore_));
  lettore_.reset();
}

void CursoreSQLite::Stacca() {
  TogliDaiSnapshot(this);
  if (lettore_) sqlite3_reset(st_);
  lettore_.reset();
  conn_ = nullptr;
  staccato_ = true;
}

void CursoreSQLite::Leggi(size_t almeno, std::vector<std::vector<vb::Variant>>& righe) {
  if (errore_) std::rethrow_exception(errore_);
  if (staccato_) vb::Solleva(ErrOggettoNonValido, messaggi::Testo(MsgErroriDati::DatabaseChiuso), "SQLite");
  if (finito_) return;
  if (conn_) conn_->Usata();
  sqlite3_stmt* st = st_;
  const size_t voglio = std::max(almeno, blocco_);
  // Blocks grow while the caller keeps walking: a list shows its first
  // rows at once, a walk of the whole result pays few calls.
  blocco_ = std::min(blocco_ * 2, kBloccoMassimo);
  if (inMemoria_) {
    const size_t fine = std::min(memoria_.size(), posizione_ + voglio);
    righe.insert(righe.end(), memoria_.begin() + static_cast<std::ptrdiff_t>(posizione_),
                 memoria_.begin() + static_cast<std::ptrdiff_t>(fine));
    posizione_ = fine;
    finito_ = posizione_ == memoria_.size();
    return;
  }
  try {
    for (size_t n = 0; n < voglio; ++n) {
      const int rc = sqlite3_step(st);
      if (rc == SQLITE_DONE) {
        // The handle stays with the cursor until it goes: its snapshot
        // lets the rows be read again.
        finito_ = true;
        sqlite3_reset(st);
        return;
      }
      if (rc != SQLITE_ROW) lettore_->Fallisci(rc);
      Prendi(st, righe);
      ++posizione_;
    }
  } catch (...) {
    errore_ = std::current_exception();
    finito_ = true;
    Chiudi();
    throw;
  }
}

void CursoreSQLite::Prendi(sqlite3_stmt* st, std::vector<std::vector<vb::Variant>>& righe) const {
  const int nc = static_cast<int>(colonne_.size());
  std::vector<vb::Variant> riga;
  riga.reserve(static_cast<size_t>(nc));
  if (tuttiNaturali_) {
    for (int i = 0; i < nc; ++i) Naturale(st, i, riga);
  } else {
    for (int i = 0; i < nc; ++i) Convertita(st, i, colonne_[static_cast<size_t>(i)].tipo, riga);
  }
  righe.push_back(std::move(riga));
}

// On the reading handle while the cursor's statement is still pending:
// the handle's transaction holds the cursor's snapshot.
std::optional<std::vector<std::vector<vb::Variant>>> CursoreSQLite::InterrogaNelloStessoMomento(const std::string& sql) {
  if (errore_ || staccato_ || finito_ || !lettore_) return std::nullopt;
  if (conn_) conn_->Usata();
  sqlite3_stmt* st = lettore_->Prepara(sql);
  if (!st || st == st_ || sqlite3_column_count(st) != static_cast<int>(colonne_.size())) return std::nullopt;
  struct Riavvolgi r{st};
  std::vector<std::vector<vb::Variant>> righe;
  try {
    for (;;) {
      const int rc = sqlite3_step(st);
      if (rc == SQLITE_DONE) break;
      if (rc != SQLITE_ROW) {
        lettore_->errore = {};
        return std::nullopt;
      }
      Prendi(st, righe);
    }
  } catch (const vb::Errore&) {
    return std::nullopt;
  }
  return righe;
}

// Each row stepped and its values left in the engine: no column is read.
std::optional<long> CursoreSQLite::Salta(long n) {
  if (errore_) std::rethrow_exception(errore_);
  if (staccato_) vb::Solleva(ErrOggettoNonValido, messaggi::Testo(MsgErroriDati::DatabaseChiuso), "SQLite");
  if (conn_) conn_->Usata();
  long fatti = 0;
  if (inMemoria_) {
    fatti = static_cast<long>(std::min(memoria_.size() - posizione_, static_cast<size_t>(std::max(n, 0L))));
    posizione_ += static_cast<size_t>(fatti);
    finito_ = posizione_ == memoria_.size();
    return fatti;
  }
  try {
    while (fatti < n && !finito_) {
      const int rc = sqlite3_step(st_);
      if (rc == SQLITE_DONE) {
        finito_ = true;
        sqlite3_reset(st_);
        break;
      }
      if (rc != SQLITE_ROW) lettore_->Fallisci(rc);
      ++fatti;
      ++posizione_;
    }
  } catch (...) {
    errore_ = std::current_exception();
    finito_ = true;
    Chiudi();
    throw;
  }
  return fatti;
}

bool CursoreSQLite::Riavvolgi() {
  if ((!lettore_ && !inMemoria_) || errore_) return false;
  if (lettore_) sqlite3_reset(st_);
  posizione_ = 0;
  finito_ = inMemoria_ && memoria_.empty();
  return true;
}

void CursoreSQLite::Scarica() {
  if (!lettore_ || errore_ || staccato_) return;
  std::vector<std::vector<vb::Variant>> tutte;
  sqlite3_reset(st_);
  bool lette = false;
  try {
    for (;;) {
      const int rc = sqlite3_step(st_);
      if (rc == SQLITE_DONE) {
        lette = true;
        break;
      }
      if (rc != SQLITE_ROW) break;
      Prendi(st_, tutte);
    }
  } catch (const vb::Errore&) {
    // a value that does not convert: read as the caller moves, as before
  }
  sqlite3_reset(st_);
  lettore_->errore = {};
  if (!lette) {
    // Back where the cursor stood, in the same snapshot: the same rows.
    for (size_t i = 0; i < posizione_ && !finito_; ++i)
      if (sqlite3_step(st_) != SQLITE_ROW) finito_ = true;
    return;
  }
  memoria_ = std::move(tutte);
  inMemoria_ = true;
  if (posizione_ > memoria_.size()) posizione_ = memoria_.size();
  finito_ = finito_ || posizione_ == memoria_.size();
  if (!conta_) conta_ = static_cast<long>(memoria_.size());
  Chiudi();
}

// The statement without its closing ORDER BY, when the order cannot change
// which rows it gives (no LIMIT after it): counting needs no sort, and
// SQLite does not drop the ORDER BY of a subquery by itself, so a count of
// a million ordered rows sorted (or walked an index) for nothing.
bool CarattereNome(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || (c & 0x80); }

// The word `parola` at `i` of `sql`, standing alone.
bool ParolaIn(const std::string& sql, size_t i, std::string_view parola) {
  return sql.size() - i >= parola.size() && vb::UgualeTesto(sql.substr(i, parola.size()), std::string(parola)) &&
         (i == 0 || !CarattereNome(sql[i - 1])) &&
         (sql.size() - i == parola.size() || !CarattereNome(sql[i + parola.size()]));
}

std::string SenzaOrdineFinale(const std::string& sql) {
  size_t ultimo = std::string::npos;
  int livello = 0;
  for (size_t i = 0; i < sql.size(); ++i) {
    const char c = sql[i];
    if (c == '\'' || c == '"' || c == '`' || c == '[') {
      const char fine = c == '[' ? ']' : c;
      for (++i; i < sql.size(); ++i)
        if (sql[i] == fine) {
          if (fine != ']' && i + 1 < sql.size() && sql[i + 1] == fine) ++i;
          else break;
        }
    } else if (c == '(') {
      ++livello;
    } else if (c == ')') {
      --livello;
    } else if (livello == 0 && ParolaIn(sql, i, "ORDER")) {
      size_t j = i + 5;
      while (j < sql.size() && std::isspace(static_cast<unsigned char>(sql[j]))) ++j;
      if (ParolaIn(sql, j, "BY")) ultimo = i;
    } else if (livello == 0 && ultimo != std::string::npos && (ParolaIn(sql, i, "LIMIT") || ParolaIn(sql, i, "OFFSET"))) {
      return sql;
    }
  }
  return ultimo == std::string::npos ? sql : sql.substr(0, ultimo);
}

std::optional<long> CursoreSQLite::Conta() {
  if (conta_ || finito_ || !lettore_) return conta_;
  if (conn_) conn_->Usata();
  // Run on the reading handle while the cursor's statement is still
  // pending: both read the same snapshot, so the count is that of the
  // rows the cursor will give.
  sqlite3_stmt* st = lettore_->PreparaLettura("SELECT count(*) FROM (" + SenzaOrdineFinale(sql_) + ")");
  if (!st) return std::nullopt;
  struct Riavvolgi r{st};
  if (sqlite3_step(st) != SQLITE_ROW) {
    lettore_->errore = {};
    return std::nullopt;
  }
  conta_ = static_cast<long>(sqlite3_column_int64(st, 0));
  return conta_;
}

// ---------------------------------------------------------------- transactions

void ConnessioneSQLite::IniziaTransazione() {
  Usata();
  if (solaLettura_) RiapriSeScrivibile();
  if (livello_ == 0) {
    guastoTransazione_ = SQLITE_OK;
    // IMMEDIATE takes the write lock now, through the busy wait: a deferred
    // transaction that reads first and writes later can find the snapshot
    // stale and fail at once, without waiting at all. A database opened
    // read-only takes no lock: its reads go on, its first write is refused.
    Comando(solaLettura_ ? "BEGIN" : "BEGIN IMMEDIATE");
  } else {
    Comando("SAVEPOINT " + Savepoint(livello_));
  }
  ++livello_;
}

void ConnessioneSQLite::ConfermaTransazione() {
  Usata();
  if (livello_ == 0)
    vb::Solleva(ErrSenzaTransazione, messaggi::Testo(MsgErroriDati::SenzaBeginTrans), "SQLite");
  if (sqlite3_get_autocommit(db_.get())) {
    // The engine itself already rolled everything back (disk full, I/O):
    // the commit fails for that cause, and the outermost one ends the
    // transaction as a failed commit does.
    if (livello_ == 1) livello_ = 0;
    SollevaAnnullata();
  }
  if (livello_ > 1) {
    Comando("RELEASE " + Savepoint(livello_ - 1));
    --livello_;
    return;
  }
  erroreFunzione_ = {};
  sqlite3_stmt* st = Prepara("COMMIT");
  int rc;
  int estesa = SQLITE_OK;
  std::string msg;
  {
    Riavvolgi r{st};
    rc = sqlite3_step(st);
    if (rc != SQLITE_DONE) {
      estesa = sqlite3_extended_errcode(db_.get());
      msg = sqlite3_errmsg(db_.get());
    }
  }
  livello_ = 0;
  if (rc == SQLITE_DONE) {
    TieniWalCorto();
    return;
  }
  // The busy wait has already run out: do not leave a transaction half
  // open for the next statement to commit by accident.
  if (!sqlite3_get_autocommit(db_.get())) sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
  SollevaMotore(estesa == SQLITE_OK ? rc : estesa, msg, ruolo_);
}

void ConnessioneSQLite::AnnullaTransazione() {
  Usata();
  if (livello_ == 0)
    vb::Solleva(ErrSenzaTransazione, messaggi::Testo(MsgErroriDati::SenzaBeginTrans), "SQLite");
  if (sqlite3_get_autocommit(db_.get())) {
    // Nothing left to undo: the level goes, and the levels around it stay
    // refused until their own ends.
    --livello_;
    return;
  }
  if (livello_ > 1) {
    const std::string sp = Savepoint(livello_ - 1);
    Comando("ROLLBACK TO " + sp);
    Comando("RELEASE " + sp);
    --livello_;
    return;
  }
  livello_ = 0;
  Comando("ROLLBACK");
}

// ---------------------------------------------------------------- catalog

const Catalogo& ConnessioneSQLite::LeggiCatalogo() {
  if (catalogoLetto_) return catalogo_;
  catalogo_.Svuota();
  const Risultato tabelle = Interroga(
      "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' "
      "ESCAPE '\\'",
      {}, nullptr);
  for (const auto& rt : tabelle.righe) {
    TabellaCat t;
    t.nome = rt[0].ToString();
    const Risultato col = Interroga(
        "SELECT name, type, \"notnull\", pk FROM pragma_table_info(?) ORDER BY cid", {t.nome},
        nullptr);
    std::vector<std::pair<int, std::string>> chiave;
    for (const auto& rc : col.righe) {
      ColonnaCat c;
      c.nome = rc[0].ToString();
      bool contatore = false;
      c.tipo = TipoDichiarato(rc[1].IsNull() ? std::string() : rc[1].ToString(), c.lunghezza,
                              contatore);
      c.obbligatoria = rc[2].ToLong() != 0;
      int autoinc = 0;
      if (sqlite3_table_column_metadata(db_.get(), "main", t.nome.c_str(), c.nome.c_str(),
                                        nullptr, nullptr, nullptr, nullptr,
                                        &autoinc) == SQLITE_OK &&
          autoinc)
        contatore = true;
      c.autoincremento = contatore;
      if (const int pk = rc[3].ToLong(); pk > 0) chiave.emplace_back(pk, c.nome);
      t.colonne.push_back(std::move(c));
    }
    std::sort(chiave.begin(), chiave.end());
    for (auto& [n, nome] : chiave) t.chiave.push_back(std::move(nome));
    const Risultato indici = Interroga(
        "SELECT name, \"unique\", origin, partial FROM pragma_index_list(?) ORDER BY seq DESC",
        {t.nome}, nullptr);
    for (const auto& ri : indici.righe) {
      // Unique constraints and unique indexes; the primary key is apart and
      // a partial index does not make its columns a key.
      if (ri[1].ToLong() == 0 || ri[2].ToString() == "pk" || ri[3].ToLong() != 0) continue;
      const Risultato campi = Interroga(
          "SELECT name FROM pragma_index_info(?) ORDER BY seqno", {ri[0].ToString()}, nullptr);
      std::vector<std::string> u;
      bool espressione = false;
      for (const auto& rcampo : campi.righe) {
        if (rcampo[0].IsNull()) espressione = true;
        else u.push_back(rcampo[0].ToString());
      }
      if (!espressione && !u.empty()) t.uniche.push_back(std::move(u));
    }
    catalogo_.Aggiungi(std::move(t));
  }
  catalogoLetto_ = true;
  return catalogo_;
}

}  // namespace

void ImpostaAttesaBloccoMs(int ms) { gAttesaMs.store(std::max(ms, 0)); }
int AttesaBloccoMs() { return gAttesaMs.load(); }

bool ImpostaAttesaBloccoMs(Connessione& connessione, int ms) {
  auto* c = dynamic_cast<ConnessioneSQLite*>(&connessione);
  if (!c) return false;
  c->ImpostaAttesa(ms);
  return true;
}

int AttesaBloccoMs(const Connessione& connessione) {
  const auto* c = dynamic_cast<const ConnessioneSQLite*>(&connessione);
  return c ? c->Attesa() : -1;
}

void SvuotaWalInattivi() {
  // The event loop goes on whatever happens here: the next look tries again.
  try {
    std::lock_guard<std::mutex> guardia(gMutexConnessioni);
    const Istante ora = gOrologioWal ? gOrologioWal() : std::chrono::steady_clock::now();
    const std::thread::id filo = std::this_thread::get_id();
    for (ConnessioneSQLite* c : gConnessioni) {
      if (!c->DelFilo(filo) || !c->DaGuardare(ora)) continue;
      const std::string file = c->FileDb();
      uint64_t usi = 0;
      bool transazione = false;
      for (ConnessioneSQLite* altra : gConnessioni)
        if (altra->DelFilo(filo) && altra->FileDb() == file) {
          usi += altra->Usi();
          transazione = transazione || altra->InTransazione();
        }
      c->Guarda(ora, usi, transazione);
    }
  } catch (...) {
  }
}

void ImpostaOrologioWal(std::function<std::chrono::steady_clock::time_point()> orologio) {
  std::lock_guard<std::mutex> guardia(gMutexConnessioni);
  gOrologioWal = std::move(orologio);
}

std::unique_ptr<Connessione> ApriSQLite(const std::string& file, bool crea, RuoloFile ruolo) {
  // Results are materialised (a list of 100k rows is some 30 MB of small
  // blocks) and freed soon after, over and over. glibc would hand that
  // memory back to the system after each one and fault it in again page by
  // page for the next, which costs more than reading the rows: keep it.
  static std::once_flag memoria;
  std::call_once(memoria, [] {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
#endif
    // SQLite counts every block it takes and gives back, under a mutex,
    // for statistics the program never reads; a connection's first
    // statement parses the whole schema in tens of thousands of blocks,
    // and the counting was a sixth of it. Refused (and harmless) once
    // SQLite has started, so only before the first connection.
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
  });
  return std::make_unique<ConnessioneSQLite>(file, crea, ruolo);
}

// The file as an SQLite URI ("file:" + path with %, ? and # escaped),
// read-only and, when asked, immutable.
std::string IndirizzoFileSQLite(const std::string& file, bool immutabile) {
  std::string u = "file:";
  for (unsigned char c : std::filesystem::absolute(file).string()) {
    if (c == '%' || c == '?' || c == '#' || c < 0x20) {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      u += buf;
    } else {
      u.push_back(static_cast<char>(c));
    }
  }
  return u + (immutabile ? "?mode=ro&immutable=1" : "?mode=ro");
}

}  // namespace dati
