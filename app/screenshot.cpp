// SPDX-License-Identifier: MIT
// Grabs the main window, the plugboard window, the About box and the letter
// path of the last key into PNG files:
//   zerbin-screenshot OUTPUT_DIR
// Run it with QT_QPA_PLATFORM=offscreen to need no display. The windows show
// a short message typed with valid rotors and a few plugboard pairs.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPixmap>
#include <QTest>
#include <cstdio>

#include "ui/LetterPath.h"
#include "ui/Startup.h"
#include "ui/TextPane.h"

namespace {

bool Save(QWidget* window, const QString& path) {
  window->show();
  if (!QTest::qWaitForWindowExposed(window)) return false;
  QApplication::processEvents();
  const bool saved = window->grab().save(path, "PNG");
  std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
  return saved;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
  zerbin::ui::ZerbinWindows windows;
  TZerbin& main = windows.main();
  TLetters& letters = windows.letters();

  for (const char* name : {"kr1up", "kr3dn", "up2"}) {
    QTest::mouseClick(main.findChild<QAbstractButton*>(QLatin1String(name)), Qt::LeftButton);
  }
  for (int index : {0, 13, 4, 17, 25, 9}) letters.LabelClick(index);
  main.show();
  QTest::keyClicks(main.findChild<zerbin::ui::TextPane*>(QStringLiteral("ClearText")),
                   QStringLiteral("attack at dawn."));

  const bool ok = Save(&main, out.filePath(QStringLiteral("zerbin-main.png"))) &&
                  Save(&letters, out.filePath(QStringLiteral("zerbin-letters.png"))) &&
                  Save(&windows.aboutme(), out.filePath(QStringLiteral("zerbin-about.png"))) &&
                  Save(main.findChild<TLetterPath*>(QStringLiteral("LetterPath")),
                       out.filePath(QStringLiteral("zerbin-path.png")));
  return ok ? 0 : 1;
}
