#pragma once
// "Selezione quantità lotti": the lot selection list of one document line
// (UtilLotto::CreaListaLottiSel) in a bound grid where the user types, per
// lot, the quantity the line takes from it. Only "Qta_Mov" can be edited;
// everything typed goes straight into the list rows of AppoggioTemp.
//
// Contract with the opener: it builds and preloads the list, sets the
// inputs, disables itself and shows this window modeless. The unload calls
// ProtSelLotti::DopoGestSelLotti exactly once (True only through "&Ok"),
// whatever happens while closing, so that the opener is never left
// disabled; the opener writes the lot rows from the list.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/dati/GestRecordset.h"
#include "platform/linguaggio/Variant.h"
#include "platform/ui/Form.h"

// What opens the lot selection and is called back when it goes.
class ProtSelLotti {
 public:
  virtual ~ProtSelLotti() = default;
  // A header value of the opener by its member name ("osFattDocum",
  // "osMagCausale", ...), as text; "" for a name it does not have.
  virtual std::string DatoTestata(const std::string& psNome) = 0;
  virtual void DopoGestSelLotti(bool& pbOk) = 0;
};

class frmTraccSel : public ui::Form {
 public:
  frmTraccSel();
  ~frmTraccSel() override;

  // ---- inputs
  ProtSelLotti* ofrmTest = nullptr;
  int16_t oiAnno = 0;
  int32_t olNumReg = 0;
  std::string osRigLiv, osDataReg;
  std::string osArticolo, osDescArt, osUm, osDescUm;
  double odQtaTot = 0;
  std::string osNumDecQta;
  std::string osTipoFileTracApp = "da", osFileTraccApp = "DdtRintracciaApp";
  std::string osVisLottiOrd = "D";
  std::string osParam, osKeySec;
  int16_t oiAbilRW = 1;
  int16_t oiNoHelp = 0;
  double odRisVidVal = 1;

  // ---- procedures and commands
  void ImpostaGriglia();
  void Svuota();
  void comOk_Click();
  void ComAnnulla_Click();
  void ComOrdina_Click();
  void ComRielabTutti_Click();
  void ComRielabPrec_Click();
  void dbgLista_DblClick();
  void dbgLista_Error(int DataError, int& Response);

  // ---- events
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;
  void Form_KeyDown(int& KeyCode, int Shift) override;
  void Form_KeyPress(int& KeyAscii) override;
  void Click(ui::Controllo& c) override;
  void DblClick(ui::Controllo& c) override;
  void BeforeColUpdate(ui::Controllo& g, int ColIndex, vb::Variant& OldValue, int& Cancel) override;
  void BeforeUpdate(ui::Controllo& g, int& Cancel) override;
  void AfterUpdate(ui::Controllo& g) override;
  void AfterColUpdate(ui::Controllo& g, int ColIndex) override;

  ui::Controllo& txt(int n) const { return C("txt", n); }
  ui::Controllo& lab(int n) const { return C("lab", n); }

  // ---- state seen by the tests
  double mdQtaMancante = 0;
  bool mbOk = false;

 private:
  // The members others reach by name (see platform/ui/Membri.h).
  const ui::Membri& MembriPerNome() const override;
  void CreaControlli();
  std::string Lista() const;
  std::string Fmt(double pdQta) const;
  bool SalvaInCorso();
  void LasciaInCorso();
  void Rifiutata();
  // The status bar's message.
  void Avviso(const std::string& psTesto);
  double mdQtaPrec = 0;
  std::unique_ptr<dati::GestRecordset> mgLista;
  std::string msKeyLista;
  bool mbRichiamato = false;
};
