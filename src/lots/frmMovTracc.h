#pragma once
// "Dati tracciabilità": the lot rows of one document line, edited in the
// working table `osFileTraccApp` through the line page `ogLinPag`, with the
// master data of the lot of the current row.
//
// Contract with the opener: every public input is set before Load; the
// opener disables itself and shows this window modeless. The window goes
// only through its unload, which checks the lot total against the line
// quantity and a mandatory traceability and then calls the opener back
// (ProtApreTracc::DopoGestTracc) exactly once, also when the closing met
// an error, so that the opener is never left disabled.
//
// The row save and delete are each one transaction, begun by the before
// hook (10, 17) and ended by the after hook (10, 17): the lot row, the
// `Lotti` record of a load and the lot states go together or not at all.
//
// Procedures by concern:
//   frmMovTracc_Carica.cpp   controls, load, proposal, timer, keys, unload
//   frmMovTracc_Righe.cpp    row hooks, commands, grid query and columns
//   frmMovTracc_Lotto.cpp    field entry, decoding, lot master, checks
//   frmMovTracc_Decod.cpp    the row's lot key brought in line with the lot
//                            master, class proposals of a new lot
//   frmMovTracc_SelLotti.cpp the lot selection and supplier-lot duplication
//                            windows it opens, and their callbacks
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/barre/DefCampo.h"
#include "platform/barre/PaginaRighe.h"
#include "platform/linguaggio/Variant.h"
#include "platform/ui/Form.h"

// What opens the traceability window and is called back when it goes.
class ProtApreTracc {
 public:
  virtual ~ProtApreTracc() = default;
  virtual void DopoGestTracc() = 0;
};

class frmMovTracc : public ui::Form, public barre::ProtFormLinPag {
 public:
  frmMovTracc();
  ~frmMovTracc() override;

  // ---- inputs
  std::string osKeySec, osParam;
  int16_t oiAbilRW = 1;
  ProtApreTracc* ofrmTest = nullptr;
  std::string osAnno, osNumReg, osDataReg, osFattDocum, osLabFattDocum, osPreDoc, osNumDoc, osDataDoc;
  std::string osMagCausale, osLabMagCausale, osTipoMovim, osVersoMovim, osSegnoMovim;
  std::string osListino, osListIvato, osMoneta, osCambio;
  std::string osUnitaDa, osLabUnitaDa, osUnitaA, osLabUnitaA;
  std::string osRigLiv, osArticolo, osDescArt, osUm, osDescUm;
  double odQtaTot = 0;
  std::string osNumDecQta;
  std::string osFileTracc = "DdtRintraccia", osFileTraccApp = "DdtRintracciaApp", osTipoFileTracApp = "da";
  bool obTracQtaDivBloc = false;
  int16_t oiTracQtaVer = 1;
  std::string osModVisLotti = "P", osVisLottiOrd = "D";
  bool obVisLottiScad = true;
  std::string osFlagGestRintraccia;
  std::string osLottoTipOpe;
  std::string osMagaScar, osMagaCar;
  std::string osGruppoCliForn, osMastroCliForn, osContoCliForn;
  std::string osCausProv, osCausDest, osNascondiLottoProd;
  int16_t oiDistBase = 0;

  // ---- the line page, created on first use, released by the unload
  barre::gridlib::PaginaRighe& ogLinPag();
  // The field table of the lot rows, one row per field, in the order the
  // page is told them.
  std::vector<barre::gridlib::DefCampo> TabellaCampi() const;
  bool HaPagina() const { return mpLinPag != nullptr; }

  // ---- line-page protocol
  barre::Risposta PersLPaPri(barre::OperazioneRighe piOper, vb::Variant& pvRit, std::vector<vb::Variant>& pvArray) override;
  barre::Risposta PersLPaDop(barre::OperazioneRighe piOper, vb::Variant& pvRit, std::vector<vb::Variant>& pvArray) override;
  // "Cancella", before its question: a lot the deletion would leave short
  // refuses it whatever the answer, so the user is told and not asked.
  barre::Risposta CancellaAmmessa() override;
  vb::Variant ovField(int piColIndex, const std::string& psProprieta) override;
  std::string ovfrmBookmark() const override { return msBookmark; }
  void SetovfrmBookmark(const std::string& psBookmark) override;
  void DatRefresh() override;
  void PersColonne() override;
  void ChiudiFrm() override;
  void MenuFrm() override;

  // ---- commands and smaller procedures
  std::string ButtonComando(const std::string& psKey);
  std::string PrepSql() const;
  void PrepCarScar(bool pbFocus);
  bool QtaDiversa();
  void AnnullaIns();
  vb::Variant ButtonNuovo();
  void ComHlp_Click(int Index);
  void ComGenera_Click();
  bool GestSelLotti(bool pbPrep);

  // ---- lot work of the rows
  void DecodLotto(bool pbVariato, bool pbDecodDaTxtLotto, bool pbChiuso, bool pbFaiHelp);
  void DecodTabDec(int piCampo, const std::string& psChiaveTab, bool pbFaiHelp);
  bool SalvaLotto();
  int16_t ContrLottoQta(const std::string& psTipoOpe);
  // The delete check of the rows about to go, inside the deletion's
  // transaction: the lots' stock, and the state of each lot that passes.
  int16_t DettNonCanc(std::string& psTesto);

  // ---- lot selection and supplier lots
  // Called back by "Selezione quantità lotti" while it unloads: enables this
  // window again and, with pbOk, writes the chosen lots as the line's rows
  // (one transaction) and reads the rows again.
  void DopoGestSelLotti(bool& pbOk);
  // "Dupl." of the lot panel: the open lots of the row's supplier, to copy
  // one onto the line's article (FrmEleLottiForn).
  void GestEleLottiForn();
  void DopoGestEleLottiForn(bool pbOk, const std::string& psLotto, int16_t piNrProgLotto);
  // A header member by its name, as the windows opened from here read it.
  std::string DatoTestata(const std::string& psNome) const;
  class frmTraccSel* FormSel() const { return mfrmSel.get(); }
  class FrmEleLottiForn* FormEleForn() const { return mfrmEleForn.get(); }
  // What the last writing of the selection answered (false: nothing written).
  bool mbSelScritta = false;

  // ---- events
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;
  void Form_KeyDown(int& KeyCode, int Shift) override;
  void Form_KeyPress(int& KeyAscii) override;
  void Form_Resize() override;
  void timLinPag_Timer();
  void txt_GotFocus(int Index);
  void txt_LostFocus(int Index);
  void txt_KeyUp(int Index, int KeyCode, int Shift);
  void Click(ui::Controllo& c) override;
  void GotFocus(ui::Controllo& c) override;
  void LostFocus(ui::Controllo& c) override;
  void KeyUp(ui::Controllo& c, int& KeyCode, int Shift) override;
  void Timer(ui::Controllo& c) override;
  void ButtonClick(ui::Controllo& barra, const std::string& key) override;
  void RowColChange(ui::Controllo& g, const vb::Variant& LastRow, int LastCol) override;
  void SelChange(ui::Controllo& g, int& Cancel) override;

  ui::Controllo& txt(int n) const { return C("txt", n); }
  ui::Controllo& lab(int n) const { return C("lab", n); }
  // The first field of a row: the lot for a load, the supplier otherwise.
  ui::Controllo& PrimoCampo() const;

  // ---- decoding and produced lots
  // The classes of the article that propose the four codes of a new lot:
  // a comma list whose items 1 to 4 (category, treatment, packaging,
  // species) name a class 1 to 5; empty or out of range: no proposal.
  void SetosDefParDaClassi(const std::string& psDefParDaClassi);
  // The article's five class attributes, in order.
  void SetosArtClassi(const std::vector<std::string>& pvArtClassi);
  void DecodLottoProd(bool pbVariato, bool pbDecodDaTxtLotto, bool pbChiuso, bool pbFaiHelp);
  // Is the typed progressive free among the load rows of the lot code?
  // With pbAggNum, a taken one is replaced by the highest plus one and the
  // user told. Errors reach the caller.
  bool VerifCarLotto(bool pbAggNum);
  bool VerCambioLotto(int piIndex) const;
  void ComCopiaProd_Click();
  void ComIncollaProd_Click();
  // The produced-lot block copied by "Copia", kept for the whole program
  // so that it can be pasted into another line's window.
  static std::string gsCopiaArtProd, gsCopiaFornProd, gsCopiaLottoProd;
  static int16_t giCopiaNrProd;

  // ---- state seen by the tests
  int16_t miAzioneTimer = 0;
  int16_t miNuovoDopoSalva = 0;
  int16_t miCampoSospeso = -1;
  std::string msStatoLotto;
  bool mbTransAperta = false;
  bool mbInChiusura = false;

 private:
  // A dialog of the lots shown over this window, which stays disabled while
  // it is open; an error showing it, or a dialog that did not load, enables
  // this window again. True when the dialog is open.
  bool MostraDialogo(ui::Form& f);
  // Back from such a dialog: this window enabled and shown again, the
  // keyboard on the control that had it before the dialog.
  void RiprendiDaDialogo();
  ui::Controllo* mpFuocoDialogo = nullptr;
  // The members others reach by name (see platform/ui/Membri.h).
  const ui::Membri& MembriPerNome() const override;
  void Controlli();
  void DefinisciCampi();
  void PropostaLotti();
  void ChiudiTrans(bool pbConferma);
  // The deletion's rows: miRigLivCanc is the line of the one row going, or
  // 0 when several rows are selected.
  void SegnaRigheCanc();
  // The stock check of DettNonCanc over the rows going; with pbAggStato
  // each lot that passes also gets its state as it will be without them.
  int16_t VerifCancRighe(std::string& psTesto, bool pbAggStato);
  // A deletion refused by the check: the reason told, nothing pending.
  barre::Risposta RifiutaCanc(int16_t piEsito, const std::string& psTesto);
  // The line's lot total in the working table; an empty sum is 0.
  double TotaleLotti();
  std::string LitAnno() const;
  std::string LitNum() const;
  std::string LitRiga() const;
  // The status bar's message, about box piCampo when one is named: that
  // one goes when the box is right again (StatoCampoGiusto), and only then.
  void Stato(const std::string& psTesto, int piCampo = -1);
  void StatoCampoGiusto(int piCampo);
  // A key that would change the text of a box that takes none (locked):
  // the status bar says why; true when it was such a key.
  bool NonScrivibile(int KeyCode, int KeyAscii);
  int miCampoStato = -1;
  // A row clicked while the panel's row holds changes (a new row typed, a
  // stored one edited), seen once the click's event is over (the timer's
  // tick, or the next command): the grid goes back to the panel's row and
  // the page leaves it as "Vai a" does, asking about the changes, for the
  // row clicked. Its answer: "" once on the row clicked (or nothing was
  // pending), else why the panel's row stays.
  std::string RigaCliccata();
  // A click is pending (and forgotten): the grid is still on the row
  // clicked while the panel shows another row with changes.
  bool ClicInSospeso();
  // The grid back on the panel's row.
  void TornaARigaPannello();
  bool mbRigaCliccata = false, mbSenzaEventiGriglia = false;
  std::string msRigaCliccataDa, msRigaCliccata;
  // The control that had the keyboard last, given it back when a click
  // lands on the document's panel.
  ui::Controllo* mpFuocoPrima = nullptr;

  // The page released by the unload lives on until the next load: the
  // unload may run from inside one of its own commands ("Chiudi").
  std::unique_ptr<barre::gridlib::PaginaRighe> mpLinPag, mpLinPagChiusa;
  std::map<int, std::string> msValIni;
  std::string msSqlRighe, msNomeCtrlAttivo, msBookmark;
  std::string msChiaveBase;
  int16_t miChiaveBaseLun = 0;
  bool mbChiavePerArt = true;
  bool mbChiudiDaPagina = false;
  int32_t miRigLivCanc = 0;
  int miRigaColStato = 0;
  bool mbRichiamato = false;

  // ---- lot selection and supplier lots (state)
  // The windows opened from here, kept until the next opening: each calls
  // back from inside its own unload.
  class Ritorni;
  std::shared_ptr<Ritorni> mpRitorni;
  std::shared_ptr<class frmTraccSel> mfrmSel, mfrmSelChiusa;
  std::shared_ptr<class FrmEleLottiForn> mfrmEleForn, mfrmEleFornChiusa;
  // ---- decoding and produced lots (state)
  std::array<int16_t, 5> miDefParDaClassi{};  // entries 1 to 4
  std::array<std::string, 6> msArtClassi{};   // entries 1 to 5
  void OrigineLotto();
  void MostraProd(bool pbVisibile);
};
