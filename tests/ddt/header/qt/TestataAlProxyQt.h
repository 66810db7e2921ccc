#pragma once
// The header window on the desktop over a copy of the demo company on the
// test server, reached through the proxy that cuts or silences the
// connection (support/ProxyTaglio.h): what the desktop tests of the
// server's faults share. Every message the program shows is read from the
// screen (MessaggioSulloSchermo.h); each run of an action takes a fresh
// copy of the company.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "ddt/header/qt/MessaggioSulloSchermo.h"
#include "ddt/header/qt/QtTestata.h"
#include "ddt/lines/frmDDTDett.h"
#include "ddt/lines/qt/UtenteQt.h"
#include "platform/dati/ServerDiProva.h"
#include "support/DittaAlProxy.h"

namespace prova {

class TestataAlProxyQt : public SuQtConMsgCom<TestataProva, BackendSchermo> {
 protected:
  void SetUp() override {
    SuQtConMsgCom::SetUp();
    if (IsSkipped()) return;
    if (!PreparaTaglio([this](const auto&... a) { Param(a...); }, [this](const auto&... a) { ParPers(a...); },
                       proxy_, modello_))
      GTEST_SKIP() << kSenzaServer;
  }
  // The company's connections go with the fixture's members, after those
  // of the test that derives from it.
  void TearDown() override {
    ChiudiFinestre();
    SuQtConMsgCom::TearDown();
    db_.reset();
  }

  // The windows of the last run closed, whatever they hold: the next run
  // starts on a company of its own.
  void ChiudiFinestre() {
    if (frmDDTDett* d = Righe()) {
      try {
        d->ButtonComando("EsciNoSalva");
      } catch (...) {
        // What the line window could not do stays with the company of that run.
      }
    }
    frmDDTDett::Rilascia();
    ChiudiTestata();
  }

  // What a test adds to each fresh copy of the company before the header
  // opens on it.
  virtual void PreparaDitta() {}

  // A fresh copy of the demo company, reached by the program through the
  // proxy, and the header window on the desktop, holding the keyboard.
  frmDdtTest& Fresca() {
    ChiudiFinestre();
    ApriDittaAlProxy(*proxy_, *modello_, server_, diretta_, db_, conn_);
    PreparaDitta();
    ApriAiuti();
    frmDdtTest& f = Testata();
    EXPECT_EQ(f.oiLoadOk(), 1);
    EXPECT_TRUE(AttendiAttiva(f));
    qt_.messaggi.clear();
    return f;
  }

  // Every row of the company, and the user's locks counted.
  std::string Foto() {
    return FotoServer(*diretta_) + "== LockGest di mario: " +
           std::to_string(diretta_->Interroga("SELECT count(*)::int FROM lockgest WHERE utente = 'mario'")
                              .righe.at(0)
                              .at(0)
                              .ToLong()) +
           "\n";
  }

  bool Detto(const std::string& parte) const {
    for (const auto& m : qt_.messaggi)
      if (m.find(parte) != std::string::npos) return true;
    return false;
  }
  std::string Detti() const {
    std::string s;
    for (const auto& m : qt_.messaggi) s += "[" + m + "] ";
    return s;
  }

  static frmDDTDett* Righe() {
    return frmDDTDett::Creata() && frmDDTDett::Istanza().Caricata() ? &frmDDTDett::Istanza() : nullptr;
  }
  // The line window an action opened, closed by its toolbar's "Chiudi"
  // once it holds the keyboard; the header holds it again after.
  void ChiudiRighe(frmDdtTest& f) {
    LasciaLavorare();
    if (frmDDTDett* d = Righe()) {
      ASSERT_TRUE(AttendiAttiva(*d));
      righeQuando_.push_back(std::chrono::steady_clock::now());
      Barra(d->C("tolLinPag"), "Chiudi");
      ASSERT_TRUE(AttendiFinche([] { return Righe() == nullptr; }, "la finestra delle righe chiusa"));
    }
    ASSERT_TRUE(AttendiAttiva(f));
  }

  // Alt+S on the header, then the lines it opened closed.
  void Salva(frmDdtTest& f) {
    Tasto(ui::BackendQt::Finestra(f), Qt::Key_S, Qt::AltModifier);
    ChiudiRighe(f);
  }
  // "Duplica" clicked on the toolbar and confirmed; the second step, run by
  // the window's own timer, opens the copy's lines, closed.
  // On a copy left unsaved by a second step that failed (the window still
  // in mode 3), "Duplica" gives that step again, without asking; a step
  // that fails again leaves the copy so, with its message read.
  void Duplica(frmDdtTest& f) {
    const size_t detti = qt_.messaggi.size() + (f.ogComPag().oiFlagOpe() == 3 ? 0 : 1);
    Barra(f.C("tolComPag"), "Duplica");
    ASSERT_TRUE(AttendiFinche(
        [&] {
          return f.ogComPag().oiFlagOpe() != 3 || Righe() != nullptr ||
                 (qt_.messaggi.size() > detti && !f.C("TimDupl").Enabled() && f.Visible() &&
                  ui::BackendQt::Finestra(f)->isActiveWindow());
        },
        "il secondo passo della duplicazione"));
    ChiudiRighe(f);
  }

  std::unique_ptr<ProxyTaglio> proxy_;
  std::unique_ptr<ModelloDemo> modello_;
  std::unique_ptr<DatabaseServer> server_;
  std::unique_ptr<dati::Connessione> diretta_;
  // When each line window an action opened held the keyboard.
  std::vector<std::chrono::steady_clock::time_point> righeQuando_;
};

}  // namespace prova
