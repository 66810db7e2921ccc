// The scenarios of a working day on the demo company, as a user goes
// through the header, its lines and the windows they open.
#include "startup/qt/Scenari.h"

#include <QFile>
#include <QScreen>
#include <QWidget>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "ddt/header/frmDdtTest.h"
#include "ddt/lines/frmDDTDett.h"
#include "platform/dati/DittaDemo.h"
#include "platform/linguaggio/Testo.h"
#include "platform/qt/BackendQt.h"
#include "support/AttesaQt.h"

namespace scenario {

namespace demo = dati::demo;

frmDdtTest* Testata() { return dynamic_cast<frmDdtTest*>(Aperta("frmDdtTest")); }
frmDdtTest& T() {
  frmDdtTest* f = Testata();
  if (!f) throw std::runtime_error("la testata non è aperta");
  return *f;
}
frmDDTDett* Righe() { return dynamic_cast<frmDDTDett*>(Aperta("frmDDTDett")); }
frmDDTDett& R() {
  frmDDTDett* f = Righe();
  if (!f) throw std::runtime_error("la finestra delle righe non è aperta");
  return *f;
}

namespace {

// The number the new DDT of the day takes: the next after the demo's.
constexpr long kNuovo = demo::kDdtInterno + 1;

// The header's last command has finished: the window re-enters the box
// that had the focus one tick of its timer later, and until then takes the
// exit of a box for part of the command. Keys typed before that tick (it
// comes late on a loaded machine) would lose their box's check.
bool Quieta(frmDdtTest& f) { return f.Enabled() && !f.C("timComPag").Enabled(); }

}  // namespace

// The header shows a stored DDT of that number.
bool Mostra(long numero) {
  frmDdtTest* f = Testata();
  return f && Quieta(*f) && f->ogComPag().oiFlagOpe() == 1 && f->txt(10).Text() == std::to_string(numero);
}

// A DDT found as the user finds it: year and number typed, "Ricerca".
Passo Cerca(long numero) {
  return {"cerca il DDT " + std::to_string(numero),
          [numero] {
            Digita(T().txt(20), std::to_string(demo::kAnno));
            Digita(T().txt(10), std::to_string(numero));
            Barra(T().C("tolComPag"), "Ricerca");
          },
          [numero] { return Mostra(numero); }};
}

bool MostraStampato(long numero) {
  if (!Mostra(numero)) return false;
  frmDdtTest& t = T();
  return t.txt(110).Text() == "S" && t.lab(110).Caption() == "Stampato" && !vb::Trim(t.txt(60).Text()).empty() &&
         !t.C("PicMain").Enabled() && BarraAbilitato(t.C("tolComPag"), "Ripristino");
}

std::vector<Passo> DopoLaStampa(long numero) {
  auto rif = std::make_shared<std::string>();
  return {
      {"un tasto in Rif. Ord. Cliente subito dopo la stampa",
       [rif] {
         *rif = T().txt(90).Text();
         if (!T().txt(90).Attivo()) return;
         Clic(T().txt(90));
         Tasto(Qt::Key_O);
       },
       {},
       {Risposta("Stampa del DDT in corso", "Ok").Facoltativa(),
        Risposta("Lo stato del DDT è cambiato nel frattempo ed è stato riletto", "Ok").Facoltativa()}},
      // No key: the header learns of the print's end by itself.
      {"la testata mostra il DDT stampato", [] {}, [numero] { return MostraStampato(numero); }},
      {"nulla scritto dove il DDT stampato non lo prende",
       [] {},
       [rif] { return T().txt(90).Text() == *rif && !T().txt(90).Attivo() && !T().InVar(); }},
      {"salva", [] { Tasto(Qt::Key_S, Qt::AltModifier); }, [numero] { return MostraStampato(numero); }},
      {"annulla", [] { Tasto(Qt::Key_A, Qt::AltModifier); }, [numero] { return MostraStampato(numero); }},
  };
}

void ScriviRiga(const std::string& articolo, const std::string& quantita) {
  Digita(R().txt(20), articolo);
  Tasto(Qt::Key_Tab);
  Digita(R().txt(30), quantita);
  Tasto(Qt::Key_Tab);
  Barra(R().C("tolLinPag"), "Salva");
}

// Down the lines until the current one is of that article.
Passo VaiAllArticolo(const std::string& articolo) {
  Passo p{"la riga di " + articolo, [] {}, [articolo] {
              if (R().txt(20).Text() == articolo) return true;
              Tasto(Qt::Key_Down);
              return false;
            }};
  p.attesaMs = 5000;
  return p;
}

std::vector<Passo> NuovoDdt(const std::string& conto) {
  return {
      {"nuovo DDT",
       [] {
         Digita(T().txt(10), "0");
         Barra(T().C("tolComPag"), "Ricerca");
       },
       [] { return Quieta(T()) && T().ogComPag().oiFlagOpe() == 2; }},
      {"tipo e cliente",
       [conto] {
         Digita(T().txt(40), demo::kDocDdt);
         Tasto(Qt::Key_Tab);
         Digita(T().txt(80), conto);
         Tasto(Qt::Key_Tab);
       },
       [] { return !T().lab(80).Caption().empty(); },
       // Only the demo's customer with declarations of intent opens their
       // look-up; for the others none opens.
       conto == demo::kContoCliente3 ? std::vector<Risposta>{{"Dichiarazioni d'intento", "Esc"}}
                                     : std::vector<Risposta>{}},
      {"salva il nuovo DDT", [] { Barra(T().C("tolComPag"), "Salva"); }, [] { return Righe() != nullptr; }},
  };
}

namespace {

std::vector<Passo> Giornata() {
  std::vector<Passo> passi = {
      {"avvio", {}, [] { return Testata() && Testata()->oiLoadOk() == 1; }},
      {"foto della testata", [] { Foto(T(), "testata"); }, {}},
      Cerca(demo::kDdtModificabile),
      {"successivo", [] { Barra(T().C("tolComPag"), "Successivo"); },
       [] { return Mostra(demo::kDdtModificabile + 1); }},
      {"precedente", [] { Barra(T().C("tolComPag"), "Precedente"); },
       [] { return Mostra(demo::kDdtModificabile); }},

      // The lots of the oil line of DDT 3, opened and closed.
      {"righe del DDT 3", [] { Tasto(Qt::Key_F10); }, [] { return Righe() != nullptr && R().Enabled() && Attiva(R()); }},
      VaiAllArticolo(demo::kArticoloLotti),
      {"lotti della riga", [] { Tasto(Qt::Key_Z, Qt::AltModifier); },
       [] { return Aperta("frmMovTracc") != nullptr; }},
      {"foto dei lotti", [] { Foto(*Aperta("frmMovTracc"), "lotti"); }, {}},
      {"chiude i lotti", [] { Barra(Aperta("frmMovTracc")->C("tolLinPag"), "Chiudi"); },
       [] { return !Aperta("frmMovTracc") && Righe() && R().Enabled(); }},
      {"chiude le righe del DDT 3", [] { Barra(R().C("tolLinPag"), "Chiudi"); },
       [] { return !Righe() && Mostra(demo::kDdtModificabile); }},

      // Its expenses, opened and closed.
      {"spese", [] { Barra(T().C("tolComPag"), "Spese"); }, [] { return Aperta("frmSpeseDoc") != nullptr; }},
      {"foto delle spese", [] { Foto(*Aperta("frmSpeseDoc"), "spese"); }, {}},
      {"chiude le spese", [] { Barra(Aperta("frmSpeseDoc")->C("tolComlin"), "Chiudi"); },
       [] { return !Aperta("frmSpeseDoc") && Mostra(demo::kDdtModificabile); }},
      {"stampa", [] { Barra(T().C("tolComPag"), "Stampa"); }, [] { return Mostra(demo::kDdtModificabile); }},
  };
  for (Passo& p : DopoLaStampa(demo::kDdtModificabile)) passi.push_back(std::move(p));
  for (Passo& p : std::vector<Passo>{
      {"foto del DDT stampato", [] { Foto(T(), "stampato"); }, {}},
      {"ripristino", [] { Barra(T().C("tolComPag"), "Ripristino"); },
       [] { return Mostra(demo::kDdtModificabile) && !BarraAbilitato(T().C("tolComPag"), "Ripristino"); },
       {{"Confermi ripristino del DDT da stato stampato", "Ok"}}},

      // The level rows of a line of the printed DDT, opened and closed.
      {"precedente ancora", [] { Barra(T().C("tolComPag"), "Precedente"); },
       [] { return Mostra(demo::kDdtStampato); }},
      {"righe del DDT stampato", [] { Tasto(Qt::Key_F10); }, [] { return Righe() != nullptr && Attiva(R()); }},
      {"foto delle righe", [] { Foto(R(), "righe"); }, {}},
      VaiAllArticolo(demo::kArticoloTaglie),
      {"elenco livelli", [] { Tasto(Qt::Key_L, Qt::AltModifier); },
       [] { return Aperta("frmDDtDeLiv") != nullptr; }},
      {"foto dei livelli", [] { Foto(*Aperta("frmDDtDeLiv"), "livelli"); }, {}},
      {"chiude i livelli", [] { Barra(Aperta("frmDDtDeLiv")->C("tolLinPag"), "Chiudi"); },
       [] { return !Aperta("frmDDtDeLiv") && Righe() && R().Enabled(); }},
      {"chiude le righe", [] { Barra(R().C("tolLinPag"), "Chiudi"); },
       [] { return !Righe() && Mostra(demo::kDdtStampato); }},

      // A new DDT for a customer, saved: its lines open.
      {"lascia il DDT mostrato", [] { Barra(T().C("tolComPag"), "VarKey"); },
       [] { return Quieta(T()) && T().ogComPag().oiFlagOpe() == 0; }},
  })
    passi.push_back(std::move(p));
  for (Passo& p : NuovoDdt(demo::kContoCliente1)) passi.push_back(std::move(p));
  for (Passo& p : std::vector<Passo>{
      {"prima riga",
       [] { ScriviRiga(demo::kArticoloViti, "10"); },
       [] { return R().ogLinPag().Stato() == 2; }},
      {"seconda riga",
       [] { ScriviRiga(demo::kArticoloPromo, "2"); },
       [] { return R().ogLinPag().Stato() == 2; },
       {{"Articolo con prezzo in promozione", "Ok"}}},
      {"riga del trapano",
       [] { ScriviRiga(demo::kArticoloMatricole, "1"); },
       [] { return R().ogLinPag().Stato() == 2; }},
      {"lascia la riga nuova", [] { Tasto(Qt::Key_Escape); }, [] { return R().ogLinPag().Stato() == 1; }},
      VaiAllArticolo(demo::kArticoloMatricole),
      {"matricole della riga", [] { Tasto(Qt::Key_J, Qt::AltModifier); },
       [] { return Aperta("frmDdtMatr") != nullptr; }},
      {"foto delle matricole", [] { Foto(*Aperta("frmDdtMatr"), "matricole"); }, {}},
      {"chiude le matricole", [] { Barra(Aperta("frmDdtMatr")->C("tolComlin"), "Chiudi"); },
       [] { return !Aperta("frmDdtMatr") && Righe() && R().Enabled(); }},
      {"cancella una riga", [] { Barra(R().C("tolLinPag"), "Cancella"); },
       [] { return R().ogLinPag().Stato() == 1; }, {{"Cancellare la riga?", "Sì"}}},
      {"chiude le righe del nuovo DDT", [] { Barra(R().C("tolLinPag"), "Chiudi"); },
       [] { return !Righe() && Testata() && T().Enabled(); }},

      // The new DDT duplicated, the copy saved, then deleted.
      {"duplica", [] { Barra(T().C("tolComPag"), "Duplica"); }, [] { return T().ogComPag().oiFlagOpe() == 3; },
       {{"Confermi duplicazione del DDT", "Si"}}},
      {"salva la copia", [] { Barra(T().C("tolComPag"), "Salva"); }, [] { return Righe() != nullptr; }},
      {"foto delle righe della copia", [] { Foto(R(), "righe-copia"); }, {}},
      {"chiude le righe della copia", [] { Barra(R().C("tolLinPag"), "Chiudi"); },
       [] { return !Righe() && Mostra(kNuovo + 1); }},
      {"foto della copia", [] { Foto(T(), "copia"); }, {}},
      {"cancella la copia", [] { Barra(T().C("tolComPag"), "Cancella"); },
       [] { return T().ogComPag().oiFlagOpe() == 0; },
       {{"Confermi cancellazione di questo Ddt", "Ok"}}},
      Cerca(kNuovo),

      // The header closed with a change: asked, refused, asked again.
      {"cambia la data", [] { Digita(T().txt(30), "11/12/2026"); }, {}},
      {"chiude e annulla", [] { Barra(T().C("tolComPag"), "Chiudi"); }, [] { return Testata() != nullptr; },
       {{"Salvare le modifiche?", "Annulla"}}},
      {"chiude senza salvare", [] { Barra(T().C("tolComPag"), "Chiudi"); }, [] { return !Testata(); },
       {{"Salvare le modifiche?", "No"}}},
  })
    passi.push_back(std::move(p));
  return passi;
}

}  // namespace

namespace {

// The libraries of the print service, the mail, the pages and the
// spreadsheets mapped into the program now, from its own map of memory.
std::string LibrerieStampaCaricate() {
  std::ifstream f("/proc/self/maps");
  std::string trovate;
  for (std::string riga; std::getline(f, riga);)
    for (const char* nome : {"libcups.so", "libcurl.so", "libpango", "libcairo.so", "libxlsxwriter.so"})
      if (riga.find(nome) != std::string::npos && trovate.find(nome) == std::string::npos)
        trovate += std::string(trovate.empty() ? "" : " ") + nome;
  return trovate;
}

}  // namespace

// The first start on a desktop whose frame the program has never learnt
// (the test gives it a cache folder of its own): the header shows framed
// and whole on the screen, and the frame is remembered for the next start.
// Neither the print service's library nor the mail's is loaded for it.
std::vector<Passo> PrimoAvvio() {
  return {
      {"avvio", {}, [] { return Testata() && Testata()->oiLoadOk() == 1; }},
      {"testata mostrata senza le librerie di stampa e di posta",
       [] {
         if (const std::string l = LibrerieStampaCaricate(); !l.empty())
           Scrivi("ERRORE", {"librerie", "caricate all'avvio: " + l});
       }},
      {"testata incorniciata sullo schermo", {},
       [] {
         QWidget* w = ui::BackendQt::Finestra(T());
         if (!w || !prova::Incorniciata(w) || !w->screen()) return false;
         return w->screen()->availableGeometry().contains(w->frameGeometry());
       }},
      {"cornice ricordata", {},
       [] {
         return prova::SenzaGestoreFinestre() ||
                QFile::exists(QString::fromLocal8Bit(qgetenv("XDG_CACHE_HOME")) + "/velnor-ddt/cornici");
       }},
      {"chiude la testata", [] { Barra(T().C("tolComPag"), "Chiudi"); }, [] { return !Testata(); }},
  };
}

std::vector<Passo> Scenario(const std::string& nome) {
  if (nome == "primo-avvio") return PrimoAvvio();
  if (nome == "giornata") return Giornata();
  if (nome == "figlie") return FinestreFiglie();
  if (nome == "fine-righe") return FineConRigaNonSalvata();
  if (nome == "uscita-improvvisa") return UscitaImprovvisa();
  if (nome == "sola-lettura") return SolaLettura();
  if (nome == "stampa-nuovo") return StampaNuovo();
  if (nome == "stampa-nuovo-anno") return StampaNuovoAnno();
  if (nome == "stampa-nota-lunga") return StampaNotaLunga();
  if (nome == "stampalista") return StampaDellaLista();
  if (nome == "listachiave") return ListaDaTasti();
  if (nome == "lista-giornata") return ListaNellaGiornata();
  if (nome == "matrice-posto") return PostoMatrice();
  if (nome == "matrice-no") return MatriceNo();
  if (nome == "lotti-tasti") return LottiTasti();
  if (nome == "cancellato-altrove") return CancellatoAltrove();
  if (nome == "due-scrivanie-a") return DueScrivanieA();
  if (nome == "due-scrivanie-b") return DueScrivanieB();
  if (nome == "stato-altrove-a") return StatoAltroveA();
  if (nome == "stato-altrove-b") return StatoAltroveB();
  return ScenarioFinestre(nome);
}

}  // namespace scenario
