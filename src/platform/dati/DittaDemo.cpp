// The demonstration company of DittaDemo.h written into an empty company
// database: the data files under demo/ read (two layouts, see below), each
// value turned into a literal of the legacy dialect by its column's kind in
// Schema.h, and every row inserted through GestDatabase in one transaction.
// The codes the tests name are in DittaDemo.h and DittaDemo_Lotti.h.
#include "platform/dati/DittaDemo.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/dati/GestDatabase.h"
#include "platform/dati/GestRecordset.h"
#include "platform/dati/LetteraleSql.h"
#include "platform/dati/Motore.h"
#include "platform/dati/Schema.h"
#include "platform/linguaggio/Currency.h"
#include "platform/linguaggio/Date.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Testo.h"
#include "platform/linguaggio/Variant.h"
#include "platform/dati/ErroriDati_Messaggi.h"
#include "platform/linguaggio/TestiMessaggi.h"

namespace dati {

namespace {

// Where a value came from, for the message of a mistake in the data.
struct Posizione {
  std::string_view file;
  long riga = 0;
};

// What is wrong, named in the data layer's table, with its parts.
[[noreturn]] void Errore(const Posizione& p, MsgErroriDati cosa, std::initializer_list<std::string_view> parti = {}) {
  vb::Solleva(vb::ErrChiamataNonValida,
              messaggi::Testo(MsgErroriDati::DemoRiga, {p.file, std::to_string(p.riga), messaggi::Testo(cosa, parti)}));
}

// ---------------------------------------------------------------- values
// A cell is text as the data files write it; the column's kind in the
// schema says what it is, and the value reaches the statement as the
// program's own literals do.

long Intero(const Posizione& p, std::string_view t) {
  long n = 0;
  const auto [fine, errore] = std::from_chars(t.data(), t.data() + t.size(), n);
  if (errore != std::errc() || fine != t.data() + t.size()) Errore(p, MsgErroriDati::DemoIntero, {t});
  return n;
}

double Numero(const Posizione& p, std::string_view t) {
  double d = 0;
  const auto [fine, errore] = std::from_chars(t.data(), t.data() + t.size(), d);
  if (errore != std::errc() || fine != t.data() + t.size()) Errore(p, MsgErroriDati::DemoNumero, {t});
  return d;
}

// "yyyy-mm-dd", "yyyy-mm-dd hh:mm[:ss]", or "hh:mm[:ss]" for a time of day,
// which the legacy held as a date on the zero day.
vb::Date Data(const Posizione& p, std::string_view t) {
  auto parte = [&](size_t da, size_t n) { return static_cast<int>(Intero(p, t.substr(da, n))); };
  auto ora = [&](size_t da, int a, int m, int g) {
    const size_t n = t.size() - da;
    if ((n != 5 && n != 8) || t[da + 2] != ':' || (n == 8 && t[da + 5] != ':'))
      Errore(p, MsgErroriDati::DemoOra, {t});
    return vb::Date::FromYmdHms(a, m, g, parte(da, 2), parte(da + 3, 2), n == 8 ? parte(da + 6, 2) : 0);
  };
  if (t.size() >= 5 && t[2] == ':') return ora(0, 1899, 12, 30);
  if (t.size() < 10 || t[4] != '-' || t[7] != '-') Errore(p, MsgErroriDati::DemoData, {t});
  const int a = parte(0, 4), m = parte(5, 2), g = parte(8, 2);
  if (t.size() == 10) return vb::Date::FromYmd(a, m, g);
  if (t[10] != ' ') Errore(p, MsgErroriDati::DemoData, {t});
  return ora(11, a, m, g);
}

std::string Letterale(const Posizione& p, const ColonnaCat& c, const std::string& t) {
  switch (c.tipo) {
    case TipoCampo::Byte:
    case TipoCampo::Intero:
      return LetteraleSql(vb::Variant(static_cast<int>(Intero(p, t))), vb::vbInteger);
    case TipoCampo::Lungo:
      return LetteraleSql(vb::Variant(static_cast<int>(Intero(p, t))), vb::vbLong);
    case TipoCampo::Doppio:
      return LetteraleSql(vb::Variant(Numero(p, t)), vb::vbDouble);
    case TipoCampo::Importo: {
      vb::Currency importo;
      if (!vb::Currency::TryFromText(t, importo, true)) Errore(p, MsgErroriDati::DemoImporto, {t});
      return LetteraleSql(vb::Variant(importo), vb::vbCurrency);
    }
    case TipoCampo::Data:
      return LetteraleSql(vb::Variant(Data(p, t)), vb::vbDate);
    case TipoCampo::SiNo:
      if (t != "S" && t != "N") Errore(p, MsgErroriDati::DemoSiNo, {t});
      return LetteraleSql(vb::Variant(t == "S"), vb::vbBoolean);
    case TipoCampo::Testo:
    case TipoCampo::Memo:
    case TipoCampo::Ignoto:
      break;
  }
  return LetteraleSql(vb::Variant(t), vb::vbString);
}

// ---------------------------------------------------------------- files
// A data file holds the rows of one table, in one of two layouts:
//
//   [Table]                          [Table]
//   Column | Column | Column         Column = value
//   value  | value  | value          Column = value
//   value  | value  | value          (blank line)
//                                    Column = value ...
//
// a grid for narrow tables, one block per row for wide ones. Lines starting
// with "#" are remarks. An empty cell (or a column a block leaves out) is
// Null; '' is the empty text; a value in single quotes is taken as it stands
// (blanks and "|" included, '' for a quote). Numbers and amounts are written
// with a decimal point (12.50), dates as 2026-11-05, a time of day as 09:30;
// a lira amount may be written "lire" (see Lire).

struct Cella {
  std::string colonna;
  std::string valore;
  Posizione pos;  // the line it was written on
};

class LetturaFile {
 public:
  LetturaFile(std::string_view nome, std::string_view testo) : nome_(nome), testo_(testo) {}

  // Calls `riga(table, cells, position)` for each row, in file order.
  template <typename F>
  void Righe(F&& riga) {
    std::string tabella;
    std::vector<std::string> intestazione;  // the columns of a grid
    std::vector<Cella> blocco;
    Posizione inizioBlocco;
    bool griglia = false, vuota = true;
    auto chiudiBlocco = [&] {
      if (!blocco.empty()) riga(tabella, blocco, inizioBlocco);
      blocco.clear();
    };
    std::string_view linea;
    while (Prossima(linea)) {
      const std::string l = vb::Trim(linea);
      if (!l.empty() && l[0] == '#') continue;
      if (!l.empty() && l.front() == '[' && l.back() == ']') {
        chiudiBlocco();
        tabella = l.substr(1, l.size() - 2);
        intestazione.clear();
        vuota = true;
        continue;
      }
      if (l.empty()) {
        chiudiBlocco();
        continue;
      }
      if (tabella.empty()) Errore(pos_, MsgErroriDati::DemoFuoriSezione);
      if (vuota) {
        vuota = false;
        griglia = l.find('=') == std::string::npos;
        if (griglia) {
          intestazione = Celle(l);
          continue;
        }
      }
      if (griglia) {
        const std::vector<std::string> valori = Celle(l);
        if (valori.size() != intestazione.size())
          Errore(pos_, MsgErroriDati::DemoValoriColonne,
                 {std::to_string(valori.size()), std::to_string(intestazione.size())});
        std::vector<Cella> celle;
        for (size_t i = 0; i < valori.size(); ++i)
          if (!valori[i].empty()) celle.push_back({intestazione[i], Valore(valori[i]), pos_});
        riga(tabella, celle, pos_);
        continue;
      }
      const size_t uguale = l.find('=');
      if (uguale == std::string::npos) Errore(pos_, MsgErroriDati::DemoAttesaColonnaValore);
      if (blocco.empty()) inizioBlocco = pos_;
      const std::string valore = vb::Trim(l.substr(uguale + 1));
      if (!valore.empty()) blocco.push_back({vb::Trim(l.substr(0, uguale)), Valore(valore), pos_});
    }
    chiudiBlocco();
  }

 private:
  bool Prossima(std::string_view& linea) {
    if (inizio_ >= testo_.size()) return false;
    size_t fine = testo_.find('\n', inizio_);
    if (fine == std::string_view::npos) fine = testo_.size();
    linea = testo_.substr(inizio_, fine - inizio_);
    if (!linea.empty() && linea.back() == '\r') linea.remove_suffix(1);
    inizio_ = fine + 1;
    pos_ = {nome_, pos_.riga + 1};
    return true;
  }

  // The cells of a grid line, split at each "|" outside a quoted value and
  // trimmed; a quoted value keeps its quotes (Valore takes them off).
  std::vector<std::string> Celle(const std::string& l) const {
    std::vector<std::string> v;
    size_t i = 0;
    while (true) {
      while (i < l.size() && l[i] == ' ') ++i;
      size_t j = i;
      if (i < l.size() && l[i] == '\'') {
        for (j = i + 1;; ++j) {
          if (j >= l.size()) Errore(pos_, MsgErroriDati::DemoApiceNonChiuso);
          if (l[j] != '\'') continue;
          if (j + 1 < l.size() && l[j + 1] == '\'') {
            ++j;
            continue;
          }
          break;
        }
        v.push_back(l.substr(i, j + 1 - i));
        for (j = j + 1; j < l.size() && l[j] == ' '; ++j) {
        }
        if (j < l.size() && l[j] != '|') Errore(pos_, MsgErroriDati::DemoTestoDopoApice);
      } else {
        j = std::min(l.find('|', i), l.size());
        v.push_back(vb::Trim(l.substr(i, j - i)));
      }
      if (j >= l.size()) return v;
      i = j + 1;
    }
  }

  // A value as written: in quotes, the text between them.
  std::string Valore(const std::string& v) const {
    if (v.size() < 2 || v.front() != '\'' || v.back() != '\'') return v;
    std::string out;
    for (size_t i = 1; i + 1 < v.size(); ++i) {
      out += v[i];
      if (v[i] == '\'') {
        if (v[i + 1] != '\'') Errore(pos_, MsgErroriDati::DemoApiceNonRaddoppiato, {v});
        ++i;
      }
    }
    return out;
  }

  std::string_view nome_, testo_;
  size_t inizio_ = 0;
  Posizione pos_;
};

const TabellaCat& TabellaSchema(const Posizione& p, const std::string& nome) {
  for (const auto& t : SchemaDitta())
    if (vb::UgualeTesto(t.nome, nome)) return t;
  Errore(p, MsgErroriDati::DemoTabellaSconosciuta, {nome});
}

// ---------------------------------------------------------------- lire
// The lira side of an amount is the euro amount at the fixed rate, whole
// lire, halves away from zero. A lira column written "lire" takes it from
// its euro column in the same row: the name with "Euro" for "Lire"
// (ValLire: ValEuro), or without "Lire" (PrezzoLire: Prezzo).

inline constexpr std::string_view kLire = "lire";
inline constexpr int64_t kCambioLiraCentesimi = 193627;  // 1936.27 lire to the euro

std::string Lire(const Posizione& p, const TabellaCat& t, const std::string& colonna,
                 const std::vector<Cella>& celle) {
  const size_t dove = colonna.find("Lire");
  if (dove == std::string::npos) Errore(p, MsgErroriDati::DemoLireFuoriLire, {colonna});
  std::string euro = colonna;
  euro.replace(dove, 4, "Euro");
  if (t.Colonna(euro) < 0) euro = colonna.substr(0, dove) + colonna.substr(dove + 4);
  for (const Cella& c : celle) {
    if (!vb::UgualeTesto(c.colonna, euro)) continue;
    vb::Currency importo;
    if (!vb::Currency::TryFromText(c.valore, importo, true)) Errore(c.pos, MsgErroriDati::DemoImporto, {c.valore});
    // Ten-thousandths of a euro times hundredths of a lira: 10^6 to the lira.
    const __int128 x = static_cast<__int128>(importo.Raw()) * kCambioLiraCentesimi;
    const __int128 lire = x >= 0 ? (x + 500000) / 1000000 : -((-x + 500000) / 1000000);
    return std::to_string(static_cast<int64_t>(lire));
  }
  Errore(p, MsgErroriDati::DemoLireSenzaEuro, {colonna, euro});
}

}  // namespace

void ScriviFileDemo(GestDatabase& db, const std::string& chiave, const FileDemo& file) {
  LetturaFile(file.nome, file.testo).Righe([&](const std::string& tabella, const std::vector<Cella>& celle,
                                                const Posizione& p) {
    const TabellaCat& t = TabellaSchema(p, tabella);
    std::string colonne, valori;
    for (const Cella& c : celle) {
      const int i = t.Colonna(c.colonna);
      if (i < 0) Errore(c.pos, MsgErroriDati::DemoColonnaSconosciuta, {tabella, c.colonna});
      const ColonnaCat& colonna = t.colonne[static_cast<size_t>(i)];
      const bool lire = c.valore == kLire && colonna.tipo == TipoCampo::Importo;
      colonne += (colonne.empty() ? "" : ", ") + colonna.nome;
      valori += (valori.empty() ? "" : ", ") +
                Letterale(c.pos, colonna, lire ? Lire(c.pos, t, colonna.nome, celle) : c.valore);
    }
    if (celle.empty()) Errore(p, MsgErroriDati::DemoRigaVuota);
    db.EseguiSql(chiave, "INSERT INTO [" + t.nome + "] (" + colonne + ") VALUES (" + valori + ")");
  });
}

namespace {

long Conta(GestDatabase& db, const std::string& chiave, const std::string& tabella) {
  GestRecordset rs;
  const std::string k = rs.ApriRecordset(db, chiave, "", "Select Count(*) as Quanti from " + tabella);
  const long n = rs.LeggiCampo(k, "Quanti").ToLong();
  rs.ChiudiRecordset(k);
  return n;
}

}  // namespace

void CreaDittaDemo(GestDatabase& db, const std::string& chiave) {
  Connessione& c = db.Motore(chiave);
  const int livello = c.LivelloTransazione();
  c.IniziaTransazione();
  try {
    if (long n = Conta(db, chiave, "DdtTest"); n > 0)
      vb::Solleva(vb::ErrChiamataNonValida, messaggi::Testo(MsgErroriDati::DemoConDdt, {std::to_string(n)}));
    for (const char* t : {"PianoConti", "Articoli"})
      if (Conta(db, chiave, t) > 0)
        vb::Solleva(vb::ErrChiamataNonValida, messaggi::Testo(MsgErroriDati::DemoTabellaPiena, {t}));
    for (const FileDemo& f : FileDittaDemo()) ScriviFileDemo(db, chiave, f);
    c.ConfermaTransazione();
  } catch (...) {
    AnnullaDopoErrore(c, livello);
    throw;
  }
}

}  // namespace dati
