// The look-up window "Aiuto": the code behind FinestraAiuto.h, where its
// purpose is told.
#include "platform/aiuti/FinestraAiuto.h"

#include <algorithm>
#include <cmath>

#include "platform/dati/Recordset.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Testo.h"
#include "platform/ui/Griglia.h"
#include "platform/aiuti/Aiuti_Messaggi.h"
#include "platform/linguaggio/TestiMessaggi.h"

namespace aiuti {

namespace {

// Layout in twips.
constexpr long kLarghezza = 9600, kAltezza = 6600;
constexpr long kMargine = 120, kAltRiga = 315, kAltBottone = 375, kLargBottone = 1215;
constexpr const char* kChiaveRs = "Aiuto";

// A cell as the help list shows it: a date with no time keeps its day, even
// the day 0 that CStr would print as a bare time; no value is no text.
std::string TestoDataConGiorno(const vb::Variant& v) {
  if (v.IsDate()) {
    const vb::Date d = v.ToDate();
    return d.HasTime() ? d.ToString() : d.ToDateText();
  }
  return vb::TestoOVuoto(v);
}

// Drops the signs "-", space, "." and "/", so "12.34-5" becomes "12345". Used on the text searched
// as a code; a search in the other columns keeps its punctuation.
std::string SenzaSeparatori(const std::string& s) {
  std::string out;
  for (char c : s)
    if (c != '-' && c != ' ' && c != '.' && c != '/') out.push_back(c);
  return out;
}

// The text typed as a Like pattern: "*" and "?" stay wildcards, the other
// signs of the pattern language stand for any one character.
std::string Schema(const std::string& s) {
  // One sign gives one sign, so the length holds: "A#1" becomes "A?1", which finds "A#1" but also
  // "AB1".
  std::string out;
  for (char c : s) out.push_back(c == '#' || c == '[' || c == ']' ? '?' : c);
  return out;
}

}  // namespace

// Builds the controls once; later look-ups only change their captions, columns and rows. Disponi
// comes last because it fetches the controls by name, the picture box included.
FinestraAiuto::FinestraAiuto(AiutiDecodifica& libreria) : ui::Form("frmAiuto"), lib_(libreria) {
  SetCaption(messaggi::Testo(MsgAiuti::TitoloAiuto));
  // With the preview on, Form_KeyDown gets arrows, Enter and function keys first while the focus
  // stays in the search box.
  SetKeyPreview(true);
  Move(0, 0, kLarghezza, kAltezza);
  auto& lab = Crea(ui::Tipo::Label, "labCerca");
  lab.SetCaption(messaggi::Testo(MsgAiuti::EtichCerca));
  lab.SetTabIndex(0);
  auto& txt = Crea(ui::Tipo::TextBox, "txtCerca");
  txt.SetTabIndex(1);
  auto& dat = Crea<ui::DatiControllo>(ui::Tipo::Data, "datAiuto");
  dat.SetVisible(false);
  auto& g = Crea<ui::Griglia>(ui::Tipo::DataGrid, "dbgAiuto");
  g.SetTabIndex(2);
  g.SetTabStop(false);
  g.SetAllowUpdate(false);
  // The grid takes its rows from the hidden data control, so Filtra and Rilascia change the list
  // by giving that control another recordset or none.
  g.SetDataSource(&dat);
  auto& ok = Crea(ui::Tipo::CommandButton, "cmdOk");
  ok.SetCaption(messaggi::Testo(MsgAiuti::ComOk));
  ok.SetTabIndex(3);
  auto& annulla = Crea(ui::Tipo::CommandButton, "cmdAnnulla");
  annulla.SetCaption(messaggi::Testo(MsgAiuti::ComAnnulla));
  annulla.SetTabIndex(4);
  auto& menu = Crea(ui::Tipo::CommandButton, "cmdMenu");
  menu.SetCaption(messaggi::Testo(MsgAiuti::ComMenu));
  menu.SetTabIndex(5);
  menu.SetToolTipText(messaggi::Testo(MsgAiuti::SuggMenu));
  auto& gestione = Crea(ui::Tipo::CommandButton, "cmdGestione");
  gestione.SetCaption(messaggi::Testo(MsgAiuti::ComGestione));
  gestione.SetTabIndex(6);
  gestione.SetToolTipText(messaggi::Testo(MsgAiuti::SuggGestione));
  auto& stato = Crea(ui::Tipo::Label, "labStato");
  stato.SetTabIndex(7);
  auto& img = Crea(ui::Tipo::Image, "imgArticolo");
  img.SetVisible(false);
  Disponi();
}

ui::Griglia& FinestraAiuto::dbgAiuto() const { return static_cast<ui::Griglia&>(C("dbgAiuto")); }

void FinestraAiuto::Form_Load() { Disponi(); }

void FinestraAiuto::Form_Resize() { Disponi(); }

void FinestraAiuto::Form_Unload(int&) { Rilascia(); }

// May run more than once for a look-up: with the key cleared, or its recordset gone, there is
// nothing left to close. Both ways out of Apri and the unload pass here.
void FinestraAiuto::Rilascia() {
  // The grid lets go of the rows before they go.
  static_cast<ui::DatiControllo&>(C("datAiuto")).SetRecordset(nullptr);
  if (!chiave_.empty() && rs_.Esiste(chiave_)) rs_.ChiudiRecordset(chiave_);
  chiave_.clear();
}

const ui::Membri& FinestraAiuto::MembriPerNome() const {
  // Built at the first call and shared by later ones, so it holds pointers to members and no state
  // of a single window.
  static const ui::Membri m = ui::MembriDi<FinestraAiuto>()
                                  .Campo("odRisVid", &FinestraAiuto::odRisVid)
                                  .Campo("obLockSpostaCurs", &FinestraAiuto::obLockSpostaCurs)
                                  .Campo("oiSpostaCurs", &FinestraAiuto::oiSpostaCurs);
  return m;
}

// Rounds to the nearest unit, halves away from zero: at factor 1.5 a row of 315 is 472.5 and gives
// 473.
long FinestraAiuto::Px(long twips) const { return std::lround(static_cast<double>(twips) * fattore_); }

void FinestraAiuto::Scala() {
  const double f = odRisVid > 0 ? odRisVid : 1;
  if (f == fattore_) return;
  // The fonts already carry the previous factor, so they are multiplied by the ratio of new to
  // old. From 1 to 1.5 a size 8 becomes 12; back to 1 the ratio is 0.667 and 12 returns to 8.
  const double cambio = f / fattore_;
  // Set before the sizes below, since Px reads it.
  fattore_ = f;
  for (const auto& c : Controlli()) {
    ui::Carattere car = c->Font();
    car.Size = std::round(car.Size * cambio * 100) / 100;
    c->SetFont(car);
  }
  ui::Griglia& g = dbgAiuto();
  ui::Carattere titoli = g.HeadFont();
  titoli.Size = std::round(titoli.Size * cambio * 100) / 100;
  g.SetHeadFont(titoli);
  // Within the screen, whatever the factor.
  const ui::Schermo& s = ui::Screen();
  const long larg = std::min(Px(kLarghezza), s.Width > 0 ? s.Width : Px(kLarghezza));
  const long alt = std::min(Px(kAltezza), s.Height > 0 ? s.Height : Px(kAltezza));
  // Centred; a screen that reports no size leaves the window at its own measure in the top left
  // corner, the negative offsets being raised to 0.
  Move(std::max(0L, (s.Width - larg) / 2), std::max(0L, (s.Height - alt) / 2), larg, alt);
}

// Places the buttons from the bottom right corner and gives the list what is left. It depends on
// dati_ and on the factor, so it must run again when either changes.
void FinestraAiuto::Disponi() {
  // The picture of an article takes the margin on its side; the list the rest.
  const long margine = Px(kMargine), altRiga = Px(kAltRiga), altBottone = Px(kAltBottone),
             largBottone = Px(kLargBottone);
  // Below this size the layout stops shrinking and controls run past the edge, instead of getting
  // negative measures.
  const long w = std::max(Px(3000), ScaleWidth()), h = std::max(Px(2400), ScaleHeight());
  const long sopra = dati_.mostraImmagine ? dati_.margSopra : 0;
  const long sotto = dati_.mostraImmagine ? dati_.margSotto : 0;
  const long sin = dati_.mostraImmagine ? dati_.margSin : 0;
  const long des = dati_.mostraImmagine ? dati_.margDestra : 0;
  const long x0 = margine + sin, larg = std::max(Px(1500), w - 2 * margine - sin - des);
  long y = margine + sopra;
  C("labCerca").Move(x0, y + Px(60), Px(2400), altRiga);
  C("txtCerca").Move(x0 + Px(2460), y, std::max(Px(600), larg - Px(2460)), altRiga);
  y += altRiga + margine;
  // Lower edge of the list. At factor 1 with h 6600 and no picture it is 6600 - 120 - 375 - 120 =
  // 5985; the list starts at 555 and is 5430 high.
  const long fondo = h - margine - altBottone - margine - sotto;
  C("dbgAiuto").Move(x0, y, larg, std::max(Px(600), fondo - y));
  const long yb = h - margine - altBottone;
  C("labStato").Move(margine, yb + Px(60), Px(2400), altRiga);
  // Counted from the right edge: with w 9600 at factor 1 this leftmost button starts at 9600 - 120
  // - 4860 - 360 = 4260.
  C("cmdGestione").Move(w - margine - 4 * largBottone - 3 * margine, yb, largBottone, altBottone);
  C("cmdMenu").Move(w - margine - 3 * largBottone - 2 * margine, yb, largBottone, altBottone);
  C("cmdOk").Move(w - margine - 2 * largBottone - margine, yb, largBottone, altBottone);
  C("cmdAnnulla").Move(w - margine - largBottone, yb, largBottone, altBottone);
  auto& img = C("imgArticolo");
  const std::string& lato = dati_.latoImmagine;
  // "A" is the top, "B" the bottom, "S" the left, anything else the right. The picture fills the
  // room kept by the margin of that same side, so letter and margin must agree: with a margin of 0
  // its size there is 0.
  if (vb::UgualeTesto(lato, "A")) img.Move(margine, margine, w - 2 * margine, std::max(0L, sopra - margine));
  else if (vb::UgualeTesto(lato, "B")) img.Move(margine, fondo + margine, w - 2 * margine, std::max(0L, sotto - margine));
  else if (vb::UgualeTesto(lato, "S")) img.Move(margine, margine, std::max(0L, sin - margine), h - 2 * margine);
  else img.Move(w - des, margine, std::max(0L, des - margine), h - 2 * margine);
}

// Returns 1 when the list is empty and the caller wanted no window, 0 once the window has closed,
// with or without a choice; scelto_ tells the two apart. Columns are built before the search,
// which needs their names and types.
int FinestraAiuto::Apri(const DatiRicerca& dati, bool ritornaSeVuota) {
  Load();
  dati_ = dati;
  // The window outlives a look-up, so the earlier choice is wiped here; otherwise a cancelled
  // search would still hold the old row.
  scelto_ = false;
  codiceScelto_.clear();
  campoScelto_.clear();
  testoScelto_.clear();
  rigaScelta_.clear();
  SetCaption(dati_.titolo.empty() ? messaggi::Testo(MsgAiuti::TitoloAiuto)
                                  : messaggi::Testo(MsgAiuti::TitoloAiutoTabella, {dati_.titolo}));
  Scala();
  Colonne();
  // A column beyond the last falls back to the last: 7 asked on three columns gives 2. Colonne
  // leaves at least two entries, so the upper limit is valid; a missing description then falls
  // back to the code.
  colonnaRicerca_ = std::clamp(dati_.colonnaRicerca, 0, static_cast<int>(campi_.size()) - 1);
  if (campi_[static_cast<size_t>(colonnaRicerca_)].empty()) colonnaRicerca_ = 0;
  // Keeps Change from searching while the first text is set; the single search is the Filtra
  // below.
  inAggiornamento_ = true;
  txtCerca().SetText(dati_.seme);
  inAggiornamento_ = false;
  Filtra();
  if (ritornaSeVuota && RigheMostrate() == 0) {
    Rilascia();
    return 1;
  }

  // Needed even when Scala found the factor unchanged, since the picture margins belong to this
  // request.
  Disponi();
  auto& t = txtCerca();
  SpostaFuoco(&t);
  const long lunghezza = vb::Len(t.Text());
  // The caret goes after the text so that typing extends it, or to the position asked, kept within
  // the text: with four characters 9 becomes 4 and -1 becomes 0.
  t.SetSelStart(static_cast<int>(obLockSpostaCurs ? std::clamp<long>(oiSpostaCurs, 0, lunghezza) : lunghezza));
  t.SetSelLength(0);
  // Modal: control comes back when Nascondi hides the window. The rows must stay open until then,
  // and Scegli has copied its values before Rilascia closes them.
  Show(1);
  Rilascia();
  return 0;
}

// Fills campi_, titoli_ and testo_, which share one index with the grid's columns: 0 the code, 1
// the description (empty when lacking), extras from 2. A change to one must keep the others in
// step.
void FinestraAiuto::Colonne() {
  // The fields the rows have: an extra column the table lacks is left out.
  std::string sql = "Select " + dati_.selezione + " From " + dati_.da + " Where 1 = 0";
  dati::GestRecordset prova;
  // The condition is false for every row, so the query brings the fields and their types without
  // data.
  const std::string k = prova.ApriRecordset(lib_.Db(), lib_.Connessione(), "", sql);
  const dati::Recordset& r = prova.RecordsetDao(k);
  auto testuale = [&](const std::string& campo) {
    const int i = r.Indice(campo);
    // A name not among the fields counts as text, so the search uses it without CStr.
    if (i < 0) return true;
    const dati::TipoCampo t = r.Campo(i).tipo;
    return t == dati::TipoCampo::Testo || t == dati::TipoCampo::Memo || t == dati::TipoCampo::Ignoto;
  };
  campi_ = {dati_.campoCodice, r.Indice(dati_.campoDescrizione) >= 0 ? dati_.campoDescrizione : std::string()};
  titoli_ = {messaggi::Testo(MsgAiuti::ColCodice), messaggi::Testo(MsgAiuti::ColDescrizione)};
  testo_ = {testuale(dati_.campoCodice), true};
  for (size_t i = 0; i < dati_.extra.size(); ++i) {
    // Skipping one moves the later ones left: of extras A, B, C without B, C becomes column 3. Its
    // caption is still taken at its original place in titoliExtra.
    if (r.Indice(dati_.extra[i]) < 0) continue;
    campi_.push_back(dati_.extra[i]);
    titoli_.push_back(i < dati_.titoliExtra.size() && !dati_.titoliExtra[i].empty() ? dati_.titoliExtra[i]
                                                                                    : dati_.extra[i]);
    testo_.push_back(testuale(dati_.extra[i]));
  }
  prova.ChiudiRecordset(k);

  auto& g = dbgAiuto();
  g.TogliColonne();
  for (size_t i = 0; i < campi_.size(); ++i) {
    if (i == 1 && campi_[1].empty()) {
      // No description: an empty column keeps the places of the others.
      g.AggiungiColonna(campi_[0], titoli_[1]).Visible = false;
      continue;
    }
    auto& c = g.AggiungiColonna(campi_[i], titoli_[i]);
    c.Width = Px(i == 1 ? 4200 : 1500);
    c.Locked = true;
  }
  g.ColonnaCambiata();
}

// Empty when nothing is typed, which lists every row the caller's condition admits. Codes match
// from the start ("12.3" gives 123*), other columns anywhere ("ros" gives *ros*).
std::string FinestraAiuto::CondizioneRicerca() const {
  const std::string cerca = vb::Trim(txtCerca().Text());
  if (cerca.empty()) return {};
  const auto& fc = vb::FunzioniComuni::Istanza();
  if (colonnaRicerca_ == 0) {
    // Codes from their beginning; the separators of an account do not count.
    const std::string espr = testo_[0] ? dati_.espressioneCodice : "CStr(" + dati_.espressioneCodice + ")";
    return espr + " Like " + fc.ValoreSql(Schema(SenzaSeparatori(cerca)) + "*", vb::vbString);
  }
  const size_t i = static_cast<size_t>(colonnaRicerca_);
  // Numbers and dates are turned into text first, so that Like compares them as typed.
  const std::string espr = testo_[i] ? campi_[i] : "CStr(" + campi_[i] + ")";
  return espr + " Like " + fc.ValoreSql("*" + Schema(cerca) + "*", vb::vbString);
}

void FinestraAiuto::Filtra() {
  auto& dat = static_cast<ui::DatiControllo&>(C("datAiuto"));
  // Holds back RowColChange while the rows are swapped; the picture is refreshed once at the end.
  inAggiornamento_ = true;
  dat.SetRecordset(nullptr);
  std::string dove = dati_.dove;
  const std::string ricerca = CondizioneRicerca();
  // The brackets keep an Or in the caller's condition from escaping the search: "(A Or B) And C".
  if (!ricerca.empty()) dove = dove.empty() ? ricerca : "(" + dove + ") And " + ricerca;
  // By the searched column, the code breaking ties, so that the row the
  // user is after comes first.
  std::string ordine = dati_.ordine;
  if (colonnaRicerca_ > 0)
    ordine = campi_[static_cast<size_t>(colonnaRicerca_)] + (ordine.empty() ? "" : ", " + ordine);
  const std::string sql = "Select " + dati_.selezione + " From " + dati_.da + (dove.empty() ? "" : " Where " + dove) +
                          (ordine.empty() ? "" : " Order By " + ordine);
  chiave_ = rs_.ApriRecordset(lib_.Db(), lib_.Connessione(), kChiaveRs, sql);
  dat.SetRecordset(&rs_.RecordsetDao(chiave_));
  auto& g = dbgAiuto();
  // The grid's current column follows the search, so Scegli reports that column unless the user
  // moves to another.
  g.SetCol(std::min(colonnaRicerca_, g.NumColonne() - 1));
  inAggiornamento_ = false;
  const long n = g.NumRighe();
  C("labCerca").SetCaption(TitoloRicerca());
  // The rows read so far; a help over a big table is not counted whole.
  const MsgAiuti righe = g.FineNota() ? (n == 1 ? MsgAiuti::UnaRiga : MsgAiuti::Righe)
                                      : (n == 1 ? MsgAiuti::AlmenoUnaRiga : MsgAiuti::AlmenoRighe);
  C("labStato").SetCaption(messaggi::Testo(righe, {std::to_string(n)}));
  // Enter and double click do not pass through this button; Scegli checks for a current row
  // itself.
  C("cmdOk").SetEnabled(n > 0);
  MostraImmagine();
}

std::string FinestraAiuto::TitoloRicerca() const {
  const size_t i = static_cast<size_t>(colonnaRicerca_);
  const std::string nome = i < titoli_.size() ? titoli_[i] : messaggi::Testo(MsgAiuti::Codice);
  return messaggi::Testo(MsgAiuti::CercaPer, {vb::LCase(nome)});
}

// Unlike Apri, an invalid column is ignored and the search stays as it is. A valid one applies the
// text already typed to the new column.
void FinestraAiuto::ImpostaColonnaRicerca(int colonna) {
  if (colonna < 0 || colonna >= static_cast<int>(campi_.size())) return;
  if (campi_[static_cast<size_t>(colonna)].empty()) return;
  colonnaRicerca_ = colonna;
  Filtra();
}

int FinestraAiuto::RigheMostrate() const { return static_cast<int>(dbgAiuto().NumRighe()); }

int FinestraAiuto::NumColonne() const { return static_cast<int>(campi_.size()); }

std::string FinestraAiuto::TitoloColonna(int colonna) const {
  return colonna >= 0 && colonna < NumColonne() ? titoli_[static_cast<size_t>(colonna)] : std::string();
}

std::string FinestraAiuto::Cella(int riga, int colonna) const {
  if (riga < 0 || riga >= RigheMostrate() || colonna < 0 || colonna >= NumColonne()) return {};
  if (campi_[static_cast<size_t>(colonna)].empty()) return {};
  return dbgAiuto().TestoCella(static_cast<long>(riga), colonna);
}

// Position counted from 0, or -1 when no recordset is open or no row is current; Scegli and
// MostraImmagine rely on the -1.
int FinestraAiuto::RigaCorrente() const {
  if (chiave_.empty() || !rs_.Esiste(chiave_)) return -1;
  const dati::Recordset& r = const_cast<dati::GestRecordset&>(rs_).RecordsetDao(chiave_);
  return r.NessunaCorrente() ? -1 : static_cast<int>(r.AbsolutePosition());
}

void FinestraAiuto::VaiARiga(int riga) {
  const int n = RigheMostrate();
  if (n == 0) return;
  // Steps past either end stop at the first or last row, so the key handler can add and subtract
  // freely.
  dbgAiuto().VaiARiga(std::clamp(riga, 0, n - 1));
}

void FinestraAiuto::MostraImmagine() {
  auto& img = C("imgArticolo");
  img.SetVisible(dati_.mostraImmagine);
  if (!dati_.mostraImmagine) return;
  std::string file;
  if (RigaCorrente() >= 0) {
    const dati::Recordset& r = rs_.RecordsetDao(chiave_);
    const int i = r.Indice(dati_.campoImmagine);
    if (i >= 0) file = vb::Trim(TestoDataConGiorno(r.Valore(i)));
  }
  // Only a bare name gets the folder: "A1.jpg" with "C:\Img" gives "C:\Img\A1.jpg". A drive, a
  // network path or a leading slash leaves the name as it is.
  if (!file.empty() && !dati_.cartellaImmagini.empty() && file.find(':') == std::string::npos &&
      file.rfind("\\\\", 0) != 0 && file.rfind('/', 0) != 0) {
    std::string cartella = dati_.cartellaImmagini;
    if (cartella.back() != '\\' && cartella.back() != '/') cartella += "\\";
    file = cartella + file;
  }
  // An empty name is passed on too, so the picture of the previous row does not stay beside a row
  // without one.
  img.SetPicture(file);
}

// Copies the row into the window's own members and only then hides it, because the recordset is
// closed once Apri resumes. Without a current row nothing happens and the window stays open.
void FinestraAiuto::Scegli() {
  if (RigaCorrente() < 0) return;
  const dati::Recordset& r = rs_.RecordsetDao(chiave_);
  auto& g = dbgAiuto();
  scelto_ = true;
  codiceScelto_ = vb::Trim(g.TestoCella(0));
  rigaScelta_.clear();
  // Takes all fields of the row, also those the list does not show; qualifier and table tell apart
  // equal names from a join.
  for (int i = 0; i < r.NumCampi(); ++i) {
    const auto& c = r.Campo(i);
    rigaScelta_.push_back({c.nome, c.qualificatore, c.tabellaBase, r.Valore(i)});
  }
  int col = std::clamp(g.Col(), 0, NumColonne() - 1);
  if (campi_[static_cast<size_t>(col)].empty()) col = 0;
  testoScelto_ = g.TestoCella(col);
  // For the code column the key's name is reported, not the expression displayed. Then the table
  // is cut off: "Articoli.Codice" becomes "Codice".
  campoScelto_ = col == 0 ? dati_.campoChiave : campi_[static_cast<size_t>(col)];
  const size_t punto = campoScelto_.rfind('.');
  if (punto != std::string::npos) campoScelto_ = campoScelto_.substr(punto + 1);
  Nascondi();
}

void FinestraAiuto::Esci() {
  scelto_ = false;
  Nascondi();
}

// Hidden between look-ups, the window goes back to the bare caption by which
// the program's end knows a look-up window from one still at work.
void FinestraAiuto::Nascondi() {
  Hide();
  SetCaption(messaggi::Testo(MsgAiuti::TitoloAiuto));
}

// Keys handled here end with KeyCode 0, so the focused control does not act on them as well; the
// early returns leave the others to it.
void FinestraAiuto::Form_KeyDown(int& KeyCode, int Shift) {
  const int corrente = std::max(0, RigaCorrente());
  // One row less than fits, and at least 1: a list 5430 high with rows of 315 holds 17, so a page
  // is 16.
  const int pagina = std::max(1, static_cast<int>(dbgAiuto().Height() / Px(kAltRiga)) - 1);
  switch (KeyCode) {
    case ui::vbKeyReturn: Scegli(); break;
    case ui::vbKeyEscape: Esci(); break;
    case ui::vbKeyDown: VaiARiga(corrente + 1); break;
    case ui::vbKeyUp: VaiARiga(corrente - 1); break;
    case ui::vbKeyPageDown: VaiARiga(corrente + pagina); break;
    case ui::vbKeyPageUp: VaiARiga(corrente - pagina); break;
    case ui::vbKeyHome:
    case ui::vbKeyEnd:
      // Ctrl moves through the list; without it the keys edit the search text.
      if ((Shift & ui::vbCtrlMask) == 0) return;
      VaiARiga(KeyCode == ui::vbKeyHome ? 0 : RigheMostrate() - 1);
      break;
    default:
      // F2 gives column 0 and F12 column 10; a key beyond the columns present changes nothing but
      // is still consumed.
      if (KeyCode >= ui::vbKeyF2 && KeyCode <= ui::vbKeyF12) {
        // F2 code, F3 description, F4 on the extra columns.
        ImpostaColonnaRicerca(KeyCode - ui::vbKeyF2);
        break;
      }
      return;
  }
  KeyCode = 0;
}

void FinestraAiuto::Form_QueryUnload(int& Cancel, int UnloadMode) {
  // The close box only leaves the look-up: the window stays loaded for the
  // next one. The program's end unloads it for good.
  if (UnloadMode == ui::vbFormControlMenu) {
    // Cancelling keeps the window loaded, while Esci hides it so that the modal wait in Apri ends
    // without a choice.
    Cancel = 1;
    Esci();
  }
}

void FinestraAiuto::Change(ui::Controllo& c) {
  if (inAggiornamento_ || c.Name() != "txtCerca") return;
  Filtra();
}

void FinestraAiuto::Click(ui::Controllo& c) {
  if (c.Name() == "cmdOk") {
    Scegli();
  } else if (c.Name() == "cmdAnnulla") {
    Esci();
  } else if (c.Name() == "cmdMenu") {
    // Hidden first, so the look-up counts as cancelled before the menu's handler runs.
    Esci();
    if (lib_.SorgenteEventi().ClsMainMenuFrm) lib_.SorgenteEventi().ClsMainMenuFrm();
  } else if (c.Name() == "cmdGestione") {
    // The menu starts the master table's management on the current code:
    // it reads the two keys back when it asks for them.
    const std::string codice = RigaCorrente() >= 0 ? vb::Trim(dbgAiuto().TestoCella(0)) : std::string();
    // The look-up ends without a choice. Both keys are then handed over before Lancia starts the
    // program; on an empty list the code is an empty text.
    Esci();
    auto& ev = lib_.SorgenteEventi();
    if (ev.LanciaKeyPrim) ev.LanciaKeyPrim(dati_.tipo);
    if (ev.LanciaKeySec) ev.LanciaKeySec(codice);
    lib_.Lancia();
  }
}

void FinestraAiuto::DblClick(ui::Controllo& c) {
  if (c.Name() == "dbgAiuto") Scegli();
}

void FinestraAiuto::RowColChange(ui::Controllo& g, const vb::Variant&, int) {
  if (!inAggiornamento_ && g.Name() == "dbgAiuto") MostraImmagine();
}

}  // namespace aiuti
