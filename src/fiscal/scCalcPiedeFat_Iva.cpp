// The VAT of every key of the summary, the payment discount and the
// expense amounts with VAT, at the three levels of the summary.
#include "common/AziendaUtil.h"
#include "common/FunVarie.h"
#include "fiscal/Piede_Messaggi.h"
#include "fiscal/scCalcPiedeFat.h"
#include "platform/linguaggio/Testo.h"
#include "services/Calcolo.h"

namespace {

vb::Currency Cur(double d) { return vb::Currency::FromDouble(d); }

// Goods and gifts of a level, after the payment discount.
vb::Currency Merce(const ImportiRiepilogo& x, bool pbConOmaggiT) {
  // The payment discount comes off only the PerSco parts, the amounts LeggiDettagli set aside as
  // open to it. Gifts "S" go into odSValOmaggioT without a discountable twin, so they join here in
  // full or not at all.
  vb::Currency g = x.odSVal + (x.odSValPerSco - x.odScoPagam) + x.odSValOmaggio +
                   (x.odSValOmaggioPerSco - x.odScoPagamOmaggio);
  if (pbConOmaggiT) g += x.odSValOmaggioT;
  return g;
}

vb::Currency SpeseNette(const ImportiRiepilogo& x) {
  return x.odSValSpese + (x.odSValSpesePerSco - x.odScoPagamSpese);
}

// odScoPagamSpese is subtracted here as well as in SpeseNette. It fits both because CalcScontoPag
// takes it from the amounts with VAT when prices include VAT, and from the net ones otherwise;
// both methods must therefore be given the same psPrezziIvati.
vb::Currency SpeseIvate(const ImportiRiepilogo& x) {
  return x.odSValIvSpese + (x.odSValIvSpesePerSco - x.odScoPagamSpese);
}

}  // namespace

// Works on amounts prepared earlier: CalcIvSpese must have filled the expenses with VAT and
// CalcScontoPag the discounts, in that order, since the discount can be taken from the former. Key
// and rows are each computed from their own amounts, so their roundings can differ; accounts are
// summed from the rows and then forced to agree with the key.
void scCalcPiedeFat::CalcIva(const std::string& psPrezziIvati, int16_t piNumDec) {
  msFase = messaggi::Testo(MsgPiede::FaseCalcoloIva);
  odTotIva = vb::Currency();
  const bool ivati = vb::UgualeTesto(psPrezziIvati, "S");
  auto arr = [piNumDec](vb::Currency c) { return Cur(calcolo::Arr(c.ToDouble(), "A", piNumDec)); };

  for (const auto& pv : ogIve.ocCollIva) {
    scIva& V = *pv;
    const bool esente = V.obIvaEsente;
    auto calc = [&](vb::Currency x) {
      return Cur(AziendaUtil::CalcImposta(vb::Variant(x), vb::Variant(V.odAliquota), piNumDec));
    };
    auto scorpora = [&](vb::Currency x) {
      return Cur(AziendaUtil::ScorporaIva(vb::Variant(x), vb::Variant(V.odAliquota), piNumDec));
    };
    // pbRiga: a cost-centre row, where an exempt code leaves out the gifts
    // "S" and writes no gift amounts.
    auto calcola = [&](ImportiRiepilogo& x, bool pbRiga) {
      if (esente) {
        x.odImpon = Merce(x, !pbRiga) + SpeseNette(x);
        x.odImpos = vb::Currency();
        x.odTotImpoImpos = x.odImpon;
        if (!pbRiga) {
          x.odImpOmaggioT = x.odSValOmaggioT;
          x.odIvaOmaggioT = vb::Currency();
        }
      } else if (!ivati) {
        x.odImpon = Merce(x, true) + SpeseNette(x);
        x.odImpos = calc(x.odImpon);
        x.odTotImpoImpos = x.odImpon + x.odImpos;
        x.odIvaOmaggioT = calc(x.odSValOmaggioT);
        x.odImpOmaggioT = x.odSValOmaggioT;
      } else {
        // With VAT-inclusive prices the gross is the fixed figure. The net is extracted from it
        // and the VAT is what remains, so the two always add back to the gross whatever the
        // rounding.
        x.odTotImpoImpos = Merce(x, true) + SpeseIvate(x);
        x.odImpon = scorpora(x.odTotImpoImpos);
        x.odImpos = x.odTotImpoImpos - x.odImpon;
        x.odImpOmaggioT = scorpora(x.odSValOmaggioT);
        x.odIvaOmaggioT = x.odSValOmaggioT - x.odImpOmaggioT;
      }
    };

    V.obForzato = false;
    calcola(V, false);
    if (!esente) {
      // Marks a key whose VAT, obtained as a remainder, is not what its rate gives on the net. At
      // 22% and two decimals a gross of 0.03 splits into 0.02 and 0.01, while 22% of 0.02 rounds
      // to 0.00.
      if (ivati && FunVarie::ArrotConfronta(vb::Variant(calc(V.odImpon)), vb::Variant(V.odImpos), -8) != 0)
        V.obForzato = true;
      odTotIva += V.odImpos;
    }
    V.odBaseScoPagam = V.odSValPerSco + V.odSValOmaggioPerSco + (ivati ? V.odSValIvSpesePerSco : V.odSValSpesePerSco);
    V.odTotScoPagam = V.odScoPagam + V.odScoPagamOmaggio + V.odScoPagamSpese;

    // Rows, then each account as the rounded sum of its rows.
    vb::Currency totImpon, totImpos, primaImpon, primaImpos;
    scControP* ultimo = nullptr;
    for (const auto& pa : V.ocCollControPte) {
      scControP& A = *pa;
      vb::Currency sImpon, sImpos, sTot, sIvaOmT, sImpOmT;
      for (const auto& pr : A.ocCdcCompetenza) {
        scControPCDCComp& R = *pr;
        calcola(R, true);
        sImpon = arr(sImpon + R.odImpon);
        sImpos = arr(sImpos + R.odImpos);
        sTot = arr(sTot + R.odTotImpoImpos);
        sIvaOmT = arr(sIvaOmT + R.odIvaOmaggioT);
        sImpOmT = arr(sImpOmT + R.odImpOmaggioT);
      }
      A.odImpon = sImpon;
      A.odImpos = sImpos;
      A.odTotImpoImpos = sTot;
      A.odIvaOmaggioT = sIvaOmT;
      A.odImpOmaggioT = sImpOmT;
      // Keeps the totals as they stood before this account, so that after the loop they cover
      // every account but the last.
      primaImpon = totImpon;
      primaImpos = totImpos;
      totImpon += A.odImpon;
      totImpos += A.odImpos;
      ultimo = &A;
    }
    if (!ultimo) continue;

    // The accounts add up to their code: the last one takes the difference,
    // and in it the first row that stays positive.
    vb::Currency di, dv;
    // The differences are the excess of the accounts over the key. Three one-row accounts of 3.34
    // at 22% carry 0.73 VAT each, 2.19 together, against 2.20 on the key's 10.02: dv is -0.01 and
    // the last account gets 2.20 - 1.46 = 0.74.
    if (totImpon != V.odImpon) {
      di = totImpon - V.odImpon;
      ultimo->odImpon = V.odImpon - primaImpon;
    }
    if (totImpos != V.odImpos) {
      dv = totImpos - V.odImpos;
      ultimo->odImpos = V.odImpos - primaImpos;
    }
    const vb::Currency zero;
    if (di != zero || dv != zero) {
      for (const auto& pr : ultimo->ocCdcCompetenza) {
        scControPCDCComp& R = *pr;
        // Both amounts must stay at or above zero after the correction, and one row takes both
        // differences together. Clearing them marks the correction as placed.
        if (FunVarie::ArrotConfronta(vb::Variant(R.odImpon - di), vb::Variant(0), -8) != -1 &&
            FunVarie::ArrotConfronta(vb::Variant(R.odImpos - dv), vb::Variant(0), -8) != -1) {
          R.odImpon -= di;
          R.odImpos -= dv;
          di = dv = zero;
          break;
        }
      }
      // No row could absorb the differences without going below zero, as happens when the rows are
      // negative. The first one takes them anyway, so that the rows still add up to their account.
      if (di != zero || dv != zero) {
        scControPCDCComp& R = ultimo->ocCdcCompetenza.Item(1L);
        R.odImpon -= di;
        R.odImpos -= dv;
      }
    }
  }
}

void scCalcPiedeFat::CalcScontoPag(const std::string& psPrezziIvati, int16_t piNumDec) {
  obApplScontoPag = false;
  // Either there is no payment discount or it is already in the line amounts, where a second
  // deduction would count it twice.
  if (odScontoPag == vb::Currency() || mbScoPagSuDett) return;
  msFase = messaggi::Testo(MsgPiede::FaseScontoPagamento);
  const bool ivati = vb::UgualeTesto(psPrezziIvati, "S");
  const vb::Currency zero;
  // The discount is the amount less its rounded net, so net and discount add back exactly: 100.00
  // at 2% gives 98.00 and 2.00.
  auto d = [&](vb::Currency v) {
    return v - Cur(AziendaUtil::CalcNetto(vb::Variant(v), vb::Variant(odScontoPag), piNumDec, true));
  };
  for (const auto& pv : ogIve.ocCollIva) {
    scIva& V = *pv;
    if (V.odSValPerSco > zero) {
      obApplScontoPag = true;
      // Key, accounts and rows each take the discount on their own amount rather than sharing out
      // the key's. The rounded parts may therefore miss the key by a cent, which CalcIva later
      // settles on the last account.
      V.odScoPagam = d(V.odSValPerSco);
      V.odScoPagamOmaggio = d(V.odSValOmaggioPerSco);
      for (const auto& pa : V.ocCollControPte) {
        scControP& A = *pa;
        A.odScoPagam = d(A.odSValPerSco);
        A.odScoPagamOmaggio = d(A.odSValOmaggioPerSco);
        for (const auto& pr : A.ocCdcCompetenza) {
          pr->odScoPagam = d(pr->odSValPerSco);
          pr->odScoPagamOmaggio = d(pr->odSValOmaggioPerSco);
        }
      }
    }
    if (V.odSValSpesePerSco > zero) {
      obApplScontoPag = true;
      V.odScoPagamSpese = d(ivati ? V.odSValIvSpesePerSco : V.odSValSpesePerSco);
      for (const auto& pa : V.ocCollControPte) {
        scControP& A = *pa;
        A.odScoPagamSpese = d(ivati ? A.odSValIvSpesePerSco : A.odSValSpesePerSco);
        // Expense rows carry no cost centre: only the empty split has them.
        if (A.obCdcCompEsiste("", "")) {
          scControPCDCComp& R = A.ogCdcComp("", "");
          R.odScoPagamSpese = d(ivati ? R.odSValIvSpesePerSco : R.odSValSpesePerSco);
        }
      }
    }
  }
}

// Fills the VAT-inclusive twins of the expense amounts and leaves the net ones as they are, so it
// can be repeated without adding VAT twice.
void scCalcPiedeFat::CalcIvSpese(int16_t piNumDec) {
  for (const auto& pv : ogIve.ocCollIva) {
    scIva& V = *pv;
    auto conIva = [&](ImportiRiepilogo& x) {
      // An exempt key gets equal net and gross amounts. CalcIva relies on this: its exempt branch
      // uses the net expenses even when the discount was taken from the gross ones.
      if (V.obIvaEsente) {
        x.odSValIvSpese = x.odSValSpese;
        x.odSValIvSpesePerSco = x.odSValSpesePerSco;
        return;
      }
      x.odSValIvSpese = x.odSValSpese + Cur(AziendaUtil::CalcImposta(vb::Variant(x.odSValSpese),
                                                                     vb::Variant(V.odAliquota), piNumDec));
      x.odSValIvSpesePerSco =
          x.odSValSpesePerSco +
          Cur(AziendaUtil::CalcImposta(vb::Variant(x.odSValSpesePerSco), vb::Variant(V.odAliquota), piNumDec));
    };
    conIva(V);
    for (const auto& pa : V.ocCollControPte) {
      conIva(*pa);
      // An account made only of goods lines with a cost centre has no empty split, hence the test
      // before fetching it.
      if (pa->obCdcCompEsiste("", "")) conIva(pa->ogCdcComp("", ""));
    }
  }
}
