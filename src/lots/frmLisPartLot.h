#pragma once
// "Lista partite / lotto": the batch/lot pairs of an article carried by the
// warehouse movements of a year into a warehouse (MovMagDett.DescPers1 and
// DescPers3), listed once each for the current user in AppoggioTemp under
// "DDT-CercaPartLot". The opener sets the inputs and ofrmTest, disables
// itself and shows the list modeless; the unload calls "DopoCercaPartita"
// by name on ofrmTest with the choice (osPartita, osLotto).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/FinestraDialogo.h"
#include "platform/dati/GestRecordset.h"
#include "platform/linguaggio/Variant.h"
#include "platform/ui/Form.h"

class frmLisPartLot : public FinestraDialogo {
 public:
  frmLisPartLot();

  int16_t oiAnno = 0;
  std::string osArticolo, osDescArt, osMagazzino, osKeySec;
  ui::Form* ofrmTest = nullptr;
  std::string osPartita, osLotto;
  double odRisVidVal = 1;
  int16_t oiAbilRW = 1;

  static constexpr const char* kIdProgramma = "DDT-CercaPartLot";
  void ImpostaGriglia();
  void comOk_Click();
  void ComAnnulla_Click();

  void Form_Load() override;
  void Form_Unload(int& Cancel) override;
  void Click(ui::Controllo& c) override;
  void DblClick(ui::Controllo& c) override;

  bool mbOk = false;

 private:
  // The members others reach by name (see platform/ui/Membri.h).
  const ui::Membri& MembriPerNome() const override;
  void CreaControlli();
  std::unique_ptr<dati::GestRecordset> mgRecDat;
  std::string msRecDat;
};
