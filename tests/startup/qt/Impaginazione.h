#pragma once
// The layout check of a window on the screen: walked widget by widget, a
// caption, label, tab, button, heading or box whose text does not fit its
// rectangle, a number a grid cannot show whole, a control cut by the right
// edge of its container, and two shown widgets that
// cover each other where the form's own layout keeps them apart are each a
// failure naming the form, the control and the two sizes.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QWindow>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSaveFile>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/FunVarie.h"
#include "ddt/header/qt/QtTestata.h"
#include "platform/qt/BackendQt.h"
#include "platform/qt/Interno.h"
#include "platform/qt/ProvaQt.h"
#include "platform/ui/Form.h"
#include "platform/ui/Griglia.h"
#include "startup/qt/TabelleTesti.h"

namespace prova {

struct Impaginazione {
  // Grid columns of free text (by heading), whose long values may end in
  // "..." (their tooltip tells them whole).
  std::set<std::string> testiLiberi;
  // Labels that show data (decoded descriptions, by control name): a value
  // longer than its box is shown cut at its end, which is checked instead.
  std::set<std::string> etichetteDati = {"lab"};
  // Headings of columns the design makes narrower than one of their
  // words: cut at their end, whole in their tooltip.
  std::set<std::string> titoliStretti;
  // Whether every caption shown must be a row of a table of texts.
  bool didascalie = false;
  std::vector<std::string> errori;

  static bool Mostrato(const ui::Controllo& c) {
    QWidget* w = ui::BackendQt::Widget(c);
    return w && w->isVisible();
  }

  static std::string Nome(const ui::Controllo& c) {
    return c.Index() >= 0 ? c.Name() + "(" + std::to_string(c.Index()) + ")" : c.Name();
  }

  static QString Senza(const QString& t) {
    QString r;
    for (qsizetype i = 0; i < t.size(); ++i) {
      if (t[i] == u'&') {
        if (i + 1 < t.size() && t[i + 1] == u'&') r += u'&', ++i;
        continue;
      }
      r += t[i];
    }
    return r;
  }

  void Errore(const ui::Form& f, const std::string& controllo, const std::string& cosa, const QString& testo,
              int serve, int ha) {
    std::ostringstream s;
    s << f.Name() << "." << controllo << ": " << cosa << " \"" << testo.toStdString() << "\" needs " << serve
      << " px, has " << ha << " px";
    errori.push_back(s.str());
  }

  void Testi(const ui::Form& f, const ui::Controllo& c, QWidget* w) {
    const std::string nome = Nome(c);
    if (auto* l = qobject_cast<QLabel*>(w)) {
      const QString t = l->text();
      if (t.isEmpty()) return;
      const QFontMetrics fm(l->font());
      const QRect r = l->contentsRect();
      if (etichetteDati.count(c.Name())) {
        // drawn on one line, cut at its end: its picture holds no more
        // than the room
        const bool stretta = t.contains(u'\n') || fm.horizontalAdvance(t) > r.width();
        if (stretta && r.height() < 2 * fm.lineSpacing() && !Disegnata(l))
          Errore(f, nome, "data label", t, fm.horizontalAdvance(t), r.width());
        return;
      }
      if (r.height() < 2 * fm.lineSpacing()) {
        // less than two lines of room: the label draws one line, a second
        // joined to the first and the whole cut at its end
        const int serve = fm.horizontalAdvance(t);
        if (t.contains(u'\n')) Errore(f, nome, "label of one line holding more", t, 2 * fm.lineSpacing(), r.height());
        else if (serve > r.width()) Errore(f, nome, "label", t, serve, r.width());
      } else {
        const QRect b = fm.boundingRect(QRect(0, 0, r.width(), 1 << 20), Qt::TextWordWrap, t);
        if (b.height() > r.height() + 1) Errore(f, nome, "label (height)", t, b.height(), r.height());
      }
      return;
    }
    if (auto* k = qobject_cast<QCheckBox*>(w)) {
      QStyleOptionButton o;
      o.initFrom(k);
      o.text = k->text();
      const QRect r = k->style()->subElementRect(QStyle::SE_CheckBoxContents, &o, k);
      const int serve = QFontMetrics(k->font()).horizontalAdvance(Senza(k->text()));
      if (Senza(k->text()).isEmpty()) {
        // No caption: the mark alone must show whole.
        const QRect m = k->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &o, k);
        if (m.right() > k->width() || m.bottom() > k->height())
          Errore(f, nome, "check box's mark", k->text(), m.right() + 1, k->width());
      } else if (serve > r.width() - 2) {
        Errore(f, nome, "check box", k->text(), serve, r.width() - 2);
      }
      return;
    }
    if (auto* k = qobject_cast<QRadioButton*>(w)) {
      QStyleOptionButton o;
      o.initFrom(k);
      o.text = k->text();
      const QRect r = k->style()->subElementRect(QStyle::SE_RadioButtonContents, &o, k);
      const int serve = QFontMetrics(k->font()).horizontalAdvance(Senza(k->text()));
      if (serve > r.width() - 2) Errore(f, nome, "option", k->text(), serve, r.width() - 2);
      return;
    }
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
      if (b->text().isEmpty()) return;
      const int serve = QFontMetrics(b->font()).horizontalAdvance(Senza(b->text())) + 8;
      if (serve > b->width()) Errore(f, nome, "button", b->text(), serve, b->width());
      return;
    }
    if (auto* g = qobject_cast<QGroupBox*>(w)) {
      const int serve = QFontMetrics(g->font()).horizontalAdvance(g->title()) + 16;
      if (!g->title().isEmpty() && serve > g->width()) Errore(f, nome, "frame", g->title(), serve, g->width());
      return;
    }
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
      if (e->echoMode() != QLineEdit::Normal || e->text().isEmpty()) return;
      QStyleOptionFrame o;
      o.initFrom(e);
      const QRect r = e->style()->subElementRect(QStyle::SE_LineEditContents, &o, e);
      const int spazio = r.width() - 4;
      const int serve = QFontMetrics(e->font()).horizontalAdvance(e->text());
      if (serve > spazio) Errore(f, nome, "box", e->text(), serve, spazio);
      return;
    }
    if (auto* k = qobject_cast<QComboBox*>(w)) {
      if (k->currentText().isEmpty()) return;
      QStyleOptionComboBox o;
      o.initFrom(k);
      o.editable = k->isEditable();
      const QRect r = k->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, k);
      const int spazio = r.width() - 2;
      const int serve = QFontMetrics(k->font()).horizontalAdvance(k->currentText());
      if (serve > spazio) Errore(f, nome, "combo", k->currentText(), serve, spazio);
      return;
    }
    if (auto* t = w->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly)) {
      for (int i = 0; i < t->count(); ++i) {
        if (!t->isTabVisible(i)) continue;
        QStyleOptionTab o;
        o.initFrom(t);
        o.text = t->tabText(i);
        o.rect = t->tabRect(i);
        const QRect r = t->style()->subElementRect(QStyle::SE_TabBarTabText, &o, t);
        const int serve = QFontMetrics(t->font()).horizontalAdvance(Senza(t->tabText(i)));
        if (serve > r.width()) Errore(f, nome + " tab " + std::to_string(i + 1), "tab", t->tabText(i), serve, r.width());
        // the caption's lower strokes too: nothing shown over the tab
        const QRect tab = QRect(t->mapTo(w->parentWidget(), t->tabRect(i).topLeft()), t->tabRect(i).size());
        for (const auto& altro : f.Controlli()) {
          if (altro.get() == &c || !Mostrato(*altro)) continue;
          QWidget* wa = ui::BackendQt::Widget(*altro);
          if (wa->parentWidget() != w->parentWidget()) continue;
          const QRect sopra = wa->geometry().intersected(tab);
          // a strip drawn under the tab's lower edge (the selected page's
          // marker, 25 twips over it by design: up to two pixels once
          // rounded) underlines the tab, clear of its caption
          const bool sotto = sopra.bottom() == tab.bottom() && wa->geometry().bottom() > tab.bottom() &&
                             sopra.height() <= (25 + ui::Screen().TwipsPerPixelY - 1) / std::max(1L, ui::Screen().TwipsPerPixelY);
          if (sopra.height() > 1 && sopra.width() > 1 && !sotto)
            Errore(f, nome + " tab " + std::to_string(i + 1), "tab covered by " + Nome(*altro), t->tabText(i),
                   tab.height(), tab.height() - sopra.height());
        }
      }
      return;
    }
    if (auto* v = qobject_cast<QTableView*>(w)) Griglia(f, c, v);
  }

  // Whether a label's picture keeps to one line: nothing drawn below its
  // first line.
  static bool Disegnata(QLabel* l) {
    const QRect r = l->contentsRect();
    const QImage img = l->grab(r).toImage();
    const QFontMetrics fm(l->font());
    // The picture is in the screen's pixels: a scaled screen (QT_SCALE_FACTOR)
    // has more of them to a line.
    const int da = static_cast<int>(std::ceil((fm.lineSpacing() + 1) * img.devicePixelRatio()));
    if (img.height() <= da) return true;
    const QRgb sfondo = img.pixel(img.width() - 1, img.height() - 1);
    for (int y = da; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        if (img.pixel(x, y) != sfondo) return false;
    return true;
  }

  void Griglia(const ui::Form& f, const ui::Controllo& c, QTableView* v) {
    QHeaderView* h = v->horizontalHeader();
    QAbstractItemModel* m = v->model();
    if (!m) return;
    const QFontMetrics fmCella(v->font());
    // the text's margins each side and the grid line
    const int margine = 2 * (v->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, v) + 1) + 2;
    for (int col = 0; col < m->columnCount(); ++col) {
      if (v->isColumnHidden(col) || v->columnWidth(col) <= 0) continue;
      const QString titolo = m->headerData(col, Qt::Horizontal, Qt::DisplayRole).toString();
      const QString intero = m->headerData(col, Qt::Horizontal, Qt::ToolTipRole).toString();
      const std::string nomeTitolo = (intero.isEmpty() ? titolo : intero).toStdString();
      if (titoliStretti.count(nomeTitolo)) {
        if (intero.isEmpty() && QFontMetrics(h->font()).horizontalAdvance(titolo) > h->sectionSize(col))
          Errore(f, Nome(c) + " column " + std::to_string(col), "heading without its tooltip", titolo,
                 QFontMetrics(h->font()).horizontalAdvance(titolo), h->sectionSize(col));
      } else if (h->isVisible() && (titolo.contains(QChar(0x2026)) || !intero.isEmpty()))
        Errore(f, Nome(c) + " column " + std::to_string(col), "heading", intero.isEmpty() ? titolo : intero,
               QFontMetrics(h->font()).horizontalAdvance(intero.isEmpty() ? titolo : intero), h->sectionSize(col));
      auto* g = dynamic_cast<const ui::Griglia*>(&c);
      const std::string caption =
          g && col < g->NumColonne() ? const_cast<ui::Griglia*>(g)->Colonna(col).Caption : nomeTitolo;
      const bool libera = testiLiberi.count(caption) > 0;
      const int righe = std::min(m->rowCount(), 200);
      for (int r = 0; r < righe; ++r) {
        const QString t = m->index(r, col).data(Qt::DisplayRole).toString();
        if (t.isEmpty()) continue;
        const int serve = fmCella.horizontalAdvance(t) + margine;
        if (serve <= v->columnWidth(col)) continue;
        if (libera) continue;
        Errore(f, Nome(c) + " column " + std::to_string(col) + " row " + std::to_string(r), "cell", t, serve,
               v->columnWidth(col));
      }
    }
  }

  // A text that is a caption to look for: one holding a letter, more than
  // a single sign.
  static bool DaCercare(const QString& t) {
    const QString s = Senza(t).trimmed();
    return s.size() > 1 && std::any_of(s.begin(), s.end(), [](QChar c) { return c.isLetter(); });
  }

  void Didascalia(const ui::Form& f, const std::string& controllo, const std::string& cosa, const QString& t) {
    if (!DaCercare(t) || RigheDelProgramma().Contiene(t.toStdString())) return;
    const std::string dove = controllo.empty() ? f.Name() : f.Name() + "." + controllo;
    errori.push_back(dove + ": the " + cosa + " \"" + t.toStdString() + "\" is no row of a table of texts");
  }

  // Controls whose text is the company's own words, not the program's: its
  // settings (the header's free fields named in its parameters), its level
  // groups and their values, a decoded description, a record's values in
  // the windows that show them in labels. A control array by its name, a
  // control by its name and index.
  static bool DellaDitta(const ui::Form& f, const ui::Controllo& c) {
    static const std::map<std::string, std::set<std::string>> dati = {
        {"frmDdtTest", {"label1(1660)", "label1(1670)"}},
        {"frmDDTDett", {"label1(21)", "label1(22)", "labdec(540)"}},
        {"frmGestLivelli", {"labLiv1", "labLiv2", "label1(30)", "label1(40)", "labLivOriz", "labLivVert"}},
        {"frmDDtDeLiv", {"label1(30)", "label1(40)"}},
        {"frmErrAggMov", {"Lab"}},
        {"frmCercaMatr", {"Lab"}},
        {"FrmEleLottiForn", {"Lab"}},
    };
    auto it = dati.find(f.Name());
    return it != dati.end() && (it->second.count(c.Name()) || it->second.count(Nome(c)));
  }

  // The labels of the common windows that show the text their caller
  // hands them (a message, a question's prompt, the busy window's note):
  // the caller's texts, read where they are written by the message checks.
  static bool DelChiamante(const ui::Form& f, const ui::Controllo& c) {
    static const std::set<std::string> consegnati = {"frmMsgCom.LabMessaggio", "frmMsgCom.txtMessaggio",
                                                     "frmInputBox.LabPrompt", "frmInElab.LabMsgElab"};
    return consegnati.count(f.Name() + "." + c.Name()) > 0;
  }

  // A toolbar button's tooltip begins with the keys that run it, "(S) ",
  // the program's own signs: the words after them are the caption.
  static QString SenzaTasti(ui::Controllo& barra, const QAction* a) {
    const ui::Elemento* e = barra.CercaElem(a->data().toString().toStdString());
    QString t = a->toolTip();
    if (!e || e->Tasti.empty()) return t;
    std::string chiavi;
    for (const std::string& k : e->Tasti) chiavi += (chiavi.empty() ? "" : " - ") + k;
    const QString prima = QString::fromStdString("(" + chiavi + ") ");
    return t.startsWith(prima) ? t.mid(prima.size()) : t;
  }

  // Every caption the window shows is a row of a table of texts: its
  // title, its buttons, boxes, frames, tabs, the labels not showing data,
  // the tooltips and the grids' headings. A value of the company's
  // (a name, a code, a description) is shown in a box, a grid's cell, a
  // data label or one of the controls above, none of them read here.
  void Didascalie(const ui::Form& f) {
    if (QWidget* fin = ui::BackendQt::Finestra(f)) Didascalia(f, "", "title", fin->windowTitle());
    for (const auto& c : f.Controlli()) {
      if (!Mostrato(*c) || DellaDitta(f, *c) || DelChiamante(f, *c)) continue;
      QWidget* w = ui::BackendQt::Widget(*c);
      const std::string nome = Nome(*c);
      Didascalia(f, nome, "tooltip", w->toolTip());
      switch (c->tipo()) {
        case ui::Tipo::CommandButton:
        case ui::Tipo::CheckBox:
        case ui::Tipo::OptionButton:
          if (auto* b = qobject_cast<QAbstractButton*>(w)) Didascalia(f, nome, "caption", b->text());
          break;
        case ui::Tipo::Frame:
          if (auto* g = qobject_cast<QGroupBox*>(w)) Didascalia(f, nome, "caption", g->title());
          break;
        case ui::Tipo::Label:
          if (auto* l = qobject_cast<QLabel*>(w); l && !etichetteDati.count(c->Name()))
            Didascalia(f, nome, "caption", l->text());
          break;
        case ui::Tipo::TabStrip:
          if (auto* t = w->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly))
            for (int i = 0; i < t->count(); ++i) {
              if (!t->isTabVisible(i)) continue;
              Didascalia(f, nome + " tab " + std::to_string(i + 1), "caption", t->tabText(i));
              Didascalia(f, nome + " tab " + std::to_string(i + 1), "tooltip", t->tabToolTip(i));
            }
          break;
        case ui::Tipo::Toolbar:
          if (auto* b = qobject_cast<QToolBar*>(w))
            for (QAction* a : b->actions()) {
              if (a->isSeparator() || !a->isVisible()) continue;
              // (a bar that shows its buttons' keys as their captions
              // shows, for a command without a tooltip, the key there too:
              // the name the code finds the button by)
              const QString key = a->data().toString();
              if (a->text() != key) Didascalia(f, nome + " " + key.toStdString(), "caption", a->text());
              if (a->toolTip() != key) Didascalia(f, nome + " " + key.toStdString(), "tooltip", SenzaTasti(*c, a));
            }
          break;
        default:
          if (auto* v = qobject_cast<QTableView*>(w); v && v->model() && v->horizontalHeader()->isVisible())
            Titoli(f, *c, v);
          break;
      }
    }
  }

  // A grid's headings as the window gives them. A column bound to a field
  // that the window gives no heading of its own shows the field's name
  // (the query's, or the alias a user gives his own columns): a name of
  // the data, no caption. Nor is a heading that repeats the company's words
  // a label of the window shows (a level group's name).
  void Titoli(const ui::Form& f, const ui::Controllo& c, QTableView* v) {
    auto* g = dynamic_cast<ui::Griglia*>(const_cast<ui::Controllo*>(&c));
    std::set<std::string> ditta;
    for (const auto& altro : f.Controlli())
      if (DellaDitta(f, *altro)) ditta.insert(altro->Caption());
    for (int col = 0; col < v->model()->columnCount(); ++col) {
      if (v->isColumnHidden(col) || v->columnWidth(col) <= 0) continue;
      const std::string dove = Nome(c) + " column " + std::to_string(col);
      if (g && col < g->NumColonne()) {
        const ui::ColonnaGriglia& k = g->Colonna(col);
        if (k.Caption.empty() || k.Caption == k.DataField || ditta.count(k.Caption)) continue;
        Didascalia(f, dove, "heading", QString::fromStdString(k.Caption));
        continue;
      }
      const QString titolo = v->model()->headerData(col, Qt::Horizontal, Qt::DisplayRole).toString();
      const QString intero = v->model()->headerData(col, Qt::Horizontal, Qt::ToolTipRole).toString();
      Didascalia(f, dove, "heading", intero.isEmpty() ? titolo : intero);
    }
  }

  // Rectangles of the form's layout, in the same pixels as the widgets.
  static QRect Disegnato(const ui::Controllo& c) {
    const ui::Schermo& s = ui::Screen();
    const long tx = std::max(1L, s.TwipsPerPixelX), ty = std::max(1L, s.TwipsPerPixelY);
    return QRect(static_cast<int>(c.Left() / tx), static_cast<int>(c.Top() / ty), static_cast<int>(c.Width() / tx),
                 static_cast<int>(c.Height() / ty));
  }

  static bool Sfondo(const ui::Controllo& c) {
    switch (c.tipo()) {
      // a tab strip lies under its pages; a line and a frame only draw
      case ui::Tipo::TabStrip:
      case ui::Tipo::Line:
      case ui::Tipo::Timer:
      case ui::Tipo::Data:
      case ui::Tipo::ImageList: return true;
      default: return false;
    }
  }

  void Sovrapposizioni(const ui::Form& f) {
    std::vector<const ui::Controllo*> mostrati;
    for (const auto& c : f.Controlli())
      if (Mostrato(*c) && !Sfondo(*c)) mostrati.push_back(c.get());
    for (size_t i = 0; i < mostrati.size(); ++i) {
      const ui::Controllo& a = *mostrati[i];
      QWidget* wa = ui::BackendQt::Widget(a);
      for (size_t j = i + 1; j < mostrati.size(); ++j) {
        const ui::Controllo& b = *mostrati[j];
        QWidget* wb = ui::BackendQt::Widget(b);
        if (wa->parentWidget() != wb->parentWidget()) continue;
        // a control inside the other's rectangle on purpose (a box on a
        // strip drawn as its background) is the layout's own
        const QRect ga = wa->geometry().adjusted(1, 1, -1, -1), gb = wb->geometry().adjusted(1, 1, -1, -1);
        if (!ga.intersects(gb)) continue;
        // Both drawn there by the form: a control held whole inside the
        // other's rectangle (a box on a strip drawn as its background) is
        // the layout's own; a partial cover is not.
        const QRect da = Disegnato(a).adjusted(1, 1, -1, -1), db = Disegnato(b).adjusted(1, 1, -1, -1);
        if (da.intersects(db) && (da.contains(db) || db.contains(da))) continue;
        std::ostringstream s;
        s << f.Name() << ": " << Nome(a) << " " << wa->width() << "x" << wa->height() << "+" << wa->x() << "+"
          << wa->y() << " overlaps " << Nome(b) << " " << wb->width() << "x" << wb->height() << "+" << wb->x()
          << "+" << wb->y();
        errori.push_back(s.str());
      }
    }
  }

  // A control runs past the right or the bottom edge of what holds it (its frame, its
  // page or the window) and is drawn cut there.
  void Bordi(const ui::Form& f) {
    QWidget* fin = ui::BackendQt::Finestra(f);
    for (const auto& c : f.Controlli()) {
      if (!Mostrato(*c)) continue;
      QWidget* w = ui::BackendQt::Widget(*c);
      if (!w) continue;
      QWidget* p = w->parentWidget();
      if (!p) continue;
      const int destra = w->x() + w->width(), basso = w->y() + w->height();
      int spazio = p->width(), sotto = p->height();
      if (fin && fin != p && fin->isAncestorOf(p)) {
        spazio = std::min(spazio, fin->width() - p->mapTo(fin, QPoint()).x());
        sotto = std::min(sotto, fin->height() - p->mapTo(fin, QPoint()).y());
      }
      // one pixel is the rounding of twips to pixels, not a cut
      if (destra > spazio + 1) {
        std::ostringstream s;
        s << f.Name() << "." << Nome(*c) << ": " << w->width() << "x" << w->height() << "+" << w->x() << "+"
          << w->y() << " is cut by the right edge at " << spazio << " px, " << destra - spazio << " px lost";
        errori.push_back(s.str());
      }
      // (a control wholly below the edge is one the form keeps out of
      // sight; a sheet taller than what holds it is scrolled there)
      if (basso > sotto + 1 && w->y() < sotto && w->height() <= sotto) {
        std::ostringstream s;
        s << f.Name() << "." << Nome(*c) << ": " << w->width() << "x" << w->height() << "+" << w->x() << "+"
          << w->y() << " is cut by the bottom edge at " << sotto << " px, " << basso - sotto << " px lost";
        errori.push_back(s.str());
      }
    }
  }

  // The program's text font on this screen: the design font enlarged by
  // the factor the program's forms take on it. Zero: not known.
  double caratterePrevisto = 0;

  // A widget that shows text in the form's font (not a picture, a bar or
  // a container).
  static bool DiTesto(QWidget* w) {
    if (auto* l = qobject_cast<QLabel*>(w)) return !l->text().isEmpty();
    if (qobject_cast<QToolButton*>(w)) return false;
    return qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractButton*>(w) || qobject_cast<QGroupBox*>(w) ||
           qobject_cast<QComboBox*>(w) || qobject_cast<QTableView*>(w) || qobject_cast<QPlainTextEdit*>(w) ||
           w->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly);
  }

  // One font throughout: the text the window shows most is in the
  // program's font, and no text is smaller than that.
  void Caratteri(const ui::Form& f) {
    // The windows whose design sets fonts of their own: the busy window's
    // large counters, the start-up splash, the preview's size sample, the
    // close's notice.
    static const std::set<std::string> propri = {"frmInElab", "frmConn", "frmVStaPar", "frmPrincipale"};
    if (caratterePrevisto <= 0 || propri.count(f.Name())) return;
    std::map<double, int> quanti;
    for (const auto& c : f.Controlli()) {
      if (!Mostrato(*c)) continue;
      QWidget* w = ui::BackendQt::Widget(*c);
      if (DiTesto(w)) ++quanti[std::round(w->font().pointSizeF() * 100) / 100];
    }
    if (quanti.empty()) return;
    const auto corpo = std::max_element(quanti.begin(), quanti.end(),
                                        [](const auto& a, const auto& b) { return a.second < b.second; });
    const auto diverso = [&](double punti) { return std::abs(punti - caratterePrevisto) > caratterePrevisto * 0.03; };
    std::ostringstream s;
    if (diverso(corpo->first)) {
      s << f.Name() << ": its text is in a font of " << corpo->first << " points, the program's is "
        << caratterePrevisto;
      errori.push_back(s.str());
      return;
    }
    for (const auto& c : f.Controlli()) {
      if (!Mostrato(*c)) continue;
      QWidget* w = ui::BackendQt::Widget(*c);
      const double punti = w->font().pointSizeF();
      if (!DiTesto(w) || punti >= caratterePrevisto * 0.97) continue;
      std::ostringstream e;
      e << f.Name() << "." << Nome(*c) << ": a font of " << punti << " points, smaller than the program's "
        << caratterePrevisto;
      errori.push_back(e.str());
    }
  }

  // The window with its frame (title bar and borders: the window
  // manager's; the offscreen screen draws none, and the style's stand in)
  // within
  // the room of the screen it opens on.
  void Schermo(const ui::Form& f) {
    QWidget* fin = ui::BackendQt::Finestra(f);
    if (!fin || !fin->isVisible() || !fin->screen()) return;
    const QRect spazio = fin->screen()->availableGeometry();
    QStyle* st = QApplication::style();
    const int bordo = st->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
    const int titolo = st->pixelMetric(QStyle::PM_TitleBarHeight);
    const bool senza = fin->windowFlags() & Qt::FramelessWindowHint;
    // on a desktop the window manager's own frame, as drawn
    const bool desktop = QGuiApplication::platformName() != QLatin1String("offscreen");
    const QRect g = desktop ? fin->frameGeometry()
                    : fin->isMaximized() || senza
                        ? fin->geometry()
                        : QRect(fin->x(), fin->y(), fin->width() + 2 * bordo, fin->height() + titolo + 2 * bordo);
    if (spazio.contains(g)) return;
    std::ostringstream s;
    s << f.Name() << ": the window " << g.width() << "x" << g.height() << "+" << g.x() << "+" << g.y()
      << " runs out of the screen " << spazio.width() << "x" << spazio.height() << "+" << spazio.x() << "+"
      << spazio.y();
    errori.push_back(s.str());
  }

  // Walks the window; the failures found (also reported to the test).
  std::vector<std::string> Verifica(const ui::Form& f) {
    LasciaLavorare();
    errori.clear();
    for (const auto& c : f.Controlli()) {
      if (!Mostrato(*c)) continue;
      Testi(f, *c, ui::BackendQt::Widget(*c));
    }
    Sovrapposizioni(f);
    Bordi(f);
    Schermo(f);
    Caratteri(f);
    if (didascalie) Didascalie(f);
    for (const std::string& e : errori) ADD_FAILURE() << e;
    return errori;
  }
};

// The size of the desktop the layout tests run on: DDT_SCHERMO
// ("1280x800"), else 1600 x 1000. A scale after it ("1280x720@1.5") is
// the factor Qt draws the program larger by (QT_SCALE_FACTOR): the screen
// the program sees is that much smaller.
inline QSize DimensioniSchermo() {
  const char* e = std::getenv("DDT_SCHERMO");
  int w = 0, h = 0;
  if (e && std::sscanf(e, "%dx%d", &w, &h) == 2 && w > 0 && h > 0) return QSize(w, h);
  return QSize(1600, 1000);
}

// The scale of DDT_SCHERMO ("@1.5"), else 1.
inline double ScalaSchermo() {
  const char* e = std::getenv("DDT_SCHERMO");
  const char* a = e ? std::strchr(e, '@') : nullptr;
  const double s = a ? std::atof(a + 1) : 1;
  return s > 0 ? s : 1;
}

// A real desktop (scripts/desktop.sh, its screen already of that size) is
// kept; otherwise the offscreen platform with one screen of a real
// desktop's size. Set before the application object is made.
inline void SchermoVero() {
  const char* piattaforma = std::getenv("QT_QPA_PLATFORM");
  const char* display = std::getenv("DISPLAY");
  if (piattaforma && std::string(piattaforma) == "xcb" && display && *display) return;
  // The desktop sets the scale itself; offscreen it is set here.
  if (ScalaSchermo() != 1) setenv("QT_SCALE_FACTOR", std::to_string(ScalaSchermo()).c_str(), 1);
  // Each test runs as a process of its own, several at once: the file is
  // never removed (as a picture's name is before it is written) but
  // replaced whole, QSaveFile renaming it into place, so that a process
  // starting the toolkit always finds it, and finds it whole.
  const char* base = std::getenv("DDT_TEST_TMP");
  const std::filesystem::path dir = base && *base ? std::filesystem::path(base) : std::filesystem::temp_directory_path();
  std::filesystem::create_directories(dir);
  const QSize dim = DimensioniSchermo();
  const std::string misura = std::to_string(dim.width()) + "x" + std::to_string(dim.height());
  const std::filesystem::path json = dir / ("schermo-" + misura + ".json");
  QSaveFile f(QString::fromStdString(json.string()));
  if (f.open(QIODevice::WriteOnly)) {
    f.write(QStringLiteral(R"({"synchronousWindowSystemEvents": true, "windowFrameMargins": false,
 "screens": [{"name": "Schermo", "x": 0, "y": 0, "width": %1, "height": %2,
              "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                .arg(dim.width())
                .arg(dim.height())
                .toUtf8());
    f.commit();
  }
  const std::string fuori = "offscreen:configfile=" + json.string();
  setenv("QT_QPA_PLATFORM", fuori.c_str(), 1);
}

// Waits as a user does for a window just opened: on a desktop the window
// manager maps it and frames it some moments after the program asked (a
// maximised one, which some managers draw without a frame, only mapped);
// the offscreen screen shows it at once. Then the program's own work on it
// is let run.
inline void AttendiFinestra(const ui::Form& f) {
  QWidget* fin = ui::BackendQt::Finestra(f);
  if (!fin) return;
  EXPECT_TRUE(AttendiIncorniciata(fin));
}

// The program's text font on the screen: its design font as the toolkit
// draws it, times the factor the forms are scaled by there.
inline double CarattereDelProgramma() {
  int larghezza = 0, altezza = 0;
  const double fattore = FunVarie::CalcFattVideo(larghezza, altezza).ToDouble();
  return ui::qt::FontQt(ui::Carattere{}).pointSizeF() * (fattore > 0 ? fattore : 1);
}

// The walk and the picture of one window, as shown now.
inline void Impagina(ui::Form& f, const std::string& foto, const std::set<std::string>& liberi = {},
                     const std::set<std::string>& stretti = {}) {
  AttendiFinestra(f);
  Impaginazione i;
  i.caratterePrevisto = CarattereDelProgramma();
  i.testiLiberi = liberi;
  i.titoliStretti = stretti;
  i.didascalie = true;
  i.Verifica(f);
  EXPECT_TRUE(ui::SalvaSchermata(f, FileSchermata(foto))) << foto;
}

// How a window looks at one opening: its size, and for every control it
// shows the place in the window, the size, the font and (a toolbar) the
// style of its buttons.
struct Impronta {
  QSize finestra;
  std::map<std::string, std::string> controlli;
};

inline Impronta ImprontaDi(const ui::Form& f) {
  AttendiFinestra(f);
  Impronta i;
  QWidget* fin = ui::BackendQt::Finestra(f);
  if (!fin) return i;
  i.finestra = fin->size();
  for (const auto& c : f.Controlli()) {
    QWidget* w = ui::BackendQt::Widget(*c);
    if (!w || !w->isVisible() || c->tipo() == ui::Tipo::Timer) continue;
    const QPoint p = w->mapTo(fin, QPoint());
    std::ostringstream d;
    d << w->width() << "x" << w->height() << "+" << p.x() << "+" << p.y() << " "
      << w->font().toString().toStdString();
    if (auto* b = qobject_cast<QToolBar*>(w))
      d << " toolbar " << static_cast<int>(b->toolButtonStyle()) << " " << b->iconSize().width() << "x"
        << b->iconSize().height();
    i.controlli[Impaginazione::Nome(*c)] = d.str();
  }
  return i;
}

// The second opening against the first: each difference a failure.
inline void StessaImpronta(const Impronta& prima, const Impronta& dopo, const std::string& finestra) {
  EXPECT_EQ(dopo.finestra, prima.finestra) << finestra << ": the window " << prima.finestra.width() << "x"
                                           << prima.finestra.height() << " then " << dopo.finestra.width() << "x"
                                           << dopo.finestra.height();
  for (const auto& [nome, com] : prima.controlli) {
    auto it = dopo.controlli.find(nome);
    if (it == dopo.controlli.end()) ADD_FAILURE() << finestra << "." << nome << ": shown, then not";
    else if (it->second != com) ADD_FAILURE() << finestra << "." << nome << ": " << com << ", then " << it->second;
  }
  for (const auto& [nome, com] : dopo.controlli)
    if (!prima.controlli.count(nome)) ADD_FAILURE() << finestra << "." << nome << ": not shown, then " << com;
}

// The Qt backend of the layout check: a window that waits for its user
// (modally, or for the next input as the print preview does) is handed,
// once, to the step the test left for it under the window's name, which
// walks it and answers it; the common message window is otherwise answered
// by its first button.
class BackendImpaginazione : public BackendQtProva {
 public:
  std::map<std::string, std::function<void(ui::Form&)>> passi;
  std::vector<std::string> visti;

  void AttendiModale(ui::Form& f) override {
    if (Passo(f)) return;
    BackendQtProva::AttendiModale(f);
  }
  void AttendiInput(ui::Form& f) override {
    if (Passo(f)) return;
    BackendQtProva::AttendiInput(f);
  }

 private:
  bool Passo(ui::Form& f) {
    auto it = passi.find(f.Name());
    if (it == passi.end()) return false;
    auto p = std::move(it->second);
    passi.erase(it);
    visti.push_back(f.Name());
    LasciaLavorare();
    p(f);
    return true;
  }
};

// The fixture of a test that shows windows of its own on the layout's
// screen, the ones that wait for their user handed to the steps of `qt_`.
class ProvaImpaginazione : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    SchermoVero();
    AvviaQtProva();
  }
  void SetUp() override { ui::ImpostaBackend(&qt_); }
  void TearDown() override { ui::ImpostaBackend(nullptr); }

  BackendImpaginazione qt_;
};

}  // namespace prova
