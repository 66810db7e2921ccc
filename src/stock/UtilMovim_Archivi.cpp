// The progressive and cost rows of a whole movement, read once for all its
// rows.
#include "common/AziendaUtil.h"
#include "stock/UtilMovim.h"
#include "stock/UtilMovim_Interno.h"

namespace UtilMovim {

using namespace interno;

namespace {
// Fills a level that does not count for a row. It has to be the same text that AggArticoliCosti
// writes into Livello1 and Livello2 of a new row, or the keys built here would not match the
// stored ones.
constexpr const char* kNessunLivello = "~ç~";
}  // namespace

// Opens both recordsets for the movement's year and articles, then walks each one once to note the
// position of every row under its folded key. The header recordset must already be open and
// standing on the movement, since year, number, cause and warehouses are read from it.
ArchiviMovimento::ArchiviMovimento(dati::GestRecordset& pgRecordset, const std::string& psChiaveTesta,
                                   const std::string& psTabDett)
    : rs_(pgRecordset) {
  dati::GestRecordset& rs = rs_;
  const std::string& kt = psChiaveTesta;
  // Read once: the rows of one movement are posted together.
  const vb::Variant gestiti = servizi::ParamDitta("Mag.GesTaglie");
  livelliGestiti_ = !gestiti.IsNull() && Ug(vb::TestoOVuoto(gestiti), "S");

  const int16_t anno = I(rs, kt, "MovMagTes.Anno");
  const std::string articoli = " And Articolo In (Select Articolo from " + psTabDett + " Where Anno = " + In(anno) +
                               " And NumReg = " + Lg(FC().ValLong(rs.LeggiCampo(kt, "MovMagTes.NumReg"))) + ")";
  // Only the warehouse sides of the cause touch a progressive.
  std::string magazzini;
  // A transfer with "M" on both sides, from 01 to 02, filters on both warehouses; with "M" on the
  // origin alone, only 01 is listed. When neither side is "M" the filter is dropped and the
  // articles' rows of all warehouses are read.
  for (const auto& [lato, magazzino] : {std::pair<const char*, const char*>{"MagCausali.Prov", "MovMagTes.MagazzinoProv"},
                                        {"MagCausali.Dest", "MovMagTes.MagazzinoDest"}}) {
    if (!Ug(T(rs, kt, lato), "M")) continue;
    magazzini += (magazzini.empty() ? "" : ", ") + Tx(T(rs, kt, magazzino));
  }
  // An exception leaving a constructor means the destructor does not run, so whatever was opened
  // has to be closed here before rethrowing.
  try {
    kProg_ = OpenRs(rs,
                    "Select * from ArticoliProg Where Anno = " + In(anno) + articoli +
                        (magazzini.empty() ? std::string() : " And Magazzino In (" + magazzini + ")"),
                    dati::kAggiornabile);
    // If two rows fold to the same key, emplace keeps the position of the first.
    for (; !rs.NessunRecord(kProg_) && !rs.FineRec(kProg_); rs.ProssimoRec(kProg_))
      prog_.emplace(Piega(T(rs, kProg_, "Magazzino"), T(rs, kProg_, "Articolo"), T(rs, kProg_, "Livello1"),
                          T(rs, kProg_, "Livello2")),
                    rs.PosRecord(kProg_));
    kCosti_ = OpenRs(rs, "Select * from ArticoliCosti Where Anno = " + In(anno) + articoli, dati::kAggiornabile);
    // Cost rows have no warehouse, so the first part of the key stays empty, as it does in
    // TrovaCosto and NuovoCosto.
    for (; !rs.NessunRecord(kCosti_) && !rs.FineRec(kCosti_); rs.ProssimoRec(kCosti_))
      costi_.emplace(Piega("", T(rs, kCosti_, "Articolo"), T(rs, kCosti_, "Livello1"), T(rs, kCosti_, "Livello2")),
                     rs.PosRecord(kCosti_));
  } catch (...) {
    ChiudiSilenzioso(rs, kProg_);
    ChiudiSilenzioso(rs, kCosti_);
    throw;
  }
}

// The recordsets belong to the caller's GestRecordset, held by reference: it must outlive this
// object.
ArchiviMovimento::~ArchiviMovimento() {
  ChiudiSilenzioso(rs_, kProg_);
  ChiudiSilenzioso(rs_, kCosti_);
}

// Texts compare without regard to case in the engine's queries: so here.
ArchiviMovimento::Chiave ArchiviMovimento::Piega(const std::string& a, const std::string& b, const std::string& c,
                                                 const std::string& d) {
  return {vb::UCase(a), vb::UCase(b), vb::UCase(c), vb::UCase(d)};
}

// With levels managed, piNumLiv 1 and the levels "42" and "7", the answer is "42" and the marker;
// with pbForza it is "42" and "7". A missing argument gives the marker even when forced.
std::pair<std::string, std::string> ArchiviMovimento::Livelli(int16_t piNumLiv, const vb::Variant& pvLiv1,
                                                              const vb::Variant& pvLiv2, bool pbNoLivelli,
                                                              bool pbForza) const {
  const bool livelli = livelliGestiti_ && !pbNoLivelli;
  auto livello = [&](const vb::Variant& v, int16_t n) {
    return livelli && !v.IsMissing() && (piNumLiv >= n || pbForza) ? vb::TestoOVuoto(v) : std::string(kNessunLivello);
  };
  return {livello(pvLiv1, 1), livello(pvLiv2, 2)};
}

// On false the recordset has not moved and may stand on another article's row, so the answer must
// be tested before reading or writing.
bool ArchiviMovimento::Trova(const std::string& k, const std::map<Chiave, long>& righe, const Chiave& c) {
  const auto it = righe.find(c);
  if (it == righe.end()) return false;
  rs_.VaiARec(k, it->second);
  return true;
}

void ArchiviMovimento::Nuova(const std::string& k, std::map<Chiave, long>& righe, const Chiave& c,
                             const char* magazzino) {
  // Called after the row was created: the row last written, checked by its
  // key.
  rs_.VaiUltimoMod(k);
  // Without a row, or with one whose key differs from the expected one, nothing is noted: the next
  // search answers false instead of standing on a wrong row.
  if (rs_.NessunRecord(k)) return;
  const Chiave scritta = Piega(magazzino ? T(rs_, k, magazzino) : std::string(), T(rs_, k, "Articolo"),
                               T(rs_, k, "Livello1"), T(rs_, k, "Livello2"));
  if (scritta == c) righe.emplace(c, rs_.PosRecord(k));
}

bool ArchiviMovimento::TrovaProg(const std::string& psMagazzino, const std::string& psArticolo,
                                 const std::string& psLiv1, const std::string& psLiv2) {
  return Trova(kProg_, prog_, Piega(psMagazzino, psArticolo, psLiv1, psLiv2));
}

bool ArchiviMovimento::TrovaCosto(const std::string& psArticolo, const std::string& psLiv1,
                                  const std::string& psLiv2) {
  return Trova(kCosti_, costi_, Piega("", psArticolo, psLiv1, psLiv2));
}

void ArchiviMovimento::NuovoProg(const std::string& psMagazzino, const std::string& psArticolo,
                                 const std::string& psLiv1, const std::string& psLiv2) {
  Nuova(kProg_, prog_, Piega(psMagazzino, psArticolo, psLiv1, psLiv2), "Magazzino");
}

void ArchiviMovimento::NuovoCosto(const std::string& psArticolo, const std::string& psLiv1,
                                  const std::string& psLiv2) {
  Nuova(kCosti_, costi_, Piega("", psArticolo, psLiv1, psLiv2), nullptr);
}

// The reference stays valid while other currencies are added, because a std::map does not move its
// elements. If LeggiMoneta throws, nothing is stored and the next call reads again.
const std::string& ArchiviMovimento::Operatore(const std::string& psMoneta) {
  const auto it = operatori_.find(psMoneta);
  if (it != operatori_.end()) return it->second;
  std::string oper, cee;
  AziendaUtil::LeggiMoneta(psMoneta, nullptr, nullptr, oper, cee);
  return operatori_[psMoneta] = oper;
}

}  // namespace UtilMovim
