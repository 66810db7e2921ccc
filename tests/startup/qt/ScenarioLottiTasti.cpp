// "Dati tracciabilità" opened from the oil line of a new DDT made in the
// windows, and driven by the keys every window of the program answers:
// F10 saves a lot row and starts the next, the keypad's decimal key types a
// comma, F1 asks for the help, Up, Down, PgUp and PgDn move through the
// rows, Enter goes to the next field, and a field entered has its whole
// text selected.
#include <QLineEdit>

#include <memory>
#include <stdexcept>
#include <string>

#include "common/Globali.h"
#include "ddt/header/frmDdtTest.h"
#include "ddt/lines/frmDDTDett.h"
#include "lots/frmMovTracc.h"
#include "platform/dati/DittaDemo.h"
#include "platform/linguaggio/Testo.h"
#include "platform/qt/BackendQt.h"
#include "startup/qt/Scenari.h"

namespace scenario {

namespace {

namespace demo = dati::demo;

frmMovTracc* Lotti() { return dynamic_cast<frmMovTracc*>(Aperta("frmMovTracc")); }
frmMovTracc& L() {
  frmMovTracc* f = Lotti();
  if (!f) throw std::runtime_error("la finestra dei lotti non è aperta");
  return *f;
}

// The window is idle: no step of its timer pending, the keyboard its own.
bool Quieti() {
  frmMovTracc* f = Lotti();
  return f && f->Enabled() && !f->C("timLinPag").Enabled() && Attiva(*f);
}

// The row counter shows row `riga` of `righe`, its lot `lotto`.
bool Riga(int riga, int righe, const std::string& lotto) {
  if (!Quieti()) return false;
  frmMovTracc& f = L();
  return f.ogLinPag().Stato() == 1 && f.C("txtRiga").Text() == std::to_string(riga) + " / " + std::to_string(righe) &&
         f.txt(30).Text() == lotto;
}

// A lot row typed into the new row and saved by F10 from its quantity: the
// lot names its supplier and progressive when it is left.
std::vector<Passo> RigaLotto(const std::string& lotto, const std::string& qta, int righe) {
  return {
      {"lotto " + lotto,
       [lotto] {
         Digita(L().txt(30), lotto);
         Tasto(Qt::Key_Tab);
       },
       [] { return Quieti() && !L().txt(46).Text().empty() && L().txt(40).Text() == "1"; }},
      {"quantità e F10",
       [qta] {
         Digita(L().txt(50), qta);
         Tasto(Qt::Key_F10);
       },
       // saved, and a new row started after it
       [righe] {
         return Quieti() && L().ogLinPag().Stato() == 2 && L().txt(30).Text().empty() &&
                L().ogLinPag().OggDati().NumRecord(L().ogLinPag().ChiaveDati()) == righe;
       }},
  };
}

}  // namespace

std::vector<Passo> LottiTasti() {
  std::vector<Passo> passi = {{"avvio", {}, [] { return Testata() && Testata()->oiLoadOk() == 1; }}};
  for (Passo& p : NuovoDdt(demo::kContoCliente1)) passi.push_back(std::move(p));
  const auto primo = std::make_shared<std::string>();
  for (Passo& p : std::vector<Passo>{
           {"riga dell'olio", [] { ScriviRiga(demo::kArticoloLotti, "3"); },
            [] { return R().Enabled() && R().ogLinPag().Stato() == 2; }},
           {"lascia la riga nuova", [] { Tasto(Qt::Key_Escape); }, [] { return R().ogLinPag().Stato() == 1; }},
           VaiAllArticolo(demo::kArticoloLotti),
           {"lotti della riga", [] { Tasto(Qt::Key_Z, Qt::AltModifier); }, [] { return Quieti(); }},
           {"nuova riga di lotto", [] { Tasto(Qt::Key_N, Qt::AltModifier); },
            [] { return Quieti() && L().ogLinPag().Stato() == 2; }},
       })
    passi.push_back(std::move(p));
  for (Passo& p : RigaLotto(demo::kLotto1, "2", 1)) passi.push_back(std::move(p));
  for (Passo& p : RigaLotto(demo::kLotto2, "1", 2)) passi.push_back(std::move(p));
  for (Passo& p : std::vector<Passo>{
           // The setting TastierinoVirgola=S of the user: the keypad's "."
           // types the decimal comma.
           {"virgola del tastierino",
            [] {
              G().gsTastierinoVirgola = "S";
              Digita(L().txt(50), "1");
              Tasto(Qt::Key_Period, Qt::KeypadModifier);
              Tasto(Qt::Key_5);
            },
            [] { return L().txt(50).Text() == "1,5"; }},
           {"Esc lascia la riga nuova", [] { Tasto(Qt::Key_Escape); },
            [] { return Quieti() && L().ogLinPag().Stato() == 1; }},
           // The demo has no help file: F1 tells so.
           {"F1", [] { Tasto(Qt::Key_F1); }, [] { return Lotti() && L().Enabled() && !Aperta("frmMsgCom"); },
            {{"Guida non disponibile", "Ok"}}},
           // The message gone, the user is back in the window.
           {"di nuovo nei lotti",
            [] {
              ui::BackendQt::Finestra(L())->activateWindow();
              Clic(L().txt(46));
            },
            [] { return Quieti(); }},
           {"PgUp alla prima riga", [] { Tasto(Qt::Key_PageUp); },
            [primo] {
              if (!Quieti() || L().C("txtRiga").Text() != "1 / 2") return false;
              *primo = L().txt(30).Text();
              return !primo->empty();
            }},
           {"giù", [] { Tasto(Qt::Key_Down); },
            [primo] { return Riga(2, 2, *primo == demo::kLotto1 ? demo::kLotto2 : demo::kLotto1); }},
           {"su", [] { Tasto(Qt::Key_Up); }, [primo] { return Riga(1, 2, *primo); }},
           {"PgDn", [] { Tasto(Qt::Key_PageDown); },
            [primo] { return Riga(2, 2, *primo == demo::kLotto1 ? demo::kLotto2 : demo::kLotto1); }},
           {"PgUp", [] { Tasto(Qt::Key_PageUp); }, [primo] { return Riga(1, 2, *primo); }},
           {"Invio al campo dopo il lotto",
            [] {
              Clic(L().txt(30));
              Tasto(Qt::Key_Return);
            },
            // the progressive, the look-up button passed over
            [] { return Quieti() && L().ActiveControl() == &L().txt(40); }},
           // Entered from the field before, a field shows its whole text
           // selected: what is typed replaces it.
           {"Invio dal fornitore al lotto",
            [] {
              Clic(L().txt(46));
              Tasto(Qt::Key_Return);
            },
            [] {
              ui::Controllo* a = L().ActiveControl();
              if (!Quieti() || a != &L().txt(30) || a->Text().empty()) return false;
              auto* e = qobject_cast<QLineEdit*>(W(*a));
              return e && e->hasFocus() && e->selectedText() == e->text() &&
                     a->SelLength() == static_cast<int>(vb::Len(a->Text()));
            }},
           {"foto dei lotti", [] { Foto(L(), "lotti-tasti"); }, {}},
           {"chiude i lotti", [] { Barra(L().C("tolLinPag"), "Chiudi"); },
            [] { return !Lotti() && Righe() && R().Enabled(); }},
           {"chiude le righe", [] { Barra(R().C("tolLinPag"), "Chiudi"); },
            [] { return !Righe() && Testata() && T().Enabled(); }},
           {"chiude la testata", [] { Barra(T().C("tolComPag"), "Chiudi"); }, [] { return !Testata(); }},
       })
    passi.push_back(std::move(p));
  return passi;
}

}  // namespace scenario
