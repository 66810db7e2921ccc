// Help on F1: the code behind modHTMLHelp.h, where its purpose is told.
#include "common/modHTMLHelp.h"

#include "common/Comuni_Messaggi.h"
#include "common/Globali.h"
#include "common/frmMsgCom.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/MsgBox.h"
#include "platform/linguaggio/Testo.h"
#include "platform/sistema/Aiuto.h"
#include "platform/sistema/Percorsi.h"
#include "platform/ui/Form.h"

namespace modHTMLHelp {

namespace {

// Longest index keyword the help viewer takes.
constexpr long kLungParola = 254;

// Tells the user why F1 shows nothing; through the message window, or the
// plain message box when the message window is itself the one asking.
void Avvisa(const std::string& testo) {
  const std::string titolo = messaggi::Testo(MsgComuni::TitoloGuida);
  if (frmMsgCom::msgCom(testo, OpzioniMsg{.titolo = titolo}) == frmMsgCom::kNessunaRisposta)
    vb::MsgBox(testo, vb::vbOKOnly | vb::vbInformation, titolo);
}

}  // namespace

std::string NomeFileAiuto() {
  std::string nome = G().gsFileHelp;
  if (vb::FunzioniComuni::Istanza().Vuoto(vb::Variant(nome))) return {};
  // The last four characters are swapped without looking at what they are: "guida.hlp" has 9, the
  // first 5 are kept, and the result is "guida.chm".
  if (!vb::UgualeTesto(vb::Right(nome, 4), ".chm")) nome = vb::Left(nome, vb::Len(nome) - 4) + ".chm";
  // The existence test is on the changed name, so a "guida.hlp" on disk without its ".chm" twin
  // gives an empty result.
  return vb::EsisteFileLocale(nome) ? nome : std::string();
}

long ContestoContenitori(const ui::Controllo& c) {
  // The walk starts at the container, not at `c` itself: ContestoControlloAttivo has already tried
  // the control's own number. An id of 0 or below counts as unset and the search goes on outwards.
  for (const ui::Controllo* p = c.Container(); p; p = p->Container())
    if (p->HelpContextID() > 0) return p->HelpContextID();
  return 0;
}

long ContestoControlloAttivo(ui::Form& pgForm) {
  const ui::Controllo* c = ui::Screen().ActiveControl();
  if (!c) return pgForm.HelpContextID();
  if (c->HelpContextID() > 0) return c->HelpContextID();
  const long dai = ContestoContenitori(*c);
  return dai > 0 ? dai : pgForm.HelpContextID();
}

// Builds the viewer's file>window::/topic form: "guida.chm", "main" and "intro.htm" give
// "guida.chm>main::/intro.htm". A topic given without a window is ignored.
bool MostraContenuto(const std::string& psFile, const std::string& psFinestra, const std::string& psArgomento) {
  std::string comando = psFile;
  if (!psFinestra.empty()) {
    comando = psFile + ">" + psFinestra;
    if (!vb::Trim(psArgomento).empty()) comando += "::/" + psArgomento;
  }
  return vb::aiuto::HtmlHelp(comando, vb::aiuto::HH_DISPLAY_TOC);
}

bool MostraContesto(const std::string& psFile, long plContesto, const std::string& psFinestra) {
  const std::string comando = psFinestra.empty() ? psFile : psFile + ">" + psFinestra;
  return vb::aiuto::HtmlHelp(comando, vb::aiuto::HH_HELP_CONTEXT, plContesto);
}

bool MostraIndice(const std::string& psFile, const std::string& psParola) {
  return vb::aiuto::HtmlHelp(
      {.file = psFile, .comando = vb::aiuto::HH_DISPLAY_INDEX, .parola = vb::Left(psParola, kLungParola)});
}

bool GestTastoF1(int& piKeyCode, int piShift, ui::Form& pgForm, long plContextId) {
  if (piKeyCode != ui::vbKeyF1) return false;
  const std::string file = NomeFileAiuto();
  if (file.empty()) {
    // The key goes on to the form; the user learns why nothing opened.
    const std::string impostato = G().gsFileHelp;
    // NomeFileAiuto answers with the same empty text for a missing setting and a missing file, so
    // the setting is read again to choose the message.
    if (vb::FunzioniComuni::Istanza().Vuoto(vb::Variant(impostato)))
      Avvisa(messaggi::Testo(MsgComuni::GuidaSenzaFile));
    else
      Avvisa(messaggi::Testo(MsgComuni::GuidaInesistente, {impostato}));
    return false;
  }
  bool mostrata;
  // The shift state is compared whole, not bit by bit: Ctrl+Shift+F1 matches neither Ctrl nor Alt
  // and opens the topic as plain F1 does.
  if (piShift == ui::vbCtrlMask) {
    mostrata = MostraContenuto(file);
  } else if (piShift == ui::vbAltMask) {
    mostrata = MostraIndice(file);
  } else {
    // A plContextId of 0 is passed on as topic 0; only a negative one starts the search from the
    // active control.
    const long contesto = plContextId >= 0 ? plContextId : ContestoControlloAttivo(pgForm);
    mostrata = MostraContenuto(file);
    // MostraContesto stands left of the && so that the topic is asked for even when the contents
    // call failed. Success needs both calls.
    mostrata = MostraContesto(file, contesto) && mostrata;
  }
  if (!mostrata)
    Avvisa(messaggi::Testo(MsgComuni::GuidaSenzaVisore, {file}));
  // The key is used up even when the viewer could not be started, since the user has already had a
  // message.
  piKeyCode = 0;
  return true;
}

}  // namespace modHTMLHelp
