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

}  // namespace scenario
