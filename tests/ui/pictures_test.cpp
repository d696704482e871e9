// SPDX-License-Identifier: MIT
// Pictures on high-DPI screens and on dark faces: every picture is drawn at
// the device pixel ratio it is shown at, not scaled from a smaller pixmap,
// and stands out from a light face and from a dark one. The frames stay
// whole, and the letter-path window draws at the screen scale the test runs
// at (ctest runs it at several).
#include "ui/Pictures.h"

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QTest>
#include <QWindow>
#include <memory>

#include "program_fixture.h"
#include "ui/LetterPath.h"
#include "ui/Palette.h"
#include "ui/TextPane.h"

using zerbin::test::Child;
using zerbin::ui::ContrastRatio;
using zerbin::ui::Picture;

namespace {

struct Named {
  const char* name;
  Picture picture;
  int size;  // as the buttons show it
};

constexpr Named kPictures[] = {
    {"open folder", Picture::OpenFolder, 16},
    {"floppy", Picture::Floppy, 16},
    {"scissors", Picture::Scissors, 16},
    {"two sheets", Picture::TwoSheets, 16},
    {"clipboard", Picture::Clipboard, 16},
    {"door", Picture::Door, 16},
    {"up", Picture::Up, 12},
    {"down", Picture::Down, 12},
};

// The share of pixels, out of those where either image is drawn, in which
// the two differ clearly.
double Differing(const QImage& a, const QImage& b) {
  int drawn = 0;
  int differ = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const QColor p = a.pixelColor(x, y);
      const QColor q = b.pixelColor(x, y);
      if (p.alpha() == 0 && q.alpha() == 0) continue;
      ++drawn;
      const int d = std::max({std::abs(p.red() - q.red()), std::abs(p.green() - q.green()),
                              std::abs(p.blue() - q.blue()), std::abs(p.alpha() - q.alpha())});
      if (d > 48) ++differ;
    }
  }
  return drawn ? double(differ) / drawn : 0.0;
}

// Checks that `icon` asked for `size` at device pixel ratio `dpr` gives a
// pixmap of the device size, drawn afresh: at the larger ratios it differs
// from the 1x pixmap scaled up smoothly, which is what a pixmap icon would
// show there.
void CheckDrawnAtRatio(const QIcon& icon, int size, qreal dpr) {
  const QPixmap pixmap = icon.pixmap(QSize(size, size), dpr);
  const int device = qRound(size * dpr);
  QCOMPARE(pixmap.size(), QSize(device, device));
  QCOMPARE(pixmap.devicePixelRatio(), dpr);
  if (dpr < 1.5) return;
  const QImage drawn = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
  const QImage scaled = icon.pixmap(QSize(size, size), 1.0)
                            .toImage()
                            .scaled(device, device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                            .convertToFormat(QImage::Format_ARGB32);
  const double share = Differing(drawn, scaled);
  QVERIFY2(
      share > 0.05,
      qPrintable(QStringLiteral("only %1% of the pixels differ from the %2-pixel image scaled up")
                     .arg(share * 100, 0, 'f', 1)
                     .arg(size)));
}

// The share of the picture's drawn pixels that stand out from `face` by the
// contrast text needs.
double StandingOut(const QIcon& icon, const QColor& face) {
  QImage image(32, 32, QImage::Format_ARGB32);
  image.fill(face);
  {
    QPainter p(&image);
    p.drawPixmap(QRect(0, 0, 32, 32), icon.pixmap(QSize(16, 16), 2.0));
  }
  const QImage alone = icon.pixmap(QSize(16, 16), 2.0).toImage();
  int drawn = 0;
  int standing = 0;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      if (alone.pixelColor(x, y).alpha() < 128) continue;
      ++drawn;
      if (ContrastRatio(image.pixelColor(x, y), face) >= zerbin::ui::kMinContrast) ++standing;
    }
  }
  return drawn ? double(standing) / drawn : 0.0;
}

}  // namespace

class PicturesTest : public QObject {
  Q_OBJECT

 private slots:
  void buttonPictures_data();
  void buttonPictures();
  void programIcon();
  void framesWhole_data();
  void framesWhole();
  void letterPathDrawnAtRatio();
};

void PicturesTest::buttonPictures_data() {
  QTest::addColumn<int>("index");
  for (int i = 0; i < int(std::size(kPictures)); ++i) QTest::newRow(kPictures[i].name) << i;
}

void PicturesTest::buttonPictures() {
  QFETCH(int, index);
  const Named& named = kPictures[index];
  const QIcon icon = zerbin::ui::ButtonPicture(named.picture, named.size);
  for (const qreal dpr : {1.0, 1.25, 1.5, 2.0}) {
    CheckDrawnAtRatio(icon, named.size, dpr);
    if (QTest::currentTestFailed()) qWarning() << "at a device pixel ratio of" << dpr;
    if (QTest::currentTestFailed()) return;
  }
  for (const QColor& face :
       {QColor(0xF0, 0xF0, 0xF0), QColor(0x35, 0x35, 0x35), QColor(Qt::black)}) {
    const double share = StandingOut(icon, face);
    QVERIFY2(share >= 0.25, qPrintable(QStringLiteral("only %1% of the picture stands out from %2")
                                           .arg(share * 100, 0, 'f', 1)
                                           .arg(face.name())));
  }
}

// The window icon comes from the icon file the desktop installs: its lime
// lamp sits at the bottom centre, and a 16-pixel request at a ratio of 2 is
// drawn at 32 pixels.
void PicturesTest::programIcon() {
  QVERIFY(QFile::exists(QStringLiteral(":/zerbin.svg")));
  const QIcon icon = zerbin::ui::ProgramIcon();
  QVERIFY(!icon.isNull());
  CheckDrawnAtRatio(icon, 16, 2.0);
  CheckDrawnAtRatio(icon, 32, 1.5);
  const QImage large = icon.pixmap(QSize(64, 64), 1.0).toImage();
  QCOMPARE(large.pixelColor(32, 54), QColor(0x00, 0xFF, 0x00));
}

// Each frame shows on all four sides at the screen's scale: along the
// middle of every side, the outermost device pixels of the control hold a
// line that stands out from the control's inside. The panes have their
// frames (the Find window's with the focus); the letter-path window, with
// the focus, its ring.
void PicturesTest::framesWhole_data() {
  QTest::addColumn<QString>("control");
  QTest::addColumn<QString>("opener");  // the action that shows its window, when not the main one
  QTest::newRow("clear pane") << "ClearText"
                              << "";
  QTest::newRow("cipher pane") << "CipherText"
                               << "";
  QTest::newRow("letter path focus ring") << "LetterPath"
                                          << "LetterPath1";
  QTest::newRow("find window cipher pane") << "FindCipher"
                                           << "FindSettings1";
}

void PicturesTest::framesWhole() {
  QFETCH(QString, control);
  QFETCH(QString, opener);
  zerbin::test::Program program;
  QVERIFY(program.exposed);
  TZerbin& main = program.main();
  QWidget* widget = Child(&main, qPrintable(control));
  QVERIFY(widget);
  QWidget* window = widget->window();
  const bool pane = qobject_cast<zerbin::ui::TextPane*>(widget) != nullptr;
  const QColor inside = widget->palette().color(pane ? QPalette::Base : QPalette::Window);
  if (!opener.isEmpty()) {
    Child<QAction>(&main, qPrintable(opener))->trigger();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    widget->setFocus();
    QVERIFY(QTest::qWaitFor([&] { return widget->hasFocus(); }));
  }
  const QImage image = window->grab().toImage();
  const qreal dpr = image.devicePixelRatio();
  const int band = qCeil(dpr) + 1;
  const QRectF logical(widget->mapTo(window, QPoint()), QSizeF(widget->size()));
  const QRect device(qRound(logical.left() * dpr), qRound(logical.top() * dpr),
                     qRound(logical.width() * dpr), qRound(logical.height() * dpr));
  const QPoint middle = device.center();
  struct Side {
    const char* name;
    QPoint from;
    QPoint inward;
  };
  const Side sides[] = {{"top", {middle.x(), device.top()}, {0, 1}},
                        {"bottom", {middle.x(), device.bottom()}, {0, -1}},
                        {"left", {device.left(), middle.y()}, {1, 0}},
                        {"right", {device.right(), middle.y()}, {-1, 0}}};
  for (const Side& side : sides) {
    double best = 1.0;
    for (int step = -1; step < band; ++step) {
      const QPoint at = side.from + side.inward * step;
      if (image.rect().contains(at))
        best = std::max(best, ContrastRatio(image.pixelColor(at), inside));
    }
    QVERIFY2(best >= 1.3, qPrintable(QStringLiteral("%1 has no %2 frame line at a scale of %3")
                                         .arg(control, QLatin1String(side.name))
                                         .arg(dpr)));
  }
}

// The letter-path window draws at the screen's scale: what it shows is the
// drawing painted straight at the device pixel ratio, not a smaller picture
// scaled up.
void PicturesTest::letterPathDrawnAtRatio() {
  zerbin::test::Program program;
  QVERIFY(program.exposed);
  TZerbin& main = program.main();
  auto* path = main.findChild<TLetterPath*>(QStringLiteral("LetterPath"));
  Child<QAction>(&main, "LetterPath1")->trigger();
  QVERIFY(QTest::qWaitForWindowExposed(path));
  QTest::mouseClick(main.findChild<QAbstractButton*>(QStringLiteral("kr1up")), Qt::LeftButton);
  QTest::mouseClick(main.findChild<QAbstractButton*>(QStringLiteral("kr3dn")), Qt::LeftButton);
  QTest::keyClicks(Child(&main, "ClearText"), QStringLiteral("K"));
  QVERIFY(path->model().trace);
  path->clearFocus();  // no ring: the drawing alone

  const QImage shown = path->grab().toImage().convertToFormat(QImage::Format_ARGB32);
  const qreal dpr = shown.devicePixelRatio();
  QCOMPARE(shown.size(), (QSizeF(path->size()) * dpr).toSize());
  QImage drawn(shown.size(), QImage::Format_ARGB32);
  drawn.setDevicePixelRatio(dpr);
  {
    QPainter painter(&drawn);
    zerbin::ui::PaintLetterPath(painter, path->size(), path->model(), path->palette());
  }
  // Out of the pixels where something is drawn (most of the window is its
  // plain face), the share that differ clearly.
  const QColor face = path->palette().color(QPalette::Window);
  int inked = 0;
  int differ = 0;
  for (int y = 0; y < drawn.height(); ++y) {
    for (int x = 0; x < drawn.width(); ++x) {
      const QColor want = drawn.pixelColor(x, y);
      const QColor got = shown.pixelColor(x, y);
      if (want == face && got == face) continue;
      ++inked;
      if (std::max({std::abs(want.red() - got.red()), std::abs(want.green() - got.green()),
                    std::abs(want.blue() - got.blue())}) > 48)
        ++differ;
    }
  }
  const double share = inked ? double(differ) / inked : 1.0;
  QVERIFY2(
      share < 0.01,
      qPrintable(QStringLiteral("%1% of the drawn pixels differ from the drawing at a ratio of %2")
                     .arg(share * 100, 0, 'f', 1)
                     .arg(dpr)));
}

QTEST_MAIN(PicturesTest)
#include "pictures_test.moc"
