#pragma once
// The program's message window met as the user meets it on the desktop:
// once it is up, framed by the window manager and holding the keyboard, its
// text is read from the screen (a picture of it taken when the test asks),
// then its first button is clicked with the mouse.
#include <QLabel>
#include <QPlainTextEdit>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <deque>
#include <string>
#include <vector>

#include "ddt/lines/qt/UtenteQt.h"
#include "platform/qt/BackendQt.h"
#include "platform/qt/ProvaQt.h"
#include "support/AttesaQt.h"

namespace prova {

// The text the message window shows on the screen.
inline std::string TestoSulloSchermo(ui::Form& f) {
  auto* testo = qobject_cast<QPlainTextEdit*>(ui::BackendQt::Widget(f.C("txtMessaggio")));
  if (testo && testo->isVisible()) return testo->toPlainText().toStdString();
  auto* etichetta = qobject_cast<QLabel*>(ui::BackendQt::Widget(f.C("LabMessaggio")));
  return etichetta ? etichetta->text().toStdString() : std::string();
}

class BackendSchermo : public BackendQtProva {
 public:
  void AttendiModale(ui::Form& f) override {
    // A plain message box is a message window of its own, not the common one.
    if (f.Name() != "frmMsgCom") return ui::BackendQt::AttendiModale(f);
    Quando risposta(
        [&f] {
          QWidget* fin = ui::BackendQt::Finestra(f);
          return f.Visible() && fin && Incorniciata(fin) && fin->isActiveWindow();
        },
        [this, &f] {
          const std::string testo = TestoSulloSchermo(f);
          messaggi.push_back(testo);
          quando.push_back(std::chrono::steady_clock::now());
          if (!foto.empty() && testo.find(fotoSe) != std::string::npos) {
            fotoFatta = ui::SalvaSchermata(f, FileSchermata(foto));
            foto.clear();
          }
          Clic(Bottone(f));
        },
        "il messaggio sullo schermo, pronto");
    ui::BackendQt::AttendiModale(f);
  }
  // When the program showed a message or the line window: its own part
  // done, the window manager's still to come.
  void FormMostrata(ui::Form& f) override {
    ui::BackendQt::FormMostrata(f);
    if (f.Name() == "frmMsgCom" || f.Name() == "frmDDTDett") mostrate.push_back(std::chrono::steady_clock::now());
  }
  // The captions (without "&") of the buttons to click, in the order the
  // messages come; the first button for a message when none is left.
  std::deque<std::string> bottoni;
  // When each message was there for the user, read.
  std::vector<std::chrono::steady_clock::time_point> quando;
  std::vector<std::chrono::steady_clock::time_point> mostrate;
  // The picture of the first message holding `fotoSe` (any, when empty),
  // into the file named `foto`; `fotoFatta` once it is written.
  std::string foto, fotoSe;
  bool fotoFatta = false;

 private:
  ui::Controllo& Bottone(ui::Form& f) {
    const std::string voluto = bottoni.empty() ? std::string() : bottoni.front();
    if (!bottoni.empty()) bottoni.pop_front();
    for (int i : f.Indici("ComEsegui")) {
      std::string c = f.C("ComEsegui", i).Caption();
      c.erase(std::remove(c.begin(), c.end(), '&'), c.end());
      if (!voluto.empty() && c == voluto) return f.C("ComEsegui", i);
    }
    return f.C("ComEsegui", 0);
  }
};

}  // namespace prova
