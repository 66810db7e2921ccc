// Footer phases 7 to 9: the totals, the stamp duty and the amount to be
// paid; the instalment stamps and the totals by discount step.
#include <algorithm>

#include "common/AziendaUtil.h"
#include "common/FunVarie.h"
#include "common/Globali.h"
#include "fiscal/Ambiente.h"
#include "fiscal/Piede_Messaggi.h"
#include "fiscal/ScadUtil.h"
#include "fiscal/scCalcPiedeFat.h"
#include "platform/dati/GestRecordset.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Testo.h"
#include "services/Calcolo.h"

namespace {

using vb::FC;

}  // namespace

// ------------------------------------------------ phase 7: the totals

void scCalcPiedeFat::CalcolaTotali() {
  msFase = messaggi::Testo(MsgPiede::FaseCalcoloTotali);
  odTotMerce = odTotEsente = odTotEsenteAppBol = odTotImponibile = odTotImpOmaggi = vb::Currency();
  oiNumSconti = 0;
  const bool ivati = msPrezziIvati == "S";
  // Codes can have different numbers of discount steps; the document takes the largest. The vector
  // gets one slot more because steps count from 1 and slot 0 stays at zero.
  for (const auto& pv : ogIve.ocCollIva) oiNumSconti = std::max(oiNumSconti, pv->oiNumSconti);
  mdTotMerceSco.assign(static_cast<size_t>(oiNumSconti) + 1, 0.0);

  for (const auto& pv : ogIve.ocCollIva) {
    scIva& v = *pv;
    // With prices including VAT, the tax is taken out at this code's own rate, so the conversion
    // has to be done code by code before amounts of different rates are added together. Otherwise
    // the amount passes unchanged.
    auto netto = [&](vb::Currency x) {
      if (!ivati) return x;
      return vb::Currency::FromDouble(AziendaUtil::ScorporaIva(vb::Variant(x), vb::Variant(v.odAliquota), miNumDec));
    };
    auto nettoD = [&](double x) {
      return ivati ? AziendaUtil::ScorporaIva(vb::Variant(x), vb::Variant(v.odAliquota), miNumDec) : x;
    };
    odTotMerce += netto(v.odMerce);
    const int16_t n = v.oiNumSconti;
    // A code with fewer steps than the document repeats its last one, so each document step still
    // covers the goods of that code. With 2 steps here and 3 in the document, i = 3 reads step 2.
    for (int16_t i = 1; i <= oiNumSconti; ++i)
      mdTotMerceSco[static_cast<size_t>(i)] += nettoD(v.odMerceSco(std::min(i, n == 0 ? i : n)));
    // The payment discount comes off the gifts subject to it while the amounts are still as
    // priced; VAT is removed from the result afterwards.
    const vb::Currency g = netto(v.odSValOmaggio + (v.odSValOmaggioPerSco - v.odScoPagamOmaggio));
    odTotOmaggi += g + v.odImpOmaggioT + v.odIvaOmaggioT;
    odTotOmaggiNoIva += g + v.odImpOmaggioT;
    if (v.obIvaEsente) {
      odTotEsente += v.odImpon;
      // Anything but "N" counts, an empty flag included. This narrower total, not odTotEsente, is
      // what CalcolaBolli compares with the stamp threshold.
      if (!vb::UgualeTesto(v.osApplBolloEse, "N")) odTotEsenteAppBol += v.odImpon;
      odTotIva += v.odImpos;
    } else {
      odTotImpOmaggi += g;
      odTotImponibile += v.odImpon;
    }
  }
  // Gifts are still inside this total; ParteFinale takes them off. CalcolaBolli adds the stamps on
  // top, so it has to run after this method.
  odTotFattura = odTotImponibile + odTotIva + odTotEsente;

  odTotBolli = vb::Currency();
  odTotBolliScad = 0;
  // Two zero slots stand for "no instalment stamps": index 1 can be read, and oiSpeseScadNum gives
  // 0.
  mdSpeseScad.assign(2, 0.0);
  obBolliEsenti = true;
}

// A step outside 1 to oiNumSconti gives 0 instead of an error, unlike the instalment accessors
// below.
double scCalcPiedeFat::odTotMerceSco(int16_t piIndSco) const {
  if (piIndSco < 1 || piIndSco > oiNumSconti || static_cast<size_t>(piIndSco) >= mdTotMerceSco.size()) return 0;
  return mdTotMerceSco[static_cast<size_t>(piIndSco)];
}

double scCalcPiedeFat::odSpeseScad(int16_t piNumScad) const {
  if (piNumScad < 0 || static_cast<size_t>(piNumScad) >= mdSpeseScad.size()) vb::Solleva(vb::ErrIndice);
  return mdSpeseScad[static_cast<size_t>(piNumScad)];
}

// Replaces one slot that must already exist, or raises an index error. odTotBolliScad and the
// invoice total are not recomputed from it.
void scCalcPiedeFat::odSpeseScad(int16_t piNumScad, double pdSpesaScad) {
  if (piNumScad < 0 || static_cast<size_t>(piNumScad) >= mdSpeseScad.size()) vb::Solleva(vb::ErrIndice);
  mdSpeseScad[static_cast<size_t>(piNumScad)] = pdSpesaScad;
}

// The count is the last index, as slot 0 is no instalment. Four slots give 3; two slots with a
// zero in slot 1 give 0, which is the state CalcolaTotali leaves.
int16_t scCalcPiedeFat::oiSpeseScadNum() const {
  if (mdSpeseScad.size() < 2) return 0;
  const size_t ultimo = mdSpeseScad.size() - 1;
  if (ultimo == 1 && FunVarie::ArrotConfronta(vb::Variant(mdSpeseScad[1]), vb::Variant(0), -8) == 0) return 0;
  return static_cast<int16_t>(ultimo);
}

// ----------------------------------------------- phase 8: stamp duty

// The VAT data of the stamp key, read by that key: the stamp key may come
// from a per-instalment stamp expense, with no stamp-table row behind it.
bool scCalcPiedeFat::VerificaBolliTabIva(std::string& psTipoIva, std::string& psDescr,
                                          std::string& psDescrLunga, std::string& psDescrMemo,
                                          vb::Currency& pcAliquota, std::string& psApplBolloEse) {
  const std::string k = Apri("Select * From TabIva Where TabIva.Iva = " + FC().ValoreSql(vb::Variant(msIvaBolli), vb::vbString));
  // With no row the output arguments stay untouched, and false lets the caller raise the error
  // only if a stamp turns out to be due.
  if (moRs->NessunRecord(k)) {
    moRs->ChiudiRecordset(k);
    return false;
  }
  psTipoIva = vb::Trim(Testo(k, "TipoIva"));
  psDescr = Testo(k, "DescrizioneBreve");
  psDescrLunga = Testo(k, "Descrizione");
  psDescrMemo = Testo(k, "DescrMemo");
  pcAliquota = Importo(k, "Aliquota");
  psApplBolloEse = Testo(k, "ApplBolloEse");
  moRs->ChiudiRecordset(k);
  return true;
}

// Works out the stamps and adds them to totals that CalcolaTotali has already set. A missing
// argument leaves the choice to the document's own Bolli field; a null one switches the stamps
// off.
void scCalcPiedeFat::CalcolaBolli(const vb::Variant& pvAddBolli) {
  std::string tipoIva, descr, descrLunga, descrMemo, applBolloEse;
  vb::Currency aliquota;
  bool trovata = false;
  if (ogIve.obEsiste(msIvaBolli))
    tipoIva = ogIve.ogIva(msIvaBolli).osTipoIva;
  else
    trovata = VerificaBolliTabIva(tipoIva, descr, descrLunga, descrMemo, aliquota, applBolloEse);
  obBolliEsenti = fiscal::TipoIvaEsente(tipoIva);
  msFase = messaggi::Testo(MsgPiede::FaseCalcoloBolli);

  const std::string T = osTabTesta;
  const std::string interruttore =
      pvAddBolli.IsMissing() ? Testo(mkTesta, T + ".Bolli") : (pvAddBolli.IsNull() ? "" : pvAddBolli.ToString());
  const bool aggiungi = vb::UgualeTesto(interruttore, "S");
  const std::string segno = vb::Trim(Testo(mkTesta, "FattDocumenti.Segno"));
  const vb::Currency zero;

  // Every stamp passes through here so that the totals move together. odTotEsenteAppBol is left
  // alone: a stamp never counts towards its own threshold.
  auto aggiungiBollo = [&](vb::Currency bollo) {
    odTotFattura += bollo;
    if (obBolliEsenti) odTotEsente += bollo;
    odTotBolli += bollo;
  };

  // The fixed stamp of an invoice whose exempt part exceeds the threshold.
  if (aggiungi && odTotEsenteAppBol > zero && odTotEsenteAppBol > mcMaxNoBollo &&
      !vb::UgualeTesto(fiscal::LeggiParam("Fat.Onlus"), "S")) {
    // An exempt part exactly equal to mcMaxNoBollo pays nothing. On a document of sign "-" the
    // stamp is negative, like the amounts it goes with.
    vb::Currency bollo = mcBolloEsente;
    if (segno == "-") bollo = -bollo;
    aggiungiBollo(bollo);
  }

  // The stamps of the instalments.
  if (aggiungi && segno == "+" && vb::UgualeTesto(Testo(mkTesta, "PagTipi.AddBolli"), "S")) {
    // The amount the instalments will share, already including any fixed stamp added above. It
    // follows the same deductions as ParteFinale.
    vb::Currency netto = odTotFattura - odAbbuono - odAcconto - odTotOmaggi - odRitAcc;
    if (obCassaPrevNoImpon) netto -= ouTotCassaPrev;
    int16_t n = FC().ValInt(Campo(mkTesta, "Pagamenti.NumScad"));
    // No instalment count means a single payment; a zero would also end up as a divisor below.
    if (n == 0) n = 1;
    if (msTipoEffetto == "3" && mbBolliScad) {
      std::vector<vb::Date> date;
      std::vector<double> importi, spese;
      int16_t numScad = 0, numErr = 0;
      std::string errori;
      vb::Date decorrenza;
      const vb::Variant dataRif = FC().ValData(Campo(mkTesta, T + ".DataRif"));
      // VAT and the rest of the amount are passed apart but add up to netto. The schedule comes
      // back in date, importi and spese, its outcome in numScad, numErr and errori.
      ScadUtil::CalcScadenze({.ptData = dataRif.IsDate() ? dataRif.ToDate() : vb::Date(),
                              .pdImp = (netto - odTotIva).ToDouble(), .pdIva = odTotIva.ToDouble(),
                              .psPagamento = Testo(mkTesta, T + ".Pagamento"),
                              .psGruppo = Testo(mkTesta, T + ".GruppoCli"),
                              .psMastro = Testo(mkTesta, T + ".MastroCli"), .psConto = Testo(mkTesta, T + ".ContoCli"),
                              .piNumDec = miNumDec, .ptScad = date, .pdImpScad = importi, .piNumScad = numScad,
                              .piNumErr = numErr, .psErrori = errori, .piModoBolli = 1, .pdPercBollo = mcPercBolli,
                              .pvBolliScad = spese, .pdArrotBollo = mcArrotBolli, .psArrotBollo = msModoArrBolli,
                              .pdMinBollo = mdMinBolli, .pdMaxBollo = mdMaxBolli, .ptDecorrenza = decorrenza});
      if (numScad > 0 && numErr == 0) {
        odTotBolliScad = 0;
        mdSpeseScad.assign(spese.size(), 0.0);
        // Summing starts at 1 because slot 0 is not an instalment.
        for (size_t i = 1; i < spese.size(); ++i) {
          odTotBolliScad += spese[i];
          mdSpeseScad[i] = spese[i];
        }
        aggiungiBollo(vb::Currency::FromDouble(odTotBolliScad));
      } else if (numErr > 0) {
        // The schedule's own lines, then what they mean for this footer.
        std::string resto = errori;
        for (size_t p = resto.find("\r\n"); p != std::string::npos; p = resto.find("\r\n")) {
          AggRigaLog(resto.substr(0, p + 2));
          resto.erase(0, p + 2);
        }
        AggErrore(0, messaggi::Testo(MsgPiede::BolliScadenzeNonCalcolati));
      }
    } else if (msTipoEffetto == "3") {
      // Bills: a per-mille stamp on each, never below the second bracket.
      vb::Currency bollo =
          vb::Currency::FromDouble(calcolo::Pulisci(netto.ToDouble() / n * mcPercBolli.ToDouble() / 1000));
      // This is the stamp of one bill: 3000 over 3 instalments at 12 per mille gives 12. Rounding
      // and the minimum apply to the single bill, so multiplying by n comes last.
      bollo = vb::Currency::FromDouble(FC().Arrotonda(vb::Variant(bollo),
          {.modo = "S", .passo = mcArrotBolli.ToDouble()}));
      if (bollo < mcBolloScag[2]) bollo = mcBolloScag[2];
      aggiungiBollo(bollo * n);
    } else if (msTipoEffetto == "1") {
      // Bank receipts: the first bracket that holds an instalment with its
      // own stamp.
      vb::Currency bollo = mcBolloScag[5];
      // Both sides are multiplied by n to avoid dividing. With netto 300, 3 instalments, a limit
      // of 100 and a stamp of 1, 303 exceeds 300 and the next bracket is tried. If none fits, the
      // fifth stamp stays.
      for (int i = 1; i <= 5; ++i) {
        if (netto + mcBolloScag[i] * n <= mcScaglione[i] * n) {
          bollo = mcBolloScag[i];
          break;
        }
      }
      aggiungiBollo(bollo * n);
    }
  }

  if (odTotBolli == zero) return;
  if (!ogIve.obEsiste(msIvaBolli)) {
    // Reached only with a stamp to post: a code found neither in the summary nor in TabIva stops
    // the calculation here.
    if (!trovata) vb::Solleva(vb::ErrUsoNull, messaggi::Testo(MsgPiede::IvaBolliMancante, {msIvaBolli}));
    ogIve.AddIva(msIvaBolli);
    scIva& v = ogIve.ogIva(msIvaBolli);
    v.osDescrizione = descr;
    v.osDescrLunga = descrLunga;
    v.osDescrMemo = descrMemo;
    v.odAliquota = aliquota;
    v.osTipoIva = tipoIva;
    v.obIvaEsente = obBolliEsenti;
    v.osApplBolloEse = applBolloEse;
  }
  scIva& v = ogIve.ogIva(msIvaBolli);
  // The account must exist under the code before amounts are posted to it. The stamp goes into
  // odImpon directly because no CalcIva call follows in this method.
  AssicuraConto(v, msContoBolli, "", "");
  Somma(v, &ImportiRiepilogo::odSVal, msContoBolli, "", "", odTotBolli);
  Somma(v, &ImportiRiepilogo::odImpon, msContoBolli, "", "", odTotBolli);
  v.obIvaBolli = true;
}

// ------------------------------------------------ phase 9: to be paid

void scCalcPiedeFat::ParteFinale() {
  msFase = messaggi::Testo(MsgPiede::FaseParteFinale);
  odTotPagare = odTotFattura - odAbbuono - odAcconto - odTotOmaggi - odRitAcc;
  // In this mode CalcolaRitenuta kept the contribution out of the expense totals, so it is not in
  // odTotFattura and lowers only the amount to be paid.
  if (obCassaPrevNoImpon) odTotPagare -= ouTotCassaPrev;
}
