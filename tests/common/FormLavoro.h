/*
 * Gives the tests a form whose bars are fakes and whose choices are plain fields. The Flag passed
 * to the constructor decides which toolbars and fakes exist, and the same Flag goes to each
 * framework call the form makes, so the two agree. Form_Load runs the two halves of the load with
 * a hook between them, and the key events go through TastoGiu and then TastoBarra. The framework
 * reaches members through the by-name methods, where the con... switches can hide some of them.
 * Set the fields before calling Load, because Form_Load reads them there.
 */
#pragma once
// A working form as the program writes them, for the framework's tests: its
// members reached by name, its bar components as fakes that write down what
// they were given, and the key handlers of the framework's contract.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/AziendaUtil.h"
#include "platform/barre/Barre.h"
#include "platform/linguaggio/Testo.h"
#include "platform/ui/Form.h"

namespace prova {

// The named values every component keeps.
template <class Base>
class ConValori : public Base {
 public:
  // A name that was never set gives an empty Variant. find is used because operator[] would insert
  // an entry and cannot be called on a const map.
  vb::Variant ovLeggiPar(const std::string& n) const override {
    auto it = valori.find(vb::LCase(n));
    return it == valori.end() ? vb::Variant() : it->second;
  }
  // Lower-cases the name just as the reader does, so "RisVid" and "risvid" share one entry.
  void SetovLeggiPar(const std::string& n, const vb::Variant& v) override { valori[vb::LCase(n)] = v; }
  std::map<std::string, vb::Variant> valori;
};

class BarraFinta : public ConValori<barre::BarraNavigazione> {
 public:
  int oiAbilRW() const override { return abilRW; }
  void SetoiAbilRW(int v) override { abilRW = v; }
  // count is asked first so that looking up an unknown key does not add an empty entry to the map.
  std::string TastoPremuto(int k) override { return acceleratori.count(k) ? acceleratori[k] : ""; }
  int oiFlagOpe() const override { return flagOpe; }
  // The index is ignored: whichever value is asked for, the answer is inSospeso.
  vb::Variant VarDati(int) override { return inSospeso; }
  // -99 is neither of the values 0 and 1 that the load tests expect, so it shows that nothing has
  // been written yet.
  int abilRW = -99;
  int flagOpe = 0;
  std::string inSospeso;
  std::map<int, std::string> acceleratori;
};

class PaginaFinta : public ConValori<barre::PaginaRighe> {
 public:
  int oiAbilRW() const override { return abilRW; }
  void SetoiAbilRW(int v) override { abilRW = v; }
  std::string TastoPremuto(int k) override { return acceleratori.count(k) ? acceleratori[k] : ""; }
  // Both values are text, so a test can also hand over an empty current row.
  void RecCorrSuTot(std::string& c, std::string& t) override {
    c = corrente;
    t = totale;
  }
  int abilRW = -99;
  std::string corrente = "3", totale = "12";
  std::map<int, std::string> acceleratori;
};

class ListaFinta : public ConValori<barre::PaginaLista> {
 public:
  std::string TastoPremuto(int k) override { return acceleratori.count(k) ? acceleratori[k] : ""; }
  std::map<int, std::string> acceleratori;
};

class ComandiFinti : public ConValori<barre::ComandiLista> {};

// The bar flags the form was built with, passed the same to every step.
struct Flag {
  // -1 switches a bar on and 0 leaves it off. Tests fill the fields by position, so their order
  // matters: Flag{-1, 0, -1, 0} means comPag and linPag.
  int comPag = 0, comlin = 0, linPag = 0, lisPag = 0;
};

// The keys as a form with the bar flags `flag` passes them on from its
// Form_KeyDown: first to GestKeyDown ...
inline int TastoGiu(int& tasto, int shift, ui::Form& f, const Flag& flag, bool invioAncheGriglia = false,
                    bool verifMultiLine = false) {
  // A result above 0 means the key was handled, and Form_KeyDown then stops there.
  return AziendaUtil::GestKeyDown({.piKeyCode = tasto, .piShift = shift, .pgForm = f, .piComPag = flag.comPag,
                                   .piComlin = flag.comlin, .piLinPag = flag.linPag, .piRis1 = 0,
                                   .piLisPag = flag.lisPag, .piRis2 = 0, .pbInvioAncheGriglia = invioAncheGriglia,
                                   .pbVerifMultiLine = verifMultiLine});
}

// ... then, when it did not handle them, to the command bars.
inline int TastoBarra(int& tasto, int shift, ui::Form& f, const Flag& flag, std::string& t, std::string& ta,
                      bool ricercaDopoSalva) {
  // t and ta are strings owned by the caller. Form_KeyDown passes two fresh empty ones for each
  // key and does not read them afterwards.
  return AziendaUtil::GestTastiBarra({.piKeyCode = tasto, .piShift = shift, .pgForm = f, .piComPag = flag.comPag,
                                      .piComlin = flag.comlin, .piLinPag = flag.linPag, .piRis1 = 0,
                                      .piLisPag = flag.lisPag, .piRis2 = 0, .piRis3 = 0, .psTasto = t, .psTastoAlt = ta,
                                      .pbRicercaDopoSalva = ricercaDopoSalva});
}

class FormLavoro : public ui::Form {
 public:
  // The text boxes 10, 20 and 30 get tab positions 0, 1 and 2 from i / 10 - 1, and cmdOk follows
  // with 3. txtRiga takes 10, which keeps it behind them all. A bar whose flag is not -1 gets no
  // toolbar, and its pointer stays null.
  explicit FormLavoro(Flag flag = {}, const std::string& nome = "frmProva") : ui::Form(nome), flag_(flag) {
    SetCaption("Prova");
    for (int i : {10, 20, 30}) {
      auto& t = Crea(ui::Tipo::TextBox, "txt", i);
      t.SetTabIndex(i / 10 - 1);
    }
    Crea(ui::Tipo::Label, "lab", 10).SetCaption("&Cliente");
    Crea(ui::Tipo::CommandButton, "cmdOk").SetTabIndex(3);
    if (flag.comPag == -1) {
      auto& t = Crea(ui::Tipo::Toolbar, "tolComPag");
      for (const char* k : {"Precedente", "Successivo", "Inizio", "Fine", "Ricerca", "Salva", "Nuovo"})
        t.AggiungiElemento(k);
      ogComPag = std::make_unique<BarraFinta>();
    }
    if (flag.linPag == -1) {
      auto& t = Crea(ui::Tipo::Toolbar, "tolLinPag");
      for (const char* k : {"PageUp", "PageDown", "Precedente", "Successiva", "Elimina"}) t.AggiungiElemento(k);
      Crea(ui::Tipo::TextBox, "txtRiga").SetTabIndex(10);
      ogLinPag = std::make_unique<PaginaFinta>();
    }
    if (flag.lisPag == -1) {
      auto& t = Crea(ui::Tipo::Toolbar, "tolComlin");
      for (const char* k : {"Precedente", "Successiva", "Stampa"}) t.AggiungiElemento(k);
      ogLisPag = std::make_unique<ListaFinta>();
    }
    // Either flag is enough here, so a form with just the list page has its list commands too.
    if (flag.lisPag == -1 || flag.comlin == -1) ogComlin = std::make_unique<ComandiFinti>();
  }

  // ---- the framework's contract
  void Form_Load() override {
    // The hook between the two calls sees the form after the first half and before the second.
    // Both calls must get the same flags, noSplash and risVid, since they are two halves of one
    // load.
    AziendaUtil::CaricaFormPri(*this, flag_.comPag, flag_.comlin, flag_.linPag, 0, flag_.lisPag, 0, abilRO, noSplash,
                               risVid, "");
    if (duranteCaricamento) duranteCaricamento();
    AziendaUtil::CaricaFormDop(*this, flag_.comPag, flag_.comlin, flag_.linPag, 0, flag_.lisPag, 0, noSplash, risVid,
                               altriCtl);
  }
  void Form_KeyDown(int& KeyCode, int Shift) override {
    if (TastoGiu(KeyCode, Shift, *this, flag_, invioAncheGriglia, verifMultiLine) > 0) return;
    std::string tasto, tastoAlt;
    TastoBarra(KeyCode, Shift, *this, flag_, tasto, tastoAlt, ricercaDopoSalva);
  }
  // The result is written back through the reference, so the caller sees the character that
  // GestKeyPress returned.
  void Form_KeyPress(int& KeyAscii) override {
    KeyAscii = AziendaUtil::GestKeyPress({.piKeyAscii = KeyAscii, .pgForm = *this, .piComPag = flag_.comPag,
                                          .piComlin = flag_.comlin, .piLinPag = flag_.linPag,
                                          .piLisPag = flag_.lisPag});
  }
  void GotFocus(ui::Controllo& c) override {
    if (c.tipo() == ui::Tipo::TextBox && colora) AziendaUtil::ColoraGotFocus(c, 0);
  }
  void LostFocus(ui::Controllo& c) override {
    if (c.tipo() == ui::Tipo::TextBox && colora) AziendaUtil::ColoraLostFocus(c, 0);
  }

  // ---- public members by name
  vb::Variant ChiamaPerNome(const std::string& nome, std::vector<vb::Variant>& a) override {
    // The command is recorded before the hook runs, so dopoComando already finds it in comandi.
    // at() throws if the caller passes no argument.
    if (vb::UgualeTesto(nome, "ButtonComando")) {
      comandi.push_back(a.at(0).ToString());
      if (dopoComando) dopoComando(comandi.back());
      return {};
    }
    if (vb::UgualeTesto(nome, "txt_KeyUp")) {
      // Joins the three arguments into one string that a test can compare whole: 10, 13 and 0
      // become "10/13/0".
      keyUp.push_back(std::to_string(a.at(0).ToInt()) + "/" + std::to_string(a.at(1).ToInt()) + "/" +
                      std::to_string(a.at(2).ToInt()));
      return {};
    }
    return ui::Form::ChiamaPerNome(nome, a);
  }
  vb::Variant LeggiPerNome(const std::string& nome) override {
    // With its switch off, a member is treated as if the form had not declared it and the request
    // goes on to ui::Form. odRisVidVal has no switch and is answered in any case. The casts hand
    // the values over as 16 bits, the width of a VB Integer.
    if (vb::UgualeTesto(nome, "osParam") && conParam) return osParam;
    if (vb::UgualeTesto(nome, "oiAbilRW") && conParam) return static_cast<int16_t>(oiAbilRW);
    if (vb::UgualeTesto(nome, "osKeySec") && conChiavi) return osKeySec;
    if (vb::UgualeTesto(nome, "osRisVidKey") && conChiavi) return osRisVidKey;
    if (vb::UgualeTesto(nome, "odRisVidVal")) return odRisVidVal;
    if (vb::UgualeTesto(nome, "oiNoHelp") && conNoHelp) return static_cast<int16_t>(oiNoHelp);
    return ui::Form::LeggiPerNome(nome);
  }
  void ScriviPerNome(const std::string& nome, const vb::Variant& v) override {
    // Just these three members can be written by name here. osParam, osKeySec and osRisVidKey have
    // no branch, so a test sets those fields directly.
    if (vb::UgualeTesto(nome, "oiAbilRW") && conParam) oiAbilRW = v.ToInt();
    else if (vb::UgualeTesto(nome, "odRisVidVal")) odRisVidVal = v.ToDouble();
    else if (vb::UgualeTesto(nome, "oiNoHelp") && conNoHelp) oiNoHelp = v.ToInt();
    else ui::Form::ScriviPerNome(nome, v);
  }
  ui::Oggetto* OggettoPerNome(const std::string& nome) override {
    // A bar that was not created is not answered with null; the request goes on to ui::Form. The
    // form keeps ownership of the object it returns, so the pointer is good only while the form
    // lives.
    if (vb::UgualeTesto(nome, "ogComPag") && ogComPag) return ogComPag.get();
    if (vb::UgualeTesto(nome, "ogLinPag") && ogLinPag) return ogLinPag.get();
    if (vb::UgualeTesto(nome, "ogLisPag") && ogLisPag) return ogLisPag.get();
    if (vb::UgualeTesto(nome, "ogComlin") && ogComlin) return ogComlin.get();
    return ui::Form::OggettoPerNome(nome);
  }

  // What the form chooses.
  int abilRO = 0, noSplash = -1, risVid = 0;
  bool invioAncheGriglia = false, verifMultiLine = true, ricercaDopoSalva = true, colora = false;
  bool conParam = true, conChiavi = true, conNoHelp = false;
  std::vector<vb::Variant> altriCtl;
  // May be left empty, since Form_Load tests it before the call.
  std::function<void()> duranteCaricamento;
  std::function<void(const std::string&)> dopoComando;

  // Its members.
  std::string osParam, osKeySec, osRisVidKey;
  int oiAbilRW = -99, oiNoHelp = 0;
  double odRisVidVal = 0;
  std::unique_ptr<BarraFinta> ogComPag;
  std::unique_ptr<PaginaFinta> ogLinPag;
  std::unique_ptr<ListaFinta> ogLisPag;
  std::unique_ptr<ComandiFinti> ogComlin;

  std::vector<std::string> comandi, keyUp;

 private:
  // Private and set once by the constructor, because changing it later would no longer match the
  // toolbars and fakes already built.
  Flag flag_;
};

}  // namespace prova
