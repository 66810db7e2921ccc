// A new DDT made and printed as a new user does it in the real windows:
// "Nuovo" (reference 0), the document type and the customer typed, the
// header saved, two lines typed in the line window, the lines closed,
// "Stampa", the header waited on until it shows the DDT printed, the header
// closed. The test then reads the PDF the print program wrote.
#include "ddt/header/frmDdtTest.h"
#include "ddt/lines/frmDDTDett.h"
#include "platform/dati/DittaDemo.h"
#include "startup/qt/Scenari.h"

#include <QCheckBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTest>
#include <QWidget>

#include <cstdio>
#include <stdexcept>

namespace scenario {

namespace {

namespace demo = dati::demo;

// The number the new DDT takes: the next after the demo's.
constexpr long kNuovo = demo::kDdtInterno + 1;
// The header's note and the box that has it printed.
constexpr int kNotaTestata = CampiTest::kNota, kStampaNota = CampiTest::kStampoNota;

Passo Riga(const std::string& articolo, const std::string& qta) {
  return {"riga di " + articolo,
          [articolo, qta] { ScriviRiga(articolo, qta); },
          [] { return R().ogLinPag().Stato() == 2; }};
}

// About ten thousand characters of words numbered in their order.
std::string NotaLunga() {
  std::string nota;
  for (int i = 1; i <= 1111; ++i) {
    char parola[16];
    std::snprintf(parola, sizeof parola, "nota%04d ", i);
    nota += parola;
  }
  nota.pop_back();
  return nota;
}

// The new line left, the lines closed and the new DDT printed from the
// header, until the header shows it printed.
std::vector<Passo> StampaIlNuovo() {
  std::vector<Passo> passi = {
      {"lascia la riga nuova", [] { Tasto(Qt::Key_Escape); }, [] { return R().ogLinPag().Stato() == 1; }},
      {"chiude le righe", [] { Barra(R().C("tolLinPag"), "Chiudi"); },
       [] { return !Righe() && Testata() && T().Enabled(); }},
      {"stampa", [] { Barra(T().C("tolComPag"), "Stampa"); }, [] { return Mostra(kNuovo); }},
  };
  for (Passo& p : DopoLaStampa(kNuovo)) passi.push_back(std::move(p));
  return passi;
}

}  // namespace

std::vector<Passo> StampaNuovo() {
  std::vector<Passo> passi = {{"avvio", {}, [] { return Testata() && Testata()->oiLoadOk() == 1; }}};
  for (Passo& p : NuovoDdt(demo::kContoCliente3)) passi.push_back(std::move(p));
  for (Passo& p : std::vector<Passo>{
      Riga(demo::kArticoloViti, "10"),
      Riga(demo::kArticoloEsente, "1"),
  })
    passi.push_back(std::move(p));
  for (Passo& p : StampaIlNuovo()) passi.push_back(std::move(p));
  for (Passo& p : std::vector<Passo>{
      {"foto del nuovo DDT stampato", [] { Foto(T(), "nuovo-stampato"); }, {}},
      {"chiude", [] { Barra(T().C("tolComPag"), "Chiudi"); }, [] { return !Testata(); }},
  })
    passi.push_back(std::move(p));
  return passi;
}

// "stampa-nuovo-anno", with the working date on the first day of 2027: a
// new DDT made in the windows (the first of 2027) and demo DDT 3 of 2026,
// printed one after the other, show numbers 1 and 2 of 2027.
std::vector<Passo> StampaNuovoAnno() {
  auto stampato = [](long numRif, const char* numero) {
    return [numRif, numero] {
      return MostraStampato(numRif) && T().txt(60).Text() == numero && T().txt(70).Text() == "01/01/2027";
    };
  };
  std::vector<Passo> passi = {{"avvio", {}, [] { return Testata() && Testata()->oiLoadOk() == 1; }}};
  for (Passo& p : NuovoDdt(demo::kContoCliente3)) passi.push_back(std::move(p));
  for (Passo& p : std::vector<Passo>{
      {"un DDT del 2027", {}, [] { return T().txt(20).Text() == "2027" && T().txt(10).Text() == "1"; }},
      Riga(demo::kArticoloViti, "10"),
      {"lascia la riga nuova", [] { Tasto(Qt::Key_Escape); }, [] { return R().ogLinPag().Stato() == 1; }},
      {"chiude le righe", [] { Barra(R().C("tolLinPag"), "Chiudi"); },
       [] { return !Righe() && Testata() && T().Enabled(); }},
      {"stampa il nuovo DDT", [] { Barra(T().C("tolComPag"), "Stampa"); }, [] { return Mostra(1); }},
      {"numero 1 del 2027", {}, stampato(1, "1")},
      {"varia chiave", [] { Barra(T().C("tolComPag"), "VarKey"); },
       [] { return T().Enabled() && T().txt(20).Attivo() && T().txt(10).Attivo(); }},
      Cerca(demo::kDdtModificabile),
      {"stampa il DDT 3 del 2026", [] { Barra(T().C("tolComPag"), "Stampa"); },
       [] { return Mostra(demo::kDdtModificabile); }},
      {"numero 2 del 2027", {}, stampato(demo::kDdtModificabile, "2")},
      {"foto del DDT del 2026 stampato nel 2027", [] { Foto(T(), "stampato-nuovo-anno"); }, {}},
      {"chiude", [] { Barra(T().C("tolComPag"), "Chiudi"); }, [] { return !Testata(); }},
  })
    passi.push_back(std::move(p));
  return passi;
}

// "stampa-nota-lunga": a new DDT whose header note, to be printed, is about
// ten thousand characters long (typed in its box), saved
// with one line and printed: the note runs over pages before the foot.
std::vector<Passo> StampaNotaLunga() {
  std::vector<Passo> nuovo = NuovoDdt(demo::kContoCliente3);
  Passo salva = std::move(nuovo.back());
  nuovo.pop_back();
  std::vector<Passo> passi = {{"avvio", {}, [] { return Testata() && Testata()->oiLoadOk() == 1; }}};
  for (Passo& p : nuovo) passi.push_back(std::move(p));
  for (Passo& p : std::vector<Passo>{
      // Alt+3; while the look-up has not yet given the header the keyboard
      // back, the keys go nowhere and the page's tab is clicked instead.
      {"pagina delle note", [] { Tasto(Qt::Key_3, Qt::AltModifier); },
       [] {
         if (T().C("TasPagine").SelectedTab() == 3 && W(T().txt(kNotaTestata))->isVisible()) return true;
         QWidget* w = W(T().C("TasPagine"));
         auto* b = qobject_cast<QTabBar*>(w);
         if (!b) b = w->findChild<QTabBar*>();
         if (!b) throw std::runtime_error("le pagine della testata non sono linguette");
         QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, b->tabRect(2).center());
         return false;
       }},
      // On its square, wherever the box draws it beside its caption.
      {"stampa la nota",
       [] {
         QWidget* w = W(T().C("che", kStampaNota));
         if (!w->isEnabled() || !w->isVisible())
           throw std::runtime_error("la casella della stampa della nota è spenta o nascosta");
         auto* b = qobject_cast<QCheckBox*>(w);
         if (!b) throw std::runtime_error("la stampa della nota non è una casella");
         QStyleOptionButton o;
         o.initFrom(b);
         const QRect quadro = b->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &o, b);
         QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, quadro.center());
       },
       [] {
         if (T().C("che", kStampaNota).Value() != 1 && T().txt(kStampaNota).Text() != "S") return false;
         return true;
       }},
      {"scrive la nota", [] { Digita(T().txt(kNotaTestata), NotaLunga()); },
       [] { return T().txt(kNotaTestata).Text() == NotaLunga(); }, {}, 60000},
  })
    passi.push_back(std::move(p));
  passi.push_back(std::move(salva));
  for (Passo& p : std::vector<Passo>{
      Riga(demo::kArticoloViti, "10"),
  })
    passi.push_back(std::move(p));
  for (Passo& p : StampaIlNuovo()) passi.push_back(std::move(p));
  passi.push_back({"chiude", [] { Barra(T().C("tolComPag"), "Chiudi"); }, [] { return !Testata(); }});
  return passi;
}

}  // namespace scenario
