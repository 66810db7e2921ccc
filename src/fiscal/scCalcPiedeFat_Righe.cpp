// Footer phase 3: the lines of the document into the VAT summary.
#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "common/AziendaUtil.h"
#include "common/Globali.h"
#include "fiscal/Ambiente.h"
#include "fiscal/Piede_Messaggi.h"
#include "fiscal/scCalcPiedeFat.h"
#include "platform/dati/GestRecordset.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Testo.h"
#include "services/Calcolo.h"

namespace {

using vb::FC;

std::string TestoData(const vb::Variant& v) {
  vb::Variant d = FC().ValData(v);
  return d.IsDate() ? d.ToDate().ToDateText() : std::string();
}

}  // namespace

// ------------------------------------------------- summary bookkeeping

scCalcPiedeFat::DatiTabIva scCalcPiedeFat::DatiIvaDi(const std::string& k) const {
  return {Campo(k, "TabIva.DescrizioneBreve"), Campo(k, "TabIva.Descrizione"), Campo(k, "TabIva.DescrMemo"),
          Campo(k, "TabIva.TipoIva"),          Campo(k, "TabIva.Aliquota"),    Campo(k, "TabIva.ApplBolloEse")};
}

void scCalcPiedeFat::DescriviIva(scIva& v, const std::string& psIva, const DatiTabIva& pDati) {
  v.osDescrizione = TestoDi(pDati.descrBreve);
  v.osDescrLunga = TestoDi(pDati.descr);
  v.osDescrMemo = TestoDi(pDati.descrMemo);
  v.osTipoIva = vb::Trim(TestoDi(pDati.tipoIva));
  // A VAT code without its row in TabIva has no rate: that ends the run.
  if (pDati.aliquota.IsNull() || pDati.aliquota.IsEmpty())
    vb::Solleva(vb::ErrUsoNull, messaggi::Testo(MsgPiede::AliquotaMancante, {psIva}));
  v.odAliquota = pDati.aliquota.ToCurrency();
  v.obIvaEsente = fiscal::TipoIvaEsente(v.osTipoIva);
  v.osApplBolloEse = TestoDi(pDati.applBolloEse);
}

scIva& scCalcPiedeFat::VoceIva(const std::string& psIva, const std::string& k, bool pbDaRipartire) {
  if (!ogIve.obEsiste(psIva)) {
    ogIve.AddIva(psIva);
    scIva& v = ogIve.ogIva(psIva);
    if (pbDaRipartire) {
      v.osDescrizione = messaggi::Testo(MsgPiede::DaRipartire);
      v.osDescrLunga = v.osDescrizione;
      v.osDescrMemo.clear();
      v.osTipoIva.clear();
      v.odAliquota = vb::Currency();
      v.obIvaEsente = false;
      v.osApplBolloEse = Testo(k, "TabIva.ApplBolloEse");
    } else {
      DescriviIva(v, psIva, DatiIvaDi(k));
    }
  }
  return ogIve.ogIva(psIva);
}

void scCalcPiedeFat::AssicuraConto(scIva& iva, const std::string& psConto, const std::string& psCdc,
                                   const std::string& psComp) {
  if (iva.obCPEsiste(psConto)) {
    if (!iva.obCdcCompEsiste(psConto, psCdc, psComp)) iva.AddCdcComp(psConto, psCdc, psComp);
  } else {
    iva.AddControP(psConto, psCdc, psComp);
  }
}

void scCalcPiedeFat::Somma(scIva& iva, ImportoRiepilogo membro, const std::string& psConto,
                           const std::string& psCdc, const std::string& psComp, vb::Currency pcImporto) {
  iva.*membro += pcImporto;
  scControP& conto = iva.ogControp(psConto);
  conto.*membro += pcImporto;
  conto.ogCdcComp(psCdc, psComp).*membro += pcImporto;
}

// ----------------------------------------------------------- the lines

namespace {

// A double that is an exact decimal of at most `cifre` decimals, as an
// integer of that scale; false when it is not (or too large).
bool Scalato(double v, int cifre, __int128& out) {
  double scala = 1;
  for (int i = 0; i < cifre; ++i) scala *= 10;
  const double x = v * scala;
  if (!(x > -9e17 && x < 9e17)) return false;
  const long long n = std::llround(x);
  if (static_cast<double>(n) / scala != v) return false;
  out = n;
  return true;
}

__int128 Potenza10(int n) {
  __int128 p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
}

// n / d rounded half away from zero (d > 0).
__int128 DividiArr(__int128 n, __int128 d) {
  const bool neg = n < 0;
  if (neg) n = -n;
  __int128 q = n / d;
  if ((n % d) * 2 >= d) ++q;
  return neg ? -q : q;
}

// The amount n / 10^decimali cleaned to 15 significant digits. Of at most
// 15 digits (its trailing zeros dropped) it is that already: n and the power
// of ten are exact doubles, their quotient the double nearest the decimal,
// which the 15 digits give back. Only a longer one goes the long way,
// through its text.
double InDouble(__int128 n, int decimali) {
  constexpr __int128 kQuindiciCifre = 1000000000000000;  // 10^15
  __int128 corto = n;
  int dec = decimali;
  while (dec > 0 && corto % 10 == 0) {
    corto /= 10;
    --dec;
  }
  if (corto > -kQuindiciCifre && corto < kQuindiciCifre && dec <= 22)
    return static_cast<double>(corto) / static_cast<double>(Potenza10(dec));
  return calcolo::Pulisci(static_cast<double>(n) / static_cast<double>(Potenza10(decimali)));
}

}  // namespace

// AziendaUtil::CalcImporto(price, quantity, discount, flag, decimals) -
// quantity x the net price, the net rounded to the decimals with the flag
// or else to 8 - then, with pbArrotonda, the amount rounded to the
// decimals. The lines of a large document ask for it thousands of times,
// so it is worked out here on exact decimals (a percentage of at most 6
// decimals, a quantity of at most 6); any other value goes to the service.
double scCalcPiedeFat::ImportoScontato(vb::Currency pcPrezzo, double pdQta, double pdPerc, bool pbArrUnit,
                                       bool pbArrotonda) const {
  __int128 q6 = 0, p6 = 0;
  if (miNumDec >= 0 && miNumDec <= 8 && Scalato(pdQta, 6, q6) && Scalato(pdPerc, 6, p6)) {
    // price (1e-4) x (100 - perc) (1e-6) / 100: units of 1e-12.
    const __int128 netto12 = static_cast<__int128>(pcPrezzo.Raw()) * (Potenza10(8) - p6);
    const int decNetto = pbArrUnit ? miNumDec : 8;
    const __int128 netto = DividiArr(netto12, Potenza10(12 - decNetto));
    const __int128 importo = q6 * netto;  // units of 10^-(6 + decNetto)
    const int decImporto = 6 + decNetto;
    if (pbArrotonda && decImporto > miNumDec)
      return InDouble(DividiArr(importo, Potenza10(decImporto - miNumDec)), miNumDec);
    return InDouble(importo, decImporto);
  }
  double importo =
      AziendaUtil::CalcImporto(vb::Variant(pcPrezzo), vb::Variant(pdQta), vb::Variant(pdPerc), pbArrUnit, miNumDec);
  if (pbArrotonda) importo = calcolo::Arr(importo, "A", miNumDec);
  return importo;
}

// The single percentage of a discount chain; the lines of a document
// repeat a handful of chains, each folded once per run.
double scCalcPiedeFat::PercSconto(const std::string& psCatena) {
  auto it = mmPercSconto.find(psCatena);
  if (it != mmPercSconto.end()) return it->second;
  bool errore = false;
  const double perc = AziendaUtil::CalcPercSconto({.psSconto = psCatena, .pbErrore = errore, .piNumDec = 6});
  mmPercSconto.emplace(psCatena, perc);
  return perc;
}

bool scCalcPiedeFat::LeggiDettagli() {
  msFase = messaggi::Testo(MsgPiede::FaseLetturaDettagli);
  const std::string& D = osTabDett;
  const std::string& L = osTabLiv;
  const bool livelli = !FC().Vuoto(vb::Variant(L)) && mbGesTaglie;
  mkDett = ApriRileggibile(PrepSqlDett(mbGestVuotiCauz));
  if (moRs->NessunRecord(mkDett)) {
    if (obErrNoDett) {
      AggErrore(0, messaggi::Testo(MsgPiede::DocumentoSenzaDettagli, {std::to_string(mlNumRif), std::to_string(miAnno)}));
      return false;
    }
    // A document of expense rows alone still gets its expenses, VAT and
    // totals: the later phases run on an empty summary.
    mcMerceNetta = vb::Currency();
    return true;
  }

  // Columns resolved once: the walk reads the same ones on every row, by
  // reference. Line and level-row tables share several column names, so
  // both are qualified.
  dati::Recordset& rs = moRs->RecordsetDao(mkDett);
  auto indice = [&](const std::string& nome) { return rs.Indice(nome); };
  const int iTipoRiga = indice(D + ".TipoRiga"), iSoggRitAcc = indice(D + ".SoggRitAcc"),
            iOmaggio = indice(D + ".Omaggio"), iConto = indice("Conto"), iCdc = indice(D + ".CentroDiCosto"),
            iCompGM = indice(D + ".CompGiornMens"), iDataDa = indice(D + ".DataCompDa"),
            iDataA = indice(D + ".DataCompA"), iIva = indice(D + ".Iva"), iBeneUsato = indice(D + ".BeneUsato"),
            iFlScontoPag = indice(D + ".FlScontoPag"), iDValTot = indice(D + ".ValTotale"),
            iDValUnit = indice(D + ".ValUnitario"), iDQta = indice(D + ".Qta"), iDSconto = indice(D + ".ScontoTot"),
            iLivello1 = indice(L + ".Livello1"), iLValTot = indice(L + ".ValTotale"),
            iLValUnit = indice(L + ".ValUnitario"), iLQta = indice(L + ".Qta"), iLSconto = indice(L + ".ScontoTot"),
            iCauzione = indice("ArtCauzione"), iIvaTab = indice("IvaTab");
  static const vb::Variant kAssente;
  auto valore = [&](int i) -> const vb::Variant& { return i < 0 ? kAssente : rs.Valore(i); };
  auto testo = [&](int i) { return TestoDi(valore(i)); };
  // A text read in place; `appoggio` holds it when the value is no text.
  auto rif = [&](int i, std::string& appoggio) -> const std::string& {
    const vb::Variant& v = valore(i);
    if (const std::string* t = v.StringPtr()) return *t;
    appoggio = TestoDi(v);
    return appoggio;
  };
  std::string a1, a2, a3, a4, a5, a6;
  // A discount chain's steps, split and folded once a walk: the lines
  // repeat a handful of chains.
  struct Catena {
    bool sconta = false;
    int16_t n = 0;
    std::vector<double> perc;  // the partial chain's percentage at steps 2..max(n, 2)
  };
  std::unordered_map<std::string, Catena> catene;
  const bool margine = vb::UgualeTesto(msRegimeMargine, "S");
  oiNumSconti = 0;
  // The VAT rows the lines' codes found, by their code as the join found
  // it, in the order met; and the summary's keys waiting for their
  // descriptions, read once after the walk for every key (a line repeats
  // its VAT row's descriptions on every row otherwise).
  std::vector<std::string> codiciTabIva;
  std::unordered_set<std::string> codiciVisti;
  struct DaDescrivere {
    scIva* voce;
    std::string iva, codice;
  };
  std::vector<DaDescrivere> daDescrivere;
  // The summary's levels of the line before: the lines come ordered by VAT
  // code and account, so most add to the same ones without looking them up
  // again by name. A different spelling of a name is looked up.
  std::string ivaPrec, contoPrec, cdcPrec, compPrec;
  scIva* vPrec = nullptr;
  scControP* contoPrecP = nullptr;
  scControPCDCComp* cdcPrecP = nullptr;

  for (; !rs.EOF_(); rs.MoveNext()) {
    const std::string& tipoRiga = rif(iTipoRiga, a1);
    if (!vb::UgualeTesto(tipoRiga, "M") && !vb::UgualeTesto(tipoRiga, "A")) continue;
    // Every counted line's code, the nested withholding run's too: both
    // then ask for the same VAT rows.
    const vb::Variant& ivaTab = valore(iIvaTab);
    const bool conTabIva = !ivaTab.IsNull() && !ivaTab.IsEmpty();
    if (conTabIva && (codiciTabIva.empty() || codiciTabIva.back() != rif(iIvaTab, a6))) {
      if (codiciVisti.insert(rif(iIvaTab, a6)).second) codiciTabIva.push_back(rif(iIvaTab, a6));
    }
    if (mbCalcRitAcc && !vb::UgualeTesto(rif(iSoggRitAcc, a1), "S")) continue;

    const std::string& omaggio = rif(iOmaggio, a2);
    const bool omaggioI = vb::UgualeTesto(omaggio, "I");
    const bool omaggioS = vb::UgualeTesto(omaggio, "S");
    if (omaggioI) obOmaSIvaPres = true;
    else if (omaggioS) obOmaTotPres = true;

    std::string conto = testo(iConto);
    if (FC().Vuoto(vb::Variant(conto))) conto = msContoVenDef;
    const std::string& cdc = rif(iCdc, a3);
    std::string competenza;
    const std::string& compGM = rif(iCompGM, a4);
    const vb::Variant& dataDa = valore(iDataDa);
    if (!FC().Vuoto(vb::Variant(compGM)) && !FC().Vuoto(dataDa, vb::vbDate))
      competenza = compGM + TestoData(dataDa) + TestoData(valore(iDataA));

    std::string iva = testo(iIva);
    const std::string beneUsato = testo(iBeneUsato);
    if (margine && !FC().Vuoto(vb::Variant(beneUsato))) iva += "~§" + beneUsato;

    const bool daLivello = livelli && vb::Len(rif(iLivello1, a1)) > 0;
    const vb::Currency importo = Arr(ImportoDi(valore(daLivello ? iLValTot : iDValTot)));

    if (!vPrec || iva != ivaPrec) {
      if (ogIve.obEsiste(iva)) {
        vPrec = &ogIve.ogIva(iva);
      } else {
        ogIve.AddIva(iva);
        vPrec = &ogIve.ogIva(iva);
        // No VAT row behind the code: no rate, which ends the run.
        if (!conTabIva) DescriviIva(*vPrec, iva, DatiTabIva{});
        daDescrivere.push_back({vPrec, iva, rif(iIvaTab, a6)});
      }
      ivaPrec = iva;
      contoPrecP = nullptr;
    }
    scIva& v = *vPrec;
    if (!contoPrecP || conto != contoPrec || cdc != cdcPrec || competenza != compPrec) {
      AssicuraConto(v, conto, cdc, competenza);
      contoPrecP = &v.ogControp(conto);
      cdcPrecP = &contoPrecP->ogCdcComp(cdc, competenza);
      contoPrec = conto;
      cdcPrec = cdc;
      compPrec = competenza;
    }
    // Adds the line's amount at the three levels: key, account, split.
    auto somma = [&](ImportoRiepilogo membro) {
      v.*membro += importo;
      contoPrecP->*membro += importo;
      cdcPrecP->*membro += importo;
    };

    const bool perSconto = odScontoPag != vb::Currency() &&
                           vb::UgualeTesto(rif(iFlScontoPag, a1), "S") && !mbScoPagSuDett;
    if (omaggioI) {
      somma(perSconto ? &ImportiRiepilogo::odSValOmaggioPerSco : &ImportiRiepilogo::odSValOmaggio);
      continue;
    }
    if (omaggioS) {
      somma(&ImportiRiepilogo::odSValOmaggioT);
      continue;
    }
    somma(perSconto ? &ImportiRiepilogo::odSValPerSco : &ImportiRiepilogo::odSVal);
    const bool cauzione = vb::UgualeTesto(rif(iCauzione, a1), "S") && mbGestVuotiCauz;
    if (!vb::UgualeTesto(omaggio, "N") || cauzione) continue;

    somma(&ImportiRiepilogo::odMerce);
    // A withholding run is read for its taxable amounts alone.
    if (mbCalcRitAcc) continue;
    const vb::Currency prezzo = ImportoDi(valore(daLivello ? iLValUnit : iDValUnit));
    const double qta = NumeroDi(valore(daLivello ? iLQta : iDQta));
    const std::string& sconto = rif(daLivello ? iLSconto : iDSconto, a5);

    // Goods after each step of the discount chain (index 1: full price).
    const double pieno = ImportoScontato(prezzo, qta, 0, false, false);
    auto catena = catene.find(sconto);
    if (catena == catene.end()) {
      Catena c;
      c.sconta = !FC().Vuoto(vb::Variant(sconto)) && vb::Replace(sconto, " ", "") != "0";
      if (c.sconta) {
        std::vector<std::string> termini;
        const long nTermini = FC().Dividi(sconto, "+", termini);
        c.n = static_cast<int16_t>(nTermini + 1);
        std::string parziale;
        for (int16_t i = 2; i <= std::max<int16_t>(c.n, 2); ++i) {
          if (i <= c.n) {
            if (i > 2) parziale += "+";
            parziale += termini[static_cast<size_t>(i - 1)];
          }
          c.perc.push_back(PercSconto(parziale));
        }
      }
      catena = catene.emplace(sconto, std::move(c)).first;
    }
    const Catena& c = catena->second;
    if (c.sconta) {
      const int16_t n = c.n;
      v.PrepMerceSco(n);
      const bool arrUnit = G().gbArrUnitIntermedio;
      const int16_t ultimo = std::max<int16_t>(n, 2);
      for (int16_t i = 2; i <= v.oiNumSconti; ++i) {
        // Past its own chain a line counts with its whole chain.
        const double perc = c.perc[static_cast<size_t>(std::min(i, ultimo) - 2)];
        const double scontato = ImportoScontato(prezzo, qta, perc, arrUnit, !arrUnit);
        v.odMerceSco(i, v.odMerceSco(i) + scontato);
      }
    } else {
      if (v.oiNumSconti == 0) v.PrepMerceSco(1);
      const double arrotondato = ImportoScontato(prezzo, qta, 0, false, true);
      for (int16_t i = 2; i <= v.oiNumSconti; ++i) v.odMerceSco(i, v.odMerceSco(i) + arrotondato);
    }
    v.odMerceSco(1, v.odMerceSco(1) + pieno);
  }

  if (!daDescrivere.empty()) {
    std::unordered_map<std::string, DatiTabIva> righeIva;
    const std::string k = ApriRileggibile(PrepSqlIvaCodici(codiciTabIva));
    for (; !moRs->FineRec(k); moRs->ProssimoRec(k)) righeIva.emplace(Testo(k, "TabIva.Iva"), DatiIvaDi(k));
    for (const DaDescrivere& d : daDescrivere) {
      const auto it = righeIva.find(d.codice);
      DescriviIva(*d.voce, d.iva, it == righeIva.end() ? DatiTabIva{} : it->second);
    }
  }

  // The goods net of VAT: the base of the percentage and fixed expenses.
  mcMerceNetta = vb::Currency();
  for (const auto& pv : ogIve.ocCollIva) {
    if (msPrezziIvati == "S")
      mcMerceNetta += vb::Currency::FromDouble(
          AziendaUtil::ScorporaIva(vb::Variant(pv->odMerce), vb::Variant(pv->odAliquota), miNumDec));
    else
      mcMerceNetta += pv->odMerce;
  }
  return true;
}
