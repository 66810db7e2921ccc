// "Stampa dati della lista": the code behind FrmComlinStampa.h, where its
// purpose is told.
#include "print/FrmComlinStampa.h"

#include "common/Globali.h"
#include "common/RisVid.h"
#include "common/frmMsgCom.h"
#include "common/mainDdt.h"
#include "common/modHTMLHelp.h"
#include "platform/funzioni/FunzioniComuniUi.h"
#include "platform/linguaggio/MsgBox.h"
#include "platform/linguaggio/Testo.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Disposizione.h"
#include "print/AziendaUtilStampe.h"
#include "print/FrmSceltaStam.h"
#include "print/FrmVStampa.h"
#include "print/Stampa_Messaggi.h"
#include "print/frmStampaInCorso.h"

namespace {

bool Nome(const std::string& a, const char* b) { return vb::UgualeTesto(a, b); }

ui::Carattere Arial10() {
  ui::Carattere f;
  f.Name = "Arial";
  f.Size = 10;
  return f;
}

}  // namespace

// Option buttons use -1 for on and 0 for off. In both pairs the button with index 1 starts on:
// vertical orientation and all columns, the same state that Form_Load restores at each loading.
FrmComlinStampa::FrmComlinStampa() : ui::Form("FrmComlinStampa") {
  SetCaption(messaggi::Testo(MsgStampa::TitoloLista));
  Move(0, 0, 6420, 4050);
  SetBorderStyle(3);
  SetMinButton(false);
  SetMaxButton(false);
  ui::Disposizione metti(*this);
  ui::Controllo& fo = metti(ui::Tipo::Frame, "fraOrientamento", -1, nullptr, 120, 120, 2940, 1095,
                            messaggi::Testo(MsgStampa::CorniceOrientamento));
  metti(ui::Tipo::OptionButton, "OptOrientamento", 1, &fo, 180, 300, 2600, 330,
        messaggi::Testo(MsgStampa::OptVerticale))
      .SetValue(-1);
  metti(ui::Tipo::OptionButton, "OptOrientamento", 0, &fo, 180, 660, 2600, 330,
        messaggi::Testo(MsgStampa::OptOrizzontale));
  ui::Controllo& ft = metti(ui::Tipo::Frame, "FraTipSta", -1, nullptr, 3240, 120, 3000, 1095,
                            messaggi::Testo(MsgStampa::CorniceTipoStampa));
  metti(ui::Tipo::OptionButton, "OptTipsta", 1, &ft, 180, 300, 2700, 330, messaggi::Testo(MsgStampa::OptTutteColonne))
      .SetValue(-1);
  metti(ui::Tipo::OptionButton, "OptTipsta", 0, &ft, 180, 660, 2700, 330,
        messaggi::Testo(MsgStampa::OptColonneVisibili));
  metti(ui::Tipo::CommandButton, "CmdSceFont", -1, nullptr, 120, 1335, 1935, 420,
        messaggi::Testo(MsgStampa::ComScegliFont));
  metti(ui::Tipo::CommandButton, "comSceStam", -1, nullptr, 2175, 1335, 1935, 420,
        messaggi::Testo(MsgStampa::ComSelezionaStampante));
  metti(ui::Tipo::CommandButton, "ComUsaDef", -1, nullptr, 4230, 1335, 2010, 420,
        messaggi::Testo(MsgStampa::ComPredefinitaLista));
  ui::Controllo& lab = metti(ui::Tipo::Label, "labStaAttuale", -1, nullptr, 120, 1875, 6120, 795,
                             messaggi::Testo(MsgStampa::EtichStampanteAttuale));
  lab.SetBorderStyle(1);
  lab.SetAlignment(2);
  lab.SetWordWrap(true);
  metti(ui::Tipo::CommandButton, "CmdStampa", -1, nullptr, 120, 2835, 2940, 555,
        messaggi::Testo(MsgStampa::ComStampaLista));
  metti(ui::Tipo::CommandButton, "CmdEsci", -1, nullptr, 3240, 2835, 3000, 555,
        messaggi::Testo(MsgStampa::ComEsciLista))
      .SetCancel(true);
  mgFont = Arial10();
}

// Keeps the list twice: `ogComlin` is dropped once a print is handed over, while `mgLista` stays
// so that a second click can find the list again. The weak pointer from Vita() is what tells
// whether that raw pointer may still be used. A null `c` clears all three.
void FrmComlinStampa::ImpostaComlin(barre::rowlib::ComandiLista* c) {
  ogComlin = c;
  mgLista = c;
  mgVitaLista = c ? c->Vita() : std::weak_ptr<const void>();
}

// An empty weak pointer counts as expired, so this is also false when no list was ever set. Test
// it before reading through `mgLista`.
bool FrmComlinStampa::ListaAperta() const { return mgLista && !mgVitaLista.expired(); }

// The same shared object goes to the print object and to the printer choice, so a change made in
// one is seen by the others. CodStampa is set before LeggiSalvate because the saved options are
// those of that print code.
std::shared_ptr<stampa::OpzioniStampa> FrmComlinStampa::OpzSta() {
  if (!mgOpzSta) {
    mgOpzSta = std::make_shared<stampa::OpzioniStampa>();
    mgOpzSta->CodStampa = "StampaLista";
    mgOpzSta->LeggiSalvate(G().gsFileIni, G().gsFileIniDb);
  }
  return mgOpzSta;
}

void FrmComlinStampa::VisStaAttuale() {
  C("labStaAttuale").SetCaption(OpzSta()->DescrStampante(AziendaUtilStampe::Printer().DeviceName));
}

void FrmComlinStampa::Form_Load() {
  SetKeyPreview(true);
  // A new loading starts from the design defaults.
  C("fraOrientamento").SetEnabled(true);
  C("FraTipSta").SetEnabled(true);
  for (int i : {0, 1}) {
    // Both buttons of each pair are turned off first, then index 1 is turned on, so a choice left
    // by the previous opening cannot survive.
    OptOrientamento(i).SetValue(0);
    OptTipsta(i).SetValue(0);
  }
  OptOrientamento(1).SetValue(-1);
  OptTipsta(1).SetValue(-1);
  mgFont = Arial10();
  VisStaAttuale();
  // In the program's font at the screen's factor, as the printer choice
  // (opened again, from the sizes it had before).
  double fattore = -2;
  RisVid::ScalaForm(*this, 0, fattore);
}

void FrmComlinStampa::Form_Unload(int&) { mainDdt::ChiudiProgramma(0); }

void FrmComlinStampa::Form_KeyDown(int& KeyCode, int Shift) { modHTMLHelp::GestTastoF1(KeyCode, Shift, *this, -1); }

// Hands the print to the list once every check has passed. A refusal for orientation, columns or
// printer returns with `ogComlin` still set, so the user can correct the choice and press the
// button again.
void FrmComlinStampa::CmdStampa_Click() {
  if (G().giStaAtt == 1) {
    vb::MsgBox(messaggi::Testo(MsgStampa::UnaStampaAllaVolta));
    return;
  }
  // The list commands were released after the last print: the list that
  // showed the dialog hands itself over again while it is open. A list
  // closed meanwhile is never touched.
  if (ogComlin == mgLista && !ListaAperta()) ogComlin = nullptr;
  if (!ogComlin && ListaAperta()) ogComlin = mgLista;
  if (!ogComlin) {
    mgLista = nullptr;
    vb::MsgBox(messaggi::Testo(MsgStampa::ListaChiusa));
    return;
  }
  stampa::OggettoStampa& sta = ogComlin->ogSta();
  sta.SetofrmVStampa(&FrmVStampaGlob());
  sta.SetofrmStampaInCorso(&FrmStampaInCorsoGlob());
  sta.SetogPrtStam(&AziendaUtilStampe::Printer());
  sta.SetogOpzSta(OpzSta());
  // Button 0 (horizontal) gives 2 and button 1 (vertical) gives 1; -1 means that neither is on.
  // The columns become "V" for visible or "T" for all. A missing choice stops the print only while
  // its frame is enabled; with the frame disabled, -1 or the empty text is passed on to
  // AvviaStampa.
  int orientamento = -1;
  if (OptOrientamento(0).Value() != 0) orientamento = 2;
  if (OptOrientamento(1).Value() != 0) orientamento = 1;
  std::string colonne;
  if (OptTipsta(0).Value() != 0) colonne = "V";
  if (OptTipsta(1).Value() != 0) colonne = "T";
  if (C("fraOrientamento").Enabled() && orientamento == -1) {
    vb::MsgBox(messaggi::Testo(MsgStampa::ScegliereOrientamento));
    OptOrientamento(0).SetFocus();
    return;
  }
  if (C("FraTipSta").Enabled() && colonne.empty()) {
    vb::MsgBox(messaggi::Testo(MsgStampa::ScegliereTipo));
    OptTipsta(0).SetFocus();
    return;
  }
  const auto opz = sta.ogOpzSta();
  // Only a print to the printer needs the printer to be set; preview and file go straight on. On
  // failure the options still hold the chosen name, which the warning shows.
  if (opz->oiStaVid == stampa::StaStampante && !AziendaUtilStampe::ImpostaStampanteStampa(*opz, false)) {
    frmMsgCom::Avviso(messaggi::Testo(MsgStampa::StampanteNonImpostabile, {opz->osNomeStampante}));
    return;
  }
  // The pointer is cleared only after the call that uses it. The next click takes the list again
  // from `mgLista`, if it is still open.
  ogComlin->AvviaStampa(mgFont, orientamento, colonne);
  ogComlin = nullptr;
}

void FrmComlinStampa::CmdSceFont_Click() {
  // The font dialog works on a fresh Arial 10 and not on `mgFont`, so it does not start from an
  // earlier choice.
  ui::Carattere f = Arial10();
  // Cancelling keeps the font chosen before.
  if (ui::BackendAttivo().ScegliCarattere(f, messaggi::Testo(MsgStampa::TitoloFontStampa))) mgFont = f;
}

void FrmComlinStampa::comSceStam_Click() {
  FrmSceltaStam& f = FrmSceltaStamGlob();
  f.Load();
  // A list is never printed to the fixed-length destination.
  OpzSta()->StampaSuEsclusa(stampa::StaFissa, true);
  f.ogOpzSta = OpzSta();
  // VisDecodOk is false while a print is running, and then the window is not shown. The label is
  // refreshed in either case.
  if (f.VisDecodOk()) vb::FunzioniComuniUi::PosizForm(f, {.modale = 1});
  VisStaAttuale();
}

// Goes back to the default printer. If the program has set its printer itself, the default must be
// restored; otherwise it is enough to read it. An exception from either call counts as no default
// found.
void FrmComlinStampa::ComUsaDef_Click() {
  std::string nome, mancante, porta;
  bool fallito = false;
  try {
    if (AziendaUtilStampe::giStampanteImp == 1) AziendaUtilStampe::RipristinaStampanteDef(nome, mancante, porta);
    else AziendaUtilStampe::LeggiStampanteDef(nome, mancante, porta);
  } catch (...) {
    fallito = true;
  }
  // Without a usable default, `mancante` carries the name for the messages. A printer of another
  // session always stops here, but a missing one stops only when `giStampanteImp` is 1; otherwise
  // the options are still cleared below.
  if (nome.empty() || fallito) {
    if (AziendaUtilStampe::VerifAltraSessione(mancante, 0)) {
      frmMsgCom::Avviso(messaggi::Testo(MsgStampa::AltraSessione, {mancante}));
      return;
    }
    if (AziendaUtilStampe::giStampanteImp == 1) {
      AziendaUtilStampe::MsgStampanteDefMancante("NomeStampante", mancante, OpzSta()->CodStampa);
      return;
    }
  } else if (AziendaUtilStampe::VerifAltraSessione(nome, 0)) {
    frmMsgCom::Avviso(messaggi::Testo(MsgStampa::AltraSessione, {nome}));
    return;
  }
  // The options name no printer of their own from here on, so the program's printer object
  // applies. The port is the one read with the default.
  OpzSta()->osNomeStampante.clear();
  OpzSta()->NomePorta = porta;
  VisStaAttuale();
}

// Routes clicks by control name. The option buttons are not listed because CmdStampa_Click reads
// their values at the moment of printing.
void FrmComlinStampa::Click(ui::Controllo& c) {
  const std::string& n = c.Name();
  if (Nome(n, "CmdStampa")) CmdStampa_Click();
  else if (Nome(n, "CmdSceFont")) CmdSceFont_Click();
  else if (Nome(n, "comSceStam")) comSceStam_Click();
  else if (Nome(n, "ComUsaDef")) ComUsaDef_Click();
  else if (Nome(n, "CmdEsci")) CmdEsci_Click();
}

// Created at the first call and never deleted, so the print options and the list pointer outlive
// each closing of the window.
FrmComlinStampa& FrmComlinStampaGlob() {
  static FrmComlinStampa* f = new FrmComlinStampa();
  return *f;
}
