#pragma once
// The program's one message window: notices, questions and choices with one
// to three buttons (msgCom) and errors (MsgErrfrm). It sizes itself to the
// text and the buttons within a share of the screen width, and turns to a
// scrolling read-only text box when the text is too tall for the screen.
// Callers always use the default instance through the static members; it is
// created, shown modally and released within each call.
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

#include "common/Comuni_Messaggi.h"
#include "common/DidascaliaMsg.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/TestiMessaggi.h"
#include "platform/linguaggio/Variant.h"
#include "platform/ui/Form.h"

// How a message window is shown beyond its text and buttons. Every member's
// default is the usual window; a caller names only what it changes:
// msgCom(testo, ok, annulla, {.comDefault = 2}).
struct OpzioniMsg {
  // The window's caption (the program's title when missing).
  DidascaliaMsg titolo = vb::Missing;
  // The widest the window may get, in percent of the screen width.
  int largForm = 80;
  // Play the configured signal first.
  bool suona = false;
  // Room kept beside the text (twips, both sides together).
  int latiForm = 600;
  // Font size of the text (the window's own when missing).
  vb::Variant fontSize = vb::Missing;
  // The button that holds the focus first (1 when out of range).
  int comDefault = 1;
  // Width of every button in twips (sized to its caption when missing).
  vb::Variant widthCom = vb::Missing;
  // Always show the text in the scrolling box.
  bool sempreTxt = false;
};

// Conferma's buttons, title and default button by name, in its order: a
// yes/no question whose "no" holds the focus names that alone,
// Conferma(testo, {.comDefault = 2}).
struct OpzConferma {
  std::string si = messaggi::Testo(MsgComuni::ComBoxSi);
  std::string no = messaggi::Testo(MsgComuni::ComBoxNo);
  DidascaliaMsg titolo = vb::Missing;
  int comDefault = 1;
};

// MsgErrfrm's texts before and after the error line and its title by name,
// in its order: MsgErrfrm(e, OpzMsgErr{.aggDop = testo}) (a text alone with
// the type: bare braces could also make the text before).
struct OpzMsgErr {
  std::string aggPri = {};
  std::string aggDop = {};
  DidascaliaMsg titolo = vb::Missing;
};

class frmMsgCom : public ui::Form {
 public:
  // The answer of msgCom when nothing was shown because the window was
  // already open (a timer or a menu command asked while it waited). It is no
  // answer: above all not a "yes".
  static constexpr int kNessunaRisposta = 0;

  frmMsgCom();

  // Shows `psLabel` with the buttons psCom1, pvCom2, pvCom3 (captions with
  // "&" access keys; a button is left out when its caption is vb::Missing,
  // and pvCom3 counts only with pvCom2) and answers the number of the button
  // pressed, 1 to 3.
  //
  // It answers kNessunaRisposta (0) at once, showing nothing, when the
  // window is already open; also when the window was closed without a
  // button. A caller that reads an answer as consent must test for the
  // button it means (== 1), never for "not the refusal" (!= 2): the 0 would
  // pass for a yes. Conferma does this for yes/no questions.
  //
  // The rest of the window (title, sizes, default button...) as
  // `opzioni` asks (OpzioniMsg). A question names all its buttons, the
  // first one too; a notice with the usual single "&Ok" names none (the
  // overload below).
  //
  // With one or two buttons Enter presses button 1 (or the button holding the
  // focus) and with two Esc presses button 2; with three neither key has a
  // default. Errors while laying out reach the caller.
  //
  // The captions (pvCom2, pvCom3, the title) take texts only: a number slid
  // into one of them by a missing argument does not compile (DidascaliaMsg).
  // Whatever the caller asks, the window is never narrower than its text:
  // a width out of 1 to 100 counts as the usual 80, one below a quarter of
  // the screen as a quarter, and the window widens until the longest word
  // of the text fits on a line (when the screen can hold it).
  static int msgCom(const std::string& psLabel, const std::string& psCom1,
                    const DidascaliaMsg& pvCom2 = vb::Missing, const DidascaliaMsg& pvCom3 = vb::Missing,
                    const OpzioniMsg& opzioni = {}) {
    return Mostra(psLabel, psCom1, pvCom2, pvCom3, opzioni);
  }
  // The same with the usual single "&Ok", or with two buttons, and the
  // window's options: a caller names the buttons it has and no more. Options
  // that name one text alone are written with their type,
  // msgCom(testo, OpzioniMsg{.titolo = "Guida"}): bare braces could also
  // make the first button's caption.
  static int msgCom(const std::string& psLabel, const OpzioniMsg& opzioni = {}) {
    return Mostra(psLabel, messaggi::Testo(MsgComuni::ComBoxOk), vb::Missing, vb::Missing, opzioni);
  }
  static int msgCom(const std::string& psLabel, const std::string& psCom1, const DidascaliaMsg& pvCom2,
                    const OpzioniMsg& opzioni) {
    return Mostra(psLabel, psCom1, pvCom2, vb::Missing, opzioni);
  }

  // While a collector is set, a notice of msgCom with a single button is
  // handed to it instead of shown, and answers 1 (its only button): a batch
  // that reports its records' notices together sets one. Questions (two
  // or three buttons) are always shown. Answers the collector it replaces.
  using Raccoglitore = std::function<void(const std::string& testo)>;
  static Raccoglitore ImpostaRaccoglitore(Raccoglitore r);

  // A question whose first button means yes: true only when button 1 was
  // pressed; the other button, a window already open (0) or a window closed
  // without a button all count as no.
  static bool Conferma(const std::string& psLabel, const std::string& psSi = messaggi::Testo(MsgComuni::ComBoxSi),
                       const std::string& psNo = messaggi::Testo(MsgComuni::ComBoxNo),
                       const DidascaliaMsg& pvTitolo = vb::Missing, int piComDefault = 1);
  static bool Conferma(const std::string& psLabel, const OpzConferma& o) {
    return Conferma(psLabel, o.si, o.no, o.titolo, o.comDefault);
  }

  // A notice with the single button "&Ok", in the window's usual size and
  // margins: the one every form shows. Answers as msgCom (1, or
  // kNessunaRisposta when nothing was shown).
  static int Avviso(const std::string& psLabel);
  // The same for a text of a window's table, by its name (with its
  // variable parts).
  template <typename Nome>
    requires std::is_enum_v<Nome>
  static int Avviso(Nome n, std::initializer_list<std::string_view> parti = {}) {
    return Avviso(messaggi::Testo(n, parti));
  }

  // The error being handled, as "Errore(" number "): " description, with the
  // single button "&Ok". Called inside a catch block it reads the error that
  // block caught (a vb::Errore: its number through
  // FunzioniComuni::CodiceErrore, its description and " - " source when it
  // has one); pvError and pverr replace the description and the number.
  // psMsgAggPri and psMsgAggDop go before and after the error line. Answers
  // what msgCom answered.
  static int MsgErrfrm(const vb::Variant& pvError = vb::Missing, const vb::Variant& pverr = vb::Missing,
                       const std::string& psMsgAggPri = {}, const std::string& psMsgAggDop = {},
                       const DidascaliaMsg& pvTitolo = vb::Missing);
  // The same for an error at hand.
  static int MsgErrfrm(const vb::Errore& e, const std::string& psMsgAggPri = {},
                       const std::string& psMsgAggDop = {}, const DidascaliaMsg& pvTitolo = vb::Missing);
  // Both with the texts and title by name (OpzMsgErr).
  static int MsgErrfrm(const vb::Variant& pvError, const vb::Variant& pverr, const OpzMsgErr& o) {
    return MsgErrfrm(pvError, pverr, o.aggPri, o.aggDop, o.titolo);
  }
  static int MsgErrfrm(const vb::Errore& e, const OpzMsgErr& o) { return MsgErrfrm(e, o.aggPri, o.aggDop, o.titolo); }
  // The error being handled with the texts and title by name:
  // MsgErrfrm(OpzMsgErr{.aggPri = testo}).
  static int MsgErrfrm(const OpzMsgErr& o) { return MsgErrfrm(vb::Missing, vb::Missing, o); }

  // The run time's plain message box (vb::MsgBox) shown in this window: the
  // buttons, default button, icon and title the vb flags ask for, in an
  // instance of its own, so that a box raised while another message waits
  // is shown too. A window closed without a button answers the refusal
  // (Cancel, No, Abort), never a consent. The program installs it with
  // vb::ImpostaGestoreMsgBox.
  static int MsgBoxFinestra(const std::string& testo, int pulsanti, const std::string& titolo);

  // True once the menu's "fine" has closed the program: no window of it
  // is left and nobody will answer, so a message or question still to come
  // (a start-up step or a load that met the closed menu on its way out)
  // must show nothing, or the process would wait for ever. `testo` goes to
  // the program's log instead, and the caller takes it as not answered.
  static bool NessunoRisponde(const std::string& testo);

  // The default instance while a call shows it; nullptr otherwise.
  static frmMsgCom* Istanza();

  // Members through which the screen scaling finds and records the form's
  // factor.
  std::string osKeySec;
  std::string osRisVidKey;
  double odRisVidVal = 1;

  void Form_Load() override;
  void Form_KeyDown(int& KeyCode, int Shift) override;
  void Click(ui::Controllo& c) override;

 private:
  // The members others reach by name (see platform/ui/Membri.h).
  const ui::Membri& MembriPerNome() const override;
  void ComEsegui_Click(int Index);
  // The message box's extras: the picture of its icon (empty: none) and
  // the button Esc presses among three (0: none, as msgCom has it).
  std::string msIcona;
  int miBottoneAnnulla = 0;

  // msgCom with every button's place given: a vb::Missing caption leaves
  // its button out.
  static int Mostra(const std::string& psLabel, const std::string& psCom1, const DidascaliaMsg& pvCom2,
                    const DidascaliaMsg& pvCom3, const OpzioniMsg& opzioni);
  int Esegui(const std::string& psLabel, const std::string& psCom1, const vb::Variant& pvCom2,
             const vb::Variant& pvCom3, const OpzioniMsg& opzioni);
  // Puts a control first in the tab order, the others keeping theirs behind
  // it (as setting TabIndex 0 did).
  void PrimoNellOrdine(ui::Controllo& c);
};
