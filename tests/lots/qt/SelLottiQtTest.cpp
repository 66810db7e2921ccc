// The lot selection and the supplier-lot duplication on the screen (Qt,
// offscreen), opened from the traceability window of the oil line of demo
// DDT 3. Every caption whole, nothing covering anything else.
#include <QApplication>
#include <QTableView>

#include <string>

#include "ddt/header/qt/MessaggioSulloSchermo.h"
#include "ddt/header/qt/QtTestata.h"
#include "ddt/lines/RigheProva.h"
#include "ddt/lines/qt/UtenteQt.h"
#include "lots/FrmEleLottiForn.h"
#include "lots/frmMovTracc.h"
#include "lots/frmTraccSel.h"
#include "platform/qt/ControlliInteri.h"
#include "platform/ui/Griglia.h"

namespace prova {
namespace {
using namespace dati::demo;

// The traceability window of the oil line, over the screen of `Base`.
template <class Base>
class ConTracc : public Base {
 protected:
  frmMovTracc& Apri() {
    frmDDTDett& d = this->Righe(kDdtModificabile);
    d.ButtonComando("Tracc");
    frmMovTracc* f = d.FormTracc();
    EXPECT_TRUE(f && f->Caricata());
    if (f->C("timLinPag").Enabled()) f->Timer(f->C("timLinPag"));
    return *f;
  }
};

class SelLottiQt : public ConTracc<SuQt<RigheProva>> {};

TEST_F(SelLottiQt, TheSelectionOfTheLotQuantities) {
  frmMovTracc& t = Apri();
  t.odQtaTot = 10;
  t.ButtonComando("SelLotti");
  ASSERT_TRUE(t.FormSel() && t.FormSel()->Caricata());
  frmTraccSel& s = *t.FormSel();
  ASSERT_TRUE(AttendiIncorniciata(s));
  auto& g = static_cast<ui::Griglia&>(s.C("dbgLista"));
  EXPECT_GE(g.NumRigheEsatto(), 2);
  EXPECT_EQ(ColonneIntere(g, {"Rag. soc. fornitore", "Desc. Lotto"}), 10);
  EXPECT_TRUE(MostratoQt(s.lab(25)));
  FotoControllata(s, "sel-lotti.png");
  ui::utente::Clicca(s.C("comOk"));
  EXPECT_TRUE(t.Enabled());
}

TEST_F(SelLottiQt, TheDuplicationOfASupplierLot) {
  frmMovTracc& t = Apri();
  t.ComHlp_Click(45);
  ASSERT_TRUE(t.FormEleForn() && t.FormEleForn()->Caricata());
  FrmEleLottiForn& f = *t.FormEleForn();
  ASSERT_TRUE(AttendiIncorniciata(f));
  auto& g = static_cast<ui::Griglia&>(f.C("dbgRiga"));
  EXPECT_GE(g.NumRigheEsatto(), 3);
  EXPECT_EQ(ColonneIntere(g, {"Descrizione"}), 5);
  FotoControllata(f, "dupl-lotto-fornitore.png");
  ui::utente::Clicca(f.C("ComAnnulla"));
  EXPECT_TRUE(t.Enabled());
}


// The row of the screen's grid that shows the lot.
int RigaDelLotto(ui::Griglia& g, const std::string& lotto) {
  auto* v = qobject_cast<QTableView*>(ui::BackendQt::Widget(g));
  for (int r = 0; v && r < v->model()->rowCount(); ++r)
    if (prova::Cella(g, r, "Valorestringa") == lotto) return r;
  return -1;
}

class SelLottiSchermo : public ConTracc<SuQtConMsgCom<RigheProva, BackendSchermo>> {
 protected:
  void RifiutataPoiAltraRiga(bool dalOk, const std::string& foto);
};

// A quantity beyond the line refused with "No", asked when the window's
// "Ok" wants it stored or when the user clicks another row: the refused
// row shows its stored quantity again, and the row clicked next takes
// the digits typed there.
void SelLottiSchermo::RifiutataPoiAltraRiga(bool dalOk, const std::string& foto) {
  constexpr int kColQta = 6;
  frmMovTracc& t = Apri();
  t.odQtaTot = 10;
  t.osNumDecQta = "#,##0.00";
  t.ButtonComando("SelLotti");
  ASSERT_TRUE(t.FormSel() && t.FormSel()->Caricata());
  frmTraccSel& s = *t.FormSel();
  ASSERT_TRUE(AttendiAttiva(s));
  QWidget* fs = ui::BackendQt::Finestra(s);
  auto& g = static_cast<ui::Griglia&>(s.C("dbgLista"));
  const int uno = RigaDelLotto(g, kLotto1), due = RigaDelLotto(g, kLotto2);
  ASSERT_GE(uno, 0);
  ASSERT_GE(due, 0);
  ASSERT_EQ(s.lab(25).Caption(), "4,00");
  prova::ClicCella(g, due, kColQta);
  prova::Digita(fs, "5");  // 4 missing
  qt_.messaggi.clear();
  qt_.bottoni = {"No"};
  if (dalOk) prova::Clic(s.C("comOk"));
  else prova::ClicCella(g, uno, kColQta);
  ASSERT_EQ(qt_.messaggi.size(), 1u);
  EXPECT_NE(qt_.messaggi[0].find("Attenzione: superata quantità totale richiesta"), std::string::npos)
      << qt_.messaggi[0];
  ASSERT_TRUE(s.Caricata());
  EXPECT_EQ(prova::Cella(g, due, "Valorenumero"), "0,00");
  if (dalOk) prova::ClicCella(g, uno, kColQta);
  // The user types once the window, back from the question, has the
  // keyboard on the grid again (the window manager gives it back some
  // moments after the question closes).
  ASSERT_TRUE(AttendiAttiva(s));
  ASSERT_TRUE(AttendiFuoco(ui::BackendQt::Widget(g)));
  prova::Digita(fs, "3");
  prova::Tasto(fs, Qt::Key_Return, {.testo = "\r"});
  EXPECT_EQ(prova::Cella(g, uno, "Valorenumero"), "3,00");
  EXPECT_EQ(prova::Cella(g, due, "Valorenumero"), "0,00");
  EXPECT_EQ(s.lab(25).Caption(), "7,00");
  EXPECT_EQ(qt_.messaggi.size(), 1u) << qt_.messaggi.back();
  // a key on a cell that takes none is answered on the status bar
  prova::ClicCella(g, due, 2);
  prova::Digita(fs, "7");
  EXPECT_EQ(s.C("staMessaggi").Elem("Messaggio").Caption.rfind("Nella lista si scrive solo", 0), 0u);
  EXPECT_EQ(prova::Cella(g, due, "Valorestringa"), kLotto2);
  FotoControllata(s, foto);
  qt_.bottoni = {"Ok"};
  prova::Clic(s.C("ComAnnulla"));
  ASSERT_TRUE(AttendiFinche([&] { return !s.Caricata(); }, "la selezione chiusa"));
  EXPECT_TRUE(t.Enabled());
}

TEST_F(SelLottiSchermo, AfterAQuantityRefusedOnOkAnotherRowTakesTheDigits) {
  RifiutataPoiAltraRiga(true, "sel-lotti-rifiutata-su-ok.png");
}

TEST_F(SelLottiSchermo, AfterAQuantityRefusedOnLeavingItsRowTheRowClickedTakesTheDigits) {
  RifiutataPoiAltraRiga(false, "sel-lotti-rifiutata-su-clic.png");
}

}  // namespace
}  // namespace prova
