// Expense rows of a document written from the expense master, without a
// window: the row primitives, the standard, customer and pension-fund
// expenses, the bank-charge and stamp-duty recheck.
#include "expenses/AggSpeBan.h"

#include <exception>
#include <memory>

#include "common/AziendaUtil.h"
#include "common/Globali.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/GestRecordset.h"
#include "platform/funzioni/Confronti.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Chiusura.h"
#include "platform/linguaggio/Currency.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Testo.h"

namespace AggSpeBan {

namespace {

// The module's recordset manager: the routines hand one another the keys of
// the recordsets it holds.
std::unique_ptr<dati::GestRecordset> gRs;

// Created on first use, so any routine may call it without setup. After AzzeraStato the next call
// starts an empty manager, in which keys handed out earlier mean nothing.
dati::GestRecordset& Rs() {
  if (!gRs) gRs = std::make_unique<dati::GestRecordset>();
  return *gRs;
}

using vb::FC;

// Opens on the company database and returns the key by which the shared manager knows the
// recordset. Whoever receives the key has to close it, since nothing here closes by itself.
std::string Apri(const std::string& sql, dati::TipoApertura tipo) {
  return Rs().ApriRecordset(*G().goDbAzienda, G().gsConnAzienda, "", sql, tipo);
}

// Closes what a routine opened, errors ignored: the routine is ending, and
// an error while closing must not hide the one being reported.
void ChiudiSilenzioso(std::string& k) {
  // An empty key means the recordset was never opened. Routines can therefore pass all their keys
  // at the end, whatever point they reached.
  if (k.empty()) return;
  // Tests gRs directly rather than calling Rs(), so a cleanup never creates a manager just to find
  // it empty.
  vb::ChiudiComunque([&] { if (gRs && gRs->Esiste(k)) gRs->ChiudiRecordset(k); });
  k.clear();
}

// These three turn values into SQL literals through ValoreSql. Every number, code or text value
// joined into a query goes through one of them; table and column names are joined as they are.
std::string Anno(int16_t a) { return FC().ValoreSql(vb::Variant(a), vb::vbInteger); }
std::string Numero(int32_t n) { return FC().ValoreSql(vb::Variant(static_cast<int>(n)), vb::vbLong); }
std::string TestoSql(const std::string& s) { return FC().ValoreSql(vb::Variant(s), vb::vbString); }

using vb::Vuoto;

// A sign that lets the document take automatic rows.
bool SegnoValido(const std::string& psSegno) { return !Vuoto(psSegno) && !vb::UgualeTesto(psSegno, "-"); }


// An absent amount counts as zero here. A caller that has to keep Null apart from 0 must test for
// it first, as AggValoriSpesa does.
vb::Currency Importo(const vb::Variant& v) {
  if (v.IsEmpty() || v.IsNull() || v.IsMissing()) return vb::Currency();
  return v.ToCurrency();
}

// The error being reported: its number (never 0) and text.
void LeggiErrore(int32_t& plErr, std::string& psErr) {
  try {
    // Rethrows the exception being handled in order to sort it by type, so this may be called only
    // from inside a catch block; with no exception in flight a bare throw ends the program.
    throw;
  } catch (const vb::Errore& e) {
    plErr = static_cast<int32_t>(e.Number());
    psErr = e.Description();
  } catch (const std::exception& e) {
    plErr = vb::ErrChiamataNonValida;
    psErr = e.what();
  } catch (...) {
    plErr = vb::ErrChiamataNonValida;
    psErr = vb::DescrizioneErrore(vb::ErrChiamataNonValida);
  }
  // The routines return 0 for success, so an error that carries number 0 gets a real number or the
  // caller would read it as done.
  if (plErr == 0) plErr = vb::ErrChiamataNonValida;
}

// What distinguishes the bank-charge recheck from the stamp-duty one.
struct Gemello {
  const char* campoCliente;  // PianoConti column: the customer is charged
  const char* tipoAddebito;  // Spese.TipoAddebito required
  const char* valoreSpesa;   // master value that must not be 0
};
// campoCliente is joined unquoted into the PianoConti query, and the other members are compared
// with or read from the payment's joined row, so a new entry must use existing column names.
constexpr Gemello kBanca{"SpeseBan", "R", "Spese.Importo"};
constexpr Gemello kBolli{"Bolli", "T", "Spese.Percentuale"};

// One side (old or new values) of a recheck.
struct Lato {
  // The first line holds the inputs. spesa and numScad mean something only when vuoleRiga is true,
  // whereas recPag and recCli may be open even when it is false.
  std::string segno, conto, pagam, moneta;
  vb::Variant sogg;
  bool vuoleRiga = false;
  std::string spesa;   // the expense code the side wants a row of
  std::string recPag;  // its payment + expense row
  std::string recCli;  // its customer query
  int16_t numScad = 0;
};

// A chain of conditions: the first that fails returns with vuoleRiga still false, meaning this
// side wants no row. Recordsets opened on the way stay open under the keys in l, because recPag is
// read again later, and Ricontrolla closes them.
void ValutaLato(Lato& l, const Gemello& g, bool pbFlagDati) {
  if (!SegnoValido(l.segno)) return;
  // With the flags given, the customer's account is neither needed nor read; otherwise it is split
  // into its three key parts and looked up in PianoConti.
  if (pbFlagDati) {
    if (!vb::UgualeTesto(vb::TestoOVuoto(l.sogg), "S")) return;
  } else {
    if (Vuoto(l.conto)) return;
    std::string gruppo, mastro, conto;
    AziendaUtil::DividiConto(l.conto, gruppo, mastro, conto);
    l.recCli = Apri(std::string("Select PianoConti.") + g.campoCliente + " from PianoConti" +
                        " where Gruppo = " + TestoSql(gruppo) + " and Mastro = " + TestoSql(mastro) +
                        " and Conto = " + TestoSql(conto),
                    dati::kSoloLettura);
    if (Rs().NessunRecord(l.recCli)) return;
    if (!vb::UgualeTesto(vb::TestoOVuoto(Rs().LeggiCampo(l.recCli, g.campoCliente)), "S")) return;
  }
  if (Vuoto(l.pagam)) return;
  // The left join keeps a payment that has no expense; its Spese.Spesa is then Null and the test
  // on spesa stops there. Taking Spese.* as well lets this same recordset serve as the master row
  // for CercaRigaSpesa and InsRigaSpesa.
  l.recPag = Apri(std::string("Select Pagamenti.*,Spese.*") + " from Pagamenti left join Spese" +
                      " on Pagamenti.Spesa = Spese.Spesa" + " where Pagamento = " + TestoSql(l.pagam),
                  dati::kSoloLettura);
  auto& rs = Rs();
  if (rs.NessunRecord(l.recPag)) return;
  const std::string spesa = vb::TestoOVuoto(rs.LeggiCampo(l.recPag, "Spese.Spesa"));
  if (Vuoto(spesa)) return;
  if (!vb::UgualeTesto(vb::TestoOVuoto(rs.LeggiCampo(l.recPag, "Spese.TipoAddebito")), g.tipoAddebito)) return;
  const vb::Variant numScad = rs.LeggiCampo(l.recPag, "Pagamenti.NumScad");
  // Zero instalments would multiply the amount to zero, so no row is wanted.
  if (FC().ValDouble(numScad) == 0) return;
  if (FC().ValDouble(rs.LeggiCampo(l.recPag, g.valoreSpesa)) == 0) return;
  // An empty document currency is refused before the comparison, so it cannot match an expense
  // whose currency is empty too.
  if (Vuoto(l.moneta) || !MonetaAdatta(vb::TestoOVuoto(rs.LeggiCampo(l.recPag, "Spese.Moneta")), l.moneta)) return;
  l.vuoleRiga = true;
  l.spesa = spesa;
  l.numScad = FC().ValInt(numScad);
}

// Works out what the old and the new values each call for, then compares. Same expense on both
// sides: the row is edited in place. Different expense: deleted and appended. Only the old side:
// deleted. Only the new side: appended. Neither: nothing is written.
vb::Variant Ricontrolla(const Gemello& g, const ParVerifSpeseBanPag& a) {
  // The parameter is const, but plErr and psErr are reference members, so these writes reach the
  // caller's variables.
  a.plErr = 0;
  a.psErr.clear();
  Lato vecchio, nuovo;
  vecchio.segno = a.psSegnoPrec, vecchio.conto = a.psContoPrec, vecchio.pagam = a.psPagamPrec;
  vecchio.moneta = a.psMonetaPrec, vecchio.sogg = a.pvSoggPrec;
  nuovo.segno = a.psSegno, nuovo.conto = a.psConto, nuovo.pagam = a.psPagam;
  nuovo.moneta = a.psMoneta, nuovo.sogg = a.pvSogg;
  std::string recRighe;
  try {
    const bool flagDati = !a.pvSoggPrec.IsMissing() && !a.pvSogg.IsMissing();
    ValutaLato(vecchio, g, flagDati);
    ValutaLato(nuovo, g, flagDati);
    auto& rs = Rs();
    bool trovata = false;
    // The document's rows are searched only when the old values called for a charge. The empty
    // last argument makes CercaRigaSpesa take the code from the old payment's row.
    if (vecchio.vuoleRiga) {
      CercaRigaSpesa(recRighe, a.psTabSpese, a.piAnno, a.plNumRif, vecchio.recPag, "");
      trovata = !rs.NessunRecord(recRighe);
    }
    if (trovata && nuovo.vuoleRiga && vb::UgualeTesto(vecchio.spesa, nuovo.spesa)) {
      // Editing keeps the row's Riga and refreshes its values from the new payment. For example,
      // going from 2 to 3 instalments at 1.50 each changes Importo from 3.00 to 4.50.
      rs.ModificaRecord(recRighe);
      AggValoriSpesa(recRighe, nuovo.recPag, nuovo.numScad, a.psMoneta, a.psIva);
      rs.SalvaRecord(recRighe);
    } else if (trovata && nuovo.vuoleRiga) {
      // The replacement reuses the open recordset but takes a new number: with rows 1, 2 and 3 and
      // the charge on row 2, the new charge becomes row 4.
      rs.CancellaRecord(recRighe);
      InsRigaSpesa(recRighe, a.psTabSpese, a.piAnno, a.plNumRif, nuovo.recPag, nuovo.numScad, a.psMoneta, a.psIva);
    } else if (trovata) {
      rs.CancellaRecord(recRighe);
    } else if (nuovo.vuoleRiga) {
      // recRighe is empty here if the old side wanted no row, or open without a current row if the
      // search found none; InsRigaSpesa accepts both.
      InsRigaSpesa(recRighe, a.psTabSpese, a.piAnno, a.plNumRif, nuovo.recPag, nuovo.numScad, a.psMoneta, a.psIva);
    }
  } catch (...) {
    LeggiErrore(a.plErr, a.psErr);
  }
  // Reached after an error as well. The row recordset and both sides' queries are closed here, and
  // the keys never filled are skipped.
  for (std::string* k : {&recRighe, &vecchio.recCli, &vecchio.recPag, &nuovo.recCli, &nuovo.recPag})
    ChiudiSilenzioso(*k);
  return vb::Variant(static_cast<int>(a.plErr));
}

}  // namespace

bool MonetaNazionale(const std::string& psMoneta) {
  return vb::UgualeTesto(psMoneta, G().gsCodLira) || vb::UgualeTesto(psMoneta, G().gsCodEuro);
}

bool MonetaAdatta(const std::string& psMonetaSpesa, const std::string& psMonetaDoc) {
  if (vb::UgualeTesto(psMonetaSpesa, psMonetaDoc)) return true;
  return MonetaNazionale(psMonetaSpesa) && MonetaNazionale(psMonetaDoc);
}

// Only the document's currency decides, not the expense's: a lira expense on a euro document still
// takes the plain columns.
bool ColonneLire(const std::string& psMonetaDoc) { return vb::UgualeTesto(psMonetaDoc, G().gsCodLira); }

void CalcUltRiga(const std::string& psTabSpese, int16_t piAnno, int32_t plNumRif, int32_t& plNumRiga) {
  auto& rs = Rs();
  // Sorting downwards and taking one record gives the highest number, and an empty result tells a
  // document without rows.
  const std::string k = Apri("Select top 1 * from " + psTabSpese + " where anno = " + Anno(piAnno) +
                                 " AND NumRif = " + Numero(plNumRif) + " order by Riga DESC",
                             dati::kSoloLettura);
  try {
    plNumRiga = rs.NessunRecord(k) ? 0 : rs.LeggiCampo(k, "Riga").ToLong();
  } catch (...) {
    // The key is local, so the recordset must be closed before the error goes on; nobody else
    // could close it.
    rs.ChiudiRecordset(k);
    throw;
  }
  rs.ChiudiRecordset(k);
}

void CercaRigaSpesa(std::string& psRecRighe, const std::string& psTabSpese, int16_t piAnno, int32_t plNumRif,
                    const std::string& psRecSpesa, const std::string& psSpesa) {
  // psRecSpesa is read only when psSpesa is empty, so a caller that names the code may pass an
  // empty key, as SostSpesaDoc does.
  const std::string codice = Vuoto(psSpesa) ? vb::TestoOVuoto(Rs().LeggiCampo(psRecSpesa, "Spese.Spesa")) : psSpesa;
  psRecRighe = Apri("Select TOP 1 * from " + psTabSpese + " where anno = " + Anno(piAnno) +
                        " AND NumRif = " + Numero(plNumRif) + " AND Spesa = " + TestoSql(codice),
                    dati::kAggiornabile);
}

void AggValoriSpesa(const std::string& psRecRighe, const std::string& psRecSpesa, int16_t piNumScad,
                    const std::string& psMoneta, const std::string& psIva) {
  auto& rs = Rs();
  // A VAT code given by the caller wins over the one in the expense master; a blank one leaves the
  // master's.
  rs.ScriviCampo(psRecRighe, "Iva",
                 Vuoto(vb::Trim(psIva)) ? vb::Variant(vb::TestoOVuoto(rs.LeggiCampo(psRecSpesa, "Spese.Iva")))
                                        : vb::Variant(psIva));
  rs.ScriviCampo(psRecRighe, "Percentuale", vb::Variant(FC().ValDouble(rs.LeggiCampo(psRecSpesa, "Spese.Percentuale"))));
  const bool lire = ColonneLire(psMoneta);
  const char* importo = lire ? "Spese.ImportoLire" : "Spese.Importo";
  const char* massimo = lire ? "Spese.ImportoMaxLire" : "Spese.ImportoMax";
  const char* minimo = lire ? "Spese.ImportoMinLire" : "Spese.ImportoMin";
  // The master's amounts as they stand: a Null one stays Null in the row
  // (a Null bound is no bound, as 0 is).
  auto copia = [&](const char* campo, int64_t volte) {
    const vb::Variant v = rs.LeggiCampoNull(psRecSpesa, campo);
    return v.IsNull() ? v : vb::Variant(Importo(v) * volte);
  };
  // Only the amount is multiplied by the instalments. With 2.50 in the master and 3 instalments
  // the row gets 7.50, while a maximum of 5.00 stays 5.00.
  rs.ScriviCampo(psRecRighe, "Importo", copia(importo, int64_t{piNumScad}));
  rs.ScriviCampo(psRecRighe, "ImportoMax", copia(massimo, 1));
  rs.ScriviCampo(psRecRighe, "ImportoMin", copia(minimo, 1));
}

void InsRigaSpesa(std::string& psRecRighe, const std::string& psTabSpese, int16_t piAnno, int32_t plNumRif,
                  const std::string& psRecSpesa, int16_t piNumScad, const std::string& psMoneta,
                  const std::string& psIva) {
  auto& rs = Rs();
  // The condition is never true, so this opens an updatable recordset with no rows, used only to
  // append. In a loop the key comes back filled and later rows go through the same recordset.
  if (psRecRighe.empty()) psRecRighe = Apri("Select * from " + psTabSpese + " where false", dati::kAggiornabile);
  int32_t n = 0;
  // Read again for each row, after the previous one was saved: if the highest is 4, the first row
  // appended becomes 5 and the next 6.
  CalcUltRiga(psTabSpese, piAnno, plNumRif, n);
  // Adding 1 to the largest number would overflow a signed integer. The error is raised before
  // NuovoRecord, so no half-filled row is left pending.
  if (n == INT32_MAX) vb::Solleva(vb::ErrOverflow);
  rs.NuovoRecord(psRecRighe);
  rs.ScriviCampo(psRecRighe, "Anno", vb::Variant(piAnno));
  rs.ScriviCampo(psRecRighe, "NumRif", vb::Variant(static_cast<int>(plNumRif)));
  rs.ScriviCampo(psRecRighe, "Riga", vb::Variant(static_cast<int>(n + 1)));
  rs.ScriviCampo(psRecRighe, "Spesa", vb::Variant(vb::TestoOVuoto(rs.LeggiCampo(psRecSpesa, "Spese.Spesa"))));
  rs.ScriviCampo(psRecRighe, "SoggRitAcc", vb::Variant(vb::TestoOVuoto(rs.LeggiCampo(psRecSpesa, "Spese.SoggRitAcc"))));
  AggValoriSpesa(psRecRighe, psRecSpesa, piNumScad, psMoneta, psIva);
  rs.SalvaRecord(psRecRighe);
}

vb::Variant EsisteCassaPrev(const std::string& psTabSpese, int16_t piAnno, int32_t plNumRif) {
  // Uses a manager of its own, so it neither touches nor depends on the module's shared one.
  // Errors are not caught here and reach the caller.
  dati::GestRecordset rs;
  const std::string k = rs.ApriRecordset(
      *G().goDbAzienda, G().gsConnAzienda, "",
      "Select TOP 1 * from (" + psTabSpese + " Left Join Spese" + " On Spese.Spesa = " + psTabSpese + ".Spesa)" +
          " where " + psTabSpese + ".anno = " + Anno(piAnno) + " AND " + psTabSpese + ".NumRif = " +
          Numero(plNumRif) + " AND CassaPrev = 'S'");
  const bool esiste = !rs.NessunRecord(k);
  rs.ChiudiRecordset(k);
  return vb::Variant(esiste);
}

vb::Variant InsSpeseStandard(const std::string& psTabSpese, int16_t piAnno, int32_t plNumRif,
                             const std::string& psSegno, const std::string& psMoneta, const std::string& psIva,
                             bool& pbAggPiede, int32_t& plErr, std::string& psErr, const std::string& psFiltro) {
  plErr = 0;
  psErr.clear();
  if (!SegnoValido(psSegno)) return vb::Variant(0);
  std::string recSpese, recRighe;
  try {
    auto& rs = Rs();
    // psFiltro replaces the whole Where clause, including the Standard test, and is joined as it
    // stands, so it needs its leading space.
    recSpese = Apri("Select * from Spese" + (Vuoto(psFiltro) ? std::string(" Where Standard = 'S'") : psFiltro), dati::kSoloLettura);
    for (; !rs.FineRec(recSpese); rs.ProssimoRec(recSpese)) {
      if (!MonetaAdatta(vb::TestoOVuoto(rs.LeggiCampo(recSpese, "Spese.Moneta")), psMoneta)) continue;
      InsRigaSpesa(recRighe, psTabSpese, piAnno, plNumRif, recSpese, 1, psMoneta, psIva);
      // Set only after the row is saved, and kept if a later row fails, so the caller still learns
      // that rows were written before the error.
      pbAggPiede = true;
    }
  } catch (...) {
    LeggiErrore(plErr, psErr);
  }
  ChiudiSilenzioso(recRighe);
  ChiudiSilenzioso(recSpese);
  return vb::Variant(static_cast<int>(plErr));
}

vb::Variant SostSpesaDoc(const std::string& psTabSpese, int16_t piAnno, int32_t plNumRif,
                         const std::string& psSpesaPrec, const std::string& psSpesa, const std::string& psSegnoPrec,
                         const std::string& psSegno, const std::string& psMoneta, const std::string& psIva,
                         int32_t& plErr, std::string& psErr) {
  plErr = 0;
  psErr.clear();
  int32_t esito = 0;
  std::string recRighe, recSpesa;
  try {
    auto& rs = Rs();
    bool trovata = false;
    // Without a previous code, or with a previous sign that took no automatic rows, no old row is
    // looked for and the new expense can only be appended.
    if (!Vuoto(psSpesaPrec) && SegnoValido(psSegnoPrec)) {
      CercaRigaSpesa(recRighe, psTabSpese, piAnno, plNumRif, "", psSpesaPrec);
      trovata = !rs.NessunRecord(recRighe);
    }
    bool nuova = false;
    if (!Vuoto(psSpesa) && SegnoValido(psSegno)) {
      recSpesa = Apri("Select Spese.* from Spese where Spesa = " + TestoSql(psSpesa), dati::kSoloLettura);
      nuova = !rs.NessunRecord(recSpesa);
      // A code missing from the master counts as no new expense, so the old row, if found, is
      // deleted without a replacement.
      if (!nuova) ChiudiSilenzioso(recSpesa);
    }
    if (!nuova) {
      if (trovata) {
        rs.CancellaRecord(recRighe);
        esito = -1;
      }
    } else if (trovata) {
      // With the same code on both sides the row is left untouched and the result stays 0, even if
      // psMoneta or psIva differ from those it was written with.
      if (!vb::UgualeTesto(psSpesa, psSpesaPrec)) {
        rs.CancellaRecord(recRighe);
        InsRigaSpesa(recRighe, psTabSpese, piAnno, plNumRif, recSpesa, 1, psMoneta, psIva);
        esito = -1;
      }
    } else {
      InsRigaSpesa(recRighe, psTabSpese, piAnno, plNumRif, recSpesa, 1, psMoneta, psIva);
      esito = -1;
    }
  } catch (...) {
    LeggiErrore(plErr, psErr);
    // The error number overrides an earlier -1. A row deleted before the failure is not put back
    // here; that rests with the caller's transaction.
    esito = plErr;
  }
  ChiudiSilenzioso(recRighe);
  ChiudiSilenzioso(recSpesa);
  return vb::Variant(static_cast<int>(esito));
}

vb::Variant VerifSpeseBanPag(const ParVerifSpeseBanPag& a) {
  return Ricontrolla(kBanca, a);
}

vb::Variant VerifSpeseBolli(const ParVerifSpeseBolli& a) {
  return Ricontrolla(kBolli, a);
}

// Must not run while a routine still holds keys of the shared manager, since they would no longer
// refer to anything.
void AzzeraStato() { gRs.reset(); }

}  // namespace AggSpeBan
