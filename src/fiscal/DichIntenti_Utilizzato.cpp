// The amounts already used under a declaration of intent.
#include "common/Globali.h"
#include "fiscal/Ambiente.h"
#include "fiscal/DichIntenti.h"
#include "fiscal/scCalcPiedeFat.h"
#include "platform/dati/GestRecordset.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Testo.h"
#include "services/Avvisi.h"

namespace DichIntenti {

namespace {

using vb::FC;

// The keys and amounts of the last calculation, kept for the program run.
std::string msGruppoDich, msMastroDich, msContoDich;
// Code 0 stands for no declaration: CalcUtilizzatoDich then keeps zero amounts and reads no
// document.
int16_t miCodDich = 0;
double mdUtilFatture = 0, mdUtilDdt = 0, mdUtilOrdini = 0;
// How many ErroriAlChiamante live.
int miErroriAlChiamante = 0;
// Which total counts as used: "E", "M" or "D". Empty means not read yet; CalcUtilizzatoDich fills
// it from the setting and AzzeraMemoria empties it again.
std::string msQualeTot;

std::string Lit(const std::string& s) { return FC().ValoreSql(vb::Variant(s), vb::vbString); }

// The header, line, level and expense tables of one document type, as the footer engine wants
// them.
struct TabelleDoc {
  const char* testa;
  const char* dett;
  const char* liv;
  const char* spese;
};

// A code other than "F" or "D" falls through to the sales orders, so "O" has no test of its own.
TabelleDoc Tabelle(const std::string& psTipoDoc) {
  if (vb::UgualeTesto(psTipoDoc, "F")) return {"FatTest", "FatDett", "FatLiv", "FatSpese"};
  if (vb::UgualeTesto(psTipoDoc, "D")) return {"DdtTest", "DdtDett", "DdtLiv", "DdtSpese"};
  return {"OrdVenTest", "OrdVenDett", "OrdVenLiv", "OrdVenSpese"};
}

// The documents that count: DDTs printed or not yet printed (not evaded),
// orders without a state, every invoice.
std::string CondizioneStato(const std::string& T, const std::string& psTipoDoc) {
  if (vb::UgualeTesto(psTipoDoc, "D"))
    return " And (" + T + ".Stato = " + Lit("S") + " Or " + T + ".Stato Is Null)";
  if (vb::UgualeTesto(psTipoDoc, "O")) return " And " + T + ".Stato Is Null";
  return {};
}

// Takes the customer and declaration from the remembered keys, not from arguments:
// CalcUtilizzatoDich must have stored them before a query is built.
std::string CondizioneCliente(const std::string& T) {
  return " Where " + T + ".GruppoCli = " + Lit(msGruppoDich) + " And " + T + ".MastroCli = " + Lit(msMastroDich) +
         " And " + T + ".ContoCli = " + Lit(msContoDich) + " And " + T +
         ".PdcDicIntenti = " + FC().ValoreSql(vb::Variant(miCodDich), vb::vbInteger);
}

// The exponent is the negated number of euro decimals: with 2 decimals it is -2, which rounds to
// the cent.
double Arrotonda(vb::Currency v) { return FC().Arrotonda(vb::Variant(v), {.esponente = -G().giNumDecEuro}); }

}  // namespace

// Drops the setting msQualeTot as well as keys and amounts, so the next calculation reads it
// again.
void AzzeraMemoria() {
  msGruppoDich.clear();
  msMastroDich.clear();
  msContoDich.clear();
  miCodDich = 0;
  mdUtilFatture = mdUtilDdt = mdUtilOrdini = 0;
  msQualeTot.clear();
}

std::string PrepSqlTotaliDich(const std::string& psTabTesta, const std::string& psTipoDoc,
                              const std::string& psQualeTot) {
  const std::string& T = psTabTesta;
  std::string s;
  // Invoices take the sign of their document type: a credit of 100 with segno '-' enters the sum
  // as -100. A type without its row in FattDocumenti has a Null sign, which fails the comparison
  // and counts as +1.
  if (vb::UgualeTesto(psTipoDoc, "F")) {
    s = "Select sum(TotDocum * iif(FattDocumenti.segno = '-',-1,1)) as Totale"
        ", sum(TotMerce * iif(FattDocumenti.segno = '-',-1,1)) as MerceTot"
        ", sum(TotIva * iif(FattDocumenti.segno = '-',-1,1)) as IvaTot"
        ", sum(TotImpon * iif(FattDocumenti.segno = '-',-1,1)) as ImponTot"
        " From " + T + " Left Join FattDocumenti" + " on " + T + ".FattDocumento = FattDocumenti.FattDocumento";
  } else {
    s = "Select sum(TotDocum) as Totale, sum(TotMerce) as MerceTot, sum(TotIva) as IvaTot, sum(TotImpon) as ImponTot"
        " From " + T;
  }
  s += CondizioneCliente(T);
  // For "M" the sum takes just the documents without a payment discount. The others are picked by
  // PrepSqlDocScontoPag with the opposite condition, so no document is counted twice or left out.
  if (vb::UgualeTesto(psQualeTot, "M"))
    s += " And (isnull(" + T + ".ScontoPag) or " + T + ".ScontoPag = '0')";
  return s;
}

std::string PrepSqlDocScontoPag(const std::string& psTabTesta, const std::string& psTipoDoc) {
  const std::string& T = psTabTesta;
  std::string s = "Select " + T + ".Anno," + T + ".NumRif";
  if (vb::UgualeTesto(psTipoDoc, "F"))
    s += ", FattDocumenti.segno From " + T + " Left Join FattDocumenti on " + T +
         ".FattDocumento = FattDocumenti.FattDocumento";
  else
    s += " From " + T;
  s += CondizioneCliente(T);
  // The exact opposite of the discount test in PrepSqlTotaliDich; change the two together.
  s += " And not isnull(" + T + ".ScontoPag)" + " And " + T + ".ScontoPag <> '0'";
  s += CondizioneStato(T, psTipoDoc);
  return s;
}

// PrepSqlTotaliDich filters by customer and declaration but not by state; the state condition is
// joined on here, as its text starts with " And".
std::string PrepSqlUtilizzato(const std::string& psTipoDoc, const std::string& psQualeTot) {
  const std::string testa = Tabelle(psTipoDoc).testa;
  return PrepSqlTotaliDich(testa, psTipoDoc, psQualeTot) + CondizioneStato(testa, psTipoDoc);
}

// Opens the sums for one document type and derives the amount that psQualeTot asks for. A
// vb::Errore goes on to the caller while an ErroriAlChiamante lives; otherwise it is shown and the
// amount is 0.
double CalcUtilizzatoTipoDoc(const std::string& psTipoDoc, const std::string& psQualeTot) {
  double importo = 0;
  dati::GestRecordset rs;
  try {
    const TabelleDoc t = Tabelle(psTipoDoc);
    scCalcPiedeFat piede;
    piede.osTabTesta = t.testa;
    piede.osTabDett = t.dett;
    piede.osTabLiv = t.liv;
    piede.osTabSpese = t.spese;
    dati::GestDatabase& db = fiscal::DbAzienda();
    const std::string& conn = G().gsConnAzienda;
    std::string k = rs.ApriRecordset(db, conn, "", PrepSqlUtilizzato(psTipoDoc, psQualeTot));
    // With no document the sums are Null: nothing used.
    // The sums are amounts: worked out as amounts, so that a half cent
    // rounds as it is and not as its nearest binary double.
    auto somma = [&](const char* nome) {
      vb::Variant v = rs.LeggiCampoNull(k, nome);
      if (v.IsNull() || v.IsEmpty()) return vb::Currency();
      return v.IsString() ? vb::Currency::FromDouble(FC().ValDouble(v)) : v.ToCurrency();
    };
    if (vb::UgualeTesto(psQualeTot, "E")) {
      // What remains of the total once VAT and taxable amount are taken off: 1320 with 220 VAT and
      // 1000 taxable leaves 100.
      importo = Arrotonda(somma("Totale") - somma("IvaTot") - somma("ImponTot"));
    } else if (vb::UgualeTesto(psQualeTot, "M")) {
      importo = somma("MerceTot").ToDouble();
      // The sums are closed before k is reused for the second query, otherwise their key would be
      // lost.
      rs.ChiudiRecordset(k);
      // Documents with a payment discount: their goods recomputed net of it,
      // with the sign and state the sums above apply.
      k = rs.ApriRecordset(db, conn, "", PrepSqlDocScontoPag(piede.osTabTesta, psTipoDoc));
      // The query selects segno for invoices alone, so the flag is tested first and the column is
      // not read for DDTs and orders.
      const bool fatture = vb::UgualeTesto(psTipoDoc, "F");
      for (; !rs.FineRec(k); rs.ProssimoRec(k)) {
        const int16_t anno = FC().ValInt(rs.LeggiCampo(k, "Anno", vb::vbInteger));
        const int32_t numRif = FC().ValLong(rs.LeggiCampo(k, "NumRif", vb::vbLong));
        // One engine serves the whole loop: each run resets its own results and keeps the table
        // names set above.
        piede.CalcPiedeFat({.piAnno = anno, .plNumRif = numRif});
        vb::Currency merce = piede.odTotMerce;
        // Each VAT entry holds its own share of the payment discount: goods of 100 with shares of
        // 1.50 and 0.50 give 98.
        for (const auto& pv : piede.ogIve.ocCollIva) merce -= pv->odScoPagam;
        const bool negativo = fatture && vb::Trim(rs.LeggiCampo(k, "segno").ToString()) == "-";
        importo += negativo ? -merce.ToDouble() : merce.ToDouble();
      }
    } else {
      importo = Arrotonda(somma("Totale"));
    }
    rs.ChiudiRecordset(k);
  } catch (const vb::Errore& e) {
    if (miErroriAlChiamante > 0) throw;
    Avvisi::MsgErrfrm(e);
    importo = 0;
  }
  return importo;
}

// A count and not a flag, so that nested objects work: the errors go back to being shown when the
// last one is destroyed.
ErroriAlChiamante::ErroriAlChiamante() { ++miErroriAlChiamante; }
ErroriAlChiamante::~ErroriAlChiamante() { --miErroriAlChiamante; }

void CalcUtilizzatoDich(int16_t piCodDich, const std::string& psGruppo, const std::string& psMastro,
                        const std::string& psConto, double& pdUtilFatture, double& pdUtilDdt, double& pdUtilOrdini,
                        bool pbForza) {
  // The amounts are kept for a single customer and declaration, so a change in one of the four
  // keys forces a new reading, as does pbForza.
  const bool cambiati = !vb::UgualeTesto(psGruppo, msGruppoDich) || !vb::UgualeTesto(psMastro, msMastroDich) ||
                        !vb::UgualeTesto(psConto, msContoDich) || piCodDich != miCodDich;
  if (!cambiati && !pbForza) {
    pdUtilFatture = mdUtilFatture;
    pdUtilDdt = mdUtilDdt;
    pdUtilOrdini = mdUtilOrdini;
    return;
  }
  // Stored before the calculation because CondizioneCliente reads these variables while the
  // queries are built.
  msGruppoDich = psGruppo;
  msMastroDich = psMastro;
  msContoDich = psConto;
  miCodDich = piCodDich;
  if (piCodDich == 0) {
    mdUtilFatture = mdUtilDdt = mdUtilOrdini = 0;
    return;
  }
  if (FC().Vuoto(vb::Variant(msQualeTot))) {
    msQualeTot = vb::UCase(vb::Trim(fiscal::LeggiParPers("Tutti", "DichIntentiQualeTot", "D")));
    // Another value, or none, is taken as "D", the document total.
    if (msQualeTot != "E" && msQualeTot != "M") msQualeTot = "D";
  }
  try {
    mdUtilFatture = CalcUtilizzatoTipoDoc("F", msQualeTot);
    pdUtilFatture = mdUtilFatture;
    mdUtilDdt = CalcUtilizzatoTipoDoc("D", msQualeTot);
    pdUtilDdt = mdUtilDdt;
    mdUtilOrdini = CalcUtilizzatoTipoDoc("O", msQualeTot);
    pdUtilOrdini = mdUtilOrdini;
  } catch (...) {
    // Raised only for a caller that asked: the keys stay unknown, so the
    // next display reads the sums again.
    AzzeraMemoria();
    throw;
  }
}

}  // namespace DichIntenti
