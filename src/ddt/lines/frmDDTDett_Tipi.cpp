// What this terminal may not touch, and the fields the level rows lock:
// on a terminal barred from price entry the data pages are disabled but for
// the article, its description, the quantity and the packages; a line whose
// quantities come from several level rows has its quantity, price and
// discount fields locked.
#include <string>

#include "common/Globali.h"
#include "ddt/lines/frmDDTDett.h"
#include "ddt/lines/frmDDTDett_Util.h"
#include "platform/linguaggio/Testo.h"

using namespace DettUtil;

void frmDDTDett::DisabCampiTerminale() {
  for (const auto& c : Controlli()) {
    // Only what sits straight on a data page: a picture box there goes off
    // as a whole and what is inside it keeps its own state.
    const ui::Controllo* cont = c->Container();
    if (!cont || !Uguale(cont->Name(), "picdati")) continue;
    if (c->tipo() == ui::Tipo::Label) continue;
    if (Uguale(c->Name(), "txt")) {
      const int n = c->Index();
      if (n == kArticolo || n == kDescrMostrata || n == kQta || n == kColli) continue;
    }
    c->SetEnabled(false);
  }
}

void frmDDTDett::DisCampiLiv(bool pbAbilDisab) {
  // The order of the legacy form (the price fields, then the discounts
  // from the customer's on, then unit and factor).
  static const struct {
    const char* nome;
    int n;
  } kCampi[] = {{"txt", kQta},         {"txt", kColli},     {"txt", kValUnitario},  {"ComHlp", kValUnitario},
                {"txt", kValTotale},   {"txt", kScontoCli}, {"txt", kScontoTab},    {"txt", kScontoArt},
                {"txt", kScontoQuant}, {"txt", kScontoTot}, {"ComHlp", kScontoTot}, {"txt", kUM},
                {"ComHlp", kUM},       {"txt", kFatCon}};
  for (const auto& k : kCampi) C(k.nome, k.n).SetEnabled(pbAbilDisab);
  mbCampiLivAbil = pbAbilDisab;
  // Enabling them again must not give prices back to a barred terminal.
  if (G().gbDisabTermPrz) DisabCampiTerminale();
}

void frmDDTDett::LivQtaDef() {
  if (Vuoto(txt(kGruppoLiv1).Text()) || Vuoto(txt(kGruppoLiv2).Text()) || !Vuoto(txt(kQta).Text())) return;
  txt(kQta).SetText(Vuoto(G().gsQtaDef) ? std::string("1") : G().gsQtaDef);
}
