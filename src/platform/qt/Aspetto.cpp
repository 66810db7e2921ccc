// How the legacy layouts meet a Linux desktop: the font that stands for the
// Windows ones the forms were drawn with, texts cut at their end when they
// still do not fit, grid headings and cells that never lose their middle,
// and toolbar pictures from the desktop's icon theme.
#include <QAbstractItemView>
#include <QApplication>
#include <QFontDatabase>
#include <QHelpEvent>
#include <QIcon>
#include <QPainter>
#include <QRegularExpression>
#include <QStyledItemDelegate>
#include <QToolBar>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "platform/linguaggio/Testo.h"
#include "platform/qt/Interno.h"

namespace ui::qt {

// ------------------------------------------------------------ fonts

QString FamigliaSchermo(const std::string& nome) {
  const QString richiesta = Q(nome);
  // The Windows families the forms name, by what a Debian desktop has of
  // the same widths: Liberation matches Arial, Times and Courier metric for
  // metric, and is as narrow as the old 8-point system font at the same
  // size, where DejaVu (fontconfig's usual stand-in) runs a sixth wider.
  static const std::map<QString, QStringList> sostituti = {
      {QStringLiteral("ms sans serif"), {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")}},
      {QStringLiteral("microsoft sans serif"), {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")}},
      {QStringLiteral("tahoma"), {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")}},
      {QStringLiteral("verdana"), {QStringLiteral("DejaVu Sans")}},
      {QStringLiteral("segoe ui"), {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")}},
      {QStringLiteral("system"), {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")}},
      {QStringLiteral("arial"), {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")}},
      {QStringLiteral("times new roman"), {QStringLiteral("Liberation Serif"), QStringLiteral("Tinos")}},
      {QStringLiteral("courier new"), {QStringLiteral("Liberation Mono"), QStringLiteral("Cousine")}},
      {QStringLiteral("courier"), {QStringLiteral("Liberation Mono"), QStringLiteral("Cousine")}},
  };
  static std::map<QString, QString> scelte;
  const QString chiave = richiesta.trimmed().toLower();
  if (auto it = scelte.find(chiave); it != scelte.end()) return it->second;
  QString scelta = richiesta;
  if (auto it = sostituti.find(chiave); it != sostituti.end()) {
    const QStringList presenti = QFontDatabase::families();
    for (const QString& s : it->second)
      if (presenti.contains(s, Qt::CaseInsensitive)) {
        scelta = s;
        break;
      }
  }
  scelte[chiave] = scelta;
  return scelta;
}

double ScalaCarattere(const std::string& nome, const QString& famiglia) {
  // The legacy layouts left their texts just the room of the Windows
  // system font, whose hinted bitmaps run a few per cent narrower than an
  // outline font of the same size: the stand-in is drawn that much smaller.
  if (famiglia.compare(Q(nome), Qt::CaseInsensitive) == 0) return 1.0;
  return 0.94;
}

// ------------------------------------------------------------ texts cut at their end

QString ElidiFine(const QFontMetrics& fm, const QString& testo, int larghezza, bool accesso) {
  const int flag = accesso ? Qt::TextShowMnemonic : 0;
  if (larghezza <= 0) return {};
  const QString vista = accesso ? SenzaAccesso(S(testo)) : testo;
  if (fm.horizontalAdvance(vista) <= larghezza) return testo;
  return fm.elidedText(testo, Qt::ElideRight, larghezza, flag);
}

namespace {

// The pieces a heading may be broken between: words, and in a field name
// the parts of its camel case and after its underscores. Each piece keeps
// what joins it to the next (a blank, or nothing).
struct Pezzo {
  QString testo;
  QString giunta;
};

std::vector<Pezzo> Pezzi(const QString& testo) {
  std::vector<Pezzo> r;
  QString corrente;
  for (qsizetype i = 0; i < testo.size(); ++i) {
    const QChar c = testo[i];
    if (c == u' ') {
      if (!corrente.isEmpty()) r.push_back({corrente, QStringLiteral(" ")});
      corrente.clear();
      continue;
    }
    const bool cambio = !corrente.isEmpty() && c.isUpper() && corrente.back().isLower();
    if (cambio) {
      r.push_back({corrente, QString()});
      corrente.clear();
    }
    corrente += c;
    if (c == u'_' && i + 1 < testo.size()) {
      r.push_back({corrente, QString()});
      corrente.clear();
    }
  }
  if (!corrente.isEmpty()) r.push_back({corrente, QString()});
  if (!r.empty()) r.back().giunta.clear();
  return r;
}

QString Unisci(const std::vector<Pezzo>& p, size_t da, size_t a) {
  QString t;
  for (size_t i = da; i < a; ++i) t += p[i].testo + (i + 1 < a ? p[i].giunta : QString());
  return t;
}

}  // namespace

QString TitoloColonna(const QFontMetrics& fm, const QString& testo, int larghezza, int righe) {
  if (larghezza <= 0) return {};
  if (fm.horizontalAdvance(testo) <= larghezza || righe <= 1) return ElidiFine(fm, testo, larghezza, false);
  // Whole pieces on the first line, as many as fit; the second takes the
  // rest, cut at its end when it is still too long.
  const std::vector<Pezzo> p = Pezzi(testo);
  // A break that leaves both lines whole, if there is one.
  for (size_t k = p.size() - 1; k >= 1; --k)
    if (fm.horizontalAdvance(Unisci(p, 0, k)) <= larghezza && fm.horizontalAdvance(Unisci(p, k, p.size())) <= larghezza)
      return Unisci(p, 0, k) + QLatin1Char('\n') + Unisci(p, k, p.size());
  size_t primi = 1;
  while (primi < p.size() && fm.horizontalAdvance(Unisci(p, 0, primi + 1)) <= larghezza) ++primi;
  if (primi >= p.size()) return ElidiFine(fm, testo, larghezza, false);
  return ElidiFine(fm, Unisci(p, 0, primi), larghezza, false) + QLatin1Char('\n') +
         ElidiFine(fm, Unisci(p, primi, p.size()), larghezza, false);
}

int LarghezzaMinimaTitolo(const QFontMetrics& fm, const QString& testo) {
  const std::vector<Pezzo> p = Pezzi(testo);
  int minima = fm.horizontalAdvance(testo);
  for (size_t k = 1; k < p.size(); ++k)
    minima = std::min(minima, std::max(fm.horizontalAdvance(Unisci(p, 0, k)), fm.horizontalAdvance(Unisci(p, k, p.size()))));
  return minima;
}

int RigheTitolo(const QFontMetrics& fm, const QString& testo, int larghezza) {
  if (fm.horizontalAdvance(testo) <= larghezza) return 1;
  return Pezzi(testo).size() > 1 ? 2 : 1;
}

bool SembraNumero(const QString& testo) {
  static const QRegularExpression numero(QStringLiteral("^\\s*[-+]?[0-9][0-9.,' ]*%?\\s*$"));
  return numero.match(testo).hasMatch();
}

QString Cancelletti(const QFontMetrics& fm, int larghezza) {
  const int uno = std::max(1, fm.horizontalAdvance(QLatin1Char('#')));
  return QString(std::max(1, larghezza / uno), QLatin1Char('#'));
}

// ------------------------------------------------------------ grid cells

namespace {

// A number too wide for its cell shows "#" marks, as a spreadsheet does: a
// number cut at either end would read as another number. Other texts end
// with "..." and show whole in their tooltip.
class DelegatoCelle : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  static QRect SpazioTesto(const QStyleOptionViewItem& o) {
    const QWidget* w = o.widget;
    QStyle* st = w ? w->style() : QApplication::style();
    return st->subElementRect(QStyle::SE_ItemViewItemText, &o, w);
  }

  static bool Stretto(const QStyleOptionViewItem& o) {
    const int margine = 2 * (QApplication::style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, o.widget) + 1);
    return o.fontMetrics.horizontalAdvance(o.text) > SpazioTesto(o).width() - margine;
  }

 protected:
  void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& i) const override {
    QStyledItemDelegate::initStyleOption(o, i);
    o->textElideMode = Qt::ElideRight;
    if (o->text.isEmpty() || !SembraNumero(o->text) || !Stretto(*o)) return;
    o->text = Cancelletti(o->fontMetrics, SpazioTesto(*o).width() - 4);
    o->displayAlignment = (o->displayAlignment & ~Qt::AlignHorizontal_Mask) | Qt::AlignRight;
  }

 public:
  bool helpEvent(QHelpEvent* e, QAbstractItemView* v, const QStyleOptionViewItem& opt,
                 const QModelIndex& i) override {
    if (e && v && e->type() == QEvent::ToolTip && !i.data(Qt::ToolTipRole).isValid()) {
      QStyleOptionViewItem o = opt;
      QStyledItemDelegate::initStyleOption(&o, i);
      if (!o.text.isEmpty() && Stretto(o)) {
        QToolTip::showText(e->globalPos(), o.text, v);
        return true;
      }
    }
    return QStyledItemDelegate::helpEvent(e, v, opt, i);
  }
};

}  // namespace

void AdattaCelle(QAbstractItemView* v) {
  v->setTextElideMode(Qt::ElideRight);
  v->setItemDelegate(new DelegatoCelle(v));
}

// ------------------------------------------------------------ toolbar pictures

void ImpostaTemaIcone() {
  // Without a desktop session (or under one that names no theme) Qt finds
  // no theme at all: the one Debian installs with the program is named.
  // The folders first: a change of them drops every theme Qt has read, and
  // the desktop's theme (hicolor, where no desktop names one) would be read
  // twice, here and again at the first icon it lacks.
  QStringList percorsi = QIcon::themeSearchPaths();
  bool aggiunti = false;
  for (const QString& p : {QStringLiteral("/usr/share/icons"), QStringLiteral("/usr/local/share/icons")})
    if (!percorsi.contains(p)) {
      percorsi << p;
      aggiunti = true;
    }
  if (aggiunti) QIcon::setThemeSearchPaths(percorsi);
  const QString tema = QIcon::themeName();
  auto haIcone = [] { return !QIcon::fromTheme(QStringLiteral("document-save")).isNull(); };
  if (!tema.isEmpty() && haIcone()) return;
  for (const QString& t : {QStringLiteral("Adwaita"), QStringLiteral("breeze"), QStringLiteral("hicolor")}) {
    QIcon::setThemeName(t);
    if (haIcone()) break;
  }
  QIcon::setFallbackThemeName(QStringLiteral("hicolor"));
}

namespace {

constexpr const char* kStileBarra = "ddtStileBarra";
// The style the bar's buttons ask for (pictures and captions under them),
// before its height and width had their say.
constexpr const char* kStileChiesto = "ddtStileChiesto";
constexpr const char* kAltezzaBarra = "ddtAltezzaBarra";

// Captions go only where the whole bar then still fits its width: a button
// pushed into the bar's overflow menu is a command the user does not see,
// so a bar too narrow for its captions shows its pictures alone (the
// tooltip names each one).
void AdattaLarghezza(QToolBar* b) {
  const QVariant voluto = b->property(kStileBarra);
  if (!voluto.isValid()) return;
  const auto stile = static_cast<Qt::ToolButtonStyle>(voluto.toInt());
  if (b->toolButtonStyle() != stile) b->setToolButtonStyle(stile);
  if (stile == Qt::ToolButtonIconOnly || stile == Qt::ToolButtonTextOnly || b->width() <= 0) return;
  if (b->sizeHint().width() > b->width()) b->setToolButtonStyle(Qt::ToolButtonIconOnly);
}

// A bar whose height changes (the form scaled to the screen after the bar
// was made) chooses its pictures and captions again for the new height: the
// same bar, made before or after the scaling, then looks the same.
class LarghezzaBarra : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Resize)
      if (auto* b = qobject_cast<QToolBar*>(o)) {
        const int altezza = b->property(kAltezzaBarra).toInt();
        if (altezza > 0 && b->height() > 0 && b->height() != altezza) AdattaBarra(b, b->height());
        else AdattaLarghezza(b);
      }
    return false;
  }
};

}  // namespace

void AdattaBarra(QToolBar* b, int altezza) {
  // The bar keeps the height the form gave it (its controls start below
  // it): the pictures take the biggest of the theme's sizes that fits, the
  // captions go beside them when under them they would not.
  // Measured as it will be drawn: a bar not yet shown has buttons the
  // style has not polished, larger or smaller than they turn out, and the
  // same bar would take one look at its window's first opening and another
  // when its buttons change later.
  b->ensurePolished();
  const QVariant chiesto = b->property(kStileChiesto);
  if (!chiesto.isValid()) b->setProperty(kStileChiesto, static_cast<int>(b->toolButtonStyle()));
  else if (altezza > 0) b->setToolButtonStyle(static_cast<Qt::ToolButtonStyle>(chiesto.toInt()));
  if (altezza > 0) {
    b->setProperty(kAltezzaBarra, altezza);
    auto prova = [b, altezza] {
      for (int lato : {24, 22, 20, 18, 16, 14, 12}) {
        b->setIconSize(QSize(lato, lato));
        if (b->sizeHint().height() <= altezza) return true;
      }
      return false;
    };
    if (!prova() && b->toolButtonStyle() == Qt::ToolButtonTextUnderIcon) {
      b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
      prova();
    }
  }
  b->setProperty(kStileBarra, static_cast<int>(b->toolButtonStyle()));
  if (!b->property("ddtLarghezzaSeguita").toBool()) {
    b->setProperty("ddtLarghezzaSeguita", true);
    b->installEventFilter(new LarghezzaBarra(b));
  }
  AdattaLarghezza(b);
}

namespace {

// Pictures of the icon theme by command key, best first: a command whose
// picture list names none the theme has (or one another button of the bar
// already shows) takes the first free one here.
const std::map<std::string, std::vector<const char*>>& Candidate() {
  static const std::map<std::string, std::vector<const char*>> t = {
      {"ricerca", {"edit-find", "system-search"}},
      {"cercamatr", {"system-search", "edit-find"}},
      {"trova", {"edit-find", "system-search", "edit-find-replace"}},
      {"cerca", {"edit-find-replace", "system-search"}},
      {"salva", {"document-save"}},
      {"cancella", {"edit-delete", "list-remove"}},
      {"annulla", {"edit-undo"}},
      {"duplica", {"edit-copy", "document-save-as"}},
      {"varkey", {"go-top", "document-properties"}},
      {"lista", {"x-office-spreadsheet", "text-x-generic"}},
      {"listaind", {"go-up"}},
      {"listaavanti", {"go-down"}},
      {"inizio", {"go-first", "go-top"}},
      {"precedente", {"go-previous"}},
      {"successivo", {"go-next"}},
      {"successiva", {"go-next"}},
      {"fine", {"go-last", "go-bottom"}},
      {"chiudi", {"window-close"}},
      {"menu", {"go-home"}},
      {"esci", {"application-exit"}},
      {"escinosalva", {"process-stop", "application-exit"}},
      {"dettaglio", {"document-open", "x-office-document"}},
      {"spese", {"accessories-calculator"}},
      {"speseclie", {"accessories-calculator", "x-office-address-book"}},
      {"stampa", {"document-print", "printer"}},
      {"ripristino", {"document-revert"}},
      {"ripevasione", {"edit-redo"}},
      {"calcvuoti", {"list-add"}},
      {"nuovo", {"document-new"}},
      {"punta", {"edit-select-all", "go-jump"}},
      {"vaia", {"go-jump"}},
      {"posiz", {"zoom-original"}},
      {"aggiorna", {"view-refresh"}},
      {"taglia", {"edit-cut"}},
      {"copia", {"edit-copy"}},
      {"incolla", {"edit-paste"}},
      {"inserisci", {"insert-text", "list-add"}},
      {"livelli", {"x-office-spreadsheet", "view-fullscreen"}},
      {"livellicrea", {"tab-new", "window-new"}},
      {"letturadafile", {"text-x-generic", "document-open-recent"}},
      {"matrgest", {"contact-new", "address-book-new"}},
      {"lettmatr", {"document-open-recent", "insert-link"}},
      {"tracc", {"package-x-generic", "insert-object"}},
      {"azzsel", {"edit-clear", "edit-select-all", "process-stop"}},
      {"torna", {"go-previous", "edit-undo"}},
      {"seleziona", {"emblem-default", "dialog-ok"}},
      {"mostrastato", {"dialog-information", "help-about"}},
  };
  return t;
}

}  // namespace

QIcon IconaComando(const std::string& key, const std::string& tema, std::vector<QString>& usate) {
  auto libera = [&usate](const QString& n) {
    if (n.isEmpty() || std::find(usate.begin(), usate.end(), n) != usate.end()) return QIcon();
    const QIcon i = QIcon::fromTheme(n);
    if (!i.isNull()) usate.push_back(n);
    return i;
  };
  if (QIcon i = libera(Q(tema)); !i.isNull()) return i;
  const auto& t = Candidate();
  if (auto it = t.find(vb::Piega(key)); it != t.end())
    for (const char* n : it->second)
      if (QIcon i = libera(QString::fromLatin1(n)); !i.isNull()) return i;
  return {};
}

}  // namespace ui::qt
