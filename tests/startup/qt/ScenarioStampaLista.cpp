// The DDT list printed on the screen twice from one showing of its print
// dialog, as a user does: the list opened from the header, its rows found,
// "Stampa", the screen chosen in the printer choice, "STAMPA", the preview
// left with Esc, "STAMPA" again, then Esc on the dialog.
#include <QApplication>
#include <QTest>
#include <QWidget>

#include <stdexcept>

#include "ddt/header/frmDdtTest.h"
#include "ddt/header/frmDdtTestLis.h"
#include "platform/dati/Recordset.h"
#include "platform/qt/BackendQt.h"
#include "startup/qt/Scenari.h"

namespace scenario {

namespace {

ui::Form& Finestra(const char* nome) {
  ui::Form* f = Aperta(nome);
  if (!f) throw std::runtime_error(std::string("la finestra ") + nome + " non è aperta");
  return *f;
}
frmDdtTestLis& L() { return dynamic_cast<frmDdtTestLis&>(Finestra("frmDdtTestLis")); }

// Esc pressed on a window, which takes the keyboard first.
void Esc(ui::Form& f) {
  QWidget* w = ui::BackendQt::Finestra(f);
  if (!w) throw std::runtime_error("la finestra " + f.Name() + " non si vede");
  w->activateWindow();
  QWidget* k = QApplication::focusWidget();
  QTest::keyClick(k && k->window() == w->window() ? k : w, Qt::Key_Escape);
}

// The preview shows the list's one page, its print ended.
bool Anteprima() {
  ui::Form* v = Aperta("FrmVStampa");
  return v && v->C("labPage").Caption() == "Pag.001" && v->C("LabMsg").Caption() == "Stampa Terminata";
}

}  // namespace

std::vector<Passo> StampaDellaLista() {
  return {
      {"avvio", {}, [] { return Aperta("frmDdtTest") != nullptr; }},
      {"lista dei DDT", [] { Barra(T().C("tolComPag"), "Lista"); }, [] { return Aperta("frmDdtTestLis") != nullptr; }},
      {"ricerca nella lista", [] { Barra(L().C("tolComlin"), "Ricerca"); },
       [] {
         dati::Recordset* rs = L().ogComlin().Recordset();
         return rs && rs->RigheNote() > 0;
       }},
      {"stampa della lista", [] { Barra(L().C("tolComlin"), "Stampa"); },
       [] { return Aperta("FrmComlinStampa") != nullptr; }},
      {"stampa a video", [] { Clic(Finestra("FrmComlinStampa").C("comSceStam")); },
       [] { return Finestra("FrmComlinStampa").C("labStaAttuale").Caption() == "Stampa a video"; },
       {{"Scelta della modalità di stampa", [](ui::Form& f) {
           Clic(f.C("OptStampaSu", 1));
           Clic(f.C("ComChiudi"));
         }}}},
      {"STAMPA", [] { Clic(Finestra("FrmComlinStampa").C("CmdStampa")); }, Anteprima},
      {"foto dell'anteprima", [] { Foto(Finestra("FrmVStampa"), "anteprima-lista"); }, {}},
      {"Esc sull'anteprima", [] { Esc(Finestra("FrmVStampa")); }, [] { return !Aperta("FrmVStampa"); }},
      // The same showing of the dialog prints the list again.
      {"STAMPA di nuovo", [] { Clic(Finestra("FrmComlinStampa").C("CmdStampa")); }, Anteprima, {}, 5000},
      {"Esc sulla seconda anteprima", [] { Esc(Finestra("FrmVStampa")); }, [] { return !Aperta("FrmVStampa"); }},
      {"Esc sul dialogo", [] { Esc(Finestra("FrmComlinStampa")); }, [] { return !Aperta("FrmComlinStampa"); }},
      {"chiude la lista", [] { Barra(L().C("tolComlin"), "Chiudi"); }, [] { return !Aperta("frmDdtTestLis"); }},
      {"chiude la testata", [] { Barra(T().C("tolComPag"), "Chiudi"); }, [] { return !Aperta("frmDdtTest"); }},
  };
}

// The list from the header's key in the real program, as a user at the
// keyboard uses it over a day: Alt+L, its search, its own "Chiudi"; Alt+L
// again from the header the closing left in front, its "Stampa" shown on
// the screen and left, "Chiudi"; Alt+A on the header, Alt+L once more.
std::vector<Passo> ListaDaTasti() {
  auto apri = [](const std::string& nome) {
    return std::vector<Passo>{
        {nome + ": la testata davanti", {}, [] { return Attiva(T()); }},
        {nome + ": Alt+L", [] { Tasto(Qt::Key_L, Qt::AltModifier); },
         [] {
           ui::Form* l = Aperta("frmDdtTestLis");
           return l && l->Visible() && Attiva(*l);
         }},
        {nome + ": ricerca nella lista", [] { Tasto(Qt::Key_R, Qt::AltModifier); },
         [] {
           dati::Recordset* rs = L().ogComlin().Recordset();
           return rs && rs->RigheNote() > 0;
         }},
    };
  };
  auto chiudi = [](const std::string& nome) {
    return Passo{nome + ": Chiudi della lista", [] { Barra(L().C("tolComlin"), "Chiudi"); },
                 [] {
                   ui::Form* l = Aperta("frmDdtTestLis");
                   return !l || !l->Visible();
                 }};
  };
  std::vector<Passo> p = {{"avvio", {}, [] { return Aperta("frmDdtTest") != nullptr; }}};
  auto aggiungi = [&p](std::vector<Passo> altri) {
    for (Passo& x : altri) p.push_back(std::move(x));
  };
  aggiungi(apri("prima"));
  p.push_back(chiudi("prima"));
  aggiungi(apri("seconda"));
  p.push_back({"stampa della lista", [] { Tasto(Qt::Key_S, Qt::AltModifier); },
               [] { return Aperta("FrmComlinStampa") != nullptr && Attiva(Finestra("FrmComlinStampa")); }});
  p.push_back({"Esc sul dialogo", [] { Esc(Finestra("FrmComlinStampa")); },
               [] { return !Aperta("FrmComlinStampa") && Attiva(L()); }});
  p.push_back(chiudi("seconda"));
  p.push_back({"Alt+A sulla testata", [] { Tasto(Qt::Key_A, Qt::AltModifier); }, [] { return Attiva(T()); }});
  aggiungi(apri("terza"));
  p.push_back(chiudi("terza"));
  p.push_back({"chiude la testata", [] { Barra(T().C("tolComPag"), "Chiudi"); }, [] { return !Aperta("frmDdtTest"); }});
  return p;
}

}  // namespace scenario
