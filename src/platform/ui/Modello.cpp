// The body of the control model (Controllo.h, Form.h): the program-wide state
// (open forms, the active backend, timers, the file descriptors served while
// waiting), the controls with their setters and the events they fire, and the
// forms with load, show, unload and focus. Grids are in Griglia.cpp, the
// backends in Headless.cpp and under platform/qt/.
#include <algorithm>
#include <cctype>
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <thread>

#include "platform/dati/MotoreOdbc.h"
#include "platform/dati/MotoreSQLite.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/MsgBox.h"
#include "platform/linguaggio/Testo.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Form.h"
#include "platform/ui/Griglia.h"
#include "platform/ui/Headless.h"
#include "platform/ui/ErroriUi_Messaggi.h"
#include "platform/linguaggio/TestiMessaggi.h"

namespace ui {

// ------------------------------------------------------------ program-wide

namespace {

// The registries below outlive every form: the main form is a static of its
// own, destroyed at exit after these would be when it was made before their
// first use (an exit the toolkit calls on a display lost, among others), and
// its destructor still reads them.
std::vector<Form*>& ElencoForm() {
  static auto* v = new std::vector<Form*>;
  return *v;
}

Backend*& Attivo() {
  static Backend* b = nullptr;
  return b;
}

// Timers: the enabled ones with the time of their next tick.
struct Scadenza {
  Controllo* timer;
  int64_t quando;
  unsigned long armataDa;  // the user's action that armed it (dati::AzioneInCorso), 0 none
};
std::vector<Scadenza>& Timers() {
  static auto* v = new std::vector<Scadenza>;
  return *v;
}

void ProgrammaTimer(Controllo& t) {
  auto& v = Timers();
  v.erase(std::remove_if(v.begin(), v.end(), [&](const Scadenza& s) { return s.timer == &t; }), v.end());
  if (t.Enabled() && t.Interval() > 0 && t.Parent().Caricata())
    v.push_back({&t, BackendAttivo().Adesso() + t.Interval(), dati::AzioneInCorso()});
}

void DimenticaTimer(Controllo& t) {
  auto& v = Timers();
  v.erase(std::remove_if(v.begin(), v.end(), [&](const Scadenza& s) { return s.timer == &t; }), v.end());
}

}  // namespace

const std::vector<Form*>& Forms() { return ElencoForm(); }

bool ModaleAperta() {
  for (const Form* f : ElencoForm())
    if (f->Caricata() && f->Visible() && f->Modale()) return true;
  return BackendAttivo().DialogoModale();
}

Schermo& Screen() {
  static Schermo s;
  return s;
}

namespace {

constexpr int kClessidra = 11;

struct StatoPuntatore {
  // Per live guard, innermost last: the user's waits open when it began.
  std::vector<int> guardie;
  int attese = 0;
  int mostrato = 0;
};

StatoPuntatore& Puntatori() {
  static StatoPuntatore s;
  return s;
}

void AggiornaPuntatore() {
  StatoPuntatore& s = Puntatori();
  const int p = PuntatoreMostrato();
  if (p == s.mostrato) return;
  s.mostrato = p;
  BackendAttivo().Puntatore(p);
}

}  // namespace

PuntatoreSchermo& PuntatoreSchermo::operator=(int v) {
  v_ = v;
  AggiornaPuntatore();
  return *this;
}

int PuntatoreMostrato() {
  const StatoPuntatore& s = Puntatori();
  const int schermo = Screen().MousePointer;
  if (schermo == 0 && !s.guardie.empty() && s.guardie.back() == s.attese) return kClessidra;
  return schermo;
}

Occupato::Occupato() {
  Puntatori().guardie.push_back(Puntatori().attese);
  AggiornaPuntatore();
}

Occupato::~Occupato() {
  Puntatori().guardie.pop_back();
  try {
    AggiornaPuntatore();
  } catch (...) {
    // A pointer left as it was is cosmetic; a destructor must not throw.
  }
}

AttesaUtente::AttesaUtente() {
  ++Puntatori().attese;
  AggiornaPuntatore();
}

AttesaUtente::~AttesaUtente() {
  --Puntatori().attese;
  // The user has answered: the action's wait on a server it gave up starts again.
  dati::RispostaUtente();
  try {
    AggiornaPuntatore();
  } catch (...) {
  }
}

Backend& BackendAttivo() {
  if (!Attivo()) {
    static Headless predefinito;
    Attivo() = &predefinito;
  }
  return *Attivo();
}

void ImpostaBackend(Backend* b) {
  Attivo() = b;
  // The new window system starts from the default pointer.
  Puntatori().mostrato = 0;
  AggiornaPuntatore();
}

void DoEvents() { BackendAttivo().DoEvents(); }
void AttendiInput(Form& f) { BackendAttivo().AttendiInput(f); }

void Backend::AttendiInput(Form&) {
  DoEvents();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

long Backend::RigaGriglia(Griglia& g, float y) {
  if (y < static_cast<float>(g.HeadHeight()) || y >= static_cast<float>(g.Height()) || g.RowHeight() <= 0) return -1;
  const long riga = g.TopRow() + static_cast<long>((y - static_cast<float>(g.HeadHeight())) / static_cast<float>(g.RowHeight()));
  return riga < g.NumRighe() ? riga : -1;
}

bool Backend::RettangoloBottone(Controllo& barra, const std::string& key, Rettangolo& r) {
  constexpr long kLargBottone = 390;
  constexpr long kLargSeparatore = 120;
  long sinistra = 0;
  for (int i = 1; i <= barra.NumElementi(); ++i) {
    const Elemento& e = barra.Elem(i);
    if (!e.Visible) continue;
    const long larg = e.Width > 0 ? e.Width : e.Style == tbrSeparator ? kLargSeparatore : kLargBottone;
    if (vb::UgualeTesto(e.Key, key)) {
      r = {sinistra, 0, larg, barra.Height()};
      return true;
    }
    sinistra += larg;
  }
  return false;
}

namespace {
struct Sorgente {
  int id;
  int fd;
  std::function<void()> servi;
};
std::vector<Sorgente>& Sorgenti() {
  static std::vector<Sorgente> v;
  return v;
}
}  // namespace

int AggiungiSorgente(int fd, std::function<void()> servi) {
  static int prossimo = 0;
  Sorgenti().push_back({++prossimo, fd, std::move(servi)});
  return prossimo;
}

void RimuoviSorgente(int id) {
  auto& v = Sorgenti();
  v.erase(std::remove_if(v.begin(), v.end(), [&](const Sorgente& s) { return s.id == id; }), v.end());
}

void ServiSorgenti() {
  // A source may remove itself or others while served: walk a copy of the
  // ids and look each one up again.
  std::vector<int> ids;
  for (const auto& s : Sorgenti()) ids.push_back(s.id);
  for (int id : ids) {
    auto& v = Sorgenti();
    auto it = std::find_if(v.begin(), v.end(), [&](const Sorgente& s) { return s.id == id; });
    if (it == v.end()) continue;
    auto servi = it->servi;
    servi();
  }
}

std::vector<int> DescrittoriSorgenti() {
  std::vector<int> fd;
  for (const auto& s : Sorgenti())
    if (s.fd >= 0) fd.push_back(s.fd);
  return fd;
}

namespace {

struct Eventi {
  int profondita = 0;
  std::vector<std::shared_ptr<void>> rilasciati;
  std::vector<std::function<void()>> allaFine;
};

Eventi& InCorso() {
  static Eventi e;
  return e;
}

}  // namespace

Evento::Evento() {
  // The outermost handler is one action of the user's.
  if (InCorso().profondita++ == 0) dati::InizioAzioneUtente();
}

Evento::~Evento() {
  Eventi& e = InCorso();
  if (--e.profondita > 0) return;
  // What a destructor releases in turn is parked again, and goes too. What
  // the action left to its end (one message telling it, say) still belongs
  // to it: the events of a message it shows are nested in it, as those of
  // any modal window.
  ++e.profondita;
  while (!e.rilasciati.empty() || !e.allaFine.empty()) {
    while (!e.rilasciati.empty()) {
      std::vector<std::shared_ptr<void>> v;
      v.swap(e.rilasciati);
      v.clear();
    }
    std::vector<std::function<void()>> v;
    v.swap(e.allaFine);
    for (auto& f : v) {
      try {
        f();
      } catch (...) {
        // An action's end never fails the action: what it had to tell is lost, the action stands.
      }
    }
  }
  --e.profondita;
  dati::FineAzioneUtente();
}

bool InAzione() { return InCorso().profondita > 0; }

void AllaFineAzione(std::function<void()> lavoro) {
  if (!lavoro) return;
  if (InCorso().profondita > 0) InCorso().allaFine.push_back(std::move(lavoro));
  else lavoro();
}

void RilasciaDopoEvento(std::shared_ptr<void> oggetto) {
  if (!oggetto) return;
  if (InCorso().profondita > 0) InCorso().rilasciati.push_back(std::move(oggetto));
}

void EseguiTimerScaduti() {
  Evento evento;
  // Run inside an event under way (DoEvents in a handler, a modal wait's
  // clock), the steps are that event's: they go on with its waits, which
  // no step may swap for another action's or give back in the middle.
  const bool annidato = InCorso().profondita > 1;
  ServiSorgenti();
  // Never inside a call of the data layer, and in every loop that waits
  // (a modal window's too): the companies left idle have their -wal files
  // cut here.
  dati::SvuotaWalInattivi();
  // One pass in time order; a handler may enable, disable or unload.
  for (int giri = 0; giri < 10000; ++giri) {
    auto& v = Timers();
    if (v.empty()) return;
    const int64_t ora = BackendAttivo().Adesso();
    auto it = std::min_element(v.begin(), v.end(), [](const Scadenza& a, const Scadenza& b) { return a.quando < b.quando; });
    if (it->quando > ora) return;
    Controllo* t = it->timer;
    it->quando = std::max(it->quando + t->Interval(), ora + 1);
    // A timer the action just ended armed is its own step: a server that
    // action gave up, or a file it waited for, is not waited for the whole
    // limit again. Another window's timer, due at the same moment, tries
    // them anew.
    if (!annidato) dati::SeguitoAzione(it->armataDa);
    t->Parent().Timer(*t);
  }
}

// ------------------------------------------------------------ Controllo

Controllo::Controllo(Form& form, Tipo tipo, std::string nome, int indice)
    : form_(form), tipo_(tipo), nome_(std::move(nome)), indice_(indice) {
  switch (tipo) {
    case Tipo::Label: back_ = vbButtonFace; tabStop_ = false; break;
    case Tipo::CommandButton:
    case Tipo::CheckBox:
    case Tipo::OptionButton:
    case Tipo::Frame: back_ = vbButtonFace; break;
    // A picture box starts in the face colour, like the form around it.
    case Tipo::PictureBox: back_ = vbButtonFace; bordo_ = 1; break;
    case Tipo::TextBox: bordo_ = 1; break;
    case Tipo::Timer: enabled_ = true; intervallo_ = 0; tabStop_ = false; break;
    case Tipo::Image:
    case Tipo::Line:
    case Tipo::Toolbar:
    case Tipo::StatusBar:
    case Tipo::ProgressBar:
    case Tipo::Data:
    case Tipo::ImageList: tabStop_ = false; break;
    default: break;
  }
}

void Controllo::Notifica(Prop p) { form_.ControlloCambiato(*this, p); }

void Controllo::Move(long left, long top, long width, long height) {
  left_ = left;
  // -1 is the omitted argument; any other top, negative ones included,
  // is a place (a scrolled sheet sits above its window's edge).
  if (top != -1) top_ = top;
  if (width >= 0) width_ = width;
  if (height >= 0) height_ = height;
  Notifica(Prop::Geometria);
}

void Controllo::SetContainer(Controllo* c) {
  contenitore_ = c;
  Notifica(Prop::Contenitore);
}

void Controllo::ZOrder(int posizione) {
  static long contatore = 0;
  zOrdine_ = posizione == 0 ? ++contatore : -(++contatore);
  Notifica(Prop::Ordine);
}

void Controllo::SetEnabled(bool v) {
  if (enabled_ == v) return;
  enabled_ = v;
  if (tipo_ == Tipo::Timer) ProgrammaTimer(*this);
  Notifica(Prop::Enabled);
}

void Controllo::SetVisible(bool v) {
  if (visible_ == v) return;
  visible_ = v;
  Notifica(Prop::Visible);
}

bool Controllo::Attivo() const {
  for (const Controllo* c = this; c; c = c->contenitore_)
    if (!c->enabled_ || !c->visible_) return false;
  return form_.Enabled();
}

void Controllo::SetLocked(bool v) {
  locked_ = v;
  Notifica(Prop::Locked);
}

void Controllo::SetBackColor(long v) {
  if (back_ == v) return;
  back_ = v;
  Notifica(Prop::Colori);
}

void Controllo::SetForeColor(long v) {
  if (fore_ == v) return;
  fore_ = v;
  Notifica(Prop::Colori);
}

void Controllo::SetFont(const Carattere& f) {
  font_ = f;
  Notifica(Prop::Font);
  if (autoSize_) SetAutoSize(true);
}

void Controllo::SetDefault(bool v) {
  if (v)
    for (const auto& c : form_.Controlli())
      if (c.get() != this && c->default_) {
        c->default_ = false;
        c->Notifica(Prop::Stile);
      }
  default_ = v;
  Notifica(Prop::Stile);
}

void Controllo::SetCancel(bool v) {
  if (v)
    for (const auto& c : form_.Controlli())
      if (c.get() != this) c->cancel_ = false;
  cancel_ = v;
}

void Controllo::SetTabIndex(int v) {
  tabIndex_ = v;
  Notifica(Prop::Tab);
}

void Controllo::SetTabStop(bool v) {
  tabStop_ = v;
  Notifica(Prop::Tab);
}

void Controllo::SetToolTipText(const std::string& v) {
  tooltip_ = v;
  Notifica(Prop::Suggerimento);
}

void Controllo::CambiaTesto(const std::string& v) {
  if (testo_ == v) return;
  testo_ = v;
  const int n = static_cast<int>(vb::Len(testo_));
  if (selStart_ > n) selStart_ = n;
  if (selStart_ + selLength_ > n) selLength_ = n - selStart_;
  Notifica(Prop::Testo);
  if (tipo_ == Tipo::Label && autoSize_) SetAutoSize(true);
  if (tipo_ == Tipo::TextBox || tipo_ == Tipo::ComboBox || tipo_ == Tipo::Label) form_.Change(*this);
}

void Controllo::SetText(const std::string& v) {
  if (tipo_ == Tipo::ComboBox && stile_ == 2) {
    // A drop-down list takes only one of its items.
    for (int i = 0; i < ListCount(); ++i) {
      if (vb::UgualeTesto(lista_[static_cast<size_t>(i)], v)) {
        SetListIndex(i);
        return;
      }
    }
    if (!v.empty()) vb::Solleva(383, messaggi::Testo(MsgErroriUi::TextSolaLettura));
    SetListIndex(-1);
    return;
  }
  std::string t = v;
  if (tipo_ == Tipo::TextBox && maxLength_ > 0 && vb::Len(t) > maxLength_) t = vb::Left(t, maxLength_);
  CambiaTesto(t);
}

void Controllo::SetSelStart(int v) {
  const int n = static_cast<int>(vb::Len(testo_));
  selStart_ = std::clamp(v, 0, n);
  selLength_ = 0;
  Notifica(Prop::Selezione);
}

void Controllo::SetSelLength(int v) {
  const int n = static_cast<int>(vb::Len(testo_));
  selLength_ = std::clamp(v, 0, n - selStart_);
  Notifica(Prop::Selezione);
}

std::string Controllo::SelText() const { return vb::Mid(testo_, selStart_ + 1, selLength_); }

void Controllo::SetSelText(const std::string& v) {
  std::string nuovo = vb::Left(testo_, selStart_) + v + vb::Mid(testo_, selStart_ + selLength_ + 1);
  const int dopo = selStart_ + static_cast<int>(vb::Len(v));
  if (tipo_ == Tipo::TextBox && maxLength_ > 0 && vb::Len(nuovo) > maxLength_) return;
  CambiaTesto(nuovo);
  selStart_ = dopo;
  selLength_ = 0;
  Notifica(Prop::Selezione);
}

void Controllo::SetTextDallUtente(const std::string& v) {
  if (tipo_ != Tipo::TextBox || maxLength_ <= 0 || vb::Len(v) <= maxLength_) {
    SetText(v);
    form_.TestoDellUtente(*this);
    return;
  }
  // What the editor kept of the old text before and after the caret is the
  // text around what was put in; of that only as much as fits is kept.
  const std::u32string prima = vb::InCodici(testo_), dopo = vb::InCodici(v);
  size_t davanti = 0;
  while (davanti < prima.size() && davanti < dopo.size() && prima[davanti] == dopo[davanti]) ++davanti;
  size_t dietro = 0;
  while (dietro < prima.size() - davanti && dietro < dopo.size() - davanti &&
         prima[prima.size() - 1 - dietro] == dopo[dopo.size() - 1 - dietro])
    ++dietro;
  const size_t massimo = static_cast<size_t>(maxLength_);
  const size_t intorno = std::min(davanti + dietro, massimo);
  const size_t messo = dopo.size() - davanti - dietro;
  const size_t tenuti = std::min(messo, massimo - intorno);
  std::u32string nuovo = dopo.substr(0, davanti) + dopo.substr(davanti, tenuti) + dopo.substr(dopo.size() - dietro);
  if (nuovo.size() > massimo) nuovo.resize(massimo);
  CambiaTesto(vb::DaCodici(nuovo));
  selStart_ = static_cast<int>(std::min(davanti + tenuti, nuovo.size()));
  selLength_ = 0;
  Notifica(Prop::Selezione);
  form_.TestoTagliato(*this, static_cast<int>(tenuti), true);
  if (tenuti > 0) form_.TestoDellUtente(*this);
}

void Controllo::SetAutoSize(bool v) {
  autoSize_ = v;
  if (v && tipo_ == Tipo::Label) {
    // A single border takes a pixel on each side, besides the text.
    const long bordoX = bordo_ == 1 ? 2 * Screen().TwipsPerPixelX : 0;
    const long bordoY = bordo_ == 1 ? 2 * Screen().TwipsPerPixelY : 0;
    Misura m = BackendAttivo().MisuraTesto(font_, testo_, wordWrap_ ? width_ - bordoX : 0);
    if (wordWrap_) Move(left_, top_, width_, m.altezza + bordoY);
    else Move(left_, top_, m.larghezza + bordoX, m.altezza + bordoY);
  }
}

void Controllo::SetWordWrap(bool v) {
  wordWrap_ = v;
  if (autoSize_) SetAutoSize(true);
}

void Controllo::SetAlignment(int v) {
  alignment_ = v;
  Notifica(Prop::Stile);
}

void Controllo::SetValue(int v) {
  if (tipo_ == Tipo::OptionButton) v = v ? -1 : 0;
  if (valore_ == v) return;
  valore_ = v;
  Notifica(Prop::Valore);
  if (tipo_ == Tipo::OptionButton && v) {
    // One option per container is on.
    for (const auto& c : form_.Controlli())
      if (c.get() != this && c->tipo_ == Tipo::OptionButton && c->contenitore_ == contenitore_ && c->valore_) {
        c->valore_ = 0;
        c->Notifica(Prop::Valore);
      }
  }
  if (tipo_ == Tipo::CheckBox || (tipo_ == Tipo::OptionButton && v)) form_.Click(*this);
  if (tipo_ == Tipo::HScrollBar || tipo_ == Tipo::VScrollBar) form_.Change(*this);
}

void Controllo::SetMin(int v) {
  min_ = v;
  Notifica(Prop::Valore);
}

void Controllo::SetMax(int v) {
  max_ = v;
  Notifica(Prop::Valore);
}

void Controllo::AddItem(const std::string& voce, int posizione) {
  if (posizione < 0 || posizione > ListCount()) posizione = ListCount();
  lista_.insert(lista_.begin() + posizione, voce);
  itemData_.insert(itemData_.begin() + posizione, 0);
  selezionati_.insert(selezionati_.begin() + posizione, false);
  if (listIndex_ >= posizione) ++listIndex_;
  Notifica(Prop::Lista);
}

void Controllo::RemoveItem(int posizione) {
  if (posizione < 0 || posizione >= ListCount()) vb::Solleva(vb::ErrChiamataNonValida);
  lista_.erase(lista_.begin() + posizione);
  itemData_.erase(itemData_.begin() + posizione);
  selezionati_.erase(selezionati_.begin() + posizione);
  if (listIndex_ == posizione) listIndex_ = -1;
  else if (listIndex_ > posizione) --listIndex_;
  Notifica(Prop::Lista);
}

void Controllo::Clear() {
  lista_.clear();
  itemData_.clear();
  selezionati_.clear();
  listIndex_ = -1;
  if (tipo_ == Tipo::ComboBox) testo_.clear();
  Notifica(Prop::Lista);
}

const std::string& Controllo::List(int i) const {
  static const std::string vuota;
  if (i < 0 || i >= ListCount()) return vuota;
  return lista_[static_cast<size_t>(i)];
}

void Controllo::SetList(int i, const std::string& v) {
  if (i < 0 || i >= ListCount()) vb::Solleva(381, messaggi::Testo(MsgErroriUi::IndiceMatriceProprieta));
  lista_[static_cast<size_t>(i)] = v;
  Notifica(Prop::Lista);
}

long Controllo::ItemData(int i) const {
  if (i < 0 || i >= ListCount()) vb::Solleva(381, messaggi::Testo(MsgErroriUi::IndiceMatriceProprieta));
  return itemData_[static_cast<size_t>(i)];
}

void Controllo::SetItemData(int i, long v) {
  if (i < 0 || i >= ListCount()) vb::Solleva(381, messaggi::Testo(MsgErroriUi::IndiceMatriceProprieta));
  itemData_[static_cast<size_t>(i)] = v;
}

void Controllo::SetListIndex(int i) {
  if (i < -1 || i >= ListCount()) vb::Solleva(380);
  const bool cambia = listIndex_ != i;
  listIndex_ = i;
  if (tipo_ == Tipo::ComboBox) {
    std::string t = i >= 0 ? lista_[static_cast<size_t>(i)] : std::string();
    if (testo_ != t) {
      testo_ = t;
      Notifica(Prop::Testo);
    }
  }
  Notifica(Prop::Selezione);
  // The legacy fired Click whenever code set the index, changed or not.
  (void)cambia;
  form_.Click(*this);
}

void Controllo::SetStyle(int v) {
  stile_ = v;
  Notifica(Prop::Stile);
}

bool Controllo::Selected(int i) const {
  if (i < 0 || i >= ListCount()) return false;
  return selezionati_[static_cast<size_t>(i)];
}

void Controllo::SetSelected(int i, bool v) {
  if (i < 0 || i >= ListCount()) vb::Solleva(381, messaggi::Testo(MsgErroriUi::IndiceMatriceProprieta));
  selezionati_[static_cast<size_t>(i)] = v;
  Notifica(Prop::Selezione);
}

void Controllo::SetInterval(long ms) {
  intervallo_ = ms;
  if (tipo_ == Tipo::Timer) ProgrammaTimer(*this);
  Notifica(Prop::Intervallo);
}

Elemento& Controllo::AggiungiElemento(const std::string& key, const std::string& caption, int stile) {
  if (!key.empty() && HaElem(key)) vb::Solleva(35602, messaggi::Testo(MsgErroriUi::ChiaveGiaPresente, {key}));
  Elemento e;
  e.Key = key;
  e.Caption = caption;
  e.Style = stile;
  elementi_.push_back(std::move(e));
  Notifica(Prop::Elementi);
  return elementi_.back();
}

bool Controllo::HaElem(const std::string& key) const {
  for (const auto& e : elementi_)
    if (vb::UgualeTesto(e.Key, key)) return true;
  return false;
}

Elemento* Controllo::CercaElem(std::string_view key) {
  for (auto& e : elementi_)
    if (vb::UgualeTesto(e.Key, key)) return &e;
  return nullptr;
}

Elemento& Controllo::Elem(const std::string& key) {
  if (Elemento* e = CercaElem(key)) return *e;
  vb::Solleva(35601, messaggi::Testo(MsgErroriUi::ElementoNonTrovato, {key}));
}

Elemento& Controllo::Elem(int posizione) {
  if (posizione < 1 || posizione > NumElementi()) vb::Solleva(35600, messaggi::Testo(MsgErroriUi::IndiceFuoriIntervallo));
  return elementi_[static_cast<size_t>(posizione - 1)];
}

void Controllo::SetSelectedTab(int posizione) {
  if (posizione < 1 || posizione > NumElementi()) vb::Solleva(35600, messaggi::Testo(MsgErroriUi::IndiceFuoriIntervallo));
  tabScelto_ = posizione;
  Notifica(Prop::Selezione);
  form_.Click(*this);
}

void Controllo::SetPicture(const std::string& v) {
  immagine_ = v;
  Notifica(Prop::Immagine);
}

bool Controllo::PuoFuoco() const {
  switch (tipo_) {
    case Tipo::Label:
    case Tipo::Frame:
    case Tipo::Image:
    case Tipo::Line:
    case Tipo::Timer:
    case Tipo::Data:
    case Tipo::ImageList:
    case Tipo::StatusBar:
    case Tipo::ProgressBar:
    case Tipo::Toolbar:
      return false;
    default:
      return Attivo() && form_.Caricata();
  }
}

void Controllo::SetFocus() {
  if (!PuoFuoco()) vb::Solleva(vb::ErrChiamataNonValida, messaggi::Testo(MsgErroriUi::FuocoControllo));
  form_.SpostaFuoco(this);
}

// ------------------------------------------------------------ Form

namespace {
uint64_t ProssimaSerieForm() {
  static uint64_t ultima = 0;
  return ++ultima;
}
}  // namespace

Form::Form(std::string nome) : nome_(std::move(nome)), serie_(ProssimaSerieForm()), caption_(nome_) {}

Form::~Form() {
  auto& v = ElencoForm();
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
  for (auto& c : controlli_) DimenticaTimer(*c);
  if (Screen().ActiveForm == this) Screen().ActiveForm = nullptr;
}

void Form::Registra(std::unique_ptr<Controllo> c) {
  if (Trova(c->Name(), c->Index())) vb::Solleva(360, messaggi::Testo(MsgErroriUi::OggettoGiaCaricatoNome, {c->Name()}));
  Controllo* p = c.get();
  controlli_.push_back(std::move(c));
  if (caricata_) BackendAttivo().ControlloCreato(*p);
}

void Form::Rimuovi(Controllo* c) {
  if (attivo_ == c) attivo_ = nullptr;
  DimenticaTimer(*c);
  if (caricata_) BackendAttivo().ControlloRimosso(*c);
  controlli_.erase(std::remove_if(controlli_.begin(), controlli_.end(),
                                  [&](const std::unique_ptr<Controllo>& x) { return x.get() == c; }),
                   controlli_.end());
}

void Form::ControlloCambiato(Controllo& c, Prop p) {
  if (caricata_) BackendAttivo().Cambiato(c, p);
  // A control that can no longer hold the focus gives it up.
  if ((p == Prop::Enabled || p == Prop::Visible) && attivo_ && !attivo_->Attivo()) attivo_ = nullptr;
}

Controllo* Form::Trova(const std::string& nome, int indice) const {
  for (const auto& c : controlli_)
    if (c->indice_ == indice && vb::UgualeTesto(c->nome_, nome)) return c.get();
  return nullptr;
}

Controllo& Form::C(const std::string& nome, int indice) const {
  Controllo* c = Trova(nome, indice);
  if (!c) {
    if (indice >= 0) vb::Solleva(340, messaggi::Testo(MsgErroriUi::ElementoMatriceInesistente, {std::to_string(indice), nome}));
    vb::Solleva(730, messaggi::Testo(MsgErroriUi::ControlloInesistente, {nome, nome_}));
  }
  return *c;
}

std::vector<int> Form::Indici(const std::string& nome) const {
  std::vector<int> v;
  for (const auto& c : controlli_)
    if (c->indice_ >= 0 && vb::UgualeTesto(c->nome_, nome)) v.push_back(c->indice_);
  std::sort(v.begin(), v.end());
  return v;
}

Controllo& Form::CaricaElemento(const std::string& nome, int indice) {
  auto indici = Indici(nome);
  if (indici.empty()) vb::Solleva(343, messaggi::Testo(MsgErroriUi::NonMatrice, {nome}));
  if (Trova(nome, indice)) vb::Solleva(360, messaggi::Testo(MsgErroriUi::OggettoGiaCaricato));
  const Controllo& modello = C(nome, indici.front());
  Controllo& c = Crea(modello.tipo_, modello.nome_, indice);
  c.contenitore_ = modello.contenitore_;
  c.left_ = modello.left_;
  c.top_ = modello.top_;
  c.width_ = modello.width_;
  c.height_ = modello.height_;
  c.enabled_ = modello.enabled_;
  c.visible_ = false;  // a loaded element starts hidden
  c.locked_ = modello.locked_;
  c.back_ = modello.back_;
  c.fore_ = modello.fore_;
  c.font_ = modello.font_;
  c.tabStop_ = modello.tabStop_;
  c.maxLength_ = modello.maxLength_;
  c.alignment_ = modello.alignment_;
  c.stile_ = modello.stile_;
  c.wordWrap_ = modello.wordWrap_;
  c.autoSize_ = modello.autoSize_;
  c.bordo_ = modello.bordo_;
  c.intervallo_ = modello.intervallo_;
  if (caricata_) BackendAttivo().Cambiato(c, Prop::Geometria);
  return c;
}

void Form::ScaricaElemento(const std::string& nome, int indice) {
  auto indici = Indici(nome);
  if (!indici.empty() && indici.front() == indice)
    vb::Solleva(362, messaggi::Testo(MsgErroriUi::ControlliDiProgetto));
  Rimuovi(&C(nome, indice));
}

void Form::Load() {
  if (caricata_) return;
  caricata_ = true;
  ElencoForm().push_back(this);
  Form_Initialize();
  BackendAttivo().FormCaricata(*this);
  for (auto& c : controlli_)
    if (c->tipo_ == Tipo::Timer) ProgrammaTimer(*c);
  try {
    Form_Load();
  } catch (...) {
    // A form whose loading failed is not left half loaded.
    int annulla = 0;
    inScarico_ = true;
    try {
      Form_Unload(annulla);
    } catch (...) {
      // The other window may be going already; this one's own closing must still finish.
    }
    inScarico_ = false;
    caricata_ = false;
    visibile_ = false;
    for (auto& c : controlli_) DimenticaTimer(*c);
    BackendAttivo().FormScaricata(*this);
    auto& v = ElencoForm();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    throw;
  }
}

bool Form::Unload(int modo) {
  if (!caricata_) return true;
  if (inScarico_) return false;
  // The close box of a window that stores what it holds on closing (the
  // lines) is a long command as a toolbar's is.
  std::optional<Occupato> occupato;
  if (modo == vbFormControlMenu) occupato.emplace();
  inScarico_ = true;
  int annulla = 0;
  Form_QueryUnload(annulla, modo);
  if (annulla == 0) Form_Unload(annulla);
  inScarico_ = false;
  if (annulla != 0) return false;
  caricata_ = false;
  visibile_ = false;
  modale_ = false;
  attivo_ = nullptr;
  for (auto& c : controlli_) DimenticaTimer(*c);
  BackendAttivo().FormScaricata(*this);
  auto& v = ElencoForm();
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
  if (Screen().ActiveForm == this) Screen().ActiveForm = nullptr;
  Form_Terminate();
  return true;
}

void Form::Show(int modale) {
  Load();
  if (!caricata_) return;
  bool bloccata = false;
  for (Form* f : ElencoForm())
    if (f != this && f->modale_ && f->visibile_) bloccata = true;
  if (!modale && !visibile_ && (bloccata || BackendAttivo().DialogoModale()))
    vb::Solleva(vb::ErrFormModale);
  const bool eraVisibile = visibile_;
  visibile_ = true;
  modale_ = modale != 0;
  Form* prima = Screen().ActiveForm;
  Screen().ActiveForm = this;
  BackendAttivo().FormMostrata(*this);
  if (!eraVisibile) {
    Form_Activate();
    if (!attivo_) {
      if (Controllo* primo = Successivo(nullptr)) SpostaFuoco(primo);
    }
  }
  if (modale_) {
    AttesaUtente attesa;
    BackendAttivo().AttendiModale(*this);
    modale_ = false;
    if (prima && prima->caricata_) Screen().ActiveForm = prima;
  }
}

void Form::Hide() {
  if (!visibile_) return;
  visibile_ = false;
  BackendAttivo().FormNascosta(*this);
  if (Screen().ActiveForm == this) Screen().ActiveForm = nullptr;
}

void Form::SetFocus() {
  if (!caricata_ || !visibile_ || !enabled_) vb::Solleva(vb::ErrChiamataNonValida, messaggi::Testo(MsgErroriUi::FuocoFinestra));
  Screen().ActiveForm = this;
  BackendAttivo().FormAttivata(*this);
}

void Form::SetCaption(const std::string& v) {
  caption_ = v;
  if (caricata_) BackendAttivo().FormCambiata(*this);
}

void Form::Move(long left, long top, long width, long height) {
  left_ = left;
  // -1 is the omitted argument; any other top, negative ones included,
  // is a place (a scrolled sheet sits above its window's edge).
  if (top != -1) top_ = top;
  const bool dimensioni = (width >= 0 && width != width_) || (height >= 0 && height != height_);
  if (width >= 0) width_ = width;
  if (height >= 0) height_ = height;
  if (caricata_) BackendAttivo().FormCambiata(*this);
  if (dimensioni && caricata_) Form_Resize();
}

void Form::SetFont(const Carattere& f) {
  font_ = f;
  if (caricata_) BackendAttivo().FormCambiata(*this);
}

void Form::SetBackColor(long v) {
  back_ = v;
  if (caricata_) BackendAttivo().FormCambiata(*this);
}

void Form::SetEnabled(bool v) {
  enabled_ = v;
  if (caricata_) BackendAttivo().FormCambiata(*this);
}

void Form::SetWindowState(int v) {
  stato_ = v;
  if (caricata_) {
    BackendAttivo().FormCambiata(*this);
    Form_Resize();
  }
}

void Form::FinestraCambiata(int stato, long width, long height) {
  bool cambiata = stato != stato_;
  stato_ = stato;
  if (stato != vbMinimized) {
    cambiata = cambiata || (width >= 0 && width != width_) || (height >= 0 && height != height_);
    if (width >= 0) width_ = width;
    if (height >= 0) height_ = height;
  }
  if (cambiata && caricata_) Form_Resize();
}

bool Form::SpostaFuoco(Controllo* nuovo) {
  if (nuovo == attivo_) return true;
  Controllo* vecchio = attivo_;
  if (vecchio && nuovo && nuovo->CausesValidation()) {
    bool annulla = false;
    Validate(*vecchio, annulla);
    if (annulla) return false;
  }
  attivo_ = nuovo;
  if (vecchio) LostFocus(*vecchio);
  // LostFocus may have moved the focus elsewhere already.
  if (attivo_ != nuovo) return attivo_ == nuovo;
  if (nuovo) {
    if (nuovo->tipo() == Tipo::TextBox || nuovo->tipo() == Tipo::ComboBox) {
      nuovo->selStart_ = 0;
      nuovo->selLength_ = 0;
    }
    BackendAttivo().Fuoco(*nuovo);
    GotFocus(*nuovo);
  }
  return true;
}

Controllo* Form::Successivo(Controllo* da, bool indietro) const {
  std::vector<Controllo*> ordine;
  for (const auto& c : controlli_)
    if (c->PuoFuoco() && c->TabStop()) ordine.push_back(c.get());
  if (ordine.empty()) return nullptr;
  std::stable_sort(ordine.begin(), ordine.end(), [](Controllo* a, Controllo* b) { return a->TabIndex() < b->TabIndex(); });
  if (!da) return indietro ? ordine.back() : ordine.front();
  auto it = std::find(ordine.begin(), ordine.end(), da);
  if (it == ordine.end()) {
    // Not a stop itself: the first stop after its tab index.
    for (Controllo* c : ordine)
      if (c->TabIndex() > da->TabIndex()) return c;
    return ordine.front();
  }
  if (indietro) return it == ordine.begin() ? ordine.back() : *(it - 1);
  return (it + 1) == ordine.end() ? ordine.front() : *(it + 1);
}

namespace {
FiltroComandi& Filtro() {
  static FiltroComandi f;
  return f;
}
}  // namespace

FiltroComandi ImpostaFiltroComandi(FiltroComandi filtro) {
  FiltroComandi prima = std::move(Filtro());
  Filtro() = std::move(filtro);
  return prima;
}

void Form::EseguiBottone(Controllo& barra, const std::string& key) {
  if (Filtro() && Filtro()(*this, barra, key)) return;
  // A toolbar's commands are the windows' long work (saves, searches,
  // prints): the hourglass from the click to the end of the command.
  Occupato occupato;
  ButtonClick(barra, key);
}

namespace {

// The character key code `codice` stands for with Alt held: a letter, a
// digit, "-" or "+" (main keyboard or keypad); 0 for any other key.
char SegnoDelTasto(int codice) {
  if ((codice >= vbKeyA && codice <= vbKeyA + 25) || (codice >= vbKey0 && codice <= vbKey0 + 9))
    return static_cast<char>(codice);
  if (codice == 109 || codice == 0xBD) return '-';
  if (codice == 107 || codice == 0xBB) return '+';
  return 0;
}

// Whether one of the button's keys is the character `segno`.
bool NominaIlTasto(const Elemento& e, char segno) {
  for (const std::string& t : e.Tasti)
    if (t.size() == 1 && std::toupper(static_cast<unsigned char>(t[0])) == segno) return true;
  return false;
}

}  // namespace

char LetteraBottone(const Elemento& e) {
  for (const std::string& t : e.Tasti)
    if (t.size() == 1) return static_cast<char>(std::toupper(static_cast<unsigned char>(t[0])));
  return e.Key.empty() ? '?' : static_cast<char>(std::toupper(static_cast<unsigned char>(e.Key[0])));
}

bool Form::BottoneDelTasto(int codice, Controllo*& barra, std::string& key) const {
  const char segno = SegnoDelTasto(codice);
  if (!segno) return false;
  bool nominato = false;
  for (const auto& c : controlli_) {
    if (c->tipo() != Tipo::Toolbar || !c->Visible()) continue;
    for (int i = 1; i <= c->NumElementi(); ++i) {
      const Elemento& e = c->Elem(i);
      if (e.Style == tbrSeparator || !NominaIlTasto(e, segno)) continue;
      nominato = true;
      if (!c->Attivo() || !e.Visible || !e.Enabled) continue;
      barra = c.get();
      key = e.Key;
      return true;
    }
  }
  // A button that names the key but is off or hidden: the key does nothing.
  barra = nullptr;
  key.clear();
  return nominato;
}

bool Form::PremiTasto(int codice, int shift, int carattere) {
  // A disabled window (its child window is up) takes no key at all: not its
  // preview, not its controls', not the default or cancel button.
  carattereDelTasto_ = 0;
  if (!enabled_ || !caricata_) return false;
  Controllo* prima = attivo_ && attivo_->Attivo() ? attivo_ : nullptr;
  Form_PrimaDelTasto(codice, shift);
  if (!enabled_ || !caricata_ || codice == 0) return false;
  // The preview may have read the record again and locked the box the key
  // was typed into, or moved the focus: the key goes nowhere then, not into
  // a locked box nor into another one.
  if (prima && !(shift & vbAltMask) && (!prima->Attivo() || attivo_ != prima)) return false;
  // Alt with the letter of a toolbar button's keys runs that button,
  // as its click does, before the form sees the key: every button answers
  // the key it shows, whatever the form's own key handling.
  if (shift == vbAltMask) {
    Controllo* barra = nullptr;
    std::string key;
    if (BottoneDelTasto(codice, barra, key)) {
      if (barra) EseguiBottone(*barra, key);
      return false;
    }
  }
  Controllo* c = attivo_;
  int kc = codice;
  if (keyPreview_) Form_KeyDown(kc, shift);
  if (kc != 0 && attivo_) KeyDown(*attivo_, kc, shift);
  if (kc == vbKeyTab && caricata_) {
    // Tab moves through the tab order instead of reaching the control.
    if (Controllo* dopo = Successivo(attivo_, (shift & vbShiftMask) != 0)) SpostaFuoco(dopo);
    return false;
  }
  if ((kc == vbKeyReturn || kc == vbKeyEscape) && (shift & (vbCtrlMask | vbAltMask)) == 0 && caricata_) {
    // Enter presses the button that holds the focus, else the default
    // button; Esc the cancel button. The key goes no further.
    Controllo* bottone = nullptr;
    if (kc == vbKeyReturn && attivo_ && attivo_->tipo() == Tipo::CommandButton) bottone = attivo_;
    for (size_t i = 0; !bottone && i < controlli_.size(); ++i) {
      Controllo* b = controlli_[i].get();
      if (b->tipo() == Tipo::CommandButton && (kc == vbKeyReturn ? b->Default() : b->Cancel()) && b->Attivo())
        bottone = b;
    }
    if (bottone) {
      Click(*bottone);
      return false;
    }
  }
  if (kc != 0 && carattere == 0) {
    if (kc == vbKeyReturn) carattere = 13;
    else if (kc == vbKeyEscape) carattere = 27;
    else if (kc == vbKeyBack) carattere = 8;
  }
  int ka = carattere;
  if (kc != 0 && ka != 0) {
    if (keyPreview_) Form_KeyPress(ka);
    if (ka != 0 && attivo_) KeyPress(*attivo_, ka);
    carattereDelTasto_ = ka;
    Controllo* t = attivo_;
    if (ka != 0 && t && !t->Locked() && (t->tipo() == Tipo::TextBox || (t->tipo() == Tipo::ComboBox && t->Style() != 2))) {
      bool scritto = false;
      if (ka == 8) {
        if (t->SelLength() > 0) {
          t->SetSelText("");
          scritto = true;
        } else if (t->SelStart() > 0) {
          const int s = t->SelStart();
          t->selStart_ = s - 1;
          t->selLength_ = 1;
          t->SetSelText("");
          scritto = true;
        }
      } else if (ka >= 32 || (ka == 13 && t->MultiLine())) {
        std::string ch = ka == 13 ? std::string("\r\n") : vb::DaCodici(std::u32string(1, static_cast<char32_t>(ka)));
        if (t->tipo() == Tipo::TextBox && t->MaxLength() > 0 &&
            vb::Len(t->Text()) - t->SelLength() + vb::Len(ch) > t->MaxLength()) {
          TestoTagliato(*t, 0, false);
        } else {
          t->SetSelText(ch);
          scritto = true;
        }
      }
      if (scritto && caricata_) TestoDellUtente(*t);
    }
  }
  if (kc == vbKeyDelete && attivo_ && attivo_->tipo() == Tipo::TextBox && !attivo_->Locked()) {
    Controllo* t = attivo_;
    if (t->SelLength() == 0) t->selLength_ = t->SelStart() < vb::Len(t->Text()) ? 1 : 0;
    const bool scritto = t->SelLength() > 0;
    t->SetSelText("");
    if (scritto && caricata_) TestoDellUtente(*t);
  }
  (void)c;
  int ku = codice;
  if (keyPreview_) Form_KeyUp(ku, shift);
  if (ku != 0 && attivo_) KeyUp(*attivo_, ku, shift);
  return kc != 0;
}

void Form::TestoTagliato(Controllo& c, int tenuti, bool incollato) {
  const std::string avviso =
      !incollato ? messaggi::Testo(MsgErroriUi::CasellaPiena, {std::to_string(c.MaxLength())})
      : tenuti > 0 ? messaggi::Testo(MsgErroriUi::IncollatoTagliato, {std::to_string(tenuti)})
                   : messaggi::Testo(MsgErroriUi::IncollatoNonEntra, {std::to_string(c.MaxLength())});
  bool detto = false;
  for (const auto& b : controlli_)
    if (b->tipo() == Tipo::StatusBar && b->HaElem("Messaggio")) {
      b->Elem("Messaggio").Caption = avviso;
      b->ElementoCambiato();
      detto = true;
    }
  if (!detto && incollato) vb::MsgBox(avviso, vb::vbOKOnly | vb::vbExclamation, Caption());
}

const Membri& Form::MembriPerNome() const {
  static const Membri nessuno;
  return nessuno;
}

void Form::MembroMancante(const std::string& nome) const {
  vb::Solleva(vb::ErrProprietaNonSupportata, messaggi::Testo(MsgErroriUi::NonSupportato, {nome_, nome}));
}

vb::Variant Form::ChiamaPerNome(const std::string& nome, std::vector<vb::Variant>& argomenti) {
  if (const Membri::Procedura* p = MembriPerNome().CercaProcedura(nome, argomenti.size())) return (*p)(*this, argomenti);
  MembroMancante(nome);
}

vb::Variant Form::LeggiPerNome(const std::string& nome) {
  if (const Membri::Lettura* l = MembriPerNome().CercaLettura(nome)) return (*l)(*this);
  MembroMancante(nome);
}

void Form::ScriviPerNome(const std::string& nome, const vb::Variant& valore) {
  if (const Membri::Scrittura* s = MembriPerNome().CercaScrittura(nome)) return (*s)(*this, valore);
  MembroMancante(nome);
}

Oggetto* Form::OggettoPerNome(const std::string& nome) {
  if (const Membri::Esposto* o = MembriPerNome().CercaOggetto(nome)) return (*o)(*this);
  MembroMancante(nome);
}

}  // namespace ui
