// SPDX-License-Identifier: MIT
// The Find settings window: a search started from the window runs off the
// GUI thread, gives the search library's answer, applies it to the machine
// as the arrows and the plugboard window would, and stops when asked.
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <memory>

#include "core/settings.h"
#include "program_fixture.h"
#include "search/cipher_text.h"
#include "search/find.h"
#include "ui/FindSettings.h"
#include "ui/LetterPath.h"

using zerbin::test::Child;
using zerbin::test::PaneText;
using zerbin::test::Program;

namespace {

constexpr const char* kProse =
    "The evening was warm and the windows of the little inn stood open to the road. "
    "Two travellers sat at the long table by the fire, and neither of them had spoken "
    "for a quarter of an hour. At last the elder pushed away his plate and said that "
    "he meant to set out again before dawn, for the river would be high by noon.";

// Rotors IV, I, III at K Q Z, with five plugboard pairs.
zerbin::MachineSettings Sent() {
  zerbin::MachineSettings s;
  s.rotors = {3, 0, 2};
  s.positions = {10, 16, 25};
  for (const auto& [a, b] : {std::pair{'A', 'M'}, {'E', 'T'}, {'O', 'X'}, {'R', 'W'}, {'S', 'L'}})
    std::swap(s.plugboard[a - 'A'], s.plugboard[b - 'A']);
  return s;
}

std::string Run(const zerbin::MachineSettings& settings, const std::string& text) {
  zerbin::Machine machine;
  machine.applySettings(settings);
  zerbin::Message message(machine);
  message.CipherAll(text);
  return message.cipherString();
}

// Rotors III, V, II at B J V, no plugboard pairs: in the message below, the
// entries of Q and G decide whether the quay reads QUAY or GUAY.
zerbin::MachineSettings Quay() {
  zerbin::MachineSettings s;
  s.rotors = {2, 4, 1};
  s.positions = {1, 9, 21};
  return s;
}
constexpr const char* kQuay = "THE PARCEL IS WITH THE BAKER ON QUAY STREET ASK FOR HIS WIFE";

// The true rotor order and two others, and 300 starts around the true one.
void NarrowTo(const zerbin::MachineSettings& s, zerbin::search::FindOptions& options) {
  for (int i = 0; i < zerbin::search::kRotorOrders; ++i) {
    if (zerbin::search::RotorOrder(i) == s.rotors)
      options.orders = {(i + 7) % zerbin::search::kRotorOrders, i,
                        (i + 31) % zerbin::search::kRotorOrders};
  }
  const int start = (s.positions[0] * 26 + s.positions[1]) * 26 + s.positions[2];
  options.firstStart = start - 150;
  options.startCount = 300;
  options.threads = 2;
}

void Narrow(zerbin::search::FindOptions& options) {
  NarrowTo(Sent(), options);
}

}  // namespace

class FindSettingsTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    program_ = std::make_unique<Program>();
    QVERIFY(program_->exposed);
    find_ = program_->main().findChild<TFindSettings*>(QStringLiteral("FindSettings"));
    QVERIFY(find_);
  }
  void cleanup() { program_.reset(); }

  void findsAndApplies();
  void showsCloseRivals();
  void stopEndsTheSearch();
  void closingOrQuittingMidSearchIsClean();
  void refusesWhatZerbinFindRefuses_data();
  void refusesWhatZerbinFindRefuses();

 private:
  // Pastes `text` into the clear pane and opens the window from the menu.
  void open(const std::string& text) {
    auto* pane = Child<zerbin::ui::TextPane>(&program_->main(), "ClearText");
    pane->setPlainText(QString::fromStdString(text));
    Child<QAction>(&program_->main(), "FindSettings1")->trigger();
    QVERIFY(QTest::qWaitForWindowExposed(find_));
  }
  QString result() const { return PaneText(find_, "FindResult"); }
  QPushButton* button(const char* name) const { return Child<QPushButton>(find_, name); }

  std::unique_ptr<Program> program_;
  TFindSettings* find_ = nullptr;
};

void FindSettingsTest::findsAndApplies() {
  TZerbin& main = program_->main();
  auto* item = Child<QAction>(&main, "FindSettings1");
  QCOMPARE(item->text(), QStringLiteral("&Find settings..."));
  QCOMPARE(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
  const std::string cipher = Run(Sent(), kProse);
  open(cipher);
  QCOMPARE(find_->windowTitle(), QStringLiteral("Find settings"));
  QCOMPARE(QApplication::activeModalWidget(), nullptr);
  QCOMPARE(PaneText(find_, "FindCipher"), QString::fromStdString(cipher));
  QVERIFY(!button("FindApply")->isEnabled());

  find_->setOptionsHook(Narrow);
  QTest::mouseClick(button("FindStart"), Qt::LeftButton);
  QCOMPARE(button("FindStart")->text(), QStringLiteral("&Stop"));
  QTRY_VERIFY_WITH_TIMEOUT(!find_->searching(), 120000);
  QCOMPARE(button("FindStart")->text(), QStringLiteral("&Start"));
  QVERIFY2(button("FindApply")->isEnabled(), qPrintable(result()));
  // Sure of every letter: nothing to choose.
  QVERIFY(!Child<QComboBox>(find_, "FindChoice")->isVisible());

  // The library's answer for the same reading of the text and options.
  zerbin::search::FindOptions options;
  options.timeLimit = 300;
  Narrow(options);
  const auto expected =
      zerbin::search::Find(zerbin::search::ReadCipherText(cipher).letters, options);
  QVERIFY(expected.found);
  const QString line = QString::fromStdString(FormatSettings(expected.settings.machineSettings()));
  QCOMPARE(result().section(QLatin1Char('\n'), 0, 0), line);
  QVERIFY2(result().contains(QStringLiteral("THE EVENING WAS WARM")), qPrintable(result()));

  QTest::mouseClick(button("FindApply"), Qt::LeftButton);
  const zerbin::MachineSettings applied = program_->machine().settings();
  QCOMPARE(applied.rotors, Sent().rotors);
  QCOMPARE(applied.positions, Sent().positions);
  QCOMPARE(zerbin::test::Child<QLineEdit>(&main, "kr1")->text(), QStringLiteral("IV"));
  QCOMPARE(zerbin::test::Child<QLineEdit>(&main, "letter2")->text(), QStringLiteral("Q"));
  QCOMPARE(zerbin::test::Child<QLineEdit>(&main, "krstatus")->text(),
           QStringLiteral("ROT. VALID CONF."));
  auto* path = main.findChild<TLetterPath*>(QStringLiteral("LetterPath"));
  for (int slot = 0; slot < zerbin::kSlots; ++slot)
    QCOMPARE(int(path->model().state.position[slot]), Sent().positions[slot]);

  // CipherAll now reads the message.
  program_->click("CphAll");
  QVERIFY(PaneText(&main, "CipherText").startsWith(QStringLiteral("THE EVENING WAS WARM")));
  QVERIFY(PaneText(&main, "CipherText")
              .contains(QStringLiteral("BEFORE DAWN, FOR").remove(QLatin1Char(','))));
}

// A whole search, stopped: it ends, says so, and offers nothing to apply.
// The message is enciphered twice, under other settings the second time, so
// that the search has nothing to find: on a machine with many cores the
// search for the message itself can end before the stop.
// An answer the search is not sure of: the settings found, and below them
// each close rival with the part of the message it reads otherwise. Each
// can be chosen with the keyboard and applied.
void FindSettingsTest::showsCloseRivals() {
  open(Run(Quay(), kQuay));
  QTest::keyClicks(Child<QLineEdit>(find_, "FindCrib"), QStringLiteral("THE PARCEL"));
  QTest::keyClicks(Child<QLineEdit>(find_, "FindAt"), QStringLiteral("0"));
  find_->setOptionsHook([](zerbin::search::FindOptions& o) { NarrowTo(Quay(), o); });
  QTest::mouseClick(button("FindStart"), Qt::LeftButton);
  QTRY_VERIFY_WITH_TIMEOUT(!find_->searching(), 120000);
  QVERIFY2(button("FindApply")->isEnabled(), qPrintable(result()));
  const QString text = result();
  QVERIFY2(text.contains(QStringLiteral("\n\nNot sure of ")), qPrintable(text));
  // The true settings are the answer or a rival, and both readings show.
  QVERIFY2(text.contains(QString::fromStdString(zerbin::FormatSettings(Quay()))), qPrintable(text));
  QVERIFY2(text.contains(QStringLiteral("ON QUAY STREET")), qPrintable(text));
  QVERIFY2(text.contains(QStringLiteral("ON GUAY STREET")), qPrintable(text));
  QVERIFY2(text.contains(QStringLiteral("\nThe images of G and Q swapped:\n")), qPrintable(text));
  QVERIFY2(Child<QProgressBar>(find_, "FindProgress")
               ->format()
               .endsWith(QStringLiteral(", not sure of every letter")),
           qPrintable(Child<QProgressBar>(find_, "FindProgress")->format()));

  // The settings lines offered: the answer's, then each rival's under its
  // heading, in the order of the choices.
  const QStringList lines = text.split(QLatin1Char('\n'));
  QStringList offered{lines.front()}, headings{QStringLiteral("The likelier settings")};
  for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
    if (!lines[i].startsWith(QStringLiteral("The images of "))) continue;
    headings << lines[i].chopped(1);
    offered << lines[i + 1];
  }
  auto* choice = Child<QComboBox>(find_, "FindChoice");
  QVERIFY(choice->isVisible());
  QCOMPARE(choice->count(), offered.size());
  QStringList applied;
  for (int i = 0; i < choice->count(); ++i) {
    choice->setFocus();
    QTest::keyClick(choice, Qt::Key_Home);
    for (int step = 0; step < i; ++step) QTest::keyClick(choice, Qt::Key_Down);
    QCOMPARE(choice->currentText(), headings[i]);
    QTest::mouseClick(button("FindApply"), Qt::LeftButton);
    applied << QString::fromStdString(zerbin::FormatSettings(program_->machine().settings()));
  }
  QCOMPARE(applied, offered);
  QVERIFY(applied.contains(QString::fromStdString(zerbin::FormatSettings(Quay()))));

  // A new search forgets the rivals.
  Child<QLineEdit>(find_, "FindCrib")->setText(QStringLiteral("%"));
  QTest::mouseClick(button("FindStart"), Qt::LeftButton);
  QVERIFY(!choice->isVisible());
  QVERIFY(!button("FindApply")->isEnabled());
}

void FindSettingsTest::stopEndsTheSearch() {
  zerbin::MachineSettings other = Sent();
  other.rotors = {0, 1, 2};
  other.positions = {1, 2, 3};
  open(Run(other, Run(Sent(), kProse)));
  QTest::mouseClick(button("FindStart"), Qt::LeftButton);
  QVERIFY(find_->searching());
  QTest::qWait(300);
  QTest::mouseClick(button("FindStart"), Qt::LeftButton);
  QTRY_VERIFY_WITH_TIMEOUT(!find_->searching(), 10000);
  QVERIFY2(result().contains(QStringLiteral("stopped")), qPrintable(result()));
  QVERIFY(!button("FindApply")->isEnabled());
  QCOMPARE(Child<QProgressBar>(find_, "FindProgress")->format(), QStringLiteral("Stopped"));
}

// Escape closes the window and stops its search; the program can end with
// a search running.
void FindSettingsTest::closingOrQuittingMidSearchIsClean() {
  open(Run(Sent(), kProse));
  QTest::mouseClick(button("FindStart"), Qt::LeftButton);
  QTest::keyClick(find_, Qt::Key_Escape);
  QVERIFY(!find_->isVisible());
  QTRY_VERIFY_WITH_TIMEOUT(!find_->searching(), 10000);

  open(Run(Sent(), kProse));
  QTest::mouseClick(button("FindStart"), Qt::LeftButton);
  QVERIFY(find_->searching());
  program_.reset();
}

void FindSettingsTest::refusesWhatZerbinFindRefuses_data() {
  QTest::addColumn<QString>("cipher");
  QTest::addColumn<QString>("crib");
  QTest::addColumn<QString>("at");
  QTest::addColumn<QString>("why");
  QTest::newRow("no cipher text") << ""
                                  << ""
                                  << ""
                                  << "";
  QTest::newRow("a comma in the cipher text") << "ABCDE, FGHIJ"
                                              << ""
                                              << ""
                                              << ",";
  QTest::newRow("a crib longer than the message") << "ABCDEFGHIJ"
                                                  << "the whole story"
                                                  << ""
                                                  << "longer than the cipher text";
  QTest::newRow("a crib without a code") << "ABCDEFGHIJ"
                                         << "a;b"
                                         << ""
                                         << "no code";
  QTest::newRow("a crib running past the end") << "ABCDEFGHIJ"
                                               << "abc"
                                               << "9"
                                               << "run past the end";
  QTest::newRow("a place without a crib") << "ABCDEFGHIJ"
                                          << ""
                                          << "3"
                                          << "needs a crib";
}

// Nothing starts, and the result says why.
void FindSettingsTest::refusesWhatZerbinFindRefuses() {
  QFETCH(QString, cipher);
  QFETCH(QString, crib);
  QFETCH(QString, at);
  QFETCH(QString, why);
  open(cipher.toStdString());
  Child<QLineEdit>(find_, "FindCrib")->setText(crib);
  Child<QLineEdit>(find_, "FindAt")->setText(at);
  QTest::mouseClick(button("FindStart"), Qt::LeftButton);
  QVERIFY(!find_->searching());
  QVERIFY(!result().isEmpty());
  QVERIFY2(result().contains(why), qPrintable(result()));
  QVERIFY(!button("FindApply")->isEnabled());
}

QTEST_MAIN(FindSettingsTest)
#include "find_settings_test.moc"
