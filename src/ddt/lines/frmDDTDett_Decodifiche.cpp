// The decoders of the line's coded fields: each writes the description
// beside its code and sets what the rest of the line reads of that code.
// None handles its own errors: they reach the caller's handler.
#include <string>
#include <vector>

#include "common/AziendaUtil.h"
#include "common/Globali.h"
#include "common/frmMsgCom.h"
#include "ddt/lines/frmDDTDett.h"
#include "ddt/lines/frmDDTDett_Messaggi.h"
#include "ddt/lines/frmDDTDett_Util.h"
#include "platform/ui/Griglia.h"
#include "services/Impostazioni.h"

using namespace DettUtil;

void frmDDTDett::MostraIva(bool pbFaiHelp) {
  std::vector<vb::Variant> campi{vb::Variant("Aliquota"), vb::Variant("IvaMargine")};
  AziendaUtil::DecodCodice("Iva", txt(kIva), &lab(kIva),
                           {.campi = &campi, .aiuto = pbFaiHelp, .ripristinaRiga = true, .griglia = &dbgRiga()});
  odPercIva = FC().ValDouble(campi[0]);
  osIva = txt(kIva).Text();
  if (!Vuoto(txt(kIva).Text()) && Uguale(osRegimeMargine, "S") && FC().Vuoto(campi[1], vb::vbDouble)) {
    const std::string testo = messaggi::Testo(MsgDDTDett::IvaSenzaMargine);
    frmMsgCom::msgCom(testo);
    MsgPannello(testo);
    txt(kIva).SetBackColor(G().glColoreErrore);
  }
}

void frmDDTDett::MostraUM(bool pbFaiHelp) {
  AziendaUtil::DecodCodice("ArtUm", txt(kUM), &lab(kUM),
                           {.aiuto = pbFaiHelp, .ripristinaRiga = true, .griglia = &dbgRiga()});
  // A manual article has one unit, whatever the side: the unit's exit then
  // finds the factor 1 for it.
  if (Vuoto(txt(kArticolo).Text())) msArtUM = msArtUMAcq = msArtUMVen = txt(kUM).Text();
}

void frmDDTDett::MostraCRicavi(bool pbModif, bool pbFaiHelp, const std::string& psTxtHelp) {
  std::vector<vb::Variant> campi{vb::Variant("CompGiornMens"), vb::Variant("CdcObblig"), vb::Variant("CDC")};
  // Goods accounts are ledger accounts (class 1).
  AziendaUtil::DecodCodice("Conto", txt(kContoRicavo), &lab(kContoRicavo),
                           {.chiave = vb::Variant("1"),
                            .campi = &campi,
                            .aiuto = pbFaiHelp,
                            .testoAiuto = psTxtHelp,
                            .ripristinaRiga = true,
                            .griglia = &dbgRiga()});
  msCompGiornMens = vb::TestoOVuoto(campi[0]);
  msCdcObblig = vb::TestoOVuoto(campi[1]);
  const bool obblig = Uguale(msCdcObblig, "S");
  auto& p = ogLinPag();
  const std::string& colCdc = NomeCampo(kCentroDiCosto);
  if (p.HaCampo(colCdc)) p.Campi(colCdc).oiObblig = obblig ? -1 : 0;
  if (obblig && pbModif) {
    // The account chosen now brings its cost centre, even an empty one.
    txt(kCentroDiCosto).SetText(vb::TestoOVuoto(campi[2]));
    MostraCentroDiCosto(false);
  }
}

void frmDDTDett::MostraCentroDiCosto(bool pbFaiHelp) {
  AziendaUtil::DecodCodice("CentroDiCosto", txt(kCentroDiCosto), &lab(kCentroDiCosto),
                           {.aiuto = pbFaiHelp, .ripristinaRiga = true, .griglia = &dbgRiga()});
}

void frmDDTDett::MostraBeneUsato() {
  AziendaUtil::DecodTabella("BeniUsati", "BeneUsato", txt(kBeneUsato), &lab(kBeneUsato), 0, 0, vb::Variant(""),
                            "Descrizione");
}

void frmDDTDett::MostraTipoDocProv(bool pbFaiHelp) {
  if (Vuoto(lab(kFattDocumentoProv).Caption())) return;
  ui::Controllo* descr = Esiste("labdec", kFattDocumentoProv) ? &C("labdec", kFattDocumentoProv) : nullptr;
  AziendaUtil::DecodCodice("FattDocumento", lab(kFattDocumentoProv), descr,
                           {.aiuto = pbFaiHelp, .ripristinaRiga = true, .griglia = &dbgRiga()});
  lab(kFattDocumentoProv).SetBackColor(lab(kIntestatario).BackColor());
}
