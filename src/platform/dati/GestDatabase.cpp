// The database manager of GestDatabase.h: which engine a name opens (a file
// path is SQLite, a connect text or data-source name the server), the
// connections by key with their named values, and action statements
// translated by Traduttore (the translations kept per connection by text
// and by shape, dropped when a catalog changes) before they reach the
// engine.
// Transactions across connections are in Transazioni.cpp; the recordsets
// opened on a connection in GestRecordset.cpp and Recordset.cpp.
#include "platform/dati/GestDatabase.h"

#include <algorithm>

#include "platform/dati/Transazioni.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Testo.h"
#include "platform/sistema/Percorsi.h"
#include "platform/dati/ErroriDati_Messaggi.h"
#include "platform/linguaggio/TestiMessaggi.h"

namespace dati {

namespace {
// Limit of each of a connection's two translation maps. A full map is emptied whole instead of
// losing one entry: the 513th text kept leaves a map of one.
constexpr size_t kCacheTraduzioni = 512;
}

// A bare name counts as a server source only when it has neither "." nor "/": "ditta" is a server,
// "ditta.db" and "dati/ditta" are files.
bool NomeServer(const std::string& nome) {
  std::string n = vb::Trim(nome);
  if (vb::UgualeTesto(vb::Left(n, 5), "ODBC;")) return true;
  if (n.size() >= 4 && vb::UgualeTesto(vb::Right(n, 4), ".dsn")) return true;
  return n.find('.') == std::string::npos && n.find('/') == std::string::npos;
}

// The transaction code was given raw pointers, so each one is withdrawn while its engine still
// exists; the map destroys the engines afterwards.
GestDatabase::~GestDatabase() {
  for (auto& [k, c] : conn_) DimenticaConnessione(c.motore.get());
}

// Keys come from a counter that only rises (Db1, Db2), so the key of a closed connection is not
// handed out again. The engine type is read before the move, which leaves `c` empty.
std::string GestDatabase::Registra(std::unique_ptr<Connessione> c) {
  std::string chiave = "Db" + std::to_string(++prossima_);
  RegistraConnessione(c.get());
  const bool server = c->Tipo() == TipoMotore::Server;
  conn_[chiave].motore = std::move(c);
  variabili_[vb::Piega("DbTipoSql:" + chiave)] = server;
  return chiave;
}

// A connect text, when given, goes to the server whatever it looks like. Text without the prefix
// gets one: "ditta" becomes "ODBC;DSN=ditta", "ditta.dsn" becomes "ODBC;FILEDSN=ditta.dsn". The
// login values must be written before this call; unset ones count as empty.
std::string GestDatabase::ApriDatabase(const std::string& nome, const OpzApriDatabase& opzioni) {
  const std::string& connessione = opzioni.connessione;
  std::string testo = vb::Trim(connessione).empty() ? nome : connessione;
  if (NomeServer(testo) || !vb::Trim(connessione).empty()) {
    std::string uid = LeggiVar("DbSqlPubUID").IsEmpty() ? "" : LeggiVar("DbSqlPubUID").ToString();
    std::string pwd = LeggiVar("DbSqlPubPWD").IsEmpty() ? "" : LeggiVar("DbSqlPubPWD").ToString();
    std::string conn = testo;
    if (!vb::UgualeTesto(vb::Left(conn, 5), "ODBC;")) {
      conn = conn.size() >= 4 && vb::UgualeTesto(vb::Right(conn, 4), ".dsn") ? "ODBC;FILEDSN=" + conn
                                                                              : "ODBC;DSN=" + conn;
    }
    return Registra(ApriOdbc(conn, uid, pwd));
  }
  return Registra(ApriSQLite(vb::PercorsoLocale(nome), false, opzioni.ruolo));
}

std::string GestDatabase::CreaDatabase(const std::string& file, RuoloFile ruolo) {
  return Registra(ApriSQLite(vb::PercorsoLocale(file), true, ruolo));
}

// An unknown key is ignored, so closing twice does no harm. References got from Motore or
// DbConnessione for this key end here.
void GestDatabase::ChiudiDatabase(const std::string& chiave) {
  auto it = conn_.find(chiave);
  if (it == conn_.end()) return;
  DimenticaConnessione(it->second.motore.get());
  conn_.erase(it);
  variabili_.erase(vb::Piega("DbTipoSql:" + chiave));
}

bool GestDatabase::Aperta(const std::string& chiave) const { return conn_.count(chiave) > 0; }

// The reference stays good while other connections open or close, because a std::map does not move
// its elements.
GestDatabase::Conn& GestDatabase::Trova(const std::string& chiave) {
  auto it = conn_.find(chiave);
  if (it == conn_.end())
    vb::Solleva(ErrOggettoNonValido, messaggi::Testo(MsgErroriDati::NonAperta, {chiave}));
  return it->second;
}

Connessione& GestDatabase::Motore(const std::string& chiave) { return *Trova(chiave).motore; }

DbConnessioneInfo& GestDatabase::DbConnessione(const std::string& chiave) { return Trova(chiave).info; }

// Looks for the exact text first, then for a known shape, and translates whole only when both
// fail. The shared pointer keeps the result alive for the caller even if the maps are emptied
// meanwhile. An empty `propria` tells the caller to use the kept text.
std::shared_ptr<GestDatabase::Tradotta> GestDatabase::Cerca(Conn& c, const std::string& sql, std::string& propria) {
  propria.clear();
  // A catalog read again or changed since: every kept translation may name
  // columns it no longer has, or miss new ones.
  if (c.generazione != Catalogo::Generazione()) {
    c.cache.clear();
    c.forme.clear();
    c.generazione = Catalogo::Generazione();
  }
  auto it = c.cache.find(sql);
  if (it != c.cache.end()) return it->second;
  Forma forma;
  const bool conForma = FormaDi(sql, forma);
  if (conForma) {
    auto f = c.forme.find(forma.chiave);
    // A shape may be kept without a mould; its statements then go on to a whole translation. A
    // text composed here is not added to the map by text, so the same text is composed again next
    // time.
    if (f != c.forme.end() && f->second.stampo) {
      propria = Componi(*f->second.stampo, forma);
      return f->second.tradotta;
    }
  }
  // Reading the catalog can itself raise the generation, hence the second check. Entries stored
  // below must carry the new number, or the next call would drop them.
  const Catalogo& cat = c.motore->LeggiCatalogo();
  if (c.generazione != Catalogo::Generazione()) {
    // Read just now: what was kept came from the catalog before.
    c.cache.clear();
    c.forme.clear();
    c.generazione = Catalogo::Generazione();
  }
  auto t = std::make_shared<Tradotta>();
  t->traduzione = std::make_shared<const Traduzione>(dati::Traduci(sql, c.motore->Tipo(), cat));
  ++c.intere;
  if (c.cache.size() >= kCacheTraduzioni) c.cache.clear();
  c.cache.emplace(sql, t);
  if (conForma && !c.forme.count(forma.chiave)) {
    if (c.forme.size() >= kCacheTraduzioni) c.forme.clear();
    Modello m;
    m.stampo = StampoDi(sql, forma, *t->traduzione, c.motore->Tipo(), cat);
    m.tradotta = t;
    c.forme.emplace(std::move(forma.chiave), std::move(m));
  }
  return t;
}

std::shared_ptr<const Traduzione> GestDatabase::Traduci(const std::string& chiave, const std::string& sql) {
  std::string propria;
  std::shared_ptr<Tradotta> t = Cerca(Trova(chiave), sql, propria);
  if (propria.empty()) return t->traduzione;
  // The kept translation is shared by the statements of its shape, so the text is changed in a
  // copy.
  auto copia = std::make_shared<Traduzione>(*t->traduzione);
  copia->sql = std::move(propria);
  return copia;
}

GestDatabase::Lettura GestDatabase::TraduciLettura(const std::string& chiave, const std::string& sql) {
  Lettura l;
  l.tradotta = Cerca(Trova(chiave), sql, l.sql);
  if (l.sql.empty()) l.sql = l.tradotta->traduzione->sql;
  return l;
}

vb::Variant GestDatabase::LeggiValore(const std::string& chiave, const std::string& sql) {
  Conn& c = Trova(chiave);
  std::string propria;
  const std::shared_ptr<Tradotta> tenuta = Cerca(c, sql, propria);
  const Traduzione& t = *tenuta->traduzione;
  if (t.tipo != Traduzione::Select || t.colonne.empty())
    vb::Solleva(ErrOperazioneNonValida, messaggi::Testo(MsgErroriDati::NonSelezione));
  // The column's kind, as a recordset of the query would give it (a "*"
  // the engine expands: its natural values).
  const bool stella = std::any_of(t.colonne.begin(), t.colonne.end(), [](const ColonnaUscita& u) { return u.nome == "*"; });
  // One kind is enough although the query may return more columns, since only the first value is
  // read.
  const std::vector<TipoCampo> tipi{t.colonne.front().tipo};
  const Risultato r = c.motore->Interroga(propria.empty() ? t.sql : propria, stella ? nullptr : &tipi);
  if (r.righe.empty() || r.righe.front().empty()) return vb::Variant(vb::Null);
  return r.righe.front().front();
}

long GestDatabase::TraduzioniIntere(const std::string& chiave) { return Trova(chiave).intere; }

// Text is checked before either path. RecordsAffected is set at the end, so a statement that
// raises leaves the previous count in place.
long GestDatabase::EseguiSql(const std::string& chiave, const std::string& sql, int opzioni) {
  Conn& c = Trova(chiave);
  // Bytes that are no UTF-8 text never reach an engine: the server would
  // store them altered, SQLite as they are.
  if (!vb::Utf8Valido(sql))
    vb::Solleva(ErrTipoDati, messaggi::Testo(MsgErroriDati::NonUtf8));
  long n;
  // Tested as a bit, so 64 may be combined with other options. This path uses neither the
  // translator nor its maps.
  if (opzioni & 64) {
    const Bersaglio b = BersaglioDi(sql);
    if (!b.scrive) {
      PartecipaTransazione(*c.motore);
      n = c.motore->Esegui(sql);
    } else {
      Scrittura scrittura(*c.motore, b.tabella);
      n = c.motore->Esegui(sql);
      // Reached only when the engine has run the statement without raising; otherwise `scrittura`
      // is destroyed unconfirmed.
      scrittura.Fatta();
    }
  } else {
    std::string propria;
    const std::shared_ptr<Tradotta> tenuta = Cerca(c, sql, propria);
    const Traduzione& t = *tenuta->traduzione;
    if (t.tipo == Traduzione::Select)
      vb::Solleva(ErrSelezioneComeComando, messaggi::Testo(MsgErroriDati::SelezioneComeComando));
    const std::string& testo = propria.empty() ? t.sql : propria;
    // A schema statement joins the transaction without naming a written table; the other
    // statements announce theirs through Scrittura.
    if (t.tipo == Traduzione::Ddl) {
      PartecipaTransazione(*c.motore);
      n = c.motore->Esegui(testo);
    } else {
      Scrittura scrittura(*c.motore, BersaglioDi(testo).tabella);
      n = c.motore->Esegui(testo);
      scrittura.Fatta();
    }
    // Kept translations were worked out on the old columns, so they go together with the catalog.
    // `tenuta` still holds the one in use.
    if (t.modificaSchema) {
      c.motore->AzzeraCatalogo();
      c.cache.clear();
      c.forme.clear();
    }
  }
  c.info.RecordsAffected = n;
  return n;
}

// An unknown name gives an empty Variant, which ApriDatabase tests for. Names are folded here and
// in ScriviVar alike, so both reach the same entry; the type number is not read.
vb::Variant GestDatabase::LeggiVar(const std::string& nome, int) const {
  auto it = variabili_.find(vb::Piega(nome));
  return it == variabili_.end() ? vb::Variant() : it->second;
}

void GestDatabase::ScriviVar(const std::string& nome, int, const vb::Variant& valore) {
  variabili_[vb::Piega(nome)] = valore;
}

}  // namespace dati
