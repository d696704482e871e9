// SPDX-License-Identifier: MIT
// The windows driven with the keyboard: the selector boxes' arrow keys, the
// window keys, and a whole session without the mouse.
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
#include "core/plugboard.h"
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
  void typingALetterSetsThePosition_data();
  void typingALetterSetsThePosition();
  void windowKeys();
  void wholeSessionWithKeysOnly();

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

void KeyboardTest::typingALetterSetsThePosition_data() {
  QTest::addColumn<QString>("box");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("shown");
  QTest::addColumn<int>("ups");
  QTest::addColumn<int>("downs");
  QTest::newRow("k in letter1 goes up ten") << "letter1"
                                            << "k"
                                            << "K" << 10 << 0;
  QTest::newRow("Y in letter2 goes down two") << "letter2"
                                              << "Y"
                                              << "Y" << 0 << 2;
  QTest::newRow("n then c in letter3") << "letter3"
                                       << "nc"
                                       << "C" << 13 << 11;
  QTest::newRow("a again in letter3 does nothing") << "letter3"
                                                   << "a"
                                                   << "A" << 0 << 0;
  QTest::newRow("rotor boxes take no letters") << "kr2"
                                               << "v"
                                               << "I" << 0 << 0;
}

// A letter typed in a position box presses its arrows, the short way round,
// until the letter shows: the same clicks, handlers and machine reports.
void KeyboardTest::typingALetterSetsThePosition() {
  QFETCH(QString, box);
  QFETCH(QString, typed);
  QFETCH(QString, shown);
  QFETCH(int, ups);
  QFETCH(int, downs);
  struct Recorder : zerbin::MachineObserver {
    int positions = 0;
    void positionChanged(int) override { ++positions; }
  } recorder;
  TZerbin& main = program_->main();
  const QString n = box.right(1);
  const bool rotor = box.startsWith(QLatin1String("kr"));
  QSignalSpy up(Child<QToolButton>(&main, qPrintable(rotor ? "kr" + n + "up" : "up" + n)),
                &QToolButton::clicked);
  QSignalSpy down(Child<QToolButton>(&main, qPrintable(rotor ? "kr" + n + "dn" : "dn" + n)),
                  &QToolButton::clicked);
  program_->machine().addObserver(&recorder);
  QVERIFY(TabTo(&main, box));
  QTest::keyClicks(QApplication::focusWidget(), typed);
  program_->machine().removeObserver(&recorder);
  QCOMPARE(Text(&main, qPrintable(box)), shown);
  QCOMPARE(up.count(), ups);
  QCOMPARE(down.count(), downs);
  QCOMPARE(recorder.positions, ups + downs);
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

// A user without a mouse: rotors III V II at D Z C, a message typed key by
// key, CipherAll, the plugboard window opened from LScramble with Q and W
// paired, then more of the message. Only keys reach the windows; the cipher
// pane must hold what a machine of its own gives for the same session.
void KeyboardTest::wholeSessionWithKeysOnly() {
  TZerbin& main = program_->main();
  TLetters& letters = program_->letters();
  struct Step {
    const char* box;
    Qt::Key key;
    int times;
  };
  for (const Step& step : {Step{"letter1", Qt::Key_Up, 3}, Step{"letter2", Qt::Key_Down, 1},
                           Step{"letter3", Qt::Key_Up, 2}, Step{"kr1", Qt::Key_Up, 2},
                           Step{"kr2", Qt::Key_Down, 1}, Step{"kr3", Qt::Key_Up, 1}}) {
    QVERIFY2(TabTo(&main, QLatin1String(step.box)), step.box);
    for (int i = 0; i < step.times; ++i) Key(step.key);
    QCOMPARE(QApplication::focusWidget()->objectName(), QLatin1String(step.box));
  }
  QCOMPARE(Text(&main, "krstatus"), QStringLiteral("ROT. VALID CONF."));
  const QString shown[] = {Text(&main, "kr1"),     Text(&main, "kr2"),     Text(&main, "kr3"),
                           Text(&main, "letter1"), Text(&main, "letter2"), Text(&main, "letter3")};
  QCOMPARE(QStringList(std::begin(shown), std::end(shown)),
           QStringList({"III", "V", "II", "D", "Z", "C"}));

  const QString first = QStringLiteral("Meet at 9. Why?");
  QVERIFY(TabTo(&main, QStringLiteral("ClearText")));
  QTest::keyClicks(QApplication::focusWidget(), first);
  QVERIFY(TabTo(&main, QStringLiteral("CphAll")));
  Key(Qt::Key_Space);

  // The plugboard window is modal: its keys are typed while LScramble's
  // click waits for it to close. The platform makes it the active window,
  // with the focus on its first control.
  bool opened = false;
  QTimer::singleShot(0, this, [&] {
    opened = QApplication::activeModalWidget() == &letters &&
             QTest::qWaitFor([&] { return QApplication::activeWindow() == &letters; }) &&
             QApplication::focusWidget() && QApplication::focusWidget()->window() == &letters;
    if (!opened) {
      letters.reject();
      return;
    }
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("qW"));
    if (TabTo(&letters, QStringLiteral("Confirm"))) Key(Qt::Key_Space);
  });
  QVERIFY(TabTo(&main, QStringLiteral("LScramble")));
  Key(Qt::Key_Space);
  QVERIFY(opened);
  QVERIFY(!letters.isVisible());
  QCOMPARE(Child<QLineEdit>(&letters, "alphabet_edit")->text(),
           QStringLiteral("ABCDEFGHIJKLMNOPWRSTUVQXYZ"));
  // Handing the focus back to the main window is the window manager's part;
  // the offscreen platform leaves it to the test.
  main.activateWindow();
  QVERIFY(QTest::qWaitFor([&] { return QApplication::activeWindow() == &main; }));
  QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("LScramble"));

  const QString second = QStringLiteral(" Go now");
  QVERIFY(TabTo(&main, QStringLiteral("ClearText")));
  QTest::keyClicks(QApplication::focusWidget(), second);

  // The same session on a machine of its own; without the pair it differs.
  const auto session = [&](bool pair) {
    zerbin::Machine machine;
    zerbin::Message message(machine);
    const int types[] = {2, 4, 1};
    const int positions[] = {3, 25, 2};
    for (int slot = 0; slot < zerbin::kSlots; ++slot) {
      machine.setRotorType(slot, types[slot]);
      machine.setPosition(slot, positions[slot]);
    }
    machine.CheckRotors();
    std::string clear;
    const auto type = [&](const QString& text) {
      for (const QChar c : text) {
        const std::optional<char> last =
            clear.empty() ? std::nullopt : std::optional<char>(clear.back());
        clear += message.ClearTextKeyPress(static_cast<char>(c.unicode()), last);
      }
    };
    type(first);
    message.CipherAll(clear);
    if (pair) machine.SwapPair('Q' - 'A', 'W' - 'A');
    type(second);
    return std::pair(QString::fromStdString(clear), QString::fromStdString(message.cipherString()));
  };
  const auto [clear, cipher] = session(true);
  QCOMPARE(PaneText(&main, "ClearText"), clear);
  QCOMPARE(PaneText(&main, "CipherText"), cipher);
  QVERIFY(cipher != session(false).second);
}

QTEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
