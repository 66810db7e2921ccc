// How the discount sources of a line (price list, header customer
// discount, quantity rule, table rule) fill its four discount fields.
#include "common/AziendaUtil.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Testo.h"
#include "services/UtilDocFattGest.h"

namespace UtilDocFattGest {

namespace {

using vb::UgualeTesto;

// Tells whether a discount field may be written: a field that already holds text is kept unless
// the caller forces it.
bool Libero(const std::string& campo, bool pbForza) { return pbForza || vb::Trim(campo).empty(); }

// A rule's price as the unit-price box shows it.
std::string TestoPrezzo(double prezzo, int16_t decimali) {
  return vb::FunzioniComuni::Istanza().MascheraNum(vb::Variant(prezzo), decimali,
      {.schemaIntero = "#,##0", .segnoDecimale = "0"});
}

}  // namespace

// Fills one discount field from a base discount and a mode: 0 or N takes the base alone, M merges
// base and rule, S takes the rule alone, and other modes empty the field.
void ApplicaModoSconto(FormPrezzo& pfrmForm, std::string& ptxtCampo, std::string& psScontoBase,
                       std::string& psModo1, std::string& psSconto1, std::string& psModo2,
                       std::string& psSconto2) {
  // The window's price search refreshes the mode and discount passed as
  // psModo1 and psSconto1: they are read only after it.
  if (UgualeTesto(psModo1, "N")) pfrmForm.CercaPrezzo();
  // Mode L hands the decision to the second pair. A second mode of N then means the base discount,
  // with no further search.
  const bool documento = UgualeTesto(psModo1, "L");
  const std::string& modo = documento ? psModo2 : psModo1;
  const std::string& sconto = documento ? psSconto2 : psSconto1;
  if (modo == "0" || UgualeTesto(modo, "N"))
    ptxtCampo = psScontoBase;
  else if (UgualeTesto(modo, "M"))
    ptxtCampo = AziendaUtil::UnisciSconti({psScontoBase, sconto});
  else if (UgualeTesto(modo, "S"))
    ptxtCampo = sconto;
  else
    ptxtCampo.clear();
}

// The members of p refer to the caller's fields, so each step sees what the one before wrote:
// article discount, customer discount, quantity rule, then table rule.
void ApplicaSconti(const ParApplicaSconti& p) {
  if (p.pbScontoArt && Libero(p.ptxtScoArt, p.pbForza))
    ApplicaModoSconto(p.pfrmForm, p.ptxtScoArt, p.psScoArt, p.psModLis, p.psScoLis, p.psModLisDoc, p.psScoLisDoc);

  // The old quantity and table discounts are copied before the fields are cleared, because the
  // rule searches receive them as the previous discount.
  const std::string qtaPrec = p.ptxtScoQta;
  p.ptxtScoQta.clear();
  const std::string tabPrec = p.ptxtScoTab;
  if (Libero(p.ptxtScoTab, p.pbForza)) p.ptxtScoTab.clear();

  if (UgualeTesto(p.psModLis, "Q") || UgualeTesto(p.psModLis, "P")) {
    // A promotion price takes no quantity or table discount; the customer
    // discount stays only where the promotion allows it.
    if (Libero(p.ptxtScoCli, p.pbForza)) p.ptxtScoCli = UgualeTesto(p.psModLis, "P") ? std::string() : p.psScoCliTes;
    // This exit skips both rule searches, so a reduction still at -2 is set to 0 here.
    if (p.pdRidTab == -2) p.pdRidTab = 0;
    if (p.pdRidQta == -2) p.pdRidQta = 0;
    return;
  }

  // Written before the rules are applied, since a quantity or table rule may clear it again.
  if (Libero(p.ptxtScoCli, p.pbForza)) p.ptxtScoCli = p.psScoCliTes;

  // Runs before the mode is tested below, so that a mode written back by the search is the one
  // that counts.
  if (UgualeTesto(p.psModQta, "N"))
    RicScontoQta({.psArticolo = p.psArticolo, .pvQta = p.pvQta, .psMoneta = p.psMoneta, .pdPrezzo = p.pdPrzQta,
                  .psModo = p.psModQta, .psSconto = p.psScoQta, .psScontoPrec = qtaPrec, .psIntTipo = p.psIntTipo,
                  .psIntest = p.psIntest, .psCategoria = p.psCategoria, .psArtGruppo = p.psArtGruppo,
                  .psArtSottoGru = p.psArtSottoGru, .psTabSconti = p.psTabSconti, .pdPercRidProvv = p.pdRidQta});

  // Stays -1 while no quantity rule applies; 0 tells the table step to leave the price alone.
  int16_t senzaQta = -1;
  if (!UgualeTesto(p.psModQta, "T")) {
    p.ptxtScoQta = p.psScoQta;
    // A rule price of 0 leaves the price box as it is.
    if (p.pdPrzQta > 0) p.ptxtPrezzo = TestoPrezzo(p.pdPrzQta, p.piNumDecGes);
    // Any quantity rule removes the article discount. Mode 1 also removes the customer discount,
    // mode 2 the table discount, and mode 3 both; 2 and 3 end here, without a table rule.
    p.ptxtScoArt.clear();
    if (p.psModQta == "1" || p.psModQta == "3") p.ptxtScoCli.clear();
    if (p.psModQta == "2" || p.psModQta == "3") {
      p.ptxtScoTab.clear();
      return;
    }
    senzaQta = 0;
  }

  // A table discount already in the field is kept, and the table rule is then not applied at all,
  // price included.
  if (Libero(p.ptxtScoTab, p.pbForza))
    ApplicaScontiTab({.psArticolo = p.psArticolo, .psMoneta = p.psMoneta, .ptxtScoCli = p.ptxtScoCli,
                      .ptxtScoArt = p.ptxtScoArt, .pdPrzTab = p.pdPrzTab, .psModTab = p.psModTab,
                      .ptxtScoTab = p.ptxtScoTab, .psScoTab = p.psScoTab, .psScoTabPrec = tabPrec,
                      .ptxtPrezzo = p.ptxtPrezzo, .piNumDecGes = p.piNumDecGes, .psIntest = p.psIntest,
                      .psIntTipo = p.psIntTipo, .psCategoria = p.psCategoria, .psArtGruppo = p.psArtGruppo,
                      .psArtSottoGru = p.psArtSottoGru, .psTabSconti = p.psTabSconti, .piSenzaQta = senzaQta,
                      .pdRidTab = p.pdRidTab});
}

// Applies the table rule to the fields as the quantity step left them; mode N searches for the
// rule first.
void ApplicaScontiTab(const ParApplicaScontiTab& a) {
  if (UgualeTesto(a.psModTab, "N"))
    RicScontoTab({.psArticolo = a.psArticolo, .psMoneta = a.psMoneta, .pdPrezzo = a.pdPrzTab, .psModo = a.psModTab,
                  .psSconto = a.psScoTab, .psScontoPrec = a.psScoTabPrec, .psIntest = a.psIntest,
                  .psIntTipo = a.psIntTipo, .psCategoria = a.psCategoria, .psArtGruppo = a.psArtGruppo,
                  .psArtSottoGru = a.psArtSottoGru, .psTabSconti = a.psTabSconti, .pdPercRidProvv = a.pdRidTab});
  // Mode T leaves the price and all the discounts untouched.
  if (UgualeTesto(a.psModTab, "T")) return;
  a.ptxtScoTab = a.psScoTab;
  // A quantity rule's price is never overridden by a table rule's price.
  if (a.pdPrzTab > 0 && a.piSenzaQta == -1) a.ptxtPrezzo = TestoPrezzo(a.pdPrzTab, a.piNumDecGes);
  // S removes both the customer and the article discount, A just the customer one, C just the
  // article one.
  if (UgualeTesto(a.psModTab, "S") || UgualeTesto(a.psModTab, "A")) a.ptxtScoCli.clear();
  if (UgualeTesto(a.psModTab, "S") || UgualeTesto(a.psModTab, "C")) a.ptxtScoArt.clear();
}

}  // namespace UtilDocFattGest
