// Price list, currency and exchange rate, and the payment condition: each
// decode and, for a changed code, what it brings into the header.
#include "common/AziendaUtil.h"
#include "common/FunVarie.h"
#include "common/Globali.h"
#include "common/frmMsgCom.h"
#include "ddt/header/frmDdtTest.h"
#include "ddt/header/frmDdtTest_Messaggi.h"
#include "fiscal/DichIntenti.h"
#include "lots/UtilLotto.h"
#include "platform/aiuti/AiutiDecodifica.h"
#include "platform/dati/GestRecordset.h"
#include "platform/funzioni/Confronti.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Testo.h"
#include "services/Impostazioni.h"
#include "platform/linguaggio/Formati.h"

namespace {

// The header's field numbers by name, for the helpers outside the window.
using enum CampiTest::Campo;

using vb::FC;

using vb::Vuoto;

void AbilitaCambio(const ui::Form& f, bool abil) {
  if (ui::Controllo* t = f.Trova("txt", kCambio)) t->SetEnabled(abil);
  if (ui::Controllo* b = f.Trova("ComHlp", kCambio)) b->SetEnabled(abil);
}

}  // namespace

void frmDdtTest::MostraListino(bool pbModif, bool pbFaiHelp) {
  std::vector<vb::Variant> v{vb::Variant("moneta"), vb::Variant("ivato"), vb::Variant("Sconto"),
                             vb::Variant("ScoSomSost")};
  const vb::Variant r =
      AziendaUtil::DecodCodice("Listino", txt(kListino), &lab(kListino), {.campi = &v, .aiuto = pbFaiHelp});
  // Only a list that exists brings anything; no list at all is a choice
  // too (the decode finds nothing to read for an empty code).
  if (r.ToInt() != -1 && !Vuoto(txt(kListino).Text())) return;
  if (!HaBarra() || !pbModif) return;
  const int16_t modo = ogComPag().oiFlagOpe();
  if (modo == 0) return;
  v.resize(4);
  ui::Controllo& listino = txt(kListino);
  ui::Controllo& moneta = txt(kMoneta);
  const long errore = G().glColoreErrore;
  if (Vuoto(listino.Text())) {
    if (modo == 2) {
      txt(kPrezziIvati).SetText("N");
      msListIvato = "N";
    }
    msScontoListino.clear();
    msScoSomSost = "S";
    msMonetaListino.clear();
    if (moneta.BackColor() == errore) MostraMoneta(true, true, false, false);
  } else {
    const std::string ivato = vb::UCase(vb::TestoOVuoto(v[1]));
    if (modo == 2) {
      txt(kPrezziIvati).SetText(ivato);
      msListIvato = ivato;
    } else if (!vb::UgualeTesto(ivato, txt(kPrezziIvati).Text())) {
      // The prices of a stored DDT were entered with or without VAT: the
      // list must agree, the flag is not turned round under the lines.
      listino.SetBackColor(errore);
      MessaggioCampo(kListino, messaggi::Testo(MsgDdtTest::ListinoIvatoNonCongruente));
    }
    msScontoListino = vb::TestoOVuoto(v[2]);
    msScoSomSost = vb::TestoOVuoto(v[3]);
    msMonetaListino = vb::TestoOVuoto(v[0]);
  }
  // A new DDT takes the list's currency; a stored one keeps its own, which
  // the currency decode then checks against the list.
  if (moneta.BackColor() == errore ||
      (!Vuoto(listino.Text()) && !vb::UgualeTesto(msMonetaListino, moneta.Text()))) {
    if (modo == 2) moneta.SetText(msMonetaListino);
    MostraMoneta(true, true, false, false);
  }
  AggNonText();
}

void frmDdtTest::MostraMoneta(bool pbModif, bool pbMostraCambio, bool pbDataOggi, bool pbFaiHelp) {
  std::vector<vb::Variant> v{vb::Variant("NumDec"), vb::Variant("NumDecGest"), vb::Variant("Operatore"),
                             vb::Variant("Cee")};
  const vb::Variant r =
      AziendaUtil::DecodCodice("Moneta", txt(kMoneta), &lab(kMoneta), {.campi = &v, .aiuto = pbFaiHelp});
  if (r.ToInt() == 0) return;
  if (!HaBarra() || ogComPag().oiFlagOpe() == 0 || !pbModif) return;
  v.resize(4);
  ui::Controllo& moneta = txt(kMoneta);
  const Globali& g = G();
  const std::string codice = moneta.Text();
  // The box turns red with its reason on the status bar: the save refuses
  // it with the same words, and the rate of this currency is not read (the
  // one shown is the previous currency's).
  if (const std::string motivo = MonetaDiversaDalListino(); !motivo.empty()) {
    moneta.SetBackColor(g.glColoreErrore);
    MessaggioCampo(kMoneta, motivo);
  } else if (moneta.BackColor() != g.glColoreErrore) {
    TogliMessaggioCampo(kMoneta);
  }
  const bool cee = vb::UgualeTesto(vb::TestoOVuoto(v[3]), "S");
  // Any colour but the error one is a valid currency: the field may show
  // the focus colour or the company's own background.
  if (moneta.BackColor() != g.glColoreErrore && !vb::Trim(codice).empty()) {
    msMonOper = vb::TestoOVuoto(v[2]);
    miNumDecMon = FC().ValInt(v[0], true, true);
    msMascImpMonPers = FC().MascheraNum(0, miNumDecMon, {.soloMaschera = true});
    msMascImpMon = FC().MascheraNum(0, miNumDecMon, {.segnaposto = "0", .soloMaschera = true, .schemaIntero = "#,##0"});
    miNumDecMonGes = FC().ValInt(v[1], true, true);
    msMascPrzMonPers = FC().MascheraNum(0, miNumDecMonGes, {.soloMaschera = true});
    msMascPrzMon = FC().MascheraNum(0, miNumDecMonGes,
        {.segnaposto = "0", .soloMaschera = true, .schemaIntero = "#,##0"});
    if (pbMostraCambio) MostraCambioMoneta(pbDataOggi);
    AggTotali(false);
    // A currency of the union has no rate to type.
    if (cee) {
      AbilitaCambio(*this, false);
      return;
    }
  }
  if (!cee) AbilitaCambio(*this, true);
}

std::string frmDdtTest::MonetaDiversaDalListino() {
  const Globali& g = G();
  const std::string listino = vb::Trim(msMonetaListino);
  const std::string codice = txt(kMoneta).Text();
  if (listino.empty() || vb::UgualeTesto(listino, codice)) return {};
  // A lira list may be used in a euro DDT and a euro list in a lira DDT.
  if ((vb::UgualeTesto(listino, g.gsCodLira) && vb::UgualeTesto(codice, g.gsCodEuro)) ||
      (vb::UgualeTesto(listino, g.gsCodEuro) && vb::UgualeTesto(codice, g.gsCodLira)))
    return {};
  return messaggi::Testo(MsgDdtTest::MonetaDiversaDalListino, {listino});
}

void frmDdtTest::MostraCambioMoneta(bool pbDataOggi) {
  ui::Controllo& data = txt(kDataRif);
  vb::Variant quando = vb::Variant(G().gtDataLavoro);
  if (!pbDataOggi && data.BackColor() != G().glColoreErrore && !FC().Vuoto(vb::Variant(data.Text()))) {
    const vb::Variant d = FC().ValData(vb::Variant(data.Text()), true);
    if (d.IsDate()) quando = d;
  }
  vb::Variant dataCambio;
  const vb::Variant r =
      AziendaUtil::LeggiCambio(txt(kMoneta).Text(), quando, txt(kCambio), dataCambio, "#,###.^^^^^^", true, false);
  if (!r.ToBool()) txt(kCambio).SetText("");
  if (ui::Controllo* l = Trova("lab", kCambio)) {
    const bool nessuna = !dataCambio.IsDate() || dataCambio.ToDate().Year() <= 100;
    l->SetCaption(nessuna ? std::string() : FC().Formatta(dataCambio, "dd/mm/yyyy"));
  }
}
void frmDdtTest::MostraPagamento(bool pbModif, bool pbFaiHelp) {
  std::vector<vb::Variant> v{vb::Variant("Sconto"), vb::Variant("NotaFissa")};
  // A payment that does not exist brings the empty values of the decode.
  AziendaUtil::DecodCodice("Pagamento", txt(kPagamento), &lab(kPagamento), {.campi = &v, .aiuto = pbFaiHelp});
  if (!pbModif) return;
  v.resize(2);
  txt(kScontoPag).SetText(v[0].IsMissing() ? std::string() : vb::TestoCampo(v[0]));
  const std::string nota = vb::TestoOVuoto(v[1]);
  ui::Controllo& nota3 = txt(kNumNota3);
  // Only the previous payment's own note is taken out: a note the user
  // typed stays.
  const bool notaPrecedente = vb::UgualeTesto(nota3.Text(), msNotaFissaPag);
  if (Vuoto(nota)) {
    if (notaPrecedente) nota3.SetText("");
  } else {
    dati::GestRecordset rs;
    const std::string k = rs.ApriRecordset(*G().goDbAzienda, G().gsConnAzienda, "",
                                           "Select SuEvasione from NoteFisse Where NotaFissa = " +
                                               FC().ValoreSql(vb::Variant(nota), vb::vbString));
    try {
      if (!rs.NessunRecord(k)) {
        // A note printed only on evasion belongs to the invoice, not here.
        if (vb::UgualeTesto(vb::TestoOVuoto(rs.LeggiCampo(k, "SuEvasione")), "N"))
          nota3.SetText(nota);
        else if (notaPrecedente)
          nota3.SetText("");
      }
    } catch (...) {
      rs.ChiudiRecordset(k);
      throw;
    }
    rs.ChiudiRecordset(k);
  }
  msNotaFissaPag = nota;
}
