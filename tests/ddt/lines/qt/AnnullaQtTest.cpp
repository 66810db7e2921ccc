// "Annulla" on the real line window (Qt, offscreen): a line changed in a
// box asks "Annullare le modifiche della riga?" once, whether the user
// clicks the toolbar's button or presses its key (in a box or in the
// grid), and whether the question is answered by a click or, as a real
// modal window, by the keyboard. "No" keeps the change, "Sì" shows the
// stored values again; a new line is dropped.
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "common/frmMsgCom.h"
#include "ddt/header/qt/QtTestata.h"
#include "ddt/lines/RigheProva.h"
#include "ddt/lines/qt/RisposteQt.h"
#include "ddt/lines/qt/UtenteQt.h"
#include "platform/linguaggio/MsgBox.h"

namespace prova {
namespace {
using namespace dati::demo;

// How many times the line's question was asked among the messages shown.
long Domande(const std::vector<std::string>& messaggi) {
  return std::count(messaggi.begin(), messaggi.end(), std::string("Annullare le modifiche della riga?"));
}

// The question shown as the program shows it, a real modal window the
// user answers with the keyboard (Enter for its first button, Esc for
// none), each showing counted.
class BackendModale : public BackendQtProva {
 public:
  void AttendiModale(ui::Form& f) override {
    if (f.Name() == "frmMsgCom") messaggi.push_back(f.C("LabMessaggio").Text());
    ui::BackendQt::AttendiModale(f);
  }
};

template <class Backend>
class AnnullaSu : public SuQtConMsgCom<RigheProva, Backend> {
 protected:
  // The lines of the editable DDT up and in front, stored line 2 clicked
  // in the grid.
  frmDDTDett& SecondaRiga() {
    frmDDTDett& d = this->Righe(kDdtModificabile);
    EXPECT_TRUE(AttendiAttiva(d));
    ClicRiga(d.dbgRiga(), 1);
    EXPECT_EQ(d.txt(10).Text(), "2");
    return d;
  }
};

class AnnullaQt : public AnnullaSu<BackendRisposte> {};
class AnnullaModaleQt : public AnnullaSu<BackendModale> {};

TEST_F(AnnullaQt, ACancelAsksOnceByTheButtonAndByTheKey) {
  frmDDTDett& d = SecondaRiga();
  QWidget* fin = ui::BackendQt::Finestra(d);
  ASSERT_NE(fin, nullptr);
  auto& p = d.ogLinPag();
  const std::string mostrata = d.txt(30).Text();
  struct Modo {
    const char* nome;
    std::function<void()> comando;
  };
  const std::vector<Modo> modi = {
      {"bottone", [&] { Barra(d.tolLinPag(), "Annulla"); }},
      {"Alt+A", [&] { Tasto(fin, Qt::Key_A, Qt::AltModifier); }},
      {"Alt+A con il suo testo", [&] { Tasto(fin, Qt::Key_A, Qt::AltModifier, QStringLiteral("a")); }},
      {"Alt+A nella griglia",
       [&] {
         ui::BackendQt::Widget(d.dbgRiga())->setFocus();
         LasciaLavorare();
         Tasto(fin, Qt::Key_A, Qt::AltModifier);
       }},
  };
  for (const Modo& m : modi) {
    SCOPED_TRACE(m.nome);
    Riscrivi(d.txt(30), "99");
    ASSERT_EQ(d.txt(30).Text(), "99");
    qt_.messaggi.clear();
    qt_.nonPreviste.clear();
    qt_.bottoni = {"No"};
    m.comando();
    EXPECT_EQ(Domande(qt_.messaggi), 1) << vb::Join(qt_.messaggi, " / ");
    EXPECT_EQ(qt_.messaggi.size(), 1u) << vb::Join(qt_.messaggi, " / ");
    EXPECT_EQ(d.txt(30).Text(), "99");
    qt_.messaggi.clear();
    qt_.bottoni = {"Sì"};
    m.comando();
    EXPECT_EQ(Domande(qt_.messaggi), 1) << vb::Join(qt_.messaggi, " / ");
    EXPECT_EQ(qt_.messaggi.size(), 1u) << vb::Join(qt_.messaggi, " / ");
    EXPECT_EQ(d.txt(30).Text(), mostrata);
    EXPECT_EQ(p.Stato(), 1);
    EXPECT_TRUE(qt_.nonPreviste.empty()) << qt_.nonPreviste.front();
  }
  // A new line with its article typed: dropped after one question.
  const std::string righe = Lavoro(kDdtModificabile);
  for (const Modo& m : modi) {
    SCOPED_TRACE(std::string("nuova, ") + m.nome);
    Barra(d.tolLinPag(), "Nuovo");
    ASSERT_EQ(p.Stato(), 2);
    Digita(d.txt(20), kArticoloViti);
    qt_.messaggi.clear();
    qt_.bottoni = {"Sì"};
    m.comando();
    EXPECT_EQ(Domande(qt_.messaggi), 1) << vb::Join(qt_.messaggi, " / ");
    EXPECT_EQ(qt_.messaggi.size(), 1u) << vb::Join(qt_.messaggi, " / ");
    EXPECT_EQ(p.Stato(), 1);
    EXPECT_EQ(Lavoro(kDdtModificabile), righe);
    EXPECT_TRUE(qt_.nonPreviste.empty()) << qt_.nonPreviste.front();
  }
}



TEST_F(AnnullaModaleQt, ACancelAnsweredWithTheKeyboardAsksOnce) {
  frmDDTDett& d = SecondaRiga();
  QWidget* fin = ui::BackendQt::Finestra(d);
  ASSERT_NE(fin, nullptr);
  const std::string mostrata = d.txt(30).Text();
  for (int risposta : {int(Qt::Key_Escape), int(Qt::Key_Return)}) {
    for (bool bottone : {false, true}) {
      SCOPED_TRACE(std::string(bottone ? "bottone" : "Alt+A") + (risposta == Qt::Key_Return ? ", Invio" : ", Esc"));
      Riscrivi(d.txt(30), "99");
      ASSERT_EQ(d.txt(30).Text(), "99");
      qt_.messaggi.clear();
      int risposte = 0;
      const auto domandaSu = [] {
        QWidget* m = QApplication::activeModalWidget();
        return m && m == QApplication::activeWindow() && prova::Incorniciata(m);
      };
      prova::Quando rispondi(domandaSu, [&] {
        ++risposte;
        QWidget* w = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
        QKeyEvent giu(QEvent::KeyPress, risposta, Qt::NoModifier);
        QApplication::sendEvent(w, &giu);
        QKeyEvent su(QEvent::KeyRelease, risposta, Qt::NoModifier);
        if (QApplication::focusWidget()) QApplication::sendEvent(QApplication::focusWidget(), &su);
      });
      if (bottone) Barra(d.tolLinPag(), "Annulla");
      else Tasto(fin, Qt::Key_A, Qt::AltModifier, QStringLiteral("a"));
      LasciaLavorare();
      ASSERT_TRUE(AttendiAttiva(d));
      LasciaLavorare();
      EXPECT_EQ(Domande(qt_.messaggi), 1) << vb::Join(qt_.messaggi, " / ");
    EXPECT_EQ(qt_.messaggi.size(), 1u) << vb::Join(qt_.messaggi, " / ");
      EXPECT_EQ(risposte, 1);
      EXPECT_EQ(d.txt(30).Text(), risposta == Qt::Key_Return ? mostrata : std::string("99"));
      if (d.txt(30).Text() != mostrata) {
        d.ogLinPag().ScriviVarPagina("MsgAnn", 12, vb::Variant("N"));
        d.ogLinPag().EseguiTasto("Annulla");
        d.ogLinPag().ScriviVarPagina("MsgAnn", 12, vb::Variant("S"));
      }
    }
  }
}

}  // namespace
}  // namespace prova
