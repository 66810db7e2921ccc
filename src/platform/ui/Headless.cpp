// The backend without windows of Headless.h: a modal form or a wait for input
// served by the next step of the test's script (none left is a failure naming
// the window, never a silent answer), fixed text metrics, a clock the test
// moves, and the user's actions (namespace utente) as calls that fire the
// events a real click or key would.
#include "platform/ui/Headless.h"

#include <algorithm>

#include "platform/dati/Recordset.h"
#include "platform/linguaggio/Testo.h"
#include "platform/ui/Griglia.h"

namespace ui {

// The count goes up before the script is looked at, so ModaliMostrate includes a form that then
// fails as unexpected.
void Headless::AttendiModale(Form& f) {
  ++modali_;
  if (script_.empty()) {
    std::string testi;
    for (const auto& c : f.Controlli())
      if (!c->Text().empty() && c->Visible()) testi += " | " + c->Text();
    throw ModaleInattesa("Finestra modale inattesa: \"" + f.Caption() + "\"" + testi);
  }
  // Taken off the queue before it runs: a step that opens another modal form comes back in here
  // and must find the following step at the front.
  Passo p = std::move(script_.front());
  script_.pop_front();
  p(f);
  if (f.Visible() && f.Caricata())
    throw ModaleInattesa("La risposta dello script ha lasciato aperta la finestra \"" + f.Caption() + "\"");
}

// Due timers run first, and a modal form opened by one of them takes its step from the same queue
// ahead of this wait. Unlike a modal form, the window may still be open when the step returns.
void Headless::AttendiInput(Form& f) {
  EseguiTimerScaduti();
  if (script_.empty())
    throw ModaleInattesa("Finestra in attesa dell'utente senza script: \"" + f.Caption() + "\"");
  Passo p = std::move(script_.front());
  script_.pop_front();
  p(f);
}

bool Headless::ScegliFile(RichiestaFile& r) {
  // Recorded before the step runs, so FileChiesti keeps the request as asked, without the FileName
  // the step may set, and also holds one that no step answers.
  fileChiesti_.push_back(r);
  if (scriptFile_.empty())
    throw ModaleInattesa("Finestra di scelta file inattesa: \"" + r.DialogTitle + "\"");
  PassoFile p = std::move(scriptFile_.front());
  scriptFile_.pop_front();
  return p(r);
}

Misura Headless::MisuraTesto(const Carattere& f, const std::string& testo, long larghezzaMax) {
  // Fixed metrics: every character as wide as 60% of the font size, lines
  // 1.2 times the size (1 point = 20 twips).
  const long car = std::max(1L, static_cast<long>(f.Size * 20 * 0.6 + 0.5));
  const long riga = static_cast<long>(f.Size * 20 * 1.2 + 0.5);
  long larghezza = 0, righe = 0;
  // An empty text is measured as one space, which gives it the height of a line.
  for (const std::string& linea : vb::Split(testo.empty() ? std::string(" ") : testo, "\n")) {
    std::string l = linea;
    if (!l.empty() && l.back() == '\r') l.pop_back();
    const long w = vb::Len(l) * car;
    if (larghezzaMax > 0 && w > larghezzaMax) {
      // At least one character per line, which keeps the division below from dividing by zero; a
      // limit narrower than a character is therefore exceeded.
      const long perRiga = std::max(1L, larghezzaMax / car);
      righe += (vb::Len(l) + perRiga - 1) / perRiga;
      larghezza = std::max(larghezza, perRiga * car);
    } else {
      ++righe;
      larghezza = std::max(larghezza, w);
    }
  }
  return {larghezza, righe * riga};
}

void Headless::AvanzaTempo(int64_t ms) {
  const int64_t fine = ora_ + ms;
  while (true) {
    // Step to each due time in turn, so handlers see the clock they expect.
    ora_ = std::min(ora_ + 1, fine);
    EseguiTimerScaduti();
    // A handler may itself move the clock beyond `fine`, so the test is not for equality. With ms
    // 0 the loop still runs once and serves the timers already due.
    if (ora_ >= fine) break;
  }
}

// The static instance is made once and outlives the call: if another backend is installed later,
// the next call puts the same one back, with its clock and any script left in it.
Headless& HeadlessAttivo() {
  Headless* h = dynamic_cast<Headless*>(&BackendAttivo());
  if (!h) {
    static Headless proprio;
    ImpostaBackend(&proprio);
    h = &proprio;
  }
  return *h;
}

namespace utente {

// A control that cannot take the focus leaves ActiveForm as it was.
bool Fuoco(Controllo& c) {
  Evento evento;
  if (!c.PuoFuoco()) return false;
  Screen().ActiveForm = &c.Parent();
  return c.Parent().SpostaFuoco(&c);
}

void Digita(Controllo& c, const std::string& testo) {
  Evento evento;
  if (c.Parent().ActiveControl() != &c && !Fuoco(c)) return;
  for (char32_t ch : vb::InCodici(testo)) {
    // The key code is the upper-case ASCII one, while `carattere` keeps the character as typed:
    // "a" goes as code 65 with character 97. Beyond ASCII there is no such code, so 0xE5 is sent
    // and only `carattere` tells the character.
    int codice = ch < 128 ? static_cast<int>(std::toupper(static_cast<int>(ch))) : 0;
    c.Parent().PremiTasto(codice ? codice : 0xE5, {.carattere = static_cast<int>(ch)});
  }
}

void Incolla(Controllo& c, const std::string& testo) {
  Evento evento;
  if (c.Parent().ActiveControl() != &c && !Fuoco(c)) return;
  if (c.Locked()) return;
  // Worked out before the text changes, while SelStart still tells where the paste begins. With
  // "abcd", SelStart 1 and SelLength 2, pasting "X" gives "aXd" and the caret at 2; Mid counts
  // from 1, hence the + 1 below.
  const int dopo = c.SelStart() + static_cast<int>(vb::Len(testo));
  const std::string t = c.Text();
  const std::string nuovo = vb::Left(t, c.SelStart()) + testo + vb::Mid(t, c.SelStart() + c.SelLength() + 1);
  c.SetTextDallUtente(nuovo);
  // Whole, the caret follows what was pasted; cut, the box has put it.
  if (c.Text() == nuovo) c.SetSelStart(dopo);
}

void Premi(Form& f, int codice, int shift) {
  Evento evento;
  f.PremiTasto(codice, shift);
}

void Clicca(Controllo& c) {
  Evento evento;
  if (!c.Attivo()) return;
  // A control outside the tab order is clicked without taking the focus, and a refused focus does
  // not stop the click.
  if (c.PuoFuoco() && c.TabStop()) Fuoco(c);
  switch (c.tipo()) {
    case Tipo::CheckBox: c.SetValue(c.Value() == 1 ? 0 : 1); break;
    case Tipo::OptionButton:
      // Only an option that is off changes value; one already on gets its Click directly.
      if (!c.Value()) c.SetValue(-1);
      else c.Parent().Click(c);
      break;
    default: c.Parent().Click(c); break;
  }
}

void DoppioClic(Controllo& c) {
  Evento evento;
  if (!c.Attivo()) return;
  c.Parent().Click(c);
  c.Parent().DblClick(c);
}

void PremiMouse(Controllo& c, int pulsante, int shift) {
  Evento evento;
  if (!c.Attivo()) return;
  c.Parent().MouseDown(c, pulsante, shift, 0, 0);
}

void RilasciaMouse(Controllo& c, int pulsante, int shift, float x, float y) {
  Evento evento;
  if (!c.Attivo()) return;
  c.Parent().MouseUp(c, pulsante, shift, x, y);
}

void MuoviMouse(Controllo& c, float x, float y, int pulsanti, int shift) {
  Evento evento;
  if (!c.Attivo()) return;
  c.Parent().MouseMove(c, pulsanti, shift, x, y);
}

void ClicTitolo(Griglia& g, int col) {
  Evento evento;
  if (!g.Attivo() || col < 0 || col >= g.NumColonne()) return;
  g.Parent().HeadClick(g, col);
  g.Parent().Click(g);
}

void RidimensionaColonna(Griglia& g, int col, long larghezza) {
  Evento evento;
  if (!g.Attivo() || col < 0 || col >= g.NumColonne()) return;
  const long prima = g.Colonna(col).Width;
  // Set before ColResize so that the handler reads the new width; the column is looked up again
  // afterwards instead of holding a reference across the handler.
  g.Colonna(col).Width = larghezza;
  int annulla = 0;
  g.Parent().ColResize(g, col, annulla);
  if (annulla) g.Colonna(col).Width = prima;
  // Writing Width directly notifies nobody, so the change, or its undoing, is announced here.
  g.ColonnaCambiata();
  g.Parent().Click(g);
}

void ClicSelettore(Griglia& g, long riga, int shift) {
  Evento evento;
  if (!g.Attivo()) return;
  g.ClicSelettore(riga, shift);
}

void ClicCella(Griglia& g, long riga, int col, int shift) {
  Evento evento;
  if (!g.Attivo()) return;
  // A grid that cannot take the focus is still clicked, but one whose focus move is refused gets
  // neither the move nor the Click.
  if (g.PuoFuoco() && !Fuoco(g)) return;
  g.PortaCella(riga, col, shift);
  g.Parent().Click(g);
}

void TastoGriglia(Griglia& g, int codice, int shift, long pagina) {
  Evento evento;
  if (!g.Attivo() || (g.Parent().ActiveControl() != &g && !Fuoco(g))) return;
  // Position of the current record, or -1 without a recordset or a current record.
  auto posizione = [&g]() -> long {
    const dati::Recordset* rs = g.DataSource() ? g.DataSource()->Recordset() : nullptr;
    return rs && !rs->NessunaCorrente() ? rs->AbsolutePosition() : -1;
  };
  const long prima = posizione();
  // The grid's own movement follows only if the key was let through, the focus is still here and
  // no handler has moved the record; otherwise the key would move it twice.
  if (!g.Parent().PremiTasto(codice, shift) || g.Parent().ActiveControl() != &g || posizione() != prima) return;
  long passo = 0;
  switch (codice) {
    case vbKeyUp: passo = -1; break;
    case vbKeyDown: passo = 1; break;
    case vbKeyPageUp: passo = -pagina; break;
    case vbKeyPageDown: passo = pagina; break;
    default: return;
  }
  // The exact count, since NumRighe knows only the records read so far and would stop a Page key
  // short.
  const long ultima = g.NumRigheEsatto() - 1;
  if (ultima < 0) return;
  // With 25 records, Page Down by 10 from position 20 aims at 30 and lands on 24. With no current
  // record the step counts from 0, so Down goes to 1.
  const long dest = std::clamp(std::max(prima, 0L) + passo, 0L, ultima);
  // At either end the key changes nothing, the selection included.
  if (dest != prima) g.PortaCella(dest, g.Col(), shift & (vbShiftMask | vbCtrlMask));
}

void BottoneBarra(Controllo& barra, const std::string& key) {
  Evento evento;
  Elemento& e = barra.Elem(key);
  if (!barra.Attivo() || !e.Enabled || !e.Visible || e.Style == tbrSeparator) return;
  barra.Parent().EseguiBottone(barra, e.Key);
}

void Scegli(Controllo& lista, int indice) {
  Evento evento;
  if (!lista.Attivo()) return;
  if (lista.PuoFuoco()) Fuoco(lista);
  lista.SetListIndex(indice);
}

bool Chiudi(Form& f) {
  Evento evento;
  // The close box of a disabled window does nothing while its child is up.
  if (!f.Enabled()) return false;
  return f.Unload(vbFormControlMenu);
}

void Finestra(Form& f, int stato, long larghezza, long altezza) {
  Evento evento;
  f.FinestraCambiata(stato, larghezza, altezza);
}

}  // namespace utente

}  // namespace ui
