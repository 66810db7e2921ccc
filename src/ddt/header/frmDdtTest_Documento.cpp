// The document commands of the header: the lines, printing, the restore of
// a printed DDT and of an evaded one, and the return from the line window.
// Each command first makes its own refusals (a header to save first, a
// window already open, the DDT in use by another user). The line window
// works on the working copies of the lines under the document lock; when it
// closes, the header follows what it committed (footer, save, lines grid)
// and the lock goes, unless the commit failed and the working rows are
// still the user's. The restore of a printed DDT takes it back to
// editable, its warehouse movements reversed and removed.
#include <algorithm>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/AziendaUtil.h"
#include "common/Comuni_Messaggi.h"
#include "common/ContoAzione.h"
#include "common/DatiTestataForm.h"
#include "common/FunVarie.h"
#include "common/Globali.h"
#include "common/frmMsgCom.h"
#include "common/utilprg.h"
#include "ddt/header/frmDdtTest.h"
#include "ddt/header/frmDdtTest_Messaggi.h"
#include "ddt/lines/frmDDTDett.h"
#include "platform/barre/BarraNavigazione.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/GestRecordset.h"
#include "platform/dati/Motore.h"
#include "platform/dati/MotoreOdbc.h"
#include "platform/dati/Registro.h"
#include "platform/funzioni/Confronti.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Chiusura.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/MsgBox.h"
#include "platform/linguaggio/Testo.h"
#include "platform/ui/Form.h"
#include "services/CambiDdt.h"
#include "services/ComLock.h"
#include "services/Impostazioni.h"
#include "services/UtilDocFattGest.h"
#include "stock/RipriDdt.h"

namespace {

// The header's field numbers by name, for the helpers outside the window.
using enum CampiTest::Campo;

using vb::FC;

using vb::Uguale;

int16_t AnnoDdt(const frmDdtTest& f) { return FC().ValInt(vb::Variant(f.txt(kAnno).Text()), true, true); }
int32_t NumRifDdt(const frmDdtTest& f) { return FC().ValLong(vb::Variant(f.txt(kNumRif).Text()), true, true); }

// Saves a header with pending changes; false when the command must stop:
// a new DDT (its first save opens its lines by itself) or changes still
// pending (the save was refused and said why).
bool SalvaPrima(frmDdtTest& f) {
  if (!f.InVar()) return true;
  const int modo = f.HaBarra() ? f.ogComPag().oiFlagOpe() : 0;
  // A save that found the DDT changed by another user showed it as stored
  // (its changes dropped): the command was chosen for another DDT.
  const long riletture = f.mlRiletture;
  f.ButtonComando("Salva");
  if (modo == 2 || f.mlRiletture != riletture) return false;
  return !f.InVar();
}

// Whether the stored DDT has at least one line.
bool HaRighe(int16_t anno, int32_t numRif) {
  dati::GestRecordset rs;
  const std::string k = rs.ApriRecordset(*G().goDbAzienda, G().gsConnAzienda, "",
                                         "Select Count(*) As Quante from " + G().gsTabDett + " Where Anno = " +
                                             FC().ValoreSql(vb::Variant(anno), vb::vbInteger) + " And NumRif = " +
                                             FC().ValoreSql(vb::Variant(numRif), vb::vbLong));
  const bool ci = !rs.NessunRecord(k) && FC().ValLong(rs.LeggiCampoNull(k, "Quante"), true) > 0;
  rs.ChiudiRecordset(k);
  return ci;
}

// What the header does once the lines' commit stands (reads of the window,
// the bar's, the lock's release), or once a duplicate's copy stands (its
// lines opened), told as one: whatever fails there (the server lost, silent
// or refusing to connect again, a statement it cancelled, its disk full,
// rights it refused, the lock left) meets each call in turn, and each would
// tell its own raw error, "non eseguita" among them, of work that is
// stored. Those become one text, that the work is saved and what is left
// to do, with the causes for the technician and whatever else was told
// (the document's lock left, say) in it. Without a failure everything is
// shown as it was. Only the notices are held: questions are asked when
// they come.
class DopoSalvato {
 public:
  explicit DopoSalvato(bool attiva) : attiva_(attiva) {
    if (!attiva_) return;
    raccoltaPrima_ = frmMsgCom::ImpostaRaccoglitore([this](const std::string& testo) {
      tenuti_.push_back(Tenuto{testo, false, 0, {}, ErroreMostrato(testo)});
    });
    msgBoxPrima_ = vb::ImpostaGestoreMsgBox([this](const std::string& testo, int pulsanti, const std::string& titolo) {
      if ((pulsanti & 7) != vb::vbOKOnly) return msgBoxPrima_(testo, pulsanti, titolo);
      tenuti_.push_back(Tenuto{testo, true, pulsanti, titolo, ErroreMostrato(testo)});
      return static_cast<int>(vb::vbOK);
    });
  }
  ~DopoSalvato() { Rilascia(); }
  DopoSalvato(const DopoSalvato&) = delete;
  DopoSalvato& operator=(const DopoSalvato&) = delete;

  // An error that ended the work after the save: held with the rest,
  // whatever it was (the save stands all the same).
  bool Trattieni(const vb::Errore& e) {
    if (!attiva_) return false;
    tenuti_.push_back(Tenuto{e.Description(), false, 0, {}, true});
    return true;
  }
  // What the work left undone besides (the document's lock left): told in
  // the one text, and a failure of its own.
  void Rimasto(const std::string& testo) {
    if (!attiva_ || testo.empty()) return;
    tenuti_.push_back(Tenuto{testo, false, 0, {}, false, true});
  }

  // Whether the server was lost or silent meanwhile, and nothing else
  // failed: the first of its words, for the technician.
  std::optional<std::string> CausaServer() const {
    std::optional<std::string> causa;
    for (const Tenuto& t : tenuti_) {
      if (Perso(t)) {
        if (!causa) causa = Causa(t.testo);
      } else if (t.errore) {
        return std::nullopt;
      }
    }
    return causa;
  }
  // The causes of whatever failed after the save, one a line, each once
  // (empty when nothing failed but what was left undone).
  std::string Cause() const {
    std::vector<std::string> cause;
    for (const Tenuto& t : tenuti_) {
      if (!Guasto(t)) continue;
      const std::string c = Causa(t.testo);
      if (std::find(cause.begin(), cause.end(), c) == cause.end()) cause.push_back(c);
    }
    return vb::Join(cause, "\r\n");
  }
  // Whether anything failed after the save, what was left undone included.
  bool Fallito() const {
    return std::any_of(tenuti_.begin(), tenuti_.end(), [](const Tenuto& t) { return Guasto(t) || t.rimasto; });
  }
  // The rest of what was held, to be told in the one text.
  std::string Altro() const {
    std::string altro;
    for (const Tenuto& t : tenuti_) {
      if (Guasto(t)) continue;
      if (!altro.empty()) altro += "\r\n";
      altro += t.testo;
    }
    return altro;
  }

  // Something failed: `testo` is told, and nothing held apart. Else
  // what was held, as it came.
  void Fine(const std::string& testo = {}) {
    if (!attiva_) return;
    Rilascia();
    std::vector<Tenuto> tenuti = std::move(tenuti_);
    tenuti_.clear();
    if (!testo.empty()) {
      frmMsgCom::msgCom(testo);
      return;
    }
    for (const Tenuto& t : tenuti) {
      if (t.box) vb::MsgBox(t.testo, t.pulsanti, t.titolo);
      else frmMsgCom::msgCom(t.testo);
    }
  }

  // After the lines' commit: the one text when something failed.
  void FineRighe() {
    if (!attiva_) return;
    if (!Fallito()) return Fine();
    const std::string altro = Altro();
    if (const auto causa = CausaServer())
      return Fine(altro.empty() ? messaggi::Testo(MsgDdtTest::RigheSalvateServerMuto, {*causa})
                                : messaggi::Testo(MsgDdtTest::RigheSalvateServerMutoAltro, {*causa, altro}));
    const std::string cause = Cause();
    if (cause.empty()) return Fine(messaggi::Testo(MsgDdtTest::RigheSalvateAltro, {altro}));
    Fine(altro.empty() ? messaggi::Testo(MsgDdtTest::RigheSalvateGuasto, {cause})
                       : messaggi::Testo(MsgDdtTest::RigheSalvateGuastoAltro, {cause, altro}));
  }

 private:
  struct Tenuto {
    std::string testo;
    bool box = false;
    int pulsanti = 0;
    std::string titolo;
    bool errore = false;   // an error raised or shown in an error's window
    bool rimasto = false;  // what the work left undone (Rimasto)
  };
  // A text of the server lost or silent, to be waited for: not of one that
  // refused, nor of one that only ended the session.
  static bool Perso(const Tenuto& t) { return dati::DettoServerMuto(t.testo); }
  static bool Guasto(const Tenuto& t) {
    return !t.rimasto && (t.errore || dati::DettoServerPerso(t.testo) || dati::DettoRifiuto(t.testo));
  }
  static bool ErroreMostrato(const std::string& testo) { return ContoAzione::ErroreMostrato(testo); }
  static std::string Causa(const std::string& testo) { return ContoAzione::Causa(testo); }
  void Rilascia() {
    if (!attiva_ || rilasciato_) return;
    rilasciato_ = true;
    frmMsgCom::ImpostaRaccoglitore(std::move(raccoltaPrima_));
    vb::ImpostaGestoreMsgBox(std::move(msgBoxPrima_));
  }
  bool attiva_;
  bool rilasciato_ = false;
  frmMsgCom::Raccoglitore raccoltaPrima_;
  vb::GestoreMsgBox msgBoxPrima_;
  std::vector<Tenuto> tenuti_;
};

// Whether a list of codes separated by commas ("B2,RES,") holds the code as
// one of its items: "B2," holds "B2", not "B" nor "2".
bool InElenco(const std::string& psElenco, const std::string& psCodice) {
  const std::string codice = vb::Trim(psCodice);
  if (codice.empty()) return false;
  for (const std::string& voce : vb::Split(psElenco, ","))
    if (Uguale(vb::Trim(voce), codice)) return true;
  return false;
}

// The header as the line window sees its opener.
class ProtTestata : public ProtSottoForm {
 public:
  explicit ProtTestata(frmDdtTest& f) : f_(f) {}
  DatiTestataForm DatiTestata() const override { return f_.DatiTestata(); }
  std::string Zona() const override { return f_.osZona; }
  double ZonaSconto() const override { return f_.odZonaSconto; }
  double ZonaScontoLire() const override { return f_.odZonaScontoLire; }
  int32_t PosDett() const override { return f_.olPosDett; }
  void DopoSottoForm(bool pbAgg, bool pbOk) override { f_.DopoGestDettaglio(pbAgg, pbOk); }
  void ScriviConSottoForm() override { f_.ScriviTotaliRighe(); }
  void PostoSottoForm(int32_t plLeft, int32_t plTop, int32_t plWidth, int32_t plHeight) override {
    f_.olFormDettLeft = plLeft;
    f_.olFormDettTop = plTop;
    f_.olFormDettWidth = plWidth;
    f_.olFormDettHeight = plHeight;
  }

 private:
  frmDdtTest& f_;
};

}  // namespace

ProtSottoForm& frmDdtTest::ProtDettaglio() {
  if (!mpProtDett) mpProtDett = std::make_shared<ProtTestata>(*this);
  return *mpProtDett;
}

DatiTestataForm frmDdtTest::DatiTestata() const {
  DatiTestataForm d;
  d.osAnno = txt(kAnno).Text();
  d.osNumRif = txt(kNumRif).Text();
  d.osDataRif = txt(kDataRif).Text();
  d.osFattDocum = txt(kFattDocumento).Text();
  d.osLabFattDocum = lab(kFattDocumento).Caption();
  d.osPreDoc = txt(kPreDoc).Text();
  d.osNumDoc = txt(kNumDoc).Text();
  d.osDataDoc = txt(kDataDoc).Text();
  d.osIntest = txt(kIntestatario).Text();
  d.osIntRagSoc = lab(kIntestatario).Caption();
  d.osIntRagSoc2 = lab(kRagSoc2Cli).Caption();
  d.osListino = txt(kListino).Text();
  d.osMoneta = txt(kMoneta).Text();
  d.osCambio = txt(kCambio).Text();
  return d;
}

// The line window's inputs from the header as it stands, in the order the
// line window's load expects them; the zone discounts are the header's own
// members, read again by the line window while it prices.
ParDettaglio frmDdtTest::PreparaParDettaglio(int16_t piGestDupl) {
  const auto& fc = FC();
  ParDettaglio p;
  static_cast<DatiTestataForm&>(p) = DatiTestata();
  p.osParam = osParam;
  p.oiAggTest = 0;
  p.oiGestDupl = piGestDupl;
  p.osIntTipo = txt(kTipo).Text();
  p.osCategoria = msCategoriaCli;
  p.osZonaCli = msZonaCli;
  p.osGruppoMer = msGruppoContr;
  p.osMastroMer = msMastroContr;
  p.osContoMer = msContoContr;
  p.osQualeImporto = vb::Trim(msQualeImporto).empty() ? std::string("L") : msQualeImporto;
  p.osTabSconti = msTabSconti;
  p.osListIvato = msListIvato;
  p.osListSconto = msScontoListino;
  p.osListModSconto = msScoSomSost;
  p.obCercaListBase = mbCercaListBase && !Uguale(msListinoPrinc, txt(kListino).Text());
  p.osListBase = msListinoPrinc;
  p.osListBaseIvato = msListinoPrincIvato;
  p.osScontoClie = txt(kScontoCli).Text();
  p.osScontoPag = txt(kScontoPag).Text();
  const ui::Controllo* scoPag = Trova("che", kScoPagSuDett);
  p.obScontoPagInDet = scoPag ? scoPag->Value() == 1 : Uguale(txt(kScoPagSuDett).Text(), "S");
  p.osMagazzino = txt(kMagazzProv).Text();
  p.osDescMagaz = lab(kMagazzProv).Caption();
  p.osMagazzDest = txt(kMagazzDest).Text();
  p.osStato = txt(kStato).Text();
  p.osLingua = txt(kLingua).Text();
  p.oiRidPercAgenti = miRidPercAgenti;
  p.osIvaTest = txt(kIva).Text();
  p.osPrzIvato = txt(kPrezziIvati).Text();
  p.oiNumDecMon = miNumDecMon;
  p.osNumDecMon = fc.MascheraNum(0, miNumDecMon, {.segnaposto = "0", .soloMaschera = true, .schemaIntero = "#,##0"});
  p.osNumDecMonPers = fc.MascheraNum(0, miNumDecMon, {.segnaposto = "0", .soloMaschera = true});
  p.oiNumDecMonGes = miNumDecMonGes;
  p.osNumDecMonGes = fc.MascheraNum(0, miNumDecMonGes,
      {.segnaposto = "0", .soloMaschera = true, .schemaIntero = "#,##0"});
  p.osNumDecMonGesPers = fc.MascheraNum(0, miNumDecMonGes, {.segnaposto = "0", .soloMaschera = true});
  p.osNumDecQta = msMascQtaDett;
  p.osMonOper = msMonOper;
  p.osEstrProv = txt(kTipoProvv).Text();
  p.osEstrProv2 = txt(kTipoProvv2).Text();
  p.odPercProvv1 = fc.ValDouble(vb::Variant(txt(kPercProvv1).Text()), true, true);
  p.odPercProvv2 = fc.ValDouble(vb::Variant(txt(kPercProvv2).Text()), true, true);
  p.osDoveStampoDesLung = msDoveStampoDesLung;
  p.osProvenienza = txt(kProvenienza).Text();
  p.osRegimeMargine = msRegimeMargine;

  // The customer's zone and its discounts, when discounts by zone are on.
  odZonaSconto = 0;
  odZonaScontoLire = 0;
  osZona = txt(kDescPers1).Text();
  if (Uguale(G().gsScoZona, "S") && !fc.Vuoto(vb::Variant(osZona))) {
    vb::Variant sconto;
    std::vector<vb::Variant> altri{vb::Variant("ScontoLire")};
    if (AziendaUtil::LeggiCampoDecod({.psTipo = "Zona", .pvCodice = vb::Variant(osZona), .pvValore = sconto,
                                      .psCampo = "Sconto", .pvCampi = &altri}).ToInt() ==
        0) {
      odZonaSconto = fc.ValDouble(sconto, true, true);
      odZonaScontoLire = altri.empty() ? 0 : fc.ValDouble(altri[0], true, true);
    }
  }

  p.obRicPartLotti = mbRicPartLotti;
  p.osCauzAttNoCalc = msCauzAttNoCalc;
  p.osCauzAttNoSconti = msCauzAttNoSconti;
  p.osConaseSocio = msClasseAttrCli;
  p.osMatrUnica = msMatrUnica;
  p.oiMatrLungMin = miMatrLungMin;
  p.osTipOpe = msMatrTipOpe;
  p.obMatrGest = !vb::Trim(msMatrTipOpe).empty() && mbMatrGest;
  p.osMatrGuastoNoScar = msMatrGuastoNoScar;
  p.osMatrSegnTipOpe = msMatrSegnTipOpe;
  p.osTipoMov = msMagCausale;
  p.osTipoMovMag = msTipoMov;
  p.osVersoMovim = msCarScar;
  p.osSegnoMovim = msSegnoCausale;
  p.osCausProv = msProvCausale;
  p.osCausDest = msDestCausale;
  p.osLabMagCausale = msDescCausale;
  p.osLottoTipOpe = msLottoTipOpe;
  p.obTracQtaDivBloc = mbTracQtaDivBloc;
  p.oiTracQtaVer = miTracQtaVer;
  p.osDefParDaClassi = msDefParDaClassi;
  p.osModVisLotti = msModVisLotti;
  p.osVisLottiOrd = msVisLottiOrd;
  p.obVisLottiScad = mbVisLottiScad;
  p.osSoggRitAcc = fc.ValDouble(vb::Variant(txt(kPercRitAcc).Text()), true, true) > 0 ? "S" : "N";
  p.obNoRaeeAutom = InElenco(msNoRaeeAutom, msMagCausale);
  p.osMagaNoGiac = msMagaNoGiac;
  p.osDettOrdIns = msDettOrdIns;
  p.osDettOrdInsTab = msDettOrdInsTab;
  p.osDettOrdCol = msDettOrdCol;
  p.osContratto = txt(kContratto).Text();
  p.obContrDiversi = label1(kMarcaContratto).Visible();
  p.obColliDec = mbColliDec;
  p.obLivGestTab = mbLivGestTab;
  p.obLivelliInsGest = mbLivelliInsGest;
  p.obCodBarLostFocusSalva = mbCodBarSalva;
  p.osKeySec = msKeySec;
  p.oiPosPicLiv = miPosPicLiv;
  p.osLiv1VertOriz = msLiv1VertOriz;
  p.oiCodBarLunArt = miCodBarLunArt;
  // An evaded DDT's lines are only shown.
  p.oiAbilRW = Uguale(txt(kStato).Text(), "E") ? int16_t(0) : oiAbilRW;
  p.olFormDettWidth = olFormDettWidth;
  p.olFormDettHeight = olFormDettHeight;
  p.olFormDettLeft = olFormDettLeft;
  p.olFormDettTop = olFormDettTop;
  return p;
}

namespace {

// The working rows an opening of the lines copied, and its lock, given up
// before the line window opened: the next opening finds the DDT as stored.
void LasciaRighe(int16_t anno, int32_t numero, std::string& chiave) {
  const Globali& g = G();
  try {
    UtilDocFattGest::SvuotaApp({.piAnno = anno, .plNumRif = numero, .pvTabRighe = g.gsTabDettApp,
                                .pvTabLiv = g.gsTabLivApp, .pvTabMatr = g.gsTabMatrApp,
                                .pvTabRintraccia = g.gsTabRintracciaApp});
  } catch (const vb::Errore& e) {
    // Working rows left over are emptied again when the lines are next
    // opened; the lock goes regardless.
    dati::RegistraGuasto("DDT", "Copie di lavoro delle righe non svuotate", e.Description());
  }
  ComLock::SbloccaDoc(&chiave);
}

}  // namespace

void frmDdtTest::GestDettaglio(bool pbDopoDup, int16_t& piGestDupl) {
  if (!SalvaPrima(*this)) return;
  if (oiInDett > 0) return;
  if (!pbDopoDup) {
    std::string chiave = "Standard";
    if (!UtilDocFattGest::PrepDocApp(G().gsTipoDoc, G().gsNomeDoc, AnnoDdt(*this), NumRifDdt(*this),
                                     vb::Variant(G().gsTipoDoc), 0, chiave)
             .ToBool())
      return;
    // Under the lock now, which keeps the print program away until the
    // lines close: the state the lines are opened by (editable or only
    // shown) is the stored one, not the window's, which another user's
    // print or evasion may have left behind. Changed, nothing is
    // opened and the lock goes with the working rows just copied.
    const std::string prima = txt(kStato).Text();
    std::string memorizzato;
    StatoTenuto esito = StatoTenuto::Tenuto;
    try {
      esito = StatoMemorizzato(AnnoDdt(*this), NumRifDdt(*this), prima, memorizzato);
    } catch (...) {
      LasciaRighe(AnnoDdt(*this), NumRifDdt(*this), chiave);
      throw;
    }
    if (esito != StatoTenuto::Tenuto) {
      LasciaRighe(AnnoDdt(*this), NumRifDdt(*this), chiave);
      RifiutaStatoCambiato(esito, AnnoDdt(*this), NumRifDdt(*this), prima, memorizzato,
                           MsgDdtTest::CodaRigheNonAperte);
      return;
    }
  }
  const int16_t anno = AnnoDdt(*this);
  const int32_t numero = NumRifDdt(*this);
  if (!pbDopoDup && piGestDupl == 0 && anno == miAnnoDuplRighe && numero == mlNumRifDuplRighe) piGestDupl = 1;
  mpParDett = std::make_shared<ParDettaglio>(PreparaParDettaglio(piGestDupl));
  oiInDett = 1;
  frmDDTDett& dett = frmDDTDett::Istanza();
  DopoSalvato dopo(pbDopoDup);
  try {
    dett.Apri(ProtDettaglio(), *mpParDett);
  } catch (const vb::Errore& e) {
    // The window's failed load gave the header back (DopoGestDettaglio).
    // After a duplicate the copy is stored all the same: the user reads
    // that, and "Dettaglio" opens its lines when the cause is gone.
    if (!pbDopoDup) throw;
    miAnnoDuplRighe = anno;
    mlNumRifDuplRighe = numero;
    oiInDett = -1;
    const std::string n = std::to_string(numero), a = std::to_string(anno);
    dopo.Trattieni(e);
    dopo.Rimasto(ComLock::BlocchiRimasti());
    const std::string altro = dopo.Altro();
    if (const auto causa = dopo.CausaServer()) {
      dopo.Fine(altro.empty() ? messaggi::Testo(MsgDdtTest::CopiaSalvataServerMuto, {n, a, *causa})
                              : messaggi::Testo(MsgDdtTest::CopiaSalvataServerMutoAltro, {n, a, *causa, altro}));
    } else {
      const std::string cause = dopo.Cause();
      dopo.Fine(altro.empty() ? messaggi::Testo(MsgDdtTest::CopiaSenzaRigheAperte, {n, a, cause})
                              : messaggi::Testo(MsgDdtTest::CopiaSenzaRigheAperteAltro, {n, a, cause, altro}));
    }
    return;
  }
  // Opened, with a failure met on the way (a read of its rows, say): the
  // copy stands all the same, and the lines shown may lack some.
  if (dopo.Fallito()) {
    const std::string n = std::to_string(numero), a = std::to_string(anno);
    const std::string cause = dopo.Cause(), altro = dopo.Altro();
    dopo.Fine(altro.empty() ? messaggi::Testo(MsgDdtTest::CopiaSalvataRigheIncomplete, {n, a, cause})
                            : messaggi::Testo(MsgDdtTest::CopiaSalvataRigheIncompleteAltro, {n, a, cause, altro}));
  } else {
    dopo.Fine();
  }
  SetEnabled(false);
  dett.Show();
}

// The line window closing. A commit of its lines stored the header's
// totals with them: the header shows its row as stored. Otherwise lines
// written back, or a footer still owed, make the footer follow the stored
// lines, then the weight and packages by setting, and the header is saved
// again. The document lock
// goes whatever that meets, also after lines left without saving. After a
// failed commit the window closed only while being dropped: the lock stays
// with its working rows, for the recovery utility.
void frmDdtTest::DopoGestDettaglio(bool pbAgg, bool pbOk) {
  SetEnabled(true);
  Show();
  olPosDett = -1;
  // The lines found the lock lost and stored nothing (they told it): the
  // header neither saves nor releases anything of the DDT, and shows it as
  // stored.
  if (!pbAgg && BloccoPersoMostrato(false)) {
    msTotaliNonAggiornati.clear();
    mbTotaliConRighe = false;
    mbAggPiedeDopo = false;
    ui::Screen().MousePointer = 0;
    if (!mbScaricato)
      if (ui::Controllo* t = Trova("timComPag")) t->SetEnabled(true);
    oiInDett = -1;
    return;
  }
  const std::string nonAggiornati = std::move(msTotaliNonAggiornati);
  msTotaliNonAggiornati.clear();
  const bool totaliConRighe = std::exchange(mbTotaliConRighe, false);
  if (pbOk && pbAgg && AnnoDdt(*this) == miAnnoDuplRighe && NumRifDdt(*this) == mlNumRifDuplRighe) {
    miAnnoDuplRighe = 0;
    mlNumRifDuplRighe = 0;
  }
  if (pbOk) {
    DopoSalvato dopo(pbAgg);
    std::exception_ptr altro;
    try {
      AggiornaDopoRighe(pbAgg, totaliConRighe, nonAggiornati);
    } catch (const vb::Errore& e) {
      if (!dopo.Trattieni(e)) altro = std::current_exception();
    } catch (...) {
      altro = std::current_exception();
    }
    // A lock the server kept is told in the same message.
    if (!altro) {
      if (pbAgg) dopo.Rimasto(ComLock::BlocchiRimasti());
      else ComLock::AvvisaBlocchiRimasti();
    }
    dopo.FineRighe();
    if (altro) std::rethrow_exception(altro);
  } else {
    mbAggPiedeDopo = false;
    // Lines left without saving, whose working rows could not be emptied
    // (the database failing): they are emptied at the next opening, and
    // the lock goes with the window (one whose row cannot be deleted now
    // stays this program's, taken over by its next lock).
    if (!pbAgg) ComLock::SbloccaDoc();
  }
  ui::Screen().MousePointer = 0;
  if (!mbScaricato)
    if (ui::Controllo* t = Trova("timComPag")) t->SetEnabled(true);
  oiInDett = -1;
  ComLock::AvvisaBlocchiRimasti();
}

// The header after lines closed without a failure: the footer, the save,
// the lock's release, the lines shown again.
void frmDdtTest::AggiornaDopoRighe(bool pbAgg, bool totaliConRighe, const std::string& nonAggiornati) {
  try {
    if (pbAgg && totaliConRighe) {
      RimostraMemorizzato();
      // The lines are stored; the footer found what keeps their totals
      // from the header.
      if (!nonAggiornati.empty())
        frmMsgCom::msgCom(messaggi::Testo(MsgDdtTest::TotaliNonAggiornati, {nonAggiornati}));
      MostraPdcDicIntenti(true, true);
    } else if (pbAgg || mbAggPiedeDopo) {
      // Lines written back without the header's totals (a commit that did
      // not carry them), or a footer owed: the header follows the stored
      // lines and is saved.
      if (AggPiede(false)) {
        if (Uguale(msCalcolaPeso, "S")) CalcolaPeso();
        if (Uguale(msRicalcColli, "Q") || Uguale(msRicalcColli, "C"))
          txt(kColli).SetText(vb::TestoOVuoto(CalcTotColli()));
        ButtonComando("Salva");
      }
      MostraPdcDicIntenti(true, true);
    }
    mbAggPiedeDopo = false;
  } catch (...) {
    mbAggPiedeDopo = false;
    ComLock::SbloccaDoc();
    oiInDett = -1;
    throw;
  }
  ComLock::SbloccaDoc();
  try {
    MostraDett();
    VerContrDoppio();
  } catch (...) {
    // The lines are closed whatever showing them again meets: the window
    // takes its commands again, "Dettaglio" among them.
    oiInDett = -1;
    FineComando();
    throw;
  }
}

void frmDdtTest::AggTestList(int16_t, int16_t) {}

void frmDdtTest::AggTestConv(int16_t, int16_t) {}

vb::Variant frmDdtTest::AggPrzLivModTest(const ParAggPrzLivModTest&) { return {}; }

vb::Variant frmDdtTest::ConvPrzLivModTest(dati::GestRecordset&, const std::string&, int16_t, int16_t) { return {}; }

// The DDT goes to the suite's print program: a print job is queued for it
// and the menu server starts the program, which prints, numbers and marks
// it; the header goes back to the search meanwhile.
void frmDdtTest::StampaDoc() {
  try {
    mbSalvaPerStampa = true;
    const bool salvato = SalvaPrima(*this);
    mbSalvaPerStampa = false;
    if (!salvato) return;
    // A DDT without lines would go out as a paper of expenses alone, and a
    // first print numbers and posts it for good: the user decides.
    if (!HaRighe(AnnoDdt(*this), NumRifDdt(*this)) &&
        frmMsgCom::msgCom(messaggi::Testo(MsgDdtTest::StampaSenzaRighe), messaggi::Testo(MsgDdtTest::ComSiStampa),
                          vb::Variant(messaggi::Testo(MsgDdtTest::ComNo)),
                          {.comDefault = 2}) != 1)
      return;
    const auto& g = G();
    const std::string stato = txt(kStato).Text();
    const int16_t tipoStampa = Uguale(stato, "S") || Uguale(stato, "E") ? 2 : 1;
    const std::vector<std::string> nomi{"StaDdtProgramma", "StaDdtTipoStampa"};
    const std::vector<vb::Variant> valori{vb::Variant(g.gsKeyPrg + g.gsParamPrg), vb::Variant(tipoStampa)};
    // The print type goes by the state shown: the request is queued only
    // while the stored row holds it, in the transaction that writes it. A
    // DDT another user printed, restored or deleted meanwhile is not
    // queued, and the user told.
    const int16_t anno = AnnoDdt(*this);
    const int32_t numero = NumRifDdt(*this);
    StatoTenuto esito = StatoTenuto::Tenuto;
    std::string memorizzato;
    // Nor while another program holds the DDT (the print program would
    // find it in use): the user reads who has it.
    ComLock::EsitoAltrui altrui;
    const auto tieni = [&] {
      altrui = ComLock::NessunAltro(g.gsTipoDoc, anno, numero, messaggi::Testo(MsgComuni::NomeDdt), true);
      if (!altrui.libero) return false;
      esito = TieniStato(anno, numero, stato, memorizzato);
      return esito == StatoTenuto::Tenuto;
    };
    const int16_t lancio = AziendaUtil::LanciaStampaDoc("StaDDT", "sDdt", g.gsKeyPrg, g.gsParamPrg, nomi, valori, -1,
                                                        anno, numero, "TuttiSec", 0, tieni);
    if (lancio == -2 && !altrui.libero) {
      frmMsgCom::msgCom(altrui.testo);
      if (altrui.perso) {
        ComLock::DimenticaPerso(g.gsTipoDoc, anno, numero);
        ++mlRiletture;
        RimostraMemorizzato();
      }
      return;
    }
    if (lancio == -2) {
      RifiutaStatoCambiato(esito, anno, numero, stato, memorizzato, MsgDdtTest::CodaNonStampato);
      return;
    }
    if (lancio == -1) return;
    // Until the menu tells of the print's end the DDT is the print
    // program's: the header takes no edit of it meanwhile. The state it
    // then finds stored is this user's own print.
    msDdtInStampa = DdtMostrato();
    msStampaPropria = msDdtInStampa;
    ButtonComando("Ricerca");
    if (AziendaUtil::AttendiAvvioStampa("Stafat") == -1) msDdtInStampa.clear();
  } catch (const vb::Errore& e) {
    mbSalvaPerStampa = false;
    frmMsgCom::msgCom(
        messaggi::Testo(MsgDdtTest::StampaNonAvviata, {std::to_string(FC().CodiceErrore(e.Number())), e.Description()}));
  }
}

// A printed DDT back to editable. The restore shows the DDT again from the
// database, which would drop unsaved edits: those are saved first.
void frmDdtTest::Ripristino() {
  if (InVar()) {
    frmMsgCom::msgCom(messaggi::Testo(MsgDdtTest::SalvareRipristinoStampato));
    return;
  }
  if (frmMsgCom::msgCom(messaggi::Testo(MsgDdtTest::ConfermaRipristinoStampato), messaggi::Testo(MsgDdtTest::ComOk),
                        vb::Variant(messaggi::Testo(MsgDdtTest::ComAnnulla))) != 1)
    return;
  // The question may have stayed open while another user restored or
  // evaded the DDT: told as that, and shown as stored. The restore itself
  // reads the state once more under its lock.
  {
    const int16_t anno = AnnoDdt(*this);
    const int32_t numero = NumRifDdt(*this);
    std::string memorizzato;
    StatoTenuto esito = StatoTenuto::Tenuto;
    try {
      esito = StatoMemorizzato(anno, numero, "S", memorizzato);
    } catch (const vb::Errore&) {
      // Not readable now: the restore reads it under its lock and tells
      // its own account of what stopped it.
    }
    // One not found is the restore's to tell ("Non ci sono ddt ..."), and
    // the window's reading of it after.
    if (esito == StatoTenuto::Cambiato) {
      RifiutaStatoCambiato(esito, anno, numero, "S", memorizzato, MsgDdtTest::CodaNonRipristinato);
      return;
    }
  }
  FunVarie::Clessidra(-1);
  RipriDdt::ParRipristinoDdt par;
  par.piAnno = AnnoDdt(*this);
  par.psFattDocumento = txt(kFattDocumento).Text();
  par.plNumRifDa = par.plNumRifA = NumRifDdt(*this);
  par.psPreDoc = txt(kPreDoc).Text();
  par.plNumDocDa = par.plNumDocA = 0;
  par.piDaElab = 0;
  par.psInterfLotti = mbRicPartLotti ? "S" : "N";
  // A DDT the restore finds no longer printed, under its lock, is this
  // window's to tell, as what another user did to the DDT it shows.
  par.pbCambiatoAlChiamante = true;
  // What the restore stores stands whatever fails after it: the user reads
  // it once, with what is left, never each call's own failure as the
  // restore not made.
  std::optional<DopoSalvato> dopo(std::in_place, true);
  RipriDdt::RipristinoDdt(par);
  const bool fallito = RipriDdt::NumErrori() > 0;
  const RipriDdt::EsitoRipristino& esito = RipriDdt::UltimoEsito();
  if ((esito.statoCambiato || esito.nessunoStampato) && !fallito) {
    // Nothing of it done: the state that stopped it, told as another
    // user's change, the DDT shown as stored.
    const int16_t anno = AnnoDdt(*this);
    const int32_t numero = NumRifDdt(*this);
    StatoTenuto trovato = esito.trovato ? StatoTenuto::Cambiato : StatoTenuto::Cancellato;
    std::string memorizzato = esito.statoTrovato;
    std::optional<vb::Errore> lettura;
    if (esito.nessunoStampato) {
      // Not even selected: its row read now says why.
      try {
        trovato = StatoMemorizzato(anno, numero, "S", memorizzato);
      } catch (const vb::Errore& e) {
        lettura = e;
      }
    }
    dopo->Fine();
    dopo.reset();
    FunVarie::Clessidra(0);
    if (lettura) {
      frmMsgCom::MsgErrfrm(*lettura);
    } else if (trovato == StatoTenuto::Tenuto) {
      // Printed still, and not the one the restore looked for (another
      // document type or prefix stored meanwhile): shown as stored.
      frmMsgCom::msgCom(messaggi::Testo(MsgDdtTest::RipristinoNonEseguito));
      RimostraMemorizzato();
    } else {
      RifiutaStatoCambiato(trovato, anno, numero, "S", memorizzato, MsgDdtTest::CodaNonRipristinato);
    }
    return;
  }
  // Only what it did: a restore the user left ("Esci" on a DDT in use),
  // that found the DDT no longer printed or found none, did nothing, and
  // whatever fails after it is no failure after a restore.
  const bool toccato = esito.righeStornate > 0 || esito.movimentiCancellati > 0 || esito.ddtRipristinati > 0;
  // A restore that failed leaves the DDT printed, which the window alone
  // would not tell: the user reads what was done and why.
  const std::string resoconto = fallito ? RipriDdt::AvvisoEsito() : std::string();
  const std::string blocchi = ComLock::BlocchiRimasti();
  // The DDT shown again as the restore left it.
  std::optional<vb::Errore> rilettura;
  try {
    RimostraMemorizzato();
  } catch (const vb::Errore& e) {
    rilettura = e;
  }
  if (!toccato && !resoconto.empty()) {
    // Nothing of it stored, and it failed: its account tells why, in one
    // message with what else is left. The errors its calls met, each the
    // same cause as the account's, are not told again one by one.
    std::string testo = resoconto;
    for (const std::string& altro : {dopo->Altro(), blocchi})
      if (!altro.empty()) testo += "\r\n" + altro;
    if (rilettura)
      testo += "\r\n" + messaggi::Testo(MsgDdtTest::RipristinoNonRiletto,
                                        {dati::SenzaOrigine(rilettura->Description())});
    dopo->Fine(testo);
  } else if (!toccato) {
    // Nothing of it done: everything as it came.
    dopo->Fine();
    if (!blocchi.empty()) frmMsgCom::msgCom(blocchi);
    if (rilettura) frmMsgCom::MsgErrfrm(*rilettura);
  } else {
    if (rilettura) dopo->Trattieni(*rilettura);
    dopo->Rimasto(blocchi);
    const std::string altro = dopo->Altro();
    if (fallito) {
      // Its own account tells how far it went and why it stopped: the
      // errors its calls met are in it.
      dopo->Fine(altro.empty() ? resoconto : resoconto + "\r\n" + altro);
    } else if (dopo->Fallito()) {
      const std::string cause = dopo->Cause();
      dopo->Fine(cause.empty()   ? messaggi::Testo(MsgDdtTest::RipristinatoPoiAltro, {altro})
                : altro.empty() ? messaggi::Testo(MsgDdtTest::RipristinatoPoiGuasto, {cause})
                                : messaggi::Testo(MsgDdtTest::RipristinatoPoiGuastoAltro, {cause, altro}));
    } else {
      dopo->Fine();
    }
  }
  FunVarie::Clessidra(0);
}

// An evaded DDT whose invoice is gone back to printed: its return movement
// is removed and the header's state written back to "S". All of it under
// the DDT's lock (and the movement's), in one transaction that first holds
// the header row in the state the window showed: an evasion another user
// undid, restored or invoiced meanwhile is refused and told, and the
// movement's removal and the header stand or fall together.
void frmDdtTest::RipEvasione() {
  if (InVar()) {
    frmMsgCom::msgCom(messaggi::Testo(MsgDdtTest::SalvareRipristinoEvasione));
    return;
  }
  if (frmMsgCom::msgCom(messaggi::Testo(MsgDdtTest::ConfermaRipristinoEvasione), messaggi::Testo(MsgDdtTest::ComOk),
                        vb::Variant(messaggi::Testo(MsgDdtTest::ComAnnulla))) != 1)
    return;
  // The invoice is looked for now, not taken from a page that may not have
  // been shown: an invoiced DDT never goes back.
  MostraProvenienza();
  const ui::Controllo* evasione = Trova("lab", kAnnoEvas);
  const bool conFattura = evasione && !vb::Trim(evasione->Caption()).empty();
  const int modo = HaBarra() ? ogComPag().oiFlagOpe() : 0;
  if (conFattura || !Uguale(txt(kStato).Text(), "E") || modo != 1) {
    frmMsgCom::msgCom(messaggi::Testo(MsgDdtTest::EvasioneNonAnnullabile));
    return;
  }
  const int16_t anno = AnnoDdt(*this);
  const int32_t numero = NumRifDdt(*this);
  // The evasion the window shows may be another user's past: told before
  // any lock is asked for. The check that counts is made again below,
  // where the state is held.
  {
    std::string memorizzato;
    const StatoTenuto esito = StatoMemorizzato(anno, numero, "E", memorizzato);
    if (esito != StatoTenuto::Tenuto) {
      RifiutaStatoCambiato(esito, anno, numero, "E", memorizzato, MsgDdtTest::CodaEvasioneNonRipristinata);
      return;
    }
  }
  Globali& g = G();
  // The DDT's lock, then the movement's, outside the transaction: the
  // others see them from now on.
  std::string chiaveDdt, chiaveMov;
  auto rilascia = [&] {
    if (!chiaveMov.empty()) ComLock::SbloccaDoc(&chiaveMov);
    if (!chiaveDdt.empty()) ComLock::SbloccaDoc(&chiaveDdt);
  };
  {
    int16_t nuovo = -1;
    std::string utente, gestione = vb::Trim(g.gsTipoDoc), varie;
    if (ComLock::BloccaDoc({.psStato = "6", .psTipo = g.gsTipoDoc, .piAnno = anno, .plNumReg = numero,
                            .piNuovo = nuovo, .piMsg = -1, .psKey = chiaveDdt, .psNomeDoc = messaggi::Testo(MsgComuni::NomeDdt),
                            .psUtente = utente, .psGestione = gestione, .psVarie = varie}) > 0) {
      rilascia();
      return;
    }
  }
  int32_t numMov = FC().ValLong(vb::Variant(lab(kNumMovimRientro).Caption()), true, true);
  int16_t annoMov = FC().ValInt(vb::Variant(lab(kAnnoMovimRientro).Caption()), true, true);
  const bool conMovimento = numMov > 0 && annoMov > 0;
  if (conMovimento && !BloccaMovimRientro(annoMov, numMov, chiaveMov)) {
    rilascia();
    return;
  }
  // The locks go once the transaction has ended: a release inside it
  // would go back with it.
  StatoTenuto esito = StatoTenuto::Tenuto;
  std::string memorizzato;
  bool fatto = false;
  std::optional<vb::Errore> errore;
  try {
    utilprg::Transazione t("DDT: ripristino da evasione");
    esito = TieniStato(anno, numero, "E", memorizzato);
    if (esito == StatoTenuto::Tenuto && (!conMovimento || TogliMovimRientro(annoMov, numMov))) {
      const auto& fc = FC();
      g.goDbAzienda->EseguiSql(
          g.gsConnAzienda,
          "Update " + g.gsTabTest + " Set Stato = " + fc.ValoreSql(vb::Variant("S"), vb::vbString) +
              ", AnnoMovimRientro = " + fc.ValoreSql(vb::Variant(int16_t{0}), vb::vbInteger) +
              ", NumMovimRientro = Null Where Anno = " + fc.ValoreSql(vb::Variant(anno), vb::vbInteger) +
              " AND NumRif = " + fc.ValoreSql(vb::Variant(numero), vb::vbLong));
      CambiDdt::Registra(CambiDdt::DiStato(anno, numero, "E", "S"));
      t.Conferma();
      fatto = true;
    }
  } catch (const vb::Errore& e) {
    errore = e;
  }
  rilascia();
  if (errore) {
    frmMsgCom::MsgErrfrm(*errore);
    return;
  }
  if (esito != StatoTenuto::Tenuto) {
    RifiutaStatoCambiato(esito, anno, numero, "E", memorizzato, MsgDdtTest::CodaEvasioneNonRipristinata);
    return;
  }
  // A movement whose rows could not all be reversed has said so: nothing
  // of it, nor of the header, was kept.
  if (!fatto) return;
  ui::Controllo& barra = C("tolComPag");
  if (barra.HaElem("RipEvasione")) {
    barra.Elem("RipEvasione").Visible = false;
    barra.ElementoCambiato();
  }
  // The DDT shown as now stored: printed, without its return movement.
  RimostraMemorizzato();
}

// Removes the DDT's return movement on its own, under a lock of its own
// given back on every way out: its rows give their stock back and go, then
// its header. A reversal that did not go through keeps the header, so the
// rows left still have their movement.
bool frmDdtTest::CancMovimRientro(int16_t& piAnnoMovimRientro, int32_t& plNumMovimRientro) {
  std::string chiave;
  if (!BloccaMovimRientro(piAnnoMovimRientro, plNumMovimRientro, chiave)) {
    if (!chiave.empty()) ComLock::SbloccaDoc(&chiave);
    return false;
  }
  bool tolto = false;
  try {
    tolto = TogliMovimRientro(piAnnoMovimRientro, plNumMovimRientro);
  } catch (...) {
    ComLock::SbloccaDoc(&chiave);
    throw;
  }
  ComLock::SbloccaDoc(&chiave);
  return tolto;
}

// The return movement locked for its removal (in use by another user: the
// user tries again or leaves); false, told, when it is not. The key of the
// lock is left in `chiave` for the caller to give back.
bool frmDdtTest::BloccaMovimRientro(int16_t piAnnoMovimRientro, int32_t plNumMovimRientro, std::string& chiave) {
  const std::string movimento =
      " in Movmag. n.rif " + std::to_string(plNumMovimRientro) + " anno " + std::to_string(piAnnoMovimRientro);
  for (;;) {
    std::string utente, varie, descErrore, chi;
    std::string gestione = "1";
    int16_t nuovo = -1;
    long numErrore = 0;
    const int16_t esito = ComLock::BloccaDoc({.psStato = "0", .psTipo = "M", .piAnno = piAnnoMovimRientro,
                                              .plNumReg = plNumMovimRientro, .piNuovo = nuovo, .piMsg = 0,
                                              .psKey = chiave, .psNomeDoc = messaggi::Testo(MsgDdtTest::NomeMovMagazzino), .psUtente = utente,
                                              .psGestione = gestione, .psVarie = varie, .psPadreTipo = "D",
                                              .piPadreAnno = AnnoDdt(*this), .plPadreNumReg = NumRifDdt(*this),
                                              .plErrore = &numErrore, .psDescErrore = &descErrore,
                                              .psDetentore = &chi, .riprendiRipristino = true});
    if (esito == ComLock::kBloccoPreso) break;
    if (esito == ComLock::kBloccoInUso || esito == ComLock::kBloccoConteso) {
      if (frmMsgCom::msgCom(messaggi::Testo(MsgDdtTest::MovimentoInUso, {chi}), messaggi::Testo(MsgComuni::ComRiprova),
                            messaggi::Testo(MsgComuni::ComEsci)) == 1)
        continue;
    } else {
      frmMsgCom::msgCom(
          messaggi::Testo(MsgDdtTest::MovimentoNonBloccato, {std::to_string(numErrore), movimento, descErrore}));
    }
    return false;
  }
  std::string utente, varie, gestione = "1";
  int16_t nuovo = 0;
  long numErrore = 0;
  std::string descErrore;
  if (ComLock::BloccaDoc({.psStato = "6", .psTipo = "M", .piAnno = piAnnoMovimRientro, .plNumReg = plNumMovimRientro,
                          .piNuovo = nuovo, .piMsg = -1, .psKey = chiave, .psNomeDoc = messaggi::Testo(MsgDdtTest::NomeMovMagazzino),
                          .psUtente = utente, .psGestione = gestione, .psVarie = varie, .plErrore = &numErrore,
                          .psDescErrore = &descErrore}) != ComLock::kBloccoPreso) {
    frmMsgCom::msgCom(messaggi::Testo(MsgDdtTest::MovimentoNonBloccatoCancella,
                                      {std::to_string(numErrore), std::to_string(plNumMovimRientro),
                                       std::to_string(piAnnoMovimRientro)}));
    return false;
  }
  return true;
}

// The locked return movement's rows reversed and deleted, then its header;
// false, told, when a row could not be (the header then stays). Inside the
// caller's transaction when it has one: each row's own is a level of it.
bool frmDdtTest::TogliMovimRientro(int16_t piAnnoMovimRientro, int32_t plNumMovimRientro) {
  const auto& fc = FC();
  try {
    if (!mfDisAggMovim) {
      // The rows of the movement reversed and deleted under a recordset
      // manager of this removal; rows left answer not 0, so the header stays.
      mfDisAggMovim = [](int16_t piAnno, int32_t plNumReg, const std::string& psRighe) -> int32_t {
        dati::GestRecordset rs;
        std::string righe, testa;
        int16_t modo = 0;
        const long prima = RipriDdt::RigheNonStornate();
        const int32_t esito =
            RipriDdt::DisAggMovim(piAnno, plNumReg, rs, righe, psRighe, vb::Variant(true), testa, true, "2", modo);
        for (std::string* k : {&righe, &testa}) {
          vb::ChiudiComunque([&] { if (!k->empty()) rs.ChiudiRecordset(*k); });
        }
        if (esito != 0) return esito;
        return RipriDdt::RigheNonStornate() != prima ? 1 : 0;
      };
    }
    FunVarie::Clessidra(-1);
    int32_t esitoLivelli = 0;
    if (Uguale(vb::TestoOVuoto(servizi::ParamDitta("Mag.GesTaglie")), "S"))
      esitoLivelli = mfDisAggMovim(piAnnoMovimRientro, plNumMovimRientro, "L");
    const int32_t esitoDettaglio = mfDisAggMovim(piAnnoMovimRientro, plNumMovimRientro, "D");
    FunVarie::Clessidra(0);
    if (esitoLivelli != 0 || esitoDettaglio != 0) {
      frmMsgCom::msgCom(messaggi::Testo(MsgDdtTest::RientroNonCancellato,
                                        {std::to_string(plNumMovimRientro), std::to_string(piAnnoMovimRientro)}));
      return false;
    }
    G().goDbAzienda->EseguiSql(G().gsConnAzienda,
                               std::string("DELETE MovMagTes.*") + " FROM" + " MovMagTes" + " WHERE" +
                                   " MovMagTes.Anno=" + fc.ValoreSql(vb::Variant(piAnnoMovimRientro), vb::vbInteger) +
                                   " AND MovMagTes.NumReg=" +
                                   fc.ValoreSql(vb::Variant(static_cast<long>(plNumMovimRientro)), vb::vbLong));
    return true;
  } catch (const vb::Errore& e) {
    FunVarie::Clessidra(0);
    frmMsgCom::MsgErrfrm(e);
    return false;
  }
}
