// One open recordset (Recordset.h): reading the engine's cursor in blocks,
// the window of rows kept and read again, moves and bookmarks, fields, the
// edit buffer written back by key, and Find over the rows held in memory
// (criteria evaluated by Valutatore). Sections below follow that order.
#include "platform/dati/Recordset.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <cctype>
#include <string_view>

#include "platform/dati/GestDatabase.h"
#include "platform/dati/Transazioni.h"
#include "platform/dati/TraduttoreCondizione.h"
#include "platform/dati/Valutatore.h"
#include "platform/dati/sql/Albero.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Testo.h"
#include "platform/dati/ErroriDati_Messaggi.h"
#include "platform/linguaggio/TestiMessaggi.h"

namespace dati {

namespace {

const vb::Variant kNullo{vb::Null};

long gFinestra = 32768;
// Rows read again at a time while looking for one before the window.
constexpr size_t kBloccoLettura = 4096;
// Rows read before one asked for far past the window, when the engine can
// pass over the others unread; a row nearer than twice that is read on the
// way, as a pass would save nothing.
constexpr long kMargineSalto = 64;
constexpr long kSaltoMinimo = 2 * kMargineSalto;

// The rows of a query that can have none: the columns come from the
// catalog, and nothing is asked of the engine.
class CursoreVuoto final : public Cursore {
 public:
  void Leggi(size_t, std::vector<std::vector<vb::Variant>>&) override {}
  bool Finito() const override { return true; }
  std::optional<long> Conta() override { return 0L; }
  bool Riavvolgibile() const override { return true; }
  bool Riavvolgi() override { return true; }
};

// "Select * from <table> Where 1 = 0": the legacy way of opening a table
// for its new rows alone.
bool SoloPerNuove(const std::string& sql) {
  if (sql.size() > 160) return false;
  // Folded, blanks made one, none around "=".
  std::string t;
  for (const char c : sql) {
    if (std::isspace(static_cast<unsigned char>(c))) {
      if (!t.empty() && t.back() != ' ' && t.back() != '=') t += ' ';
    } else {
      if (c == '=' && !t.empty() && t.back() == ' ') t.pop_back();
      t += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
  }
  if (!t.empty() && t.back() == ' ') t.pop_back();
  constexpr std::string_view inizio = "select * from ", fine = " where 1=0";
  if (t.size() <= inizio.size() + fine.size() || !t.starts_with(inizio) || !t.ends_with(fine)) return false;
  const std::string_view tabella = std::string_view(t).substr(inizio.size(), t.size() - inizio.size() - fine.size());
  return std::all_of(tabella.begin(), tabella.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

[[noreturn]] void NessunaRiga() {
  vb::Solleva(ErrNessunRecordCorrente, messaggi::Testo(MsgErroriDati::NessunRecordCorrente));
}

// The value as the column's kind keeps it, so that what is read back after
// a write is what the database will hold.
vb::Variant Conforma(const vb::Variant& v, TipoCampo t) {
  if (v.IsNull() || v.IsEmpty() || v.IsMissing()) return vb::Variant(vb::Null);
  try {
    switch (t) {
      case TipoCampo::Testo:
      case TipoCampo::Memo:
        return v.IsString() ? v : vb::Variant(v.ToString());
      case TipoCampo::Byte: return v.IsString() && vb::Trim(*v.StringPtr()).empty() ? vb::Variant(vb::Null) : vb::Variant(v.ToByte());
      case TipoCampo::Intero: return v.IsString() && vb::Trim(*v.StringPtr()).empty() ? vb::Variant(vb::Null) : vb::Variant(v.ToInt());
      case TipoCampo::Lungo: return v.IsString() && vb::Trim(*v.StringPtr()).empty() ? vb::Variant(vb::Null) : vb::Variant(static_cast<long long>(v.ToLong()));
      case TipoCampo::Doppio: return v.IsString() && vb::Trim(*v.StringPtr()).empty() ? vb::Variant(vb::Null) : vb::Variant(v.ToDouble());
      case TipoCampo::Importo: return v.IsString() && vb::Trim(*v.StringPtr()).empty() ? vb::Variant(vb::Null) : vb::Variant(v.ToCurrency());
      case TipoCampo::Data: return v.IsString() && vb::Trim(*v.StringPtr()).empty() ? vb::Variant(vb::Null) : vb::Variant(v.ToDate());
      case TipoCampo::SiNo: return vb::Variant(v.ToBool());
      case TipoCampo::Ignoto: return v;
    }
  } catch (const vb::Errore& e) {
    if (e.Number() == vb::ErrTipoNonCorrisp)
      vb::Solleva(ErrConversione, messaggi::Testo(MsgErroriDati::ValoreNonValidoTipo));
    throw;
  }
  return v;
}

}  // namespace

// A text longer than its column is refused when written, as the legacy
// field did, whatever checks the file itself carries.
void Recordset::ControllaLunghezza(const std::string& testo, int campo) const {
  const int massimo = disp_->lunghezze[static_cast<size_t>(campo)];
  // Bytes are never fewer than characters: a short text needs no count.
  if (massimo <= 0 || static_cast<long>(testo.size()) <= massimo) return;
  if (vb::Len(testo) > massimo)
    vb::Solleva(ErrCampoPiccolo, messaggi::Testo(MsgErroriDati::CampoPiccoloMassimo,
                                                 {Campo(campo).colonnaBase, std::to_string(massimo)}));
}

int32_t Recordset::Dimensione(int campo) const {
  const ColonnaUscita& c = Campo(campo);
  switch (c.tipo) {
    case TipoCampo::SiNo:
    case TipoCampo::Byte: return 1;
    case TipoCampo::Intero: return 2;
    case TipoCampo::Lungo: return 4;
    case TipoCampo::Importo:
    case TipoCampo::Doppio:
    case TipoCampo::Data: return 8;
    case TipoCampo::Testo: break;
    case TipoCampo::Memo:
    case TipoCampo::Ignoto: return 0;
  }
  return disp_->lunghezze[static_cast<size_t>(campo)];
}

Recordset::Recordset(GestDatabase& db, std::string connessione, std::string sql, int tipo)
    : db_(db), conn_(std::move(connessione)), sql_(std::move(sql)), tipo_(tipo) {
  Carica({});
}

std::shared_ptr<const Disposizione> Disponi(std::vector<ColonnaUscita> colonne, Connessione& motore) {
  auto d = std::make_shared<Disposizione>();
  d->colonne = std::move(colonne);
  const std::vector<ColonnaUscita>& col = d->colonne;
  const int n = static_cast<int>(col.size());
  d->tipi.reserve(col.size());
  bool memorizzate = false;
  for (const auto& c : col) {
    d->tipi.push_back(c.tipo);
    d->conStella = d->conStella || c.nome == "*";
    memorizzate = memorizzate || !c.tabellaBase.empty();
  }
  d->nomi.reserve(3 * col.size());
  std::string nome;
  for (int i = n - 1; i >= 0; --i) {
    // Walked backwards so that the first column of a repeated name wins.
    const auto& c = col[static_cast<size_t>(i)];
    d->nomi[vb::Piega(c.nome)] = i;
    if (!c.qualificatore.empty()) {
      nome.assign(c.qualificatore).append(".").append(c.nome);
      d->nomi[vb::Piega(nome)] = i;
    }
    if (!c.tabellaBase.empty()) {
      nome.assign(c.tabellaBase).append(".").append(c.colonnaBase);
      d->nomi[vb::Piega(nome)] = i;
    }
  }
  d->lunghezze.assign(col.size(), 0);
  if (!memorizzate) return d;

  const Catalogo& cat = motore.LeggiCatalogo();
  for (int i = 0; i < n; ++i) {
    const auto& c = col[static_cast<size_t>(i)];
    if (c.tipo != TipoCampo::Testo || c.tabellaBase.empty()) continue;
    const TabellaCat* tc = cat.Tabella(c.tabellaBase);
    const int j = tc ? tc->Colonna(c.colonnaBase) : -1;
    if (j >= 0) d->lunghezze[static_cast<size_t>(i)] = tc->colonne[static_cast<size_t>(j)].lunghezza;
  }
  // The columns of each table as the query qualifies it, each stored
  // column once (by its folded name), in the order of the result.
  std::map<std::string, TabellaScrivibile> perQual;
  std::map<std::string, std::unordered_map<std::string, int>> giaVisti;
  for (int i = 0; i < n; ++i) {
    const auto& c = col[static_cast<size_t>(i)];
    if (c.tabellaBase.empty()) continue;
    const std::string k = vb::Piega(c.qualificatore + "|" + c.tabellaBase);
    auto& ts = perQual[k];
    ts.nome = c.tabellaBase;
    ts.qualificatore = c.qualificatore;
    if (giaVisti[k].emplace(vb::Piega(c.colonnaBase), i).second) ts.campi.push_back(i);
  }
  size_t migliore = 0;
  for (auto& [k, ts] : perQual) {
    const TabellaCat* tc = cat.Tabella(ts.nome);
    if (!tc || tc->chiave.empty()) continue;
    const auto& visti = giaVisti[k];
    bool tutta = true;
    for (const auto& kc : tc->chiave) {
      auto v = visti.find(vb::Piega(kc));
      if (v == visti.end()) tutta = false;
      else ts.chiave.push_back(v->second);
    }
    if (!tutta) continue;
    d->scrivibili.push_back(ts);
    if (ts.campi.size() > migliore) {
      migliore = ts.campi.size();
      d->principale = ts.nome;
    }
  }
  return d;
}

void Recordset::Carica(const std::string& condizione) {
  Connessione& motore = db_.Motore(conn_);
  std::shared_ptr<GestDatabase::Tradotta> tradotta;
  std::string sql;
  if (condizione.empty()) {
    GestDatabase::Lettura l = db_.TraduciLettura(conn_, sql_);
    tradotta = std::move(l.tradotta);
    sql = std::move(l.sql);
  } else {
    tradotta = std::make_shared<GestDatabase::Tradotta>();
    tradotta->traduzione = std::make_shared<const Traduzione>(
        dati::Traduci(sql_, motore.Tipo(), motore.LeggiCatalogo(), condizione));
    sql = tradotta->traduzione->sql;
  }
  const Traduzione& t = *tradotta->traduzione;
  if (t.tipo != Traduzione::Select)
    vb::Solleva(ErrOperazioneNonValida, messaggi::Testo(MsgErroriDati::NonSelezione));
  std::shared_ptr<const Disposizione> d = tradotta->disposizione;
  if (!d) {
    d = Disponi(t.colonne, motore);
    tradotta->disposizione = d;
  }
  // A reading that fails to open leaves the previous one as it was. A table
  // opened for its new rows alone, its columns known, costs no round trip:
  // a record bar opens one at every new record it saves.
  std::unique_ptr<Cursore> nuovo =
      condizione.empty() && !d->conStella && !d->colonne.empty() && SoloPerNuove(sql_)
          ? std::make_unique<CursoreVuoto>()
          : motore.ApriCursore(sql, d->conStella ? nullptr : &d->tipi);
  cursore_ = std::move(nuovo);
  righe_.clear();
  cancellate_.clear();
  base_ = 0;
  noti_ = 0;
  vive_ = 0;
  lette_ = 0;
  saltate_ = 0;
  riavvolto_ = false;
  cancellateN_ = 0;
  pos_ = 0;  // with no rows, BOF and EOF both hold through Vuoto()
  modo_ = Modo::Nessuno;
  ultimoMod_ = -1;
  coda_ = -1;
  finito_ = false;
  esaurito_ = false;
  modificate_.clear();
  finestra_ = cursore_->Riavvolgibile();
  if (d->conStella) {
    // Tables the catalog does not know: the names come from the engine.
    std::vector<ColonnaUscita> colonne;
    for (const auto& c : cursore_->Colonne()) colonne.push_back({c.nome, "", "", "", c.tipo});
    d = Disponi(std::move(colonne), motore);
  }
  disp_ = d;
  colonne_ = Elenco<ColonnaUscita>(d->colonne);
  recenti_.clear();
  if (tipo_ == 2) {
    scrivibili_ = Elenco<TabScrivibile>(d->scrivibili);
    principale_ = d->principale;
  } else {
    scrivibili_ = Elenco<TabScrivibile>();
    principale_.clear();
  }
  LeggiAltre(1);
}

// ------------------------------------------------------------ reading

bool Recordset::LeggiAltre(size_t almeno) const {
  if (esaurito_) return false;
  const long prima = Fine();
  auto conta = [&] {
    const long dopo = Fine();
    lette_ += dopo - prima;
    if (dopo > noti_) {
      vive_ += dopo - noti_;
      noti_ = dopo;
    }
    if (tipo_ == 2) {
      if (static_cast<long>(cancellate_.size()) < noti_) cancellate_.resize(static_cast<size_t>(noti_), false);
    } else if (!finestra_) {
      cancellate_.resize(righe_.size(), false);
    }
    // The rows read again that this recordset changed show its changes.
    for (auto it = modificate_.lower_bound(prima); it != modificate_.end() && it->first < dopo; ++it)
      Riga(it->first) = it->second;
  };
  try {
    cursore_->Leggi(almeno, righe_);
  } catch (...) {
    // What came before the failure stays readable.
    conta();
    throw;
  }
  conta();
  const long dopo = Fine();
  if (finestra_ && static_cast<long>(righe_.size()) > 2 * gFinestra) {
    // The oldest rows go; those just read stay, the one asked for among
    // them.
    const long via = std::min(static_cast<long>(righe_.size()) - gFinestra, prima - base_);
    if (via > 0) {
      righe_.erase(righe_.begin(), righe_.begin() + via);
      base_ += via;
    }
  }
  if (cursore_->Finito()) {
    // The rows added after the engine's, when they are read again.
    for (auto it = modificate_.lower_bound(Fine()); it != modificate_.end() && it->first == Fine(); ++it)
      righe_.push_back(it->second);
    esaurito_ = finito_ = true;
    // The engine's resources (a statement, a snapshot, a server cursor) are
    // given back as soon as the last row is in, unless the window needs
    // them to read again what it let go.
    if (base_ == 0) cursore_.reset();
  }
  return dopo > prima;
}

bool Recordset::LeggiFino(long i) const {
  if (i < 0) return false;
  if (i < base_) {
    // Before the window: read again from the first row, the same rows.
    if (!cursore_ || !cursore_->Riavvolgi()) {
      if (cursore_) cursore_->Leggi(1, righe_);  // the cursor's own failure, if it had one
      NessunaRiga();
    }
    righe_.clear();
    base_ = 0;
    esaurito_ = false;
    // Rows wanted on both sides of a far row: read on the way from now on,
    // or every move across would read them again.
    riavvolto_ = true;
  }
  // A row far ahead of an updatable recordset holding rows added after the
  // rows it has not read (a window's grid shown at the line just saved, at
  // the end): the window starts a few screens before it, its rows read
  // from the end of the result when the order allows (LeggiDallaFine), else
  // the rows on the way passed over without their values; a move back to them reads them
  // again from the first row, as for any row the window let go (once: after
  // that the rows on the way are read). Elsewhere a far move reads the rows
  // on the way, which a move back then finds.
  if (finestra_ && coda_ >= 0 && !riavvolto_ && !esaurito_ && i - Fine() > kSaltoMinimo &&
      !LeggiDallaFine(std::min(i, coda_) - kMargineSalto)) {
    const long prima = Fine();
    const long fatti = cursore_->Salta(i - kMargineSalto - prima).value_or(0);
    if (fatti > 0) {
      righe_.clear();
      base_ = prima + fatti;
      saltate_ += fatti;
      if (base_ > noti_) {
        vive_ += base_ - noti_;
        noti_ = base_;
      }
      if (tipo_ == 2 && static_cast<long>(cancellate_.size()) < noti_)
        cancellate_.resize(static_cast<size_t>(noti_), false);
    }
  }
  while (i >= Fine() && !esaurito_)
    LeggiAltre(finestra_ ? std::min<size_t>(static_cast<size_t>(i + 1 - Fine()), kBloccoLettura)
                         : static_cast<size_t>(i + 1 - Fine()));
  return i >= base_ && i < Fine();
}

// The engine's last rows from `da` on, read from their end in the cursor's
// own snapshot: the engine computes those rows alone, not the ones before
// them. Only when the order tells each of them from the next (and the
// last one before them from the first): rows tied on the order have
// places the engine chooses, which a read from the other end may not
// repeat. False, nothing changed, when they cannot be read so.
bool Recordset::LeggiDallaFine(long da) const {
  if (da <= Fine() || da >= coda_ || !cursore_) return false;
  const long quante = coda_ - da;
  Connessione& motore = db_.Motore(conn_);
  const DallaFine q = TraduciDallaFine(sql_, motore.Tipo(), motore.LeggiCatalogo(), quante + 1);
  if (q.sql.empty()) return false;
  std::optional<std::vector<std::vector<vb::Variant>>> r = cursore_->InterrogaNelloStessoMomento(q.sql);
  if (!r || static_cast<long>(r->size()) != quante + 1) return false;
  auto pari = [&](const std::vector<vb::Variant>& a, const std::vector<vb::Variant>& b) {
    for (const int c : q.colonne) {
      const vb::Variant& x = a[static_cast<size_t>(c)];
      const vb::Variant& y = b[static_cast<size_t>(c)];
      if (x.IsNull() || y.IsNull()) {
        if (x.IsNull() != y.IsNull()) return false;
        continue;
      }
      // Texts compare without regard to case, as the engines order them;
      // a value kept in another kind compares by its text.
      if (!(x == y) && !vb::UgualeTesto(x.ToString(), y.ToString())) return false;
    }
    return true;
  };
  for (size_t j = 0; j + 1 < r->size(); ++j)
    if (pari((*r)[j], (*r)[j + 1])) return false;
  lette_ += quante + 1;
  r->pop_back();
  std::reverse(r->begin(), r->end());
  righe_ = std::move(*r);
  base_ = da;
  for (auto it = modificate_.lower_bound(da); it != modificate_.end() && it->first < coda_; ++it)
    Riga(it->first) = it->second;
  // The rows added after the engine's, as when the reading reaches them.
  for (auto it = modificate_.lower_bound(Fine()); it != modificate_.end() && it->first == Fine(); ++it)
    righe_.push_back(it->second);
  if (tipo_ == 2 && static_cast<long>(cancellate_.size()) < noti_)
    cancellate_.resize(static_cast<size_t>(noti_), false);
  // The cursor stays where it stood: a move back before these rows reads
  // again from the first row, as for any row the window let go.
  esaurito_ = finito_ = true;
  return true;
}

void Recordset::LeggiTutte() const {
  while (!esaurito_) LeggiAltre(finestra_ ? kBloccoLettura : std::max<size_t>(righe_.size(), 1024));
}

long Recordset::RecordCount() const {
  // With rows added after the unread ones the count is known already.
  if (!finito_ && coda_ < 0) {
    if (std::optional<long> n = cursore_->Conta(); n && *n >= noti_) return vive_ + (*n - noti_);
    LeggiTutte();
  }
  return vive_;
}

long Recordset::LeggiFinoA(long n) const {
  // Blocks as the cursor gives them: a grid asks a screen at a time.
  while (vive_ < n && !finito_ && !esaurito_) LeggiAltre(static_cast<size_t>(std::min<long>(n - vive_, kBloccoLettura)));
  return vive_;
}

// ------------------------------------------------------------ position

bool Recordset::NessunaCorrente() const {
  if (Vuoto() || pos_ < 0 || pos_ >= noti_ || !Presente(pos_)) return true;
  return Cancellata(pos_);
}

long Recordset::AbsolutePosition() const {
  if (NessunaCorrente()) return -1;
  if (cancellateN_ == 0) return pos_;
  long n = 0;
  for (long i = 0; i < pos_; ++i)
    if (!Cancellata(i)) ++n;
  return n;
}

void Recordset::SetAbsolutePosition(long p) {
  if (p < 0) vb::Solleva(ErrArgomentoNonValido, messaggi::Testo(MsgErroriDati::PosizioneNonValida));
  if (cancellateN_ == 0) {
    if (!Presente(p)) vb::Solleva(ErrArgomentoNonValido, messaggi::Testo(MsgErroriDati::PosizioneNonValida));
    Posiziona(p);
    return;
  }
  long n = -1;
  for (long i = 0; Presente(i); ++i) {
    if (!Cancellata(i) && ++n == p) {
      Posiziona(i);
      return;
    }
  }
  vb::Solleva(ErrArgomentoNonValido, messaggi::Testo(MsgErroriDati::PosizioneNonValida));
}

void Recordset::Posiziona(long pos) {
  modo_ = Modo::Nessuno;
  pos_ = pos;
}

void Recordset::MoveFirst() {
  if (Vuoto()) NessunaRiga();
  long i = 0;
  while (Presente(i) && Cancellata(i)) ++i;
  Posiziona(i);
}

void Recordset::MoveLast() {
  if (Vuoto()) NessunaRiga();
  LeggiTutte();
  long i = noti_ - 1;
  while (Cancellata(i)) --i;
  Posiziona(i);
}

void Recordset::MoveNext() {
  if (EOF_()) NessunaRiga();
  long i = pos_ + 1;
  while (Presente(i) && Cancellata(i)) ++i;
  Posiziona(std::min(i, noti_));
}

void Recordset::MovePrevious() {
  if (BOF()) NessunaRiga();
  long i = pos_ - 1;
  while (i >= 0 && Cancellata(i)) --i;
  Posiziona(i);
}

std::string Recordset::Bookmark() const {
  if (NessunaCorrente()) NessunaRiga();
  return std::to_string(pos_);
}

void Recordset::SetBookmark(const std::string& b) {
  // Exactly the text Bookmark handed out: "20x" or " 20" is no bookmark,
  // not the row 20.
  long i = -1;
  const auto r = std::from_chars(b.data(), b.data() + b.size(), i);
  if (r.ec != std::errc() || r.ptr != b.data() + b.size() || i < 0 || i >= noti_ || Cancellata(i))
    vb::Solleva(ErrSegnalibro, messaggi::Testo(MsgErroriDati::SegnalibroNonValido));
  Posiziona(i);
}

// ------------------------------------------------------------ fields

int Recordset::Indice(std::string_view nome) const {
  for (const auto& r : recenti_)
    if (r.nome == nome) return r.indice;
  const auto [tenuto, i] = disp_->Risolvi(nome);
  if (recenti_.size() < 8 && !tenuto.empty()) recenti_.push_back({tenuto, i});
  return i;
}

std::pair<std::string_view, int> Disposizione::Risolvi(std::string_view nome) const {
  // Names come from the program's code, a few hundred for the widest
  // query; past this many the caller builds them, and they are not kept.
  constexpr size_t kMassimo = 4096;
  std::lock_guard<std::mutex> blocco(risoltiMutex_);
  if (auto it = risolti_.find(nome); it != risolti_.end()) return {it->first, it->second};
  int i = -1;
  auto it = nomi.find(vb::Piega(nome));
  if (it != nomi.end()) {
    i = it->second;
  } else if (auto punto = nome.rfind('.'); punto != std::string_view::npos) {
    // "Expr.Name" of a qualifier the query does not carry: the bare name.
    it = nomi.find(vb::Piega(nome.substr(punto + 1)));
    if (it != nomi.end()) i = it->second;
  }
  // A name the query lacks is kept too: callers ask it row by row.
  if (risolti_.size() >= kMassimo) return {std::string_view(), i};
  const auto nuovo = risolti_.emplace(std::string(nome), i).first;
  return {nuovo->first, i};
}

std::vector<vb::Variant>& Recordset::Corrente() {
  if (NessunaCorrente()) NessunaRiga();
  return Riga(pos_);
}

const vb::Variant& Recordset::Valore(int i) const {
  if (modo_ != Modo::Nessuno) return buffer_[static_cast<size_t>(i)];
  // A walk reads the current row field after field: in memory, not deleted.
  if (pos_ >= base_ && pos_ < Fine() && cancellateN_ == 0) return Riga(pos_)[static_cast<size_t>(i)];
  if (NessunaCorrente()) NessunaRiga();
  return Riga(pos_)[static_cast<size_t>(i)];
}

const vb::Variant& Recordset::Leggi(std::string_view nome) const {
  int i = Indice(nome);
  if (i < 0) vb::Solleva(ErrElementoNonTrovato, messaggi::Testo(MsgErroriDati::ElementoNonTrovato, {nome}));
  return Valore(i);
}

// ------------------------------------------------------------ changes

const Recordset::TabScrivibile* Recordset::TabellaDi(int campo) const {
  for (const auto& t : scrivibili_)
    if (std::find(t.campi.begin(), t.campi.end(), campo) != t.campi.end()) return &t;
  return nullptr;
}

void Recordset::AddNew() {
  if (!Aggiornabile()) vb::Solleva(ErrNonAggiornabile, messaggi::Testo(MsgErroriDati::SolaLettura));
  buffer_.assign(colonne_.size(), kNullo);
  scritto_.assign(colonne_.size(), false);
  modo_ = Modo::Nuovo;
}

void Recordset::Edit() {
  if (!Aggiornabile()) vb::Solleva(ErrNonAggiornabile, messaggi::Testo(MsgErroriDati::SolaLettura));
  buffer_ = Corrente();
  scritto_.assign(colonne_.size(), false);
  modo_ = Modo::Modifica;
}

void Recordset::Scrivi(std::string_view nome, const vb::Variant& valore) {
  if (modo_ == Modo::Nessuno)
    vb::Solleva(ErrSenzaModifica, messaggi::Testo(MsgErroriDati::SenzaModifica));
  int i = Indice(nome);
  if (i < 0) vb::Solleva(ErrElementoNonTrovato, messaggi::Testo(MsgErroriDati::ElementoNonTrovato, {nome}));
  const TabScrivibile* t = TabellaDi(i);
  if (!t || (modo_ == Modo::Nuovo && !vb::UgualeTesto(t->nome, principale_)))
    vb::Solleva(ErrCampoNonAggiornabile, messaggi::Testo(MsgErroriDati::CampoNonAggiornabile, {nome}));
  vb::Variant v = Conforma(valore, colonne_[static_cast<size_t>(i)].tipo);
  // A text that is not UTF-8 is refused here, before any statement: the
  // server would store it with replacement characters, SQLite as it is.
  if (v.IsString() && !vb::Utf8Valido(*v.StringPtr()))
    vb::Solleva(ErrTipoDati, messaggi::Testo(MsgErroriDati::CampoNonUtf8, {nome}));
  // Nor a text holding the character of code 0: the server cannot store
  // it, and SQLite would store a text every reader cuts short there.
  if (v.IsString() && v.StringPtr()->find('\0') != std::string::npos)
    SollevaCarattereNullo({}, std::string(nome));
  if (v.IsString()) ControllaLunghezza(*v.StringPtr(), i);
  buffer_[static_cast<size_t>(i)] = std::move(v);
  scritto_[static_cast<size_t>(i)] = true;
}

void Recordset::Update() {
  if (modo_ == Modo::Nessuno)
    vb::Solleva(ErrSenzaModifica, messaggi::Testo(MsgErroriDati::SenzaModifica));
  Connessione& c = db_.Motore(conn_);
  Scrittura scrittura(c, principale_);
  const bool server = c.Tipo() == TipoMotore::Server;
  auto id = [&](const std::string& n) { return "\"" + (server ? vb::LCase(n) : n) + "\""; };
  if (modo_ == Modo::Nuovo) {
    // A new row stays after all the others (those not read yet are the
    // rows of the moment the recordset opened, so it is not among them).
    // When the engine counts them, it takes its place after them unread:
    // a row added to a long list costs what it costs on a short one.
    if (!esaurito_ && coda_ < 0) {
      const std::optional<long> n = cursore_ ? cursore_->Conta() : std::nullopt;
      if (n && *n >= noti_) {
        vive_ += *n - noti_;
        noti_ = *n;
        coda_ = *n;
      } else {
        LeggiTutte();
      }
    }
    const TabScrivibile* t = nullptr;
    for (const auto& s : scrivibili_)
      if (vb::UgualeTesto(s.nome, principale_)) t = &s;
    std::string colonne, segni;
    std::vector<vb::Variant> valori;
    for (int i : t->campi) {
      if (!scritto_[static_cast<size_t>(i)]) continue;
      if (!colonne.empty()) {
        colonne += ", ";
        segni += ", ";
      }
      colonne += id(colonne_[static_cast<size_t>(i)].colonnaBase);
      segni += "?";
      valori.push_back(buffer_[static_cast<size_t>(i)]);
    }
    std::string sql = "INSERT INTO " + id(t->nome) +
                      (colonne.empty() ? std::string(" DEFAULT VALUES") : " (" + colonne + ") VALUES (" + segni + ")");
    c.EseguiScrittura(sql, valori, false);
    scrittura.Fatta();
    if (!esaurito_) {
      modificate_[noti_] = buffer_;
    } else {
      righe_.push_back(buffer_);
      if (finestra_) modificate_[noti_] = buffer_;
    }
    cancellate_.resize(static_cast<size_t>(noti_), false);
    cancellate_.push_back(false);
    ++vive_;
    ++noti_;
    ultimoMod_ = noti_ - 1;
    modo_ = Modo::Nessuno;
    if (vive_ == 1) pos_ = ultimoMod_;
    return;
  }
  // Edit: each table touched is written by its key, only if its row still
  // holds what was read.
  std::vector<vb::Variant>& r = Corrente();
  for (const auto& t : scrivibili_) {
    std::string set;
    std::vector<vb::Variant> valori;
    for (int i : t.campi) {
      if (!scritto_[static_cast<size_t>(i)]) continue;
      if (!set.empty()) set += ", ";
      set += id(colonne_[static_cast<size_t>(i)].colonnaBase) + " = ?";
      valori.push_back(buffer_[static_cast<size_t>(i)]);
    }
    if (set.empty()) continue;
    std::string dove;
    for (int i : t.campi) {
      const auto& col = colonne_[static_cast<size_t>(i)];
      const vb::Variant& v = r[static_cast<size_t>(i)];
      if (!dove.empty()) dove += " AND ";
      if (v.IsNull()) {
        dove += id(col.colonnaBase) + " IS NULL";
      } else if (col.tipo == TipoCampo::Doppio || col.tipo == TipoCampo::Importo) {
        dove += "abs(" + id(col.colonnaBase) + " - ?) < 0.00005";
        valori.push_back(v);
      } else if (col.tipo == TipoCampo::Memo) {
        dove += "(" + id(col.colonnaBase) + " IS NOT NULL)";
      } else {
        dove += id(col.colonnaBase) + " = ?";
        valori.push_back(v);
      }
    }
    c.EseguiScrittura("UPDATE " + id(t.nome) + " SET " + set + " WHERE " + dove, valori, true);
  }
  scrittura.Fatta();
  r = buffer_;
  if (finestra_) modificate_[pos_] = buffer_;
  ultimoMod_ = pos_;
  modo_ = Modo::Nessuno;
}

void Recordset::Delete() {
  if (!Aggiornabile()) vb::Solleva(ErrNonAggiornabile, messaggi::Testo(MsgErroriDati::SolaLettura));
  std::vector<vb::Variant>& r = Corrente();
  modo_ = Modo::Nessuno;
  Connessione& c = db_.Motore(conn_);
  Scrittura scrittura(c, principale_);
  const bool server = c.Tipo() == TipoMotore::Server;
  auto id = [&](const std::string& n) { return "\"" + (server ? vb::LCase(n) : n) + "\""; };
  for (const auto& t : scrivibili_) {
    if (!vb::UgualeTesto(t.nome, principale_)) continue;
    std::string dove;
    std::vector<vb::Variant> valori;
    for (int i : t.chiave) {
      if (!dove.empty()) dove += " AND ";
      dove += id(colonne_[static_cast<size_t>(i)].colonnaBase) + " = ?";
      valori.push_back(r[static_cast<size_t>(i)]);
    }
    c.EseguiScrittura("DELETE FROM " + id(t.nome) + " WHERE " + dove, valori, false);
  }
  scrittura.Fatta();
  cancellate_[static_cast<size_t>(pos_)] = true;
  --vive_;
  ++cancellateN_;
  // No live row among those read: the next ones tell whether any is left.
  while (vive_ == 0 && !esaurito_) LeggiAltre(1);
}

void Recordset::VaiUltimoMod() {
  if (ultimoMod_ < 0 || Cancellata(ultimoMod_)) NessunaRiga();
  Posiziona(ultimoMod_);
}

void Recordset::Requery(const std::string& condizione) { Carica(condizione); }

namespace {

// A query with a row's key added, as Traduci gives it: whether it is a
// select, its columns' count, its text.
struct ConChiave {
  bool select = false;
  size_t colonne = 0;
  std::string sql;
};

// Kept by the shape of query and key, for the catalog (and its generation)
// they were worked out from: a page reads its row again after every save,
// each time with another key, and the whole translation of a window's query
// cost more than the server's own work on it.
struct StampoConChiave {
  const Catalogo* catalogo = nullptr;
  unsigned long generazione = 0;
  bool select = false;
  size_t colonne = 0;
  std::optional<Stampo> stampo;
};
std::mutex gConChiaveMutex;
std::unordered_map<std::string, StampoConChiave> gConChiave;
constexpr size_t kStampiConChiave = 256;
// The shape of a recordset's own query, kept by its text: the query is the
// same at every save of a page, and reading its whole text into a shape
// (a window's query runs to kilobytes) cost more than the key's mould.
// Nothing when the text cannot be read so.
std::unordered_map<std::string, std::shared_ptr<const Forma>> gFormeQuery;

std::shared_ptr<const Forma> FormaDellaQuery(const std::string& sql) {
  {
    std::lock_guard<std::mutex> l(gConChiaveMutex);
    if (auto it = gFormeQuery.find(sql); it != gFormeQuery.end()) return it->second;
  }
  auto f = std::make_shared<Forma>();
  std::shared_ptr<const Forma> forma;
  if (FormaDi(sql, *f)) forma = std::move(f);
  std::lock_guard<std::mutex> l(gConChiaveMutex);
  if (gFormeQuery.size() >= kStampiConChiave) gFormeQuery.clear();
  gFormeQuery.emplace(sql, forma);
  return forma;
}

ConChiave TraduciConChiave(const std::string& sql, const std::string& condizione, Connessione& motore) {
  const Catalogo& cat = motore.LeggiCatalogo();
  const unsigned long generazione = Catalogo::Generazione();
  Forma forma;
  std::string chiave;
  if (const std::shared_ptr<const Forma> f = FormaDellaQuery(sql);
      f && FormaConCondizione(*f, sql.size(), condizione, forma)) {
    chiave = std::to_string(static_cast<int>(motore.Tipo())) + forma.chiave;
    std::lock_guard<std::mutex> l(gConChiaveMutex);
    auto it = gConChiave.find(chiave);
    if (it != gConChiave.end() && it->second.catalogo == &cat && it->second.generazione == generazione &&
        it->second.stampo)
      return {it->second.select, it->second.colonne, Componi(*it->second.stampo, forma)};
  }
  const Traduzione t = dati::Traduci(sql, motore.Tipo(), cat, condizione);
  ConChiave r{t.tipo == Traduzione::Select, t.colonne.size(), t.sql};
  if (!chiave.empty()) {
    StampoConChiave s{&cat, generazione, r.select, r.colonne,
                      StampoConCondizione(sql, condizione, forma, t, motore.Tipo(), cat)};
    std::lock_guard<std::mutex> l(gConChiaveMutex);
    if (gConChiave.size() >= kStampiConChiave) gConChiave.clear();
    gConChiave[chiave] = std::move(s);
  }
  return r;
}

}  // namespace

bool Recordset::RileggiCorrente(const std::string& condizione) {
  if (modo_ != Modo::Nessuno || NessunaCorrente() || !Presente(pos_) || vb::Trim(condizione).empty()) return false;
  Connessione& motore = db_.Motore(conn_);
  const ConChiave t = TraduciConChiave(sql_, condizione, motore);
  if (!t.select || t.colonne != colonne_.size()) return false;
  // One plain read: a row by its key is one row, with nothing to read on
  // from later (no cursor, no reading session).
  std::vector<std::vector<vb::Variant>> lette =
      motore.Interroga(t.sql, disp_->conStella ? nullptr : &disp_->tipi).righe;
  if (lette.size() != 1 || lette.front().size() != colonne_.size()) return false;
  Riga(pos_) = lette.front();
  if (finestra_ || modificate_.count(pos_)) modificate_[pos_] = std::move(lette.front());
  return true;
}

void ImpostaFinestraRighe(long righe) { gFinestra = std::max(righe, 1L); }
long FinestraRighe() { return gFinestra; }

// ------------------------------------------------------------ search

void Recordset::Trova(const std::string& criterio, long da) {
  sql::NodoP n = sql::AnalizzaEspressione(criterio);
  nonTrovato_ = true;
  for (long i = std::max(0L, da); Presente(i); ++i) {
    if (Cancellata(i)) continue;
    const std::vector<vb::Variant>& r = Riga(i);
    auto campo = [&](const std::string& q, const std::string& nome) -> vb::Variant {
      int k = Indice(q.empty() ? nome : q + "." + nome);
      if (k < 0) vb::Solleva(ErrCampoSconosciuto, messaggi::Testo(MsgErroriDati::CampoNonRiconosciuto, {nome}));
      return r[static_cast<size_t>(k)];
    };
    if (Vale(*n, campo)) {
      Posiziona(i);
      nonTrovato_ = false;
      return;
    }
  }
}

void Recordset::FindFirst(const std::string& criterio) { Trova(criterio, 0); }

void Recordset::FindNext(const std::string& criterio) {
  if (NessunaCorrente() && pos_ >= 0) LeggiTutte();  // past the end: nothing further
  Trova(criterio, NessunaCorrente() ? (pos_ < 0 ? 0 : noti_) : pos_ + 1);
}

}  // namespace dati
