// SPDX-License-Identifier: MIT
// zerbin-cli -k against the window: each input is typed into the real clear
// pane as key events and replayed by the built zerbin-cli, and both must end
// with the same cipher text and the same rotor positions.
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>

#include "program_fixture.h"

using zerbin::test::Child;
using zerbin::test::PaneText;
using zerbin::test::Program;

namespace {

// The key a keyboard sends for a character, with the character as its text.
// Key presses go to the pane itself: a real Tab would move the focus on, and
// the Backspace after it would land elsewhere.
void TypeCharacter(QWidget* pane, char32_t c) {
  Qt::Key key = Qt::Key_unknown;
  QString text = QString::fromUcs4(&c, 1);
  switch (c) {
    case U'\b':
      key = Qt::Key_Backspace;
      break;
    case U'\r':
    case U'\n':
      key = Qt::Key_Return;
      text = QStringLiteral("\r");
      break;
    case U'\t':
      key = Qt::Key_Tab;
      break;
    case U'\x1b':
      key = Qt::Key_Escape;
      break;
    case U'\x7f':
      key = Qt::Key_Delete;
      break;
    default:
      // Printable ASCII keys are numbered as their upper-case character.
      if (c >= 0x20 && c < 0x7F) key = static_cast<Qt::Key>(QChar(c).toUpper().unicode());
  }
  QTest::sendKeyEvent(QTest::Click, pane, key, text, Qt::NoModifier);
}

QString Box(const QObject* window, const char* name) {
  return Child<QLineEdit>(window, name)->text();
}

}  // namespace

class CliAgreementTest : public QObject {
  Q_OBJECT

 private slots:
  void keysAgree_data();
  void keysAgree();
};

void CliAgreementTest::keysAgree_data() {
  QTest::addColumn<QByteArray>("keys");  // UTF-8
  QTest::addColumn<QString>("positions");
  QTest::newRow("backspace") << QByteArray("AB\x08") << QStringLiteral("AAB");
  QTest::newRow("escape") << QByteArray("AB\x1b\x08") << QStringLiteral("AAB");
  QTest::newRow("tab") << QByteArray("AB\t\x08") << QStringLiteral("AAB");
  QTest::newRow("delete") << QByteArray("AB\x7f\x08") << QStringLiteral("AAB");
  QTest::newRow("two-byte character") << QByteArray("A\xc3\xa9\x08\x08") << QStringLiteral("AAA");
  QTest::newRow("outside the BMP")
      << QByteArray("A\xf0\x9f\x98\x80\x08\x08") << QStringLiteral("AAA");
  QTest::newRow("line breaks") << QByteArray("AB\r\n\x08\x08\x08") << QStringLiteral("AAB");
  QTest::newRow("code groups") << QByteArray("hi 7.\x08?\x08\x08") << QStringLiteral("AAF");
}

void CliAgreementTest::keysAgree() {
  QFETCH(QByteArray, keys);
  QFETCH(QString, positions);

  Program program;
  QVERIFY(program.exposed);
  // II III I at AAA: the window starts with I I I.
  program.click("kr1up");
  program.click("kr2up");
  program.click("kr2up");
  QCOMPARE(Box(&program.main(), "krstatus"), QStringLiteral("ROT. VALID CONF."));
  auto* pane = Child(&program.main(), "ClearText");
  pane->setFocus();
  for (const char32_t c : QString::fromUtf8(keys).toUcs4()) TypeCharacter(pane, c);
  const QString windowPositions = Box(&program.main(), "letter1") +
                                  Box(&program.main(), "letter2") + Box(&program.main(), "letter3");

  QProcess cli;
  cli.start(QStringLiteral(ZERBIN_CLI_PATH),
            {QStringLiteral("-k"), QStringLiteral("-q"), QStringLiteral("--state"),
             QStringLiteral("-r"), QStringLiteral("II,III,I")});
  QVERIFY(cli.waitForStarted());
  cli.write(keys);
  cli.closeWriteChannel();
  QVERIFY(cli.waitForFinished());
  QCOMPARE(cli.exitCode(), 0);
  const QString cliCipher = QString::fromLatin1(cli.readAllStandardOutput());
  const QString cliState = QString::fromLatin1(cli.readAllStandardError());

  QCOMPARE(cliCipher, PaneText(&program.main(), "CipherText") + QLatin1Char('\n'));
  QCOMPARE(cliState.section(QLatin1Char(' '), 1, 1), windowPositions);
  QCOMPARE(windowPositions, positions);
}

QTEST_MAIN(CliAgreementTest)
#include "cli_agreement_test.moc"
