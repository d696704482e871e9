// SPDX-License-Identifier: MIT
// Hostile input through the real windows: a huge paste and CipherAll,
// Unicode and control characters pasted and typed into the clear pane, odd
// and binary files through Open, and bad plugboard pastes. None of it may
// crash, hang, show a raw error or touch the machine beyond what the rules say.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextBoundaryFinder>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "core/message.h"
#include "core/plugboard.h"
#include "program_fixture.h"
#include "ui/ClickLabel.h"

using zerbin::test::Child;
using zerbin::test::PaneText;
using zerbin::test::Program;

namespace {

// Rotors II I V at positions Z B A, set through the buttons.
constexpr std::array<int, 3> kTypes{1, 0, 4};
constexpr std::array<int, 3> kStart{25, 1, 0};

QString Box(const QObject* window, const char* name) {
  return Child<QLineEdit>(window, name)->text();
}

QString AlphabetOf(Program& program) {
  return QString::fromLatin1(zerbin::Letters(program.machine().alphabet()).data(), 26);
}

// The pane turns every line break into '\n'.
QString WithLineFeeds(QString text) {
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

// The machine's view of a clear text: characters outside ASCII are dropped,
// since they carry no letter and no code, whatever their low byte spells.
std::string AsciiOnly(const QString& text) {
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(text.size()));
  for (QChar c : text) {
    if (c.unicode() < 0x80) bytes += static_cast<char>(c.unicode());
  }
  return bytes;
}

// A machine of the test's own at the window's start settings.
struct Reference {
  Reference() {
    for (int slot = 0; slot < zerbin::kSlots; ++slot) {
      machine.setRotorType(slot, kTypes[slot]);
      machine.setPosition(slot, kStart[slot]);
    }
  }
  QString cipher() const { return QString::fromStdString(message.cipherString()); }
  QString positions() const {
    QString shown;
    for (auto p : machine.state().position) shown += QChar(u'A' + p);
    return shown;
  }

  zerbin::Machine machine;
  zerbin::Message message{machine};
};

// Empty when equal; otherwise where they part, without printing megabytes.
QString Difference(const QString& actual, const QString& expected) {
  if (actual == expected) return {};
  qsizetype i = 0;
  while (i < actual.size() && i < expected.size() && actual[i] == expected[i]) ++i;
  return QStringLiteral("lengths %1 and %2 (expected), first difference at %3: \"%4\" vs \"%5\"")
      .arg(actual.size())
      .arg(expected.size())
      .arg(i)
      .arg(actual.mid(i, 20), expected.mid(i, 20));
}

#define COMPARE_TEXT(actual, expected)                  \
  do {                                                  \
    const QString diff_ = Difference(actual, expected); \
    QVERIFY2(diff_.isEmpty(), qPrintable(diff_));       \
  } while (false)

// What the rules keep away from hostile input: the settings, the machine
// state, the cipher and the plugboard.
struct Settings {
  explicit Settings(Program& program) : Settings(program, program.main()) {}
  Settings(Program& program, TZerbin& main)
      : positions(Box(&main, "letter1") + Box(&main, "letter2") + Box(&main, "letter3")),
        rotors(Box(&main, "kr1") + ' ' + Box(&main, "kr2") + ' ' + Box(&main, "kr3")),
        status(Box(&main, "krstatus")),
        statusColour(Child<QLineEdit>(&main, "krstatus")->palette().color(QPalette::Base)),
        state(program.machine().state()),
        cipherPane(PaneText(&main, "CipherText")),
        cipherString(QString::fromStdString(program.message().cipherString())),
        alphabet(AlphabetOf(program)) {}

  QString positions, rotors, status;
  QColor statusColour;
  zerbin::MachineState state;
  QString cipherPane, cipherString, alphabet;
};

QString StateText(const zerbin::MachineState& state) {
  QString text;
  for (auto p : state.position) text += QChar(u'A' + p);
  for (auto t : state.rotorType) text += QStringLiteral(" %1").arg(t);
  return text + (state.rotorsValid ? QStringLiteral(" valid") : QStringLiteral(" invalid"));
}

void CompareSettings(const Settings& actual, const Settings& expected) {
  QCOMPARE(actual.positions, expected.positions);
  QCOMPARE(StateText(actual.state), StateText(expected.state));
  QCOMPARE(actual.rotors, expected.rotors);
  QCOMPARE(actual.status, expected.status);
  QCOMPARE(actual.statusColour, expected.statusColour);
  COMPARE_TEXT(actual.cipherPane, expected.cipherPane);
  COMPARE_TEXT(actual.cipherString, expected.cipherString);
  QCOMPARE(actual.alphabet, expected.alphabet);
}

#define COMPARE_SETTINGS(program, expected)       \
  do {                                            \
    CompareSettings(Settings(program), expected); \
    if (QTest::currentTestFailed()) return;       \
  } while (false)

// Characters that must never count as letters or codes, with the ASCII
// character their low byte would spell if a conversion dropped the high byte.
struct Foreign {
  const char* name;
  QString text;
};

const Foreign kForeign[] = {
    {"e acute", QStringLiteral("\u00e9")},
    {"L stroke, low byte A", QStringLiteral("\u0141")},
    {"G dot, low byte space", QStringLiteral("\u0120")},
    {"I dot, low byte 0", QStringLiteral("\u0130")},
    {"I ogonek, low byte full stop", QStringLiteral("\u012e")},
    {"full-width A", QStringLiteral("\uff21")},
    {"emoji (surrogate pair)", QStringLiteral("\U0001F600")},
    {"combining acute", QStringLiteral("\u0301")},
    {"right-to-left mark", QStringLiteral("\u200f")},
    {"right-to-left override", QStringLiteral("\u202e")},
    {"byte order mark", QStringLiteral("\ufeff")},
    {"noncharacter FFFF", QString(QChar(0xFFFF))},
    {"C1 next line", QString(QChar(0x0085))},
    {"line separator", QStringLiteral("\u2028")},
};

}  // namespace

class HostileTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void hugePasteThenCipherAll_data();
  void hugePasteThenCipherAll();
  void unicodePasteEnciphersOnlyAscii();
  void backspaceAfterPastedCharacter_data();
  void backspaceAfterPastedCharacter();
  void surrogatePairsStayWhole();
  void typedForeignKeys_data();
  void typedForeignKeys();
  void openOddFiles_data();
  void openOddFiles();
  void plugboardPastes_data();
  void plugboardPastes();

 private:
  Program& program() { return *program_; }
  TZerbin& main() { return program_->main(); }
  zerbin::ui::TextPane* clearPane() { return Child<zerbin::ui::TextPane>(&main(), "ClearText"); }
  // Valid rotors II I V at Z B A, as the reference machine starts.
  void chooseSettings();
  void pasteIntoClearPane(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    program_->click("PasteBtn");
  }
  void checkNoRawErrors();

  std::unique_ptr<Program> program_;
  QTimer modalWatch_;
  QStringList modals_;  // windows that came up modally, closed by the watch
};

void HostileTest::init() {
  program_ = std::make_unique<Program>();
  QVERIFY(program_->exposed);
  // Every message should go through the notice seam; a real modal box would
  // block the test, so one that appears anyway is recorded and closed.
  modals_.clear();
  modalWatch_.setInterval(20);
  connect(&modalWatch_, &QTimer::timeout, this, [this] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      const auto* box = qobject_cast<QMessageBox*>(modal);
      modals_ << (box ? box->text() : modal->objectName());
      modal->close();
    }
  });
  modalWatch_.start();
}

void HostileTest::cleanup() {
  modalWatch_.stop();
  modalWatch_.disconnect();
  checkNoRawErrors();
  program_.reset();
}

void HostileTest::checkNoRawErrors() {
  QVERIFY2(modals_.isEmpty(), qPrintable(modals_.join(QLatin1String(" | "))));
  for (const QString& notice : program_->notices) {
    QVERIFY2(!notice.contains(QLatin1String("Range check"), Qt::CaseInsensitive),
             qPrintable(notice));
  }
}

void HostileTest::chooseSettings() {
  for (const char* name : {"kr1up", "kr3dn", "dn1", "up2"}) program_->click(name);
  QCOMPARE(Box(&main(), "krstatus"), QStringLiteral("ROT. VALID CONF."));
  QCOMPARE(Reference().positions(), QStringLiteral("ZBA"));
}

// Main window ------------------------------------------------------------------

void HostileTest::hugePasteThenCipherAll_data() {
  QTest::addColumn<QString>("pattern");  // repeated to 16 MiB characters
  QTest::newRow("mixed text") << QStringLiteral(
      "The quick brown fox, 12 jumps. Isn't it?\r\n\u00c9t\u00e9 \u2014 na\u00efve\tcaf\u00e9 "
      "\U0001F600 \u0141\u0130 (x+y)=7!\n");
  QTest::newRow("unbroken capitals") << QStringLiteral("ZERBINQVXKJ");
}

// The paste enciphers nothing; CipherAll then appends exactly what the
// machine gives for the text, from where the typed letters left the rotors.
void HostileTest::hugePasteThenCipherAll() {
  QFETCH(QString, pattern);
  constexpr qsizetype kSize = 16 * 1024 * 1024;
  QString huge;
  huge.reserve(kSize);
  while (huge.size() + pattern.size() <= kSize) huge += pattern;
  huge += QString(kSize - huge.size(), QLatin1Char('A'));

  chooseSettings();
  QTest::keyClicks(clearPane(), "ok");
  Reference reference;
  reference.message.ClearTextKeyPress('O', std::nullopt);
  reference.message.ClearTextKeyPress('K', 'O');
  const Settings typed(program());
  COMPARE_TEXT(typed.cipherPane, reference.cipher());

  pasteIntoClearPane(huge);
  huge.clear();
  const QString clear = QStringLiteral("OK") + WithLineFeeds(QGuiApplication::clipboard()->text());
  COMPARE_TEXT(PaneText(&main(), "ClearText"), clear);
  COMPARE_SETTINGS(program(), typed);

  program_->click("CphAll");
  const std::string machineText = AsciiOnly(clear);
  reference.message.CipherAll(machineText);
  COMPARE_TEXT(PaneText(&main(), "ClearText"), clear);

  // One step per letter and three per code character, counted apart from
  // the batch run.
  Reference stepped;
  std::size_t steps = 2;
  for (char c : machineText) {
    if (zerbin::IsCapital(c) || zerbin::IsLower(c)) {
      steps += 1;
    } else if (zerbin::CodeFor(c)) {
      steps += 3;
    }
  }
  for (std::size_t i = 0; i < steps; ++i) stepped.machine.StepRotors();
  QCOMPARE(Settings(program()).positions, stepped.positions());
  QCOMPARE(Settings(program()).positions, reference.positions());
  QCOMPARE(Settings(program()).alphabet, typed.alphabet);
  QCOMPARE(Settings(program()).rotors, typed.rotors);

  COMPARE_TEXT(PaneText(&main(), "CipherText"), reference.cipher());
  COMPARE_TEXT(QString::fromStdString(program().message().cipherString()), reference.cipher());
}

// Unicode and control characters of every kind around ASCII text.
void HostileTest::unicodePasteEnciphersOnlyAscii() {
  QString hostile = QStringLiteral("Hi, ");
  for (const Foreign& f : kForeign) hostile += f.text + QStringLiteral("a1");
  hostile += QChar(0xD83D);  // lone high surrogate
  hostile += QStringLiteral("Z");
  hostile += QChar(0xDE00);  // lone low surrogate
  hostile += QString(QChar(0)) + QStringLiteral("b\u0007\u001b[0m\u007f\r\nC\rD\u0000.\u009b?'");
  for (char16_t c = 1; c < 0x20; ++c) hostile += QChar(c);
  for (char16_t c = 0x80; c < 0xA0; ++c) hostile += QChar(c);
  hostile += QStringLiteral("\u05e9\u05dc\u05d5\u05dd e\u0301\u0327 9");

  chooseSettings();
  QTest::keyClicks(clearPane(), "AB");
  const Settings typed(program());
  pasteIntoClearPane(hostile);
  const QString clear = QStringLiteral("AB") + WithLineFeeds(hostile);
  COMPARE_TEXT(PaneText(&main(), "ClearText"), clear);
  COMPARE_SETTINGS(program(), typed);

  program_->click("CphAll");
  Reference reference;
  reference.message.ClearTextKeyPress('A', std::nullopt);
  reference.message.ClearTextKeyPress('B', 'A');
  reference.message.CipherAll(AsciiOnly(clear));
  COMPARE_TEXT(PaneText(&main(), "CipherText"), reference.cipher());
  QCOMPARE(Settings(program()).positions, reference.positions());
  COMPARE_TEXT(PaneText(&main(), "ClearText"), clear);
  QVERIFY(program_->notices.isEmpty());
}

void HostileTest::backspaceAfterPastedCharacter_data() {
  QTest::addColumn<QString>("last");
  QTest::addColumn<int>("undone");  // machine letters the Backspace takes back
  for (const Foreign& f : kForeign) QTest::newRow(f.name) << f.text << 0;
  QTest::newRow("lone high surrogate") << QString(QChar(0xD83D)) << 0;
  QTest::newRow("lone low surrogate") << QString(QChar(0xDE00)) << 0;
  QTest::newRow("NUL") << QString(QChar(0)) << 0;
  QTest::newRow("bell") << QStringLiteral("\u0007") << 0;
  QTest::newRow("escape") << QStringLiteral("\u001b") << 0;
  QTest::newRow("delete") << QStringLiteral("\u007f") << 0;
  QTest::newRow("carriage return") << QStringLiteral("\r") << 0;
  QTest::newRow("tab") << QStringLiteral("\t") << 0;
  QTest::newRow("pasted lower case") << QStringLiteral("q") << 0;
  // The rule goes by the kind of the character, not by what was enciphered:
  // a pasted capital or digit was never enciphered, yet Backspace undoes it.
  QTest::newRow("pasted capital") << QStringLiteral("Q") << 1;
  QTest::newRow("pasted digit") << QStringLiteral("7") << 3;
}

// Backspace through a real key press after a pasted last character; the
// pane deletes that character whole, with the x before it when it joins the
// x on screen (a combining mark).
void HostileTest::backspaceAfterPastedCharacter() {
  QFETCH(QString, last);
  QFETCH(int, undone);
  chooseSettings();
  QTest::keyClicks(clearPane(), "AB C");  // six machine letters
  const QString typed = PaneText(&main(), "ClearText");
  pasteIntoClearPane(QStringLiteral("x") + last);
  const QString clear = typed + QStringLiteral("x") + WithLineFeeds(last);
  QCOMPARE(PaneText(&main(), "ClearText"), clear);
  Settings expected(program());

  QTest::keyClick(clearPane(), Qt::Key_Backspace);
  QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, clear);
  clusters.toEnd();
  QCOMPARE(PaneText(&main(), "ClearText"), clear.left(clusters.toPreviousBoundary()));
  Reference reference;
  for (int i = 0; i < 6 - undone; ++i) reference.machine.StepRotors();
  expected.positions = reference.positions();
  expected.state.position = reference.machine.state().position;
  expected.cipherPane.chop(undone);
  expected.cipherString.chop(undone);
  COMPARE_SETTINGS(program(), expected);
}

// The caret steps over a character outside the Basic Multilingual Plane and
// Backspace and Delete take it whole, so no half of it is left in the pane.
void HostileTest::surrogatePairsStayWhole() {
  const QString emoji = QStringLiteral("\U0001F600");
  pasteIntoClearPane(QStringLiteral("A") + emoji + emoji + QStringLiteral("B"));
  zerbin::ui::TextPane* pane = clearPane();
  QTest::keyClick(pane, Qt::Key_Left);
  QTest::keyClick(pane, Qt::Key_Left);
  QCOMPARE(pane->cursorPosition(), 3);
  QTest::keyClick(pane, Qt::Key_Left);
  QTest::keyClicks(pane, "x");
  QCOMPARE(pane->text(), QStringLiteral("AX") + emoji + emoji + QStringLiteral("B"));
  QTest::keyClick(pane, Qt::Key_Delete);
  QCOMPARE(pane->text(), QStringLiteral("AX") + emoji + QStringLiteral("B"));
  QTest::keyClick(pane, Qt::Key_Right);
  QCOMPARE(pane->cursorPosition(), 4);
  QTest::keyClick(pane, Qt::Key_Backspace);
  QCOMPARE(pane->text(), QStringLiteral("AXB"));
  QCOMPARE(PaneText(&main(), "CipherText"), QString());
}

void HostileTest::typedForeignKeys_data() {
  QTest::addColumn<bool>("committed");    // by an input method rather than a key event
  QTest::addColumn<QString>("keyText");   // the text the key or the commit carries
  QTest::addColumn<QString>("inserted");  // what the pane shows for it
  QTest::addColumn<QString>("cipherOf");  // the clear characters it enciphers
  for (bool committed : {false, true}) {
    const char* route = committed ? "commit" : "key";
    const auto row = [&](const char* name, const QString& text, const QString& inserted,
                         const QString& cipherOf) {
      QTest::addRow("%s: %s", route, name) << committed << text << inserted << cipherOf;
    };
    for (const Foreign& f : kForeign) row(f.name, f.text, f.text, {});
    row("lone high surrogate", QString(QChar(0xD83D)), QString(QChar(0xD83D)), {});
    row("lone low surrogate", QString(QChar(0xDE00)), QString(QChar(0xDE00)), {});
    row("C1 control introducer", QString(QChar(0x9B)), QString(QChar(0x9B)), {});
    // C0 controls and DEL are not text: the pane drops them, nothing moves.
    for (char16_t c : {0x00, 0x01, 0x07, 0x1b, 0x7f}) {
      const QByteArray name = "control " + QByteArray::number(c, 16);
      row(name.constData(), QString(QChar(c)), {}, {});
    }
    // A key can carry more than one character (a compose sequence); each
    // goes through the key handler as a typed key does.
    row("two letters at once", QStringLiteral("ab"), QStringLiteral("AB"), QStringLiteral("AB"));
    row("a letter and a combining mark", QStringLiteral("e\u0301"), QStringLiteral("E\u0301"),
        QStringLiteral("E"));
    row("emoji and a space", QStringLiteral("\U0001F600 "), QStringLiteral("\U0001F600 "),
        QStringLiteral(" "));
  }
}

// Keys typed into the clear pane, as key events and as text an input method
// commits: non-ASCII characters are inserted and move no rotor.
void HostileTest::typedForeignKeys() {
  QFETCH(bool, committed);
  QFETCH(QString, keyText);
  QFETCH(QString, inserted);
  QFETCH(QString, cipherOf);
  chooseSettings();
  QTest::keyClicks(clearPane(), "AB");
  Settings expected(program());
  Reference reference;
  std::optional<char> last;
  for (char c : "AB" + cipherOf.toStdString()) {
    reference.message.ClearTextKeyPress(c, last);
    last = c;
  }
  expected.cipherString = expected.cipherPane = reference.cipher();
  expected.positions = reference.positions();
  expected.state.position = reference.machine.state().position;

  if (committed) {
    QInputMethodEvent commit;
    commit.setCommitString(keyText);
    QApplication::sendEvent(clearPane(), &commit);
  } else {
    QTest::sendKeyEvent(QTest::Click, clearPane(), Qt::Key_unknown, keyText, Qt::NoModifier);
  }
  QCOMPARE(PaneText(&main(), "ClearText"), QStringLiteral("AB") + inserted);
  COMPARE_SETTINGS(program(), expected);
}

void HostileTest::openOddFiles_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QByteArray>("content");
  QTest::addColumn<QString>("shown");   // the pane's text when accepted
  QTest::addColumn<QString>("reason");  // part of the message when refused

  // Every byte value but NUL, shuffled, then more random bytes: invalid
  // UTF-8 with C0 and C1 controls, read as Latin-1.
  QByteArray noise;
  for (int b = 1; b < 256; ++b) noise += static_cast<char>(b);
  QRandomGenerator random(4);
  for (int i = 0; i < 64 * 1024; ++i) noise += static_cast<char>(1 + random.bounded(255));
  QTest::newRow("random bytes without NUL")
      << "file" << noise << WithLineFeeds(QString::fromLatin1(noise)) << "";
  const QByteArray controls("\x01\x1b[31mRED\x7f \xc2\x85\xc2\x9b \xe2\x80\xae.\x08\x0c\r\n");
  QTest::newRow("UTF-8 with control characters")
      << "file" << controls << WithLineFeeds(QString::fromUtf8(controls)) << "";
  const QByteArray surrogate("AB\xed\xa0\x80 CD");
  QTest::newRow("UTF-8 encoded surrogate")
      << "file" << surrogate << QString::fromLatin1(surrogate) << "";
  const QByteArray cut("ABC \xe2\x82");
  QTest::newRow("UTF-8 cut mid-character") << "file" << cut << QString::fromLatin1(cut) << "";

  QByteArray limit(TZerbin::kMaxOpenBytes, 'W');
  for (qsizetype i = 7; i < limit.size(); i += 8) limit[i] = ' ';
  QTest::newRow("exactly 16 MiB") << "file" << limit << QString::fromLatin1(limit) << "";
  limit += 'Y';
  QTest::newRow("16 MiB and one byte") << "file" << limit << QString() << "16 MiB";
  QTest::newRow("unreadable") << "unreadable" << QByteArray("TEXT") << QString() << "Permission";
  // Special files: a FIFO waits for a writer, /dev/zero never ends.
  QTest::newRow("FIFO without a writer") << "fifo" << QByteArray() << QString() << "regular file";
  QTest::newRow("/dev/zero") << "/dev/zero" << QByteArray() << QString() << "regular file";
  QTest::newRow("/dev/null") << "/dev/null" << QByteArray() << QString() << "regular file";
}

// An accepted file replaces the clear pane and enciphers nothing; a refused
// one leaves it as it was with one message naming the file. Neither may wait
// on a file that never ends.
void HostileTest::openOddFiles() {
  QFETCH(QString, kind);
  QFETCH(QByteArray, content);
  QFETCH(QString, shown);
  QFETCH(QString, reason);
  const bool refused = shown.isEmpty();

  QTemporaryDir dir;
  QString path = dir.filePath(QStringLiteral("chosen"));
  if (kind == QLatin1String("file") || kind == QLatin1String("unreadable")) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
    file.close();
    content.clear();
    if (kind == QLatin1String("unreadable")) {
      if (::geteuid() == 0) QSKIP("root reads files whatever their permissions");
      QVERIFY(file.setPermissions(QFileDevice::Permissions()));
    }
  } else if (kind == QLatin1String("fifo")) {
    QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
  } else {
    path = kind;
    if (!QFileInfo::exists(path)) QSKIP("no such device here");
  }

  // Opening a FIFO waits for a writer; if Open does, one comes after a few
  // seconds so that the test ends and fails instead of hanging.
  std::atomic<bool> done{false};
  std::atomic<bool> released{false};
  std::thread writer;
  if (kind == QLatin1String("fifo")) {
    writer = std::thread([&, name = QFile::encodeName(path)] {
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
      while (!done && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      while (!done) {
        const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) {
          released = true;
          ::close(fd);
          return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    });
  }

  chooseSettings();
  QTest::keyClicks(clearPane(), "KEEP");
  const Settings before(program());
  int asked = 0;
  main().setOpenDialog([&](QWidget*) {
    ++asked;
    return path;
  });
  program_->click("OpenBtn");
  done = true;
  if (writer.joinable()) writer.join();
  QVERIFY2(!released, "Open waited on a FIFO until a writer came");
  QCOMPARE(asked, 1);
  COMPARE_SETTINGS(program(), before);

  if (refused) {
    QCOMPARE(PaneText(&main(), "ClearText"), QStringLiteral("KEEP"));
    QCOMPARE(program_->notices.size(), 1);
    const QString& notice = program_->notices[0];
    QVERIFY2(notice.contains(QDir::toNativeSeparators(path)), qPrintable(notice));
    QVERIFY2(notice.contains(reason, Qt::CaseInsensitive), qPrintable(notice));
    return;
  }
  QVERIFY2(program_->notices.isEmpty(), qPrintable(program_->notices.join('|')));
  COMPARE_TEXT(PaneText(&main(), "ClearText"), shown);

  // CipherAll takes only the file's ASCII letters and code characters.
  program_->click("CphAll");
  Reference reference;
  for (char c : std::string("KEEP")) reference.message.ClearTextKeyPress(c, std::nullopt);
  reference.message.CipherAll(AsciiOnly(shown));
  COMPARE_TEXT(PaneText(&main(), "CipherText"), reference.cipher());
  QCOMPARE(Settings(program()).positions, reference.positions());
}

// Plugboard window -------------------------------------------------------------

void HostileTest::plugboardPastes_data() {
  QTest::addColumn<QString>("clipboard");  // "text", "cleared" or "image"
  QTest::addColumn<QString>("pasted");
  QTest::addColumn<QString>("taken");  // the new alphabet; empty when refused

  const QString good = QStringLiteral("QWERTYUIOPASDFGHJKLZXCVBNM");
  QTest::newRow("cleared clipboard") << "cleared" << QString() << "";
  QTest::newRow("an image, no text") << "image" << QString() << "";
  QTest::newRow("25 letters") << "text" << good.left(25) << "";
  QTest::newRow("25 letters and an emoji")
      << "text" << good.left(25) + QStringLiteral("\U0001F600") << "";
  QTest::newRow("26 with a repeat") << "text" << good.left(25) + 'Q' << "";
  QTest::newRow("lower case") << "text" << good.toLower() << "";
  QTest::newRow("one lower-case letter") << "text" << good.left(13) + 'f' + good.mid(14) << "";
  QTest::newRow("digits") << "text" << QStringLiteral("01234567890123456789012345") << "";
  QTest::newRow("e acute for E") << "text" << QString(good).replace('E', QChar(0xE9)) << "";
  QTest::newRow("O macron for L, low byte L")
      << "text" << QString(good).replace('L', QChar(0x14C)) << "";
  QTest::newRow("full-width A for A") << "text" << QString(good).replace('A', QChar(0xFF21)) << "";
  QTest::newRow("emoji in the first 26")
      << "text" << QStringLiteral("QWERTY\U0001F600UIOPASDFGHJKLZXCVBNM") << "";
  QTest::newRow("NUL in the first 26") << "text" << good.left(5) + QChar(0) + good.mid(5) << "";
  QTest::newRow("line break in the first 26")
      << "text" << good.left(13) + QStringLiteral("\r\n") + good.mid(13) << "";
  QTest::newRow("byte order mark first") << "text" << QStringLiteral("\ufeff") + good << "";
  QTest::newRow("right-to-left mark first") << "text" << QStringLiteral("\u200f") + good << "";
  QTest::newRow("combining mark on a letter")
      << "text" << good.left(3) + QStringLiteral("\u0301") + good.mid(3) << "";
  QString bad = good.left(25) + 'Q';
  QString megabyte;
  while (megabyte.size() < 1024 * 1024) megabyte += good;
  QTest::newRow("1 MB, fine first 26") << "text" << megabyte << good;
  QTest::newRow("1 MB, bad first 26") << "text" << bad + megabyte << "";
  QTest::newRow("fine first 26, then junk")
      << "text" << good + QStringLiteral("\U0001F600\u0000\u00e9\r\nabc") << good;
}

// A refused paste shows one message and leaves the alphabet, the box, the
// label colours and the main window as they were.
void HostileTest::plugboardPastes() {
  QFETCH(QString, clipboard);
  QFETCH(QString, pasted);
  QFETCH(QString, taken);
  TLetters& letters = program_->letters();
  letters.show();
  QVERIFY(QTest::qWaitForWindowExposed(&letters));
  const auto clickLabel = [&](int n) {
    QTest::mouseClick(Child(&letters, qPrintable(QStringLiteral("Label%1").arg(n))),
                      Qt::LeftButton);
  };
  const auto colours = [&] {
    QStringList names;
    for (int n = 1; n <= 26; ++n) {
      names << Child(&letters, qPrintable(QStringLiteral("Label%1").arg(n)))
                   ->palette()
                   .color(QPalette::Window)
                   .name();
    }
    return names;
  };

  chooseSettings();
  QTest::keyClicks(clearPane(), "AB");
  clickLabel(11);  // K and P swapped, then a pending pick of X
  clickLabel(16);
  clickLabel(24);
  const QString alphabet = QStringLiteral("ABCDEFGHIJPLMNOKQRSTUVWXYZ");
  QCOMPARE(AlphabetOf(program()), alphabet);
  Settings expected(program());
  const QStringList labelColours = colours();

  if (clipboard == QLatin1String("cleared")) {
    QGuiApplication::clipboard()->clear();
  } else if (clipboard == QLatin1String("image")) {
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    QGuiApplication::clipboard()->setImage(image);
  } else {
    QGuiApplication::clipboard()->setText(pasted);
  }
  QTest::mouseClick(Child(&letters, "PasteButton"), Qt::LeftButton);

  QVERIFY(zerbin::IsPermutation(program().machine().alphabet()));
  QCOMPARE(colours(), labelColours);
  const QString shown = Child<QLineEdit>(&letters, "alphabet_edit")->text();
  if (taken.isEmpty()) {
    QCOMPARE(program_->notices.size(), 1);
    QVERIFY2(program_->notices[0].contains(alphabet), qPrintable(program_->notices[0]));
    QCOMPARE(program_->notices[0].contains(QLatin1String("holds no text")),
             clipboard != QLatin1String("text"));
    QCOMPARE(shown, expected.alphabet);
  } else {
    expected.alphabet = taken;
    // The box goes on showing the pasted text, as much of it as it keeps,
    // and says so when that is less than the clipboard held.
    QCOMPARE(shown, pasted.left(TLetters::kPasteKept));
    if (pasted.size() > TLetters::kPasteKept) {
      QCOMPARE(program_->notices.size(), 1);
      QVERIFY2(program_->notices[0].contains(QLocale().toString(TLetters::kPasteKept)),
               qPrintable(program_->notices[0]));
    } else {
      QVERIFY2(program_->notices.isEmpty(), qPrintable(program_->notices.join('|')));
    }
  }
  COMPARE_SETTINGS(program(), expected);

  // The pending pick survives the paste and pairs with the next click.
  clickLabel(25);
  QString swapped = expected.alphabet;
  std::swap(swapped[23], swapped[24]);
  QCOMPARE(AlphabetOf(program()), swapped);
}

QTEST_MAIN(HostileTest)
#include "hostile_test.moc"
