// The due-date schedule of a document: the code behind ScadUtil.h, where its
// purpose is told.
#include "fiscal/ScadUtil.h"

#include <exception>
#include <memory>

#include "common/FunVarie.h"
#include "common/Globali.h"
#include "fiscal/Ambiente.h"
#include "fiscal/Piede_Messaggi.h"
#include "platform/dati/GestRecordset.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Testo.h"
#include "services/Calcolo.h"

namespace ScadUtil {

namespace {

// The log of the run in progress; runs never overlap.
int16_t giNumErrScad = 0;
// The lines written so far, handed to the caller as psErrori when the run ends.
std::string gsErroriScad;
// The name of the phase, set once at the start of a run and added to each line of the log.
std::string gsFaseScad;

using vb::FC;

// The terms of one run and the running date of the due dates.
struct Termini {
  // Upper-case codes. The start is "F" end of month, "S" end of next month or "D" a fixed day; the
  // step is "M" or "T" in months, "G" or "A" in days; the VAT is "U" alone on the first
  // instalment, "P" added to the first, otherwise spread.
  std::string decorrenza, periodicita, trattamIva;
  int16_t giornoFisso = 0, numGGMM = 0;
  // An excluded month of 0 excludes nothing. gioMesSucc1 and gioMesSucc2 give the day of the
  // following month to move to, 0 when no particular day is asked.
  int16_t meseNoEf1 = 0, meseNoEf2 = 0, gioMesSucc1 = 0, gioMesSucc2 = 0;
  // The step before each instalment, at the instalment's own number; position 0 is unused.
  std::vector<int16_t> periodo;
  vb::Date corrente;      // R
  vb::Date salvata;       // the unmoved date of a move to a fixed day
  bool ripristina = false;
};

int16_t Intero(dati::GestRecordset& rs, const std::string& k, const std::string& campo) {
  return FC().ValInt(rs.LeggiCampo(k, campo, vb::vbInteger));
}

std::string TestoCampo(dati::GestRecordset& rs, const std::string& k, const std::string& campo) {
  return vb::Trim(rs.LeggiCampo(k, campo).ToString());
}

// The next due date, stepped from the running date and moved out of the
// months the customer excludes.
vb::Date ProssimaScadenza(Termini& t, int16_t k) {
  // The previous date had been moved to a set day of the next month. Stepping starts again from
  // the unmoved date, or the later dates would inherit that day: 31 August moved to 10 September
  // is followed by 30 September, not 10 October.
  if (t.ripristina) {
    t.ripristina = false;
    t.corrente = t.salvata;
  }
  const std::string& p = t.periodicita;
  // With a month-end start and no fixed day the dates must stay on month ends. Adding a month to
  // 28 February gives 28 March, which EndOfMonth then brings to 31 March.
  const bool fineMese = (t.decorrenza == "F" || t.decorrenza == "S") && t.giornoFisso == 0;
  if (p == "M" || p == "T") {
    // "M" repeats the same step, while "T" takes the one of instalment k. Steps run from the
    // previous date, not from the start: periods 1 and 2 fall one and three months after it.
    const int mesi = p == "M" ? t.numGGMM : t.periodo[static_cast<size_t>(k)];
    t.corrente = t.corrente.Add("m", mesi);
    if (fineMese) t.corrente = t.corrente.EndOfMonth();
  } else if (p == "G" || p == "A") {
    const int giorni = p == "G" ? t.numGGMM : t.periodo[static_cast<size_t>(k)];
    t.corrente = t.corrente.AddDays(giorni);
  }
  vb::Date e = t.corrente;
  const int mese = t.corrente.Month();
  // -1 means the month is allowed. 0 must stay distinct from it, because it marks an excluded
  // month with no set day.
  int16_t gioMesSucc = -1;
  if (t.meseNoEf1 != 0 && mese == t.meseNoEf1) gioMesSucc = t.gioMesSucc1;
  else if (t.meseNoEf2 != 0 && mese == t.meseNoEf2) gioMesSucc = t.gioMesSucc2;
  if (gioMesSucc >= 0) {
    e = t.corrente.Add("m", 1);
    int giorno = 0;
    if (t.giornoFisso > 0) {
      giorno = t.giornoFisso;
      // The customer's day for the following month wins over the fixed day of the payment terms.
      if (gioMesSucc > 0) giorno = gioMesSucc;
    } else {
      giorno = gioMesSucc;
    }
    // Just a move to a set day is undone at the next call. With gioMesSucc 0 the moved date
    // becomes the new base, and the later instalments follow from it.
    if (gioMesSucc > 0) {
      t.salvata = t.corrente;
      t.ripristina = true;
    }
    // A day of 0 keeps the day that adding one month gave.
    if (giorno != 0) e = vb::Date::FromYmd(e.Year(), e.Month(), giorno);
    t.corrente = e;
    // Two excluded months in a row: the customer's terms cannot be kept,
    // and saying so beats a due date in a month the customer refuses.
    const int nuovo = e.Month();
    if ((t.meseNoEf1 != 0 && nuovo == t.meseNoEf1) || (t.meseNoEf2 != 0 && nuovo == t.meseNoEf2))
      AggErrore(0, messaggi::Testo(MsgPiede::MeseEscluso, {e.ToDateText()}));
  }
  return e;
}

}  // namespace

// The first 30 errors get a line each, the next one adds the dots, and those after it are counted
// without text.
void AggErrore(long plNumErr, const std::string& psDescr) {
  if (giNumErrScad < 30) {
    gsErroriScad +=
        messaggi::Testo(MsgPiede::ErroreDelleScadenze, {std::to_string(FC().CodiceErrore(plNumErr)), psDescr, gsFaseScad}) +
        "\r\n";
  } else if (giNumErrScad == 30) {
    gsErroriScad += "..............";
  }
  // Stops at the largest int16_t, since one more would overflow the counter; piNumErr takes this
  // count.
  if (giNumErrScad < INT16_MAX) ++giNumErrScad;
}

// The minimum is tested first and so prevails if the limits cross: with minimum 5 and maximum 3, a
// value of 4 gives 5.
double LimitaImporto(double pdMin, double pdMax, double pdValore) {
  if (pdMin > 0 && FunVarie::ArrotConfronta(vb::Variant(pdValore), vb::Variant(pdMin), -8) < 0) return pdMin;
  if (pdMax > 0 && FunVarie::ArrotConfronta(vb::Variant(pdValore), vb::Variant(pdMax), -8) > 0) return pdMax;
  return pdValore;
}

// Reads the payment terms and the customer, finds the start date, then divides the amount, places
// the VAT and adds the expenses. Errors raised on the way are caught and logged, so the caller
// must look at piNumErr.
void CalcScadenze(const ParCalcScadenze& par) {
  // Expenses given by the caller are taken out before the division and put back on their own
  // instalments at the end, so the total holds: 1000 with expenses 5 and 5 divides 990 into 495
  // and 495, and both return to 500.
  double a0 = par.pdImp;
  if (par.piModoBolli == 2)
    for (size_t i = 1; i < par.pvBolliScad.size(); ++i) a0 -= par.pvBolliScad[i];

  giNumErrScad = 0;
  gsErroriScad.clear();
  gsFaseScad = messaggi::Testo(MsgPiede::FaseScadenze);
  // Outputs start empty: a run that fails hands back nothing of an earlier one.
  par.piNumScad = 0;
  par.ptScad.assign(1, vb::Date());
  par.pdImpScad.assign(1, 0.0);
  // Emptied in mode 1 alone, because in mode 2 the array is the caller's input.
  if (par.piModoBolli == 1) par.pvBolliScad.assign(1, 0.0);
  par.ptDecorrenza = vb::Date();

  auto importo = [&par](double v) { return calcolo::Arr(v, "A", par.piNumDec); };
  // The expense on one instalment: a percentage of x, rounded in the caller's mode and step, then
  // held within the limits. The limits come after the rounding, so a minimum is charged exactly as
  // given.
  auto spesa = [&](double x) {
    const double arrotondata = FC().Arrotonda(vb::Variant(calcolo::Pulisci(par.pdPercBollo.ToDouble() * x / 100)),
        {.modo = par.psArrotBollo, .passo = par.pdArrotBollo.ToDouble()});
    return LimitaImporto(par.pdMinBollo, par.pdMaxBollo, arrotondata);
  };

  auto rs = std::make_unique<dati::GestRecordset>();
  std::string kPag, kCli;
  try {
    // No payment terms means no schedule and no error. This return skips the assignments at the
    // end, so the error outputs are set here.
    if (FC().Vuoto(vb::Variant(par.psPagamento))) {
      par.piNumErr = 0;
      par.psErrori.clear();
      return;
    }
    dati::GestDatabase& db = fiscal::DbAzienda();
    kPag = rs->ApriRecordset(db, G().gsConnAzienda, "",
                             "Select * From Pagamenti Where Pagamenti.Pagamento = " +
                                 FC().ValoreSql(vb::Variant(par.psPagamento), vb::vbString));
    if (rs->NessunRecord(kPag)) {
      vb::Solleva(0, messaggi::Testo(MsgPiede::PagamentoMancante, {par.psPagamento}));
    }
    kCli = rs->ApriRecordset(db, G().gsConnAzienda, "",
                             "Select * From PianoConti Where" + std::string(" PianoConti.Gruppo = ") +
                                 FC().ValoreSql(vb::Variant(par.psGruppo), vb::vbString) +
                                 " And PianoConti.Mastro = " + FC().ValoreSql(vb::Variant(par.psMastro), vb::vbString) +
                                 " And PianoConti.Conto = " + FC().ValoreSql(vb::Variant(par.psConto), vb::vbString));
    if (rs->NessunRecord(kCli))
      vb::Solleva(0, messaggi::Testo(MsgPiede::ClienteMancante, {par.psGruppo, par.psMastro, par.psConto}));

    Termini t;
    t.decorrenza = vb::UCase(TestoCampo(*rs, kPag, "Decorrenza"));
    t.periodicita = vb::UCase(TestoCampo(*rs, kPag, "Periodicita"));
    const int16_t n = Intero(*rs, kPag, "NumScad");
    t.trattamIva = vb::UCase(TestoCampo(*rs, kPag, "TrattamIva"));
    t.giornoFisso = Intero(*rs, kPag, "GiornoFisso");
    t.numGGMM = Intero(*rs, kPag, "NumGGMM");
    t.meseNoEf1 = Intero(*rs, kCli, "MeseNoEf1");
    t.meseNoEf2 = Intero(*rs, kCli, "MeseNoEf2");
    t.gioMesSucc1 = Intero(*rs, kCli, "GioMesSucc1");
    t.gioMesSucc2 = Intero(*rs, kCli, "GioMesSucc2");

    // Tested before n becomes an array size, where a negative number would wrap round.
    if (n < 0) vb::Solleva(0, messaggi::Testo(MsgPiede::ScadenzeNegative, {par.psPagamento}));

    if (n == 0) {
      // One instalment on the document date for the whole amount.
      par.piNumScad = 1;
      par.ptScad.assign(2, vb::Date());
      par.pdImpScad.assign(2, 0.0);
      par.ptScad[1] = par.ptData;
      par.pdImpScad[1] = importo(a0 + par.pdIva);
      if (par.piModoBolli == 1) {
        par.pvBolliScad.assign(2, 0.0);
        par.pvBolliScad[1] = spesa(par.pdImpScad[1]);
      }
      // at() raises if the caller's array has no position 1, and the handler below logs it.
      if (par.piModoBolli > 0) par.pdImpScad[1] = calcolo::Pulisci(par.pdImpScad[1] + par.pvBolliScad.at(1));
      par.ptDecorrenza = par.ptData;
    } else {
      // With one instalment, "U" would give it the VAT alone and leave none for the amount. "P"
      // puts both on it.
      if (n == 1 && t.trattamIva == "U") t.trattamIva = "P";
      const size_t dim = static_cast<size_t>(n) + 1;
      par.ptScad.assign(dim, vb::Date());
      par.pdImpScad.assign(dim, 0.0);
      if (par.piModoBolli == 1) par.pvBolliScad.assign(dim, 0.0);
      t.periodo.assign(dim, 0);
      std::vector<double> percentuale(dim, 0.0);
      for (int16_t i = 1; i <= n; ++i) {
        t.periodo[static_cast<size_t>(i)] = Intero(*rs, kPag, "Periodo" + std::to_string(i));
        percentuale[static_cast<size_t>(i)] =
            FC().ValDouble(rs->LeggiCampo(kPag, "Percentuale" + std::to_string(i), vb::vbDouble));
      }

      // The start date.
      vb::Date s = par.ptData;
      if (t.decorrenza == "F") {
        s = par.ptData.EndOfMonth();
        // The fixed day is counted from the month end: a document of 15 January with day 10 starts
        // on 31 January plus 10 days, 10 February.
        if (t.giornoFisso > 0) s = s.AddDays(t.giornoFisso);
      } else if (t.decorrenza == "S") {
        s = par.ptData.Add("m", 1).EndOfMonth();
        if (t.giornoFisso > 0) s = s.AddDays(t.giornoFisso);
      } else if (t.decorrenza == "D") {
        if (t.giornoFisso > 0) {
          s = vb::Date::FromYmd(par.ptData.Year(), par.ptData.Month(), t.giornoFisso);
          // A fixed day already past moves to the next month: for day 10, a document of 20 March
          // starts on 10 April and one of 5 March on 10 March. The same day stays.
          if (t.giornoFisso < par.ptData.Day()) s = s.Add("m", 1);
        }
      }
      t.corrente = s;
      par.ptDecorrenza = s;

      int16_t primo = 1;
      double a = a0;
      if (t.trattamIva == "U") {
        // The VAT instalment uses up a date step like the others, so the rest of the amount starts
        // from the second date.
        par.ptScad[1] = ProssimaScadenza(t, 1);
        par.pdImpScad[1] = importo(par.pdIva);
        if (par.piModoBolli == 1) par.pvBolliScad[1] = spesa(par.pdIva);
        primo = 2;
      } else if (t.trattamIva != "P") {
        // Neither "U" nor "P": the VAT joins the amount and is divided with it. Under "P" it stays
        // out here and is added to the first instalment after the division.
        a = a0 + par.pdIva;
      }

      const std::string& p = t.periodicita;
      if (primo > n) {
        // A single instalment that already carries the VAT: the rest of the
        // amount goes on it too, nothing is divided among zero instalments.
        par.pdImpScad[static_cast<size_t>(n)] = importo(par.pdImpScad[static_cast<size_t>(n)] + a);
        if (par.piModoBolli == 1)
          par.pvBolliScad[static_cast<size_t>(n)] = spesa(par.pdImpScad[static_cast<size_t>(n)]);
      } else if (p == "M" || p == "G") {
        const int m = t.trattamIva == "U" ? n - 1 : n;
        const double q = importo(a / m);
        // What rounding leaves over goes on the last instalment: 100 in three at 2 decimals gives
        // 33.33 each and 0.01 left, so the last is 33.34.
        const double residuo = calcolo::Pulisci(a - q * m);
        for (int16_t i = primo; i <= n; ++i) {
          par.ptScad[static_cast<size_t>(i)] = ProssimaScadenza(t, 1);
          par.pdImpScad[static_cast<size_t>(i)] = q;
          // The last instalment waits for its expense until the remainder is added, as that
          // changes the amount it is worked out on.
          if (par.piModoBolli == 1 && i < n) par.pvBolliScad[static_cast<size_t>(i)] = spesa(q);
        }
        par.pdImpScad[static_cast<size_t>(n)] = importo(par.pdImpScad[static_cast<size_t>(n)] + residuo);
        if (par.piModoBolli == 1)
          par.pvBolliScad[static_cast<size_t>(n)] = spesa(par.pdImpScad[static_cast<size_t>(n)]);
      } else if (p == "T" || p == "A") {
        double residuo = a;
        for (int16_t i = primo; i <= n; ++i) {
          const size_t ii = static_cast<size_t>(i);
          par.ptScad[ii] = ProssimaScadenza(t, i);
          // Percentages apply to the whole divided amount, not to what is left of it; a 0 means an
          // equal share. The last instalment absorbs the difference: 1000 at 30, 30 and 30 gives
          // 300, 300 and 400.
          par.pdImpScad[ii] = percentuale[ii] == 0 ? importo(a / (n - primo + 1)) : importo(a * percentuale[ii] / 100);
          residuo = calcolo::Pulisci(residuo - par.pdImpScad[ii]);
          if (par.piModoBolli == 1 && i < n) par.pvBolliScad[ii] = spesa(par.pdImpScad[ii]);
        }
        par.pdImpScad[static_cast<size_t>(n)] = importo(par.pdImpScad[static_cast<size_t>(n)] + residuo);
        if (par.piModoBolli == 1)
          par.pvBolliScad[static_cast<size_t>(n)] = spesa(par.pdImpScad[static_cast<size_t>(n)]);
      } else {
        // Terms without a known step cannot give due dates: an error, not
        // a schedule of empty dates.
        AggErrore(0, messaggi::Testo(MsgPiede::PeriodicitaSconosciuta, {t.periodicita, par.psPagamento}));
      }
      // The first amount has changed, so its expense is worked out again. This must come before
      // the expenses are added below, or they would enter their own base.
      if (t.trattamIva == "P") {
        par.pdImpScad[1] = importo(par.pdImpScad[1] + par.pdIva);
        if (par.piModoBolli == 1) par.pvBolliScad[1] = spesa(par.pdImpScad[1]);
      }
      if (par.piModoBolli > 0)
        for (int16_t i = 1; i <= n; ++i)
          par.pdImpScad[static_cast<size_t>(i)] =
              calcolo::Pulisci(par.pdImpScad[static_cast<size_t>(i)] + par.pvBolliScad.at(static_cast<size_t>(i)));
      par.piNumScad = n;
    }
  } catch (const vb::Errore& e) {
    AggErrore(e.Number(), e.Description());
  } catch (const std::exception& e) {
    // Library exceptions carry no number of their own, so they are logged under a fixed one.
    AggErrore(vb::ErrChiamataNonValida, e.what());
  }
  par.piNumErr = giNumErrScad;
  par.psErrori = gsErroriScad;
}

}  // namespace ScadUtil
