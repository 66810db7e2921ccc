// The start-up connects to the menu, opens the company database and the
// form the menu asked for; the program then lives on menu commands, window
// events and timers until its last form has closed. It answers 0, or 1 when
// start-up failed.
#include "Programma.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "common/Globali.h"
#include "common/frmInputBox.h"
#include "common/frmMsgCom.h"
#include "common/mainDdt.h"
#ifdef DDT_QT
#include "platform/qt/BackendQt.h"
#endif
#include "platform/linguaggio/InputBox.h"
#include "platform/linguaggio/MsgBox.h"
#include "platform/ui/Form.h"
#include "platform/ui/Headless.h"
#include "startup/Avvio_Messaggi.h"
#include "startup/FineSenzaSalvare.h"
#include "startup/RegistroForm.h"

namespace {

bool DesktopPresente() {
  for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* s = std::getenv(v);
    if (s && *s) return true;
  }
  return false;
}

}  // namespace

int ProgrammaDdt(int argc, char** argv) {
  // The legacy Command$: the arguments after the program's name.
  std::string riga;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) riga += ' ';
    riga += argv[i];
  }
  G().gsRigaComando = riga;
  vb::ImpostaTitoloApplicazione("DDT");
  avvio::RegistraFormProgramma();

#ifdef DDT_QT
  if (!DesktopPresente()) {
    std::fprintf(stderr, "%s\n", messaggi::Testo(MsgAvvio::SenzaDesktop).c_str());
    return 1;
  }
  ui::AvviaQt(argc, argv);
  // Every question of the program is a window the user answers: the run
  // time's boxes too, in the program's own message window.
  vb::ImpostaGestoreMsgBox(frmMsgCom::MsgBoxFinestra);
  vb::ImpostaGestoreInputBox(frmInputBox::InputBoxFinestra);
  // A logout, the terminal closed or the display gone end the program
  // without its windows: its work is given up, nothing asked.
  ui::ImpostaFineImprovvisa(avvio::FineSenzaSalvare, avvio::kLimiteFineS);
  // The session manager's question before a logout: the windows close as
  // their own close does, asking about their changes.
  ui::ImpostaChiusuraSessione([] { return mainDdt::EseguiChiusura().ToBool(); });
  mainDdt::Main();
  // No loop of its own: menu commands, window events and timers run until
  // the end check has unloaded the last form.
  ui::CicloQt();
#else
  (void)DesktopPresente;
  std::fprintf(stderr, "%s\n", messaggi::Testo(MsgAvvio::SenzaInterfaccia).c_str());
  // Nobody can answer here: a question is refused, never taken as a yes.
  vb::ImpostaGestoreMsgBox([](const std::string& testo, int pulsanti, const std::string& titolo) {
    std::fprintf(stderr, "[%s] %s\n", titolo.c_str(), testo.c_str());
    return vb::RispostaDiRifiuto(pulsanti);
  });
  mainDdt::Main();
  while (!ui::Forms().empty()) {
    ui::HeadlessAttivo().AvanzaTempo(10);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
#endif
  return G().giCodiceUscita;
}
