// The events of the header's boxes: what the user types reaches the bar
// and the header logic here. On entry a box remembers its text (a box in
// error remembers a sentinel no typing can equal, so that its next exit
// always counts as a change); on exit dates, times, discount chains, the
// printed prefix and the customer code are checked, the visible boxes of
// page 4 are copied into the hidden boxes the bar stores, and every coded
// field goes to its decoder through VerificaCambiati. Flags and options are
// kept in hidden boxes too: the check and combo boxes write their codes
// there.
#include <array>
#include <utility>

#include "common/AziendaUtil.h"
#include "common/FunVarie.h"
#include "common/Globali.h"
#include "common/frmMsgCom.h"
#include "ddt/header/frmDdtTest.h"
#include "ddt/header/frmDdtTest_Messaggi.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/funzioni/FunzioniComuniUi.h"
#include "platform/linguaggio/Testo.h"

namespace {

// The header's field numbers by name, for the helpers outside the window.
using enum CampiTest::Campo;

// Check box value of a hidden flag: 1 "S", 0 "N", grayed for anything else.
int ValoreFlag(const std::string& codice) {
  if (vb::UgualeTesto(codice, "S")) return 1;
  if (vb::UgualeTesto(codice, "N")) return 0;
  return 2;
}

// An item by position; none when the list does not hold it.
void Scegli(ui::Controllo& c, int i) { c.SetListIndex(i >= 0 && i < c.ListCount() ? i : -1); }

using vb::FC;

// The hidden box bound to a visible box of page 4; 0 for any other box.
int CampoLegatoFisso(int n) {
  for (const auto& [vis, nasc] : CampiTest::kCampiLegati)
    if (vis == n) return nasc;
  return 0;
}

bool Tra(int n, std::initializer_list<int> elenco) {
  for (int x : elenco)
    if (x == n) return true;
  return false;
}

// The codes of the grouping combo, by the items' data 0 to 6.
constexpr std::array<const char*, 7> kCodiciRagDdt{"S", "N", "A", "D", "E", "O", "C"};
constexpr std::array<const char*, 3> kCodiciEvasioneNota{"N", "S", "E"};

// A panel of the status bar, when the window has one.
void ScriviPannello(const ui::Form& f, const std::string& psKey, const std::string& psTesto) {
  ui::Controllo* sta = f.Trova("staMessaggi");
  if (!sta || !sta->HaElem(psKey)) return;
  sta->Elem(psKey).Caption = psTesto;
  sta->ElementoCambiato();
}

}  // namespace

void frmDdtTest::txt_Change(int) {
  // Also for values set by code: the bar keeps its own account of changes.
  if (HaBarra()) ogComPag().CampoCambiato();
}

void frmDdtTest::txt_GotFocus(int Index) {
  if (Index < 0 || Index >= static_cast<int>(msValEntrata.size()) || !Esiste("txt", Index)) return;
  const bool statoVuoto = FC().Vuoto(vb::Variant(txt(kStato).Text()));
  const int primoDato = statoVuoto ? kDataRif : kPagamento;
  // A box that takes the focus in the middle of a command is left alone.
  if (mbComandoInCorso && Index != kNumRif && Index != primoDato) {
    miFuocoRinviato = static_cast<int16_t>(Index);
    return;
  }

  ui::Controllo& t = txt(Index);
  // The number of a new DDT is typed over a blank box; a "0" the user
  // typed before the last command's deferred step stays, to start a new DDT.
  if (Index == kNumRif && t.Text() == "0" && !mbRientroRinviato) t.SetText("");
  ScriviPannello(*this, "DescrCampo", t.ToolTipText());
  if (Index == kAnno && txt(kNumRif).Text() == "0") return;

  msValEntrata[Index] = t.BackColor() == G().glColoreErrore ? std::string(kSentinellaErrore) : t.Text();
  if (Index == kIntestatario) {
    t.SetText(FC().FormatTipo(vb::Variant(t.Text()), "Conto"));
    t.SetBackColor(G().glColoreSfondo);
  } else {
    bool preparato = false;
    const std::string scritto = t.Text();
    if (HaBarra()) {
      try {
        const std::string col = ogComPag().CampoGotFocus(t);
        ogComPag().CampoGotFocusDati(col, vb::Variant(""), vb::Variant(""));
        preparato = true;
      } catch (...) {
        // The bar does not bind this box: the plain entry below prepares it.
      }
    }
    // "00" typed is no "0": entered again it is not turned into the number
    // that asks for a new DDT.
    if (Index == kNumRif && t.Text() == "0" && vb::Trim(scritto) != "0") t.SetText(scritto);
    // A box the bar does not bind (the visible copies of page 4).
    if (!preparato) {
      try {
        vb::FunzioniComuniUi::EntraCampo(t, 10, {.colore = ui::vbWindowBackground});
      } catch (...) {
        // Focus only: a box that cannot take it now (hidden, disabled, the window closing) leaves
        // it where it is.
      }
    }
  }
  FunVarie::SelezTesto();
  if (!vb::UgualeTesto(txt(kStato).Text(), "E")) AziendaUtil::ColoraGotFocus(t, -1);
}

void frmDdtTest::txt_LostFocus(int Index) {
  // A command or a copy into the controls holds the fields.
  if (miEventiSospesi >= 0) return;
  if (Index < 0 || Index >= static_cast<int>(msValEntrata.size()) || !Esiste("txt", Index)) return;
  ui::Controllo& t = txt(Index);
  AziendaUtil::ColoraLostFocus(t, 0);
  const int modo = HaBarra() ? ogComPag().oiFlagOpe() : 0;

  if (Tra(Index, {kDataRif, kDataDoc, kDataRitiroMerce, kDataInizioTrasp})) {
    std::string msg;
    FunVarie::VerifData({.pgCtl = t, .pvModo = -2, .piAzione = 1, .pvColoreOk = G().glColoreSfondo, .pvMsgErr = &msg});
    if (!msg.empty()) {
      // The date stays as typed, in red; the user may go on elsewhere.
      t.SetBackColor(G().glColoreErrore);
      MessaggioCampo(Index, msg);
    } else {
      if (Index == kDataRif && t.Text() != msValEntrata[kDataRif] && !FC().Vuoto(vb::Variant(t.Text()))) {
        const vb::Variant data = FC().ValData(vb::Variant(t.Text()), true);
        if (data.IsDate()) {
          const int anno = data.ToDate().Year();
          if (anno != FC().ValInt(vb::Variant(txt(kAnno).Text()), true, true)) {
            // A stored DDT cannot move to another year by its date. What
            // the panel said of the date before (a date beyond today's,
            // refused by the save) is no longer the reason.
            if (modo != 2 && modo != 0) {
              t.SetBackColor(G().glColoreErrore);
              TogliMessaggioCampo(Index);
            } else if (modo == 2) {
              // A date typed takes the year with it, a year typed too.
              AnnoDallaData();
              mbAnnoDigitato = false;
            } else {
              txt(kAnno).SetText(std::to_string(anno));
            }
          }
        }
      }
      if (txt(kDataRif).BackColor() != G().glColoreErrore) VerificaCambiati(Index, "");
      // A time is the hour of its day: the day cleared, its hour goes with
      // it, or the DDT would keep an hour of no day.
      const int ora = Index == kDataInizioTrasp ? kOraInizioTrasp : Index == kDataRitiroMerce ? kOraRitiroMerce : 0;
      if (ora && t.Text().empty() && !msValEntrata[Index].empty() && Esiste("txt", ora)) {
        txt(ora).SetText("");
        txt(ora).SetBackColor(G().glColoreSfondo);
        TogliMessaggioCampo(ora);
      }
    }
  } else if (Tra(Index, {kOraRitiroMerce, kOraInizioTrasp})) {
    std::string msg;
    FunVarie::VerifOra({.pgCtl = t, .psFormato = "hh:mm", .pvOpz1 = 0, .piAzione = 1, .pvOpz2 = 2, .pvOpz3 = 0,
                        .pvColoreOk = G().glColoreSfondo, .pvMsgErr = &msg, .pvOpz4 = 0});
    if (!msg.empty()) {
      t.SetBackColor(G().glColoreErrore);
      MessaggioCampo(Index, msg);
    }
  } else if (Tra(Index, {kScontoPag, kScontoCli})) {
    bool errore = false;
    AziendaUtil::CalcPercSconto({.psSconto = t.Text(), .pbErrore = errore, .piNumDec = 6});
    if (errore) {
      MessaggioCampo(Index, messaggi::Testo(MsgDdtTest::ScontoNonValido));
      t.SetBackColor(G().glColoreErrore);
    } else {
      t.SetBackColor(G().glColoreSfondo);
    }
  } else if (Index == kIntestatario) {
    const std::string digitato = t.Text();
    if (vb::InStr(digitato, "-") > 0) {
      t.SetBackColor(G().glColoreErrore);
      lab(kIntestatario).SetCaption("");
    } else {
      t.SetText(FC().Formatta(vb::Variant(digitato), "conto"));
    }
    VerificaCambiati(kIntestatario, digitato);
    // Outside internal DDTs the destination column carries the customer.
    if (t.BackColor() != G().glColoreErrore && !vb::UgualeTesto(msDdtInterno, "S") && Esiste("txt", kMagazzDest))
      txt(kMagazzDest).SetText(FC().FormatTipo(vb::Variant(t.Text()), "Conto"));
  } else if (Tra(Index, {kNumNota1, kNumNota2, kNumNota3})) {
    AziendaUtil::DecodCodice("NotaFissa", t, &lab(Index), {.aiuto = true});
  } else if (Tra(Index, {kFattDocumento, kMagazzDest, kListino, kPagamento, kBanca, kIva, kMagazzProv, kPdcDicIntenti,
                         kMoneta, kAgente1, kAgente2, kLingua, kIndSped, kVettore, kCauTrasporto, kAspettoBene, kResa,
                         kTrasporto, kContratto})) {
    VerificaCambiati(Index, "");
  } else if (CampoLegatoFisso(Index) > 0) {
    // A disabled copy shows the master's data: it stores nothing.
    const int legato = miCampoLegato[Index] > 0 ? miCampoLegato[Index] : CampoLegatoFisso(Index);
    if (t.Enabled() && Esiste("txt", legato)) txt(legato).SetText(t.Text());
  } else if (HaBarra()) {
    const std::string scritto = vb::Trim(t.Text());
    std::string motivo;
    try {
      const std::string col = ogComPag().CampoGotFocus(t);
      ogComPag().CampoLostFocus(col, vb::Variant(""), vb::Variant(""));
      motivo = ogComPag().MotivoCampo(col);
    } catch (...) {
      // A box the bar does not bind has no exit of its own.
    }
    // A box the bar turned red says why, as it turns.
    if (!motivo.empty() && t.BackColor() == G().glColoreErrore) MessaggioCampo(Index, motivo);
    // Only "0" asks for a new DDT: "00" shown as "0" would ask for one the
    // user did not ask for. It stays as typed, a number like any other.
    if (Index == kNumRif && scritto != "0" && t.Text() == "0") t.SetText(scritto);
  }

  if (Index == kNumRif) {
    const std::string n = vb::Trim(t.Text());
    if (n != t.Text()) t.SetText(n);
    if (n == "0" && modo != 2 && (msComandoCorrente.empty() || vb::UgualeTesto(msComandoCorrente, "Ricerca"))) {
      // The number 0 asks for a new DDT: the field counts as changed, and
      // outside a command the search that starts it runs here.
      const bool avvia = msComandoCorrente.empty();
      barre::BarraRecord& b = ogComPag();
      b.ScriviVarBarra("InMuovi", vb::vbString, vb::Variant("S"));
      b.CampoModificato(0);
      b.ScriviVarBarra("InMuovi", vb::vbString, vb::Variant("N"));
      if (avvia) ButtonComando("Ricerca");
    }
  } else if (Index == kPercRitAcc) {
    if (t.Text() != msValEntrata[kPercRitAcc]) MostraRitAcc();
  } else if (Index == kPreDoc) {
    // No prefix is no prefix out of the list: a DDT is stored without one
    // (the print gives it its own), so only a prefix typed is checked.
    std::string prefisso = t.Text();
    if (!AziendaUtil::VerifPrefDdt(prefisso, -1)) {
      t.SetBackColor(G().glColoreErrore);
      MessaggioCampo(Index, messaggi::Testo(MsgDdtTest::PrefissoNonValido));
    }
  } else if (Index == kCambio) {
    MostraTotMon();
  }
  CampoLasciato(Index);
}

void frmDdtTest::MessaggioCampo(int piCampo, const std::string& psMessaggio) {
  ScriviPannello(*this, "Messaggio", psMessaggio);
  miCampoMessaggio = piCampo;
  msMessaggioCampo = psMessaggio;
  msTestoCampoMessaggio = Esiste("txt", piCampo) ? txt(piCampo).Text() : std::string();
}

void frmDdtTest::MessaggioStato(const std::string& psMessaggio) {
  ScriviPannello(*this, "Messaggio", psMessaggio);
  miCampoMessaggio = -1;
}

void frmDdtTest::CampoLasciato(int piCampo) {
  if (piCampo != miCampoMessaggio || !Esiste("txt", piCampo)) return;
  const ui::Controllo& t = txt(piCampo);
  if (t.BackColor() == G().glColoreErrore || t.Text() == msTestoCampoMessaggio) return;
  TogliMessaggioCampo(piCampo);
}

void frmDdtTest::TogliMessaggioCampo(int piCampo) {
  if (piCampo != miCampoMessaggio) return;
  // Another message written since (a command's, another box's) stays.
  ui::Controllo* sta = Trova("staMessaggi");
  if (sta && sta->HaElem("Messaggio") && sta->Elem("Messaggio").Caption == msMessaggioCampo)
    ScriviPannello(*this, "Messaggio", "");
  miCampoMessaggio = -1;
}

void frmDdtTest::VerificaCambiati(int Index) { VerificaCambiati(Index, ""); }

void frmDdtTest::VerificaCambiati(int Index, const std::string& psTxtHelp) {
  if (Index < 0 || Index >= static_cast<int>(msValEntrata.size()) || !Esiste("txt", Index)) return;
  ui::Controllo& t = txt(Index);
  // A box red on entry remembered the sentinel: it always counts as changed.
  bool pbModif = t.Text() != msValEntrata[Index] || t.BackColor() == G().glColoreErrore;
  bool pbFaiHelp = true;
  bool pbFocus = true;
  if (pbModif) CodiceComeInArchivio(Index);
  switch (Index) {
    case kDataRif: MostraScad(true); break;
    case kFattDocumento: MostraFattDoc(pbModif, pbFaiHelp); break;
    case kIntestatario: MostraCliente(pbModif, true, pbFaiHelp, psTxtHelp); break;
    case kMagazzDest:
    case kMagazzProv: MostraMagazzino(Index, pbModif, pbFaiHelp); break;
    case kListino: MostraListino(pbModif, pbFaiHelp); break;
    case kPagamento: MostraPagamento(pbModif, pbFaiHelp); break;
    case kBanca: MostraBanca(pbModif, pbFaiHelp); break;
    case kIva: MostraIva(pbModif, pbFaiHelp); break;
    case kPdcDicIntenti: MostraPdcDicIntenti(pbModif, pbFaiHelp); break;
    case kMoneta: MostraMoneta(pbModif, pbModif, false, pbFaiHelp); break;
    case kAgente1: MostraAgente(kAgente1, kProvvAgente1, kPercProvv1, pbModif, pbFaiHelp); break;
    case kAgente2: MostraAgente(kAgente2, kProvvAgente2, kPercProvv2, pbModif, pbFaiHelp); break;
    case kLingua: MostraLingua(pbModif, pbFaiHelp); break;
    case kIndSped: MostraDestinazione(pbModif, pbFocus, pbFaiHelp); break;
    case kVettore: MostraVettore(pbModif, pbFocus, pbFaiHelp); break;
    case kCauTrasporto: MostraCauTrasp(pbModif, pbFocus, pbFaiHelp); break;
    case kAspettoBene: MostraAspetto(pbModif, pbFocus, pbFaiHelp); break;
    case kResa: MostraResa(pbModif, pbFocus, pbFaiHelp); break;
    case kTrasporto: MostraTrasporto(pbModif, pbFocus, pbFaiHelp); break;
    case kContratto: MostraContratto(pbModif); break;
    default: break;
  }
}

void frmDdtTest::che_Click(int Index) {
  if (!Esiste("che", Index) || !Esiste("txt", Index)) return;
  ui::Controllo& c = C("che", Index);
  // A document type with a return movement cannot be invoiced. The rule
  // answers the user's tick only (the box has the focus and no copy into
  // the controls is running): a stored DDT shown as it is neither warns
  // nor loses its flag.
  if (Index == kDaFatturare && c.Value() == 1 && !vb::Trim(msMagCausaleRientro).empty() && miEventiSospesi < 0 &&
      ActiveControl() == &c) {
    frmMsgCom::msgCom(messaggi::Testo(MsgDdtTest::DaFatturareNonAmmesso));
    c.SetValue(0);
    txt(kDaFatturare).SetText("N");
    return;
  }
  if (!Tra(Index, {kPrezziIvati, kScoPagSuDett, kRagRB, kIvaSosp, kDaFatturare, kStampoNota})) return;
  const int v = c.Value();
  const std::string codice = v == 1 ? "S" : v == 2 ? "" : "N";
  // "s" already says "S": rewriting it would only look like a change.
  if (!vb::UgualeTesto(txt(Index).Text(), codice)) txt(Index).SetText(codice);
}

// In the search state a flag may be left without a value: Delete or the
// right button grays the box and empties its hidden field.
void frmDdtTest::Che_KeyUp(int Index, int KeyCode, int Shift) {
  (void)Shift;
  if (KeyCode != ui::vbKeyDelete) return;
  if (!HaBarra() || ogComPag().oiFlagOpe() != 0) return;
  if (!Esiste("che", Index) || !Esiste("txt", Index)) return;
  C("che", Index).SetValue(2);
  txt(Index).SetText("");
}

void frmDdtTest::Che_MouseDown(int Index, int Button, int Shift, float X, float Y) {
  (void)Shift, (void)X, (void)Y;
  if (Button != 2) return;
  if (!HaBarra() || ogComPag().oiFlagOpe() != 0) return;
  if (!Esiste("che", Index) || !Esiste("txt", Index)) return;
  C("che", Index).SetValue(2);
  txt(Index).SetText("");
}

void frmDdtTest::Cob_Click(int Index) {
  // A command or a copy into the controls holds the combos.
  if (miEventiSospesi >= 0) return;
  if (!Esiste("cob", Index) || !Esiste("txt", Index)) return;
  ui::Controllo& c = C("cob", Index);
  try {
    const int i = c.ListIndex();
    switch (Index) {
      case kPrezzoDDT: txt(kPrezzoDDT).SetText(i >= 0 ? std::to_string(c.ItemData(i)) : std::string()); break;
      case kRagDDT:
        if (i >= 0) {
          const long d = c.ItemData(i);
          if (d >= 0 && d < static_cast<long>(kCodiciRagDdt.size())) txt(kRagDDT).SetText(kCodiciRagDdt[d]);
        }
        MostraOrdProv();
        break;
      case kTipoProvv:
      case kTipoProvv2: {
        txt(Index).SetText(i >= 0 ? vb::Left(c.List(i), 1) : std::string());
        // The commission follows where it is now taken from.
        bool modif = true, aiuto = false;
        if (Index == kTipoProvv) MostraAgente(kAgente1, kProvvAgente1, kPercProvv1, modif, aiuto);
        else MostraAgente(kAgente2, kProvvAgente2, kPercProvv2, modif, aiuto);
        break;
      }
      case kEvasioneNota:
        if (i >= 0 && i < static_cast<int>(kCodiciEvasioneNota.size()))
          txt(kEvasioneNota).SetText(kCodiciEvasioneNota[i]);
        break;
      default: break;
    }
  } catch (...) {
    // A combo whose hidden box is missing: nothing to copy the choice to.
  }
}

void frmDdtTest::cob_KeyDown(int Index, int& KeyCode, int Shift) {
  if (KeyCode == ui::vbKeyDelete && Shift == 0 &&
      Tra(Index, {kPrezzoDDT, kRagDDT, kTipoProvv, kTipoProvv2, kEvasioneNota}) && Esiste("cob", Index) &&
      Esiste("txt", Index)) {
    C("cob", Index).SetListIndex(-1);
    txt(Index).SetText("");
  }
  MostraOrdProv();
}

void frmDdtTest::AggNonText() {
  // The combo clicks fired by the copy must not write back.
  const bool sospendo = miEventiSospesi < 1;
  if (sospendo) miEventiSospesi = 1;
  struct Ripristina {
    int16_t& v;
    bool attivo;
    ~Ripristina() {
      if (attivo) v = -1;
    }
  } ripristina{miEventiSospesi, sospendo};

  const std::string stato = txt(kStato).Text();
  lab(kStato).SetCaption(vb::UgualeTesto(stato, "E")   ? messaggi::Testo(MsgDdtTest::StatoEvaso)
                         : vb::UgualeTesto(stato, "S") ? messaggi::Testo(MsgDdtTest::StatoStampato)
                                                       : std::string());
  for (int n : {kPrezziIvati, kRagRB, kIvaSosp, kDaFatturare, kScoPagSuDett})
    if (ui::Controllo* c = Trova("che", n)) c->SetValue(ValoreFlag(txt(n).Text()));
  if (ui::Controllo* c = Trova("cob", kPrezzoDDT))
    vb::FunzioniComuniUi::SelezComboCtrl(*c, txt(kPrezzoDDT));
  if (ui::Controllo* c = Trova("cob", kRagDDT)) {
    int scelto = -1;
    for (size_t i = 0; i < kCodiciRagDdt.size(); ++i)
      if (vb::UgualeTesto(txt(kRagDDT).Text(), kCodiciRagDdt[i])) scelto = static_cast<int>(i);
    Scegli(*c, scelto);
  }
  MostraOrdProv();
  for (int n : {kTipoProvv, kTipoProvv2})
    if (ui::Controllo* c = Trova("cob", n)) {
      if (!vb::FunzioniComuniUi::SelezCombo(*c, vb::Variant(txt(n).Text()))) c->SetListIndex(-1);
    }
  if (ui::Controllo* c = Trova("che", kStampoNota)) c->SetValue(ValoreFlag(txt(kStampoNota).Text()));
  if (ui::Controllo* c = Trova("cob", kEvasioneNota)) {
    const std::string v = txt(kEvasioneNota).Text();
    Scegli(*c, vb::UgualeTesto(v, "N") ? 0 : vb::UgualeTesto(v, "S") ? 1 : vb::UgualeTesto(v, "E") ? 2 : -1);
  }
  if (sospendo) miEventiSospesi = -1;
  ripristina.attivo = false;
  MostraRitAcc();
}
