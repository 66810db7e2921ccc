// The sixth page: the invoice that evaded the DDT shown and the orders or
// quotes its lines came from. Filled once per DDT shown, read-only.
#include <algorithm>
#include <string>

#include "common/AziendaUtil.h"
#include "common/Globali.h"
#include "ddt/header/frmDdtTest.h"
#include "ddt/header/frmDdtTest_Messaggi.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Chiusura.h"
#include "platform/linguaggio/Testo.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Griglia.h"

namespace {

// Room a cell and a heading take besides their text, in twips.
constexpr long kMargineColonna = 300;

// Each column of the documents of origin holds its heading and its widest
// value whole in the grid's fonts, never less than the width it has.
void LarghezzeProvenienza(ui::Griglia& g) {
  // The headings the user reads, for the query's field names.
  struct Campione {
    // Matched against the column's DataField, so each name has to equal a field name or alias of
    // the second query in MostraProvenienza; a column with no match keeps its own caption and is
    // sized on that alone.
    const char* nome;
    // A sample text to measure in place of the real rows, so the width comes out the same however
    // many rows the grid holds.
    const char* valore;
    std::string titolo;
  };
  const Campione campioni[] = {{"AnnoRiferim", "9999", messaggi::Testo(MsgDdtTest::ColProvAnno)},
                               {"NumRiferim", "9999999", messaggi::Testo(MsgDdtTest::ColProvNumero)},
                               {"NumDoc", "9999999", messaggi::Testo(MsgDdtTest::ColProvNumDoc)},
                               {"DataDoc", "00/00/0000", messaggi::Testo(MsgDdtTest::ColProvDataDoc)}};
  ui::Backend& b = ui::BackendAttivo();
  for (int i = 0; i < g.NumColonne(); ++i) {
    ui::ColonnaGriglia& c = g.Colonna(i);
    for (const Campione& k : campioni)
      if (vb::UgualeTesto(c.DataField, k.nome)) c.Caption = k.titolo;
    // Measured after the caption has been replaced, so the translated heading counts and not the
    // field name. With a width of 900 and a heading of 700, 700 + 300 gives 1000 and the column
    // widens; a heading of 500 would leave it at 900.
    long w = std::max(c.Width, b.MisuraTesto(g.HeadFont(), c.Caption, 0).larghezza + kMargineColonna);
    for (const Campione& k : campioni)
      if (vb::UgualeTesto(c.DataField, k.nome))
        w = std::max(w, b.MisuraTesto(g.Font(), k.valore, 0).larghezza + kMargineColonna);
    c.Width = w;
  }
  g.ColonnaCambiata();
}

}  // namespace

// Two queries run in turn through the one key msKeyRsProv: the first finds the invoice and is
// closed once its labels are filled, the second feeds the grid and stays open behind it.
void frmDdtTest::MostraProvenienza() {
  // The flag is raised before any query runs, so while it stays above 0 a further call returns at
  // once, even if the first filling broke off halfway.
  if (!HaBarra() || ogComPag().oiFlagOpe() != 1 || miProvCaricata > 0) return;
  miProvCaricata = 1;
  const auto& fc = vb::FunzioniComuni::Istanza();
  const std::string T = G().gsTabTest, D = G().gsTabDett;

  ui::Controllo& griglia = C("dbgProvenienza");
  const ui::Controllo& pagina = C("PicPagine", 5);
  // The grid takes what is left of the page below its own top; the floor of 0 keeps a page shorter
  // than that from giving a negative height.
  griglia.SetHeight(std::max(0L, pagina.Height() - griglia.Top()));
  griglia.SetWidth(pagina.Width());

  auto& datiProv = dynamic_cast<ui::DatiControllo&>(C("datProvenienza"));
  // The data control lets go of the recordset before it is closed, since it may still be bound to
  // the one opened by the previous filling.
  datiProv.SetRecordset(nullptr);
  if (!msKeyRsProv.empty()) {
    vb::ChiudiComunque([&] { mgRsProv.ChiudiRecordset(msKeyRsProv); });
  }

  const std::string y = fc.ValoreSql(txt(kAnno).Text(), vb::vbInteger);
  const std::string n = fc.ValoreSql(txt(kNumRif).Text(), vb::vbLong);
  std::string sql = "Select FatTest.Anno, FatTest.NumRif, FatTest.PreDoc, FatTest.NumDoc, FatTest.DataDoc FROM ";
  const std::string rag = txt(kRagDDT).Text();
  // With "E" or "A" the invoice is reached through FatAccum, which pairs whole DDTs with invoices;
  // with other values it is reached through the invoice lines in FatDett whose origin is a "D"
  // document with this year and number.
  if (vb::UgualeTesto(rag, "E") || vb::UgualeTesto(rag, "A"))
    sql += "(" + T + " INNER JOIN FatAccum ON (" + T + ".NumRif = FatAccum.DDTNumRif) AND (" + T +
           ".Anno = FatAccum.DDTAnno)) INNER JOIN FatTest ON (FatAccum.FatNumRif = FatTest.NumRif) AND "
           "(FatAccum.FatAnno = FatTest.Anno) Where " +
           T + ".Anno = " + y + " And " + T + ".NumRif = " + n;
  else
    sql += "(" + T + " INNER JOIN FatDett ON (" + T + ".NumRif = FatDett.NumRifProv) AND (" + T +
           ".Anno = FatDett.AnnoRifProv)) INNER JOIN FatTest ON (FatDett.NumRif = FatTest.NumRif) AND "
           "(FatDett.Anno = FatTest.Anno) Where FatDett.TipoProv = " +
           fc.ValoreSql("D", vb::vbString) + " And " + T + ".Anno = " + y + " And " + T + ".NumRif = " + n;
  msKeyRsProv = mgRsProv.ApriRecordset(*G().goDbAzienda, G().gsConnAzienda, "", sql);
  ui::Controllo& apri = C("ComPosizFat");
  // Without an invoice the labels are emptied and the button that opens it is hidden. RipEvasione
  // appears only if the DDT's state is nevertheless "E", and only where the toolbar has that
  // element.
  if (mgRsProv.NessunRecord(msKeyRsProv)) {
    if (vb::UgualeTesto(txt(kStato).Text(), "E")) {
      ui::Controllo& barra = C("tolComPag");
      if (barra.HaElem("RipEvasione")) {
        barra.Elem("RipEvasione").Visible = true;
        barra.ElementoCambiato();
      }
    }
    for (int l : {kAnnoEvas, kNumRifEvas, kPreDocEvas, kNumDocEvas, kDataDocEvas}) lab(l).SetCaption("");
    apri.SetVisible(false);
  } else {
    lab(kAnnoEvas).SetCaption(vb::TestoNullVuoto(mgRsProv.LeggiCampoNull(msKeyRsProv, "Anno")));
    lab(kNumRifEvas).SetCaption(vb::TestoNullVuoto(mgRsProv.LeggiCampoNull(msKeyRsProv, "Numrif")));
    lab(kPreDocEvas).SetCaption(vb::TestoNullVuoto(mgRsProv.LeggiCampoNull(msKeyRsProv, "PreDoc")));
    lab(kNumDocEvas).SetCaption(vb::TestoNullVuoto(mgRsProv.LeggiCampoNull(msKeyRsProv, "NumDoc")));
    lab(kDataDocEvas).SetCaption(vb::TestoNullVuoto(mgRsProv.LeggiCampoNull(msKeyRsProv, "DataDoc")));
    apri.SetVisible(true);
  }
  // Closed here because the key is about to be reused for the grid's query, and the labels already
  // hold their own text.
  mgRsProv.ChiudiRecordset(msKeyRsProv);

  ui::Controllo& nessuno = C("labProv");
  const std::string prov = txt(kProvenienza).Text();
  std::string origine;
  if (vb::UgualeTesto(prov, "O")) origine = "OrdVenTest";
  else if (vb::UgualeTesto(prov, "P")) origine = "PreVenTest";
  // A DDT whose origin is neither "O" nor "P" shows the notice in place of the grid, and no second
  // query is opened.
  if (origine.empty()) {
    griglia.SetVisible(false);
    nessuno.SetVisible(true);
    return;
  }
  griglia.SetVisible(true);
  nessuno.SetVisible(false);
  // Grouping gives one row per document of origin, not per line: three lines from order 15 and one
  // from order 18 make two rows. First() is needed because number and date are not grouping
  // fields, and the LEFT JOIN keeps a reference whose document no longer exists, with both left
  // null.
  sql = "Select " + D + ".AnnoRifProv as AnnoRiferim, " + D + ".NumRifProv as NumRiferim, First(" + origine +
        ".NumDoc) AS NumDoc, First(" + origine + ".DataDoc) AS DataDoc FROM " + D + " LEFT JOIN " + origine +
        " ON (" + D + ".AnnoRifProv = " + origine + ".Anno) AND (" + D + ".NumRifProv = " + origine +
        ".NumRif) Where " + D + ".TipoProv = " + fc.ValoreSql(prov, vb::vbString) + " And " + D + ".Anno = " + y +
        " And " + D + ".NumRif = " + n + " GROUP BY " + D + ".AnnoRifProv, " + D + ".NumRifProv, " + D +
        ".TipoProv";
  msKeyRsProv = mgRsProv.ApriRecordset(*G().goDbAzienda, G().gsConnAzienda, "", sql);
  // This recordset must stay open while the grid shows it; the next filling detaches and closes
  // it.
  datiProv.SetRecordset(&mgRsProv.RecordsetDao(msKeyRsProv));
  if (auto* g = dynamic_cast<ui::Griglia*>(&griglia)) {
    // Columns are built from the query's fields first, because LarghezzeProvenienza finds them by
    // DataField.
    g->ColonneDaCampi();
    LarghezzeProvenienza(*g);
  }
}

// Year and number are read back from the labels MostraProvenienza filled, so the invoice opened is
// the one on display.
void frmDdtTest::ComPosizFat_Click() {
  const auto& fc = vb::FunzioniComuni::Istanza();
  int16_t anno = fc.ValInt(lab(kAnnoEvas).Caption(), true, true);
  int32_t numero = fc.ValLong(lab(kNumRifEvas).Caption(), true);
  AziendaUtil::ApriFatturaCollegata(anno, numero);
}
