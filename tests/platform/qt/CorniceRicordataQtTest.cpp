// The desktop's frame remembered between starts: read back as written,
// under its desktop's key alone, a damaged memory taken for none.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdlib>

#include "platform/qt/Interno.h"
#include "platform/qt/ProvaQt.h"
#include "support/AttesaQt.h"

namespace {

using ui::qt::ChiaveDesktop;
using ui::qt::CorniceRicordata;
using ui::qt::EstensioniCornice;
using ui::qt::RicordaCornice;

class CorniceRicordataQt : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { prova::AvviaQtProva(); }
  void SetUp() override {
    ASSERT_TRUE(cartella_.isValid());
    prima_ = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", cartella_.path().toUtf8());
  }
  void TearDown() override {
    if (prima_.isNull()) qunsetenv("XDG_CACHE_HOME");
    else qputenv("XDG_CACHE_HOME", prima_);
  }
  QString File() const { return cartella_.path() + "/velnor-ddt/cornici"; }

  QTemporaryDir cartella_;
  QByteArray prima_;
};

TEST_F(CorniceRicordataQt, AFrameIsReadBackUnderItsDesktopAlone) {
  EXPECT_FALSE(CorniceRicordata("Openbox@96").has_value()) << "nothing remembered yet";
  RicordaCornice("Openbox@96", QMargins(1, 20, 1, 5));
  RicordaCornice("Xfwm4@120", QMargins(3, 30, 3, 3));
  ASSERT_TRUE(CorniceRicordata("Openbox@96").has_value());
  EXPECT_EQ(*CorniceRicordata("Openbox@96"), QMargins(1, 20, 1, 5));
  EXPECT_EQ(*CorniceRicordata("Xfwm4@120"), QMargins(3, 30, 3, 3));
  EXPECT_FALSE(CorniceRicordata("Openbox@120").has_value()) << "another resolution is another desktop";
  // a frame learnt again replaces the one before, the others stay
  RicordaCornice("Openbox@96", QMargins(2, 24, 2, 2));
  EXPECT_EQ(*CorniceRicordata("Openbox@96"), QMargins(2, 24, 2, 2));
  EXPECT_EQ(*CorniceRicordata("Xfwm4@120"), QMargins(3, 30, 3, 3));
  // no key (no window manager): nothing is written or read
  RicordaCornice("", QMargins(9, 9, 9, 9));
  EXPECT_FALSE(CorniceRicordata("").has_value());
}

TEST_F(CorniceRicordataQt, ADamagedMemoryIsTakenForNone) {
  QDir().mkpath(cartella_.path() + "/velnor-ddt");
  const char* casi[] = {
      "Openbox@96\t1\t20\t1\n",          // a number missing
      "Openbox@96\t1\tventi\t1\t5\n",    // not a number
      "Openbox@96\t1\t-20\t1\t5\n",      // a frame is never negative
      "Openbox@96\t1\t20000\t1\t5\n",    // nor that large
      "\x01\x02\x03",                    // not text at all
  };
  for (const char* testo : casi) {
    QFile f(File());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(testo);
    f.close();
    EXPECT_FALSE(CorniceRicordata("Openbox@96").has_value()) << testo;
    // and the frame learnt next is written over it
    RicordaCornice("Openbox@96", QMargins(1, 20, 1, 5));
    EXPECT_EQ(*CorniceRicordata("Openbox@96"), QMargins(1, 20, 1, 5)) << testo;
  }
}

// The key names the window manager running, as it names itself: on the
// tests' desktop, openbox; on the offscreen screen the platform (its frames
// are never learnt there, see ChiediCornice).
TEST_F(CorniceRicordataQt, TheKeyNamesTheWindowManager) {
  const QString chiave = ChiaveDesktop();
  if (QGuiApplication::platformName() == QLatin1String("xcb")) {
    EXPECT_TRUE(chiave.startsWith("Openbox@")) << chiave.toStdString();
  } else {
    EXPECT_TRUE(chiave.startsWith(QGuiApplication::platformName() + "@")) << chiave.toStdString();
  }
}

// The frame asked of the X server without waiting: nothing for a window
// not yet shown, then the very frame the window manager put round it (the
// one the toolkit reports once it has learnt it too); nothing at all where
// no manager frames windows.
TEST_F(CorniceRicordataQt, TheFrameIsAskedOfTheServerWithoutWaiting) {
  QWidget w(nullptr, Qt::Window);
  w.setWindowTitle("Cornice chiesta");
  w.setGeometry(100, 100, 200, 120);
  EXPECT_FALSE(EstensioniCornice(&w).has_value()) << "a window not yet made";
  EXPECT_FALSE(EstensioniCornice(nullptr).has_value());
  w.show();
  ASSERT_TRUE(prova::AttendiIncorniciata(&w));
  const std::optional<QMargins> m = EstensioniCornice(&w);
  if (prova::SenzaGestoreFinestre()) {
    EXPECT_FALSE(m.has_value());
    return;
  }
  ASSERT_TRUE(m.has_value());
  const QRect esterno = w.frameGeometry(), interno = w.geometry();
  EXPECT_EQ(*m, QMargins(interno.left() - esterno.left(), interno.top() - esterno.top(),
                         esterno.right() - interno.right(), esterno.bottom() - interno.bottom()));
  EXPECT_GT(m->top(), 0) << "a title bar";
}

}  // namespace
