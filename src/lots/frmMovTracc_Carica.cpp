// The window's spine: controls, settings, field declarations, the lot
// proposal at load, the deferred step, keys and the closing checks.
#include <exception>
#include <string>
#include <vector>

#include "common/AziendaUtil.h"
#include "common/Comuni_Messaggi.h"
#include "common/Globali.h"
#include "common/RisVid.h"
#include "common/frmMsgCom.h"
#include "common/mainDdt.h"
#include "lots/UtilLotto.h"
#include "lots/frmMovTracc.h"
#include "lots/frmMovTracc_Messaggi.h"
#include "platform/barre/Comandi.h"
#include "platform/dati/Recordset.h"
#include "platform/funzioni/Confronti.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Currency.h"
#include "platform/linguaggio/Testo.h"
#include "platform/ui/Griglia.h"
#include "services/Impostazioni.h"

namespace {
using vb::FC;
using vb::UgualeSenzaSpazi;
// A personal setting of "Rintraccia"; its default when the menu cannot
// answer (no menu server: the window works with the defaults).
std::string Par(const char* nome, const char* def) {
  try {
    return vb::TestoOVuoto(servizi::ParPers("Rintraccia", nome, vb::Variant(std::string(def))));
  } catch (...) {
    return def;
  }
}
constexpr int kEsc = 27, kF10 = 121, kTastoE = 69, kTastoH = 72;
constexpr int kShift = 1, kAlt = 4;
constexpr long kHelp = 21630;
}  // namespace

frmMovTracc::frmMovTracc() : ui::Form("frmMovTracc") { Controlli(); }
frmMovTracc::~frmMovTracc() = default;

barre::gridlib::PaginaRighe& frmMovTracc::ogLinPag() {
  if (!mpLinPag) mpLinPag = std::make_unique<barre::gridlib::PaginaRighe>();
  return *mpLinPag;
}

void frmMovTracc::Controlli() {
  SetCaption(messaggi::Testo(MsgMovTracc::Titolo));
  Move(0, 0, 11400, 8700);
  auto& tb = Crea(ui::Tipo::Toolbar, "tolLinPag");
  tb.Move(0, 0, 11280, 420);
  using namespace barre::comandi;
  const std::string selLotti = messaggi::Testo(MsgMovTracc::ComSelLotti);
  const std::string suggSelLotti = messaggi::Testo(MsgMovTracc::SuggSelLotti);
  const barre::Comando bottoni[] = {
      kNuovo, kSalva, kCancella, kAnnulla, kDuplica, kVarKey, kPunta,  kVaiA,
      kInizio, kPosiz, kFine,    kAggiorna, kTrova,  kChiudi, kMenu,
      {.key = "SelLotti", .caption = selLotti.c_str(), .tasti = {"E"}, .testo = suggSelLotti.c_str()},
  };
  barre::MettiBottoni(tb, bottoni);
  // This bar has always shown each button's key as its caption, "Posiz"
  // included; its own command shows its tooltip.
  for (int i = 1; i <= tb.NumElementi(); ++i) {
    ui::Elemento& e = tb.Elem(i);
    if (e.Key != "SelLotti") e.Caption = e.Key;
  }
  tb.Elem("Posiz").Visible = true;
  tb.Elem("VaiA").Enabled = false;

  // header panel: display only. It never holds the keyboard (out of the
  // tab order, and a click on it leaves the keyboard where it was), yet
  // stays enabled: its boxes stay readable and answer what is typed into
  // them. Controls inside a panel are placed in its own coordinates.
  auto& fisso = Crea(ui::Tipo::PictureBox, "picFisso");
  fisso.Move(0, 450, 11280, 1400);
  auto campo = [&](int n, const std::string& etichetta, long x, long y, long w, ui::Controllo* cont = nullptr,
                   long wEt = 1300, long wLab = 0) {
    if (!etichetta.empty()) {
      auto& l = Crea(ui::Tipo::Label, "label1", n);
      if (cont) l.SetContainer(cont);
      l.SetCaption(etichetta);
      l.Move(x, y + 40, wEt, 300);
    }
    auto& t = Crea(ui::Tipo::TextBox, "txt", n);
    if (cont) t.SetContainer(cont);
    const long xt = x + (etichetta.empty() ? 0 : wEt + 50);
    t.Move(xt, y, w, 315);
    if (wLab > 0) {
      auto& d = Crea(ui::Tipo::Label, "lab", n);
      if (cont) d.SetContainer(cont);
      d.Move(xt + w + 60, y + 40, wLab, 300);
    }
    return &t;
  };
  campo(120, messaggi::Testo(MsgMovTracc::EtichMovimento), 60, 30, 900, &fisso, 1700);
  campo(130, messaggi::Testo(MsgMovTracc::EtichDel), 2900, 30, 1100, &fisso, 500);
  campo(140, messaggi::Testo(MsgMovTracc::EtichTipoDoc), 5000, 30, 500, &fisso, 1300, 3000);
  campo(150, messaggi::Testo(MsgMovTracc::EtichDocum), 60, 370, 500, &fisso);
  campo(160, "", 1960, 370, 800, &fisso);
  campo(170, messaggi::Testo(MsgMovTracc::EtichDel), 2900, 370, 1100, &fisso, 500);
  campo(180, messaggi::Testo(MsgMovTracc::EtichCausale), 5000, 370, 500, &fisso, 1300, 3000);
  campo(190, messaggi::Testo(MsgMovTracc::EtichListino), 60, 710, 500, &fisso);
  campo(200, messaggi::Testo(MsgMovTracc::EtichMoneta), 2900, 710, 600, &fisso, 800);
  campo(210, messaggi::Testo(MsgMovTracc::EtichCambio), 5000, 710, 900, &fisso);
  // The units are warehouses or accounts: a customer's code (04010012)
  // shows whole.
  constexpr long kLargUnita = 1100;
  campo(220, messaggi::Testo(MsgMovTracc::EtichUnitaDa), 60, 1050, kLargUnita, &fisso, 1300, 2300);
  campo(230, messaggi::Testo(MsgMovTracc::EtichUnitaA), 5000, 1050, kLargUnita, &fisso, 1300, 3000);
  // Shown, never typed into: Tab and Enter pass them over.
  for (int n : {120, 130, 140, 150, 160, 170, 180, 190, 200, 210, 220, 230}) {
    txt(n).SetLocked(true);
    txt(n).SetTabStop(false);
  }
  campo(20, messaggi::Testo(MsgMovTracc::EtichArticolo), 60, 1900, 1500, nullptr, 1300, 3800);
  campo(21, messaggi::Testo(MsgMovTracc::EtichUm), 6900, 1900, 500, nullptr, 1300, 900);
  Crea(ui::Tipo::Label, "lab", 22).Move(9800, 1940, 1450, 300);
  for (int n : {20, 21}) {
    txt(n).SetLocked(true);
    txt(n).SetTabStop(false);
  }
  for (int n : {10, 240, 44, 42}) campo(n, "", 0, 0, 300)->SetVisible(false);

  // the row
  campo(46, messaggi::Testo(MsgMovTracc::EtichFornitore), 60, 2260, 1200);
  // The look-up buttons show "..", as everywhere in the program.
  Crea(ui::Tipo::CommandButton, "comHlp", 46).Move(2660, 2260, 300, 315);
  C("comHlp", 46).SetCaption("..");
  Crea(ui::Tipo::Label, "lab", 46).Move(3020, 2300, 3300, 300);
  campo(30, messaggi::Testo(MsgMovTracc::EtichLotto), 60, 2620, 1800);
  Crea(ui::Tipo::CommandButton, "comHlp", 30).Move(3260, 2620, 300, 315);
  C("comHlp", 30).SetCaption("..");
  campo(40, messaggi::Testo(MsgMovTracc::EtichProgr), 3700, 2620, 500);
  auto& dupl = Crea(ui::Tipo::CommandButton, "comHlp", 45);
  dupl.SetCaption(messaggi::Testo(MsgMovTracc::ComDupl));
  dupl.Move(5650, 2620, 700, 315);
  auto& gen = Crea(ui::Tipo::CommandButton, "ComGenera");
  gen.SetCaption(messaggi::Testo(MsgMovTracc::ComGenera));
  gen.Move(6450, 2620, 900, 315);
  campo(50, messaggi::Testo(MsgMovTracc::EtichQuantita), 7500, 2620, 1300);
  // the lot master panel
  campo(60, messaggi::Testo(MsgMovTracc::EtichDescrizione), 60, 2980, 5200);
  campo(70, messaggi::Testo(MsgMovTracc::EtichDataScadenza), 7000, 2980, 1300, nullptr, 1500);
  const MsgMovTracc tab[] = {MsgMovTracc::EtichCategoria, MsgMovTracc::EtichTrattamento, MsgMovTracc::EtichConfezione,
                             MsgMovTracc::EtichSpecie};
  for (int i = 0; i < 4; ++i) {
    const int n = 80 + 10 * i;
    const long x = 60 + (i % 2) * 5600, y = 3340 + (i / 2) * 360;
    campo(n, messaggi::Testo(tab[i]), x, y, 700);
    Crea(ui::Tipo::CommandButton, "comHlp", n).Move(x + 2060, y, 300, 315);
    C("comHlp", n).SetCaption("..");
    Crea(ui::Tipo::Label, "lab", n).Move(x + 2420, y + 40, 2600, 300);
  }
  // where a lot that is not loaded here comes from
  auto& ori = Crea(ui::Tipo::PictureBox, "PicOrigine");
  ori.Move(0, 4080, 11280, 380);
  auto& lo = Crea(ui::Tipo::Label, "label1", 299);
  lo.SetContainer(&ori);
  lo.SetCaption(messaggi::Testo(MsgMovTracc::EtichOrigine));
  lo.Move(60, 70, 800, 300);
  campo(300, messaggi::Testo(MsgMovTracc::EtichMovimento), 900, 30, 800, &ori, 1700);
  campo(310, messaggi::Testo(MsgMovTracc::EtichDel), 3550, 30, 1100, &ori, 500);
  campo(320, messaggi::Testo(MsgMovTracc::EtichDocum), 5350, 30, 500, &ori, 800);
  campo(330, "", 6750, 30, 800, &ori);
  campo(340, messaggi::Testo(MsgMovTracc::EtichDel), 7650, 30, 1100, &ori, 500);
  auto& mul = Crea(ui::Tipo::Label, "LabMultiplo");
  mul.SetContainer(&ori);
  mul.SetCaption("*");
  mul.Move(9400, 70, 200, 300);
  mul.SetVisible(false);
  for (int n : {300, 310, 320, 330, 340}) {
    txt(n).SetLocked(true);
    txt(n).SetTabStop(false);
  }
  // the produced lot (production movements only)
  auto& fra = Crea(ui::Tipo::Frame, "FraProd");
  fra.SetCaption(messaggi::Testo(MsgMovTracc::CorniceLottoProdotto));
  fra.Move(0, 4500, 11280, 500);
  fra.SetVisible(false);
  {
    // one row: article, owner, lot, progressive, then the copy buffer
    struct Prod {
      int n;
      MsgMovTracc etichetta;
      long x, wEt, wTxt, wLab;
    } prod[] = {{400, MsgMovTracc::EtichArticolo, 60, 700, 1300, 1400},
                {410, MsgMovTracc::EtichFornitore, 3560, 800, 1100, 1300},
                {420, MsgMovTracc::EtichLotto, 6880, 500, 1300, 0},
                {430, MsgMovTracc::EtichProgr, 8740, 550, 500, 0}};
    for (const Prod& p : prod) {
      campo(p.n, messaggi::Testo(p.etichetta), p.x, 150, p.wTxt, &fra, p.wEt, p.wLab);
      if (p.wLab == 0) Crea(ui::Tipo::Label, "lab", p.n).SetVisible(false);
    }
    auto& copia = Crea(ui::Tipo::CommandButton, "ComCopiaProd");
    copia.SetContainer(&fra);
    copia.SetCaption(messaggi::Testo(MsgMovTracc::ComCopia));
    copia.Move(9900, 150, 700, 315);
    auto& incolla = Crea(ui::Tipo::CommandButton, "ComIncollaProd");
    incolla.SetContainer(&fra);
    incolla.SetCaption(messaggi::Testo(MsgMovTracc::ComIncolla));
    incolla.Move(10620, 150, 640, 315);
  }

  auto& dat = Crea<ui::DatiControllo>(ui::Tipo::Data, "datRiga");
  dat.SetVisible(false);
  Crea<ui::Griglia>(ui::Tipo::DataGrid, "dbgRiga").Move(0, 4560, 11280, 3000);
  Crea(ui::Tipo::TextBox, "txtRiga").Move(0, 7600, 1500, 315);
  auto& sta = Crea(ui::Tipo::StatusBar, "staMessaggi");
  sta.Move(0, 7950, 11280, 330);
  for (const char* k : {"TipOpe", "Messaggio", "Time", "Date"}) sta.AggiungiElemento(k);
  auto& tim = Crea(ui::Tipo::Timer, "timLinPag");
  tim.SetInterval(1);
  tim.SetEnabled(false);
  // The look-up buttons answer the mouse; Tab and Enter go from field to
  // field, as in the program's other windows.
  for (int n : {30, 46, 80, 90, 100, 110, 400, 410, 420})
    if (Esiste("comHlp", n)) C("comHlp", n).SetTabStop(false);
  // Tab and Enter follow the order the controls were laid out in: the
  // supplier, the lot, its progressive, the quantity, the lot's own data.
  int ordine = 0;
  for (const auto& c : ui::Form::Controlli()) c->SetTabIndex(ordine++);
  fisso.SetTabStop(false);
}

void frmMovTracc::Form_Load() {
  Globali& g = G();
  // The screen factor, handed to the line page first: it sizes its
  // columns by it.
  {
    double richiesto = -2;
    const double fattore = RisVid::ScalaForm(*this, -1, richiesto).ToDouble();
    if (fattore > 0) ogLinPag().SetovLeggiPar("RisVid", fattore);
  }
  SetHelpContextID(kHelp);
  miCampoSospeso = -1;
  // The framework's first step: the company's colour and name, and the keys
  // seen by the window first (its Form_KeyDown and Form_KeyPress). The
  // caption is set again so that a window loaded anew names the company once.
  SetCaption(messaggi::Testo(MsgMovTracc::Titolo));
  AziendaUtil::CaricaFormPri(*this, 0, 0, 1, 0, 0, 0, 1, 1, 0, "");
  mbChiudiDaPagina = mbInChiusura = mbTransAperta = false;
  miAzioneTimer = miNuovoDopoSalva = 0;
  msStatoLotto.clear();
  mbRichiamato = false;
  mpFuocoPrima = nullptr;

  // settings
  const bool genSempre = UgualeSenzaSpazi(Par("ChiaveGenSempre", ""), "S");
  const bool prod = UgualeSenzaSpazi(osCausProv, "N") && UgualeSenzaSpazi(osCausDest, "M") && (oiDistBase == 1 || oiDistBase == 2);
  C("ComGenera").SetVisible(UgualeSenzaSpazi(osLottoTipOpe, "C") && (genSempre || prod));
  msChiaveBase = Par("ChiaveBase", "");
  miChiaveBaseLun = FC().ValInt(vb::Variant(Par("ChiaveBaseLun", "0")));
  mbChiavePerArt = UgualeSenzaSpazi(Par("ChiavePerArt", "S"), "S");
  if (miChiaveBaseLun < 0) C("ComGenera").SetVisible(false);
  C("comHlp", 45).SetVisible(UgualeSenzaSpazi(Par("hlpLottoForn", ""), "S"));

  PrepCarScar(false);

  // the header
  txt(120).SetText(osNumReg);
  txt(130).SetText(osDataReg);
  txt(140).SetText(osFattDocum);
  lab(140).SetCaption(osLabFattDocum);
  txt(150).SetText(osPreDoc);
  txt(160).SetText(osNumDoc);
  txt(170).SetText(osDataDoc);
  txt(180).SetText(osMagCausale);
  lab(180).SetCaption(osLabMagCausale);
  txt(190).SetText(osListino);
  txt(200).SetText(osMoneta);
  txt(210).SetText(osCambio);
  txt(220).SetText(osUnitaDa);
  lab(220).SetCaption(osLabUnitaDa);
  txt(230).SetText(osUnitaA);
  lab(230).SetCaption(osLabUnitaA);
  txt(240).SetText(osAnno);
  txt(10).SetText(osRigLiv);
  // The fixed parts of a row's key: a new row keeps them, so that the
  // first row of a line with none has its article and lot operation.
  txt(44).SetText(osArticolo);
  txt(42).SetText(osLottoTipOpe);
  txt(20).SetText(osArticolo);
  lab(20).SetCaption(osDescArt);
  lab(22).SetCaption(
      messaggi::Testo(MsgMovTracc::EtichQuantitaRiga,
                      {FC().MascheraNum(vb::Variant(odQtaTot), g.giNumDecQta, {.schemaIntero = "#,##0"})}));
  txt(21).SetText(osUm);
  lab(21).SetCaption(osDescUm);
  if (UgualeSenzaSpazi(osNascondiLottoProd, "S")) MostraProd(false);
  C("staMessaggi").Elem("TipOpe").Caption = osLottoTipOpe;

  // the line page
  auto& pag = ogLinPag();
  pag.Form(*this);
  pag.BarraStrumenti(C("tolLinPag"));
  pag.Database(*g.goDbAzienda);
  pag.ChiaveDb(g.gsConnAzienda);
  pag.TestoContaRighe(C("txtRiga"));
  pag.Griglia(static_cast<ui::Griglia&>(C("dbgRiga")));
  pag.ControlloDati(static_cast<ui::DatiControllo&>(C("datRiga")));
  pag.NomeTabella(osFileTraccApp);
  pag.FormatoData(g.gsFormatData.empty() ? "dd/mm/yyyy" : g.gsFormatData);
  DefinisciCampi();
  pag.CtrlPrimoCampo(PrimoCampo());
  pag.CtrlSecondoCampo(txt(50));
  pag.ColoreErrore(g.glColoreErrore);
  pag.ColoreSfondo(g.glColoreSfondo);
  using Op = barre::OperazioneRighe;
  for (Op c : {Op::RigaMostrata, Op::Annulla, Op::Salva, Op::VerificaCampi, Op::Nuovo, Op::Cancella})
    pag.AbilHook(c, true);
  msSqlRighe = PrepSql();
  pag.OpzioneAvvio(0);
  pag.ImpImmagini(g.gsTipoIcone);

  auto& tb = C("tolLinPag");
  tb.Elem("SelLotti").Enabled = oiAbilRW == 1;
  tb.Elem("SelLotti").Visible = oiAbilRW == 1;
  tb.Elem("Duplica").Visible = false;
  tb.ElementoCambiato();

  if (oiAbilRW == 1) PropostaLotti();
  pag.ImpPersonal(msSqlRighe);
  pag.LimitaTesti();
  pag.SetoiAbilRW(oiAbilRW == 1 ? 1 : 0);
  const bool vuota = pag.OggDati().NessunRecord(pag.ChiaveDati());
  miAzioneTimer = (UgualeSenzaSpazi(osModVisLotti, "I") || UgualeSenzaSpazi(osModVisLotti, "R")) && !UgualeSenzaSpazi(osLottoTipOpe, "C") &&
                          oiAbilRW == 1 && vuota
                      ? 6
                      : -1;
  DatRefresh();
  // The framework's last step: the window, its fonts and its grid scaled to
  // the screen as the program's other windows are.
  AziendaUtil::CaricaFormDop(*this, 0, 0, 1, 0, 0, 0, 0, 1);
  // The keyboard starts on the rows: where the page put it for a new row,
  // else on the first field of the row shown.
  if (!ActiveControl() && PrimoCampo().PuoFuoco()) SpostaFuoco(&PrimoCampo());
  C("timLinPag").SetEnabled(true);
}

ui::Controllo& frmMovTracc::PrimoCampo() const { return txt(UgualeSenzaSpazi(osLottoTipOpe, "C") ? 30 : 46); }

std::vector<barre::gridlib::DefCampo> frmMovTracc::TabellaCampi() const {
  using barre::gridlib::kNumDoppio;
  using barre::gridlib::kNumIntero;
  using barre::gridlib::kNumLungo;
  const Globali& g = G();
  using vb::Currency;
  const int dec = g.giNumDecQtaMag > 0 ? g.giNumDecQtaMag : g.giNumDecQta;
  const std::string fornitore =
      FC().FormatTipo(vb::Variant(osGruppoCliForn + osMastroCliForn + osContoCliForn), "conto");
  return {
      {.n = 240,
       .colonna = "Anno",
       .chiave = 1,
       .tipo = kNumIntero,
       .fisso = 2,
       .predefinito = osAnno,
       .dimensione = Currency::FromText("4"),
       .obbligatorio = true},
      {.n = 120,
       .colonna = "NumReg",
       .chiave = 1,
       .tipo = kNumLungo,
       .fisso = 2,
       .predefinito = osNumReg,
       .dimensione = Currency::FromText("9"),
       .obbligatorio = true},
      {.n = 10,
       .colonna = "RigLiv",
       .chiave = 1,
       .tipo = kNumLungo,
       .fisso = 2,
       .predefinito = osRigLiv,
       .dimensione = Currency::FromText("9"),
       .obbligatorio = true},
      {.n = 30,
       .colonna = "Lotto",
       .titolo = messaggi::Testo(MsgMovTracc::ColLotto),
       .descrizione = messaggi::Testo(MsgMovTracc::CampoLotto),
       .chiave = 1,
       .dimensione = Currency::FromText("30"),
       .obbligatorio = true},
      {.n = 40,
       .colonna = "NrProgLotto",
       .titolo = messaggi::Testo(MsgMovTracc::ColNr),
       .colGriglia = "Nr",
       .descrizione = messaggi::Testo(MsgMovTracc::CampoProgressivo),
       .chiave = 1,
       .tipo = kNumIntero,
       .predefinito = "1",
       .dimensione = Currency::FromText("4"),
       .obbligatorio = true},
      {.n = 44,
       .colonna = "Articolo",
       .chiave = 1,
       .fisso = 2,
       .predefinito = osArticolo,
       .obbligatorio = true,
       .nascosto = -1},
      {.n = 46,
       .colonna = "|-|GruppoCliFor|MastroCliFor|ContoCliFor",
       .titolo = messaggi::Testo(MsgMovTracc::ColFornitore),
       .colGriglia = "Fornitore",
       .descrizione = messaggi::Testo(MsgMovTracc::CampoFornitore),
       .chiave = 1,
       .predefinito = fornitore,
       .obbligatorio = true},
      {.n = 42, .colonna = "TipOpe", .fisso = 2, .predefinito = osLottoTipOpe, .obbligatorio = true, .nascosto = -1},
      {.n = 50,
       .colonna = "Qta",
       .titolo = messaggi::Testo(MsgMovTracc::ColQuantita),
       .descrizione = messaggi::Testo(MsgMovTracc::CampoQuantita),
       .tipo = kNumDoppio,
       .dimensione = Currency::FromText("-10," + std::to_string(dec)),
       .obbligatorio = true,
       .maschera = g.gsMascQta,
       .formato = osNumDecQta},
      {.n = 400, .colonna = "ArticoloProd", .nascosto = -1},
      {.n = 410,
       .colonna = "|-|GruppoProd|MastroProd|ContoProd",
       .titolo = messaggi::Testo(MsgMovTracc::ColFornitoreProd),
       .colGriglia = "Fornitore_Prod",
       .descrizione = messaggi::Testo(MsgMovTracc::CampoFornitoreProduzione),
       .nascosto = -1},
      {.n = 420, .colonna = "LottoProd", .nascosto = -1},
      {.n = 430,
       .colonna = "NrProgLottoProd",
       .titolo = messaggi::Testo(MsgMovTracc::ColNrProd),
       .colGriglia = "NrProd",
       .tipo = kNumIntero,
       .nascosto = -1},
  };
}

void frmMovTracc::DefinisciCampi() {
  for (const barre::gridlib::DefCampo& c : TabellaCampi()) barre::gridlib::Definisci(ogLinPag(), *this, c);
}

// The produced-lot row sits between the lot panel and the grid, which
// makes room for it only while it is shown.
void frmMovTracc::MostraProd(bool pbVisibile) {
  C("FraProd").SetVisible(pbVisibile);
  for (int n : {400, 410, 420, 430}) {
    C("label1", n).SetVisible(pbVisibile);
    txt(n).SetVisible(pbVisibile);
    if (n == 400 || n == 410) lab(n).SetVisible(pbVisibile);
  }
  C("ComCopiaProd").SetVisible(pbVisibile);
  C("ComIncollaProd").SetVisible(pbVisibile);
  C("dbgRiga").Move(0, pbVisibile ? 5060 : 4560, 11280, pbVisibile ? 2500 : 3000);
}

void frmMovTracc::PrepCarScar(bool) {
  const bool carico = UgualeSenzaSpazi(osLottoTipOpe, "C");
  C("PicOrigine").SetVisible(!carico);
  for (int n : {300, 310, 320, 330, 340}) txt(n).SetVisible(!carico);
  C("label1", 299).SetVisible(!carico);
  for (int n : {60, 70, 80, 90, 100, 110}) txt(n).SetEnabled(carico);
  for (int n : {80, 90, 100, 110}) C("comHlp", n).SetVisible(carico);
  const bool prod = UgualeSenzaSpazi(osCausProv, "M") && UgualeSenzaSpazi(osLottoTipOpe, "S") && UgualeSenzaSpazi(osCausDest, "N") &&
                    (oiDistBase == 2 || oiDistBase == 3);
  MostraProd(prod);
}

void frmMovTracc::PropostaLotti() {
  if (UgualeSenzaSpazi(osLottoTipOpe, "C")) return;
  const int16_t anno = FC().ValInt(vb::Variant(txt(240).Text()));
  const int32_t num = FC().ValLong(vb::Variant(txt(120).Text())), riga = FC().ValLong(vb::Variant(txt(10).Text()));
  if (!UtilLotto::NessunLottoRiga(osFileTraccApp, anno, num, riga)) return;
  if (UgualeSenzaSpazi(osModVisLotti, "P")) return;
  const int16_t n = UtilLotto::CreaListaLottiSel(osTipoFileTracApp, osMagaScar, osArticolo, obVisLottiScad,
                                                 vb::Variant(txt(130).Text()), osTipoFileTracApp, anno, num, riga);
  if (n <= 0) return;
  if (UgualeSenzaSpazi(osModVisLotti, "I") || UgualeSenzaSpazi(osModVisLotti, "A"))
    UtilLotto::RipartQtaLotti(osTipoFileTracApp, odQtaTot, osVisLottiOrd);
  if (UgualeSenzaSpazi(osModVisLotti, "A"))
    UtilLotto::ScriviLottiSel(osTipoFileTracApp, osFileTraccApp, anno, num, riga, false, osLottoTipOpe, osMagaScar,
                              osMagaCar);
}

void frmMovTracc::timLinPag_Timer() {
  C("timLinPag").SetEnabled(false);
  try {
    // A row clicked while the panel's row held changes comes first.
    RigaCliccata();
    auto rientra = [&] {
      if (miCampoSospeso >= 0) {
        ui::Controllo* a = ActiveControl();
        if (a && a->Name() == "txt" && a->Index() == miCampoSospeso) txt_GotFocus(miCampoSospeso);
      }
      msNomeCtrlAttivo.clear();
      miCampoSospeso = -1;
    };
    switch (miAzioneTimer) {
      case 2:
      case 5: {
        const bool nuovo = miNuovoDopoSalva == 1 || miAzioneTimer == 5;
        rientra();
        if (nuovo) {
          miAzioneTimer = 0;
          ButtonNuovo();
          miNuovoDopoSalva = 0;
        }
        break;
      }
      case 6:
        if (HaPagina()) ogLinPag().EventoTimer();
        GestSelLotti(false);
        break;
      case -1:
        if (HaPagina()) ogLinPag().EventoTimer();
        break;
      default:
        rientra();
    }
  } catch (...) {
    frmMsgCom::MsgErrfrm();
  }
  miAzioneTimer = 0;
}

void frmMovTracc::Form_KeyDown(int& KeyCode, int Shift) {
  if (KeyCode == ui::vbKeyDelete && Shift == 0 && NonScrivibile(KeyCode, 0)) {
    KeyCode = 0;
    return;
  }
  if (!HaPagina()) return;
  const bool inserisce = ogLinPag().Stato() == 2;
  if (KeyCode == kEsc && !(Shift & kShift) && inserisce) {
    AnnullaIns();
    KeyCode = 0;
    return;
  }
  // Help, the Ctrl shortcuts, Enter to the next field: as in every window.
  if (AziendaUtil::GestKeyDown({.piKeyCode = KeyCode, .piShift = Shift, .pgForm = *this, .piLinPag = -1,
                                .pbVerifMultiLine = true}) > 0)
    return;
  std::string comando;
  if (KeyCode == kF10 && !(Shift & kShift) && inserisce && FC().Vuoto(vb::Variant(txt(30).Text()))) {
    // F10 on a new row with no lot ends the entry: the window closes.
    AnnullaIns();
    KeyCode = kTastoH;
    comando = "Chiudi";
  } else if (KeyCode == kTastoE && Shift == kAlt) {
    comando = "SelLotti";
  }
  if (!(KeyCode == kF10 && Shift == 0)) {
    // The bar's keys: the command chosen above, the Alt keys of its
    // buttons, and the rows by Up, Down, PgUp and PgDn.
    std::string tasto;
    AziendaUtil::GestTastiBarra({.piKeyCode = KeyCode, .piShift = Shift, .pgForm = *this, .piLinPag = -1,
                                 .psTasto = tasto, .psTastoAlt = comando, .pbRicercaDopoSalva = false});
    if (!comando.empty()) KeyCode = 0;
    return;
  }
  KeyCode = 0;
  if (ButtonComando("Salva").empty()) {
    miAzioneTimer = 5;
    C("timLinPag").SetEnabled(true);
  }
}

void frmMovTracc::Form_KeyPress(int& KeyAscii) {
  KeyAscii = AziendaUtil::GestKeyPress({.piKeyAscii = KeyAscii, .pgForm = *this, .piLinPag = -1});
  if (KeyAscii != 0 && NonScrivibile(0, KeyAscii)) KeyAscii = 0;
}

void frmMovTracc::Form_Resize() {
  if (HaPagina()) ogLinPag().Ridimensiona();
}

void frmMovTracc::Form_Unload(int& Cancel) {
  try {
    bool inTesto = false;
    if (!mbChiudiDaPagina) {
      ui::Controllo* a = ActiveControl();
      msNomeCtrlAttivo = a ? a->Name() : "";
      if (UgualeSenzaSpazi(msNomeCtrlAttivo, "txt")) {
        inTesto = true;
        txt_LostFocus(a->Index());
      } else {
        miCampoSospeso = -1;
      }
    }
    auto annulla = [&] {
      Cancel = 1;
      if (inTesto)
        if (ui::Controllo* a = ActiveControl()) txt_GotFocus(a->Index());
      mbChiudiDaPagina = false;
    };
    if (HaPagina()) {
      auto& pag = ogLinPag();
      // A row clicked just before: what the page asks about, and may save,
      // is the row on the panel.
      if (ClicInSospeso()) TornaARigaPannello();
      if (!pag.PuoChiudere()) return annulla();
      const bool conRighe = pag.Recordset() && pag.OggDati().NumRecord(pag.ChiaveDati()) != 0;
      if (conRighe && QtaDiversa()) return annulla();
      if (!conRighe && UgualeSenzaSpazi(osFlagGestRintraccia, "O") &&
          frmMsgCom::msgCom(messaggi::Testo(MsgMovTracc::UscireSenzaLotti), messaggi::Testo(MsgComuni::ComBoxAnnulla),
                            messaggi::Testo(MsgComuni::ComBoxConferma)) != 2)
        return annulla();
    }
  } catch (...) {
    // The window goes all the same: the opener must not stay disabled.
    frmMsgCom::MsgErrfrm();
  }
  mbInChiusura = true;
  mbChiudiDaPagina = false;
  C("timLinPag").SetEnabled(false);
  if (mbTransAperta) ChiudiTrans(false);
  mainDdt::ChiudiProgramma(0);
  if (ofrmTest && !mbRichiamato) {
    mbRichiamato = true;
    ofrmTest->DopoGestTracc();
  }
  mpLinPagChiusa = std::move(mpLinPag);
}

void frmMovTracc::Timer(ui::Controllo& c) {
  if (c.Name() == "timLinPag") timLinPag_Timer();
}
void frmMovTracc::ButtonClick(ui::Controllo&, const std::string& key) { ButtonComando(key); }
void frmMovTracc::Click(ui::Controllo& c) {
  if (c.Name() == "comHlp") ComHlp_Click(c.Index());
  else if (c.Name() == "ComGenera") ComGenera_Click();
  else if (c.Name() == "ComCopiaProd") ComCopiaProd_Click();
  else if (c.Name() == "ComIncollaProd") ComIncollaProd_Click();
}
void frmMovTracc::GotFocus(ui::Controllo& c) {
  if (c.Name() == "txt") txt_GotFocus(c.Index());
  else if (c.Name() == "txtRiga") SpostaFuoco(&PrimoCampo());
  else if (c.Name() == "picFisso")
    SpostaFuoco(mpFuocoPrima && mpFuocoPrima != &c && mpFuocoPrima->PuoFuoco() ? mpFuocoPrima : &PrimoCampo());
}
void frmMovTracc::LostFocus(ui::Controllo& c) {
  mpFuocoPrima = &c;
  if (c.Name() == "txt") txt_LostFocus(c.Index());
}
void frmMovTracc::KeyUp(ui::Controllo& c, int& KeyCode, int Shift) {
  if (c.Name() == "txt") txt_KeyUp(c.Index(), KeyCode, Shift);
}
void frmMovTracc::RowColChange(ui::Controllo& g, const vb::Variant& LastRow, int LastCol) {
  if (!HaPagina() || mbSenzaEventiGriglia) return;
  auto& pag = ogLinPag();
  // The grid moved while the panel's row holds changes. The page's own
  // moves have asked about them already and show the row arrived at right
  // after this event; a click on a row has not, and the page would leave
  // the panel's row over the row clicked (a save would write it there) or
  // drop a new row unasked. Which of the two it was shows once the event
  // is over (RigaCliccata).
  const std::string prima = LastRow.IsNull() || LastRow.IsEmpty() ? std::string() : LastRow.ToString();
  const std::string ora = static_cast<ui::Griglia&>(g).Bookmark();
  if (!prima.empty() && !ora.empty() && (prima != ora || pag.Stato() == 2) &&
      !vb::TestoOVuoto(pag.VarDati()).empty()) {
    if (!mbRigaCliccata) msRigaCliccataDa = prima;
    msRigaCliccata = ora;
    mbRigaCliccata = true;
    if (!mbInChiusura) C("timLinPag").SetEnabled(true);
    miRigaColStato = 0;
    return;
  }
  std::string corr, tot;
  pag.RigaColCambiata(LastRow, LastCol, miRigaColStato, corr, tot);
  C("txtRiga").SetText(corr + " / " + tot);
  miRigaColStato = 0;
}

bool frmMovTracc::ClicInSospeso() {
  if (!mbRigaCliccata) return false;
  mbRigaCliccata = false;
  if (!HaPagina()) return false;
  auto& pag = ogLinPag();
  dati::Recordset* rs = pag.Recordset();
  // The grid has gone on since, or the page left the row by itself.
  return rs && !rs->NessunaCorrente() && rs->Bookmark() == msRigaCliccata &&
         !vb::TestoOVuoto(pag.VarDati()).empty();
}

void frmMovTracc::TornaARigaPannello() {
  if (msRigaCliccataDa == msRigaCliccata) return;
  mbSenzaEventiGriglia = true;
  try {
    ogLinPag().Recordset()->SetBookmark(msRigaCliccataDa);
    static_cast<ui::DatiControllo&>(C("datRiga")).Riposizionato();
  } catch (...) {
    mbSenzaEventiGriglia = false;
    throw;
  }
  mbSenzaEventiGriglia = false;
}

std::string frmMovTracc::RigaCliccata() {
  std::string r;
  if (ClicInSospeso()) {
    TornaARigaPannello();
    const std::string segno = msBookmark;
    msBookmark = msRigaCliccata;
    try {
      r = ButtonComando("VaiA");
    } catch (...) {
      msBookmark = segno;
      throw;
    }
    msBookmark = segno;
  }
  if (HaPagina()) {
    std::string corr, tot;
    ogLinPag().RecCorrSuTot(corr, tot);
    C("txtRiga").SetText(corr + " / " + tot);
  }
  return r;
}
void frmMovTracc::SelChange(ui::Controllo&, int& Cancel) {
  if (HaPagina()) ogLinPag().SelCambiata(Cancel);
}
const ui::Membri& frmMovTracc::MembriPerNome() const {
  static const ui::Membri m =
      ui::MembriDi<frmMovTracc>()
          .Oggetto("ogLinPag", &frmMovTracc::ogLinPag)
          // The framework's bar keys run the commands through it.
          .Chiama("ButtonComando",
                  [](frmMovTracc& f, ui::Argomenti& a) { return f.ButtonComando(ui::Arg(a, 0).ToString()); })
          // A look-up replayed on a field (several lots fit the typed code).
          .Chiama("txt_KeyUp", [](frmMovTracc& f, ui::Argomenti& a) {
            const int indice = ui::Arg(a, 0).ToInt();
            if (f.Esiste("txt", indice)) f.txt_KeyUp(indice, ui::Arg(a, 1).ToInt(), ui::Arg(a, 2).ToInt());
          });
  return m;
}

