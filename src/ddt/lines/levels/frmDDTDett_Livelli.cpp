// The line's variant levels: the hand-over of a line to the level-row
// list editor and back, the panel of a line with one level row, and the
// enabling of the level commands. The level matrix is opened from one
// place only (GestLivelli).
#include <exception>
#include <memory>
#include <string>

#include "common/AziendaUtil.h"
#include "common/FunVarie.h"
#include "common/Globali.h"
#include "common/frmMsgCom.h"
#include "common/mainDdt.h"
#include "ddt/lines/frmDDTDett.h"
#include "ddt/lines/frmDDTDett_Messaggi.h"
#include "ddt/lines/frmDDTDett_Util.h"
#include "levels/ProtRigaLivelli.h"
#include "levels/frmDDtDeLiv.h"
#include "levels/frmGestLivelli.h"
#include "platform/dati/GestRecordset.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Chiusura.h"
#include "platform/linguaggio/Testo.h"
#include "services/Impostazioni.h"

using DettUtil::NonDisponibile;

namespace {

using vb::FC;

// The line window as the level editors read it.
class RigaLivelliDett : public ProtRigaLivelli {
 public:
  explicit RigaLivelliDett(frmDDTDett& f) : f_(f) {}
  const ParDettaglio& ParRiga() const override { return f_; }
  std::string LivGruppo1() const override { return f_.osLivGruppo1; }
  std::string LivGruppo2() const override { return f_.osLivGruppo2; }
  std::string FlagLivLis() const override { return f_.osFlagLivLis; }
  std::string ArtGruppo() const override { return f_.osArtGruppo; }
  std::string ArtSottoGru() const override { return f_.osArtSottoGru; }
  std::string SegnalGiac() const override { return f_.osSegnalGiac; }
  int16_t LivelliCrea() const override { return f_.oiLivelliCrea; }
  ui::Form& FormRiga() override { return f_; }
  vb::Variant AggQtaPrzLivelli(double pdQta, double pdPrezzo, const ScontiLivelli& pfrm) override {
    return f_.AggQtaPrzLivelli(pdQta, pdPrezzo, pfrm);
  }
  void DopoGestLivelli() override { f_.DopoGestLivelli(); }

 private:
  frmDDTDett& f_;
};

}  // namespace

ProtRigaLivelli& frmDDTDett::RigaLivelli() {
  if (!mpRigaLivelli) mpRigaLivelli = std::make_shared<RigaLivelliDett>(*this);
  return *mpRigaLivelli;
}

bool frmDDTDett::GestLivelli(bool pbMessaggi) {
  const Globali& g = G();
  const auto& fc = FC();
  std::string rifiuto;
  if (!vb::UgualeTesto(g.gsGesTaglie, "S") ||
      (fc.Vuoto(vb::Variant(osLivGruppo1)) && fc.Vuoto(vb::Variant(osLivGruppo2))))
    rifiuto = messaggi::Testo(MsgDDTDett::ArticoloSenzaLivelli);
  else if (!vb::TestoOVuoto(ogLinPag().VarDati()).empty())
    rifiuto = messaggi::Testo(MsgDDTDett::SalvarePrimaDeiLivelli);
  if (!rifiuto.empty()) {
    if (pbMessaggi) frmMsgCom::msgCom(rifiuto);
    return false;
  }
  // The editor closed last may still be inside its own unload.
  mfrmDeLivChiuso.reset();
  if (obLivGestTab && oiLivelliCrea == 1) {
    return ApriMatriceLivelli(*this);
  }
  FunVarie::Clessidra(true);
  auto f = std::make_shared<frmDDtDeLiv>();
  f->ofrmRiga = &RigaLivelli();
  f->osParam = osParam;
  f->oiAnnoMag = miAnnoMag;
  f->osRigLiv = lab(kRigLiv).Caption();
  f->osArticolo = txt(kArticolo).Text();
  f->osDescArt = txt(kDescrMostrata).Text();
  f->osUm = txt(kUM).Text();
  f->osDescUm = lab(kUM).Caption();
  f->odPercIva = odPercIva;
  f->odFatCon = fc.ValDouble(vb::Variant(txt(kFatCon).Text()), true);
  if (f->odFatCon == 0) f->odFatCon = 1;
  f->osDetScontoClie = txt(kScontoCli).Text();
  f->osDetScontoTab = txt(kScontoTab).Text();
  f->osDetScontoArt = txt(kScontoArt).Text();
  f->osDetScontoQta = txt(kScontoQuant).Text();
  f->osDetScontoTot = txt(kScontoTot).Text();
  f->osPromozione = txt(kPromozione).Text();
  f->odPercRidProvv = mdPercRidProvvTab;
  f->odPercRidProvvQta = mdPercRidProvvQta;
  FotografaRiga();
  DisabilitaPerLivelli();
  f->osKeySec = osKeySec;
  mfrmDeLiv = f;
  oiInDeLiv = 1;
  try {
    f->Load();
    f->AbilRw(fc.Vuoto(vb::Variant(osStato)) ? oiAbilRW : 0);
  } catch (...) {
    FunVarie::Clessidra(false);
    oiInDeLiv = 0;
    mfrmDeLiv.reset();
    SetEnabled(true);
    for (int n : {0, 1}) C("PicDett", n).SetEnabled(true);
    throw;
  }
  FunVarie::Clessidra(false);
  f->Show();
  return true;
}

void frmDDTDett::DisabilitaPerLivelli() {
  for (int n : {0, 1}) C("PicDett", n).SetEnabled(false);
  SetEnabled(false);
}

vb::Variant frmDDTDett::AggQtaPrzLivelli(double pdQta, double pdPrezzo, const ScontiLivelli& pfrm) {
  const Globali& g = G();
  const auto& fc = FC();
  // The editors call here only once they have written the level rows,
  // which the line's own save below may find nothing else to store for.
  SegnaRigheCambiate();
  mbAggLivelli = true;
  txt(kQta).SetText(fc.MascheraNum(vb::Variant(pdQta), g.giNumDecQta, {.schemaIntero = "#,##0"}));
  txt(kValTotale).SetText(fc.MascheraNum(vb::Variant(pdPrezzo), oiNumDecMon,
      {.schemaIntero = "#,##0", .segnoDecimale = "0"}));
  txt(kScontoArt).SetText(pfrm.osDetScontoArt);
  txt(kScontoCli).SetText(pfrm.osDetScontoClie);
  txt(kScontoQuant).SetText(pfrm.osDetScontoQta);
  txt(kScontoTab).SetText(pfrm.osDetScontoTab);
  txt(kScontoTot).SetText(pfrm.osDetScontoTot);
  mdPercRidProvvTab = pfrm.odPercRidProvv;
  mdPercRidProvvQta = pfrm.odPercRidProvvQta;
  vb::Variant ris;
  try {
    MostraScontoTot(false, true);
    CalcPrezzo(2);
    // The figures are the rows' as the user typed them there: the save's
    // exit of the box being edited must not price the line again.
    IngressoDaMostrato();
    const bool insInPos = mbInsInMezzo;
    ris = ButtonComando("Salva");
    mbInsInMezzo = insInPos;
  } catch (...) {
    mbAggLivelli = false;
    throw;
  }
  mbAggLivelli = false;
  return ris;
}

void frmDDTDett::DopoGestLivelli() {
  // The editor is in its unload: it goes at the next opening.
  mfrmDeLivChiuso = std::move(mfrmDeLiv);
  oiInDeLiv = 0;
  SetEnabled(true);
  Show();
  oiLivelliCrea = 0;
  for (int n : {0, 1}) C("PicDett", n).SetEnabled(true);
  ui::Controllo& tb = tolLinPag();
  if (tb.HaElem("Livelli")) {
    tb.Elem("Livelli").Enabled = true;
    tb.ElementoCambiato();
  }
  AbilLivelliCrea();
  DisabSeLivelli(true, true);
  // The panel now shows the codes of the line's one level row, which the
  // user typed in the editor and the line has stored: leaving the box that
  // had the keyboard before the editor opened does not change the codes,
  // nor search the price again over the one typed for the row.
  IngressoDaMostrato();
  auto& p = ogLinPag();
  RigaDopoFiglia();
  if (mlInsPosizSalv > 0) {
    p.Riposiziona(true, {.secondo = 1, .posizione = mlInsPosizSalv, .riga = miInsRigaSalv});
    mlInsPosizSalv = 0;
    miInsRigaSalv = 0;
    p.ImpInsModo(1);
  }
  std::string key;
  switch (miRipresaLivelli) {
    case 0:
      miStatoTimer = 0;
      break;
    case 1:
    case 4: {
      // The page left the line stored before its levels, and with it the
      // insertion's mode: the line's own flag tells where the next one goes,
      // as after a plain save (in front of it when it was itself inserted
      // in the middle).
      const bool inMezzo = mbInsInMezzo || mbUltimaInMezzo;
      const int16_t numero = FC().ValInt(vb::Variant(txt(kRigDet).Text()), true, true);
      miRigaIns = static_cast<int16_t>(inMezzo ? numero : numero + 1);
      key = "Nuovo";
      CompletaInserisci(key);
      if (miRipresaLivelli == 4) {
        miRipresaLivelli = 0;
        ButtonComando(key);
        key.clear();
        if (HaPagina() && ogLinPag().Stato() == 2) mbInsInMezzo = inMezzo;
      }
      break;
    }
    case 2:
      key = "LivelliCrea";
      break;
    case 3:
      key = "Livelli";
      break;
    default:
      break;
  }
  if (!key.empty()) {
    p.EseguiTasto(key);
    if (!mbInChiusura) timLinPag().SetEnabled(true);
    mbInsInMezzoRich = mbInsInMezzo;
  }
  if (mbRaeeDaCreare)
    ArmaTimer(9);
  else if (mbLetturaFile)
    ArmaTimer(5);
  else if (mbLetturaMatr)
    ArmaTimer(6);
}

void frmDDTDett::NascondiPicLiv() {
  C("picLivelli").SetVisible(false);
  for (int n : {kGruppoLiv1, kGruppoLiv2}) {
    txt(n).SetBackColor(G().glColoreSfondo);
    txt(n).SetText("");
    lab(n).SetCaption("");
  }
}

void frmDDTDett::AbilLivelliCrea() {
  if (!(obLivGestTab || (oiAbilRW != 0 && FC().Vuoto(vb::Variant(osStato))))) return;
  ui::Controllo& tb = tolLinPag();
  if (!tb.HaElem("LivelliCrea")) return;
  tb.Elem("LivelliCrea").Enabled = true;
  tb.ElementoCambiato();
}

bool frmDDTDett::SalDatiLiv() {
  // The line's one level row from the panel and the line's own fields.
  const Globali& g = G();
  const auto& fc = FC();
  dati::GestRecordset rs;
  std::string k;
  try {
    const std::string& t = g.gsTabLivApp;
    k = rs.ApriRecordset(*g.goDbAzienda, g.gsConnAzienda, "",
                         "Select * from " + t + " where " + t + ".Anno = " +
                             fc.ValoreSql(vb::Variant(txt(kAnno).Text()), vb::vbInteger) + " AND " + t + ".NumRif = " +
                             fc.ValoreSql(vb::Variant(txt(kNumRif).Text()), vb::vbLong) + " AND " + t + ".RigLiv = " +
                             fc.ValoreSql(vb::Variant(lab(kRigLiv).Caption()), vb::vbLong) + " Order By " + t +
                             ".Livello1, " + t + ".Livello2",
                         dati::kAggiornabile);
    if (rs.NessunRecord(k)) {
      rs.NuovoRecord(k);
      rs.ScriviCampo(k, "Anno", fc.ValInt(vb::Variant(txt(kAnno).Text())));
      rs.ScriviCampo(k, "NumRif", fc.ValLong(vb::Variant(txt(kNumRif).Text())));
      rs.ScriviCampo(k, "RigLiv", fc.ValLong(vb::Variant(lab(kRigLiv).Caption())));
    } else {
      rs.ModificaRecord(k);
    }
    rs.ScriviCampo(k, "Livello1", txt(kGruppoLiv1).Text());
    rs.ScriviCampo(k, "Livello2", txt(kGruppoLiv2).Text());
    rs.ScriviCampo(k, "UM", txt(kUM).Text());
    rs.ScriviCampo(k, "FatCon", fc.ValDouble(vb::Variant(txt(kFatCon).Text()), true));
    rs.ScriviCampo(k, "Qta", fc.ValDouble(vb::Variant(txt(kQta).Text()), true));
    rs.ScriviCampo(k, "ValUnitario", fc.ValDouble(vb::Variant(txt(kValUnitario).Text()), true));
    rs.ScriviCampo(k, "ValTotale", fc.ValDouble(vb::Variant(txt(kValTotale).Text()), true));
    rs.ScriviCampo(k, "ScontoTot", txt(kScontoTot).Text());
    rs.ScriviCampo(k, "ValLire", fc.ValDouble(vb::Variant(lab(kValLire).Caption()), true));
    rs.ScriviCampo(k, "ValEuro", fc.ValDouble(vb::Variant(lab(kValEuro).Caption()), true));
    rs.SalvaRecord(k);
    rs.ChiudiRecordset(k);
    msLivello1Salvato = txt(kGruppoLiv1).Text();
    msLivello2Salvato = txt(kGruppoLiv2).Text();
    return true;
  } catch (const vb::Errore& e) {
    vb::ChiudiComunque([&] { if (!k.empty() && rs.Esiste(k)) rs.ChiudiRecordset(k); });
    frmMsgCom::MsgErrfrm(e, messaggi::Testo(MsgDDTDett::LivelloNonCreato));
    return false;
  }
}

bool frmDDTDett::LivelloUnico() {
  // The panel serves a line of a valid article with at most one level row:
  // the row's codes go into it; a line with several rows is the level
  // editor's.
  const Globali& g = G();
  const auto& fc = vb::FunzioniComuni::Istanza();
  auto svuota = [&] {
    for (int n : {kGruppoLiv1, kGruppoLiv2}) {
      txt(n).SetText("");
      lab(n).SetCaption("");
    }
  };
  dati::GestRecordset rs;
  std::string k;
  try {
    if (txt(kArticolo).BackColor() == g.glColoreErrore || oiPosPicLiv == 0) {
      svuota();
      msLivello1Salvato = txt(kGruppoLiv1).Text();
      msLivello2Salvato = txt(kGruppoLiv2).Text();
      return false;
    }
    auto& p = ogLinPag();
    const std::string memorizzato = vb::Trim(vb::TestoOVuoto(CampoRigaPag("Articolo")));
    if (p.Stato() != 2 && vb::UgualeTesto(memorizzato, vb::Trim(txt(kArticolo).Text()))) {
      const std::string& t = g.gsTabLivApp;
      k = rs.ApriRecordset(*g.goDbAzienda, g.gsConnAzienda, "",
                           "Select " + t + ".Livello1, Livelli1.Descrizione as DescrLiv1, " + t +
                               ".Livello2, Livelli2.Descrizione as DescrLiv2 FROM (" + t +
                               " LEFT JOIN Livelli as Livelli1 ON Livelli1.Livello = " + t +
                               ".Livello1) LEFT JOIN Livelli as Livelli2 ON Livelli2.Livello = " + t +
                               ".Livello2 where " + t + ".Anno = " +
                               fc.ValoreSql(vb::Variant(txt(kAnno).Text()), vb::vbInteger) + " AND " + t +
                               ".NumRif = " + fc.ValoreSql(vb::Variant(txt(kNumRif).Text()), vb::vbLong) + " AND " + t +
                               ".RigLiv = " + fc.ValoreSql(vb::Variant(lab(kRigLiv).Caption()), vb::vbLong));
      if (rs.NumRecord(k) > 1) {
        rs.ChiudiRecordset(k);
        return false;
      }
      if (rs.NessunRecord(k)) {
        svuota();
      } else {
        txt(kGruppoLiv1).SetText(vb::TestoOVuoto(rs.LeggiCampo(k, "Livello1")));
        lab(kGruppoLiv1).SetCaption(vb::TestoOVuoto(rs.LeggiCampo(k, "DescrLiv1")));
        txt(kGruppoLiv2).SetText(vb::TestoOVuoto(rs.LeggiCampo(k, "Livello2")));
        lab(kGruppoLiv2).SetCaption(vb::TestoOVuoto(rs.LeggiCampo(k, "DescrLiv2")));
      }
    } else {
      svuota();
    }
    std::string articolo = txt(kArticolo).Text();
    int16_t gruppi = 0;
    AziendaUtil::LeggiGruppiLiv(articolo, label1(kGruppoLiv1), label1(kGruppoLiv2), gruppi);
    // An article without a second level group stores "~ç~" as its level 2.
    const bool secondo = !fc.Vuoto(vb::Variant(osLivGruppo2));
    if (!secondo) txt(kGruppoLiv2).SetText("~ç~");
    label1(kGruppoLiv2).SetVisible(secondo);
    txt(kGruppoLiv2).SetVisible(secondo);
    lab(kGruppoLiv2).SetVisible(secondo);
    C("ComHlp", kGruppoLiv2).SetVisible(secondo);
    if (!k.empty()) rs.ChiudiRecordset(k);
    msLivello1Salvato = txt(kGruppoLiv1).Text();
    msLivello2Salvato = txt(kGruppoLiv2).Text();
    return true;
  } catch (...) {
    MostraErrore(std::current_exception());
    msLivello1Salvato.clear();
    msLivello2Salvato.clear();
    vb::ChiudiComunque([&] { if (!k.empty() && rs.Esiste(k)) rs.ChiudiRecordset(k); });
    return false;
  }
}
