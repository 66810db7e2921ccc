// Committed and ordered quantities with the bill-of-materials explosion.
#include "stock/OrdEvaUt.h"

#include <set>

#include "common/AziendaUtil.h"
#include "common/frmMsgCom.h"
#include "platform/dati/GestRecordset.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Testo.h"
#include "stock/OrdEvaUt_Messaggi.h"
#include "stock/UtilMovim_Interno.h"

namespace OrdEvaUt {

using namespace UtilMovim::interno;

namespace {


// Both -1 and 1 count as set; every other value, 0 included, counts as clear.
bool Vero(int16_t f) { return f == -1 || f == 1; }

// The compounds being exploded, outermost first: a compound met again
// inside its own explosion is a cycle of ArtLegami.
std::set<std::string>& InCorso() {
  static std::set<std::string> s;
  return s;
}

}  // namespace

// Works out one change of quantity (d), gives it its share of the line's value, signs it by the
// direction, then adds the same change to every row of the level pair from piAnno on. Components
// are exploded last, so each early return leaves them untouched too.
void AggImpegni(const ParAggImpegni& a) {
  const bool fornitore = a.pbFornitore != 0;
  const std::string q = fornitore ? "QtaOrdFor" : "QtaImpCli";
  const std::string v = fornitore ? "ValOrdFor" : "ValImpCli";
  const std::string vl = fornitore ? "ValOrdForLire" : "ValImpCliLire";
  if (!Ug(a.psArtMag, "S") || Ug(a.psCarScar, "N")) return;
  const bool conLiv = !vb::Trim(a.psLivello1).empty();
  // "~ç~" stands for "no level" in the key. The second level counts only under a filled first one:
  // levels "" and "42" both become "~ç~".
  const std::string l1 = conLiv ? a.psLivello1 : "~ç~";
  const std::string l2 = conLiv && !vb::Trim(a.psLivello2).empty() ? a.psLivello2 : "~ç~";
  dati::GestRecordset rs;
  std::string k = OpenRs(rs,
                         "Select * from ArticoliProg" + std::string(" where") + " Anno>=" + In(a.piAnno) +
                             " And Magazzino=" + Tx(a.psMagazzino) + " And Articolo=" + Tx(a.psArticolo) +
                             " And Livello1=" + Tx(l1) + " And Livello2=" + Tx(l2),
                         dati::kAggiornabile);
  try {
    if (rs.NessunRecord(k)) {
      if (a.pbCreaProg == 0) {
        ChiudiSilenzioso(rs, k);
        return;
      }
      // Only the row of piAnno is created, none for later years; VaiUltimoMod then puts the loop
      // below on it.
      rs.NuovoRecord(k);
      rs.ScriviCampo(k, "Anno", vb::Variant(a.piAnno));
      rs.ScriviCampo(k, "Magazzino", vb::Variant(a.psMagazzino));
      rs.ScriviCampo(k, "Articolo", vb::Variant(a.psArticolo));
      rs.ScriviCampo(k, "Livello1", vb::Variant(l1));
      rs.ScriviCampo(k, "Livello2", vb::Variant(l2));
      rs.SalvaRecord(k);
      rs.VaiUltimoMod(k);
    }
    auto cur = [](const vb::Variant& x) {
      return x.IsNull() || x.IsEmpty() ? vb::Currency() : vb::Currency::FromDouble(x.ToDouble());
    };
    const vb::Currency qta = cur(a.pvQta), evasa = cur(a.pvQtaEvasa), evasaPrec = cur(a.pvQtaEvasaPrec);
    const bool evasione = Vero(a.pbEvasione);
    vb::Currency d;
    // With 10 ordered and 4 evaded before, a closing evasion ("S") takes off the remaining 6,
    // whatever pvQtaMov says. Giving back with pbEvasa set and pvQtaEvasa 7 returns 3. The other
    // cases move pvQtaMov as it is.
    if (evasione && Ug(a.psSaldo, "S"))
      d = qta - evasaPrec;
    else if (evasione)
      d = a.pvQtaMov;
    else if (Vero(a.pbEvasa))
      d = qta - evasa;
    else
      d = a.pvQtaMov;
    double ve = 0, vli = 0;
    // The whole quantity takes the line's values undivided; a part takes its proportion: 4 of 10
    // on 250 euro moves 100.
    if (d == qta) {
      ve = FC().ValDouble(a.pvValEuro);
      vli = FC().ValDouble(a.pvValLire);
    } else if (qta.ToDouble() != 0) {
      ve = d.ToDouble() * FC().ValDouble(a.pvValEuro) / qta.ToDouble();
      vli = d.ToDouble() * FC().ValDouble(a.pvValLire) / qta.ToDouble();
    }
    // A line without quantity moves no value: nothing to share it by.
    if ((Ug(a.psTipoIva, "0") || Ug(a.psTipoIva, "1")) && Ug(a.psPrezziIvati, "S")) {
      ve = AziendaUtil::ScorporaIva(vb::Variant(ve), a.pvAliquota, G().giNumDecEuro);
      vli = AziendaUtil::ScorporaIva(vb::Variant(vli), a.pvAliquota, G().giNumDecLire);
    }
    double dq = d.ToDouble();
    if (evasione) {
      dq = -dq;
      ve = -ve;
      vli = -vli;
    }
    while (!rs.FineRec(k)) {
      // An evasion passes over later years with nothing left to take off, while the order's own
      // year is written in any case. A give-back writes every row.
      if (evasione && I(rs, k, "Anno") != a.piAnno && D(rs, k, q) <= 0) {
        rs.ProssimoRec(k);
        continue;
      }
      rs.ModificaRecord(k);
      // Summed as Currency, so that a row brought back to nothing is exactly 0 and meets the test
      // below, without a binary residue.
      const double nuova = (vb::Currency::FromDouble(D(rs, k, q)) + vb::Currency::FromDouble(dq)).ToDouble();
      rs.ScriviCampo(k, q, vb::Variant(nuova));
      // With no quantity left the values are set to zero, not reduced, so that the roundings of
      // earlier shares leave no remainder.
      if (nuova <= 0) {
        rs.ScriviCampo(k, v, vb::Variant(0.0));
        rs.ScriviCampo(k, vl, vb::Variant(0.0));
      } else {
        rs.ScriviCampo(k, v, vb::Variant(vb::Currency::FromDouble(D(rs, k, v) + ve)));
        rs.ScriviCampo(k, vl, vb::Variant(vb::Currency::FromDouble(D(rs, k, vl) + vli)));
      }
      rs.SalvaRecord(k);
      rs.ProssimoRec(k);
    }
    if (!fornitore && !conLiv && !FC().Vuoto(vb::Variant(a.psCausaleDiBa)) &&
        Ug(vb::TestoOVuoto(servizi::ParamDitta("Ditta.InstDiBa")), "S")) {
      EsplodiDiBa(a.pbEvasione, a.psSaldo, a.pbEvasa, a.piAnno, a.psArticolo, evasa.ToDouble(), evasaPrec.ToDouble(),
                  qta.ToDouble(), vb::Trim(a.psMagComp).empty() ? a.psMagazzino : a.psMagComp, a.pbCreaProg, false);
    }
  } catch (...) {
    ChiudiSilenzioso(rs, k);
    throw;
  }
  ChiudiSilenzioso(rs, k);
}

// Turns the evaded quantities before (x) and after (y) into each component's own, b and a. A plain
// component moves by b - a; one that is itself a compound is exploded in turn with a and b, its
// own commitment left alone.
int16_t EsplodiDiBa(int16_t pbEvasione, const std::string& psSaldo, int16_t pbEvasa, int16_t piAnno,
                    const std::string& psArticolo, double pvQtaEvasa, double pvQtaEvasaPrec, double pvQta,
                    const std::string& psMagComp, int16_t pbCreaProg, bool pbAnnidata) {
  const std::string chiave = vb::UCase(vb::Trim(psArticolo));
  // Only the compounds still open are in the set, so an article may appear in two separate
  // branches without being taken for a cycle.
  if (InCorso().count(chiave)) {
    frmMsgCom::msgCom(messaggi::Testo(MsgOrdEvaUt::DistintaCiclica, {psArticolo}));
    return 1;
  }
  dati::GestRecordset rs;
  std::string k;
  InCorso().insert(chiave);
  int16_t esito = 0;
  try {
    const int16_t decQta = G().giNumDecQtaMag;
    k = OpenRs(rs,
               std::string("Select ArtLegami.*, Articoli.* from ArtLegami") + " Left Join Articoli" +
                   " On ArtLegami.ArticoloFiglio = Articoli.Articolo" + " Where ArticoloPadre = " + Tx(psArticolo),
               dati::kSoloLettura);
    double x, y;
    // Nested calls take x and y as given, since the first level has already chosen and signed
    // them. For 2 pieces per compound, 10 ordered and evasion going from 4 to 7: b = 8, a = 14,
    // change -6. With pbEvasa and 7 evaded, x = -7 and y = -10 give +6.
    if (pbAnnidata) {
      x = pvQtaEvasaPrec;
      y = pvQtaEvasa;
    } else if (Vero(pbEvasione)) {
      x = pvQtaEvasaPrec;
      y = Ug(psSaldo, "S") ? pvQta : pvQtaEvasa;
    } else if (Vero(pbEvasa)) {
      x = -pvQtaEvasa;
      y = -pvQta;
    } else {
      x = pvQtaEvasaPrec;
      y = pvQtaEvasa;
    }
    while (!rs.FineRec(k)) {
      const double lq = D(rs, k, "ArtLegami.Qta");
      // The running totals are rounded, not their difference, so that partial evasions add up: at
      // 0.333 each and two decimals, evading 1 and then 1 more moves 0.33 and 0.34, together the
      // 0.67 of 2.
      double a = R(lq * y, decQta), b = R(lq * x, decQta);
      const std::string um = T(rs, k, "ArtLegami.UM");
      double f;
      // Converts from the link's unit; one that is neither ArtUM nor ArtUMVen takes FatConAcq
      // without further comparison.
      if (vb::UgualeTesto(um, T(rs, k, "ArtUM"))) f = 1;
      else if (vb::UgualeTesto(um, T(rs, k, "ArtUMVen"))) f = D(rs, k, "FatConVen");
      else f = D(rs, k, "FatConAcq");
      a *= f;
      b *= f;
      const std::string figlio = T(rs, k, "ArticoloFiglio");
      const int16_t distBase = I(rs, k, "DistBase");
      int16_t r;
      if (distBase == 1 || distBase == 2) {
        r = EsplodiDiBa(pbEvasione, psSaldo, pbEvasa, piAnno, figlio, a, b, 0, psMagComp, pbCreaProg, true);
      } else {
        a = R(a, decQta);
        b = R(b, decQta);
        r = AggImpegnoComp(pbEvasione, piAnno, figlio, b - a, psMagComp, pbCreaProg);
      }
      if (r != 0) {
        esito = r;
        break;
      }
      rs.ProssimoRec(k);
    }
  } catch (const vb::Errore& e) {
    frmMsgCom::MsgErrfrm(e);
    esito = 1;
  }
  // Must follow every explosion that entered the set, failed ones included: a key left behind
  // would make the article's next explosion look like a cycle.
  InCorso().erase(chiave);
  ChiudiSilenzioso(rs, k);
  return esito;
}

// The query does not filter by level, so each level row found takes the full variation. A database
// error is shown here and still answers 0, so the explosion goes on to the next component.
int16_t AggImpegnoComp(int16_t pbEvasione, int16_t piAnno, const std::string& psArticolo, double pdVarQta,
                       const std::string& psMagazzino, int16_t pbCreaProg) {
  dati::GestRecordset rs;
  std::string k;
  try {
    k = OpenRs(rs,
               "Select * from ArticoliProg" + std::string(" where Anno>=") + In(piAnno) +
                   " And Magazzino=" + Tx(psMagazzino) + " And Articolo=" + Tx(psArticolo),
               dati::kAggiornabile);
    if (rs.NessunRecord(k)) {
      if (pbCreaProg == 0) {
        ChiudiSilenzioso(rs, k);
        return 0;
      }
      rs.NuovoRecord(k);
      rs.ScriviCampo(k, "Anno", vb::Variant(piAnno));
      rs.ScriviCampo(k, "Magazzino", vb::Variant(psMagazzino));
      rs.ScriviCampo(k, "Articolo", vb::Variant(psArticolo));
      rs.ScriviCampo(k, "Livello1", vb::Variant("~ç~"));
      rs.ScriviCampo(k, "Livello2", vb::Variant("~ç~"));
      rs.SalvaRecord(k);
      rs.VaiUltimoMod(k);
    }
    while (!rs.FineRec(k)) {
      // Same rule as in AggImpegni: an evasion leaves later years alone once nothing is committed
      // there.
      if (D(rs, k, "QtaImpCli") > 0 || I(rs, k, "Anno") == piAnno || !Vero(pbEvasione)) {
        rs.ModificaRecord(k);
        rs.ScriviCampo(k, "QtaImpCli", vb::Variant(D(rs, k, "QtaImpCli") + pdVarQta));
        rs.SalvaRecord(k);
      }
      rs.ProssimoRec(k);
    }
  } catch (const vb::Errore& e) {
    frmMsgCom::MsgErrfrm(e);
  }
  ChiudiSilenzioso(rs, k);
  return 0;
}

}  // namespace OrdEvaUt
