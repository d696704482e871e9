// SPDX-License-Identifier: MIT
// Every control that takes the keyboard focus shows that it has it: walked
// with Tab as a keyboard user walks it, each control of each window looks
// clearly different with the focus than without.
#include <QAction>
#include <memory>

#include "program_fixture.h"
#include "ui/Palette.h"

using zerbin::test::Child;
using zerbin::test::Program;

namespace {

enum class Window { Main, Letters, About, LetterPath, Find };

struct Change {
  int pixels = 0;        // device pixels that differ
  double strongest = 1;  // the largest contrast between a pixel and its other self
};

Change Compare(const QImage& a, const QImage& b) {
  Change change;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const QColor p = a.pixelColor(x, y);
      const QColor q = b.pixelColor(x, y);
      if (p == q) continue;
      ++change.pixels;
      change.strongest = std::max(change.strongest, zerbin::ui::ContrastRatio(p, q));
    }
  }
  return change;
}

}  // namespace

class FocusTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    program_ = std::make_unique<Program>();
    QVERIFY(program_->exposed);
  }
  void cleanup() { program_.reset(); }

  void everyFocusShows_data();
  void everyFocusShows();

 private:
  QWidget* show(Window which) {
    switch (which) {
      case Window::Main:
        return &program_->main();
      case Window::Letters:
        program_->letters().show();
        return &program_->letters();
      case Window::About:
        program_->aboutme().show();
        return &program_->aboutme();
      case Window::LetterPath:
        Child<QAction>(&program_->main(), "LetterPath1")->trigger();
        return Child(&program_->main(), "LetterPath");
      case Window::Find:
        Child<QAction>(&program_->main(), "FindSettings1")->trigger();
        return Child(&program_->main(), "FindSettings");
    }
    return nullptr;
  }

  std::unique_ptr<Program> program_;
};

void FocusTest::everyFocusShows_data() {
  QTest::addColumn<Window>("window");
  QTest::addColumn<QStringList>("controls");  // in the order Tab visits them
  QTest::newRow("main") << Window::Main
                        << QStringList({"LScramble", "letter1", "letter2", "letter3", "ClearText",
                                        "CipherText", "ClearAll", "kr1", "kr2", "kr3", "krstatus",
                                        "CphAll"});
  QTest::newRow("letters") << Window::Letters << QStringList({"alphabet_edit", "Confirm", "Reset"});
  QTest::newRow("about") << Window::About << QStringList();
  QTest::newRow("letter path") << Window::LetterPath << QStringList({"LetterPath"});
  // Apply takes the focus once there is something to apply.
  QTest::newRow("find") << Window::Find
                        << QStringList({"FindCipher", "FindCrib", "FindAt", "FindStart",
                                        "FindResult", "FindClose"});
}

// The window opens with the focus on its first control, and Tab goes round
// it once; each control is drawn while it has the focus, then again once
// the window holds no focus. The change must be
// more than a caret (at least as many pixels as one side and one end of the
// control have) and plain to see.
void FocusTest::everyFocusShows() {
  QFETCH(Window, window);
  QFETCH(QStringList, controls);
  QWidget* top = show(window);
  QVERIFY(QTest::qWaitForWindowExposed(top));
  top->activateWindow();
  QVERIFY(QTest::qWaitFor([&] { return QApplication::activeWindow() == top; }));

  QStringList visited;
  QList<QWidget*> widgets;
  QList<QImage> focused;
  for (int i = 0; i < 40; ++i) {
    QWidget* focus = QApplication::focusWidget();
    if (!focus || focus->window() != top || widgets.contains(focus)) break;
    visited << focus->objectName();
    widgets << focus;
    focused << focus->grab().toImage();
    QTest::keyClick(focus, Qt::Key_Tab);
  }
  QCOMPARE(visited, controls);

  if (QWidget* focus = QApplication::focusWidget()) focus->clearFocus();
  QStringList failures;
  for (qsizetype i = 0; i < widgets.size(); ++i) {
    const QImage unfocused = widgets[i]->grab().toImage();
    QCOMPARE(unfocused.size(), focused[i].size());
    const Change change = Compare(focused[i], unfocused);
    const int enough = unfocused.width() + unfocused.height();
    if (change.pixels < enough || change.strongest < 1.5) {
      failures << QStringLiteral("%1 (%2 pixels change, at most %3:1)")
                      .arg(visited[i])
                      .arg(change.pixels)
                      .arg(change.strongest, 0, 'f', 1);
    }
  }
  QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1String(", "))));
}

QTEST_MAIN(FocusTest)
#include "focus_test.moc"
