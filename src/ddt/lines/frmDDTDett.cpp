// "Dettagli DDT" (frmDDTDett.h): the one instance and its release (the windows
// it opened unloaded first), the opening with the opener's inputs, the control
// model's events sent to the procedure of each control array, and the table of
// members the line page and the keyboard framework reach by name. The rest is
// in the frmDDTDett_*.cpp files the header's map lists.
#include "ddt/lines/frmDDTDett.h"

#include <algorithm>
#include <exception>

#include "common/MembriForm.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Testo.h"
#include "platform/ui/Griglia.h"
#include "services/ComLock.h"

namespace {
std::unique_ptr<frmDDTDett>& Unica() {
  static std::unique_ptr<frmDDTDett> f;
  return f;
}
bool Nome(const std::string& a, const char* b) { return vb::UgualeTesto(a, b); }
}  // namespace

frmDDTDett::frmDDTDett() : ui::Form("frmDDTDett") { CreaControlli(); }

frmDDTDett::~frmDDTDett() { ComLock::AllaPerdita("righe", {}); }

frmDDTDett& frmDDTDett::Istanza() {
  if (!Unica()) Unica() = std::make_unique<frmDDTDett>();
  return *Unica();
}

bool frmDDTDett::Creata() { return Unica() != nullptr; }

void frmDDTDett::Rilascia() {
  if (Unica() && Unica()->Caricata()) {
    frmDDTDett& f = *Unica();
    // The windows it opened go first, as at the program's end (one that
    // will not go stays as it is), then the window itself, waiting for
    // nothing: it is being dropped.
    for (int giro = 0; giro < 10; ++giro) {
      ui::Form* figlio = f.FiglioProprio();
      if (!figlio || !figlio->Unload()) break;
    }
    f.mbRilascio = true;
    try {
      f.Unload();
    } catch (...) {
      f.mbRilascio = false;
      throw;
    }
    f.mbRilascio = false;
  }
  Unica().reset();
}

barre::gridlib::PaginaRighe& frmDDTDett::ogLinPag() {
  if (!mpLinPag) mpLinPag = std::make_unique<barre::gridlib::PaginaRighe>();
  return *mpLinPag;
}

void frmDDTDett::Apri(ProtSottoForm& pOpener, const ParDettaglio& pPar) {
  mpOpener = &pOpener;
  const int16_t abil = pPar.oiAbilRW;
  static_cast<ParDettaglio&>(*this) = pPar;
  oiAbilRW = 1;
  Load();
  SetoiAbilRW(abil);
}

ui::Griglia& frmDDTDett::dbgRiga() const { return static_cast<ui::Griglia&>(C("dbgRiga")); }
ui::DatiControllo& frmDDTDett::datRiga() const { return static_cast<ui::DatiControllo&>(C("datRiga")); }

const std::string& frmDDTDett::NomeCampo(int n) const {
  static const std::string vuoto;
  return n >= 0 && n < static_cast<int>(masNomeCampo.size()) ? masNomeCampo[static_cast<size_t>(n)] : vuoto;
}

int16_t frmDDTDett::AnnoDoc() const {
  return vb::FunzioniComuni::Istanza().ValInt(vb::Variant(txt(kAnno).Text()), true, true);
}
int32_t frmDDTDett::NumRifDoc() const {
  return vb::FunzioniComuni::Istanza().ValLong(vb::Variant(txt(kNumRif).Text()), true, true);
}

// ---- events of the control model

void frmDDTDett::Click(ui::Controllo& c) {
  const std::string& n = c.Name();
  // The buttons of the lines wait for the window they opened. Lists and
  // check boxes click also when a procedure sets them, the child's own
  // callback among them: theirs is no command.
  if (!Nome(n, "cob") && !Nome(n, "che") && AttendeFiglio()) return;
  // An error of a click is shown here: it never leaves the event (a list or
  // a box set by code clicks too, inside the procedure that set it).
  try {
    // The line's own buttons act on a row clicked just before: the line on
    // the panel is left for it first, as for the toolbar's keys.
    if (Nome(n, "ComTipoRiga") || Nome(n, "ComPartLotti")) RigaCliccata();
    if (Nome(n, "ComTipoRiga")) ComTipoRiga_Click(c.Index());
    else if (Nome(n, "cob")) Cob_Click(c.Index());
    else if (Nome(n, "che")) che_Click(c.Index());
    else if (Nome(n, "com")) com_Click(c.Index());
    else if (Nome(n, "ComTipoRic")) ComTipoRic_Click();
    else if (Nome(n, "TasPagine")) TasPagine_Click();
    else if (Nome(n, "ComPartLotti")) ComPartLotti_Click();
    else if (Nome(n, "TextSpost")) TextSpost_Click(c.Index());
    else if (Nome(n, "ComHlp")) ComHlp_Click(c.Index());
  } catch (...) {
    MostraErrore(std::current_exception());
  }
}

void frmDDTDett::KeyDown(ui::Controllo& c, int& KeyCode, int Shift) {
  if (Nome(c.Name(), "cob")) cob_KeyDown(c.Index(), KeyCode, Shift);
}

void frmDDTDett::DblClick(ui::Controllo& c) {
  if (AttendeFiglio()) return;
  if (Nome(c.Name(), "dbgRiga")) dbgRiga_DblClick();
}

void frmDDTDett::GotFocus(ui::Controllo& c) {
  if (Nome(c.Name(), "txt")) txt_GotFocus(c.Index());
  else if (Nome(c.Name(), "TextSpost")) TextSpost_GotFocus(c.Index());
  else if (Nome(c.Name(), "txtRiga")) txtRiga_GotFocus();
}

void frmDDTDett::LostFocus(ui::Controllo& c) {
  if (Nome(c.Name(), "txt")) txt_LostFocus(c.Index());
}

void frmDDTDett::KeyUp(ui::Controllo& c, int& KeyCode, int Shift) {
  if (Nome(c.Name(), "txt")) txt_KeyUp(c.Index(), KeyCode, Shift);
}

void frmDDTDett::Timer(ui::Controllo& c) {
  if (Nome(c.Name(), "timLinPag")) timLinPag_Timer();
  if (Nome(c.Name(), "timBlocco")) timBlocco_Timer();
}

// The program's presence held again after the server had let it go (its
// network back, its sessions ended): the DDT's lock may have been cleared
// meanwhile, and taken by another desk. Asked then, not at the user's next
// key: a window left open shows the user within seconds that its lines can
// no longer be stored, and closes. Nothing asked while a child window or
// an action of the user is under way: their own writes meet it.
void frmDDTDett::timBlocco_Timer() {
  if (!Caricata() || !mbCaricamentoFinito || mbInChiusura || mbPersoNelFrattempo || AttendeFiglio() ||
      ui::InAzione())
    return;
  if (ComLock::PresenzaRipresa(mlRipresePresenza)) miProveBlocco = kProveBlocco;
  // A read that failed (the server away again) is tried a few ticks more,
  // then left to the next action: a server that stays away is not asked
  // by a window nobody uses.
  if (miProveBlocco <= 0 || !ComLock::BlocchiDaRileggere()) return;
  --miProveBlocco;
  std::string perso;
  if (BloccoPerso(perso)) PersoNelFrattempo();
}

void frmDDTDett::ButtonClick(ui::Controllo& barra, const std::string& key) {
  if (AttendeFiglio()) return;
  if (Nome(barra.Name(), "tolLinPag")) tollinPag_ButtonClick(key);
}

void frmDDTDett::RowColChange(ui::Controllo& g, const vb::Variant& LastRow, int LastCol) {
  if (Nome(g.Name(), "dbgRiga")) dbgRiga_RowColChange(LastRow, LastCol);
}

void frmDDTDett::SelChange(ui::Controllo& g, int& Cancel) {
  if (AttendeFiglio()) {
    Cancel = 1;
    return;
  }
  if (Nome(g.Name(), "dbgRiga")) dbgRiga_SelChange(Cancel);
}

// ---- by name: the page and the keyboard framework call these

const ui::Membri& frmDDTDett::MembriPerNome() const {
  using F = frmDDTDett;
  static const ui::Membri m =
      ui::MembriDi<F>()
          .Proprieta("oiAbilRW", &F::oiAbilRW, &F::SetoiAbilRW)
          .Campo("osParam", &F::osParam)
          .Campo("oiLivelliCrea", &F::oiLivelliCrea)
          .Campo("osSegnalGiac", &F::osSegnalGiac)
          .Leggi("oiInDeLiv", &F::oiInDeLiv)
          // The serial question ends the line window's wait by this name.
          .Campo("obInRichMatr", &F::obInRichMatr)
          .Chiama("PersLPaPri", [](F& f, ui::Argomenti& a) { return membri::Aggancio(f, &F::PersLPaPri, a); })
          .Chiama("PersLPaDop", [](F& f, ui::Argomenti& a) { return membri::Aggancio(f, &F::PersLPaDop, a); })
          .Chiama("ButtonComando", [](F& f, ui::Argomenti& a) { return f.ButtonComando(ui::Arg(a, 0).ToString()); })
          .Chiama("ChiudiFrm", &F::ChiudiFrm)
          // The program's end without its windows' close.
          .Chiama("ScartaInUscita", [](F& f) { f.ScartaInUscita(); })
          .Chiama("MenuFrm", &F::MenuFrm)
          // The discount rules re-read the list price of the line by this name.
          .Chiama("CercaPrezzo", [](F& f) { f.CercaPrezzo(); })
          .Chiama("RicUltNum", &F::RicUltNum)
          // The look-up buttons replay F2 on their field through here.
          .Con(membri::TastoSuTxt<F>)
          .Chiama("PrepSql", &F::PrepSql)
          .Chiama("DatRefresh", &F::DatRefresh)
          .Chiama("PersColonne", &F::PersColonne)
          // The callbacks of the accrual and language-note dialogs, of the
          // layout chooser and of the serial, split and batch/lot windows.
          .Chiama("DopoCompetenza", &F::DopoCompetenza)
          .Chiama("DopoChiediNotaLingua", &F::DopoChiediNotaLingua)
          .Chiama("DopoSceIniLetFile", [](F& f, ui::Argomenti& a) { f.DopoSceIniLetFile(ui::Arg(a, 0).ToString()); })
          .Chiama("DopoGestMatricole", &F::DopoGestMatricole)
          .Chiama("DopoPartLotti", &F::DopoPartLotti)
          .Chiama("DopoCercaPartita", [](F& f, ui::Argomenti& a) { f.DopoCercaPartita(ui::Arg(a, 0).ToBool()); })
          // Made on first use: the form framework hands the page its settings
          // while the window loads, before anything else has asked for it.
          .Oggetto("ogLinPag", &F::ogLinPag);
  return m;
}
