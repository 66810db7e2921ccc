// "Gestione Ddt" (frmDdtTest.h): the window's program-wide instance, its
// record bar created on first use, the table of members the menu and the bar
// reach by name, and the control model's events handed to the procedure of
// each control array. The procedures themselves are in the frmDdtTest_*.cpp
// files the header's map lists.
#include "ddt/header/frmDdtTest.h"

#include "common/MembriForm.h"
#include "platform/linguaggio/Testo.h"

frmDdtTest::frmDdtTest() : ui::Form("frmDdtTest") { CreaControlli(); }

frmDdtTest::~frmDdtTest() = default;

barre::BarraRecord& frmDdtTest::ogComPag() {
  if (!barra_) barra_ = std::make_unique<barre::BarraRecord>();
  return *barra_;
}

void frmDdtTest::RilasciaBarra() { barra_.reset(); }

const ui::Membri& frmDdtTest::MembriPerNome() const {
  using F = frmDdtTest;
  static const ui::Membri m =
      ui::MembriDi<F>()
          .Proprieta("osKeySec", &F::osKeySec, &F::SetosKeySec)
          .Campo("osKeyLancia", &F::osKeyLancia)
          .Campo("osKeySecLancia", &F::osKeySecLancia)
          .Campo("osParamLancia", &F::osParamLancia)
          .Campo("osParam", &F::osParam)
          .Leggi("oiLoadOk", &F::oiLoadOk)
          .Campo("oiInDett", &F::oiInDett)
          .Campo("oiAbilRW", &F::oiAbilRW)
          .Campo("olPosDett", &F::olPosDett)
          .Leggi("osZona", &F::osZona)
          .Leggi("odZonaSconto", &F::odZonaSconto)
          .Leggi("odZonaScontoLire", &F::odZonaScontoLire)
          .Campo("olFormDettHeight", &F::olFormDettHeight)
          .Campo("olFormDettWidth", &F::olFormDettWidth)
          .Campo("olFormDettTop", &F::olFormDettTop)
          .Campo("olFormDettLeft", &F::olFormDettLeft)
          .Chiama("PersPagPri", [](F& f, ui::Argomenti& a) { return membri::Aggancio(f, &F::PersPagPri, a); })
          // The after hook's own dispatch ends a deletion's transaction
          // (Cancella), in every case.
          .Chiama("PersPagDop", [](F& f, ui::Argomenti& a) { return membri::Aggancio(f, &F::PersPagDop, a); })
          .Chiama("ButtonComando", [](F& f, ui::Argomenti& a) { f.ButtonComando(ui::Arg(a, 0).ToString()); })
          .Chiama("PassaA", &F::PassaA)
          .Chiama("FineStampa", &F::FineStampa)
          .Chiama("ChiudiFrm", &F::ChiudiFrm)
          .Chiama("MenuFrm", &F::MenuFrm)
          .Chiama("DopoGestDettaglio",
                  [](F& f, ui::Argomenti& a) { f.DopoGestDettaglio(ui::Arg(a, 0).ToBool(), ui::Arg(a, 1).ToBool()); })
          .Chiama("DopoGestSpese", &F::DopoGestSpese)
          // The simulated key of a field button.
          .Con(membri::TastoSuTxt<F>)
          .Oggetto("ogComPag", &F::ogComPag);
  return m;
}

frmDdtTest& FrmDdtTest() {
  static frmDdtTest f;
  return f;
}

// ---------------------------------------------------------------- events
// Each event goes to the procedure of its control array.

void frmDdtTest::Click(ui::Controllo& c) {
  const std::string& n = c.Name();
  if (vb::UgualeTesto(n, "che")) che_Click(c.Index());
  else if (vb::UgualeTesto(n, "cob")) Cob_Click(c.Index());
  else if (vb::UgualeTesto(n, "ComHlp")) ComHlp_Click(c.Index());
  else if (vb::UgualeTesto(n, "ComAnno")) ComAnno_Click(c.Index());
  else if (vb::UgualeTesto(n, "TasPagine")) TasPagine_Click();
  else if (vb::UgualeTesto(n, "ComPosizFat")) ComPosizFat_Click();
}

void frmDdtTest::DblClick(ui::Controllo& c) {
  if (vb::UgualeTesto(c.Name(), "dbgDett")) dbgdett_DblClick();
}

void frmDdtTest::Change(ui::Controllo& c) {
  if (vb::UgualeTesto(c.Name(), "txt")) txt_Change(c.Index());
}

void frmDdtTest::GotFocus(ui::Controllo& c) {
  if (!vb::UgualeTesto(c.Name(), "txt")) return;
  miTxtEntrato = c.Index();
  txt_GotFocus(c.Index());
}

void frmDdtTest::LostFocus(ui::Controllo& c) {
  if (!vb::UgualeTesto(c.Name(), "txt")) return;
  // A box the focus passed through without entering it (a decoder moved
  // the focus on while the user's own move was under way) has nothing of
  // the user's to check.
  if (c.Index() != miTxtEntrato) return;
  miTxtEntrato = -1;
  txt_LostFocus(c.Index());
}

void frmDdtTest::KeyDown(ui::Controllo& c, int& KeyCode, int Shift) {
  if (vb::UgualeTesto(c.Name(), "cob")) cob_KeyDown(c.Index(), KeyCode, Shift);
}

void frmDdtTest::KeyUp(ui::Controllo& c, int& KeyCode, int Shift) {
  if (vb::UgualeTesto(c.Name(), "txt")) txt_KeyUp(c.Index(), KeyCode, Shift);
  else if (vb::UgualeTesto(c.Name(), "che")) Che_KeyUp(c.Index(), KeyCode, Shift);
}

void frmDdtTest::TestoDellUtente(ui::Controllo& c) {
  if (vb::UgualeTesto(c.Name(), "txt") && c.Index() == kAnno) mbAnnoBattuto = true;
}

void frmDdtTest::MouseDown(ui::Controllo& c, int Button, int Shift, float X, float Y) {
  if (vb::UgualeTesto(c.Name(), "che")) Che_MouseDown(c.Index(), Button, Shift, X, Y);
}

void frmDdtTest::Timer(ui::Controllo& c) {
  if (vb::UgualeTesto(c.Name(), "timComPag")) timComPag_Timer();
  else if (vb::UgualeTesto(c.Name(), "TimDupl")) TimDupl_Timer();
}

void frmDdtTest::ButtonClick(ui::Controllo& barra, const std::string& key) {
  if (vb::UgualeTesto(barra.Name(), "tolComPag")) ButtonComando(key);
}
