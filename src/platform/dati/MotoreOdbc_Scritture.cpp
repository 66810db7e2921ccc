// Writes gathered for a transaction's next message (RaccogliScritture):
// sent together with the next statement, savepoint or commit, one round
// trip for many rows. An update that must touch a row is checked by the
// server inside the message, so that a row found changed stops what
// follows it; a failure marks the transaction, which can then only be
// undone. A shape of write met again in the session is prepared once and
// executed by name.
#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dati/ErroriDati_Messaggi.h"
#include "platform/dati/MotoreOdbc_Interno.h"
#include "platform/dati/Registro.h"
#include "platform/linguaggio/TestiMessaggi.h"

namespace dati::odbc {

namespace {

// What the server's check of a gathered update raises when its row has
// changed since it was read (as an integer that does not read).
constexpr const char* kRigaCambiata = "ddt_riga_cambiata";

// "UPDATE ... SET ... WHERE ..." with nothing after it that a RETURNING
// clause could not follow.
bool AggiornamentoSemplice(std::string_view t) {
  if (t.size() < 7 || Maiuscolo(std::string(t.substr(0, 7))) != "UPDATE ") return false;
  const std::string m = Maiuscolo(std::string(t));
  return m.find("RETURNING") == std::string::npos && m.find(';') == std::string::npos;
}

constexpr size_t kScrittureRaccolte = 256;      // gathered writes sent in one message at most
constexpr size_t kTestoRaccolto = 256 * 1024;   // and the length of their texts

// Statements prepared in one session at most, and shapes of writes kept
// in mind while waiting to be met again: a table's rows read with their
// empty columns in many patterns give many shapes, each met once or
// twice, and the server keeps every prepared statement until the session
// ends.
constexpr int kPreparateSessione = 64;
constexpr size_t kFormeRicordate = 1024;

// A value's kind where the text written out types it (Lega): a Double as
// float8, an amount as numeric. Elsewhere the server types the marker by
// what it meets, the same written out or prepared.
char TipoScritto(const vb::Variant& v) {
  switch (v.VarType()) {
    case vb::vbSingle:
    case vb::vbDouble:
      return 'd';
    case vb::vbCurrency:
      return 'c';
    default:
      return '.';
  }
}

// The shape with the server's numbered markers in place of "?", typed as
// the text written out types them: prepared, `abs(col - $1)` would
// otherwise take the column's type for the value and compute in it.
std::string Numerata(const std::string& forma, std::string_view tipi) {
  std::string out;
  size_t copiato = 0;
  size_t k = 0;
  for (const size_t p : Segnaposti(forma)) {
    out.append(forma, copiato, p - copiato);
    out += "$" + std::to_string(k + 1);
    if (k < tipi.size() && tipi[k] == 'd') out += "::float8";
    if (k < tipi.size() && tipi[k] == 'c') out += "::numeric";
    ++k;
    copiato = p + 1;
  }
  out.append(forma, copiato, std::string::npos);
  return out;
}

// The names' beginning, one of its own for each run of the program: a
// session handed over by something between the program and the server
// can never hold a name of this run that another one gave.
const std::string& PrefissoPreparate() {
  static const std::string p = [] {
    std::random_device caso;
    char b[32];
    std::snprintf(b, sizeof b, "ddt_scr_%08x_", static_cast<unsigned>(caso()));
    return std::string(b);
  }();
  return p;
}

std::string Esecuzione(const std::string& nome, size_t segni) {
  std::string t = "EXECUTE " + nome + "(";
  for (size_t i = 0; i < segni; ++i) t += i ? ", ?" : "?";
  return t + ")";
}

}  // namespace

std::string ConnessioneOdbc::TestoScrittura(const std::string& forma, const std::vector<vb::Variant>& parametri,
                                            Raccolte& r) {
  // A shape without values has them in its text: met again only when
  // the very row comes again.
  if (parametri.empty()) return forma;
  // The shape with its values' kinds: one typed otherwise is another statement.
  std::string tipi;
  for (const vb::Variant& v : parametri) tipi += TipoScritto(v);
  const std::string chiave = forma + '\0' + tipi;
  auto it = formeScritture_.find(chiave);
  if (it == formeScritture_.end()) {
    if (formeScritture_.size() < kFormeRicordate) formeScritture_.emplace(chiave, FormaScrittura{});
    return forma;
  }
  FormaScrittura& f = it->second;
  if (!f.nome.empty()) {
    r.nomi.push_back(f.nome);
    return Esecuzione(f.nome, parametri.size());
  }
  if (f.rifiutata || nomiPreparati_ >= kPreparateSessione) return forma;
  // Prepared in a message of its own, not with the writes: a preparation
  // the server refused leaves them to go as they are, and one that failed
  // with them would leave the session holding it or not. Numbered across
  // the program's connections, as a pool may hand one's session to another.
  static std::atomic<long> prossima{0};
  const std::string nome = PrefissoPreparate() + std::to_string(++prossima);
  try {
    Diretta("PREPARE " + nome + " AS " + Numerata(forma, tipi));
  } catch (const vb::Errore& e) {
    if (PerditaDi(e)) throw;
    // Not tried again in this session; the write itself goes on.
    RegistraGuasto(kOrigine, messaggi::Testo(MsgErroriDati::PreparazioneNonRiuscita), e.Description());
    f.rifiutata = true;
    return forma;
  }
  ++nomiPreparati_;
  f.nome = nome;
  r.nomi.push_back(nome);
  return Esecuzione(nome, parametri.size());
}

void ConnessioneOdbc::EseguiScritturaDentro(const std::string& sql, const std::vector<vb::Variant>& parametri,
                                            bool almenoUnaRiga) {
  // Only where the driver undoes a failing message alone: its savepoint
  // then covers the gathered statements together.
  if (!raccogli_ || livello_ == 0 || !rollbackDelDriver_) {
    Connessione::EseguiScrittura(sql, parametri, almenoUnaRiga);
    return;
  }
  if (sql.find('\0') != std::string::npos) SollevaNul();
  const size_t segni = Segnaposti(sql).size();
  if (segni != parametri.size()) SollevaParametri(segni, parametri.size(), kOrigine);
  std::string_view t = sql;
  while (!t.empty() && (t.back() == ';' || std::isspace(static_cast<unsigned char>(t.back())))) t.remove_suffix(1);
  // An update that must touch a row is checked by the server itself, so
  // that a row found changed stops the message before the statements after
  // it and the commit that may travel with them: a count read afterwards
  // would come too late, with the rest already committed.
  const bool controllata = almenoUnaRiga && AggiornamentoSemplice(t);
  const std::string forma = controllata ? std::string("WITH ddt_scritta AS (") + std::string(t) +
                                              " RETURNING 1) SELECT CAST(CASE WHEN count(*) = 0 THEN '" +
                                              kRigaCambiata + "' END AS integer) FROM ddt_scritta"
                                        : std::string(t);
  Raccolte& r = raccolte_;
  const std::string testo = TestoScrittura(forma, parametri, r);
  // On lines of their own: a comment closing one text cannot swallow the next.
  if (!r.testo.empty()) r.testo += ";\n";
  r.testo += testo;
  r.parametri.insert(r.parametri.end(), parametri.begin(), parametri.end());
  r.almenoUna.push_back(almenoUnaRiga && !controllata);
  transazioneVuota_ = false;
  // A message of a bounded size: the rest waits for the next one.
  if (r.almenoUna.size() >= kScrittureRaccolte || r.testo.size() >= kTestoRaccolto) Svuota();
}

long ConnessioneOdbc::InviaRaccolte(const std::string* sql, const std::vector<vb::Variant>& parametri) {
  Raccolte r = std::move(raccolte_);
  raccolte_ = Raccolte{};
  const size_t raccolte = r.almenoUna.size();
  if (sql) {
    r.testo += ";\n";
    r.testo += *sql;
    r.parametri.insert(r.parametri.end(), parametri.begin(), parametri.end());
  }
  const int livello = livello_;
  try {
    Istruzione st(dbc_);
    std::vector<Parametro> buf;
    std::string w = Lega(st, r.testo, r.parametri, buf);
    Conta(w);
    SQLRETURN esito = SQLExecDirect(st.h(), C(w), static_cast<SQLINTEGER>(w.size()));
    long righe = 0;
    // Each gathered statement's result in turn, then the first of `sql`.
    // The first result's SQL_NO_DATA is a write that touched no row; the
    // later ones come as results of 0 rows, and SQL_NO_DATA ends them.
    for (size_t i = 0;; ++i) {
      SQLLEN n = 0;
      if (esito != SQL_NO_DATA) {
        st.Verifica(esito);
        SQLSMALLINT colonne = 0;
        SQLNumResultCols(st.h(), &colonne);
        if (colonne > 0 || !SQL_SUCCEEDED(SQLRowCount(st.h(), &n)) || n < 0) n = 0;
      }
      if (i < raccolte && r.almenoUna[i] && n == 0) SollevaRigaCambiata();
      if (i == raccolte) righe = static_cast<long>(n);
      esito = SQLMoreResults(st.h());
      if (esito == SQL_NO_DATA) break;
    }
    return righe;
  } catch (const vb::Errore& e) {
    // A statement of ours the session no longer holds (a session handed
    // over by something between us and the server): every name is
    // forgotten, and the same work again prepares what it needs. Told by
    // its name, whatever the server's language quotes it with.
    if (std::any_of(r.nomi.begin(), r.nomi.end(),
                    [&](const std::string& n) { return e.Description().find(n) != std::string::npos; }))
      for (auto& [forma, f] : formeScritture_) f.nome.clear();
    // The server's own check of an update that found its row changed.
    const bool cambiata = e.Description().find(kRigaCambiata) != std::string::npos;
    const vb::Errore errore = cambiata ? RigaCambiata(kOrigine) : e;
    if (!guasto_ || livello < livelloGuasto_) {
      guasto_ = errore;
      livelloGuasto_ = livello;
    }
    throw errore;
  }
}

}  // namespace dati::odbc
