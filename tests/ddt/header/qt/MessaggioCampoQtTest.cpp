// The status bar's message about a box of the header, on the screen (the Qt
// windows) with keys as a user types: a value the box's exit check refuses
// writes its message, which stays while the user goes on through the
// following boxes with the box still wrong, and goes once the box is
// corrected and left; a message about another box still wrong stays. A
// coded box left takes its master's spelling.
#include <QApplication>
#include <QLabel>
#include <QStatusBar>

#include <string>

#include "ddt/header/qt/QtTestata.h"
#include "platform/dati/DittaDemo.h"
#include "platform/qt/BackendQt.h"
#include "platform/qt/ProvaQt.h"

namespace {

namespace demo = dati::demo;
namespace utente = ui::utente;

class MessaggioCampoQt : public prova::TestataQt {
 protected:
  // The editable demo DDT, with a valid prefix typed (an empty one is
  // refused on every exit of its box, which the walks pass through).
  frmDdtTest& Apri() {
    Param("Fat.ElePrefDdt", "A;B");
    frmDdtTest& f = Mostra(demo::kDdtModificabile);
    EXPECT_TRUE(prova::AttendiAttiva(f));
    Pagina(f, 1);
    Scrivi(f, 50, "A");
    EXPECT_EQ(Pannello(f), "");
    return f;
  }

  // The page of the tab (1 to 6) in front, by its key (Alt+1 ...).
  static void Pagina(frmDdtTest& f, int tab) {
    utente::Premi(f, '0' + tab, ui::vbAltMask);
    prova::LasciaLavorare();
  }

  // Into the box, its whole text typed over, then Tab.
  static void Scrivi(frmDdtTest& f, int campo, const std::string& testo) {
    ASSERT_TRUE(utente::Fuoco(f.txt(campo))) << campo;
    f.txt(campo).SetSelStart(0);
    f.txt(campo).SetSelLength(static_cast<int>(f.txt(campo).Text().size()));
    utente::Digita(f.txt(campo), testo);
    utente::Premi(f, ui::vbKeyTab);
    prova::LasciaLavorare();
  }

  static void Tab(frmDdtTest& f, int volte) {
    for (int i = 0; i < volte; ++i) {
      utente::Premi(f, ui::vbKeyTab);
      prova::LasciaLavorare();
    }
  }

  // What the message panel shows on the screen.
  static std::string Pannello(frmDdtTest& f) {
    auto* barra = qobject_cast<QStatusBar*>(ui::BackendQt::Widget(f.C("staMessaggi")));
    if (!barra) return "(no status bar)";
    for (QLabel* l : barra->findChildren<QLabel*>())
      if (l->property("ddtChiave").toString() == "Messaggio") return l->text().toStdString();
    return "(no message panel)";
  }

  static bool Rosso(frmDdtTest& f, int campo) { return f.txt(campo).BackColor() == G().glColoreErrore; }

  struct Caso {
    int pagina, campo;
    const char *sbagliato, *giusto, *messaggio;
  };
  // A wrong value typed and left, the boxes after it walked, then the
  // value corrected and left, the boxes after it walked again.
  void Passa(frmDdtTest& f, const Caso& c);
};

TEST_F(MessaggioCampoQt, TheMessageGoesWhenItsBoxIsRightAgain) {
  const Caso casi[] = {
      {1, 30, "31/02/2026", "10/12/2026", "Data non valida"},
      {1, 30, "32/13/2026", "10/12/2026", "Data non valida"},
      {1, 70, "31/02/2026", "12/12/2026", "Data non valida"},
      {4, 1190, "30/02/2026", "11/12/2026", "Data non valida"},
      {4, 1220, "32/13/2026", "11/12/2026", "Data non valida"},
      {4, 1200, "25:61", "08:30", "Ora non valida"},
      {4, 1230, "25:61", "9.15", "Ora non valida"},
      {1, 240, "10+-5", "10+5", "Sconto non valido"},
      {1, 230, "10+-5", "3", "Sconto non valido"},
      {1, 50, "C", "B", "Prefisso DDT inesistente nella lista validi"},
  };
  frmDdtTest& f = Apri();
  for (const Caso& c : casi) Passa(f, c);
}

void MessaggioCampoQt::Passa(frmDdtTest& f, const Caso& c) {
  SCOPED_TRACE(std::to_string(c.campo) + " " + c.sbagliato + " -> " + c.giusto);
    Pagina(f, c.pagina);
    Scrivi(f, c.campo, c.sbagliato);
    EXPECT_TRUE(Rosso(f, c.campo));
    EXPECT_EQ(Pannello(f), c.messaggio);
    // On through the following boxes, the box still wrong: the message stays.
    Tab(f, 3);
    EXPECT_EQ(Pannello(f), c.messaggio);
    // Corrected and left: it goes, and stays gone through the next boxes.
    Scrivi(f, c.campo, c.giusto);
    EXPECT_FALSE(Rosso(f, c.campo)) << f.txt(c.campo).Text();
    EXPECT_EQ(Pannello(f), "");
    Tab(f, 3);
    EXPECT_EQ(Pannello(f), "");
}

// Two boxes wrong: correcting the first leaves the second's message, which
// goes when the second is corrected too.
TEST_F(MessaggioCampoQt, AnotherBoxsMessageStays) {
  frmDdtTest& f = Apri();
  Pagina(f, 1);
  Scrivi(f, 30, "31/02/2026");
  EXPECT_EQ(Pannello(f), "Data non valida");
  Scrivi(f, 240, "10+-5");
  EXPECT_EQ(Pannello(f), "Sconto non valido");
  Scrivi(f, 30, "10/12/2026");
  EXPECT_FALSE(Rosso(f, 30));
  EXPECT_EQ(Pannello(f), "Sconto non valido");
  // Left again unchanged, the discount is still wrong: its message stays.
  ASSERT_TRUE(utente::Fuoco(f.txt(240)));
  Tab(f, 1);
  EXPECT_EQ(Pannello(f), "Sconto non valido");
  Scrivi(f, 240, "10");
  EXPECT_EQ(Pannello(f), "");
}

// A carrier code typed in lower case on its page, with keys: the box shows
// it as the carrier master writes it once left, with the carrier's name,
// and "Salva" stores that spelling.
TEST_F(MessaggioCampoQt, ACarrierTypedInLowerCaseIsStoredAsItsMasterWritesIt) {
  frmDdtTest& f = Apri();
  Pagina(f, 4);
  std::string minuscolo = demo::kVettore2;
  for (char& c : minuscolo) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  Scrivi(f, 950, minuscolo);
  EXPECT_EQ(f.txt(950).Text(), demo::kVettore2);
  EXPECT_EQ(f.txt(960).Text(), "Corriere Espresso Nord Spa");
  EXPECT_FALSE(Rosso(f, 950));
  utente::Premi(f, 'S', ui::vbAltMask);
  prova::LasciaLavorare();
  EXPECT_EQ(Valore("Select Vettore from DdtTest Where Anno = 2026 And NumRif = " +
                       std::to_string(demo::kDdtModificabile),
                   "Vettore"),
            demo::kVettore2);
}

// The payment and the bank typed in lower case on the customer's page, with
// keys: each box shows its code as its master writes it once left, with its
// description, and "Salva" stores those spellings.
TEST_F(MessaggioCampoQt, APaymentAndABankTypedInLowerCaseAreStoredAsTheirMastersWriteThem) {
  struct Caso {
    int campo;
    const char *colonna, *scritto, *atteso;
  };
  const Caso casi[] = {{220, "Pagamento", "rb30", demo::kPagRiba30}, {250, "Banca", "b01", demo::kBanca1}};
  frmDdtTest& f = Apri();
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.colonna);
    Scrivi(f, c.campo, c.scritto);
    EXPECT_EQ(f.txt(c.campo).Text(), c.atteso);
    EXPECT_FALSE(Rosso(f, c.campo));
    EXPECT_NE(f.lab(c.campo).Caption(), "");
    EXPECT_NE(f.lab(c.campo).Caption(), "** INESISTENTE **");
  }
  utente::Premi(f, 'S', ui::vbAltMask);
  prova::LasciaLavorare();
  for (const Caso& c : casi)
    EXPECT_EQ(Valore(std::string("Select ") + c.colonna + " from DdtTest Where Anno = 2026 And NumRif = " +
                         std::to_string(demo::kDdtModificabile),
                     c.colonna),
              c.atteso)
        << c.colonna;
}

}  // namespace
