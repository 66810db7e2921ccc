// The hourglass the user sees during a long toolbar command: read from the
// X server by a client of its own (ddt-puntatore-x) from inside the
// command, while the program's single thread is busy and its windows
// cannot repaint, with the pointer resting on the window. It is the same
// picture as Qt's own hourglass on this desktop from the command's start
// to its end, past the code's own reset of the screen's pointer and past
// seconds of work with no event handled; a message asked inside the command
// shows the normal pointer; after the command the normal pointer is back.
#include <gtest/gtest.h>

#include <QAction>
#include <QGuiApplication>
#include <QToolBar>
#include <QWidget>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "ProvaQt.h"
#include "common/frmMsgCom.h"
#include "platform/barre/Comandi.h"
#include "platform/qt/BackendQt.h"
#include "platform/ui/Form.h"

namespace {

#ifdef DDT_BIN_PUNTATORE_X
std::string PuntatoreX(const std::string& argomenti) {
  const std::string comando = std::string(DDT_BIN_PUNTATORE_X) + " " + argomenti;
  std::string uscita;
  if (FILE* p = ::popen(comando.c_str(), "r")) {
    char buf[256];
    while (std::fgets(buf, sizeof buf, p)) uscita += buf;
    ::pclose(p);
  }
  return uscita;
}

// The pictures the reader printed, one a line.
std::set<std::string> Immagini(const std::string& argomenti) {
  std::set<std::string> viste;
  std::string riga;
  for (char c : PuntatoreX(argomenti)) {
    if (c != '\n') {
      riga += c;
    } else if (!riga.empty()) {
      viste.insert(riga);
      riga.clear();
    }
  }
  return viste;
}
#endif

class ConBarraQt : public ui::Form {
 public:
  ConBarraQt() : Form("frmPuntatoreQt") {
    SetCaption("Puntatore");
    Move(0, 0, 6000, 4000);
    ui::Controllo& barra = Crea(ui::Tipo::Toolbar, "tolComPag");
    using namespace barre::comandi;
    const barre::Comando bottoni[] = {kSalva, kChiudi};
    barre::MettiBottoni(barra, bottoni);
  }
  std::function<void()> lavoro;
  void ButtonClick(ui::Controllo&, const std::string&) override {
    if (lavoro) lavoro();
  }
};

// The message window answered at once, the pointer drawn over it read first.
class BackendLegge : public prova::BackendQtProva {
 public:
  std::vector<std::set<std::string>> suiMessaggi;
  void AttendiModale(ui::Form& f) override {
#ifdef DDT_BIN_PUNTATORE_X
    suiMessaggi.push_back(Immagini("leggi"));
#endif
    prova::BackendQtProva::AttendiModale(f);
  }
};

class PuntatoreQt : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { prova::AvviaQtProva(); }
  void SetUp() override { ui::ImpostaBackend(&qt_); }
  void TearDown() override { ui::ImpostaBackend(nullptr); }
  BackendLegge qt_;
};

TEST_F(PuntatoreQt, TheHourglassIsOnTheScreenForTheWholeCommandWhileTheWindowCannotRepaint) {
#ifndef DDT_BIN_PUNTATORE_X
  GTEST_SKIP() << "senza XFIXES nessun modo di leggere il puntatore dal server";
#else
  if (prova::SenzaGestoreFinestre()) GTEST_SKIP() << "nessun server X su cui leggere il puntatore";
  ConBarraQt f;
  f.Show();
  QWidget* fin = ui::BackendQt::Finestra(f);
  ASSERT_TRUE(prova::AttendiEsposta(fin));
  const QPoint centro = fin->mapToGlobal(fin->rect().center());
  PuntatoreX("sposta " + std::to_string(centro.x()) + " " + std::to_string(centro.y()));
  prova::LasciaLavorare();
  const std::set<std::string> normale = Immagini("leggi 200");
  ASSERT_FALSE(normale.empty());

  // Qt's own hourglass as this desktop draws it: every frame of it, since
  // the server turns an animated one by itself (Adwaita's in some 3 s).
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  ASSERT_TRUE(prova::AttendiFinche([&] { return Immagini("leggi") != normale; }, "la clessidra di Qt sul server"));
  const std::set<std::string> clessidra = Immagini("leggi 6000");
  QGuiApplication::restoreOverrideCursor();
  ASSERT_TRUE(prova::AttendiFinche([&] { return Immagini("leggi") == normale; }, "il puntatore normale di nuovo"));
  for (const std::string& p : normale)
    ASSERT_EQ(clessidra.count(p), 0u) << "this desktop draws the hourglass as the normal pointer";
  // Every picture the server drew meanwhile is a frame of the hourglass.
  auto soloClessidra = [&](const std::set<std::string>& viste) {
    if (viste.empty()) return ::testing::AssertionFailure() << "nessun puntatore letto";
    for (const std::string& p : viste) {
      // The server shows no pointer for an instant while a window's pointer
      // is changed under it (an empty 1x1 picture, seen with the machine
      // loaded): not the normal pointer, which is what must never show.
      if (p.rfind("1x1+", 0) == 0 && normale.count(p) == 0) continue;
      if (clessidra.count(p) == 0) return ::testing::AssertionFailure() << p << " is no frame of the hourglass";
    }
    return ::testing::AssertionSuccess();
  };

  std::vector<std::set<std::string>> durante;
  f.lavoro = [&] {
    durante.push_back(Immagini("leggi"));
    // The command's own code puts the default pointer back before its end,
    // as the header's commands do.
    ui::Screen().MousePointer = 0;
    // A second and a half of work that handles no event (this thread waits
    // for the reader): nothing repaints, nothing of Qt's runs, and the
    // pointer is looked at all along.
    durante.push_back(Immagini("leggi 1500"));
    frmMsgCom::msgCom("Salvataggio eseguito");
    durante.push_back(Immagini("leggi"));
  };
  // The click, as the toolbar's button gives it.
  auto* barra = qobject_cast<QToolBar*>(ui::BackendQt::Widget(f.C("tolComPag")));
  ASSERT_NE(barra, nullptr);
  QAction* salva = nullptr;
  for (QAction* a : barra->actions())
    if (a->text() == "Salva") salva = a;
  ASSERT_NE(salva, nullptr);
  salva->trigger();
  ASSERT_EQ(durante.size(), 3u);
  for (const auto& viste : durante) EXPECT_TRUE(soloClessidra(viste));
  EXPECT_EQ(qt_.suiMessaggi, std::vector<std::set<std::string>>{normale}) << "the message asked the normal pointer";
  EXPECT_EQ(Immagini("leggi"), normale);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the override cursors left unbalanced";
  f.Unload();
#endif
}

}  // namespace
