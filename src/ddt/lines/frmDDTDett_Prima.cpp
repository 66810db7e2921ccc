// The before-hooks of the line page: what changed (0), the field checks of
// a save (3), the save (10), the write of the row (13), a new line (8), the
// deletion of the selection (17) and of each row (19). Prosegui lets the
// page go on; Ferma stops it, with its reason.
//
// The totals strip is kept by difference between two refreshes: the write
// of a row takes the stored amount off and adds the new one, the deletion
// of a row takes its amount off. Both sides follow the rule of the full
// count (RigaContata), and both read the row itself, so that the strip
// always shows what the next refresh computes.
#include <string>

#include "common/AziendaUtil.h"
#include "common/Comuni_Messaggi.h"
#include "common/Globali.h"
#include "common/frmMsgCom.h"
#include "common/mainDdt.h"
#include "ddt/lines/frmDDTDett.h"
#include "ddt/lines/frmDDTDett_Messaggi.h"
#include "lots/UtilLotto.h"
#include "platform/dati/Recordset.h"
#include "platform/funzioni/Confronti.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Testo.h"
#include "services/Impostazioni.h"
#include "services/UtilDocFattGest.h"

namespace {

using vb::FC;

// The two level boxes of the line, named as one field where a refusal or a
// change is about them.
constexpr const char* kPannelloLivelli = "Livelli";

bool Tipo(const std::string& psTipo, const char* psCodice) { return vb::UgualeTesto(vb::Trim(psTipo), psCodice); }

// The article is kept by lots: its traceability is managed ("S") or
// mandatory ("O"). Read from the article itself, whatever lot movement the
// document's causal makes: the batch and lot of a line are asked for the
// stock loads, not for the lot rows.
bool ArticoloTenutoALotti(const std::string& psArticolo) {
  if (vb::Trim(psArticolo).empty()) return false;
  vb::Variant gestione;
  if (AziendaUtil::LeggiCampoDecod({.psTipo = "Articolo", .pvCodice = vb::Variant(psArticolo), .pvValore = gestione,
                                    .psCampo = "GestRintraccia"})
          .ToInt() != 0)
    return false;
  const std::string g = gestione.IsNull() || gestione.IsEmpty() ? std::string() : vb::Trim(gestione.ToString());
  return vb::UgualeTesto(g, "S") || vb::UgualeTesto(g, "O");
}

// Puts a flag back when the block ends, also through an error.
class RipristinaFlag {
 public:
  RipristinaFlag(bool& pb, bool pbValore) : b_(pb) { b_ = pbValore; }
  ~RipristinaFlag() { b_ = false; }
  RipristinaFlag(const RipristinaFlag&) = delete;
  RipristinaFlag& operator=(const RipristinaFlag&) = delete;

 private:
  bool& b_;
};

}  // namespace

// ------------------------------------------------------------ shared

bool frmDDTDett::RigaContata(const vb::Variant& pvTipoRiga, const vb::Variant& pvOmaggio) {
  // Compared as the sums' query compares them.
  const std::string tipo = vb::RTrim(vb::TestoOVuoto(pvTipoRiga));
  return (tipo == "A" || tipo == "M") && vb::RTrim(vb::TestoOVuoto(pvOmaggio)) == "N";
}

void frmDDTDett::AggTotaliDiff(double pdValDiff, double pdQtaDiff) {
  const Globali& g = G();
  const auto& fc = FC();
  if (pdValDiff != 0) {
    const double merce = fc.ValDouble(vb::Variant(lab(kTotaleMerce).Caption()), true) + pdValDiff;
    lab(kTotaleMerce).SetCaption(fc.MascheraNum(vb::Variant(merce), oiNumDecMon,
        {.schemaIntero = "#,##^", .segnoDecimale = "0"}));
    // The other currency converts the total as it is shown.
    double lire = 0, euro = 0, doc = 0;
    AziendaUtil::ConvLireEuro({.pvImporto = vb::Variant(fc.ValDouble(vb::Variant(lab(kTotaleMerce).Caption()), true)),
                               .pvCambio = vb::Variant(fc.ValDouble(vb::Variant(osCambio), true)),
                               .pvOper = vb::Variant(osMonOper), .pvMoneta = vb::Variant(osMoneta), .pdLire = lire,
                               .pdEuro = euro, .pdImpDoc = doc, .pbArrLire = true, .pbArrEuro = true, .pbArrDoc = true,
                               .pbTabLire = false, .pbTabEuro = false, .psTipo = "E", .psLato = "E",
                               .pvDaArrotondato = vb::Variant(int16_t(0))});
    const bool inLire = !vb::UgualeTesto(osMoneta, g.gsCodLira) &&
                        (vb::UgualeTesto(osMoneta, g.gsCodEuro) || !vb::UgualeTesto(g.gsMonetaDitta, g.gsCodEuro));
    lab(kTotaleValuta)
        .SetCaption(inLire ? fc.MascheraNum(vb::Variant(lire), g.giNumDecLire)
                           : fc.MascheraNum(vb::Variant(euro), g.giNumDecEuro,
                               {.schemaIntero = "#,##^", .segnoDecimale = "0"}));
  }
  if (pdQtaDiff != 0) {
    const double qta = fc.ValDouble(vb::Variant(lab(kTotaleQta).Caption()), true) + pdQtaDiff;
    lab(kTotaleQta).SetCaption(fc.MascheraNum(vb::Variant(qta), g.giNumDecQtaMag, {.schemaIntero = "#,##0"}));
  }
}

vb::Variant frmDDTDett::CampoRigaPag(const std::string& psColonna) {
  auto& p = ogLinPag();
  dati::Recordset* rs = p.Recordset();
  if (!rs || rs->NessunaCorrente()) return vb::Variant(vb::Null);
  return p.OggDati().LeggiCampo(p.ChiaveDati(), psColonna);
}

void frmDDTDett::MsgStato(const std::string& psTesto) {
  if (!Esiste("staMessaggi") || !C("staMessaggi").HaElem("Messaggio")) return;
  C("staMessaggi").Elem("Messaggio").Caption = psTesto;
  C("staMessaggi").ElementoCambiato();
}

// ------------------------------------------------------------ dispatch

barre::Risposta frmDDTDett::PersLPaPri(barre::OperazioneRighe piOper, vb::Variant& pvRit, std::vector<vb::Variant>& pvArray) {
  using Op = barre::OperazioneRighe;
  (void)pvArray;
  switch (piOper) {
    case Op::Modifiche:
      return PrimaVarDati(pvRit);
    case Op::VerificaCampi:
      return PrimaControlli();
    case Op::Nuovo:
      return PrimaNuovo();
    case Op::Salva:
      return PrimaSalva();
    case Op::ScritturaRiga:
      return PrimaScrivi();
    case Op::Cancella:
      return PrimaCancSel();
    case Op::CancellaRiga:
      return PrimaCancRiga();
    default:
      return barre::Risposta::Prosegui();
  }
}

// ------------------------------------------------------------ Modifiche

barre::Risposta frmDDTDett::PrimaVarDati(vb::Variant& pvRit) {
  // A changed level code is a change, though no column holds it.
  // Codes are stored as typed but matched without regard to case: a code
  // retyped in other letters is the same level.
  if (!vb::UgualeTesto(txt(kGruppoLiv1).Text(), msLivello1Salvato) ||
      !vb::UgualeTesto(txt(kGruppoLiv2).Text(), msLivello2Salvato)) {
    return barre::Risposta::Ferma(kPannelloLivelli);
  }
  // On a printed DDT the description and the notes may change.
  if (mbVerifStampato) {
    pvRit = std::string("N-Descrizione,NotaSopraStamp,NotaSopra,NotaSottoStamp,NotaSotto");
    return barre::Risposta::Prosegui();
  }
  return barre::Risposta::Prosegui();
}

// ------------------------------------------------------------ Salva

barre::Risposta frmDDTDett::PrimaSalva() {
  const auto& fc = FC();
  const std::string tipo = txt(kTipoRiga).Text();
  const bool descrOComando = Tipo(tipo, "D") || Tipo(tipo, "C");

  if (!fc.Vuoto(vb::Variant(osStato)) && !descrOComando) {
    std::string cambi;
    {
      RipristinaFlag verifica(mbVerifStampato, true);
      cambi = vb::TestoOVuoto(ogLinPag().VarDati());
    }
    if (!cambi.empty()) {
      const std::string msg = messaggi::Testo(MsgDDTDett::StampatoSoloDescrittive);
      frmMsgCom::msgCom(msg);
      // The edits go without the page's question; the question comes back
      // whatever the cancel did.
      ogLinPag().ScriviVarPagina("MsgAnn", 12, vb::Variant("N"));
      try {
        ButtonComando("Annulla");
      } catch (...) {
        ogLinPag().ScriviVarPagina("MsgAnn", 12, vb::Variant("S"));
        throw;
      }
      ogLinPag().ScriviVarPagina("MsgAnn", 12, vb::Variant("S"));
      MsgStato(msg);
      return barre::Risposta::Ferma();
    }
  }

  // A coded box its decoder left in the error colour holds a code its table
  // does not have: the line would be stored with it and with what the
  // previous code brought (price, VAT, unit). A number box in that colour
  // holds a text the line cannot take (its amounts were worked out from
  // what could be read of it): it is refused before the line takes a number
  // or anything is written, with the box's own message, in the order of the
  // boxes on the page. A discount chain that does not read is the one red
  // box the line keeps as typed: the user sees it red with its message in
  // the panel, and the amounts carry no discount until it is put right.
  if (Tipo(tipo, "A") || Tipo(tipo, "M")) {
    struct Codificato {
      int campo;
      MsgDDTDett messaggio;
    };
    constexpr MsgDDTDett numero = MsgDDTDett::NumeroNonValido;
    static const Codificato codificati[] = {
        {kArticolo, MsgDDTDett::ArticoloNonValido},
        {kQta, numero},
        {kColli, numero},
        {kValUnitario, numero},
        {kValTotale, numero},
        {kUM, MsgDDTDett::UnitaMisuraNonValida},
        {kIva, MsgDDTDett::IvaNonValida},
        {kContoRicavo, MsgDDTDett::ContoNonValido},
        {kCentroDiCosto, MsgDDTDett::CentroDiCostoNonValido},
        {kPercProvv1, numero},
        {kPercProvv2, numero},
        {kBeneUsato, MsgDDTDett::BeneUsatoNonValido},
        {kLunghezza, numero},
        {kLarghezza, numero},
        {kAltezza, numero},
        {kLunghezzaAltro, numero},
        {kLarghezzaAltro, numero},
        {kAltezzaAltro, numero},
        {kContratto, MsgDDTDett::ContrattoNonValido},
    };
    for (const Codificato& c : codificati) {
      if (c.campo == kArticolo && !Tipo(tipo, "A")) continue;
      if (!Esiste("txt", c.campo) || txt(c.campo).BackColor() != G().glColoreErrore) continue;
      // A number's message fits every number box: the window names the box
      // it means, by its caption on the page.
      std::string testo = messaggi::Testo(c.messaggio);
      if (c.messaggio == numero) {
        std::string nome = Esiste("label1", c.campo) ? vb::Trim(label1(c.campo).Caption()) : std::string();
        while (!nome.empty() && (nome.back() == ':' || nome.back() == ' ')) nome.pop_back();
        if (nome.empty()) nome = NomeCampo(c.campo);
        if (!nome.empty()) testo = messaggi::Testo(MsgDDTDett::NumeroNonValidoCampo, {nome});
      }
      frmMsgCom::msgCom(testo);
      // The box may be on a page behind another: its page comes in front.
      for (ui::Controllo* k = txt(c.campo).Container(); k; k = k->Container())
        if (k->Name() == "PicDati" && k->Index() >= 1 && k->Index() <= 4) {
          if (!k->Visible()) C("TasPagine").SetSelectedTab(k->Index());
          break;
        }
      if (txt(c.campo).PuoFuoco()) txt(c.campo).SetFocus();
      // After the focus, whose entry puts the box's hint in the panel.
      MsgStato(messaggi::Testo(c.messaggio));
      const std::string& colonna = NomeCampo(c.campo);
      return barre::Risposta::Ferma(colonna.empty() ? std::string("Articolo") : colonna);
    }
  }

  if (fc.ValInt(vb::Variant(txt(kRigDet).Text()), {.secondo = true}) == 0) {
    const std::string r = vb::TestoOVuoto(RicUltNum());
    if (!r.empty()) return barre::Risposta::Ferma(r);
  }

  if (vb::Vuoto(txt(kArticolo).Text()) && vb::Vuoto(txt(kDescrizione).Text()) && !descrOComando) {
    frmMsgCom::msgCom(messaggi::Testo(MsgDDTDett::ArticoloMancante));
    if (txt(kArticolo).PuoFuoco()) txt(kArticolo).SetFocus();
    return barre::Risposta::Ferma("Articolo");
  }

  // The load of a batch and lot is looked for on every line of an article
  // kept by lots, an empty pair too (a batch forgotten is a load nobody
  // can find), and on any other line that names one. A line of an article
  // kept without lots, or the eco-fee line the window adds by itself,
  // names none and has nothing to confirm.
  const bool coppiaVuota =
      fc.Vuoto(vb::Variant(txt(kDescPers1).Text())) && fc.Vuoto(vb::Variant(txt(kDescPers3).Text()));
  if (obRicPartLotti && Tipo(tipo, "A") && (!coppiaVuota || ArticoloTenutoALotti(txt(kArticolo).Text()))) {
    int16_t anno = miAnnoMag;
    std::string articolo = txt(kArticolo).Text(), partita = txt(kDescPers1).Text(), lotto = txt(kDescPers3).Text();
    const vb::Variant ok = mainDdt::VerifCaricoPartita(anno, articolo, partita, lotto);
    if (!ok.IsEmpty() && !ok.IsNull() && !ok.ToBool()) {
      if (txt(kDescPers1).PuoFuoco()) txt(kDescPers1).SetFocus();
      return barre::Risposta::Ferma("DescPers1");
    }
  }
  return barre::Risposta::Prosegui();
}

// ------------------------------------------------------------ VerificaCampi

barre::Risposta frmDDTDett::PrimaControlli() {
  const Globali& g = G();
  const auto& fc = FC();
  const std::string tipo = txt(kTipoRiga).Text();
  auto rifiuta = [&](const std::string& msg, const char* colonna, ui::Controllo* fuoco) {
    frmMsgCom::msgCom(msg);
    MsgStato(msg);
    if (fuoco && fuoco->PuoFuoco()) fuoco->SetFocus();
    return barre::Risposta::Ferma(colonna);
  };
  const std::string liv1 = txt(kGruppoLiv1).Text(), liv2 = txt(kGruppoLiv2).Text();
  const bool pannello = C("picLivelli").Visible();

  if (Tipo(tipo, "A")) {
    if (pannello &&
        (txt(kGruppoLiv1).BackColor() == g.glColoreErrore || txt(kGruppoLiv2).BackColor() == g.glColoreErrore))
      return rifiuta(messaggi::Testo(MsgDDTDett::LivelloNonValido), kPannelloLivelli, nullptr);
    if (pannello && ((liv1.empty() && !msLivello1Salvato.empty()) || (liv2.empty() && !msLivello2Salvato.empty())))
      return rifiuta(messaggi::Testo(MsgDDTDett::LivelloSbiancato), kPannelloLivelli, nullptr);
    if (pannello && ((liv1.empty() && !liv2.empty() && !vb::UgualeTesto(liv2, "~ç~")) || (liv2.empty() && !liv1.empty())))
      return rifiuta(messaggi::Testo(MsgDDTDett::LivelliParziali), kPannelloLivelli, nullptr);
    if (!liv1.empty() && !liv2.empty() && fc.ValDouble(vb::Variant(txt(kQta).Text()), true) == 0)
      return rifiuta(messaggi::Testo(MsgDDTDett::QuantitaConLivelli), kPannelloLivelli, nullptr);
  }
  if (Tipo(tipo, "A") || Tipo(tipo, "M")) {
    if (vb::UgualeTesto(osRegimeMargine, "S") && Esiste("txt", kBeneUsato) &&
        fc.Vuoto(vb::Variant(txt(kBeneUsato).Text())))
      return rifiuta(messaggi::Testo(MsgDDTDett::BeneUsatoObbligatorio), "BeneUsato", &txt(kBeneUsato));
  } else if (Tipo(tipo, "C")) {
    if (fc.Vuoto(vb::Variant(txt(kComando).Text())))
      return rifiuta(messaggi::Testo(MsgDDTDett::ComandoMancante), "Comando", &cob(kComando));
    if (vb::UgualeTesto(vb::Trim(txt(kComando).Text()), "SR")) {
      const std::string par = vb::Trim(txt(kParametro).Text());
      if (par.empty()) return rifiuta(messaggi::Testo(MsgDDTDett::RigheDaSaltare), "Comando", &txt(kParametro));
      if (!vb::Variant(par).IsNumeric())
        return rifiuta(messaggi::Testo(MsgDDTDett::ParametroNonNumerico), "Comando", &txt(kParametro));
    }
  }
  return barre::Risposta::Prosegui();
}

// ------------------------------------------------------------ ScritturaRiga

barre::Risposta frmDDTDett::PrimaScrivi() {
  const Globali& g = G();
  const auto& fc = FC();
  auto& p = ogLinPag();
  const bool memorizzata = p.Stato() == 1;
  const int16_t anno = fc.ValInt(vb::Variant(txt(kAnno).Text()), {.secondo = true});
  const int32_t numRif = fc.ValLong(vb::Variant(txt(kNumRif).Text()), true, true);

  // An amount never computed (no price, the quantity typed after it) is an
  // amount of 0, as its lire and euro values already say: the row is not
  // stored with an empty amount beside a euro value of 0.
  if (vb::Trim(txt(kValTotale).Text()).empty() && !vb::Trim(lab(kValEuro).Caption()).empty() &&
      fc.ValDouble(vb::Variant(lab(kValEuro).Caption()), true) == 0)
    txt(kValTotale).SetText(fc.MascheraNum(vb::Variant(0.0), oiNumDecMon,
        {.schemaIntero = "#,##0", .segnoDecimale = "0"}));

  // A stored line that takes another article loses the rows that belonged
  // to the old one: its level rows and its serial numbers.
  if (memorizzata &&
      !vb::UgualeTesto(vb::Trim(txt(kArticolo).Text()), vb::Trim(vb::TestoOVuoto(CampoRigaPag("Articolo"))))) {
    UtilDocFattGest::SvuotaApp({.piAnno = anno, .plNumRif = numRif, .pvTabLiv = vb::Variant(g.gsTabLivApp),
                                .pvRigLiv = vb::Variant(fc.ValLong(vb::Variant(lab(kRigLiv).Caption()), true, true)),
                                .pvTabMatr = vb::Variant(g.gsTabMatrApp)});
  }

  // What the row adds to the totals now; the after-hook puts the new
  // amount in its place.
  mdValTotalePrec = 0;
  mdQtaPrec = 0;
  if (memorizzata && RigaContata(CampoRigaPag("TipoRiga"), CampoRigaPag("Omaggio"))) {
    mdValTotalePrec = fc.ValDouble(CampoRigaPag("ValTotale"), true);
    mdQtaPrec = fc.ValDouble(CampoRigaPag("Qta"), true);
  }

  // The eco-fee line that follows an article line.
  if (mbAggLivelli && mbRaeeDaCreare) {
    mdQtaRaee = fc.ValDouble(vb::Variant(txt(kQta).Text()), true);
    return barre::Risposta::Prosegui();
  }
  mdQtaRaee = 0;
  mbRaeeDaCreare = false;
  mlRigLivRaee = 0;
  msArtRaeeDaCreare.clear();
  if (!memorizzata) {
    if (!msArtRaee.empty()) {
      mbRaeeDaCreare = true;
      mdQtaRaee = fc.ValDouble(vb::Variant(txt(kQta).Text()), true);
      mlRigLivRaee = fc.ValLong(vb::Variant(lab(kRigLiv).Caption()), true, true) + 1;
      txt(kRigLivRAEE).SetText(std::to_string(mlRigLivRaee));
      msArtRaeeDaCreare = msArtRaee;
    }
  } else if (!vb::UgualeTesto(msArtRaeeRiga, msArtRaee)) {
    if (!msArtRaeeRiga.empty()) {
      CancRigaRAEE(msArtRaeeRiga);
      mbRinumera = true;
    }
    if (!msArtRaee.empty()) miStatoRaee = 1;
  } else if (!msArtRaee.empty()) {
    AggRigaRAEE();
  }
  return barre::Risposta::Prosegui();
}

// ------------------------------------------------------------ Nuovo

barre::Risposta frmDDTDett::PrimaNuovo() {
  if (Esiste("txt", kDescrMostrata)) txt(kDescrMostrata).SetText("");
  for (int n :
       {kPezziPerConf, kScontoTot, kIva, kUM, kContoRicavo, kCentroDiCosto, kDisponibilita, kGiacenza, kContratto})
    if (Esiste("lab", n)) lab(n).SetCaption("");
  for (int n : {kMarcaGiacNegativa, kMarcaRaee})
    if (Esiste("label1", n)) label1(n).SetVisible(false);
  NascondiPicLiv();
  AzzMemSconti();
  for (std::string& v : masValIngresso)
    if (!v.empty()) v.clear();
  osLivGruppo1.clear();
  osLivGruppo2.clear();
  msLivello1Salvato.clear();
  msLivello2Salvato.clear();
  DisabSeLivelli(false, true);
  msTipoCompConto.clear();
  msGestRintraccia.clear();
  msArtRaee.clear();
  return barre::Risposta::Prosegui();
}

// ------------------------------------------------------------ Cancella

// The line to delete by its number, or 0 for several: the row the page
// holds selected when one is, which the page has made current.
void frmDDTDett::SegnaRigaCanc() {
  auto& p = ogLinPag();
  if (p.SelBookmarks().size() > 1) miRigaCanc = 0;
  else miRigaCanc = FC().ValInt(CampoRigaPag("RigDet"), {.secondo = true});
}

// The refusals of the lines to delete, told to the user; a lot refusal
// the user overrides lets the deletion go on.
barre::Risposta frmDDTDett::VerificaCancellazione() {
  std::string testo;
  const int16_t codice = DettNonCanc(testo);
  if (codice == 0) return barre::Risposta::Prosegui();
  bool avanti = false;
  if (!testo.empty()) {
    avanti = frmMsgCom::msgCom(testo, messaggi::Testo(MsgComuni::ComBoxOk),
                               vb::Variant(messaggi::Testo(MsgDDTDett::ProseguireCancellazione))) == 2;
  } else if (codice == 1) {
    frmMsgCom::msgCom(messaggi::Testo(MsgDDTDett::CancellaStampato));
  } else if (codice == 2) {
    frmMsgCom::msgCom(messaggi::Testo(MsgDDTDett::CancellaProveniente));
  }
  // "1" is the reason the page hands on, as this window always gave it.
  return avanti ? barre::Risposta::Prosegui() : barre::Risposta::Ferma("1");
}

// Before the question "Cancellare la riga?": a printed DDT or a line taken
// from another document refuses whatever the answer, so the user is told
// before being asked.
barre::Risposta frmDDTDett::CancellaAmmessa() {
  msCancVerificata.clear();
  SegnaRigaCanc();
  barre::Risposta r = VerificaCancellazione();
  if (r.Prosegue()) msCancVerificata = ogLinPag().SelBookmarks();
  else miRigaCanc = 0;
  return r;
}

barre::Risposta frmDDTDett::PrimaCancSel() {
  auto& p = ogLinPag();
  SegnaRigaCanc();
  miRigheInCanc = 0;
  // Checked before the question, on these same rows: not asked twice.
  const bool verificata = !msCancVerificata.empty() && msCancVerificata == p.SelBookmarks();
  msCancVerificata.clear();
  if (!verificata) {
    barre::Risposta r = VerificaCancellazione();
    if (r.Fermata()) return r;
  }
  AggSelRAEE();
  return barre::Risposta::Prosegui();
}

// ------------------------------------------------------------ CancellaRiga

barre::Risposta frmDDTDett::PrimaCancRiga() {
  const Globali& g = G();
  const auto& fc = FC();
  // Kind and free-goods flag of the row going, not of the boxes: with
  // several rows selected the boxes show another line.
  const vb::Variant tipoRiga = CampoRigaPag("TipoRiga");
  if (RigaContata(tipoRiga, CampoRigaPag("Omaggio")))
    AggTotaliDiff(-fc.ValDouble(CampoRigaPag("ValTotale"), true), -fc.ValDouble(CampoRigaPag("Qta"), true));

  const int16_t anno = fc.ValInt(CampoRigaPag("Anno"), {.secondo = true});
  const int32_t numRif = fc.ValLong(CampoRigaPag("NumRif"), true, true);
  int32_t rigLiv = fc.ValLong(CampoRigaPag("RigLiv"), true, true);
  // One line going: the gap closed afterwards is where this row stands.
  if (miRigaCanc > 0) miRigaCanc = fc.ValInt(CampoRigaPag("RigDet"), {.secondo = true});

  if (!fc.Vuoto(vb::Variant(osLottoTipOpe)) && Tipo(vb::TestoOVuoto(tipoRiga), "A") &&
      (!vb::UgualeTesto(msGestRintraccia, "N") || miRigaCanc == 0)) {
    std::string scarico, carico, gruppo, mastro, conto;
    UtilLotto::CalcMagaScarCar(osLottoTipOpe, "M", "C", osMagazzino, osMagazzDest, scarico, carico, gruppo, mastro,
                               conto);
    // A lot state that could not be written must not be left behind by
    // rows that go all the same: the line stays.
    if (!UtilLotto::AggStatoLottiRighe(osLottoTipOpe, g.gsTabRintracciaApp, anno, numRif, scarico, carico, "da",
                                       rigLiv)) {
      return barre::Risposta::Ferma(messaggi::Testo(MsgDDTDett::StatoLottiNonAggiornato));
    }
  }

  rigLiv = fc.ValLong(CampoRigaPag("RigLiv"), true, true);
  UtilDocFattGest::SvuotaApp({.piAnno = anno, .plNumRif = numRif, .pvTabLiv = vb::Variant(g.gsTabLivApp),
                              .pvRigLiv = vb::Variant(rigLiv), .pvTabMatr = vb::Variant(g.gsTabMatrApp),
                              .pvTabRintraccia = vb::Variant(g.gsTabRintracciaApp)});
  ++miRigheInCanc;
  return barre::Risposta::Prosegui();
}
