// SPDX-License-Identifier: MIT
// Save: the cipher pane written to a file through the save dialog's seam,
// all or nothing.
#include <unistd.h>

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>

#include "failing_disk.h"
#include "program_fixture.h"

using zerbin::test::Child;
using zerbin::test::Contents;
using zerbin::test::FileSizeLimit;
using zerbin::test::FullDisk;
using zerbin::test::PaneText;
using zerbin::test::Program;
using zerbin::test::Write;

namespace {

// The files in `dir`, so that a temporary file left behind shows.
QStringList Files(const QString& dir) {
  return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

}  // namespace

class SaveTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    program_ = std::make_unique<Program>();
    QVERIFY(program_->exposed);
    asked_ = 0;
    program_->click("kr1up");  // rotors II I V
    program_->click("kr3dn");
  }
  void cleanup() { program_.reset(); }

  void savesTheCipherPaneOverTheOldFile();
  void cancelledWritesNothing();
  void refusedFolders_data();
  void refusedFolders();
  void failureMidWriteKeepsTheOldFile();
  void saves_data();
  void saves();

 private:
  // Types `clear` into the clear pane and answers the next save dialogs with
  // `path`; returns the cipher pane.
  QString prepare(const char* clear, const QString& path) {
    QTest::keyClicks(Child(&program_->main(), "ClearText"), clear);
    program_->main().setSaveDialog([this, path](QWidget*) {
      ++asked_;
      return path;
    });
    return PaneText(&program_->main(), "CipherText");
  }

  std::unique_ptr<Program> program_;
  int asked_ = 0;
};

void SaveTest::savesTheCipherPaneOverTheOldFile() {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("cipher.txt"));
  Write(path, "an older and longer cipher text than the new one");
  const QString cipher = prepare("attack at dawn.", path);
  QVERIFY(!cipher.isEmpty());

  program_->click("SaveBtn");
  QCOMPARE(asked_, 1);
  QCOMPARE(Contents(path), cipher.toLatin1());
  QVERIFY2(program_->notices.isEmpty(), qPrintable(program_->notices.join('|')));
  QCOMPARE(Files(dir.path()), QStringList{QStringLiteral("cipher.txt")});

  // Ctrl+S does the same from anywhere in the window.
  QTest::keyClicks(Child(&program_->main(), "ClearText"), "X");
  QTest::keyClick(&program_->main(), Qt::Key_S, Qt::ControlModifier);
  QCOMPARE(asked_, 2);
  QCOMPARE(Contents(path), PaneText(&program_->main(), "CipherText").toLatin1());
}

void SaveTest::cancelledWritesNothing() {
  QTemporaryDir dir;
  prepare("ABC", QString());
  program_->click("SaveBtn");
  QCOMPARE(asked_, 1);
  QVERIFY(Files(dir.path()).isEmpty());
  QVERIFY(program_->notices.isEmpty());
}

void SaveTest::refusedFolders_data() {
  QTest::addColumn<QString>("folder");  // "read-only", or a path under the temporary folder
  QTest::newRow("read-only folder") << "read-only";
  QTest::newRow("missing folder") << "missing/deeper";
  QTest::newRow("a file as folder") << "plain.txt";
}

void SaveTest::refusedFolders() {
  QFETCH(QString, folder);
  QTemporaryDir dir;
  Write(dir.filePath(QStringLiteral("plain.txt")), "a file");
  QString path;
  if (folder == QLatin1String("read-only")) {
    // Root writes into any folder its mode forbids; /proc takes no new files.
    if (geteuid() == 0) {
      path = QStringLiteral("/proc/zerbin-cipher.txt");
    } else {
      const QString locked = dir.filePath(QStringLiteral("locked"));
      QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("locked")));
      QVERIFY(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner));
      path = locked + QStringLiteral("/cipher.txt");
    }
  } else {
    path = dir.filePath(folder + QStringLiteral("/cipher.txt"));
  }
  prepare("SECRET", path);
  program_->click("SaveBtn");
  QVERIFY(!QFile::exists(path));
  QCOMPARE(program_->notices.size(), 1);
  const QString notice = program_->notices[0];
  QVERIFY2(notice.contains(QDir::toNativeSeparators(path)), qPrintable(notice));
  // The reason follows the file name: more than the bare heading.
  QVERIFY2(notice.section(QLatin1Char('\n'), 1).size() > 3, qPrintable(notice));
}

// A write that fails part of the way leaves the old file as it was and no
// temporary file beside it.
void SaveTest::failureMidWriteKeepsTheOldFile() {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("cipher.txt"));
  const QByteArray old("the cipher text saved before");
  Write(path, old);
  QGuiApplication::clipboard()->setText(QString(200000, QLatin1Char('K')));
  prepare("", path);
  program_->click("PasteBtn");
  program_->click("CphAll");
  QVERIFY(PaneText(&program_->main(), "CipherText").size() > 128 * 1024);
  {
    const FileSizeLimit limit(64 * 1024);
    QVERIFY(limit.ok());
    program_->click("SaveBtn");
  }
  QCOMPARE(asked_, 1);
  QCOMPARE(Contents(path), old);
  QCOMPARE(Files(dir.path()), QStringList{QStringLiteral("cipher.txt")});
  QCOMPARE(program_->notices.size(), 1);
  QVERIFY2(program_->notices[0].contains(QDir::toNativeSeparators(path)),
           qPrintable(program_->notices[0]));
  QVERIFY2(program_->notices[0].contains(QLatin1String("too large"), Qt::CaseInsensitive),
           qPrintable(program_->notices[0]));
}

// Every save either writes the whole cipher text or leaves the target as it
// was (absent, or its old bytes) and says why. An empty file is never a
// successful save: the cipher text here is never empty.
void SaveTest::saves_data() {
  QTest::addColumn<bool>("existing");   // the target holds an older file
  QTest::addColumn<QString>("disk");    // "good", "full" (tmpfs) or "size limit"
  QTest::addColumn<int>("length");      // of the clear text; 0 for the short sentence
  QTest::addColumn<QString>("reason");  // in the notice when the save fails

  const QString noSpace = QString::fromLocal8Bit(std::strerror(ENOSPC));
  const QString tooLarge = QString::fromLocal8Bit(std::strerror(EFBIG));
  for (const bool existing : {false, true}) {
    const char* target = existing ? "existing file" : "new file";
    QTest::addRow("%s, good disk", target) << existing << "good" << 0 << QString();
    QTest::addRow("%s, good disk, 1 MiB", target) << existing << "good" << (1 << 20) << QString();
    QTest::addRow("%s, full disk", target) << existing << "full" << 0 << noSpace;
    QTest::addRow("%s, full disk, 1 MiB", target) << existing << "full" << (1 << 20) << noSpace;
    // No file may grow at all: a device that refuses the first byte, on any
    // machine, mount or not.
    QTest::addRow("%s, size limit", target) << existing << "size limit" << 0 << tooLarge;
  }
}

void SaveTest::saves() {
  QFETCH(bool, existing);
  QFETCH(QString, disk);
  QFETCH(int, length);
  QFETCH(QString, reason);

  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  std::optional<FullDisk> full;
  if (disk == QLatin1String("full")) {
    full.emplace(dir.path());
    if (!full->error.isEmpty()) QSKIP(qPrintable(QStringLiteral("no tmpfs: ") + full->error));
  }
  const QString path = dir.filePath(QStringLiteral("cipher.txt"));
  const QByteArray old("the cipher text saved before");
  if (existing) Write(path, old);
  if (full) QVERIFY(full->fill());

  if (length > 0) {
    QGuiApplication::clipboard()->setText(QString(length, QLatin1Char('K')));
    prepare("", path);
    program_->click("PasteBtn");
    program_->click("CphAll");
  } else {
    prepare("hello world. meet at 9", path);
  }
  const QString cipher = PaneText(&program_->main(), "CipherText");
  QVERIFY(!cipher.isEmpty());

  if (disk == QLatin1String("size limit")) {
    const FileSizeLimit limit(0);
    QVERIFY(limit.ok());
    program_->click("SaveBtn");
  } else {
    program_->click("SaveBtn");
  }
  QCOMPARE(asked_, 1);

  QStringList expectedFiles{QStringLiteral("cipher.txt")};
  if (full) expectedFiles.append(QStringLiteral("filler"));
  if (reason.isEmpty()) {
    QVERIFY2(program_->notices.isEmpty(), qPrintable(program_->notices.join('|')));
    QCOMPARE(Contents(path), cipher.toLatin1());
  } else {
    QCOMPARE(program_->notices.size(), 1);
    const QString notice = program_->notices[0];
    QVERIFY2(notice.contains(QDir::toNativeSeparators(path)), qPrintable(notice));
    QVERIFY2(notice.contains(reason, Qt::CaseInsensitive), qPrintable(notice));
    if (existing) {
      QCOMPARE(Contents(path), old);
    } else {
      QVERIFY(!QFile::exists(path));
      expectedFiles.removeOne(QStringLiteral("cipher.txt"));
    }
  }
  // No temporary file stays behind.
  QCOMPARE(Files(dir.path()), expectedFiles);
}

QTEST_MAIN(SaveTest)
#include "save_test.moc"
