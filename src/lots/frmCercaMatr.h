#pragma once
// "Cerca matricole per articolo": the serials of the line's article whose
// registered movements allow the DDT's operation on the DDT's date (the
// state left by the last movement up to the date allowed before it, the
// first movement after the date allowed after it). The user selects one
// or more (the row selectors, or a click on a row; the row the user stands
// on when none is selected) and confirms: each goes as a serial row of the line into the
// working table, a duplicate is told and skipped. The serial window opens
// it (frmDdtMatr::CercaMatr) and is called back by name with
// "DopoCercaMatr" whenever this window unloads.
//
// The list is one query bound to the grid: the grid reads the rows it
// shows, never the whole list.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/dati/GestRecordset.h"
#include "platform/linguaggio/Date.h"
#include "platform/linguaggio/Variant.h"
#include "platform/ui/Form.h"

namespace ui {
class Griglia;
}

class frmCercaMatr : public ui::Form {
 public:
  frmCercaMatr();

  // ---- set by the opener before the load
  std::string osArticolo, osDescArt, osTipOpe, osMatrGuastoNoScar;
  vb::Date otDataMov;
  std::string osNomeTabIns = "DdtMatrApp", osNomeRegRif = "NumRif";
  int16_t oiAnnoIns = 0;
  int32_t olNumRegIns = 0;
  std::string osRigLiv, osKeySec;
  ui::Form* ofrmTest = nullptr;
  double odRisVidVal = 1;
  int16_t oiAbilRW = 1;

  // The SQL text of the compatible serials.
  std::string PrepSql() const;
  ui::Griglia& dbgMatr() const;
  bool Aggiunte() const { return mbAgg; }

  void comOk_Click();
  void ComAnnulla_Click();
  // A click on a row chooses it when no rows are selected yet; Enter or a
  // double click on a row chooses it too and confirms.
  void dbgMatr_Click();
  void dbgMatr_Scegli();
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;
  void Form_Resize() override;
  void Form_KeyDown(int& KeyCode, int Shift) override;
  void Form_KeyPress(int& KeyAscii) override;
  void Click(ui::Controllo& c) override;
  void DblClick(ui::Controllo& c) override;
  void KeyDown(ui::Controllo& c, int& KeyCode, int Shift) override;

 private:
  // The members others reach by name (see platform/ui/Membri.h).
  const ui::Membri& MembriPerNome() const override;
  void CreaControlli();
  // The row the user stands on; "" without rows.
  std::string RigaCorrente() const;
  bool mbAgg = false;
  std::unique_ptr<dati::GestRecordset> mgRecDat;
  std::string msChiaveRs;
};

// The program's serial chooser.
frmCercaMatr& FrmCercaMatr();
