#pragma once
// The headless backend that answers the program's common message window by
// itself, so that a test runs through the notices and questions of the code
// it drives; every other modal window goes to the test's script as usual.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Form.h"
#include "platform/ui/Headless.h"

namespace prova {

class BackendMessaggi : public ui::Headless {
 public:
  // Handed the text the window shows and the button it will press (1, the
  // first, unless changed); 0, or a button the window does not have,
  // closes it without an answer, as the window's close box would.
  std::function<void(const std::string& testo, int& risposta)> rispondi;
  // Every text the window showed, in order.
  std::vector<std::string> messaggi;

  // The usual answer of a bench: each text also kept in `testi`, the
  // buttons taken in turn from `risposte` (the first when none is queued).
  void RispondiCon(std::vector<std::string>& testi, std::deque<int>& risposte) {
    rispondi = [&testi, &risposte](const std::string& testo, int& risposta) {
      testi.push_back(testo);
      if (!risposte.empty()) {
        risposta = risposte.front();
        risposte.pop_front();
      }
    };
  }

  void AttendiModale(ui::Form& f) override {
    if (f.Name() != "frmMsgCom") return ui::Headless::AttendiModale(f);
    // A text too long for the label is shown in the scrolling box instead.
    std::string testo = f.C("LabMessaggio").Text();
    if (f.Esiste("txtMessaggio") && f.C("txtMessaggio").Visible() && !f.C("txtMessaggio").Text().empty())
      testo = f.C("txtMessaggio").Text();
    messaggi.push_back(testo);
    int risposta = 1;
    if (rispondi) rispondi(testo, risposta);
    if (risposta >= 1 && f.Esiste("ComEsegui", risposta - 1)) ui::utente::Clicca(f.C("ComEsegui", risposta - 1));
    if (f.Visible()) f.Hide();
  }
};

}  // namespace prova
