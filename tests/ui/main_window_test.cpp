// SPDX-License-Identifier: MIT
// The main window driven as a user drives it: clicks, key presses, the
// clipboard and the Open button.
#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>

#include "core/settings.h"
#include "program_fixture.h"

using zerbin::test::Child;
using zerbin::test::Encipher;
using zerbin::test::PaneText;
using zerbin::test::Program;

namespace {

// Reads a line edit by object name. A missing box gives "<no box>" in place of a null dereference,
// so the QCOMPARE that uses the result fails with a readable value and the test run goes on.
QString Text(const QObject* window, const char* name) {
  const auto* box = Child<QLineEdit>(window, name);
  return box ? box->text() : QStringLiteral("<no box>");
}

// The three position letters run together, left to right, so a start position reads as one word
// such as "AAA" or "ZAD".
QString Positions(const QObject* window) {
  return Text(window, "letter1") + Text(window, "letter2") + Text(window, "letter3");
}

// Rotor names differ in length (I, II, III), so they are joined with spaces; without them "I II"
// and "II I" would look the same.
QString Rotors(const QObject* window) {
  return Text(window, "kr1") + " " + Text(window, "kr2") + " " + Text(window, "kr3");
}

// The Base role is the background a line edit paints behind its text, which is where the window
// shows red or green. The box has to exist, because the pointer is used unchecked.
QColor StatusColour(const QObject* window) {
  return Child<QLineEdit>(window, "krstatus")->palette().color(QPalette::Base);
}

// Rotors II, I, V: a valid choice.
void ChooseValidRotors(Program& program) {
  program.click("kr1up");
  program.click("kr3dn");
}

}  // namespace

// Each test reads the result twice where it can: from the boxes and panes the user sees, and from
// the machine and message behind them. Expected cipher text comes from Encipher, given the rotors,
// the start positions and the clear text, so no cipher letters are written out here.
class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls this before each test function and again before each data row, so a test may
  // count on rotors I I I, positions AAA and empty panes whatever ran earlier. A failed check here
  // makes Qt Test skip the test body.
  void init() {
    program_ = std::make_unique<Program>();
    QVERIFY(program_->exposed);
  }
  // Runs after a test even when a QCOMPARE has returned from it early, so no window or machine
  // state reaches the next test.
  void cleanup() { program_.reset(); }

  // Qt Test runs the private slots in the order they are declared. A slot named with the ending
  // _data fills the table for the slot of the same name, which then runs once per row; rename the
  // two together or the rows are lost.
  void startUpState();
  void controlGeometry_data();
  void controlGeometry();
  void focusOrder();
  void typingWithInvalidRotorsOnlyCapitalises();
  void typingWithValidRotorsEnciphers();
  void backspaceRule_data();
  void backspaceRule();
  void clickInClearPaneWipesBothPanes();
  void clearAllKeepsTheSettings();
  void undoClearBringsTheMessageBack_data();
  void undoClearBringsTheMessageBack();
  void selectorButtons_data();
  void selectorButtons();
  void rotorCheckRunsOncePerChange();
  void cipherAllRoundTripFoldsCodeGroups();
  void copyTakesTheWholeCipherPane();
  void pasteGoesToTheCaretWithoutEnciphering();
  void openReadsTextIntoTheClearPane_data();
  void openReadsTextIntoTheClearPane();
  void openRefusesFiles_data();
  void openRefusesFiles();
  void openCancelledChangesNothing();
  void menuAndModalWindows();
  void settingsTravelThroughTheClipboard();
  void badSettingsLinesChangeNothing_data();
  void badSettingsLinesChangeNothing();
  void toolbarAndFileMenuShareOpenAndSave();
  void fontsAndAboutBox();

 private:
  // Owns the program under test from init() to cleanup(). Pointers to widgets taken from it inside
  // a test must not be kept beyond that test.
  std::unique_ptr<Program> program_;
};

void MainWindowTest::startUpState() {
  TZerbin& main = program_->main();
  QCOMPARE(main.objectName(), QStringLiteral("Zerbin"));
  QCOMPARE(main.windowTitle(), QStringLiteral("Zerbin!"));
  QCOMPARE(main.centralWidget()->size(), QSize(592, 464));
  // Equal minimum and maximum sizes mean that the user cannot resize the window, which the fixed
  // coordinates in controlGeometry_data rely on.
  QCOMPARE(main.minimumSize(), main.maximumSize());
  QCOMPARE(PaneText(&main, "ClearText"), QString());
  QCOMPARE(PaneText(&main, "CipherText"), QString());
  QCOMPARE(Positions(&main), QStringLiteral("AAA"));
  QCOMPARE(Rotors(&main), QStringLiteral("I I I"));
  QCOMPARE(Text(&main, "krstatus"), QStringLiteral("ROT. INVALID CONF."));
  QCOMPARE(StatusColour(&main), QColor(0xFF, 0x00, 0x00));
  QCOMPARE(Child<QStatusBar>(&main, "StatusBar")->currentMessage(), QString());
  QVERIFY(Child<zerbin::ui::TextPane>(&main, "CipherText")->isReadOnly());
  // These boxes change through the arrow buttons or the program, not by typing into them. The box
  // name is passed as the failure message, since the loop would otherwise not say which one
  // failed.
  for (const char* box : {"letter1", "letter2", "letter3", "kr1", "kr2", "kr3", "krstatus"}) {
    QVERIFY2(Child<QLineEdit>(&main, box)->isReadOnly(), box);
  }

  // The secondary windows exist from the start, hidden.
  QCOMPARE(program_->letters().objectName(), QStringLiteral("Letters"));
  QVERIFY(!program_->letters().isVisible());
  QCOMPARE(program_->aboutme().objectName(), QStringLiteral("Aboutme"));
  QVERIFY(!program_->aboutme().isVisible());

  // Expected state of the speed buttons. Cut is the one that is disabled from the start.
  const struct {
    const char* name;
    const char* tip;
    bool enabled;
  } speedButtons[] = {{"OpenBtn", "Open (Ctrl+O)", true}, {"SaveBtn", "Save (Ctrl+S)", true},
                      {"CutBtn", "Cut", false},           {"CopyBtn", "Copy", true},
                      {"PasteBtn", "Paste", true},        {"ExitBtn", "Exit (Ctrl+Q)", true}};
  for (const auto& b : speedButtons) {
    auto* button = Child<QToolButton>(&main, b.name);
    QVERIFY2(button, b.name);
    QCOMPARE(button->toolTip(), QLatin1String(b.tip));
    QCOMPARE(button->isEnabled(), b.enabled);
    // Each picture has an image of its own for the disabled state.
    const QIcon icon = button->icon();
    // The pixmaps are turned into images so that the comparison is made on pixels.
    QVERIFY(icon.pixmap(16, QIcon::Normal).toImage() != icon.pixmap(16, QIcon::Disabled).toImage());
  }

  auto* menu = Child<QMenuBar>(&main, "MainMenu1");
  QVERIFY(menu);
  QCOMPARE(Child<QMenu>(&main, "File1")->title(), QStringLiteral("&File"));
  // The File menu is flattened to one string per entry, text and shortcut together, so a single
  // comparison covers the wording, the keys, the order and the number of entries. A separator
  // becomes "-" and would show up as an extra entry.
  QStringList fileItems;
  for (QAction* item : Child<QMenu>(&main, "File1")->actions()) {
    fileItems << (item->isSeparator()
                      ? QStringLiteral("-")
                      : item->text() + QLatin1Char(' ') + item->shortcut().toString());
  }
  QCOMPARE(fileItems, QStringList({"&Open... Ctrl+O", "&Save... Ctrl+S", "E&xit Ctrl+Q"}));
  QCOMPARE(Child<QMenu>(&main, "Edit1")->title(), QStringLiteral("&Edit"));
  QCOMPARE(Child<QMenu>(&main, "x1")->title(), QStringLiteral("&Info"));
  QCOMPARE(Child<QAction>(&main, "z1")->text(), QStringLiteral("&Autore"));
}

void MainWindowTest::controlGeometry_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QRect>("geometry");
  QTest::addColumn<QString>("caption");
  // Position, size and caption by object name. The values are deliberately exact, including uneven
  // ones: kr1 is at y 160 but kr2 and kr3 are at 156, and kr2up is one pixel right of kr2dn.
  // Lining the controls up in the window means changing the rows too. The caption matters for
  // labels and push buttons; elsewhere it stays empty and is not compared.
  const struct {
    const char* name;
    QRect geometry;
    const char* caption;
  } rows[] = {
      {"SpeedPanel", {0, 0, 592, 30}, ""},
      {"OpenBtn", {7, 2, 25, 25}, ""},
      {"SaveBtn", {31, 2, 25, 25}, ""},
      {"CutBtn", {64, 2, 25, 25}, ""},
      {"CopyBtn", {88, 2, 25, 25}, ""},
      {"PasteBtn", {112, 2, 25, 25}, ""},
      {"ExitBtn", {144, 2, 25, 25}, ""},
      {"Label1", {32, 40, 48, 13}, "Clear Text"},
      {"Label2", {200, 40, 54, 13}, "Cipher Text"},
      {"ClearText", {24, 56, 163, 300}, ""},
      {"CipherText", {192, 56, 163, 300}, ""},
      {"ClearAll", {152, 368, 89, 25}, "ClearAll"},
      {"CphAll", {152, 392, 89, 25}, "CipherAll"},
      {"Bevel1", {368, 56, 65, 59}, ""},
      {"Bevel2", {440, 56, 66, 59}, ""},
      {"Bevel3", {512, 56, 65, 59}, ""},
      {"letter1", {376, 72, 27, 28}, ""},
      {"letter2", {448, 72, 26, 28}, ""},
      {"letter3", {520, 72, 27, 28}, ""},
      {"up1", {408, 64, 20, 20}, ""},
      {"up2", {480, 64, 20, 20}, ""},
      {"up3", {552, 64, 20, 20}, ""},
      {"dn1", {408, 88, 20, 20}, ""},
      {"dn2", {480, 88, 20, 20}, ""},
      {"dn3", {552, 88, 20, 20}, ""},
      {"Label3", {440, 120, 84, 13}, "KEY SELECTION"},
      {"Bevel4", {368, 144, 65, 59}, ""},
      {"Bevel5", {440, 144, 66, 59}, ""},
      {"Bevel6", {512, 144, 66, 59}, ""},
      {"kr1", {376, 160, 27, 28}, ""},
      {"kr2", {449, 156, 26, 28}, ""},
      {"kr3", {519, 156, 26, 28}, ""},
      {"kr1up", {408, 152, 20, 20}, ""},
      {"kr2up", {481, 150, 20, 20}, ""},
      {"kr3up", {551, 150, 20, 20}, ""},
      {"kr1dn", {408, 176, 20, 20}, ""},
      {"kr2dn", {480, 176, 20, 20}, ""},
      {"kr3dn", {552, 176, 20, 20}, ""},
      {"Label4", {424, 208, 109, 13}, "ROTORS SELECTION"},
      {"krstatus", {408, 232, 137, 21}, ""},
      {"LScramble", {432, 272, 89, 25}, "LScramble"},
      {"StatusBar", {0, 444, 592, 20}, ""},
  };
  // The control's name doubles as the row's tag, so a failure names the control and one row can be
  // run alone.
  for (const auto& row : rows) {
    QTest::newRow(row.name) << QString::fromLatin1(row.name) << row.geometry
                            << QString::fromLatin1(row.caption);
  }
}

// Positions are inside the client area (below the menu bar); labels may
// grow to their text where the fallback font is wider.
void MainWindowTest::controlGeometry() {
  QFETCH(QString, name);
  QFETCH(QRect, geometry);
  QFETCH(QString, caption);
  // The search goes through the whole tree below the main window, so a control under the wrong
  // parent is still found here and is caught by the parent check at the end.
  auto* widget = program_->main().findChild<QWidget*>(name);
  QVERIFY(widget);
  // geometry() is relative to the parent widget. For the speed buttons that is SpeedPanel, which
  // itself sits at 0,0, so their numbers read the same in either frame.
  const QRect actual = widget->geometry();
  QCOMPARE(actual.topLeft(), geometry.topLeft());
  QCOMPARE(actual.height(), geometry.height());
  // Labels get a lower bound on the width in place of an exact one; the corner and the height stay
  // exact for them as well.
  if (auto* label = qobject_cast<QLabel*>(widget)) {
    QVERIFY(actual.width() >= geometry.width());
    QCOMPARE(label->text(), caption);
  } else {
    QCOMPARE(actual.width(), geometry.width());
  }
  if (auto* button = qobject_cast<QPushButton*>(widget)) QCOMPARE(button->text(), caption);
  // The ending "Btn" decides which parent is expected: OpenBtn belongs on SpeedPanel, while
  // ClearAll and kr1up belong directly on the central widget. A new control has to follow this
  // naming or the check picks the wrong parent.
  const bool onPanel = name.endsWith(QLatin1String("Btn"));
  QCOMPARE(widget->parentWidget(),
           onPanel ? Child(&program_->main(), "SpeedPanel") : program_->main().centralWidget());
}

// The speed panel heads the order but takes no focus itself.
void MainWindowTest::focusOrder() {
  // The expected order does not follow the layout: LScramble comes first although it sits near the
  // bottom right, and CphAll comes last, well after ClearAll just above it. The arrow buttons are
  // not in the list.
  TZerbin& main = program_->main();
  QCOMPARE(zerbin::test::TabOrder(main.centralWidget(), Child(&main, "SpeedPanel")),
           QStringList({"LScramble", "letter1", "letter2", "letter3", "ClearText", "CipherText",
                        "ClearAll", "kr1", "kr2", "kr3", "krstatus", "CphAll"}));
}

void MainWindowTest::typingWithInvalidRotorsOnlyCapitalises() {
  TZerbin& main = program_->main();
  QTest::keyClicks(Child(&main, "ClearText"), "hello World");
  QCOMPARE(PaneText(&main, "ClearText"), QStringLiteral("HELLO WORLD"));
  QCOMPARE(PaneText(&main, "CipherText"), QString());
  QCOMPARE(Positions(&main), QStringLiteral("AAA"));
}

void MainWindowTest::typingWithValidRotorsEnciphers() {
  TZerbin& main = program_->main();
  ChooseValidRotors(*program_);
  // Moves the middle position from A to B, so the start differs from the default and a window that
  // ignored the position boxes would give other cipher text.
  program_->click("up2");
  QTest::keyClicks(Child(&main, "ClearText"), "a b7");
  QCOMPARE(PaneText(&main, "ClearText"), QStringLiteral("A B7"));
  // 1 + 3 + 1 + 3 machine letters, from positions A B A.
  const QString expected = Encipher({1, 0, 4}, {0, 1, 0}, "A B7");
  QCOMPARE(expected.size(), 8);
  QCOMPARE(PaneText(&main, "CipherText"), expected);
  QCOMPARE(QString::fromStdString(program_->message().cipherString()), expected);
  // Each machine letter moves the third position by one: eight letters take it from A (0) to I
  // (8). That is short of a full turn, and the other two stay at A and B.
  QCOMPARE(Positions(&main), QStringLiteral("ABI"));
}

// The rows differ in what the last character cost the machine: one letter, a three-letter code
// group, or nothing.
void MainWindowTest::backspaceRule_data() {
  QTest::addColumn<bool>("validRotors");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("clearAfter");
  QTest::addColumn<QString>("cipherOf");  // the clear text whose letters stay

  QTest::newRow("after a letter: one step") << true << "AB"
                                            << "A"
                                            << "A";
  // The space was enciphered as three letters, so the third position is at 4 after "A " and has to
  // return to 1, leaving one cipher letter.
  QTest::newRow("after a space: three steps") << true << "A "
                                              << "A"
                                              << "A";
  // Enter adds a line break to the clear pane but no cipher letters. Backspace removes the break
  // and must leave the cipher letter of the A alone.
  QTest::newRow("after Enter: nothing") << true << "A\n"
                                        << "A"
                                        << "A";
  // Nothing was enciphered, so there is nothing to take back; the pane still loses its B.
  QTest::newRow("invalid rotors: nothing") << false << "AB"
                                           << "A"
                                           << "";
}

// The window's part of the Backspace rule: it hands the core the pane's last
// character (a letter, a code character, a line break from Enter), and the
// pane deletes it whatever the core undid. The rule for every kind of
// character is message_test's.
void MainWindowTest::backspaceRule() {
  QFETCH(bool, validRotors);
  QFETCH(QString, typed);
  QFETCH(QString, clearAfter);
  QFETCH(QString, cipherOf);
  TZerbin& main = program_->main();
  if (validRotors) ChooseValidRotors(*program_);
  QWidget* pane = Child(&main, "ClearText");
  for (QChar c : typed) {
    // A line break is sent as the Return key, the way a user makes one; other characters go
    // through keyClicks one at a time.
    if (c == QLatin1Char('\n')) {
      QTest::keyClick(pane, Qt::Key_Return);
    } else {
      QTest::keyClicks(pane, QString(c));
    }
  }
  QTest::keyClick(pane, Qt::Key_Backspace);
  QCOMPARE(PaneText(&main, "ClearText"), clearAfter);
  // With invalid rotors the expected cipher text is empty whatever was typed, so Encipher is
  // called only for the valid choice.
  const QString cipher = validRotors ? Encipher({1, 0, 4}, {0, 0, 0}, cipherOf.toStdString()) : "";
  QCOMPARE(PaneText(&main, "CipherText"), cipher);
  // The third position starts at 0 and moves once per cipher letter, so after a correct undo it
  // equals the number of letters left. This holds while fewer than 26 letters remain, as in these
  // rows.
  QCOMPARE(program_->machine().state().position[2], cipher.size());
}

void MainWindowTest::clickInClearPaneWipesBothPanes() {
  TZerbin& main = program_->main();
  ChooseValidRotors(*program_);
  auto* pane = Child<zerbin::ui::TextPane>(&main, "ClearText");
  QTest::keyClicks(pane, "HI THERE");
  // "HI THERE" is seven letters plus a space of three, ten steps in all, which takes the third
  // position from A to K.
  QCOMPARE(Positions(&main), QStringLiteral("AAK"));

  // The click goes to the viewport, the inner widget of the scrolling pane that receives mouse
  // events over the text.
  QTest::mouseClick(pane->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
  QCOMPARE(PaneText(&main, "ClearText"), QString());
  QCOMPARE(PaneText(&main, "CipherText"), QString());
  // The core's message has to be emptied along with the panes; otherwise the next key would append
  // to letters that are no longer shown.
  QVERIFY(program_->message().cipherString().empty());
  QCOMPARE(Positions(&main), QStringLiteral("AAK"));
  QCOMPARE(Rotors(&main), QStringLiteral("II I V"));

  QTest::keyClicks(pane, "X");
  // A wipe does not rewind the machine, so X is enciphered from position 10 (K) and not from the
  // old start.
  QCOMPARE(PaneText(&main, "CipherText"), Encipher({1, 0, 4}, {0, 0, 10}, "X"));
}

void MainWindowTest::clearAllKeepsTheSettings() {
  TZerbin& main = program_->main();
  ChooseValidRotors(*program_);
  program_->click("dn1");
  QTest::keyClicks(Child(&main, "ClearText"), "ABC");
  program_->click("ClearAll");
  QCOMPARE(PaneText(&main, "ClearText"), QString());
  QCOMPARE(PaneText(&main, "CipherText"), QString());
  // The first position went down from A and wrapped to Z, and three typed letters moved the third
  // from A to D. ClearAll leaves both where they were.
  QCOMPARE(Positions(&main), QStringLiteral("ZAD"));
  QCOMPARE(Text(&main, "krstatus"), QStringLiteral("ROT. VALID CONF."));
}

void MainWindowTest::undoClearBringsTheMessageBack_data() {
  // Both ways of wiping go through the same steps below; the flag picks the first wipe.
  QTest::addColumn<bool>("byClick");
  QTest::newRow("click in the clear pane") << true;
  QTest::newRow("ClearAll") << false;
}

// Ctrl+Z after a wipe brings back both panes and the message; typing on
// enciphers as if there had been no wipe. A click into the emptied pane
// keeps the wipe to take back; a key typed after it ends the chance.
void MainWindowTest::undoClearBringsTheMessageBack() {
  QFETCH(bool, byClick);
  TZerbin& main = program_->main();
  // Qt delivers shortcuts to the active window, so Ctrl+Z would have no effect below if the window
  // were not active yet.
  main.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&main));
  ChooseValidRotors(*program_);
  auto* pane = Child<zerbin::ui::TextPane>(&main, "ClearText");
  auto* undo = Child<QAction>(&main, "UndoClear1");
  QCOMPARE(undo->text(), QStringLiteral("&Undo clear"));
  QCOMPARE(undo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
  // With nothing wiped so far there is nothing to bring back.
  QVERIFY(!undo->isEnabled());
  const auto clickPane = [&] {
    QTest::mouseClick(pane->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
  };

  QTest::keyClicks(pane, "Hi 7");
  // Kept from before the wipe, because the undo has to restore exactly these letters and this
  // position. "Hi 7" makes eight of them: 1 + 1 + 3 + 3.
  const QString cipher = PaneText(&main, "CipherText");
  const QString positions = Positions(&main);
  if (byClick) {
    clickPane();
  } else {
    program_->click("ClearAll");
  }
  QCOMPARE(PaneText(&main, "CipherText"), QString());
  // A click into a pane that is already empty. If it counted as a fresh wipe, the saved message
  // would be replaced by an empty one and the undo below would bring back nothing.
  clickPane();
  QVERIFY(undo->isEnabled());
  // Sent as a key press to the pane and not by triggering the action, so that the shortcut is
  // tested with the focus where a user has it.
  QTest::keyClick(pane, Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(PaneText(&main, "ClearText"), QStringLiteral("HI 7"));
  QCOMPARE(PaneText(&main, "CipherText"), cipher);
  QCOMPARE(Positions(&main), positions);
  // A wipe can be taken back once; after that the item is disabled until the next one.
  QVERIFY(!undo->isEnabled());

  // Backspace takes the 7's code group back, then the message goes on.
  QTest::keyClick(pane, Qt::Key_Backspace);
  QTest::keyClicks(pane, "GO");
  // This matches only if the undo restored the core's message and not just the text. The restored
  // "HI 7" stands at position 8, Backspace returns it to 5, and G and O go on from there as in an
  // unbroken "HI GO".
  QCOMPARE(PaneText(&main, "CipherText"), Encipher({1, 0, 4}, {0, 0, 0}, "HI GO"));

  // The second half: wipe again, type a letter, then press Ctrl+Z. The A and its one cipher letter
  // stay, so the old message is not laid over the new one.
  clickPane();
  QTest::keyClicks(pane, "A");
  QTest::keyClick(pane, Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(PaneText(&main, "ClearText"), QStringLiteral("A"));
  QCOMPARE(PaneText(&main, "CipherText").size(), 1);
}

void MainWindowTest::selectorButtons_data() {
  QTest::addColumn<QStringList>("clicks");
  QTest::addColumn<QString>("positions");
  QTest::addColumn<QString>("rotors");
  QTest::addColumn<bool>("valid");

  QTest::newRow("II I V is valid") << QStringList{"kr1up", "kr3dn"} << "AAA"
                                   << "II I V" << true;
  // Passes through the valid II I V and then leaves it, so the status has to turn back to invalid
  // as well as become valid.
  QTest::newRow("back to II I I is invalid") << QStringList{"kr1up", "kr3dn", "kr3up"} << "AAA"
                                             << "II I I" << false;
  QTest::newRow("II I II is invalid") << QStringList{"kr1up", "kr3up"} << "AAA"
                                      << "II I II" << false;
  // The reverse case: the clicks pass through the invalid II I II and end on a valid choice.
  QTest::newRow("II I III is valid") << QStringList{"kr1up", "kr3up", "kr3up"} << "AAA"
                                     << "II I III" << true;
  QTest::newRow("V wraps to I") << QStringList{"kr2dn", "kr2up", "kr1dn"} << "AAA"
                                << "V I I" << false;
  QTest::newRow("III III V is invalid")
      << QStringList{"kr1up", "kr1up", "kr2up", "kr2up", "kr3dn"} << "AAA"
      << "III III V" << false;
  // The third position goes A, Z, A, B, crossing the end of the alphabet in both directions.
  QTest::newRow("positions wrap both ways")
      << QStringList{"dn1", "up2", "dn3", "up3", "up3"} << "ZBB"
      << "I I I" << false;
  QTest::newRow("positions leave the check alone")
      << QStringList{"kr1dn", "kr2up", "dn1", "up3"} << "ZAB"
      << "V II I" << true;
}

void MainWindowTest::selectorButtons() {
  QFETCH(QStringList, clicks);
  QFETCH(QString, positions);
  QFETCH(QString, rotors);
  QFETCH(bool, valid);
  TZerbin& main = program_->main();
  for (const QString& name : clicks) program_->click(qPrintable(name));
  QCOMPARE(Positions(&main), positions);
  QCOMPARE(Rotors(&main), rotors);
  // The same verdict is read in three places, the text, the colour and the machine's own flag,
  // since they could drift apart.
  QCOMPARE(Text(&main, "krstatus"),
           valid ? QStringLiteral("ROT. VALID CONF.") : QStringLiteral("ROT. INVALID CONF."));
  QCOMPARE(StatusColour(&main), valid ? QColor(0x00, 0xFF, 0x00) : QColor(0xFF, 0x00, 0x00));
  QCOMPARE(program_->machine().state().rotorsValid, valid);
}

// Each arrow click checks the rotors once, after the rotor box shows the new
// rotor; a change of a rotor box's text made any other way checks them too.
void MainWindowTest::rotorCheckRunsOncePerChange() {
  // Writes down the machine's notifications in the order they arrive. The slot is counted from
  // zero, hence the + 1 to match the box names kr1 to kr3.
  struct Recorder : zerbin::MachineObserver {
    QStringList events;
    void rotorChanged(int slot) override { events << QStringLiteral("rotor %1").arg(slot + 1); }
    void rotorsChecked(bool valid) override { events << (valid ? "valid" : "invalid"); }
  } recorder;
  TZerbin& main = program_->main();
  program_->machine().addObserver(&recorder);
  // Runs one action and returns just the events it caused. Clearing first keeps earlier events
  // out, so an extra or repeated check shows up as an extra entry.
  const auto after = [&](const std::function<void()>& action) {
    recorder.events.clear();
    action();
    return recorder.events;
  };

  QCOMPARE(after([&] { program_->click("kr1up"); }), (QStringList{"rotor 1", "invalid"}));
  QCOMPARE(Text(&main, "krstatus"), QStringLiteral("ROT. INVALID CONF."));
  QCOMPARE(after([&] { program_->click("kr3dn"); }), (QStringList{"rotor 3", "valid"}));
  QCOMPARE(Text(&main, "krstatus"), QStringLiteral("ROT. VALID CONF."));
  QCOMPARE(StatusColour(&main), QColor(0x00, 0xFF, 0x00));
  // Setting the text directly brings a check but no "rotor 2" event. II, IV and V are all
  // different, so the verdict stays valid.
  QCOMPARE(after([&] { Child<QLineEdit>(&main, "kr2")->setText(QStringLiteral("IV")); }),
           QStringList{"valid"});
  // The recorder is a local variable and is gone before cleanup() destroys the machine, which must
  // not keep a pointer to it beyond this test.
  program_->machine().removeObserver(&recorder);
}

// Text pasted in is not enciphered until CipherAll; the cipher text pasted
// back and run again from the same start comes out as the clear text in
// capitals with its code groups folded back, and without the characters
// that have no code (the comma, the line break, the euro sign).
void MainWindowTest::cipherAllRoundTripFoldsCodeGroups() {
  TZerbin& main = program_->main();
  QClipboard* clipboard = QGuiApplication::clipboard();
  ChooseValidRotors(*program_);
  clipboard->setText(QStringLiteral("Hello, caf\u00e9 \u20ac 42?\nBye."));
  program_->click("PasteBtn");
  QCOMPARE(PaneText(&main, "CipherText"), QString());
  // Pasting does not move the rotors, so CipherAll below starts from AAA, the same start the way
  // back has to use.
  QCOMPARE(Positions(&main), QStringLiteral("AAA"));

  program_->click("CphAll");
  const QString cipher = PaneText(&main, "CipherText");
  QCOMPARE(cipher, QString::fromStdString(program_->message().cipherString()));
  // The text that comes back has 18 characters, so more than 20 cipher letters shows that some of
  // them grew into code groups.
  QVERIFY(cipher.size() > 20);

  // Copy has to come before ClearAll, which empties the cipher pane.
  program_->click("CopyBtn");
  QCOMPARE(clipboard->text(), cipher);
  program_->click("ClearAll");
  // ClearAll keeps the positions the first run ended on. The cipher undoes itself only from the
  // same start, so the machine is set back to AAA by hand.
  program_->machine().setPositionIndex(0);
  QCOMPARE(Positions(&main), QStringLiteral("AAA"));
  program_->click("PasteBtn");
  QCOMPARE(PaneText(&main, "ClearText"), cipher);
  program_->click("CphAll");
  // The two spaces are right: the accented e and the euro sign are dropped, but the spaces on both
  // sides of the euro sign have codes and survive.
  QCOMPARE(PaneText(&main, "CipherText"), QStringLiteral("HELLO CAF  42?BYE."));
}

void MainWindowTest::copyTakesTheWholeCipherPane() {
  TZerbin& main = program_->main();
  ChooseValidRotors(*program_);
  QTest::keyClicks(Child(&main, "ClearText"), "SECRET");
  auto* cipher = Child<zerbin::ui::TextPane>(&main, "CipherText");
  cipher->setCursorPosition(1);
  // The second argument extends the selection from 1 to 3, so two letters are marked. Copy has to
  // ignore that, take the whole text and leave all of it selected.
  cipher->setCursorPosition(3, true);
  QCOMPARE(cipher->selectedText().size(), 2);
  program_->click("CopyBtn");
  QCOMPARE(QGuiApplication::clipboard()->text(), cipher->text());
  QCOMPARE(cipher->selectedText(), cipher->text());
}

void MainWindowTest::pasteGoesToTheCaretWithoutEnciphering() {
  TZerbin& main = program_->main();
  ChooseValidRotors(*program_);
  QTest::keyClicks(Child(&main, "ClearText"), "ABCD");
  const QString cipher = PaneText(&main, "CipherText");
  auto* pane = Child<zerbin::ui::TextPane>(&main, "ClearText");
  pane->setCursorPosition(1);
  // Marks "BC", which the paste then replaces: "A" + pasted text + "D".
  pane->setCursorPosition(3, true);
  QGuiApplication::clipboard()->setText(QStringLiteral("xy\r\nz"));
  program_->click("PasteBtn");
  // The pasted letters stay in lower case, unlike typed ones, and the CR LF pair has become one
  // line feed.
  QCOMPARE(pane->text(), QStringLiteral("Axy\nzD"));
  QCOMPARE(PaneText(&main, "CipherText"), cipher);
  // Four typed letters took the third position to E; the paste adds no step, so from here the
  // clear pane no longer matches the cipher pane.
  QCOMPARE(Positions(&main), QStringLiteral("AAE"));
}

void MainWindowTest::openReadsTextIntoTheClearPane_data() {
  QTest::addColumn<QByteArray>("content");
  QTest::addColumn<QString>("shown");
  // The literal is split before the "e" because a hex escape takes in every hex digit that
  // follows: unsplit, \x9f and e would be read as one number.
  QTest::newRow("UTF-8") << QByteArray(
                                "Gr\xc3\xbc\xc3\x9f"
                                "e, 1 \xe2\x82\xac\r\nok")
                         << QStringLiteral("Gr\u00fc\u00dfe, 1 \u20ac\nok");
  // The byte E9 followed by a space or by the end of the data is not valid UTF-8, so the file is
  // read as Latin-1, where E9 is an accented e.
  QTest::newRow("Latin-1 where not UTF-8")
      << QByteArray("caf\xe9 ol\xe9") << QStringLiteral("caf\u00e9 ol\u00e9");
  QTest::newRow("empty file") << QByteArray() << QString();

  // With a byte-order mark, the mark says how to read the file.
  const QString wide = QStringLiteral("Gr\u00fc\u00dfe \U0001F600\nok");
  const auto encoded = [&](QStringConverter::Encoding encoding) {
    QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
    return QByteArray(encoder.encode(wide));
  };
  QTest::newRow("UTF-8 with a mark") << encoded(QStringConverter::Utf8) << wide;
  QTest::newRow("UTF-16LE with a mark") << encoded(QStringConverter::Utf16LE) << wide;
  QTest::newRow("UTF-16BE with a mark") << encoded(QStringConverter::Utf16BE) << wide;
  // The UTF-32LE mark, FF FE 00 00, begins with the two bytes of the UTF-16LE mark. A reader that
  // tries the shorter mark first would take this file for UTF-16 and find NUL characters in it.
  QTest::newRow("UTF-32LE with a mark") << encoded(QStringConverter::Utf32LE) << wide;
  QTest::newRow("UTF-32BE with a mark") << encoded(QStringConverter::Utf32BE) << wide;
  QTest::newRow("UTF-16LE mark alone") << QByteArray("\xff\xfe") << QString();
}

void MainWindowTest::openReadsTextIntoTheClearPane() {
  QFETCH(QByteArray, content);
  QFETCH(QString, shown);
  TZerbin& main = program_->main();
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("message.txt"));
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(content);
  // Closed before the button is pressed, so that the bytes are on disk when the window reads the
  // file.
  file.close();

  ChooseValidRotors(*program_);
  QTest::keyClicks(Child(&main, "ClearText"), "OLD");
  const QString cipher = PaneText(&main, "CipherText");
  int asked = 0;
  // Stands in for the file dialog, which would otherwise wait for a user. The counter shows that
  // one press asks once.
  main.setOpenDialog([&](QWidget*) {
    ++asked;
    return path;
  });
  program_->click("OpenBtn");
  QCOMPARE(asked, 1);
  QCOMPARE(PaneText(&main, "ClearText"), shown);
  // Opening replaces the clear text only. The cipher letters of "OLD" and the position D they led
  // to stay, just as with a paste.
  QCOMPARE(PaneText(&main, "CipherText"), cipher);
  QCOMPARE(Positions(&main), QStringLiteral("AAD"));
  QVERIFY(program_->notices.isEmpty());
}

void MainWindowTest::openRefusesFiles_data() {
  QTest::addColumn<QString>("fileName");
  QTest::addColumn<QByteArray>("content");
  // Values up to zero choose the setup too: -1 creates nothing, -2 makes a directory, and 0 writes
  // the content as it is.
  QTest::addColumn<qint64>("size");  // when > 0: a sparse file of that size
  QTest::addColumn<QString>("reason");
  QTest::newRow("missing file") << "missing.txt" << QByteArray() << qint64(-1) << "No such file";
  QTest::newRow("directory") << "folder" << QByteArray() << qint64(-2) << "directory";
  // The length is given because QByteArray would otherwise stop at the first NUL and leave out the
  // very byte under test.
  QTest::newRow("NUL byte") << "binary.dat" << QByteArray("AB\0CD", 5) << qint64(0) << "NUL";
  // Three bytes follow the mark, one short of two UTF-16 units. The literal is split so that the A
  // is not read as part of the hex escape.
  QTest::newRow("UTF-16 mark, odd length") << "odd.txt"
                                           << QByteArray(
                                                  "\xff\xfe"
                                                  "A\0B",
                                                  5)
                                           << qint64(0) << "UTF-16LE";
  // Big-endian after the mark: 00 41 is an A, and 00 00 is a NUL character. The decoding succeeds
  // and the NUL is still refused.
  QTest::newRow("UTF-16 mark, NUL character")
      << "nul16.txt" << QByteArray("\xfe\xff\0A\0\0", 6) << qint64(0) << "NUL";
  // After the UTF-32BE mark comes the value 7F000000, far above 10FFFF, the last code point
  // Unicode has.
  QTest::newRow("UTF-32 mark, beyond Unicode")
      << "big32.txt" << QByteArray("\0\0\xfe\xff\x7f\0\0\0", 8) << qint64(0) << "UTF-32BE";
  // These bytes would be "AB" in UTF-16LE, but without a mark nothing says so, and the NUL bytes
  // get the file refused.
  QTest::newRow("NUL bytes, no mark")
      << "nomark.txt" << QByteArray("A\0B\0", 4) << qint64(0) << "NUL";
  // One byte above the limit, the smallest size that has to be refused.
  QTest::newRow("over 16 MiB") << "huge.txt" << QByteArray() << (TZerbin::kMaxOpenBytes + 1)
                               << "16 MiB";
}

void MainWindowTest::openRefusesFiles() {
  QFETCH(QString, fileName);
  QFETCH(QByteArray, content);
  QFETCH(qint64, size);
  QFETCH(QString, reason);
  QTemporaryDir dir;
  const QString path = dir.filePath(fileName);
  // For -1 neither branch runs, so the path names a file that does not exist.
  if (size == -2) {
    QVERIFY(QDir(dir.path()).mkdir(fileName));
  } else if (size >= 0) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    if (size > 0) QVERIFY(file.resize(size));
  }
  TZerbin& main = program_->main();
  // Text already in the pane, to show that a refused file does not empty or replace it.
  QTest::keyClicks(Child(&main, "ClearText"), "KEEP");
  main.setOpenDialog([&](QWidget*) { return path; });
  program_->click("OpenBtn");
  QCOMPARE(PaneText(&main, "ClearText"), QStringLiteral("KEEP"));
  QCOMPARE(program_->notices.size(), 1);
  // The notice has to name the file in the form the platform uses, and give the reason. The
  // reasons in the table are fragments compared without regard to case, so the wording around them
  // may change.
  QVERIFY2(program_->notices[0].contains(QDir::toNativeSeparators(path)),
           qPrintable(program_->notices[0]));
  QVERIFY2(program_->notices[0].contains(reason, Qt::CaseInsensitive),
           qPrintable(program_->notices[0]));
}

void MainWindowTest::openCancelledChangesNothing() {
  TZerbin& main = program_->main();
  QTest::keyClicks(Child(&main, "ClearText"), "KEEP");
  int asked = 0;
  main.setOpenDialog([&](QWidget*) {
    ++asked;
    // An empty path is how the dialog reports that the user cancelled. It must count as no choice,
    // not as a file that cannot be opened, so no notice appears.
    return QString();
  });
  program_->click("OpenBtn");
  QCOMPARE(asked, 1);
  QCOMPARE(PaneText(&main, "ClearText"), QStringLiteral("KEEP"));
  QVERIFY(program_->notices.isEmpty());
}

// "&Autore" and LScramble show their windows modally and return when they
// close; Exit closes the main window.
void MainWindowTest::menuAndModalWindows() {
  TZerbin& main = program_->main();
  QString shown;
  // Notes which window is modal before closing it. With no modal window it records "nothing", so
  // the comparison fails with a clear value.
  const auto closeModal = [&] {
    QWidget* modal = QApplication::activeModalWidget();
    shown = modal ? modal->objectName() : QStringLiteral("nothing");
    if (modal) modal->close();
  };

  // The timer has to be set before the action is triggered: trigger() does not return until the
  // modal window closes, and the timer fires inside that window's event loop. In the other order
  // the test would wait for ever.
  QTimer::singleShot(0, this, closeModal);
  Child<QAction>(&main, "z1")->trigger();
  QCOMPARE(shown, QStringLiteral("Aboutme"));
  QVERIFY(!program_->aboutme().isVisible());

  // Same arrangement, but this window is closed with its own Confirm button, which shows that the
  // button ends the modal loop.
  QTimer::singleShot(0, this, [&] {
    shown =
        QApplication::activeModalWidget() ? QApplication::activeModalWidget()->objectName() : "";
    QTest::mouseClick(Child(&program_->letters(), "Confirm"), Qt::LeftButton);
  });
  program_->click("LScramble");
  QCOMPARE(shown, QStringLiteral("Letters"));
  QVERIFY(!program_->letters().isVisible());

  // Kept for last, because it closes the main window that the steps above need.
  Child<QAction>(&main, "Exit1")->trigger();
  QVERIFY(!main.isVisible());
}

// Copy settings writes the line zerbin-cli reads; Paste settings applies such
// a line as the arrows and the plugboard window would: every box, the
// rotor check, the plugboard window and what is typed next follow.
void MainWindowTest::settingsTravelThroughTheClipboard() {
  TZerbin& main = program_->main();
  QClipboard* clipboard = QGuiApplication::clipboard();
  ChooseValidRotors(*program_);
  // Three steps up take the first position from A to D, and one down takes the third from A to Z,
  // giving DAZ.
  for (const char* button : {"up1", "up1", "up1", "dn3"}) program_->click(button);
  // Two clicks make one exchange: the first picks A, the second picks B, and the plugboard
  // alphabet then begins with BA.
  program_->letters().LabelClick(0);
  program_->letters().LabelClick(1);
  Child<QAction>(&main, "CopySettings1")->trigger();
  const QString line = QStringLiteral("-r II,I,V -p DAZ -b BACDEFGHIJKLMNOPQRSTUVWXYZ");
  QCOMPARE(clipboard->text(), line);

  // Leading blanks, the program's name, lower-case positions and the line end are all accepted, so
  // a whole command line can be pasted as copied from a terminal.
  clipboard->setText(QStringLiteral("  zerbin-cli -r V,III,IV -p kqz\n"));
  Child<QAction>(&main, "PasteSettings1")->trigger();
  // Comparing with an empty list, and not just asking for its size, makes a failure print the
  // notices.
  QCOMPARE(program_->notices, QStringList());
  QCOMPARE(Rotors(&main), QStringLiteral("V III IV"));
  QCOMPARE(Positions(&main), QStringLiteral("KQZ"));
  QCOMPARE(Text(&main, "krstatus"), QStringLiteral("ROT. VALID CONF."));
  // An option left out takes zerbin-cli's default: here the plain plugboard.
  QCOMPARE(Child<QLineEdit>(&program_->letters(), "alphabet_edit")->text(),
           QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));

  clipboard->setText(line);
  Child<QAction>(&main, "PasteSettings1")->trigger();
  QCOMPARE(Rotors(&main), QStringLiteral("II I V"));
  QCOMPARE(Positions(&main), QStringLiteral("DAZ"));
  QCOMPARE(StatusColour(&main), QColor(0x00, 0xFF, 0x00));
  QCOMPARE(Child<QLineEdit>(&program_->letters(), "alphabet_edit")->text(),
           QStringLiteral("BACDEFGHIJKLMNOPQRSTUVWXYZ"));
  // Copying again has to give the very line that was pasted, so nothing is lost on the way in or
  // out.
  Child<QAction>(&main, "CopySettings1")->trigger();
  QCOMPARE(clipboard->text(), line);
  // The same exchange of A and B built by hand for Encipher, to show that the pasted plugboard
  // changes the cipher and not just the box that displays it.
  zerbin::Alphabet swapped = zerbin::InitialAlphabet();
  std::swap(swapped[0], swapped[1]);
  QTest::keyClicks(Child(&main, "ClearText"), "ABC");
  // DAZ counted from zero is {3, 0, 25}. The third position starts on Z, so these three letters
  // also cross the wrap back to A.
  QCOMPARE(PaneText(&main, "CipherText"), Encipher({1, 0, 4}, {3, 0, 25}, "ABC", &swapped));
  // Typing leaves the Edit menu as it was: one item each, so their keys
  // stay unambiguous.
  QCOMPARE(main.findChildren<QAction*>(QStringLiteral("CopySettings1")).size(), 1);
  QCOMPARE(main.findChildren<QAction*>(QStringLiteral("PasteSettings1")).size(), 1);
}

// A row has one fault each, with a fragment of the message it must cause.
void MainWindowTest::badSettingsLinesChangeNothing_data() {
  QTest::addColumn<QString>("line");
  QTest::addColumn<QString>("why");
  QTest::newRow("three equal rotors") << "-r I,I,I -p AAA"
                                      << "rotor I is chosen twice";
  // The rotors here are valid, so the digit in the positions is the one thing to object to.
  QTest::newRow("a position that is not a letter") << "-r II,I,V -p K1Z"
                                                   << "--positions takes three letters";
  QTest::newRow("an unknown rotor") << "-r II,I,VI"
                                    << "unknown rotor";
  // A appears twice and B is missing; the length of 26 is right, so a check of the length alone
  // would let it pass.
  QTest::newRow("a plugboard that is not a permutation") << "-b AACDEFGHIJKLMNOPQRSTUVWXYZ"
                                                         << "--plugboard is not a permutation";
  QTest::newRow("an option without its value") << "-r II,I,V -p"
                                               << "needs a value";
  QTest::newRow("an option zerbin-cli does not know") << "-g 5"
                                                      << "unknown option";
  QTest::newRow("cipher text, not settings") << "QWERT ZUIOP"
                                             << "unexpected";
  QTest::newRow("nothing") << ""
                           << "no settings";
}

// A line that cannot be read changes nothing, and the message says why in
// zerbin-cli's words.
void MainWindowTest::badSettingsLinesChangeNothing() {
  QFETCH(QString, line);
  QFETCH(QString, why);
  TZerbin& main = program_->main();
  ChooseValidRotors(*program_);
  // Together with the valid rotors this moves the machine away from its defaults, so a failed
  // paste that reset it would be noticed as well as one applied in part.
  program_->click("up2");
  const zerbin::MachineSettings before = program_->machine().settings();
  QGuiApplication::clipboard()->setText(line);
  Child<QAction>(&main, "PasteSettings1")->trigger();
  QCOMPARE(program_->notices.size(), 1);
  QVERIFY2(program_->notices[0].contains(why), qPrintable(program_->notices[0]));
  // Compares the complete settings, which covers the plugboard too; the boxes are then checked
  // separately, as they could change without the machine.
  QVERIFY(program_->machine().settings() == before);
  QCOMPARE(Rotors(&main), QStringLiteral("II I V"));
  QCOMPARE(Positions(&main), QStringLiteral("ABA"));
}

// The toolbar's Open and Save are the File menu's items: one behaviour,
// whichever is pressed, and the keys the tips name press them too.
void MainWindowTest::toolbarAndFileMenuShareOpenAndSave() {
  TZerbin& main = program_->main();
  main.activateWindow();
  // The Ctrl+S below is a shortcut, and those need an active window.
  QVERIFY(QTest::qWaitForWindowActive(&main));
  QStringList asked;
  main.setOpenDialog([&](QWidget*) {
    asked << QStringLiteral("open");
    return QString();
  });
  main.setSaveDialog([&](QWidget*) {
    asked << QStringLiteral("save");
    return QString();
  });
  // The spies show that the toolbar buttons go through the menu actions. A button with a handler
  // of its own would still fill the list of requests, but the action would have fired once and not
  // twice.
  QSignalSpy opened(Child<QAction>(&main, "Open1"), &QAction::triggered);
  QSignalSpy saved(Child<QAction>(&main, "Save1"), &QAction::triggered);
  program_->click("OpenBtn");
  program_->click("SaveBtn");
  Child<QAction>(&main, "Open1")->trigger();
  // Sent to the main window and not to a pane, so the key is seen to work without a particular
  // control having the focus.
  QTest::keyClick(&main, Qt::Key_S, Qt::ControlModifier);
  QCOMPARE(asked, QStringList({"open", "save", "open", "save"}));
  QCOMPARE(opened.count(), 2);
  QCOMPARE(saved.count(), 2);
}

// Fonts keep their names and pixel heights; the names fall back to fonts
// this system has.
void MainWindowTest::fontsAndAboutBox() {
  TZerbin& main = program_->main();
  // font() reports the family that was asked for, even where the system lacks it and draws with
  // another one.
  QCOMPARE(main.font().family(), QStringLiteral("MS Sans Serif"));
  QCOMPARE(main.font().pixelSize(), 11);
  QCOMPARE(Child(&main, "letter1")->font().pixelSize(), 16);
  QCOMPARE(Child(&main, "kr3")->font().family(), QStringLiteral("MS Sans Serif"));
  // Without an entry in Qt's substitution table the choice of a replacement would be left to the
  // system.
  QVERIFY(!QFont::substitutes(QStringLiteral("MS Sans Serif")).isEmpty());
  QVERIFY(!QFont::substitutes(QStringLiteral("Letter Gothic")).isEmpty());
  // QFontInfo describes the font really in use, so this checks that the replacement for the
  // label's font has a fixed pitch.
  QVERIFY(QFontInfo(Child<QLabel>(&program_->letters(), "Label1")->font()).fixedPitch());

  TAboutme& about = program_->aboutme();
  QCOMPARE(about.windowTitle(), QStringLiteral("Aboutme"));
  QCOMPARE(about.size(), QSize(244, 153));
  QCOMPARE(about.minimumSize(), about.maximumSize());
  QCOMPARE(Child(&about, "Panel1")->geometry(), QRect(8, 8, 225, 129));
  // The text is the beginning a label must have. With nullptr the label only has to exist, sit in
  // the right place, use the right font and not be empty.
  const struct {
    const char* name;
    QPoint at;
    const char* text;
  } lines[] = {{"Label1", {8, 8}, "Autore:"},
               {"Label2", {8, 32}, nullptr},
               {"Label5", {8, 48}, "9.III.2000"},
               {"Label3", {8, 64}, "Versione: " ZERBIN_PROJECT_VERSION_SHORT},
               {"Label4", {8, 80}, "e-mail: "}};
  for (const auto& line : lines) {
    // Searched for below Panel1 of this window, since names such as Label1 and Label2 are used in
    // the other windows too.
    auto* label = Child<QLabel>(Child(&about, "Panel1"), line.name);
    QVERIFY2(label, line.name);
    QCOMPARE(label->pos(), line.at);
    QCOMPARE(label->font().family(), QStringLiteral("Letter Gothic"));
    QCOMPARE(label->font().pixelSize(), 13);
    QVERIFY(!label->text().isEmpty());
    // A prefix is enough for most labels, but it would let a longer version number through, so
    // Label3 is compared in full after the loop.
    if (line.text) QVERIFY2(label->text().startsWith(QLatin1String(line.text)), line.name);
  }
  // Major and minor only: "Versione: 1.6", never "Versione: 1.6.0".
  QCOMPARE(Child<QLabel>(Child(&about, "Panel1"), "Label3")->text(),
           QStringLiteral("Versione: " ZERBIN_PROJECT_VERSION_SHORT));
}

// Supplies main() with an application object and the event loop support the tests need. The class
// is declared in a .cpp file, so the moc output has to be included after it, or its slots and
// meta-object would be undefined at link time.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
