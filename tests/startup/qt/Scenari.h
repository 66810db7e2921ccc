#pragma once
// A scenario of the program's real windows: steps a user takes, each an
// action (keys, clicks) and a condition that says it is done, with the
// messages it expects on the way and the button the user presses on each.
#include <QString>
#include <Qt>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/Form.h"

class QWidget;
class frmDdtTest;
class frmDDTDett;

namespace scenario {

// A message (frmMsgCom, frmInputBox) is told by its text and answered by a
// button; any other modal window by a part of its title, and answered by
// `fai` when given, else by the key named in `bottone` ("Invio", "Esc").
struct Risposta {
  Risposta(std::string t, std::string b, std::string v = {})
      : testo(std::move(t)), bottone(std::move(b)), valore(std::move(v)) {}
  Risposta(std::string t, std::function<void(ui::Form&)> f) : testo(std::move(t)), fai(std::move(f)) {}
  // A message answered by its button after `f` has run while it waits.
  Risposta(std::string t, std::string b, std::function<void(ui::Form&)> f)
      : testo(std::move(t)), bottone(std::move(b)), fai(std::move(f)) {}
  std::string testo;    // a part of the message, or of a window's title
  std::string bottone;  // the caption pressed, without "&"
  std::string valore;   // typed first, in an input box
  std::function<void(ui::Form&)> fai;
  // A message the step may meet or not: answered when it comes, not
  // missed when it does not.
  bool facoltativa = false;
  Risposta&& Facoltativa() && {
    facoltativa = true;
    return std::move(*this);
  }
};

struct Passo {
  Passo(std::string n, std::function<void()> a, std::function<bool()> f = {}, std::vector<Risposta> r = {},
        int ms = 15000)
      : nome(std::move(n)), azione(std::move(a)), fatto(std::move(f)), attese(std::move(r)), attesaMs(ms) {}
  std::string nome;
  std::function<void()> azione;
  std::function<bool()> fatto;
  std::vector<Risposta> attese;
  int attesaMs = 15000;
};

// The steps of a scenario by its name; none for an unknown name.
std::vector<Passo> Scenario(const std::string& nome);
// Those of the line aids and the expense window (ScenariFinestre.cpp).
std::vector<Passo> ScenarioFinestre(const std::string& nome);

// ---- the program's windows: the header and the lines, when open (the
// references throw when they are not)
frmDdtTest* Testata();
frmDdtTest& T();
frmDDTDett* Righe();
frmDDTDett& R();
// The DDT list printed on the screen twice from one showing of its dialog.
std::vector<Passo> StampaDellaLista();
// The list opened with the header's key, closed with its own "Chiudi", and
// opened again, three times.
std::vector<Passo> ListaDaTasti();
// A long day with the list opened by the header's key and closed by its
// own "Chiudi" between every other command.
std::vector<Passo> ListaNellaGiornata();
// The level matrix opened by Alt+K and by saving a new line: one place.
std::vector<Passo> PostoMatrice();
// "matrice-no": the matrix's change to a stored line, the line's question
// then answered "No" (ScenarioMatriceNo.cpp).
std::vector<Passo> MatriceNo();
// "stampa-nuovo": a new DDT made in the windows and printed.
std::vector<Passo> StampaNuovo();
// "stampa-nuovo-anno": on the first working day of 2027, a new DDT and a
// DDT of 2026 printed as numbers 1 and 2 of 2027.
std::vector<Passo> StampaNuovoAnno();
// "stampa-nota-lunga": a new DDT with a header note of about ten thousand
// characters, to be printed, saved with one line and printed.
std::vector<Passo> StampaNotaLunga();
// A new DDT begun on the header (reference 0, "Ricerca"), its document type
// and customer typed, saved: its lines open.
std::vector<Passo> NuovoDdt(const std::string& conto);
// The windows the header and the lines open, and what their openers take
// from the user meanwhile ("figlie").
std::vector<Passo> FinestreFiglie();
// "Dati tracciabilità" of a new DDT's oil line driven by the keys every
// window answers ("lotti-tasti").
std::vector<Passo> LottiTasti();
// The menu's "fine" while a line is changed and not saved: confirmed, the
// notice of the close shows whole while the lines ask about their line.
std::vector<Passo> FineConRigaNonSalvata();
// "uscita-improvvisa": the lines of a DDT open with a new line saved in the
// window, the program ended by a signal or the display killed
// (ScenarioUscita.cpp).
std::vector<Passo> UscitaImprovvisa();
// "sola-lettura": the lines' commit refused by a read-only server, the
// lines left without saving and the program closed (ScenarioUscita.cpp).
std::vector<Passo> SolaLettura();
// "cancellato-altrove": DDTs the header shows deleted by another program,
// met by a save and by a key.
std::vector<Passo> CancellatoAltrove();
// The header left as after its own delete of that DDT: the key asked, the
// DDT's customer and lines gone from the window.
bool LasciataDopoCancellazione(long numero);
// What the header tells of that DDT deleted by another program: one that
// records nothing (a statement of its own), or `chi`, as a lock's holder
// is named.
std::string CancellatoDaAltri(long numero);
std::string CancellatoDa(long numero, const std::string& chi);
// "due-scrivanie-a" and "due-scrivanie-b": two programs, each started by a
// menu of its own on one company; A deletes the DDTs B shows, B meets the
// deletions by a save and by a key (ScenarioDueScrivanie.cpp).
std::vector<Passo> DueScrivanieA();
std::vector<Passo> DueScrivanieB();
// "stato-altrove-a" and "stato-altrove-b": A prints, restores and prints
// again the DDT B shows; B's save, restore and print on it as it saw it are
// each refused and told (ScenarioDueScrivanie.cpp).
std::vector<Passo> StatoAltroveA();
std::vector<Passo> StatoAltroveB();

// ---- what the user does, through Qt's input events
ui::Form* Aperta(const std::string& nome);
QWidget* W(ui::Controllo& c);
void Clic(ui::Controllo& c);
void Tasto(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier);
// Clicks into the box, clears it with the keys and types the text.
void Digita(ui::Controllo& c, const std::string& testo);
// Clicks the toolbar's button of that key (an error when hidden or off).
void Barra(ui::Controllo& barra, const std::string& key);
bool BarraAbilitato(ui::Controllo& barra, const std::string& key);
// A picture of the window, into DDT_SCENARIO_FOTO when set.
void Foto(ui::Form& f, const std::string& nome);
// A line of the result file: its kind, then tab-separated fields.
void Scrivi(const std::string& tipo, const std::vector<std::string>& campi);

// ---- the header and the lines as the steps find them
frmDdtTest* Testata();
frmDdtTest& T();  // raises when the header is not open
frmDDTDett* Righe();
frmDDTDett& R();  // raises when the lines are not open
// The form's window is the active one: on a desktop the window manager
// activates a window some moments after it opens, and the user types into
// it only then.
bool Attiva(const ui::Form& f);
// The header shows a stored DDT of that number.
bool Mostra(long numero);
// A DDT found as the user finds it: year and number typed, "Ricerca".
Passo Cerca(long numero);
// The header shows that DDT printed: "Stampato", its document number, the
// top strip greyed.
bool MostraStampato(long numero);
// After "Stampa": a key typed at once into "Rif. Ord. Cliente" is refused
// while the print runs, or finds the DDT printed, and is never lost unseen;
// then the user only waits until the header shows the DDT printed, saves
// and cancels, and nothing asks about a change of state.
std::vector<Passo> DopoLaStampa(long numero);
// Down the lines until the current one is of that article.
Passo VaiAllArticolo(const std::string& articolo);
// The article and the quantity typed into the line window's new line, then
// "Salva".
void ScriviRiga(const std::string& articolo, const std::string& quantita);

}  // namespace scenario
