// ddt-msg: the program's message window on the desktop, to check its look by
// eye.
//   ddt-msg [opzioni] "<testo>" [bottone1 [bottone2 [bottone3]]]
// shows the text with the buttons given ("&Ok" when none; "&" marks the
// access key, "\n" in the text starts a new line) and prints the number of
// the button pressed: 1 to 3, or 0 when the window was closed without one.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "common/Globali.h"
#include "common/frmMsgCom.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/MsgBox.h"
#include "platform/qt/BackendQt.h"
#include "platform/ui/Form.h"
#include "platform/linguaggio/TestiMessaggi.h"
#include "tools/DdtMsg_Messaggi.h"
#include "tools/FotoMessaggio.h"

namespace {

// "\n" typed on the command line as two characters becomes the line break
// the program's messages use.
std::string ACapo(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
      out += "\r\n";
      ++i;
    } else {
      out += s[i];
    }
  }
  return out;
}

// A whole number given to an option; a clear message otherwise.
int Intero(const std::string& opzione, const std::string& valore) {
  size_t fine = 0;
  long n = 0;
  try {
    n = std::stol(valore, &fine);
  } catch (const std::exception&) {
    fine = 0;
  }
  if (valore.empty() || fine != valore.size() || n < -32768 || n > 32767)
    throw std::invalid_argument(messaggi::Testo(MsgDdtMsg::InteroNonValido, {opzione, valore}));
  return static_cast<int>(n);
}

// A desktop to open windows on: an X or Wayland display, or a platform
// chosen by hand (QT_QPA_PLATFORM=offscreen needs none).
bool DesktopPresente() {
  for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* s = std::getenv(v);
    if (s && *s) return true;
  }
  return false;
}


}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> liberi;
  vb::Variant errore = vb::Missing;
  OpzioniMsg opzioni;
  std::string schermata;
  try {
    for (int i = 1; i < argc; ++i) {
      const std::string a = argv[i];
      auto valore = [&]() -> std::string {
        if (i + 1 >= argc) throw std::invalid_argument(messaggi::Testo(MsgDdtMsg::MancaValore, {a}));
        return argv[++i];
      };
      if (a == "--help" || a == "-h") {
        std::cout << messaggi::Testo(MsgDdtMsg::Uso) << "\n";
        return 0;
      } else if (a == "--titolo") {
        opzioni.titolo = valore();
      } else if (a == "--larghezza") {
        opzioni.largForm = Intero(a, valore());
      } else if (a == "--margine") {
        opzioni.latiForm = Intero(a, valore());
      } else if (a == "--predefinito") {
        opzioni.comDefault = Intero(a, valore());
      } else if (a == "--carattere") {
        const std::string v = valore();
        char* fine = nullptr;
        const double punti = std::strtod(v.c_str(), &fine);
        if (v.empty() || *fine != '\0' || !(punti > 0 && punti < 1000))
          throw std::invalid_argument(messaggi::Testo(MsgDdtMsg::DimensioneNonValida, {a, v}));
        opzioni.fontSize = punti;
      } else if (a == "--largbottoni") {
        opzioni.widthCom = Intero(a, valore());
      } else if (a == "--scorri") {
        opzioni.sempreTxt = true;
      } else if (a == "--suona") {
        G().gsBeepCome = valore();
        opzioni.suona = true;
      } else if (a == "--errore") {
        errore = Intero(a, valore());
      } else if (a == "--schermata") {
        schermata = valore();
      } else if (a.size() > 2 && a.compare(0, 2, "--") == 0) {
        throw std::invalid_argument(messaggi::Testo(MsgDdtMsg::OpzioneSconosciuta, {a}));
      } else {
        liberi.push_back(a);
      }
    }
    if (liberi.empty() || liberi.size() > 4) throw std::invalid_argument(messaggi::Testo(MsgDdtMsg::TestoEBottoni));
  } catch (const std::exception& e) {
    std::cerr << messaggi::Testo(MsgDdtMsg::ErroreUso, {e.what()}) << "\n" << messaggi::Testo(MsgDdtMsg::Uso) << "\n";
    return 2;
  }

  if (!DesktopPresente() && schermata.empty()) {
    std::cerr << messaggi::Testo(MsgDdtMsg::SenzaDesktop) << "\n";
    return 1;
  }
  // A picture needs no screen: without one the window is drawn off screen.
  if (!DesktopPresente()) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  if (ui::AvviaQt(argc, argv) != 0) {
    std::cerr << messaggi::Testo(MsgDdtMsg::FinestreNonAperte) << "\n";
    return 1;
  }
  vb::ImpostaTitoloApplicazione(messaggi::Testo(MsgDdtMsg::TitoloApplicazione));
  // Design size: the message window as the program shows it unscaled.
  G().gdRisVidGenerale = -1;
  G().gdRisVidMsgCom = -1;

  std::unique_ptr<strumenti::FotoMessaggio> fotografo;
  if (!schermata.empty()) {
    fotografo = std::make_unique<strumenti::FotoMessaggio>(schermata);
    fotografo->Load();
  }

  int risposta = 0;
  try {
    const std::string testo = ACapo(liberi[0]);
    if (!errore.IsMissing()) {
      risposta = frmMsgCom::MsgErrfrm(testo, errore, {.titolo = opzioni.titolo});
    } else {
      const std::string com1 = liberi.size() > 1 ? liberi[1] : messaggi::Testo(MsgDdtMsg::BottoneOk);
      const vb::Variant com2 = liberi.size() > 2 ? vb::Variant(liberi[2]) : vb::Variant(vb::Missing);
      const vb::Variant com3 = liberi.size() > 3 ? vb::Variant(liberi[3]) : vb::Variant(vb::Missing);
      risposta = frmMsgCom::msgCom(testo, com1, com2, com3, opzioni);
    }
  } catch (const vb::Errore& e) {
    std::cerr << messaggi::Testo(MsgDdtMsg::Errore, {std::to_string(e.Number()), e.Description()}) << "\n";
    return 1;
  }
  if (fotografo) {
    const bool ok = fotografo->riuscita;
    fotografo->Unload();
    if (!ok) {
      std::cerr << messaggi::Testo(MsgDdtMsg::ImmagineNonSalvata, {schermata}) << "\n";
      return 1;
    }
  }
  std::cout << risposta << std::endl;
  return 0;
}
