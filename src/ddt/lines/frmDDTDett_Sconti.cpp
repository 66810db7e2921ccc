// The line's discount chain and promotions: the four discount fields from
// the shared discount rules, the chain that joins them (with the payment
// discount when the header applies it on the lines), its equivalent single
// percentage, and the agents' commissions reduced for it.
#include <string>
#include <vector>

#include "common/AziendaUtil.h"
#include "common/Comuni_Messaggi.h"
#include "common/Globali.h"
#include "common/frmMsgCom.h"
#include "ddt/lines/frmDDTDett.h"
#include "ddt/lines/frmDDTDett_Messaggi.h"
#include "ddt/lines/frmDDTDett_Util.h"
#include "platform/dati/GestRecordset.h"
#include "services/UtilDocFattGest.h"

using namespace DettUtil;

namespace {

// The discount rules re-read the list price through the window's price
// search, by name, as they do for every window that prices a line.
class PrezzoPerNome final : public UtilDocFattGest::FormPrezzo {
 public:
  explicit PrezzoPerNome(frmDDTDett& f) : f_(f) {}
  void CercaPrezzo() override {
    std::vector<vb::Variant> nessuno;
    f_.ChiamaPerNome("CercaPrezzo", nessuno);
  }

 private:
  // Held by reference, so the object must not outlive the window; ElaboraSconti builds it on its
  // own stack for a single call.
  frmDDTDett& f_;
};

// A field whose text would not change is not written, so nothing that hangs on SetText runs for
// it.
void Scrivi(ui::Controllo& c, const std::string& testo) {
  if (c.Text() != testo) c.SetText(testo);
}

}  // namespace

// The discount rules work on local copies of the fields, the results are written back, and
// CalcScontoTot then builds the chain from them. pbRicalcSconti forces the rules, pbAggPrezzi asks
// for the price afterwards, and pbRicalcLivQta counts only while the price is suspended.
void frmDDTDett::ElaboraSconti(bool pbAzzSconti, bool pbAggPrezzi, bool pbRicalcSconti, bool pbRicalcLivQta) {
  if (PrezzoSospeso()) {
    // With the price suspended, a caller that did not ask for the quantity levels leaves the
    // fields and the remembered rules untouched.
    if (!pbRicalcLivQta) return;
    // Levels still incomplete: no quantity rule until the quantity is known.
    osModScontoQta = "T";
    osScontoQta.clear();
  }
  // Has to precede the reads below, or the rules would start from the old discounts.
  if (pbAzzSconti) SbiancaSconti();

  std::string cli = txt(kScontoCli).Text(), art = txt(kScontoArt).Text(), qta = txt(kScontoQuant).Text(),
              tab = txt(kScontoTab).Text();
  std::string prezzo = txt(kValUnitario).Text();
  const std::string articolo = txt(kArticolo).Text();
  PrezzoPerNome forma(*this);
  UtilDocFattGest::ApplicaSconti({.pfrmForm = forma, .ptxtScoCli = cli, .ptxtScoArt = art, .ptxtScoQta = qta,
                                  .ptxtScoTab = tab, .ptxtPrezzo = prezzo, .psArticolo = articolo,
                                  .pvQta = vb::Variant(txt(kQta).Text()), .psMoneta = osMoneta, .pdPrzQta = odQtaPrezzo,
                                  .psModQta = osModScontoQta, .psScoQta = osScontoQta, .pdPrzTab = odTabPrezzo,
                                  .psModTab = osModScontoTab, .psScoTab = osScontoTab, .psScoArt = osArtSconto,
                                  .psModLis = osArtLisModSconto, .psScoLis = osArtLisSconto,
                                  .psModLisDoc = osListModSconto, .psScoLisDoc = osListSconto,
                                  .psScoCliTes = osScontoClie, .piNumDecGes = oiNumDecMonGes, .psIntest = osIntest,
                                  .psIntTipo = osIntTipo, .psCategoria = osCategoria, .psArtGruppo = osArtGruppo,
                                  .psArtSottoGru = osArtSottoGru, .psTabSconti = osTabSconti, .pbForza = pbRicalcSconti,
                                  .pbScontoArt = true, .pdRidTab = mdPercRidProvvTab, .pdRidQta = mdPercRidProvvQta});
  // CalcScontoTot reads the fields, not these locals, so all of them are written back before it
  // runs.
  Scrivi(txt(kScontoCli), cli);
  Scrivi(txt(kScontoArt), art);
  Scrivi(txt(kScontoQuant), qta);
  Scrivi(txt(kScontoTab), tab);
  Scrivi(txt(kValUnitario), prezzo);
  CalcScontoTot(pbAggPrezzi);
}

// The customer discount goes back to osScontoClie instead of blank; the unit price is not touched.
void frmDDTDett::SbiancaSconti() {
  for (int n : {kScontoArt, kScontoQuant, kScontoTab, kScontoTot}) txt(n).SetText("");
  txt(kScontoCli).SetText(osScontoClie);
}

void frmDDTDett::CalcScontoTot(bool pbAggPrezzo) {
  if (Uguale(osCauzAttNoSconti, "S") && Uguale(msCauzioneArt, "S")) {
    // A deposit takes no discount.
    txt(kScontoTot).SetText("");
  } else {
    // Article, customer, quantity and table go in this order, blank ones included, with the
    // payment discount last.
    std::vector<vb::Variant> sconti = {txt(kScontoArt).Text(), txt(kScontoCli).Text(), txt(kScontoQuant).Text(),
                                       txt(kScontoTab).Text()};
    if (che(kFlScontoPag).Value() == 1 && obScontoPagInDet) sconti.emplace_back(osScontoPag);
    txt(kScontoTot).SetText(AziendaUtil::UnisciSconti(sconti));
  }
  MostraScontoTot(pbAggPrezzo, true);
}

// Works from the chain already in kScontoTot, so that field must be filled first. A chain in error
// is reported and coloured, and the price is still recalculated if asked, but the commissions keep
// their values.
void frmDDTDett::MostraScontoTot(bool pbAggPrezzo, bool pbAggProvvAge) {
  const Globali& g = G();
  bool errato = false;
  const double perc = AziendaUtil::CalcPercSconto({.psSconto = txt(kScontoTot).Text(), .pbErrore = errato,
                                                   .piNumDec = 6});
  lab(kScontoTot).SetCaption(vb::Variant(perc).ToString());
  if (errato) {
    MsgPannello(messaggi::Testo(MsgDDTDett::ScontoNonValido));
    txt(kScontoTot).SetBackColor(g.glColoreErrore);
  } else {
    txt(kScontoTot).SetBackColor(g.glColoreSfondo);
  }
  if (pbAggPrezzo) CalcPrezzo(0);
  // A chain in error reduces no commission either.
  if (!pbAggProvvAge || errato) return;
  // -2 is the mark AzzMemSconti leaves for a reduction not yet worked out; any other value is used
  // as it stands.
  if (mdPercRidProvvTab == -2) {
    // Only the table rule's commission reduction is wanted here.
    double prezzoTab = odTabPrezzo;
    // The rule gets copies of the price, mode and discount, so whatever it writes there is dropped
    // and only mdPercRidProvvTab is kept.
    std::string modoTab = osModScontoTab, scontoTab = osScontoTab;
    UtilDocFattGest::RicScontoTab({.psArticolo = txt(kArticolo).Text(), .psMoneta = osMoneta, .pdPrezzo = prezzoTab,
                                   .psModo = modoTab, .psSconto = scontoTab, .psScontoPrec = "", .psIntest = osIntest,
                                   .psIntTipo = osIntTipo, .psCategoria = osCategoria, .psArtGruppo = osArtGruppo,
                                   .psArtSottoGru = osArtSottoGru, .psTabSconti = osTabSconti,
                                   .pdPercRidProvv = mdPercRidProvvTab});
  }
  const std::string catena = txt(kScontoTot).Text();
  const vb::Variant rid = vb::Variant(oiRidPercAgenti);
  // Both commissions start from the msPercProvvArt rates, not from what the fields show, so
  // repeated calls do not add up: with a rate of 10 and a field already reduced to 8, the next
  // pass starts again from 10.
  txt(kPercProvv1).SetText(AziendaUtil::CalcProvvRidotta(catena, vb::Variant(msPercProvvArt1), rid, mdPercRidProvvTab,
                                                 mdPercRidProvvQta, osModScontoQta)
                       .ToString());
  txt(kPercProvv2).SetText(AziendaUtil::CalcProvvRidotta(catena, vb::Variant(msPercProvvArt2), rid, mdPercRidProvvTab,
                                                 mdPercRidProvvQta, osModScontoQta)
                       .ToString());
}

// Resets only the remembered rules; the discount fields on the page stay as they are until
// ElaboraSconti runs.
void frmDDTDett::AzzMemSconti() {
  osArtSconto.clear();
  osArtLisSconto.clear();
  osScontoQta.clear();
  osScontoTab.clear();
  osArtLisModSconto = "N";
  osModScontoQta = "N";
  osModScontoTab = "N";
  mdPercRidProvvTab = -2;
  mdPercRidProvvQta = -2;
}

// The reset comes first because it also clears osArtSconto, which is then read again from the
// article.
void frmDDTDett::AzzRicSconto() {
  AzzMemSconti();
  vb::Variant sconto;
  AziendaUtil::LeggiCampoDecod({.psTipo = "Articolo", .pvCodice = vb::Variant(txt(kArticolo).Text()),
                                .pvValore = sconto, .psCampo = "Sconto"});
  // A missing or null discount becomes an empty string, the same state the reset leaves.
  osArtSconto = sconto.IsNull() || sconto.IsEmpty() || sconto.IsMissing() ? std::string() : sconto.ToString();
}

// Only the existence of a promotion counts; nothing is read from its row. Both end dates are
// included: one running from 1 to 31 March still applies when osDataRif is 31 March.
void frmDDTDett::VerificaPromozione() {
  const Globali& g = G();
  const std::string data = FC().ValoreSql(vb::Variant(osDataRif), vb::vbDate);
  const std::string sql = std::string("Select top 1 * from ArtLisPromozioni") +
                          " Where Articolo = " + FC().ValoreSql(vb::Variant(txt(kArticolo).Text()), vb::vbString) +
                          " AND Listino = " + FC().ValoreSql(vb::Variant(txt(kListino).Text()), vb::vbString) +
                          " AND DataInizioProm <= " + data + " AND DataFineProm >= " + data +
                          " ORDER BY DataInizioProm Desc";
  dati::GestRecordset rs;
  const std::string k = rs.ApriRecordset(*g.goDbAzienda, g.gsConnAzienda, "", sql);
  const bool trovata = !rs.NessunRecord(k);
  // Closed before the question, so no recordset stays open while the user decides.
  rs.ChiudiRecordset(k);
  if (!trovata) return;
  // 1 is the first button, yes; any other answer leaves the line as it was.
  if (frmMsgCom::msgCom(messaggi::Testo(MsgDDTDett::LivelliInPromozione), messaggi::Testo(MsgComuni::ComSi),
                        messaggi::Testo(MsgComuni::ComNo)) != 1)
    return;
  // A promotional line takes no customer discount.
  txt(kPromozione).SetText("S");
  // The promotion is held in both a text field and a check box, which must be set together.
  che(kPromozione).SetValue(1);
  // The chain in kScontoTot is not rebuilt by this method; that is the work of CalcScontoTot.
  txt(kScontoCli).SetText("");
}
