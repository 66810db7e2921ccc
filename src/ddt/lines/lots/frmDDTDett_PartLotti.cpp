// The split of a line by batch and lot (DescPers1 the batch, DescPers3 the
// lot): the current line becomes the first row of the split dialog and a
// copy of it below it takes each further row; the lines after it move down
// and all are numbered again. The whole split is one transaction: a failure
// (or a program that dies half-way) leaves the working lines as they were.
// Also the list of the pairs loaded, opened from the batch field.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "common/AziendaUtil.h"
#include "common/FunVarie.h"
#include "common/Globali.h"
#include "common/frmMsgCom.h"
#include "common/utilprg.h"
#include "ddt/lines/frmDDTDett.h"
#include "ddt/lines/frmDDTDett_Messaggi.h"
#include "ddt/lines/frmDDTDett_Util.h"
#include "lots/frmLisPartLot.h"
#include "lots/frmPartLottoDiv.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/Recordset.h"
#include "platform/ui/Griglia.h"
#include "services/DbDitta.h"

using namespace DettUtil;

namespace {

// The offset that parks rows well above the normal line numbers until RenumRighe numbers them from
// 1. SpostaRighe and AddPartLotti must use the same value, or the new rows would not land next to
// the moved ones.
constexpr int32_t kBandaPartLotti = 20000;

}  // namespace

void frmDDTDett::ComPartLotti_Click() {
  // Refused when osStato is filled, or when the line has unsaved changes: the split copies the
  // stored line, so pending edits would be missing from the copies.
  if (!FC().Vuoto(vb::Variant(osStato))) {
    frmMsgCom::msgCom(messaggi::Testo(MsgDDTDett::SuddividiStampato));
    return;
  }
  if (!FC().Vuoto(ogLinPag().VarDati())) {
    frmMsgCom::msgCom(messaggi::Testo(MsgDDTDett::SalvarePartiteLotti));
    return;
  }
  // The dialog closed last may still be inside its own unload.
  mfrmPartLottoDivChiuso.reset();
  mfrmPartLottoDiv = std::make_shared<frmPartLottoDiv>();
  frmPartLottoDiv& f = *mfrmPartLottoDiv;
  f.ofrmDett = this;
  f.obOk = false;
  f.osArticolo = txt(kArticolo).Text();
  f.osDescArt = txt(kDescrMostrata).Text();
  f.oiAnno = miAnnoMag;
  f.osMagazzino = osMagazzino;
  f.osPartita = txt(kDescPers1).Text();
  f.odQta = FC().ValDouble(vb::Variant(txt(kQta).Text()), true);
  f.osKeySec = osKeySec;
  // The window stays disabled until DopoPartLotti, which takes up the work when the dialog closes.
  SetEnabled(false);
  f.Load();
  f.Show();
}

void frmDDTDett::DopoPartLotti() {
  SetEnabled(true);
  Show();
  std::shared_ptr<frmPartLottoDiv> dlg = mfrmPartLottoDiv;
  // The dialog may still be running its own unload when it calls here, so it is kept alive in this
  // member until the next split is opened.
  mfrmPartLottoDivChiuso = mfrmPartLottoDiv;
  mfrmPartLottoDiv.reset();
  if (!dlg || !dlg->obOk) return;
  const Globali& g = G();
  barre::gridlib::PaginaRighe& p = ogLinPag();
  FunVarie::Clessidra(-1);
  miNoEventiGriglia = 1;
  mfrmPartLottoDiv = dlg;  // read by the rows while they are written
  // AddPartLotti raises mlMaxRigLiv for each new row. The transaction restores the tables but not
  // this member, so the handler puts it back from here.
  const int32_t maxRigLiv = mlMaxRigLiv;
  const int16_t a = FC().ValInt(vb::Variant(txt(kRigDet).Text()), {.secondo = true});
  int r = 0;
  SenzaErrori([&] { r = dbgRiga().Row(); });
  bool fatto = false;
  // Rolled back in the handler, before the grid is shown the rows again.
  std::optional<utilprg::Transazione> trans;
  trans.emplace();
  try {
    int32_t banda = kBandaPartLotti;
    // The lines after the current one move first, which frees the numbers the new rows need.
    SpostaRighe("RigDet", g.gsTabDettApp, static_cast<int16_t>(a + 1), 0, banda);
    AddPartLotti("RigDet", g.gsTabDettApp, dlg->oiRigaVal);
    PuntoArresto("PartLotti");
    // The page is read again before the renumbering, because RenumRighe works on the page's
    // recordset and has to meet the rows just added.
    p.Riposiziona(false);
    RenumRighe(p.OggDati(), p.ChiaveDati(), "RigDet", 1);
    // Confirmed only after the renumbering, so the parked numbers never remain as the final ones.
    trans->Conferma();
    fatto = true;
    SegnaRigheCambiate();
  } catch (...) {
    // Destroying the unconfirmed transaction undoes the writes; this comes before the message, so
    // nothing stays pending while the user reads it.
    trans.reset();
    mlMaxRigLiv = maxRigLiv;
    FunVarie::Clessidra(0);
    miNoEventiGriglia = 0;
    frmMsgCom::MsgErrfrm();
  }
  // The row writer needs the dialog only up to here; the other member still keeps it alive.
  mfrmPartLottoDiv.reset();
  if (!fatto) {
    // The page shows the lines as they are again.
    SenzaErrori([&] { p.Riposiziona(false); });
    return;
  }
  SenzaErrori([&] {
    if (ui::DatiControllo& d = datRiga(); d.Recordset() && d.Recordset()->RecordCount() > 0)
      d.Recordset()->SetAbsolutePosition(std::min<long>(std::max(a - 1, 0), d.Recordset()->RecordCount() - 1));
  });
  miNoEventiGriglia = 0;
  ui::DoEvents();
  SenzaErrori([&] { p.Rileggi(); });
  // Scrolls by the difference between the line number and the grid row noted before the split, but
  // never upwards.
  SenzaErrori([&] { dbgRiga().Scroll(std::max(a - r, 0), 0); });
  FunVarie::Clessidra(0);
}

vb::Variant frmDDTDett::AddPartLotti(const std::string& psCampo, const std::string& psFile, int16_t piRigheAdd) {
  const Globali& g = G();
  dati::GestRecordset rs;
  // Opened only to receive the new rows, with a condition that is not meant to find any.
  const std::string nuove = rs.ApriRecordset(servizi::DbDitta(), g.gsConnAzienda, "",
                                             "Select * From " + psFile + " Where Anno = -1", dati::kAggiornabile);
  const std::string riga = rs.ApriRecordset(
      servizi::DbDitta(), g.gsConnAzienda, "",
      "Select * From " + psFile + " where Anno = " + FC().ValoreSql(vb::Variant(txt(kAnno).Text()), vb::vbInteger) +
          " AND NumRif = " + FC().ValoreSql(vb::Variant(txt(kNumRif).Text()), vb::vbLong) + " AND " + psCampo + " = " +
          FC().ValoreSql(vb::Variant(txt(kRigDet).Text()), vb::vbLong),
      dati::kAggiornabile);
  // Thrown rather than returned, so that DopoPartLotti rolls back the lines already moved.
  if (rs.NessunRecord(riga)) throw vb::Errore(dati::ErrNessunRecordCorrente, messaggi::Testo(MsgDDTDett::RigaDaSuddividereNonTrovata));
  // Read before the first row is written, because AggRecPartLott overwrites QtaProv on this same
  // record.
  const double ordTot = FC().ValDouble(rs.LeggiCampo(riga, "QtaProv"));
  double ordPrec = 0;
  rs.ModificaRecord(riga);
  AggRecPartLott(rs, riga, 1, ordPrec, ordTot);
  rs.SalvaRecord(riga);
  const int32_t rigDet = FC().ValLong(rs.LeggiCampo(riga, psCampo));
  // Starts from 2, as the existing line is row 1. Each further row begins as a copy of that line,
  // already updated, so the fields AggRecPartLott does not write carry over.
  for (int16_t k = 2; k <= piRigheAdd; ++k) {
    rs.CopiaRecord(riga, nuove);
    rs.ScriviCampo(nuove, psCampo, vb::Variant(int32_t(kBandaPartLotti + rigDet - piRigheAdd + k)));
    // Every row needs a RigLiv of its own, since serials and other details are tied to a line by
    // it.
    ++mlMaxRigLiv;
    rs.ScriviCampo(nuove, "RigLiv", vb::Variant(mlMaxRigLiv));
    AggRecPartLott(rs, nuove, k, ordPrec, ordTot);
    rs.SalvaRecord(nuove);
  }
  rs.ChiudiRecordset(riga);
  rs.ChiudiRecordset(nuove);
  return vb::Variant(int16_t(0));
}

void frmDDTDett::AggRecPartLott(dati::GestRecordset& pgRecDat, const std::string& psRecDat, int16_t piRiga,
                                double& pdOrdPrec, double pdOrdTot) {
  const Globali& g = G();
  const frmPartLottoDiv& f = *mfrmPartLottoDiv;
  // The dialog's rows are reached through this map, not by their order on screen; the clamp keeps
  // the index within 0 to 5.
  const int i = f.ovRigaDaEl[static_cast<size_t>(std::clamp<int16_t>(piRiga, 0, 5))];
  // The controls of one dialog row are ten indexes from the next: a mapped value of 2 reads
  // oiPuntPartita + 20.
  const std::string partita = f.C("txt", f.oiPuntPartita + 10 * i).Text();
  const std::string lotto = f.C("txt", f.oiPuntLotto + 10 * i).Text();
  const double q = FC().ValDouble(vb::Variant(f.C("txt", f.oiPuntQta + 10 * i).Text()), true);
  const int16_t n = f.oiRigaVal;
  pgRecDat.ScriviCampo(psRecDat, "Qta", vb::Variant(q));
  const double pezzi = FC().ValDouble(vb::Variant(lab(kPezziPerConf).Caption()));
  // Packages are worked out again only if the pieces per package are known and the quantity does
  // not come from dimensions; otherwise Colli stays as it is on the record.
  if (pezzi > 0 && !mbQtaDaDimen) pgRecDat.ScriviCampo(psRecDat, "Colli", vb::Variant(FC().Arrotonda(vb::Variant(q / pezzi), {.modo = "S"})));
  const double importo = AziendaUtil::CalcImporto(vb::Variant(FC().ValDouble(vb::Variant(txt(kValUnitario).Text()))),
                                                  vb::Variant(q),
                                                  vb::Variant(FC().ValDouble(vb::Variant(lab(kScontoTot).Caption()))),
                                                  g.gbArrUnitIntermedio, oiNumDecMonGes);
  pgRecDat.ScriviCampo(psRecDat, "ValTotale", vb::Variant(FC().Arrotonda(vb::Variant(importo),
      {.esponente = -oiNumDecMon})));
  // Read back from the record, so the conversion to lire and euro starts from the total as the
  // field holds it.
  const vb::Variant totale = pgRecDat.LeggiCampoNull(psRecDat, "ValTotale");
  double lire = 0, euro = 0, doc = 0;
  AziendaUtil::ConvLireEuro({.pvImporto = totale.IsNull() ? vb::Variant(0.0) : totale,
                             .pvCambio = Vuoto(osCambio) ? vb::Missing : vb::Variant(osCambio),
                             .pvOper = Vuoto(osMonOper) ? vb::Missing : vb::Variant(osMonOper),
                             .pvMoneta = vb::Variant(osMoneta), .pdLire = lire, .pdEuro = euro, .pdImpDoc = doc,
                             .pbArrLire = true, .pbArrEuro = true, .pbArrDoc = true, .pbTabLire = false,
                             .pbTabEuro = false, .psTipo = "E", .psLato = "E", .pvDaArrotondato = vb::Variant(0)});
  pgRecDat.ScriviCampo(psRecDat, "ValLire", vb::Variant(lire));
  pgRecDat.ScriviCampo(psRecDat, "ValEuro", vb::Variant(euro));
  pgRecDat.ScriviCampo(psRecDat, "DescPers1", vb::Variant(partita));
  pgRecDat.ScriviCampo(psRecDat, "DescPers3", vb::Variant(lotto));
  // The source line's quantity handed out, the remainder on the last row.
  const int d = g.giNumDecQtaMag;
  auto arr = [&](double v) { return FC().Arrotonda(vb::Variant(v), {.esponente = -d}); };
  // What is left of the source quantity after the rows before this one. With 10 to hand out and
  // rows of 6, 3 and 4, the shares are 6, 3 and 1.
  const double resto = pdOrdTot - pdOrdPrec;
  const double quota = std::min(q, std::max(0.0, arr(resto)));
  pdOrdPrec = arr(pdOrdPrec + quota);
  // The last row takes all that is left, even beyond its own quantity: 10 split into rows of 4 and
  // 3 gives 4 and 6, so the source quantity is fully accounted for.
  if (piRiga == n && FunVarie::ArrotConfronta(vb::Variant(resto), vb::Variant(0.0), -8) == 1) {
    pgRecDat.ScriviCampo(psRecDat, "QtaProv", vb::Variant(arr(resto)));
  } else if (piRiga == 1 || quota > 0) {
    pgRecDat.ScriviCampo(psRecDat, "QtaProv", vb::Variant(quota));
  } else {
    // No share of the source line: the link to it goes.
    for (const char* c : {"TipoProv", "FattDocumentoProv", "AnnoRifProv", "NumRifProv", "RigaRifProv", "QtaProv"})
      pgRecDat.ScriviCampo(psRecDat, c, vb::Variant(vb::Null));
  }
}

// ---- the batch/lot pairs loaded, from the batch field

void frmDDTDett::CercaPartita() {
  try {
    mfrmLisPartLotChiuso.reset();
    mfrmLisPartLot = std::make_shared<frmLisPartLot>();
    frmLisPartLot& f = *mfrmLisPartLot;
    f.oiAnno = miAnnoMag;
    f.osArticolo = txt(kArticolo).Text();
    f.osDescArt = txt(kDescrMostrata).Text();
    f.osMagazzino = osMagazzino;
    f.osKeySec = osKeySec;
    f.ofrmTest = this;
    SetEnabled(false);
    f.Load();
    f.Show();
  } catch (...) {
    frmMsgCom::MsgErrfrm();
    // If the list cannot be opened, DopoCercaPartita may never run, so the window is enabled again
    // here.
    SenzaErrori([&] { SetEnabled(true); });
  }
}

void frmDDTDett::DopoCercaPartita(bool pbOk) {
  SetEnabled(true);
  Show();
  if (pbOk && mfrmLisPartLot) {
    txt(kDescPers1).SetText(mfrmLisPartLot->osPartita);
    txt(kDescPers3).SetText(mfrmLisPartLot->osLotto);
  }
  // Moved rather than destroyed, since the list may still be closing when it calls here; the next
  // CercaPartita releases it. The texts above must be read before this, as the move empties the
  // member.
  mfrmLisPartLotChiuso = std::move(mfrmLisPartLot);
}
