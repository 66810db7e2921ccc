// A new DDT made and printed as a new user does it in the real windows:
// "Nuovo" (reference 0), the document type and the customer typed, the
// header saved, two lines typed in the line window, the lines closed,
// "Stampa", the header waited on until it shows the DDT printed, the header
// closed. The test then reads the PDF the print program wrote.
#include "ddt/header/frmDdtTest.h"
#include "ddt/lines/frmDDTDett.h"
#include "platform/dati/DittaDemo.h"
#include "startup/qt/Scenari.h"

#include <stdexcept>

namespace scenario {

namespace {

namespace demo = dati::demo;

// The number the new DDT takes: the next after the demo's.
constexpr long kNuovo = demo::kDdtInterno + 1;

Passo Riga(const std::string& articolo, const std::string& qta) {
  return {"riga di " + articolo,
          [articolo, qta] { ScriviRiga(articolo, qta); },
          [] { return R().ogLinPag().Stato() == 2; }};
}

}  // namespace

std::vector<Passo> StampaNuovo() {
  std::vector<Passo> passi = {{"avvio", {}, [] { return Testata() && Testata()->oiLoadOk() == 1; }}};
  for (Passo& p : NuovoDdt(demo::kContoCliente3)) passi.push_back(std::move(p));
  for (Passo& p : std::vector<Passo>{
      Riga(demo::kArticoloViti, "10"),
      Riga(demo::kArticoloEsente, "1"),
      {"lascia la riga nuova", [] { Tasto(Qt::Key_Escape); }, [] { return R().ogLinPag().Stato() == 1; }},
      {"chiude le righe", [] { Barra(R().C("tolLinPag"), "Chiudi"); },
       [] { return !Righe() && Testata() && T().Enabled(); }},
      {"stampa", [] { Barra(T().C("tolComPag"), "Stampa"); }, [] { return Mostra(kNuovo); }},
  })
    passi.push_back(std::move(p));
  for (Passo& p : DopoLaStampa(kNuovo)) passi.push_back(std::move(p));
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

}  // namespace scenario
