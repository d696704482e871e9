// SPDX-License-Identifier: MIT
// Times the windows as a user drives them, on the offscreen platform:
//   QT_QPA_PLATFORM=offscreen zerbin-ui-bench [sizes in KB...]
// For each size: paste that many unbroken capital letters into the clear
// pane, press CipherAll, then type single keys with both panes that full.
// Every step includes painting both panes. Each size runs twice: without and
// with the letter-path window open (then its painting is included too, and
// the paints it gets during CipherAll are counted). Start-up is timed in a
// child process, from before the application object to the shown main window.
// Last, key presses in the main window while the Find settings window
// searches (a whole search, every core), and how long Stop takes to end it;
// `zerbin-ui-bench --search` runs only that.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <thread>
#include <vector>

#include "core/settings.h"
#include "ui/FindSettings.h"
#include "ui/Startup.h"
#include "ui/TextPane.h"

namespace {

using Clock = QElapsedTimer;

zerbin::ui::TextPane* Pane(TZerbin& main, const char* name) {
  return main.findChild<zerbin::ui::TextPane*>(QLatin1String(name));
}

void Click(TZerbin& main, const char* name) {
  QTest::mouseClick(main.findChild<QWidget*>(QLatin1String(name)), Qt::LeftButton);
}

void Paint(TZerbin& main) {
  Pane(main, "ClearText")->viewport()->repaint();
  Pane(main, "CipherText")->viewport()->repaint();
  // The letter-path window, when open, paints the update it asked for here.
  QApplication::processEvents();
}

// Counts the paints a window receives.
struct PaintCounter : QObject {
  int paints = 0;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return QObject::eventFilter(watched, event);
  }
};

double Ms(const Clock& clock) {
  return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double Percentile(std::vector<double> values, double share) {
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(share * static_cast<double>(values.size() - 1))];
}

struct Figures {
  int kilobytes;
  bool path;
  double paste;
  double cipherAll;
  double letterKey;
  double backspaceKey;
  int pathPaints;  // during CipherAll, with the letter-path window open
};

Figures Run(int kilobytes, bool path) {
  zerbin::ui::ZerbinWindows windows;
  TZerbin& main = windows.main();
  zerbin::ui::TextPane* clearPane = Pane(main, "ClearText");
  main.show();
  (void)QTest::qWaitForWindowExposed(&main);
  Click(main, "kr1up");
  Click(main, "kr3dn");
  PaintCounter counter;
  if (path) {
    main.findChild<QAction*>(QStringLiteral("LetterPath1"))->trigger();
    QWidget* window = main.findChild<QWidget*>(QStringLiteral("LetterPath"));
    (void)QTest::qWaitForWindowExposed(window);
    window->installEventFilter(&counter);
  }

  Figures figures{kilobytes, path, 0, 0, 0, 0, 0};
  QGuiApplication::clipboard()->setText(QString(kilobytes * 1000, QLatin1Char('K')));
  Clock clock;
  clock.start();
  Click(main, "PasteBtn");
  Paint(main);
  figures.paste = Ms(clock);
  Paint(main);
  counter.paints = 0;
  clock.restart();
  Click(main, "CphAll");
  Paint(main);
  figures.cipherAll = Ms(clock);
  figures.pathPaints = counter.paints;

  std::vector<double> letters;
  std::vector<double> backspaces;
  for (int i = 0; i < 40; ++i) {
    clock.restart();
    QTest::keyClick(clearPane, Qt::Key_H);
    Paint(main);
    letters.push_back(Ms(clock));
    if (i % 2 == 1) {
      clock.restart();
      QTest::keyClick(clearPane, Qt::Key_Backspace);
      Paint(main);
      backspaces.push_back(Ms(clock));
    }
  }
  figures.letterKey = Median(letters);
  figures.backspaceKey = Median(backspaces);
  if (clearPane->length() != kilobytes * 1000 + 20 ||
      Pane(main, "CipherText")->text() !=
          QString::fromStdString(windows.message().cipherString())) {
    std::fprintf(stderr, "the panes do not show what was typed and enciphered\n");
  }
  return figures;
}

constexpr const char* kProse =
    "The evening was warm and the windows of the little inn stood open to the road. "
    "Two travellers sat at the long table by the fire, and neither of them had spoken "
    "for a quarter of an hour. At last the elder pushed away his plate and said that "
    "he meant to set out again before dawn, for the river would be high by noon and "
    "the ferry does not run when the water comes over the stones.";

// Key presses in the clear pane while a search runs, then Stop.
void RunWithSearch() {
  zerbin::ui::ZerbinWindows windows;
  TZerbin& main = windows.main();
  main.show();
  (void)QTest::qWaitForWindowExposed(&main);
  zerbin::MachineSettings sent;
  sent.rotors = {3, 0, 2};
  sent.positions = {10, 16, 25};
  std::swap(sent.plugboard[0], sent.plugboard[12]);
  std::string cipher;
  {
    zerbin::Machine machine;
    machine.applySettings(sent);
    zerbin::Message message(machine);
    message.CipherAll(kProse);
    cipher = message.cipherString();
  }
  Click(main, "kr1up");
  Click(main, "kr3dn");
  Pane(main, "ClearText")->setPlainText(QString::fromStdString(cipher));
  main.findChild<QAction*>(QStringLiteral("FindSettings1"))->trigger();
  auto* find = main.findChild<TFindSettings*>(QStringLiteral("FindSettings"));
  (void)QTest::qWaitForWindowExposed(find);
  auto* start = find->findChild<QPushButton*>(QStringLiteral("FindStart"));
  QTest::mouseClick(start, Qt::LeftButton);
  QTest::qWait(500);  // the search under way, its threads busy

  zerbin::ui::TextPane* clearPane = Pane(main, "ClearText");
  std::vector<double> keys;
  Clock clock;
  for (int i = 0; i < 60 && find->searching(); ++i) {
    clock.restart();
    QTest::keyClick(clearPane, Qt::Key_H);
    Paint(main);
    keys.push_back(Ms(clock));
    QTest::qWait(20);
  }
  if (!find->searching() || keys.empty()) {
    const auto* result = find->findChild<zerbin::ui::TextPane*>(QStringLiteral("FindResult"));
    std::printf("key press while searching: the search ended before the keys: %s\n",
                qPrintable(result->text()));
    return;
  }
  clock.restart();
  QTest::mouseClick(start, Qt::LeftButton);
  while (find->searching()) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
  const double stopMs = Ms(clock);
  std::printf(
      "key press while searching (%zu keys, search on %u threads): median %.2f ms, 95th "
      "percentile %.2f ms, max %.2f ms; Stop to the search's end: %.1f ms\n",
      keys.size(), std::max(1u, std::thread::hardware_concurrency()), Median(keys),
      Percentile(keys, 0.95), *std::max_element(keys.begin(), keys.end()), stopMs);
}

// Child mode: prints the in-process start-up time and quits.
int StartUp(const Clock& sinceMain, int argc, char** argv) {
  QApplication app(argc, argv);
  zerbin::ui::ZerbinWindows windows;
  windows.main().show();
  (void)QTest::qWaitForWindowExposed(&windows.main());
  QApplication::processEvents();
  std::printf("%.1f\n", Ms(sinceMain));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Clock sinceMain;
  sinceMain.start();
  if (argc > 1 && qstrcmp(argv[1], "--start-up") == 0) return StartUp(sinceMain, argc, argv);

  QApplication app(argc, argv);
  if (argc > 1 && qstrcmp(argv[1], "--search") == 0) {
    RunWithSearch();
    return 0;
  }
  std::vector<int> sizes;
  for (int i = 1; i < argc; ++i) sizes.push_back(QByteArray(argv[i]).toInt());
  if (sizes.empty()) sizes = {100, 1000};

  std::vector<double> inProcess, wall;
  for (int i = 0; i < 5; ++i) {
    QProcess child;
    Clock clock;
    clock.start();
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--start-up")});
    child.waitForFinished();
    wall.push_back(Ms(clock));
    inProcess.push_back(child.readAllStandardOutput().trimmed().toDouble());
  }
  std::printf(
      "start-up to shown main window: %.1f ms in process, %.1f ms with process launch and exit\n",
      Median(inProcess), Median(wall));

  std::printf("%8s %-6s %10s %12s %10s %12s %14s\n", "size", "path", "paste ms", "CipherAll ms",
              "total ms", "key ms", "Backspace ms");
  std::vector<Figures> all;
  for (int kilobytes : sizes) {
    for (bool path : {false, true}) {
      const Figures f = Run(kilobytes, path);
      if (!path) all.push_back(f);
      std::printf("%6d KB %-6s %10.1f %12.1f %10.1f %12.2f %14.2f", f.kilobytes,
                  path ? "open" : "-", f.paste, f.cipherAll, f.paste + f.cipherAll, f.letterKey,
                  f.backspaceKey);
      if (path) std::printf("   (path paints in CipherAll: %d)", f.pathPaints);
      std::printf("\n");
    }
  }
  if (all.size() >= 2) {
    const Figures& a = all.front();
    const Figures& b = all.back();
    std::printf("ratio %d KB / %d KB: paste+CipherAll %.1f, key %.1f, Backspace %.1f\n",
                b.kilobytes, a.kilobytes, (b.paste + b.cipherAll) / (a.paste + a.cipherAll),
                b.letterKey / a.letterKey, b.backspaceKey / a.backspaceKey);
  }
  RunWithSearch();
  return 0;
}
