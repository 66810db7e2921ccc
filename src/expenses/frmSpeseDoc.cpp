// "Spese": the code behind frmSpeseDoc.h, where its purpose is told. Its other
// parts: frmSpeseDoc_Righe.cpp.
#include "expenses/frmSpeseDoc.h"

#include <algorithm>
#include <exception>

#include "common/AziendaUtil.h"
#include "common/Comuni_Messaggi.h"
#include "common/Globali.h"
#include "common/MembriForm.h"
#include "common/UtilClient.h"
#include "common/frmMsgCom.h"
#include "common/mainDdt.h"
#include "expenses/frmSpeseDoc_Messaggi.h"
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
#include "services/ComLock.h"
#include "services/Impostazioni.h"

namespace {

using vb::FC;

using vb::Uguale;

}  // namespace

frmSpeseDoc::frmSpeseDoc() : barre::FinestraComlin<frmSpeseDoc>("frmSpeseDoc", 3, -1) {
  CreaControlli();
  miAbilRW = 1;
}

frmSpeseDoc::~frmSpeseDoc() { comlin_.reset(); }

frmSpeseDoc& FrmSpeseDoc() {
  static frmSpeseDoc f;
  return f;
}

const std::vector<barre::Comando>& frmSpeseDoc::Bottoni() {
  // The commands keep pointers to their texts: the texts live as long.
  static const std::string caption = messaggi::Testo(MsgSpeseDoc::ComSpeseCliente);
  static const std::string sugg = messaggi::Testo(MsgSpeseDoc::SuggSpeseCliente);
  static const std::vector<barre::Comando> v =
      BarraDocumentoCon({{.key = "SpeseClie", .caption = caption.c_str(), .tasti = {"E"}, .testo = sugg.c_str()}});
  return v;
}

// ---------------------------------------------------------------- controls

void frmSpeseDoc::CreaControlli() {
  SetCaption(messaggi::Testo(MsgSpeseDoc::Titolo));
  Move(0, 0, 11520, 5400);
  SetHelpContextID(31330);

  auto& tol = Crea(ui::Tipo::Toolbar, "tolComlin");
  tol.Move(0, 0, 11400, 420);
  barre::MettiBottoni(tol, Bottoni());

  CreaControlliComlin(480, 11400, 4000, 4540);
}

// ---------------------------------------------------------------- opening

void frmSpeseDoc::TabellaStd(const std::string& psNomeLin, const std::string&, int16_t, bool pbAbilita, bool) {
  const std::string& t = psNomeLin;
  const auto& fc = FC();
  std::string sql = "SELECT Anno,NumRif,Riga, " + t + ".Spesa, Spese.Descrizione, Spese.TipoAddebito";
  for (const char* c : {".Iva", ".Importo", ".Percentuale", ".ImportoMin", ".ImportoMax"}) sql += ", " + t + c;
  sql += ", " + t + ".SoggRitAcc FROM Spese INNER JOIN " + t + " ON Spese.Spesa = " + t + ".Spesa" +
         " WHERE anno = " + fc.ValoreSql(vb::Variant(fc.ValInt(vb::Variant(osAnnoRif), true, true)), vb::vbInteger) +
         " and NumRif = " +
         fc.ValoreSql(vb::Variant(static_cast<int>(fc.ValDouble(vb::Variant(osNumRif), true))), vb::vbLong);
  msSql = sql;
  miNumKey = 3;
  // Everything the load reads is set by now: showing the window loads it.
  if (pbAbilita) vb::FunzioniComuniUi::PosizForm(*this);
}

void frmSpeseDoc::Form_Load() {
  const Globali& g = G();
  SetHelpContextID(31330);
  SetCaption(messaggi::Testo(MsgSpeseDoc::TitoloCon, {osCaption}));
  msCaptionForm = Caption();
  miStatoLoad = -1;
  try {
    AziendaUtil::CaricaFormPri(*this, 0, -1, 0, 0, 0, 0, -1, 0, -1, "");
    mbCassaPrevNoImpon = Uguale(vb::UCase(vb::TestoOVuoto(servizi::ParPers("Tutti", "CassaPrevNoImpon", ""))), "S");
    msCassaPrevSpesa.clear();
    SetKeyPreview(true);
    mbInAiuto = false;
    mbComandiAbil = true;
    miAzioneTimer = 0;
    msTastoCorr.clear();
    mbInModifica = false;
    DimenticaRiga();
    msBookmark.clear();

    auto& cl = CollegaComlin();
    if (!g.goDbAzienda) vb::Solleva(vb::ErrOggettoNonImpostato, messaggi::Testo(MsgComuni::DbDittaNonAperto));
    cl.DatabaseDao(*g.goDbAzienda, g.gsConnAzienda);
    cl.FormatoData(g.gsFormatData);
    cl.LeggiImpostazioneB(false);
    ui::Controllo& immagini = ImmaginiComlin(g.gsTipoIcone);

    ui::Controllo& tol = C("tolComlin");
    ui::Elemento& clie = tol.Elem("SpeseClie");
    clie.Image = immagini.Name() + ":SpeseClie";
    const bool conSpesa = !FC().Vuoto(vb::Variant(osSpesa));
    clie.Enabled = conSpesa;
    clie.Visible = conSpesa;
    tol.ElementoCambiato();

    if (g.goContesto) cl.Contesto(*g.goContesto);
    cl.NumChiave(miAbilRW);
    RiapriComlin(oiColFisse);
    AziendaUtil::CaricaFormDop(*this, 0, -1, 0, 0, 0, 0, 0, -1);
    miStatoLoad = 1;
  } catch (...) {
    UtilClient::MsgErrMenu({.aggPri = msCaptionForm + "\n"});
    G().gbNoRitornoMenu = true;
    miStatoLoad = -1;
  }
}

// ---------------------------------------------------------------- closing

void frmSpeseDoc::Form_Unload(int& Cancel) {
  // A window that never finished loading asks nobody and calls nobody back:
  // its opener sees the failed load and takes its document back itself.
  if (miStatoLoad != 1) {
    comlin_.reset();
    return;
  }
  // The DDT's lock lost meanwhile: no row can be stored, so none is offered
  // for saving (a "Sì" would only be refused). The row being typed is
  // dropped and the user told so; the header tells what became of the DDT.
  // The lock is read where it stands: the window has no watch of its own,
  // and a lock lost while the program was away may not be known yet.
  if (std::string perso; BloccoPerso(perso, true)) {
    dati::Recordset* rs = comlin_ ? comlin_->Recordset() : nullptr;
    if (rs && rs->InModifica()) {
      rs->CancelUpdate();
      frmMsgCom::msgCom(messaggi::Testo(MsgSpeseDoc::SpesaPersa, {perso}));
    }
  } else
  // What is being typed into a cell is an edit like any other: the row is
  // offered for saving before the window goes, never dropped in silence.
  // A figure the cell refused (the user has just been told why) keeps the
  // window open, for the user to mend it or cancel the row.
  if (!LasciaCella() || (comlin_ && !comlin_->PuoChiudere())) {
    // The save refused because the lock was found lost right then (the
    // refusal told it): the window goes all the same, the row dropped.
    std::string perso;
    if (!BloccoPerso(perso)) {
      Cancel = 1;
      return;
    }
    if (dati::Recordset* rs = comlin_ ? comlin_->Recordset() : nullptr; rs && rs->InModifica()) rs->CancelUpdate();
  }
  // "Chiudi" of the toolbar unloads from inside the list's own command.
  ui::RilasciaDopoEvento(comlin_);
  miStatoLoad = -1;
  for (const char* t : {"timVarie", "timResize"}) C(t).SetEnabled(false);
  mainDdt::ChiudiProgramma(0);
  // The opener is called back only while it is still a loaded window.
  ui::Form* apritore = ofrmTest;
  ofrmTest = nullptr;
  const auto& aperte = ui::Forms();
  if (apritore && std::find(aperte.begin(), aperte.end(), apritore) != aperte.end()) {
    std::vector<vb::Variant> nessuno;
    apritore->ChiamaPerNome("DopoGestSpese", nessuno);
  }
}

bool frmSpeseDoc::BloccoPerso(std::string& testo, bool ora) const {
  try {
    const auto leggi = ora ? &ComLock::BloccoPersoOra : &ComLock::BloccoPerso;
    return leggi(G().gsTipoDoc, static_cast<int16_t>(FC().ValInt(vb::Variant(osAnnoRif), true, true)),
                 static_cast<int32_t>(FC().ValLong(vb::Variant(osNumRif), true, true)),
                 messaggi::Testo(MsgComuni::NomeDdt), testo);
  } catch (const vb::Errore&) {
    // Not read now: the close goes on as ever, and its writes meet the
    // same failure, told there.
    return false;
  }
}

void frmSpeseDoc::MenuFrm() { mainDdt::MostraMenu(); }

int frmSpeseDoc::oiStaAtt() const { return G().giStaAtt; }

void frmSpeseDoc::SetoiStaAtt(int piStaAtt) { G().giStaAtt = static_cast<int16_t>(piStaAtt); }

void frmSpeseDoc::SetoiAbilRW(int16_t v) {
  miAbilRW = v;
  try {
    if (comlin_) comlin_->NumChiave(v);
  } catch (...) {
    // The command bar may not be built yet (before Load); the mode is kept in miAbilRW.
  }
}

// ---------------------------------------------------------------- columns

vb::Variant frmSpeseDoc::ovField(int piColIndex, const std::string& psProprieta) {
  return barre::ProprietaCampo(dbgRiga(), comlin_ ? comlin_->Recordset() : nullptr, piColIndex, psProprieta,
                               G().gsTabSpese);
}

void frmSpeseDoc::PersColonne() {
  auto& cl = ogComlin();
  ui::Griglia& g = dbgRiga();
  const std::string& fmt = osNumDecMon;
  cl.DefinisciColonna("Spesa", 700);
  cl.DefinisciColonna("Descrizione", 2500);
  cl.ColonnaAiuto("Descrizione");
  cl.DefinisciColonna("TipoAddebito", 300);
  cl.ColonnaAiuto("TipoAddebito");
  cl.DefinisciColonna("Iva", 1200);
  if (!FC().Vuoto(vb::Variant(osIvaTest))) cl.ColonnaAiuto("Iva");
  cl.DefinisciColonna("Importo", 1400, fmt);
  cl.DefinisciColonna("Percentuale", 1000, "###.##");
  cl.DefinisciColonna("ImportoMin", 1400, fmt);
  cl.DefinisciColonna("ImportoMax", 1400, fmt);
  cl.DefinisciColonna("SoggRitAcc", 700);
  // A help column is not typed into: the description and kind are the
  // master's, the VAT code the header's when it has one.
  for (int i = 0; i < g.NumColonne(); ++i) {
    ui::ColonnaGriglia& c = g.Colonna(i);
    c.Locked = c.Tag == "Aiuto";
    // The look-up button of the cell.
    if (Uguale(c.DataField, "Spesa") || Uguale(c.DataField, "Iva")) c.Tag = c.Locked ? "Aiuto;Bottone" : "Bottone";
  }
  for (const char* n : {"Anno", "NumRif", "Riga"}) cl.ColonnaNascosta(n);
  g.SetRowHeight(255);
  g.ColonnaCambiata();
}

// ---------------------------------------------------------------- commands

void frmSpeseDoc::ButtonComando(const std::string& psKey) {
  msTastoCorr = psKey;
  mbComandiAbil = true;
  // A cell being typed into is left first: its check runs and may stop the
  // command.
  LasciaCella();
  try {
    if (mbComandiAbil) {
      if (Uguale(psKey, "SpeseClie")) {
        AggSpesaClie();
      } else if (Uguale(psKey, "Nuovo")) {
        ogComlin().EseguiTasto("Nuovo", Colonna("Spesa"));
      } else {
        const bool annulla = Uguale(psKey, "Annulla");
        ogComlin().EseguiTasto(psKey);
        if (annulla) DimenticaRiga();
      }
    }
  } catch (...) {
    msTastoCorr.clear();
    throw;
  }
  msTastoCorr.clear();
}

bool frmSpeseDoc::LasciaCella() {
  if (!mbInModifica) return true;
  ui::Griglia& g = dbgRiga();
  const int c = g.Col();
  const int n = g.NumColonne();
  int primaVisibile = 0;
  while (primaVisibile < n && !g.Colonna(primaVisibile).Visible) ++primaVisibile;
  const vb::Variant testo(msTestoModifica);
  mbInModifica = false;
  bool scritta = true;
  if (DatoCambiato(c) || testo.ToString() != g.TestoCella(c)) scritta = g.ScriviCella(c, testo);
  const int altra = (c >= n - 1 || primaVisibile < c) ? FC().Massimo({vb::Variant(c - 1), vb::Variant(0)}).ToInt()
                                                      : FC().Minimo({vb::Variant(c + 1), vb::Variant(n - 1)}).ToInt();
  if (altra >= 0 && altra < n) g.SetCol(altra);
  if (c >= 0 && c < n) g.SetCol(c);
  return scritta;
}

const ui::Membri& frmSpeseDoc::MembriPerNome() const {
  static const ui::Membri m = ui::MembriDi<frmSpeseDoc>()
                                  .Con(membri::FinestraGriglia<frmSpeseDoc>)
                                  .Campo("osKeyAttivazione", &frmSpeseDoc::osKeyAttivazione);
  return m;
}

// ---------------------------------------------------------------- keys

void frmSpeseDoc::Form_KeyPress(int& KeyAscii) {
  KeyAscii = AziendaUtil::GestKeyPress({.piKeyAscii = KeyAscii, .pgForm = *this, .piComlin = -1});
}

void frmSpeseDoc::Form_KeyDown(int& KeyCode, int Shift) {
  if (AziendaUtil::GestKeyDown({.piKeyCode = KeyCode, .piShift = Shift, .pgForm = *this, .piComlin = -1,
                                .pbVerifMultiLine = true}) > 0)
    return;
  // A command that is hidden or off answers nothing, not the bars' keys.
  if (Shift == 4 && TastoComando(KeyCode)) return;
  std::string tasto, tastoAlt;
  AziendaUtil::GestTastiBarra({.piKeyCode = KeyCode, .piShift = Shift, .pgForm = *this, .piComlin = -1,
                               .psTasto = tasto, .psTastoAlt = tastoAlt, .pbRicercaDopoSalva = true});
}

void frmSpeseDoc::KeyDown(ui::Controllo& c, int& KeyCode, int Shift) {
  if (&c == &C("dbgRiga")) dbgRiga_KeyDown(KeyCode, Shift);
}

void frmSpeseDoc::dbgRiga_KeyDown(int& KeyCode, int Shift) {
  (void)Shift;
  mbComandiAbil = true;
  ui::Griglia& g = dbgRiga();
  const int col = g.Col();
  const std::string testo = mbInModifica ? msTestoModifica : g.TestoCella(col);
  // Outside the editor the grid selects the whole cell.
  const std::string selez = mbInModifica ? msSelezModifica : testo;
  switch (KeyCode) {
    case 13:
      ConfermaModifica(col);
      break;
    case 46:
      if (selez == testo) {
        KeyCode = 0;
        mbInModifica = false;
        ButtonComando("Cancella");
      }
      break;
    case 27: {
      const std::string n = NomeColonna(col);
      if (DatoCambiato(col) && (Uguale(n, "Spesa") || Uguale(n, "Iva"))) DatiValidi(col, false, true);
      break;
    }
    case 114:
    case 113:
      if (KeyCode == 114 || vb::Trim(testo).empty() || testo != selez) {
        mbInAiuto = true;
        try {
          DecodHelp(col, KeyCode);
        } catch (...) {
          mbInAiuto = false;
          throw;
        }
        mbInAiuto = false;
      }
      break;
    default:
      break;
  }
}

void frmSpeseDoc::ModificaCella(const std::string& psTesto, const std::string& psSelezionato) {
  mbInModifica = true;
  msTestoModifica = psTesto;
  msSelezModifica = psSelezionato;
}

// ---------------------------------------------------------------- grid events

void frmSpeseDoc::AfterColUpdate(ui::Controllo&, int ColIndex) {
  mCambiate.insert(ColIndex);
  ogComlin().DopoAggCol(ColIndex);
}

void frmSpeseDoc::dbgRiga_AfterDelete() {
  DimenticaRiga();
  miAzioneTimer = 1;
  ArmaTimer("timVarie");
}

void frmSpeseDoc::dbgRiga_BeforeColEdit(int ColIndex, int KeyAscii, int& Cancel) {
  ogComlin().PrimaModCol(ColIndex, KeyAscii, Cancel);
}

void frmSpeseDoc::BeforeColUpdate(ui::Controllo&, int ColIndex, vb::Variant& OldValue, int& Cancel) {
  if (mbInAiuto) return;
  ogComlin().PrimaAggCol(ColIndex, OldValue, Cancel);
  if (!Cancel && !DatiValidi(ColIndex, false, true)) Cancel = 1;
  if (Cancel) {
    ArmaTimer("timVarie");
    miAzioneTimer = 4;
    mbComandiAbil = false;
  }
}

void frmSpeseDoc::dbgRiga_BeforeDelete(int& Cancel) {
  if (!msTastoCorr.empty()) return;
  if (ogComlin().EseguiTasto("Cancella", {.daGriglia = true}) == -1) Cancel = 1;
}

void frmSpeseDoc::BeforeUpdate(ui::Controllo&, int& Cancel) {
  if (mbComandiAbil && VerifUpdate() && ogComlin().PrimaAggiorna()) {
    MettiRiga(true);
    const auto& fc = FC();
    dati::Recordset* rs = ogComlin().Recordset();
    rs->Scrivi("Anno", vb::Variant(fc.ValInt(vb::Variant(osAnnoRif), true, true)));
    rs->Scrivi("NumRif", vb::Variant(static_cast<int>(fc.ValDouble(vb::Variant(osNumRif), true))));
    mlRigaSalvata = rs->Leggi("Riga").ToLong();
    return;
  }
  Cancel = 1;
}

void frmSpeseDoc::AfterUpdate(ui::Controllo&) {
  // A row stored with a code decoded here shows the master's description
  // and kind once the rows are read again, on the next tick.
  if (mbVistaRiga) {
    miAzioneTimer = 2;
    ArmaTimer("timVarie");
  }
  DimenticaRiga();
}

void frmSpeseDoc::dbgRiga_ButtonClick(int ColIndex) {
  mbInAiuto = true;
  try {
    DecodHelp(ColIndex, 113);
  } catch (...) {
    mbInAiuto = false;
    throw;
  }
  dbgRiga().SetFocus();
  mbInAiuto = false;
}

void frmSpeseDoc::Change(ui::Controllo& c) {
  if (&c == &C("dbgRiga")) dbgRiga_Change();
  else if (&c == &C("tolComlin")) tolComlin_Change();
}

void frmSpeseDoc::tolComlin_Change() {
  Move(Left(), Top(), Width() + 20, Height());
  Move(Left(), Top(), Width() - 20, Height());
}

void frmSpeseDoc::dbgRiga_Error(int DataError, int& Response) { ogComlin().ErroreDati(DataError, Response); }

void frmSpeseDoc::RowColChange(ui::Controllo&, const vb::Variant& LastRow, int LastCol) {
  if (!comlin_) return;
  // Another row: what was decoded for the one left goes with it.
  if (!dbgRiga().InModifica()) DimenticaRiga();
  std::string a, b;
  comlin_->RigaColCambiata(LastRow, LastCol, miRigaColCambio, a, b);
  if (mbCassaPrevNoImpon) {
    const int c = Colonna("Spesa");
    if (c >= 0) DatiValidi(c, false, false);
  }
  C("txtRiga").SetText(a + " / " + b);
  miRigaColCambio = 0;
}

// ---------------------------------------------------------------- timers and layout

void frmSpeseDoc::Timer(ui::Controllo& c) {
  c.SetEnabled(false);
  if (Uguale(c.Name(), "timVarie")) {
    if (miAzioneTimer == 1 && comlin_) comlin_->EventoTimer();
    else if (miAzioneTimer == 4) mbComandiAbil = true;
    else if (miAzioneTimer == 2 && comlin_ && !comlin_->InModifica()) {
      comlin_->EseguiTasto("Aggiorna");
      // Back on the row stored, wherever the new reading put it.
      if (dati::Recordset* rs = comlin_->Recordset(); rs && mlRigaSalvata > 0) {
        rs->FindFirst("Riga = " + std::to_string(mlRigaSalvata));
        if (!rs->NoMatch()) dbgRiga().SetBookmark(rs->Bookmark());
        comlin_->AggiornaContatore();
      }
    }
    miAzioneTimer = 0;
  } else if (Uguale(c.Name(), "timResize")) {
    if (comlin_) {
      // The toolbar stands on top across the whole form, as aligned.
      ui::Controllo& tol = C("tolComlin");
      tol.Move(0, 0, ScaleWidth(), tol.Height());
      comlin_->Ridimensiona({.areaUtile = tol.Top() + tol.Height()});
    }
  }
}

void frmSpeseDoc::Messaggio(const std::string& psTesto) const {
  frmMsgCom::Avviso(psTesto);
}
