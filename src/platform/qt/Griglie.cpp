// The two grids: the bound grid as a table view over the records of its data
// control, the flexible grid as a table of plain cells.
#include <QAbstractTableModel>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPalette>
#include <QScrollBar>
#include <QHeaderView>
#include <QTableView>
#include <QTableWidget>
#include <limits>
#include <map>
#include <set>
#include <vector>

#include "platform/dati/Recordset.h"
#include "platform/qt/Interno.h"
#include "platform/ui/Griglia.h"

namespace ui::qt {

namespace {

// ------------------------------------------------------------ bound grid

QVariant TitoloMostrato(const QTableView* v, int s, const QString& titolo, int ruolo);

// A row being added shows as one more row after those read: the user types
// into it as into the others (an empty list included).
bool InAggiunta(const Griglia& g) {
  const DatiControllo* d = g.DataSource();
  return d && d->Recordset() && d->Recordset()->InAggiunta();
}

long PosCorrente(const Griglia& g) {
  const DatiControllo* d = g.DataSource();
  if (!d || !d->Recordset()) return -1;
  if (d->Recordset()->InAggiunta()) return g.NumRighe();
  return d->Recordset()->AbsolutePosition();
}

// The records as the view reads them: every cell through the grid (its
// columns' formats), kept until the model says something changed. The view
// asks for the rows it shows, and the grid reads each by moving over the
// records.
class ModelloGriglia : public QAbstractTableModel {
 public:
  explicit ModelloGriglia(QTableView* vista) : QAbstractTableModel(vista), vista_(vista) {}

  Griglia* G() const { return dynamic_cast<Griglia*>(ControlloDi(vista_)); }

  int rowCount(const QModelIndex& p) const override { return p.isValid() ? 0 : righe_; }
  int columnCount(const QModelIndex& p) const override { return p.isValid() ? 0 : static_cast<int>(titoli_.size()); }

  // The view shows the records read so far and asks for more as the user
  // scrolls towards the last of them: a big table opens at once.
  bool canFetchMore(const QModelIndex& p) const override {
    Griglia* g = G();
    return !p.isValid() && g && !g->FineNota() && !g->InModifica();
  }
  void fetchMore(const QModelIndex& p) override {
    Griglia* g = G();
    if (p.isValid() || !g) return;
    long n = righe_;
    Protetto([&] { n = g->LeggiAltre(kRigheAllaVolta); });
    Aggiungi(static_cast<int>(std::min<long>(n, std::numeric_limits<int>::max())));
  }

  QVariant data(const QModelIndex& i, int ruolo) const override {
    if (!i.isValid()) return {};
    Griglia* g = G();
    if (!g || i.column() >= g->NumColonne()) return {};
    if (ruolo == Qt::TextAlignmentRole) {
      switch (g->Colonna(i.column()).Alignment) {
        case 1: return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        case 2: return QVariant::fromValue(Qt::Alignment(Qt::AlignHCenter | Qt::AlignVCenter));
        default: return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
      }
    }
    if (ruolo == Qt::BackgroundRole || ruolo == Qt::ForegroundRole) {
      if (!selezionate_.count(i.row())) return {};
      const QPalette p = vista_->palette();
      return ruolo == Qt::BackgroundRole ? QVariant(p.brush(QPalette::Highlight)) : QVariant(p.brush(QPalette::HighlightedText));
    }
    if (ruolo != Qt::DisplayRole && ruolo != Qt::EditRole) return {};
    if (ruolo == Qt::EditRole) {
      // The editor opens on the whole number, not on the mask's rounding:
      // left untouched, it writes back what the cell holds.
      QString testo;
      if (!g->InModifica() || PosCorrente(*g) == i.row())
        Protetto([&] {
          const bool nuova = InAggiunta(*g) && i.row() == g->NumRighe();
          testo = Q(g->TestoModificaCella(nuova ? -1L : static_cast<long>(i.row()), i.column()));
        });
      return testo;
    }
    Riga& r = cache_[i.row()];
    // While a row is being edited the others cannot be read (moving off the
    // row would drop the edit): they show what was read before.
    const bool leggibile = !g->InModifica() || PosCorrente(*g) == i.row();
    if (r.generazione != generazione_ && leggibile) {
      r.celle.clear();
      r.generazione = generazione_;
      Protetto([&] {
        const bool nuova = InAggiunta(*g) && i.row() == g->NumRighe();
        for (int c = 0; c < g->NumColonne(); ++c)
          r.celle.push_back(Q(nuova ? g->TestoCella(c) : g->TestoCella(static_cast<long>(i.row()), c)));
      });
    }
    return static_cast<size_t>(i.column()) < r.celle.size() ? QVariant(r.celle[static_cast<size_t>(i.column())]) : QVariant();
  }

  QVariant headerData(int s, Qt::Orientation o, int ruolo) const override {
    if (o == Qt::Horizontal && s >= 0 && s < static_cast<int>(titoli_.size()))
      return TitoloMostrato(vista_, s, titoli_[static_cast<size_t>(s)], ruolo);
    return {};
  }

  Qt::ItemFlags flags(const QModelIndex& i) const override {
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    Griglia* g = G();
    // While a row is being edited only its cells open an editor: a double
    // click on another row the grid refused to move to would type there
    // what the grid never takes.
    if (g && i.isValid() && i.column() < g->NumColonne() && g->AllowUpdate() && !g->Locked() &&
        !g->Colonna(i.column()).Locked && (!g->InModifica() || PosCorrente(*g) == i.row()))
      f |= Qt::ItemIsEditable;
    return f;
  }

  // A cell typed into: to the grid, which writes the record (or refuses).
  bool setData(const QModelIndex& i, const QVariant& v, int ruolo) override {
    if (ruolo != Qt::EditRole || !i.isValid()) return false;
    Griglia* g = G();
    if (!g) return false;
    bool fatto = false;
    Protetto([&] {
      if (PosCorrente(*g) != i.row()) g->VaiARiga(i.row());
      if (PosCorrente(*g) != i.row()) return;
      if (g->Col() != i.column()) g->SetCol(i.column());
      fatto = g->ScriviCella(i.column(), vb::Variant(S(v.toString())));
    });
    return fatto;
  }

  // The rows selected in the grid (by bookmark) as the view's rows, painted
  // in the selection colours.
  void PrendiSelezione() {
    Griglia* g = G();
    std::set<int> ora;
    if (g)
      Protetto([&] {
        for (const std::string& b : g->SelBookmarks())
          if (const long p = g->PosizioneDi(b); p >= 0 && p < righe_) ora.insert(static_cast<int>(p));
      });
    if (ora == selezionate_) return;
    selezionate_ = std::move(ora);
    if (righe_ > 0 && !titoli_.empty())
      emit dataChanged(index(0, 0), index(righe_ - 1, static_cast<int>(titoli_.size()) - 1),
                       {Qt::BackgroundRole, Qt::ForegroundRole});
  }
  const std::vector<QString>& Titoli() const { return titoli_; }

  // The grid changed: a new shape reads everything again, otherwise only the
  // texts (while a row is being edited, the others are kept: they cannot be
  // read without dropping the edit).
  void Ricarica() {
    Griglia* g = G();
    const int righe =
        g ? static_cast<int>(std::min<long>(g->NumRighe() + (InAggiunta(*g) ? 1 : 0), std::numeric_limits<int>::max()))
          : 0;
    std::vector<QString> titoli;
    if (g)
      for (int c = 0; c < g->NumColonne(); ++c) titoli.push_back(Q(g->Colonna(c).Caption));
    ++generazione_;
    // More records read (a move further on, the end reached): they are
    // added, the view keeps its place.
    if (righe > righe_ && righe_ > 0 && titoli == titoli_) {
      if (!titoli_.empty()) emit dataChanged(index(0, 0), index(righe_ - 1, static_cast<int>(titoli_.size()) - 1));
      Aggiungi(righe);
      return;
    }
    if (righe != righe_ || titoli != titoli_) {
      beginResetModel();
      righe_ = righe;
      titoli_ = std::move(titoli);
      cache_.clear();
      endResetModel();
      return;
    }
    if (righe_ > 0 && !titoli_.empty())
      emit dataChanged(index(0, 0), index(righe_ - 1, static_cast<int>(titoli_.size()) - 1));
  }

 private:
  static constexpr long kRigheAllaVolta = 256;

  void Aggiungi(int righe) {
    if (righe <= righe_) return;
    beginInsertRows({}, righe_, righe - 1);
    righe_ = righe;
    endInsertRows();
  }

  QTableView* vista_;
  int righe_ = 0;
  std::vector<QString> titoli_;
  struct Riga {
    std::vector<QString> celle;
    unsigned generazione = 0;
  };
  // Texts read, by row; those of an older generation are read again.
  mutable std::map<int, Riga> cache_;
  unsigned generazione_ = 1;
  std::set<int> selezionate_;
};

// ------------------------------------------------------------ headings

// Room a heading leaves to its text.
int SpazioTitolo(const QHeaderView* h, int s) {
  const int margine = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
  return h->sectionSize(s) - 2 * margine - 2;
}

// Two lines for the headings when one of them needs a second line to show
// its words whole.
int RigheTitoli(const QHeaderView* h, const std::vector<QString>& titoli) {
  const QFontMetrics fm(h->font());
  int righe = 1;
  for (size_t s = 0; s < titoli.size(); ++s)
    if (!h->isSectionHidden(static_cast<int>(s)))
      righe = std::max(righe, RigheTitolo(fm, titoli[s], SpazioTitolo(h, static_cast<int>(s))));
  return righe;
}

// A heading as shown: broken between words, cut only at its end, whole in
// its tooltip when it had to be cut.
QVariant TitoloMostrato(const QTableView* v, int s, const QString& titolo, int ruolo) {
  const QHeaderView* h = v->horizontalHeader();
  const QFontMetrics fm(h->font());
  const int spazio = SpazioTitolo(h, s);
  const int righe = h->property("ddtRigheTitoli").toInt() > 1 ? 2 : 1;
  const QString mostrato = TitoloColonna(fm, titolo, spazio, righe);
  if (ruolo == Qt::DisplayRole) return mostrato;
  if (ruolo == Qt::ToolTipRole && mostrato.contains(QChar(0x2026))) return titolo;
  return {};
}

// Headings laid out again after their widths, fonts or texts changed.
void RifaiTitoli(QTableView* v, const std::vector<QString>& titoli) {
  QHeaderView* h = v->horizontalHeader();
  const int righe = RigheTitoli(h, titoli);
  if (h->property("ddtRigheTitoli").toInt() != righe) h->setProperty("ddtRigheTitoli", righe);
  if (!titoli.empty())
    emit v->model()->headerDataChanged(Qt::Horizontal, 0, static_cast<int>(titoli.size()) - 1);
}

// Rows tall enough for the grid's font.
void AltezzaRighe(QTableView* v) {
  const int h = QFontMetrics(v->font()).height() + 6;
  if (v->verticalHeader()->defaultSectionSize() != h) v->verticalHeader()->setDefaultSectionSize(h);
}

// The keys held at the last press on the row selectors (Ctrl, Shift).
class FiltroSelettori : public QObject {
 public:
  using QObject::QObject;
  Qt::KeyboardModifiers tasti;
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::MouseButtonPress) tasti = static_cast<QMouseEvent*>(e)->modifiers();
    return QObject::eventFilter(o, e);
  }
};

// The headings dragged by the user: the widths each column had when the
// button went down, told to the grid as one ColResize per column when it
// comes up.
class FiltroTitoli : public QObject {
 public:
  FiltroTitoli(QTableView* v) : QObject(v), vista_(v) {}
  bool premuto = false;
  std::map<int, int> prima;  // column -> width in pixels at the press
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::MouseButtonPress) {
      premuto = true;
      prima.clear();
    } else if (e->type() == QEvent::MouseButtonRelease && premuto) {
      premuto = false;
      std::map<int, int> cambiate;
      cambiate.swap(prima);
      for (const auto& [col, larghezza] : cambiate) Ridimensionata(col, larghezza);
    }
    return QObject::eventFilter(o, e);
  }

 private:
  void Ridimensionata(int col, int larghezzaPrima) {
    Protetto([&] {
      auto* g = dynamic_cast<Griglia*>(ControlloDi(vista_));
      if (!g || col >= g->NumColonne()) return;
      const int ora = vista_->columnWidth(col);
      if (ora == larghezzaPrima) return;
      g->Colonna(col).Width = static_cast<long>(ora) * Screen().TwipsPerPixelX;
      int annulla = 0;
      g->Parent().ColResize(*g, col, annulla);
      if (!annulla || ControlloDi(vista_) != g) return;
      g->Colonna(col).Width = static_cast<long>(larghezzaPrima) * Screen().TwipsPerPixelX;
      Specchio s;
      vista_->setColumnWidth(col, larghezzaPrima);
    });
  }
  QTableView* vista_;
};

// The cells take clicks, not drags: a move with the button held (a click
// whose release went to another window, a hand that slid) would carry the
// current cell along with the pointer and scroll the view on its own to
// the last columns, and the grid would keep that column as its own, the
// view going back there at every refresh. Rows are chosen on the row
// selectors; the form still hears the move (the application's filter
// comes first).
class FiltroTrascina : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::MouseMove && static_cast<QMouseEvent*>(e)->buttons() != Qt::NoButton) return true;
    return QObject::eventFilter(o, e);
  }
};

ModelloGriglia* ModelloDi(QTableView* v) { return static_cast<ModelloGriglia*>(v->model()); }

// The row the view last moved to for the grid (the grid may have refused
// it), read by the press that caused it.
constexpr char kCellaTentata[] = "ddtCellaTentata";

// The Shift and Ctrl keys as the grid takes them.
int Maiuscole(Qt::KeyboardModifiers m) {
  return ((m & Qt::ShiftModifier) ? vbShiftMask : 0) | ((m & Qt::ControlModifier) ? vbCtrlMask : 0);
}

// The current cell of the view from the grid's record and column.
void MostraPosizione(Griglia& g, QTableView* v) {
  Specchio s;
  // the first row in view as the grid has it (a scroll asked by the program)
  if (QScrollBar* b = v->verticalScrollBar(); b && b->value() != g.TopRow() && g.TopRow() <= b->maximum())
    b->setValue(static_cast<int>(g.TopRow()));
  const long r = PosCorrente(g);
  ModelloGriglia* m = ModelloDi(v);
  if (r >= 0 && r < m->rowCount({}) && g.Col() < m->columnCount({})) {
    const QModelIndex i = m->index(static_cast<int>(r), g.Col());
    QItemSelectionModel* s = v->selectionModel();
    if (v->currentIndex() != i) s->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
    // The highlighted cell is the one typed into: a press the grid refused
    // selects the cell clicked after the view has put its current cell back.
    else if (!s->isSelected(i) || s->selectedIndexes().size() != 1) s->select(i, QItemSelectionModel::ClearAndSelect);
    v->scrollTo(i);
  } else {
    v->selectionModel()->clearCurrentIndex();
    v->clearSelection();
  }
}

QWidget* CreaGriglia(Controllo&, QWidget* p) {
  auto* v = new QTableView(p);
  v->setModel(new ModelloGriglia(v));
  v->setSelectionMode(QAbstractItemView::SingleSelection);
  v->setSelectionBehavior(QAbstractItemView::SelectItems);
  v->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                     QAbstractItemView::AnyKeyPressed);
  v->verticalHeader()->setDefaultSectionSize(v->fontMetrics().height() + 6);
  v->verticalHeader()->setFixedWidth(14);
  v->horizontalHeader()->setHighlightSections(false);
  v->setFocusPolicy(Qt::StrongFocus);
  // The view scrolls where the grid's place says (MostraPosizione), never
  // by itself towards the pointer.
  v->setAutoScroll(false);
  v->viewport()->installEventFilter(new FiltroTrascina(v));
  AdattaCelle(v);
  QObject::connect(v->horizontalHeader(), &QHeaderView::sectionResized, v,
                   [v](int, int, int) { RifaiTitoli(v, ModelloDi(v)->Titoli()); });
  // The user moved to another cell (keys, a click): the grid moves to that
  // record and column, as the headless user's PortaCella does (it may
  // refuse to leave a row being edited).
  QObject::connect(v->selectionModel(), &QItemSelectionModel::currentChanged, v,
                   [v](const QModelIndex& ora, const QModelIndex&) {
                     if (Specchio::Attivo() || !ora.isValid()) return;
                     Protetto([&] {
                       auto* g = dynamic_cast<Griglia*>(ControlloDi(v));
                       if (!g) return;
                       v->setProperty(kCellaTentata, ora.row());
                       if (g->Attivo() && PrendiFuoco(*g) && ora.column() < g->NumColonne())
                         g->PortaCella(ora.row(), ora.column(), Maiuscole(QGuiApplication::keyboardModifiers()));
                       if (ControlloDi(v) == g) {
                         ModelloDi(v)->PrendiSelezione();
                         MostraPosizione(*g, v);
                       }
                     });
                   });
  // The row selectors: the grid takes the click (the row becomes current,
  // then the selection) and may keep the rows it had.
  auto* filtro = new FiltroSelettori(v);
  v->verticalHeader()->viewport()->installEventFilter(filtro);
  QObject::connect(v->verticalHeader(), &QHeaderView::sectionClicked, v, [v, filtro](int riga) {
    Protetto([&] {
      auto* g = dynamic_cast<Griglia*>(ControlloDi(v));
      if (!g || !g->Attivo()) return;
      // The focus stays where it was, as the legacy row selectors leave it.
      g->ClicSelettore(riga, Maiuscole(filtro->tasti | QGuiApplication::keyboardModifiers()));
      if (ControlloDi(v) == g) {
        ModelloDi(v)->PrendiSelezione();
        MostraPosizione(*g, v);
      }
    });
  });
  // The headings: a click is the grid's HeadClick (its Click comes with
  // the release, as on the rest of the grid); a drag of an edge its
  // ColResize. A single-cell selection keeps the header from selecting the
  // column, so the current record stays where it is.
  QHeaderView* titoli = v->horizontalHeader();
  titoli->setSectionsClickable(true);
  titoli->viewport()->setProperty(kSoloClic, true);
  auto* trascina = new FiltroTitoli(v);
  titoli->viewport()->installEventFilter(trascina);
  QObject::connect(titoli, &QHeaderView::sectionClicked, v, [v](int col) {
    if (Specchio::Attivo()) return;
    Protetto([&] {
      auto* g = dynamic_cast<Griglia*>(ControlloDi(v));
      if (g && g->Attivo() && col >= 0 && col < g->NumColonne()) g->Parent().HeadClick(*g, col);
    });
  });
  QObject::connect(titoli, &QHeaderView::sectionResized, v, [trascina](int col, int prima, int) {
    if (Specchio::Attivo() || !trascina->premuto) return;
    trascina->prima.emplace(col, prima);
  });
  // The rows follow the pointer for the windows that want it (MouseMove).
  v->viewport()->setMouseTracking(true);
  // The user scrolled: the grid knows its first row in view.
  QObject::connect(v->verticalScrollBar(), &QScrollBar::valueChanged, v, [v](int valore) {
    if (Specchio::Attivo()) return;
    if (auto* g = dynamic_cast<Griglia*>(ControlloDi(v))) g->SegnaTopRow(valore);
  });
  // A click on a cell: the grid takes it (the selected rows left), also
  // on the current cell, which the view moves nothing for. A move the grid
  // has just refused for this press is not tried again, and the view,
  // which has selected the cell pressed meanwhile, shows the grid's own
  // again: the highlight stays where the typing goes.
  QObject::connect(v, &QAbstractItemView::pressed, v, [v](const QModelIndex& i) {
    Protetto([&] {
      auto* g = dynamic_cast<Griglia*>(ControlloDi(v));
      const QVariant tentata = v->property(kCellaTentata);
      v->setProperty(kCellaTentata, QVariant());
      if (!g || !i.isValid()) return;
      const bool rifiutata = PosCorrente(*g) != i.row() && tentata.isValid() && tentata.toInt() == i.row();
      if (!rifiutata && g->Attivo() && i.column() < g->NumColonne())
        g->PortaCella(i.row(), i.column(), Maiuscole(QGuiApplication::keyboardModifiers()));
      if (ControlloDi(v) != g) return;
      ModelloDi(v)->PrendiSelezione();
      if (PosCorrente(*g) != i.row()) MostraPosizione(*g, v);
    });
  });
  return v;
}

// The columns at the widths of the model, each at least as wide as its
// heading needs to show whole on two lines: a heading cut to its first
// letter tells the user nothing.
void LarghezzeColonne(Griglia& g, QTableView* v) {
  const QHeaderView* h = v->horizontalHeader();
  const QFontMetrics fm(h->font());
  const int margine = 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h) + 2;
  const std::vector<QString>& titoli = ModelloDi(v)->Titoli();
  for (int i = 0; i < g.NumColonne(); ++i) {
    const ColonnaGriglia& col = g.Colonna(i);
    v->setColumnHidden(i, !col.Visible);
    int larghezza = PxX(col.Width);
    if (col.Visible && larghezza > 0 && static_cast<size_t>(i) < titoli.size() && !titoli[static_cast<size_t>(i)].isEmpty())
      larghezza = std::max(larghezza, LarghezzaMinimaTitolo(fm, titoli[static_cast<size_t>(i)]) + margine);
    if (v->columnWidth(i) != larghezza) v->setColumnWidth(i, larghezza);
  }
}

void AggiornaGriglia(Controllo& c, QWidget* w, Prop p) {
  auto* v = static_cast<QTableView*>(w);
  auto* g = dynamic_cast<Griglia*>(&c);
  if (!g) return;
  switch (p) {
    case Prop::Griglia: {
      ModelloDi(v)->Ricarica();
      LarghezzeColonne(*g, v);
      RifaiTitoli(v, ModelloDi(v)->Titoli());
      ModelloDi(v)->PrendiSelezione();
      MostraPosizione(*g, v);
      break;
    }
    case Prop::Selezione:
      ModelloDi(v)->PrendiSelezione();
      MostraPosizione(*g, v);
      break;
    case Prop::Locked: v->viewport()->update(); break;
    case Prop::Font:
      v->horizontalHeader()->setFont(FontQt(g->HeadFont()));
      AltezzaRighe(v);
      LarghezzeColonne(*g, v);
      RifaiTitoli(v, ModelloDi(v)->Titoli());
      break;
    default: break;
  }
}

// The record (a flexible grid: the row) the grid stands on, as the model
// has it.
long RigaDelModello(const Controllo& c) {
  if (const auto* g = dynamic_cast<const Griglia*>(&c)) return PosCorrente(*g);
  if (const auto* f = dynamic_cast<const FlexGrid*>(&c)) return f->Row();
  return -1;
}

constexpr char kRigaAlTasto[] = "ddtRigaAlTasto";

void PrimaDelTastoGriglia(Controllo& c, QWidget* w) {
  w->setProperty(kRigaAlTasto, QVariant::fromValue(static_cast<qlonglong>(RigaDelModello(c))));
}

// A key the window answered by putting the grid on another record is done:
// Down that runs the page's "Successiva" has moved the grid one row, and the
// view moving with the key as well would go on to the row after.
bool TastoGriglia(Controllo& c, QWidget* w, QKeyEvent*) {
  const QVariant prima = w->property(kRigaAlTasto);
  w->setProperty(kRigaAlTasto, QVariant());
  return !prima.isValid() || prima.toLongLong() == RigaDelModello(c);
}

// ------------------------------------------------------------ flexible grid

void MostraCella(const FlexGrid& f, QTableWidget* t) {
  if (f.Row() < t->rowCount() && f.Col() < t->columnCount() && (t->currentRow() != f.Row() || t->currentColumn() != f.Col()))
    t->setCurrentCell(f.Row(), f.Col());
}

void RiempiFlex(const FlexGrid& f, QTableWidget* t) {
  if (t->rowCount() != f.Rows()) t->setRowCount(f.Rows());
  if (t->columnCount() != f.Cols()) t->setColumnCount(f.Cols());
  const QBrush fisse = t->palette().brush(QPalette::Button);
  for (int r = 0; r < f.Rows(); ++r) {
    for (int c = 0; c < f.Cols(); ++c) {
      const QString testo = Q(f.TextMatrix(r, c));
      QTableWidgetItem* it = t->item(r, c);
      const bool fissa = r < f.FixedRows() || c < f.FixedCols();
      if (!it) {
        it = new QTableWidgetItem(testo);
        t->setItem(r, c, it);
      } else if (it->text() != testo) {
        it->setText(testo);
      }
      const Qt::ItemFlags flag = fissa ? Qt::ItemIsEnabled : (Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      if (it->flags() != flag) {
        it->setFlags(flag);
        if (fissa) it->setBackground(fisse);
        else it->setBackground(QBrush());
      }
    }
  }
  for (int c = 0; c < f.Cols(); ++c)
    if (t->columnWidth(c) != PxX(f.ColWidth(c))) t->setColumnWidth(c, PxX(f.ColWidth(c)));
  MostraCella(f, t);
}

QWidget* CreaFlex(Controllo&, QWidget* p) {
  auto* t = new QTableWidget(p);
  t->horizontalHeader()->hide();
  t->verticalHeader()->hide();
  t->verticalHeader()->setDefaultSectionSize(t->fontMetrics().height() + 6);
  t->setEditTriggers(QAbstractItemView::NoEditTriggers);
  t->setSelectionMode(QAbstractItemView::SingleSelection);
  t->setFocusPolicy(Qt::StrongFocus);
  AdattaCelle(t);
  QObject::connect(t, &QTableWidget::currentCellChanged, t, [t](int r, int c, int rPrima, int cPrima) {
    if (Specchio::Attivo() || r < 0 || c < 0) return;
    Protetto([&] {
      auto* f = dynamic_cast<FlexGrid*>(ControlloDi(t));
      if (!f) return;
      if (f->Attivo() && PrendiFuoco(*f) && r < f->Rows() && c < f->Cols()) {
        f->SetRow(r);
        f->SetCol(c);
        f->Parent().RowColChange(*f, vb::Variant(rPrima), cPrima);
      }
      if (ControlloDi(t) == f) {
        Specchio s;
        MostraCella(*f, t);
      }
    });
  });
  // A click on a cell is the grid's Click, on the row and column clicked
  // (a printer or a port is chosen so).
  QObject::connect(t, &QTableWidget::cellClicked, t, [t](int r, int c) {
    if (Specchio::Attivo()) return;
    Protetto([&] {
      auto* f = dynamic_cast<FlexGrid*>(ControlloDi(t));
      if (!f || !f->Attivo()) return;
      if (r >= 0 && c >= 0 && r < f->Rows() && c < f->Cols()) {
        f->SetRow(r);
        f->SetCol(c);
      }
      f->Parent().Click(*f);
    });
  });
  return t;
}

void AggiornaFlex(Controllo& c, QWidget* w, Prop p) {
  auto* f = dynamic_cast<FlexGrid*>(&c);
  if (!f) return;
  auto* t = static_cast<QTableWidget*>(w);
  if (p == Prop::Font) AltezzaRighe(t);
  if (p == Prop::Griglia) RiempiFlex(*f, t);
  if (p == Prop::Selezione) MostraCella(*f, t);
}

}  // namespace

namespace {

// Both grids take keys and clicks alike and paint on the base colours; they
// differ in how they are made and filled.
Genere GenereTabella(decltype(Genere::crea) crea, decltype(Genere::aggiorna) aggiorna) {
  Genere x;
  x.crea = crea;
  x.aggiorna = aggiorna;
  x.tasto = TastoGriglia;
  x.sincronizza = PrimaDelTastoGriglia;
  x.sfondo = QPalette::Base;
  x.primoPiano = QPalette::Text;
  x.clic = true;
  return x;
}

}  // namespace

const Genere& GenereGriglia() {
  static const Genere g = GenereTabella(CreaGriglia, AggiornaGriglia);
  return g;
}

const Genere& GenereFlexGrid() {
  static const Genere g = GenereTabella(CreaFlex, AggiornaFlex);
  return g;
}

}  // namespace ui::qt
