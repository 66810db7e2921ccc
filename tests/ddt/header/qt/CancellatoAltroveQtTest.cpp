// The DDT on the screen deleted by another program (a process of its own,
// with its own connection), driven with keys as a user does it, on a SQLite
// file and on the test server: typed into after the deletion, or saved with
// Alt+S after an edit, the header tells in the message window that another
// user deleted the DDT and leaves it as after its own delete; the DDT is
// not stored again.
#include <QApplication>
#include <QImage>

#include <memory>
#include <string>

#include "ddt/header/qt/MessaggioSulloSchermo.h"
#include "ddt/header/qt/QtTestata.h"
#include "platform/dati/DittaDemo.h"
#include "platform/dati/GestDatabase.h"
#include "platform/qt/BackendQt.h"
#include "platform/qt/ProvaQt.h"
#include "support/Processi.h"

namespace prova {
namespace {

namespace demo = dati::demo;

class CancellatoAltroveQt : public SuQtConMsgCom<TestataProva, BackendSchermo> {
 protected:
  bool Motore(bool server) { return !server || ApriSuServer(server_); }

  std::string Dove() const { return " Where Anno = 2026 AND NumRif = " + std::to_string(demo::kDdtModificabile); }

  // Another program deletes the DDT, header and lines, on its own
  // connection, and ends.
  void CancellatoAltrove() {
    const DatabaseServer* server = server_.get();
    const std::string file = dir_.Percorso("ditta.db");
    const std::string dove = Dove();
    const pid_t p = Figlio([server, file, dove] {
      dati::GestDatabase db;
      const std::string k = ApriDitta(db, server, file);
      db.EseguiSql(k, "Delete from DdtDett" + dove);
      db.EseguiSql(k, "Delete from DdtTest" + dove);
      return 0;
    });
    ASSERT_EQ(Attendi(p), 0);
    ASSERT_EQ(Valore("Select Count(*) As N from DdtTest" + Dove(), "N"), "0");
  }

  int Detto(const std::string& testo) const {
    int n = 0;
    for (const auto& m : qt_.messaggi) n += m == testo;
    for (const auto& m : messaggi_) n += m == testo;
    return n;
  }
  std::string Detti() const {
    std::string s;
    for (const auto& m : qt_.messaggi) s += "[" + m + "] ";
    for (const auto& m : messaggi_) s += "{" + m + "} ";
    return s;
  }

  // The header as after its own delete: the key still there and asked, the
  // rest empty, nothing of the DDT in the grid.
  void Lasciato(frmDdtTest& f) {
    EXPECT_EQ(f.ogComPag().oiFlagOpe(), 0);
    EXPECT_EQ(f.txt(10).Text(), std::to_string(demo::kDdtModificabile));
    EXPECT_EQ(f.txt(80).Text(), "");
    EXPECT_EQ(f.txt(90).Text(), "");
    EXPECT_EQ(f.GrigliaDett().NumRighe(), 0);
    EXPECT_EQ(Valore("Select Count(*) As N from DdtTest" + Dove(), "N"), "0");
    EXPECT_EQ(Valore("Select Count(*) As N from DdtDett" + Dove(), "N"), "0");
    for (const auto& m : qt_.messaggi) EXPECT_EQ(m.find("Errore"), std::string::npos) << m;
  }

  // The first key typed into "Rif. Ord. Cliente" after the deletion.
  void Digitato(bool server, const std::string& png) {
    if (!Motore(server)) GTEST_SKIP() << "nessun server di prova";
    frmDdtTest& f = Mostra(demo::kDdtModificabile);
    ASSERT_TRUE(AttendiAttiva(f));
    ASSERT_GT(f.GrigliaDett().NumRighe(), 0);
    CancellatoAltrove();
    qt_.messaggi.clear();
    messaggi_.clear();
    qt_.foto = png;
    qt_.fotoFatta = false;
    ASSERT_TRUE(ui::utente::Fuoco(f.txt(90)));
    ui::utente::Digita(f.txt(90), "r");
    LasciaLavorare();
    EXPECT_EQ(Detto("Il DDT (anno: 2026 - Num.: 3) è stato cancellato nel frattempo"), 1) << Detti();
    if (!png.empty()) {
      EXPECT_TRUE(qt_.fotoFatta) << png;
    }
    Lasciato(f);
  }

  // An edit typed while the DDT was there, then Alt+S after the deletion.
  void Salvato(bool server, const std::string& png) {
    if (!Motore(server)) GTEST_SKIP() << "nessun server di prova";
    frmDdtTest& f = Mostra(demo::kDdtModificabile);
    ASSERT_TRUE(AttendiAttiva(f));
    ASSERT_TRUE(ui::utente::Fuoco(f.txt(90)));
    ui::utente::Digita(f.txt(90), "rif. scrivania B");
    LasciaLavorare();
    ASSERT_EQ(f.txt(90).Text(), "rif. scrivania B");
    CancellatoAltrove();
    qt_.messaggi.clear();
    messaggi_.clear();
    qt_.foto = png;
    qt_.fotoFatta = false;
    ui::utente::Premi(f, 'S', ui::vbAltMask);
    LasciaLavorare();
    EXPECT_EQ(Detto("Il DDT (anno: 2026 - Num.: 3) è stato cancellato nel frattempo: le modifiche non sono "
                    "state salvate"),
              1)
        << Detti();
    if (!png.empty()) {
      EXPECT_TRUE(qt_.fotoFatta) << png;
    }
    Lasciato(f);
    if (!png.empty()) {
      const std::string file = FileSchermata("testata-" + png);
      ASSERT_TRUE(ui::SalvaSchermata(f, file));
      EXPECT_FALSE(QImage(QString::fromStdString(file)).isNull());
    }
    // The window goes on: another DDT found and saved.
    qt_.messaggi.clear();
    ui::utente::Digita(f.txt(10), "4");
    ui::utente::BottoneBarra(f.C("tolComPag"), "Ricerca");
    LasciaLavorare();
    ASSERT_EQ(f.ogComPag().oiFlagOpe(), 1);
    ASSERT_TRUE(ui::utente::Fuoco(f.txt(90)));
    ui::utente::Digita(f.txt(90), "dopo");
    ui::utente::Premi(f, 'S', ui::vbAltMask);
    LasciaLavorare();
    EXPECT_TRUE(qt_.messaggi.empty()) << Detti();
    EXPECT_EQ(Valore("Select RifCli from DdtTest Where Anno = 2026 AND NumRif = 4", "RifCli"), "dopo");
  }
};

TEST_F(CancellatoAltroveQt, TheFirstKeyAfterTheDeletionTellsAndLeavesItOnSQLite) {
  Digitato(false, "cancellato-altrove-tasto.png");
}
TEST_F(CancellatoAltroveQt, TheFirstKeyAfterTheDeletionTellsAndLeavesItOnTheServer) { Digitato(true, ""); }
TEST_F(CancellatoAltroveQt, AltSAfterTheDeletionTellsAndLeavesItOnSQLite) {
  Salvato(false, "cancellato-altrove-salva.png");
}
TEST_F(CancellatoAltroveQt, AltSAfterTheDeletionTellsAndLeavesItOnTheServer) { Salvato(true, ""); }

}  // namespace
}  // namespace prova
