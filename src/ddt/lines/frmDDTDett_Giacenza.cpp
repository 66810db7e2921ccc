// Stock and availability of the line's article beside the quantity: the
// document's warehouse and, when other counted warehouses hold the article,
// the total over them; a red warning when the line would take the stock
// below zero or below the article's minimum. Stock is only read here (the
// progressives of ArticoliProg): a DDT reaches them when it is printed, so
// the warnings weigh the stock against the line being entered.
#include <string>
#include <vector>

#include "common/AziendaUtil.h"
#include "common/FunVarie.h"
#include "common/Globali.h"
#include "ddt/lines/frmDDTDett.h"
#include "ddt/lines/frmDDTDett_Util.h"
#include "platform/linguaggio/Numeri.h"
#include "platform/linguaggio/Testo.h"

using namespace DettUtil;

namespace {

void Carattere(ui::Controllo& c, const char* nome) {
  ui::Carattere f = c.Font();
  f.Name = nome;
  c.SetFont(f);
}

}  // namespace

void frmDDTDett::MostraDispGiac() {
  const Globali& g = G();
  const std::string articolo = txt(kArticolo).Text();
  // The single level row of the line, when levels are managed; else every
  // level row of the article.
  vb::Variant liv1 = vb::Null, liv2 = vb::Null;
  if (Uguale(g.gsGesTaglie, "S") && !Vuoto(txt(kGruppoLiv1).Text()) && !Vuoto(txt(kGruppoLiv2).Text())) {
    liv1 = vb::Variant(txt(kGruppoLiv1).Text());
    liv2 = vb::Variant(txt(kGruppoLiv2).Text());
  }
  ui::Controllo& avviso = label1(kMarcaGiacNegativa);
  const double qta = FC().ValDouble(vb::Variant(txt(kQta).Text()));
  double giacPropria = 0;
  if (miAnnoMag < 1) {
    lab(kDisponibilita).SetCaption("");
    lab(kGiacenza).SetCaption("");
    avviso.SetVisible(false);
  } else {
    vb::Variant dispPropria, giacPropriaV, dispTot, giacTot;
    AziendaUtil::CalcGiacenza({.psArticolo = articolo, .piAnno = miAnnoMag, .pvMagazzino = vb::Variant(osMagazzino),
                               .pvLiv1 = liv1, .pvLiv2 = liv2, .pvDisp = &dispPropria, .pvGiac = &giacPropriaV});
    AziendaUtil::CalcGiacenza({.psArticolo = articolo, .piAnno = miAnnoMag, .pvLiv1 = liv1, .pvLiv2 = liv2,
                               .pvDisp = &dispTot, .pvGiac = &giacTot});
    const double dO = FC().ValDouble(dispPropria);
    giacPropria = FC().ValDouble(giacPropriaV);
    double dT = FC().ValDouble(dispTot), gT = FC().ValDouble(giacTot);
    // Warehouses whose stock does not count; "*" stands for the document's
    // own, which is taken off at most once.
    bool propriaEsclusa = false;
    if (!osMagaNoGiac.empty()) {
      std::vector<std::string> voci;
      const long quante = FC().Dividi(osMagaNoGiac, ",", voci);
      for (long i = 1; i <= quante; ++i) {
        const std::string voce = vb::Trim(voci[static_cast<size_t>(i)]);
        // The "," that ends the list leaves an empty item: it names no
        // warehouse (asked as one, it would be all of them).
        if (voce.empty()) continue;
        if (Uguale(voce, osMagazzino) || voce == "*") {
          if (!propriaEsclusa) {
            dT -= dO;
            gT -= giacPropria;
            propriaEsclusa = true;
          }
        } else {
          vb::Variant d, gi;
          AziendaUtil::CalcGiacenza({.psArticolo = articolo, .piAnno = miAnnoMag, .pvMagazzino = vb::Variant(voce),
                                     .pvLiv1 = liv1, .pvLiv2 = liv2, .pvDisp = &d, .pvGiac = &gi});
          dT -= FC().ValDouble(d);
          gT -= FC().ValDouble(gi);
        }
      }
    }
    // Own figure alone, or own " / " the counted total when a counted
    // warehouse other than the own holds something.
    auto mostra = [&](ui::Controllo& l, double propria, double esclusa, double totale) {
      Carattere(l, "MS Sans Serif");
      if (FunVarie::ArrotConfronta(propria, esclusa + totale, -8) != 0) {
        const std::string testo =
            vb::TestoDecimale(propria) + " / " + vb::TestoDecimale(FC().Arrotonda(totale,
                {.esponente = -g.giNumDecQtaMag}));
        l.SetCaption(testo);
        if (vb::Len(testo) > 10) Carattere(l, "MS Serif");
      } else {
        l.SetCaption(vb::TestoDecimale(propria));
      }
    };
    mostra(lab(kDisponibilita), dO, propriaEsclusa ? dO : 0, dT);
    mostra(lab(kGiacenza), giacPropria, propriaEsclusa ? giacPropria : 0, gT);

    const bool segnala = Uguale(osSegnalGiac, "B") || Uguale(osSegnalGiac, "S");
    if (giacPropria - qta < 0 && segnala && Vuoto(osStato)) {
      avviso.SetCaption(messaggi::Testo(MsgDDTDett::EtichGiacNegativa));
      avviso.SetVisible(true);
      if (Uguale(msSegnSottoScorta, "S")) FunVarie::Suona();
    } else {
      avviso.SetVisible(false);
    }
  }
  // Below the minimum: only for articles without levels, and only while
  // something is left.
  if (Vuoto(osStato) && Uguale(msSegnSottoScorta, "S") && giacPropria - qta > 0 && osLivGruppo1.empty() &&
      osLivGruppo2.empty()) {
    const double minima = FC().ValDouble(AziendaUtil::LeggiScortaMin(articolo, vb::Variant(osMagazzino)));
    if (giacPropria - qta < minima) {
      avviso.SetCaption(messaggi::Testo(MsgDDTDett::EtichSottoscorta, {vb::TestoDecimale(minima)}));
      avviso.SetVisible(true);
      FunVarie::Suona();
    }
  }
}
