// The frame of "Dettagli Livelli del DDT": controls, field table, load,
// keys, deferred steps of the timer, commands and closing.
#include "common/MembriForm.h"
#include "levels/frmDDtDeLiv.h"
#include "levels/frmDDtDeLiv_Messaggi.h"

#include <exception>
#include <string>
#include <vector>

#include "common/AziendaUtil.h"
#include "common/DisegnoForm.h"
#include "common/FunVarie.h"
#include "common/Globali.h"
#include "common/TestataFissa.h"
#include "common/frmMsgCom.h"
#include "common/mainDdt.h"
#include "platform/aiuti/AiutiDecodifica.h"
#include "platform/barre/Comandi.h"
#include "platform/barre/DefCampo.h"
#include "platform/dati/Recordset.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Currency.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Testo.h"
#include "platform/ui/Griglia.h"
#include "services/Impostazioni.h"

namespace {

using vb::FC;
bool Nome(const std::string& a, const char* b) { return vb::UgualeTesto(a, b); }

constexpr long kLargh = 11400;
constexpr long kPasso = DisegnoForm::kPasso;
constexpr long kAltTesto = DisegnoForm::kAltTesto;

using Disegno = DisegnoForm;

}  // namespace

// The controls exist as soon as the form is constructed, so the caller can reach them before
// loading; the page of rows is bound later, in Form_Load. The height given here is provisional:
// CreaControlli ends by setting the real one.
frmDDtDeLiv::frmDDtDeLiv() : ui::Form("frmDDtDeLiv") {
  SetCaption(messaggi::Testo(MsgDDtDeLiv::Titolo));
  Move(0, 0, kLargh, 8400);
  CreaControlli();
}

frmDDtDeLiv::~frmDDtDeLiv() = default;

// Lays the form out from top to bottom, each block taking its height from the one above, so a
// taller block pushes down those that follow. One number ties together the caption, box, help
// button and description of a field, and the event code finds them by that number.
void frmDDtDeLiv::CreaControlli() {
  Disegno d(*this);
  auto& tb = d.Metti(ui::Tipo::Toolbar, "tolLinPag", -1, 0, 0, kLargh - 120, 420);
  using namespace barre::comandi;
  // One group, pictures alone; "VaiA" waits for a bookmark.
  static const barre::Comando bottoni[] = {kNuovo,  kSalva, kCancella, kAnnulla,  kDuplica, kVarKey, kPunta, kVaiA,
                                           kInizio, kPosiz, kFine,     kAggiorna, kTrova,   kChiudi, kMenu};
  barre::MettiBottoni(tb, bottoni, barre::Didascalie::kNo);
  tb.Elem("VaiA").Enabled = false;
  tb.ElementoCambiato();

  // The document and, under it, the line, read-only.
  auto& fisso = TestataFissa::Crea(d, kLargh - 240, TestataFissa::kRighe + 1);
  // While d.cont is set, new controls go inside that container with coordinates relative to it;
  // setting it back to null returns to the form itself. A forgotten reset would put the next block
  // inside the wrong panel.
  d.cont = &fisso;
  const int r = TestataFissa::kRighe;
  d.Cap(20, messaggi::Testo(MsgDDtDeLiv::EtichArticolo), 0, r, 840);
  d.Txt(20, 900, r, 1500);
  d.Lab(20, 2460, r, 3000);
  d.Cap(21, messaggi::Testo(MsgDDtDeLiv::EtichUm), 5520, r, 360);
  d.Txt(21, 5940, r, 480);
  d.Lab(21, 6480, r, 1200);
  d.Cap(22, messaggi::Testo(MsgDDtDeLiv::EtichCodIva), 7740, r, 720);
  d.Lab(22, 8460, r, 480);
  d.cont = nullptr;

  // Totals.
  const long yTot = 480 + 4 * kPasso + 90;
  // Labels 270 and 280 hold the totals of quantity and amount, and are more than display:
  // Form_Unload reads both back as numbers and hands them to the line.
  d.Metti(ui::Tipo::Label, "label1", 270, 120, yTot + 30, 1500, 255)
      .SetCaption(messaggi::Testo(MsgDDtDeLiv::EtichQtaTotale));
  d.Metti(ui::Tipo::Label, "lab", 270, 1680, yTot, 1500, 285).SetAlignment(1);
  // The amount total has a container of its own so that Form_Load can hide caption and figure
  // together on terminals that must not show prices.
  auto& totPrz = d.Contenitore("picTotPrz", -1, 3360, yTot - 15, 3600, kAltTesto + 30);
  d.cont = &totPrz;
  d.Metti(ui::Tipo::Label, "label1", 280, 0, 30, 1500, 255)
      .SetCaption(messaggi::Testo(MsgDDtDeLiv::EtichTotArticolo));
  d.Metti(ui::Tipo::Label, "lab", 280, 1560, 0, 1800, 285).SetAlignment(1);
  d.cont = nullptr;
  // Stays hidden until AbilRw is called with 0.
  auto& nonMod = d.Metti(ui::Tipo::Label, "label1", 28, 7200, yTot + 30, 2400, 255);
  nonMod.SetCaption(messaggi::Testo(MsgDDtDeLiv::EtichNonModificabile));
  nonMod.SetForeColor(ui::vbRed);
  { ui::Carattere f = nonMod.Font(); f.Bold = true; nonMod.SetFont(f); }
  nonMod.SetVisible(false);

  // The grid and its counter.
  const long yGriglia = yTot + kPasso + 60;
  auto& dat = d.Metti<ui::DatiControllo>(ui::Tipo::Data, "DatRiga", -1, 0, 0, 0, 0);
  dat.SetVisible(false);
  d.Metti<ui::Griglia>(ui::Tipo::DataGrid, "dbgRiga", -1, 60, yGriglia, kLargh - 240, 2700);
  auto& conta = d.Metti(ui::Tipo::TextBox, "txtRiga", -1, 60, yGriglia + 2730, 1500, kAltTesto);
  conta.SetText("99999 / 99999");

  // The level codes.
  const long yLiv = yGriglia + 2730 + kPasso + 30;
  auto& test = d.Contenitore("picTest", 0, 60, yLiv, kLargh - 240, 2 * kPasso + 30);
  d.cont = &test;
  d.Cap(30, messaggi::Testo(MsgDDtDeLiv::EtichGruppoLiv1), 0, 0, 1380);
  d.Txt(30, 1440, 0, 1200);
  d.Hlp(30, 2700, 0);
  d.Lab(30, 3060, 0, 4200);
  d.Cap(40, messaggi::Testo(MsgDDtDeLiv::EtichGruppoLiv2), 0, 1, 1380);
  d.Txt(40, 1440, 1, 1200);
  d.Hlp(40, 2700, 1);
  d.Lab(40, 3060, 1, 4200);
  d.cont = nullptr;

  // The row's figures.
  const long yDett = yLiv + 2 * kPasso + 60;
  auto& dett = d.Contenitore("picDett", 0, 60, yDett, kLargh - 240, 4 * kPasso + 30);
  d.cont = &dett;
  d.Cap(50, messaggi::Testo(MsgDDtDeLiv::EtichQuantita), 0, 0, 1380);
  d.Txt(50, 1440, 0, 1300);
  d.Cap(60, messaggi::Testo(MsgDDtDeLiv::EtichPrezzo), 3000, 0, 1000);
  d.Txt(60, 4080, 0, 1400);
  d.Hlp(60, 5520, 0);
  d.Cap(70, messaggi::Testo(MsgDDtDeLiv::EtichImporto), 6120, 0, 960);
  d.Txt(70, 7140, 0, 1500);
  d.Cap(80, messaggi::Testo(MsgDDtDeLiv::EtichScontoTot), 0, 1, 1380);
  d.Txt(80, 1440, 1, 1300);
  d.Hlp(80, 2780, 1);
  d.Lab(80, 3120, 1, 900);
  d.Cap(120, messaggi::Testo(MsgDDtDeLiv::EtichScontoCliente), 0, 2, 1380);
  d.Txt(120, 1440, 2, 1300);
  d.Cap(90, messaggi::Testo(MsgDDtDeLiv::EtichScontoArt), 3000, 2, 1000);
  d.Txt(90, 4080, 2, 1400);
  d.Cap(110, messaggi::Testo(MsgDDtDeLiv::EtichScontoTab), 6120, 2, 960);
  d.Txt(110, 7140, 2, 1500);
  d.Cap(100, messaggi::Testo(MsgDDtDeLiv::EtichScontoQta), 0, 3, 1380);
  d.Txt(100, 1440, 3, 1300);
  d.Cap(130, messaggi::Testo(MsgDDtDeLiv::EtichDisponibilita), 2880, 3, 1140);
  d.Lab(130, 4080, 3, 1000);
  // The caption takes number 141 because caption 140 is the red notice about negative stock,
  // created just below; the figure itself is label 140.
  d.Cap(141, messaggi::Testo(MsgDDtDeLiv::EtichGiacenza), 5160, 3, 900);
  d.Lab(140, 6120, 3, 1000);
  auto& neg = d.Cap(140, messaggi::Testo(MsgDDtDeLiv::EtichGiacenzaNegativa), 7200, 3, 1800);
  neg.SetForeColor(ui::vbRed);
  { ui::Carattere f = neg.Font(); f.Bold = true; neg.SetFont(f); }
  neg.SetVisible(false);
  d.Cap(175, messaggi::Testo(MsgDDtDeLiv::EtichPromozione), 8760, 0, 1020);
  d.Metti(ui::Tipo::CheckBox, "che", 175, 9840, d.Riga(0), 420, kAltTesto).SetEnabled(false);
  // Boxes 310 and 320 carry the UM and FatCon columns of the row. They exist because the page
  // works through controls, and they are kept out of the tab order since the user has nothing to
  // type there.
  for (int n : {310, 320}) {
    auto& c = d.Txt(n, 0, 0, 600);
    c.SetVisible(false);
    c.SetTabStop(false);
  }
  d.cont = nullptr;

  // Bound but never seen.
  {
    // Holds RigLiv, the part of the row key that ties the level rows to their document line;
    // Form_Load fills it from osRigLiv.
    auto& c = d.Txt(10, 0, 0, 600);
    c.SetVisible(false);
    c.SetTabStop(false);
  }
  for (int n : {290, 300}) d.Metti(ui::Tipo::Label, "lab", n, 0, 0, 600, 255).SetVisible(false);

  auto& stato = d.Metti(ui::Tipo::StatusBar, "staMessaggi", -1, 0, yDett + 4 * kPasso + 120, kLargh - 120, 420);
  stato.AggiungiElemento("TipOpe").Width = 900;
  stato.AggiungiElemento("Messaggio").Width = 7000;
  stato.AggiungiElemento("Time").Width = 900;
  stato.AggiungiElemento("Date").Width = 1200;
  stato.ElementoCambiato();
  // Used as a one-shot: timLinPag_Timer switches it off on entry, and whoever needs a deferred
  // step switches it on again.
  auto& tim = d.Metti(ui::Tipo::Timer, "timLinPag", -1, 0, 0, 0, 0);
  tim.SetInterval(1);
  tim.SetEnabled(false);
  Move(0, 0, kLargh, yDett + 4 * kPasso + 120 + 420 + 450);
}

// ------------------------------------------------------------ load

void frmDDtDeLiv::Form_Load() {
  // Order matters here: state and header boxes first, then the captions of the level groups, which
  // the field table needs, then the page with its fields, and only after that the opening of the
  // rows. The timer is started at the very end.
  const Globali& g = G();
  const ParDettaglio& par = Par();
  SetHelpContextID(31020);
  // A value of -1 means that no command is waiting to give the focus back to a box. From 0 upwards
  // it is the index of that box, and txt_LostFocus does nothing meanwhile.
  miCampoCom = -1;
  AziendaUtil::CaricaFormPri(*this, 0, 0, 1, 0, 0, 0, 1, 0, 1, "");

  miPassoTimer = 0;
  mbChiusura = false;
  mbCaricato = false;
  mbAggPrezziFinito = true;
  mvPrezzoComune = vb::Variant();
  miRigaCancellata = 0;
  miPrezzoDaRiga = 0;
  miNuovoDopoSalva = 0;
  mbInCreazione = false;
  miNumDecQta = FC().ValInt(servizi::ParamDitta("Mag.NumDecQta"));

  // The header.
  TestataFissa::Mostra(*this, par);
  MostraScontiDet();
  txt(10).SetText(osRigLiv);
  txt(20).SetText(osArticolo);
  lab(20).SetCaption(osDescArt);
  lab(22).SetCaption(par.osIva);
  txt(21).SetText(osUm);
  lab(21).SetCaption(osDescUm);
  C("che", 175).SetValue(vb::UgualeTesto(osPromozione, "S") ? 1 : 0);

  // The captions of the two level groups.
  std::string articolo = osArticolo;
  int16_t gruppi = 0;
  // Puts the names of the article's level groups on the two captions; further down they also
  // become the field names used in messages, so this must come before the field table.
  AziendaUtil::LeggiGruppiLiv(articolo, label1(30), label1(40), gruppi);
  // Without a second level group the controls of level 2 disappear, but Livello2 remains a
  // mandatory part of the row key. The field table therefore gives it the default "~ç~" in that
  // case and hides the column.
  const bool secondo = !FC().Vuoto(vb::Variant(ofrmRiga->LivGruppo2()));
  if (!secondo) {
    label1(40).SetVisible(false);
    txt(40).SetVisible(false);
    lab(40).SetVisible(false);
    C("ComHlp", 40).SetVisible(false);
  }

  // The page.
  mpLinPag = mpLinPagCarico ? std::move(mpLinPagCarico) : std::make_unique<barre::gridlib::PaginaRighe>();
  auto& p = *mpLinPag;
  p.Form(*this);
  p.BarraStrumenti(C("tolLinPag"));
  p.Database(*g.goDbAzienda);
  p.ChiaveDb(g.gsConnAzienda);
  p.TestoContaRighe(C("txtRiga"));
  p.Griglia(static_cast<ui::Griglia&>(C("dbgRiga")));
  p.ControlloDati(static_cast<ui::DatiControllo&>(C("DatRiga")));
  p.NomeTabella("DDtLivApp");
  p.FormatoData(g.gsFormatData);
  // Packs two numbers into one: the whole part is the size and the decimal part the count of
  // decimals. With 2 decimals and no separator configured, dim("10", 2) parses "10,2". The text
  // must use the configured separator.
  auto dim = [&](const char* intero, int dec) {
    return vb::Currency::FromText(std::string(intero) + (g.gsSepDecimali.empty() ? "," : g.gsSepDecimali) +
                                  std::to_string(dec));
  };
  // The field table, one row per field. The two level boxes take the
  // captions the article's level groups gave their labels, for the messages.
  using barre::gridlib::DefCampo;
  using barre::gridlib::kNumDoppio;
  const std::string fat = FC().MascheraNum(odFatCon, 3, {.schemaIntero = "#,##0"});
  // The five columns marked chiave identify a level row: year, document number, line, level 1 and
  // level 2. The designated initialisers must follow the order in which DefCampo declares its
  // members, or the code does not compile.
  const std::vector<DefCampo> campi = {
      {.n = 600, .colonna = "Anno", .chiave = 1, .fisso = 2, .nascosto = -1},
      {.n = 610, .colonna = "NumRif", .chiave = 1, .fisso = 2, .nascosto = -1},
      {.n = 10, .colonna = "RigLiv", .chiave = 1, .fisso = 2, .nascosto = -1},
      {.n = 30, .colonna = "Livello1", .chiave = 1, .obbligatorio = true},
      {.n = 40,
       .colonna = "Livello2",
       .chiave = 1,
       .predefinito = secondo ? "" : "~ç~",
       .obbligatorio = true,
       .nascosto = secondo ? 0 : -1},
      {.n = 50,
       .colonna = "Qta",
       .titolo = messaggi::Testo(MsgDDtDeLiv::ColQuantita),
       .tipo = kNumDoppio,
       .dimensione = dim("10", g.giNumDecQta),
       .obbligatorio = true,
       .maschera = g.gsMascQta,
       .formato = g.gsMascQtaVar},
      {.n = 60,
       .colonna = "ValUnitario",
       .titolo = messaggi::Testo(MsgDDtDeLiv::ColValUnitario),
       .tipo = kNumDoppio,
       .dimensione = dim("-14", par.oiNumDecMonGes),
       .maschera = par.osNumDecMonGesPers,
       .formato = par.osNumDecMonGes},
      {.n = 70,
       .colonna = "ValTotale",
       .titolo = messaggi::Testo(MsgDDtDeLiv::ColValTotale),
       .tipo = kNumDoppio,
       .dimensione = dim("-14", par.oiNumDecMon),
       .maschera = par.osNumDecMonPers,
       .formato = par.osNumDecMon},
      {.n = 290,
       .box = "lab",
       .colonna = "ValLire",
       .tipo = kNumDoppio,
       .dimensione = dim("-20", g.giNumDecLire),
       .maschera = g.gsMascLire,
       .formato = g.gsMascLireVar,
       .nascosto = -1},
      {.n = 300,
       .box = "lab",
       .colonna = "ValEuro",
       .tipo = kNumDoppio,
       .dimensione = dim("-20", g.giNumDecEuro),
       .maschera = g.gsMascEuro,
       .formato = g.gsMascEuroVar,
       .nascosto = -1},
      {.n = 80, .colonna = "ScontoTot", .predefinito = osDetScontoTot},
      {.n = 310, .colonna = "UM", .predefinito = osUm, .obbligatorio = true, .nascosto = -1},
      {.n = 320,
       .colonna = "FatCon",
       .tipo = kNumDoppio,
       .predefinito = fat,
       .dimensione = dim("10", 3),
       .maschera = "#,###.^^^",
       .formato = "#,###.000",
       .nascosto = -1},
  };
  // Remembers the column behind each control number; txt_GotFocus and txt_LostFocus use it to name
  // the field to the page, for example 50 for "Qta".
  for (const DefCampo& c : campi) {
    msNomeCampo[c.n] = c.colonna;
    barre::gridlib::Definisci(p, *this, c);
  }
  // Must follow the loop, which has just written "Livello1" and "Livello2" into these two places.
  msNomeCampo[30] = label1(30).Caption();
  msNomeCampo[40] = label1(40).Caption();
  p.CtrlPrimoCampo(txt(30));
  p.CtrlSecondoCampo(txt(50));
  p.ColoreTesto(g.glColoreTesto);
  p.ColoreTestoDisab(g.glColoreTestoDisab);
  p.ColoreErrore(g.glColoreErrore);
  p.ColoreSfondo(g.glColoreSfondo);
  using Op = barre::OperazioneRighe;
  for (Op c : {Op::RigaMostrata, Op::Annulla, Op::Salva, Op::ScritturaRiga, Op::Nuovo, Op::Modifiche, Op::CancellaRiga,
               Op::Cancella})
    p.AbilHook(c, true);

  msSql = PrepSql();
  p.OpzioneAvvio(0);
  p.ImpImmagini(g.gsTipoIcone);
  if (g.gbDisabTermPrz) DisabCampiTerminale();
  p.ApriRighe(msSql);

  miQtaTotAttiva = 0;
  AzzMemSconti();
  miQtaTotAttiva = 1;

  if (oiAbilRW == 1) {
    if (ofrmRiga->LivelliCrea() == 1) {
      // Quantity is not mandatory while the missing level rows are created in bulk. The rule is
      // put back right after, so that rows typed by hand must have one.
      p.Campi("Qta").oiObblig = 0;
      CreaRigheLivelli();
      p.Campi("Qta").oiObblig = 1;
    }
    // Chooses what the first tick does: 1 also repositions the page and places the cursor, while
    // -1, for an editor that cannot write, just runs the page's own timer event.
    miPassoTimer = 1;
  } else {
    miPassoTimer = -1;
  }
  // Set after the bulk creation, so the rows made by CreaRigheLivelli are not opened under this
  // default quantity.
  p.Campi("Qta").osAzzCampo = g.gsQtaDef;

  if (g.gbDisabTermVisPrz) {
    // The price controls are hidden, not removed: calculations go on reading and writing them, and
    // the amount total still reaches the line on closing.
    for (int n : {60, 70, 80, 110, 120, 90, 100}) {
      txt(n).SetVisible(false);
      label1(n).SetVisible(false);
    }
    C("ComHlp", 60).SetVisible(false);
    C("ComHlp", 80).SetVisible(false);
    lab(80).SetVisible(false);
    C("picTotPrz").SetVisible(false);
  }

  AziendaUtil::CaricaFormDop(*this, 0, 0, 1, 0, 0, 0, 0, 1);
  ui::Controllo& tb = C("tolLinPag");
  tb.Elem("Duplica").Visible = false;
  tb.ElementoCambiato();
  mbCaricato = true;
  // Started last, when the page, its rows and miPassoTimer are all ready for the first tick.
  timLinPag().SetEnabled(true);
}

void frmDDtDeLiv::AbilRw(int piAbil) {
  // This can be called by name before Form_Load has created the page, hence the test; the panels
  // are looked up with Trova for a similar reason, since it answers with a pointer that can be
  // tested.
  if (mpLinPag) mpLinPag->AbilRW(piAbil);
  label1(28).SetVisible(piAbil == 0);
  // "Non Modificabile" holds for the row's boxes too: locked alone they would
  // still take the keyboard and drop what is typed. The rows stay readable
  // in the boxes and the grid.
  for (const char* pannello : {"picTest", "picDett"})
    if (ui::Controllo* c = Trova(pannello, 0)) c->SetEnabled(piAbil != 0);
}

// ------------------------------------------------------------ timer

void frmDDtDeLiv::Timer(ui::Controllo& c) {
  if (Nome(c.Name(), "timLinPag")) timLinPag_Timer();
}

// Runs the step left in miPassoTimer after the event that asked for it has ended. Steps 1 and -1
// belong to the load and return at once; 2 updates the other prices, 5 opens a new row after F10,
// and 0 leaves just the focus work at the bottom.
void frmDDtDeLiv::timLinPag_Timer() {
  timLinPag().SetEnabled(false);
  if (!mpLinPag) return;
  auto& p = *mpLinPag;
  const int16_t passo = miPassoTimer;
  // Taken and cleared before running, so that a later tick does not repeat the same step.
  miPassoTimer = 0;
  switch (passo) {
    case 1: {
      p.EventoTimer();
      p.Riposiziona(false);
      // With rows present the cursor goes to the quantity of the current one; with none, to the
      // first level code, because a row has to be entered from its key.
      const bool righe = !p.ChiaveDati().empty() && p.OggDati().NumRecord(p.ChiaveDati()) > 0;
      mainDdt::DaiFocus(righe ? txt(50) : txt(30));
      return;
    }
    case -1:
      p.EventoTimer();
      return;
    case 2:
    case 5:
      if (passo == 2) AggPrezziAltri();
      break;
    default:
      break;
  }
  // Focus re-entry: the box a command left runs its entry again.
  if (miCampoCom >= 0 && Nome(msCtrlCom, "txt")) {
    // Done if the cursor is still in the same box. Running its entry again renews the remembered
    // text, so the next exit compares with what the command left there and not with the older
    // value.
    ui::Controllo* a = ActiveControl();
    if (a && Nome(a->Name(), "txt") && a->Index() == miCampoCom) txt_GotFocus(miCampoCom);
  }
  msCtrlCom.clear();
  // From here on txt_LostFocus works again.
  miCampoCom = -1;
  // Step 5 opens a new row in any case, step 2 just when a new row had been saved
  // (miNuovoDopoSalva is 1). So correcting an existing row and then updating prices does not start
  // another one.
  if ((passo == 2 || passo == 5) && (passo == 5 || miNuovoDopoSalva == 1)) {
    miPassoTimer = 0;
    if (!mbInCreazione) ButtonNuovo();
    miNuovoDopoSalva = 0;
  }
}

// ------------------------------------------------------------ commands

void frmDDtDeLiv::ButtonClick(ui::Controllo& barra, const std::string& key) {
  (void)barra;
  ButtonComando(key);
}

// Common path of toolbar buttons and keys. It completes the box being edited, lets the page run
// the command, then decides where the cursor goes and arms the timer. An empty answer means
// success; any text means the command was refused.
std::string frmDDtDeLiv::ButtonComando(const std::string& psKey) {
  std::string ris;
  msCtrlCom.clear();
  if (ui::Controllo* a = ActiveControl()) msCtrlCom = a->Name();
  if (Nome(msCtrlCom, "txt")) {
    const int n = ActiveControl()->Index();
    // A command can arrive while the cursor is still in a box. Its exit code is run by hand, so
    // that a number just typed is checked and the amounts recalculated before the page saves.
    txt_LostFocus(n);
    // Set after the call above, because txt_LostFocus returns at once when this is 0 or more. From
    // now until the tick, the focus changes caused by the command itself do not run the exit code
    // again.
    miCampoCom = static_cast<int16_t>(n);
  } else {
    miCampoCom = -1;
  }
  auto& p = ogLinPag();
  // Read before the command: after a successful save the page may no longer be in state 2, the
  // state of a new row.
  const bool nuova = p.Stato() == 2;
  if (Nome(psKey, "Salva") && nuova) miNuovoDopoSalva = 1;
  ris = p.EseguiTasto(psKey);
  // A refused save starts no new row on a later tick.
  if (Nome(psKey, "Salva") && !ris.empty()) miNuovoDopoSalva = 0;
  // A row's entry begins at its first level code: a new row opened puts
  // the cursor there, and a new row saved leads to the next new row, so
  // that a size typed at once never goes into the quantity.
  const bool apertaNuova = Nome(psKey, "Nuovo") && ris.empty() && p.Stato() == 2;
  const bool salvataNuova = Nome(psKey, "Salva") && nuova;
  if (apertaNuova || salvataNuova) {
    try {
      // After a refusal the cursor goes to the control the page indicates, not to the first level
      // code.
      if (ris.empty() && txt(30).PuoFuoco()) mainDdt::DaiFocus(txt(30));
      else if (ui::Controllo* c = p.CtrlIniziale()) mainDdt::DaiFocus(*c);
    } catch (...) {
      // Focus only: a box that cannot take it now (hidden, disabled, the window closing) leaves it
      // where it is.
    }
  }
  // When the command was "Chiudi", Form_Unload has already set mbChiusura and released the page,
  // so the timer must stay off.
  if (!mbChiusura && Caricata()) timLinPag().SetEnabled(true);
  return ris;
}

// ------------------------------------------------------------ keys

void frmDDtDeLiv::Form_KeyDown(int& KeyCode, int Shift) {
  // Key events may come before the page exists; state 0 then stands for no page.
  const int stato = mpLinPag ? mpLinPag->Stato() : 0;
  const bool shift = (Shift & 1) != 0;
  // Esc on a new row abandons the insertion. The key is not cleared, so the general handling below
  // still sees it.
  if (KeyCode == 27 && !shift && stato == 2) AnnullaIns();
  // F10 saves and, if the save is accepted, asks for a new row through step 5, even when the saved
  // row was an existing one. The code is zeroed in both cases so that nobody else handles the key.
  if (KeyCode == 121 && !shift) {
    if (ButtonComando("Salva").empty()) {
      miPassoTimer = 5;
      timLinPag().SetEnabled(true);
    }
    KeyCode = 0;
    return;
  }
  // A result above 0 means the key has been dealt with; otherwise it is tried as a toolbar
  // shortcut.
  if (AziendaUtil::GestKeyDown({.piKeyCode = KeyCode, .piShift = Shift, .pgForm = *this, .piLinPag = -1,
                                .pbVerifMultiLine = true}) > 0)
    return;
  std::string tasto, alt;
  AziendaUtil::GestTastiBarra({.piKeyCode = KeyCode, .piShift = Shift, .pgForm = *this, .piLinPag = -1,
                               .psTasto = tasto, .psTastoAlt = alt, .pbRicercaDopoSalva = false});
}

void frmDDtDeLiv::Form_KeyPress(int& KeyAscii) {
  KeyAscii = AziendaUtil::GestKeyPress({.piKeyAscii = KeyAscii, .pgForm = *this});
}

void frmDDtDeLiv::KeyUp(ui::Controllo& c, int& KeyCode, int Shift) {
  if (Nome(c.Name(), "txt")) txt_KeyUp(c.Index(), KeyCode, Shift);
}

void frmDDtDeLiv::txt_KeyUp(int Index, int& KeyCode, int Shift) {
  // Accepts F2 to F7 (113 to 118) without Shift.
  if (KeyCode < 113 || KeyCode > 118 || (Shift & 1) != 0) return;
  const ParDettaglio& par = Par();
  const auto& g = G();
  switch (Index) {
    case 30:
    case 40: {
      int16_t scelto = 0;
      // The list is narrowed by article and by level number, 1 for box 30 and 2 for box 40.
      AziendaUtil::ApriAiuto({.psTipo = "Livello", .pgCodice = txt(Index), .pgDescr = &lab(Index),
                              .piTasto = static_cast<int16_t>(KeyCode),
                              .pvParAgg = {aiuti::ChiaveAgg(osArticolo), aiuti::ChiaveAgg(Index == 30 ? 1 : 2)},
                              .piScelto = scelto});
      break;
    }
    case 60:
      // In the price box F2 searches the price list again, F3 lets the user pick a list price and
      // F7 converts the price already in the box. F3 and F7 share the VAT conversion below.
      if (KeyCode == 113) {
        CercaListino();
      } else if (KeyCode == 114 || KeyCode == 118) {
        double prezzo = 0;
        if (KeyCode == 114) {
          int16_t scelto = 0;
          AziendaUtil::ApriAiuto({.psTipo = "ArtListino", .pgCodice = txt(20), .pgDescr = &txt(60), .piTasto = 114,
                                  .pvParAgg = {aiuti::ChiaveAgg(txt(30)), aiuti::ChiaveAgg(txt(40)),
                                               aiuti::ChiaveAgg(vb::Missing), aiuti::ChiaveAgg(par.osDataRif)},
                                  .piScelto = scelto});
          // Nothing was picked: the price in the box stays as it was.
          if (!scelto) return;
          auto& r = G().goZelAiuto->Risultato();
          prezzo = FC().ValDouble(r.RetVal(vb::UgualeTesto(par.osMoneta, g.gsCodLira) ? "PrezzoLire" : "Prezzo"));
          // The chosen list and the document agree on whether prices include VAT, so the price is
          // taken as it is, without conversion.
          if (vb::UgualeTesto(vb::TestoOVuoto(r.RetVal("Listino.Ivato")), par.osPrzIvato)) {
            txt(60).SetText(FC().MascheraNum(prezzo, par.oiNumDecMonGes,
                {.schemaIntero = "#,##0", .segnoDecimale = "0"}));
            CalcPrezzo(1);
            return;
          }
        } else {
          prezzo = Num(60);
        }
        // The price is assumed to be of the opposite kind to the document's: VAT is taken out when
        // the document's prices exclude it and added when they include it. Nothing records the
        // conversion, so pressing F7 twice converts twice.
        if (!vb::UgualeTesto(par.osPrzIvato, "S"))
          prezzo = AziendaUtil::ScorporaIva(prezzo, odPercIva, par.oiNumDecMonGes);
        else
          prezzo = AziendaUtil::AggiungiIva(prezzo, odPercIva, par.oiNumDecMonGes, "A");
        txt(60).SetText(FC().MascheraNum(prezzo, par.oiNumDecMonGes, {.schemaIntero = "#,##0", .segnoDecimale = "0"}));
        CalcPrezzo(1);
      }
      break;
    case 80:
      if (KeyCode == 113) {
        // F2 on the total discount forgets the quantity discount before ElaboraSconti works the
        // discounts out again; left in place, the old one would still be in the memory.
        osScontoQta.clear();
        osDetScontoQta.clear();
        osModScontoQta = "N";
        ElaboraSconti(true, true);
      }
      break;
    default:
      break;
  }
}

void frmDDtDeLiv::Click(ui::Controllo& c) {
  if (Nome(c.Name(), "ComHlp")) ComHlp_Click(c.Index());
}

// A help button is the same as pressing F2 in the box of its number, so mouse and keyboard share
// txt_KeyUp.
void frmDDtDeLiv::ComHlp_Click(int Index) { FunVarie::SimulaTastoCampo(*this, Index, 113, false); }

// ------------------------------------------------------------ fields

void frmDDtDeLiv::GotFocus(ui::Controllo& c) {
  // The row counter is a text box but not for typing: on entry the focus is sent on.
  if (Nome(c.Name(), "txt")) txt_GotFocus(c.Index());
  else if (Nome(c.Name(), "txtRiga")) FunVarie::SpostaFocus(1);
}

void frmDDtDeLiv::LostFocus(ui::Controllo& c) {
  if (Nome(c.Name(), "txt")) txt_LostFocus(c.Index());
}

void frmDDtDeLiv::txt_GotFocus(int Index) {
  // The header boxes 600 and 610 lie beyond the limit and are left alone.
  if (!mpLinPag || Index < 0 || Index > 320) return;
  if (Index == 50 || Index == 60 || Index == 70) {
    ogLinPag().CampoGotFocus(msNomeCampo[Index]);
    if (Index == 60) MsgPannello(messaggi::Testo(MsgDDtDeLiv::TastiPrezzo));
  }
  // Remembers the text on entry, so that the exit can tell whether it changed. A box in error
  // remembers an unlikely text instead: leaving it counts as a change even when the user retypes
  // the same value, and the calculations run again.
  msValPrec[Index] = txt(Index).BackColor() == G().glColoreErrore ? std::string("~ç§@*+") : txt(Index).Text();
  FunVarie::SelezTesto();
  AziendaUtil::ColoraGotFocus(txt(Index), 0);
}

void frmDDtDeLiv::txt_LostFocus(int Index) {
  // While a command is pending its box has already been handled by ButtonComando, and a second
  // pass would repeat the calculations.
  if (miCampoCom >= 0 || !mpLinPag || Index < 0 || Index > 320) return;
  ui::Controllo& t = txt(Index);
  AziendaUtil::ColoraLostFocus(t, 0);
  MsgPannello("");
  const bool cambiato = !vb::UgualeTesto(t.Text(), msValPrec[Index]);
  switch (Index) {
    case 30:
    case 40:
      if (cambiato) {
        // Another level code can mean another stock and another price, so availability, list
        // price, discounts and amount are redone in this order. CalcPrezzo comes last, to work on
        // the price and discounts just found.
        MostraDispGiac();
        CercaListino();
        if (miPrezzoDaRiga != 1) ElaboraSconti(true, true);
        CalcPrezzo(1);
      }
      // Done even when the text has not changed, so the description and the error colour match the
      // code in the box on each exit.
      AziendaUtil::DecodLivello(t, &lab(Index),
                                {.chiave = {aiuti::ChiaveAgg(osArticolo), aiuti::ChiaveAgg(Index == 30 ? 1 : 2)},
                                 .griglia = static_cast<ui::Griglia*>(&C("dbgRiga"))});
      if (Index == 40 && t.BackColor() == G().glColoreErrore)
        MsgPannello(messaggi::Testo(MsgDDtDeLiv::LivelloNonValido));
      break;
    case 50:
    case 60:
    case 70:
      // Checked first: a number the row refuses feeds no discount and no
      // amount.
      ogLinPag().CampoLostFocus(msNomeCampo[Index]);
      if (t.BackColor() == G().glColoreErrore) {
        MsgPannello(messaggi::Testo(MsgDDtDeLiv::NumeroNonValido));
        break;
      }
      if (cambiato) {
        if (Index == 50) {
          // A line in promotion, or one without an article, gets no quantity discount from this
          // search.
          if (!vb::UgualeTesto(osPromozione, "S") && !FC().Vuoto(vb::Variant(txt(20).Text()))) {
            CercaScontoQta(false);
          }
          if (!FC().Vuoto(vb::Variant(txt(50).Text()))) CalcPrezzo(0);
        } else {
          // The argument tells CalcPrezzo which figure was typed: 0 the quantity, 1 the price, 2
          // the amount.
          CalcPrezzo(Index == 60 ? 1 : 2);
        }
      }
      break;
    case 80:
      // A total typed by hand is taken as it stands, while a change to one of the partial
      // discounts, in the cases below, has the total calculated from them.
      if (cambiato) MostraScontoTot(true);
      break;
    case 90:
    case 100:
    case 110:
    case 120:
      if (cambiato) CalcScontoTot(true);
      break;
    default:
      break;
  }
}

// ------------------------------------------------------------ grid

void frmDDtDeLiv::RowColChange(ui::Controllo& g, const vb::Variant& LastRow, int LastCol) {
  // Set while LasciaPerRigaCliccata moves the rows itself; the row changes this causes are not
  // choices of the user.
  if (!mpLinPag || mbLasciaRiga) return;
  Globali& gl = G();
  auto& griglia = static_cast<ui::Griglia&>(g);
  if (gl.giDecodInCorso > 1) return;
  if (gl.giDecodInCorso == 1 && griglia.Bookmark() != LastRow.ToString()) {
    // Raised to 2 before the grid is moved back, because moving it may fire this event again,
    // which the test above then ignores. The row the user wanted is kept in gvBookmarkDecod.
    gl.giDecodInCorso = 2;
    gl.gvBookmarkDecod = griglia.Bookmark();
    griglia.SetBookmark(LastRow.ToString());
    return;
  }
  std::string corr, tot;
  // The user picked another row while the panel's row holds changes (a new
  // row typed is on no row of the grid: another cell of the row the grid
  // marks counts as well). Left unasked, the panel would show that row
  // over the row clicked and save it there.
  const std::string prima = LastRow.IsNull() || LastRow.IsEmpty() ? std::string() : LastRow.ToString();
  const std::string ora = griglia.Bookmark();
  if (griglia.InScelta() && !prima.empty() && !ora.empty() && (prima != ora || mpLinPag->Stato() == 2) &&
      !vb::TestoOVuoto(mpLinPag->VarDati()).empty()) {
    LasciaPerRigaCliccata(prima, ora);
    // This path skips RigaColCambiata, which otherwise supplies the two numbers of the counter, so
    // they are asked for here.
    mpLinPag->RecCorrSuTot(corr, tot);
    C("txtRiga").SetText(corr + " / " + tot);
    miFlagRigaCol = 0;
    return;
  }
  mpLinPag->RigaColCambiata(LastRow, LastCol, miFlagRigaCol, corr, tot);
  miFlagRigaCol = 0;
  C("txtRiga").SetText(corr + " / " + tot);
}

// Goes back to the row being left and then has the page run "VaiA" towards the clicked one, so the
// question about unsaved changes concerns the right row. The clicked row serves as bookmark just
// for the duration of the call.
void frmDDtDeLiv::LasciaPerRigaCliccata(const std::string& psPrima, const std::string& psCliccata) {
  struct Guardia {
    bool& b;
    std::string& segno;
    const std::string segnoPrima;
    Guardia(bool& pb, std::string& ps, const std::string& nuovo) : b(pb), segno(ps), segnoPrima(ps) {
      b = true;
      segno = nuovo;
    }
    // Runs on every way out, exceptions included: row events are heard again and "VaiA" finds the
    // bookmark it had before.
    ~Guardia() {
      b = false;
      segno = segnoPrima;
    }
  } guardia(mbLasciaRiga, msBookmark, psCliccata);
  dati::Recordset* rs = mpLinPag->Recordset();
  if (!rs) return;
  // The two are equal when a new row is being typed and the click fell on the row the grid already
  // marks; there is nothing to move back then.
  if (psPrima != psCliccata) {
    rs->SetBookmark(psPrima);
    static_cast<ui::DatiControllo&>(C("DatRiga")).Riposizionato();
  }
  // Sent straight to the page and not through ButtonComando, so no box exit is run, no cursor is
  // placed and no timer step is armed.
  mpLinPag->EseguiTasto("VaiA");
}

void frmDDtDeLiv::SelChange(ui::Controllo& g, int& Cancel) {
  (void)g;
  if (mpLinPag) mpLinPag->SelCambiata(Cancel);
}

void frmDDtDeLiv::Form_Resize() {
  // A resize may arrive before the load, when there is no page: the constructor already moves the
  // form.
  if (mpLinPag) mpLinPag->Ridimensiona();
}

void frmDDtDeLiv::DatRefresh() {
  ogLinPag().FormatGriglia({.formatoData = "dd/mm/yyyy"});
  // Follows FormatGriglia, so these column settings are the last ones applied.
  PersColonne();
  CalcTotDocum();
}

vb::Variant frmDDtDeLiv::ovField(int piColIndex, const std::string& psProprieta) {
  return barre::ProprietaCampo(static_cast<ui::Griglia&>(C("dbgRiga")),
                               static_cast<ui::DatiControllo&>(C("DatRiga")).Recordset(), piColIndex, psProprieta,
                               G().gsTabLivApp);
}

void frmDDtDeLiv::SetovfrmBookmark(const std::string& psBookmark) {
  msBookmark = psBookmark;
  ui::Controllo& tb = C("tolLinPag");
  // "VaiA" can be pressed just as long as there is a bookmark to go to; an empty one switches it
  // off again.
  tb.Elem("VaiA").Enabled = !psBookmark.empty();
  tb.ElementoCambiato();
}

bool frmDDtDeLiv::VerBookmark(const vb::Variant& pvBook) {
  return static_cast<ui::Griglia&>(C("dbgRiga")).Bookmark() == pvBook.ToString();
}

void frmDDtDeLiv::ChiudiFrm() { Unload(); }
void frmDDtDeLiv::MenuFrm() { mainDdt::MostraMenu(); }

// ------------------------------------------------------------ closing

void frmDDtDeLiv::Form_Unload(int& Cancel) {
  // No page means that the form was not loaded or has already closed, so the line is owed nothing.
  if (!mpLinPag) return;
  auto& p = *mpLinPag;
  if (!p.PuoChiudere()) {
    Cancel = 1;
    return;
  }
  if (p.Cambiato() == 1) {
    double qta = 0, importo = 0;
    try {
      // A false answer keeps the editor open, and the line is not called.
      if (!CancRecVuoti()) {
        Cancel = 1;
        return;
      }
      // The line takes the sum of the rows that stay: the totals are
      // counted again after the clean-up.
      CalcTotDocum();
      qta = NumLab(270);
      importo = NumLab(280);
    } catch (const vb::Errore& e) {
      // The clean-up could not run (rows held by another user, the
      // connection lost): the editor stays open and the line as it was.
      Cancel = 1;
      frmMsgCom::MsgErrfrm(e);
      try {
        CalcTotDocum();
      } catch (...) {
        // The totals strip only; the error that kept the editor open is the one shown.
      }
      return;
    }
    // Left outside the try block on purpose of scope: an error raised by the line is not treated
    // as a failed clean-up and goes on to the caller. The form passes itself as the discount
    // memory.
    ofrmRiga->AggQtaPrzLivelli(qta, importo, *this);
  }
  // Set before the line is called back, so that a "Chiudi" still unwinding through ButtonComando
  // does not switch the timer on again.
  mbChiusura = true;
  timLinPag().SetEnabled(false);
  ofrmRiga->DopoGestLivelli();
  // "Chiudi" of the toolbar unloads from inside the page's own command.
  ui::RilasciaDopoEvento(mpLinPag);
}

// ------------------------------------------------------------ names

const ui::Membri& frmDDtDeLiv::MembriPerNome() const {
  using F = frmDDtDeLiv;
  // Built once and shared by every instance of the form, so the functions in it receive the form
  // as an argument and capture nothing.
  static const ui::Membri m =
      ui::MembriDi<F>()
          .Campo("oiAbilRW", &F::oiAbilRW, &vb::Variant::ToInt)
          .Campo("osParam", &F::osParam)
          .Leggi("osKeySec", &F::osKeySec)
          .Scrivi("AbilRw", &F::AbilRw, &vb::Variant::ToInt)
          .Chiama("PersLPaPri", [](F& f, ui::Argomenti& a) { return membri::Aggancio(f, &F::PersLPaPri, a); })
          .Chiama("PersLPaDop", [](F& f, ui::Argomenti& a) { return membri::Aggancio(f, &F::PersLPaDop, a); })
          .Chiama("ButtonComando", [](F& f, ui::Argomenti& a) { return f.ButtonComando(ui::Arg(a, 0).ToString()); })
          .Chiama("ChiudiFrm", &F::ChiudiFrm)
          .Chiama("MenuFrm", &F::MenuFrm)
          .Chiama("CercaPrezzo", [](F& f, ui::Argomenti& a) { return f.CercaPrezzo(ui::Arg(a, 0).ToBool()); })
          .Chiama("PrepSql", &F::PrepSql)
          .Con(membri::TastoSuTxt<F>)
          .Oggetto("ogLinPag", [](F& f) -> ui::Oggetto* {
            // Before the load a provisional page is created and returned, and later calls get the
            // same one until Form_Load takes it over. A caller can thus prepare the page in
            // advance.
            if (f.mpLinPag) return f.mpLinPag.get();
            if (!f.mpLinPagCarico) f.mpLinPagCarico = std::make_unique<barre::gridlib::PaginaRighe>();
            return f.mpLinPagCarico.get();
          });
  return m;
}

// ------------------------------------------------------------ helpers

void frmDDtDeLiv::MsgPannello(const std::string& psTesto) {
  ui::Controllo& s = C("staMessaggi");
  s.Elem("Messaggio").Caption = psTesto;
  s.ElementoCambiato();
}

std::string frmDDtDeLiv::TestoPannello() const { return C("staMessaggi").Elem("Messaggio").Caption; }

// Reads the number back from the text shown, so the result has the decimals the mask left in the
// box and not those of an earlier calculation.
double frmDDtDeLiv::Num(int n) const { return FC().ValDouble(vb::Variant(txt(n).Text()), true); }
double frmDDtDeLiv::NumLab(int n) const { return FC().ValDouble(vb::Variant(lab(n).Caption()), true); }
// Asked of the line at each call and not kept, so it follows the line's current article.
int16_t frmDDtDeLiv::FlagLiv() const { return FC().ValInt(vb::Variant(ofrmRiga->FlagLivLis())); }
