// SPDX-License-Identifier: MIT
// The letter-path window beside the main window: it follows key presses,
// Backspace, CipherAll and settings changes, and saves its picture.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>

#include "core/letter_trace.h"
#include "failing_disk.h"
#include "program_fixture.h"
#include "ui/LetterPath.h"
#include "ui/Palette.h"
#include "ui/Placement.h"

using zerbin::test::Child;
using zerbin::test::Contents;
using zerbin::test::FileSizeLimit;
using zerbin::test::FullDisk;
using zerbin::test::Program;
using zerbin::test::Write;

namespace {

// The stage letters in the order the window lists them, or "" without a path.
QString Stages(const TLetterPath& path) {
  if (!path.model().trace) return {};
  const auto& stage = path.model().trace->stage;
  return QString::fromLatin1(stage.data(), static_cast<qsizetype>(stage.size()));
}

}  // namespace

class LetterPathTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    program_ = std::make_unique<Program>();
    QVERIFY(program_->exposed);
    // Rotors II, I, V: a valid choice, made while the window is hidden.
    program_->click("kr1up");
    program_->click("kr3dn");
    path_ = program_->main().findChild<TLetterPath*>(QStringLiteral("LetterPath"));
    QVERIFY(path_);
    QVERIFY(!path_->isVisible());
    path_->setNotice([this](QWidget*, const QString&, const QString& text) { notices_ << text; });
    path_->setQuestion([this](QWidget*, const QString&, const QString& text) {
      questions_ << text;
      return answer_;
    });
    Child<QAction>(&program_->main(), "LetterPath1")->trigger();
    QVERIFY(QTest::qWaitForWindowExposed(path_));
  }
  void cleanup() {
    program_.reset();
    notices_.clear();
    questions_.clear();
    answer_ = false;
  }

  void viewMenuShowsTheWindowBesideTheMain();
  void opensOnTheScreen();
  void placedBesideOrCoveringLeast_data();
  void placedBesideOrCoveringLeast();
  void followsKeysBackspaceAndSettings();
  void codeGroupShowsItsCharacter();
  void cipherAllShowsTheRunsLastLetter();
  void savesSvgAndPng_data();
  void savesSvgAndPng();
  void refusesOtherPictureNames();
  void bareNameAsksBeforeReplacing_data();
  void bareNameAsksBeforeReplacing();
  void dialogAddsTheEndingBeforeAsking();
  void failedSaveKeepsTheOldPicture_data();
  void failedSaveKeepsTheOldPicture();
  void keyboardSavesAndCloses();
  void pathColoursReadOnEveryPalette_data();
  void pathColoursReadOnEveryPalette();

 private:
  zerbin::Machine& machine() { return program_->machine(); }
  zerbin::Message& message() { return program_->message(); }
  QWidget* clearPane() { return Child(&program_->main(), "ClearText"); }
  // "Save picture...", as the context menu and Ctrl+S trigger it.
  void savePicture() { path_->findChild<QAction*>(QStringLiteral("SavePicture"))->trigger(); }

  // What the core gives for `letter` at the machine's present positions.
  QString expectedStages(char letter) {
    const auto trace = zerbin::TraceLetter(machine().state(), machine().alphabet(), letter);
    return QString::fromLatin1(trace.stage.data(), zerbin::kStages);
  }

  std::unique_ptr<Program> program_;
  TLetterPath* path_ = nullptr;
  QStringList notices_;
  QStringList questions_;
  bool answer_ = false;  // to every question
};

void LetterPathTest::viewMenuShowsTheWindowBesideTheMain() {
  TZerbin& main = program_->main();
  QStringList menus;
  for (QAction* a : Child<QMenuBar>(&main, "MainMenu1")->actions()) menus << a->text();
  QCOMPARE(menus, QStringList({"&File", "&Edit", "&View", "&Tools", "&Info"}));
  auto* item = Child<QAction>(&main, "LetterPath1");
  QCOMPARE(item->text(), QStringLiteral("&Letter path"));
  QCOMPARE(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));

  // Not modal: the main window keeps taking keys with the window open.
  QVERIFY(path_->isVisible());
  QCOMPARE(QApplication::activeModalWidget(), nullptr);
  QCOMPARE(path_->windowTitle(), QStringLiteral("Letter path"));
  QCOMPARE(path_->accessibleName(), QStringLiteral("Letter path"));
  // Made hidden at start-up, it has followed the rotor choice all along.
  QVERIFY2(path_->accessibleDescription().startsWith(
               QStringLiteral("Rotors: left II at A, middle I at A, right V at A.")),
           qPrintable(path_->accessibleDescription()));

  QTest::keyClick(path_, Qt::Key_Escape);
  QVERIFY(!path_->isVisible());
  main.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&main));
  QTest::keyClick(&main, Qt::Key_L, Qt::ControlModifier);
  QVERIFY(path_->isVisible());
}

// Whole on the screen, beside the main window where the screen has room for
// both. Also run on a 1280 x 1024 screen at a scale of 2, where it must shrink.
void LetterPathTest::opensOnTheScreen() {
  TZerbin& main = program_->main();
  const QRect room = main.screen()->availableGeometry();
  const QRect frame = path_->frameGeometry();
  QVERIFY2(room.contains(frame), qPrintable(QStringLiteral("%1,%2 %3x%4 on a %5x%6 screen")
                                                .arg(frame.x())
                                                .arg(frame.y())
                                                .arg(frame.width())
                                                .arg(frame.height())
                                                .arg(room.width())
                                                .arg(room.height())));
  const QRect mainFrame = main.frameGeometry();
  if (room.width() >= mainFrame.width() + frame.width() + 8 &&
      frame.size() == QSize(760, 640) + (mainFrame.size() - main.size()))
    QVERIFY(!frame.intersects(mainFrame));
  // The drawing keeps its proportions.
  QVERIFY(std::abs(path_->width() * 640 - path_->height() * 760) <= 760);
}

void LetterPathTest::placedBesideOrCoveringLeast_data() {
  QTest::addColumn<QRect>("room");
  QTest::addColumn<QRect>("main");
  QTest::addColumn<QSize>("frame");
  QTest::addColumn<QRect>("placed");
  const QRect wide(0, 0, 1920, 1080);
  const QSize frame(770, 670);
  QTest::newRow("right of it") << wide << QRect(100, 50, 600, 500) << frame
                               << QRect(708, 50, 770, 670);
  QTest::newRow("pushed up to stay on the screen")
      << wide << QRect(100, 600, 600, 400) << frame << QRect(708, 410, 770, 670);
  QTest::newRow("left when the right is full")
      << wide << QRect(1200, 50, 600, 500) << frame << QRect(422, 50, 770, 670);
  QTest::newRow("below when neither side has room")
      << wide << QRect(0, 0, 1500, 300) << frame << QRect(0, 308, 770, 670);
  // 1280 x 1024 at a scale of 2, the main window in the top left corner:
  // nowhere beside it, so the far corner, which covers the least.
  QTest::newRow("least covered on a small screen") << QRect(0, 0, 640, 512) << QRect(0, 0, 600, 500)
                                                   << QSize(500, 420) << QRect(140, 92, 500, 420);
  QTest::newRow("larger than the screen") << QRect(0, 0, 640, 512) << QRect(20, 0, 600, 500)
                                          << QSize(700, 600) << QRect(0, 0, 700, 600);
}

void LetterPathTest::placedBesideOrCoveringLeast() {
  QFETCH(QRect, room);
  QFETCH(QRect, main);
  QFETCH(QSize, frame);
  QFETCH(QRect, placed);
  QCOMPARE(zerbin::ui::PlaceBeside(main, frame, room), placed);
}

void LetterPathTest::followsKeysBackspaceAndSettings() {
  QCOMPARE(Stages(*path_), QString());

  QTest::keyClicks(clearPane(), QStringLiteral("h"));
  QCOMPARE(path_->model().trace->key, 'H');
  QCOMPARE(Stages(*path_), expectedStages('H'));
  const QChar lamp = QChar::fromLatin1(path_->model().trace->result());
  QCOMPARE(lamp, QString::fromStdString(message().cipherString()).back());
  // The screen reader hears the same letters, stage by stage.
  const QString spoken = path_->accessibleDescription();
  QVERIFY2(spoken.contains(QStringLiteral("right V at B")), qPrintable(spoken));
  QVERIFY2(spoken.contains(QStringLiteral("plugboard in %1,").arg(Stages(*path_)[0])),
           qPrintable(spoken));
  QVERIFY2(spoken.contains(QStringLiteral("reflector %1,").arg(Stages(*path_)[4])),
           qPrintable(spoken));
  QVERIFY2(spoken.contains(QStringLiteral("plugboard out %1.").arg(lamp)), qPrintable(spoken));

  QTest::keyClicks(clearPane(), QStringLiteral("e"));
  QCOMPARE(Stages(*path_), expectedStages('E'));

  // Backspace takes the key back: the rotor moves back and no path is left.
  QTest::keyClick(clearPane(), Qt::Key_Backspace);
  QCOMPARE(Stages(*path_), QString());
  QCOMPARE(path_->model().state.position[2], 1);
  QVERIFY(path_->accessibleDescription().contains(QStringLiteral("right V at B")));

  // A change of settings without a key: the new positions, and no path.
  QTest::keyClicks(clearPane(), QStringLiteral("x"));
  QVERIFY(path_->model().trace);
  program_->click("up1");
  QCOMPARE(Stages(*path_), QString());
  QCOMPARE(path_->model().state.position[0], 1);
  QVERIFY(path_->accessibleDescription().contains(QStringLiteral("left II at B")));

  QTest::keyClicks(clearPane(), QStringLiteral("x"));
  program_->click("kr2up");
  QCOMPARE(Stages(*path_), QString());
  QCOMPARE(path_->model().state.rotorType[1], 1);

  QTest::keyClicks(clearPane(), QStringLiteral("x"));  // rotors II II V: nothing moves
  QCOMPARE(Stages(*path_), QString());
  QVERIFY(path_->accessibleDescription().contains(QStringLiteral("not valid")));

  program_->click("kr2up");
  QTest::keyClicks(clearPane(), QStringLiteral("x"));
  program_->letters().LabelClick(0);
  program_->letters().LabelClick(1);
  QCOMPARE(Stages(*path_), QString());
  QTest::keyClicks(clearPane(), QStringLiteral("a"));
  QCOMPARE(Stages(*path_)[0], QLatin1Char('B'));  // the plugboard now sends A in as B
}

void LetterPathTest::codeGroupShowsItsCharacter() {
  QTest::keyClicks(clearPane(), QStringLiteral("7"));
  QCOMPARE(path_->model().trace->key, 'H');
  QCOMPARE(path_->model().clear, '7');
  QCOMPARE(Stages(*path_), expectedStages('H'));
  QVERIFY2(path_->accessibleDescription().contains(
               QStringLiteral("the last letter of the code Q Z H for the digit 7")),
           qPrintable(path_->accessibleDescription()));
  QTest::keyClicks(clearPane(), QStringLiteral(" "));
  QCOMPARE(path_->model().trace->key, 'C');
  QVERIFY(path_->accessibleDescription().contains(QStringLiteral("code S P C for the space")));
}

void LetterPathTest::cipherAllShowsTheRunsLastLetter() {
  QGuiApplication::clipboard()->setText(QStringLiteral("attack at dawn\n\n"));
  program_->click("PasteBtn");
  program_->click("CphAll");
  QCOMPARE(path_->model().trace->key, 'N');
  QCOMPARE(path_->model().clear, 'N');
  QCOMPARE(Stages(*path_), expectedStages('N'));
  QCOMPARE(QChar::fromLatin1(path_->model().trace->result()),
           QString::fromStdString(message().cipherString()).back());
}

void LetterPathTest::savesSvgAndPng_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("written");
  QTest::newRow("svg") << "path.svg"
                       << "path.svg";
  QTest::newRow("png") << "path.PNG"
                       << "path.PNG";
  QTest::newRow("no ending is svg") << "path"
                                    << "path.svg";
}

void LetterPathTest::savesSvgAndPng() {
  QFETCH(QString, name);
  QFETCH(QString, written);
  QTest::keyClicks(clearPane(), QStringLiteral("h"));
  QTemporaryDir dir;
  path_->setSaveDialog([&](QWidget*) { return dir.filePath(name); });
  savePicture();
  QCOMPARE(notices_, QStringList());
  QFile file(dir.filePath(written));
  QVERIFY(file.open(QIODevice::ReadOnly));
  const QByteArray data = file.readAll();
  if (written.endsWith(QLatin1String(".svg"))) {
    QVERIFY(data.contains("<svg"));
    QVERIFY(data.contains("</svg>"));
    // Vector text: the stage letters are in the file as text.
    QVERIFY(
        data.contains(QStringLiteral("plugboard out %1").arg(Stages(*path_).back()).toLatin1()));
  } else {
    const QImage image = QImage::fromData(data, "PNG");
    QVERIFY(!image.isNull());
    QVERIFY(image.width() >= 1000);
    QVERIFY(image.pixelColor(2, 2) == path_->palette().color(QPalette::Window));
  }
}

void LetterPathTest::refusesOtherPictureNames() {
  QTemporaryDir dir;
  path_->setSaveDialog([&](QWidget*) { return dir.filePath(QStringLiteral("path.jpg")); });
  savePicture();
  QCOMPARE(notices_.size(), 1);
  QVERIFY2(notices_[0].contains(QStringLiteral(".svg or .png")), qPrintable(notices_[0]));
  QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("path.jpg"))));

  path_->setSaveDialog([&](QWidget*) { return dir.filePath(QStringLiteral("no/such/dir/p.svg")); });
  savePicture();
  QCOMPARE(notices_.size(), 2);
  QVERIFY2(notices_[1].contains(QStringLiteral("p.svg")), qPrintable(notices_[1]));

  path_->setSaveDialog([](QWidget*) { return QString(); });  // cancelled
  savePicture();
  QCOMPARE(notices_.size(), 2);
}

// "pic" is saved as pic.svg: an older pic.svg is replaced only when the user
// agrees, since the dialog asked about "pic" alone.
void LetterPathTest::bareNameAsksBeforeReplacing_data() {
  QTest::addColumn<bool>("existing");  // pic.svg is there before
  QTest::addColumn<bool>("answer");
  QTest::addColumn<bool>("replaced");
  QTest::newRow("no older file: no question") << false << false << true;
  QTest::newRow("older file, keep it") << true << false << false;
  QTest::newRow("older file, replace it") << true << true << true;
}

void LetterPathTest::bareNameAsksBeforeReplacing() {
  QFETCH(bool, existing);
  QFETCH(bool, answer);
  QFETCH(bool, replaced);
  QTemporaryDir dir;
  const QString svg = dir.filePath(QStringLiteral("pic.svg"));
  const QByteArray old("an older picture");
  if (existing) Write(svg, old);
  answer_ = answer;
  path_->setSaveDialog([&](QWidget*) { return dir.filePath(QStringLiteral("pic")); });
  savePicture();

  QCOMPARE(questions_.size(), existing ? 1 : 0);
  if (existing) {
    QVERIFY2(questions_[0].contains(QDir::toNativeSeparators(svg)), qPrintable(questions_[0]));
  }
  QCOMPARE(notices_, QStringList());
  const QByteArray now = Contents(svg);
  if (replaced) {
    QVERIFY(now.contains("</svg>"));
  } else {
    QCOMPARE(now, old);
  }
  QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("pic"))));
}

// The window's own dialog: a bare name gets the chosen type's ending, and
// the dialog asks about that name before it is returned.
void LetterPathTest::dialogAddsTheEndingBeforeAsking() {
  QTemporaryDir dir;
  const QString svg = dir.filePath(QStringLiteral("pic.svg"));
  const QByteArray old("an older picture");
  Write(svg, old);
  QStringList seen;  // what the dialog asked, in order
  bool done = false;
  // Answers each modal window as it opens: the file dialog with "pic", then
  // its question about the older file with No, then the dialog with Escape.
  // The answers stop with this test, whatever timer is still pending.
  const auto live = std::make_shared<bool>(true);
  const auto stop = qScopeGuard([live] { *live = false; });
  std::function<void()> answer = [&, live] {
    if (!*live) return;
    // A key below may open the next modal window and wait in it.
    if (!done) QTimer::singleShot(50, answer);
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      seen << box->text();
      QTest::keyClick(box, Qt::Key_Escape);  // No
    } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
      if (seen.isEmpty()) {
        seen << QStringLiteral("dialog");
        dialog->setDirectory(dir.path());
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setText(QStringLiteral("pic"));
        QTest::keyClick(name, Qt::Key_Return);
      } else {
        done = true;
        QTest::keyClick(dialog, Qt::Key_Escape);
      }
    }
  };
  QTimer::singleShot(50, answer);
  savePicture();
  QVERIFY(done);
  QCOMPARE(seen.size(), 2);
  QVERIFY2(seen[1].contains(QStringLiteral("pic.svg")), qPrintable(seen.join('|')));
  QCOMPARE(Contents(svg), old);
  QCOMPARE(notices_, QStringList());
  QCOMPARE(questions_, QStringList());
}

// On a full disk or one that takes no byte, the older picture stays as it
// was and the notice gives the system's reason.
void LetterPathTest::failedSaveKeepsTheOldPicture_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("disk");  // "full" (tmpfs) or "size limit"
  QTest::addColumn<QString>("reason");
  const QString noSpace = QString::fromLocal8Bit(std::strerror(ENOSPC));
  const QString tooLarge = QString::fromLocal8Bit(std::strerror(EFBIG));
  for (const char* name : {"path.svg", "path.png"}) {
    QTest::addRow("%s, full disk", name) << name << "full" << noSpace;
    QTest::addRow("%s, size limit", name) << name << "size limit" << tooLarge;
  }
}

void LetterPathTest::failedSaveKeepsTheOldPicture() {
  QFETCH(QString, name);
  QFETCH(QString, disk);
  QFETCH(QString, reason);
  QTest::keyClicks(clearPane(), QStringLiteral("h"));
  QTemporaryDir dir;
  std::optional<FullDisk> full;
  if (disk == QLatin1String("full")) {
    full.emplace(dir.path());
    if (!full->error.isEmpty()) QSKIP(qPrintable(QStringLiteral("no tmpfs: ") + full->error));
  }
  const QString path = dir.filePath(name);
  const QByteArray old("an older picture");
  Write(path, old);
  path_->setSaveDialog([&](QWidget*) { return path; });
  if (full) {
    QVERIFY(full->fill());
    savePicture();
  } else {
    const FileSizeLimit limit(0);
    QVERIFY(limit.ok());
    savePicture();
  }
  QCOMPARE(notices_.size(), 1);
  QVERIFY2(notices_[0].contains(QDir::toNativeSeparators(path)), qPrintable(notices_[0]));
  QVERIFY2(notices_[0].contains(reason, Qt::CaseInsensitive), qPrintable(notices_[0]));
  QCOMPARE(Contents(path), old);
  QStringList files{name};
  if (full) files << QStringLiteral("filler");
  files.sort();
  QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), files);
}

void LetterPathTest::keyboardSavesAndCloses() {
  path_->activateWindow();
  path_->setFocus();
  QVERIFY(QTest::qWaitForWindowActive(path_));
  int asked = 0;
  path_->setSaveDialog([&](QWidget*) {
    ++asked;
    return QString();
  });
  QTest::keyClick(path_, Qt::Key_S, Qt::ControlModifier);
  QCOMPARE(asked, 1);
  QVERIFY(path_->actions().contains(
      path_->findChild<QAction*>(QStringLiteral("SavePicture"))));  // the context menu offers it
  QTest::keyClick(path_, Qt::Key_Escape);
  QVERIFY(!path_->isVisible());
}

void LetterPathTest::pathColoursReadOnEveryPalette_data() {
  QTest::addColumn<QColor>("background");
  QTest::newRow("white") << QColor(Qt::white);
  QTest::newRow("light grey") << QColor(0xEF, 0xEF, 0xEF);
  QTest::newRow("mid grey") << QColor(0x80, 0x80, 0x80);
  QTest::newRow("dark grey") << QColor(0x35, 0x35, 0x35);
  QTest::newRow("near black") << QColor(0x1E, 0x1E, 0x1E);
  QTest::newRow("dark blue") << QColor(0x10, 0x18, 0x40);
}

void LetterPathTest::pathColoursReadOnEveryPalette() {
  QFETCH(QColor, background);
  const zerbin::ui::PathColours colours = zerbin::ui::PathColoursOn(background);
  QVERIFY2(zerbin::ui::ContrastRatio(colours.in, background) >= 4.5, qPrintable(colours.in.name()));
  QVERIFY2(zerbin::ui::ContrastRatio(colours.back, background) >= 4.5,
           qPrintable(colours.back.name()));
  QVERIFY(colours.in != colours.back);
}

QTEST_MAIN(LetterPathTest)
#include "letter_path_test.moc"
