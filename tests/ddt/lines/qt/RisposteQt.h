#pragma once
// The message window of the real line window answered as the user answers
// it: by the button whose caption comes next in `bottoni` (without "&"),
// clicked on the screen; an unscripted one by its first button, and noted.
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "ddt/header/qt/QtTestata.h"
#include "ddt/lines/qt/UtenteQt.h"

namespace prova {

class BackendRisposte : public BackendQtProva {
 public:
  std::deque<std::string> bottoni;
  std::vector<std::string> nonPreviste;
  void AttendiModale(ui::Form& f) override {
    if (f.Name() != "frmMsgCom") return BackendQtProva::AttendiModale(f);
    const std::string testo = f.C("LabMessaggio").Text();
    messaggi.push_back(testo);
    std::string voluto;
    if (!bottoni.empty()) {
      voluto = bottoni.front();
      bottoni.pop_front();
    } else {
      nonPreviste.push_back(testo);
    }
    ui::Controllo* scelto = f.Esiste("ComEsegui", 0) ? &f.C("ComEsegui", 0) : nullptr;
    for (int i : f.Indici("ComEsegui")) {
      std::string c = f.C("ComEsegui", i).Caption();
      c.erase(std::remove(c.begin(), c.end(), '&'), c.end());
      if (!voluto.empty() && c == voluto) scelto = &f.C("ComEsegui", i);
    }
    if (scelto) {
      QWidget* w = ui::BackendQt::Widget(*scelto);
      if (w && w->isVisible()) Clic(w);
      else ui::utente::Clicca(*scelto);
    }
    if (f.Visible()) f.Hide();
  }
};

// A box emptied with the keys, then typed into.
inline void Riscrivi(ui::Controllo& c, const std::string& testo) {
  Clic(c);
  QWidget* w = ui::BackendQt::Widget(c);
  ASSERT_NE(w, nullptr);
  auto tasto = [&](int key, Qt::KeyboardModifiers m, const QString& t) {
    QKeyEvent giu(QEvent::KeyPress, key, m, t);
    QApplication::sendEvent(w, &giu);
    QKeyEvent su(QEvent::KeyRelease, key, m, t);
    QApplication::sendEvent(w, &su);
  };
  tasto(Qt::Key_A, Qt::ControlModifier, {});
  for (char k : testo) {
    const QChar q = QChar::fromLatin1(k);
    tasto(q.isLetter() ? q.toUpper().unicode() : q.unicode(), Qt::NoModifier, QString(q));
  }
  LasciaLavorare();
}

}  // namespace prova
