#pragma once
// "Matricole per articolo": the serial numbers of one article line of a DDT,
// rows of the working table DdtMatrApp under the DDT's Anno and NumRif and
// the line's RigLiv, in a grid bound to its data control and edited in
// place. The line window opens it (frmDDTDett::GestMatricole): it sets the
// members below, disables itself and calls TabellaStd, which shows the
// window; closing the window calls back `DopoGestMatricole` by name on
// `ofrmTest`.
//
// The list commands `ogComlin` carry out the toolbar; the window adds the
// serial rules: a row is stored only once VerifUpdate accepted it (empty
// serial refused, a serial known under another article refused or asked,
// a state that does not fit the serial's previous and next registered
// movement asked), and a stored row always takes the DDT's year, number,
// line key and state letter. "MostraStato" tells the serial's previous and
// next movement; "CercaMatr" opens the chooser frmCercaMatr.
//
// The procedures are split into files by concern:
//   frmDdtMatr.cpp          controls, load, unload, list protocol, commands,
//                           keys, grid events, the chooser
//   frmDdtMatr_Verifica.cpp the row check against the movement history
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/barre/ComandiLista.h"
#include "platform/barre/FinestraComlin.h"
#include "platform/linguaggio/Date.h"
#include "platform/linguaggio/Variant.h"
#include "platform/ui/Form.h"

class frmDdtMatr : public barre::FinestraComlin<frmDdtMatr> {
 public:
  frmDdtMatr();
  ~frmDdtMatr() override;

  // ---- set by the opener before TabellaStd
  std::string osParam, osRigLiv, osArticolo, osDescArt, osUm, osDescUm;
  std::string osFileMatrApp = "DdtMatrApp";
  std::string osTipOpe, osMatrUnica, osMatrSegnTipOpe, osMatrGuastoNoScar;
  int16_t oiAnnoMov = 0;
  int32_t olNumReg = 0;  // never set here: no registered movement to leave out
  vb::Date otDataMov;
  ui::Form* ofrmTest = nullptr;
  std::string osCaption;
  int16_t oiColFisse = 0;
  std::string osKeyLancia, osKeySecLancia, osParamLancia;

  // ---- properties (the others are FinestraComlin's)
  // Read-only hides the chooser's button as well.
  void SetoiAbilRW(int16_t v);
  // oiLoadOk: 0 before the load, -1 from its start and after a failed one,
  // 1 loaded.

  // ---- list protocol
  vb::Variant ovField(int piColIndex, const std::string& psProprieta) override;
  void PersColonne() override;
  void MenuFrm() override;
  int oiStaAtt() const override;
  void SetoiStaAtt(int piStaAtt) override;

  // Builds the query of the line's serials and, with pbAbilita, shows the
  // window (its load runs then); a failed load calls the opener back.
  void TabellaStd(const std::string& psNomeLin, const std::string& psTabella, int16_t piNumKey = 1,
                  bool pbAbilita = true, bool pbSql = false);
  // The toolbar's commands, in order: the common bar of a document's grid,
  // the serials' state and their search.
  static const std::vector<barre::Comando>& Bottoni();
  void ButtonComando(const std::string& psKey);

  // ---- the chooser
  void CercaMatr();
  void DopoCercaMatr(bool pbAgg);

  // ---- the row check (frmDdtMatr_Verifica.cpp)
  bool VerifUpdate();
  bool CercaAltroArt(const std::string& psMatr, std::string& psArt);
  // The serial as the warehouse's movements, or else the DDTs, write it
  // (its letters may differ from the typed ones); "" when none knows it.
  static std::string MatricolaNota(const std::string& psMatr);
  // The serial a row stores: a serial the warehouse knows, typed or read in
  // other letters or with blanks around it, is that serial and takes the
  // warehouse's spelling (which its paper prints); any other as given.
  static std::string MatricolaDaScrivere(const std::string& psMatr);
  // The serial's previous (on or before otDataMov) and next movement for
  // the line's article; the outputs of a movement not found are untouched.
  void CercaStati(const std::string& psMatricola, bool& pbTrovPrec, std::string& psStatoPrec, vb::Date& ptDataPrec,
                  int32_t& plNumRegPrec, bool& pbTrovSucc, std::string& psStatoSucc, vb::Date& ptDataSucc,
                  int32_t& plNumRegSucc);
  bool DatiValidi(int piColIndex, bool pbSoloDecod, bool pbAggDati);
  vb::Variant DecodHelp(int piColIndex, int piKeyCode) { (void)piColIndex, (void)piKeyCode; return {}; }
  // The text of "MostraStato" for a serial.
  std::string TestoStato(const std::string& psMatricola);

  // ---- grid events the grid model does not fire itself
  void dbgRiga_KeyDown(int& KeyCode, int Shift);
  void dbgRiga_BeforeDelete(int& Cancel);
  void dbgRiga_AfterDelete();
  void dbgRiga_BeforeColEdit(int ColIndex, int KeyAscii, int& Cancel);
  void dbgRiga_Error(int DataError, int& Response);

  bool ComandiAbilitati() const { return mbAggAbil; }
  ui::Controllo& txt(int n) const { return C("txt", n); }
  ui::Controllo& lab(int n) const { return C("lab", n); }

  // ---- form events
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;
  void Form_KeyDown(int& KeyCode, int Shift) override;
  void Form_KeyPress(int& KeyAscii) override;
  void Timer(ui::Controllo& c) override;
  void KeyDown(ui::Controllo& c, int& KeyCode, int Shift) override;
  void Change(ui::Controllo& c) override;
  // ---- grid events the grid model fires: the cell and row checks
  void BeforeColUpdate(ui::Controllo& g, int ColIndex, vb::Variant& OldValue, int& Cancel) override;
  void AfterColUpdate(ui::Controllo& g, int ColIndex) override;
  void BeforeUpdate(ui::Controllo& g, int& Cancel) override;
  void RowColChange(ui::Controllo& g, const vb::Variant& LastRow, int LastCol) override;

 private:
  // The members others reach by name (see platform/ui/Membri.h).
  const ui::Membri& MembriPerNome() const override;
  void CreaControlli();
  // The serial of the current row as the checks see it.
  std::string MatricolaCorrente() const;
  bool RigaInSospeso() const;
  void Messaggio(const std::string& psTesto) const;

  std::string msCaptionLoad;
  bool mbAggAbil = true;
  std::string msComando;
  bool mbInDecod = false;
  int16_t miTimAzione = 0;
  bool mbErrNonSegnal = false;
  int miFlagRigaCol = 0;
  int16_t miInVerifica = 0;
};

// The program's serial window.
frmDdtMatr& FrmDdtMatr();
