// SPDX-License-Identifier: MIT
// The built program started without a usable display: one line naming the
// display on standard error, nothing else, and exit status 1.
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

// Runs the program as a child process once for each data row, with a different DISPLAY each time,
// and checks how it fails. Qt Test pairs the test slot with its _data slot by name and builds the
// rows first.
class StartTest : public QObject {
  Q_OBJECT

 private slots:
  void noDisplay_data();
  void noDisplay();
};

void StartTest::noDisplay_data() {
  QTest::addColumn<QString>("display");  // empty: DISPLAY unset
  QTest::addColumn<QString>("named");
  QTest::newRow("not a display name") << "bogus"
                                      << "the X display \"bogus\"";
  QTest::newRow("no server there") << ":987"
                                   << "the X display \":987\"";
  QTest::newRow("DISPLAY unset") << ""
                                 << "DISPLAY is not set";
}

void StartTest::noDisplay() {
  QFETCH(QString, display);
  QFETCH(QString, named);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // Inherited values could steer the child to another display or platform plugin, and DISPLAY must
  // be gone for the empty row.
  for (const char* name : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "DISPLAY"}) {
    env.remove(QLatin1String(name));
  }
  if (!display.isEmpty()) env.insert(QStringLiteral("DISPLAY"), display);
  QProcess zerbin;
  zerbin.setProcessEnvironment(env);
  zerbin.start(QStringLiteral(ZERBIN_PATH), QStringList());
  // A program that opens and stays running fails here after 30 s instead of hanging the test.
  QVERIFY(zerbin.waitForFinished(30000));
  const QString err = QString::fromLocal8Bit(zerbin.readAllStandardError());
  // Checked first, as the exit code means nothing after a crash.
  QCOMPARE(zerbin.exitStatus(), QProcess::NormalExit);
  QCOMPARE(zerbin.exitCode(), 1);
  QCOMPARE(zerbin.readAllStandardOutput(), QByteArray());
  // One newline, found at the very end, makes exactly one complete line.
  QCOMPARE(err.count(QLatin1Char('\n')), 1);
  QVERIFY2(err.endsWith(QLatin1Char('\n')), qPrintable(err));
  QVERIFY2(err.startsWith(QLatin1String("zerbin: cannot open ")), qPrintable(err));
  QVERIFY2(err.contains(named), qPrintable(err));
}

// Needs no display for the test itself.
QTEST_GUILESS_MAIN(StartTest)
#include "start_test.moc"
