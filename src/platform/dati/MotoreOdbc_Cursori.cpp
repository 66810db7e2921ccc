// Queries read as the caller moves (Cursore): a short result whose shape
// came whole before is read in one plain statement; any other on a reading
// session's cursor (MotoreOdbc_Sessioni.cpp), or held on the connection
// itself when no session can be had. The cursor grows its blocks while
// the caller keeps walking, can start again from its first row, and goes
// into memory when the connection must take a lock its session would hold
// up.
#include <algorithm>
#include <cctype>
#include <exception>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dati/MotoreOdbc_Interno.h"
#include "platform/dati/Registro.h"
#include "platform/dati/ErroriDati_Messaggi.h"
#include "platform/linguaggio/TestiMessaggi.h"

namespace dati::odbc {

// One statement: no ';' outside quotes.
bool UnaIstruzione(std::string_view sql) {
  char virgolette = 0;
  for (const char ch : sql) {
    if (virgolette) {
      if (ch == virgolette) virgolette = 0;
    } else if (ch == '\'' || ch == '"') {
      virgolette = ch;
    } else if (ch == ';') {
      return false;
    }
  }
  return true;
}

namespace {

// The shape of a query: its text with every quoted literal and every
// number made one mark, so that the look-up of one code and of the next
// are one shape.
std::string Forma(std::string_view sql) {
  std::string f;
  f.reserve(sql.size());
  size_t i = 0;
  const size_t n = sql.size();
  auto parola = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$'; };
  while (i < n) {
    const char c = sql[i];
    if (c == '\'') {
      ++i;
      while (i < n) {
        if (sql[i] == '\'' && i + 1 < n && sql[i + 1] == '\'') {
          i += 2;
        } else if (sql[i] == '\'') {
          ++i;
          break;
        } else {
          ++i;
        }
      }
      f += '?';
    } else if (std::isdigit(static_cast<unsigned char>(c)) && (f.empty() || !parola(f.back()))) {
      while (i < n && (std::isdigit(static_cast<unsigned char>(sql[i])) || sql[i] == '.')) ++i;
      f += '?';
    } else {
      f += c;
      ++i;
    }
  }
  return f;
}

// A short result read whole by one plain statement: handed out from
// memory, counted and read again from its first row as a session's
// cursor would be.
class CursoreBreve final : public Cursore {
 public:
  explicit CursoreBreve(Risultato r) : righe_(std::move(r.righe)) { colonne_ = std::move(r.colonne); }
  void Leggi(size_t, std::vector<std::vector<vb::Variant>>& righe) override {
    for (; consegnate_ < righe_.size(); ++consegnate_) righe.push_back(righe_[consegnate_]);
  }
  bool Finito() const override { return consegnate_ >= righe_.size(); }
  std::optional<long> Conta() override { return static_cast<long>(righe_.size()); }
  bool Riavvolgibile() const override { return true; }
  bool Riavvolgi() override {
    consegnate_ = 0;
    return true;
  }

 private:
  std::vector<std::vector<vb::Variant>> righe_;
  size_t consegnate_ = 0;
};

// A reading session the server closed: the recordset must be opened
// again. The driver's words go to the log.
[[noreturn]] void SollevaLetturaInterrotta(const vb::Errore& e) {
  const std::string causa = messaggi::Testo(MsgErroriDati::LetturaInterrotta);
  RegistraGuasto(kOrigine, causa, e.Description());
  vb::Solleva(ErrOdbc, causa, kOrigine);
}

constexpr size_t kRigheBreve = 64;      // rows of a read taken whole by one plain statement
constexpr size_t kFormeBrevi = 1024;    // shapes of such reads remembered

}  // namespace

std::unique_ptr<Cursore> ConnessioneOdbc::ApriCursoreDentro(const std::string& sql, const std::vector<TipoCampo>* tipi) {
  // Inside a transaction the rows must include its own uncommitted writes,
  // which only this connection sees; a held cursor would also be computed
  // at its commit, and dropped by its rollback: the rows are read whole.
  if (livello_ > 0) return Connessione::ApriCursore(sql, tipi);
  const bool una = UnaIstruzione(sql);
  const std::string forma = una ? Forma(sql) : std::string();
  if (una && brevi_.count(forma))
    if (auto c = ApriBreve(sql, forma, tipi)) return c;
  if (auto c = ApriSuLettore(sql, tipi)) {
    // A read that came whole in its first block: the next of its shape is
    // read in one plain statement.
    if (una && static_cast<CursoreOdbc*>(c.get())->InteroNelPrimoBlocco()) {
      if (brevi_.size() >= kFormeBrevi) brevi_.clear();
      brevi_.insert(forma);
    }
    return c;
  }
  const std::string nome = "ddt_cur" + std::to_string(++prossimoCursore_);
  try {
    Diretta("DECLARE " + nome + " NO SCROLL CURSOR WITH HOLD FOR " + sql);
  } catch (const vb::Errore& e) {
    if (e.Number() == ErrBloccato) throw;
    // No cursor for this text (a query that takes locks, say): the plain
    // reading runs it, and raises its error if it has one.
    return Connessione::ApriCursore(sql, tipi);
  }
  return std::make_unique<CursoreOdbc>(this, nullptr, nome, std::string(), tipi);
}

// A read whose shape came whole in its first block before, run as one
// plain statement in the connection's own autocommit: one round trip, and
// no session's transaction to end after it (a single statement reads one
// snapshot all the same). The limit tells a result that has grown: one of
// more rows goes back to a session's cursor, and its shape is forgotten; a
// text the wrapping does not take goes the same way, where it raises its
// own error if it has one.
std::unique_ptr<Cursore> ConnessioneOdbc::ApriBreve(const std::string& sql, const std::string& forma,
                                                    const std::vector<TipoCampo>* tipi) {
  try {
    Risultato r = Interroga("SELECT * FROM (" + sql + "\n) ddt_breve LIMIT " + std::to_string(kRigheBreve + 1), {},
                            tipi);
    if (r.righe.size() <= kRigheBreve) return std::make_unique<CursoreBreve>(std::move(r));
  } catch (const vb::Errore& e) {
    // Rows another session holds would be waited for again by any other
    // way of reading them: the one wait is told.
    if (e.Number() == ErrBloccato) throw;
    // Read again below, through a cursor.
  }
  brevi_.erase(forma);
  return nullptr;
}

void ConnessioneOdbc::ChiudiCursore(CursoreOdbc* c, const std::string& nome) {
  cursori_.erase(std::remove(cursori_.begin(), cursori_.end(), c), cursori_.end());
  if (nome.empty()) return;
  try {
    Protetta([&] { Diretta("CLOSE " + nome); });
  } catch (const vb::Errore& e) {
    // A connection that broke meanwhile holds no cursor any more; any
    // other failure leaves it open on the server until the session ends.
    Tralasciato(MsgErroriDati::ChiusuraCursoreNonRiuscita, e);
  }
}

CursoreOdbc::CursoreOdbc(ConnessioneOdbc* conn, std::unique_ptr<ConnessioneOdbc> lettore, std::string nome,
                         std::string sql, const std::vector<TipoCampo>* tipi, std::string dichiara)
    : conn_(conn), lettore_(std::move(lettore)), nome_(std::move(nome)), sql_(std::move(sql)),
      dichiara_(std::move(dichiara)) {
  if (tipi) {
    tipi_ = *tipi;
    conTipi_ = true;
  }
  conn_->cursori_.push_back(this);
  try {
    // The first block tells the columns.
    Prendi(blocco_);
  } catch (...) {
    Chiudi();
    throw;
  }
}

CursoreOdbc::~CursoreOdbc() {
  if (!staccato_) Chiudi();
}

void CursoreOdbc::RestituisciLettore() {
  if (!lettore_) return;
  if (conn_) conn_->Restituisci(std::move(lettore_));
  lettore_.reset();
}

void CursoreOdbc::Chiudi() {
  if (!conn_) return;
  ConnessioneOdbc* c = conn_;
  if (lettore_) {
    RestituisciLettore();
    conn_ = nullptr;
    c->ChiudiCursore(this, std::string());
  } else {
    conn_ = nullptr;
    c->ChiudiCursore(this, finito_ ? std::string() : nome_);
  }
  finito_ = true;
}

void CursoreOdbc::Perso(const vb::Errore& perdita) {
  lettore_.reset();
  conn_ = nullptr;
  pronte_.clear();
  memoria_.clear();
  inMemoria_ = false;
  // Not at its end: the next read is asked for, and raises the loss.
  finito_ = false;
  staccato_ = true;
  errore_ = std::make_exception_ptr(perdita);
}

void CursoreOdbc::TagliaLettore() {
  if (lettore_) lettore_->vigilanza_.Taglia();
}

void CursoreOdbc::Stacca() {
  lettore_.reset();
  conn_ = nullptr;
  staccato_ = true;
}

void CursoreOdbc::Prendi(size_t quante) {
  Risultato r;
  if (lettore_) {
    try {
      const std::string prima = std::move(dichiara_);
      dichiara_.clear();
      r = lettore_->Interroga(prima + "FETCH FORWARD " + std::to_string(quante) + " FROM " + nome_, {},
                              conTipi_ ? &tipi_ : nullptr);
    } catch (const vb::Errore& e) {
      if (e.Number() != ErrConnessioneServer && (e.Number() != ErrOdbc || !lettore_->Persa())) throw;
      // The session lost (closed by the server after waiting too long
      // idle, say): its snapshot is gone with it.
      SollevaLetturaInterrotta(e);
    }
  } else {
    r = conn_->Interroga("FETCH FORWARD " + std::to_string(quante) + " FROM " + nome_, {},
                         conTipi_ ? &tipi_ : nullptr);
  }
  if (colonne_.empty()) colonne_ = std::move(r.colonne);
  if (r.righe.size() < quante) {
    finito_ = true;
    if (!lettore_) {
      // A held cursor keeps the whole result on the server: closed now.
      ConnessioneOdbc* c = conn_;
      conn_ = nullptr;
      c->ChiudiCursore(this, nome_);
    }
    // On a reading session the cursor stays until it goes, so that the
    // rows can be read again from the same snapshot.
  }
  if (pronte_.empty()) pronte_ = std::move(r.righe);
  else std::move(r.righe.begin(), r.righe.end(), std::back_inserter(pronte_));
}

void CursoreOdbc::Leggi(size_t almeno, std::vector<std::vector<vb::Variant>>& righe) {
  if (errore_) std::rethrow_exception(errore_);
  if (staccato_) vb::Solleva(ErrOggettoNonValido, messaggi::Testo(MsgErroriDati::DatabaseChiuso), kOrigine);
  if (inMemoria_) {
    const size_t fino = std::min(memoria_.size(), consegnate_ + std::max(almeno, blocco_));
    for (; consegnate_ < fino; ++consegnate_) righe.push_back(memoria_[consegnate_]);
    return;
  }
  try {
    while (pronte_.size() < almeno && !finito_) {
      // Blocks grow while the caller keeps walking: a list shows its first
      // rows at once, a walk of the whole result pays few round trips.
      blocco_ = std::min<size_t>(blocco_ * 4, 4096);
      Prendi(std::max(blocco_, almeno - pronte_.size()));
    }
  } catch (...) {
    errore_ = std::current_exception();
    Chiudi();
    throw;
  }
  consegnate_ += pronte_.size();
  if (righe.empty()) righe = std::move(pronte_);
  else std::move(pronte_.begin(), pronte_.end(), std::back_inserter(righe));
  pronte_.clear();
}

bool CursoreOdbc::Riavvolgi() {
  if (errore_ || staccato_) return false;
  if (inMemoria_) {
    consegnate_ = 0;
    return true;
  }
  if (!lettore_) return false;
  try {
    lettore_->Diretta("MOVE ABSOLUTE 0 IN " + nome_);
  } catch (const vb::Errore& e) {
    // The next read raises why.
    if (e.Number() != ErrConnessioneServer && !lettore_->Persa()) {
      errore_ = std::current_exception();
      Chiudi();
      return false;
    }
    try {
      SollevaLetturaInterrotta(e);
    } catch (...) {
      errore_ = std::current_exception();
    }
    Chiudi();
    return false;
  }
  pronte_.clear();
  finito_ = false;
  blocco_ = 64;
  consegnate_ = 0;
  return true;
}

std::optional<long> CursoreOdbc::Conta() {
  if (conta_ || inMemoria_) return inMemoria_ ? std::optional<long>(static_cast<long>(memoria_.size())) : conta_;
  if (!lettore_ || errore_) return std::nullopt;
  // The session's snapshot is the cursor's: the count is that of the rows
  // the cursor gives.
  try {
    const Risultato r = lettore_->Interroga("SELECT count(*) FROM (" + sql_ + "\n) ddt_conta", {}, nullptr);
    if (r.righe.size() == 1 && r.righe[0].size() == 1 && !r.righe[0][0].IsNull())
      conta_ = static_cast<long>(r.righe[0][0].ToDouble());
  } catch (const vb::Errore&) {
    // No count: the caller reads to the end instead.
  }
  return conta_;
}

// On the reading session, whose snapshot is the cursor's (a transaction
// of repeatable read begun by the cursor's declaration).
std::optional<std::vector<std::vector<vb::Variant>>> CursoreOdbc::InterrogaNelloStessoMomento(const std::string& sql) {
  if (!lettore_ || errore_ || staccato_ || inMemoria_ || !dichiara_.empty()) return std::nullopt;
  try {
    Risultato r = lettore_->Interroga(sql, {}, conTipi_ ? &tipi_ : nullptr);
    if (r.colonne.size() != colonne_.size()) return std::nullopt;
    return std::move(r.righe);
  } catch (const vb::Errore&) {
    // The caller reads the rows on the way instead.
    return std::nullopt;
  }
}

// The server steps over the rows without sending them (a MOVE on the
// session's scroll cursor): a grid shown at the end of a long result reads
// the rows it shows, not those before them.
std::optional<long> CursoreOdbc::Salta(long n) {
  if (n <= 0) return 0L;
  if (errore_ || staccato_) return std::nullopt;
  if (inMemoria_) {
    const size_t prima = consegnate_;
    consegnate_ = std::min(memoria_.size(), consegnate_ + static_cast<size_t>(n));
    return static_cast<long>(consegnate_ - prima);
  }
  if (!lettore_) return std::nullopt;
  const long pronte = std::min<long>(n, static_cast<long>(pronte_.size()));
  pronte_.erase(pronte_.begin(), pronte_.begin() + pronte);
  consegnate_ += static_cast<size_t>(pronte);
  if (pronte == n || finito_) return pronte;
  long mosse = -1;
  try {
    try {
      mosse = lettore_->Diretta("MOVE FORWARD " + std::to_string(n - pronte) + " IN " + nome_);
      // A driver that does not tell how far: the place is known again from
      // the count, or the cursor goes back where it was.
      if (mosse < 0 && Conta()) mosse = std::clamp(*conta_ - static_cast<long>(consegnate_), 0L, n - pronte);
      if (mosse < 0) {
        lettore_->Diretta("MOVE ABSOLUTE " + std::to_string(consegnate_) + " IN " + nome_);
        return pronte;
      }
    } catch (const vb::Errore& e) {
      if (e.Number() != ErrConnessioneServer && (e.Number() != ErrOdbc || !lettore_->Persa())) throw;
      SollevaLetturaInterrotta(e);
    }
  } catch (...) {
    errore_ = std::current_exception();
    Chiudi();
    throw;
  }
  consegnate_ += static_cast<size_t>(mosse);
  if (mosse < n - pronte) finito_ = true;
  return pronte + mosse;
}

void CursoreOdbc::Scarica() {
  if (!lettore_ || errore_ || staccato_) return;
  try {
    lettore_->Diretta("MOVE ABSOLUTE 0 IN " + nome_);
    pronte_.clear();
    finito_ = false;
    while (!finito_) Prendi(4096);
  } catch (...) {
    errore_ = std::current_exception();
    Chiudi();
    return;
  }
  memoria_ = std::move(pronte_);
  pronte_.clear();
  inMemoria_ = true;
  consegnate_ = std::min(consegnate_, memoria_.size());
  RestituisciLettore();
}

}  // namespace dati::odbc
