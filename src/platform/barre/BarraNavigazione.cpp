// The record bar of BarraNavigazione.h, in sections: reading what the user
// typed by the column's kind, set-up and binding to the window, the status
// messages, the four modes, the record shown and its snapshot, the commands
// (search, save with its retries, delete, cancel, duplicate, moves). The list
// window the bar opens is a PaginaLista over ComandiLista, beside this file.
#include "platform/barre/BarraNavigazione.h"

#include "platform/barre/BarraNavigazione_Messaggi.h"
#include "platform/barre/Comandi.h"
#include "platform/barre/frmImgComPag.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <optional>

#include "platform/dati/AttesaAzione.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/MotoreOdbc.h"
#include "platform/dati/Registro.h"
#include "platform/dati/Transazioni.h"
#include "platform/funzioni/Confronti.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/funzioni/FunzioniComuniUi.h"
#include "platform/linguaggio/Digitato.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/MsgBox.h"
#include "platform/linguaggio/Numeri.h"
#include "platform/linguaggio/Testo.h"

namespace barre {

namespace {

using vb::FC;

const char* const kChiaveDati = "BarraNav.Dati";
const char* const kChiaveNuovo = "BarraNav.Nuovo";
const char* const kChiaveStato = "BarraNav.Stato";
// What a command answers when the record shown was deleted by another user.
const char* const kCancellato = "Cancellato";
// What it answers when the record shown has no key read as stored to look for.
const char* const kNonRiletto = "NonRiletto";

using vb::Vuoto;

bool TestoVuoto(const vb::Variant& r) {
  if (r.IsEmpty()) return true;
  return r.IsString() && r.StringPtr()->empty();
}

bool Numerico(dati::TipoCampo t) {
  using dati::TipoCampo;
  return t == TipoCampo::Byte || t == TipoCampo::Intero || t == TipoCampo::Lungo || t == TipoCampo::Doppio ||
         t == TipoCampo::Importo;
}
bool Intero(dati::TipoCampo t) {
  using dati::TipoCampo;
  return t == TipoCampo::Byte || t == TipoCampo::Intero || t == TipoCampo::Lungo;
}

// Two stored values the same? Numbers to the fourth decimal, texts exactly.
bool Uguali(const vb::Variant& a, const vb::Variant& b) {
  const bool na = a.IsNull() || a.IsEmpty(), nb = b.IsNull() || b.IsEmpty();
  if (na || nb) {
    auto vuotoTesto = [](const vb::Variant& v) { return v.IsString() && v.StringPtr()->empty(); };
    return (na || vuotoTesto(a)) && (nb || vuotoTesto(b));
  }
  if ((a.IsNumber() || a.VarType() == vb::vbBoolean) && (b.IsNumber() || b.VarType() == vb::vbBoolean))
    return std::fabs(a.ToDouble() - b.ToDouble()) < 0.00005;
  if (a.IsDate() || b.IsDate()) {
    if (!a.IsDateLike() || !b.IsDateLike()) return false;
    return std::fabs(a.ToDate().Serial() - b.ToDate().Serial()) < 1.0 / 86400 / 2;
  }
  return a.ToString() == b.ToString();
}

// The number or the date typed into a box: the one reading of every
// window's boxes and cells.
bool LeggiNumero(const std::string& testo, double& out) {
  vb::NumeroDigitato n;
  if (!vb::LeggiNumeroDigitato(testo, n)) return false;
  out = n.valore;
  return true;
}

bool LeggiData(const std::string& t, vb::Date& out) { return vb::LeggiDataDigitata(t, out); }

// A time of day typed into a box over a date column ("8:12", "08.12",
// "08,12" with the keypad's decimal key, "08:12:30"): the serial fraction
// of the day, as the legacy stored a bare time.
bool LeggiOra(const std::string& t, vb::Date& out) {
  std::vector<int> n;
  std::string cifre;
  for (char ch : t + ":") {
    if (std::isdigit(static_cast<unsigned char>(ch))) {
      cifre += ch;
    } else if (ch == ':' || ch == '.' || ch == ',') {
      if (cifre.empty() || cifre.size() > 2) return false;
      n.push_back(std::stoi(cifre));
      cifre.clear();
    } else {
      return false;
    }
  }
  if (n.size() < 2 || n.size() > 3) return false;
  const int h = n[0], m = n[1], sec = n.size() == 3 ? n[2] : 0;
  if (h > 23 || m > 59 || sec > 59) return false;
  out = vb::Date::FromSerial((h * 3600.0 + m * 60.0 + sec) / 86400.0);
  return true;
}

// The largest magnitude a numeric column of this kind stores: a 32-bit
// long, the fixed-point amount, or a Double with room left for rounding
// to any number of decimals a box shows.
double LimiteColonna(dati::TipoCampo tipo) {
  switch (tipo) {
    case dati::TipoCampo::Byte: return 255;
    case dati::TipoCampo::Intero: return 32768;
    case dati::TipoCampo::Lungo: return 2147483648.0;
    case dati::TipoCampo::Importo: return 9e14;
    default: return 1e300;
  }
}

int CifreIntere(double v) {
  if (!std::isfinite(v)) return std::numeric_limits<int>::max();
  double a = std::floor(std::fabs(v));
  int n = 0;
  while (a >= 1) {
    a = std::floor(a / 10);
    ++n;
  }
  return n;
}

}  // namespace

std::string CampoBarra::Descrizione() const {
  std::string d = etichetta ? etichetta->Caption() : descrizione;
  d = vb::Trim(vb::Replace(d, "&", ""));
  while (!d.empty() && d.back() == ':') d.pop_back();
  return d.empty() ? osColonna : d;
}

BarraRecord::BarraRecord() { variabili_["inmuovi"] = vb::Variant(""); }

BarraRecord::~BarraRecord() {
  // The list window lets go of the bar; only one still loaded is told (a
  // list that closed has called ChiudiLista already).
  const auto& forme = ui::Forms();
  if (lista_ && std::find(forme.begin(), forme.end(), lista_) != forme.end()) {
    if (auto* l = dynamic_cast<ListaCollegata*>(lista_)) {
      try {
        l->impOggBase(nullptr);
      } catch (const vb::Errore&) {
        // A destructor must not throw; the list is closing as well.
      }
    }
  }
}

// ---------------------------------------------------------------- set-up

void BarraRecord::AbilHook(OperazioneBarra piOper, bool pbAbil) {
  hook_.erase(std::remove(hook_.begin(), hook_.end(), piOper), hook_.end());
  if (pbAbil) hook_.push_back(piOper);
}

bool BarraRecord::Abilitato(OperazioneBarra op) const { return std::find(hook_.begin(), hook_.end(), op) != hook_.end(); }

int BarraRecord::DefinisciCampo(const ParDefinisciCampo& a) {
  const std::string& psColonna = a.psColonna;
  CampoBarra c;
  c.osColonna = psColonna;
  if (vb::Left(psColonna, 3) == "|-|") {
    std::vector<std::string> parti = vb::Split(psColonna.substr(3), "|");
    if (parti.size() != 3) vb::Solleva(vb::ErrChiamataNonValida, messaggi::Testo(MsgBarraNavigazione::TernaNonValida, {psColonna}));
    c.colonne = parti;
  } else {
    c.colonne = {psColonna};
  }
  c.tipi.assign(c.colonne.size(), dati::TipoCampo::Testo);
  c.ctl = &a.pCtl;
  c.descrizione = a.pDescrizione.testo;
  c.etichetta = a.pDescrizione.etichetta;
  if (!Vuoto(a.pvParteChiave)) c.parteChiave = a.pvParteChiave.ToInt();
  if (!Vuoto(a.pvOpzione5)) c.opzione5 = a.pvOpzione5.ToInt();
  if (!a.pvPredefinito.IsMissing()) c.predefinito = a.pvPredefinito;
  if (!Vuoto(a.pvDimensione)) {
    // n.d: n digits (or width), d decimals; negative: negatives accepted.
    double d = a.pvDimensione.ToDouble();
    c.negativi = d < 0;
    d = std::fabs(d);
    c.cifre = static_cast<int>(std::floor(d));
    std::string t = vb::TestoDoubleSql(d);
    size_t punto = t.find('.');
    c.decimali = punto == std::string::npos ? 0 : std::stoi(t.substr(punto + 1));
  }
  if (!Vuoto(a.pvObbligatorio)) c.obbligatorio = a.pvObbligatorio.ToDouble() != 0;
  if (!Vuoto(a.pvMaschera)) c.maschera = a.pvMaschera.ToString();
  c.coloreOrig = a.pCtl.BackColor();
  campi_.push_back(std::move(c));
  if (db_) LeggiTipi();
  return static_cast<int>(campi_.size());
}

void BarraRecord::ImpImmagini(const std::string&, ui::Controllo& pToolbar, ui::Controllo* pImgPiccole, ui::Controllo*) {
  toolbar_ = &pToolbar;
  // Each button takes the picture its key has in the list (the icon
  // theme's name); a backend shows the button's letter where none fits.
  ui::Controllo* lista = pImgPiccole ? pImgPiccole : &frmImgComPag::Istanza().C("ImagePiccole");
  for (int i = 1; i <= pToolbar.NumElementi(); ++i) {
    ui::Elemento& e = pToolbar.Elem(i);
    if (e.Style == ui::tbrSeparator || e.Key.empty()) continue;
    if (lista->HaElem(e.Key)) e.Image = lista->Elem(e.Key).Image;
  }
  pToolbar.ElementoCambiato();
  if (form_) SistemaBottoni();
}

void BarraRecord::Collega(ui::Form& pForm, dati::GestDatabase& pDb, const std::string& psConn, ui::Form* pLista) {
  form_ = &pForm;
  db_ = &pDb;
  conn_ = psConn;
  lista_ = pLista;
  LeggiTipi();
  if (auto* l = dynamic_cast<ListaCollegata*>(pLista)) l->impOggBase(this);
  // The window hears of the first mode like of any later one, so that its
  // own commands start in step with a bar that shows no record.
  CambiaModo(0);
}

void BarraRecord::LeggiTipi() {
  const dati::TabellaCat* t = nullptr;
  try {
    t = db_->Motore(conn_).LeggiCatalogo().Tabella(tabella_);
  } catch (const vb::Errore&) {
    // No catalogue: the fields keep the kinds they were declared with.
  }
  if (!t) return;
  for (CampoBarra& c : campi_)
    for (size_t i = 0; i < c.colonne.size(); ++i) {
      int k = t->Colonna(c.colonne[i]);
      if (k >= 0) c.tipi[i] = t->colonne[static_cast<size_t>(k)].tipo;
    }
  // A box bound to a text column takes no more than the column holds: the
  // user finds out while typing, not from a refused save after the fact.
  for (CampoBarra& c : campi_) {
    if (c.colonne.size() != 1 || !c.ctl || c.ctl->tipo() != ui::Tipo::TextBox) continue;
    const int k = t->Colonna(c.colonne[0]);
    if (k < 0) continue;
    const dati::ColonnaCat& col = t->colonne[static_cast<size_t>(k)];
    if (col.tipo != dati::TipoCampo::Testo || col.lunghezza <= 0) continue;
    if (c.ctl->MaxLength() == 0 || c.ctl->MaxLength() > col.lunghezza) c.ctl->SetMaxLength(col.lunghezza);
  }
}

int BarraRecord::TipoSql(dati::TipoCampo t) const {
  using dati::TipoCampo;
  switch (t) {
    case TipoCampo::Byte:
    case TipoCampo::Intero: return vb::vbInteger;
    case TipoCampo::Lungo: return vb::vbLong;
    case TipoCampo::Doppio: return vb::vbDouble;
    case TipoCampo::Importo: return vb::vbCurrency;
    case TipoCampo::Data: return vb::vbDate;
    case TipoCampo::SiNo: return vb::vbBoolean;
    default: return vb::vbString;
  }
}

void BarraRecord::SetoiAbilRW(int v) {
  abilRW_ = v;
  if (form_) SistemaBottoni();
}

vb::Variant BarraRecord::ovLeggiPar(const std::string& psNome) const {
  auto it = parametri_.find(vb::Piega(psNome));
  return it == parametri_.end() ? vb::Variant() : it->second;
}

void BarraRecord::SetovLeggiPar(const std::string& psNome, const vb::Variant& pvValore) {
  parametri_[vb::Piega(psNome)] = pvValore;
}

vb::Variant BarraRecord::LeggiVarBarra(const std::string& psNome, int) const {
  auto it = variabili_.find(vb::Piega(psNome));
  if (it != variabili_.end()) return it->second;
  // What the form framework handed the bar at load ("RisVid", the screen
  // factor) reads as the bar's variable of that name.
  auto p = parametri_.find(vb::Piega(psNome));
  return p == parametri_.end() ? vb::Variant("") : p->second;
}

void BarraRecord::ScriviVarBarra(const std::string& psNome, int, const vb::Variant& pvValore) {
  variabili_[vb::Piega(psNome)] = pvValore;
}

std::string BarraRecord::TastoPremuto(int piKeyCode) { return ComandoDelTasto(toolbar_, piKeyCode); }

// ---------------------------------------------------------------- hooks

// The one place a hook's answer is read back from the call by name.
Risposta BarraRecord::Chiama(const std::string& nome, OperazioneBarra op, vb::Variant& rit,
                             std::vector<vb::Variant>& arr) {
  std::vector<vb::Variant> a;
  a.reserve(2 + arr.size());
  a.emplace_back(static_cast<int16_t>(op));
  a.push_back(rit);
  for (const vb::Variant& v : arr) a.push_back(v);
  const vb::Variant r = form_->ChiamaPerNome(nome, a);
  if (a.size() >= 2) rit = a[1];
  for (size_t i = 0; i < arr.size() && i + 2 < a.size(); ++i) arr[i] = a[i + 2];
  return Risposta::DaValore(r);
}

vb::Variant BarraRecord::Prima(OperazioneBarra op, vb::Variant& rit, std::vector<vb::Variant>& arr) {
  if (!form_ || !Abilitato(op)) return vb::Variant();
  try {
    const Risposta r = Chiama("PersPagPri", op, rit, arr);
    return r.Prosegue() ? vb::Variant() : r.Valore();
  } catch (const vb::Errore& e) {
    MessaggioErrore(e, ErroreDaMostrare(e));
    rit = vb::Variant(static_cast<long>(e.Number()));
    return rit;
  }
}

Risposta BarraRecord::Dopo(OperazioneBarra op, vb::Variant& rit, std::vector<vb::Variant>& arr) {
  if (!form_ || !Abilitato(op)) return Risposta::Prosegui();
  try {
    return Chiama("PersPagDop", op, rit, arr);
  } catch (const vb::Errore& e) {
    ++ganciFalliti_;
    MessaggioErrore(e, ErroreDaMostrare(e));
    rit = vb::Variant(static_cast<long>(e.Number()));
    return Risposta::Ferma();
  }
}

// ---------------------------------------------------------------- messages

void BarraRecord::Messaggio(const std::string& testo) const {
  vb::MsgBox(testo, vb::vbOKOnly | vb::vbExclamation, form_ ? form_->Caption() : std::string());
}

void BarraRecord::MessaggioErrore(const vb::Errore& e, const std::string& testo) {
  if (!trattieni_) return Messaggio(testo);
  if (!trattenuto_) trattenuto_ = e;
}

void BarraRecord::PannelloMessaggio(const std::string& testo) const {
  if (!form_) return;
  for (const auto& c : form_->Controlli())
    if (c->tipo() == ui::Tipo::StatusBar && c->HaElem("Messaggio")) {
      c->Elem("Messaggio").Caption = testo;
      c->ElementoCambiato();
    }
}

// ---------------------------------------------------------------- modes

int BarraRecord::oiFlagOpe() const { return inScrittura_ ? 2 : modo_; }

void BarraRecord::SistemaBottoni() {
  const int m = modo_;
  if (picTestata_) picTestata_->SetEnabled(m == 0);
  if (picDettaglio_) picDettaglio_->SetEnabled(m != 0);
  PannelloMessaggio(m == 0 ? msgChiave_ : std::string());
  if (!toolbar_) return;
  const bool rw = abilRW_ != 0;
  auto imposta = [&](const char* key, bool abil) {
    if (ui::Elemento* e = toolbar_->CercaElem(key)) e->Enabled = abil;
  };
  imposta("Ricerca", m == 0 || m == 1);
  imposta("Aggiorna", m == 1);
  imposta("Nuovo", rw && (m == 0 || m == 1));
  imposta("Salva", rw && m != 0);
  imposta("Annulla", m != 0);
  imposta("Cancella", rw && m == 1);
  imposta("Duplica", rw && (m == 1 || m == 3));
  imposta("VarKey", m != 0);
  imposta("Lista", true);
  imposta("ListaAvanti", lista_ != nullptr && m != 2 && m != 3);
  imposta("ListaInd", lista_ != nullptr && m != 2 && m != 3);
  for (const char* k : {"Inizio", "Fine", "Precedente", "Successivo"}) imposta(k, m == 0 || m == 1);
  toolbar_->ElementoCambiato();
}

void BarraRecord::CambiaModo(int m) {
  modo_ = m;
  SistemaBottoni();
  vb::Variant rit = "";
  std::vector<vb::Variant> arr(3);
  arr[0] = vb::Variant(static_cast<int16_t>(m));
  Dopo(OperazioneBarra::ModoCambiato, rit, arr);
}

std::string BarraRecord::TestoDi(const CampoBarra& c, const std::vector<vb::Variant>& v) const {
  if (c.Terna()) {
    bool vuoti = true;
    for (const vb::Variant& x : v) vuoti = vuoti && Vuoto(x);
    if (vuoti) return "";
    std::string s;
    for (size_t i = 0; i < v.size(); ++i) s += (i ? "-" : "") + (Vuoto(v[i]) ? std::string() : v[i].ToString());
    return s;
  }
  const vb::Variant& x = v.empty() ? vb::Variant() : v[0];
  if (x.IsNull() || x.IsEmpty()) return "";
  const dati::TipoCampo t = c.tipi[0];
  if (t == dati::TipoCampo::Data || x.IsDate())
    return FC().Formatta(x, c.maschera.empty() ? "dd/mm/yyyy" : c.maschera);
  if (Numerico(t) && (x.IsNumber() || x.IsNumeric())) {
    if (!c.maschera.empty()) return FC().Formatta(x, c.maschera);
    if (Intero(t)) return std::to_string(static_cast<long long>(std::llround(x.ToDouble())));
    return vb::TestoDecimale(x.ToDouble());
  }
  if (t == dati::TipoCampo::SiNo) return x.ToBool() ? "-1" : "0";
  return x.ToString();
}

bool BarraRecord::LeggiBox(CampoBarra& c, std::vector<vb::Variant>& out, std::string& errore) const {
  out.assign(c.colonne.size(), vb::Variant(vb::Null));
  const std::string testo = c.ctl->Text();
  const std::string t = vb::Trim(testo);
  if (t.empty()) return true;
  std::vector<std::string> parti;
  if (c.Terna()) {
    parti = vb::Split(t, "-");
    if (parti.size() != 3) {
      errore = messaggi::Testo(MsgBarraNavigazione::ContoInTreParti);
      return false;
    }
  } else {
    parti = {testo};
  }
  for (size_t i = 0; i < parti.size(); ++i) {
    const dati::TipoCampo tipo = c.tipi[i];
    const std::string p = c.Terna() ? vb::Trim(parti[i]) : parti[i];
    // A number's or a date's invisible characters around (a pasted
    // spreadsheet cell's tab) are not read: the box shows the value alone.
    const bool valore = Numerico(tipo) || tipo == dati::TipoCampo::Data;
    const std::string pt = valore ? vb::PulisciDigitato(p) : vb::Trim(p);
    if (pt.empty()) continue;
    if (Numerico(tipo)) {
      double d = 0;
      if (!LeggiNumero(pt, d)) {
        errore = messaggi::Testo(MsgBarraNavigazione::NonNumero, {pt});
        return false;
      }
      if (d < 0 && !c.negativi && !c.Terna()) {
        errore = messaggi::Testo(MsgBarraNavigazione::NegativiNonAmmessi);
        return false;
      }
      // A magnitude the column cannot hold is refused before any rounding:
      // rounding 1e308 to two decimals overflows to infinity.
      if (std::fabs(d) > LimiteColonna(tipo)) {
        errore = messaggi::Testo(MsgBarraNavigazione::FuoriLimiti);
        return false;
      }
      if (c.decimali > 0) d = vb::ArrotondaDouble(d, vb::ModoArrot::Vicino, 1, -c.decimali);
      if (!std::isfinite(d)) {
        errore = messaggi::Testo(MsgBarraNavigazione::FuoriLimiti);
        return false;
      }
      const int maxIntere = c.cifre > 0 ? c.cifre - (c.decimali > 0 ? c.decimali : 0) : 0;
      if (maxIntere > 0 && CifreIntere(d) > maxIntere) {
        errore = messaggi::Testo(MsgBarraNavigazione::TroppeCifreIntere, {std::to_string(maxIntere)});
        return false;
      }
      if (Intero(tipo)) {
        if (d != std::floor(d)) {
          errore = messaggi::Testo(MsgBarraNavigazione::InteroRichiesto);
          return false;
        }
        const double lim = tipo == dati::TipoCampo::Byte ? 255 : tipo == dati::TipoCampo::Intero ? 32767 : 2147483647.0;
        if (d > lim || d < -lim - 1) {
          errore = messaggi::Testo(MsgBarraNavigazione::FuoriLimiti);
          return false;
        }
        if (tipo == dati::TipoCampo::Lungo) out[i] = vb::Variant(static_cast<int32_t>(d));
        else out[i] = vb::Variant(static_cast<int16_t>(d));
      } else if (tipo == dati::TipoCampo::Importo) {
        if (std::fabs(d) > 9e14) {
          errore = messaggi::Testo(MsgBarraNavigazione::FuoriLimiti);
          return false;
        }
        out[i] = vb::Variant(vb::Variant(d).ToCurrency());
      } else {
        out[i] = vb::Variant(d);
      }
    } else if (tipo == dati::TipoCampo::Data) {
      vb::Date d;
      const bool ora = vb::UCase(c.maschera).rfind("HH", 0) == 0;
      if (ora ? !LeggiOra(pt, d) : !LeggiData(pt, d)) {
        errore = ora ? messaggi::Testo(MsgBarraNavigazione::OraNonValida, {pt})
                     : messaggi::Testo(MsgBarraNavigazione::DataNonValida, {pt});
        return false;
      }
      out[i] = vb::Variant(d);
    } else if (tipo == dati::TipoCampo::SiNo) {
      std::string u = vb::UCase(pt);
      if (u == "S" || u == "SI" || u == "-1" || u == "1" || u == "VERO") out[i] = vb::Variant(true);
      else if (u == "N" || u == "NO" || u == "0" || u == "FALSO") out[i] = vb::Variant(false);
      else {
        errore = messaggi::Testo(MsgBarraNavigazione::SiNoRichiesto);
        return false;
      }
    } else {
      // Bytes that are no UTF-8 text (put there by code or an import) would
      // be stored altered by one engine and as they are by the other, and a
      // control character (a NUL pasted in) would be refused by the server
      // and cut the text short downstream on SQLite: they never reach a
      // statement, on either engine.
      if (!vb::TestoMemorizzabile(p)) {
        errore = messaggi::Testo(MsgBarraNavigazione::CaratteriNonValidi);
        return false;
      }
      out[i] = vb::Variant(p);
    }
  }
  return true;
}

bool BarraRecord::ValoriDaBox(std::map<std::string, vb::Variant>& valori, std::string& errore) {
  std::vector<vb::Variant> v;
  for (CampoBarra& c : campi_) {
    std::string perche;
    bool ok = LeggiBox(c, v, perche);
    if (ok && c.obbligatorio) {
      bool vuoto = true;
      for (const vb::Variant& x : v) vuoto = vuoto && Vuoto(x);
      if (vuoto) {
        ok = false;
        errore = messaggi::Testo(MsgBarraNavigazione::Obbligatorio, {c.Descrizione()});
      }
    } else if (!ok) {
      errore = messaggi::Testo(MsgBarraNavigazione::ValoreNonValido, {c.Descrizione(), perche});
    }
    if (!ok) {
      c.ctl->SetBackColor(coloreErrore_);
      errore_ = c.osColonna;
      return false;
    }
    if (c.ctl->BackColor() == coloreErrore_) c.ctl->SetBackColor(c.coloreOrig);
    for (size_t i = 0; i < c.colonne.size(); ++i) valori[vb::Piega(c.colonne[i])] = v[i];
  }
  return true;
}

bool BarraRecord::StessoValore(CampoBarra& c, const std::vector<vb::Variant>& v) const {
  std::vector<vb::Variant> mostrati;
  std::string perche;
  if (!LeggiBox(c, mostrati, perche) || mostrati.size() != v.size()) return false;
  for (size_t i = 0; i < v.size(); ++i)
    if (!Uguali(mostrati[i], v[i])) return false;
  return true;
}

void BarraRecord::Svuota(bool predefiniti, bool tieniChiave) {
  for (CampoBarra& c : campi_) {
    if (tieniChiave && c.parteChiave != 0) {
      c.mostrato = c.ctl->Text();
      continue;
    }
    std::string t;
    if (predefiniti && !c.predefinito.IsEmpty() && !c.predefinito.IsNull()) {
      std::vector<vb::Variant> v(c.colonne.size(), c.predefinito);
      t = TestoDi(c, v);
    }
    c.ctl->SetText(t);
    if (c.ctl->BackColor() == coloreErrore_) c.ctl->SetBackColor(c.coloreOrig);
    c.mostrato = t;
  }
}

void BarraRecord::MostraValori() {
  // Every value read before any is shown: a read that fails half-way (the
  // recordset gone with a connection lost) leaves the record shown before
  // as it was, never boxes and a key of which only a part was read.
  std::map<std::string, vb::Variant> letti;
  std::vector<std::vector<vb::Variant>> valori;
  valori.reserve(campi_.size());
  for (const CampoBarra& c : campi_) {
    std::vector<vb::Variant>& v = valori.emplace_back();
    for (const std::string& col : c.colonne) {
      vb::Variant x = rs_.LeggiCampoNull(chiaveDati_, col);
      letti[vb::Piega(col)] = x;
      v.push_back(std::move(x));
    }
  }
  ++mostrati_;
  nonLetto_ = false;
  letti_ = std::move(letti);
  for (size_t i = 0; i < campi_.size(); ++i) {
    CampoBarra& c = campi_[i];
    std::string t = TestoDi(c, valori[i]);
    c.ctl->SetText(t);
    if (c.ctl->BackColor() == coloreErrore_) c.ctl->SetBackColor(c.coloreOrig);
    c.mostrato = t;
  }
  haRiga_ = true;
}

bool BarraRecord::ChiaveLetta() const {
  if (!haRiga_) return false;
  bool chiave = false;
  for (const CampoBarra& c : campi_) {
    if (c.parteChiave == 0) continue;
    for (const std::string& col : c.colonne) {
      const auto it = letti_.find(vb::Piega(col));
      if (it == letti_.end() || Vuoto(it->second)) return false;
      chiave = true;
    }
  }
  return chiave;
}

std::string BarraRecord::ValoreLetto(const std::string& psColonna) const {
  if (!ChiaveLetta()) return {};
  const auto it = letti_.find(vb::Piega(psColonna));
  if (it == letti_.end() || Vuoto(it->second)) return {};
  for (const CampoBarra& c : campi_)
    if (!c.Terna() && vb::UgualeTesto(c.colonne[0], psColonna)) return TestoDi(c, {it->second});
  return it->second.ToString();
}

void BarraRecord::Memorizza() {
  for (CampoBarra& c : campi_) c.mostrato = c.ctl->Text();
}

std::string BarraRecord::CondizioneChiave(const std::map<std::string, vb::Variant>& valori) const {
  std::string dove;
  for (const CampoBarra& c : campi_) {
    if (c.parteChiave == 0) continue;
    for (size_t i = 0; i < c.colonne.size(); ++i) {
      auto it = valori.find(vb::Piega(c.colonne[i]));
      vb::Variant v = it == valori.end() ? vb::Variant(vb::Null) : it->second;
      dove += (dove.empty() ? "" : " And ") + tabella_ + "." + c.colonne[i];
      dove += Vuoto(v) ? std::string(" Is Null") : " = " + FC().ValoreSql(v, TipoSql(c.tipi[i]));
    }
  }
  return dove;
}

bool BarraRecord::Cerca(const std::string& dove) {
  ultimaSql_ = "Select * from " + tabella_ + " Where " + dove;
  chiaveDati_ = rs_.ApriRecordset(*db_, conn_, kChiaveDati, ultimaSql_, dati::kAggiornabile);
  return !rs_.NessunRecord(chiaveDati_);
}

// A connection lost just before (told once by the data layer, the read
// that met it gone with the bar's recordset) is taken up again by a second
// read; a server still out of reach then raises its loss.
bool BarraRecord::CercaRipreso(const std::string& dove) {
  try {
    return Cerca(dove);
  } catch (const vb::Errore& e) {
    if (e.Number() != dati::ErrConnessioneServer) throw;
  }
  return Cerca(dove);
}

bool BarraRecord::LeggiChiaveDigitata(std::string& dove) {
  std::map<std::string, vb::Variant> valori;
  std::vector<vb::Variant> v;
  for (CampoBarra& c : campi_) {
    if (c.parteChiave == 0) continue;
    std::string perche;
    if (!LeggiBox(c, v, perche)) {
      c.ctl->SetBackColor(coloreErrore_);
      Messaggio(messaggi::Testo(MsgBarraNavigazione::ValoreNonValido, {c.Descrizione(), perche}));
      return false;
    }
    for (size_t i = 0; i < c.colonne.size(); ++i) {
      if (Vuoto(v[i])) {
        Messaggio(messaggi::Testo(MsgBarraNavigazione::ChiaveIncompleta, {c.Descrizione()}));
        return false;
      }
      valori[vb::Piega(c.colonne[i])] = v[i];
    }
    if (c.ctl->BackColor() == coloreErrore_) c.ctl->SetBackColor(c.coloreOrig);
  }
  dove = CondizioneChiave(valori);
  return !dove.empty();
}

// A record read is shown: values, after RecordMostrato, the buttons of mode 1,
// after ModoCambiato.
void BarraRecord::MostraLetto() {
  // The record is shown once every value of it was read.
  MostraValori();
  modo_ = 1;
  scritti_.clear();
  incerti_.clear();  // what is shown is what is stored
  // The data container is open before the window's read hook runs, so
  // that the hook can place the focus on the record's fields; a focus left
  // on the key, now closed, goes to the data container meanwhile.
  SistemaBottoni();
  if (picDettaglio_ && form_) {
    ui::Controllo* a = form_->ActiveControl();
    if ((!a || !a->PuoFuoco()) && picDettaglio_->PuoFuoco()) {
      try {
        picDettaglio_->SetFocus();
      } catch (const vb::Errore&) {
        // Focus only: a container that cannot take it now leaves it where it is.
      }
    }
  }
  vb::Variant rit = "";
  std::vector<vb::Variant> arr(3);
  Dopo(OperazioneBarra::RecordMostrato, rit, arr);
  CambiaModo(1);
}

// ---------------------------------------------------------------- state

vb::Variant BarraRecord::VarDati(int piIndice) {
  if (piIndice >= 0) {
    if (piIndice < static_cast<int>(campi_.size())) return vb::Variant(campi_[static_cast<size_t>(piIndice)].ctl->Text());
    return vb::Variant("");
  }
  if (modo_ == 0) return vb::Variant("");
  std::string out;
  for (const CampoBarra& c : campi_)
    if (c.ctl->Text() != c.mostrato) out += (out.empty() ? "" : ",") + c.osColonna;
  return vb::Variant(out);
}

CampoBarra& BarraRecord::Campi(const std::string& psColonna) {
  for (CampoBarra& c : campi_) {
    if (vb::UgualeTesto(c.osColonna, psColonna)) return c;
    for (const std::string& col : c.colonne)
      if (vb::UgualeTesto(col, psColonna)) return c;
  }
  vb::Solleva(vb::ErrIndice, messaggi::Testo(MsgBarraNavigazione::CampoNonDefinito, {psColonna}));
}

vb::Variant BarraRecord::ValoreCampo(const std::string& psColonna) {
  CampoBarra& c = Campi(psColonna);
  std::vector<vb::Variant> v;
  std::string perche;
  if (!LeggiBox(c, v, perche)) return vb::Variant(c.ctl->Text());
  for (size_t i = 0; i < c.colonne.size(); ++i)
    if (vb::UgualeTesto(c.colonne[i], psColonna)) return v[i];
  return v.empty() ? vb::Variant(vb::Null) : v[0];
}

void BarraRecord::ImpModo(int piModo) {
  if (piModo == 1) {
    if (inRicerca_) impModoNuovo_ = true;
    else if (modo_ == 0) Nuovo();
  } else if (piModo == 0 && modo_ != 0) {
    VarKey();
  }
}

long BarraRecord::StatoRecord(int) {
  if (scritti_.empty()) return 0;
  // A connection lost just before (told once by the data layer) is taken up
  // again by the next read: the row is read once more before the save is
  // judged not stored.
  for (int volta = 0;; ++volta) {
    dati::GestRecordset rs;
    std::string k;
    try {
      k = rs.ApriRecordset(*db_, conn_, kChiaveStato,
                           "Select * from " + tabella_ + " Where " + CondizioneChiave(scritti_));
      if (rs.NessunRecord(k)) return -2;
      for (const auto& [col, v] : scritti_)
        if (!Uguali(rs.LeggiCampoNull(k, col), v)) return -1;
      return 0;
    } catch (const vb::Errore& e) {
      // Another failure of the read (a statement the server cancelled,
      // rights it refused): a commit whose answer came stored the row all
      // the same, and is never told as not saved.
      if (e.Number() != dati::ErrConnessioneServer)
        return !confermate_.empty() && confermate_.back() > 0 ? 0 : -1;
      if (volta == 0) continue;
      // The server still out of reach. A commit whose answer came stored
      // the row all the same; otherwise what it did cannot be known, and
      // the next save looks for the row first.
      if (!confermate_.empty() && confermate_.back() > 0) return 0;
      if (!confermate_.empty() && confermate_.back() < 0) return -1;
      incerti_ = scritti_;
      return -3;
    }
  }
}

int BarraRecord::RigaComeBox() {
  std::map<std::string, vb::Variant> valori;
  std::string errore;
  if (letti_.empty() || !ValoriDaBox(valori, errore)) return 0;
  // As StatoRecord: a connection lost just before is taken up again by the
  // second read.
  for (int volta = 0;; ++volta) {
    try {
      dati::GestRecordset rs;
      const std::string k = rs.ApriRecordset(*db_, conn_, kChiaveStato,
                                             "Select * from " + tabella_ + " Where " + CondizioneChiave(letti_));
      if (rs.NessunRecord(k)) return 0;
      for (const auto& [col, v] : valori)
        if (!Uguali(rs.LeggiCampoNull(k, col), v)) return 0;
      return 1;
    } catch (const vb::Errore& e) {
      if (volta > 0 || e.Number() != dati::ErrConnessioneServer) return -1;
    }
  }
}

// Whether the row of the record shown is still stored, read afresh: 1 it
// is, 0 it is not, -1 it could not be read.
int BarraRecord::RigaPresente() {
  // No key read as stored to look for: whether it is there cannot be said.
  if (!ChiaveLetta()) return -1;
  try {
    dati::GestRecordset rs;
    const std::string k =
        rs.ApriRecordset(*db_, conn_, kChiaveStato, "Select * from " + tabella_ + " Where " + CondizioneChiave(letti_));
    return rs.NessunRecord(k) ? 0 : 1;
  } catch (const vb::Errore&) {
    return -1;
  }
}

void BarraRecord::LasciaCancellato(bool salvataggio) {
  if (modo_ != 1) return;
  // Only the row of a key read as stored can be gone: a record shown with
  // none (its read failed, or never made) is not read, never deleted.
  if (!ChiaveLetta()) return LasciaNonRiletto(salvataggio);
  // Told while the boxes still show which record it was. A row never read
  // as stored was not deleted by anybody: it was never there.
  if (nonLetto_)
    Messaggio(testoMaiMemorizzato_ ? testoMaiMemorizzato_(salvataggio)
                                   : messaggi::Testo(salvataggio ? MsgBarraNavigazione::NonSalvatoMaiMemorizzato
                                                                 : MsgBarraNavigazione::MaiMemorizzato));
  else
    Messaggio(testoCancellato_ ? testoCancellato_(salvataggio)
                               : messaggi::Testo(salvataggio ? MsgBarraNavigazione::NonSalvatoCancellato
                                                             : MsgBarraNavigazione::RecordCancellato));
  letti_.clear();
  scritti_.clear();
  incerti_.clear();
  haRiga_ = false;
  SvuotaEAnnuncia();
}

void BarraRecord::LasciaNonRiletto(bool salvataggio) {
  if (modo_ != 1) return;
  // The record shown has no key the bar read as stored (its read failed
  // half-way): it is looked for by nobody, and the user finds it again by
  // its key. Nothing is written.
  Messaggio(testoNonRiletto_ ? testoNonRiletto_(salvataggio)
                             : messaggi::Testo(salvataggio ? MsgBarraNavigazione::NonSalvatoNonRiletto
                                                           : MsgBarraNavigazione::NonRiletto));
  letti_.clear();
  scritti_.clear();
  incerti_.clear();
  haRiga_ = false;
  SvuotaEAnnuncia();
}

void BarraRecord::LasciaNonMemorizzato() {
  if (modo_ != 1) return;
  letti_.clear();
  scritti_.clear();
  incerti_.clear();
  haRiga_ = false;
  SvuotaEAnnuncia();
}

vb::Variant BarraRecord::MostraRecord(long plStato, int, const vb::Variant&) {
  if (plStato >= 0) return vb::Variant("");
  // A record never stored has no row another user could have deleted: its
  // row missing only says that this save did not store it.
  const bool nuovo = modo_ != 1;
  const std::string m =
      messaggi::Testo(plStato == -3 ? (modo_ == 2 ? MsgBarraNavigazione::SalvataggioIncertoNuovo
                                                  : MsgBarraNavigazione::SalvataggioIncerto)
                      : plStato == -2 && !nuovo ? MsgBarraNavigazione::NonSalvatoCancellato
                                                : MsgBarraNavigazione::NonSalvato);
  if (plStato == -3) ++perditeDette_;
  Messaggio(m);
  return vb::Variant(m);
}

// ---------------------------------------------------------------- field events

std::string BarraRecord::CampoGotFocus(ui::Controllo& c) {
  for (const CampoBarra& f : campi_)
    if (f.ctl == &c) return f.osColonna;
  vb::Solleva(vb::ErrChiamataNonValida, messaggi::Testo(MsgBarraNavigazione::NonCampoBarra, {c.Name()}));
}

void BarraRecord::CampoGotFocusDati(const std::string& psColonna, const vb::Variant&, const vb::Variant&, bool) {
  CampoBarra& c = Campi(psColonna);
  if (!c.Terna() && Numerico(c.tipi[0])) {
    double d = 0;
    const std::string t = vb::PulisciDigitato(c.ctl->Text());
    if (!t.empty() && LeggiNumero(t, d)) {
      const std::string s = Intero(c.tipi[0]) ? std::to_string(static_cast<long long>(d)) : vb::TestoDecimale(d);
      if (s != c.ctl->Text()) {
        // Editing form only: what was shown stays the reference of VarDati.
        const bool pari = c.mostrato == c.ctl->Text();
        c.ctl->SetText(s);
        if (pari) c.mostrato = s;
      }
    }
  }
  c.ctl->SetSelStart(0);
  c.ctl->SetSelLength(static_cast<int>(vb::Len(c.ctl->Text())));
}

void BarraRecord::CampoLostFocus(const std::string& psColonna, const vb::Variant&, const vb::Variant&) {
  CampoBarra& c = Campi(psColonna);
  std::vector<vb::Variant> v;
  std::string perche;
  if (!LeggiBox(c, v, perche)) {
    c.ctl->SetBackColor(coloreErrore_);
    return;
  }
  if (c.ctl->BackColor() == coloreErrore_) c.ctl->SetBackColor(c.coloreOrig);
  if (vb::Trim(c.ctl->Text()).empty()) return;
  const std::string t = TestoDi(c, v);
  if (t != c.ctl->Text()) {
    // The same value in its display form is no change.
    std::vector<vb::Variant> prima;
    const std::string testo = c.ctl->Text();
    c.ctl->SetText(c.mostrato);
    std::string p2;
    bool pari = !c.mostrato.empty() && LeggiBox(c, prima, p2) && TestoDi(c, prima) == t;
    c.ctl->SetText(testo);
    c.ctl->SetText(t);
    if (pari) c.mostrato = t;
  }
}

std::string BarraRecord::MotivoCampo(const std::string& psColonna) {
  CampoBarra& c = Campi(psColonna);
  std::vector<vb::Variant> v;
  std::string perche;
  if (LeggiBox(c, v, perche)) return {};
  return messaggi::Testo(MsgBarraNavigazione::ValoreNonValido, {c.Descrizione(), perche});
}

void BarraRecord::CampoModificato(int) {}

// ---------------------------------------------------------------- commands

vb::Variant BarraRecord::EseguiTasto(const std::string& psKey) {
  if (!form_ || !db_) return vb::Variant("");
  const std::string k = vb::Piega(psKey);
  try {
    if (k == "ricerca") return Ricerca();
    if (k == "aggiorna") return modo_ == 1 ? Rileggi() : vb::Variant("");
    if (k == "nuovo") {
      if (abilRW_ == 0 || (modo_ != 0 && modo_ != 1)) return vb::Variant("");
      if (modo_ == 1 && !Abbandona()) return vb::Variant("NonConfermato");
      return Nuovo();
    }
    if (k == "salva") return Salva();
    if (k == "annulla") return Annulla();
    if (k == "varkey") return VarKey();
    if (k == "cancella") return Cancella();
    if (k == "duplica") return Duplica();
    if (k == "lista") return Lista();
    if (k == "listaavanti" || k == "listaind") {
      auto* l = dynamic_cast<ListaCollegata*>(lista_);
      if (!l) return vb::Variant("");
      if (k == "listaavanti") l->ListaAvanti();
      else l->ListaIndietro();
      return vb::Variant("");
    }
    if (k == "inizio" || k == "fine" || k == "precedente" || k == "successivo") return Muovi(k);
    if (k == "chiudi" || k == "esci") {
      std::vector<vb::Variant> a;
      form_->ChiamaPerNome("ChiudiFrm", a);
      return vb::Variant("");
    }
    if (k == "menu") {
      std::vector<vb::Variant> a;
      form_->ChiamaPerNome("MenuFrm", a);
      return vb::Variant("");
    }
  } catch (const vb::Errore& e) {
    MessaggioErrore(e, ErroreDaMostrare(e));
    return vb::Variant(static_cast<long>(e.Number()));
  }
  return vb::Variant("");
}

bool BarraRecord::Abbandona() {
  if (modo_ == 0 || vb::Variant::Confronta(VarDati(-1), vb::Variant("")) == 0) return true;
  // A record shown with no key read as stored cannot be saved: nothing is
  // asked of it, the user is told its changes are not saved and that
  // "Ricerca" reads it again, and the key is asked.
  if (modo_ == 1 && !ChiaveLetta()) {
    LasciaNonRiletto(true);
    return true;
  }
  int r = vb::MsgBox(messaggi::Testo(MsgBarraNavigazione::SalvareModifiche), vb::vbYesNoCancel | vb::vbQuestion, form_->Caption());
  if (r == vb::vbCancel) return false;
  if (r == vb::vbNo) return true;
  vb::Variant esito = Salva();
  // Deleted meanwhile by another user, or never read as stored: told and
  // left, nothing remains to save.
  if (modo_ == 0 && esito.IsString() && (esito.ToString() == kCancellato || esito.ToString() == kNonRiletto))
    return true;
  return TestoVuoto(esito) && modo_ == 1 && VarDati(-1).ToString().empty();
}

bool BarraRecord::PuoChiudere() {
  if (!form_) return true;
  return Abbandona();
}

vb::Variant BarraRecord::Ricerca() {
  if (modo_ == 1) return Rileggi();
  if (modo_ != 0) return vb::Variant("");
  impModoNuovo_ = false;
  inRicerca_ = true;
  vb::Variant rit = "";
  std::vector<vb::Variant> arr(3);
  vb::Variant stop;
  try {
    stop = Prima(OperazioneBarra::Ricerca, rit, arr);
  } catch (...) {
    inRicerca_ = false;
    throw;
  }
  inRicerca_ = false;
  if (!stop.IsEmpty()) return stop;
  if (impModoNuovo_) {
    impModoNuovo_ = false;
    return Nuovo();
  }
  std::string dove;
  if (!LeggiChiaveDigitata(dove)) return vb::Variant("Chiave");
  if (!Cerca(dove)) {
    Messaggio(messaggi::Testo(MsgBarraNavigazione::NonTrovato));
    return vb::Variant("NonTrovato");
  }
  MostraLetto();
  return vb::Variant("");
}

vb::Variant BarraRecord::Rileggi() {
  if (modo_ != 1) return vb::Variant("");
  if (!Abbandona()) return vb::Variant("NonConfermato");
  if (modo_ != 1) return vb::Variant("");  // its save found it deleted, and left it
  if (!ChiaveLetta()) {
    LasciaNonRiletto();
    return vb::Variant(kNonRiletto);
  }
  if (!CercaRipreso(CondizioneChiave(letti_))) {
    LasciaCancellato();
    return vb::Variant("NonTrovato");
  }
  MostraLetto();
  return vb::Variant("");
}

// While a new record is typed the bar's current record is a blank row: the
// window reads its stored values as empty.
void BarraRecord::RecordVuoto() {
  chiaveDati_ = rs_.ApriRecordset(*db_, conn_, kChiaveDati, "Select * from " + tabella_ + " Where 1 = 0",
      dati::kAggiornabile);
  rs_.NuovoRecord(chiaveDati_);
}

vb::Variant BarraRecord::Nuovo() {
  const vb::Variant prima = LeggiVarBarra("InMuovi");
  modo_ = 2;
  nonLetto_ = false;
  haRiga_ = false;
  scritti_.clear();
  incerti_.clear();
  RecordVuoto();
  ScriviVarBarra("InMuovi", vb::vbString, vb::Variant("S"));
  Svuota(true, true);
  vb::Variant rit = "";
  std::vector<vb::Variant> arr(3);
  arr[1] = vb::Variant(true);
  Dopo(OperazioneBarra::RecordSvuotato, rit, arr);
  ScriviVarBarra("InMuovi", vb::vbString, prima);
  // What the clear hook put in the boxes counts as the start of the record.
  Memorizza();
  rit = "";
  arr.assign(3, vb::Variant());
  // The first data field takes the focus before the mode-change hook, which
  // may send it elsewhere (a personal order of insertion).
  SistemaBottoni();
  if (ctrlPrimoDato_ && ctrlPrimoDato_->PuoFuoco()) {
    try {
      ctrlPrimoDato_->SetFocus();
    } catch (const vb::Errore&) {
      // Focus only: a field that cannot take it now leaves it where it is; the hook below may place it.
    }
  }
  Dopo(OperazioneBarra::RecordMostrato, rit, arr);
  CambiaModo(2);
  return vb::Variant("");
}

namespace {
std::string TestoErrore(const vb::Errore& e) {
  switch (e.Number()) {
    case dati::ErrRigaCambiata: return messaggi::Testo(MsgBarraNavigazione::RecordCambiato);
    case dati::ErrChiaveDuplicata: return messaggi::Testo(MsgBarraNavigazione::ChiaveDuplicata);
    case dati::ErrBloccato: {
      // The server's engine names who holds it, when it can tell. A company
      // file another program held past the wait is no record another user
      // holds: the engine's own words say so, and what became of the save.
      const std::string& d = e.Description();
      if (dati::DettoFileOccupato(d)) return d;
      const size_t da = d.find(": sono in uso da ");
      if (da == std::string::npos) return messaggi::Testo(MsgBarraNavigazione::Bloccato);
      const size_t a = d.find(". Riprovare", da);
      return messaggi::Testo(MsgBarraNavigazione::BloccatoDa,
                             {d.substr(da + 17, a == std::string::npos ? std::string::npos : a - da - 17)});
    }
    default: return ErroreDaMostrare(e);
  }
}
}  // namespace

// The error of the last failed write, whole; the standard text of its
// number only when none was kept.
vb::Errore BarraRecord::ErroreScrittura(long n) const {
  if (erroreScrittura_ && erroreScrittura_->Number() == n) return *erroreScrittura_;
  return vb::Errore(n, vb::DescrizioneErrore(n));
}

bool BarraRecord::RiprovaErrore(long n) const {
  for (const std::string& s : vb::Split(erroriRiprova_, ","))
    if (!vb::Trim(s).empty() && vb::Trim(s) == std::to_string(n)) return true;
  return false;
}

// Writes the row: an update of the current row (the stored one must still
// be the one shown) or a new row. The bar's own transaction only while
// TransPropria is not 0.
vb::Variant BarraRecord::ScriviRiga(bool nuovo, const std::map<std::string, vb::Variant>& valori, bool& scritto) {
  scritto = false;
  const bool propria = transPropria_ != 0;
  if (propria) FC().IniziaTrans();
  try {
    // The bar's own transaction holds this row alone and is undone whole on
    // any failure: its write travels with the commit, in one message, so a
    // new key is held no longer than the server takes to store it (another
    // program saving the same number waits on it meanwhile).
    std::optional<dati::RaccoltaScritture> raccolte;
    if (propria) raccolte.emplace(db_->Motore(conn_), true);
    std::string k;
    if (nuovo) {
      k = rs_.ApriRecordset(*db_, conn_, kChiaveNuovo, "Select * from " + tabella_ + " Where 1 = 0",
          dati::kAggiornabile);
      rs_.NuovoRecord(k);
    } else {
      k = chiaveDati_;
      if (rs_.NessunRecord(k)) vb::Solleva(dati::ErrRigaCambiata, messaggi::Testo(MsgBarraNavigazione::RecordNonEsiste));
      for (const auto& [col, v] : letti_)
        if (!Uguali(rs_.LeggiCampoNull(k, col), v)) vb::Solleva(dati::ErrRigaCambiata, messaggi::Testo(MsgBarraNavigazione::RecordModificato));
      rs_.ModificaRecord(k);
    }
    for (const CampoBarra& c : campi_) {
      if (!nuovo && c.parteChiave != 0) continue;  // a stored key is never rewritten
      for (const std::string& col : c.colonne) rs_.ScriviCampo(k, col, valori.at(vb::Piega(col)));
    }
    rs_.SalvaRecord(k);
    if (propria) FC().ConfermaTrans();
    scritto = true;
    return vb::Variant("");
  } catch (const vb::Errore& e) {
    if (propria) dati::AnnullaRegistrando("Barra dei record: salvataggio", [] { FC().AnnullaTrans(); });
    try {
      if (rs_.Esiste(nuovo ? kChiaveNuovo : chiaveDati_)) rs_.RecordsetDao(nuovo ? kChiaveNuovo : chiaveDati_).CancelUpdate();
    } catch (const vb::Errore&) {
      // The recordset may be gone with the failed save: nothing is pending in it then.
    }
    // The hooks hear the number; the user reads the error as it was met,
    // with the cause the data layer gave it.
    erroreScrittura_ = e;
    return vb::Variant(static_cast<long>(e.Number()));
  }
}

// The insert with its retries; `rit` receives "" or the stop value / error.
bool BarraRecord::Inserisci(vb::Variant& ritOut) {
  vb::Variant rit = "";
  std::vector<vb::Variant> arr(3);
  if (vb::Variant stop = Prima(OperazioneBarra::Scrittura, rit, arr); !stop.IsEmpty()) {
    ritOut = stop;
    return false;
  }
  for (int tentativo = 1;; ++tentativo) {
    std::map<std::string, vb::Variant> valori;
    std::string errore;
    if (!ValoriDaBox(valori, errore)) {
      Messaggio(errore);
      ritOut = vb::Variant(errore_);
      return false;
    }
    bool scritto = false;
    vb::Variant esito = ScriviRiga(true, valori, scritto);
    if (scritto) {
      scritti_ = valori;
      ritOut = vb::Variant("");
      return true;
    }
    const long n = esito.ToLong();
    if (RiprovaErrore(n) && Abilitato(OperazioneBarra::Scrittura) && tentativo < kMaxTentativi) {
      vb::Variant r25 = "";
      std::vector<vb::Variant> a25(3);
      a25[2] = vb::Variant(static_cast<int32_t>(n));
      if (Dopo(OperazioneBarra::Scrittura, r25, a25).Come() == Risposta::Esito::Riprova) continue;
      ritOut = esito;
      return false;
    }
    if (RiprovaErrore(n) && tentativo >= kMaxTentativi) {
      Messaggio(messaggi::Testo(MsgBarraNavigazione::ChiaveGiaUsata, {std::to_string(kMaxTentativi)}));
    } else {
      // Kept, while the window holds the bar's errors, for its own message.
      const vb::Errore errore = ErroreScrittura(n);
      MessaggioErrore(errore, TestoErrore(errore));
    }
    ritOut = esito;
    return false;
  }
}

vb::Variant BarraRecord::Salva() {
  if (modo_ == 3) return Duplica();
  if (modo_ != 1 && modo_ != 2) return vb::Variant("");
  if (abilRW_ == 0) {
    Messaggio(messaggi::Testo(MsgBarraNavigazione::SolaLettura));
    return vb::Variant("SolaLettura");
  }
  const bool nuovo = modo_ == 2;
  // Told of an earlier save at this depth, not of this one.
  if (perditaDetta_ > confermate_.size()) perditaDetta_ = 0;
  // One flag per save under way: a hook's save inside this one has its own,
  // and the stack goes back to the depth this save found however it ends.
  struct Confermata {
    std::vector<signed char>& pila;
    size_t livello;
    explicit Confermata(std::vector<signed char>& p) : pila(p), livello(p.size()) { pila.push_back(0); }
    ~Confermata() { pila.resize(livello); }
    Confermata(const Confermata&) = delete;
    Confermata& operator=(const Confermata&) = delete;
  } confermata(confermate_);
  // The last save of this record could not learn whether its commit went
  // through: the row is looked for first, and one found holding that save
  // is shown as stored instead of being stored a second time (a record
  // changed would otherwise read as changed by another user).
  if (!incerti_.empty()) {
    bool trovato = Cerca(CondizioneChiave(incerti_));
    if (trovato && !nuovo)
      for (const auto& [col, v] : incerti_)
        if (!Uguali(rs_.LeggiCampoNull(chiaveDati_, col), v)) trovato = false;
    if (trovato) {
      incerti_.clear();
      MostraLetto();
      Messaggio(messaggi::Testo(MsgBarraNavigazione::SalvatoPrima));
      return vb::Variant("");
    }
    incerti_.clear();
    if (nuovo) RecordVuoto();
  }
  // The blank row of a new record went with a connection lost meanwhile:
  // the hooks read it as before, empty.
  if (nuovo && !rs_.Esiste(chiaveDati_)) RecordVuoto();
  const int livello0 = dati::LivelloTransWorkspace();
  const int transPrima = transPropria_;
  // The current row read again: the hooks see what is stored now.
  std::map<std::string, vb::Variant> lettiPrima = letti_;
  const unsigned long mostratiPrima = mostrati_, salvatiPrima = salvati_;
  // A save a hook runs inside this one and that does not stand (refused,
  // failed, its connection lost) leaves what this one wrote as the row's
  // last write: this one is judged and read back by it when the hook is over.
  struct ScrittiEsterni {
    std::map<std::string, vb::Variant>& scritti;
    std::optional<std::map<std::string, vb::Variant>> prima;
    bool rimasto = false;
    ScrittiEsterni(std::map<std::string, vb::Variant>& s, bool interno) : scritti(s) {
      if (interno) prima = s;
    }
    ~ScrittiEsterni() {
      if (prima && !rimasto) scritti = std::move(*prima);
    }
    ScrittiEsterni(const ScrittiEsterni&) = delete;
    ScrittiEsterni& operator=(const ScrittiEsterni&) = delete;
  } esterni(scritti_, confermate_.size() > 1);
  scritti_.clear();
  if (!nuovo && !ChiaveLetta()) {
    LasciaNonRiletto(true);
    return vb::Variant(kNonRiletto);
  }
  if (!nuovo) {
    chiaveDati_ = rs_.ApriRecordset(*db_, conn_, kChiaveDati, "Select * from " + tabella_ + " Where " + CondizioneChiave(letti_),
                                    dati::kAggiornabile);
    // Deleted by another user since it was shown: it is not stored again,
    // and no hook works on a row that is not there.
    if (rs_.NessunRecord(chiaveDati_)) {
      LasciaCancellato(true);
      return vb::Variant(kCancellato);
    }
    // Found: stored, whatever this save does; a later deletion is another
    // user's.
    nonLetto_ = false;
  }
  vb::Variant rit = "";
  vb::Variant stop;
  bool scritto = false;
  bool cancellato = false;  // deleted by another user between the read above and the write
  std::vector<vb::Variant> arr(3);
  arr[0] = vb::Variant(static_cast<int16_t>(0));
  for (OperazioneBarra op : kPrimaDelSalva) {
    stop = Prima(op, rit, arr);
    if (!stop.IsEmpty()) break;
    if (op == OperazioneBarra::VerificaRecord) arr.assign(3, vb::Variant());
  }
  if (stop.IsEmpty() && !nuovo) stop = Prima(OperazioneBarra::Aggiornamento, rit, arr);
  if (stop.IsEmpty()) {
    if (nuovo) {
      vb::Variant e;
      scritto = Inserisci(e);
      if (!scritto) stop = e;
    } else {
      std::map<std::string, vb::Variant> valori;
      std::string errore;
      if (!ValoriDaBox(valori, errore)) {
        Messaggio(errore);
        stop = vb::Variant(errore_);
      } else {
        vb::Variant e = ScriviRiga(false, valori, scritto);
        if (scritto) {
          // The key stays the stored one: an update never rewrites it.
          for (const CampoBarra& c : campi_)
            for (const std::string& col : c.colonne)
              scritti_[vb::Piega(col)] = c.parteChiave != 0 ? letti_[vb::Piega(col)] : valori[vb::Piega(col)];
          // What is stored now, for a save the window runs again from its
          // after-hook; put back below if the write does not stand.
          for (const auto& [col, v] : scritti_) letti_[col] = v;
        } else {
          const vb::Errore errore = ErroreScrittura(e.ToLong());
          cancellato = errore.Number() == dati::ErrRigaCambiata && RigaPresente() == 0;
          if (!cancellato) MessaggioErrore(errore, TestoErrore(errore));
          stop = e;
        }
      }
    }
  }
  // After Salva, always.
  vb::Variant r12 = scritto ? vb::Variant("") : stop;
  std::vector<vb::Variant> a12(3);
  a12[0] = vb::Variant(scritto);
  const bool transAperta = transPropria_ == 0;
  Dopo(OperazioneBarra::Salva, r12, a12);
  // A window that left its transaction open after an error of its own: it
  // is rolled back, nothing half-written stays.
  if (dati::LivelloTransWorkspace() > livello0 && transAperta && Abilitato(OperazioneBarra::Salva) && !TestoVuoto(r12) &&
      transPropria_ == 0) {
    while (dati::LivelloTransWorkspace() > livello0) {
      try {
        FC().AnnullaTrans();
      } catch (const vb::Errore&) {
        break;
      }
    }
    transPropria_ = transPrima;
  }
  bool riuscito = scritto && TestoVuoto(r12);
  // A write inside the window's transaction stands only if it was committed.
  if (riuscito && transAperta) {
    if (const long stato = StatoRecord(0); stato < 0) {
      MostraRecord(stato, 0);
      riuscito = false;
    }
  }
  if (!riuscito) {
    // The record as it was read, unless a hook showed it again or saved it
    // meanwhile (what it holds now is what is stored).
    if (!nuovo && mostrati_ == mostratiPrima && salvati_ == salvatiPrima) letti_ = lettiPrima;
    if (scritto) scritti_.clear();
    if (cancellato && modo_ == 1) {
      LasciaCancellato(true);
      return vb::Variant(kCancellato);
    }
    return TestoVuoto(r12) ? (stop.IsEmpty() ? vb::Variant("NonSalvato") : stop) : r12;
  }
  // Stored: the row read back under its key, shown as stored. A connection
  // lost after the commit takes nothing of what it stored: the row is read
  // on the connection taken up again, and when even that cannot be done the
  // record is what was written, its key the stored one, the user told that
  // it is saved and not read back. The save is never left half-way (a new
  // record still new, the bar's recordset gone with the connection).
  std::map<std::string, vb::Variant> chiave = scritti_;
  try {
    if (CercaRipreso(CondizioneChiave(chiave))) {
      nonLetto_ = false;
      letti_.clear();
      for (const CampoBarra& c : campi_)
        for (const std::string& col : c.colonne) letti_[vb::Piega(col)] = rs_.LeggiCampoNull(chiaveDati_, col);
      haRiga_ = true;
    }
  } catch (const vb::Errore& e) {
    dati::RegistraGuasto("Barra dei record", "Record salvato e non riletto", e.Description());
    letti_ = chiave;
    haRiga_ = true;
    if (perditaDetta_ > 0 && perditaDetta_ == confermate_.size()) perditaDetta_ = 0;
    else {
      ++perditeDette_;
      // A server lost or silent is told as such; any other failure with
      // its cause, without what it says of the operation not made (the
      // save is made).
      const bool perso = e.Number() == dati::ErrConnessioneServer && dati::DettoServerMuto(e.Description());
      Messaggio(perso ? messaggi::Testo(MsgBarraNavigazione::SalvatoNonRiletto)
                      : messaggi::Testo(MsgBarraNavigazione::SalvatoNonRilettoCausa,
                                        {dati::SenzaOrigine(dati::DopoSalvataggio(e.Description()))}));
    }
  }
  for (CampoBarra& c : campi_) {
    std::vector<vb::Variant> v;
    for (const std::string& col : c.colonne) v.push_back(letti_[vb::Piega(col)]);
    std::string t = TestoDi(c, v);
    // A label shows what its window wrote there (an amount with the decimals
    // of its currency, say): the same value stored keeps the window's text.
    if (t != c.ctl->Text() && c.ctl->tipo() == ui::Tipo::Label && StessoValore(c, v)) t = c.ctl->Text();
    if (t != c.ctl->Text()) c.ctl->SetText(t);
    c.mostrato = t;
  }
  ++salvati_;
  esterni.rimasto = true;
  if (nuovo) CambiaModo(1);
  return vb::Variant("");
}

vb::Variant BarraRecord::Annulla() {
  if (modo_ == 0) return vb::Variant("");
  const bool chiedi = vb::UCase(LeggiVarBarra("MsgAnn").ToString()) != "N";
  if (chiedi && !VarDati(-1).ToString().empty()) {
    if (vb::MsgBox(messaggi::Testo(MsgBarraNavigazione::AnnullareModifiche), vb::vbYesNo | vb::vbQuestion, form_->Caption()) != vb::vbYes)
      return vb::Variant("NonConfermato");
  }
  if (modo_ == 1) {
    for (CampoBarra& c : campi_) c.mostrato = c.ctl->Text();  // nothing left to ask
    if (!ChiaveLetta()) {
      LasciaNonRiletto();
      return vb::Variant("");
    }
    if (!CercaRipreso(CondizioneChiave(letti_))) {
      LasciaCancellato();
      return vb::Variant("");
    }
    MostraLetto();
    return vb::Variant("");
  }
  // A new record or a copy: dropped, back to the key.
  return TornaAllaChiave();
}

vb::Variant BarraRecord::VarKey() {
  if (modo_ == 0) return vb::Variant("");
  if (!Abbandona()) return vb::Variant("NonConfermato");
  return TornaAllaChiave();
}

// The boxes cleared, mode 0, the clear announced to the window
// (RecordSvuotato), the bar's buttons set for it.
void BarraRecord::SvuotaEAnnuncia() {
  Svuota(false, true);
  modo_ = 0;
  nonLetto_ = false;
  vb::Variant rit = "";
  std::vector<vb::Variant> arr(3);
  arr[1] = vb::Variant(false);
  Dopo(OperazioneBarra::RecordSvuotato, rit, arr);
  CambiaModo(0);
}

// That, and the focus on the key: where "Annulla" of a new record and
// "VarKey" leave the user.
vb::Variant BarraRecord::TornaAllaChiave() {
  SvuotaEAnnuncia();
  if (ctrlChiave_ && ctrlChiave_->PuoFuoco()) ctrlChiave_->SetFocus();
  return vb::Variant("");
}

vb::Variant BarraRecord::Cancella() {
  if (modo_ != 1) return vb::Variant("");
  if (abilRW_ == 0) return vb::Variant("SolaLettura");
  if (!ChiaveLetta()) {
    LasciaNonRiletto();
    return vb::Variant(kNonRiletto);
  }
  // Deleted meanwhile by another user: nothing left to delete, nor to ask.
  if (!CercaRipreso(CondizioneChiave(letti_))) {
    LasciaCancellato();
    return vb::Variant(kCancellato);
  }
  vb::Variant rit = "";
  std::vector<vb::Variant> arr(3);
  if (vb::Variant stop = Prima(OperazioneBarra::Cancella, rit, arr); !stop.IsEmpty()) return stop;
  const bool propria = transPropria_ != 0;
  vb::Variant esito = "";
  if (propria) FC().IniziaTrans();
  try {
    if (!Cerca(CondizioneChiave(letti_))) vb::Solleva(dati::ErrRigaCambiata, messaggi::Testo(MsgBarraNavigazione::RecordNonEsiste));
    rs_.CancellaRecord(chiaveDati_);
    if (propria) FC().ConfermaTrans();
  } catch (const vb::Errore& e) {
    if (propria) dati::AnnullaRegistrando("Barra dei record: cancellazione", [] { FC().AnnullaTrans(); });
    // A row gone under the window's own work is told once that work is
    // undone (the after-hook below), and the record left.
    if (e.Number() != dati::ErrRigaCambiata) Messaggio(TestoErrore(e));
    esito = vb::Variant(static_cast<long>(e.Number()));
  }
  vb::Variant r16 = esito;
  std::vector<vb::Variant> a16(3);
  const Risposta dopo = Dopo(OperazioneBarra::Cancella, r16, a16);
  if (esito.IsNumber() && esito.ToLong() == dati::ErrRigaCambiata) {
    // Found missing by the read above: still so unless it reads back now.
    // One that cannot be read now is not known to be gone: no deletion of
    // anybody's is told, the record stays shown and "Aggiorna" reads it.
    const int presente = RigaPresente();
    if (presente == 0) LasciaCancellato();
    else if (presente == 1) Messaggio(messaggi::Testo(MsgBarraNavigazione::RecordCambiato));
    else Messaggio(messaggi::Testo(MsgBarraNavigazione::CancellazioneNonRiletta));
  }
  if (!TestoVuoto(esito)) return esito;
  if (dopo.Fermata()) {
    // The window's transaction did not keep the deletion (its commit
    // refused, or its own work failed): the record is still stored, so it
    // stays on the screen as stored instead of clearing as if deleted. A
    // read that fails leaves it as it was read; the window has said why.
    try {
      Rileggi();
    } catch (const vb::Errore&) {
    }
    return dopo.Valore();
  }
  letti_.clear();
  scritti_.clear();
  haRiga_ = false;
  SvuotaEAnnuncia();
  return vb::Variant("");
}

vb::Variant BarraRecord::Duplica() {
  if (abilRW_ == 0) return vb::Variant("");
  if (modo_ == 1) {
    if (!ChiaveLetta()) {
      LasciaNonRiletto();
      return vb::Variant(kNonRiletto);
    }
    // A copy of a record deleted meanwhile by another user would miss what
    // went with it (a document's lines): it is told and left instead.
    if (!CercaRipreso(CondizioneChiave(letti_))) {
      LasciaCancellato();
      return vb::Variant(kCancellato);
    }
    // The boxes become a new record, nothing of it stored yet.
    const long falliti = ganciFalliti_;
    modo_ = 3;
    nonLetto_ = false;
    haRiga_ = false;
    scritti_.clear();
    RecordVuoto();
    for (CampoBarra& c : campi_) c.mostrato.clear();
    vb::Variant rit = "";
    std::vector<vb::Variant> arr(3);
    arr[1] = vb::Variant(false);
    Dopo(OperazioneBarra::RecordSvuotato, rit, arr);
    for (CampoBarra& c : campi_) c.mostrato.clear();
    CambiaModo(3);
    rit = "";
    arr.assign(3, vb::Variant());
    arr[1] = vb::Variant(static_cast<int16_t>(1));
    Dopo(OperazioneBarra::Duplica, rit, arr);
    if (ganciFalliti_ != falliti) return CopiaAbbandonata();
    return rit;
  }
  if (modo_ != 3) return vb::Variant("");
  inScrittura_ = true;
  vb::Variant e;
  bool ok = false;
  try {
    ok = Inserisci(e);
  } catch (...) {
    inScrittura_ = false;
    throw;
  }
  inScrittura_ = false;
  vb::Variant rit = ok ? vb::Variant("") : e;
  if (ok) {
    if (Cerca(CondizioneChiave(scritti_))) MostraValori();
    Memorizza();
    CambiaModo(1);
  } else {
    CambiaModo(2);
  }
  std::vector<vb::Variant> arr(3);
  arr[1] = vb::Variant(static_cast<int16_t>(2));
  Dopo(OperazioneBarra::Duplica, rit, arr);
  return ok ? vb::Variant("") : e;
}

// A copy whose hooks stopped half-way (a read that failed) is not the
// user's to store: whatever it holds was not made whole. The record it came
// from is shown again as stored (or, gone meanwhile, the key), and the user
// does the same "Duplica" again from there.
vb::Variant BarraRecord::CopiaAbbandonata() {
  bool mostrato = false;
  try {
    if (!letti_.empty() && Cerca(CondizioneChiave(letti_))) {
      MostraLetto();
      mostrato = true;
    }
  } catch (const vb::Errore& e) {
    MessaggioErrore(e, ErroreDaMostrare(e));
  }
  if (!mostrato) TornaAllaChiave();
  const std::string testo = messaggi::Testo(mostrato ? MsgBarraNavigazione::DuplicazioneNonEseguitaRiletto
                                                     : MsgBarraNavigazione::DuplicazioneNonEseguita);
  // What stopped the copy, kept for this message while the window holds
  // the bar's errors: its cause, told once with it.
  if (trattieni_ && trattenuto_)
    Messaggio(messaggi::Testo(MsgBarraNavigazione::ConCausa,
                              {testo, dati::SenzaOrigine(trattenuto_->Description())}));
  else
    Messaggio(testo);
  return vb::Variant("NonDuplicato");
}

vb::Variant BarraRecord::Lista() {
  vb::Variant rit = "";
  std::vector<vb::Variant> arr(3);
  Prima(OperazioneBarra::Lista, rit, arr);
  rit = "";
  Dopo(OperazioneBarra::Lista, rit, arr);
  if (!lista_) {
    Messaggio(messaggi::Testo(MsgBarraNavigazione::NessunaLista));
    return vb::Variant("NessunaLista");
  }
  if (!lista_->Caricata()) lista_->Load();
  lista_->Show();
  lista_->SetFocus();
  return vb::Variant("");
}

void BarraRecord::ChiudiLista(int) {
  // Left to the desktop, the keyboard would go to the window it focused
  // last, another program's too (the spreadsheet the list was just printed
  // to), and the keys the user types next for this window ("Lista" again)
  // would land there. A window under a child of its own, or a question
  // waiting, keeps the keyboard where it is.
  if (!form_ || !form_->Caricata() || !form_->Visible() || !form_->Enabled() || ui::ModaleAperta()) return;
  try {
    form_->SetFocus();
  } catch (const vb::Errore&) {
    // Focus only: a window that cannot take it now leaves it where it is.
  }
}

bool BarraRecord::MostraDaLista(const std::vector<std::pair<std::string, vb::Variant>>& chiave) {
  if (!form_ || !db_) return false;
  if (!Abbandona()) return false;
  std::map<std::string, vb::Variant> valori;
  for (const auto& [col, v] : chiave) valori[vb::Piega(col)] = v;
  if (!Cerca(CondizioneChiave(valori))) {
    Messaggio(messaggi::Testo(MsgBarraNavigazione::RecordSceltoNonEsiste));
    return false;
  }
  MostraLetto();
  form_->SetFocus();
  return true;
}

vb::Variant BarraRecord::Muovi(const std::string& verso) {
  if (modo_ != 0 && modo_ != 1) return vb::Variant("");
  if (!Abbandona()) return vb::Variant("NonConfermato");
  // The current key: the stored record, or what is typed in mode 0.
  std::map<std::string, vb::Variant> att = letti_;
  if (modo_ == 0) {
    att.clear();
    for (CampoBarra& c : campi_) {
      if (c.parteChiave == 0) continue;
      std::vector<vb::Variant> v;
      std::string perche;
      if (LeggiBox(c, v, perche))
        for (size_t i = 0; i < c.colonne.size(); ++i) att[vb::Piega(c.colonne[i])] = v[i];
    }
  }
  std::string fissi, ordine;
  std::vector<std::pair<std::string, vb::Variant>> liberi;
  std::vector<int> tipi;
  const bool avanti = verso == "successivo" || verso == "inizio";
  const bool estremo = verso == "inizio" || verso == "fine";
  for (const CampoBarra& c : campi_) {
    if (c.parteChiave == 0) continue;
    for (size_t i = 0; i < c.colonne.size(); ++i) {
      const std::string col = tabella_ + "." + c.colonne[i];
      const vb::Variant v = att.count(vb::Piega(c.colonne[i])) ? att[vb::Piega(c.colonne[i])] : vb::Variant(vb::Null);
      if (c.oiKeyFisso == 2 && !Vuoto(v)) {
        fissi += (fissi.empty() ? "" : " And ") + col + " = " + FC().ValoreSql(v, TipoSql(c.tipi[i]));
      } else {
        ordine += (ordine.empty() ? "" : ", ") + col + (avanti ? "" : " Desc");
        liberi.emplace_back(col, v);
        tipi.push_back(TipoSql(c.tipi[i]));
      }
    }
  }
  // Past the current key, in key order, each read a seek on the key's
  // index: the next row with the same leading parts and a later last part,
  // else with a later part before it (k1 = v1 And k2 > v2, then k1 > v1).
  bool daValori = !estremo && !liberi.empty();
  for (const auto& l : liberi) daValori = daValori && !Vuoto(l.second);
  std::vector<std::string> condizioni;
  if (daValori) {
    for (size_t i = liberi.size(); i-- > 0;) {
      std::string c = fissi;
      for (size_t j = 0; j < i; ++j)
        c += (c.empty() ? "" : " And ") + liberi[j].first + " = " + FC().ValoreSql(liberi[j].second, tipi[j]);
      c += (c.empty() ? "" : " And ") + liberi[i].first + (avanti ? " > " : " < ") +
           FC().ValoreSql(liberi[i].second, tipi[i]);
      condizioni.push_back(c);
    }
  } else {
    condizioni.push_back(fissi);
  }
  ultimeSql_.clear();
  std::string k;
  bool trovato = false;
  for (const std::string& dove : condizioni) {
    ultimaSql_ = "Select Top 1 * from " + tabella_ + (dove.empty() ? "" : " Where " + dove) +
                 (ordine.empty() ? "" : " Order By " + ordine);
    ultimeSql_.push_back(ultimaSql_);
    k = rs_.ApriRecordset(*db_, conn_, kChiaveDati, ultimaSql_, dati::kAggiornabile);
    if (!rs_.NessunRecord(k)) {
      trovato = true;
      break;
    }
  }
  if (!trovato) {
    // Nothing there: the record shown stays, read again by its key; gone
    // meanwhile, it is told and left.
    if (modo_ == 1 && !ChiaveLetta()) {
      LasciaNonRiletto();
      return vb::Variant(kNonRiletto);
    }
    if (modo_ == 1 && !Cerca(CondizioneChiave(letti_))) {
      LasciaCancellato();
      return vb::Variant(kCancellato);
    }
    Messaggio(messaggi::Testo(avanti ? MsgBarraNavigazione::NessunSuccessivo : MsgBarraNavigazione::NessunPrecedente));
    return vb::Variant("Fine");
  }
  chiaveDati_ = k;
  MostraLetto();
  return vb::Variant("");
}

}  // namespace barre
