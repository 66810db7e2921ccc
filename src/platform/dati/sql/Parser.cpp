// The parser of the legacy dialect: statements (Select with joins, unions and
// subqueries, Insert, Update, Delete and Drop) and lone expressions,
// into the tree of Albero.h from the tokens of Lessico.cpp. What it cannot
// read is the legacy error 3075 with the place where reading stopped.
#include <algorithm>
#include <cstdio>
#include <unordered_set>

#include "platform/dati/sql/Albero.h"
#include "platform/dati/sql/Lessico.h"
#include "platform/linguaggio/Date.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Testo.h"
#include "platform/dati/ErroriDati_Messaggi.h"
#include "platform/linguaggio/TestiMessaggi.h"

namespace dati::sql {

namespace {

// Reads one statement or lone expression by recursive descent and returns it as a tree. Both entry
// points at the end build a Parser for a single call; it splits the text into tokens up front and
// walks them with one cursor, i_, that the reading methods share and that moves forward. Statement
// methods read clauses and call Espr for conditions and values; Espr goes down one method per
// precedence level to Primario, which comes back up for brackets and subqueries. Two limits with
// the same bound run alongside: livello_ counts the recursion under way, altezza the height of
// what was built. A failure raises, so no half-built tree is returned.
const std::unordered_set<std::string>& Riservate() {
  // These words end a name or an implicit alias: in "FROM A WHERE x = 1" the word WHERE is not
  // read as the alias of A because it is listed here. A new keyword that can follow a name must be
  // added, in capitals, since the lookup uses the upper-cased text.
  static const std::unordered_set<std::string> r = {
      "SELECT", "FROM",  "WHERE",  "GROUP",    "BY",     "ORDER",  "HAVING",      "AS",
      "ON",     "AND",   "OR",     "NOT",      "IN",     "IS",     "NULL",        "LIKE",
      "BETWEEN", "UNION", "ALL",   "DISTINCT", "DISTINCTROW", "TOP", "INNER",     "LEFT",
      "RIGHT",  "OUTER", "JOIN",   "SET",      "VALUES", "INSERT", "INTO",        "UPDATE",
      "DELETE", "ASC",   "DESC",   "EXISTS",   "MOD",    "XOR",    "PERCENT",     "CREATE",
      "DROP",   "TABLE", "TRUE",   "FALSE",    "FULL",   "CROSS"};
  return r;
}

class Parser {
 public:
  // sql_ is a reference, so the string passed in must outlive the parser.
  explicit Parser(const std::string& sql) : sql_(sql), t_(Analizza(sql)) {}

  // The expression must use up the whole text: in "a = 1 b" reading stops at b, and what is left
  // over is an error.
  NodoP SoloEspr() {
    NodoP e = Espr();
    if (t_[i_].tipo != TipoToken::Fine) Errore(messaggi::Testo(MsgErroriDati::TestoDopoEspressione));
    return e;
  }

  Istruzione Istr() {
    Istruzione is;
    // SELECT is tested without being consumed, because Nuc expects to read that word itself; the
    // other statement words are consumed here.
    if (Parola("SELECT")) {
      is.tipo = Istruzione::Sel;
      is.select = Sel(false);
    } else if (Prendi("INSERT")) {
      is.tipo = Istruzione::Ins;
      Atteso("INTO");
      is.tabella = NomeOggetto();
      // A bracket after the table opens either a column list or a bracketed SELECT, so the token
      // after it decides before anything is consumed: "(A, B) VALUES" enters here, "(SELECT" is
      // left for the branch below.
      if (Simb("(") && !ParolaAvanti(1, "SELECT")) {
        Avanza();
        do is.colonne.push_back(NomeOggetto()); while (PrendiSimb(","));
        AttesoSimb(")");
      }
      if (Prendi("VALUES")) {
        AttesoSimb("(");
        do is.valori.push_back(Espr()); while (PrendiSimb(","));
        AttesoSimb(")");
      } else if (Parola("SELECT") || (Simb("(") && ParolaAvanti(1, "SELECT"))) {
        // Remembers whether a bracket was opened, so that the closing one is required in that case
        // and not otherwise.
        bool par = PrendiSimb("(");
        is.select = Sel(false);
        if (par) AttesoSimb(")");
      } else {
        Errore(messaggi::Testo(MsgErroriDati::AttesiValuesSelect));
      }
    } else if (Prendi("UPDATE")) {
      is.tipo = Istruzione::Agg;
      // The target is read as a FROM item, so an UPDATE may name joined tables before SET.
      is.sorgente = Sorg();
      Atteso("SET");
      do {
        Assegna a;
        // Primario and not Espr: Espr would take "A = 1" as a comparison and swallow the "=" and
        // the value. Primario also accepts literals and calls, hence the check that a column came
        // back.
        a.colonna = Primario();
        if (a.colonna->tipo != TipoNodo::Colonna) Errore(messaggi::Testo(MsgErroriDati::AttesaColonna));
        AttesoSimb("=");
        a.valore = Espr();
        is.assegna.push_back(std::move(a));
      } while (PrendiSimb(","));
      if (Prendi("WHERE")) is.dove = Espr();
    } else if (Prendi("DELETE")) {
      is.tipo = Istruzione::Canc;
      if (PrendiSimb("*")) {
      } else if (!Parola("FROM")) {
        // DELETE T.* FROM ... / DELETE T FROM ...
        is.bersaglio = NomeOggetto();
        // "T" and "T.*" name the same target; bersaglio stays unset for "DELETE *" and "DELETE
        // FROM".
        if (PrendiSimb(".")) AttesoSimb("*");
        while (PrendiSimb(",")) {  // several targets: only the first is deleted from
          NomeOggetto();
          if (PrendiSimb(".")) AttesoSimb("*");
        }
      }
      Atteso("FROM");
      is.sorgente = Sorg();
      if (Prendi("WHERE")) is.dove = Espr();
    } else if (Prendi("DROP")) {
      is.tipo = Istruzione::Elimina;
      Atteso("TABLE");
      is.tabella = NomeOggetto();
    } else {
      Errore(messaggi::Testo(MsgErroriDati::NonRiconosciuta));
    }
    // Closing semicolons are optional and may be repeated; text after them is refused, so one call
    // reads one statement.
    while (PrendiSimb(";")) {
    }
    if (t_[i_].tipo != TipoToken::Fine) Errore(messaggi::Testo(MsgErroriDati::TestoDopoIstruzione));
    return is;
  }

 private:
  // ---- tokens
  const Token& Cur() const { return t_[i_]; }
  // The cursor stops on the last token instead of running past it, which keeps Cur() valid however
  // often this is called at the end.
  void Avanza() {
    if (i_ + 1 < t_.size()) ++i_;
  }
  bool Parola(const char* p) const { return ParolaAvanti(0, p); }
  // Looks k tokens ahead without moving, held to the last token. Only a Nome token can match, so
  // [SELECT] in brackets stays an ordinary name.
  bool ParolaAvanti(size_t k, const char* p) const {
    size_t j = std::min(i_ + k, t_.size() - 1);
    return t_[j].tipo == TipoToken::Nome && vb::UgualeTesto(t_[j].testo, p);
  }
  // Consumes the word when it is there and otherwise leaves the cursor alone, which suits optional
  // words; Atteso is the form for words the grammar requires.
  bool Prendi(const char* p) {
    if (!Parola(p)) return false;
    Avanza();
    return true;
  }
  void Atteso(const char* p) {
    if (!Prendi(p)) Errore(messaggi::Testo(MsgErroriDati::Atteso, {p}));
  }
  bool Simb(const char* s) const { return Cur().tipo == TipoToken::Simbolo && Cur().testo == s; }
  bool PrendiSimb(const char* s) {
    if (!Simb(s)) return false;
    Avanza();
    return true;
  }
  void AttesoSimb(const char* s) {
    if (!PrendiSimb(s)) Errore(messaggi::Testo(MsgErroriDati::AttesoSimbolo, {s}));
  }
  // A quoted name is not reserved whatever its text: [Order] may name a table, Order may not.
  bool ERiservata(const Token& t) const {
    return t.tipo == TipoToken::Nome && Riservate().count(vb::UCase(t.testo)) > 0;
  }
  [[noreturn]] void Errore(const std::string& cosa) const { ErroreA(Cur().pos, cosa); }
  // Reports a 1-based position and up to 30 bytes of the statement from there. The offset is held
  // to the text length because substr raises beyond it; an empty excerpt means reading stopped at
  // the end and picks the other message.
  [[noreturn]] void ErroreA(size_t p, const std::string& cosa) const {
    std::string vicino = sql_.substr(std::min(p, sql_.size()), 30);
    const std::string posizione = std::to_string(p + 1);
    vb::Solleva(ErrSintassi, vicino.empty() ? messaggi::Testo(MsgErroriDati::SintassiFineTesto, {posizione, cosa})
                                            : messaggi::Testo(MsgErroriDati::SintassiVicino, {posizione, cosa, vicino}));
  }
  [[noreturn]] void Complessa(size_t p) const {
    std::string vicino = sql_.substr(std::min(p, sql_.size()), 30);
    const std::string livelli = std::to_string(kMaxAltezza), posizione = std::to_string(p + 1);
    vb::Solleva(ErrQueryComplessa,
                vicino.empty() ? messaggi::Testo(MsgErroriDati::QueryComplessaPosizione, {livelli, posizione})
                               : messaggi::Testo(MsgErroriDati::QueryComplessaVicino, {livelli, posizione, vicino}));
  }

  // One more level of nesting while reading: refused beyond the limit
  // before the recursion can go any deeper.
  class Livello {
   public:
    // When the limit is passed the constructor raises and the destructor does not run, leaving the
    // count one too high; this does no harm because nothing here catches the error and the parser
    // is dropped.
    explicit Livello(Parser& p) : p_(p) {
      if (++p_.livello_ > kMaxAltezza) p_.Complessa(p_.Cur().pos);
    }
    ~Livello() { --p_.livello_; }
    Livello(const Livello&) = delete;
    Livello& operator=(const Livello&) = delete;

   private:
    Parser& p_;
  };

  // A node is complete: its height, refused beyond the limit.
  NodoP Chiudi(NodoP n) {
    // The height comes from the children and the subquery, so they must be attached, with heights
    // of their own, before this is called. A child added later would escape the limit.
    int h = n->sub ? n->sub->altezza : 0;
    for (const auto& f : n->figli) h = std::max(h, f->altezza);
    n->altezza = h + 1;
    if (n->altezza > kMaxAltezza) Complessa(n->pos);
    // Sel reads this running maximum to learn the height of its select without walking the tree
    // again.
    massimo_ = std::max(massimo_, n->altezza);
    return n;
  }

  // A whole number written in the statement (TOP, ORDER BY position):
  // 3075 when it is no such number or beyond a Long.
  long Intero(const Token& t, const std::string& cosa) const {
    long v = 0;
    bool ok = t.tipo == TipoToken::Numero && !t.testo.empty();
    for (char c : t.testo) {
      // Refuses a sign, a decimal point or an exponent, and also a number that is growing too
      // long: with 21474836470, v is 2147483647 before the last digit, above 214748364, so the
      // loop stops before multiplying.
      if (c < '0' || c > '9' || v > 214748364L) {
        ok = false;
        break;
      }
      v = v * 10 + (c - '0');
    }
    if (!ok || v > 2147483647L) ErroreA(t.pos, messaggi::Testo(MsgErroriDati::NonValido, {cosa, t.testo}));
    return v;
  }

  // Reads a table, column or alias name. A reserved word is accepted only in its quoted form.
  std::string NomeOggetto() {
    const Token& t = Cur();
    if (t.tipo == TipoToken::NomeQuot || (t.tipo == TipoToken::Nome && !ERiservata(t))) {
      std::string n = t.testo;
      Avanza();
      return n;
    }
    Errore(messaggi::Testo(MsgErroriDati::AttesoNome));
  }

  // ---- SELECT
  SelectP Sel(bool interna) {
    Livello liv(*this);
    // Kept so that a select that proves too high is reported where it begins, not where its
    // reading ended.
    const size_t inizio = Cur().pos;
    // The enclosing select's maximum is set aside and counting restarts at zero, so that this
    // select measures its own nodes. If the outer maximum is 5 and the highest node here is 3,
    // this select gets height 4 and the outer maximum goes back to 5.
    const int fuori = massimo_;
    massimo_ = 0;
    auto s = std::make_shared<Select>();
    s->nuclei.push_back(Nuc(*s));
    std::vector<Ordine> ordine = Ordinamento();
    while (Parola("UNION")) {
      // An ORDER BY before UNION belongs to the member it follows.
      s->nuclei.back().ordine = std::move(ordine);
      Avanza();
      bool tutti = Prendi("ALL");
      // One flag per UNION: unioneTutti[k] tells how nuclei[k] and nuclei[k + 1] are joined, true
      // for UNION ALL.
      s->unioneTutti.push_back(tutti);
      // The bracket must be followed by SELECT to count as one around a member.
      bool par = Simb("(") && ParolaAvanti(1, "SELECT");
      if (par) Avanza();
      s->nuclei.push_back(Nuc(*s));
      if (par) {
        s->nuclei.back().ordine = Ordinamento();
        AttesoSimb(")");
      }
      ordine = Ordinamento();
    }
    // The ORDER BY still in hand after the last member applies to the whole select. With no UNION
    // it also lands here and not in the single member.
    s->ordine = std::move(ordine);
    (void)interna;
    s->altezza = massimo_ + 1;
    if (s->altezza > kMaxAltezza) Complessa(inizio);
    // Gives the outer select its maximum back, raised if this nested select is higher.
    massimo_ = std::max(fuori, s->altezza);
    return s;
  }

  // Returns an empty list, with nothing consumed, when there is no ORDER BY.
  std::vector<Ordine> Ordinamento() {
    std::vector<Ordine> v;
    if (!Prendi("ORDER")) return v;
    Atteso("BY");
    do {
      Ordine o;
      o.espr = Espr();
      // ASC is consumed but needs no mark, since it is the default direction.
      if (Prendi("DESC")) o.discendente = true;
      else Prendi("ASC");
      v.push_back(std::move(o));
    } while (PrendiSimb(","));
    return v;
  }

  // Reads one member of a select, clause by clause in the fixed order of the dialect. The whole
  // Select is passed in because the INTO table is stored there and not in the member.
  Nucleo Nuc(Select& s) {
    Atteso("SELECT");
    Nucleo n;
    if (Prendi("DISTINCT")) n.distinto = true;
    else if (Prendi("DISTINCTROW")) {
    } else Prendi("ALL");
    if (Prendi("TOP")) {
      if (Cur().tipo != TipoToken::Numero) Errore(messaggi::Testo(MsgErroriDati::AttesoNumeroTop));
      n.top = Intero(Cur(), messaggi::Testo(MsgErroriDati::NumeroTop));
      Avanza();
      if (Prendi("PERCENT")) {
        // The cursor is already past the number and PERCENT, so the number stands two tokens back;
        // "TOP 150 PERCENT" is reported at 150.
        if (n.top > 100) ErroreA(t_[i_ - 2].pos, messaggi::Testo(MsgErroriDati::PercentualeTop));
        n.percento = true;
      }
    }
    do {
      ElemSelect e;
      e.espr = Espr();
      // AS may be omitted: in "SELECT A B FROM T", B becomes the alias of A, while FROM, being
      // reserved, ends the item.
      if (Prendi("AS")) {
        e.alias = NomeOggetto();
      } else if (Cur().tipo == TipoToken::NomeQuot ||
                 (Cur().tipo == TipoToken::Nome && !ERiservata(Cur()))) {
        e.alias = NomeOggetto();
      }
      n.lista.push_back(std::move(e));
    } while (PrendiSimb(","));
    if (Prendi("INTO")) s.into = NomeOggetto();
    // FROM is optional, so "SELECT 1" is complete. Items separated by commas stay separate entries
    // of da; explicit joins become one tree inside a single entry.
    if (Prendi("FROM")) {
      do n.da.push_back(Sorg()); while (PrendiSimb(","));
    }
    if (Prendi("WHERE")) n.dove = Espr();
    if (Prendi("GROUP")) {
      Atteso("BY");
      do n.gruppo.push_back(Espr()); while (PrendiSimb(","));
    }
    if (Prendi("HAVING")) n.avendo = Espr();
    return n;
  }

  // A FROM item with its joins.
  SorgenteP Sorg() {
    Livello liv(*this);
    // Joins group to the left: after "A JOIN B ON x JOIN C ON y" the result is a join whose left
    // side is the join of A and B.
    SorgenteP sx = SorgPrim();
    while (true) {
      std::string tipo;
      if (Parola("INNER")) tipo = "INNER";
      else if (Parola("LEFT")) tipo = "LEFT";
      else if (Parola("RIGHT")) tipo = "RIGHT";
      else if (Parola("JOIN")) tipo = "INNER";
      else break;
      // INNER, LEFT or RIGHT is stepped over here, while a bare JOIN is left for the Atteso below,
      // which requires it in both cases.
      if (!Parola("JOIN")) Avanza();
      Prendi("OUTER");
      Atteso("JOIN");
      auto j = std::make_shared<Sorgente>();
      j->tipo = Sorgente::Join;
      j->join = tipo;
      j->sx = sx;
      // The right side is a single item, so a join on the right has to be bracketed.
      j->dx = SorgPrim();
      const size_t p = Cur().pos;
      Atteso("ON");
      j->on = Espr();
      // Joins are not Nodo, so Chiudi cannot measure them; the same height, limit and running
      // maximum are worked out here. A long chain of joins adds a level at each step.
      j->altezza = std::max({j->sx->altezza, j->dx->altezza, j->on->altezza}) + 1;
      if (j->altezza > kMaxAltezza) Complessa(p);
      massimo_ = std::max(massimo_, j->altezza);
      sx = j;
    }
    return sx;
  }

  SorgenteP SorgPrim() {
    auto s = std::make_shared<Sorgente>();
    // A bracket holds a subquery or a group of joins. The group is returned as read, without a
    // node of its own, and no alias is looked for after it.
    if (PrendiSimb("(")) {
      if (Parola("SELECT")) {
        s->tipo = Sorgente::Sub;
        s->sub = Sel(true);
        s->altezza = s->sub->altezza + 1;
        AttesoSimb(")");
      } else {
        SorgenteP dentro = Sorg();
        AttesoSimb(")");
        return dentro;
      }
    } else {
      s->tipo = Sorgente::Tabella;
      s->nome = NomeOggetto();
    }
    if (Prendi("AS")) s->alias = NomeOggetto();
    else if (Cur().tipo == TipoToken::NomeQuot || (Cur().tipo == TipoToken::Nome && !ERiservata(Cur())))
      s->alias = NomeOggetto();
    return s;
  }

  // ---- expressions, from the loosest binding
  NodoP Nuovo(TipoNodo t, std::string testo, size_t pos) {
    auto n = std::make_shared<Nodo>();
    n->tipo = t;
    n->testo = std::move(testo);
    n->pos = pos;
    return n;
  }
  // The operator's offset is passed along so that an expression that grows too high is reported at
  // that operator.
  NodoP Bin(const std::string& op, NodoP a, NodoP b, size_t pos) {
    auto n = Nuovo(TipoNodo::Binario, op, pos);
    n->figli = {std::move(a), std::move(b)};
    return Chiudi(n);
  }

  // Brackets, function arguments and IN values come back through here, so each layer of them costs
  // one level of the nesting limit.
  NodoP Espr() {
    Livello liv(*this);
    return Or();
  }

  // A run of one operator that groups either way (And, Or, Xor): the terms
  // t[i..j), the operator before t[k] at pos[k]. Built balanced, so that a
  // long chain of conditions stays shallow here and in the translated text.
  NodoP Bilancia(const std::string& op, const std::vector<NodoP>& t, const std::vector<size_t>& pos,
                 size_t i, size_t j) {
    // Splitting in the middle keeps the terms in order and the tree low: a, b, c, d with AND
    // becomes (a AND b) AND (c AND d), two operators high instead of three. The operator joining
    // the halves is the one before t[m].
    if (j - i == 1) return t[i];
    const size_t m = (i + j) / 2;
    return Bin(op, Bilancia(op, t, pos, i, m), Bilancia(op, t, pos, m, j), pos[m]);
  }
  // Terms joined left to right by the operators `ops`: each run of one
  // operator is balanced, runs join as the dialect reads them (to the left).
  template <typename Termine>
  NodoP Catena(std::initializer_list<const char*> ops, Termine termine) {
    // The template takes the method of the next tighter level, so OR and AND share this loop. With
    // "a OR b OR c XOR d", the terms a, b, c are gathered; on XOR they are folded into one
    // balanced tree, which becomes the first term of the new run, followed by d.
    NodoP a = (this->*termine)();
    std::string corrente;
    std::vector<NodoP> termini;
    std::vector<size_t> pos;
    while (true) {
      const char* trovato = nullptr;
      for (const char* o : ops)
        if (Parola(o)) trovato = o;
      if (!trovato) break;
      const std::string op = trovato;
      const size_t p = Cur().pos;
      Avanza();
      NodoP b = (this->*termine)();
      if (!termini.empty() && op != corrente) {
        a = Bilancia(corrente, termini, pos, 0, termini.size());
        termini.clear();
        pos.clear();
      }
      if (termini.empty()) {
        termini.push_back(a);
        // The first term has no operator before it; the zero keeps pos aligned with termini, and
        // Bilancia does not read it, as its split point is at least 1.
        pos.push_back(0);
      }
      corrente = op;
      termini.push_back(std::move(b));
      pos.push_back(p);
    }
    return termini.empty() ? a : Bilancia(corrente, termini, pos, 0, termini.size());
  }
  // OR and XOR share one level and are read left to right; AND binds tighter.
  NodoP Or() { return Catena({"OR", "XOR"}, &Parser::And); }
  NodoP And() { return Catena({"AND"}, &Parser::Not); }
  // The operand reaches down to a comparison: "NOT a = 1" negates the whole test, and "NOT a AND
  // b" negates a alone. Repeated NOTs recurse without passing through Espr, so they need a Livello
  // of their own.
  NodoP Not() {
    if (Parola("NOT")) {
      Livello liv(*this);
      size_t p = Cur().pos;
      Avanza();
      auto n = Nuovo(TipoNodo::Unario, "NOT", p);
      n->figli = {Not()};
      return Chiudi(n);
    }
    return Confronto();
  }
  // Comparisons are taken in a loop and group to the left: "a = b = c" compares the outcome of a =
  // b with c. Their operands come from Concat, so arithmetic and & bind tighter.
  NodoP Confronto() {
    NodoP a = Concat();
    while (true) {
      size_t p = Cur().pos;
      if (Cur().tipo == TipoToken::Simbolo &&
          (Simb("=") || Simb("<>") || Simb("!=") || Simb("<") || Simb(">") || Simb("<=") || Simb(">="))) {
        // Both spellings of "not equal" are stored as "<>", so users of the tree meet a single
        // one.
        std::string op = Cur().testo == "!=" ? "<>" : Cur().testo;
        Avanza();
        a = Bin(op, a, Concat(), p);
        continue;
      }
      bool neg = false;
      // NOT is consumed after checking that LIKE, IN or BETWEEN follows; the negation then goes
      // into negato of that node instead of a separate NOT node.
      if (Parola("NOT") && (ParolaAvanti(1, "LIKE") || ParolaAvanti(1, "IN") || ParolaAvanti(1, "BETWEEN"))) {
        neg = true;
        Avanza();
      }
      if (Prendi("LIKE")) {
        a = Bin("LIKE", a, Concat(), p);
        a->negato = neg;
        continue;
      }
      if (Prendi("BETWEEN")) {
        auto n = Nuovo(TipoNodo::TraValori, "", p);
        // The bounds are read by Concat, which does not take AND. In "x BETWEEN 1 AND 5 AND y" the
        // first AND is consumed here and the second is left for And(). The children are the value,
        // the lower bound and the upper bound, in that order.
        NodoP da = Concat();
        Atteso("AND");
        n->figli = {a, da, Concat()};
        n->negato = neg;
        a = Chiudi(n);
        continue;
      }
      if (Prendi("IN")) {
        AttesoSimb("(");
        if (Parola("SELECT")) {
          auto n = Nuovo(TipoNodo::InSelect, "", p);
          // The tested value is the single child and the select goes in sub; Chiudi counts the
          // height of both.
          n->figli = {a};
          n->sub = Sel(true);
          n->negato = neg;
          a = Chiudi(n);
        } else {
          auto n = Nuovo(TipoNodo::InLista, "", p);
          // Child 0 is the tested value and the list starts at child 1. An empty list is refused,
          // because Espr finds no value at ")".
          n->figli = {a};
          do n->figli.push_back(Espr()); while (PrendiSimb(","));
          n->negato = neg;
          a = Chiudi(n);
        }
        AttesoSimb(")");
        continue;
      }
      if (neg) Errore(messaggi::Testo(MsgErroriDati::AttesoDopoNot));
      if (Prendi("IS")) {
        bool no = Prendi("NOT");
        Atteso("NULL");
        auto n = Nuovo(TipoNodo::ENullo, "", p);
        n->figli = {a};
        n->negato = no;
        a = Chiudi(n);
        continue;
      }
      return a;
    }
  }
  // The & operator binds looser than + and -, so "a & 1 + 2" adds first and then joins the texts.
  NodoP Concat() {
    NodoP a = Somma();
    while (Simb("&")) {
      size_t p = Cur().pos;
      Avanza();
      a = Bin("&", a, Somma(), p);
    }
    return a;
  }
  // Equal operators group to the left, so 10 - 4 - 3 is (10 - 4) - 3, that is 3.
  NodoP Somma() {
    NodoP a = Modulo();
    while (Simb("+") || Simb("-")) {
      std::string op = Cur().testo;
      size_t p = Cur().pos;
      Avanza();
      a = Bin(op, a, Modulo(), p);
    }
    return a;
  }
  // MOD sits between the sums and integer division: 10 MOD 3 * 2 is 10 MOD 6, that is 4.
  NodoP Modulo() {
    NodoP a = DivIntera();
    while (Parola("MOD")) {
      size_t p = Cur().pos;
      Avanza();
      a = Bin("MOD", a, DivIntera(), p);
    }
    return a;
  }
  NodoP DivIntera() {
    NodoP a = Prodotto();
    while (Simb("\\")) {
      size_t p = Cur().pos;
      Avanza();
      a = Bin("\\", a, Prodotto(), p);
    }
    return a;
  }
  NodoP Prodotto() {
    NodoP a = Unario();
    while (Simb("*") || Simb("/")) {
      std::string op = Cur().testo;
      size_t p = Cur().pos;
      Avanza();
      a = Bin(op, a, Unario(), p);
    }
    return a;
  }
  // A sign binds looser than ^, so -2 ^ 2 is -(2 ^ 2). A run of signs recurses here, hence the
  // Livello.
  NodoP Unario() {
    if (Simb("-") || Simb("+")) {
      Livello liv(*this);
      std::string op = Cur().testo;
      size_t p = Cur().pos;
      Avanza();
      NodoP x = Unario();
      if (op == "+") return x;
      // A minus before a plain number is folded into its text, so "-5" is one Numero node. A
      // number that already has its minus gets a NOT-like Unario node instead, as in "- -5",
      // because a second "-" would spoil the text.
      if (x->tipo == TipoNodo::Numero && x->testo[0] != '-') {
        x->testo = "-" + x->testo;
        return x;
      }
      auto n = Nuovo(TipoNodo::Unario, "-", p);
      n->figli = {x};
      return Chiudi(n);
    }
    return Potenza();
  }
  // Powers group to the left: 2 ^ 3 ^ 2 is (2 ^ 3) ^ 2, that is 64. The exponent comes from
  // Primario, so a signed one needs brackets, as in 2 ^ (-1).
  NodoP Potenza() {
    NodoP a = Primario();
    while (Simb("^")) {
      size_t p = Cur().pos;
      Avanza();
      a = Bin("^", a, Primario(), p);
    }
    return a;
  }

  static std::string DataIso(const std::string& t, bool& ok) {
    // #yyyy-mm-dd#, or the dialect's own #mm/dd/yyyy# (month first), with
    // an optional time.
    ok = false;
    std::string data = vb::Trim(t), ora;
    if (auto sp = data.find(' '); sp != std::string::npos) {
      ora = vb::Trim(data.substr(sp + 1));
      data = data.substr(0, sp);
    }
    int a = 0, m = 0, g = 0;
    char c1 = 0, c2 = 0;
    if (std::sscanf(data.c_str(), "%d%c%d%c%d", &a, &c1, &m, &c2, &g) != 5) return {};
    if (c1 == '-' && c2 == '-') {
    } else if (c1 == '/' && c2 == '/') {
      // The first two numbers were read as year and month but are month and day in this form: for
      // 03/05/99, a = 3, m = 5 and g = 99 become month 3, day 5, year 99.
      int mm = a, gg = m, aa = g;
      a = aa; m = mm; g = gg;
      // Two-digit years below 30 fall in the 2000s, the others in the 1900s: 29 is 2029 and 30 is
      // 1930. The dashed form has no such rule, so a year below 100 is refused there.
      if (a < 100) a += a < 30 ? 2000 : 1900;
    } else {
      return {};
    }
    // Month and year are checked before GiorniDelMese is called, so it is asked about a real
    // month; the day limit follows leap years through it.
    if (m < 1 || m > 12 || g < 1 || a < 100 || a > 9999 || g > vb::GiorniDelMese(a, m)) return {};
    int h = 0, mi = 0, s = 0;
    if (!ora.empty()) {
      // Hours and minutes are required, seconds default to zero.
      int k = std::sscanf(ora.c_str(), "%d:%d:%d", &h, &mi, &s);
      if (k < 2 || h > 23 || mi > 59 || s > 59) return {};
    }
    char buf[32];
    // A time of midnight is dropped, so a date with 00:00:00 gives the same text as the date
    // alone.
    if (h || mi || s)
      std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", a, m, g, h, mi, s);
    else
      std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", a, m, g);
    ok = true;
    return buf;
  }

  // Reads the tightest-binding items: literals, brackets, subqueries, constants, calls and
  // columns. The token kind decides first; words leave the switch and are sorted out below.
  NodoP Primario() {
    const Token t = Cur();
    switch (t.tipo) {
      case TipoToken::Numero:
        Avanza();
        return Nuovo(TipoNodo::Numero, t.testo, t.pos);
      case TipoToken::Testo:
        Avanza();
        return Nuovo(TipoNodo::Testo, t.testo, t.pos);
      case TipoToken::DataLit: {
        bool ok;
        std::string iso = DataIso(t.testo, ok);
        // Raised before the cursor moves, so the position reported is that of the date literal.
        if (!ok) Errore(messaggi::Testo(MsgErroriDati::DataNonValida, {t.testo}));
        Avanza();
        return Nuovo(TipoNodo::Data, iso, t.pos);
      }
      case TipoToken::Simbolo:
        if (t.testo == "(") {
          Avanza();
          // A bracket before SELECT is a subquery used as a value. Other brackets return the inner
          // expression with no node of their own: the grouping survives in the shape of the tree.
          if (Parola("SELECT")) {
            auto n = Nuovo(TipoNodo::SubSelect, "", t.pos);
            n->sub = Sel(true);
            AttesoSimb(")");
            return Chiudi(n);
          }
          NodoP e = Espr();
          AttesoSimb(")");
          return e;
        }
        // Reached for a "*" standing where a value is expected, as in SELECT * or Count(*); the
        // one used for multiplying is consumed in Prodotto.
        if (t.testo == "*") {
          Avanza();
          return Nuovo(TipoNodo::Tutte, "*", t.pos);
        }
        Errore(messaggi::Testo(MsgErroriDati::ValoreAtteso));
      case TipoToken::Fine:
        Errore(messaggi::Testo(MsgErroriDati::IstruzioneIncompleta));
      case TipoToken::Nome:
      case TipoToken::NomeQuot:
        break;
    }
    // Quoted names skip this block, so [Null] or [True] is a column and not a constant.
    if (t.tipo == TipoToken::Nome) {
      std::string u = vb::UCase(t.testo);
      if (u == "NULL") {
        Avanza();
        return Nuovo(TipoNodo::Nullo, "", t.pos);
      }
      if (u == "TRUE" || u == "FALSE") {
        Avanza();
        // True is stored as -1, the number the dialect gives it.
        return Nuovo(TipoNodo::Booleano, u == "TRUE" ? "-1" : "0", t.pos);
      }
      if (u == "EXISTS") {
        Avanza();
        AttesoSimb("(");
        auto n = Nuovo(TipoNodo::Esiste, "", t.pos);
        n->sub = Sel(true);
        AttesoSimb(")");
        return Chiudi(n);
      }
      // Looking one token further relies on the list ending with Fine: the current token is a
      // word, so it is not the last.
      const bool chiamata = t_[i_ + 1].tipo == TipoToken::Simbolo && t_[i_ + 1].testo == "(";
      // Left, Right and Asc are also functions: a call when "(" follows.
      if (ERiservata(t) && !(chiamata && (u == "LEFT" || u == "RIGHT" || u == "ASC")))
        Errore(messaggi::Testo(MsgErroriDati::ParolaRiservata));
      // function call
      if (chiamata) {
        Avanza();
        Avanza();
        auto n = Nuovo(TipoNodo::Funzione, t.testo, t.pos);
        // On a Funzione node negato records DISTINCT, not a negation.
        if (Prendi("DISTINCT")) n->negato = true;  // Count(DISTINCT x)
        // A call may have no arguments, as in Now().
        if (!Simb(")")) {
          do n->figli.push_back(Espr()); while (PrendiSimb(","));
        }
        AttesoSimb(")");
        return Chiudi(n);
      }
    }
    // column, table.column, table.*
    std::string primo = t.testo;
    Avanza();
    // "." and "!" both separate the table from the column.
    if ((Simb(".") || Simb("!")) && t_[i_ + 1].tipo != TipoToken::Fine) {
      Avanza();
      if (PrendiSimb("*")) {
        auto n = Nuovo(TipoNodo::Tutte, "*", t.pos);
        n->qual = primo;
        return n;
      }
      const Token& c = Cur();
      // The reserved words are not checked after the separator, so T.Order is read as a column
      // without brackets.
      if (c.tipo != TipoToken::Nome && c.tipo != TipoToken::NomeQuot) Errore(messaggi::Testo(MsgErroriDati::AttesoNomeColonna));
      auto n = Nuovo(TipoNodo::Colonna, c.testo, t.pos);
      n->qual = primo;
      Avanza();
      return n;
    }
    return Nuovo(TipoNodo::Colonna, primo, t.pos);
  }

  const std::string& sql_;
  std::vector<Token> t_;
  size_t i_ = 0;
  int livello_ = 0;   // nesting of the reading under way
  int massimo_ = 0;   // highest node of the select being read
};

}  // namespace

// The parser refers to sql but ends with this expression, so the reference cannot outlive the
// string; the tree returned owns its own texts.
Istruzione Analizzatore(const std::string& sql) { return Parser(sql).Istr(); }

NodoP AnalizzaEspressione(const std::string& testo) { return Parser(testo).SoloEspr(); }

}  // namespace dati::sql
