// SPDX-License-Identifier: MIT
// Save: the cipher pane written to a file through the save dialog's seam,
// all or nothing.
#include <sys/resource.h>
#include <unistd.h>

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <memory>

#include "program_fixture.h"

using zerbin::test::Child;
using zerbin::test::PaneText;
using zerbin::test::Program;

namespace {

QByteArray Contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  QCOMPARE(file.write(bytes), bytes.size());
}

// The files in `dir`, so that a temporary file left behind shows.
QStringList Files(const QString& dir) {
  return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Limits the size of any file this process writes, for a write that fails
// part of the way, as on a full disk; the signal for it is ignored meanwhile.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    ok_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_);
  }
  bool ok() const { return ok_; }

 private:
  rlimit saved_{};
  void (*previous_)(int) = nullptr;
  bool ok_ = false;
};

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

QTEST_MAIN(SaveTest)
#include "save_test.moc"
