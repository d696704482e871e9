// SPDX-License-Identifier: MIT
// The plugboard window: pairing by clicks, Reset, Copy and Paste through the
// clipboard, and the pastes it refuses.
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <memory>

#include "core/plugboard.h"
#include "program_fixture.h"
#include "ui/ClickLabel.h"

using zerbin::test::Child;
using zerbin::test::Encipher;
using zerbin::test::PaneText;
using zerbin::test::Program;

namespace {

// The alphabet without pairs. The letter at place n is what the nth letter of the keyboard
// becomes, so with A and B paired it starts "BA".
const QString kInitial = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");

// What the window shows. The tests compare it apart from InMachine, since the box can differ from
// the machine after a long paste.
QString Shown(const TLetters& letters) {
  return Child<QLineEdit>(&letters, "alphabet_edit")->text();
}

// What the machine enciphers with. The length 26 is given, so the letters need no terminating
// null, and fromLatin1 copies them into the QString.
QString InMachine(Program& program) {
  return QString::fromLatin1(zerbin::Letters(program.machine().alphabet()).data(), 26);
}

// The letters whose labels are lime, as a string.
QString Lime(const TLetters& letters) {
  QString lime;
  // Goes through the labels by number, so the result is in alphabetical order whatever the order
  // of the picks: clicking A, Z, M, N gives "AMNZ".
  for (int n = 1; n <= 26; ++n) {
    auto* label = Child<QLabel>(&letters, qPrintable(QStringLiteral("Label%1").arg(n)));
    if (label->palette().color(QPalette::Window) == QColor(0x00, 0xFF, 0x00)) lime += label->text();
  }
  return lime;
}

}  // namespace

// Each test, and each data row, runs between init and cleanup with a Program of its own. Pairs,
// colours, a waiting pick and notices therefore never pass from one row to the next. The clipboard
// belongs to the application and does carry over, so a test sets it before it pastes.
class LettersTest : public QObject {
  Q_OBJECT

 private slots:
  // Shows the window directly, not through the main window's button, so no modal loop blocks the
  // test and it can go on clicking. If a check here fails, Qt Test skips the test function.
  void init() {
    program_ = std::make_unique<Program>();
    QVERIFY(program_->exposed);
    letters().show();
    QVERIFY(QTest::qWaitForWindowExposed(&letters()));
  }
  void cleanup() { program_.reset(); }

  void windowAndControls();
  void pairing_data();
  void pairing();
  void pendingPickSurvivesClosingAndReset();
  void pairsTakeEffectOnTheNextLetter();
  void copyThenPasteKeepsTheAlphabet();
  void pasteTakesTheFirst26Letters_data();
  void pasteTakesTheFirst26Letters();
  void refusedPastes_data();
  void refusedPastes();
  void shownModallyFromTheMainWindow();
  void letterKeysPickLikeClicks_data();
  void letterKeysPickLikeClicks();
  void clipboardKeysPressTheButtons_data();
  void clipboardKeysPressTheButtons();

 private:
  TLetters& letters() { return program_->letters(); }
  // Takes a capital A to Z and finds its label by number: 'C' is 67 - 65 + 1 = 3, so Label3. A
  // failed QVERIFY in here returns from this helper alone; the calling test goes on, though it is
  // marked as failed.
  void clickLetter(QChar letter) {
    const int n = letter.unicode() - u'A' + 1;
    auto* label = Child<QLabel>(&letters(), qPrintable(QStringLiteral("Label%1").arg(n)));
    QVERIFY(label);
    QTest::mouseClick(label, Qt::LeftButton);
  }
  void clickButton(const char* name) { QTest::mouseClick(Child(&letters(), name), Qt::LeftButton); }
  // Makes the window active and moves the focus to `name` with Tab, as the
  // keyboard does; the focus stays in the window until it is closed.
  void tabTo(const QString& name) {
    letters().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&letters()));
    // The focus is checked before each Tab, so a widget that has it already gets no key. Eight
    // rounds are more than enough for the three stops in the tab order, and they keep a missing
    // name from looping for ever.
    for (int i = 0; i < 8; ++i) {
      QWidget* focus = QApplication::focusWidget();
      QVERIFY(focus);
      if (focus->objectName() == name) return;
      QTest::keyClick(focus, Qt::Key_Tab);
    }
    QFAIL(qPrintable(QLatin1String("Tab never reaches ") + name));
  }

  // Owns everything the helpers read: letters() and InMachine go through it, so a reference taken
  // from them ends with cleanup.
  std::unique_ptr<Program> program_;
};

void LettersTest::windowAndControls() {
  QCOMPARE(letters().windowTitle(), QStringLiteral("Letters"));
  QCOMPARE(letters().size(), QSize(430, 178));
  // Equal minimum and maximum sizes mean that the user cannot resize the window, which the fixed
  // positions below rely on.
  QCOMPARE(letters().minimumSize(), letters().maximumSize());
  QCOMPARE(Shown(letters()), kInitial);
  QVERIFY(Child<QLineEdit>(&letters(), "alphabet_edit")->isReadOnly());
  for (int n = 1; n <= 26; ++n) {
    auto* label = Child<QLabel>(&letters(), qPrintable(QStringLiteral("Label%1").arg(n)));
    QVERIFY(label);
    QCOMPARE(label->text(), QString(QChar(u'A' + n - 1)));
    // Labels are 12 wide and 16 apart: Label1 starts at 8 and Label26 at 8 + 16 * 25 = 408, ending
    // at 420 in a window 430 wide.
    QCOMPARE(label->geometry(), QRect(8 + 16 * (n - 1), 32, 12, 20));
    // Yellow is the colour of a letter not yet picked; Lime() looks for the one that replaces it.
    QCOMPARE(label->palette().color(QPalette::Window), QColor(0xFF, 0xFF, 0x00));
    QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::blue));
    QCOMPARE(label->font().pixelSize(), 16);
    QVERIFY(label->font().bold());
  }
  QCOMPARE(Child<QLabel>(&letters(), "Label27")->text(),
           QStringLiteral("Choose couples to scramble"));
  QCOMPARE(Child<QLabel>(&letters(), "Label28")->text(), QStringLiteral("Scrambled alphabet"));
  QCOMPARE(Child(&letters(), "alphabet_edit")->geometry(), QRect(64, 88, 297, 28));
  QCOMPARE(Child(&letters(), "Confirm")->geometry(), QRect(64, 128, 89, 33));
  QCOMPARE(Child(&letters(), "Reset")->geometry(), QRect(280, 128, 81, 33));
  QCOMPARE(Child(&letters(), "PasteButton")->geometry(), QRect(192, 128, 25, 25));
  QCOMPARE(Child(&letters(), "CopyButton")->geometry(), QRect(216, 128, 25, 25));
  QCOMPARE(Child(&letters(), "PasteButton")->toolTip(), QStringLiteral("PasteFmCB"));
  QCOMPARE(Child(&letters(), "CopyButton")->toolTip(), QStringLiteral("CopyToCB"));
  // The Paste and Copy buttons are not tab stops. The keyboard reaches them through the keys
  // tested in clipboardKeysPressTheButtons.
  QCOMPARE(zerbin::test::TabOrder(&letters(), &letters()),
           QStringList({"alphabet_edit", "Confirm", "Reset"}));
}

// "lime" lists the picked letters in alphabetical order, as Lime() returns them, not in the order
// of the clicks.
void LettersTest::pairing_data() {
  QTest::addColumn<QString>("clicks");
  QTest::addColumn<QString>("alphabet");
  QTest::addColumn<QString>("lime");
  QTest::newRow("A B swaps") << "AB"
                             << "BACDEFGHIJKLMNOPQRSTUVWXYZ"
                             << "AB";
  // The second A completes a pair of A with itself: the alphabet stays, but the label is lime. The
  // next row shows that no pick is left waiting, because B then pairs with C and not with A.
  QTest::newRow("A A changes nothing") << "AA" << kInitial << "A";
  QTest::newRow("A A then B C") << "AABC"
                                << "ACBDEFGHIJKLMNOPQRSTUVWXYZ"
                                << "ABC";
  // A pair swaps two places, not two letters. After A B the alphabet starts "BAC"; B C then swaps
  // the second and third places, giving "BCA". Swapping the letters B and C would give "CAB".
  QTest::newRow("A B then B C chains") << "ABBC"
                                       << "BCADEFGHIJKLMNOPQRSTUVWXYZ"
                                       << "ABC";
  QTest::newRow("one pick waits") << "Q" << kInitial << "Q";
  QTest::newRow("two pairs") << "AZMN"
                             << "ZBCDEFGHIJKLNMOPQRSTUVWXYA"
                             << "AMNZ";
}

void LettersTest::pairing() {
  QFETCH(QString, clicks);
  QFETCH(QString, alphabet);
  QFETCH(QString, lime);
  for (QChar c : clicks) clickLetter(c);
  QCOMPARE(Shown(letters()), alphabet);
  QCOMPARE(InMachine(*program_), alphabet);
  QCOMPARE(Lime(letters()), lime);

  // Runs after each row, so Reset is tried after a single waiting pick as well as after finished
  // pairs.
  clickButton("Reset");
  QCOMPARE(Shown(letters()), kInitial);
  QCOMPARE(InMachine(*program_), kInitial);
  QCOMPARE(Lime(letters()), QString());
}

// The waiting first pick outlives both Confirm and Reset. Each half picks one letter, presses a
// button, then picks a second letter and expects the two to be paired.
void LettersTest::pendingPickSurvivesClosingAndReset() {
  clickLetter(QLatin1Char('A'));
  clickButton("Confirm");
  QVERIFY(!letters().isVisible());
  letters().show();
  clickLetter(QLatin1Char('B'));
  QCOMPARE(Shown(letters()), QStringLiteral("BACDEFGHIJKLMNOPQRSTUVWXYZ"));

  clickLetter(QLatin1Char('D'));
  clickButton("Reset");
  // Reset takes D's colour away but not the pick itself. F then pairs with it, which gives
  // "ABCFED" at the start.
  QCOMPARE(Lime(letters()), QString());
  QCOMPARE(Shown(letters()), kInitial);
  clickLetter(QLatin1Char('F'));
  QCOMPARE(Shown(letters()), QStringLiteral("ABCFEDGHIJKLMNOPQRSTUVWXYZ"));
}

void LettersTest::pairsTakeEffectOnTheNextLetter() {
  TZerbin& main = program_->main();
  program_->click("kr1up");
  program_->click("kr3dn");
  QTest::keyClicks(Child(&main, "ClearText"), "AB");
  clickLetter(QLatin1Char('A'));
  clickLetter(QLatin1Char('C'));
  QTest::keyClicks(Child(&main, "ClearText"), "AB");

  // The same swap as the clicks on A and C, made by hand on places 0 and 2, so that the expected
  // text does not depend on the window.
  zerbin::Alphabet swapped = zerbin::InitialAlphabet();
  std::swap(swapped[0], swapped[2]);
  const QString before = Encipher({1, 0, 4}, {0, 0, 0}, "AB");
  // Starts at {0, 0, 2} because the two letters typed before the pairing have already moved the
  // right rotor two steps.
  const QString after = Encipher({1, 0, 4}, {0, 0, 2}, "AB", &swapped);
  // Guards the comparison below: if the swap made no difference to these two letters, the test
  // would pass even with the pair ignored.
  QVERIFY(after != Encipher({1, 0, 4}, {0, 0, 2}, "AB"));
  QCOMPARE(PaneText(&main, "CipherText"), before + after);
}

void LettersTest::copyThenPasteKeepsTheAlphabet() {
  clickLetter(QLatin1Char('K'));
  clickLetter(QLatin1Char('P'));
  const QString alphabet = Shown(letters());
  clickButton("CopyButton");
  QCOMPARE(QGuiApplication::clipboard()->text(), alphabet);
  clickButton("PasteButton");
  QCOMPARE(Shown(letters()), alphabet);
  QCOMPARE(InMachine(*program_), alphabet);
  QVERIFY(program_->notices.isEmpty());
  // A paste leaves the colours as the clicks set them.
  QCOMPARE(Lime(letters()), QStringLiteral("KP"));
}

void LettersTest::pasteTakesTheFirst26Letters_data() {
  QTest::addColumn<QString>("pasted");
  QTest::addColumn<int>("kept");  // characters the box shows and Copy gives back
  const QString alphabet = QStringLiteral("QWERTYUIOPASDFGHJKLZXCVBNM");
  // Fills up with lower-case x, which would be refused among the first 26 characters. The rows
  // thus also show that what follows the alphabet is not checked.
  const auto longer = [&](int length) {
    return alphabet + QString(length - alphabet.size(), QLatin1Char('x'));
  };
  // 26 letters and the 9 characters of " and more" make 35.
  QTest::newRow("a few more") << alphabet + QStringLiteral(" and more") << 35;
  QTest::newRow("as many as the box keeps") << longer(TLetters::kPasteKept) << TLetters::kPasteKept;
  // The shortest paste that the box cuts, and so the first that brings a notice.
  QTest::newRow("one more") << longer(TLetters::kPasteKept + 1) << TLetters::kPasteKept;
  QTest::newRow("1 MiB") << longer(1 << 20) << TLetters::kPasteKept;
}

// The box keeps showing what it kept of a paste until the alphabet changes
// again, and Copy gives that back; when it kept less than the clipboard
// held, it says so.
void LettersTest::pasteTakesTheFirst26Letters() {
  QFETCH(QString, pasted);
  QFETCH(int, kept);
  QGuiApplication::clipboard()->setText(pasted);
  clickButton("PasteButton");
  QCOMPARE(InMachine(*program_), pasted.left(26));
  QCOMPARE(Shown(letters()), pasted.left(kept));
  if (kept == pasted.size()) {
    QVERIFY2(program_->notices.isEmpty(), qPrintable(program_->notices.join('|')));
  } else {
    QCOMPARE(program_->notices.size(), 1);
    // The numbers go through QLocale as the notice's do, since a locale may group digits, as in
    // 1,048,576.
    const QString expected = QStringLiteral("holds %1 characters: the box keeps the first %2")
                                 .arg(QLocale().toString(pasted.size()), QLocale().toString(kept));
    QVERIFY2(program_->notices[0].contains(expected), qPrintable(program_->notices[0]));
  }
  // Emptied first, so that the text found after the click can only have come from the Copy button.
  QGuiApplication::clipboard()->clear();
  clickButton("CopyButton");
  QCOMPARE(QGuiApplication::clipboard()->text(), pasted.left(kept));
  clickLetter(QLatin1Char('A'));  // swaps the first two elements
  clickLetter(QLatin1Char('B'));
  // The labels stand for places: A and B swap Q and W, the first two letters of the pasted
  // alphabet, and leave the letters A and B where they are. The box is back to 26 letters.
  QCOMPARE(Shown(letters()), QStringLiteral("WQERTYUIOPASDFGHJKLZXCVBNM"));
}

void LettersTest::refusedPastes_data() {
  QTest::addColumn<QString>("pasted");
  QTest::newRow("shorter than 26") << "BADCFE";
  QTest::newRow("empty") << "";
  QTest::newRow("lower case") << "bacdefghijklmnopqrstuvwxyz";
  // Right in length and all capitals, but A is there twice and B is missing, so it is no
  // rearrangement of the alphabet.
  QTest::newRow("a letter twice") << "AACDEFGHIJKLMNOPQRSTUVWXYZ";
  QTest::newRow("a digit") << "1BCDEFGHIJKLMNOPQRSTUVWXYZ";
  QTest::newRow("outside ASCII") << QStringLiteral("\u00c4BCDEFGHIJKLMNOPQRSTUVWXYZ");
  // 27 characters, of which the first 26 are the space and A to Y. The whole alphabet is there one
  // place later, but a paste does not search for it.
  QTest::newRow("good letters too late") << " ABCDEFGHIJKLMNOPQRSTUVWXYZ";
}

// A refused text never reaches the machine; the box shows the alphabet again.
void LettersTest::refusedPastes() {
  QFETCH(QString, pasted);
  // Pairs A and B first, so that keeping the present alphabet can be told from going back to the
  // initial one.
  clickLetter(QLatin1Char('A'));
  clickLetter(QLatin1Char('B'));
  const QString alphabet = QStringLiteral("BACDEFGHIJKLMNOPQRSTUVWXYZ");
  QGuiApplication::clipboard()->setText(pasted);
  clickButton("PasteButton");
  QCOMPARE(InMachine(*program_), alphabet);
  QCOMPARE(Shown(letters()), alphabet);
  QCOMPARE(Lime(letters()), QStringLiteral("AB"));
  QCOMPARE(program_->notices.size(), 1);
  QVERIFY2(program_->notices[0].contains(alphabet), qPrintable(program_->notices[0]));
}

void LettersTest::shownModallyFromTheMainWindow() {
  // init has already shown the window, and it must be closed for the button to open it modally.
  letters().hide();
  bool modal = false;
  // Set before the click on LScramble, which does not return while the modal window is open. The
  // timer fires inside that window's event loop, and its click on Confirm ends the loop. The
  // result is kept in `modal` and checked afterwards, since a QVERIFY in the lambda would return
  // from the lambda alone.
  QTimer::singleShot(0, this, [&] {
    modal = QApplication::activeModalWidget() == &letters();
    clickLetter(QLatin1Char('C'));
    clickLetter(QLatin1Char('E'));
    clickButton("Confirm");
  });
  program_->click("LScramble");
  QVERIFY(modal);
  QVERIFY(!letters().isVisible());
  QCOMPARE(InMachine(*program_), QStringLiteral("ABEDCFGHIJKLMNOPQRSTUVWXYZ"));
}

void LettersTest::letterKeysPickLikeClicks_data() {
  QTest::addColumn<QString>("focus");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("alphabet");
  QTest::addColumn<QString>("lime");
  // The three tab stops: a read-only text box and two buttons, which treat a letter key
  // differently when left to themselves.
  for (const char* focus : {"alphabet_edit", "Confirm", "Reset"}) {
    QTest::addRow("%s: a b", focus) << focus << "ab"
                                    << "BACDEFGHIJKLMNOPQRSTUVWXYZ"
                                    << "AB";
    QTest::addRow("%s: Z then m", focus) << focus << "Zm"
                                         << "ABCDEFGHIJKLZNOPQRSTUVWXYM"
                                         << "MZ";
  }
  QTest::newRow("one key waits for its pair") << "Reset"
                                              << "q" << kInitial << "Q";
  QTest::newRow("A B then B C chains") << "alphabet_edit"
                                       << "aBbC"
                                       << "BCADEFGHIJKLMNOPQRSTUVWXYZ"
                                       << "ABC";
}

// A letter key, in either case and wherever the focus is, is a click on the
// letter's label: each label reports exactly one click per key, and the
// pairs and colours come out as the clicks give them.
void LettersTest::letterKeysPickLikeClicks() {
  QFETCH(QString, focus);
  QFETCH(QString, typed);
  QFETCH(QString, alphabet);
  QFETCH(QString, lime);
  tabTo(focus);
  // A QSignalSpy cannot be copied, so the vector holds pointers. spies[n] watches Label n + 1.
  std::vector<std::unique_ptr<QSignalSpy>> spies;
  for (int n = 1; n <= 26; ++n) {
    auto* label =
        Child<zerbin::ui::ClickLabel>(&letters(), qPrintable(QStringLiteral("Label%1").arg(n)));
    QVERIFY(label);
    spies.push_back(std::make_unique<QSignalSpy>(label, &zerbin::ui::ClickLabel::clicked));
  }
  QTest::keyClicks(QApplication::focusWidget(), typed);
  for (int n = 0; n < 26; ++n) {
    const QChar letter(u'A' + n);
    // All 26 labels are checked, so a click on a wrong letter fails too. For "aBbC" the counts are
    // 1 for A, 2 for B, 1 for C and 0 for the rest.
    QCOMPARE(spies[n]->count(), typed.count(letter, Qt::CaseInsensitive));
  }
  QCOMPARE(Shown(letters()), alphabet);
  QCOMPARE(InMachine(*program_), alphabet);
  QCOMPARE(Lime(letters()), lime);
  // The keys neither move the focus nor press the focused button: with the focus on Confirm, the
  // window stays open.
  QCOMPARE(QApplication::focusWidget()->objectName(), focus);
  QVERIFY(letters().isVisible());
}

void LettersTest::clipboardKeysPressTheButtons_data() {
  QTest::addColumn<QString>("focus");
  QTest::addColumn<QKeyCombination>("key");
  QTest::addColumn<QString>("button");
  for (const char* focus : {"alphabet_edit", "Confirm", "Reset"}) {
    QTest::addRow("%s: Ctrl+C", focus) << focus << (Qt::CTRL | Qt::Key_C) << "CopyButton";
    QTest::addRow("%s: Ctrl+V", focus) << focus << (Qt::CTRL | Qt::Key_V) << "PasteButton";
    QTest::addRow("%s: Shift+Insert", focus)
        << focus << (Qt::SHIFT | Qt::Key_Insert) << "PasteButton";
  }
}

// The copy key copies the whole alphabet, even with only part of the box
// selected; the paste keys take a new alphabet from the clipboard. Both go
// through the buttons, which report their clicks.
void LettersTest::clipboardKeysPressTheButtons() {
  QFETCH(QString, focus);
  QFETCH(QKeyCombination, key);
  QFETCH(QString, button);
  // Makes the present alphabet differ from both the initial one and the one on the clipboard, so
  // each outcome below can be told apart.
  clickLetter(QLatin1Char('A'));
  clickLetter(QLatin1Char('B'));
  const QString before = Shown(letters());
  const QString pasted = QStringLiteral("QWERTYUIOPASDFGHJKLZXCVBNM");
  QGuiApplication::clipboard()->setText(pasted);
  // Selects "CDE", three characters from index 2. The text box's own copy would put just these on
  // the clipboard.
  Child<QLineEdit>(&letters(), "alphabet_edit")->setSelection(2, 3);
  tabTo(focus);
  QSignalSpy copied(Child<QToolButton>(&letters(), "CopyButton"), &QToolButton::clicked);
  QSignalSpy pastedClicks(Child<QToolButton>(&letters(), "PasteButton"), &QToolButton::clicked);

  QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());
  const bool copy = button == QLatin1String("CopyButton");
  // One click on the expected button and none on the other, so a key handled twice or by the text
  // box itself fails here.
  QCOMPARE(copied.count(), copy ? 1 : 0);
  QCOMPARE(pastedClicks.count(), copy ? 0 : 1);
  // Copying replaces the clipboard and leaves the machine alone; pasting does the reverse.
  QCOMPARE(QGuiApplication::clipboard()->text(), copy ? before : pasted);
  QCOMPARE(InMachine(*program_), copy ? before : pasted);
  QCOMPARE(Shown(letters()), copy ? before : pasted);
  QCOMPARE(Lime(letters()), QStringLiteral("AB"));
  QVERIFY(program_->notices.isEmpty());
}

QTEST_MAIN(LettersTest)
#include "letters_test.moc"
