// "Matricole per articolo": the code behind frmDdtMatr.h, where its purpose is
// told. Its other parts: frmDdtMatr_Verifica.cpp.
#include "lots/frmDdtMatr.h"

#include <algorithm>

#include "common/AziendaUtil.h"
#include "common/Comuni_Messaggi.h"
#include "common/DatiTestataForm.h"
#include "common/Globali.h"
#include "common/MembriForm.h"
#include "common/frmMsgCom.h"
#include "common/mainDdt.h"
#include "lots/MatrRegole.h"
#include "lots/frmCercaMatr.h"
#include "lots/frmDdtMatr_Messaggi.h"
#include "platform/barre/ComandiLista_Messaggi.h"
#include "platform/barre/frmImgComPag.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/Recordset.h"
#include "platform/funzioni/Confronti.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/funzioni/FunzioniComuniUi.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/MsgBox.h"
#include "platform/linguaggio/Testo.h"
#include "platform/ui/Griglia.h"

namespace {

using vb::FC;

using vb::Uguale;

// One condition in two languages, each text closed by a semicolon. ButtonComando hands this list
// to the list commands as "ErrorNonSegnal" for the length of one command and empties it
// afterwards.
const char* const kNonSegnalare = "No current record.;Nessun record corrente.;";

}  // namespace

frmDdtMatr::frmDdtMatr() : barre::FinestraComlin<frmDdtMatr>("frmDdtMatr", 4, 0) { CreaControlli(); }

// Drops the list commands while this class's own members still exist; left to the base class, they
// would go only after those members are destroyed.
frmDdtMatr::~frmDdtMatr() { comlin_.reset(); }

// One window for the whole program, built at the first call and reused at each opening. Its
// members keep their values between openings, which is why Form_Load resets the flags.
frmDdtMatr& FrmDdtMatr() {
  static frmDdtMatr f;
  return f;
}

const std::vector<barre::Comando>& frmDdtMatr::Bottoni() {
  // The commands keep pointers to their texts: the texts live as long.
  static const std::string stato = messaggi::Testo(MsgDdtMatr::ComStato);
  static const std::string suggStato = messaggi::Testo(MsgDdtMatr::SuggStato);
  static const std::string ricerca = messaggi::Testo(MsgDdtMatr::ComRicerca);
  static const std::string suggRicerca = messaggi::Testo(MsgDdtMatr::SuggRicerca);
  // The keys are the link to the rest of the class: ButtonComando compares them, and Form_Load and
  // SetoiAbilRW look up "CercaMatr" to show or hide its button.
  static const std::vector<barre::Comando> v = BarraDocumentoCon(
      {{.key = "MostraStato", .caption = stato.c_str(), .tasti = {"O"}, .testo = suggStato.c_str()},
       {.key = "CercaMatr", .caption = ricerca.c_str(), .tasti = {"R"}, .testo = suggRicerca.c_str()}});
  return v;
}

// ---------------------------------------------------------------- controls

void frmDdtMatr::CreaControlli() {
  SetCaption(messaggi::Testo(MsgDdtMatr::Titolo));
  constexpr long kLargh = 11400;
  Move(0, 0, kLargh, 6600);
  SetHelpContextID(21620);

  auto& tol = Crea(ui::Tipo::Toolbar, "tolComlin");
  tol.Move(0, 0, kLargh - 120, 420);
  barre::MettiBottoni(tol, Bottoni());

  // The document and the line: shown, never typed into.
  auto& pic = Crea(ui::Tipo::PictureBox, "picFisso");
  pic.Move(0, 420, kLargh - 120, 1455);
  pic.SetEnabled(false);
  pic.SetBorderStyle(0);
  // These captions take the label1 indexes from 100 up, clear of 0, 10, 11 and 20, which are given
  // by hand further down.
  int nLab = 0;
  auto didascalia = [&](const std::string& testo, long x, long y, long w) {
    ui::Controllo& c = Crea(ui::Tipo::Label, "label1", 100 + nLab++);
    c.SetContainer(&pic);
    // Lowered by 30 to sit level with its text box: at y = 60 the label covers 90 to 345, inside
    // the box's 60 to 360.
    c.Move(x, y + 30, w, 255);
    c.SetCaption(testo);
  };
  auto testo = [&](int n, long x, long y, long w) {
    ui::Controllo& c = Crea(ui::Tipo::TextBox, "txt", n);
    c.SetContainer(&pic);
    c.Move(x, y, w, 300);
  };
  // A blue label takes the index of the text box it explains where there is one: lab 140 stands
  // beside txt 140. Form_Load fills both by that number.
  auto valore = [&](int n, long x, long y, long w) {
    ui::Controllo& c = Crea(ui::Tipo::Label, "lab", n);
    c.SetContainer(&pic);
    c.Move(x, y + 30, w, 255);
    c.SetForeColor(ui::vbBlue);
  };
  didascalia(messaggi::Testo(MsgDdtMatr::EtichNumRif), 60, 60, 1800);
  testo(120, 1880, 60, 900);
  didascalia(messaggi::Testo(MsgDdtMatr::EtichDel), 2860, 60, 400);
  testo(130, 3280, 60, 1100);
  didascalia(messaggi::Testo(MsgDdtMatr::EtichTipoDoc), 4460, 60, 900);
  testo(140, 5380, 60, 600);
  valore(140, 6040, 60, 3360);
  didascalia(messaggi::Testo(MsgDdtMatr::EtichDocum), 60, 400, 1800);
  testo(150, 1880, 400, 500);
  testo(160, 2400, 400, 800);
  didascalia(messaggi::Testo(MsgDdtMatr::EtichDel), 3280, 400, 400);
  testo(170, 3700, 400, 1100);
  didascalia(messaggi::Testo(MsgDdtMatr::EtichRifCliente), 4880, 400, 1500);
  testo(220, 6400, 400, 3000);
  didascalia(messaggi::Testo(MsgDdtMatr::EtichCliFor), 60, 740, 1800);
  testo(180, 1880, 740, 1300);
  valore(180, 3240, 740, 3000);
  valore(185, 6300, 740, 3100);
  didascalia(messaggi::Testo(MsgDdtMatr::EtichListino), 60, 1080, 700);
  testo(190, 800, 1080, 500);
  didascalia(messaggi::Testo(MsgDdtMatr::EtichMoneta), 1400, 1080, 700);
  testo(200, 2120, 1080, 600);
  didascalia(messaggi::Testo(MsgDdtMatr::EtichCambio), 2820, 1080, 700);
  testo(210, 3540, 1080, 900);
  didascalia(messaggi::Testo(MsgDdtMatr::EtichCodIva), 4540, 1080, 700);
  valore(22, 5260, 1080, 700);

  auto& art = Crea(ui::Tipo::PictureBox, "picArt");
  // Starts at 1875, where picFisso ends (420 + 1455). The Timer method later measures both panels
  // again to place the grid.
  art.Move(0, 1875, kLargh - 120, 380);
  art.SetEnabled(false);
  art.SetBorderStyle(0);
  auto inArt = [&](ui::Tipo t, const char* nome, int n, long x, long w, const std::string& cap = {}) {
    ui::Controllo& c = Crea(t, nome, n);
    c.SetContainer(&art);
    c.Move(x, t == ui::Tipo::TextBox ? 30 : 60, w, t == ui::Tipo::TextBox ? 300 : 255);
    if (!cap.empty()) c.SetCaption(cap);
    if (t == ui::Tipo::Label && std::string(nome) == "lab") c.SetForeColor(ui::vbBlue);
  };
  inArt(ui::Tipo::Label, "label1", 10, 60, 800, messaggi::Testo(MsgDdtMatr::EtichArticolo));
  inArt(ui::Tipo::TextBox, "txt", 20, 880, 1600);
  inArt(ui::Tipo::Label, "lab", 20, 2540, 3900);
  inArt(ui::Tipo::Label, "label1", 11, 6500, 400, messaggi::Testo(MsgDdtMatr::EtichUm));
  inArt(ui::Tipo::TextBox, "txt", 21, 6920, 500);
  inArt(ui::Tipo::Label, "lab", 21, 7480, 1900);

  // Hidden: the year and the line key written into new rows.
  auto nascosto = [&](int n, int nLabel, const std::string& cap) {
    ui::Controllo& t = Crea(ui::Tipo::TextBox, "txt", n);
    t.SetVisible(false);
    ui::Controllo& l = Crea(ui::Tipo::Label, "label1", nLabel);
    l.SetCaption(cap);
    l.SetVisible(false);
  };
  // BeforeUpdate reads the year back from txt 240, so this box must exist and be filled although
  // nobody sees it. The line key it stores comes from osRigLiv, the same value Form_Load puts into
  // txt 10.
  nascosto(240, 20, messaggi::Testo(MsgDdtMatr::EtichAnno));
  nascosto(10, 0, messaggi::Testo(MsgDdtMatr::EtichRigLiv));

  CreaControlliComlin(2300, kLargh - 120, 3400, 5760);
}

// ---------------------------------------------------------------- opening

void frmDdtMatr::TabellaStd(const std::string&, const std::string&, int16_t, bool pbAbilita, bool) {
  const std::string& t = osFileMatrApp;
  const auto& fc = FC();
  // The year and number come from the opener's header data. With no opener, or one that is not a
  // DatiTestataForm, the cast gives null and both texts stay empty.
  const auto* testata = dynamic_cast<const DatiTestataForm*>(ofrmTest);
  const std::string anno = testata ? testata->osAnno : std::string();
  const std::string numRif = testata ? testata->osNumRif : std::string();
  // Each value goes through ValInt or ValLong before ValoreSql, so the opener's texts enter the
  // query as numbers and not as typed.
  msSql = "SELECT " + t + ".Anno, " + t + ".NumRif, " + t + ".RigLiv, " + t + ".Matricola, " + t + ".TipOpe" +
          " FROM " + t + " WHERE " + t + ".anno = " + fc.ValoreSql(vb::Variant(fc.ValInt(vb::Variant(anno))), vb::vbInteger) +
          " and " + t + ".NumRif = " + fc.ValoreSql(vb::Variant(fc.ValLong(vb::Variant(numRif))), vb::vbLong) + " and " +
          t + ".RigLiv = " + fc.ValoreSql(vb::Variant(fc.ValLong(vb::Variant(osRigLiv))), vb::vbLong);
  // Goes with the column order of the SELECT: Anno, NumRif, RigLiv and Matricola come first,
  // TipOpe follows them. Changing that order means checking this count too.
  miNumKey = 4;
  // Without pbAbilita the call only prepares msSql and miNumKey; the window is neither loaded nor
  // shown.
  if (!pbAbilita) return;
  // Everything the load reads is set by now: showing the window loads it.
  vb::FunzioniComuniUi::PosizForm(*this);
  if (miStatoLoad == 1) {
    const int c = Colonna("Matricola");
    if (c >= 0) dbgRiga().SetCol(c);
    return;
  }
  // The opener is never left disabled.
  if (ofrmTest) {
    try {
      std::vector<vb::Variant> nessuno;
      ofrmTest->ChiamaPerNome("DopoGestMatricole", nessuno);
    } catch (...) {
      // The other window may be going already; this one's own closing must still finish.
    }
  }
  // miStatoLoad is not 1 here, so Form_Unload takes its short branch: it does not ask PuoChiudere,
  // cannot cancel, and drops the list commands at once.
  if (Caricata()) Unload();
}

// Fills the panels from the opener, connects the list commands to the company database and opens
// the list. No error leaves this method: it is shown to the user and miStatoLoad stays at -1,
// which TabellaStd reads right after showing the window.
void frmDdtMatr::Form_Load() {
  const Globali& g = G();
  SetHelpContextID(21620);
  SetCaption(messaggi::Testo(MsgDdtMatr::TitoloConRiga, {osCaption}));
  msCaptionLoad = Caption();
  // Set before the first step that can fail and raised to 1 only after the last one, so a load
  // that stops halfway never counts as loaded.
  miStatoLoad = -1;
  mbErrNonSegnal = false;
  try {
    AziendaUtil::CaricaFormPri(*this, 0, -1, 0, 0, 0, 0, -1, 0, -1, "");
    const auto* testata = dynamic_cast<const DatiTestataForm*>(ofrmTest);
    if (testata) {
      const DatiTestataForm& d = *testata;
      // More than display: BeforeUpdate takes the NumRif of a stored row from this box.
      txt(120).SetText(d.osNumRif);
      txt(130).SetText(d.osDataRif);
      txt(140).SetText(d.osFattDocum);
      lab(140).SetCaption(d.osLabFattDocum);
      txt(150).SetText(d.osPreDoc);
      txt(160).SetText(d.osNumDoc);
      txt(170).SetText(d.osDataDoc);
      txt(180).SetText(d.osIntest);
      lab(180).SetCaption(d.osIntRagSoc);
      lab(185).SetCaption(d.osIntRagSoc2);
      txt(220).SetText(d.osRiferimClie);
      txt(190).SetText(d.osListino);
      txt(200).SetText(d.osMoneta);
      txt(210).SetText(d.osCambio);
      lab(22).SetCaption(d.osIva);
      txt(240).SetText(d.osAnno);
    }
    txt(20).SetText(osArticolo);
    lab(20).SetCaption(osDescArt);
    txt(21).SetText(osUm);
    lab(21).SetCaption(osDescUm);
    txt(10).SetText(osRigLiv);
    SetKeyPreview(true);
    // Clears what an earlier opening of this same window may have left: a look-up in progress, a
    // blocked update, a pending timer action, a running command, a half-typed cell.
    mbInDecod = false;
    mbAggAbil = true;
    miTimAzione = 0;
    msComando.clear();
    mbInModifica = false;
    msBookmark.clear();

    auto& cl = CollegaComlin();
    // Raised as an error so that the catch below reports it like any other failure of the load.
    if (!g.goDbAzienda) vb::Solleva(vb::ErrOggettoNonImpostato, messaggi::Testo(MsgComuni::DbDittaNonAperto));
    cl.DatabaseDao(*g.goDbAzienda, g.gsConnAzienda);
    cl.FormatoData(g.gsFormatData);
    cl.OpzioneAvvio(0);
    cl.LeggiImpostazioneB(false);
    ImmaginiComlin(g.gsTipoIcone);
    ui::Controllo& tol = C("tolComlin");
    tol.Elem("Stampa").Visible = false;
    // The chooser adds rows, so its button shows only when miAbilRW is 1. SetoiAbilRW applies the
    // same rule when the mode changes later.
    tol.Elem("CercaMatr").Visible = miAbilRW == 1;
    tol.ElementoCambiato();
    if (g.goContesto) cl.Contesto(*g.goContesto);
    cl.AbilScrittura(miAbilRW);
    // Comes after the database, the date format and the write mode have been given to the list
    // commands, and before PersColonne, which sets up the columns.
    RiapriComlin(oiColFisse);
    PersColonne();
    AziendaUtil::CaricaFormDop(*this, 0, -1, 0, 0, 0, 0, 0, -1);
    miStatoLoad = 1;
  } catch (...) {
    frmMsgCom::MsgErrfrm(OpzMsgErr{.aggPri = msCaptionLoad + "\r\n"});
    miStatoLoad = -1;
  }
}

// ---------------------------------------------------------------- closing

void frmDdtMatr::Form_Unload(int& Cancel) {
  // The question comes before anything is released: when PuoChiudere says no, Cancel is set and
  // the window stays as it was, with its timers and list commands working.
  if (miStatoLoad == 1) {
    if (comlin_ && !comlin_->PuoChiudere()) {
      Cancel = 1;
      return;
    }
    // "Chiudi" of the toolbar unloads from inside the list's own command.
    ui::RilasciaDopoEvento(comlin_);
    // Stopped together with the release of the list commands, because both timers' work in Timer
    // goes through them.
    for (const char* t : {"timVarie", "timResize"}) C(t).SetEnabled(false);
    mainDdt::ChiudiProgramma(0);
  } else {
    comlin_.reset();
  }
  miStatoLoad = 0;
  // The chooser still open goes with it (it calls this window back).
  frmCercaMatr& cerca = FrmCercaMatr();
  // The chooser is one shared window too, so it is closed only if it was opened from here.
  if (cerca.Caricata() && cerca.ofrmTest == this) {
    // Cleared before the unload, so the chooser has no window left to call back while this one is
    // closing.
    cerca.ofrmTest = nullptr;
    try {
      cerca.Unload();
    } catch (...) {
      // The other window may be going already; this one's own closing must still finish.
    }
  }
  // The opener is called back only while it is still a loaded window.
  ui::Form* apritore = ofrmTest;
  const auto& aperte = ui::Forms();
  // Looks for the opener's address among the loaded windows without touching the object behind it:
  // the pointer may outlive the window it points to.
  if (apritore && std::find(aperte.begin(), aperte.end(), apritore) != aperte.end()) {
    try {
      std::vector<vb::Variant> nessuno;
      apritore->ChiamaPerNome("DopoGestMatricole", nessuno);
    } catch (...) {
      // The other window may be going already; this one's own closing must still finish.
    }
  }
}

// Works both before and after the load. The mode is stored first; if the list commands or the
// toolbar do not exist yet, Form_Load applies miAbilRW when it builds them.
void frmDdtMatr::SetoiAbilRW(int16_t v) {
  miAbilRW = v;
  try {
    if (comlin_) comlin_->AbilScrittura(v);
    ui::Controllo& tol = C("tolComlin");
    tol.Elem("CercaMatr").Visible = v == 1;
    tol.ElementoCambiato();
  } catch (...) {
    // The toolbar may not be built yet (before Load); the mode is kept in miAbilRW.
  }
}

void frmDdtMatr::MenuFrm() { mainDdt::MostraMenu(); }

// The value lives in the program's globals, not in this window, so a change made through
// SetoiStaAtt is seen by whatever else reads it there.
int frmDdtMatr::oiStaAtt() const { return G().giStaAtt; }

void frmDdtMatr::SetoiStaAtt(int piStaAtt) { G().giStaAtt = static_cast<int16_t>(piStaAtt); }

// ---------------------------------------------------------------- columns

vb::Variant frmDdtMatr::ovField(int piColIndex, const std::string& psProprieta) {
  return barre::ProprietaCampo(dbgRiga(), comlin_ ? comlin_->Recordset() : nullptr, piColIndex, psProprieta);
}

void frmDdtMatr::PersColonne() {
  auto& cl = ogComlin();
  cl.DefinisciColonna("Matricola", 2500);
  // Hidden but still part of the query: BeforeUpdate writes these four fields through the
  // recordset, so they cannot be dropped from the SELECT.
  for (const char* n : {"Anno", "NumRif", "RigLiv", "TipOpe"}) cl.ColonnaNascosta(n);
  dbgRiga().ColonnaCambiata();
}

// ---------------------------------------------------------------- commands

std::string frmDdtMatr::MatricolaCorrente() const {
  ui::Griglia& g = dbgRiga();
  const int c = Colonna("Matricola");
  if (c < 0) return {};
  // The newest value wins. A value the grid is just now writing comes first, then the text still
  // being typed in the serial column, and last the cell itself. Null and empty values give "".
  if (const vb::Variant* v = g.ValoreInScrittura(c)) return v->IsNull() ? std::string() : v->ToString();
  if (mbInModifica && g.Col() == c) return msTestoModifica;
  const vb::Variant v = g.ValoreCella(c);
  return v.IsNull() || v.IsEmpty() ? std::string() : v.ToString();
}

// Pending means either a cell still being typed into (mbInModifica) or a row changed and not yet
// stored, as the list commands report it.
bool frmDdtMatr::RigaInSospeso() const { return mbInModifica || (comlin_ && comlin_->InModifica()); }

std::string frmDdtMatr::TestoStato(const std::string& psMatricola) {
  if (FC().Vuoto(vb::Variant(psMatricola))) return messaggi::Testo(MsgDdtMatr::InserireMatricola);
  // Set beforehand because CercaStati leaves the outputs of a movement it does not find untouched.
  bool trovP = false, trovS = false;
  std::string statoP, statoS;
  vb::Date dataP, dataS;
  int32_t numP = 0, numS = 0;
  CercaStati(psMatricola, trovP, statoP, dataP, numP, trovS, statoS, dataS, numS);
  if (!trovP && !trovS) return messaggi::Testo(MsgDdtMatr::NessunMovimento);
  std::string m;
  if (trovP)
    m = messaggi::Testo(MsgDdtMatr::MovimentoPrecedente,
                        {std::to_string(numP), dataP.ToDateText(), AziendaUtil::DecodMatrTipOpe(statoP, false)});
  if (trovS) {
    // The line break goes in only between the two sentences: a serial with just a later movement
    // gives one line, one with both gives two.
    if (!m.empty()) m += "\r\n";
    m += messaggi::Testo(MsgDdtMatr::MovimentoSuccessivo,
                         {std::to_string(numS), dataS.ToDateText(), AziendaUtil::DecodMatrTipOpe(statoS, false)});
  }
  return m;
}

// "MostraStato" and "CercaMatr" are handled here and return early; any other key goes to the list
// commands, after the cell being typed into has been stored.
void frmDdtMatr::ButtonComando(const std::string& psKey) {
  if (Uguale(psKey, "MostraStato")) {
    std::string testo;
    try {
      testo = TestoStato(MatricolaCorrente());
    } catch (...) {
      testo = messaggi::Testo(MsgDdtMatr::NessunMovimento);
    }
    Messaggio(testo);
    return;
  }
  if (Uguale(psKey, "CercaMatr")) {
    CercaMatr();
    return;
  }
  // Marks a command as running. dbgRiga_BeforeDelete sees it and lets the deletion through,
  // instead of starting "Cancella" a second time from inside it.
  msComando = psKey;
  mbAggAbil = true;
  ui::Griglia& g = dbgRiga();
  // A cell being typed into is stored first: its check runs and may stop
  // the command.
  if (mbInModifica) {
    const int c = g.Col();
    const vb::Variant testo(msTestoModifica);
    // Cleared before the cell is written, so that MatricolaCorrente and RigaInSospeso no longer
    // count the typed text as open. Text equal to the cell's is not written again.
    mbInModifica = false;
    if (testo.ToString() != g.TestoCella(c)) g.ScriviCella(c, testo);
  }
  try {
    // mbAggAbil was set to true above; if it is false now, BeforeColUpdate refused the cell just
    // written and the command is not carried out.
    if (mbAggAbil && comlin_) {
      comlin_->ScriviVarLista("ErrorNonSegnal", 12, vb::Variant(std::string(kNonSegnalare)));
      if (Uguale(psKey, "Nuovo")) comlin_->EseguiTasto("Nuovo", Colonna("Matricola"));
      else comlin_->EseguiTasto(psKey);
      // Tested again because the command may have been "Chiudi": the window then unloads inside
      // EseguiTasto and Form_Unload gives up comlin_.
      if (comlin_) comlin_->ScriviVarLista("ErrorNonSegnal", 12, vb::Variant(std::string()));
    }
  } catch (...) {
    // A failed command must also restore the normal reporting of errors and clear msComando, or
    // later deletions from the grid would skip their command. The error then goes on to the
    // caller.
    if (comlin_) comlin_->ScriviVarLista("ErrorNonSegnal", 12, vb::Variant(std::string()));
    msComando.clear();
    throw;
  }
  msComando.clear();
}

// ---------------------------------------------------------------- the chooser

void frmDdtMatr::CercaMatr() {
  // The chooser writes straight into the working table, so a row still open here has to be stored
  // or dropped first.
  if (RigaInSospeso()) {
    Messaggio(messaggi::Testo(MsgDdtMatr::SalvarePrimaDiCercare));
    return;
  }
  const auto* testata = dynamic_cast<const DatiTestataForm*>(ofrmTest);
  frmCercaMatr& f = FrmCercaMatr();
  f.osArticolo = osArticolo;
  f.osDescArt = osDescArt;
  f.osTipOpe = osTipOpe;
  f.osMatrGuastoNoScar = osMatrGuastoNoScar;
  f.otDataMov = otDataMov;
  f.osNomeTabIns = osFileMatrApp;
  f.osNomeRegRif = "NumRif";
  f.oiAnnoIns = FC().ValInt(vb::Variant(testata ? testata->osAnno : std::string()));
  f.olNumRegIns = FC().ValLong(vb::Variant(testata ? testata->osNumRif : std::string()));
  f.osRigLiv = osRigLiv;
  f.osKeySec = msKeySec;
  // Makes this window the one called back. It stays disabled from here until DopoCercaMatr enables
  // it again.
  f.ofrmTest = this;
  SetEnabled(false);
  f.Load();
  f.Show();
}

void frmDdtMatr::DopoCercaMatr(bool pbAgg) {
  // Enabled again first, whether or not serials were added; with pbAgg false nothing else is left
  // to do.
  SetEnabled(true);
  Show();
  if (!pbAgg) return;
  if (!RigaInSospeso()) {
    ButtonComando("Aggiorna");
    return;
  }
  try {
    mbInModifica = false;
    // The open edit is cancelled, not stored, and only when the recordset really is in an edit.
    if (comlin_ && comlin_->Recordset() && comlin_->Recordset()->InModifica()) comlin_->Recordset()->CancelUpdate();
    dbgRiga().SetFocus();
  } catch (...) {
    // The grid may be gone with the window; the edit is dropped all the same.
  }
}

const ui::Membri& frmDdtMatr::MembriPerNome() const {
  // Built once and shared. The chooser holds this window as a plain ui::Form, so it reaches
  // DopoCercaMatr by its name, passing the flag as first argument.
  static const ui::Membri m =
      ui::MembriDi<frmDdtMatr>()
          .Con(membri::FinestraGriglia<frmDdtMatr>)
          .Chiama("DopoCercaMatr", [](frmDdtMatr& f, ui::Argomenti& a) { f.DopoCercaMatr(ui::Arg(a, 0).ToBool()); });
  return m;
}

// ---------------------------------------------------------------- keys

void frmDdtMatr::Form_KeyPress(int& KeyAscii) {
  KeyAscii = AziendaUtil::GestKeyPress({.piKeyAscii = KeyAscii, .pgForm = *this, .piComlin = -1});
}

void frmDdtMatr::Form_KeyDown(int& KeyCode, int Shift) {
  // A result above 0 means the key has already been dealt with, and nothing below may act on it
  // again.
  if (AziendaUtil::GestKeyDown({.piKeyCode = KeyCode, .piShift = Shift, .pgForm = *this, .piComlin = -1,
                                .pbVerifMultiLine = true}) > 0)
    return;
  // 121 is F10 without modifiers. The code is zeroed before closing so the key has no further
  // effect. Below, Shift == 4 means Alt held alone.
  if (KeyCode == 121 && Shift == 0) {
    KeyCode = 0;
    ButtonComando("Chiudi");
    return;
  }
  if (Shift == 4 && TastoComando(KeyCode)) return;
  std::string tasto, tastoAlt;
  AziendaUtil::GestTastiBarra({.piKeyCode = KeyCode, .piShift = Shift, .pgForm = *this, .piComlin = -1,
                               .psTasto = tasto, .psTastoAlt = tastoAlt, .pbRicercaDopoSalva = true});
}

void frmDdtMatr::KeyDown(ui::Controllo& c, int& KeyCode, int Shift) {
  if (Uguale(c.Name(), "dbgRiga")) dbgRiga_KeyDown(KeyCode, Shift);
}

void frmDdtMatr::dbgRiga_KeyDown(int& KeyCode, int) {
  // A new key press in the grid lifts the block left by a refused cell, even if the timer has not
  // yet done so.
  mbAggAbil = true;
  ui::Griglia& g = dbgRiga();
  const int col = g.Col();
  switch (KeyCode) {
    case 13:
      // Enter (13) confirms the cell. The other two codes handled here, 113 and 114, are F2 and
      // F3.
      ConfermaModifica(col);
      break;
    case 113:
    case 114:
      // The serial grid has no look-up window.
      mbInDecod = true;
      DecodHelp(col, KeyCode);
      mbInDecod = false;
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------- grid events

void frmDdtMatr::BeforeColUpdate(ui::Controllo&, int ColIndex, vb::Variant& OldValue, int& Cancel) {
  // During a look-up, mbInDecod switches this check off. Otherwise the list commands check first,
  // and DatiValidi runs only if they did not refuse.
  if (mbInDecod) return;
  ogComlin().PrimaAggCol(ColIndex, OldValue, Cancel);
  if (!Cancel && !DatiValidi(ColIndex, false, true)) Cancel = 1;
  if (Cancel) {
    // After a refusal mbAggAbil stays false until timVarie fires with action 4. In between,
    // BeforeUpdate refuses the row, so the action that left the bad cell cannot store it as well.
    miTimAzione = 4;
    ArmaTimer("timVarie");
    mbAggAbil = false;
  }
}

void frmDdtMatr::AfterColUpdate(ui::Controllo&, int ColIndex) { ogComlin().DopoAggCol(ColIndex); }

void frmDdtMatr::BeforeUpdate(ui::Controllo&, int& Cancel) {
  if (!mbAggAbil) {
    Cancel = 1;
    return;
  }
  if (!VerifUpdate()) {
    // VerifUpdate has already spoken to the user; this flag makes dbgRiga_Error swallow the one
    // error the grid raises for the refused row.
    mbErrNonSegnal = true;
    Cancel = 1;
    return;
  }
  if (!ogComlin().PrimaAggiorna()) {
    Cancel = 1;
    return;
  }
  const auto& fc = FC();
  // The row's fixed fields are written last, after the three checks have passed, and into the
  // recordset because their columns are hidden. Whatever the row held before, it takes this
  // document's number, line and state letter.
  dati::Recordset* rs = ogComlin().Recordset();
  rs->Scrivi("Anno", vb::Variant(fc.ValInt(vb::Variant(txt(240).Text()))));
  rs->Scrivi("NumRif", vb::Variant(fc.ValLong(vb::Variant(txt(120).Text()))));
  rs->Scrivi("RigLiv", vb::Variant(fc.ValLong(vb::Variant(osRigLiv))));
  rs->Scrivi("TipOpe", vb::Variant(osTipOpe));
  const std::string matricola = MatricolaCorrente();
  const std::string daScrivere = MatricolaDaScrivere(matricola);
  // The field is touched only when the spelling changes: " ab12 " typed for a serial known as
  // "AB12" is stored as "AB12", while an unknown serial stays as typed.
  if (daScrivere != matricola) rs->Scrivi("Matricola", vb::Variant(daScrivere));
}

void frmDdtMatr::dbgRiga_BeforeDelete(int& Cancel) {
  if (!msComando.empty()) return;
  // Reached when the deletion starts in the grid itself and not from the toolbar. It is passed to
  // the list's own command, and a result of -1 stops it.
  if (ogComlin().EseguiTasto("Cancella", {.daGriglia = true}) == -1) Cancel = 1;
}

void frmDdtMatr::dbgRiga_AfterDelete() {
  // Action 1 puts the list's follow-up, EventoTimer, off to the next tick, when the grid is done
  // with the deletion event.
  miTimAzione = 1;
  ArmaTimer("timVarie");
}

void frmDdtMatr::dbgRiga_BeforeColEdit(int ColIndex, int KeyAscii, int& Cancel) {
  ogComlin().PrimaModCol(ColIndex, KeyAscii, Cancel);
}

void frmDdtMatr::Change(ui::Controllo& c) {
  if (Uguale(c.Name(), "dbgRiga")) dbgRiga_Change();
}

void frmDdtMatr::dbgRiga_Error(int DataError, int& Response) {
  // The row check told the user already; its refusal's error is silenced
  // once, later errors are reported again.
  if (mbErrNonSegnal) {
    mbErrNonSegnal = false;
    Response = 0;
    return;
  }
  ogComlin().ErroreDati(DataError, Response);
}

void frmDdtMatr::RowColChange(ui::Controllo&, const vb::Variant& LastRow, int LastCol) {
  if (!comlin_) return;
  std::string a, b;
  comlin_->RigaColCambiata(LastRow, LastCol, miFlagRigaCol, a, b);
  C("txtRiga").SetText(a + " / " + b);
  // The flag serves one move only: it is handed to RigaColCambiata and then reset.
  miFlagRigaCol = 0;
}

// ---------------------------------------------------------------- timers and layout

void frmDdtMatr::Timer(ui::Controllo& c) {
  // Each timer fires once per arming: it is switched off before its work, so a slow step or a
  // message cannot make it run again.
  c.SetEnabled(false);
  if (Uguale(c.Name(), "timVarie")) {
    if (miTimAzione == 1 && comlin_) comlin_->EventoTimer();
    else if (miTimAzione == 4) mbAggAbil = true;
    miTimAzione = 0;
  } else if (Uguale(c.Name(), "timResize")) {
    if (comlin_) {
      // The grid goes below the toolbar and the panels of the document and
      // of the line, as tall as the screen factor made them.
      ui::Controllo& tol = C("tolComlin");
      // Takes the lowest edge among the toolbar and the visible panels. With the sizes of
      // CreaControlli: toolbar 420, picFisso 420 + 1455 = 1875, picArt 1875 + 380 = 2255, so the
      // grid gets the area from 2255 down.
      long alto = tol.Top() + tol.Height();
      for (const char* p : {"picFisso", "picArt"})
        if (C(p).Visible()) alto = std::max(alto, C(p).Top() + C(p).Height());
      comlin_->Ridimensiona({.areaUtile = alto});
    }
  }
}

void frmDdtMatr::Messaggio(const std::string& psTesto) const {
  frmMsgCom::Avviso(psTesto);
}
