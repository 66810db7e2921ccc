// The totals strip of the header: the footer engine recomputes the DDT from
// its stored rows and the strip shows the result in the DDT currency; the
// total in the company currency beside it when the DDT is in another one;
// the withholding amount from its percentage and base.
#include <exception>
#include <string>

#include "common/AziendaUtil.h"
#include "common/FunVarie.h"
#include "common/Globali.h"
#include "common/frmMsgCom.h"
#include "ddt/header/frmDdtTest.h"
#include "ddt/header/frmDdtTest_Messaggi.h"
#include "fiscal/scCalcPiedeFat.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Testo.h"
#include "platform/dati/GestDatabase.h"
#include "services/ComLock.h"
#include "services/Impostazioni.h"
#include "platform/linguaggio/Formati.h"

namespace {

using vb::FC;

double Numero(const std::string& testo) { return FC().ValDouble(vb::Variant(testo), true); }

// The footer run on the DDT's own tables; a DDT without lines is no error.
void SuTabelleDdt(scCalcPiedeFat& piede) {
  const Globali& g = G();
  piede.osTabTesta = g.gsTabTest;
  piede.osTabDett = g.gsTabDett;
  piede.osTabLiv = g.gsTabLiv;
  piede.osTabSpese = g.gsTabSpese;
  piede.obErrNoDett = false;
}

// The stamp duty follows the box, not the stored header flag.
std::string Bolli(const ui::Controllo* box) { return box && box->Value() == 1 ? "S" : "N"; }

}  // namespace

bool frmDdtTest::AggPiede(bool pbSoloImpRitAcc, std::string* pCausa) {
  try {
    scCalcPiedeFat piede;
    SuTabelleDdt(piede);
    const std::string addBolli = Bolli(Trova("che", 430));
    const int16_t anno = FC().ValInt(vb::Variant(txt(kAnno).Text()), true, true);
    const int32_t numRif = static_cast<int32_t>(Numero(txt(kNumRif).Text()));
    const double perc = pbSoloImpRitAcc ? Numero(txt(kPercRitAcc).Text()) : -1;
    piede.CalcPiedeFat(
        {.piAnno = anno, .plNumRif = numRif, .pdPercRitAcc = perc, .pvAddBolli = vb::Variant(addBolli)});
    if (piede.oiNumErrori >= 1) {
      if (pCausa)
        *pCausa = piede.osErrori;
      else
        frmMsgCom::msgCom(messaggi::Testo(MsgDdtTest::PiedeNonCalcolato, {piede.osErrori}));
      return false;
    }
    if (!pbSoloImpRitAcc) {
      lab(kTotDocum).SetCaption(vb::Variant(piede.odTotFattura).ToString());
      lab(kTotImpon).SetCaption(vb::Variant(piede.odTotImponibile).ToString());
      lab(kTotIva).SetCaption(vb::Variant(piede.odTotIva).ToString());
      lab(kTotMerce).SetCaption(vb::Variant(piede.odTotMerce).ToString());
      lab(kTotSpese).SetCaption(vb::Variant(piede.odTotSpese).ToString());
    }
    txt(kImponRitAcc).SetText(vb::TestoCampo(vb::Variant(piede.odTotImpRitAcc)));
    lab(kImponRitAcc).SetCaption(vb::Variant(piede.odRitAcc).ToString());
    AggTotali(pbSoloImpRitAcc);
    return true;
  } catch (const vb::Errore& e) {
    if (pCausa)
      *pCausa = e.Description();
    else
      frmMsgCom::MsgErrfrm(e);
    return false;
  } catch (const std::exception& e) {
    // Whatever stops the refresh is shown, and nothing is saved after it.
    if (pCausa)
      *pCausa = e.what();
    else
      frmMsgCom::MsgErrfrm(vb::Variant(std::string(e.what())), vb::Variant(5));
    return false;
  }
}

void frmDdtTest::ScriviTotaliRighe() {
  const Globali& g = G();
  msTotaliNonAggiornati.clear();
  mbTotaliConRighe = false;
  scCalcPiedeFat piede;
  SuTabelleDdt(piede);
  const std::string addBolli = Bolli(Trova("che", 430));
  const std::string anno = FC().ValoreSql(vb::Variant(txt(kAnno).Text()), vb::vbInteger);
  const std::string numRif = FC().ValoreSql(vb::Variant(txt(kNumRif).Text()), vb::vbLong);
  // The same run as the header's own refresh, on the lines as they are in
  // this transaction.
  piede.CalcPiedeFat({.piAnno = FC().ValInt(vb::Variant(txt(kAnno).Text()), true, true),
                      .plNumRif = static_cast<int32_t>(Numero(txt(kNumRif).Text())),
                      .pvAddBolli = vb::Variant(addBolli)});
  if (piede.olErroreFermo != 0) vb::Solleva(piede.olErroreFermo, piede.osErroreFermo);
  if (piede.oiNumErrori >= 1) {
    msTotaliNonAggiornati = piede.osErrori;
    mbTotaliConRighe = true;
    return;
  }
  // Each amount stored as its box would store it: with the decimals of the
  // DDT's currency.
  auto importo = [this](const vb::Currency& c) {
    const std::string testo = FC().MascheraNum(vb::Variant(c).ToDouble(), miNumDecMon,
        {.schemaIntero = "#,##^", .segnoDecimale = "0"});
    return FC().ValoreSql(vb::Variant(Numero(testo)), vb::vbCurrency);
  };
  std::string sql = "Update " + g.gsTabTest + " Set TotMerce = " + importo(piede.odTotMerce) +
                    ", TotSpese = " + importo(piede.odTotSpese) + ", TotIva = " + importo(piede.odTotIva) +
                    ", TotDocum = " + importo(piede.odTotFattura) + ", TotImpon = " + importo(piede.odTotImponibile) +
                    ", ImponRitAcc = " + importo(piede.odTotImpRitAcc);
  if (vb::UgualeTesto(msCalcolaPeso, "S"))
    sql += ", Peso = " + FC().ValoreSql(vb::Variant(Numero(TestoPeso())), vb::vbDouble);
  if (vb::UgualeTesto(msRicalcColli, "Q") || vb::UgualeTesto(msRicalcColli, "C")) {
    const vb::Variant colli = CalcTotColli();
    // Its failure was shown: the commit does not go through without it.
    if (colli.IsEmpty()) vb::Solleva(vb::ErrChiamataNonValida, messaggi::Testo(MsgDdtTest::ColliNonCalcolati));
    sql += ", Colli = " + FC().ValoreSql(vb::Variant(Numero(vb::TestoOVuoto(colli))), vb::vbDouble);
  }
  sql += " Where Anno = " + anno + " And NumRif = " + numRif;
  g.goDbAzienda->EseguiSql(g.gsConnAzienda, sql);
  mbTotaliConRighe = true;
}

void frmDdtTest::RimostraMemorizzato() {
  if (!HaBarra()) return;
  barre::BarraRecord& barra = ogComPag();
  const vb::Variant msgAnn = barra.LeggiVarBarra("MsgAnn", 12);
  barra.ScriviVarBarra("MsgAnn", 12, vb::Variant("N"));
  try {
    ButtonComando("Annulla");
  } catch (...) {
    barra.ScriviVarBarra("MsgAnn", 12, msgAnn);
    throw;
  }
  barra.ScriviVarBarra("MsgAnn", 12, msgAnn);
}

void frmDdtTest::AggTotali(bool pbSoloImpRitAcc) {
  auto rimaschera = [this](ui::Controllo& c) {
    const std::string prima = c.Text();
    const double valore = Numero(prima);
    const std::string dopo = FC().MascheraNum(valore, miNumDecMon, {.schemaIntero = "#,##^", .segnoDecimale = "0"});
    if (dopo == prima) return;
    c.SetText(dopo);
    // The amount the bar showed, only written with the currency's decimals,
    // is no change of the record.
    if (!HaBarra()) return;
    for (barre::CampoBarra& campo : ogComPag().Campi())
      if (campo.ctl == &c && campo.mostrato == prima && Numero(dopo) == valore) campo.mostrato = dopo;
  };
  if (!pbSoloImpRitAcc) {
    for (int n : {kTotDocum, kTotImpon, kTotIva, kTotMerce, kTotSpese}) rimaschera(lab(n));
    MostraTotMon();
  }
  rimaschera(txt(kImponRitAcc));
  rimaschera(lab(kImponRitAcc));
}

void frmDdtTest::MostraTotMon() {
  const Globali& g = G();
  const bool stessa = vb::UgualeTesto(txt(kMoneta).Text(), g.gsMonetaDitta);
  std::string motivo;
  if (!stessa) {
    // A currency without a usable rate (none typed yet, or 0) has no total
    // to show: the conversion refuses it. Leaving the rate field must not
    // fail for that, so the total stays empty and the status bar says why.
    std::string testo;
    const double cambio = Numero(txt(kCambio).Text());
    try {
      double lire = 0, euro = 0, doc = 0;
      const double tot = AziendaUtil::ConvLireEuro({.pvImporto = Numero(lab(kTotDocum).Caption()), .pvCambio = cambio,
                                                    .pvOper = msMonOper, .pvMoneta = txt(kMoneta).Text(),
                                                    .pdLire = lire, .pdEuro = euro, .pdImpDoc = doc, .pbArrLire = true,
                                                    .pbArrEuro = true, .pbArrDoc = true, .pbTabLire = false,
                                                    .pbTabEuro = false, .psTipo = "E", .psLato = "E",
                                                    .pvDaArrotondato = false});
      testo = FC().MascheraNum(tot, g.giNumDecMoneta, {.schemaIntero = "#,##^", .segnoDecimale = "0"});
    } catch (const vb::Errore& e) {
      motivo = cambio == 0 ? messaggi::Testo(MsgDdtTest::MancaCambio) : e.Description();
    }
    lab(kTotaleMonRif).SetCaption(testo);
  }
  if (ui::Controllo* c = Trova("label1", kTotaleMonRif)) c->SetVisible(!stessa);
  lab(kTotaleMonRif).SetVisible(!stessa);
  // The message belongs to the rate field: it goes when that field is left
  // with another rate, or here once the total is shown again (or needs no
  // rate).
  // Its own message is known by its words before the reason.
  if (!motivo.empty())
    MessaggioCampo(kCambio, messaggi::Testo(MsgDdtTest::TotMonNonCalcolato, {motivo}));
  else if (miCampoMessaggio == kCambio &&
           msMessaggioCampo.starts_with(messaggi::Testo(MsgDdtTest::TotMonNonCalcolato, {""})))
    TogliMessaggioCampo(kCambio);
}

void frmDdtTest::MostraRitAcc() {
  const double perc = FC().ValDouble(vb::Variant(txt(kPercRitAcc).Text()));
  if (FunVarie::ArrotConfronta(perc, 0.0, -8) == 0) {
    lab(kImponRitAcc).SetCaption("");
    return;
  }
  // The routine may replace the base by its share: it works on a copy.
  vb::Currency base = vb::Currency::FromDouble(FC().ValDouble(vb::Variant(txt(kImponRitAcc).Text())));
  const double importo = ComLock::CalcImportoRit(base, perc, miNumDecMon);
  const double arr = FC().Arrotonda(importo, {.esponente = -miNumDecMon});
  if (FunVarie::ArrotConfronta(arr, 0.0, -8) == 0) {
    lab(kImponRitAcc).SetCaption("");
    return;
  }
  const std::string maschera =
      msMascImpMon.empty() ? FC().MascheraNum(0, miNumDecMon,
          {.segnaposto = "0", .soloMaschera = true, .schemaIntero = "#,##0"}) : msMascImpMon;
  lab(kImponRitAcc).SetCaption(FC().Formatta(arr, maschera));
}
