// SPDX-License-Identifier: MIT
// Every text and picture of the windows stays readable under the
// platform's light palette and under a dark one: each is measured on the
// rendered window against the face it is drawn on.
#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <memory>

#include "program_fixture.h"
#include "ui/LetterPath.h"
#include "ui/Palette.h"

using zerbin::test::Child;
using zerbin::test::Program;
using zerbin::ui::ContrastRatio;
using zerbin::ui::kMinContrast;

namespace {

// A dark theme as desktops hand it out: light text on dark faces.
QPalette DarkPalette() {
  QPalette dark;
  const QColor face(0x35, 0x35, 0x35);
  dark.setColor(QPalette::Window, face);
  dark.setColor(QPalette::WindowText, Qt::white);
  dark.setColor(QPalette::Base, QColor(0x2A, 0x2A, 0x2A));
  dark.setColor(QPalette::AlternateBase, QColor(0x42, 0x42, 0x42));
  dark.setColor(QPalette::Text, Qt::white);
  dark.setColor(QPalette::Button, face);
  dark.setColor(QPalette::ButtonText, Qt::white);
  dark.setColor(QPalette::Light, QColor(0x5A, 0x5A, 0x5A));
  dark.setColor(QPalette::Midlight, QColor(0x48, 0x48, 0x48));
  dark.setColor(QPalette::Mid, QColor(0x25, 0x25, 0x25));
  dark.setColor(QPalette::Dark, QColor(0x1A, 0x1A, 0x1A));
  dark.setColor(QPalette::Shadow, Qt::black);
  dark.setColor(QPalette::Highlight, QColor(0x2A, 0x82, 0xDA));
  dark.setColor(QPalette::HighlightedText, Qt::black);
  dark.setColor(QPalette::ToolTipBase, face);
  dark.setColor(QPalette::ToolTipText, Qt::white);
  for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    dark.setColor(QPalette::Disabled, role, QColor(0x7F, 0x7F, 0x7F));
  return dark;
}

// The contrast of what is drawn in `area` against the face it is drawn on:
// the face is the commonest colour there, the ink the colour that stands out
// most from it (the solid middle of a glyph's stroke, not its smoothed edge).
double Contrast(const QImage& image, QRect area) {
  area &= image.rect();
  QMap<QRgb, int> count;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) ++count[image.pixel(x, y)];
  QRgb face = 0;
  int most = 0;
  for (auto it = count.cbegin(); it != count.cend(); ++it) {
    if (it.value() > most) {
      most = it.value();
      face = it.key();
    }
  }
  double best = 1.0;
  for (auto it = count.cbegin(); it != count.cend(); ++it)
    best = std::max(best, ContrastRatio(QColor(it.key()), QColor(face)));
  return best;
}

// The letter-path window draws on a canvas of 760 x 640 units, scaled to fit
// the window and centred; `area` in canvas units, in the window's pixels.
QRect OnCanvas(const QWidget* window, QRectF area) {
  const QSizeF canvas(760, 640);
  const QSizeF size = window->size();
  const double scale = std::min(size.width() / canvas.width(), size.height() / canvas.height());
  const QPointF origin((size.width() - canvas.width() * scale) / 2,
                       (size.height() - canvas.height() * scale) / 2);
  return QRectF(origin + area.topLeft() * scale, area.size() * scale).toAlignedRect();
}

// Where the text or picture of `control` is drawn, inside its frame.
QRect InkArea(QWidget* control) {
  if (auto* button = qobject_cast<QAbstractButton*>(control)) {
    if (button->text().isEmpty()) return control->rect().adjusted(2, 2, -2, -2);
    QStyleOptionButton option;
    option.initFrom(button);
    return control->style()
        ->subElementRect(QStyle::SE_PushButtonContents, &option, button)
        .adjusted(2, 2, -2, -2);
  }
  if (qobject_cast<QLineEdit*>(control)) return control->rect().adjusted(3, 3, -3, -3);
  if (auto* pane = qobject_cast<zerbin::ui::TextPane*>(control)) {
    return pane->viewport()->geometry().adjusted(1, 1, -1, -1);
  }
  return control->rect();
}

}  // namespace

class ContrastTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() {
    program_.reset();
    QApplication::setPalette(QApplication::style()->standardPalette());
  }

  void texts_data();
  void texts();

 private:
  std::unique_ptr<Program> program_;
};

void ContrastTest::texts_data() {
  QTest::addColumn<bool>("dark");
  QTest::newRow("light palette") << false;
  QTest::newRow("dark palette") << true;
}

void ContrastTest::texts() {
  QFETCH(bool, dark);
  if (dark) QApplication::setPalette(DarkPalette());
  program_ = std::make_unique<Program>();
  QVERIFY(program_->exposed);
  TZerbin& main = program_->main();
  TLetters& letters = program_->letters();
  QWidget& about = program_->aboutme();

  QStringList failures;
  const auto measureArea = [&](QWidget* window, const QString& what, QRect area) {
    const double contrast = Contrast(window->grab().toImage(), area);
    if (contrast < kMinContrast)
      failures << QStringLiteral("%1 %2:1").arg(what).arg(contrast, 0, 'f', 1);
  };
  const auto measure = [&](QWidget* window, const QString& what, QWidget* control) {
    if (!control) {
      failures << what + QLatin1String(": no such control");
      return;
    }
    measureArea(window, what, InkArea(control).translated(control->mapTo(window, QPoint())));
  };
  const auto measureAll = [&](QWidget* window, const QStringList& names) {
    for (const QString& name : names)
      measure(window, window->objectName() + QLatin1Char(' ') + name,
              Child(window, qPrintable(name)));
  };

  measure(&main, QStringLiteral("Zerbin krstatus (invalid)"), Child(&main, "krstatus"));
  // Valid rotors, something in both panes, a message in the status bar, a
  // picked letter.
  QTest::mouseClick(main.findChild<QAbstractButton*>(QStringLiteral("kr1up")), Qt::LeftButton);
  QTest::mouseClick(main.findChild<QAbstractButton*>(QStringLiteral("kr3dn")), Qt::LeftButton);
  QTest::keyClicks(Child(&main, "ClearText"), QStringLiteral("HELLO"));
  Child<QStatusBar>(&main, "StatusBar")->showMessage(QStringLiteral("Open"));
  letters.LabelClick(0);
  measureAll(&main,
             {"Label1",  "Label2",    "Label3",    "Label4",  "ClearText", "CipherText", "letter1",
              "letter2", "letter3",   "kr1",       "kr2",     "kr3",       "krstatus",   "ClearAll",
              "CphAll",  "LScramble", "StatusBar", "OpenBtn", "CopyBtn",   "PasteBtn",   "ExitBtn",
              "up1",     "dn1",       "kr2up",     "kr3dn"});
  const auto* bar = main.findChild<QMenuBar*>();
  for (QAction* menu : bar->actions()) {
    measureArea(&main, QLatin1String("menu ") + menu->text(),
                bar->actionGeometry(menu).translated(bar->mapTo(&main, QPoint())));
  }
  QStringList labels;
  for (int n = 1; n <= 28; ++n) labels << QStringLiteral("Label%1").arg(n);
  measureAll(&letters, labels);
  measureAll(&letters, {"alphabet_edit", "Confirm", "Reset", "PasteButton", "CopyButton"});
  measureAll(&about, {"Label1", "Label2", "Label3", "Label4", "Label5"});

  // The Find settings window, after a refused search: text in every box.
  Child<QAction>(&main, "FindSettings1")->trigger();
  auto* find = Child(&main, "FindSettings");
  QVERIFY(QTest::qWaitForWindowExposed(find));
  Child<QLineEdit>(find, "FindCrib")->setText(QStringLiteral("crib"));
  QTest::mouseClick(Child(find, "FindStart"), Qt::LeftButton);
  measureAll(find, {"FindCipherLabel", "FindCribLabel", "FindAtLabel", "FindCipher", "FindCrib",
                    "FindStart", "FindProgress", "FindResult", "FindClose"});

  // The letter-path window after a key: its caption, the column heads and
  // rotors, every lamp and key, the stage letters lit on the path, the legend.
  auto* path = main.findChild<TLetterPath*>(QStringLiteral("LetterPath"));
  Child<QAction>(&main, "LetterPath1")->trigger();
  QVERIFY(QTest::qWaitForWindowExposed(path));
  QTest::keyClicks(Child(&main, "ClearText"), QStringLiteral("K"));
  QVERIFY(path->model().trace);
  const auto measurePath = [&](const QString& what, QRectF area) {
    measureArea(path, QLatin1String("LetterPath ") + what, OnCanvas(path, area));
  };
  measurePath(QStringLiteral("caption"), {16, 8, 728, 30});
  // Where the drawing puts them, in canvas units: the seven columns (lamps,
  // keys, plugboard, right, middle, left rotor, reflector), the heads and
  // rotors above them, one contact every 19 units from A at 112 down.
  const double columns[] = {48, 148, 262, 372, 482, 592, 702};
  for (const double x : columns) {
    measurePath(QStringLiteral("head at %1").arg(x), {x - 54, 46, 108, 20});
    if (x >= 372 && x <= 592)
      measurePath(QStringLiteral("rotor at %1").arg(x), {x - 54, 66, 108, 20});
  }
  const auto contact = [](double x, char letter) {
    return QRectF(x - 7, 112 + 19 * (letter - 'A') - 7, 14, 14);
  };
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    measurePath(QStringLiteral("lamp %1").arg(QLatin1Char(letter)), contact(columns[0], letter));
    measurePath(QStringLiteral("key %1").arg(QLatin1Char(letter)), contact(columns[1], letter));
  }
  const std::array<char, zerbin::kStages>& stage = path->model().trace->stage;
  // Plugboard, right, middle and left rotor on the way in, the reflector,
  // and back through left, middle, right rotor and plugboard.
  constexpr std::array<int, zerbin::kStages> kStageColumn{2, 3, 4, 5, 6, 5, 4, 3, 2};
  for (int s = 0; s < zerbin::kStages; ++s) {
    const std::string_view name = zerbin::StageNames[s];
    measurePath(QLatin1String(name.data(), static_cast<qsizetype>(name.size())),
                contact(columns[kStageColumn[s]], stage[s]));
  }
  measurePath(QStringLiteral("legend"), {190, 612, 230, 24});
  QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1String(", "))));
}

QTEST_MAIN(ContrastTest)
#include "contrast_test.moc"
