// SPDX-License-Identifier: MIT
// Times the windows as a user drives them, on the offscreen platform:
//   QT_QPA_PLATFORM=offscreen zerbin-ui-bench [sizes in KB...]
// For each size: paste that many unbroken capital letters into the clear
// pane, press CipherAll, then type single keys with both panes that full.
// Every step includes painting both panes. Each size runs twice: without and
// with the letter-path window open (then its painting is included too, and
// the paints it gets during CipherAll are counted). Start-up is timed in a
// child process, from before the application object to the shown main window.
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
#include <vector>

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
  return 0;
}
