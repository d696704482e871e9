// SPDX-License-Identifier: MIT
// The main window driven with the keyboard: the selector boxes' arrow keys
// and the window keys.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <memory>

#include "core/message.h"
#include "program_fixture.h"

using zerbin::test::Child;
using zerbin::test::PaneText;
using zerbin::test::Program;

namespace {

QString Text(const QObject* window, const char* name) {
  const auto* box = Child<QLineEdit>(window, name);
  return box ? box->text() : QStringLiteral("<no box>");
}

// Presses Tab in `window` until `name` has the focus; false if it never does.
bool TabTo(QWidget* window, const QString& name) {
  for (int i = 0; i < 40; ++i) {
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus->objectName() == name) return true;
    QTest::keyClick(focus ? focus : window, Qt::Key_Tab);
  }
  return false;
}

// Sends a key to whatever has the focus, as the keyboard does.
void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

}  // namespace

class KeyboardTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    program_ = std::make_unique<Program>();
    QVERIFY(program_->exposed);
    program_->main().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&program_->main()));
  }
  void cleanup() { program_.reset(); }

  void arrowKeysPressTheSelectorButtons_data();
  void arrowKeysPressTheSelectorButtons();
  void windowKeys();

 private:
  std::unique_ptr<Program> program_;
};

void KeyboardTest::arrowKeysPressTheSelectorButtons_data() {
  QTest::addColumn<QString>("box");
  QTest::addColumn<int>("key");
  QTest::addColumn<QString>("button");
  QTest::addColumn<QString>("shown");
  QTest::addColumn<QString>("status");
  QTest::newRow("letter1 Up") << "letter1" << int(Qt::Key_Up) << "up1"
                              << "B"
                              << "INVALID";
  QTest::newRow("letter1 Down") << "letter1" << int(Qt::Key_Down) << "dn1"
                                << "Z"
                                << "INVALID";
  QTest::newRow("letter2 Up") << "letter2" << int(Qt::Key_Up) << "up2"
                              << "B"
                              << "INVALID";
  QTest::newRow("letter3 Down") << "letter3" << int(Qt::Key_Down) << "dn3"
                                << "Z"
                                << "INVALID";
  QTest::newRow("kr1 Up") << "kr1" << int(Qt::Key_Up) << "kr1up"
                          << "II"
                          << "INVALID";
  QTest::newRow("kr2 Down") << "kr2" << int(Qt::Key_Down) << "kr2dn"
                            << "V"
                            << "INVALID";
  QTest::newRow("kr3 Up") << "kr3" << int(Qt::Key_Up) << "kr3up"
                          << "II"
                          << "INVALID";
}

// The key presses the box's own button: the same handler, the same signal.
void KeyboardTest::arrowKeysPressTheSelectorButtons() {
  QFETCH(QString, box);
  QFETCH(int, key);
  QFETCH(QString, button);
  QFETCH(QString, shown);
  QFETCH(QString, status);
  TZerbin& main = program_->main();
  QSignalSpy clicked(Child<QToolButton>(&main, qPrintable(button)), &QToolButton::clicked);
  QVERIFY(TabTo(&main, box));
  Key(static_cast<Qt::Key>(key));
  QCOMPARE(clicked.count(), 1);
  QCOMPARE(Text(&main, qPrintable(box)), shown);
  QCOMPARE(Text(&main, "krstatus"), QStringLiteral("ROT. %1 CONF.").arg(status));
  QCOMPARE(QApplication::focusWidget()->objectName(), box);
}

void KeyboardTest::windowKeys() {
  TZerbin& main = program_->main();
  auto* exit = Child<QAction>(&main, "Exit1");
  QCOMPARE(exit->text(), QStringLiteral("E&xit"));
  QCOMPARE(exit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));

  int asked = 0;
  main.setOpenDialog([&](QWidget*) {
    ++asked;
    return QString();
  });
  QVERIFY(TabTo(&main, QStringLiteral("kr2")));
  Key(Qt::Key_O, Qt::ControlModifier);
  QCOMPARE(asked, 1);
  QVERIFY(TabTo(&main, QStringLiteral("ClearText")));
  Key(Qt::Key_O, Qt::ControlModifier);
  QCOMPARE(asked, 2);
  QCOMPARE(PaneText(&main, "ClearText"), QString());

  Key(Qt::Key_Q, Qt::ControlModifier);
  QVERIFY(!main.isVisible());
}

QTEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
