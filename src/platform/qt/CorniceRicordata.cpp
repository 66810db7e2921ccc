// The frame each window manager gives the program's windows, remembered
// between starts.
//
// The forms scale and place themselves against the screen measured with the
// desktop's frame, so the frame must be known before the first form is laid
// out. Asking the window manager for it means showing a window and waiting
// for the manager to frame it: tenths of a second on an idle desktop,
// seconds on a busy one, before the user sees anything. A frame depends on
// the manager (and its theme), not on the program's run: the frame learnt
// once is kept in the user's cache folder under the manager's name, and a
// later start on the same desktop lays its first window out with it at
// once. A theme changed since is learnt again from the first window framed
// (ImparaCornice re-applies it and writes it here), so a wrong memory costs
// one re-layout, never a window off the screen for good.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <QScreen>
#include <QStandardPaths>
#include <QStringList>
#include <QTextStream>
#include <QWidget>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <xcb/xcb.h>

#include "platform/qt/Interno.h"

namespace ui::qt {

namespace {

xcb_atom_t Atomo(xcb_connection_t* c, const char* nome) {
  xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, static_cast<uint16_t>(qstrlen(nome)), nome), nullptr);
  const xcb_atom_t a = r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
  std::free(r);
  return a;
}

// A property of a window, as its bytes (empty when it has none).
QByteArray Proprieta(xcb_connection_t* c, xcb_window_t w, xcb_atom_t nome, xcb_atom_t tipo) {
  if (nome == XCB_ATOM_NONE) return {};
  xcb_get_property_reply_t* r = xcb_get_property_reply(c, xcb_get_property(c, 0, w, nome, tipo, 0, 256), nullptr);
  QByteArray out;
  if (r && r->type == tipo) {
    out = QByteArray(static_cast<const char*>(xcb_get_property_value(r)), xcb_get_property_value_length(r));
  }
  std::free(r);
  return out;
}

// The running window manager's name, as it tells it on its check window
// (the X server answers these reads itself: the manager is not asked).
// Empty: no manager runs, nobody frames a window.
QString NomeGestoreX11(xcb_connection_t* c) {
  const xcb_setup_t* setup = xcb_get_setup(c);
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(setup);
  if (!it.rem) return {};
  const xcb_window_t radice = it.data->root;
  const xcb_atom_t verifica = Atomo(c, "_NET_SUPPORTING_WM_CHECK");
  const QByteArray id = Proprieta(c, radice, verifica, XCB_ATOM_WINDOW);
  if (id.size() < static_cast<int>(sizeof(xcb_window_t))) return {};
  xcb_window_t gestore;
  std::memcpy(&gestore, id.constData(), sizeof gestore);
  // A check window left by a manager that has gone no longer names itself.
  const QByteArray stesso = Proprieta(c, gestore, verifica, XCB_ATOM_WINDOW);
  if (stesso != id) return {};
  const QByteArray nome = Proprieta(c, gestore, Atomo(c, "_NET_WM_NAME"), Atomo(c, "UTF8_STRING"));
  return nome.isEmpty() ? QStringLiteral("?") : QString::fromUtf8(nome);
}

QString FileCornici() {
  const QString cartella = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
  if (cartella.isEmpty()) return {};
  return cartella + QStringLiteral("/velnor-ddt/cornici");
}

}  // namespace

std::optional<QMargins> EstensioniCornice(const QWidget* finestra) {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!finestra || !x11 || !x11->connection() || !finestra->testAttribute(Qt::WA_WState_Created)) return std::nullopt;
  xcb_connection_t* c = x11->connection();
  const QByteArray v = Proprieta(c, static_cast<xcb_window_t>(finestra->winId()), Atomo(c, "_NET_FRAME_EXTENTS"),
                                 XCB_ATOM_CARDINAL);
  if (v.size() != 4 * static_cast<int>(sizeof(uint32_t))) return std::nullopt;
  uint32_t e[4];  // left, right, top, bottom
  std::memcpy(e, v.constData(), sizeof e);
  for (uint32_t x : e)
    if (x > 1000) return std::nullopt;
  return QMargins(static_cast<int>(e[0]), static_cast<int>(e[2]), static_cast<int>(e[1]), static_cast<int>(e[3]));
}

QString ChiaveDesktop() {
  QString gestore;
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  // (the offscreen platform answers as X11 too, without a connection)
  if (x11 && x11->connection()) {
    gestore = NomeGestoreX11(x11->connection());
    if (gestore.isEmpty()) return {};
  } else {
    gestore = QGuiApplication::platformName();
  }
  // The frame's pixels follow the screen's resolution as the theme draws it.
  const QScreen* s = QGuiApplication::primaryScreen();
  const int dpi = s ? static_cast<int>(s->logicalDotsPerInch()) : 0;
  gestore.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
  return gestore + QStringLiteral("@") + QString::number(dpi);
}

std::optional<QMargins> CorniceRicordata(const QString& chiave) {
  QFile f(FileCornici());
  if (chiave.isEmpty() || !f.open(QIODevice::ReadOnly | QIODevice::Text)) return std::nullopt;
  QTextStream in(&f);
  while (!in.atEnd()) {
    const QStringList campi = in.readLine().split(QLatin1Char('\t'));
    if (campi.size() != 5 || campi[0] != chiave) continue;
    int v[4];
    bool tutti = true;
    for (int i = 0; i < 4; ++i) {
      bool ok = false;
      v[i] = campi[i + 1].toInt(&ok);
      tutti = tutti && ok && v[i] >= 0 && v[i] < 200;
    }
    if (tutti) return QMargins(v[0], v[1], v[2], v[3]);
  }
  return std::nullopt;
}

void RicordaCornice(const QString& chiave, const QMargins& m) {
  const QString nome = FileCornici();
  if (chiave.isEmpty() || nome.isEmpty()) return;
  QStringList righe;
  QFile vecchio(nome);
  if (vecchio.open(QIODevice::ReadOnly | QIODevice::Text)) {
    QTextStream in(&vecchio);
    while (!in.atEnd()) {
      const QString r = in.readLine();
      if (!r.startsWith(chiave + QLatin1Char('\t'))) righe << r;
    }
  }
  righe << QStringLiteral("%1\t%2\t%3\t%4\t%5").arg(chiave).arg(m.left()).arg(m.top()).arg(m.right()).arg(m.bottom());
  // A memory that cannot be written costs the next start its question to
  // the window manager, nothing else: no message for it.
  QDir().mkpath(QFileInfo(nome).absolutePath());
  QSaveFile f(nome);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Text)) return;
  f.write(righe.join(QLatin1Char('\n')).toUtf8() + '\n');
  f.commit();
}

}  // namespace ui::qt
