#pragma once
// The level matrix on the real windows (Qt, offscreen), from the lines of
// the level company: the message window shown in its own loop and answered
// by Enter, pressed where the keyboard is once the window is up.
#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include "common/frmMsgCom.h"
#include "ddt/header/qt/QtTestata.h"
#include "levels/LivelliProva.h"
#include "platform/linguaggio/MsgBox.h"

namespace prova {

class BackendInvio : public BackendQtProva {
 public:
  void AttendiModale(ui::Form& f) override {
    if (f.Name() != "frmMsgCom") return BackendQtProva::AttendiModale(f);
    messaggi.push_back(f.C("LabMessaggio").Text());
    auto* t = new QTimer;
    QObject::connect(t, &QTimer::timeout, [t, &f] {
      QWidget* fin = ui::BackendQt::Finestra(f);
      QWidget* w = QApplication::focusWidget();
      if (!fin || !fin->isVisible() || !w || w->window() != fin->window()) return;
      t->stop();
      t->deleteLater();
      QKeyEvent giu(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
      QApplication::sendEvent(w, &giu);
      QKeyEvent su(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
      QApplication::sendEvent(w, &su);
    });
    t->start(10);
    ui::BackendQt::AttendiModale(f);
  }
};

class MatriceQtProva : public SuQtConMsgCom<LivelliProva, BackendInvio> {};

}  // namespace prova
