// The suite's look-up library: the code behind AiutiDecodifica.h, where its
// purpose is told.
#include "platform/aiuti/AiutiDecodifica.h"

#include <algorithm>

#include "platform/aiuti/FinestraAiuto.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/GestRecordset.h"
#include "platform/dati/Recordset.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Testo.h"
#include "platform/menu/ClientMenu.h"
#include "platform/menu/ContestoProgramma.h"
#include "platform/ui/Form.h"
#include "platform/aiuti/Aiuti_Messaggi.h"
#include "platform/linguaggio/TestiMessaggi.h"
#include "platform/linguaggio/Formati.h"
#include "platform/linguaggio/Numeri.h"

namespace aiuti {

namespace {

// A caller puts this marker in a slot of its field list to get the number of matching records
// there instead of a column. Leggi fills the slot with the count and Svuota sets it to 0.
constexpr const char* kRecMulti = "§recmulti§";
// Level value stored in the price list rows that are tied to no level. Prepara accepts it beside
// the level asked for.
constexpr const char* kNessunLivello = "~ç~";

// The kinds the program hands to the decoders and the look-ups.
TipoAiuto T(const char* tipo, const char* tabella, const char* chiave, const char* descr,
            MsgAiuti titolo) {
  // Only the common case of one key column is filled in here. What stays unset gets its default
  // later: Prepara selects "*" and uses the key as code column, and ApriRicerca orders by the code
  // columns.
  TipoAiuto t;
  t.tipo = tipo;
  t.tabella = tabella;
  t.chiavi = {chiave};
  t.descrizione = descr;
  t.titolo = messaggi::Testo(titolo);
  return t;
}

std::vector<TipoAiuto> CostruisciTipi() {
  std::vector<TipoAiuto> v;
  TipoAiuto conto = T("Conto", "PianoConti", "Gruppo", "Descrizione", MsgAiuti::TitoloConto);
  // The account is the one kind with three key columns. CondizioneCodice tests for exactly three
  // before it splits the code, so the number and the order of these names matter.
  conto.chiavi = {"Gruppo", "Mastro", "Conto"};
  conto.ordine = "Gruppo, Mastro, Conto";
  v.push_back(conto);
  v.push_back(T("Articolo", "Articoli", "Articolo", "Descrizione", MsgAiuti::TitoloArticolo));
  // Same table and key as "Articolo"; the separate name is what lets Prepara turn on the barcode
  // search for it.
  v.push_back(T("ArticoloCod", "Articoli", "Articolo", "Descrizione", MsgAiuti::TitoloArticoloCod));
  v.push_back(T("Livello", "Livelli", "Livello", "Descrizione", MsgAiuti::TitoloLivello));
  v.push_back(T("ArtUm", "UnitaMisura", "UM", "Descrizione", MsgAiuti::TitoloArtUm));
  TipoAiuto listino = T("ArtListino", "ArtListini", "Articolo", "Descrizione", MsgAiuti::TitoloArtListino);
  // The list names the price list; the code box holds the article and keeps it.
  listino.tabella = "ArtListini INNER JOIN Listini AS Listino ON ArtListini.Listino = Listino.Listino";
  // Both tables of the join have a Listino column, and the description must come from the price
  // list, so the columns are named with their table.
  listino.selezione = "ArtListini.*, Listino.Descrizione, Listino.Ivato, Listino.Moneta";
  // The key is qualified because the FROM text is a join: CondizioneCodice takes the table name
  // from the part before the dot to look up the column's type.
  listino.chiavi = {"ArtListini.Articolo"};
  // Here the code column differs from the key: rows are chosen by article, while the window shows
  // and returns the price list code.
  listino.colonneCodice = {"ArtListini.Listino"};
  listino.descrizione = "Listino.Descrizione";
  listino.ordine = "ArtListini.Listino, ArtListini.DataInizio";
  listino.extraPredefinite = {"Prezzo", "PrezzoLire", "DataInizio", "DataFine"};
  listino.scriviCodice = false;
  // The box holds an article code, which would find nothing when searched among price list codes,
  // so the search starts without a seed.
  listino.semeRicerca = false;
  v.push_back(listino);
  v.push_back(T("ArtClasseAttr", "ArtClassiAttr", "ArtClasseAttr", "Descrizione", MsgAiuti::TitoloArtClasseAttr));
  v.push_back(T("Listino", "Listini", "Listino", "Descrizione", MsgAiuti::TitoloListino));
  v.push_back(T("Moneta", "Monete", "Moneta", "Descrizione", MsgAiuti::TitoloMoneta));
  v.push_back(T("Pagamento", "Pagamenti", "Pagamento", "Descrizione", MsgAiuti::TitoloPagamento));
  v.push_back(T("Banca", "Banche", "Banca", "Descrizione", MsgAiuti::TitoloBanca));
  v.push_back(T("Iva", "TabIva", "Iva", "Descrizione", MsgAiuti::TitoloIva));
  v.push_back(T("Spesa", "Spese", "Spesa", "Descrizione", MsgAiuti::TitoloSpesa));
  v.push_back(T("Lingua", "Lingue", "Lingua", "Descrizione", MsgAiuti::TitoloLingua));
  v.push_back(T("Agente", "Agenti", "Agente", "RagSoc", MsgAiuti::TitoloAgente));
  v.push_back(T("IndSped", "IndSped", "IndSped", "RagSoc", MsgAiuti::TitoloIndSped));
  v.push_back(T("Vettore", "Vettori", "Vettore", "RagSoc", MsgAiuti::TitoloVettore));
  v.push_back(T("CauTrasporto", "CauTrasporti", "CauTrasporto", "Descrizione", MsgAiuti::TitoloCauTrasporto));
  v.push_back(T("AspettoBene", "AspettoBeni", "AspettoBene", "Descrizione", MsgAiuti::TitoloAspettoBene));
  v.push_back(T("Trasporto", "Trasporti", "Trasporto", "Descrizione", MsgAiuti::TitoloTrasporto));
  v.push_back(T("Resa", "Rese", "Resa", "Descrizione", MsgAiuti::TitoloResa));
  v.push_back(T("Magazzino", "Magazzini", "Magazzino", "Descrizione", MsgAiuti::TitoloMagazzino));
  v.push_back(T("Stato", "Stati", "Stato", "Descrizione", MsgAiuti::TitoloStato));
  v.push_back(T("NotaFissa", "NoteFisse", "NotaFissa", "Descrizione", MsgAiuti::TitoloNotaFissa));
  v.push_back(T("PdcDicIntenti", "PdcDicIntenti", "PdcDicIntenti", "Descrizione", MsgAiuti::TitoloPdcDicIntenti));
  v.push_back(T("Contratti", "Contratti", "Contratto", "Descrizione", MsgAiuti::TitoloContratti));
  v.push_back(T("CentroDiCosto", "CentriDiCosto", "CentroDiCosto", "Descrizione", MsgAiuti::TitoloCentroDiCosto));
  v.push_back(T("FattDocumento", "FattDocumenti", "FattDocumento", "Descrizione", MsgAiuti::TitoloFattDocumento));
  v.push_back(T("MagCausale", "MagCausali", "MagCausale", "Descrizione", MsgAiuti::TitoloMagCausale));
  v.push_back(T("Zona", "Zona", "Zona", "Descrizione", MsgAiuti::TitoloZona));
  TipoAiuto lotti = T("Lotti", "Lotti", "Lotto", "Descrizione", MsgAiuti::TitoloLotti);
  // These columns are shown before those the caller asks for, and a caller that names one of them
  // again does not get it twice.
  lotti.extraPredefinite = {"NrProgLotto", "DataScadenza"};
  lotti.ordine = "Lotto, NrProgLotto";
  v.push_back(lotti);
  v.push_back(T("TabDecod", "TabDecod", "Codice", "Descrizione", MsgAiuti::TitoloTabDecod));
  return v;
}

// Picks the literal type for a column. Byte shares vbInteger with the 16-bit integers, so the
// range check in CondizioneCodice uses the 16-bit limits for both. A type not listed here is
// compared as text.
int TipoLiterale(dati::TipoCampo t) {
  switch (t) {
    case dati::TipoCampo::Byte:
    case dati::TipoCampo::Intero: return vb::vbInteger;
    case dati::TipoCampo::Lungo: return vb::vbLong;
    case dati::TipoCampo::Doppio: return vb::vbDouble;
    case dati::TipoCampo::Importo: return vb::vbCurrency;
    case dati::TipoCampo::Data: return vb::vbDate;
    case dati::TipoCampo::SiNo: return vb::vbBoolean;
    default: return vb::vbString;
  }
}

// Drops the qualifier up to the last dot: "ArtListini.Articolo" gives "Articolo", and a name
// without a dot comes back as it is.
std::string Nudo(const std::string& colonna) {
  const size_t p = colonna.rfind('.');
  return p == std::string::npos ? colonna : colonna.substr(p + 1);
}

// Account code as typed or shown ("04010012", "04-01-0012") into its parts.
void Parti(const std::string& codice, std::string& g, std::string& m, std::string& c) {
  // Once formatted as "04010012" the code splits by position into "04", "01" and "0012". A text of
  // four characters or fewer leaves the last part empty.
  const std::string s = vb::FunzioniComuni::Istanza().FormatTipo(vb::Variant(codice), "conto");
  g = vb::Left(s, 2);
  m = vb::Mid(s, 3, 2);
  c = vb::Len(s) > 4 ? vb::Mid(s, 5) : std::string();
}

// Account class of the extra key of "Conto": 1, 2, 3 (a negative number
// counts as its class, a prefix letter g, f, c as its class); 0 none.
int ClasseConto(const ChiaveAgg& k) {
  // Only the first element of the key counts; a missing or empty key sets no class.
  if (k.Mancante() || k.Numero() == 0) return 0;
  const vb::Variant v = k.Valore(0);
  if (v.IsNull() || v.IsEmpty() || v.IsMissing()) return 0;
  if (v.IsNumeric()) {
    // The sign is dropped and the fraction cut: -2 gives 2. A number outside 1 to 3, such as -4,
    // gives 0, and ApriRicerca looks at the sign itself.
    const double n = std::abs(v.ToDouble());
    return n >= 1 && n <= 3 ? static_cast<int>(n) : 0;
  }
  std::string s = vb::Trim(v.ToString());
  // One leading "x" is skipped before the letter is read, so "xf" gives 2 just as "f" does.
  if (vb::UgualeTesto(vb::Left(s, 1), "x")) s = vb::Mid(s, 2);
  const std::string l = vb::LCase(vb::Left(s, 1));
  return l == "g" ? 1 : l == "f" ? 2 : l == "c" ? 3 : 0;
}

}  // namespace

// ------------------------------------------------------------- kinds

const std::vector<TipoAiuto>& TipiNoti() {
  // Built on the first call and kept until the program ends, so the titles are the message texts
  // as they were at that moment.
  static const std::vector<TipoAiuto> v = CostruisciTipi();
  return v;
}

// Finds a kind by name, or makes one from "Table:Key": "Listini:Listino" reads table Listini by
// column Listino. The result is a copy, which Prepara and DecodTabella change without touching the
// shared list. A name that is neither, or that has nothing on one side of the colon, raises an
// error.
TipoAiuto CercaTipo(const std::string& psTipo) {
  for (const auto& t : TipiNoti())
    if (vb::UgualeTesto(t.tipo, psTipo)) return t;
  const size_t p = psTipo.find(':');
  if (p != std::string::npos && p > 0 && p + 1 < psTipo.size()) {
    TipoAiuto t;
    t.tipo = psTipo;
    t.tabella = vb::Trim(psTipo.substr(0, p));
    t.chiavi = {vb::Trim(psTipo.substr(p + 1))};
    // Only assumed: Prepara clears it when the catalogue shows that the table has no such column.
    t.descrizione = "Descrizione";
    t.titolo = t.tabella;
    return t;
  }
  vb::Solleva(vb::ErrChiamataNonValida, messaggi::Testo(MsgAiuti::TipoSconosciuto, {psTipo}), "AiutiDecodifica");
}

// ------------------------------------------------------------- extra key

ChiaveAgg::ChiaveAgg(const vb::Variant& v) {
  // A missing value returns before the flag is cleared, so the whole key counts as not given. A
  // Null or Empty value does make a key of one element.
  if (v.IsMissing()) return;
  mancante_ = false;
  elementi_.push_back({v, nullptr});
}

// The control is kept by address and read when Valore is called, so the key sees later typing and
// must not outlive the control.
ChiaveAgg::ChiaveAgg(ui::Controllo& c) : mancante_(false) { elementi_.push_back({vb::Variant(), &c}); }

// Joins several keys into one flat list. A missing key still takes one place, so that the elements
// after it keep the position Prepara reads them from; a key with two elements takes two places.
ChiaveAgg::ChiaveAgg(std::initializer_list<ChiaveAgg> elenco) : mancante_(false) {
  for (const ChiaveAgg& k : elenco) {
    if (k.mancante_) elementi_.push_back({vb::Missing, nullptr});
    else elementi_.insert(elementi_.end(), k.elementi_.begin(), k.elementi_.end());
  }
}

vb::Variant ChiaveAgg::Valore(size_t i) const {
  // Past the end the answer is Missing, not an error, so Prepara can ask for element 3 of a
  // shorter key without checking its length.
  if (i >= elementi_.size()) return vb::Missing;
  const Elemento& e = elementi_[i];
  return e.controllo ? vb::Variant(e.controllo->Text()) : e.valore;
}

// ------------------------------------------------------------- named values

vb::Variant ValoriNominati::ovLeggiPar(const std::string& nome) const {
  // Names are folded here and in the writing overload, so both must use the same folding to meet.
  // An unknown name reads as an Empty value.
  auto it = valori_.find(vb::Piega(nome));
  return it == valori_.end() ? vb::Variant() : it->second;
}

void ValoriNominati::ovLeggiPar(const std::string& nome, const vb::Variant& valore) {
  valori_[vb::Piega(nome)] = valore;
}

// Finds a column of the chosen row. A qualifier may be the alias or the table name, as
// "Listino.Descrizione" needs when both joined tables have a column so named. Without one the
// first column of that name wins; if none fits the result is Empty.
vb::Variant RisultatoAiuti::RetVal(const std::string& campo) const {
  const size_t p = campo.rfind('.');
  const std::string nome = p == std::string::npos ? campo : campo.substr(p + 1);
  const std::string qual = p == std::string::npos ? std::string() : campo.substr(0, p);
  for (const auto& c : riga_) {
    if (!vb::UgualeTesto(c.nome, nome)) continue;
    if (qual.empty() || vb::UgualeTesto(c.qualificatore, qual) || vb::UgualeTesto(c.tabella, qual))
      return c.valore;
  }
  return {};
}

std::string RisultatoAiuti::RetField() const { return vb::TestoOVuoto(ovLeggiPar("RetField")); }
std::string RisultatoAiuti::Text() const { return vb::TestoOVuoto(ovLeggiPar("Text")); }

// ------------------------------------------------------------- the library

AiutiDecodifica::AiutiDecodifica() = default;

AiutiDecodifica::~AiutiDecodifica() {
  if (finestra_ && finestra_->Caricata()) {
    // Unloading can raise an error, and an exception that leaves a destructor ends the program.
    try {
      finestra_->Unload(ui::vbFormCode);
    } catch (...) {
      // Ending anyway: the window goes with the library.
    }
  }
}

// Stores what the other methods work with; Db raises an error until a database has been set here.
// If the caller has no context, one is made and handed back through the reference, so that both
// share it.
void AiutiDecodifica::Inizializza(ui::Form* pgPrincipale, std::shared_ptr<menu::ClientMenu> pgMenuClient,
                                  std::shared_ptr<menu::ContestoProgramma>& pgContesto,
                                  std::shared_ptr<dati::GestDatabase> pgDb,
                                  const std::string& psConnessione, std::shared_ptr<void> pgDbDao,
                                  long plColoreSfondo, long plColoreErrore,
                                  const std::string& psTipoIcone, const std::string& psFormatData) {
  principale_ = pgPrincipale;
  menu_ = std::move(pgMenuClient);
  if (!pgContesto) pgContesto = std::make_shared<menu::ContestoProgramma>();
  // A context that already has its client keeps it; the menu passed in only fills the gap.
  if (!pgContesto->Client()) pgContesto->ClientMenu(menu_);
  contesto_ = pgContesto;
  db_ = std::move(pgDb);
  conn_ = psConnessione;
  dao_ = std::move(pgDbDao);
  coloreSfondo_ = plColoreSfondo;
  coloreErrore_ = plColoreErrore;
  tipoIcone_ = psTipoIcone;
  // An empty format leaves the one already set in place.
  if (!psFormatData.empty()) formatoData_ = psFormatData;
}

dati::GestDatabase& AiutiDecodifica::Db() const {
  if (!db_) vb::Solleva(vb::ErrOggettoNonImpostato, messaggi::Testo(MsgAiuti::NonInizializzata), "AiutiDecodifica");
  return *db_;
}

// One window serves all searches. It is made on first use and loaded again if it was unloaded in
// between, so callers get it loaded and can read its size before they open it.
FinestraAiuto& AiutiDecodifica::FinestraAttiva() {
  if (!finestra_) finestra_ = std::make_unique<FinestraAiuto>(*this);
  if (!finestra_->Caricata()) finestra_->Load();
  return *finestra_;
}

// The window object stays, so the next search only has to load it again. Unlike in the destructor,
// an error while unloading reaches the caller.
void AiutiDecodifica::ChiudiFinestre() {
  if (finestra_ && finestra_->Caricata()) finestra_->Unload(ui::vbFormCode);
}

// A function set in LanciaProgramma takes the place of the menu; with neither of them the call
// does nothing.
void AiutiDecodifica::Lancia() {
  if (LanciaProgramma) LanciaProgramma();
  else if (menu_) menu_->LanciaProgramma("Tutti", "");
}

// Keeps a setting by name until it is overwritten. ApriRicerca reads the picture settings from
// here each time it opens, so a change takes effect at the next search.
void AiutiDecodifica::ImpParam(const std::string& psNome, int16_t, const vb::Variant& pvValore) {
  impostati_.ovLeggiPar(psNome, pvValore);
}

void AiutiDecodifica::ImpMonete(const std::string& psEuro, const std::string& psLira, double pdCambioLira) {
  euro_ = psEuro;
  lira_ = psLira;
  cambioLira_ = pdCambioLira;
}

// Lets the program's handler look at a code before it is used. The callers read the code from
// pvValore after this call, not from the control, and stop when the result is false. Without a
// handler everything goes on.
bool AiutiDecodifica::PrepDecod(const std::string& psTipo, ui::Controllo* pgCodice, vb::Variant& pvValore,
                                bool pbSoloDecod) {
  if (!eventi_.ClsPrepDecod) return true;
  std::string campo, base;
  if (pgCodice) {
    base = pgCodice->Parent().Name();
    // A control of an array is named with its index, such as "txt(3)"; a negative index means a
    // single control, named alone.
    campo = pgCodice->Name() + (pgCodice->Index() >= 0 ? "(" + std::to_string(pgCodice->Index()) + ")" : "");
  }
  vb::Variant solo(pbSoloDecod), noFiltro(false), ritorno(true);
  eventi_.ClsPrepDecod(psTipo, base, campo, pvValore, solo, noFiltro, ritorno);
  // The answer starts as true, and only a numeric zero stops the operation. Null, Empty or a text
  // lets it go on.
  if (ritorno.IsNull() || ritorno.IsEmpty()) return true;
  return !(ritorno.IsNumeric() && ritorno.ToDouble() == 0);
}

namespace {

// The SQL of a kind: what it selects, from where, under which conditions.
struct Interrogazione {
  // A private copy of the kind: Prepara fills its gaps and may clear its description for this one
  // query.
  TipoAiuto tipo;
  std::string selezione;
  std::vector<std::string> condizioni;
  bool impossibile = false;  // the code cannot be a key of the table
  bool ancheBarCode = false;  // an article may be named by its barcode

  // Each condition and the caller's filter get their own parentheses, because And binds tighter
  // than Or: "A = 1" with the filter "B = 2 Or C = 3" gives "(A = 1) And (B = 2 Or C = 3)". A
  // blank filter adds nothing.
  std::string Dove(const std::string& filtro) const {
    std::string dove;
    for (const auto& c : condizioni) dove += (dove.empty() ? "" : " And ") + std::string("(") + c + ")";
    if (!vb::Trim(filtro).empty()) dove += (dove.empty() ? "" : " And ") + std::string("(") + filtro + ")";
    return dove;
  }
  // With no condition and no filter the Where is left out and the query covers the whole table.
  std::string Sql(const std::string& filtro, const std::string& ordine = {}) const {
    std::string s = "Select " + selezione + " From " + tipo.tabella;
    const std::string dove = Dove(filtro);
    if (!dove.empty()) s += " Where " + dove;
    if (!ordine.empty()) s += " Order By " + ordine;
    return s;
  }
};

// Returns null for a table the catalogue does not have, so each caller tests the pointer before
// using it.
const dati::TabellaCat* Catalogo(dati::GestDatabase& db, const std::string& conn, const std::string& tabella) {
  return db.Motore(conn).LeggiCatalogo().Tabella(tabella);
}

// The kind, the conditions of its extra key, and its description column as
// the table has it.
Interrogazione Prepara(dati::GestDatabase& db, const std::string& conn, const std::string& psTipo,
                       const ChiaveAgg& agg) {
  const auto& fc = vb::FunzioniComuni::Istanza();
  Interrogazione q;
  q.tipo = CercaTipo(psTipo);
  TipoAiuto& t = q.tipo;
  q.selezione = t.selezione.empty() ? "*" : t.selezione;
  if (t.colonneCodice.empty()) t.colonneCodice = t.chiavi;
  // A space in the FROM text means a join, which has no catalogue entry of its own; its
  // description column is taken as declared.
  const bool semplice = t.tabella.find(' ') == std::string::npos;
  if (semplice && !t.descrizione.empty()) {
    // A table without a description column shows none.
    const dati::TabellaCat* cat = Catalogo(db, conn, t.tabella);
    // With the description cleared, a code that exists is still found and its description simply
    // shows empty.
    if (cat && cat->Colonna(t.descrizione) < 0) t.descrizione.clear();
  }
  auto lit = [&](const vb::Variant& v) { return fc.ValoreSql(v, vb::vbString); };
  // Adds one condition on the three parts of an account: "04-01-0012" asks for Gruppo 04, Mastro
  // 01 and Conto 0012.
  auto conto = [&](const std::string& qual, const std::string& codice) {
    std::string g, m, c;
    Parti(codice, g, m, c);
    q.condizioni.push_back(qual + "Gruppo = " + lit(g) + " And " + qual + "Mastro = " + lit(m) + " And " + qual +
                           "Conto = " + lit(c));
  };
  if (vb::UgualeTesto(t.tipo, "Conto")) {
    // Class 0 adds no condition, so accounts of every class are read.
    if (int classe = ClasseConto(agg)) q.condizioni.push_back("Tipo = " + lit(std::to_string(classe)));
  } else if (vb::UgualeTesto(t.tipo, "ArticoloCod")) {
    // Search mode 1 (the article field reads barcodes): the code typed may
    // be the article's barcode.
    const vb::Variant modo = agg.Mancante() ? vb::Variant() : agg.Valore(0);
    q.ancheBarCode = modo.IsNumber() && modo.ToDouble() == 1;
  } else if (vb::UgualeTesto(t.tipo, "IndSped") || vb::UgualeTesto(t.tipo, "PdcDicIntenti")) {
    // The account the code belongs to: the last element of the key (the
    // account kind may come before it).
    if (!agg.Mancante() && agg.Numero() > 0) {
      // For a key of two elements this reads element 1, for a key of one element 0. A blank
      // account adds no condition and leaves the codes of all accounts in the result.
      const std::string a = vb::Trim(vb::TestoOVuoto(agg.Valore(agg.Numero() - 1)));
      if (!a.empty()) conto("", a);
    }
  } else if (vb::UgualeTesto(t.tipo, "Livello")) {
    // The levels of the article's group for that level (1 or 2).
    const std::string articolo = agg.Mancante() ? std::string() : vb::Trim(vb::TestoOVuoto(agg.Valore(0)));
    const vb::Variant n = agg.Mancante() ? vb::Variant() : agg.Valore(1);
    // Only the number 2 picks the second level; any other value, or none, means the first.
    const int livello = n.IsNumeric() && n.ToDouble() == 2 ? 2 : 1;
    if (!articolo.empty()) {
      dati::GestRecordset rs;
      const std::string k = rs.ApriRecordset(db, conn, "",
                                             "Select LivGruppo1, LivGruppo2 From Articoli Where Articolo = " +
                                                 lit(articolo));
      std::string gruppo;
      if (!rs.NessunRecord(k))
        gruppo = vb::Trim(vb::TestoOVuoto(rs.LeggiCampo(k, livello == 2 ? "LivGruppo2" : "LivGruppo1")));
      rs.ChiudiRecordset(k);
      // An unknown article or one without a group sets no condition, so all levels are offered
      // rather than none.
      if (!gruppo.empty())
        q.condizioni.push_back("Livello In (Select LivComp.Livello From LivComp Where LivComp.LivGruppo = " +
                               lit(gruppo) + ")");
    }
  } else if (vb::UgualeTesto(t.tipo, "ArtListino")) {
    // Levels 1 and 2 (a row without levels serves every level) and the date.
    for (int i = 0; i < 2; ++i) {
      const std::string l =
          agg.Mancante() ? std::string() : vb::Trim(vb::TestoOVuoto(agg.Valore(static_cast<size_t>(i))));
      const std::string col = "ArtListini.Livello" + std::to_string(i + 1);
      // Without a level only the rows marked as having none fit, so a price meant for one level is
      // not offered. With level "A" both the rows for "A" and the marked rows fit.
      if (l.empty() || l == kNessunLivello) q.condizioni.push_back(col + " = " + lit(kNessunLivello));
      else q.condizioni.push_back(col + " In (" + lit(l) + ", " + lit(kNessunLivello) + ")");
    }
    // The date is always read from element 3, after the two levels and one element not used here,
    // so callers must keep that position. An invalid or missing date sets no limit.
    const vb::Variant d = agg.Mancante() ? vb::Variant() : fc.ValData(agg.Valore(3));
    if (!d.IsEmpty()) {
      const std::string dl = fc.ValoreSql(d, vb::vbDate);
      // Both end dates are included, and a row without DataFine has no end. The Or needs its
      // parentheses, or it would let in rows that have not started yet.
      q.condizioni.push_back("ArtListini.DataInizio <= " + dl + " And (ArtListini.DataFine >= " + dl +
                             " Or ArtListini.DataFine Is Null)");
    }
  }
  return q;
}

// The condition of the code; false when the code can be no key of the
// table (a text in a number column).
bool CondizioneCodice(dati::GestDatabase& db, const std::string& conn, Interrogazione& q,
                      const std::string& codice) {
  const auto& fc = vb::FunzioniComuni::Istanza();
  const TipoAiuto& t = q.tipo;
  // An account is compared as text, part by part, so any code typed makes a valid condition and
  // the result is always true.
  if (t.chiavi.size() == 3 && vb::UgualeTesto(t.tipo, "Conto")) {
    std::string g, m, c;
    Parti(codice, g, m, c);
    q.condizioni.push_back("Gruppo = " + fc.ValoreSql(g, vb::vbString) + " And Mastro = " +
                           fc.ValoreSql(m, vb::vbString) + " And Conto = " + fc.ValoreSql(c, vb::vbString));
    return true;
  }
  if (q.ancheBarCode) {
    // A barcode names the article it is printed for; any other text is
    // taken as the article code.
    const dati::TabellaCat* cat = Catalogo(db, conn, t.tabella);
    // The column is looked up first, because a query on a table without BarCode would fail.
    if (cat && cat->Colonna("BarCode") >= 0) {
      dati::GestRecordset rs;
      const std::string k = rs.ApriRecordset(db, conn, "",
                                             "Select Articolo From " + t.tabella +
                                                 " Where BarCode = " + fc.ValoreSql(codice, vb::vbString));
      // If several articles share the barcode, the first row read decides. A code that is both a
      // barcode and an article code is taken as the barcode.
      const std::string articolo = rs.NessunRecord(k) ? std::string() : vb::TestoOVuoto(rs.LeggiCampo(k, "Articolo"));
      rs.ChiudiRecordset(k);
      if (!articolo.empty()) {
        q.condizioni.push_back(t.chiavi.front() + " = " + fc.ValoreSql(articolo, vb::vbString));
        return true;
      }
    }
  }
  // For every other kind the first key column alone is compared with the code.
  const std::string& chiave = t.chiavi.front();
  int tipo = vb::vbString;
  const size_t p = chiave.rfind('.');
  // "ArtListini.Articolo" gives table ArtListini, even though the FROM text is a join; an
  // unqualified key uses the kind's own table.
  const std::string tabella = p == std::string::npos ? t.tabella : chiave.substr(0, p);
  if (tabella.find(' ') == std::string::npos) {
    if (const dati::TabellaCat* cat = Catalogo(db, conn, tabella)) {
      // If the table or the column is not in the catalogue, the type stays text and the code is
      // compared as typed.
      const int i = cat->Colonna(Nudo(chiave));
      if (i >= 0) tipo = TipoLiterale(cat->colonne[static_cast<size_t>(i)].tipo);
    }
  }
  vb::Variant v(codice);
  // Stops "abc" from reaching a number column, where the comparison could fail in the database.
  // Dates are let through here and checked below with ValData.
  if (tipo != vb::vbString && !v.IsNumeric() && tipo != vb::vbDate) return false;
  // A number beyond the column's range is the key of no row.
  if (tipo == vb::vbInteger || tipo == vb::vbLong) {
    const double n = fc.ValDouble(v);
    // On a 16-bit column the code 40000 is above 32767, so the answer is false and no query is
    // run.
    if (tipo == vb::vbInteger ? (n < INT16_MIN || n > INT16_MAX) : (n < INT32_MIN || n > INT32_MAX)) return false;
  }
  if (tipo == vb::vbDate && fc.ValData(v).IsEmpty()) return false;
  q.condizioni.push_back(chiave + " = " + fc.ValoreSql(tipo == vb::vbDate ? fc.ValData(v) : v, tipo));
  return true;
}

// Reads the record of a code: its description, the fields asked for, the
// number of records that fit. False when none does.
struct Letto {
  // Result of one read. numero counts the records that fit, which lets a caller notice that a code
  // is not unique.
  bool trovato = false;
  long numero = 0;
  std::string descrizione;
};

// Runs the query and reads its current record. The slots of campi hold column names on entry and
// the values on return, so a caller has to write the names again before each call.
Letto Leggi(dati::GestDatabase& db, const std::string& conn, const Interrogazione& q, const std::string& filtro,
            std::vector<vb::Variant>* campi, const std::string& campoSingolo = {},
            vb::Variant* valoreSingolo = nullptr, int tipoDato = vb::vbString, bool campiConNull = false) {
  Letto l;
  dati::GestRecordset rs;
  const std::string k = rs.ApriRecordset(db, conn, "", q.Sql(filtro));
  l.trovato = !rs.NessunRecord(k);
  l.numero = rs.NumRecord(k);
  auto leggi = [&](const std::string& nome) -> vb::Variant {
    // With no record every named field reads as a blank text, so old values do not stay on screen.
    if (!l.trovato) return std::string();
    try {
      return rs.LeggiCampo(k, nome);
    } catch (const vb::Errore&) {
      // A field the table does not have reads as empty.
      return std::string();
    }
  };
  // For the callers that tell a Null column from a blank one.
  auto leggiConNull = [&](const std::string& nome) -> vb::Variant {
    if (!l.trovato) return std::string();
    try {
      return rs.LeggiCampoNull(k, nome);
    } catch (const vb::Errore&) {
      return std::string();
    }
  };
  if (l.trovato && !q.tipo.descrizione.empty()) l.descrizione = vb::TestoOVuoto(leggi(q.tipo.descrizione));
  if (campi) {
    for (vb::Variant& c : *campi) {
      // A missing or Null slot names no column and keeps its place untouched, as does an empty
      // one.
      if (c.IsMissing() || c.IsNull()) continue;
      const std::string nome = vb::TestoOVuoto(c);
      if (nome.empty()) continue;
      // The marker must be tested before the slot is read as a column name, or it would come back
      // as a blank field.
      if (nome == kRecMulti) c = static_cast<int32_t>(l.numero);
      else if (!campiConNull) c = leggi(nome);
      else c = leggiConNull(nome);
    }
  }
  if (valoreSingolo && !campoSingolo.empty()) {
    // The single value becomes Empty when there is no record, whereas the slots of the list become
    // blank texts.
    if (!l.trovato) {
      *valoreSingolo = vb::Variant();
    } else {
      // The single value is read through leggi even when campiConNull is set; that flag affects
      // only the list.
      vb::Variant v = leggi(campoSingolo);
      *valoreSingolo = tipoDato == vb::vbString ? vb::Variant(vb::TestoOVuoto(v)) : v;
    }
  }
  rs.ChiudiRecordset(k);
  return l;
}

// Leaves the slots as Leggi does when it finds no record, skipping the same ones, so callers see
// the same result whether the query ran or was pointless.
void Svuota(std::vector<vb::Variant>* campi) {
  if (!campi) return;
  for (vb::Variant& c : *campi) {
    if (c.IsMissing() || c.IsNull() || vb::TestoOVuoto(c).empty()) continue;
    c = vb::TestoOVuoto(c) == kRecMulti ? vb::Variant(0) : vb::Variant(std::string());
  }
}

}  // namespace

// Decodes the code in a box, shows its description and colours the box. Returns -1 when the code
// exists and 0 otherwise, including for an empty box. If the handler refuses the code, the
// description, colour and fields stay as they were.
int16_t AiutiDecodifica::DecodCodice(const std::string& psTipo, ui::Controllo& pgCodice, ui::Controllo* pgDescr,
                                     const ChiaveAgg& pvParAgg, int16_t piOpz1, const std::string&, int16_t,
                                     std::vector<vb::Variant>& pvCampi, const std::string& psFiltro) {
  vb::Variant codice(pgCodice.Text());
  if (!PrepDecod(psTipo, &pgCodice, codice, true)) return 0;
  const std::string testo = vb::Trim(vb::TestoOVuoto(codice));
  // Only option 0 lets this method touch the box's colour; any other value leaves it to the
  // caller.
  const bool colori = piOpz1 == 0;
  if (testo.empty()) {
    // No code, no description; nothing is wrong with an empty field.
    if (pgDescr) pgDescr->SetText("");
    if (colori) pgCodice.SetBackColor(coloreSfondo_);
    Svuota(&pvCampi);
    return 0;
  }
  Interrogazione q = Prepara(Db(), conn_, psTipo, pvParAgg);
  Letto l;
  // A code that can be no key of the table skips the query and ends as not found.
  if (CondizioneCodice(Db(), conn_, q, testo)) l = Leggi(Db(), conn_, q, psFiltro, &pvCampi);
  else Svuota(&pvCampi);
  if (l.trovato) {
    if (pgDescr) pgDescr->SetText(l.descrizione);
    if (colori) pgCodice.SetBackColor(coloreSfondo_);
    return -1;
  }
  if (pgDescr) pgDescr->SetText(kInesistente);
  if (colori) pgCodice.SetBackColor(coloreErrore_);
  return 0;
}

// Reads one column of a code's record, and a list of others if given, without touching any
// control. Returns 0 when found and 1 when not, the opposite sense of DecodCodice. An empty
// psCampo leaves pvValore as it was when the code can be looked up.
vb::Variant AiutiDecodifica::LeggiCampoDecod(const std::string& psTipo, const vb::Variant& pvCodice,
                                             vb::Variant& pvValore, const ChiaveAgg& pvParAgg, int16_t, int16_t,
                                             int16_t piTipoDato, const std::string& psCampo, int16_t,
                                             std::vector<vb::Variant>* pvCampi, const std::string& psFiltro) {
  vb::Variant codice = pvCodice;
  // A refusal by the handler answers 1 but, unlike a code not found, leaves pvValore and the
  // fields unchanged.
  if (!PrepDecod(psTipo, nullptr, codice, true)) return 1;
  const std::string testo = vb::Trim(vb::TestoOVuoto(codice));
  // Comes before the test for an empty code, so an unknown kind raises its error even when there
  // is nothing to look up.
  Interrogazione q = Prepara(Db(), conn_, psTipo, pvParAgg);
  if (testo.empty() || !CondizioneCodice(Db(), conn_, q, testo)) {
    pvValore = vb::Variant();
    Svuota(pvCampi);
    return 1;
  }
  const Letto l = Leggi(Db(), conn_, q, psFiltro, pvCampi, psCampo, &pvValore, piTipoDato, campiConNull_);
  return l.trovato ? 0 : 1;
}

vb::Variant AiutiDecodifica::CercaValore(const std::string& psTabella, const std::string& psCampoChiave,
                                         const vb::Variant& pvCodice, vb::Variant& pvValore, int16_t piOpz1,
                                         int16_t piTipoDato, const std::string& psCampo, int16_t piOpz2,
                                         std::vector<vb::Variant>* pvCampi, const std::string& psFiltro) {
  const std::string tipo = psTabella + ":" + psCampoChiave;
  // Without a field of its own the caller gets the "Descrizione" column of the table.
  const std::string campo = vb::Trim(psCampo).empty() ? CercaTipo(tipo).descrizione : psCampo;
  // The values come back as the row holds them, a Null column as Null.
  campiConNull_ = true;
  vb::Variant esito;
  try {
    esito = LeggiCampoDecod(tipo, pvCodice, pvValore, ChiaveAgg(), 0, piOpz1, piTipoDato, campo, piOpz2, pvCampi,
                            psFiltro);
  } catch (...) {
    // The flag is a member that LeggiCampoDecod reads, so it has to be reset on the error path
    // too; left on, later decodes would return Null where they now return blanks.
    campiConNull_ = false;
    throw;
  }
  campiConNull_ = false;
  // Turns the 0 and 1 of LeggiCampoDecod into 0 for found and -1 for not found.
  return esito.ToInt() == 0 ? 0 : -1;
}

// Serves a grid cell in two ways: without a search key it decodes the value, with one it opens the
// search window. Results go back through psTesto and pvValore. Returns 0 for a good code and -1
// for none; 1 is passed on from the window.
vb::Variant AiutiDecodifica::DecodGriglia(const ParDecodGriglia& a) {
  const bool ricerca = a.piTasto < 0 || (a.piTasto >= kTastoCodice && a.piTasto <= 123);
  if (!ricerca) {
    vb::Variant descrizione;
    if (vb::Trim(vb::TestoOVuoto(a.pvValore)).empty()) {
      // An empty cell gets an empty text, not the one for an unknown code, yet still answers -1.
      a.psTesto.clear();
      return -1;
    }
    // This is the column as the kind declares it, without the catalogue check; if the table lacks
    // it, Leggi reads it as blank and the code still counts as found.
    const std::string campo = CercaTipo(a.psTipo).descrizione;
    const bool trovato =
        LeggiCampoDecod(a.psTipo, a.pvValore, descrizione, a.pvParAgg, 0, 0, 8, campo, 0, nullptr, a.psFiltro)
            .ToInt() == 0;
    a.psTesto = !trovato ? std::string(kInesistente) : campo.empty() ? std::string() : vb::TestoOVuoto(descrizione);
    return trovato ? 0 : -1;
  }
  // ApriRicerca reads the code from a control and writes the choice back to one, and a grid cell
  // is not a control. This form, made once and not shown here, lends it a text box.
  if (!cella_) {
    cella_ = std::make_unique<ui::Form>("frmCellaAiuto");
    cella_->Crea(ui::Tipo::TextBox, "txtCella");
  }
  ui::Controllo& box = cella_->C("txtCella");
  // The box is reused, so it must be loaded each time, or the search would start from the previous
  // cell's code.
  box.SetText(a.pvValore.IsMissing() ? std::string() : vb::TestoCampo(a.pvValore));
  int16_t scelto = 0;
  const vb::Variant esito = ApriRicerca(a.psTipo, box, nullptr, a.piTasto, ui::Screen().ActiveForm, a.pvParAgg, scelto,
                                        0, a.psColonneAgg, a.psFiltro);
  if (esito.ToInt() == 1) return 1;
  // Nothing was chosen, so the cell's value and text are left as they were.
  if (scelto != -1) return -1;
  const vb::Variant campo = vb::Trim(a.psColonna).empty() ? vb::Variant() : risultato_.RetVal(a.psColonna);
  // If the row has no such column, the code that ApriRicerca wrote in the box is used. For a kind
  // that does not write its code, such as "ArtListino", the box still holds the cell's old value.
  a.pvValore = campo.IsEmpty() ? vb::Variant(box.Text()) : campo;
  const std::string descr = CercaTipo(a.psTipo).descrizione;
  a.psTesto = descr.empty() ? std::string() : vb::TestoOVuoto(risultato_.RetVal(descr));
  return 0;
}

// Does the work of DecodCodice for a table and key named by the caller, with the same colours and
// results, -1 for found and 0 for not.
vb::Variant AiutiDecodifica::DecodTabella(const std::string& psTabella, const std::string& psCampoChiave,
                                          ui::Controllo& pgCodice, ui::Controllo* pgDescr, int16_t piOpz1, int16_t,
                                          const vb::Variant&, const std::string& psCampoDescr, const vb::Variant&,
                                          const vb::Variant&, const std::string& psFiltro) {
  const std::string tipo = psTabella + ":" + psCampoChiave;
  vb::Variant codice(pgCodice.Text());
  if (!PrepDecod(tipo, &pgCodice, codice, true)) return 0;
  const std::string testo = vb::Trim(vb::TestoOVuoto(codice));
  const bool colori = piOpz1 == 0;
  if (testo.empty()) {
    if (pgDescr) pgDescr->SetText("");
    if (colori) pgCodice.SetBackColor(coloreSfondo_);
    return 0;
  }
  Interrogazione q = Prepara(Db(), conn_, tipo, ChiaveAgg());
  // Set after Prepara, so the caller's column replaces one that was cleared there. It is not
  // checked against the catalogue; a wrong name shows a blank description.
  if (!vb::Trim(psCampoDescr).empty()) q.tipo.descrizione = vb::Trim(psCampoDescr);
  Letto l;
  if (CondizioneCodice(Db(), conn_, q, testo)) l = Leggi(Db(), conn_, q, psFiltro, nullptr);
  if (pgDescr) pgDescr->SetText(l.trovato ? l.descrizione : std::string(kInesistente));
  if (colori) pgCodice.SetBackColor(l.trovato ? coloreSfondo_ : coloreErrore_);
  return l.trovato ? -1 : 0;
}

// Shows the exchange rate of a currency for a date and returns true. When there is none it returns
// false, sets pvDataCambio to 1 January 100 and leaves the rate box as it was.
vb::Variant AiutiDecodifica::LeggiCambio(const std::string& psMoneta, const vb::Variant& pvData,
                                         ui::Controllo& pgCambio, vb::Variant& pvDataCambio,
                                         const std::string& psMaschera, bool, bool) {
  const auto& fc = vb::FunzioniComuni::Istanza();
  const vb::Variant data = fc.ValData(pvData);
  const vb::Date nessuna = vb::Date::FromYmd(100, 1, 1);
  const std::string moneta = vb::Trim(psMoneta);
  if (moneta.empty()) {
    pvDataCambio = nessuna;
    return false;
  }
  auto mostra = [&](double cambio, const vb::Variant& quando) {
    pgCambio.SetText(psMaschera.empty() ? vb::TestoDecimale(cambio) : fc.Formatta(cambio, psMaschera));
    // Without a usable date the rate is reported as today's.
    pvDataCambio = quando.IsEmpty() ? vb::Variant(vb::Date::Today()) : quando;
    return vb::Variant(true);
  };
  // The euro is the unit; the lira has its fixed rate.
  if (vb::UgualeTesto(moneta, euro_)) return mostra(1, data);
  // Answered before the table is read, so rows for the lira in CambiMonete have no effect.
  if (vb::UgualeTesto(moneta, lira_)) return mostra(cambioLira_, data);
  if (!Catalogo(Db(), conn_, "CambiMonete")) {
    pvDataCambio = nessuna;
    return false;
  }
  std::string sql = "Select Top 1 Cambio, DataCambio From CambiMonete Where Moneta = " +
                    fc.ValoreSql(moneta, vb::vbString);
  // The rate in force is the latest one not after the date: with rates of 1 March and 1 April, 15
  // March gets the one of 1 March. Without a date the newest rate is taken.
  if (!data.IsEmpty()) sql += " And DataCambio <= " + fc.ValoreSql(data, vb::vbDate);
  // Top 1 depends on this order; without it any earlier rate could come back.
  sql += " Order By DataCambio Desc";
  dati::GestRecordset rs;
  const std::string k = rs.ApriRecordset(Db(), conn_, "", sql);
  vb::Variant esito = false;
  if (!rs.NessunRecord(k)) {
    const double cambio = fc.ValDouble(rs.LeggiCampo(k, "Cambio"));
    // Read with Null kept, so that a row without a date can fall back to the date asked for.
    const vb::Variant quando = rs.LeggiCampoNull(k, "DataCambio");
    esito = mostra(cambio, quando.IsNull() ? data : quando);
  } else {
    pvDataCambio = nessuna;
  }
  rs.ChiudiRecordset(k);
  return esito;
}

// Opens the search window for a kind and returns the choice through the box, piScelto and
// risultato_. piScelto is -1 only after a choice; the result 0 alone does not tell a choice from a
// closed window, so callers have to check piScelto.
vb::Variant AiutiDecodifica::ApriRicerca(const std::string& psTipo, ui::Controllo& pgCodice,
                                         ui::Controllo* pgDescr, int16_t piTasto, ui::Form* pgFormAttiva,
                                         const ChiaveAgg& pvParAgg, int16_t& piScelto, int16_t,
                                         const std::string& psColonne, const std::string& psFiltro) {
  (void)pgDescr;
  piScelto = 0;
  // The old result is cleared before anything can return, so a search that is refused or closed
  // does not leave the previous row to be read.
  risultato_.SvuotaRiga();
  risultato_.ovLeggiPar("RetField", std::string());
  risultato_.ovLeggiPar("Text", std::string());
  ultima_ = {psTipo, piTasto, psColonne, psFiltro};
  vb::Variant codice(pgCodice.Text());
  if (!PrepDecod(psTipo, &pgCodice, codice, false)) return 0;

  // The accounts: a class letter typed in front of the code ("c123") is no
  // part of it; it narrows the accounts unless the caller fixed a class
  // (a negative class is fixed on F2 only).
  ChiaveAgg agg = pvParAgg;
  std::string seme = vb::Trim(vb::TestoOVuoto(codice));
  if (vb::UgualeTesto(CercaTipo(psTipo).tipo, "Conto")) {
    const std::string l = vb::LCase(vb::Left(seme, 1));
    // "c123" gives class 3 and the seed "123". The letter is removed even when the caller's class
    // wins over it.
    const int lettera = l == "g" ? 1 : l == "f" ? 2 : l == "c" ? 3 : 0;
    if (lettera) seme = vb::Trim(vb::Mid(seme, 2));
    const vb::Variant dichiarata = pvParAgg.Mancante() ? vb::Variant() : pvParAgg.Valore(0);
    int classe = ClasseConto(pvParAgg);
    // With -2 the code key searches class 2 only, while the other keys follow the typed letter or,
    // without one, show every class. From -4 down the code key shows every class and ignores the
    // letter. A positive class always holds.
    if (dichiarata.IsNumeric() && dichiarata.ToDouble() < 0) {
      if (piTasto != kTastoCodice) classe = lettera;
      else if (dichiarata.ToDouble() <= -4) classe = 0;
    } else if (classe == 0) {
      classe = lettera;
    }
    // From here on the key holds only the class settled above; 0 makes Prepara add no condition.
    agg = ChiaveAgg(vb::Variant(classe));
  }
  Interrogazione q = Prepara(Db(), conn_, psTipo, agg);
  const TipoAiuto& t = q.tipo;
  DatiRicerca d;
  d.tipo = t.tipo;
  d.titolo = t.titolo;
  const bool conto = vb::UgualeTesto(t.tipo, "Conto");
  d.da = t.tabella;
  d.selezione = q.selezione;
  // The first code column is shown and searched, the last one is the key field. They are the same
  // column except for a kind with several, such as the account.
  d.campoCodice = d.espressioneCodice = t.colonneCodice.front();
  d.campoChiave = t.colonneCodice.back();
  if (conto) {
    // The account shows and goes back as GG-MM-CCCC; it is searched whole.
    d.selezione = t.tabella + ".*, Gruppo & '-' & Mastro & '-' & Conto As CodiceAiuto";
    // The window shows the alias, but a Where cannot use a name given in the Select list, so the
    // search gets the expression: "04-01-0012" on screen is searched as "04010012".
    d.campoCodice = "CodiceAiuto";
    d.espressioneCodice = "Gruppo & Mastro & Conto";
  }
  d.campoDescrizione = t.descrizione;
  d.scriviCodice = t.scriviCodice;
  if (!t.semeRicerca) seme.clear();
  // Limits the list to the article in the box. It uses codice because the seed has just been
  // cleared for this kind.
  if (t.chiavi.size() == 1 && vb::UgualeTesto(t.tipo, "ArtListino"))
    CondizioneCodice(Db(), conn_, q, vb::TestoOVuoto(codice));
  d.seme = seme;

  // Columns: those of the kind, then the caller's ("§pri§" and "§dop§"
  // only frame the caller's own; ",No," none), each once.
  std::vector<std::string> colonne = t.extraPredefinite;
  // Blank entries and the markers are skipped. For "Lotti" the text "DataScadenza,Lotto,Note" adds
  // only Note, since the first is a column of the kind and the second its code.
  for (const std::string& parte : vb::Split(psColonne, ",")) {
    const std::string c = vb::Trim(parte);
    if (c.empty() || c == "§pri§" || c == "§dop§" || vb::UgualeTesto(c, "No")) continue;
    bool doppia = false;
    for (const auto& x : colonne) doppia = doppia || vb::UgualeTesto(x, c);
    // Compared without the qualifier, so a caller's plain "Listino" matches "ArtListini.Listino".
    for (const auto& x : t.colonneCodice) doppia = doppia || vb::UgualeTesto(Nudo(x), c);
    doppia = doppia || vb::UgualeTesto(Nudo(t.descrizione), c);
    if (!doppia) colonne.push_back(c);
  }
  for (const auto& c : colonne) {
    d.extra.push_back(c);
    std::string titolo;
    // The headings come in numbered pairs: if NomeCol3 names this column, DescCol3 is its heading.
    for (int n = 1; n <= 9; ++n)
      if (vb::UgualeTesto(vb::TestoOVuoto(parametri_.ovLeggiPar("NomeCol" + std::to_string(n))), c))
        titolo = vb::TestoOVuoto(parametri_.ovLeggiPar("DescCol" + std::to_string(n)));
    // Added even when empty, so that headings and columns keep the same positions.
    d.titoliExtra.push_back(titolo);
  }

  // The key picks the search column.
  const int ncol = 2 + static_cast<int>(d.extra.size());
  // Column 0 is the code, 1 the description, 2 and up the extras. Key 115 gives 115 - 113 = 2, the
  // first extra; a key beyond the last column falls back to 1. A negative value counts from -1 for
  // the code, so -3 gives 2, and stops at the last column.
  int col = 0;
  if (piTasto == kTastoDescrizione) col = 1;
  else if (piTasto >= 115 && piTasto <= 123) col = piTasto - 113 < ncol ? piTasto - 113 : 1;
  else if (piTasto < 0) col = std::min(-piTasto - 1, ncol - 1);
  // Comes after the choice above, because the fallback to column 1 may also land on a description
  // the table does not have.
  if (col == 1 && d.campoDescrizione.empty()) col = 0;
  d.colonnaRicerca = col;

  std::string ordine = t.ordine;
  // A kind without an order of its own is sorted by its code columns, in their sequence.
  if (ordine.empty()) for (const auto& c : t.colonneCodice) ordine += (ordine.empty() ? "" : ", ") + c;
  // Must follow the price list condition added above, since it joins the conditions collected up
  // to this point.
  d.dove = q.Dove(psFiltro);
  d.ordine = ordine;

  // Pictures of the articles beside the list.
  d.mostraImmagine = impostati_.ovLeggiPar("MostraImg").IsNumeric() && impostati_.ovLeggiPar("MostraImg").ToBool() &&
                     vb::UgualeTesto(t.tabella, "Articoli");
  if (d.mostraImmagine) {
    const std::string campo = vb::TestoOVuoto(impostati_.ovLeggiPar("NomeColImg"));
    // An unset name keeps the default that DatiRicerca starts with.
    if (!campo.empty()) d.campoImmagine = campo;
    d.cartellaImmagini = vb::TestoOVuoto(impostati_.ovLeggiPar("DirImgArt"));
    d.latoImmagine = vb::TestoOVuoto(impostati_.ovLeggiPar("DoveMostraImg"));
  }
  // A margin that is absent or not a number counts as 0.
  auto marg = [&](const char* nome) {
    const vb::Variant v = risultato_.ogComlin.ovLeggiPar(nome);
    return v.IsNumeric() ? static_cast<long>(v.ToDouble()) : 0L;
  };
  d.margSopra = marg("MargSopra");
  d.margSotto = marg("MargSotto");
  d.margSin = marg("MargSin");
  d.margDestra = marg("MargDestra");

  const vb::Variant zero = risultato_.ovLeggiPar("RetZeroRec");
  const bool ritornaSeVuota = zero.IsNumeric() && zero.ToDouble() == 1;
  FinestraAiuto& f = FinestraAttiva();
  if (pgFormAttiva) {
    // Over the form that asked, as far as the screen allows.
    const long x = pgFormAttiva->Left() + (pgFormAttiva->Width() - f.Width()) / 2;
    // Centres the window on the form: a form at 1000 and 8000 wide with a window of 6000 gives
    // 1000 + 1000 = 2000. The limit to 0 is applied last, so a window larger than the screen keeps
    // its top left corner visible.
    const long y = pgFormAttiva->Top() + (pgFormAttiva->Height() - f.Height()) / 2;
    f.Move(std::max(0L, std::min(x, ui::Screen().Width - f.Width())),
           std::max(0L, std::min(y, ui::Screen().Height - f.Height())));
  }
  // Here piScelto is still 0 and the box untouched, so the caller sees only the code 1.
  if (f.Apri(d, ritornaSeVuota) == 1) return 1;
  if (!f.Scelto()) return 0;
  piScelto = -1;
  // The row is copied into the result, where RetVal reads it after the search; DecodGriglia takes
  // its value and description from there.
  risultato_.ImpostaRiga(f.RigaScelta());
  risultato_.ovLeggiPar("RetField", f.CampoScelto());
  risultato_.ovLeggiPar("Text", f.TestoScelto());
  if (d.scriviCodice) {
    pgCodice.SetText(f.CodiceScelto());
    // The chosen code comes from the table, so the error colour of an earlier decode must not stay
    // on the box.
    pgCodice.SetBackColor(parametri_.olColBackOk);
  }
  return 0;
}

}  // namespace aiuti
