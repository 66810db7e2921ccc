#pragma once
// "Duplicazione lotto fornitore": the open lots of one supplier, for every
// article, to copy one onto the article of the current lot row (same
// supplier, code and progressive) or to reopen it when the article has it
// already.
//
// Contract with the opener: it sets the inputs, disables itself and shows
// this window modeless. The unload calls
// ProtEleLottiForn::DopoGestEleLottiForn exactly once, with True and the
// chosen lot only after a stored duplication or reopening.
#include <cstdint>
#include <memory>
#include <string>

#include "common/FinestraDialogo.h"
#include "platform/dati/GestRecordset.h"
#include "platform/linguaggio/Variant.h"
#include "platform/ui/Form.h"

// What opens the supplier lots and is called back when they go.
class ProtEleLottiForn {
 public:
  virtual ~ProtEleLottiForn() = default;
  virtual void DopoGestEleLottiForn(bool pbOk, const std::string& psLotto, int16_t piNrProgLotto) = 0;
};

class FrmEleLottiForn : public FinestraDialogo {
 public:
  FrmEleLottiForn();
  ~FrmEleLottiForn() override;

  // ---- inputs
  std::string osFornitore, osFornDesc, osArticolo, osArtDesc;
  ProtEleLottiForn* ofrmTest = nullptr;
  std::string osKeySec, osParam;
  double odRisVidVal = 1;
  int16_t oiAbilRW = 1;

  void CaricaLista();
  void ComDuplica_Click();
  void ComAnnulla_Click();
  vb::Variant ovField(int piColIndex, const std::string& psProprieta);
  vb::Variant VerSelez();

  void Form_Load() override;
  void Form_Resize() override;
  void Form_Unload(int& Cancel) override;
  void Click(ui::Controllo& c) override;
  void GotFocus(ui::Controllo& c) override;
  void KeyDown(ui::Controllo& c, int& KeyCode, int Shift) override;
  void KeyPress(ui::Controllo& c, int& KeyAscii) override;

  // ---- state seen by the tests
  bool mbOk = false;
  std::string msLotto;
  int16_t miNrProgLotto = 0;

 private:
  // The members others reach by name (see platform/ui/Membri.h).
  const ui::Membri& MembriPerNome() const override;
  void CreaControlli();
  std::unique_ptr<dati::GestRecordset> mgRiga;
  std::string msKeyRiga;
  bool mbRichiamato = false;
};
