// The grids of Griglia.h: the data control over a recordset of the data layer,
// the bound grid that shows its records and follows its moves, and the
// flexible grid of plain cells. Each change is told to the backend through
// Notifica, as every control of Modello.cpp does.
#include "platform/ui/Griglia.h"

#include <algorithm>
#include <cmath>

#include "platform/dati/Recordset.h"
#include "platform/linguaggio/Currency.h"
#include "platform/linguaggio/Digitato.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Formati.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Form.h"
#include "platform/ui/ErroriUi_Messaggi.h"
#include "platform/linguaggio/TestiMessaggi.h"

namespace ui {

// ------------------------------------------------------------ data control

DatiControllo::~DatiControllo() {
  // Grid and data control point at each other and either may be destroyed first. Clearing the back
  // pointer here keeps the grid's destructor from calling Slega on a control that is gone; the
  // grid's own destructor takes it off this list.
  for (Griglia* g : griglie_) g->dati_ = nullptr;
}

// Bookmarks belong to one recordset, so each bound grid drops its selection, its anchor and the
// remembered pick before it looks at the new one. The grids are repositioned directly, not through
// this control's Riposizionato, so the form gets no Reposition here.
void DatiControllo::SetRecordset(dati::Recordset* rs) {
  rs_ = rs;
  for (Griglia* g : griglie_) {
    g->selezione_.clear();
    g->ancora_.clear();
    g->scelta_ = {};
    g->topRow_ = 0;
    g->Riposizionato();
  }
  Notifica(Prop::Griglia);
}

void DatiControllo::Refresh() {
  // The query runs again before the grids are reset, so the Riposizionato below already reads the
  // new rows.
  if (rs_) rs_->Requery();
  for (Griglia* g : griglie_) {
    g->selezione_.clear();
    g->ancora_.clear();
    g->scelta_ = {};
    g->topRow_ = 0;
    g->Riposizionato();
  }
  Notifica(Prop::Griglia);
}

// Binding the same grid twice leaves one entry; otherwise it would be repositioned twice for each
// move.
void DatiControllo::Lega(Griglia* g) {
  if (std::find(griglie_.begin(), griglie_.end(), g) == griglie_.end()) griglie_.push_back(g);
}

void DatiControllo::Slega(Griglia* g) { griglie_.erase(std::remove(griglie_.begin(), griglie_.end(), g), griglie_.end()); }

// The form hears Reposition before the grids follow, so a handler that changes the record is
// already reflected when each grid compares its bookmark.
void DatiControllo::Riposizionato() {
  Parent().Reposition(*this);
  for (Griglia* g : griglie_) g->Riposizionato();
}

// ------------------------------------------------------------ bound grid

Griglia::~Griglia() {
  if (dati_) dati_->Slega(this);
}

// Passing null just unbinds: the bookmark then reads as empty, and Riposizionato reports the loss
// of the row if the grid had one.
void Griglia::SetDataSource(DatiControllo* d) {
  if (dati_) dati_->Slega(this);
  dati_ = d;
  if (d) d->Lega(this);
  Riposizionato();
}

ColonnaGriglia& Griglia::Colonna(int i) {
  if (i < 0 || i >= NumColonne()) vb::Solleva(6148, messaggi::Testo(MsgErroriUi::IndiceColonna));
  return colonne_[static_cast<size_t>(i)];
}

// The reference returned points into colonne_, so it must not be kept across ColonneDaCampi, which
// clears that list.
ColonnaGriglia& Griglia::AggiungiColonna(const std::string& campo, const std::string& titolo) {
  ColonnaGriglia c;
  c.DataField = campo;
  c.Caption = titolo.empty() ? campo : titolo;
  colonne_.push_back(std::move(c));
  Notifica(Prop::Griglia);
  return colonne_.back();
}

// Rebuilds the columns from the fields, dropping formats and locks set on the old ones. Without a
// recordset the grid ends up with no columns.
void Griglia::ColonneDaCampi() {
  colonne_.clear();
  if (dati_ && dati_->Recordset()) {
    const dati::Recordset& rs = *dati_->Recordset();
    for (int i = 0; i < rs.NumCampi(); ++i) {
      ColonnaGriglia c;
      c.DataField = c.Caption = rs.Campo(i).nome;
      colonne_.push_back(std::move(c));
    }
  }
  Notifica(Prop::Griglia);
}

void Griglia::SetCol(int c) {
  if (c < 0 || c >= NumColonne()) vb::Solleva(6148, messaggi::Testo(MsgErroriUi::IndiceColonna));
  if (c == col_) return;
  // The row did not change, so RowColChange gets the current bookmark as its last row and only the
  // column differs. Choosing the column already current returns above without an event.
  const int prima = col_;
  col_ = c;
  Notifica(Prop::Selezione);
  Parent().RowColChange(*this, vb::Variant(Bookmark()), prima);
}

std::string Griglia::Bookmark() const {
  if (!dati_ || !dati_->Recordset() || dati_->Recordset()->NessunaCorrente()) return {};
  return dati_->Recordset()->Bookmark();
}

void Griglia::SetBookmark(const std::string& b) {
  if (!dati_ || !dati_->Recordset()) vb::Solleva(7007, messaggi::Testo(MsgErroriUi::NessunaOrigineDati));
  // A pending edit must be settled before the recordset moves. When the window refuses and the row
  // is still being edited, the call returns quietly and the position stays as it was.
  if (!LasciaRiga()) return;
  dati_->Recordset()->SetBookmark(b);
  dati_->Riposizionato();
}

long Griglia::NumRighe() const { return dati_ && dati_->Recordset() ? dati_->Recordset()->RigheNote() : 0; }

bool Griglia::FineNota() const { return !dati_ || !dati_->Recordset() || dati_->Recordset()->FineNota(); }

long Griglia::NumRigheEsatto() const { return dati_ && dati_->Recordset() ? dati_->Recordset()->RecordCount() : 0; }

// Asks for at least one more row even when quante is 0 or negative: with 50 rows known, 0 reads up
// to row 51.
long Griglia::LeggiAltre(long quante) {
  if (!dati_ || !dati_->Recordset()) return 0;
  dati::Recordset& rs = *dati_->Recordset();
  // No notice: the window that asks adds the rows itself, keeping its
  // place.
  return rs.LeggiFinoA(rs.RigheNote() + std::max(quante, 1L));
}

void Griglia::VaiARiga(long p) {
  if (!dati_ || !dati_->Recordset()) return;
  if (!LasciaRiga()) return;
  dati_->Recordset()->SetAbsolutePosition(p);
  dati_->Riposizionato();
}

// Row counts from the top visible row, not from the start of the recordset: position 12 with
// topRow_ 10 gives 2.
int Griglia::Row() const {
  if (!dati_ || !dati_->Recordset() || dati_->Recordset()->NessunaCorrente()) return -1;
  return static_cast<int>(dati_->Recordset()->AbsolutePosition() - topRow_);
}

long Griglia::RigaA(float y) { return BackendAttivo().RigaGriglia(*this, y); }

// Moves only the view, never the current record, and stays within the rows known so far: with 20
// rows and topRow_ 15, scrolling by 10 stops at 19. The second argument is ignored.
void Griglia::Scroll(long righe, long) {
  const long ultima = std::max(NumRighe() - 1, 0L);
  topRow_ = std::clamp(topRow_ + righe, 0L, ultima);
  Notifica(Prop::Selezione);
}

bool Griglia::CambiaSelezione(std::vector<std::string> segni) {
  if (segni == selezione_) return true;
  // The new selection is put in place before SelChange, so the handler reads it from the grid;
  // Cancel puts the old one back. The backend is notified in both cases, as it may already have
  // drawn the clicked row.
  std::vector<std::string> prima = std::move(selezione_);
  selezione_ = std::move(segni);
  int annulla = 0;
  Parent().SelChange(*this, annulla);
  if (annulla) selezione_ = std::move(prima);
  Notifica(Prop::Selezione);
  return annulla == 0;
}

bool Griglia::ClicSelettore(long p, int shift) { return Scegli(p, col_, shift, true); }

bool Griglia::PortaCella(long p, int col, int shift) { return Scegli(p, col, shift, false); }

bool Griglia::Scegli(long p, int col, int shift, bool selettore) {
  if (!dati_ || !dati_->Recordset() || p < 0) return false;
  dati::Recordset& rs = *dati_->Recordset();
  // Taken before anything moves, because the steps below change the record, the anchor and the
  // selection. segnoPrima stays empty when there is no stored row to return to, which makes
  // AnnullaScelta refuse.
  Scelta scelta{.segnoPrima = rs.NessunaCorrente() || rs.InAggiunta() ? std::string() : rs.Bookmark(),
                .ancoraPrima = ancora_,
                .selezionePrima = selezione_,
                .selezioneDopo = {}};
  // The row being edited is left as any move leaves it: stored, kept when
  // its check refuses, or dropped when its window gave the change up.
  if (rs.InModifica() && !(rs.AbsolutePosition() == p && !rs.InAggiunta()) && !LasciaRiga()) return false;
  // Read again after the edited row was left, since the handlers run by the save can move the
  // record. It serves only as the start of a Shift range when there is no anchor yet.
  const std::string prima = rs.NessunaCorrente() || rs.InModifica() ? std::string() : rs.Bookmark();
  // An empty bookmark means that p is no row, or that another row is still being edited; the pick
  // ends with the selection untouched.
  const std::string segno = BookmarkDi(p);
  if (segno.empty()) return false;
  // The record first: the window hears the move (and may refuse it) before
  // any command can read the selection.
  const bool giaLi = rs.InModifica() ? !rs.InAggiunta() && rs.AbsolutePosition() == p
                                     : !rs.NessunaCorrente() && rs.Bookmark() == segno;
  {
    // Restores the earlier value on every way out, including the early return and an error raised
    // by a handler, so a nested pick does not lower the flag of the outer one.
    struct InScelta {
      bool& b;
      const bool prima;
      explicit InScelta(bool& pb) : b(pb), prima(pb) { b = true; }
      ~InScelta() { b = prima; }
    } inScelta(inScelta_);
    if (!giaLi) {
      VaiARiga(p);
      // VaiARiga answers nothing, so the result is checked: a refused move, or a handler that went
      // to another record, makes the pick fail before anchor and selection change.
      if (rs.InModifica() || rs.NessunaCorrente() || rs.Bookmark() != segno) return false;
    }
    if (col >= 0 && col < NumColonne() && col != col_) SetCol(col);
  }
  const bool ctrl = (shift & vbCtrlMask) != 0;
  const bool estendi = (shift & vbShiftMask) != 0;
  std::vector<std::string> righe;
  if (estendi) {
    // From the last row picked, or from the row the user stood on.
    long da = PosizioneDi(ancora_.empty() ? prima : ancora_);
    // The start row cannot be found, for instance when its record has gone or a row is being
    // edited, so the range shrinks to the clicked row.
    if (da < 0) da = p;
    // An anchor already set is kept, so repeated Shift clicks pivot on the same row: anchor 3,
    // then 6 selects 3 to 6, then 1 selects 1 to 3.
    if (ancora_.empty()) ancora_ = BookmarkDi(da);
    for (long r = std::min(da, p); r <= std::max(da, p); ++r)
      if (std::string b = BookmarkDi(r); !b.empty()) righe.push_back(std::move(b));
  } else if (selettore && ctrl) {
    // Ctrl on the selector toggles one row and leaves the others: with A and B selected, clicking
    // A leaves B, and clicking C then gives B and C.
    righe = selezione_;
    if (auto i = std::find(righe.begin(), righe.end(), segno); i != righe.end()) righe.erase(i);
    else righe.push_back(segno);
    ancora_ = segno;
  } else {
    // A plain click on the selector selects that row alone; a click in a cell leaves righe empty
    // and so clears the selection.
    if (selettore) righe.push_back(segno);
    ancora_ = segno;
  }
  CambiaSelezione(std::move(righe));
  // Copied from the grid rather than from righe, because SelChange may have cancelled the change.
  // The pick still counts as done, since the record has moved.
  scelta.selezioneDopo = selezione_;
  scelta_ = std::move(scelta);
  return true;
}

// Takes back the selection of the last pick, once: the stored pick is cleared first, so a second
// call answers false. It never moves the record, and so works only while the grid stands on the
// row it had before the pick and the selection has not changed since.
bool Griglia::AnnullaScelta() {
  Scelta s = std::move(scelta_);
  scelta_ = {};
  if (s.segnoPrima.empty() || InModifica() || Bookmark() != s.segnoPrima || selezione_ != s.selezioneDopo)
    return false;
  ancora_ = std::move(s.ancoraPrima);
  return CambiaSelezione(std::move(s.selezionePrima));
}

// Moves the shared recordset to p and back without calling Riposizionato, so neither form nor
// grids hear of it. During an edit it answers only for the edited row, because moving would drop
// the pending change.
std::string Griglia::BookmarkDi(long p) {
  if (!dati_ || !dati_->Recordset()) return {};
  dati::Recordset& rs = *dati_->Recordset();
  if (rs.InModifica()) return rs.AbsolutePosition() == p ? rs.Bookmark() : std::string();
  const std::string segno = rs.NessunaCorrente() ? std::string() : rs.Bookmark();
  rs.SetAbsolutePosition(p);
  std::string b = rs.NessunaCorrente() ? std::string() : rs.Bookmark();
  if (!segno.empty()) rs.SetBookmark(segno);
  return b;
}

// The reverse of BookmarkDi, with the same silent move and return. It answers -1 for an empty or
// unknown bookmark and during any edit.
long Griglia::PosizioneDi(const std::string& s) {
  if (!dati_ || !dati_->Recordset() || s.empty()) return -1;
  dati::Recordset& rs = *dati_->Recordset();
  if (rs.InModifica()) return -1;
  const std::string segno = rs.NessunaCorrente() ? std::string() : rs.Bookmark();
  long p = -1;
  try {
    rs.SetBookmark(s);
    if (!rs.NessunaCorrente()) p = rs.AbsolutePosition();
  } catch (const vb::Errore&) {
    // A bookmark of no row: no position (-1).
  }
  if (!segno.empty()) rs.SetBookmark(segno);
  return p;
}

vb::Variant Griglia::ValoreCella(int col) const {
  const ColonnaGriglia& c = const_cast<Griglia*>(this)->Colonna(col);
  // A row being added may have no current record yet still holds values, so InModifica alone is
  // enough to read the field.
  if (!dati_ || !dati_->Recordset() || (dati_->Recordset()->NessunaCorrente() && !dati_->Recordset()->InModifica()))
    return vb::Variant(vb::Null);
  return dati_->Recordset()->Leggi(c.DataField);
}

std::string Griglia::TestoCella(int col) const {
  vb::Variant v = ValoreCella(col);
  if (v.IsNull() || v.IsEmpty()) return {};
  const ColonnaGriglia& c = const_cast<Griglia*>(this)->Colonna(col);
  // The column's own text function wins over NumberFormat, which wins over the plain field text.
  // Null and empty values never reach any of them.
  if (c.Testo) return c.Testo(v);
  if (!c.NumberFormat.empty()) return vb::FormattaValore(v, c.NumberFormat);
  return vb::TestoCampo(v);
}

std::string Griglia::TestoCella(long riga, int col) {
  if (!dati_ || !dati_->Recordset()) return {};
  dati::Recordset& rs = *dati_->Recordset();
  if (rs.InModifica()) {
    // Moving off the row being edited would drop the pending change: a
    // window repainting the other rows gets nothing for them meanwhile.
    if (rs.AbsolutePosition() == riga) return TestoCella(col);
    return {};
  }
  const std::string segno = rs.NessunaCorrente() ? std::string() : rs.Bookmark();
  rs.SetAbsolutePosition(riga);
  std::string t = TestoCella(col);
  if (!segno.empty()) rs.SetBookmark(segno);
  return t;
}

// The text a cell opens with for editing; a negative riga means the current record. Decimal and
// currency values come without the column's NumberFormat, so the user edits the number rather than
// its display form. A column with its own text function keeps that text.
std::string Griglia::TestoModificaCella(long riga, int col) {
  if (!dati_ || !dati_->Recordset()) return {};
  auto testo = [&] {
    const vb::Variant v = ValoreCella(col);
    const int tipo = v.VarType();
    if (!Colonna(col).Testo && (tipo == vb::vbDouble || tipo == vb::vbSingle || tipo == vb::vbCurrency))
      return vb::TestoCampo(v);
    return TestoCella(col);
  };
  dati::Recordset& rs = *dati_->Recordset();
  if (riga < 0 || rs.InModifica()) return riga < 0 || rs.AbsolutePosition() == riga ? testo() : std::string();
  const std::string segno = rs.NessunaCorrente() ? std::string() : rs.Bookmark();
  rs.SetAbsolutePosition(riga);
  std::string t = testo();
  if (!segno.empty()) rs.SetBookmark(segno);
  return t;
}

bool Griglia::InModifica() const { return dati_ && dati_->Recordset() && dati_->Recordset()->InModifica(); }

// Turns typed text into a value of the field's type and answers false when it cannot be read as
// one. Values that are not strings, and columns whose DataField is not in the recordset, pass
// unchanged.
bool Griglia::LeggiCella(int col, const vb::Variant& digitato, vb::Variant& valore) const {
  valore = digitato;
  const std::string* testo = digitato.StringPtr();
  if (!testo || !dati_ || !dati_->Recordset()) return true;
  const dati::Recordset& rs = *dati_->Recordset();
  const int campo = rs.Indice(const_cast<Griglia*>(this)->Colonna(col).DataField);
  if (campo < 0) return true;
  using dati::TipoCampo;
  const TipoCampo tipo = rs.Campo(campo).tipo;
  const std::string t = vb::PulisciDigitato(*testo);
  const bool numero = tipo == TipoCampo::Byte || tipo == TipoCampo::Intero || tipo == TipoCampo::Lungo ||
                      tipo == TipoCampo::Doppio || tipo == TipoCampo::Importo;
  // Clearing a number or date cell stores Null; a text field keeps the empty string instead.
  if ((numero || tipo == TipoCampo::Data) && t.empty()) {
    valore = vb::Variant(vb::Null);
    return true;
  }
  switch (tipo) {
    case TipoCampo::Byte:
    case TipoCampo::Intero:
    case TipoCampo::Lungo:
    case TipoCampo::Doppio:
    case TipoCampo::Importo: {
      vb::NumeroDigitato n;
      if (!vb::LeggiNumeroDigitato(t, n)) return false;
      if (tipo == TipoCampo::Doppio) {
        valore = n.valore;
        return true;
      }
      if (tipo == TipoCampo::Importo) {
        // The legacy Currency type ends near 9.22e14, so larger amounts are refused before the
        // conversion.
        if (std::fabs(n.valore) > 9e14) return false;
        valore = vb::Currency::FromDouble(n.valore);
        return true;
      }
      const double limite = tipo == TipoCampo::Byte ? 255 : tipo == TipoCampo::Intero ? 32767 : 2147483647.0;
      // The signed types reach one further below zero than above: for Intero, -32767 - 1 gives
      // -32768. Byte starts at 0, so -1 is refused.
      const double minimo = tipo == TipoCampo::Byte ? 0 : -limite - 1;
      // Typed decimals refuse the entry for a whole-number field rather than being rounded.
      if (n.decimali > 0 || n.valore > limite || n.valore < minimo) return false;
      if (tipo == TipoCampo::Lungo) valore = static_cast<int32_t>(n.valore);
      else valore = static_cast<int16_t>(n.valore);
      return true;
    }
    case TipoCampo::Data: {
      vb::Date d;
      if (!vb::LeggiDataDigitata(t, d)) return false;
      valore = d;
      return true;
    }
    case TipoCampo::Testo:
    case TipoCampo::Memo:
      valore = t;
      return true;
    default:
      return true;
  }
}

// The window checks first, on the value as typed, and only then is it converted and written. A
// locked column or grid, a cancelled check or an unreadable text answers false, with nothing
// written here.
bool Griglia::ScriviCella(int col, const vb::Variant& valore) {
  ColonnaGriglia& c = Colonna(col);
  if (!allowUpdate_ || c.Locked || Locked()) return false;
  dati::Recordset& rs = *dati_->Recordset();
  vb::Variant vecchio = ValoreCella(col);
  int annulla = 0;
  // A check may write other cells of the row meanwhile: each write puts
  // back the one it interrupted.
  const vb::Variant* const fuori = inScrittura_;
  const int colFuori = colScrittura_;
  // Points at the caller's argument, so it is valid only while BeforeColUpdate runs; the lines
  // after it, and the catch, restore the outer write.
  inScrittura_ = &valore;
  colScrittura_ = col;
  try {
    Parent().BeforeColUpdate(*this, col, vecchio, annulla);
  } catch (...) {
    inScrittura_ = fuori;
    colScrittura_ = colFuori;
    throw;
  }
  inScrittura_ = fuori;
  colScrittura_ = colFuori;
  if (annulla) return false;
  vb::Variant letto;
  if (!LeggiCella(col, valore, letto)) return false;
  // Editing starts only once every check has passed, so a refused value does not open an edit
  // here. Further cells of the same row join the edit already open until SalvaRiga stores them
  // together.
  if (!rs.InModifica()) rs.Edit();
  rs.Scrivi(c.DataField, letto);
  Notifica(Prop::Griglia);
  Parent().AfterColUpdate(*this, col);
  return true;
}

// A row refused by its window stops a move only while it is still being
// edited: a window that dropped the refused change (the row shows what it
// had) lets the user go where he clicked.
bool Griglia::LasciaRiga() { return !InModifica() || SalvaRiga() || !InModifica(); }

// With nothing pending it answers true, so callers need not test first. A cancelled BeforeUpdate
// skips the store; whether the row is still being edited then depends on the handler, which is why
// LasciaRiga asks again.
bool Griglia::SalvaRiga() {
  if (!InModifica()) return true;
  int annulla = 0;
  Parent().BeforeUpdate(*this, annulla);
  if (annulla) return false;
  dati_->Recordset()->Update();
  Notifica(Prop::Griglia);
  Parent().AfterUpdate(*this);
  return true;
}

// The backend is told each time, but the form gets RowColChange only when the bookmark really
// differs, so a refresh that lands on the same record raises none.
void Griglia::Riposizionato() {
  const std::string ora = Bookmark();
  Notifica(Prop::Griglia);
  if (ora != ultimoSegnalibro_) {
    vb::Variant prima = ultimoSegnalibro_.empty() ? vb::Variant(vb::Null) : vb::Variant(ultimoSegnalibro_);
    // Updated before the event, so a handler that leads back here does not report the same move
    // twice. It is also updated while the form is not loaded, when the event itself is held back.
    ultimoSegnalibro_ = ora;
    if (Parent().Caricata()) Parent().RowColChange(*this, prima, col_);
  }
}

// ------------------------------------------------------------ flexible grid

void FlexGrid::Ridimensiona() {
  // righe_ and colonne_ already hold the new size, so the old shape is worked out from the widths
  // and the cell count. Going from 2 by 3 to 2 by 4: 3 widths and 6 cells give 2 old rows, and
  // cell (1,2) moves from index 5 to 6.
  std::vector<std::string> nuove(static_cast<size_t>(righe_ * colonne_));
  const int vecchieColonne = static_cast<int>(larghezze_.size());
  const int vecchieRighe = vecchieColonne ? static_cast<int>(celle_.size()) / vecchieColonne : 0;
  for (int r = 0; r < std::min(righe_, vecchieRighe); ++r)
    for (int c = 0; c < std::min(colonne_, vecchieColonne); ++c)
      nuove[static_cast<size_t>(r * colonne_ + c)] = std::move(celle_[static_cast<size_t>(r * vecchieColonne + c)]);
  celle_ = std::move(nuove);
  // Resized only after the copy, which needs its old length. Added columns start at width 1000.
  larghezze_.resize(static_cast<size_t>(colonne_), 1000);
  // Shrinking pulls the current cell back inside the grid; with no rows left the current row
  // becomes -1.
  riga_ = std::min(riga_, righe_ - 1);
  col_ = std::min(col_, colonne_ - 1);
  Notifica(Prop::Griglia);
}

void FlexGrid::SetRows(int n) {
  if (n < 0) vb::Solleva(30009, messaggi::Testo(MsgErroriUi::NumeroRighe));
  righe_ = n;
  Ridimensiona();
}

void FlexGrid::SetCols(int n) {
  if (n < 0) vb::Solleva(30010, messaggi::Testo(MsgErroriUi::NumeroColonne));
  colonne_ = n;
  Ridimensiona();
}

// Tells only the backend: unlike the bound grid, a move here raises no RowColChange on the form.
void FlexGrid::SetRow(int r) {
  if (r < 0 || r >= righe_) vb::Solleva(30009, messaggi::Testo(MsgErroriUi::RigaNonValida));
  riga_ = r;
  Notifica(Prop::Selezione);
}

void FlexGrid::SetCol(int c) {
  if (c < 0 || c >= colonne_) vb::Solleva(30010, messaggi::Testo(MsgErroriUi::ColonnaNonValida));
  col_ = c;
  Notifica(Prop::Selezione);
}

// Cells lie row after row in one list, so with 4 columns cell (1,2) is at index 6. Both indexes
// are checked, as a column too large would otherwise land in the next row.
const std::string& FlexGrid::TextMatrix(int r, int c) const {
  if (r < 0 || r >= righe_ || c < 0 || c >= colonne_) vb::Solleva(381, messaggi::Testo(MsgErroriUi::IndiceMatrice));
  return celle_[static_cast<size_t>(r * colonne_ + c)];
}

void FlexGrid::SetTextMatrix(int r, int c, const std::string& v) {
  if (r < 0 || r >= righe_ || c < 0 || c >= colonne_) vb::Solleva(381, messaggi::Testo(MsgErroriUi::IndiceMatrice));
  celle_[static_cast<size_t>(r * colonne_ + c)] = v;
  Notifica(Prop::Griglia);
}

long FlexGrid::ColWidth(int c) const {
  if (c < 0 || c >= colonne_) vb::Solleva(381, messaggi::Testo(MsgErroriUi::IndiceMatrice));
  return larghezze_[static_cast<size_t>(c)];
}

void FlexGrid::SetColWidth(int c, long w) {
  if (c < 0 || c >= colonne_) vb::Solleva(381, messaggi::Testo(MsgErroriUi::IndiceMatrice));
  larghezze_[static_cast<size_t>(c)] = w;
  Notifica(Prop::Griglia);
}

}  // namespace ui
