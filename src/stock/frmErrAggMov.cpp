// The reversal error notice and the routine that fills and shows it.
#include "stock/frmErrAggMov.h"

#include "common/Globali.h"
#include "common/RisVid.h"
#include "platform/dati/GestRecordset.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Testo.h"
#include "services/Impostazioni.h"
#include "stock/frmErrAggMov_Messaggi.h"
#include "stock/UtilMovim.h"

using ui::Controllo;
using ui::Tipo;

namespace {

ui::Carattere Car(double size) {
  ui::Carattere c;
  c.Name = "MS Sans Serif";
  c.Size = size;
  return c;
}

constexpr long kBlu = 0xFF0000;  // &H00FF0000& (BGR)

// Value labels: index, caption beside it, left, top, width.
struct Posto {
  // The same index names the value label "Lab" and its caption "Label1", and MostraErrAggMov fills
  // the values by these numbers, so an index changed in the table must be changed there too.
  int indice;
  MsgErrAggMov didascalia;
  long left, top, width;
};
constexpr Posto kPosti[] = {
    {10, MsgErrAggMov::EtichMovimento, 1980, 180, 855},
    {20, MsgErrAggMov::EtichDel, 5820, 180, 1095},
    {30, MsgErrAggMov::EtichCausale, 1980, 540, 555},
    {40, MsgErrAggMov::EtichUnitaDa, 1980, 900, 1155},
    {50, MsgErrAggMov::EtichUnitaA, 5820, 900, 1155},
    {60, MsgErrAggMov::EtichListino, 1980, 1320, 675},
    {70, MsgErrAggMov::EtichMoneta, 5820, 1380, 675},
    {80, MsgErrAggMov::EtichCambio, 7680, 1320, 1095},
    {90, MsgErrAggMov::EtichArticolo, 1980, 1800, 2355},
    {100, MsgErrAggMov::EtichQuantita, 1980, 2220, 2355},
    {110, MsgErrAggMov::EtichPrezzo, 5760, 2280, 2355},
    {120, MsgErrAggMov::EtichImporto, 5760, 2640, 2355},
    {130, MsgErrAggMov::EtichQtaAggMag, 1980, 3180, 2355},
    {140, MsgErrAggMov::EtichPrezzoLire, 5760, 3240, 2355},
    {150, MsgErrAggMov::EtichPrezzoEuro, 5760, 3600, 2355},
};

}  // namespace

frmErrAggMov::frmErrAggMov() : Form("frmErrAggMov") {
  SetCaption(messaggi::Testo(MsgErrAggMov::Titolo));
  // The client area of the design (the button ends at 6375) under a title.
  Move(0, 0, 9225, 6495 + 405);
  SetBorderStyle(3);
  // Each entry makes a pair of controls: a bordered blue value label, still empty, and its fixed
  // caption to the left.
  for (const Posto& p : kPosti) {
    Controllo& l = Crea(Tipo::Label, "Lab", p.indice);
    l.Move(p.left, p.top, p.width, 285);
    l.SetBorderStyle(1);
    l.SetAlignment(2);
    l.SetForeColor(kBlu);
    Controllo& d = Crea(Tipo::Label, "Label1", p.indice);
    // The caption ends just left of its value label, as wide as the space
    // the value label before it on the line leaves.
    const long larga = p.left <= 1980 ? 1800 : p.left < 7000 ? 1320 : 1000;
    // Leaves a gap of 60 before the value. For a value at 1980 the caption runs from 120 to 1920,
    // at 5820 from 4440 to 5760, and at 7680 from 6620 to 7620, clear of the currency value that
    // ends at 6495.
    d.Move(p.left - 60 - larga, p.top, larga, 285);
    d.SetAlignment(1);
    d.SetCaption(messaggi::Testo(p.didascalia));
  }
  Controllo& tit = Crea(Tipo::Label, "labErrore");
  tit.Move(1980, 4260, 5955, 375);
  tit.SetAlignment(2);
  tit.SetFont(Car(13.5));
  tit.SetCaption(messaggi::Testo(MsgErrAggMov::EtichErrore));
  Controllo& msg = Crea(Tipo::Label, "LabMsgErr");
  msg.Move(120, 4740, 8955, 945);
  msg.SetBorderStyle(1);
  msg.SetAlignment(2);
  msg.SetForeColor(kBlu);
  msg.SetFont(Car(12));
  // The error text can be long, so it wraps inside the box instead of running past its edge.
  msg.SetWordWrap(true);
  // Click compares against this exact spelling, so the name must change in both places or the
  // button stops answering.
  Controllo& b = Crea(Tipo::CommandButton, "comPresegui");
  b.Move(3840, 5880, 1455, 495);
  b.SetFont(Car(13.5));
  b.SetCaption(messaggi::Testo(MsgErrAggMov::ComProsegui));
}

void frmErrAggMov::Form_Load() {
  double fattore = -2;
  RisVid::ScalaForm(*this, 0, fattore);
}

void frmErrAggMov::Click(Controllo& c) {
  if (vb::UgualeTesto(c.Name(), "comPresegui")) comPresegui_Click();
}

// Unloading the form ends the modal Show in MostraErrAggMov, which then goes on.
void frmErrAggMov::comPresegui_Click() { Unload(); }

namespace UtilMovim {

// Reads the current record of both recordsets without moving them, so they must still stand on the
// failed row. psTabRighe is the table name the row's amounts are qualified with, such as
// MovMagDett or MovMagLiv. The call returns only after the user has closed the notice.
void MostraErrAggMov(const std::string& pvMsg, const std::string& pvTitolo, dati::GestRecordset& pgRecordset,
                     const std::string& psChiaveTesta, const std::string& psChiaveRighe,
                     const std::string& psTabRighe) {
  const auto& fc = vb::FunzioniComuni::Istanza();
  dati::GestRecordset& rs = pgRecordset;
  frmErrAggMov f;
  f.Load();
  f.SetCaption(pvTitolo);
  f.C("labErrore").SetCaption(pvTitolo);
  auto testo = [](const vb::Variant& v) { return vb::TestoOVuoto(v); };
  // Null amounts are shown as 0, so an incomplete row can still be displayed. Prices and amounts
  // use this fixed mask, while quantities below follow the decimals set in giNumDecQta.
  auto numero = [&fc](const vb::Variant& v) { return fc.Formatta(v.IsNull() ? vb::Variant(0.0) : v, "#,###.^^^^^^"); };
  auto qta = [&fc](const vb::Variant& v) {
    return fc.MascheraNum(v.IsNull() ? vb::Variant(0.0) : v, G().giNumDecQta, {.schemaIntero = "#,##0"});
  };
  const std::string& kt = psChiaveTesta;
  const std::string r = psTabRighe + ".";
  const std::string& kr = psChiaveRighe;
  auto lab = [&f](int i, const std::string& v) { f.C("Lab", i).SetCaption(v); };
  lab(10, testo(rs.LeggiCampo(kt, "NumReg")));
  const vb::Variant data = rs.LeggiCampo(kt, "DataReg");
  // A value that is not a date is shown as plain text, which leaves the label empty for a null.
  lab(20, data.IsDateLike() ? fc.Formatta(data, G().gsFormatData) : testo(data));
  // MagCausale exists in both joined tables of the header query, so it has to be qualified with
  // its table, unlike the columns around it.
  lab(30, testo(rs.LeggiCampo(kt, "MovMagtes.MagCausale")));
  lab(40, testo(rs.LeggiCampo(kt, "MagazzinoProv")));
  lab(50, testo(rs.LeggiCampo(kt, "MagazzinoDest")));
  lab(60, testo(rs.LeggiCampo(kt, "Listino")));
  lab(70, testo(rs.LeggiCampo(kt, "Moneta")));
  lab(80, numero(rs.LeggiCampo(kt, "Cambio")));
  lab(90, testo(rs.LeggiCampo(kr, "Articolo")));
  lab(100, qta(rs.LeggiCampo(kr, r + "Qta")));
  lab(110, numero(rs.LeggiCampo(kr, r + "ValUnitario")));
  lab(120, numero(rs.LeggiCampo(kr, r + "ValTotale")));
  lab(130, qta(rs.LeggiCampo(kr, r + "QtaAggMag")));
  lab(140, numero(rs.LeggiCampo(kr, r + "ValLire")));
  lab(150, numero(rs.LeggiCampo(kr, r + "ValEuro")));
  f.C("LabMsgErr").SetCaption(pvMsg);
  const int puntatore = ui::Screen().MousePointer;
  // A busy pointer set by the running job would otherwise stay over the notice while it waits for
  // a click; the saved one is put back afterwards.
  ui::Screen().MousePointer = 0;
  f.Show(1);
  ui::Screen().MousePointer = puntatore;
  // The button has already unloaded the form by now, so this acts only if the notice was closed in
  // a way that left it loaded.
  if (f.Caricata()) f.Unload();
}

}  // namespace UtilMovim
