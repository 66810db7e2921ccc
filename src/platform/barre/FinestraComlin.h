#pragma once
// What a window of rows in a grid driven by its list commands (`ogComlin`)
// does the same way whatever rows it lists: the controls under its toolbar
// `tolComlin` (the grid `dbgRiga` on its data control `DatRiga`, the row
// counter `txtRiga`, the toolbar's images, the timers `timVarie` and
// `timResize`), how the list commands are tied to them, the key and query
// it was set up with, its mode, the state of its load, the pointer of
// "Punta" and "Vai a", the grid's columns by field, and the grid events the
// list commands answer alone. F is the window, derived from this: its
// static Bottoni() are its toolbar's commands, its procedure ButtonComando
// runs one; it still answers itself what depends on its rows (ovField,
// PersColonne...) and on its mode (SetoiAbilRW: what a read-only window
// hides differs from one to another).
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/barre/ComandiLista.h"
#include "platform/barre/ComandiLista_Messaggi.h"
#include "platform/barre/frmImgComPag.h"
#include "platform/linguaggio/MsgBox.h"
#include "platform/linguaggio/Testo.h"
#include "platform/ui/Form.h"
#include "platform/ui/Griglia.h"

namespace barre {

template <class F>
class FinestraComlin : public ui::Form, public ProtFormComlin {
 public:
  // ---- properties
  const std::string& osKeySec() const { return msKeySec; }
  void SetosKeySec(const std::string& v) { msKeySec = v; }
  const std::string& osSql() const { return msSql; }
  void SetosSql(const std::string& v) { msSql = v; }
  int16_t oiNumKey() const { return miNumKey; }
  void SetoiNumKey(int16_t v) { miNumKey = v; }
  int16_t oiAbilRW() const { return miAbilRW; }
  int16_t oiLoadOk() const { return miStatoLoad; }

  // ---- list protocol
  // A column sorts by the field it shows.
  std::string ColToSourceField(int piColIndex) override { return NomeColonna(piColIndex); }
  std::string ovfrmBookmark() const override { return msBookmark; }
  // "Vai a" goes back to the pointer, so it is on only while there is one.
  void SetovfrmBookmark(const std::string& psBookmark) override {
    msBookmark = psBookmark;
    ui::Controllo& tol = C("tolComlin");
    if (tol.HaElem("VaiA")) {
      tol.Elem("VaiA").Enabled = !psBookmark.empty();
      tol.ElementoCambiato();
    }
  }
  void PassaA() {}

  // The list commands, made on first use and kept until the window goes.
  rowlib::ComandiLista& ogComlin() {
    if (!comlin_) comlin_ = std::make_unique<rowlib::ComandiLista>();
    return *comlin_;
  }
  ui::Griglia& dbgRiga() const { return static_cast<ui::Griglia&>(C("dbgRiga")); }

  // ---- grid events the list commands answer alone
  void dbgRiga_Change() { ogComlin().Cambiato(); }
  // A heading sorts the rows by its column; one that cannot be sorted is
  // told, and a failed sort is told the same way.
  void dbgRiga_HeadClick(int ColIndex) {
    int esito = 1;
    try {
      esito = ogComlin().OrdinaColonna(ColIndex, msSql);
    } catch (...) {
      esito = 1;
    }
    if (esito == 1) vb::MsgBox(messaggi::Testo(MsgComandiLista::OrdinamentoImpossibile));
  }
  void dbgRiga_SplitChange() {
    if (comlin_ && comlin_->ColonnaSplit() != 1) comlin_->SplitCambiato();
  }

  void ChiudiFrm() override { Unload(); }
  // The rows read again: the grid formatted anew, then the window's own
  // columns.
  void DatRefresh() override {
    ogComlin().FormatGriglia({.formatoData = "dd/mm/yyyy"});
    PersColonne();
  }

  // The cell editor of the current cell opened with the text in it, or
  // closed with FineModificaCella (nothing written: the text typed is
  // written when the cell is left).
  void ModificaCella(const std::string& psTesto) {
    mbInModifica = true;
    msTestoModifica = psTesto;
  }
  void FineModificaCella() { mbInModifica = false; }

  // A resize lays the window out on the next tick of timResize.
  void Form_Resize() override { ArmaTimer("timResize"); }
  void ButtonClick(ui::Controllo&, const std::string& key) override { Finestra().ButtonComando(key); }

  // Grid column of a field name; -1 when none.
  int Colonna(const std::string& psCampo) const {
    ui::Griglia& g = dbgRiga();
    for (int i = 0; i < g.NumColonne(); ++i)
      if (vb::UgualeTesto(g.Colonna(i).DataField, psCampo)) return i;
    return -1;
  }

 protected:
  // The key's columns and the state of the load before any, as each window
  // starts them.
  FinestraComlin(std::string nome, int16_t piNumKey, int16_t piStatoLoad)
      : ui::Form(std::move(nome)), miNumKey(piNumKey), miStatoLoad(piStatoLoad) {}

  // The field of a grid column; "" for a column the grid does not have.
  std::string NomeColonna(int piCol) const {
    ui::Griglia& g = dbgRiga();
    if (piCol < 0 || piCol >= g.NumColonne()) return {};
    return g.Colonna(piCol).DataField;
  }

  // The controls under the toolbar, made after it: the grid at `plTop`,
  // `plLargh` by `plAlto`, and the row counter at `plTopRiga`.
  void CreaControlliComlin(long plTop, long plLargh, long plAlto, long plTopRiga) {
    auto& dat = Crea<ui::DatiControllo>(ui::Tipo::Data, "DatRiga");
    dat.SetVisible(false);
    auto& dbg = Crea<ui::Griglia>(ui::Tipo::DataGrid, "dbgRiga");
    dbg.Move(0, plTop, plLargh, plAlto);
    auto& riga = Crea(ui::Tipo::TextBox, "txtRiga");
    riga.Move(0, plTopRiga, 1500, 330);
    riga.SetText("99999 / 99999");
    riga.SetAlignment(2);
    riga.SetLocked(true);
    riga.SetTabStop(false);

    Crea(ui::Tipo::ImageList, "ImagePiccole").SetVisible(false);
    Crea(ui::Tipo::ImageList, "ImageGrandi").SetVisible(false);
    for (const char* nome : {"timVarie", "timResize"}) {
      auto& t = Crea(ui::Tipo::Timer, nome);
      t.SetEnabled(false);
      t.SetInterval(1);
    }
  }

  // The list commands tied to the window's toolbar, counter, grid and data
  // control, as the load starts them.
  rowlib::ComandiLista& CollegaComlin() {
    auto& cl = ogComlin();
    cl.Form(*this);
    cl.BarraStrumenti(C("tolComlin"));
    cl.TestoContaRighe(C("txtRiga"));
    cl.Griglia(dbgRiga());
    cl.ControlloDati(static_cast<ui::DatiControllo&>(C("DatRiga")));
    return cl;
  }

  // The toolbar's images (the commands' own, put in once) in the icons'
  // kind `psTipoIcone`; the list of the small ones.
  ui::Controllo& ImmaginiComlin(const std::string& psTipoIcone) {
    ui::Controllo& immagini = C("ImagePiccole");
    if (immagini.NumElementi() == 0)
      for (const Comando& b : F::Bottoni())
        if (!b.separatore) immagini.AggiungiElemento(b.key).Image = frmImgComPag::Immagine(b.key);
    ogComlin().ImpImmagini(psTipoIcone, &immagini, &C("ImageGrandi"));
    return immagini;
  }

  // The rows read under the query and the key's columns, `piColFisse`
  // columns kept still, and the counter shown.
  void RiapriComlin(int16_t piColFisse) {
    auto& cl = ogComlin();
    cl.ImpSql(msSql);
    for (int i = 0; i < miNumKey; ++i) cl.LeggiImpostazioneA(i);
    if (piColFisse > 0) cl.ColonneFisse(piColFisse);
    std::string a, b;
    cl.Riapri(a, b);
    C("txtRiga").SetText(a + " / " + b);
  }

  // The Alt key of a toolbar command (`KeyCode` with Shift 4): the command
  // runs when it is there, visible and on; any command's key is used up
  // all the same, so that the bars' own keys do not answer it. False for a
  // key that is no command's.
  bool TastoComando(int& KeyCode) {
    if (!comlin_) return false;
    const std::string k = comlin_->ComandoDaTasto(KeyCode);
    if (k.empty()) return false;
    KeyCode = 0;
    ui::Controllo& tol = C("tolComlin");
    if (tol.HaElem(k) && tol.Elem(k).Enabled && tol.Elem(k).Visible) Finestra().ButtonComando(k);
    return true;
  }

  // Enter in the cell editor of column `piCol`: it closes, and the text
  // typed is written into the cell when it differs.
  void ConfermaModifica(int piCol) {
    if (!mbInModifica) return;
    mbInModifica = false;
    ui::Griglia& g = dbgRiga();
    if (msTestoModifica != g.TestoCella(piCol)) g.ScriviCella(piCol, vb::Variant(msTestoModifica));
  }

  // The commands of the common bar of a document's grid, then the window's
  // own after a separator.
  static std::vector<Comando> BarraDocumentoCon(std::initializer_list<Comando> propri) {
    std::vector<Comando> b = BarraGrigliaDocumento();
    b.push_back(Separatore("-3"));
    b.insert(b.end(), propri.begin(), propri.end());
    return b;
  }

  // A timer started again from now.
  void ArmaTimer(const char* nome) {
    ui::Controllo& t = C(nome);
    t.SetEnabled(false);
    t.SetEnabled(true);
  }

  std::unique_ptr<rowlib::ComandiLista> comlin_;
  std::string msKeySec, msSql, msBookmark;
  int16_t miNumKey;
  int16_t miAbilRW = 1;
  int16_t miStatoLoad;
  bool mbInModifica = false;
  std::string msTestoModifica;

 private:
  F& Finestra() { return static_cast<F&>(*this); }
};

}  // namespace barre
