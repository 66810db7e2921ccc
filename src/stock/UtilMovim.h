#pragma once
// The warehouse engine's per-row work on one movement row: the stock
// progressives of its warehouses (ArticoliProg), the article's cost row
// (ArticoliCosti), the price lists named by the row, the supplier record
// (ArticoliFor) and the share of the movement's expenses.
//
// Direction "A" applies a movement, "D" reverses it: every quantity and
// value the row brought is taken off again. A reversal never creates a
// progressive or cost row and never touches the habitual supplier, the last
// or highest cost, the price lists or ArticoliFor. This program only ever
// reverses (the restore of printed DDTs); "A" is kept whole for the suite's
// other programs and for the tests.
//
// The routines work on the recordsets of the caller's GestRecordset: the
// movement header joined with its cause (ApriTestMovim) and the rows joined
// with their article (SqlRigheMovim), standing on the row to process. Rows
// are read through the qualifier psTabRighe ("MovMagDett", "MovMagLiv" or
// their working copies). Database errors are raised to the caller, which
// runs each row in a transaction of its own.
//
// Files: UtilMovim_Righe.cpp the movement recordsets and the per-row driver;
// UtilMovim_Archivi.cpp the progressive and cost rows of a whole movement;
// UtilMovim_Progressivi.cpp, UtilMovim_Costi.cpp and UtilMovim_Listino.cpp
// a row on the progressives, on the costs and supplier, on a price list;
// UtilMovim_Interno.h their shared helpers; frmErrAggMov.cpp the notice of a
// row whose reversal failed. Direction "A" runs in the print program, on a
// DDT's first print (tools/stampaddt/MovimentoDdt.cpp).
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <utility>

#include "platform/linguaggio/Variant.h"

namespace dati {
class GestRecordset;
}

namespace UtilMovim {

// The figures of the row being processed, set by AggRigaMovim for the
// progressives and the cost update; the three previous initial figures are
// kept by AggArticoliProg for a movement of kind "V" being applied.
struct StatoRiga {
  double mdQtaMov = 0;       // QtaAggMag rounded to the quantity decimals
  double mdValLireMov = 0;   // ValLire
  double mdValEuroMov = 0;   // ValEuro
  double mdUnitLireMov = 0;  // value per stock unit, lire
  double mdUnitEuroMov = 0;  // value per stock unit, euro
  double mdQtaIniPrec = 0;
  double mdValIniPrec = 0;
  double mdValIniLirePrec = 0;
};
StatoRiga& Stato();

// The progressive and cost rows of every article of one movement, read with
// one statement each when a whole movement is posted in one go, and the
// currencies it names, read once: the per-row routines stand these
// recordsets on the row they need instead of reading each row alone (two
// reads a row, which on a server are two round trips). The recordsets are
// updatable, opened in the caller's GestRecordset and kept as long as this
// object lives; each row is still written by the row that changes it, so a
// row created for one movement row is found by the next one. Only for
// callers that run the whole movement in one transaction: a row rolled back
// alone would leave the rows read here out of step with the database.
class ArchiviMovimento {
 public:
  // The movement's header recordset (ApriTestMovim) gives the year and the
  // warehouses; psTabDett is the detail table naming its articles.
  ArchiviMovimento(dati::GestRecordset& pgRecordset, const std::string& psChiaveTesta,
                   const std::string& psTabDett = "MovMagDett");
  ~ArchiviMovimento();
  ArchiviMovimento(const ArchiviMovimento&) = delete;
  ArchiviMovimento& operator=(const ArchiviMovimento&) = delete;

  const std::string& ChiaveProg() const { return kProg_; }
  const std::string& ChiaveCosti() const { return kCosti_; }
  // The level pair a query of the engine would ask for (as the level
  // condition of AziendaUtil::PrepSqlLivelli builds it).
  std::pair<std::string, std::string> Livelli(int16_t piNumLiv, const vb::Variant& pvLiv1, const vb::Variant& pvLiv2,
                                              bool pbNoLivelli, bool pbForza) const;
  // Stand the recordset on the row of that key: false when there is none.
  bool TrovaProg(const std::string& psMagazzino, const std::string& psArticolo, const std::string& psLiv1,
                 const std::string& psLiv2);
  bool TrovaCosto(const std::string& psArticolo, const std::string& psLiv1, const std::string& psLiv2);
  // After a row of that key was missing and has been created (applying):
  // the rows that follow find it.
  void NuovoProg(const std::string& psMagazzino, const std::string& psArticolo, const std::string& psLiv1,
                 const std::string& psLiv2);
  void NuovoCosto(const std::string& psArticolo, const std::string& psLiv1, const std::string& psLiv2);
  // The conversion operator of a currency (Monete), read once.
  const std::string& Operatore(const std::string& psMoneta);

 private:
  using Chiave = std::tuple<std::string, std::string, std::string, std::string>;
  static Chiave Piega(const std::string& a, const std::string& b, const std::string& c, const std::string& d);
  bool Trova(const std::string& k, const std::map<Chiave, long>& righe, const Chiave& c);
  void Nuova(const std::string& k, std::map<Chiave, long>& righe, const Chiave& c, const char* magazzino);

  dati::GestRecordset& rs_;
  std::string kProg_, kCosti_;
  std::map<Chiave, long> prog_, costi_;  // key -> position in its recordset
  std::map<std::string, std::string> operatori_;
  bool livelliGestiti_ = false;
};

// ---- movement recordsets and the reversal error notice
// Opens the movement header with its cause under psChiaveTesta, unless that
// key is already set. 0, or the error code after showing the error.
int32_t ApriTestMovim(int16_t piAnno, int32_t plNumReg, dati::GestRecordset& pgRecordset, std::string& psChiaveTesta);
// The rows query: detail rows ("D") or level rows (any other psRighe), each
// with the six article columns the engine reads.
std::string SqlRigheMovim(int16_t piAnno, int32_t plNumReg, const std::string& psRighe, const std::string& psTabDett,
                          const std::string& psTabLiv);
// Shows the movement and the row that failed in the modal notice
// frmErrAggMov, with the error text and the caller's title.
void MostraErrAggMov(const std::string& pvMsg, const std::string& pvTitolo, dati::GestRecordset& pgRecordset,
                     const std::string& psChiaveTesta, const std::string& psChiaveRighe,
                     const std::string& psTabRighe);

// ---- the row
// The arguments of AggRigaMovim, named at the call.
struct ParAggRigaMovim {
  const std::string& psDirezione;
  bool pbTabArchivio;
  dati::GestRecordset& pgRecordset;
  const std::string& psChiaveTesta;
  const std::string& psChiaveRighe;
  const std::string& psRighe;
  bool pbAggFornAbit;
  int16_t piSoloCalcVal;
  double& pdValScaLire;
  double& pdValSca;
  bool pbAggProgr;
  bool pbAggCosti;
  double& pdBaseRipart;
  std::string& psTipoRipart;
  ArchiviMovimento* pArchivi = nullptr;
  std::map<std::string, std::string>* pOperatori = nullptr;
};

// Takes the current row on (or off, "D") the progressives of the warehouse
// of origin and of destination and the article's costs. Rows of an article
// not kept in stock, of causes of kind "O" or "D", and detail rows of an
// article with levels are left alone. A pdBaseRipart of -1 becomes 0 with
// an empty kind. 0, or the first non-zero answer of a step. pOperatori:
// the currencies' exchange operators already read by the caller's walk
// (read once, then taken from there), when there are no pArchivi.
int32_t AggRigaMovim(const ParAggRigaMovim& a);

// The arguments of AggArticoliProg, named at the call.
struct ParAggArticoliProg {
  const std::string& psMagazzino;
  bool pbInverti;
  const std::string& psDirezione;
  dati::GestRecordset& pgRecordset;
  const std::string& psChiaveTesta;
  const std::string& psChiaveRighe;
  const std::string& psRighe;
  const std::string& psTabRighe;
  std::string& psChiaveProg;
  const std::string& psChiaveCosti;
  double& pdVarGiac;
  int16_t& piAggMedio;
  bool pbAggFornAbit;
  int16_t piSoloCalcVal;
  double& pdValScaLire;
  double& pdValSca;
  ArchiviMovimento* pArchivi = nullptr;
};

// The row on the progressive row of one warehouse (pbInverti: destination
// side of a transfer, load and unload swapped). Gives the change of the
// stock on hand and the direction of the average-of-loads update. A missing
// progressive row is created only when applying. With pArchivi the row is
// taken from there and psChiaveProg is left alone. Always 0.
int32_t AggArticoliProg(const ParAggArticoliProg& a);

// The arguments of AggArticoliCosti, named at the call.
struct ParAggArticoliCosti {
  const std::string& psAggDis;
  dati::GestRecordset& pgRecordset;
  const std::string& psKeyTes;
  const std::string& psKeyRig;
  const std::string& psRighe;
  const std::string& psTabRighe;
  const std::string& psKeyCosti;
  double pdVarGiac;
  int16_t piFattMedioC;
  double pdTotSpese;
  const std::string& psTipoSpese;
  const bool* pbTrovata = nullptr;
};

// The article's cost row (the recordset psKeyCosti, opened by the caller)
// for the row: weighted average, last and highest cost, purchase and sales
// totals, average of loads. Reversing a row without a cost row writes
// nothing. pbTrovata, when given, says whether there is a cost row (the
// recordset then stands on it); otherwise the recordset holds it or none.
void AggArticoliCosti(const ParAggArticoliCosti& a);

// The arguments of AggListinoDaCosto, named at the call.
struct ParAggListinoDaCosto {
  const std::string& psArticolo;
  const std::string& psLivello1;
  const std::string& psLivello2;
  const std::string& psListino;
  const vb::Variant& ptData;
  double pdCostoEuro;
  double pdCostoLire;
  const std::string& psSconto;
  const std::string& psScoSomSost;
  const std::string& psModoRic;
  const std::string& psGruppo;
  const std::string& psMastro;
  const std::string& psConto;
};

// The price of the article in a list, in force at ptData, set from a cost
// (with the markups of psModoRic and the list's VAT). Errors are shown
// with "Listino non aggiornato" and not raised.
void AggListinoDaCosto(const ParAggListinoDaCosto& par);

// The supplier record of the row's article (last purchase). Always 0.
int32_t AggArtFor(dati::GestRecordset& pgRecordset, const std::string& psKeyTes, const std::string& psKeyRig,
                  const std::string& psRighe, const std::string& psTabRighe, double pdTotSpese,
                  const std::string& psTipoSpese);

// The share per unit of the movement's expenses for one row.
double CalcQuotaSpese(const std::string& psRipartSpese, double pdImportoSpese, double pdTotSpese,
                      const std::string& psTipoSpese, double pdQta, double pdValTotale, double pdValUnitario);

}  // namespace UtilMovim

// The document-level entry points of the warehouse engine: in this program
// both do nothing and answer empty, which their callers take as success.
namespace UtilAggNoMov {

vb::Variant DisAggMovimDoc(int16_t piAnno, int32_t plNumReg, dati::GestRecordset* pgRecordset,
                           std::string& psChiave, const std::string& psRighe, bool pbOpz1, std::string& psChiave2,
                           bool pbOpz2, const std::string& psStato, int16_t piOpz);
vb::Variant AggMovimDoc(int16_t piAnno, int32_t plNumReg, dati::GestRecordset* pgRecordset, const std::string& psRighe,
                        bool pbOpz1, std::string& psChiave, std::string& psChiave2, bool pbOpz2,
                        const std::string& psStato, int16_t piOpz, bool pbOpz3);

}  // namespace UtilAggNoMov
