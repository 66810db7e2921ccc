// A document's rows as a whole: deleted with the document, copied into the
// working tables or under the key of a new document.
#include <string>

#include "common/Globali.h"
#include "common/utilprg.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/GestRecordset.h"
#include "platform/dati/Motore.h"
#include "platform/dati/MotoreOdbc.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Testo.h"
#include "services/Avvisi.h"
#include "services/ComLock.h"
#include "services/DbDitta.h"
#include "services/Impostazioni.h"
#include "services/Servizi_Messaggi.h"
#include "services/UtilDocFattGest.h"
#include "services/UtilDocFattGest_Trans.h"

namespace UtilDocFattGest {

namespace {

using vb::FC;

std::string Dove(int16_t piAnno, const std::string& psColonna, int32_t plNum) {
  return " Where Anno = " + FC().ValoreSql(piAnno, vb::vbInteger) + " AND " + psColonna + " = " +
         FC().ValoreSql(plNum, vb::vbLong);
}

// The value a pair gives to a column, when a pair names it.
const vb::Variant* ValoreCoppia(const Coppie& coppie, const std::string& colonna) {
  const vb::Variant* trovato = nullptr;
  for (size_t i = 0; i + 1 < coppie.size(); i += 2)
    if (vb::UgualeTesto(vb::Trim(coppie[i].ToString()), colonna)) trovato = &coppie[i + 1];
  return trovato;
}

// A pair's value as a literal of its column's kind, as the column would
// take it when written: a blank is Null in a column that is not text.
std::string Letterale(const vb::Variant& v, dati::TipoCampo tipo) {
  if (v.IsNull() || v.IsEmpty() || v.IsMissing()) return "Null";
  const bool testo = tipo == dati::TipoCampo::Testo || tipo == dati::TipoCampo::Memo;
  if (!testo && v.IsString() && vb::Trim(*v.StringPtr()).empty()) return "Null";
  switch (tipo) {
    case dati::TipoCampo::Testo:
    case dati::TipoCampo::Memo: return FC().ValoreSql(vb::Variant(v.ToString()), vb::vbString);
    case dati::TipoCampo::Byte:
    case dati::TipoCampo::Intero:
    case dati::TipoCampo::Lungo: return FC().ValoreSql(v, vb::vbLong);
    case dati::TipoCampo::Doppio: return FC().ValoreSql(v, vb::vbDouble);
    case dati::TipoCampo::Importo: return FC().ValoreSql(v, vb::vbCurrency);
    case dati::TipoCampo::Data: return FC().ValoreSql(v, vb::vbDate);
    case dati::TipoCampo::SiNo: return FC().ValoreSql(v, vb::vbBoolean);
    case dati::TipoCampo::Ignoto: break;
  }
  return FC().ValoreSql(vb::Variant(v.ToString()), vb::vbString);
}

// One statement that copies the rows of `psDove` of a table into another:
// every column of the target that the source has, the pairs' columns given
// their values. The copy is whole or nothing, and costs one statement
// whatever the number of rows.
std::string SqlCopia(const std::string& psTabOrig, const std::string& psTabDest, const std::string& psDove,
                     const Coppie& coppie) {
  dati::Connessione& c = servizi::DbDitta().EseguiSqlDb(G().gsConnAzienda);
  const dati::TabellaCat* orig = c.LeggiCatalogo().Tabella(vb::Trim(psTabOrig));
  const dati::TabellaCat* dest = c.LeggiCatalogo().Tabella(vb::Trim(psTabDest));
  if (!orig) vb::Solleva(dati::ErrTabellaInesistente, messaggi::Testo(MsgServizi::TabellaNonTrovata, {psTabOrig}));
  if (!dest) vb::Solleva(dati::ErrTabellaInesistente, messaggi::Testo(MsgServizi::TabellaNonTrovata, {psTabDest}));
  std::string colonne, valori;
  auto aggiungi = [&](const std::string& nome, const std::string& valore) {
    colonne += (colonne.empty() ? "" : ", ") + nome;
    valori += (valori.empty() ? "" : ", ") + valore;
  };
  for (const dati::ColonnaCat& col : dest->colonne) {
    if (const vb::Variant* v = ValoreCoppia(coppie, col.nome)) aggiungi(col.nome, Letterale(*v, col.tipo));
    else if (orig->Colonna(col.nome) >= 0) aggiungi(col.nome, vb::Trim(psTabOrig) + "." + col.nome);
  }
  // A pair naming a column the target lacks fails as the field would.
  for (size_t i = 0; i + 1 < coppie.size(); i += 2)
    if (dest->Colonna(vb::Trim(coppie[i].ToString())) < 0)
      vb::Solleva(dati::ErrElementoNonTrovato, messaggi::Testo(MsgServizi::ElementoNonTrovato, {coppie[i].ToString()}));
  return "Insert Into " + psTabDest + " (" + colonne + ") Select " + valori + " From " + psTabOrig + psDove;
}

}  // namespace

vb::Variant CancRigheTab(const std::string& psTabella, int16_t piAnno, int32_t plNumRif,
                         const std::string& psColonna) {
  try {
    servizi::DbDitta().EseguiSql(G().gsConnAzienda, "Delete from " + psTabella + Dove(piAnno, psColonna, plNumRif));
    return vb::Variant(int16_t(0));
  } catch (const vb::Errore& e) {
    Avvisi::MsgErrfrm(e);
    return vb::Variant(static_cast<int32_t>(FC().CodiceErrore(e.Number())));
  }
}

vb::Variant CancDoc(const std::string& psTipo, int16_t piAnno, int32_t plNumRif, std::string& psChiaveLock,
                    const vb::Variant& pvGestione, bool pbNuovoBlocco, bool pbMsg, bool pbStornaMov) {
  Globali& g = G();
  try {
    if (pbStornaMov)
      vb::Solleva(vb::ErrChiamataNonValida, messaggi::Testo(MsgServizi::StornoNellaCancellazione));
    std::string gestione =
        vb::Trim(pvGestione.IsMissing() || pvGestione.IsEmpty() ? psTipo : vb::TestoOVuoto(pvGestione));
    int16_t nuovo = pbNuovoBlocco ? -1 : 0;
    std::string utente, varie;
    const int16_t blocco = ComLock::BloccaDoc({.psStato = "6", .psTipo = psTipo, .piAnno = piAnno, .plNumReg = plNumRif,
                                               .piNuovo = nuovo, .piMsg = int16_t(pbMsg ? -1 : 0),
                                               .psKey = psChiaveLock, .psNomeDoc = messaggi::Testo(MsgServizi::NomeMovimento), .psUtente = utente,
                                               .psGestione = gestione, .psVarie = varie});
    if (blocco > 0) return vb::Variant(int16_t(1));
    struct Tabella {
      std::string nome;
      const char* colonna;
    };
    const Tabella tabelle[] = {{g.gsTabDett, "NumRif"},
                               {g.gsTabLiv, "NumRif"},
                               {g.gsTabMatr, "NumRif"},
                               {g.gsTabRintraccia, "NumReg"},
                               {g.gsTabSpese, "NumRif"}};
    // All the tables or none: a deletion that stops half-way leaves the
    // document whole (under its lock in "6", for the caller to release).
    utilprg::Transazione trans;
    for (const Tabella& t : tabelle) {
      if (FC().Vuoto(t.nome)) continue;
      vb::Variant r = CancRigheTab(t.nome, piAnno, plNumRif, t.colonna);
      if (r.ToLong() != 0) return r;
    }
    trans.Conferma();
    return vb::Variant(int16_t(0));
  } catch (const vb::Errore& e) {
    Avvisi::MsgErrfrm(e);
    const long n = FC().CodiceErrore(e.Number());
    return vb::Variant(static_cast<int32_t>(n != 0 ? n : 1));
  }
}

namespace {

// The key the copies of a document will carry: a pair may give them
// another document's.
std::string DoveDestinazione(int16_t piAnno, int32_t plNumRif, const std::string& colonna, const Coppie& pvCoppie) {
  int16_t annoDest = piAnno;
  int32_t numDest = plNumRif;
  if (const vb::Variant* v = ValoreCoppia(pvCoppie, "Anno")) annoDest = FC().ValInt(*v);
  if (const vb::Variant* v = ValoreCoppia(pvCoppie, colonna)) numDest = FC().ValLong(*v);
  return Dove(annoDest, colonna, numDest);
}

}  // namespace

void CopiaDocumento(int16_t piAnno, int32_t plNumRif, const std::string& pvTabOrig, const std::string& pvTabDest,
                    bool pbNumRif, const Coppie& pvCoppie) {
  const std::string colonna = pbNumRif ? "NumRif" : "NumReg";
  const std::string doveOrig = Dove(piAnno, colonna, plNumRif);
  dati::GestDatabase& db = servizi::DbDitta();
  const std::string& conn = G().gsConnAzienda;
  // The rows of the key go only when the source has rows to put there.
  db.EseguiSql(conn, "Delete from " + pvTabDest + DoveDestinazione(piAnno, plNumRif, colonna, pvCoppie) +
                         " AND EXISTS (Select * from " + pvTabOrig + doveOrig + ")");
  db.EseguiSql(conn, SqlCopia(pvTabOrig, pvTabDest, doveOrig, pvCoppie));
}

vb::Variant CopiaRighe(int16_t piAnno, int32_t plNumRif, const std::string& pvTabOrig, const std::string& pvTabDest,
                       bool pbCancDestErr, bool pbNumRif, const Coppie& pvCoppie, std::string* causa) {
  const std::string doveDest = DoveDestinazione(piAnno, plNumRif, pbNumRif ? "NumRif" : "NumReg", pvCoppie);

  dati::GestDatabase& db = servizi::DbDitta();
  const std::string& conn = G().gsConnAzienda;
  try {
    CopiaDocumento(piAnno, plNumRif, pvTabOrig, pvTabDest, pbNumRif, pvCoppie);
    return vb::Variant(int16_t(0));
  } catch (const vb::Errore& e) {
    if (causa) *causa = dati::SenzaOrigine(e.Description());
    else Avvisi::MsgErrfrm(e);
  }
  if (pbCancDestErr) {
    // What this copy added goes again: the target keeps no half document.
    try {
      db.EseguiSql(conn, "Delete from " + pvTabDest + doveDest);
    } catch (const vb::Errore&) {
      // The copy's own error is the one reported above; the caller reads the failure from the answer.
    }
  }
  return vb::Variant(int16_t(1));
}

vb::Variant DuplRighe(int16_t piAnno, int32_t plNumRif, int16_t piAnnoNew, int32_t plNumRifNew,
                      const std::string& pvTabOrig, const std::string& pvTabDest, const Coppie& pvCoppie,
                      std::string* causa) {
  try {
    Coppie coppie = {"Anno", piAnnoNew, "NumRif", plNumRifNew};
    coppie.insert(coppie.end(), pvCoppie.begin(), pvCoppie.end());
    servizi::DbDitta().EseguiSql(G().gsConnAzienda,
                                 SqlCopia(pvTabOrig, pvTabDest, Dove(piAnno, "NumRif", plNumRif), coppie));
    return vb::Variant(int16_t(0));
  } catch (const vb::Errore& e) {
    if (causa) *causa = dati::SenzaOrigine(e.Description());
    else Avvisi::MsgErrfrm(e);
    return vb::Variant(int16_t(1));
  }
}

}  // namespace UtilDocFattGest
