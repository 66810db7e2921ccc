// What a save of the header refuses, driven on the screen (Qt, offscreen)
// with keys as a user does it, on a SQLite file and on the test server: a
// number no column can hold typed into "Acconto" or pasted into "Peso",
// a code left red in a coded box (VAT, carrier), and a new DDT in a currency
// other than its price list's. The save answers with a message, the focus
// goes where the fault is, and the stored DDT is the one read before.
#include <QApplication>
#include <QImage>

#include <memory>
#include <string>

#include "ddt/header/qt/QtTestata.h"
#include "platform/dati/DittaDemo.h"
#include "platform/qt/BackendQt.h"
#include "platform/qt/ProvaQt.h"

namespace {

namespace demo = dati::demo;

class SalvaQt : public prova::TestataQt {
 protected:
  // The company on the engine of the test; false when the test server is
  // not configured.
  bool Motore(bool server) { return !server || ApriSuServer(server_); }

  // The editable demo DDT on the screen, the page holding `campo` in front.
  frmDdtTest& Apri(int pagina) {
    frmDdtTest& f = Mostra(demo::kDdtModificabile);
    EXPECT_TRUE(prova::AttendiAttiva(f));
    ui::utente::Premi(f, '1' + pagina, ui::vbAltMask);
    prova::LasciaLavorare();
    return f;
  }

  std::string Colonna(const std::string& col) {
    return Valore("Select " + col + " from DdtTest Where Anno = 2026 AND NumRif = " +
                      std::to_string(demo::kDdtModificabile),
                  col);
  }

  // Alt+S, with a message window that must be answered.
  void Salva(frmDdtTest& f) {
    ui::utente::Premi(f, 'S', ui::vbAltMask);
    prova::LasciaLavorare();
  }

  bool Detto(const std::string& parte) const {
    for (const auto& m : qt_.messaggi)
      if (m.find(parte) != std::string::npos) return true;
    return MessaggioCon(parte);
  }

  std::string Detti() const {
    std::string s;
    for (const auto& m : qt_.messaggi) s += "[" + m + "] ";
    for (const auto& m : messaggi_) s += "{" + m + "} ";
    return s;
  }

  // A number typed into a numeric box, then Alt+S: the save returns, says
  // which field is wrong, stores nothing.
  void NumeroEnorme(bool server, int pagina, int campo, const std::string& col, const std::string& testo,
                    bool incollato) {
    if (!Motore(server)) GTEST_SKIP() << "nessun server di prova";
    const std::string prima = Colonna(col);
    frmDdtTest& f = Apri(pagina);
    if (incollato) {
      ASSERT_TRUE(ui::utente::Fuoco(f.txt(campo)));
      f.txt(campo).SetText(testo);
    } else {
      ui::utente::Digita(f.txt(campo), testo);
    }
    Salva(f);
    EXPECT_TRUE(Detto("fuori dai limiti")) << Detti();
    EXPECT_EQ(f.ogComPag().oiFlagOpe(), 1);
    EXPECT_EQ(Colonna(col), prima);
    // Corrected (the whole text selected and typed over), the same window saves.
    ASSERT_TRUE(ui::utente::Fuoco(f.txt(campo)));
    f.txt(campo).SetSelStart(0);
    f.txt(campo).SetSelLength(static_cast<int>(f.txt(campo).Text().size()));
    ui::utente::Digita(f.txt(campo), "12");
    EXPECT_EQ(f.txt(campo).Text(), "12");
    qt_.messaggi.clear();
    messaggi_.clear();
    Salva(f);
    EXPECT_FALSE(Detto("fuori dai limiti")) << Detti();
    EXPECT_EQ(vb::Variant(Colonna(col)).ToDouble(), 12.0) << Detti();
  }

  // A code that no master row holds typed into a coded box and left with
  // Tab, then Alt+S: refused with the field's message, the focus on it.
  void CodiceRosso(bool server, int pagina, int campo, const std::string& col, const std::string& codice,
                   const std::string& messaggio, const std::string& png) {
    if (!Motore(server)) GTEST_SKIP() << "nessun server di prova";
    const std::string prima = Colonna(col);
    frmDdtTest& f = Apri(pagina);
    ui::utente::Digita(f.txt(campo), codice);
    ui::utente::Premi(f, ui::vbKeyTab);
    prova::LasciaLavorare();
    ASSERT_EQ(f.txt(campo).BackColor(), G().glColoreErrore);
    // The focus elsewhere when the save is asked.
    ui::utente::Fuoco(f.txt(campo == 270 ? 250 : 1180));
    Salva(f);
    prova::LasciaLavorare();
    EXPECT_TRUE(Detto(messaggio)) << Detti();
    EXPECT_EQ(f.ogComPag().oiFlagOpe(), 1);
    EXPECT_EQ(Colonna(col), prima);
    EXPECT_EQ(f.ActiveControl(), &f.txt(campo));
    EXPECT_EQ(f.txt(campo).Text(), codice);
    if (!png.empty()) {
      const std::string file = prova::FileSchermata(png);
      ASSERT_TRUE(ui::SalvaSchermata(f, file));
      EXPECT_FALSE(QImage(QString::fromStdString(file)).isNull());
    }
  }

  // A new DDT as the user makes it: 0 as the number, the document type and
  // the customer (a euro list) typed and left; on page 2 the dollar typed
  // over the currency and left. The box turns red with its reason on the
  // status bar; Alt+S refuses the DDT with the same words, the focus on the
  // currency, nothing stored.
  void MonetaDelListino(bool server, const std::string& png) {
    if (!Motore(server)) GTEST_SKIP() << "nessun server di prova";
    const std::string conta = "Select Count(*) As V from DdtTest Where Anno = 2026";
    const std::string prima = Valore(conta, "V");
    frmDdtTest& f = Testata();
    ASSERT_EQ(f.oiLoadOk(), 1);
    EXPECT_TRUE(prova::AttendiAttiva(f));
    prova::NuovoDaTastiera(f, demo::kDocDdt, demo::kContoCliente2);
    ASSERT_FALSE(HasFatalFailure());
    ui::utente::Premi(f, '2', ui::vbAltMask);
    prova::LasciaLavorare();
    ASSERT_EQ(f.txt(400).Text(), demo::kEuro);
    const std::string cambio = f.txt(410).Text();
    ASSERT_TRUE(ui::utente::Fuoco(f.txt(400)));
    f.txt(400).SetSelStart(0);
    f.txt(400).SetSelLength(static_cast<int>(f.txt(400).Text().size()));
    ui::utente::Digita(f.txt(400), demo::kDollaro);
    ui::utente::Premi(f, ui::vbKeyTab);
    prova::LasciaLavorare();
    const std::string motivo = "Moneta diversa da quella del listino (Euro)";
    ASSERT_EQ(f.txt(400).BackColor(), G().glColoreErrore);
    EXPECT_EQ(f.lab(400).Caption(), "Dollaro USA");
    EXPECT_EQ(f.C("staMessaggi").Elem("Messaggio").Caption, motivo);
    EXPECT_EQ(f.txt(410).Text(), cambio);

    Salva(f);
    prova::LasciaLavorare();
    EXPECT_TRUE(Detto(motivo)) << Detti();
    EXPECT_EQ(f.ogComPag().oiFlagOpe(), 2);
    EXPECT_EQ(Valore(conta, "V"), prima);
    EXPECT_EQ(f.ActiveControl(), &f.txt(400));
    EXPECT_EQ(f.C("staMessaggi").Elem("Messaggio").Caption, motivo);
    if (!png.empty()) {
      const std::string file = prova::FileSchermata(png);
      ASSERT_TRUE(ui::SalvaSchermata(f, file));
      EXPECT_FALSE(QImage(QString::fromStdString(file)).isNull());
    }
  }

  std::unique_ptr<prova::DatabaseServer> server_;
};

// 10^308 written out, as a box reads numbers (an exponent is none).
const std::string kEnorme = "1" + std::string(308, '0');

TEST_F(SalvaQt, AHugeDepositIsRefusedOnSQLite) { NumeroEnorme(false, 0, 420, "Acconto", kEnorme, false); }
TEST_F(SalvaQt, AHugeDepositIsRefusedOnTheServer) { NumeroEnorme(true, 0, 420, "Acconto", kEnorme, false); }
TEST_F(SalvaQt, AHugeNegativeDepositIsRefusedOnSQLite) { NumeroEnorme(false, 0, 420, "Acconto", "-" + kEnorme, false); }
TEST_F(SalvaQt, AHugeNegativeDepositIsRefusedOnTheServer) {
  NumeroEnorme(true, 0, 420, "Acconto", "-" + kEnorme, false);
}
TEST_F(SalvaQt, AHugeWeightPastedIsRefusedOnSQLite) { NumeroEnorme(false, 3, 1210, "Peso", kEnorme, true); }
TEST_F(SalvaQt, AHugeWeightPastedIsRefusedOnTheServer) { NumeroEnorme(true, 3, 1210, "Peso", kEnorme, true); }

TEST_F(SalvaQt, AnUnknownVatCodeIsNotSavedOnSQLite) {
  CodiceRosso(false, 0, 270, "Iva", "ZZ9", "Codice Iva non valido", "testata-iva-non-valida.png");
}
TEST_F(SalvaQt, AnUnknownVatCodeIsNotSavedOnTheServer) {
  CodiceRosso(true, 0, 270, "Iva", "ZZ9", "Codice Iva non valido", "");
}
TEST_F(SalvaQt, AnUnknownCarrierIsNotSavedOnSQLite) {
  CodiceRosso(false, 3, 950, "Vettore", "NOVET", "Codice Vettore non valido", "");
}
TEST_F(SalvaQt, AnUnknownCarrierIsNotSavedOnTheServer) {
  CodiceRosso(true, 3, 950, "Vettore", "NOVET", "Codice Vettore non valido", "");
}

TEST_F(SalvaQt, ANewDdtInACurrencyOtherThanTheListsIsNotSavedOnSQLite) {
  MonetaDelListino(false, "testata-moneta-diversa.png");
}
TEST_F(SalvaQt, ANewDdtInACurrencyOtherThanTheListsIsNotSavedOnTheServer) { MonetaDelListino(true, ""); }

}  // namespace
