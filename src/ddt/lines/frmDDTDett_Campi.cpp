// The field table of the line, one row per field: which column every box
// shows, in the order the page is told them, with defaults, sizes and
// masks; and the two code tables of the combos. The tests hold the table
// to the schema's columns, to the window's boxes and to the grid's list. A size that depends on decimals is written as text
// (signed digits, the regional separator, decimals) and read back as a
// fixed-point number, as the page expects it.
#include <string>
#include <vector>

#include "common/Globali.h"
#include "ddt/lines/frmDDTDett.h"
#include "ddt/lines/frmDDTDett_Messaggi.h"
#include "platform/barre/DefCampo.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Currency.h"
#include "platform/linguaggio/Testo.h"

namespace {

// Read back with the same regional separator it was written with.
vb::Currency Dim(const std::string& interi, int decimali) {
  // The number packs two figures into one: the digits go before the separator and the count of
  // decimals after it. With a comma as separator and two decimals, Dim("-14", 2) builds "-14,2".
  // The part after the separator is a count, not a fraction, so it has to stay a single digit: a
  // count of 10 would read as the same number as 1.
  const std::string& sep = G().gsSepDecimali;
  // The flag is true only when the separator is a dot, so the parse follows the text just built,
  // whatever the regional setting.
  return vb::Currency::FromText(interi + sep + std::to_string(decimali), sep == ".");
}
// For sizes fixed in the table, such as "8.2" or "-14.3". These literals are written with a dot,
// so the flag is a constant true and the regional separator plays no part.
vb::Currency Dim(const char* testo) { return vb::Currency::FromText(testo, true); }

}  // namespace

// Fills each code table and the list of its combos in parallel: the item at position i stands for
// the code at position i. Cob_Click relies on this when it hands a combo and its table to
// ElemCombo to get the code for the hidden box. Form_Load calls it at each opening, so it has to
// give the same result when run again on lists already filled.
void frmDDTDett::CaricaCodici() {
  // Positions 0 to 3 pair with the captions in stampa below. "N" is also the default TabellaCampi
  // gives to both note fields, so it has to stay among the codes.
  mavStampaNota = {vb::Variant("N"), vb::Variant("A"), vb::Variant("S"), vb::Variant("E")};
  // Pairs with comandi below, nine entries each. "SS" is not listed although Cob_Click knows it as
  // a stored command: such a line has no item here to select.
  mavComandiRiga = {vb::Variant("TD"), vb::Variant("PA"), vb::Variant("SR"), vb::Variant("NS"), vb::Variant("TT"),
                    vb::Variant("PT"), vb::Variant("TZ"), vb::Variant("PZ"), vb::Variant("AZ")};
  // The items the combos show, in the order of the codes.
  using M = MsgDDTDett;
  // The third caption, VoceStampaAncheEvasione, sits at index 2, where mavStampaNota holds "S".
  // Moving or adding an entry on one side only would make a choice write the code of another.
  const M stampa[] = {M::VoceStampaNo, M::VoceStampaAttuale, M::VoceStampaAncheEvasione, M::VoceStampaSoloEvasione};
  // Three combos share the one table. The last has no text box of its own: Cob_Click writes its
  // code into the box of kNotaSopraStamp.
  for (int n : {kNotaSopraStamp, kNotaSottoStamp, kDoveStampaDescr}) {
    ui::Controllo& c = cob(n);
    // The window outlives its openings. Without the clearing, a second load would leave eight
    // items against four codes, and those from index 4 on would match none.
    c.Clear();
    for (M s : stampa) c.AddItem(messaggi::Testo(s));
  }
  // Same order as mavComandiRiga: VoceComandoPT at index 5 stands for "PT", for example.
  const M comandi[] = {M::VoceComandoTD, M::VoceComandoPA, M::VoceComandoSR, M::VoceComandoNS, M::VoceComandoTT,
                       M::VoceComandoPT, M::VoceComandoTZ, M::VoceComandoPZ, M::VoceComandoAZ};
  ui::Controllo& c = cob(kComando);
  // Cleared for the same reason: a second load would otherwise show eighteen items for nine codes.
  c.Clear();
  for (M s : comandi) c.AddItem(messaggi::Testo(s));
}

// Built afresh at each call from the current settings and members, so these must be set first:
// Form_Load reads mbQtaDaDimen before it gets to DefinisciCampi. The result also holds the rows
// whose `quando` is false, and the caller has to skip them. Where two rows share a field or a
// column, as for kColli or "Lunghezza", their conditions are opposites and exactly one applies.
std::vector<barre::gridlib::DefCampo> frmDDTDett::TabellaCampi() const {
  using barre::gridlib::kNumDoppio;
  using barre::gridlib::kNumIntero;
  const Globali& g = G();
  const auto& fc = vb::FunzioniComuni::Istanza();
  // The three parts of the account are joined and then formatted as one "Conto", because a single
  // box shows them although its row binds three columns. Form_Load composes msContoVenDef in the
  // same way.
  const std::string contoRicavo = fc.Formatta(vb::Variant(osGruppoMer + osMastroMer + osContoMer), "Conto");
  // Decides whether BeneUsato is bound at all. Form_Load shows PicBeneUsato on the same setting,
  // so the two conditions should change together.
  const bool margine = vb::UgualeTesto(osRegimeMargine, "S");
  return {
      {.n = kAnno, .colonna = "Anno", .chiave = 1, .fisso = 2, .nascosto = -1},
      {.n = kNumRif, .colonna = "NumRif", .chiave = 1, .fisso = 2, .nascosto = -1},
      {.n = kRigDet, .colonna = "RigDet", .chiave = 1, .obbligatorio = true, .nascosto = -1},
      {.n = kRigLiv, .box = "lab", .colonna = "RigLiv", .obbligatorio = true, .nascosto = -1},
      {.n = kArticolo, .colonna = "Articolo", .dimensione = Dim("-1")},
      {.n = kTipoRiga, .colonna = "TipoRiga", .predefinito = "A", .obbligatorio = true, .nascosto = -1},
      {.n = kDescrizione, .colonna = "Descrizione", .nascosto = -1},
      {.n = kComando, .colonna = "Comando", .nascosto = -1},
      {.n = kQta,
       .colonna = "Qta",
       .titolo = messaggi::Testo(MsgDDTDett::ColQuantita),
       .tipo = kNumDoppio,
       .predefinito = g.gsQtaDef,
       .dimensione = Dim("-10", g.giNumDecQta),
       .obbligatorio = true,
       .maschera = g.gsMascQta,
       .formato = osNumDecQta},
      // Packages take decimals only where the company counts them so.
      {.n = kColli,
       .colonna = "Colli",
       .tipo = kNumDoppio,
       .dimensione = Dim("8.2"),
       .maschera = "#,###.^^",
       .formato = "#,##0.00",
       .quando = obColliDec},
      {.n = kColli, .colonna = "Colli", .tipo = kNumIntero, .dimensione = Dim("6"), .quando = !obColliDec},
      {.n = kValUnitario,
       .colonna = "ValUnitario",
       .titolo = messaggi::Testo(MsgDDTDett::ColValUnitario),
       .tipo = kNumDoppio,
       .dimensione = Dim("-14", oiNumDecMonGes),
       .maschera = osNumDecMonGes,
       .formato = osNumDecMonGes},
      {.n = kValTotale,
       .colonna = "ValTotale",
       .titolo = messaggi::Testo(MsgDDTDett::ColValTotale),
       .tipo = kNumDoppio,
       .dimensione = Dim("-14", oiNumDecMon),
       .maschera = osNumDecMon,
       .formato = osNumDecMon},
      {.n = kValLire,
       .box = "lab",
       .colonna = "ValLire",
       .tipo = kNumDoppio,
       .dimensione = Dim("-20", g.giNumDecLire),
       .maschera = g.gsMascLire,
       .formato = g.gsMascLireVar,
       .nascosto = -1},
      {.n = kValEuro,
       .box = "lab",
       .colonna = "ValEuro",
       .tipo = kNumDoppio,
       .dimensione = Dim("-20", g.giNumDecEuro),
       .maschera = g.gsMascEuro,
       .formato = g.gsMascEuroVar,
       .nascosto = -1},
      {.n = kFlScontoPag, .colonna = "FlScontoPag", .predefinito = "S"},
      {.n = kScontoTot, .colonna = "ScontoTot"},
      {.n = kScontoTab, .colonna = "ScontoTab"},
      {.n = kScontoCli, .colonna = "ScontoCli", .predefinito = osScontoClie},
      {.n = kScontoArt, .colonna = "ScontoArt"},
      {.n = kScontoQuant, .colonna = "ScontoQuant"},
      {.n = kIva, .colonna = "Iva", .obbligatorio = true},
      {.n = kUM, .colonna = "UM", .obbligatorio = true},
      {.n = kFatCon,
       .colonna = "FatCon",
       .tipo = kNumDoppio,
       .dimensione = Dim("10.3"),
       .obbligatorio = true,
       .maschera = "#,###.^^^",
       .formato = "#,###.000",
       .nascosto = -1},
      {.n = kContoRicavo,
       .colonna = "|-|GruppoVen|MastroVen|ContoVen",
       .titolo = messaggi::Testo(MsgDDTDett::ColContoRicavo),
       .colGriglia = "ContoRicavo",
       .descrizione = messaggi::Testo(MsgDDTDett::CampoContoRicavo),
       .predefinito = contoRicavo},
      {.n = kCentroDiCosto, .colonna = "CentroDiCosto"},
      {.n = kOmaggio, .colonna = "Omaggio", .predefinito = "N"},
      {.n = kPromozione, .colonna = "Promozione", .predefinito = "N"},
      {.n = kPercProvv1,
       .colonna = "PercProvv1",
       .descrizione = messaggi::Testo(MsgDDTDett::CampoProvvAgente),
       .dimensione = Dim("-14.3"),
       .maschera = "#,###.^^^",
       .formato = "#,###.000"},
      {.n = kPercProvv2,
       .colonna = "PercProvv2",
       .descrizione = messaggi::Testo(MsgDDTDett::CampoProvvSecondoAgente),
       .dimensione = Dim("-14.3"),
       .maschera = "#,###.^^^",
       .formato = "#,###.000"},
      {.n = kBeneUsato, .colonna = "BeneUsato", .quando = margine},
      {.n = kDoveStampoDesLung, .colonna = "DoveStampoDesLung", .predefinito = osDoveStampoDesLung},
      {.n = kNotaSopraStamp, .colonna = "NotaSopraStamp", .predefinito = "N"},
      {.n = kNotaSopra, .colonna = "NotaSopra", .dimensione = Dim("1000")},
      {.n = kNotaSottoStamp, .colonna = "NotaSottoStamp", .predefinito = "N"},
      {.n = kNotaSotto, .colonna = "NotaSotto"},
      {.n = kFattDocumentoProv, .box = "lab", .colonna = "FattDocumentoProv"},
      {.n = kAnnoRifProv, .box = "lab", .colonna = "AnnoRifProv"},
      {.n = kNumRifProv, .box = "lab", .colonna = "NumRifProv"},
      {.n = kRigaRifProv, .box = "lab", .colonna = "RigaRifProv"},
      {.n = kQtaProv, .box = "lab", .colonna = "QtaProv", .maschera = g.gsMascQta, .formato = g.gsMascQtaVar},
      {.n = kCompGiornMens, .colonna = "CompGiornMens"},
      {.n = kDataCompDa, .colonna = "DataCompDa"},
      {.n = kDataCompA, .colonna = "DataCompA"},
      {.n = kDescPers1, .colonna = "DescPers1"},
      {.n = kDescPers2, .colonna = "DescPers2"},
      {.n = kDescPers3, .colonna = "DescPers3"},
      {.n = kDescPers4, .colonna = "DescPers4"},
      {.n = kTipoProv, .colonna = "TipoProv"},
      {.n = kSoggRitAcc, .colonna = "SoggRitAcc", .predefinito = "S"},
      {.n = kRigLivRAEE, .colonna = "RigLivRAEE"},
      {.n = kContratto, .colonna = "Contratto", .predefinito = osContratto},
      // The dimensions bind the main page's boxes when the quantity comes
      // from them, else those of page "Altro".
      {.n = kLunghezza,
       .colonna = "Lunghezza",
       .dimensione = Dim("-14.4"),
       .maschera = "#,###.####",
       .quando = mbQtaDaDimen},
      {.n = kLarghezza,
       .colonna = "Larghezza",
       .dimensione = Dim("-14.4"),
       .maschera = "#,###.####",
       .quando = mbQtaDaDimen},
      {.n = kAltezza,
       .colonna = "Altezza",
       .dimensione = Dim("-14.4"),
       .maschera = "#,###.####",
       .quando = mbQtaDaDimen},
      {.n = kLunghezzaAltro,
       .colonna = "Lunghezza",
       .dimensione = Dim("-14.4"),
       .maschera = "#,###.####",
       .quando = !mbQtaDaDimen},
      {.n = kLarghezzaAltro,
       .colonna = "Larghezza",
       .dimensione = Dim("-14.4"),
       .maschera = "#,###.####",
       .quando = !mbQtaDaDimen},
      {.n = kAltezzaAltro,
       .colonna = "Altezza",
       .dimensione = Dim("-14.4"),
       .maschera = "#,###.####",
       .quando = !mbQtaDaDimen},
  };
}

// Declares to the page the rows that apply to this opening and records which column each field
// got. Form_Load calls it once the page has its form, grid and table name, and before ApriRighe
// opens the lines.
void frmDDTDett::DefinisciCampi() {
  auto& p = ogLinPag();
  // Emptied first because the choice of rows can differ between openings. If mbQtaDaDimen changed,
  // the entry of kLunghezza would otherwise survive beside that of kLunghezzaAltro, both naming
  // "Lunghezza".
  masNomeCampo.fill({});
  for (const barre::gridlib::DefCampo& c : TabellaCampi())
    if (c.quando) {
      // Indexed directly by field number, so no row may use a number above kUltimoCampo. For
      // kContoRicavo the entry is the whole text "|-|GruppoVen|MastroVen|ContoVen", not a single
      // column name, and a reader of the table has to allow for that.
      masNomeCampo[static_cast<size_t>(c.n)] = c.colonna;
      barre::gridlib::Definisci(p, *this, c);
    }
}
